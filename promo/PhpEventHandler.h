#pragma once
// PhpEventHandler: opens an event page, EventURL followed by a reference
// (escaped as a query value, so a reference cannot change the address).

#include <string>

#include "platform/core/Behaviour.h"

namespace vt {

class PhpEventHandler : public Behaviour {
public:
    static inline Ref<PhpEventHandler> Instance;

    std::string EventURL;  // empty: the setting event_url

    void PassEvent(const std::string& Reference);

    static void reflect(Reflector<PhpEventHandler>& r);

private:
    void awake() override;
    void onDestroy() override;
};

}  // namespace vt
