/*
 * Registers colliders with the physics back end and answers questions about their bounds, nearest
 * point and owning body. Each shape gives two views of its fields. Describe() returns dimensions
 * with the world scale applied but no rotation or position, which ClosestPoint adds itself;
 * LocalBox() returns an unscaled box, which GetBounds puts through the full local-to-world matrix.
 * Mixing the two would apply the scale twice or not at all. Removal and the quick body lookup both
 * depend on proxy_, which is null while nothing is registered.
 */
#include "engine/physics/Colliders.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {
float MaxAbs(float a, float b) {
  return std::max(std::abs(a), std::abs(b));
}

Vec3 ClosestOnSegment(const Vec3& point, const Vec3& a, const Vec3& b) {
  Vec3 ab = b - a;
  float lengthSquared = glm::dot(ab, ab);
  // t is how far along the segment the point projects, clamped so that points beyond an end give
  // that end. A segment of zero length, such as the spine of a capsule no taller than its
  // diameter, gives a instead of dividing by zero.
  float t =
      lengthSquared > 0.0f ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return a + ab * t;
}

// Nearest point of triangle abc (Ericson, Real-Time Collision Detection 5.1.5).
Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  // Behind a along both edges means the corner itself is nearest. The tests for b and c below work
  // the same way from their own corners.
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  Vec3 bp = p - b;
  float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  // vc is c's unnormalised barycentric weight, so a value of zero or less puts p on or beyond edge
  // ab. The signs of d1 and d3 then confirm that p projects between the ends. d1 - d3 equals the
  // squared length of ab: with ab 4 long and p projecting 1 past a, d1 is 4, d3 is -12 and the
  // fraction is 4 / 16 = 0.25.
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  // d4 - d3 is p's projection on bc measured from b, and d5 - d6 the one measured back from c, so
  // their sum is the squared length of bc.
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // No corner or edge claimed the point, so it projects inside the face and the three weights are
  // scaled to sum to 1.
  float denominator = 1.0f / (va + vb + vc);
  return a + ab * (vb * denominator) + ac * (vc * denominator);
}

