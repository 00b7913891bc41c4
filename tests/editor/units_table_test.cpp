// The table of all units with no window: its rows and names, the sort and the filter, cell edits, the
// comparisons with each source, "Take compared", "Change by...", copy and paste, and the pages that
// follow each change.
#include "editor/units_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/error_text.h"
#include "editor/field_text.h"
#include "game/ansi_text.h"
#include "rules/units_csv.h"
#include "tests/editor/fake_panel.h"

namespace klvr {
namespace {

using test::ReadBytes;

// The source line ends with the time the compared file was read (", read at 06:41:10"): the line before it.
std::u16string WithoutReadTime(const std::u16string& line) {
  constexpr std::u16string_view kReadAt = u", read at ";
  constexpr std::size_t kTime = 8;
  const std::size_t at = line.size() - std::min(line.size(), kReadAt.size() + kTime);
  const std::u16string time = line.substr(at + kReadAt.size());
  const bool timed = line.substr(at, kReadAt.size()) == kReadAt && time.size() == kTime && time[2] == u':' &&
                     time[5] == u':' && std::isdigit(time[0]) && std::isdigit(time[7]);
  EXPECT_TRUE(timed) << "no time of reading: " << FieldBytes(line, "");
  return timed ? line.substr(0, at) : line;
}
using test::TEditorWithPanels;
using test::TWorkingFolder;
using test::WriteBytes;

constexpr int kScout = 0, kKindjal = 1, kLightInfantry = 2, kSandBike = 5, kHarvester = 86;

// The window over the table: what it was told to show, and the path its open dialog gives.
class TFakeUnitsView : public TUnitsView {
 public:
  void ShowTable() override { ++TableShown; }
  void ShowTitle(std::u16string_view title) override { Title = title; }
  void ShowSourceLine(std::u16string_view text) override { SourceLine = text; }
  void ShowFoot(std::u16string_view text) override { Foot = text; }
  std::optional<std::filesystem::path> AskRulesPath(const std::filesystem::path& folder) override {
    DialogFolder = folder;
    return RulesPath;
  }

  int TableShown = 0;
  std::u16string Title, SourceLine, Foot;
  std::filesystem::path DialogFolder;
  std::optional<std::filesystem::path> RulesPath;
};

struct TSection {
  int Unit;
  std::string Lines;  // the value lines, each ending in CR LF
};

std::string Sections(const std::vector<TSection>& sections) {
  TUnitCatalog catalog;
  BuildCatalog(catalog);
  std::string text = "; rules\r\n";
  for (const TSection& section : sections) text += catalog.at(section.Unit).Header + "\r\n" + section.Lines;
  return text;
}

std::string Values(const std::string& cost, const std::string& buildTime, const std::string& speed,
                   const std::string& health) {
  return "Cost = " + cost + "\r\nBuildTime = " + buildTime + "\r\nSpeed = " + speed + "\r\nHealth = " + health + "\r\n";
}

const std::string kRules = Sections({{kScout, Values("40", "120", "4", "120")},
                                     {kKindjal, Values("90", "240", "100", "260")},
                                     {kLightInfantry, Values("15", "-15", "7", "tough")},
                                     {kSandBike, Values("25", "60", "0", "-25")}});

class UnitsTable : public ::testing::Test {
 protected:
  UnitsTable() { Start(kRules); }
  void Start(const std::string& rules) {
    WriteBytes(folder / "Rules.txt", rules);
    Core().ReadStartupRules();
    Table().AttachView(&view);
  }
  TMainEditor& Core() { return editor.Editor; }
  TUnitsTable& Table() { return Core().UnitsTable(); }
  int Column(std::u16string_view caption) {
    const std::vector<TTableColumn>& columns = Table().Columns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
      if (columns[i].Caption == caption) return i;
    }
    throw std::logic_error("no such column");
  }
  int At(TColumnId column) { return Table().ColumnIndex(column).value(); }
  int ColumnCount() { return static_cast<int>(Table().Columns().size()); }
  int RowOf(int unit) {
    for (int row = 0; row < Table().RowCount(); ++row) {
      if (Table().UnitOfRow(row) == unit) return row;
    }
    throw std::logic_error("the unit shows in no row");
  }
  std::u16string Text(int unit, std::u16string_view column) { return Table().CellText(RowOf(unit), Column(column)); }
  TTableCell Cell(int unit, std::u16string_view column) { return {RowOf(unit), Column(column)}; }
  std::vector<int> Units() {
    std::vector<int> units;
    for (int row = 0; row < Table().RowCount(); ++row) units.push_back(Table().UnitOfRow(row));
    return units;
  }
  const TUnit& Current(int unit) { return Core().Records().CurrentUnits.at(unit); }
  // The box of an error the call raises, or what says there was none.
  template <class F>
  std::u16string BoxOf(F call) {
    try {
      call();
    } catch (const std::exception&) {
      return ErrorBoxText(std::current_exception());
    }
    return u"no error";
  }

  TWorkingFolder folder;
  TEditorWithPanels editor;
  TFakeUnitsView view;
};

TEST_F(UnitsTable, RowsAreTheCatalogsUnitsInItsOrderUnderTheirPagesNames) {
  ASSERT_EQ(Table().RowCount(), 88);
  std::vector<std::u16string> captions;
  for (const TTableColumn& column : Table().Columns()) captions.push_back(column.Caption);
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"House", u"Category", u"Unit", u"Cost", u"Build time", u"Speed",
                                                   u"Health"}));
  struct TNames {
    int Unit;
    std::u16string House, Category, Name;
  };
  for (const TNames& row : {TNames{kScout, u"Atreides", u"Infantry", u"Scout"},
                            TNames{kSandBike, u"Atreides", u"Vehicles", u"Sand bike"},
                            TNames{31, u"Harkonnen", u"Vehicles", u"Buzzsaw"},
                            TNames{63, u"Ordos", u"Air", u"AA mine"},
                            TNames{77, u"Subhouses", u"Fremen", u"Fedaykin"},
                            TNames{83, u"Subhouses", u"Sardauker", u"Imperial sardaukar elite"},
                            TNames{kHarvester, u"General", u"Units", u"Harvester"}}) {
    EXPECT_EQ(Table().UnitOfRow(row.Unit), row.Unit);
    EXPECT_EQ(Table().CellText(row.Unit, At(TColumnId::House)), row.House);
    EXPECT_EQ(Table().CellText(row.Unit, At(TColumnId::Category)), row.Category);
    EXPECT_EQ(Table().CellText(row.Unit, At(TColumnId::Unit)), row.Name);
  }
  EXPECT_EQ(Text(kScout, u"Cost"), u"40");
  EXPECT_EQ(Text(kKindjal, u"Speed"), u"100");
  EXPECT_EQ(Text(kLightInfantry, u"Health"), u"tough");
  EXPECT_EQ(view.Title, u"All units - KLVR-IE");
  EXPECT_EQ(view.SourceLine, u"");
}

// The descriptor table's order, a compared value beside its own while comparing; found by id, never by place.
TEST_F(UnitsTable, TheColumnsShowInTheDescriptorTablesOrderAndAreFoundByTheirIds) {
  const auto ids = [&] {
    std::vector<TColumnId> shown;
    for (const TTableColumn& column : Table().Columns()) shown.push_back(column.Id);
    return shown;
  };
  using enum TColumnId;
  EXPECT_EQ(ids(), (std::vector<TColumnId>{House, Category, Unit, Cost, BuildTime, Speed, Health}));
  EXPECT_EQ(Table().ColumnIndex(ComparedSpeed), std::nullopt);
  Table().CompareWith(TCompareSource::LastRead);
  EXPECT_EQ(ids(), (std::vector<TColumnId>{House, Category, Unit, Cost, ComparedCost, BuildTime, ComparedBuildTime,
                                           Speed, ComparedSpeed, Health, ComparedHealth}));
  EXPECT_EQ(Table().Columns()[At(ComparedSpeed)].Caption, u"Speed \u00B7 last read");
  EXPECT_EQ(Table().Descriptor(At(ComparedSpeed)).Field, TField::Speed);
  EXPECT_FALSE(Table().Editable(RowOf(kScout), At(ComparedSpeed)));
  EXPECT_EQ(Table().Descriptor(At(Unit)).Alignment, TColumnAlignment::Left);
  EXPECT_EQ(Table().Descriptor(At(Health)).Alignment, TColumnAlignment::Right);
  EXPECT_EQ(ValueColumn(TField::BuildTime, TColumnKind::ComparedValue), ComparedBuildTime);
  Table().SortBy(At(ComparedSpeed));
  EXPECT_EQ(Table().SortColumn(), At(ComparedSpeed));
  Table().StopComparing();  // a sort by a compared column goes with it
  EXPECT_EQ(Table().SortColumn(), std::nullopt);
}

TEST_F(UnitsTable, AUnitNeverReadIsGreyedEmptyAndTakesNoEdit) {
  for (int column = 0; column < ColumnCount(); ++column) {
    EXPECT_TRUE(Table().Look(kHarvester, column).Greyed);
    EXPECT_FALSE(Table().Look(kScout, column).Greyed);
    EXPECT_FALSE(Table().Editable(kHarvester, column));
    EXPECT_EQ(Table().Editable(kScout, column), IsValueColumn(Table().Columns()[column].Id));
  }
  EXPECT_EQ(Text(kHarvester, u"Cost"), u"");
  EXPECT_EQ(Text(kHarvester, u"Speed"), u"");
  EXPECT_EQ(BoxOf([&] { Table().EditCell(RowOf(kHarvester), Column(u"Cost"), u"5"); }),
            u"The section of General Harvester was never read.");
  EXPECT_EQ(BoxOf([&] { Table().EditCell(RowOf(kScout), Column(u"Unit"), u"5"); }), u"The Unit column takes no value.");
  EXPECT_FALSE(IsLoaded(Current(kHarvester)));
}

