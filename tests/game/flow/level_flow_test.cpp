// One level run on a small map made here: the player rig on a floor, the level table, the
// panels, the HUD and an end point. Completion paths, failure, pause, kill counting, rewards
// and the screen layout rule.
#include <array>
#include <functional>

#include "FlowFixture.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TargetIndicator.h"
#include "engine/ui/Widgets.h"
#include "engine/video/Video.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Progress.h"
#include "game/ui/HUDManager.h"

namespace {

// Rows 0 to 10: the table is indexed by the level number itself.
constexpr int kLevelCount = 11;
constexpr int kKillTarget = 3;
const Vec3 kSpawn(0.0f, 1.05f, 0.0f);
// Well away from the rows' spawn places, which lie at x = 0 to 10, so that no level starts with
// the player at its end.
const Vec3 kEndPoint(30.0f, 1.0f, 0.0f);

// Builds a whole level out of plain objects. The members are public because the completion cases
// act on the fixture from free functions and lambdas.
class LevelTest : public FlowTest {
 public:
  LevelTest() {
    SceneObject& floor = world.CreateObject("Floor");
    floor.transform.SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    // Scaled to 1 thick around y = -0.5, so the ground is at y = 0.
    floor.transform.SetLocalScale(Vec3(200.0f, 1.0f, 200.0f));
    floor.AddBehaviour<BoxCollider>();
    player = &world.Instantiate(*world.Template("Player"), kSpawn, Math::kIdentity);
  }

  // Builds the level's scene around the player and runs its first frame. `preset` edits the
  // level table before the manager wakes.
  LevelManager& StartLevel(int level, const std::function<void(Levels&)>& preset = {}) {
    // The manager takes its level from the stored choice, so this has to be set before it wakes.
    Progress::SetInt(ProgressKeys::SelectedLevel, level);
    SceneObject& canvasObject = world.CreateObject("LevelCanvas");
    canvasObject.AddBehaviour<Canvas>();
    scaler = canvasObject.AddBehaviour<CanvasScaler>();
    // Matches neither of the fixed layouts, so the screen tests can tell a scaler that was left
    // alone.
    scaler->referenceResolution = Vec2(1000.0f, 500.0f);
    for (int i = 0; i < 5; ++i) {
      panels[i] = &world.CreateObject("Panel" + std::to_string(i), &canvasObject.transform);
      panels[i]->SetActive(i == LevelManager::kOnFootControls);
    }
    // The text sits under a hidden banner, and the tests read the banner's state through the
    // text's parent.
    SceneObject& banner = Dormant("Banner", &canvasObject.transform);
    missionText = world.CreateObject("MissionText", &banner.transform).AddBehaviour<Text>();
    endPoint = &world.CreateObject("EndPoint");
    endPoint->transform.SetPosition(kEndPoint);
    endPoint->AddBehaviour<BoxCollider>()->isTrigger = true;
    endPoint->AddBehaviour<TargetCeShi>()->Player = player;
    heli = &Dormant("ExtractionHeli");
    airfieldHeli = &Dormant("AirfieldHeli");
    dropMarker = &world.CreateObject("DropMarker");
    SceneObject& hudObject = world.CreateObject("HUD");
    hud = hudObject.AddBehaviour<HUDManager>();
    hud->HUD_Main = &world.CreateObject("HUD_Main");
    hud->DamageReciver = hud->HUD_Main->AddBehaviour<Image>();
    hud->FadeTexture = world.CreateObject("Fade").AddBehaviour<RawImage>();

    SceneObject& object = Dormant("LevelManager");
    manager = object.AddBehaviour<LevelManager>();
    for (int i = 0; i < kLevelCount; ++i) {
      Levels row;
      row.EnemyKills = kKillTarget;
      row.EnemyObj = &Dormant("Enemies");
      // Gives each statement a text that names its level and step, such as "L3 T0", so a check
      // shows both at once.
      for (int t = 0; t < 4; ++t)
        row.MissionStatements.push_back("L" + std::to_string(i) + " T" + std::to_string(t));
      row.PlayerPos = &world.CreateObject("Spawn");
      // Each level has its own x: level 3 spawns the player at x = 3, which tells whether the
      // right row was used.
      row.PlayerPos->transform.SetPosition(kSpawn + Vec3(float(i), 0.0f, 0.0f));
      manager->m_levels.push_back(row);
    }
    // Runs on the chosen row after it has been copied into the table, so the edits are made to
    // what the manager will read.
    if (preset) preset(manager->m_levels[size_t(level)]);
    manager->m_Player = player;
    manager->m_HeliObj = heli;
    manager->ZhiShengJI = airfieldHeli;
    manager->m_Droplocation = dropMarker;
    manager->leve1end = endPoint;
    for (SceneObject* panel : panels) manager->m_LevelPanels.push_back(panel);
    manager->MissionPanel = missionText;
    manager->NeedToKill = world.CreateObject("NeedToKill").AddBehaviour<Text>();
    manager->PlayerHealth = world.CreateObject("PlayerHealth").AddBehaviour<Image>();
    manager->OffScree =
        world.CreateObject("Indicator", &canvasObject.transform).AddBehaviour<TargetIndicator>();
    // Goes over the addresses of the fields, so that each control gets an object of its own.
    for (Ref<SceneObject>* button :
         {&manager->JumpButton, &manager->GrenadeButton, &manager->MeleeButton,
          &manager->FireButton, &manager->ZoomButton, &manager->CrouchButton,
          &manager->JoystickButton, &manager->AmmoTextother})
      *button = &world.CreateObject("OnFootButton");
    manager->SteeringButton = &Dormant("SteeringButton");
    manager->movPath = "IntroFlight";
    // Wakes the manager. Everything it refers to has to be in place by now, which is why this
    // comes last.
    object.SetActive(true);
    Frames(1);
    return *manager;
  }

