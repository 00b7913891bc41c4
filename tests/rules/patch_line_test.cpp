// The balance patch's lines: every byte escaped and back, only the four escapes taken, each change and note
// on a line of its own that reads back as it was written, and the lines that are neither refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/patch_line.h"
#include "tests/rules/rules_fixture.h"

namespace klvr::test {
namespace {

std::string EveryByte() {
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  return everyByte;
}

// A patch as an editor on Windows saves it: a byte order mark before it and CR LF line ends.
std::string AsSavedOnWindows(std::string_view patch) {
  std::string text = "\xEF\xBB\xBF";
  for (const char c : patch) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

// Texts that the line's tabs, its line end or a backslash could be mistaken in.
std::vector<std::string> Texts() {
  return {"", "550", "4\t0", "\t", "\\", "\\\\", "\\t", "ends in \\", "\r", "\n", "\r\n", "1\r\n2\n\r",
          std::string(5000, '\t') + std::string(5000, '\\') + std::string(70000, 'x') + "\r\n", EveryByte()};
}

TEST(PatchLine, EveryByteComesBackAndOnlyTheFourEscapesAreTaken) {
  const std::string everyByte = EveryByte();
  const std::string escaped = EscapePatchText(everyByte);
  EXPECT_EQ(escaped.find_first_of("\t\r\n"), std::string::npos);
  EXPECT_EQ(UnescapePatchText(escaped), everyByte);
  for (const std::string_view text : {"1\\", "\\q", "a\\0"}) {
    EXPECT_EQ(ErrorOf([&] { UnescapePatchText(text); }),
              "a backslash must begin \\t (a tab), \\\\ (a backslash), \\r or \\n")
        << text;
  }
}

// A message shows every byte and keeps its end: a NUL byte would end it.
TEST(PatchLine, AQuotedTextShowsTheBytesThatAreNoTextEscaped) {
  const struct {
    std::string Text;
    std::string Quoted;
  } cases[] = {
      {"", "''"},
      {"550 ;x", "'550 ;x'"},
      {std::string("1\0", 2), "'1\\x00'"},
      {std::string("\0\0", 2), "'\\x00\\x00'"},
      {"a\\b", "'a\\\\b'"},
      {"\t\r\n", "'\\t\\r\\n'"},
      {"\x01\x1a\x1b\x1f\x7f", "'\\x01\\x1A\\x1B\\x1F\\x7F'"},
      {"\x80\xe9\xff", "'\x80\xe9\xff'"},  // Windows-1252 text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Quoted(c.Text), c.Quoted) << testing::PrintToString(c.Text);
    EXPECT_EQ("'" + Escaped(c.Text) + "'", c.Quoted);
  }
  const std::string quoted = Quoted(EveryByte());
  EXPECT_EQ(quoted.find('\0'), std::string::npos);
  // Two quotes; 29 control bytes and DEL four bytes long, a tab, a CR, an LF and a backslash two.
  EXPECT_EQ(quoted.size(), 2 + 256 + 30 * 3 + 4);
}

TEST(PatchLine, AChangeComesBackFromItsLine) {
  for (const std::string& text : Texts()) {
    const std::string reversed(text.rbegin(), text.rend());
    const std::string line = ChangeLine({"HBuzzsaw", "Cost", text, reversed});
    SCOPED_TRACE(line.substr(0, 40));
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    const std::pair<std::string, std::size_t> patches[] = {{line, 1}, {AsSavedOnWindows(line), 1}, {line + line, 2}};
    for (const auto& [patch, lineCount] : patches) {
      const std::vector<std::string_view> lines = PatchLines(patch);
      ASSERT_EQ(lines.size(), lineCount);
      for (const std::string_view read : lines) {
        const std::optional<TChangeLine> change = SplitChangeLine(read);
        ASSERT_TRUE(change);
        EXPECT_EQ(UnescapePatchText(change->Key), "HBuzzsaw");
        EXPECT_EQ(UnescapePatchText(change->Field), "Cost");
        EXPECT_EQ(UnescapePatchText(change->Old), text);
        EXPECT_EQ(UnescapePatchText(change->New), reversed);
      }
    }
  }
}

// A note is for the reader: its text as a message shows it, its bytes that are no text escaped.
TEST(PatchLine, ANoteIsALineThatStandsForNothing) {
  for (const std::string& text : Texts()) {
    const std::string line = NoteLine(text);
    EXPECT_TRUE(line.starts_with("# "));
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(line.substr(2, line.size() - 3), Escaped(text));
    EXPECT_TRUE(std::none_of(line.begin(), line.end() - 1, [](char c) { return c >= 0 && c < 0x20; }));
    const std::string patch = AsSavedOnWindows(line);
    const std::vector<std::string_view> lines = PatchLines(patch);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(SplitChangeLine(lines[0]));
  }
}

TEST(PatchLine, BlankLinesAndNotesAsEditorsSaveThem) {
  for (const std::string_view line : {"", " ", "\t \t", "#", "#HBuzzsaw\tCost\t1\t2", "  # a note", "\t#\tx"}) {
    EXPECT_FALSE(SplitChangeLine(line)) << line;
  }
  EXPECT_TRUE(PatchLines("").empty());
  EXPECT_TRUE(PatchLines("\n").empty());
  EXPECT_TRUE(PatchLines("\xEF\xBB\xBF").empty());
  EXPECT_EQ(PatchLines("a\n\r\n\nb"), (std::vector<std::string_view>{"a", "", "", "b"}));
}

TEST(PatchLine, ALineOfOtherThanFourTextsIsRefused) {
  for (const std::string_view line : {"HBuzzsaw", "HBuzzsaw\tCost\t550", "HBuzzsaw\tCost\t550\t600\t",
                                      "HBuzzsaw Cost 550 600", "\tHBuzzsaw\tCost\t550\t600"}) {
    EXPECT_EQ(ErrorOf([&] { SplitChangeLine(line); }),
              "expected KEY, FIELD, OLD VALUE and NEW VALUE separated by tabs, or a note beginning with #")
        << line;
  }
}

}  // namespace
}  // namespace klvr::test
