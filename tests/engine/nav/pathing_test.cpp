/*
 * Exercises path requests and the followers built on them, with the world run frame by frame. A
 * seeker queues a request, the nav system answers a limited number per frame, and the callback
 * gets the path or an error; the tests pin down when and in what order that happens. The follower
 * tests then put the pieces together, with a walker chasing a goal object either by moving its own
 * transform or through a mover. One test has the mesh built from a loaded scene instead of the
 * ready-made field.
 */
#include <gtest/gtest.h>

#include "NavTestScenes.h"
#include "engine/core/Reflection.h"
#include "engine/nav/PathFollowing.h"

namespace {

// Stands in for the physics layer's character mover: records what it is asked to move and
// leaves the transform alone, so any motion of the object would be the follower's own doing.
class RecordingMover : public Behaviour, public MoverInterface {
 public:
  void Move(const Vec3& motion) override {
    ++moves;
    total += motion;
    // Keeps the largest vertical part by size, so a push up and a later one down cannot cancel out
    // as they would in total.
    maxVertical = std::max(maxVertical, std::abs(motion.y));
  }
  int moves = 0;
  Vec3 total{0.0f};
  float maxVertical = 0.0f;
};

// Walks back and forth along X at a steady pace, on the far side of the wall.
class Pacer : public Behaviour {
 public:
  void Update() override {
    Vec3 p = GetTransform().Position();
    p.x += direction * 1.5f * Time::DeltaTime();
    // Turning only at the bounds works because frames are equally long: the step back brings the
    // object inside again, so the direction does not flip twice.
    if (p.x > 10.0f || p.x < 4.0f) direction = -direction;
    GetTransform().SetPosition(p);
  }
  float direction = 1.0f;
};

// A static collider's stand-in: the 40 m field's ground, or on a moving object a crate that
// must not be baked in.
class FieldGround : public Behaviour, public NavGeometryProvider {
 public:
  // Reports different shapes by isStatic so a test can tell from the mesh whether a moving object
  // was wrongly asked: its crate, 4 m across, would leave a hole in the ground.
  void CollectNavGeometry(NavGeometry& out) const override {
    if (Owner().isStatic)
      AddGround(out, 20.0f);
    else
      out.AddBox(GetTransform().Position(), Vec3(2.0f));
  }
};

class PathingTest : public NavWorldTest {
 protected:
  PathingTest() {
    RegisterClass<RecordingMover>("RecordingMover");
    RegisterClass<Pacer>("Pacer");
    RegisterClass<FieldGround>("FieldGround");
  }
  Seeker& MakeSeeker(const char* name) { return *world.CreateObject(name).AddBehaviour<Seeker>(); }
  // Adds no seeker on purpose, since the follower is expected to bring one. The goal must outlive
  // the walker's use of it.
  SceneObject& MakeFollower(const Vec3& at, SceneObject& goal) {
    SceneObject& object = world.CreateObject("walker");
    object.transform.SetPosition(at);
    auto* follower = object.AddBehaviour<PathFollower>();
    follower->target = &goal;
    follower->speed = 4.0f;
    return object;
  }
};

TEST_F(PathingTest, SceneSettingsBuildFromStaticProvidersAndSourcesNextFrame) {
  // Registered before the scene is loaded, so the wall is there to collect when the build runs in
  // the next frame.
  nav.AddGeometrySource([](World&, NavGeometry& out) {
    out.AddBox({0.0f, 1.5f, 0.0f}, {kWallHalfThickness, 1.5f, kWallHalfLength});
  });
  ASSERT_EQ(world.LoadSceneFile(SALVO_SOURCE_DIR "/tests/engine/nav/scenes/field.json"), "");
  EXPECT_EQ(nav.Mesh(), nullptr) << "built at the start of the next frame";
  Frames(1);
  ASSERT_NE(nav.Mesh(), nullptr);
  EXPECT_FLOAT_EQ(nav.Mesh()->Settings().cellSize, 0.2f) << "the scene's settings";
  EXPECT_GE(nav.Mesh()->TileCount(), 9);
  NavPath path;
  ASSERT_TRUE(Nav::FindPath({-6, 0, 2}, {6, 0, -2}, path));
  EXPECT_GE(path.vectorPath.size(), 3u) << "the source's wall is in the mesh";
  NavHit hit;
  // The reach of 0.1 m leaves no room to slide to the edge of a hole, so this fails if the crate
  // was baked in at this spot.
  EXPECT_TRUE(Nav::SamplePosition({-6.0f, 0.0f, 6.0f}, 0.1f, hit)) << "the moving crate is not";
}

TEST_F(PathingTest, CallbackComesBetweenFramesWithThePath) {
  BuildWallField();
  Seeker& seeker = MakeSeeker("seeker");
  int calls = 0;
  NavPath received;
  seeker.StartPath({-6, 0, 2}, {6, 0, -2}, [&](const NavPath& path) {
    ++calls;
    received = path;
  });
  EXPECT_EQ(calls, 0) << "never inside StartPath";
  EXPECT_FALSE(seeker.IsDone());
  Frames(1);
  ASSERT_EQ(calls, 1);
  EXPECT_TRUE(seeker.IsDone());
  EXPECT_FALSE(received.error);
  EXPECT_GE(received.vectorPath.size(), 3u);
  // Further frames show that a finished request is not delivered again.
  Frames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(PathingTest, ErrorsWhenUnreachableOrWithoutMesh) {
  Seeker& seeker = MakeSeeker("seeker");
  std::vector<bool> errors;
  auto record = [&](const NavPath& path) { errors.push_back(path.error); };
  // Without a mesh the request still has to be answered, with an error and by the next frame, so a
  // caller is not left waiting.
  seeker.StartPath({-6, 0, 0}, {6, 0, 0}, record);
  Frames(1);
  BuildWallField();
  seeker.StartPath({-6, 0, 0}, kPenCentre, record);
  Frames(1);
  EXPECT_EQ(errors, (std::vector<bool>{true, true}));
}

TEST_F(PathingTest, RequestsBeyondTheBudgetWaitForLaterFramesInOrder) {
  BuildWallField();
  nav.maxPathsPerFrame = 4;
  std::vector<int> order;
  std::vector<Seeker*> seekers;
  for (int i = 0; i < 10; ++i) {
    Seeker& seeker = MakeSeeker("seeker");
    // i is captured by value because the callbacks run after the loop has ended.
    seeker.StartPath({-6, 0, float(i)}, {6, 0, 0},
                     [&order, i](const NavPath&) { order.push_back(i); });
  }
  EXPECT_EQ(nav.PendingPaths(), 10);
  // Four per frame takes the ten requests as 4, 4 and 2, so the third frame empties the queue.
  Frames(1);
  EXPECT_EQ(order.size(), 4u);
  Frames(1);
  EXPECT_EQ(order.size(), 8u);
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(nav.PendingPaths(), 0);
}

TEST_F(PathingTest, ReplacedAndRemovedRequestsAreDropped) {
  BuildWallField();
  // One path per frame makes the second seeker wait behind the first, so it is destroyed while its
  // request is still queued.
  nav.maxPathsPerFrame = 1;
  std::vector<std::string> calls;
  Seeker& first = MakeSeeker("first");
  Seeker& second = MakeSeeker("second");
  first.StartPath({-6, 0, 0}, {6, 0, 0}, [&](const NavPath&) { calls.push_back("old"); });
  first.StartPath({-6, 0, 0}, {6, 0, 1}, [&](const NavPath&) { calls.push_back("new"); });
  second.StartPath({-6, 0, 0}, {6, 0, 0}, [&](const NavPath&) { calls.push_back("removed"); });
  world.Destroy(second.Owner());  // gone at the end of this frame, before its turn
  // Three frames would be enough to answer all three requests at one a frame, so those missing
  // were dropped and not just late.
  Frames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
}

TEST_F(PathingTest, CallbackMayAskForTheNextPath) {
  BuildWallField();
  Seeker& seeker = MakeSeeker("seeker");
  int calls = 0;
  // Held in a named std::function so the lambda can pass itself on. It is captured by reference
  // and has to stay alive until the last call.
  std::function<void(const NavPath&)> again = [&](const NavPath&) {
    if (++calls < 3) seeker.StartPath({-6, 0, 0}, {6, 0, 0}, again);
  };
  seeker.StartPath({-6, 0, 0}, {6, 0, 0}, again);
  Frames(1);
  EXPECT_EQ(calls, 1) << "a request made by a callback waits for the next frame";
  Frames(2);
  EXPECT_EQ(calls, 3);
}

TEST_F(PathingTest, FollowerCatchesATargetMovingBehindTheWall) {
  BuildWallField();
  SceneObject& goal = world.CreateObject("goal");
  goal.transform.SetPosition({5.0f, 0.0f, 0.0f});
  goal.AddBehaviour<Pacer>();
  SceneObject& walker = MakeFollower({-6.0f, 0.0f, 0.0f}, goal);
  auto* follower = walker.GetBehaviour<PathFollower>();

  // The seeker is looked for after one frame, which gives the follower time to add it.
  Frames(1);
  ASSERT_NE(walker.GetBehaviour<Seeker>(), nullptr) << "the follower brings its own seeker";
  float closest = 1e9f;
  Vec3 previous = walker.transform.Position();
  // The way round the wall is about 26 m, some 7 s at 4 m/s. The rest of the 20 s tests keeping up
  // with a goal that paces at 1.5 m/s.
  for (int frame = 0; frame < 60 * 20; ++frame) {
    Frames(1);
    Vec3 now = walker.transform.Position();
    ASSERT_FALSE(CrossesWall(previous, now, -0.05f))
        << "walked through the wall at frame " << frame;
    EXPECT_NEAR(now.y, 0.0f, 0.15f);
    previous = now;
    closest = std::min(closest, FlatDistance(now, goal.transform.Position()));
  }
  EXPECT_LT(closest, 0.8f);
  EXPECT_LT(FlatDistance(walker.transform.Position(), goal.transform.Position()), 2.0f)
      << "keeps up once caught";
  EXPECT_LE(glm::length(follower->velocity), follower->speed + 0.01f);
}

TEST_F(PathingTest, FollowerStandsStillWhenHeldBack) {
  BuildWallField();
  struct Case {
    const char* what;
    bool canMove;
    bool canSearch;
    float speed;
  };
  const Case cases[] = {
      {"canMove off", false, true, 4.0f},
      {"canSearch off", true, false, 4.0f},
      {"speed 0", true, true, 0.0f},
  };
  SceneObject& goal = world.CreateObject("goal");
  goal.transform.SetPosition({6.0f, 0.0f, 0.0f});
  for (const Case& c : cases) {
    SceneObject& walker = MakeFollower({-6.0f, 0.0f, 0.0f}, goal);
    auto* follower = walker.GetBehaviour<PathFollower>();
    follower->canMove = c.canMove;
    follower->canSearch = c.canSearch;
    follower->speed = c.speed;
    const Vec3 start = walker.transform.Position();
    Frames(60);
    EXPECT_LT(glm::distance(walker.transform.Position(), start), 0.01f) << c.what;
    // Being unable to move does not stop the search: with canMove off or speed 0 the follower
    // still holds a path, and it lacks one only with canSearch off.
    EXPECT_EQ(follower->HasPath(), c.canSearch) << c.what;
    EXPECT_FALSE(follower->targetReached) << c.what;
    // Taken away so that walkers from earlier cases do not pile up on the same start.
    world.Destroy(walker);
  }
}

TEST_F(PathingTest, FollowerWithAMoverMovesOnlyThroughIt) {
  BuildWallField();
  SceneObject& goal = world.CreateObject("goal");
  goal.transform.SetPosition({-14.0f, 0.0f, 0.0f});
  SceneObject& walker = MakeFollower({-6.0f, 0.0f, 0.0f}, goal);
  // Joins after the follower but before the first frame, which must be early enough for the
  // follower to use it.
  auto* mover = walker.AddBehaviour<RecordingMover>();
  Frames(30);
  // 30 frames, with some to spare for the path to arrive before the first step.
  EXPECT_GT(mover->moves, 20);
  EXPECT_EQ(mover->maxVertical, 0.0f) << "gravity is the mover's business";
  EXPECT_LT(mover->total.x, 0.0f);
  EXPECT_LT(walker.transform.Forward().x, -0.9f) << "turned to face the way it is told to go";
  // Each frame asks for the same step towards the goal, since the body never moves.
  EXPECT_NEAR(glm::length(mover->total), 4.0f / 60.0f * float(mover->moves), 0.05f);
  // Compared exactly: even a tiny write to the transform by the follower would show.
  EXPECT_EQ(walker.transform.Position(), Vec3(-6.0f, 0.0f, 0.0f));
}

}  // namespace