// Costs of every kind: whole numbers (one of them longer than any machine number, one padded with
// zeros onto the heap), other texts, empty ones and units never read.
// A structure's section has no Speed line: a save could not write one, so the table takes no value
// there, by any way in, and names the cell.
TEST_F(UnitsTable, AFieldWithoutALineShowsAsHavingNoneAndRefusesEveryWayIn) {
  constexpr int kPalace = 24;
  const std::string palace = "Cost = 1000\r\nBuildTime = 900\r\nHealth = 3000\r\n";
  Start(Sections({{kScout, Values("40", "120", "4", "120")}, {kPalace, palace}}));
  const TCellLook look = Table().Look(RowOf(kPalace), Column(u"Speed"));
  EXPECT_TRUE(look.Greyed && look.NoLine);
  EXPECT_EQ(look.Description, u"no Speed line in Rules.txt");
  EXPECT_FALSE(Table().Editable(RowOf(kPalace), Column(u"Speed")));
  EXPECT_TRUE(Table().Editable(RowOf(kPalace), Column(u"Cost")));
  EXPECT_FALSE(Table().Look(RowOf(kPalace), Column(u"Cost")).Greyed);

  WriteBytes(folder / "other.txt", Sections({{kPalace, Values("1000", "900", "3", "3000")}}));
  view.RulesPath = folder / "other.txt";
  Table().CompareWith(TCompareSource::File);
  const std::u16string noLine = u"Atreides Palace Speed has no line in Rules.txt to save a value to.";
  struct TCase {
    const char* What;
    std::function<void()> Do;
    std::u16string Box;
  };
  const TCase cases[] = {
      {"edit", [&] { Table().EditCell(RowOf(kPalace), Column(u"Speed"), u"5"); }, noLine},
      {"paste", [&] { Table().Paste(Cell(kPalace, u"Speed"), u"5"); },
       u"Nothing was pasted; these cells refuse their values:\n" + noLine},
      {"take", [&] { Table().TakeCompared({Cell(kPalace, u"Speed")}); },
       u"Nothing was taken; these cells have no compared value to take:\n" + noLine},
      {"take of the row", [&] { Table().TakeCompared({Cell(kPalace, u"Unit")}); },
       u"Nothing was taken; these cells have no compared value to take:\n" + noLine},
  };
  for (const TCase& refused : cases) {
    EXPECT_EQ(BoxOf(refused.Do), refused.Box) << refused.What;
    EXPECT_FALSE(Current(kPalace).Held.Has(TField::Speed)) << refused.What;
    EXPECT_EQ(Current(kPalace).Cost, "1000") << refused.What;
    EXPECT_FALSE(Core().CanUndo()) << refused.What;
  }

  // Change by passes it over, as a cell that holds no value.
  const std::vector<TTableCell> row{Cell(kPalace, u"Cost"), Cell(kPalace, u"Speed")};
  EXPECT_EQ(Table().BulkPreview(row, {TBulkKind::Add, u"1"}),
            u"Atreides Palace Cost: 1000 \u2192 1001\nNot changed: 1 cell has no line in Rules.txt");
  Table().ChangeBy(row, {TBulkKind::Add, u"1"});
  EXPECT_EQ(Current(kPalace).Cost, "1001");
  EXPECT_FALSE(Current(kPalace).Held.Has(TField::Speed));
  EXPECT_EQ(BoxOf([&] { Table().ChangeBy({Cell(kPalace, u"Speed")}, {TBulkKind::Add, u"1"}); }),
            u"Nothing was changed:\n1 cell has no line in Rules.txt.");
}

// The compared file has no Health line for the scout: the compared cell shows it has none, and its value
// is not taken for one.
TEST_F(UnitsTable, ACompareFileWithoutALineShowsItAndGivesNothingToTake) {
  WriteBytes(folder / "other.txt", Sections({{kScout, "Cost = 45\r\nBuildTime = 120\r\nSpeed = 4\r\n"}}));
  view.RulesPath = folder / "other.txt";
  Table().CompareWith(TCompareSource::File);
  const TCellLook compared = Table().Look(RowOf(kScout), Column(u"Health \u00B7 other.txt"));
  EXPECT_TRUE(compared.Greyed && compared.NoLine);
  EXPECT_EQ(compared.Description, u"no Health line in other.txt");
  EXPECT_EQ(Text(kScout, u"Health \u00B7 other.txt"), u"");
  EXPECT_EQ(Table().Look(RowOf(kScout), Column(u"Health")).Description,
            u"differs from other.txt, which has no line for it");
  EXPECT_EQ(BoxOf([&] { Table().TakeCompared({Cell(kScout, u"Unit")}); }),
            u"Nothing was taken; these cells have no compared value to take:\n"
            u"Atreides Scout Health has no line in other.txt to take.");
  EXPECT_EQ(Current(kScout).Health, "120");
  EXPECT_EQ(Current(kScout).Cost, "40");
  Table().TakeCompared({Cell(kScout, u"Cost")});
  EXPECT_EQ(Current(kScout).Cost, "45");
}

TEST_F(UnitsTable, NumbersSortByValueThenTextsByTheirBytesThenEmptyAndTiesKeepCatalogOrder) {
  const std::string padded = std::string(300, '0') + "7";
  Start(Sections({{0, "Cost = 40\r\nSpeed = 4\r\n"}, {1, "Cost = -5\r\nSpeed = 35\r\n"}, {2, "Cost = 9\r\nSpeed = 4.5\r\n"},
                  {3, "Cost = abc\r\nSpeed = 12\r\n"}, {4, "Cost = \r\n"}, {5, "Cost = 1200 ;c\r\n"}, {6, "Cost = 40\r\n"},
                  {7, "Cost = " + padded + "\r\n"}, {8, "Cost = 99999999999999999999999\r\n"}, {9, "Cost = ABC\r\n"}}));
  std::vector<int> empty{4};
  for (int unit = 10; unit < 88; ++unit) empty.push_back(unit);
  std::vector<int> up{1, 7, 2, 0, 6, 8, 5, 9, 3};
  up.insert(up.end(), empty.begin(), empty.end());
  std::vector<int> down = empty;
  down.insert(down.end(), {3, 9, 5, 8, 0, 6, 2, 7, 1});

  const int cost = Column(u"Cost");
  Table().SortBy(cost);
  EXPECT_EQ(Table().SortColumn(), cost);
  EXPECT_TRUE(Table().SortAscending());
  EXPECT_EQ(Units(), up);
  Table().SortBy(cost);
  EXPECT_FALSE(Table().SortAscending());
  EXPECT_EQ(Units(), down);

  Table().SortBy(Column(u"Speed"));  // another column sorts upwards first
  EXPECT_TRUE(Table().SortAscending());
  const std::vector<int> units = Units();
  EXPECT_EQ(std::vector<int>(units.begin(), units.begin() + 6), (std::vector<int>{5, 0, 2, 3, 1, 4}));
  EXPECT_EQ(units.back(), 87);
}

TEST_F(UnitsTable, NamesSortByTextInAnyCaseAndTiesKeepCatalogOrder) {
  Table().SortBy(Column(u"Unit"));
  std::vector<int> units = Units();
  EXPECT_EQ(std::vector<int>(units.begin(), units.begin() + 8), (std::vector<int>{63, 54, 11, 37, 62, 36, 12, 59}));
  Table().SortBy(Column(u"House"));
  units = Units();
  EXPECT_EQ(std::vector<int>(units.begin() + 24, units.begin() + 28), (std::vector<int>{24, 86, 87, 25}));
  Table().SortBy(Column(u"House"));
  units = Units();
  EXPECT_EQ(std::vector<int>(units.begin(), units.begin() + 3), (std::vector<int>{76, 77, 78}));
  EXPECT_EQ(units.back(), 24);
}

TEST_F(UnitsTable, TheFilterKeepsRowsWhoseHouseCategoryOrUnitHoldsTheTextInAnyCase) {
  struct TCase {
    std::u16string Text;
    std::vector<int> Units;  // the first ones
    int Rows;
  };
  for (const TCase& filter : {TCase{u"SCOUT", {0, 25, 51, 60}, 4}, TCase{u"harkonnen", {25, 26}, 26},
                              TCase{u"fremen", {76, 77}, 2}, TCase{u"units", {86, 87}, 2}, TCase{u"qq", {}, 0},
                              TCase{u"", {0, 1}, 88}}) {
    Table().Filter(filter.Text);
    EXPECT_EQ(Table().RowCount(), filter.Rows) << FieldBytes(filter.Text, "");
    const std::vector<int> units = Units();
    EXPECT_EQ(std::vector<int>(units.begin(), units.begin() + static_cast<int>(filter.Units.size())), filter.Units);
  }
  Table().Filter(u"infantry");  // the category's and two more
  Table().SortBy(Column(u"Cost"));  // the sort keeps the filter
  EXPECT_EQ(Table().RowCount(), 16);
  const std::vector<int> units = Units();
  EXPECT_EQ(std::vector<int>(units.begin(), units.begin() + 5), (std::vector<int>{2, 0, 1, 3, 4}));
}

// Words and conditions together; a text the table cannot read says why and keeps the rows of the last one.
TEST_F(UnitsTable, FilterWordsAndConditionsCombineAndATextNotReadKeepsTheLastOneRead) {
  struct TCase {
    std::u16string Text;
    std::vector<int> Units;
  };
  for (const TCase& filter : {TCase{u"cost>20", {kScout, kKindjal, kSandBike}},
                              TCase{u"cost > 20 -bike", {kScout, kKindjal}},
                              TCase{u"atreides speed=0", {kSandBike}},
                              TCase{u"health<0", {kSandBike}},  // "tough" is no number
                              TCase{u"build time<0 infantry", {kLightInfantry}}}) {
    Table().Filter(filter.Text);
    EXPECT_EQ(Units(), filter.Units) << FieldBytes(filter.Text, "");
    EXPECT_EQ(Table().FilterMessage(), u"");
  }
  Table().Filter(u"cost>20 -bike");
  const int shown = view.TableShown;
  Table().Filter(u"cost>abc");
  EXPECT_EQ(Units(), (std::vector<int>{kScout, kKindjal}));
  EXPECT_EQ(Table().FilterText(), u"cost>abc");
  EXPECT_EQ(Table().FilterMessage(), u"cost>abc: \"abc\" is no number");
  EXPECT_GT(view.TableShown, shown);  // which shows the message
  Table().Filter(u"cost>=90");
  EXPECT_EQ(Units(), (std::vector<int>{kKindjal}));
  EXPECT_EQ(Table().FilterMessage(), u"");
}

// The foot follows the selection and every change, and while comparing sums the compared values.
TEST_F(UnitsTable, TheFootSumsTheSelectedWholeNumbersAndFollowsTheSelectionAndTheValues) {
  const std::vector<TTableCell> cells{Cell(kScout, u"Cost"),         Cell(kKindjal, u"Cost"),
                                      Cell(kLightInfantry, u"Cost"), Cell(kSandBike, u"Cost"),
                                      Cell(kLightInfantry, u"Health"), Cell(kScout, u"Unit")};
  Table().Select(cells, cells.front());
  EXPECT_EQ(view.Foot, u"4 values \u00B7 sum 170 \u00B7 average 42.5 \u00B7 min 15 \u00B7 max 90");
  Table().EditCell(RowOf(kScout), Column(u"Cost"), u"50");
  EXPECT_EQ(view.Foot, u"4 values \u00B7 sum 180 \u00B7 average 45 \u00B7 min 15 \u00B7 max 90");
  Table().CompareWith(TCompareSource::LastRead);
  EXPECT_EQ(view.Foot, u"4 values \u00B7 sum 180 \u00B7 average 45 \u00B7 min 15 \u00B7 max 90 \u00B7 compared 170 "
                       u"\u00B7 change +10 (+5.9 %)");
  EXPECT_EQ(Table().FootText(), view.Foot);
  // A compared cell stands for the value beside it, each once.
  Table().Select({Cell(kKindjal, u"Cost \u00B7 last read"), Cell(kSandBike, u"Cost \u00B7 last read"),
                  Cell(kSandBike, u"Cost")},
                 std::nullopt);
  EXPECT_EQ(view.Foot, u"2 values \u00B7 sum 115 \u00B7 average 57.5 \u00B7 min 25 \u00B7 max 90 \u00B7 compared 115 "
                       u"\u00B7 change 0 (0.0 %)");
  Table().Select(cells, cells.front());
  Table().Filter(u"scout");  // what the filter hides is not counted
  EXPECT_EQ(view.Foot, u"1 value \u00B7 sum 50 \u00B7 average 50 \u00B7 min 50 \u00B7 max 50 \u00B7 compared 40 "
                       u"\u00B7 change +10 (+25.0 %)");
  Table().Select({Cell(kScout, u"Unit")}, std::nullopt);
  EXPECT_EQ(view.Foot, u"No whole numbers selected");
  Table().Select({}, std::nullopt);
  EXPECT_EQ(view.Foot, u"");
}

