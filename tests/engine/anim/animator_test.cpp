/*
 * Drives Animator behaviours from inline controller recipes and checks which state each layer is
 * in, how the layers mix, and how far the body moves. AnimatorWith attaches the recipe, the test
 * sets parameters by name, and Frames advances time so that transitions can be taken. Timed tests
 * step by kStep, a sixteenth of a second, which lets a transition be pinned to a single frame. The
 * last test steps no frames and gives faulty recipes straight to the controller parser.
 */
#include "AnimTestSupport.h"
#include "engine/anim/AnimatorController.h"

namespace {

// An inline clip holding the named parts at x = value, looping over a second.
std::string Holding(float value, std::initializer_list<const char*> paths) {
  std::string curves;
  for (const char* path : paths) {
    if (!curves.empty()) curves += ",";
    // As both keys are equal, the part's x does not depend on the time within the clip, only on
    // how states and layers are weighted.
    curves += std::string(R"({"path": ")") + path + R"(", "position": [[0, [)" +
              std::to_string(value) + R"(,0,0]], [1, [)" + std::to_string(value) + R"(,0,0]]]})";
  }
  return R"({"wrapMode": "Loop", "curves": [)" + curves + "]}";
}

constexpr float kStep = 0.0625f;  // exact in binary, so exit times land on frames

class AnimatorTest : public AnimTest {
 protected:
  Animator& AnimatorWith(const std::string& recipe, SceneObject* on = nullptr) {
    // The controller text arrives after the behaviour is attached, so it has to be read later,
    // when a call or a frame first needs it.
    auto* animator = (on ? on : body)->AddBehaviour<Animator>();
    animator->controller = recipe;  // inline recipe text, as a scene may give it
    return *animator;
  }
  // Finds the state by trying known names, since the state info answers IsName but is not asked
  // for a name here. A state that is not in the list comes back as "?", so a test that uses new
  // names must add them.
  static std::string Current(const Animator& animator, int layer = 0) {
    for (const char* name : {"A", "B", "C", "X", "Y", "Walk", "Idle", "Halt", "Run"})
      if (animator.GetCurrentAnimatorStateInfo(layer).IsName(name)) return name;
    return "?";
  }
};

// One trigger serves one transition. Layers are tried in order, so the base layer takes Go first
// for A to B and the upper layer finds it already cleared. Only when the base layer rests in C,
// which has no way out, does Go reach the upper layer and move X to Y.
TEST_F(AnimatorTest, ATriggerIsTakenByOneTransitionOnceAndWaitsUntilThen) {
  Animator& animator = AnimatorWith(R"({
    "parameters": [{"name": "Go", "type": "trigger"}],
    "layers": [
      {"states": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
       "transitions": [
         {"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]},
         {"from": "B", "to": "C", "conditions": [{"parameter": "Go", "mode": "If"}]}]},
      {"name": "Upper", "states": [{"name": "X"}, {"name": "Y"}],
       "transitions": [{"from": "X", "to": "Y", "conditions": [{"parameter": "Go", "mode": "If"}]}]}]})");
  animator.SetTrigger("Go");
  // Five frames leave time for a trigger that was not cleared to carry the state on from B to C.
  Frames(5);
  EXPECT_EQ(Current(animator), "B") << "not on to C in the same or a later frame";
  EXPECT_EQ(Current(animator, 1), "X") << "the base layer took it first";
  EXPECT_FALSE(animator.GetBool("Go"));
  animator.SetTrigger("Go");
  Frames(1);
  EXPECT_EQ(Current(animator), "C");
  EXPECT_EQ(Current(animator, 1), "X");
  // Nothing in C wants it, so it stays set for the upper layer.
  animator.SetTrigger("Go");
  Frames(1);
  EXPECT_EQ(Current(animator, 1), "Y");
  animator.SetTrigger("Go");
  Frames(3);
  EXPECT_TRUE(animator.GetBool("Go")) << "no taker: still set";
  animator.ResetTrigger("Go");
  EXPECT_FALSE(animator.GetBool("Go"));
}

// An exit time of 0.75 is 12 steps, so nothing happens after 11 and the blend begins on the
// twelfth. It lasts 0.25 s, or 4 steps: still blending at step 15, finished at step 16.
TEST_F(AnimatorTest, ExitTimeTransitionStartsAtItsMomentAndBlendsForItsDuration) {
  Animator& animator = AnimatorWith(R"({
    "layers": [{"states": [
        {"name": "Walk", "clip": {"wrapMode": "Loop", "length": 1}},
        {"name": "Idle", "clip": {"wrapMode": "Loop", "length": 1}}],
      "transitions": [{"from": "Walk", "to": "Idle", "exitTime": 0.75, "duration": 0.25}]}]})");
  Frames(11, kStep);
  EXPECT_FALSE(animator.IsInTransition(0));
  Frames(1, kStep);
  EXPECT_TRUE(animator.IsInTransition(0));
  EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Idle"));
  Frames(3, kStep);
  EXPECT_TRUE(animator.IsInTransition(0));
  // While blending, the state being left is still the current one and its time keeps running; the
  // target is reported as the next state.
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 15 * kStep);
  Frames(1, kStep);
  EXPECT_FALSE(animator.IsInTransition(0));
  // A layer given no name is called "Base Layer", and a state answers to its name with the layer
  // in front as well as to the bare name.
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
  // Idle's clock started with the blend, not at its end, so it has already run 4 steps.
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 4 * kStep);
}

