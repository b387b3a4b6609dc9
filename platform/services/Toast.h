#pragma once
// Toast: the short native message of a phone ("Video not ready to display").
// Here it goes to the log and the event log; the last few stay available for
// an overlay to draw.

#include <cstdint>
#include <string>
#include <vector>

namespace vt {

class Toast {
public:
    // How many recent toasts an overlay can show.
    static constexpr size_t kKeep = 5;

    static void show(std::string text);
    // The newest toasts, oldest first.
    static std::vector<std::string> recent();
    // How many toasts were shown since the last clear (a view redraws when it changes).
    static uint64_t shownCount();
    static void clear();
};

}  // namespace vt
