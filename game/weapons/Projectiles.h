#pragma once
// Projectiles and what they leave behind. A shot is a short-lived object copied at the muzzle
// and configured by the by-name message "SetUp" (layouts in WeaponTypes.h). It is no physics
// body: it moves itself each frame under its velocity and gravity and sweeps the step with a
// ray, so nothing is skipped however fast it flies.
//
// BulletNew, the advanced bullet, pays its penetration budget to pass objects carrying a
// PenetrationNew, leaves an entry and an exit mark (BulletMarksNew) chosen by the surface's tag,
// pushes loose bodies and sends "ApplyDamage" upward from each collider it enters.
// BulletSimpleNew stops at the first surface and drops an impact effect chosen by the tag.
// Bullet is a visual that removes itself at once; PlayShellDropSoundNew sounds a spent case
// landing on the ground.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"
#include "game/core/Vocabulary.h"

// Where marks and impact effects hang on what was hit: an unscaled anchor below it. Directly
// below a wall scaled (14, 4, 0.4), a mark turned to face the wall would be stretched along the
// wall's height.
Transform& MarkAnchor(SceneObject& target);

// What sticks into a hit body (an arrow, a sticky bomb) rides on its anchor there, and goes when
// the anchor does.
void RideAnchor(SceneObject& rider, const Ref<SceneObject>& anchor);

// The flight step every projectile kind shares. The caller has advanced `newPos`; the segment
// from `oldPos` is swept with one ray against `layerMask`, and on a hit `newPos` is pulled back
// to the hit point. `travel` is the unit direction of the segment (`forward` when it is empty).
bool SweepFlight(const Vec3& oldPos, Vec3& newPos, const Vec3& forward, uint32_t layerMask,
                 RaycastHit& hit, Vec3& travel);
// Ends the step: the old position is where the projectile was, and it moves to `newPos`.
void FinishFlight(Transform& projectile, Vec3& oldPos, const Vec3& newPos);

// A copy of `original` at the point, its up axis along the normal, attached to what was hit.
SceneObject& AttachAt(const SceneObject& original, const Vec3& point, const Vec3& normal,
                      SceneObject& attachTo);
// The push of a projectile on a loose body: along the flight and a quarter of it upward.
void Push(Rigidbody* body, float impactForce, const Vec3& travel, const Vec3& point);
// The impact effect a simpler projectile leaves on a surface of that tag: one of its
// templates, or null (no effect for the tag, or the template is not set). Without `glass` glass
// takes no effect.
const SceneObject* ImpactEffectFor(Name tag, const Ref<SceneObject>& concrete,
                                   const Ref<SceneObject>& blood, const Ref<SceneObject>& wood,
                                   const Ref<SceneObject>& metal, const Ref<SceneObject>* glass);
// The start of a simple bullet's or an arrow's flight: its scatter, both positions where it
// is, its velocity along its forward at `speed`, and its removal after `lifetime` seconds.
void StartSimpleFlight(Behaviour& projectile, float spread, float speed, float lifetime,
                       Vec3& direction, Vec3& velocity, Vec3& newPos, Vec3& oldPos);
// Element `index` of a "SetUp" array, 0 when it is shorter.
float SetUpElement(const std::vector<float>& info, int index);

class BulletNew : public Behaviour {
 public:
  // From "SetUp".
  float damage = 0.0f;
  float impactForce = 0.0f;
  float maxHits = 0.0f;  // penetration budget
  float bulletGravity = 0.0f;
  float spread = 0.0f;  // largest sideways speed added to the flight
  float speed = 0.0f;
  // Set in the template.
  float destroyBulletAfter = 0.0f;
  Ref<SceneObject> bulletMarksTemplate;
  Ref<SceneObject> rotate;  // visual, hidden until set up
  bool bulletRotation = false;
  int layerMask = int(Physics::kDefaultRaycastLayers);
  // Run-time.
  Vec3 velocity{0.0f};
  Vec3 direction{0.0f};
  Vec3 newPos{0.0f};
  Vec3 oldPos{0.0f};
  bool hasHit = false;
  bool penetrated = false;  // an entry waits for its exit mark
  RaycastHit hit;
  HitTypeBullet hitType = HitTypeBullet::CONCRETE;
  int id = 0;   // collider last entered
  int id2 = 0;  // collider last left

  void Awake() override;
  void Update() override;
  void SetUp(const std::vector<float>& info);

  static void Reflect(ClassBuilder<BulletNew>& c);

 private:
  void EntryHit(const Vec3& travel);
  void ExitHit();
  void LeaveMark(HitTypeBullet surface, int typeOfProjectile);
};

class BulletSimpleNew : public Behaviour {
 public:
  // From "SetUp".
  float damage = 0.0f;
  float impactForce = 0.0f;
  float spread = 0.0f;
  float speed = 0.0f;
  // Set in the template.
  float bulletGravity = 0.0f;
  float destroyBulletAfter = 0.0f;
  Ref<SceneObject> tracer;  // visual, shown 0.02 s after set-up
  int layerMask = int(Physics::kDefaultRaycastLayers);
  Ref<SceneObject> Concrete, Wood, Metal, Blood, Glass;  // impact effect templates
  float effectLifetime = 5.0f;  // seconds an impact effect stays on what was hit
  // Run-time.
  Vec3 velocity{0.0f};
  Vec3 direction{0.0f};
  Vec3 newPos{0.0f};
  Vec3 oldPos{0.0f};
  RaycastHit hit;

  void Awake() override;
  void Update() override;
  Routine SetUp(std::vector<float> info);

  static void Reflect(ClassBuilder<BulletSimpleNew>& c);

 private:
  void Impact(const Vec3& travel);
  bool setUp_ = false;
};

// Marks an object that bullets may pass through, for `count` of their budget.
class PenetrationNew : public Behaviour {
 public:
  int count = 1;
  static void Reflect(ClassBuilder<PenetrationNew>& c);
};

// The impact mark: a decal on its renderer, particles, a sound, chosen by the surface.
class BulletMarksNew : public Behaviour {
 public:
  static constexpr int kEntry = 1;  // with sound
  static constexpr int kExit = 3;   // silent

  std::vector<std::string> concrete, wood, metal, glass;  // decal textures
  std::string transparent;                                // where no visible decal is wanted
  std::vector<Ref<SceneObject>> ConcreteParticles, WoodParticles, MetalParticles, BloodParticles;
  std::vector<std::string> hitWoodSound, hitMetalSound, hitConcreteSound;
  float hitVolume = 1.0f;
  float destroyAfter = 10.0f;  // seconds the mark stays

  void BulletHitObject(HitTypeBullet HitObject, int TypeOfProjectile);

  static void Reflect(ClassBuilder<BulletMarksNew>& c);

 private:
  // Copies a random particle template at the mark; they go when the mark goes.
  bool Particles(const std::vector<Ref<SceneObject>>& templates);
  void Sound(const std::vector<std::string>& clips, float volume);
};

// A visual that removes its own object 0.05 s after creation.
class Bullet : public Behaviour {
 public:
  void Awake() override;
};

// On the physical shell: removed 10 s after creation; sounds once on touching the "Ground".
class PlayShellDropSoundNew : public Behaviour {
 public:
  std::vector<std::string> shellDropSound;
  bool once = false;

  void Awake() override;
  void OnCollisionEnter(const Collision& collision) override;

  static void Reflect(ClassBuilder<PlayShellDropSoundNew>& c);
};
