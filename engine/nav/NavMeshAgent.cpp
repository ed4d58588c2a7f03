/*
 * Connects an agent to its world's crowd, which does the steering. Enabling adds the agent to the
 * NavCrowd and disabling removes it; in between, destination, reset and warp calls are forwarded
 * there. Each call looks up the NavSystem afresh, and when the world has none the agent's own
 * fields are set instead.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavSystem.h"

void NavMeshAgent::Reflect(ClassBuilder<NavMeshAgent>& c) {
  c.Field<&NavMeshAgent::speed>("speed")
      .Field<&NavMeshAgent::acceleration>("acceleration")
      .Field<&NavMeshAgent::angularSpeed>("angularSpeed")
      .Field<&NavMeshAgent::stoppingDistance>("stoppingDistance")
      .Field<&NavMeshAgent::radius>("radius")
      .Field<&NavMeshAgent::height>("height")
      .Field<&NavMeshAgent::isStopped>("isStopped")
      .Field<&NavMeshAgent::updatePosition>("updatePosition")
      .Field<&NavMeshAgent::updateRotation>("updateRotation")
      .Field<&NavMeshAgent::destination>("destination")
      .Field<&NavMeshAgent::velocity>("velocity")
      .Field<&NavMeshAgent::remainingDistance>("remainingDistance")
      .Field<&NavMeshAgent::hasPath>("hasPath")
      .Field<&NavMeshAgent::pathPending>("pathPending")
      .Operation<&NavMeshAgent::ResetPath>("ResetPath");
}

void NavMeshAgent::OnEnable() {
  if (NavSystem* nav = NavSystem::Of(Owner().GetWorld())) nav->Crowd().Add(*this);
}

void NavMeshAgent::OnDisable() {
  if (NavSystem* nav = NavSystem::Of(Owner().GetWorld())) nav->Crowd().Remove(*this);
  // Cleared even without a NavSystem, since IsOnNavMesh tests this index for being at least 0.
  crowdIndex_ = -1;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  NavSystem* nav = NavSystem::Of(Owner().GetWorld());
  if (!nav) {
    // Kept with the flag raised so the request can be made later; false means that no walk has
    // started.
    destination = target;
    wantsDestination_ = true;
    return false;
  }
  return nav->Crowd().SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
  if (NavSystem* nav = NavSystem::Of(Owner().GetWorld())) {
    nav->Crowd().ResetPath(*this);
  } else {
    wantsDestination_ = false;
    hasPath = pathPending = false;
    remainingDistance = 0.0f;
  }
}

bool NavMeshAgent::Warp(const Vec3& position) {
  if (NavSystem* nav = NavSystem::Of(Owner().GetWorld())) return nav->Crowd().Warp(*this, position);
  // With no mesh to snap to, the object goes exactly to the given position.
  GetTransform().SetPosition(position);
  return false;
}
