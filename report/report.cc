/*
 * Writes a run's report in a fixed order: identification, version lines, the class table and the
 * spacing table, each table with one row per order class behind the same label. reportText()
 * gathers this in a string and turns a failed stream into std::bad_alloc.
 */
#include "report/report.h"

#include <iomanip>
#include <new>
#include <sstream>

namespace {

void writeIdentification(const RunParameters& params, const Date& run_time,
                         std::ostream& report) {
  report << "System run time:     " << run_time << std::endl;
  report << "Input filename:      " << params.input_name << std::endl;
  report << "Output filename:     " << params.output_name << std::endl;
  if (!params.accession.empty()) {
    report << "Accession number:    " << params.accession << std::endl;
  }
}

void writeVersionLines(const ScanResult& scan, std::ostream& report) {
  // Each blank version the scan counted gets its own line, ahead of the one non-blank version if
  // any: two blanks and a version give three lines.
  for (size_t line = 0; line < scan.blank_versions; ++line) {
    report << "Ombrix version:      " << std::endl;
  }
  if (!scan.version.empty()) {
    report << "Ombrix version:      " << scan.version << std::endl;
  }
}

// A row starts with the class label right-aligned in 4 after 2 columns.
void writeLabel(const OrderClass& order_class, std::ostream& report) {
  report << std::setw(2) << " " << std::setw(4) << order_class.label;
}

void writeClassTable(const AccuracyCounts& counts, std::ostream& report) {
  report << std::endl
         << " Distribution of Ellipsoid Height Accuracies" << std::endl
         << std::endl
         << "             Number of" << std::endl
         << "   OC        Accuracies" << std::endl
         << "   --        ----------" << std::endl;
  for (size_t c = 0; c < kOrderClassCount; ++c) {
    writeLabel(kOrderClasses[c], report);
    // Six columns of label, ten blanks and a count right-aligned in 4 make each count end in
    // column 20; a count over 9999 widens its row.
    report << std::setw(10) << " " << std::setw(4) << counts.total[c]
           << std::endl;
  }
}

void writeSpacingTable(const AccuracyCounts& counts, std::ostream& report) {
  report << std::endl
         << " Distribution of Accuracies by Station Spacing" << std::endl
         << std::endl
         << "   OC   <25km   25km - 100km  100km - 250km  >250km" << std::endl
         << "   --   -----   ------------  -------------  ------" << std::endl;
  // Blank columns before each bin's count, so that the counts end under
  // their headings.
  constexpr int kGapBefore[kSpacingBinCount] = {3, 7, 11, 6};
  for (size_t c = 0; c < kOrderClassCount; ++c) {
    writeLabel(kOrderClasses[c], report);
    // After the six label columns, each bin adds its gap and four columns, so the counts end in
    // columns 13, 24, 39 and 49.
    for (size_t bin = 0; bin < kSpacingBinCount; ++bin) {
      report << std::setw(kGapBefore[bin]) << " " << std::setw(4)
             << counts.by_spacing[bin][c];
    }
    report << std::endl;
  }
}

}  // namespace

void writeReport(const RunParameters& params, const Date& run_time,
                 const ScanResult& scan, std::ostream& report) {
  writeIdentification(params, run_time, report);
  writeVersionLines(scan, report);
  writeClassTable(scan.counts, report);
  writeSpacingTable(scan.counts, report);
}

std::string reportText(const RunParameters& params, const Date& run_time,
                       const ScanResult& scan) {
  std::ostringstream report;
  writeReport(params, run_time, scan, report);
  // A stream drops what it cannot allocate room for and goes bad; such a
  // report is incomplete, and fails as any other allocation does.
  if (!report) throw std::bad_alloc();
  // The text is taken only after the check, so a failed allocation never returns a partial report.
  return report.str();
}
