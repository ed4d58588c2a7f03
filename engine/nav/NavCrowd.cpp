/*
 * Moves a world's nav mesh agents through one Detour crowd. Each Update joins agents still off the
 * mesh, warps those whose transform was moved from outside, sends changed parameters, steps the
 * crowd once and copies the results back. An agent's crowdIndex_ names its crowd slot, and -1
 * means it has none. Initialising the crowd voids every index, so SetMesh and Grow clear them all
 * before anyone joins. The list holds plain pointers, so an agent has to leave it through Remove
 * or DetachAll before it is destroyed.
 */
#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <limits>

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshInternal.h"

namespace {
constexpr int kFirstCapacity = 64;
// Agents wider than this still walk, but see their neighbours late.
constexpr float kMaxAgentRadius = 2.0f;
// Sent for every agent; ParamsOf adds obstacle avoidance only while the agent is not braking.
constexpr unsigned char kSteering = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                                    DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;

Vec3 ToVec3(const float* v) {
  return {v[0], v[1], v[2]};
}

bool Searching(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}
}  // namespace

struct NavCrowd::Impl {
  const NavMesh* mesh = nullptr;
  dtCrowd* crowd = dtAllocCrowd();
  int capacity = 0;
  std::vector<NavMeshAgent*> agents;

  ~Impl() { dtFreeCrowd(crowd); }

  // Braking for isStopped or the stopping distance keeps the path; it only takes the speed.
  static bool Braking(const NavMeshAgent& agent) {
    // The distance counts only once a path is ready. An agent without a path has a remaining
    // distance of 0, which would otherwise read as having arrived.
    return agent.isStopped || (agent.hasPath && !agent.pathPending &&
                               agent.remainingDistance <= agent.stoppingDistance);
  }

  static dtCrowdAgentParams ParamsOf(NavMeshAgent& agent) {
    dtCrowdAgentParams p{};
    p.radius = agent.radius;
    p.height = agent.height;
    p.maxAcceleration = agent.acceleration;
    bool braking = Braking(agent);
    p.maxSpeed = braking ? 0.0f : std::max(0.0f, agent.speed);
    // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and 15
    // along the path.
    p.collisionQueryRange = agent.radius * 12.0f;
    p.pathOptimizationRange = agent.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = braking ? kSteering : kSteering | DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = &agent;
    return p;
  }

  // Empties the crowd as well as sizing it, so callers must reset the agents' indices and join
  // them again. The avoidance values are set after init, which puts Detour's defaults back. Slot 0
  // of both the avoidance settings and the filters is the one ParamsOf selects.
  void Init(int newCapacity) {
    capacity = newCapacity;
    crowd->init(capacity, kMaxAgentRadius, NavMeshAccess::Detour(*mesh));
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    dtQueryFilter* filter = crowd->getEditableFilter(0);
    filter->setIncludeFlags(kNavWalkableFlag);
  }

  // Puts an agent into the crowd where its object stands; it waits off the mesh if too far.
  void Join(NavMeshAgent& agent) {
    // Cleared first, so an early return leaves the agent marked as off the mesh and Update tries
    // again on its next run.
    agent.crowdIndex_ = -1;
    if (!mesh) return;
    NavLocation at;
    if (!mesh->Locate(agent.GetTransform().Position(), at)) return;
    dtCrowdAgentParams params = ParamsOf(agent);
    int index = crowd->addAgent(&at.position.x, &params);
    // A negative index means that no slot is free.
    if (index < 0) {
      Grow();
      return;  // Grow re-joins everyone, this agent included
    }
    agent.crowdIndex_ = index;
    Remember(agent, params);
    // The snapped position is also remembered below, so that Update does not take the snap for a
    // move made from outside.
    if (agent.updatePosition) agent.GetTransform().SetPosition(at.position);
    agent.writtenPosition_ = at.position;
    // Picks up a destination that was set while the agent was off the mesh, or that was lost when
    // the crowd was initialised again.
    if (agent.wantsDestination_) Request(agent, agent.destination);
  }

