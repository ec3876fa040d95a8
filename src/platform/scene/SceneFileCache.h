#pragma once
// Parsed scene and prefab files of one content folder, and the models made of them, kept for the
// next load (SceneLoader). A file is read again on every use and its parse kept only while its
// bytes are the same (length and a 64-bit hash of the text), so an edited file is parsed again
// however quickly it changed and whatever its clock says; reading and hashing costs a small part of
// parsing. A model is kept for as long as every file it was made from is unchanged.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/SceneModel.h"

namespace cab {

class SceneFileCache {
public:
    // What a file's text is, as far as the cache tells files apart.
    struct Stamp {
        std::size_t bytes = 0;
        std::uint64_t hash = 0;
        bool operator==(const Stamp&) const = default;
        static Stamp Of(std::string_view text);
    };
    using Parse = std::function<std::shared_ptr<const SourceFile>(std::string_view text)>;

    // The parse of `text`, read from the file `path`: the kept one when the text is the same as last
    // time, else `parse(text)`, which is kept. Throws what `parse` throws (and keeps nothing then).
    std::shared_ptr<const SourceFile> File(const std::string& path, std::string_view text,
                                           const Parse& parse);

    // A model and the files read to make it, in the order read.
    struct KeptModel {
        std::shared_ptr<const SceneModel> model;
        std::vector<std::shared_ptr<const SourceFile>> read;
    };
    // The model kept under `key`, if any (its files still to be compared with the disk).
    std::optional<KeptModel> Model(const std::string& key) const;
    void KeepModel(const std::string& key, KeptModel kept);

    std::size_t FileCount() const;
    void Clear();

private:
    struct KeptFile {
        Stamp stamp;
        std::shared_ptr<const SourceFile> file;
    };
    mutable std::mutex mutex_;  // loads run on one thread; the lock keeps a stray second one safe
    std::map<std::string, KeptFile, std::less<>> files_;
    std::map<std::string, KeptModel, std::less<>> models_;
};

}  // namespace cab
