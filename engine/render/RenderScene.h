#pragma once
// Internal to engine/render: the enabled renderers, cameras, lights and effects, kept in flat
// lists that the components join in OnEnable and leave in OnDisable (swap-remove by slot).
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"

class Material;
class MeshRenderer;
class Camera;
class Light;
class ParticleSystem;
class LineRenderer;
class RenderSettings;

namespace RenderScene {

template <class T>
struct List {
  std::vector<T*> items;
  void Add(T* item) {
    if (item->sceneSlot >= 0) return;
    item->sceneSlot = int(items.size());
    items.push_back(item);
  }
  void Remove(T* item) {
    if (item->sceneSlot < 0) return;
    T* last = items.back();
    items[size_t(item->sceneSlot)] = last;
    last->sceneSlot = item->sceneSlot;
    items.pop_back();
    item->sceneSlot = -1;
  }
};

List<MeshRenderer>& Renderers();
List<Camera>& Cameras();
List<Light>& Lights();
List<ParticleSystem>& Particles();
List<LineRenderer>& Lines();
std::vector<RenderSettings*>& Settings();

// Static renderers merged by material, cell of the ground and detail level: one mesh, and each
// member's range of indices.
struct BatchMember {
  Handle renderer;
  uint32_t indexStart;
  uint32_t indexCount;
  Bounds bounds;
  int layer;
  bool visible;
  bool castShadows;
};
struct StaticBatch {
  std::shared_ptr<Material> material;
  std::shared_ptr<Mesh> mesh;
  std::vector<BatchMember> members;
  Bounds bounds;
};
std::vector<StaticBatch>& Batches();
void SetBatchMemberVisible(int batch, int member, bool visible);

}  // namespace RenderScene
