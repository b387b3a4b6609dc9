/*
 * Finds the camera once at start, replacing any `cam` set in the scene, and has segment::follow()
 * turn the segment in every late update.
 */
#include "game/weapons/BodyRotateSegment.h"

#include "game/weapons/RotateSegmentSupport.h"
#include "platform/core/Core.h"

namespace vt {

void BodyRotateSegment::reflect(Reflector<BodyRotateSegment>& r) {
    r.field("rotateSegment", &BodyRotateSegment::rotateSegment);
    r.field("cam", &BodyRotateSegment::cam);
}

void BodyRotateSegment::start() { cam = segment::findViewCamera(gameObject()); }

void BodyRotateSegment::lateUpdate() { segment::follow(cam, rotateSegment); }

}  // namespace vt
