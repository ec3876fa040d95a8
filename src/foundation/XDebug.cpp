/*
 * Builds one rich-text line out of a colour name, a text and an optional extender, and hands it to
 * the platform log. Each public call fixes the colour and the level and leaves the string to
 * Colored, so the markup has a single source. No state is kept between calls.
 */
#include "foundation/XDebug.h"

#include "platform/core/Debug.h"

namespace ExtendedGameEngine {

std::string XDebug::Colored(std::string_view colour, std::string_view text, std::string_view extender) {
    std::string line;
    // The fixed markup takes 16 characters (7 + 1 + 8), so this reserve covers the whole line and
    // the appends need not reallocate. For "red", "hi" and "*" the line is 3 + 2 + 2 + 16 = 23
    // characters long.
    line.reserve(colour.size() + text.size() + 2 * extender.size() + 17);
    line.append("<color=").append(colour).append(">");
    line.append(extender).append(text).append(extender);
    line.append("</color>");
    return line;
}

void XDebug::LogRed(std::string_view text) {
    cab::Debug::Log(Colored("red", text));
}
void XDebug::LogRed(std::string_view text, std::string_view extender) {
    cab::Debug::Log(Colored("red", text, extender));
}
void XDebug::LogBlue(std::string_view text) {
    cab::Debug::Log(Colored("blue", text));
}
void XDebug::LogBlue(std::string_view text, std::string_view extender) {
    cab::Debug::Log(Colored("blue", text, extender));
}
void XDebug::LogYellow(std::string_view text) {
    cab::Debug::Log(Colored("yellow", text));
}
void XDebug::LogYellow(std::string_view text, std::string_view extender) {
    cab::Debug::Log(Colored("yellow", text, extender));
}
void XDebug::LogGreen(std::string_view text) {
    cab::Debug::Log(Colored("green", text));
}
void XDebug::LogGreen(std::string_view text, std::string_view extender) {
    cab::Debug::Log(Colored("green", text, extender));
}
void XDebug::ManagerLog(std::string_view text) {
    cab::Debug::Log(Colored("purple", text));
}
void XDebug::ManagerLog(std::string_view text, std::string_view extender) {
    cab::Debug::Log(Colored("purple", text, extender));
}
void XDebug::LogErrorRed(std::string_view text) {
    cab::Debug::LogError(Colored("red", text));
}
void XDebug::LogErrorRed(std::string_view text, std::string_view extender) {
    cab::Debug::LogError(Colored("red", text, extender));
}

}  // namespace ExtendedGameEngine
