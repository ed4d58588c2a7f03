/*
 * Simulates particles on the CPU and keeps the points of drawn lines; both kinds of component
 * enter the RenderScene lists while enabled. Play resets a particle system's clock, and each
 * Update first ages and moves the living particles, then adds new ones from bursts and the steady
 * rate. New particles, including those from Emit, go through Spawn, which enforces the limit.
 * Colour and size are not stored per frame but worked out from a particle's age when asked for.
 */
#include "engine/render/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderScene.h"

namespace {

constexpr float kGravity = 9.81f;

// Each emitter draws from its own sequence so that effects never shift the game's random
// numbers (a headless run with a seed stays the same with or without particles).
uint32_t NextSeed() {
  static uint32_t seed = 0x12345u;
  seed = seed * 1664525u + 1013904223u;
  // The low bit is forced on because the xorshift in Random01 would stay at zero for good if it
  // started there.
  return seed | 1u;
}

// Advances the caller's state by one xorshift step. Both 0 and 1 can come out; the 24 bits used
// are as many as a float holds exactly.
float Random01(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return float(state & 0xFFFFFF) / float(0xFFFFFF);
}

float Between(uint32_t& state, const Vec2& range) {
  return range.x + (range.y - range.x) * Random01(state);
}

// An even choice of height z and angle a spreads points evenly over the sphere, with no crowding
// at the poles. The max guards the root against a slightly negative rounding result.
Vec3 RandomUnit(uint32_t& state) {
  float z = Random01(state) * 2.0f - 1.0f;
  float a = Random01(state) * 2.0f * Math::kPi;
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return Vec3(r * std::cos(a), r * std::sin(a), z);
}

}  // namespace

void ParticleBurst::Reflect(StructBuilder<ParticleBurst>& s) {
  s.Field<&ParticleBurst::time>("time").Field<&ParticleBurst::count>("count");
}

void ParticleSystem::Reflect(ClassBuilder<ParticleSystem>& c) {
  c.Field<&ParticleSystem::duration>("duration")
      .Field<&ParticleSystem::looping>("looping")
      .Field<&ParticleSystem::playOnAwake>("playOnAwake")
      .Field<&ParticleSystem::startDelay>("startDelay")
      .Field<&ParticleSystem::startLifetime>("startLifetime")
      .Field<&ParticleSystem::startSpeed>("startSpeed")
      .Field<&ParticleSystem::startSize>("startSize")
      .Field<&ParticleSystem::startColor>("startColor")
      .Field<&ParticleSystem::endColor>("endColor")
      .Field<&ParticleSystem::endSize>("endSize")
      .Field<&ParticleSystem::gravityModifier>("gravityModifier")
      .Field<&ParticleSystem::drag>("drag")
      .Field<&ParticleSystem::emissionRate>("emissionRate")
      .Field<&ParticleSystem::bursts>("bursts")
      .Field<&ParticleSystem::maxParticles>("maxParticles")
      .Field<&ParticleSystem::shape>("shape")
      .Field<&ParticleSystem::shapeAngle>("shapeAngle")
      .Field<&ParticleSystem::shapeRadius>("shapeRadius")
      .Field<&ParticleSystem::simulationSpace>("simulationSpace")
      .Field<&ParticleSystem::material>("material")
      .Operation<&ParticleSystem::Play>("Play")
      .Operation<&ParticleSystem::Stop>("Stop")
      .Operation<&ParticleSystem::StopEmitting>("StopEmitting")
      .Operation<&ParticleSystem::Clear>("Clear")
      .Operation<&ParticleSystem::Emit>("Emit");
}

// Each system takes its own seed and makes room for its particles up front, so spawning does not
// reallocate in play.
void ParticleSystem::Awake() {
  random_ = NextSeed();
  particles_.reserve(size_t(std::max(0, maxParticles)));
}

static std::shared_ptr<Material> LookUpMaterial(const std::string& name, const SceneObject& owner,
                                                const char* what) {
  auto found = RenderAssets::FindMaterial(name);
  if (!found) Log::Error(owner.name + ": " + what + ": no material \"" + name + "\"");
  return found ? found : RenderAssets::DefaultMaterial();
}

