#ifndef ZEPTOR_SCAN_TAG_SEARCH_SIMD128_H_
#define ZEPTOR_SCAN_TAG_SEARCH_SIMD128_H_

#include <wasm_simd128.h>

#include <cstdint>
#include <string_view>

#include "scan/tag_search_mask.h"

// The tag-line search of WebAssembly, through its 128-bit SIMD, which every
// engine the page supports runs.
struct Simd128TagSearch : MaskTagSearch<Simd128TagSearch> {
  static constexpr std::string_view kName = "WebAssembly SIMD";

  // Marks as the SSE2 search does: the folded marked byte less the byte
  // before the line is kFoldedMark - '\n' after a line end, and otherwise
  // seldom and before no tag start.
  static std::uint64_t markedEnds(const char* p, const char* marks) {
    v128_t marked[4];
    for (unsigned i = 0; i < 4; ++i) {
      const v128_t folded =
          wasm_v128_or(load(marks + 16 * i), wasm_i8x16_splat(kMarkBits));
      marked[i] = wasm_i8x16_eq(wasm_i8x16_sub(folded, load(p + 16 * i)),
                                wasm_i8x16_splat(kFoldedMark - '\n'));
    }
    if (!wasm_v128_any_true(wasm_v128_or(wasm_v128_or(marked[0], marked[1]),
                                         wasm_v128_or(marked[2], marked[3])))) {
      return 0;
    }
    std::uint64_t mask = 0;
    for (unsigned i = 0; i < 4; ++i) mask |= bitsOf(marked[i], 16 * i);
    return mask;
  }

  static std::uint64_t newlines(const char* p) {
    std::uint64_t mask = 0;
    for (unsigned i = 0; i < 64; i += 16) {
      mask |= bitsOf(wasm_i8x16_eq(load(p + i), wasm_i8x16_splat('\n')), i);
    }
    return mask;
  }

  static Count lineEndCount(const char* p) { return lineEndCountOfMask(p); }

  // The compares ORed, one test; the last 16 bytes end at `n`.
  template <size_t n>
  static bool lineEndWithin(const char* p) {
    static_assert(n >= 16 && n <= kTagLineReach, "a reach of no vector");
    v128_t ends = wasm_i8x16_eq(load(p + n - 16), wasm_i8x16_splat('\n'));
    for (size_t i = 0; i + 16 < n; i += 16) {
      ends = wasm_v128_or(ends,
                          wasm_i8x16_eq(load(p + i), wasm_i8x16_splat('\n')));
    }
    return wasm_v128_any_true(ends);
  }

 private:
  static v128_t load(const char* p) { return wasm_v128_load(p); }

  static std::uint64_t bitsOf(v128_t lanes, unsigned shift) {
    return static_cast<std::uint64_t>(wasm_i8x16_bitmask(lanes)) << shift;
  }
};

#endif  // ZEPTOR_SCAN_TAG_SEARCH_SIMD128_H_
