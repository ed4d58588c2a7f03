#pragma once
// A world with physics, and quick ways to put scenery and bodies in it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  PhysicsTest() : world(SALVO_SOURCE_DIR "/tests/engine/physics"), physics(world) {
    RegisterPhysicsClasses();
    Log::SetEcho(false);
    Log::Clear();
    world.Time().fixedDeltaTime = kStep;
  }

  // One frame of one physics step.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kStep);
  }

  BoxCollider& Box(const std::string& name, const Vec3& position, const Vec3& size,
                   const Vec3& euler = Vec3(0.0f)) {
    SceneObject& object = world.CreateObject(name);
    object.transform.SetPositionAndRotation(position, Math::Euler(euler));
    auto* box = object.AddBehaviour<BoxCollider>();
    box->size = size;
    return *box;
  }

  SphereCollider& Sphere(const std::string& name, const Vec3& position, float radius) {
    SceneObject& object = world.CreateObject(name);
    object.transform.SetPosition(position);
    auto* sphere = object.AddBehaviour<SphereCollider>();
    sphere->radius = radius;
    return *sphere;
  }

  // A loose box of the given size and mass.
  Rigidbody& Crate(const std::string& name, const Vec3& position, const Vec3& size,
                   float mass = 1.0f) {
    BoxCollider& box = Box(name, position, size);
    auto* body = box.Owner().AddBehaviour<Rigidbody>();
    body->mass = mass;
    return *body;
  }

  // A 100 m square floor whose top is at y = 0.
  BoxCollider& Floor() { return Box("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(100.0f, 1.0f, 100.0f)); }

  World world;
  PhysicsWorld physics;
};