  // Follows the static level number, so it moves to another row if a test changes that number.
  Levels& Current() { return manager->m_levels[size_t(LevelManager::m_CurrentLevel)]; }
  void Kill(int count) {
    // No frame runs between the kills, so the manager's next frame sees them all together.
    for (int i = 0; i < count; ++i) manager->PlayerKilledAnEnemy();
  }
  void TouchEndPoint() { player->transform.SetPosition(kEndPoint); }
  // Counts log lines that are exactly the manager's word for victory.
  int Completions() const { return LogCount("胜利"); }
  bool Shown(int panel) const { return panels[size_t(panel)]->ActiveSelf(); }
  int Stored(const char* key) const { return Progress::GetInt(key); }

  SceneObject* player = nullptr;
  LevelManager* manager = nullptr;
  CanvasScaler* scaler = nullptr;
  HUDManager* hud = nullptr;
  std::array<SceneObject*, 5> panels{};
  Text* missionText = nullptr;
  SceneObject *endPoint = nullptr, *heli = nullptr, *airfieldHeli = nullptr;
  // A Ref and not a plain pointer, because the marker is destroyed during set-up and the test asks
  // afterwards whether it is gone.
  Ref<SceneObject> dropMarker;
};

TEST_F(LevelTest, SetUpPlacesThePlayerWakesTheEnemiesAndShowsTheFirstObjective) {
  StartLevel(3);
  EXPECT_EQ(LevelManager::m_CurrentLevel, 3);
  EXPECT_EQ(LevelManager::m_instance.Get(), manager);
  EXPECT_TRUE(Shown(LevelManager::kOnFootControls));
  // The enemies still sleep after the first frame and are awake by 0.35 s, so their waking is
  // delayed, not missing.
  EXPECT_FALSE(Current().EnemyObj->ActiveSelf());
  Seconds(0.35f);
  EXPECT_TRUE(Current().EnemyObj->ActiveSelf());
  EXPECT_NEAR(player->transform.Position().x, 3.0f, 0.05f);
  EXPECT_FALSE(dropMarker) << "the drop marker goes once the level is set up";
  EXPECT_TRUE(manager->m_OnGround);
  EXPECT_EQ(missionText->text, "L3 T0");
  EXPECT_TRUE(missionText->Owner().transform.Parent()->Owner().ActiveSelf());
  EXPECT_EQ(manager->NeedToKill->text, "3");
  EXPECT_FLOAT_EQ(manager->PlayerHealth->fillAmount, 1.0f);
  Seconds(5.0f);
  EXPECT_FALSE(missionText->Owner().transform.Parent()->Owner().ActiveSelf())
      << "the banner goes 2 s after each objective";
}

struct CompletionCase {
  const char* name;
  int level;
  bool presetAllFlags;
  std::function<void(LevelTest&)> act;
  // Checked 0.15 s to either side: for 2.0 there must be no completion at 1.85 s and exactly one
  // at 2.15 s.
  float delay;  // seconds from the act to the completion
};

class CompletionTest : public LevelTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionTest, EachMissionPathCompletesItsLevelInTime) {
  const CompletionCase& c = GetParam();
  StartLevel(c.level, [&](Levels& row) {
    if (c.presetAllFlags) row.Parashot = row.GetinCar = row.GoCity = row.GetHeli = true;
  });
  // Lets the delayed set-up finish before the act, so the two do not overlap.
  Seconds(0.5f);
  c.act(*this);
  Seconds(c.delay - 0.15f);
  EXPECT_EQ(Completions(), 0);
  EXPECT_FALSE(Shown(LevelManager::kComplete));
  Seconds(0.3f);
  EXPECT_EQ(Completions(), 1);
  EXPECT_TRUE(Shown(LevelManager::kComplete));
  EXPECT_FALSE(Shown(LevelManager::kOnFootControls));
  EXPECT_FALSE(endPoint->ActiveSelf());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "the world keeps running behind the panel";
  // Completing a level stores the number of the next one: level 3 leaves 4 here.
  EXPECT_EQ(Stored(ProgressKeys::LevelUnlocked), c.level + 1);
  EXPECT_EQ(Stored(ProgressKeys::TotalGold), 3);
}

