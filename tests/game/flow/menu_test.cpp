// The main menu over a real progress store: first run, level select locks, the armory's
// purchases and rewards, back navigation and the start of the game map.
#include <array>
#include <fstream>

#include "FlowFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Widgets.h"
#include "game/flow/MainmenuManager.h"
#include "game/flow/Progress.h"

namespace {

constexpr int kPanels = 7;
constexpr int kGuns = 6;
constexpr int kLevels = 11;
// One fewer than the levels. A LevelUnlocked of 0 takes no overlay away, and a value n from 1 to 4
// takes away the first n.
constexpr int kLocks = 10;

// Builds the menu's object tree by hand, keeps pointers to the parts the checks read, and drives
// the menu by calling its button handlers directly. A test that needs saved values at start-up
// puts them into Progress before it calls StartMenu, because the sliders, gold and cash labels are
// filled from the store while the menu starts.
class MenuTest : public FlowTest {
 protected:
  // A menu of plain objects; names are what the checks print.
  MainmenuManager& StartMenu() {
    // The root stays dormant while the fields below are filled in, so the manager starts up with
    // its references already set. Activating it earlier would let it run against empty ones.
    SceneObject& root = Dormant("MainmenuManager");
    menu = root.AddBehaviour<MainmenuManager>();
    for (int i = 0; i < kPanels; ++i) {
      panels[i] = &Child("Panel" + std::to_string(i), i == 0);
      menu->MainmenuPanels.push_back(panels[i]);
    }
    menu->TopBar = topBar = &Child("TopBar", false);
    menu->Rain = rain = &Child("Rain", true);
    menu->Gun = gunStage = &Child("GunStage", true);
    menu->SurGv = surGv = &Child("SurGv", false);
    // Overlays start visible, so one found hidden later was removed by the menu.
    for (int i = 0; i < kLocks; ++i) menu->locks.push_back(locks[i] = &Child("Lock", true));
    menu->TotalGold = Label("TotalGold");
    menu->TotalCash = Label("TotalCash");
    SceneObject& levelObj = Child("Levels", true);
    // Names count from 1 while level indices count from 0, so index 7 is "Mission 8". The briefing
    // title and the continue label are both checked against these names.
    for (int i = 0; i < kLevels; ++i)
      world.CreateObject("Mission " + std::to_string(i + 1), &levelObj.transform);
    menu->LevelObj = &levelObj;
    for (int i = 0; i < kLevels; ++i)
      menu->LevelStatements.push_back("Briefing " + std::to_string(i) + "\\nSecond line");
    menu->MissionText = Label("MissionText");
    menu->MissionObjectiveText = Label("MissionObjectiveText");
    menu->SoundSlid = Child("Sound", true).AddBehaviour<Slider>();
    menu->SenstivitySlide = Child("Sensitivity", true).AddBehaviour<Slider>();
    for (int i = 0; i < kGuns; ++i) {
      menu->Guns.push_back(guns[i] = &Child("Gun", false));
      menu->GunsStatus.push_back(status[i] = &Child("Status", false));
    }
    menu->SelectGunButton = select = &Child("Select", false);
    menu->BuyGunButton = buy = &Child("Buy", false);
    // The price text sits under the buy button. Its starting word differs from any price, so a
    // label such as "5 金块" shows that the menu wrote it.
    price = world.CreateObject("Price", &buy->transform).AddBehaviour<Text>();
    price->text = "Buy";
    menu->VideoImage = videoImage = &Child("VideoImage", false);
    menu->g1 = g1 = &Child("g1", false);
    menu->g2 = g2 = &Child("g2", false);
    menu->LoadingBar = Child("LoadingBar", true).AddBehaviour<Image>();
    menu->StoreNotice = Label("StoreNotice");
    menu->ContinueEntry = continueEntry = &Child("Continue", false);
    menu->ContinueLabel =
        world.CreateObject("Label", &continueEntry->transform).AddBehaviour<Text>();
    // Activation comes last, and one frame then runs so that start-up work is done before a test
    // looks at the menu.
    root.SetActive(true);
    Frames(1);
    return *menu;
  }

  SceneObject& Child(const std::string& name, bool active) {
    SceneObject& object = world.CreateObject(name);
    object.SetActive(active);
    return object;
  }
  Text* Label(const char* name) { return Child(name, true).AddBehaviour<Text>(); }

