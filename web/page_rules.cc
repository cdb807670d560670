// Writes, as JSON on standard output, the rules that the page shares with
// the program, from the program's own constants: the build runs it under
// node and puts its text into the page, which then restates none of them.
//
//   classes          each order class: its label, the ratios it takes
//                    (from ratioFrom, below ratioBelow; null for no
//                    bound), whether a job can require it, and `worse`,
//                    whether a pair of each class is worse than it
//   spacingRanges    the spacing ranges' names, in order
//   pairCsvColumns   the pair CSV's columns, in order
//   countBytes       the width of a count and of a byte offset, each an
//                    unsigned little-endian integer
//   worstPairLimit   the worst observations a run keeps
//   statusSentences  a plain sentence for each status an offset-control
//                    failure ends a run with
//   noObservationNotice  the notice beside a report that counted nothing

#include <cstddef>
#include <iostream>
#include <string>
#include <string_view>

#include "pair_csv/pair_csv.h"
#include "pair_csv/shortest_number.h"
#include "report/run_exit.h"
#include "scan/order_class.h"
#include "web/worst_pairs.h"

namespace {

// `text` as a JSON string. A "<" is escaped too, so that no text can end
// the page's script element that holds it.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || c == '<') {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string number(double value) {
  char text[kShortestNumberMax];
  return std::string(text, appendShortest(value, text));
}

// `count` items, each written by `item(i)`, as a JSON array.
template <typename Item>
std::string array(size_t count, Item item) {
  std::string out = "[";
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) out += ", ";
    out += item(i);
  }
  return out + "]";
}

std::string orderClass(size_t c) {
  const bool lowest = c == 0;
  const bool highest = c == kLowClass;
  return "{\"label\": " + quoted(classCode(c)) + ", \"ratioFrom\": " +
         (lowest ? "null" : number(kOrderClasses[c - 1].ratio_below)) +
         ", \"ratioBelow\": " +
         (highest ? "null" : number(kOrderClasses[c].ratio_below)) +
         ", \"canBeRequired\": " + (canBeRequired(c) ? "true" : "false") +
         ", \"worse\": " +
         array(kOrderClassCount,
               [c](size_t worse) {
                 return isWorseThan(worse, c) ? "true" : "false";
               }) +
         "}";
}

// The CSV header's column names, without its line end.
std::string pairCsvColumns() {
  std::string_view header = kPairCsvHeader.substr(0, kPairCsvHeader.find('\r'));
  std::string out = "[";
  for (size_t comma; (comma = header.find(',')) != std::string_view::npos;
       header.remove_prefix(comma + 1)) {
    out += quoted(header.substr(0, comma)) + ", ";
  }
  return out + quoted(header) + "]";
}

std::string statusSentences() {
  std::string out = "{";
  for (const OffsetControlFailure& failure : kOffsetControlFailures) {
    if (out.size() > 1) out += ", ";
    out += quoted(std::to_string(failure.status)) + ": " +
           quoted(failure.plain_sentence);
  }
  return out + "}";
}

}  // namespace

int main() {
  std::cout << "{\"classes\": " << array(kOrderClassCount, orderClass)
            << ",\n\"spacingRanges\": "
            << array(
                   kSpacingBinCount,
                   [](size_t range) { return quoted(spacingRangeName(range)); })
            << ",\n\"pairCsvColumns\": " << pairCsvColumns()
            << ",\n\"countBytes\": " << sizeof(Count)
            << ",\n\"worstPairLimit\": " << kPageWorstPairLimit
            << ",\n\"statusSentences\": " << statusSentences()
            << ",\n\"noObservationNotice\": " << quoted(kNoObservationNotice)
            << "}\n";
  return 0;
}
