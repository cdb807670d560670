/*
 * Checks that getParameters() takes three or four words without prompting and rejects other
 * counts. It also checks that askParameters() reads one whitespace-delimited word per prompt.
 */
#include "zeptor/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(CommandLineTest, TakesParametersFromTheCommandLine) {
  std::istringstream in("unused");
  std::ostringstream out;
  const RunParameters two_names =
      getParameters({"zeptor", "a.prt", "b.rpt"}, in, out).value();
  EXPECT_EQ("a.prt", two_names.input_name);
  EXPECT_EQ("b.rpt", two_names.output_name);
  EXPECT_EQ("", two_names.accession);
  const std::vector<std::string> four = {"zeptor", "a.prt", "b.rpt", "GPS1040"};
  EXPECT_EQ("GPS1040", getParameters(four, in, out).value().accession);
  // None of these counts yields parameters; 0 words lack even the program's name.
  for (size_t other : {0u, 2u, 5u, 6u}) {
    std::vector<std::string> words(other, "x");
    EXPECT_FALSE(getParameters(words, in, out).has_value()) << other;
  }
  // Nothing was prompted, as the words alone gave the parameters.
  EXPECT_EQ("", out.str());
}

TEST(CommandLineTest, ReadsOneWordPerPrompt) {
  // The space splits "my input.prt" into two names, so "y" answers the question and "JOB" becomes
  // the accession, leaving "7" unread.
  std::istringstream in("my input.prt y JOB 7");
  std::ostringstream out;
  const RunParameters params = askParameters(in, out);
  EXPECT_EQ("my", params.input_name);
  EXPECT_EQ("input.prt", params.output_name);
  EXPECT_EQ("JOB", params.accession);
}

}  // namespace
