/*
 * Gives a scene object its name path, activity switch and behaviours, and leaves the effects on
 * the running scene to the World. Until adopted_ is set, SetActive only stores its flag and
 * HierarchyChanged does nothing, so a half-built tree runs no hooks through them. Destruction
 * deletes the behaviours still listed here.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

SceneObject::SceneObject(World& world) : world_(&world) {}

SceneObject::~SceneObject() {
  for (Behaviour* behaviour : behaviours_) delete behaviour;
  Handles::Release(handle_);
}

std::string SceneObject::Path() const {
  std::string path = name;
  for (const Transform* up = transform.Parent(); up; up = up->Parent())
    path = up->Owner().name + "/" + path;
  return path;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  if (adopted_) world_->ActivateTree(*this);
}

void SceneObject::HierarchyChanged() {
  if (!adopted_) return;
  world_->RootsChanged(*this);
  world_->ActivateTree(*this);
}

Behaviour* SceneObject::AddBehaviour(const ClassInfo& type) {
  if (!type.create) {
    Log::Error("AddBehaviour: class " + type.name + " can't be created");
    return nullptr;
  }
  Behaviour* behaviour = type.create();
  behaviour->owner_ = this;
  behaviour->class_ = &type;
  behaviour->handle_ = Handles::Acquire(behaviour);
  behaviours_.push_back(behaviour);
  // Comes after all fields are set, since Awake and OnEnable may run inside this call; on an
  // inactive object they wait for activation.
  if (activeInHierarchy_) world_->BehaviourBecameActive(*behaviour);
  return behaviour;
}

Behaviour* SceneObject::GetBehaviour(const ClassInfo& type) const {
  for (Behaviour* behaviour : behaviours_)
    if (!behaviour->destroyed_ && behaviour->class_->IsA(type)) return behaviour;
  return nullptr;
}
