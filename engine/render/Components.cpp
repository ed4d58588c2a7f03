// The render components: MeshRenderer, Camera, Light, RenderSettings, Terrain.
#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture.h"

// The lists outlive every world, whatever order statics go in at exit.
namespace RenderScene {
// Renderers are in this list only between OnEnable and OnDisable, so code that walks it meets
// enabled ones only.
List<MeshRenderer>& Renderers() {
  static auto* list = new List<MeshRenderer>();
  return *list;
}
List<Camera>& Cameras() {
  static auto* list = new List<Camera>();
  return *list;
}
List<Light>& Lights() {
  static auto* list = new List<Light>();
  return *list;
}
List<ParticleSystem>& Particles() {
  static auto* list = new List<ParticleSystem>();
  return *list;
}
List<LineRenderer>& Lines() {
  static auto* list = new List<LineRenderer>();
  return *list;
}
// Order matters in this list: entries are appended as settings are enabled, and
// RenderSettings::Active takes the front one.
std::vector<RenderSettings*>& Settings() {
  static auto* list = new std::vector<RenderSettings*>();
  return *list;
}
// A MeshRenderer stores its place here as batchIndex and batchMember, so removing or reordering
// entries would leave those numbers pointing at other geometry.
std::vector<StaticBatch>& Batches() {
  static auto* batches = new std::vector<StaticBatch>();
  return *batches;
}
// Both indices are range checked, so renderers outside a batch can call this with their -1 pair
// and nothing happens.
void SetBatchMemberVisible(int batch, int member, bool visible) {
  auto& batches = Batches();
  if (batch < 0 || size_t(batch) >= batches.size()) return;
  auto& members = batches[size_t(batch)].members;
  if (member >= 0 && size_t(member) < members.size()) members[size_t(member)].visible = visible;
}
}  // namespace RenderScene

// ---------------------------------------------------------------------------------------
// MeshRenderer

void MeshRenderer::Reflect(ClassBuilder<MeshRenderer>& c) {
  // Only asset names and plain settings are listed. The mesh and material pointers are derived
  // from the names by Resolve.
  c.Field<&MeshRenderer::mesh>("mesh")
      .Field<&MeshRenderer::material>("material")
      .Field<&MeshRenderer::materials>("materials")
      .Field<&MeshRenderer::castShadows>("castShadows")
      .Field<&MeshRenderer::shadowsOnly>("shadowsOnly")
      .Field<&MeshRenderer::receiveShadows>("receiveShadows")
      .Field<&MeshRenderer::detailLevel>("detailLevel")
      .Operation<&MeshRenderer::SetColor>("SetColor")
      .Operation<&MeshRenderer::SetTexture>("SetTexture");
}

// A setter may already have resolved this renderer; resolving again would overwrite the materials
// it put in the slots.
void MeshRenderer::Awake() {
  if (!resolved) Resolve();
}

// A missing name is logged and answered with the default material, so one bad name does not leave
// its slot without a look.
std::shared_ptr<Material> MeshRenderer::Named(const std::string& name) const {
  auto found = RenderAssets::FindMaterial(name);
  if (!found) Log::Error(Owner().Path() + ": MeshRenderer: no material \"" + name + "\"");
  return found ? found : RenderAssets::DefaultMaterial();
}

// Turns the asset names into pointers. A mesh already held under the wanted name is kept, and an
// unknown one is logged and leaves the renderer without a mesh. The common material must go into
// slot 0 before FillSlots, which copies that slot into the others.
void MeshRenderer::Resolve() {
  resolved = true;
  if (!mesh.empty() && (!mesh_ || mesh_->Name() != mesh)) {
    mesh_ = RenderAssets::FindMesh(mesh);
    if (!mesh_) Log::Error(Owner().Path() + ": MeshRenderer: no mesh \"" + mesh + "\"");
  }
  resolved_.assign(1, Named(material.empty() ? "Default" : material));
  FillSlots();
}

