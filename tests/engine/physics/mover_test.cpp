#include <cmath>

#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "engine/core/SceneObject.h"

namespace {

// Remembers what the mover touched.
class TouchLog : public Behaviour {
 public:
  std::vector<ControllerColliderHit> hits;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }
};

struct Frame {
  Vec3 position;
  CollisionFlags flags;
  bool grounded;
};

// A standing capsule 2 m tall, radius 0.5, its centre at its object's origin, moved the way the
// first-person controller moves it: walking speed along the ground with a small push down, and
// gravity once airborne.
class MoverTest : public PhysicsTest {
 protected:
  static constexpr float kGravity = 20.0f;
  static constexpr float kPushDown = 3.0f;

  MoverTest() : player(world.CreateObject("Player")) {
    RegisterClass<TouchLog>("TouchLog");
    Floor();
    mover = player.AddBehaviour<CharacterController>();
    touches = player.AddBehaviour<TouchLog>();
  }

  float Skin() const { return mover->skinWidth; }
  Vec3 Position() const { return player.transform.Position(); }
  void Place(const Vec3& position) { player.transform.SetPosition(position); }

  std::vector<Frame> Walk(const Vec3& velocity, int frames) {
    std::vector<Frame> trace;
    for (int i = 0; i < frames; ++i) {
      world.Frame(kStep);
      if (mover->IsGrounded()) {
        move = Vec3(velocity.x, -kPushDown, velocity.z);
      } else {
        move.y -= kGravity * kStep;
      }
      CollisionFlags flags = mover->Move(move * kStep);
      trace.push_back({Position(), flags, mover->IsGrounded()});
    }
    return trace;
  }

  // Settles onto whatever is below.
  void Land() { Walk(Vec3(0.0f), 50); }

  // A ramp whose top face rises at `degrees` along +x from the origin, `length` long.
  BoxCollider& Ramp(float degrees, float length, const Vec3& foot = Vec3(0.0f)) {
    Quat turn = Math::Euler(0, 0, degrees);
    Vec3 center = foot + turn * Vec3(length * 0.5f, -0.5f, 0.0f);
    return Box("Ramp", center, Vec3(length, 1.0f, 6.0f), Vec3(0, 0, degrees));
  }

  SceneObject& player;
  CharacterController* mover = nullptr;
  TouchLog* touches = nullptr;
  Vec3 move{0.0f};
};

TEST_F(MoverTest, LandsAndWalksOnFlatGround) {
  Place(Vec3(0, 3, 0));
  Land();
  EXPECT_TRUE(mover->IsGrounded());
  EXPECT_EQ(mover->Flags(), CollisionFlags::Below);
  EXPECT_NEAR(Position().y, 1.0f + Skin(), 2e-3f) << "resting a skin width above the floor";
  ASSERT_FALSE(touches->hits.empty());
  EXPECT_EQ(touches->hits.back().collider->Owner().name, "Floor");
  EXPECT_NEAR(touches->hits.back().normal.y, 1.0f, 1e-3f);

  std::vector<Frame> trace = Walk(Vec3(4, 0, 0), 50);
  for (const Frame& frame : trace) EXPECT_EQ(frame.flags, CollisionFlags::Below);
  EXPECT_NEAR(Position().x, 4.0f, 1e-3f);
  EXPECT_NEAR(Position().y, 1.0f + Skin(), 2e-3f);
  EXPECT_NEAR(mover->Velocity().x, 4.0f, 1e-3f);

  // SimpleMove brings its own gravity: off the ground it falls, then lands and walks on.
  Place(Vec3(0, 3, 0));
  for (int i = 0; i < 60; ++i) {
    world.Frame(kStep);
    mover->SimpleMove(Vec3(2, 5, 0));
  }
  EXPECT_TRUE(mover->IsGrounded());
  EXPECT_NEAR(Position().y, 1.0f + Skin(), 2e-3f);
  EXPECT_NEAR(mover->Velocity().x, 2.0f, 1e-3f);
  EXPECT_NEAR(mover->Velocity().y, 0.0f, 1e-3f) << "the speed's vertical part is ignored";
}

struct SlopeCase {
  float degrees;
  bool walkable;
};

class MoverSlopeTest : public MoverTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(MoverSlopeTest, ClimbsAndStandsOnlyOnSlopesUnderTheLimit) {
  const SlopeCase& slope = GetParam();
  Ramp(slope.degrees, 12.0f, Vec3(2, 0, 0));
  // Standing on it halfway up.
  float rise = std::tan(slope.degrees * Math::kDeg2Rad);
  Place(Vec3(6, 4 * rise + 2.5f, 0));
  Land();
  float settledX = Position().x;
  Walk(Vec3(0.0f), 50);
  EXPECT_TRUE(mover->IsGrounded()) << "touching ground below either way";
  if (slope.walkable) {
    EXPECT_NEAR(Position().x, settledX, 1e-3f) << "stands still";
  } else {
    EXPECT_LT(Position().x, settledX - 0.5f) << "slides down";
  }

