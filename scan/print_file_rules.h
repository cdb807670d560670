#ifndef ZEPTOR_SCAN_PRINT_FILE_RULES_H_
#define ZEPTOR_SCAN_PRINT_FILE_RULES_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "scan/decimal_field.h"

// What the scan reads of a print file, by 0-based column; o is the offset
// control, 1 when the file keeps a carriage-control column in front of
// every line, else 0.
//   magic    "PROGRAM OMBRIX" in the first 20 columns, white space trimmed;
//            the line's first character decides o (blank 1, "P" 0).
//   version  "VERSION" at o+57 of a line of 66 or more characters; the text
//            is from column 66 to the line end (column 66 is not shifted by
//            o). Before o is known such a line ends the scan.
//   spacing  "DISTANCE=" at o+8; metres in the 12 columns from o+22.
//   error    "VERT.ANG.=" at o+8; the standard error in the 6 columns from
//            o+56.
// The first line is never examined. Deliberate simplifications: lines are
// tested without a carriage return at their end; no tag is tested before
// the offset is known; a tagged line that stops before its value field is
// skipped.
//
// Each column is written once, here; every limit the scan's reading puts
// on them is checked below, at both offsets, so that moving a column is one
// edit that the compiler checks for every CPU's search and number reading.

constexpr std::array<size_t, 2> kOffsetControls = {0, 1};

constexpr size_t kMagicWidth = 20;
constexpr std::string_view kMagic = "PROGRAM OMBRIX";

constexpr size_t kShortestVersionLine = 66;
constexpr size_t kVersionTagColumn = 57;
constexpr std::string_view kVersionTag = "VERSION";
constexpr size_t kVersionTextColumn = 66;

// A tagged value: the tag at o+kTagColumn, the number in `value_width`
// columns from o+`value_column`.
constexpr size_t kTagColumn = 8;
struct TaggedField {
  std::string_view tag;
  size_t value_column;
  size_t value_width;
};
constexpr TaggedField kSpacingField = {"DISTANCE=", 22, 12};
constexpr TaggedField kErrorField = {"VERT.ANG.=", 56, 6};
constexpr std::array<TaggedField, 2> kTaggedFields = {kSpacingField,
                                                      kErrorField};

// Once a file's offset and version are known, only a line that starts a
// tag at the tag column can change the counts, and the scan skips every
// other line unseen. A line starts a tag when its first kTagStartWidth
// bytes from the tag column are those of a tag: as many as the shortest tag
// has.
constexpr size_t kTagStartWidth = 9;
constexpr std::string_view kSpacingTagStart =
    kSpacingField.tag.substr(0, kTagStartWidth);
constexpr std::string_view kErrorTagStart =
    kErrorField.tag.substr(0, kTagStartWidth);

// The bytes from a line's start that a line starting a tag is read in: its
// tag and value field at either offset. A CPU's search tests them with one
// vector step.
constexpr size_t kTagLineReach = 64;

// The bytes of a line's head: a longer line is examined by its head alone,
// and only a version's text is read on to the line's end.
constexpr size_t kHeadSize = 68;

// Where a field ends at offset control `o`.
constexpr size_t fieldEnd(const TaggedField& field, size_t o) {
  return o + field.value_column + field.value_width;
}

// Each returns true when `check` holds for every field at both offsets.
template <class Check>
constexpr bool everyField(Check check) {
  for (const TaggedField& field : kTaggedFields) {
    for (size_t o : kOffsetControls) {
      if (!check(field, o)) return false;
    }
  }
  return true;
}

static_assert(everyField([](const TaggedField& field, size_t) {
                return field.tag.size() >= kTagStartWidth;
              }),
              "a tag shorter than a tag start");
static_assert(kSpacingTagStart[0] != kErrorTagStart[0],
              "tags that their first byte does not tell apart");
static_assert(everyField([](const TaggedField& field, size_t) {
                return field.value_column >= kTagColumn + field.tag.size();
              }),
              "a value field that overlaps its tag: a line reaching its "
              "value column must hold the whole tag");
static_assert(everyField([](const TaggedField& field, size_t o) {
                return fieldEnd(field, o) <= kTagLineReach;
              }),
              "a value field past the reach a tag line is read in");
static_assert(everyField([](const TaggedField& field, size_t o) {
                return fieldEnd(field, o) <= kHeadSize;
              }),
              "a value field past the head kept of a long line");
static_assert(kVersionTextColumn < kHeadSize &&
                  kOffsetControls.back() + kVersionTagColumn +
                          kVersionTag.size() <=
                      kHeadSize &&
                  kShortestVersionLine <= kHeadSize,
              "a version column past the head kept of a long line");
static_assert(everyField([](const TaggedField& field, size_t) {
                return field.value_width >= 1 &&
                       field.value_width < kDecimalFieldReach;
              }),
              "a value field wider than a number reading takes");
static_assert(everyField([](const TaggedField& field, size_t o) {
                return fieldEnd(field, o) >= kDecimalFieldReach;
              }),
              "a value field whose number window starts before its line");

#endif  // ZEPTOR_SCAN_PRINT_FILE_RULES_H_
