// The render layer headless: projection and handedness, mesh recipes, culling and batching as
// the draw-call count shows them, mesh combining, particles, terrain queries, recipes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture.h"

namespace {

const std::string kAssets = std::string(SALVO_SOURCE_DIR) + "/tests/engine/render/assets";

// Sets up a world with the render system as a module and resets the state shared between tests,
// since the log, assets, screen and quality settings are reached through static calls and outlive
// each test. The 800 x 600 screen is what the pixel numbers below are worked out from, and the
// cleared log lets a test count its own errors.
class RenderTest : public ::testing::Test {
 protected:
  RenderTest() : world(kAssets), render(world) {
    Log::SetEcho(false);
    Log::Clear();
    RegisterRenderClasses();
    RenderAssets::Clear();
    RenderAssets::SetRoot(kAssets);
    ScreenState::SetActual(800, 600, false);
    QualitySettings::SetLevel(5);
    world.AddModule(&render);
  }
  // The module is taken out before the members go: render is declared after world and so dies
  // first, which would leave the world holding a dead module.
  ~RenderTest() override {
    world.RemoveModule(&render);
    RenderAssets::Clear();
  }

  Camera& AddCamera(const Vec3& position = Vec3(0.0f), const Vec3& euler = Vec3(0.0f)) {
    SceneObject& object = world.CreateObject("Camera");
    object.transform.SetPosition(position);
    object.transform.SetEulerAngles(euler);
    return *object.AddBehaviour<Camera>();
  }
  MeshRenderer& AddBox(const Vec3& position, const char* material = "Red", bool isStatic = false) {
    SceneObject& object = world.CreateObject("Box");
    object.isStatic = isStatic;
    object.transform.SetPosition(position);
    auto* renderer = object.AddBehaviour<MeshRenderer>();
    renderer->SetMeshByName("Box");
    renderer->SetMaterialByName(material);
    return *renderer;
  }
  // Runs one full frame and gives its draw calls, which include one for the sky when the camera
  // clears with it.
  int DrawsAfterFrame() {
    world.Frame(1.0f / 60.0f);
    return render.Stats().drawCalls;
  }

