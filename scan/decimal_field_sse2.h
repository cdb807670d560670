#ifndef ZEPTOR_SCAN_DECIMAL_FIELD_SSE2_H_
#define ZEPTOR_SCAN_DECIMAL_FIELD_SSE2_H_

#include <emmintrin.h>

#include <cstdint>
#include <string_view>

#include "scan/decimal.h"
#include "scan/decimal_field.h"

// The fields of x86-64, through SSE2: the 16 bytes that end at a field's
// end are classified in a few compares, and its digits folded to an
// integer in three multiply-adds, where byte by byte each digit is a
// branch. The common form of a print file's fields (blanks, then digits
// with at most one point, to the field's end) is read so: its value is its
// digits as one integer over an exact power of ten, a single IEEE
// division, as strtod gives it; any other field goes to readDecimal().
struct Sse2DecimalField {
  static constexpr std::string_view kName = "SSE2";

  // Inlined, so that where `width` is a constant so is every mask of it.
  [[gnu::always_inline]] static double read(const char* field, size_t width);

 private:
  static constexpr unsigned kAllLanes = 0xFFFF;

  // Lanes [16, 32) all ones: loading 16 bytes from kLanesFrom + 16 - k gives
  // the first k lanes zero, the rest ones.
  alignas(16) static constexpr unsigned char kLanesFrom[32] = {
      0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
      0,    0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

  static __m128i lanesFrom(size_t k) {
    return _mm_loadu_si128(
        reinterpret_cast<const __m128i*>(kLanesFrom + 16 - k));
  }

  // 10 to the power of the digits after a point in lane j (16: none).
  static constexpr double kScales[17] = {1e15, 1e14, 1e13, 1e12, 1e11, 1e10,
                                         1e9,  1e8,  1e7,  1e6,  1e5,  1e4,
                                         1e3,  1e2,  1e1,  1e0,  1e0};

  static unsigned lanes(__m128i mask) {
    return static_cast<unsigned>(_mm_movemask_epi8(mask));
  }

  // The value of 16 digit values, the first lane the most significant.
  static std::uint64_t sixteenDigits(__m128i digits) {
    const __m128i zero = _mm_setzero_si128();
    // Pairs, fours, eights: each a multiply-add of neighbouring lanes.
    const __m128i pairs =
        _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, zero),
                                       _mm_set1_epi32(0x1000A)),
                        _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero),
                                       _mm_set1_epi32(0x1000A)));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x10064));
    const __m128i eights =
        _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x12710));
    const auto high = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
    const auto low = static_cast<std::uint32_t>(
        _mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
    return std::uint64_t{high} * 100000000 + low;
  }
};

inline double Sse2DecimalField::read(const char* field, size_t width) {
  const char* const start = field + width - kDecimalFieldReach;
  const __m128i bytes =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(start));
  const __m128i values = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const __m128i digit =
      _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
  // The lanes before the field read as blanks.
  const unsigned outside = (1u << (kDecimalFieldReach - width)) - 1;
  const unsigned blanks =
      lanes(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))) | outside;
  const unsigned points =
      lanes(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'))) & ~outside;
  // Blanks first, then digits and at most one point. (Without a digit the
  // value is 0, as readDecimal() gives it.)
  if ((blanks & (blanks + 1)) != 0 || (points & (points - 1)) != 0 ||
      (blanks | points | lanes(digit)) != kAllLanes) {
    return readDecimal(std::string_view(field, width));
  }
  // The point's lane; 16 when there is none, and then no digit moves.
  const auto point = static_cast<size_t>(__builtin_ctz(points | 0x10000));
  // Blanks, the point and the bytes before the field read as zeros; the
  // digits before the point move one lane on to close its gap.
  const __m128i values_only = _mm_and_si128(
      _mm_and_si128(values, digit), lanesFrom(kDecimalFieldReach - width));
  const __m128i after = lanesFrom(point % kDecimalFieldReach);
  const __m128i closed =
      _mm_or_si128(_mm_slli_si128(_mm_andnot_si128(after, values_only), 1),
                   _mm_and_si128(after, values_only));
  return static_cast<double>(sixteenDigits(closed)) / kScales[point];
}

#endif  // ZEPTOR_SCAN_DECIMAL_FIELD_SSE2_H_
