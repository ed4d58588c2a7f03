/*
 * Runs a hand-held charge gadget from key press to explosion. While activs is set, Update() turns
 * keys into routines: Drop() puts a thrown charge in the next slot of dropped, and Expload() later
 * walks those slots and activates each charge. knifeOrGrenade is the shared gate: the knife and
 * grenade routines raise it through DisableFunctionality() and EnableFunctionality() lowers it, so
 * the gadget's own keys rest in between. A thrown charge moves by itself, checking its path with
 * rays until it lands. The planted mines are separate from all this and start one delayed routine
 * on touch or damage.
 */
#include "game/explosives/C4Gadget.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Vocabulary.h"
#include "game/explosives/Blast.h"
#include "game/explosives/HandExplosives.h"
#include "game/explosives/Support.h"
#include "game/player/PlayerController.h"
#include "game/weapons/WeaponPose.h"
#include "game/weapons/WeaponsPlayer.h"

namespace {
const Name kFire1("Fire1");
const Name kFire2("Fire2");
const Name kKnifeKey("Knife");
const Name kGrenadeKey("Grenade");

constexpr float kDetonatorCooldown = 0.5f;
constexpr float kThrowRelease = 0.17f;
constexpr float kChainStep = 0.1f;
constexpr float kPutAwaySeconds = 0.5f;
constexpr float kQuickPutAway = 0.3f;
constexpr float kKnifeSeconds = 0.4f;
constexpr float kBackInHand = 1.0f;
constexpr float kKickReturn = 7.0f;
constexpr float kStickLift = 0.04f;  // a charge sits this far out from the metal
constexpr float kHitVolume = 0.3f;

void PlayOn(const Ref<SceneObject>& carrier, const std::string& clip, float volume) {
  if (clip.empty() || !carrier) return;
  if (auto* source = carrier->GetBehaviour<AudioSource>()) source->PlayOneShot(clip, volume);
}
}  // namespace

void ExplosivesDrop::Awake() {
  // The gadget hangs in the player's rig: what the rig cannot name is found in the player.
  SceneObject& player = GetTransform().Root().Owner();
  if (!ccontroller) ccontroller = player.GetBehaviourInChildren<PlayerController>(true);
  if (!mainCamera) mainCamera = FindTaggedBelow(player, Tags::MainCamera);
  // One slot for each charge carried, made once: a count of 5 gives 5 slots, and Drop() indexes
  // them without growing the vector. A count of zero or less gives none.
  dropped.assign(size_t(count > 0 ? count : 0), Ref<SceneObject>());
  activs = false;
  dropTimer = dropTime;
  // The gadget waits hidden until the inventory draws it.
  RendererBool(false);
}

void ExplosivesDrop::Update() {
  if (activs) {
    PlayerController* player = ccontroller.Get();
    WeaponsPlayer* inventory = pw.Get();
    // These flags are written anew on each frame the gadget is in hand, so a value set elsewhere
    // does not last while activs is true.
    if (knifeOrGrenade) {
      if (player) player->canRun = player->run = false;
      if (inventory) inventory->canSwitch = false;
    } else {
      if (player) player->canRun = true;
      if (inventory) inventory->canSwitch = true;
    }
    ScriptExplosives* explosives = explosivesScript.Get();
    if (!knifeOrGrenade) {
      // A running player can use none of the keys below. The return also leaves dropTimer,
      // pressTimer and canDrop as they are, so a cooldown resumes when the run ends.
      if (player && player->running) return;
      if (Input::GetKeyDown(kKnifeKey)) StartRoutine(FastKnife());
      if (Input::GetKeyDown(kGrenadeKey) && explosives && explosives->explType != Exposives::NONE &&
          !explosives->pull && !explosives->readyToThrow && explosives->grenadeCount > 0)
        StartRoutine(EventGrenadeThrow(ScriptExplosives::kPull));
      if (Input::GetButtonDown(kFire1) && canDrop) {
        dropTimer = dropTime;
        StartRoutine(Drop());
      }
      if (Input::GetButtonDown(kFire2)) {
        if (pressTimer <= 0.0f) {
          if (animationScript) animationScript->ActivateExplosives();
          pressTimer = kDetonatorCooldown;
        }
        if (!dropped.empty() && dropped.front()) StartRoutine(Expload());
      }
      if (kickGO) {
        // Each frame covers a part of the remaining angle, so the return starts fast and eases
        // out: at 0.02 s a frame the part is 0.02 * 7 = 14 percent.
        Transform& kick = kickGO->transform;
        kick.SetLocalRotation(
            Math::Slerp(kick.LocalRotation(), Math::kIdentity, Time::DeltaTime() * kKickReturn));
      }
    }
    // A key that is not held counts besides its release, because it may be let go during the pull,
    // before readyToThrow rises. This stands outside the knifeOrGrenade test since the pull has
    // raised that flag. It holds until Throw() clears readyToThrow, so EventGrenadeThrow() is
    // started on each of these frames and leaves when throwing is set.
    if (explosives && explosives->readyToThrow &&
        (Input::GetKeyUp(kGrenadeKey) || !Input::GetKey(kGrenadeKey)))
      StartRoutine(EventGrenadeThrow(ScriptExplosives::kThrow));
  }
  float dt = Time::DeltaTime();
  if (dropTimer > 0.0f) dropTimer -= dt;
  if (pressTimer > 0.0f) pressTimer -= dt;
  canDrop = dropTimer <= 0.0f;
}