  World world;
  RenderSystem render;
};

// --- where things land on screen ----------------------------------------------------------

struct ProjectionCase {
  const char* what;
  Vec3 cameraEuler;
  Vec3 point;
  Vec3 expected;  // x, y in pixels of an 800 x 600 screen, z the distance ahead
};

// 0.5236 is 30 degrees in radians, half the default 60-degree view. A point 5 m to the right and
// 10 m ahead lands 0.5 * 300 / tan(30) = 259.8 pixels from the centre, at x = 659.8. Both axes
// scale by the half height of 300, and y grows upwards.
TEST_F(RenderTest, WorldPointsLandWhereALeftHandedViewPutsThem) {
  const ProjectionCase cases[] = {
      {"ahead is the centre", {0, 0, 0}, {0, 0, 10}, {400, 300, 10}},
      {"right is right",
       {0, 0, 0},
       {5, 0, 10},
       {400 + 5.0f / 10 * 300 / std::tan(0.5236f), 300, 10}},
      {"up is up", {0, 0, 0}, {0, 5, 10}, {400, 300 + 5.0f / 10 * 300 / std::tan(0.5236f), 10}},
      {"yaw 90 looks along +X", {0, 90, 0}, {10, 0, 0}, {400, 300, 10}},
      {"pitch down 90 looks at the ground", {90, 0, 0}, {0, -10, 0}, {400, 300, 10}},
  };
  for (const ProjectionCase& c : cases) {
    Camera& camera = AddCamera(Vec3(0.0f), c.cameraEuler);
    Vec3 screen = camera.WorldToScreenPoint(c.point);
    EXPECT_NEAR(screen.x, c.expected.x, 0.5f) << c.what;
    EXPECT_NEAR(screen.y, c.expected.y, 0.5f) << c.what;
    EXPECT_NEAR(screen.z, c.expected.z, 1e-3f) << c.what;
    // And back: the ray through that pixel passes the point.
    ScreenRay ray = camera.ScreenPointToRay(Vec2(screen));
    Vec3 closest = ray.origin + ray.direction * glm::dot(c.point - ray.origin, ray.direction);
    EXPECT_LT(glm::length(closest - c.point), 1e-2f) << c.what;
    EXPECT_LT(glm::length(camera.ScreenToWorldPoint(screen) - c.point), 1e-2f) << c.what;
    world.DestroyImmediate(camera.Owner());
  }
  Camera& camera = AddCamera();
  EXPECT_LT(camera.WorldToScreenPoint(Vec3(0, 0, -10)).z, 0.0f) << "behind reads negative";
}

TEST_F(RenderTest, PixelRectFollowsTheNormalisedRectAndBack) {
  Camera& camera = AddCamera();
  // The rectangle is kept as fractions of the screen: 10 / 800 = 0.0125 and 200 / 800 = 0.25. Its
  // middle is 10 + 200 / 2 = 110 on both axes.
  camera.SetPixelRect(Vec4(10, 10, 200, 200));
  EXPECT_NEAR(camera.rect.x, 10.0f / 800.0f, 1e-6f);
  Vec4 pixels = camera.PixelRect();
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(pixels[i], Vec4(10, 10, 200, 200)[i], 1e-3f);
  // A point ahead lands in the middle of the minimap square, not of the screen.
  Vec3 screen = camera.WorldToScreenPoint(Vec3(0, 0, 5));
  EXPECT_NEAR(screen.x, 110.0f, 1e-3f);
  EXPECT_NEAR(screen.y, 110.0f, 1e-3f);
}

TEST_F(RenderTest, ScreenAndQualitySettingsKeepWhatTheSettingsRowsAsk) {
  int windowWidth = Screen::Width();
  Screen::SetResolution(1024, 768, true);  // the game renders at it; the window keeps its size
  EXPECT_EQ(Screen::RenderResolution(), (DisplayMode{1024, 768, 60}));
  EXPECT_EQ(Screen::Width(), windowWidth);
  EXPECT_TRUE(Screen::FullScreen());
  Screen::SetFullScreen(false);
  EXPECT_FALSE(Screen::FullScreen());
  ScreenState::ClearRenderResolution();
  EXPECT_FALSE(Screen::Resolutions().empty());
  struct Case {
    int asked, samples;
  } cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 4}, {8, 8}, {16, 8}};
  // An unsupported count drops to the next lower one, so 3 gives 2 and 1 gives none, and 8 is the
  // ceiling.
  for (const Case& c : cases) {
    QualitySettings::SetAntiAliasing(c.asked);
    EXPECT_EQ(QualitySettings::AntiAliasing(), c.samples) << c.asked;
  }
  QualitySettings::SetAnisotropicFiltering(7);
  EXPECT_EQ(QualitySettings::AnisotropicFiltering(), 2);
  QualitySettings::SetLevel(9);
  EXPECT_EQ(QualitySettings::Level(), 5);
  EXPECT_GT(QualitySettings::ShadowMapSize(), 1024);
  QualitySettings::SetAntiAliasing(0);
  QualitySettings::SetAnisotropicFiltering(0);
}

// --- mesh recipes -------------------------------------------------------------------------

