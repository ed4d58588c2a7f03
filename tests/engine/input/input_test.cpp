// Scripted input: typing, keys through their bindings, a recorded session replayed, and the
// look lines: what parses, and the view settling on its target whatever the game's look rate,
// following a moving object and letting go once it is gone; and the steer lines that hold the
// wheel toward a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace {

TEST(ScriptedInputTest, LookAndSteerLinesParseOrNameTheirProblem) {
  struct Case {
    const char* line;
    const char* problem;  // empty: the line parses
  };
  const Case cases[] = {
      {"5 look Zombie", ""},
      {"5 look MenuCanvas/LevelSelect/LevelObj/Checkpoint Alpha", ""},
      {"5 look Zombie/Head 0 0.1 -0.05", ""},
      {"5 look 12 3.5 -40", ""},
      {"5 look off", ""},
      {"5 look", "expected: look <object/path> [dx dy dz], <x> <y> <z> or off"},
      {"5 look 12 3.5", "a look's point or offset is three numbers"},
      {"5 look Zombie 0 1.6", "a look's point or offset is three numbers"},
      {"5 look 1 2 3 4", "a look's point or offset is three numbers"},
      {"5 look Zombie 0 1.6x 0", "\"1.6x\" is not a number"},
      {"5 look 1 2 -inf", "\"-inf\" is not a number"},
      {"5 steer Car/Body 0 0 4", ""},
      {"5 steer 260 0 110", ""},
      {"5 steer off", ""},
      {"5 steer", "expected: steer <object/path> [dx dy dz], <x> <y> <z> or off"},
      {"5 steer 260 110", "a steer's point or offset is three numbers"},
  };
  for (const Case& c : cases) {
    ScriptedInput script;
    std::string error = script.Parse(std::string("# aim\n") + c.line + "\n", "aim.txt");
    std::string expected = *c.problem ? std::string("aim.txt:2: ") + c.problem : "";
    EXPECT_EQ(error, expected) << c.line;
  }
}

TEST(ScriptedInputTest, TypeLinesDeliverTheirCharactersForOneFrame) {
  struct Case {
    const char* line;
    const char* typed;    // what the focused field gets
    const char* problem;  // empty: the line parses
  };
  const Case cases[] = {
      {"1 type sticky", "sticky", ""},
      {"1 type  timescale 0.5   # slow it down", "timescale 0.5", ""},
      {R"(1 type \sa\#b\\c\s)", R"( a#b\c )", ""},
      {"1 type 金块", "金块", ""},
      {"1 type", "", "expected: type <text>"},
      {"1 type # only a comment", "", "expected: type <text>"},
      {R"(1 type a\qb)", "", R"(in "a\qb": a backslash escapes only \, # and s (a space))"},
      {R"(1 type ends\)", "", R"(in "ends\": a backslash escapes only \, # and s (a space))"},
  };
  for (const Case& c : cases) {
    ScriptedInput script;
    std::string error = script.Parse(std::string(c.line) + "\n", "typing.txt");
    EXPECT_EQ(error, *c.problem ? std::string("typing.txt:1: ") + c.problem : "") << c.line;
    if (!error.empty()) continue;
    World world;
    InputSystem input;
    world.AddModule(&input);
    script.Feed(1, world, input);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(input.TypedText(), c.typed) << c.line;
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(input.TypedText(), "") << "typed once: " << c.line;
    world.RemoveModule(&input);
  }
}

TEST(ScriptedInputTest, KeyNamesActThroughTheirBindingsAsThePhysicalKeysWould) {
  World world;
  InputSystem input;
  world.AddModule(&input);
  ScriptedInput script;
  ASSERT_EQ(script.Parse("1 tap C\n1 down Space\n1 down LeftShift\n3 up Space\n", "keys.txt"), "");
  int64_t frame = 0;
  auto step = [&] {
    script.Feed(++frame, world, input);
    world.Frame(1.0f / 60.0f);
  };
  step();
  EXPECT_TRUE(Input::GetButtonDown("Crouch"));
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButton("Sprint"));
  EXPECT_TRUE(Input::GetKey("C")) << "the key itself reads as held too";
  step();
  EXPECT_TRUE(Input::GetButtonUp("Crouch")) << "a tap lets go the next frame";
  input.BindButton("Jump", {"J"});
  step();
  EXPECT_FALSE(Input::GetButton("Jump")) << "Space is no longer Jump's key";
  EXPECT_TRUE(Input::GetButton("Sprint"));
  world.RemoveModule(&input);
}

