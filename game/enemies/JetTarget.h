#pragma once
// What makes an enemy jet a target. JetDamageNew holds its hit points, flashes the hit marker,
// pays the kill and swaps the jet for a falling wreck and an explosion. KeepSizeNew is the
// lock-on sign hung on the jet: it faces the camera, stays the same size on screen at any
// distance, and reads the jet's name to show the locking look ("Jet"), the locked look
// ("JetLock") or nothing.
#include <string>

#include "engine/core/Reflection.h"

class ManagerScore;
class MeshRenderer;

class JetDamageNew : public Behaviour {
 public:
  float hitPoints = 500.0f;
  Ref<SceneObject> deadReplacement;  // wreck template with a rigid body
  Ref<SceneObject> explosion;
  Ref<SceneObject> pos;  // where the wreck and the explosion appear
  Ref<ManagerScore> scoreManager;
  std::string ScoreGOName = "ScoreManager";
  int rewardPoints = 500;

  void Awake() override;
  void ApplyDamage(float damage);
  void Replace(int temp);

  static void Reflect(ClassBuilder<JetDamageNew>& c);
};

class KeepSizeNew : public Behaviour {
 public:
  float adjust = 0.02f;  // size per metre of distance
  Ref<SceneObject> cam;
  Ref<SceneObject> col;        // the jet whose name is watched
  std::string hitTexture;      // material while locking
  std::string hitLockTexture;  // material once locked

  void Start() override;
  void LateUpdate() override;

  static void Reflect(ClassBuilder<KeepSizeNew>& c);

 private:
  enum class Look { Hidden, Locking, Locked };
  void Show(Look look);
  Look shown_ = Look::Locked;  // anything but what the first frame shows
};
