#pragma once
// The in-level HUD and the shared blackboard of the level: other behaviours find it once and
// read or write its public fields directly (look sensitivity, the use-key prompt, the crosshair
// parts, fades, the settings rows and the skill items). The HUD never calls back into them.
//
// Every frame it shows the player's state: the damage tint, the hit marker, the ammunition,
// the weapon prompt and the use-key prompt, and it hides the on-foot readouts while a vehicle
// is driven. It also holds the skill table, the settings values and the debug console.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/render/Screen.h"
#include "game/ui/LateBound.h"

class Animation;
class CarController;
class HealthControllerPlayer;
class Image;
class InputField;
class ManagerScore;
class PlayerController;
class RawImage;
class ScrollList;
class ScriptExplosives;
class ScriptWeapon;
class Text;
class WeaponsPlayer;

enum class StateHUD : int { Default = 0, Vehicle = 1, Disable = 2 };

// One skill of the skill window; levels are bought with skill points (SkillItem).
struct SkillConfig {
  std::string skillTexture;  // icon sprite
  std::string skillName;
  std::string skillDscription;
  int currentSkillLevel = 0;
  float maxSkillLevel = 50.0f;
  int priceForOneLevel = 1;
  static void Reflect(StructBuilder<SkillConfig>& s);
};

// One line of the console output: the command word, a note and the value.
struct ConsoleEntryFps {
  std::string text;
  std::string text2;
  std::string note;
  static void Reflect(StructBuilder<ConsoleEntryFps>& s);
};

class HUDManager : public Behaviour {
 public:
  // The explosive kinds as the explosives controller numbers them.
  static constexpr int kExplosivesNone = 0;
  static constexpr int kExplosivesGrenades = 1;
  static constexpr int kExplosivesClaymore = 2;
  static constexpr int kExplosivesSticky = 3;

  // Scene references.
  Ref<Image> DamageReciver;
  Ref<Text> Ammo;
  Ref<SceneObject> RootCross, CrossUp, CrossDown, CrossLeft, CrossRight;
  Ref<RawImage> hitCross;
  Ref<SceneObject> ScopeRoot;
  Ref<ScrollList> GrenadeList, StickyList, ClaymoreList;
  Ref<Animation> Slots;
  Ref<Text> WeaponInfo_Text;
  Ref<SceneObject> UseKey;
  Ref<RawImage> FadeTexture;
  Ref<SceneObject> SkillInfo;
  Ref<RawImage> SkillInfoTexture;
  Ref<Text> SkillDescription;
  Ref<Text> PointsWarning;  // its object is shown while showNotEnoughPoints is set
  Ref<Text> OutputText;
  Ref<SceneObject> HUD_Main, HUD_Vehicle, HUD_ScoreManager;
  Ref<SceneObject> Helicopter;  // the helicopter body being flown, set on boarding
  // The console panel, toggled with the backquote key, and its command and value fields.
  Ref<SceneObject> ConsoleRoot;
  Ref<InputField> CommandInput, ValueInput;
  // Readouts of the balance, of the skill points (in the skill window) and of the frame-rate
  // average.
  Ref<Text> ScoreText, SkillPointsText, FPSText;

  // Looked up on the first frame.
  Ref<PlayerController> Player;
  Ref<Behaviour> PlayerParkour;
  Ref<WeaponsPlayer> ManagerWeapon;
  Ref<ScriptExplosives> Explosives;
  Ref<ManagerScore> ScoreManager;
  Ref<Behaviour> SpawnerWithVawes;
  Ref<CarController> Car;  // the first car; boarding one makes it the car read

  // State and tuning.
  std::string GrenadeItem = "Grenade_Item";
  std::string StickyItem = "Sticky_Item";
  std::string ClaymoreItem = "Claymore_Item";
  std::string AnimSlot1 = "SlotFirst";
  std::string AnimSlot2 = "SlotSecond";
  std::string AddPointsAnim = "AddPoint";
  bool ShowInfo = false;
  StateHUD _StateHud = StateHUD::Default;
  float sensitivity = 2.0f;
  float MaxValueSensitivity = 10.0f;
  float soundVol = 1.0f;
  float MaxValueVoulme = 1.0f;
  int graphicsQual = 5;
  std::vector<std::string> Fullscreen{"On", "OFF"};
  int Fullscreenstatus = 0;
  std::vector<std::string> FPS{"On", "OFF"};
  int FPSstatus = 1;
  std::vector<std::string> Aliasing{" No AA Filtering ", "AA Filtering x2", "AA Filtering x4",
                                    "AA Filtering x8"};
  int Antistatus = 0;
  std::vector<std::string> Anisotropic{" Disable ", "Enable", "Force Enable"};
  int Filtering = 0;
  std::vector<DisplayMode> resolutions;  // the display's modes, read on the first frame
  int res = 0;
  bool showFrameRate = false;
  float updateInterval = 0.5f;
  std::vector<SkillConfig> Skills;
  int skillPoints = 0;
  bool showNotEnoughPoints = false;

  // Console.
  std::vector<std::string> variable;  // the command words, by command number
  std::string inputField;             // the command word to run
  std::string value;                  // its argument
  std::vector<ConsoleEntryFps> entries;
  bool clearTextFromConsole = false;

  // Frame-rate average while showFrameRate is set: seconds left of the interval, rates
  // gathered, frames counted, and the last average without decimals.
  float timeleft = 0.5f;
  float accum = 0.0f;
  int frames = 0;
  std::string fpsText;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Main canvas on for Default, vehicle canvas on for Vehicle, both off for Disable; any other
  // value changes nothing. The score canvas is never touched.
  void SwitchHUD(StateHUD state);
  // Shows the explosive list of the kind in hand with one cell per explosive left.
  void SecondGadgetPool();
  // The list item template of the kind in hand: "None" for none, empty for an unknown kind.
  std::string GrenadeType() const;
  // The car read (`Car`) has its controls on: the player is driving.
  bool CarDriven() const;
  // One level of skill `index` applied to the player.
  void UpdateSkills(int index);
  void _showNotEnoughPoints(int value);
  void OpenURL(const std::string& url);
  void Quit();

  // Console: runs `inputField` with `value` and lists the results in OutputText.
  void ChangeValueCommand();
  void CloseConsole();
  void ToggleConsole();
  // What the console's input fields feed.
  void SetInputField(const std::string& text);
  void SetValue(const std::string& text);

  static void Reflect(ClassBuilder<HUDManager>& c);

 private:
  Routine RunCommand();
  void ShowVehicleAndFootReadouts();
  void ShowOnFootGadgets();
  void ShowWeaponReadouts();
  void RefreshGadgetListsOnChange();
  int ExplosivesCount() const;
  ScriptWeapon* WeaponInHand() const;
  void UpdateFrameRate();
  void UpdateCursor();
  bool VehicleControlled(bool controlled) const;
  int ExplosivesKind() const;
  HealthControllerPlayer* PlayerHealth() const;

  // The explosive kind and count the lists were last built for.
  int listedKind_ = -1;
  int listedCount_ = -1;
  std::string line_;  // reused for every formatted readout
  bool cursorFree_ = false;
  bool gadgetsHidden_ = false;  // the weapon slots and explosives list, while a car is driven
};

// Writes a label's text only when it changes (its markup is parsed again on change).
void SetLabel(Text* label, std::string_view text);

// A float as the game prints it: whole numbers without decimals, others in their shortest form.
std::string FormatNumber(float number);

// The game's UI classes.
void RegisterGameUiClasses();
