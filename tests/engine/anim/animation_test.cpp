/*
 * Plays clips through the Animation behaviour and checks the poses, events and playing states that
 * result. Slide and Hold write recipe text, Clip parses it, AnimationWith adds the clips under
 * names, and the test then plays them and steps the world with Frames. A held part has the same x
 * at any time, so the x read back shows directly how the weights were mixed. Tests that run
 * several cases on the one body retire each Animation before adding the next.
 */
#include "AnimTestSupport.h"

namespace {

// Hips slide along x from `from` to `to` over one second.
std::string Slide(float from, float to, const char* wrap = "Once", const char* path = "Hips") {
  return std::string(R"({"wrapMode": ")") + wrap + R"(", "curves": [{"path": ")" + path +
         R"(", "position": [[0, [)" + std::to_string(from) + R"(,0,0]], [1, [)" +
         std::to_string(to) + R"(,0,0]]]}]})";
}

// Holds every named part at x = value.
std::string Hold(float value, std::initializer_list<const char*> paths) {
  std::string curves;
  for (const char* path : paths) {
    if (!curves.empty()) curves += ",";
    // Both keys carry the same value. The second is there to give the clip a length of one second
    // to loop over.
    curves += std::string(R"({"path": ")") + path + R"(", "position": [[0, [)" +
              std::to_string(value) + R"(,0,0]], [1, [)" + std::to_string(value) + R"(,0,0]]]})";
  }
  return R"({"wrapMode": "Loop", "curves": [)" + curves + "]}";
}

class AnimationTest : public AnimTest {
 protected:
  Animation& AnimationWith(
      std::initializer_list<std::pair<const char*, std::shared_ptr<AnimationClip>>> clips) {
    // Each AddBehaviour makes another Animation on the body, so a test that calls this in a loop
    // has to retire the previous one.
    auto* animation = body->AddBehaviour<Animation>();
    for (const auto& [name, clip] : clips) animation->AddClip(clip, name);
    return *animation;
  }
  // Out of the frame at once, removed at the end of the next one.
  void Retire(Animation& animation) {
    // Destroy alone would leave the old behaviour posing the body during the next case's first
    // frames, so it is switched off first.
    animation.SetEnabled(false);
    world.Destroy(animation);
  }
};

// Each 0.1 s frame moves the weights by 0.1 / 0.5 = 0.2. After one frame the hips stand at 0.8 * 0
// + 0.2 * 10 = 2, after three at 6, and after five the fade is complete and idle is stopped.
TEST_F(AnimationTest, CrossFadeMovesWeightsLinearlyAndStopsTheFadedClip) {
  Animation& animation =
      AnimationWith({{"idle", Clip(Hold(0, {"Hips"}))}, {"walk", Clip(Hold(10, {"Hips"}))}});
  animation.Play("idle");
  Frames(1, 0.1f);
  animation.CrossFade("walk", 0.5f);
  Frames(1, 0.1f);
  EXPECT_NEAR(animation.State("idle")->weight, 0.8f, 1e-5f);
  EXPECT_NEAR(animation.State("walk")->weight, 0.2f, 1e-5f);
  EXPECT_NEAR(X(hips), 2.0f, 1e-4f);
  Frames(2, 0.1f);
  EXPECT_NEAR(X(hips), 6.0f, 1e-4f);
  EXPECT_TRUE(animation.IsPlaying("idle"));
  Frames(2, 0.1f);
  EXPECT_FALSE(animation.IsPlaying("idle")) << "faded out, so stopped";
  EXPECT_FLOAT_EQ(animation.State("walk")->weight, 1.0f);
  EXPECT_NEAR(X(hips), 10.0f, 1e-4f);
  // Calling it again every frame, as movement code does, changes nothing.
  animation.CrossFade("walk", 0.5f);
  Frames(1, 0.1f);
  EXPECT_NEAR(X(hips), 10.0f, 1e-4f);
}

// The aim clip has weight 0.5 on layer 5, so it takes half the arm and leaves the other half to
// the layer below: 0.5 * 10 + 0.5 * 0 = 5. It has no curve for the hips, so they stay with base.
TEST_F(AnimationTest, HigherLayerOverridesWhereItHasWeightAndWeightsShareALayer) {
  Animation& animation = AnimationWith({{"base", Clip(Hold(0, {"Hips", "Hips/Spine/ArmR"}))},
                                        {"aim", Clip(Hold(10, {"Hips/Spine/ArmR"}))},
                                        {"turn", Clip(Hold(4, {"Hips"}))}});
  animation.Play("base");
  animation.State("aim")->layer = 5;
  animation.Blend("aim", 0.5f, 0.0f);
  Frames(1);
  EXPECT_NEAR(X(arm), 5.0f, 1e-4f) << "half the arm to the higher layer";
  EXPECT_NEAR(X(hips), 0.0f, 1e-4f) << "the higher layer leaves the hips alone";
  // Two clips of one layer adding up to more than 1 are scaled to share it.
  animation.Blend("turn", 1.0f, 0.0f);
  Frames(1);
  EXPECT_NEAR(X(hips), 2.0f, 1e-4f);
}

TEST_F(AnimationTest, MixingTransformLimitsAClipToItsPartAndBelow) {
  auto everywhere = [](float x) {
    return Clip(Hold(x, {"Hips", "Hips/Spine", "Hips/Spine/ArmR", "Hips/LegL"}));
  };
  // Both clips key every part, so each part's value tells which clip won it: 9 for aim, 1 for
  // walk. The arm hangs below the spine, so it goes to aim only when the mixing transform is
  // recursive.
  for (bool recursive : {true, false}) {
    SCOPED_TRACE(recursive);
    Animation& animation = AnimationWith({{"walk", everywhere(1)}, {"aim", everywhere(9)}});
    animation.Play("walk");
    AnimationState& aim = *animation.State("aim");
    // On a layer of its own, aim does not stop walk when it is played. The hips and the leg still
    // need walk to hold them at 1.
    aim.layer = 1;
    aim.AddMixingTransform("Hips/Spine", recursive);
    animation.Play("aim");
    Frames(1);
    EXPECT_NEAR(X(spine), 9.0f, 1e-4f);
    EXPECT_NEAR(X(arm), recursive ? 9.0f : 1.0f, 1e-4f);
    EXPECT_NEAR(X(hips), 1.0f, 1e-4f);
    EXPECT_NEAR(X(leg), 1.0f, 1e-4f);
    Retire(animation);
  }
}

// Events must be found by the stretch of time a frame covers, not by where it lands. At speed 3
// with frames of 1/3 s, each frame spans a whole loop and has to fire both events, so 6 frames
// give 12 calls.
TEST_F(AnimationTest, EventsFireOncePerPassWhateverTheSpeedOrFrameLength) {
  struct Case {
    float speed;
    float frameTime;
    int frames;
    size_t expected;
  };
  // A one-second loop with events at 0.25 and 0.75, played for two seconds of game time.
  const Case cases[] = {{1.0f, 1.0f / 60.0f, 120, 4},
                        {3.0f, 1.0f / 60.0f, 120, 12},
                        {3.0f, 1.0f / 3.0f, 6, 12},
                        {-1.0f, 1.0f / 60.0f, 120, 4}};
  // Each event passes its own time as the argument, so the log shows which event fired and in what
  // order.
  auto clip = Clip(R"({"wrapMode": "Loop", "length": 1, "events": [
      {"time": 0.25, "operation": "Step", "argument": 0.25},
      {"time": 0.75, "operation": "Step", "argument": 0.75}]})");
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << test.speed << ", frame " << test.frameTime);
    auto* animation = body->AddBehaviour<Animation>();
    animation->AddClip(clip, "loop");
    animation->State("loop")->speed = test.speed;
    animation->Play("loop");
    // The log belongs to the body and outlives each case, so the calls of the case before must go.
    events->steps.clear();
    Frames(test.frames, test.frameTime);
    ASSERT_EQ(events->steps.size(), test.expected);
    // Played forwards, the even entries are 0.25 and the odd ones 0.75. At a negative speed 0.75
    // is met first, so the pattern swaps.
    for (size_t i = 0; i < events->steps.size(); ++i)
      EXPECT_FLOAT_EQ(events->steps[i], (i % 2 == 0) == (test.speed > 0) ? 0.25f : 0.75f);
    Retire(*animation);
  }
}

