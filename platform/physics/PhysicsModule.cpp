#include "platform/physics/PhysicsModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace vt {

void registerPhysicsModule() {
    Registry::add<BoxCollider>("BoxCollider");
    Registry::add<CapsuleCollider>("CapsuleCollider");
    Registry::add<Collider>("Collider");
    Registry::add<MeshCollider>("MeshCollider");
    Registry::add<Rigidbody>("Rigidbody");
    Registry::add<SphereCollider>("SphereCollider");
    // Each engine starts with default gravity and its own physics world, made
    // before its first frame: if the first collider asked for it from inside
    // a module's frame hook, the engine would add a system to the list it walks.
    Registry::addResetHook([] {
        Physics::gravity = Physics::DefaultGravity;
        Physics::autoSyncTransforms = true;
        if (Engine* e = Engine::tryCurrent()) e->system<PhysicsSystem>();
    });
}

}  // namespace vt
