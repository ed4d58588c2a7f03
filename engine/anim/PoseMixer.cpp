/*
 * Blends clips into one pose a frame and writes it to the objects under a root; it also wraps clip
 * time, gathers and sends clip events, and steps the registered behaviours. Binding a clip maps
 * its curves once to shared targets, each a part plus the slot it drives, so frames work by index
 * without path lookups. Apply goes through the entries layer by layer, sums weighted samples into
 * the targets, gives leftover weight to the rest value and writes each touched target once.
 * SetRoot has to come before Bind, or be followed by Rebind, because curves are resolved against
 * the root.
 */
#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationInternal.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

Vec4 ToVec4(const Quat& q) {
  return Vec4(q.x, q.y, q.z, q.w);
}

// The Quat constructor takes w first, while the Vec4 keeps it last.
Quat ToQuat(const Vec4& v) {
  return Quat(v.w, v.x, v.y, v.z);
}

// A quaternion sum back to a rotation; a sum that cancelled out falls back to `fallback`.
Quat NormalizedOr(const Vec4& sum, const Quat& fallback) {
  float length = glm::length(sum);
  return length > 1e-6f ? ToQuat(sum / length) : fallback;
}

}  // namespace

// Bindings made earlier keep the targets of the old root and root-motion choice until Rebind
// resolves them again.
void PoseMixer::SetRoot(SceneObject& root, bool rootMotion) {
  root_ = root.GetHandle();
  rootMotion_ = rootMotion;
}

// Returns the index an Entry's binding refers to. Clips are compared by pointer, so binding the
// same one again gives the same index and adds nothing.
int PoseMixer::Bind(std::shared_ptr<const AnimationClip> clip) {
  for (size_t i = 0; i < bindings_.size(); ++i)
    if (bindings_[i].clip == clip) return int(i);
  Binding& binding = bindings_.emplace_back();
  binding.clip = std::move(clip);
  ResolveBinding(binding);
  // Room for every clip twice (a blend into itself) before the first frame, not during one.
  entries_.reserve(2 * bindings_.size());
  return int(bindings_.size() - 1);
}

// Binding indices survive this, but the target indices inside them don't, so every binding is
// resolved again. Rest values are captured anew from the parts as they stand now, including any
// pose last written to them.
void PoseMixer::Rebind() {
  targets_.clear();
  for (Binding& binding : bindings_) ResolveBinding(binding);
}

void PoseMixer::ResolveBinding(Binding& binding) {
  // One target index per curve, in curve order. -1 marks a curve that reaches nothing, which Apply
  // skips; without a live root they all stay that way.
  binding.targets.assign(binding.clip->Curves().size(), -1);
  SceneObject* root = Handles::ResolveObject(root_);
  if (!root) return;
  for (size_t i = 0; i < binding.clip->Curves().size(); ++i) {
    const AnimationCurve& curve = binding.clip->Curves()[i];
    Transform* part = curve.Path().empty() ? &root->transform : root->transform.Find(curve.Path());
    if (!part) continue;
    // Only the root's own position and rotation curves become motion deltas. Its other channels,
    // and the curves of child parts, still write to the object.
    bool motion = rootMotion_ && curve.Path().empty();
    Slot slot = Slot::Position;
    switch (curve.Channel()) {
      case CurveChannel::Position:
        slot = motion ? Slot::RootPosition : Slot::Position;
        break;
      case CurveChannel::EulerRotation:
      case CurveChannel::QuatRotation:
        slot = motion ? Slot::RootRotation : Slot::Rotation;
        break;
      case CurveChannel::Scale:
        slot = Slot::Scale;
        break;
      case CurveChannel::Active:
        slot = Slot::Active;
        break;
      case CurveChannel::Property:
        slot = Slot::Property;
        break;
    }
    binding.targets[i] = FindOrAddTarget(part->Owner().GetHandle(), slot, curve.Property());
  }
  // A target is listed at most once a frame, so this is enough to keep Apply from growing the
  // list.
  touched_.reserve(targets_.size());
}

