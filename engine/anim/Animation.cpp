/*
 * Keeps a list of clip states, plus reusable copies for queued play, and mixes them into one pose
 * per frame. Play, cross-fade, blend and queue calls change only the states' flags, weights and
 * fade targets; Evaluate then starts due copies, advances weights and times, feeds the mixer,
 * stops what has ended and fires events last. Listed clips are loaded and bound on first need by
 * EnsureBound. defaultState_ and cloneOf_ are indices into states_, so states must not be removed
 * or reordered.
 */
#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/anim/AnimationInternal.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

// --- AnimationState ---

float AnimationState::NormalizedTime() const {
  // The result is not wrapped: time 3 in a looping clip of 2 seconds gives 1.5. A clip of zero
  // length gives 0 instead of a division by zero.
  return clip_->length > 0.0f ? time / clip_->length : 0.0f;
}

void AnimationState::SetNormalizedTime(float normalized) {
  time = normalized * clip_->length;
}

// The state's own mode wins, then the clip's, and Once stands in when both are Default, so callers
// never have to handle Default.
WrapMode AnimationState::EffectiveWrapMode() const {
  WrapMode mode = wrapMode == WrapMode::Default ? clip_->wrapMode : wrapMode;
  return mode == WrapMode::Default ? WrapMode::Once : mode;
}

void AnimationState::AddMixingTransform(std::string_view path, bool recursive) {
  // Dropping an earlier entry for the path first means that adding it again replaces its recursive
  // flag instead of listing it twice.
  RemoveMixingTransform(path);
  mixing_.push_back({std::string(path), recursive});
  owner_->UpdateMask(*this);
}

void AnimationState::RemoveMixingTransform(std::string_view path) {
  std::erase_if(mixing_, [&](const MaskRoot& root) { return root.path == path; });
  owner_->UpdateMask(*this);
}

// --- Animation ---

Animation::Animation() : mixer_(std::make_unique<PoseMixer>()) {}

Animation::~Animation() {
  // OnDisable resets the slot to -1, so this leaves the registry only when the behaviour dies
  // while still joined.
  if (registrySlot_ >= 0) AnimatedBehaviours::Leave(registrySlot_);
}

void Animation::Reflect(ClassBuilder<Animation>& c) {
  c.Field<&Animation::clips>("clips")
      .Field<&Animation::clip>("clip")
      .Field<&Animation::playAutomatically>("playAutomatically");
}

void Animation::OnEnable() {
  registrySlot_ = AnimatedBehaviours::Join(*this, [](Behaviour& self, float deltaTime) {
    static_cast<Animation&>(self).Evaluate(deltaTime);
  });
  // Deferred to the first evaluation, so parts assembled after this behaviour are found.
  if (playAutomatically && !IsPlaying()) autoPlayPending_ = true;
}

void Animation::OnDisable() {
  AnimatedBehaviours::Leave(registrySlot_);
  registrySlot_ = -1;
}

namespace {
// A clips entry: "walk=zombie_walk" names the state "walk" and reads recipe zombie_walk; a bare
// recipe name leaves the state named after its clip.
struct ClipEntry {
  std::string_view state;
  std::string_view recipe;
};
ClipEntry SplitEntry(std::string_view entry) {
  size_t equals = entry.find('=');
  if (equals == std::string_view::npos) return {{}, entry};
  return {entry.substr(0, equals), entry.substr(equals + 1)};
}
}  // namespace

void Animation::EnsureBound() {
  if (bound_) return;
  // Set before the work below, because AddClipEntry and Find call EnsureBound again and would
  // otherwise recurse without end.
  bound_ = true;
  mixer_->SetRoot(Owner(), false);
  for (const std::string& entry : clips) AddClipEntry(entry);
  if (clip.empty()) return;
  ClipEntry entry = SplitEntry(clip);
  AnimationState* state = Find(entry.state.empty() ? entry.recipe : entry.state, false);
  // A bare entry may be a recipe whose clip has another name, so the lookup by name misses it.
  // Comparing clip pointers then finds the state already made from that recipe in the clips list,
  // which avoids a second one.
  if (!state && entry.state.empty())
    if (auto loaded = AnimationClips::Load(Owner().GetWorld().AssetsRoot(), entry.recipe))
      for (auto& candidate : states_)
        if (candidate->clip_ == loaded) state = candidate.get();
  if (!state) state = AddClipEntry(clip);
  // If nothing could be loaded, state is null and matches no entry, so defaultState_ stays -1 and
  // Play() returns false.
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].get() == state) defaultState_ = int(i);
}

