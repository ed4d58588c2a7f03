#pragma once
// The in-level HUD and the shared blackboard of the level: other behaviours find it once and
// read or write its public fields directly (look sensitivity, the use-key prompt, fades).
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class Image;
class RawImage;
class Text;
class Animation;
class RecyclingList;

enum class StateHUD : int { Default = 0, Vehicle = 1, Disable = 2 };

class HUDManager : public Behaviour {
 public:
  // Scene references.
  Ref<Image> DamageReciver;
  Ref<Text> Ammo;
  Ref<SceneObject> RootCross, CrossUp, CrossDown, CrossLeft, CrossRight;
  Ref<RawImage> hitCross;
  Ref<SceneObject> ScopeRoot;
  Ref<RecyclingList> GrenadeList, StickyList, ClaymoreList;
  Ref<Animation> Slots;
  Ref<Text> WeaponInfo_Text;
  Ref<SceneObject> UseKey;
  Ref<RawImage> FadeTexture;
  Ref<SceneObject> SkillInfo;
  Ref<RawImage> SkillInfoTexture;
  Ref<Text> SkillDescription;
  Ref<SceneObject> PointsWarning;
  Ref<Text> OutputText;
  Ref<SceneObject> HUD_Main, HUD_Vehicle, HUD_ScoreManager;
  Ref<SceneObject> Helicopter;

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
  int res = 0;
  bool showFrameRate = false;
  float updateInterval = 0.5f;
  int skillPoints = 0;
  bool showNotEnoughPoints = false;

  // Main canvas on for Default, vehicle canvas on for Vehicle, both off for Disable; any other
  // value changes nothing. The score canvas is never touched.
  void SwitchHUD(StateHUD state);
  void _showNotEnoughPoints(int value);

  static void Reflect(ClassBuilder<HUDManager>& c);
};

// The game's UI classes.
void RegisterGameUiClasses();
