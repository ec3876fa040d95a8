#pragma once
// Makes SQLite's default file layer report a full disk while an instance is alive and `full` is
// set: every write and every growth of a file then fails with SQLITE_FULL, as on a disk without
// space. Reading still works. Only one may live at a time.
#include <atomic>

namespace cab::testing {

class FullDiskVfs {
public:
    FullDiskVfs();
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    static std::atomic<bool> full;
};

}  // namespace cab::testing
