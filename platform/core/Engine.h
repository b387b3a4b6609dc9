#pragma once
// Engine: owns the running scenes and steps one frame at a time in a fixed
// order (input, fixed steps, start/update, delayed calls and routines, tweens
// and animation, lateUpdate, render and GUI, end of frame). Other modules
// (physics, tweens, UI, rendering, preferences) plug in as Systems.
//
// One Engine exists at a time; game code reaches it through the free
// functions below and the static classes Time, SceneManager and Random.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace vt {

struct EngineOptions {
    bool headless = true;
    std::optional<uint64_t> seed;        // none: from the clock
    std::filesystem::path assetsDir;     // empty: Assets::dir()
    int screenWidth = 1280;
    int screenHeight = 800;
};

// The frame order of every module's system, in one table: within each step
// of the frame, systems run from the top of this list down (then in the
// order they were added). Input is sampled before anything reads it, tweens
// run before animation, and the renderer draws after the UI has laid out.
enum class SystemSlot : int {
    Input = -100,      // platform/input
    Net = -90,         // platform/net: finished requests are seen done by this frame
    Physics = -50,     // platform/physics
    Default = 0,
    Tweens = 100,      // platform/tween
    Animation = 200,   // platform/anim
    Audio = 400,       // platform/audio
    Ui = 500,          // platform/ui
    Render = 1000,     // platform/render: its gui() draws what the UI laid out
    Commit = 1 << 30,  // the app's preference commit, after every other end of frame
};

// An engine module that takes part in the frame.
class System {
public:
    virtual ~System() = default;
    virtual void sampleInput() {}                  // step 1
    virtual void physicsStep(float /*fixedDt*/) {}  // step 2, after each fixedUpdate pass
    virtual void animate() {}                      // step 5
    virtual void render() {}                       // step 7
    virtual void gui() {}                          // step 7, after onGui
    virtual void endOfFrame() {}                   // step 8, last
    virtual void onDestroying(Component&) {}       // before a component goes away
};

struct EngineImpl;

// Where one frame's wall-clock time went, in seconds (frame reports).
struct FramePhases {
    double simulation = 0;  // input, fixed steps, behaviours, routines, animation, end of frame
    double render = 0;      // the systems' render pass (the 3D view)
    double ui = 0;          // onGui and the systems' GUI pass, less presenting
    double present = 0;     // handing the finished frame to the display
    double total = 0;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* tryCurrent();

    void runFrame();
    void runFrames(int64_t n);
    // Off unless asked for: each frame's phases are timed (a few clock reads).
    void setTimingFrames(bool on);
    const FramePhases& lastFramePhases() const;
    // Time the GUI pass spent presenting the frame (the renderer says).
    void addPresentTime(double seconds);
    // Window mode: the measured length of the next frame (clamped to 0.1 s).
    void setFrameDelta(float unscaledSeconds);

    // Systems step in the order of their slots, then in the order they were added.
    void addSystem(System& system, SystemSlot slot = SystemSlot::Default);
    void removeSystem(System& system);
    // The engine's own instance of a module's system, made on first use and
    // stepped at S::kSlot. Modules reach their system this way.
    template <class S> S& system();

    // Builds and starts a scene at once, without running a frame (start-up).
    // Returns false, logging why, if it cannot be loaded.
    bool loadSceneNow(std::string_view nameOrIndex);

    GameObject& createObject(std::string name = "GameObject", Transform* parent = nullptr);
    const std::vector<GameObject*>& rootObjects() const;
    int screenWidth() const;
    int screenHeight() const;
    bool headless() const;
    uint64_t seed() const;

    void requestQuit();
    bool quitRequested() const;

    EngineImpl& impl() { return *impl_; }

private:
    System* findOwnedSystem(std::type_index type) const;
    void ownSystem(std::type_index type, std::unique_ptr<System> system, SystemSlot slot);
    std::unique_ptr<EngineImpl> impl_;
};

template <class S> S& Engine::system() {
    if (System* s = findOwnedSystem(typeid(S))) return static_cast<S&>(*s);
    auto made = std::make_unique<S>();
    S& ref = *made;
    ownSystem(typeid(S), std::move(made), S::kSlot);
    return ref;
}

// ---- what game code calls -------------------------------------------------

// Removes an object (with its children) or a component at the end of the
// frame, or after `delay` seconds of scaled time.
void destroy(Object* target, float delay = 0.f);
template <class T> void destroy(const Ref<T>& target, float delay = 0.f) { destroy(target.get(), delay); }
template <class T>
    requires std::is_base_of_v<Object, T>
void destroy(T& target, float delay = 0.f) {
    destroy(static_cast<Object*>(&target), delay);
}

GameObject& instantiate(const PrefabRef& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject& instantiate(const PrefabRef& prefab, Transform* parent = nullptr);
// Copies a live object and its children; references inside the copy point into the copy.
GameObject& instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);

// Keeps the object's root alive across scene loads.
void dontDestroyOnLoad(GameObject& object);

namespace detail {
void forEachActiveObject(const std::function<void(GameObject&)>& f);
// The first active object, depth first, that `match` accepts; `match` must not change the tree.
GameObject* findFirstActive(const std::function<bool(GameObject&)>& match);
// The object at a path from the scene root, optionally only through active objects.
GameObject* findLive(std::string_view path, bool activeOnly);
// The active objects with this tag, in the order a walk over the scene meets them.
std::vector<GameObject*> activeWithTag(std::string_view tag);
}  // namespace detail

template <class T> T* findObjectOfType() {
    GameObject* g = detail::findFirstActive([](GameObject& o) { return o.getComponent<T>() != nullptr; });
    return g ? g->getComponent<T>() : nullptr;
}

template <class T> std::vector<T*> findObjectsOfType() {
    std::vector<T*> out;
    detail::forEachActiveObject([&](GameObject& g) {
        for (T* t : g.getComponents<T>()) out.push_back(t);
    });
    return out;
}

// Asynchronous scene load: progress climbs to 0.9 while the scene is read
// and built in the background, and reaches 1 when it is switched in.
struct AsyncOperation {
    float progress = 0.f;
    bool isDone = false;
    bool failed = false;
    bool allowSceneActivation = true;
    std::string scene;
};

class SceneManager {
public:
    // Takes effect at the end of the frame; an unknown scene logs an error and changes nothing.
    static void loadScene(std::string_view name);
    static void loadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    static std::string activeSceneName();
    static int activeSceneBuildIndex();
    static int sceneCountInBuildSettings();
    static std::string sceneNameAt(int buildIndex);  // empty when out of range
    static bool sceneExists(std::string_view name);
    // The scene a loadScene of this frame will switch to, if any.
    static std::optional<std::string> pendingScene();
};

}  // namespace vt