Routine ExplosivesDrop::Drop() {
  if (count <= 0 || !canDrop) co_return;
  if (animationScript) animationScript->DropExplosives();
  co_await Wait(kThrowRelease);
  // Looked up after the wait, since either object may be gone by then. An abandoned throw leaves
  // count and dropCount alone, so it costs no charge.
  const SceneObject* charge = explosive.Get();
  const SceneObject* from = spawn.Get();
  if (!charge || !from || dropCount >= int(dropped.size())) co_return;
  dropped[size_t(dropCount)] = &Owner().GetWorld().Instantiate(*charge, from->transform.Position(),
                                                               from->transform.Rotation());
  --count;
  ++dropCount;
}

Routine ExplosivesDrop::Expload() {
  for (size_t i = 0; i < dropped.size(); ++i) {
    co_await Wait(kChainStep);
    if (SceneObject* charge = dropped[i].Get())
      if (auto* trigger = charge->GetBehaviour<ScripotExplosion>()) trigger->Activate();
  }
  dropCount = 0;
  dropTimer = dropTime;
}

// Does nothing when already in hand. Setting activs is what lets Update() read the keys.
void ExplosivesDrop::ActivateGadget() {
  if (activs) return;
  if (GC) GC->SetEnabled(true);
  if (crosshair) crosshair->showCrosshair = false;
  RendererBool(true);
  if (animationScript) animationScript->DrawWeapon();
  activs = true;
  if (WeaponsPlayer* inventory = pw.Get()) {
    inventory->switching = false;
    inventory->canSwitch = true;
  }
  if (PlayerController* player = ccontroller.Get()) player->canRun = true;
}

Routine ExplosivesDrop::Deactivate() {
  if (!activs) co_return;
  if (animationScript) animationScript->PutDownWeapon();
  co_await Wait(kPutAwaySeconds);
  if (GC) GC->SetEnabled(false);
  // Update() writes canSwitch on every frame while activs is set, so activs falls here with no
  // wait before canSwitch is cleared; otherwise canSwitch would not stay false.
  activs = false;
  if (WeaponsPlayer* inventory = pw.Get()) {
    inventory->switching = false;
    inventory->canSwitch = false;
  }
  RendererBool(false);
}

// The flag rises at once, so the keys are off for the whole put-down; the renderers go after
// waitTime, which leaves the animation time to be seen.
Routine ExplosivesDrop::DisableFunctionality(float waitTime) {
  knifeOrGrenade = true;
  if (animationScript) animationScript->QuickPutDownWeapon();
  co_await Wait(waitTime);
  RendererBool(false);
}

// knifeOrGrenade falls one second after the draw begins, so Fire1 and Fire2 stay off until then.
Routine ExplosivesDrop::EnableFunctionality() {
  // Coming off a ladder is what brings the gadget back; until then its keys stay off.
  if (PlayerController* player = ccontroller.Get(); player && player->onLadder) co_return;
  RendererBool(true);
  if (animationScript) animationScript->DrawWeapon();
  co_await Wait(kBackInHand);
  knifeOrGrenade = false;
}

Routine ExplosivesDrop::EventGrenadeThrow(int status) {
  ScriptExplosives* explosives = explosivesScript.Get();
  if (!explosives) co_return;
  if (status == ScriptExplosives::kPull) {
    StartRoutine(DisableFunctionality(kQuickPutAway));
    explosives->StartRoutine(explosives->Pull(ScriptExplosives::kPull));
  } else if (status == ScriptExplosives::kThrow) {
    if (explosives->throwing) co_return;
    explosives->StartRoutine(explosives->Throw(ScriptExplosives::kThrow));
    // A grenade throw takes 0.3 + 0.3 + 0.3 = 0.9 s in Throw(), so the gadget is drawn just after
    // it. Planting a claymore on ground takes 0.3 + 0.6 + 0.6 = 1.5 s; the keys come back at 2 s,
    // after either.
    co_await Wait(kBackInHand);
    StartRoutine(EnableFunctionality());
  }
}