bool Animation::AddClip(std::string_view entry) {
  EnsureBound();
  return AddClipEntry(entry) != nullptr;
}

AnimationState* Animation::AddClipEntry(std::string_view text) {
  ClipEntry entry = SplitEntry(text);
  std::shared_ptr<const AnimationClip> loaded =
      AnimationClips::Load(Owner().GetWorld().AssetsRoot(), entry.recipe);
  if (!loaded) return nullptr;
  return &AddClipAs(std::move(loaded), entry.state);
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> added, std::string_view name) {
  EnsureBound();
  AddClipAs(std::move(added), name);
}

// Replacing a clip keeps the state object, so pointers to it stay valid and its time, weight,
// speed and wrap mode carry on. The mask is rebuilt because it depends on the new binding. Queued
// copies made earlier keep the old clip.
AnimationState& Animation::AddClipAs(std::shared_ptr<const AnimationClip> added,
                                     std::string_view name) {
  std::string_view stateName = name.empty() ? std::string_view(added->name) : name;
  if (AnimationState* existing = Find(stateName, false)) {
    existing->clip_ = added;
    existing->binding_ = mixer_->Bind(std::move(added));
    UpdateMask(*existing);
    return *existing;
  }
  return AddState(std::move(added), stateName);
}

AnimationState& Animation::AddState(std::shared_ptr<const AnimationClip> added,
                                    std::string_view name) {
  auto& state = *states_.emplace_back(std::make_unique<AnimationState>());
  state.owner_ = this;
  state.name_ = std::string(name);
  state.nameId_ = Name(name);
  state.wrapMode = added->wrapMode;
  // Bind takes its own reference here, before the next line moves the pointer away.
  state.binding_ = mixer_->Bind(added);
  state.clip_ = std::move(added);
  return state;
}

AnimationState* Animation::Find(std::string_view name, bool report) {
  EnsureBound();  // binding adds the states, and so the names, of the listed clips
  return Find(Name::Lookup(name), name, report);
}

AnimationState* Animation::Find(ClipId clip) {
  Name id = clip.GetName();
  return Find(id, id.Text(), true);
}

// Copies carry their original's name and are skipped here, so a name leads to the original. Stop,
// Rewind and IsPlaying by name compare nameId_ themselves and do include the copies.
AnimationState* Animation::Find(Name id, std::string_view name, bool report) {
  EnsureBound();
  if (!id.IsEmpty())
    for (auto& state : states_)
      if (state->cloneOf_ < 0 && state->nameId_ == id) return state.get();
  if (report && !reportedMissing_) {
    reportedMissing_ = true;
    Log::Warning("Animation on \"" + Owner().name + "\" has no clip \"" + std::string(name) + "\"");
  }
  return nullptr;
}

AnimationState* Animation::State(std::string_view name) {
  return Find(name, true);
}

// Takes over a copy that has stopped, or adds a new state if none is free. Growing states_ moves
// only the owning pointers, so the reference to the original stays good.
AnimationState& Animation::CloneOf(AnimationState& original) {
  // The original must be an element of states_, as the search has no other end.
  int originalIndex = 0;
  while (states_[size_t(originalIndex)].get() != &original) ++originalIndex;
  AnimationState* clone = nullptr;
  for (auto& state : states_)
    if (state->cloneOf_ >= 0 && !state->cloneInUse_) clone = state.get();
  if (!clone) clone = states_.emplace_back(std::make_unique<AnimationState>()).get();
  clone->owner_ = this;
  clone->name_ = original.name_;
  clone->nameId_ = original.nameId_;
  clone->clip_ = original.clip_;
  clone->binding_ = original.binding_;
  clone->mixing_ = original.mixing_;
  clone->mask_ = original.mask_;
  clone->speed = original.speed;
  clone->layer = original.layer;
  clone->wrapMode = original.wrapMode;
  clone->cloneOf_ = originalIndex;
  clone->cloneInUse_ = true;
  // Clears the time, weight and fade left from the copy's last use. StopState also marks the copy
  // as free, so the in-use flag has to be set again after it.
  StopState(*clone);
  clone->cloneInUse_ = true;
  return *clone;
}