TEST_F(UnitsTable, ACellEditChangesExactlyThatFieldAsOneStepThatEverythingSees) {
  test::TFakeWindow window;
  Core().AttachWindow(window);
  const int shownBefore = view.TableShown;
  Table().EditCell(RowOf(kScout), Column(u"Cost"), u"45");
  EXPECT_EQ(Current(kScout).Cost, "45");
  EXPECT_EQ(Current(kScout).BuildTime, "120");
  EXPECT_EQ(Core().LastStepName(), u"change of Cost of Atreides Scout");
  EXPECT_GT(view.TableShown, shownBefore);
  EXPECT_TRUE(editor.Panels[0].Marked(u"Scout"));
  EXPECT_TRUE(Core().HasUnsavedWork());
  EXPECT_NE(window.Status.find(u"1 unit changed"), std::u16string::npos);
  const TCellLook look = Table().Look(RowOf(kScout), Column(u"Cost"));
  EXPECT_TRUE(look.Changed);
  EXPECT_EQ(look.Description, u"changed");
  EXPECT_FALSE(Table().Look(RowOf(kScout), Column(u"Health")).Changed);

  Table().EditCell(RowOf(kSandBike), Column(u"Build time"), u"");  // an empty text, as "Set" stores it
  EXPECT_EQ(Current(kSandBike).BuildTime, "");
  EXPECT_EQ(Core().LastStepName(), u"change of Build time of Atreides Sand bike");
  const std::string longText(5000, 'x');
  Table().EditCell(RowOf(kSandBike), Column(u"Health"), FieldText(longText));
  EXPECT_EQ(Current(kSandBike).Health, longText);
  EXPECT_EQ(Text(kSandBike, u"Health"), FieldText(longText));

  Core().SaveFile(window);
  EXPECT_FALSE(Table().Look(RowOf(kScout), Column(u"Cost")).Changed);
  EXPECT_NE(ReadBytes(folder / "Rules.txt").find("Cost = 45\r\n"), std::string::npos);
}

// A speed takes any whole number the record holds; texts have the refusals of "Set", with its messages.
TEST_F(UnitsTable, ACellEditRefusesWhatSetRefusesAndChangesNothing) {
  struct TCase {
    std::u16string Column;
    std::u16string Text;
    std::u16string Box;  // empty for a stored edit
  };
  const std::u16string longBad = std::u16string(300, u'9') + u"\n";
  for (const TCase& edit : {
           TCase{u"Cost", u"1\r2", u"The Cost field holds a line break or Ctrl-Z, which a rules file cannot store."},
           TCase{u"Build time", longBad, u"The Buildtime field holds a line break or Ctrl-Z, which a rules file cannot store."},
           TCase{u"Health", u"1\x1A", u"The Health field holds a line break or Ctrl-Z, which a rules file cannot store."},
           TCase{u"Health", std::u16string(u"1\0 2", 4), u"The Health field holds a NUL byte, which a rules file cannot store."},
           TCase{u"Cost", u"\u0100", u"The Cost field holds the character \u0100, U+0100, which a rules file cannot store."},
           TCase{u"Speed", u"fast", u"'fast' is not a valid integer value."},
           TCase{u"Speed", u"", u"'' is not a valid integer value."},
           TCase{u"Speed", u"2147483648", u"'2147483648' is not a valid integer value."},
           TCase{u"Speed", u" 5", u"' 5' is not a valid integer value."},
           TCase{u"Speed", u"99", u""},
           TCase{u"Speed", u"-2147483648", u""},
           TCase{u"Speed", u"2147483647", u""},
           TCase{u"Cost", u"caf\u00E9 \u20AC", u""},
       }) {
    const TUnit before = Current(kKindjal);
    const std::u16string box = BoxOf([&] { Table().EditCell(RowOf(kKindjal), Column(edit.Column), edit.Text); });
    if (edit.Box.empty()) {
      EXPECT_EQ(box, u"no error");
      EXPECT_EQ(Text(kKindjal, edit.Column), edit.Text);
    } else {
      EXPECT_EQ(box, edit.Box);
      EXPECT_EQ(Current(kKindjal), before);
    }
  }
  EXPECT_EQ(Current(kKindjal).Cost, "caf\xE9 \x80");
}

// The page showing the unit follows each change; typing in a field an edit does not reach stays, typing
// in one it reaches is stored first, as "Set" would, and the edit then shows on top.
TEST_F(UnitsTable, ThePageShowingTheUnitFollowsAndTheLatestChangeWins) {
  test::TFakePanel& panel = editor.Panels[0];
  TPageEditor& page = *editor.Pages[0];
  page.ShowUnit("Scout");
  panel.Type(TField::Health, u"typed");
  Table().EditCell(RowOf(kScout), Column(u"Cost"), u"41");
  EXPECT_EQ(panel.Texts[TField::Cost].Text, u"41");
  EXPECT_EQ(panel.Texts[TField::Health].Text, u"typed");
  EXPECT_TRUE(page.HasUnsavedTyping());

  Table().EditCell(RowOf(kScout), Column(u"Health"), u"125");
  EXPECT_EQ(panel.Texts[TField::Health].Text, u"125");
  EXPECT_FALSE(page.HasUnsavedTyping());
  Table().EditCell(RowOf(kScout), Column(u"Speed"), u"99");
  EXPECT_EQ(panel.Position, 28);  // held to the slider's range, as a speed read from a file
  EXPECT_EQ(panel.SpeedLabel, u"99");
  Core().Undo();
  Core().Undo();
  EXPECT_EQ(Text(kScout, u"Health"), u"typed") << "the typing, stored as its own step";
  EXPECT_EQ(Core().UndoCaption(), u"Undo Set Atreides Scout");

  page.RestoreUnit();
  EXPECT_EQ(Core().LastStepName(), u"Default Atreides Scout");
  EXPECT_EQ(Text(kScout, u"Cost"), u"40");
  EXPECT_EQ(Text(kScout, u"Speed"), u"4");
}

TEST_F(UnitsTable, AReadShowsInTheTable) {
  Table().EditCell(RowOf(kScout), Column(u"Cost"), u"41");
  const int shown = view.TableShown;
  WriteBytes(folder / "Rules.txt", Sections({{kHarvester, Values("1000", "10", "5", "800")}}));
  Core().ReadStartupRules();
  EXPECT_GT(view.TableShown, shown);
  EXPECT_EQ(Text(kHarvester, u"Cost"), u"1000");
  EXPECT_FALSE(Table().Look(RowOf(kHarvester), At(TColumnId::House)).Greyed);
}

TEST_F(UnitsTable, AnAppliedPatchIsOneStepThatTheTableShows) {
  test::TFakeWindow window;
  Table().EditCell(RowOf(kScout), Column(u"Cost"), u"41");
  window.ExportPath = window.PatchPath = folder / "changes.patch";
  Core().ExportChanges(window);
  Table().TakeCompared({});  // not comparing: nothing
  Table().CompareWith(TCompareSource::LastRead);
  Table().TakeCompared({Cell(kScout, u"Cost")});
  EXPECT_EQ(Text(kScout, u"Cost"), u"40");
  Core().ApplyPatch(window);
  EXPECT_EQ(Core().LastStepName(), u"apply of changes.patch");
  EXPECT_EQ(Text(kScout, u"Cost"), u"41");
  EXPECT_TRUE(Table().Look(RowOf(kScout), Column(u"Cost")).Differs);
}

// Rounding half away from zero: 15 - 10 % is 13.5, 14; -15 - 10 % is -13.5, -14; 25 + 10 % is 27.5, 28.
TEST_F(UnitsTable, ChangeByKeepsWholeNumbersWholeRoundingHalfAwayFromZero) {
  const std::vector<TTableCell> cells{Cell(kLightInfantry, u"Cost"), Cell(kLightInfantry, u"Build time"),
                                      Cell(kSandBike, u"Cost"), Cell(kSandBike, u"Health"), Cell(kKindjal, u"Speed"),
                                      Cell(kSandBike, u"Unit")};  // a name cell is passed over
  struct TCase {
    TBulkKind Kind;
    std::u16string Amount;
    std::vector<std::string> Values;  // Light infantry's Cost and Build time, Sand bike's Cost and Health
    std::int32_t KindjalSpeed;
    std::u16string Step;
  };
  const TCase cases[] = {
           TCase{TBulkKind::Percent, u"-10", {"14", "-14", "23", "-23"}, 90, u"change of 5 values by -10 %"},
           TCase{TBulkKind::Percent, u" +10 % ", {"17", "-17", "28", "-28"}, 110, u"change of 5 values by +10 %"},
           TCase{TBulkKind::Percent, u"12,5", {"17", "-17", "28", "-28"}, 113, u"change of 5 values by +12.5 %"},
           TCase{TBulkKind::Percent, u"-100", {"0", "0", "0", "0"}, 0, u"change of 5 values by -100 %"},
           TCase{TBulkKind::Add, u"-5", {"10", "-20", "20", "-30"}, 95, u"change of 5 values by -5"},
           TCase{TBulkKind::Add, u"5", {"20", "-10", "30", "-20"}, 105, u"change of 5 values by +5"},
           TCase{TBulkKind::SetTo, u"-7", {"-7", "-7", "-7", "-7"}, -7, u"change of 5 values to -7"},
  };
  for (const TCase& bulk : cases) {
    Start(kRules);
    Table().ChangeBy(cells, {bulk.Kind, bulk.Amount});
    EXPECT_EQ((std::vector<std::string>{Current(kLightInfantry).Cost, Current(kLightInfantry).BuildTime,
                                        Current(kSandBike).Cost, Current(kSandBike).Health}),
              bulk.Values)
        << FieldBytes(bulk.Amount, "");
    EXPECT_EQ(Current(kKindjal).Speed, bulk.KindjalSpeed);
    EXPECT_EQ(Core().LastStepName(), bulk.Step);
  }
  Start(kRules);
  EXPECT_EQ(Table().BulkPreview(cells, {TBulkKind::Percent, u"-10"}),
            u"Atreides Light infantry Cost: 15 \u2192 14\nAtreides Light infantry Build time: -15 \u2192 -14\n"
            u"Atreides Sand bike Cost: 25 \u2192 23\nAtreides Sand bike Health: -25 \u2192 -23\n"
            u"Atreides Kindjal infantry Speed: 100 \u2192 90");
  std::vector<TTableCell> sixCosts;
  for (const int unit : {0, 1, 2, 5}) sixCosts.push_back(Cell(unit, u"Cost"));
  for (const int unit : {0, 1}) sixCosts.push_back(Cell(unit, u"Health"));
  EXPECT_EQ(Table().BulkPreview(sixCosts, {TBulkKind::Add, u"1"}),
            u"Atreides Scout Cost: 40 \u2192 41\nAtreides Kindjal infantry Cost: 90 \u2192 91\n"
            u"Atreides Light infantry Cost: 15 \u2192 16\nAtreides Sand bike Cost: 25 \u2192 26\n"
            u"Atreides Scout Health: 120 \u2192 121\nAtreides Kindjal infantry Health: 260 \u2192 261");  // all of them
}

