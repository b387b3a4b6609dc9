/*
 * Runs the game: builds and tears down the one Engine, advances it frame by frame, and wakes,
 * indexes and destroys game objects. runFrame sets the clocks, then calls systems and component
 * hooks in a fixed order. Hooks run from four lists, filled once a component has started and is
 * live; removed entries are nulled and squeezed out later. New objects pass through adopt, which
 * links and flags them, before wakeTree runs any hook. destroy only queues ids; processDestroys
 * runs the closing hooks near the end of the frame, and finishDestroys then frees the objects.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include "platform/core/JsonRead.h"
#include "platform/core/Assets.h"
#include "platform/core/EngineImpl.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace vt {

namespace {
Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-5;  // frame times are sums of floats; a due time this close is due
}  // namespace

// ---- construction -----------------------------------------------------------

Engine::Engine(EngineOptions options) : impl_(std::make_unique<EngineImpl>(std::move(options))) {
    // Throwing here leaves g_current on the first engine, since the destructor of an object whose
    // constructor threw does not run.
    if (g_current) throw std::logic_error("only one Engine may exist at a time");
    g_current = this;
    EngineImpl& e = *impl_;
    if (!e.options.assetsDir.empty()) {
        e.assetsBefore = Assets::dir();
        Assets::setDir(e.options.assetsDir);
    }
    e.seed = e.options.seed ? *e.options.seed
                            : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::initState(e.seed);
    Log::setFrame(0);
    Registry::resetStatics();
    detail::clearPrefabCache();

    const auto build = Assets::path("scenes/build.json");
    std::ifstream in(build);
    if (in) {
        try {
            const auto doc = readJson(in);
            // A missing or malformed "scenes" entry throws and is logged below; names read before
            // the bad one stay in the list, and the engine still starts.
            for (const auto& s : doc.at("scenes")) e.buildScenes.push_back(s.get<std::string>());
        } catch (const std::exception& ex) {
            Log::error("{}: {}", build.string(), ex.what());
        }
    } else {
        Log::warn("no scene list at {}", build.string());
    }
}

Engine::~Engine() {
    EngineImpl& e = *impl_;
    e.asyncLoad.reset();
    if (e.releasingLoad.valid()) e.releasingLoad.wait();
    // A copy, because onDestroy hooks run in this loop and may add or remove roots.
    const std::vector<GameObject*> roots = e.roots;
    for (GameObject* r : roots) e.destroyObjectNow(*r);
    e.finishDestroys();
    e.owned.clear();
    e.routines.destroyAll();
    // The list holds plain pointers, so it is emptied before the owned systems go; no later pass
    // can then reach a destroyed one.
    e.systems.clear();
    // Newest first: a system may lean on one made before it.
    while (!e.ownedSystems.empty()) e.ownedSystems.pop_back();
    // The assets folder an engine was given lasts as long as the engine, so
    // the next one (a benchmark after another) starts where the process would.
    if (!e.assetsBefore.empty()) Assets::setDir(e.assetsBefore);
    // Cleared last, because the hooks and refreshLive calls during teardown still use
    // Engine::current().
    g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no Engine is running");
    return *g_current;
}

Engine* Engine::tryCurrent() { return g_current; }

void Engine::addSystem(System& s, SystemSlot slot) {
    const int order = static_cast<int>(slot);
    auto& list = impl_->systems;
    // Inserts before the first system of a higher order, so equals keep the order they were added
    // in: adding another 2 to 1, 2, 3 puts it between 2 and 3.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.order > order; });
    list.insert(it, {&s, order});
}
System* Engine::findOwnedSystem(std::type_index type) const {
    for (const auto& [t, s] : impl_->ownedSystems)
        if (t == type) return s.get();
    return nullptr;
}

void Engine::ownSystem(std::type_index type, std::unique_ptr<System> system, SystemSlot slot) {
    // The list takes the system's address before ownership moves; moving the unique_ptr does not
    // move the system itself.
    addSystem(*system, slot);
    impl_->ownedSystems.emplace_back(type, std::move(system));
}

void Engine::removeSystem(System& s) {
    // Only takes the system out of the frame. One the engine owns stays alive and can still be
    // found by findOwnedSystem.
    std::erase_if(impl_->systems, [&](const auto& e) { return e.system == &s; });
}
const std::vector<GameObject*>& Engine::rootObjects() const { return impl_->roots; }
int Engine::screenWidth() const { return impl_->options.screenWidth; }
int Engine::screenHeight() const { return impl_->options.screenHeight; }
bool Engine::headless() const { return impl_->options.headless; }
uint64_t Engine::seed() const { return impl_->seed; }
void Engine::requestQuit() { impl_->quit = true; }
bool Engine::quitRequested() const { return impl_->quit; }
// A long hitch is cut to a tenth of a second: 0.5 becomes 0.1, so game time falls behind real time
// rather than jumping.
void Engine::setFrameDelta(float s) { impl_->nextFrameDelta = std::clamp(s, 0.f, 0.1f); }

GameObject& Engine::createObject(std::string name, Transform* parent) {
    std::vector<std::unique_ptr<GameObject>> one;
    one.push_back(std::make_unique<GameObject>(std::move(name)));
    GameObject& g = *one.front();
    impl_->adoptAll(std::move(one), parent);
    return g;
}

// ---- the frame --------------------------------------------------------------

void Engine::runFrames(int64_t n) {
    for (int64_t i = 0; i < n; ++i) runFrame();
}

void Engine::setTimingFrames(bool on) { impl_->timingFrames = on; }
const FramePhases& Engine::lastFramePhases() const { return impl_->phases; }
void Engine::addPresentTime(double seconds) {
    if (impl_->timingFrames) impl_->phases.present += seconds;
}

// The steps build on each other: clocks before anything reads them, start before a component's
// first update, tweens after game code, and rendering after lateUpdate.
void Engine::runFrame() {
    EngineImpl& e = *impl_;
    using PhaseClock = std::chrono::steady_clock;
    const auto since = [](PhaseClock::time_point t) { return std::chrono::duration<double>(PhaseClock::now() - t).count(); };
    const PhaseClock::time_point frameStart = e.timingFrames ? PhaseClock::now() : PhaseClock::time_point{};
    if (e.timingFrames) e.phases = {};
    ++e.frame;
    Log::setFrame(e.frame);
    // Headless runs advance by the fixed step each frame, so game time does not depend on how fast
    // the machine is.
    e.unscaledDeltaTime = e.options.headless ? EngineImpl::kFixedDelta : e.nextFrameDelta;
    e.deltaTime = e.unscaledDeltaTime * e.timeScale;
    e.time += e.deltaTime;
    e.unscaledTime += e.unscaledDeltaTime;

    // 1. input
    e.forEachSystem("sampleInput", [&](System& s) { s.sampleInput(); });

    // 2. fixed steps, as many as scaled time asks for (at most 5)
    e.fixedAccumulator += e.deltaTime;
    int steps = 0;
    // The small tolerance keeps a sum of floats that falls just short of a step from delaying it a
    // frame. With a time scale of 0 nothing is added.
    while (e.fixedAccumulator >= EngineImpl::kFixedDelta - 1e-7 && steps < 5) {
        e.inFixedStep = true;
        e.runHookList(2, [](Component& c) { c.fixedUpdate(); });
        e.forEachSystem("physicsStep", [&](System& s) { s.physicsStep(EngineImpl::kFixedDelta); });
        e.inFixedStep = false;
        e.fixedAccumulator -= EngineImpl::kFixedDelta;
        ++steps;
    }
    // With 7.5 steps saved up, five run and the other 2.5 are dropped; with 5.4, the remaining 0.4
    // is kept for the next frame.
    if (e.fixedAccumulator > EngineImpl::kFixedDelta) e.fixedAccumulator = 0;  // too far behind: let it go

    // 3. start, then update
    while (!e.pendingStart.empty()) {
        // Starting a component may enable others, which join the emptied queue. The outer loop
        // takes them too, so they start in this frame, before update.
        const std::vector<ObjectId> batch = std::move(e.pendingStart);
        e.pendingStart.clear();
        for (ObjectId id : batch) {
            auto* c = static_cast<Component*>(Object::resolve(id));
            if (!c) continue;
            // Cleared even when start is skipped below, so a component switched off in the
            // meantime can queue again when it is next enabled.
            c->pendingStart_ = false;
            if (c->started_ || !c->live_) continue;
            // Set before the call: if start switches the component off and on, refreshLive puts it
            // straight into the hook lists instead of queueing a second start. The add below then
            // skips lists it is already in.
            c->started_ = true;
            guarded(*c, "start", [&] { c->start(); });
            if (c->live_) e.addToHookLists(*c);
        }
    }
    e.runHookList(0, [](Component& c) { c.update(); });

    // 4. delayed calls, then routines
    e.timers.runDue(e.time + kTimeEpsilon);
    e.routines.runDue(e.time + kTimeEpsilon, e.unscaledTime + kTimeEpsilon, e.frame);

    // 5. tweens, then animation
    e.forEachSystem("animate", [&](System& s) { s.animate(); });

    // 6.
    e.runHookList(1, [](Component& c) { c.lateUpdate(); });

    // 7. render, then the GUI pass
    PhaseClock::time_point phaseStart = e.timingFrames ? PhaseClock::now() : PhaseClock::time_point{};
    e.forEachSystem("render", [&](System& s) { s.render(); });
    if (e.timingFrames) {
        e.phases.render = since(phaseStart);
        phaseStart = PhaseClock::now();
    }
    e.runHookList(3, [](Component& c) { c.onGui(); });
    e.forEachSystem("gui", [&](System& s) { s.gui(); });
    // Present time reported during the GUI pass lies inside this span and is taken out: 5 ms with
    // 3 ms of presenting leaves 2 ms for the UI.
    if (e.timingFrames) e.phases.ui = std::max(0.0, since(phaseStart) - e.phases.present);

    // 8. end of frame
    e.routines.runEndOfFrame(e.frame);
    // Objects passed to destroy during the frame stay usable until here, after the frame's other
    // hooks and routines. Scene loads follow, once those objects are gone.
    e.processDestroys();
    e.processSceneLoads();
    e.forEachSystem("endOfFrame", [&](System& s) { s.endOfFrame(); });
    if (e.timingFrames) {
        e.phases.total = since(frameStart);
        // Simulation is whatever the other phases leave over, so it includes input, routines and
        // this end-of-frame work.
        e.phases.simulation = std::max(0.0, e.phases.total - e.phases.render - e.phases.ui - e.phases.present);
    }
}

// ---- hook lists -------------------------------------------------------------

void EngineImpl::addToHookLists(Component& c) {
    for (int i = 0; i < 4; ++i) {
        // List i belongs to bit 1 << i, so list 2 is fixedUpdate, bit 4. The enum in Component,
        // these lists and the names in runHookList must keep the same order. An index of 0 or more
        // means the component is already listed.
        if ((c.unusedHooks_ & (1u << i)) || c.listIndex_[i] >= 0) continue;
        c.listIndex_[i] = static_cast<int>(hookLists[i].size());
        hookLists[i].push_back(&c);
    }
}

void EngineImpl::removeFromHookLists(Component& c) {
    for (int i = 0; i < 4; ++i) {
        if (c.listIndex_[i] < 0) continue;
        // The slot is nulled, not erased, because a pass may be walking this list right now and
        // erasing would shift entries under it.
        hookLists[i][static_cast<size_t>(c.listIndex_[i])] = nullptr;
        c.listIndex_[i] = -1;
        ++hookHoles[i];
    }
}

// Closes the gaps while keeping the call order: A, null, B, null, C becomes A, B, C, and C's index
// goes from 4 to 2. It must not run in the middle of a pass over the same list.
void EngineImpl::compactHookList(int list) {
    auto& v = hookLists[list];
    size_t out = 0;
    for (Component* c : v)
        if (c) {
            c->listIndex_[list] = static_cast<int>(out);
            v[out++] = c;
        }
    v.resize(out);
    hookHoles[list] = 0;
}

template <class F> void EngineImpl::runHookList(int list, F&& call) {
    static constexpr const char* names[] = {"update", "lateUpdate", "fixedUpdate", "onGui"};
    auto& v = hookLists[list];
    const size_t n = v.size();  // what is added meanwhile waits for the next pass
    const uint8_t bit = static_cast<uint8_t>(1u << list);
    for (size_t i = 0; i < n; ++i) {
        // Read by index each time, since a hook may add to the list and make the vector move its
        // storage.
        Component* c = v[i];
        if (!c) continue;
        try {
            call(*c);
        } catch (const std::exception& ex) {
            Log::error("{} in {} on '{}': {}", names[list], c->typeName(), c->gameObject().path(), ex.what());
        }
        // The base hook sets this bit, so an override that calls the base is dropped after its
        // first pass as well. The slot is compared again because the call may have removed the
        // component itself.
        if ((c->unusedHooks_ & bit) && v[i] == c) {  // the class does not override this hook
            v[i] = nullptr;
            c->listIndex_[list] = -1;
            ++hookHoles[list];
        }
    }
    // Compacts once a quarter of the slots are holes: 3 of 12 is enough, 2 of 12 is not. This
    // spreads the cost of the copying over many removals.
    if (hookHoles[list] > 0 && hookHoles[list] * 4 >= v.size()) compactHookList(list);
}

// ---- activation -------------------------------------------------------------

void EngineImpl::refreshHierarchy(GameObject& obj) {
    std::vector<GameObject*> on, off;
    const Transform* parent = obj.transform().parent();
    const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    // Flags first for the whole subtree, then hooks, so hooks see a settled tree.
    struct Walk {
        std::vector<GameObject*>& on;
        std::vector<GameObject*>& off;
        void operator()(GameObject& g, bool parentOn) {
            const bool now = parentOn && g.activeSelf_;
            // Only objects whose effective state changes are collected, so a child that is
            // switched off itself gets no hooks when its parent toggles.
            if (now != g.activeInHierarchy_) (now ? on : off).push_back(&g);
            g.activeInHierarchy_ = now;
            for (Transform* c : g.transform().children()) (*this)(c->gameObject(), now);
        }
    };
    Walk{on, off}(obj, parentActive);
    for (GameObject* g : off) {
        // Goes by index because a hook may add components while the loop runs.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            c.refreshLive();
            // Called apart from refreshLive because a disabled behaviour, whose live state does
            // not change here, may still have routines running.
            if (auto* b = dynamic_cast<Behaviour*>(&c)) b->stopAllRoutines();
        }
    }
    for (GameObject* g : on) {
        if (!g->activeInHierarchy_) continue;  // an earlier awake switched it off again
        for (size_t i = 0; i < g->components_.size(); ++i) wakeComponent(*g->components_[i]);
    }
}

void EngineImpl::wakeComponent(Component& c) {
    if (!c.gameObject_->activeInHierarchy_ || c.destroying_) return;
    if (!c.awoken_) {
        // Set before the call, so awake runs once even if it switches its own object off and on,
        // which leads back into this method.
        c.awoken_ = true;
        guarded(c, "awake", [&] { c.awake(); });
    }
    // If awake switched the object or the component off, this finds nothing to enable and onEnable
    // does not run.
    c.refreshLive();
}

// Parents come before children, and each component gets awake and then onEnable before the next
// one's awake. Inactive branches are left alone until refreshHierarchy wakes them.
void EngineImpl::wakeTree(GameObject& root) {
    // The order is settled before any hook runs, so this walk needs no copies.
    std::vector<GameObject*> order;
    struct Collect {
        std::vector<GameObject*>& order;
        void operator()(GameObject& g) {
            if (!g.activeInHierarchy_) return;
            order.push_back(&g);
            for (Transform* c : g.transform().children()) (*this)(c->gameObject());
        }
    };
    Collect{order}(root);
    for (GameObject* g : order) {
        if (!g->activeInHierarchy_) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) wakeComponent(*g->components_[i]);
    }
}

// Takes ownership of a batch and links, tags and flags it without running a hook. Objects that
// already have a parent within the batch are not roots; the others go under the given parent, or
// into the root list when there is none.
std::vector<GameObject*> EngineImpl::adopt(std::vector<std::unique_ptr<GameObject>> objects, Transform* parent) {
    std::vector<GameObject*> newRoots;
    // A whole scene at once grows the list once; spawns keep its doubling.
    if (const size_t need = owned.size() + objects.size(); need > owned.capacity())
        owned.reserve(std::max(need, 2 * owned.capacity()));
    TagRun run;  // neighbours mostly share a tag: one lookup per run of them
    for (auto& o : objects) {
        GameObject* g = o.get();
        g->attached_ = true;
        indexTag(*g, run);
        // Remembers the position in owned, so finishDestroys can remove the object without a
        // search.
        g->ownedIndex_ = owned.size();
        owned.push_back(std::move(o));
        if (!g->transform().parent()) newRoots.push_back(g);
    }
    for (GameObject* r : newRoots) {
        if (parent) {
            r->transform().parent_ = parent;
            parent->children_.push_back(&r->transform());
        } else {
            roots.push_back(r);
        }
        struct Mark {
            void operator()(GameObject& g, bool parentOn) {
                g.activeInHierarchy_ = parentOn && g.activeSelf_;
                for (Transform* c : g.transform().children()) (*this)(c->gameObject(), g.activeInHierarchy_);
            }
        };
        const Transform* p = r->transform().parent();
        Mark{}(*r, !p || p->gameObject().activeInHierarchy_);
    }
    return newRoots;
}

void EngineImpl::adoptAll(std::vector<std::unique_ptr<GameObject>> objects, Transform* parent) {
    // Every object exists before the first awake runs.
    for (GameObject* r : adopt(std::move(objects), parent)) wakeTree(*r);
}

// ---- destruction ------------------------------------------------------------

void destroy(Object* target, float delay) {
    // Nothing is destroyed yet. The id is queued rather than the pointer, so a target that is gone
    // by then simply fails to resolve. A delay counts in scaled time; zero or less means the end
    // of this frame.
    if (!target) return;
    EngineImpl& e = Engine::current().impl();
    if (delay > 0) e.delayedDestroys.push({e.time + delay, target->id()});
    else e.destroyQueue.push_back(target->id());
}

void EngineImpl::destroyNow(Object* target) {
    if (auto* g = dynamic_cast<GameObject*>(target)) destroyObjectNow(*g);
    else if (auto* c = dynamic_cast<Component*>(target)) destroyComponentNow(*c);
}

void EngineImpl::processDestroys() {
    while (!delayedDestroys.empty() && delayedDestroys.top().due <= time + kTimeEpsilon) {
        destroyQueue.push_back(delayedDestroys.top().target);
        delayedDestroys.pop();
    }
    // onDestroy may destroy more; keep going until nothing is left.
    while (!destroyQueue.empty()) {
        // The queue is emptied before the hooks run, so what they destroy lands in a new batch. An
        // object queued twice is stopped by its destroying_ flag.
        const std::vector<ObjectId> batch = std::move(destroyQueue);
        destroyQueue.clear();
        for (ObjectId id : batch)
            if (Object* o = Object::resolve(id)) destroyNow(o);
    }
    // Game objects are freed only now, so hooks in the batches above can still reach one another's
    // objects.
    finishDestroys();
}

void EngineImpl::destroyComponentNow(Component& c) {
    if (c.destroying_) return;
    if (&c == &c.gameObject().transform()) {
        Log::error("a Transform cannot be destroyed; destroy '{}' instead", c.gameObject().name);
        return;
    }
    // Set before refreshLive, which then sees the component as no longer live and runs onDisable
    // ahead of onDestroy.
    c.destroying_ = true;
    c.refreshLive();
    // Systems and timers let go of the component before its onDestroy.
    for (auto [s, order] : systems) s->onDestroying(c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        timers.forget(*b);
        b->stopAllRoutines();
    }
    // A component that never woke, such as one on an object that was never active, gets no
    // onDestroy.
    if (c.awoken_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    c.gameObject().removeComponent(c);
}

void EngineImpl::destroyObjectNow(GameObject& obj) {
    if (obj.destroying_) return;
    std::vector<GameObject*> tree;
    obj.forEachInTree([&](GameObject& g) { tree.push_back(&g); }, true);
    // The whole tree is marked before any hook runs, so a hook that destroys a child again finds
    // destroying_ set and returns at once.
    for (GameObject* g : tree) {
        g->destroying_ = true;
        g->attached_ = false;  // out of every lookup from here on
        unindexTag(*g);
        for (auto& c : g->components_) c->destroying_ = true;
    }
    // onDisable for everything that was live, then onDestroy.
    for (GameObject* g : tree) {
        g->activeInHierarchy_ = false;
        for (size_t i = 0; i < g->components_.size(); ++i) g->components_[i]->refreshLive();
    }
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            for (auto [s, order] : systems) s->onDestroying(c);
            if (auto* b = dynamic_cast<Behaviour*>(&c)) {
                timers.forget(*b);
                b->stopAllRoutines();
            }
            if (c.awoken_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
        }
    // A child leaves its parent now; a root stays in the (inactive, so
    // invisible) root list until the batch ends, when all doomed roots leave
    // in one pass instead of one scan each.
    if (Transform* p = obj.transform().parent_) {
        // The rest of the tree keeps its links, as it goes as one piece; only the tie to the
        // surviving parent is cut.
        std::erase(p->children_, &obj.transform());
        obj.transform().parent_ = nullptr;
    } else {
        doomedRoots = true;
    }
    doomed.insert(doomed.end(), tree.begin(), tree.end());
}

void EngineImpl::indexTag(GameObject& g) {
    TagRun run;
    indexTag(g, run);
}

void EngineImpl::indexTag(GameObject& g, TagRun& run) {
    // A slot of SIZE_MAX means not indexed; anything else is the object's position in its tag's
    // list.
    if (g.tag.slot_ != SIZE_MAX) return;
    ++sceneChanges;
    // The run remembers the last tag and its list: objects tagged A, A, B need two map lookups,
    // not three.
    if (!run.list || *run.tag != g.tag.value_) {
        auto it = tagged.find(g.tag.value_);
        if (it == tagged.end()) it = tagged.emplace(g.tag.value_, std::vector<GameObject*>{}).first;
        run.tag = &it->first;  // a map's keys and values stay put when it grows
        run.list = &it->second;
    }
    g.tag.slot_ = run.list->size();
    run.list->push_back(&g);
}

void EngineImpl::unindexTag(GameObject& g) {
    if (g.tag.slot_ == SIZE_MAX) return;
    ++sceneChanges;
    auto it = tagged.find(g.tag.value_);
    if (it != tagged.end() && g.tag.slot_ < it->second.size() && it->second[g.tag.slot_] == &g) {
        std::vector<GameObject*>& list = it->second;
        // The last entry fills the gap, so removal needs no scan but does not keep the order:
        // taking B from A, B, C, D leaves A, D, C, with D in slot 1.
        list[g.tag.slot_] = list.back();
        list[g.tag.slot_]->tag.slot_ = g.tag.slot_;
        list.pop_back();
    }
    // Must come after the swap: when the object is itself the last entry, the swap writes its old
    // slot back into it.
    g.tag.slot_ = SIZE_MAX;
}

void EngineImpl::finishDestroys() {
    if (doomedRoots) {
        // Dropped before the objects are freed, because this test reads each root's flag.
        std::erase_if(roots, [](const GameObject* g) { return g->destroying_; });
        doomedRoots = false;
    }
    // Children first, so no object outlives its links.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        GameObject* g = *it;
        const size_t index = g->ownedIndex_;
        if (index >= owned.size() || owned[index].get() != g) continue;
        if (index != owned.size() - 1) {
            // The last object takes the freed place and must learn its new index. With ten owned,
            // removing index 3 moves the one at 9 to 3.
            owned[index] = std::move(owned.back());
            owned[index]->ownedIndex_ = index;
        }
        owned.pop_back();
    }
    doomed.clear();
}

void dontDestroyOnLoad(GameObject& object) {
    Transform& root = object.transform().root();
    if (&root != &object.transform())
        Log::warn("dontDestroyOnLoad on '{}' keeps its whole root '{}'", object.name, root.gameObject().name);
    // The flag goes on the root, so calling this on a child keeps its siblings as well.
    root.gameObject().dontDestroyOnLoad_ = true;
}

// ---- time -------------------------------------------------------------------

namespace {
// Null without an engine; the getters below then return 0, or 1 for the time scale.
EngineImpl* timeSource() {
    Engine* e = Engine::tryCurrent();
    return e ? &e->impl() : nullptr;
}
}  // namespace

float Time::deltaTime() {
    auto* e = timeSource();
    if (!e) return 0;
    // During a fixed step this returns the step's length, so code called from fixedUpdate can use
    // deltaTime as usual.
    return e->inFixedStep ? EngineImpl::kFixedDelta : e->deltaTime;
}
float Time::unscaledDeltaTime() { auto* e = timeSource(); return e ? e->unscaledDeltaTime : 0; }
float Time::time() { auto* e = timeSource(); return e ? static_cast<float>(e->time) : 0; }
double Time::timeAsDouble() { auto* e = timeSource(); return e ? e->time : 0; }
float Time::unscaledTime() { auto* e = timeSource(); return e ? static_cast<float>(e->unscaledTime) : 0; }
// This is a sum of frame lengths, not a clock reading, so it stands still within a frame.
float Time::realtimeSinceStartup() { return unscaledTime(); }
float Time::timeScale() { auto* e = timeSource(); return e ? e->timeScale : 1; }
void Time::setTimeScale(float s) {
    // Negative scales become 0, which halts scaled time. runFrame has already worked out this
    // frame's delta, so a change made in a hook shows from the next frame.
    if (auto* e = timeSource()) e->timeScale = std::max(0.f, s);
}
float Time::fixedDeltaTime() { return EngineImpl::kFixedDelta; }
int64_t Time::frameCount() { auto* e = timeSource(); return e ? e->frame : 0; }

}  // namespace vt
