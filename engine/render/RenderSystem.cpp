/*
 * Turns the scene's registered renderers, lights, particles and lines into one ViewData per camera
 * and hands it to the back end. Render() builds the static batches if needed, orders the cameras
 * and calls RenderCamera() on them; for each, BuildView() sets up the lights, culls and sorts the
 * draws, then adds the camera-facing effects. One ViewData is refilled for each camera, so a back
 * end has to be done with it when DrawView() returns. Present() adds the overlay, takes a
 * screenshot and ends the frame. Whichever of the three comes first in a frame begins it, tracked
 * by frameBegun_.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace {

// The system constructed last. Each one remembers its predecessor in previous_ and puts it back
// when destroyed, so a second system can live inside the lifetime of the first.
RenderSystem* current = nullptr;

// Culled members of a static batch that may be drawn anyway to keep one range going.
constexpr int kMaxBridgedMembers = 8;

// Planes of a view-projection matrix (GL clip space), normals pointing inwards.
struct Frustum {
  // Normal in xyz, offset in w: a point is on the inner side when dot(normal, point) + w is at
  // least 0.
  Vec4 planes[6];
  // A point is inside clip space when -w <= x <= w, and likewise for y and z, so each plane is the
  // matrix's fourth row plus or minus one of the others. glm stores columns, hence the transpose
  // to reach the rows. The planes come out in the space the matrix maps from: world space for
  // projection * view.
  explicit Frustum(const Mat4& m) {
    Mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  // Measures the box's half size along each plane's normal. With extents (1, 2, 3) and a normal of
  // (0, 1, 0) the reach is 2, so the box is out once its centre lies more than 2 behind that
  // plane. The test errs towards drawing: a box near a corner of the frustum can pass though it is
  // outside.
  bool Overlaps(const Bounds& box) const {
    Vec3 c = box.Center(), e = box.Extents();
    for (const Vec4& p : planes) {
      float reach = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
      if (glm::dot(Vec3(p), c) + p.w < -reach) return false;
    }
    return true;
  }
};

// The back end from construction until a window opens, so the rest of the code can call
// impl_->backend without testing for null. Its false from ReadPixels() makes a headless screenshot
// count as failed.
class NullBackend : public RenderBackend {
 public:
  bool HasWindow() const override { return false; }
  void BeginFrame() override {}
  void DrawView(const ViewData&) override {}
  void DrawOverlay(const OverlayList&) override {}
  bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
  void EndFrame() override {}
};

// From a point to the nearest point of a box (0 inside it): what front-to-back order sorts by.
float DistanceTo(const Bounds& box, const Vec3& point) {
  // Clamping the point to the box gives the box's nearest point: for a box from 0 to 2 on x and a
  // point at x = 5, that is 2, and the distance 3.
  return glm::length(point - glm::clamp(point, box.min, box.max));
}

// Bit number `layer` of the mask: mask 5 holds layers 0 and 2. The & 31 keeps the shift within the
// 32 bits, as a longer shift is undefined, so layer 32 counts as layer 0.
bool InMask(int mask, int layer) {
  return (uint32_t(mask) >> uint32_t(layer & 31)) & 1u;
}

}  // namespace

std::unique_ptr<RenderBackend> CreateNullBackend() {
  return std::make_unique<NullBackend>();
}

struct RenderSystem::Impl {
  explicit Impl(World& w) : world(&w) {}
  // Components of other worlds (a test's second world) are not this one's to draw.
  World* world;
  bool Mine(const Behaviour& b) const { return &b.Owner().GetWorld() == world; }
  std::unique_ptr<RenderBackend> backend = CreateNullBackend();
  ViewData view;  // reused every camera: no allocation once warm
  std::vector<Camera*> cameras;
  std::vector<const Light*> points;
  bool batchesBuilt = false;
  // Where the sun's shadow map reaches this view (when it has shadows).
  Frustum shadowReach{Mat4(1.0f)};

  // What a draw over `bounds` needs of the lights: the shadow only where the map reaches, and
  // the point lights whose range meets it.
  bool InShadowReach(const Bounds& bounds) const {
    return view.shadows && shadowReach.Overlaps(bounds);
  }
  // Bit i stands for view.pointLights[i], so that list must be final before any draw asks. Lights
  // 0 and 2 in range give 5. The mask has room for eight lights;
  // QualitySettings::PixelLightCount() allows no more than that.
  uint8_t PointLightsOn(const Bounds& bounds) const {
    uint8_t mask = 0;
    for (size_t i = 0; i < view.pointLights.size() && i < 8; ++i)
      if (DistanceTo(bounds, view.pointLights[i].position) < view.pointLights[i].range)
        mask |= uint8_t(1u << i);
    return mask;
  }

  void BuildView(Camera& camera, RenderStats& stats);
  void AddRenderers(const Frustum& frustum, int mask, std::vector<DrawItem>& opaque,
                    std::vector<DrawItem>* transparent, RenderStats& stats, bool shadowPass);
  void AddEffects(const Camera& camera, int mask);
  void SetUpLighting(const Camera& camera, RenderStats& stats);
};

// Becomes the current system at once, before any window is open.
RenderSystem::RenderSystem(World& world) : impl_(std::make_unique<Impl>(world)), world_(world) {
  previous_ = current;
  current = this;
}

// Leaves the world's modules first, while the back end still exists. The world is used here, so it
// must outlive the system.
RenderSystem::~RenderSystem() {
  world_.RemoveModule(this);
  impl_->backend.reset();
  if (current == this) current = previous_;
}

RenderSystem* RenderSystem::Current() {
  return current;
}

// The old back end is replaced only once the new one exists, so after a failure the system goes on
// as it was. An empty string means success to the caller, hence the fallback text when no reason
// was given.
std::string RenderSystem::OpenWindow(const WindowOptions& options) {
  std::string problem;
  auto backend = CreateGlBackend(options, problem);
  if (!backend) return problem.empty() ? "the window could not be opened" : problem;
  impl_->backend = std::move(backend);
  return {};
}

bool RenderSystem::HasWindow() const {
  return impl_->backend->HasWindow();
}

// With the flag down, the next Render() builds the batches for whatever is loaded by then.
void RenderSystem::SceneUnloaded() {
  RenderScene::Batches().clear();
  impl_->batchesBuilt = false;
}

// Starts by releasing the members of the last build: a batchIndex of -1 makes AddRenderers() draw
// a renderer by itself unless it is batched again below. Members are held by handle because a
// renderer may have been destroyed since.
void RenderSystem::RebuildStaticBatches() {
  auto& batches = RenderScene::Batches();
  for (auto& batch : batches) {
    for (auto& member : batch.members) {
      if (auto* renderer = static_cast<MeshRenderer*>(Handles::ResolveBehaviour(member.renderer)))
        renderer->batchIndex = renderer->batchMember = -1;
    }
  }
  batches.clear();
  // Set even when batching is off, or Render() would come back here every frame.
  impl_->batchesBuilt = true;
  if (!staticBatching) return;
  // Every static renderer of this world, switched off or not: a detail model that is off now
  // is shown later by turning it on, and then it must already be in its batch.
  std::vector<MeshRenderer*> renderers;
  for (SceneObject* root : world_.RootObjects())
    if (!root->IsDestroyed()) root->GetBehavioursInChildren<MeshRenderer>(renderers, true);
  // Renderers with equal keys share a batch. Cells use floor, not truncation, so that those around
  // zero are no wider than the rest: with 64 to a cell, x = 100 falls in cell 1 and x = -10 in
  // cell -1.
  struct Key {
    const Material* material;
    int cellX, cellZ, level;
    auto operator<=>(const Key&) const = default;
  };
  std::map<Key, int> byKey;
  for (MeshRenderer* renderer : renderers) {
    // These stay out and are drawn one by one. A batch member has no field for "shadows only", so
    // the colour pass could not leave such a renderer out.
    if (!renderer->Owner().isStatic || renderer->ownMaterial || renderer->shadowsOnly) continue;
    renderer->EnsureResolved();
    if (!renderer->SharedMesh()) continue;
    const Mesh& mesh = *renderer->SharedMesh();
    // A model of several materials stays whole: a batch holds one material.
    if (mesh.subMeshes.size() != 1) continue;
    const auto& material = renderer->SharedMaterial();
    Bounds bounds = renderer->WorldBounds();
    Key key{material.get(), int(std::floor(bounds.Center().x / kBatchCell)),
            int(std::floor(bounds.Center().z / kBatchCell)), renderer->detailLevel};
    // The size before the push is the slot the new batch will get. The map holds slots, not
    // pointers, because push_back may move the batches.
    auto [it, added] = byKey.try_emplace(key, int(batches.size()));
    if (added) {
      batches.push_back(
          {material, std::make_shared<Mesh>("Static batch " + material->Name()), {}, {}});
    }
    RenderScene::StaticBatch& batch = batches[size_t(it->second)];
    // The member's range is what Append() adds to the index list: 300 indices before and 336 after
    // give start 300, count 36. Members therefore lie end to end in order, which AddRenderers()
    // relies on to join neighbours. The vertices go in with the object's world matrix, so a batch
    // is drawn with an identity model matrix.
    uint32_t start = uint32_t(batch.mesh->indices.size());
    MeshRecipes::Append(*batch.mesh, mesh, 0, renderer->Owner().transform.LocalToWorld());
    uint32_t count = uint32_t(batch.mesh->indices.size()) - start;
    // These two numbers take the renderer out of the one-by-one loop and name the entry whose
    // visibility must follow it, so the members' order must not change after this.
    renderer->batchIndex = it->second;
    renderer->batchMember = int(batch.members.size());
    batch.members.push_back({renderer->GetHandle(), start, count, bounds, renderer->Owner().layer,
                             renderer->IsActiveAndEnabled(), renderer->castShadows});
  }
  // Only after the last member is in. The vertices are in world space already, so the mesh's local
  // bounds serve as the batch's world bounds.
  for (auto& batch : batches) {
    batch.mesh->Finish();
    batch.bounds = batch.mesh->LocalBounds();
  }
}

// Serves both passes. The colour pass splits draws into opaque and transparent and counts them in
// the stats; the shadow pass passes no transparent list, skips transparent materials and leaves
// the stats alone. view.eye, the shadow reach and the point lights must be set before the colour
// pass.
void RenderSystem::Impl::AddRenderers(const Frustum& frustum, int mask,
                                      std::vector<DrawItem>& opaque,
                                      std::vector<DrawItem>* transparent, RenderStats& stats,
                                      bool shadowPass) {
  // Static batches: visible members that are next to each other draw as one range.
  for (const auto& batch : RenderScene::Batches()) {
    // The members of a batch skipped whole are counted neither as visible nor as culled.
    if (!frustum.Overlaps(batch.bounds)) continue;
    const Material* material = batch.material.get();
    if (shadowPass && material->IsTransparent()) continue;
    float distance = DistanceTo(batch.bounds, view.eye);
    bool shadowed = !shadowPass && InShadowReach(batch.bounds);
    uint8_t lights = shadowPass ? 0 : PointLightsOn(batch.bounds);
    auto& list = material->IsTransparent() && transparent ? *transparent : opaque;
    bool open = false;
    int skipped = 0;  // culled members since the last one drawn
    for (const auto& member : batch.members) {
      bool shown =
          member.visible && InMask(mask, member.layer) && (!shadowPass || member.castShadows);
      bool drawn = shown && frustum.Overlaps(member.bounds);
      // Adds 0 or 1 to one of the two counters, so a member that is switched off counts in
      // neither, while one outside the camera's layer mask counts as culled.
      if (!shadowPass) (drawn ? stats.visibleRenderers : stats.culledRenderers) += member.visible;
      // Culled members are taken into the range only if a later member is drawn: eight in a row
      // can be bridged, the ninth ends the range.
      if (!drawn) {
        // A hidden member must break the range; a few culled ones cost less drawn than a
        // further draw call.
        if (!shown || ++skipped > kMaxBridgedMembers) open = false;
        continue;
      }
      if (open) {
        // Stretches the last range to this member's end, bridged members included. A range from
        // 100 reaching a member at 160 with 30 indices becomes 160 + 30 - 100 = 90 long. The back
        // of the list is this batch's own range, since `open` starts false for each batch.
        list.back().indexCount = member.indexStart + member.indexCount - list.back().indexStart;
      } else {
        list.push_back({batch.mesh.get(), member.indexStart, member.indexCount, material,
                        Mat4(1.0f), distance, shadowed, lights});
        open = true;
      }
      skipped = 0;
    }
  }
  for (MeshRenderer* renderer : RenderScene::Renderers().items) {
    if (renderer->batchIndex >= 0 || !renderer->SharedMesh() || !Mine(*renderer)) continue;
    const SceneObject& object = renderer->Owner();
    if (!InMask(mask, object.layer)) continue;
    // The shadow pass wants casters, those that cast only a shadow included; the colour pass
    // leaves the latter out.
    if (shadowPass ? !renderer->castShadows : renderer->shadowsOnly) continue;
    Bounds bounds = renderer->WorldBounds();
    if (!frustum.Overlaps(bounds)) {
      if (!shadowPass) ++stats.culledRenderers;
      continue;
    }
    if (!shadowPass) ++stats.visibleRenderers;
    const Mesh& mesh = *renderer->SharedMesh();
    Mat4 model = object.transform.LocalToWorld();
    float distance = glm::length(bounds.Center() - view.eye);
    const auto& materials = renderer->Materials();
    bool shadowed = !shadowPass && renderer->receiveShadows && InShadowReach(bounds);
    uint8_t lights = shadowPass ? 0 : PointLightsOn(bounds);
    for (size_t i = 0; i < mesh.subMeshes.size(); ++i) {
      // Sub-meshes beyond the last material reuse it: three sub-meshes with two materials take 0,
      // 1, 1. The list must hold at least one material.
      const Material* material = materials[std::min(i, materials.size() - 1)].get();
      bool clear = material->IsTransparent();
      if (shadowPass && clear) continue;
      auto& list = clear && transparent ? *transparent : opaque;
      list.push_back({&mesh, mesh.subMeshes[i].indexStart, mesh.subMeshes[i].indexCount, material,
                      model, distance, shadowed, lights});
    }
  }
}

// Builds quads for particles and ribbons for lines in the view's shared vertex and index arrays,
// with one DynamicDraw for each system or line. They are filtered by layer and world but not by
// the frustum, and come after the sorts, in list order.
void RenderSystem::Impl::AddEffects(const Camera& camera, int mask) {
  const Transform& eye = camera.Owner().transform;
  Vec3 right = eye.Right(), up = eye.Up(), forward = eye.Forward();
  auto quad = [&](const Vec3& centre, const Vec3& r, const Vec3& u, uint32_t color) {
    uint32_t base = uint32_t(view.dynamicVertices.size());
    view.dynamicVertices.push_back({centre - r - u, -forward, {0, 0}, color});
    view.dynamicVertices.push_back({centre + r - u, -forward, {1, 0}, color});
    view.dynamicVertices.push_back({centre + r + u, -forward, {1, 1}, color});
    view.dynamicVertices.push_back({centre - r + u, -forward, {0, 1}, color});
    // Clockwise seen from the camera: the renderer's front faces.
    view.dynamicIndices.insert(view.dynamicIndices.end(),
                               {base, base + 3, base + 2, base, base + 2, base + 1});
  };
  for (ParticleSystem* system : RenderScene::Particles().items) {
    if (system->Particles().empty() || !InMask(mask, system->Owner().layer) || !Mine(*system))
      continue;
    uint32_t start = uint32_t(view.dynamicIndices.size());
    bool local = system->simulationSpace == SimulationSpace::Local;
    Mat4 toWorld = system->Owner().transform.LocalToWorld();
    for (const Particle& p : system->Particles()) {
      // Only the centre goes through the object's matrix. The size is used as it is, so scaling
      // the object spreads local particles without enlarging them.
      Vec3 centre = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
      float half = system->SizeAt(p) * 0.5f;
      quad(centre, right * half, up * half, MeshRecipes::PackColor(system->ColorAt(p)));
    }
    view.dynamicDraws.push_back(
        {system->materialAsset.get(), start, uint32_t(view.dynamicIndices.size()) - start});
  }
  for (LineRenderer* line : RenderScene::Lines().items) {
    int count = line->PositionCount();
    if (count < 2 || !InMask(mask, line->Owner().layer) || !Mine(*line)) continue;
    uint32_t start = uint32_t(view.dynamicIndices.size());
    // Width and colour run by point number, not by length: with five points, the second segment
    // goes from 0.25 to 0.5 even if it is the longest. At least two points are needed, or the
    // division would be by zero.
    for (int i = 0; i + 1 < count; ++i) {
      Vec3 a = line->WorldPoint(i), b = line->WorldPoint(i + 1);
      float ta = float(i) / float(count - 1), tb = float(i + 1) / float(count - 1);
      Vec3 along = b - a;
      // Points that coincide give no direction to turn the ribbon by.
      if (glm::length(along) < 1e-6f) continue;
      // A ribbon turned to face the eye.
      Vec3 side = Math::Normalized(glm::cross(along, (a + b) * 0.5f - view.eye));
      float wa = Math::Lerp(line->startWidth, line->endWidth, ta) * 0.5f;
      float wb = Math::Lerp(line->startWidth, line->endWidth, tb) * 0.5f;
      uint32_t ca = MeshRecipes::PackColor(glm::mix(line->startColor, line->endColor, ta));
      uint32_t cb = MeshRecipes::PackColor(glm::mix(line->startColor, line->endColor, tb));
      uint32_t base = uint32_t(view.dynamicVertices.size());
      view.dynamicVertices.push_back({a - side * wa, -forward, {0, 0}, ca});
      view.dynamicVertices.push_back({a + side * wa, -forward, {0, 1}, ca});
      view.dynamicVertices.push_back({b + side * wb, -forward, {1, 1}, cb});
      view.dynamicVertices.push_back({b - side * wb, -forward, {1, 0}, cb});
      view.dynamicIndices.insert(view.dynamicIndices.end(),
                                 {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    view.dynamicDraws.push_back(
        {line->materialAsset.get(), start, uint32_t(view.dynamicIndices.size()) - start});
  }
}

// Copies the environment, picks the sun, fits its shadow map to the camera and chooses the point
// lights. Needs the view's lists emptied beforehand, as it appends to two of them.
void RenderSystem::Impl::SetUpLighting(const Camera& camera, RenderStats& stats) {
  const RenderSettings& env = RenderSettings::Active();
  view.ambient = env.ambientLight;
  view.skyTop = env.skyTop;
  view.skyHorizon = env.skyHorizon;
  view.ground = env.groundColor;
  view.fog = env.fog;
  view.fogMode = int(env.fogMode);
  view.fogColor = env.fogColor;
  view.fogDensity = env.fogDensity;
  view.fogStart = env.fogStartDistance;
  view.fogEnd = env.fogEndDistance;

  const Light* sun = nullptr;
  points.clear();
  for (const Light* light : RenderScene::Lights().items) {
    if (!Mine(*light)) continue;
    if (light->type == LightType::Directional) {
      // The strongest directional light is the sun; between equals the first in the list stays.
      if (!sun || light->intensity > sun->intensity) sun = light;
    } else if (light->intensity > 0.0f) {
      points.push_back(light);
    }
  }
  view.hasSun = sun != nullptr;
  // ViewData::Clear() empties only the lists, so without this the previous camera's shadows would
  // carry over when there is no sun.
  view.shadows = false;
  if (sun) {
    view.sunDirection = sun->Owner().transform.Forward();
    view.sunColor = Vec3(sun->color) * sun->intensity;
    view.shadows =
        sun->shadows != LightShadows::None && QualitySettings::ShadowsEnabled() && camera.shadows;
    view.softShadows = sun->shadows == LightShadows::Soft;
    view.shadowStrength = sun->shadowStrength;
  }
  if (view.shadows) {
    const Transform& eye = camera.Owner().transform;
    float distance = std::min(QualitySettings::ShadowDistance(), camera.farClipPlane);
    // A square a little wider than the shadowed stretch, centred halfway along it. For a distance
    // of 120 the centre is 60 ahead and the radius 66, so along the view it reaches from 6 behind
    // the eye to 126 ahead.
    float radius = distance * 0.55f;
    Vec3 centre = eye.Position() + eye.Forward() * (distance * 0.5f);
    int size = QualitySettings::ShadowMapSize();
    // lookAt() breaks down when up runs along the view direction, as it would with the sun
    // overhead.
    Vec3 up = std::abs(view.sunDirection.y) > 0.99f ? Math::kForward : Math::kUp;
    // Placed at the world's origin, so it depends on the sun's direction alone. The texel grid
    // below then stays fixed in the world while the camera moves.
    Mat4 lightView = glm::lookAt(Vec3(0.0f), view.sunDirection, up);
    // Move the centre in whole texels so the shadows don't crawl as the camera moves.
    Vec3 lc = Vec3(lightView * Vec4(centre, 1.0f));
    // With a radius of 66 and a 2048 map a texel is 132 / 2048, about 0.064; a centre at x = 10
    // snaps down to about 9.99.
    float texel = 2.0f * radius / float(size);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    // The light looks down its negative z, so the centre's depth is -lc.z. Starting 400 before it
    // takes in casters far towards the sun that are outside the square's own depth.
    Mat4 projection = glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                 -lc.z - 400.0f, -lc.z + radius + 50.0f);
    view.shadowMatrix = projection * lightView;
    shadowReach = Frustum(view.shadowMatrix);
    // Culled against the light's frustum, not the camera's: an object behind the camera can still
    // throw its shadow into view.
    AddRenderers(Frustum(view.shadowMatrix), camera.cullingMask, view.shadowCasters, nullptr, stats,
                 true);
  }
  // The nearest point lights, as many as the quality level allows.
  Vec3 eye = camera.Owner().transform.Position();
  std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
    return Math::SqrMagnitude(a->Owner().transform.Position() - eye) <
           Math::SqrMagnitude(b->Owner().transform.Position() - eye);
  });
  size_t limit = size_t(QualitySettings::PixelLightCount());
  for (size_t i = 0; i < points.size() && i < limit; ++i) {
    const Light& light = *points[i];
    view.pointLights.push_back(
        {light.Owner().transform.Position(), Vec3(light.color) * light.intensity, light.range});
  }
}

// Refills the shared view for one camera and adds its draws to the frame's stats. The eye must be
// set before the lights and renderers, which measure distances from it.
void RenderSystem::Impl::BuildView(Camera& camera, RenderStats& stats) {
  view.Clear();
  view.view = camera.ViewMatrix();
  view.projection = camera.ProjectionMatrix();
  view.eye = camera.Owner().transform.Position();
  view.target = camera.TargetTexture();
  view.viewport = camera.PixelRect();
  view.clear = camera.clearFlags;
  view.background = camera.backgroundColor;
  Frustum frustum(view.projection * view.view);
  // Lights first: each draw takes only the shadow and the point lights that reach it.
  SetUpLighting(camera, stats);
  AddRenderers(frustum, camera.cullingMask, view.opaque, &view.transparent, stats, false);
  // Front to back: what is near fills the depth buffer first, so the fragments it hides are
  // rejected before they are shaded (on a software rasteriser, most of a frame's cost).
  std::sort(view.opaque.begin(), view.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue != b.material->renderQueue)
      return a.material->renderQueue < b.material->renderQueue;
    // The ranges of one batch share distance and material, so they stay together after sorting.
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.material->Id() != b.material->Id()) return a.material->Id() < b.material->Id();
    return a.mesh < b.mesh;
  });
  std::sort(view.transparent.begin(), view.transparent.end(),
            [](const DrawItem& a, const DrawItem& b) {
              // Within a queue decals come first, then the rest; both run from far to near, since
              // blending needs what lies behind to be drawn already.
              if (a.material->renderQueue != b.material->renderQueue)
                return a.material->renderQueue < b.material->renderQueue;
              if (a.material->decal != b.material->decal) return a.material->decal;
              return a.distance > b.distance;
            });
  AddEffects(camera, camera.cullingMask);
  int draws = int(view.opaque.size() + view.transparent.size() + view.dynamicDraws.size());
  if (view.clear == CameraClear::Skybox) ++draws;
  stats.drawCalls += draws + int(view.shadowCasters.size());
  stats.shadowDrawCalls += int(view.shadowCasters.size());
  // Bridged members are part of a range's index count, so their triangles count here though the
  // members count as culled.
  for (const auto* list : {&view.opaque, &view.transparent, &view.shadowCasters})
    for (const DrawItem& item : *list) stats.triangles += int(item.indexCount / 3);
  stats.triangles += int(view.dynamicIndices.size() / 3);
  ++stats.cameras;
}

// Can be called outside Render(), but Render() resets the stats, so what is drawn earlier in the
// frame drops out of them.
void RenderSystem::RenderCamera(Camera& camera) {
  if (!frameBegun_) {
    impl_->backend->BeginFrame();
    frameBegun_ = true;
  }
  impl_->BuildView(camera, stats_);
  impl_->backend->DrawView(impl_->view);
}

void RenderSystem::Render() {
  if (!impl_->batchesBuilt) RebuildStaticBatches();
  stats_ = RenderStats{};
  stats_.staticBatches = int(RenderScene::Batches().size());
  if (!frameBegun_) {
    impl_->backend->BeginFrame();
    frameBegun_ = true;
  }
  auto& cameras = impl_->cameras;
  // A copy, because sorting the scene's own list would put cameras out of step with the sceneSlot
  // each one uses to remove itself.
  cameras.assign(RenderScene::Cameras().items.begin(), RenderScene::Cameras().items.end());
  // Cameras with a target texture first (their pictures may show on screen), then by depth.
  std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    bool at = !a->targetTexture.empty(), bt = !b->targetTexture.empty();
    if (at != bt) return at;
    return a->depth < b->depth;
  });
  for (Camera* camera : cameras) {
    if (!impl_->Mine(*camera)) continue;
    // z and w are the viewport's width and height; less than a pixel leaves nothing to draw.
    if (camera->PixelRect().z < 1.0f || camera->PixelRect().w < 1.0f) continue;
    RenderCamera(*camera);
  }
}

// Also works when no camera was drawn: it then begins the frame itself and shows the overlay
// alone.
void RenderSystem::Present() {
  if (!frameBegun_) {
    impl_->backend->BeginFrame();
    frameBegun_ = true;
  }
  impl_->backend->DrawOverlay(overlay_);
  stats_.overlayDrawCalls = int(overlay_.commands.size());
  stats_.fragments = impl_->backend->FragmentsDrawn();
  stats_.drawCalls += stats_.overlayDrawCalls;
  // Read after the overlay is drawn and before EndFrame(), so the picture includes the UI.
  if (!screenshotPath_.empty()) {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    screenshotSaved_ = impl_->backend->ReadPixels(width, height, pixels) &&
                       SavePng(screenshotPath_, width, height, pixels);
    if (screenshotSaved_) {
      Log::Info("Screenshot saved to " + screenshotPath_);
    } else {
      Log::Error("Screenshot " + screenshotPath_ + " could not be saved" +
                 (impl_->backend->HasWindow() ? "" : " (no window)"));
    }
    // Cleared on failure too, or the same shot would be tried again every frame.
    screenshotPath_.clear();
  }
  impl_->backend->EndFrame();
  frameBegun_ = false;
  // The UI has to hand over its geometry anew each frame. Stats() reads the copy made here, so it
  // gives a whole frame's figures even while the next is being drawn.
  overlay_.Clear();
  lastStats_ = stats_;
}

// Only one request is held: a second before Present() replaces the first, and an empty path
// cancels it.
void RenderSystem::RequestScreenshot(std::string path) {
  screenshotPath_ = std::move(path);
}
