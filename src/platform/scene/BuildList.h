#pragma once
// The scenes a build ships, by build index and name: content/build.json
//
//   {"scenes": [{"index": 0, "name": "ConsentScene", "file": "ConsentScene.json"},
//               {"index": 1, "name": "SelectionScene"}]}
//
// "file" is relative to content/scenes and defaults to NAME.json. Indices need not be contiguous,
// but index 0 (the first scene) must exist; indices and names are unique and every file exists.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cab {

struct BuildEntry {
    int index = -1;
    std::string name;
    std::string file;  // relative to content/scenes
};

class BuildList {
public:
    BuildList() = default;
    // Throw SceneLoadError naming the file and the place of the first fault.
    static BuildList Read(const std::filesystem::path& contentDir);
    static BuildList Parse(std::string_view text, std::string shownPath,
                           const std::filesystem::path& scenesDir);

    const BuildEntry* ByIndex(int index) const;
    const BuildEntry* ByName(std::string_view name) const;
    // "3" is the index 3, anything else a name.
    const BuildEntry* ByIndexOrName(std::string_view key) const;
    const std::vector<BuildEntry>& entries() const { return entries_; }  // by index
    // One past the highest index.
    int sceneCount() const { return entries_.empty() ? 0 : entries_.back().index + 1; }

private:
    std::vector<BuildEntry> entries_;
};

}  // namespace cab
