/*
 * Runs the player's weapon slots: it puts guns away and draws them, drops them, picks them up and
 * buys them. Start fills the first two slots and begins the first draw; after that Update reads
 * the keys and looks at what lies ahead, but only while no switch is running and the weapon in
 * hand permits one. A timed switch goes through DeselectWeapon, which waits and then draws
 * weaponToSelect, while drops, pick-ups and purchases call DropWeapon, rewrite the slot and call
 * SelectWeapon at once. The switching flag is raised by every put-away, and SelectWeapon lowers it
 * itself only when there is nothing to draw. WeaponControllerScript replaces the first gun with
 * the armory's choice.
 */
#include "game/weapons/WeaponsPlayer.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/OneShotSound.h"
#include "game/core/Vocabulary.h"
#include "game/flow/Progress.h"
#include "game/player/PlayerController.h"
#include "game/ui/HUDManager.h"
#include "game/ui/ManagerScore.h"
#include "game/weapons/ScriptWeapon.h"
#include "game/weapons/WeaponPose.h"

namespace {
const Name kSlot1Key("Weapon1");
const Name kSlot2Key("Weapon2");
const Name kSlot3Key("Gadget");
const Name kSentryKey("Sentry");
const Name kDropKey("DropWeapon");
const Name kUseKey("Use");
const Name kSelectNext("Select Next Weapon");
const Name kScrollWheel("Mouse ScrollWheel");
// From here on the names are not inputs: the first is a routine started on the firearm, the other
// two are messages to the gadget controller.
const Name kDeselectWeapon("DeselectWeapon");
const Name kActivateGadget("ActivateGadget");
const Name kDeactivate("Deactivate");

// Entries with this name are skipped when guns are put away, because the gadget controller handles
// its own.
constexpr const char* kGadgetEntryName = "C4";
constexpr float kLookRange = 2.0f;
// The drop key is ignored at or above this player speed. Pick-ups and purchases drop the old gun
// at any speed.
constexpr float kDropSpeedLimit = 5.0f;
// Reserve at which ammunition is no longer sold. It is tested before the sale is added, so 299
// plus a sale of 30 ends at 329.
constexpr int kAmmoCap = 300;
constexpr float kErrorVolume = 0.1f;
constexpr int kThrowForward = 2;
// An index into weaponList, not a slot number.
constexpr int kEmptyHands = 0;
}  // namespace

void WeaponListNew::Reflect(StructBuilder<WeaponListNew>& s) {
  s.Field<&WeaponListNew::weaponName>("weaponName")
      .Field<&WeaponListNew::weapon>("weapon")
      .Field<&WeaponListNew::wepController>("wepController")
      .Field<&WeaponListNew::weaponToDrop>("weaponToDrop")
      .Field<&WeaponListNew::wepSwitchTime>("wepSwitchTime")
      .Field<&WeaponListNew::showAmmo>("showAmmo")
      .Field<&WeaponListNew::selected>("selected")
      .Field<&WeaponListNew::inUse>("inUse");
}

// Two lookups, slot to entry index to entry; nullptr if either is out of range. With weaponsInUse
// {0, 4}, slot 1 gives weaponList[4]. The pointer goes into the vector, so it must not be kept
// across a change of weaponList's size.
WeaponListNew* WeaponsPlayer::Slot(int slot) {
  if (slot < 0 || slot >= SlotCount()) return nullptr;
  int entry = weaponsInUse[size_t(slot)];
  return ValidEntry(entry) ? &weaponList[size_t(entry)] : nullptr;
}

// The cast is harmless because the other overload only reads.
const WeaponListNew* WeaponsPlayer::Slot(int slot) const {
  return const_cast<WeaponsPlayer*>(this)->Slot(slot);
}

// Bad slots or entries are ignored. The entry being replaced keeps its inUse flag, so callers run
// DropWeapon first to clear it.
void WeaponsPlayer::PutInSlot(int slot, int entry) {
  if (slot < 0 || slot >= SlotCount() || !ValidEntry(entry)) return;
  weaponsInUse[size_t(slot)] = entry;
  weaponList[size_t(entry)].inUse = true;
}