// Does the same as Kill with the full target, but has the signature that `act` needs.
void Kills(LevelTest& t) {
  for (int i = 0; i < kKillTarget; ++i) t.manager->PlayerKilledAnEnemy();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CompletionTest,
    ::testing::Values(
        CompletionCase{"Level1KillTarget", 1, false, Kills, 2.0f},
        CompletionCase{"Level3KillTarget", 3, false, Kills, 2.0f},
        CompletionCase{"Level5Helicopter", 5, false,
                       [](LevelTest& t) { t.manager->PlayerInHeli(); }, 3.0f},
        CompletionCase{"Level10Helicopter", 10, false,
                       [](LevelTest& t) { t.manager->PlayerInHeli(); }, 3.0f},
        CompletionCase{"Level7AllFourFlags", 7, false,
                       [](LevelTest& t) {
                         // Together these calls raise the four flags that the level 6 case sets in
                         // the table, and completion then takes the longer 6 s.
                         t.manager->PlayerParashotOpen();
                         t.manager->PlayerInCar();
                         Kills(t);
                         t.manager->PlayerInHeli();
                       },
                       6.0f},
        // Raised in the table, the fade starts on the first frame: 0.5 s before the act.
        CompletionCase{"Level6PresetFlags", 6, true, [](LevelTest&) {}, 5.5f},
        CompletionCase{"Level2EndPoint", 2, false, [](LevelTest& t) { t.TouchEndPoint(); }, 2.0f},
        CompletionCase{"Level0EndPointOnceShown", 0, false,
                       [](LevelTest& t) {
                         // The end point is hidden until the target is met, and it is the
                         // manager's next frame that shows it. Without that frame the player would
                         // be moved onto an inactive trigger.
                         Kills(t);
                         t.Frames(1);
                         t.TouchEndPoint();
                       },
                       2.0f}),
    [](const ::testing::TestParamInfo<CompletionCase>& info) { return info.param.name; });

TEST_F(LevelTest, LevelZeroKeepsItsEndPointHiddenUntilTheCheckpointIsCleared) {
  StartLevel(0);
  EXPECT_FALSE(endPoint->ActiveSelf()) << "the scene has it shown";
  Seconds(3.0f);
  EXPECT_EQ(missionText->text, "L0 T0");
  // Out of order on purpose: on this level the car counts for nothing until the kills are done.
  manager->PlayerInCar();
  Seconds(1.0f);
  EXPECT_EQ(missionText->text, "L0 T0") << "a car before the kill target says nothing new";
  EXPECT_FALSE(endPoint->ActiveSelf());
  Kill(kKillTarget);
  Frames(1);
  EXPECT_EQ(missionText->text, "L0 T1");
  EXPECT_TRUE(endPoint->ActiveSelf());
  // Longer than the 2 s a kill target takes on levels 1 and 3, so a completion by kills would have
  // shown up.
  Seconds(5.0f);
  EXPECT_EQ(Completions(), 0) << "only the end point completes level 0";
}

