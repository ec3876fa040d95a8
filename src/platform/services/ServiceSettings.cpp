/*
 * Builds the service settings in layers: built-in defaults, then the content file, then the data
 * folder's file. Load runs them in that order through ApplyFile, which reads the text, and
 * ApplyText, which parses it and hands the root object to ReadLayer. There a tree of closures,
 * made by a Reader and bound to the settings' members, walks the JSON; a closure stores a valid
 * value or adds a message to the shared error list. Keys a layer leaves out keep their earlier
 * value. Load reports the collected errors at the end.
 */
#include "platform/services/ServiceSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/EventStream.h"
#include "platform/core/Json.h"
#include "platform/io/DataFolder.h"

namespace cab::services {

namespace {

using nlohmann::json;

// 86400 seconds, the shared upper limit for the delays, latencies and durations read below.
constexpr double kMaxSeconds = 24.0 * 3600.0;

bool IsWebAddress(const std::string& url);
bool IsMailAddress(const std::string& address);

// Reads one settings layer: each known key is checked and copied into the settings, each
// problem is recorded with the file and the JSON pointer of the value.
class Reader {
public:
    using Field = std::function<void(const json&, const std::string&)>;
    using Fields = std::vector<std::pair<std::string, Field>>;

    // Keeps a reference to the caller's error list, so the list must outlive the Reader and the
    // closures it makes.
    Reader(std::string source, std::vector<std::string>& errors)
        : source_(std::move(source)), errors_(errors) {}

    // Joins source, place and problem, as in "services.json: /push/token_delay: expected ...". The
    // root has an empty pointer and is shown as "/".
    void Error(const std::string& where, std::string_view what) {
        errors_.push_back(fmt::format("{}: {}: {}", source_, where.empty() ? "/" : where, what));
    }

    // Walks the keys found in the JSON, not the known fields, which is what makes layers work: a
    // field the file does not name has no closure run and keeps its value. An unknown key is
    // reported and the walk goes on with the next one.
    void Object(const json& j, const std::string& where, const Fields& fields) {
        if (!j.is_object()) return Error(where, "expected an object; the previous values are kept");
        for (auto& item : j.items()) {
            const std::string& key = item.key();
            const json& value = item.value();
            // The pointer grows by one escaped key per level, so a nested problem is reported with
            // its full path, such as /mediation/reward/amount.
            const std::string at = where + "/" + Escaped(key);
            auto it = std::find_if(fields.begin(), fields.end(), [&](auto& f) { return f.first == key; });
            if (it == fields.end())
                Error(at, "unknown setting, ignored");
            else
                it->second(value, at);
        }
    }

    // Wraps a field table as a Field, so objects nest to the depth the tables describe. The
    // closure owns the table but holds the Reader by pointer and the targets by reference, so it
    // must not be kept after either is gone.
    Field Sub(Fields fields) {
        return [this, fields = std::move(fields)](const json& j, const std::string& where) {
            Object(j, where, fields);
        };
    }

    Field Number(double& out, double lo, double hi) {
        return [this, &out, lo, hi](const json& j, const std::string& where) {
            // Both limits are allowed values, and a whole number such as 30 is accepted for a
            // double.
            if (j.is_number() && std::isfinite(j.get<double>()) && j.get<double>() >= lo &&
                j.get<double>() <= hi)
                out = j.get<double>();
            else
                Error(where,
                      fmt::format("expected a number from {} to {}; the previous value is kept", lo, hi));
        };
    }

    Field Integer(int& out, int lo, int hi) {
        return [this, &out, lo, hi](const json& j, const std::string& where) {
            // The JSON type decides, so 3.0 is refused although its value is whole. The range is
            // checked as long long before the value is narrowed to int.
            if (j.is_number_integer() && j.get<long long>() >= lo && j.get<long long>() <= hi)
                out = j.get<int>();
            else
                Error(where, fmt::format("expected a whole number from {} to {}; the previous value is kept",
                                         lo, hi));
        };
    }

    Field Text(std::string& out) {
        return [this, &out](const json& j, const std::string& where) {
            if (j.is_string())
                out = j.get<std::string>();
            else
                Error(where, "expected a text; the previous value is kept");
        };
    }

    // A page opened in the browser: an https: or http: address, with no spaces or control
    // characters. Whatever layer it comes from, anything else is refused at reading.
    Field WebAddress(std::string& out) {
        return [this, &out](const json& j, const std::string& where) {
            if (j.is_string() && IsWebAddress(j.get<std::string>()))
                out = j.get<std::string>();
            else
                Error(where, "expected an https:// or http:// address; the previous value is kept");
        };
    }

