/*
 * Checks that observationRows() writes three ranked pairs in the order of the line each was
 * counted at, and that its side vectors follow that order.
 */
#include "web/observation_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pair_csv/pair_csv.h"

namespace {

// A pair counted at line `line`, of class `order_class`, its lines at
// offsets ten times their numbers.
CountedPair pairAt(Count line, double ratio, size_t order_class) {
  return CountedPair{line - 1, line, 10 * line - 10, 10 * line,       1000,
                     0.0005,   0.98, ratio,          {order_class, 0}};
}

TEST(ObservationRowsTest, ListsTheRankedPairsInFileOrder) {
  // Worst first: lines 9, 3, 7.
  const std::vector<CountedPair> ranked = {
      pairAt(9, INFINITY, 10), pairAt(3, 0.98, 2), pairAt(7, NAN, 0)};
  const ObservationRows rows = observationRows(ranked);
  const std::string body =
      "2,3,1000,0.0005,0.98,0.98,21,<25km\r\n"
      "6,7,1000,0.0005,0.98,nan,11,<25km\r\n"
      "8,9,1000,0.0005,0.98,inf,low,<25km\r\n";
  EXPECT_EQ(std::string(kPairCsvHeader) + body, rows.csv);
  const auto header = static_cast<std::uint32_t>(kPairCsvHeader.size());
  // Each row starts at the header's size plus the rows before it: the first row is 36 bytes with
  // its CR LF, and the first two are 71.
  EXPECT_EQ((std::vector<std::uint32_t>{header, header + 36, header + 71}),
            rows.row_starts);
  EXPECT_EQ((std::vector<std::uint8_t>{2, 0, 10}), rows.row_classes);
  EXPECT_EQ((std::vector<std::uint32_t>{2, 0, 1}), rows.worst_first);
  EXPECT_EQ((std::vector<Count>{20, 60, 80}), rows.distance_offsets);
  EXPECT_EQ((std::vector<Count>{30, 70, 90}), rows.error_offsets);
  // With no pairs, only the header is left.
  EXPECT_EQ(std::string(kPairCsvHeader), observationRows({}).csv);
}

}  // namespace
