#include "scan/tag_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "scan/tag_search_cpu.h"

namespace {

// What a search did: the lines it handed on, the line ends counted before
// each, and where it stopped.
struct Search {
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
  Search search{};

 private:
  const size_t resume_;
  const Count* const line_ends_;
};

// The build's search, without counting.
TagSearchStop readTagLines(const char* begin, const char* end, size_t column,
                           Reader* reader) {
  return tag_search::readTagLines<false>(begin, end, column, *reader, nullptr);
}

// The contract spelled out one byte at a time; adds the line ends passed
// to *line_ends.
Search referenceSearch(const char* begin, const char* end, size_t column,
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

// Requires the build's searches, counting and not, to hand on the lines
// the reference hands on and stop where it does, from several starts in
// `text`.
void expectSameAsReference(const std::string& text, size_t column,
                           size_t resume) {
  const char* const end = text.data() + text.size();
  for (size_t start : {size_t{0}, size_t{1}, text.size() / 3, text.size()}) {
    const char* const begin = text.data() + std::min(start, text.size());
    Count expected_ends = 0;
    const Search expected =
        referenceSearch(begin, end, column, resume, &expected_ends);
    Reader plain(resume, nullptr);
    const TagSearchStop stop = readTagLines(begin, end, column, &plain);
    Count line_ends = 0;
    Reader counting(resume, &line_ends);
    const TagSearchStop counted_stop = tag_search::readTagLines<true>(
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

TEST(TagSearchTest, HandsOnLineStartsWithATagStartAtTheColumn) {
  const std::string text =
      "xxDISTANCE=\nxxDISTANCE=\nABCVERT.ANG.\nxxVERT.ANG=\nxxDISTANCE.\n" +
      std::string(kTagLineReach, '\n');
  const char* begin = text.data();
  const char* end = begin + text.size();
  // The byte at `begin` is not after a line end: never a candidate.
  Reader column2(1, nullptr);
  readTagLines(begin, end, 2, &column2);
  EXPECT_EQ(std::vector<const char*>{begin + 12}, column2.search.lines);
  Reader column3(1, nullptr);
  readTagLines(begin, end, 3, &column3);
  EXPECT_EQ(std::vector<const char*>{begin + 24}, column3.search.lines);
}

TEST(TagSearchTest, NeverTestsBytesAtOrPastTheEnd) {
  const std::string text = "ab\nxDISTANCE=";
  const char* begin = text.data();
  Reader reader(1, nullptr);
  // The second line's whole tag start is in the range: its line is left
  // whole, as its reach passes the end.
  const TagSearchStop stop = readTagLines(begin, begin + 13, 1, &reader);
  EXPECT_EQ(begin + 3, stop.at);
  EXPECT_TRUE(stop.at_tag_line);
  // Its last byte lies past the end.
  EXPECT_FALSE(readTagLines(begin, begin + 12, 1, &reader).at_tag_line);
  EXPECT_TRUE(reader.search.lines.empty());
}

// Inputs a vector step could get wrong: a tag line on either side of each
// 64-byte step and at the very end, lines shorter than the tag column, CR
// LF ends, no final line end, and tag lines read into the next step.
TEST(TagSearchTest, AgreesWithTheReferenceOnEdgeInputs) {
  const size_t kColumn = 9;
  const std::string tag = std::string(kColumn, ' ') + "DISTANCE=";
  const std::string tail(kTagLineReach, 'x');
  for (size_t filler = 0; filler < 140; ++filler) {
    SCOPED_TRACE(filler);
    const std::string lead(filler, 'x');
    for (size_t resume : kResumes) {
      expectSameAsReference(lead + "\n" + tag + "\n" + tail, kColumn, resume);
      expectSameAsReference(lead + "\n" + tag, kColumn, resume);
      expectSameAsReference(lead + "\nVE\n\n" + tag.substr(0, kColumn + 1),
                            kColumn, resume);
      expectSameAsReference(
          lead + "\r\n" + tag + "\r\n" + lead + "\r\n" + tag + "\n" + tail,
          kColumn, resume);
      expectSameAsReference(lead + "\n\n\n" + std::string(kColumn, 'x') + "VE",
                            kColumn, resume);
      expectSameAsReference(
          lead + "\n" + tag + "\n" + tag + tail + "\n" + tag + tail + tail,
          kColumn, resume);
    }
    // Lines cut, and blocks ending, at every column of a tag start.
    for (size_t cut = 0; cut <= tag.size(); ++cut) {
      expectSameAsReference(
          lead + "\n" + tag.substr(0, cut) + "\n" + tag + "\n" + tail, kColumn,
          kResumes[cut % 4]);
      expectSameAsReference(lead + "\n" + tag.substr(0, cut), kColumn,
                            kResumes[cut % 4]);
    }
  }
}

TEST(TagSearchTest, AgreesWithTheReferenceOnRandomInputs) {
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
    expectSameAsReference(text, random() % 12, kResumes[random() % 4]);
    if (HasFatalFailure()) return;
  }
}

// Requires the CPU's test for a line end within `n` bytes, and its line
// length, to agree with memchr from every start in `text`.
template <size_t n>
void expectLineEndWithinAsMemchr(const std::string& text) {
  for (size_t start = 0; start + kTagLineReach <= text.size(); ++start) {
    const char* p = text.data() + start;
    ASSERT_EQ(std::memchr(p, '\n', n) != nullptr,
              tag_search::lineEndWithin<n>(p))
        << "from " << start << ", " << n << " bytes";
    const void* newline = std::memchr(p, '\n', kTagLineReach);
    ASSERT_EQ(newline
                  ? static_cast<size_t>(static_cast<const char*>(newline) - p)
                  : kTagLineReach,
              tag_search::lineLength(p))
        << "from " << start;
  }
}

TEST(TagSearchTest, FindsLineEndsWithinAReachAsByteByByte) {
  // Line ends far apart, and bytes a compare could mistake for them.
  const char kBytes[] = "\n\x8a\x0b\t\r";
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    std::string text(200, 'x');
    for (char& c : text) {
      if (random() % 40 == 0) c = kBytes[random() % (sizeof kBytes - 1)];
    }
    expectLineEndWithinAsMemchr<16>(text);
    expectLineEndWithinAsMemchr<17>(text);
    expectLineEndWithinAsMemchr<33>(text);
    expectLineEndWithinAsMemchr<34>(text);
    expectLineEndWithinAsMemchr<35>(text);
    expectLineEndWithinAsMemchr<48>(text);
    expectLineEndWithinAsMemchr<62>(text);
    expectLineEndWithinAsMemchr<63>(text);
    expectLineEndWithinAsMemchr<64>(text);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
