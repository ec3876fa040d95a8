#pragma once
// Collects the platform log lines written while it lives, for tests that check what was reported.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Debug.h"

namespace cab {

class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() {
        handle_ = Debug::AddListener([this](LogLevel level, const std::string& text) {
            std::lock_guard lock(mutex_);
            lines_.push_back({level, text});
        });
    }
    ~LogCapture() { Debug::RemoveListener(handle_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // The lines of `level` that contain every one of `parts`.
    template <typename... Parts>
    std::vector<std::string> Find(LogLevel level, const Parts&... parts) const {
        std::vector<std::string> found;
        for (auto& line : Lines())
            if (line.level == level && ((line.text.find(parts) != std::string::npos) && ...))
                found.push_back(line.text);
        return found;
    }
    size_t Count(LogLevel level) const {
        auto lines = Lines();
        return std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.level == level; });
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int handle_;
};

}  // namespace cab
