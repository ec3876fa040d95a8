/*
 * Converts configuration values between text and types, and gives the fetch and source enums their
 * words. The typed getters ask the virtual GetValue once, convert the text with the matching
 * RemoteValue method where one is needed and pass the source along unchanged. Conversions fall
 * back to false or zero instead of failing, so the source is what tells a missing key from a text
 * that does not convert. The code keeps no state of its own.
 */
#include "platform/services/RemoteConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace cab::services {

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Accepts the text when the whole of it is one finite number. from_chars takes no leading '+', so
// one is removed first; "12abc" fails because parsing stops before the end, and "inf" and "nan"
// fail the isfinite check.
bool ParseDouble(std::string_view s, double& out) {
    s = Trimmed(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

std::string_view SourceName(ValueSource source) {
    switch (source) {
        case ValueSource::Static:
            return "static";
        case ValueSource::Default:
            return "default";
        case ValueSource::Remote:
            return "remote";
    }
    return "static";
}

bool RemoteValue::AsBool() const {
    std::string t(Trimmed(text));
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

// Tries plain digits first so that large integers keep full precision, which a double loses above
// 2^53. "3.9" stops at the dot, goes through ParseDouble and is cut to 3; "1e3" gives 1000 the
// same way.
long long RemoteValue::AsLong() const {
    std::string_view s = Trimmed(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long whole = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), whole);
    if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) return whole;
    double d = 0.0;
    // Out of range for a long long counts as not a number rather than overflowing.
    if (ParseDouble(text, d) && std::fabs(d) < 9.2e18) return static_cast<long long>(d);
    return 0;
}

double RemoteValue::AsDouble() const {
    double d = 0.0;
    return ParseDouble(text, d) ? d : 0.0;
}

std::string DefaultText(const ConfigDefault& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(long long n) const { return std::to_string(n); }
        // 0.1 gives "0.1" here, where std::to_string would give "0.100000".
        std::string operator()(double d) const { return fmt::format("{}", d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

std::string_view StateName(FetchTaskState state) {
    switch (state) {
        case FetchTaskState::Completed:
            return "completed";
        case FetchTaskState::Faulted:
            return "faulted";
        case FetchTaskState::Cancelled:
            return "cancelled";
    }
    // A number outside the enum reads as a failure, so it cannot pass for a completed fetch.
    return "faulted";
}

std::string_view StatusName(FetchStatus status) {
    switch (status) {
        case FetchStatus::Success:
            return "success";
        case FetchStatus::Failure:
            return "failure";
        case FetchStatus::Pending:
            return "pending";
    }
    return "pending";
}

std::string_view ReasonName(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::None:
            return "none";
        case FetchFailureReason::Invalid:
            return "invalid";
        case FetchFailureReason::Throttled:
            return "throttled";
        case FetchFailureReason::Error:
            return "error";
    }
    return "error";
}

// One GetValue call supplies both text and source, so the pair belongs together even if a fetch is
// activated between two reads.
TypedValue<std::string> RemoteConfig::GetString(const std::string& key) const {
    auto v = GetValue(key);
    return {v.text, v.source};
}
TypedValue<long long> RemoteConfig::GetLong(const std::string& key) const {
    auto v = GetValue(key);
    return {v.AsLong(), v.source};
}
TypedValue<double> RemoteConfig::GetDouble(const std::string& key) const {
    auto v = GetValue(key);
    return {v.AsDouble(), v.source};
}
TypedValue<bool> RemoteConfig::GetBool(const std::string& key) const {
    auto v = GetValue(key);
    return {v.AsBool(), v.source};
}

}  // namespace cab::services
