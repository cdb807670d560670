#ifndef ZEPTOR_REPORT_RUN_EXIT_H_
#define ZEPTOR_REPORT_RUN_EXIT_H_

#include <array>
#include <new>
#include <string>
#include <string_view>

#include "scan/scanner.h"

// How a run ends when its print file cannot give a report: each failure's
// message on the error stream and its status. The command line and the page
// end their runs through these alone, so that both say the same.

// The process exit statuses of a run whose scan ends in kOffsetMagic and
// kOffsetMissing: each tells a user which of the two it was.
constexpr int kExitOffsetMagic = 5;
constexpr int kExitOffsetMissing = 7;

// A scan that ends a run before its end: its status, the line under the
// message, and beside them, for a person, a plain sentence of what the
// file lacks and what to check (the page shows it; the error text stays
// the program's own).
struct OffsetControlFailure {
  ScanOutcome outcome;
  int status;
  std::string_view detail;
  std::string_view plain_sentence;
};
constexpr std::array<OffsetControlFailure, 2> kOffsetControlFailures = {{
    {ScanOutcome::kOffsetMagic, kExitOffsetMagic,
     "See programmer(5).  Program ends",
     "The PROGRAM OMBRIX line starts with neither a blank nor P, so the "
     "file's first column is not a print file's: check that the file was "
     "not edited or converted, as by a program that turns blanks into "
     "tabs."},
    {ScanOutcome::kOffsetMissing, kExitOffsetMissing,
     "See programmer(7).  Program ends",
     "A line longer than 65 characters came before the PROGRAM OMBRIX line, "
     "so this is not an OMBRIX print file, or its first lines were changed: "
     "check that the file chosen is the adjustment's print file, as OMBRIX "
     "wrote it."},
}};

// Beside the report of a complete run that counted no observation, for a
// person: its tables of zeros are no record of a survey.
constexpr std::string_view kNoObservationNotice =
    "No DISTANCE=/VERT.ANG.= pair was found, so no observation was counted "
    "and the tables hold only zeros: is this an OMBRIX print file, with its "
    "columns where OMBRIX writes them?";

// Ends the run unless `outcome` is a complete scan.
void exitUnlessComplete(ScanOutcome outcome);

// Ends the run after a read error on the input, named `name`.
[[noreturn]] void failReadingInput(const std::string& name);

// Ends the run when memory ran out.
[[noreturn]] void failOutOfMemory();

// Returns what `step()` returns; memory running out in it ends the run.
template <typename Step>
auto unlessOutOfMemory(Step step) -> decltype(step()) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    failOutOfMemory();
  }
}

#endif  // ZEPTOR_REPORT_RUN_EXIT_H_
