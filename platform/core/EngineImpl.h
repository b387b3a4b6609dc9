#pragma once
// Engine internals shared by the core's own source files. Not for game code.

#include <array>
#include <future>
#include <optional>
#include <queue>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneData.h"

namespace vt {

class Camera;

// Delayed calls of named operations (invoke / invokeRepeating).
class Timers {
public:
    void add(Behaviour& owner, const OperationInfo& op, double due, double repeat, bool repeating);
    void cancel(Behaviour& owner, std::string_view name);  // empty name: all
    bool pending(const Behaviour& owner, std::string_view name) const;
    void forget(Behaviour& owner);                          // owner is going away
    void runDue(double now);
    size_t size() const { return heap_.size(); }

private:
    struct Call {
        double due = 0;
        uint64_t seq = 0;
        ObjectId owner;
        const OperationInfo* op = nullptr;
        double repeat = 0;
        bool repeating = false;
        bool live = false;
    };
    struct Entry {
        double due;
        uint64_t seq;
        uint32_t call;
        bool operator>(const Entry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    void release(Behaviour& owner, uint32_t index);

    std::vector<Call> calls_;
    std::vector<uint32_t> free_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap_;
    uint64_t nextSeq_ = 1;
};

// Running routine instances and what each waits for.
class RoutineScheduler {
public:
    RoutineHandle start(Behaviour& owner, Routine routine, std::string name);
    void stop(RoutineHandle h);
    bool running(RoutineHandle h) const;
    const std::string* name(RoutineHandle h) const;
    void runDue(double scaledNow, double realNow, int64_t frame);
    void runEndOfFrame(int64_t frame);
    void destroyAll();
    size_t size() const { return live_; }

    // Called by the awaiters through detail::suspendCurrent.
    void suspendCurrent(detail::WaitRequest request);
    void pushNested(Routine::Handle child);

private:
    struct Instance {
        uint32_t generation = 1;
        bool used = false;
        bool running = false;
        bool stopped = false;
        ObjectId owner;
        std::string name;
        std::vector<Routine::Handle> stack;
        detail::WaitKind waiting = detail::WaitKind::None;
        uint64_t waitSeq = 0;
        int64_t frameTag = 0;
        Predicate predicate;
    };
    struct TimedEntry {
        double due;
        uint64_t seq;
        uint32_t index;
        uint64_t waitSeq;
        bool operator>(const TimedEntry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    struct ListEntry {
        uint32_t index;
        uint64_t waitSeq;
    };
    using TimedHeap = std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<>>;

    RoutineHandle handleOf(uint32_t index) const { return {index, slots_[index].generation}; }
    Instance* get(RoutineHandle h);
    const Instance* get(RoutineHandle h) const;
    void resume(uint32_t index);
    void finish(uint32_t index);
    bool current(uint32_t index, uint64_t waitSeq) const;
    void runTimed(TimedHeap& heap, double now, uint64_t seqLimit);
    void runList(std::vector<ListEntry>& list, int64_t frame, bool checkPredicate);

    std::vector<Instance> slots_ = std::vector<Instance>(1);  // slot 0 unused
    std::vector<uint32_t> free_;
    std::vector<uint32_t> runningStack_;
    TimedHeap scaled_, realtime_;
    std::vector<ListEntry> nextFrame_, endOfFrame_, until_;
    uint64_t nextSeq_ = 1;
    int64_t frame_ = 0;
    double scaledNow_ = 0, realNow_ = 0;
    size_t live_ = 0;
};

struct PendingDestroy {
    double due;
    ObjectId target;
    bool operator>(const PendingDestroy& o) const { return due > o.due; }
};

// Builds a parsed scene or prefab into detached objects, step by step so the
// asynchronous loader can spread the work over frames.
class SceneBuilder {
public:
    SceneBuilder(std::shared_ptr<const SceneDesc> scene);
    SceneBuilder(const ObjectDesc& prefabRoot, const GameObject* cloneSource = nullptr);
    ~SceneBuilder();
    // Does up to `budget` units of work (objects or components); true when done.
    // Throws SceneError on a bad value or dangling reference.
    bool step(size_t budget);
    float progress() const;
    // The built roots, detached; ownership moves to the caller.
    std::vector<std::unique_ptr<GameObject>> take();

    struct Pending;

private:
    std::unique_ptr<Pending> p_;
};

struct AsyncLoad {
    std::shared_ptr<AsyncOperation> op;
    std::string scene;
    int index = -1;
    // The scene read and laid out for building (off the main thread in a window).
    std::future<std::unique_ptr<SceneBuilder>> parsing;
    bool deterministic = false;
    bool built = false;  // in a window: built, to be switched in the next frame
    std::unique_ptr<SceneBuilder> builder;
};

struct EngineImpl {
    explicit EngineImpl(EngineOptions o) : options(std::move(o)) {}

    EngineOptions options;
    uint64_t seed = 0;
    std::filesystem::path assetsBefore;  // the folder chosen before this engine chose its own; empty: none chosen

