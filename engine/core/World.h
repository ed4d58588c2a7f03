#pragma once
// The world: every live scene object, the frame loop in its fixed order, time, routines,
// delayed calls, templates and scene loading. One world is current at a time; game code
// reaches it through the free functions below or World::Current().
//
// Frame order:
//  1 queued outside calls  2 input  3 physics steps (physics hooks, world step, contacts,
//  routines waiting for the step)  4 first-frame hooks, then per-frame hooks  5 routines whose
//  wait is over, delayed calls due  6 animation, after-all-per-frame hooks  7 render, UI, GUI
//  hooks  8 end-of-frame routines, removals, a pending scene load.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/MessageArg.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

struct ClassInfo;
class SceneLoader;
struct SceneLoadJob;

// A platform layer (physics, input, animation, render...) joins the frame at its stages.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void PollInput() {}
  virtual void StepPhysics(float /*stepLength*/) {}
  virtual void Animate(float /*deltaTime*/) {}
  virtual void Render() {}   // before the GUI hooks
  virtual void Present() {}  // after the GUI hooks
  virtual void ObjectDestroyed(SceneObject& /*object*/) {}
  // A behaviour with a trigger hook was enabled on this object.
  virtual void TriggerListenerEnabled(SceneObject& /*object*/) {}
  virtual void SceneUnloaded() {}
};

// Progress of a scene load started with LoadSceneAsync.
struct SceneLoadProgress {
  int sceneIndex = -1;
  float progress = 0.0f;  // 0 to 1
  bool isDone = false;
  bool failed = false;
};

class World {
 public:
  // assetsRoot: the folder holding scenes.json, scenes and templates.
  explicit World(std::string assetsRoot = "assets");
  World(const World&) = delete;
  ~World();

  static World& Current();
  static bool HasCurrent();

