/*
 * Drives one ScriptWeapon at a time through simulated keys and stepped frames. Each test
 * configures its gun in the lambda given to MakeWeapon, usually lets Ready bring it to a usable
 * state, and only then overrides ammunition counts. Press and Tap feed input while Frames and
 * Seconds advance the clock. Results are read from the weapon's public fields and from Shots(),
 * the list of projectiles fired, which table tests clear between cases.
 */
#include "WeaponsFixture.h"
#include "engine/render/MeshRenderer.h"

namespace {

class FirearmTest : public WeaponsTest {};

// The unit of reserve depends on ammo: whole magazines for byClip, single rounds for byBullet and
// Shotgun. So 12 loaded with 2 in reserve ends as 30 and 1, while 25 loaded with 10 in reserve
// takes only the 5 that fit and ends as 30 and 5.
struct ReloadCase {
  const char* what;
  AmmoTypeGun ammo;
  int perClip, loaded, reserve;
  float seconds;  // long enough for the whole reload
  int loadedAfter, reserveAfter;
};

TEST_F(FirearmTest, ReloadsByMagazineBulletAndShell) {
  const ReloadCase cases[] = {
      {"12 of 30 with 2 magazines: the 12 are lost", AmmoTypeGun::byClip, 30, 12, 2, 3.1f, 30, 1},
      {"5 loose, 10 in reserve", AmmoTypeGun::byBullet, 30, 5, 10, 3.1f, 15, 0},
      {"25 loose, 10 in reserve", AmmoTypeGun::byBullet, 30, 25, 10, 3.1f, 30, 5},
      {"0 loose, 40 in reserve", AmmoTypeGun::byBullet, 30, 0, 40, 3.1f, 30, 10},
      // 0.8 s to start, three shells of 0.9 s, then 0.9 s to close.
      {"3 of 6 shells, 10 in reserve", AmmoTypeGun::Shotgun, 6, 3, 10, 4.5f, 6, 7},
  };
  for (const ReloadCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptWeapon& gun = MakeWeapon("Gun", [&](ScriptWeapon& w) {
      w.typeOfAmmo = c.ammo;
      w.bulletsPerClip = c.perClip;
      // Leaves the R key as the one trigger, also for the row that starts with 0 loaded.
      w.autoReload = false;
    });
    Ready(gun);
    // The counts are set after creation because creation rewrites them: with loose bullets, a
    // reserve of 10 given in the lambda would become 10 x 30 = 300.
    gun.bulletsLeft = c.loaded;
    gun.numberOfClips = c.reserve;
    Tap("R");
    // Proves that the reload began; otherwise the check for its end could pass without one.
    EXPECT_TRUE(gun.reloading);
    // The shell row needs 0.8 + 3 x 0.9 + 0.9 = 4.4 s, so its 4.5 s leaves little slack if a
    // timing changes.
    Seconds(c.seconds);
    EXPECT_FALSE(gun.reloading);
    EXPECT_EQ(gun.bulletsLeft, c.loadedAfter);
    EXPECT_EQ(gun.numberOfClips, c.reserveAfter);
    // Removed at once, so that this gun cannot answer the next case's R key.
    world.DestroyImmediate(gun.Owner());
  }
}

// The reserve is given as 3 magazines and converted once: 3 x 30 = 90 bullets, on top of the full
// 30 in the gun.
TEST_F(FirearmTest, LooseBulletReserveIsCountedInBulletsFromCreation) {
  ScriptWeapon& gun = MakeWeapon("Gun", [](ScriptWeapon& w) {
    w.typeOfAmmo = AmmoTypeGun::byBullet;
    w.bulletsPerClip = 30;
    w.numberOfClips = 3;
  });
  EXPECT_EQ(gun.bulletsLeft, 30);
  EXPECT_EQ(gun.numberOfClips, 90);
}

TEST_F(FirearmTest, FireButtonAtAShellCheckClosesTheReload) {
  // Steps of 1/64 s keep every shell check well clear of a frame boundary.
  constexpr float dt = 1.0f / 64.0f;
  // Two shells go in before the reload closes: 2 loaded becomes 3, then 4 at the check that sees
  // the press, and the reserve falls from 10 to 8.
  ScriptWeapon& gun = MakeWeapon("Shotgun", [](ScriptWeapon& w) {
    w.typeOfFireMode = FireModeGun::Shotgun;
    w.typeOfAmmo = AmmoTypeGun::Shotgun;
    w.bulletsPerClip = 6;
    w.autoReload = false;
  });
  Ready(gun);
  gun.bulletsLeft = 2;
  gun.numberOfClips = 10;
  Press("R");
  Frames(1, dt);
  Press("R", false);
  while (gun.bulletsLeft == 2) Frames(1, dt);
  // The next check comes with the next shell, 0.9 s on: the press must fall in that frame.
  double shellIn = world.Time().gameTime;
  while (world.Time().gameTime + dt < shellIn + 0.9) Frames(1, dt);
  // The wait ends one step short of the check. At 1/64 s, 0.9 s is 57.6 steps, so 57 have passed
  // and the frame run with the button down is the 58th, the first to reach it.
  Press("Fire1");
  Frames(1, dt);
  Press("Fire1", false);
  // Long enough for two more shells at 0.9 s each, so a reload that had gone on would show 6
  // loaded instead of 4.
  Seconds(2.0f);
  EXPECT_FALSE(gun.reloading);
  EXPECT_EQ(gun.bulletsLeft, 4);
  EXPECT_EQ(gun.numberOfClips, 8);
  EXPECT_TRUE(Shots().empty()) << "the press closes the reload, it fires nothing";
}

struct PelletCase {
  AmmoTypeGun ammo;
  int usedPerShot;
};

// One press gives ten pellets in both cases, but shell ammunition drops from 30 to 29 and magazine
// ammunition from 30 to 19.
TEST_F(FirearmTest, ShotgunFiresEveryPelletOfOneShellPerPress) {
  // With magazine ammunition every pellet takes a bullet, and the shot one more.
  const PelletCase cases[] = {{AmmoTypeGun::Shotgun, 1}, {AmmoTypeGun::byClip, 11}};
  for (const PelletCase& c : cases) {
    SCOPED_TRACE(int(c.ammo));
    // The list outlives the gun; uncleared, the second case would count 20 pellets.
    Shots().clear();
    ScriptWeapon& gun = MakeWeapon("Shotgun", [&](ScriptWeapon& w) {
      w.typeOfFireMode = FireModeGun::Shotgun;
      w.typeOfAmmo = c.ammo;
      w.bulletsPerClip = 30;
      w.SGpelletsPerShot = 10;
    });
    Ready(gun);
    Frames(1);
    Tap("Fire1");
    // Has to stop the test on failure, since front() and back() below need a non-empty list.
    ASSERT_EQ(Shots().size(), 10u);
    EXPECT_EQ(gun.bulletsLeft, 30 - c.usedPerShot);
    // Each pellet raises the spread the next one samples, until the hip maximum is passed.
    float first = Shots().front().setUp[SimpleBulletSetUp::kScatter];
    float last = Shots().back().setUp[SimpleBulletSetUp::kScatter];
    EXPECT_GT(last, first);
    // Neighbours may be equal once the spread has stopped growing, so only a decrease fails here;
    // the check above demands that it grew at all.
    for (size_t i = 1; i < Shots().size(); ++i)
      EXPECT_GE(Shots()[i].setUp[SimpleBulletSetUp::kScatter],
                Shots()[i - 1].setUp[SimpleBulletSetUp::kScatter]);
    world.DestroyImmediate(gun.Owner());
  }
}

TEST_F(FirearmTest, AutoFireKeepsItsRateAtAnyFrameRate) {
  ScriptWeapon& gun = MakeWeapon("Rifle", [](ScriptWeapon& w) {
    w.typeOfFireMode = FireModeGun::Auto;
    w.fireRate = 0.1f;
    // Enough for all four rates, so that no reload interrupts the count.
    w.bulletsPerClip = 1000;
  });
  Ready(gun);
  for (float fps : {30.0f, 60.0f, 144.0f, 500.0f}) {
    SCOPED_TRACE(fps);
    Shots().clear();
    Press("Fire1");
    Seconds(1.0f, 1.0f / fps);
    Press("Fire1", false);
    // The pause outlasts the 0.1 s interval, so the next rate starts with a gun that can fire at
    // once.
    Seconds(0.2f, 1.0f / fps);
    // A shot that falls due between frames waits for the next one, so the interval can grow by up
    // to one frame. At 30 fps that is 1 / (0.1 + 0.033) = 7.5, hence at least 7 shots; at 500 fps
    // at least 9.
    ASSERT_GE(Shots().size(), size_t(1.0f / (0.1f + 1.0f / fps)));
    EXPECT_LE(Shots().size(), 10u);
    for (size_t i = 1; i < Shots().size(); ++i)
      EXPECT_GE(Shots()[i].gameTime - Shots()[i - 1].gameTime, 0.1f - 1e-4f);
  }
}

TEST_F(FirearmTest, BurstThatRunsDryKeepsKickingWithoutShots) {
  SceneObject& kick = world.CreateObject("Kick", &player->transform);
  ScriptWeapon& gun = MakeWeapon("Rifle", [&](ScriptWeapon& w) {
    w.typeOfFireMode = FireModeGun::BurstAuto;
    w.shotsPerBurst = 3;
    w.burstTime = 0.1f;
    w.fireRate = 0.3f;
    w.bulletsPerClip = 4;
    // Without a reserve nothing can refill the magazine, so its 4 bullets split into a burst of
    // three and a burst of one.
    w.numberOfClips = 0;
    w.typeOfAmmo = AmmoTypeGun::byClip;
    w.typeOfKickBack = KickBackTypeGun::KB_Semi;
    w.kickGO = &kick;
    w.kickAmount = 1.0f;
    w.kickOffset = 0.0f;
    // With no return the kicks add up on the object, and its final angle tells how many there
    // were.
    w.returnSpeed = 0.0f;
  });
  Ready(gun);
  Press("Fire1");
  Seconds(0.45f);
  EXPECT_EQ(Shots().size(), 3u) << "one burst";
  Seconds(0.5f);
  Press("Fire1", false);
  Seconds(0.5f);
  EXPECT_EQ(Shots().size(), 4u) << "the second burst has one bullet";
  EXPECT_EQ(gun.bulletsLeft, 0);
  // Six kicks of one degree up, two of them without a bullet.
  EXPECT_NEAR(Math::Angle(kick.transform.LocalRotation(), Math::kIdentity), 6.0f, 0.01f);
}

TEST_F(FirearmTest, NothingFiresAimsOrSwitchesDuringTheDraw) {
  auto* inventory = camera->AddBehaviour<WeaponsPlayer>();
  ScriptWeapon& gun = MakeWeapon("Pistol", [&](ScriptWeapon& w) {
    w.drawAnimTime = 0.8f;
    w.pw = inventory;
  });
  Frames(2);
  // The draw itself is under test, so Ready is not used to wait it out. All twenty presses must
  // fit into its 0.8 s, and the 0.2 s after the loop carries the clock past the end.
  gun.SelectWeapon();
  for (int press = 0; press < 20; ++press) {
    Tap("Fire1");
    Frames(1);
    ASSERT_FALSE(inventory->canSwitch) << press;
    ASSERT_FALSE(gun.canAim) << press;
  }
  EXPECT_TRUE(Shots().empty());
  Seconds(0.2f);
  EXPECT_TRUE(gun.gunActive);
  EXPECT_TRUE(inventory->canSwitch);
  Tap("Fire1");
  EXPECT_EQ(Shots().size(), 1u);
}

// By the end 3.5 s have passed since R, more than the 3.1 s in which a magazine reload completes,
// so an uncut reload would show 30 loaded and 1 magazine left.
TEST_F(FirearmTest, KnifeDuringAReloadCutsItAndKeepsTheMagazine) {
  ScriptWeapon& gun = MakeWeapon("Rifle", [](ScriptWeapon& w) {
    w.typeOfAmmo = AmmoTypeGun::byClip;
    w.bulletsPerClip = 30;
    w.numberOfClips = 2;
    w.autoReload = false;
  });
  Ready(gun);
  gun.bulletsLeft = 12;
  Tap("R");
  Seconds(0.5f);
  ASSERT_TRUE(gun.reloading);
  Tap("Q");
  EXPECT_EQ(knife->attacks, 1);
  EXPECT_TRUE(gun.knifeOrGrenade);
  Seconds(3.0f);
  EXPECT_EQ(gun.bulletsLeft, 12);
  EXPECT_EQ(gun.numberOfClips, 2);
  EXPECT_FALSE(gun.reloading) << "the knife's re-draw clears it";
  EXPECT_FALSE(gun.knifeOrGrenade);
}

TEST_F(FirearmTest, HKeyTogglesAutoAndBurst) {
  ScriptWeapon& gun = MakeWeapon("Rifle", [](ScriptWeapon&) {});
  Ready(gun);
  // Semi is only the starting point: once left, H alternates between the other two modes.
  const FireModeGun expected[] = {FireModeGun::Auto, FireModeGun::BurstAuto, FireModeGun::Auto};
  ASSERT_EQ(gun.typeOfFireMode, FireModeGun::Semi);
  for (FireModeGun mode : expected) {
    Tap("H");
    Frames(1);
    EXPECT_EQ(gun.typeOfFireMode, mode);
  }
}

TEST_F(FirearmTest, WithASecondProjectileKindTheHKeySwapsKindsAndShowsWhichIsLoaded) {
  SceneObject& explosive = world.CreateObject("Explosive shot");
  explosive.AddBehaviour<DamageRecorder>();  // marks its copies
  SceneObject* mark = nullptr;
  ScriptWeapon& bow = MakeWeapon("Bow", [&](ScriptWeapon& w) {
    // Having this template set is what turns H from a fire mode key into a projectile key.
    w.alternateBulletTemplate = &explosive;
    mark = &world.CreateObject("Charge", &w.GetTransform());
    mark->SetActive(false);
    w.alternateBulletMark = mark;
    w.fireRate = 0.5f;
  });
  Ready(bow);
  // The original carries a recorder as well, so one is taken off the count.
  auto explosiveShots = [&] { return int(world.FindAll<DamageRecorder>().size()) - 1; };
  // Plain, explosive, plain again: each press of H swaps the kind, never the fire mode.
  const bool loaded[] = {false, true, false};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mark->ActiveSelf(), loaded[i]);
    // Shots of both kinds pile up over the loop, so each pass compares differences.
    size_t plainBefore = Shots().size();
    int explosiveBefore = explosiveShots();
    Tap("Fire1");
    // Longer than the 0.5 s fire rate, so the next pass can fire.
    Seconds(0.6f);
    EXPECT_EQ(Shots().size() - plainBefore, loaded[i] ? 0u : 1u);
    EXPECT_EQ(explosiveShots() - explosiveBefore, loaded[i] ? 1 : 0);
    Tap("H");
    Frames(1);
    EXPECT_EQ(bow.typeOfFireMode, FireModeGun::Semi);
  }
}

