#pragma once
// A window run's frame report (--frame-report): frame times at p50, p95,
// p99 and worst, and where the frames' work went, printed when the run ends.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace vt {

class FrameReport {
public:
    // One frame: the time since the previous frame began (what the player
    // sees) and the engine's phases of this one.
    void add(double intervalSeconds, const FramePhases& phases);
    size_t frames() const { return intervals_.size(); }
    // A start-up milestone, in seconds since the process started ("window
    // open", "first frame", "first frame of 'Menu'"); listed in the order given.
    void markStartup(std::string what, double secondsSinceStart);
    // Several lines, ending in a newline; "no frames" when there were none.
    std::string text() const;

private:
    std::vector<double> intervals_;
    std::vector<double> work_;
    FramePhases sum_;
    std::vector<std::pair<std::string, double>> startup_;
};

// When this process started (static initialisation of the program), for start-up figures.
double secondsSinceProcessStart();

}  // namespace vt
