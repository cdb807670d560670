// Writes a synthetic print file of about the given size, shaped like a real
// one: a title page, the magic and version lines, then observations of one
// of two kinds, each with its DISTANCE= and VERT.ANG.= lines:
//   (default)  eight lines an observation, seven observations a page;
//   --dense    an observation every 10 to 20 lines, among other lines of 40
//              to 120 characters, a page heading about every 60 lines.
// The same arguments always give the same bytes.
//
//   make_print_file OUTPUT MEGABYTES [--dense]

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Gathers the file's text and writes it in large pieces, in one pass.
class PrintFileWriter {
 public:
  explicit PrintFileWriter(std::FILE* file) : file_(file) {
    text_.reserve(kPieceSize + kLongestLine);
  }

  // Appends `text` and its "\n".
  void line(std::string_view text) {
    text_.append(text);
    text_.push_back('\n');
    if (text_.size() >= kPieceSize) writePiece();
  }

  // Appends a line formatted as by printf, cut at kLongestLine bytes.
  [[gnu::format(printf, 2, 3)]] void formattedLine(const char* format, ...) {
    char text[kLongestLine + 1];
    va_list values;
    va_start(values, format);
    const int size = std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    line(std::string_view(
        text, std::min(static_cast<size_t>(std::max(size, 0)), kLongestLine)));
  }

  // The bytes written so far.
  std::uint64_t size() const { return written_ + text_.size(); }

  // Writes what is left and closes the file; false when anything failed.
  bool finish() {
    writePiece();
    return std::fclose(file_) == 0 && ok_;
  }

 private:
  static constexpr size_t kPieceSize = 8 << 20;
  static constexpr size_t kLongestLine = 200;

  void writePiece() {
    ok_ = ok_ &&
          std::fwrite(text_.data(), 1, text_.size(), file_) == text_.size();
    written_ += text_.size();
    text_.clear();
  }

  std::FILE* const file_;
  std::string text_;
  std::uint64_t written_ = 0;
  bool ok_ = true;
};

// Offset 1: every line starts with a carriage-control column, so the tags
// sit at column 9, the spacing at 23, the standard error at 57 and "VERSION"
// at 58.
void writeHeader(PrintFileWriter& out) {
  out.line("1                        HEIGHT NETWORK ADJUSTMENT");
  out.line(
      " PROGRAM OMBRIX       LEAST SQUARES ADJUSTMENT OF 3-D OBSERVATIONS");
  out.line(std::string(58, ' ') + "VERSION 8.1 (2002-11-30)");
  out.line("");
}

// A page heading, as a print file has one every 60 lines or so.
void writePageHeading(PrintFileWriter& out, long page) {
  out.formattedLine(
      "1 OMBRIX   HEIGHT NETWORK ADJUSTMENT   ITERATION  3%35sPAGE %5ld", "",
      page);
  out.line("");
  out.line(
      "   OBSERVATION     FROM STATION      TO STATION        VALUE"
      "          STD.ERR    RESIDUAL");
  out.line("");
}

void writeObservation(PrintFileWriter& out, std::mt19937& random, long index) {
  std::uniform_real_distribution<double> metres(80.0, 400000.0);
  std::uniform_real_distribution<double> error(0.0001, 0.2);
  std::uniform_real_distribution<double> small(-0.01, 0.01);
  out.formattedLine(" OBS%6ld  GPS VECTOR   FROM  %-14s TO  %-14s SESSION %4ld",
                    index, "MT-RUBY", "BASE-2", index / 7);
  // Each value drawn in a statement of its own, last field first: the
  // draws keep the order in which files of this kind were always made.
  const double error_m = error(random);
  const double spacing_m = metres(random);
  out.formattedLine("         DISTANCE=     %12.3f  M      STD.ERR=  %6.4f M",
                    spacing_m, error_m);
  out.line("         AZIMUTH=   123 45 12.34           STD.ERR=  0.21 SEC");
  out.formattedLine(
      "         VERT.ANG.=  89 59 12.34  RESID=  0.0012 STD.ERR=%6.4f  "
      "NORM.RES=  0.41",
      error(random));
  const double dz = small(random) * 1e5;
  const double dy = metres(random) / 5;
  const double dx = metres(random) / 3;
  out.formattedLine("         DX=%16.4f   DY=%16.4f   DZ=%16.4f", dx, dy, dz);
  const double vz = small(random);
  const double vy = small(random);
  const double vx = small(random);
  out.formattedLine("         RESIDUALS  VX=%8.4f  VY=%8.4f  VZ=%8.4f", vx, vy,
                    vz);
  out.line("          ELLIPSOID HEIGHT DIFF.=      12.3456   CORR= 0.123");
  out.line("");
}

void writeObservations(PrintFileWriter& out, std::mt19937& random,
                       std::uint64_t target) {
  constexpr long kObservationsPerPage = 7;
  for (long index = 1; out.size() < target; ++index) {
    if (index % kObservationsPerPage == 1) {
      writePageHeading(out, index / kObservationsPerPage + 1);
    }
    writeObservation(out, random, index);
  }
}

// The dense kind draws its other lines from a pool made once: formatting
// every line would make the file several times slower to write.
constexpr size_t kOtherLinePoolSize = 4096;
constexpr int kShortestOtherLine = 40;
constexpr int kLongestOtherLine = 120;
constexpr int kLinesPerPage = 60;

