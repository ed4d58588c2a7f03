/*
 * Drives the explosives thrown or planted by hand, and the thrown pieces themselves. Pull() raises
 * the selected kind and sets readyToThrow; Throw() comes after it, creates the piece, lowers
 * grenadeCount and clears the flags. Callers look at pull, readyToThrow and throwing before
 * starting either routine. A piece looks after itself once created: the grenade starts its fuse at
 * creation, while the sticky bomb flies along rays and starts its fuse when it sticks. Both also
 * go off a moment after damage.
 */
#include "game/explosives/HandExplosives.h"

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Widgets.h"
#include "game/core/Vocabulary.h"
#include "game/explosives/Support.h"
#include "game/weapons/Projectiles.h"

namespace {
// Hand timings, seconds.
constexpr float kGrenadeClipSeconds = 0.7f;
constexpr float kClaymoreDrawSeconds = 0.8f;
constexpr float kGrenadeRaise = 0.4f;
constexpr float kClaymoreRaise = 0.6f;
constexpr float kThrowWindUp = 0.3f;
constexpr float kRelease = 0.3f;
constexpr float kPlantReach = 0.6f;
constexpr float kClaymoreHang = 0.3f;
constexpr float kPlantDrop = 5.0f;  // metres a claymore looks down for ground
constexpr float kThrowForceScale = 30.0f;
// Throwing steeply down uses a third of the force.
constexpr float kSteepThrow = -0.6f;

constexpr float kChainDelay = 0.1f;
constexpr float kBlinkSeconds = 0.1f;
constexpr float kStickLift = 0.007f;  // a sticky bomb sits this far out along the normal
constexpr float kGrenadeRadius = 0.08f;
constexpr float kHitVolume = 0.3f;

Animation* AnimationOn(const Ref<SceneObject>& object) {
  return object ? object->GetBehaviour<Animation>() : nullptr;
}

// Sets a clip to play once in the given time (or at a given speed).
void TimeClip(Animation* animation, const std::string& clip, float seconds, float speed = 0.0f) {
  if (!animation || clip.empty()) return;
  AnimationState* state = animation->State(clip);
  if (!state) return;
  state->wrapMode = WrapMode::Once;
  // A speed above zero wins over seconds. Otherwise the clip is fitted to the time: one 1.4 s long
  // in 0.7 s runs at speed 2.
  state->speed = speed > 0.0f ? speed : state->Length() / seconds;
}

void PlayFromStart(Animation* animation, const std::string& clip) {
  if (!animation || clip.empty()) return;
  animation->Stop(clip);
  animation->Play(clip);
}

void CrossFadeFromStart(Animation* animation, const std::string& clip) {
  if (!animation || clip.empty()) return;
  animation->Stop(clip);
  animation->CrossFade(clip);
}

void PlayOnSource(SceneObject& object, const std::string& clip, float volume) {
  if (clip.empty()) return;
  if (auto* source = object.GetBehaviour<AudioSource>()) source->PlayOneShot(clip, volume);
}

SceneObject* Spawn(const Ref<SceneObject>& original, const Vec3& position, const Quat& rotation) {
  const SceneObject* source = original.Get();
  return source ? &World::Current().Instantiate(*source, position, rotation) : nullptr;
}

// The yaw of a rotation: what stands on the ground keeps the heading of the hand, not its pitch.
Quat Heading(const Quat& rotation) {
  // Drops the vertical part: a hand pitched 45 degrees down along +z gives (0, -0.71, 0.71), then
  // (0, 0, 0.71), and so a level heading along +z. Pointing straight up or down leaves no heading,
  // and the identity stands in.
  Vec3 forward = Math::Rotate(rotation, Math::kForward);
  forward.y = 0.0f;
  return Math::SqrMagnitude(forward) > 1e-6f ? Math::LookRotation(Math::Normalized(forward))
                                             : Math::kIdentity;
}
}  // namespace

// ---------------------------------------------------------------------------------------

