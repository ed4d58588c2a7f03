/*
 * Owns the scene's objects and drives them: Frame runs input, physics, hooks, routines, delayed
 * calls, rendering, removals and scene changes in a fixed order. An object is built outside the
 * world, adopted, activated (Awake, OnEnable), started by the next RunStarts and at last torn
 * down. Tearing down runs the closing hooks and releases handles, but the memory stays until
 * FreeGraveyard, so raw pointers last through the frame. Hooks may create, destroy or disable
 * objects while a list is walked, hence the walks by index, the fixed counts and the handle
 * checks.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoading.h"

namespace {
World* current = nullptr;

enum HookListIndex { kUpdateList, kLateUpdateList, kFixedUpdateList, kGuiList };

// Whole numbers are tried first because strtod would accept them too: "12" becomes an int, "1.5"
// stops strtol at the point and becomes a float, and "12abc" fails both and is passed as text. The
// text case views the caller's string, which must outlive the argument.
MessageArg ParseArgument(const std::string& text) {
  if (text.empty()) return {};
  char* end = nullptr;
  long asInt = std::strtol(text.c_str(), &end, 10);
  if (*end == '\0') return MessageArg(int(asInt));
  double asDouble = std::strtod(text.c_str(), &end);
  if (*end == '\0') return MessageArg(float(asDouble));
  return MessageArg(std::string_view(text));
}
}  // namespace

TimeState& Time::State() {
  return World::Current().Time();
}

void Time::SetTimeScale(float scale) {
  State().timeScale = std::isnan(scale) ? 1.0f : std::clamp(scale, 0.0f, kMaxTimeScale);
}

void Time::SetFixedDeltaTime(float seconds) {
  // StepPhysics subtracts this until less than one step is left, so zero or a negative value would
  // loop without end. NaN also ends up as 1e-4, since std::max keeps its first argument when the
  // comparison is false.
  State().fixedDeltaTime = std::max(1e-4f, seconds);
}

World::World(std::string assetsRoot) : assetsRoot_(std::move(assetsRoot)) {
  // Worlds nest: the newest is current and its destructor puts back the one before it, so they
  // must be destroyed in reverse order of construction.
  previous_ = current;
  current = this;
  sceneFiles_ = SceneLoader::ReadSceneList(assetsRoot_);
}

World::~World() {
  routines_.StopEverything();
  for (auto& object : objects_)
    if (!object->destroyed_ && !object->transform.Parent()) TearDown(*object);
  FreeGraveyard();
  for (auto& original : templates_) {
    for (Behaviour* behaviour : original->behaviours_) Handles::Release(behaviour->handle_);
    Handles::Release(original->handle_);
  }
  templates_.clear();
  current = previous_;
}

World& World::Current() {
  return *current;
}
bool World::HasCurrent() {
  return current != nullptr;
}

// ---------------------------------------------------------------------------------------
// Objects

SceneObject& World::NewObject(std::string_view name, bool asTemplate) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(*this));
  object->name = std::string(name);
  object->handle_ = Handles::Acquire(object.get());
  object->template_ = asTemplate;
  auto& owner = asTemplate ? templates_ : objects_;
  owner.push_back(std::move(object));
  return *owner.back();
}

// For trees that never joined the world: handles are released and objects marked dead, but no
// OnDisable or OnDestroy runs.
void World::DiscardUnadopted(SceneObject& root) {
  auto discard = [&](auto& self, SceneObject& node) -> void {
    for (Transform* child : node.transform.Children()) self(self, child->Owner());
    for (Behaviour* behaviour : node.behaviours_) {
      behaviour->destroyed_ = true;
      graveyardDirty_ = true;
      Handles::Release(behaviour->handle_);
    }
    node.destroyed_ = true;
    graveyardDirty_ = true;
    Handles::Release(node.handle_);
  };
  discard(discard, root);
  // Live-world leftovers go with the end-of-frame sweep; templates are swept now.
  if (root.template_)
    std::erase_if(templates_, [](const auto& object) { return object->destroyed_; });
}

SceneObject& World::CreateObject(std::string_view name, Transform* parent) {
  SceneObject& object = NewObject(name);
  if (parent) object.transform.SetParent(parent, false);
  Adopt(object);
  return object;
}

// Every object in all the trees is marked adopted, and the parentless ones listed as roots, before
// anything is activated, so the first Awake sees the complete set.
void World::AdoptAll(const std::vector<SceneObject*>& roots) {
  auto adopt = [&](auto& self, SceneObject& object) -> void {
    object.adopted_ = true;
    for (Transform* child : object.transform.Children()) self(self, child->Owner());
  };
  for (SceneObject* root : roots) {
    adopt(adopt, *root);
    if (!root->transform.Parent()) roots_.push_back(root);
  }
  ActivateTrees(roots);
}

void World::RootsChanged(SceneObject& object) {
  auto found = std::find(roots_.begin(), roots_.end(), &object);
  bool isRoot = object.transform.Parent() == nullptr;
  if (isRoot && found == roots_.end()) roots_.push_back(&object);
  if (!isRoot && found != roots_.end()) roots_.erase(found);
}

// Two passes, so that every object of a tree reads as active before the first Awake runs:
// a behaviour that looks for its neighbours in Awake finds them.
void World::ActivateTrees(const std::vector<SceneObject*>& roots) {
  std::vector<std::pair<SceneObject*, bool>> changed;
  // An object is active only when its own flag and everything above it are, so one with
  // activeSelf_ set under an inactive parent stays inactive. Only objects whose state flips are
  // recorded; an unchanged tree runs no hooks.
  auto mark = [&](auto& self, SceneObject& object, bool aboveActive) -> void {
    bool active = object.adopted_ && !object.destroyed_ && !object.template_ &&
                  object.activeSelf_ && aboveActive;
    if (active != object.activeInHierarchy_) {
      object.activeInHierarchy_ = active;
      changed.emplace_back(&object, active);
    }
    for (Transform* child : object.transform.Children()) self(self, child->Owner(), active);
  };
  for (SceneObject* root : roots) {
    Transform* parent = root->transform.Parent();
    mark(mark, *root, parent ? parent->Owner().activeInHierarchy_ : true);
  }
  // Hooks run from here may destroy the object, flip it back or add behaviours, so handle and flag
  // are checked before each call and the list is walked by index. A behaviour added meanwhile may
  // be met twice; awoken_ and enableCalled_ turn the second visit into nothing.
  for (auto [object, active] : changed) {
    Handle handle = object->handle_;
    if (active) {
      for (size_t i = 0; i < object->behaviours_.size(); ++i) {
        if (!Handles::ResolveObject(handle) || !object->activeInHierarchy_) break;
        BehaviourBecameActive(*object->behaviours_[i]);
      }
    } else {
      routines_.StopAllOfObject(*object);
      for (size_t i = 0; i < object->behaviours_.size(); ++i) {
        if (!Handles::ResolveObject(handle) || object->activeInHierarchy_) break;
        BehaviourBecameInactive(*object->behaviours_[i]);
      }
    }
  }
}

// Runs Awake once in a behaviour's life, even if it is disabled, and OnEnable each time it becomes
// both enabled and active.
void World::BehaviourBecameActive(Behaviour& behaviour) {
  if (behaviour.destroyed_) return;
  if (!behaviour.awoken_) {
    behaviour.awoken_ = true;
    if (behaviour.class_->hooks & kHookAwake) behaviour.Awake();
  }
  // Checked after Awake, which may have destroyed, disabled or already enabled this behaviour, or
  // deactivated its object.
  if (behaviour.destroyed_ || !behaviour.enabled_ || behaviour.enableCalled_) return;
  if (!behaviour.owner_->activeInHierarchy_) return;
  behaviour.enableCalled_ = true;
  JoinHookLists(behaviour);
  if (behaviour.class_->hooks & (kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit))
    for (EngineModule* module : modules_) module->TriggerListenerEnabled(*behaviour.owner_);
  if (!behaviour.started_) pendingStarts_.push_back(&behaviour);
  if (behaviour.class_->hooks & kHookOnEnable) behaviour.OnEnable();
}

// enableCalled_ pairs the hooks: OnDisable runs only after a matching enable, and clearing the
// flag first keeps a nested call from running it again.
void World::BehaviourBecameInactive(Behaviour& behaviour) {
  if (!behaviour.enableCalled_) return;
  behaviour.enableCalled_ = false;
  LeaveHookLists(behaviour);
  if (behaviour.class_->hooks & kHookOnDisable) behaviour.OnDisable();
}

void World::JoinHookLists(Behaviour& behaviour) {
  struct Entry {
    uint32_t bit;
    HookList* list;
  };
  // The order must match lists[] in LeaveHookLists and SweepHookLists, because hookSlots_ is
  // indexed by it. The stored slot lets a behaviour leave without searching the list.
  const Entry entries[] = {{kHookUpdate, &updates_},
                           {kHookLateUpdate, &lateUpdates_},
                           {kHookFixedUpdate, &fixedUpdates_},
                           {kHookOnGUI, &guiHooks_}};
  for (int i = 0; i < 4; ++i) {
    if (!(behaviour.class_->hooks & entries[i].bit)) continue;
    behaviour.hookSlots_[i] = int(entries[i].list->entries.size());
    entries[i].list->entries.push_back(&behaviour);
  }
}

void World::LeaveHookLists(Behaviour& behaviour) {
  HookList* lists[] = {&updates_, &lateUpdates_, &fixedUpdates_, &guiHooks_};
  for (int i = 0; i < 4; ++i) {
    int slot = behaviour.hookSlots_[i];
    if (slot < 0) continue;
    // Blanked instead of erased: RunHook may be walking this list, and erasing would shift entries
    // under its index and make the other stored slots wrong.
    lists[i]->entries[size_t(slot)] = nullptr;
    lists[i]->dirty = true;
    behaviour.hookSlots_[i] = -1;
  }
  if (iterating_ == 0) SweepHookLists();
}

void World::SweepHookLists() {
  HookList* lists[] = {&updates_, &lateUpdates_, &fixedUpdates_, &guiHooks_};
  for (int i = 0; i < 4; ++i) {
    HookList& list = *lists[i];
    if (!list.dirty) continue;
    size_t kept = 0;
    // Closes the gaps in order and renews each stored slot: [A, null, B] becomes [A, B] and B's
    // slot goes from 2 to 1.
    for (Behaviour* behaviour : list.entries) {
      if (!behaviour) continue;
      behaviour->hookSlots_[i] = int(kept);
      list.entries[kept++] = behaviour;
    }
    list.entries.resize(kept);
    list.dirty = false;
  }
}

// iterating_ counts nested walks, so lists are compacted only after the outermost one ends. Each
// entry is read afresh because an earlier call may have blanked it.
template <class Call>
void World::RunHook(HookList& list, const Call& call) {
  ++iterating_;
  // Behaviours that join during the walk wait for the next frame.
  size_t count = list.entries.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = list.entries[i];
    // Behaviours join at enable but are called only once started. One enabled during Update in
    // frame 10 starts in frame 11 after that frame's physics: Update runs in 11, FixedUpdate in 12
    // at the earliest.
    if (behaviour && behaviour->started_) call(*behaviour);
  }
  if (--iterating_ == 0) SweepHookLists();
}

SceneObject& World::Instantiate(const SceneObject& original, Transform* parent) {
  SceneObject& copy = SceneLoader::CopyTree(*this, original);
  if (parent) copy.transform.SetParent(parent, false);
  Adopt(copy);
  return copy;
}

SceneObject& World::Instantiate(const SceneObject& original, const Vec3& position,
                                const Quat& rotation, Transform* parent) {
  SceneObject& copy = SceneLoader::CopyTree(*this, original);
  if (parent) copy.transform.SetParent(parent, false);
  // These are world-space values, so the parent must be set first for the conversion; doing it
  // before Adopt lets Awake see the final place.
  copy.transform.SetPositionAndRotation(position, rotation);
  Adopt(copy);
  return copy;
}

// Only queues the request; ApplyRemovals carries it out once due, at the end of a frame. The delay
// counts in game time, so it stands still at time scale 0, and a negative one counts as 0.
void World::Destroy(SceneObject& object, float delay) {
  if (object.destroyed_ || object.template_) return;
  removals_.push_back({object.handle_, time_.gameTime + std::max(0.0f, delay), false});
}

void World::Destroy(Behaviour& behaviour, float delay) {
  if (behaviour.destroyed_) return;
  removals_.push_back({behaviour.handle_, time_.gameTime + std::max(0.0f, delay), true});
}

void World::DestroyImmediate(SceneObject& object) {
  if (object.destroyed_ || object.template_) return;
  TearDown(object);
}

void World::DontDestroyOnLoad(SceneObject& object) {
  // Set on the root because UnloadScene looks at roots only; the whole tree is kept.
  object.transform.Root().Owner().persistent_ = true;
}

void World::TearDown(SceneObject& object) {
  // Deactivate first so OnDisable runs for the whole tree, then remove bottom-up.
  object.activeSelf_ = false;
  if (object.adopted_) ActivateTree(object);
  auto remove = [&](auto& self, SceneObject& node) -> void {
    for (Transform* child : node.transform.Children()) self(self, child->Owner());
    routines_.StopAllOfObject(node);
    for (Behaviour* behaviour : node.behaviours_) TearDownBehaviour(*behaviour);
    for (EngineModule* module : modules_) module->ObjectDestroyed(node);
    node.destroyed_ = true;
    graveyardDirty_ = true;
    Handles::Release(node.handle_);
  };
  remove(remove, object);
  // Only the top of the tree is cut from its surroundings; links inside it last until
  // FreeGraveyard. SetParent(nullptr) would not do here: it calls HierarchyChanged, which would
  // list the dying object as a root.
  if (object.transform.Parent()) {
    auto& siblings = object.transform.Parent()->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &object.transform));
    object.transform.parent_ = nullptr;
    object.transform.Invalidate();
  } else {
    auto found = std::find(roots_.begin(), roots_.end(), &object);
    if (found != roots_.end()) roots_.erase(found);
  }
}

void World::TearDownBehaviour(Behaviour& behaviour) {
  if (behaviour.destroyed_) return;
  BehaviourBecameInactive(behaviour);
  routines_.StopAllOf(behaviour);
  CancelInvoke(behaviour, Name());
  // A behaviour that was never awoken gets no OnDestroy. The hook comes before the release, so its
  // handle still resolves inside it.
  if (behaviour.awoken_ && (behaviour.class_->hooks & kHookOnDestroy)) behaviour.OnDestroy();
  behaviour.destroyed_ = true;
  graveyardDirty_ = true;
  Handles::Release(behaviour.handle_);
}

void World::ApplyRemovals() {
  size_t count = removals_.size();
  if (count == 0) return;
  std::vector<PendingRemoval>& kept = keptRemovals_;  // reused: no allocation once warm
  kept.clear();
  for (size_t i = 0; i < count; ++i) {
    // Copied, because hooks run below can add removals and reallocate the vector.
    PendingRemoval removal = removals_[i];
    if (removal.dueAt > time_.gameTime) {
      kept.push_back(removal);
      continue;
    }
    if (removal.isBehaviour) {
      Behaviour* behaviour = Handles::ResolveBehaviour(removal.target);
      if (!behaviour) continue;
      TearDownBehaviour(*behaviour);
      // Taken off the owner's list, whose entries ~SceneObject deletes, and parked in
      // deadBehaviours_ until FreeGraveyard.
      auto& list = behaviour->owner_->behaviours_;
      list.erase(std::find(list.begin(), list.end(), behaviour));
      deadBehaviours_.emplace_back(behaviour);
    } else if (SceneObject* object = Handles::ResolveObject(removal.target)) {
      TearDown(*object);
    }
  }
  // Removals asked for during this pass wait for the next one.
  kept.insert(kept.end(), removals_.begin() + long(count), removals_.end());
  removals_.swap(kept);
}

void World::FreeGraveyard() {
  // Most frames remove nothing: the walk over every object is only paid when something died.
  if (!graveyardDirty_) return;
  graveyardDirty_ = false;
  for (const auto& object : objects_) {
    if (!object->destroyed_) continue;
    // Parents and children die together; unlink so destructors see no strangers.
    object->transform.children_.clear();
    object->transform.parent_ = nullptr;
  }
  // Must come before the deletes below: it reads destroyed_ from behaviours that are about to be
  // freed.
  std::erase_if(pendingStarts_, [](Behaviour* b) { return b->destroyed_; });
  deadBehaviours_.clear();
  std::erase_if(objects_, [](const auto& object) { return object->destroyed_; });
}

// A name with a slash is a path from a root: "Enemies/Level0/Soldier1" looks for the root
// "Enemies" and passes "Level0/Soldier1" to Transform::Find. If that fails, later roots of the
// same name are tried. A plain name matches at any depth, the first in objects_ winning.
SceneObject* World::Find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    std::string_view first = name.substr(0, name.find('/'));
    for (SceneObject* root : roots_) {
      if (root->name != first || !root->activeInHierarchy_) continue;
      Transform* found = root->transform.Find(name.substr(first.size() + 1));
      if (found && found->Owner().activeInHierarchy_) return &found->Owner();
    }
    return nullptr;
  }
  for (const auto& object : objects_)
    if (object->activeInHierarchy_ && !object->destroyed_ && object->name == name)
      return object.get();
  return nullptr;
}

SceneObject* World::FindWithTag(Name tag) const {
  for (const auto& object : objects_)
    if (object->activeInHierarchy_ && !object->destroyed_ && object->tag == tag)
      return object.get();
  return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(Name tag) const {
  std::vector<SceneObject*> found;
  for (const auto& object : objects_)
    if (object->activeInHierarchy_ && !object->destroyed_ && object->tag == tag)
      found.push_back(object.get());
  return found;
}

Behaviour* World::FindFirst(const ClassInfo& type) const {
  for (const auto& object : objects_) {
    if (!object->activeInHierarchy_ || object->destroyed_) continue;
    for (Behaviour* behaviour : object->behaviours_)
      if (!behaviour->destroyed_ && behaviour->class_->IsA(type)) return behaviour;
  }
  return nullptr;
}

const SceneObject* World::Template(std::string_view name) {
  // Loaded once per name. Failures aren't remembered, so asking again repeats the load and the log
  // entry.
  for (auto& [templateName, original] : templatesByName_)
    if (templateName == name) return original;
  std::string error;
  SceneObject* original = SceneLoader::LoadTemplate(*this, name, error);
  if (!original) {
    Log::Error(error);
    return nullptr;
  }
  templatesByName_.emplace_back(std::string(name), original);
  return original;
}

// ---------------------------------------------------------------------------------------
// Frames

void World::AddModule(EngineModule* module) {
  modules_.push_back(module);
}

EngineModule& World::AdoptModule(std::unique_ptr<EngineModule> module) {
  AddModule(module.get());
  ownedModules_.push_back(std::move(module));
  return *ownedModules_.back();
}

void World::RemoveModule(EngineModule* module) {
  modules_.erase(std::remove(modules_.begin(), modules_.end(), module), modules_.end());
}

void World::Frame(float realDeltaTime) {
  // With the default limit of 1/3 s, a 2 s stall counts as 0.333 s, and at time scale 0.5 the game
  // clock moves 0.167 s. The steps below read these values, so they are set first.
  time_.unscaledDeltaTime = std::clamp(realDeltaTime, 0.0f, time_.maximumDeltaTime);
  time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
  time_.gameTime += time_.deltaTime;
  time_.realTime += time_.unscaledDeltaTime;
  ++time_.frameCount;

  DeliverQueuedCalls();                                       // 1
  for (EngineModule* module : modules_) module->PollInput();  // 2
  StepPhysics();                                              // 3
  RunStarts();                                                // 4
  RunHook(updates_, [](Behaviour& b) { b.Update(); });
  routines_.ResumeFrameWaits();  // 5
  RunDelayedCalls();
  for (EngineModule* module : modules_) module->Animate(time_.deltaTime);  // 6
  RunHook(lateUpdates_, [](Behaviour& b) { b.LateUpdate(); });
  for (EngineModule* module : modules_) module->Render();  // 7
  RunGuiHooks();
  for (EngineModule* module : modules_) module->Present();
  routines_.ResumeEndOfFrame();  // 8
  // Comes this late so that an object passed to Destroy in Update still takes part in the rest of
  // its frame.
  ApplyRemovals();
  if (asyncJob_ && finishAsyncLoadsInFrame_ && asyncJob_->parsing.valid())
    asyncJob_->parsing.wait();
  if (asyncJob_ && SceneLoader::JobParsed(*asyncJob_)) {
    asyncProgress_.progress = 0.9f;
    std::unique_ptr<SceneLoadJob> job = std::move(asyncJob_);
    asyncProgress_.failed = !FinishSceneLoad(*job);
    asyncProgress_.progress = 1.0f;
    asyncProgress_.isDone = true;
  } else if (asyncJob_) {
    asyncProgress_.progress = SceneLoader::JobProgress(*asyncJob_);
  }
  if (pendingScene_ >= 0) {
    int index = pendingScene_;
    // Cleared before loading: hooks run by the load may call LoadScene, and that request must
    // survive until the next frame.
    pendingScene_ = -1;
    LoadSceneNow(index);
  }
  // Last, because the steps above may still hold raw pointers to what died in this frame.
  FreeGraveyard();
}

void World::StepPhysics() {
  // A frame catches physics up by at most the longest frame: a huge time scale or a long stall
  // slows the simulation down rather than stepping it for ever.
  physicsAccumulator_ = std::min(physicsAccumulator_ + time_.deltaTime,
                                 double(std::max(time_.maximumDeltaTime, time_.fixedDeltaTime)));
  // Takes whole steps and carries the rest: 0.05 s at 0.02 s per step gives two steps and leaves
  // 0.01. The default cap of 1/3 s allows at most 16 such steps a frame. It is never less than one
  // step, or a long fixedDeltaTime would never be reached.
  while (physicsAccumulator_ >= time_.fixedDeltaTime) {
    physicsAccumulator_ -= time_.fixedDeltaTime;
    time_.inPhysicsStep = true;
    RunHook(fixedUpdates_, [](Behaviour& b) { b.FixedUpdate(); });
    for (EngineModule* module : modules_) module->StepPhysics(time_.fixedDeltaTime);
    routines_.ResumePhysicsStep();
    time_.inPhysicsStep = false;
  }
}

void World::RunStarts() {
  if (pendingStarts_.empty()) return;
  // Starts may queue more starts; those wait for the next frame. Both buffers are reused.
  std::vector<Behaviour*>& starting = startingNow_;
  starting.swap(pendingStarts_);
  for (Behaviour* behaviour : starting) {
    if (behaviour->destroyed_ || behaviour->started_) continue;
    if (!behaviour->enableCalled_) continue;  // started when next enabled
    behaviour->started_ = true;
    if (behaviour->class_->hooks & kHookStart) behaviour->Start();
  }
  starting.clear();
}

void World::RunGuiHooks() {
  RunHook(guiHooks_, [](Behaviour& b) { b.OnGUI(); });
}

// A behaviour must declare the hook and be enabled, but need not be started: physics runs before
// RunStarts, so an event can arrive before Start. The handle is checked each round because a
// callback may destroy the object.
void World::DispatchTrigger(SceneObject& object, uint32_t hook, Collider& other) {
  Handle handle = object.handle_;
  for (size_t i = 0; i < object.behaviours_.size() && Handles::ResolveObject(handle); ++i) {
    Behaviour& b = *object.behaviours_[i];
    if (!(b.class_->hooks & hook) || !b.enableCalled_ || b.destroyed_) continue;
    if (hook == kHookTriggerEnter)
      b.OnTriggerEnter(other);
    else if (hook == kHookTriggerStay)
      b.OnTriggerStay(other);
    else if (hook == kHookTriggerExit)
      b.OnTriggerExit(other);
  }
}

void World::DispatchCollision(SceneObject& object, uint32_t hook, const Collision& collision) {
  Handle handle = object.handle_;
  for (size_t i = 0; i < object.behaviours_.size() && Handles::ResolveObject(handle); ++i) {
    Behaviour& b = *object.behaviours_[i];
    if (!(b.class_->hooks & hook) || !b.enableCalled_ || b.destroyed_) continue;
    if (hook == kHookCollisionEnter)
      b.OnCollisionEnter(collision);
    else if (hook == kHookCollisionStay)
      b.OnCollisionStay(collision);
    else if (hook == kHookCollisionExit)
      b.OnCollisionExit(collision);
  }
}

void World::DispatchControllerHit(SceneObject& object, const ControllerColliderHit& hit) {
  Handle handle = object.handle_;
  for (size_t i = 0; i < object.behaviours_.size() && Handles::ResolveObject(handle); ++i) {
    Behaviour& b = *object.behaviours_[i];
    if ((b.class_->hooks & kHookControllerHit) && b.enableCalled_ && !b.destroyed_)
      b.OnControllerColliderHit(hit);
  }
}

void World::QueueCall(std::string objectName, Name operation, std::string argument) {
  queuedCalls_.push_back({std::move(objectName), operation, std::move(argument)});
}

void World::DeliverQueuedCalls() {
  std::vector<QueuedCall> calls;
  // Emptied first, so calls queued by a receiver wait for the next frame instead of growing the
  // vector being walked.
  calls.swap(queuedCalls_);
  for (const QueuedCall& call : calls) {
    SceneObject* target = Find(call.objectName);
    if (!target) {
      Log::Error("Call " + std::string(call.operation.Text()) + ": no active object named \"" +
                 call.objectName + "\"");
      continue;
    }
    SendMessage(*target, call.operation, ParseArgument(call.argument));
  }
}

// ---------------------------------------------------------------------------------------
// Delayed calls

void World::Invoke(Behaviour& target, Name operation, float delay, float repeatRate) {
  // Checked now so that a wrong name is reported at the request and not when the call falls due. A
  // negative repeatRate means a single call.
  if (!target.class_->FindOperation(operation)) {
    Log::Error("Invoke: " + target.class_->name + " has no operation \"" +
               std::string(operation.Text()) + "\"");
    return;
  }
  delayedCalls_.push_back(
      {target.handle_, operation, time_.gameTime + std::max(0.0f, delay), repeatRate, false});
}

// An empty name cancels every call of the target. Entries are only marked, since this may run from
// inside RunDelayedCalls, which walks by index and erases at its end.
void World::CancelInvoke(const Behaviour& target, Name operation) {
  for (DelayedCall& call : delayedCalls_)
    if (call.target == target.handle_ && (operation.IsEmpty() || call.operation == operation))
      call.cancelled = true;
}

bool World::IsInvoking(const Behaviour& target, Name operation) const {
  for (const DelayedCall& call : delayedCalls_)
    if (!call.cancelled && call.target == target.handle_ &&
        (operation.IsEmpty() || call.operation == operation))
      return true;
  return false;
}

void World::RunDelayedCalls() {
  size_t count = delayedCalls_.size();
  for (size_t i = 0; i < count; ++i) {
    DelayedCall call = delayedCalls_[i];
    if (call.cancelled || call.dueAt > time_.gameTime) continue;
    Behaviour* target = Handles::ResolveBehaviour(call.target);
    if (!target) {
      delayedCalls_[i].cancelled = true;
      continue;
    }
    // The entry is rescheduled or retired before the operation runs, so a CancelInvoke from inside
    // it holds. A repeat is timed from its due time: due at 1.0 with rate 0.5 and run at 1.1, it
    // comes next at 1.5, not 1.6.
    if (call.repeatRate >= 0.0f) {
      // Repeats keep their rhythm; a zero rate means every frame.
      delayedCalls_[i].dueAt =
          call.repeatRate > 0.0f ? call.dueAt + call.repeatRate : time_.gameTime + 1e-9;
    } else {
      delayedCalls_[i].cancelled = true;
    }
    if (const OperationInfo* operation = target->class_->FindOperation(call.operation))
      operation->invoke(*target, MessageArg(), *operation);
  }
  delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(),
                                     [](const DelayedCall& c) { return c.cancelled; }),
                      delayedCalls_.end());
}

// ---------------------------------------------------------------------------------------
// Scenes

int World::SceneCount() const {
  return int(sceneFiles_.size());
}

int World::FindScene(std::string_view file) const {
  for (size_t i = 0; i < sceneFiles_.size(); ++i)
    if (sceneFiles_[i] == file) return int(i);
  return -1;
}

std::string World::ScenePath(int index) const {
  if (index < 0 || index >= SceneCount()) return {};
  return assetsRoot_ + "/" + sceneFiles_[size_t(index)];
}

void World::UnloadScene() {
  // Collected first because TearDown removes from roots_.
  std::vector<SceneObject*> doomed;
  for (SceneObject* root : roots_)
    if (!root->persistent_) doomed.push_back(root);
  for (SceneObject* root : doomed) TearDown(*root);
  removals_.clear();
  for (EngineModule* module : modules_) module->SceneUnloaded();
}

bool World::LoadSceneNow(int index) {
  if (index < 0 || index >= SceneCount()) {
    Log::Error("Scene " + std::to_string(index) + " does not exist (scenes 0 to " +
               std::to_string(SceneCount() - 1) + " are listed in " + assetsRoot_ +
               "/scenes.json)");
    return false;
  }
  auto job = SceneLoader::StartJob(assetsRoot_, index, sceneFiles_[size_t(index)], false);
  return FinishSceneLoad(*job);
}

// Stages the new scene before touching the old one, so a broken file leaves the running scene as
// it was. A null result without an error text is not a failure.
bool World::FinishSceneLoad(SceneLoadJob& job) {
  std::string error;
  SceneObject* staged = SceneLoader::Stage(*this, job, error);
  if (!staged && !error.empty()) {
    Log::Error(error);
    return false;
  }
  UnloadScene();
  activeScene_ = job.sceneIndex;
  SceneLoader::Commit(*this, job);
  return true;
}

// Only notes the request; Frame loads at its end, and the last request before that wins. A
// negative index clears it.
void World::LoadScene(int index) {
  pendingScene_ = index;
}

const SceneLoadProgress& World::LoadSceneAsync(int index) {
  asyncProgress_ = SceneLoadProgress{index, 0.0f, false, false};
  if (index < 0 || index >= SceneCount()) {
    Log::Error("Scene " + std::to_string(index) + " does not exist");
    asyncProgress_.failed = asyncProgress_.isDone = true;
    return asyncProgress_;
  }
  // Replacing a job that is still parsing blocks here, as ~SceneLoadJob waits for its thread.
  asyncJob_ = SceneLoader::StartJob(assetsRoot_, index, sceneFiles_[size_t(index)], true);
  return asyncProgress_;
}

// Adds a scene file to what is already loaded: nothing is unloaded and activeScene_ stays. Returns
// the error text, empty on success.
std::string World::LoadSceneFile(const std::string& path) {
  auto job = SceneLoader::StartJob(assetsRoot_, -1, path, false);
  std::string error;
  SceneLoader::Stage(*this, job.operator*(), error);
  if (!error.empty()) return error;
  SceneLoader::Commit(*this, *job);
  return {};
}
