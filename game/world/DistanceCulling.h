#pragma once
// Drawing and simulating less of the map: CombineMeshes merges the models under its object into
// one per material at the start; LODcontrol shows one of its prepared detail models by
// the main camera's distance; DistanceBaseActivation switches its object on only while the
// player is near, DistanceBaseActivation1 does the same for a soldier's mind and body. Both
// look once a second and keep looking while switched off, so the object returns with the
// player.
#include <vector>

#include "engine/core/Reflection.h"

class Camera;

class CombineMeshes : public Behaviour {
 public:
  void Start() override;

  static void Reflect(ClassBuilder<CombineMeshes>& c);
};

class LODcontrol : public Behaviour {
 public:
  std::vector<float> distRanges;            // ascending limits, metres
  std::vector<Ref<SceneObject>> lodModels;  // one more than the limits: the last is beyond all
  Ref<Camera> playerCam;
  int current = -2;  // the model shown; none yet

  void Start() override;
  void Update() override;
  // The model for a camera `distance` away: the first limit it is below, else the last model.
  int LevelFor(float distance) const;
  // At load: one model more than limits, and limits that ascend.
  std::string CheckTuning(std::string& field) const;

  static void Reflect(ClassBuilder<LODcontrol>& c);
};

class DistanceBaseActivation : public Behaviour {
 public:
  Ref<SceneObject> Player;
  Ref<SceneObject> Thisobj;
  int MinDistance = 0;
  float dis = 0.0f;

  void Start() override;
  void Check();

  static void Reflect(ClassBuilder<DistanceBaseActivation>& c);

 protected:
  // Measures and tells whether the player is near.
  bool PlayerNear();
};

class DistanceBaseActivation1 : public DistanceBaseActivation {
 public:
  Ref<SceneObject> body;  // the soldier's body, shown only near the player

  void Check();

  static void Reflect(ClassBuilder<DistanceBaseActivation1>& c);
};
