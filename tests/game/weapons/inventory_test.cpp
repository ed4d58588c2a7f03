/*
 * Checks how WeaponsPlayer draws, switches, drops, picks up and buys guns. Two kinds of index run
 * through it: currentWeapon is a slot, and weaponsInUse maps that slot to an entry of weaponList.
 * The fixture fills an inactive inventory, a test may add a slot, and Begin then wakes it and
 * waits for the first draw. After that the tests press keys, place objects before the look ray,
 * and read the slots, the prompts and the score.
 */
#include "WeaponsFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/ui/ManagerScore.h"
#include "game/weapons/WeaponPose.h"

namespace {

// Weapon list: 0 empty hands, 1 pistol, 2 rifle (loose bullets), 3 shotgun (on the ground),
// 4 the gadget's entry. Slots 0 and 1 hold the pistol and the rifle.
class InventoryTest : public WeaponsTest {
 protected:
  InventoryTest() {
    // The inventory looks from the eye (its parent) along its own forward, +z.
    SceneObject& holder = world.CreateObject("Inventory", &camera->transform);
    // Kept inactive while the list and slots are filled; Begin activates it when they are
    // complete.
    holder.SetActive(false);
    inventory = holder.AddBehaviour<WeaponsPlayer>();
    inventory->layerMaskWeapon = int(Physics::LayerBit(kPickUpLayer));
    score = world.CreateObject("ScoreManager").AddBehaviour<ManagerScore>();
    inventory->scoreManager = score;
    pickUp = &world.CreateObject("ShotgunPickUp");
    // Far below the scene, out of reach of the look ray. It is the original that dropped guns are
    // copied from.
    pickUp->transform.SetPosition(Vec3(0.0f, -500.0f, 0.0f));
    pickUp->AddBehaviour<InfoWeapon>();

    // The order of these calls fixes the entry numbers that the slots, InHand and Gun rely on.
    Entry("Hands", nullptr);
    Entry("Pistol", &MakeWeapon("Pistol", [](ScriptWeapon&) {}));
    Entry("Rifle", &MakeWeapon("Rifle", [](ScriptWeapon& w) {
            w.typeOfAmmo = AmmoTypeGun::byBullet;
            w.bulletsPerClip = 30;
          }));
    Entry("Shotgun", &MakeWeapon("Shotgun", [](ScriptWeapon&) {}));
    Entry("Grenades", nullptr);
    // Both slots start on the empty hands; the two selections below are what the inventory puts
    // into them when it wakes.
    inventory->weaponsInUse = {0, 0};
    inventory->selectWepSlot1 = 1;
    inventory->selectWepSlot2 = 2;
  }

  // Appends one entry. Without a weapon it has nothing to drop and no pose controller, so Gun must
  // not be called for entries 0 and 4.
  void Entry(const char* name, ScriptWeapon* weapon) {
    WeaponListNew entry;
    entry.weaponName = name;
    entry.weapon = weapon;
    entry.weaponToDrop = weapon ? pickUp : nullptr;
    if (weapon) {
      weapon->pw = inventory;
      auto* pose = weapon->Owner().AddBehaviour<ControllerWeapon>();
      pose->weaponScript = weapon;
      // Starts off; the inventory enables it for the gun it draws.
      pose->SetEnabled(false);
      entry.wepController = pose;
    }
    inventory->weaponList.push_back(entry);
  }
  // Call before Begin, so that the inventory wakes with three slots. The new slot 2 refers to
  // entry 4.
  void AddGadgetSlot() {
    auto* gadget = world.CreateObject("Gadget").AddBehaviour<StandInGadget>();
    gadget->inventory = inventory;
    inventory->gadgetController = &gadget->Owner();
    inventory->weaponsInUse.push_back(4);
    inventory->weaponList[4].weaponName = "C4";
  }
  // Wakes the inventory and waits until the first slot is drawn and ready.
  void Begin() {
    inventory->Owner().SetActive(true);
    Seconds(1.5f);
  }
  ScriptWeapon& Gun(int entry) { return *inventory->weaponList[size_t(entry)].weapon; }
  // Goes from slot to entry: with slot 1 selected, weaponsInUse[1] is 2, the rifle.
  int InHand() const { return inventory->weaponsInUse[size_t(inventory->currentWeapon)]; }
  // Leaves out the original, which carries an InfoWeapon too.
  int PickUpsLying() const { return int(world.FindAll<InfoWeapon>().size()) - 1; }

