/*
 * Runs a turret as a state machine, wrecks it, and places new ones from a preview. In
 * SentryGunAILogicsNew a timed deployment leads to searching, a ray hit on a named root leads to
 * engaging, and SentryGunStop leads back to searching. Each Update aims first, then spins and
 * fires by whatever state the aiming left. SentryGunHealthNew keeps the hit points and ends the
 * gun by writing kDestroyed into the AI's state, which the AI then plays out until the object is
 * removed. SpawnSentryGunNew checks the ground and overlaps before it creates a gun from its
 * template.
 */
#include "game/explosives/SentryGun.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Vocabulary.h"
#include "game/enemies/BeastDamage.h"
#include "game/ui/ManagerScore.h"
#include "game/weapons/WeaponsPlayer.h"

namespace {
const Vec3 kSearchRayDrop{0.0f, -1.0f, 0.0f};
const Vec3 kWreckAimLift{0.0f, 0.5f, 0.0f};
// From rest the barrel passes 30 after about 0.6 s at 50 per second, and firing can begin; it
// reaches its top of 50 after about 1 s. Slowing at 20 per second, a barrel at full spin stays
// above 30 for about 1 s, so a target found again within that time is fired at without a new
// spin-up.
constexpr float kSpinUpNeeded = 30.0f;
constexpr float kTopSpin = 50.0f;
constexpr float kSpinUpRate = 50.0f;
constexpr float kSpinDownRate = 20.0f;
constexpr int kChecksBeforeGivingUp = 10;
constexpr float kCheckInterval = 0.2f;
constexpr float kSearchHumVolume = 0.1f;
constexpr float kLaserStartWidth = 0.05f;
constexpr float kLaserEndWidth = 0.04f;
constexpr float kLaserShortOfHit = 0.03f;
constexpr float kLaserReach = 100.0f;
const Name kFire1("Fire1");
const Color kCanPlant{0.3f, 0.8f, 0.3f, 0.5f};
const Color kCannotPlant{1.0f, 0.0f, 0.0f, 0.5f};

// The reference points into the root object's own name, so use it at once and don't keep it beyond
// the life of that object.
const std::string& RootName(SceneObject& object) {
  return object.transform.Root().Owner().name;
}
}  // namespace

// --- SentryGunAILogicsNew ----------------------------------------------------------------

