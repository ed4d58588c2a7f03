/*
 * Drives walkers through the simulated world frame by frame and checks where they end up, how long
 * they hang about and what their bodies play on the way. The first tests steer mesh agents by
 * SetDestination over the flat wall field, alone and then in crowds. The later ones build rolling
 * ground with blocks and use path followers that chase a target object instead. Small behaviours
 * move the targets or pick clips during the same frames. The mesh has to be built before a
 * destination is accepted or a start spot sampled, and the chases feed each walker's position to a
 * shared stall timer after each frame.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "NavTestScenes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/PathFollowing.h"

namespace {

// Longest time any walker spent neither arriving nor covering 0.3 m.
class StallWatch {
 public:
  explicit StallWatch(size_t walkers) : anchors_(walkers), since_(walkers, 0.0) {}
  // Keeps an anchor per walker and restarts its clock when the walker gets more than 0.3 m from
  // that anchor or counts as arrived. Pacing on the spot therefore scores as a stall, while a slow
  // but steady walk does not. A walker anchored at 4.0 s that is still within 0.3 m at 5.5 s
  // raises the longest stall to at least 1.5 s.
  void Sample(size_t walker, const Vec3& position, bool arrived, double now) {
    if (arrived || glm::distance(position, anchors_[walker]) > 0.3f || now == 0.0) {
      anchors_[walker] = position;
      since_[walker] = now;
    }
    // Taken on each sample, not when a stall ends, so a walker still stuck at the last frame
    // counts too.
    longest_ = std::max(longest_, now - since_[walker]);
  }
  double Longest() const { return longest_; }

 private:
  std::vector<Vec3> anchors_;
  std::vector<double> since_;
  double longest_ = 0.0;
};

class AgentTest : public NavWorldTest {
 protected:
  // The position goes in before the behaviour is added, so the agent starts out at its spot and
  // does not have to be warped there from the origin.
  NavMeshAgent& MakeAgent(const Vec3& at) {
    SceneObject& object = world.CreateObject("agent");
    object.transform.SetPosition(at);
    return *object.AddBehaviour<NavMeshAgent>();
  }
};

TEST_F(AgentTest, WalksAroundTheWallToItsDestination) {
  BuildWallField();
  NavMeshAgent& agent = MakeAgent({-6.0f, 0.0f, 0.0f});
  ASSERT_TRUE(agent.IsOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(agent.pathPending) << "pending as soon as it is asked";
  EXPECT_TRUE(std::isinf(agent.remainingDistance));

  Vec3 previous = agent.GetTransform().Position();
  // Negative means no path seen yet. If none ever comes, the value stays at -1 and the length
  // check below fails.
  float firstRemaining = -1.0f;
  for (int frame = 0; frame < 60 * 15; ++frame) {
    Frames(1);
    Vec3 now = agent.GetTransform().Position();
    // The margin of -0.05 shrinks the footprint to 0.25 m by 11.95 m, so brushing the wall's face
    // is allowed. Testing the step between two frames also catches a jump from one side to the
    // other.
    ASSERT_FALSE(CrossesWall(previous, now, -0.05f)) << "through the wall at frame " << frame;
    previous = now;
    if (firstRemaining < 0.0f && agent.hasPath) firstRemaining = agent.remainingDistance;
  }
  // The straight line is 12 m, while going by a wall end takes about 2 * hypot(6, 12) = 26.8 m. A
  // limit of 24 m tells the two apart.
  EXPECT_GT(firstRemaining, 2.0f * kWallHalfLength) << "measured along the way round";
  EXPECT_TRUE(agent.hasPath);
  EXPECT_FALSE(agent.pathPending);
  EXPECT_LT(FlatDistance(agent.GetTransform().Position(), {6.0f, 0.0f, 0.0f}), 0.3f);
  EXPECT_LT(agent.remainingDistance, 0.3f);
  EXPECT_LT(glm::length(agent.velocity), 0.2f);
}

// Start and goal lie at z = 14, past the wall's end at 12, so the way is a straight 16 m and the
// agent is still well short of its goal after a second.
TEST_F(AgentTest, StoppedAgentBrakesAndKeepsItsPath) {
  BuildWallField();
  NavMeshAgent& agent = MakeAgent({-8.0f, 0.0f, 14.0f});
  agent.SetDestination({8.0f, 0.0f, 14.0f});
  Frames(60);
  ASSERT_GT(glm::length(agent.velocity), 1.0f);
  agent.isStopped = true;
  Frames(60);
  EXPECT_LT(glm::length(agent.velocity), 0.05f);
  const Vec3 held = agent.GetTransform().Position();
  Frames(30);
  EXPECT_LT(glm::distance(agent.GetTransform().Position(), held), 0.02f);
  EXPECT_TRUE(agent.hasPath);
  // No new SetDestination here: the agent has to go on along the path it kept while stopped.
  agent.isStopped = false;
  Frames(60);
  EXPECT_GT(agent.GetTransform().Position().x, held.x + 1.0f);
}

TEST_F(AgentTest, StopsShortByTheStoppingDistance) {
  BuildWallField();
  NavMeshAgent& agent = MakeAgent({-8.0f, 0.0f, 14.0f});
  agent.stoppingDistance = 3.0f;
  agent.SetDestination({8.0f, 0.0f, 14.0f});
  Frames(60 * 10);
  // With the goal at x = 8, the limits below put the resting place between x = 5 and x = 6.5.
  float left = FlatDistance(agent.GetTransform().Position(), {8.0f, 0.0f, 14.0f});
  EXPECT_LE(left, 3.0f);
  EXPECT_GT(left, 1.5f) << "braking from full speed overshoots by well under 1.5 m";
  EXPECT_LT(glm::length(agent.velocity), 0.05f);
}

TEST_F(AgentTest, DestinationsOffTheMeshAndBeforeIt) {
  NavMeshAgent& early = MakeAgent({-6.0f, 0.0f, 15.0f});
  EXPECT_FALSE(early.SetDestination({6.0f, 0.0f, 15.0f})) << "no mesh yet";
  EXPECT_FALSE(early.IsOnNavMesh());
  BuildWallField();
  EXPECT_TRUE(early.IsOnNavMesh()) << "joins as soon as the mesh is there";
  // This point is (12, 0, 42), 22 m past the field's edge at z = 20. Being refused must not keep
  // the agent from taking the valid destination that follows.
  EXPECT_FALSE(early.SetDestination(kPenCentre + Vec3(0.0f, 0.0f, 30.0f))) << "off the mesh";
  EXPECT_TRUE(early.SetDestination({6.0f, 0.0f, 15.0f}));
  Frames(60 * 6);
  EXPECT_LT(FlatDistance(early.GetTransform().Position(), {6.0f, 0.0f, 15.0f}), 0.3f);
}

TEST_F(AgentTest, MovedTransformWarpsTheAgent) {
  BuildWallField();
  NavMeshAgent& agent = MakeAgent({-6.0f, 0.0f, 0.0f});
  agent.SetDestination({-6.0f, 0.0f, 10.0f});
  Frames(10);
  // The new spot is across the wall from the goal, so walking on along the old path would not do.
  // The destination is not set again either; the agent has to find its way back round the wall
  // end.
  agent.GetTransform().SetPosition({6.0f, 0.0f, 10.0f});
  Frames(1);
  EXPECT_GT(agent.GetTransform().Position().x, 5.0f) << "the crowd took the new spot";
  Frames(60 * 8);
  EXPECT_LT(FlatDistance(agent.GetTransform().Position(), {-6.0f, 0.0f, 10.0f}), 0.3f);
}

// Places agents on a grid of 12 columns, 1.5 m apart, half of them before the mesh exists and half
// after. An agent for which the crowd had no slot would be missing from the count of 140.
TEST_F(AgentTest, CrowdMakesRoomForMoreAgents) {
  std::vector<NavMeshAgent*> agents;
  auto spawn = [&](int count) {
    for (int i = 0; i < count; ++i) {
      size_t n = agents.size();
      agents.push_back(
          &MakeAgent({-18.0f + float(n % 12) * 1.5f, 0.0f, -18.0f + float(n / 12) * 1.5f}));
    }
  };
  spawn(70);  // waiting for a mesh
  BuildWallField();
  spawn(70);
  int onMesh = 0;
  for (NavMeshAgent* agent : agents) onMesh += agent->IsOnNavMesh();
  EXPECT_EQ(onMesh, 140);
  // Agent 139 stands in column 7 of row 11, at (-7.5, 0, -1.5). That is the last row, so nobody is
  // in its way towards z = 4.5.
  NavMeshAgent& last = *agents.back();
  const Vec3 start = last.GetTransform().Position();
  last.SetDestination(start + Vec3(0.0f, 0.0f, 6.0f));  // away from the others
  Frames(60);
  EXPECT_GT(glm::distance(last.GetTransform().Position(), start), 2.0f);
}

// A target walking slowly up and down the far side of the wall.
class Wanderer : public Behaviour {
 public:
  void Update() override {
    Vec3 p = GetTransform().Position();
    p.z += direction * 1.0f * Time::DeltaTime();
    // The turn relies on even frame times: the next step undoes the overshoot. If it fell short of
    // the bound, the direction would flip again on each frame and the target would hang there.
    if (p.z > 8.0f || p.z < -8.0f) direction = -direction;
    GetTransform().SetPosition(p);
  }
  float direction = 1.0f;
};

TEST_F(AgentTest, FiftyAgentsChasingATargetNeverStall) {
  RegisterClass<Wanderer>("Wanderer");
  BuildWallField();
  SceneObject& goal = world.CreateObject("goal");
  goal.transform.SetPosition({8.0f, 0.0f, 0.0f});
  goal.AddBehaviour<Wanderer>();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 50; ++i) {
    // Seven columns 1.2 m apart leave 0.4 m between bodies 0.8 m across, so the crowd starts close
    // but not overlapping. The last one, i = 49, stands at (-16, 0, 4.4).
    NavMeshAgent& agent =
        MakeAgent({-16.0f + float(i % 7) * 1.2f, 0.0f, -4.0f + float(i / 7) * 1.2f});
    agent.radius = 0.4f;
    agents.push_back(&agent);
  }
  StallWatch watch(agents.size());
  std::vector<bool> reached(agents.size(), false);
  for (int frame = 0; frame < 60 * 30; ++frame) {
    // Asking again four times a second is part of the trial: an agent that dropped its speed at
    // each new request would show up as a stall.
    if (frame % 15 == 0)
      for (NavMeshAgent* agent : agents) agent->SetDestination(goal.transform.Position());
    Frames(1);
    for (size_t i = 0; i < agents.size(); ++i) {
      float d = FlatDistance(agents[i]->GetTransform().Position(), goal.transform.Position());
      // Fifty bodies 0.8 m across pack into a disc about 3.5 m round their goal.
      reached[i] = reached[i] || d < 4.5f;
      // The stall limit is looser than the reached limit, 5 m against 4.5 m, so an agent held at
      // the rim of the pack by its neighbours is not taken for a stuck one.
      watch.Sample(i, agents[i]->GetTransform().Position(), d < 5.0f, world.Time().gameTime);
    }
  }
  EXPECT_LE(watch.Longest(), 2.0);
  EXPECT_EQ(std::count(reached.begin(), reached.end(), true), 50);
}

// The game map in small: rolling ground with blocks of buildings, fifty walkers with seekers
// and followers, and a target that roams between far corners.
class TerrainScene : public NavWorldTest {
 protected:
  // Stays within 2.5 m of y = 0 and rises at most about 0.16 m per metre. Both the mesh's ground
  // and the height check use it, so a walker's error is measured against the same surface.
  static float Height(float x, float z) {
    return 1.5f * std::sin(x * 0.08f) + 1.0f * std::cos(z * 0.11f);
  }
  static NavGeometry Terrain() {
    NavGeometry g;
    // 61 points 2 m apart span 120 m, from -60 to 60. Rows run along Z and columns along X.
    const int points = 61;
    std::vector<float> heights(size_t(points * points));
    for (int row = 0; row < points; ++row)
      for (int column = 0; column < points; ++column)
        heights[size_t(row * points + column)] =
            Height(-60.0f + float(column) * 2.0f, -60.0f + float(row) * 2.0f);
    g.AddHeightField({-60.0f, 0.0f, -60.0f}, points, points, {2.0f, 2.0f}, heights);
    for (int i = -2; i <= 2; ++i) {
      for (int j = -2; j <= 2; ++j) {
        // The middle is left open because the targets start at the origin.
        if (i == 0 && j == 0) continue;
        Vec3 at(float(i) * 22.0f, 0.0f, float(j) * 22.0f);
        at.y = Height(at.x, at.z) + 1.5f;  // sunk 2 m so no gap shows on a slope
        // Half the height is 3.5 m, so a block reaches from 2 m below the ground at its centre to
        // 5 m above. Blocks with an odd i + j are 12 m wide instead of 8 m, and each column is
        // turned 15 degrees further.
        g.AddBox(at, {4.0f + float((i + j) & 1) * 2.0f, 3.5f, 4.0f}, Math::Euler(0, 15.0f * i, 0));
      }
    }
    return g;
  }
};

// Sends its follower's target on to the next corner once close.
class Roamer : public Behaviour {
 public:
  // The beacon must already stand on corners[next] and corners must not be empty: Update moves the
  // beacon only after an arrival, and takes the remainder by the number of corners.
  void Update() override {
    if (!beacon) return;
    if (FlatDistance(GetTransform().Position(), beacon->transform.Position()) < 2.0f) {
      next = (next + 1) % corners.size();
      beacon->transform.SetPosition(corners[next]);
    }
  }
  Ref<SceneObject> beacon;
  std::vector<Vec3> corners;
  size_t next = 0;
};

TEST_F(TerrainScene, FiftyWalkersReachATargetThatMoves) {
  RegisterClass<Roamer>("Roamer");
  NavBuildSettings settings;
  ASSERT_TRUE(nav.Build(Terrain(), settings));

  SceneObject& beacon = world.CreateObject("beacon");
  SceneObject& target = world.CreateObject("target");
  target.transform.SetPosition({0.0f, Height(0, 0), 0.0f});
  auto* runner = target.AddBehaviour<PathFollower>();
  runner->speed = 2.0f;
  runner->target = &beacon;
  auto* roamer = target.AddBehaviour<Roamer>();
  roamer->beacon = &beacon;
  // The corners' y of 0 need not match the ground, since the roamer measures its distance on the
  // ground plane.
  roamer->corners = {{35, 0, 35}, {-35, 0, 35}, {-35, 0, -35}, {35, 0, -35}};
  beacon.transform.SetPosition(roamer->corners[0]);

  std::vector<SceneObject*> walkers;
  for (int i = 0; i < 50; ++i) {
    float angle = float(i) * (2.0f * Math::kPi / 50.0f);
    NavHit spot;
    // Sampling from y = 0 works because the ground lies within 2.5 m of it, inside the 6 m search.
    // Neighbours on the ring start about 6.9 m apart.
    ASSERT_TRUE(nav.Mesh()->SamplePosition({55.0f * std::cos(angle), 0.0f, 55.0f * std::sin(angle)},
                                           6.0f, spot));
    SceneObject& walker = world.CreateObject("walker");
    walker.transform.SetPosition(spot.position);
    walker.AddBehaviour<Seeker>();
    auto* follower = walker.AddBehaviour<PathFollower>();
    follower->speed = 4.5f;
    follower->target = &target;
    follower->endReachedDistance = 1.0f;
    walkers.push_back(&walker);
  }

  StallWatch watch(walkers.size());
  std::vector<bool> reached(walkers.size(), false);
  float worstHeightError = 0.0f;
  for (int frame = 0; frame < 60 * 45; ++frame) {
    Frames(1);
    for (size_t i = 0; i < walkers.size(); ++i) {
      Vec3 p = walkers[i]->transform.Position();
      auto* follower = walkers[i]->GetBehaviour<PathFollower>();
      float d = FlatDistance(p, target.transform.Position());
      reached[i] = reached[i] || d < 2.5f;
      watch.Sample(i, p, follower->targetReached || d < 2.5f, world.Time().gameTime);
      // A walker up on a block's roof would be about 5 m out, far over the limit of 0.5 m.
      worstHeightError = std::max(worstHeightError, std::abs(p.y - Height(p.x, p.z)));
    }
  }
  EXPECT_EQ(std::count(reached.begin(), reached.end(), true), 50);
  EXPECT_LE(watch.Longest(), 2.0);
  EXPECT_LT(worstHeightError, 0.5f) << "walkers keep to the ground";
  // In 45 s at 2 m/s the target covers 90 m at most: enough for the 49.5 m to the first corner,
  // too little for the 70 m side after it. So next cannot have wrapped round to 0.
  EXPECT_GE(roamer->next, 1u) << "the target did move on";
}

// Walkers as the game has them: a humanoid body of parts whose walk and idle clips cross-fade
// by how fast the follower is moving.
class GaitBlend : public Behaviour {
 public:
  void Update() override {
    auto* follower = Owner().GetBehaviour<PathFollower>();
    auto* animation = Owner().GetBehaviour<Animation>();
    // The threshold sits well below the walkers' 3 m/s, so slowing for a bend does not flip the
    // gait. The owner needs both behaviours, as neither pointer is checked.
    bool moving = Math::Magnitude(follower->velocity) > 0.5f;
    animation->CrossFade(moving ? "walk" : "idle", 0.3f);
  }
};

// Hangs the parts under root so that their names form paths such as Hips/LegL, which the test
// looks up later. It hands root back so the call can wrap the object's creation.
SceneObject& HumanoidBody(World& world, SceneObject& root) {
  SceneObject& hips = world.CreateObject("Hips", &root.transform);
  SceneObject& spine = world.CreateObject("Spine", &hips.transform);
  world.CreateObject("Head", &spine.transform);
  for (const char* side : {"L", "R"}) {
    SceneObject& arm = world.CreateObject(std::string("Arm") + side, &spine.transform);
    world.CreateObject(std::string("Forearm") + side, &arm.transform);
    SceneObject& leg = world.CreateObject(std::string("Leg") + side, &hips.transform);
    world.CreateObject(std::string("Shin") + side, &leg.transform);
  }
  return root;
}

TEST_F(TerrainScene, WalkersCrossFadeWalkAndIdleBySpeed) {
  RegisterClass<GaitBlend>("GaitBlend");
  RegisterAnimClasses();
  AnimationSystem animation(world);
  world.AddModule(&animation);
  ASSERT_TRUE(nav.Build(Terrain(), NavBuildSettings{}));
  const std::string clips = SALVO_SOURCE_DIR "/assets";
  auto walk = AnimationClips::Load(clips, "zombie_walk");
  auto idle = AnimationClips::Load(clips, "zombie_idle");
  ASSERT_TRUE(walk && idle);

  SceneObject& target = world.CreateObject("target");
  target.transform.SetPosition({0.0f, Height(0, 0), 0.0f});
  std::vector<SceneObject*> walkers;
  for (int i = 0; i < 50; ++i) {
    float angle = float(i) * (2.0f * Math::kPi / 50.0f);
    NavHit spot;
    // On the ring clear of the buildings, so none starts on a roof.
    ASSERT_TRUE(nav.Mesh()->SamplePosition({55.0f * std::cos(angle), 0.0f, 55.0f * std::sin(angle)},
                                           6.0f, spot));
    SceneObject& walker = HumanoidBody(world, world.CreateObject("walker"));
    walker.transform.SetPosition(spot.position);
    walker.AddBehaviour<Seeker>();
    auto* follower = walker.AddBehaviour<PathFollower>();
    follower->speed = 3.0f;
    follower->target = &target;
    follower->endReachedDistance = 1.5f;
    auto* body = walker.AddBehaviour<Animation>();
    body->AddClip(walk, "walk");
    body->AddClip(idle, "idle");
    // Added after the clips, so both names exist by the time the first CrossFade asks for them.
    walker.AddBehaviour<GaitBlend>();
    walkers.push_back(&walker);
  }

  // Three seconds at 3 m/s is 9 m of the 55 m to the centre, so nobody has arrived and gone idle,
  // while the 0.3 s fade is long over.
  Frames(60 * 3);
  for (SceneObject* walker : walkers) {
    auto* body = walker->GetBehaviour<Animation>();
    EXPECT_GT(body->State("walk")->weight, 0.9f) << "on the way: walking";
  }
  // Legs swing while walking: the pose is really written to the parts.
  Quat legA = walkers[0]->transform.Find("Hips/LegL")->LocalRotation();
  Frames(20);
  EXPECT_GT(Math::Angle(legA, walkers[0]->transform.Find("Hips/LegL")->LocalRotation()), 1.0f);

  // Only the followers are held. Idle has to come about through their velocity dropping and
  // GaitBlend seeing it.
  for (SceneObject* walker : walkers) walker->GetBehaviour<PathFollower>()->canMove = false;
  Frames(60);
  for (SceneObject* walker : walkers) {
    auto* body = walker->GetBehaviour<Animation>();
    EXPECT_GT(body->State("idle")->weight, 0.9f) << "held still: idle";
    EXPECT_LT(body->State("walk")->weight, 0.1f);
  }
}

}  // namespace
