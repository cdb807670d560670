#ifndef ZEPTOR_SCAN_TAG_SEARCH_MASK_H_
#define ZEPTOR_SCAN_TAG_SEARCH_MASK_H_

#include <cstddef>
#include <cstdint>

#include "scan/tag_search.h"

// The tag-line search of the CPUs with a vector unit, 64 bytes a step, as
// bit masks, bit i for byte p + i. A CPU's search derives from
// MaskTagSearch<itself> and gives three primitives: `newlines(p)`, the line
// ends; `markedEnds(p, marks)`, those whose next line has a tag's marked
// byte (below) `marks` - p bytes past them; and `lineEndCount(p)`, the
// number of line ends, as the CPU counts them best.
//
// Only the marked line ends are tested, so that a step costs its loads and
// compares whatever the lines hold, and most take no branch but their own.
// A tag line read, the search goes on from where its reading returns, in
// the same step while that lies in it. With kCounting, the line ends are
// counted where a step's compares find them anyway: a whole step's in one
// sum, and before a tag line from its step's mask.

// The byte of a tag start that a step compares: its last, '=' of
// "DISTANCE=" and '.' of "VERT.ANG.". Each marked line costs a test and,
// its step being unforeseeable, a mispredicted branch; in print files few
// other lines have either at that column, where the tags' first letters
// are common (the "DX=" lines of a vector listing start with 'D').
constexpr size_t kMarkedTagByte = kTagStartWidth - 1;
// Setting these bits makes every tag start's marked byte the byte
// kFoldedMark (and ",-/<>?" too, which the line's own test refuses): a CPU
// whose vector unit ORs a constant in finds all in one compare. A tag
// start whose marked byte the fold missed would lose its lines.
constexpr char kMarkBits = 0x13;
constexpr char kFoldedMark = '?';
static_assert((kSpacingTagStart[kMarkedTagByte] | kMarkBits) == kFoldedMark &&
                  (kErrorTagStart[kMarkedTagByte] | kMarkBits) == kFoldedMark,
              "a tag start whose marked byte the fold misses");

template <class Cpu>
struct MaskTagSearch {
  static_assert(kTagLineReach == 64, "a step is one line's reach");

  static size_t lineLength(const char* p) {
    const std::uint64_t ends = Cpu::newlines(p);
    return ends == 0 ? kTagLineReach
                     : static_cast<size_t>(__builtin_ctzll(ends));
  }

  template <bool kCounting, class ReadTagLine>
  static TagSearchStop readTagLines(const char* begin, const char* end,
                                    size_t column, ReadTagLine& read,
                                    Count* line_ends) {
    const char* const limit = newlineLimit(begin, end, column);
    const char* p = begin;
    for (;;) {
      const MarkedStep step =
          findMarkedStep<kCounting>(p, limit, column, line_ends);
      p = step.p;
      if (step.marked == 0) break;
      const char* resume = p + 64;
      // The line ends before the step (kCounting only).
      const Count before = kCounting ? *line_ends : 0;
      for (std::uint64_t marked = step.marked; marked != 0;) {
        const int bit = __builtin_ctzll(marked);
        marked &= marked - 1;
        // A mark that is no line end has no tag start after it either.
        const char* const line = p + bit + 1;
        if (!startsTag(line + column)) continue;
        if (kCounting) {
          *line_ends = before + static_cast<Count>(__builtin_popcountll(
                                    Cpu::newlines(p) &
                                    (~std::uint64_t{0} >> (63 - bit))));
        }
        if (end - line < static_cast<std::ptrdiff_t>(kTagLineReach)) {
          return {line, true};
        }
        const char* const next = read(line);
        if (next - p >= 64) {
          // The line read holds no line end before `next`.
          resume = next;
          break;
        }
        // The marks before `next` lie in the line read.
        marked &= ~std::uint64_t{0} << (next - p);
      }
      if (kCounting && resume == p + 64) {
        *line_ends = before + Cpu::lineEndCount(p);
      }
      p = resume;
    }
    return readTagLinesByLineEnds<kCounting>(p, end, column, read, line_ends);
  }

 protected:
  // The line ends of a step counted from its mask, for CPUs that count bits
  // in one instruction.
  static Count lineEndCountOfMask(const char* p) {
    return static_cast<Count>(__builtin_popcountll(Cpu::newlines(p)));
  }

 private:
  // The first step at or after `p` whose line ends markedEnds() marks, and
  // its marks; or none (0), where the steps end. The marked byte of the
  // line after a line end at p + i is p + i + 1 + column + kMarkedTagByte,
  // which a step reads below the limit's reach.
  struct MarkedStep {
    const char* p;
    std::uint64_t marked;
  };
  // Not inlined: the steps between tag lines then keep the compares'
  // constants in registers, where the reading of a tag line would take
  // them.
  template <bool kCounting>
  [[gnu::noinline]] static MarkedStep findMarkedStep(const char* p,
                                                     const char* limit,
                                                     size_t column,
                                                     Count* line_ends) {
    const size_t marks = column + 1 + kMarkedTagByte;
    for (; limit - p >= 64; p += 64) {
      const std::uint64_t marked = Cpu::markedEnds(p, p + marks);
      if (marked != 0) return {p, marked};
      if (kCounting) *line_ends += Cpu::lineEndCount(p);
    }
    return {p, 0};
  }
};

#endif  // ZEPTOR_SCAN_TAG_SEARCH_MASK_H_