void ScriptExplosives::Awake() {
  // The hands hang in the player's rig; the camera above them sets the throw force.
  if (!mainCamera) mainCamera = FindTaggedBelow(GetTransform().Root().Owner(), Tags::MainCamera);
  // Grenades and sticky bombs share the two clip names, each on its own hand.
  for (Animation* hand : {AnimationOn(grenadeAnimations), AnimationOn(stickGrenadeAnim)}) {
    TimeClip(hand, grenadePull, kGrenadeClipSeconds);
    TimeClip(hand, grenadeThrow, kGrenadeClipSeconds);
  }
  Animation* claymoreHand = AnimationOn(claymoreAnimations);
  TimeClip(claymoreHand, claymoreDraw, kClaymoreDrawSeconds);
  if (claymoreHand && !claymorePlant.empty())
    if (AnimationState* plant = claymoreHand->State(claymorePlant)) {
      plant->wrapMode = WrapMode::Once;
      // A speed of twice the length makes any clip last half a second: 1.5 s long at speed 3 takes
      // 0.5 s.
      plant->speed = 2.0f * plant->Length();
    }
  for (Animation* hand :
       {AnimationOn(grenadeAnimations), AnimationOn(stickGrenadeAnim), claymoreHand})
    if (hand) hand->Stop();
  RendererBool(false, &Owner());
}

void ScriptExplosives::Update() {
  // The text is rebuilt only when the count differs from the one last shown.
  if (Text* label = grenadeText.Get(); label && shownCount_ != grenadeCount) {
    label->text = std::to_string(grenadeCount);
    shownCount_ = grenadeCount;
  }
  // Follows the camera during the wind-up, so the aim just before release sets the force. A
  // forward y of -0.6 is about 37 degrees below level; from there down a maxThrowForce of 30
  // becomes 10.
  if (throwing) {
    bool steep = mainCamera && mainCamera->transform.Forward().y <= kSteepThrow;
    throwForce = steep ? maxThrowForce / 3.0f : maxThrowForce;
  }
}

// The hand model and the model shown in it for the kind selected.
ScriptExplosives::KindModels ScriptExplosives::Models() const {
  // NONE gives two null pointers, which AnimationOn() and RendererBool() accept.
  switch (explType) {
    case Exposives::GRENADES:
      return {grenadeAnimations.Get(), grenadeGO.Get()};
    case Exposives::STICKY:
      return {stickGrenadeAnim.Get(), stickGrenadeGO.Get()};
    case Exposives::CLAYMORE:
      return {claymoreAnimations.Get(), claymoreGO.Get()};
    case Exposives::NONE:
      break;
  }
  return {};
}

void ScriptExplosives::PlaySound(const std::string& clip, float volume) {
  PlayOnSource(Owner(), clip, volume);
}

Routine ScriptExplosives::Pull(int status) {
  if (explType == Exposives::NONE) co_return;
  if (pull) co_await NextFrame();
  if (status != kPull) co_return;
  pull = true;
  // Kind and models are fixed before the waits, so a new selection meanwhile does not mix two
  // kinds. They are held as Ref because the waits span frames in which an object may go.
  Exposives kind = explType;
  KindModels models = Models();
  Ref<SceneObject> hand = models.hand, shown = models.shown;
  // A claymore is ready after 0.6 + 0.8 = 1.4 s, the other kinds after 0.4 + 0.4 = 0.8 s.
  if (kind == Exposives::CLAYMORE) {
    co_await Wait(kClaymoreRaise);
    RendererBool(true, shown.Get());
    PlayFromStart(AnimationOn(hand), claymoreDraw);
    co_await Wait(kClaymoreDrawSeconds);
  } else {
    co_await Wait(kGrenadeRaise);
    RendererBool(true, shown.Get());
    PlaySound(pullSound, 0.7f);
    PlayFromStart(AnimationOn(hand), grenadePull);
    co_await Wait(kGrenadeRaise);
  }
  readyToThrow = true;
  pull = false;
}

