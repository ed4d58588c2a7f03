#pragma once
// Animator: a parameter-driven state machine over clips. Its controller (AnimatorController.h)
// declares float, int, bool and trigger parameters and one or more layers, each with states
// (a clip, a speed, optionally a float parameter multiplying it) and transitions (conditions
// on parameters, an exit time, a blend duration, from a state or from any state). Layer 0 is
// the base; each higher layer overrides the ones below by its weight (on the parts of its
// mask, if it has one). A trigger stays set until a transition that tests it is taken, which
// clears it: one trigger, one transition.
//
// Root motion: position and rotation curves on the animated object itself ("") are motion,
// not a pose. Each evaluation turns them into a delta, readable by the owner, which moves the
// object when applyRootMotion is set (in the object's own facing), or is left to the owner
// (a character mover) otherwise. Clip events call operations of the object's behaviours.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

class PoseMixer;

struct AnimatorStateInfo {
  int fullPathHash = 0;  // of "<layer name>.<state name>"
  int shortNameHash = 0;
  int tagHash = 0;
  float normalizedTime = 0.0f;  // keeps growing while a looping state loops
  float length = 0.0f;          // seconds of the clip at speed 1
  float speed = 1.0f;
  bool loop = false;
  // "Walk" or "Base Layer.Walk".
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

class Animator : public Behaviour {
 public:
  // A controller recipe name (assets/clips/<name>.json) or the recipe itself ("{...}").
  std::string controller;
  bool applyRootMotion = true;
  float speed = 1.0f;  // multiplies every state's speed

  Animator();
  ~Animator() override;

  static int StringToHash(std::string_view name) { return AnimatorHash(name); }

  // Parameters by name or by StringToHash id. Floats and ints convert into each other, bools
  // and triggers likewise; an unknown name or a numeric/flag mix-up is reported once.
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int id, int value);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  // Also an operation by name ("SetTrigger"), for scene bindings and scripted calls.
  void SetTrigger(std::string_view name) { SetBool(StringToHash(name), true); }
  void SetTrigger(int id) { SetBool(id, true); }
  void ResetTrigger(std::string_view name) { SetBool(StringToHash(name), false); }
  void ResetTrigger(int id) { SetBool(id, false); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;

  int LayerCount() const { return int(layers_.size()); }
  int GetLayerIndex(std::string_view name) const;  // -1 if none
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);  // layer 0 always counts in full

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // empty when not blending
  bool IsInTransition(int layer) const;
  // Jumps to a state ("Walk" or "Layer.Walk"); layer -1: the first layer that has it.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
  // Blends to a state over `duration` seconds.
  void CrossFade(std::string_view state, float duration, int layer = -1,
                 float normalizedTime = 0.0f);

  // Look-at, applied after each pose: the controller's lookAt body part, then its head part,
  // turn towards the point, by weight × their own weights, at most 180° × (1 - clampWeight)
  // (clips should animate those parts, so the turn is not added up frame after frame). Layers
  // whose recipe asks for an IK pass send "OnAnimatorIK" (the layer index) to the object's
  // behaviours first, the moment to set it. The settings stay until changed; eyes are not
  // modelled.
  void SetLookAtPosition(const Vec3& worldPosition) { lookAtPosition_ = worldPosition; }
  void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                       float eyesWeight = 0.0f, float clampWeight = 0.5f);

  // Root motion of the last evaluation: world-space move, rotation in the object's own frame.
  const Vec3& DeltaPosition() const { return deltaPosition_; }
  const Quat& DeltaRotation() const { return deltaRotation_; }
  Vec3 Velocity() const;

  void SetController(std::shared_ptr<const AnimatorController> asset);
  const AnimatorController* Controller() const { return asset_.get(); }
  // Finds the parts again (after parts were added, removed or moved) and takes their rest pose.
  void Rebind();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(ClassBuilder<Animator>& c);

  // One frame: called by the AnimationSystem.
  void Evaluate(float deltaTime);

 private:
  struct ParameterValue {
    float number = 0.0f;
    int integer = 0;
    bool flag = false;
  };
  struct LayerRun {
    int current = 0;
    float time = 0.0f;  // clip seconds, unwrapped
    float previousTime = 0.0f;
    bool inclusive = true;  // events at `time` fire on the next step
    int next = -1;
    float nextTime = 0.0f;
    float nextPreviousTime = 0.0f;
    bool nextInclusive = false;
    float elapsed = 0.0f;
    float duration = 0.0f;
    float weight = 1.0f;
  };
  struct StateBinding {
    int binding = -1;
    std::vector<uint8_t> mask;
  };

  bool EnsureController();
  void EnsurePose();
  void ResetRuntime();
  int Parameter(int id, bool numeric) const;
  float StateSpeed(const AnimatorStateDef& state) const;
  bool FindStatePath(std::string_view name, int& layer, int& state) const;
  AnimatorStateInfo Info(int layer, int state, float time) const;
  float Progress(const LayerRun& run) const;
  bool ConditionsHold(const AnimatorTransition& transition) const;
  void StartTransition(int layer, int to, float duration, float normalizedOffset);
  void CheckTransitions(int layer);
  void AddToPose(int layer, int state, float time, float previousTime, float weight);
  void LookAt();

  std::shared_ptr<const AnimatorController> asset_;
  std::unique_ptr<PoseMixer> mixer_;
  std::vector<ParameterValue> values_;
  std::vector<LayerRun> layers_;
  std::vector<std::vector<StateBinding>> bindings_;  // per layer, per state
  std::vector<const AnimationEvent*> firedEvents_;
  Vec3 deltaPosition_{0.0f};
  Quat deltaRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float lastDeltaTime_ = 0.0f;
  Vec3 lookAtPosition_{0.0f};
  float lookWeight_ = 0.0f, lookBodyWeight_ = 0.0f, lookHeadWeight_ = 1.0f, lookClamp_ = 0.5f;
  Handle lookBody_, lookHead_;
  int registrySlot_ = -1;
  bool controllerTried_ = false;
  bool posed_ = false;
  mutable bool reportedParameter_ = false;
};
