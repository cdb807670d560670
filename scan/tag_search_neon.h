#ifndef ZEPTOR_SCAN_TAG_SEARCH_NEON_H_
#define ZEPTOR_SCAN_TAG_SEARCH_NEON_H_

#include <arm_neon.h>

#include <cstdint>
#include <string_view>

#include "scan/tag_search_mask.h"

// The tag-line search of aarch64, whose every CPU has NEON.
struct NeonTagSearch : MaskTagSearch<NeonTagSearch> {
  static constexpr std::string_view kName = "NEON";

  static std::uint64_t markedEnds(const char* p, const char* marks) {
    uint8x16_t marked[4];
    for (unsigned i = 0; i < 4; ++i) {
      const uint8x16_t folded =
          vorrq_u8(load(marks + 16 * i), splat(kMarkBits));
      marked[i] = vandq_u8(vceqq_u8(load(p + 16 * i), splat('\n')),
                           vceqq_u8(folded, splat(kFoldedMark)));
    }
    return bitsOf(marked);
  }

  static std::uint64_t newlines(const char* p) {
    uint8x16_t ends[4];
    for (unsigned i = 0; i < 4; ++i)
      ends[i] = vceqq_u8(load(p + 16 * i), splat('\n'));
    return bitsOf(ends);
  }

  static Count lineEndCount(const char* p) { return lineEndCountOfMask(p); }

  // The compares ORed, one maximum; the last 16 bytes end at `n`.
  template <size_t n>
  static bool lineEndWithin(const char* p) {
    static_assert(n >= 16 && n <= kTagLineReach, "a reach of no vector");
    uint8x16_t ends = vceqq_u8(load(p + n - 16), splat('\n'));
    for (size_t i = 0; i + 16 < n; i += 16) {
      ends = vorrq_u8(ends, vceqq_u8(load(p + i), splat('\n')));
    }
    return vmaxvq_u8(ends) != 0;
  }

 private:
  static uint8x16_t load(const char* p) {
    return vld1q_u8(reinterpret_cast<const uint8_t*>(p));
  }

  static uint8x16_t splat(char byte) {
    return vdupq_n_u8(static_cast<uint8_t>(byte));
  }

  // The 64 lanes of `lanes`, each all ones or zero, as one bit each.
  static std::uint64_t bitsOf(const uint8x16_t (&lanes)[4]) {
    // Each set lane keeps its bit of 1..128; three pairwise additions then
    // fold every eight lanes into one mask byte.
    static const uint8_t kBits[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                      1, 2, 4, 8, 16, 32, 64, 128};
    const uint8x16_t bits = vld1q_u8(kBits);
    uint8x16_t sum = vpaddq_u8(
        vpaddq_u8(vandq_u8(lanes[0], bits), vandq_u8(lanes[1], bits)),
        vpaddq_u8(vandq_u8(lanes[2], bits), vandq_u8(lanes[3], bits)));
    sum = vpaddq_u8(sum, sum);
    return vgetq_lane_u64(vreinterpretq_u64_u8(sum), 0);
  }
};

#endif  // ZEPTOR_SCAN_TAG_SEARCH_NEON_H_
