/*
 * Checks the physics queries (rays, sphere sweeps and overlaps) against small scenes with known
 * coordinates, so the expected distances can be worked out by hand. One fixture lines up boxes
 * along +z for the tests of masks, triggers and result order; other tests build their own moving,
 * compound, mesh and terrain shapes. The terrain fixture compares Physics::Raycast with
 * physics.LibraryRaycast on the same segment. Where a test moves or unparents an object, it runs a
 * step or a transform sync before it asks again.
 */
#include <algorithm>
#include <random>

#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "engine/core/SceneObject.h"

namespace {

constexpr int kLayer8 = 8;

// Along +z at eye height: a trigger, a box on "Ignore Raycast", a wall and a box on layer 8.
class QueryTest : public PhysicsTest {
 protected:
  // The faces towards the origin lie at z = 1.5, 2.5, 5 and 7.5, each a box's centre less half its
  // depth. Expected distances in several tests come from these numbers.
  QueryTest() {
    Floor();
    Box("Trigger", Vec3(0, 1, 2), Vec3(1)).isTrigger = true;
    Box("Hidden", Vec3(0, 1, 3), Vec3(1)).Owner().layer = Physics::kIgnoreRaycastLayer;
    Box("Wall", Vec3(0, 1, 5.5f), Vec3(4, 4, 1));
    Box("Far", Vec3(0, 1, 8), Vec3(1)).Owner().layer = kLayer8;
  }
};

struct RayCase {
  const char* label;
  float startZ;
  uint32_t mask;
  QueryTriggers triggers;
  const char* expected;  // nullptr: no hit
  float distance;
};

// A ray does not report a collider it starts in, and a start exactly on a face counts as inside:
// from z = 5.5 or z = 5 it passes over the wall and reaches Far at 7.5, giving 2.0 and 2.5. From z
// = 2 it leaves the trigger and meets the wall 3 m on, because the default mask leaves out the box
// at 2.5.
TEST_F(QueryTest, NearestHitHonoursMasksTriggersAndStartingInside) {
  const RayCase cases[] = {
      {"default sees triggers", 0, Physics::kDefaultRaycastLayers, QueryTriggers::Collide,
       "Trigger", 1.5f},
      {"default skips layer 2", 0, Physics::kDefaultRaycastLayers, QueryTriggers::Ignore, "Wall",
       5.0f},
      {"all layers", 0, Physics::kAllLayers, QueryTriggers::Ignore, "Hidden", 2.5f},
      {"one layer", 0, Physics::LayerBit(kLayer8), QueryTriggers::Ignore, "Far", 7.5f},
      {"empty mask", 0, 0u, QueryTriggers::Collide, nullptr, 0},
      {"starts inside the wall", 5.5f, Physics::kDefaultRaycastLayers, QueryTriggers::Collide,
       "Far", 2.0f},
      {"starts on the wall's face", 5.0f, Physics::kDefaultRaycastLayers, QueryTriggers::Collide,
       "Far", 2.5f},
      {"starts inside the trigger", 2.0f, Physics::kDefaultRaycastLayers, QueryTriggers::Collide,
       "Wall", 3.0f},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.label);
    RaycastHit hit;
    bool found = Physics::Raycast(Vec3(0, 1, c.startZ), Math::kForward, hit, Physics::kInfinity,
                                  c.mask, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.object->name, c.expected);
    EXPECT_EQ(hit.collider, hit.object->GetBehaviour<Collider>());
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.startZ + c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 1, 0), Math::kForward, 1.4f)) << "short of the trigger";
  EXPECT_TRUE(Physics::Linecast(Vec3(0, 1, 0), Vec3(0, 1, 6)));
}

// Hidden is missing from the first list because the default mask leaves out its layer. In the
// second call three boxes match, at 2.5, 5 and 7.5; the two slots must hold the nearest two, and
// the count is what was written.
TEST_F(QueryTest, AllHitsComeNearestFirstAndFillOnlyTheBuffer) {
  auto names = [](std::span<const RaycastHit> hits) {
    std::vector<std::string> out;
    for (const RaycastHit& hit : hits) out.push_back(hit.object->name);
    return out;
  };
  std::vector<RaycastHit> all = Physics::RaycastAll(Vec3(0, 1, 0), Math::kForward);
  EXPECT_THAT(names(all), ::testing::ElementsAre("Trigger", "Wall", "Far"));
  EXPECT_NEAR(all[1].distance, 5.0f, 1e-3f);

  RaycastHit two[2];
  int count = Physics::RaycastAll(Vec3(0, 1, 0), Math::kForward, two, 100.0f, Physics::kAllLayers,
                                  QueryTriggers::Ignore);
  EXPECT_THAT(names({two, size_t(count)}), ::testing::ElementsAre("Hidden", "Wall"));
}