void Animation::UpdateMask(AnimationState& state) {
  if (state.mixing_.empty())
    state.mask_.clear();
  else
    mixer_->BuildMask(state.binding_, state.mixing_, state.mask_);
}

bool Animation::SharesStopScope(const AnimationState& a, const AnimationState& b,
                                PlayMode mode) const {
  return mode == PlayMode::StopAll || a.layer == b.layer;
}

// Only a Once state can finish, and at speed 0 it never does. A backwards one must be given a
// start time above 0: at speed -1 from time 0 it counts as finished after its first frame.
bool Animation::Finished(const AnimationState& state) const {
  if (state.EffectiveWrapMode() != WrapMode::Once) return false;
  return (state.speed > 0.0f && state.time >= state.Length()) ||
         (state.speed < 0.0f && state.time <= 0.0f);
}

// A state that is already running returns early, so its time goes on and an event at its current
// time is not fired a second time.
void Animation::StartPlaying(AnimationState& state) {
  if (state.enabled) return;
  state.enabled = true;
  state.startInclusive_ = true;
}

// Stopping a copy also frees it for CloneOf, after which a pointer kept to it may stand for
// another clip.
void Animation::StopState(AnimationState& state) {
  state.enabled = false;
  state.time = 0.0f;
  state.weight = 0.0f;
  state.fadeRate_ = 0.0f;
  state.stopWhenFaded_ = false;
  state.startInclusive_ = false;
  state.pending_ = false;
  state.cloneInUse_ = false;
}

void Animation::PlayState(AnimationState& state, PlayMode mode, bool dropQueued) {
  for (auto& other : states_) {
    if (other.get() == &state || !SharesStopScope(*other, state, mode)) continue;
    // Waiting copies are not enabled and need their own test. StartDueQueued passes dropQueued as
    // false, so starting one copy leaves the rest of the queue waiting.
    if (other->enabled || (dropQueued && other->pending_)) StopState(*other);
  }
  StartPlaying(state);
  state.weight = 1.0f;
  state.fadeTarget_ = 1.0f;
  state.fadeRate_ = 0.0f;
  state.stopWhenFaded_ = false;
}

// A fade picks up from the present weight, so a state that was fading out turns round without a
// jump. Waiting copies in scope have no weight to fade and are stopped at once.
void Animation::CrossFadeState(AnimationState& state, float fadeLength, PlayMode mode,
                               bool dropQueued) {
  if (fadeLength <= 0.0f) {
    PlayState(state, mode, dropQueued);
    return;
  }
  // The rate is for a full swing from 0 to 1, so a partial one ends sooner: with a fade of 0.3
  // seconds, a state at weight 0.5 reaches 1 after 0.15 seconds.
  float rate = 1.0f / fadeLength;
  for (auto& other : states_) {
    if (other.get() == &state || !SharesStopScope(*other, state, mode)) continue;
    if (dropQueued && other->pending_) {
      StopState(*other);
    } else if (other->enabled) {
      other->fadeTarget_ = 0.0f;
      other->fadeRate_ = rate;
      other->stopWhenFaded_ = true;
    }
  }
  StartPlaying(state);
  state.fadeTarget_ = 1.0f;
  state.fadeRate_ = rate;
  state.stopWhenFaded_ = false;
}

bool Animation::Play(std::string_view name, PlayMode mode) {
  AnimationState* state = Find(name, true);
  if (!state) return false;
  PlayState(*state, mode, true);
  return true;
}

