/*
 * Registers the enemy classes under text names, together with the engine and game classes they are
 * used with. One function does it all: engine groups first, then the shared game groups, then the
 * enemy classes themselves.
 */
#include "game/enemies/GameEnemies.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameCore.h"
#include "game/enemies/BeastAI.h"
#include "game/enemies/BeastDamage.h"
#include "game/enemies/EnemyDamage.h"
#include "game/enemies/Flyers.h"
#include "game/enemies/JetTarget.h"
#include "game/enemies/Locomotion.h"
#include "game/enemies/OrbDrone.h"
#include "game/enemies/RagdollEnemy.h"
#include "game/enemies/WaveSpawner.h"
#include "game/enemies/ZombieAI.h"
#include "game/ui/HUDManager.h"

// A new enemy class needs its own line here; having a Reflect function does not register it.
void RegisterGameEnemiesClasses() {
  RegisterPhysicsClasses();
  RegisterJointClasses();
  RegisterNavClasses();
  RegisterAnimClasses();
  RegisterAudioClasses();
  RegisterRenderClasses();
  // The enemy code draws on both game groups: it finds objects through game/core's Vocabulary and
  // refers to ManagerScore from game/ui.
  RegisterGameCoreClasses();
  RegisterGameUiClasses();
  // The text is independent of the C++ type name, so renaming a type does not change the name it
  // is registered under.
  RegisterClass<EnemyDamageNew>("EnemyDamageNew");
  RegisterClass<EnemyDamageHeadNew>("EnemyDamageHeadNew");
  RegisterClass<EnemyTally>("EnemyTally");
  RegisterClass<EffectLifetime>("EffectLifetime");
  RegisterClass<EnemyDamageRagdollNew>("EnemyDamageRagdollNew");
  RegisterClass<BodyPartsDamageNew>("BodyPartsDamageNew");
  RegisterClass<RagdollSpawnerNew>("RagdollSpawnerNew");
  RegisterClass<BeastDamageNew>("BeastDamageNew");
  RegisterClass<AStarBeastAINew>("AStarBeastAINew");
  RegisterClass<BeastSpit>("BeastSpit");
  RegisterClass<SpawnerWithVawesNew>("SpawnerWithVawesNew");
  RegisterClass<SurvivalStart>("SurvivalStart");
  RegisterClass<WaveDisplay>("WaveDisplay");
  RegisterClass<AstarZombieNew>("AstarZombieNew");
  RegisterClass<AstarAI>("AstarAI");
  RegisterClass<ControllerMover>("ControllerMover");
  RegisterClass<StaticColliderNavGeometry>("StaticColliderNavGeometry");
  RegisterClass<FollowWaypointsNew>("FollowWaypointsNew");
  RegisterClass<EagleMover>("EagleMover");
  RegisterClass<JetDamageNew>("JetDamageNew");
  RegisterClass<KeepSizeNew>("KeepSizeNew");
  RegisterClass<OrbController>("OrbController");
  RegisterClass<HealthController>("HealthController");
}
