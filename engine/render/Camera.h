#pragma once
// Camera: a view of the world into a part of the screen (or into a texture). Cameras render
// in order of depth; a camera that clears depth only draws over the ones before it (the
// weapon camera over the world camera). Screen points are in pixels from the bottom left.
#include <string>

#include "engine/core/Reflection.h"

class Texture;

enum class CameraClear { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct ScreenRay {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  int cullingMask = -1;   // bit per layer
  Vec4 rect{0, 0, 1, 1};  // normalised viewport: x, y, width, height
  bool shadows = true;    // the sun's shadows in this view (a minimap can do without)
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in metres
  // Renders into this texture asset (made at targetSize) instead of the screen.
  std::string targetTexture;
  Vec2 targetSize{512, 512};

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(ClassBuilder<Camera>& c);

  // The first enabled camera on an object tagged "MainCamera".
  static Camera* Main();

  // Viewport in pixels of the target: x, y (from the bottom left), width, height.
  Vec4 PixelRect() const;
  void SetPixelRect(const Vec4& pixels);
  int PixelWidth() const { return int(PixelRect().z); }
  int PixelHeight() const { return int(PixelRect().w); }
  float Aspect() const;

  // View space is right-handed for GL (the eye looks down -Z); the world is left-handed.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  // x, y in pixels, z the distance in front of the camera (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  // A screen point (pixels) and a distance in front of the camera back to the world.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  ScreenRay ScreenPointToRay(const Vec2& screen) const;
  ScreenRay ViewportPointToRay(const Vec2& viewport) const;

  // Renders this camera now (also when disabled): a minimap drawn from a GUI hook.
  void Render();
  Texture* TargetTexture();

  int sceneSlot = -1;

 private:
  Vec2 TargetPixels() const;
};
