/*
 * Points file descriptor 2 at a temporary file from construction until Restore puts the saved
 * descriptor back, so even output that bypasses stdio is caught. Text ends the capture first, then
 * reads the file.
 */
#include "frontend/StderrQuiet.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace cab::frontend {

StderrQuiet::StderrQuiet() {
    std::fflush(stderr);
    char name[] = "/tmp/cabinora-stderr-XXXXXX";
    file_ = mkstemp(name);
    if (file_ < 0) return;
    // The open descriptor keeps the file alive without its name, so nothing stays behind in /tmp.
    unlink(name);
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        close(file_);
        saved_ = file_ = -1;
    }
}

StderrQuiet::~StderrQuiet() {
    Restore();
    if (file_ >= 0) close(file_);
}

void StderrQuiet::Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
}

std::string StderrQuiet::Text() {
    Restore();
    std::string text;
    if (file_ < 0) return text;
    char chunk[4096];
    for (off_t at = 0;;) {
        // Reads at explicit offsets, because the descriptor's own offset stands where the last
        // write ended.
        ssize_t n = pread(file_, chunk, sizeof chunk, at);
        if (n <= 0) break;
        text.append(chunk, static_cast<size_t>(n));
        at += n;
    }
    return text;
}

}  // namespace cab::frontend
