#pragma once
// EnemyHealth: keeps a floating health bar (the GuiTexture on the same
// object) over its target. At start the bar's inset, laid out for a
// ScreenWidth × ScreenHeight design screen, is scaled to the real screen;
// then each frame the bar moves to the target's viewport point.

#include "platform/core/Behaviour.h"

namespace vt {

class Camera;

class EnemyHealth : public Behaviour {
public:
    Ref<Transform> target;  // what the bar follows
    Vector3 wantedPos;      // the target's viewport point last placed at
    float DivideX = 0;
    float DivideY = 0;
    float DivideWidth = 0;
    float DivideHeight = 0;
    float ScreenWidth = 1280;
    float ScreenHeight = 800;

    static void reflect(Reflector<EnemyHealth>& r);

private:
    void start() override;
    void lateUpdate() override;
    static Camera* healthCamera();
};

}  // namespace vt