void SentryGunAILogicsNew::Reflect(ClassBuilder<SentryGunAILogicsNew>& c) {
  c.Field<&SentryGunAILogicsNew::state>("state")
      .Field<&SentryGunAILogicsNew::target>("target")
      .Field<&SentryGunAILogicsNew::targetHealth>("targetHealth")
      .Field<&SentryGunAILogicsNew::defaultTarget>("defaultTarget")
      .Field<&SentryGunAILogicsNew::destryedTarget>("destryedTarget")
      .Field<&SentryGunAILogicsNew::targetNames>("targetNames")
      .Field<&SentryGunAILogicsNew::maxAngle>("maxAngle")
      .Field<&SentryGunAILogicsNew::rotationSpeed>("rotationSpeed")
      .Field<&SentryGunAILogicsNew::aimSpeed>("aimSpeed")
      .Field<&SentryGunAILogicsNew::searchTargetRotator>("searchTargetRotator")
      .Field<&SentryGunAILogicsNew::searchTarget>("searchTarget")
      .Field<&SentryGunAILogicsNew::muzle>("muzle")
      .Field<&SentryGunAILogicsNew::rayCheckGO>("rayCheckGO")
      .Field<&SentryGunAILogicsNew::laserGO>("laserGO")
      .Field<&SentryGunAILogicsNew::projectile>("projectile")
      .Field<&SentryGunAILogicsNew::fireRate>("fireRate")
      .Field<&SentryGunAILogicsNew::nextFire>("nextFire")
      .Field<&SentryGunAILogicsNew::bulletInfo>("bulletInfo")
      .Field<&SentryGunAILogicsNew::damage>("damage")
      .Field<&SentryGunAILogicsNew::impactForce>("impactForce")
      .Field<&SentryGunAILogicsNew::maxPenetration>("maxPenetration")
      .Field<&SentryGunAILogicsNew::bulletGravity>("bulletGravity")
      .Field<&SentryGunAILogicsNew::spread>("spread")
      .Field<&SentryGunAILogicsNew::bulletSpeed>("bulletSpeed")
      .Field<&SentryGunAILogicsNew::barrel>("barrel")
      .Field<&SentryGunAILogicsNew::rotSpeed>("rotSpeed")
      .Field<&SentryGunAILogicsNew::minigunFiring>("minigunFiring")
      .Field<&SentryGunAILogicsNew::fireSound>("fireSound")
      .Field<&SentryGunAILogicsNew::rotatorStops>("rotatorStops")
      .Field<&SentryGunAILogicsNew::lookRotation>("lookRotation")
      .Field<&SentryGunAILogicsNew::muzleFlash>("muzleFlash")
      .Field<&SentryGunAILogicsNew::smokeTemplate>("smokeTemplate")
      .Field<&SentryGunAILogicsNew::checking>("checking")
      .Field<&SentryGunAILogicsNew::count>("count")
      .Operation<&SentryGunAILogicsNew::Deploy>("Deploy")
      .Operation<&SentryGunAILogicsNew::PrepareToShoot>("PrepareToShoot")
      .Operation<&SentryGunAILogicsNew::Shoot>("Shoot")
      .Operation<&SentryGunAILogicsNew::CheckIfCanSee>("CheckIfCanSee")
      .Operation<&SentryGunAILogicsNew::SentryGunStop>("SentryGunStop")
      .Operation<&SentryGunAILogicsNew::Laser>("Laser");
}

void SentryGunAILogicsNew::Awake() {
  StartRoutine(Deploy());
}

Routine SentryGunAILogicsNew::Deploy() {
  state = kDeploying;
  co_await Wait(kDeployTime);
  // The gun can be wrecked during the 5.5 s wait. Without this test the routine would bring a
  // wreck back to searching.
  if (state != kDestroyed) state = kSearching;
}

bool SentryGunAILogicsNew::IsTargetName(const std::string& name) const {
  for (const std::string& wanted : targetNames)
    if (wanted == name) return true;
  return false;
}

// Turns by a fraction of the remaining angle, so the motion is quick at first and eases in. With
// aimSpeed 5 and a 1/60 s frame the factor is about 0.083, or 7.5 degrees of a 90 degree gap in
// the first frame.
void SentryGunAILogicsNew::TurnTowards(const Vec3& point, float factor) {
  Transform& transform = GetTransform();
  Vec3 toward = point - transform.Position();
  // A point at the gun's own position gives no direction to look along, so the rotation is left as
  // it is.
  if (Math::SqrMagnitude(toward) < Math::kEpsilon) return;
  transform.SetRotation(Math::Slerp(transform.Rotation(), Math::LookRotation(toward), factor));
}

void SentryGunAILogicsNew::Update() {
  float dt = Time::DeltaTime();
  if (state == kDestroyed) {
    Wreck(dt);
    return;
  }
  if (state == kDeploying) return;
  // The sweep is a sine of game time: with maxAngle 60 and rotationSpeed 1 it swings between -60
  // and 60 degrees and takes about 6.3 s for a full cycle. It goes on while engaging too.
  if (SceneObject* rotator = searchTargetRotator.Get())
    rotator->transform.SetLocalEulerAngles(
        Vec3(0.0f, maxAngle * std::sin(rotationSpeed * Time::GameTime()), 0.0f));
  if (state == kSearching)
    Search(dt);
  else if (state == kEngaging)
    Engage(dt);

  // The state is read again because Search or Engage may just have changed it. A lock made in this
  // frame starts the spin-up at once, and a target lost in this frame is not fired at.
  if (state == kSearching) {
    if (rotSpeed >= 0.0f) rotSpeed -= kSpinDownRate * dt;
  } else if (state == kEngaging) {
    PrepareToShoot();
    if (rotSpeed < kTopSpin) rotSpeed += kSpinUpRate * dt;
  }
  if (SceneObject* spinning = barrel.Get()) spinning->transform.Rotate(Vec3(0.0f, 0.0f, rotSpeed));
}