// The distance is how far the sphere's centre travels, while the point lies on the surface it
// touched. With radius 0.5 the centre stops at z = 4.5 and the contact is at z = 5.
TEST_F(QueryTest, SphereCastStopsWhereTheSphereTouchesAndIgnoresWhatItStartsIn) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(Vec3(0, 1, 0), 0.5f, Math::kForward, hit, 20.0f,
                                  Physics::kDefaultRaycastLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.object->name, "Wall");
  EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
  EXPECT_NEAR(hit.point.z, 5.0f, 2e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  // Sunk into the floor and sweeping along it: the floor is not in the way.
  ASSERT_TRUE(Physics::SphereCast(Vec3(0, 0.3f, 0), 0.5f, Math::kForward, hit, 20.0f,
                                  Physics::kDefaultRaycastLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.object->name, "Wall");
}

TEST_F(QueryTest, OverlapsReportEachColliderOnceWithTheSameFilters) {
  // Sorts the names, so the checks do not depend on the order in which overlaps are found.
  auto names = [](std::vector<Collider*> found) {
    std::vector<std::string> out;
    for (Collider* collider : found) out.push_back(collider->Owner().name);
    std::sort(out.begin(), out.end());
    return out;
  };
  Vec3 between(0, 1, 2.5f);  // where the trigger meets the hidden box
  // The sphere reaches from z = 2.2 to 2.8 and so cuts both boxes, which share the face at 2.5.
  // The next calls drop Hidden by the mask, then the trigger by the filter.
  EXPECT_THAT(names(Physics::OverlapSphere(between, 0.3f, Physics::kAllLayers)),
              ::testing::ElementsAre("Hidden", "Trigger"));
  EXPECT_THAT(names(Physics::OverlapSphere(between, 0.3f)), ::testing::ElementsAre("Trigger"));
  EXPECT_TRUE(names(Physics::OverlapSphere(between, 0.3f, Physics::kDefaultRaycastLayers,
                                           QueryTriggers::Ignore))
                  .empty());
  EXPECT_TRUE(Physics::CheckSphere(Vec3(0, 0, 0), 0.1f));
  EXPECT_FALSE(Physics::CheckSphere(Vec3(0, 3, 0), 0.5f));

  Collider* one[1];
  // Two colliders match but there is one slot: the return value is the number written, not the
  // number found.
  EXPECT_EQ(Physics::OverlapSphere(between, 0.3f, one, Physics::kAllLayers), 1);
}

// What the scene moves keeps a roomy broadphase box between refits: rays must still meet the
// shape where it is now, by small moves that stay inside the box and large ones that leave it.
TEST_F(PhysicsTest, RaysMeetMovingShapesWhereTheyAreNotWhereTheirBoxesAre) {
  SceneObject& cart = world.CreateObject("Cart");
  cart.AddBehaviour<Rigidbody>()->isKinematic = true;
  SceneObject& hitBox = world.CreateObject("HitBox", &cart.transform);
  auto* box = hitBox.AddBehaviour<BoxCollider>();
  box->size = Vec3(0.2f);
  box->isTrigger = true;
  // Rays straight down at x; the box is 0.2 wide around the cart's x.
  auto hitAt = [&](float x) { return Physics::Raycast(Vec3(x, 5, 0), Vec3(0, -1, 0), 10.0f); };
  for (float cartX : {0.0f, 0.05f, 0.12f, 3.0f, 3.04f}) {
    SCOPED_TRACE(cartX);
    cart.transform.SetPosition(Vec3(cartX, 0, 0));
    Steps(1);
    EXPECT_TRUE(hitAt(cartX + 0.09f));
    EXPECT_FALSE(hitAt(cartX + 0.12f)) << "inside the box's room, outside the shape";
    // This side also shows up a shape left behind: with the cart at 0.05 the ray falls at x =
    // -0.07, which the box covered while the cart stood at 0.
    EXPECT_FALSE(hitAt(cartX - 0.12f));
  }
}

// The car's box spans y = -0.5 to 0.5 and the roof's 0.5 to 1.5, both on the car's one Rigidbody.
// A hit must name the object that owns the collider, yet give the body of its parent.
TEST_F(PhysicsTest, HitsOnACompoundBodyNameThePartThatWasHit) {
  SceneObject& car = world.CreateObject("Car");
  auto* body = car.AddBehaviour<Rigidbody>();
  body->isKinematic = true;
  car.AddBehaviour<BoxCollider>()->size = Vec3(2, 1, 4);
  SceneObject& roof = world.CreateObject("Roof", &car.transform);
  roof.transform.SetLocalPosition(Vec3(0, 1, 0));
  roof.AddBehaviour<BoxCollider>();

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Math::kDown, hit));
  EXPECT_EQ(hit.object, &roof);
  EXPECT_EQ(hit.rigidbody, body);
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
  // x = 0.8 is past the roof's half width of 0.5 but within the car's 1.
  ASSERT_TRUE(Physics::Raycast(Vec3(0.8f, 5, 0), Math::kDown, hit));
  EXPECT_EQ(hit.object, &car);
  EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0.5f, 0), 0.2f).size(), 2u);

  // Taken apart at run time: the roof leaves the body and stands alone.
  roof.transform.SetParent(nullptr);
  // Syncing alone must carry the new parent into the physics; no step runs before the next ray.
  physics.SyncTransforms();
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Math::kDown, hit));
  EXPECT_EQ(hit.object, &roof);
  EXPECT_EQ(hit.rigidbody, nullptr);

  // Static scenery moved by its transform is found where it went after the next step.
  roof.transform.SetPosition(Vec3(10, 1, 0));
  Steps(1);
  ASSERT_TRUE(Physics::Raycast(Vec3(10, 5, 0), Math::kDown, hit));
  EXPECT_EQ(hit.object, &roof);
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