  // Doubles the room, for example from 64 to 128. Every index is cleared before the first Join
  // because the old ones point into the emptied crowd; destinations are requested again as each
  // agent joins.
  void Grow() {
    Init(capacity * 2);
    for (NavMeshAgent* agent : agents) agent->crowdIndex_ = -1;
    for (NavMeshAgent* agent : agents) Join(*agent);
  }

  static void Remember(NavMeshAgent& agent, const dtCrowdAgentParams& params) {
    agent.sentSpeed_ = params.maxSpeed;
    agent.sentAcceleration_ = agent.acceleration;
    agent.sentRadius_ = agent.radius;
    agent.sentHeight_ = agent.height;
  }

  // Needs a mesh and a valid crowd index. A target off the mesh drops the wish, so later joins do
  // not ask for it again.
  bool Request(NavMeshAgent& agent, const Vec3& target) {
    NavLocation at;
    if (!mesh->Locate(target, at)) {
      agent.wantsDestination_ = false;
      return false;
    }
    crowd->requestMoveTarget(agent.crowdIndex_, dtPolyRef(at.polygon), &at.position.x);
    agent.destination = at.position;
    // Set here rather than at the next ReadBack, so a caller checking the distance right after the
    // request does not see the old path's value and think the agent has arrived.
    agent.pathPending = true;
    agent.hasPath = false;
    agent.remainingDistance = std::numeric_limits<float>::infinity();
    return true;
  }

  void SyncParameters(NavMeshAgent& agent) {
    dtCrowdAgentParams params = ParamsOf(agent);
    // Compares the speed as sent, not agent.speed: braking sends 0, so a stop or a restart shows
    // up as a change too.
    if (params.maxSpeed == agent.sentSpeed_ && agent.acceleration == agent.sentAcceleration_ &&
        agent.radius == agent.sentRadius_ && agent.height == agent.sentHeight_)
      return;
    crowd->updateAgentParameters(agent.crowdIndex_, &params);
    Remember(agent, params);
  }

  // Adds up the legs from the agent through the corners the crowd currently knows. When those stop
  // short of the path's end, the rest is taken as a straight line to the target, so the result can
  // be too low on a winding path. Legs of 3 and 4 with the target 10 beyond the last corner give
  // 17.
  static float Remaining(const dtCrowdAgent& a) {
    float distance = 0.0f;
    Vec3 previous = ToVec3(a.npos);
    for (int i = 0; i < a.ncorners; ++i) {
      Vec3 corner = ToVec3(&a.cornerVerts[i * 3]);
      distance += glm::distance(previous, corner);
      previous = corner;
    }
    if (a.ncorners == 0 || !(a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END))
      distance += glm::distance(previous, ToVec3(a.targetPos));
    return distance;
  }

  static void ReadBack(NavMeshAgent& agent, const dtCrowdAgent& a, float deltaTime) {
    agent.velocity = ToVec3(a.vel);
    agent.pathPending = Searching(a.targetState);
    agent.hasPath = a.targetState == DT_CROWDAGENT_TARGET_VALID && a.corridor.getPathCount() > 0;
    if (agent.hasPath)
      agent.remainingDistance = Remaining(a);
    else
      agent.remainingDistance = agent.pathPending ? std::numeric_limits<float>::infinity() : 0.0f;
    Transform& transform = agent.GetTransform();
    if (agent.updatePosition) {
      agent.writtenPosition_ = ToVec3(a.npos);
      transform.SetPosition(agent.writtenPosition_);
    }
    // Height is dropped so that slopes do not tilt the agent. The limit is on the squared speed:
    // below 0.1 units per second the agent keeps its facing, which also avoids normalizing a zero
    // vector.
    Vec3 flat(agent.velocity.x, 0.0f, agent.velocity.z);
    if (agent.updateRotation && glm::dot(flat, flat) > 0.01f) {
      Quat facing = Math::LookRotation(glm::normalize(flat));
      transform.SetRotation(
          Math::RotateTowards(transform.Rotation(), facing, agent.angularSpeed * deltaTime));
    }
  }
};

NavCrowd::NavCrowd() : impl_(std::make_unique<Impl>()) {}
NavCrowd::~NavCrowd() = default;