Routine ExplosivesDrop::FastKnife() {
  // Hidden before the put-down starts, so the gadget vanishes at once for the knife. The keys
  // return after 0.4 s here and 1 s in EnableFunctionality(), 1.4 s in all.
  RendererBool(false);
  StartRoutine(DisableFunctionality(kQuickPutAway));
  if (mainCamera) SendMessage(*mainCamera, Msg::KnifeAttack);
  co_await Wait(kKnifeSeconds);
  StartRoutine(EnableFunctionality());
}

void ExplosivesDrop::RendererBool(bool status) {
  std::vector<Renderer*> renderers;
  Owner().GetBehavioursInChildren(renderers, true);
  for (Renderer* renderer : renderers)
    if (renderer->Owner().name != ObjectNames::MuzzleFlash) renderer->SetEnabled(status);
}

void ExplosivesDrop::Reflect(ClassBuilder<ExplosivesDrop>& c) {
  c.Field<&ExplosivesDrop::count>("count")
      .Field<&ExplosivesDrop::explosive>("explosive")
      .Field<&ExplosivesDrop::spawn>("spawn")
      .Field<&ExplosivesDrop::dropped>("dropped")
      .Field<&ExplosivesDrop::dropCount>("dropCount")
      .Field<&ExplosivesDrop::canDrop>("canDrop")
      .Field<&ExplosivesDrop::dropTimer>("dropTimer")
      .Field<&ExplosivesDrop::dropTime>("dropTime")
      .Field<&ExplosivesDrop::pressTimer>("pressTimer")
      .Field<&ExplosivesDrop::activs>("activs")
      .Field<&ExplosivesDrop::knifeOrGrenade>("knifeOrGrenade")
      .Field<&ExplosivesDrop::pw>("pw")
      .Field<&ExplosivesDrop::ccontroller>("ccontroller")
      .Field<&ExplosivesDrop::explosivesScript>("explosivesScript")
      .Field<&ExplosivesDrop::crosshair>("crosshair")
      .Field<&ExplosivesDrop::animationScript>("animationScript")
      .Field<&ExplosivesDrop::GC>("GC")
      .Field<&ExplosivesDrop::kickGO>("kickGO")
      .Field<&ExplosivesDrop::mainCamera>("mainCamera")
      .Operation<&ExplosivesDrop::ActivateGadget>("ActivateGadget")
      .Operation<&ExplosivesDrop::Deactivate>("Deactivate")
      .Operation<&ExplosivesDrop::Drop>("Drop")
      .Operation<&ExplosivesDrop::Expload>("Expload")
      .Operation<&ExplosivesDrop::EventGrenadeThrow>("EventGrenadeThrow")
      .Operation<&ExplosivesDrop::FastKnife>("FastKnife")
      .Operation<&ExplosivesDrop::DisableFunctionality>("DisableFunctionality")
      .Operation<&ExplosivesDrop::EnableFunctionality>("EnableFunctionality")
      .Operation<&ExplosivesDrop::RendererBool>("RendererBool");
}

// ---------------------------------------------------------------------------------------

void C4AnimationScript::Awake() {
  animation_ = Owner().GetBehaviour<Animation>();
  // Looped so that the idle does not run out and get faded in again by Update().
  if (animation_ && !idleAnim.empty())
    if (AnimationState* idle = animation_->State(idleAnim)) idle->wrapMode = WrapMode::Loop;
}

void C4AnimationScript::Update() {
  // Whenever no clip is playing, the idle fades in over 0.3 s, so the one-shot actions need not
  // bring it back themselves.
  if (animation_ && !idleAnim.empty() && !animation_->IsPlaying())
    animation_->CrossFadeQueued(idleAnim, 0.3f, QueueMode::PlayNow);
}

void C4AnimationScript::Sound(const std::string& clip, float volume) {
  PlayOn(soundGO, clip, volume);
}

void C4AnimationScript::ActivateExplosives() {
  Sound(activateSound, 0.4f);
  if (animation_ && !activateC4.empty()) animation_->CrossFade(activateC4);
}