TEST_F(PhysicsTest, MeshesAndTerrainAreHitFromAboveOnly) {
  MeshCollider* mesh = world.CreateObject("Ramp").AddBehaviour<MeshCollider>();
  // Both triangles are wound so that cross(b - a, c - a) points up: (0, 16, 0) for the flat one
  // and (0, 16, -8) for the slope. Swapping two indices would turn a triangle over and let rays
  // from above through it.
  mesh->SetMesh({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {0, 2, 4}}, {0, 1, 2, 0, 3, 2});
  SceneObject& ground = world.CreateObject("Hills");
  ground.transform.SetPosition(Vec3(10, 0, 0));
  auto* terrain = ground.AddBehaviour<TerrainCollider>();
  terrain->resolution = 3;
  terrain->size = Vec3(4, 10, 4);
  // Three samples across 4 m stand 2 m apart, so the middle one lies at x = 12, z = 2, and 0.5 of
  // the 10 m height makes a 5 m peak.
  terrain->SetHeights({0, 0, 0, 0, 0.5f, 0, 0, 0, 0});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(1, 5, 1), Math::kDown, hit));
  EXPECT_EQ(hit.object->name, "Ramp");
  EXPECT_FALSE(Physics::Raycast(Vec3(0.5f, -1, 0.5f), Math::kUp, 3.0f)) << "back face";
  ASSERT_TRUE(Physics::Raycast(Vec3(12, 20, 2), Math::kDown, hit));
  EXPECT_EQ(hit.object, &ground);
  EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);
  EXPECT_NEAR(terrain->ClosestPoint(Vec3(12, 20, 2)).y, 5.0f, 1e-3f);
  Bounds bounds = terrain->GetBounds();
  // The bounds end at the highest sample, not at the 10 m the size would allow, and start at the
  // object's position.
  EXPECT_NEAR(bounds.Max().y, 5.0f, 1e-4f);
  EXPECT_NEAR(bounds.Min().x, 10.0f, 1e-4f);
}