// Curves of different clips that drive the same slot of the same part share one target, which is
// what lets Apply blend them. A property that fails to resolve keeps its target too, so later
// curves asking for it get -1 without another attempt.
int PoseMixer::FindOrAddTarget(Handle part, Slot slot, const std::string& property) {
  for (size_t i = 0; i < targets_.size(); ++i) {
    const Target& target = targets_[i];
    if (target.part == part && target.slot == slot && target.property == property)
      return target.resolved ? int(i) : -1;
  }
  Target& target = targets_.emplace_back();
  target.part = part;
  target.slot = slot;
  target.property = property;
  target.resolved = true;
  if (slot == Slot::Property) {
    SceneObject* object = Handles::ResolveObject(part);
    target.resolved =
        object && AnimatedProperties::Resolve(*object, property, target.propertyAccess);
  }
  CaptureRest(target);
  return target.resolved ? int(targets_.size() - 1) : -1;
}

// The rest is what a target receives for weight that no entry claims. For root motion that means
// no movement: a zero offset and the identity rotation.
void PoseMixer::CaptureRest(Target& target) {
  SceneObject* part = Handles::ResolveObject(target.part);
  if (!part) return;
  const Transform& transform = part->transform;
  switch (target.slot) {
    case Slot::Position:
      target.rest = Vec4(transform.LocalPosition(), 0.0f);
      break;
    case Slot::Rotation:
      target.rest = ToVec4(transform.LocalRotation());
      break;
    case Slot::Scale:
      target.rest = Vec4(transform.LocalScale(), 0.0f);
      break;
    case Slot::Active:
      target.rest.x = part->ActiveSelf() ? 1.0f : 0.0f;
      break;
    case Slot::Property:
      if (void* owner =
              target.resolved ? AnimatedProperties::Owner(target.propertyAccess) : nullptr)
        target.rest.x = target.propertyAccess.get(owner, target.propertyAccess.key);
      break;
    case Slot::RootPosition:
      target.rest = Vec4(0.0f);
      break;
    case Slot::RootRotation:
      target.rest = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
      break;
  }
}

// Fills one byte per curve of the binding, so Apply can test it with the curve's index. An empty
// list of roots gives all zeros, not the whole body: an unmasked entry is one whose mask pointer
// is null. A root that isn't recursive admits just that part's own curves.
void PoseMixer::BuildMask(int binding, const std::vector<MaskRoot>& roots,
                          std::vector<uint8_t>& mask) const {
  const Binding& bound = bindings_[size_t(binding)];
  mask.assign(bound.targets.size(), 0);
  SceneObject* root = Handles::ResolveObject(root_);
  if (!root) return;
  for (const MaskRoot& maskRoot : roots) {
    Transform* subtree =
        maskRoot.path.empty() ? &root->transform : root->transform.Find(maskRoot.path);
    if (!subtree) continue;
    for (size_t i = 0; i < bound.targets.size(); ++i) {
      if (bound.targets[size_t(i)] < 0) continue;
      SceneObject* part = Handles::ResolveObject(targets_[size_t(bound.targets[i])].part);
      if (!part) continue;
      if (&part->transform == subtree ||
          (maskRoot.recursive && part->transform.IsChildOf(*subtree)))
        mask[i] = 1;
    }
  }
}

