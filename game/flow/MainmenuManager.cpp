/*
 * Drives the main menu as a list of panels, with ActivateSpecficPanel replacing the current one
 * and the buttons moving between them. Choices, locks, gold and gun ownership live in the Progress
 * store, which the levels use too: picking a level writes SelectedLevel, and StatementPlayBtn
 * loads the game map. In the armory, m_currentGun ties the gun on display to what is selected,
 * bought or granted. When gold is short the host is asked, and RewarGold and RewardGuns write such
 * grants to the store.
 */
#include "game/flow/MainmenuManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "engine/ui/Widgets.h"
#include "game/flow/HostBridge.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Progress.h"
#include "game/ui/SettingsFile.h"

Ref<MainmenuManager> MainmenuManager::m_instance;
// Static because LevelManager sets it in one scene and the menu reads it in the next.
MainmenuManager::WayBack MainmenuManager::m_WayBack = MainmenuManager::WayBack::Briefing;

namespace {
constexpr int kGameMap = 1;
constexpr int kMostLocksRemoved = 4;

struct GunPrice {
  int armoryIndex;
  int gold;
  const char* label;
};
// The price stands both as a number and inside the label, so the two must change together.
// BuyingOfGun also holds the price of index 1 as its own 5.
const GunPrice kGunPrices[] = {{1, 5, "5 金块"}, {4, 10, "10 金块"}, {5, 15, "15 金块"}};

void ShowInterstitial() {
  ADController::Instance().ShowChaPing();
}
}  // namespace

