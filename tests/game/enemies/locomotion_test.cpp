#include <functional>

#include "EnemyFixture.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

namespace {

// A walker driven the way a path follower drives it, far from the player, where it may glide
// along the nav mesh: whatever the ground and whatever stands in its way, it must end where the
// full capsule mover would have taken it.
class WalkerTest : public EnemyWorldTest {
 protected:
  static constexpr float kSpeed = 2.0f;
  static constexpr float kHalfHeight = 0.9f;

  WalkerTest() {
    SceneObject& player = world.CreateObject("Player");
    player.tag = Tags::Player;
    player.transform.SetPosition(Vec3(0.0f, 1.0f, -40.0f));
    Block("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(40.0f, 1.0f, 40.0f));
  }
  SceneObject& Walker(const char* name, const Vec3& feet) {
    SceneObject& walker = world.CreateObject(name);
    walker.transform.SetPosition(feet + Vec3(0.0f, kHalfHeight, 0.0f));
    auto* capsule = walker.AddBehaviour<CharacterController>();
    capsule->height = 2.0f * kHalfHeight;
    capsule->radius = 0.35f;
    walker.AddBehaviour<ControllerMover>();
    return walker;
  }
  // Settles, then walks towards +z for the given time.
  void Walk(SceneObject& walker, float seconds) {
    auto* mover = walker.GetBehaviour<ControllerMover>();
    Frames(10);
    for (int i = 0; i < int(seconds / kFrame); ++i) {
      mover->Move(Vec3(0.0f, 0.0f, kSpeed * kFrame));
      Frames(1);
    }
  }
};

TEST_F(WalkerTest, EndsWhereTheSweptMoverWouldWhateverStandsInTheWay) {
  struct Case {
    const char* what;
    Vec3 start;  // the walker's feet
    std::function<void()> place;
    float lowestZ, highestZ;  // where the walk may end
    float feetHeight;         // the ground it ends on
  };
  const Case cases[] = {
      {"open level ground", Vec3(0.0f), [] {}, 4.9f, 5.1f, 0.0f},
      {"a loose crate the mesh knows nothing of", Vec3(0.0f),
       [this] {
         SceneObject& crate = Block("Crate", Vec3(0.0f, 0.5f, 3.0f), Vec3(2.0f, 1.0f, 1.0f));
         crate.isStatic = false;
         crate.AddBehaviour<Rigidbody>()->isKinematic = true;
       },
       1.5f, 2.5f - 0.35f, 0.0f},
      {"another walker standing there", Vec3(0.0f),
       [this] { Walker("Standing", Vec3(0.0f, 0.0f, 3.0f)); }, 1.5f, 3.0f - 0.65f, 0.0f},
      {"a kerb to step up on", Vec3(0.0f),
       [this] { Block("Kerb", Vec3(0.0f, 0.125f, 5.0f), Vec3(6.0f, 0.25f, 4.0f)); }, 4.9f, 5.1f,
       0.25f},
      {"the edge of a platform to fall from", Vec3(0.0f, 1.5f, -1.0f),
       [this] { Block("Platform", Vec3(0.0f, 0.75f, -1.0f), Vec3(4.0f, 1.5f, 4.0f)); }, 3.5f, 4.1f,
       0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.place();
    BuildNavMesh();
    SceneObject& walker = Walker("Walker", c.start);
    Walk(walker, 2.5f);
    Vec3 at = walker.transform.Position();
    EXPECT_GE(at.z, c.lowestZ);
    EXPECT_LE(at.z, c.highestZ);
    auto* capsule = walker.GetBehaviour<CharacterController>();
    EXPECT_NEAR(capsule->WorldCenter().y - kHalfHeight, c.feetHeight, 0.1f);
    EXPECT_TRUE(capsule->IsGrounded());
    for (const char* name : {"Walker", "Standing", "Crate", "Kerb", "Platform"})
      if (SceneObject* object = world.Find(name)) world.DestroyImmediate(*object);
  }
}

TEST_F(WalkerTest, AGlidingWalkerReportsItsPaceAndGroundAsTheMoverDoes) {
  // The zombie picks its walk clip and footsteps from these.
  BuildNavMesh();
  SceneObject& walker = Walker("Walker", Vec3(0.0f));
  Walk(walker, 1.0f);
  auto* capsule = walker.GetBehaviour<CharacterController>();
  EXPECT_TRUE(capsule->IsGrounded());
  EXPECT_NEAR(capsule->Velocity().z, kSpeed, 0.01f);
  EXPECT_NEAR(capsule->Velocity().y, 0.0f, 0.01f);
  Frames(1);  // a frame without motion stands still
  EXPECT_NEAR(Math::Magnitude(capsule->Velocity()), 0.0f, 0.01f);
}

}  // namespace
