/*
 * Set-up that the fuzz targets run at the start of each input; only the first call does the work,
 * and later calls return the same folder path.
 */
#pragma once
// What every fuzz target shares: a throw-away data folder, a quiet log, the game's types.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/GameHost.h"
#include "platform/core/Debug.h"
#include "platform/io/DataFolder.h"

namespace fuzz {

inline const std::filesystem::path& SetUpOnce() {
    static const std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cabinora-fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        cab::DataFolder::SetOverride(std::filesystem::path(tmpl));
        cab::Debug::SetConsoleEnabled(false);
        cab::app::RegisterAllTypes();
        // dir is destroyed before this handler runs, because its construction finishes after the
        // registration, so the handler asks DataFolder for the path.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(cab::DataFolder::Path(), ec);
        });
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
