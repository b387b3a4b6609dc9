/*
 * Gives the physics tests a running engine with short builders for scene objects, and a recorder
 * for contact callbacks. A test builds from the bottom up: object() places a named object on a
 * layer, box() and sphere() add a collider to one, and body() turns an existing object into a
 * rigid body. The collider builders return the collider, so a test reaches the object through
 * gameObject().
 */
#pragma once
// Shared pieces of the physics tests: the shared engine fixture, builders for
// objects with colliders, and a component that writes down every contact
// callback it hears.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"
#include "platform/physics/TriangleMesh.h"

namespace vt::test {

// "enter:Other", "stay:Other", "exit:Other" for triggers; "hit:Other" and
// "left:Other" for collisions.
class ContactLog : public Behaviour {
public:
    // Trigger and collision entries share one list, so their order relative to each other is kept.
    std::vector<std::string> events;
    // Filled on enter alone; an exit adds its text to events and nothing here.
    std::vector<Collision> collisions;

    // Counts exact matches of the whole entry, prefix included, such as "hit:Ground".
    int count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }
    void onTriggerEnter(Collider& c) override { events.push_back("enter:" + c.gameObject().name); }
    void onTriggerStay(Collider& c) override { events.push_back("stay:" + c.gameObject().name); }
    void onTriggerExit(Collider& c) override { events.push_back("exit:" + c.gameObject().name); }
    void onCollisionEnter(Collision& c) override {
        events.push_back("hit:" + c.gameObject->name);
        collisions.push_back(c);
    }
    void onCollisionExit(Collision& c) override { events.push_back("left:" + c.gameObject->name); }
};

class PhysicsTest : public EngineFixture {
protected:
    PhysicsTest() : EngineFixture({.assetsDir = testData(), .seed = 99}) {}

    GameObject& object(const std::string& name, Vector3 position, int layer = 0) {
        GameObject& g = engine_->createObject(name);
        g.transform().setPosition(position);
        g.layer = layer;
        return g;
    }
    BoxCollider& box(const std::string& name, Vector3 position, Vector3 size = Vector3::one(), int layer = 0) {
        GameObject& g = object(name, position, layer);
        auto& b = g.addComponent<BoxCollider>();
        b.size = size;
        return b;
    }
    SphereCollider& sphere(const std::string& name, Vector3 position, float radius = 0.5f, int layer = 0) {
        auto& s = object(name, position, layer).addComponent<SphereCollider>();
        s.radius = radius;
        return s;
    }
    // Works on an object that already has colliders as well as on a bare one whose colliders sit
    // on children.
    Rigidbody& body(GameObject& g, bool kinematic = false, bool gravity = true) {
        auto& rb = g.addComponent<Rigidbody>();
        rb.isKinematic = kinematic;
        rb.useGravity = gravity;
        return rb;
    }
};

}  // namespace vt::test
