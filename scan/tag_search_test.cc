#include "scan/tag_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "scan/tag_search_portable.h"
#if defined(__SSE2__)
#include "scan/tag_search_sse2.h"
#endif
#if defined(__AVX512BW__)
#include "scan/tag_search_avx512.h"
#endif
#if defined(__ARM_NEON)
#include "scan/tag_search_neon.h"
#endif
#if defined(__wasm_simd128__)
#include "scan/tag_search_simd128.h"
#endif

namespace {

// Every search this compile can run, each held to the same byte-by-byte
// reference: the portable one and the vector ones of the CPU the compiler
// targets. Built with -mavx512bw, this file is also the AVX-512BW test,
// which runs only on a CPU that has it.
#if defined(__AVX512BW__)
using Searches =
    testing::Types<PortableTagSearch, Sse2TagSearch, Avx512TagSearch>;
#elif defined(__SSE2__)
using Searches = testing::Types<PortableTagSearch, Sse2TagSearch>;
#elif defined(__ARM_NEON)
using Searches = testing::Types<PortableTagSearch, NeonTagSearch>;
#elif defined(__wasm_simd128__)
using Searches = testing::Types<PortableTagSearch, Simd128TagSearch>;
#else
using Searches = testing::Types<PortableTagSearch>;
#endif

template <class Search>
class TagSearchTest : public testing::Test {};
// Names by index, as by default, which CTest shows with the type's name;
// given, as pedantic clang wants the macro's last argument.
struct SearchName {
  template <class Search>
  static std::string GetName(int index) {
    return std::to_string(index);
  }
};
TYPED_TEST_SUITE(TagSearchTest, Searches, SearchName);

// What a search did: the lines it handed on, the line ends counted before
// each, and where it stopped.
struct SearchLog {
  std::vector<const char*> lines;
  std::vector<Count> line_ends_before;
  TagSearchStop stop;
};

// Reads each line handed on by going on `resume` bytes into it, or from
// its '\n' when that comes first, and notes it.
class Reader {
 public:
  Reader(size_t resume, const Count* line_ends)
      : resume_(resume), line_ends_(line_ends) {}
  // Out of line: inlined, GCC 12 takes the pointer kept for one that
  // dangles.
  [[gnu::noinline]] const char* operator()(const char* line) {
    search.lines.push_back(line);
    if (line_ends_ != nullptr) search.line_ends_before.push_back(*line_ends_);
    const void* newline = std::memchr(line, '\n', resume_);
    return newline ? static_cast<const char*>(newline) : line + resume_;
  }
  SearchLog search{};

