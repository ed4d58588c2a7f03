/*
 * Reads, runs and reports the debug console's commands. The input fields store a word and a value
 * through SetInputField and SetValue; a submit calls ChangeValueCommand, which starts RunCommand
 * and then prints the entries it listed. RunCommand finds the word's position in the scene's table
 * and switches on that number, so reordering the table changes what the words do. entries is the
 * only channel between running and printing, and it is emptied after each print.
 */
#include "game/ui/Console.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/explosives/HandExplosives.h"
#include "game/player/HealthControllerPlayer.h"
#include "game/player/SlowMotion.h"
#include "game/ui/HUDManager.h"
#include "game/ui/ManagerScore.h"
#include "game/weapons/ScriptWeapon.h"

namespace {
constexpr size_t kMostEntries = 50;
// The output keeps its latest lines, as many as its panel shows.
constexpr size_t kOutputLines = 16;
constexpr int kExplosivesGiven = 3;
constexpr int kConsoleDamage = 500;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Drops the oldest lines of `text` (each ending with a line break) beyond the last `lines`.
void KeepLastLines(std::string& text, size_t lines) {
  // With "a", "b" and "c" on three lines and two to keep, start steps from the last break at 5 to
  // 3 and then 1, and erasing two characters leaves "b" and "c". The final break is stepped over
  // because it ends a line and does not begin another.
  size_t start = text.size();
  if (!text.empty() && text.back() == '\n') --start;
  for (size_t i = 0; i < lines; ++i) {
    // At 0, start - 1 would wrap round and search the whole text again.
    size_t previous = start == 0 ? std::string::npos : text.rfind('\n', start - 1);
    // Fewer lines than the limit: nothing is dropped.
    if (previous == std::string::npos) return;
    start = previous;
  }
  text.erase(0, start + 1);
}
}  // namespace

std::optional<float> ParseConsoleNumber(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // from_chars does not accept a leading plus, so one is removed by hand; the next check refuses a
  // second one and a plus with nothing after it.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  float number = 0.0f;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The end must be reached, so "12abc" is refused rather than read as 12. from_chars also accepts
  // words such as "inf" and "nan", which the finite check turns away.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
    return std::nullopt;
  return number;
}

// ---------------------------------------------------------------------------------------

void ConsoleInputSubmit::Start() {
  // A HUD set in the scene data is kept.
  if (!HUD) HUD = Owner().GetWorld().FindFirst<HUDManager>();
}

void ConsoleInputSubmit::OnSubmit() {
  // The field's own handling comes first so that the HUD has the submitted text before the command
  // runs.
  InputField::OnSubmit();
  if (HUDManager* hud = HUD.Get()) hud->ChangeValueCommand();
}

void ConsoleInputSubmit::Reflect(ClassBuilder<ConsoleInputSubmit>& c) {
  c.Field<&ConsoleInputSubmit::HUD>("HUD");
}

// ---------------------------------------------------------------------------------------

void HUDManager::ChangeValueCommand() {
  // For a command's lines to appear in this same call, RunCommand must have run as far as its
  // first wait before the loop below reads entries. That is why its cases list their entries
  // before any wait.
  StartRoutine(RunCommand());
  if (Text* output = OutputText.Get()) {
    for (const ConsoleEntryFps& entry : entries) {
      output->text += "<color=green>";
      output->text += entry.text;
      output->text += "</color><color=yellow>";
      output->text += entry.note;
      output->text += "</color> <color=cyan>";
      output->text += entry.text2;
      output->text += "</color>\n";
    }
    KeepLastLines(output->text, kOutputLines);
  }
  entries.clear();
}

// Empties the stored command, the value and the two fields. It does not hide ConsoleRoot, whose
// visibility is switched in ToggleConsole.
void HUDManager::CloseConsole() {
  inputField.clear();
  value.clear();
  if (clearTextFromConsole) entries = {};
  // What the fields show is what will run next.
  if (CommandInput) CommandInput->SetText({});
  if (ValueInput) ValueInput->SetText({});
}

void HUDManager::ToggleConsole() {
  if (!ConsoleRoot) return;
  // The key that opens and closes the console never types itself into it.
  for (InputField* field : {CommandInput.Get(), ValueInput.Get()})
    if (field && !field->text.empty() && field->text.back() == '`')
      field->SetText(field->text.substr(0, field->text.size() - 1));
  bool open = !ConsoleRoot->ActiveSelf();
  ConsoleRoot->SetActive(open);
  // The field is focused after its root has been made active.
  if (open && CommandInput) CommandInput->ActivateInputField();
}

void HUDManager::SetInputField(const std::string& text) {
  inputField = text;
}

