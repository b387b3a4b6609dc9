// Scene and prefab files are read straight into descriptions, giving up to
// the document reader on anything unusual: both must give the same
// description, or the same error, for every text.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Assets.h"
#include "platform/core/EngineImpl.h"
#include "platform/core/JsonRead.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneData.h"
#include "support/TempDir.h"

namespace vt::test {
namespace {

using nlohmann::json;

// Turns a description into JSON so that two of them can be compared as text. Besides the visible
// values it takes in where, origin and parsedCount, so the paths must also agree on where things
// came from and how many objects were parsed. Children are described by recursion, in order.
json describeDesc(const ObjectDesc& d) {
    json comps = json::array();
    for (const auto& c : d.components) {
        json fields = json::array();
        for (const auto& f : c.fields) fields.push_back({f.name, f.value, f.relative, f.origin});
        comps.push_back({c.type->name, c.enabled, fields});
    }
    json kids = json::array();
    for (const auto& k : d.children) kids.push_back(describeDesc(k));
    // The braces make a JSON array, so a value is known only by its position; a new field of
    // ObjectDesc has to be added here to be compared at all.
    return {d.name, d.tag, d.layer, d.active, {d.position.x, d.position.y, d.position.z},
            {d.rotation.x, d.rotation.y, d.rotation.z}, {d.scale.x, d.scale.y, d.scale.z},
            d.dontDestroyOnLoad, d.where, d.parsedCount, comps, kids};
}

// Sets up an assets folder with two prefabs, one of which holds the other twice, so scenes can
// exercise references, renaming and nested prefabs.
class SceneReadTest : public ::testing::Test {
public:
    SceneReadTest() {
        std::filesystem::create_directories(dir_ / "prefabs");
        std::filesystem::create_directories(dir_ / "scenes");
        Assets::setDir(dir_.path());
        detail::clearPrefabCache();
        // Written with its name after its children, as sorted keys put it.
        write("prefabs/Turret.json",
              R"({"children":[{"name":"Barrel","components":[{"type":"Holder","fields":{"target":".","label":"barrel"}}]}],)"
              R"("components":[{"type":"Holder","fields":{"peer":"Barrel#Holder","group":["Barrel","."]}}],"name":"Turret"})");
        // The second copy gets a name of its own, the first keeps the prefab's.
        write("prefabs/Pair.json", R"({"name":"Pair","children":[{"prefab":"Turret"},{"prefab":"Turret","name":"T2"}]})");
    }
    ~SceneReadTest() override {
        detail::clearPrefabCache();
        Assets::setDir(VANTORRA_ASSETS_DIR);
    }
    // Binary mode keeps the file byte for byte equal to the text, so both paths read the same
    // input on platforms that translate line ends as well.
    void write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file, std::ios::binary) << text; }

    // What the quick path makes of the file, and what the document path makes of the same text.
    std::pair<std::string, std::string> both(const std::string& text) {
        // Each call overwrites the same file. Its name matters, because it appears in error
        // messages and stands in for a missing scene name.
        write("scenes/S.json", text);
        std::string quick, document;
        try {
            const SceneDesc s = parseSceneFile(dir_ / "scenes/S.json");
            json roots = json::array();
            for (const auto& r : s.roots) roots.push_back(describeDesc(r));
            quick = json({s.name, s.objectCount, roots}).dump();
        } catch (const SceneError& e) {
            quick = std::string("error: ") + e.what();
        }
        try {
            // The document path is given the same label the file would have, so that the messages
            // can match word for word.
            const SceneDesc s = parseScene(readJson(std::string_view(text)), "scenes/S.json");
            json roots = json::array();
            for (const auto& r : s.roots) roots.push_back(describeDesc(r));
            // parseSceneFile names a nameless scene after its file, S. parseScene has no file to
            // go by, so the name is filled in here before comparing.
            document = json({s.name.empty() ? std::string("S") : s.name, s.objectCount, roots}).dump();
        } catch (const SceneError& e) {
            document = std::string("error: ") + e.what();
        } catch (const JsonReadError& e) {
            // parseSceneFile reports bad JSON as a SceneError with the path in front, whereas
            // readJson throws its own type. The same prefix is put on here.
            document = std::string("error: scenes/S.json: not valid JSON: ") + e.what();
        }
        return {quick, document};
    }

