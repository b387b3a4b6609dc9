#include "game/enemies/BodyRotateSegmentEnemy.h"

#include "platform/core/Core.h"

namespace vt {

void BodyRotateSegmentEnemy::reflect(Reflector<BodyRotateSegmentEnemy>& r) {
    r.field("rotateSegment", &BodyRotateSegmentEnemy::rotateSegment);
    r.field("segmentRotateDegree", &BodyRotateSegmentEnemy::segmentRotateDegree);
    r.field("cam", &BodyRotateSegmentEnemy::cam);
    r.field("orbitCameraComponent", &BodyRotateSegmentEnemy::orbitCameraComponent);
}

// After the animation has posed the spine, so the tilt wins over the clip.
void BodyRotateSegmentEnemy::lateUpdate() {
    if (!rotateSegment) return;
    const Transform* parent = transform().parent();
    const Vector3 p = parent ? parent->localEulerAngles() : Vector3();
    rotateSegment->setLocalEulerAngles(Vector3(segmentRotateDegree, p.x, p.z));
}

}  // namespace vt