// Called on each frame in the destroyed state, so every step here must bear repeating. The turn at
// the end needs those repeated calls to bring the gun gradually round to its slumped pose.
void SentryGunAILogicsNew::Wreck(float dt) {
  Laser(2);
  target = destryedTarget;
  if (laserGO) laserGO->SetActive(false);
  if (muzle) muzle->SetActive(false);
  StopFlashes();
  if (auto* source = Owner().GetBehaviour<AudioSource>()) source->Stop();
  if (auto* clips = Owner().GetBehaviour<Animation>()) clips->Stop();
  if (const SceneObject* slump = destryedTarget.Get())
    TurnTowards(slump->transform.Position() + kWreckAimLift, dt * aimSpeed);
}

void SentryGunAILogicsNew::Search(float dt) {
  Laser(1);
  // The hum is set up only when the source is silent; doing it on each frame would keep restarting
  // the clip.
  if (auto* source = Owner().GetBehaviour<AudioSource>(); source && !source->IsPlaying()) {
    source->volume = kSearchHumVolume;
    source->loop = true;
    source->SetClip(lookRotation);
    source->Play();
  }
  target = defaultTarget;
  if (const SceneObject* look = searchTarget.Get()) TurnTowards(look->transform.Position(), dt);
  const SceneObject* muzzle = muzle.Get();
  if (!muzzle) return;
  RaycastHit hit;
  // The ray starts one unit below the muzzle but runs along the muzzle's forward direction, so
  // what is found depends on where the sweep has turned the gun.
  if (!Physics::Raycast(muzzle->transform.Position() + kSearchRayDrop, muzzle->transform.Forward(),
                        hit))
    return;
  // The name is compared at the root of the hierarchy, so a hit on a child collider counts as a
  // hit on the whole target, and the root becomes the target.
  SceneObject& root = hit.object->transform.Root().Owner();
  if (IsTargetName(root.name)) {
    target = &root;
    state = kEngaging;
  }
}

void SentryGunAILogicsNew::Engage(float dt) {
  Laser(2);
  float yaw = GetTransform().LocalEulerAngles().y;
  // Local yaw is taken as running from 0 to 360, so the arc around straight ahead lies in two
  // pieces. With maxAngle 60, yaws of 59 and 301 are inside, while 90 fails both tests and is
  // outside. The negated comparisons also put a yaw that is not a number outside.
  bool outOfArc = !(yaw < maxAngle) && !(yaw > 360.0f - maxAngle);
  SceneObject* goal = target.Get();
  if (outOfArc || !goal) {
    SentryGunStop();
    return;
  }
  // A target without an aiming point is aimed at where it stands.
  Transform* point = goal->transform.Find(ObjectNames::TargetPoint);
  TurnTowards(point ? point->Position() : goal->transform.Position(), dt * aimSpeed);
}

// Runs on each engaging frame. The firing loop, the shots and the sight checks all wait for the
// barrel to pass the needed spin; fire rate and check interval are then limited inside Shoot and
// CheckIfCanSee.
void SentryGunAILogicsNew::PrepareToShoot() {
  if (rotSpeed <= kSpinUpNeeded) return;
  if (SceneObject* firing = minigunFiring.Get())
    if (auto* source = firing->GetBehaviour<AudioSource>(); source && !source->IsPlaying()) {
      source->loop = true;
      source->SetClip(fireSound);
      source->Play();
    }
  Shoot();
  StartRoutine(CheckIfCanSee());
}