// Gives each submesh one material slot, with at least one slot even without a mesh. For three
// submeshes and materials {"", "Glass"}, slot 1 becomes Glass, while slots 0 and 2 take their
// submesh's own material or, if it names none, the common one.
void MeshRenderer::FillSlots() {
  size_t slots = mesh_ ? std::max<size_t>(1, mesh_->subMeshes.size()) : 1;
  resolved_.resize(slots, resolved_.empty() ? RenderAssets::DefaultMaterial() : resolved_[0]);
  // Named per slot here first, then a model part's own material, then the common one.
  for (size_t i = 0; i < slots; ++i) {
    // An empty entry counts as not given, so a later slot can be named without naming those before
    // it.
    if (i < materials.size() && !materials[i].empty()) {
      resolved_[i] = Named(materials[i]);
    } else if (mesh_ && i < mesh_->subMeshes.size() && !mesh_->subMeshes[i].material.empty()) {
      resolved_[i] = Named(mesh_->subMeshes[i].material);
    }
  }
}

void MeshRenderer::OnEnable() {
  if (!resolved) Resolve();
  RenderScene::Renderers().Add(this);
  // The batch holds its own visible flag for this geometry, so it has to follow the renderer's
  // enabled state here and in OnDisable.
  RenderScene::SetBatchMemberVisible(batchIndex, batchMember, true);
}

void MeshRenderer::OnDisable() {
  RenderScene::Renderers().Remove(this);
  RenderScene::SetBatchMemberVisible(batchIndex, batchMember, false);
}

// Swaps the mesh at run time. Resolve must come first: it fills slot 0, the only slot carried
// over, and run later it would look the mesh up by name again. A null mesh is accepted and clears
// the name.
void MeshRenderer::SetMesh(std::shared_ptr<Mesh> newMesh) {
  if (!resolved) Resolve();
  mesh_ = std::move(newMesh);
  mesh = mesh_ ? mesh_->Name() : std::string();
  // The materials given so far stay; slots a model adds are filled.
  resolved_.resize(1);
  FillSlots();
  // Hide the member while the indices still point at it, then forget them. Otherwise the next
  // OnEnable would show the old geometry in the batch again.
  RenderScene::SetBatchMemberVisible(batchIndex, batchMember, false);
  batchIndex = batchMember = -1;
}

// An unknown name returns false and leaves the current mesh as it was.
bool MeshRenderer::SetMeshByName(const std::string& name) {
  auto found = RenderAssets::FindMesh(name);
  if (!found) return false;
  SetMesh(found);
  // SetMesh has just stored the asset's own name; the name asked for replaces it.
  mesh = name;
  return true;
}

// The result is a reference, so the empty case needs a static null pointer to refer to. Callers
// get null until the slots are resolved.
const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
  static const std::shared_ptr<Material> none;
  return resolved_.empty() ? none : resolved_[0];
}

// Puts one material in all slots, including those named per slot or by the model. Null stands for
// the default material.
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> newMaterial) {
  if (!resolved) Resolve();
  if (!newMaterial) newMaterial = RenderAssets::DefaultMaterial();
  material = newMaterial->Name();
  for (auto& slot : resolved_) slot = newMaterial;
  // A new look leaves the static batch: the batch was built with the old material.
  RenderScene::SetBatchMemberVisible(batchIndex, batchMember, false);
  batchIndex = batchMember = -1;
}

bool MeshRenderer::SetMaterialByName(const std::string& name) {
  auto found = RenderAssets::FindMaterial(name);
  if (!found) return false;
  SetSharedMaterial(found);
  // The slots point at the shared asset again, so the next GetMaterial has to clone it before it
  // is edited.
  ownMaterial = false;
  return true;
}

// Gives this renderer private copies on the first call, so that edits do not show on other objects
// using the same material. Later calls return the same copy. Only slot 0 is returned, but all
// slots are cloned.
Material& MeshRenderer::GetMaterial() {
  if (!resolved) Resolve();
  if (!ownMaterial) {
    // Keyed by the original, so slots that shared a material still share one copy: {A, A, B}
    // becomes {A', A', B'} with two clones, not three.
    std::map<const Material*, std::shared_ptr<Material>> copies;
    for (auto& slot : resolved_) {
      auto& copy = copies[slot.get()];
      if (!copy) copy = slot->Clone();
      slot = copy;
    }
    ownMaterial = true;
    // The batch was built with the shared material and would not show edits made to the copy, so
    // the renderer leaves it.
    RenderScene::SetBatchMemberVisible(batchIndex, batchMember, false);
    batchIndex = batchMember = -1;
  }
  return *resolved_[0];
}

