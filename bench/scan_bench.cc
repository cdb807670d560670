// Times the scan of a print file apart from its reading: the file is read
// as zeptor reads it, a ReadBlock at a time through SystemFile::read, and
// only the scanner's feed() and finish() are timed.
//
//   scan_bench PRINT_FILE
//   scan_bench --variants
//
// Prints the seconds the scan took, then the bytes and pairs it counted;
// bench/run.sh runs it in each round beside the whole programs. With
// --variants, prints which CPU's search and number reading the build took.

#include <chrono>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string_view>

#include "scan/decimal_field_cpu.h"
#include "scan/scanner.h"
#include "scan/tag_search_cpu.h"
#include "system_io/platform_files.h"
#include "system_io/read_block.h"

namespace {

using Clock = std::chrono::steady_clock;

// The scan of everything `file` holds, and the seconds spent in it.
struct TimedScan {
  ScanResult result;
  double seconds = 0;
  std::uint64_t bytes = 0;
};

// Returns nothing when the file cannot be read to its end.
std::optional<TimedScan> scanTimed(SystemFile& file) {
  const ReadBlock block;
  Scanner scanner;
  TimedScan scan;
  Clock::duration scanning{};
  while (!scanner.stopped()) {
    const std::optional<size_t> count =
        file.read(block.data(), ReadBlock::kSize);
    if (!count) return std::nullopt;
    if (*count == 0) break;
    scan.bytes += *count;
    const Clock::time_point start = Clock::now();
    scanner.feed(std::string_view(block.data(), *count));
    scanning += Clock::now() - start;
  }
  const Clock::time_point start = Clock::now();
  scan.result = scanner.finish();
  scanning += Clock::now() - start;
  scan.seconds = std::chrono::duration<double>(scanning).count();
  return scan;
}

Count pairsIn(const AccuracyCounts& counts) {
  Count pairs = 0;
  for (Count c : counts.total) pairs += c;
  return pairs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: scan_bench PRINT_FILE | --variants\n";
    return 2;
  }
  if (std::string_view(argv[1]) == "--variants") {
    std::cout << CpuTagSearch::kName << " tag search, "
              << CpuDecimalField::kName << " number reading\n";
    return 0;
  }
  std::optional<SystemFile> file = SystemFile::forReading(argv[1]);
  if (!file) {
    std::cerr << "cannot open " << argv[1] << "\n";
    return 1;
  }
  const std::optional<TimedScan> scan = scanTimed(*file);
  if (!scan) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  if (scan->result.outcome != ScanOutcome::kComplete) {
    std::cerr << argv[1] << ": the scan stopped before the end\n";
    return 1;
  }
  std::cout << scan->seconds << " s scanning " << scan->bytes << " bytes, "
            << pairsIn(scan->result.counts) << " pairs\n";
  return 0;
}
