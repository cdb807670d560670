/*
 * Writes the banner and the help text, and gets the run's parameters. They come from the
 * command-line words, or, when the program's name comes alone, from prompts on the given streams
 * that read one word each.
 */
#include "zeptor/command_line.h"

#include "support/version.h"

void writeBanner(std::ostream& out) {
  out << "QXT program zeptor  version: " << ZEPTOR_VERSION
      << "    date(ccyy/mm/dd): " << ZEPTOR_DATE << std::endl;
  out << "    for help, exit with <Control-C>, then enter " << '"'
      << "zeptor -h" << '"' << std::flush << std::endl;
  out << std::endl;
}

void writeHelp(std::ostream& out) {
  out << "  Reads an OMBRIX format output file and\n"
         "  computes the ellipsoid height order-class accuracy distribution\n"
         "  at the 95% (2 sigma) confidence interval \n"
         "  Accession (job) number is optional.\n"
         "  Use no spaces in Accession number (ie, GPS1040).\n"
         "Command line usage: \n"
         "  zeptor <input filename> <output filename> "
         "[accession (job) number]\n"
         "Windows DOS box usage: \n"
         "  zeptor (user is queried for input parameters)\n"
      << std::flush;
}

namespace {

// Writes `prompt` without a line end and reads one word into *word.
void ask(const char* prompt, std::istream& in, std::ostream& out,
         std::string* word) {
  // The prompt is flushed so that it shows before the read waits.
  out << prompt << std::flush;
  in >> *word;
}

}  // namespace

RunParameters askParameters(std::istream& in, std::ostream& out) {
  RunParameters params;
  ask("Enter  input filename: ", in, out, &params.input_name);
  ask("Enter output filename: ", in, out, &params.output_name);
  std::string answer;
  ask("Do you want to enter an accession (job) number (y/n): ", in, out,
      &answer);
  // Only a one-letter yes asks for the number. "yes", "n", or an answer that stays empty at the
  // end of input give none, and any words left stay unread.
  if (answer == "Y" || answer == "y") {
    ask("Enter accession (job) number: ", in, out, &params.accession);
  }
  // The prompts wrote no line end, so this ends their line.
  out << std::endl;
  return params;
}

std::optional<RunParameters> getParameters(
    const std::vector<std::string>& words, std::istream& in,
    std::ostream& out) {
  // The count includes the program's name. One word means prompts, three mean two names, and four
  // add the accession. Any other count gives nothing, and the caller then writes the help text.
  switch (words.size()) {
    case 1:
      return askParameters(in, out);
    case 3:
      return RunParameters{words[1], words[2], ""};
    case 4:
      return RunParameters{words[1], words[2], words[3]};
    default:
      return std::nullopt;
  }
}