void PoseMixer::Accumulate(Target& target, const AnimationCurve& curve, const Entry& entry,
                           float weight, float length) const {
  switch (target.slot) {
    case Slot::Position:
    case Slot::Scale:
      target.sum += weight * curve.Sample(entry.time);
      break;
    case Slot::Rotation: {
      Vec4 q = ToVec4(curve.SampleRotation(entry.time));
      // q and -q are the same rotation, yet half of one plus half of the other sums to zero.
      // Turning each sample to the rest's side keeps them from cancelling like that.
      if (glm::dot(q, target.rest) < 0.0f) q = -q;
      target.sum += weight * q;
      break;
    }
    case Slot::Active:
    case Slot::Property:
      target.sum.x += weight * curve.Sample(entry.time).x;
      break;
    case Slot::RootPosition: {
      // Root motion is the change since the previous sample, plus one full clip's travel per wrap.
      // If x goes evenly from 0 to 2 over a clip of length 1, a step from 0.9 to 0.1 with cycles 1
      // gives 0.2 - 1.8 + 2 = 0.4.
      Vec4 delta = curve.Sample(entry.time) - curve.Sample(entry.previousTime);
      if (entry.cycles != 0)
        delta += float(entry.cycles) * (curve.Sample(length) - curve.Sample(0.0f));
      target.sum += weight * delta;
      break;
    }
    case Slot::RootRotation: {
      Quat now = curve.SampleRotation(entry.time);
      Quat before = curve.SampleRotation(entry.previousTime);
      Quat delta = glm::inverse(before) * now;
      if (entry.cycles != 0) {
        // Wrapping forwards passes the end and restarts; backwards the other way round.
        Quat start = curve.SampleRotation(0.0f), end = curve.SampleRotation(length);
        // Rotations don't add, so a wrapped step is composed in order: to the clip's edge, whole
        // laps between, then on from the other edge. For a clip turning 90 degrees about one axis,
        // going from 80 to 10 with cycles 3 gives 10 + 90 + 90 + 10 = 200 degrees.
        Quat toEdge = entry.cycles > 0 ? glm::inverse(before) * end : glm::inverse(before) * start;
        Quat lap = entry.cycles > 0 ? glm::inverse(start) * end : glm::inverse(end) * start;
        Quat fromEdge = entry.cycles > 0 ? glm::inverse(start) * now : glm::inverse(end) * now;
        delta = toEdge;
        for (int lapIndex = 1; lapIndex < std::abs(entry.cycles); ++lapIndex) delta = delta * lap;
        delta = delta * fromEdge;
      }
      Vec4 q = ToVec4(delta);
      // The same sign choice as for Slot::Rotation: the rest here is the identity, whose dot
      // product with q is q.w.
      if (q.w < 0.0f) q = -q;
      target.sum += weight * q;
      break;
    }
  }
}

void PoseMixer::Write(Target& target) {
  if (target.slot == Slot::RootPosition) {
    rootDeltaPosition_ = Vec3(target.sum);
    return;
  }
  // Whatever weight the layers left goes to the rest value. With a rest of 4 and a clip value of
  // 10 at weight 0.25, the sum is 2.5, remaining is 0.75 and the result is 2.5 + 3 = 5.5.
  Vec4 value = target.sum + target.rest * target.remaining;
  if (target.slot == Slot::RootRotation) {
    rootDeltaRotation_ = NormalizedOr(value, Math::kIdentity);
    return;
  }
  SceneObject* part = Handles::ResolveObject(target.part);
  if (!part) return;
  switch (target.slot) {
    case Slot::Position:
      part->transform.SetLocalPosition(Vec3(value));
      break;
    case Slot::Rotation:
      part->transform.SetLocalRotation(NormalizedOr(value, ToQuat(target.rest)));
      break;
    case Slot::Scale:
      part->transform.SetLocalScale(Vec3(value));
      break;
    case Slot::Active: {
      // On and off can't be blended, so the weighted mix is cut at one half: a clip that says on
      // at weight 0.4 over a rest of off stays off.
      bool active = value.x >= 0.5f;
      if (part->ActiveSelf() != active) part->SetActive(active);
      break;
    }
    case Slot::Property:
      if (void* owner = AnimatedProperties::Owner(target.propertyAccess))
        target.propertyAccess.set(owner, target.propertyAccess.key, value.x);
      break;
    default:
      break;
  }
}

