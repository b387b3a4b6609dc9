// How the renderer's components read from scene files and the driver, and
// how they answer fades and material swaps.

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/visual/Light.h"
#include "platform/visual/Material.h"
#include "platform/visual/MaterialCodec.h"
#include "platform/visual/ParticleSystem.h"
#include "platform/visual/RenderSettings.h"

namespace vt::test {
namespace {

// Checks how JSON becomes component state and how that state then behaves. Materials go through
// their codec by way of parse, which starts from a default Material and lets a FieldError pass to
// the caller; component fields are set by name through TypeInfo, with the live scene as context.
// The remaining tests work on live components: alpha and material changes on a MeshRenderer, and
// the lookups of the current settings and main light, which depend on what is enabled at the time
// of the call.
Material parse(const nlohmann::json& j) {
    Material m;
    FieldCodec<Material>::fromJson(j, m, liveScene());
    return m;
}

class Fields : public RenderTest {};

TEST_F(Fields, MaterialsReadFromObjectsOrColours) {
    const Material full = parse({{"color", {1, 0, 0, 0.5}}, {"texture", "checker"}, {"textureColor", {0, 0, 1}},
                                 {"textureScale", 8}, {"emission", {0.2, 0.2, 0}}});
    EXPECT_EQ(full.color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(full.texture, TextureKind::Checker);
    EXPECT_EQ(full.textureColor, Color(0, 0, 1));
    EXPECT_FLOAT_EQ(full.textureScale, 8);
    EXPECT_EQ(full.emission, Color(0.2f, 0.2f, 0));
    EXPECT_TRUE(full.transparent());
    EXPECT_EQ(parse(nlohmann::json::array({0, 1, 0})), Material::ofColor(Color::green()));
    // Uses the filled-in material rather than a default one, so a field that toJson left out or
    // misnamed can show up as a difference.
    EXPECT_EQ(parse(FieldCodec<Material>::toJson(full)), full) << "written values read back the same";
}

TEST_F(Fields, BadMaterialsNameWhatIsWrong) {
    // Each case pairs a value with the word its error must contain: a misspelt key, an unknown
    // texture name, a text where a colour belongs, and a number that is neither an object nor a
    // colour.
    const std::pair<nlohmann::json, const char*> bad[] = {
        {{{"colour", {1, 0, 0}}}, "colour"},
        {{{"texture", "plaid"}}, "texture"},
        {{{"color", "red"}}, "color"},
        {42, "material"},
    };
    for (const auto& [json, needle] : bad) {
        // The catch gives access to the message. An exception of another type leaves the loop and
        // fails the test.
        try {
            parse(json);
            ADD_FAILURE() << json.dump() << " was accepted";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(needle), std::string::npos) << e.what();
        }
    }
}

TEST_F(Fields, ComponentsSetByNameAsAScenesDo) {
    GameObject& g = engine().createObject("Thing");
    auto& r = static_cast<MeshRenderer&>(g.addComponent("MeshRenderer"));
    const TypeInfo& t = r.type();
    t.field("mesh")->set(r, "terrain", liveScene());
    t.field("size")->set(r, {50, 4, 50}, liveScene());
    t.field("seed")->set(r, 12, liveScene());
    t.field("materials")->set(r, nlohmann::json::array({{{"color", {0.2, 0.6, 0.2}}, {"texture", "noise"}}}), liveScene());
    // Mesh, size and seed are separate fields but end up in one MeshShape; the 0 is the member
    // that nothing here sets.
    EXPECT_EQ(r.shape(), (MeshShape{MeshKind::Terrain, {50, 4, 50}, 0, 12}));
    EXPECT_EQ(r.material().texture, TextureKind::Noise);
    EXPECT_EQ(t.field("mesh")->get(r), "terrain");
    for (const char* type : {"Light", "RenderSettings", "ParticleSystem"}) EXPECT_NE(Registry::find(type), nullptr) << type;
    auto& ps = static_cast<ParticleSystem&>(g.addComponent("ParticleSystem"));
    ps.type().field("blend")->set(ps, "alpha", liveScene());
    EXPECT_EQ(ps.blend, ParticleBlend::Alpha);
}

TEST_F(Fields, FadesAndSwapsActOnTheMaterials) {
    MeshRenderer& r = mesh("Hull", MeshKind::Box, {}, Color(0.5f, 0.5f, 0.5f));
    r.setMaterials({Material::ofColor(Color::red()), Material::ofColor(Color::blue())});
    AlphaTarget& fade = r;
    fade.setAlpha(0.25f);
    EXPECT_FLOAT_EQ(fade.alpha(), 0.25f);
    // A fade reaches both materials, not just the one that material() returns.
    for (const Material& m : r.getMaterials()) EXPECT_FLOAT_EQ(m.color.a, 0.25f);
    Material burnt = Material::ofColor(Color(0.1f, 0.08f, 0.05f));
    burnt.texture = TextureKind::Noise;
    r.setMaterial(burnt);
    EXPECT_EQ(r.material(), burnt);
    EXPECT_EQ(r.getMaterials().size(), 2u) << "only the drawn surface changes";
    r.setMaterials({});
    EXPECT_EQ(r.material(), Material{}) << "no materials draws plain white rather than failing";
}

TEST_F(Fields, TheFirstEnabledSettingsAndLightCount) {
    EXPECT_FALSE(RenderSettings::current().sky) << "no settings component: the camera's colour";
    EXPECT_EQ(Light::main(), nullptr);
    GameObject& a = engine().createObject("Look A");
    auto& first = a.addComponent<RenderSettings>();
    first.fog = true;
    first.skyTop = Color::red();
    auto& sun = a.addComponent<Light>();
    a.transform().setEulerAngles({90, 0, 0});
    GameObject& b = engine().createObject("Look B");
    b.addComponent<RenderSettings>().skyTop = Color::green();
    // Nothing here sets sky: having an enabled settings component is enough to turn it on.
    EXPECT_TRUE(RenderSettings::current().sky);
    EXPECT_EQ(RenderSettings::current().skyTop, Color::red());
    EXPECT_TRUE(RenderSettings::current().fog);
    EXPECT_EQ(Light::main(), &sun);
    EXPECT_EQ(sun.direction(), Vector3::down()) << "a sun pitched 90 degrees shines straight down";
    // The second settings component takes over once the first is disabled. There is no second
    // light, so main() goes back to null.
    first.setEnabled(false);
    sun.setEnabled(false);
    EXPECT_EQ(RenderSettings::current().skyTop, Color::green());
    EXPECT_EQ(Light::main(), nullptr);
}

}  // namespace
}  // namespace vt::test