Routine ScriptExplosives::Throw(int status) {
  // Neither grenadeCount nor readyToThrow is tested here; that is left to the caller, as
  // ExplosivesDrop does before a pull and before a throw.
  if (throwing || status != kThrow || explType == Exposives::NONE) co_return;
  // Raised before the first wait, so a second call leaves at the test above and Update() begins to
  // set throwForce.
  throwing = true;
  co_await Wait(kThrowWindUp);
  Exposives kind = explType;
  KindModels models = Models();
  Ref<SceneObject> hand = models.hand, shown = models.shown;
  if (kind == Exposives::CLAYMORE) {
    CrossFadeFromStart(AnimationOn(hand), claymorePlant);
    PlaySound(pullSound, 0.7f);
    co_await Wait(kPlantReach);
    // Without a spawner nothing is planted or counted, but the hand is still put away below.
    if (SceneObject* from = spawner.Get()) {
      Vec3 position = from->transform.Position();
      RaycastHit ground;
      // Cast before the mine exists, so the ray cannot hit the mine itself.
      bool grounded = Physics::Raycast(position, Math::kDown, ground, kPlantDrop);
      Ref<SceneObject> mine = Spawn(claymore, position, Heading(from->transform.Rotation()));
      if (grounded) {
        if (mine) mine->transform.SetPosition(ground.point);
        --grenadeCount;
        co_await Wait(kPlantReach);
      } else {
        // No ground within 5 m: the mine hangs for 0.3 s, then a Rigidbody hands it to physics. It
        // is tested again because it may be gone after the wait.
        co_await Wait(kClaymoreHang);
        if (mine && !mine->GetBehaviour<Rigidbody>()) mine->AddBehaviour<Rigidbody>();
        --grenadeCount;
        co_await Wait(kPlantReach);
      }
    }
  } else {
    CrossFadeFromStart(AnimationOn(hand), grenadeThrow);
    bool sticky = kind == Exposives::STICKY;
    PlaySound(throwSound, sticky ? 0.7f : 1.0f);
    co_await Wait(kRelease);
    if (SceneObject* from = spawnPos.Get()) {
      const Transform& hold = from->transform;
      if (sticky) {
        // No force here: the sticky bomb takes its velocity from the rotation it is created with.
        Spawn(stickyGrenade, hold.Position(), hold.Rotation());
      } else if (SceneObject* thrown = Spawn(grenade, hold.Position(), hold.Rotation())) {
        if (auto* body = thrown->GetBehaviour<Rigidbody>())
          body->AddForce(hold.Forward() * kThrowForceScale * throwForce);
        // Keeps the new grenade from bouncing off the player who throws it, as it appears right at
        // the hand.
        auto* own = thrown->GetBehaviourInChildren<Collider>();
        auto* player = GetTransform().Root().Owner().GetBehaviour<Collider>();
        if (own && player) Physics::IgnoreCollision(*own, *player);
      }
      --grenadeCount;
    }
    co_await Wait(kRelease);
  }
  // Reached by every path past the first test. With readyToThrow left set, the gadget would start
  // no new pull; with throwing left set, no new throw would run.
  RendererBool(false, shown.Get());
  readyToThrow = false;
  throwing = false;
}

void ScriptExplosives::RendererBool(bool status, SceneObject* object) {
  if (!object) return;
  std::vector<Renderer*> renderers;
  object->GetBehavioursInChildren(renderers, true);
  for (Renderer* renderer : renderers) renderer->SetEnabled(status);
}

