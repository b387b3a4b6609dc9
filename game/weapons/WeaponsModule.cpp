/*
 * Adds the weapon component classes to the Registry, each under a string equal to its class name.
 * The strings are literals, so renaming a class in C++ does not change the name it is registered
 * under. A new component of this folder needs both its include and a line here; TouchScreenVal has
 * none because it is a plain record held by a component.
 */
#include "game/weapons/WeaponsModule.h"

#include "platform/core/Registry.h"
#include "game/weapons/AS_Bullet.h"
#include "game/weapons/BodyRotateSegment.h"
#include "game/weapons/BulletPointRayCast.h"
#include "game/weapons/CamZoom.h"
#include "game/weapons/CrossHairRotation.h"
#include "game/weapons/CurrentGunHandling.h"
#include "game/weapons/CursorRotationSegment.h"
#include "game/weapons/Gun.h"
#include "game/weapons/GunReloadImage.h"
#include "game/weapons/InputControllerMobile.h"
#include "game/weapons/LoadCurrentGun.h"
#include "game/weapons/ObjectRotateWithMouse.h"
#include "game/weapons/Player.h"
#include "game/weapons/RotationController.h"

namespace vt {

void registerWeaponsModule() {
    Registry::add<AS_Bullet>("AS_Bullet");
    Registry::add<BodyRotateSegment>("BodyRotateSegment");
    Registry::add<BulletPointRayCast>("BulletPointRayCast");
    Registry::add<CamZoom>("CamZoom");
    Registry::add<CrossHairRotation>("CrossHairRotation");
    Registry::add<CurrentGunHandling>("CurrentGunHandling");
    Registry::add<CursorRotationSegment>("CursorRotationSegment");
    Registry::add<Gun>("Gun");
    Registry::add<GunReloadImage>("GunReloadImage");
    Registry::add<InputControllerMobile>("InputControllerMobile");
    Registry::add<LoadCurrentGun>("LoadCurrentGun");
    Registry::add<ObjectRotateWithMouse>("ObjectRotateWithMouse");
    Registry::add<Player>("Player");
    Registry::add<RotationController>("RotationController");
}

}  // namespace vt