// Components not given stay at 1 and those past the fourth are ignored: {1, 0} gives (1, 0, 1, 1),
// opaque.
void MeshRenderer::SetColor(const std::vector<float>& rgba) {
  Color c(1.0f);
  for (size_t i = 0; i < rgba.size() && i < 4; ++i) c[int(i)] = rgba[i];
  // Called for its side effect: the slots must hold private copies before their colour is written.
  GetMaterial();
  for (auto& slot : resolved_) slot->color = c;
}

void MeshRenderer::SetTexture(const std::string& textureName) {
  // As in SetColor, the slots must be private copies before they change. A failed lookup is logged
  // once for each slot.
  GetMaterial();
  for (auto& slot : resolved_)
    if (!slot->SetTexture(textureName))
      Log::Error(Owner().Path() + ": MeshRenderer: no texture \"" + textureName + "\"");
}

// Returns the mesh's box in world space, cached between calls. Without a mesh it is a box of no
// size at the object's position.
Bounds MeshRenderer::WorldBounds() const {
  if (!mesh_) {
    Vec3 p = Owner().transform.Position();
    return {p, p};
  }
  const Transform& transform = Owner().transform;
  const Bounds& local = mesh_->LocalBounds();
  // The transform's version catches movement and the pointer catches a swapped mesh. Comparing the
  // local box as well catches a mesh whose bounds changed in place.
  if (boundsMesh_ != mesh_.get() || boundsVersion_ != transform.Version() ||
      boundsFrom_.min != local.min || boundsFrom_.max != local.max) {
    worldBounds_ = local.Transformed(transform.LocalToWorld());
    boundsMesh_ = mesh_.get();
    boundsVersion_ = transform.Version();
    boundsFrom_ = local;
  }
  return worldBounds_;
}

// Merges the enabled meshes below root into one new child object per material, disables the source
// renderers and returns the number of objects made. Vertices are baked relative to root, so the
// result still follows root, but parts can no longer move on their own.
int CombineMeshesUnder(SceneObject& root) {
  Mat4 toRoot = root.transform.WorldToLocal();
  std::vector<MeshRenderer*> renderers;
  root.GetBehavioursInChildren(renderers);
  // Remembers materials in the order they are first met. The map below is sorted by pointer
  // address, so walking it could create the objects in a different order from run to run.
  std::vector<std::shared_ptr<Material>> order;
  std::map<const Material*, std::vector<MeshInstance>> instances;
  // The instances hold raw mesh pointers; these references keep the meshes alive until Combine has
  // read them.
  std::vector<std::shared_ptr<Mesh>> keepAlive;
  for (MeshRenderer* renderer : renderers) {
    if (!renderer->IsEnabled() || !renderer->SharedMesh()) continue;
    const auto& mesh = renderer->SharedMesh();
    Mat4 transform = toRoot * renderer->Owner().transform.LocalToWorld();
    for (size_t sub = 0; sub < mesh->subMeshes.size(); ++sub) {
      // When a mesh has more submeshes than the renderer has slots, the last slot serves the rest.
      const auto& material = renderer->Materials()[std::min(sub, renderer->Materials().size() - 1)];
      auto& list = instances[material.get()];
      // An empty list means this material is met for the first time, so it enters the order
      // exactly once.
      if (list.empty()) order.push_back(material);
      list.push_back({mesh.get(), int(sub), transform});
    }
    keepAlive.push_back(mesh);
    renderer->SetEnabled(false);
  }
  World& world = root.GetWorld();
  for (const auto& material : order) {
    SceneObject& combined = world.CreateObject("Combined mesh", &root.transform);
    combined.layer = root.layer;
    // The vertices are already in root's space, so the child must sit on root with no offset, turn
    // or scale of its own.
    combined.transform.SetLocalPosition(Math::kZero);
    combined.transform.SetLocalRotation(Math::kIdentity);
    combined.transform.SetLocalScale(Math::kOne);
    auto* renderer = combined.AddBehaviour<MeshRenderer>();
    renderer->SetMesh(MeshRecipes::Combine(instances[material.get()]));
    // Comes after SetMesh, which refills the slots by name; this call then puts the group's
    // material in all of them.
    renderer->SetSharedMaterial(material);
  }
  return int(order.size());
}