  // Returns the index of the visible panel, or -1 when none is. Two visible panels fail the test
  // here, so callers also get the check that screens replace each other.
  int ShownPanel() const {
    int shown = -1;
    for (int i = 0; i < kPanels; ++i)
      if (panels[i]->ActiveSelf()) {
        EXPECT_EQ(shown, -1) << "panels " << shown << " and " << i << " are both shown";
        shown = i;
      }
    return shown;
  }
  int Gold() const { return Progress::GetInt(ProgressKeys::TotalGold); }
  SceneObject* continueEntry = nullptr;
  // Counts hidden overlays without saying which ones they are; LockTest checks their positions
  // separately.
  int HiddenLocks() const {
    int hidden = 0;
    for (SceneObject* lock : locks) hidden += !lock->ActiveSelf();
    return hidden;
  }
  // Opening the armory puts gun 0 on display, even after an earlier visit ended on another gun, so
  // index presses of Next reach the wanted one. The assertion guards that assumption.
  void ShowGun(int index) {
    menu->ModeGunsButton();
    for (int i = 0; i < index; ++i) menu->NextButton();
    ASSERT_EQ(menu->m_currentGun, index);
  }

  MainmenuManager* menu = nullptr;
  std::array<SceneObject*, kPanels> panels{};
  std::array<SceneObject*, kLocks> locks{};
  std::array<SceneObject*, kGuns> guns{}, status{};
  // These hold no value until StartMenu assigns them, so a test must start the menu before it
  // reads them.
  SceneObject *topBar, *rain, *gunStage, *surGv, *select, *buy, *videoImage, *g1, *g2;
  Text* price;
};

TEST_F(MenuTest, AFreshInstallWritesTheFirstRunDefaultsOnce) {
  // A volume other than 1 is set first, so the later check for 1 proves that the menu applied the
  // default rather than finding it there.
  AudioListener::SetVolume(0.2f);
  StartMenu();
  EXPECT_EQ(ShownPanel(), MainmenuManager::kHome);
  EXPECT_EQ(Progress::GetInt(ProgressKeys::First), 1);
  EXPECT_FLOAT_EQ(menu->SoundSlid->value, 1.0f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
  EXPECT_FLOAT_EQ(menu->SenstivitySlide->value, 0.5f);
  EXPECT_EQ(menu->TotalGold->text, "0");
  EXPECT_EQ(menu->TotalCash->text, "0");
  EXPECT_TRUE(topBar->ActiveSelf());
  EXPECT_TRUE(surGv->ActiveSelf()) << "the one-time video is still on offer";
  // The comparison yields 1 for gun 0 and 0 for the rest: a new player owns just the first gun.
  for (int i = 0; i < kGuns; ++i) EXPECT_EQ(Progress::GetInt(ProgressKeys::Gun(i)), i == 0) << i;
  EXPECT_EQ(Progress::GetInt(ProgressKeys::LevelUnlocked), 0);
  EXPECT_FALSE(store.HasKey(ProgressKeys::TotalGold)) << "gold is never initialised";

  menu->ModeCompaignButton();
  EXPECT_EQ(HiddenLocks(), 0);
  menu->ModeGunsButton();
  EXPECT_TRUE(select->ActiveSelf()) << "gun 0 is free";
  EXPECT_FALSE(buy->ActiveSelf());
  menu->NextButton();
  EXPECT_TRUE(buy->ActiveSelf());
  EXPECT_EQ(price->text, "5 金块");
}

TEST_F(MenuTest, ALaterRunKeepsWhatTheStoreHolds) {
  // The First flag marks the defaults as already written, so the values below must survive
  // start-up.
  Progress::SetInt(ProgressKeys::First, 1);
  Progress::SetFloat(ProgressKeys::Sound, 0.25f);
  Progress::SetFloat(ProgressKeys::Senstivity, 0.8f);
  Progress::SetInt(ProgressKeys::SurGV, 1);
  Progress::SetInt(ProgressKeys::TotalGold, 12);
  Progress::SetInt(ProgressKeys::TotalCash, 7);
  StartMenu();
  EXPECT_FLOAT_EQ(menu->SoundSlid->value, 0.25f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f);
  EXPECT_FLOAT_EQ(menu->SenstivitySlide->value, 0.8f);
  EXPECT_FALSE(surGv->ActiveSelf());
  EXPECT_EQ(Progress::GetInt(ProgressKeys::Gun(0)), 0) << "first-run defaults are not rewritten";
  EXPECT_EQ(menu->TotalGold->text, "12");
  EXPECT_EQ(menu->TotalCash->text, "7");

  // Moving the slider and calling its handler are separate steps here. The handler is what carries
  // the value to the store and, for sound, to the listener.
  menu->SoundSlid->SetValue(0.6f);
  menu->OnSoundChange();
  menu->SenstivitySlide->SetValue(0.1f);
  menu->OnSenstivityChange();
  EXPECT_FLOAT_EQ(Progress::GetFloat(ProgressKeys::Sound), 0.6f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.6f);
  EXPECT_FLOAT_EQ(Progress::GetFloat(ProgressKeys::Senstivity), 0.1f);
}

TEST_F(MenuTest, AReplacedProgressFileIsSaidOnTheMenu) {
  // Points the store at another file first, so that the one at StorePath() can be overwritten with
  // text while the store is not using it.
  store.Open((folder / "unused.db").string());
  std::filesystem::create_directories(folder);
  { std::ofstream(StorePath()) << "this is not a progress file"; }
  // Opening still succeeds on the unreadable file, and the store leaves a notice that the menu is
  // expected to repeat word for word.
  ASSERT_TRUE(store.Open(StorePath()));
  ASSERT_FALSE(store.Notice().empty());
  StartMenu();
  EXPECT_TRUE(menu->StoreNotice->Owner().ActiveSelf());
  EXPECT_EQ(menu->StoreNotice->text, store.Notice());
}

// Holds the LevelUnlocked value before the menu starts, the value expected in the store once level
// select is open, and the number of overlays gone by then.
struct LockCase {
  int unlocked;
  int stored;
  int hidden;
};
// Googletest prints the parameter through this operator, so a failure names the case instead of
// dumping bytes. The other case types do the same.
std::ostream& operator<<(std::ostream& out, const LockCase& c) {
  return out << "LevelUnlocked " << c.unlocked;
}

class LockTest : public MenuTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockTest, LevelSelectRemovesOverlaysInOrderAndClampsTheWatermark) {
  Progress::SetInt(ProgressKeys::LevelUnlocked, GetParam().unlocked);
  StartMenu();
  menu->ModeCompaignButton();
  EXPECT_EQ(ShownPanel(), MainmenuManager::kLevelSelect);
  EXPECT_EQ(Progress::GetInt(ProgressKeys::LevelUnlocked), GetParam().stored);
  EXPECT_EQ(HiddenLocks(), GetParam().hidden);
  // Removal has to run from the front: with 3 unlocked, overlays 0, 1 and 2 are gone and the other
  // seven remain.
  for (int i = 0; i < GetParam().hidden; ++i) EXPECT_FALSE(locks[i]->ActiveSelf()) << i;
}

// 4 is the highest value kept. 6 and 7 are both written back as 4 and hide four overlays, although
// ten exist.
INSTANTIATE_TEST_SUITE_P(Watermarks, LockTest,
                         ::testing::Values(LockCase{0, 0, 0}, LockCase{3, 3, 3}, LockCase{4, 4, 4},
                                           LockCase{6, 4, 4}, LockCase{7, 4, 4}));

struct PurchaseCase {
  int gun;
  int gold;
  bool bought;
  int goldAfter;  // before any video pays out
  // Kept apart from bought because one does not follow from the other: gun 4 with 10 gold is
  // bought and the image is still shown.
  bool videoImage;
};
std::ostream& operator<<(std::ostream& out, const PurchaseCase& c) {
  return out << "gun " << c.gun << " with " << c.gold << " gold";
}

class PurchaseTest : public MenuTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(PurchaseTest, BuyingSpendsGoldOnlyWhenThereIsEnoughElseOffersTheGoldVideo) {
  const PurchaseCase& c = GetParam();
  Progress::SetInt(ProgressKeys::TotalGold, c.gold);
  StartMenu();
  ShowGun(c.gun);
  menu->BuyingOfGun();
  // Gold is read before another frame runs, since the video's reward would otherwise be mixed into
  // the result of the purchase.
  EXPECT_EQ(Gold(), c.goldAfter);
  EXPECT_EQ(Progress::GetInt(ProgressKeys::Gun(c.gun)), c.bought);
  EXPECT_EQ(videoImage->ActiveSelf(), c.videoImage);
  if (c.bought) {
    EXPECT_EQ(Progress::GetInt(ProgressKeys::SelectedWeapon), c.gun);
    EXPECT_EQ(ShownPanel(), MainmenuManager::kModeSelect);
    EXPECT_FALSE(gunStage->ActiveSelf());
    EXPECT_EQ(LogCount("加金币"), 0);
  } else {
    EXPECT_EQ(ShownPanel(), MainmenuManager::kArmory);
    EXPECT_EQ(LogCount("加金币"), 1);
    // The reward arrives during this frame. Gun 1 with 4 gold keeps its 4 after the refused
    // purchase and has 9 afterwards.
    Frames(1);
    EXPECT_EQ(Gold(), c.goldAfter + 5) << "the watched gold video pays between frames";
  }
}

// Guns 1, 4 and 5 cost 5, 10 and 15, tried at or just above the price and one below it; 16 gold
// for gun 5 leaves 1. Guns 2 and 3 are not sold for gold, so even 100 buys nothing.
INSTANTIATE_TEST_SUITE_P(
    Prices, PurchaseTest,
    ::testing::Values(PurchaseCase{1, 5, true, 0, false}, PurchaseCase{1, 4, false, 4, true},
                      PurchaseCase{4, 9, false, 9, true}, PurchaseCase{4, 10, true, 0, true},
                      PurchaseCase{5, 14, false, 14, true}, PurchaseCase{5, 16, true, 1, true},
                      PurchaseCase{2, 100, false, 100, true},
                      PurchaseCase{3, 100, false, 100, true}));

TEST_F(MenuTest, TheGunVideoUnlocksAndSelectsTheGunOnDisplay) {
  StartMenu();
  ShowGun(3);
  EXPECT_TRUE(g1->ActiveSelf()) << "guns 2 and 3 offer the video";
  EXPECT_FALSE(g2->ActiveSelf());
  menu->GunsOnClick();
  // The click alone grants nothing; ownership and selection change in the next frame.
  EXPECT_EQ(Progress::GetInt(ProgressKeys::Gun(3)), 0);
  Frames(1);
  EXPECT_EQ(Progress::GetInt(ProgressKeys::Gun(3)), 1);
  EXPECT_EQ(Progress::GetInt(ProgressKeys::SelectedWeapon), 3);
  EXPECT_EQ(ShownPanel(), MainmenuManager::kModeSelect);
  EXPECT_EQ(Gold(), 0);
  // The armory is opened again to show that it now treats gun 3 as owned.
  ShowGun(3);
  EXPECT_TRUE(select->ActiveSelf());
  EXPECT_FALSE(g1->ActiveSelf() || g2->ActiveSelf());
}

TEST_F(MenuTest, TheOneTimeVideoIsWithdrawnOnceWatched) {
  StartMenu();
  ASSERT_TRUE(surGv->ActiveSelf());
  menu->GameVideoSur();
  Frames(1);
  EXPECT_EQ(Progress::GetInt(ProgressKeys::SurGV), 1);
  EXPECT_FALSE(surGv->ActiveSelf());
}

TEST_F(MenuTest, BrowsingWrapsBothWaysAndLabelsThePrice) {
  StartMenu();
  menu->ModeGunsButton();
  menu->PreButton();
  EXPECT_EQ(menu->m_currentGun, kGuns - 1);
  // Exactly one gun and its matching status object may be visible, both at the current index.
  for (int i = 0; i < kGuns; ++i) {
    EXPECT_EQ(guns[i]->ActiveSelf(), i == kGuns - 1) << i;
    EXPECT_EQ(status[i]->ActiveSelf(), i == kGuns - 1) << i;
  }
  EXPECT_EQ(price->text, "15 金块");
  EXPECT_TRUE(g2->ActiveSelf());
  EXPECT_FALSE(g1->ActiveSelf());
  menu->PreButton();
  EXPECT_EQ(price->text, "10 金块");
  menu->PreButton();
  EXPECT_EQ(price->text, "10 金块") << "guns 2 and 3 keep the label they have";
  EXPECT_TRUE(g1->ActiveSelf());
  // Three steps from gun 3 pass 4 and 5 and wrap to 0.
  menu->NextButton();
  menu->NextButton();
  menu->NextButton();
  EXPECT_EQ(menu->m_currentGun, 0) << "next after the last gun is the first";
  EXPECT_TRUE(guns[0]->ActiveSelf());
  EXPECT_FALSE(guns[kGuns - 1]->ActiveSelf());
}

struct BackCase {
  int from;
  int to;
};
std::ostream& operator<<(std::ostream& out, const BackCase& c) {
  return out << "back from panel " << c.from;
}

class BackTest : public MenuTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackTest, BackGoesHomeFromSideScreensAndOneStepUpTheFlowElsewhere) {
  StartMenu();
  menu->ActivateSpecficPanel(GetParam().from);
  // Rain and the gun stage are set opposite to what a successful step back leaves, so both must
  // flip when the panel changes. On the home panel back does nothing and both stay as set.
  rain->SetActive(false);
  gunStage->SetActive(true);
  menu->TopBarBackBtn();
  EXPECT_EQ(ShownPanel(), GetParam().to);
  bool moved = GetParam().from != MainmenuManager::kHome;
  EXPECT_EQ(rain->ActiveSelf(), moved);
  EXPECT_EQ(gunStage->ActiveSelf(), !moved);
}

