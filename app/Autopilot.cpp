#include "app/Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "app/AimStroker.h"
#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "game/level/LevelSetUp.h"
#include "game/progress/PrefKeys.h"
#include "game/weapons/CamZoom.h"
#include "game/weapons/CurrentGunHandling.h"
#include "game/weapons/Gun.h"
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

// The pages over a level that wait for a button, in the order they come.
constexpr const char* kScreenButtons[] = {
    "IntroCanvas/LevelIntroObjects/ContinueButton",   // the intro panel
    "IntroCanvas/LevelIntroObjects2/ContinueButton2", // the second panel (tutorial 1, levels 2 and 3)
    "IntroCanvas/Level4Popup/ContinueButton",         // level 4's pop-up
    "HUD/BulletHelp/NextButton",                      // tutorial 2, after a cleared area
    "HUD/HealthHelp/OkButton",
};
constexpr const char* kWeaponButton = "HUD/GunChangeButton";
constexpr const char* kZoomButton = "HUD/ZoomButton";
constexpr const char* kSwipeHelp = "HUD/SwipeHelp";      // tutorial 1: a first touch on the left half
constexpr const char* kZoomHelp = "HUD/ZoomHelp";        // tutorial 2: zoom before the first shot
constexpr const char* kLauncherHelp = "HUD/Level3Help";  // level 3: the fire button waits for a switch to the launcher
constexpr int kSwipeFinger = 1;
constexpr int kUntakenPressFrames = 15;

// How fast what the guns fire travels, as a player learns it from the
// tracers: a bullet about 250 units a second, a rocket about 83; either
// strikes what lies within 20 units ahead of it.
constexpr float kBulletSpeed = 250, kRocketSpeed = 83, kProjectileReach = 20;
// How far the turret trails a finger that follows a target: the drag
// reaches the turret over a few frames and the turret eases after it.
constexpr double kTurnLagSeconds = 4.0 / 60;
constexpr double kVelocityWindow = 0.15;  // seconds of positions behind a velocity
constexpr float kMovingSpeed = 0.3f;      // slower than this counts as standing
constexpr int kClickFinger = 0;
constexpr int64_t kOpenFrames = 60 * 60;        // a level not open after a minute of frames is not coming
constexpr int64_t kAimFrames = 240;             // one try at a target; a moving one is tried again
constexpr double kSkipUnreachableSeconds = 3;   // the helicopter moves: a target out of reach may come in
constexpr float kRayMargin = 0.5f;
constexpr int kLookAgainFrames = 6;             // nothing to shoot: look round again a tenth of a second later
// Nothing in view for this long: turn the view to look for the rest, as a
// player would when the shots come from off the screen.
constexpr double kLookAroundAfterSeconds = 1.5;
constexpr int64_t kLookAroundFrames = 90;
// Where to look, in turns of (yaw, pitch) degrees from the helicopter's facing.
constexpr std::array<std::pair<float, float>, 6> kLookAround{
    {{15, 12}, {35, 8}, {0, -12}, {30, -20}, {-10, 5}, {20, 0}}};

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

// The held gun is a semi-automatic one, ready, with its magazine spent: it
// reloads at the next trigger pull (its last shot already counted down to 0).
bool emptyRifleWaitsForAPull() {
    const CurrentGunHandling* weapons = findObjectOfType<CurrentGunHandling>();
    if (!weapons || weapons->selectedGun < 0 || weapons->selectedGun >= static_cast<int>(weapons->guns.size())) return false;
    const GameObject* held = weapons->guns[static_cast<size_t>(weapons->selectedGun)].get();
    const Gun* gun = held ? held->getComponent<Gun>() : nullptr;
    return gun && gun->SemiAuto && gun->gunState == Gun::Ready && gun->Clip <= 0;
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

bool shown(const char* path) {
    const GameObject* g = GameObject::find(path);
    return g && g->activeInHierarchy();
}

bool takesPresses(const Image* button) { return button && button->isActiveAndEnabled() && button->raycastTarget; }

bool zoomedIn() {
    const GameObject* cam = GameObject::findWithTag("MainCamera");
    const CamZoom* zoom = cam ? cam->getComponent<CamZoom>() : nullptr;
    return zoom && zoom->zooming;
}

}  // namespace

std::optional<int> parseShopGun(const std::string& text) {
    if (text.size() != 1 || text[0] < '0' || text[0] >= '0' + kShopGunCount) return std::nullopt;
    return text[0] - '0';
}

