/*
 * Keeps the player's settings for the run and carries them between a text file, the engine and the
 * menu. Load fills the one shared record, Apply pushes it into input, screen, quality and audio,
 * and Save writes it back. The menu rows change the record and then apply and save it at once. Key
 * bindings go the other way round: a row binds the key on the input first, and TakeBindings then
 * copies the differences from the defaults into the record. Load has to come before Save, since it
 * supplies the path.
 */
#include "game/ui/SettingsFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/store/Store.h"
#include "engine/ui/Widgets.h"
#include "game/ui/HUDManager.h"

namespace fs = std::filesystem;

namespace {
// Parse and Save share this prefix, trailing blank included, so the button name begins right after
// it.
const char* const kBindPrefix = "bind ";
// These limits serve both the rows and Parse. Narrowing one makes a file that holds a value
// outside it count as damaged.
constexpr float kMinSensitivity = 0.1f;
constexpr float kMaxSensitivity = 5.0f;
constexpr float kSensitivityStep = 0.1f;
constexpr float kMinFieldOfView = 50.0f;
constexpr float kMaxFieldOfView = 100.0f;
constexpr float kFieldOfViewStep = 5.0f;
constexpr float kVolumeStep = 0.1f;

// All that Load replaces: the settings, the file they belong to and the message for the menu. An
// empty path means that Load has not named a file yet, and Save then refuses.
struct Kept {
  PlayerSettings settings;
  std::string path;
  std::string notice;
};
// Built on first use, so it is ready even when called during start-up. Load assigns into the same
// object, so references from Current, Path and Notice stay valid.
Kept& K() {
  static Kept kept;
  return kept;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An unset HOME and an empty one are treated alike: the current folder is used.
  return home && home[0] ? home : ".";
}

bool ParseFloat(const std::string& text, float& value) {
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  // The whole text must be a number. Empty text needs its own test, because strtof then stops on
  // the terminating zero as if all had been read. The finite test refuses "inf" and "nan", which
  // strtof accepts. The value is overwritten even on failure, so callers must go by the result.
  return !text.empty() && *end == '\0' && std::isfinite(value);
}

bool ParseFlag(const std::string& text, bool& value) {
  // Words such as "true" are refused, and the value is then left unchanged.
  if (text != "0" && text != "1") return false;
  value = text == "1";
  return true;
}

bool KnownButton(const std::string& name) {
  const auto& buttons = InputSystem::RebindableButtons();
  // The match is exact, including case. A misspelt button makes Parse reject the whole file.
  return std::any_of(buttons.begin(), buttons.end(),
                     [&](Name button) { return button.Text() == name; });
}

// Empty when the text is a settings file, else what is wrong with it.
std::string Parse(const std::string& text, PlayerSettings& out) {
  // Settings are written to the result as they are read, so after an error it holds a mixture;
  // Load replaces it with defaults. A setting that is absent keeps its default, and of a repeated
  // one the last counts.
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::string where = "line " + std::to_string(number) + ": ";
    // The # must be the first character: after a blank or behind a value it is not taken as a
    // comment.
    if (line.empty() || line[0] == '#') continue;
    // The blanks around the sign are required: "invertY=0" is refused. The split is at the first
    // match, and blanks at the end of a value stay in it, which makes a number or flag invalid.
    size_t equals = line.find(" = ");
    if (equals == std::string::npos) return where + "expected <name> = <value>";
    std::string key = line.substr(0, equals), value = line.substr(equals + 3);
    bool ok = true;
    if (key.rfind(kBindPrefix, 0) == 0) {
      // For "bind Crouch = C GamepadB" the button is "Crouch" and the keys, split at white space,
      // are "C" and "GamepadB". The button name is checked but the key names are not.
      PlayerSettings::Binding binding{key.substr(std::string(kBindPrefix).size()), {}};
      if (!KnownButton(binding.button)) return where + "no button \"" + binding.button + "\"";
      std::istringstream keys(value);
      for (std::string k; keys >> k;) binding.keys.push_back(k);
      out.bindings.push_back(std::move(binding));
    } else if (key == "mouseSensitivity") {
      ok = ParseFloat(value, out.mouseSensitivity) && out.mouseSensitivity >= kMinSensitivity &&
           out.mouseSensitivity <= kMaxSensitivity;
    } else if (key == "fieldOfView") {
      ok = ParseFloat(value, out.fieldOfView) && out.fieldOfView >= kMinFieldOfView &&
           out.fieldOfView <= kMaxFieldOfView;
    } else if (key == "musicVolume") {
      ok = ParseFloat(value, out.musicVolume) && out.musicVolume >= 0.0f && out.musicVolume <= 1.0f;
    } else if (key == "effectsVolume") {
      ok = ParseFloat(value, out.effectsVolume) && out.effectsVolume >= 0.0f &&
           out.effectsVolume <= 1.0f;
    } else if (key == "invertY") {
      ok = ParseFlag(value, out.invertY);
    } else if (key == "fullScreen") {
      ok = ParseFlag(value, out.fullScreen);
    } else if (key == "vSync") {
      ok = ParseFlag(value, out.vSync);
    } else if (key == "quality") {
      // Read as a float and tested for a whole number: "2" and "2.0" pass, "2.5" doesn't. -1 is
      // allowed as the mark for no choice, and the upper limit is the number of quality levels.
      float quality = 0.0f;
      ok = ParseFloat(value, quality) && quality == std::floor(quality) && quality >= -1.0f &&
           quality < float(QualitySettings::Names().size());
      out.quality = int(quality);
    } else {
      return where + "no setting \"" + key + "\"";
    }
    if (!ok) return where + "\"" + value + "\" is not a value of " + key;
  }
  return {};
}