TEST_F(UnitsTable, ChangeByRefusesEveryCellThatHoldsNoWholeNumberAndThenChangesNothing) {
  const TUnits before = Core().Records().CurrentUnits;
  const std::vector<TTableCell> cells{Cell(kScout, u"Cost"), Cell(kLightInfantry, u"Health"), Cell(kHarvester, u"Cost")};
  const std::u16string refused = u"these cells take no change by:\n"
                                 u"Atreides Light infantry Health: \"tough\" is no whole number.";
  EXPECT_EQ(BoxOf([&] { Table().ChangeBy(cells, {TBulkKind::Percent, u"10"}); }), u"Nothing was changed; " + refused);
  // The box shows it before OK, and stays open.
  EXPECT_EQ(Table().BulkPreview(cells, {TBulkKind::Add, u"1"}), u"The change will be refused; " + refused);
  EXPECT_EQ(BoxOf([&] { Table().ChangeBy({cells[0], cells[1]}, {TBulkKind::SetTo, u"3"}); }), u"no error");
  EXPECT_EQ(Current(kLightInfantry).Health, "3");  // a set needs no number before
  Start(kRules);
  for (const std::u16string amount : {u"", u"ten", u"1.5", u"%", u"1e3", u"99999999999999999999"}) {
    EXPECT_EQ(BoxOf([&] { Table().ChangeBy(cells, {TBulkKind::Add, amount}); }),
              u"The amount \"" + amount + u"\" is no whole number.");
  }
  EXPECT_EQ(BoxOf([&] { Table().ChangeBy(cells, {TBulkKind::Percent, u"x%"}); }), u"The amount \"x%\" is no number.");
  // The box's preview says the same as the error box would, and nothing before an amount is typed.
  EXPECT_EQ(Table().BulkPreview(cells, {TBulkKind::Percent, u"x%"}), u"The amount \"x%\" is no number.");
  EXPECT_EQ(Table().BulkPreview(cells, {TBulkKind::Percent, u""}), u"");
  EXPECT_EQ(BoxOf([&] { Table().ChangeBy({Cell(kKindjal, u"Speed"), Cell(kScout, u"Cost")}, {TBulkKind::Add, u"2147483647"}); }),
            u"Nothing was changed; these cells take no change by:\n"
            u"Atreides Kindjal infantry Speed: the result is too large for a speed.");
  EXPECT_EQ(Core().Records().CurrentUnits, before);
}

// A value may be empty, a unit may never have been read: + 10 % over such cells changes the others and
// says which were passed over.
TEST_F(UnitsTable, ChangeByPassesOverCellsThatHoldNoValueAndUnitsNeverRead) {
  const std::string rules = Sections({{kScout, Values("40", "120", "100", "")}, {kKindjal, Values("", "240", "100", "260")}});
  const std::vector<TTableCell> cells{Cell(kScout, u"Cost"), Cell(kScout, u"Health"), Cell(kKindjal, u"Cost"),
                                      Cell(kKindjal, u"Speed"), Cell(kHarvester, u"Cost"), Cell(kHarvester, u"Unit")};
  struct TCase {
    TBulkKind Kind;
    std::u16string Amount;
    std::u16string Preview;
    std::string ScoutCost;
    std::int32_t KindjalSpeed;
    std::u16string Step;
  };
  const std::u16string passedOver = u"\nNot changed: 2 cells hold no value\nNot changed: 1 cell is of a unit never read";
  for (const TCase& bulk : {
           TCase{TBulkKind::Percent, u"10",
                 u"Atreides Scout Cost: 40 \u2192 44\nAtreides Kindjal infantry Speed: 100 \u2192 110" + passedOver, "44",
                 110, u"change of 2 values by +10 %"},
           TCase{TBulkKind::SetTo, u"100", u"Atreides Scout Cost: 40 \u2192 100" + passedOver +
                 u"\nNot changed: 1 value stays as it is", "100", 100, u"change of 1 value to 100"},
       }) {
    Start(rules);
    const std::string shown = FieldBytes(bulk.Amount, "");
    EXPECT_EQ(Table().BulkPreview(cells, {bulk.Kind, bulk.Amount}), bulk.Preview) << shown;
    EXPECT_EQ(BoxOf([&] { Table().ChangeBy(cells, {bulk.Kind, bulk.Amount}); }), u"no error") << shown;
    EXPECT_EQ(Current(kScout).Cost, bulk.ScoutCost) << shown;
    EXPECT_EQ(Current(kKindjal).Speed, bulk.KindjalSpeed) << shown;
    EXPECT_EQ(Current(kScout).Health, "") << shown;
    EXPECT_EQ(Current(kKindjal).Cost, "") << shown;
    EXPECT_EQ(Core().LastStepName(), bulk.Step) << shown;  // the values that changed, not the cells
  }
  // Nothing to change: said in the preview, and OK changes nothing and says why.
  const std::vector<TTableCell> empty{Cell(kScout, u"Health"), Cell(kHarvester, u"Cost")};
  EXPECT_EQ(Table().BulkPreview(empty, {TBulkKind::Add, u"1"}),
            u"Not changed: 1 cell holds no value\nNot changed: 1 cell is of a unit never read");
  EXPECT_EQ(BoxOf([&] { Table().ChangeBy(empty, {TBulkKind::Add, u"1"}); }),
            u"Nothing was changed:\n1 cell holds no value\n1 cell is of a unit never read.");
  const std::vector<TTableCell> names{Cell(kScout, u"Unit"), Cell(kKindjal, u"House")};
  EXPECT_EQ(Table().BulkPreview(names, {TBulkKind::Add, u"1"}), u"Select value cells to change.");
  EXPECT_EQ(Table().BulkPreview(names, {TBulkKind::Add, u""}), u"Select value cells to change.");  // before typing
  EXPECT_EQ(BoxOf([&] { Table().ChangeBy(names, {TBulkKind::Add, u"1"}); }), u"Select value cells to change.");
  EXPECT_EQ(BoxOf([&] { Table().ChangeBy({}, {TBulkKind::Add, u"1"}); }), u"Select value cells to change.");
  EXPECT_EQ(Core().LastStepName(), u"change of 1 value to 100");
}

TEST_F(UnitsTable, ManyRefusedCellsListTheFirstTenAndHowManyMore) {
  std::vector<TSection> sections;
  for (int unit = 60; unit < 72; ++unit) sections.push_back({unit, "Cost = x\r\n"});
  Start(Sections(sections));
  std::vector<TTableCell> cells;
  for (int unit = 60; unit < 72; ++unit) cells.push_back(Cell(unit, u"Cost"));
  const std::u16string box = BoxOf([&] { Table().ChangeBy(cells, {TBulkKind::Add, u"1"}); });
  EXPECT_NE(box.find(u" Popup turret Cost"), std::u16string::npos);  // the tenth
  EXPECT_EQ(box.find(u"Gas turret"), std::u16string::npos);           // the eleventh
  EXPECT_TRUE(box.ends_with(u"\nand 2 more."));
}

TEST_F(UnitsTable, CopyGivesTabSeparatedLinesWithTheHeaderForWholeRows) {
  EXPECT_EQ(Table().CopyText({Cell(kScout, u"Cost"), Cell(kScout, u"Speed"), Cell(kKindjal, u"Cost"), Cell(kKindjal, u"Speed")}),
            u"40\t4\r\n90\t100\r\n");  // one block, its columns side by side
  // Cells that are no block would paste empty cells over values nobody copied.
  for (const std::vector<TTableCell>& cells : {std::vector<TTableCell>{Cell(kScout, u"Cost"), Cell(kKindjal, u"Build time")},
                                               std::vector<TTableCell>{Cell(kScout, u"Cost"), Cell(kScout, u"Speed"),
                                                                       Cell(kKindjal, u"Speed")}}) {
    EXPECT_EQ(BoxOf([&] { Table().CopyText(cells); }), u"Copy works on one block of cells.");
  }
  std::vector<TTableCell> rows;
  for (int column = 0; column < ColumnCount(); ++column) rows.push_back({RowOf(kLightInfantry), column});
  EXPECT_EQ(Table().CopyText(rows), u"House\tCategory\tUnit\tCost\tBuild time\tSpeed\tHealth\r\n"
                                    u"Atreides\tInfantry\tLight infantry\t15\t-15\t7\ttough\r\n");
  Table().EditCell(RowOf(kScout), Column(u"Health"), u"a\tb \"c\"");
  EXPECT_EQ(Table().CopyText({Cell(kScout, u"Health")}), u"\"a\tb \"\"c\"\"\"\r\n");
  EXPECT_EQ(Table().CopyText({}), u"");
}

TEST_F(UnitsTable, PasteStoresABlockRightAndDownInTheTablesOrderAsOneStep) {
  Table().SortBy(Column(u"Cost"));  // Light infantry 15, Sand bike 25, Scout 40, Kindjal 90
  Table().Paste(Cell(kLightInfantry, u"Cost"), u"1\t2\r\n3\t4\r\n\"5\t6\"\t\r\n");
  EXPECT_EQ(Core().LastStepName(), u"paste of 6 values");
  EXPECT_EQ(Current(kLightInfantry).Cost, "1");
  EXPECT_EQ(Current(kLightInfantry).BuildTime, "2");
  EXPECT_EQ(Current(kSandBike).Cost, "3");
  EXPECT_EQ(Current(kSandBike).BuildTime, "4");
  EXPECT_EQ(Current(kScout).Cost, "5\t6");
  EXPECT_EQ(Current(kScout).BuildTime, "");
  const std::u16string copied = Table().CopyText({Cell(kScout, u"Cost"), Cell(kScout, u"Speed")});
  Table().Paste(Cell(kKindjal, u"Cost"), copied);
  EXPECT_EQ(Current(kKindjal).Cost, "5\t6");  // the columns copied side by side, as a spreadsheet pastes them
  EXPECT_EQ(Current(kKindjal).BuildTime, "4");
  EXPECT_EQ(Core().LastStepName(), u"paste of 2 values");
  EXPECT_EQ(BoxOf([&] { Table().Paste(Cell(kKindjal, u"Cost"), u""); }), u"The clipboard holds no text to paste.");
  EXPECT_EQ(Core().LastStepName(), u"paste of 2 values");
  // One more line end at the end, as many programs write: the next row's Cost keeps its value.
  Table().Paste(Cell(kSandBike, u"Cost"), u"7\r\n\r\n");
  EXPECT_EQ(Core().LastStepName(), u"paste of 1 value");
  EXPECT_EQ(Current(kSandBike).Cost, "7");
  EXPECT_EQ(Current(kScout).Cost, "5\t6");
}

