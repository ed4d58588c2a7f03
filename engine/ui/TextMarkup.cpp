/*
 * Turns marked-up text into runs that each hold one style, ready for layout. ParseInto does the
 * work in one pass from left to right: it emits the text between tags in the current style and
 * changes that style at each known tag. Parse and Strip call it, and ParseColor reads the value of
 * a colour tag. NextCodePoint stands apart and steps through UTF-8 for code that walks the
 * finished runs.
 */
#include "engine/ui/TextMarkup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

struct Named {
  const char* name;
  Color color;
};
// The names the rich-text markup knows.
const Named kNamedColors[] = {
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.502f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.502f, 0.502f, 0.502f, 1}},
    {"gray", {0.502f, 0.502f, 0.502f, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"purple", {0.502f, 0, 0.502f, 1}},
    {"silver", {0.753f, 0.753f, 0.753f, 1}},
    {"maroon", {0.502f, 0, 0, 1}},
    {"navy", {0, 0, 0.502f, 1}},
    {"olive", {0.502f, 0.502f, 0, 1}},
    {"teal", {0, 0.502f, 0.502f, 1}},
};

// The style in force at one point of the text. The stacks save it whole, but a closing tag takes
// back just its own field.
struct Style {
  Color color;
  float size;
  bool bold;
  bool italic;
};

}  // namespace

namespace TextMarkup {

bool ParseColor(std::string_view text, Color& out) {
  // The size check matters for a lone quote mark, which is its own front and back: without it the
  // length passed to substr would wrap around.
  if (!text.empty() && text.front() == '"' && text.back() == '"' && text.size() >= 2)
    text = text.substr(1, text.size() - 2);
  if (!text.empty() && text[0] == '#') {
    if (text.size() != 7 && text.size() != 9) return false;
    for (size_t i = 1; i < text.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    std::string digits(text.substr(1));
    unsigned long v = std::strtoul(digits.c_str(), nullptr, 16);
    // Without alpha the colour is opaque: #FF8000 reads as 0xFF8000 and becomes 0xFF8000FF, so
    // both forms unpack alike.
    if (text.size() == 7) v = (v << 8) | 0xFF;
    out =
        Color(float(v >> 24 & 0xFF), float(v >> 16 & 0xFF), float(v >> 8 & 0xFF), float(v & 0xFF)) /
        255.0f;
    return true;
  }
  for (const Named& named : kNamedColors) {
    if (text == named.name) {
      out = named.color;
      return true;
    }
  }
  return false;
}

std::vector<TextRun> Parse(std::string_view text, const Color& color, float size, bool richText) {
  std::vector<TextRun> runs;
  ParseInto(text, color, size, richText, runs);
  return runs;
}

// `text` must not point into `runs`, whose strings are overwritten while it is still being read.
void ParseInto(std::string_view text, const Color& color, float size, bool richText,
               std::vector<TextRun>& runs) {
  // Nesting is shallow in practice: small fixed stacks keep parsing off the heap.
  constexpr size_t kDepth = 16;
  // Colour and size have separate stacks, so tags may close out of order: </color> leaves a size
  // opened inside it in force. An opening tag beyond the sixteenth level stays as text.
  Style colors[kDepth], sizes[kDepth];
  size_t colorDepth = 0, sizeDepth = 0;
  size_t count = 0;
  Style style{color, size, false, false};
  // Counters, not flags: in <b><b>x</b>y</b> the y is still bold.
  int bold = 0, italic = 0;
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    Style now = style;
    now.bold = bold > 0;
    now.italic = italic > 0;
    if (count > 0) {
      TextRun& last = runs[count - 1];
      if (last.color == now.color && last.size == now.size && last.bold == now.bold &&
          last.italic == now.italic) {
        last.text.append(piece);
        return;
      }
    }
    // Old runs are overwritten before new ones are added, which keeps their string storage; the
    // resize at the end drops those left over.
    if (count == runs.size()) runs.emplace_back();
    TextRun& run = runs[count++];
    run.text.assign(piece);
    run.color = now.color;
    run.size = now.size;
    run.bold = now.bold;
    run.italic = now.italic;
  };
  size_t i = 0;
  while (i < text.size()) {
    size_t open = richText ? text.find('<', i) : std::string_view::npos;
    if (open == std::string_view::npos) {
      append(text.substr(i));
      break;
    }
    append(text.substr(i, open - i));
    size_t close = text.find('>', open);
    if (close == std::string_view::npos) {
      append(text.substr(open));
      break;
    }
    std::string_view tag = text.substr(open + 1, close - open - 1);
    bool known = true;
    if (tag.rfind("color=", 0) == 0) {
      Color c;
      if (ParseColor(tag.substr(6), c) && colorDepth < kDepth) {
        colors[colorDepth++] = style;
        style.color = c;
      } else {
        known = false;
      }
    } else if (tag == "/color" && colorDepth > 0) {
      style.color = colors[--colorDepth].color;
    } else if (tag.rfind("size=", 0) == 0) {
      char number[32];
      std::string_view digits = tag.substr(5);
      size_t length = std::min(digits.size(), sizeof number - 1);
      digits.copy(number, length);
      number[length] = '\0';
      char* end = nullptr;
      float value = std::strtof(number, &end);
      // The whole value must be a positive number. One of 32 characters or more was cut short by
      // the copy above, so it is refused.
      if (!digits.empty() && digits.size() < sizeof number && end && *end == '\0' && value > 0.0f &&
          sizeDepth < kDepth) {
        sizes[sizeDepth++] = style;
        style.size = value;
      } else {
        known = false;
      }
    } else if (tag == "/size" && sizeDepth > 0) {
      style.size = sizes[--sizeDepth].size;
    } else if (tag == "b") {
      ++bold;
    } else if (tag == "/b" && bold > 0) {
      --bold;
    } else if (tag == "i") {
      ++italic;
    } else if (tag == "/i" && italic > 0) {
      --italic;
    } else {
      known = false;
    }
    // Going back to just after the "<" finds tags further in: in "<<b>x" the first tag reads as
    // "<b", so one "<" becomes text and <b> is then recognised.
    if (known) {
      i = close + 1;
    } else {
      // Not markup: the "<" is text, and reading goes on after it.
      append(text.substr(open, 1));
      i = open + 1;
    }
  }
  runs.resize(count);
}

std::string Strip(std::string_view text) {
  std::string out;
  for (const TextRun& run : Parse(text, Color(1.0f), 1.0f)) out += run.text;
  return out;
}

uint32_t NextCodePoint(std::string_view text, size_t& index) {
  auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
  unsigned char first = byte(index);
  int extra = first < 0x80         ? 0
              : (first >> 5) == 6  ? 1
              : (first >> 4) == 14 ? 2
              : (first >> 3) == 30 ? 3
                                   : -1;
  // `index` must be inside the text. A sequence cut off by the end gives U+FFFD and advances one
  // byte.
  if (extra < 0 || index + size_t(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
    ++index;
    return extra == 0 ? first : 0xFFFD;
  }
  // The mask keeps the lead byte's payload: E2 82 AC gives 2, then 0x82, then 0x20AC.
  uint32_t code = extra == 0 ? first : first & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char next = byte(index + size_t(k));
    // Just the lead byte is skipped, so the byte that broke the sequence is decoded on its own
    // next.
    if ((next >> 6) != 2) {
      ++index;
      return 0xFFFD;
    }
    code = (code << 6) | (next & 0x3F);
  }
  index += size_t(extra) + 1;
  return code;
}

}  // namespace TextMarkup
