/*
 * Each late update compares the owner's distance from the main camera with the shadow distance and
 * switches the MeshRenderer found in Start.
 */
#include "engine/render/ContactShadow.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"

void ContactShadow::Reflect(ClassBuilder<ContactShadow>&) {}

void ContactShadow::Start() {
  blob_ = Owner().GetBehaviour<MeshRenderer>();
}

void ContactShadow::LateUpdate() {
  MeshRenderer* blob = blob_.Get();
  const Camera* camera = Camera::Main();
  if (!blob || !camera) return;
  // Without shadows the reach is 0, so the blob shows at any distance above zero.
  float reach = QualitySettings::ShadowsEnabled() ? QualitySettings::ShadowDistance() : 0.0f;
  Vec3 offset = Owner().transform.Position() - camera->Owner().transform.Position();
  bool beyond = glm::dot(offset, offset) > reach * reach;
  if (blob->IsEnabled() != beyond) blob->SetEnabled(beyond);
}
