#pragma once
// Props that break. Damage arrives as "ApplyDamage": a scoring prop swaps itself for a physical
// wreck (ObjectDamageNew), a prop swaps one object for its broken version (DestructionDamageNew),
// glass shatters into shards that are cleared away (GlassScriptNew). A prop bumped hard enough
// starts to tumble or breaks (collidePhysics); debris removes itself (SelfDestroy, DestryAfterNew).
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class AudioSource;
class ManagerScore;

class ObjectDamageNew : public Behaviour {
 public:
  float hitPoints = 0.0f;
  int pointsToAdd = 0;
  Ref<SceneObject> deadReplacement;  // the wreck's template, a rigid body
  Ref<ManagerScore> scoreManager;    // found on the first frame when not set

  void Start() override;
  void ApplyDamage(float damage);

  static void Reflect(ClassBuilder<ObjectDamageNew>& c);

 private:
  Routine Destruction();
};

class DestructionDamageNew : public Behaviour {
 public:
  float hitPoints = 0.0f;
  Ref<SceneObject> replacement;  // shown on destruction
  Ref<SceneObject> hide;         // hidden on destruction
  std::string destructionSound;

  void ApplyDamage(float damage);

  static void Reflect(ClassBuilder<DestructionDamageNew>& c);
};

class GlassScriptNew : public Behaviour {
 public:
  float hitPoints = 0.0f;
  Ref<SceneObject> normalGlass;
  Ref<SceneObject> statteredGlass;  // inactive until the pane breaks
  bool shatter = false;
  float removeGlassAfter = 0.0f;  // seconds the shards stay
  std::string destructionSound;
  Vec3 explPos{0.0f};  // a blast centre that throws the shards out; zero pushes nothing

  void ApplyDamage(int damage);
  void ShatterGlassHit();

  static void Reflect(ClassBuilder<GlassScriptNew>& c);

 private:
  Routine Shatter();
  void ShowShards();
};

class collidePhysics : public Behaviour {
 public:
  bool collided = false;
  bool thisIsHedgeHigh = false;         // breaks into HedgeHighpBrokPref instead of tumbling
  Ref<SceneObject> HedgeHighpBrokPref;  // the broken version's template

  void OnCollisionEnter(const Collision& collision) override;

  static void Reflect(ClassBuilder<collidePhysics>& c);
};

class SelfDestroy : public Behaviour {
 public:
  std::vector<std::string> crashsound;  // index 0 is never played
  Ref<AudioSource> aSource;

  void Start() override;

  static void Reflect(ClassBuilder<SelfDestroy>& c);
};

class DestryAfterNew : public Behaviour {
 public:
  float destroyAfter = 10.0f;

  void Start() override;

  static void Reflect(ClassBuilder<DestryAfterNew>& c);
};