TEST_F(RenderTest, ThePlayersFieldOfViewWidensTheMainViewAndItsZoomInProportion) {
  Camera& main = AddCamera();
  // The player's setting acts on the camera with this tag; the weapon camera is not given it and
  // keeps its 60 degrees.
  main.Owner().tag = Name("MainCamera");
  Camera& weapon = AddCamera();
  // Element [1][1] of a perspective projection is 1 / tan(half the vertical view), so its inverse
  // is the half height of the view at distance 1: tan(45) = 1 for 90 degrees.
  auto halfHeight = [](const Camera& camera) { return 1.0f / camera.ProjectionMatrix()[1][1]; };
  QualitySettings::SetFieldOfView(90.0f);
  EXPECT_NEAR(halfHeight(main), 1.0f, 1e-5f) << "the rest view of 60 becomes 90";
  main.fieldOfView = 30.0f;  // zoomed in: the same ratio to the rest view as before
  // Zoomed from 60 to 30 the ratio is tan(15) / tan(30) = 0.464, and it scales the widened half
  // height of 1.0. Scaling the tangents rather than the angles keeps the magnification the same
  // whatever the setting.
  EXPECT_NEAR(halfHeight(main), std::tan(glm::radians(15.0f)) / std::tan(glm::radians(30.0f)),
              1e-5f);
  EXPECT_NEAR(halfHeight(weapon), std::tan(glm::radians(30.0f)), 1e-5f)
      << "other cameras keep theirs";
  QualitySettings::SetFieldOfView(QualitySettings::kRestFieldOfView);
  EXPECT_NEAR(halfHeight(main), std::tan(glm::radians(15.0f)), 1e-5f);
}

TEST_F(RenderTest, PrimitiveRecipesAreClosedAndFaceOutwards) {
  for (const char* name : {"Box", "Sphere", "Capsule", "Cylinder", "Cone"}) {
    auto mesh = RenderAssets::FindMesh(name);
    ASSERT_TRUE(mesh) << name;
    ASSERT_GT(mesh->TriangleCount(), 0) << name;
    ASSERT_EQ(mesh->indices.size() % 3, 0u) << name;
    Vec3 centre = mesh->LocalBounds().Center();
    // Comparing with the centre of the bounds works because these shapes are convex. A triangle
    // without area has a zero cross product and counts as inward too, so it fails the test.
    int inward = 0;
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
      Vec3 a = mesh->vertices[mesh->indices[i]].position;
      Vec3 b = mesh->vertices[mesh->indices[i + 1]].position;
      Vec3 c = mesh->vertices[mesh->indices[i + 2]].position;
      // Front faces are clockwise seen from outside: cross(b - a, c - a) points out.
      if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0) << name;
  }
  EXPECT_EQ(RenderAssets::FindMesh("Box")->LocalBounds().max, Vec3(0.5f));
  EXPECT_EQ(RenderAssets::FindMesh("Capsule")->LocalBounds().max.y, 1.0f);
}

TEST_F(RenderTest, ModelsGroupTheirPartsByMaterial) {
  auto hut = RenderAssets::FindMesh("Hut");
  ASSERT_TRUE(hut);
  // Parts are merged into one submesh per material, and the renderer fills its material slots in
  // the same order, which is why slot 1 is Blue below.
  ASSERT_EQ(hut->subMeshes.size(), 2u);
  EXPECT_EQ(hut->subMeshes[0].material, "Red");
  EXPECT_EQ(hut->subMeshes[1].material, "Blue");
  // The child part sits on its parent: the cone's tip box reaches y = 2 + 1 + 0.1.
  EXPECT_NEAR(hut->LocalBounds().max.y, 3.1f, 1e-4f);
  SceneObject& object = world.CreateObject("Hut");
  auto* renderer = object.AddBehaviour<MeshRenderer>();
  renderer->SetMeshByName("Hut");
  ASSERT_EQ(renderer->Materials().size(), 2u);
  EXPECT_EQ(renderer->Materials()[1]->Name(), "Blue");
  EXPECT_EQ(renderer->Materials()[1]->texture->Name(), "Stripes");
}

TEST_F(RenderTest, APartsShadeDarkensItsVertexColoursAlongItsOwnUpAxis) {
  // The bar is turned a quarter about z, so its own bottom (shaded to half) lies at x = +0.5.
  auto bar = RenderAssets::FindMesh("ShadedBar");
  ASSERT_TRUE(bar);
  for (const MeshVertex& v : bar->vertices) {
    // The colour is packed with red in the lowest byte and alpha in the highest. Red 200 is kept
    // whole at x = -0.5 and halved to 100 at x = +0.5; the tolerance of 1 allows for rounding to a
    // byte.
    int red = int(v.color & 0xFF), alpha = int(v.color >> 24);
    EXPECT_NEAR(red, 200.0f * (0.75f - 0.5f * v.position.x), 1.0f) << v.position.x;
    EXPECT_EQ(alpha, 255);
  }
}

