/*
 * Runs coroutine routines and delayed calls on a behaviour while the test steps the world frame by
 * frame. Progress shows in counters and in the shared journal, which Update also writes to on each
 * frame it runs. Tests that compare the journal therefore clear it first, look before a frame has
 * run, or allow for extra entries. Expected frame counts assume 60 frames a second.
 */
#include <gtest/gtest.h>

#include "TestClasses.h"

using ::testing::ElementsAre;

namespace {

class Reloader : public Behaviour {
 public:
  int finished = 0;
  int ticks = 0;
  double finishedAt = -1.0;
  Routine Reload() {
    co_await Wait(0.5f);
    ++finished;
    finishedAt = Time::GameTimeExact();
  }
  // Never finishes by itself, so a running Ticker ends only when something else stops it.
  Routine Ticker() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine Outer() {
    Journal().push_back("outer:begin");
    co_await Inner();
    Journal().push_back("outer:end");
  }
  Routine Inner() {
    Journal().push_back("inner:begin");
    co_await Wait(0.1f);
    Journal().push_back("inner:end");
  }
  Routine FrameEnd() {
    co_await EndOfFrame();
    Journal().push_back("end-of-frame");
  }
  void Update() override { Journal().push_back("update"); }
  void Fire() { Journal().push_back("fire"); }
  // Starting or invoking by name needs an entry here. Outer and FrameEnd have none, so tests pass
  // the routine object itself to StartRoutine.
  static void Reflect(ClassBuilder<Reloader>& c) {
    c.Operation<&Reloader::Reload>("Reload")
        .Operation<&Reloader::Ticker>("Ticker")
        .Operation<&Reloader::Fire>("Fire");
  }
};

class RoutinesTest : public WorldTest {
 protected:
  RoutinesTest() {
    RegisterClass<Reloader>("Reloader");
    reloader = object.AddBehaviour<Reloader>();
  }
  SceneObject& object = world.CreateObject("gun");
  Reloader* reloader;
};

TEST_F(RoutinesTest, WaitsFollowTheGameClockAtEveryTimeScale) {
  struct Case {
    float scale;
    int framesUntilDone;  // at 60 frames per second; -1: never
  };
  // The wait is 0.5 s of game time, or 30 frames. At scale 0.3 it takes 0.5 / 0.3 = 1.67 s, or 100
  // frames. The loop's cap of 300 keeps the frozen clock from hanging the test.
  for (Case c : {Case{1.0f, 30}, Case{0.3f, 100}, Case{0.0f, -1}}) {
    Time::SetTimeScale(c.scale);
    reloader->finished = 0;
    reloader->StartRoutine("Reload");
    int frames = 0;
    while (reloader->finished == 0 && frames < 300) {
      Frames(1);
      ++frames;
    }
    if (c.framesUntilDone < 0) {
      EXPECT_EQ(reloader->finished, 0) << "time scale 0 stands still";
      // At scale 0 the routine is still waiting, so it has to be stopped by hand.
      reloader->StopAllRoutines();
    } else {
      EXPECT_NEAR(frames, c.framesUntilDone, 1) << "time scale " << c.scale;
    }
  }
}

TEST_F(RoutinesTest, StoppedByNameOrDeactivationButNotByDisabling) {
  reloader->StartRoutine("Ticker");
  Frames(3);
  EXPECT_EQ(reloader->ticks, 4) << "runs at once, then once a frame";
  reloader->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(reloader->ticks, 6);
  reloader->StopRoutine("Ticker");
  Frames(2);
  EXPECT_EQ(reloader->ticks, 6);

  reloader->SetEnabled(true);
  reloader->StartRoutine("Ticker");
  object.SetActive(false);
  object.SetActive(true);
  Frames(2);
  // The count was 6 and the start added one at once. Reactivating the object doesn't resume the
  // routine, so two more frames add nothing.
  EXPECT_EQ(reloader->ticks, 7) << "deactivation ends routines";
}

TEST_F(RoutinesTest, AwaitingAnotherRoutineRunsItFirst) {
  reloader->StartRoutine(reloader->Outer());
  EXPECT_THAT(Journal(), ElementsAre("outer:begin", "inner:begin"));
  Journal().clear();
  Frames(10);
  // The inner wait of 0.1 s takes about 6 of the 10 frames. Update entries are mixed in, hence the
  // superset match.
  EXPECT_THAT(Journal(), testing::IsSupersetOf({"inner:end", "outer:end"}));
  EXPECT_EQ(world.Routines().CountOf(*reloader), 0);
}

TEST_F(RoutinesTest, EndOfFrameComesAfterTheFramesHooks) {
  Frames(1);
  Journal().clear();
  reloader->StartRoutine(reloader->FrameEnd());
  Frames(1);
  EXPECT_THAT(Journal(), ElementsAre("update", "end-of-frame"));
}

TEST_F(RoutinesTest, RemovalEndsRoutinesOfTheObject) {
  reloader->StartRoutine("Ticker");
  world.Destroy(object);
  Frames(3);
  EXPECT_EQ(world.Routines().CountOf(*reloader), 0);
}

TEST_F(RoutinesTest, DelayedCallsOnceRepeatingAndCancelled) {
  Frames(1);
  Journal().clear();
  reloader->Invoke("Fire", 0.25f);
  EXPECT_TRUE(reloader->IsInvoking("Fire"));
  // 0.25 s is 15 frames: 14 fall just short and 16 go just past, which leaves a frame on either
  // side for rounding.
  Frames(14);
  EXPECT_TRUE(Journal().empty() || Journal().back() != "fire");
  Frames(2);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "fire"), 1);
  EXPECT_FALSE(reloader->IsInvoking("Fire"));

  Journal().clear();
  reloader->InvokeRepeating("Fire", 0.0f, 0.1f);
  Frames(60);
  // One call every 0.1 s is one in 6 frames, so about 10 in 60.
  EXPECT_NEAR(std::count(Journal().begin(), Journal().end(), "fire"), 10, 1);
  reloader->CancelInvoke("Fire");
  Journal().clear();
  Frames(30);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "fire"), 0);
  EXPECT_FALSE(reloader->IsInvoking());

  Log::Clear();
  reloader->Invoke("NoSuchOperation", 0.1f);
  // No frame runs after Invoke, so the unknown name must be reported at the call, not when the
  // delay is over.
  EXPECT_EQ(Log::CountAtLevel(LogLevel::Error), 1);
}

}  // namespace
