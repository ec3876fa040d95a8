/*
 * Reads the arguments of one automation request out of its JSON object. Each typed reader fetches
 * the key through Value, checks type and range, and throws a CommandError naming the key when
 * something is wrong. Optional arguments go through Has first, which treats null like a missing
 * key.
 */
#include "app/ProtocolRequest.h"

#include <algorithm>
#include <cmath>

namespace cab::app {

namespace {
std::string Q(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}
}  // namespace

std::string Request::command() const {
    if (!j_.contains("cmd") || !j_["cmd"].is_string())
        throw CommandError("a request needs \"cmd\": the command name");
    return j_["cmd"].get<std::string>();
}

// Stops at the first key that is neither listed nor "cmd" or "id". The message calls command(), so
// a request without a usable "cmd" gets that error instead.
void Request::AllowOnly(const std::vector<std::string>& keys) const {
    for (auto it = j_.begin(); it != j_.end(); ++it) {
        const std::string& k = it.key();
        if (k == "cmd" || k == "id" || std::find(keys.begin(), keys.end(), k) != keys.end()) continue;
        std::string list;
        for (auto& a : keys) list += (list.empty() ? "" : ", ") + a;
        throw CommandError("unknown key " + Q(k) + " for " + command() +
                           (list.empty() ? " (it takes none)" : " (it takes " + list + ")"));
    }
}

bool Request::Has(std::string_view key) const {
    return j_.contains(key) && !j_[std::string(key)].is_null();
}

// Unlike Has, this lets a null through; the typed readers then refuse it for its type.
const Json& Request::Value(std::string_view key) const {
    if (!j_.contains(key)) throw CommandError(command() + " needs " + Q(key));
    return j_[std::string(key)];
}

std::string Request::String(std::string_view key) const {
    const Json& v = Value(key);
    if (!v.is_string()) throw CommandError(Q(key) + " must be a string");
    return v.get<std::string>();
}

std::optional<std::string> Request::OptString(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return String(key);
}

int64_t Request::Int(std::string_view key, int64_t min, int64_t max) const {
    const Json& v = Value(key);
    // 5.0 counts as whole and 5.5 does not. Infinity equals its own floor, so it has to be ruled
    // out separately.
    bool whole = v.is_number_integer() || (v.is_number_float() && std::isfinite(v.get<double>()) &&
                                           v.get<double>() == std::floor(v.get<double>()));
    if (!whole) throw CommandError(Q(key) + " must be a whole number");
    // Out-of-range floats and unsigned values are compared as doubles first, so nothing overflows.
    double d = v.get<double>();
    if (d < static_cast<double>(min) || d > static_cast<double>(max))
        throw CommandError(Q(key) + " must be from " + std::to_string(min) + " to " + std::to_string(max));
    // An integer is taken from the JSON itself, not from `d`, because a double cannot hold every
    // whole number above 2^53.
    return v.is_number_float() ? static_cast<int64_t>(d) : v.get<int64_t>();
}

int64_t Request::Int(std::string_view key, int64_t fallback, int64_t min, int64_t max) const {
    // The fallback is not checked against the range.
    return Has(key) ? Int(key, min, max) : fallback;
}

double Request::Number(std::string_view key) const {
    const Json& v = Value(key);
    if (!v.is_number() || !std::isfinite(v.get<double>())) throw CommandError(Q(key) + " must be a number");
    return v.get<double>();
}

bool Request::Bool(std::string_view key, bool fallback) const {
    if (!Has(key)) return fallback;
    const Json& v = Value(key);
    if (!v.is_boolean()) throw CommandError(Q(key) + " must be true or false");
    return v.get<bool>();
}

std::vector<float> Request::Floats(std::string_view key, size_t count) const {
    const Json& v = Value(key);
    bool ok = v.is_array() && v.size() == count;
    // Starting from `ok` keeps the loop from indexing a value that is no array or has the wrong
    // length.
    for (size_t i = 0; ok && i < count; ++i) ok = v[i].is_number() && std::isfinite(v[i].get<double>());
    // The message knows two shapes: any count other than 2 is described as x, y, z.
    if (!ok) throw CommandError(Q(key) + " must be [" + std::string(count == 2 ? "x, y" : "x, y, z") + "]");
    std::vector<float> out;
    for (size_t i = 0; i < count; ++i) out.push_back(v[i].get<float>());
    return out;
}

}  // namespace cab::app