// Panels 5 and 6 return straight to 0, while 3, 2 and 1 go down one at a time.
INSTANTIATE_TEST_SUITE_P(Panels, BackTest,
                         ::testing::Values(BackCase{6, 0}, BackCase{5, 0}, BackCase{3, 2},
                                           BackCase{2, 1}, BackCase{1, 0}, BackCase{0, 0}));

TEST_F(MenuTest, ChoosingALevelBriefsItAndPlayLoadsTheMapInTheBackground) {
  StartMenu();
  menu->ModeCompaignButton();
  // Counted beforehand because earlier steps may have logged the same line; just the one added by
  // choosing a level matters.
  int interstitials = LogCount("一个普通的插屏");
  menu->SpecficLevelBtn(7);
  EXPECT_EQ(Progress::GetInt(ProgressKeys::SelectedLevel), 7);
  EXPECT_EQ(menu->MissionText->text, "Mission 8");
  EXPECT_EQ(menu->MissionObjectiveText->text, "Briefing 7\nSecond line");
  EXPECT_EQ(ShownPanel(), MainmenuManager::kBriefing);
  EXPECT_EQ(LogCount("一个普通的插屏"), interstitials + 1);

  menu->StatementPlayBtn();
  EXPECT_EQ(ShownPanel(), MainmenuManager::kLoading);
  EXPECT_FALSE(topBar->ActiveSelf());
  EXPECT_FALSE(rain->ActiveSelf());
  // The map is still loading as scene 1, while -1 means that no scene has become active in this
  // world.
  EXPECT_EQ(world.AsyncProgress().sceneIndex, 1);
  EXPECT_EQ(world.ActiveSceneIndex(), -1) << "the menu stays until the map is ready";
}