void ScriptExplosives::Reflect(ClassBuilder<ScriptExplosives>& c) {
  c.Field<&ScriptExplosives::explType>("explType")
      .Field<&ScriptExplosives::grenadeCount>("grenadeCount")
      .Field<&ScriptExplosives::grenade>("grenade")
      .Field<&ScriptExplosives::stickyGrenade>("stickyGrenade")
      .Field<&ScriptExplosives::claymore>("claymore")
      .Field<&ScriptExplosives::spawnPos>("spawnPos")
      .Field<&ScriptExplosives::spawner>("spawner")
      .Field<&ScriptExplosives::maxThrowForce>("maxThrowForce")
      .Field<&ScriptExplosives::throwForce>("throwForce")
      .Field<&ScriptExplosives::throwSound>("throwSound")
      .Field<&ScriptExplosives::pullSound>("pullSound")
      .Field<&ScriptExplosives::grenadePull>("grenadePull")
      .Field<&ScriptExplosives::grenadeThrow>("grenadeThrow")
      .Field<&ScriptExplosives::claymoreDraw>("claymoreDraw")
      .Field<&ScriptExplosives::claymorePlant>("claymorePlant")
      .Field<&ScriptExplosives::grenadeAnimations>("grenadeAnimations")
      .Field<&ScriptExplosives::claymoreAnimations>("claymoreAnimations")
      .Field<&ScriptExplosives::stickGrenadeAnim>("stickGrenadeAnim")
      .Field<&ScriptExplosives::grenadeGO>("grenadeGO")
      .Field<&ScriptExplosives::claymoreGO>("claymoreGO")
      .Field<&ScriptExplosives::stickGrenadeGO>("stickGrenadeGO")
      .Field<&ScriptExplosives::mainCamera>("mainCamera")
      .Field<&ScriptExplosives::grenadeText>("grenadeText")
      .Field<&ScriptExplosives::pull>("pull")
      .Field<&ScriptExplosives::readyToThrow>("readyToThrow")
      .Field<&ScriptExplosives::throwing>("throwing")
      .Operation<&ScriptExplosives::Pull>("Pull")
      .Operation<&ScriptExplosives::Throw>("Throw");
}

// ---------------------------------------------------------------------------------------

Routine Explosives::Pull(int status) {
  // A second call during a pull ends here, while the base method would wait a frame and go on.
  if (pull) co_return;
  co_await ScriptExplosives::Pull(status);
}

Explosives::Icons Explosives::IconsFor(Exposives kind, int count, float width, float height) {
  Icons icons;
  if (count <= 0 || kind == Exposives::NONE) return icons;
  // At most three icons are placed, overlapping leftwards from near the right edge. Five grenades
  // on 1920 x 1080 give three squares of 55 at x 1700, 1680 and 1660, y 1015; claymores give
  // squares of 100 at x 1650, 1620 and 1590, y 985.
  icons.count = count < 3 ? count : 3;
  bool claymores = kind == Exposives::CLAYMORE;
  float size = claymores ? 100.0f : kind == Exposives::STICKY ? 50.0f : 55.0f;
  float first = claymores ? 270.0f : 220.0f;
  float step = claymores ? 30.0f : 20.0f;
  float top = height - (claymores ? 95.0f : 65.0f);
  for (int i = 0; i < icons.count; ++i)
    icons.rects[i] = GuiRect{width - first - step * float(i), top, size, size};
  return icons;
}

void Explosives::OnGUI() {
  // NONE falls through to the grenade icon, but IconsFor() then leaves before it places any.
  const std::string& icon = explType == Exposives::CLAYMORE ? claymoreIcon
                            : explType == Exposives::STICKY ? stickyIcon
                                                            : grenadeIcon;
  Icons icons = IconsFor(explType, grenadeCount, float(Screen::Width()), float(Screen::Height()));
  for (int i = 0; i < icons.count; ++i) GUI::DrawTexture(icons.rects[i], icon);
}

void Explosives::Reflect(ClassBuilder<Explosives>& c) {
  c.Field<&Explosives::grenadeIcon>("grenadeIcon")
      .Field<&Explosives::stickyIcon>("stickyIcon")
      .Field<&Explosives::claymoreIcon>("claymoreIcon")
      .Operation<&Explosives::Pull>("Pull");
}

// ---------------------------------------------------------------------------------------

