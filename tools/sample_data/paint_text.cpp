/*
 * Fits text into boxes, paints it through coverage masks and keeps a log of what was painted or
 * did not fit. Painting first looks for a size and line breaks, then lays the lines into one mask,
 * from which the shadow, the outline and the fill are all made. Font renderers and the log live in
 * function statics shared by every call. The log tags a text with the picture name set last, so
 * that name has to be set before painting starts.
 */
#include "sample_data/paint_text.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "sample_data/glyph_renderer.h"

namespace {

// Opening the font for every line would dominate the painting; one renderer per size and weight.
GLYPH_RENDERER& renderer_for(PAINT_FONT font) {
  static std::map<std::pair<int32_t, int32_t>, std::unique_ptr<GLYPH_RENDERER>> renderers;
  std::unique_ptr<GLYPH_RENDERER>& slot = renderers[{font.size, font.weight}];
  // The key is the size as asked for, while the renderer gets at least 1. Holding it by pointer in
  // the map keeps returned references good when more fonts are added.
  if (!slot) slot = std::make_unique<GLYPH_RENDERER>(std::max(font.size, 1), font.weight);
  return *slot;
}

// One switch governs both lists, painted and unfitted; the picture name stays in force until it is
// replaced.
struct TEXT_LOG {
  std::string picture;
  std::vector<PAINTED_TEXT> entries;
  std::vector<PAINTED_TEXT> unfitted;
  bool enabled = true;
};

TEXT_LOG& text_log() {
  static TEXT_LOG log;
  return log;
}

// Scales the stroke with the size so that the text looks equally heavy while it shrinks: weight 32
// gives 48 at size 24 and 24 at size 12.
PAINT_FONT style_font(const TEXT_STYLE& style, int32_t size) { return PAINT_FONT{size, style.weight * size / 16}; }

}  // namespace

int32_t paint_text_width(const std::string& text, PAINT_FONT font) { return renderer_for(font).text_width(text.c_str()); }
int32_t paint_text_ascent(PAINT_FONT font) { return renderer_for(font).ascender(); }
int32_t paint_text_descent(PAINT_FONT font) { return renderer_for(font).descender(); }

// Greedy filling: a word joins the current line if the joined text still fits, otherwise it starts
// the next one. If only "one two" fits, "one two three" becomes "one two" and "three". Runs of
// spaces collapse, since empty words are skipped. A text without words also gives an empty result,
// just as a word that is too wide does.
std::vector<std::string> paint_wrap_text(const std::string& text, PAINT_FONT font, int32_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!word.empty()) {
      const std::string joined = line.empty() ? word : line + " " + word;
      if (paint_text_width(joined, font) <= width) {
        line = joined;
      } else {
        // An empty line means the word itself was just measured and found too wide; otherwise it
        // is measured alone before it may open a new line.
        if (line.empty() || paint_text_width(word, font) > width) return {};
        lines.push_back(line);
        line = word;
      }
    }
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

int32_t mask_text(PAINT_MASK& mask, const std::string& text, PAINT_FONT font, int32_t x, int32_t baseline,
                  PAINT_ALIGN align) {
  GLYPH_RENDERER& glyphs = renderer_for(font);
  const int32_t width = glyphs.text_width(text.c_str());
  // The whole line is measured first, so the pen can start at its left edge: width 31 centred on
  // 100 starts at 85, right-aligned at 69.
  int32_t pen = align == PAINT_ALIGN::left ? x : (align == PAINT_ALIGN::centre ? x - width / 2 : x - width);
  GLYPH glyph;
  for (char c : text) {
    // The cast keeps bytes above 127 from turning negative. A byte that cannot be rendered is
    // skipped and does not move the pen.
    if (!glyphs.render(static_cast<uint8_t>(c), glyph)) continue;
    for (int32_t row = 0; row < glyph.height; ++row) {
      for (int32_t column = 0; column < glyph.width; ++column) {
        // Glyph positions are in picture coordinates, so the mask's own corner is subtracted;
        // cells outside the mask are dropped.
        const int32_t gx = pen + glyph.left + column - mask.left;
        const int32_t gy = baseline - glyph.top + row - mask.top;
        if (gx < 0 || gy < 0 || gx >= mask.width || gy >= mask.height) continue;
        uint8_t& cell = mask.cover[static_cast<size_t>(gy) * static_cast<size_t>(mask.width) + static_cast<size_t>(gx)];
        const int32_t coverage = glyph.coverage[static_cast<size_t>(row) * static_cast<size_t>(glyph.width) + static_cast<size_t>(column)];
        // Coverage adds up where neighbouring glyphs touch, and the cap stops the byte from
        // wrapping: 200 + 100 stays at 255.
        cell = static_cast<uint8_t>(std::min(255, cell + coverage));
      }
    }
    pen += glyph.advance;
  }
  return width;
}

