/*
 * Joins file, position, pointer, message and context into one line, leaving out each place or
 * context part that is unset.
 */
#include "platform/scene/SceneError.h"

namespace cab {

std::string SceneError::ToString() const {
    std::string s = file.empty() ? std::string("<scene>") : file;
    if (line > 0) s += ":" + std::to_string(line) + ":" + std::to_string(column);
    if (!pointer.empty()) s += " " + pointer;
    s += ": " + message;
    if (!context.empty()) s += " (" + context + ")";
    return s;
}

}  // namespace cab
