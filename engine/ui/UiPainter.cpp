/*
 * Draws widgets and GUI commands into one Dear ImGui background draw list and copies the result
 * into the renderer's overlay. A frame is Begin, any number of draw calls, then End; the draw list
 * and the pushed clip are shared state that is valid between those two. Text goes from markup to
 * runs, Want notes characters the atlas lacks, Layout breaks the runs into lines and DrawRuns
 * emits them. Missing characters mark the atlas stale, and the next Begin rebuilds it before
 * anything is drawn.
 */
#include "engine/ui/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace {

// Glyphs are rasterised once at this size and scaled for every text size.
constexpr float kAtlasFontSize = 36.0f;
constexpr int kCjkFaceIndex = 2;  // Noto Sans CJK SC inside the collection

// Tried in order when no font path is given; the first that opens is used. Create looks for ".ttc"
// and "NotoSansCJK" in these paths to pick the face and the em scale, so a new entry has to suit
// those tests.
const char* const kFontCandidates[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Medium.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Latin, punctuation, CJK punctuation and full-width forms are always there; other glyphs join
// the atlas the first time a text asks for them.
const ImWchar kBaseRanges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x2190, 0x21FF, 0x25A0,
                               0x25FF, 0x3000, 0x30FF, 0xFF00, 0xFFEF, 0};

ImU32 Pack(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// The smallest piece that a line break can't split: a word, one space or tab, or one ideograph.
// The pointers lead into the run's own text, so the runs must stay unchanged until they are drawn.
struct Token {
  const char* begin;
  const char* end;
  int run;
  float width;
  bool space;
};
// A stretch of one run on one line, drawn with one call. `x` is counted in pixels from the line's
// left edge, because that edge isn't known until the line is complete and can be aligned.
struct Segment {
  const char* begin;
  const char* end;
  int run;
  float x;
  int line;
};
struct Line {
  float width = 0.0f;
  float height = 0.0f;
};

}  // namespace

// The ImGui state behind the painter. `font` is replaced by every BuildAtlas, and `list` is
// fetched anew by every Begin, so neither may be kept elsewhere across those calls.
struct UiPainter::Impl {
  ImGuiContext* context = nullptr;
  std::string fontPath;
  int faceIndex = 0;
  // ImGui sizes a font by its full line height; a text size here is the em, as in the game's
  // texts, so sizes are scaled by the font's line height in ems.
  float emScale = 1.0f;
  // Characters asked for beyond the base ranges. The set only grows, so each rebuild includes all
  // earlier requests.
  std::set<uint32_t> extraGlyphs;
  bool atlasStale = false;
  // A member because ImGui keeps a pointer to the ranges until the atlas is built, not a copy.
  ImVector<ImWchar> ranges;
  std::shared_ptr<Texture> atlas;
  ImFont* font = nullptr;
  ImDrawList* list = nullptr;
  int width = 1, height = 1;
  bool clipPushed = false;
  // Layout storage, reused.
  std::vector<Token> tokens;
  std::vector<Segment> segments;
  std::vector<Line> lines;
  std::vector<TextRun> guiRuns;
  std::vector<float> lineStarts;

  void BuildAtlas();
  void Want(std::string_view text);
  // Scales canvas units to pixels and flips y. With height 1080 and scale 2, canvas (10, 20)
  // becomes (20, 1040). A rectangle's min therefore lands at the bottom left and its max at the
  // top right, which is why callers take x from one and y from the other to get the corners ImGui
  // wants.
  ImVec2 Pixels(const Vec2& canvas, float scale) const {
    return ImVec2(canvas.x * scale, float(height) - canvas.y * scale);
  }
  void Layout(const std::vector<TextRun>& runs, float pixelsPerUnit, float maxWidth, bool wrap,
              float lineSpacing);
  void DrawRuns(const std::vector<TextRun>& runs, const ImVec2& p0, const ImVec2& p1,
                TextAnchor alignment, bool wrap, float lineSpacing, float pixelsPerUnit,
                bool shadow, const Color& tint);
  void Quad(const Texture* texture, const ImVec2& p0, const ImVec2& p1, const ImVec2& uv0,
            const ImVec2& uv1, ImU32 color);
  void RadialFill(const Texture* texture, const ImVec2& p0, const ImVec2& p1, float amount,
                  int origin, bool clockwise, ImU32 color);
};

