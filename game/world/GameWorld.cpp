/*
 * Registers the behaviours of this folder under the names given as strings, which match the class
 * names. It holds no state and sets up no objects; a new behaviour here needs its own line.
 */
#include "game/world/GameWorld.h"

#include "game/world/Destructibles.h"
#include "game/world/DistanceCulling.h"
#include "game/world/WorldProps.h"

void RegisterGameWorldClasses() {
  RegisterClass<ObjectDamageNew>("ObjectDamageNew");
  RegisterClass<DestructionDamageNew>("DestructionDamageNew");
  RegisterClass<GlassScriptNew>("GlassScriptNew");
  RegisterClass<collidePhysics>("collidePhysics");
  RegisterClass<SelfDestroy>("SelfDestroy");
  RegisterClass<DestryAfterNew>("DestryAfterNew");
  RegisterClass<MoveUpAndDownNew>("MoveUpAndDownNew");
  // Has no Reflect of its own, as it has no fields to set.
  RegisterClass<RotateAroundNew>("RotateAroundNew");
  RegisterClass<TargetPointPositionNew>("TargetPointPositionNew");
  RegisterClass<TeleporterNew>("TeleporterNew");
  RegisterClass<PickUpSkullsNew>("PickUpSkullsNew");
  RegisterClass<PlayAudioNew>("PlayAudioNew");
  RegisterClass<TriggerHitSoundNew>("TriggerHitSoundNew");
  RegisterClass<PlaySoundNew>("PlaySoundNew");
  RegisterClass<RandomSoundNew>("RandomSoundNew");
  RegisterClass<FadeLightNew>("FadeLightNew");
  RegisterClass<FadeOutNew>("FadeOutNew");
  RegisterClass<SkitEmiterNew>("SkitEmiterNew");
  RegisterClass<VolumeControllerNew>("VolumeControllerNew");
  RegisterClass<CombineMeshes>("CombineMeshes");
  RegisterClass<LODcontrol>("LODcontrol");
  RegisterClass<DistanceBaseActivation>("DistanceBaseActivation");
  // Names its base as well, because its own Reflect lists only body and Check, while Player,
  // MinDistance and the rest are described by DistanceBaseActivation.
  RegisterClass<DistanceBaseActivation1, DistanceBaseActivation>("DistanceBaseActivation1");
}
