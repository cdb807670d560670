#ifndef ZEPTOR_SCAN_TAG_SEARCH_H_
#define ZEPTOR_SCAN_TAG_SEARCH_H_

#include <cstddef>
#include <cstring>
#include <string_view>

#include "scan/order_class.h"
#include "scan/print_file_rules.h"

// The search for the lines that start a tag, which the scanner reads once a
// file's offset and version are known. Each CPU's search is a type of its
// own, in a header of its own (tag_search_sse2.h, ...), inline in the
// scanner; tag_search_cpu.h names the one of the CPU the compiler targets.
// Every search has these static members:
//
//   std::string_view kName;
// The search's name, which a benchmark prints.
//
//   size_t lineLength(const char* p);
// Returns the length of the line at `p`, before its '\n', when that lies in
// the kTagLineReach bytes from `p`, which must be readable; else
// kTagLineReach.
//
//   template <size_t n> bool lineEndWithin(const char* p);
// True when a '\n' lies in the `n` bytes from `p`, kDecimalFieldReach to
// kTagLineReach of them, which must be readable.
//
//   template <bool kCounting, class ReadTagLine>
//   TagSearchStop readTagLines(const char* begin, const char* end,
//                              size_t column, ReadTagLine& read,
//                              Count* line_ends);
// Hands `read`, in order, each line start p -- a byte right after a '\n' at
// or after `begin` -- with startsTag(p + column), going on from where each
// read returns, until it stops. read(line) is called for a line that
// starts a tag and whose kTagLineReach bytes lie before `end`, and returns
// where the search goes on: a byte of that line before its '\n', or the
// '\n'. With kCounting it adds to *line_ends the '\n' bytes it passes:
// those before each line it hands on, before handing it on, and those
// before where it stops. A scan that numbers lines counts them where the
// search finds them anyway.

// True when `text` starts with a tag start; `text` must hold
// kTagStartWidth bytes.
inline bool startsTag(const char* text) {
  return std::memcmp(text, kSpacingTagStart.data(), kTagStartWidth) == 0 ||
         std::memcmp(text, kErrorTagStart.data(), kTagStartWidth) == 0;
}

// Returns the end of the range in which a '\n' has the whole tag start of
// the line after it, `column` + 1 to `column` + kTagStartWidth bytes on,
// before `end`.
inline const char* newlineLimit(const char* begin, const char* end,
                                size_t column) {
  const size_t reach = column + kTagStartWidth;
  return static_cast<size_t>(end - begin) > reach ? end - reach : begin;
}

// Where a search stopped: at a line start that starts a tag less than
// kTagLineReach bytes before the end, for its line to be examined whole;
// or at its limit, newlineLimit() of where it last went on, when no line
// start before that is left.
struct TagSearchStop {
  const char* at;
  bool at_tag_line;
};

// readTagLines() one line end at a time, through memchr: the search of the
// CPUs without a vector search of their own here, and the end of a vector
// search, past its last step.
template <bool kCounting, class ReadTagLine>
TagSearchStop readTagLinesByLineEnds(const char* begin, const char* end,
                                     size_t column, ReadTagLine& read,
                                     Count* line_ends) {
  const char* const limit = newlineLimit(begin, end, column);
  const char* p = begin;
  for (; p < limit; ++p) {
    const void* newline = std::memchr(p, '\n', static_cast<size_t>(limit - p));
    if (newline == nullptr) return {limit, false};
    p = static_cast<const char*>(newline);
    if (kCounting) ++*line_ends;
    const char* const line = p + 1;
    if (!startsTag(line + column)) continue;
    if (end - line < static_cast<std::ptrdiff_t>(kTagLineReach)) {
      return {line, true};
    }
    p = read(line) - 1;
  }
  return {p, false};
}

#endif  // ZEPTOR_SCAN_TAG_SEARCH_H_
