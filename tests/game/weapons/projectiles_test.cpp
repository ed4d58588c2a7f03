/*
 * Flies single bullets along +z into boxes and checks what each leaves behind. A bullet gets its
 * values from a SetUp message carrying a list of floats, sent before its first frame, and then
 * moves as frames are stepped. Damage is counted by the DamageRecorder on each target, while marks
 * and effects are found under the target's "Bullet marks" child. A Ref to the bullet turns false
 * once it has been destroyed, which is how the tests see it stop.
 */
#include "game/weapons/Projectiles.h"
#include "WeaponsFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"

namespace {

constexpr const char* kConcreteDecal = "bullet_hole";
constexpr const char* kBodyDecal = "blood_splat";

class ProjectilesTest : public WeaponsTest {
 protected:
  ProjectilesTest() {
    // The mark and effect originals sit far below the range, as templates would.
    mark = &world.CreateObject("Mark");
    mark->transform.SetPosition(Vec3(0.0f, -500.0f, 0.0f));
    mark->AddBehaviour<MeshRenderer>()->SetMeshByName("Plane");
    mark->AddBehaviour<AudioSource>()->playOnAwake = false;
    auto* marks = mark->AddBehaviour<BulletMarksNew>();
    // Concrete and wood share one decal and bodies have another, so Decal can tell a body mark
    // from a wall mark.
    marks->concrete = marks->wood = {kConcreteDecal};
    marks->transparent = kBodyDecal;
    SceneObject& splash = world.CreateObject("Splash");
    splash.transform.SetPosition(Vec3(0.0f, -500.0f, 0.0f));
    marks->BloodParticles = marks->WoodParticles = {&splash};
    effect = &world.CreateObject("Effect");
    effect->transform.SetPosition(Vec3(0.0f, -500.0f, 0.0f));
  }

  // An advanced bullet at the origin flying along +z, set up the way a weapon sends it.
  Ref<BulletNew> Fire(float speed, float budget, float gravity = 1.0f) {
    SceneObject& shot = world.CreateObject("Bullet");
    auto* bullet = shot.AddBehaviour<BulletNew>();
    // Far longer than any test runs, so a bullet that is gone was stopped and did not expire.
    bullet->destroyBulletAfter = 5.0f;
    bullet->bulletMarksTemplate = mark;
    // The order is the contract with the bullet: element 2 is the penetration budget, 3 the
    // gravity and 5 the speed.
    std::vector<float> setUp = {10.0f, 100.0f, budget, gravity, 0.0f, speed, 0.0f, 0.0f};
    SendMessageUpwards(shot, Msg::SetUp, setUp);
    return bullet;
  }

  // A count of zero or less leaves the penetration cost off, and such a board stops the bullet
  // whatever its budget.
  SceneObject& Board(const char* name, float z, int count, const char* tag = "Wood") {
    SceneObject& board = Block(name, Vec3(0.0f, 0.0f, z), Vec3(2.0f, 2.0f, 0.1f));
    board.tag = Name(tag);
    if (count > 0) board.AddBehaviour<PenetrationNew>()->count = count;
    board.AddBehaviour<DamageRecorder>();
    return board;
  }
  static int Hits(const SceneObject& target) { return target.GetBehaviour<DamageRecorder>()->hits; }
  // Marks and effects hang below one anchor of what was hit.
  static int Marks(const SceneObject& target) {
    // The anchor appears with the first mark, so a target never marked has none and counts as 0.
    Transform* anchor = target.transform.Find("Bullet marks");
    return anchor ? anchor->ChildCount() : 0;
  }
  // Valid only for an index below Marks(target); there is no check for a missing anchor.
  static SceneObject& Mark(const SceneObject& target, int index) {
    return target.transform.Find("Bullet marks")->Child(index).Owner();
  }
  static bool Decal(const SceneObject& markCopy, const char* texture) {
    MeshRenderer* renderer = markCopy.GetBehaviour<MeshRenderer>();
    return renderer && renderer->GetMaterial().texture == RenderAssets::FindTexture(texture);
  }

