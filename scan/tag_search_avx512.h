/*
 * Gives MaskTagSearch the AVX-512BW primitives, each turning a 64-byte step into one 64-bit mask,
 * bit i for byte p + i. markedEnds first finds the line ends, then compares the folded marked
 * bytes only in those lanes. lineEndWithin trims newlines() to its first n bits.
 */
#ifndef ZEPTOR_SCAN_TAG_SEARCH_AVX512_H_
#define ZEPTOR_SCAN_TAG_SEARCH_AVX512_H_

#include <immintrin.h>

#include <cstdint>
#include <string_view>

#include "scan/tag_search_mask.h"

// The tag-line search of x86-64 CPUs with AVX-512BW, for builds that
// target them: a step of 64 bytes is one compare a mask.
struct Avx512TagSearch : MaskTagSearch<Avx512TagSearch> {
  static constexpr std::string_view kName = "AVX-512BW";

  [[gnu::always_inline]] static std::uint64_t markedEnds(const char* p,
                                                         const char* marks) {
    const __mmask64 ends =
        _mm512_cmpeq_epi8_mask(load(p), _mm512_set1_epi8('\n'));
    // The compare runs under the `ends` mask, so a lane that is no line end stays 0 without a
    // separate AND.
    return _mm512_mask_cmpeq_epi8_mask(
        ends, _mm512_or_si512(load(marks), _mm512_set1_epi8(kMarkBits)),
        _mm512_set1_epi8(kFoldedMark));
  }

  [[gnu::always_inline]] static std::uint64_t newlines(const char* p) {
    return _mm512_cmpeq_epi8_mask(load(p), _mm512_set1_epi8('\n'));
  }

  static Count lineEndCount(const char* p) { return lineEndCountOfMask(p); }

  template <size_t n>
  static bool lineEndWithin(const char* p) {
    static_assert(n >= 1 && n <= kTagLineReach, "a reach of no step");
    // For n = 16 the shift is 48 and keeps bits 0..15, bytes p..p + 15; for n = 64 it is 0 and
    // keeps all.
    return (newlines(p) & (~std::uint64_t{0} >> (64 - n))) != 0;
  }

 private:
  static __m512i load(const char* p) { return _mm512_loadu_si512(p); }
};

#endif  // ZEPTOR_SCAN_TAG_SEARCH_AVX512_H_
