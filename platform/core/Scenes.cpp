#include <chrono>
#include <cctype>

#include "platform/core/Assets.h"
#include "platform/core/EngineImpl.h"

namespace vt {

namespace {

EngineImpl& impl() { return Engine::current().impl(); }

bool safeSceneName(std::string_view n) {
    if (n.empty() || n.front() == '.') return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
    return true;
}

// Objects created (or filled in) per frame by a headless asynchronous load.
constexpr size_t kHeadlessBuildStep = 500;

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

// ---- scene names ------------------------------------------------------------

std::filesystem::path EngineImpl::sceneFile(const std::string& name) const {
    return Assets::path("scenes/" + name + ".json");
}

std::optional<std::string> EngineImpl::resolveSceneName(std::string_view nameOrIndex) const {
    if (allDigits(nameOrIndex)) {
        const size_t i = std::stoul(std::string(nameOrIndex));
        if (i < buildScenes.size()) return buildScenes[i];
        return std::nullopt;
    }
    // Names become file names: nothing that could leave the scenes folder.
    if (!safeSceneName(nameOrIndex)) return std::nullopt;
    const std::string name(nameOrIndex);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sceneFile(name), ec)) return std::nullopt;
    return name;
}

bool SceneManager::sceneExists(std::string_view name) { return impl().resolveSceneName(name).has_value(); }

void SceneManager::loadScene(std::string_view name) {
    EngineImpl& e = impl();
    const auto resolved = allDigits(name) ? std::nullopt : e.resolveSceneName(name);
    if (!resolved) {
        Log::error("cannot load scene '{}': no such scene", name);
        return;
    }
    e.pendingLoad = *resolved;
}

void SceneManager::loadScene(int buildIndex) {
    EngineImpl& e = impl();
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= e.buildScenes.size()) {
        Log::error("cannot load scene {}: the build has {} scenes", buildIndex, e.buildScenes.size());
        return;
    }
    e.pendingLoad = e.buildScenes[static_cast<size_t>(buildIndex)];
}

std::string SceneManager::activeSceneName() { return impl().activeScene; }
int SceneManager::activeSceneBuildIndex() { return impl().activeSceneIndex; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(impl().buildScenes.size()); }
std::string SceneManager::sceneNameAt(int i) {
    const auto& list = impl().buildScenes;
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : std::string();
}
std::optional<std::string> SceneManager::pendingScene() { return impl().pendingLoad; }

// ---- switching --------------------------------------------------------------

bool EngineImpl::switchTo(const std::string& name, std::vector<std::unique_ptr<GameObject>> objects) {
    // The old scene leaves the lookups first, then goes through its hooks.
    std::vector<GameObject*> leaving;
    for (GameObject* r : roots)
        if (!r->dontDestroyOnLoad_) leaving.push_back(r);
    std::erase_if(roots, [](GameObject* r) { return !r->dontDestroyOnLoad_; });
    for (GameObject* r : leaving) destroyObjectNow(*r);
    finishDestroys();

    activeScene = name;
    activeSceneIndex = -1;
    for (size_t i = 0; i < buildScenes.size(); ++i)
        if (buildScenes[i] == name) {
            activeSceneIndex = static_cast<int>(i);
            break;
        }
    adoptAll(std::move(objects), nullptr);
    sceneLoadedPass(name);
    Log::info("scene '{}' loaded", name);
    return true;
}

// onSceneLoaded for every live component, in walk order over the active
// trees. Each object's children are copied before they are visited, as a
// hook may reparent or add objects; the copies reuse one buffer per depth
// instead of allocating per object.
void EngineImpl::sceneLoadedPass(const std::string& name) {
    if (sceneLoadedListeners == 0) return;  // every live component's class leaves the hook alone
    std::vector<std::vector<Transform*>> levels;
    auto visit = [&](auto& self, GameObject& g, size_t depth) -> void {
        if (!g.activeInHierarchy_) return;
        for (size_t i = 0; i < g.components_.size(); ++i) {
            Component& c = *g.components_[i];
            if (!c.isActiveAndEnabled() || (c.type_ && c.type_->noSceneLoadedHook.load(std::memory_order_relaxed))) continue;
            guarded(c, "onSceneLoaded", [&] { c.onSceneLoaded(name); });
        }
        if (levels.size() <= depth) levels.resize(depth + 1);
        const auto& kids = g.transform().children();
        levels[depth].assign(kids.begin(), kids.end());
        // By index: deeper visits may grow `levels`, which moves the buffers.
        for (size_t i = 0; i < levels[depth].size(); ++i) self(self, levels[depth][i]->gameObject(), depth + 1);
    };
    const std::vector<GameObject*> everything = roots;
    for (GameObject* r : everything) visit(visit, *r, 0);
}