// The exit time is a point that each loop passes, not a threshold that stays met. Halt is set at
// 0.625, after the first loop's 0.5, so Walk goes on through step 23 (1.4375) and leaves at step
// 24 (1.5).
TEST_F(AnimatorTest, AnExitTimeOnALoopIsAMomentThatConditionsMustMeet) {
  Animator& animator = AnimatorWith(R"({
    "parameters": [{"name": "Halt", "type": "bool"}],
    "layers": [{"states": [
        {"name": "Walk", "clip": {"wrapMode": "Loop", "length": 1}}, {"name": "Halt"}],
      "transitions": [{"from": "Walk", "to": "Halt", "exitTime": 0.5,
                       "conditions": [{"parameter": "Halt", "mode": "If"}]}]}]})");
  Frames(10, kStep);  // 0.625: past this loop's moment
  animator.SetBool("Halt", true);
  Frames(13, kStep);
  EXPECT_EQ(Current(animator), "Walk");
  Frames(1, kStep);  // 1.5
  EXPECT_EQ(Current(animator), "Halt");
}

TEST_F(AnimatorTest, ConditionsCompareParametersByTheirMode) {
  struct Case {
    const char* parameter;
    const char* condition;
    // The lambdas in the table capture nothing, so they convert to plain function pointers.
    void (*set)(Animator&);
    bool taken;
  };
  // Greater is strict: 0.5 is not above 0.5, nor 2 above 2. Setting the int parameter to 2.7 as a
  // float must drop the fraction and match 2, where rounding would give 3.
  const Case cases[] = {
      {"f", R"("mode": "Greater", "threshold": 0.5)", [](Animator& a) { a.SetFloat("f", 0.6f); },
       true},
      {"f", R"("mode": "Greater", "threshold": 0.5)", [](Animator& a) { a.SetFloat("f", 0.5f); },
       false},
      {"f", R"("mode": "Less", "threshold": 0.5)", [](Animator& a) { a.SetFloat("f", 0.6f); },
       false},
      {"i", R"("mode": "Equals", "threshold": 2)", [](Animator& a) { a.SetInteger("i", 2); }, true},
      {"i", R"("mode": "Equals", "threshold": 2)", [](Animator& a) { a.SetFloat("i", 2.7f); },
       true},
      {"i", R"("mode": "Equals", "threshold": 2)", [](Animator& a) { a.SetInteger("i", 3); },
       false},
      {"i", R"("mode": "NotEqual", "threshold": 2)", [](Animator& a) { a.SetInteger("i", 2); },
       false},
      {"i", R"("mode": "Greater", "threshold": 2)", [](Animator& a) { a.SetInteger("i", 2); },
       false},
      {"b", R"("mode": "If")", [](Animator& a) { a.SetBool("b", true); }, true},
      {"b", R"("mode": "IfNot")", [](Animator& a) { a.SetBool("b", true); }, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.condition);
    // Each case needs its own object, so that an animator from an earlier case cannot affect the
    // reading.
    SceneObject& holder = world.CreateObject("Holder");
    // The condition text goes in after the parameter's name, so a case supplies just the remaining
    // members, such as "mode": "Greater", "threshold": 0.5.
    Animator& animator = AnimatorWith(std::string(R"({
      "parameters": [{"name": "f", "type": "float"}, {"name": "i", "type": "int"},
                     {"name": "b", "type": "bool"}],
      "layers": [{"states": [{"name": "A"}, {"name": "B"}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": ")") +
                                          test.parameter + "\", " + test.condition + "}]}]}]}",
                                      &holder);
    test.set(animator);
    Frames(1);
    EXPECT_EQ(Current(animator), test.taken ? "B" : "A");
    world.Destroy(holder);
  }
}

// The upper layer has weight 0.5, so the arm is half walk and half aim: 0.5 * 1 + 0.5 * 9 = 5. Its
// mask names the spine and covers the arm below it, but not the hips, though its clip keys them
// too.
TEST_F(AnimatorTest, LayersOverrideByWeightOnTheirMaskAndBlendsMixStates) {
  Animator& animator = AnimatorWith(
      R"({"layers": [
        {"states": [{"name": "Walk", "clip": )" +
      Holding(1, {"Hips", "Hips/Spine/ArmR"}) + R"(}, {"name": "Run", "clip": )" +
      Holding(5, {"Hips", "Hips/Spine/ArmR"}) + R"(}]},
        {"name": "Aim", "weight": 0.5, "mask": ["Hips/Spine"],
         "states": [{"name": "Aim", "clip": )" +
      Holding(9, {"Hips", "Hips/Spine/ArmR"}) + R"(}]}]})");
  Frames(1, kStep);
  EXPECT_NEAR(X(hips), 1.0f, 1e-4f) << "outside the upper layer's mask";
  EXPECT_NEAR(X(arm), 5.0f, 1e-4f);
  animator.CrossFade("Run", 0.25f);
  // Two of the fade's four steps put the base layer at 1 + 0.5 * (5 - 1) = 3. The arm then mixes
  // that with aim: 0.5 * 3 + 0.5 * 9 = 6.
  Frames(2, kStep);
  EXPECT_NEAR(X(hips), 3.0f, 1e-4f) << "halfway from walk to run";
  EXPECT_NEAR(X(arm), 6.0f, 1e-4f);
  animator.SetLayerWeight(animator.GetLayerIndex("Aim"), 0.0f);
  // The last two steps complete the fade, and with the upper layer at weight 0 the arm shows Run's
  // 5 alone.
  Frames(2, kStep);
  EXPECT_NEAR(X(arm), 5.0f, 1e-4f);
}

// Curves on the empty path move the body itself: 2 units forward and 90 degrees of turn each
// second. The animator reports each frame's share as a delta whether or not it applies it, so an
// owner can move the body instead.
TEST_F(AnimatorTest, RootMotionMovesTheBodyAlongItsFacingOrIsLeftToTheOwner) {
  const std::string recipe = R"({"layers": [{"states": [{"name": "Walk", "clip":
      {"wrapMode": "Loop", "curves": [
        {"path": "", "position": [[0, [0, 0, 0]], [1, [0, 0, 2]]]},
        {"path": "", "euler": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]}}]}]})";
  for (bool apply : {true, false}) {
    SCOPED_TRACE(apply);
    SceneObject& walker = world.CreateObject("Walker");
    // Starting off at an angle shows that the forward motion is turned by the body's facing and
    // not added along the world's z axis.
    walker.transform.SetRotation(Math::Euler(0, 90, 0));
    Animator& animator = AnimatorWith(recipe, &walker);
    animator.applyRootMotion = apply;
    Frames(1, kStep);
    EXPECT_NEAR(
        Math::Distance(animator.DeltaPosition(), Math::Euler(0, 90, 0) * Vec3(0, 0, 2 * kStep)),
        0.0f, 1e-4f);
    EXPECT_NEAR(Math::Angle(animator.DeltaRotation(), Math::Euler(0, 90 * kStep, 0)), 0.0f, 0.01f);
    // The clip wraps at each full second. That jump from 90 degrees back to 0 must not count as
    // motion: two seconds have to add up to 180 degrees, taking the body from 90 to 270.
    Frames(31, kStep);  // two seconds in all, over a loop's end
    if (apply) {
      EXPECT_NEAR(Math::Angle(walker.transform.Rotation(), Math::Euler(0, 270, 0)), 0.0f, 0.05f);
      // Walking while turning a quarter a second traces arcs: back to the start after 4 s.
      Frames(32, kStep);
      EXPECT_NEAR(Math::Magnitude(walker.transform.Position()), 0.0f, 0.01f);
    } else {
      EXPECT_EQ(walker.transform.Position(), Math::kZero);
      EXPECT_LT(Math::Angle(walker.transform.Rotation(), Math::Euler(0, 90, 0)), 0.01f);
    }
  }
}

// The state's own speed is multiplied by the parameter: 0.5 * 4 = 2. One second therefore plays
// two loops, passing the event at 0.5 twice. The normalised time counts whole loops and reads 2,
// while the length stays that of the clip at normal speed.
TEST_F(AnimatorTest, SpeedParameterDrivesTimeEventsAndStateInfo) {
  Animator& animator = AnimatorWith(R"({
    "parameters": [{"name": "Pace", "type": "float", "default": 1}],
    "layers": [{"states": [{"name": "Walk", "speed": 0.5, "speedParameter": "Pace", "tag": "Moving",
      "clip": {"wrapMode": "Loop", "length": 1,
               "events": [{"time": 0.5, "operation": "Step", "argument": 1}]}}]}]})");
  animator.SetFloat("Pace", 4.0f);
  Frames(16, kStep);
  AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(info.normalizedTime, 2.0f);
  EXPECT_FLOAT_EQ(info.speed, 2.0f);
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  EXPECT_TRUE(info.loop);
  EXPECT_TRUE(info.IsTag("Moving"));
  EXPECT_FALSE(info.IsName("Run"));
  EXPECT_EQ(events->steps.size(), 2u);
  // The full path is the layer's name, a dot and the state's name, hashed with the same function
  // callers use.
  EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Walk"));
}

TEST_F(AnimatorTest, LookAtTurnsTheHeadWithinItsClampAfterTheIkPass) {
  struct Case {
    float headWeight;
    float clamp;
    float expectedYaw;  // the target is 135 degrees to the right of the head's rest forward
  };
  // Full weight without a clamp reaches the target's 135 degrees. A clamp of 0.5 stops the head at
  // 90, and a head weight of 0.5 goes half the way, 67.5.
  const Case cases[] = {{1.0f, 0.0f, 135.0f}, {1.0f, 0.5f, 90.0f}, {0.5f, 0.0f, 67.5f}};
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.headWeight << " clamp " << test.clamp);
    SceneObject& holder = world.CreateObject("Holder");
    Transform& head = world.CreateObject("Head", &holder.transform).transform;
    // The clip keys the head to its rest rotation, so each frame's look-at starts from the same
    // pose. The layer's ikPass is what makes OnAnimatorIK be called.
    Animator& animator = AnimatorWith(R"({"lookAt": {"head": "Head"},
      "layers": [{"ikPass": true, "states": [{"name": "Still", "clip":
        {"wrapMode": "Loop", "curves": [{"path": "Head", "euler": [[0, [0, 0, 0]], [1, [0, 0, 0]]]}]}}]}]})",
                                      &holder);
    animator.SetLookAtPosition(Math::Euler(0, 135, 0) * Vec3(0, 0, 5));
    animator.SetLookAtWeight(1.0f, 0.0f, test.headWeight, 0.0f, test.clamp);
    events->ikLayers.clear();
    Frames(3);
    EXPECT_LT(Math::Angle(head.Rotation(), Math::Euler(0, test.expectedYaw, 0)), 0.05f)
        << "the same each frame, not added up";
    EXPECT_TRUE(events->ikLayers.empty()) << "OnAnimatorIK goes to the animator's own object";
    // The same frame now has a receiver on the animator's object, which hears layer 0 exactly
    // once.
    holder.AddBehaviour<EventLog>();
    Frames(1);
    EXPECT_EQ(holder.GetBehaviour<EventLog>()->ikLayers, std::vector<int>{0});
    world.Destroy(holder);
  }
}

