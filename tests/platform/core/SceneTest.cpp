// Scenes and prefabs: loading, switching, spawning and load errors.

#include "TestComponents.h"

namespace vt::test {
namespace {

// Remembers what lookups saw while its scene was being unloaded.
class Watcher : public Behaviour {
public:
    // Shared by all watchers and static, because a watcher is gone by the time a test reads what
    // it saw in onDestroy.
    static inline std::vector<std::string> seen;
    std::string lastScene;

protected:
    // Looks "Temp" up while being destroyed, so the entry shows whether objects of the scene on
    // its way out can still be found by name.
    void onDestroy() override { seen.push_back(GameObject::find("Temp") ? "found Temp" : "no Temp"); }
    void onSceneLoaded(const std::string& name) override { lastScene = name; }
};
VT_REGISTER_COMPONENT(Watcher);

// Leaves onSceneLoaded alone, so loads learn to skip its components; the
// class below it overrides it and must still hear every load.
class SceneLoadQuiet : public Behaviour {};
VT_REGISTER_COMPONENT(SceneLoadQuiet);
class SceneLoadLoud : public SceneLoadQuiet {
public:
    std::vector<std::string> heard;
    // Appends instead of overwriting, so a missed load and one heard twice both show up in the
    // list.
    void onSceneLoaded(const std::string& name) override { heard.push_back(name); }
};
VT_REGISTER_COMPONENT(SceneLoadLoud);

class SceneTest : public EngineTest {
protected:
    // Switches before it returns, with no frame needed. A failed ASSERT leaves only this helper,
    // so the test body still goes on after it.
    void loadA() { ASSERT_TRUE(engine().loadSceneNow("SceneA")); }
    // Throws because ASSERT macros need a function returning void; GoogleTest reports the
    // exception as a failure of the test. The path must name an object that has a Holder, and the
    // reference holds only as long as that object lives.
    Holder& holderAt(const char* path) {
        GameObject* g = detail::findLive(path, false);
        if (!g) throw std::runtime_error(std::string("no ") + path);
        return *g->getComponent<Holder>();
    }
};

// The expected values are those written in SceneA. Nearly all differ from the defaults in Holder,
// so a field the loader skipped would be noticed.
TEST_F(SceneTest, FieldsAndReferencesLoadFromTheScene) {
    loadA();
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneA");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
    Holder& h = holderAt("Board");
    EXPECT_EQ(h.count, 4);
    EXPECT_FLOAT_EQ(h.speed, 2.5f);
    EXPECT_TRUE(h.flag);
    EXPECT_EQ(h.label, "board");
    EXPECT_EQ(h.offset, Vector3(1, 0, -1));
    EXPECT_EQ(h.tint, Color(1, 0, 0, 1));
    EXPECT_EQ(h.targets, (std::vector<int>{5, 3, 1}));
    EXPECT_EQ(h.target.get(), GameObject::find("Temp/Child"));
    // Compares addresses: a reference to a component must resolve to the very instance on that
    // object, not to an equal one.
    EXPECT_EQ(h.peer.get(), &holderAt("Temp/Child"));
    // The size is asserted first because the next check indexes the vector.
    ASSERT_EQ(h.group.size(), 2u);
    EXPECT_EQ(h.group[1].get(), GameObject::find("Keeper"));
    EXPECT_EQ(h.spawn.name(), "Turret");
    EXPECT_EQ(h.transform().position(), Vector3(1, 2, 3));
    // Compared with a tolerance because an angle may come back with rounding error.
    EXPECT_NEAR(h.transform().eulerAngles().y, 90.f, 1e-3);
}

TEST_F(SceneTest, PrefabInstancesReferToTheirOwnPartsAndTakeOverrides) {
    loadA();
    Holder& turret = holderAt("Gun");
    Holder& barrel = holderAt("Gun/Barrel");
    EXPECT_EQ(turret.label, "turret");
    // The scene changes two things on this child. The prefab itself has the label "barrel" and an
    // inactive child, as the runtime instances below show.
    EXPECT_EQ(barrel.label, "overridden");
    EXPECT_TRUE(barrel.gameObject().activeSelf());
    EXPECT_EQ(turret.target.get(), &barrel.gameObject());
    EXPECT_EQ(turret.peer.get(), &barrel);
    EXPECT_EQ(barrel.target.get(), &turret.gameObject()) << "\".\" is the prefab's root";
    EXPECT_EQ(barrel.peer.get(), &turret);
    EXPECT_EQ(turret.transform().position(), Vector3(0, 0, 10));

    // Each runtime instance points into itself, not into the scene's copy.
    const PrefabRef prefab = holderAt("Board").spawn;
    // Two instances are made so that a reference pointing at the wrong one of them would be
    // caught, besides one pointing at the prefab or the scene's copy.
    GameObject& a = instantiate(prefab, {5, 0, 0}, Quaternion::identity());
    GameObject& b = instantiate(prefab, {-5, 0, 0}, Quaternion::euler(0, 90, 0));
    EXPECT_EQ(a.name, "Turret(Clone)");
    for (GameObject* g : {&a, &b}) {
        auto* h = g->getComponent<Holder>();
        GameObject& child = g->transform().child(0).gameObject();
        EXPECT_EQ(h->target.get(), &child);
        EXPECT_EQ(child.getComponent<Holder>()->peer.get(), h);
        EXPECT_FALSE(child.activeSelf()) << "the prefab's own value, not the scene's override";
        EXPECT_EQ(child.getComponent<Holder>()->label, "barrel");
    }
    // The child sits at (0, 1, 0) in its parent. That offset lies on the y axis, so the 90 degree
    // turn leaves it alone: (-5, 0, 0) + (0, 1, 0) = (-5, 1, 0).
    EXPECT_EQ(b.transform().child(0).position(), Vector3(-5, 1, 0));
}

TEST_F(SceneTest, CopyingALiveObjectRemapsReferencesIntoTheCopy) {
    loadA();
    Holder& original = holderAt("Gun");
    // Changed after loading, so a copy built from the prefab or the scene file instead of the live
    // object would not have 42.
    original.count = 42;
    GameObject& copy = instantiate(original.gameObject(), {0, 5, 0}, Quaternion::identity());
    auto* h = copy.getComponent<Holder>();
    EXPECT_EQ(h->count, 42);
    EXPECT_EQ(h->target.get(), &copy.transform().child(0).gameObject());
    EXPECT_NE(h->target.get(), original.target.get());
    // Local position stays relative to the parent, so placing the copy at (0, 5, 0) must not alter
    // it.
    EXPECT_EQ(copy.transform().child(0).localPosition(), Vector3(0, 1, 0));
    // A reference leaving the copied tree keeps pointing at the original target.
    Holder& board = holderAt("Board");
    GameObject& boardCopy = instantiate(board.gameObject());
    EXPECT_EQ(boardCopy.getComponent<Holder>()->target.get(), board.target.get());
}

TEST_F(SceneTest, ASceneLoadKeepsDontDestroyOnLoadObjectsAndDestroysTheRest) {
    loadA();
    GameObject* temp = GameObject::find("Temp");
    ASSERT_NE(temp, nullptr);
    // This watcher goes down with SceneA, while the one added to RuntimeKept below stays alive to
    // hear the load.
    temp->addComponent<Watcher>();
    auto& runtimeKept = engine().createObject("RuntimeKept");
    dontDestroyOnLoad(runtimeKept);
    auto& watcher = runtimeKept.addComponent<Watcher>();
    // Refs read as null once their object is destroyed, whereas the raw pointer in temp must not
    // be used after the switch. Only RuntimeKept is marked in this test; Keeper has to survive
    // without a call here.
    Ref<GameObject> keeper = GameObject::find("Keeper"), tempRef = temp, kept = &runtimeKept;
    frames(1);
    // The list is static and may hold entries from earlier tests in the same process.
    Watcher::seen.clear();

    SceneManager::loadScene("SceneB");
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneA") << "the switch happens at the end of the frame";
    frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneB");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(tempRef);
    EXPECT_TRUE(traced("Temp:onDestroy"));
    // Exactly one entry also proves that the watcher on RuntimeKept was not destroyed.
    EXPECT_EQ(Watcher::seen, std::vector<std::string>{"no Temp"}) << "the old scene is out of the lookups";
    EXPECT_NE(GameObject::find("Fresh"), nullptr);
    EXPECT_EQ(watcher.lastScene, "SceneB");
    EXPECT_FALSE(traced("Keeper:onDestroy"));
    // Still one awake after the switch: Keeper was carried over, not destroyed and built again.
    EXPECT_EQ(countOf("Keeper:awake"), 1);

    // Loads by build index this time; 0 is SceneA, as the first test checks.
    SceneManager::loadScene(0);
    frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneA");
    EXPECT_EQ(GameObject::findAllWithTag("Untagged").size() > 0, true);
}

TEST_F(SceneTest, ClassesThatOverrideTheSceneLoadedHookHearEveryLoadOnceSkippingStarts) {
    auto& kept = engine().createObject("KeptListeners");
    dontDestroyOnLoad(kept);
    kept.addComponent<SceneLoadQuiet>();
    auto& first = kept.addComponent<SceneLoadLoud>();
    auto& disabled = kept.addComponent<SceneLoadLoud>();
    // Switched off before the first load, so it must miss loads until it is enabled again further
    // down.
    disabled.setEnabled(false);
    loadA();
    ASSERT_TRUE(engine().loadSceneNow("SceneB"));
    // Added once the quiet class is known to be skipped.
    auto& late = kept.addComponent<SceneLoadLoud>();
    // Not marked to survive itself. It lives through the next load because its parent does, and
    // its listener must be found below the kept root.
    auto& child = engine().createObject("LateChild");
    child.transform().setParent(&kept.transform());
    auto& nested = child.addComponent<SceneLoadLoud>();
    ASSERT_TRUE(engine().loadSceneNow("SceneA"));
    EXPECT_EQ(first.heard, (std::vector<std::string>{"SceneA", "SceneB", "SceneA"}));
    // Only the third load: the component did not exist during the first two.
    EXPECT_EQ(late.heard, std::vector<std::string>{"SceneA"});
    EXPECT_EQ(nested.heard, std::vector<std::string>{"SceneA"});
    EXPECT_TRUE(disabled.heard.empty()) << "only live components hear a load";

    // Gone and back: with no listener left a load skips the pass, and one
    // switched on again hears the next load.
    destroy(&first);
    destroy(&late);
    destroy(&nested);
    // Lets the destroys take effect, so the next load finds no live listener at all.
    frames(1);
    ASSERT_TRUE(engine().loadSceneNow("SceneB"));
    disabled.setEnabled(true);
    ASSERT_TRUE(engine().loadSceneNow("SceneA"));
    // The list was empty until now. The SceneB load came while the component was off and is not
    // delivered afterwards, so only the last load appears.
    EXPECT_EQ(disabled.heard, std::vector<std::string>{"SceneA"});
}

TEST_F(SceneTest, BadScenesNameTheFileObjectAndFieldAndLeaveTheCurrentSceneRunning) {
    // One broken scene and the pieces of text that its single log line must contain.
    struct Case {
        const char* scene;
        std::vector<std::string> mentions;
    };
    // Where an object is at fault it is a child, so the message has to give its path, not just a
    // name. The file that does not parse has no object to name.
    const Case cases[] = {
        {"BadType", {"scenes/BadType.json", "Root/Child", "NoSuchComponent"}},
        {"BadField", {"scenes/BadField.json", "Root/Child", "Holder", "cuont", "unknown field"}},
        {"BadValue", {"scenes/BadValue.json", "Root/Child", "count", "expected an integer"}},
        {"Dangling", {"scenes/Dangling.json", "Root/Child", "target", "Root/Nobody"}},
        {"BadPrefab", {"scenes/BadPrefab.json", "Root/Child", "Missing"}},
        {"BadJson", {"scenes/BadJson.json", "not valid JSON"}},
    };
    loadA();
    Ref<GameObject> board = GameObject::find("Board");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Only log lines written after this mark are counted, which keeps the cases apart.
        const uint64_t mark = Log::lastSeq();
        SceneManager::loadScene(c.scene);
        frames(1);
        EXPECT_EQ(SceneManager::activeSceneName(), "SceneA");
        // Would read null if SceneA had been torn down and loaded again, something the scene name
        // alone cannot show.
        EXPECT_TRUE(board);
        EXPECT_EQ(GameObject::find("Root"), nullptr) << "never half-built";
        const auto lines = logLinesWith("not loaded", mark);
        // One line per failed load. It is asserted because the loop below reads lines[0].
        ASSERT_EQ(lines.size(), 1u);
        for (const auto& m : c.mentions) EXPECT_NE(lines[0].find(m), std::string::npos) << lines[0] << " lacks " << m;
    }
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithoutChangingAnything) {
    loadA();
    // Scenes go by plain name. "../scenes/SceneB" is refused although SceneB itself is a scene
    // that loads.
    for (const char* name : {"NoSuchScene", "../scenes/SceneB", "/etc/passwd", ""}) {
        SceneManager::loadScene(name);
        frames(1);
        EXPECT_EQ(SceneManager::activeSceneName(), "SceneA") << name;
    }
    SceneManager::loadScene(17);
    frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneA");
    // The immediate load reports refusal through its result, while the deferred calls above leave
    // the old scene in place.
    EXPECT_FALSE(engine().loadSceneNow("NoSuchScene"));
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndSwitchesWhenBuilt) {
    loadA();
    auto op = SceneManager::loadSceneAsync("SceneB");
    float last = 0;
    // Caps the loop at 1000 frames, so a load that never finishes fails the test instead of
    // hanging it.
    int framesTaken = 0;
    while (!op->isDone && framesTaken < 1000) {
        EXPECT_EQ(SceneManager::activeSceneName(), "SceneA");
        // Progress stays at or below 0.9 until the switch itself, and reaches 1 only when the new
        // scene is active.
        EXPECT_LE(op->progress, 0.9f);
        EXPECT_GE(op->progress, last);
        last = op->progress;
        frames(1);
        ++framesTaken;
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneB");

    auto held = SceneManager::loadSceneAsync("SceneA");
    // Holds back the switch but not the building. After 50 frames the load waits at 0.9 with
    // SceneB still active, and one frame after the release SceneA takes over.
    held->allowSceneActivation = false;
    frames(50);
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneB");
    EXPECT_FLOAT_EQ(held->progress, 0.9f);
    held->allowSceneActivation = true;
    frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneA");

    auto bad = SceneManager::loadSceneAsync("BadValue");
    // The load either ends or runs out of frames here; by then it must have reported failure and
    // left the active scene alone.
    for (int i = 0; i < 1000 && !bad->isDone; ++i) frames(1);
    EXPECT_TRUE(bad->failed);
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneA");
}

TEST_F(SceneTest, StaticsResetAndRefsIntoAnUnloadedSceneReadNull) {
    loadA();
    Holder::Counter = 99;
    Holder::Banner = "changed";
    Holder::_instance = &holderAt("Board");
    const TypeInfo* info = Registry::find("Holder");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->staticField("Counter")->get(), 99);
    // A component reference reads back as text: the object's path, "#", then the type name.
    EXPECT_EQ(info->staticField("_instance")->get(), "Board#Holder");
    info->staticField("Counter")->set(5, liveScene());
    EXPECT_EQ(Holder::Counter, 5);

    SceneManager::loadScene("SceneB");
    frames(1);
    // Checked before the statics are reset, so the null comes from the unload itself and not from
    // the reset.
    EXPECT_FALSE(Holder::_instance);
    // Puts statics back to the values they were declared with: 7 and "hello" in Holder. Loading a
    // scene is not what is relied on for that.
    Registry::resetStatics();
    EXPECT_EQ(Holder::Counter, 7);
    EXPECT_EQ(Holder::Banner, "hello");
}

TEST_F(SceneTest, OperationsAndFieldsGoThroughTheRegistry) {
    loadA();
    Holder& h = holderAt("Board");
    // Add includes the instance's own count, which SceneA sets to 4: 2 + 3 + 4 = 9.
    EXPECT_EQ(callOperation(h, "Add", {2, 3}), 9);
    // Too few arguments and unknown names are both errors; nothing is filled in or ignored.
    EXPECT_THROW(callOperation(h, "Add", {2}), std::invalid_argument);
    EXPECT_THROW(callOperation(h, "Nope", nlohmann::json::array()), std::invalid_argument);
    const FieldInfo* f = h.type().field("offset");
    f->set(h, {4, 5, 6}, liveScene());
    EXPECT_EQ(f->get(h), nlohmann::json({4.0, 5.0, 6.0}));
    // Values are not converted to fit. A number is no bool, 1.5 is not cut down to 1, and 1e12 is
    // beyond what a 32-bit int holds.
    EXPECT_THROW(h.type().field("flag")->set(h, 1, liveScene()), FieldError);
    EXPECT_THROW(h.type().field("count")->set(h, 1.5, liveScene()), FieldError);
    EXPECT_THROW(h.type().field("count")->set(h, 1e12, liveScene()), FieldError);
}

}  // namespace
}  // namespace vt::test