bool IsGamepad(Name key) {
  // The device is told by the name alone. Joined relies on the same prefix when it cuts off its 7
  // characters.
  return key.Text().rfind("Gamepad", 0) == 0;
}

// Lists the keys of one device. For C and GamepadB the keyboard text holds the label of C, and the
// gamepad text is "B"; a device without a key gets "-".
std::string Joined(const std::vector<Name>& keys, bool gamepad) {
  std::string text;
  for (Name key : keys) {
    if (IsGamepad(key) != gamepad) continue;
    if (!text.empty()) text += ", ";
    text += gamepad ? key.Text().substr(7) : InputSystem::KeyLabel(key);
  }
  return text.empty() ? "-" : text;
}
}  // namespace

PlayerSettings& PlayerSettings::Current() {
  return K().settings;
}

const std::string& PlayerSettings::Path() {
  return K().path;
}

const std::string& PlayerSettings::Notice() {
  return K().notice;
}

std::string PlayerSettings::DefaultPath() {
  // Relative values of XDG_CONFIG_HOME are to be ignored.
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  // With XDG_CONFIG_HOME at /tmp/conf the result is /tmp/conf/salvo/settings.conf. With the value
  // "conf" and HOME at /home/player it is /home/player/.config/salvo/settings.conf.
  fs::path base = configHome && configHome[0] == '/' ? fs::path(configHome)
                                                     : fs::path(HomeFolder()) / ".config";
  return (base / "salvo" / "settings.conf").string();
}

bool PlayerSettings::Load(const std::string& path) {
  Kept& kept = K();
  // Everything from an earlier load goes first, so an old notice or setting can't mix with the new
  // file.
  kept = Kept{};
  kept.path = path;
  std::error_code ec;
  // symlink_status looks at the link itself, so a link to a missing target doesn't pass for a
  // missing file; it is handled as one that can't be read.
  if (!fs::exists(fs::symlink_status(path, ec))) return true;
  std::ifstream in(path);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // An empty file parses without a problem and leaves the defaults.
  std::string problem = in ? Parse(text.str(), kept.settings) : "it can't be read";
  if (problem.empty()) return true;
  // Drops whatever Parse had stored before it met the error.
  kept.settings = PlayerSettings{};
  std::string aside = Store::AsideName(path);
  fs::rename(path, aside, ec);
  if (ec) {
    Log::Error("Settings: " + path + " is damaged (" + problem +
               ") and could not be moved aside: " + ec.message() + "; the defaults are used");
    return false;
  }
  Log::Error("Settings: " + path + " is damaged (" + problem + "); moved it to " + aside +
             " and the defaults are used");
  // Set after the move has succeeded, because the text tells the player where the old file is.
  kept.notice =
      "Your settings file was damaged and could not be loaded. The old file was kept as " + aside +
      ". The default settings are used.";
  return true;
}