// Rebuilds the font and its texture from the base ranges plus extraGlyphs. It must run outside a
// frame, since it replaces the font and the glyph coordinates that recorded text relies on; Create
// and Begin call it before NewFrame.
void UiPainter::Impl::BuildAtlas() {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(kBaseRanges);
  for (uint32_t code : extraGlyphs)
    if (code <= 0xFFFF) builder.AddChar(ImWchar(code));
  ranges.clear();
  builder.BuildRanges(&ranges);
  ImFontConfig config;
  config.FontNo = faceIndex;
  config.OversampleH = 2;
  config.OversampleV = 1;
  font = fontPath.empty()
             ? nullptr
             : io.Fonts->AddFontFromFileTTF(fontPath.c_str(), kAtlasFontSize, &config, ranges.Data);
  // With no path, or a file that gives no font, ImGui's built-in font is used, so `font` is set
  // for Want, Layout and the measuring calls.
  if (!font) {
    ImFontConfig fallback;
    fallback.SizePixels = kAtlasFontSize;
    font = io.Fonts->AddFontDefault(&fallback);
  }
  io.Fonts->Build();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  // The texture object is made once and then refilled, so its address, which serves as ImGui's
  // texture id, stays the same over rebuilds.
  if (!atlas) {
    atlas = std::make_shared<Texture>("UI font atlas", w, h);
    atlas->repeat = false;
    atlas->smooth = true;
  }
  atlas->SetPixels(w, h, std::vector<uint8_t>(pixels, pixels + size_t(w) * size_t(h) * 4));
  io.Fonts->SetTexID(static_cast<ImTextureID>(atlas.get()));
  atlasStale = false;
}

// Asks for the characters of a text. Control characters, line breaks among them, and code points
// above 0xFFFF are passed over, since ranges and lookups here use 16-bit characters.
void UiPainter::Impl::Want(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    uint32_t code = TextMarkup::NextCodePoint(text, i);
    if (code < 0x20 || code > 0xFFFF) continue;
    // The insert's result matters for characters the font file itself lacks: they are still
    // missing after a rebuild, but being in the set already they don't mark the atlas stale again.
    // Otherwise it would be rebuilt every frame.
    if (!font->FindGlyphNoFallback(ImWchar(code)) && extraGlyphs.insert(code).second)
      atlasStale = true;
  }
}

// Fills `lines` and `segments` by greedy line breaking: each token goes on the current line if it
// fits, else it opens the next. Widths and heights are in pixels. The results hold until the next
// call, which reuses the same storage.
void UiPainter::Impl::Layout(const std::vector<TextRun>& runs, float pixelsPerUnit, float maxWidth,
                             bool wrap, float lineSpacing) {
  tokens.clear();
  segments.clear();
  lines.clear();
  // There is at least one line from the start, so lines.back() is valid in the helpers below.
  lines.push_back({});
  auto size = [&](int run) { return runs[size_t(run)].size * pixelsPerUnit * emScale; };
  auto measure = [&](int run, const char* b, const char* e) {
    return font->CalcTextSizeA(size(run), FLT_MAX, 0.0f, b, e).x;
  };
  float x = 0.0f;
  auto place = [&](const Token& token) {
    Line& line = lines.back();
    line.height = std::max(line.height, size(token.run) * lineSpacing);
    // A token that directly follows the last segment in the same run and line extends it, so a
    // plain line of many words ends up as one segment.
    if (!segments.empty() && segments.back().line == int(lines.size()) - 1 &&
        segments.back().run == token.run && segments.back().end == token.begin) {
      segments.back().end = token.end;
    } else {
      segments.push_back({token.begin, token.end, token.run, x, int(lines.size()) - 1});
    }
    x += token.width;
    line.width = x;
  };
  auto newLine = [&](int run) {
    // A line that got no token takes its height from the run holding the line break, so the blank
    // line in "a\n\nb" keeps its space.
    if (lines.back().height == 0.0f) lines.back().height = size(run) * lineSpacing;
    lines.push_back({});
    x = 0.0f;
  };
  for (int r = 0; r < int(runs.size()); ++r) {
    std::string_view text = runs[size_t(r)].text;
    const char* base = text.data();
    size_t i = 0;
    while (i < text.size()) {
      size_t start = i;
      uint32_t code = TextMarkup::NextCodePoint(text, i);
      if (code == '\n') {
        newLine(r);
        continue;
      }
      bool space = code == ' ' || code == '\t';
      // From this code point up each character is a token of its own, so CJK text, which has no
      // spaces, can wrap between any two characters.
      bool ideograph = code >= 0x2E80;
      if (!space && !ideograph) {
        // A word: up to the next space, line break or ideograph.
        while (i < text.size()) {
          // Reads ahead with a copy of the index, so the character that ends the word is left for
          // the next token.
          size_t next = i;
          uint32_t c = TextMarkup::NextCodePoint(text, next);
          if (c == ' ' || c == '\t' || c == '\n' || c >= 0x2E80) break;
          i = next;
        }
      }
      Token token{base + start, base + i, r, measure(r, base + start, base + i), space};
      // With maxWidth 100 and x at 80, a word 30 wide would reach 110 and moves to a new line. The
      // test for x > 0 keeps a word wider than the whole box on the line it already opens, where
      // it runs over the edge, instead of leaving an empty line before it.
      if (wrap && !space && x > 0.0f && x + token.width > maxWidth) newLine(r);
      if (space && x == 0.0f && lines.size() > 1 && wrap) continue;  // no space opens a line
      place(token);
    }
  }
  // Text that ends in a line break leaves an empty last line, which takes the first run's size.
  if (lines.back().height == 0.0f && !runs.empty()) lines.back().height = size(0) * lineSpacing;
}

