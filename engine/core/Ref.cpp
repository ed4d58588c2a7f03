#include "engine/core/Ref.h"

#include <vector>

namespace {
struct Slot {
  SceneObject* object = nullptr;
  Behaviour* behaviour = nullptr;
  uint32_t generation = 1;
};

struct SlotTable {
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> free;

  Handle Take() {
    uint32_t index;
    if (!free.empty()) {
      index = free.back();
      free.pop_back();
    } else {
      index = uint32_t(slots.size());
      slots.emplace_back();
    }
    return {index, slots[index].generation};
  }

  const Slot* Find(Handle handle) const {
    if (handle.slot == 0 || handle.slot >= slots.size()) return nullptr;
    const Slot& slot = slots[handle.slot];
    return slot.generation == handle.generation ? &slot : nullptr;
  }
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}
}  // namespace

namespace Handles {

Handle Acquire(SceneObject* object) {
  Handle handle = Table().Take();
  Table().slots[handle.slot].object = object;
  return handle;
}

Handle Acquire(Behaviour* behaviour) {
  Handle handle = Table().Take();
  Table().slots[handle.slot].behaviour = behaviour;
  return handle;
}

void Release(Handle handle) {
  SlotTable& table = Table();
  if (!table.Find(handle)) return;
  Slot& slot = table.slots[handle.slot];
  slot = Slot{nullptr, nullptr, slot.generation + 1};
  table.free.push_back(handle.slot);
}

SceneObject* ResolveObject(Handle handle) {
  const Slot* slot = Table().Find(handle);
  return slot ? slot->object : nullptr;
}

Behaviour* ResolveBehaviour(Handle handle) {
  const Slot* slot = Table().Find(handle);
  return slot ? slot->behaviour : nullptr;
}

}  // namespace Handles