bool PlayerSettings::Save() {
  const Kept& kept = K();
  // No path means Load hasn't run, so there is no place to write to.
  if (kept.path.empty()) return false;
  std::error_code ec;
  // The error code isn't looked at here: if the folder is missing, the file below can't be opened,
  // and that is logged. A bare file name has no parent and needs no folder.
  if (fs::path parent = fs::path(kept.path).parent_path(); !parent.empty())
    fs::create_directories(parent, ec);
  // Written beside and renamed over, so a crash mid-write leaves the old file whole.
  std::string fresh = kept.path + ".new";
  {
    std::ofstream out(fresh);
    const PlayerSettings& s = kept.settings;
    // Starts with # so that Parse skips it. The names written below must be the ones Parse knows,
    // as an unknown name makes the file count as damaged.
    out << "# Salvo settings: delete this file for the defaults.\n";
    out << "mouseSensitivity = " << s.mouseSensitivity << "\n";
    out << "invertY = " << int(s.invertY) << "\n";
    out << "fieldOfView = " << s.fieldOfView << "\n";
    out << "fullScreen = " << int(s.fullScreen) << "\n";
    out << "vSync = " << int(s.vSync) << "\n";
    out << "quality = " << s.quality << "\n";
    out << "musicVolume = " << s.musicVolume << "\n";
    out << "effectsVolume = " << s.effectsVolume << "\n";
    for (const Binding& binding : s.bindings) {
      out << kBindPrefix << binding.button << " =";
      for (const std::string& key : binding.keys) out << " " << key;
      out << "\n";
    }
    if (!out) {
      Log::Error("Settings: could not write " + fresh);
      return false;
    }
  }
  // The block above has ended, so the stream is closed before the file takes its final name.
  fs::rename(fresh, kept.path, ec);
  if (ec) {
    Log::Error("Settings: could not replace " + kept.path + ": " + ec.message());
    return false;
  }
  return true;
}

void PlayerSettings::Apply(InputSystem& input) {
  const PlayerSettings& s = Current();
  // The record holds just the changed buttons, so the defaults have to be restored first.
  // Otherwise a button whose binding was dropped from the record would keep its old keys.
  input.ResetBindings();
  for (const Binding& binding : s.bindings) {
    std::vector<Name> keys;
    for (const std::string& key : binding.keys) keys.emplace_back(key);
    input.BindButton(Name(binding.button), keys);
  }
  input.pointerSensitivity = s.mouseSensitivity;
  input.invertPointerY = s.invertY;
  QualitySettings::SetFieldOfView(s.fieldOfView);
  // Compared first because the rows call Apply on every change: a volume step must not set the
  // window mode again.
  if (s.fullScreen != Screen::FullScreen()) Screen::SetFullScreen(s.fullScreen);
  QualitySettings::SetVSyncCount(s.vSync ? 1 : 0);
  // -1 leaves the level the machine started with.
  if (s.quality >= 0) QualitySettings::SetLevel(s.quality);
  AudioListener::SetGroupVolume(AudioGroup::Music, s.musicVolume);
  AudioListener::SetGroupVolume(AudioGroup::Effects, s.effectsVolume);
}

void PlayerSettings::TakeBindings(const InputSystem& input) {
  // Only what differs from the defaults is kept, so a later default reaches the player.
  std::vector<Binding>& kept = Current().bindings;
  // Rebuilt from the input as a whole, so a button that is back on its defaults drops out of the
  // record.
  kept.clear();
  for (Name button : InputSystem::RebindableButtons()) {
    std::vector<Name> keys = input.BoundKeys(button);
    // The comparison includes the order: the default keys in another sequence count as a change
    // and are kept.
    if (keys == InputSystem::DefaultKeys(button)) continue;
    Binding binding{std::string(button.Text()), {}};
    for (Name key : keys) binding.keys.emplace_back(key.Text());
    kept.push_back(std::move(binding));
  }
}

// ---------------------------------------------------------------------------------------

void FullScreenKey::Animate(float) {
  static const Name kF11("F11");
  if (!Input::GetKeyDown(kF11)) return;
  // Starts from what the screen shows, not from the kept value, so the key flips the real state
  // even if the two differ.
  bool fullScreen = !Screen::FullScreen();
  PlayerSettings::Current().fullScreen = fullScreen;
  Screen::SetFullScreen(fullScreen);
  PlayerSettings::Save();
  // The level's own full-screen row says what is true.
  if (HUDManager* hud = World::Current().FindFirst<HUDManager>())
    hud->Fullscreenstatus = fullScreen ? 0 : 1;
}

// ---------------------------------------------------------------------------------------