void C4AnimationScript::DropExplosives() {
  Sound(dropSound, 0.7f);
  if (animation_ && !dropC4.empty()) animation_->CrossFade(dropC4);
}

void C4AnimationScript::DrawWeapon() {
  if (drawAnim.empty()) return;
  Sound(drawSound, 0.7f);
  if (!animation_) return;
  // Stopped first so that a draw still playing starts over.
  animation_->Stop(drawAnim);
  if (AnimationState* draw = animation_->State(drawAnim)) draw->speed = drawAnimSpeed;
  animation_->Play(drawAnim);
}

void C4AnimationScript::PutDownWeapon() {
  if (putDown.empty()) return;
  Sound(drawSound, 0.7f);
  if (!animation_) return;
  if (AnimationState* away = animation_->State(putDown)) away->speed = drawReturnSpeed;
  animation_->Play(putDown);
}

void C4AnimationScript::QuickPutDownWeapon() {
  if (putDown.empty() || !animation_) return;
  // At the default drawReturnSpeed of 2 the clip runs at 4 times its speed, so the 0.3 s that
  // callers wait cover 1.2 s of it.
  if (AnimationState* away = animation_->State(putDown)) away->speed = 2.0f * drawReturnSpeed;
  animation_->CrossFade(putDown);
}

void C4AnimationScript::Reflect(ClassBuilder<C4AnimationScript>& c) {
  c.Field<&C4AnimationScript::drawAnim>("drawAnim")
      .Field<&C4AnimationScript::putDown>("putDown")
      .Field<&C4AnimationScript::idleAnim>("idleAnim")
      .Field<&C4AnimationScript::dropC4>("dropC4")
      .Field<&C4AnimationScript::activateC4>("activateC4")
      .Field<&C4AnimationScript::drawAnimSpeed>("drawAnimSpeed")
      .Field<&C4AnimationScript::drawReturnSpeed>("drawReturnSpeed")
      .Field<&C4AnimationScript::soundGO>("soundGO")
      .Field<&C4AnimationScript::dropSound>("dropSound")
      .Field<&C4AnimationScript::drawSound>("drawSound")
      .Field<&C4AnimationScript::activateSound>("activateSound")
      .Operation<&C4AnimationScript::ActivateExplosives>("ActivateExplosives")
      .Operation<&C4AnimationScript::DropExplosives>("DropExplosives")
      .Operation<&C4AnimationScript::DrawWeapon>("DrawWeapon")
      .Operation<&C4AnimationScript::PutDownWeapon>("PutDownWeapon")
      .Operation<&C4AnimationScript::QuickPutDownWeapon>("QuickPutDownWeapon");
}

// ---------------------------------------------------------------------------------------

void c4RaycastNew::Awake() {
  newPos = oldPos = GetTransform().Position();
  // Read once at creation, so the charge must be created facing its flight. direction has length 1
  // and gravity does not change it: with speed at 10 the charge leaves at 11.
  velocity = speed * GetTransform().Forward();
  direction = GetTransform().Forward();
}

void c4RaycastNew::Update() {
  Transform& self = GetTransform();
  if (hasHit) {
    if (SceneObject* anchor = follow.Get())
      self.SetPositionAndRotation(anchor->transform.Position(), anchor->transform.Rotation());
    return;
  }
  if (!flying_) return;
  float dt = Time::DeltaTime();
  newPos += (velocity + direction) * dt;
  // A frame of no length can leave the two equal, and the division by distance below needs them
  // apart.
  if (newPos != oldPos) {
    float distance = Math::Distance(oldPos, newPos);
    RaycastHit hit;
    if (Physics::Raycast(oldPos, (newPos - oldPos) / distance, hit, distance,
                         uint32_t(layerMask))) {
      newPos = hit.point;
      if (hit.collider) {
        StartRoutine(SetRotation(Math::FromToRotation(Math::kUp, hit.normal)));
        PlayOn(&Owner(), soundHit, kHitVolume);
        // Metal gets an anchor that the charge copies from the next frame on; anything else ends
        // the flight with the charge at the hit point.
        if (hit.object->CompareTag(Tags::Metal)) {
          follow = &AnchorAt(hit, self.Root().Rotation(), kStickLift);
          hasHit = true;
        } else {
          flying_ = false;
        }
      }
    }
  }
  Vec3 travelled = newPos - self.Position();
  // Taken before the move, so oldPos lags one step and the next ray spans two: at 11 m/s and 0.02
  // s a frame, a step is 0.22 m and the ray about 0.44 m.
  oldPos = self.Position();
  self.SetPosition(newPos);
  velocity.y -= objectGravity * dt;
  // The limit is on the squared length, so moves under 0.00001 m do not turn the model; a zero
  // vector has no direction to look along.
  if (adjustRotation && Math::SqrMagnitude(travelled) > 1e-10f)
    adjustRotation->transform.SetRotation(Math::LookRotation(Math::Normalized(travelled)));
}

