/*
 * Runs three on-screen elements of a level, each driven by its own frame hooks. A settings row
 * keeps no value itself: its buttons change indexes and flags on the shared HUDManager, and its
 * Update reads them back into the labels, so a change made elsewhere shows up too. Cycling a
 * resolution just picks a list entry; ChangeResolution puts it into effect. The frame counter
 * counts in Update, takes the total once a second and draws it in OnGUI. The minimap works out its
 * size and camera rectangle in Update, which OnGUI then relies on to draw the frame around the
 * view.
 */
#include "game/ui/Settings.h"

#include <charconv>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Widgets.h"
#include "game/ui/HUDManager.h"
#include "game/ui/SettingsFile.h"

namespace {
// InvokeRepeating is given this name, so it has to match the operation name registered in
// FPS::Reflect.
const Name kUpdateFPS("UpdateFPS");

// The label at `index`, or nothing when the index is outside the labels.
std::string_view LabelAt(const std::vector<std::string>& labels, int index) {
  // An index past the labels gives an empty view, so a label list shorter than the counts used in
  // _Left and _Right is not read beyond its end.
  return index >= 0 && index < int(labels.size()) ? std::string_view(labels[size_t(index)])
                                                  : std::string_view();
}

// One step of an index through `count` values, wrapping at both ends.
int Step(int index, int step, int count) {
  // Meant for steps of 1 or -1: any overshoot lands on the opposite end, however far it went. With
  // 4 values, 3 + 1 gives 0 and 0 - 1 gives 3.
  index += step;
  if (index < 0) return count - 1;
  if (index >= count) return 0;
  return index;
}
}  // namespace

void SettingsOption::Start() {
  // A HUD that is already set is kept; the search of the world is the fallback.
  if (!HUD) HUD = Owner().GetWorld().FindFirst<HUDManager>();
}

// Runs every frame and rebuilds the labels from the HUD, so the buttons need not refresh anything
// after a change. Without a HUD the labels stay as they are.
void SettingsOption::Update() {
  const HUDManager* hud = HUD.Get();
  if (!hud) return;
  switch (_Settings) {
    case Settings::Resolution:
      SetLabel(OptionName.Get(), "Resolution ");
      // The mode the row would apply, so the player sees what cycling chose, and what the
      // game really renders at while that differs.
      if (hud->res >= 0 && hud->res < int(hud->resolutions.size())) {
        const DisplayMode& mode = hud->resolutions[size_t(hud->res)];
        DisplayMode rendered = Screen::RenderResolution();
        // A render size without a width counts as not set; the screen's current resolution then
        // stands in for the comparison below.
        if (rendered.width <= 0) rendered = Screen::CurrentResolution();
        line_ = std::to_string(mode.width);
        line_ += " x ";
        line_ += std::to_string(mode.height);
        // With 1920 x 1080 chosen while the game renders at 1280 x 720, the row reads "1920 x 1080
        // (now 1280 x 720)". Once both agree, the bracket goes.
        if (mode.width != rendered.width || mode.height != rendered.height) {
          line_ += "  (now ";
          line_ += std::to_string(rendered.width);
          line_ += " x ";
          line_ += std::to_string(rendered.height);
          line_ += ")";
        }
        SetLabel(SettingCurrent.Get(), line_);
      }
      break;
    case Settings::AntiAliasing:
      SetLabel(OptionName.Get(), "AntiAliasing ");
      SetLabel(SettingCurrent.Get(), LabelAt(hud->Aliasing, hud->Antistatus));
      break;
    case Settings::AnisotropicFiltering:
      SetLabel(OptionName.Get(), "Anisotropic Filtering ");
      SetLabel(SettingCurrent.Get(), LabelAt(hud->Anisotropic, hud->Filtering));
      break;
    case Settings::Fullsreen:
      SetLabel(OptionName.Get(), "Fullsreen ");
      SetLabel(SettingCurrent.Get(), LabelAt(hud->Fullscreen, hud->Fullscreenstatus));
      break;
    case Settings::ShowFrameRate:
      SetLabel(OptionName.Get(), "Show Frame Rate ");
      SetLabel(SettingCurrent.Get(), LabelAt(hud->FPS, hud->FPSstatus));
      break;
  }
}