// Without a player controller the speed counts as 0, so dropping stays allowed.
float WeaponsPlayer::PlayerSpeed() const {
  const PlayerController* controller = krtcontroller.Get();
  return controller ? controller->velMagnitude : 0.0f;
}

void WeaponsPlayer::Start() {
  World& world = Owner().GetWorld();
  HUD_MGR = world.FindFirst<HUDManager>();
  if (!scoreManager) scoreManager = world.FindFirst<ManagerScore>();
  if (!krtcontroller)
    krtcontroller = GetTransform().Root().Owner().GetBehaviourInChildren<PlayerController>(true);
  // The slots must be filled before the routine below, which finds the guns to put away, and the
  // one to draw, through them.
  PutInSlot(0, selectWepSlot1);
  PutInSlot(1, selectWepSlot2);
  weaponToSelect = 0;
  currentWeapon = 0;
  // Starting with a put-away brings all slotted guns to the same state before slot 0 is drawn.
  StartRoutine(DeselectWeapon(kFirearm));
}

// ---------------------------------------------------------------------------------------
// Drawing and putting away.

void WeaponsPlayer::SelectWeapon(int i, int abc) {
  WeaponListNew* entry = Slot(i);
  // When a firearm or gadget is really there, switching stays true on return; only the branches
  // with nothing to draw lower it here.
  if (abc == kFirearm) {
    if (entry && entry->weapon) {
      entry->weapon->SelectWeapon();
      if (entry->wepController) entry->wepController->SetEnabled(true);
      entry->selected = true;
    } else {
      // Nothing to draw: the switch is over all the same.
      switching = false;
    }
  } else if (abc == kGadget) {
    if (gadgetController)
      SendMessage(*gadgetController, kActivateGadget, {}, Receiver::NotRequired);
    else
      switching = false;
  }
  // Set even when nothing was drawn, so an empty slot can be the one in hand.
  currentWeapon = i;
}

// The kind to draw is fixed at the call, but weaponToSelect is read only after the wait. Callers
// may therefore set it just after starting the routine, as SlotKeys does.
Routine WeaponsPlayer::DeselectWeapon(int abc) {
  switching = true;
  for (int slot = 0; slot < SlotCount(); ++slot) {
    WeaponListNew* entry = Slot(slot);
    if (!entry || entry->weaponName == kGadgetEntryName) continue;
    if (entry->weapon) entry->weapon->StartRoutine(kDeselectWeapon);
    if (entry->wepController) entry->wepController->SetEnabled(false);
    entry->selected = false;
  }
  // Sent on every switch, whether or not the gadget was in hand.
  if (gadgetController) SendMessage(*gadgetController, kDeactivate, {}, Receiver::NotRequired);
  // currentWeapon still names the old slot, so the delay is that of the weapon being put away:
  // half a second by default, none for an invalid slot.
  const WeaponListNew* leaving = Slot(currentWeapon);
  co_await Wait(leaving ? leaving->wepSwitchTime : 0.0f);
  // The placement tool is not a slot: currentWeapon and weaponToSelect keep their values, so the
  // gun held before is still known.
  if (abc == kSentryTool) {
    SelectSpecial(0);
  } else if (abc == kGadget) {
    SelectWeapon(weaponToSelect, kGadget);
  } else if (abc == kFirearm) {
    SelectWeapon(weaponToSelect, kFirearm);
    // Must follow SelectWeapon, which updates the currentWeapon that PlaySlotClip reads.
    PlaySlotClip();
  }
}

// Only slots 0 and 1 have a HUD clip; for other slots, or without a HUD, nothing plays.
void WeaponsPlayer::PlaySlotClip() {
  HUDManager* hud = HUD_MGR.Get();
  Animation* slots = hud ? hud->Slots.Get() : nullptr;
  if (!slots) return;
  if (currentWeapon == 0) slots->Play(hud->AnimSlot1);
  if (currentWeapon == 1) slots->Play(hud->AnimSlot2);
}

