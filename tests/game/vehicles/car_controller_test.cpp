// How the cars drive on flat ground, each with its own tuning from its template, and which
// tunings a car refuses to load with.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "VehiclesFixture.h"

namespace {
// Drives the cars over a flat floor with scripted controls and holds times, distances and angles
// against limits, then writes small templates to disk to see which ones are refused. The driving
// tests lay the floor first, call Fresh for a boarded car at rest, and then use Accelerate and
// Stop, which step the world frame by frame. Car speeds are in metres per second and the limits in
// km/h, so this factor converts between them: 50 km/h is about 13.9 m/s.
constexpr float kKmh = 3.6f;

// The angle between the car's up axis and the vertical, so pitch counts as well as roll. Rounding
// can push the cosine slightly past 1, where acos gives NaN, hence the clamp.
float RollDegrees(const SceneObject& vehicle) {
  return std::acos(std::clamp(vehicle.transform.Up().y, -1.0f, 1.0f)) * Math::kRad2Deg;
}
// Heading on the ground plane: 0 along +z, 90 along +x. It jumps from 180 to -180, so callers add
// up small differences instead of subtracting start from end.
float YawDegrees(const SceneObject& vehicle) {
  Vec3 f = vehicle.transform.Forward();
  return std::atan2(f.x, f.z) * Math::kRad2Deg;
}
}  // namespace

class CarDrivingTest : public VehiclesTest {
 protected:
  // Boards a fresh car on the floor and lets it settle.
  CarController& Fresh(const char* name) {
    // References returned by an earlier call belong to this car and must not be used afterwards.
    if (spawned) world.Destroy(*spawned);
    Axis("Vertical", 0.0f);
    Axis("Horizontal", 0.0f);
    Press("Jump", false);
    // The destroyed car and the released controls get one frame to take effect before the next car
    // appears on the same spot.
    Frames(1);
    spawned = &Spawn(name);
    vehicle = &Car(*spawned).Owner();
    Board(*vehicle);
    Seconds(1.0f);
    return Car(*vehicle);
  }
  // Full throttle until `kmh`; the time taken, or -1 when not there within `seconds`.
  float Accelerate(CarController& car, float kmh, float seconds) {
    // The throttle is still down on return. The top speed check relies on that; a caller that
    // wants to coast must zero the axis itself.
    Axis("Vertical", 1.0f);
    for (int i = 0; i < int(seconds / kFrame); ++i) {
      Frames(1);
      if (car.speed * kKmh >= kmh) return float(i + 1) * kFrame;
    }
    return -1.0f;
  }
  // Full brake until stopped; the distance covered.
  float Stop(CarController& car) {
    Vec3 from = vehicle->transform.Position();
    Axis("Vertical", -1.0f);
    // Counts as stopped at 0.2 m/s, and gives up after 600 frames (10 s), when the distance
    // returned is simply a long one that fails the limit.
    for (int i = 0; i < 600 && car.forwardSpeed > 0.2f; ++i) Frames(1);
    Axis("Vertical", 0.0f);
    return Math::Distance(from, vehicle->transform.Position());
  }
  SceneObject* spawned = nullptr;
  SceneObject* vehicle = nullptr;  // the body
};

TEST_F(CarDrivingTest, EachCarReachesTopSpeedStopsFrom50AndHoldsAFullLockTurnAt60) {
  struct Case {
    const char* name;
    float topSpeedSeconds;  // from rest to 97 % of its top speed
    float stopFrom50;       // metres
  };
  const Case cases[] = {
      {"VehicleSedan", 18.0f, 13.5f},
      {"VehicleSUV", 14.0f, 14.0f},
      {"VehiclePickup", 13.0f, 14.5f},
      {"VehicleBuggy", 8.5f, 12.5f},
  };
  Floor();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CarController& car = Fresh(c.name);
    // The last few km/h come slowly, so the time is taken at 97 % of the top speed in the car's
    // own tuning.
    float seconds = Accelerate(car, car.topSpeed * 0.97f, c.topSpeedSeconds);
    EXPECT_GT(seconds, 0.0f) << "not at " << car.topSpeed << " km/h within " << c.topSpeedSeconds
                             << " s; at " << car.speed * kKmh;
    // Full throttle is still held from Accelerate, so five more seconds would show an engine
    // without a limit.
    Seconds(5.0f);
    EXPECT_LT(car.speed * kKmh, car.topSpeed + 2.0f) << "the engine pushes past its top speed";

    CarController& braked = Fresh(c.name);
    ASSERT_GT(Accelerate(braked, 50.0f, 15.0f), 0.0f);
    EXPECT_LT(Stop(braked), c.stopFrom50);

    CarController& turning = Fresh(c.name);
    ASSERT_GT(Accelerate(turning, 60.0f, 15.0f), 0.0f);
    Axis("Horizontal", 1.0f);
    float roll = 0.0f, turned = 0.0f, lastYaw = YawDegrees(*vehicle);
    for (int i = 0; i < 300; ++i) {
      // Throttle is given only below 60 km/h, which holds the car near that speed for the 300
      // frames (5 s) of the turn.
      Axis("Vertical", turning.speed * kKmh < 60.0f ? 1.0f : 0.0f);
      Frames(1);
      roll = std::max(roll, RollDegrees(*vehicle));
      float yaw = YawDegrees(*vehicle);
      // Adding the change of each frame carries the sum across the jump: from 179 to -179 counts
      // as 2 degrees, not -358.
      turned += Math::DeltaAngle(lastYaw, yaw);
      lastYaw = yaw;
    }
    EXPECT_LT(roll, 10.0f) << "leans like it will roll";
    EXPECT_GT(turned, 90.0f) << "a full lock that hardly turns";
    EXPECT_GT(turning.speed * kKmh, 40.0f);
  }
}

