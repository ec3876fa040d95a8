#pragma once
// Text as the HUD shows it: rich-text markup split into styled runs, then words wrapped into the
// label's width and aligned in its rectangle. Measuring goes through a caller's function so the
// layout can be tested without a font atlas on the GPU.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/MathTypes.h"
#include "platform/ui/Text.h"

namespace cab::frontend {

struct TextStyle {
    Color color = Color::White();
    bool bold = false;
    bool italic = false;
    float size = 14;   // pixels
    std::string link;  // the <link> this text belongs to; empty when none
};

struct TextRun {
    std::string text;
    TextStyle style;
};

// Splits `text` into runs. With `rich`, <color=NAME|#RRGGBB[AA]>, <b>, <i>, <size=N> (N in the
// same units as base.size, scaled by `sizeScale`) and <link="name"> open styles that their closing
// tags end; anything that is not a known tag is kept as text. Without `rich` one run holds it all.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool rich,
                                   float sizeScale = 1);

// One piece of a laid-out line: text in one style at a position (top-left, y down).
struct PlacedRun {
    std::string text;
    TextStyle style;
    Vector2 position{0, 0};
    Vector2 extent{0, 0};
};

struct TextBlock {
    std::vector<PlacedRun> runs;
    Vector2 size{0, 0};  // of all lines
};

// Width and height of `text` drawn in `style` (height: the line's height).
using TextMeasure = std::function<Vector2(std::string_view text, const TextStyle& style)>;

// Lays `runs` out in a box of `box` size (top-left origin, y down): words wrap at the box width
// (a word wider than the box gets a line of its own), "\n" breaks lines, and the block is aligned
// in the box per `alignment`.
TextBlock LayoutText(const std::vector<TextRun>& runs, Vector2 box, TextAnchor alignment,
                     const TextMeasure& measure);

// Lays `runs` out as LayoutText does with no text smaller than `minSize`: smaller runs are raised to
// it, and when that makes the block overflow its box more than the text as asked for would, every
// run is shrunk again (never below `minSize`) until it fits, wrapping at the box width as it goes.
TextBlock FitText(std::vector<TextRun> runs, Vector2 box, TextAnchor alignment, const TextMeasure& measure,
                  float minSize);

// Colour names the markup knows; false when `colorText` is neither a name nor #RGB(A) hex.
bool ParseColor(std::string_view colorText, Color& out);

}  // namespace cab::frontend