void c4RaycastNew::OnCollisionEnter(const Collision&) {
  PlayOn(&Owner(), soundHit, kHitVolume);
}

void c4RaycastNew::OnDestroy() {
  // The anchor is an object of its own and would stay in the world without this.
  if (SceneObject* anchor = follow.Get()) Owner().GetWorld().Destroy(*anchor);
}

Routine c4RaycastNew::SetRotation(Quat targetRot) {
  float t = 0.0f;
  while (true) {
    // Frames of 0.01 s or longer finish in one pass; at 0.004 s, t goes 0.4, 0.8, 1.2 and it takes
    // three.
    t += Time::DeltaTime() * 100.0f;
    if (SceneObject* turned = adjustRot.Get())
      turned->transform.SetRotation(Math::Slerp(turned->transform.Rotation(), targetRot, t));
    if (SceneObject* heading = adjustRotY.Get()) {
      // Only the y part of the charge's rotation, as a half turn about up (or none).
      float y = GetTransform().Rotation().y;
      heading->transform.SetLocalRotation(
          y != 0.0f ? Quat(0.0f, 0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f) : Math::kIdentity);
    }
    if (t >= 1.0f) co_return;
    co_await NextFrame();
  }
}

void c4RaycastNew::Reflect(ClassBuilder<c4RaycastNew>& c) {
  c.Field<&c4RaycastNew::speed>("speed")
      .Field<&c4RaycastNew::objectGravity>("objectGravity")
      .Field<&c4RaycastNew::layerMask>("layerMask")
      .Field<&c4RaycastNew::soundHit>("soundHit")
      .Field<&c4RaycastNew::adjustRotation>("adjustRotation")
      .Field<&c4RaycastNew::adjustRot>("adjustRot")
      .Field<&c4RaycastNew::adjustRotY>("adjustRotY")
      .Field<&c4RaycastNew::velocity>("velocity")
      .Field<&c4RaycastNew::direction>("direction")
      .Field<&c4RaycastNew::newPos>("newPos")
      .Field<&c4RaycastNew::oldPos>("oldPos")
      .Field<&c4RaycastNew::hasHit>("hasHit")
      .Field<&c4RaycastNew::follow>("follow");
}

// ---------------------------------------------------------------------------------------

void ClaymoreMineNew::OnTriggerEnter(Collider&) {
  if (!touched) StartRoutine(Explosion());
}

Routine ClaymoreMineNew::Explosion() {
  // Set before the first wait, so more colliders entering during the delay do not start the
  // routine again.
  touched = true;
  PlayOn(&Owner(), activate, 1.0f);
  co_await Wait(explosionAfter);
  World& world = Owner().GetWorld();
  const Transform& at = pos ? pos->transform : GetTransform();
  if (const SceneObject* blast = explosion.Get())
    world.Instantiate(*blast, at.Position(), at.Rotation());
  // The whole root goes 0.1 s after the blast: with explosionAfter at 1, that is 1.1 s after the
  // touch.
  co_await Wait(kChainStep);
  world.Destroy(GetTransform().Root().Owner());
}

void ClaymoreMineNew::Reflect(ClassBuilder<ClaymoreMineNew>& c) {
  c.Field<&ClaymoreMineNew::explosionAfter>("explosionAfter")
      .Field<&ClaymoreMineNew::explosion>("explosion")
      .Field<&ClaymoreMineNew::pos>("pos")
      .Field<&ClaymoreMineNew::activate>("activate")
      .Field<&ClaymoreMineNew::touched>("touched")
      .Operation<&ClaymoreMineNew::Explosion>("Explosion");
}

void ClaymoreDamageNew::ApplyDamage() {
  // Damage takes the same path as a touch, so the mine clicks and waits explosionAfter here as
  // well.
  if (ClaymoreMineNew* mine = claymoremine.Get()) mine->StartRoutine(mine->Explosion());
}

void ClaymoreDamageNew::Reflect(ClassBuilder<ClaymoreDamageNew>& c) {
  c.Field<&ClaymoreDamageNew::claymoremine>("claymoremine")
      .Operation<&ClaymoreDamageNew::ApplyDamage>("ApplyDamage");
}
