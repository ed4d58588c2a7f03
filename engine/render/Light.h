#pragma once
// Lights and the scene's lighting environment. The brightest directional light is the sun: it
// casts the shadow map. Point lights light what is within their range, the nearest first.
#include "engine/core/Reflection.h"

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class Light : public Behaviour {
 public:
  LightType type = LightType::Point;
  Color color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.0f;

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(ClassBuilder<Light>& c);

  int sceneSlot = -1;
};

// Sky, ambient light and fog of a scene; the first enabled one counts, defaults without one.
class RenderSettings : public Behaviour {
 public:
  Color skyTop{0.25f, 0.45f, 0.80f, 1.0f};
  Color skyHorizon{0.75f, 0.82f, 0.90f, 1.0f};
  Color groundColor{0.35f, 0.33f, 0.30f, 1.0f};
  Color ambientLight{0.35f, 0.38f, 0.45f, 1.0f};
  bool fog = false;
  Color fogColor{0.70f, 0.76f, 0.84f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(ClassBuilder<RenderSettings>& c);

  // The settings in force: the first enabled RenderSettings, else the defaults.
  static const RenderSettings& Active();
};
