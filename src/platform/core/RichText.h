#pragma once
// Unity-style rich text in log lines: <color=NAME>, <color=#RRGGBB[AA]>, <b>, <i> and their closing
// tags. Lines keep their markup everywhere they are stored; only a terminal shows it as colour.
#include <string>
#include <string_view>

namespace cab {

class RichText {
public:
    // The text without its markup. Anything that is not a known tag ("a < b", "<MANAGER>") stays.
    static std::string Strip(std::string_view text);
    // The text with its markup turned into ANSI escape codes, reset at the end when styled.
    static std::string ToAnsi(std::string_view text);
};

}  // namespace cab
