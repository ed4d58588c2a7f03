#pragma once
// Animation: plays named clips on the object it sits on and the parts below it. Clips are
// played, stopped, cross-faded, queued and blended by name; each has an AnimationState with
// its own speed, time, weight, layer and wrap mode, and may be limited to some parts (mixing
// transforms). A higher layer overrides the lower ones on every part where it has weight;
// within a layer the weights share a part (scaled to add up to 1 when they add up to more).
// The AnimationSystem advances and applies every live Animation once a frame, before the
// after-all-per-frame hooks. Clip events call operations of the object's behaviours by name.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipId.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class Animation;
class PoseMixer;

// Which other states a Play or a CrossFade stops.
enum class PlayMode : int { StopSameLayer, StopAll };
// When a queued clip starts: once the others of its layer are about to end, or at once.
enum class QueueMode : int { CompleteOthers, PlayNow };

class AnimationState {
 public:
  // Playback speed; negative plays backwards (a backwards Once clip stops at time 0).
  float speed = 1.0f;
  // Seconds played. A looping clip's time keeps growing; setting it jumps without events.
  float time = 0.0f;
  // How much of each part this clip takes within its layer, 0 to 1.
  float weight = 0.0f;
  int layer = 0;
  WrapMode wrapMode = WrapMode::Default;  // Default: the clip's own
  // A disabled state holds its time and adds nothing to the pose.
  bool enabled = false;

  const std::string& StateName() const { return name_; }
  const AnimationClip& Clip() const { return *clip_; }
  float Length() const { return clip_->length; }
  float NormalizedTime() const;
  void SetNormalizedTime(float normalized);

  // Limits the clip to that part (by path below the animated object) and, if recursive, the
  // parts below it. Several may be added; without any the clip animates every part it names.
  void AddMixingTransform(std::string_view path, bool recursive = true);
  void RemoveMixingTransform(std::string_view path);

 private:
  friend class Animation;
  WrapMode EffectiveWrapMode() const;

  Animation* owner_ = nullptr;
  std::string name_;
  Name nameId_;
  std::shared_ptr<const AnimationClip> clip_;
  int binding_ = -1;
  std::vector<MaskRoot> mixing_;
  std::vector<uint8_t> mask_;
  // Fading: the weight moves towards fadeTarget_ at fadeRate_ per second.
  float fadeTarget_ = 0.0f;
  float fadeRate_ = 0.0f;
  bool stopWhenFaded_ = false;
  bool startInclusive_ = false;  // an event at the current time fires on the next step
  // Queued copies: the original's index; pending ones wait for their turn.
  int cloneOf_ = -1;
  bool cloneInUse_ = false;
  bool pending_ = false;
  float queueFade_ = 0.0f;
  PlayMode queuePlayMode_ = PlayMode::StopSameLayer;
};

class Animation : public Behaviour {
 public:
  // Recipes in assets/clips: "zombie_walk" makes a state named after the clip (the recipe's
  // name), "walk=zombie_walk" a state named "walk".
  std::vector<std::string> clips;
  // The default clip (a state name, or an entry as above), played on enable when
  // playAutomatically is set.
  std::string clip;
  bool playAutomatically = true;

  Animation();
  ~Animation() override;

  // Plays at full weight at once, stopping the others of its layer (or all). A clip that is
  // already playing goes on from where it is. False if there is no such clip.
  bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
  bool Play();  // the default clip
  // Fades the clip in over fadeLength seconds and the others of its layer (or all) out,
  // stopping them when they reach 0.
  void CrossFade(std::string_view name, float fadeLength = 0.3f,
                 PlayMode mode = PlayMode::StopSameLayer);
  // A fresh copy of the clip that starts from its beginning — at once, or when the others of
  // its layer are about to finish — and disappears when it stops. The copy's state, valid
  // until then.
  AnimationState* CrossFadeQueued(std::string_view name, float fadeLength = 0.3f,
                                  QueueMode queue = QueueMode::CompleteOthers,
                                  PlayMode mode = PlayMode::StopSameLayer);
  void CrossFade(ClipId clip, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
  AnimationState* CrossFadeQueued(ClipId clip, float fadeLength = 0.3f,
                                  QueueMode queue = QueueMode::CompleteOthers,
                                  PlayMode mode = PlayMode::StopSameLayer);
  AnimationState* PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                             PlayMode mode = PlayMode::StopSameLayer);
  // Moves the clip's weight towards targetWeight over fadeLength seconds; others are untouched.
  void Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
  // Stopping rewinds to time 0 and drops the weight to 0.
  void Stop();
  void Stop(std::string_view name);
  void Rewind();
  void Rewind(std::string_view name);
  // Writes the pose of the current times now, without moving time or firing events.
  void Sample();

  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // nullptr (and one warning per Animation) when there is no such clip. A state lives as long
  // as its Animation: code that touches it every frame may keep the pointer.
  AnimationState* State(std::string_view name);

  // Adds a clip made in code or loaded elsewhere, under its own name or another; a clip of
  // the same name is replaced.
  void AddClip(std::shared_ptr<const AnimationClip> added, std::string_view name = {});
  bool AddClip(std::string_view entry);  // an entry as in `clips`
  // The wrap mode of every state.
  void SetWrapMode(WrapMode mode);
  // Finds the parts again (after parts were added, removed or moved) and takes their rest pose.
  void Rebind();

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(ClassBuilder<Animation>& c);

  // One frame: called by the AnimationSystem.
  void Evaluate(float deltaTime);

 private:
  friend class AnimationState;
  void EnsureBound();
  AnimationState* Find(std::string_view name, bool report);
  AnimationState* Find(ClipId clip);
  AnimationState* Find(Name id, std::string_view name, bool report);
  AnimationState* QueueCopy(AnimationState* original, float fadeLength, QueueMode queue,
                            PlayMode mode);
  AnimationState* AddClipEntry(std::string_view entry);
  AnimationState& AddClipAs(std::shared_ptr<const AnimationClip> added, std::string_view name);
  AnimationState& AddState(std::shared_ptr<const AnimationClip> added, std::string_view name);
  AnimationState& CloneOf(AnimationState& original);
  void StartPlaying(AnimationState& state);
  void StopState(AnimationState& state);
  // dropQueued: queued copies waiting in the same scope are cancelled (a call from outside).
  void PlayState(AnimationState& state, PlayMode mode, bool dropQueued);
  void CrossFadeState(AnimationState& state, float fadeLength, PlayMode mode, bool dropQueued);
  void StartDueQueued();
  bool SharesStopScope(const AnimationState& a, const AnimationState& b, PlayMode mode) const;
  bool Finished(const AnimationState& state) const;
  void UpdateMask(AnimationState& state);
  void AddToPose(const AnimationState& state, float clipTime);

  std::unique_ptr<PoseMixer> mixer_;
  std::vector<std::unique_ptr<AnimationState>> states_;
  std::vector<const AnimationEvent*> firedEvents_;
  int defaultState_ = -1;
  int registrySlot_ = -1;
  bool bound_ = false;
  bool autoPlayPending_ = false;
  bool reportedMissing_ = false;
};
