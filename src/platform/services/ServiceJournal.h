#pragma once
// The audit trail of one outside service: every call it receives and every event it delivers is
// one JSON line in analytics/<file> in the data folder (with the wall-clock time) and one
// {"type":"service",...} event on the EventStream. Secrets registered with AddSecret are masked
// wherever they would appear, in any service's lines.
#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace cab::services {

// The masked form of a secret: it says that a value was there, never what it was.
std::string Mask(std::string_view secret);

class ServiceJournal {
public:
    // service: the name in events ("ads"); file: the file in analytics/ ("ads.jsonl").
    ServiceJournal(std::string service, std::string file);

    // Thread-safe. fields: a JSON object merged after time, service and event. A failed write is
    // reported once on the log and never stops the service.
    void Record(std::string_view event, const nlohmann::json& fields = nlohmann::json::object());

    // Process-wide, for the life of the process. Values shorter than 4 characters are ignored
    // (masking every "a" would destroy the lines, not protect anything).
    static void AddSecret(std::string secret);
    // `text` with every registered secret masked; for log lines made of text from outside.
    static std::string MaskSecrets(std::string text);

    const std::string& Service() const { return service_; }
    // analytics/<file> in the current data folder.
    std::filesystem::path FilePath() const;

private:
    std::string service_;
    std::string file_;
    std::atomic<bool> writeErrorReported_{false};
};

}  // namespace cab::services
