// Spreadsheet text: the cells a block holds, quoted cells with their tabs, line ends and doubled quotes,
// and the quoting that copies them back.
#include "editor/tab_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/field_text.h"

namespace klvr {
namespace {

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
           TBlockCase{u"1\r\n\r\n", {{u"1"}, {u""}}},  // an empty line before the last line end stays
           TBlockCase{u"\t\r\n", {{u"", u""}}},
           TBlockCase{u"\"x\"\"\ty\"", {{u"x\"\ty"}}},  // a doubled quote inside a quoted cell: one cell
           TBlockCase{u"5\"\t6\"", {{u"5\"", u"6\""}}},  // a quote in the middle of a cell opens nothing
           TBlockCase{u"\"a\r\nb\"\tc\r\n", {{u"a\r\nb", u"c"}}},
           TBlockCase{u"\"\"\t\"", {{u"", u""}}},  // a quote left open runs to the end
           TBlockCase{u"\"open\t1\r\n", {{u"open\t1\r\n"}}},
       }) {
    EXPECT_EQ(TabBlock(block.Text), block.Lines) << FieldBytes(block.Text, "");
  }
}

TEST(TabText, ACellIsQuotedWhereItHoldsATabALineEndOrAQuoteAndReadsBackAsItWas) {
  for (const std::u16string cell : {u"", u"40", u"Cost \u00B7 game", u"5\t6", u"a\r\nb", u"x\"y", u"\"", u"end\n"}) {
    const std::u16string line = TabLine({cell, u"7"});
    EXPECT_EQ(TabBlock(line), (std::vector<TTabLine>{{cell, u"7"}})) << FieldBytes(cell, "");
  }
  EXPECT_EQ(QuotedCell(u"40"), u"40");
  EXPECT_EQ(QuotedCell(u"x\"y"), u"\"x\"\"y\"");
  EXPECT_EQ(TabLine({u"1", u"a\tb", u""}), u"1\t\"a\tb\"\t\r\n");
}

}  // namespace
}  // namespace klvr
