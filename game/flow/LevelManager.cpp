/*
 * Runs one level from placement to result. Awake picks a row of m_levels from the stored
 * selection, Start shows the controls and schedules ActivateLevelObjects, and game events then
 * raise flags or the kill count. Update polls these each frame to show the next mission text or
 * begin an ending, mostly guarded by the once flags. An ending reaches PlayerCompletedLevel or
 * PlayerFaildLevel directly, by a delayed Invoke or through the fade of ReloadCurrentLevelNew. The
 * smaller classes mark the end point, show the briefing and keep the analytics object across
 * scenes.
 */
#include "game/flow/LevelManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/TargetIndicator.h"
#include "engine/ui/Widgets.h"
#include "engine/video/Video.h"
#include "game/core/Vocabulary.h"
#include "game/flow/HostBridge.h"
#include "game/flow/MainmenuManager.h"
#include "game/flow/Progress.h"
#include "game/player/HealthControllerPlayer.h"
#include "game/player/PlayerController.h"
#include "game/ui/HUDManager.h"

Ref<LevelManager> LevelManager::m_instance;
int LevelManager::m_CurrentLevel = 0;
int LevelManager::m_CurrentPanel = 0;

namespace {
const Name kEscape("Escape");
// Levels whose kill target raises no new mission text when a car is boarded first.
constexpr unsigned kQuietCarLevels = 0x21D;  // levels 0, 2, 3, 4 and 9
}  // namespace

// Scans left to right and consumes both characters of a backslash-n pair. A backslash at the very
// end, or before another letter, is copied unchanged. The four characters a, backslash, n, b come
// out as three: a, line break, b.
std::string WithLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void Levels::Reflect(StructBuilder<Levels>& c) {
  c.Field<&Levels::Parashot>("Parashot")
      .Field<&Levels::GetinCar>("GetinCar")
      .Field<&Levels::GoCity>("GoCity")
      .Field<&Levels::GetHeli>("GetHeli")
      .Field<&Levels::EnemyKills>("EnemyKills")
      .Field<&Levels::EnemyObj>("EnemyObj")
      .Field<&Levels::MissionStatements>("MissionStatements")
      .Field<&Levels::FlyAnimation>("FlyAnimation")
      .Field<&Levels::PlayerPos>("PlayerPos");
}

// ---------------------------------------------------------------------------------------

void LevelManager::Awake() {
  // The static outlives the scene, so a new manager takes the slot only if the old reference has
  // become empty by now.
  if (!m_instance) m_instance = this;
  m_CurrentLevel = Progress::GetInt(ProgressKeys::SelectedLevel);
  // Current() indexes m_levels without a check, so a stored selection outside the table is
  // replaced here. With 11 rows, 10 stays as it is, while 11 or -1 becomes 0.
  if (m_CurrentLevel < 0 || m_CurrentLevel >= int(m_levels.size())) {
    Log::Error("Level " + std::to_string(m_CurrentLevel) + " is not in the level table (" +
               std::to_string(m_levels.size()) + " levels); playing level 0");
    m_CurrentLevel = 0;
  }
  if (!m_levels.empty() && Current().FlyAnimation) StartRoutine(PlayIntro());
  Time::SetTargetFrameRate(60);
}

