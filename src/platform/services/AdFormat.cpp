/*
 * Translates between ad formats and their fixed texts through switches, and looks a name up by
 * running one of those switches over the list of formats.
 */
#include "platform/services/AdFormat.h"

namespace cab::services {

std::string_view FormatText(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::AppOpen:
            return "APPOPEN";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::Mrec:
            return "MREC";
    }
    return "BANNER";
}

std::string_view FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "app_open";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Mrec:
            return "mrec";
    }
    return "banner";
}

// Compares the name with FormatName of each entry in kAllAdFormats, so the two directions cannot
// drift apart. The match is exact: "rewarded" gives Rewarded, while "REWARDED" gives nullopt.
std::optional<AdFormat> FormatFromName(std::string_view name) {
    for (AdFormat f : kAllAdFormats)
        if (FormatName(f) == name) return f;
    return std::nullopt;
}

}  // namespace cab::services
