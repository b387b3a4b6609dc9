/*
 * Hands the item's references and gun number to the reflector under their member names; no start
 * or update is defined, so nothing here runs per frame.
 */
#include "game/weapons/LoadCurrentGun.h"

#include "platform/core/Core.h"
#include "platform/ui/Text.h"

namespace vt {

void LoadCurrentGun::reflect(Reflector<LoadCurrentGun>& r) {
    r.field("fbshare", &LoadCurrentGun::fbshare);
    r.field("dummy", &LoadCurrentGun::dummy);
    r.field("currentGun", &LoadCurrentGun::currentGun);
    r.field("gunIndx", &LoadCurrentGun::gunIndx);
    r.field("lockImg", &LoadCurrentGun::lockImg);
    r.field("equipText", &LoadCurrentGun::equipText);
    r.field("pricebg", &LoadCurrentGun::pricebg);
}

}  // namespace vt
