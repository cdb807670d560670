/*
 * Removes white space from the start, the end or both ends of text, as a mode letter picks, either
 * as a view of the text or by editing a string in place.
 */
#include "support/trim.h"

#include <cstring>

#include "support/version.h"

[[gnu::used]] static const char kModuleId[] =
    "@(#)trim\t1.1\t" ZEPTOR_DATE " QXT";

namespace {

bool modeIn(char mode, const char* modes) {
  // A '\0' mode is ruled out because strchr also finds the terminator of `modes`.
  return mode != '\0' && std::strchr(modes, mode) != nullptr;
}

}  // namespace

std::string_view trimmedView(std::string_view text, char mode) {
  size_t first = 0;
  size_t last = text.size();
  if (modeIn(mode, "LlBb")) {
    while (first < last && isWhiteSpace(text[first])) ++first;
  }
  if (modeIn(mode, "RrBb")) {
    while (last > first && isWhiteSpace(text[last - 1])) --last;
  }
  return text.substr(first, last - first);
}

std::string trim(std::string& text, char mode) {
  std::string_view kept = trimmedView(text, mode);
  const size_t first = static_cast<size_t>(kept.data() - text.data());
  // The tail is erased first so that `first` still indexes the kept text: "  ab " trimmed both
  // ways has first 2 and size 2, so erase(4) and then erase(0, 2) leave "ab".
  text.erase(first + kept.size());
  text.erase(0, first);
  return text;
}