// The put-away half of DeselectWeapon without the wait, the gadget message or a following draw. It
// leaves switching raised.
void WeaponsPlayer::QuickDeselectWeapon() {
  switching = true;
  for (int slot = 0; slot < SlotCount(); ++slot) {
    WeaponListNew* entry = Slot(slot);
    if (!entry || entry->weaponName == kGadgetEntryName) continue;
    if (entry->weapon) entry->weapon->StartRoutine(kDeselectWeapon);
    if (entry->wepController) entry->wepController->SetEnabled(false);
    entry->selected = false;
  }
}

// Puts away at once and draws nothing: the caller must refill the slot and call SelectWeapon
// afterwards. The slot itself still holds the dropped entry on return.
void WeaponsPlayer::DropWeapon(int index, int useForce) {
  switching = true;
  for (int slot = 0; slot < SlotCount(); ++slot) {
    WeaponListNew* entry = Slot(slot);
    if (!entry) continue;
    if (entry->weapon) entry->weapon->QuickDeselectWeapon();
    if (entry->wepController) entry->wepController->SetEnabled(false);
    entry->selected = false;
  }
  WeaponListNew* dropped = Slot(index);
  // An entry without a template is put away but spawns nothing and keeps its inUse flag.
  if (!dropped || !dropped->weaponToDrop) return;
  // With no dropPosition set, the pick-up appears at this object's own place and rotation.
  const Transform& at = dropPosition ? dropPosition->transform : GetTransform();
  SceneObject& pickUp =
      Owner().GetWorld().Instantiate(*dropped->weaponToDrop, at.Position(), at.Rotation());
  dropped->inUse = false;
  if (Rigidbody* body = pickUp.GetBehaviour<Rigidbody>()) {
    if (useForce == kThrowForward) {
      // Force and torque are in the pick-up's own axes, and it was created with the drop point's
      // rotation, so the throw follows where that point faces.
      body->AddRelativeForce(Vec3(0.0f, 1000.0f, 1500.0f));
      body->AddRelativeTorque(Vec3(50.0f, -200.0f, 0.0f));
    } else {
      body->AddRelativeTorque(Vec3(-10.0f, -100.0f, 0.0f));
    }
  }
}

void WeaponsPlayer::SelectSpecial(int i) {
  // An index out of range or an unset tool is ignored.
  if (i >= 0 && i < int(special.size()) && special[size_t(i)]) special[size_t(i)]->SetActive(true);
}

// ---------------------------------------------------------------------------------------
// Every frame.

void WeaponsPlayer::Update() {
  // Also skips LookAtPickUps, so the HUD fields keep their last values during a switch.
  if (switching || !canSwitch) return;
  if (!specialSelected) SlotKeys();

  // One unit is taken off as the tool comes out. specialSelected then keeps the slot keys from
  // switching away.
  if (Input::GetKeyDown(kSentryKey) && !special.empty() && sentrygunUnits > 0) {
    specialSelected = true;
    StartRoutine(DeselectWeapon(kSentryTool));
    --sentrygunUnits;
  }

  if (Input::GetKeyDown(kDropKey) && currentWeapon != kGadgetSlot) {
    const WeaponListNew* inHand = Slot(currentWeapon);
    // Compares addresses, since Slot returns a pointer into weaponList. A non-null result also
    // proves the list has an entry 0 to compare with.
    bool realWeapon = inHand && inHand != &weaponList[size_t(kEmptyHands)];
    if (realWeapon && PlayerSpeed() < kDropSpeedLimit) {
      // The order matters: DropWeapon needs the slot to still hold the gun, then the slot becomes
      // empty hands, and the draw ends the switch if that entry has no firearm.
      DropWeapon(currentWeapon, kThrowForward);
      weaponsInUse[size_t(currentWeapon)] = kEmptyHands;
      SelectWeapon(currentWeapon, kFirearm);
    }
  }

  LookAtPickUps();
}

