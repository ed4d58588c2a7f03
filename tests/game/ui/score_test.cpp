// The in-level score (multi-kill windows, the counting balance, the hit marker) and the skill
// window's purchases and their effects on the player.
#include <vector>

#include "HudFixture.h"
#include "game/ui/Skills.h"

namespace {

// One call of addScore, made at a set time.
struct Award {
  float at;  // seconds from the first award
  int points;
};

// One run of awards with the total it should bring and whether the announcer should be heard.
struct WindowCase {
  const char* name;
  std::vector<Award> awards;
  std::vector<std::string> announcements;  // UTKillSounds
  // The points plus any multi-kill bonus. Three awards of 10 in one window give 30 and a bonus of
  // 300, hence 330. A lone award earns no bonus, so two windows with one award each give 20.
  float credited;
  bool announced;
};

class ScoreTest : public HudTest {};

TEST_F(ScoreTest, AwardsLessThanASecondApartAreCreditedTogether) {
  const WindowCase cases[] = {
      {"one kill alone", {{0.0f, 10}}, {"beep", "beep_lock"}, 10.0f, false},
      {"three kills within a second",
       {{0.0f, 10}, {0.3f, 10}, {0.6f, 10}},
       {"beep", "beep_lock"},
       330.0f,
       true},
      // Three awards ask for the second announcement; a table of one stays silent.
      {"three kills, one announcement",
       {{0.0f, 10}, {0.3f, 10}, {0.6f, 10}},
       {"beep"},
       330.0f,
       false},
      {"two kills apart", {{0.0f, 10}, {1.5f, 10}}, {"beep", "beep_lock"}, 20.0f, false},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own world, so the score and the kill count start afresh; the fixture's
    // world is not stepped here.
    World local{SALVO_SOURCE_DIR "/assets"};
    AudioSystem sound{local, AudioSettings{.headless = true, .voiceCount = 16, .soundsFolder = {}}};
    local.AddModule(&sound);
    SceneObject& object = local.CreateObject("ScoreManager");
    object.AddBehaviour<AudioSource>()->playOnAwake = false;
    // The announcer has a source of its own, apart from the one on the score object, so IsPlaying
    // below answers for announcements alone.
    auto* announcer = local.CreateObject("Announcer").AddBehaviour<AudioSource>();
    announcer->playOnAwake = false;
    auto* manager = object.AddBehaviour<ManagerScore>();
    manager->quakeASource = announcer;
    manager->UTKillSounds = c.announcements;

    bool announced = false;
    size_t next = 0;
    // Five seconds is enough for the windows to close and for the balance to finish counting in
    // each case.
    for (int frame = 0; frame < 5 * 60; ++frame) {
      float now = float(frame) * kFrame;
      // Awards due are given before the frame is stepped. The small margin keeps rounding from
      // delaying one by a frame: 0.3 s has to fall on frame 18.
      while (next < c.awards.size() && c.awards[next].at <= now + 1e-4f)
        manager->addScore(c.awards[next++].points);
      float before = manager->tempScore;
      local.Frame(kFrame);
      // tempScore changes in the frame that credits a window, so the announcer is looked at only
      // then.
      if (manager->tempScore != before) announced |= announcer->IsPlaying();
    }
    EXPECT_FLOAT_EQ(manager->tempScore, c.credited);
    EXPECT_FLOAT_EQ(manager->currentScore, c.credited);
    // Closing a window sets the count back to zero for the next one.
    EXPECT_EQ(manager->killedEnemies, 0);
    EXPECT_EQ(announced, c.announced);
  }
}

TEST_F(ScoreTest, BalanceCountsUpOverThreeSecondsAndBlocksPurchasesMeanwhile) {
  ManagerScore& manager = AddScore();
  manager.addScore(300);
  Seconds(1.05f);  // the window closes
  // tempScore is the target and jumps to the full sum when the window closes, while currentScore
  // climbs towards it.
  ASSERT_FLOAT_EQ(manager.tempScore, 300.0f);
  Frames(1);
  // The target would pay for a 100-point gun, but the buyer sees a counting balance.
  EXPECT_TRUE(manager.updatingScore);
  EXPECT_LT(manager.currentScore, 100.0f);
  Seconds(1.5f);
  // 300 points over three seconds are 100 a second, so about half have arrived; the tolerance
  // covers the few frames around the start of the count.
  EXPECT_NEAR(manager.currentScore, 150.0f, 5.0f);
  EXPECT_TRUE(manager.updatingScore);
  Seconds(1.6f);
  EXPECT_FLOAT_EQ(manager.currentScore, 300.0f);
  EXPECT_FALSE(manager.updatingScore);
  // The counting speed goes back to zero once the balance has reached its target.
  EXPECT_FLOAT_EQ(manager.tempSpeed, 0.0f);

  // A purchase comes off the balance and the target together, 300 - 120 = 180 for both. If only
  // one of them changed they would differ, and the next frame would start counting again.
  manager.DecreaseScore(120);
  EXPECT_FLOAT_EQ(manager.currentScore, 180.0f);
  EXPECT_FLOAT_EQ(manager.tempScore, 180.0f);
  Frames(1);
  EXPECT_FALSE(manager.updatingScore);
}

TEST_F(ScoreTest, HitMarkerRestartsAtFullOpacityOnEveryHit) {
  ManagerScore& manager = AddScore();
  manager.DrawCrosshair();
  Frames(1);
  // The frame has already taken its share of the fade, so the value is 1 - 1/60, about 0.983.
  EXPECT_NEAR(manager.alphaHit, 1.0f - kFrame, 1e-4f);
  Seconds(0.5f);
  EXPECT_NEAR(manager.alphaHit, 0.5f - kFrame, 0.02f);
  // A hit halfway through the fade starts again from full and is not added to the opacity that is
  // left.
  manager.DrawCrosshair();
  Frames(1);
  EXPECT_NEAR(manager.alphaHit, 1.0f - kFrame, 1e-4f);
  // 66 frames are more than the 60 the fade needs.
  Seconds(1.1f);
  EXPECT_LE(manager.alphaHit, 0.0f);
}

// ---------------------------------------------------------------------------------------

class SkillTest : public HudTest {
 protected:
  // The index refers to an entry of the HUD's Skills, so a test has to add that entry before it
  // uses the row.
  SkillItem& Row(int index) {
    auto& row = Element<SkillItem>("SkillRow");
    row.SkillIndex = index;
    row.LevelSkill = &Element<Text>("Level");
    return row;
  }
};

TEST_F(SkillTest, UpgradeBuysALevelOrWarns) {
  struct Case {
    const char* name;
    int points, level, price;
    int levelAfter, pointsAfter;
    const char* warning;  // nullptr: no warning
  };
  // A level is bought when the points cover the price and the level is below the cap of 50. At the
  // cap nothing is taken and nothing is said. Too few points raise the warning with both numbers,
  // but a negative balance is refused without one, even at a price of 0.
  const Case cases[] = {
      {"points cover the price", 3, 0, 1, 1, 2, nullptr},
      {"at the cap", 10, 50, 1, 50, 10, nullptr},
      {"not enough points", 0, 0, 1, 0, 0, "Points required: 1  |  Points available: 0"},
      {"short by one", 2, 4, 3, 4, 2, "Points required: 3  |  Points available: 2"},
      {"negative points", -1, 0, 0, 0, -1, nullptr},
  };
  AddPlayer();
  Text& warning = Element<Text>("PointsWarning");
  hud->PointsWarning = &warning;
  // The entry keeps its default cap, which is where the 50 in the table and in the row's text
  // comes from.
  hud->Skills.resize(1);
  SkillItem& row = Row(0);
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hud->skillPoints = c.points;
    // Cleared for each row so that a warning from the row before is not taken for a new one.
    hud->showNotEnoughPoints = false;
    warning.text.clear();
    SkillConfig& skill = hud->Skills[0];
    skill.currentSkillLevel = c.level;
    skill.priceForOneLevel = c.price;
    // The player is shared by all rows and keeps the speed gained so far, so the change is
    // measured from here.
    int runSpeed = player->runSpeed;

    row.UpgradeSkills();
    EXPECT_EQ(skill.currentSkillLevel, c.levelAfter);
    EXPECT_EQ(hud->skillPoints, c.pointsAfter);
    // Skill 0 raises the run speed by one for each level bought, so a refused purchase must leave
    // it as it was.
    EXPECT_EQ(player->runSpeed, runSpeed + (c.levelAfter - c.level));
    EXPECT_EQ(hud->showNotEnoughPoints, c.warning != nullptr);
    EXPECT_EQ(warning.text, c.warning ? c.warning : "");
  }
  // The warning is on screen exactly while it is raised; the row shows the level and the cap.
  Frames(1);
  EXPECT_FALSE(warning.Owner().ActiveSelf());
  EXPECT_EQ(row.LevelSkill->text, "LVL  0 / 50");
}

