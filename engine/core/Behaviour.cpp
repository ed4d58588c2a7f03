/*
 * Hands a component's requests to the World its owner lives in, which keeps the routines, the
 * delayed calls and the active state. Named operations are found through the class's reflection
 * data and run by their stored invoke function. Nothing here checks owner_ or class_ for null, so
 * both must be set before these methods are used.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

Behaviour::~Behaviour() {
  Handles::Release(handle_);
}

Transform& Behaviour::GetTransform() const {
  return owner_->transform;
}

bool Behaviour::IsActiveAndEnabled() const {
  // Reads the hook state rather than enabled_, so it can be false while IsEnabled() is true.
  return enableCalled_;
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  // Until the owner is adopted only the flag is stored, and the world is not told.
  if (!owner_->adopted_) return;
  World& world = owner_->GetWorld();
  if (enabled) {
    world.BehaviourBecameActive(*this);
  } else {
    world.BehaviourBecameInactive(*this);
  }
}

void Behaviour::StartRoutine(Routine routine) {
  owner_->GetWorld().routines_.Start(std::move(routine), *this, Name());
}

bool Behaviour::StartRoutine(Name operation, const MessageArg& argument) {
  const OperationInfo* info = class_->FindOperation(operation);
  // Tested before invoke so that an ordinary operation is refused without having run.
  if (!info || !info->isRoutine) {
    Log::Error("StartRoutine: " + class_->name + " has no routine \"" +
               std::string(operation.Text()) + "\"");
    return false;
  }
  info->invoke(*this, argument, *info);
  return true;
}

void Behaviour::StopRoutine(Name operation) {
  owner_->GetWorld().routines_.StopNamed(*this, operation);
}

void Behaviour::StopAllRoutines() {
  owner_->GetWorld().routines_.StopAllOf(*this);
}

void Behaviour::Invoke(Name operation, float delay) {
  owner_->GetWorld().Invoke(*this, operation, delay, -1.0f);
}

void Behaviour::InvokeRepeating(Name operation, float delay, float repeatRate) {
  // Clamping turns a rate of -0.5 into 0, because a negative rate is what Invoke passes for a call
  // that does not repeat.
  owner_->GetWorld().Invoke(*this, operation, delay, std::max(0.0f, repeatRate));
}

void Behaviour::CancelInvoke() {
  owner_->GetWorld().CancelInvoke(*this, Name());
}
void Behaviour::CancelInvoke(Name operation) {
  owner_->GetWorld().CancelInvoke(*this, operation);
}
bool Behaviour::IsInvoking() const {
  return owner_->GetWorld().IsInvoking(*this, Name());
}
bool Behaviour::IsInvoking(Name operation) const {
  return owner_->GetWorld().IsInvoking(*this, operation);
}

bool Behaviour::Call(Name operation, const MessageArg& argument) {
  const OperationInfo* info = class_->FindOperation(operation);
  if (!info) return false;
  info->invoke(*this, argument, *info);
  return true;
}

void ReflectionDetail::StartNamedRoutine(Behaviour& self, Routine routine, Name name) {
  self.Owner().GetWorld().Routines().Start(std::move(routine), self, name);
}