// ---------------------------------------------------------------------------------------
// Camera

void Camera::Reflect(ClassBuilder<Camera>& c) {
  // Enum and vector fields are listed like plain ones. sceneSlot is left out, as it is run-time
  // state.
  c.Field<&Camera::fieldOfView>("fieldOfView")
      .Field<&Camera::nearClipPlane>("nearClipPlane")
      .Field<&Camera::farClipPlane>("farClipPlane")
      .Field<&Camera::depth>("depth")
      .Field<&Camera::clearFlags>("clearFlags")
      .Field<&Camera::backgroundColor>("backgroundColor")
      .Field<&Camera::cullingMask>("cullingMask")
      .Field<&Camera::rect>("rect")
      .Field<&Camera::shadows>("shadows")
      .Field<&Camera::orthographic>("orthographic")
      .Field<&Camera::orthographicSize>("orthographicSize")
      .Field<&Camera::targetTexture>("targetTexture")
      .Field<&Camera::targetSize>("targetSize")
      .Operation<&Camera::Render>("Render");
}

void Camera::OnEnable() {
  RenderScene::Cameras().Add(this);
  // The target exists from the start, for the images that show it.
  if (!targetTexture.empty()) TargetTexture();
}

void Camera::OnDisable() {
  RenderScene::Cameras().Remove(this);
}

// Picks the tagged camera with the lowest depth, so of two at depths 0 and 1 the one at 0 wins. On
// equal depth the earlier one in the list stays. Returns null when no tagged camera is enabled.
Camera* Camera::Main() {
  static const Name kMainCamera("MainCamera");
  Camera* best = nullptr;
  for (Camera* camera : RenderScene::Cameras().items)
    if (camera->Owner().CompareTag(kMainCamera) && (!best || camera->depth < best->depth))
      best = camera;
  return best;
}

// A camera drawing into a texture measures its viewport and aspect against that texture, whatever
// the window's size.
Vec2 Camera::TargetPixels() const {
  if (!targetTexture.empty()) return targetSize;
  return Vec2(float(Screen::Width()), float(Screen::Height()));
}

