/*
 * Scalar, vector and rotation helpers over GLM that keep no state of their own; SmoothDamp's
 * velocity is held by the caller and passed back on each step. The angle functions wrap
 * differences through Repeat, then reuse the plain scalar versions or their formulas. AngleAxis
 * and LookRotation rely on Normalized returning zero for a vector too short to give a direction,
 * and answer with the identity.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Math {

float Clamp(float value, float low, float high) {
  // If low exceeds high, high wins: Clamp(5, 8, 3) gives 3.
  return std::min(std::max(value, low), high);
}
float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}
int Clamp(int value, int low, int high) {
  return std::min(std::max(value, low), high);
}
int TruncateToInt(double value) {
  // NaN would pass through the clamp, and converting it to int is undefined.
  if (std::isnan(value)) return 0;
  return int(std::clamp(value, double(std::numeric_limits<int>::min()),
                        double(std::numeric_limits<int>::max())));
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  // Returning target here prevents overshoot; a negative maxDelta never gets here and moves away
  // from target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
  // Floor makes negatives wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp absorbs
  // rounding, so length itself is a possible result.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // Folds the second half back: for t = 5 and length = 3, Repeat gives 5 and the result is 3 - 2 =
  // 1.
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 wraps to 20, the short way round.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // The goal is expressed relative to current, so the result may leave [0, 360): from 355 towards
  // 10 by 10 gives 365.
  return MoveTowards(current, current + delta, maxDelta);
}

// Critically damped spring, integrated exactly enough for game use (Game Programming Gems 4).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  // Moves the working target to match the limited change, which is how maxSpeed takes effect; the
  // real one stays in originalTarget for the overshoot test.
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Both sides agree when the step has reached or passed the target from either direction, as with
  // 0 to 10 giving 10.2. The result then snaps to the target and velocity becomes 0.
  if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
    result = originalTarget;
    velocity = deltaTime > 0.0f ? (result - originalTarget) / deltaTime : 0.0f;
  }
  return result;
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude, 0.001 at 1000, but never drops below 1e-6, so
  // values near zero can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

float Sign(float value) {
  return value >= 0.0f ? 1.0f : -1.0f;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * Clamp01(t);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 delta = target - current;
  float distance = glm::length(delta);
  // The epsilon test also avoids dividing by a zero distance when maxDistance is negative.
  if (distance <= maxDistance || distance < kEpsilon) return target;
  return current + delta / distance * maxDistance;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed) {
  Vec3 result;
  // Each axis is damped alone, so maxSpeed limits each component and not the length of the
  // velocity.
  for (int i = 0; i < 3; ++i)
    result[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
  return result;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  float length = glm::length(v);
  return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
}

Vec3 Normalized(const Vec3& v) {
  float length = glm::length(v);
  return length > 1e-5f ? v / length : Vec3(0.0f);
}

float Magnitude(const Vec3& v) {
  return glm::length(v);
}
float SqrMagnitude(const Vec3& v) {
  return glm::dot(v, v);
}
float Distance(const Vec3& a, const Vec3& b) {
  return glm::length(a - b);
}
float Dot(const Vec3& a, const Vec3& b) {
  return glm::dot(a, b);
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return glm::cross(a, b);
}

Vec3 Project(const Vec3& v, const Vec3& onNormal) {
  float sqr = glm::dot(onNormal, onNormal);
  return sqr < kEpsilon ? Vec3(0.0f) : onNormal * (glm::dot(v, onNormal) / sqr);
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
  return v - Project(v, planeNormal);
}
Vec3 Reflect(const Vec3& d, const Vec3& n) {
  // Correct only for a unit-length n, which is not normalized here.
  return d - 2.0f * glm::dot(d, n) * n;
}

float Angle(const Vec3& from, const Vec3& to) {
  float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  return std::acos(Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float angle = Angle(from, to);
  // The axis decides the sign: from kRight to kForward about kUp the cross product points down,
  // giving -90.
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Quat Euler(float x, float y, float z) {
  // Z first, then X, then Y: q = qy * qx * qz.
  return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}

Quat Euler(const Vec3& degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

Vec3 EulerAngles(const Quat& q) {
  // Inverse of Euler() for the Y-X-Z order: read the rotated basis.
  Vec3 forward = q * kForward;
  Vec3 up = q * kUp;
  Vec3 right = q * kRight;
  // Negated because positive pitch looks down: Euler(30, 0, 0) has forward.y = -0.5, which reads
  // back as 30.
  float sinPitch = Clamp(-forward.y, -1.0f, 1.0f);
  float x = std::asin(sinPitch);
  float y, z;
  // Near vertical, forward.x and forward.z almost vanish and no longer give a usable yaw.
  if (std::fabs(sinPitch) < 0.9999f) {
    y = std::atan2(forward.x, forward.z);
    z = std::atan2(right.y, up.y);
  } else {
    // Looking straight up or down: fold roll into yaw.
    y = std::atan2(-right.z, right.x);
    z = 0.0f;
  }
  auto wrap = [](float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself, so values that close read as 0.
    return degrees >= 359.9999f ? 0.0f : degrees;
  };
  return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  Vec3 n = Normalized(axis);
  if (SqrMagnitude(n) < kEpsilon) return kIdentity;
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalized(forward);
  if (SqrMagnitude(f) < kEpsilon) return kIdentity;
  Vec3 r = glm::cross(up, f);
  if (SqrMagnitude(r) < 1e-10f) {
    // Forward parallel to up: pick any right that is perpendicular.
    r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kRight, f);
  }
  r = glm::normalize(r);
  // Recomputed from f and r so the basis is orthogonal even when the given up is tilted towards
  // forward.
  Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);
  return glm::normalize(glm::quat_cast(basis));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = Normalized(from), b = Normalized(to);
  float d = glm::dot(a, b);
  if (d >= 1.0f - 1e-6f) return kIdentity;
  // Opposite vectors have no usable cross product, so this makes a half turn about any
  // perpendicular axis, trying kUp when a lies along kRight.
  if (d <= -1.0f + 1e-6f) {
    Vec3 axis = glm::cross(kRight, a);
    if (SqrMagnitude(axis) < 1e-6f) axis = glm::cross(kUp, a);
    return glm::angleAxis(kPi, glm::normalize(axis));
  }
  Vec3 axis = glm::cross(a, b);
  // Normalizing (1 + cos, cross) halves the angle without trigonometry: at 90 degrees w goes from
  // 1 to 0.707, the cosine of 45.
  return glm::normalize(Quat(1.0f + d, axis.x, axis.y, axis.z));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  return glm::slerp(a, b, t);
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  // b and -b are the same rotation; taking the one on a's side blends along the shorter arc.
  Quat target = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(a * (1.0f - t) + target * t);
}

float Angle(const Quat& a, const Quat& b) {
  // The dot is the cosine of half the angle, hence the doubling below; its sign is dropped because
  // q and -q are equal rotations.
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // Turns the limit into a fraction of the arc: 10 degrees out of 40 gives t = 0.25, and the cap
  // at 1 stops at to.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Inverse(const Quat& q) {
  return glm::inverse(q);
}
Vec3 Rotate(const Quat& q, const Vec3& v) {
  return q * v;
}

}  // namespace Math
