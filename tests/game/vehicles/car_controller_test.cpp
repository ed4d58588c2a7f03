// How the cars drive on flat ground, each with its own tuning from its template.
#include <algorithm>
#include <cstdio>

#include "VehiclesFixture.h"

namespace {
constexpr float kKmh = 3.6f;
}

class CarDrivingTest : public VehiclesTest {
 protected:
  // Boards a fresh car on a fresh floor and lets it settle.
  CarController& Fresh(const char* name) {
    if (vehicle_) world.Destroy(*vehicle_);
    if (!floor_) floor_ = &Floor();
    Axis("Vertical", 0.0f);
    Axis("Horizontal", 0.0f);
    Frames(1);
    vehicle_ = &Spawn(name);
    Board(*vehicle_);
    Seconds(1.0f);
    return Car(*vehicle_);
  }
  // Full throttle until `kmh`, at most `seconds`; returns the time taken (or -1).
  float Accelerate(CarController& car, float kmh, float seconds) {
    Axis("Vertical", 1.0f);
    for (int i = 0; i < int(seconds / kFrame); ++i) {
      Frames(1);
      if (car.speed * kKmh >= kmh) return float(i + 1) * kFrame;
    }
    return -1.0f;
  }
  SceneObject* vehicle_ = nullptr;
  SceneObject* floor_ = nullptr;
};

TEST_F(CarDrivingTest, Explore) {
  for (const char* name : {"VehicleSedan", "VehicleSUV", "VehiclePickup", "VehicleBuggy"}) {
    CarController& car = Fresh(name);
    float top = Accelerate(car, car.topSpeed * 0.97f, 40.0f);
    printf("%s top %.0f in %.1f s\n", name, car.topSpeed, top);
    CarController& car2 = Fresh(name);
    Accelerate(car2, 50.0f, 20.0f);
    Vec3 from = vehicle_->transform.Position();
    Axis("Vertical", -1.0f);
    int frames = 0;
    while (car2.forwardSpeed > 0.2f && frames < 600) { Frames(1); ++frames; }
    printf("   stop from 50: %.1f m in %.1f s\n", Math::Distance(from, vehicle_->transform.Position()), frames * kFrame);
    CarController& car3 = Fresh(name);
    Accelerate(car3, 60.0f, 20.0f);
    Axis("Horizontal", 1.0f);
    float minUp = 1.0f, maxSlip = 0, minSpeed = 1e9;
    Vec3 f0 = vehicle_->transform.Forward(); Vec3 p0 = vehicle_->transform.Position();
    for (int i = 0; i < 300; ++i) {
      Axis("Vertical", car3.speed * kKmh < 60.0f ? 1.0f : 0.0f);
      Frames(1);
      minUp = std::min(minUp, vehicle_->transform.Up().y);
      maxSlip = std::max(maxSlip, car3.slipVelocity);
      minSpeed = std::min(minSpeed, car3.speed);
    }
    Vec3 f1 = vehicle_->transform.Forward();
    printf("   turned %.0f deg, lateral speed %.1f, moved %.1f\n", std::acos(std::clamp(glm::dot(f0, f1), -1.0f, 1.0f)) * 57.3f, glm::dot(car3.Body()->velocity, vehicle_->transform.Right()), Math::Distance(p0, vehicle_->transform.Position()));
    printf("   full lock at 60: roll %.1f deg slip %.1f min speed %.1f km/h\n", std::acos(std::min(1.0f, minUp)) * 57.3f, maxSlip, minSpeed * kKmh);
  }
}
