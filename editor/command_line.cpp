/*
 * Chooses the answer to a lone "--version" or "--help" and returns it as text, leaving the
 * printing to the caller.
 */
#include "editor/command_line.h"

#include "rules/program_version.h"

namespace klvr {

std::optional<std::string> CommandLineAnswer(int argumentCount, std::string_view onlyArgument) {
  // The count is checked first, so "--help" together with a second argument gets no answer, and
  // onlyArgument matters only when there is exactly one.
  if (argumentCount != 1) return std::nullopt;
  if (onlyArgument == "--version") return std::string("klvr-ie ") + kProgramVersion + "\n";
  if (onlyArgument != "--help") return std::nullopt;
  return "Usage: klvr-ie [--help | --version]\n"
         "\n"
         "Edits the unit rules of Kelvar in a window. It works in the folder it is started in: it reads\n"
         "rules.txt there at start-up, and \"Save file\" writes Rules.txt there. \"Read from kelvar\" and\n"
         "\"Save to kelvar\" work on the game's Rules.txt, in the data folder the game's registry entry\n"
         "names. See klvr-ie(1).\n"
         "\n"
         "  --help     show this text\n"
         "  --version  show the program's version\n";
}

}  // namespace klvr
