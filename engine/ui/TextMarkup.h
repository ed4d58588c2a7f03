#pragma once
// The text markup the game writes: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>,
// <size=N>, <b> and <i>, each closed by its </...>. A tag that isn't one of these stays in the
// text as it is written, as does any "<" that opens nothing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct TextRun {
  std::string text;  // UTF-8, may hold line breaks
  Color color;
  float size;
  bool bold = false;
  bool italic = false;
  bool operator==(const TextRun&) const = default;
};

namespace TextMarkup {
// Runs of uniform style, in order; neighbours of equal style are merged.
std::vector<TextRun> Parse(std::string_view text, const Color& color, float size,
                           bool richText = true);
// The same into `out`, reusing its runs' storage (no allocation once warm).
void ParseInto(std::string_view text, const Color& color, float size, bool richText,
               std::vector<TextRun>& out);
// The text without its markup.
std::string Strip(std::string_view text);
// A colour by name (white, black, red, green, blue, yellow, cyan, magenta, grey, orange...)
// or #RRGGBB / #RRGGBBAA. False if it is neither.
bool ParseColor(std::string_view text, Color& out);
// Next code point of UTF-8 text at `index` (advanced past it); invalid bytes read as U+FFFD.
uint32_t NextCodePoint(std::string_view text, size_t& index);
}  // namespace TextMarkup
