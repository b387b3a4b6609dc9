#pragma once
// Gun: one weapon model in the player's hands. The weapon set calls Shoot()
// every frame while fire is held; the gun decides whether a shot leaves now
// (fire interval, state, bullets left), spawns the bullets at its bullet
// point, plays its sounds and poses, shakes the camera and keeps the HUD
// counter ("left/capacity") up to date. Cool-down, bolt and reload run as a
// small state machine polled every frame, timed by the player character's
// animation (`playTime`, the normalised time of its current state).
//
// Rifles (0-4) are semi-automatic: each shot takes a bullet from Clip. Chain
// guns and the launcher spend AmmoIn and cycle the bolt when it runs out.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"

namespace vt {

class AudioSource;
class Animation;
class CurrentGunHandling;

class Gun : public Behaviour {
public:
    // Values of gunState.
    enum State : int { Ready = 0, Cooldown = 1, Bolt = 2, ReloadStart = 3, Reloading = 4 };

    // Seconds from running dry (and from the bolt's end) to the counter and
    // crosshair coming back; the reload ring fills over the same time.
    static constexpr float kCounterRefreshDelay = 3.4f;

    bool Active = true;
    PrefabRef Bullets;
    Ref<GameObject> bulletPoint;
    float LifeTimeBullet = 5;
    PrefabRef Shell;
    Ref<Transform> ShellSpawn;
    Ref<GameObject> NormalCamera;
    float FireRate = 0.2f;
    float KickPower = 10;
    std::vector<float> ZoomFOVLists;
    int IndexZoom = 0;
    float CooldownTime = 0.8f;
    float BoltTime = 0.35f;
    std::string CrosshairImg, CrosshairZoom;
    bool HideGunWhileZooming = true;
    AudioClipRef SoundGunFire, SoundBoltEnd, SoundBoltStart, SoundReloadStart, SoundReloadEnd;
    float MouseSensitive = 1;
    bool Zooming = false;
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    int BulletNum = 1;
    int Clip = 30;
    int ClipSize = 30;
    int AmmoIn = 50;
    int AmmoPack = 90;
    int AmmoPackMax = 90;
    float MouseSensitiveZoom = 0.5f;
    bool boltout = false;
    // Shot times in double: the fire interval is compared with them every
    // frame, and the float clock's rounding would make it jitter by a frame.
    double timefire = 0;
    int gunState = Ready;
    Ref<AudioSource> audiosource;
    float fovTemp = 0;
    double cooldowntime = 0;
    Quaternion rotationTemp;
    Vector3 positionTemp;
    std::string IdlePose = "Idle", ShootPose = "Shoot", ReloadPose = "Reload", BoltPose = "Bolt";
    // A first-person view controller would kick the view and hide the gun
    // while zoomed. The helicopter view has none, so this stays empty and
    // those steps are skipped.
    Ref<Behaviour> FPSmotor;
    Ref<GameObject> GunMuzzle;
    float playTime = 0;

    // Called every frame while fire is held; fires at most one shot.
    void Shoot();
    void Reload();
    void AssignClip();
    // Toggles Zooming. (The first-person input controller's `hideZoomer`,
    // which this would raise, does not exist in the helicopter view.)
    void Zoom();
    void ZoomDelta(int plus);
    void LoadCurrentGunValues();
    void ShootInactive();

    static void reflect(Reflector<Gun>& r);

private:
    void start() override;
    void update() override;

    // The delayed counter refresh: 3.4 s later the counter and the rifle
    // crosshair come back.
    Routine ShootActive();
    Routine shootActiveLater();
    void startShootActive();
    void runReady();
    void runBolt();
    void runReloadStart(Animation& animation);
    void runReloading(Animation& animation);
    void spawnBullets();
    void ejectShell();
    void shakeCamera() const;
    void play(const AudioClipRef& sound) const;
    void playWithSoundSetting(const AudioClipRef& sound) const;
    void writeCounter() const;
    // fromEmpty: the ring starts afresh unless it is already filling.
    void enableReloadRing(bool fromEmpty = false) const;
    int selectedGun() const;
    CurrentGunHandling* weaponSet() const;
};

}  // namespace vt