void SettingsOption::_Left() {
  HUDManager* hud = HUD.Get();
  if (!hud) return;
  switch (_Settings) {
    case Settings::Resolution:
      // An index past the end of the list is left alone. An index of -1 passes: a step left then
      // gives the last mode, and _Right gives the first.
      if (hud->res < int(hud->resolutions.size()))
        hud->res = Step(hud->res, -1, int(hud->resolutions.size()));
      break;
    case Settings::AntiAliasing:
      // The 4 here and the 3 for filtering are fixed counts, not taken from the label lists, so a
      // change to those lists needs a change here and in _Right.
      hud->Antistatus = Step(hud->Antistatus, -1, 4);
      break;
    case Settings::AnisotropicFiltering:
      hud->Filtering = Step(hud->Filtering, -1, 3);
      break;
    default:
      break;
  }
}

void SettingsOption::_Right() {
  HUDManager* hud = HUD.Get();
  if (!hud) return;
  switch (_Settings) {
    case Settings::Resolution:
      if (hud->res < int(hud->resolutions.size()))
        hud->res = Step(hud->res, 1, int(hud->resolutions.size()));
      break;
    case Settings::AntiAliasing:
      hud->Antistatus = Step(hud->Antistatus, 1, 4);
      break;
    case Settings::AnisotropicFiltering:
      hud->Filtering = Step(hud->Filtering, 1, 3);
      break;
    default:
      break;
  }
}

void SettingsOption::ChangeFullScreen() {
  HUDManager* hud = HUD.Get();
  if (!hud) return;
  // Fullscreenstatus is the index of the label on show: 0 while full screen is on, 1 while it is
  // off. The switch goes by this index and not by Screen::FullScreen(), which is why FullScreenKey
  // sets it as well.
  bool toFullScreen = hud->Fullscreenstatus == 1;
  Screen::SetFullScreen(toFullScreen);
  hud->Fullscreenstatus = toFullScreen ? 0 : 1;
  // The player's choice, kept for the next run like the menu's.
  PlayerSettings::Current().fullScreen = toFullScreen;
  // Save writes the whole of the current settings, so other changes not yet saved go into the file
  // with this one.
  PlayerSettings::Save();
}

void SettingsOption::ChangeFrameRate() {
  HUDManager* hud = HUD.Get();
  if (!hud) return;
  // Works like the full-screen row: status 1 means the counter is off, so pressing turns it on and
  // sets the status to 0. Nothing is written to the settings file here.
  hud->showFrameRate = hud->FPSstatus == 1;
  hud->FPSstatus = hud->showFrameRate ? 0 : 1;
}

void SettingsOption::ChangeResolution() {
  const HUDManager* hud = HUD.Get();
  // The checks come before the element access below, so an empty list or an index outside it makes
  // the button do nothing.
  if (!hud || hud->res < 0 || hud->res >= int(hud->resolutions.size())) return;
  const DisplayMode& mode = hud->resolutions[size_t(hud->res)];
  // The present window mode is passed along, so applying a resolution changes the size and not the
  // choice between window and full screen.
  Screen::SetResolution(mode.width, mode.height, Screen::FullScreen());
}

// The anti-aliasing and filtering rows only cycle their labels.
void SettingsOption::ChangeAntiAliasing() {}
void SettingsOption::ChangeAnisotropicFiltering() {}

void SettingsOption::Reflect(ClassBuilder<SettingsOption>& c) {
  c.Field<&SettingsOption::OptionName>("OptionName")
      .Field<&SettingsOption::SettingCurrent>("SettingCurrent")
      .Field<&SettingsOption::Submit>("Submit")
      .Field<&SettingsOption::_Settings>("_Settings")
      .Field<&SettingsOption::HUD>("HUD")
      .Operation<&SettingsOption::_Left>("_Left")
      .Operation<&SettingsOption::_Right>("_Right")
      .Operation<&SettingsOption::ChangeFullScreen>("ChangeFullScreen")
      .Operation<&SettingsOption::ChangeFrameRate>("ChangeFrameRate")
      .Operation<&SettingsOption::ChangeResolution>("ChangeResolution")
      .Operation<&SettingsOption::ChangeAntiAliasing>("ChangeAntiAliasing")
      .Operation<&SettingsOption::ChangeAnisotropicFiltering>("ChangeAnisotropicFiltering");
}