    // Merges entry by entry: a refused address is reported and skipped, the other entries are
    // still taken, and names from an earlier layer stay unless this one gives them a new address.
    Field WebAddressMap(std::map<std::string, std::string>& out) {
        return [this, &out](const json& j, const std::string& where) {
            if (!j.is_object())
                return Error(where, "expected an object of addresses; the previous values are kept");
            for (auto& [key, value] : j.items()) {
                if (value.is_string() && IsWebAddress(value.get<std::string>()))
                    out[key] = value.get<std::string>();
                else
                    Error(where + "/" + Escaped(key), "expected an https:// or http:// address; ignored");
            }
        };
    }

    // The feedback mail's recipient: a plain mail address, which the mail link is built around
    // (no "?" or "&" that would add headers or a body of its own).
    Field MailAddress(std::string& out) {
        return [this, &out](const json& j, const std::string& where) {
            if (j.is_string() && IsMailAddress(j.get<std::string>()))
                out = j.get<std::string>();
            else
                Error(where, "expected a mail address such as name@example.com; the previous value is kept");
        };
    }

    Field Flag(bool& out) {
        return [this, &out](const json& j, const std::string& where) {
            if (j.is_boolean())
                out = j.get<bool>();
            else
                Error(where, "expected true or false; the previous value is kept");
        };
    }

    Field TextList(std::vector<std::string>& out) {
        return [this, &out](const json& j, const std::string& where) {
            if (!j.is_array()) return Error(where, "expected a list of texts; the previous value is kept");
            // Collected apart and moved over at the end, so a bad element halfway leaves the
            // earlier list whole. Unlike the maps, a valid list replaces the old one, and an empty
            // array clears it.
            std::vector<std::string> list;
            for (std::size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_string())
                    return Error(where + "/" + std::to_string(i),
                                 "expected a text; the previous list is kept");
                list.push_back(j[i].get<std::string>());
            }
            out = std::move(list);
        };
    }

    // An object of key -> text, number or true/false, stored as text; merged key by key.
    Field ValueMap(std::map<std::string, std::string>& out) {
        return [this, &out](const json& j, const std::string& where) {
            if (!j.is_object())
                return Error(where, "expected an object of values; the previous values are kept");
            for (auto& [key, value] : j.items()) {
                // A string is stored without its JSON quotes; dump would add them. For the other
                // two kinds dump gives the plain text, so true becomes "true" and 60 becomes "60".
                if (value.is_string())
                    out[key] = value.get<std::string>();
                else if (value.is_boolean() || value.is_number())
                    out[key] = value.dump();
                else
                    Error(where + "/" + Escaped(key), "expected a text, a number or true/false; ignored");
            }
        };
    }

    // An explicit null differs from a missing key: null clears a seed set by an earlier layer,
    // while a missing key keeps it. The range is tested before the conversion, since 4294967296
    // would otherwise wrap to 0.
    Field Seed(std::optional<std::uint32_t>& out) {
        return [this, &out](const json& j, const std::string& where) {
            if (j.is_null())
                out.reset();
            else if (j.is_number_integer() && j.get<long long>() >= 0 &&
                     j.get<long long>() <= std::numeric_limits<std::uint32_t>::max())
                out = j.get<std::uint32_t>();
            else
                Error(where,
                      "expected null or a whole number from 0 to 4294967295; the previous value is kept");
        };
    }

private:
    // Escapes a key for a JSON pointer, where '/' separates levels and '~' starts an escape: "a/b"
    // becomes "a~1b". Going character by character keeps the '~' of a new escape from being
    // escaped again.
    static std::string Escaped(const std::string& key) {
        std::string s;
        for (char c : key) {
            if (c == '~')
                s += "~0";
            else if (c == '/')
                s += "~1";
            else
                s += c;
        }
        return s;
    }

    std::string source_;
    std::vector<std::string>& errors_;
};

bool IsWebAddress(const std::string& url) {
    auto lower = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    const std::string head = lower(url.substr(0, 8));
    const std::size_t rest = head.rfind("https://", 0) == 0 ? 8 : head.rfind("http://", 0) == 0 ? 7 : 0;
    if (rest == 0 || url.size() <= rest) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        // The unsigned value matters: as a signed char, a byte of a UTF-8 letter would be negative
        // and count as a control character.
        return u <= 0x20 || u == 0x7f;
    });
}

