/*
 * Looks a camera up once in start and has a segment follow it from then on.
 */
#include "game/weapons/CursorRotationSegment.h"

#include "game/weapons/RotateSegmentSupport.h"
#include "game/weapons/RotationController.h"
#include "platform/core/Core.h"

namespace vt {

void CursorRotationSegment::reflect(Reflector<CursorRotationSegment>& r) {
    r.field("rotateSegment", &CursorRotationSegment::rotateSegment);
    r.field("cam", &CursorRotationSegment::cam);
    r.field("rotationController", &CursorRotationSegment::rotationController);
}

void CursorRotationSegment::start() {
    cam = segment::findViewCamera(gameObject());
    if (!cam) return;
    const Transform* rig = cam->transform().parent();
    // Climbs from camera to rig to turret; a missing parent leaves rotationController as it was.
    const Transform* turret = rig ? rig->parent() : nullptr;
    if (turret) rotationController = turret->gameObject().getComponent<RotationController>();
}

// Runs after the updates, so the part takes this frame's turn, not the last one's.
void CursorRotationSegment::lateUpdate() { segment::follow(cam, rotateSegment); }

}  // namespace vt
