#pragma once
// A nav-mesh agent: walks its object to a destination over the mesh, steering around walls and
// the other agents (the world's NavSystem moves all agents together after the per-frame hooks).
// The agent owns its object's position while updatePosition is set; moving the transform from
// outside counts as a warp to the new spot.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

template <class T>
class ClassBuilder;

class NavMeshAgent : public Behaviour {
 public:
  float speed = 3.5f;             // top speed, metres per second
  float acceleration = 8.0f;      // metres per second squared
  float angularSpeed = 120.0f;    // degrees per second of turning towards the way it goes
  float stoppingDistance = 0.0f;  // stops this far short of the destination
  float radius = 0.5f;
  float height = 2.0f;
  bool isStopped = false;  // brakes to a halt and keeps its path
  bool updatePosition = true;
  bool updateRotation = true;

  // Read: refreshed every frame.
  Vec3 destination{0.0f};
  Vec3 velocity{0.0f};
  float remainingDistance = 0.0f;  // along the path; infinite while it is being searched
  bool hasPath = false;
  bool pathPending = false;

  // True when the walk is asked for now; false when the point is off the mesh. An agent not
  // yet on a mesh keeps the destination (false) and asks for it once it is on one.
  bool SetDestination(const Vec3& target);
  void ResetPath();
  // Moves the agent to the nearest mesh point; false when there is none.
  bool Warp(const Vec3& position);
  bool IsOnNavMesh() const { return crowdIndex_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(ClassBuilder<NavMeshAgent>& c);

 private:
  friend class NavCrowd;
  int crowdIndex_ = -1;
  bool wantsDestination_ = false;  // a destination to (re)request once on the mesh
  Vec3 writtenPosition_{0.0f};     // where the crowd last put the transform
  // Parameters last given to the crowd, to send only changes.
  float sentSpeed_ = -1.0f, sentAcceleration_ = -1.0f, sentRadius_ = -1.0f, sentHeight_ = -1.0f;
};
