#pragma once
// MeleeKnifeNew: the quick knife, on the world camera. The gun or gadget in hand lowers itself
// and sends "KnifeAttack"; for the 0.3 s of the strike the knife is shown and a ray from the
// camera toward the blade point is tested every frame. Within reach it damages what it touches
// once per strike (the collider last damaged is remembered), leaves particles by surface,
// sounds, and pushes loose bodies along the slash. The knife is put away `waitTime` after the
// strike.
#include <string>

#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"

class Animation;
class AudioSource;

class MeleeKnifeNew : public Behaviour {
 public:
  float damage = 300.0f;          // per struck collider
  float force = 500.0f;           // push on a struck body, along the knife's right
  float knifeAttackRange = 3.0f;  // hits at this distance or farther do not count
  float waitTime = 1.0f;          // seconds the knife stays in view after the strike
  Ref<SceneObject> knifeGO;       // the knife model: its renderers show and hide together
  Ref<Animation> anim;            // the knife arm
  std::string knifeAnimation;     // played at speed 3
  Ref<Animation> cameraKnAnim;    // the camera
  std::string cameraKnifeAnim;    // played at speed 1
  Ref<SceneObject> go;            // the blade point the ray aims at
  int layerMask = int(Physics::kDefaultRaycastLayers);
  Ref<SceneObject> defaultParticles, bloodParticles, woodParticles, metalParticles,
      concreteParticles;        // templates
  float effectLifetime = 2.0f;  // seconds a copied effect stays on what was struck
  std::string slash, audioConcrete, audioEnemy, audioMetal;  // clips
  // Run-time.
  bool attack = false;  // the strike window is open
  int id = 0;           // collider last damaged in this strike, 0 for none

  void Awake() override;
  void Update() override;
  Routine KnifeAttack();
  void KnifeDamage(const RaycastHit& knifeHit);
  void PlayAudioClip(const std::string& clip, const Vec3& position, float volume);

  static void Reflect(ClassBuilder<MeleeKnifeNew>& c);

 private:
  void ShowKnife(bool show);
  void Strike(const RaycastHit& knifeHit);
  void Mark(const Ref<SceneObject>& effect, const RaycastHit& knifeHit);
  void SoundIfIdle(const std::string& clip, float volume, bool loop);
  AudioSource* Source() const;

  bool shown_ = true;  // so the first hide reaches every renderer
  int strikes_ = 0;    // a strike started during another's follow-through keeps the knife up
};
