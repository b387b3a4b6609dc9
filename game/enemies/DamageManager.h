#pragma once
// DamageManager: a soldier's hit points, on the soldier's root object (the
// one tagged "Enemy"). Body hits take hit points off; on the first frame with
// none left the soldier dies: it is counted, a ragdoll takes its pose, and
// the soldier is switched off and removed.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"

namespace vt {

class GuiTexture;

class DamageManager : public Behaviour {
public:
    std::vector<PrefabRef> deadbody;     // ragdolls; one is placed in the soldier's pose
    std::vector<AudioClipRef> hitsound;  // declared, not used
    int hp = 10;                         // set to 10 when the soldier starts, whatever the scene says
    int Score = 10;                      // not used
    float distancedamage = 0;            // not used
    Ref<GuiTexture> healthBar;
    int EnemyType = 0;  // 1 Enemy, 2 EnemyMachineGun, 3 EnemyPatrol, 4 EnemyHiding, 5 EnemyHideShoot

    // Kills the soldier with ragdoll `suffix`; nothing without that ragdoll.
    void Dead(int suffix);
    // Lets the soldier's behaviour react to a body hit while it lives.
    void HurtAnimation();

    // The registered type name of the behaviour an EnemyType reacts through;
    // empty for a type with no reaction.
    static std::string_view reactionTypeName(int enemyType);

    static void reflect(Reflector<DamageManager>& r);

private:
    void start() override;
    void update() override;
    static void copyPose(const Transform& from, Transform& to);
    static void topple(GameObject& body);
public:
    static constexpr int kKillReward = 100;  // coins a soldier's death adds to the level's reward
private:
    static constexpr float kToppleHeight = 0.6f;  // metres above the body's centre
    static constexpr float kToppleSpeed = 2.5f;   // m/s given to each part

    bool dead_ = false;  // Dead ran: nothing may count this soldier again
};

}  // namespace vt
