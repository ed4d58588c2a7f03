#pragma once
// The player's weapon inventory. Every weapon of the level is an entry of `weaponList`, each
// pointing at a firearm in the player's tree; the slots point into that list by index: slot 0
// and slot 1 hold guns, slot 2 (when there are three slots) the gadget. Entry 0 is empty hands:
// a slot holding it is empty, and it is never dropped.
//
// The inventory switches slots with a timed put-away and draw, drops the gun in hand as a
// physical pick-up, picks guns up from the ground, buys guns, ammunition and sentry guns at buy
// stations with the level's score, and writes for the HUD what the player looks at. At level
// start WeaponControllerScript puts the gun chosen in the armory into the first slot.
//
// The gadget controller (the player's C4 and hand-explosives drop) is reached by name: it
// answers "ActivateGadget" and the routine "Deactivate". A gadget slot with no controller
// behind it ends its switch at once rather than leave the inventory waiting.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"

class ControllerWeapon;
class HUDManager;
class ManagerScore;
class PlayerController;
class ScriptWeapon;

// One weapon of the level.
struct WeaponListNew {
  std::string weaponName;  // also matched against buy stations; "C4" is put away by its own
  Ref<ScriptWeapon> weapon;
  Ref<ControllerWeapon> wepController;  // enabled only while the entry is selected
  Ref<SceneObject> weaponToDrop;        // template of the physical pick-up; none: not droppable
  float wepSwitchTime = 0.5f;           // seconds from putting away to the next draw
  bool showAmmo = false;
  bool selected = false;  // drawn and active
  bool inUse = false;     // carried in a slot
  static void Reflect(StructBuilder<WeaponListNew>& s);
};

class WeaponsPlayer : public Behaviour {
 public:
  static constexpr int kGadgetSlot = 2;
  // SelectWeapon and DeselectWeapon kinds.
  static constexpr int kFirearm = 1;
  static constexpr int kGadget = 2;
  static constexpr int kSentryTool = 3;

  std::vector<WeaponListNew> weaponList;
  std::vector<int> weaponsInUse;  // the slots: indices into weaponList
  int selectWepSlot1 = 0;
  int selectWepSlot2 = 0;
  int currentWeapon = 0;   // the slot in hand
  int weaponToSelect = 0;  // the slot being switched to
  bool canSwitch = true;   // written every frame by the weapon in hand
  bool switching = false;
  int bullets = 0;  // loaded and reserve ammunition of the weapon in hand, for the HUD
  int mags = 0;
  std::vector<Ref<SceneObject>> special;  // 0: the sentry-gun placement tool
  int sentrygunUnits = 0;
  bool specialSelected = false;
  Ref<SceneObject> gadgetController;
  Ref<SceneObject> dropPosition;
  int layerMaskWeapon = int(Physics::kDefaultRaycastLayers);
  RaycastHit hit;
  Ref<ManagerScore> scoreManager;       // the level's first when left unset
  Ref<PlayerController> krtcontroller;  // the root's when left unset
  std::string errorSound;
  Ref<HUDManager> HUD_MGR;
  // What the HUD shows about the thing in front of the player.
  bool showInfo = false;
  bool pickupGUI = false;
  bool buyWepGUI = false;
  std::string textWepName;
  bool wepInUseGUI = false;
  int wepPrice = 0;

  void Start() override;
  void Update() override;

  // Draws slot i: kFirearm its firearm, kGadget the gadget; anything else draws nothing.
  void SelectWeapon(int i, int abc);
  // Puts everything away, then draws weaponToSelect as kFirearm, kGadget or kSentryTool.
  Routine DeselectWeapon(int abc);
  void QuickDeselectWeapon();
  // Puts every gun away and throws the one of slot `index` out as a pick-up: useForce 2
  // throws it forward, anything else lets it fall with a spin.
  void DropWeapon(int index, int useForce);
  void SelectSpecial(int i);

  // The entry a slot holds (nullptr for a slot that does not exist).
  WeaponListNew* Slot(int slot);
  const WeaponListNew* Slot(int slot) const;
  // The entry of the slot in hand.
  const WeaponListNew* InHand() const { return Slot(currentWeapon); }

  static void Reflect(ClassBuilder<WeaponsPlayer>& c);

 private:
  int SlotCount() const { return int(weaponsInUse.size()); }
  bool ValidEntry(int index) const { return index >= 0 && index < int(weaponList.size()); }
  void PutInSlot(int slot, int entry);
  void SlotKeys();
  void LookAtPickUps();
  void Purchase(class InfoBuyWeapon& station);
  void PlayErrorSound();
  void PlaySlotClip();
  float PlayerSpeed() const;
};

// Level start: the armory's gun goes into the first slot.
class WeaponControllerScript : public Behaviour {
 public:
  std::vector<int> GunsIndexs;  // armory gun number -> weaponList index
  Ref<WeaponsPlayer> PlayerWeapon;

  void Start() override;
  static void Reflect(ClassBuilder<WeaponControllerScript>& c);
};

// On a weapon pick-up lying in the world.
class InfoWeapon : public Behaviour {
 public:
  int weaponIndex = 0;
  std::string weaponName;
  static void Reflect(ClassBuilder<InfoWeapon>& c);
};

// On a buy station, tagged "BuyWeapons".
class InfoBuyWeapon : public Behaviour {
 public:
  std::string weaponName;
  int weaponIndex = 0;
  int weaponPrice = 0;
  int ammoPrice = 25;
  int ammoAmount = 30;
  bool special = false;  // sells a sentry gun instead
  static void Reflect(ClassBuilder<InfoBuyWeapon>& c);
};
