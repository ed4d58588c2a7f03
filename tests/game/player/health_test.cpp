/*
 * Drives the player's health component through hits, death, regeneration, camera kicks and sounds,
 * and reads the results back from its public fields. The fixture spawns one player on a floor; the
 * tests then change fields or call methods and step the world with Frames before checking.
 * Stepping matters: the fading flash, the regeneration and the kicks show only after frames have
 * run, while lost hit points are there as soon as ApplyDamage returns.
 */
#include "PlayerFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/LevelManager.h"

namespace {

class HealthTest : public PlayerTest {
 protected:
  // Members are initialised in declaration order, so player must stay declared above health, which
  // is looked up from it.
  HealthTest() : player(SpawnWithFloor()), health(Health(player)) { Frames(10); }
  PlayerController& SpawnWithFloor() {
    Floor();
    return SpawnPlayer(Vec3(0.0f, kRestHeight, 0.0f));
  }
  AudioSource& Grunt() { return *health.playsoundsGO->GetBehaviour<AudioSource>(); }
  PlayerController& player;
  HealthControllerPlayer& health;
};

struct HitCase {
  int protection;
  int damage;
  float hitPoints;
  bool felt;  // flash and sounds
};

TEST_F(HealthTest, ProtectionTakesItsShareOffEveryHit) {
  const HitCase cases[] = {{2, 2, 200, false}, {2, 3, 199, true}, {0, 3, 197, true}};
  for (const HitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "protection " << c.protection << ", hit " << c.damage);
    health.hitPoints = 200;
    health.time = 0;
    health.protectFromDamage = c.protection;
    Frames(120);  // earlier sounds have played out
    int soundsBefore = OneShotSounds();
    // The message carries a fraction that must be dropped: a hit of 3 is sent as 3.9, counts as 3,
    // and protection 2 leaves 1, so 200 becomes 199.
    SendMessage(player.Owner(), Name("ApplyDamage"), 2.9f + float(c.damage - 2));
    EXPECT_EQ(health.hitPoints, c.hitPoints);
    EXPECT_EQ(health.time, c.felt ? 2.0f : 0.0f);
    EXPECT_EQ(OneShotSounds() - soundsBefore, c.felt ? 1 : 0);
  }
}

TEST_F(HealthTest, DeathAtZeroLeavesADeadBodyInThePlayersPose) {
  SceneObject& camera = Part(player, kMainCamera);
  CameraLook(player).rotationY = 20.0f;
  Frames(2);
  Vec3 eye = camera.transform.Position();
  Quat look = camera.transform.Rotation();
  health.hitPoints = 10;
  health.ApplyDamage(10);
  EXPECT_FALSE(player.Owner().ActiveSelf());
  SceneObject* dead = world.Find("DeadBody");
  ASSERT_NE(dead, nullptr);
  Transform* deadEye =
      dead->transform.Find("MouseControl/CameraKick/ShakePivot/CameraRun/CameraBob/MainCamera");
  ASSERT_NE(deadEye, nullptr);
  EXPECT_LT(Math::Distance(deadEye->Position(), eye), 1e-4f);
  EXPECT_LT(Math::Angle(deadEye->Rotation(), look), 0.01f);
  EXPECT_TRUE(dead->GetBehaviour<Rigidbody>()->useGravity);
  EXPECT_NE(dead->GetBehaviour<ReloadCurrentLevelNew>(), nullptr) << "the body carries the fade";
  health.ApplyDamage(50);
  EXPECT_EQ(health.hitPoints, 0.0f) << "no damage after death";
}

TEST_F(HealthTest, KillVolumeKillsThroughAnyProtection) {
  Block("Pit", Vec3(0.0f, 0.5f, 3.0f), Vec3(2.0f, 1.0f, 2.0f), true).AddBehaviour<DamagePlayer>();
  health.protectFromDamage = 9999;
  Axis("Vertical", 1);
  // The volume covers z 2 to 4, and a second of walking at 4 m/s from z 0 carries the player into
  // it.
  Frames(60);
  EXPECT_LE(health.hitPoints, 0.0f);
  EXPECT_FALSE(player.Owner().ActiveSelf());
}

struct RegenerationCase {
  const char* name;
  float hitPoints, maximum, expected;
};

