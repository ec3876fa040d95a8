/*
 * Writes service events as JSON lines to a file and repeats them on the EventStream, with
 * registered secrets masked first. Record builds the line, scrubs it under the secrets lock,
 * releases that lock, then appends under the file lock and emits the event. The secret list and
 * both locks are shared by the whole process, so a secret added for one service is masked in the
 * others. Masking uses what is registered at that moment, so AddSecret has to run before the
 * secret can turn up in a line.
 */
#include "platform/services/ServiceJournal.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <mutex>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/EventStream.h"
#include "platform/io/DataFolder.h"

namespace cab::services {

namespace {

struct Secrets {
    std::mutex mutex;
    std::vector<std::string> values;
};
Secrets& SecretList() {
    static Secrets s;
    return s;
}

// One lock for all journals' files: lines stay whole, and the data folder is only ever
// touched by one of our threads at a time.
std::mutex& FileMutex() {
    static std::mutex m;
    return m;
}

void ReplaceAll(std::string& text, const std::string& secret) {
    // The search resumes after the three stars just written: in "key=abcd;abcd" the first hit is
    // at 4 and the next search starts at 7. An empty secret would match without end; the length
    // check in AddSecret keeps it out.
    for (auto pos = text.find(secret); pos != std::string::npos; pos = text.find(secret, pos + 3))
        text.replace(pos, secret.size(), "***");
}

// Works on the values before dump, because escaping would change a secret that contains a quote or
// a backslash and it would no longer match.
template <class Json>
void Scrub(Json& j, const std::vector<std::string>& secrets) {
    if (j.is_string()) {
        auto text = j.template get<std::string>();
        for (auto& s : secrets) ReplaceAll(text, s);
        j = text;
    } else if (j.is_structured()) {
        for (auto& v : j) Scrub(v, secrets);
    }
}

std::string UtcText(double seconds) {
    const auto whole = static_cast<std::time_t>(std::floor(seconds));
    // Measuring from the floor keeps this in 0 to 999 for times before 1970 too: -0.25 becomes
    // second -1 and 750 ms.
    const int millis = static_cast<int>((seconds - std::floor(seconds)) * 1000.0);
    std::tm tm{};
    gmtime_r(&whole, &tm);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
}

}  // namespace

std::string Mask(std::string_view secret) {
    return secret.empty() ? std::string() : std::string("***");
}

ServiceJournal::ServiceJournal(std::string service, std::string file)
    : service_(std::move(service)), file_(std::move(file)) {}

void ServiceJournal::AddSecret(std::string secret) {
    if (secret.size() < 4) return;
    auto& s = SecretList();
    std::lock_guard lock(s.mutex);
    if (std::find(s.values.begin(), s.values.end(), secret) == s.values.end())
        s.values.push_back(std::move(secret));
}

std::string ServiceJournal::MaskSecrets(std::string text) {
    auto& s = SecretList();
    std::lock_guard lock(s.mutex);
    for (auto& secret : s.values) ReplaceAll(text, secret);
    return text;
}

std::filesystem::path ServiceJournal::FilePath() const {
    return DataFolder::Resolve("analytics/" + file_);
}

void ServiceJournal::Record(std::string_view event, const nlohmann::json& fields) {
    const double now = Clock::Get().Now();
    nlohmann::ordered_json line;
    // ordered_json keeps insertion order, so time, utc, service and event lead the line.
    line["time"] = now;
    line["utc"] = UtcText(now);
    line["service"] = service_;
    line["event"] = event;
    if (fields.is_object())
        for (auto& [key, value] : fields.items()) line[key] = value;
    {
        auto& s = SecretList();
        std::lock_guard lock(s.mutex);
        Scrub(line, s.values);
    }
    // Invalid UTF-8 is replaced; the default handler would throw, and this line is outside the try
    // block.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    try {
        std::lock_guard lock(FileMutex());
        const auto path = FilePath();
        std::filesystem::create_directories(path.parent_path());
        Files::Append(path, text);
    } catch (const std::exception& e) {
        if (!writeErrorReported_.exchange(true))
            Debug::LogError(fmt::format("{} events: cannot write the event file: {}", service_, e.what()));
    }
    nlohmann::json out = line;
    // Set after the copy, so a field named "type" cannot change the kind of event.
    out["type"] = "service";
    EventStream::Emit(out);
}

}  // namespace cab::services