void ParticleSystem::OnEnable() {
  // The material is looked up again only if its name has changed since the last time.
  if (!materialAsset || materialAsset->Name() != material)
    materialAsset = LookUpMaterial(material, Owner(), "ParticleSystem");
  RenderScene::Particles().Add(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  RenderScene::Particles().Remove(this);
  // An object switched off takes its effect with it.
  playing_ = emitting_ = false;
  particles_.clear();
}

// Does nothing while the system is still emitting. Once emission has ended it starts again from
// time zero, and particles still in the air stay.
void ParticleSystem::Play() {
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  time_ = 0.0f;
  emitDebt_ = 0.0f;
  nextBurst_ = 0;
  // Update walks the bursts with a single index, so they must be in order of time.
  std::sort(bursts.begin(), bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() {
  StopEmitting();
  Clear();
}

// Particles in the air live on: Update moves them before it checks playing_.
void ParticleSystem::StopEmitting() {
  playing_ = emitting_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

// Works without Play, since Update ages particles whether or not the system is playing.
void ParticleSystem::Emit(int count) {
  Mat4 emitter = Owner().transform.LocalToWorld();
  for (int i = 0; i < count; ++i) Spawn(emitter);
}

void ParticleSystem::Spawn(const Mat4& emitter) {
  // At the limit new particles are dropped; living ones are not replaced.
  if (int(particles_.size()) >= maxParticles) return;
  Vec3 position(0.0f), direction(0.0f, 0.0f, 1.0f);
  switch (shape) {
    case ParticleShape::Cone: {
      float a = Random01(random_) * 2.0f * Math::kPi;
      // The square root spreads points evenly over the disc; without it they would crowd at the
      // centre.
      float r = std::sqrt(Random01(random_));
      // The lean grows from the axis to the rim: at 45 degrees spread is 1, so a particle halfway
      // out leaves at about 26.6 degrees and one on the rim at 45. The limit of 89 keeps the
      // tangent finite.
      float spread = std::tan(glm::radians(Math::Clamp(shapeAngle, 0.0f, 89.0f)));
      position = Vec3(std::cos(a), std::sin(a), 0.0f) * r * shapeRadius;
      direction = Math::Normalized(Vec3(std::cos(a) * r * spread, std::sin(a) * r * spread, 1.0f));
      break;
    }
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere:
      direction = RandomUnit(random_);
      if (shape == ParticleShape::Hemisphere) direction.z = std::abs(direction.z);
      position = direction * shapeRadius * Random01(random_);
      break;
    case ParticleShape::Box:
      // shapeRadius is half the box's side: with radius 2, a draw of 0.75 lands at 0.25 * 4 = 1.
      // The direction stays +Z.
      position = (Vec3(Random01(random_), Random01(random_), Random01(random_)) - 0.5f) *
                 shapeRadius * 2.0f;
      break;
  }
  Vec3 velocity = direction * Between(random_, startSpeed);
  // World particles are converted once, at birth, so they stay behind when the emitter moves. The
  // matrix also carries the emitter's scale, which changes their speed.
  if (simulationSpace == SimulationSpace::World) {
    position = Vec3(emitter * Vec4(position, 1.0f));
    velocity = glm::mat3(emitter) * velocity;
  }
  particles_.push_back(Particle{position, velocity, 0.0f,
                                std::max(0.01f, Between(random_, startLifetime)),
                                Between(random_, startSize)});
}

void ParticleSystem::Update() {
  float dt = Time::DeltaTime();
  if (dt <= 0.0f) return;
  // Age and move what is in the air.
  Vec3 gravity = Vec3(0.0f, -kGravity * gravityModifier, 0.0f);
  // Local particles move in the emitter's space, so gravity is turned into it and still pulls down
  // in the world.
  if (simulationSpace == SimulationSpace::Local)
    gravity = Owner().transform.InverseTransformDirection(gravity);
  // Share of speed kept this step: drag 2 over 0.1 s keeps 0.8. A long frame stops the particle at
  // worst and never reverses it.
  float keep = std::max(0.0f, 1.0f - drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so the moved one is handled next. This
      // avoids shifting the list but does not keep its order.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = p.velocity * keep + gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!playing_) return;
  time_ += dt;
  float t = time_ - startDelay;
  if (emitting_ && t >= 0.0f) {
    Mat4 emitter = Owner().transform.LocalToWorld();
    float cycle = duration > 0.0f ? duration : 1.0f;
    if (looping && t >= cycle) {
      // A new cycle: bursts again, from the start.
      time_ -= cycle;
      t -= cycle;
      nextBurst_ = 0;
    }
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= t) {
      for (int i = 0; i < bursts[nextBurst_].count; ++i) Spawn(emitter);
      ++nextBurst_;
    }
    // Carries fractions between frames: a rate of 50 over 0.03 s adds 1.5, so one particle spawns
    // and 0.5 waits. Spawns refused at the limit are paid off too, so no backlog builds up.
    emitDebt_ += emissionRate * dt;
    while (emitDebt_ >= 1.0f) {
      Spawn(emitter);
      emitDebt_ -= 1.0f;
    }
    if (!looping && t >= cycle) emitting_ = false;
  }
  // A finished one-shot effect stops playing once its last particle has died.
  if (!emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorAt(const Particle& particle) const {
  return glm::mix(startColor, endColor, Math::Clamp01(particle.age / particle.lifetime));
}

// endSize is a factor on the particle's own size: size 2 with endSize 0.5 is 2 * 0.75 = 1.5 at
// half its life.
float ParticleSystem::SizeAt(const Particle& particle) const {
  return particle.size * Math::Lerp(1.0f, endSize, particle.age / particle.lifetime);
}

// ---------------------------------------------------------------------------------------

void LineRenderer::Reflect(ClassBuilder<LineRenderer>& c) {
  c.Field<&LineRenderer::positions>("positions")
      .Field<&LineRenderer::startWidth>("startWidth")
      .Field<&LineRenderer::endWidth>("endWidth")
      .Field<&LineRenderer::startColor>("startColor")
      .Field<&LineRenderer::endColor>("endColor")
      .Field<&LineRenderer::useWorldSpace>("useWorldSpace")
      .Field<&LineRenderer::material>("material");
}

void LineRenderer::OnEnable() {
  if (!materialAsset || materialAsset->Name() != material)
    materialAsset = LookUpMaterial(material, Owner(), "LineRenderer");
  RenderScene::Lines().Add(this);
}

void LineRenderer::OnDisable() {
  RenderScene::Lines().Remove(this);
}

// New points start at the origin, existing ones are kept, and a negative count empties the line.
void LineRenderer::SetPositionCount(int count) {
  positions.resize(size_t(std::max(0, count)), Vec3(0.0f));
}

// An index out of range is ignored here and reads as the origin in GetPosition, so the count must
// be set first.
void LineRenderer::SetPosition(int index, const Vec3& position) {
  if (index >= 0 && size_t(index) < positions.size()) positions[size_t(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && size_t(index) < positions.size() ? positions[size_t(index)] : Vec3(0.0f);
}

void LineRenderer::SetWidth(float start, float end) {
  startWidth = start;
  endWidth = end;
}

Vec3 LineRenderer::WorldPoint(int index) const {
  Vec3 p = GetPosition(index);
  return useWorldSpace ? p : Owner().transform.TransformPoint(p);
}