// The clipboard may hold any amount of text: a block larger than the table, its header line counted, is
// refused before its cells are built.
TEST_F(UnitsTable, APasteOfMoreLinesOrCellsThanTheTableHasIsRefusedAtOnce) {
  const TUnits before = Core().Records().CurrentUnits;
  const std::u16string tooLarge = u"Nothing was pasted: the clipboard holds more than the table's 89 lines of 7 cells.";
  std::u16string wholeTable;
  for (int line = 0; line < 89; ++line) wholeTable += u"x\r\n";
  for (const std::u16string& text : {std::u16string(10 << 20, u'\n'), std::u16string(10 << 20, u'\t'),
                                     wholeTable + u"\r\n", std::u16string(u"1\t2\t3\t4\t5\t6\t7\t8")}) {
    EXPECT_EQ(BoxOf([&] { Table().Paste(Cell(kScout, u"Speed"), text); }), tooLarge) << text.size();
  }
  // As large as the table: each cell is looked at, and those past its end are listed.
  EXPECT_TRUE(BoxOf([&] { Table().Paste(Cell(kScout, u"Speed"), wholeTable); })
                  .starts_with(u"Nothing was pasted; these cells refuse their values:\nAtreides Scout Speed: 'x'"));
  EXPECT_EQ(Core().Records().CurrentUnits, before);
}

TEST_F(UnitsTable, APasteWithAnyRefusedCellStoresNothingAndListsThem) {
  const TUnits before = Core().Records().CurrentUnits;
  Table().Filter(u"sand bike");  // one row
  EXPECT_EQ(BoxOf([&] { Table().Paste({0, At(TColumnId::Speed)}, u"x\t7\r\n1\r\n"); }),
            u"Nothing was pasted; these cells refuse their values:\n"
            u"Atreides Sand bike Speed: 'x' is not a valid integer value.\n"
            u"Row 2, column 6: past the last row.");
  Table().Filter(u"");
  EXPECT_EQ(BoxOf([&] { Table().Paste(Cell(kScout, u"Unit"), u"Scout\t41\t1\t2\t3\t4\r\n"); }),
            u"Nothing was pasted; these cells refuse their values:\n"
            u"Atreides Scout Unit: The Unit column takes no value.\n"
            u"Row 1, column 8: past the last column.");
  EXPECT_EQ(BoxOf([&] { Table().Paste(Cell(kScout, u"Speed"), u"fast\r\n5\r\n\u0100\r\n"); }),
            u"Nothing was pasted; these cells refuse their values:\n"
            u"Atreides Scout Speed: 'fast' is not a valid integer value.\n"
            u"Atreides Light infantry Speed: The Speed field holds the character \u0100, U+0100, which a rules file cannot store.");
  std::u16string many;
  for (int i = 0; i < 12; ++i) many += u"x\r\n";
  const std::u16string box = BoxOf([&] { Table().Paste(Cell(kScout, u"Speed"), many); });
  EXPECT_TRUE(box.ends_with(u"\nand 2 more.")) << FieldBytes(box.substr(box.size() - 40), "");
  EXPECT_EQ(Core().Records().CurrentUnits, before);
}

TEST_F(UnitsTable, ComparedWithTheValuesLastReadEachValueHasItsNeighbourAndDifferencesAreMarked) {
  Table().EditCell(RowOf(kScout), Column(u"Cost"), u"45");
  Table().CompareWith(TCompareSource::LastRead);
  ASSERT_TRUE(Table().Comparing());
  std::vector<std::u16string> captions;
  for (const TTableColumn& column : Table().Columns()) captions.push_back(column.Caption);
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"House", u"Category", u"Unit", u"Cost", u"Cost \u00B7 last read",
                                                   u"Build time", u"Build time \u00B7 last read", u"Speed",
                                                   u"Speed \u00B7 last read", u"Health", u"Health \u00B7 last read"}));
  EXPECT_EQ(view.Title, u"All units compared with the values last read - KLVR-IE");
  EXPECT_EQ(view.SourceLine, u"Compared with the values last read");
  EXPECT_EQ(Text(kScout, u"Cost \u00B7 last read"), u"40");
  EXPECT_EQ(Text(kHarvester, u"Cost \u00B7 last read"), u"-");
  const TCellLook value = Table().Look(RowOf(kScout), Column(u"Cost"));
  EXPECT_TRUE(value.Differs);
  EXPECT_EQ(value.Description, u"changed, differs from the values last read: 40");
  const TCellLook compared = Table().Look(RowOf(kScout), Column(u"Cost \u00B7 last read"));
  EXPECT_TRUE(compared.Differs);
  EXPECT_FALSE(compared.Changed);
  EXPECT_EQ(compared.Description, u"differs from the value now: 45");
  EXPECT_FALSE(Table().Look(RowOf(kScout), Column(u"Health")).Differs);
  EXPECT_FALSE(Table().Editable(RowOf(kScout), Column(u"Cost \u00B7 last read")));

  Table().OnlyDifferences(true);
  EXPECT_EQ(Units(), std::vector<int>{kScout});
  Table().EditCell(RowOf(kScout), Column(u"Speed"), u"9");  // the values last read are the records' own
  Table().EditCell(RowOf(kScout), Column(u"Speed"), u"4");
  EXPECT_EQ(Units(), std::vector<int>{kScout});
  Table().TakeCompared({Cell(kScout, u"Cost")});
  EXPECT_EQ(Current(kScout).Cost, "40");
  EXPECT_EQ(Core().LastStepName(), u"take of 1 compared value");
  EXPECT_EQ(Table().RowCount(), 0);

  Table().OnlyDifferences(false);
  Table().SortBy(Column(u"Cost \u00B7 last read"));
  Table().StopComparing();
  EXPECT_FALSE(Table().Comparing());
  EXPECT_EQ(Table().Columns().size(), 7u);
  EXPECT_EQ(Table().SortColumn(), std::nullopt);  // the sort went with its column
  EXPECT_EQ(Units()[0], kScout);
  EXPECT_EQ(view.Title, u"All units - KLVR-IE");
  EXPECT_EQ(view.SourceLine, u"");
}

// Speeds compare as whole numbers, texts byte for byte; a unit the file lacks shows "-" and differs in
// nothing.
// Checked, then "Stop comparing": the box is cleared with the comparison, so that comparing again shows
// every row and the box says so; it kept filtering while the Windows box showed it unchecked.
TEST_F(UnitsTable, StopComparingClearsOnlyDifferencesSoThatTheNextComparisonShowsEveryRow) {
  EXPECT_FALSE(Table().OnlyDifferencesEnabled());
  Table().CompareWith(TCompareSource::LastRead);
  EXPECT_TRUE(Table().OnlyDifferencesEnabled());
  Table().OnlyDifferences(true);
  EXPECT_EQ(Table().RowCount(), 0);  // nothing differs from the values last read yet
  EXPECT_TRUE(Table().OnlyDifferencesChecked());
  Table().StopComparing();
  EXPECT_FALSE(Table().OnlyDifferencesChecked());
  EXPECT_FALSE(Table().OnlyDifferencesEnabled());
  Table().CompareWith(TCompareSource::LastRead);
  EXPECT_EQ(Table().RowCount(), 88);
  EXPECT_FALSE(Table().OnlyDifferencesChecked());
  Table().Filter(u"sand");
  EXPECT_EQ(Table().FilterText(), u"sand");
}

// The selection and the current cell stay on their units and columns while rows and columns move, and
// come back where they show again.
TEST_F(UnitsTable, TheSelectionAndTheCurrentCellStayOnTheirUnitsAndColumns) {
  Table().Select({Cell(kScout, u"Cost"), Cell(kSandBike, u"Cost"), Cell(kSandBike, u"Unit")}, Cell(kSandBike, u"Cost"));
  const auto selected = [&] {
    return std::vector<TTableCell>{Cell(kScout, u"Cost"), Cell(kSandBike, u"Unit"), Cell(kSandBike, u"Cost")};
  };
  Table().SortBy(Column(u"Cost"));  // Light infantry 15, Sand bike 25, Scout 40
  std::vector<TTableCell> cells = selected();
  std::sort(cells.begin(), cells.end(), [](const TTableCell& a, const TTableCell& b) {
    return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
  });
  EXPECT_EQ(Table().SelectedCells(), cells);  // row by row in the table's order
  EXPECT_EQ(Table().CurrentCell(), Cell(kSandBike, u"Cost"));
  Table().Filter(u"scout");
  EXPECT_EQ(Table().SelectedCells(), (std::vector<TTableCell>{Cell(kScout, u"Cost")}));
  EXPECT_EQ(Table().CurrentCell(), std::nullopt);  // its unit does not show
  Table().Filter(u"");
  EXPECT_EQ(Table().CurrentCell(), Cell(kSandBike, u"Cost"));
  Table().CompareWith(TCompareSource::LastRead);  // the compared columns come between
  EXPECT_EQ(Table().CurrentCell(), Cell(kSandBike, u"Cost"));
  Table().Select({Cell(kScout, u"Health \u00B7 last read")}, Cell(kScout, u"Health \u00B7 last read"));
  Table().StopComparing();
  EXPECT_EQ(Table().SelectedCells(), std::vector<TTableCell>{});  // its column went
  Table().CompareWith(TCompareSource::LastRead);
  EXPECT_EQ(Table().CurrentCell(), Cell(kScout, u"Health \u00B7 last read"));
  Table().Select({}, std::nullopt);
  EXPECT_EQ(Table().SelectedCells(), std::vector<TTableCell>{});
  EXPECT_EQ(Table().CurrentCell(), std::nullopt);
}

