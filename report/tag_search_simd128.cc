// The tag-line search of WebAssembly, through its 128-bit SIMD, which every
// engine the page supports runs.

#include <wasm_simd128.h>

#include <cstdint>

#include "report/tag_search_mask.h"

namespace {

v128_t load(const char* p) { return wasm_v128_load(p); }

// Lane k's top bit lands at bit shift + k, so with shift 48 the bytes p + 48 to p + 63 fill bits
// 48 to 63 of the step's mask.
std::uint64_t bitsOf(v128_t lanes, unsigned shift) {
  return static_cast<std::uint64_t>(wasm_i8x16_bitmask(lanes)) << shift;
}

std::uint64_t markedEndsSimd128(const char* p, const char* marks) {
  std::uint64_t mask = 0;
  for (unsigned i = 0; i < 64; i += 16) {
    const v128_t ends = wasm_i8x16_eq(load(p + i), wasm_i8x16_splat('\n'));
    // A lane counts only where p's byte is a line end and the byte at marks, with kMarkBits set,
    // equals kFoldedMark; the AND keeps both.
    const v128_t marked =
        wasm_i8x16_eq(wasm_v128_or(load(marks + i), wasm_i8x16_splat(kMarkBits)),
                      wasm_i8x16_splat(kFoldedMark));
    mask |= bitsOf(wasm_v128_and(ends, marked), i);
  }
  return mask;
}

std::uint64_t newlinesSimd128(const char* p) {
  std::uint64_t mask = 0;
  for (unsigned i = 0; i < 64; i += 16) {
    mask |= bitsOf(wasm_i8x16_eq(load(p + i), wasm_i8x16_splat('\n')), i);
  }
  return mask;
}

}  // namespace

// A step's line ends are counted as the popcount of newlinesSimd128's mask.
ZEPTOR_DEFINE_TAG_SEARCH_BY_MASK(markedEndsSimd128, newlinesSimd128,
                                 lineEndCountOfMask<newlinesSimd128>)

bool lineEndWithin(const char* p, size_t n) {
  return lineEndWithinMask<newlinesSimd128>(p, n);
}
