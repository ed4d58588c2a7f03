/*
 * Runs the survival rounds from Update through a chain of flags: countdown leads to waveInfo, and
 * the end of the wave notice starts the SpawnEnemy routine. Killed beasts are reported through
 * RecountEnemiesInGame, which either completes the level after the last wave or arms the next
 * countdown together with the round-completed notice. SurvivalStart sets off the first countdown
 * by writing the spawner's timers and flag directly. The two notices share waveNrTimer, so each
 * puts it back to kWaveStartTime when it ends. WaveDisplay only reads this state.
 */
#include "game/enemies/WaveSpawner.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/OneShotSound.h"
#include "game/enemies/BeastAI.h"
#include "game/flow/LevelManager.h"
#include "game/ui/ManagerScore.h"

namespace {
constexpr float kSpawnInterval = 1.0f;
// A reading of waveNrTimer, which falls from 5.8, so the wave notice stands for about 5.3 s before
// the spawning routine starts.
constexpr float kSpawnAfterWaveStart = 0.5f;
// Also a reading of waveNrTimer: falling from 5.8 to 3.0, it keeps the round-completed notice up
// for about 2.8 s.
constexpr float kRoundCompletedUntil = 3.0f;

}  // namespace

void SpawnerWithVawesNew::Reflect(ClassBuilder<SpawnerWithVawesNew>& c) {
  c.Field<&SpawnerWithVawesNew::enemyTemplate>("enemyTemplate")
      .Field<&SpawnerWithVawesNew::spawnPoints>("spawnPoints")
      .Field<&SpawnerWithVawesNew::nextPos>("nextPos")
      .Field<&SpawnerWithVawesNew::enemiesInGame>("enemiesInGame")
      .Field<&SpawnerWithVawesNew::tempKilledEnemies>("tempKilledEnemies")
      .Field<&SpawnerWithVawesNew::allEnemiesInGame>("allEnemiesInGame")
      .Field<&SpawnerWithVawesNew::enemiesToSpawn>("enemiesToSpawn")
      .Field<&SpawnerWithVawesNew::waveNr>("waveNr")
      .Field<&SpawnerWithVawesNew::countdown>("countdown")
      .Field<&SpawnerWithVawesNew::cTimer>("cTimer")
      .Field<&SpawnerWithVawesNew::waveInfo>("waveInfo")
      .Field<&SpawnerWithVawesNew::waveNrTimer>("waveNrTimer")
      .Field<&SpawnerWithVawesNew::showRoundCompleted>("showRoundCompleted")
      .Field<&SpawnerWithVawesNew::coundownSound>("coundownSound")
      .Field<&SpawnerWithVawesNew::score>("score")
      .Operation<&SpawnerWithVawesNew::RecountEnemiesInGame>("RecountEnemiesInGame")
      .Operation<&SpawnerWithVawesNew::Countdown>("Countdown")
      .Operation<&SpawnerWithVawesNew::ShowWaveStarts>("ShowWaveStarts")
      .Operation<&SpawnerWithVawesNew::SpawnEnemy>("SpawnEnemy");
}

// Awake returns right after calling this, so only the first problem found is logged, even if
// several fields are bad.
bool SpawnerWithVawesNew::Refuse(const char* field, const std::string& problem) {
  Log::Error("SpawnerWithVawesNew on " + Owner().Path() + ": " + field + " " + problem +
             "; the waves will not run");
  SetEnabled(false);
  return false;
}

// Checks the whole setup once, because SpawnEnemy later indexes spawnPoints and enemyTemplate
// without testing for empty lists and reads the template's BeastDamageNew without a null test.
void SpawnerWithVawesNew::Awake() {
  if (!score) score = Owner().GetBehaviour<ManagerScore>();
  if (spawnPoints.empty()) {
    Refuse("spawnPoints", "is empty");
    return;
  }
  for (size_t i = 0; i < spawnPoints.size(); ++i)
    if (!spawnPoints[i]) {
      Refuse("spawnPoints", "entry " + std::to_string(i) + " is not set");
      return;
    }
  for (size_t i = 0; i < enemiesToSpawn.size(); ++i)
    if (enemiesToSpawn[i] < 0) {
      Refuse("enemiesToSpawn", "entry " + std::to_string(i) + " is negative (" +
                                   std::to_string(enemiesToSpawn[i]) + ")");
      return;
    }
  if (enemyTemplate.empty()) {
    Refuse("enemyTemplate", "is empty");
    return;
  }
  for (size_t i = 0; i < enemyTemplate.size(); ++i) {
    const SceneObject* beast = enemyTemplate[i].Get();
    if (!beast || !beast->GetBehaviour<BeastDamageNew>() ||
        !beast->GetBehaviour<AStarBeastAINew>()) {
      Refuse("enemyTemplate", "entry " + std::to_string(i) + " is not a beast template");
      return;
    }
  }
}