// Cuts the normalised rect to the target. On a 1000 x 800 target, (0.75, 0.75, 0.5, 0.25) starts
// at 750, 600; its right edge of 1.25 is cut to 1, which gives (750, 600, 250, 200). A negative x
// or y is moved to 0 without shortening the width or height.
Vec4 Camera::PixelRect() const {
  Vec2 size = TargetPixels();
  Vec4 r = glm::clamp(rect, Vec4(0.0f), Vec4(1.0f));
  float x0 = r.x * size.x, y0 = r.y * size.y;
  float x1 = std::min(1.0f, r.x + r.z) * size.x, y1 = std::min(1.0f, r.y + r.w) * size.y;
  return Vec4(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Stores fractions of the current target, so the viewport scales when the target is resized later.
// Nothing is clamped here, as PixelRect does that on reading. The target's width and height must
// not be zero.
void Camera::SetPixelRect(const Vec4& pixels) {
  Vec2 size = TargetPixels();
  rect = Vec4(pixels.x / size.x, pixels.y / size.y, pixels.z / size.x, pixels.w / size.y);
}

// A viewport without height gives 1, which keeps a division by zero out of the projection.
float Camera::Aspect() const {
  Vec4 p = PixelRect();
  return p.w > 0.0f ? p.z / p.w : 1.0f;
}

// Built from position and rotation only, so a scaled parent does not stretch the view. A point 5 m
// ahead of the camera ends up at z = -5 in eye space.
Mat4 Camera::ViewMatrix() const {
  const Transform& t = Owner().transform;
  Mat4 world = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  // The world is left-handed (Z forward); GL's eye space is right-handed looking down -Z.
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
  float aspect = Aspect();
  // Bad plane values are corrected rather than refused: near stays above zero and far beyond near,
  // since the projection divides by their difference.
  float nearPlane = std::max(nearClipPlane, 1e-4f);
  float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
  if (orthographic) {
    // Half the height, so size 5 at an aspect of 2 shows 20 by 10 metres. This branch returns
    // before the player's field of view is applied.
    float h = orthographicSize;
    return glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
  }
  float degrees = Math::Clamp(fieldOfView, 0.01f, 179.0f);
  // The player's field of view widens or narrows the main camera's view in proportion, so the
  // game's own zoom keeps its ratios (a weapon camera keeps its own view of the gun).
  static const Name kMainCamera("MainCamera");
  float wanted = QualitySettings::FieldOfView();
  if (wanted != QualitySettings::kRestFieldOfView && Owner().CompareTag(kMainCamera)) {
    // The ratio is taken between tangents of half angles, because the visible width at a given
    // distance grows with the tangent, not the angle. With a ratio of 1.2, a 60 degree view
    // becomes about 69.4 degrees, not 72.
    float widen = std::tan(glm::radians(wanted) * 0.5f) /
                  std::tan(glm::radians(QualitySettings::kRestFieldOfView) * 0.5f);
    degrees = glm::degrees(2.0f * std::atan(std::tan(glm::radians(degrees) * 0.5f) * widen));
  }
  return glm::perspective(glm::radians(degrees), aspect, nearPlane, farPlane);
}

// Maps the visible area to 0..1 on both axes, with the centre at 0.5, 0.5. Points behind the
// camera still give an x and y, but mirrored, so callers must check that z is positive before
// using them.
Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1.0f);
  float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
  Vec3 ndc = Vec3(clip) / w;
  const Transform& t = Owner().transform;
  float distance = glm::dot(world - t.Position(), t.Forward());
  return Vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance);
}

// Scales the viewport point into the pixel rect: the centre (0.5, 0.5) of the rect (750, 600, 250,
// 200) is pixel (875, 700). z passes through unchanged.
Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  Vec4 p = PixelRect();
  return Vec3(p.x + v.x * p.z, p.y + v.y * p.w, v.z);
}

// Takes the point back through the inverse matrices at both ends of GL's depth range, -1 and 1,
// and joins the two. This works for perspective and orthographic views alike. The ray starts on
// the near plane, not at the eye.
ScreenRay Camera::ViewportPointToRay(const Vec2& viewport) const {
  Mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
  Vec2 ndc = viewport * 2.0f - 1.0f;
  Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
  Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
  Vec3 a = Vec3(nearPoint) / nearPoint.w, b = Vec3(farPoint) / farPoint.w;
  return {a, Math::Normalized(b - a)};
}

ScreenRay Camera::ScreenPointToRay(const Vec2& screen) const {
  Vec4 p = PixelRect();
  // The divisor is at least one pixel, so an empty viewport does not divide by zero.
  return ViewportPointToRay(
      Vec2((screen.x - p.x) / std::max(p.z, 1.0f), (screen.y - p.y) / std::max(p.w, 1.0f)));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  ScreenRay ray = ScreenPointToRay(Vec2(screen));
  const Transform& t = Owner().transform;
  // z is the distance along the view direction, not along the ray.
  float along = glm::dot(ray.direction, t.Forward());
  float fromNear = glm::dot(ray.origin - t.Position(), t.Forward());
  // A ray with next to no forward part cannot reach the depth, so its origin on the near plane is
  // returned.
  float s = along > 1e-6f ? (screen.z - fromNear) / along : 0.0f;
  return ray.GetPoint(s);
}

// Does nothing when there is no current render system.
void Camera::Render() {
  if (RenderSystem* system = RenderSystem::Current()) system->RenderCamera(*this);
}

