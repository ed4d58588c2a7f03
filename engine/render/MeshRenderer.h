#pragma once
// MeshRenderer: draws a mesh with materials at its object. Enabling and disabling it shows
// and hides the object. Static objects (SceneObject::isStatic) are merged by material and by
// square cell of the ground when a scene has loaded, so a field of crates costs one draw per
// material and cell, and cells out of view cost nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"

class Material;

// What draws: mesh and line renderers. Enabling and disabling one shows and hides it, so
// "every renderer of this tree" is GetBehavioursInChildren<Renderer>.
class Renderer : public Behaviour {};

class MeshRenderer : public Renderer {
 public:
  std::string mesh;                    // asset name
  std::string material = "Default";    // for every sub-mesh without its own
  std::vector<std::string> materials;  // per sub-mesh, overriding the above
  bool castShadows = true;
  bool receiveShadows = true;
  // Drawn only into the sun's shadow map (a stand-in that casts a shadow nobody sees).
  bool shadowsOnly = false;
  // Which of an object's detail models this is (0 the finest). Static batches keep each level
  // apart, so the level a whole cell shows draws as one range.
  int detailLevel = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(ClassBuilder<MeshRenderer>& c);

  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> newMesh);
  bool SetMeshByName(const std::string& name);  // false (and a log line) if there is none

  // The material of sub-mesh 0, shared with every renderer that names it.
  const std::shared_ptr<Material>& SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> newMaterial);
  bool SetMaterialByName(const std::string& name);
  // This renderer's own copy, made on first use: colour and texture changes touch only it.
  Material& GetMaterial();
  const std::vector<std::shared_ptr<Material>>& Materials() const { return resolved_; }
  // By-name forms for scene bindings and messages.
  void SetColor(const std::vector<float>& rgba);
  void SetTexture(const std::string& textureName);

  // Looks the mesh and materials up now if enabling has not: static batches take in the detail
  // models that are switched off when the batches are built.
  void EnsureResolved() {
    if (!resolved) Resolve();
  }

  Bounds WorldBounds() const;
  bool IsVisible() const { return IsActiveAndEnabled() && mesh_ != nullptr; }

  // Bookkeeping of the renderer (position in the scene lists, static batch membership).
  int sceneSlot = -1;
  int batchIndex = -1;
  int batchMember = -1;
  bool ownMaterial = false;

 private:
  void Resolve();
  void FillSlots();
  std::shared_ptr<Material> Named(const std::string& name) const;
  std::shared_ptr<Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> resolved_;
  bool resolved = false;
  // The world bounds as last computed, and what they were computed from: each render pass asks.
  mutable Bounds worldBounds_;
  mutable Bounds boundsFrom_;
  mutable uint32_t boundsVersion_ = 0;
  mutable const Mesh* boundsMesh_ = nullptr;
};

// Part of a mesh-combining pass at run time: merges the meshes of every enabled renderer at or
// below `root` into one child "Combined mesh" per material (placed at the root with no
// offset), and disables the merged renderers. A renderer without a mesh is left as it is.
// Returns the number of combined objects made.
int CombineMeshesUnder(SceneObject& root);