// Lays the runs out in the pixel box from p0 (top left) to p1 (bottom right) and draws them. The
// box sets the wrap width and the alignment but cuts nothing off: text that is too tall runs over
// its edge.
void UiPainter::Impl::DrawRuns(const std::vector<TextRun>& runs, const ImVec2& p0, const ImVec2& p1,
                               TextAnchor alignment, bool wrap, float lineSpacing,
                               float pixelsPerUnit, bool shadow, const Color& tint) {
  if (runs.empty()) return;
  Layout(runs, pixelsPerUnit, p1.x - p0.x, wrap, lineSpacing);
  // TextAnchor counts row by row, three to a row: MiddleRight is 5, giving column 2 and row 1.
  int column = int(alignment) % 3, row = int(alignment) / 3;
  float total = 0.0f;
  for (const Line& line : lines) total += line.height;
  float top = row == 0 ? p0.y : row == 1 ? (p0.y + p1.y - total) * 0.5f : p1.y - total;
  std::vector<float>& starts = lineStarts;
  // The top of each line, summed from the heights above it, since lines may differ in height.
  starts.resize(lines.size());
  float y = top;
  for (size_t l = 0; l < lines.size(); ++l) {
    starts[l] = y;
    y += lines[l].height;
  }
  for (const Segment& segment : segments) {
    const Line& line = lines[size_t(segment.line)];
    const TextRun& run = runs[size_t(segment.run)];
    float size = run.size * pixelsPerUnit * emScale;
    float left = column == 0   ? p0.x
                 : column == 1 ? (p0.x + p1.x - line.width) * 0.5f
                               : p1.x - line.width;
    // Mixed sizes on a line share a baseline near the bottom.
    ImVec2 at(std::floor(left + segment.x),
              std::floor(starts[size_t(segment.line)] + (line.height - size * lineSpacing) * 0.8f));
    Color color = run.color * tint;
    // The shadow goes first so the text covers it. Its alpha follows the tinted colour, so it
    // fades along with the text.
    if (shadow)
      list->AddText(font, size, ImVec2(at.x + 1, at.y + 1), Pack(Color(0, 0, 0, color.a * 0.8f)),
                    segment.begin, segment.end);
    list->AddText(font, size, at, Pack(color), segment.begin, segment.end);
    // Bold is the same text drawn again one pixel to the right; no bold face is loaded.
    if (run.bold)
      list->AddText(font, size, ImVec2(at.x + 1, at.y), Pack(color), segment.begin, segment.end);
  }
}

