/*
 * Finds the window's shared library beside the running program, loads it and hands back its table
 * of entry points. The table is kept only after it passes the checks, so a failed call leaves
 * nothing behind in `loaded` and the next call tries again.
 */
#include "app/WindowLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace cab::app {

namespace {

// If the link cannot be read, "." makes the path "./cabinora-window.so"; its slash makes dlopen
// open that file instead of searching the library path.
std::filesystem::path ProgramFolder() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(".") : self.parent_path();
}

}  // namespace

const WindowEntry* LoadWindowLibrary(std::string& error) {
    static const WindowEntry* loaded = nullptr;
    if (loaded) return loaded;
    const std::filesystem::path file = ProgramFolder() / kWindowLibraryName;
    // Kept loaded to the end of the process: the window's code may still run from exit handlers.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error =
            "the window's library " + file.string() + " cannot be loaded: " + (why ? why : "unknown reason");
        return nullptr;
    }
    using EntryFn = const WindowEntry* (*)();
    auto entry = reinterpret_cast<EntryFn>(dlsym(handle, kWindowEntryName));
    const WindowEntry* table = entry ? entry() : nullptr;
    // The version is compared before the pointers are looked at, so a table of another layout is
    // read no further.
    if (!table || table->version != WindowEntry::kVersion || !table->runWindow || !table->noDisplayReason) {
        error =
            "the window's library " + file.string() + " belongs to another build of the game (rebuild it)";
        return nullptr;
    }
    loaded = table;
    return loaded;
}

}  // namespace cab::app
