// klvr-rules --help against klvr-rules(1), the command's reference: the help lists the commands of the
// page's synopsis as the synopsis spells them, in its order, and the page describes each of them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace klvr::test {
namespace {

using TLines = std::vector<std::string>;

TLines Lines(const std::string& text) {
  TLines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Text with the escapes of the page as the characters they show: fonts and break points left out.
std::string WithoutEscapes(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      shown += text[i];
      continue;
    }
    const char escape = text[++i];
    if (escape == 'f') {
      ++i;  // the font's letter
    } else if (escape == '-') {
      shown += '-';
    } else if (escape == 'e') {
      shown += '\\';
    } else if (escape != '&' && escape != '%' && escape != ':') {
      shown += std::string{'\\', escape};  // shown as written, so that a comparison names it
    }
  }
  return shown;
}

// The arguments of a request line (".B a b"): words, or a quoted text with its blanks.
TLines Arguments(std::string_view line) {
  TLines arguments;
  std::size_t at = line.find(' ');
  while (at != std::string_view::npos && (at = line.find_first_not_of(' ', at)) != std::string_view::npos) {
    const bool quoted = line[at] == '"';
    const std::size_t start = at + (quoted ? 1 : 0);
    const std::size_t end = line.find(quoted ? '"' : ' ', start);
    arguments.emplace_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    at = end == std::string_view::npos ? end : end + 1;
  }
  return arguments;
}

// What a line of the page shows: a font request's arguments, joined by blanks for one font (".B") and
// with nothing between them where the fonts alternate (".BR"); other requests show nothing.
std::string Shown(const std::string& line) {
  if (!line.starts_with('.')) return WithoutEscapes(line);
  const std::string request = line.substr(1, line.find(' ') - 1);
  const bool oneFont = request == "B" || request == "I";
  const bool alternating = request.size() == 2 && request.find_first_not_of("BIR") == std::string::npos;
  if (!oneFont && !alternating) return "";
  std::string shown;
  for (const std::string& argument : Arguments(line)) shown += (oneFont && !shown.empty() ? " " : "") + argument;
  return WithoutEscapes(shown);
}

TLines Section(const std::string& page, const std::string& name) {
  TLines section;
  bool inside = false;
  for (const std::string& line : Lines(page)) {
    if (line.starts_with(".SH ")) {
      inside = line == ".SH " + name;
    } else if (inside) {
      section.push_back(line);
    }
  }
  return section;
}

// The synopsis's lines, which ".br" ends, without the program's name.
TLines Synopsis(const std::string& page) {
  TLines commands{""};
  for (const std::string& line : Section(page, "SYNOPSIS")) {
    if (line == ".br") {
      commands.emplace_back();
    } else if (const std::string shown = Shown(line); !shown.empty()) {
      commands.back() += (commands.back().empty() ? "" : " ") + shown;
    }
  }
  for (std::string& command : commands) {
    if (command.starts_with("klvr-rules ")) command.erase(0, std::string_view("klvr-rules ").size());
  }
  return commands;
}

// The tags of the COMMANDS section's paragraphs, leaving out those of a nested list (dump's formats).
TLines CommandTags(const std::string& page) {
  TLines tags;
  int depth = 0;
  bool tagNext = false;
  for (const std::string& line : Section(page, "COMMANDS")) {
    if (tagNext && depth == 0) tags.push_back(Shown(line));
    tagNext = line == ".TP";
    depth += line == ".RS" ? 1 : line == ".RE" ? -1 : 0;
  }
  return tags;
}

// The help's commands: each line indented by two blanks, up to the blanks before its summary.
TLines HelpCommands(const std::string& help) {
  TLines commands;
  for (const std::string& line : Lines(help)) {
    if (line.starts_with("  ") && line.size() > 2 && line[2] != ' ') commands.push_back(line.substr(2, line.find("  ", 2) - 2));
  }
  return commands;
}

TEST(Usage, ListsTheCommandsOfTheManPage) {
  const TTempDir output;
  const TRun help = RunProgram(KLVR_RULES_TOOL, {"--help"}, output.Path());
  ASSERT_EQ(help.Status, 0) << help.Err;
  const std::string page = ReadBytes(KLVR_RULES_MAN_PAGE);
  const TLines commands = HelpCommands(help.Out);
  ASSERT_FALSE(commands.empty()) << help.Out;
  EXPECT_EQ(commands, Synopsis(page));
  EXPECT_EQ(commands, CommandTags(page));
}

}  // namespace
}  // namespace klvr::test