// Draws a textured rectangle, or a plain one when `texture` is null. The texture pointer itself
// serves as ImGui's texture id, and End casts it back.
void UiPainter::Impl::Quad(const Texture* texture, const ImVec2& p0, const ImVec2& p1,
                           const ImVec2& uv0, const ImVec2& uv1, ImU32 color) {
  if (texture) {
    list->AddImage(const_cast<Texture*>(texture), p0, p1, uv0, uv1, color);
  } else {
    list->AddRectFilled(p0, p1, color);
  }
}

// Draws the part of a rectangle swept by an angle around its centre, for a radial fill. Empty and
// full amounts are settled first, so the fan below deals with partial sweeps.
void UiPainter::Impl::RadialFill(const Texture* texture, const ImVec2& p0, const ImVec2& p1,
                                 float amount, int origin, bool clockwise, ImU32 color) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  if (amount >= 1.0f) {
    Quad(texture, p0, p1, ImVec2(0, 0), ImVec2(1, 1), color);
    return;
  }
  // A fan from the centre, cut to the rectangle by the clip.
  ImVec2 centre((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
  // The full diagonal is twice the distance from the centre to a corner, so the straight edges
  // between rim points also stay outside the rectangle.
  float radius = std::hypot(p1.x - p0.x, p1.y - p0.y);
  // Screen y runs down, so these angles mean bottom, right, top and left, and a growing angle
  // turns clockwise. Origin 2 with amount 0.25, clockwise, sweeps from the top to the right and
  // fills the upper right quarter.
  const float starts[] = {Math::kPi * 0.5f, 0.0f, -Math::kPi * 0.5f, Math::kPi};
  float start = starts[std::clamp(origin, 0, 3)];
  float sweep = amount * 2.0f * Math::kPi * (clockwise ? 1.0f : -1.0f);
  int steps = std::max(2, int(64 * amount));
  ImVec2 clipMin = list->GetClipRectMin(), clipMax = list->GetClipRectMax();
  // PushClipRect replaces the current clip by default, so the overlap with it is worked out here;
  // otherwise the fan could show outside the widget's own clip.
  list->PushClipRect(ImVec2(std::max(p0.x, clipMin.x), std::max(p0.y, clipMin.y)),
                     ImVec2(std::min(p1.x, clipMax.x), std::min(p1.y, clipMax.y)));
  // Without a texture the fan uses the font atlas at its white pixel, so the vertex colour comes
  // out unchanged.
  ImTextureID id = texture ? const_cast<Texture*>(texture) : ImGui::GetIO().Fonts->TexID;
  list->PushTextureID(id);
  ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  // Maps a pixel position to the texture, with p0 at (0, 0) and p1 at (1, 1). Rim points fall
  // outside that range, but the clip hides those parts.
  auto uv = [&](const ImVec2& p) {
    if (!texture) return white;
    return ImVec2((p.x - p0.x) / std::max(p1.x - p0.x, 1.0f),
                  (p.y - p0.y) / std::max(p1.y - p0.y, 1.0f));
  };
  // The counts must match the writes below exactly: one centre and steps + 1 rim points, and three
  // indices per step. An amount of 0.25 makes 16 steps, 18 vertices and 48 indices.
  list->PrimReserve(steps * 3, steps + 2);
  // Read after PrimReserve, which may start a new vertex offset and reset this index, and before
  // the vertex writes, which advance it.
  ImDrawIdx base = ImDrawIdx(list->_VtxCurrentIdx);
  list->PrimWriteVtx(centre, uv(centre), color);
  for (int i = 0; i <= steps; ++i) {
    float a = start + sweep * float(i) / float(steps);
    ImVec2 p(centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius);
    list->PrimWriteVtx(p, uv(p), color);
  }
  for (int i = 0; i < steps; ++i) {
    list->PrimWriteIdx(base);
    list->PrimWriteIdx(ImDrawIdx(base + 1 + i));
    list->PrimWriteIdx(ImDrawIdx(base + 2 + i));
  }
  list->PopTextureID();
  list->PopClipRect();
}

// ---------------------------------------------------------------------------------------

UiPainter::UiPainter() : impl_(std::make_unique<Impl>()) {}

UiPainter::~UiPainter() {
  // The context is null when Create could not start ImGui and drops the painter.
  if (impl_->context) ImGui::DestroyContext(impl_->context);
}

std::unique_ptr<UiPainter> UiPainter::Create(const std::string& fontPath, std::string& problem) {
  std::unique_ptr<UiPainter> painter(new UiPainter());
  Impl& impl = *painter->impl_;
  impl.context = ImGui::CreateContext();
  if (!impl.context) {
    problem = "Dear ImGui could not start";
    return nullptr;
  }
  // GetIO works on the current context, so this comes before any setting is made.
  ImGui::SetCurrentContext(impl.context);
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // Lets ImGui go past 64K vertices with 16-bit indices by giving commands a vertex offset, which
  // End adds back.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  if (!fontPath.empty()) {
    impl.fontPath = fontPath;
  } else {
    for (const char* candidate : kFontCandidates) {
      if (std::ifstream(candidate)) {
        impl.fontPath = candidate;
        // A .ttc holds several faces and needs an index; a .ttf is read as face 0. A path passed
        // in by the caller keeps face 0 and an em scale of 1.
        impl.faceIndex = std::strstr(candidate, ".ttc") ? kCjkFaceIndex : 0;
        impl.emScale = std::strstr(candidate, "NotoSansCJK") ? 1.448f : 1.164f;
        break;
      }
    }
  }
  // A path from the caller is tested here as well. Clearing it sends BuildAtlas to the built-in
  // font, so a missing file is a warning and not a failure.
  if (impl.fontPath.empty() || !std::ifstream(impl.fontPath)) {
    Log::Warning("UI: no font file found (fonts-noto-cjk); using the built-in font, Latin only");
    impl.fontPath.clear();
  }
  impl.BuildAtlas();
  return painter;
}