TEST_F(FirearmTest, MuzzleFlashShowsForExactlyTheFrameOfTheShot) {
  SceneObject* flash = nullptr;
  ScriptWeapon& gun = MakeWeapon("Pistol", [&](ScriptWeapon& w) {
    // Created inside the lambda because it needs the weapon's transform as its parent, which
    // exists only from here on.
    flash = &world.CreateObject("MuzzleFlash", &w.GetTransform());
    w.muzzleFlashEnabled = true;
    w.muzzleFlash = flash;
    auto* renderer = flash->AddBehaviour<MeshRenderer>();
    renderer->SetMeshByName("Quad");
    w.muzzleFlashRenderer = renderer;
  });
  Ready(gun);
  MeshRenderer& renderer = *flash->GetBehaviour<MeshRenderer>();
  EXPECT_FALSE(renderer.IsEnabled());
  Press("Fire1");
  Frames(1);
  EXPECT_TRUE(renderer.IsEnabled());
  Press("Fire1", false);
  Frames(1);
  EXPECT_FALSE(renderer.IsEnabled());
  gun.HideWeapon();
  Seconds(0.2f);
  Tap("Fire1");
  EXPECT_TRUE(renderer.IsEnabled()) << "hiding the weapon leaves the flash alone";
}

TEST_F(FirearmTest, LadderPutsTheWeaponAwayAndBringsItBack) {
  ScriptWeapon& gun = MakeWeapon("Rifle", [](ScriptWeapon& w) {
    w.typeOfAmmo = AmmoTypeGun::byClip;
    w.autoReload = false;
  });
  Ready(gun);
  gun.bulletsLeft = 3;
  Tap("R");
  controller->onLadder = true;
  // The state works as a handshake: 1 on entering becomes 3 once the weapon is put away, and 2 on
  // leaving becomes 0 when it is brought back.
  controller->ladderState = 1;
  Frames(1);
  EXPECT_EQ(controller->ladderState, 3);
  EXPECT_TRUE(gun.knifeOrGrenade);
  // Outlasts a full reload, so an unchanged count shows that it was cut and not merely unfinished.
  Seconds(4.0f);
  EXPECT_EQ(gun.bulletsLeft, 3) << "the climb cut the reload";
  Tap("Fire1");
  EXPECT_TRUE(Shots().empty());
  controller->onLadder = false;
  controller->ladderState = 2;
  Frames(1);
  EXPECT_EQ(controller->ladderState, 0);
  // Gives the weapon time to be drawn again before it is asked to fire.
  Seconds(1.0f);
  EXPECT_FALSE(gun.knifeOrGrenade);
  EXPECT_FALSE(gun.reloading);
  Tap("Fire1");
  EXPECT_EQ(Shots().size(), 1u);
}

}  // namespace
