/*
 * Ties the enemy, hit-receiver and vehicle component classes to string names in the engine's
 * Registry, in one function that holds no state of its own. Each name is spelled exactly like its
 * class, and each class header included here serves one call.
 */
#include "game/enemies/EnemiesModule.h"

#include "platform/core/Registry.h"
#include "game/enemies/AS_BulletHiter.h"
#include "game/enemies/BodyRotateSegmentEnemy.h"
#include "game/enemies/DamageManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyHideShoot.h"
#include "game/enemies/EnemyHiding.h"
#include "game/enemies/EnemyMachineGun.h"
#include "game/enemies/EnemyPatrol.h"
#include "game/enemies/EnemyShoot.h"
#include "game/enemies/EnemyShotGun.h"
#include "game/enemies/EnemySniper.h"
#include "game/enemies/EnemyTank.h"
#include "game/enemies/EnemyWayPoints.h"
#include "game/enemies/HelicopterAi.h"
#include "game/enemies/Hit_Board.h"
#include "game/enemies/Hit_Body.h"
#include "game/enemies/Hit_Head.h"
#include "game/enemies/Hit_Helicopter.h"
#include "game/enemies/Hit_Object.h"
#include "game/enemies/Hit_Rdx.h"
#include "game/enemies/Hit_Tank.h"
#include "game/enemies/OnDestroyEnemy.h"
#include "game/enemies/ShipTank.h"

namespace vt {

// A new component here needs both its header and an add call.
void registerEnemiesModule() {
    // The base receiver can stand on its own as a component, because its OnHit has an empty body
    // and is not pure virtual.
    Registry::add<AS_BulletHiter>("AS_BulletHiter");
    Registry::add<BodyRotateSegmentEnemy>("BodyRotateSegmentEnemy");
    Registry::add<DamageManager>("DamageManager");
    // DamageManager::reactionTypeName returns this string for EnemyType 1, and HurtAnimation
    // searches by it. The names for types 2 to 5 are matched the same way, for example 3 gives
    // "EnemyPatrol", so rename in both places: a failed search skips the flinch without logging an
    // error.
    Registry::add<Enemy>("Enemy");
    Registry::add<EnemyHealth>("EnemyHealth");
    Registry::add<EnemyHideShoot>("EnemyHideShoot");
    Registry::add<EnemyHiding>("EnemyHiding");
    Registry::add<EnemyMachineGun>("EnemyMachineGun");
    Registry::add<EnemyPatrol>("EnemyPatrol");
    Registry::add<EnemyShoot>("EnemyShoot");
    Registry::add<EnemyShotGun>("EnemyShotGun");
    Registry::add<EnemySniper>("EnemySniper");
    Registry::add<EnemyTank>("EnemyTank");
    Registry::add<EnemyWayPoints>("EnemyWayPoints");
    Registry::add<HelicopterAi>("HelicopterAi");
    Registry::add<Hit_Board>("Hit_Board");
    Registry::add<Hit_Body>("Hit_Body");
    Registry::add<Hit_Head>("Hit_Head");
    Registry::add<Hit_Helicopter>("Hit_Helicopter");
    Registry::add<Hit_Object>("Hit_Object");
    Registry::add<Hit_Rdx>("Hit_Rdx");
    Registry::add<Hit_Tank>("Hit_Tank");
    Registry::add<OnDestroyEnemy>("OnDestroyEnemy");
    Registry::add<ShipTank>("ShipTank");
}

}  // namespace vt
