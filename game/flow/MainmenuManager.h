#pragma once
// The main menu: home, mode select, level select, briefing, loading, settings and the armory.
// It writes the first-run defaults, shows the balances, sells guns for gold, offers rewarded
// videos through the host and starts the game map.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class Text;
class Slider;
class Image;

class MainmenuManager : public Behaviour {
 public:
  enum Panel {
    kHome = 0,
    kModeSelect = 1,
    kLevelSelect = 2,
    kBriefing = 3,
    kLoading = 4,
    kSettings = 5,
    kArmory = 6
  };

  static Ref<MainmenuManager> m_instance;
  // How the last level was left, so the home panel's "Continue" takes the player back in:
  // into the level again after a restart, to the mission's briefing otherwise.
  enum class WayBack { Briefing, Retry };
  static WayBack m_WayBack;

  std::vector<Ref<SceneObject>> MainmenuPanels;
  Ref<SceneObject> TopBar;
  Ref<SceneObject> Rain;
  Ref<SceneObject> Gun;
  Ref<SceneObject> SurGv;
  std::vector<Ref<SceneObject>> locks;
  Ref<Text> TotalCash;
  Ref<Text> TotalGold;
  Ref<SceneObject> LevelObj;
  std::vector<std::string> LevelStatements;
  Ref<Text> MissionText;
  Ref<Text> MissionObjectiveText;
  Ref<Slider> SoundSlid;
  Ref<Slider> SenstivitySlide;
  std::vector<Ref<SceneObject>> Guns;
  std::vector<Ref<SceneObject>> GunsStatus;
  Ref<SceneObject> SelectGunButton;
  Ref<SceneObject> BuyGunButton;
  Ref<SceneObject> VideoImage;
  Ref<SceneObject> g1, g2;
  // The loading panel's bar and the notice shown when the progress file had to be replaced.
  Ref<Image> LoadingBar;
  Ref<Text> StoreNotice;
  // The home panel's way back into the selected mission, and its label.
  Ref<SceneObject> ContinueEntry;
  Ref<Text> ContinueLabel;

  int m_currentpanel = 0;
  int m_currentGun = 0;

  void Start() override;
  void Update() override;

  void ActivateSpecficPanel(int index);
  void MainMenuPlayButton();
  void ModeCompaignButton();
  void ModeGunsButton();
  void ModeSettingButton();
  void TopBarHomeBtn();
  void TopBarGunsBtn();
  void TopBarSettingBtn();
  void TopBarBackBtn();
  void SpecficLevelBtn(int LevelIndex);
  void StatementPlayBtn();
  void ContinueBtn();
  void OnSoundChange();
  void OnSenstivityChange();
  void NextButton();
  void PreButton();
  void SelectionOfGun();
  void BuyingOfGun();
  void GoldOnClick();
  void GunsOnClick();
  void GameVideoSur();
  void RewarGold();
  void RewardGuns();
  void SurCallBack();
  void Gunactivation(int index);
  void CheckGunisLockOrUnlock(int index);

  static void Reflect(ClassBuilder<MainmenuManager>& c);

 private:
  void RefreshLocks();
  void ShowContinue();
  std::string LevelTitle(int index) const;
  void ShowArmoryIndicators(int index);
  void Show(Ref<SceneObject>& object, bool shown);
  bool loading_ = false;
};