namespace {
// What a load leaves behind: the parsed document and the description, tens
// of thousands of small allocations for a big scene.
struct SpentLoad {
    std::unique_ptr<nlohmann::json> doc;
    std::unique_ptr<SceneBuilder> builder;
};

// Freed on a worker, not in a frame; one at a time, so a run of loads
// cannot pile up memory. Only the main thread calls this.
void releaseLater(EngineImpl& e, SpentLoad spent) {
    if (e.releasingLoad.valid()) e.releasingLoad.wait();
    e.releasingLoad = std::async(std::launch::async, [s = std::move(spent)]() mutable {
        s.doc.reset();
        s.builder.reset();
    });
}

std::vector<std::unique_ptr<GameObject>> buildWhole(EngineImpl& e, const std::filesystem::path& file) {
    SpentLoad spent{std::make_unique<nlohmann::json>(), nullptr};
    auto desc = std::make_shared<const SceneDesc>(parseSceneFile(file, *spent.doc));
    spent.builder = std::make_unique<SceneBuilder>(std::move(desc));
    spent.builder->step(SIZE_MAX);
    auto objects = spent.builder->take();
    releaseLater(e, std::move(spent));
    return objects;
}
}  // namespace

void EngineImpl::processSceneLoads() {
    if (asyncLoad) stepAsyncLoad();
    if (!pendingLoad) return;
    const std::string name = *pendingLoad;
    pendingLoad.reset();
    try {
        switchTo(name, buildWhole(*this, sceneFile(name)));
    } catch (const SceneError& e) {
        Log::error("scene '{}' not loaded, keeping '{}': {}", name, activeScene, e.what());
    }
}

bool Engine::loadSceneNow(std::string_view nameOrIndex) {
    EngineImpl& e = *impl_;
    const auto name = e.resolveSceneName(nameOrIndex);
    if (!name) {
        Log::error("cannot load scene '{}': no such scene", nameOrIndex);
        return false;
    }
    try {
        return e.switchTo(*name, buildWhole(e, e.sceneFile(*name)));
    } catch (const SceneError& ex) {
        Log::error("scene '{}' not loaded: {}", *name, ex.what());
        return false;
    }
}

// ---- asynchronous loading ---------------------------------------------------

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    EngineImpl& e = impl();
    auto op = std::make_shared<AsyncOperation>();
    op->scene = std::string(name);
    const auto resolved = allDigits(name) ? std::nullopt : e.resolveSceneName(name);
    if (!resolved) {
        Log::error("cannot load scene '{}': no such scene", name);
        op->failed = op->isDone = true;
        return op;
    }
    if (e.asyncLoad) {
        Log::warn("scene load '{}' replaced by '{}'", e.asyncLoad->scene, *resolved);
        e.asyncLoad->op->failed = e.asyncLoad->op->isDone = true;
    }
    auto load = std::make_unique<AsyncLoad>();
    load->op = op;
    load->scene = *resolved;
    // In a window, reading and checking the document happens off the main
    // thread and building takes a slice of wall time per frame. Headless runs
    // must repeat frame for frame, so there the document is read in the next
    // frame and building takes a fixed amount of work per frame.
    load->deterministic = e.options.headless;
    // Run in a frame (headless), the parsed document is freed on a worker;
    // on a worker it is freed there.
    EngineImpl* releaser = load->deterministic ? &e : nullptr;
    load->parsing = std::async(load->deterministic ? std::launch::deferred : std::launch::async,
                               [file = e.sceneFile(*resolved), releaser] {
                                   // Beside the frames, one thread: a second would take the frames' core.
                                   // The builder's list of objects is made here too, off the frames.
                                   if (!releaser) {
                                       nlohmann::json spent;
                                       return std::make_unique<SceneBuilder>(
                                           std::make_shared<const SceneDesc>(parseSceneFile(file, spent, false)));
                                   }
                                   SpentLoad spent{std::make_unique<nlohmann::json>(), nullptr};
                                   auto desc = std::make_shared<const SceneDesc>(parseSceneFile(file, *spent.doc));
                                   releaseLater(*releaser, std::move(spent));
                                   return std::make_unique<SceneBuilder>(std::move(desc));
                               });
    e.asyncLoad = std::move(load);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    const std::string name = sceneNameAt(buildIndex);
    if (name.empty()) {
        Log::error("cannot load scene {}: the build has {} scenes", buildIndex, sceneCountInBuildSettings());
        auto op = std::make_shared<AsyncOperation>();
        op->failed = op->isDone = true;
        return op;
    }
    return loadSceneAsync(name);
}

