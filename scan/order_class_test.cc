/*
 * Checks orderClassOf() and spacingBinOf() at and beside each bound, and against a plain count of
 * the bounds over every eighth the lookup table uses. It also covers fixed edge values such as NaN
 * and the infinities, the table's labels, and where AccuracyCounts::add() files each pair. The
 * parameterized suites share ValueAndIndex: an input and the index it must give.
 */
#include "scan/order_class.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "testing/test_param_name.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(OrderClassTest, BoundsBelongToTheHigherClass) {
  const double kBounds[] = {0.5, 0.7, 1.0, 1.3, 2, 3, 6, 15, 30, 60};
  for (size_t row = 0; row < 10; ++row) {
    const double bound = kBounds[row];
    SCOPED_TRACE(bound);
    // nextafter toward 0 gives the largest double below the bound, which must stay in `row`; the
    // bound itself and the next double up go to row + 1.
    EXPECT_EQ(row, orderClassOf(std::nextafter(bound, 0.0)));
    EXPECT_EQ(row + 1, orderClassOf(bound));
    EXPECT_EQ(row + 1, orderClassOf(std::nextafter(bound, kInf)));
  }
}

// The classes as the bounds count them, against every eighth of a power of
// two the lookup tells apart, the doubles beside each, and random ratios.
TEST(OrderClassTest, ClassifiesAsCountingTheBoundsDoes) {
  const auto counted = [](double ratio) {
    size_t row = 0;
    // The loop stops before "low", whose ratio_below of 0 any non-negative ratio would pass.
    for (size_t i = 0; i + 1 < kOrderClassCount; ++i) {
      row += ratio >= kOrderClasses[i].ratio_below;
    }
    return row;
  };
  std::vector<double> ratios = {0.0, -0.0, 5e-324, 0.25, 0.4999, 64, 128};
  // Powers 0.25 to 128 reach one power of two past each end of the table's 0.5 to 64 span, so both
  // early returns of orderClassOf() are exercised too.
  for (double power = 0.25; power <= 128; power *= 2) {
    for (int eighth = 0; eighth < 8; ++eighth) {
      const double start = power + power * eighth / 8;
      ratios.insert(ratios.end(), {start, std::nextafter(start, 0.0),
                                   std::nextafter(start, kInf)});
    }
  }
  // Seed 3 keeps the ratios the same on every run; exponents from -3 to 7 give ratios from 0.125
  // to 128.
  std::mt19937 random(3);
  std::uniform_real_distribution<double> exponent(-3, 7);
  for (int i = 0; i < 10000; ++i) ratios.push_back(std::exp2(exponent(random)));
  for (double ratio : ratios) {
    ASSERT_EQ(counted(ratio), orderClassOf(ratio)) << ratio;
  }
}

struct ValueAndIndex {
  double value;
  size_t index;
};

// Prints only the value, so each case's output shows the input it classified.
void PrintTo(const ValueAndIndex& c, std::ostream* os) { *os << c.value; }

class OrderClassOfTest : public testing::TestWithParam<ValueAndIndex> {};

TEST_P(OrderClassOfTest, Classifies) {
  EXPECT_EQ(GetParam().index, orderClassOf(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, OrderClassOfTest,
    testing::Values(ValueAndIndex{0.0, 0}, ValueAndIndex{-5, 0},
                    ValueAndIndex{-kInf, 0}, ValueAndIndex{kNaN, 0},
                    ValueAndIndex{0.7, 2}, ValueAndIndex{59.999, 9},
                    ValueAndIndex{60, 10}, ValueAndIndex{1e300, 10},
                    ValueAndIndex{kInf, 10}),
    ShortParamName());

class SpacingBinOfTest : public testing::TestWithParam<ValueAndIndex> {};

TEST_P(SpacingBinOfTest, Bins) {
  EXPECT_EQ(GetParam().index, spacingBinOf(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(
    Spacings, SpacingBinOfTest,
    testing::Values(ValueAndIndex{0, 0}, ValueAndIndex{-1, 0},
                    ValueAndIndex{kNaN, 0}, ValueAndIndex{24.999999, 0},
                    ValueAndIndex{25, 1}, ValueAndIndex{99.9999, 1},
                    ValueAndIndex{100, 2}, ValueAndIndex{249.99, 2},
                    ValueAndIndex{250, 3}, ValueAndIndex{kInf, 3}),
    ShortParamName());

TEST(OrderClassTest, LabelsEveryClass) {
  const char* const kLabels[] = {"11 ", "12 ", "21 ", "22 ", "31 ", "32 ",
                                 "41 ", "42 ", "51 ", "52 ", "low"};
  ASSERT_EQ(11u, kOrderClassCount);
  for (size_t row = 0; row < kOrderClassCount; ++row) {
    EXPECT_STREQ(kLabels[row], kOrderClasses[row].label);
  }
}

TEST(AccuracyCountsTest, CountsInTotalAndInOneSpacingBin) {
  AccuracyCounts counts;
  // Both pairs have ratio 0.7, class 2; spacing 25 is exactly a bound and goes to bin 1, and 300
  // goes to bin 3.
  counts.add(0.7, 25);
  counts.add(0.7, 300);
  // A NaN ratio and spacing both fall to index 0, so this pair shows up in total[0] and
  // by_spacing[0][0].
  counts.add(kNaN, kNaN);
  EXPECT_EQ(2u, counts.total[2]);
  EXPECT_EQ(1u, counts.total[0]);
  EXPECT_EQ(1u, counts.by_spacing[1][2]);
  EXPECT_EQ(1u, counts.by_spacing[3][2]);
  EXPECT_EQ(1u, counts.by_spacing[0][0]);
}

}  // namespace