    TempDir dir_{"vantorra-sceneread"};
};

TEST_F(SceneReadTest, TheQuickPathGivesTheDocumentPathsDescriptionOrError) {
    // One scene with nearly every kind of entry. The library keeps object keys sorted, so its
    // dumps put "children" and "components" before "name"; the text in insertionOrder covers the
    // opposite case.
    const json rich = {
        {"name", "Rich"},
        {"objects",
         json::array(
             {{{"name", "Base \u00e9"},
               {"tag", "Player"},
               {"layer", 3.0},
               {"active", false},
               {"position", {1, -2.5, 1e3}},
               {"rotation", {0, 90, 0}},
               {"scale", {2, 2, 2}},
               {"dontDestroyOnLoad", true},
               {"components",
                json::array({{{"type", "Holder"}, {"enabled", false}, {"fields", {{"speed", 2}, {"count", 4}}}},
                             {{"type", "Holder"}, {"fields", {{"count", 5}, {"label", "second"}}}},
                             {{"type", "Transform"}}})},
               {"children",
                json::array({{{"name", "Gun"}, {"prefab", "Turret"}, {"overrides", {{"Barrel#Holder", {{"label", "o"}}},
                                                                                      {"Barrel", {{"active", false}}}}}},
                             {{"prefab", "Pair"}, {"children", json::array({{{"name", "Extra"}}})}},
                             {{"name", "Leaf"}, {"children", json::array({{{"name", "Deeper"}}})}}})}}})}};
    // Both key orders: as written (name first) and sorted (children before names).
    std::string insertionOrder = R"({"name":"Order","objects":[{"name":"A","children":[{"name":"B","prefab":"Turret",)"
                                 R"("children":[{"name":"C","components":[{"type":"Holder","fields":{"target":"A/B"}}]}]}]}]})";
    const std::string texts[] = {
        rich.dump(),
        rich.dump(1),
        insertionOrder,
        R"({"objects":[{"name":"G","prefab":"Turret","components":[{"type":"Holder","enabled":false,)"
        R"("fields":{"label":"mine","count":2}}],"overrides":{"Barrel#Holder":{"count":9},"Barrel":{"tag":"T"}}}]})",
        R"({"objects":[{"children":[{"name":"In","children":[{"prefab":"Turret"}]}],"name":"Out"}]})",
        R"({"objects":[]})",
        R"({"objects":[{}],"name":"Defaults"})",
        // Valid JSON the quick path gives up on.
        R"({"name":"A","name":"B","objects":[]})",
        R"({"objects":[{"name":"X","name":"Y","components":[{"type":"Holder","fields":{"count":1,"count":2}}]}]})",
        "\xef\xbb\xbf{\"objects\":[]}",
        R"({"objects":[{"children":[{"prefab":"Turret"}]}]})",
        R"({"objects":[{"overrides":{".":{"name":"Renamed"}},"children":[{"name":"K"}]}]})",
        // Errors.
        R"({"objects":[{"name":"A","wat":1}]})",
        R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
        R"({"objects":[{"name":"A","components":[{"type":"Holder","fields":{"cuont":1}}]}]})",
        R"({"objects":[{"name":"A","components":[{"fields":{"count":1}}]}]})",
        R"({"objects":[{"name":"A","layer":40}]})",
        R"({"objects":[{"name":"A","layer":"3"}]})",
        R"({"objects":[{"name":"A","position":[1,2]}]})",
        R"({"objects":[{"name":7}]})",
        R"({"objects":[{"name":"A","prefab":"Missing"}]})",
        R"({"objects":[{"name":"A","prefab":"../x"}]})",
        R"({"objects":[{"name":"A","overrides":{"Nobody":{}}}]})",
        R"({"objects":{}})",
        R"({"name":"S"})",
        R"({"objects":[],"extra":1})",
        R"({"objects":[]} x)",
        R"({"objects":[],})",
        R"({"objects":[{"name":"A","components":[{"type":"Holder","fields":{"targets":)" + std::string(70, '[') +
            std::string(70, ']') + "}}]}]}",
        R"({"objects":[{"name":"A","position":[1e400,0,0]}]})",
        R"({"objects":[{"name":"A","position":[1e39,0,0]}]})",
        "[]",
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 120));
        // Makes each text load its prefabs afresh instead of finding those of an earlier text.
        detail::clearPrefabCache();
        const auto [quick, document] = both(text);
        EXPECT_EQ(quick, document);
    }
}

// Long lists are read in two halves: brackets, commas and escaped quotes
// inside strings must not move the split, and an error in either half is
// still the document path's.
TEST_F(SceneReadTest, LongListsReadInTwoHalvesGiveTheSameDescriptionOrError) {
    // The names and labels are full of characters that look like structure. Each name ends in a
    // quote, "],{" and a backslash, both of which the dump escapes, so a search for the split that
    // lost track of strings would cut in the wrong place.
    json objects = json::array();
    for (int i = 0; i < 600; ++i)
        objects.push_back({{"name", "R" + std::to_string(i) + " \"],{\\"},
                           {"components", json::array({{{"type", "Holder"},
                                                        {"fields", {{"label", std::string(40, '}') + ",[\""},
                                                                    {"target", i > 0 ? json("R0 \"],{\\") : json(nullptr)}}}}})},
                           {"children", json::array({{{"name", "C"}}})}});
    const json scene = {{"name", "Long"}, {"objects", objects}};
    // Of 600 objects, number 590 carries an unknown component type and number 5 a layer out of
    // range, which puts one error in each half.
    json late = scene, early = scene;
    late["objects"][590]["components"][0]["type"] = "Nope";
    early["objects"][5]["layer"] = 99;
    for (const json& doc : {scene, late, early}) {
        const std::string text = doc.dump();
        // Guards the length this test depends on: if the objects became smaller, it would stop
        // here instead of passing on a list too short to be split.
        ASSERT_GT(text.size(), 64u * 1024u);
        const auto [quick, document] = both(text);
        EXPECT_EQ(quick, document);
    }
    // Cuts off the final "}]}", so the text ends right after the last object's name, with that
    // object, the list and the scene all still open.
    const std::string broken = scene.dump().substr(0, scene.dump().size() - 3);
    const auto [quick, document] = both(broken);
    EXPECT_EQ(quick, document);
}

TEST_F(SceneReadTest, PrefabFilesReadQuicklyMatchTheDocumentPath) {
    for (const char* name : {"Turret", "Pair"}) {
        SCOPED_TRACE(name);
        // Without this the loader could hand back a prefab it already holds, and the file would
        // not be read.
        detail::clearPrefabCache();
        const json quick = describeDesc(*detail::loadPrefabDesc(name));
        std::ifstream in(dir_ / (std::string("prefabs/") + name + ".json"));
        // The library parses the file and parsePrefab gets the same relative path as its label, so
        // the places recorded in the description can agree too.
        const json document = describeDesc(parsePrefab(json::parse(in), std::string("prefabs/") + name + ".json"));
        EXPECT_EQ(quick.dump(), document.dump());
    }
}

}  // namespace
}  // namespace vt::test
