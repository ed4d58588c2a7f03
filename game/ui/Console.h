#pragma once
// The debug console's input: a text field whose Return, after the field's own submit
// handling, runs the HUD's pending command (HUDManager::ChangeValueCommand). The command
// words are scene data (HUDManager::variable); the command is the word's position there:
//
//   0 bullet speed of the weapon in hand   1 quit   2, 3 quality notes   4 magazines in reserve
//   5 target frame rate   6 time scale (closes the console)   7 grenades   8 claymores
//   9 sticky bombs   10 cash   11 500 damage to the player   12 list the commands
//   13 player hit points   14 clear the output   15 slow motion on or off
#include <optional>
#include <string_view>

#include "engine/ui/Widgets.h"

class HUDManager;

class ConsoleInputSubmit : public InputField {
 public:
  Ref<HUDManager> HUD;  // found on the first frame when not set

  void Start() override;
  void OnSubmit() override;
  static void Reflect(ClassBuilder<ConsoleInputSubmit>& c);
};

// The console's number reading: the whole text (spaces around it allowed) as a finite float.
std::optional<float> ParseConsoleNumber(std::string_view text);