Vec3 Axis(int axis) {
  Vec3 v(0.0f);
  v[std::clamp(axis, 0, 2)] = 1.0f;
  return v;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Collider

Collider::~Collider() {
  // The derived part is already destroyed here, so removal must not call Describe() or LocalBox()
  // on this collider: both are pure virtual at this level.
  if (!proxy_) return;
  if (PhysicsWorld* physics = PhysicsWorld::Of(Owner().GetWorld()))
    physics->Backend().RemoveCollider(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* physics = PhysicsWorld::Of(Owner().GetWorld()))
    physics->Backend().AddCollider(*this);
}

void Collider::OnDisable() {
  if (!proxy_) return;
  if (PhysicsWorld* physics = PhysicsWorld::Of(Owner().GetWorld()))
    physics->Backend().RemoveCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // A registered collider answers from its proxy, without a walk up the hierarchy. The search
  // through the parents serves only unregistered ones, and an upright shape never takes a body
  // from it.
  if (proxy_) return proxy_->body ? proxy_->body->rigidbody : nullptr;
  if (Upright()) return nullptr;
  return Owner().GetBehaviourInParent<Rigidbody>();
}

Bounds Collider::GetBounds() const {
  Vec3 low, high;
  LocalBox(low, high);
  Mat4 toWorld = GetTransform().LocalToWorld();
  // Starts inside out, so the first corner replaces both limits.
  Vec3 min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max());
  // The bits of corner pick high or low per axis: corner 5 is high x, low y, high z. All eight are
  // needed because rotation can make any of them the extreme one. The result encloses the turned
  // box, not the shape itself: an unscaled sphere of radius 1 turned 45 degrees about y reaches
  // 1.41 along x.
  for (int corner = 0; corner < 8; ++corner) {
    Vec3 local((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
               (corner & 4) ? high.z : low.z);
    Vec3 world = Vec3(toWorld * Vec4(local, 1.0f));
    min = glm::min(min, world);
    max = glm::max(max, world);
  }
  return Bounds::FromMinMax(min, max);
}

Vec3 Collider::ClosestPoint(const Vec3& position) const {
  ShapeDesc desc = Describe();
  const Transform& transform = GetTransform();
  Quat rotation = transform.Rotation();
  Vec3 origin = transform.Position();
  Vec3 center = origin + rotation * desc.center;
  // Only the shape's own axes ignore the rotation of an upright collider; its centre offset above
  // still turns with the object.
  Quat shapeRotation = Upright() ? Math::kIdentity : rotation;
  switch (desc.kind) {
    case ShapeKind::Box: {
      // In the box's frame the nearest point is a clamp per axis: with half extents of 1, (3, 0.5,
      // 0) becomes (1, 0.5, 0). A point inside is left unchanged by the clamp.
      Vec3 local = glm::inverse(shapeRotation) * (position - center);
      return center + shapeRotation * glm::clamp(local, -desc.halfExtents, desc.halfExtents);
    }
    case ShapeKind::Sphere: {
      Vec3 offset = position - center;
      float distance = glm::length(offset);
      // The inside test also keeps a point exactly at the centre away from the division by its
      // zero distance.
      return distance <= desc.radius ? position : center + offset * (desc.radius / distance);
    }
    case ShapeKind::Capsule: {
      Vec3 axis = shapeRotation * Axis(desc.axis);
      // Distance from the centre to each end sphere's centre: height 2 and radius 0.5 give 0.5.
      // The nearest point on this spine then reduces the capsule to the sphere case.
      float half = std::max(0.0f, desc.height * 0.5f - desc.radius);
      Vec3 spine = ClosestOnSegment(position, center - axis * half, center + axis * half);
      Vec3 offset = position - spine;
      float distance = glm::length(offset);
      return distance <= desc.radius ? position : spine + offset * (desc.radius / distance);
    }
    case ShapeKind::TriangleMesh:
    case ShapeKind::ConvexHull: {
      if (!desc.vertices || !desc.indices || desc.vertices->empty()) return center;
      const std::vector<Vec3>& vertices = *desc.vertices;
      const std::vector<int>& indices = *desc.indices;
      auto world = [&](int index) {
        return center + rotation * (vertices[size_t(index)] * desc.scale);
      };
      // Seeding with the first vertex gives an answer even when no triangle is usable.
      Vec3 best = world(0);
      float bestDistance = glm::distance(best, position);
      int count = int(vertices.size());
      for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        // Triangles with an index outside the vertex array are skipped, since world() reads the
        // array unchecked.
        if (std::min({indices[i], indices[i + 1], indices[i + 2]}) < 0 ||
            std::max({indices[i], indices[i + 1], indices[i + 2]}) >= count)
          continue;
        Vec3 candidate = ClosestOnTriangle(position, world(indices[i]), world(indices[i + 1]),
                                           world(indices[i + 2]));
        float distance = glm::distance(candidate, position);
        if (distance < bestDistance) {
          best = candidate;
          bestDistance = distance;
        }
      }
      return best;
    }
    case ShapeKind::HeightField: {
      // The cast relies on TerrainCollider being the only collider that describes itself as a
      // HeightField.
      auto* terrain = static_cast<const TerrainCollider*>(this);
      Vec3 local = glm::inverse(rotation) * (position - origin);
      Vec3 scale = glm::abs(transform.LossyScale());
      float x = std::clamp(local.x, 0.0f, desc.size.x);
      float z = std::clamp(local.z, 0.0f, desc.size.z);
      // local has only position and rotation removed, so x and z are in scaled units like
      // desc.size, while HeightAt expects unscaled ones. With size.x 100 and a scale of 2, a local
      // x of 150 is looked up at 75. The height comes back unscaled, hence the final
      // multiplication.
      float y = terrain->HeightAt(scale.x > 0.0f ? x / scale.x : 0.0f,
                                  scale.z > 0.0f ? z / scale.z : 0.0f) *
                scale.y;
      return origin + rotation * Vec3(x, y, z);
    }
  }
  return center;
}

