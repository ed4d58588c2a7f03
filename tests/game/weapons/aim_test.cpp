#include <algorithm>
#include <cmath>

#include "WeaponsFixture.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "game/weapons/WeaponPose.h"
#include "game/weapons/WeaponScriptAnimations.h"

namespace {

// The player's two cameras, the HUD's scope overlay and crosshair root, and a weapon held under
// the weapon camera with one visible part.
class AimTest : public WeaponsTest {
 protected:
  AimTest() {
    camera->AddBehaviour<Camera>()->fieldOfView = 60.0f;
    weaponCamera = &world.CreateObject("WeaponCamera", &player->transform);
    weaponCamera->AddBehaviour<Camera>()->fieldOfView = 45.0f;
    SceneObject& hud = world.CreateObject("HUD");
    auto* manager = hud.AddBehaviour<HUDManager>();
    scope = &world.CreateObject("Scope", &hud.transform);
    scope->SetActive(false);
    manager->ScopeRoot = scope;
    manager->RootCross = &world.CreateObject("Crosshair", &hud.transform);
    inventory = world.CreateObject("Inventory", &camera->transform).AddBehaviour<WeaponsPlayer>();
    crosshair = inventory->Owner().AddBehaviour<DynamicCrosshairNew>();
  }

  ScriptWeapon& Weapon(ZoomingGun zoom) {
    return MakeWeapon(
        "Gun",
        [&](ScriptWeapon& w) {
          w.aimDownSights = true;
          w.Zoom = zoom;
          w.scopeTexture = "ui_ring";
          w.enableCrosshair = true;
          w.aimPosition = Vec3(0.0f, -0.1f, 0.2f);
          SceneObject& body = world.CreateObject("Body", &w.GetTransform());
          body.AddBehaviour<MeshRenderer>()->SetMeshByName("Box");
        },
        weaponCamera);
  }
  static bool ModelShown(ScriptWeapon& gun) {
    return gun.GetTransform().Find("Body")->Owner().GetBehaviour<MeshRenderer>()->IsEnabled();
  }
  float WorldView() const { return camera->GetBehaviour<Camera>()->fieldOfView; }
  float WeaponView() const { return weaponCamera->GetBehaviour<Camera>()->fieldOfView; }