TEST(ScriptedInputTest, RecordedInputReplaysAsItWasGiven) {
  std::ostringstream recorded;
  {
    World world;
    InputSystem input;
    world.AddModule(&input);
    input.RecordTo(&recorded);
    input.pointerPosition = Vec2(300, 200);
    input.SetKey("E", true);
    input.AddAxisDelta("Mouse X", 12.5f);
    input.TypeText(" # 5\\ ");
    input.TypeVirtualText("scripted");  // a script's own typing replays from the script
    world.Frame(0.02f);
    input.SetKey("E", false);
    input.SetAxisValue("Horizontal", -1.0f);
    input.TypeText("b");
    world.Frame(0.03f);
    input.RecordTo(nullptr);
    world.RemoveModule(&input);
  }
  ScriptedInput replay;
  ASSERT_EQ(replay.Parse(recorded.str(), "session.input"), "") << recorded.str();
  World world;
  InputSystem input;
  world.AddModule(&input);
  replay.Feed(1, world, input);
  EXPECT_FLOAT_EQ(replay.FrameTime(1.0f / 60.0f), 0.02f);
  world.Frame(replay.FrameTime(1.0f / 60.0f));
  EXPECT_TRUE(Input::GetKeyDown("E"));
  EXPECT_EQ(input.pointerPosition, Vec2(300, 200));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 1.25f);
  EXPECT_EQ(input.TypedText(), " # 5\\ ");
  replay.Feed(2, world, input);
  world.Frame(replay.FrameTime(1.0f / 60.0f));
  EXPECT_FLOAT_EQ(replay.FrameTime(1.0f / 60.0f), 0.03f);
  EXPECT_TRUE(Input::GetKeyUp("E"));
  EXPECT_EQ(input.TypedText(), "b");
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  world.RemoveModule(&input);
}

TEST(ScriptedInputTest, PressesAndAxesMustBeNamesTheGameKnows) {
  const std::pair<const char*, const char*> cases[] = {
      {"1 tap Fire1", ""},
      {"1 down Select Next Weapon", ""},
      {"1 up E", ""},
      {"1 tap F12", ""},
      {"1 tap 0", ""},
      {"1 tap GamepadA", ""},
      {"1 tap BackQuote", ""},
      {"1 axis Mouse ScrollWheel -1", ""},
      {"1 tap Fier1", "\"Fier1\" is not a button or key the game knows"},
      {"1 tap fire1", "\"fire1\" is not a button or key the game knows"},
      {"1 tap F13", "\"F13\" is not a button or key the game knows"},
      {"1 down Mouse3", "\"Mouse3\" is not a button or key the game knows"},
      {"1 tap e", "\"e\" is not a button or key the game knows"},
      {"1 axis Mouse Z 0.5",
       "\"Mouse Z\" is not an axis: Horizontal, Vertical, Mouse X, Mouse Y, Mouse ScrollWheel"},
      {"1 axis Fire1 1",
       "\"Fire1\" is not an axis: Horizontal, Vertical, Mouse X, Mouse Y, Mouse ScrollWheel"},
      {"-3 tap Fire1", "frame numbers start at 0"},
  };
  for (const auto& [line, problem] : cases) {
    ScriptedInput script;
    std::string expected = *problem ? std::string("keys.txt:1: ") + problem : "";
    EXPECT_EQ(script.Parse(std::string(line) + "\n", "keys.txt"), expected) << line;
  }
}

// The game's look as the script sees it: a unit of Mouse X or Mouse Y turns the view by a rate
// the script is not told, the pitch stopping at the game's limits.
struct SimulatedView {
  float yawRate;
  float pitchRate;
  float yaw = 0.0f;
  float pitch = 0.0f;
  Vec3 eye{1.0f, 1.7f, 2.0f};

  ScriptedInput::ViewSource Source() {
    return [this](ScriptedInput::View& view) {
      view.eye = eye;
      float y = yaw * Math::kDeg2Rad, p = pitch * Math::kDeg2Rad;
      view.forward = Vec3(std::cos(p) * std::sin(y), std::sin(p), std::cos(p) * std::cos(y));
      return true;
    };
  }
  void Turn(const InputSystem& input) {
    yaw += input.Axis("Mouse X") * yawRate;
    pitch = Math::Clamp(pitch + input.Axis("Mouse Y") * pitchRate, -90.0f, 85.0f);
  }
};

class ScriptedLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override { Log::SetEcho(true); }

  World world;
  InputSystem input;
};

TEST_F(ScriptedLookTest, SettlesOnAPointWithoutSwingingPastWhateverTheLookRate) {
  // A quarter turn to the right and 30 degrees up, 10 m away.
  const float wantedYaw = 90.0f, wantedPitch = 30.0f;
  const float up = 10.0f * std::sin(wantedPitch * Math::kDeg2Rad);
  const float across = 10.0f * std::cos(wantedPitch * Math::kDeg2Rad);
  // Degrees a unit of Mouse X and Mouse Y turn: the game's hip look, down the sights, a slow
  // setting and a fast one.
  const struct {
    float yawRate, pitchRate;
  } rates[] = {{4.0f, 2.0f}, {2.67f, 1.46f}, {0.5f, 0.5f}, {40.0f, 90.0f}};
  for (const auto& rate : rates) {
    SimulatedView view{rate.yawRate, rate.pitchRate};
    ScriptedInput script;
    script.SetViewSource(view.Source());
    ASSERT_EQ(script.Parse("1 look " + std::to_string(view.eye.x + across) + " " +
                               std::to_string(view.eye.y + up) + " " + std::to_string(view.eye.z),
                           "aim.txt"),
              "");
    // A full axis at the slower rate covers the turn, then a few frames close the rest.
    const int frames = int(90.0f / std::min(rate.yawRate, rate.pitchRate * 3.0f)) + 15;
    for (int frame = 1; frame <= frames; ++frame) {
      script.Feed(frame, world, input);
      view.Turn(input);
      ASSERT_LT(view.yaw, wantedYaw + 0.05f) << rate.yawRate << " swung past at frame " << frame;
      ASSERT_LT(view.pitch, wantedPitch + 0.05f) << rate.pitchRate << " swung past at " << frame;
    }
    EXPECT_NEAR(view.yaw, wantedYaw, 0.5f) << rate.yawRate;
    EXPECT_NEAR(view.pitch, wantedPitch, 0.5f) << rate.pitchRate;
  }
}