void HUDManager::SetValue(const std::string& text) {
  value = text;
}

Routine HUDManager::RunCommand() {
  // Copies the word now, because the time scale command clears inputField before its line is
  // listed.
  ConsoleEntryFps entry{inputField, {}, {}};
  int command = -1;
  for (size_t i = 0; i < variable.size(); ++i) {
    // The first match wins when a word appears twice, and the whole word must match, including its
    // case.
    if (variable[i] == inputField) {
      command = int(i);
      break;
    }
  }
  const std::optional<float> number = ParseConsoleNumber(value);
  // Reads *number without a check, so it may be called only where number is known to hold a value.
  auto listParsed = [&](const char* note) {
    entry.note = note;
    entry.text2 = FormatNumber(*number);
    entries.push_back(entry);
  };
  // Lists its line even when there is no explosives component to change.
  auto giveExplosives = [&](int kind, const char* note, const char* name) {
    if (ScriptExplosives* explosives = Explosives.Get()) {
      explosives->explType = Exposives(kind);
      explosives->grenadeCount = kExplosivesGiven;
    }
    entry.note = note;
    entry.text2 = name;
    entries.push_back(entry);
  };
  HealthControllerPlayer* health = PlayerHealth();

  switch (command) {
    case 0:
      entries.push_back(entry);
      // The command is echoed even without a number; the note is added to the entry already in the
      // list.
      if (number) {
        if (ScriptWeapon* weapon = WeaponInHand()) weapon->bulletSpeed = *number;
        entries.back().note = "- speed changed to";
        entries.back().text2 = FormatNumber(*number);
      }
      break;
    case 1:
      Log::Info("exit");
      Quit();
      break;
    case 2:
      entry.note = " -  changed to ";
      entry.text2 = "Fantastic";
      entries.push_back(entry);
      break;
    case 3:
      entry.note = " -  changed to ";
      entry.text2 = "Fastest";
      entries.push_back(entry);
      break;
    case 4:
      if (number)
        if (ScriptWeapon* weapon = WeaponInHand())
          weapon->numberOfClips = Math::TruncateToInt(*number);
      break;
    case 5:
      if (number) {
        Time::SetTargetFrameRate(Math::TruncateToInt(*number));
        listParsed(" - max frame rate set to ");
      }
      break;
    case 6:
      if (number) {
        Time::SetTimeScale(*number);
        // Has to come before the entry is added, since it may empty entries.
        CloseConsole();
        // Lists the scale the game took, which is held to its range.
        entry.note = " - TimeScale set to ";
        entry.text2 = FormatNumber(Time::TimeScale());
        entries.push_back(entry);
      }
      break;
    case 7:
      giveExplosives(kExplosivesGrenades, " - Explosives changed to ", "Grenades");
      break;
    case 8:
      giveExplosives(kExplosivesClaymore, " - Explosives changed to ", "Claymore");
      break;
    case 9:
      giveExplosives(kExplosivesSticky, " - Explosives changed to Sticky ", "Sticky");
      break;
    case 10:
      if (number) {
        if (ManagerScore* score = ScoreManager.Get()) {
          score->killedEnemies += 1;
          score->waitTime = 1.0f;
          // Only the whole part is added to the score: 12.9 adds 12.
          score->finalScore += float(Math::TruncateToInt(*number));
        }
        listParsed(" Cash + ");
      }
      break;
    case 11:
      if (health) health->ApplyDamage(kConsoleDamage);
      break;
    case 12:
      entries.push_back({"List of available commands:", {}, {}});
      for (size_t i = 0; i + 1 < variable.size(); ++i)
        entries.push_back({{}, std::to_string(i) + ":  " + variable[i], {}});
      break;
    case 13:
      if (number && health) {
        // Sets the maximum along with the current points so that the two agree.
        health->hitPoints = *number;
        health->maximumHitPoints = *number;
      }
      break;
    case 14:
      if (OutputText) OutputText->text.clear();
      break;
    case 15:
      if (SlowMotionNew* slowMotion = Owner().GetWorld().FindFirst<SlowMotionNew>()) {
        slowMotion->Toggle();
        // Read after the toggle, so the note describes the resulting scale; anything below 1
        // counts as on.
        entry.note = Time::TimeScale() < 1.0f ? " - slow motion on" : " - slow motion off";
        entries.push_back(entry);
      }
      break;
    case -1:
      // Reached when no word matched, which includes an empty input unless the table holds an
      // empty word.
      entry.note = " - is not recognized command";
      entries.push_back(entry);
      co_await NextFrame();
      break;
    default:  // a word past the table's commands
      break;
  }
  if (entries.size() > kMostEntries) entries.erase(entries.begin());
  co_await Wait(1.0f);
}
