// The HUD's first-frame lookups and its per-frame readouts: damage tint, hit marker,
// ammunition and weapon prompts, the vehicle rules, the canvases, the explosive lists, the
// settings rows, the frame counters and the minimap.
#include "HudFixture.h"
#include "engine/anim/Animation.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/physics/CarController.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/ScrollList.h"
#include "game/ui/HudButtons.h"
#include "game/ui/Settings.h"
#include "game/vehicles/Helicopter.h"
#include "game/weapons/ScriptWeapon.h"
#include "game/weapons/WeaponsPlayer.h"

namespace {

class HudReadoutTest : public HudTest {
 protected:
  // The base fixture does not register the helicopter's classes, and the vehicle test adds one of
  // its behaviours.
  HudReadoutTest() { RegisterHelicopterClasses(); }

  // An inventory whose slot in hand holds a firearm, behaviours switched off so the test sets
  // what they would write.
  WeaponsPlayer& Inventory(bool showAmmo) {
    SceneObject& carrier = world.CreateObject("Weapons");
    // Reads the player pointer, so AddPlayer must have been called before.
    carrier.transform.SetParent(&player->GetTransform());
    auto* weapons = carrier.AddBehaviour<WeaponsPlayer>();
    weapons->SetEnabled(false);
    auto* gun = world.CreateObject("Gun").AddBehaviour<ScriptWeapon>();
    gun->SetEnabled(false);
    weapons->weaponList.resize(2);
    weapons->weaponList[1].weapon = gun;
    weapons->weaponList[1].showAmmo = showAmmo;
    // The weapon in hand is found in two steps: currentWeapon 0 picks the first entry of
    // weaponsInUse, and its value 1 picks weaponList[1], the gun.
    weapons->weaponsInUse = {1, 0};
    weapons->currentWeapon = 0;
    player->PlayerWep = &carrier;
    return *weapons;
  }
};

// Neither AddPlayer nor AddScore is called, so the HUD's lookups come back empty.
TEST_F(HudReadoutTest, MissingPlayerOrScoreIsLoggedAndTheirCanvasesGoDark) {
  SceneObject& main = world.CreateObject("Main");
  SceneObject& vehicle = world.CreateObject("Vehicle");
  SceneObject& scoreCanvas = world.CreateObject("Score");
  hud->HUD_Main = &main;
  hud->HUD_Vehicle = &vehicle;
  hud->HUD_ScoreManager = &scoreCanvas;
  // Two frames, so that a count of one shows each message is logged once and not on every frame.
  Frames(2);
  EXPECT_EQ(LogCount("Player prefab not found!"), 1);
  EXPECT_EQ(LogCount("ScoreManager prefab not found!"), 1);
  EXPECT_EQ(LogCount("Car not found"), 1);
  EXPECT_FALSE(main.ActiveSelf());
  EXPECT_FALSE(vehicle.ActiveSelf());
  EXPECT_FALSE(scoreCanvas.ActiveSelf());
}

TEST_F(HudReadoutTest, SwitchHudShowsOneCanvasAndIgnoresUnknownStates) {
  SceneObject& main = world.CreateObject("Main");
  SceneObject& vehicle = world.CreateObject("Vehicle");
  hud->HUD_Main = &main;
  hud->HUD_Vehicle = &vehicle;
  struct Case {
    int state;
    bool mainShown, vehicleShown;
  };
  // Each state starts from the one before; 7 leaves the Vehicle state's canvases alone.
  const Case cases[] = {{2, false, false}, {0, true, false}, {1, false, true}, {7, false, true}};
  // SwitchHUD is called directly and no frame runs, so the per-frame vehicle rules cannot change
  // the canvases between rows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    hud->SwitchHUD(StateHUD(c.state));
    EXPECT_EQ(main.ActiveSelf(), c.mainShown);
    EXPECT_EQ(vehicle.ActiveSelf(), c.vehicleShown);
  }
}

