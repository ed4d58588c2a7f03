#pragma once
// What the HUD's buttons reach besides the HUD itself. The HUD is a template instanced by the
// level's scene, so its buttons cannot name the scene's objects; they call these instead.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class HUDManager;
class Text;

// Forwards a button's call to the level manager of the scene: an onClick entry
// {"target": <this object>, "operation": "Send", "argument": "PauseButton"} runs
// LevelManager::PauseButton.
class LevelCalls : public Behaviour {
 public:
  void Send(const std::string& operation);
  static void Reflect(ClassBuilder<LevelCalls>& c);
};

// A key that presses the button on its object while the button is on screen, so every button
// a desktop player needs works without the pointer (which is captured while aiming).
class ButtonKey : public Behaviour {
 public:
  Name key;
  Name alternateKey;

  void Update() override;
  static void Reflect(ClassBuilder<ButtonKey>& c);
};

// The key help: hidden for good once touch input is on, where it tells of no key there is and
// would lie under the touch controls. While a car is driven it tells the driving keys, and the
// walking keys again once the player is out.
// Its texts name each rebindable button as {Button}; on its first frame every such name becomes
// the button's keyboard key as bound now ({Reload} reads "R", or "T" once reload is moved).
class KeyboardHelp : public Behaviour {
 public:
  Ref<Text> Keys;
  std::string drivingKeys;

  void Start() override;
  void LateUpdate() override;
  static void Reflect(ClassBuilder<KeyboardHelp>& c);

 private:
  static std::string WithBoundKeys(const std::string& format);

  Ref<HUDManager> hud_;
  std::string walkingKeys_;
  std::string drivingKeys_;
  bool showsDriving_ = false;
};

// Shows, hides or flips a panel (a panel that is off can't receive calls itself).
class TogglePanel : public Behaviour {
 public:
  Ref<SceneObject> panel;

  void OnEnable() override;
  void OnDisable() override;
  void Show();
  void Hide();
  void Toggle();
  static void Reflect(ClassBuilder<TogglePanel>& c);

  // A panel of a live toggle is on screen: the pointer is needed for it.
  static bool AnyPanelShown();
};