  // --- objects ---
  SceneObject& CreateObject(std::string_view name, Transform* parent = nullptr);
  // Copies an object tree (a template or a live object) with its behaviours and field values;
  // references into the tree are pointed at the copy. The copy is awake when this returns.
  SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                           Transform* parent = nullptr);
  // Removal at the end of this frame, or once `delay` game seconds have passed.
  void Destroy(SceneObject& object, float delay = 0.0f);
  void Destroy(Behaviour& behaviour, float delay = 0.0f);
  // Removal now: hooks run now; memory is reclaimed at the end of the frame.
  void DestroyImmediate(SceneObject& object);
  void DontDestroyOnLoad(SceneObject& object);

  SceneObject* Find(std::string_view name) const;  // active objects, by name or "A/B/C" path
  SceneObject* FindWithTag(Name tag) const;
  std::vector<SceneObject*> FindAllWithTag(Name tag) const;
  Behaviour* FindFirst(const ClassInfo& type) const;
  template <class T>
  T* FindFirst() const;
  template <class T>
  std::vector<T*> FindAll() const;
  const std::vector<SceneObject*>& RootObjects() const { return roots_; }
  int ObjectCount() const { return int(objects_.size()); }

  // Templates from assets/templates/<name>.json, loaded once; nullptr (and a log line) if absent.
  const SceneObject* Template(std::string_view name);

  // --- frames ---
  void Frame(float realDeltaTime);
  void AddModule(EngineModule* module);
  void RemoveModule(EngineModule* module);
  // A module that lives and dies with this world (game code's own per-world state); it joins
  // the frame like any other.
  EngineModule& AdoptModule(std::unique_ptr<EngineModule> module);
  // The first module of class T, or nullptr.
  template <class T>
  T* FindModule() const;
  TimeState& Time() { return time_; }
  RoutineScheduler& Routines() { return routines_; }
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // A by-name call from outside the frame (host callbacks, scripted input): delivered at the
  // start of the next frame to the named object's behaviours.
  void QueueCall(std::string objectName, Name operation, std::string argument = {});

  // --- delayed calls ---
  void Invoke(Behaviour& target, Name operation, float delay, float repeatRate);
  void CancelInvoke(const Behaviour& target, Name operation);  // empty name: all of them
  bool IsInvoking(const Behaviour& target, Name operation) const;

  // --- scenes ---
  int SceneCount() const;
  // The index of a scene by its file as listed ("scenes/menu.json"); -1 when it is not listed.
  int FindScene(std::string_view file) const;
  // The file scene `index` loads from; empty for an index that is not listed.
  std::string ScenePath(int index) const;
  int ActiveSceneIndex() const { return activeScene_; }
  // Loads now (replacing every object that is not persistent). False, with the reason in the
  // log and the old scene kept, if the scene can't be loaded.
  bool LoadSceneNow(int index);
  // Loads at the end of this frame.
  void LoadScene(int index);
  // Parses on a worker thread, then instances on the main thread; progress is readable.
  const SceneLoadProgress& LoadSceneAsync(int index);
  const SceneLoadProgress& AsyncProgress() const { return asyncProgress_; }
  // Headless runs want the same frames every time: an asynchronous load then finishes at the
  // end of the frame that started it, whatever the worker's speed.
  void SetFinishAsyncLoadsInFrame(bool finish) { finishAsyncLoadsInFrame_ = finish; }
  // Adds the objects of a scene file to the world (tests, tools). Empty string on success.
  std::string LoadSceneFile(const std::string& path);
  const std::string& AssetsRoot() const { return assetsRoot_; }

  // --- used by the engine's own layers ---
  void DispatchTrigger(SceneObject& object, uint32_t hook, Collider& other);
  void DispatchCollision(SceneObject& object, uint32_t hook, const Collision& collision);
  void DispatchControllerHit(SceneObject& object, const ControllerColliderHit& hit);
  void RunGuiHooks();

 private:
  friend class SceneObject;
  friend class Behaviour;
  friend class SceneLoader;
  friend class SceneBuilder;

  struct DelayedCall {
    Handle target;
    Name operation;
    double dueAt;
    float repeatRate;  // < 0: once
    bool cancelled;
  };
  struct PendingRemoval {
    Handle target;
    double dueAt;
    bool isBehaviour;
  };
  struct QueuedCall {
    std::string objectName;
    Name operation;
    std::string argument;
  };
  // One list per hook that the frame loop walks; removed entries are nulled, then swept.
  struct HookList {
    std::vector<Behaviour*> entries;
    bool dirty = false;
  };

  SceneObject& NewObject(std::string_view name, bool asTemplate = false);
  // Joins the world: roots list, activity, hooks. All trees read as active before any wakes.
  void Adopt(SceneObject& root) { AdoptAll({&root}); }
  void AdoptAll(const std::vector<SceneObject*>& roots);
  void ActivateTree(SceneObject& root) { ActivateTrees({&root}); }
  void ActivateTrees(const std::vector<SceneObject*>& roots);
  // Drops a tree that never joined the world (a load that failed halfway).
  void DiscardUnadopted(SceneObject& root);
  void BehaviourBecameActive(Behaviour& behaviour);
  void BehaviourBecameInactive(Behaviour& behaviour);
  void JoinHookLists(Behaviour& behaviour);
  void LeaveHookLists(Behaviour& behaviour);
  void TearDown(SceneObject& object);
  void TearDownBehaviour(Behaviour& behaviour);
  void RootsChanged(SceneObject& object);
  template <class Call>
  void RunHook(HookList& list, const Call& call);
  void SweepHookLists();
  void RunStarts();
  void DeliverQueuedCalls();
  void RunDelayedCalls();
  void ApplyRemovals();
  void FreeGraveyard();
  void UnloadScene();
  bool FinishSceneLoad(SceneLoadJob& job);
  void StepPhysics();

  std::string assetsRoot_;
  TimeState time_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<std::unique_ptr<Behaviour>> deadBehaviours_;  // freed at the end of the frame
  std::vector<std::unique_ptr<SceneObject>> templates_;     // originals, kept aside
  std::vector<std::pair<std::string, SceneObject*>> templatesByName_;
  std::vector<Behaviour*> pendingStarts_;
  HookList updates_, lateUpdates_, fixedUpdates_, guiHooks_;
  std::vector<DelayedCall> delayedCalls_;
  std::vector<PendingRemoval> removals_;
  std::vector<PendingRemoval> keptRemovals_;
  std::vector<Behaviour*> startingNow_;
  bool graveyardDirty_ = false;
  std::vector<QueuedCall> queuedCalls_;
  std::vector<EngineModule*> modules_;
  std::vector<std::unique_ptr<EngineModule>> ownedModules_;
  std::vector<std::string> sceneFiles_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  std::unique_ptr<SceneLoadJob> asyncJob_;
  SceneLoadProgress asyncProgress_;
  double physicsAccumulator_ = 0.0;
  int iterating_ = 0;  // > 0 while a hook list is walked
  bool quitRequested_ = false;
  bool finishAsyncLoadsInFrame_ = false;
  World* previous_ = nullptr;
};

template <class T>
T* World::FindFirst() const {
  for (const auto& object : objects_) {
    if (!object->ActiveInHierarchy() || object->IsDestroyed()) continue;
    if (T* found = object->GetBehaviour<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* World::FindModule() const {
  for (EngineModule* module : modules_)
    if (auto* found = dynamic_cast<T*>(module)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> World::FindAll() const {
  std::vector<T*> found;
  for (const auto& object : objects_) {
    if (!object->ActiveInHierarchy() || object->IsDestroyed()) continue;
    for (Behaviour* behaviour : object->Behaviours())
      if (T* match = dynamic_cast<T*>(behaviour)) found.push_back(match);
  }
  return found;
}