void GrenadeNew::Awake() {
  body_ = Owner().GetBehaviour<Rigidbody>();
  sphere_ = Owner().GetBehaviour<SphereCollider>();
  // The fuse runs from creation, so the time in flight counts.
  StartRoutine(Fuse());
}

Routine GrenadeNew::Fuse() {
  co_await Wait(explodeAfter);
  Explode();
}

Routine GrenadeNew::ApplyDamage(int) {
  // The argument is ignored; any damage sets the grenade off. The 0.1 s keeps grenades that hurt
  // each other from all bursting within one call.
  co_await Wait(kChainDelay);
  Explode();
}

void GrenadeNew::Explode() {
  const Transform& here = GetTransform();
  Spawn(explosion, here.Position(), here.Rotation());
  Spawn(explosion2, here.Position(), here.Rotation());
  Owner().GetWorld().Destroy(Owner());
}

void GrenadeNew::FixedUpdate() {
  if (!body_ || !sphere_) return;
  // A hundredth of the speed. Up to 30 m/s the radius stays 0.08; at 40 m/s modifier is 0.4 and
  // the radius 0.4 * 0.5 + 0.08 = 0.28.
  modifier = Math::Magnitude(body_->velocity) / 100.0f;
  // A fast grenade grows so that it cannot slip through thin walls between two steps.
  sphere_->radius = modifier > 0.3f ? modifier * 0.5f + kGrenadeRadius : kGrenadeRadius;
}

void GrenadeNew::OnCollisionEnter(const Collision&) {
  PlayOnSource(Owner(), soundHit, kHitVolume);
}

void GrenadeNew::Throw(const Vec3& velocity, SceneObject& thrower) {
  // Needs Awake() to have found the body. Below, every collider of the grenade is paired with
  // every one of the thrower: 2 and 10 colliders make 20 pairs that ignore each other.
  if (body_) body_->velocity = velocity;
  std::vector<Collider*> own, theirs;
  Owner().GetBehavioursInChildren(own);
  thrower.GetBehavioursInChildren(theirs);
  for (Collider* a : own)
    for (Collider* b : theirs) Physics::IgnoreCollision(*a, *b);
}

void GrenadeNew::Reflect(ClassBuilder<GrenadeNew>& c) {
  c.Field<&GrenadeNew::explodeAfter>("explodeAfter")
      .Field<&GrenadeNew::explosion>("explosion")
      .Field<&GrenadeNew::explosion2>("explosion2")
      .Field<&GrenadeNew::soundHit>("soundHit")
      .Field<&GrenadeNew::modifier>("modifier")
      .Operation<&GrenadeNew::ApplyDamage>("ApplyDamage");
}

// ---------------------------------------------------------------------------------------

void StickGrenadeScriptNew::Awake() {
  // timer shrinks with each beep, so its first value is kept for the size of the step.
  timer2 = timer;
  newPos = oldPos = GetTransform().Position();
  velocity = speed * GetTransform().Forward();
}

void StickGrenadeScriptNew::Update() {
  Transform& self = GetTransform();
  if (hasHit) {
    RideAnchor(Owner(), follow);
    return;
  }
  float dt = Time::DeltaTime();
  newPos += velocity * dt;
  float distance = Math::Distance(oldPos, newPos);
  RaycastHit hit;
  if (distance > 0.0f &&
      Physics::Raycast(oldPos, (newPos - oldPos) / distance, hit, distance, uint32_t(layerMask)) &&
      hit.collider) {
    newPos = hit.point;
    PlayOnSource(Owner(), soundHit, kHitVolume);
    SceneObject& anchor = AnchorAt(hit, self.Root().Rotation(), kStickLift);
    follow = &anchor;
    // Unlike the C4 charge, the bomb sticks to whatever the ray meets. As a trigger its collider
    // no longer pushes against what it sits on.
    if (auto* collider = Owner().GetBehaviour<Collider>()) collider->isTrigger = true;
    hasHit = true;
    StartRoutine(Activate(&anchor));
  }
  // oldPos lags one step behind, so the next ray covers this step again as well as its own.
  oldPos = self.Position();
  self.SetPosition(newPos);
  velocity.y -= grenadeGravity * dt;
}