// With a null mesh the agents stay listed without an index and join when a mesh is set. Capacity
// starts at 64 or its last value and doubles to fit, so 100 agents get 128 slots.
void NavCrowd::SetMesh(const NavMesh* mesh) {
  impl_->mesh = mesh;
  for (NavMeshAgent* agent : impl_->agents) agent->crowdIndex_ = -1;
  if (!mesh) return;
  // Room for everyone up front: growing re-joins all agents, which must not happen mid-loop.
  int capacity = std::max(kFirstCapacity, impl_->capacity);
  while (capacity < int(impl_->agents.size())) capacity *= 2;
  impl_->Init(capacity);
  for (NavMeshAgent* agent : impl_->agents) impl_->Join(*agent);
}

void NavCrowd::Add(NavMeshAgent& agent) {
  // Adding an agent twice would have it updated twice per frame, so a repeat is ignored.
  if (std::find(impl_->agents.begin(), impl_->agents.end(), &agent) != impl_->agents.end()) return;
  impl_->agents.push_back(&agent);
  if (impl_->mesh) impl_->Join(agent);
}

void NavCrowd::Remove(NavMeshAgent& agent) {
  auto found = std::find(impl_->agents.begin(), impl_->agents.end(), &agent);
  if (found == impl_->agents.end()) return;
  *found = impl_->agents.back();
  // The last agent has taken the freed place, so removal does not keep the list's order.
  impl_->agents.pop_back();
  if (agent.crowdIndex_ >= 0 && impl_->mesh) impl_->crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
}

void NavCrowd::DetachAll() {
  for (NavMeshAgent* agent : impl_->agents) agent->crowdIndex_ = -1;
  impl_->agents.clear();
}

bool NavCrowd::SetDestination(NavMeshAgent& agent, const Vec3& target) {
  // Stored before the index check: for an agent off the mesh this returns false, yet the agent
  // sets out once it joins.
  agent.destination = target;
  agent.wantsDestination_ = true;
  if (agent.crowdIndex_ < 0) return false;
  return impl_->Request(agent, target);
}

void NavCrowd::ResetPath(NavMeshAgent& agent) {
  agent.wantsDestination_ = false;
  agent.hasPath = false;
  agent.pathPending = false;
  agent.remainingDistance = 0.0f;
  if (agent.crowdIndex_ >= 0) impl_->crowd->resetMoveTarget(agent.crowdIndex_);
}

// Leaves the crowd and joins again at the new place, which also requests a wanted destination
// anew. The transform is set first because Join reads it. If no mesh is near, the object stays at
// the given position and the result is false.
bool NavCrowd::Warp(NavMeshAgent& agent, const Vec3& position) {
  Transform& transform = agent.GetTransform();
  transform.SetPosition(position);
  if (!impl_->mesh) return false;
  if (agent.crowdIndex_ >= 0) impl_->crowd->removeAgent(agent.crowdIndex_);
  impl_->Join(agent);
  return agent.crowdIndex_ >= 0;
}

void NavCrowd::Update(float deltaTime) {
  Impl& m = *impl_;
  if (!m.mesh || m.agents.empty() || deltaTime <= 0.0f) return;
  for (size_t i = 0; i < m.agents.size(); ++i) {
    NavMeshAgent& agent = *m.agents[i];
    if (agent.crowdIndex_ < 0) {
      m.Join(agent);
      continue;
    }
    if (agent.updatePosition) {
      Vec3 position = agent.GetTransform().Position();
      Vec3 moved = position - agent.writtenPosition_;
      // The limit is squared: a shift of more than 1 cm from the position last written counts as a
      // move from outside.
      if (glm::dot(moved, moved) > 1e-4f) {
        Warp(agent, position);
        // Join has already sent fresh parameters, so there is nothing to sync.
        continue;
      }
    }
    m.SyncParameters(agent);
  }
  m.crowd->update(deltaTime, nullptr);
  for (NavMeshAgent* agent : m.agents) {
    if (agent->crowdIndex_ < 0) continue;
    m.ReadBack(*agent, *m.crowd->getAgent(agent->crowdIndex_), deltaTime);
  }
}
