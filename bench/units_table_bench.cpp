// The table of all units over the 88 units of a file that holds them all: opening it (every cell's text
// and look, as a window shows them), one sort, one filter (of a word, and of words with a condition), and
// the foot's line over a selection.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/main_editor.h"
#include "editor/units_table.h"

namespace klvr::bench {
namespace {

namespace fs = std::filesystem;

// A window that shows nothing: what the table costs is the core's.
class TNoView : public TUnitsView {
 public:
  void ShowTable() override {}
  void ShowTitle(std::u16string_view) override {}
  void ShowSourceLine(std::u16string_view) override {}
  void ShowFoot(std::u16string_view) override {}
  std::optional<fs::path> AskRulesPath(const fs::path&) override { return std::nullopt; }
};

// The main editor after the start-up read of a file with every unit, in a folder of its own.
struct TReadEditor {
  fs::path Folder = fs::temp_directory_path() / "klvr-units-bench";
  fs::path Previous = fs::current_path();
  TMainEditor Editor;

  TReadEditor() {
    fs::create_directories(Folder);
    fs::current_path(Folder);
    std::string text;
    for (std::size_t i = 0; i < Editor.Catalog().size(); ++i) {
      const std::string n = std::to_string((i * 37) % 1000);
      text += Editor.Catalog()[i].Header + "\r\nCost = " + n + "\r\nBuildTime = " + std::to_string(i % 7) +
              "\r\nSpeed = " + std::to_string(i % 28) + "\r\nHealth = " + n + "0\r\n";
    }
    std::ofstream("rules.txt", std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    Editor.ReadStartupRules();
  }
  ~TReadEditor() {
    fs::current_path(Previous);
    fs::remove_all(Folder);
  }
};

void ShowEveryCell(const TUnitsTable& table, benchmark::State& state) {
  const int columns = static_cast<int>(table.Columns().size());
  for (int row = 0; row < table.RowCount(); ++row) {
    for (int column = 0; column < columns; ++column) {
      benchmark::DoNotOptimize(table.CellText(row, column));
      benchmark::DoNotOptimize(table.Look(row, column));
    }
  }
  state.counters["cells"] = static_cast<double>(table.RowCount() * columns);
}

// Opening: the window attaches and shows every cell; comparing (range 1) doubles the value columns.
void BM_OpenUnitsTable(benchmark::State& state) {
  TReadEditor read;
  TUnitsTable& table = read.Editor.UnitsTable();
  if (state.range(0) == 1) table.CompareWith(TCompareSource::LastRead);
  TNoView view;
  for (auto _ : state) {
    table.AttachView(&view);
    ShowEveryCell(table, state);
    table.AttachView(nullptr);
  }
}

// A click on a header, by column: 2 the unit's name, 3 the cost, 5 the speed.
void BM_SortUnitsTable(benchmark::State& state) {
  TReadEditor read;
  TUnitsTable& table = read.Editor.UnitsTable();
  for (auto _ : state) {
    table.SortBy(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(table.UnitOfRow(0));
  }
}

// Range 0 a word, 1 words with a condition on a value, read and applied to every row.
void BM_FilterUnitsTable(benchmark::State& state) {
  TReadEditor read;
  TUnitsTable& table = read.Editor.UnitsTable();
  const std::u16string_view filter = state.range(0) == 0 ? u"tank" : u"cost>=500 -structures";
  bool filtered = false;
  for (auto _ : state) {
    filtered = !filtered;
    table.Filter(filtered ? filter : u"");
    benchmark::DoNotOptimize(table.RowCount());
  }
}

// The foot's line over the value cells of every row, comparing (range 1) or not.
void BM_FootText(benchmark::State& state) {
  TReadEditor read;
  TUnitsTable& table = read.Editor.UnitsTable();
  if (state.range(0) == 1) table.CompareWith(TCompareSource::LastRead);
  std::vector<TTableCell> cells;
  for (int row = 0; row < table.RowCount(); ++row) {
    for (const TColumnId id : {TColumnId::Cost, TColumnId::BuildTime, TColumnId::Speed, TColumnId::Health}) {
      cells.push_back({row, *table.ColumnIndex(id)});
    }
  }
  table.Select(cells, cells.front());
  for (auto _ : state) benchmark::DoNotOptimize(table.FootText());
  state.counters["cells"] = static_cast<double>(cells.size());
}

BENCHMARK(BM_OpenUnitsTable)->ArgName("comparing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortUnitsTable)->ArgName("column")->Arg(2)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilterUnitsTable)->ArgName("condition")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FootText)->ArgName("comparing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace klvr::bench

BENCHMARK_MAIN();
