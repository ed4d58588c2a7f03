/*
 * Checks how scenery and soldiers are made cheaper to draw with distance: merging meshes by
 * material, switching between detail models, and turning objects or bodies off when the player is
 * far away. Most tests move the camera or player, run some frames and read which objects are
 * active. The detail limits are also tested through a scene file, where a bad set must stop the
 * load. The distance switches look about once a second, so waits are chosen to fall just before or
 * after a look.
 */
#include <fstream>

#include "WorldFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/soldiers/SoldierAI.h"
#include "game/soldiers/SoldierHealth.h"
#include "game/world/DistanceCulling.h"

namespace {

class CullingTest : public WorldPropsTest {
 protected:
  Camera& MainCamera() {
    SceneObject& holder = world.CreateObject("Camera");
    holder.tag = Name("MainCamera");
    return *holder.AddBehaviour<Camera>();
  }
  std::string WriteScene(const std::string& text) {
    std::string path = testing::TempDir() + "/lod_scene.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned. The name is fixed and each call overwrites the last scene.
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(CullingTest, MergedModelsMakeOneCombinedMeshPerMaterialAndAModelessRendererStays) {
  SceneObject& yard = world.CreateObject("Yard");
  yard.transform.SetPosition(Vec3(10, 0, 0));
  auto part = [&](const char* name, const char* material, bool withMesh, const Vec3& at) {
    SceneObject& object = world.CreateObject(name, &yard.transform);
    // Sets a world position although the part is a child of the yard, which itself stands at x =
    // 10.
    object.transform.SetPosition(at);
    auto* renderer = object.AddBehaviour<MeshRenderer>();
    if (withMesh) renderer->SetMesh(MeshRecipes::Box(Vec3(1.0f)));
    renderer->SetMaterialByName(material);
    return renderer;
  };
  MeshRenderer* crates[] = {part("CrateA", "world_wood", true, Vec3(10, 0, 2)),
                            part("CrateB", "world_wood", true, Vec3(12, 0, 2))};
  MeshRenderer* drum = part("Drum", "world_metal", true, Vec3(14, 0, 2));
  MeshRenderer* empty = part("Empty", "world_wood", false, Vec3(16, 0, 2));
  yard.AddBehaviour<CombineMeshes>();
  Frames(1);
  std::vector<MeshRenderer*> combined;
  for (Transform* child : yard.transform.Children())
    if (child->Owner().name == "Combined mesh")
      combined.push_back(child->Owner().GetBehaviour<MeshRenderer>());
  // The modeless renderer also uses the wood material, but it must neither add a third mesh nor
  // change the crates' one.
  ASSERT_EQ(combined.size(), 2u) << "the two crates share one";
  EXPECT_EQ(combined[0]->SharedMaterial()->Name(), "world_wood");
  // Both crates are the same box, so the merged mesh has exactly twice the indices of one.
  EXPECT_EQ(combined[0]->SharedMesh()->indices.size(), 2 * crates[0]->SharedMesh()->indices.size());
  // The crates stand at x = 10 and 12, so their common centre is 11 in the world and 1 measured
  // from the yard.
  EXPECT_NEAR(combined[0]->SharedMesh()->LocalBounds().Center().x, 1.0f, 1e-4f)
      << "placed in the yard's own space";
  EXPECT_EQ(combined[1]->SharedMaterial()->Name(), "world_metal");
  for (MeshRenderer* merged : {crates[0], crates[1], drum}) EXPECT_FALSE(merged->IsEnabled());
  EXPECT_TRUE(empty->IsEnabled()) << "nothing to merge: it stays as it is";
}

TEST_F(CullingTest, TheModelFollowsTheCameraAcrossTheLimits) {
  Camera& camera = MainCamera();
  SceneObject& tree = world.CreateObject("Tree");
  SceneObject* models[3];
  auto* lod = tree.AddBehaviour<LODcontrol>();
  // Two limits make three bands, one for each model: below 30, from 30 to below 80, and from 80
  // on.
  lod->distRanges = {30.0f, 80.0f};
  for (int i = 0; i < 3; ++i) {
    models[i] = &world.CreateObject("Model", &tree.transform);
    lod->lodModels.push_back(models[i]);
  }
  // Before the first frame the value matches no model index.
  EXPECT_EQ(lod->current, -2);
  auto shown = [&] {
    std::vector<int> active;
    for (int i = 0; i < 3; ++i)
      if (models[i]->ActiveSelf()) active.push_back(i);
    return active;
  };
  struct Step {
    float distance;
    int model;
  };
  // A camera exactly on a limit is past it.
  const Step steps[] = {{50.0f, 1}, {200.0f, 2}, {50.0f, 1}, {20.0f, 0},
                        {30.0f, 1}, {29.9f, 0},  {80.0f, 2}, {0.0f, 0}};
  // The steps go both ways and also jump over the middle band, from 80 straight to 0, so the
  // choice must depend on the distance and not on the previous model.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.distance);
    // The tree stands at the origin, so the camera's z is the distance.
    camera.GetTransform().SetPosition(Vec3(0.0f, 0.0f, step.distance));
    Frames(1);
    EXPECT_EQ(lod->current, step.model);
    EXPECT_EQ(shown(), std::vector<int>{step.model}) << "one model at a time";
  }
}

// There must be exactly one model more than there are limits, and the limits must strictly rise,
// so [30, 30] is refused as well as [80, 30].
TEST_F(CullingTest, ADetailSetThatDoesNotFitItsLimitsIsRefusedAtLoad) {
  struct Case {
    const char* lod;
    const char* field;
  };
  const Case cases[] = {
      {R"("distRanges": [30, 80], "lodModels": ["Tree/A", "Tree/B"])", "lodModels"},
      {R"("distRanges": [30], "lodModels": ["Tree/A", "Tree/B", "Tree/C"])", "lodModels"},
      {R"("distRanges": [80, 30], "lodModels": ["Tree/A", "Tree/B", "Tree/C"])", "distRanges"},
      {R"("distRanges": [30, 30], "lodModels": ["Tree/A", "Tree/B", "Tree/C"])", "distRanges"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lod);
    std::string text =
        std::string(R"({"objects": [{"name": "Tree", "behaviours": [{"class": "LODcontrol", )") +
        c.lod + R"(}], "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]})";
    std::string error = world.LoadSceneFile(WriteScene(text));
    // The error has to name the file, the object, the class and the field at fault, so that
    // whoever edits the scene can find the place.
    for (const char* mention : {"lod_scene.json", "\"Tree\"", "LODcontrol", c.field})
      EXPECT_NE(error.find(mention), std::string::npos) << mention << " not in: " << error;
    // A refused scene leaves no objects behind, not even the tree that was read before the error.
    EXPECT_EQ(world.Find("Tree"), nullptr);
  }
  std::string fits = world.LoadSceneFile(WriteScene(
      R"({"objects": [{"name": "Tree", "behaviours": [{"class": "LODcontrol", "distRanges": [30, 80], "lodModels": ["Tree/A", "Tree/B", "Tree/C"]}], "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]})"));
  EXPECT_EQ(fits, "");
}