TEST_F(HealthTest, RegenerationStaysBetweenZeroAndTheMaximum) {
  // The second case starts 0.1 below its maximum, so the cap is reached early and the remaining
  // frames would show any overshoot.
  const RegenerationCase cases[] = {
      {"never from zero", 0, 200, 0},
      {"up to the maximum, not past it", 199.9f, 200, 200},
  };
  health.deadReplacement.Reset();
  health.regenerationSpeed = 5;
  for (const RegenerationCase& c : cases) {
    SCOPED_TRACE(c.name);
    health.hitPoints = c.hitPoints;
    health.maximumHitPoints = c.maximum;
    Frames(60);
    EXPECT_NEAR(health.hitPoints, c.expected, 0.01f);
  }
  // The last case left 200 hit points, and with regeneration off nothing else may raise them.
  health.regenerationSpeed = 0;
  health.maximumHitPoints = 300;
  Frames(10);
  EXPECT_EQ(health.hitPoints, 200) << "a raised maximum is not a heal";
}

TEST_F(HealthTest, DamageFlashFadesOverTwoSeconds) {
  health.ApplyDamage(5);
  Frames(1);
  // The values fit a two-second timer less 0.5: after 60 frames 1 second is left, giving 0.5, and
  // once the timer is at zero alpha rests at -0.5.
  EXPECT_NEAR(health.alpha, 1.5f, 0.02f);
  Frames(59);
  EXPECT_NEAR(health.alpha, 0.5f, 0.02f);
  Frames(70);
  EXPECT_NEAR(health.alpha, -0.5f, 0.02f);
  Frames(60);
  EXPECT_NEAR(health.alpha, -0.5f, 0.02f) << "and stays there";
}

TEST_F(HealthTest, SlowMotionLowersThePitchOfHitsButNotOfTheGrunt) {
  Time::SetTimeScale(0.5f);
  health.ApplyDamage(5);
  // Stays zero, and so fails the check, if no one-shot sound object is found.
  float hitPitch = 0.0f;
  for (SceneObject* object : world.FindAllWithTag(Name("Untagged")))
    if (object->name == "One shot audio") hitPitch = object->GetBehaviour<AudioSource>()->pitch;
  EXPECT_FLOAT_EQ(hitPitch, 0.5f);
  EXPECT_TRUE(Grunt().IsPlaying());
  EXPECT_FLOAT_EQ(Grunt().pitch, 1.0f);
  EXPECT_FLOAT_EQ(Grunt().volume, 0.4f);
}

TEST_F(HealthTest, HitsWithoutSoundsStillHurt) {
  // With no clip to choose from, the hit must still take its points and start the two-second
  // timer.
  health.hitSound.clear();
  health.ApplyDamage(5);
  EXPECT_EQ(health.hitPoints, 195.0f);
  EXPECT_EQ(health.time, 2.0f);
}

TEST_F(HealthTest, KicksTurnThePivotsAndReturnToRest) {
  SceneObject& camera = *health.kickGO;
  health.Grounded(1);
  Frames(30);
  float kicked = Math::Angle(camera.transform.LocalRotation(), Math::kIdentity);
  EXPECT_GT(kicked, 1.5f);
  EXPECT_LT(kicked, 3.34f + 3.1f);
  Frames(600);
  EXPECT_LT(Math::Angle(camera.transform.LocalRotation(), Math::kIdentity), 0.05f);
}

TEST_F(HealthTest, ShakeJittersAndHandsThePivotBack) {
  SceneObject& pivot = *health.kickGO3;
  const Quat rest = pivot.transform.LocalRotation();
  health.StartRoutine(health.Shake(0.5f));
  float largest = 0.0f;
  // Samples the shake while it runs; twenty frames further on it must have ended and restored the
  // rotation.
  for (int frame = 0; frame < 20; ++frame) {
    Frames(1);
    Quat now = pivot.transform.LocalRotation();
    EXPECT_NEAR(glm::length(now), 1.0f, 1e-5f);
    largest = std::max(largest, Math::Angle(now, rest));
  }
  EXPECT_GT(largest, 0.3f);
  Frames(20);
  EXPECT_LT(Math::Angle(pivot.transform.LocalRotation(), rest), 1e-3f) << "no lasting tilt";
}

}  // namespace
