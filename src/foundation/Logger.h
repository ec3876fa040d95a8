#pragma once
// Time-stamped event lines to the platform log and to "/EventLog.txt" in the data folder.
#include <filesystem>
#include <string>
#include <string_view>
#include <typeinfo>

class Logger {
public:
    // Lines are written only while set; LogSettings sets it from its isActive.
    static inline bool IsActivated = true;

    // "[" + local date and time + "]" + full name of T + " - " + message. Only the type of
    // `type` matters. A file that cannot be opened or written throws std::runtime_error.
    template <class T>
    static void Log(const T& type, std::string_view message) {
        (void)type;
        Write(TypeName(typeid(T)), message);
    }

    static void Write(std::string_view typeName, std::string_view message);
    // The log file: the data folder followed by "/EventLog.txt".
    static std::filesystem::path LogFilePath();
    // Demangled, namespace-qualified name of a type ("ExtendedGameEngine::XDebug").
    static std::string TypeName(const std::type_info& type);
};