TEST_F(RenderTest, AContactShadowShowsOnlyWhereTheSunsShadowsDoNotReach) {
  Camera& camera = AddCamera();
  camera.Owner().tag = "MainCamera";
  MeshRenderer& blob = AddBox(Vec3(0.0f));
  blob.Owner().AddBehaviour<ContactShadow>();
  struct Case {
    int quality;  // 5: shadows to 120 m, 2: to 40 m, 1: none
    float distance;
    bool shown;
  };
  // The camera stands at the origin, so z is the distance to it. The cases sit either side of the
  // shadows' reach: at quality 2 the blob is off at 39 m and on at 41 m, while at quality 1 it
  // shows even at 5 m because there are no shadows to replace it.
  const Case cases[] = {{5, 60.0f, false}, {5, 150.0f, true}, {2, 39.0f, false},
                        {2, 41.0f, true},  {1, 5.0f, true},   {2, 5.0f, false}};
  for (const Case& c : cases) {
    QualitySettings::SetLevel(c.quality);
    blob.Owner().transform.SetPosition(Vec3(0.0f, 0.0f, c.distance));
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(blob.IsEnabled(), c.shown) << "quality " << c.quality << " at " << c.distance;
  }
}

// Broken is asked for twice but must be logged once, so with Nowhere there are two errors in all.
// A failed lookup returns null each time.
TEST_F(RenderTest, BadOrMissingRecipesAreNamedOnce) {
  EXPECT_FALSE(RenderAssets::FindMaterial("Broken"));
  EXPECT_FALSE(RenderAssets::FindMaterial("Broken"));
  EXPECT_FALSE(RenderAssets::FindMesh("Nowhere"));
  std::vector<std::string> errors;
  for (const LogLine& line : Log::Lines())
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("Broken.json: unknown key \"colour\""));
  EXPECT_THAT(errors[1], ::testing::HasSubstr("No meshes asset \"Nowhere\""));
}

TEST_F(RenderTest, DecalSpritesAreClearAroundTheirShape) {
  auto hole = RenderAssets::FindTexture("Hole");
  ASSERT_TRUE(hole);
  EXPECT_FALSE(hole->repeat);
  EXPECT_EQ(hole->GetPixel(0, 0).a, 0.0f);
  EXPECT_GT(hole->GetPixel(16, 16).a, 0.9f);
  EXPECT_LT(hole->GetPixel(16, 16).r, 0.1f) << "a dark core";
}

// --- culling, batching, draw calls --------------------------------------------------------

TEST_F(RenderTest, StaticRenderersDrawOncePerMaterialAndSplitAroundHiddenOnes) {
  AddCamera();
  std::vector<MeshRenderer*> reds;
  // All in one cell of the ground, so each material is one batch.
  for (int i = 0; i < 50; ++i) reds.push_back(&AddBox(Vec3(i % 10 + 1, i / 10, 20), "Red", true));
  for (int i = 0; i < 50; ++i) AddBox(Vec3(i % 10 + 1, i / 10 + 6, 20), "Blue", true);
  const int sky = 1;
  // Fifty boxes of one material go out as one range, so the 100 renderers cost two draws;
  // visibleRenderers still counts them one by one.
  EXPECT_EQ(DrawsAfterFrame(), 2 + sky);
  EXPECT_EQ(render.Stats().staticBatches, 2);
  EXPECT_EQ(render.Stats().visibleRenderers, 100);

  reds[20]->SetEnabled(false);  // a gap in the middle of the red run
  // A batch draws runs of neighbouring visible members, so the gap cuts the red run in two: two
  // red draws and one blue.
  EXPECT_EQ(DrawsAfterFrame(), 3 + sky);
  reds[20]->SetEnabled(true);
  EXPECT_EQ(DrawsAfterFrame(), 2 + sky);

  reds[0]->GetMaterial().color = Color(0, 1, 0, 1);  // its own look: leaves the batch
  // Box 0 stood at the start of the run, so its leaving makes no gap: 49 reds, the blues and the
  // lone box make three draws.
  EXPECT_EQ(DrawsAfterFrame(), 3 + sky);
  EXPECT_EQ(render.Stats().visibleRenderers, 100);
}

