/*
 * Builds one line from the local time, the type name and the message. It goes to the platform log
 * first and to the file second, so it is already in the platform log if the append throws.
 */
#include "foundation/Logger.h"

#include <cxxabi.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/io/DataFolder.h"

namespace {

// Local date and time, "MM/DD/YYYY HH:MM:SS", from the run's clock.
std::string LocalTimeText() {
    std::time_t now = static_cast<std::time_t>(cab::Clock::Get().Now());
    std::tm local{};
    localtime_r(&now, &local);
    // The text takes 19 characters and its terminator, well within the buffer.
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return text;
}

}  // namespace

std::filesystem::path Logger::LogFilePath() {
    return cab::DataFolder::Resolve("/EventLog.txt");
}

std::string Logger::TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. When it
    // fails, the raw name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void Logger::Write(std::string_view typeName, std::string_view message) {
    if (!IsActivated) return;
    std::string line = "[" + LocalTimeText() + "]" + std::string(typeName) + " - " + std::string(message);
    cab::Debug::Log(line);
    // Files::Append opens, writes and closes; a failure reaches the caller as an exception.
    cab::Files::Append(LogFilePath(), line + "\n");
}