// Returns the texture registered under the name if it is a render target of the right size, and
// otherwise registers a new one. After a change of targetSize the next call therefore makes
// another texture, so callers should ask again rather than keep the raw pointer, which holds no
// reference.
Texture* Camera::TargetTexture() {
  if (targetTexture.empty()) return nullptr;
  auto texture = RenderAssets::LoadedTexture(targetTexture);
  // Fractions are dropped and each side is at least one pixel: (512.9, 0) gives 512 x 1.
  int w = std::max(1, int(targetSize.x)), h = std::max(1, int(targetSize.y));
  if (!texture || !texture->renderTarget || texture->Width() != w || texture->Height() != h) {
    auto made = std::make_shared<Texture>(targetTexture, w, h);
    made->renderTarget = true;
    made->repeat = false;
    RenderAssets::Add(made);
    texture = made;
  }
  return texture.get();
}

// ---------------------------------------------------------------------------------------
// Light and RenderSettings

void Light::Reflect(ClassBuilder<Light>& c) {
  c.Field<&Light::type>("type")
      .Field<&Light::color>("color")
      .Field<&Light::intensity>("intensity")
      .Field<&Light::range>("range")
      .Field<&Light::spotAngle>("spotAngle")
      .Field<&Light::shadows>("shadows")
      .Field<&Light::shadowStrength>("shadowStrength");
}

void Light::OnEnable() {
  RenderScene::Lights().Add(this);
}

void Light::OnDisable() {
  RenderScene::Lights().Remove(this);
}

void RenderSettings::Reflect(ClassBuilder<RenderSettings>& c) {
  c.Field<&RenderSettings::skyTop>("skyTop")
      .Field<&RenderSettings::skyHorizon>("skyHorizon")
      .Field<&RenderSettings::groundColor>("groundColor")
      .Field<&RenderSettings::ambientLight>("ambientLight")
      .Field<&RenderSettings::fog>("fog")
      .Field<&RenderSettings::fogColor>("fogColor")
      .Field<&RenderSettings::fogMode>("fogMode")
      .Field<&RenderSettings::fogDensity>("fogDensity")
      .Field<&RenderSettings::fogStartDistance>("fogStartDistance")
      .Field<&RenderSettings::fogEndDistance>("fogEndDistance");
}

void RenderSettings::OnEnable() {
  RenderScene::Settings().push_back(this);
}

