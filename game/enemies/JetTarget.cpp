/*
 * Handles a jet as a target, from damage to wreck, and draws the lock-on sign for it. JetDamageNew
 * pays the reward and replaces the jet when its hit points run out. KeepSizeNew works apart from
 * that: after the frame's updates it scales and turns the sign to the camera, then picks the look
 * from the watched object's name, so whoever renames the jet controls the sign.
 */
#include "game/enemies/JetTarget.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Vocabulary.h"
#include "game/ui/ManagerScore.h"

namespace {
constexpr float kWreckImpulse = 6000.0f;  // along the jet's flight, so the wreck flies on
}  // namespace

void JetDamageNew::Awake() {
  if (scoreManager) return;
  if (SceneObject* holder = World::Current().Find(ScoreGOName))
    scoreManager = holder->GetBehaviour<ManagerScore>();
}

void JetDamageNew::ApplyDamage(float damage) {
  // Hits after death stop here, so they cannot pay the reward again.
  if (hitPoints <= 0.0f) return;
  hitPoints -= damage;
  if (ManagerScore* score = scoreManager.Get()) score->DrawCrosshair();
  if (hitPoints <= 0.0f) Replace(0);
}

void JetDamageNew::Replace(int temp) {
  // Other values replace the jet without paying.
  if (temp == 0)
    if (ManagerScore* score = scoreManager.Get()) score->addScore(rewardPoints);
  const SceneObject* wreck = deadReplacement.Get();
  if (!wreck) return;
  World& world = Owner().GetWorld();
  const Transform& at = pos ? pos->transform : GetTransform();
  SceneObject& copy = world.Instantiate(*wreck, at.Position(), at.Rotation());
  // Pushed along the jet's own forward, even when pos gives the wreck another rotation.
  if (auto* body = copy.GetBehaviour<Rigidbody>())
    body->AddForce(GetTransform().Forward() * kWreckImpulse, ForceMode::Impulse);
  if (const SceneObject* blast = explosion.Get())
    world.Instantiate(*blast, at.Position(), at.Rotation());
  world.Destroy(Owner());
}

void JetDamageNew::Reflect(ClassBuilder<JetDamageNew>& c) {
  c.Field<&JetDamageNew::hitPoints>("hitPoints")
      .Field<&JetDamageNew::deadReplacement>("deadReplacement")
      .Field<&JetDamageNew::explosion>("explosion")
      .Field<&JetDamageNew::pos>("pos")
      .Field<&JetDamageNew::scoreManager>("scoreManager")
      .Field<&JetDamageNew::ScoreGOName>("ScoreGOName")
      .Field<&JetDamageNew::rewardPoints>("rewardPoints")
      .Operation<&JetDamageNew::ApplyDamage>("ApplyDamage")
      .Operation<&JetDamageNew::Replace>("Replace");
}

// ---------------------------------------------------------------------------------------

void KeepSizeNew::Start() {
  if (!cam)
    if (Camera* main = Camera::Main()) cam = &main->Owner();
}

void KeepSizeNew::Show(Look look) {
  // LateUpdate calls this with the current look; the renderer is touched when that look changes.
  if (look == shown_) return;
  shown_ = look;
  MeshRenderer* renderer = Owner().GetBehaviour<MeshRenderer>();
  if (!renderer) return;
  renderer->SetEnabled(look != Look::Hidden);
  if (look == Look::Locking && !hitTexture.empty()) renderer->SetMaterialByName(hitTexture);
  if (look == Look::Locked && !hitLockTexture.empty()) renderer->SetMaterialByName(hitLockTexture);
}

void KeepSizeNew::LateUpdate() {
  SceneObject* camera = cam.Get();
  if (!camera) {
    if (Camera* main = Camera::Main()) camera = &main->Owner();
    if (!camera) return;
    cam = camera;
  }
  Transform& self = GetTransform();
  const Transform& view = camera->transform;
  // Size grows with distance, which cancels perspective: with adjust 0.02 the scale is 2 at a
  // distance of 100 and 1 at 50.
  float d = Math::Distance(view.Position(), self.Position()) * adjust;
  self.SetLocalScale(Vec3(d, d, 0.0f));
  // Aimed along the view direction, not at the camera, so the sign stays parallel to the screen
  // even near its edge.
  self.LookAt(self.Position() + view.Forward(), view.Up());
  const SceneObject* jet = col.Get();
  // A jet that FollowWaypointsNew::ChangeTarget has renamed to "JetAI" matches neither name, so
  // its sign disappears.
  if (jet && jet->name == ObjectNames::Jet)
    Show(Look::Locking);
  else if (jet && jet->name == ObjectNames::JetLock)
    Show(Look::Locked);
  else
    Show(Look::Hidden);
}

void KeepSizeNew::Reflect(ClassBuilder<KeepSizeNew>& c) {
  c.Field<&KeepSizeNew::adjust>("adjust", FieldChecks::NonNegative)
      .Field<&KeepSizeNew::cam>("cam")
      .Field<&KeepSizeNew::col>("col")
      .Field<&KeepSizeNew::hitTexture>("hitTexture")
      .Field<&KeepSizeNew::hitLockTexture>("hitLockTexture");
}
