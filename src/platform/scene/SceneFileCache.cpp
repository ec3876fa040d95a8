/*
 * Keeps parses by path and models by key in two maps under one mutex. A parse is reused only while
 * its stamp matches the text handed in; a model is returned unchecked, so the caller must compare
 * its files first.
 */
#include "platform/scene/SceneFileCache.h"

#include <functional>

namespace cab {

SceneFileCache::Stamp SceneFileCache::Stamp::Of(std::string_view text) {
    return {text.size(), std::hash<std::string_view>{}(text)};
}

std::shared_ptr<const SourceFile> SceneFileCache::File(const std::string& path, std::string_view text,
                                                       const Parse& parse) {
    const Stamp stamp = Stamp::Of(text);
    {
        std::lock_guard lock(mutex_);
        if (auto it = files_.find(path); it != files_.end() && it->second.stamp == stamp)
            return it->second.file;
    }
    // Parsing runs with the mutex released, so two threads that miss together may both parse, and
    // the later store wins. If `parse` throws, an older entry stays in place.
    std::shared_ptr<const SourceFile> parsed = parse(text);
    std::lock_guard lock(mutex_);
    files_[path] = KeptFile{stamp, parsed};
    return parsed;
}

std::optional<SceneFileCache::KeptModel> SceneFileCache::Model(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = models_.find(key);
    if (it == models_.end()) return std::nullopt;
    return it->second;
}

void SceneFileCache::KeepModel(const std::string& key, KeptModel kept) {
    std::lock_guard lock(mutex_);
    models_[key] = std::move(kept);
}

std::size_t SceneFileCache::FileCount() const {
    std::lock_guard lock(mutex_);
    return files_.size();
}

void SceneFileCache::Clear() {
    std::lock_guard lock(mutex_);
    files_.clear();
    models_.clear();
}

}  // namespace cab
