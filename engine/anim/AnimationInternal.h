#pragma once
// Internal to engine/anim: the pose mixer shared by Animation and Animator, the event walk
// over a frame's stretch of playback, and the list of live animated behaviours.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Behaviour;
class SceneObject;
class World;

// Mixes weighted clip samples into the parts of one body. Each frame the owner adds an entry
// per playing clip and calls Apply. Entries are grouped by layer, highest first: a layer takes
// as much of each part as its weights add up to (at most all of it, its weights scaled to sum
// to 1 when they exceed it), the layers below share what is left, and whatever no layer takes
// stays with the part's rest pose (its values when the clip was bound). Parts no entry
// animates this frame are not written.
class PoseMixer {
 public:
  struct Entry {
    int layer = 0;
    float weight = 0.0f;
    int binding = -1;
    const std::vector<uint8_t>* mask = nullptr;  // per curve of the clip; nullptr: all
    float time = 0.0f;                           // clip-local time to sample
    // Root motion: the clip-local time of the previous frame and the wraps in between.
    float previousTime = 0.0f;
    int cycles = 0;
  };

  // rootMotion: position and rotation curves on the root ("") become motion deltas instead
  // of being written.
  void SetRoot(SceneObject& root, bool rootMotion);
  // The binding of a clip (one per clip; binding the same clip again returns it).
  int Bind(std::shared_ptr<const AnimationClip> clip);
  // Resolves every path again against the current tree and takes the rest pose anew.
  void Rebind();
  // Which curves of a binding animate a part inside the given subtrees.
  void BuildMask(int binding, const std::vector<MaskRoot>& roots, std::vector<uint8_t>& mask) const;

  void Add(const Entry& entry) { entries_.push_back(entry); }
  void Apply();

  // Root motion of the last Apply, in the root's own frame.
  const Vec3& RootDeltaPosition() const { return rootDeltaPosition_; }
  const Quat& RootDeltaRotation() const { return rootDeltaRotation_; }

 private:
  enum class Slot : uint8_t {
    Position,
    Rotation,
    Scale,
    Active,
    Property,
    RootPosition,
    RootRotation
  };
  struct Target {
    Handle part;
    Slot slot;
    std::string property;
    AnimatedProperty propertyAccess;
    bool resolved = false;
    Vec4 rest{0.0f};
    Vec4 sum{0.0f};
    float remaining = 1.0f;
    float layerSum = 0.0f;
    float factor = 0.0f;
    uint32_t frameStamp = 0;
    uint32_t sumStamp = 0;
    uint32_t factorStamp = 0;
  };
  struct Binding {
    std::shared_ptr<const AnimationClip> clip;
    std::vector<int> targets;  // per curve; -1 where the part is missing
  };

  int FindOrAddTarget(Handle part, Slot slot, const std::string& property);
  void ResolveBinding(Binding& binding);
  void CaptureRest(Target& target);
  void Accumulate(Target& target, const AnimationCurve& curve, const Entry& entry, float weight,
                  float length) const;
  void Write(Target& target);

  Handle root_;
  bool rootMotion_ = false;
  std::vector<Target> targets_;
  std::vector<Binding> bindings_;
  std::vector<Entry> entries_;
  std::vector<int> touched_;
  uint32_t frame_ = 0;
  uint32_t group_ = 0;
  Vec3 rootDeltaPosition_{0.0f};
  Quat rootDeltaRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// The events of a clip passed in one frame, from clip time `from` to `to` (unwrapped: a
// looping clip's time keeps growing), in playback order, each at most once per pass.
// `inclusive`: an event exactly at `from` counts too (playback has just started there).
void CollectEvents(const AnimationClip& clip, WrapMode mode, float from, float to, bool inclusive,
                   std::vector<const AnimationEvent*>& out);

// Delivers collected events to the behaviours of `owner`'s object while `owner` lives.
void DispatchEvents(Behaviour& owner, const std::vector<const AnimationEvent*>& events);

// Live Animation and Animator behaviours, evaluated by the AnimationSystem of their world.
namespace AnimatedBehaviours {
using Evaluate = void (*)(Behaviour& behaviour, float deltaTime);
int Join(Behaviour& behaviour, Evaluate evaluate);
void Leave(int slot);
void EvaluateAll(World& world, float deltaTime);
}  // namespace AnimatedBehaviours
