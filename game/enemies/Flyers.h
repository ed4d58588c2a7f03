#pragma once
// Things that fly routes of points. FollowWaypointsNew flies an enemy jet round its loop of
// waypoints, banking its model into the turns, and drops two flares each time a homing rocket
// closing in tells it so ("ChangeTarget"); a flare is named "AntiRocket", which lures rockets
// away, and the jet renames itself "JetAI", which drops any lock on it. EagleMover flies a bird
// from point to point.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class FollowWaypointsNew : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> waypoint;  // the loop; at least two
  int currentWaypoint = 0;
  float speed = 60.0f;
  float rotationSpeed = 0.5f;
  Ref<SceneObject> jetModel;  // banked in turns
  float tiltSpeed = 1.0f;
  float takeNextWPTimer = 0.0f;
  Ref<SceneObject> antiRocket;  // flare template, a rigid body
  bool enabledAntiRocket = true;
  std::string GOTarget = "JetAI";
  std::string AntiGOTarget = "AntiRocket";
  float flareLifetime = 6.0f;  // seconds a dropped flare burns

  void Update() override;
  Routine ChangeTarget();

  static void Reflect(ClassBuilder<FollowWaypointsNew>& c);

 private:
  void NextWaypoint();
};

class EagleMover : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> Targets;
  int CurrentTargetNumber = 0;
  float speed = 8.0f;
  float step = 0.0f;

  void Update() override;

  static void Reflect(ClassBuilder<EagleMover>& c);
};
