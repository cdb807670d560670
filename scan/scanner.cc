#include "scan/scanner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "scan/decimal.h"
#include "scan/decimal_field_cpu.h"
#include "scan/tag_search_cpu.h"
#include "support/trim.h"

namespace {

// The spacing is given in metres, the standard error in metres at one
// sigma; the ratio wants kilometres and millimetres at 95%.
constexpr double kKilometresPerMetre = 0.001;
constexpr double kSigmasAt95Percent = 1.96;
constexpr double kMillimetresPerMetre = 1000;

// Returns up to `width` characters of `text` from `column`.
std::string_view field(std::string_view text, size_t column, size_t width) {
  return column < text.size() ? text.substr(column, width) : std::string_view();
}

// A line's text without its line end: one "\r" before the "\n" goes too.
std::string_view withoutCarriageReturn(const char* text, size_t length) {
  if (length > 0 && text[length - 1] == '\r') --length;
  return std::string_view(text, length);
}

// How far a line runs into [p, p + size): its bytes before the first '\n',
// and whether there is one.
struct LineEnd {
  size_t length;
  bool found;
};
LineEnd findLineEnd(const char* p, size_t size) {
  const void* newline = std::memchr(p, '\n', size);
  if (newline == nullptr) return {size, false};
  return {static_cast<size_t>(static_cast<const char*>(newline) - p), true};
}

// Returns the value of `tagged` when `text` carries it at offset control
// `o` and reaches its value field; a line that stops before the field is
// skipped. Inlined so that each call compares against a tag of known
// length.
[[gnu::always_inline]] inline std::optional<double> readTagged(
    std::string_view text, size_t o, const TaggedField& tagged) {
  const size_t value_column = o + tagged.value_column;
  // A line that reaches its value column holds the whole tag.
  if (text.size() <= value_column ||
      std::string_view(text.data() + o + kTagColumn, tagged.tag.size()) !=
          tagged.tag) {
    return std::nullopt;
  }
  if (text.size() < value_column + tagged.value_width)
    return readDecimal(text.substr(value_column));
  return CpuDecimalField::read(text.data() + value_column, tagged.value_width);
}

// True when `line`, which starts a tag at offset control kOffsetControl,
// holds the whole tag of `tagged`: the bytes past its start too.
template <size_t kOffsetControl>
[[gnu::always_inline]] inline bool holdsWholeTag(const char* line,
                                                 const TaggedField& tagged) {
  return std::memcmp(line + kOffsetControl + kTagColumn + kTagStartWidth,
                     tagged.tag.data() + kTagStartWidth,
                     tagged.tag.size() - kTagStartWidth) == 0;
}

template <size_t kOffsetControl>
[[gnu::always_inline]] inline double readField(const char* line,
                                               const TaggedField& tagged) {
  return CpuDecimalField::read(line + kOffsetControl + tagged.value_column,
                               tagged.value_width);
}

}  // namespace

void Scanner::feed(std::string_view block) {
  const char* p = block.data();
  const char* const end = p + block.size();
  block_begin_ = p;
  while (p < end && !stopped()) {
    if (head_size_ > 0) {
      p = continueHead(p, end);
    } else if (rest_ != Rest::kNone) {
      p = consumeRest(p, end);
    } else {
      p = scanLines(p, end);
    }
  }
  countPendingPairs();
  block_offset_ += block.size();
}

ScanResult Scanner::finish() {
  if (!stopped()) {
    // The last line, without a line end.
    if (head_size_ > 0)
      examine(withoutCarriageReturn(head_, head_size_), Text::kWholeLine);
    if (rest_ == Rest::kVersion) endVersion();
  }
  countPendingPairs();
  head_size_ = 0;
  return std::move(result_);
}

// Examines the lines that start and end in the block in place.
const char* Scanner::scanLines(const char* p, const char* end) {
  while (p < end) {
    // Once offset and version are known only tagged lines matter.
    if (offset_control_ && !result_.version.empty()) {
      p = scanTaggedLines(p, end);
      if (p == end) break;
    }
    const void* newline = std::memchr(p, '\n', static_cast<size_t>(end - p));
    if (newline == nullptr) {
      carry(p, end);
      return end;
    }
    const auto length =
        static_cast<size_t>(static_cast<const char*>(newline) - p);
    examine(withoutCarriageReturn(p, length), Text::kWholeLine);
    if (stopped()) return end;
    p = passLineEnd(p + length);
  }
  return p;
}

// The line-by-line paths count each line end they pass here; the tag
// search counts those it skips where its compares find them, and
// startOfLastLine() those the search left behind.
inline const char* Scanner::passLineEnd(const char* newline) {
  ++line_ends_;
  return newline + 1;
}

