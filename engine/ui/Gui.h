#pragma once
// The immediate-mode GUI of GUI hooks (Behaviour::OnGUI): labels and textures at rectangles
// in screen pixels from the top left, drawn over everything else this frame. Outside OnGUI,
// or headless, the calls are ignored.
#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Widgets.h"

class Texture;

struct GuiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

struct GUIStyle {
  float fontSize = 12.0f;
  Color textColor{1.0f};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  bool richText = true;
};

namespace GUI {
void Label(const GuiRect& rect, std::string_view text, const GUIStyle& style = {});
void DrawTexture(const GuiRect& rect, const Texture* texture, const Color& tint = Color(1.0f));
// By asset name; nothing when there is no such texture.
void DrawTexture(const GuiRect& rect, std::string_view textureName,
                 const Color& tint = Color(1.0f));
void Box(const GuiRect& rect, const Color& color);
}  // namespace GUI
