#pragma once
// A soldier's weapons: the rifle (hitscan shots with spread, a tracer line, a flash and the
// shot's sound, a magazine and its reload), the aim that points head, body and rifle at the
// target, and the hand grenade, which the soldier lobs through ThrowableExplosive.
#include <string>

#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"

class LineRenderer;

// What a soldier's grenade template carries to be thrown: the copy is made in the soldier's
// hand, then sent on its way. A template without it that has a Rigidbody is simply given the
// velocity.
class ThrowableExplosive {
 public:
  virtual ~ThrowableExplosive() = default;
  // velocity: metres per second, world space.
  virtual void Throw(const Vec3& velocity, SceneObject& thrower) = 0;
};

// The launch velocity that carries a thrown body by `offset` (metres, world space) in
// `flightTime` seconds, under the world's gravity and slowed by the body's linear `drag` as our
// physics steps it: each step of length h scales the velocity by 1 / (1 + drag × h), adds
// gravity × h, then moves the body by velocity × h.
Vec3 LobVelocity(const Vec3& offset, float flightTime, float drag);

struct SoldierShot {
  bool fired = false;
  bool lobbed = false;  // a projectile sent on its way, not a shot that hit at once
  Vec3 from{0.0f};
  Vec3 to{0.0f};                  // where it hit, or where it ran out; where a lob was aimed
  SceneObject* struck = nullptr;  // the collider's object it hit
};

class SoldierGun : public Behaviour {
 public:
  Ref<SceneObject> muzzle;
  float damage = 8.0f;
  float range = 150.0f;
  float fireInterval = 0.11f;  // seconds between shots at least
  int layerMask = int(Physics::kDefaultRaycastLayers);
  int magazine = 30;
  int ammo = 30;
  float reloadTime = 2.4f;
  std::string shotSound = "gunshot_rifle";
  std::string reloadSound = "reload_mag_in";
  float volume = 0.9f;
  Ref<LineRenderer> tracer;
  float tracerTime = 0.04f;
  Ref<SceneObject> flash;       // shown for the tracer's time
  float hearingRadius = 60.0f;  // other soldiers hear the shot this far
  // A launcher instead of a rifle: each shot copies this physics projectile at the muzzle and
  // lobs it onto the aim point, flying lobSpeed metres a second over the ground.
  Ref<SceneObject> projectile;
  float lobSpeed = 15.0f;
  bool reloading = false;
  int shotsFired = 0;

  // One shot towards aimPoint, off by up to spreadDegrees; nothing while disabled, too soon
  // after the last shot, empty (which starts the reload) or reloading.
  SoldierShot Fire(const Vec3& aimPoint, float spreadDegrees);
  Routine Reload();
  void OnDisable() override;
  static void Reflect(ClassBuilder<SoldierGun>& c);

 private:
  Routine ShowTracer();
  void Lob(const SceneObject& original, const Vec3& from, const Vec3& to);
  double nextShotTime_ = 0.0;
};

// After the pose of each frame: the rifle is turned onto the aim point, and the animator's
// look-at turns head and upper body towards it, both by `weight`.
class SoldierAim : public Behaviour {
 public:
  Ref<SceneObject> gun;
  Vec3 aimPoint{0.0f};
  float weight = 0.0f;      // 0 relaxed, 1 aiming
  float bodyWeight = 0.6f;  // share of the turn taken by the upper body
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  static void Reflect(ClassBuilder<SoldierAim>& c);

 private:
  Quat gunRest_{1.0f, 0.0f, 0.0f, 0.0f};  // the rifle's own rotation in the hand
};