// Events lying exactly on the clip's first and last moment are easy to miss or to fire twice. The
// 60 frames run for one second, twice the clip's length, so a repeat after the end would show up
// in the notes.
TEST_F(AnimationTest, OnceClipFiresItsStartAndEndEventsOnceAndPassesArguments) {
  Animation& animation = AnimationWith({{"fire", Clip(R"({"length": 0.5, "events": [
      {"time": 0, "operation": "Note", "argument": "start"},
      {"time": 0.5, "operation": "Note", "argument": "end"},
      {"time": 0.2, "operation": "Nobody answers this"}]})")}});
  animation.Play("fire");
  Frames(60);
  EXPECT_EQ(events->notes, (std::vector<std::string>{"start", "end"}));
  EXPECT_FALSE(animation.IsPlaying());
  EXPECT_EQ(Log::CountAtLevel(LogLevel::Error), 0) << "an event with no receiver is fine";
  // Rewound and played again: one more pass.
  animation.Play("fire");
  Frames(60);
  EXPECT_EQ(events->notes.size(), 4u);
}

TEST_F(AnimationTest, WrapModesAtTheClipsEnds) {
  struct Case {
    WrapMode mode;
    float speed;
    float startTime;
    float x;  // after 1.25 s
    bool playing;
  };
  // Slide goes from 0 to 10 in one second, so x is ten times the wrapped time. At 1.25 s, Loop
  // wraps to 0.25 and gives 2.5, while PingPong turns back to 0.75 and gives 7.5. Once and
  // ClampForever both hold 10, but only ClampForever still counts as playing.
  const Case cases[] = {
      {WrapMode::Once, 1.0f, 0.0f, 10.0f, false},  // the last pose stays; the clip stops
      {WrapMode::Loop, 1.0f, 0.0f, 2.5f, true},
      {WrapMode::PingPong, 1.0f, 0.0f, 7.5f, true},
      {WrapMode::ClampForever, 1.0f, 0.0f, 10.0f, true},
      {WrapMode::Once, -1.0f, 1.0f, 0.0f, false},  // backwards from the end (a fold)
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(int(test.mode));
    auto* animation = body->AddBehaviour<Animation>();
    animation->AddClip(Clip(Slide(0, 10)), "slide");
    AnimationState& state = *animation->State("slide");
    // The mode set on the state takes the place of the clip's own, which Slide leaves at Once.
    state.wrapMode = test.mode;
    state.speed = test.speed;
    state.time = test.startTime;
    animation->Play("slide");
    Frames(5, 0.25f);
    EXPECT_NEAR(X(hips), test.x, 1e-3f);
    EXPECT_EQ(animation->IsPlaying(), test.playing);
    Retire(*animation);
  }
}

TEST_F(AnimationTest, ClipIdsActAsTheNamesTheyWereMadeFrom) {
  // Made before any clip of that name exists, as a behaviour does on waking.
  ClipId walk("id_walk"), fire("id_fire"), missing("id_missing");
  Animation& animation = AnimationWith({{"id_idle", Clip(Hold(0, {"Hips"}))},
                                        {"id_walk", Clip(Hold(10, {"Hips"}))},
                                        {"id_fire", Clip(R"({"length": 0.5})")}});
  animation.Play("id_idle");
  animation.CrossFade(walk, 0.5f);
  Frames(1, 0.1f);
  EXPECT_NEAR(animation.State("id_walk")->weight, 0.2f, 1e-5f);
  EXPECT_NEAR(X(hips), 2.0f, 1e-4f);

  // PlayNow returns a new state, so a shot can overlap an earlier one instead of rewinding it.
  AnimationState* shot = animation.CrossFadeQueued(fire, 0.1f, QueueMode::PlayNow);
  ASSERT_NE(shot, nullptr);
  EXPECT_NE(shot, animation.State("id_fire")) << "a fresh copy, as by name";

  animation.CrossFade(missing);
  animation.CrossFade(missing);
  EXPECT_EQ(animation.CrossFadeQueued(missing), nullptr);
  EXPECT_EQ(Log::CountAtLevel(LogLevel::Warning), 1) << "a missing clip is reported once";
  // No frame has run since the last reading. Starting the queued fade and asking for a missing
  // clip both leave the current weights as they were.
  EXPECT_NEAR(animation.State("id_walk")->weight, 0.2f, 1e-5f);
}

// The first shot is 0.2 s into its 0.5 s when the copy starts. After another 0.2 s the 0.1 s fade
// is long over, so the first state is disabled, yet the name "fire" still counts as playing
// because of the copy.
TEST_F(AnimationTest, QueuedClipsPlayNowAsAFreshCopyOrWaitForTheOthers) {
  Animation& animation = AnimationWith({{"fire", Clip(R"({"length": 0.5, "events": [
      {"time": 0, "operation": "Note", "argument": "shot"}]})")},
                                        {"idle", Clip(Hold(3, {"Hips"}))}});
  animation.Play("fire");
  Frames(12);  // 0.2 s in
  AnimationState* again = animation.CrossFadeQueued("fire", 0.1f, QueueMode::PlayNow);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, animation.State("fire"));
  Frames(12);
  EXPECT_EQ(events->notes.size(), 2u) << "each copy starts from the beginning";
  EXPECT_FALSE(animation.State("fire")->enabled) << "the first shot faded out";
  EXPECT_TRUE(animation.IsPlaying("fire"));

  // Idle waits for the shot to be a fade away from its end, then takes over.
  animation.CrossFadeQueued("idle", 0.1f);
  // The copy is 0.2 s in and ends at 0.5 s, so a 0.1 s fade has to begin at 0.4 s. Idle is still
  // waiting at 0.3 s and playing by 0.5 s; by 0.7 s the shot is gone and idle holds the hips at 3.
  EXPECT_FALSE(animation.IsPlaying("idle"));
  Frames(6);  // the copy is 0.3 s in
  EXPECT_FALSE(animation.IsPlaying("idle"));
  Frames(12);
  EXPECT_TRUE(animation.IsPlaying("idle"));
  Frames(12);
  EXPECT_FALSE(animation.IsPlaying("fire"));
  EXPECT_NEAR(X(hips), 3.0f, 1e-4f);
}

