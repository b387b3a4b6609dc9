#include "game/weapons/Gun.h"

#include <algorithm>

#include "game/level/CameraShakeNew.h"
#include "game/level/GameManager.h"
#include "game/level/HUD.h"
#include "game/shell/Visibility.h"
#include "game/progress/PrefKeys.h"
#include "game/weapons/CurrentGunHandling.h"
#include "game/weapons/GunReloadImage.h"
#include "game/weapons/GunStats.h"
#include "game/weapons/WeaponSupport.h"
#include "platform/anim/Anim.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/core/Camera.h"
#include "platform/core/Core.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Ui.h"

namespace vt {

void Gun::reflect(Reflector<Gun>& r) {
    r.field("Active", &Gun::Active);
    r.field("Bullets", &Gun::Bullets);
    r.field("bulletPoint", &Gun::bulletPoint);
    r.field("LifeTimeBullet", &Gun::LifeTimeBullet);
    r.field("Shell", &Gun::Shell);
    r.field("ShellSpawn", &Gun::ShellSpawn);
    r.field("NormalCamera", &Gun::NormalCamera);
    r.field("FireRate", &Gun::FireRate);
    r.field("KickPower", &Gun::KickPower);
    r.field("ZoomFOVLists", &Gun::ZoomFOVLists);
    r.field("IndexZoom", &Gun::IndexZoom);
    r.field("CooldownTime", &Gun::CooldownTime);
    r.field("BoltTime", &Gun::BoltTime);
    r.field("CrosshairImg", &Gun::CrosshairImg);
    r.field("CrosshairZoom", &Gun::CrosshairZoom);
    r.field("HideGunWhileZooming", &Gun::HideGunWhileZooming);
    r.field("SoundGunFire", &Gun::SoundGunFire);
    r.field("SoundBoltEnd", &Gun::SoundBoltEnd);
    r.field("SoundBoltStart", &Gun::SoundBoltStart);
    r.field("SoundReloadStart", &Gun::SoundReloadStart);
    r.field("SoundReloadEnd", &Gun::SoundReloadEnd);
    r.field("MouseSensitive", &Gun::MouseSensitive);
    r.field("Zooming", &Gun::Zooming);
    r.field("SemiAuto", &Gun::SemiAuto);
    r.field("InfinityAmmo", &Gun::InfinityAmmo);
    r.field("BulletNum", &Gun::BulletNum);
    r.field("Clip", &Gun::Clip);
    r.field("ClipSize", &Gun::ClipSize);
    r.field("AmmoIn", &Gun::AmmoIn);
    r.field("AmmoPack", &Gun::AmmoPack);
    r.field("AmmoPackMax", &Gun::AmmoPackMax);
    r.field("MouseSensitiveZoom", &Gun::MouseSensitiveZoom);
    r.field("boltout", &Gun::boltout);
    r.field("timefire", &Gun::timefire);
    r.field("gunState", &Gun::gunState);
    r.field("audiosource", &Gun::audiosource);
    r.field("fovTemp", &Gun::fovTemp);
    r.field("cooldowntime", &Gun::cooldowntime);
    r.field("rotationTemp", &Gun::rotationTemp);
    r.field("positionTemp", &Gun::positionTemp);
    r.field("IdlePose", &Gun::IdlePose);
    r.field("ShootPose", &Gun::ShootPose);
    r.field("ReloadPose", &Gun::ReloadPose);
    r.field("BoltPose", &Gun::BoltPose);
    r.field("FPSmotor", &Gun::FPSmotor);
    r.field("GunMuzzle", &Gun::GunMuzzle);
    r.field("playTime", &Gun::playTime);
    r.op("Shoot", &Gun::Shoot);
    r.op("Reload", &Gun::Reload);
    r.op("AssignClip", &Gun::AssignClip);
    r.op("Zoom", &Gun::Zoom);
    r.op("ZoomDelta", &Gun::ZoomDelta);
    r.op("LoadCurrentGunValues", &Gun::LoadCurrentGunValues);
    r.op("ShootInactive", &Gun::ShootInactive);
    r.routine("ShootActive", &Gun::ShootActive);
}

namespace {

constexpr float kShakeDuration = 0.2f;
constexpr float kShakeAmount = 0.01f;
// The cycle is timed by the gunner's current state. His reload state
// ("Player_reload", assets/anims/Gunner.json) lasts 6 s, so the magazine is
// in 0.9 s after running dry, well after the 0.5 s refill has landed.
constexpr float kBoltDoneAt = 0.1f;     // playTime past which the new cartridge is in
constexpr float kReloadDoneAt = 0.15f;  // playTime past which the new magazine is in
constexpr float kRefillDelay = 0.5f;
constexpr float kReloadFade = 0.5f;
constexpr float kIdleFade = 0.3f;
constexpr float kShellPush = 2;
constexpr float kShellSpin = 10;
constexpr float kShellLifetime = 5;

}  // namespace

// ---- start ----------------------------------------------------------------------

void Gun::start() {
    // Clips play whether or not the model is on screen here, so nothing needs
    // switching on for that; and the helicopter view has no first-person
    // controller to look for.
    if (!NormalCamera) NormalCamera = GameObject::findWithTag("MainCamera");  // the view camera by default
    if (NormalCamera)
        if (const auto* camera = NormalCamera->getComponent<Camera>()) fovTemp = camera->fieldOfView;
    Zooming = false;
    if (!audiosource) audiosource = getComponent<AudioSource>();
    invoke("LoadCurrentGunValues", 0.01f);
}

void Gun::LoadCurrentGunValues() {
    const auto stats = guns::stats(selectedGun());
    if (!stats) return;  // the launcher keeps its scene values
    Clip = ClipSize = stats->clipSize;
    FireRate = stats->fireRate;
}

// ---- firing -----------------------------------------------------------------------

void Gun::Shoot() {
    const double now = Time::timeAsDouble();
    if (!Active || now <= timefire + FireRate || gunState != Ready || AmmoIn < 1) return;
    // An empty magazine fires nothing: the trigger pull only starts the reload.
    if (SemiAuto && Clip <= 0) {
        gunState = ReloadStart;
        return;
    }
    shakeCamera();
    if (SoundGunFire && audiosource) {
        const int soundSetting = keys::soundKey.get();
        Log::info("played sound {}", soundSetting);
        if (soundSetting == 0) audiosource->playOneShot(SoundGunFire);
    }
    spawnBullets();
    boltout = false;
    if (auto* animation = getComponent<Animation>()) {
        animation->stop();
        animation->play(ShootPose);
    }
    timefire = now;
    cooldowntime = now;
    if (SemiAuto) {
        ejectShell();
        AmmoIn = 1;
        --Clip;
        writeCounter();  // the count after this shot, in the frame of the shot
        return;
    }
    gunState = Cooldown;
    --AmmoIn;
    writeCounter();
}

void Gun::spawnBullets() {
    if (!Bullets || !bulletPoint) return;
    const Transform& muzzle = bulletPoint->transform();
    for (int i = 0; i < BulletNum; ++i) {
        // Spawned with the bullet point's rotation, it flies along its forward.
        GameObject& bullet = instantiate(Bullets, muzzle.position(), muzzle.rotation());
        destroy(bullet, LifeTimeBullet);
    }
}

void Gun::ejectShell() {
    if (!Shell || !ShellSpawn) return;
    GameObject& shell = instantiate(Shell, ShellSpawn->position(), ShellSpawn->rotation());
    if (auto* body = shell.getComponent<Rigidbody>()) {
        body->addForce(ShellSpawn->right() * kShellPush);
        body->addTorque(Random::rotation().eulerAngles() * kShellSpin);
    }
    destroy(shell, kShellLifetime);
}

void Gun::shakeCamera() const {
    if (CameraShakeNew* shake = CameraShakeNew::onMainCamera()) shake->shake(kShakeDuration, kShakeAmount);
}

// ---- the cycle --------------------------------------------------------------------

void Gun::update() {
    if (Animator* player = weapons::playerAnimator()) playTime = player->currentState(0).normalizedTime;
    Animation* animation = getComponent<Animation>();
    if (!animation || !Active) return;
    switch (gunState) {
        case Ready: runReady(); break;
        case Cooldown:
            if (Time::timeAsDouble() >= cooldowntime + CooldownTime) gunState = Ready;
            break;
        case Bolt: runBolt(); break;
        case ReloadStart: runReloadStart(*animation); break;
        case Reloading: runReloading(*animation); break;
        default: break;
    }
    if (audiosource) audiosource->pitch = std::max(Time::timeScale(), 0.5f);
}

void Gun::runReady() {
    if (AmmoIn > 0) return;
    AmmoIn = 0;
    const int gun = selectedGun();
    if (guns::isLauncher(gun)) {
        if (CurrentGunHandling* weapons = weaponSet()) weapons->DisableLauncher();
    } else {
        if (guns::isRifle(gun)) weapons::setPlayerCount(2);
        else if (guns::isChainGun(gun)) Log::info("no reload animation for this gun");
        ShootInactive();
        setShown(GunMuzzle, false);
        weapons::writeCounter(0, ClipSize);
        startShootActive();
        // The ring runs as long as this counter refresh does, so it is full
        // when the counter and the crosshair come back (the bolt's own start
        // of the ring, later, carries on from where it is).
        if (guns::isRifle(gun)) enableReloadRing(true);
    }
    if (Clip <= 0) {
        gunState = ReloadStart;
        return;
    }
    gunState = Bolt;
    play(SoundBoltStart);
    --Clip;
}

void Gun::runBolt() {
    if (playTime > BoltTime && !boltout) {
        ejectShell();
        boltout = true;
    }
    if (playTime <= kBoltDoneAt) return;
    gunState = Ready;
    if (const CurrentGunHandling* weapons = weaponSet()) AmmoIn = weapons->totalGunBullets;
    startRoutine(shootActiveLater(), "shootActiveLater");
    const int gun = selectedGun();
    if (guns::isRifle(gun)) {
        enableReloadRing();
        weapons::setPlayerCount(0);
    } else if (guns::isChainGun(gun)) {
        weapons::setPlayerCount(20);
    }
    play(SoundBoltEnd);
}

void Gun::runReloadStart(Animation& animation) {
    ShootInactive();
    Clip = 0;
    weapons::writeCounter(0, ClipSize);
    if (!animation.hasClip(ReloadPose) || AmmoPack <= 0) return;
    animation.clip = ReloadPose;
    animation.crossFade(ReloadPose, kReloadFade);
    gunState = Reloading;
    Zooming = false;
    play(SoundReloadStart);
}

void Gun::runReloading(Animation& animation) {
    if (!animation.hasClip(ReloadPose) || playTime <= kReloadDoneAt) return;
    gunState = Ready;
    if (InfinityAmmo) {
        // One refill per empty magazine. The cycle passes through here twice
        // (once on the pose that was playing when the magazine ran dry, once
        // on the reload pose), and a second refill landing after firing has
        // resumed would hand back the bullets fired since.
        if (Clip <= 0 && !isInvoking("AssignClip")) invoke("AssignClip", kRefillDelay);
        return;
    }
    Clip = std::min(AmmoPack, ClipSize);
    AmmoPack = AmmoPack < ClipSize ? 0 : AmmoPack - ClipSize;
    if (Clip > 0) {
        animation.crossFade(IdlePose, kIdleFade);
        playWithSoundSetting(SoundReloadEnd);
    }
}

void Gun::Reload() {
    if (gunState == Ready) gunState = ReloadStart;
}

void Gun::AssignClip() { Clip = ClipSize; }

// ---- counter and crosshair ------------------------------------------------------------

void Gun::ShootInactive() {
    AmmoIn = 0;
    weapons::writeCounter(0, ClipSize);
    if (HUD* hud = HUD::ofLevel()) setShown(hud->cursor1, false);
}

void Gun::startShootActive() { startRoutine(ShootActive(), "ShootActive"); }

Routine Gun::ShootActive() {
    co_await wait(kCounterRefreshDelay);
    writeCounter();
    // cursor1 is the rifles' crosshair; a chain gun shows its own (cursor3),
    // and both at once would be two crosshairs on screen.
    if (guns::isRifle(selectedGun()))
        if (HUD* hud = HUD::ofLevel()) setShown(hud->cursor1, true);
}

Routine Gun::shootActiveLater() {
    co_await wait(kCounterRefreshDelay);
    co_await ShootActive();
}

void Gun::writeCounter() const {
    const CurrentGunHandling* weapons = weaponSet();
    if (weapons && guns::isLauncher(weapons->selectedGun)) weapons::writeCounter(AmmoIn, weapons->totalLauncerBullets);
    else weapons::writeCounter(Clip, ClipSize);
}

void Gun::enableReloadRing(bool fromEmpty) const {
    const GameManager* level = GameManager::_instance.get();
    if (!level || !level->reloadImage) return;
    auto* ring = level->reloadImage->getComponent<GunReloadImage>();
    if (!ring) return;
    if (fromEmpty && !(ring->enabled() && ring->coolingDown) && ring->loadingImage) ring->loadingImage->setFillAmount(0);
    ring->setEnabled(true);
    ring->coolingDown = true;
}

// ---- zoom ---------------------------------------------------------------------------

void Gun::Zoom() { Zooming = !Zooming; }

void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    if (plus > 0) {
        if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) ++IndexZoom;
    } else if (IndexZoom > 0) {
        --IndexZoom;
    }
}

// ---- sounds and neighbours --------------------------------------------------------------

void Gun::play(const AudioClipRef& sound) const {
    if (sound && audiosource) audiosource->playOneShot(sound);
}

void Gun::playWithSoundSetting(const AudioClipRef& sound) const {
    if (keys::soundKey.get() == 0) play(sound);
}

int Gun::selectedGun() const {
    const CurrentGunHandling* weapons = weaponSet();
    return weapons ? weapons->selectedGun : -1;
}

CurrentGunHandling* Gun::weaponSet() const {
    if (auto* weapons = getComponentInParent<CurrentGunHandling>()) return weapons;
    const GameManager* level = GameManager::_instance.get();
    return level && level->allPlayerGuns ? level->allPlayerGuns->getComponent<CurrentGunHandling>() : nullptr;
}

}  // namespace vt
