#pragma once
// Beast health: hits and knife kills pay score, and death swaps the beast for its corpse (with
// a skull now and then) and tells the wave spawner one fewer is about.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class ManagerScore;

// What the wave spawner offers the beasts it sends: a recount when one of them dies. The
// spawner behaviour on the "ScoreManager" object implements it.
class WaveEnemyCounter {
 public:
  virtual ~WaveEnemyCounter() = default;
  virtual void RecountEnemiesInGame() = 0;
};

class BeastDamageNew : public Behaviour {
 public:
  float hitPoints = 100.0f;
  Ref<SceneObject> deadReplacement;  // corpse template, optional
  Ref<SceneObject> skull;            // pick-up template
  Ref<SceneObject> pos;              // where the corpse and the skull appear
  Ref<ManagerScore> scoreManager;
  int rewardPoints = 100;
  std::vector<std::string> quakeSound;

  void Awake() override;
  void ApplyDamage(float damage);
  void ApplyKnifeDamage(float damage);
  void Replace(int temp);
  static void Reflect(ClassBuilder<BeastDamageNew>& c);

  // The wave spawner found with the score object on creation; null without one.
  WaveEnemyCounter* Spawner() const;

 private:
  Ref<Behaviour> spawner_;
};