TEST_F(AnimationTest, CurvesSwitchPartsAndDriveBehaviourFields) {
  SceneObject& muzzle = world.CreateObject("Muzzle", &arm->transform);
  // An inactive object must still be found by its path, or the key at 0.5 could not switch it on.
  muzzle.SetActive(false);
  Animation& animation = AnimationWith({{"sequence", Clip(R"({"length": 1, "curves": [
      {"path": "Hips/Spine/ArmR/Muzzle", "active": [[0, false], [0.5, true], [0.75, false]]},
      {"path": "", "property": "EventLog.blend", "float": [[0, 0], [1, 1]]}]})")}});
  // The frames land at 0.25, 0.55 and 0.8 s. An active curve holds its last key, giving off, on
  // and off, while the float curve is interpolated and so equals the time.
  animation.Play("sequence");
  Frames(1, 0.25f);
  EXPECT_FALSE(muzzle.ActiveSelf());
  EXPECT_NEAR(events->blend, 0.25f, 1e-5f);
  Frames(1, 0.3f);
  EXPECT_TRUE(muzzle.ActiveSelf());
  Frames(1, 0.25f);
  EXPECT_FALSE(muzzle.ActiveSelf());
  EXPECT_NEAR(events->blend, 0.8f, 1e-5f);
}

TEST_F(AnimationTest, LoadsItsClipsByNameAndPlaysTheDefaultOnItsOwn) {
  auto made = Clip(Hold(2, {"Hips/LegL"}), "made_in_code");
  AnimationClips::Add(world.AssetsRoot(), made);
  auto* animation = body->AddBehaviour<Animation>();
  // "Breathe=sway" lists the recipe sway under the name Breathe, and a bare entry serves as both
  // names. The second entry has no recipe and must not keep the others from loading.
  animation->clips = {"Breathe=sway", "missing", "made_in_code"};
  animation->clip = "sway";  // the recipe, already listed under another name
  // The state is asked for before any frame has run, so the listed clips have to be loaded by
  // then.
  animation->State("made_in_code")->layer = 1;
  animation->Blend("made_in_code", 1.0f, 0.0f);
  Frames(30);
  EXPECT_TRUE(animation->IsPlaying("Breathe"));
  EXPECT_NEAR(X(leg), 2.0f, 1e-4f);
  // The clip made in code keys only the leg, so movement of the hips shows that the default clip
  // started by itself.
  EXPECT_GT(X(hips), 0.0f);
  EXPECT_EQ(Log::CountAtLevel(LogLevel::Error), 1) << "the missing recipe is reported once";
  // Switched off, the body keeps its pose and its time stands still.
  float x = X(hips);
  animation->SetEnabled(false);
  Frames(10);
  EXPECT_FLOAT_EQ(X(hips), x);
}

TEST_F(AnimationTest, SceneDataSetsUpBothKindsOfBody) {
  ASSERT_TRUE(world.LoadSceneNow(0));
  Animation* swayer = world.Find("Swayer")->GetBehaviour<Animation>();
  Animator* walker = world.Find("Walker")->GetBehaviour<Animator>();
  ASSERT_TRUE(swayer && walker);
  // The trigger is set before the first frame, which is spent entering Walk. The other 29 frames
  // advance it to 29 * 2 / 60, about 0.967, just short of one full pass.
  walker->SetTrigger("Go");
  Frames(30);
  EXPECT_TRUE(swayer->IsPlaying("Breathe"));
  EXPECT_GT(X(world.Find("Swayer/Hips")), 0.0f);
  EXPECT_TRUE(walker->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  EXPECT_NEAR(walker->GetCurrentAnimatorStateInfo(0).normalizedTime, 29 * 2 / 60.0f, 1e-4f)
      << "entered in the first frame; an empty state lasts a second, at the animator's speed 2";
}

}  // namespace
