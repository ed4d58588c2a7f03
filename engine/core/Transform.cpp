/*
 * Turns local position, rotation and scale into world-space values on demand, and converts back
 * when a caller sets world values. Setters store local values and call Invalidate; readers call
 * Refresh, which pulls fresh values down the parent chain. Both keep one rule: below a stale
 * transform everything is stale. SetParent relinks the tree and then tells the owner, which may
 * change activity and run hooks.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

void Transform::Invalidate() {
  ++version_;
  if (stale_) return;  // so is everything below
  stale_ = true;
  for (Transform* child : children_) child->Invalidate();
}

void Transform::Refresh() const {
  if (!stale_) return;
  // Translation × rotation × scale, composed column by column.
  Mat4 local = glm::mat4_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = glm::vec4(localPosition_, 1.0f);
  if (parent_) {
    // The parent must be fresh before its matrix is used. Refreshing it first also means no
    // transform is fresh under a stale one, which is what lets Invalidate stop early.
    parent_->Refresh();
    world_ = parent_->world_ * local;
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    // Multiplied per axis without regard to rotation, so under a rotated parent with uneven scale
    // it only approximates what world_ does.
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  stale_ = false;
}

void Transform::SetLocalPosition(const Vec3& position) {
  localPosition_ = position;
  Invalidate();
}
void Transform::SetLocalRotation(const Quat& rotation) {
  localRotation_ = glm::normalize(rotation);
  Invalidate();
}
void Transform::SetLocalScale(const Vec3& scale) {
  localScale_ = scale;
  Invalidate();
}
Vec3 Transform::LocalEulerAngles() const {
  return Math::EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vec3& degrees) {
  localRotation_ = Math::Euler(degrees);
  Invalidate();
}

Vec3 Transform::Position() const {
  if (!parent_) return localPosition_;
  Refresh();
  return Vec3(world_[3]);
}

Quat Transform::Rotation() const {
  if (!parent_) return localRotation_;
  Refresh();
  return worldRotation_;
}

Vec3 Transform::EulerAngles() const {
  return Math::EulerAngles(Rotation());
}

Vec3 Transform::LossyScale() const {
  if (!parent_) return localScale_;
  Refresh();
  return worldScale_;
}

void Transform::SetPosition(const Vec3& position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
  Invalidate();
}

void Transform::SetRotation(const Quat& rotation) {
  // Solves parent × local = rotation for local; the normalize keeps rounding errors from building
  // up over repeated turns.
  localRotation_ =
      glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
  Invalidate();
}

void Transform::SetEulerAngles(const Vec3& degrees) {
  SetRotation(Math::Euler(degrees));
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vec3 Transform::Forward() const {
  return Rotation() * Math::kForward;
}
Vec3 Transform::Right() const {
  return Rotation() * Math::kRight;
}
Vec3 Transform::Up() const {
  return Rotation() * Math::kUp;
}

Mat4 Transform::LocalToWorld() const {
  Refresh();
  return world_;
}

Mat4 Transform::WorldToLocal() const {
  return glm::inverse(LocalToWorld());
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  Refresh();
  return Vec3(world_ * glm::vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  // Undoes each level from the root down: offset, then rotation, then scale. At a root with
  // position (1,0,0), no rotation and scale 2, world (5,0,0) gives 4 / 2 = 2 on x. An axis scaled
  // to zero yields 0 rather than infinity.
  Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  auto safeDivide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDivide(unrotated.x, localScale_.x), safeDivide(unrotated.y, localScale_.y),
          safeDivide(unrotated.z, localScale_.z)};
}

Vec3 Transform::TransformDirection(const Vec3& local) const {
  return Rotation() * local;
}

Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

Vec3 Transform::TransformVector(const Vec3& local) const {
  // Subtracting the transformed origin cancels the translation and leaves rotation and scale.
  return TransformPoint(local) - TransformPoint(Vec3(0.0f));
}

Vec3 Transform::InverseTransformVector(const Vec3& world) const {
  return InverseTransformPoint(world) - InverseTransformPoint(Vec3(0.0f));
}

void Transform::Translate(const Vec3& offset, bool inWorldSpace) {
  SetPosition(Position() + (inWorldSpace ? offset : TransformDirection(offset)));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool inWorldSpace) {
  Quat turn = Math::Euler(eulerDegrees);
  // Order matters: a turn on the left acts about the world axes, one on the right about the
  // object's own axes.
  if (inWorldSpace) {
    SetRotation(turn * Rotation());
  } else {
    localRotation_ = glm::normalize(localRotation_ * turn);
    Invalidate();
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat turn = Math::AngleAxis(degrees, axis);
  SetPosition(point + turn * (Position() - point));
  SetRotation(turn * Rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  Vec3 direction = worldPoint - Position();
  // A target at nearly the same position gives no direction, so the rotation is kept.
  if (Math::SqrMagnitude(direction) > Math::kEpsilon)
    SetRotation(Math::LookRotation(direction, worldUp));
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // Refuse cycles: an object can't go under itself or its own descendant.
  if (parent && parent->IsChildOf(*this)) return;
  // Read before relinking: afterwards these getters would answer through the new parent.
  Vec3 worldPosition = Position();
  Quat worldRotation = Rotation();
  Vec3 worldScale = LossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // The new local scale is the old world scale over the new parent's, per axis: world 6 under a
    // parent of 2 becomes 3. A zero parent axis can't be divided by, so the world value is stored.
    Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1.0f);
    for (int i = 0; i < 3; ++i)
      localScale_[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
  }
  Invalidate();
  owner_.HierarchyChanged();
}

int Transform::SiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// Takes the first child with a matching name at each step and never goes back to try a namesake:
// "Arm/Hand" fails if the first "Arm" has no "Hand", even when a second one does. An empty path
// returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->owner_.name == step) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}