void MainmenuManager::Show(Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Hides before it shows, so asking for the open panel leaves it open. m_currentpanel takes the
// index even if no such panel exists, and TopBarBackBtn steps from it.
void MainmenuManager::ActivateSpecficPanel(int index) {
  auto panel = [&](int i) -> SceneObject* {
    return i >= 0 && i < int(MainmenuPanels.size()) ? MainmenuPanels[size_t(i)].Get() : nullptr;
  };
  if (SceneObject* shown = panel(m_currentpanel)) shown->SetActive(false);
  m_currentpanel = index;
  if (SceneObject* next = panel(index)) next->SetActive(true);
}

void MainmenuManager::Start() {
  Time::SetTimeScale(1.0f);
  m_currentGun = 0;
  if (!m_instance) m_instance = this;
  ActivateSpecficPanel(kHome);
  // First run only. The defaults must be stored before the reads below, which pass them to the
  // sliders and the volume. Gun 0 is owned from the start.
  if (Progress::GetInt(ProgressKeys::First) == 0) {
    Progress::SetInt(ProgressKeys::First, 1);
    Progress::SetFloat(ProgressKeys::Sound, 1.0f);
    Progress::SetFloat(ProgressKeys::Senstivity, 0.5f);
    Progress::SetInt(ProgressKeys::Gun(0), 1);
  }
  float sound = Progress::GetFloat(ProgressKeys::Sound);
  if (SoundSlid) SoundSlid->value = sound;
  AudioListener::SetVolume(sound);
  if (SenstivitySlide) SenstivitySlide->value = Progress::GetFloat(ProgressKeys::Senstivity);
  Show(TopBar, true);
  // Stays on offer until SurCallBack stores 1.
  Show(SurGv, Progress::GetInt(ProgressKeys::SurGV) == 0);
  Time::SetTargetFrameRate(60);
  ShowContinue();
  // A progress file that had to be replaced, or can't be saved to, is said on the menu, and so
  // is a settings file that had to be.
  if (StoreNotice) {
    Store* store = Store::Current();
    std::string notice = store ? store->Notice() : std::string();
    const std::string& settings = PlayerSettings::Notice();
    // The line break goes in only when both notices have text; with neither, the notice object is
    // hidden.
    if (!settings.empty()) notice += (notice.empty() ? "" : "\n") + settings;
    StoreNotice->text = notice;
    StoreNotice->Owner().SetActive(!notice.empty());
  }
}

void MainmenuManager::Update() {
  if (TotalCash) TotalCash->text = std::to_string(Progress::GetInt(ProgressKeys::TotalCash));
  if (TotalGold) TotalGold->text = std::to_string(Progress::GetInt(ProgressKeys::TotalGold));
  if (loading_ && LoadingBar) LoadingBar->fillAmount = World::Current().AsyncProgress().progress;
}

void MainmenuManager::MainMenuPlayButton() {
  ActivateSpecficPanel(kModeSelect);
  Log::Info("开始游戏");
}

void MainmenuManager::ModeCompaignButton() {
  ActivateSpecficPanel(kLevelSelect);
  RefreshLocks();
  Log::Info("进入选关");
  ShowInterstitial();
}

// Opens on gun 0. Gunactivation puts it on display and CheckGunisLockOrUnlock sets the buttons for
// the same index, so the two calls belong together.
void MainmenuManager::ModeGunsButton() {
  ActivateSpecficPanel(kArmory);
  Gunactivation(0);
  Log::Info("武器库");
  Show(Rain, false);
  CheckGunisLockOrUnlock(0);
  ShowInterstitial();
}

void MainmenuManager::ModeSettingButton() {
  ActivateSpecficPanel(kSettings);
  Log::Info("设置");
}

void MainmenuManager::TopBarHomeBtn() {
  Show(Rain, true);
  Show(Gun, false);
  ActivateSpecficPanel(kHome);
}

void MainmenuManager::TopBarGunsBtn() {
  ActivateSpecficPanel(kArmory);
  Gunactivation(0);
  Log::Info("进入武器库");
  CheckGunisLockOrUnlock(0);
  Show(Rain, false);
  Show(Gun, true);
  ShowInterstitial();
}

void MainmenuManager::TopBarSettingBtn() {
  Show(Rain, false);
  Show(Gun, false);
  ActivateSpecficPanel(kSettings);
  Log::Info("设置");
  ShowInterstitial();
}

void MainmenuManager::TopBarBackBtn() {
  if (m_currentpanel == kHome) return;
  if (m_currentpanel == kSettings || m_currentpanel == kArmory) {
    ActivateSpecficPanel(kHome);
  } else {
    // Stepping back by one relies on the panel numbers following the order in which the player
    // meets the screens.
    ActivateSpecficPanel(m_currentpanel - 1);
  }
  Show(Rain, true);
  Show(Gun, false);
}

// The selection is stored first, even when no title or statement matches the index, because the
// level and ContinueBtn read it from the store.
void MainmenuManager::SpecficLevelBtn(int LevelIndex) {
  Progress::SetInt(ProgressKeys::SelectedLevel, LevelIndex);
  if (MissionText && LevelObj && LevelIndex >= 0 && LevelIndex < LevelObj->transform.ChildCount())
    MissionText->text = LevelObj->transform.Child(LevelIndex).Owner().name;
  if (MissionObjectiveText && LevelIndex >= 0 && LevelIndex < int(LevelStatements.size()))
    MissionObjectiveText->text = WithLineBreaks(LevelStatements[size_t(LevelIndex)]);
  Log::Info("关卡选择");
  ShowInterstitial();
  ActivateSpecficPanel(kBriefing);
}

void MainmenuManager::StatementPlayBtn() {
  Show(TopBar, false);
  Show(Rain, false);
  ActivateSpecficPanel(kLoading);
  // From here on Update fills the loading bar from the load's progress.
  loading_ = true;
  World::Current().LoadSceneAsync(kGameMap);
}

// The title is the name of the child at that index, so the order of the children under LevelObj is
// the order of the levels. An empty result means there is no such level, and both ShowContinue and
// ContinueBtn then offer nothing.
std::string MainmenuManager::LevelTitle(int index) const {
  if (!LevelObj || index < 0 || index >= LevelObj->transform.ChildCount()) return {};
  return LevelObj->transform.Child(index).Owner().name;
}

void MainmenuManager::ShowContinue() {
  std::string title = LevelTitle(Progress::GetInt(ProgressKeys::SelectedLevel));
  Show(ContinueEntry, !title.empty());
  if (ContinueLabel && !title.empty())
    ContinueLabel->text =
        (m_WayBack == WayBack::Retry ? "<b>RETRY</b>  " : "<b>CONTINUE</b>  ") + title;
}

void MainmenuManager::ContinueBtn() {
  int selected = Progress::GetInt(ProgressKeys::SelectedLevel);
  if (LevelTitle(selected).empty()) return;
  // A retry can load at once, since the selection is already stored; otherwise the briefing is
  // opened first.
  if (m_WayBack == WayBack::Retry) {
    Log::Info("Retrying " + LevelTitle(selected));
    StatementPlayBtn();
  } else {
    SpecficLevelBtn(selected);
  }
}

// A stored 6 is cut to 4 and written back, and locks 0 to 3 are hidden; a stored 2 hides locks 0
// and 1. PlayerCompletedLevel compares against the same stored value, so the cut also bears on
// which levels pay. Locks are only hidden here, not shown again.
void MainmenuManager::RefreshLocks() {
  int unlocked = Progress::GetInt(ProgressKeys::LevelUnlocked);
  if (unlocked > kMostLocksRemoved) {
    unlocked = kMostLocksRemoved;
    Progress::SetInt(ProgressKeys::LevelUnlocked, unlocked);
  }
  Log::Info(std::to_string(unlocked));
  for (int i = 0; i < unlocked && i < int(locks.size()); ++i) Show(locks[size_t(i)], false);
}

void MainmenuManager::OnSoundChange() {
  if (!SoundSlid) return;
  Progress::SetFloat(ProgressKeys::Sound, SoundSlid->value);
  AudioListener::SetVolume(Progress::GetFloat(ProgressKeys::Sound));
}

void MainmenuManager::OnSenstivityChange() {
  if (SenstivitySlide) Progress::SetFloat(ProgressKeys::Senstivity, SenstivitySlide->value);
}

// Swaps the displayed gun and its status together. m_currentGun is what selecting and buying act
// on, so it must match what is on display.
void MainmenuManager::Gunactivation(int index) {
  auto at = [](std::vector<Ref<SceneObject>>& list, int i) -> SceneObject* {
    return i >= 0 && i < int(list.size()) ? list[size_t(i)].Get() : nullptr;
  };
  if (SceneObject* gun = at(Guns, m_currentGun)) gun->SetActive(false);
  if (SceneObject* status = at(GunsStatus, m_currentGun)) status->SetActive(false);
  m_currentGun = index;
  if (SceneObject* gun = at(Guns, index)) gun->SetActive(true);
  if (SceneObject* status = at(GunsStatus, index)) status->SetActive(true);
}

// An owned gun offers selection, any other offers purchase. The label is the first child of the
// buy button and is rewritten only for an index listed in kGunPrices.
void MainmenuManager::CheckGunisLockOrUnlock(int index) {
  if (Progress::GetInt(ProgressKeys::Gun(index)) != 0) {
    Show(SelectGunButton, true);
    Show(BuyGunButton, false);
    Show(g1, false);
    Show(g2, false);
    return;
  }
  Show(BuyGunButton, true);
  for (const GunPrice& price : kGunPrices) {
    if (price.armoryIndex != index || !BuyGunButton || BuyGunButton->transform.ChildCount() == 0)
      continue;
    if (auto* label = BuyGunButton->transform.Child(0).Owner().GetBehaviour<Text>())
      label->text = price.label;
  }
  Show(SelectGunButton, false);
}

// Indices 1, 4 and 5 are the ones priced in kGunPrices; index 0 changes nothing. This has to run
// before CheckGunisLockOrUnlock, which hides both objects again for an owned gun.
void MainmenuManager::ShowArmoryIndicators(int index) {
  if (index == 1 || index == 4 || index == 5) {
    Show(g2, true);
    Show(g1, false);
  } else if (index == 2 || index == 3) {
    Show(g2, false);
    Show(g1, true);
  }
}

void MainmenuManager::NextButton() {
  int count = int(Guns.size());
  // Wraps round: with 6 guns, 5 is followed by 0. The count test avoids a remainder by zero on an
  // empty list.
  int index = count > 0 ? (m_currentGun + 1) % count : 0;
  ShowArmoryIndicators(index);
  Gunactivation(index);
  CheckGunisLockOrUnlock(index);
}

void MainmenuManager::PreButton() {
  int count = int(Guns.size());
  int index = m_currentGun - 1;
  // Wraps the other way: with 6 guns, 0 is followed by 5.
  if (index < 0) index = count - 1;
  Log::Info(std::to_string(index));
  ShowArmoryIndicators(index);
  Gunactivation(index);
  CheckGunisLockOrUnlock(index);
}

// Makes no ownership test of its own. The buying and reward methods store ownership before they
// call it, and CheckGunisLockOrUnlock shows the select button only for an owned gun.
void MainmenuManager::SelectionOfGun() {
  Progress::SetInt(ProgressKeys::SelectedWeapon, m_currentGun);
  ActivateSpecficPanel(kModeSelect);
  Show(Gun, false);
}

// Sells gun 1 itself. Everything else, including gun 1 with less than 5 gold, goes on to
// GoldOnClick.
void MainmenuManager::BuyingOfGun() {
  if (m_currentGun == 1 && Progress::GetInt(ProgressKeys::TotalGold) >= 5) {
    Progress::AddInt(ProgressKeys::TotalGold, -5);
    Progress::SetInt(ProgressKeys::Gun(1), 1);
    SelectionOfGun();
    return;
  }
  Show(VideoImage, true);
  GoldOnClick();
}

void MainmenuManager::GoldOnClick() {
  int gold = Progress::GetInt(ProgressKeys::TotalGold);
  for (const GunPrice& price : kGunPrices) {
    // Index 1 is left to BuyingOfGun. With gun 4 on display and 12 gold, 10 are taken and 2
    // remain; with 9 gold no row passes and the host is asked instead.
    if (price.armoryIndex == 1 || price.armoryIndex != m_currentGun || gold < price.gold) continue;
    Progress::AddInt(ProgressKeys::TotalGold, -price.gold);
    Progress::SetInt(ProgressKeys::Gun(price.armoryIndex), 1);
    SelectionOfGun();
    return;
  }
  Log::Info("加金币");
  CallHost("TotalGoldReward");
}

void MainmenuManager::GunsOnClick() {
  Log::Info("金币不足");
  CallHost("GunsReward");
}

void MainmenuManager::GameVideoSur() {
  CallHost("SurReward");
}

// Only raises the total; the purchase has to be pressed again.
void MainmenuManager::RewarGold() {
  Progress::AddInt(ProgressKeys::TotalGold, 5);
}

// Applies to the gun on display when the call arrives.
void MainmenuManager::RewardGuns() {
  Progress::SetInt(ProgressKeys::Gun(m_currentGun), 1);
  SelectionOfGun();
}

void MainmenuManager::SurCallBack() {
  Progress::SetInt(ProgressKeys::SurGV, 1);
  Show(SurGv, false);
}

// m_currentpanel and m_currentGun are registered as well, but Start replaces both values.
void MainmenuManager::Reflect(ClassBuilder<MainmenuManager>& c) {
  c.Field<&MainmenuManager::MainmenuPanels>("MainmenuPanels")
      .Field<&MainmenuManager::TopBar>("TopBar")
      .Field<&MainmenuManager::Rain>("Rain")
      .Field<&MainmenuManager::Gun>("Gun")
      .Field<&MainmenuManager::SurGv>("SurGv")
      .Field<&MainmenuManager::locks>("locks")
      .Field<&MainmenuManager::TotalCash>("TotalCash")
      .Field<&MainmenuManager::TotalGold>("TotalGold")
      .Field<&MainmenuManager::LevelObj>("LevelObj")
      .Field<&MainmenuManager::LevelStatements>("LevelStatements")
      .Field<&MainmenuManager::MissionText>("MissionText")
      .Field<&MainmenuManager::MissionObjectiveText>("MissionObjectiveText")
      .Field<&MainmenuManager::SoundSlid>("SoundSlid")
      .Field<&MainmenuManager::SenstivitySlide>("SenstivitySlide")
      .Field<&MainmenuManager::Guns>("Guns")
      .Field<&MainmenuManager::GunsStatus>("GunsStatus")
      .Field<&MainmenuManager::SelectGunButton>("SelectGunButton")
      .Field<&MainmenuManager::BuyGunButton>("BuyGunButton")
      .Field<&MainmenuManager::VideoImage>("VideoImage")
      .Field<&MainmenuManager::g1>("g1")
      .Field<&MainmenuManager::g2>("g2")
      .Field<&MainmenuManager::LoadingBar>("LoadingBar")
      .Field<&MainmenuManager::StoreNotice>("StoreNotice")
      .Field<&MainmenuManager::ContinueEntry>("ContinueEntry")
      .Field<&MainmenuManager::ContinueLabel>("ContinueLabel")
      .Field<&MainmenuManager::m_currentpanel>("m_currentpanel")
      .Field<&MainmenuManager::m_currentGun>("m_currentGun")
      .Operation<&MainmenuManager::ActivateSpecficPanel>("ActivateSpecficPanel")
      .Operation<&MainmenuManager::MainMenuPlayButton>("MainMenuPlayButton")
      .Operation<&MainmenuManager::ModeCompaignButton>("ModeCompaignButton")
      .Operation<&MainmenuManager::ModeGunsButton>("ModeGunsButton")
      .Operation<&MainmenuManager::ModeSettingButton>("ModeSettingButton")
      .Operation<&MainmenuManager::TopBarHomeBtn>("TopBarHomeBtn")
      .Operation<&MainmenuManager::TopBarGunsBtn>("TopBarGunsBtn")
      .Operation<&MainmenuManager::TopBarSettingBtn>("TopBarSettingBtn")
      .Operation<&MainmenuManager::TopBarBackBtn>("TopBarBackBtn")
      .Operation<&MainmenuManager::SpecficLevelBtn>("SpecficLevelBtn")
      .Operation<&MainmenuManager::StatementPlayBtn>("StatementPlayBtn")
      .Operation<&MainmenuManager::ContinueBtn>("ContinueBtn")
      .Operation<&MainmenuManager::OnSoundChange>("OnSoundChange")
      .Operation<&MainmenuManager::OnSenstivityChange>("OnSenstivityChange")
      .Operation<&MainmenuManager::NextButton>("NextButton")
      .Operation<&MainmenuManager::PreButton>("PreButton")
      .Operation<&MainmenuManager::SelectionOfGun>("SelectionOfGun")
      .Operation<&MainmenuManager::BuyingOfGun>("BuyingOfGun")
      .Operation<&MainmenuManager::GoldOnClick>("GoldOnClick")
      .Operation<&MainmenuManager::GunsOnClick>("GunsOnClick")
      .Operation<&MainmenuManager::GameVideoSur>("GameVideoSur")
      .Operation<&MainmenuManager::RewarGold>("RewarGold")
      .Operation<&MainmenuManager::RewardGuns>("RewardGuns")
      .Operation<&MainmenuManager::SurCallBack>("SurCallBack")
      .Operation<&MainmenuManager::Gunactivation>("Gunactivation")
      .Operation<&MainmenuManager::CheckGunisLockOrUnlock>("CheckGunisLockOrUnlock");
}
