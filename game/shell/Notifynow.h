#pragma once
// Notifynow: leaves the reminder notifications with the phone at the first
// start. When its object is created it cancels the app's pending reminders
// and schedules one per text of `Allnotificaiontexts`, text i after
// `AllTimervalueinhrs[i]` hours, then stores "Stopnotification" so that
// later starts leave the scheduled reminders alone.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class Notifynow : public Behaviour {
public:
    static inline Ref<Notifynow> Instance;

    std::vector<std::string> Allnotificaiontexts;  // set in the scene
    std::vector<int> AllTimervalueinhrs{3, 24, 48, 72, 120, 168, 360, 528, 720};
    // The reminder being scheduled.
    int Timervalueinhrs = 10;
    std::string content = "Open now and play game!";
    int Notificationindexvalue = 0;

    // Schedules one reminder `Timervalueinhrs` hours from now saying `content`.
    void CheckNotificationsnow();

    static void reflect(Reflector<Notifynow>& r);

private:
    void awake() override;
    void onDestroy() override;
    // How many reminders there can be: one per text that has a delay.
    int schedulableCount() const;
};

}  // namespace vt
