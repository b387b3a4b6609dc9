#pragma once
// MeshRenderer: draws one procedural mesh (see MeshData.h) at its object's
// transform with a material. Switch it off to hide the mesh. Its alpha (for
// fades) is the alpha of its materials' colours; below 1 the mesh is drawn
// see-through, sorted back to front with the other see-through surfaces.
//
// A mesh has one surface, drawn with the first material; the rest of the
// list is kept for code that swaps whole material lists.

#include <vector>

#include "platform/core/AlphaTarget.h"
#include "platform/core/Behaviour.h"
#include "platform/visual/Material.h"
#include "platform/visual/MeshData.h"

namespace vt {

class MeshRenderer final : public Behaviour, public AlphaTarget {
public:
    MeshKind mesh = MeshKind::Box;
    Vector3 size = Vector3::one();  // the box the shape fills, in local metres
    int segments = 0;               // 0: the kind's default
    int seed = 0;                   // terrain hills
    std::vector<Material> materials{Material{}};
    bool castShadows = true;
    bool receiveShadows = true;

    MeshShape shape() const;
    void setShape(const MeshShape& s);

    // The first material (a plain white one if the list is empty).
    const Material& material() const;
    void setMaterial(const Material& m);
    const std::vector<Material>& getMaterials() const { return materials; }
    void setMaterials(std::vector<Material> list) { materials = std::move(list); }
    void setColor(Color c);

    float alpha() const override { return material().color.a; }
    void setAlpha(float a) override;

    static void reflect(Reflector<MeshRenderer>& r);
};

}  // namespace vt