TEST_F(HudReadoutTest, DamageTintIsTheHealthAlphaLessOneAndTheMarkerFollowsTheScore) {
  AddPlayer();
  AddScore();
  hud->DamageReciver = &Element<Image>("DamageTint");
  hud->hitCross = &Element<RawImage>("HitMarker");
  Frames(1);
  health->SetEnabled(false);  // holds its alpha where the test puts it
  // The tint is the health alpha minus 1 with no lower limit: 1.5 gives 0.5, and 0.4 gives -0.6
  // instead of stopping at 0.
  const std::pair<float, float> cases[] = {{1.5f, 0.5f}, {2.0f, 1.0f}, {1.0f, 0.0f}, {0.4f, -0.6f}};
  for (auto [healthAlpha, tint] : cases) {
    SCOPED_TRACE(healthAlpha);
    health->alpha = healthAlpha;
    Frames(1);
    EXPECT_NEAR(hud->DamageReciver->color.a, tint, 1e-5f);
    EXPECT_EQ(hud->DamageReciver->color.r, 1.0f);
  }
  score->DrawCrosshair();
  Frames(2);  // the HUD may read the score before the score's own step of the frame
  // The marker may trail the score by one step of the fade, which is 1/60, so that much difference
  // is allowed.
  EXPECT_NEAR(hud->hitCross->color.a, score->alphaHit, kFrame + 1e-5f);
  EXPECT_GT(hud->hitCross->color.a, 0.95f);
  // The marker fades from 1 to 0 in one second, and these 60 frames come on top of the two above.
  // The alpha can end slightly below zero, hence the check for zero or less.
  Seconds(1.0f);
  EXPECT_LE(hud->hitCross->color.a, 0.0f);
}

TEST_F(HudReadoutTest, AmmunitionAndWeaponPromptTexts) {
  AddPlayer();
  hud->Ammo = &Element<Text>("Ammo");
  hud->WeaponInfo_Text = &Element<Text>("WeaponInfo");
  Frames(1);
  EXPECT_EQ(hud->Ammo->text, "__  / __");  // no inventory at all

  WeaponsPlayer& weapons = Inventory(false);
  // The HUD has already had its first frame when this inventory is made, so the test hands it over
  // directly.
  hud->ManagerWeapon = &weapons;
  weapons.bullets = 27;
  Frames(1);
  // The slot in hand has showAmmo off, so the placeholder stays although there are 27 bullets.
  EXPECT_EQ(hud->Ammo->text, "__  / __");
  weapons.weaponList[1].showAmmo = true;
  Frames(1);
  EXPECT_EQ(hud->Ammo->text, "<size=30><color=#FFF24D>27</color></size>");

  struct Case {
    bool showInfo, pickup, inUse;
    const char* prompt;  // nullptr: the prompt is hidden
  };
  // The rows fix the order of the rules. Without showInfo the prompt is hidden whatever the other
  // flags say. With it, a weapon already carried wins over the plain pick-up name, and a weapon
  // that cannot be picked up shows its price.
  const Case cases[] = {
      {true, true, true, "AK-47 is already equipped"},
      {true, true, false, "<size=8>AK-47</size>"},
      {true, false, false, "AK-47 \n Not enough money   [ Price = 1500 ] "},
      {false, true, false, nullptr},
  };
  weapons.textWepName = "AK-47";
  weapons.wepPrice = 1500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt ? c.prompt : "hidden");
    weapons.showInfo = c.showInfo;
    weapons.pickupGUI = c.pickup;
    weapons.wepInUseGUI = c.inUse;
    Frames(1);
    EXPECT_EQ(hud->WeaponInfo_Text->Owner().ActiveSelf(), c.prompt != nullptr);
    // A hidden prompt may keep its old text, so the text is compared only while the prompt is
    // shown.
    if (c.prompt) {
      EXPECT_EQ(hud->WeaponInfo_Text->text, c.prompt);
    }
  }
}

