/*
 * Passes reads and writes of progress values to the current store and repairs bad ones in a single
 * pass. The store is looked up afresh on each call, so no pointer to it is kept here. For the
 * repair, KeyRules gives each key a type, range and fallback, Problem judges one entry by its
 * rule, and ResetInvalidKeys overwrites entries that fail. Plain reads do no checking, so the
 * repair has to run before other code relies on the values.
 */
#include "game/flow/Progress.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

std::string ProgressKeys::Gun(int armoryIndex) {
  return "Gun" + std::to_string(armoryIndex);
}

namespace Progress {
namespace {
// Each call made without an open store logs its own error; callers must test the result for null.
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

// Uses the store's own add, because GetInt followed by SetInt could lose an addition made between
// the two.
void AddInt(std::string_view key, int amount) {
  if (Store* store = Current()) store->AddInt(key, amount);
}

namespace {
struct KeyRule {
  std::string key;
  Store::Entry::Type type;
  double lowest, highest;  // inclusive
  double fallback;         // what the key is reset to
};

// A double holds the int limits exactly: -kAnyInt - 1 is -2147483648, the lowest int.
constexpr double kAnyInt = 2147483647.0;
// Bounds both the Gun keys and SelectedWeapon; a seventh gun would go unchecked until this is
// raised.
constexpr int kArmoryGuns = 6;

std::vector<KeyRule> KeyRules() {
  using Type = Store::Entry::Type;
  // Defaults are the values a fresh install plays with: the first-run volume and sensitivity,
  // the free starting gun; everything else starts at its absent value.
  std::vector<KeyRule> rules = {
      {ProgressKeys::First, Type::Int, 0, 1, 0},
      {ProgressKeys::Sound, Type::Float, 0, 1, 1.0},
      {ProgressKeys::Senstivity, Type::Float, 0, 1, 0.5},
      {ProgressKeys::SelectedWeapon, Type::Int, 0, kArmoryGuns - 1, 0},
      {ProgressKeys::SelectedLevel, Type::Int, 0, kAnyInt, 0},
      {ProgressKeys::LevelUnlocked, Type::Int, 0, kAnyInt, 0},
      {ProgressKeys::TotalGold, Type::Int, 0, kAnyInt, 0},
      {ProgressKeys::TotalCash, Type::Int, -kAnyInt - 1, kAnyInt, 0},
      {ProgressKeys::SurGV, Type::Int, 0, 1, 0},
  };
  for (int gun = 0; gun < kArmoryGuns; ++gun)
    rules.push_back({ProgressKeys::Gun(gun), Type::Int, 0, 1, gun == 0 ? 1.0 : 0.0});
  return rules;
}

// What is wrong with the stored entry, or empty when it is fine.
std::string Problem(const Store::Entry& entry, const KeyRule& rule) {
  using Type = Store::Entry::Type;
  if (entry.type != rule.type)
    return rule.type == Type::Int ? "not a whole number" : "not a number";
  if (!entry.fits) return "a value beyond its type";
  double value = entry.type == Type::Int ? double(entry.intValue) : double(entry.floatValue);
  // Negated so that NaN, which fails both comparisons, is rejected too.
  if (!(value >= rule.lowest && value <= rule.highest)) return "a value out of its range";
  return {};
}
}  // namespace

void ResetInvalidKeys() {
  Store* store = Current();
  if (!store) return;
  const std::vector<KeyRule> rules = KeyRules();
  // Visits only entries that exist, so an absent key stays absent. A Gun0 holding 7 becomes 1, a
  // Gun3 holding 7 becomes 0.
  for (const Store::Entry& entry : store->Entries()) {
    auto rule = std::find_if(rules.begin(), rules.end(),
                             [&](const KeyRule& r) { return r.key == entry.key; });
    if (rule == rules.end()) continue;
    std::string problem = Problem(entry, *rule);
    if (problem.empty()) continue;
    Log::Warning("Progress: \"" + entry.key + "\" held " + problem + "; reset to its default");
    if (rule->type == Store::Entry::Type::Int) {
      store->SetInt(entry.key, int(rule->fallback));
    } else {
      store->SetFloat(entry.key, float(rule->fallback));
    }
  }
}
}  // namespace Progress