    // Clocks.
    double time = 0, unscaledTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1;
    float nextFrameDelta = 1.f / 60.f;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
    int64_t frame = 0;
    bool timingFrames = false;
    FramePhases phases;
    static constexpr float kFixedDelta = 1.f / 60.f;

    // Objects.
    std::vector<std::unique_ptr<GameObject>> owned;
    std::unordered_map<const GameObject*, size_t> ownedIndex;
    std::vector<GameObject*> roots;
    // The objects in the scene by tag, in no order (lookups put them in walk order).
    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagged;
    std::array<std::vector<Component*>, 4> hookLists;
    std::array<size_t, 4> hookHoles{};
    std::vector<ObjectId> pendingStart;
    std::vector<ObjectId> destroyQueue;
    std::vector<GameObject*> doomed;  // destroyed this batch, freed at its end
    bool doomedRoots = false;
    std::priority_queue<PendingDestroy, std::vector<PendingDestroy>, std::greater<>> delayedDestroys;

    Timers timers;
    RoutineScheduler routines;
    struct SystemEntry {
        System* system;
        int order;
    };
    std::vector<SystemEntry> systems;
    std::vector<std::pair<std::type_index, std::unique_ptr<System>>> ownedSystems;

    // Scenes.
    std::vector<std::string> buildScenes;
    std::string activeScene;
    int activeSceneIndex = -1;
    std::optional<std::string> pendingLoad;
    std::unique_ptr<AsyncLoad> asyncLoad;
    // A finished windowed load's description (thousands of small JSON values)
    // is freed here, off the frame that switches the scene in.
    std::future<void> releasingLoad;
    bool quit = false;

    // Runs a hook on every system; one that throws is logged and the frame goes on.
    template <class F> void forEachSystem(const char* hook, F&& f) {
        for (size_t i = 0; i < systems.size(); ++i) {
            try {
                f(*systems[i].system);
            } catch (const std::exception& ex) {
                Log::error("{} of a system failed: {}", hook, ex.what());
            }
        }
    }

    // Counts changes that may change which camera is the main one (a
    // component going live or not, a tag, the tree's order), so
    // Camera::main() can keep its answer until one happens.
    uint64_t sceneChanges = 0;
    Camera* mainCamera = nullptr;
    uint64_t mainCameraAt = UINT64_MAX;  // sceneChanges when mainCamera was found

    void sceneLoadedPass(const std::string& name);  // onSceneLoaded for every live component
    // Live components whose class may override onSceneLoaded (see refreshLive).
    size_t sceneLoadedListeners = 0;

    void indexTag(GameObject& g);    // lists g under its tag
    struct TagRun {
        const std::string* tag = nullptr;
        std::vector<GameObject*>* list = nullptr;
    };
    void indexTag(GameObject& g, TagRun& run);  // the same, reusing the last object's list
    void unindexTag(GameObject& g);  // takes it off that list again

    // Hook list management.
    void addToHookLists(Component& c);
    void removeFromHookLists(Component& c);
    void compactHookList(int list);
    template <class F> void runHookList(int list, F&& call);

    // Object lifetime.
    void adopt(std::unique_ptr<GameObject> obj);           // takes a detached root into the scene
    // Recomputes active-in-hierarchy below `obj` and runs the hooks that follow.
    void refreshHierarchy(GameObject& obj);
    void wakeComponent(Component& c);                       // awake if due, then onEnable
    void wakeTree(GameObject& root);
    // Takes detached objects into the scene (under `parent`, or as roots) and
    // sets their flags; returns the new roots. Hooks run in wakeTree.
    std::vector<GameObject*> adopt(std::vector<std::unique_ptr<GameObject>> objects, Transform* parent);
    void adoptAll(std::vector<std::unique_ptr<GameObject>> objects, Transform* parent);
    void destroyNow(Object* target);
    void destroyObjectNow(GameObject& obj);  // hooks now; the memory goes in finishDestroys
    void finishDestroys();
    void destroyComponentNow(Component& c);
    void processDestroys();

    // Scenes.
    std::optional<std::string> resolveSceneName(std::string_view nameOrIndex) const;
    std::filesystem::path sceneFile(const std::string& name) const;
    bool switchTo(const std::string& name, std::vector<std::unique_ptr<GameObject>> roots);
    void processSceneLoads();
    void stepAsyncLoad();
};

// Calls a hook, logging (not propagating) whatever it throws: one faulty
// component must not stop the frame for everything else.
template <class F> void guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::error("{} in {} on '{}': {}", hook, c.typeName(), c.gameObject().path(), e.what());
    }
}

namespace detail {
void clearPrefabCache();
std::shared_ptr<const ObjectDesc> loadPrefabDesc(const std::string& name);
// Scene and prefab files the quick reader gave to the document reader (bad
// or unusual ones), since the process started.
size_t scenesReadByDocument();
}  // namespace detail

}  // namespace vt
