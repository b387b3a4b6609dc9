#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/AimStroker.h"
#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "game/weapons/InputControllerMobile.h"
#include "platform/core/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/GuiTexture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace vt {

namespace {

constexpr const char* kContinueButton = "IntroCanvas/LevelIntroObjects/ContinueButton";
constexpr const char* kWeaponButton = "HUD/GunChangeButton";
constexpr int kClickFinger = 0;
constexpr int64_t kOpenFrames = 60 * 60;        // a level not open after a minute of frames is not coming
constexpr int64_t kAimFrames = 240;             // one try at a target; a moving one is tried again
constexpr double kSkipUnreachableSeconds = 3;   // the helicopter moves: a target out of reach may come in
constexpr float kRayMargin = 0.5f;
constexpr int kLookAgainFrames = 6;             // nothing to shoot: look round again a tenth of a second later

// The run ends inside whatever the autopilot is doing (even mid-aim).
struct RunEnds {
    std::string outcome;
};

bool isTargetTag(const GameObject& g) {
    return g.compareTag("Enemy") || g.compareTag("TankAi") || g.compareTag("HelicopterAi") || g.compareTag("Head");
}

// The object or its nearest ancestor that is a target.
const GameObject* targetOf(const GameObject& hit) {
    for (const Transform* t = &hit.transform(); t; t = t->parent())
        if (isTargetTag(t->gameObject())) return &t->gameObject();
    return nullptr;
}

bool isOwnHelicopter(GameObject& g) { return g.transform().root().gameObject().compareTag("Player"); }

bool within(const GameObject& g, const GameObject& tree) {
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (&t->gameObject() == &tree) return true;
    return false;
}

// The first thing a ray meets, leaving out the player's own helicopter and triggers.
const GameObject* firstHit(Vector3 origin, Vector3 direction, float distance) {
    std::vector<RaycastHit> hits = Physics::raycastAll(origin, direction, distance);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    for (const RaycastHit& h : hits) {
        if (!h.collider || h.collider->isTrigger) continue;
        GameObject& g = h.collider->gameObject();
        if (isOwnHelicopter(g)) continue;
        return &g;
    }
    return nullptr;
}

// "12/30" -> 12; -1 when the counter shows something else.
int bulletsLeft(const std::string& counter) {
    const size_t slash = counter.find('/');
    if (slash == 0 || slash == std::string::npos) return -1;
    int n = 0;
    for (size_t i = 0; i < slash; ++i) {
        if (counter[i] < '0' || counter[i] > '9') return -1;
        n = n * 10 + (counter[i] - '0');
        if (n > 1000000) return -1;
    }
    return n;
}

// A blown-up vehicle stays on the field for a while as a wreck; what tells
// it apart on the screen is its emptied health bar.
bool isWreck(const GameObject& vehicle) {
    for (const GuiTexture* bar : vehicle.getComponentsInChildren<GuiTexture>(true))
        if (bar->pixelInset.width <= 0) return true;
    return false;
}

}  // namespace

nlohmann::json LevelReport::toJson() const {
    return {{"level", level}, {"outcome", outcome}, {"seconds", std::round(seconds * 1000) / 1000},
            {"kills", kills}, {"head_shots", headShots}, {"health", health}, {"coins", coins}};
}

Autopilot::Autopilot(FrameFn frame, AutopilotOptions options) : frame_(std::move(frame)), options_(options) {}

Autopilot::~Autopilot() { setFire(false); }

double Autopilot::elapsed() const { return static_cast<double>(Time::unscaledTime()) - start_; }

void Autopilot::setFire(bool down) {
    if (down == fireDown_) return;
    Input::injectKey("fire", down);
    fireDown_ = down;
}

// Every frame: the trigger as the crosshair stands, then the frame, then
// whether the level is over.
void Autopilot::step() {
    trigger();
    if (!frame_()) throw RunEnds{"quit"};
    readHud();
    if (SceneManager::activeSceneName() != scene_) throw RunEnds{endOutcome()};
    if (elapsed() >= options_.maxSeconds) throw RunEnds{"timeout"};
}

std::string Autopilot::endOutcome() const {
    const std::string now = SceneManager::activeSceneName();
    if (now == "LevelCompleted") return "won";
    if (now == "LevelFailed") return "lost";
    // The last level has no completion page: the menu follows the victory.
    if (GameManager::isLevelComplete) return "won";
    if (GameManager::isLevelFailed) return "lost";
    return "quit";
}

void Autopilot::readHud() {
    HUD* hud = HUD::_instance.get();
    if (!hud || !hud->gameObject().activeInHierarchy() || !hud->healthBar) return;
    const float fill = hud->healthBar->fillAmount();
    if (std::isfinite(fill)) health_ = static_cast<int>(std::lround(std::clamp(fill, 0.f, 1.f) * 100));
}

void Autopilot::trigger() {
    bool want = false;
    Camera* cam = Camera::main();
    HUD* hud = HUD::_instance.get();
    if (!options_.holdFire && cam && hud && hud->gameObject().activeInHierarchy()) {
        const Transform& view = cam->transform();
        const GameObject* hit = firstHit(view.position(), view.forward(), 1000.f);
        const GameObject* on = hit ? targetOf(*hit) : nullptr;
        want = on && !((on->compareTag("TankAi") || on->compareTag("HelicopterAi")) && isWreck(*on));
        // An empty magazine reloads by itself; the trigger waits for it.
        if (want && hud->bulletsText && bulletsLeft(hud->bulletsText->text) == 0) want = false;
    }
    setFire(want);
}

