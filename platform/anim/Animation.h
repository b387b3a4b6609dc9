#pragma once
// Animation: plays named clips (assets/anims/clips/<name>.json) on its
// object without a state machine, the way a gun model plays its poses:
//
//   animation->stop();
//   animation->play("Shoot");               // stops every other clip
//   animation->crossFade("Reload", 0.5f);   // fades the others out meanwhile
//   if (animation->hasClip("Reload")) ...
//
// `play` of a clip that is already playing keeps its time (stop it first to
// restart it). A non-looping clip stops by itself at its end, leaving its
// last pose. Clips fade by weight; a transform takes the weighted mean of
// the clips that animate it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatedBehaviour.h"

namespace vt {

// A snapshot of one clip of an Animation.
struct AnimationClipState {
    std::string name;
    float time = 0;            // seconds since it started, not wrapped
    float normalizedTime = 0;  // rises past 1 while looping, holds at 1 otherwise
    float length = 0;
    float weight = 0;
    float speed = 1;
    bool playing = false;
    bool loop = false;
};

struct AnimationRuntime;

class Animation final : public AnimatedBehaviour {
public:
    Animation();
    ~Animation() override;

    std::vector<std::string> clips;  // clip names this object can play
    std::string clip;                // the default clip (else the first of `clips`); also playable
    bool playAutomatically = true;   // play the default clip when the component starts

    bool play();  // the default clip
    bool play(std::string_view name);
    bool crossFade(std::string_view name, float seconds);
    void stop();
    void stop(std::string_view name);
    bool isPlaying(std::string_view name);
    bool isPlaying();
    bool hasClip(std::string_view name);
    float clipLength(std::string_view name);  // 0 for a clip it does not have
    void setSpeed(std::string_view name, float speed);
    std::optional<AnimationClipState> clipState(std::string_view name);

    static void reflect(Reflector<Animation>& r);

private:
    void start() override;
    void advance(float seconds) override;
    AnimationRuntime& runtime();  // re-reads the clip list when `clips` or `clip` changed

    bool opPlay(const std::string& n) { return play(n); }
    bool opCrossFade(const std::string& n, float s) { return crossFade(n, s); }
    void opStop() { stop(); }
    bool opIsPlaying(const std::string& n) { return isPlaying(n); }

    std::unique_ptr<AnimationRuntime> rt_;
};

}  // namespace vt