  SceneObject* mark = nullptr;
  SceneObject* effect = nullptr;
};

TEST_F(ProjectilesTest, AStepLongerThanTheWallStillHitsIt) {
  SceneObject& wall = Block("Wall", Vec3(0.0f, 0.0f, 10.0f), Vec3(4.0f, 4.0f, 0.02f));
  wall.AddBehaviour<DamageRecorder>();
  // One step goes from z = 0 to z = 50, past a wall 0.02 m thick at z = 10, so testing only the
  // end points of a step would miss it.
  Ref<BulletNew> bullet = Fire(3000.0f, 6.0f);  // 50 m a frame
  Frames(3);
  EXPECT_EQ(Hits(wall), 1);
  EXPECT_FALSE(bullet) << "a wall without a penetration cost stops it";
  ASSERT_EQ(Marks(wall), 1);
  const Transform& markAt = Mark(wall, 0).transform;
  // Half the wall's thickness and a lift of 0.01 put the mark at z = 9.98.
  EXPECT_NEAR(markAt.Position().z, 10.0f - 0.01f - 0.01f, 1e-3f) << "on the near face, lifted";
  Mat4 placed = markAt.LocalToWorld();
  // The first three columns of the matrix are the mark's axes, and their lengths are its world
  // scale. The wall is scaled 4 x 4 x 0.02, which the mark must cancel to stay at 1.
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_NEAR(glm::length(Vec3(placed[axis])), 1.0f, 1e-3f) << "the wall's scale stays off it";
}

struct BudgetCase {
  float budget;
  int count;
  int boards;
  std::vector<int> hits;   // damage messages per board
  std::vector<int> marks;  // entry and exit marks per board
};

// Each board entered takes its count from the budget. With 6 and a count of 1, five boards are
// passed with 1 left, and the sixth uses that up, so it gets an entry mark but no exit mark. With
// 2 against a count of 3 the first board already stops the bullet.
TEST_F(ProjectilesTest, BudgetPaysForEachObjectPassed) {
  const BudgetCase cases[] = {
      // Through five boards; removed right after entering the sixth.
      {6.0f, 1, 8, {1, 1, 1, 1, 1, 1, 0, 0}, {2, 2, 2, 2, 2, 1, 0, 0}},
      // Too dear to pass: stopped with an entry mark.
      {2.0f, 3, 2, {1, 0}, {1, 0}},
  };
  for (const BudgetCase& c : cases) {
    SCOPED_TRACE(c.budget);
    std::vector<SceneObject*> boards;
    for (int i = 0; i < c.boards; ++i) boards.push_back(&Board("Board", 5.0f + float(i), c.count));
    Ref<BulletNew> bullet = Fire(100.0f, c.budget);
    // At 100 m/s this is ample time to pass the farthest board, at z = 12, so a board without hits
    // was never reached.
    Frames(60);
    EXPECT_FALSE(bullet);
    for (int i = 0; i < c.boards; ++i) {
      EXPECT_EQ(Hits(*boards[size_t(i)]), c.hits[size_t(i)]) << "board " << i;
      EXPECT_EQ(Marks(*boards[size_t(i)]), c.marks[size_t(i)]) << "board " << i;
    }
    // The next case puts its boards in the same places, so these must be gone before it fires.
    for (SceneObject* board : boards) world.DestroyImmediate(*board);
  }
}

TEST_F(ProjectilesTest, HitBoxMarksBodyGoingInAndConcreteComingOut) {
  SceneObject& box = Board("HitBox", 5.0f, 1, "HitBox");
  Fire(100.0f, 6.0f);
  Frames(20);
  ASSERT_EQ(Marks(box), 2);
  SceneObject* entry = &Mark(box, 0);
  SceneObject* exit = &Mark(box, 1);
  // Sorted by position so the test does not depend on the order of the children: flying along +z,
  // the entry has the smaller z.
  if (entry->transform.Position().z > exit->transform.Position().z) std::swap(entry, exit);
  EXPECT_TRUE(Decal(*entry, kBodyDecal));
  EXPECT_TRUE(Decal(*exit, kConcreteDecal));
  EXPECT_EQ(Hits(box), 1) << "no damage on the way out";
}

TEST_F(ProjectilesTest, GravityElementZeroFallsBySpeedOverTwentyFive) {
  Ref<BulletNew> bullet = Fire(100.0f, 6.0f, 0.0f);
  // Read before any frame has run: the message itself replaces 0 by 100 / 25 = 4.
  EXPECT_FLOAT_EQ(bullet->bulletGravity, 4.0f);
  Frames(10);
  // Ten frames of that gravity give 4 x 10 / 60, about 0.67 m/s downwards.
  EXPECT_NEAR(bullet->velocity.y, -4.0f * 10.0f * kFrame, 1e-4f);
  EXPECT_LT(bullet->GetTransform().Position().y, 0.0f);
}

TEST_F(ProjectilesTest, LooseBodyStopsTheBulletAndIsPushedAlongWithALift) {
  SceneObject& crate = Board("Crate", 5.0f, 1);
  auto* body = crate.AddBehaviour<Rigidbody>();
  // Without gravity the upward speed measured below comes from the push alone.
  body->useGravity = false;
  SceneObject& behind = Board("Behind", 6.0f, 1);
  Ref<BulletNew> bullet = Fire(100.0f, 6.0f);
  Frames(10);
  EXPECT_FALSE(bullet);
  EXPECT_EQ(Hits(crate), 1);
  EXPECT_EQ(Hits(behind), 0) << "budget was left, but a body that moves stops the shot";
  EXPECT_GT(body->velocity.z, 0.5f);
  // The push rises a quarter as much as it goes forward. The ratio does not depend on the body's
  // mass.
  EXPECT_NEAR(body->velocity.y / body->velocity.z, 0.25f, 0.05f);
}

// Unlike Fire, this sends no SetUp message.
TEST_F(ProjectilesTest, BulletNeverSetUpGoesOnItsFirstFrame) {
  SceneObject& shot = world.CreateObject("Bullet");
  Ref<BulletNew> bullet = shot.AddBehaviour<BulletNew>();
  Frames(1);
  EXPECT_FALSE(bullet);
}

struct SimpleCase {
  const char* tag;
  bool effect;
};

TEST_F(ProjectilesTest, SimpleBulletStopsAtTheFirstSurfaceWithTheEffectOfItsTag) {
  const SimpleCase cases[] = {{"Untagged", true}, {"Wood", true}, {"Player", false}};
  for (const SimpleCase& c : cases) {
    SCOPED_TRACE(c.tag);
    // The board has a penetration cost, but this bullet does not go through; the second board
    // shows that.
    SceneObject& target = Board("Target", 5.0f, 1, c.tag);
    SceneObject& behind = Board("Behind", 6.0f, 1);
    SceneObject& shot = world.CreateObject("Simple");
    auto* bullet = shot.AddBehaviour<BulletSimpleNew>();
    bullet->destroyBulletAfter = 5.0f;
    // One original serves both surfaces, so the test sees whether an effect is left, not which one
    // was chosen.
    bullet->Concrete = bullet->Wood = effect;
    Ref<BulletSimpleNew> alive = bullet;
    // This bullet reads a shorter list than the advanced one, four floats in an order of its own,
    // so the two are not interchangeable.
    std::vector<float> setUp = {10.0f, 50.0f, 0.0f, 100.0f};
    SendMessageUpwards(shot, Msg::SetUp, setUp);
    Frames(10);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Hits(target), 1);
    EXPECT_EQ(Hits(behind), 0);
    // A player is damaged like the others but gets no effect.
    EXPECT_EQ(Marks(target), c.effect ? 1 : 0);
    world.DestroyImmediate(target);
    world.DestroyImmediate(behind);
  }
}

}  // namespace