void LevelManager::Start() {
  // m_CurrentPanel may still name a panel from the previous level. This call hides that index in
  // the new scene before it shows the on-foot controls.
  ActivateSpecificPanel(kOnFootControls);
  // The count is a reflected field, so whatever the scene data put into it is discarded here.
  m_EnemiesKilled = 0;
  if (Camera* camera = Camera::Main()) {
    float aspect = camera->Aspect();
    // Exact comparisons on purpose: only true 16:9 and 4:3 screens take the fixed layouts.
    Vec2 layout(0.0f);
    // A 1920 x 1080 screen matches 16:9, while 1366 x 768 is about 1.7786 and matches neither
    // line. The layout then stays zero and the block below leaves the resolution alone.
    if (aspect == 1.7777778f) layout = Vec2(1152, 648);
    if (aspect == 1.3333334f) layout = Vec2(800, 600);
    // The canvas is reached as the parent of panel 0. Its scaler gets the same reference size as
    // the screen; if panel, parent or scaler is missing, only the resolution changes.
    if (layout.x > 0.0f) {
      // Phones are always full screen; on the desktop the player's window choice stands.
      Screen::SetResolution(int(layout.x), int(layout.y), Screen::FullScreen());
      if (!m_LevelPanels.empty() && m_LevelPanels[0])
        if (Transform* canvas = m_LevelPanels[0]->transform.Parent())
          if (auto* scaler = canvas->Owner().GetBehaviour<CanvasScaler>())
            scaler->referenceResolution = layout;
    }
  }
  // Replaces the 60 that Awake asked for.
  Time::SetTargetFrameRate(90);
  // The mission text is scheduled from inside that call, so it comes about 2.3 s after Start.
  Invoke("ActivateLevelObjects", 0.3f);
  // MissionStatement shows it again once GetinCar is set.
  if (m_CurrentLevel == 0) ShowObject(leve1end, false);
}

// Sets the level up after the scene has started. The enemy group is woken first and the target
// list is built last, so the list is made with the group already active. Each reference is
// optional, and a missing one skips only its own step.
void LevelManager::ActivateLevelObjects() {
  Levels& level = Current();
  if (level.EnemyObj) level.EnemyObj->SetActive(true);
  if (m_Player && level.PlayerPos)
    m_Player->transform.SetPosition(level.PlayerPos->transform.Position());
  if (Camera* camera = Camera::Main()) camera->farClipPlane = 150.0f;
  if (m_Player)
    if (auto* status = m_Player->GetBehaviour<PlayerController>()) status->gravity = 20.0f;
  if (m_Droplocation) World::Current().Destroy(*m_Droplocation);
  Invoke("MissionStatement", 2.0f);
  if (OffScree) OffScree->BuildTargetList();
}

// Returns a reference, so the fallback has to be static; a local string would be gone by the time
// the caller reads it. A missing text is logged and leaves the banner blank instead of reading
// past the list.
const std::string& LevelManager::Statement(int index) {
  static const std::string kNone;
  const auto& statements = Current().MissionStatements;
  if (index < 0 || index >= int(statements.size())) {
    Log::Error("Level " + std::to_string(m_CurrentLevel) + " has no mission text " +
               std::to_string(index));
    return kNone;
  }
  return statements[size_t(index)];
}

void LevelManager::SetMissionText(const std::string& text) {
  if (MissionPanel) MissionPanel->text = text;
}