void SpawnerWithVawesNew::Update() {
  if (countdown) Countdown();
  if (waveInfo) ShowWaveStarts();
  if (showRoundCompleted) {
    // Borrows the timer that Countdown compares cTimer with. cTimer starts at 30 and still stands
    // near 27.2 when this notice ends, so at ordinary frame times the comparison cannot come true
    // before 5.8 is restored.
    waveNrTimer -= Time::DeltaTime();
    if (waveNrTimer <= kRoundCompletedUntil) {
      showRoundCompleted = false;
      waveNrTimer = kWaveStartTime;
    }
  }
}

void SpawnerWithVawesNew::Countdown() {
  cTimer -= Time::DeltaTime();
  // The wave begins when cTimer has fallen to waveNrTimer, not to zero: from 30 down to 5.8 takes
  // about 24.2 s.
  if (cTimer > waveNrTimer) return;
  ShowWaveStarts();
  // Raised before any beast is created, since SpawnEnemy takes both the quota and the extra hit
  // points from it; wave 1 reads entry 0 of the table.
  ++waveNr;
  if (ManagerScore* manager = score.Get()) manager->roundNR = waveNr;
  if (cTimer > 0.0f) cTimer = 0.0f;
  countdown = false;
  waveInfo = true;
  PlayAudioClip(coundownSound, GetTransform().Position(), 1.0f);
}

void SpawnerWithVawesNew::ShowWaveStarts() {
  waveNrTimer -= Time::DeltaTime();
  if (waveNrTimer > kSpawnAfterWaveStart) return;
  // Cleared as the routine starts; left set, it would make Update start another SpawnEnemy later
  // for the same wave.
  waveInfo = false;
  waveNrTimer = kWaveStartTime;
  StartRoutine(SpawnEnemy());
}

Routine SpawnerWithVawesNew::SpawnEnemy() {
  // Kills counted while the previous wave was being sent must not be taken off this one.
  tempKilledEnemies = 0;
  // A wave past the table's end (a scene that starts counting late) sends nobody.
  int quota = (waveNr >= 1 && waveNr <= WaveCount()) ? enemiesToSpawn[size_t(waveNr - 1)] : 0;
  // Until allEnemiesInGame is set, enemiesInGame counts beasts sent, not beasts alive. Taking
  // kills off it during the loop would send more than the quota.
  while (enemiesInGame < quota) {
    // Advances before use and carries over between waves: with three points and nextPos at 0 the
    // order is 1, 2, 0, 1.
    ++nextPos;
    // The wait comes before the references are looked up, so no raw object pointer is held across
    // the pause.
    co_await Wait(kSpawnInterval);
    if (nextPos >= int(spawnPoints.size())) nextPos = 0;
    const SceneObject* point = spawnPoints[size_t(nextPos)].Get();
    const SceneObject* beast =
        enemyTemplate[size_t(Random::Range(0, int(enemyTemplate.size())))].Get();
    SceneObject* fallback = spawnPoints[size_t(Random::Range(0, int(spawnPoints.size())))].Get();
    if (point && beast) {
      SceneObject& copy = World::Current().Instantiate(*beast, point->transform.Position(),
                                                       point->transform.Rotation());
      if (auto* ai = copy.GetBehaviour<AStarBeastAINew>()) ai->backUpPoints = fallback;
      // The bonus is added to the template's own hit points, so it does not pile up from copy to
      // copy: a template with 100 gives 150 in wave 1 and 250 in wave 3.
      if (auto* health = copy.GetBehaviour<BeastDamageNew>())
        health->hitPoints =
            beast->GetBehaviour<BeastDamageNew>()->hitPoints + float(waveNr) * kToughnessPerWave;
    }
    ++enemiesInGame;
    if (enemiesInGame == quota) {
      // From here on kills come straight off the count. With a quota of 5 and 2 kills during the
      // sending, the count becomes 3; without the break the loop would see 3 below 5 and send
      // more.
      allEnemiesInGame = true;
      enemiesInGame -= tempKilledEnemies;
      break;
    }
  }
}

// Has to be called once per killed beast, because the wave ends only when the count is exactly
// zero. Kills made while beasts are still being sent go to tempKilledEnemies, so the count stays
// above zero and the wave cannot end early.
void SpawnerWithVawesNew::RecountEnemiesInGame() {
  if (allEnemiesInGame)
    --enemiesInGame;
  else
    ++tempKilledEnemies;
  if (enemiesInGame != 0) return;
  if (waveNr == WaveCount()) {
    Log::Info("gameComplete");
    // Surviving every wave completes the level (its pay is the level's own), then the arena
    // starts over.
    if (LevelManager* level = LevelManager::m_instance.Get()) level->PlayerCompletedLevel();
    World& world = World::Current();
    world.LoadScene(world.ActiveSceneIndex());
    return;
  }
  // Back to counting beasts sent. enemiesInGame is zero at this point, which is where the next
  // SpawnEnemy loop has to start.
  allEnemiesInGame = false;
  cTimer = kBetweenWaves;
  countdown = true;
  showRoundCompleted = true;
}

