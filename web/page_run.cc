// The page's run of zeptor, one per print file and program instance: the
// worker starts it with the file's name, feeds it the file in slices and
// finishes it, then reads back the report, its counts and the rows of the
// worst observations. Every failure ends the run as it ends the command
// line's, with the same message on the error stream and the same exit
// status; the output file is the page's download, never the print file, so
// no run needs refusing for that. What the page names and how it reads
// these numbers it takes from page_rules.cc, built from the same constants.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "report/report.h"
#include "report/run_exit.h"
#include "report/run_parameters.h"
#include "scan/order_class.h"
#include "scan/scanner.h"
#include "support/date.h"
#include "web/observation_rows.h"
#include "web/worst_pairs.h"

namespace {

struct PageRun {
  PageRun(RunParameters run_params, size_t slice_bytes)
      : params(std::move(run_params)), slice(slice_bytes) {}

  const RunParameters params;
  const Date run_time;  // the run's start, before the file is read
  WorstPairSelector worst{kPageWorstPairLimit};
  Scanner scanner{&worst};
  std::vector<char> slice;  // where the worker puts each slice
  std::string report;
  AccuracyCounts counts;
  ObservationRows observations;  // once finished
};

std::unique_ptr<PageRun> the_run;

}  // namespace

extern "C" {

// Starts the run of the print file `input_name`, reported as written to
// `output_name`, with `accession` (empty for none). Returns where the worker
// puts each slice, of at most `slice_bytes` bytes.
EMSCRIPTEN_KEEPALIVE char* zeptorStart(const char* input_name,
                                       const char* output_name,
                                       const char* accession,
                                       size_t slice_bytes) {
  return unlessOutOfMemory([&] {
    the_run = std::make_unique<PageRun>(
        RunParameters{input_name, output_name, accession}, slice_bytes);
    return the_run->slice.data();
  });
}

// Scans the next `size` bytes of the file, put where zeptorStart() said.
// Returns false once the scan has stopped and wants no more.
EMSCRIPTEN_KEEPALIVE bool zeptorFeed(size_t size) {
  Scanner& scanner = the_run->scanner;
  unlessOutOfMemory([&] {
    scanner.feed(std::string_view(the_run->slice.data(), size));
    return 0;
  });
  return !scanner.stopped();
}

// Ends the run: the file could not be read.
EMSCRIPTEN_KEEPALIVE void zeptorReadFailed() {
  failReadingInput(the_run->params.input_name);
}

// Ends the scan at the end of the file and writes the report. Returns its
// size; zeptorReport() has its bytes.
EMSCRIPTEN_KEEPALIVE size_t zeptorFinish() {
  return unlessOutOfMemory([&] {
    const ScanResult scan = the_run->scanner.finish();
    exitUnlessComplete(scan.outcome);
    the_run->report = reportText(the_run->params, the_run->run_time, scan);
    the_run->counts = scan.counts;
    the_run->observations = observationRows(the_run->worst.takeRanked());
    return the_run->report.size();
  });
}

EMSCRIPTEN_KEEPALIVE const char* zeptorReport() {
  return the_run->report.data();
}

// The finished run's counts, one per order class: in total, and in spacing
// range `range` (0 to 3).
EMSCRIPTEN_KEEPALIVE const Count* zeptorTotalCounts() {
  return the_run->counts.total.data();
}
EMSCRIPTEN_KEEPALIVE const Count* zeptorSpacingRangeCounts(size_t range) {
  return the_run->counts.by_spacing[range].data();
}

// The finished run's worst observations, at most kPageWorstPairLimit: how
// many, the bytes of their CSV (zeptorObservationCsvSize() of them), where
// each row starts in it and each row's order class, one 32-bit and one
// 8-bit word a row, the rows' numbers worst first, 32 bits each, and each
// row's byte offsets of its two lines, a Count each.
EMSCRIPTEN_KEEPALIVE size_t zeptorObservationCount() {
  return the_run->observations.row_starts.size();
}
EMSCRIPTEN_KEEPALIVE const char* zeptorObservationCsv() {
  return the_run->observations.csv.data();
}
EMSCRIPTEN_KEEPALIVE size_t zeptorObservationCsvSize() {
  return the_run->observations.csv.size();
}
EMSCRIPTEN_KEEPALIVE const std::uint32_t* zeptorRowStarts() {
  return the_run->observations.row_starts.data();
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* zeptorRowClasses() {
  return the_run->observations.row_classes.data();
}
EMSCRIPTEN_KEEPALIVE const std::uint32_t* zeptorWorstFirst() {
  return the_run->observations.worst_first.data();
}
EMSCRIPTEN_KEEPALIVE const Count* zeptorDistanceOffsets() {
  return the_run->observations.distance_offsets.data();
}
EMSCRIPTEN_KEEPALIVE const Count* zeptorErrorOffsets() {
  return the_run->observations.error_offsets.data();
}

}  // extern "C"
