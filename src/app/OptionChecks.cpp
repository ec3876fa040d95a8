/*
 * Builds the CLI11 validators for numbers on the command line; an empty string accepts the value,
 * anything else is the error shown. Both let from_chars parse and require it to reach the end of
 * the text, so "12x" is refused, not read as 12.
 */
#include "app/OptionChecks.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Abbreviate.h"

namespace cab::app {

const CLI::Validator& SeedCheck() {
    static const CLI::Validator check(
        [](std::string& text) -> std::string {
            std::uint64_t value = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), value);
            bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            // 18446744073709551616 is all digits but one too large; from_chars reports that in
            // `ec`.
            if (digits && r.ec == std::errc() && r.ptr == text.data() + text.size()) return {};
            return "must be a whole number from 0 to 18446744073709551615, not \"" + Abbreviate(text, 40) +
                   "\"";
        },
        "SEED");
    return check;
}

CLI::Validator NumberCheck(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            double value = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars also reads "nan" and "inf", hence the isfinite test.
            if (!text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size() &&
                std::isfinite(value) && value >= min && value <= max)
                return {};
            return fmt::format("must be a number from {} to {}, not \"{}\"", min, max, Abbreviate(text, 40));
        },
        "NUMBER");
}

}  // namespace cab::app
