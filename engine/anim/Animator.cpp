/*
 * Runs a layered state machine of clips on one scene object. Each frame Evaluate advances the
 * state times of every layer, gathers clip events, finishes or starts transitions and hands
 * weighted samples to the PoseMixer; after that come root motion, the IK messages, the look-at
 * turn and the delivery of events. The asset is read-only here, while parameter values and layer
 * progress live in values_ and layers_, index for index with the asset's own lists.
 * EnsureController fills those two and EnsurePose binds the clips, so Evaluate calls them in that
 * order before anything else.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationInternal.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

bool Loops(const AnimationClip* clip) {
  return clip && (clip->wrapMode == WrapMode::Loop || clip->wrapMode == WrapMode::PingPong);
}

// A state without a clip counts as one second long, so exit times still mean something.
float LengthOf(const AnimatorStateDef& state) {
  // The result is above zero even for a clip of length 0, so callers can divide by it.
  return state.clip && state.clip->length > 0.0f ? state.clip->length : 1.0f;
}

// On a looping state an exit time below 1 is a moment of each loop, passed this frame or not;
// otherwise it is a point that, once reached, stays reached.
bool ExitTimeReached(float previous, float now, float exitTime, bool loops) {
  // Exit time 0.25 on a loop going from 1.2 to 1.3: floor(1.05) = 1 exceeds floor(0.95) = 0, so it
  // was passed in this frame. From 1.3 to 1.4 both floors are 1, so it was not. An exit time of 2
  // is reached after two full loops and stays reached.
  if (!loops || exitTime >= 1.0f) return now >= exitTime;
  return std::floor(now - exitTime) > std::floor(previous - exitTime);
}

}  // namespace

// Either form of a state's name matches, the full path or the short one; only hashes are compared.
bool AnimatorStateInfo::IsName(std::string_view name) const {
  int hash = AnimatorHash(name);
  return hash == fullPathHash || hash == shortNameHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
  return AnimatorHash(tag) == tagHash;
}

Animator::Animator() : mixer_(std::make_unique<PoseMixer>()) {}

Animator::~Animator() {
  // For an Animator destroyed while still joined; OnDisable sets the slot to -1, so it is not left
  // twice.
  if (registrySlot_ >= 0) AnimatedBehaviours::Leave(registrySlot_);
}

void Animator::Reflect(ClassBuilder<Animator>& c) {
  c.Field<&Animator::controller>("controller")
      .Field<&Animator::applyRootMotion>("applyRootMotion")
      .Field<&Animator::speed>("speed")
      .Operation<static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger)>(
          "SetTrigger");
}

void Animator::Awake() {
  EnsureController();
}

void Animator::OnEnable() {
  // The lambda captures nothing, so it converts to the plain function pointer that Join takes. The
  // cast holds because the behaviour joined here is this Animator.
  registrySlot_ = AnimatedBehaviours::Join(*this, [](Behaviour& self, float deltaTime) {
    static_cast<Animator&>(self).Evaluate(deltaTime);
  });
}

void Animator::OnDisable() {
  AnimatedBehaviours::Leave(registrySlot_);
  registrySlot_ = -1;
}

// Gets the controller on first need, which may be Awake, a parameter setter, Play or Evaluate.
// controllerTried_ also remembers a failure, so an unreadable controller is parsed and reported
// once and later calls just return false.
bool Animator::EnsureController() {
  if (controllerTried_) return asset_ != nullptr;
  if (controller.empty()) return false;  // may still be set before the first frame
  controllerTried_ = true;
  const std::string& assets = Owner().GetWorld().AssetsRoot();
  // Text that opens with a brace is the recipe itself; anything else is the name of a controller
  // to load.
  if (controller.front() == '{') {
    std::string error;
    asset_ = AnimatorController::Parse(controller, Owner().name, assets, error);
    if (!asset_) Log::Error("Animator on \"" + Owner().name + "\": " + error);
  } else {
    asset_ = AnimatorControllers::Load(assets, controller);
  }
  ResetRuntime();
  return asset_ != nullptr;
}

// Starts the new asset from its default states and parameter values. The fresh mixer drops the
// former clips' bindings, and clearing posed_ makes the next Evaluate bind again. controllerTried_
// is set so that the `controller` text cannot replace this asset later. With a null asset,
// Evaluate returns at once.
void Animator::SetController(std::shared_ptr<const AnimatorController> asset) {
  asset_ = std::move(asset);
  controllerTried_ = true;
  mixer_ = std::make_unique<PoseMixer>();
  posed_ = false;
  ResetRuntime();
}

// Rebuilds values_ and layers_ in the asset's order, since conditions and states refer to them by
// index. bindings_ is only emptied here; EnsurePose fills it.
void Animator::ResetRuntime() {
  values_.clear();
  layers_.clear();
  bindings_.clear();
  if (!asset_) return;
  for (const AnimatorParameter& parameter : asset_->parameters)
    values_.push_back({parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool});
  for (const AnimatorLayerDef& layer : asset_->layers) {
    LayerRun& run = layers_.emplace_back();
    run.current = layer.defaultState;
    run.weight = layer.defaultWeight;
  }
}

void Animator::EnsurePose() {
  if (posed_) return;
  posed_ = true;
  // Root curves are turned into motion deltas in every case; applyRootMotion decides later, in
  // Evaluate, whether they move the object.
  mixer_->SetRoot(Owner(), true);
  auto part = [this](const std::string& path) {
    Transform* found = path.empty() ? nullptr : Owner().transform.Find(path);
    return found ? found->Owner().GetHandle() : Handle{};
  };
  lookBody_ = part(asset_->lookAtBody);
  lookHead_ = part(asset_->lookAtHead);
  bindings_.assign(asset_->layers.size(), {});
  for (size_t l = 0; l < asset_->layers.size(); ++l) {
    const AnimatorLayerDef& layer = asset_->layers[l];
    for (const AnimatorStateDef& state : layer.states) {
      // A state without a clip gets an entry too, so that bindings_[layer][state] lines up with
      // the asset's state indices.
      StateBinding& bound = bindings_[l].emplace_back();
      if (!state.clip) continue;
      bound.binding = mixer_->Bind(state.clip);
      if (!layer.mask.empty()) mixer_->BuildMask(bound.binding, layer.mask, bound.mask);
    }
  }
}

// To be called when the parts below the object have changed. Masks are rebuilt after the mixer has
// resolved its paths again; a layer without a mask needs none, as AddToPose then passes nullptr
// for all curves.
void Animator::Rebind() {
  if (!EnsureController()) return;
  EnsurePose();
  mixer_->Rebind();
  for (size_t l = 0; l < asset_->layers.size(); ++l)
    for (StateBinding& bound : bindings_[l])
      if (bound.binding >= 0 && !asset_->layers[l].mask.empty())
        mixer_->BuildMask(bound.binding, asset_->layers[l].mask, bound.mask);
}

// --- parameters ---

int Animator::Parameter(int id, bool numeric) const {
  // The id has to exist and be of the kind asked for: Float and Int are numeric, Bool and Trigger
  // are flags. A mismatch gives -1, just like an unknown id.
  int index = asset_ ? asset_->FindParameter(id) : -1;
  if (index >= 0) {
    AnimatorParameterType type = asset_->parameters[size_t(index)].type;
    bool isNumeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    if (isNumeric == numeric) return index;
  }
  // One warning per Animator, however many ids fail, so that a call made each frame does not flood
  // the log.
  if (!reportedParameter_ && asset_) {
    reportedParameter_ = true;
    Log::Warning("Animator on \"" + Owner().name + "\": no " + (numeric ? "numeric" : "bool") +
                 " parameter of id " + std::to_string(id));
  }
  return -1;
}

void Animator::SetFloat(int id, float value) {
  EnsureController();
  int index = Parameter(id, true);
  if (index < 0) return;
  values_[size_t(index)].number = value;
  values_[size_t(index)].integer = int(value);
}

void Animator::SetInteger(int id, int value) {
  EnsureController();
  int index = Parameter(id, true);
  if (index < 0) return;
  values_[size_t(index)].number = float(value);
  values_[size_t(index)].integer = value;
}

void Animator::SetBool(int id, bool value) {
  EnsureController();
  int index = Parameter(id, false);
  if (index >= 0) values_[size_t(index)].flag = value;
}

// The getters are const and do not load the controller; until something else has loaded it they
// return 0 or false, as for an unknown id.
float Animator::GetFloat(int id) const {
  int index = Parameter(id, true);
  return index < 0 ? 0.0f : values_[size_t(index)].number;
}

int Animator::GetInteger(int id) const {
  int index = Parameter(id, true);
  return index < 0 ? 0 : values_[size_t(index)].integer;
}

bool Animator::GetBool(int id) const {
  int index = Parameter(id, false);
  return index >= 0 && values_[size_t(index)].flag;
}

// --- layers and states ---

int Animator::GetLayerIndex(std::string_view name) const {
  if (!asset_) return -1;
  for (size_t i = 0; i < asset_->layers.size(); ++i)
    if (asset_->layers[i].name == name) return int(i);
  return -1;
}

// Layer 0 has weight 1 whatever its default in the asset says, and SetLayerWeight leaves it alone.
// A layer out of range weighs 0.
float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return 0.0f;
  return layer == 0 ? 1.0f : layers_[size_t(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer > 0 && layer < LayerCount()) layers_[size_t(layer)].weight = Math::Clamp01(weight);
}

// A state's speed of 2 with its speed parameter at 0.5 plays at 1; a negative parameter index
// means there is none.
float Animator::StateSpeed(const AnimatorStateDef& state) const {
  float multiplier =
      state.speedParameter >= 0 ? values_[size_t(state.speedParameter)].number : 1.0f;
  return state.speed * multiplier;
}

AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
  AnimatorStateInfo info;
  const AnimatorStateDef& def = asset_->layers[size_t(layer)].states[size_t(state)];
  info.fullPathHash = def.fullPathHash;
  info.shortNameHash = def.shortNameHash;
  info.tagHash = def.tagHash;
  info.length = def.clip ? def.clip->length : 0.0f;
  info.normalizedTime = time / LengthOf(def);
  info.speed = StateSpeed(def);
  info.loop = Loops(def.clip.get());
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  const LayerRun& run = layers_[size_t(layer)];
  return Info(layer, run.current, run.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount() || layers_[size_t(layer)].next < 0) return {};
  const LayerRun& run = layers_[size_t(layer)];
  return Info(layer, run.next, run.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < LayerCount() && layers_[size_t(layer)].next >= 0;
}

// `layer` goes in and out: a negative value searches all layers and returns the first match, any
// other value restricts the search to that layer. On failure both outputs stay as they were and a
// warning is logged.
bool Animator::FindStatePath(std::string_view name, int& layer, int& state) const {
  if (!asset_) return false;
  int hash = AnimatorHash(name);
  for (size_t l = 0; l < asset_->layers.size(); ++l) {
    if (layer >= 0 && int(l) != layer) continue;
    const auto& states = asset_->layers[l].states;
    for (size_t s = 0; s < states.size(); ++s)
      if (states[s].fullPathHash == hash || states[s].shortNameHash == hash) {
        layer = int(l);
        state = int(s);
        return true;
      }
  }
  Log::Warning("Animator on \"" + Owner().name + "\" has no state \"" + std::string(name) + "\"");
  return false;
}

// A transition of zero duration, so the state changes at once; normalizedTime 0.5 starts it
// halfway through.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  EnsureController();
  int state = -1;
  if (!FindStatePath(stateName, layer, state)) return;
  StartTransition(layer, state, 0.0f, normalizedTime);
}

// The duration is counted in animator time, which `speed` scales: at speed 2, a fade of 0.4 takes
// 0.2 s.
void Animator::CrossFade(std::string_view stateName, float duration, int layer,
                         float normalizedTime) {
  EnsureController();
  int state = -1;
  if (!FindStatePath(stateName, layer, state)) return;
  StartTransition(layer, state, duration, normalizedTime);
}

// The share of the pose that belongs to the next state, 0 when no blend runs. A duration of zero
// counts as finished, which also avoids the division.
float Animator::Progress(const LayerRun& run) const {
  if (run.next < 0) return 0.0f;
  return run.duration > 0.0f ? Math::Clamp01(run.elapsed / run.duration) : 1.0f;
}

void Animator::StartTransition(int layer, int to, float duration, float normalizedOffset) {
  LayerRun& run = layers_[size_t(layer)];
  // Interrupting a blend: the state that has most of the pose goes on as the source.
  if (run.next >= 0) {
    if (Progress(run) >= 0.5f) {
      run.current = run.next;
      run.time = run.nextTime;
      run.previousTime = run.nextPreviousTime;
    }
    run.next = -1;
  }
  // The offset is a fraction of the target state's length: 0.25 of a 2 s clip starts at 0.5 s.
  float start = normalizedOffset * LengthOf(asset_->layers[size_t(layer)].states[size_t(to)]);
  if (duration <= 0.0f) {
    run.current = to;
    // Previous time and time start out equal, so the jump to the new position is not taken for
    // playback that passes events or moves the root.
    run.time = run.previousTime = start;
    // Lets an event exactly at the start time fire on the next Evaluate.
    run.inclusive = true;
    return;
  }
  run.next = to;
  run.nextTime = run.nextPreviousTime = start;
  run.nextInclusive = true;
  run.elapsed = 0.0f;
  run.duration = duration;
}

// All conditions must hold. An empty list holds too, so such a transition depends on its exit time
// alone, if it has one.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
  for (const AnimatorCondition& condition : transition.conditions) {
    const ParameterValue& value = values_[size_t(condition.parameter)];
    bool isInt = asset_->parameters[size_t(condition.parameter)].type == AnimatorParameterType::Int;
    float number = isInt ? float(value.integer) : value.number;
    bool holds = false;
    switch (condition.mode) {
      case ConditionMode::Greater:
        holds = number > condition.threshold;
        break;
      case ConditionMode::Less:
        holds = number < condition.threshold;
        break;
      case ConditionMode::Equals:
        // An Int parameter is compared as a whole number, with the threshold cut to an int; a
        // Float has to match exactly.
        holds = isInt ? value.integer == int(condition.threshold) : number == condition.threshold;
        break;
      case ConditionMode::NotEqual:
        holds = isInt ? value.integer != int(condition.threshold) : number != condition.threshold;
        break;
      case ConditionMode::If:
        holds = value.flag;
        break;
      case ConditionMode::IfNot:
        holds = !value.flag;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Starts at most one transition per call: the first in the asset's order that qualifies, so that
// order is the priority. It expects the times to have advanced already, since previousTime to time
// is the stretch tested against exit times.
void Animator::CheckTransitions(int layer) {
  const AnimatorLayerDef& def = asset_->layers[size_t(layer)];
  LayerRun& run = layers_[size_t(layer)];
  const AnimatorStateDef& current = def.states[size_t(run.current)];
  float length = LengthOf(current);
  float previous = run.previousTime / length, now = run.time / length;
  for (const AnimatorTransition& transition : def.transitions) {
    if (transition.from >= 0) {
      // A blend runs to its end; only from-any transitions cut into it.
      if (transition.from != run.current || run.next >= 0) continue;
    } else if (!transition.canTransitionToSelf &&
               transition.to == (run.next >= 0 ? run.next : run.current)) {
      // During a blend, the state being entered counts as the present one. Otherwise a from-any
      // transition whose conditions stay true would restart its own target every frame.
      continue;
    }
    if (transition.hasExitTime &&
        !ExitTimeReached(previous, now, transition.exitTime, Loops(current.clip.get())))
      continue;
    if (!ConditionsHold(transition)) continue;
    // Triggers are cleared only when the transition is taken; if another condition fails, they
    // stay set for a later frame. Layers run in order, so a trigger used up by layer 0 is already
    // off when layer 1 looks at it.
    for (const AnimatorCondition& condition : transition.conditions)
      if (asset_->parameters[size_t(condition.parameter)].type == AnimatorParameterType::Trigger)
        values_[size_t(condition.parameter)].flag = false;
    StartTransition(layer, transition.to, transition.duration, transition.offset);
    return;
  }
}

void Animator::AddToPose(int layer, int state, float time, float previousTime, float weight) {
  const StateBinding& bound = bindings_[size_t(layer)][size_t(state)];
  // Must precede the dereference below, since a state without a clip has no binding.
  if (bound.binding < 0 || weight <= 0.0f) return;
  const AnimationClip& clip = *asset_->layers[size_t(layer)].states[size_t(state)].clip;
  PoseMixer::Entry entry;
  entry.layer = layer;
  entry.weight = weight;
  entry.binding = bound.binding;
  // Points into bindings_, which therefore must not change before the mixer's Apply has run.
  entry.mask = asset_->layers[size_t(layer)].mask.empty() ? nullptr : &bound.mask;
  entry.time = WrapTime(time, clip.length, clip.wrapMode);
  entry.previousTime = WrapTime(previousTime, clip.length, clip.wrapMode);
  // Wrapped times alone would look like a step backwards to root motion. In a 2 s loop going from
  // 1.9 to 2.1 they read 1.9 and 0.1, and the floors 1 - 0 add the one wrap in between.
  if (clip.wrapMode == WrapMode::Loop && clip.length > 0.0f)
    entry.cycles =
        int(std::floor(time / clip.length)) - int(std::floor(previousTime / clip.length));
  mixer_->Add(entry);
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float,
                               float clampWeight) {
  lookWeight_ = Math::Clamp01(weight);
  lookBodyWeight_ = Math::Clamp01(bodyWeight);
  lookHeadWeight_ = Math::Clamp01(headWeight);
  lookClamp_ = Math::Clamp01(clampWeight);
}

// Works on the pose that Apply has just written. The body turns first, so a head attached below it
// only has to make up the rest.
void Animator::LookAt() {
  // Clamp 0 allows the full 180 degrees, 0.5 allows 90, and 1 allows no turn at all.
  float limit = 180.0f * (1.0f - lookClamp_);
  auto turn = [&](Handle handle, float weight) {
    SceneObject* part = Handles::ResolveObject(handle);
    if (!part || weight <= 0.0f) return;
    Transform& transform = part->transform;
    Vec3 toTarget = lookAtPosition_ - transform.Position();
    // A target at the part's own position gives no direction to turn to.
    if (Math::SqrMagnitude(toTarget) < 1e-8f) return;
    Quat full = Math::FromToRotation(transform.Forward(), toTarget);
    float angle = Math::Angle(Math::kIdentity, full);
    if (angle <= 0.0f) return;
    // With the target 120 degrees away, a limit of 90 and weight 0.5, the fraction is 90 * 0.5 /
    // 120 = 0.375, a turn of 45 degrees. The check above keeps the divisor from being zero.
    Quat partial = Math::Slerp(Math::kIdentity, full, std::min(angle, limit) * weight / angle);
    transform.SetRotation(partial * transform.Rotation());
  };
  turn(lookBody_, lookWeight_ * lookBodyWeight_);
  turn(lookHead_, lookWeight_ * lookHeadWeight_);
}

// Taken from the root motion of the last Evaluate, whether or not applyRootMotion moved the
// object, over frame time not scaled by `speed`.
Vec3 Animator::Velocity() const {
  return lastDeltaTime_ > 0.0f ? deltaPosition_ / lastDeltaTime_ : Vec3(0.0f);
}

void Animator::Evaluate(float deltaTime) {
  if (!EnsureController()) return;
  EnsurePose();
  firedEvents_.clear();
  float step = deltaTime * speed;
  for (int l = 0; l < LayerCount(); ++l) {
    const AnimatorLayerDef& def = asset_->layers[size_t(l)];
    LayerRun& run = layers_[size_t(l)];
    const AnimatorStateDef& current = def.states[size_t(run.current)];
    run.previousTime = run.time;
    run.time += step * StateSpeed(current);
    if (run.next >= 0) {
      run.nextPreviousTime = run.nextTime;
      run.nextTime += step * StateSpeed(def.states[size_t(run.next)]);
      run.elapsed += step;
    }
    float layerWeight = GetLayerWeight(l);
    float progress = Progress(run);
    // A state with no share of the pose fires no events: neither one in a layer of weight 0 nor
    // the source of a finished blend.
    if (current.clip && layerWeight * (1.0f - progress) > 0.0f)
      CollectEvents(*current.clip, current.clip->wrapMode, run.previousTime, run.time,
                    run.inclusive, firedEvents_);
    if (run.next >= 0) {
      const AnimatorStateDef& next = def.states[size_t(run.next)];
      if (next.clip && layerWeight > 0.0f)
        CollectEvents(*next.clip, next.clip->wrapMode, run.nextPreviousTime, run.nextTime,
                      run.nextInclusive, firedEvents_);
    }
    // Cleared before CheckTransitions, so that a state started there keeps its flag for the next
    // frame's event walk.
    run.inclusive = run.nextInclusive = false;
    // A finished blend is closed before CheckTransitions, so the new state's own transitions can
    // be taken in this same frame.
    if (run.next >= 0 && progress >= 1.0f) {
      run.current = run.next;
      run.time = run.nextTime;
      run.previousTime = run.nextPreviousTime;
      run.next = -1;
    }
    CheckTransitions(l);
    // Read again because CheckTransitions may have started a blend or cut one short. The two
    // shares add up to the layer's weight: weight 0.8 at progress 0.25 gives 0.6 and 0.2.
    progress = Progress(run);
    AddToPose(l, run.current, run.time, run.previousTime, layerWeight * (1.0f - progress));
    if (run.next >= 0)
      AddToPose(l, run.next, run.nextTime, run.nextPreviousTime, layerWeight * progress);
  }
  mixer_->Apply();

  Transform& transform = Owner().transform;
  // The mixer's position delta is in the root's own frame, so it is turned by the rotation the
  // object has before the motion is added.
  Quat facing = transform.Rotation();
  deltaPosition_ = facing * mixer_->RootDeltaPosition();
  deltaRotation_ = mixer_->RootDeltaRotation();
  lastDeltaTime_ = deltaTime;
  if (applyRootMotion)
    transform.SetPositionAndRotation(transform.Position() + deltaPosition_,
                                     facing * deltaRotation_);
  static const Name kOnAnimatorIK("OnAnimatorIK");
  Handle self = GetHandle();
  for (int l = 0; l < LayerCount() && Handles::ResolveBehaviour(self); ++l)
    if (asset_->layers[size_t(l)].ikPass)
      SendMessage(Owner(), kOnAnimatorIK, MessageArg(l), Receiver::NotRequired);
  // The handlers of the IK messages may have removed this behaviour, so this is tested before its
  // members are used again.
  if (!Handles::ResolveBehaviour(self)) return;
  // Comes after the IK messages, so look-at weights set in an OnAnimatorIK handler count in the
  // same frame.
  if (lookWeight_ > 0.0f) LookAt();
  // Last, because event handlers may call back into this Animator or remove it, and nothing here
  // relies on its state afterwards.
  DispatchEvents(*this, firedEvents_);
}
