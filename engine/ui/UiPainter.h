#pragma once
// Internal to engine/ui: paints widgets and GUI hook commands with Dear ImGui's draw lists and
// hands the result to the renderer's overlay. Canvas rectangles come in canvas units (origin
// bottom left); the painter turns them into pixels from the top left.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Gui.h"
#include "engine/ui/TargetIndicator.h"
#include "engine/ui/Widgets.h"

struct OverlayList;
class Texture;

class UiPainter {
 public:
  // nullptr and `problem` set when ImGui can't start; a missing font file only falls back.
  static std::unique_ptr<UiPainter> Create(const std::string& fontPath, std::string& problem);
  ~UiPainter();

  void Begin(int width, int height);
  void SetClip(const UiRect& clip, float scale);
  void ResetClip();
  void DrawImage(const Image& image, const UiRect& rect, float scale);
  void DrawRawImage(const RawImage& image, const UiRect& rect, float scale);
  void DrawText(const Text& text, const UiRect& rect, float scale);
  void DrawMarkers(const TargetIndicator& indicator,
                   const std::vector<TargetIndicator::Marker>& markers, float scale);
  void DrawGuiLabel(const GuiRect& rect, std::string_view text, const GUIStyle& style);
  void DrawGuiTexture(const GuiRect& rect, const Texture* texture, const Color& tint);
  void End(OverlayList& out);

  // Width in pixels of unmarked text at a size (for layout checks).
  float MeasureText(std::string_view text, float size) const;
  bool HasGlyph(uint32_t codePoint) const;
  // Texts asked for glyphs the atlas lacks; they join it at the next Begin.
  bool AtlasStale() const;

  std::vector<TargetIndicator::Marker> markers;  // storage reused every frame

 private:
  UiPainter();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
