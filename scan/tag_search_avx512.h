#ifndef ZEPTOR_SCAN_TAG_SEARCH_AVX512_H_
#define ZEPTOR_SCAN_TAG_SEARCH_AVX512_H_

// The tag-line search of x86-64 CPUs with AVX-512BW, for builds that
// target them: a step of 64 bytes is one compare a mask.

#include <immintrin.h>

#include <cstdint>

#include "scan/tag_search_mask.h"

namespace tag_search {

inline __m512i load(const char* p) { return _mm512_loadu_si512(p); }

[[gnu::always_inline]] inline std::uint64_t markedEnds(const char* p,
                                                       const char* marks) {
  const __mmask64 ends =
      _mm512_cmpeq_epi8_mask(load(p), _mm512_set1_epi8('\n'));
  return _mm512_mask_cmpeq_epi8_mask(
      ends, _mm512_or_si512(load(marks), _mm512_set1_epi8(kMarkBits)),
      _mm512_set1_epi8(kFoldedMark));
}

[[gnu::always_inline]] inline std::uint64_t newlines(const char* p) {
  return _mm512_cmpeq_epi8_mask(load(p), _mm512_set1_epi8('\n'));
}

inline Count lineEndCount(const char* p) {
  return lineEndCountOfMask<newlines>(p);
}

// True when a '\n' lies in the `n` bytes from `p`, 16 to kTagLineReach of
// them.
template <size_t n>
bool lineEndWithin(const char* p) {
  static_assert(n >= 16 && n <= kTagLineReach, "a reach of no vector");
  return (newlines(p) & (~std::uint64_t{0} >> (64 - n))) != 0;
}

ZEPTOR_TAG_SEARCH_BY_MASK(markedEnds, newlines, lineEndCount)

}  // namespace tag_search

#endif  // ZEPTOR_SCAN_TAG_SEARCH_AVX512_H_
