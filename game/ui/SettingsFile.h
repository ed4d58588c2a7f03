#pragma once
// What a desktop player sets and expects kept across runs: key bindings, mouse sensitivity,
// invert Y, field of view, full screen, vertical sync, graphics quality and the music and effects
// volumes (under the master volume, which the store keeps as the game's own). Kept apart from the
// progress store (which holds progress and the game's own two settings, volume and look
// sensitivity) in a plain text file in the XDG config folder, $XDG_CONFIG_HOME/salvo/settings.conf
// (default
// ~/.config/salvo/settings.conf), that a player may read, edit or delete:
//
//   # Salvo settings
//   mouseSensitivity = 1
//   invertY = 0
//   bind Crouch = C GamepadB
//
// A file that can't be read as such is moved aside with a timestamp, reported in the log and
// on the menu, and the defaults are used: nothing is lost silently.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

class InputSystem;
class Slider;
class Text;

struct PlayerSettings {
  struct Binding {
    std::string button;
    std::vector<std::string> keys;
  };

  float mouseSensitivity = 1.0f;  // pointer motion, times
  bool invertY = false;
  float fieldOfView = 60.0f;  // the main view at rest, vertical degrees
  bool fullScreen = false;
  bool vSync = true;
  int quality = -1;          // -1: what the machine starts with
  float musicVolume = 0.7f;  // 0..1, of the master volume
  float effectsVolume = 1.0f;
  std::vector<Binding> bindings;  // only the buttons the player bound differently

  // The settings of this run; Load and the settings rows change them, Save keeps them.
  static PlayerSettings& Current();
  static std::string DefaultPath();
  static const std::string& Path();
  // The notice of a damaged file moved aside this run, or empty.
  static const std::string& Notice();

  // Reads `path` into Current(): a missing file gives the defaults; a damaged one is moved
  // aside and reported. False only when a damaged file could not be moved aside.
  static bool Load(const std::string& path);
  // Writes Current() to the file; false, with a log line, if it can't be written.
  static bool Save();
  // Puts Current() into effect: bindings and pointer into the input, the screen, the quality.
  static void Apply(InputSystem& input);
  // The input's bindings now, into Current() (after a row changed one).
  static void TakeBindings(const InputSystem& input);
};

// F11 switches full screen anywhere, and the choice is kept.
class FullScreenKey : public EngineModule {
 public:
  void Animate(float) override;
};

// One row of the menu's settings panel: shows a kept setting and changes it.
class PlayerSettingRow : public Behaviour {
 public:
  // "MouseSensitivity", "InvertY", "FieldOfView", "FullScreen", "VSync", "Quality",
  // "MusicVolume" or "EffectsVolume".
  std::string setting;
  Ref<Text> Value;
  Ref<Slider> VolumeSlider;  // a volume row's slider, set to the kept volume at the start

  void Start() override;
  void Update() override;
  void Left();
  void Right();
  void SetVolume(float volume);  // the slider's value changed
  void ResetKeyBindings();
  static void Reflect(ClassBuilder<PlayerSettingRow>& c);

 private:
  void ShowVolume();
};

// One row of the controls list: the keys and gamepad buttons of a virtual button. Pressing the
// row waits for the next key or gamepad button (Esc cancels), binds it in place of the row's
// keys of that device, and keeps it; a key bound to two buttons is shown on both rows.
class KeyBindingRow : public Behaviour {
 public:
  std::string button;
  Ref<Text> Keys;
  Ref<Text> Pad;
  Ref<Text> Conflict;
  bool listening = false;

  void Update() override;
  void Listen();
  static void Reflect(ClassBuilder<KeyBindingRow>& c);

 private:
  int armedFrames_ = 0;  // the click that started listening is not the key
};

void RegisterSettingsFileClasses();
