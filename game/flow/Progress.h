#pragma once
// The progress keys: everything the game keeps between runs. Keys are case-sensitive and
// spelled as the store has always held them ("Senstivity" included). Absent keys read 0.
#include <string>
#include <string_view>

namespace ProgressKeys {
inline constexpr const char* First = "first";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* Senstivity = "Senstivity";
inline constexpr const char* SelectedWeapon = "SelectedWeapon";
inline constexpr const char* SelectedLevel = "SelectedLevel";
inline constexpr const char* LevelUnlocked = "LevelUnlocked";
inline constexpr const char* TotalGold = "TotalGold";
inline constexpr const char* TotalCash = "TotalCash";
inline constexpr const char* SurGV = "SurGV";
// "Gun0" to "Gun5": 1 when that armory gun is unlocked.
std::string Gun(int armoryIndex);
}  // namespace ProgressKeys

// Reads and writes of the current store; with no store open, reads are 0 and writes are lost
// (and logged by the caller's store). Each write is committed at once.
namespace Progress {
int GetInt(std::string_view key);
float GetFloat(std::string_view key);
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
// One atomic change of the stored value, saturating at the int range: copies of the game
// adding at once all count, and gold never wraps.
void AddInt(std::string_view key, int amount);
// Resets each progress key holding a value of the wrong type or out of its range to its
// default, with a warning naming it; every other key is kept. Run once the store is open.
void ResetInvalidKeys();
}  // namespace Progress