// The handbrake lets the tail go: the same steer at the same speed turns the car further, and
// the rear tyres slide. Loose ground grips less: a longer stop on grass than on concrete.
TEST_F(CarDrivingTest, HandbrakeSlidesTheRearAndGrassGripsLessThanConcrete) {
  SceneObject& floor = Floor();
  // Gives the degrees turned in 60 frames (1 s) at half steer without throttle, and whether the
  // car was skidding at the end.
  auto turnFor = [&](bool handbrake) {
    CarController& car = Fresh("VehiclePickup");
    EXPECT_GT(Accelerate(car, 50.0f, 15.0f), 0.0f);
    Axis("Vertical", 0.0f);
    Axis("Horizontal", 0.5f);
    Press("Jump", handbrake);
    float start = YawDegrees(*vehicle), turned = 0.0f, last = start;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      float yaw = YawDegrees(*vehicle);
      turned += Math::DeltaAngle(last, yaw);
      last = yaw;
    }
    Press("Jump", false);
    // No frame has run since the handbrake was released, so the flag still tells of the last frame
    // with it held.
    return std::pair(turned, car.skidding);
  };
  auto [plain, plainSkid] = turnFor(false);
  auto [slid, slidSkid] = turnFor(true);
  EXPECT_GT(slid, plain * 1.3f);
  EXPECT_FALSE(plainSkid);
  EXPECT_TRUE(slidSkid);

  auto stopOn = [&](const char* tag) {
    // The same floor is given another tag before the car is spawned, so the surface is the only
    // difference between the two stops.
    floor.tag = Name(tag);
    CarController& car = Fresh("VehicleSedan");
    EXPECT_GT(Accelerate(car, 50.0f, 15.0f), 0.0f);
    return Stop(car);
  };
  float concrete = stopOn("Concrete");
  EXPECT_GT(stopOn("Grass"), concrete * 1.2f);
}

// A car that cannot drive is refused at load, naming its file, object and field.
TEST(CarTuningTest, MissingZeroOrNonNumericWheelsGearsOrMassAreRefusedAtLoad) {
  // This test has no fixture, so it registers the classes and quiets the log itself.
  RegisterAllClasses();
  Log::SetEcho(false);
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / "salvo_car_tuning";
  fs::create_directories(root / "templates");
  std::ofstream(root / "scenes.json") << R"({"scenes": []})";
  const char* good =
      R"("wheels": [{"collider": "Wheel"}], "mass": 900, "maxEngineTorque": 200,
         "gearRatios": [3, 2], "finalDriveRatio": 4)";
  struct Case {
    const char* name;
    std::string fields;
    // Null marks the one template that must load; it shows that the refusals come from the changed
    // field and not from the rest of the file.
    const char* field;
  };
  // Several cases append a second copy of a field to the good text and count on the later one
  // winning: ZeroMass holds "mass" 900 and then 0, and must be refused for the 0.
  const Case cases[] = {
      {"Fine", good, nullptr},
      {"NoWheels",
       R"("mass": 900, "maxEngineTorque": 200, "gearRatios": [3], "finalDriveRatio": 4)", "wheels"},
      {"NoGears", R"("wheels": [{"collider": "Wheel"}], "mass": 900, "maxEngineTorque": 200,
         "finalDriveRatio": 4)",
       "gearRatios"},
      {"ZeroGear", std::string(good) + R"(, "gearRatios": [3, 0])", "gearRatios"},
      {"ZeroMass", std::string(good) + R"(, "mass": 0)", "mass"},
      {"NoMass", R"("wheels": [{"collider": "Wheel"}], "maxEngineTorque": 200,
         "gearRatios": [3], "finalDriveRatio": 4)",
       "mass"},
      {"TextMass", std::string(good) + R"(, "mass": "heavy")", "mass"},
      {"TextGear", std::string(good) + R"(, "gearRatios": [3, "low"])", "gearRatios"},
      {"ZeroFinalDrive", std::string(good) + R"(, "finalDriveRatio": 0)", "finalDriveRatio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is named after the case while the object is always "Car", so the checks below can
    // tell the file name in the error from the object name.
    std::ofstream(root / "templates" / (std::string(c.name) + ".json"))
        << R"({"name": "Car", "behaviours": [{"class": "Rigidbody"}, {"class": "CarController", )"
        << c.fields
        << R"(}], "children": [{"name": "Wheel", "behaviours": [{"class": "WheelCollider"}]}]})";
    // A new world for each case reads its template with nothing loaded before.
    World world(root.string());
    // Cleared after the world is built, so the errors collected below come from loading the
    // template.
    Log::Clear();
    const SceneObject* loaded = world.Template(c.name);
    if (!c.field) {
      EXPECT_NE(loaded, nullptr);
      continue;
    }
    EXPECT_EQ(loaded, nullptr);
    std::string errors;
    // The lines are joined, so file, object and field may be named in one error or spread over
    // several.
    for (const LogLine& line : Log::Lines())
      if (line.level == LogLevel::Error) errors += line.text;
    EXPECT_NE(errors.find(std::string(c.name) + ".json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("object \"Car\""), std::string::npos) << errors;
    EXPECT_NE(errors.find(std::string("field \"") + c.field + "\""), std::string::npos) << errors;
  }
  // The refusals above were expected, so their errors are not left in the shared log.
  Log::Clear();
  fs::remove_all(root);
}