bool IsMailAddress(const std::string& address) {
    const std::size_t at = address.find('@');
    // Asks for a single '@' with text on both sides: "a@b" passes, while "@b", "a@" and "a@b@c" do
    // not.
    if (at == std::string::npos || at == 0 || at + 1 >= address.size() ||
        address.find('@', at + 1) != std::string::npos)
        return false;
    return std::all_of(address.begin(), address.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || std::strchr("@.-_+", c) != nullptr;
    });
}

// The table shared by the ad formats. Its closures write straight into s, so s must stay in place
// until the layer has been read.
Reader::Field AdUnitFields(Reader& r, AdUnitSettings& s) {
    return r.Sub({{"unit", r.Text(s.unitId)},
                  {"fill_rate", r.Number(s.fillRate, 0.0, 1.0)},
                  {"latency", r.Number(s.loadLatency, 0.0, kMaxSeconds)},
                  {"duration", r.Number(s.duration, 0.0, kMaxSeconds)},
                  {"revenue", r.Number(s.revenue, 0.0, 1000.0)}});
}

// The tables here define the file's keys, nesting and limits. A new setting needs an entry in
// them, or its key is reported as unknown. The closures are built and run within this one call,
// while the Reader and the settings are both alive.
void ReadLayer(const json& root, Reader& r, ServiceSettings& s) {
    auto& m = s.mediation;
    Reader::Fields ads;
    // The keys under "ads" come from FormatName, so a format added to kAllAdFormats gets its
    // section without a change here.
    for (AdFormat f : kAllAdFormats)
        ads.emplace_back(std::string(FormatName(f)), AdUnitFields(r, m.Format(f)));
    r.Object(
        root, "",
        {{"seed", r.Seed(s.seed)},
         {"mediation", r.Sub({{"name", r.Text(m.name)},
                              {"sdk_key", r.Text(m.sdkKey)},
                              {"test_devices", r.TextList(m.testDevices)},
                              {"init_delay", r.Number(m.initDelay, 0.0, kMaxSeconds)},
                              {"attribution_source", r.Text(m.attributionSource)},
                              {"networks", r.TextList(m.networks)},
                              {"reward", r.Sub({{"label", r.Text(m.rewardLabel)},
                                                {"amount", r.Integer(m.rewardAmount, 0, 1'000'000)},
                                                {"repeat_rate", r.Number(m.rewardRepeatRate, 0.0, 1.0)}})},
                              {"banner_refresh", r.Number(m.bannerRefresh, 0.0, kMaxSeconds)},
                              {"banner_retry", r.Number(m.bannerRetry, 0.0, kMaxSeconds)},
                              {"ads", r.Sub(ads)}})},
         {"game_analytics",
          r.Sub({{"remote_values", r.ValueMap(s.gameAnalytics.remoteValues)},
                 {"refresh_latency", r.Number(s.gameAnalytics.refreshLatency, 0.0, kMaxSeconds)}})},
         {"event_analytics", r.Sub({{"dependency_check_fails", r.Flag(s.eventAnalytics.dependencyCheckFails)},
                                    {"dependency_check_delay",
                                     r.Number(s.eventAnalytics.dependencyCheckDelay, 0.0, kMaxSeconds)}})},
         {"remote_config",
          r.Sub({{"values", r.ValueMap(s.remoteConfig.values)},
                 {"fetch_fails", r.Flag(s.remoteConfig.fetchFails)},
                 {"fetch_cancelled", r.Flag(s.remoteConfig.fetchCancelled)},
                 {"fetch_latency", r.Number(s.remoteConfig.fetchLatency, 0.0, kMaxSeconds)},
                 {"throttle_window", r.Number(s.remoteConfig.throttleWindow, 0.0, kMaxSeconds)}})},
         {"push", r.Sub({{"token_delay", r.Number(s.push.tokenDelay, 0.0, kMaxSeconds)}})},
         {"links", r.Sub({{"feedback_address", r.MailAddress(s.links.feedbackAddress)},
                          {"store_address", r.WebAddress(s.links.storeAddress)},
                          {"links", r.WebAddressMap(s.links.links)}})}});
}