// Finds the largest size that works, filling in only the size and the lines; the ink box is left
// at zero.
TEXT_PLACEMENT paint_fit_text(const std::string& text, int32_t width, int32_t height, const TEXT_STYLE& style) {
  // Room for the outline and the shadow inside the box.
  const int32_t outline = style.outline.alpha != 0 ? style.outline_width : 0;
  // A width of 100 with an outline of 2 and a shadow shifted by 3 leaves 100 - 4 - 3 = 93. Blur
  // takes no room here.
  const int32_t room_width = width - 2 * outline - (style.shadow.alpha != 0 ? std::abs(style.shadow_dx) : 0);
  const int32_t room_height = height - 2 * outline - (style.shadow.alpha != 0 ? std::abs(style.shadow_dy) : 0);
  // Each size on one line first, then (when wrapping) in lines, before a smaller size.
  for (int32_t size = style.largest; size >= style.smallest; --size) {
    const PAINT_FONT font = style_font(style, size);
    const int32_t line_height = paint_text_ascent(font) + paint_text_descent(font);
    for (int32_t pass = 0; pass < (style.wrap ? 2 : 1); ++pass) {
      std::vector<std::string> lines;
      if (pass == 0) {
        // Moves on to the wrapping pass at this same size, if there is one, and only then to a
        // smaller size.
        if (paint_text_width(text, font) > room_width) continue;
        lines.push_back(text);
      } else {
        lines = paint_wrap_text(text, font, room_width);
        if (lines.empty()) continue;
      }
      if (line_height * static_cast<int32_t>(lines.size()) > room_height) continue;
      TEXT_PLACEMENT placement;
      placement.size = size;
      placement.lines = lines;
      return placement;
    }
  }
  return {};
}

TEXT_PLACEMENT paint_text_in_box(TGA_PICTURE& picture, const std::string& text, int32_t x, int32_t y, int32_t width,
                                 int32_t height, const TEXT_STYLE& style) {
  TEXT_PLACEMENT placement = paint_fit_text(text, width, height, style);
  // Empty lines are the sign of failure. The text is then noted as unfitted and not as painted.
  if (placement.lines.empty()) {
    TEXT_LOG& log = text_log();
    if (log.enabled) log.unfitted.push_back({log.picture, text});
    return placement;
  }
  paint_log_text(text);
  const PAINT_FONT font = style_font(style, placement.size);
  const int32_t ascent = paint_text_ascent(font);
  const int32_t line_height = ascent + paint_text_descent(font);
  const int32_t total = line_height * static_cast<int32_t>(placement.lines.size());
  const int32_t outline = style.outline.alpha != 0 ? style.outline_width : 0;
  const int32_t anchor = style.align == PAINT_ALIGN::left    ? x + outline
                         : style.align == PAINT_ALIGN::right ? x + width - outline
                                                             : x + width / 2;
  // The mask reaches beyond the box so that the grown outline and the blurred, shifted shadow are
  // not cut off. Outline, blur and both shifts of 1 give 2 + 3 + 1 + 1 + 2 = 9.
  const int32_t margin = 2 * outline + 3 * style.shadow_blur + std::abs(style.shadow_dx) + std::abs(style.shadow_dy) + 2;
  PAINT_MASK mask(x - margin, y - margin, width + 2 * margin, height + 2 * margin);
  // Centres the block of lines, then steps down to the first baseline: y 10, height 40, total 30
  // and ascent 12 give 10 + 5 + 12 = 27.
  int32_t baseline = y + (height - total) / 2 + ascent;
  for (const std::string& line : placement.lines) {
    mask_text(mask, line, font, anchor, baseline, style.align);
    baseline += line_height;
  }
  // The ink's box, for callers that frame the text.
  placement.left = mask.left + mask.width;
  placement.top = mask.top + mask.height;
  // The box starts inside out, so the first inked cell sets all four sides. Right and bottom are
  // exclusive, and outline and shadow are not counted. Without ink it stays inside out.
  placement.right = mask.left;
  placement.bottom = mask.top;
  for (int32_t my = 0; my < mask.height; ++my) {
    for (int32_t mx = 0; mx < mask.width; ++mx) {
      if (mask.cover[static_cast<size_t>(my) * static_cast<size_t>(mask.width) + static_cast<size_t>(mx)] == 0) continue;
      placement.left = std::min(placement.left, mask.left + mx);
      placement.right = std::max(placement.right, mask.left + mx + 1);
      placement.top = std::min(placement.top, mask.top + my);
      placement.bottom = std::max(placement.bottom, mask.top + my + 1);
    }
  }
  // The shadow is cast from the outlined shape. Shadow, outline and letters are painted in that
  // order, as each has to cover the one before.
  const PAINT_MASK shape = outline > 0 ? mask_grown(mask, outline) : mask;
  if (style.shadow.alpha != 0) paint_shadow(picture, shape, style.shadow_dx, style.shadow_dy, style.shadow_blur, style.shadow);
  if (outline > 0) paint_mask(picture, shape, style.outline);
  if (style.fill.empty()) {
    paint_mask(picture, mask, style.colour);
  } else {
    // The gradient runs over the inked rows, and its end is kept at least one below its start.
    paint_mask_with(picture, mask, paint_linear({0, placement.top}, {0, std::max(placement.bottom, placement.top + 1)}, style.fill));
  }
  return placement;
}

void paint_log_picture(const std::string& picture) { text_log().picture = picture; }

void paint_log_text(const std::string& text) {
  TEXT_LOG& log = text_log();
  if (log.enabled) log.entries.push_back({log.picture, text});
}

// A reference to the live log, so it also shows texts painted later.
const std::vector<PAINTED_TEXT>& painted_texts() { return text_log().entries; }

const std::vector<PAINTED_TEXT>& unfitted_texts() { return text_log().unfitted; }

void paint_log_enable(bool on) { text_log().enabled = on; }
