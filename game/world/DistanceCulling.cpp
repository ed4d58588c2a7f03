/*
 * Switches models, objects and soldier parts by distance, and starts the mesh merge. LODcontrol
 * measures every Update but touches its models only when the level changes, with current as its
 * memory. The two activation classes share Start and PlayerNear and differ in Check, which runs on
 * a repeating timer and decides what is switched.
 */
#include "game/world/DistanceCulling.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Vocabulary.h"
#include "game/soldiers/SoldierAI.h"
#include "game/soldiers/SoldierHealth.h"

namespace {
constexpr float kCheckSeconds = 1.0f;
const Name kCheck{"Check"};

}  // namespace

// --- CombineMeshes -------------------------------------------------------------------------

void CombineMeshes::Start() {
  CombineMeshesUnder(Owner());
}

void CombineMeshes::Reflect(ClassBuilder<CombineMeshes>&) {}

// --- LODcontrol --------------------------------------------------------------------------

void LODcontrol::Start() {
  // Hiding all the models relies on current starting at a value that is no level: if it already
  // equalled the first level found, Update would return early and show nothing.
  if (!playerCam) playerCam = Camera::Main();
  for (const Ref<SceneObject>& model : lodModels)
    if (SceneObject* object = model.Get()) object->SetActive(false);
}

// The comparison is strict, so a distance equal to a limit belongs to the next model. With limits
// 20 and 50, 19 gives 0, 20 gives 1 and 60 gives 2.
int LODcontrol::LevelFor(float distance) const {
  for (size_t i = 0; i < distRanges.size(); ++i)
    if (distance < distRanges[i]) return int(i);
  return int(distRanges.size());
}

void LODcontrol::Update() {
  // The camera taken on the first frame, or whichever is main now if that one is gone.
  Camera* camera = playerCam.Get();
  if (!camera) {
    playerCam = Camera::Main();
    camera = playerCam.Get();
  }
  if (!camera) return;
  int level =
      LevelFor(Math::Distance(camera->GetTransform().Position(), GetTransform().Position()));
  if (level == current) return;
  if (size_t(level) < lodModels.size())
    if (SceneObject* shown = lodModels[size_t(level)].Get()) shown->SetActive(true);
  // Skipped on the first change, when current is still negative and no model has been shown.
  if (current >= 0 && size_t(current) < lodModels.size())
    if (SceneObject* hidden = lodModels[size_t(current)].Get()) hidden->SetActive(false);
  current = level;
}

void LODcontrol::Reflect(ClassBuilder<LODcontrol>& c) {
  c.Field<&LODcontrol::distRanges>("distRanges")
      .Field<&LODcontrol::lodModels>("lodModels")
      .Field<&LODcontrol::playerCam>("playerCam")
      .Field<&LODcontrol::current>("current")
      .LoadCheck<&LODcontrol::CheckTuning>();
}

// Sets field before each test so that a message names the list it is about. Two limits need three
// models.
std::string LODcontrol::CheckTuning(std::string& field) const {
  field = "lodModels";
  if (lodModels.size() != distRanges.size() + 1)
    return "needs exactly one model more than distRanges has limits";
  field = "distRanges";
  // Written as a negated "less than" so that equal neighbours and NaN fail as well.
  for (size_t i = 1; i < distRanges.size(); ++i)
    if (!(distRanges[i - 1] < distRanges[i])) return "limits must ascend";
  return {};
}

// --- DistanceBaseActivation --------------------------------------------------------------

void DistanceBaseActivation::Start() {
  // Overwrites any Player or Thisobj set beforehand. Check isn't virtual: the timer calls it by
  // name, which is why both classes register their own "Check".
  Player = Owner().GetWorld().FindWithTag(Tags::Player);
  Thisobj = &Owner();
  InvokeRepeating(kCheck, kCheckSeconds, kCheckSeconds);
}

// False means either too far or no player at all, so callers test Player before acting on it. A
// distance equal to MinDistance is not near, and dis keeps its last value while there is no
// player.
bool DistanceBaseActivation::PlayerNear() {
  const SceneObject* player = Player.Get();
  if (!player) return false;
  dis = Math::Distance(GetTransform().Position(), player->transform.Position());
  return dis < float(MinDistance);
}

void DistanceBaseActivation::Check() {
  bool near = PlayerNear();
  // Without a player the object keeps the state it has.
  if (Player)
    if (SceneObject* own = Thisobj.Get()) own->SetActive(near);
}

void DistanceBaseActivation::Reflect(ClassBuilder<DistanceBaseActivation>& c) {
  c.Field<&DistanceBaseActivation::Player>("Player")
      .Field<&DistanceBaseActivation::Thisobj>("Thisobj")
      .Field<&DistanceBaseActivation::MinDistance>("MinDistance")
      .Field<&DistanceBaseActivation::dis>("dis")
      .Operation<&DistanceBaseActivation::Check>("Check");
}

void DistanceBaseActivation1::Check() {
  // A dead soldier's mind stays off and its fallen body stays in view, however far the player.
  if (const SoldierHealth* health = Owner().GetBehaviour<SoldierHealth>();
      health && health->IsDead()) {
    if (SceneObject* shown = body.Get()) shown->SetActive(true);
    // Ends the checks for good, so no later one can hide the body.
    CancelInvoke(kCheck);
    return;
  }
  bool near = PlayerNear();
  if (!Player) return;
  // Only the mind and the body are switched; the soldier's own object stays as it is.
  if (SoldierAI* mind = Owner().GetBehaviour<SoldierAI>()) mind->SetEnabled(near);
  if (SceneObject* shown = body.Get()) shown->SetActive(near);
}

void DistanceBaseActivation1::Reflect(ClassBuilder<DistanceBaseActivation1>& c) {
  c.Field<&DistanceBaseActivation1::body>("body").Operation<&DistanceBaseActivation1::Check>(
      "Check");
}
