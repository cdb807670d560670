#ifndef ZEPTOR_REPORT_TAG_SEARCH_PORTABLE_H_
#define ZEPTOR_REPORT_TAG_SEARCH_PORTABLE_H_

// The tag-line search of CPUs without a vector search of their own here
// (s390x): one line end at a time through memchr.

#include <cstring>

#include "report/tag_search.h"

namespace tag_search {

inline size_t lineLength(const char* p) {
  const void* newline = std::memchr(p, '\n', kTagLineReach);
  return newline == nullptr
             ? kTagLineReach
             : static_cast<size_t>(static_cast<const char*>(newline) - p);
}

// True when a '\n' lies in the `n` bytes from `p`.
template <size_t n>
bool lineEndWithin(const char* p) {
  return std::memchr(p, '\n', n) != nullptr;
}

// With kCounting, every line end passed adds one to *line_ends.
template <bool kCounting, class ReadTagLine>
TagSearchStop readTagLines(const char* begin, const char* end, size_t column,
                           ReadTagLine& read, Count* line_ends) {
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

}  // namespace tag_search

#endif  // ZEPTOR_REPORT_TAG_SEARCH_PORTABLE_H_
