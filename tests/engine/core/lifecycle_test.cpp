/*
 * Pins down when behaviour hooks run, when creation and removal take effect, how physics steps
 * follow time, and how transforms follow their parents. A test builds a small scene, advances it
 * with Frames, then compares the shared journal, a counter or a position with the expected
 * outcome. Clearing the journal partway drops the entries made during setup, so the list that
 * follows covers one stretch of frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestClasses.h"

using ::testing::ElementsAre;

namespace {

class OnlyUpdates : public Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

// Creates one child, during its first Update, while the world is in the middle of a frame. The
// flag keeps later updates from adding more.
class Spawner : public Behaviour {
 public:
  void Update() override {
    if (spawned) return;
    spawned = true;
    SceneObject& child = Owner().GetWorld().CreateObject("child");
    // The label is set after the attach has returned, so the child's Awake and OnEnable are still
    // journalled under "r".
    child.AddBehaviour<Recorder>()->label = "child";
  }
  bool spawned = false;
};

// Asks for removal from inside an Update. The handle is tested first because it reads empty once
// the victim is gone, and dereferencing it then would be wrong.
class Killer : public Behaviour {
 public:
  Ref<SceneObject> victim;
  void Update() override {
    if (victim) Owner().GetWorld().Destroy(*victim);
  }
};

class PhysicsCounter : public Behaviour {
 public:
  int steps = 0;
  float seenDelta = 0.0f;
  void FixedUpdate() override {
    ++steps;
    // Read inside the step, where the delta is expected to be the fixed step length and not the
    // frame's.
    seenDelta = Time::DeltaTime();
  }
};

class LifecycleTest : public WorldTest {
 protected:
  // The base constructor has already registered the shared classes; this adds the ones local to
  // these tests.
  LifecycleTest() {
    RegisterClass<OnlyUpdates>("OnlyUpdates");
    RegisterClass<Spawner>("Spawner");
    RegisterClass<Killer>("Killer");
    RegisterClass<PhysicsCounter>("PhysicsCounter");
  }
  Recorder& AddRecorder(SceneObject& object, const char* label) {
    auto* recorder = object.AddBehaviour<Recorder>();
    recorder->label = label;
    return *recorder;
  }
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAndAttachOrder) {
  SceneObject& object = world.CreateObject("thing");
  // Awake and OnEnable of each behaviour happen as it is attached, under its default label.
  AddRecorder(object, "a");
  AddRecorder(object, "b");
  Journal().clear();
  Frames(1);
  // Hooks are grouped by kind and not by object: both Starts come before either Update, and both
  // Updates before either LateUpdate.
  EXPECT_THAT(Journal(), ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                     "b.LateUpdate"));
  Journal().clear();
  world.Destroy(object);
  EXPECT_TRUE(Journal().empty()) << "removal waits for the end of the frame";
  // The doomed object still gets its whole last frame. Then both behaviours are disabled before
  // either is destroyed.
  Frames(1);
  EXPECT_THAT(Journal(), ElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                     "a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"));
}

TEST_F(LifecycleTest, OnlyOverriddenHooksAreCalled) {
  // The mask holds the Update bit and nothing else, so it is derived from what the class
  // overrides.
  EXPECT_EQ(ClassOf<OnlyUpdates>().hooks, uint32_t(kHookUpdate));
  EXPECT_EQ(ClassOf<Recorder>().hooks & kHookOnGUI, 0u);
  SceneObject& object = world.CreateObject("thing");
  auto* counter = object.AddBehaviour<OnlyUpdates>();
  Frames(3);
  EXPECT_EQ(counter->updates, 3);
}

TEST_F(LifecycleTest, DeactivationDisablesTheTreeAndReactivationDoesNotWakeAgain) {
  SceneObject& parent = world.CreateObject("parent");
  SceneObject& child = world.CreateObject("child", &parent.transform);
  AddRecorder(child, "c");
  Frames(1);
  Journal().clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  // Switching off the parent leaves the child's own flag on; only its effective state changes.
  EXPECT_TRUE(child.ActiveSelf());
  // This frame adds nothing to the journal, so OnDisable is followed directly by OnEnable. Awake
  // and Start do not appear again, as both ran before the journal was cleared.
  Frames(1);
  parent.SetActive(true);
  Frames(1);
  EXPECT_THAT(Journal(), ElementsAre("c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
  SceneObject& object = world.CreateObject("sleeper");
  // Must come before the attach, which would otherwise wake the behaviour at once. The delay also
  // means that Awake already sees the label "s".
  object.SetActive(false);
  AddRecorder(object, "s");
  Frames(2);
  EXPECT_TRUE(Journal().empty());
  object.SetActive(true);
  Frames(1);
  EXPECT_THAT(Journal(),
              ElementsAre("s.Awake", "s.OnEnable", "s.Start", "s.Update", "s.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAHookStartNextFrame) {
  world.CreateObject("spawner").AddBehaviour<Spawner>();
  Frames(1);
  // The child wakes inside the frame that made it, but Start, Update and even that frame's
  // LateUpdate are held back until the next one.
  EXPECT_THAT(Journal(), ElementsAre("r.Awake", "r.OnEnable"));
  Journal().clear();
  Frames(1);
  EXPECT_THAT(Journal(), ElementsAre("child.Start", "child.Update", "child.LateUpdate"));
}

TEST_F(LifecycleTest, RemovalDuringIterationIsSafeAndRefsReadEmpty) {
  SceneObject& victim = world.CreateObject("victim");
  AddRecorder(victim, "v");
  // Plain references would dangle once the victim is gone. Handles to the object and to its
  // behaviour can still be asked, and both must read empty.
  Ref<SceneObject> handle = &victim;
  Ref<Recorder> recorder = victim.GetBehaviour<Recorder>();
  // The killer asks for removal mid-frame; the victim goes at the frame's end.
  world.CreateObject("killer").AddBehaviour<Killer>()->victim = &victim;
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(recorder);
  EXPECT_EQ(world.Find("victim"), nullptr);
  Frames(2);  // the killer's reference is empty now: nothing happens
}

TEST_F(LifecycleTest, DestroyImmediateEmptiesRefsAtOnceAndDelayedRemovalWaits) {
  SceneObject& now = world.CreateObject("now");
  Ref<SceneObject> nowRef = &now;
  world.DestroyImmediate(now);
  // Checked without running a frame, since the immediate form does not wait for the frame's end.
  EXPECT_FALSE(nowRef);

  SceneObject& later = world.CreateObject("later");
  Ref<SceneObject> laterRef = &later;
  world.Destroy(later, 0.5f);
  // 29 frames are about 0.483 s, short of the delay, and two more make about 0.517 s. The 30th
  // frame falls on the limit itself, where float rounding could decide, so it is not checked
  // alone.
  Frames(29);
  EXPECT_TRUE(laterRef);
  Frames(2);
  EXPECT_FALSE(laterRef);
}

TEST_F(LifecycleTest, PhysicsStepsFollowTheAccumulatorAndReportTheStepLength) {
  auto* counter = world.CreateObject("body").AddBehaviour<PhysicsCounter>();
  Time::SetFixedDeltaTime(0.02f);
  Frames(60);  // one second
  // One second holds 50 steps of 0.02 s. A frame is shorter than a step, so some frames run none,
  // and the remainder left over may shift the count by one.
  EXPECT_NEAR(counter->steps, 50, 1);
  EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f);
  // With time stopped nothing is added to the accumulator, so no number of frames brings another
  // step.
  Time::SetTimeScale(0.0f);
  int before = counter->steps;
  Frames(30);
  EXPECT_EQ(counter->steps, before);
}

TEST_F(LifecycleTest, AHugeTimeScaleIsHeldToItsRangeAndAFrameCatchesUpOnlySoFar) {
  auto* counter = world.CreateObject("body").AddBehaviour<PhysicsCounter>();
  Time::SetFixedDeltaTime(0.02f);
  // Pairs of asked and taken scale: too large is held to the maximum, negative becomes 0, NaN
  // falls back to normal speed, and a value in range is kept.
  const std::pair<float, float> scales[] = {
      {1e30f, Time::kMaxTimeScale}, {-3.0f, 0.0f}, {std::nanf(""), 1.0f}, {2.0f, 2.0f}};
  for (auto [asked, taken] : scales) {
    Time::SetTimeScale(asked);
    EXPECT_EQ(Time::TimeScale(), taken) << asked;
  }
  Frames(1);
  // Even past the range (set behind the clamp's back), a frame steps physics through at most
  // the longest frame and returns.
  world.Time().timeScale = 3e7f;
  // Whole steps in the longest frame, plus one for a remainder carried over from the frame before.
  // A longest frame of 0.33 s, say, would give 16 + 1 = 17, so a frame may take 16 or 17 steps.
  const int mostSteps = int(world.Time().maximumDeltaTime / 0.02f) + 1;
  for (int frame = 0; frame < 3; ++frame) {
    int before = counter->steps;
    Frames(1);
    EXPECT_LE(counter->steps - before, mostSteps);
    EXPECT_GE(counter->steps - before, mostSteps - 1);
  }
  Time::SetTimeScale(1.0f);
}

TEST_F(LifecycleTest, ParentChangesKeepWorldPlacementAndActivity) {
  SceneObject& parent = world.CreateObject("parent");
  parent.transform.SetPosition({10, 0, 0});
  parent.transform.SetRotation(Math::Euler(0, 90, 0));
  SceneObject& child = world.CreateObject("child");
  child.transform.SetPosition({10, 0, 5});
  // Called without a second argument this keeps the world position and works out a new local one.
  // Passing false keeps the local values instead, as the next test does.
  child.transform.SetParent(&parent.transform);
  EXPECT_NEAR(glm::distance(child.transform.Position(), Vec3(10, 0, 5)), 0.0f, 1e-4f);
  // Parent turned 90° right: its forward is +X, so the child sits 5 m to its left.
  EXPECT_NEAR(glm::distance(child.transform.LocalPosition(), Vec3(-5, 0, 0)), 0.0f, 1e-4f);
  Vec3 point(1, 2, 3);
  EXPECT_NEAR(
      glm::distance(child.transform.InverseTransformPoint(child.transform.TransformPoint(point)),
                    point),
      0.0f, 1e-4f);
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  // The child was inactive only through its parent and its own flag stayed on, so detaching it
  // makes it active again.
  child.transform.SetParent(nullptr);
  EXPECT_TRUE(child.ActiveInHierarchy());
  EXPECT_EQ(world.Find("child"), &child);
}

// World values are kept between reads: each change at or above a transform must reach every
// read below it, however the reads and changes interleave.
TEST_F(LifecycleTest, WorldPlacementFollowsEveryChangeAboveIt) {
  SceneObject& root = world.CreateObject("Root");
  SceneObject& arm = world.CreateObject("Arm", &root.transform);
  SceneObject& hand = world.CreateObject("Hand", &arm.transform);
  arm.transform.SetLocalPosition({0, 1, 0});
  hand.transform.SetLocalPosition({0, 0, 1});
  EXPECT_NEAR(glm::distance(hand.transform.Position(), Vec3(0, 1, 1)), 0.0f, 1e-5f);
  // Compared only for being equal or different; how far it moves per change is left open.
  uint32_t seen = hand.transform.Version();

  root.transform.SetLocalPosition({5, 0, 0});  // read since: the change walks down
  EXPECT_NEAR(glm::distance(hand.transform.Position(), Vec3(5, 1, 1)), 0.0f, 1e-5f);
  EXPECT_NE(hand.transform.Version(), seen);
  seen = hand.transform.Version();
  EXPECT_EQ(hand.transform.Version(), seen) << "reading changes nothing";

  // Two changes in a row without a read, so the second meets values that are already out of date.
  // The hand's (0, 0, 1) turns to (1, 0, 0), the arm's offset makes it (1, 1, 0), doubling gives
  // (2, 2, 0), and the root adds 5 for (7, 2, 0).
  arm.transform.SetLocalRotation(Math::Euler(0, 90, 0));  // not read in between
  root.transform.SetLocalScale({2, 2, 2});
  EXPECT_NEAR(glm::distance(hand.transform.Position(), Vec3(7, 2, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(hand.transform.Forward(), Vec3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(hand.transform.LossyScale(), Vec3(2)), 0.0f, 1e-5f);
  EXPECT_NE(hand.transform.Version(), seen);

  SceneObject& other = world.CreateObject("Other");
  other.transform.SetPosition({0, 10, 0});
  // Keeps the arm's local offset and turn but leaves the old root's scale behind: (0, 10, 0) plus
  // (0, 1, 0) plus (1, 0, 0) is (1, 11, 0).
  arm.transform.SetParent(&other.transform, false);
  EXPECT_NEAR(glm::distance(hand.transform.Position(), Vec3(1, 11, 0)), 0.0f, 1e-5f);
}

TEST_F(LifecycleTest, FindsByNamePathTagAndClass) {
  SceneObject& root = world.CreateObject("Root");
  SceneObject& arm = world.CreateObject("Arm", &root.transform);
  SceneObject& hand = world.CreateObject("Hand", &arm.transform);
  hand.tag = Name("Player");
  auto* damageable = hand.AddBehaviour<Damageable>();
  EXPECT_EQ(world.Find("Root/Arm/Hand"), &hand);
  // A path with one wrong part finds nothing, even though its first part exists.
  EXPECT_EQ(world.Find("Root/Leg"), nullptr);
  EXPECT_EQ(world.FindWithTag("Player"), &hand);
  EXPECT_EQ(world.FindFirst<Damageable>(), damageable);
  EXPECT_EQ(world.FindFirst(ClassOf<Damageable>()), damageable);
  EXPECT_EQ(root.GetBehaviourInChildren<Damageable>(), damageable);
  // The behaviour sits on hand itself, so the upward search includes the object it starts from.
  EXPECT_EQ(hand.GetBehaviourInParent<Damageable>(), damageable);
  // Switches off the middle of the chain. The hand's own flag is still on, yet searches by tag and
  // by class must now pass it over.
  arm.SetActive(false);
  EXPECT_EQ(world.FindWithTag("Player"), nullptr);
  EXPECT_EQ(world.FindFirst<Damageable>(), nullptr);
}

}  // namespace