TEST_F(AnimatorTest, BadControllersSayWhatIsWrong) {
  // Each expected text is just a fragment, so messages may be reworded around it. The recipe with
  // the vector parameter has an empty layer list too, yet the parameter's fault is the one it must
  // report.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"layers": [{"states": [{"name": "A"}],
          "transitions": [{"from": "A", "to": "Nowhere", "exitTime": 1}]}]})",
       "unknown state"},
      {R"({"parameters": [{"name": "f", "type": "float"}], "layers": [{"states": [{"name": "A"}],
          "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "f", "mode": "If"}]}]}]})",
       "does not suit"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]}]})",
       "conditions or an exit time"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A",
          "conditions": [{"parameter": "ghost", "mode": "If"}]}]}]})",
       "unknown parameter"},
      {R"({"layers": [{"states": [{"name": "A", "clip": "no_such_clip"}]}]})", "does not load"},
      {R"({"parameters": [{"name": "p", "type": "vector"}], "layers": []})", "type is"},
      {R"({"layers": []})", "at least one layer"},
      {R"({"layers": [{"states": [{"name": "A"}], "ikPass": "yes"}]})", "type must be boolean"},
  };
  for (const auto& [recipe, reason] : cases) {
    std::string error;
    // The parser takes the assets folder because clips named by a state are loaded while the
    // controller is read, so a missing one makes the whole parse fail.
    EXPECT_EQ(AnimatorController::Parse(recipe, "bad", world.AssetsRoot(), error), nullptr)
        << recipe;
    EXPECT_NE(error.find(reason), std::string::npos) << recipe << " -> " << error;
  }
}

}  // namespace