void WeaponsPlayer::SlotKeys() {
  int slots = SlotCount();
  // Compared with weaponToSelect, so the key of the slot already chosen does nothing. Where
  // several slot keys go down in one frame, the lowest slot wins.
  if (Input::GetKeyDown(kSlot1Key) && slots >= 1 && weaponToSelect != 0) {
    StartRoutine(DeselectWeapon(kFirearm));
    weaponToSelect = 0;
  } else if (Input::GetKeyDown(kSlot2Key) && slots >= 2 && weaponToSelect != 1) {
    StartRoutine(DeselectWeapon(kFirearm));
    weaponToSelect = 1;
  } else if (Input::GetKeyDown(kSlot3Key) && slots >= 3 && weaponToSelect != kGadgetSlot) {
    StartRoutine(DeselectWeapon(kGadget));
    weaponToSelect = kGadgetSlot;
  }

  // Steps upward and wraps. With three slots, 1 goes to 2 and draws the gadget, while 2 goes to 3,
  // past the end, and becomes 0, a firearm.
  if (Input::GetButton(kSelectNext) && slots > 0) {
    ++weaponToSelect;
    int kind = kFirearm;
    if (weaponToSelect > slots - 1)
      weaponToSelect = 0;
    else if (weaponToSelect == kGadgetSlot)
      kind = kGadget;
    StartRoutine(DeselectWeapon(kind));
  }

  if (Input::GetAxis(kScrollWheel) < 0.0f && slots > 0) {
    --weaponToSelect;
    // Downward wrap: from 0 it goes to 2 with three slots, which is the gadget, but to 1 with two
    // slots, which is a firearm.
    if (weaponToSelect < 0) weaponToSelect = slots - 1;
    StartRoutine(DeselectWeapon(weaponToSelect == kGadgetSlot ? kGadget : kFirearm));
  }
}

void WeaponsPlayer::LookAtPickUps() {
  // Every way out without a pick-up or station in view goes through this, so the HUD does not keep
  // showing something the player has turned away from.
  auto nothing = [&] { showInfo = pickupGUI = buyWepGUI = false; };
  if (currentWeapon == kGadgetSlot) return nothing();
  const Transform& self = GetTransform();
  // The ray starts at the parent when there is one, but follows this object's own forward
  // direction.
  Vec3 eye = self.Parent() ? self.Parent()->Position() : self.Position();
  if (!Physics::Raycast(eye, self.Forward(), hit, kLookRange, uint32_t(layerMaskWeapon)))
    return nothing();
  SceneObject& seen = *hit.object;

  if (!seen.CompareTag(Tags::BuyWeapons)) {
    // The ray may hit a child collider, so the info is searched for up the tree. An index outside
    // weaponList makes the object count as nothing, which guards the lookup below.
    InfoWeapon* info = seen.GetBehaviourInParent<InfoWeapon>();
    if (!info || !ValidEntry(info->weaponIndex)) return nothing();
    WeaponListNew& offered = weaponList[size_t(info->weaponIndex)];
    showInfo = pickupGUI = true;
    textWepName = info->weaponName;
    wepInUseGUI = offered.inUse;
    // A gun already carried is shown but cannot be taken a second time.
    if (Input::GetKeyDown(kUseKey) && !offered.inUse) {
      int index = info->weaponIndex;
      // The pick-up is the object carrying InfoWeapon, whatever group it was placed in.
      SceneObject& pickUp = info->Owner();
      // DropWeapon reads the slot's old entry, so it comes before PutInSlot. Outside a switch
      // weaponToSelect equals currentWeapon, so the draw brings up the new gun. The pick-up is
      // destroyed last.
      DropWeapon(currentWeapon, kThrowForward);
      PutInSlot(currentWeapon, index);
      SelectWeapon(weaponToSelect, kFirearm);
      Owner().GetWorld().Destroy(pickUp);
    }
    return;
  }

  InfoBuyWeapon* station = seen.GetBehaviourInParent<InfoBuyWeapon>();
  if (!station) return nothing();
  showInfo = buyWepGUI = true;
  textWepName = station->weaponName;
  bool carried = ValidEntry(station->weaponIndex) && weaponList[size_t(station->weaponIndex)].inUse;
  // Sentry guns are always offered at weaponPrice, even if the index names a carried gun.
  // Otherwise a carried gun turns the offer into ammunition, for example at the default price of
  // 25.
  if (station->special || !carried) {
    wepInUseGUI = false;
    wepPrice = station->weaponPrice;
  } else {
    // The offer is ammunition: its price is the one to show, not the last gun's seen.
    wepInUseGUI = true;
    wepPrice = station->ammoPrice;
  }
  if (Input::GetKeyDown(kUseKey)) Purchase(*station);
}

