/*
 * Ends a run through exitWithError with the message, detail and status that the header's tables
 * give each failure.
 */
#include "report/run_exit.h"

#include "support/fatal_exit.h"

void exitUnlessComplete(ScanOutcome outcome) {
  // A complete scan matches no entry and returns.
  for (const OffsetControlFailure& failure : kOffsetControlFailures) {
    if (failure.outcome == outcome) {
      exitWithError(failure.status, "Not able to determine offset control",
                    {failure.detail});
    }
  }
}

void failReadingInput(const std::string& name) {
  exitWithError(kExitFailure, "Cannot read input file:  " + name);
}

void failOutOfMemory() {
  exitWithError(kExitFailure, "Not enough memory to finish the report",
                {"Check available memory."});
}