const char* stationName(std::mt19937& random) {
  static const char* const kNames[] = {
      "ASH GROVE",  "BALD KNOB", "CROW HILL", "DEER RUN",  "FOX RIDGE",
      "GULL POINT", "HARE FELL", "IRON GAP",  "JUNIPER 2", "KITE MOOR",
      "LARK RISE",  "MOSS BANK", "NETTLE CR", "OX BOW",    "PEAT HAGS"};
  constexpr int kNameCount = sizeof kNames / sizeof kNames[0];
  return kNames[std::uniform_int_distribution<int>(0, kNameCount - 1)(random)];
}

// One listing line of a print file that carries no tag the scan reads, of
// kShortestOtherLine to kLongestOtherLine characters.
std::string otherLine(std::mt19937& random) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Every value drawn in a statement of its own: the order in which a call's
  // arguments are evaluated differs between compilers, and so would the file.
  const int shape = std::uniform_int_distribution<int>(0, 5)(random);
  const int serial = std::uniform_int_distribution<int>(1, 99999)(random);
  const char* const from = stationName(random);
  const char* const to = stationName(random);
  double value[3];
  for (double& v : value) v = unit(random);
  char text[kLongestOtherLine + 1];
  switch (shape) {
    case 0:
      std::snprintf(text, sizeof text, " %5d  %-12s N %2d %02d %08.5f  W %3d",
                    serial, from, static_cast<int>(value[0] * 90),
                    static_cast<int>(value[1] * 60), value[2] * 60,
                    serial % 180);
      break;
    case 1:
      std::snprintf(text, sizeof text, "   OBS %6d  FROM %-12s TO %-12s",
                    serial, from, to);
      break;
    case 2:
      std::snprintf(text, sizeof text,
                    "          RESID. %9.4f  STD.RES. %7.3f  REDUND. %5.3f",
                    value[0] - 0.5, value[1] * 8 - 4, value[2]);
      break;
    case 3:
      std::snprintf(text, sizeof text, "          DX %13.4f  DY %13.4f",
                    value[0] * 1e6 - 5e5, value[1] * 1e6 - 5e5);
      break;
    case 4:
      std::snprintf(text, sizeof text,
                    "          ERROR ELLIPSE  MAJOR %7.4f  MINOR %7.4f",
                    value[0] * 0.3, value[1] * 0.2);
      break;
    default:
      std::snprintf(text, sizeof text, "  %-24s  HT.INST. %6.3f", from,
                    1 + value[0]);
      break;
  }
  // Values to the drawn length, as a listing's rows of numbers run on.
  std::string line = text;
  const auto length = static_cast<size_t>(std::uniform_int_distribution<int>(
      kShortestOtherLine, kLongestOtherLine)(random));
  while (line.size() < length) {
    std::snprintf(text, sizeof text, "  %8.4f", unit(random) * 100);
    line += text;
  }
  line.resize(length);
  return line;
}

std::vector<std::string> otherLinePool(std::mt19937& random) {
  std::vector<std::string> pool;
  pool.reserve(kOtherLinePoolSize);
  while (pool.size() < kOtherLinePoolSize) pool.push_back(otherLine(random));
  return pool;
}

// Returns a number drawn evenly on a log scale between `low` and `high`, so
// that each power of ten gets its share.
double logUniform(std::mt19937& random, double low, double high) {
  const double unit = std::uniform_real_distribution<double>(0.0, 1.0)(random);
  return low * std::pow(high / low, unit);
}

// The spacing from 10 m to 500 km and the accuracy ratio from 0.3 to 120, so
// that every order class and spacing range is counted; the standard error
// is what gives that ratio, within the 6 columns of its field.
void writeDenseTaggedLines(PrintFileWriter& out, std::mt19937& random) {
  const double spacing_m = logUniform(random, 10.0, 500000.0);
  const double ratio = logUniform(random, 0.3, 120.0);
  // ratio = error_m * 1.96 * 1000 / sqrt(spacing_km)
  const double error_m =
      std::clamp(ratio * std::sqrt(spacing_m / 1000) / 1960, 0.0001, 9.9999);
  out.formattedLine("         DISTANCE=     %12.4f M    STD.ERR. %7.4f M",
                    spacing_m, error_m * 0.7);
  const int degrees = 89 - static_cast<int>(ratio) % 10;
  out.formattedLine(
      "         VERT.ANG.=  %2d %02d %05.2f  RESID. %7.3f STD.ERR=%6.4f   SEC",
      degrees, static_cast<int>(ratio * 7) % 60, std::fmod(ratio * 13.7, 60.0),
      ratio - std::floor(ratio) - 0.5, error_m);
}

void writeDenseObservations(PrintFileWriter& out, std::mt19937& random,
                            std::uint64_t target) {
  const std::vector<std::string> pool = otherLinePool(random);
  std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
  std::uniform_int_distribution<int> other_lines(8, 18);
  long page = 0;
  int lines_on_page = kLinesPerPage;
  while (out.size() < target) {
    if (lines_on_page >= kLinesPerPage) {
      writePageHeading(out, ++page);
      lines_on_page = 0;
    }
    const int others = other_lines(random);
    // The tagged lines a third of the way in.
    for (int i = 0; i < others; ++i) {
      if (i == others / 3) writeDenseTaggedLines(out, random);
      out.line(pool[pick(random)]);
    }
    lines_on_page += others + 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool dense = argc == 4 && std::string_view(argv[3]) == "--dense";
  if (argc != 3 && !dense) {
    std::cerr << "usage: make_print_file OUTPUT MEGABYTES [--dense]\n";
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  PrintFileWriter out(file);
  const auto target = static_cast<std::uint64_t>(std::atol(argv[2])) * 1000000;
  std::mt19937 random(1040);
  writeHeader(out);
  if (dense) {
    writeDenseObservations(out, random, target);
  } else {
    writeObservations(out, random, target);
  }
  return out.finish() ? 0 : 1;
}