void Collider::Reflect(ClassBuilder<Collider>& c) {
  c.Field<&Collider::isTrigger>("isTrigger")
      .Field<&Collider::friction>("friction")
      .Field<&Collider::bounciness>("bounciness");
}

// ---------------------------------------------------------------------------------------
// Shapes

ShapeDesc BoxCollider::Describe() const {
  Vec3 scale = GetTransform().LossyScale();
  ShapeDesc desc;
  desc.kind = ShapeKind::Box;
  // The offset keeps the sign of the scale, so a mirrored object mirrors its collider's place,
  // while the extents must stay positive for the clamp in ClosestPoint.
  desc.center = center * scale;
  desc.halfExtents = glm::abs(size * scale) * 0.5f;
  return desc;
}

void BoxCollider::LocalBox(Vec3& min, Vec3& max) const {
  min = center - glm::abs(size) * 0.5f;
  max = center + glm::abs(size) * 0.5f;
}

void BoxCollider::Reflect(ClassBuilder<BoxCollider>& c) {
  c.Field<&BoxCollider::center>("center").Field<&BoxCollider::size>("size");
}

ShapeDesc SphereCollider::Describe() const {
  Vec3 scale = GetTransform().LossyScale();
  ShapeDesc desc;
  desc.kind = ShapeKind::Sphere;
  desc.center = center * scale;
  // A sphere cannot become an ellipsoid, so the largest axis scale wins: radius 0.5 under scale
  // (1, 3, 2) becomes 1.5.
  desc.radius = std::abs(radius) * std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z));
  return desc;
}

void SphereCollider::LocalBox(Vec3& min, Vec3& max) const {
  min = center - Vec3(std::abs(radius));
  max = center + Vec3(std::abs(radius));
}

void SphereCollider::Reflect(ClassBuilder<SphereCollider>& c) {
  c.Field<&SphereCollider::center>("center").Field<&SphereCollider::radius>("radius");
}

