/*
 * Hands out slots in a growing table and takes them back for reuse. Each slot carries a
 * generation, which tells a current handle from one whose target was released.
 */
#include "engine/core/Ref.h"

#include <vector>

namespace Handles {

const Slot* slots = nullptr;
uint32_t slotCount = 0;

namespace {
// Slot 0 is never handed out, and a default handle's generation 0 never matches a slot.
struct SlotTable {
  std::vector<Slot> entries{Slot{}};
  std::vector<uint32_t> free;

  SlotTable() { Publish(); }
  void Publish() {
    // Growing the vector may move its entries, so the pointer read by Find must be refreshed after
    // each append.
    slots = entries.data();
    slotCount = uint32_t(entries.size());
  }
  Handle Take() {
    uint32_t index;
    if (!free.empty()) {
      index = free.back();
      free.pop_back();
    } else {
      index = uint32_t(entries.size());
      entries.emplace_back();
      Publish();
    }
    return {index, entries[index].generation};
  }
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}
}  // namespace

Handle Acquire(SceneObject* object) {
  Handle handle = Table().Take();
  Table().entries[handle.slot].object = object;
  return handle;
}

Handle Acquire(Behaviour* behaviour) {
  Handle handle = Table().Take();
  Table().entries[handle.slot].behaviour = behaviour;
  return handle;
}

void Release(Handle handle) {
  SlotTable& table = Table();
  // A stale or repeated release stops here, so no slot enters the free list twice.
  if (!Find(handle) || handle.slot == 0) return;
  Slot& slot = table.entries[handle.slot];
  // After a release, {5, 1} no longer matches slot 5, whose next owner gets {5, 2}.
  slot = Slot{nullptr, nullptr, slot.generation + 1};
  table.free.push_back(handle.slot);
}

}  // namespace Handles
