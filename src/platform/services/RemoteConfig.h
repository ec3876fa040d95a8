#pragma once
// The remote configuration service: defaults set by the game, values fetched from the service
// (asynchronously, with a cache expiry, possibly failing or throttled) that take effect when
// activated, and typed reads that say where each value came from.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cab::services {

// Static: neither a default nor a remote value exists for the key.
enum class ValueSource { Static, Default, Remote };
std::string_view SourceName(ValueSource source);

// A value as the service stores it, as text, with the usual conversions.
struct RemoteValue {
    std::string text;
    ValueSource source = ValueSource::Static;

    // "1", "true", "t", "yes", "y", "on" (any case) are true; everything else false.
    bool AsBool() const;
    // Whole numbers; a decimal text is cut towards zero; anything else is 0.
    long long AsLong() const;
    // Anything that is not a number is 0.
    double AsDouble() const;
};

template <class T>
struct TypedValue {
    T value{};
    ValueSource source = ValueSource::Static;
};

using ConfigDefault = std::variant<bool, long long, double, std::string>;
// How a default is stored: bools as "true"/"false", numbers in their shortest form.
std::string DefaultText(const ConfigDefault& value);

enum class FetchTaskState { Completed, Faulted, Cancelled };
enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Invalid, Throttled, Error };
std::string_view StateName(FetchTaskState state);
std::string_view StatusName(FetchStatus status);
std::string_view ReasonName(FetchFailureReason reason);

// What the last fetch did. Times are wall-clock seconds (cab::Clock).
struct FetchInfo {
    FetchStatus lastFetchStatus = FetchStatus::Pending;
    FetchFailureReason lastFailureReason = FetchFailureReason::None;
    double throttledEndTime = 0.0;  // when a throttled fetch may be tried again
    double fetchTime = 0.0;         // of the last successful fetch; 0 when none
};

class RemoteConfig {
public:
    using FetchCallback = std::function<void(FetchTaskState)>;

    virtual ~RemoteConfig() = default;

    // Replaces the defaults; takes effect at once.
    virtual void SetDefaults(const std::map<std::string, ConfigDefault>& defaults) = 0;
    // Values fetched less than cacheExpirationSeconds ago are reused without asking the service.
    // `done` runs once, on the service's thread, after Info() reflects the outcome: Completed on
    // success, Faulted on failure (see Info().lastFailureReason), Cancelled when abandoned.
    virtual void FetchAsync(double cacheExpirationSeconds, FetchCallback done) = 0;
    // Makes the fetched values the active ones. False when there was nothing new to activate.
    virtual bool Activate() = 0;
    virtual FetchInfo Info() const = 0;
    virtual RemoteValue GetValue(const std::string& key) const = 0;
    // Keys that have a default or an active remote value.
    virtual std::vector<std::string> Keys() const = 0;

    TypedValue<std::string> GetString(const std::string& key) const;
    TypedValue<long long> GetLong(const std::string& key) const;
    TypedValue<double> GetDouble(const std::string& key) const;
    TypedValue<bool> GetBool(const std::string& key) const;
};

}  // namespace cab::services