TEST_F(UnitsTable, ComparedWithAFileItsValuesAreReadIntoRecordsOfTheirOwn) {
  const std::string other = Sections({{kScout, Values("40 ", "120", "4.5", "120")},
                                      {kKindjal, Values("80", "200", "12", "250")},
                                      {kHarvester, Values("1000", "10", "5", "800")}});
  WriteBytes(folder / "other rules.txt", other);
  view.RulesPath = folder / "other rules.txt";
  Table().CompareWith(TCompareSource::File);
  EXPECT_TRUE(std::filesystem::equivalent(view.DialogFolder, folder / "."));  // no game folder: the working one
  EXPECT_EQ(ReadBytes(folder / "other rules.txt"), other);
  EXPECT_EQ(Table().Columns()[At(TColumnId::ComparedCost)].Caption, u"Cost \u00B7 other rules.txt");
  EXPECT_EQ(view.Title, u"All units compared with other rules.txt - KLVR-IE");
  EXPECT_EQ(WithoutReadTime(view.SourceLine),
            u"Compared with other rules.txt: " + std::filesystem::absolute(folder / "other rules.txt").u16string());
  EXPECT_TRUE(Table().Look(RowOf(kScout), Column(u"Cost")).Differs);
  EXPECT_EQ(Table().Look(RowOf(kScout), Column(u"Cost")).Description, u"differs from other rules.txt: 40 ");
  EXPECT_FALSE(Table().Look(RowOf(kScout), Column(u"Speed")).Differs);
  EXPECT_EQ(Text(kLightInfantry, u"Cost \u00B7 other rules.txt"), u"-");
  EXPECT_FALSE(Table().Look(RowOf(kLightInfantry), Column(u"Cost")).Differs);
  EXPECT_EQ(Text(kHarvester, u"Cost \u00B7 other rules.txt"), u"1000");
  EXPECT_FALSE(Table().Look(RowOf(kHarvester), Column(u"Cost")).Differs);  // never read here: nothing to differ
  Table().OnlyDifferences(true);
  EXPECT_EQ(Units(), (std::vector<int>{kScout, kKindjal}));

  // A name cell takes the row's four fields; a unit the file lacks and an unread one take nothing.
  Table().TakeCompared({Cell(kKindjal, u"Unit"), Cell(kKindjal, u"Cost"), Cell(kScout, u"Speed")});
  EXPECT_EQ(Core().LastStepName(), u"take of 4 compared values");
  EXPECT_EQ(Current(kKindjal).Cost, "80");
  EXPECT_EQ(Current(kKindjal).Speed, 12);
  EXPECT_EQ(Current(kKindjal).Health, "250");
  EXPECT_TRUE(editor.Panels[0].Marked(u"Kindjal infantry"));
  Table().OnlyDifferences(false);
  Table().TakeCompared({Cell(kLightInfantry, u"Unit"), Cell(kHarvester, u"Cost")});
  EXPECT_EQ(Core().LastStepName(), u"take of 4 compared values");
  EXPECT_FALSE(IsLoaded(Current(kHarvester)));

  view.RulesPath.reset();  // Cancel keeps the comparison as it was
  Table().CompareWith(TCompareSource::File);
  EXPECT_EQ(Table().Columns()[At(TColumnId::ComparedCost)].Caption, u"Cost \u00B7 other rules.txt");
}