  SceneObject* weaponCamera = nullptr;
  SceneObject* scope = nullptr;
  WeaponsPlayer* inventory = nullptr;
  DynamicCrosshairNew* crosshair = nullptr;
};

TEST_F(AimTest, ScopeOverlayComesAfterTheAimInTimeAndGoesOnRelease) {
  ScriptWeapon& gun = Weapon(ZoomingGun::Scope);
  Frames(1);
  gun.SelectWeapon();
  Seconds(1.0f);
  ASSERT_TRUE(gun.gunActive);
  Press("Fire2");
  // The first aimed frame starts the clock; 0.12 s later is the ninth: never earlier.
  for (int frame = 1; frame <= 8; ++frame) {
    Frames(1);
    ASSERT_FALSE(scope->ActiveSelf()) << frame;
    ASSERT_TRUE(ModelShown(gun)) << frame;
  }
  Frames(1);
  EXPECT_FALSE(ModelShown(gun));
  Frames(1);
  EXPECT_TRUE(scope->ActiveSelf()) << "the overlay follows on the next frame";
  EXPECT_FALSE(crosshair->showCrosshair);
  EXPECT_NEAR(gun.GetTransform().LocalPosition().z, 0.2f, 1e-5f) << "the slide took 0.12 s";
  Press("Fire2", false);
  Frames(1);
  EXPECT_TRUE(ModelShown(gun)) << "the model comes back at once";
  Frames(1);
  EXPECT_FALSE(scope->ActiveSelf());
  EXPECT_TRUE(crosshair->showCrosshair);
}

struct ZoomCase {
  ZoomingGun zoom;
  bool zooms;  // aiming narrows the view
};

TEST_F(AimTest, FieldOfViewZoomsAtItsRatesAndStopsAtItsLimits) {
  const ZoomCase cases[] = {
      {ZoomingGun::Scope, true}, {ZoomingGun::Simple, true}, {ZoomingGun::None, false}};
  for (const ZoomCase& c : cases) {
    SCOPED_TRACE(int(c.zoom));
    ScriptWeapon& gun = Weapon(c.zoom);
    gun.scopeFOV = 10;
    Frames(1);
    gun.SelectWeapon();
    Seconds(1.0f);
    Press("Fire2");
    Frames(1);
    if (c.zoom == ZoomingGun::Scope) Seconds(0.15f);  // the overlay, and the zoom, need show
    float worldBefore = WorldView(), weaponBefore = WeaponView();
    Frames(3);
    if (c.zooms) {
      // 10 degrees per 0.1 s on both cameras.
      EXPECT_NEAR(worldBefore - WorldView(), 5.0f, 1e-3f);
      EXPECT_NEAR(weaponBefore - WeaponView(), 5.0f, 1e-3f);
      Seconds(1.0f);
      EXPECT_FLOAT_EQ(WorldView(), 10.0f);
      EXPECT_FLOAT_EQ(WeaponView(), 10.0f);
      Press("Fire2", false);
      Frames(3);
      // Back out at 600 and 450 degrees a second, from the frame after the release: the zoom
      // step comes before the aim step notices it.
      EXPECT_NEAR(WorldView(), 10.0f + 20.0f, 1e-3f);
      EXPECT_NEAR(WeaponView(), 10.0f + 15.0f, 1e-3f);
      Seconds(0.5f);
    } else {
      Press("Fire2", false);
      Frames(1);
    }
    EXPECT_FLOAT_EQ(WorldView(), 60.0f);
    EXPECT_FLOAT_EQ(WeaponView(), 45.0f);
    world.DestroyImmediate(gun.Owner());
  }
}

TEST_F(AimTest, LaserAtTheSkyIsLongAndItsDotFloatsAhead) {
  ScriptWeapon& gun = Weapon(ZoomingGun::None);
  SceneObject& laser = world.CreateObject("Laser", &gun.GetTransform());
  laser.transform.SetLocalEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));  // straight up
  auto* line = laser.AddBehaviour<LineRenderer>();
  SceneObject& dot = world.CreateObject("Dot");
  gun.laserEnabled = true;
  gun.laserGO = &laser;
  gun.laserHitPoint = &dot;
  Block("Floor", Vec3(0.0f, -1.0f, 0.0f), Vec3(20.0f, 0.2f, 20.0f));
  Ready(gun);
  Frames(2);
  ASSERT_EQ(line->PositionCount(), 2);
  EXPECT_FALSE(line->useWorldSpace);
  EXPECT_FLOAT_EQ(line->GetPosition(1).z, 1000.0f);
  EXPECT_NEAR(Math::Distance(dot.transform.Position(), laser.transform.Position()), 100.0f, 1e-3f);
  // Pointed down at the floor, the beam ends there and the dot sits 0.1 m short of it.
  laser.transform.SetLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
  Frames(2);
  float toFloor = laser.transform.Position().y - (-0.9f);
  EXPECT_NEAR(line->GetPosition(1).z, toFloor, 1e-3f);
  EXPECT_NEAR(dot.transform.Position().y, -0.9f + 0.1f, 1e-3f);
}