void equipGunAsShop(int gun) {
    if (gun < 0 || gun >= kShopGunCount)
        throw std::invalid_argument("gun " + std::to_string(gun) + " is not a gun of the shop (0 to " +
                                    std::to_string(kShopGunCount - 1) + ")");
    std::string flags = keys::UnlockedGuns.get();
    if (flags.size() < static_cast<size_t>(kShopGunCount)) flags.resize(kShopGunCount, '0');
    flags[static_cast<size_t>(gun)] = '1';
    keys::UnlockedGuns.set(flags);
    keys::currentGunSelected.set(gun);
}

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
    track();
    if (SceneManager::activeSceneName() != scene_) throw RunEnds{endOutcome()};
    if (tutorialDone()) throw RunEnds{"won"};
    if (elapsed() >= options_.maxSeconds) throw RunEnds{"timeout"};
}

bool Autopilot::tutorialDone() const {
    if (tutorial_ == 0) return false;
    return shown(tutorial_ == 1 ? "TutorialPopups/TutorialComplete1" : "TutorialPopups/TutorialComplete2");
}

// Where the engaged target and the camera are after this frame, for their velocities.
void Autopilot::track() {
    Camera* cam = Camera::main();
    GameObject* g = engaged_ ? engaged_->object.get() : nullptr;
    if (!cam || !g) return;
    // Another target, or the same one after a while: its old positions say nothing now.
    if (g != sampled_.get() || (!samples_.empty() && Time::time() - samples_.back().time > kVelocityWindow)) {
        samples_.clear();
        sampled_ = Ref<GameObject>(g);
    }
    const double now = static_cast<double>(Time::time());
    if (!samples_.empty() && now <= samples_.back().time) return;  // no time passed (a page froze the game)
    samples_.push_back({now, g->transform().position(), cam->transform().position()});
    while (samples_.size() > 2 && samples_[1].time <= now - kVelocityWindow) samples_.erase(samples_.begin());
}

Vector3 Autopilot::velocity(bool camera) const {
    if (samples_.size() < 3 || !engaged_ || engaged_->object.get() != sampled_.get()) return Vector3::zero();
    const Sample& a = samples_.front();
    const Sample& b = samples_.back();
    const double dt = b.time - a.time;
    if (dt < 1e-3) return Vector3::zero();
    const Vector3 v = ((camera ? b.camera : b.target) - (camera ? a.camera : a.target)) / static_cast<float>(dt);
    return v.magnitude() < kMovingSpeed ? Vector3::zero() : v;
}

// Where to aim so that the shot meets the target: ahead of it by the
// projectile's flight time and, for the turret's stroke, by its lag, during
// which the camera moves on too. The projectile does not take the
// helicopter's motion with it.
Vector3 Autopilot::leadPoint(const Target& target, double turnLag) const {
    Camera* cam = Camera::main();
    if (!cam || !engaged_ || &target != engaged_) return target.point;
    const Vector3 vt = velocity(false);
    const Vector3 vc = velocity(true);
    if (vt == Vector3::zero() && vc == Vector3::zero()) return target.point;
    const float speed = onLauncher() ? kRocketSpeed : kBulletSpeed;
    const float distance = (target.point - cam->transform().position()).magnitude();
    // The flight time at the distance the shot meets it, found by two rounds.
    float flight = std::max(0.f, distance - kProjectileReach) / speed;
    const Vector3 met = target.point + vt * flight;
    flight = std::max(0.f, (met - cam->transform().position()).magnitude() - kProjectileReach) / speed;
    const float lag = static_cast<float>(turnLag);
    return target.point + vt * (flight + lag) - vc * lag;
}

// The crosshair is ahead of a moving target by as much as a shot needs,
// within the target's own size, and nothing stands in between.
bool Autopilot::onLead() const {
    if (!engaged_ || velocity(false) == Vector3::zero()) return false;
    GameObject* g = engaged_->object.get();
    Camera* cam = Camera::main();
    if (!g || !cam || !g->activeInHierarchy()) return false;
    const Transform& view = cam->transform();
    const Vector3 aim = leadPoint(*engaged_, 0) - view.position();
    const float distance = aim.magnitude();
    if (distance < 1e-3f) return false;
    // The target's half width where the aim is: the middle one of its
    // collider's half sizes (a soldier's girth, a boat's beam).
    float size = 0;
    for (Collider* c : g->getComponentsInChildren<Collider>()) {
        if (c->isTrigger) continue;
        const Bounds b = c->bounds();
        if (!b.contains(engaged_->point)) continue;
        float e[3] = {b.extents.x, b.extents.y, b.extents.z};
        std::sort(e, e + 3);
        size = std::max(size, e[1]);
    }
    if (size <= 0) return false;
    if (Vector3::angle(view.forward(), aim) * Mathf::Deg2Rad > size * 0.8f / distance) return false;
    const GameObject* hit = firstHit(view.position(), view.forward(), distance);
    return !hit || within(*hit, *g);
}

std::string Autopilot::endOutcome() const { return levelOutcomeNow(); }

