#pragma once
// One automation request ({"cmd": ..., keys...}) with typed access to its keys. Every accessor
// throws CommandError naming the key and what was expected, so handlers read like a signature.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"

namespace cab::app {

class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Request {
public:
    explicit Request(const Json& j) : j_(j) {}

    const Json& json() const { return j_; }
    std::string command() const;
    // Refuses keys other than these (and "cmd", "id"), so a misspelt key is never silently ignored.
    void AllowOnly(const std::vector<std::string>& keys) const;

    bool Has(std::string_view key) const;
    const Json& Value(std::string_view key) const;  // required, any JSON
    std::string String(std::string_view key) const;
    std::optional<std::string> OptString(std::string_view key) const;
    int64_t Int(std::string_view key, int64_t min, int64_t max) const;
    int64_t Int(std::string_view key, int64_t fallback, int64_t min, int64_t max) const;
    double Number(std::string_view key) const;  // finite
    bool Bool(std::string_view key, bool fallback) const;
    std::vector<float> Floats(std::string_view key, size_t count) const;

private:
    const Json& j_;
};

}  // namespace cab::app