void Scanner::carry(const char* p, const char* end) {
  const auto size = static_cast<size_t>(end - p);
  if (size > kHeadSize) {
    examineHead(std::string_view(p, size));
  } else {
    std::memcpy(head_, p, size);
    head_size_ = size;
    head_offset_ = offsetOf(p);
  }
}

// Completes the carried head from the block, and examines it once it is the
// whole line or a full head.
const char* Scanner::continueHead(const char* p, const char* end) {
  const size_t room = kHeadSize - head_size_;
  const LineEnd line =
      findLineEnd(p, std::min(room, static_cast<size_t>(end - p)));
  std::memcpy(head_ + head_size_, p, line.length);
  head_size_ += line.length;
  if (!line.found && head_size_ < kHeadSize) return end;
  const size_t size = head_size_;
  head_size_ = 0;
  if (line.found) {
    examine(withoutCarriageReturn(head_, size), Text::kWholeLine);
    return passLineEnd(p + line.length);
  }
  examineHead(std::string_view(head_, size));
  return p + line.length;
}

void Scanner::examineHead(std::string_view head) {
  rest_ = Rest::kSkip;
  examine(head, Text::kHeadOfLonger);
}

// Skips the rest of a line whose head was examined, or adds it to the
// version text.
const char* Scanner::consumeRest(const char* p, const char* end) {
  const LineEnd line = findLineEnd(p, static_cast<size_t>(end - p));
  if (rest_ == Rest::kVersion) result_.version.append(p, line.length);
  if (!line.found) return end;
  if (rest_ == Rest::kVersion) endVersion();
  rest_ = Rest::kNone;
  return passLineEnd(p + line.length);
}

// Reads every tagged line of the block, and returns the start of the first
// line that may start a tag and lies less than kTagLineReach bytes before
// the block's end, for the examination of whole lines; or the end, with
// the rest of the last line to skip, when there is none. `p` starts a line.
// With the offset control a constant, so are the columns read; and a scan
// that only counts does not number the lines it reads.
const char* Scanner::scanTaggedLines(const char* p, const char* end) {
  const bool numbered = pairs_ != nullptr;
  if (*offset_control_ == 0) {
    return numbered ? scanTaggedLinesAt<0, true>(p, end)
                    : scanTaggedLinesAt<0, false>(p, end);
  }
  return numbered ? scanTaggedLinesAt<1, true>(p, end)
                  : scanTaggedLinesAt<1, false>(p, end);
}

template <size_t kOffsetControl, bool kNumbered>
const char* Scanner::scanTaggedLinesAt(const char* p, const char* end) {
  constexpr size_t kColumn = kOffsetControl + kTagColumn;
  const auto left = static_cast<size_t>(end - p);
  if (left < kColumn + kTagStartWidth) return p;
  if (startsTag(p + kColumn)) {
    if (left < kTagLineReach) return p;
    p = readTagLine<kOffsetControl, kNumbered>(p);
  }
  auto read = [this](const char* line) {
    return readTagLine<kOffsetControl, kNumbered>(line);
  };
  const TagSearchStop stop =
      CpuTagSearch::readTagLines<kNumbered>(p, end, kColumn, read, &line_ends_);
  return stop.at_tag_line ? stop.at : startOfLastLine(stop.at, end);
}

// Where the search stopped at its limit `p`: the line after each line end
// from there on has its tag start past the block's end. Returns the last
// line's start, else the end, with the rest to skip.
const char* Scanner::startOfLastLine(const char* p, const char* end) {
  const std::string_view rest(p, static_cast<size_t>(end - p));
  const size_t last_newline = rest.rfind('\n');
  const char* next = end;
  if (last_newline != std::string_view::npos) {
    next = p + last_newline + 1;
  } else {
    rest_ = Rest::kSkip;
  }
  if (pairs_ != nullptr) {
    line_ends_ += static_cast<Count>(std::count(p, next, '\n'));
  }
  return next;
}

// A line that holds its whole tag and no line end before the end of its
// field is read at its columns. (A carriage return that ends the line
// inside the field stops the number there as the line's end does.) Any
// other is read as the shorter text it is.
template <size_t kOffsetControl, bool kNumbered>
const char* Scanner::readTagLine(const char* line) {
  constexpr size_t kSpacingEnd = fieldEnd(kSpacingField, kOffsetControl);
  constexpr size_t kErrorEnd = fieldEnd(kErrorField, kOffsetControl);
  if (line[kOffsetControl + kTagColumn] == kSpacingTagStart[0]) {
    if (holdsWholeTag<kOffsetControl>(line, kSpacingField) &&
        !CpuTagSearch::lineEndWithin<kSpacingEnd>(line)) {
      takeReading<kNumbered>(
          &spacing_, readField<kOffsetControl>(line, kSpacingField), line);
      return line + kSpacingEnd;
    }
  } else if (holdsWholeTag<kOffsetControl>(line, kErrorField) &&
             !CpuTagSearch::lineEndWithin<kErrorEnd>(line)) {
    takeReading<kNumbered>(&error_,
                           readField<kOffsetControl>(line, kErrorField), line);
    return line + kErrorEnd;
  }
  const size_t length = CpuTagSearch::lineLength(line);
  readTags(length == kTagLineReach ? std::string_view(line, length)
                                   : withoutCarriageReturn(line, length));
  return line + length;
}

