#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace cab {
// Field order matters (save files and the automation protocol list fields as declared), so the
// engine uses the insertion-ordered flavour everywhere.
using Json = nlohmann::ordered_json;

// How deep objects and arrays may nest in any JSON the game reads. Copying, comparing and
// destroying values recurse, so a document nested tens of thousands deep would overflow the stack.
inline constexpr int kMaxJsonDepth = 64;

// The offset of the bracket that nests deeper than `maxDepth`, or npos. Strings and (when
// `comments`) comments are skipped as the parser skips them.
std::size_t JsonTooDeepAt(std::string_view text, bool comments, int maxDepth = kMaxJsonDepth);

// Parses `text` as nlohmann's parse does (parse_error for bad text; `ignoreComments` allows // and
// /* */ comments), and refuses nesting deeper than kMaxJsonDepth with a parse_error that says so
// and where. A format whose documents nest deeper by design (scene files) may pass its own bound.
template <class J = Json>
J ParseJson(std::string_view text, bool ignoreComments = false, int maxDepth = kMaxJsonDepth) {
    if (std::size_t at = JsonTooDeepAt(text, ignoreComments, maxDepth); at != std::string_view::npos)
        throw J::parse_error::create(101, at + 1,
                                     "parse error at byte " + std::to_string(at + 1) +
                                         ": objects and arrays nested deeper than " +
                                         std::to_string(maxDepth) + " levels",
                                     nullptr);
    return J::parse(text.begin(), text.end(), nullptr, true, ignoreComments);
}

}  // namespace cab
