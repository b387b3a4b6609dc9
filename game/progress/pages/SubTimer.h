#pragma once
// SubTimer: a countdown to a moment kept in the preference store under
// `prefString`. While its object exists it refreshes its label every
// `updateDelay` seconds (unscaled); once the moment has passed it grants
// energy by how long ago that was and, when it re-arms itself, sets the next
// moment one period on. The timed bonuses use it too; they hear of it
// through the messages "GainSomethingByTime" (expired) and
// "TimeResetUpdateYourStuff" (re-armed by StartNextTime), sent to the other
// components of its object.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class Text;

// A value a countdown's label can show, by name.
using lootWord = std::function<std::string()>;

class SubTimer : public Behaviour {
public:
    std::string prefString;  // the countdown key
    int hoursToGo = 0;       // one period: hours, minutes and seconds
    int minuteToGo = 30;
    int secondsToGo = 0;
    bool shouldContinuToNextTime = false;  // re-arm on expiry; otherwise wait for StartNextTime
    float updateDelay = 0;                 // seconds between label refreshes; 0 or less: never
    std::string text;                      // the label, with {0}, {1}, ... for the values of `keys`
    std::vector<std::string> keys;
    std::string dicKeyType;                // the name this countdown's remaining time goes by
    std::string emptyText;                 // for a name with no value, and shown on expiry
    std::map<std::string, lootWord> lootWords;
    bool initialized = false;
    float lastTime = 0;                    // unscaled time of the last refresh
    // The label's outputs, each optional. There is no 3D text here: the
    // world-space label and its outline copy are texts too.
    Ref<Text> timeText;
    Ref<Text> strockTimeTxt;
    Ref<Text> timeTextGui;

    // Re-arms now: the next moment is one period from now.
    void StartNextTime();
    // The value registered under `dicKeyType`: the time left ("MM:SS",
    // "H:MM:SS", "<n> Days"), or on expiry `emptyText`, granting the energy
    // due.
    std::string RemainingTime();
    void RefreshLabel();

    static void reflect(Reflector<SubTimer>& r);

private:
    void awake() override;
    void update() override;
    std::string expire(long long overdueSeconds, const std::string& dueText);
    void sendToOthers(const char* message);
    bool warnedAboutLabel_ = false;
};

}  // namespace vt
