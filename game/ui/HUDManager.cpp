/*
 * Keeps the heads-up display in step with the game. Start finds the player, inventory, explosives,
 * score and car, any of which may be missing; Update then polls them each frame and copies their
 * values into labels, canvases and lists. Most setters first compare with what is already shown,
 * so a quiet frame changes little. SecondGadgetPool rebuilds the explosives list when the kind or
 * count changes, and UpdateSkills and the other operations are called by name from outside. The
 * console methods of the same class work on the player, weapon and score references found here.
 */
#include "game/ui/HUDManager.h"

#include <charconv>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/physics/CarController.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "game/explosives/HandExplosives.h"
#include "game/flow/LevelManager.h"
#include "game/player/HealthControllerPlayer.h"
#include "game/player/PlayerController.h"
#include "game/ui/HudButtons.h"
#include "game/ui/ManagerScore.h"
#include "game/vehicles/Helicopter.h"
#include "game/weapons/ScriptWeapon.h"
#include "game/weapons/WeaponsPlayer.h"

namespace {
const Name kBackQuote("BackQuote");

// Classes of other folders that the HUD reads by name (see LateBound.h).
constexpr const char* kParkourClass = "ParkourControllerNew";
constexpr const char* kWaveSpawnerClass = "SpawnerWithVawesNew";
}  // namespace

// Writes only when the text differs, so callers can run every frame without touching an unchanged
// label. A null label is accepted and ignored.
void SetLabel(Text* label, std::string_view text) {
  if (label && label->text != text) label->text.assign(text);
}

// Gives the shortest text that reads back as the same float: 0.5 becomes "0.5" and 3 becomes "3".
// to_chars writes no terminator, so the string is built from the end it returns. A failed
// conversion gives an empty string.
std::string FormatNumber(float number) {
  char digits[32];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  return error == std::errc() ? std::string(digits, end) : std::string();
}

void SkillConfig::Reflect(StructBuilder<SkillConfig>& s) {
  s.Field<&SkillConfig::skillTexture>("skillTexture")
      .Field<&SkillConfig::skillName>("skillName")
      .Field<&SkillConfig::skillDscription>("skillDscription")
      .Field<&SkillConfig::currentSkillLevel>("currentSkillLevel")
      .Field<&SkillConfig::maxSkillLevel>("maxSkillLevel")
      .Field<&SkillConfig::priceForOneLevel>("priceForOneLevel");
}

void ConsoleEntryFps::Reflect(StructBuilder<ConsoleEntryFps>& s) {
  s.Field<&ConsoleEntryFps::text>("text")
      .Field<&ConsoleEntryFps::text2>("text2")
      .Field<&ConsoleEntryFps::note>("note");
}

// ---------------------------------------------------------------------------------------

void HUDManager::Start() {
  // Playing captures the pointer; the panels and the console free it again (UpdateCursor).
  Cursor::SetLocked(true);
  World& world = Owner().GetWorld();
  resolutions = Screen::Resolutions();
  // The value is an option's position, not a flag: 0 stands for full screen and 1 for windowed.
  Fullscreenstatus = Screen::FullScreen() ? 0 : 1;

  if (PlayerController* player = world.FindFirst<PlayerController>()) {
    Player = player;
    PlayerParkour = FindFirstOfClass(world, kParkourClass);
    // The player names the object of its inventory; a rig that doesn't has it in its tree.
    if (SceneObject* carrier = player->PlayerWep.Get())
      ManagerWeapon = carrier->GetBehaviour<WeaponsPlayer>();
    // Used both when the player names no carrier and when the named carrier has no WeaponsPlayer
    // on it.
    if (!ManagerWeapon) ManagerWeapon = player->Owner().GetBehaviourInChildren<WeaponsPlayer>(true);
    Explosives = world.FindFirst<ScriptExplosives>();
  } else {
    Log::Error("Player prefab not found!");
    // Update skips its vehicle and on-foot part when there is no player, so it does not switch the
    // main canvas back on.
    SwitchHUD(StateHUD::Disable);
  }

  if (ManagerScore* score = world.FindFirst<ManagerScore>()) {
    ScoreManager = score;
    if (HUD_ScoreManager) HUD_ScoreManager->SetActive(true);
    SpawnerWithVawes = FindFirstOfClass(world, kWaveSpawnerClass);
  } else {
    Log::Error("ScoreManager prefab not found!");
    // Without a score manager there is nothing to show, and Update leaves the score label alone as
    // well.
    if (HUD_ScoreManager) HUD_ScoreManager->SetActive(false);
  }

  Car = world.FindFirst<CarController>();
  // Only a note, since a level may have no car; CarDriven and VehicleControlled both accept a null
  // one.
  if (!Car) Log::Info("Car not found");
}