// ---------------------------------------------------------------------------------------

void FPS::Start() {
  guiStyleHeader.fontSize = 14.0f;
  guiStyleHeader.textColor = Color(1.0f);
  // Asks for a first call without delay and then one a second. The first count therefore covers
  // hardly any frames, and the figure means something from the second call on.
  InvokeRepeating(kUpdateFPS, 0.0f, 1.0f);
}

void FPS::Update() {
  // One Update is one frame; UpdateFPS empties the counter again.
  frames += 1.0f;
}

void FPS::UpdateFPS() {
  // The total has to be taken before the counter is cleared. After 60 updates since the last call,
  // fps becomes 60 and counting restarts at 0.
  fps = int(frames);
  frames = 0.0f;
}

void FPS::OnGUI() {
  // An int takes at most 11 characters with its sign, so 16 are enough. to_chars writes no
  // terminating zero, hence the view with an explicit length below.
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, fps).ptr;
  GUI::Label({1.0f, 1.0f, 30.0f, 30.0f}, std::string_view(digits, size_t(end - digits)),
             guiStyleHeader);
}

void FPS::Reflect(ClassBuilder<FPS>& c) {
  c.Field<&FPS::fps>("fps").Field<&FPS::frames>("frames").Operation<&FPS::UpdateFPS>("UpdateFPS");
}

// ---------------------------------------------------------------------------------------

void MiniMap::Update() {
  Camera* camera = minimapCamera.Get();
  if (!camera) return;
  // Whole-number division: a width of 1366 gives 136, and with minimapSize 2 a side of 272. The
  // field is worked out anew on each update that has a camera, so a value set from outside doesn't
  // last, and a resized window is followed.
  adjustSize = float(Screen::Width() / 10);
  float side = Side();
  // The camera rectangle measures y from the bottom edge, while OnGUI measures from the top, so
  // the two formulas are swapped there. On a 1920 x 1080 screen with the default size and offsets
  // the side is 384: the top-left map gets a camera y of 1080 - 384 - 10 = 686 and a GUI top of
  // 10.
  if (placement == 1) {
    camera->SetPixelRect(Vec4(offsetX, offsetY, side, side));
  } else if (placement == 0) {
    camera->SetPixelRect(Vec4(offsetX, float(Screen::Height()) - side - offsetY, side, side));
  }
}

void MiniMap::OnGUI() {
  Camera* camera = minimapCamera.Get();
  // The border texture acts as a switch: without one, neither the render nor the drawing below
  // takes place. The placement test matches the two corners that Update handles.
  if (borderTexture.empty() || !camera || (placement != 0 && placement != 1)) return;
  float side = Side();
  float top = placement == 0 ? offsetY : float(Screen::Height()) - side - offsetY;
  GuiRect frame{offsetX, top, side, side};
  // The view is rendered first, then the effect and last the border, so that each lies on top of
  // the one before. Another order would cover the frame.
  camera->Render();
  if (!effectTexture.empty()) GUI::DrawTexture(frame, effectTexture);
  GUI::DrawTexture(frame, borderTexture);
}

void MiniMap::Reflect(ClassBuilder<MiniMap>& c) {
  c.Field<&MiniMap::placement>("placement")
      .Field<&MiniMap::minimapSize>("minimapSize")
      .Field<&MiniMap::offsetX>("offsetX")
      .Field<&MiniMap::offsetY>("offsetY")
      .Field<&MiniMap::adjustSize>("adjustSize")
      .Field<&MiniMap::borderTexture>("borderTexture")
      .Field<&MiniMap::effectTexture>("effectTexture")
      .Field<&MiniMap::minimapCamera>("minimapCamera");
}