TEST_F(RenderTest, StaticBatchesSplitByGroundCellAndDetailLevelAndHoldModelsSwitchedOff) {
  AddCamera();
  const float cell = RenderSystem::kBatchCell;
  AddBox(Vec3(2, 0, 20), "Red", true);
  AddBox(Vec3(4, 0, 20), "Red", true);
  AddBox(Vec3(cell + 2, 0, cell + 30), "Red", true);  // the next cell along both axes
  MeshRenderer& nearModel = AddBox(Vec3(6, 0, 20), "Red", true);
  MeshRenderer& farModel = AddBox(Vec3(6, 0, 20), "Red", true);
  // A batch holds one detail level, so this box gets a batch of its own although it shares cell
  // and material with its near twin.
  farModel.detailLevel = 1;
  farModel.Owner().SetActive(false);  // a detail model not shown when the batches are built
  const int sky = 1;
  EXPECT_EQ(DrawsAfterFrame(), 2 + sky) << "one range per cell; the hidden level draws nothing";
  // Near cell at level 0, near cell at level 1, and the next cell: three batches, of which two
  // have something to show.
  EXPECT_EQ(render.Stats().staticBatches, 3);
  EXPECT_GE(farModel.batchIndex, 0) << "batched while switched off";
  EXPECT_NE(farModel.batchIndex, nearModel.batchIndex);

  nearModel.Owner().SetActive(false);
  farModel.Owner().SetActive(true);
  // The boxes at x = 2 and 4, the far model, and the box in the next cell: three ranges, four
  // visible renderers.
  EXPECT_EQ(DrawsAfterFrame(), 3 + sky);
  EXPECT_EQ(render.Stats().staticBatches, 3) << "the shown level joined its batch, not a lone draw";
  EXPECT_EQ(render.Stats().visibleRenderers, 4);
}

TEST_F(RenderTest, WhatTheCameraCannotSeeIsNotDrawn) {
  Camera& camera = AddCamera();
  camera.clearFlags = CameraClear::SolidColor;
  AddBox(Vec3(0, 0, 10));
  AddBox(Vec3(0, 0, -10));   // behind
  AddBox(Vec3(0, 0, 2000));  // past the far plane
  MeshRenderer& hidden = AddBox(Vec3(1, 0, 10));
  hidden.Owner().layer = 8;
  camera.cullingMask = ~(1 << 8);
  EXPECT_EQ(DrawsAfterFrame(), 1);
  // culledRenderers counts those outside the view, behind or past the far plane; the box left out
  // by the layer mask is not among them.
  EXPECT_EQ(render.Stats().culledRenderers, 2);
  hidden.Owner().SetActive(false);
  camera.cullingMask = -1;
  EXPECT_EQ(DrawsAfterFrame(), 1) << "an inactive object is not drawn";
}

TEST_F(RenderTest, CamerasDrawByDepthAndTheSunAddsShadowCasters) {
  Camera& world1 = AddCamera();
  Camera& weapon = AddCamera();
  weapon.depth = 1;
  // Clearing only depth keeps the picture already drawn, so the camera with the higher depth value
  // adds to it.
  weapon.clearFlags = CameraClear::Depth;
  weapon.cullingMask = 1 << 9;
  AddBox(Vec3(0, 0, 10));
  SceneObject& sun = world.CreateObject("Sun");
  sun.transform.SetEulerAngles(Vec3(50, 0, 0));
  auto* light = sun.AddBehaviour<Light>();
  light->type = LightType::Directional;
  light->shadows = LightShadows::Hard;
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(render.Stats().cameras, 2);
  EXPECT_GE(render.Stats().shadowDrawCalls, 1);
  QualitySettings::SetLevel(0);  // the lowest level has no shadows
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(render.Stats().shadowDrawCalls, 0);
  (void)world1;
}