void HUDManager::OnDestroy() {
  // The menu and the next scene get a free pointer.
  Cursor::SetLocked(false);
}

void HUDManager::Update() {
  // Comes before UpdateCursor so that opening the console frees the pointer in the same frame.
  if (Input::GetKeyDown(kBackQuote)) ToggleConsole();
  UpdateCursor();
  UpdateFrameRate();
  if (PointsWarning) {
    SceneObject& warning = PointsWarning->Owner();
    // The flag is set through _showNotEnoughPoints and takes effect here, and only when the
    // object's state differs.
    if (warning.ActiveSelf() != showNotEnoughPoints) warning.SetActive(showNotEnoughPoints);
  }
  if (ScoreManager && ScoreText) {
    // Sixteen characters hold any 32-bit int with its sign, and the view passed on below avoids
    // building a string each frame.
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits,
                             Math::TruncateToInt(ScoreManager->currentScore))
                   .ptr;
    SetLabel(ScoreText.Get(), std::string_view(digits, size_t(end - digits)));
  }
  // The text is built only while it can be seen.
  if (SkillPointsText && SkillPointsText->Owner().ActiveInHierarchy()) {
    // line_ is a buffer shared by several readouts to save allocations. SetLabel copies it, so the
    // next readout may overwrite it at once.
    line_ = "Skill points: ";
    line_ += std::to_string(skillPoints);
    SetLabel(SkillPointsText.Get(), line_);
  }
  if (Player) {
    // The order matters for the two gadget calls: ShowOnFootGadgets settles gadgetsHidden_ for
    // this frame, and RefreshGadgetListsOnChange relies on it.
    ShowVehicleAndFootReadouts();
    ShowOnFootGadgets();
    RefreshGadgetListsOnChange();
  }
}

// Asks about the car alone; flying the helicopter does not hide the weapon slots or the
// explosives.
bool HUDManager::CarDriven() const {
  const CarController* car = Car.Get();
  return car && car->controlsEnabled;
}

// A driver has nothing to switch to or throw: the weapon slots and the explosives list go while
// a car's controls are on, and come back as they were on foot.
void HUDManager::ShowOnFootGadgets() {
  bool driving = CarDriven();
  // Acts only when driving starts or stops, not on every frame of it.
  if (driving == gadgetsHidden_) return;
  gadgetsHidden_ = driving;
  if (Animation* slots = Slots.Get()) slots->Owner().SetActive(!driving);
  if (!driving) {
    // Rebuilding picks the list for the explosives now in hand, which may have changed during the
    // drive.
    SecondGadgetPool();
    return;
  }
  for (ScrollList* list : {GrenadeList.Get(), StickyList.Get(), ClaymoreList.Get()})
    if (list) list->Owner().SetActive(false);
}

// The lists follow the explosives in hand: a throw or a new kind rebuilds them.
void HUDManager::RefreshGadgetListsOnChange() {
  // While a car is driven the lists stay hidden, and the remembered kind and count are left as
  // they were so that a change is still noticed afterwards.
  if (!Explosives || gadgetsHidden_) return;
  int kind = ExplosivesKind(), count = ExplosivesCount();
  // Throwing one of three changes the count from 3 to 2 and leads to a rebuild; an unchanged pair
  // costs only this comparison.
  if (kind == listedKind_ && count == listedCount_) return;
  listedKind_ = kind;
  listedCount_ = count;
  SecondGadgetPool();
}

