/*
 * Takes the beast from hit to corpse. Ordinary damage and knife kills both run down hitPoints and
 * end in Replace, which pays for ordinary kills, asks the spawner for a recount and swaps the
 * beast for its corpse. Awake must have run first for the spawner, and for a score object not set
 * beforehand; without them the hits still count but pay and report nothing.
 */
#include "game/enemies/BeastDamage.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/OneShotSound.h"
#include "game/core/Vocabulary.h"
#include "game/ui/ManagerScore.h"

namespace {
constexpr int kKnifeKillPoints = 1000;
}  // namespace

void BeastDamageNew::Reflect(ClassBuilder<BeastDamageNew>& c) {
  c.Field<&BeastDamageNew::hitPoints>("hitPoints")
      .Field<&BeastDamageNew::deadReplacement>("deadReplacement")
      .Field<&BeastDamageNew::skull>("skull")
      .Field<&BeastDamageNew::pos>("pos")
      .Field<&BeastDamageNew::scoreManager>("scoreManager")
      .Field<&BeastDamageNew::rewardPoints>("rewardPoints")
      .Field<&BeastDamageNew::quakeSound>("quakeSound")
      .Operation<&BeastDamageNew::ApplyDamage>("ApplyDamage")
      .Operation<&BeastDamageNew::ApplyKnifeDamage>("ApplyKnifeDamage")
      .Operation<&BeastDamageNew::Replace>("Replace");
}

void BeastDamageNew::Awake() {
  // Beasts look the score object up by name, not by tag.
  SceneObject* holder = World::Current().Find(ObjectNames::ScoreManager);
  if (!holder) return;
  if (!scoreManager) scoreManager = holder->GetBehaviour<ManagerScore>();
  // WaveEnemyCounter is no Behaviour, so the Ref keeps the Behaviour side of the same object and
  // Spawner() casts back across.
  if (auto* counter = holder->GetBehaviour<WaveEnemyCounter>())
    spawner_ = dynamic_cast<Behaviour*>(counter);
}

WaveEnemyCounter* BeastDamageNew::Spawner() const {
  return dynamic_cast<WaveEnemyCounter*>(spawner_.Get());
}

void BeastDamageNew::ApplyDamage(float damage) {
  if (hitPoints <= 0.0f) return;
  hitPoints -= damage;
  if (ManagerScore* score = scoreManager.Get()) score->DrawCrosshair();
  if (hitPoints <= 0.0f) Replace(0);
}

void BeastDamageNew::ApplyKnifeDamage(float) {
  if (hitPoints <= 0.0f) return;
  hitPoints = 0.0f;
  if (!quakeSound.empty()) {
    const std::string& clip = quakeSound[size_t(Random::Range(0, int(quakeSound.size())))];
    PlayOneShotSoundAtTimeScale(clip, GetTransform().Position(), 0.7f);
  }
  // The knife pays its flat reward here and passes 1, so Replace does not add rewardPoints on top.
  if (ManagerScore* score = scoreManager.Get()) score->addScore(kKnifeKillPoints);
  Replace(1);
}

void BeastDamageNew::Replace(int temp) {
  ManagerScore* score = scoreManager.Get();
  if (temp == 0 && score) score->addScore(rewardPoints);
  const SceneObject* corpse = deadReplacement.Get();
  if (!corpse) return;
  if (WaveEnemyCounter* counter = Spawner()) counter->RecountEnemiesInGame();
  // The upper bound is exclusive, as the clip index above relies on: draw is 0 to 3, so a skull
  // falls in about one death of four.
  int draw = Random::Range(0, 4);
  World& world = World::Current();
  const Transform& at = pos ? pos->transform : GetTransform();
  world.Instantiate(*corpse, at.Position(), at.Rotation());
  if (draw == 1 && skull) world.Instantiate(*skull, at.Position(), at.Rotation());
  world.Destroy(Owner());
}