void StickGrenadeScriptNew::OnDestroy() {
  // The anchor is separate from the bomb and has to go with it.
  if (SceneObject* anchor = follow.Get()) Owner().GetWorld().Destroy(*anchor);
}

Routine StickGrenadeScriptNew::Activate(SceneObject* connectedObject) {
  // The fuse starts here, on sticking, and runs beside the beeps.
  StartRoutine(DestroyNow());
  object = connectedObject;
  while (true) {
    if (auto* collider = Owner().GetBehaviour<Collider>()) collider->isTrigger = true;
    co_await Wait(timer);
    // Each wait is shorter by a tenth of the first: from 1 s they go 1, 0.9, 0.8 and so on, each
    // followed by 0.1 s of blink.
    timer -= timer2 / 10.0f;
    PlayOnSource(Owner(), soundBeep, 0.5f);
    Blink(true);
    co_await Wait(kBlinkSeconds);
    Blink(false);
    // With the anchor gone the bomb has nothing left to ride, and it is removed without exploding.
    if (!object) {
      Owner().GetWorld().Destroy(Owner());
      co_return;
    }
  }
}

void StickGrenadeScriptNew::Blink(bool on) {
  SceneObject* lamp = lightPos.Get();
  if (!lamp) return;
  if (auto* light = lamp->GetBehaviour<Light>()) light->SetEnabled(on);
  if (auto* glow = lamp->GetBehaviour<Renderer>()) glow->SetEnabled(on);
}

Routine StickGrenadeScriptNew::DestroyNow() {
  co_await Wait(explodeAfter);
  Explode();
}

Routine StickGrenadeScriptNew::ApplyDamage() {
  // Works before the bomb has stuck too, as hasHit is not looked at.
  co_await Wait(kChainDelay);
  Explode();
}

void StickGrenadeScriptNew::Explode() {
  // The explosion is made first, from the transform of the bomb that is then destroyed.
  Spawn(explosion, GetTransform().Position(), GetTransform().Rotation());
  Owner().GetWorld().Destroy(Owner());
}

void StickGrenadeScriptNew::Reflect(ClassBuilder<StickGrenadeScriptNew>& c) {
  c.Field<&StickGrenadeScriptNew::speed>("speed")
      .Field<&StickGrenadeScriptNew::grenadeGravity>("grenadeGravity")
      .Field<&StickGrenadeScriptNew::layerMask>("layerMask")
      .Field<&StickGrenadeScriptNew::soundHit>("soundHit")
      .Field<&StickGrenadeScriptNew::explodeAfter>("explodeAfter")
      .Field<&StickGrenadeScriptNew::timer>("timer")
      .Field<&StickGrenadeScriptNew::timer2>("timer2")
      .Field<&StickGrenadeScriptNew::soundBeep>("soundBeep")
      .Field<&StickGrenadeScriptNew::lightPos>("lightPos")
      .Field<&StickGrenadeScriptNew::explosion>("explosion")
      .Field<&StickGrenadeScriptNew::velocity>("velocity")
      .Field<&StickGrenadeScriptNew::newPos>("newPos")
      .Field<&StickGrenadeScriptNew::oldPos>("oldPos")
      .Field<&StickGrenadeScriptNew::hasHit>("hasHit")
      .Field<&StickGrenadeScriptNew::follow>("follow")
      .Field<&StickGrenadeScriptNew::object>("object")
      .Operation<&StickGrenadeScriptNew::Activate>("Activate")
      .Operation<&StickGrenadeScriptNew::DestroyNow>("DestroyNow")
      .Operation<&StickGrenadeScriptNew::ApplyDamage>("ApplyDamage");
}
