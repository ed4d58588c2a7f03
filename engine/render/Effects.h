#pragma once
// Visual effects: particle emitters and line renderers. Both simulate in their own per-frame
// step, so game logic that reads them (IsPlaying, positions) behaves the same headless.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/render/MeshRenderer.h"

class Material;

struct ParticleBurst {
  float time = 0.0f;  // seconds after Play
  int count = 10;
  static void Reflect(StructBuilder<ParticleBurst>& s);
};

enum class ParticleShape { Cone = 0, Sphere = 1, Hemisphere = 2, Box = 3 };
enum class SimulationSpace { Local = 0, World = 1 };

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age;
  float lifetime;
  float size;
};

class ParticleSystem : public Behaviour {
 public:
  float duration = 5.0f;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  Vec2 startLifetime{5.0f, 5.0f};  // random between the two, seconds
  Vec2 startSpeed{5.0f, 5.0f};     // metres per second
  Vec2 startSize{1.0f, 1.0f};      // metres
  Color startColor{1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour over life: start to end
  float endSize = 1.0f;                    // size over life: a factor reached at the end
  float gravityModifier = 0.0f;            // of the engine's gravity, 9.81 down
  float drag = 0.0f;                       // fraction of speed lost per second
  float emissionRate = 10.0f;              // particles per second
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;  // cone half-angle, degrees; the cone opens along +Z
  float shapeRadius = 1.0f;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  std::string material = "Default-Particle";

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  static void Reflect(ClassBuilder<ParticleSystem>& c);

  void Play();
  // Stops emitting and removes every particle.
  void Stop();
  // Stops emitting; the particles in the air live out their lives.
  void StopEmitting();
  void Clear();
  void Emit(int count);
  // Emitting, waiting for its start delay, or (not looping) until its cycle is over.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && emitting_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  float Time() const { return time_; }
  // Colour and size of a particle at its age.
  Color ColorAt(const Particle& particle) const;
  float SizeAt(const Particle& particle) const;

  int sceneSlot = -1;
  std::shared_ptr<Material> materialAsset;  // `material`, looked up when enabled

 private:
  void Spawn(const Mat4& emitter);
  std::vector<Particle> particles_;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  size_t nextBurst_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  uint32_t random_ = 0x9E3779B9u;
};

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor{1.0f};
  Color endColor{1.0f};
  bool useWorldSpace = true;  // or in the object's local space
  std::string material = "Default-Line";

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(ClassBuilder<LineRenderer>& c);

  int PositionCount() const { return int(positions.size()); }
  void SetPositionCount(int count);
  void SetPosition(int index, const Vec3& position);
  Vec3 GetPosition(int index) const;
  void SetWidth(float start, float end);
  // Point i in world space.
  Vec3 WorldPoint(int index) const;

  int sceneSlot = -1;
  std::shared_ptr<Material> materialAsset;  // `material`, looked up when enabled
};
