/*
 * Keeps a list of targets with a style index each and turns it into marker positions on a canvas.
 * Targets are added singly or by tag, and ComputeMarkers projects each through the camera, giving
 * a point on the target or an arrow at the edge. It only fills the caller's list and applies no
 * style, so the show flags are left to whoever reads the markers.
 */
#include "engine/ui/TargetIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace {
std::vector<TargetIndicator*>& Indicators() {
  static auto* list = new std::vector<TargetIndicator*>();  // outlives every world
  return *list;
}
}  // namespace

void IndicatorStyle::Reflect(StructBuilder<IndicatorStyle>& s) {
  s.Field<&IndicatorStyle::color>("color")
      .Field<&IndicatorStyle::size>("size")
      .Field<&IndicatorStyle::showOnScreen>("showOnScreen")
      .Field<&IndicatorStyle::showOffScreen>("showOffScreen");
}

void TargetIndicator::Reflect(ClassBuilder<TargetIndicator>& c) {
  c.Field<&TargetIndicator::styles>("styles")
      .Field<&TargetIndicator::edgeMargin>("edgeMargin")
      .Field<&TargetIndicator::targetTag>("targetTag")
      .Field<&TargetIndicator::defaultStyle>("defaultStyle")
      .Operation<&TargetIndicator::AddIndicatorDefault>("AddIndicator")
      .Operation<&TargetIndicator::RemoveIndicator>("RemoveIndicator")
      .Operation<&TargetIndicator::RemoveAllIndicators>("RemoveAllIndicators")
      .Operation<&TargetIndicator::BuildTargetList>("BuildTargetList");
}

void TargetIndicator::OnEnable() {
  Indicators().push_back(this);
}

void TargetIndicator::OnDisable() {
  auto& list = Indicators();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<TargetIndicator*>& TargetIndicator::All() {
  return Indicators();
}

// A target has at most one entry: adding it again only replaces its style. Running BuildTargetList
// twice therefore makes no duplicates, but it does put tagged targets back to defaultStyle.
void TargetIndicator::AddIndicator(SceneObject& target, int style) {
  for (auto& entry : targets_) {
    if (entry.first.Get() == &target) {
      entry.second = style;
      return;
    }
  }
  targets_.emplace_back(&target, style);
}

void TargetIndicator::AddIndicatorDefault(SceneObject* target) {
  if (target) AddIndicator(*target, defaultStyle);
}

void TargetIndicator::RemoveIndicator(SceneObject* target) {
  targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                [&](const auto& entry) {
                                  // Entries whose object is gone are dropped along the way, so
                                  // passing null just prunes those.
                                  return !entry.first || entry.first.Get() == target;
                                }),
                 targets_.end());
}

void TargetIndicator::RemoveAllIndicators() {
  targets_.clear();
}

void TargetIndicator::BuildTargetList() {
  if (targetTag.empty()) return;
  for (SceneObject* object : Owner().GetWorld().FindAllWithTag(Name(targetTag)))
    AddIndicator(*object, defaultStyle);
}

void TargetIndicator::ComputeMarkers(const Camera& camera, const Vec2& canvasSize,
                                     float canvasScale, std::vector<Marker>& out) const {
  out.clear();
  Vec2 centre = canvasSize * 0.5f;
  for (const auto& [ref, styleIndex] : targets_) {
    SceneObject* target = ref.Get();
    if (!target || !target->ActiveInHierarchy()) continue;
    // With two styles, 5 becomes 1 and -1 becomes 0. An empty styles list still yields 0, so a
    // reader must check the list before indexing it.
    int style = std::clamp(styleIndex, 0, std::max(0, int(styles.size()) - 1));
    Vec3 screen = camera.WorldToScreenPoint(target->transform.Position());
    Vec2 p = Vec2(screen) / canvasScale;
    bool ahead = screen.z > 0.0f;
    bool onScreen = ahead && p.x >= 0 && p.y >= 0 && p.x <= canvasSize.x && p.y <= canvasSize.y;
    if (onScreen) {
      // The angle of minus a quarter turn points the marker down at the target. edgeMargin plays
      // no part here.
      out.push_back({p, -Math::kPi * 0.5f, true, style});
      continue;
    }
    // Behind the camera the projection mirrors: point the other way.
    Vec2 direction = ahead ? p - centre : centre - p;
    // A target in line with the centre has no usable direction, so the arrow points down.
    if (glm::length(direction) < 1e-4f) direction = Vec2(0.0f, -1.0f);
    // At least 1 in each axis, so a margin wider than half the canvas cannot flip the arrow to the
    // opposite side.
    Vec2 half = glm::max(centre - Vec2(edgeMargin), Vec2(1.0f));
    // The smaller ratio is the edge met first. On an 800x600 canvas with margin 30, half is (370,
    // 270); a direction of (800, 600) gives min(0.4625, 0.45) = 0.45, which puts the arrow at
    // (760, 570). The tiny divisors' floor covers purely horizontal or vertical directions.
    float reach = std::min(half.x / std::max(std::abs(direction.x), 1e-6f),
                           half.y / std::max(std::abs(direction.y), 1e-6f));
    out.push_back({centre + direction * reach, std::atan2(direction.y, direction.x), false, style});
  }
}
