/*
 * Checks that a lone --version or --help gets a text to print, and that other arguments get no
 * answer, which leaves the start of the window to go on.
 */
#include "editor/command_line.h"

#include <gtest/gtest.h>

#include "rules/program_version.h"

namespace klvr {
namespace {

TEST(CommandLine, AnswersItsOnlyArgumentsAndStartsTheWindowOtherwise) {
  EXPECT_EQ(CommandLineAnswer(1, "--version"), std::string("klvr-ie ") + kProgramVersion + "\n");
  const std::optional<std::string> help = CommandLineAnswer(1, "--help");
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->starts_with("Usage: klvr-ie [--help | --version]\n"));
  EXPECT_NE(help->find("  --version  show the program's version\n"), std::string::npos);
  // No argument, one too many, wrong case, an unknown option and an empty one.
  for (const auto& [count, argument] : {std::pair(0, ""), std::pair(2, "--help"), std::pair(1, "--HELP"),
                                        std::pair(1, "-platform"), std::pair(1, "")}) {
    EXPECT_FALSE(CommandLineAnswer(count, argument)) << count << " " << argument;
  }
}

}  // namespace
}  // namespace klvr
