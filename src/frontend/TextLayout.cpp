/*
 * Turns a label's text into styled runs with positions. ParseRichText cuts the text wherever a tag
 * changes the style; LayoutText then breaks those runs into words and spaces, gathers them into
 * lines and places each line by the alignment. FitText takes parsed runs too and repeats
 * LayoutText with changed font sizes until the block fits or can shrink no further. No state is
 * kept between calls, and text is measured solely through the caller's function, so the box, the
 * font sizes and the positions have to share that function's units.
 */
#include "frontend/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace cab::frontend {

namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

// Channels run from 0 to 1 in the order red, green, blue, alpha. "green" is the half-bright one
// and "lime" the full one, as in CSS.
constexpr NamedColor kColors[] = {
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.65f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"brown", {0.65f, 0.16f, 0.16f, 1}},
    {"navy", {0, 0, 0.5f, 1}},
    {"teal", {0, 0.5f, 0.5f, 1}},
    {"maroon", {0.5f, 0, 0, 1}},
    {"olive", {0.5f, 0.5f, 0, 1}},
    {"silver", {0.75f, 0.75f, 0.75f, 1}},
    {"lightblue", {0.68f, 0.85f, 0.9f, 1}},
    {"darkblue", {0, 0, 0.63f, 1}},
};

