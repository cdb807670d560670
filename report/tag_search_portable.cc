// The tag-line search of CPUs without a vector search of their own here
// (s390x): one line end at a time through memchr.

#include <cstring>

#include "report/tag_search.h"

namespace {

// With kCounting, every line end passed adds one to *line_ends.
template <bool kCounting>
TagSearchStop readByLineEnds(const char* begin, const char* end, size_t column,
                             TagLineReader* reader, Count* line_ends) {
  const char* const limit = newlineLimit(begin, end, column);
  const char* p = begin;
  for (; p < limit; ++p) {
    const void* newline =
        std::memchr(p, '\n', static_cast<size_t>(limit - p));
    if (newline == nullptr) return {limit, false};
    p = static_cast<const char*>(newline);
    if (kCounting) ++*line_ends;
    const char* const line = p + 1;
    if (!startsTag(line + column)) continue;
    if (end - line < static_cast<std::ptrdiff_t>(kTagLineReach)) {
      return {line, true};
    }
    p = reader->readTagLine(line) - 1;
  }
  return {p, false};
}

}  // namespace

size_t tagLineLength(const char* p) {
  const void* newline = std::memchr(p, '\n', kTagLineReach);
  return newline == nullptr
             ? kTagLineReach
             : static_cast<size_t>(static_cast<const char*>(newline) - p);
}

bool lineEndWithin(const char* p, size_t n) {
  return std::memchr(p, '\n', n) != nullptr;
}

TagSearchStop readTagLines(const char* begin, const char* end, size_t column,
                           TagLineReader* reader) {
  return readByLineEnds<false>(begin, end, column, reader, nullptr);
}

TagSearchStop readTagLinesCounting(const char* begin, const char* end,
                                   size_t column, TagLineReader* reader,
                                   Count* line_ends) {
  return readByLineEnds<true>(begin, end, column, reader, line_ends);
}