  // Walking up it from the flat ground in front.
  Place(Vec3(0, 1.0f + Skin(), 0));
  Land();
  Walk(Vec3(3, 0, 0), 100);
  if (slope.walkable) {
    EXPECT_GT(Position().y, 1.0f + 3.0f * rise) << "well up the slope";
    EXPECT_TRUE(mover->IsGrounded());
  } else {
    EXPECT_LT(Position().y, 1.0f + mover->stepOffset + 0.1f) << "held at its foot";
    EXPECT_TRUE(HasFlag(mover->Flags(), CollisionFlags::Sides));
  }
}

INSTANTIATE_TEST_SUITE_P(Slopes, MoverSlopeTest,
                         ::testing::Values(SlopeCase{30.0f, true}, SlopeCase{43.0f, true},
                                           SlopeCase{47.0f, false}, SlopeCase{60.0f, false}),
                         [](const auto& info) { return std::to_string(int(info.param.degrees)); });

TEST_F(MoverTest, StepsUpToTheStepOffsetAndNoHigher) {
  struct Case {
    float height;
    bool climbs;
  };
  for (Case c : {Case{0.25f, true}, Case{0.45f, false}}) {
    SCOPED_TRACE(c.height);
    BoxCollider& step = Box("Step", Vec3(7, c.height * 0.5f, 0), Vec3(10, c.height, 4));
    Place(Vec3(0, 1.0f + Skin(), 0));
    Land();
    std::vector<Frame> trace = Walk(Vec3(3, 0, 0), 80);
    if (c.climbs) {
      EXPECT_NEAR(Position().y, 1.0f + c.height + Skin(), 0.01f);
      EXPECT_GT(Position().x, 3.0f);
      for (const Frame& frame : trace) {
        EXPECT_TRUE(frame.grounded);
        EXPECT_FALSE(HasFlag(frame.flags, CollisionFlags::Sides));
      }
    } else {
      EXPECT_NEAR(Position().y, 1.0f + Skin(), 2e-3f);
      EXPECT_LE(Position().x, 2.0f - 0.48f) << "held at the step's face";
      EXPECT_GT(Position().x, 2.0f - 0.5f - Skin() - 0.01f);
      EXPECT_TRUE(HasFlag(trace.back().flags, CollisionFlags::Sides));
    }
    world.DestroyImmediate(step.Owner());
  }
}

TEST_F(MoverTest, ADropStopsWhereItsLowerEndFirstTouchesABoxFaceEdgeOrCorner) {
  // A 2 m block, its top 1.5 m up, turned and tilted; the capsule falls straight onto it in one
  // move and stops a skin width above the first touch of its lower end (radius 0.5, its centre
  // 0.5 m below the object's).
  struct Case {
    const char* where;
    Vec3 euler;
    Vec2 offset;  // of the drop from the block's centre, in the block's frame
  };
  const Case cases[] = {
      {"on the top of a turned block", Vec3(0, 35, 0), Vec2(0.4f, -0.6f)},
      {"on the top of a tilted, turned block", Vec3(20, 35, 0), Vec2(0.3f, 0.2f)},
      {"just past an edge", Vec3(0, 0, 0), Vec2(1.3f, 0.0f)},
      {"just past a corner", Vec3(0, 0, 0), Vec2(1.2f, 1.2f)},
  };
  const Vec3 blockCentre(3, 1, 2);
  const float half = 1.0f, radius = 0.5f, halfHeight = 0.5f;
  const float rounding = 0.04f;  // a box's edges are rounded by its collision margin
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    BoxCollider& block = Box("Block", blockCentre, Vec3(2 * half, 1, 2 * half), c.euler);
    Quat turn = Math::Euler(c.euler);
    Vec3 drop = blockCentre + turn * Vec3(c.offset.x, 0.0f, c.offset.y);
    // The block is its core, smaller by the rounding, grown by it all round: the sphere first
    // touches where its centre comes within radius + rounding of the core's top.
    Vec3 local = glm::inverse(turn) * (drop - blockCentre);
    float core = half - rounding;
    Vec2 nearest(std::clamp(local.x, -core, core), std::clamp(local.z, -core, core));
    float outside = glm::length(Vec2(local.x, local.z) - nearest);
    float reach = radius + rounding;
    Vec3 up = turn * Vec3(0, 1, 0);
    Vec3 coreTop = blockCentre + turn * Vec3(nearest.x, 0.5f - rounding, nearest.y);
    float touchY;
    if (outside > 0.0f) {
      touchY = coreTop.y + std::sqrt(reach * reach - outside * outside);
    } else {  // the plane of the top: the sphere's centre is `reach` from the core's along its
              // normal
      touchY =
          coreTop.y + (reach - up.x * (drop.x - coreTop.x) - up.z * (drop.z - coreTop.z)) / up.y;
    }
    Place(Vec3(drop.x, 5.0f, drop.z));
    world.Frame(kStep);
    mover->Move(Vec3(0, -4.0f, 0));
    EXPECT_TRUE(HasFlag(mover->Flags(), CollisionFlags::Below));
    EXPECT_NEAR(Position().y, touchY + halfHeight + Skin(), 2e-3f);
    ASSERT_FALSE(touches->hits.empty());
    EXPECT_EQ(touches->hits.back().collider, &block);
    if (outside == 0.0f) {
      EXPECT_NEAR(glm::dot(touches->hits.back().normal, up), 1.0f, 1e-3f);
    }
    touches->hits.clear();
    world.DestroyImmediate(block.Owner());
  }
}