TEST_F(RenderTest, CombiningMergesByMaterialIntoTheRootsSpace) {
  SceneObject& root = world.CreateObject("Props");
  root.transform.SetPosition(Vec3(100, 0, 0));
  auto child = [&](const char* material, const Vec3& at) -> MeshRenderer& {
    SceneObject& object = world.CreateObject("Part", &root.transform);
    object.transform.SetLocalPosition(at);
    auto* renderer = object.AddBehaviour<MeshRenderer>();
    if (material) {
      renderer->SetMeshByName("Box");
      renderer->SetMaterialByName(material);
    }
    return *renderer;
  };
  MeshRenderer& a = child("Red", Vec3(1, 0, 0));
  MeshRenderer& b = child("Red", Vec3(-1, 0, 0));
  MeshRenderer& c = child("Blue", Vec3(0, 2, 0));
  MeshRenderer& empty = child(nullptr, Vec3(0));

  // Returns the number of combined meshes, one per material. The sources stay in the scene with
  // their renderers disabled, so nothing is drawn twice.
  EXPECT_EQ(CombineMeshesUnder(root), 2);
  EXPECT_FALSE(a.IsEnabled());
  EXPECT_FALSE(b.IsEnabled());
  EXPECT_FALSE(c.IsEnabled());
  EXPECT_TRUE(empty.IsEnabled()) << "a renderer without a mesh is left alone";
  std::vector<MeshRenderer*> combined;
  for (Transform* t : root.transform.Children())
    if (t->Owner().name == "Combined mesh")
      combined.push_back(t->Owner().GetBehaviour<MeshRenderer>());
  ASSERT_EQ(combined.size(), 2u);
  const Mesh& reds = *combined[0]->SharedMesh();
  EXPECT_EQ(combined[0]->SharedMaterial()->Name(), "Red");
  EXPECT_EQ(reds.vertices.size(), 2 * RenderAssets::FindMesh("Box")->vertices.size());
  // The part at x = -1 reaches half a box further, to -1.5. The root's own 100 shows up only in
  // the world bounds: 100 + 1 + 0.5 = 101.5.
  EXPECT_EQ(reds.LocalBounds().min, Vec3(-1.5f, -0.5f, -0.5f)) << "in the root's own space";
  EXPECT_EQ(combined[0]->WorldBounds().max.x, 101.5f);
}

// --- effects ------------------------------------------------------------------------------

TEST_F(RenderTest, AOneShotBurstPlaysUntilItsLastParticleDies) {
  SceneObject& object = world.CreateObject("Burst");
  auto* burst = object.AddBehaviour<ParticleSystem>();
  burst->Stop();  // it started when added, as playOnAwake says
  burst->looping = false;
  burst->duration = 0.5f;
  burst->emissionRate = 0.0f;
  burst->bursts = {{0.0f, 30}};
  burst->startLifetime = Vec2(1.0f);
  burst->maxParticles = 20;
  EXPECT_FALSE(burst->IsPlaying());
  burst->Play();
  world.Frame(0.1f);
  EXPECT_TRUE(burst->IsPlaying());
  EXPECT_EQ(burst->ParticleCount(), 20) << "capped at maxParticles";
  // Now 0.6 s in: past the duration of 0.5 but short of the lifetime of 1. Ten more frames bring
  // it to 1.6 s, when the particles are dead.
  for (int i = 0; i < 5; ++i) world.Frame(0.1f);
  EXPECT_FALSE(burst->IsEmitting()) << "the cycle is over";
  EXPECT_TRUE(burst->IsPlaying()) << "particles still in the air";
  for (int i = 0; i < 10; ++i) world.Frame(0.1f);
  EXPECT_FALSE(burst->IsPlaying());
  EXPECT_EQ(burst->ParticleCount(), 0);

  burst->Play();
  world.Frame(0.1f);
  // StopEmitting ends play at once although particles still fly, unlike a cycle that runs out by
  // itself, which plays on until the last one dies. Stop also removes the particles.
  burst->StopEmitting();
  EXPECT_FALSE(burst->IsPlaying());
  EXPECT_EQ(burst->ParticleCount(), 20) << "stopping emission keeps what flies";
  burst->Stop();
  EXPECT_EQ(burst->ParticleCount(), 0);
}