class NoKillCompletionTest : public LevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoKillCompletionTest, MeetingTheKillTargetCompletesNothingByItself) {
  StartLevel(GetParam());
  Seconds(0.5f);
  Kill(kKillTarget);
  // Outlasts the longest completion delay among the cases above, which is 6 s.
  Seconds(10.0f);
  EXPECT_EQ(Completions(), 0);
  EXPECT_FALSE(manager->m_Completed);
  // Meeting the target raises both flags, although nobody got into a car.
  EXPECT_TRUE(Current().GoCity && Current().GetinCar);
  EXPECT_EQ(airfieldHeli->ActiveSelf(), GetParam() == 4) << "level 4 shows its helicopter";
}

INSTANTIATE_TEST_SUITE_P(Levels2And4, NoKillCompletionTest, ::testing::Values(2, 4));

TEST_F(LevelTest, TheHelicopterLevelsCompleteTwiceWhenAllFlagsAreUpButPayOnce) {
  // With this flag preset, the kills raise two more and boarding gives the last, so the
  // helicopter's 3 s timer and the 6 s fade both run.
  StartLevel(5, [](Levels& row) { row.Parashot = true; });
  Seconds(0.5f);
  Kill(kKillTarget);
  Frames(1);
  EXPECT_EQ(missionText->text, "L5 T3") << "kill target met: board the helicopter";
  EXPECT_TRUE(heli->ActiveSelf());
  manager->PlayerInHeli();
  // The two waits end at 3.1 s and 6.2 s, just after each of the two timers.
  Seconds(3.1f);
  EXPECT_EQ(Completions(), 1);
  Seconds(3.1f);
  EXPECT_EQ(Completions(), 2) << "the fade declares a second completion";
  EXPECT_EQ(Stored(ProgressKeys::TotalGold), 3);
  EXPECT_EQ(Stored(ProgressKeys::LevelUnlocked), 6);
}

TEST_F(LevelTest, RepeatedCompletionsPayLevelNineEveryTimeAndOthersOnce) {
  StartLevel(9);
  manager->PlayerCompletedLevel();
  manager->PlayerCompletedLevel();
  // Level 9 pays 15 for each completion, so two give 30.
  EXPECT_EQ(Stored(ProgressKeys::TotalGold), 30);
  EXPECT_EQ(Stored(ProgressKeys::LevelUnlocked), 0) << "level 9 unlocks nothing";
  Progress::SetInt(ProgressKeys::SelectedLevel, 1);
  // The manager is already awake and does not pick up the stored choice again, so the static
  // number is changed by hand as well.
  LevelManager::m_CurrentLevel = 1;
  manager->PlayerCompletedLevel();
  manager->PlayerCompletedLevel();
  // Only the first of the two pays: 30 + 3 = 33. It moves the unlocked level to 2, past level 1,
  // and the second finds it there.
  EXPECT_EQ(Stored(ProgressKeys::TotalGold), 33);
  EXPECT_EQ(Stored(ProgressKeys::LevelUnlocked), 2);
}

TEST_F(LevelTest, TheCompletePanelSaysTheGoldThisRunActuallyPaid) {
  // `unlocked` is the progress stored before the run. Level 1 pays while that is still 1 and pays
  // nothing at 5, whereas level 9 pays even at 10 and its text adds up both payments.
  struct Case {
    int level, unlocked, completions;
    const char* shown;
  } cases[] = {
      {1, 1, 1, "+3 GOLD"},
      {1, 1, 2, "+3 GOLD"},  // the second completion pays nothing more
      {1, 5, 1, "No gold: this mission was already completed"},
      {9, 10, 2, "+30 GOLD"},
  };
  for (const Case& c : cases) {
    Progress::SetInt(ProgressKeys::LevelUnlocked, c.unlocked);
    // Each case builds another full level in the same world; `manager` then refers to the newest
    // one.
    StartLevel(c.level);
    Text* reward = world.CreateObject("Reward").AddBehaviour<Text>();
    manager->RewardText = reward;
    for (int i = 0; i < c.completions; ++i) manager->PlayerCompletedLevel();
    EXPECT_EQ(reward->text, c.shown) << "level " << c.level << ", " << c.completions << " times";
  }
}