void Scanner::readTags(std::string_view text) {
  if (const std::optional<double> metres =
          readTagged(text, *offset_control_, kSpacingField)) {
    takeReading<true>(&spacing_, *metres, text.data());
  } else if (const std::optional<double> error =
                 readTagged(text, *offset_control_, kErrorField)) {
    takeReading<true>(&error_, *error, text.data());
  }
}

template <bool kNumbered>
void Scanner::takeReading(std::optional<Reading>* reading, double value,
                          const char* line) {
  reading->emplace(kNumbered ? Reading{value, line_ends_ + 1, offsetOf(line)}
                             : Reading{value, 0, 0});
  queuePairOnceComplete();
}

inline Count Scanner::offsetOf(const char* line) const {
  return line == head_
             ? head_offset_
             : block_offset_ + static_cast<Count>(line - block_begin_);
}

inline void Scanner::examine(std::string_view text, Text kind) {
  if (!offset_control_) {
    if (!detectOffsetControl(text)) return;
    if (!offset_control_) {
      // No tag is tested before the offset is known, and a version cannot
      // be read: a line that may hold one there is fatal.
      if (text.size() >= kShortestVersionLine)
        result_.outcome = ScanOutcome::kOffsetMissing;
      return;
    }
  }
  readTags(text);
  if (startsVersion(text)) readVersion(text, kind);
}

bool Scanner::detectOffsetControl(std::string_view text) {
  if (trimmedView(field(text, 0, kMagicWidth), 'B') != kMagic) return true;
  if (text[0] == ' ') {
    offset_control_ = 1;
  } else if (text[0] == 'P') {
    offset_control_ = 0;
  } else {
    result_.outcome = ScanOutcome::kOffsetMagic;
    return false;
  }
  return true;
}

void Scanner::queuePairOnceComplete() {
  if (!spacing_ || !error_) return;
  const size_t i = pending_.size++;
  pending_.spacing_m[i] = spacing_->value;
  pending_.spacing_line[i] = spacing_->line;
  pending_.spacing_offset[i] = spacing_->offset;
  pending_.error_m[i] = error_->value;
  pending_.error_line[i] = error_->line;
  pending_.error_offset[i] = error_->offset;
  spacing_.reset();
  error_.reset();
  if (pending_.size == PendingPairs::kCapacity) countPendingPairs();
}

void Scanner::countPendingPairs() {
  constexpr size_t kCapacity = PendingPairs::kCapacity;
  double spacing_km[kCapacity];
  double accuracy_mm[kCapacity];
  double ratio[kCapacity];
  for (size_t i = 0; i < pending_.size; ++i) {
    spacing_km[i] = pending_.spacing_m[i] * kKilometresPerMetre;
    accuracy_mm[i] =
        (pending_.error_m[i] * kSigmasAt95Percent) * kMillimetresPerMetre;
    ratio[i] = accuracy_mm[i] / std::sqrt(spacing_km[i]);
  }
  for (size_t i = 0; i < pending_.size; ++i) {
    const Classification counted = result_.counts.add(ratio[i], spacing_km[i]);
    if (pairs_ != nullptr) {
      pairs_->take(CountedPair{pending_.spacing_line[i], pending_.error_line[i],
                               pending_.spacing_offset[i],
                               pending_.error_offset[i], pending_.spacing_m[i],
                               pending_.error_m[i], accuracy_mm[i], ratio[i],
                               counted});
    }
  }
  pending_.size = 0;
}

bool Scanner::startsVersion(std::string_view text) const {
  return result_.version.empty() && text.size() >= kShortestVersionLine &&
         field(text, *offset_control_ + kVersionTagColumn,
               kVersionTag.size()) == kVersionTag;
}

// Takes the version text from the line; the rest of a long line follows.
void Scanner::readVersion(std::string_view text, Text kind) {
  result_.version.assign(text.substr(kVersionTextColumn));
  if (kind == Text::kWholeLine) {
    endVersion();
  } else {
    rest_ = Rest::kVersion;
  }
}

void Scanner::endVersion() {
  std::string& version = result_.version;
  trim(version, 'B');
  if (version.empty()) {
    ++result_.blank_versions;
    // A version of white space only may have been a very long line.
    version.shrink_to_fit();
  }
}
