#ifndef ZEPTOR_SCAN_TAG_SEARCH_PORTABLE_H_
#define ZEPTOR_SCAN_TAG_SEARCH_PORTABLE_H_

// The tag-line search of CPUs without a vector search of their own here
// (s390x): one line end at a time through memchr.

#include <cstring>

#include "scan/tag_search.h"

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

template <bool kCounting, class ReadTagLine>
TagSearchStop readTagLines(const char* begin, const char* end, size_t column,
                           ReadTagLine& read, Count* line_ends) {
  return readTagLinesByLineEnds<kCounting>(begin, end, column, read, line_ends);
}

}  // namespace tag_search

#endif  // ZEPTOR_SCAN_TAG_SEARCH_PORTABLE_H_