TEST_F(UnitsTable, AFileThatCannotBeReadIsNamedInTheErrorAndChangesNothing) {
  Table().CompareWith(TCompareSource::LastRead);
  const std::filesystem::path missing = folder / "missing.txt";
  const std::filesystem::path badSpeed = folder / "bad speed.txt";
  WriteBytes(badSpeed, Sections({{kScout, "Cost = 1\r\nSpeed = fast\r\n"}}));
  struct TCase {
    std::filesystem::path Path;
    std::u16string Message;
  };
  for (const TCase& file : {TCase{missing, u"File not found."}, TCase{badSpeed, u"'fast' is not a valid integer value."}}) {
    view.RulesPath = file.Path;
    EXPECT_EQ(BoxOf([&] { Table().CompareWith(TCompareSource::File); }),
              file.Message + u"\n" + std::filesystem::absolute(file.Path).u16string());
    EXPECT_EQ(view.Title, u"All units compared with the values last read - KLVR-IE");
    EXPECT_EQ(Table().Columns()[At(TColumnId::ComparedCost)].Caption, u"Cost \u00B7 last read");
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// The game's file is read where the registry says, and only read: no folder made, no file placed.
TEST_F(UnitsTable, TheGamesFileIsReadAsItIsWithNothingPreparedForIt) {
  const std::filesystem::path data = folder / "Data";
  const std::filesystem::path game = data / "Model" / "Rules.txt";
  std::u16string box = BoxOf([&] { Table().CompareWith(TCompareSource::GameFile); });
  EXPECT_TRUE(box.ends_with(u"\n" + std::filesystem::absolute(game).u16string())) << FieldBytes(box, "");
  EXPECT_FALSE(std::filesystem::exists(data));
  EXPECT_FALSE(Table().Comparing());

  std::filesystem::create_directories(data / "Model");
  box = BoxOf([&] { Table().CompareWith(TCompareSource::GameFile); });
  EXPECT_TRUE(box.starts_with(u"File not found.\n")) << FieldBytes(box, "");
  EXPECT_TRUE(box.ends_with(std::filesystem::absolute(game).u16string())) << FieldBytes(box, "");
  EXPECT_FALSE(std::filesystem::exists(game));  // the working folder's file was not placed there

  view.RulesPath = folder / "Rules.txt";
  Table().CompareWith(TCompareSource::File);
  EXPECT_TRUE(std::filesystem::equivalent(view.DialogFolder, data / "Model")) << view.DialogFolder;

  WriteBytes(game, Sections({{kSandBike, Values("30", "60", "0", "-25")}}));
  Table().CompareWith(TCompareSource::GameFile);
  EXPECT_EQ(Table().Columns()[At(TColumnId::ComparedCost)].Caption, u"Cost \u00B7 game");
  EXPECT_EQ(view.Title, u"All units compared with the game's file - KLVR-IE");
  EXPECT_TRUE(view.SourceLine.starts_with(u"Compared with the game's file: "));
  EXPECT_TRUE(WithoutReadTime(view.SourceLine).ends_with(std::filesystem::absolute(game).u16string()));
  Table().OnlyDifferences(true);
  EXPECT_EQ(Units(), std::vector<int>{kSandBike});
  EXPECT_EQ(Text(kSandBike, u"Cost \u00B7 game"), u"30");
  EXPECT_EQ(Table().Look(0, Column(u"Cost")).Description, u"differs from the game's file: 30");
  EXPECT_EQ(Core().Records().LoadedUnits.at(kSandBike).Cost, "25");  // the records are not read into
}

// A comparison follows its file: a save into it, or a read of it, reads it again, so that a saved change
// is no difference and "Take compared" never stores what the file held before the save; and a file that
// another program changed is read again before a take.
TEST_F(UnitsTable, AComparisonFollowsSavesAndReadsOfItsFile) {
  test::TFakeWindow window;
  const std::filesystem::path game = folder / "Data" / "Model" / "Rules.txt";
  std::filesystem::create_directories(game.parent_path());
  WriteBytes(game, kRules);
  struct TCase {
    const char* What;
    TCompareSource Source;
    std::function<bool()> Save;
  };
  view.RulesPath = folder / "Rules.txt";
  const TCase cases[] = {
      {"the game's file after Save to kelvar", TCompareSource::GameFile, [&] { return Core().SaveToKelvar(window); }},
      {"a file after Save file into it", TCompareSource::File, [&] { return Core().SaveFile(window); }},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.What);
    Table().CompareWith(test.Source);
    Table().EditCell(RowOf(kScout), Column(u"Cost"), u"50");
    EXPECT_TRUE(Table().Look(RowOf(kScout), Column(u"Cost")).Differs);
    ASSERT_TRUE(test.Save());
    EXPECT_EQ(Table().CellText(RowOf(kScout), At(TColumnId::ComparedCost)), u"50");
    EXPECT_FALSE(Table().Look(RowOf(kScout), Column(u"Cost")).Differs);
    const std::u16string undo = Core().UndoCaption();
    Table().TakeCompared({{RowOf(kScout), At(TColumnId::ComparedCost)}});
    EXPECT_EQ(Core().UndoCaption(), undo) << "nothing to take";
    Core().Undo();  // the files hold 50, the values 40 again
    Table().StopComparing();
  }

  Table().CompareWith(TCompareSource::GameFile);
  WriteBytes(game, Sections({{kScout, Values("77", "120", "4", "120")}}));  // another program's save
  Table().TakeCompared({{RowOf(kScout), At(TColumnId::ComparedCost)}});
  EXPECT_EQ(Text(kScout, u"Cost"), u"77") << "the take is of what the file holds now";

  WriteBytes(game, Sections({{kScout, Values("78", "120", "4", "120")}}));
  window.ReplaceAnswer = true;
  Core().ReadFromKelvar(window);
  EXPECT_EQ(Text(kScout, u"Cost \u00B7 game"), u"78") << "a read of the compared file reads it again";
}


// Typing in an open cell is typing as a panel's is: the status line counts it, closing asks about it, a
// save stores it first, and a change that reaches its field stores it first; Esc drops it.
TEST_F(UnitsTable, AnOpenCellEditWithTypingIsPendingWorkThatTheStatusLineCountsAndClosingAsksAbout) {
  test::TFakeWindow window;
  Core().AttachWindow(window);
  Table().OpenCellEdit(Cell(kScout, u"Cost"), u"40");  // F2: the cell's own text is no typing
  EXPECT_FALSE(Core().HasUnsavedWork());
  EXPECT_EQ(window.Status.substr(window.Status.size() - 18), u"no unsaved changes");
  Table().CellEditChange(u"777");
  EXPECT_TRUE(Core().HasUnsavedWork());
  EXPECT_EQ(window.Status.substr(window.Status.rfind(u"\u00B7")), u"\u00B7 1 unit with typing not Set");
  editor.Pages[0]->ShowUnit("Scout");
  editor.Panels[0].Type(TField::Health, u"130");
  Table().EditCell(RowOf(kKindjal), Column(u"Cost"), u"91");
  EXPECT_EQ(Core().StatusText().substr(Core().StatusText().rfind(u"\u00B7")),
            u"\u00B7 1 unit changed, 1 with typing not Set") << "the panel's and the cell's typing are of one unit";

  for (const TCloseAnswer answer : {TCloseAnswer::Cancel, TCloseAnswer::DontSave}) {
    window.CloseAnswer = answer;
    window.Questions.clear();
    EXPECT_EQ(Core().MayClose(window), answer == TCloseAnswer::DontSave);
    ASSERT_EQ(window.Questions.size(), 1u);
    EXPECT_EQ(Table().CellEditText(), u"777") << "the question keeps the typing";
  }
  Table().EditCell(RowOf(kKindjal), Column(u"Cost"), u"90");
  editor.Pages[0]->ReloadUnit();
  window.CloseAnswer = TCloseAnswer::Cancel;
  window.Questions.clear();
  EXPECT_FALSE(Core().MayClose(window)) << "the cell's typing alone is unsaved work";
  EXPECT_EQ(window.Questions.size(), 1u);
  window.CloseAnswer = TCloseAnswer::Save;
  EXPECT_TRUE(Core().MayClose(window));
  EXPECT_NE(ReadBytes(folder / "Rules.txt").find("Cost = 777\r\n"), std::string::npos);
  EXPECT_FALSE(Table().EditedCell()) << "stored, the edit ends";
  EXPECT_FALSE(Core().HasUnsavedWork());

  // An edit left as it opened is no typing, whatever changes under it: a save keeps the panel's Set.
  Table().OpenCellEdit(Cell(kScout, u"Cost"), u"777");
  editor.Panels[0].Type(TField::Cost, u"50");
  editor.Pages[0]->StoreUnit();
  EXPECT_TRUE(Core().StatusText().ends_with(u"\u00B7 1 unit changed")) << "no typing not Set";
  ASSERT_TRUE(Core().SaveFile(window));
  EXPECT_NE(ReadBytes(folder / "Rules.txt").find("Cost = 50\r\n"), std::string::npos);
  EXPECT_EQ(Table().EditedCell(), Cell(kScout, u"Cost"));
  Table().StoreCellEdit();
  EXPECT_EQ(Current(kScout).Cost, "50");

  Table().OpenCellEdit(Cell(kScout, u"Cost"), u"5");
  Table().CancelCellEdit();  // Esc
  EXPECT_FALSE(Table().EditedCell());
  EXPECT_FALSE(Core().HasUnsavedWork());
  EXPECT_EQ(Current(kScout).Cost, "50");
}

TEST_F(UnitsTable, SaveFileStoresTheCellsTypingWithThePanelsAsOneStepAndTheFileGetsIt) {
  test::TFakeWindow window;
  editor.Pages[0]->ShowUnit("Kindjal infantry");
  editor.Panels[0].Type(TField::Cost, u"95");
  Table().OpenCellEdit(Cell(kScout, u"Cost"), u"8");
  Table().CellEditChange(u"888");
  ASSERT_TRUE(Core().SaveFile(window));
  const std::string file = ReadBytes(folder / "Rules.txt");
  EXPECT_NE(file.find("Cost = 888\r\n"), std::string::npos);
  EXPECT_NE(file.find("Cost = 95\r\n"), std::string::npos);
  EXPECT_EQ(Core().UndoCaption(), u"Undo typing stored by Save file");
  EXPECT_FALSE(Table().EditedCell());
  EXPECT_NE(Core().StatusText().find(u"no unsaved changes"), std::string::npos);
  Core().Undo();
  EXPECT_EQ(Current(kScout).Cost, "40");
  EXPECT_EQ(Current(kKindjal).Cost, "90");
}

// A text the cell refuses stays in its editor, pending, and the save fails with the cell's error; Enter
// likewise. Mended, it goes in.
TEST_F(UnitsTable, ARefusedCellTextStaysOpenWithTheErrorAndBlocksTheSave) {
  test::TFakeWindow window;
  const std::string before = ReadBytes(folder / "Rules.txt");
  Table().OpenCellEdit(Cell(kScout, u"Speed"), u"fast");
  EXPECT_EQ(BoxOf([&] { Core().SaveFile(window); }), u"'fast' is not a valid integer value.");
  EXPECT_EQ(ReadBytes(folder / "Rules.txt"), before);
  EXPECT_EQ(BoxOf([&] { Table().StoreCellEdit(); }), u"'fast' is not a valid integer value.");
  ASSERT_EQ(Table().EditedCell(), Cell(kScout, u"Speed"));
  EXPECT_EQ(Table().CellEditText(), u"fast");
  EXPECT_TRUE(Core().HasUnsavedWork());
  // A change from elsewhere that reaches the field cannot store it: the typing stays, the change goes in.
  Table().Paste(Cell(kScout, u"Speed"), u"6");
  EXPECT_EQ(Current(kScout).Speed, 6);
  EXPECT_EQ(Table().CellEditText(), u"fast");
  Table().CellEditChange(u"9");
  Table().StoreCellEdit();
  EXPECT_EQ(Current(kScout).Speed, 9);
  EXPECT_EQ(Core().LastStepName(), u"change of Speed of Atreides Scout");
  EXPECT_FALSE(Table().EditedCell());
}

// The latest change wins: a change from elsewhere that reaches the cell's field stores its typing first, as
// a step of its own; Undo steps back through both. One that does not reach it leaves it open.
TEST_F(UnitsTable, AChangeThatReachesTheCellsFieldStoresItsTypingFirst) {
  Table().OpenCellEdit(Cell(kScout, u"Cost"), u"41");
  Table().Paste(Cell(kScout, u"Build time"), u"130");
  EXPECT_EQ(Table().CellEditText(), u"41") << "another field";
  Table().Paste(Cell(kScout, u"Cost"), u"42\t131");
  EXPECT_FALSE(Table().EditedCell());
  EXPECT_EQ(Current(kScout).Cost, "42");
  Core().Undo();
  EXPECT_EQ(Current(kScout).Cost, "41") << "the typing, stored as its own step";
  EXPECT_EQ(Core().UndoCaption(), u"Undo change of Cost of Atreides Scout");
  Core().Undo();
  EXPECT_EQ(Current(kScout).Cost, "40");

  // Undo whose step reaches the field: the typing is stored, and the undo takes it back, to redo; the
  // menu names the typing, not the step below it.
  test::TFakeWindow window;
  Core().AttachWindow(window);
  Table().OpenCellEdit(Cell(kScout, u"Build time"), u"130");
  EXPECT_EQ(window.EditMenu.Undo, u"Undo paste of 1 value");
  Table().CellEditChange(u"7");
  EXPECT_EQ(window.EditMenu.Undo, u"Undo typing in Atreides Scout Build time");
  Table().CellEditChange(u"x\r");  // refused: it stays, and the undo takes the step
  EXPECT_EQ(window.EditMenu.Undo, u"Undo paste of 1 value");
  editor.Pages[0]->ShowUnit("Scout");
  editor.Panels[0].Type(TField::BuildTime, u"8");
  editor.Panels[0].Editor->TypingChange();
  EXPECT_EQ(window.EditMenu.Undo, u"Undo typing in Atreides Scout") << "the panel's";
  Table().CellEditChange(u"7");
  EXPECT_EQ(window.EditMenu.Undo, u"Undo typing in Atreides Scout Build time") << "the cell's is stored last";
  editor.Pages[0]->ReloadUnit();
  Core().Undo();
  EXPECT_FALSE(Table().EditedCell());
  EXPECT_EQ(Current(kScout).BuildTime, "130");
  Core().Redo();
  EXPECT_EQ(Current(kScout).BuildTime, "7");
  EXPECT_FALSE(Core().CanRedo());
}

// The row of an open edit stays while it is open, whatever the filter; a read replaces the typing.
TEST_F(UnitsTable, TheRowOfAnOpenEditStaysUntilItEndsAndAReadEndsIt) {
  Table().OpenCellEdit(Cell(kKindjal, u"Health"), u"1");
  Table().Filter(u"sand");
  EXPECT_EQ(Units(), (std::vector<int>{kKindjal, kSandBike}));
  EXPECT_EQ(Table().EditedCell(), Cell(kKindjal, u"Health"));
  Table().StoreCellEdit();
  EXPECT_EQ(Units(), (std::vector<int>{kSandBike}));
  EXPECT_EQ(Current(kKindjal).Health, "1");
  Table().Filter(u"");

  // Another cell opened: the open edit is stored first, which sorts the rows again; the cell given opens.
  Table().SortBy(Column(u"Cost"));  // Light infantry 15, Sand bike 25, Scout 40, Kindjal 90
  Table().OpenCellEdit(Cell(kLightInfantry, u"Cost"), u"1000");
  Table().OpenCellEdit(Cell(kSandBike, u"Cost"), u"2");
  EXPECT_EQ(Current(kLightInfantry).Cost, "1000");
  EXPECT_EQ(Table().EditedCell(), Cell(kSandBike, u"Cost"));
  Table().CancelCellEdit();

  Table().OpenCellEdit(Cell(kScout, u"Cost"), u"3");
  const int shown = view.TableShown;
  Core().ReadStartupRules();
  EXPECT_FALSE(Table().EditedCell());
  EXPECT_GT(view.TableShown, shown) << "the window closes its editor when the table shows without one";
  EXPECT_FALSE(Core().HasUnsavedWork());
}

// An empty value is a change that shows: the cell is marked whatever its text and a screen reader hears
// it. A paste of one empty cell over a Cost empties it, and Undo gives it back.
TEST_F(UnitsTable, AnEmptiedValueIsMarkedAndSaidAndUndoGivesItBack) {
  Table().Paste(Cell(kScout, u"Cost"), u"\r\n");
  EXPECT_EQ(Current(kScout).Cost, "");
  EXPECT_EQ(Text(kScout, u"Cost"), u"");
  const TCellLook look = Table().Look(RowOf(kScout), Column(u"Cost"));
  EXPECT_TRUE(look.Changed);
  EXPECT_EQ(look.Description, u"changed, now empty");
  EXPECT_EQ(Core().LastStepName(), u"paste of 1 value");
  Table().CompareWith(TCompareSource::LastRead);
  EXPECT_EQ(Table().Look(RowOf(kScout), Column(u"Cost")).Description,
            u"changed, now empty, differs from the values last read: 40");
  Table().StopComparing();
  Core().Undo();
  EXPECT_EQ(Current(kScout).Cost, "40");
  EXPECT_FALSE(Table().Look(RowOf(kScout), Column(u"Cost")).Changed);
  EXPECT_EQ(Table().Look(RowOf(kScout), Column(u"Cost")).Description, u"");
}

// A paste's step counts the values it changed, not the cells it covered.
TEST_F(UnitsTable, APastesStepIsNamedByTheValuesItChanged) {
  struct TCase {
    std::u16string Block;
    std::u16string Step;  // empty: no step, nothing changed
  };
  for (const TCase& paste : {TCase{u"40\t120\t4\t120\r\n90\t240\t100\t260\r\n", u""},
                             TCase{u"41\t120\t4\t120\r\n90\t240\t100\t261\r\n", u"Undo paste of 2 values"},
                             TCase{u"41\t120\t04\r\n", u""},  // a speed of the same number
                             TCase{u"\t120\r\n", u"Undo paste of 1 value"}}) {
    SCOPED_TRACE(std::string(paste.Block.begin(), paste.Block.end()));
    const std::u16string before = Core().UndoCaption();
    Table().Paste(Cell(kScout, u"Cost"), paste.Block);
    EXPECT_EQ(Core().UndoCaption(), paste.Step.empty() ? before : paste.Step);
  }
}

}  // namespace
}  // namespace klvr

