/*
 * Checks two sets of tag rules and a timed rotation routine. The surface tests are tables: each
 * row holds a tag and its expected results, and the tag is printed when a row fails. The kick test
 * needs a running world, because the routine is started on a behaviour and moves on only as frames
 * pass.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/core/Kick.h"
#include "game/core/Vocabulary.h"

namespace {

TEST(SurfaceRulesTest, EntryAndExitTablesByTag) {
  struct Case {
    const char* tag;
    HitTypeBullet entry;
    HitTypeBullet exit;
  };
  // Entry and exit can differ for one tag: HitBox is BODY going in but CONCRETE coming out. Tags
  // without a surface of their own, such as Dirt, give CONCRETE both ways.
  const Case cases[] = {
      {"Untagged", HitTypeBullet::CONCRETE, HitTypeBullet::CONCRETE},
      {"Enemy", HitTypeBullet::BODY, HitTypeBullet::BODY},
      {"HitBox", HitTypeBullet::BODY, HitTypeBullet::CONCRETE},
      {"SentryGun", HitTypeBullet::SENTRYGUN, HitTypeBullet::CONCRETE},
      {"Player", HitTypeBullet::BODY, HitTypeBullet::BODY},
      {"Wood", HitTypeBullet::WOOD, HitTypeBullet::WOOD},
      {"Concrete", HitTypeBullet::CONCRETE, HitTypeBullet::CONCRETE},
      {"Metal", HitTypeBullet::METAL, HitTypeBullet::METAL},
      {"Glass", HitTypeBullet::GLASS, HitTypeBullet::GLASS},
      {"glass", HitTypeBullet::CONCRETE, HitTypeBullet::CONCRETE},  // case matters
      {"Dirt", HitTypeBullet::CONCRETE, HitTypeBullet::CONCRETE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntrySurface(c.tag), c.entry) << c.tag;
    EXPECT_EQ(ExitSurface(c.tag), c.exit) << c.tag;
  }
}

TEST(SurfaceRulesTest, SimpleProjectilesTestTagsInOrder) {
  struct Case {
    const char* tag;
    SimpleImpact bullet;  // glass has an effect
    SimpleImpact arrow;   // it does not
  };
  const Case cases[] = {
      {"Untagged", SimpleImpact::Concrete, SimpleImpact::Concrete},
      {"Concrete", SimpleImpact::Concrete, SimpleImpact::Concrete},
      {"Enemy", SimpleImpact::Blood, SimpleImpact::Blood},
      {"Wood", SimpleImpact::Wood, SimpleImpact::Wood},
      {"Metal", SimpleImpact::Metal, SimpleImpact::Metal},
      {"Glass", SimpleImpact::Glass, SimpleImpact::None},
      {"HitBox", SimpleImpact::None, SimpleImpact::None},
  };
  // The flag matters for glass alone. HitBox yields no impact here, although the bullet tables
  // treat it as a body on entry.
  for (const Case& c : cases) {
    EXPECT_EQ(SimpleImpactFor(c.tag, true), c.bullet) << c.tag;
    EXPECT_EQ(SimpleImpactFor(c.tag, false), c.arrow) << c.tag;
  }
}

class KickHost : public Behaviour {};

TEST(KickTest, TurnsThePivotToStartTimesOffsetOverTheDuration) {
  RegisterClass<KickHost>("KickHost");
  Log::SetEcho(false);
  World world;
  SceneObject& pivot = world.CreateObject("kickGO");
  pivot.transform.SetLocalRotation(Math::Euler(0, 30, 0));
  Quat start = pivot.transform.LocalRotation();
  // Multiplying on the right applies the offset in the pivot's own turned frame, not in its
  // parent's.
  Quat end = start * Math::Euler(10, 5, 0);
  auto* host = pivot.AddBehaviour<KickHost>();
  host->StartRoutine(Kick(&pivot, Vec3(10, 5, 0), 0.5f));
  // 15 frames of 1/60 s make 0.25 s, half the duration, so the pivot should be about halfway.
  for (int i = 0; i < 15; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_NEAR(Math::Angle(pivot.transform.LocalRotation(), Math::Slerp(start, end, 0.5f)), 0.0f,
              0.5f);
  // Now 35 frames have run, past the 30 that the duration needs, so this also catches a turn that
  // overshoots.
  for (int i = 0; i < 20; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_LT(Math::Angle(pivot.transform.LocalRotation(), end), 0.01f);
  EXPECT_EQ(world.Routines().CountOf(*host), 0) << "ends once it reaches the end";
}

}  // namespace
