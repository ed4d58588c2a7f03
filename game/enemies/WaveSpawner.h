#pragma once
// Survival in rounds: after a countdown the wave spawner sends a fixed number of beasts, one a
// second, from its spawn points in turn, each wave 50 hit points tougher; when a wave is
// cleared a 30-second countdown to the next begins, and clearing the last one completes the
// level and starts the arena over. It sits beside the score on the "ScoreManager" object,
// where dying beasts find it. The display of its countdowns is WaveDisplay.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/enemies/BeastDamage.h"

class ManagerScore;
class Text;

class SpawnerWithVawesNew : public Behaviour, public WaveEnemyCounter {
 public:
  static constexpr float kWaveStartTime = 5.8f;
  static constexpr float kBetweenWaves = 30.0f;
  static constexpr float kToughnessPerWave = 50.0f;

  std::vector<Ref<SceneObject>> enemyTemplate;
  std::vector<Ref<SceneObject>> spawnPoints;
  int nextPos = 0;
  int enemiesInGame = 0;
  int tempKilledEnemies = 0;
  bool allEnemiesInGame = false;
  std::vector<int> enemiesToSpawn;  // beasts per wave; its length is the number of waves
  int waveNr = 0;
  bool countdown = false;
  float cTimer = 0.0f;
  bool waveInfo = false;
  float waveNrTimer = kWaveStartTime;
  bool showRoundCompleted = false;
  std::string coundownSound;
  Ref<ManagerScore> score;

  void Awake() override;
  void Update() override;
  void RecountEnemiesInGame() override;
  void Countdown();
  void ShowWaveStarts();
  Routine SpawnEnemy();
  void PlayAudioClip(const std::string& clip, const Vec3& position, float volume);
  int WaveCount() const { return int(enemiesToSpawn.size()); }
  static void Reflect(ClassBuilder<SpawnerWithVawesNew>& c);

 private:
  // A wave table that cannot run: logged with the object and field named; the spawner stays
  // off.
  bool Refuse(const char* field, const std::string& problem);
};

// In the survival level's group: when the level wakes it, the spawner's first countdown starts
// (firstCountdown seconds to the wave's notice) and the player is handed a stake to spend at the
// arena's stations before the beasts come.
class SurvivalStart : public Behaviour {
 public:
  float firstCountdown = 12.0f;
  int startingScore = 0;

  void OnEnable() override;
  static void Reflect(ClassBuilder<SurvivalStart>& c);
};

// The HUD's survival readout: the wave number, the seconds to the next wave, the wave-start
// and round-completed notices, in place of the kill counter while the survival runs. Texts
// change only when what they show changes.
class WaveDisplay : public Behaviour {
 public:
  Ref<SpawnerWithVawesNew> spawner;  // the first in the world when left unset
  Ref<SceneObject> panel;            // shown while the survival runs
  Ref<SceneObject> replaces;         // hidden meanwhile (the kill counter)
  Ref<Text> waveText;
  Ref<Text> countdownText;
  Ref<Text> noticeText;

  void Update() override;
  static void Reflect(ClassBuilder<WaveDisplay>& c);

 private:
  int shownWave_ = -1;
  int shownWaves_ = -1;
  int shownSeconds_ = -1;
  int shownNotice_ = -1;
  int shownRunning_ = -1;
};
