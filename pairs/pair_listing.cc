/*
 * Holds CSV rows of taken pairs in one fixed buffer that starts with the header, and writes it to
 * standard output whenever a row might not fit, and again at flush().
 */
#include "pairs/pair_listing.h"

#include <cstring>

#include "pair_csv/pair_csv.h"
#include "scan/order_class.h"
#include "system_io/platform_files.h"
#include "system_io/run_files.h"

namespace {

// Enough for many rows: each write is a system call.
constexpr size_t kBufferSize = 64 * 1024;

}  // namespace

PairListing::PairListing(std::optional<size_t> worse_than)
    : worse_than_(worse_than), buffer_(kBufferSize) {
  std::memcpy(buffer_.data(), kPairCsvHeader.data(), kPairCsvHeader.size());
  held_ = kPairCsvHeader.size();
}

void PairListing::take(const CountedPair& pair) {
  if (worse_than_ && !isWorseThan(pair.counted.order_class, *worse_than_)) {
    return;
  }
  // Flushing while kPairRowMax bytes are still free keeps appendPairRow() inside the buffer and
  // every write a run of whole rows.
  if (buffer_.size() - held_ < kPairRowMax) flush();
  char* const start = buffer_.data() + held_;
  held_ += static_cast<size_t>(appendPairRow(pair, start) - start);
}

void PairListing::flush() {
  if (!writeStandardOutputBytes(std::string_view(buffer_.data(), held_))) {
    failWritingStandardOutput();
  }
  held_ = 0;
}
