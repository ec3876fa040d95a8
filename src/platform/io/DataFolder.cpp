#include "platform/io/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <stdexcept>
#include <system_error>

namespace cab {

namespace fs = std::filesystem;

namespace {

struct FolderState {
    std::mutex mutex;
    std::optional<fs::path> override;
    fs::path resolved;  // the folder last chosen
    std::atomic<std::uint64_t> generation{0};
};

FolderState& State() {
    // Never destroyed: loggers and worker threads may still ask for the folder during exit.
    static FolderState* s = new FolderState;
    return *s;
}

std::string NonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

fs::path HomeFolder() {
    std::string home = NonEmptyEnv("HOME");
    if (!home.empty()) return home;
    // getpwuid_r keeps this usable from worker threads.
    struct passwd pw {};
    struct passwd* result = nullptr;
    std::string buffer(16384, '\0');
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir &&
        *result->pw_dir)
        return result->pw_dir;
    throw std::runtime_error("data folder: neither CABINORA_DATA_DIR, XDG_DATA_HOME nor HOME is set");
}

fs::path ChooseFolder(const std::optional<fs::path>& override) {
    if (override && !override->empty()) return fs::absolute(*override);
    if (std::string dir = NonEmptyEnv("CABINORA_DATA_DIR"); !dir.empty()) return fs::absolute(dir);
    // The XDG base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (std::string xdg = NonEmptyEnv("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return fs::path(xdg) / "cabinora";
    return HomeFolder() / ".local" / "share" / "cabinora";
}

[[noreturn]] void ThrowErrno(const std::string& what, const fs::path& p, int err) {
    throw std::runtime_error(what + " '" + p.string() + "': " + std::strerror(err));
}

void MakeParent(const fs::path& p) {
    fs::path parent = p.parent_path();
    if (parent.empty()) return;
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) throw std::runtime_error("cannot create folder '" + parent.string() + "': " + ec.message());
}

// Opens (creating when missing) and empties a file.
void WriteEmpty(const fs::path& p) {
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) ThrowErrno("cannot create", p, errno);
    ::close(fd);
}

void WriteAll(int fd, std::string_view content, const fs::path& p) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("cannot write", p, errno);
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
}

// Records `folder` as the current one; a move away from an earlier folder bumps the generation.
// The very first resolution is not a move: nothing can have been opened in an earlier folder.
void NoteFolder(FolderState& s, const fs::path& folder) {
    if (folder == s.resolved) return;
    if (!s.resolved.empty()) s.generation.fetch_add(1);
    s.resolved = folder;
}

}  // namespace

fs::path DataFolder::Path() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    fs::path folder = ChooseFolder(s.override);
    NoteFolder(s, folder);
    // Checked every time (one stat when it exists): a folder deleted during the run comes back.
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw std::runtime_error("cannot create data folder '" + folder.string() + "': " + ec.message());
    return folder;
}

void DataFolder::SetOverride(std::optional<fs::path> dir) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.override = std::move(dir);
    try {
        NoteFolder(s, ChooseFolder(s.override));
    } catch (const std::exception&) {
        // No folder can be chosen now; Path() will report why. Holders must let go of the old one.
        s.generation.fetch_add(1);
        s.resolved.clear();
    }
}

std::uint64_t DataFolder::Generation() {
    return State().generation.load();
}

fs::path DataFolder::Resolve(std::string_view relative) {
    std::string_view name = relative;
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    auto refuse = [&](const char* why) {
        throw std::invalid_argument("data folder: refused file name '" + std::string(relative) + "' (" + why +
                                    ")");
    };
    if (name.find('\0') != std::string_view::npos) refuse("contains a NUL byte");
    if (name.empty()) refuse("empty");
    if (name.front() == '/') refuse("absolute path");
    fs::path normal = fs::path(name).lexically_normal();
    if (normal.empty() || normal == "." || *normal.begin() == "..") refuse("leaves the data folder");
    return Path() / normal;
}

bool Files::Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

void Files::Create(const fs::path& p) {
    MakeParent(p);
    WriteEmpty(p);
}

void Files::Truncate(const fs::path& p) {
    WriteEmpty(p);
}

namespace {

// Where the text after the last line end begins, or `size` when the file ends with one.
off_t TornTailStart(int fd, off_t size) {
    char buffer[4096];
    off_t end = size;
    while (end > 0) {
        off_t begin = end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
        ssize_t n = ::pread(fd, buffer, static_cast<size_t>(end - begin), begin);
        if (n <= 0) return size;  // cannot tell: leave the file as it is
        for (ssize_t i = n - 1; i >= 0; --i)
            if (buffer[i] == '\n') return begin + i + 1 == size ? size : begin + i + 1;
        end = begin;
    }
    return 0;
}

}  // namespace

void Files::Append(const fs::path& p, std::string_view text) {
    int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) ThrowErrno("cannot open for appending", p, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw std::runtime_error("cannot append to '" + p.string() + "': not a regular file");
    }
    off_t start = TornTailStart(fd, st.st_size);
    if (start != st.st_size && ::ftruncate(fd, start) != 0) start = st.st_size;
    try {
        if (::lseek(fd, start, SEEK_SET) < 0) ThrowErrno("cannot append to", p, errno);
        WriteAll(fd, text, p);
    } catch (...) {
        // What reached the file of this text is taken back: the next line starts clean.
        [[maybe_unused]] int rc = ::ftruncate(fd, start);
        ::close(fd);
        throw;
    }
    ::close(fd);
}

std::string Files::Read(const fs::path& p, std::size_t maxBytes) {
    // Non-blocking open: a pipe put in a file's place must not hang the game.
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) ThrowErrno("cannot read", p, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw std::runtime_error("cannot read '" + p.string() + "': not a regular file");
    }
    auto tooLarge = [&](std::uintmax_t bytes) {
        ::close(fd);
        throw std::runtime_error("cannot read '" + p.string() + "': it is " + std::to_string(bytes) +
                                 " bytes or more, more than the " + std::to_string(maxBytes) +
                                 " bytes allowed");
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) tooLarge(static_cast<std::uintmax_t>(st.st_size));
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ThrowErrno("cannot read", p, err);
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
        if (content.size() > maxBytes) tooLarge(content.size());  // it grew while being read
    }
    ::close(fd);
    return content;
}

void Files::Delete(const fs::path& p) {
    if (::unlink(p.c_str()) != 0 && errno != ENOENT) ThrowErrno("cannot delete", p, errno);
}

void Files::ReplaceAtomically(const fs::path& p, std::string_view content) {
    MakeParent(p);
    fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();

    // The temporary lives beside the target so that rename() stays within one file system.
    static std::atomic<unsigned> counter{0};
    std::mt19937 rng(std::random_device{}());
    fs::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = folder / ("." + p.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                        std::to_string(counter.fetch_add(1)) + "-" + std::to_string(rng()));
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) ThrowErrno("cannot create temporary file for", p, errno);
    }
    if (fd < 0) ThrowErrno("cannot create temporary file for", p, EEXIST);

    try {
        // Keep the permissions of the file being replaced.
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
        WriteAll(fd, content, p);
        if (::fsync(fd) != 0) ThrowErrno("cannot flush", tmp, errno);
        if (::close(fd) != 0) {
            fd = -1;
            ThrowErrno("cannot close", tmp, errno);
        }
        fd = -1;
        if (::rename(tmp.c_str(), p.c_str()) != 0) ThrowErrno("cannot replace", p, errno);
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }

    // Make the rename itself durable; some file systems refuse fsync on a folder, which is fine.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace cab