// Gives 0 to 15, or -1 for a character that is no hex digit, which ParseColor takes as a failed
// colour.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Strips one pair of quotes if both ends carry the same kind. A lone quote or a mismatched pair
// stays, so a single '"' is not cut to a negative length.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Writes `out` on success alone; a caller's colour survives a failed parse. Quotes around the
// value are accepted for names and hex alike.
bool ParseColor(std::string_view colorText, Color& out) {
    colorText = Unquote(colorText);
    if (!colorText.empty() && colorText.front() == '#') {
        std::string_view h = colorText.substr(1);
        std::vector<int> d;
        for (char c : h) {
            int v = Hex(c);
            if (v < 0) return false;
            d.push_back(v);
        }
        // Two digits make one channel: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.5.
        auto pair = [&](size_t i) { return float(d[i] * 16 + d[i + 1]) / 255.0f; };
        // In the short form a digit stands for itself doubled, hence 17: "f" gives 15 * 17 = 255
        // and "8" gives 136, the same as "88".
        auto single = [&](size_t i) { return float(d[i] * 17) / 255.0f; };
        if (d.size() == 6 || d.size() == 8) {
            out = {pair(0), pair(2), pair(4), d.size() == 8 ? pair(6) : 1.0f};
            return true;
        }
        if (d.size() == 3 || d.size() == 4) {
            out = {single(0), single(1), single(2), d.size() == 4 ? single(3) : 1.0f};
            return true;
        }
        return false;
    }
    for (const auto& c : kColors)
        if (EqualsNoCase(c.name, colorText)) {
            out = c.color;
            return true;
        }
    return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool rich, float sizeScale) {
    std::vector<TextRun> runs;
    if (!rich) {
        if (!text.empty()) runs.push_back({std::string(text), base});
        return runs;
    }
    // Each stack starts with the base style's value at the bottom. The closing tags stop popping
    // at one entry, so back() is valid even after stray closing tags.
    std::vector<Color> colors{base.color};
    std::vector<float> sizes{base.size};
    std::vector<std::string> links{base.link};
    // Bold and italic are nesting counts: in "<b>a<b>b</b>c</b>" the "c" is still bold. A bold
    // base counts as one open tag, so a lone </b> ends it.
    int bold = base.bold ? 1 : 0, italic = base.italic ? 1 : 0;
    std::string current;
    auto style = [&] {
        TextStyle s = base;
        s.color = colors.back();
        s.size = sizes.back();
        s.link = links.back();
        s.bold = bold > 0;
        s.italic = italic > 0;
        return s;
    };
    // Closes the run gathered so far with the style in force. It has to run before a tag changes a
    // counter or stack, or the text before the tag would take on the new style.
    auto flush = [&] {
        if (current.empty()) return;
        runs.push_back({std::move(current), style()});
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                std::string_view name = tag, value;
                if (size_t eq = tag.find('='); eq != std::string_view::npos) {
                    name = tag.substr(0, eq);
                    value = tag.substr(eq + 1);
                }
                // Stays true if one of the branches below takes the tag. Otherwise just the '<' is
                // copied as text and scanning goes on right behind it, so in "<x<b>" the "<x" is
                // shown and the <b> still works.
                bool known = true;
                Color c;
                float n = 0;
                if (EqualsNoCase(tag, "b")) {
                    flush();
                    ++bold;
                } else if (EqualsNoCase(tag, "/b")) {
                    flush();
                    bold = std::max(bold - 1, 0);
                } else if (EqualsNoCase(tag, "i")) {
                    flush();
                    ++italic;
                } else if (EqualsNoCase(tag, "/i")) {
                    flush();
                    italic = std::max(italic - 1, 0);
                } else if (EqualsNoCase(name, "color") && !value.empty() && ParseColor(value, c)) {
                    // Reached once ParseColor has filled `c`; a colour it does not know leaves the
                    // whole tag visible in the text.
                    flush();
                    colors.push_back(c);
                } else if (EqualsNoCase(tag, "/color")) {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                } else if (EqualsNoCase(name, "size") && !value.empty() &&
                           std::from_chars(Unquote(value).data(),
                                           Unquote(value).data() + Unquote(value).size(), n)
                                   .ec == std::errc() &&
                           n > 0) {
                    flush();
                    // With a sizeScale of 0.5, <size=20> pushes 10. from_chars stops at the first
                    // character that is no part of the number, so "20px" reads as 20.
                    sizes.push_back(n * sizeScale);
                } else if (EqualsNoCase(tag, "/size")) {
                    flush();
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (EqualsNoCase(name, "link") && !value.empty()) {
                    flush();
                    links.emplace_back(Unquote(value));
                } else if (EqualsNoCase(tag, "/link")) {
                    flush();
                    if (links.size() > 1) links.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        current.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

TextBlock LayoutText(const std::vector<TextRun>& runs, Vector2 box, TextAnchor alignment,
                     const TextMeasure& measure) {
    struct Piece {
        std::string text;
        const TextStyle* style;
        float width;
        bool space;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
        float height = 0;
    };
    TextBlock block;
    if (runs.empty()) return block;
    std::vector<Line> lines(1);
    // The line height comes from measuring a space, so it depends on the style and not on the
    // letters in the line.
    auto lineHeight = [&](const TextStyle& s) { return measure(" ", s).y; };
    // Spaces at a line's end are taken off its width too; otherwise centred and right-aligned
    // lines would sit too far left.
    auto trimTrailing = [](Line& l) {
        while (!l.pieces.empty() && l.pieces.back().space) {
            l.width -= l.pieces.back().width;
            l.pieces.pop_back();
        }
    };
    auto newLine = [&](const TextStyle& s) {
        trimTrailing(lines.back());
        // A line without pieces, as between two line breaks in a row, gets the height of the style
        // at the break, so blank lines keep their space.
        if (lines.back().height == 0) lines.back().height = lineHeight(s);
        lines.emplace_back();
    };
    for (const auto& run : runs) {
        const std::string& t = run.text;
        size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                newLine(run.style);
                ++i;
                continue;
            }
            bool space = t[i] == ' ' || t[i] == '\t';
            // Takes the longest stretch of all blanks or all non-blanks. A word whose style
            // changes midway arrives as two pieces, and the line may wrap between them.
            size_t j = i;
            while (j < t.size() && t[j] != '\n' && ((t[j] == ' ' || t[j] == '\t') == space)) ++j;
            std::string word = t.substr(i, j - i);
            i = j;
            float w = measure(word, run.style).x;
            Line* line = &lines.back();
            if (space) {
                if (line->pieces.empty() && lines.size() > 1) continue;  // no leading space on a wrapped line
            } else if (!line->pieces.empty() && line->width + w > box.x + 0.5f) {
                newLine(run.style);
                // newLine appended to `lines`, which may have moved its elements, so the old
                // pointer must not be used any more.
                line = &lines.back();
            }
            line->pieces.push_back({std::move(word), &run.style, w, space});
            line->width += w;
            line->height = std::max(line->height, lineHeight(run.style));
        }
    }
    trimTrailing(lines.back());
    if (lines.back().height == 0) lines.back().height = lineHeight(runs.back().style);

    float total = 0, widest = 0;
    for (const auto& l : lines) {
        total += l.height;
        widest = std::max(widest, l.width);
    }
    // Relies on TextAnchor counting row by row, three columns to a row. Value 5 gives 5 % 3 = 2,
    // so hx is 1 (right), and 5 / 3 = 1, so vy is 0.5 (middle).
    int a = static_cast<int>(alignment);
    float hx = (a % 3) * 0.5f, vy = (a / 3) * 0.5f;
    // Goes negative when the text is taller than the box: centred text then sticks out equally at
    // top and bottom, bottom-aligned text at the top.
    float y = (box.y - total) * vy;
    for (const auto& l : lines) {
        float x = (box.x - l.width) * hx;
        for (const auto& p : l.pieces) {
            // Pieces of one style next to each other become one run.
            if (!block.runs.empty() && block.runs.back().style.link == p.style->link &&
                block.runs.back().style.color == p.style->color &&
                block.runs.back().style.size == p.style->size &&
                block.runs.back().style.bold == p.style->bold && block.runs.back().position.y == y) {
                // Every piece of a line is placed with the same `y` value, which is why comparing
                // floats exactly works here.
                block.runs.back().text += p.text;
                block.runs.back().extent.x += p.width;
            } else {
                block.runs.push_back({p.text, *p.style, {x, y}, {p.width, l.height}});
            }
            x += p.width;
        }
        y += l.height;
    }
    block.size = {widest, total};
    return block;
}

TextBlock FitText(std::vector<TextRun> runs, Vector2 box, TextAnchor alignment, const TextMeasure& measure,
                  float minSize) {
    bool raised = false;
    // Text that is already large enough everywhere is laid out once at its own sizes, even if it
    // overflows.
    for (const auto& r : runs) raised |= r.style.size < minSize;
    if (!raised) return LayoutText(runs, box, alignment, measure);
    // What the label may take: its box, or as much as its text as asked for already overflows it.
    const Vector2 allowed = glm::max(box, LayoutText(runs, box, alignment, measure).size) + Vector2(0.5f);
    for (auto& r : runs) r.style.size = std::max(r.style.size, minSize);
    TextBlock block = LayoutText(runs, box, alignment, measure);
    while (block.size.x > allowed.x || block.size.y > allowed.y) {
        bool shrunk = false;
        // All runs shrink by 8% a pass, the large ones too, which keeps their proportions until
        // one meets the minimum. With a minimum of 12, a size of 14 goes to 12.88 and then to 12.
        for (auto& r : runs) {
            const float s = std::max(minSize, r.style.size * 0.92f);
            shrunk |= s < r.style.size;
            r.style.size = s;
        }
        if (!shrunk) break;  // every run is at the minimum: it wraps, and that is as small as it gets
        block = LayoutText(runs, box, alignment, measure);
    }
    return block;
}

}  // namespace cab::frontend