bool Animation::Play() {
  EnsureBound();
  if (defaultState_ < 0) return false;
  PlayState(*states_[size_t(defaultState_)], PlayMode::StopSameLayer, true);
  return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
  if (AnimationState* state = Find(name, true)) CrossFadeState(*state, fadeLength, mode, true);
}

void Animation::CrossFade(ClipId clip, float fadeLength, PlayMode mode) {
  if (AnimationState* state = Find(clip)) CrossFadeState(*state, fadeLength, mode, true);
}

AnimationState* Animation::CrossFadeQueued(std::string_view name, float fadeLength, QueueMode queue,
                                           PlayMode mode) {
  return QueueCopy(Find(name, true), fadeLength, queue, mode);
}

AnimationState* Animation::CrossFadeQueued(ClipId clip, float fadeLength, QueueMode queue,
                                           PlayMode mode) {
  return QueueCopy(Find(clip), fadeLength, queue, mode);
}

AnimationState* Animation::QueueCopy(AnimationState* original, float fadeLength, QueueMode queue,
                                     PlayMode mode) {
  if (!original) return nullptr;
  AnimationState& clone = CloneOf(*original);
  if (queue == QueueMode::PlayNow) {
    CrossFadeState(clone, fadeLength, mode, false);
  } else {
    // The copy stays disabled until StartDueQueued finds its turn has come during an Evaluate.
    clone.pending_ = true;
    clone.queueFade_ = fadeLength;
    clone.queuePlayMode_ = mode;
  }
  return &clone;
}

AnimationState* Animation::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
  return CrossFadeQueued(name, 0.0f, queue, mode);
}

void Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
  AnimationState* state = Find(name, true);
  if (!state) return;
  StartPlaying(*state);
  // Clearing this keeps a state blended to 0 running silently: its time still advances and
  // IsPlaying still reports it.
  state->stopWhenFaded_ = false;
  state->fadeTarget_ = targetWeight;
  if (fadeLength <= 0.0f) {
    state->weight = targetWeight;
    state->fadeRate_ = 0.0f;
  } else {
    state->fadeRate_ = 1.0f / fadeLength;
  }
}

void Animation::Stop() {
  for (auto& state : states_) StopState(*state);
}

void Animation::Stop(std::string_view name) {
  Name id = Name::Lookup(name);
  if (id.IsEmpty()) return;
  for (auto& state : states_)
    if (state->nameId_ == id) StopState(*state);
}

void Animation::Rewind() {
  for (auto& state : states_) {
    state->time = 0.0f;
    // Running states fire an event at time 0 again after the rewind; stopped ones get the flag
    // from StartPlaying.
    state->startInclusive_ = state->enabled;
  }
}

void Animation::Rewind(std::string_view name) {
  Name id = Name::Lookup(name);
  if (id.IsEmpty()) return;
  for (auto& state : states_)
    if (state->nameId_ == id) {
      state->time = 0.0f;
      state->startInclusive_ = state->enabled;
    }
}

bool Animation::IsPlaying() const {
  for (const auto& state : states_)
    if (state->enabled && !state->pending_) return true;
  return false;
}

bool Animation::IsPlaying(std::string_view name) const {
  Name id = Name::Lookup(name);
  if (id.IsEmpty()) return false;
  for (const auto& state : states_)
    if (state->nameId_ == id && state->enabled && !state->pending_) return true;
  return false;
}

void Animation::SetWrapMode(WrapMode mode) {
  EnsureBound();
  for (auto& state : states_) state->wrapMode = mode;
}

void Animation::Rebind() {
  EnsureBound();
  mixer_->Rebind();
  // Masks are built from the mixer's bindings, so they are rebuilt after those change.
  for (auto& state : states_) UpdateMask(*state);
}

