/*
 * Every replaced form of new goes through one of two helpers that bump a shared counter and take
 * memory from the C heap, so each form of delete can release it with free. Nothing here resets the
 * counter: a caller reads it before and after the measured work and subtracts.
 */
#pragma once
// Counts every global operator new of the program, for allocations-per-tick figures. Include it in
// exactly one file of a benchmark program: it replaces the global allocation functions.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_alloc {
inline std::atomic<long> count{0};

inline void* Allocate(std::size_t n) {
    // Counted before malloc runs, so a failed request counts too.
    count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhaustion here, so zero bytes becomes one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
inline void* AllocateAligned(std::size_t n, std::align_val_t a) {
    count.fetch_add(1, std::memory_order_relaxed);
    void* p = nullptr;
    if (posix_memalign(&p, static_cast<std::size_t>(a), n ? n : 1) != 0) throw std::bad_alloc();
    return p;
}
}  // namespace bench_alloc

void* operator new(std::size_t n) {
    return bench_alloc::Allocate(n);
}
void* operator new[](std::size_t n) {
    return bench_alloc::Allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return bench_alloc::Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return bench_alloc::AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return bench_alloc::AllocateAligned(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    // Memory from posix_memalign is released by plain free, so the alignment is not needed.
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
