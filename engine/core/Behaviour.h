#pragma once
// Behaviour: the base of every component. Its hooks are called by the world only when the
// class overrides them, in attach order, at the points of the frame order:
//   Awake (once, when first active) · OnEnable · Start (before the first Update) · Update ·
//   LateUpdate · FixedUpdate (each physics step) · contacts · triggers · mover contact ·
//   OnGUI · OnDisable · OnDestroy (once, on removal).
#include <cstdint>

#include "engine/core/MessageArg.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class SceneObject;
class Transform;
struct ClassInfo;
// Physics types handed to the contact hooks; defined by the physics layer.
class Collider;
struct Collision;
struct ControllerColliderHit;

enum HookBit : uint32_t {
  kHookAwake = 1u << 0,
  kHookOnEnable = 1u << 1,
  kHookOnDisable = 1u << 2,
  kHookStart = 1u << 3,
  kHookUpdate = 1u << 4,
  kHookLateUpdate = 1u << 5,
  kHookFixedUpdate = 1u << 6,
  kHookCollisionEnter = 1u << 7,
  kHookCollisionStay = 1u << 8,
  kHookCollisionExit = 1u << 9,
  kHookTriggerEnter = 1u << 10,
  kHookTriggerStay = 1u << 11,
  kHookTriggerExit = 1u << 12,
  kHookControllerHit = 1u << 13,
  kHookOnGUI = 1u << 14,
  kHookOnDestroy = 1u << 15,
};

class Behaviour {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour();

  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  const ClassInfo& Class() const { return *class_; }
  Handle GetHandle() const { return handle_; }

  bool IsEnabled() const { return enabled_; }
  bool IsDestroyed() const { return destroyed_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Hooks. Override the ones the class needs; the rest cost nothing.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit&) {}
  virtual void OnGUI() {}
  virtual void OnDestroy() {}

  // Timed routines.
  void StartRoutine(Routine routine);
  // Starts the operation of that name, which must be a routine; false (and a log line) if not.
  bool StartRoutine(Name operation, const MessageArg& argument = {});
  void StopRoutine(Name operation);
  void StopAllRoutines();

  // Delayed calls of an operation of this behaviour by name.
  void Invoke(Name operation, float delay);
  void InvokeRepeating(Name operation, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(Name operation);
  bool IsInvoking() const;
  bool IsInvoking(Name operation) const;

  // Calls the named operation of this behaviour at once; false if the class has none.
  bool Call(Name operation, const MessageArg& argument = {});

 private:
  friend class World;
  friend class SceneObject;
  friend class SceneLoader;
  friend class SceneBuilder;
  SceneObject* owner_ = nullptr;
  const ClassInfo* class_ = nullptr;
  Handle handle_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ = false;
  int hookSlots_[4] = {-1, -1, -1, -1};  // positions in the world's per-frame hook lists
};