TEST_F(LevelTest, TheBriefingClosesOnceThePlayerWalksOff) {
  // The briefing is handed no reference to the player; this name is all the test gives it.
  player->name = "PlayerController";
  StartLevel(0);
  SceneObject& window = Dormant("BriefingWindow");
  renwu* briefing = window.AddBehaviour<renwu>();
  briefing->Iamgeobj = &window;
  window.SetActive(true);
  Seconds(1.5f);
  // Taken after 1.5 s, once the player has been placed and has settled, as both moves below are
  // measured from here.
  Vec3 start = player->transform.Position();
  player->transform.SetPosition(start + Vec3(2.0f, 0.0f, 0.0f));
  Frames(2);
  EXPECT_TRUE(window.ActiveSelf()) << "a step or two is not walking off";
  // Set from `start` again, not from the last place, so the distance is exactly 4; the limit lies
  // between 2 and 4.
  player->transform.SetPosition(start + Vec3(0.0f, 0.0f, 4.0f));
  Frames(2);
  EXPECT_FALSE(window.ActiveSelf());
}

TEST_F(LevelTest, KillsPastTheTargetOnlyDriveTheCounterNegative) {
  StartLevel(8);
  Seconds(0.5f);
  // All four kills land before the next frame, so the manager sees 4 and never exactly 3. The
  // counter then shows 3 - 4 = -1.
  Kill(kKillTarget + 1);
  Frames(1);
  EXPECT_EQ(manager->NeedToKill->text, "-1");
  EXPECT_EQ(manager->m_EnemiesKilled, kKillTarget + 1);
  EXPECT_TRUE(Current().GoCity);
  EXPECT_EQ(missionText->text, "L8 T1") << "the kill count is no longer equal to the target";
}

TEST_F(LevelTest, WhileFailedThePanelAndTheInterstitialAreAskedForEveryFrame) {
  StartLevel(1);
  Seconds(0.5f);
  manager->PlayerFaildLevel();
  // Read after the failing call, so that whatever it logged itself is left out and the 30 frames
  // account for exactly 30 more.
  int failures = LogCount("失败");
  int interstitials = LogCount("一个普通的插屏");
  Frames(30);
  EXPECT_EQ(LogCount("失败"), failures + 30);
  EXPECT_EQ(LogCount("一个普通的插屏"), interstitials + 30);
  EXPECT_TRUE(Shown(LevelManager::kFail));
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(LevelTest, AFadePlacedInTheSceneEndsInFailureUnlessTheLevelWasCompleted) {
  StartLevel(1);
  ReloadCurrentLevelNew* fade = world.CreateObject("Fade").AddBehaviour<ReloadCurrentLevelNew>();
  Frames(1);
  EXPECT_FALSE(hud->HUD_Main->ActiveSelf()) << "the fade puts the HUD away";
  // One second of fading, five of waiting and a small margin; `tempTime` stays at 1 once the fade
  // is full.
  Seconds(1.0f + 5.0f + 0.1f);
  EXPECT_FLOAT_EQ(fade->tempTime, 1.0f);
  EXPECT_FLOAT_EQ(hud->FadeTexture->color.a, 1.0f);
  EXPECT_FLOAT_EQ(hud->DamageReciver->color.a, 0.5f);
  EXPECT_TRUE(manager->m_Failed);
  EXPECT_TRUE(Shown(LevelManager::kFail));
  EXPECT_EQ(Completions(), 0);
}

class PauseTest : public LevelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PauseTest, PauseStopsTimeAndResumeBringsBackTheControlsOfWhereThePlayerIs) {
  bool inVehicle = GetParam();
  StartLevel(4);
  Seconds(0.5f);
  if (inVehicle) {
    // Swaps the buttons only. The test itself puts the player away and shows the vehicle panel, as
    // the game would on entering a car.
    manager->CarControls();
    player->SetActive(false);
    panels[LevelManager::kVehicleControls]->SetActive(true);
    EXPECT_TRUE(manager->SteeringButton->ActiveSelf());
    EXPECT_FALSE(manager->FireButton->ActiveSelf());
  }
  // Pressed for one frame and released for the next: the pause is checked only after the release
  // has been seen.
  input.SetVirtual(Name("Escape"), true);
  Frames(1);
  input.SetVirtual(Name("Escape"), false);
  Frames(1);
  EXPECT_TRUE(manager->m_Paused);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(Shown(LevelManager::kPause));
  EXPECT_FALSE(Shown(LevelManager::kVehicleControls));
  EXPECT_EQ(LogCount("暂停"), 1);

