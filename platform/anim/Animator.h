#pragma once
// Animator: runs an animation state machine from assets/anims/<controller>.json
// on its object. Game code drives it through parameters (int, float, bool,
// trigger) and asks which state it is in:
//
//   animator->setInteger("playerCount", 2);
//   animator->setTrigger("run");
//   if (animator->currentState().isName("Player_reload")) return;
//   float t = animator->currentState().normalizedTime;
//
// Time in a state starts at 0 on entering it; normalizedTime keeps rising
// past 1 while a looping state plays and holds at 1 in a non-looping one.
// During a transition the current state is still the source state; a
// trigger stays set until a transition uses it. The machine keeps its state
// and parameters while its object is inactive (it simply does not advance).

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimatedBehaviour.h"

namespace vt {

// A snapshot of one state of a running machine.
struct AnimatorStateInfo {
    std::string name;  // empty: no state (no or empty machine)
    std::string clip;
    float normalizedTime = 0;
    float length = 0;  // of the clip, seconds at speed 1
    float speed = 1;   // the state's speed times the animator's
    bool loop = false;
    bool isName(std::string_view n) const { return !name.empty() && name == n; }
};

struct AnimatorRuntime;

class Animator final : public AnimatedBehaviour {
public:
    Animator();
    ~Animator() override;

    std::string controller;  // assets/anims/<controller>.json; changing it restarts the machine
    float speed = 1;         // multiplies every state's speed; 0 or less holds time still

    // Parameters. An unknown name or a different type is warned about once
    // and changes nothing (reads give 0 / false).
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name);
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name);
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasParameter(std::string_view name);

    // Jumps to a state at once (no blend), at a normalized time; false for an unknown state.
    bool play(std::string_view state, float normalizedTime = 0);
    // Blends into a state over `seconds`, as a transition would.
    bool crossFade(std::string_view state, float seconds);
    // Back to the entry state with every parameter at its default.
    void rebind();

    // Layer 0 is the only layer.
    AnimatorStateInfo currentState(int layer = 0);
    // The destination while in transition, else an empty info.
    AnimatorStateInfo nextState(int layer = 0);
    bool isInTransition(int layer = 0);
    bool hasState(std::string_view state);

    static void reflect(Reflector<Animator>& r);

private:
    void advance(float seconds) override;
    AnimatorRuntime& runtime();  // loads the machine on first use or after `controller` changed

    // Reflected forms (operations take owned strings).
    void opSetInteger(const std::string& n, int v) { setInteger(n, v); }
    int opGetInteger(const std::string& n) { return getInteger(n); }
    void opSetFloat(const std::string& n, float v) { setFloat(n, v); }
    void opSetBool(const std::string& n, bool v) { setBool(n, v); }
    void opSetTrigger(const std::string& n) { setTrigger(n); }
    void opResetTrigger(const std::string& n) { resetTrigger(n); }
    bool opPlay(const std::string& s) { return play(s); }
    std::string opCurrentStateName() { return currentState().name; }
    bool opIsInTransition() { return isInTransition(); }

    std::unique_ptr<AnimatorRuntime> rt_;
};

}  // namespace vt
