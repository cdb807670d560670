#ifndef ZEPTOR_SCAN_TAG_SEARCH_PORTABLE_H_
#define ZEPTOR_SCAN_TAG_SEARCH_PORTABLE_H_

#include <cstring>
#include <string_view>

#include "scan/tag_search.h"

// The tag-line search of CPUs without a vector search of their own here
// (s390x): one line end at a time through memchr.
struct PortableTagSearch {
  static constexpr std::string_view kName = "portable";

  static size_t lineLength(const char* p) {
    const void* newline = std::memchr(p, '\n', kTagLineReach);
    return newline == nullptr
               ? kTagLineReach
               : static_cast<size_t>(static_cast<const char*>(newline) - p);
  }

  template <size_t n>
  static bool lineEndWithin(const char* p) {
    static_assert(n <= kTagLineReach, "a test past a tag line's reach");
    return std::memchr(p, '\n', n) != nullptr;
  }

  template <bool kCounting, class ReadTagLine>
  static TagSearchStop readTagLines(const char* begin, const char* end,
                                    size_t column, ReadTagLine& read,
                                    Count* line_ends) {
    return readTagLinesByLineEnds<kCounting>(begin, end, column, read,
                                             line_ends);
  }
};

#endif  // ZEPTOR_SCAN_TAG_SEARCH_PORTABLE_H_