TEST_F(SkillTest, EachSkillLevelChangesOnePlayerValue) {
  AddPlayer();
  Frames(1);
  // A snapshot of the values that skills can change, taken before and after so that the checks
  // compare differences and do not depend on the starting numbers.
  struct Before {
    int runSpeed;
    float baseGravity, jumpSpeed, regeneration, maximum, hitPoints;
    int protection;
    bool airControl;
  };
  auto now = [&] {
    return Before{player->runSpeed,          player->baseGravity,      player->jumpSpeed,
                  health->regenerationSpeed, health->maximumHitPoints, health->hitPoints,
                  health->protectFromDamage, player->airControl};
  };
  const Before start = now();
  // Applies each effect once without a purchase, so no points or skill entries are set up.
  for (int index = 0; index <= 7; ++index) hud->UpdateSkills(index);
  const Before after = now();
  EXPECT_EQ(after.runSpeed, start.runSpeed + 1);
  // Gravity is the one value here that a level lowers.
  EXPECT_FLOAT_EQ(after.baseGravity, start.baseGravity - 1.0f);
  EXPECT_FLOAT_EQ(after.regeneration, start.regeneration + 1.0f);
  EXPECT_FLOAT_EQ(after.jumpSpeed, start.jumpSpeed + 1.0f);
  EXPECT_FLOAT_EQ(after.maximum, start.maximum + 10.0f);
  EXPECT_FLOAT_EQ(after.hitPoints, start.hitPoints);  // current hit points are not raised
  EXPECT_EQ(after.protection, start.protection + 1);
  EXPECT_TRUE(after.airControl);
}

TEST_F(SkillTest, InfoButtonOpensTheSkillWindow) {
  SceneObject& window = world.CreateObject("SkillInfo");
  window.SetActive(false);
  hud->SkillInfo = &window;
  hud->SkillDescription = &Element<Text>("Description");
  // This becomes entry 0, the index the row below is given.
  hud->Skills.push_back({"spark", "Sprint", "Run faster.", 0, 50.0f, 1});
  SkillItem& row = Row(0);
  auto& info = Element<Button>("Info");
  row.SkillInfo = &info;
  // The press comes after a frame, so the row has had a step in which to connect itself to the
  // button.
  Frames(1);
  info.Press();
  EXPECT_TRUE(window.ActiveSelf());
  EXPECT_EQ(hud->SkillDescription->text, "Run faster.");
}

}  // namespace
