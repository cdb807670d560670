/*
 * Reads zeptor-pairs's words into a PairsCommand and prints its usage, then turns the optional
 * CLASS word into the index of an order class that canBeRequired() accepts, ending the run with an
 * error for any other word.
 */
#include "pairs/pairs_command_line.h"

#include "scan/order_class.h"
#include "support/fatal_exit.h"

namespace {

// The labels of the classes CLASS may name: "11 12 ... 52".
std::string classesNamed() {
  // The codes are joined by single blanks, with none before the first or after the last.
  std::string labels;
  for (size_t c = 0; c < kOrderClassCount; ++c) {
    if (!canBeRequired(c)) continue;
    if (!labels.empty()) labels += ' ';
    labels += classCode(c);
  }
  return labels;
}

}  // namespace

PairsCommand readPairsCommand(const std::vector<std::string>& words) {
  PairsCommand command;
  // Any other count of words keeps the kind PairsCommand has by default, and "-h" followed by a
  // CLASS word is read as an input name.
  if (words.size() == 2 && (words[1] == "-h" || words[1] == "--help")) {
    command.kind = PairsCommand::kHelp;
  } else if (words.size() == 2 || words.size() == 3) {
    command.kind = PairsCommand::kList;
    command.input_name = words[1];
    if (words.size() == 3) command.order_class = words[2];
  }
  return command;
}

void writePairsUsage(std::ostream& out) {
  out << "Usage: zeptor-pairs INPUT [CLASS]\n"
         "  Lists every observation pair that zeptor counts in the OMBRIX\n"
         "  print file INPUT, as CSV on standard output, in the order\n"
         "  counted: the numbers of its DISTANCE= and VERT.ANG.= lines, the\n"
         "  two values, the accuracy in mm at 95%, the ratio, the order\n"
         "  class and the spacing range.\n"
         "  With CLASS, only the pairs whose class is worse than CLASS.\n"
         "  CLASS is one of "
      << classesNamed() << ".\n"
      << std::flush;
}

std::optional<size_t> worseThanClass(const std::optional<std::string>& word) {
  if (!word) return std::nullopt;
  // The word must equal a class code exactly; a code whose class canBeRequired() rejects is
  // refused like an unknown word.
  for (size_t c = 0; c < kOrderClassCount; ++c) {
    if (canBeRequired(c) && *word == classCode(c)) return c;
  }
  exitWithError(kExitFailure, "Not an order class:  " + *word,
                {"Use one of " + classesNamed()});
}