std::string levelOutcomeNow() {
    const std::string now = SceneManager::activeSceneName();
    if (now == "LevelCompleted") return "won";
    if (now == "LevelFailed") return "lost";
    // The last level has no completion page: the menu follows the victory.
    if (GameManager::isLevelComplete) return "won";
    if (GameManager::isLevelFailed) return "lost";
    return "quit";
}

void Autopilot::readHud() {
    if (const auto h = hudHealthNow()) health_ = *h;
}

std::optional<int> hudHealthNow() {
    HUD* hud = HUD::_instance.get();
    if (!hud || !hud->gameObject().activeInHierarchy() || !hud->healthBar) return std::nullopt;
    const float fill = hud->healthBar->fillAmount();
    if (!std::isfinite(fill)) return std::nullopt;
    return static_cast<int>(std::lround(std::clamp(fill, 0.f, 1.f) * 100));
}

void Autopilot::trigger() {
    bool want = false;
    Camera* cam = Camera::main();
    HUD* hud = HUD::_instance.get();
    if (!options_.holdFire && cam && hud && hud->gameObject().activeInHierarchy() && takesPresses(hud->shootButton.get())) {
        const Transform& view = cam->transform();
        const GameObject* hit = firstHit(view.position(), view.forward(), 1000.f);
        const GameObject* on = hit ? targetOf(*hit) : nullptr;
        want = on && !((on->compareTag("TankAi") || on->compareTag("HelicopterAi")) && isWreck(*on));
        // A moving target is shot only ahead of it: where it is now, the shot comes too late.
        const GameObject* engagedObject = engaged_ ? engaged_->object.get() : nullptr;
        if (engagedObject && velocity(false) != Vector3::zero()) {
            const bool onEngaged = on && within(*hit, *engagedObject);
            want = (want && !onEngaged) || onLead();
        }
        // An empty magazine reloads by itself; the trigger waits for it. A
        // rifle that has just fired its last round is the exception: the
        // next pull is what starts its reload.
        if (want && hud->bulletsText && bulletsLeft(hud->bulletsText->text) == 0 && !emptyRifleWaitsForAPull()) want = false;
    }
    if (!want || !fireDown_) {
        setFire(want);
        heldFrames_ = 0;
        heldCounter_ = hud && hud->bulletsText ? hud->bulletsText->text : "";
        return;
    }
    // A press the button did not take (it came on in the same frame) leaves
    // the counter standing: lift and press again.
    const std::string counter = hud && hud->bulletsText ? hud->bulletsText->text : "";
    if (counter != heldCounter_) {
        heldCounter_ = counter;
        heldFrames_ = 0;
    } else if (++heldFrames_ > kUntakenPressFrames) {
        setFire(false);
        heldFrames_ = 0;
    }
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
// of its body or vehicle. A running soldier is shot in the body first, the
// larger mark.
bool Autopilot::aimPoint(GameObject& object, bool vehicle, bool bodyFirst, Vector3& point) const {
    const auto tryPart = [&](bool head) {
        for (Collider* c : object.getComponentsInChildren<Collider>()) {
            if (c->isTrigger || c->gameObject().compareTag("Head") != head) continue;
            point = c->bounds().center;
            if (visible(object, point)) return true;
        }
        return false;
    };
    if (vehicle) return tryPart(false);
    if (bodyFirst) return tryPart(false) || tryPart(true);
    return tryPart(true) || tryPart(false);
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
            if (!aimPoint(*g, vehicle, false, p)) continue;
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

// Turns the view to the next of a few directions around the helicopter's
// facing, and stops as soon as a target shows.
void Autopilot::lookAround() {
    Camera* cam = Camera::main();
    GameManager* level = GameManager::_instance.get();
    if (!cam || !level || !level->mainHelicopter) {
        step();
        return;
    }
    InputControllerMobile* input = nullptr;
    try {
        input = &aimingInput();
    } catch (const AimError&) {
        step();
        return;
    }
    const auto [yaw, pitch] = kLookAround[lookTurn_++ % kLookAround.size()];
    const Transform& vehicle = level->mainHelicopter->transform();
    const Vector3 dir = vehicle.rotation() * (Quaternion::euler(-pitch, yaw, 0) * Vector3::forward());
    AimSettings s;
    s.frame = [this] { step(); };
    s.target = [cam, dir] { return cam->transform().position() + dir * 40.f; };
    s.keepGoing = [this] {
        Target seen;
        return !pickTarget(seen);
    };
    s.maxFrames = kLookAroundFrames;
    try {
        aimAt(*input, s);
    } catch (const AimError& e) {
        Log::info("autopilot: {}", e.what());
    }
}

bool Autopilot::stillValid(Target& target) {
    GameObject* g = target.object.get();
    if (!g || !g->activeInHierarchy() || (target.vehicle && isWreck(*g))) return false;
    Vector3 p;
    if (!aimPoint(*g, target.vehicle, velocity(false) != Vector3::zero(), p)) return false;
    target.point = p;
    return true;
}

bool Autopilot::onLauncher() {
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
    struct Engaged {
        Autopilot& pilot;
        ~Engaged() { pilot.engaged_ = nullptr; }
    } engaged{*this};
    engaged_ = &target;
    AimSettings s;
    s.frame = [this] { step(); };
    s.target = [this, &target] { return leadPoint(target, kTurnLagSeconds); };
    s.keepGoing = [this, &target] { return stillValid(target) && !zoomWanted(); };
    s.tracking = [this] { return velocity(false) != Vector3::zero() || velocity(true) != Vector3::zero(); };
    s.maxFrames = kAimFrames;
    try {
        const AimResult a = aimAt(*input, s);
        if (a.limited)
            skipped_.push_back({target.object, static_cast<double>(Time::unscaledTime()) + kSkipUnreachableSeconds});
    } catch (const AimError& e) {
        Log::info("autopilot: {}", e.what());
    }
    if (zoomWanted()) clickButton(kZoomButton);
    step();  // on target: the trigger holds while the crosshair stays there
}

// The second tutorial lets the first shot go only zoomed in: its zoom help
// shows while the aim is on an enemy.
bool Autopilot::zoomWanted() const {
    if (!shown(kZoomHelp) || zoomedIn()) return false;
    const HUD* hud = HUD::_instance.get();
    return hud && takesPresses(hud->zoomBtn.get());
}

// Presses whatever the screen waits for before play goes on; true when it
// pressed something.
bool Autopilot::passScreens() {
    for (const char* path : kScreenButtons)
        if (shown(path) && clickButton(path)) return true;
    if (shown(kSwipeHelp)) {
        // The swipe help hands the aim over at a first touch on the left half.
        const Vector2 at(static_cast<float>(Engine::current().screenWidth()) * 0.25f,
                         static_cast<float>(Engine::current().screenHeight()) * 0.5f);
        Input::injectTouch(kSwipeFinger, TouchPhase::Began, at);
        step();
        Input::injectTouch(kSwipeFinger, TouchPhase::Ended, at);
        step();
        return true;
    }
    if (shown(kLauncherHelp) && !onLauncher()) {
        // The fire button waits for the first switch to the launcher; the
        // switch takes only from the gun's rest pose.
        if (!clickButton(kWeaponButton)) step();
        return true;
    }
    // Zoomed in only for the tutorial's first shot: a wide view finds targets.
    const HUD* hud = HUD::_instance.get();
    if (zoomedIn() && !shown(kZoomHelp) && hud && hud->gameObject().activeInHierarchy() && takesPresses(hud->zoomBtn.get()) &&
        !GameManager::isLevelComplete && !GameManager::isLevelFailed) {
        return clickButton(kZoomButton);
    }
    return false;
}

LevelReport Autopilot::play(int level) { return run("Level" + std::to_string(level), level); }

LevelReport Autopilot::playTutorial(int n) {
    if (n != 1 && n != 2) throw std::invalid_argument("there are tutorials 1 and 2, not " + std::to_string(n));
    return run(std::string(n == 1 ? kTutorial1Scene : kTutorial2Scene), 0);
}

LevelReport Autopilot::run(const std::string& want, int level) {
    LevelReport report;
    report.level = level;
    if (options_.gun >= 0) {
        if (SceneManager::activeSceneName() == want && !SceneManager::pendingScene())
            throw std::runtime_error("the gun is chosen before '" + want + "' opens; it is open already");
        equipGunAsShop(options_.gun);
    }
    for (int64_t n = 0; SceneManager::activeSceneName() != want || SceneManager::pendingScene(); ++n) {
        if (n >= kOpenFrames) throw std::runtime_error("the level '" + want + "' did not open");
        if (!frame_()) {
            report.outcome = "quit";
            return report;
        }
    }
    scene_ = want;
    tutorial_ = want == kTutorial1Scene ? 1 : want == kTutorial2Scene ? 2 : 0;
    start_ = static_cast<double>(Time::unscaledTime());
    health_ = 100;
    skipped_.clear();
    samples_.clear();
    lastSeen_ = start_;
    try {
        for (;;) {
            if (tutorialDone()) throw RunEnds{"won"};
            if (passScreens()) continue;
            Target target;
            if (options_.holdFire) {
                step();
            } else if (pickTarget(target)) {
                engage(target);
                lastSeen_ = static_cast<double>(Time::unscaledTime());
            } else if (static_cast<double>(Time::unscaledTime()) - lastSeen_ > kLookAroundAfterSeconds) {
                lookAround();
                lastSeen_ = static_cast<double>(Time::unscaledTime());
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