  // Something the look ray can see, 1 m ahead.
  SceneObject& Ahead(const char* name, const char* tag) {
    SceneObject& thing = Block(name, Vec3(0.0f, 0.0f, 1.0f), Vec3(0.5f, 0.5f, 0.2f));
    thing.layer = kPickUpLayer;
    thing.tag = Name(tag);
    return thing;
  }

  static constexpr int kPickUpLayer = 9;
  WeaponsPlayer* inventory = nullptr;
  ManagerScore* score = nullptr;
  SceneObject* pickUp = nullptr;
};

TEST_F(InventoryTest, LevelStartDrawsTheFirstSlot) {
  Begin();
  EXPECT_EQ(InHand(), 1);
  EXPECT_TRUE(Gun(1).gunActive);
  EXPECT_FALSE(Gun(2).gunActive);
  // Both carried guns count as in use, though only the one in hand is active.
  EXPECT_TRUE(inventory->weaponList[1].inUse && inventory->weaponList[2].inUse);
  EXPECT_TRUE(inventory->weaponList[1].wepController->IsEnabled());
}

TEST_F(InventoryTest, KeysPressedDuringASwitchAreIgnored) {
  Begin();
  Tap("2");
  EXPECT_TRUE(inventory->switching);
  Seconds(0.1f);
  // Falls inside the running switch. It must be dropped, not queued: two seconds later the rifle
  // is still in hand.
  Tap("1");
  Seconds(2.0f);
  EXPECT_EQ(inventory->currentWeapon, 1);
  EXPECT_EQ(InHand(), 2);
  EXPECT_TRUE(Gun(2).gunActive);
  EXPECT_FALSE(Gun(1).gunActive);
  Tap("2");
  EXPECT_FALSE(inventory->switching) << "slot 1 is already the target";
}

TEST_F(InventoryTest, HoldingSelectNextCyclesThroughThreeSlotsOneStepPerSwitch) {
  AddGadgetSlot();
  Begin();
  // Notes a slot only when it changes, so the key held over many frames yields one element per
  // switch.
  std::vector<int> visited{inventory->currentWeapon};
  Press("Select Next Weapon");
  for (int frame = 0; frame < 60 * 6; ++frame) {
    Frames(1);
    if (inventory->currentWeapon != visited.back()) visited.push_back(inventory->currentWeapon);
  }
  Press("Select Next Weapon", false);
  // Must stop the test on failure, because the comparison copies four elements. Later ones are
  // ignored, as their number depends on the switch timing.
  ASSERT_GE(visited.size(), 4u);
  EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 4), (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(InventoryTest, DroppingIsRefusedFromFiveMetresASecond) {
  Begin();
  struct Case {
    float speed;
    bool drops;
  };
  // The refused case has to come first: the second one empties the hand. The limit is exclusive,
  // so 5.0 is refused and 4.9 drops.
  for (Case c : {Case{5.0f, false}, Case{4.9f, true}}) {
    SCOPED_TRACE(c.speed);
    controller->velMagnitude = c.speed;
    Tap("F");
    Frames(2);
    EXPECT_EQ(PickUpsLying(), c.drops ? 1 : 0);
    EXPECT_EQ(InHand(), c.drops ? 0 : 1);
  }
  EXPECT_FALSE(inventory->weaponList[1].inUse);
  EXPECT_FALSE(Gun(1).gunActive);
}

TEST_F(InventoryTest, PickingUpSwapsTheGunInHandForTheOneOnTheGround) {
  Begin();
  SceneObject& lying = Ahead("Shotgun on the ground", "Untagged");
  auto* info = lying.AddBehaviour<InfoWeapon>();
  // An entry of weaponList, not a slot.
  info->weaponIndex = 3;
  info->weaponName = "Shotgun";
  Frames(2);
  EXPECT_TRUE(inventory->showInfo && inventory->pickupGUI);
  EXPECT_EQ(inventory->textWepName, "Shotgun");
  EXPECT_FALSE(inventory->wepInUseGUI);
  Tap("E");
  Frames(1);
  EXPECT_EQ(InHand(), 3);
  EXPECT_TRUE(inventory->weaponList[3].inUse);
  EXPECT_FALSE(inventory->weaponList[1].inUse);
  // The count was 1 before the key too. It would be 2 if the shotgun's pick-up had stayed and 0 if
  // the pistol had not been thrown out.
  EXPECT_EQ(PickUpsLying(), 1) << "the pistol is thrown out, the shotgun's pick-up is gone";
}

struct PurchaseCase {
  const char* what;
  float money;
  int reserve;
  int reserveAfter;
  float moneyAfter;
};

// A sale adds one clip of 30 bullets for 25. The cap is tested before the sale, so 290 may end at
// 320, while 300 is refused and costs nothing.
TEST_F(InventoryTest, AmmunitionIsSoldForTheGunInHandUpToThreeHundred) {
  Begin();
  Tap("2");
  Seconds(2.0f);
  ASSERT_EQ(InHand(), 2);
  SceneObject& station = Ahead("Rifle station", "BuyWeapons");
  auto* offer = station.AddBehaviour<InfoBuyWeapon>();
  offer->weaponName = "Rifle";
  offer->weaponIndex = 2;
  // More than any case can pay, so a sale at the gun's own price could not succeed.
  offer->weaponPrice = 500;
  const PurchaseCase cases[] = {
      {"290 bullets: below the cap", 100.0f, 290, 320, 75.0f},
      {"300 bullets: at the cap", 100.0f, 300, 300, 100.0f},
      {"too little money", 20.0f, 10, 10, 20.0f},
  };
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.what);
    score->currentScore = score->tempScore = c.money;
    // Written straight into the converted reserve, so these are bullets, not magazines.
    Gun(2).numberOfClips = c.reserve;
    Frames(1);
    EXPECT_TRUE(inventory->buyWepGUI && inventory->wepInUseGUI) << "offers ammunition";
    EXPECT_EQ(inventory->wepPrice, offer->ammoPrice) << "at the ammunition's price";
    Tap("E");
    EXPECT_EQ(Gun(2).numberOfClips, c.reserveAfter);
    EXPECT_FLOAT_EQ(score->currentScore, c.moneyAfter);
  }
}

TEST_F(InventoryTest, BuyingAGunDropsTheOneInHandAndPays) {
  Begin();
  SceneObject& station = Ahead("Shotgun station", "BuyWeapons");
  auto* offer = station.AddBehaviour<InfoBuyWeapon>();
  offer->weaponName = "Shotgun";
  offer->weaponIndex = 3;
  offer->weaponPrice = 400;
  score->currentScore = score->tempScore = 450.0f;
  Frames(1);
  // The shotgun is not carried, so the station asks the gun's price and not the ammunition's: 450
  // - 400 leaves 50.
  EXPECT_EQ(inventory->wepPrice, 400);
  EXPECT_FALSE(inventory->wepInUseGUI);
  Tap("E");
  EXPECT_EQ(InHand(), 3);
  EXPECT_FLOAT_EQ(score->currentScore, 50.0f);
  EXPECT_EQ(PickUpsLying(), 1);
}

}  // namespace