// True when the car or the helicopter, whichever is there, is (or is not) being driven.
bool HUDManager::VehicleControlled(bool controlled) const {
  // The two questions are not opposites. With a parked car and a flown helicopter both true and
  // false are answered with yes, and with neither vehicle present both are answered with no.
  const CarController* car = Car.Get();
  if (car && car->controlsEnabled == controlled) return true;
  const SceneObject* body = Helicopter.Get();
  const auto* heli = body ? body->GetBehaviour<HelicopterControllerNew>() : nullptr;
  return heli && heli->controlsEnabled == controlled;
}

// Prefers the health controller the player names and falls back to the one on the player's own
// object. The result is null without a player, so callers have to check it.
HealthControllerPlayer* HUDManager::PlayerHealth() const {
  PlayerController* player = Player.Get();
  if (!player) return nullptr;
  if (player->controllerHealth) return player->controllerHealth.Get();
  return player->Owner().GetBehaviour<HealthControllerPlayer>();
}

void HUDManager::ShowVehicleAndFootReadouts() {
  if (VehicleControlled(false)) SwitchHUD(StateHUD::Default);
  if (_StateHud != StateHUD::Vehicle) {
    if (DamageReciver)
      if (HealthControllerPlayer* health = PlayerHealth())
        DamageReciver->color = Color(1.0f, 1.0f, 1.0f, health->alpha - 1.0f);
    if (hitCross && ScoreManager) hitCross->color = Color(1.0f, 1.0f, 1.0f, ScoreManager->alphaHit);
    ShowWeaponReadouts();
  }
  if (UseKey && UseKey->ActiveSelf() != ShowInfo) UseKey->SetActive(ShowInfo);
  // Runs after the use key has been set from ShowInfo, so that driving overrides the prompt and
  // hides it along with the crosshair.
  if (VehicleControlled(true)) {
    if (UseKey) UseKey->SetActive(false);
    if (RootCross) RootCross->SetActive(false);
  }
}

// Null when there is no inventory, no slot in hand or no weapon in the slot. The console's weapon
// commands check for this before they write.
ScriptWeapon* HUDManager::WeaponInHand() const {
  const WeaponsPlayer* weapons = ManagerWeapon.Get();
  const WeaponListNew* slot = weapons ? weapons->InHand() : nullptr;
  return slot ? slot->weapon.Get() : nullptr;
}

void HUDManager::ShowWeaponReadouts() {
  const WeaponsPlayer* weapons = ManagerWeapon.Get();
  const WeaponListNew* slot = weapons ? weapons->InHand() : nullptr;
  // A slot can ask for its ammunition not to be shown; it then gets the same placeholder as empty
  // hands.
  if (slot && slot->showAmmo) {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, weapons->bullets).ptr;
    line_ = "<size=30><color=#FFF24D>";
    line_.append(digits, end);
    // The markup is part of the compared text, so it has to be built the same way each time for
    // SetLabel to see no change.
    line_ += "</color></size>";
    SetLabel(Ammo.Get(), line_);
  } else {
    SetLabel(Ammo.Get(), "__  / __");
  }

  Text* prompt = WeaponInfo_Text.Get();
  if (!prompt) return;
  // The prompt is up only while the player looks at a pick-up or a buy station; otherwise the
  // last offer would stay on screen.
  bool offered = weapons && weapons->showInfo;
  if (prompt->Owner().ActiveSelf() != offered) prompt->Owner().SetActive(offered);
  // offered is false when there is no inventory, so weapons can be used below without another
  // check.
  if (!offered) return;
  // A pick-up shows either its name or that it is already equipped; anything else on offer gets
  // the text with the price.
  if (weapons->pickupGUI) {
    if (weapons->wepInUseGUI) {
      line_ = weapons->textWepName;
      line_ += " is already equipped";
    } else {
      line_ = "<size=8>";
      line_ += weapons->textWepName;
      line_ += "</size>";
    }
  } else {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, weapons->wepPrice).ptr;
    line_ = weapons->textWepName;
    line_ += " \n Not enough money   [ Price = ";
    line_.append(digits, end);
    line_ += " ] ";
  }
  SetLabel(prompt, line_);
}

