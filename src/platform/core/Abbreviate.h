#pragma once
// Outside text (a key, a URL, a request) as a log line or an error shows it: long text is cut and
// says how long it was, so one bad input cannot flood the log.
#include <cstddef>
#include <string>
#include <string_view>

namespace cab {

inline std::string Abbreviate(std::string_view text, size_t max = 120) {
    if (text.size() <= max) return std::string(text);
    // Cut on a character boundary: a UTF-8 sequence is never split.
    size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace cab
