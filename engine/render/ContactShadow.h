#pragma once
// A soft dark blob on the ground under a character, drawn only where the sun's shadow map does
// not reach (beyond the quality's shadow distance from the main camera, or with shadows off),
// so a soldier or a zombie far off still stands on the ground instead of floating over it.
// It sits on the blob's own object, beside the MeshRenderer it switches.
#include "engine/core/Reflection.h"

class MeshRenderer;

class ContactShadow : public Behaviour {
 public:
  void Start() override;
  void LateUpdate() override;
  static void Reflect(ClassBuilder<ContactShadow>& c);

 private:
  Ref<MeshRenderer> blob_;
};
