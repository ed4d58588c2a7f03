#include "game/flow/Progress.h"

#include "engine/core/Log.h"
#include "engine/store/Store.h"

std::string ProgressKeys::Gun(int armoryIndex) {
  return "Gun" + std::to_string(armoryIndex);
}

namespace Progress {
namespace {
Store* Current() {
  Store* store = Store::Current();
  if (!store) Log::Error("Progress store used before it was opened");
  return store;
}
}  // namespace

int GetInt(std::string_view key) {
  Store* store = Current();
  return store ? store->GetInt(key) : 0;
}

float GetFloat(std::string_view key) {
  Store* store = Current();
  return store ? store->GetFloat(key) : 0.0f;
}

void SetInt(std::string_view key, int value) {
  if (Store* store = Current()) store->SetInt(key, value);
}

void SetFloat(std::string_view key, float value) {
  if (Store* store = Current()) store->SetFloat(key, value);
}

void AddInt(std::string_view key, int amount) {
  SetInt(key, GetInt(key) + amount);
}
}  // namespace Progress