// The looks come at about 1 s and 2 s. The hut goes off at the first; the player then steps to 99
// m, which at 1.6 s has changed nothing yet and by 2.2 s has brought the hut back.
TEST_F(CullingTest, FarObjectsSwitchOffOnceASecondAndComeBack) {
  SceneObject& player = world.CreateObject("Player");
  player.tag = Name("Player");
  player.transform.SetPosition(Vec3(0.0f, 0.0f, 100.0f));
  SceneObject& hut = world.CreateObject("Hut");
  auto* activation = hut.AddBehaviour<DistanceBaseActivation>();
  activation->MinDistance = 100;
  Seconds(0.9f);
  EXPECT_TRUE(hut.ActiveSelf()) << "the first look is after a second";
  Seconds(0.2f);
  EXPECT_FALSE(hut.ActiveSelf()) << "100 m away is not nearer than 100";
  EXPECT_FLOAT_EQ(activation->dis, 100.0f);
  player.transform.SetPosition(Vec3(0.0f, 0.0f, 99.0f));
  Seconds(0.5f);
  EXPECT_FALSE(hut.ActiveSelf()) << "waits for the next look";
  Seconds(0.6f);
  EXPECT_TRUE(hut.ActiveSelf()) << "looks on while switched off";
}

TEST_F(CullingTest, AFarSoldierKeepsItsObjectButLosesBody) {
  SceneObject& player = world.CreateObject("Player");
  player.tag = Name("Player");
  player.transform.SetPosition(Vec3(0.0f, 0.0f, 300.0f));
  SceneObject& soldier = world.CreateObject("Soldier");
  SceneObject& body = world.CreateObject("Body", &soldier.transform);
  auto* activation = soldier.AddBehaviour<DistanceBaseActivation1>();
  activation->MinDistance = 150;
  // Here it is the body that is switched, while the soldier's own object stays active.
  activation->body = &body;
  Seconds(1.1f);
  EXPECT_TRUE(soldier.ActiveSelf());
  EXPECT_FALSE(body.ActiveSelf());
  player.transform.SetPosition(Vec3(0.0f, 0.0f, 10.0f));
  // Brings the time to 2.1 s, just past the second look.
  Seconds(1.0f);
  EXPECT_TRUE(body.ActiveSelf());
}

// One look falls into each wait: the first hides the living soldier's body, the second shows it
// again now that he is dead, the third finds the player near and the fourth finds him far away.
// The last two must leave the mind off and the body shown.
TEST_F(CullingTest, ADeadSoldierStaysDeadAndInViewWhereverThePlayerGoes) {
  SceneObject& player = world.CreateObject("Player");
  player.tag = Name("Player");
  player.transform.SetPosition(Vec3(0.0f, 0.0f, 300.0f));
  SceneObject& soldier = world.CreateObject("Soldier");
  SceneObject& body = world.CreateObject("Body", &soldier.transform);
  auto* health = soldier.AddBehaviour<SoldierHealth>();
  auto* mind = soldier.AddBehaviour<SoldierAI>();
  auto* activation = soldier.AddBehaviour<DistanceBaseActivation1>();
  activation->MinDistance = 150;
  activation->body = &body;
  Seconds(1.1f);
  ASSERT_FALSE(body.ActiveSelf());
  // Killed while far (a blast reaches the capsule): the fallen body must not stay hidden.
  health->hitPoints = 0.0f;
  // Switched off by hand as part of the death, so that finding it enabled later could only mean
  // the distance switch had turned it on.
  mind->SetEnabled(false);
  Seconds(1.0f);
  EXPECT_TRUE(body.ActiveSelf());
  player.transform.SetPosition(Vec3(0.0f, 0.0f, 10.0f));
  Seconds(1.0f);
  EXPECT_FALSE(mind->IsEnabled()) << "coming near must not wake a dead soldier's mind";
  player.transform.SetPosition(Vec3(0.0f, 0.0f, 300.0f));
  Seconds(1.0f);
  EXPECT_TRUE(body.ActiveSelf());
}

}  // namespace