void SentryGunAILogicsNew::Shoot() {
  if (state == kDestroyed) return;
  float now = Time::GameTime();
  // At most one shot leaves per call, and the next is timed from now, with no catching up after a
  // slow frame. With fireRate 0.08 that is no more than 12.5 shots a second.
  if (now > nextFire) {
    nextFire = now + fireRate;
    // The six values travel without names, so their order is part of the message and must change
    // together with whatever receives SetUp.
    bulletInfo = {damage, impactForce, maxPenetration, bulletGravity, spread, bulletSpeed};
    const SceneObject* muzzle = muzle.Get();
    if (const SceneObject* bullet = projectile.Get(); bullet && muzzle) {
      World& world = World::Current();
      SceneObject& shot =
          world.Instantiate(*bullet, muzzle->transform.Position(), muzzle->transform.Rotation());
      SendMessageUpwards(shot, Msg::SetUp, bulletInfo, Receiver::Required);
      for (size_t i = 0; i < muzleFlash.size() && i < 2; ++i)
        if (ParticleSystem* flash = muzleFlash[i].Get()) flash->Emit(1);
      if (const SceneObject* smoke = smokeTemplate.Get())
        world.Instantiate(*smoke, muzzle->transform.Position(), muzzle->transform.Rotation());
    }
  }
  // Beasts are let go once dead; the player and anything else without beast health are fired
  // at until the arc or the sight line ends it.
  SceneObject* goal = target.Get();
  // This runs on every call, not just when a shot is due, so a beast killed between two shots is
  // released without waiting for the next one.
  if (goal && goal->name != ObjectNames::KrtController)
    if (const auto* health = goal->GetBehaviour<BeastDamageNew>()) {
      targetHealth = health->hitPoints;
      if (targetHealth <= 0.0f) SentryGunStop();
    }
}

// Counts the checks in a row in which the ray meets something other than the target.
// PrepareToShoot starts this on each frame, and the checking flag lets one run through per 0.2 s.
Routine SentryGunAILogicsNew::CheckIfCanSee() {
  if (checking) co_return;
  checking = true;
  const SceneObject* from = rayCheckGO.Get();
  const SceneObject* muzzle = muzle.Get();
  const SceneObject* goal = target.Get();
  RaycastHit hit;
  if (from && muzzle &&
      Physics::Raycast(from->transform.Position(), muzzle->transform.Forward(), hit)) {
    // Seeing the target clears the count. A ray that hits nothing leaves it unchanged, while a
    // missing target counts as unseen. The 11th unseen check in a row ends the engagement, about 2
    // s after the first.
    if (goal && RootName(*hit.object) == goal->name) {
      count = 0;
    } else if (++count > kChecksBeforeGivingUp) {
      SentryGunStop();
    }
  }
  // The flag stays set through the wait, which is what spaces the checks. The raw pointers above
  // are not used after it, since their objects may be gone by then.
  co_await Wait(kCheckInterval);
  checking = false;
}

// Leaves target alone, as the next Search puts the default one back. The count is cleared so that
// the next target gets its full allowance of checks.
void SentryGunAILogicsNew::SentryGunStop() {
  state = kSearching;
  count = 0;
  if (SceneObject* firing = minigunFiring.Get())
    if (auto* source = firing->GetBehaviour<AudioSource>()) {
      source->loop = false;
      source->Stop();
      if (!rotatorStops.empty()) source->PlayOneShot(rotatorStops);
    }
  StopFlashes();
}

void SentryGunAILogicsNew::StopFlashes() {
  for (size_t i = 0; i < muzleFlash.size() && i < 2; ++i)
    if (ParticleSystem* flash = muzleFlash[i].Get()) flash->StopEmitting();
}