void HUDManager::UpdateFrameRate() {
  if (!showFrameRate) {
    // Only hides the label. The sums gathered so far are kept and continue when the readout is
    // switched on again.
    if (FPSText && FPSText->Owner().ActiveSelf()) FPSText->Owner().SetActive(false);
    return;
  }
  float dt = Time::DeltaTime();
  // A paused game has no frame rate to add.
  if (dt <= 0.0f) return;
  timeleft -= dt;
  // Dividing the time scale by the scaled frame time gives the real rate: at half speed a real
  // frame of 0.02 arrives as 0.01, and 0.5 / 0.01 is 50. The check above also keeps this from
  // dividing by zero.
  accum += Time::TimeScale() / dt;
  ++frames;
  if (timeleft <= 0.0f) {
    char digits[16];
    auto end =
        std::to_chars(digits, digits + sizeof digits, std::lround(accum / float(frames))).ptr;
    fpsText.assign(digits, end);
    timeleft = updateInterval;
    // The sum and the count have to be cleared together, or the next average would mix two
    // intervals.
    accum = 0.0f;
    frames = 0;
  }
  if (FPSText) {
    if (!FPSText->Owner().ActiveSelf()) FPSText->Owner().SetActive(true);
    // Shows the last finished average until the next interval ends.
    SetLabel(FPSText.Get(), fpsText);
  }
}

void HUDManager::UpdateCursor() {
  const LevelManager* level = LevelManager::m_instance.Get();
  // A scene without a level manager simply has no such panel up.
  bool panelUp = level && (level->m_Paused || level->m_Failed || level->m_Completed);
  bool consoleUp = ConsoleRoot && ConsoleRoot->ActiveSelf();
  bool free = panelUp || consoleUp || TogglePanel::AnyPanelShown();
  // The lock is set only when the wanted state changes, so a lock set elsewhere stays until a
  // panel or the console opens or closes.
  if (free == cursorFree_) return;
  cursorFree_ = free;
  Cursor::SetLocked(!free);
}

// ---------------------------------------------------------------------------------------

void HUDManager::SwitchHUD(StateHUD state) {
  auto show = [](Ref<SceneObject>& canvas, bool shown) {
    if (canvas) canvas->SetActive(shown);
  };
  switch (state) {
    case StateHUD::Default:
      show(HUD_Main, true);
      show(HUD_Vehicle, false);
      break;
    case StateHUD::Vehicle:
      show(HUD_Main, false);
      show(HUD_Vehicle, true);
      break;
    case StateHUD::Disable:
      show(HUD_Main, false);
      show(HUD_Vehicle, false);
      break;
  }
}

int HUDManager::ExplosivesKind() const {
  const ScriptExplosives* explosives = Explosives.Get();
  // Having no explosives component counts as holding none, which lets SecondGadgetPool hide all
  // three lists.
  return explosives ? int(explosives->explType) : kExplosivesNone;
}

int HUDManager::ExplosivesCount() const {
  const ScriptExplosives* explosives = Explosives.Get();
  return explosives ? explosives->grenadeCount : 0;
}

// Names the item the list is filled with, taken from the scene's settings. A kind outside the four
// known ones gives an empty name.
std::string HUDManager::GrenadeType() const {
  switch (ExplosivesKind()) {
    case kExplosivesNone:
      return "None";
    case kExplosivesGrenades:
      return GrenadeItem;
    case kExplosivesClaymore:
      return ClaymoreItem;
    case kExplosivesSticky:
      return StickyItem;
    default:
      return {};
  }
}

