#pragma once
// Coloured lines for the platform log: "<color=NAME>" + extender + text + extender + "</color>".
// The extender is repeated unchanged on both sides, with nothing inserted between the pieces.
#include <string>
#include <string_view>

namespace ExtendedGameEngine {

class XDebug {
public:
    static void LogRed(std::string_view text);
    static void LogRed(std::string_view text, std::string_view extender);
    static void LogBlue(std::string_view text);
    static void LogBlue(std::string_view text, std::string_view extender);
    static void LogYellow(std::string_view text);
    static void LogYellow(std::string_view text, std::string_view extender);
    static void LogGreen(std::string_view text);
    static void LogGreen(std::string_view text, std::string_view extender);
    // Purple lines of the manager classes.
    static void ManagerLog(std::string_view text);
    static void ManagerLog(std::string_view text, std::string_view extender);
    // Red, at the error level.
    static void LogErrorRed(std::string_view text);
    static void LogErrorRed(std::string_view text, std::string_view extender);

    // The rich-text line itself (shared by every operation above).
    static std::string Colored(std::string_view colour, std::string_view text,
                               std::string_view extender = {});
};

}  // namespace ExtendedGameEngine

// Game code outside the namespace calls it by its short name.
using ExtendedGameEngine::XDebug;