// Status 1 shows the beam and any other value hides it. Search asks for it on each frame, so its
// length follows whatever the sweep passes over.
void SentryGunAILogicsNew::Laser(int status) {
  SceneObject* carrier = laserGO.Get();
  auto* line = carrier ? carrier->GetBehaviour<LineRenderer>() : nullptr;
  if (!line) return;
  if (status != 1) {
    line->SetEnabled(false);
    return;
  }
  line->SetEnabled(true);
  line->useWorldSpace = false;
  if (line->PositionCount() != 2) line->SetPositionCount(2);
  line->SetWidth(kLaserStartWidth, kLaserEndWidth);
  RaycastHit hit;
  // The beam ends just short of the surface: a hit at 12 units gives 11.97. With no hit it is
  // drawn 100 units long.
  float reach = Physics::Raycast(carrier->transform.Position(), carrier->transform.Forward(), hit)
                    ? hit.distance - kLaserShortOfHit
                    : kLaserReach;
  // The points are in the carrier's local space, so the beam runs from its origin along its
  // forward axis and turns with it.
  line->SetPosition(0, Vec3(0.0f));
  line->SetPosition(1, Vec3(0.0f, 0.0f, reach));
}

// --- SentryGunHealthNew ------------------------------------------------------------------

void SentryGunHealthNew::Reflect(ClassBuilder<SentryGunHealthNew>& c) {
  c.Field<&SentryGunHealthNew::hitPoints>("hitPoints")
      .Field<&SentryGunHealthNew::pointsToAdd>("pointsToAdd")
      .Field<&SentryGunHealthNew::sentryGunAI>("sentryGunAI")
      .Field<&SentryGunHealthNew::destroyParticles>("destroyParticles")
      .Field<&SentryGunHealthNew::selfDestryAfter>("selfDestryAfter")
      .Field<&SentryGunHealthNew::scoreManager>("scoreManager")
      .Operation<&SentryGunHealthNew::ApplyDamage>("ApplyDamage")
      .Operation<&SentryGunHealthNew::Detonate>("Detonate")
      .Operation<&SentryGunHealthNew::SelfDestruction>("SelfDestruction")
      .Operation<&SentryGunHealthNew::LifeTime>("LifeTime");
}

void SentryGunHealthNew::Awake() {
  if (SceneObject* holder = World::Current().FindWithTag(Tags::ScoreManager))
    scoreManager = holder->GetBehaviour<ManagerScore>();
  StartRoutine(LifeTime());
}

Routine SentryGunHealthNew::LifeTime() {
  // The clock starts in Awake and so includes the deployment: of the default 120 s, about 114.5
  // are left for searching and fighting.
  co_await Wait(selfDestryAfter);
  if (hitPoints >= 0.0f) SelfDestruction();
}

void SentryGunHealthNew::ApplyDamage(float amount) {
  // A wreck stays in the world for a while and can still be hit. Stopping here keeps such hits
  // from wrecking it again or paying the points twice. With 300 hit points and 20 damage a hit,
  // the 15th hit is the one that detonates it.
  if (hitPoints <= 0.0f) return;
  hitPoints -= amount;
  if (ManagerScore* score = scoreManager.Get()) score->DrawCrosshair();
  if (hitPoints <= 0.0f) Detonate();
}

void SentryGunHealthNew::Detonate() {
  Wreck();
  if (ManagerScore* score = scoreManager.Get()) score->addScore(pointsToAdd);
}

// The end without a score: it shares Wreck with Detonate but adds no points. Zeroing the hit
// points first makes ApplyDamage ignore later hits, so shooting the remains earns nothing either.
void SentryGunHealthNew::SelfDestruction() {
  hitPoints = 0.0f;
  Wreck();
}

void SentryGunHealthNew::Wreck() {
  World& world = World::Current();
  if (const SceneObject* wreck = destroyParticles.Get())
    world.Instantiate(*wreck, GetTransform().Position(), GetTransform().Rotation());
  if (auto* source = Owner().GetBehaviour<AudioSource>()) source->Play();
  // This write is the whole link to the AI, whose next Update sees the state and takes its wreck
  // branch. The delayed Destroy below leaves it 15 s to play that out.
  if (SentryGunAILogicsNew* brain = sentryGunAI.Get())
    brain->state = SentryGunAILogicsNew::kDestroyed;
  world.Destroy(Owner(), kWreckStays);
}

// --- SpawnSentryGunNew -------------------------------------------------------------------