void RenderSettings::OnDisable() {
  auto& list = RenderScene::Settings();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The settings enabled earliest win; later ones take over only when those before them are
// disabled. With none enabled, a default-built object answers, so callers always get a valid
// reference.
const RenderSettings& RenderSettings::Active() {
  static const RenderSettings* defaults = new RenderSettings();  // lives to the end
  auto& list = RenderScene::Settings();
  return list.empty() ? *defaults : *list.front();
}

// ---------------------------------------------------------------------------------------
// Terrain

void Terrain::Reflect(ClassBuilder<Terrain>& c) {
  c.Field<&Terrain::data>("data");
}

// When the lookup fails data_ stays null; the sampling methods then answer with 0 or an empty
// list, and Active passes this terrain over.
void Terrain::Awake() {
  data_ = RenderAssets::FindTerrainData(data);
  if (!data_)
    Log::Error(Owner().Path() + ": Terrain: \"" + data + "\" is not a terrain mesh recipe");
}

// Searches the current world on each call and returns the first enabled terrain that has data, or
// null.
Terrain* Terrain::Active() {
  if (!World::HasCurrent()) return nullptr;
  for (Terrain* terrain : World::Current().FindAll<Terrain>())
    if (terrain->IsEnabled() && terrain->data_) return terrain;
  return nullptr;
}

Vec3 Terrain::Position() const {
  return Owner().transform.Position();
}

// Blends the four grid heights around the point. The result is measured from the terrain's own
// origin, so add Position().y for a world height. Only the terrain's position counts, not its
// rotation or scale, and points outside take the height of the nearest edge.
float Terrain::SampleHeight(const Vec3& worldPosition) const {
  if (!data_) return 0.0f;
  const TerrainData& d = *data_;
  int n = d.resolution;
  Vec3 local = worldPosition - Position();
  // With 5 samples over 100 m, x = 30 gives gx = 0.3 * 4 = 1.2: cell 1, a fifth of the way to
  // sample 2.
  float gx = Math::Clamp(local.x / d.size.x, 0.0f, 1.0f) * float(n - 1);
  float gz = Math::Clamp(local.z / d.size.z, 0.0f, 1.0f) * float(n - 1);
  // At the far edge gx is n - 1; stopping at cell n - 2 with a fraction of 1 keeps the x0 + 1 and
  // z0 + 1 reads inside the grid. This needs a resolution of at least 2.
  int x0 = std::min(int(gx), n - 2), z0 = std::min(int(gz), n - 2);
  float fx = gx - float(x0), fz = gz - float(z0);
  // Heights are stored row by row along z, as fractions that the last line scales by size.y.
  auto h = [&](int x, int z) { return d.heights[size_t(z) * size_t(n) + size_t(x)]; };
  float top = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * fx;
  float bottom = h(x0, z0 + 1) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * fx;
  return (top + (bottom - top) * fz) * d.size.y;
}

namespace {
// The weights of the alphamap cell under a world point (nearest cell, halves to the even
// neighbour), one per layer.
const float* TextureMixAt(const TerrainData& d, const Vec3& local) {
  int a = d.alphamapResolution;
  // With 4 cells over 100 m, 37.5 gives 1.5 and 62.5 gives 2.5, and both round to cell 2. The far
  // edge gives 4, which the clamp below brings back to 3.
  int column = int(std::nearbyint(local.x / d.size.x * float(a)));
  int row = int(std::nearbyint(local.z / d.size.z * float(a)));
  column = std::clamp(column, 0, a - 1);
  row = std::clamp(row, 0, a - 1);
  // The weights of one cell lie side by side, so the pointer leads to d.layers floats. It points
  // into the terrain data and must not outlive it.
  return d.alphamaps.data() + (size_t(row) * size_t(a) + size_t(column)) * size_t(d.layers);
}
}  // namespace

// Returns a copy that the caller may keep, or an empty list without data or layers.
std::vector<float> Terrain::GetTextureMix(const Vec3& worldPosition) const {
  if (!data_ || data_->layers == 0) return {};
  const float* first = TextureMixAt(*data_, worldPosition - Position());
  return std::vector<float>(first, first + data_->layers);
}

// Returns the index of the strongest layer. A result of 0 can also mean that there is no data.
int Terrain::GetMainTexture(const Vec3& worldPosition) const {
  // Footsteps ask on every contact: no copy of the weights.
  if (!data_ || data_->layers == 0) return 0;
  const float* mix = TextureMixAt(*data_, worldPosition - Position());
  int best = 0;
  for (int i = 1; i < data_->layers; ++i)
    if (mix[i] > mix[best]) best = i;
  return best;
}

// ---------------------------------------------------------------------------------------

void RegisterRenderClasses() {
  // The numbers repeat the enum's values by hand, so a change to CameraClear has to be made here
  // too.
  RegisterEnum<CameraClear>("CameraClearFlags",
                            {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});
  RegisterEnum<LightType>("LightType", {{"Spot", 0}, {"Directional", 1}, {"Point", 2}});
  RegisterEnum<LightShadows>("LightShadows", {{"None", 0}, {"Hard", 1}, {"Soft", 2}});
  RegisterEnum<FogMode>("FogMode", {{"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3}});
  RegisterEnum<ParticleShape>("ParticleShape",
                              {{"Cone", 0}, {"Sphere", 1}, {"Hemisphere", 2}, {"Box", 3}});
  RegisterEnum<SimulationSpace>("SimulationSpace", {{"Local", 0}, {"World", 1}});
  RegisterStruct<ParticleBurst>("ParticleBurst");
  RegisterClass<Renderer>("Renderer");
  RegisterClass<MeshRenderer, Renderer>("MeshRenderer");
  RegisterClass<Camera>("Camera");
  RegisterClass<Light>("Light");
  RegisterClass<RenderSettings>("RenderSettings");
  RegisterClass<ParticleSystem>("ParticleSystem");
  RegisterClass<LineRenderer, Renderer>("LineRenderer");
  RegisterClass<Terrain>("Terrain");
  RegisterClass<ContactShadow>("ContactShadow");
}
