/*
 * Tests clip recipes without playing them: how curves interpolate between keys, how a clip's
 * length and wrap mode are worked out, and which recipes are refused. The last two tests read the
 * recipes in the assets folder. One parses every JSON file there; the other loads the clips and
 * looks up each curve's path in a hierarchy built to match the clip's name prefix.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AnimTestSupport.h"
#include "engine/anim/AnimatorController.h"

namespace {

// Keys are recipe text, each written as time, value and an optional mode; the expected value is
// the x sampled at the given time.
struct InterpolationCase {
  const char* keys;
  float time;
  float expected;
};

TEST(AnimationCurveTest, KeysInterpolateByTheirMode) {
  // A key's mode rules the stretch that follows it. Ease at 0.25 gives 3 * 0.0625 - 2 * 0.015625 =
  // 0.15625 of the way, or 1.5625. Times before the first key or after the last take that key's
  // value.
  const InterpolationCase cases[] = {
      {R"([[0, [0,0,0]], [1, [10,0,0]]])", 0.25f, 2.5f},
      {R"([[0, [0,0,0], "ease"], [1, [10,0,0]]])", 0.25f, 1.5625f},
      {R"([[0, [0,0,0], "step"], [1, [10,0,0]]])", 0.99f, 0.0f},
      // Hermite through the neighbour: the slope at the middle key is (30 - 0) / 2.
      {R"([[0, [0,0,0], "smooth"], [1, [10,0,0], "smooth"], [2, [30,0,0]]])", 0.5f, 3.125f},
      {R"([[0, [0,0,0]], [1, [10,0,0]]])", -1.0f, 0.0f},
      {R"([[0, [0,0,0]], [1, [10,0,0]]])", 5.0f, 10.0f},
  };
  for (const InterpolationCase& test : cases) {
    std::string error;
    auto clip = AnimationClip::Parse(
        std::string(R"({"curves": [{"path": "Hips", "position": )") + test.keys + "}]}", "c",
        error);
    // An assertion and not an expectation, because the next line reads through the pointer.
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_NEAR(clip->Curves()[0].Sample(test.time).x, test.expected, 1e-4f)
        << test.keys << " at " << test.time;
  }
}

// A yaw of 270 and one of -90 are the same orientation, so only the way there differs. Halfway,
// the Euler curve has turned 135 degrees, while the quaternion curve has gone the short way to
// -45.
TEST(AnimationCurveTest, EulerKeysTurnEachAngleWhileQuaternionsTakeTheShortWay) {
  std::string error;
  auto clip = AnimationClip::Parse(R"({"curves": [
      {"path": "Weapon", "euler": [[0, [0, 0, 0]], [1, [0, 270, 0]]]},
      {"path": "Weapon", "rotation": [[0, [0, 0, 0, 1]], [1, [0, -0.7071068, 0, 0.7071068]]]}]})",
                                   "spin", error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_LT(Math::Angle(clip->Curves()[0].SampleRotation(0.5f), Math::Euler(0, 135, 0)), 0.01f);
  EXPECT_LT(Math::Angle(clip->Curves()[1].SampleRotation(0.5f), Math::Euler(0, -45, 0)), 0.01f);
}

TEST(AnimationClipTest, LengthComesFromKeysAndEventsUnlessGiven) {
  std::string error;
  auto fitted =
      AnimationClip::Parse(R"({"curves": [{"path": "", "scale": [[0, [1,1,1]], [0.5, [2,2,2]]]}],
      "events": [{"time": 0.8, "operation": "Step"}]})",
                           "fitted", error);
  ASSERT_NE(fitted, nullptr) << error;
  // The last key is at 0.5 but an event waits at 0.8, so the clip has to last until then or the
  // event could not fire.
  EXPECT_FLOAT_EQ(fitted->length, 0.8f);
  EXPECT_EQ(fitted->wrapMode, WrapMode::Once);
  auto given = AnimationClip::Parse(R"({"name": "Take 001", "length": 2, "wrapMode": "PingPong"})",
                                    "drone_unfold", error);
  ASSERT_NE(given, nullptr) << error;
  // A name inside the recipe wins over the one passed to Parse.
  EXPECT_EQ(given->name, "Take 001");
  EXPECT_FLOAT_EQ(given->length, 2.0f);
  EXPECT_EQ(given->wrapMode, WrapMode::PingPong);
}

TEST(AnimationClipTest, BadRecipesSayWhatIsWrong) {
  // Each recipe pairs with a fragment of the message it must produce. A value of the wrong JSON
  // type, like the numeric path, must also come back as an error text and a null clip.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"curves": [{"path": "Hips", "position": [[0, [1, 2]]]}]})", "3 number"},
      {R"({"curves": [{"path": "Hips", "position": [[0, [0,0,0], "wobbly"]]}]})", "interpolation"},
      {R"({"curves": [{"path": "Hips"}]})", "has none of"},
      {R"({"curves": [{"path": "", "float": [[0, 1]]}]})", "property"},
      {R"({"wrapMode": "Sometimes"})", "wrapMode"},
      {R"({"events": [{"time": 1}]})", "operation"},
      {R"([1, 2])", "JSON object"},
      {R"({"curves": [{"path": 3, "scale": [[0, [1, 1, 1]]]}]})", "type must be string"},
  };
  for (const auto& [recipe, reason] : cases) {
    std::string error;
    EXPECT_EQ(AnimationClip::Parse(recipe, "bad", error), nullptr) << recipe;
    EXPECT_NE(error.find(reason), std::string::npos) << recipe << " -> " << error;
  }
}

TEST(AnimationClipTest, WrapModesMapTimeAtTheBoundaries) {
  struct Case {
    WrapMode mode;
    float time;
    float expected;
  };
  // The clip is 2 s long. Loop maps exactly 2 to 0, the start of the next pass, and -0.5 to 2 -
  // 0.5 = 1.5. PingPong runs back after the end, so 2.5 becomes 4 - 2.5 = 1.5 and 4 is the start
  // again. Once and ClampForever stop at the nearest end.
  const Case cases[] = {
      {WrapMode::Loop, 2.0f, 0.0f},          {WrapMode::Loop, 2.5f, 0.5f},
      {WrapMode::Loop, -0.5f, 1.5f},         {WrapMode::PingPong, 2.5f, 1.5f},
      {WrapMode::PingPong, 4.0f, 0.0f},      {WrapMode::Once, 2.5f, 2.0f},
      {WrapMode::ClampForever, -1.0f, 0.0f},
  };
  for (const Case& test : cases)
    EXPECT_FLOAT_EQ(WrapTime(test.time, 2.0f, test.mode), test.expected)
        << int(test.mode) << " at " << test.time;
}

// Every recipe the game ships reads: clips as clips, controllers (they have layers) as
// controllers, with the clips they name.
TEST(AnimationClipTest, EveryShippedRecipeReads) {
  std::string assets = SALVO_SOURCE_DIR "/assets";
  int recipes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(assets + "/clips")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::string name = entry.path().stem().string();
    // The quoted word "layers" anywhere in the text marks a controller, so a clip recipe must not
    // contain it.
    bool ok = text.str().find("\"layers\"") != std::string::npos
                  ? AnimatorController::Parse(text.str(), name, assets, error) != nullptr
                  : AnimationClip::Parse(text.str(), name, error) != nullptr;
    EXPECT_TRUE(ok) << entry.path() << ": " << error;
    ++recipes;
  }
  // Without a lower bound, an empty folder would pass with nothing checked.
  EXPECT_GE(recipes, 25);
}

// The shipped clips name only parts of the layouts in assets/clips/README.md.
TEST_F(AnimTest, ShippedClipsAnimateTheDocumentedParts) {
  // Builds a hierarchy from paths. Each is split at its last slash, so "Hips/Spine/Head" puts Head
  // under the object found at "Hips/Spine". A parent must therefore be listed before its children.
  auto build = [&](const char* name, std::initializer_list<const char*> paths) {
    SceneObject& root = world.CreateObject(name);
    for (std::string_view path : paths) {
      size_t slash = path.rfind('/');
      Transform* parent = slash == std::string_view::npos
                              ? &root.transform
                              : root.transform.Find(path.substr(0, slash));
      world.CreateObject(path.substr(slash + 1), parent);
    }
    return &root;
  };
  SceneObject* humanoid =
      build("Humanoid", {"Hips", "Hips/Spine", "Hips/Spine/Head", "Hips/Spine/ArmL",
                         "Hips/Spine/ArmL/ForearmL", "Hips/Spine/ArmR", "Hips/Spine/ArmR/ForearmR",
                         "Hips/LegL", "Hips/LegL/ShinL", "Hips/LegR", "Hips/LegR/ShinR"});
  SceneObject* beast = build(
      "Beast", {"Torso", "Torso/Neck", "Torso/Neck/Head", "Torso/Neck/Head/Jaw", "Torso/LegFL",
                "Torso/LegFL/ShinFL", "Torso/LegFR", "Torso/LegFR/ShinFR", "Torso/LegBL",
                "Torso/LegBL/ShinBL", "Torso/LegBR", "Torso/LegBR/ShinBR", "Torso/Tail"});
  SceneObject* weapon = build(
      "Firearm", {"Weapon", "Weapon/Slide", "Weapon/Bolt", "Weapon/Magazine", "Weapon/Trigger"});
  SceneObject* drone = build("Drone", {"Turret", "Turret/Barrel"});
  SceneObject* hand = build("Hand", {"Model", "Model/Detonator", "Model/Detonator/Button"});
  SceneObject* pivot = build("Pivot", {});
  SceneObject* slots = build("WeaponSlots", {"Highlight"});
  // The first matching prefix wins, so "weapon_breath" has to come before the shorter "weapon_",
  // or those clips would be checked against the firearm's parts.
  const std::pair<const char*, SceneObject*> layouts[] = {
      {"zombie_", humanoid}, {"soldier_", humanoid}, {"beast_", beast},        {"drone_", drone},
      {"camera_", pivot},    {"holder_", pivot},     {"weapon_breath", pivot}, {"weapon_", weapon},
      {"hud_slot_", slots},  {"hand_", hand},        {"prop_", pivot}};
  std::string assets = SALVO_SOURCE_DIR "/assets";
  for (const auto& entry : std::filesystem::directory_iterator(assets + "/clips")) {
    std::string name = entry.path().stem().string();
    // Controllers are told apart by the end of their file name here, so a controller named
    // otherwise would be loaded as a clip.
    if (entry.path().extension() != ".json" || name.ends_with("_controller")) continue;
    // This local hides the fixture's body for the rest of the loop.
    SceneObject* body = nullptr;
    for (const auto& [prefix, layout] : layouts)
      if (!body && name.starts_with(prefix)) body = layout;
    ASSERT_NE(body, nullptr) << name << " fits no documented layout";
    auto clip = AnimationClips::Load(assets, name);
    ASSERT_NE(clip, nullptr) << name;
    // An empty path means the root itself. The pivot layout has no children, so its clips may use
    // no other path.
    for (const AnimationCurve& curve : clip->Curves())
      EXPECT_TRUE(curve.Path().empty() || body->transform.Find(curve.Path()))
          << name << " names \"" << curve.Path() << "\"";
  }
}

}  // namespace
