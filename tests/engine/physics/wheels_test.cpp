/*
 * Drives a four-wheeled car through one long test: it settles on its springs, speeds up, turns and
 * brakes. Drive sets the inputs on the wheels and runs the steps, and the car, its body and its
 * wheels are then read for the outcome. The stages share one car, so each starts in the state the
 * last one left.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/SceneObject.h"

namespace {

// A 1000 kg car: a box body on four wheels, driven by the rear pair, steered by the front.
class WheelTest : public PhysicsTest {
 protected:
  static constexpr float kMass = 1000.0f;

  WheelTest() : car(world.CreateObject("Car")) {
    Floor();
    car.transform.SetPosition(Vec3(0, 1.0f, -40.0f));
    body = car.AddBehaviour<Rigidbody>();
    body->mass = kMass;
    body->centerOfMass = Vec3(0, -0.3f, 0);
    car.AddBehaviour<BoxCollider>()->size = Vec3(1.8f, 0.5f, 4.0f);
    // Front pair first, then rear: Drive steers wheels 0 and 1 and drives 2 and 3 by index.
    for (Vec3 at : {Vec3(-0.9f, -0.2f, 1.4f), Vec3(0.9f, -0.2f, 1.4f), Vec3(-0.9f, -0.2f, -1.4f),
                    Vec3(0.9f, -0.2f, -1.4f)}) {
      SceneObject& hub = world.CreateObject("Wheel", &car.transform);
      hub.transform.SetLocalPosition(at);
      auto* wheel = hub.AddBehaviour<WheelCollider>();
      wheel->radius = 0.35f;
      wheels.push_back(wheel);
    }
  }

  void Drive(float torque, float brake, float steer, float seconds) {
    for (size_t i = 0; i < wheels.size(); ++i) {
      wheels[i]->motorTorque = i >= 2 ? torque : 0.0f;
      wheels[i]->brakeTorque = brake;
      wheels[i]->steerAngle = i < 2 ? steer : 0.0f;
    }
    Steps(int(seconds / kStep));
  }

  float Speed() const { return glm::length(body->velocity); }

  SceneObject& car;
  Rigidbody* body = nullptr;
  std::vector<WheelCollider*> wheels;
};

TEST_F(WheelTest, SettlesOnItsSpringsDrivesSteersAndBrakes) {
  Drive(0, 0, 0, 3.0f);
  const WheelCollider& front = *wheels[0];
  // How far each spring is pressed in: its target share of the travel plus a quarter of the
  // weight, 2452.5 N, over the spring rate. The hub then stands the remaining travel plus the
  // radius above the floor, and the car's origin 0.2 above its hubs.
  float rest = front.targetPosition * front.suspensionDistance + kMass * 9.81f / 4 / front.spring;
  float hubHeight = front.suspensionDistance + front.radius - rest;
  EXPECT_NEAR(car.transform.Position().y, hubHeight + 0.2f, 0.02f) << "resting on its springs";
  EXPECT_LT(Speed(), 0.05f);
  for (WheelCollider* wheel : wheels) {
    WheelHit hit;
    ASSERT_TRUE(wheel->GetGroundHit(hit));
    EXPECT_NEAR(hit.force, kMass * 9.81f / 4, kMass * 9.81f / 4 * 0.1f);
    EXPECT_EQ(hit.collider->Owner().name, "Floor");
    Vec3 position;
    Quat rotation;
    wheel->GetWorldPose(position, rotation);
    EXPECT_NEAR(position.y, wheel->radius, 0.02f) << "the wheel stands on the floor";
  }

  Drive(600, 0, 0, 3.0f);
  // A torque of 600 on each rear wheel of radius 0.35 pushes with about 3430 N in all, near 10 m/s
  // after 3 s without losses, so 3 is a loose bound.
  EXPECT_GT(body->velocity.z, 3.0f) << "driven forward";
  EXPECT_LT(std::abs(body->velocity.x), 0.1f);
  float rollingRpm = body->velocity.z / wheels[2]->radius * 60.0f / (2.0f * Math::kPi);
  EXPECT_NEAR(wheels[2]->Rpm(), rollingRpm, rollingRpm * 0.1f);
  EXPECT_NEAR(wheels[0]->Rpm(), rollingRpm, rollingRpm * 0.1f) << "the front rolls along";

  Vec3 heading = car.transform.Forward();
  Drive(600, 0, 20, 1.0f);
  EXPECT_GT(car.transform.Forward().x, heading.x + 0.2f) << "steered to the right";

  Drive(0, 3000, 0, 3.0f);
  EXPECT_LT(Speed(), 0.2f) << "braked to a stop";
  EXPECT_TRUE(wheels[0]->IsGrounded());
}

}  // namespace