  // The same button works both ways, so a second use resumes the game.
  manager->PauseButton();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Shown(LevelManager::kPause));
  // The on-foot panel comes back in both cases; the vehicle panel joins it only when the player
  // was in a vehicle.
  EXPECT_TRUE(Shown(LevelManager::kOnFootControls));
  EXPECT_EQ(Shown(LevelManager::kVehicleControls), inVehicle);
}

INSTANTIATE_TEST_SUITE_P(OnFootAndInAVehicle, PauseTest, ::testing::Bool());

TEST_F(LevelTest, EveryWayOutGoesBackToTheMenuAtNormalSpeed) {
  StartLevel(2);
  // Stops time first, so that the normal speed seen after NextButton has to come from that call.
  manager->PauseButton();
  manager->NextButton();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Stored(ProgressKeys::SelectedLevel), 3);
  const std::function<void()> waysOut[] = {[this] { manager->RestartButton(); },
                                           [this] { manager->HomeButton(); }};
  for (const std::function<void()>& wayOut : waysOut) {
    Time::SetTimeScale(0.0f);
    wayOut();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  }
  // Still the 3 stored by NextButton from level 2: restarting or going home leaves the choice
  // alone.
  EXPECT_EQ(Stored(ProgressKeys::SelectedLevel), 3);
}

struct ScreenCase {
  int width, height;
  // When false, `layout` is not used and the scaler must keep its 1000 by 500.
  bool changes;
  Vec2 layout;
};
std::ostream& operator<<(std::ostream& out, const ScreenCase& c) {
  return out << c.width << "x" << c.height;
}

class ScreenRuleTest : public LevelTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  // The screen state is static, so it is put back for the tests that follow.
  ~ScreenRuleTest() override {
    ScreenState::SetActual(1280, 720, false);
    ScreenState::ClearRenderResolution();
  }
};

TEST_P(ScreenRuleTest, OnlyExactSixteenByNineAndFourByThreeScreensTakeTheFixedLayouts) {
  const ScreenCase& c = GetParam();
  // Set before the level starts, because the layout rule is applied during its start.
  ScreenState::SetActual(c.width, c.height, false);
  ScreenState::ClearRenderResolution();
  StartLevel(1);
  Vec2 expected = c.changes ? c.layout : Vec2(1000.0f, 500.0f);
  EXPECT_EQ(scaler->referenceResolution, expected);
  DisplayMode rendered = Screen::RenderResolution();
  // Zero stands for no fixed resolution having been asked for.
  EXPECT_EQ(rendered.width, c.changes ? int(c.layout.x) : 0);
  EXPECT_EQ(rendered.height, c.changes ? int(c.layout.y) : 0);
  EXPECT_EQ(Screen::Width(), c.width) << "the fixed resolution is the game's, not the window's";
  EXPECT_EQ(Screen::Height(), c.height);
  EXPECT_FALSE(Screen::FullScreen()) << "a desktop window stays a window";
}

// The near misses matter most: 721 is one pixel off, and 1366 x 768 looks like 16:9 but is not, as
// 1366 * 9 = 12294 and 768 * 16 = 12288.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenRuleTest,
                         ::testing::Values(ScreenCase{1280, 720, true, {1152, 648}},
                                           ScreenCase{1920, 1080, true, {1152, 648}},
                                           ScreenCase{1024, 768, true, {800, 600}},
                                           ScreenCase{1280, 721, false, {}},
                                           ScreenCase{1366, 768, false, {}},
                                           ScreenCase{1280, 800, false, {}}));

TEST_F(LevelTest, TheInLevelBriefingFollowsTheChosenLevelUntilClosed) {
  Progress::SetInt(ProgressKeys::SelectedLevel, 1);
  SceneObject& window = Dormant("BriefingWindow");
  renwu* briefing = window.AddBehaviour<renwu>();
  briefing->Iamgeobj = &window;
  // The second text holds a backslash and an n as two characters; the briefing has to turn them
  // into a real line break. Level 1 picks it, as the list counts from 0.
  briefing->LevelStatements = {"first", "second\\nline"};
  briefing->MissionObjectiveText = world.CreateObject("Objective").AddBehaviour<Text>();
  window.SetActive(true);
  Frames(1);
  EXPECT_EQ(briefing->MissionObjectiveText->text, "second\nline");
  briefing->closebtn();
  EXPECT_FALSE(window.ActiveSelf());
}