 private:
  const size_t resume_;
  const Count* const line_ends_;
};

// The search `Search`, without counting.
template <class Search>
TagSearchStop readTagLines(const char* begin, const char* end, size_t column,
                           Reader* reader) {
  return Search::template readTagLines<false>(begin, end, column, *reader,
                                              nullptr);
}

// The contract spelled out one byte at a time; adds the line ends passed
// to *line_ends.
SearchLog referenceSearch(const char* begin, const char* end, size_t column,
                          size_t resume, Count* line_ends) {
  Reader reader(resume, line_ends);
  const char* p = begin;
  while (p < newlineLimit(p, end, column)) {
    if (*p++ != '\n') continue;
    ++*line_ends;
    if (std::string(p + column, kTagStartWidth) == "DISTANCE=" ||
        std::string(p + column, kTagStartWidth) == "VERT.ANG.") {
      if (end - p < static_cast<std::ptrdiff_t>(kTagLineReach)) {
        reader.search.stop = {p, true};
        return reader.search;
      }
      p = reader(p);
    }
  }
  reader.search.stop = {p, false};
  return reader.search;
}

// Requires the search `Search`, counting and not, to hand on the lines
// the reference hands on and stop where it does, from several starts in
// `text`.
template <class Search>
void expectSameAsReference(const std::string& text, size_t column,
                           size_t resume) {
  const char* const end = text.data() + text.size();
  for (size_t start : {size_t{0}, size_t{1}, text.size() / 3, text.size()}) {
    const char* const begin = text.data() + std::min(start, text.size());
    Count expected_ends = 0;
    const SearchLog expected =
        referenceSearch(begin, end, column, resume, &expected_ends);
    Reader plain(resume, nullptr);
    const TagSearchStop stop = readTagLines<Search>(begin, end, column, &plain);
    Count line_ends = 0;
    Reader counting(resume, &line_ends);
    const TagSearchStop counted_stop = Search::template readTagLines<true>(
        begin, end, column, counting, &line_ends);
    const auto where = [&] {
      return testing::Message()
             << "from " << (begin - text.data()) << " of " << text.size()
             << ", column " << column << ", resume " << resume;
    };
    ASSERT_EQ(expected.lines, plain.search.lines) << where();
    ASSERT_EQ(expected.lines, counting.search.lines) << where();
    ASSERT_EQ(expected.line_ends_before, counting.search.line_ends_before)
        << where();
    for (const TagSearchStop& real : {stop, counted_stop}) {
      ASSERT_EQ(expected.stop.at, real.at) << where();
      ASSERT_EQ(expected.stop.at_tag_line, real.at_tag_line) << where();
    }
    ASSERT_EQ(expected_ends, line_ends) << where();
  }
}

// Goes on from each line handed on a few bytes in, at its field's end or
// at its reach.
constexpr size_t kResumes[] = {1, 35, 63, 64};

TYPED_TEST(TagSearchTest, HandsOnLineStartsWithATagStartAtTheColumn) {
  const std::string text =
      "xxDISTANCE=\nxxDISTANCE=\nABCVERT.ANG.\nxxVERT.ANG=\nxxDISTANCE.\n" +
      std::string(kTagLineReach, '\n');
  const char* begin = text.data();
  const char* end = begin + text.size();
  // The byte at `begin` is not after a line end: never a candidate.
  Reader column2(1, nullptr);
  readTagLines<TypeParam>(begin, end, 2, &column2);
  EXPECT_EQ(std::vector<const char*>{begin + 12}, column2.search.lines);
  Reader column3(1, nullptr);
  readTagLines<TypeParam>(begin, end, 3, &column3);
  EXPECT_EQ(std::vector<const char*>{begin + 24}, column3.search.lines);
}

TYPED_TEST(TagSearchTest, NeverTestsBytesAtOrPastTheEnd) {
  const std::string text = "ab\nxDISTANCE=";
  const char* begin = text.data();
  Reader reader(1, nullptr);
  // The second line's whole tag start is in the range: its line is left
  // whole, as its reach passes the end.
  const TagSearchStop stop =
      readTagLines<TypeParam>(begin, begin + 13, 1, &reader);
  EXPECT_EQ(begin + 3, stop.at);
  EXPECT_TRUE(stop.at_tag_line);
  // Its last byte lies past the end.
  EXPECT_FALSE(
      readTagLines<TypeParam>(begin, begin + 12, 1, &reader).at_tag_line);
  EXPECT_TRUE(reader.search.lines.empty());
}

// Inputs a vector step could get wrong: a tag line on either side of each
// 64-byte step and at the very end, lines shorter than the tag column, CR
// LF ends, no final line end, and tag lines read into the next step.
TYPED_TEST(TagSearchTest, AgreesWithTheReferenceOnEdgeInputs) {
  const size_t kColumn = 9;
  const std::string tag = std::string(kColumn, ' ') + "DISTANCE=";
  const std::string tail(kTagLineReach, 'x');
  for (size_t filler = 0; filler < 140; ++filler) {
    SCOPED_TRACE(filler);
    const std::string lead(filler, 'x');
    for (size_t resume : kResumes) {
      expectSameAsReference<TypeParam>(lead + "\n" + tag + "\n" + tail, kColumn,
                                       resume);
      expectSameAsReference<TypeParam>(lead + "\n" + tag, kColumn, resume);
      expectSameAsReference<TypeParam>(
          lead + "\nVE\n\n" + tag.substr(0, kColumn + 1), kColumn, resume);
      expectSameAsReference<TypeParam>(
          lead + "\r\n" + tag + "\r\n" + lead + "\r\n" + tag + "\n" + tail,
          kColumn, resume);
      expectSameAsReference<TypeParam>(
          lead + "\n\n\n" + std::string(kColumn, 'x') + "VE", kColumn, resume);
      expectSameAsReference<TypeParam>(
          lead + "\n" + tag + "\n" + tag + tail + "\n" + tag + tail + tail,
          kColumn, resume);
    }
    // Lines cut, and blocks ending, at every column of a tag start.
    for (size_t cut = 0; cut <= tag.size(); ++cut) {
      expectSameAsReference<TypeParam>(
          lead + "\n" + tag.substr(0, cut) + "\n" + tag + "\n" + tail, kColumn,
          kResumes[cut % 4]);
      expectSameAsReference<TypeParam>(lead + "\n" + tag.substr(0, cut),
                                       kColumn, kResumes[cut % 4]);
    }
  }
}

TYPED_TEST(TagSearchTest, AgreesWithTheReferenceOnRandomInputs) {
  // Line ends, tag starts and near misses, the bytes a folded compare takes
  // for a marked one, bytes a vector compare could mistake for a line end
  // (its neighbours, with the high bit set, NUL), and those that, less a
  // marked byte's fold, give what a line end would.
  const std::vector<std::string> kPieces = {
      "\n",        "\n",        "\n",   "DISTANCE=", "VERT.ANG.",
      "DISTANCE.", "VERT.ANG=", "DX=",  ",-./<=>?",  "\r",
      "\t",        "\v",        "\x8a", "\xff",      std::string(1, '\0'),
      "\"&*BFJ",   "sw{",       "x",    "x",         "x"};
  std::mt19937 random(8);
  std::uniform_int_distribution<size_t> pick(0, kPieces.size() - 1);
  std::uniform_int_distribution<size_t> pieces(0, 120);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (size_t n = pieces(random); n > 0; --n) {
      const std::string& piece = kPieces[pick(random)];
      text += piece.size() > 3 && piece[0] != 'D' && piece[0] != 'V'
                  ? piece.substr(random() % piece.size(), 1)
                  : piece;
    }
    expectSameAsReference<TypeParam>(text, random() % 12,
                                     kResumes[random() % 4]);
    if (this->HasFatalFailure()) return;
  }
}

