/*
 * Loads the scenes of a build from build.json and finds them by index or name. Read passes the
 * file's text to Parse, which throws at the first fault, so a list it returns has unique indices
 * and names, files that existed when checked, and a scene at index 0.
 */
#include "platform/scene/BuildList.h"

#include <algorithm>
#include <charconv>

#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneParser.h"

namespace cab {

BuildList BuildList::Read(const std::filesystem::path& contentDir) {
    auto path = contentDir / "build.json";
    return Parse(SceneLoader::ReadText(path), path.string(), contentDir / "scenes");
}

BuildList BuildList::Parse(std::string_view text, std::string shownPath,
                           const std::filesystem::path& scenesDir) {
    auto file = SceneParser::ParseText(shownPath, text);
    // Always throws, so code after a failed check is not reached and can use the value just
    // tested. The pointer is a path into the JSON, such as /scenes/2/name.
    auto fail = [&](std::string pointer, std::string message) {
        throw SceneLoadError(SceneError::At(shownPath, std::move(pointer), std::move(message)));
    };
    const Json& j = file->root;
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
        fail("", "a build list holds {\"scenes\": [{\"index\": 0, \"name\": ..., \"file\": ...}, ...]}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "scenes") fail("/" + it.key(), "unknown key \"" + it.key() + "\" (expected scenes)");
    BuildList list;
    const Json& scenes = j["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        std::string at = "/scenes/" + std::to_string(i);
        const Json& s = scenes[i];
        if (!s.is_object()) fail(at, "a scene entry is an object {\"index\", \"name\", \"file\"}");
        for (auto it = s.begin(); it != s.end(); ++it)
            if (it.key() != "index" && it.key() != "name" && it.key() != "file")
                fail(at + "/" + it.key(), "unknown key \"" + it.key() + "\" (expected index, name, file)");
        BuildEntry e;
        // The tests run left to right, so the number is read only once it is known to be an
        // integer, and its range is checked in 64 bits before it is narrowed to int.
        if (!s.contains("index") || !s["index"].is_number_integer() || s["index"].get<int64_t>() < 0 ||
            s["index"].get<int64_t>() > 100000)
            fail(at + "/index", "a scene needs an \"index\": a whole number from 0");
        e.index = s["index"].get<int>();
        if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
            fail(at + "/name", "a scene needs a \"name\"");
        e.name = s["name"].get<std::string>();
        if (s.contains("file") && !s["file"].is_string()) fail(at + "/file", "\"file\" must be a string");
        e.file = s.contains("file") ? s["file"].get<std::string>() : e.name + ".json";
        // Compares with the entries accepted so far, so of two scenes sharing an index or a name
        // the later one is reported.
        if (list.ByIndex(e.index))
            fail(at + "/index", "build index " + std::to_string(e.index) + " is listed twice");
        if (list.ByName(e.name)) fail(at + "/name", "scene \"" + e.name + "\" is listed twice");
        std::string error;
        auto path = SceneLoader::Inside(scenesDir, e.file, error);
        if (!path) fail(at + "/file", error);
        std::error_code ec;
        // With an error_code, a query that fails counts as a missing file and gets a placed error
        // instead of a filesystem exception.
        if (!std::filesystem::is_regular_file(*path, ec))
            fail(at + "/file", path->string() + " does not exist");
        list.entries_.push_back(std::move(e));
    }
    // sceneCount reads the last entry as the highest index, which holds only after this sort:
    // indices 4, 0, 1 become 0, 1, 4 and give a count of 5.
    std::sort(list.entries_.begin(), list.entries_.end(), [](auto& a, auto& b) { return a.index < b.index; });
    if (!list.ByIndex(0)) fail("/scenes", "no scene has build index 0, the scene a run starts with");
    return list;
}

// The pointer leads into `entries_`, so it must not outlive the list.
const BuildEntry* BuildList::ByIndex(int index) const {
    for (const auto& e : entries_)
        if (e.index == index) return &e;
    return nullptr;
}

const BuildEntry* BuildList::ByName(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

const BuildEntry* BuildList::ByIndexOrName(std::string_view key) const {
    int index = 0;
    // The whole key has to be a number: "3" asks for index 3, while "3rd" stops after the digit
    // and is taken as a name, as is a number too large for int. An index that is not listed gives
    // nullptr, with no second try by name.
    auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (!key.empty() && ec == std::errc() && p == key.data() + key.size()) return ByIndex(index);
    return ByName(key);
}

}  // namespace cab
