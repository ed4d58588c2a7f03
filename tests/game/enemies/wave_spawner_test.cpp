/*
 * Runs a wave spawner through simulated time and checks when beasts appear, where, how tough they
 * are, and what the last death of a wave sets going. The fixture lays out a floor, a distant
 * player and four spawn points, and Spawner() wires up a spawner with a given wave table and a
 * running countdown. Tests advance the world, kill beasts through their damage call and read the
 * spawner's fields. The last test builds its own spawners with one field spoiled and expects a
 * refusal.
 */
#include <algorithm>

#include "EnemyFixture.h"
#include "game/enemies/BeastAI.h"
#include "game/enemies/BeastDamage.h"
#include "game/enemies/WaveSpawner.h"

namespace {

class WaveSpawnerTest : public EnemyWorldTest {
 protected:
  WaveSpawnerTest() : score(Score()) {
    FloorWithNavMesh();
    // Far off, so the beasts walk and never reach anyone.
    SceneObject& player = world.CreateObject("PlayerController");
    player.tag = Tags::Player;
    player.transform.SetPosition(Vec3(0.0f, 1.0f, 38.0f));
    // The points lie at x = -15, -5, 5 and 15, ten metres apart, so the 1 m test in PointOf() can
    // match no more than one of them.
    for (int i = 0; i < 4; ++i) {
      SceneObject& point = world.CreateObject("Spawn" + std::to_string(i));
      point.transform.SetPosition(Vec3(-15.0f + 10.0f * float(i), 0.6f, -30.0f));
      points.push_back(&point);
    }
  }
  // A spawner on the score object, its waves as given, its first countdown running.
  SpawnerWithVawesNew& Spawner(std::vector<int> waves, float countdown = 8.0f) {
    SceneObject& holder = score.Owner();
    // Inactive while the fields are filled, so the spawner wakes with its whole setup in place.
    holder.SetActive(false);
    auto* spawner = holder.AddBehaviour<SpawnerWithVawesNew>();
    spawner->enemyTemplate = {const_cast<SceneObject*>(world.Template("Beast"))};
    for (SceneObject* point : points) spawner->spawnPoints.emplace_back(point);
    spawner->enemiesToSpawn = std::move(waves);
    spawner->countdown = true;
    spawner->cTimer = countdown;
    holder.SetActive(true);
    return *spawner;
  }
  std::vector<BeastDamageNew*> Beasts() { return world.FindAll<BeastDamageNew>(); }
  // Works back from where the beast stands to a point index, ignoring height, and gives -1 for no
  // match. Ask on the frame the beast appears, before it walks off.
  int PointOf(const BeastDamageNew& beast) {
    for (size_t i = 0; i < points.size(); ++i) {
      Vec3 spot = points[i]->transform.Position();
      Vec3 at = beast.GetTransform().Position();
      if (std::abs(spot.x - at.x) < 1.0f && std::abs(spot.z - at.z) < 1.0f) return int(i);
    }
    return -1;
  }
  void KillAll() {
    for (BeastDamageNew* beast : Beasts()) beast->ApplyDamage(10000.0f);
  }
  // Runs for `seconds`, noting the spawn point of each beast as it appears.
  void Watch(float seconds, std::vector<int>& points, std::vector<float>& hitPoints) {
    // Starting from the beasts already present lets a second call add to the same lists without
    // noting them again.
    std::vector<BeastDamageNew*> known = Beasts();
    for (int frame = 0; frame < int(seconds / kFrame + 0.5f); ++frame) {
      Frames(1);
      for (BeastDamageNew* beast : Beasts())
        if (std::find(known.begin(), known.end(), beast) == known.end()) {
          known.push_back(beast);
          // Here points is the parameter, which hides the member; PointOf() still reads the
          // member.
          points.push_back(PointOf(*beast));
          hitPoints.push_back(beast->hitPoints);
          EXPECT_TRUE(beast->Owner().GetBehaviour<AStarBeastAINew>()->backUpPoints)
              << "it has a fallback point";
        }
    }
  }
  ManagerScore& score;
  std::vector<SceneObject*> points;
};

TEST_F(WaveSpawnerTest, EachWaveComesOnCueTougherAtThePointsInTurnAndTheLastEndsTheGame) {
  SpawnerWithVawesNew& spawner = Spawner({2, 3, 1});
  struct Wave {
    float countdown;  // from the start (or the clearing of the wave before) to the first beast
    int quota;
    float hitPoints;
    // Turns start at index 1, carry over from wave to wave and wrap after 3: 1, 2, then 3, 0, 1,
    // then 2.
    std::vector<int> points;
  };
  // A countdown ends at the wave-start timer (5.8 s), the wave starts 5.3 s later and the
  // first beast comes a second after that: 8 - 5.8 + 5.3 + 1 and 30 - 5.8 + 5.3 + 1.
  const std::vector<Wave> waves = {
      {8.5f, 2, 150.0f, {1, 2}}, {30.5f, 3, 200.0f, {3, 0, 1}}, {30.5f, 1, 250.0f, {2}}};
  for (size_t w = 0; w < waves.size(); ++w) {
    const Wave& wave = waves[w];
    SCOPED_TRACE(testing::Message() << "wave " << w + 1);
    // Stopping 0.1 s early and then watching for 0.2 s brackets the due time: for the first wave,
    // none at 8.4 s and one by 8.6 s.
    Seconds(wave.countdown - 0.1f);
    EXPECT_TRUE(Beasts().empty()) << "not before its time";
    EXPECT_EQ(spawner.waveNr, int(w) + 1);
    EXPECT_EQ(score.roundNR, int(w) + 1);
    std::vector<int> seen;
    std::vector<float> hitPoints;
    Watch(0.2f, seen, hitPoints);
    ASSERT_EQ(seen.size(), 1u);
    // This is a second longer than the rest of the quota needs, so a surplus beast would show.
    Watch(float(wave.quota), seen, hitPoints);
    ASSERT_EQ(int(Beasts().size()), wave.quota) << "one a second, up to the quota";
    EXPECT_TRUE(spawner.allEnemiesInGame);
    EXPECT_EQ(seen, wave.points);
    EXPECT_EQ(hitPoints, std::vector<float>(size_t(wave.quota), wave.hitPoints));
    KillAll();
    bool last = w + 1 == waves.size();
    // No frame has run since KillAll(), so the last death itself must have started the countdown.
    EXPECT_EQ(spawner.countdown, !last) << "a countdown follows every wave but the last";
    EXPECT_EQ(spawner.showRoundCompleted, !last);
    if (!last) {
      EXPECT_FLOAT_EQ(spawner.cTimer, 30.0f);
    }
    Frames(1);
  }
  EXPECT_EQ(LogCount("gameComplete"), 1);
}

TEST_F(WaveSpawnerTest, BeastsKilledWhileTheWaveIsStillComingCountToward) {
  SpawnerWithVawesNew& spawner = Spawner({5, 1});
  // The first beast comes at 8.5 s and the second at 9.5 s, so at 9.6 s two of the five are out.
  Seconds(8.6f + 1.0f);
  ASSERT_EQ(Beasts().size(), 2u);
  KillAll();
  Frames(1);
  EXPECT_EQ(spawner.tempKilledEnemies, 2);
  EXPECT_FALSE(spawner.countdown) << "the wave is not over while it is still coming";
  // The other three are due at 10.5, 11.5 and 12.5 s, and this runs just past the last of them.
  Seconds(3.0f);
  EXPECT_TRUE(spawner.allEnemiesInGame);
  EXPECT_EQ(spawner.enemiesInGame, 3) << "the three still about";
  std::vector<BeastDamageNew*> left = Beasts();
  ASSERT_EQ(left.size(), 3u);
  left[0]->ApplyDamage(10000.0f);
  left[1]->ApplyDamage(10000.0f);
  EXPECT_FALSE(spawner.countdown);
  left[2]->ApplyDamage(10000.0f);
  EXPECT_TRUE(spawner.countdown) << "cleared once the last of them dies";
  EXPECT_EQ(spawner.waveNr, 1);
}

TEST_F(WaveSpawnerTest, AWaveTableThatCannotRunIsRefusedNamingTheObjectAndField) {
  struct Case {
    const char* field;
    std::function<void(SpawnerWithVawesNew&)> spoil;
  };
  const std::vector<Case> cases = {
      {"spawnPoints", [](SpawnerWithVawesNew& s) { s.spawnPoints.clear(); }},
      {"enemiesToSpawn",
       [](SpawnerWithVawesNew& s) {
         s.enemiesToSpawn = {3, -1};
       }},
      {"enemyTemplate",
       [this](SpawnerWithVawesNew& s) {
         s.enemyTemplate = {const_cast<SceneObject*>(world.Template("BloodSplash"))};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Log::Clear();
    SceneObject& holder = world.CreateObject(ObjectNames::ScoreManager);
    holder.SetActive(false);
    auto* spawner = holder.AddBehaviour<SpawnerWithVawesNew>();
    spawner->enemyTemplate = {const_cast<SceneObject*>(world.Template("Beast"))};
    for (SceneObject* point : points) spawner->spawnPoints.emplace_back(point);
    spawner->enemiesToSpawn = {2};
    spawner->countdown = true;
    // Had the table been accepted, the first beast would come after 6 - 5.8 + 5.3 + 1 = 6.5 s,
    // well inside the 9 s waited below.
    spawner->cTimer = 6.0f;
    c.spoil(*spawner);
    // The table is checked on waking: the error is counted before a frame has run.
    holder.SetActive(true);
    ASSERT_EQ(Log::CountAtLevel(LogLevel::Error), 1);
    const std::string& line = Log::Lines().back().text;
    EXPECT_NE(line.find("ScoreManager"), std::string::npos) << line;
    EXPECT_NE(line.find(c.field), std::string::npos) << line;
    Seconds(9.0f);
    EXPECT_TRUE(Beasts().empty()) << "nothing is sent";
    EXPECT_EQ(spawner->waveNr, 0);
    world.Destroy(holder);
    Frames(1);
  }
}

}  // namespace
