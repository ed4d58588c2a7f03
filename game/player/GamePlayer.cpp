/*
 * Makes the player's types known to the engine by name in a single call. It registers the physics,
 * render, animation, audio and core classes the rig builds on, then the player's own enums,
 * structs and behaviours, and last the vehicles. A new player behaviour needs its header and a
 * line here.
 */
#include "game/player/GamePlayer.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameCore.h"
#include "game/player/BodyAnimation.h"
#include "game/player/Breathing.h"
#include "game/player/FirstPersonVR.h"
#include "game/player/FootSteps.h"
#include "game/player/HealthControllerPlayer.h"
#include "game/player/Ladders.h"
#include "game/player/Parachute.h"
#include "game/player/Parkour.h"
#include "game/player/PlayerController.h"
#include "game/player/SlowMotion.h"
#include "game/player/ViewControl.h"
#include "game/player/ViewMotion.h"
#include "game/vehicles/GameVehicles.h"

void RegisterGamePlayerClasses() {
  RegisterPhysicsClasses();
  RegisterRenderClasses();
  RegisterAnimClasses();
  RegisterAudioClasses();
  RegisterGameCoreClasses();
  // The two enums number the same axes differently: MouseX is 1 here and 0 in RotationAxes2. A
  // stored number therefore cannot be moved from one to the other.
  RegisterEnum<RotationAxes>("RotationAxes", {{"MouseXAndY", 0}, {"MouseX", 1}, {"MouseY", 2}});
  RegisterEnum<RotationAxes2>("RotationAxes2", {{"MouseX", 0}, {"MouseY", 1}, {"MouseXandY", 2}});
  RegisterClass<AnimationsCamera>("AnimationsCamera");
  RegisterClass<LadderEntity>("LadderEntity");
  RegisterClass<ParkourConfigNew>("ParkourConfigNew");
  RegisterClass<ParkourControllerNew>("ParkourControllerNew");
  RegisterClass<LadderUse>("LadderUse");
  RegisterClass<PlayerController>("PlayerController");
  RegisterClass<ParachuteScriptNew>("ParachuteScriptNew");
  RegisterClass<HealthControllerPlayer>("HealthControllerPlayer");
  RegisterClass<FootStepsController>("FootStepsController");
  RegisterClass<AnimationsNew>("AnimationsNew");
  // The second type names the base, whose fields the shadow body inherits; the base is registered
  // just before it.
  RegisterClass<AnimationsShadowNew, AnimationsNew>("AnimationsShadowNew");
  RegisterClass<AnimationBreath>("AnimationBreath");
  RegisterClass<RunBreathNew>("RunBreathNew");
  RegisterClass<BreathRun>("BreathRun");
  RegisterClass<SlowMotionNew>("SlowMotionNew");
  // A plain struct rather than a behaviour: it is registered because the controller on the next
  // line holds one as its m_MouseLook field.
  RegisterStruct<HeadTrackingLook>("HeadTrackingLook");
  RegisterClass<FirstPersonVRController>("FirstPersonVRController");
  RegisterClass<DamagePlayer>("DamagePlayer");
  RegisterClass<MouseLookNew>("MouseLookNew");
  RegisterClass<JSmouseLookNew>("JSmouseLookNew");
  RegisterClass<LookCamera>("LookCamera");
  RegisterClass<CameraBobLaddersProne>("CameraBobLaddersProne");
  RegisterClass<TiltWeapon2New>("TiltWeapon2New");
  RegisterClass<TiltWeaponSidewaysNew>("TiltWeaponSidewaysNew");
  // The view camera's use ray boards the cars.
  RegisterGameVehiclesClasses();
}