namespace {
// Gives a pointer into the shared record, so callers can read or change the volume in place. Null
// means that the row is no volume row, and the callers use it as that test.
float* KeptVolume(const std::string& setting) {
  PlayerSettings& s = PlayerSettings::Current();
  if (setting == "MusicVolume") return &s.musicVolume;
  if (setting == "EffectsVolume") return &s.effectsVolume;
  return nullptr;
}

void ApplyAndSave() {
  // Apply resets the input's bindings to the record, so a binding that TakeBindings has not copied
  // there would be lost. Without an input system the change is still saved.
  if (InputSystem* input = InputSystem::Current()) PlayerSettings::Apply(*input);
  PlayerSettings::Save();
}
}  // namespace

void PlayerSettingRow::Start() {
  // Puts the slider at the kept volume; Update refreshes the text but not the slider.
  ShowVolume();
}

void PlayerSettingRow::SetVolume(float volume) {
  float* kept = KeptVolume(setting);
  // A NaN would pass through the clamp below unchanged and reach the file, which Parse would then
  // refuse. The slider already stands at the new value, so ShowVolume isn't needed.
  if (!kept || !std::isfinite(volume)) return;
  *kept = std::clamp(volume, 0.0f, 1.0f);
  ApplyAndSave();
}

void PlayerSettingRow::Update() {
  if (!Value) return;
  // Full screen, vertical sync and quality are shown as the engine reports them, the others as
  // kept. F11 therefore shows on the row without any message to it.
  const PlayerSettings& s = PlayerSettings::Current();
  std::string text;
  if (setting == "MouseSensitivity") {
    char digits[16];
    // One decimal is the size of a step, so small float errors from repeated steps don't show.
    std::snprintf(digits, sizeof digits, "%.1f", double(s.mouseSensitivity));
    text = digits;
  } else if (setting == "InvertY") {
    text = s.invertY ? "On" : "Off";
  } else if (setting == "FieldOfView") {
    text = std::to_string(int(std::lround(s.fieldOfView))) + "°";
  } else if (setting == "FullScreen") {
    text = Screen::FullScreen() ? "On  (F11)" : "Off  (F11)";
  } else if (setting == "VSync") {
    text = QualitySettings::VSyncCount() > 0 ? "On" : "Off";
  } else if (setting == "Quality") {
    text = QualitySettings::Names()[size_t(QualitySettings::Level())];
  } else if (const float* volume = KeptVolume(setting)) {
    // Rounded rather than cut off, since repeated steps of 0.1 can end slightly below the exact
    // value. A volume of 0.7 shows as "70%".
    text = std::to_string(int(std::lround(*volume * 100.0f))) + "%";
  }
  SetLabel(Value.Get(), text);
}

void PlayerSettingRow::Left() {
  // Each step stops at its limit instead of wrapping, so a volume of 0.05 goes to 0 and stays
  // there.
  PlayerSettings& s = PlayerSettings::Current();
  if (setting == "MouseSensitivity") {
    s.mouseSensitivity = std::max(kMinSensitivity, s.mouseSensitivity - kSensitivityStep);
  } else if (setting == "FieldOfView") {
    s.fieldOfView = std::max(kMinFieldOfView, s.fieldOfView - kFieldOfViewStep);
  } else if (setting == "Quality") {
    // Steps from the level in force, because the kept value may be -1. From level 3 it keeps 2,
    // and from then on the choice is explicit.
    s.quality = std::max(0, QualitySettings::Level() - 1);
  } else if (float* volume = KeptVolume(setting)) {
    *volume = std::max(0.0f, *volume - kVolumeStep);
  } else {
    // Right shows, applies and saves by itself, so returning here avoids doing that twice.
    return Right();  // a switch flips either way
  }
  ShowVolume();
  ApplyAndSave();
}

void PlayerSettingRow::Right() {
  PlayerSettings& s = PlayerSettings::Current();
  if (setting == "MouseSensitivity") {
    s.mouseSensitivity = std::min(kMaxSensitivity, s.mouseSensitivity + kSensitivityStep);
  } else if (setting == "FieldOfView") {
    s.fieldOfView = std::min(kMaxFieldOfView, s.fieldOfView + kFieldOfViewStep);
  } else if (setting == "InvertY") {
    s.invertY = !s.invertY;
  } else if (setting == "FullScreen") {
    // Like the next switch, it flips the state in force, which is also what the row displays.
    s.fullScreen = !Screen::FullScreen();
  } else if (setting == "VSync") {
    s.vSync = QualitySettings::VSyncCount() == 0;
  } else if (setting == "Quality") {
    // With three levels the last index is 2, so from level 2 the result is min(2, 3) = 2.
    s.quality = std::min(int(QualitySettings::Names().size()) - 1, QualitySettings::Level() + 1);
  } else if (float* volume = KeptVolume(setting)) {
    *volume = std::min(1.0f, *volume + kVolumeStep);
  }
  ShowVolume();
  ApplyAndSave();
}