void HUDManager::SecondGadgetPool() {
  int kind = ExplosivesKind();
  // Stays null for no explosives, for an unknown kind and for a list that is not assigned; the
  // loop below then hides every list there is.
  ScrollList* shown = kind == kExplosivesGrenades   ? GrenadeList.Get()
                      : kind == kExplosivesClaymore ? ClaymoreList.Get()
                      : kind == kExplosivesSticky   ? StickyList.Get()
                                                    : nullptr;
  for (ScrollList* list : {GrenadeList.Get(), StickyList.Get(), ClaymoreList.Get()})
    if (list) list->Owner().SetActive(list == shown);
  if (!shown) return;
  // The template and the count are set before RefillCells so that the rebuilt cells match the
  // explosives now in hand.
  shown->itemTemplate = GrenadeType();
  shown->totalCount = ExplosivesCount();
  shown->RefillCells();
}

// Applies one level of the skill at this position. The effects add up with each call, so two calls
// with 4 raise the maximum hit points by 20. Points and level limits are not checked here, an
// unknown index does nothing, and a missing player or health controller is skipped.
void HUDManager::UpdateSkills(int index) {
  PlayerController* player = Player.Get();
  HealthControllerPlayer* health = PlayerHealth();
  switch (index) {
    case 0:
      if (player) player->runSpeed += 1;
      break;
    case 1:
      if (player) player->baseGravity -= 1.0f;
      break;
    case 2:
      if (health) health->regenerationSpeed += 1.0f;
      break;
    case 3:
      if (player) player->jumpSpeed += 1.0f;
      break;
    case 4:
      // Raises only the maximum; the current hit points stay as they are.
      if (health) health->maximumHitPoints += 10.0f;
      break;
    case 5:
      if (health) health->protectFromDamage += 1;
      break;
    case 6:
      // A switch rather than an amount, so further levels add nothing.
      if (player) player->airControl = true;
      break;
    default:
      break;
  }
}

// Takes a number where a flag would do, with any value but 0 meaning shown. The warning itself
// changes in the next Update.
void HUDManager::_showNotEnoughPoints(int shown) {
  showNotEnoughPoints = shown != 0;
}

void HUDManager::OpenURL(const std::string& url) {
  Host::OpenURL(url);
}

void HUDManager::Quit() {
  Owner().GetWorld().Quit();
}

