#include "game/enemies/EnemyHealth.h"

#include "platform/core/Camera.h"
#include "platform/core/Core.h"
#include "platform/ui/GuiTexture.h"

namespace vt {

void EnemyHealth::reflect(Reflector<EnemyHealth>& r) {
    r.field("target", &EnemyHealth::target);
    r.field("wantedPos", &EnemyHealth::wantedPos);
    r.field("DivideX", &EnemyHealth::DivideX);
    r.field("DivideY", &EnemyHealth::DivideY);
    r.field("DivideWidth", &EnemyHealth::DivideWidth);
    r.field("DivideHeight", &EnemyHealth::DivideHeight);
    r.field("ScreenWidth", &EnemyHealth::ScreenWidth);
    r.field("ScreenHeight", &EnemyHealth::ScreenHeight);
}

void EnemyHealth::start() {
    auto* bar = getComponent<GuiTexture>();
    if (!bar) {
        Log::warn("EnemyHealth on '{}' has no GuiTexture to place", gameObject().path());
        return;
    }
    const Rect design = bar->pixelInset;
    DivideX = ScreenWidth / design.x;
    DivideY = ScreenHeight / design.y;
    DivideWidth = ScreenWidth / design.width;
    DivideHeight = ScreenHeight / design.height;
    const auto w = static_cast<float>(Engine::current().screenWidth());
    const auto h = static_cast<float>(Engine::current().screenHeight());
    bar->pixelInset = Rect(w / DivideX, h / DivideY, w / DivideWidth, h / DivideHeight);
}

// The scene may name a camera for the bars; without one they use the view
// the player sees, which keeps them on their targets while zoomed too.
Camera* EnemyHealth::healthCamera() {
    if (GameObject* tagged = GameObject::findWithTag("HealthCamera"))
        if (auto* camera = tagged->getComponent<Camera>()) return camera;
    return Camera::main();
}

// After the frame's movement (updates, tweens, animation), so the bar is
// drawn where its target is in this frame.
void EnemyHealth::lateUpdate() {
    if (!target) return;
    Camera* camera = healthCamera();
    if (!camera) return;
    wantedPos = camera->worldToViewportPoint(target->position());
    transform().setPosition(wantedPos);
}

}  // namespace vt
