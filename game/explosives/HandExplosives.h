#pragma once
// The player's hand explosives: one kind at a time (grenades, claymore mines or sticky bombs)
// with one shared count. Whatever is in the hands (a firearm or the C4 gadget) reads the grenade
// key and starts the rig's Pull and Throw routines:
//   key down (holder idle, kind set, count left): the holder puts its own weapon away and
//     Pull(1) brings the explosive up, then readyToThrow;
//   key up or not held while readyToThrow: Throw(2) throws the grenade or sticky bomb, or
//     plants the claymore, and the holder's weapon comes back a second later.
//
// GrenadeNew is a physics body that explodes after its fuse; StickGrenadeScriptNew flies its
// own ballistic path, sticks to what it meets, beeps faster and faster and explodes. Both go off
// 0.1 s after any "ApplyDamage", so blasts chain.
#include <string>

#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Gui.h"
#include "game/soldiers/SoldierCombat.h"

class Rigidbody;
class SphereCollider;
class Text;

enum class Exposives : int { NONE = 0, GRENADES = 1, CLAYMORE = 2, STICKY = 3 };

class ScriptExplosives : public Behaviour {
 public:
  static constexpr int kPull = 1;
  static constexpr int kThrow = 2;

  Exposives explType = Exposives::GRENADES;
  int grenadeCount = 3;
  Ref<SceneObject> grenade;
  Ref<SceneObject> stickyGrenade;
  Ref<SceneObject> claymore;
  Ref<SceneObject> spawnPos;  // its forward is the throw direction
  Ref<SceneObject> spawner;   // where claymores are put down from
  float maxThrowForce = 0.0f;
  float throwForce = 0.0f;
  std::string throwSound, pullSound;
  std::string grenadePull = "GrenadePull";
  std::string grenadeThrow = "GrenadeThrow";
  std::string claymoreDraw = "ClaymoreDraw";
  std::string claymorePlant = "ClaymorePlant";
  Ref<SceneObject> grenadeAnimations, claymoreAnimations, stickGrenadeAnim;
  Ref<SceneObject> grenadeGO, claymoreGO, stickGrenadeGO;
  Ref<SceneObject> mainCamera;  // its pitch sets the throw force
  Ref<Text> grenadeText;
  bool pull = false;
  bool readyToThrow = false;
  bool throwing = false;

  void Awake() override;
  void Update() override;

  virtual Routine Pull(int status);
  Routine Throw(int status);
  // Shows or hides every renderer of the object and its children.
  static void RendererBool(bool status, SceneObject* object);

  static void Reflect(ClassBuilder<ScriptExplosives>& c);

 private:
  void PlaySound(const std::string& clip, float volume);
  struct KindModels {
    SceneObject* hand = nullptr;
    SceneObject* shown = nullptr;
  };
  KindModels Models() const;
  int shownCount_ = -1;  // what the label says, so it is rewritten only on a change
};

// The older hands: the same, but a pull that comes while one is in progress is dropped rather
// than delayed a frame, and the explosives left are drawn as icons in the screen's bottom right.
class Explosives : public ScriptExplosives {
 public:
  std::string grenadeIcon, stickyIcon, claymoreIcon;  // textures

  Routine Pull(int status) override;
  void OnGUI() override;

  struct Icons {
    int count = 0;
    GuiRect rects[3];
  };
  // Where the icons go on a screen of width by height pixels.
  static Icons IconsFor(Exposives kind, int count, float width, float height);

  static void Reflect(ClassBuilder<Explosives>& c);
};

class GrenadeNew : public Behaviour, public ThrowableExplosive {
 public:
  float explodeAfter = 3.0f;
  Ref<SceneObject> explosion;
  Ref<SceneObject> explosion2;
  std::string soundHit;
  float modifier = 0.0f;  // speed / 100

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

  Routine ApplyDamage(int damage);
  // A soldier's lob: it flies at that velocity and passes through the thrower.
  void Throw(const Vec3& velocity, SceneObject& thrower) override;

  static void Reflect(ClassBuilder<GrenadeNew>& c);

 private:
  Routine Fuse();
  void Explode();
  Rigidbody* body_ = nullptr;
  SphereCollider* sphere_ = nullptr;
};

class StickGrenadeScriptNew : public Behaviour {
 public:
  float speed = 0.0f;
  float grenadeGravity = 0.0f;
  int layerMask = int(Physics::kDefaultRaycastLayers);
  std::string soundHit;
  float explodeAfter = 0.0f;
  float timer = 0.0f;   // the beep interval; shrinks by a tenth of its start at each beep
  float timer2 = 0.0f;  // its start
  std::string soundBeep;
  Ref<SceneObject> lightPos;
  Ref<SceneObject> explosion;
  Vec3 velocity{0.0f};
  Vec3 newPos{0.0f};
  Vec3 oldPos{0.0f};
  bool hasHit = false;
  Ref<SceneObject> follow;
  Ref<SceneObject> object;

  void Awake() override;
  void Update() override;
  // The anchor goes with the bomb.
  void OnDestroy() override;

  Routine Activate(SceneObject* connectedObject);
  Routine DestroyNow();
  Routine ApplyDamage();

  static void Reflect(ClassBuilder<StickGrenadeScriptNew>& c);

 private:
  void Explode();
  void Blink(bool on);
};
