/*
 * Gathers the separate shape fields into one MeshShape and spreads one back over them, and keeps
 * single-material changes on the first list entry, while alpha goes to the whole list. setColor
 * reads through material() and writes through setMaterial(), so an empty list gains an entry on
 * the way.
 */
#include "platform/visual/MeshRenderer.h"

#include "platform/core/Registry.h"
#include "platform/visual/MaterialCodec.h"


namespace vt {

MeshShape MeshRenderer::shape() const {
    return MeshShape{mesh, size, segments, static_cast<uint32_t>(seed)};
}

void MeshRenderer::setShape(const MeshShape& s) {
    mesh = s.kind;
    size = s.size;
    segments = s.segments;
    seed = static_cast<int>(s.seed);
}

const Material& MeshRenderer::material() const {
    // One shared default for every renderer with an empty list; being static, it keeps the
    // returned reference valid after the call.
    static const Material plain;
    return materials.empty() ? plain : materials.front();
}

void MeshRenderer::setMaterial(const Material& m) {
    if (materials.empty()) materials.push_back(m);
    else materials.front() = m;
}

void MeshRenderer::setColor(Color c) {
    Material m = material();
    m.color = c;
    setMaterial(m);
}

void MeshRenderer::setAlpha(float a) {
    // Without an entry there would be nowhere to keep the alpha, and alpha() would go on reading
    // the plain default.
    if (materials.empty()) materials.emplace_back();
    for (Material& m : materials) m.color.a = a;
}

void MeshRenderer::reflect(Reflector<MeshRenderer>& r) {
    r.field("mesh", &MeshRenderer::mesh);
    r.field("size", &MeshRenderer::size);
    r.field("segments", &MeshRenderer::segments);
    r.field("seed", &MeshRenderer::seed);
    r.field("materials", &MeshRenderer::materials);
    r.field("castShadows", &MeshRenderer::castShadows);
    r.field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace vt