void SpawnerWithVawesNew::PlayAudioClip(const std::string& clip, const Vec3& position,
                                        float volume) {
  if (!clip.empty()) PlayOneShotSoundAtTimeScale(clip, position, volume);
}

// --- SurvivalStart -----------------------------------------------------------------------

void SurvivalStart::Reflect(ClassBuilder<SurvivalStart>& c) {
  c.Field<&SurvivalStart::firstCountdown>("firstCountdown")
      .Field<&SurvivalStart::startingScore>("startingScore");
}

void SurvivalStart::OnEnable() {
  SpawnerWithVawesNew* spawner = World::Current().FindFirst<SpawnerWithVawesNew>();
  if (!spawner) {
    Log::Warning("SurvivalStart: no wave spawner in the scene");
    return;
  }
  // Only a spawner that has not begun is started, so enabling this object again during the
  // survival neither restarts the countdown nor pays the stake twice.
  if (spawner->waveNr == 0 && !spawner->countdown) {
    // Countdown fires at 5.8, so that much is added on top: 12 + 5.8 = 17.8, which leaves 12 s
    // until the notice.
    spawner->cTimer = firstCountdown + SpawnerWithVawesNew::kWaveStartTime;
    spawner->waveNrTimer = SpawnerWithVawesNew::kWaveStartTime;
    spawner->countdown = true;
    // The stake is there at once, not counted up like a kill's pay.
    if (ManagerScore* stake = spawner->score.Get()) {
      stake->currentScore += float(startingScore);
      stake->tempScore += float(startingScore);
    }
  }
}

// --- WaveDisplay -------------------------------------------------------------------------

void WaveDisplay::Reflect(ClassBuilder<WaveDisplay>& c) {
  c.Field<&WaveDisplay::spawner>("spawner")
      .Field<&WaveDisplay::panel>("panel")
      .Field<&WaveDisplay::replaces>("replaces")
      .Field<&WaveDisplay::waveText>("waveText")
      .Field<&WaveDisplay::countdownText>("countdownText")
      .Field<&WaveDisplay::noticeText>("noticeText");
}

void WaveDisplay::Update() {
  if (!spawner) spawner = World::Current().FindFirst<SpawnerWithVawesNew>();
  const SpawnerWithVawesNew* waves = spawner.Get();
  if (!waves) return;
  // Held as an int so that shownRunning_ can start at -1, which matches neither state; the first
  // Update that has a spawner therefore sets both objects.
  int running = (waves->countdown || waves->waveInfo || waves->waveNr > 0) ? 1 : 0;
  if (running != shownRunning_) {
    shownRunning_ = running;
    if (SceneObject* shown = panel.Get()) shown->SetActive(running == 1);
    if (SceneObject* hidden = replaces.Get()) hidden->SetActive(running == 0);
  }
  if (!running) return;
  // The shown values are stored only when the Text exists, so a Text assigned later still gets its
  // line.
  if (Text* text = waveText.Get();
      text && (waves->waveNr != shownWave_ || waves->WaveCount() != shownWaves_)) {
    shownWave_ = waves->waveNr;
    shownWaves_ = waves->WaveCount();
    text->text = shownWave_ == 0
                     ? "SURVIVE " + std::to_string(shownWaves_) + " WAVES"
                     : "WAVE " + std::to_string(shownWave_) + " / " + std::to_string(shownWaves_);
  }
  // The countdown reads the seconds until the wave's beasts start coming.
  int seconds =
      waves->countdown
          ? int(std::ceil(std::max(0.0f, waves->cTimer - SpawnerWithVawesNew::kWaveStartTime)))
          : -1;
  // Rounding up changes the readout once a second: a cTimer of 10.3 leaves 4.5 and shows 5. A
  // value of -1 stands for no countdown and empties the text.
  if (Text* text = countdownText.Get(); text && seconds != shownSeconds_) {
    shownSeconds_ = seconds;
    text->text = seconds >= 0 ? "NEXT WAVE IN " + std::to_string(seconds) : std::string();
  }
  int notice = waves->showRoundCompleted ? 1 : waves->waveInfo ? 2 : 0;
  if (Text* text = noticeText.Get(); text && notice != shownNotice_) {
    shownNotice_ = notice;
    text->text = notice == 1   ? std::string("ROUND COMPLETE")
                 : notice == 2 ? "WAVE " + std::to_string(waves->waveNr)
                               : std::string();
  }
}