ShapeDesc CapsuleCollider::Describe() const {
  Vec3 scale = glm::abs(GetTransform().LossyScale());
  int axis = std::clamp(direction, 0, 2);
  ShapeDesc desc;
  desc.kind = ShapeKind::Capsule;
  desc.axis = axis;
  desc.center = center * GetTransform().LossyScale();
  // The remainders pick the two axes across the capsule: for axis 1 they are 2 and 0. The larger
  // scale sets the radius, and the height is then raised to at least the diameter. Radius 0.5 and
  // height 2 along y under scale (3, 1, 1) give radius 1.5 and height 3, a plain sphere.
  desc.radius = std::abs(radius) * MaxAbs(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  desc.height = std::max(std::abs(height) * scale[axis], 2.0f * desc.radius);
  return desc;
}

void CapsuleCollider::LocalBox(Vec3& min, Vec3& max) const {
  int axis = std::clamp(direction, 0, 2);
  Vec3 half(std::abs(radius));
  half[axis] = std::max(std::abs(height) * 0.5f, std::abs(radius));
  min = center - half;
  max = center + half;
}

void CapsuleCollider::Reflect(ClassBuilder<CapsuleCollider>& c) {
  c.Field<&CapsuleCollider::center>("center")
      .Field<&CapsuleCollider::radius>("radius")
      .Field<&CapsuleCollider::height>("height")
      .Field<&CapsuleCollider::direction>("direction");
}

void MeshCollider::SetMesh(std::vector<Vec3> meshVertices, std::vector<int> meshTriangles) {
  vertices = std::move(meshVertices);
  triangles = std::move(meshTriangles);
  // New arrays can land at the old address with the old sizes, and then only the version makes the
  // two descriptions compare unequal.
  ++version_;
}

ShapeDesc MeshCollider::Describe() const {
  ShapeDesc desc;
  desc.kind = convex ? ShapeKind::ConvexHull : ShapeKind::TriangleMesh;
  desc.scale = GetTransform().LossyScale();
  // These pointers borrow this collider's own arrays, so a description must not be used after the
  // collider is destroyed.
  desc.vertices = &vertices;
  desc.indices = &triangles;
  desc.storage = vertices.data();
  desc.count = vertices.size();
  desc.indexCount = triangles.size();
  desc.version = version_;
  return desc;
}

void MeshCollider::LocalBox(Vec3& min, Vec3& max) const {
  if (vertices.empty()) {
    min = max = Vec3(0.0f);
    return;
  }
  min = max = vertices.front();
  for (const Vec3& v : vertices) {
    min = glm::min(min, v);
    max = glm::max(max, v);
  }
}

void MeshCollider::Reflect(ClassBuilder<MeshCollider>& c) {
  c.Field<&MeshCollider::vertices>("vertices")
      .Field<&MeshCollider::triangles>("triangles")
      .Field<&MeshCollider::convex>("convex");
}

void TerrainCollider::SetHeights(std::vector<float> samples) {
  heights = std::move(samples);
  ++version_;
}

float TerrainCollider::HeightAt(float x, float z) const {
  // One cell needs two samples per side; this also keeps resolution - 1 below from being zero.
  if (resolution < 2 || heights.empty()) return 0.0f;
  float cellX = size.x / float(resolution - 1), cellZ = size.z / float(resolution - 1);
  float u = cellX > 0.0f ? std::clamp(x / cellX, 0.0f, float(resolution - 1)) : 0.0f;
  float v = cellZ > 0.0f ? std::clamp(z / cellZ, 0.0f, float(resolution - 1)) : 0.0f;
  // The last cell also serves the far edge. With 33 samples over 100 units a cell is 3.125 wide: x
  // = 5 gives u = 1.6, so column 1 and fraction 0.6, while x = 100 gives u = 32, held to column 31
  // with fraction 1. Column i + 1 therefore stays within the row.
  int i = std::min(int(u), resolution - 2), j = std::min(int(v), resolution - 2);
  float fu = u - float(i), fv = v - float(j);
  auto sample = [&](int column, int row) {
    size_t index = size_t(row) * size_t(resolution) + size_t(column);
    // Samples missing from an array shorter than resolution squared count as height 0.
    return index < heights.size() ? heights[index] : 0.0f;
  };
  float low = sample(i, j) * (1.0f - fu) + sample(i + 1, j) * fu;
  float high = sample(i, j + 1) * (1.0f - fu) + sample(i + 1, j + 1) * fu;
  return (low * (1.0f - fv) + high * fv) * size.y;
}

ShapeDesc TerrainCollider::Describe() const {
  Vec3 scale = glm::abs(GetTransform().LossyScale());
  ShapeDesc desc;
  desc.kind = ShapeKind::HeightField;
  desc.heights = &heights;
  desc.resolution = resolution;
  // The centre stays at zero because the field's corner, not its middle, sits at the object's
  // origin.
  desc.size = size * scale;
  desc.storage = heights.data();
  desc.count = heights.size();
  desc.version = version_;
  return desc;
}

void TerrainCollider::LocalBox(Vec3& min, Vec3& max) const {
  float low = 0.0f, high = 0.0f;
  if (!heights.empty()) {
    // The vertical range comes from the samples themselves, so the box fits the actual relief
    // rather than the full size.y.
    auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
    low = *lowest * size.y;
    high = *highest * size.y;
  }
  min = Vec3(0.0f, low, 0.0f);
  max = Vec3(size.x, high, size.z);
}

void TerrainCollider::Reflect(ClassBuilder<TerrainCollider>& c) {
  c.Field<&TerrainCollider::resolution>("resolution")
      .Field<&TerrainCollider::size>("size")
      .Field<&TerrainCollider::heights>("heights");
}
