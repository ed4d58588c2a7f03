#pragma once
// Ref<T>: a handle (slot + generation) to a scene object or a behaviour. Once its target is
// removed the slot's generation moves on and every old handle reads as empty; nothing dangles.
#include <cstdint>
#include <type_traits>

class SceneObject;
class Behaviour;

struct Handle {
  uint32_t slot = 0;  // slot 0 is never used: a default handle is empty
  uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
};

namespace Handles {
Handle Acquire(SceneObject* object);
Handle Acquire(Behaviour* behaviour);
void Release(Handle handle);

// The slot table, read inline: resolving a handle is two loads and a compare.
struct Slot {
  SceneObject* object = nullptr;
  Behaviour* behaviour = nullptr;
  uint32_t generation = 1;
};
extern const Slot* slots;
extern uint32_t slotCount;

inline const Slot* Find(Handle handle) {
  if (handle.slot >= slotCount) return nullptr;
  const Slot& slot = slots[handle.slot];
  return slot.generation == handle.generation ? &slot : nullptr;
}
inline SceneObject* ResolveObject(Handle handle) {
  const Slot* slot = Find(handle);
  return slot ? slot->object : nullptr;
}
inline Behaviour* ResolveBehaviour(Handle handle) {
  const Slot* slot = Find(handle);
  return slot ? slot->behaviour : nullptr;
}
}  // namespace Handles

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* target) {        // NOLINT: a raw pointer of the moment becomes a lasting handle
    if (target) handle_ = target->GetHandle();
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : handle_(other.GetHandle()) {}  // NOLINT

  static Ref FromHandle(Handle handle) {
    Ref ref;
    ref.handle_ = handle;
    return ref;
  }

  T* Get() const {
    if constexpr (std::is_same_v<T, SceneObject>) {
      return Handles::ResolveObject(handle_);
    } else {
      return static_cast<T*>(Handles::ResolveBehaviour(handle_));
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return handle_ == other.handle_; }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { handle_ = {}; }
  Handle GetHandle() const { return handle_; }

 private:
  Handle handle_;
};
