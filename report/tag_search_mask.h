#ifndef ZEPTOR_REPORT_TAG_SEARCH_MASK_H_
#define ZEPTOR_REPORT_TAG_SEARCH_MASK_H_

#include <cstddef>
#include <cstdint>

#include "report/tag_search.h"

// The tag-line search of the CPUs with a vector unit, 64 bytes a step, as
// bit masks, bit i for byte p + i: `newlines(p)` gives the line ends, and
// `markedEnds(p, initials)` those whose next line has 'D' or 'V' (the
// first letter of a tag start) at `initials` - p bytes past them;
// `lineEndCount(p)` is the number of line ends, as the CPU counts them
// best.
//
// The first two steps test each line end's line. Tag lines often come a
// few lines apart, and then that costs least. Past them, only the marked
// line ends are tested: a step then costs its loads and compares whatever
// the lines hold, and most take no branch but their own, where testing
// every line end mispredicts about once a step. (Measured on 1 GiB in the
// page cache, against testing every line end: 12% faster on a file with a
// tag line in every 10 to 20 lines, 3% slower on one with two in every
// eight, where marking from the first step was 8% slower.)
// With kCounting, every line end passed adds one to *line_ends.
template <std::uint64_t (*markedEnds)(const char*, const char*),
          std::uint64_t (*newlines)(const char*),
          Count (*lineEndCount)(const char*), bool kCounting>
const char* findNextTagLineByMask(const char* begin, const char* end,
                                  size_t column, Count* line_ends) {
  const char* limit = newlineLimit(begin, end, column);
  const char* p = begin;
  for (int step = 0; step < 2 && limit - p >= 64; ++step, p += 64) {
    for (std::uint64_t ends = newlines(p); ends != 0; ends &= ends - 1) {
      if (kCounting) ++*line_ends;
      const char* line = p + __builtin_ctzll(ends) + 1;
      if (startsTag(line + column)) return line;
    }
  }
  // The tag column of the line after a line end at p + i is p + i + 1 +
  // column, which a step reads below the limit's reach.
  for (; limit - p >= 64; p += 64) {
    for (std::uint64_t marked = markedEnds(p, p + column + 1); marked != 0;
         marked &= marked - 1) {
      const int bit = __builtin_ctzll(marked);
      const char* line = p + bit + 1;
      if (startsTag(line + column)) {
        // The line ends up to this one's.
        if (kCounting) {
          *line_ends += static_cast<Count>(__builtin_popcountll(
              newlines(p) & (~std::uint64_t{0} >> (63 - bit))));
        }
        return line;
      }
    }
    if (kCounting) *line_ends += lineEndCount(p);
  }
  for (; p < limit; ++p) {
    if (*p != '\n') continue;
    if (kCounting) ++*line_ends;
    if (startsTag(p + 1 + column)) return p + 1;
  }
  return nullptr;
}

// Setting these bits makes either tag initial, 'D' or 'V', the byte
// kFoldedTagInitial (and 'F' and 'T' too, which the line's own test
// refuses): a CPU whose vector unit ORs a constant in finds both in one
// compare.
constexpr char kTagInitialBits = 0x12;
constexpr char kFoldedTagInitial = 'V';
static_assert(('D' | kTagInitialBits) == kFoldedTagInitial &&
                  ('V' | kTagInitialBits) == kFoldedTagInitial,
              "a fold that misses a tag initial");

// Defines the two searches of a CPU through its `markedEnds`, `newlines`
// and `lineEndCount`.
#define ZEPTOR_DEFINE_TAG_SEARCH_BY_MASK(markedEnds, newlines, lineEndCount) \
  static_assert(kTagLineReach == 64, "a step is one line's reach");          \
  size_t tagLineLength(const char* p) {                                      \
    const std::uint64_t ends = newlines(p);                                  \
    return ends == 0 ? kTagLineReach                                         \
                     : static_cast<size_t>(__builtin_ctzll(ends));           \
  }                                                                          \
  const char* findNextTagLine(const char* begin, const char* end,            \
                              size_t column) {                               \
    return findNextTagLineByMask<markedEnds, newlines, lineEndCount, false>( \
        begin, end, column, nullptr);                                        \
  }                                                                          \
  const char* findNextTagLineCounting(const char* begin, const char* end,    \
                                      size_t column, Count* line_ends) {     \
    return findNextTagLineByMask<markedEnds, newlines, lineEndCount, true>(  \
        begin, end, column, line_ends);                                      \
  }

// The line ends of a step counted from its mask, for CPUs that count bits
// in one instruction.
template <std::uint64_t (*newlines)(const char*)>
Count lineEndCountOfMask(const char* p) {
  return static_cast<Count>(__builtin_popcountll(newlines(p)));
}

#endif  // ZEPTOR_REPORT_TAG_SEARCH_MASK_H_