TEST_F(MenuTest, ContinueTakesThePlayerBackInTheWayTheLevelWasLeft) {
  struct Case {
    MainmenuManager::WayBack wayBack;
    int selected;
    const char* label;  // empty: no entry
    int panel;          // shown after pressing it
  } cases[] = {
      {MainmenuManager::WayBack::Briefing, 2, "<b>CONTINUE</b>  Mission 3",
       MainmenuManager::kBriefing},
      {MainmenuManager::WayBack::Retry, 0, "<b>RETRY</b>  Mission 1", MainmenuManager::kLoading},
      {MainmenuManager::WayBack::Briefing, kLevels, "", MainmenuManager::kHome},
  };
  // Each pass builds a new menu in the same world. The static instance pointer is cleared first so
  // that the new menu does not find the previous one registered, and StartMenu points the fixture
  // at the new objects.
  for (const Case& c : cases) {
    MainmenuManager::m_WayBack = c.wayBack;
    Progress::SetInt(ProgressKeys::SelectedLevel, c.selected);
    MainmenuManager::m_instance = nullptr;
    StartMenu();
    EXPECT_EQ(continueEntry->ActiveSelf(), *c.label != 0) << c.selected;
    if (*c.label) {
      EXPECT_EQ(menu->ContinueLabel->text, c.label);
    }
    // Pressed even when the entry is hidden. Level 11 is past the last index, 10, so the menu
    // stays on home and leaves the stored selection alone.
    menu->ContinueBtn();
    EXPECT_EQ(menu->m_currentpanel, c.panel) << c.label;
    EXPECT_EQ(Progress::GetInt(ProgressKeys::SelectedLevel), c.selected);
  }
  // The way back is static and outlives this test, so it is put back to Briefing for those that
  // follow.
  MainmenuManager::m_WayBack = MainmenuManager::WayBack::Briefing;
}

}  // namespace