void PlayerSettingRow::ShowVolume() {
  // The slider is set without notification, so that it doesn't come back as a SetVolume call and
  // save a second time.
  if (const float* volume = KeptVolume(setting); volume && VolumeSlider)
    VolumeSlider->SetValueWithoutNotify(*volume);
}

void PlayerSettingRow::ResetKeyBindings() {
  // An empty list means no differences, so Apply leaves the input on its default keys.
  PlayerSettings::Current().bindings.clear();
  ApplyAndSave();
  Log::Info("Key bindings reset to the defaults");
}

void PlayerSettingRow::Reflect(ClassBuilder<PlayerSettingRow>& c) {
  c.Field<&PlayerSettingRow::setting>("setting")
      .Field<&PlayerSettingRow::Value>("Value")
      .Field<&PlayerSettingRow::VolumeSlider>("VolumeSlider")
      .Operation<&PlayerSettingRow::Left>("Left")
      .Operation<&PlayerSettingRow::Right>("Right")
      .Operation<&PlayerSettingRow::ResetKeyBindings>("ResetKeyBindings")
      .Operation<&PlayerSettingRow::SetVolume>("SetVolume");
}

// ---------------------------------------------------------------------------------------

void KeyBindingRow::Listen() {
  listening = true;
  // Makes the first Update after the click skip the key test: the counter goes from 1 to 0 there,
  // and the next Update finds 0 and starts to look.
  armedFrames_ = 1;
}

void KeyBindingRow::Update() {
  InputSystem* input = InputSystem::Current();
  if (!input) return;
  static const Name kEscape("Escape");
  Name which(button);
  // The counter is lowered just while listening, since the test on its left comes first. It goes
  // on below zero, which still lets the test pass.
  if (listening && armedFrames_-- <= 0) {
    Name key = input->KeyWentDown();
    // Escape ends the wait without a change, so this row can't bind it.
    if (key == kEscape) {
      listening = false;
    } else if (!key.IsEmpty()) {
      // A key takes the place of the keyboard and mouse keys, a gamepad button that of the
      // gamepad's: the other device keeps what it had.
      bool pad = IsGamepad(key);
      std::vector<Name> keys{key};
      for (Name bound : input->BoundKeys(which))
        if (IsGamepad(bound) != pad) keys.push_back(bound);
      // With C and GamepadB bound, pressing V gives V and GamepadB. The order of the calls
      // matters: the input gets the keys, TakeBindings reads them from there, and Save writes the
      // result.
      input->BindButton(which, keys);
      PlayerSettings::TakeBindings(*input);
      PlayerSettings::Save();
      Log::Info(std::string(which.Text()) + " is now on " + std::string(key.Text()));
      listening = false;
    }
  }
  // Read after the change above, so the labels show a new key in the same frame.
  std::vector<Name> keys = input->BoundKeys(which);
  SetLabel(Keys.Get(), listening ? "press a key (Esc: cancel)" : Joined(keys, false));
  SetLabel(Pad.Get(), Joined(keys, true));
  std::string clash;
  for (Name other : InputSystem::RebindableButtons()) {
    if (other == which) continue;
    for (Name key : keys) {
      std::vector<Name> theirs = input->BoundKeys(other);
      if (std::find(theirs.begin(), theirs.end(), key) == theirs.end()) continue;
      // A later match overwrites an earlier one, so one clash is shown even if there are several.
      // Without a match the text stays empty and clears an old warning.
      clash = std::string(InputSystem::KeyLabel(key)) + " also: " + std::string(other.Text());
    }
  }
  SetLabel(Conflict.Get(), clash);
}

void KeyBindingRow::Reflect(ClassBuilder<KeyBindingRow>& c) {
  c.Field<&KeyBindingRow::button>("button")
      .Field<&KeyBindingRow::Keys>("Keys")
      .Field<&KeyBindingRow::Pad>("Pad")
      .Field<&KeyBindingRow::Conflict>("Conflict")
      .Field<&KeyBindingRow::listening>("listening")
      .Operation<&KeyBindingRow::Listen>("Listen");
}

void RegisterSettingsFileClasses() {
  // The two row behaviours are registered here; FullScreenKey is an engine module and not one of
  // them.
  RegisterClass<PlayerSettingRow>("PlayerSettingRow");
  RegisterClass<KeyBindingRow>("KeyBindingRow");
}