void WeaponsPlayer::Purchase(InfoBuyWeapon& station) {
  ManagerScore* score = scoreManager.Get();
  float money = score ? score->currentScore : 0.0f;
  // A missing score object counts as still counting, which blocks all three sales. This is why
  // score can be used without a test in each of them.
  bool counting = !score || score->updatingScore;
  if (!station.special) {
    bool known = ValidEntry(station.weaponIndex);
    bool carried = known && weaponList[size_t(station.weaponIndex)].inUse;
    // A gun sells only if it is in the list, affordable and not yet carried. The old gun falls at
    // the player's feet with a spin instead of being thrown, and the slot is refilled before the
    // draw.
    if (known && money >= float(station.weaponPrice) && !counting && !carried) {
      DropWeapon(currentWeapon, 1);
      PutInSlot(currentWeapon, station.weaponIndex);
      SelectWeapon(weaponToSelect, kFirearm);
      score->DecreaseScore(station.weaponPrice);
      Log::Info("Bought the " + station.weaponName + " for " + std::to_string(station.weaponPrice));
      return;
    }
    WeaponListNew* inHand = Slot(currentWeapon);
    ScriptWeapon* gun = inHand ? inHand->weapon.Get() : nullptr;
    // Ammunition needs the station's gun to be drawn and in hand, matched by name; carrying it in
    // the other slot is not enough.
    if (money >= float(station.ammoPrice) && !counting && carried && inHand && inHand->selected &&
        gun && gun->numberOfClips < kAmmoCap && inHand->weaponName == station.weaponName) {
      gun->numberOfClips += station.ammoAmount;
      score->DecreaseScore(station.ammoPrice);
      Log::Info("Bought ammunition for the " + station.weaponName + " for " +
                std::to_string(station.ammoPrice));
      return;
    }
  } else if (money >= float(station.weaponPrice) && !counting) {
    // A sentry sale only adds a unit to the stock that the sentry key in Update draws on; no slot
    // changes.
    score->DecreaseScore(station.weaponPrice);
    ++sentrygunUnits;
    return;
  }
  // Every completed sale has returned by now, so this sounds for each refusal: too little money, a
  // score still counting, a full reserve or the wrong gun in hand.
  PlayErrorSound();
}

void WeaponsPlayer::PlayErrorSound() {
  if (errorSound.empty()) return;
  // The owner's source is preferred; without one, a separate one-shot sound plays at this position
  // with the same volume.
  if (AudioSource* source = Owner().GetBehaviour<AudioSource>())
    source->PlayOneShot(errorSound, kErrorVolume);
  else
    PlayOneShotSound(errorSound, GetTransform().Position(), kErrorVolume, 1.0f);
}

// Just three operations are registered by name; SelectWeapon and DropWeapon are reached through
// direct calls. The last ray hit is not registered either.
void WeaponsPlayer::Reflect(ClassBuilder<WeaponsPlayer>& c) {
  c.Field<&WeaponsPlayer::weaponList>("weaponList")
      .Field<&WeaponsPlayer::weaponsInUse>("weaponsInUse")
      .Field<&WeaponsPlayer::selectWepSlot1>("selectWepSlot1")
      .Field<&WeaponsPlayer::selectWepSlot2>("selectWepSlot2")
      .Field<&WeaponsPlayer::currentWeapon>("currentWeapon")
      .Field<&WeaponsPlayer::weaponToSelect>("weaponToSelect")
      .Field<&WeaponsPlayer::canSwitch>("canSwitch")
      .Field<&WeaponsPlayer::switching>("switching")
      .Field<&WeaponsPlayer::bullets>("bullets")
      .Field<&WeaponsPlayer::mags>("mags")
      .Field<&WeaponsPlayer::special>("special")
      .Field<&WeaponsPlayer::sentrygunUnits>("sentrygunUnits")
      .Field<&WeaponsPlayer::specialSelected>("specialSelected")
      .Field<&WeaponsPlayer::gadgetController>("gadgetController")
      .Field<&WeaponsPlayer::dropPosition>("dropPosition")
      .Field<&WeaponsPlayer::layerMaskWeapon>("layerMaskWeapon")
      .Field<&WeaponsPlayer::scoreManager>("scoreManager")
      .Field<&WeaponsPlayer::krtcontroller>("krtcontroller")
      .Field<&WeaponsPlayer::errorSound>("errorSound")
      .Field<&WeaponsPlayer::HUD_MGR>("HUD_MGR")
      .Field<&WeaponsPlayer::showInfo>("showInfo")
      .Field<&WeaponsPlayer::pickupGUI>("pickupGUI")
      .Field<&WeaponsPlayer::buyWepGUI>("buyWepGUI")
      .Field<&WeaponsPlayer::textWepName>("textWepName")
      .Field<&WeaponsPlayer::wepInUseGUI>("wepInUseGUI")
      .Field<&WeaponsPlayer::wepPrice>("wepPrice")
      .Operation<&WeaponsPlayer::DeselectWeapon>("DeselectWeapon")
      .Operation<&WeaponsPlayer::QuickDeselectWeapon>("QuickDeselectWeapon")
      .Operation<&WeaponsPlayer::SelectSpecial>("SelectSpecial");
}

