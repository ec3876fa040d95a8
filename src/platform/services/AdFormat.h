#pragma once
// The five ad formats of the mediation service and their texts.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace cab::services {

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner, Mrec };

inline constexpr std::array<AdFormat, 5> kAllAdFormats = {
    AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner, AdFormat::Mrec};

constexpr std::size_t Index(AdFormat format) {
    return static_cast<std::size_t>(format);
}

// Full-screen formats are loaded and shown; the other two are banner views placed on screen.
constexpr bool IsFullScreen(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded || format == AdFormat::AppOpen;
}

// The format text the service puts in its ad information ("INTER", "REWARDED", "APPOPEN", "BANNER", "MREC").
std::string_view FormatText(AdFormat format);
// The lower-case name used in settings and event lines ("interstitial", "rewarded", "app_open", ...).
std::string_view FormatName(AdFormat format);
std::optional<AdFormat> FormatFromName(std::string_view name);

}  // namespace cab::services