// Starts a frame for a screen of this size in pixels. A stale atlas is rebuilt here because no
// text has been recorded yet that would point at the old glyphs.
void UiPainter::Begin(int width, int height) {
  Impl& impl = *impl_;
  ImGui::SetCurrentContext(impl.context);
  if (impl.atlasStale) impl.BuildAtlas();
  // At least 1 by 1, so a window with no area still gives a usable display size.
  impl.width = std::max(1, width);
  impl.height = std::max(1, height);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(float(impl.width), float(impl.height));
  // A fixed step: ImGui wants a positive time, and nothing drawn here depends on it.
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  impl.list = ImGui::GetBackgroundDrawList();
  impl.clipPushed = false;
}

// Sets the clip for the draws that follow. It replaces the previous one and does not nest, so at
// most one clip of ours is on the stack.
void UiPainter::SetClip(const UiRect& clip, float scale) {
  Impl& impl = *impl_;
  if (impl.clipPushed) impl.list->PopClipRect();
  ImVec2 a = impl.Pixels(clip.min, scale), b = impl.Pixels(clip.max, scale);
  impl.list->PushClipRect(ImVec2(a.x, b.y), ImVec2(b.x, a.y));
  impl.clipPushed = true;
}

void UiPainter::ResetClip() {
  if (impl_->clipPushed) impl_->list->PopClipRect();
  impl_->clipPushed = false;
}

void UiPainter::DrawImage(const Image& image, const UiRect& rect, float scale) {
  Impl& impl = *impl_;
  ImVec2 a = impl.Pixels(rect.min, scale), b = impl.Pixels(rect.max, scale);
  ImVec2 p0(a.x, b.y), p1(b.x, a.y);  // top left, bottom right
  const Texture* texture = image.SpriteTexture();
  if (texture && image.preserveAspect && texture->Height() > 0) {
    float aspect = float(texture->Width()) / float(texture->Height());
    float w = p1.x - p0.x, h = p1.y - p0.y;
    // Shrinks the longer side and centres the picture: a square texture in a 200 by 100 box gets
    // nw = 100 and starts 50 pixels in.
    if (w / std::max(h, 1.0f) > aspect) {
      float nw = h * aspect;
      p0.x += (w - nw) * 0.5f;
      p1.x = p0.x + nw;
    } else {
      float nh = w / aspect;
      p0.y += (h - nh) * 0.5f;
      p1.y = p0.y + nh;
    }
  }
  ImU32 color = Pack(image.color * image.stateTint);
  if (image.type != ImageType::Filled) {
    impl.Quad(texture, p0, p1, ImVec2(0, 0), ImVec2(1, 1), color);
    return;
  }
  float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (image.fillMethod == FillMethod::Radial360) {
    impl.RadialFill(texture, p0, p1, fill, image.fillOrigin, image.fillClockwise, color);
    return;
  }
  ImVec2 q0 = p0, q1 = p1, uv0(0, 0), uv1(1, 1);
  // For a straight fill the rectangle and its uv are cut by the same share, so the picture is
  // uncovered and not squeezed. With width 200, fill 0.25 and origin 1, the last 50 pixels show uv
  // 0.75 to 1.
  if (image.fillMethod == FillMethod::Horizontal) {
    float w = (p1.x - p0.x) * fill;
    if (image.fillOrigin == 1) {
      q0.x = p1.x - w;
      uv0.x = 1.0f - fill;
    } else {
      q1.x = p0.x + w;
      uv1.x = fill;
    }
  } else {
    float h = (p1.y - p0.y) * fill;
    if (image.fillOrigin == 1) {  // from the top
      q1.y = p0.y + h;
      uv1.y = fill;
    } else {
      q0.y = p1.y - h;
      uv0.y = 1.0f - fill;
    }
  }
  if (fill > 0.0f) impl.Quad(texture, q0, q1, uv0, uv1, color);
}

