/*
 * Joins two fingerprints into one id: the build-id note found in the executable's loaded program
 * headers, and a hash over the relative paths and bytes of the regular files under the content
 * folder. The program half is looked up once per process and kept. The content half is computed
 * again on each call, so a file edited between two calls changes the id, at the cost of reading
 * the folder through.
 */
#include "app/BuildId.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace cab::app {

namespace {

namespace fs = std::filesystem;

// The GNU build-id note of the main program, read from its loaded headers.
std::string ProgramBuildId() {
    std::string id;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto& out = *static_cast<std::string*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE) continue;
                auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
                const unsigned char* end = at + ph.p_memsz;
                while (at + sizeof(ElfW(Nhdr)) <= end) {
                    auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
                    const unsigned char* name = at + sizeof(ElfW(Nhdr));
                    // Name and descriptor are each padded to a multiple of four, which the stored
                    // sizes leave out: a size of 5 takes (5 + 3) & ~3 = 8 bytes.
                    const unsigned char* desc = name + ((note->n_namesz + 3) & ~3u);
                    if (desc + note->n_descsz > end) break;
                    if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
                        std::equal(name, name + 4, reinterpret_cast<const unsigned char*>("GNU"))) {
                        char hex[3];
                        for (unsigned k = 0; k < note->n_descsz; ++k) {
                            std::snprintf(hex, sizeof hex, "%02x", desc[k]);
                            out += hex;
                        }
                        return 1;
                    }
                    at = desc + ((note->n_descsz + 3) & ~3u);
                }
            }
            return 1;  // only the first entry is the program itself
        },
        &id);
    // Each byte gives two hex digits, so a 20-byte id makes 40 digits, of which the first 16 are
    // kept.
    return id.empty() ? "unknown" : id.substr(0, 16);
}

std::string ContentHash(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no fixed order; without the sort, equal folders could hash
    // differently.
    std::sort(files.begin(), files.end());
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    std::vector<char> buf(1 << 16);
    for (const fs::path& f : files) {
        for (unsigned char c : fs::relative(f, dir, ec).generic_string()) mix(c);
        // The zero ends the path, so path "ab" with content "c" and path "a" with content "bc"
        // feed in different bytes.
        mix(0);
        std::ifstream in(f, std::ios::binary);
        // A short last block makes read() fail while gcount() is still above zero, and those bytes
        // must be mixed too.
        while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0) {
            for (std::streamsize i = 0; i < in.gcount(); ++i) mix(static_cast<unsigned char>(buf[i]));
            if (!in) break;
        }
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace

std::string BuildId(const fs::path& contentDir) {
    static const std::string program = ProgramBuildId();
    return program + "-" + ContentHash(contentDir);
}

}  // namespace cab::app