// Requires the test of `Search` for a line end within `n` bytes, and its
// line length, to agree with memchr from every start in `text`.
template <class Search, size_t n>
void expectLineEndWithinAsMemchr(const std::string& text) {
  for (size_t start = 0; start + kTagLineReach <= text.size(); ++start) {
    const char* p = text.data() + start;
    ASSERT_EQ(std::memchr(p, '\n', n) != nullptr,
              Search::template lineEndWithin<n>(p))
        << "from " << start << ", " << n << " bytes";
    const void* newline = std::memchr(p, '\n', kTagLineReach);
    ASSERT_EQ(newline
                  ? static_cast<size_t>(static_cast<const char*>(newline) - p)
                  : kTagLineReach,
              Search::lineLength(p))
        << "from " << start;
  }
}

TYPED_TEST(TagSearchTest, FindsLineEndsWithinAReachAsByteByByte) {
  // Line ends far apart, and bytes a compare could mistake for them.
  const char kBytes[] = "\n\x8a\x0b\t\r";
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    std::string text(200, 'x');
    for (char& c : text) {
      if (random() % 40 == 0) c = kBytes[random() % (sizeof kBytes - 1)];
    }
    expectLineEndWithinAsMemchr<TypeParam, 16>(text);
    expectLineEndWithinAsMemchr<TypeParam, 17>(text);
    expectLineEndWithinAsMemchr<TypeParam, 33>(text);
    expectLineEndWithinAsMemchr<TypeParam, 34>(text);
    expectLineEndWithinAsMemchr<TypeParam, 35>(text);
    expectLineEndWithinAsMemchr<TypeParam, 48>(text);
    expectLineEndWithinAsMemchr<TypeParam, 62>(text);
    expectLineEndWithinAsMemchr<TypeParam, 63>(text);
    expectLineEndWithinAsMemchr<TypeParam, 64>(text);
    if (this->HasFatalFailure()) return;
  }
}

}  // namespace
