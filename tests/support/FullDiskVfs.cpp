/*
 * Wraps SQLite's default file layer so that writing can be made to fail on demand. The constructor
 * copies the default layer, swaps in its own Open and registers the copy as the default; files
 * opened from then on carry a method table that forwards to the real file. Write and the size hint
 * look at the shared flag on each call, so it can be switched while a database is open. The
 * destructor makes the real layer the default again.
 */
#include "support/FullDiskVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace cab::testing {

std::atomic<bool> FullDiskVfs::full{false};

namespace {

sqlite3_vfs* real = nullptr;
sqlite3_vfs wrapper;
sqlite3_io_methods methods;
const sqlite3_io_methods* realMethods = nullptr;

// The wrapper's file: the real file's structure follows it.
struct File {
    // This has to stay the first member: SQLite only knows the sqlite3_file pointer, and Of casts
    // it back to File.
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* Of(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}

int Close(sqlite3_file* f) {
    return Of(f)->Real()->pMethods->xClose(Of(f)->Real());
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return Of(f)->Real()->pMethods->xRead(Of(f)->Real(), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    // Returning before the real call means that no part of the data reaches the file.
    if (FullDiskVfs::full) return SQLITE_FULL;
    return Of(f)->Real()->pMethods->xWrite(Of(f)->Real(), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Of(f)->Real()->pMethods->xTruncate(Of(f)->Real(), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), size);
}
int Lock(sqlite3_file* f, int level) {
    return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    // Growing a file ahead of writes is a write too.
    if (op == SQLITE_FCNTL_SIZE_HINT && FullDiskVfs::full) return SQLITE_FULL;
    return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real());
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real());
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Of(f)->Real()->pMethods->xShmMap(Of(f)->Real(), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Of(f)->Real()->pMethods->xShmLock(Of(f)->Real(), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Of(f)->Real()->pMethods->xShmBarrier(Of(f)->Real());
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Of(f)->Real()->pMethods->xShmUnmap(Of(f)->Real(), deleteFlag);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = Of(f);
    // Clears only the header. If the real open sets no methods, base.pMethods stays null, which
    // tells SQLite there is nothing to close.
    std::memset(file, 0, sizeof(File));
    int rc = real->xOpen(real, name, file->Real(), flags, outFlags);
    // Tests the method table and not rc, because a layer may set it even when opening fails;
    // SQLite then calls xClose, which must reach the real file.
    if (file->Real()->pMethods) {
        realMethods = file->Real()->pMethods;
        methods = sqlite3_io_methods{};
        // Version 3 adds the memory-mapping calls xFetch and xUnfetch, which have no forwarder
        // here, so 3 becomes 2. Version 2 keeps the shared-memory calls that WAL mode uses.
        methods.iVersion = std::min(realMethods->iVersion, 2);
        methods.xClose = Close;
        methods.xRead = Read;
        methods.xWrite = Write;
        methods.xTruncate = Truncate;
        methods.xSync = Sync;
        methods.xFileSize = FileSize;
        methods.xLock = Lock;
        methods.xUnlock = Unlock;
        methods.xCheckReservedLock = CheckReservedLock;
        methods.xFileControl = FileControl;
        methods.xSectorSize = SectorSize;
        methods.xDeviceCharacteristics = DeviceCharacteristics;
        methods.xShmMap = ShmMap;
        methods.xShmLock = ShmLock;
        methods.xShmBarrier = ShmBarrier;
        methods.xShmUnmap = ShmUnmap;
        file->base.pMethods = &methods;
    }
    return rc;
}

}  // namespace

FullDiskVfs::FullDiskVfs() {
    // With an instance already alive this would find the wrapper itself, and Open would call
    // itself without end.
    real = sqlite3_vfs_find(nullptr);
    if (!real) throw std::runtime_error("no SQLite file layer");
    wrapper = *real;
    wrapper.zName = "cabinora-full-disk";
    // SQLite allocates this many bytes per file, so it must cover the header and the real layer's
    // structure behind it.
    wrapper.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    wrapper.xOpen = Open;
    wrapper.pNext = nullptr;
    sqlite3_vfs_register(&wrapper, /*makeDflt=*/1);
    full = false;
}

FullDiskVfs::~FullDiskVfs() {
    // Files still open keep the wrapper's methods, so clearing the flag lets them write again.
    full = false;
    sqlite3_vfs_unregister(&wrapper);
    sqlite3_vfs_register(real, 1);
}

}  // namespace cab::testing
