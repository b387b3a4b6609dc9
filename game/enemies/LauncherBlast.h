#pragma once
// What a rocket's or grenade's blast does to one collider it touches, by the
// collider's tag ("Enemy", "blastObject", "rdxBox", "TankAi",
// "HelicopterAi"). Returns false when the tag is none of these.

namespace vt {

class Collider;

bool applyLauncherBlast(Collider& touched);

}  // namespace vt