TEST_F(RenderTest, ParticlesFallWithGravityAndFadeOverLife) {
  SceneObject& object = world.CreateObject("Drip");
  auto* drip = object.AddBehaviour<ParticleSystem>();
  drip->simulationSpace = SimulationSpace::World;
  drip->startSpeed = Vec2(0.0f);
  drip->gravityModifier = 1.0f;
  drip->startLifetime = Vec2(2.0f);
  drip->startColor = Color(1, 1, 1, 1);
  drip->endColor = Color(1, 1, 1, 0);
  drip->emissionRate = 0.0f;
  drip->Emit(1);
  // Half a second of free fall from rest is about 1.23 m, hence the bound of 1 m. It is also a
  // quarter of the 2 s life, so alpha has gone from 1 to 0.75.
  for (int i = 0; i < 5; ++i) world.Frame(0.1f);
  ASSERT_EQ(drip->ParticleCount(), 1);
  const Particle& p = drip->Particles()[0];
  EXPECT_LT(p.position.y, -1.0f);
  EXPECT_NEAR(drip->ColorAt(p).a, 0.75f, 1e-3f);
}

TEST_F(RenderTest, LinePointsInLocalSpaceFollowTheirObject) {
  SceneObject& object = world.CreateObject("Laser");
  object.transform.SetPosition(Vec3(0, 1, 0));
  object.transform.SetEulerAngles(Vec3(0, 90, 0));
  auto* line = object.AddBehaviour<LineRenderer>();
  line->useWorldSpace = false;
  line->SetPositionCount(2);
  line->SetPosition(1, Vec3(0, 0, 10));
  // Yaw 90 turns the local +z point onto +x, and the object's position adds the 1 in y. In world
  // space below, the same stored point is given back untouched.
  EXPECT_LT(glm::length(line->WorldPoint(1) - Vec3(10, 1, 0)), 1e-4f);
  line->useWorldSpace = true;
  EXPECT_EQ(line->WorldPoint(1), Vec3(0, 0, 10));
}

// --- terrain ------------------------------------------------------------------------------