void LevelManager::ShowObject(Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Chooses the text from the flags as they stand at the moment of the call, which is why it is
// called again whenever the mission may have moved on. The banner is the parent of the text and
// waitedeffect hides it 2 s later. When no branch applies, the previous text stays and the banner
// still appears.
void LevelManager::MissionStatement() {
  if (MissionPanel)
    if (Transform* banner = MissionPanel->Owner().transform.Parent())
      banner->Owner().SetActive(true);
  Invoke("waitedeffect", 2.0f);
  Levels& level = Current();
  bool belowTarget = m_EnemiesKilled < level.EnemyKills;
  switch (m_CurrentLevel) {
    case 0:
      // Two stages: the first text holds until GetinCar is set, then the second is shown together
      // with leve1end, which Start had hidden.
      if (!level.GetinCar) {
        SetMissionText(Statement(0));
      } else if (!level.GetHeli) {
        SetMissionText(Statement(1));
        ShowObject(leve1end, true);
      }
      break;
    case 2:
      Log::Info("第三关");
      [[fallthrough]];
    case 1:
      // There is only one text here, and it is no longer set once GetHeli is up.
      if (!level.GetHeli) SetMissionText(Statement(0));
      break;
    case 4:
      ShowObject(ZhiShengJI, true);
      Log::Info("第五关");
      if (belowTarget) SetMissionText(Statement(0));
      break;
    case 3:
      Log::Info("第四关");
      [[fallthrough]];
    case 9:
      if (belowTarget) SetMissionText(Statement(0));
      break;
    default:
      // Three stages read from the flags in order: before the car, text 1; before GoCity, text 2;
      // before GetHeli, text 3 along with the helicopter. Text 0 is not used on this path. If the
      // kill target is met on foot, PlayerKilledAnEnemy raises GetinCar and GoCity together, and
      // the text goes from 1 straight to 3.
      if (!level.GetinCar) {
        SetMissionText(Statement(1));
      } else if (!level.GoCity) {
        SetMissionText(Statement(2));
      } else if (!level.GetHeli) {
        SetMissionText(Statement(3));
        ShowObject(m_HeliObj, true);
        Log::Info("hahah");
        if (OffScree) OffScree->RemoveAllIndicators();
      }
      break;
  }
}

void LevelManager::waitedeffect() {
  if (MissionPanel)
    if (Transform* banner = MissionPanel->Owner().transform.Parent())
      banner->Owner().SetActive(false);
}

// Refreshes the displayed values first and then turns flags into texts and endings. Flags mostly
// stay up once raised, so once and once1 to once3 are what limit each reaction to the first frame
// on which its condition holds.
void LevelManager::Update() {
  Levels& level = Current();
  if (m_Player) {
    if (auto* health = m_Player->GetBehaviour<HealthControllerPlayer>(); health && PlayerHealth)
      PlayerHealth->fillAmount = health->hitPoints / health->maximumHitPoints;
  }
  if (NeedToKill) NeedToKill->text = std::to_string(level.EnemyKills - m_EnemiesKilled);
  if (m_Player)
    if (auto* controller = m_Player->GetBehaviour<PlayerController>())
      m_OnGround = controller->grounded;
  // Escape during the intro skips the intro; it does not pause the level.
  if (Input::GetKeyUp(kEscape) && !Video::IsPlaying()) PauseButton();
  // The first text waits for the player to touch the ground. A level whose row already has
  // GetinCar set does not get it from here.
  if (m_OnGround && !level.GetinCar && !once1) {
    MissionStatement();
    once1 = true;
  }
  bool belowTarget = m_EnemiesKilled < level.EnemyKills;
  if (level.GetinCar && belowTarget && !once2) {
    // 0x21D is 10 0001 1101 in binary. Level 3 shifts it to 0x43, whose lowest bit is 1, so it is
    // quiet; level 1 shifts it to 0x10E, whose lowest bit is 0, so the text is shown. The bound of
    // 9 keeps the shift below the width of the mask, beyond which the result would be undefined.
    bool quiet = m_CurrentLevel <= 9 && ((kQuietCarLevels >> m_CurrentLevel) & 1u);
    if (!quiet) MissionStatement();
    once2 = true;
  }
  // PlayerKilledAnEnemy raises GoCity on the very kill that makes the counts equal. Levels 1 and 3
  // then complete 2 s later, levels 2 and 4 do nothing more here, and the others show their next
  // text. Where EnemyKills is 0 the counts match from the start and GoCity alone decides.
  if (level.GoCity && m_EnemiesKilled == level.EnemyKills && !once3) {
    once3 = true;
    if (m_CurrentLevel == 1 || m_CurrentLevel == 3) {
      Invoke("PlayerCompletedLevel", 2.0f);
    } else if (m_CurrentLevel != 2 && m_CurrentLevel != 4) {
      MissionStatement();
    }
  }
  if (level.GoCity && level.GetinCar && level.Parashot && level.GetHeli && !once) {
    // Must be set before the fade ends, because ReloadCurrentLevelNew reads it to choose between
    // completion and failure.
    m_Completed = true;
    Owner().AddBehaviour<ReloadCurrentLevelNew>();
    once = true;
  }
  if ((m_CurrentLevel == 5 || m_CurrentLevel == 10) && level.GetHeli) {
    // Lowering the flag is what keeps the next frame from scheduling the completion again; there
    // is no once flag for this case.
    level.GetHeli = false;
    Invoke("PlayerCompletedLevel", 3.0f);
  }
  if (m_Failed) PlayerFaildLevel();
}

// Like the setters for Parashot, GetHeli and GoCity, this only records what happened, and Update
// acts on it. The flag sits in this manager's own copy of the level row, so it lasts as long as
// the manager does.
void LevelManager::PlayerInCar() {
  Current().GetinCar = true;
}
void LevelManager::PlayerParashotOpen() {
  Current().Parashot = true;
}
void LevelManager::OffHelp() {
  ShowObject(Anim, false);
}
void LevelManager::PlayerInHeli() {
  Current().GetHeli = true;
}
void LevelManager::PlayerKilledEnemies() {
  Current().GoCity = true;
}

// The last required kill also raises GetinCar, so a player who met the target on foot is not held
// at the car stage. With EnemyKills at 3, the third kill raises both flags and a fourth only adds
// to the count.
void LevelManager::PlayerKilledAnEnemy() {
  ++m_EnemiesKilled;
  if (m_EnemiesKilled == Current().EnemyKills) {
    Current().GoCity = true;
    Current().GetinCar = true;
  }
}

void LevelManager::PlayerIsKilled() {
  m_Failed = true;
  PlayerFaildLevel();
}

// A result panel is read and answered: the host covers it with nothing of its own.
void LevelManager::ShowResult(int panel) {
  // LoadMenu clears this mark again on the way out of the level.
  if (Host* host = Host::Current()) host->SetResultShown(true);
  ActivateSpecificPanel(panel);
}

void LevelManager::PlayerFaildLevel() {
  m_Failed = true;
  ShowResult(kFail);
  Log::Info("失败");
  ADController::Instance().ShowChaPing();
}

// A level pays when the stored selection has reached LevelUnlocked. With LevelUnlocked at 2,
// finishing level 2 raises it to 3 and pays 3 gold, while level 1 pays nothing. Level 9 is a case
// of its own: it pays 15 and leaves LevelUnlocked alone.
void LevelManager::PlayerCompletedLevel() {
  m_Completed = true;
  Log::Info("胜利");
  int selected = Progress::GetInt(ProgressKeys::SelectedLevel);
  int paid = 0;
  if (selected >= Progress::GetInt(ProgressKeys::LevelUnlocked) && m_CurrentLevel != 9) {
    Progress::SetInt(ProgressKeys::LevelUnlocked, selected + 1);
    Progress::AddInt(ProgressKeys::TotalGold, 3);
    paid = 3;
  }
  if (m_CurrentLevel == 9) {
    Progress::AddInt(ProgressKeys::TotalGold, 15);
    paid = 15;
  }
  // What this run has paid in all: a replayed mission pays nothing, and says so.
  goldPaid_ += paid;
  // Several paths lead to this method, so it can run twice in one level. Outside level 9 the
  // second run finds the selection below LevelUnlocked and pays 0, and the sum keeps the line at
  // "+3 GOLD" instead of denying the payment.
  if (RewardText)
    RewardText->text = goldPaid_ > 0 ? "+" + std::to_string(goldPaid_) + " GOLD"
                                     : "No gold: this mission was already completed";
  ShowResult(kComplete);
  ShowObject(leve1end, false);
  ADController::Instance().ShowChaPing();
}

// Hides only the panel named by m_CurrentPanel, so anything shown by other means must be hidden
// separately. Hiding comes first, so that asking for the panel already on screen leaves it
// visible. An index outside the list or an empty slot shows nothing, yet m_CurrentPanel still
// takes the index.
void LevelManager::ActivateSpecificPanel(int index) {
  auto panel = [&](int i) -> SceneObject* {
    return i >= 0 && i < int(m_LevelPanels.size()) ? m_LevelPanels[size_t(i)].Get() : nullptr;
  };
  if (SceneObject* shown = panel(m_CurrentPanel)) shown->SetActive(false);
  m_CurrentPanel = index;
  if (SceneObject* next = panel(index)) next->SetActive(true);
}

// One call pauses and the next resumes, so the button and the Escape key can share it.
void LevelManager::PauseButton() {
  m_Paused = !m_Paused;
  if (m_Paused) {
    Time::SetTimeScale(0.0f);
    ActivateSpecificPanel(kPause);
    // After a resume inside a vehicle, m_CurrentPanel is the on-foot panel while the vehicle panel
    // is shown beside it. The next pause hides just the former through ActivateSpecificPanel, so
    // the latter has to be hidden here.
    if (m_LevelPanels.size() > kVehicleControls && m_LevelPanels[kVehicleControls] &&
        m_LevelPanels[kVehicleControls]->ActiveSelf())
      m_LevelPanels[kVehicleControls]->SetActive(false);
    Log::Info("暂停");
    ADController::Instance().ShowChaPing();
  } else {
    Time::SetTimeScale(1.0f);
    // An inactive player object is the sign of sitting in a vehicle; a missing one counts the
    // same.
    bool playerActive = m_Player && m_Player->ActiveSelf();
    ActivateSpecificPanel(kOnFootControls);
    // The player sits in a vehicle: its controls come back too.
    if (!playerActive && m_LevelPanels.size() > kVehicleControls && m_LevelPanels[kVehicleControls])
      m_LevelPanels[kVehicleControls]->SetActive(true);
  }
}

void LevelManager::LoadMenu() {
  // A pause leaves the time scale at 0, so it is put back before the scene changes.
  Time::SetTimeScale(1.0f);
  if (Host* host = Host::Current()) host->SetResultShown(false);
  World::Current().LoadScene(0);
}

// Each way out goes through the menu; the menu's "Continue" then takes the player back in:
// straight into the level after a restart, to the next mission's briefing after next.
void LevelManager::RestartButton() {
  // The value is static and so survives the load; ShowContinue and ContinueBtn read it in the
  // menu.
  MainmenuManager::m_WayBack = MainmenuManager::WayBack::Retry;
  LoadMenu();
}
void LevelManager::HomeButton() {
  MainmenuManager::m_WayBack = MainmenuManager::WayBack::Briefing;
  LoadMenu();
}

void LevelManager::NextButton() {
  // There is no upper bound here. Past the last level the menu finds no title for the index and
  // hides its "Continue" entry.
  Progress::AddInt(ProgressKeys::SelectedLevel, 1);
  MainmenuManager::m_WayBack = MainmenuManager::WayBack::Briefing;
  LoadMenu();
}

// Switches single buttons, not panels, and sets m_CurrentPanel directly. The next
// ActivateSpecificPanel call will therefore hide the vehicle panel. NormalControls undoes exactly
// this set, so a button added to one list belongs in the other too.
void LevelManager::CarControls() {
  m_CurrentPanel = kVehicleControls;
  ShowObject(SteeringButton, true);
  for (Ref<SceneObject>* button : {&JumpButton, &GrenadeButton, &MeleeButton, &FireButton,
                                   &CrouchButton, &JoystickButton, &AmmoTextother, &ZoomButton})
    ShowObject(*button, false);
}

void LevelManager::NormalControls() {
  m_CurrentPanel = kOnFootControls;
  ShowObject(SteeringButton, false);
  for (Ref<SceneObject>* button : {&JumpButton, &GrenadeButton, &MeleeButton, &FireButton,
                                   &CrouchButton, &JoystickButton, &ZoomButton, &AmmoTextother})
    ShowObject(*button, true);
}

// Resumes when the video is over, lets two frames end and schedules the mission text from there,
// so the banner also comes up after the film, whatever the timer in ActivateLevelObjects has done.
Routine LevelManager::PlayIntro() {
  co_await Video::PlayFullScreen(movPath);
  co_await EndOfFrame();
  co_await EndOfFrame();
  Invoke("MissionStatement", 2.0f);
}

// Invoke is given PlayerCompletedLevel, MissionStatement, waitedeffect and ActivateLevelObjects as
// strings, so renaming one of them means changing those calls as well as the entry here.
void LevelManager::Reflect(ClassBuilder<LevelManager>& c) {
  c.Field<&LevelManager::m_levels>("m_levels")
      .Field<&LevelManager::m_Player>("m_Player")
      .Field<&LevelManager::m_HeliObj>("m_HeliObj")
      .Field<&LevelManager::m_Droplocation>("m_Droplocation")
      .Field<&LevelManager::m_LevelPanels>("m_LevelPanels")
      .Field<&LevelManager::Anim>("Anim")
      .Field<&LevelManager::JumpButton>("JumpButton")
      .Field<&LevelManager::GrenadeButton>("GrenadeButton")
      .Field<&LevelManager::MeleeButton>("MeleeButton")
      .Field<&LevelManager::FireButton>("FireButton")
      .Field<&LevelManager::ZoomButton>("ZoomButton")
      .Field<&LevelManager::CrouchButton>("CrouchButton")
      .Field<&LevelManager::JoystickButton>("JoystickButton")
      .Field<&LevelManager::AmmoTextother>("AmmoTextother")
      .Field<&LevelManager::SteeringButton>("SteeringButton")
      .Field<&LevelManager::OffScree>("OffScree")
      .Field<&LevelManager::MissionPanel>("MissionPanel")
      .Field<&LevelManager::movPath>("movPath")
      .Field<&LevelManager::PlayerHealth>("PlayerHealth")
      .Field<&LevelManager::NeedToKill>("NeedToKill")
      .Field<&LevelManager::ZhiShengJI>("ZhiShengJI")
      .Field<&LevelManager::leve1end>("leve1end")
      .Field<&LevelManager::RewardText>("RewardText")
      .Field<&LevelManager::m_Paused>("m_Paused")
      .Field<&LevelManager::m_Failed>("m_Failed")
      .Field<&LevelManager::m_Completed>("m_Completed")
      .Field<&LevelManager::m_EnemiesKilled>("m_EnemiesKilled")
      .Operation<&LevelManager::PlayerInCar>("PlayerInCar")
      .Operation<&LevelManager::PlayerParashotOpen>("PlayerParashotOpen")
      .Operation<&LevelManager::OffHelp>("OffHelp")
      .Operation<&LevelManager::PlayerInHeli>("PlayerInHeli")
      .Operation<&LevelManager::PlayerKilledEnemies>("PlayerKilledEnemies")
      .Operation<&LevelManager::PlayerKilledAnEnemy>("PlayerKilledAnEnemy")
      .Operation<&LevelManager::PlayerIsKilled>("PlayerIsKilled")
      .Operation<&LevelManager::PlayerFaildLevel>("PlayerFaildLevel")
      .Operation<&LevelManager::PlayerCompletedLevel>("PlayerCompletedLevel")
      .Operation<&LevelManager::CarControls>("CarControls")
      .Operation<&LevelManager::NormalControls>("NormalControls")
      .Operation<&LevelManager::ActivateSpecificPanel>("ActivateSpecificPanel")
      .Operation<&LevelManager::PauseButton>("PauseButton")
      .Operation<&LevelManager::RestartButton>("RestartButton")
      .Operation<&LevelManager::HomeButton>("HomeButton")
      .Operation<&LevelManager::NextButton>("NextButton")
      .Operation<&LevelManager::MissionStatement>("MissionStatement")
      .Operation<&LevelManager::waitedeffect>("waitedeffect")
      .Operation<&LevelManager::ActivateLevelObjects>("ActivateLevelObjects");
}

// ---------------------------------------------------------------------------------------

void ReloadCurrentLevelNew::Start() {
  // LevelManager adds this component at run time with no fields filled in, so the HUD has to be
  // looked up.
  if (!HUD) HUD = World::Current().FindFirst<HUDManager>();
  if (HUD) HUD->SwitchHUD(StateHUD::Disable);
  StartRoutine(BeginFade());
}

// Only opens the gate after the delay; Update advances the fade itself.
Routine ReloadCurrentLevelNew::BeginFade() {
  co_await Wait(secBeforeFade);
  fadeIn = true;
}

void ReloadCurrentLevelNew::Update() {
  LevelManager* manager = LevelManager::m_instance.Get();
  HUDManager* hud = HUD.Get();
  bool completed = manager && manager->m_Completed;
  // This tint does not wait for the fade: it is applied from the first frame, unless the level was
  // completed.
  if (!completed && hud && hud->DamageReciver) hud->DamageReciver->color = Color(1, 1, 1, 0.5f);
  if (!fadeIn) return;
  // The time is capped at exactly fadeTime, so the ratio reaches 1 and the test below can hold.
  // With the default of 5 s, 2.5 s gives 0.5. A fadeTime of 0 skips the division and counts as
  // finished at once.
  if (time < fadeTime) time = std::min(fadeTime, time + Time::DeltaTime());
  tempTime = Math::Clamp01(fadeTime > 0.0f ? time / fadeTime : 1.0f);
  AudioListener::SetVolume(tempTime);
  if (hud && hud->FadeTexture) hud->FadeTexture->color = Color(1, 1, 1, tempTime);
  // Update goes on running with tempTime at 1, so without declared_ the result, with its panel and
  // host request, would be repeated each frame. If there is no manager yet, the declaration waits
  // for one.
  if (tempTime >= 1.0f && !declared_ && manager) {
    declared_ = true;
    if (!manager->m_Completed) {
      manager->PlayerIsKilled();
    } else {
      manager->PlayerCompletedLevel();
    }
  }
}

void ReloadCurrentLevelNew::Reflect(ClassBuilder<ReloadCurrentLevelNew>& c) {
  c.Field<&ReloadCurrentLevelNew::secBeforeFade>("secBeforeFade")
      .Field<&ReloadCurrentLevelNew::fadeTime>("fadeTime")
      .Field<&ReloadCurrentLevelNew::fadeIn>("fadeIn")
      .Field<&ReloadCurrentLevelNew::tempTime>("tempTime")
      .Field<&ReloadCurrentLevelNew::time>("time")
      .Field<&ReloadCurrentLevelNew::HUD>("HUD");
}

// ---------------------------------------------------------------------------------------

void TargetCeShi::Start() {
  Indicate = &Owner();
  // End points inside shared templates cannot name the scene's player; find it by its name.
  if (!Player) Player = World::Current().Find(ObjectNames::PlayerController);
}

void TargetCeShi::OnTriggerEnter(Collider& other) {
  Log::Info("End point reached by " + other.Owner().name);
  Invoke("CompletedLevel", 2.0f);
}

void TargetCeShi::CompletedLevel() {
  // Goes through the static instance, so the end point needs no reference to the manager in its
  // scene data.
  if (LevelManager* manager = LevelManager::m_instance.Get()) manager->PlayerCompletedLevel();
}

// Draws the icon centred on the marker's screen position, and draws nothing when the camera, the
// player, the texture name or the texture itself is missing.
void TargetCeShi::OnGUI() {
  Camera* camera = Camera::Main();
  if (!camera || !Player || Tex.empty()) return;
  Vec3 toMarker = Math::Normalized(Owner().transform.Position() - Player->transform.Position());
  // Zero or less means the marker is beside or behind the player, and it gets no icon. A marker 10
  // m ahead and 10 m to the side gives about 0.71 and is drawn.
  if (Math::Dot(Math::Normalized(Player->transform.Forward()), toMarker) <= 0.0f) return;
  Vec3 screen = camera->WorldToScreenPoint(Owner().transform.Position());
  std::shared_ptr<Texture> texture = RenderAssets::FindTexture(Tex);
  if (!texture) return;
  int width = texture->Width(), height = texture->Height();
  float left = screen.x - float(width / 2);
  // Screen points count y up from the bottom and the GUI counts down from the top. On a screen
  // 1080 high, a point at y 300 with an icon 64 high puts the top edge at 1080 - 300 - 32 = 748.
  float top = float(Screen::Height()) - screen.y - float(height / 2);
  GUI::DrawTexture(GuiRect{left, top, float(width), float(height)}, texture.get());
}

void TargetCeShi::Reflect(ClassBuilder<TargetCeShi>& c) {
  c.Field<&TargetCeShi::Player>("Player")
      .Field<&TargetCeShi::Tex>("Tex")
      .Field<&TargetCeShi::Indicate>("Indicate")
      .Operation<&TargetCeShi::CompletedLevel>("CompletedLevel");
}

// ---------------------------------------------------------------------------------------

namespace {
// The level places the player 0.3 s in; from a second in, where they stand is the start.
constexpr float kBriefingSettleSeconds = 1.0f;
constexpr float kBriefingMoveOffMetres = 3.0f;
}  // namespace

// The first frame past the settling time with the briefing open only stores the position, and
// later frames measure from it: 2 m away keeps the briefing, 3.5 m closes it. An anchor taken
// earlier would let the level's own placement of the player count as walking off.
void renwu::CloseOnceMovedOff() {
  settledFor_ += Time::DeltaTime();
  if (!Iamgeobj || !Iamgeobj->ActiveSelf() || settledFor_ < kBriefingSettleSeconds) return;
  // The lookup is repeated each frame until the player is found, then the reference is kept.
  if (!player_) player_ = World::Current().Find(ObjectNames::PlayerController);
  if (!player_) return;
  Vec3 at = player_->transform.Position();
  if (!anchored_) {
    anchor_ = at;
    anchored_ = true;
  } else if (Math::Distance(at, anchor_) > kBriefingMoveOffMetres) {
    closebtn();
  }
}

// The text is rewritten each frame from the stored selection. An index without a statement leaves
// the text as it was.
void renwu::Update() {
  CloseOnceMovedOff();
  if (!MissionObjectiveText) return;
  int level = Progress::GetInt(ProgressKeys::SelectedLevel);
  if (level >= 0 && level < int(LevelStatements.size()))
    MissionObjectiveText->text = WithLineBreaks(LevelStatements[size_t(level)]);
}

void renwu::closebtn() {
  if (Iamgeobj) Iamgeobj->SetActive(false);
}

void renwu::Reflect(ClassBuilder<renwu>& c) {
  c.Field<&renwu::Iamgeobj>("Iamgeobj")
      .Field<&renwu::LevelStatements>("LevelStatements")
      .Field<&renwu::MissionObjectiveText>("MissionObjectiveText")
      .Operation<&renwu::closebtn>("closebtn");
}

// ---------------------------------------------------------------------------------------

void DontDestroy::Start() {
  // The tag is the only test for an existing copy, so AnalyticsObj has to carry it; otherwise each
  // scene with this component would add another persistent object.
  if (World::Current().FindWithTag(Tags::Analytics)) {
    Log::Info("AlreadyGenerated ::::::::");
  } else if (AnalyticsObj) {
    World& world = World::Current();
    world.DontDestroyOnLoad(world.Instantiate(*AnalyticsObj));
  }
}

void DontDestroy::OnButtonPressed(SceneObject* selected) {
  Log::Info("btn :::::::::::: " + (selected ? selected->name : std::string()));
}

void DontDestroy::Reflect(ClassBuilder<DontDestroy>& c) {
  c.Field<&DontDestroy::AnalyticsObj>("AnalyticsObj")
      .Operation<&DontDestroy::OnButtonPressed>("OnButtonPressed");
}