void UiPainter::DrawRawImage(const RawImage& image, const UiRect& rect, float scale) {
  Impl& impl = *impl_;
  ImVec2 a = impl.Pixels(rect.min, scale), b = impl.Pixels(rect.max, scale);
  const Texture* texture = image.ShownTexture();
  Vec4 uv = image.uvRect;
  // uvRect holds a corner and a size: (0.5, 0, 0.5, 1) shows the right half of the texture.
  ImVec2 uv0(uv.x, uv.y), uv1(uv.x + uv.z, uv.y + uv.w);
  // A camera's picture has its first row at the bottom.
  if (texture && texture->renderTarget) std::swap(uv0.y, uv1.y);
  impl.Quad(texture, ImVec2(a.x, b.y), ImVec2(b.x, a.y), uv0, uv1,
            Pack(image.color * image.stateTint));
}

void UiPainter::DrawText(const Text& text, const UiRect& rect, float scale) {
  Impl& impl = *impl_;
  if (text.parsedFrom != text.text || text.parsedColor != text.color ||
      text.parsedSize != text.fontSize) {
    TextMarkup::ParseInto(text.text, text.color, text.fontSize, text.richText, text.parsed);
    text.parsedFrom = text.text;
    text.parsedColor = text.color;
    text.parsedSize = text.fontSize;
    // Asked once per parse is enough, because extraGlyphs remembers the characters over later
    // rebuilds.
    for (const TextRun& run : text.parsed) impl.Want(run.text);
  }
  ImVec2 a = impl.Pixels(rect.min, scale), b = impl.Pixels(rect.max, scale);
  // The state tint is applied while drawing, so a change of widget state needs no new parse.
  impl.DrawRuns(text.parsed, ImVec2(a.x, b.y), ImVec2(b.x, a.y), text.alignment, text.wrap,
                text.lineSpacing, scale, text.shadow, text.stateTint);
}

void UiPainter::DrawMarkers(const TargetIndicator& indicator,
                            const std::vector<TargetIndicator::Marker>& markers, float scale) {
  Impl& impl = *impl_;
  for (const TargetIndicator::Marker& marker : markers) {
    if (indicator.styles.empty()) return;
    // marker.style must be a valid index into indicator.styles.
    const IndicatorStyle& style = indicator.styles[size_t(marker.style)];
    if (marker.onScreen ? !style.showOnScreen : !style.showOffScreen) continue;
    ImVec2 c = impl.Pixels(marker.position, scale);
    float s = style.size * scale;
    ImU32 color = Pack(style.color);
    if (marker.onScreen) {
      // On screen, a triangle pointing down at the target from above: at size 20 and scale 1 the
      // tip is 6 pixels over the point and the base 24.
      impl.list->AddTriangleFilled(ImVec2(c.x - s * 0.5f, c.y - s * 1.2f),
                                   ImVec2(c.x + s * 0.5f, c.y - s * 1.2f),
                                   ImVec2(c.x, c.y - s * 0.3f), color);
      continue;
    }
    // Screen y runs down: the angle flips.
    ImVec2 d(std::cos(marker.angle), -std::sin(marker.angle));
    // `d` points along the marker's angle and `side` is at right angles to it; the tip lies 0.6 of
    // the size ahead and the base 0.4 behind.
    ImVec2 side(-d.y, d.x);
    impl.list->AddTriangleFilled(ImVec2(c.x + d.x * s * 0.6f, c.y + d.y * s * 0.6f),
                                 ImVec2(c.x - d.x * s * 0.4f + side.x * s * 0.45f,
                                        c.y - d.y * s * 0.4f + side.y * s * 0.45f),
                                 ImVec2(c.x - d.x * s * 0.4f - side.x * s * 0.45f,
                                        c.y - d.y * s * 0.4f - side.y * s * 0.45f),
                                 color);
  }
}