TEST_F(RenderTest, TerrainHeightAndSurfaceComeFromItsRecipe) {
  SceneObject& object = world.CreateObject("Terrain");
  object.transform.SetPosition(Vec3(-5, 3, 0));
  auto* terrain = object.AddBehaviour<Terrain>();
  terrain->data = "Ramp";
  terrain->Awake();
  ASSERT_TRUE(terrain->Data());
  EXPECT_EQ(Terrain::Active(), terrain);
  // Heights are relative to the terrain: the object stands at y = 3, yet its low edge reads 0.
  // Five metres in it reads 2, and a point far past the edge takes the edge's 4.
  EXPECT_NEAR(terrain->SampleHeight(Vec3(-5, 0, 5)), 0.0f, 1e-4f);
  EXPECT_NEAR(terrain->SampleHeight(Vec3(0, 0, 5)), 2.0f, 1e-4f);
  EXPECT_NEAR(terrain->SampleHeight(Vec3(50, 0, 5)), 4.0f, 1e-4f) << "clamped at the edge";
  // Alphamap cells round half to even: 0.5 of a cell goes to column 0.
  struct Case {
    float x;
    int layer;
  } cases[] = {{-5.0f, 0}, {-2.5f, 0}, {2.5f, 1}, {4.0f, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(terrain->GetMainTexture(Vec3(c.x, 0, 0)), c.layer) << "x = " << c.x;
}

TEST_F(RenderTest, TerrainTilesLieOnTheirTerrainAtEveryStepAndHangSkirtsOutwards) {
  auto terrain = RenderAssets::FindTerrainData("Hills");
  auto fine = RenderAssets::FindMesh("HillsNear");
  auto coarse = RenderAssets::FindMesh("HillsFar");
  ASSERT_TRUE(terrain && fine && coarse);
  // Samples are fractions of the 10 m height, five to a row; rounding forgives small float errors
  // in a vertex's position.
  auto groundAt = [&](const Vec3& p) {  // the terrain's own sample under a vertex (2 m cells)
    int x = int(std::lround(p.x / 2.0f)), z = int(std::lround(p.z / 2.0f));
    return terrain->heights[size_t(z * 5 + x)] * 10.0f;
  };
  EXPECT_EQ(fine->vertices.size(), 25u);
  EXPECT_EQ(fine->indices.size() / 3, 32u);
  for (const MeshVertex& v : fine->vertices) EXPECT_NEAR(v.position.y, groundAt(v.position), 1e-4f);

  // Every second sample (3 x 3), then a strip of two rows of 3 down each of the 4 edges.
  ASSERT_EQ(coarse->vertices.size(), 9u + 4u * 3u * 2u);
  // 2 x 2 cells make 8 surface triangles; each of the 4 skirts has 2 segments of 2 triangles, 16
  // more.
  EXPECT_EQ(coarse->indices.size() / 3, 8u + 4u * 2u * 2u);
  Vec3 centre(4.0f, 0.0f, 4.0f);
  auto corner = [&](const Mesh& mesh, size_t t, int k) {
    return mesh.vertices[mesh.indices[t + size_t(k)]].position;
  };
  // Taken from a ground triangle, this gives the sign that the winding has for a face seen from
  // its front, so the skirt check needs no assumption about clockwise or counterclockwise.
  float upWinding = glm::dot(glm::cross(corner(*fine, 0, 1) - corner(*fine, 0, 0),
                                        corner(*fine, 0, 2) - corner(*fine, 0, 0)),
                             Math::kUp);
  ASSERT_NE(upWinding, 0.0f);
  for (size_t t = 0; t < coarse->indices.size(); t += 3) {
    const Vec3& a = coarse->vertices[coarse->indices[t]].position;
    const Vec3& b = coarse->vertices[coarse->indices[t + 1]].position;
    const Vec3& c = coarse->vertices[coarse->indices[t + 2]].position;
    Vec3 face = glm::cross(b - a, c - a);
    // A triangle counts as skirt if its lowest corner lies more than 1 m under the ground; the
    // rest must lie on the terrain's samples.
    bool hangs = std::min({a.y - groundAt(a), b.y - groundAt(b), c.y - groundAt(c)}) < -1.0f;
    if (!hangs) {
      for (const Vec3* p : {&a, &b, &c}) EXPECT_NEAR(p->y, groundAt(*p), 1e-4f);
      continue;
    }
    // Skirts face away from the tile as the ground faces up: both wound alike.
    Vec3 out = (a + b + c) / 3.0f - centre;
    out.y = 0.0f;
    EXPECT_GT(glm::dot(face, out) * upWinding, 0.0f) << "a skirt triangle faces into the tile";
  }
  // Shaded from the full grid: a coarse vertex has the fine tile's normal there.
  for (size_t i = 0; i < 9; ++i)
    for (const MeshVertex& f : fine->vertices)
      if (glm::length(f.position - coarse->vertices[i].position) < 1e-4f)
        EXPECT_LT(glm::length(f.normal - coarse->vertices[i].normal), 1e-4f);

  EXPECT_FALSE(RenderAssets::FindMesh("HillsPastTheEdge"));
  // Both texts must be in the same log line, so the error names the mesh and its reason together.
  bool named = false;
  for (const LogLine& line : Log::Lines())
    named |= line.text.find("HillsPastTheEdge") != std::string::npos &&
             line.text.find("past the terrain") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