void EngineImpl::stepAsyncLoad() {
    AsyncLoad& a = *asyncLoad;
    auto fail = [&](const std::string& why) {
        Log::error("scene '{}' not loaded, keeping '{}': {}", a.scene, activeScene, why);
        a.op->failed = a.op->isDone = true;
        asyncLoad.reset();
    };
    try {
        if (!a.builder) {
            if (!a.deterministic && a.parsing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                a.op->progress = 0.05f;
                return;
            }
            a.builder = a.parsing.get();
        }
        bool done = false;
        if (a.deterministic) {
            done = a.builder->step(kHeadlessBuildStep);
        } else if (a.built) {
            done = true;
        } else {
            constexpr auto kBudget = std::chrono::milliseconds(2);
            const auto start = std::chrono::steady_clock::now();
            while (!done && std::chrono::steady_clock::now() - start < kBudget) done = a.builder->step(32);
            // Switching in is the longest part: it gets a frame without building.
            a.built = done;
            a.op->progress = 0.1f + 0.8f * a.builder->progress();
            return;
        }
        a.op->progress = 0.1f + 0.8f * a.builder->progress();
        if (!done || !a.op->allowSceneActivation) return;
    } catch (const SceneError& e) {
        fail(e.what());
        return;
    }
    auto op = a.op;
    auto objects = a.builder->take();
    const std::string name = a.scene;
    auto spent = std::move(a.builder);
    asyncLoad.reset();
    switchTo(name, std::move(objects));
    // Freed after the switch: freeing beside it would slow it.
    releaseLater(*this, SpentLoad{nullptr, std::move(spent)});
    op->progress = 1.f;
    op->isDone = true;
}

// ---- spawning ---------------------------------------------------------------

namespace {

ObjectDesc describeLive(const GameObject& g) {
    ObjectDesc d;
    d.name = g.name;
    d.tag = g.tag;
    d.layer = g.layer;
    d.active = g.activeSelf();
    d.where = "copy of '" + g.path() + "'";
    for (const auto& c : g.components()) {
        if (&*c == &g.transform()) continue;
        ComponentDesc cd;
        cd.type = &c->type();
        if (const auto* b = dynamic_cast<const Behaviour*>(c.get())) cd.enabled = b->enabled();
        for (const FieldInfo& f : c->type().fields) cd.fields.push_back({f.name, f.get(*c), false, {}});
        d.components.push_back(std::move(cd));
    }
    for (const Transform* child : g.transform().children()) d.children.push_back(describeLive(child->gameObject()));
    return d;
}

void copyPose(const Transform& from, Transform& to) {
    to.setLocalPosition(from.localPosition());
    to.setLocalRotation(from.localRotation());
    to.setLocalScale(from.localScale());
    for (int i = 0; i < from.childCount() && i < to.childCount(); ++i) copyPose(from.child(i), to.child(i));
}

GameObject& spawn(std::vector<std::unique_ptr<GameObject>> objects, Transform* parent,
                  const std::function<void(GameObject&)>& place) {
    EngineImpl& e = impl();
    GameObject& root = *objects.front();
    root.name += "(Clone)";
    const auto roots = e.adopt(std::move(objects), parent);
    place(root);
    for (GameObject* r : roots) e.wakeTree(*r);
    return root;
}

std::vector<std::unique_ptr<GameObject>> buildPrefab(const PrefabRef& prefab) {
    if (!prefab) throw std::invalid_argument("instantiate: the prefab reference is empty");
    SceneBuilder builder(prefab->root());
    builder.step(SIZE_MAX);
    return builder.take();
}

std::vector<std::unique_ptr<GameObject>> buildCopy(const GameObject& original) {
    const ObjectDesc desc = describeLive(original);
    SceneBuilder builder(desc, &original);
    builder.step(SIZE_MAX);
    auto objects = builder.take();
    copyPose(original.transform(), objects.front()->transform());  // exact, not via Euler angles
    return objects;
}

}  // namespace

GameObject& instantiate(const PrefabRef& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return spawn(buildPrefab(prefab), parent, [&](GameObject& g) {
        g.transform().setPosition(position);
        g.transform().setRotation(rotation);
    });
}

GameObject& instantiate(const PrefabRef& prefab, Transform* parent) {
    return spawn(buildPrefab(prefab), parent, [](GameObject&) {});
}

GameObject& instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    return spawn(buildCopy(original), parent, [&](GameObject& g) {
        g.transform().setPosition(position);
        g.transform().setRotation(rotation);
    });
}

GameObject& instantiate(const GameObject& original, Transform* parent) {
    return spawn(buildCopy(original), parent, [](GameObject&) {});
}

}  // namespace vt
