/*
 * Gives the HUD's buttons and key help their behaviour. A button's call either goes on by
 * operation name to the level manager or switches a panel object, and a key press can stand in for
 * a click on the button of the same object. The key help builds both of its texts at start, then
 * swaps them as the HUD reports driving. Enabled panel toggles share one list, which answers
 * whether a panel is on screen.
 */
#include "game/ui/HudButtons.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Widgets.h"
#include "game/flow/LevelManager.h"
#include "game/ui/HUDManager.h"

void LevelCalls::Send(const std::string& operation) {
  LevelManager* level = LevelManager::m_instance.Get();
  if (!level) {
    Log::Warning("No level manager for \"" + operation + "\"");
    return;
  }
  // The operation is looked up by its text at run time, so a misspelt name shows only as this
  // logged error.
  if (!level->Call(Name(operation)))
    Log::Error("LevelManager has no operation \"" + operation + "\"");
}

void LevelCalls::Reflect(ClassBuilder<LevelCalls>& c) {
  c.Operation<&LevelCalls::Send>("Send");
}

void ButtonKey::Update() {
  // Both keys going down in one frame still give a single press.
  bool pressed = (!key.IsEmpty() && Input::GetKeyDown(key)) ||
                 (!alternateKey.IsEmpty() && Input::GetKeyDown(alternateKey));
  if (!pressed) return;
  if (Button* button = Owner().GetBehaviour<Button>(); button && button->IsEnabled())
    button->Press();
}

void ButtonKey::Reflect(ClassBuilder<ButtonKey>& c) {
  c.Field<&ButtonKey::key>("key").Field<&ButtonKey::alternateKey>("alternateKey");
}

void KeyboardHelp::Start() {
  hud_ = Owner().GetWorld().FindFirst<HUDManager>();
  Text* label = Keys.Get();
  // Without a label drivingKeys_ stays empty, so LateUpdate finds no change and never reaches
  // SetLabel.
  if (!label) return;
  walkingKeys_ = WithBoundKeys(label->text);
  drivingKeys_ = WithBoundKeys(drivingKeys);
  SetLabel(label, walkingKeys_);
}

// Each {Button} of a help text becomes the button's keyboard key as bound now.
std::string KeyboardHelp::WithBoundKeys(const std::string& format) {
  InputSystem* input = InputSystem::Current();
  if (!input) return format;
  std::string shown;
  size_t at = 0;
  // In "Press {Reload} now" the brace opens at 6 and closes at 13, so the six characters from 7
  // are the button name and copying resumes at 14. An unclosed brace ends the loop, and the tail
  // is kept as written.
  for (size_t open; (open = format.find('{', at)) != std::string::npos;) {
    size_t close = format.find('}', open);
    if (close == std::string::npos) break;
    shown.append(format, at, open - at);
    std::string_view key = "-";
    for (Name bound : input->BoundKeys(Name(format.substr(open + 1, close - open - 1)))) {
      // A button bound only to gamepad inputs keeps the "-".
      if (bound.Text().rfind("Gamepad", 0) == 0) continue;
      key = InputSystem::KeyLabel(bound);
      break;
    }
    shown += key;
    at = close + 1;
  }
  shown.append(format, at, std::string::npos);
  return shown;
}

void KeyboardHelp::LateUpdate() {
  if (TouchControls::Enabled()) {
    Owner().SetActive(false);
    return;
  }
  HUDManager* hud = hud_.Get();
  bool driving = hud && hud->CarDriven() && !drivingKeys_.empty();
  if (driving == showsDriving_) return;
  showsDriving_ = driving;
  SetLabel(Keys.Get(), driving ? drivingKeys_ : walkingKeys_);
}

void KeyboardHelp::Reflect(ClassBuilder<KeyboardHelp>& c) {
  c.Field<&KeyboardHelp::Keys>("Keys").Field<&KeyboardHelp::drivingKeys>("drivingKeys");
}

namespace {
// The list holds raw pointers, so a toggle must leave it in OnDisable before it is destroyed.
std::vector<TogglePanel*>& LiveToggles() {
  static std::vector<TogglePanel*> toggles;
  return toggles;
}
}  // namespace

void TogglePanel::OnEnable() {
  LiveToggles().push_back(this);
}

void TogglePanel::OnDisable() {
  auto& toggles = LiveToggles();
  toggles.erase(std::remove(toggles.begin(), toggles.end(), this), toggles.end());
}

bool TogglePanel::AnyPanelShown() {
  for (const TogglePanel* toggle : LiveToggles())
    if (toggle->panel && toggle->panel->ActiveInHierarchy()) return true;
  return false;
}

void TogglePanel::Show() {
  if (panel) panel->SetActive(true);
}

void TogglePanel::Hide() {
  if (panel) panel->SetActive(false);
}

void TogglePanel::Toggle() {
  if (panel) panel->SetActive(!panel->ActiveSelf());
}

void TogglePanel::Reflect(ClassBuilder<TogglePanel>& c) {
  c.Field<&TogglePanel::panel>("panel")
      .Operation<&TogglePanel::Show>("Show")
      .Operation<&TogglePanel::Hide>("Hide")
      .Operation<&TogglePanel::Toggle>("Toggle");
}
