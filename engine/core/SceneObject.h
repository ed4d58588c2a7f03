#pragma once
// A scene object: name, tag, layer, active flag, one transform and its behaviours in attach
// order. Objects are made and removed through the World (CreateObject, Instantiate, Destroy).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Name.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Behaviour;
class World;
struct ClassInfo;

class SceneObject {
 public:
  std::string name;
  Name tag{"Untagged"};
  int layer = 0;
  // Never moves: eligible for mesh combining and the nav mesh.
  bool isStatic = false;

  Transform transform{*this};

  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  Handle GetHandle() const { return handle_; }
  World& GetWorld() const { return *world_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(Name otherTag) const { return tag == otherTag; }
  // The names from the root down ("Enemies/Level0/Soldier1"), as scene data and the log name it.
  std::string Path() const;
  // Kept through scene loads.
  bool IsPersistent() const { return persistent_; }
  // Template originals are kept aside: never active, never found, never called.
  bool IsTemplate() const { return template_; }
  bool IsDestroyed() const { return destroyed_; }

  // Behaviours. A class must be registered with the reflection table to be added.
  Behaviour* AddBehaviour(const ClassInfo& type);
  template <class T>
  T* AddBehaviour();
  const std::vector<Behaviour*>& Behaviours() const { return behaviours_; }
  // First behaviour that is a T (a class or an interface), here / here or below / here or above.
  template <class T>
  T* GetBehaviour() const;
  template <class T>
  T* GetBehaviourInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetBehaviourInParent() const;
  template <class T>
  void GetBehavioursInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  Behaviour* GetBehaviour(const ClassInfo& type) const;

  // Called by Transform when the parent changes: activity in the hierarchy may change.
  void HierarchyChanged();

 private:
  friend class World;
  friend class SceneLoader;
  friend class SceneBuilder;
  friend class Behaviour;
  explicit SceneObject(World& world);
  template <class Visit>
  void VisitTree(bool includeInactive, const Visit& visit) const;

  World* world_;
  Handle handle_;
  std::vector<Behaviour*> behaviours_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set once the object joins the world
  bool persistent_ = false;
  bool template_ = false;
  bool adopted_ = false;  // joined the world (not a template, not half-built)
  bool destroyed_ = false;
};

template <class T>
struct ClassTag {
  static inline const ClassInfo* info = nullptr;
};

template <class T>
T* SceneObject::AddBehaviour() {
  return static_cast<T*>(AddBehaviour(*ClassTag<T>::info));
}

template <class T>
T* SceneObject::GetBehaviour() const {
  for (Behaviour* behaviour : behaviours_)
    if (T* found = dynamic_cast<T*>(behaviour)) return found;
  return nullptr;
}

template <class Visit>
void SceneObject::VisitTree(bool includeInactive, const Visit& visit) const {
  if (!includeInactive && !activeInHierarchy_) return;
  if (!visit(*this)) return;
  for (Transform* child : transform.Children()) child->Owner().VisitTree(includeInactive, visit);
}

template <class T>
T* SceneObject::GetBehaviourInChildren(bool includeInactive) const {
  T* result = nullptr;
  VisitTree(includeInactive, [&](const SceneObject& object) {
    if (!result) result = object.GetBehaviour<T>();
    return result == nullptr;
  });
  return result;
}

template <class T>
void SceneObject::GetBehavioursInChildren(std::vector<T*>& out, bool includeInactive) const {
  VisitTree(includeInactive, [&](const SceneObject& object) {
    for (Behaviour* behaviour : object.behaviours_)
      if (T* found = dynamic_cast<T*>(behaviour)) out.push_back(found);
    return true;
  });
}

template <class T>
T* SceneObject::GetBehaviourInParent() const {
  for (const Transform* t = &transform; t; t = t->Parent())
    if (T* found = t->Owner().GetBehaviour<T>()) return found;
  return nullptr;
}