// The intro fly-over of a level with `FlyAnimation`: a flight path of three points 300 m long.
class IntroTest : public LevelTest {
 public:
  IntroTest() {
    // Carries the name that StartLevel gives the manager as its `movPath`, and has to exist before
    // the manager wakes. Its legs are 200 m along z and 100 m along x.
    SceneObject& path = world.CreateObject("IntroFlight");
    for (Vec3 point :
         {Vec3(0.0f, 40.0f, -100.0f), Vec3(0.0f, 40.0f, 100.0f), Vec3(100.0f, 40.0f, 100.0f)})
      world.CreateObject("Point", &path.transform).transform.SetPosition(point);
  }
  LevelManager& StartIntroLevel() {
    return StartLevel(5, [](Levels& level) { level.FlyAnimation = true; });
  }
  SceneObject* IntroCamera() { return world.Find("IntroCamera"); }
};

TEST_F(IntroTest, TheFlyOverFliesItsPathOverThePlayersViewToTheEnd) {
  StartIntroLevel();
  SceneObject* camera = IntroCamera();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->GetBehaviour<Camera>(), nullptr);
  // A camera of greater depth is drawn later, so the flight covers the player's view.
  EXPECT_GT(camera->GetBehaviour<Camera>()->depth, player->GetBehaviourInChildren<Camera>()->depth);
  Seconds(4.0f);
  Vec3 along = camera->transform.Position();
  // Still on the first leg, where only z changes, so the distance flown can be read straight from
  // it.
  EXPECT_NEAR(along.z, -100.0f + 4.0f * Video::kFlightSpeed, 3.0f);
  EXPECT_NEAR(along.y, 40.0f, 0.01f);
  // 300 m at the flight speed, and it is gone.
  Seconds(300.0f / Video::kFlightSpeed - 4.0f + 0.5f);
  EXPECT_EQ(IntroCamera(), nullptr);
  EXPECT_EQ(LogCount("Intro \"IntroFlight\" ended"), 1);
  EXPECT_FALSE(manager->m_Paused);
}

TEST_F(IntroTest, LevelsWithoutTheFlagFlyNoIntro) {
  // The path and its name are in place here too, so it is the flag alone that decides.
  StartLevel(5);
  EXPECT_EQ(IntroCamera(), nullptr);
  EXPECT_EQ(LogCount("Intro \"IntroFlight\" plays"), 0);
}

// Each skip key ends the flight at once; Escape's release must not then pause the level.
class IntroSkipTest : public IntroTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(IntroSkipTest, ASkipKeyEndsTheFlightAndLeavesTheLevelRunning) {
  StartIntroLevel();
  Seconds(1.0f);
  input.SetKey(Name(GetParam()), true);
  Frames(1);
  ASSERT_NE(IntroCamera(), nullptr) << "held, the key keeps the last picture up";
  Frames(10);
  // The flight goes only after the release. On another day that same release of Escape would pause
  // the level, hence the checks below.
  input.SetKey(Name(GetParam()), false);
  Frames(3);
  EXPECT_EQ(IntroCamera(), nullptr);
  EXPECT_EQ(LogCount("Intro \"IntroFlight\" skipped"), 1);
  EXPECT_FALSE(manager->m_Paused);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Shown(LevelManager::kPause));
}

INSTANTIATE_TEST_SUITE_P(Keys, IntroSkipTest, ::testing::Values("Escape", "Space"));

// Enter on the menu's briefing starts the level and may still read as pressed when the intro
// begins; Enter and a click also close the level's briefing over it. None of them skips.
TEST_F(IntroTest, TheKeysThatStartTheLevelOrCloseTheBriefingDoNotSkipIt) {
  // Already down when the intro begins and let go after its first frame: a skip needs a press made
  // during the flight, even from a key that can skip.
  input.SetKey(Name("Escape"), true);
  StartIntroLevel();
  input.SetKey(Name("Escape"), false);
  Seconds(2.0f);
  for (const char* key : {"Return", "Mouse0"}) {
    // Each key gets a full press and release of its own, since a skip key acts only once it is let
    // go.
    input.SetKey(Name(key), true);
    Frames(1);
    input.SetKey(Name(key), false);
    Frames(1);
  }
  EXPECT_NE(IntroCamera(), nullptr);
  EXPECT_EQ(LogCount("Intro \"IntroFlight\" skipped"), 0);
}

}  // namespace
