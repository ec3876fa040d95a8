#pragma once
// Bit-for-bit equality of small values, for caches that compare what they were made from with what
// it is now (a NaN equals itself there, which is right for a cache).
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cab {

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// 40 bytes in two 16-byte compares and one of 8: a transform's local pose, a rectangle's fields.
inline bool Same40Bytes(const void* a, const void* b) {
    const char* x = static_cast<const char*>(a);
    const char* y = static_cast<const char*>(b);
#if defined(__SSE2__)
    __m128i same = _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x)),
                                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(y))),
                                 _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + 16)),
                                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + 16))));
    uint64_t tailX, tailY;
    std::memcpy(&tailX, x + 32, 8);
    std::memcpy(&tailY, y + 32, 8);
    return _mm_movemask_epi8(same) == 0xFFFF && tailX == tailY;
#else
    return std::memcmp(x, y, 40) == 0;
#endif
}

}  // namespace cab