// Lists what scene data can set and what can be called by name. The console's operations are here
// too, although their code is with the console. Working values such as line_, cursorFree_ and
// gadgetsHidden_ are left out because they only describe the running frame loop.
void HUDManager::Reflect(ClassBuilder<HUDManager>& c) {
  c.Field<&HUDManager::DamageReciver>("DamageReciver")
      .Field<&HUDManager::Ammo>("Ammo")
      .Field<&HUDManager::RootCross>("RootCross")
      .Field<&HUDManager::CrossUp>("CrossUp")
      .Field<&HUDManager::CrossDown>("CrossDown")
      .Field<&HUDManager::CrossLeft>("CrossLeft")
      .Field<&HUDManager::CrossRight>("CrossRight")
      .Field<&HUDManager::hitCross>("hitCross")
      .Field<&HUDManager::ScopeRoot>("ScopeRoot")
      .Field<&HUDManager::GrenadeList>("GrenadeList")
      .Field<&HUDManager::StickyList>("StickyList")
      .Field<&HUDManager::ClaymoreList>("ClaymoreList")
      .Field<&HUDManager::Slots>("Slots")
      .Field<&HUDManager::WeaponInfo_Text>("WeaponInfo_Text")
      .Field<&HUDManager::UseKey>("UseKey")
      .Field<&HUDManager::FadeTexture>("FadeTexture")
      .Field<&HUDManager::SkillInfo>("SkillInfo")
      .Field<&HUDManager::SkillInfoTexture>("SkillInfoTexture")
      .Field<&HUDManager::SkillDescription>("SkillDescription")
      .Field<&HUDManager::PointsWarning>("PointsWarning")
      .Field<&HUDManager::OutputText>("OutputText")
      .Field<&HUDManager::HUD_Main>("HUD_Main")
      .Field<&HUDManager::HUD_Vehicle>("HUD_Vehicle")
      .Field<&HUDManager::HUD_ScoreManager>("HUD_ScoreManager")
      .Field<&HUDManager::Helicopter>("Helicopter")
      .Field<&HUDManager::ConsoleRoot>("ConsoleRoot")
      .Field<&HUDManager::CommandInput>("CommandInput")
      .Field<&HUDManager::ValueInput>("ValueInput")
      .Field<&HUDManager::ScoreText>("ScoreText")
      .Field<&HUDManager::SkillPointsText>("SkillPointsText")
      .Field<&HUDManager::FPSText>("FPSText")
      .Field<&HUDManager::Player>("Player")
      .Field<&HUDManager::ManagerWeapon>("ManagerWeapon")
      .Field<&HUDManager::ScoreManager>("ScoreManager")
      .Field<&HUDManager::GrenadeItem>("GrenadeItem")
      .Field<&HUDManager::StickyItem>("StickyItem")
      .Field<&HUDManager::ClaymoreItem>("ClaymoreItem")
      .Field<&HUDManager::AnimSlot1>("AnimSlot1")
      .Field<&HUDManager::AnimSlot2>("AnimSlot2")
      .Field<&HUDManager::AddPointsAnim>("AddPointsAnim")
      .Field<&HUDManager::ShowInfo>("ShowInfo")
      .Field<&HUDManager::_StateHud>("_StateHud")
      .Field<&HUDManager::sensitivity>("sensitivity")
      .Field<&HUDManager::MaxValueSensitivity>("MaxValueSensitivity")
      .Field<&HUDManager::soundVol>("soundVol")
      .Field<&HUDManager::MaxValueVoulme>("MaxValueVoulme")
      .Field<&HUDManager::graphicsQual>("graphicsQual")
      .Field<&HUDManager::Fullscreen>("Fullscreen")
      .Field<&HUDManager::Fullscreenstatus>("Fullscreenstatus")
      .Field<&HUDManager::FPS>("FPS")
      .Field<&HUDManager::FPSstatus>("FPSstatus")
      .Field<&HUDManager::Aliasing>("Aliasing")
      .Field<&HUDManager::Antistatus>("Antistatus")
      .Field<&HUDManager::Anisotropic>("Anisotropic")
      .Field<&HUDManager::Filtering>("Filtering")
      .Field<&HUDManager::res>("res")
      .Field<&HUDManager::showFrameRate>("showFrameRate")
      .Field<&HUDManager::updateInterval>("updateInterval")
      .Field<&HUDManager::Skills>("Skills")
      .Field<&HUDManager::skillPoints>("skillPoints")
      .Field<&HUDManager::showNotEnoughPoints>("showNotEnoughPoints")
      .Field<&HUDManager::variable>("variable")
      .Field<&HUDManager::inputField>("inputField")
      .Field<&HUDManager::value>("value")
      .Field<&HUDManager::entries>("entries")
      .Field<&HUDManager::clearTextFromConsole>("clearTextFromConsole")
      .Field<&HUDManager::fpsText>("fpsText")
      .Operation<&HUDManager::SwitchHUD>("SwitchHUD")
      .Operation<&HUDManager::SecondGadgetPool>("SecondGadgetPool")
      .Operation<&HUDManager::GrenadeType>("GrenadeType")
      .Operation<&HUDManager::UpdateSkills>("UpdateSkills")
      .Operation<&HUDManager::_showNotEnoughPoints>("_showNotEnoughPoints")
      .Operation<&HUDManager::OpenURL>("OpenURL")
      .Operation<&HUDManager::Quit>("Quit")
      .Operation<&HUDManager::ChangeValueCommand>("ChangeValueCommand")
      .Operation<&HUDManager::CloseConsole>("CloseConsole")
      .Operation<&HUDManager::ToggleConsole>("ToggleConsole")
      .Operation<&HUDManager::SetInputField>("SetInputField")
      .Operation<&HUDManager::SetValue>("SetValue");
}
