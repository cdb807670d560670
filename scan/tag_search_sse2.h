#ifndef ZEPTOR_SCAN_TAG_SEARCH_SSE2_H_
#define ZEPTOR_SCAN_TAG_SEARCH_SSE2_H_

#include <emmintrin.h>

#include <cstdint>
#include <string_view>

#include "scan/tag_search_mask.h"

// The tag-line search of x86-64, through SSE2, which every x86-64 CPU has.
struct Sse2TagSearch : MaskTagSearch<Sse2TagSearch> {
  static constexpr std::string_view kName = "SSE2";

  // Marks the byte at p + i when the byte at marks + i, folded, less it is
  // kFoldedMark - '\n': always for a line end whose line has a marked byte,
  // seldom for other pairs of bytes, and then never before a tag start,
  // which the search tests. The subtraction spares a line end's own compare
  // and the AND.
  [[gnu::always_inline]] static std::uint64_t markedEnds(const char* p,
                                                         const char* marks) {
    __m128i marked[4];
    for (unsigned i = 0; i < 4; ++i) {
      const __m128i folded =
          _mm_or_si128(load(marks + 16 * i), _mm_set1_epi8(kMarkBits));
      marked[i] = _mm_cmpeq_epi8(_mm_sub_epi8(folded, load(p + 16 * i)),
                                 _mm_set1_epi8(kFoldedMark - '\n'));
    }
    // Most steps mark nothing: one movemask tells.
    const __m128i any = _mm_or_si128(_mm_or_si128(marked[0], marked[1]),
                                     _mm_or_si128(marked[2], marked[3]));
    if (_mm_movemask_epi8(any) == 0) return 0;
    std::uint64_t mask = 0;
    for (unsigned i = 0; i < 4; ++i) mask |= bitsOf(marked[i], 16 * i);
    return mask;
  }

  static std::uint64_t newlines(const char* p) {
    std::uint64_t mask = 0;
    for (unsigned i = 0; i < 64; i += 16) {
      mask |= bitsOf(_mm_cmpeq_epi8(load(p + i), _mm_set1_epi8('\n')), i);
    }
    return mask;
  }

  // x86-64 CPUs need not count bits in one instruction (popcnt), and
  // without it a mask's count is a library call: the compares' lanes are
  // summed instead.
  static Count lineEndCount(const char* p) {
    __m128i ends = _mm_setzero_si128();
    for (unsigned i = 0; i < 64; i += 16) {
      ends =
          _mm_sub_epi8(ends, _mm_cmpeq_epi8(load(p + i), _mm_set1_epi8('\n')));
    }
    const __m128i sums = _mm_sad_epu8(ends, _mm_setzero_si128());
    return static_cast<Count>(_mm_cvtsi128_si64(sums)) +
           static_cast<Count>(
               _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }

  // The compares ORed, one movemask; the last 16 bytes end at `n`.
  template <size_t n>
  static bool lineEndWithin(const char* p) {
    static_assert(n >= 16 && n <= kTagLineReach, "a reach of no vector");
    const __m128i newline = _mm_set1_epi8('\n');
    __m128i ends = _mm_cmpeq_epi8(load(p + n - 16), newline);
    for (size_t i = 0; i + 16 < n; i += 16) {
      ends = _mm_or_si128(ends, _mm_cmpeq_epi8(load(p + i), newline));
    }
    return _mm_movemask_epi8(ends) != 0;
  }

 private:
  static __m128i load(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }

  static std::uint64_t bitsOf(__m128i lanes, unsigned shift) {
    return static_cast<std::uint64_t>(
               static_cast<std::uint32_t>(_mm_movemask_epi8(lanes)))
           << shift;
  }
};

#endif  // ZEPTOR_SCAN_TAG_SEARCH_SSE2_H_
