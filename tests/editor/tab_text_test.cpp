// Spreadsheet text: the cells a block holds, quoted cells with their tabs, line ends and doubled quotes,
// and the quoting that copies them back.
#include "editor/tab_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/field_text.h"

namespace klvr {
namespace {

constexpr TBlockBound kRoomy{100, 100};

struct TBlockCase {
  std::u16string Text;
  std::vector<TTabLine> Lines;
};

TEST(TabText, ABlockIsLinesOfTabSeparatedCells) {
  for (const TBlockCase& block : {
           TBlockCase{u"", {}},
           TBlockCase{u"5", {{u"5"}}},
           TBlockCase{u"1\t2\r\n3\t4\r\n", {{u"1", u"2"}, {u"3", u"4"}}},  // the last line end ends no line
           TBlockCase{u"1\n2\n", {{u"1"}, {u"2"}}},
           TBlockCase{u"1\r2", {{u"1"}, {u"2"}}},
           TBlockCase{u"1\r\n\r\n", {{u"1"}}},  // empty lines at the end, as many programs write one more
           TBlockCase{u"1\n\n\r\n\r", {{u"1"}}},
           TBlockCase{u"\r\n\r\n", {{u""}}},  // an empty cell copied, with one more line end
           TBlockCase{u"1\r\n\r\n2\r\n", {{u"1"}, {u""}, {u"2"}}},  // an empty line inside the block stays
           TBlockCase{u"1\r\n\t\r\n", {{u"1"}, {u"", u""}}},
           TBlockCase{u"\t\r\n", {{u"", u""}}},
           TBlockCase{u"\"x\"\"\ty\"", {{u"x\"\ty"}}},  // a doubled quote inside a quoted cell: one cell
           TBlockCase{u"5\"\t6\"", {{u"5\"", u"6\""}}},  // a quote in the middle of a cell opens nothing
           TBlockCase{u"\"a\r\nb\"\tc\r\n", {{u"a\r\nb", u"c"}}},
           TBlockCase{u"\"\"\t\"", {{u"", u""}}},  // a quote left open runs to the end
           TBlockCase{u"\"open\t1\r\n", {{u"open\t1\r\n"}}},
       }) {
    EXPECT_EQ(TabBlock(block.Text, kRoomy), block.Lines) << FieldBytes(block.Text, "");
  }
}

TEST(TabText, ACellIsQuotedWhereItHoldsATabALineEndOrAQuoteAndReadsBackAsItWas) {
  for (const std::u16string cell : {u"", u"40", u"Cost \u00B7 game", u"5\t6", u"a\r\nb", u"x\"y", u"\"", u"end\n"}) {
    const std::u16string line = TabLine({cell, u"7"});
    EXPECT_EQ(TabBlock(line, kRoomy), (std::vector<TTabLine>{{cell, u"7"}})) << FieldBytes(cell, "");
  }
  EXPECT_EQ(QuotedCell(u"40"), u"40");
  EXPECT_EQ(QuotedCell(u"x\"y"), u"\"x\"\"y\"");
  EXPECT_EQ(TabLine({u"1", u"a\tb", u""}), u"1\t\"a\tb\"\t\r\n");
}

// The bound holds however the text ends: a tab or a line end inside quotes counts for nothing.
TEST(TabText, ABlockOfMoreLinesOrCellsThanTheBoundIsRefused) {
  struct TBoundCase {
    std::u16string Text;
    bool Refused;
  };
  const TBlockBound bound{2, 3};
  for (const TBoundCase& block : {
           TBoundCase{u"1\t2\t3\r\n4\t5\t6\r\n", false},
           TBoundCase{u"1\t2\t3\r\n4\t5\t6", false},
           TBoundCase{u"1\r\n2\r\n3", true},
           TBoundCase{u"1\r\n2\r\n\r\n", true},  // counted before its empty lines are dropped
           TBoundCase{u"1\t2\t3\t4", true},
           TBoundCase{u"1\t2\t3\t", true},
           TBoundCase{u"\"1\t2\t3\t4\r\n5\r\n6\"", false},
           TBoundCase{std::u16string(10 << 20, u'\n'), true},  // 10 MiB of line ends
       }) {
    const std::optional<std::vector<TTabLine>> lines = TabBlock(block.Text, bound);
    EXPECT_EQ(!lines, block.Refused) << FieldBytes(block.Text.substr(0, 40), "");
    if (lines) {
      EXPECT_LE(lines->size(), bound.Lines);
      for (const TTabLine& line : *lines) EXPECT_LE(line.size(), bound.Cells);
    }
  }
  EXPECT_FALSE(TabBlock(u"1", {0, 1}));
}

}  // namespace
}  // namespace klvr