// The HUD derives the canvas, the use prompt and the crosshair from the controlsEnabled flags of
// the car and the helicopter, read again on each frame.
TEST_F(HudReadoutTest, VehiclesForceTheMainCanvasAndHideThePromptAndCrosshairWhileDriven) {
  AddPlayer();
  SceneObject& main = world.CreateObject("Main");
  SceneObject& useKey = world.CreateObject("UseKey");
  SceneObject& cross = world.CreateObject("Crosshair");
  auto* car = world.CreateObject("Car").AddBehaviour<CarController>();
  SceneObject& heliBody = world.CreateObject("Helicopter");
  auto* heli = heliBody.AddBehaviour<HelicopterControllerNew>();
  hud->HUD_Main = &main;
  hud->UseKey = &useKey;
  hud->RootCross = &cross;
  hud->Helicopter = &heliBody;
  hud->ShowInfo = true;
  Frames(1);
  // The car was not assigned by the test, so this shows that the first frame found it. The rows
  // below depend on it, which is why a failure stops the test here.
  ASSERT_EQ(hud->Car.Get(), car);

  struct Case {
    bool carDriven, heliDriven;
    bool mainForcedOn, promptAndCrossHidden;
  };
  // The main canvas comes back on in each case but the one where both vehicles are driven. The
  // prompt and the crosshair go as soon as either vehicle is driven.
  const Case cases[] = {
      {false, false, true, false},
      {true, false, true, true},  // the helicopter stands idle: Default all the same
      {true, true, false, true},
      {false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.carDriven << c.heliDriven);
    // Each row starts with the main canvas off and the crosshair on, so the HUD has to act within
    // this one frame. Without the reset a row could pass on what the row before it left behind.
    main.SetActive(false);
    cross.SetActive(true);
    car->controlsEnabled = c.carDriven;
    heli->controlsEnabled = c.heliDriven;
    Frames(1);
    EXPECT_EQ(main.ActiveSelf(), c.mainForcedOn);
    EXPECT_EQ(useKey.ActiveSelf(), !c.promptAndCrossHidden);
    EXPECT_EQ(cross.ActiveSelf(), !c.promptAndCrossHidden);
  }
  // With nobody driving, ShowInfo alone decides about the prompt, so turning it off hides it.
  hud->ShowInfo = false;
  car->controlsEnabled = heli->controlsEnabled = false;
  Frames(1);
  EXPECT_FALSE(useKey.ActiveSelf());
}

