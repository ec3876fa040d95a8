/*
 * Turns rich-text markup into either plain text or ANSI escape codes. Walk scans the line once and
 * uses ParseTag to tell known tags from ordinary text, handing both to callbacks in their original
 * order. Strip keeps the text runs and drops the tags, while ToAnsi also tracks the open styles
 * and asks ColorCode for the terminal parameters. Text that does not parse as a tag stays in the
 * output unchanged.
 */
#include "platform/core/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

namespace cab {

namespace {

enum class TagKind { Bold, Italic, Color };

struct Tag {
    TagKind kind;
    bool closing = false;
    std::string value;  // colour of an opening colour tag, without quotes
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Parses the known tag whose '<' is at the start of `text`; `length` receives its size.
std::optional<Tag> ParseTag(std::string_view text, size_t& length) {
    size_t end = text.find('>');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view inner = text.substr(1, end - 1);
    // Covers both angle brackets: 3 for "<b>". It is set even when the tag is then refused, so it
    // counts only together with a returned tag.
    length = end + 1;
    bool closing = !inner.empty() && inner.front() == '/';
    if (closing) inner.remove_prefix(1);
    if (EqualsNoCase(inner, "b")) return Tag{TagKind::Bold, closing, {}};
    if (EqualsNoCase(inner, "i")) return Tag{TagKind::Italic, closing, {}};
    if (closing) {
        if (EqualsNoCase(inner, "color")) return Tag{TagKind::Color, true, {}};
        return std::nullopt;
    }
    // Seven is the six characters of "color=" plus at least one of value.
    if (inner.size() < 7 || !EqualsNoCase(inner.substr(0, 6), "color=")) return std::nullopt;
    std::string_view value = inner.substr(6);
    // The size check stops a lone quote from pairing with itself. Quotes that do not match stay in
    // the value and fail the character check below.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    // Refusing an empty value here is what lets ColorCode read value.front().
    if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '#';
        }))
        return std::nullopt;
    return Tag{TagKind::Color, false, std::string(value)};
}

// Walks the text, handing plain runs and known tags to the callbacks: one parser for both outputs.
template <typename OnText, typename OnTag>
void Walk(std::string_view text, OnText onText, OnTag onTag) {
    size_t runStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t length = 0;
        if (auto tag = ParseTag(text.substr(i), length)) {
            onText(text.substr(runStart, i - runStart));
            onTag(*tag);
            i += length;
            runStart = i;
        } else {
            // Steps over just the '<', so a tag further on is still found: in "a < b <i>" the
            // first '<' fails on the inner text " b <i", and the scan then reaches "<i>".
            ++i;
        }
    }
    // The text after the last tag, or the whole input when it has none; the run may be empty.
    onText(text.substr(runStart));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The SGR parameters for a colour; empty when unknown (the tag is still markup, just not coloured).
std::string ColorCode(std::string_view value) {
    if (value.front() == '#') {
        std::string_view hex = value.substr(1);
        std::array<int, 3> rgb{};
        // A fourth digit, or a fourth pair in the long form, is alpha; it is neither used nor
        // checked.
        if (hex.size() == 3 || hex.size() == 4) {
            for (int k = 0; k < 3; ++k) {
                int d = HexDigit(hex[k]);
                if (d < 0) return {};
                // Repeats the digit as CSS short colours do: 8 becomes 0x88, which is 8 * 17 =
                // 136, and f becomes 255.
                rgb[k] = d * 17;
            }
        } else if (hex.size() == 6 || hex.size() == 8) {
            for (int k = 0; k < 3; ++k) {
                int hi = HexDigit(hex[2 * k]), lo = HexDigit(hex[2 * k + 1]);
                if (hi < 0 || lo < 0) return {};
                rgb[k] = hi * 16 + lo;
            }
        } else {
            return {};
        }
        // 24-bit foreground colour: "#ff8000" gives "38;2;255;128;0".
        return "38;2;" + std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]);
    }
    // The named colours of Unity's rich text, on the nearest terminal colour.
    static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
        {"black", "30"},       {"red", "31"},          {"green", "32"},     {"yellow", "33"},
        {"blue", "34"},        {"purple", "35"},       {"magenta", "35"},   {"fuchsia", "35"},
        {"cyan", "36"},        {"aqua", "36"},         {"white", "37"},     {"grey", "90"},
        {"gray", "90"},        {"lime", "92"},         {"lightblue", "94"}, {"orange", "38;5;208"},
        {"brown", "38;5;130"}, {"maroon", "38;5;88"},  {"navy", "38;5;18"}, {"darkblue", "38;5;19"},
        {"olive", "38;5;100"}, {"silver", "38;5;250"}, {"teal", "38;5;30"},
    };
    for (auto& [name, code] : kNamed)
        if (EqualsNoCase(name, value)) return std::string(code);
    return {};
}

}  // namespace

std::string RichText::Strip(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Walk(
        text, [&](std::string_view run) { out += run; }, [](const Tag&) {});
    return out;
}

std::string RichText::ToAnsi(std::string_view text) {
    struct Style {
        TagKind kind;
        std::string code;
    };
    // Open tags, outermost first. Reapplying them in this order lets an inner colour override the
    // one around it.
    std::vector<Style> active;
    std::string out;
    out.reserve(text.size() + 16);
    // Escape codes do not nest: closing a tag resets and applies the styles still open.
    auto reapply = [&] {
        out += "\x1b[0m";
        for (auto& s : active)
            if (!s.code.empty()) out += "\x1b[" + s.code + "m";
    };
    Walk(
        text, [&](std::string_view run) { out += run; },
        [&](const Tag& tag) {
            if (tag.closing) {
                // Searches from the innermost style outwards, so tags may close out of order: in
                // "<b><i>x</b>" the bold goes and the italic is applied again. A closing tag with
                // nothing to close adds no code, though its markup is still dropped.
                auto it = std::find_if(active.rbegin(), active.rend(),
                                       [&](const Style& s) { return s.kind == tag.kind; });
                if (it == active.rend()) return;
                // A reverse iterator's base() points one past its element, so the step by next
                // gives the forward iterator to the matched style itself.
                active.erase(std::next(it).base());
                reapply();
            } else {
                std::string code = tag.kind == TagKind::Bold     ? "1"
                                   : tag.kind == TagKind::Italic ? "3"
                                                                 : ColorCode(tag.value);
                if (!code.empty()) out += "\x1b[" + code + "m";
                // A colour without a code is pushed too, so that its closing tag removes it and
                // not an outer colour: in "<color=red>a<color=foo>b</color>c" the c is still red.
                active.push_back({tag.kind, std::move(code)});
            }
        });
    // Tags left open must not style what the terminal prints next.
    if (!active.empty()) out += "\x1b[0m";
    return out;
}

}  // namespace cab
