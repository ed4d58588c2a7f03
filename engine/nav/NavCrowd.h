#pragma once
// Within engine/nav only: the crowd that moves every enabled NavMeshAgent of a world together,
// steering each around walls and the others. The agents rejoin it whenever the mesh changes.
#include <memory>

#include "engine/core/Math.h"

class NavMesh;
class NavMeshAgent;

class NavCrowd {
 public:
  NavCrowd();
  ~NavCrowd();
  // Null: no mesh; the agents wait off it.
  void SetMesh(const NavMesh* mesh);
  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  // Forgets every agent without touching it (the system is going away).
  void DetachAll();
  bool SetDestination(NavMeshAgent& agent, const Vec3& target);
  void ResetPath(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, const Vec3& position);
  void Update(float deltaTime);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