// The rectangle and font size are already in pixels from the top left, so nothing is scaled or
// flipped. guiRuns is shared by all labels and holds good just until the next one.
void UiPainter::DrawGuiLabel(const GuiRect& rect, std::string_view text, const GUIStyle& style) {
  Impl& impl = *impl_;
  TextMarkup::ParseInto(text, style.textColor, style.fontSize, style.richText, impl.guiRuns);
  for (const TextRun& run : impl.guiRuns) impl.Want(run.text);
  impl.DrawRuns(impl.guiRuns, ImVec2(rect.x, rect.y),
                ImVec2(rect.x + rect.width, rect.y + rect.height), style.alignment, style.wordWrap,
                1.0f, 1.0f, false, Color(1.0f));
}

void UiPainter::DrawGuiTexture(const GuiRect& rect, const Texture* texture, const Color& tint) {
  ImVec2 uv0(0, 0), uv1(1, 1);
  if (texture && texture->renderTarget) std::swap(uv0.y, uv1.y);
  impl_->Quad(texture, ImVec2(rect.x, rect.y), ImVec2(rect.x + rect.width, rect.y + rect.height),
              uv0, uv1, Pack(tint));
}

// Closes the frame and appends its triangles to `out`, after whatever is there already. Commands
// keep plain texture pointers, so the textures must live until the overlay has been drawn.
void UiPainter::End(OverlayList& out) {
  // Takes our clip off the stack before ImGui finishes the draw list.
  ResetClip();
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  static_assert(sizeof(ImDrawVert) == sizeof(OverlayVertex), "vertex layouts must match");
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    // Indices in each draw list count from its own first vertex, so they are moved on by the
    // vertices already in `out`. With 100 there and no command offset, index 5 becomes 105.
    uint32_t vertexBase = uint32_t(out.vertices.size());
    size_t count = size_t(list->VtxBuffer.Size);
    out.vertices.resize(vertexBase + count);
    std::memcpy(&out.vertices[vertexBase], list->VtxBuffer.Data, count * sizeof(ImDrawVert));
    for (const ImDrawCmd& command : list->CmdBuffer) {
      // A callback command holds a function to call and no triangles to copy.
      if (command.UserCallback) continue;
      uint32_t first = uint32_t(out.indices.size());
      for (unsigned i = 0; i < command.ElemCount; ++i)
        out.indices.push_back(vertexBase + command.VtxOffset +
                              list->IdxBuffer[int(command.IdxOffset + i)]);
      const Texture* texture = static_cast<const Texture*>(command.TextureId);
      out.commands.push_back(
          {texture,
           Vec4(command.ClipRect.x, command.ClipRect.y, command.ClipRect.z, command.ClipRect.w),
           first, command.ElemCount});
    }
  }
}

// Markup isn't read here, so tags would count as text. The em scale matches the one Layout uses,
// so the widths agree at a scale of 1.
float UiPainter::MeasureText(std::string_view text, float size) const {
  return impl_->font
      ->CalcTextSizeA(size * impl_->emScale, FLT_MAX, 0.0f, text.data(), text.data() + text.size())
      .x;
}

bool UiPainter::AtlasStale() const {
  return impl_->atlasStale;
}

// Looks at the atlas as it is now: a character that was just asked for is reported missing until
// the next Begin.
bool UiPainter::HasGlyph(uint32_t codePoint) const {
  return codePoint <= 0xFFFF && impl_->font->FindGlyphNoFallback(ImWchar(codePoint)) != nullptr;
}