TEST_F(HudReadoutTest, ExplosiveListShowsTheKindInHandWithACellPerExplosive) {
  AddPlayer();
  auto* explosives = world.CreateObject("Hands").AddBehaviour<ScriptExplosives>();
  ScreenState::SetActual(800, 600, false);
  SceneObject& canvas = world.CreateObject("Canvas");
  canvas.AddBehaviour<Canvas>();
  // Makes a horizontal list under the canvas. Three cells of 34 units need about 102 of its 400
  // units, so it has room for each count used in this test.
  auto list = [&](const char* name) {
    auto& scroll = Element<ScrollList>(name);
    scroll.Owner().transform.SetParent(&canvas.transform);
    scroll.Owner().AddBehaviour<RectTransform>()->sizeDelta = Vec2(400.0f, 40.0f);
    scroll.vertical = false;
    scroll.cellSize = Vec2(34.0f, 34.0f);
    return &scroll;
  };
  hud->GrenadeList = list("Grenades");
  hud->StickyList = list("Sticky");
  hud->ClaymoreList = list("Claymores");
  // All three kinds share one item name, so the type string alone cannot tell them apart; the list
  // that is shown does.
  hud->GrenadeItem = hud->StickyItem = hud->ClaymoreItem = "HudGrenadeItem";
  Frames(1);

  struct Case {
    int kind;
    const char* type;
    ScrollList* shown;
  };
  // The kind numbers do not follow the order of the lists above: 2 is the claymore and 3 the
  // sticky one. Kind 0 answers "None" and the unknown kind 9 an empty string, and neither shows a
  // list.
  const Case cases[] = {{1, "HudGrenadeItem", hud->GrenadeList.Get()},
                        {2, "HudGrenadeItem", hud->ClaymoreList.Get()},
                        {3, "HudGrenadeItem", hud->StickyList.Get()},
                        {0, "None", nullptr},
                        {9, "", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    explosives->explType = Exposives(c.kind);
    explosives->grenadeCount = 2;
    EXPECT_EQ(hud->GrenadeType(), c.type);
    // Rebuilds the lists at once. No frame runs inside this loop, so the result comes from this
    // call and not from the HUD's own update.
    hud->SecondGadgetPool();
    // At most one list may be on, so the other two are checked as well as the expected one.
    for (ScrollList* each :
         {hud->GrenadeList.Get(), hud->StickyList.Get(), hud->ClaymoreList.Get()})
      EXPECT_EQ(each->Owner().ActiveSelf(), each == c.shown) << each->Owner().name;
    if (c.shown) {
      EXPECT_EQ(c.shown->totalCount, 2);
      EXPECT_EQ(c.shown->Cells().size(), 2u);
    }
  }
  // A throw, or a new kind from the console, rebuilds the lists by itself.
  explosives->explType = Exposives::CLAYMORE;
  explosives->grenadeCount = 3;
  Frames(1);
  EXPECT_TRUE(hud->ClaymoreList->Owner().ActiveSelf());
  EXPECT_EQ(hud->ClaymoreList->Cells().size(), 3u);
  // The list has to shrink as well as grow: going from 3 to 1 must drop the surplus entries.
  explosives->grenadeCount = 1;
  Frames(1);
  EXPECT_EQ(hud->ClaymoreList->totalCount, 1);

  // GrenadeType hands back the configured item name, so a different name has to come through
  // unchanged.
  hud->GrenadeItem = "Grenade_Item";
  explosives->explType = Exposives::GRENADES;
  EXPECT_EQ(hud->GrenadeType(), "Grenade_Item");
}

// A driver has no weapon to switch to and nothing to throw: while the car's controls are on the
// weapon slots and the explosives list are put away and the key help tells the driving keys;
// out of the car, all of it is back as it was.
TEST_F(HudReadoutTest, DrivingPutsAwayTheWeaponSlotsAndExplosivesAndTheHelpTellsTheDrivingKeys) {
  AddPlayer();
  auto* explosives = world.CreateObject("Hands").AddBehaviour<ScriptExplosives>();
  explosives->explType = Exposives::GRENADES;
  explosives->grenadeCount = 2;
  auto* car = world.CreateObject("Car").AddBehaviour<CarController>();
  auto& slots = Element<Animation>("Slots");
  hud->Slots = &slots;
  hud->GrenadeList = &Element<ScrollList>("Grenades");
  hud->StickyList = &Element<ScrollList>("Sticky");
  hud->ClaymoreList = &Element<ScrollList>("Claymores");
  hud->GrenadeItem = "HudGrenadeItem";
  SceneObject& help = world.CreateObject("Help");
  auto* keys = world.CreateObject("Keys", &help.transform).AddBehaviour<Text>();
  keys->text = "WASD move";
  auto* keyHelp = help.AddBehaviour<KeyboardHelp>();
  keyHelp->Keys = keys;
  keyHelp->drivingKeys = "W drive";
  // Lets the lists be built and shown on foot first; otherwise a list that never appeared would
  // pass for one that driving put away.
  Frames(2);
  SceneObject& grenades = hud->GrenadeList->Owner();
  ASSERT_TRUE(grenades.ActiveSelf());

  // Going through driving, on foot and driving again checks that the original help text and the
  // lists come back, and that a second ride works like the first.
  for (bool driving : {true, false, true}) {
    SCOPED_TRACE(driving ? "driving" : "on foot");
    car->controlsEnabled = driving;
    Frames(1);
    EXPECT_EQ(slots.Owner().ActiveSelf(), !driving);
    EXPECT_EQ(grenades.ActiveSelf(), !driving);
    // The sticky kind is not in hand, so its list has to stay hidden even when the player is on
    // foot and the grenade list returns.
    EXPECT_FALSE(hud->StickyList->Owner().ActiveSelf());
    EXPECT_EQ(keys->text, driving ? "W drive" : "WASD move");
  }
  // A grenade more while driving (a pick-up's count) shows nothing until the player is out.
  explosives->grenadeCount = 3;
  Frames(1);
  EXPECT_FALSE(grenades.ActiveSelf());
  car->controlsEnabled = false;
  Frames(1);
  EXPECT_TRUE(grenades.ActiveSelf());
  // The count changed during the ride shows up now: 3, not the 2 from before it.
  EXPECT_EQ(hud->GrenadeList->totalCount, 3);
}

TEST_F(HudReadoutTest, PointerIsCapturedOnlyWhileNothingOnScreenNeedsIt) {
  SceneObject& console = world.CreateObject("Console");
  console.SetActive(false);
  hud->ConsoleRoot = &console;
  SceneObject& window = world.CreateObject("SkillWindow");
  window.SetActive(false);
  auto& skills = Element<TogglePanel>("SkillsButton");
  skills.panel = &window;
  Frames(1);
  // The console and the skill window are both closed, so the pointer is captured.
  EXPECT_TRUE(Cursor::Locked());
  hud->ToggleConsole();
  Frames(1);
  EXPECT_FALSE(Cursor::Locked());
  // Closes the console before the skill window opens, so each of them is shown to free the pointer
  // on its own.
  hud->ToggleConsole();
  skills.Toggle();
  Frames(1);
  EXPECT_FALSE(Cursor::Locked());
  skills.Toggle();
  Frames(1);
  EXPECT_TRUE(Cursor::Locked());
  // The lock is reached through a static call and does not end with the HUD object, so the HUD has
  // to release it as it goes.
  world.Destroy(hud->Owner());
  Frames(1);
  EXPECT_FALSE(Cursor::Locked());  // the menu after the level gets a free pointer
}

// ---------------------------------------------------------------------------------------

TEST_F(HudReadoutTest, SettingsRowsCycleAndApply) {
  SettingsOption& row = Element<SettingsOption>("Row");
  row.OptionName = &Element<Text>("Name");
  row.SettingCurrent = &Element<Text>("Current");
  ScreenState::SetActual(800, 600, false);
  Frames(1);
  // The first frame fills this list with display modes; it is emptied afterwards to test a row
  // with nothing to choose from.
  hud->resolutions.clear();

  row._Settings = Settings::AntiAliasing;
  // The choices wrap around: Left from the starting entry lands on the last one, x8, the first
  // Right returns to the start and the second reaches x2.
  row._Left();
  Frames(1);
  EXPECT_EQ(row.OptionName->text, "AntiAliasing ");
  EXPECT_EQ(row.SettingCurrent->text, "AA Filtering x8");
  row._Right();
  row._Right();
  Frames(1);
  EXPECT_EQ(row.SettingCurrent->text, "AA Filtering x2");

  row._Settings = Settings::AnisotropicFiltering;
  row._Left();
  Frames(1);
  EXPECT_EQ(row.OptionName->text, "Anisotropic Filtering ");
  EXPECT_EQ(row.SettingCurrent->text, "Force Enable");

  row._Settings = Settings::Resolution;
  row._Left();
  row._Right();
  EXPECT_EQ(hud->res, 0);  // no modes: nothing to cycle

  row._Settings = Settings::Fullsreen;
  Frames(1);
  const std::string first = row.SettingCurrent->text;
  EXPECT_EQ(first, "OFF");  // the window starts windowed
  row.ChangeFullScreen();
  Frames(1);
  EXPECT_EQ(row.SettingCurrent->text, "On");
  EXPECT_TRUE(Screen::FullScreen());
  // The second call switches back to windowed, which also leaves the shared screen state as the
  // test found it.
  row.ChangeFullScreen();
  Frames(1);
  EXPECT_EQ(row.SettingCurrent->text, first);
  EXPECT_FALSE(Screen::FullScreen());

  row._Settings = Settings::ShowFrameRate;
  row.ChangeFrameRate();
  Frames(1);
  EXPECT_EQ(row.OptionName->text, "Show Frame Rate ");
  EXPECT_EQ(row.SettingCurrent->text, "On");
  EXPECT_TRUE(hud->showFrameRate);
}

TEST_F(HudReadoutTest, ResolutionRowAppliesTheChosenDisplayMode) {
  SettingsOption& row = Element<SettingsOption>("Row");
  row.SettingCurrent = &Element<Text>("Current");
  row._Settings = Settings::Resolution;
  Frames(1);
  // The steps below need a mode at index 1 and a last entry different from the first.
  ASSERT_GE(hud->resolutions.size(), 2u);
  hud->res = 0;
  // Left from index 0 wraps to the last mode, then one Right wraps back to 0 and the next goes to
  // 1.
  row._Left();
  EXPECT_EQ(hud->res, int(hud->resolutions.size()) - 1);
  row._Right();
  row._Right();
  EXPECT_EQ(hud->res, 1);
  // Left and Right only move the res index; the render resolution changes with this call.
  row.ChangeResolution();
  Frames(1);
  const DisplayMode& chosen = hud->resolutions[1];
  EXPECT_EQ(Screen::RenderResolution().width, chosen.width);
  EXPECT_EQ(Screen::RenderResolution().height, chosen.height);
  std::string shown = std::to_string(chosen.width) + " x " + std::to_string(chosen.height);
  EXPECT_EQ(row.SettingCurrent->text, shown);
  row._Right();
  Frames(1);
  // Compares the text from "(now " to the end. If that part is missing, find returns npos and
  // substr throws, which also fails the test.
  EXPECT_EQ(row.SettingCurrent->text.substr(row.SettingCurrent->text.find("(now ")),
            "(now " + shown + ")")
      << "a mode cycled to but not applied says what the game renders at";
  // The render resolution is shared state too, so it is cleared for the tests that follow.
  ScreenState::ClearRenderResolution();
}

TEST_F(HudReadoutTest, FrameRateAverageAndFrameCounter) {
  hud->showFrameRate = true;
  auto& counter = Element<FPS>("FPS");
  // This is 33 frames of 1/60 s, over which the average has to print exactly 60; the separate
  // counter below may be off by one.
  Seconds(0.55f);
  EXPECT_EQ(hud->fpsText, "60");
  Seconds(1.5f);
  EXPECT_NEAR(counter.fps, 60, 1);
}

TEST_F(HudReadoutTest, TheKeyHelpNamesEachButtonsKeyAsBoundNow) {
  // The help reads the bindings during the frame, so this object has to exist before it and live
  // until it is over.
  InputSystem input;
  // Of the two bindings the help is expected to name the first, T, and not the gamepad button.
  input.BindButton("Reload", {"T", "GamepadX"});
  auto& keys = Element<Text>("Keys");
  // Covers the odd cases too: Teleport has no binding and turns into a dash, and the brace before
  // Knife is never closed, so that text stays as written.
  keys.text = "{Sprint} sprint   {Fire1} fire   {Reload} reload   {Teleport} nothing   {Knife";
  keys.Owner().AddBehaviour<KeyboardHelp>()->Keys = &keys;
  Frames(1);
  EXPECT_EQ(keys.text, "Shift sprint   Left mouse fire   T reload   - nothing   {Knife");
}

TEST_F(HudReadoutTest, MinimapSitsInItsCorner) {
  ScreenState::SetActual(800, 600, false);
  auto& camera = Element<Camera>("MinimapCamera");
  auto& minimap = *camera.Owner().AddBehaviour<MiniMap>();
  minimap.minimapCamera = &camera;
  struct Case {
    int placement;
    // Left, bottom or top offset, width and height in pixels. The 430 is the screen height of 600
    // less the 160 side and the margin of 10; placements 0 and 2 give the same rectangle.
    Vec4 rect;
  };
  // A tenth of 800 is 80: the side is 160 pixels, 10 from the edges.
  const Case cases[] = {
      {1, {10, 10, 160, 160}}, {0, {10, 430, 160, 160}}, {2, {10, 430, 160, 160}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement);
    minimap.placement = c.placement;
    Frames(1);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(camera.PixelRect()[i], c.rect[i], 1e-3f) << i;
  }
}

}  // namespace
