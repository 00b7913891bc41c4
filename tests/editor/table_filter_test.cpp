// The filter's grammar: words in any case, "-" before what leaves rows out, conditions on the value columns,
// and the reasons a text cannot be read; no table.
#include "editor/table_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/field_text.h"

namespace klvr {
namespace {

// Three rows as the table would have them: a tank, a structure with no speed, a unit never read.
const std::vector<TFilterRow> kRows{
    {u"Harkonnen", u"Vehicles", u"Assault tank", {"630", "900", "4", "1500"}},
    {u"Harkonnen", u"Structures", u"Palace", {"1600", "-12", std::nullopt, "tough"}},
    {u"Ordos", u"Vehicles", u"Raider", {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
};

struct TKept {
  std::u16string Text;
  std::vector<bool> Kept;  // of kRows
};

TEST(TableFilter, EveryWordAndConditionMustHoldAndADashLeavesOut) {
  for (const TKept& filter : {
           TKept{u"", {true, true, true}},
           TKept{u"   ", {true, true, true}},
           TKept{u"HARKONNEN", {true, true, false}},
           TKept{u"harkonnen vehicles", {true, false, false}},
           TKept{u"vehicles", {true, false, true}},
           TKept{u"vehicles -tank", {false, false, true}},
           TKept{u"-", {true, true, true}},  // a word begun
           TKept{u"-structures", {true, false, true}},
           TKept{u"ault ta", {true, false, false}},  // parts of a name, each anywhere
           TKept{u"cost>600", {true, true, false}},  // a unit never read meets no condition
           TKept{u"cost>=630", {true, true, false}},
           TKept{u"cost<630", {false, false, false}},
           TKept{u"cost<=630", {true, false, false}},
           TKept{u"cost=1600", {false, true, false}},
           TKept{u"cost==1600", {false, true, false}},
           TKept{u"cost!=1600", {true, false, false}},
           TKept{u"COST > 600", {true, true, false}},
           TKept{u"cost >600", {true, true, false}},
           TKept{u"cost> +600", {true, true, false}},
           TKept{u"cost>=1000 -structures", {false, false, false}},
           TKept{u"-cost>=1000", {true, false, true}},  // leaves out those that meet it
           TKept{u"buildtime<0", {false, true, false}},
           TKept{u"Build time < 0", {false, true, false}},
           TKept{u"BUILD TIME>=-12 harkonnen", {true, true, false}},
           TKept{u"speed=4", {true, false, false}},
           TKept{u"speed!=0", {true, false, false}},  // no speed is no number
           TKept{u"health>0", {true, false, false}},  // "tough" is no number
           TKept{u"health>-99999999999999999999999", {true, false, false}},  // any length
           TKept{u"cost<99999999999999999999999", {true, true, false}},
           TKept{u"cost=0630", {true, false, false}},  // by value
       }) {
    const TFilterReading reading = ReadFilter(filter.Text);
    EXPECT_EQ(FieldBytes(reading.Error, ""), "") << FieldBytes(filter.Text, "");
    for (std::size_t i = 0; i < kRows.size(); ++i) {
      EXPECT_EQ(Keeps(reading.Filter, kRows[i]), filter.Kept[i]) << FieldBytes(filter.Text, "") << " row " << i;
    }
  }
}

struct TUnread {
  std::u16string Text;
  std::u16string Error;
};

TEST(TableFilter, ATextThatCannotBeReadSaysWhyNamingTheTerm) {
  for (const TUnread& filter : {
           TUnread{u"cost>abc", u"cost>abc: \"abc\" is no number"},
           TUnread{u"tank cost>5.5", u"cost>5.5: \"5.5\" is no whole number"},
           TUnread{u"cost>", u"cost>: no number after \">\""},
           TUnread{u"cost >", u"cost>: no number after \">\""},
           TUnread{u"size>5", u"size>5: \"size\" is no value column (Cost, Build time, Speed, Health)"},
           TUnread{u"house=Ordos", u"house=Ordos: \"house\" is no value column (Cost, Build time, Speed, Health)"},
           TUnread{u">5", u">5: no column before \">\""},
           TUnread{u"cost=>5", u"cost=>5: \"=>\" is no comparison (<, <=, >, >=, =, !=)"},
           TUnread{u"cost<>5", u"cost<>5: \"<>\" is no comparison (<, <=, >, >=, =, !=)"},
           TUnread{u"cost!5", u"cost!5: \"!\" is no comparison (<, <=, >, >=, =, !=)"},
           TUnread{u"cost>+-5", u"cost>+-5: \"+-5\" is no whole number"},
           TUnread{u"-speed<x", u"speed<x: \"x\" is no number"},
       }) {
    const TFilterReading reading = ReadFilter(filter.Text);
    EXPECT_EQ(FieldBytes(reading.Error, ""), FieldBytes(filter.Error, "")) << FieldBytes(filter.Text, "");
    EXPECT_TRUE(reading.Filter.Terms.empty());
  }
}

}  // namespace
}  // namespace klvr
