#include "game/shell/Notifynow.h"

#include <algorithm>
#include <chrono>

#include "game/progress/PrefKeys.h"
#include "platform/core/Core.h"
#include "platform/core/Saturating.h"
#include "platform/services/Notifications.h"

namespace vt {
namespace {

constexpr const char* kProductName = "Vantorra 3D";

}  // namespace

void Notifynow::reflect(Reflector<Notifynow>& r) {
    r.field("Allnotificaiontexts", &Notifynow::Allnotificaiontexts);
    r.field("AllTimervalueinhrs", &Notifynow::AllTimervalueinhrs);
    r.field("Timervalueinhrs", &Notifynow::Timervalueinhrs);
    r.field("content", &Notifynow::content);
    r.field("Notificationindexvalue", &Notifynow::Notificationindexvalue);
    r.op("CheckNotificationsnow", &Notifynow::CheckNotificationsnow);
    r.statics("Instance", &Instance);
}

void Notifynow::awake() {
    Instance = this;
    if (keys::Stopnotification.get() == 1) return;  // every reminder is already with the phone
    Notifications::cancelAll();
    for (size_t i = 0; i < Allnotificaiontexts.size(); ++i) {
        Notificationindexvalue = keys::Notificationtimerindex.get();
        if (Notificationindexvalue < 0 || Notificationindexvalue >= schedulableCount()) continue;
        const auto at = static_cast<size_t>(Notificationindexvalue);
        Timervalueinhrs = AllTimervalueinhrs[at];
        content = Allnotificaiontexts[at];
        CheckNotificationsnow();
    }
}

void Notifynow::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

int Notifynow::schedulableCount() const {
    return static_cast<int>(std::min(Allnotificaiontexts.size(), AllTimervalueinhrs.size()));
}

void Notifynow::CheckNotificationsnow() {
    LocalNotification n;
    n.id = Random::range(0, 2147483647);
    n.title = kProductName;
    n.message = " " + content;
    n.sound = n.vibration = n.light = true;
    n.ticker = "Ticker";
    n.smallIcon = "heart";
    n.smallIconColor = Color(0.f, 0.5f, 0.f, 1.f);
    n.largeIcon = "app_icon";
    if (!Notifications::schedule(n, std::chrono::hours(Timervalueinhrs))) return;  // tried again at the next start

    const int next = saturatingIncrement(keys::Notificationtimerindex.get());
    keys::Notificationtimerindex.set(next);
    // Once every text that has a delay is scheduled, later starts leave them be;
    // more texts than delays must not keep the flag down (each start would
    // cancel the reminders and schedule nothing in their place).
    if (next >= schedulableCount()) keys::Stopnotification.set(1);
}

}  // namespace vt