// Uses up the entries: they have to be added again for each frame. A call with none writes to no
// part and leaves zero root motion.
void PoseMixer::Apply() {
  // The new number makes every frameStamp stale, so a target is reset when first touched instead
  // of clearing them all here.
  ++frame_;
  touched_.clear();
  rootDeltaPosition_ = Vec3(0.0f);
  rootDeltaRotation_ = Math::kIdentity;
  // Highest layer first; entries of one layer keep the order they were added in.
  for (size_t i = 1; i < entries_.size(); ++i)
    for (size_t j = i; j > 0 && entries_[j - 1].layer < entries_[j].layer; --j)
      std::swap(entries_[j - 1], entries_[j]);

  // Runs `visit(target, curve, entry)` for each curve of a layer's entries that reaches a part.
  auto eachCurve = [this](size_t begin, size_t end, auto&& visit) {
    // Both passes below go through this filter, so the weights totalled in the first belong to
    // exactly the curves sampled in the second.
    for (size_t e = begin; e < end; ++e) {
      const Entry& entry = entries_[e];
      if (entry.weight <= 0.0f) continue;
      const Binding& binding = bindings_[size_t(entry.binding)];
      const auto& curves = binding.clip->Curves();
      for (size_t c = 0; c < curves.size(); ++c) {
        int index = binding.targets[c];
        if (index < 0 || (entry.mask && !(*entry.mask)[c])) continue;
        visit(index, curves[c], entry, binding.clip->length);
      }
    }
  };

  for (size_t begin = 0; begin < entries_.size();) {
    size_t end = begin;
    while (end < entries_.size() && entries_[end].layer == entries_[begin].layer) ++end;
    // Not restarted between frames, so stamps left by earlier layers don't match.
    uint32_t group = ++group_;
    // Two passes are needed because an entry's share depends on the layer's total weight on that
    // target, known only after all its entries are seen.
    eachCurve(begin, end, [&](int index, const AnimationCurve&, const Entry& entry, float) {
      Target& target = targets_[size_t(index)];
      if (target.frameStamp != frame_) {
        target.frameStamp = frame_;
        target.remaining = 1.0f;
        target.sum = Vec4(0.0f);
        touched_.push_back(index);
      }
      if (target.sumStamp != group) {
        target.sumStamp = group;
        target.layerSum = 0.0f;
      }
      target.layerSum += entry.weight;
    });
    eachCurve(begin, end,
              [&](int index, const AnimationCurve& curve, const Entry& entry, float length) {
                Target& target = targets_[size_t(index)];
                if (target.factorStamp != group) {
                  target.factorStamp = group;
                  // A layer takes at most what higher layers left, and totals above 1 are scaled
                  // down. Entries of 0.5 and 1.5 with everything free sum to 2, take 1 and get
                  // factor 0.5, so they count 0.25 and 0.75 and lower layers get nothing. A lone
                  // entry of 0.25 takes 0.25 and leaves 0.75.
                  float take = target.remaining * std::min(target.layerSum, 1.0f);
                  target.factor = target.layerSum > 0.0f ? take / target.layerSum : 0.0f;
                  target.remaining -= take;
                }
                float weight = entry.weight * target.factor;
                if (weight > 0.0f) Accumulate(target, curve, entry, weight, length);
              });
    begin = end;
  }
  for (int index : touched_) Write(targets_[size_t(index)]);
  entries_.clear();
}

// Maps a running time into the clip. A clip without length has only time 0, and modes other than
// Loop and PingPong hold at the ends.
float WrapTime(float time, float length, WrapMode mode) {
  if (length <= 0.0f) return 0.0f;
  switch (mode) {
    case WrapMode::Loop:
      return Math::Repeat(time, length);
    case WrapMode::PingPong:
      return Math::PingPong(time, length);
    default:
      return Math::Clamp(time, 0.0f, length);
  }
}

