#pragma once
// The off-screen target indicator: for each registered target, a marker over it while it is on
// screen, or an arrow at the screen edge pointing towards it while it is not. It draws on the
// canvas it sits on.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class Camera;

struct IndicatorStyle {
  Color color{1.0f, 0.8f, 0.2f, 1.0f};
  float size = 24.0f;  // canvas units
  bool showOnScreen = true;
  bool showOffScreen = true;
  static void Reflect(StructBuilder<IndicatorStyle>& s);
};

class TargetIndicator : public Behaviour {
 public:
  std::vector<IndicatorStyle> styles{IndicatorStyle{}};
  float edgeMargin = 30.0f;  // canvas units kept free at the screen edge
  std::string targetTag;     // BuildTargetList adds every active object with this tag
  int defaultStyle = 0;

  static void Reflect(ClassBuilder<TargetIndicator>& c);
  void OnEnable() override;
  void OnDisable() override;

  void AddIndicator(SceneObject& target, int style);
  void AddIndicatorDefault(SceneObject* target);  // by-name "AddIndicator"
  void RemoveIndicator(SceneObject* target);
  void RemoveAllIndicators();
  void BuildTargetList();

  struct Marker {
    Vec2 position;  // canvas units
    float angle;    // radians; the arrow points this way (0: right)
    bool onScreen;
    int style;
  };
  // Where the markers go this frame, on a canvas of the given size in units and scale.
  void ComputeMarkers(const Camera& camera, const Vec2& canvasSize, float canvasScale,
                      std::vector<Marker>& out) const;
  int Count() const { return int(targets_.size()); }
  static const std::vector<TargetIndicator*>& All();

 private:
  std::vector<std::pair<Ref<SceneObject>, int>> targets_;
};