// A press and release at the button's centre, as the player's finger.
bool Autopilot::clickButton(const std::string& path) {
    GameObject* g = GameObject::find(path);
    Button* button = g ? g->getComponent<Button>() : nullptr;
    if (!button) return false;
    const UiClickCheck check = UiSystem::get().checkClickable(*button);
    if (!check.ok) return false;
    Input::injectTouch(kClickFinger, TouchPhase::Began, check.point);
    step();
    Input::injectTouch(kClickFinger, TouchPhase::Ended, check.point);
    step();
    return true;
}

bool Autopilot::visible(const GameObject& object, Vector3 point) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Vector3 vp = cam->worldToViewportPoint(point);
    if (!(vp.z > 0 && vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1)) return false;
    const Vector3 from = cam->transform().position();
    const Vector3 to = point - from;
    const float distance = to.magnitude();
    if (distance < 1e-3f) return false;
    const GameObject* hit = firstHit(from, to / distance, distance + kRayMargin);
    return hit && within(*hit, object);
}

// Where to aim at a target: a soldier's head when it shows, else the middle
// of its body or vehicle.
bool Autopilot::aimPoint(GameObject& object, bool vehicle, Vector3& point) const {
    if (!vehicle) {
        for (Collider* c : object.getComponentsInChildren<Collider>()) {
            if (c->isTrigger || !c->gameObject().compareTag("Head")) continue;
            point = c->bounds().center;
            if (visible(object, point)) return true;
        }
    }
    for (Collider* c : object.getComponentsInChildren<Collider>()) {
        if (c->isTrigger || c->gameObject().compareTag("Head")) continue;
        point = c->bounds().center;
        if (visible(object, point)) return true;
    }
    return false;
}

bool Autopilot::skipped(const GameObject& object) const {
    const double now = static_cast<double>(Time::unscaledTime());
    return std::any_of(skipped_.begin(), skipped_.end(),
                       [&](const Skipped& s) { return s.object.get() == &object && s.until > now; });
}

// The visible target the turret has least to turn for.
bool Autopilot::pickTarget(Target& out) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Transform& view = cam->transform();
    float best = 1e9f;
    bool found = false;
    for (const char* tag : {"Enemy", "TankAi", "HelicopterAi"}) {
        const bool vehicle = std::string_view(tag) != "Enemy";
        for (GameObject* g : GameObject::findAllWithTag(tag)) {
            if (skipped(*g) || (vehicle && isWreck(*g))) continue;
            Vector3 p;
            if (!aimPoint(*g, vehicle, p)) continue;
            const float angle = Vector3::angle(view.forward(), p - view.position());
            if (angle < best) {
                best = angle;
                out = {Ref<GameObject>(g), p, vehicle};
                found = true;
            }
        }
    }
    return found;
}

bool Autopilot::stillValid(Target& target) {
    GameObject* g = target.object.get();
    if (!g || !g->activeInHierarchy() || (target.vehicle && isWreck(*g))) return false;
    Vector3 p;
    if (!aimPoint(*g, target.vehicle, p)) return false;
    target.point = p;
    return true;
}

static bool onLauncher() {
    HUD* hud = HUD::_instance.get();
    return hud && hud->weaponDisplay && !hud->launcherDisplay.empty() && hud->weaponDisplay->sprite == hud->launcherDisplay;
}

void Autopilot::engage(Target& target) {
    if (target.vehicle && !onLauncher()) clickButton(kWeaponButton);  // refused while the rules keep it off
    InputControllerMobile* input = nullptr;
    try {
        input = &aimingInput();
    } catch (const AimError&) {
        step();  // the aim is off for now (a page over the level, the level's end)
        return;
    }
    AimSettings s;
    s.frame = [this] { step(); };
    s.target = [&target] { return target.point; };
    s.keepGoing = [this, &target] { return stillValid(target); };
    s.maxFrames = kAimFrames;
    try {
        const AimResult a = aimAt(*input, s);
        if (a.limited)
            skipped_.push_back({target.object, static_cast<double>(Time::unscaledTime()) + kSkipUnreachableSeconds});
    } catch (const AimError& e) {
        Log::info("autopilot: {}", e.what());
    }
    step();  // on target: the trigger holds while the crosshair stays there
}

LevelReport Autopilot::play(int level) {
    LevelReport report;
    report.level = level;
    const std::string want = "Level" + std::to_string(level);
    for (int64_t n = 0; SceneManager::activeSceneName() != want || SceneManager::pendingScene(); ++n) {
        if (n >= kOpenFrames) throw std::runtime_error("the level '" + want + "' did not open");
        if (!frame_()) {
            report.outcome = "quit";
            return report;
        }
    }
    scene_ = want;
    start_ = static_cast<double>(Time::unscaledTime());
    health_ = 100;
    skipped_.clear();
    try {
        for (;;) {
            // The intro's continue button comes before the HUD.
            const HUD* hud = HUD::_instance.get();
            if (!hud || !hud->gameObject().activeInHierarchy()) {
                if (GameObject* c = GameObject::find(kContinueButton); c && c->activeInHierarchy() && clickButton(kContinueButton))
                    continue;
            }
            Target target;
            if (options_.holdFire) {
                step();
            } else if (pickTarget(target)) {
                engage(target);
            } else {
                for (int i = 0; i < kLookAgainFrames; ++i) step();
            }
        }
    } catch (const RunEnds& end) {
        report.outcome = end.outcome;
    }
    setFire(false);
    report.seconds = elapsed();
    // Shown on the completion and failure pages once the level is over.
    report.kills = GameManager::enemiesKilled;
    report.headShots = GameManager::headShot;
    report.coins = GameManager::levelReward;
    report.health = report.outcome == "lost" ? 0 : health_;
    return report;
}

}  // namespace vt