TEST_F(ScriptedLookTest, FollowsAMovingObjectUntilItIsGone) {
  SceneObject& zombie = world.CreateObject("Zombie");
  zombie.transform.SetPosition(Vec3(-8.0f, 0.0f, 12.0f));
  SimulatedView view{4.0f, 2.0f};
  ScriptedInput script;
  script.SetViewSource(view.Source());
  ASSERT_EQ(script.Parse("1 look Zombie 0 1.5 0\n", "aim.txt"), "");
  int frame = 1;
  for (; frame <= 120; ++frame) {
    zombie.transform.SetPosition(zombie.transform.Position() + Vec3(0.05f, 0.0f, 0.0f));
    script.Feed(frame, world, input);
    view.Turn(input);
  }
  ScriptedInput::View wanted{view.eye, zombie.transform.Position() + Vec3(0, 1.5f, 0) - view.eye};
  // A running zombie crosses a quarter degree of the view a frame; the follow trails by that.
  EXPECT_NEAR(view.yaw, wanted.Yaw(), 0.5f);
  EXPECT_NEAR(view.pitch, wanted.Pitch(), 0.5f);

  world.DestroyImmediate(zombie);
  script.Feed(frame, world, input);
  EXPECT_EQ(input.Axis("Mouse X"), 0.0f);
  EXPECT_EQ(input.Axis("Mouse Y"), 0.0f);
  ASSERT_EQ(Log::CountAtLevel(LogLevel::Warning), 1);
  EXPECT_NE(Log::Lines().back().text.find("Zombie"), std::string::npos);
  script.Feed(frame + 1, world, input);
  EXPECT_EQ(Log::CountAtLevel(LogLevel::Warning), 1) << "the look warns once, then stops";
}

TEST_F(ScriptedLookTest, LookOffHandsTheAxesBackToTheScript) {
  SimulatedView view{4.0f, 2.0f};
  ScriptedInput script;
  script.SetViewSource(view.Source());
  ASSERT_EQ(script.Parse("1 look 10 10 -10\n"
                         "2 look off\n"
                         "2 axis Mouse Y 0.25\n"
                         "3 look Nobody\n",
                         "aim.txt"),
            "");
  script.Feed(1, world, input);
  EXPECT_GT(input.Axis("Mouse X"), 0.0f) << "right";
  EXPECT_GT(input.Axis("Mouse Y"), 0.0f) << "up";
  script.Feed(2, world, input);
  EXPECT_EQ(input.Axis("Mouse X"), 0.0f);
  EXPECT_EQ(input.Axis("Mouse Y"), 0.25f);
  script.Feed(3, world, input);
  EXPECT_EQ(input.Axis("Mouse Y"), 0.0f) << "a look at nothing lets go of the axes too";
  EXPECT_EQ(Log::CountAtLevel(LogLevel::Warning), 1);
}

// A car as the steer sees it from its chase camera: the view looks where the car heads, and
// full lock (Horizontal 1) turns it by `degreesPerFrame` to the right.
TEST_F(ScriptedLookTest, SteerBringsTheHeadingRoundToItsTargetAndLetsGoOnOff) {
  SimulatedView car{0.0f, 0.0f};
  car.eye = Vec3(0.0f, 3.0f, 0.0f);
  ScriptedInput script;
  script.SetViewSource(car.Source());
  // A point behind and to the left: the wheel turns left, and the heading settles on it.
  ASSERT_EQ(script.Parse("1 steer -40 0 -40\n300 steer off\n", "drive.txt"), "");
  const float degreesPerFrame = 2.0f;
  script.Feed(1, world, input);
  EXPECT_EQ(input.Axis("Horizontal"), -1.0f) << "far off: full lock";
  for (int frame = 2; frame < 300; ++frame) {
    car.yaw += input.Axis("Horizontal") * degreesPerFrame;
    script.Feed(frame, world, input);
  }
  EXPECT_NEAR(Math::DeltaAngle(car.yaw, -135.0f), 0.0f, 0.5f);
  EXPECT_NEAR(input.Axis("Horizontal"), 0.0f, 0.05f);
  car.yaw += 10.0f;
  script.Feed(300, world, input);
  EXPECT_EQ(input.Axis("Horizontal"), 0.0f) << "off lets go of the wheel";
}

}  // namespace