// Appends the events passed between `from` and `to` in playback order, relying on the clip's
// events being sorted by time. For cyclic modes both are running times, not wrapped ones: with
// length 2, going from 1.5 to 2.5 covers laps 0 and 1, and an event at 0.25 is met at 2.25. The
// pointers lead into the clip's own list, so it has to outlive them.
void CollectEvents(const AnimationClip& clip, WrapMode mode, float from, float to, bool inclusive,
                   std::vector<const AnimationEvent*>& out) {
  const std::vector<AnimationEvent>& events = clip.Events();
  float length = clip.length;
  if (events.empty()) return;
  bool cyclic = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && length > 0.0f;
  if (!cyclic) {
    from = Math::Clamp(from, 0.0f, length);
    to = Math::Clamp(to, 0.0f, length);
  }
  if (from == to && !inclusive) return;
  bool forward = to >= from;
  // The start is left out and the end taken in, so back-to-back ranges don't report an event on
  // their shared edge twice.
  auto inRange = [&](float time) {
    if (time == from) return inclusive;
    return forward ? (time > from && time <= to) : (time < from && time >= to);
  };
  auto take = [&](const AnimationEvent& event, float time) {
    if (inRange(time)) out.push_back(&event);
  };
  if (!cyclic) {
    if (forward)
      for (const AnimationEvent& event : events) take(event, event.time);
    else
      for (auto it = events.rbegin(); it != events.rend(); ++it) take(*it, it->time);
    return;
  }
  // One pass per lap of the clip the frame covers; a frame that jumps absurdly far still
  // visits only the laps at its two ends.
  constexpr long kMaxLaps = 64;
  long firstLap = long(std::floor(from / length));
  long lastLap = long(std::floor(to / length));
  long laps = std::abs(lastLap - firstLap);
  long step = forward ? 1 : -1;
  for (long i = 0; i <= laps; ++i) {
    // With 200 laps, i runs from 0 to 31, then jumps from 32 to 168 and goes on to 200.
    if (laps > kMaxLaps && i == kMaxLaps / 2) i = laps - kMaxLaps / 2;
    long lap = firstLap + step * i;
    // Odd ping-pong laps play mirrored: with length 2, an event at 0.5 is met in lap 1 at 2 + 1.5
    // = 3.5.
    bool backwards = mode == WrapMode::PingPong && (lap % 2 != 0);
    float lapStart = float(lap) * length;
    auto visit = [&](const AnimationEvent& event) {
      // A ping-pong turn is shared by two laps: only the lap that ends there takes it.
      if (mode == WrapMode::PingPong &&
          ((backwards && event.time == length) || (!backwards && lap != 0 && event.time == 0.0f)))
        return;
      take(event, lapStart + (backwards ? length - event.time : event.time));
    };
    // Walks the list in reverse when time runs backwards or the lap is mirrored, but not when both
    // hold, as the two cancel out.
    if (forward != backwards)
      for (const AnimationEvent& event : events) visit(event);
    else
      for (auto it = events.rbegin(); it != events.rend(); ++it) visit(*it);
  }
}

// A message can run code that destroys the behaviour or its object, so both are checked before
// each event and the remaining ones are dropped. The handle comes first, since `owner` may only be
// touched while it still resolves.
void DispatchEvents(Behaviour& owner, const std::vector<const AnimationEvent*>& events) {
  Handle self = owner.GetHandle();
  for (const AnimationEvent* event : events) {
    if (!Handles::ResolveBehaviour(self) || owner.Owner().IsDestroyed()) return;
    // Clips are shared between bodies that don't all answer every event: no receiver is fine.
    SendMessage(owner.Owner(), event->operation, event->Argument(), Receiver::NotRequired);
  }
}

namespace AnimatedBehaviours {
namespace {
struct Member {
  Behaviour* behaviour = nullptr;
  Evaluate evaluate = nullptr;
};
// Slots are emptied and reused but not erased, so the numbers Join gave out stay valid while
// others leave.
struct Members {
  std::vector<Member> slots;
  std::vector<int> free;
};
Members& All() {
  static Members members;
  return members;
}
}  // namespace

int Join(Behaviour& behaviour, Evaluate evaluate) {
  Members& members = All();
  int slot;
  if (!members.free.empty()) {
    slot = members.free.back();
    members.free.pop_back();
  } else {
    slot = int(members.slots.size());
    members.slots.emplace_back();
  }
  members.slots[size_t(slot)] = {&behaviour, evaluate};
  return slot;
}

// Call it once per Join: a second call would list the slot as free twice, and two later behaviours
// would be given the same one.
void Leave(int slot) {
  Members& members = All();
  if (slot < 0 || size_t(slot) >= members.slots.size()) return;
  members.slots[size_t(slot)] = {};
  members.free.push_back(slot);
}

void EvaluateAll(World& world, float deltaTime) {
  Members& members = All();
  // By index: events may switch bodies on and off while we walk.
  for (size_t i = 0; i < members.slots.size(); ++i) {
    // A copy, because the call below may lead to a Join that grows the vector and moves its
    // elements. Members that join at a higher index during the walk are still reached in it.
    Member member = members.slots[i];
    if (!member.behaviour || &member.behaviour->Owner().GetWorld() != &world) continue;
    member.evaluate(*member.behaviour, deltaTime);
  }
}
}  // namespace AnimatedBehaviours