TEST_F(MoverTest, MovingLevelItMeetsAStandingCapsuleWhereTheirSegmentsComeWithinReach) {
  // In the air, so that nothing else is met and no step is tried: the capsule (radius 0.5,
  // segment 1 m) moves 4 m along +x from the origin at 3 m up towards another of the same size.
  struct Case {
    const char* where;
    Vec3 other;
    float touchAfter;  // metres along the move
    Vec3 normal;
  };
  const Case cases[] = {
      {"straight ahead", Vec3(3, 3, 0), 2.0f, Vec3(-1, 0, 0)},
      {"ahead and to the side", Vec3(3, 3, 0.6f), 2.2f, Vec3(-0.8f, 0, -0.6f)},
      {"ahead and lower, the ends facing", Vec3(3, 1.4f, 0), 2.2f, Vec3(-0.8f, 0.6f, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    SceneObject& other = world.CreateObject("Other");
    other.transform.SetPosition(c.other);
    other.AddBehaviour<CapsuleCollider>();
    Place(Vec3(0, 3, 0));
    world.Frame(kStep);
    mover->Move(Vec3(0, 1e-3f, 0));
    touches->hits.clear();
    mover->Move(Vec3(4, 0, 0));
    ASSERT_FALSE(touches->hits.empty());
    const ControllerColliderHit& hit = touches->hits.front();
    EXPECT_EQ(&hit.collider->Owner(), &other);
    EXPECT_NEAR(hit.moveLength, c.touchAfter - Skin(), 2e-3f);
    EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f);
    if (c.normal.z == 0.0f) {
      EXPECT_NEAR(Position().x, c.touchAfter - Skin(), 2e-3f);
    }
    world.DestroyImmediate(other);
  }
}

TEST_F(MoverTest, GrowingNeverPushesThroughFloorOrCeiling) {
  struct Case {
    const char* label;
    float ceiling;      // underside of a 0.2 m slab
    float startBottom;  // of the crouched capsule
    float expectedShift;
  };
  const Case cases[] = {
      {"wedged between floor and slab", 1.5f, Skin(), 0.0f},
      {"hanging below the slab: drops by what is missing", 3.0f, 1.2f,
       -(1.2f + 2.0f - 3.0f + Skin())},
      {"in the open", 10.0f, Skin(), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BoxCollider& slab = Box("Slab", Vec3(0, c.ceiling + 0.1f, 0), Vec3(4, 0.2f, 4));
    // Crouched: 1 m tall, centre lowered so that the feet stay where a standing capsule's are.
    mover->height = 1.0f;
    mover->center = Vec3(0, -0.5f, 0);
    Place(Vec3(0, c.startBottom + 1.0f, 0));
    mover->Move(Vec3(0.0f));
    mover->height = 2.0f;
    mover->center = Vec3(0.0f);
    mover->Move(Vec3(0.0f));
    EXPECT_NEAR(Position().y, c.startBottom + 1.0f + c.expectedShift, 2e-3f);
    for (int i = 0; i < 10; ++i) mover->Move(Vec3(0, -0.05f, 0));
    EXPECT_GE(Position().y - 1.0f, -1e-3f) << "feet above the floor";
    EXPECT_LT(Position().y, c.ceiling + 0.2f) << "never above the slab";
    // Still free to move sideways out from under it.
    for (int i = 0; i < 40; ++i) mover->Move(Vec3(0.1f, -0.05f, 0));
    EXPECT_GT(Position().x, 3.5f);
    world.DestroyImmediate(slab.Owner());
    Place(Vec3(0.0f, 1.0f + Skin(), 0.0f));
  }
}

TEST_F(MoverTest, AFastMoveStopsAtAThinWall) {
  Box("Pane", Vec3(5, 1, 0), Vec3(0.02f, 2, 4));
  Place(Vec3(0, 1.0f + Skin(), 0));
  Land();
  touches->hits.clear();
  CollisionFlags flags = mover->Move(Vec3(50, -0.01f, 0));
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
  EXPECT_NEAR(Position().x, 5.0f - 0.01f - 0.5f - Skin(), 0.01f);
  ASSERT_EQ(touches->hits.size(), 2u) << "once for each collider touched: pane and floor";
  EXPECT_EQ(touches->hits[0].collider->Owner().name, "Pane");
  EXPECT_NEAR(touches->hits[0].normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(touches->hits[0].moveDirection.x, 1.0f, 1e-3f);
  EXPECT_NEAR(touches->hits[0].moveLength, 5.0f - 0.01f - 0.5f - Skin(), 0.01f);
}

TEST_F(MoverTest, HitsItsHeadOnACeiling) {
  Box("Ceiling", Vec3(0, 3.1f, 0), Vec3(4, 0.2f, 4));
  Place(Vec3(0, 1.0f + Skin(), 0));
  Land();
  CollisionFlags flags = mover->Move(Vec3(0, 2, 0));
  EXPECT_EQ(flags, CollisionFlags::Above);
  EXPECT_NEAR(Position().y, 3.0f - 1.0f - Skin(), 2e-3f);
  EXPECT_FALSE(mover->IsGrounded());
}

// Up a ramp, onto a box standing on the landing at its top, off the landing's edge and down to
// the floor, with the grounded flag and the contact flags right all the way.
TEST_F(MoverTest, WalksUpARampOntoABoxOffALedgeAndLands) {
  const float degrees = 20.0f;
  const float length = 8.0f;
  Ramp(degrees, length);
  float top = length * std::sin(degrees * Math::kDeg2Rad);
  float rampEnd = length * std::cos(degrees * Math::kDeg2Rad);
  const float ledge = rampEnd + 8.0f;
  Box("Landing", Vec3((rampEnd + ledge) * 0.5f, top * 0.5f, 0), Vec3(ledge - rampEnd, top, 6));
  const float stepHeight = 0.25f;
  Box("Crate", Vec3(rampEnd + 3.0f, top + stepHeight * 0.5f, 0), Vec3(2, stepHeight, 6));
  const float crateStart = rampEnd + 2.0f, crateEnd = rampEnd + 4.0f;

  Place(Vec3(-3, 1.0f + Skin(), 0));
  Land();
  std::vector<Frame> trace = Walk(Vec3(4, 0, 0), 300);

  const float standing = 1.0f + Skin();
  bool fell = false, landed = false;
  for (const Frame& frame : trace) {
    float x = frame.position.x;
    SCOPED_TRACE(testing::Message() << "x " << x << " y " << frame.position.y);
    if (x < rampEnd - 0.5f) {
      // The floor, then the ramp: grounded, never blocked.
      EXPECT_TRUE(frame.grounded);
      EXPECT_EQ(frame.flags, CollisionFlags::Below);
      if (x > 1.0f && x < rampEnd - 1.0f) {
        EXPECT_NEAR(frame.position.y, standing + x * std::tan(degrees * Math::kDeg2Rad),
                    0.5f * (1.0f / std::cos(degrees * Math::kDeg2Rad) - 1.0f) + 0.01f);
      }
    } else if (x < ledge - 0.5f) {
      // The landing, up onto the crate and down off it.
      EXPECT_FALSE(HasFlag(frame.flags, CollisionFlags::Sides));
      if (x > crateStart + 0.6f && x < crateEnd - 0.6f) {
        EXPECT_TRUE(frame.grounded);
        EXPECT_NEAR(frame.position.y, top + stepHeight + standing, 0.01f);
      }
      if (x > rampEnd + 0.6f && x < crateStart - 0.6f) {
        EXPECT_TRUE(frame.grounded);
        EXPECT_NEAR(frame.position.y, top + standing, 0.01f);
      }
    } else if (!landed) {
      // Rolling over the edge, then falling and touching nothing, until the floor.
      if (!frame.grounded) {
        fell = true;
        EXPECT_EQ(frame.flags, CollisionFlags::None);
      } else if (fell) {
        landed = true;
        EXPECT_EQ(frame.flags, CollisionFlags::Below);
        EXPECT_NEAR(frame.position.y, standing, 2e-3f);
      } else {
        EXPECT_LT(x, ledge + 0.5f) << "held up only while over the edge";
      }
    }
  }
  EXPECT_TRUE(fell);
  EXPECT_TRUE(landed);
  EXPECT_TRUE(mover->IsGrounded());
  EXPECT_NEAR(Position().y, standing, 2e-3f);
  EXPECT_GT(Position().x, ledge + 1.0f);
}

}  // namespace
