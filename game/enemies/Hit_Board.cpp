#include "game/enemies/Hit_Board.h"

#include "platform/core/Core.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/MeshRenderer.h"

namespace vt {

VT_REGISTER_COMPONENT(Hit_Board);

void Hit_Board::reflect(Reflector<Hit_Board>& r) {
    r.base<AS_BulletHiter>();
    r.field("blastParticle", &Hit_Board::blastParticle);
    r.field("objectHealth", &Hit_Board::objectHealth);
    r.field("objectBlastMaterial", &Hit_Board::objectBlastMaterial);
    r.op("BlastObject", &Hit_Board::BlastObject);
}

void Hit_Board::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
    Log::info("hitted");
    if (objectHealth > 0) objectHealth -= 1;
    if (objectHealth <= 0) BlastObject();
}

void Hit_Board::BlastObject() {
    if (blastParticle) blastParticle->setActive(true);
    if (auto* mesh = getComponent<MeshRenderer>()) mesh->setMaterials(objectBlastMaterial);
}

}  // namespace vt
