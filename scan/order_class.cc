#include "scan/order_class.h"

#include <cstdint>
#include <cstring>

// With ascending bounds, the first row whose bound a value is below is the
// number of bounds it is at or above; a value that compares with nothing
// (not a number) is at or above none, so it stays in the first row.
//
// Counting them takes ten compares a ratio, which a scan pays for every
// pair. But the bounds from the lowest to the highest lie in a few powers
// of two, each cut into eighths by the three leading bits of its mantissa,
// and every bound starts an eighth but for two that lie inside one. So a
// ratio's exponent and those bits, one shift of its bits, give an eighth
// that holds one class, or two and the bound between them.

namespace {

constexpr double kLowestBound = kOrderClasses[0].ratio_below;
constexpr double kHighestBound = kOrderClasses[kLowClass - 1].ratio_below;
// The eighths run from kLowestBound, a power of two, through the powers of
// two up to the one past kHighestBound.
constexpr int kPowersOfTwo = 7;
constexpr size_t kEighths = kPowersOfTwo * 8;
// A double's exponent and three leading mantissa bits.
constexpr int kEighthShift = 52 - 3;
// The first eighth's: 0.5's biased exponent, 1022, and no mantissa bits.
constexpr std::uint64_t kFirstEighth = std::uint64_t{1022} << 3;

constexpr size_t boundsAtOrBelow(double value) {
  size_t row = 0;
  for (size_t i = 0; i < kLowClass; ++i) {
    row += value >= kOrderClasses[i].ratio_below;
  }
  return row;
}

struct Eighths {
  // The class of an eighth's start, and the bound inside it, if any (else
  // one that no ratio in it reaches).
  size_t start_class[kEighths];
  double bound_inside[kEighths];
  // Each eighth holds at most one bound past its start.
  bool sound;
};

constexpr Eighths makeEighths() {
  Eighths eighths{};
  eighths.sound =
      kLowestBound == 0.5 && kHighestBound < 0.5 * (1 << kPowersOfTwo);
  double power = kLowestBound;
  for (size_t e = 0; e < kEighths; e += 8, power *= 2) {
    for (size_t m = 0; m < 8; ++m) {
      const double start = power + power * static_cast<double>(m) / 8;
      const double end = start + power / 8;
      eighths.start_class[e + m] = boundsAtOrBelow(start);
      eighths.bound_inside[e + m] = end;
      size_t inside = 0;
      for (size_t i = 0; i < kLowClass; ++i) {
        const double bound = kOrderClasses[i].ratio_below;
        if (start < bound && bound < end) {
          eighths.bound_inside[e + m] = bound;
          ++inside;
        }
      }
      eighths.sound = eighths.sound && inside <= 1;
    }
  }
  return eighths;
}

constexpr Eighths kEighthsTable = makeEighths();
static_assert(kEighthsTable.sound, "bounds the eighths cannot tell apart");

}  // namespace

size_t orderClassOf(double ratio) {
  if (!(ratio >= kLowestBound)) return 0;
  if (ratio >= kHighestBound) return kLowClass;
  std::uint64_t bits;
  std::memcpy(&bits, &ratio, sizeof bits);
  const auto eighth =
      static_cast<size_t>((bits >> kEighthShift) - kFirstEighth);
  return kEighthsTable.start_class[eighth] +
         (ratio >= kEighthsTable.bound_inside[eighth]);
}

size_t spacingBinOf(double spacing_km) {
  size_t bin = 0;
  for (double bound : kSpacingBinBelowKm) bin += spacing_km >= bound;
  return bin;
}

Classification AccuracyCounts::add(double ratio, double spacing_km) {
  const Classification where = {orderClassOf(ratio), spacingBinOf(spacing_km)};
  ++total[where.order_class];
  ++by_spacing[where.spacing_bin][where.order_class];
  return where;
}