namespace klvr {
namespace {

// The whole table as Copy of whole rows writes it, every row and every column.
std::u16string CopiedTable(TUnitsTable& table) {
  std::vector<TTableCell> cells;
  for (int row = 0; row < table.RowCount(); ++row) {
    for (int column = 0; column < static_cast<int>(table.Columns().size()); ++column) cells.push_back({row, column});
  }
  return table.CopyText(cells);
}

// The text with its one occurrence of from replaced by to.
std::u16string Replaced(std::u16string text, std::u16string_view from, std::u16string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::u16string::npos) << FieldBytes(from, "");
  EXPECT_EQ(text.find(from, at + 1), std::u16string::npos) << FieldBytes(from, "");
  return at == std::u16string::npos ? text : text.replace(at, from.size(), to);
}

// The header line, then the other lines in reverse order.
std::u16string Reversed(const std::u16string& text) {
  std::vector<std::u16string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find(u"\r\n", at) + 2;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  std::reverse(lines.begin() + 1, lines.end());
  std::u16string reversed;
  for (const std::u16string& line : lines) reversed += line;
  return reversed;
}

constexpr int kPalace = 24;
const std::string kPalaceLines = "Cost = 1000\r\nBuildTime = 900\r\nHealth = 3000\r\n";

// The whole table copied, three cells changed and pasted back at any cell: three values change, however
// the block or the table is sorted or filtered. The palace's Speed without a line, copied empty, and the
// units never read are passed over.
TEST_F(UnitsTable, ABlockWithTheHeaderPastesByUnitWhateverItsOrderOrTheTables) {
  Start(kRules + Sections({{kPalace, kPalaceLines}}).substr(9));
  const std::u16string whole = CopiedTable(Table());
  std::u16string changed = Replaced(whole, u"\tScout\t40\t", u"\tScout\t44\t");
  changed = Replaced(changed, u"\tKindjal infantry\t90\t240\t100\t", u"\tKindjal infantry\t90\t240\t9\t");
  changed = Replaced(changed, u"\tPalace\t1000\t900\t\t3000", u"\tPalace\t1000\t900\t\t3500");
  Table().Filter(u"scout");
  const std::u16string scoutOnly = Replaced(CopiedTable(Table()), u"\tScout\t40\t", u"\tScout\t41\t");
  Table().Filter(u"");
  const TUnits before = Core().Records().CurrentUnits;
  struct TCase {
    const char* What;
    std::u16string Block;
    bool SortTable;
    std::size_t Changed;
  };
  const TCase cases[] = {
      {"as copied", changed, false, 3},
      {"its lines reversed", Reversed(changed), false, 3},
      {"into a sorted table", changed, true, 3},
      {"unchanged", whole, false, 0},
      {"from a filtered table", scoutOnly, false, 1},
  };
  for (const TCase& paste : cases) {
    while (Core().CanUndo()) Core().Undo();
    if (paste.SortTable) Table().SortBy(Column(u"Cost"));
    Table().Paste({Table().RowCount() - 1, Column(u"Health")}, paste.Block);
    EXPECT_EQ(Core().CanUndo(), paste.Changed != 0) << paste.What;
    std::size_t differing = 0;
    for (std::size_t unit = 0; unit < before.size(); ++unit) {
      for (const TFieldKey& key : kFieldKeys) {
        if (Current(static_cast<int>(unit)).Held.Has(key.Field) != before[unit].Held.Has(key.Field) ||
            (key.Field == TField::Speed ? Current(static_cast<int>(unit)).Speed != before[unit].Speed
                                       : Current(static_cast<int>(unit)).Text(key.Field) != before[unit].Text(key.Field))) {
          ++differing;
        }
      }
    }
    EXPECT_EQ(differing, paste.Changed) << paste.What;
    if (paste.Changed == 3) {
      EXPECT_EQ(Core().LastStepName(), u"paste of 3 values") << paste.What;
      EXPECT_EQ(Current(kScout).Cost, "44");
      EXPECT_EQ(Current(kKindjal).Speed, 9);
      EXPECT_EQ(Current(kPalace).Health, "3500");
    }
  }
}

// Refused lines and cells are named by line or by unit; nothing changes. A header with some of the value
// columns pastes those.
TEST_F(UnitsTable, ABlockWithTheHeaderRefusesLinesThatNameNoUnitAndChecksItsNames) {
  const std::u16string header = u"House\tCategory\tUnit\tCost\tBuild time\tSpeed\tHealth\r\n";
  const std::u16string refused = u"Nothing was pasted; these cells refuse their values:\n";
  const TUnits before = Core().Records().CurrentUnits;
  struct TCase {
    std::u16string Block;
    std::u16string Box;
  };
  const TCase cases[] = {
      {header + u"Atreides\tInfantry\tScoot\t1\t2\t3\t4\r\n", refused + u"Line 2: no unit is Atreides Scoot."},
      {header + u"Ordos\tInfantry\tSandbike\t1\t2\t3\t4\r\nAtreides\tInfantry\tScout\t1\t2\t3\t4\r\n"
                u"Atreides\tInfantry\tScout\t5\t2\t3\t4\r\n",
       refused + u"Line 2: no unit is Ordos Sandbike\nLine 4: Atreides Scout is on line 3 too."},
      {header + u"Atreides\tVehicles\tScout\t40\t120\tfast\t120\r\n",
       refused + u"Line 2: Atreides Scout is of the category Infantry, not Vehicles\n"
                 u"Atreides Scout Speed: 'fast' is not a valid integer value."},
      {u"House\tUnit\tCost\r\nAtreides\tScout\t1\t2\r\n", refused + u"Line 2: more cells than the first line names."},
      {u"House\tUnit\tSpeed\r\nAtreides\tScout\t\r\n", refused + u"Atreides Scout Speed: '' is not a valid integer value."},
  };
  for (const TCase& paste : cases) {
    EXPECT_EQ(BoxOf([&] { Table().Paste(Cell(kScout, u"Cost"), paste.Block); }), paste.Box);
    EXPECT_EQ(Core().Records().CurrentUnits, before);
  }
  Table().SortBy(Column(u"Unit"));
  Table().Paste(Cell(kSandBike, u"Unit"), u"House\tUnit\tCost\r\nAtreides\tSand bike\t30\r\nAtreides\tScout\t40\r\n");
  EXPECT_EQ(Core().LastStepName(), u"paste of 1 value");
  EXPECT_EQ(Current(kSandBike).Cost, "30");
  // A header alone changes nothing; a first line without House and Unit pastes right and down, as before.
  Table().Paste(Cell(kScout, u"Cost"), u"House\tUnit\r\n");
  EXPECT_EQ(Core().LastStepName(), u"paste of 1 value");
  Table().Paste(Cell(kScout, u"Cost"), u"Cost\r\n");
  EXPECT_EQ(Current(kScout).Cost, "Cost");
}

TEST_F(UnitsTable, ExportIsTheDumpsCsvInUtf8WithAByteOrderMark) {
  Start(Sections({{kScout, Values("40", "120", "4", "caf\xE9, \"x\"")}, {kPalace, kPalaceLines}}));
  EXPECT_EQ(Table().ExportCsv(), "\xEF\xBB\xBF" "index,key,Cost,BuildTime,Speed,Health\r\n"
                                 "0,AScout,40,120,4,\"caf\xC3\xA9, \"\"x\"\"\"\r\n"
                                 "1,AKindjal infantry,90,240,100,260\r\n"
                                 "2,ALight infantry,15,-15,7,tough\r\n"
                                 "5,ASand bike,25,60,0,-25\r\n"
                                 "24,APalace,1000,900,,3000\r\n");
  EXPECT_EQ(Table().ExportCsv().substr(3), Windows1252ToUtf8(UnitsCsv(Core().Records().CurrentUnits)));
}

// CSV as spreadsheets write it back: LF line ends, quoted fields, a byte order mark or none, Windows-1252,
// numbers as they display them. A value is stored as its text; a text that a cell refuses is refused.
TEST_F(UnitsTable, ImportTakesCsvAsSpreadsheetsWriteItBack) {
  Start(Sections({{kScout, Values("40", "120", "4", "120")}, {kPalace, kPalaceLines}}));
  const TUnits before = Core().Records().CurrentUnits;
  const std::u16string refused = u"Nothing was imported from balance.csv; these cells refuse their values:\n";
  struct TCase {
    const char* What;
    std::string Csv;
    std::string Cost;    // the scout's afterwards
    std::u16string Box;  // or the refusal
  };
  const TCase cases[] = {
      {"the export", Table().ExportCsv(), "40", u"no error"},
      {"LF and no mark", "index,key,Cost\n0,AScout,45\n", "45", u"no error"},
      {"by house and unit, any order", "Unit,Cost,House\nPalace,1000,Atreides\nScout,46,Atreides\n", "46", u"no error"},
      {"quoted", "\xEF\xBB\xBFkey,\"Cost\",Health\r\n\"AScout\",\"1,500\",\"12\"\"0\"\r\n", "1,500", u"no error"},
      {"a line break", "key,Cost,Health\r\nAScout,1,\"1\r\n2\"\r\n", "40",
       refused + u"Atreides Scout Health: The Health field holds a line break or Ctrl-Z, which a rules file cannot store."},
      {"Windows-1252", "key,Cost\nAScout,caf\xE9\n", "caf\xE9", u"no error"},
      {"a character a rules file cannot hold", "key,Cost\nAScout,\xE2\x82\xAC\xC4\x80\n", "40",
       refused + u"Atreides Scout Cost: The Cost field holds the character \u0100, U+0100, which a rules file cannot store."},
      {"a speed as a spreadsheet shows it", "key,Speed\nAScout,\"1,5\"\n", "40",
       refused + u"Atreides Scout Speed: '1,5' is not a valid integer value."},
      {"no line", "key,Speed\nAPalace,3\n", "40",
       refused + u"Atreides Palace Speed has no line in Rules.txt to save a value to."},
      {"an unknown key", "key,Cost\nAScoot,1\n", "40", refused + u"Line 2: no unit is AScoot."},
      {"a wrong index", "index,key,Cost\n3,AScout,1\n", "40", refused + u"Line 2: Atreides Scout is index 0, not 3."},
      {"an unknown column", "key,Armour\nAScout,1\n", "40",
       u"Nothing was imported: the column \"Armour\" of balance.csv is none of the table's."},
      {"no names", "Cost\n1\n", "40", u"Nothing was imported: balance.csv names its units neither by key nor by House and Unit."},
      {"an open quote", "key,Cost\nAScout,\"1\n", "40",
       u"Nothing was imported: balance.csv is no CSV of at most 89 rows of 9 cells."},
      {"empty", "", "40", u"Nothing was imported: balance.csv is empty."},
  };
  for (const TCase& csv : cases) {
    while (Core().CanUndo()) Core().Undo();
    EXPECT_EQ(BoxOf([&] { Table().ImportCsv(csv.Csv, u"balance.csv"); }), csv.Box) << csv.What;
    EXPECT_EQ(Current(kScout).Cost, csv.Cost) << csv.What;
    if (csv.Cost != "40") {
      EXPECT_TRUE(Core().LastStepName().starts_with(u"import of ")) << csv.What;
      EXPECT_TRUE(Core().LastStepName().ends_with(u" from balance.csv")) << csv.What;
    }
  }
  // Larger than the table: refused before it is split whole.
  std::string large = "key,Cost\n";
  for (int line = 0; line < 89; ++line) large += "AScout,1\n";
  EXPECT_EQ(BoxOf([&] { Table().ImportCsv(large + std::string(10 << 20, ','), u"balance.csv"); }),
            u"Nothing was imported: balance.csv is no CSV of at most 89 rows of 9 cells.");
}

}  // namespace
}  // namespace klvr
