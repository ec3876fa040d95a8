#pragma once
// Shared by the service tests: a wall clock under the test's control, a data folder of the
// test's own, and a thread-safe inbox for what callbacks deliver on the services' threads.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/EventStream.h"
#include "platform/io/DataFolder.h"

namespace cab::services::testing {

using namespace std::chrono_literals;

// Bounded waits: long enough for a loaded machine (or ThreadSanitizer), never waited out by a
// passing test.
inline constexpr auto kWait = 5s;

// The base of every fixture here. It is constructed before and destroyed after the derived
// fixture's members, so the services (and their threads) are gone before the clock and the data
// folder are restored.
class ServiceFixture : public ::testing::Test {
protected:
    ServiceFixture() {
        Clock::Set(clock_);
        std::string tmpl = (std::filesystem::temp_directory_path() / "cabinora-services-XXXXXX").string();
        if (char* dir = mkdtemp(tmpl.data())) dataDir_ = dir;
        DataFolder::SetOverride(dataDir_);
    }
    ~ServiceFixture() override {
        DataFolder::SetOverride(std::nullopt);
        Clock::Set(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    std::filesystem::path EventFile(const std::string& name) const { return dataDir_ / "analytics" / name; }

    std::string ReadText(const std::filesystem::path& p) const {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Every line of an event file, parsed; a line that is not JSON fails the test.
    std::vector<nlohmann::json> ReadLines(const std::string& name) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(EventFile(name));
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << name << ": not JSON: " << line;
            lines.push_back(j);
        }
        return lines;
    }

    // The events of one kind in an event file.
    std::vector<nlohmann::json> Lines(const std::string& name, const std::string& event) const {
        std::vector<nlohmann::json> out;
        for (auto& j : ReadLines(name))
            if (j.value("event", "") == event) out.push_back(j);
        return out;
    }

    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    std::filesystem::path dataDir_;
};

// What callbacks hand over from the services' threads, with the thread each came on.
template <class T>
class Inbox {
public:
    void Push(T value) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(value));
        threads_.push_back(std::this_thread::get_id());
        changed_.notify_all();
    }
    // True once at least `count` items arrived; false after the bounded wait.
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = kWait) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return items_.size() >= count; });
    }
    std::vector<T> Items() const {
        std::lock_guard lock(mutex_);
        return items_;
    }
    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<T> items_;
    std::vector<std::thread::id> threads_;
};

// Collects the EventStream's events while it lives.
class StreamRecorder {
public:
    StreamRecorder() {
        handle_ = EventStream::AddSink([this](const nlohmann::json& e) { events_.Push(e); });
    }
    ~StreamRecorder() { EventStream::RemoveSink(handle_); }
    std::vector<nlohmann::json> Events() const { return events_.Items(); }

private:
    Inbox<nlohmann::json> events_;
    int handle_ = 0;
};

}  // namespace cab::services::testing