// nlohmann reports a byte offset; people look for a line and a column.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." -> "syntax error ..."
std::string ParseMessage(const std::string& what) {
    const auto column = what.find("column ");
    // Without "column " the search starts at the beginning, and without a colon the whole message
    // is returned, so a differently worded message still reaches the user.
    const auto colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

// These values are assigned directly and do not pass the Reader's checks, so keep them within the
// limits in ReadLayer.
ServiceSettings ServiceSettings::Defaults() {
    ServiceSettings s;
    auto& m = s.mediation;
    m.name = "LocalMediation";
    m.sdkKey = "local-mediation-sdk-key-0f3c9a6e1b2d4857";
    m.networks = {"LocalExchange", "LocalVideoNetwork", "LocalBidder"};
    // The values follow the member order of AdUnitSettings: unit, fill rate, load latency,
    // duration, revenue. Here 90% of loads are filled after 1.5 seconds, the ad stays for 5
    // seconds and pays 0.012 USD. Reordering the struct's doubles would silently shift these
    // numbers.
    m.Format(AdFormat::Interstitial) = {"local-interstitial-01", 0.9, 1.5, 5.0, 0.012};
    m.Format(AdFormat::Rewarded) = {"local-rewarded-01", 0.8, 2.0, 15.0, 0.025};
    m.Format(AdFormat::AppOpen) = {"local-app-open-01", 0.7, 1.0, 4.0, 0.008};
    m.Format(AdFormat::Banner) = {"local-banner-01", 0.95, 0.8, 0.0, 0.0008};
    m.Format(AdFormat::Mrec) = {"local-mrec-01", 0.9, 0.8, 0.0, 0.002};
    s.gameAnalytics.remoteValues = {{"InterDelay", "20"}};
    // Starting entries of a map that later layers merge into: a file can change a key or add one,
    // but leaving a key out does not remove it.
    s.remoteConfig.values = {{"FloorID", "true"},
                             {"OpenAd", "true"},
                             {"AdDelay", "60"},
                             {"AdIds", ""},
                             {"OpenWorldModeTest", "1"}};
    s.links.feedbackAddress = "feedback@cabinora.example";
    s.links.storeAddress = "https://store.example/apps/cabinora";
    s.links.links = {{"privacy_policy", "https://cabinora.example/privacy"},
                     {"more_games", "https://store.example/developers/cabinora"}};
    return s;
}

// Text that does not parse, or whose top level is not an object, changes nothing but the error
// list. After that, checks are per value: good values stay applied even when others in the same
// text are refused.
void ServiceSettings::ApplyText(std::string_view text, const std::string& sourceName) {
    json root;
    try {
        root = ParseJson<json>(text, /*ignoreComments=*/true);
    } catch (const json::parse_error& e) {
        auto [line, column] = LineAndColumn(text, e.byte);
        errors.push_back(fmt::format("{}:{}:{}: not valid JSON: {}; the file is ignored", sourceName, line,
                                     column, ParseMessage(e.what())));
        return;
    } catch (const json::exception& e) {
        // A number too large for a double, for one.
        errors.push_back(fmt::format("{}: not valid JSON: {}; the file is ignored", sourceName, e.what()));
        return;
    }
    if (!root.is_object()) {
        errors.push_back(fmt::format("{}: the top level must be an object; the file is ignored", sourceName));
        return;
    }
    Reader reader(sourceName, errors);
    ReadLayer(root, reader, *this);
}

namespace {
// 1 << 20 is 1,048,576 bytes, the size limit passed to Files::Read for one settings file.
constexpr std::size_t kMaxSettingsBytes = 1u << 20;
}  // namespace

void ServiceSettings::ApplyFile(const std::filesystem::path& file) {
    // The error_code overload does not throw. If the check itself fails it returns false, and the
    // file is treated as missing.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::string text;
    try {
        text = Files::Read(file, kMaxSettingsBytes);
    } catch (const std::exception& e) {
        errors.push_back(
            fmt::format("{}: cannot be read ({}); the file is ignored", file.string(), e.what()));
        return;
    }
    // Recorded once the read succeeds and before parsing, so a file with broken JSON is listed in
    // sources as well as in errors.
    sources.push_back(file);
    ApplyText(text, file.string());
}

ServiceSettings ServiceSettings::Load(const std::filesystem::path& contentDir) {
    ServiceSettings s = Defaults();
    s.ApplyFile(contentDir / "settings" / "services.json");
    // ApplyFile handles read errors itself; this catches a failure to resolve the data folder
    // path, so the defaults and the content layer are still returned.
    try {
        s.ApplyFile(DataFolder::Resolve("services.json"));
    } catch (const std::exception& e) {
        s.errors.push_back(fmt::format("services.json in the data folder: {}; it is ignored", e.what()));
    }
    // Runs after both layers, so each problem is reported once. Calling ApplyFile or ApplyText
    // directly only collects the messages in errors.
    for (auto& e : s.errors) {
        Debug::LogError("service settings: " + e);
        EventStream::Emit(
            {{"type", "service"}, {"service", "settings"}, {"event", "settings_error"}, {"message", e}});
    }
    return s;
}

}  // namespace cab::services
