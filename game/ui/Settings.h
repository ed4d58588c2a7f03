#pragma once
// Three small screen elements of a level: the settings rows (each shows one setting of the
// HUD and cycles or applies it), the frame counter in the top-left corner and the minimap, a
// second camera's view framed in a screen corner.
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Gui.h"

class Button;
class Camera;
class HUDManager;
class Text;

enum class Settings : int {
  Resolution = 0,
  AntiAliasing = 1,
  AnisotropicFiltering = 2,
  Fullsreen = 3,
  ShowFrameRate = 4
};

class SettingsOption : public Behaviour {
 public:
  Ref<Text> OptionName;
  Ref<Text> SettingCurrent;
  Ref<Button> Submit;
  Settings _Settings = Settings::Resolution;
  Ref<HUDManager> HUD;  // found on the first frame

  void Start() override;
  void Update() override;
  // The row's left and right buttons: the previous and next value, wrapping around.
  void _Left();
  void _Right();
  // The rows' apply buttons.
  void ChangeFullScreen();
  void ChangeFrameRate();
  void ChangeResolution();
  void ChangeAntiAliasing();
  void ChangeAnisotropicFiltering();
  static void Reflect(ClassBuilder<SettingsOption>& c);

 private:
  std::string line_;
};

// Frames of the last whole second, drawn at the top left through the GUI hook.
class FPS : public Behaviour {
 public:
  int fps = 0;
  float frames = 0.0f;
  GUIStyle guiStyleHeader;

  void Start() override;
  void Update() override;
  void OnGUI() override;
  void UpdateFPS();
  static void Reflect(ClassBuilder<FPS>& c);
};

class MiniMap : public Behaviour {
 public:
  int placement = 0;         // 0 top-left corner, 1 bottom-left corner, others: nowhere
  float minimapSize = 2.0f;  // side, in units of adjustSize
  float offsetX = 10.0f;     // pixels from the screen edges
  float offsetY = 10.0f;
  float adjustSize = 0.0f;  // a tenth of the screen width
  std::string borderTexture;
  std::string effectTexture;
  Ref<Camera> minimapCamera;

  void Update() override;
  void OnGUI() override;
  static void Reflect(ClassBuilder<MiniMap>& c);

 private:
  float Side() const { return minimapSize * adjustSize; }
};