void SpawnSentryGunNew::Reflect(ClassBuilder<SpawnSentryGunNew>& c) {
  c.Field<&SpawnSentryGunNew::sentryGun>("sentryGun")
      .Field<&SpawnSentryGunNew::sentrySpawnPos>("sentrySpawnPos")
      .Field<&SpawnSentryGunNew::rayDistance>("rayDistance")
      .Field<&SpawnSentryGunNew::playerWeapons>("playerWeapons")
      .Field<&SpawnSentryGunNew::canPlant>("canPlant")
      .Field<&SpawnSentryGunNew::trigger>("trigger")
      .Operation<&SpawnSentryGunNew::InstantSentryGun>("InstantSentryGun");
}

void SpawnSentryGunNew::Awake() {
  if (!playerWeapons)
    playerWeapons = GetTransform().Root().Owner().GetBehaviourInChildren<WeaponsPlayer>(true);
  // A preview placed beside the player offers itself as the inventory's sentry tool, put away
  // until the tool is chosen.
  WeaponsPlayer* weapons = playerWeapons.Get();
  // The preview enters itself only into an empty special list, so tools already there are kept and
  // this object then stays as it was.
  if (weapons && weapons->special.empty()) {
    weapons->special.emplace_back(&Owner());
    if (!weapons->specialSelected) Owner().SetActive(false);
  }
}

void SpawnSentryGunNew::Update() {
  const SceneObject* spot = sentrySpawnPos.Get();
  // An overlap outranks the ground test: while trigger is set the ray is skipped and cannot turn
  // the verdict back to true. Otherwise there must be something within rayDistance below the spot.
  if (!trigger && spot)
    canPlant = Physics::Raycast(spot->transform.Position(), Math::kDown, rayDistance);
  Tint();
  // Comes after the ground test and the tint, so a click is judged by this frame's verdict, the
  // same one the colour shows.
  if (Input::GetButtonDown(kFire1)) InstantSentryGun();
}

void SpawnSentryGunNew::Tint() {
  // Only a change of verdict touches the materials.
  int verdict = canPlant ? 1 : 0;
  // The field starts at -1, which matches neither verdict, so the first call paints the preview.
  if (verdict == tinted_) return;
  tinted_ = verdict;
  std::vector<MeshRenderer*> renderers;
  Owner().GetBehavioursInChildren(renderers, /*includeInactive=*/true);
  for (MeshRenderer* renderer : renderers)
    renderer->GetMaterial().color = canPlant ? kCanPlant : kCannotPlant;
}

// Sets both flags: canPlant blocks placing at once, and trigger keeps Update from overruling it
// until the overlap ends.
void SpawnSentryGunNew::OnTriggerStay(Collider&) {
  canPlant = false;
  trigger = true;
}

void SpawnSentryGunNew::OnTriggerExit(Collider&) {
  // Holds just until the next Update, where the ground ray decides again.
  canPlant = true;
  trigger = false;
}

void SpawnSentryGunNew::InstantSentryGun() {
  if (!canPlant) return;
  const SceneObject* spot = sentrySpawnPos.Get();
  if (const SceneObject* gun = sentryGun.Get(); gun && spot)
    World::Current().Instantiate(*gun, spot->transform.Position(), spot->transform.Rotation());
  // The weapon slot held before is selected again, as a gadget or a firearm depending on the slot,
  // so the player isn't left with the tool in hand.
  if (WeaponsPlayer* weapons = playerWeapons.Get()) {
    int current = weapons->currentWeapon;
    weapons->SelectWeapon(current, current == WeaponsPlayer::kGadgetSlot ? WeaponsPlayer::kGadget
                                                                         : WeaponsPlayer::kFirearm);
    // Awake reads this same flag to decide whether the preview is shown, so it is cleared along
    // with hiding the object.
    weapons->specialSelected = false;
  }
  Owner().SetActive(false);
}

void RegisterSentryGunClasses() {
  RegisterClass<SentryGunAILogicsNew>("SentryGunAILogicsNew");
  RegisterClass<SentryGunHealthNew>("SentryGunHealthNew");
  RegisterClass<SpawnSentryGunNew>("SpawnSentryGunNew");
}