// Each firearm of the player's rig, held at its aim position under a weapon camera at the
// origin looking along +z: the picture at the end of the slide up to the eye (for the scoped
// rifle, the last one before its overlay).
TEST_F(AimTest, DownTheSightsTheSightsSitJustBelowTheCentreAndTheShotLeavesParallelBelowIt) {
  const char* const templates[] = {"WeaponPistol", "WeaponSMG",   "WeaponShotgun",
                                   "WeaponSniper", "WeaponRifle", "WeaponLMG"};
  constexpr float kNearPlane = 0.01f;
  for (const char* name : templates) {
    SCOPED_TRACE(name);
    const SceneObject* original = world.Template(name);
    ASSERT_NE(original, nullptr);
    SceneObject& holder = world.Instantiate(*original);
    auto* gun = holder.GetBehaviourInChildren<ScriptWeapon>(true);
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->aimDownSights);
    gun->GetTransform().SetLocalPosition(gun->aimPosition);
    float fieldOfView = gun->Zoom == ZoomingGun::Simple ? float(gun->scopeFOV) : 45.0f;
    float screenSlope = 2.0f * std::tan(fieldOfView * Math::kDeg2Rad * 0.5f);

    // The highest edge, as a slope of the view, of the parts drawn across the centre column.
    float highest = -1.0f;
    std::vector<MeshRenderer*> parts;
    gun->Owner().GetBehavioursInChildren(parts, true);
    for (MeshRenderer* part : parts) {
      if (part->Owner().name == "MuzzleFlash") continue;  // shown for the frame of a shot only
      Bounds box = part->WorldBounds();
      if (box.min.x > 0.0f || box.max.x < 0.0f) continue;
      float top = box.max.y / (box.max.y < 0.0f ? box.max.z : std::max(box.min.z, kNearPlane));
      highest = std::max(highest, top);
    }
    float belowCentre = -highest / screenSlope;  // in screen heights
    EXPECT_GT(belowCentre, 0.002f) << "the gun covers what it aims at";
    EXPECT_LT(belowCentre, 0.015f) << "the sights are not on the line of sight";

    // Shots leave the muzzle along the view, so they land this far from the aimed-at point.
    Transform& muzzle = gun->bulletPosition->transform;
    EXPECT_GT(Math::Dot(muzzle.Forward(), Math::kForward), 0.9999f);
    Vec3 offset = muzzle.Position();
    EXPECT_LT(offset.y, 0.0f);
    EXPECT_LT(Math::Magnitude(Vec3(offset.x, offset.y, 0.0f)), 0.09f);
    world.DestroyImmediate(holder);
  }
}

struct ShotSoundCase {
  FireModeGun mode;
  const char* fireAnim;
  int oneShotSounds;  // temporary sound objects after three shots
  bool ownSource;     // the weapon's own source plays the shot
};

TEST_F(AimTest, AutoFireOverlapsItsShotSoundsAndSemiFireRestartsOne) {
  const ShotSoundCase cases[] = {{FireModeGun::Auto, "Fire", 3, false},
                                 {FireModeGun::Semi, "Fire", 0, true},
                                 {FireModeGun::Auto, "", 0, false}};
  for (const ShotSoundCase& c : cases) {
    SCOPED_TRACE(std::string(int(c.mode) == 2 ? "auto" : "semi") + " fire clip \"" + c.fireAnim +
                 "\"");
    ScriptWeapon& gun = MakeWeapon("Gun", [&](ScriptWeapon& w) {
      w.typeOfFireMode = c.mode;
      w.fireRate = 0.05f;
      SceneObject& self = w.Owner();
      self.AddBehaviour<Animation>()->clips = {"Fire=weapon_fire"};
      auto* source = self.AddBehaviour<AudioSource>();
      source->playOnAwake = false;
      auto* animations = self.AddBehaviour<WeaponScriptAnimations>();
      animations->fireAnim = c.fireAnim;
      animations->fireSound = "gunshot_rifle";
      w.weaponAnimationScript = animations;
    });
    Ready(gun);
    for (int shot = 0; shot < 3; ++shot) {
      Tap("Fire1");
      Seconds(0.1f);
    }
    EXPECT_EQ(Shots().size(), 3u);
    int oneShots = 0;
    for (SceneObject* root : world.RootObjects()) oneShots += root->name == "One shot audio";
    EXPECT_EQ(oneShots, c.oneShotSounds);
    EXPECT_EQ(gun.Owner().GetBehaviour<AudioSource>()->IsPlaying(), c.ownSource);
    Shots().clear();
    world.DestroyImmediate(gun.Owner());
    Frames(60);  // the temporary sounds run out
  }
}

}  // namespace
