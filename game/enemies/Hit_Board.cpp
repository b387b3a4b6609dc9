/*
 * Wears a board down hit by hit and swaps its look once its health is used up.
 */
#include "game/enemies/Hit_Board.h"

#include "platform/core/Core.h"
#include "platform/visual/MaterialCodec.h"
#include "platform/visual/MeshRenderer.h"

namespace vt {

void Hit_Board::reflect(Reflector<Hit_Board>& r) {
    r.base<AS_BulletHiter>();
    r.field("blastParticle", &Hit_Board::blastParticle);
    r.field("objectHealth", &Hit_Board::objectHealth);
    r.field("objectBlastMaterial", &Hit_Board::objectBlastMaterial);
    r.op("BlastObject", &Hit_Board::BlastObject);
}

void Hit_Board::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    // objectHealth is passed to be reduced in place; the result tells whether this hit leaves the
    // board burst.
    if (wearDownByHit(hit, bullet, objectHealth)) BlastObject();
}

void Hit_Board::BlastObject() {
    if (blastParticle) blastParticle->setActive(true);
    // Replaces the whole material list, not one slot.
    if (auto* mesh = getComponent<MeshRenderer>()) mesh->setMaterials(objectBlastMaterial);
}

}  // namespace vt