// ---------------------------------------------------------------------------------------

void WeaponControllerScript::Start() {
  WeaponsPlayer* inventory = PlayerWeapon.Get();
  if (!inventory) inventory = Owner().GetBehaviour<WeaponsPlayer>();
  if (!inventory) return;
  int armory = Progress::GetInt(ProgressKeys::SelectedWeapon);
  // An armory number this level has no gun for keeps the level's own first gun.
  if (armory < 0 || armory >= int(GunsIndexs.size())) return;
  // The armory number goes through a table to a list entry: with GunsIndexs {3, 5}, armory gun 1
  // is weaponList[5]. Both steps are range-checked, and a failure leaves the inventory untouched.
  int g = GunsIndexs[size_t(armory)];
  if (g < 0 || g >= int(inventory->weaponList.size())) return;
  // Written as well as the slot below, so the choice also holds if the inventory's own Start runs
  // later and fills slot 0 from this field.
  inventory->selectWepSlot1 = g;
  int slot = inventory->currentWeapon;
  // Must run before the slot is overwritten, since it finds the gun to drop through the slot.
  inventory->DropWeapon(slot, kThrowForward);
  if (slot >= 0 && slot < int(inventory->weaponList.size()))
    inventory->weaponList[size_t(slot)].inUse = false;
  if (slot >= 0 && slot < int(inventory->weaponsInUse.size())) {
    inventory->weaponsInUse[size_t(slot)] = g;
    inventory->weaponList[size_t(g)].inUse = true;
  }
  inventory->SelectWeapon(inventory->weaponToSelect, WeaponsPlayer::kFirearm);
}

void WeaponControllerScript::Reflect(ClassBuilder<WeaponControllerScript>& c) {
  c.Field<&WeaponControllerScript::GunsIndexs>("GunsIndexs")
      .Field<&WeaponControllerScript::PlayerWeapon>("PlayerWeapon");
}

// weaponIndex refers to weaponList, not to a slot, and decides which gun is taken; weaponName is
// only the text shown.
void InfoWeapon::Reflect(ClassBuilder<InfoWeapon>& c) {
  c.Field<&InfoWeapon::weaponIndex>("weaponIndex").Field<&InfoWeapon::weaponName>("weaponName");
}

// For a special station only weaponPrice matters to the sale; the index and the ammunition fields
// are used for guns.
void InfoBuyWeapon::Reflect(ClassBuilder<InfoBuyWeapon>& c) {
  c.Field<&InfoBuyWeapon::weaponName>("weaponName")
      .Field<&InfoBuyWeapon::weaponIndex>("weaponIndex")
      .Field<&InfoBuyWeapon::weaponPrice>("weaponPrice")
      .Field<&InfoBuyWeapon::ammoPrice>("ammoPrice")
      .Field<&InfoBuyWeapon::ammoAmount>("ammoAmount")
      .Field<&InfoBuyWeapon::special>("special");
}