// Hills with a cliff on 2 m cells, from x = 10 and z = 0; heights 0 to 6 m above y = -2.
class TerrainRayTest : public PhysicsTest {
 protected:
  TerrainRayTest() {
    SceneObject& ground = world.CreateObject("Hills");
    ground.transform.SetPosition(Vec3(10, -2, 0));
    auto* terrain = ground.AddBehaviour<TerrainCollider>();
    terrain->resolution = 5;
    terrain->size = Vec3(8, 6, 8);
    // Samples are fractions of size.y: the middle 1.0 stands at x = 14, z = 4, at y = -2 + 1.0 * 6
    // = 4.
    terrain->SetHeights({0.0f, 0.1f, 0.2f, 0.1f, 0.0f,  //
                         0.1f, 0.3f, 0.5f, 0.2f, 0.1f,  //
                         0.0f, 0.4f, 1.0f, 0.9f, 0.0f,  // the cliff: 6 m down in one cell
                         0.2f, 0.2f, 0.6f, 0.1f, 0.3f,  //
                         0.0f, 0.1f, 0.0f, 0.2f, 0.4f});
    physics.SyncTransforms();
  }

  // Our ray against the library's on the same segment: the same hit, to float precision.
  void ExpectSameAsLibrary(const Vec3& from, const Vec3& to) {
    RaycastHit ours, library;
    bool oursFound = Physics::Raycast(from, to - from, ours, glm::length(to - from));
    bool libraryFound = physics.LibraryRaycast(from, to, library);
    // In a helper a failed ASSERT returns only from the helper, so the caller's loop goes on to
    // its next ray.
    ASSERT_EQ(oursFound, libraryFound);
    if (!oursFound) return;
    EXPECT_EQ(ours.collider, library.collider);
    EXPECT_NEAR(ours.distance, library.distance, 1e-4f);
    EXPECT_NEAR(glm::length(ours.point - library.point), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(ours.normal - library.normal), 0.0f, 1e-4f);
  }
};

TEST_F(TerrainRayTest, HitsTheSameGroundAsTheLibrary) {
  struct Case {
    const char* label;
    Vec3 from, to;
    bool hits;
  };
  const Case cases[] = {
      {"down in a cell", {11.3f, 9, 0.7f}, {11.3f, -9, 0.7f}, true},
      {"down on a cell's split diagonal", {13, 9, 1}, {13, -9, 1}, true},
      {"down on a cell edge", {14, 9, 3.1f}, {14, -9, 3.1f}, true},
      {"down on a grid point", {14, 9, 4}, {14, -9, 4}, true},
      {"down by the field's far corner", {17.99f, 9, 7.99f}, {17.99f, -9, 7.99f}, true},
      {"along a cell diagonal, sinking", {10.2f, 5, 7.8f}, {17.8f, -1, 0.2f}, true},
      {"grazing the hills", {10, 1.3f, 4.2f}, {18, 1.2f, 4.25f}, true},
      {"into the cliff's face", {18, 3, 4.5f}, {12, 3, 4.5f}, true},
      {"up the steep slope", {17.9f, -1.0f, 3.5f}, {14.5f, 4, 4.5f}, true},
      {"short wheel ray just reaching", {15.2f, 0.8f, 2.2f}, {15.2f, 0.1f, 2.2f}, true},
      {"from below", {13, -5, 3}, {13, 9, 3}, false},
      {"short of the ground", {13, 9, 3}, {13, 7, 3}, false},
      {"beside the field", {19, 9, 3}, {19, -9, 3}, false},
      {"over the hills", {9, 6, -1}, {19, 5, 9}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Comparing with the library alone would let a case through where both miss, so the expected
    // answer is checked too.
    EXPECT_EQ(Physics::Raycast(c.from, c.to - c.from, glm::length(c.to - c.from)), c.hits);
    ExpectSameAsLibrary(c.from, c.to);
  }
  // And rays every way from all round the hills.
  std::mt19937 random(16);
  // The field covers x = 10 to 18 and z = 0 to 8. Taking 10 from across gives z = -2 to 10, so end
  // points fall up to 2 m outside it on each side, and above and below the ground.
  std::uniform_real_distribution<float> across(8.0f, 20.0f), height(-4.0f, 8.0f);
  for (int i = 0; i < 500; ++i) {
    Vec3 from(across(random), height(random), across(random) - 10.0f);
    Vec3 to(across(random), height(random), across(random) - 10.0f);
    SCOPED_TRACE(i);
    ExpectSameAsLibrary(from, to);
  }
}

}  // namespace