// A copy waits while another state in its scope is running, unless that one is fading out to a
// stop or about to end. A copy started here counts as running for those later in the list, so
// queued clips normally follow one another. A looping clip holds the queue until it is stopped or
// faded out.
void Animation::StartDueQueued() {
  for (auto& queued : states_) {
    if (!queued->pending_) continue;
    bool othersGoing = false;
    for (const auto& other : states_) {
      if (other.get() == queued.get() || !other->enabled || other->pending_ ||
          !SharesStopScope(*other, *queued, queued->queuePlayMode_) || other->stopWhenFaded_)
        continue;
      // A clip that ends by itself lets the queued one in when it is a fade away from its end.
      bool endsByItself = other->EffectiveWrapMode() == WrapMode::Once && other->speed != 0.0f;
      // Real seconds to the end: at time 1.6 of 2 and speed 1, 0.4 are left and a copy with a fade
      // of 0.3 waits; at 1.8 it starts. At speed 0 the value means nothing, but endsByItself is
      // then false and decides alone.
      float left = other->speed > 0.0f ? (other->Length() - other->time) / other->speed
                                       : other->time / -other->speed;
      if (!endsByItself || left > queued->queueFade_) othersGoing = true;
    }
    if (othersGoing) continue;
    queued->pending_ = false;
    CrossFadeState(*queued, queued->queueFade_, queued->queuePlayMode_, false);
  }
}

void Animation::AddToPose(const AnimationState& state, float clipTime) {
  PoseMixer::Entry entry;
  entry.layer = state.layer;
  entry.weight = state.weight;
  entry.binding = state.binding_;
  entry.mask = state.mixing_.empty() ? nullptr : &state.mask_;
  entry.time = clipTime;
  mixer_->Add(entry);
}

// Shows only states that are enabled and have weight, so setting the time of a stopped state is
// not enough to see its pose.
void Animation::Sample() {
  EnsureBound();
  for (const auto& state : states_)
    if (state->enabled && !state->pending_ && state->weight > 0.0f)
      AddToPose(*state, WrapTime(state->time, state->Length(), state->EffectiveWrapMode()));
  mixer_->Apply();
}

void Animation::Evaluate(float deltaTime) {
  EnsureBound();
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    // What game code started on the default clip's layer since the enable comes first.
    if (defaultState_ >= 0) {
      AnimationState& fallback = *states_[size_t(defaultState_)];
      bool layerBusy = false;
      for (const auto& state : states_)
        layerBusy |= state->enabled && state->layer == fallback.layer;
      if (!layerBusy) PlayState(fallback, PlayMode::StopSameLayer, true);
    }
  }
  // Comes before the loop so that a copy whose turn has come advances and joins the pose in this
  // same frame.
  StartDueQueued();
  firedEvents_.clear();
  for (auto& owned : states_) {
    AnimationState& state = *owned;
    if (!state.enabled || state.pending_) continue;
    if (state.fadeRate_ > 0.0f) {
      state.weight =
          Math::MoveTowards(state.weight, state.fadeTarget_, state.fadeRate_ * deltaTime);
      // Rounding must not leave a fade a hair short of its end.
      if (std::fabs(state.weight - state.fadeTarget_) < 1e-5f) {
        state.weight = state.fadeTarget_;
        state.fadeRate_ = 0.0f;
      }
    }
    WrapMode mode = state.EffectiveWrapMode();
    float from = state.time;
    // Time is kept unwrapped: Finished compares it with the length, and CollectEvents gets both
    // ends of the step. Only the pose uses the wrapped time.
    float to = from + deltaTime * state.speed;
    // A state with weight, or on its way to some, is heard: its events fire.
    if (state.weight > 0.0f || (state.fadeRate_ > 0.0f && state.fadeTarget_ > 0.0f))
      CollectEvents(state.Clip(), mode, from, to, state.startInclusive_, firedEvents_);
    state.startInclusive_ = false;
    state.time = to;
    if (state.weight > 0.0f) AddToPose(state, WrapTime(to, state.Length(), mode));
  }
  mixer_->Apply();
  // Stopping waits until the states have been added and applied, so a clip that ends in this frame
  // still shows its last pose.
  for (auto& state : states_)
    if (state->enabled && !state->pending_ &&
        (Finished(*state) || (state->stopWhenFaded_ && state->weight <= 0.0f)))
      StopState(*state);
  // Handlers may play, queue or add clips, which changes states_, so they run only after the loops
  // over it.
  DispatchEvents(*this, firedEvents_);
}
