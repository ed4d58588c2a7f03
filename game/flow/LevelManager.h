#pragma once
// One level on the shared game map: places the player, wakes the level's enemy group, shows
// the mission texts as the flags rise and kills are counted, and ends in completion or failure
// with the reward written to the progress store. Owns the in-level panels and their buttons.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class Text;
class Image;
class TargetIndicator;
class HUDManager;

// One row of the level table.
struct Levels {
  bool Parashot = false;
  bool GetinCar = false;
  bool GoCity = false;
  bool GetHeli = false;
  int EnemyKills = 0;
  Ref<SceneObject> EnemyObj;
  std::vector<std::string> MissionStatements;
  bool FlyAnimation = false;
  Ref<SceneObject> PlayerPos;

  static void Reflect(StructBuilder<Levels>& c);
};

class LevelManager : public Behaviour {
 public:
  // Panels of m_LevelPanels.
  enum Panel { kPause = 0, kFail = 1, kComplete = 2, kOnFootControls = 3, kVehicleControls = 4 };

  // Statics: one per process, they outlive scene loads.
  static Ref<LevelManager> m_instance;
  static int m_CurrentLevel;
  static int m_CurrentPanel;

  std::vector<Levels> m_levels;
  Ref<SceneObject> m_Player;
  Ref<SceneObject> m_HeliObj;
  Ref<SceneObject> m_Droplocation;
  std::vector<Ref<SceneObject>> m_LevelPanels;
  Ref<SceneObject> Anim;
  Ref<SceneObject> JumpButton, GrenadeButton, MeleeButton, FireButton, ZoomButton, CrouchButton,
      JoystickButton, AmmoTextother, SteeringButton;
  Ref<TargetIndicator> OffScree;
  Ref<Text> MissionPanel;
  std::string movPath;
  Ref<Image> PlayerHealth;
  Ref<Text> NeedToKill;
  Ref<SceneObject> ZhiShengJI;
  Ref<SceneObject> leve1end;
  // The complete panel's line naming the gold this completion actually paid.
  Ref<Text> RewardText;

  bool m_Paused = false;
  bool m_Failed = false;
  bool m_Completed = false;
  bool m_OnGround = false;
  int m_EnemiesKilled = 0;
  bool once = false, once1 = false, once2 = false, once3 = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void PlayerInCar();
  void PlayerParashotOpen();
  void OffHelp();
  void PlayerInHeli();
  void PlayerKilledEnemies();
  void PlayerKilledAnEnemy();
  void PlayerIsKilled();
  void PlayerFaildLevel();
  void PlayerCompletedLevel();
  void CarControls();
  void NormalControls();
  void ActivateSpecificPanel(int index);
  void PauseButton();
  void RestartButton();
  void HomeButton();
  void NextButton();
  void MissionStatement();
  void waitedeffect();
  void ActivateLevelObjects();

  static void Reflect(ClassBuilder<LevelManager>& c);

 private:
  Levels& Current() { return m_levels[size_t(m_CurrentLevel)]; }
  const std::string& Statement(int index);
  void SetMissionText(const std::string& text);
  void ShowObject(Ref<SceneObject>& object, bool shown);
  void LoadMenu();
  void ShowResult(int panel);
  Routine PlayIntro();
  int goldPaid_ = 0;
};

// The end-of-level fade: the HUD goes, the screen whitens and the sound fades in, then the
// level is declared completed or failed, once.
class ReloadCurrentLevelNew : public Behaviour {
 public:
  float secBeforeFade = 1.0f;
  float fadeTime = 5.0f;
  bool fadeIn = false;
  float tempTime = 0.0f;
  float time = 0.0f;
  Ref<HUDManager> HUD;

  void Start() override;
  void Update() override;
  static void Reflect(ClassBuilder<ReloadCurrentLevelNew>& c);

 private:
  Routine BeginFade();
  bool declared_ = false;
};

// An end point: touching it completes the level 2 s later; an icon marks it on screen.
class TargetCeShi : public Behaviour {
 public:
  Ref<SceneObject> Player;
  std::string Tex;
  Ref<SceneObject> Indicate;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnGUI() override;
  void CompletedLevel();
  static void Reflect(ClassBuilder<TargetCeShi>& c);
};

// The in-level mission briefing.
class renwu : public Behaviour {
 public:
  Ref<SceneObject> Iamgeobj;
  std::vector<std::string> LevelStatements;
  Ref<Text> MissionObjectiveText;

  void Update() override;
  void closebtn();
  static void Reflect(ClassBuilder<renwu>& c);

 private:
  // The briefing goes by itself once the player has walked off from where the level put them.
  void CloseOnceMovedOff();
  Ref<SceneObject> player_;
  float settledFor_ = 0.0f;
  bool anchored_ = false;
  Vec3 anchor_{0.0f};
};

// Makes sure one analytics service object exists.
class DontDestroy : public Behaviour {
 public:
  Ref<SceneObject> AnalyticsObj;
  void Start() override;
  void OnButtonPressed(SceneObject* selected);
  static void Reflect(ClassBuilder<DontDestroy>& c);
};

// "\n" written as two characters in scene texts becomes a line break.
std::string WithLineBreaks(const std::string& text);
