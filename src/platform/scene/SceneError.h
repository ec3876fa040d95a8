#pragma once
// The one error a refused scene, prefab or build list reports: which file, where in it (a JSON
// pointer, or line and column for a file that is not valid JSON) and what is wrong.
#include <stdexcept>
#include <string>

namespace cab {

struct SceneError {
    std::string file;     // the file as opened
    std::string pointer;  // "/objects/3/components/0/fields/OrderExpiryTime"; "" for the whole file
    std::string message;  // what is wrong
    int line = 0;         // malformed files only (1-based)
    int column = 0;
    std::string context;  // prefab files: where the prefab was instanced

    static SceneError At(std::string file, std::string pointer, std::string message) {
        SceneError e;
        e.file = std::move(file);
        e.pointer = std::move(pointer);
        e.message = std::move(message);
        return e;
    }
    // "scenes/GamePlay.json /objects/3/components/0: unknown component type \"Passengr\"".
    std::string ToString() const;
};

class SceneLoadError : public std::runtime_error {
public:
    explicit SceneLoadError(SceneError e) : std::runtime_error(e.ToString()), error_(std::move(e)) {}
    const SceneError& error() const { return error_; }

private:
    SceneError error_;
};

}  // namespace cab
