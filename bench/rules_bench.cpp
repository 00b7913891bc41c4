// Read and save throughput of the rules engine on generated files of 1 MB and 100 MB.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/generated_rules.h"
#include "rules/rules_reader.h"
#include "rules/rules_writer.h"

namespace klvr::bench {
namespace {

namespace fs = std::filesystem;

// Owns a temporary folder for one benchmark: the constructor writes the generated rules there, the
// destructor removes the folder with all it holds. Folder is declared before Rules because Rules
// is built from it.
struct TBenchFile {
  fs::path Folder;
  fs::path Rules;
  std::size_t Size;

  explicit TBenchFile(std::size_t size)
      : Folder(fs::temp_directory_path() / ("klvr-bench-" + std::to_string(size))),
        Rules(Folder / "Rules.txt"),
        Size(size) {
    fs::create_directories(Folder);
    const std::string text = GenerateRules(size);
    // The temporary stream closes at the end of this statement, so the file is written out before
    // a benchmark opens it.
    std::ofstream(Rules, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  ~TBenchFile() { fs::remove_all(Folder); }
};

// The catalog is built first, since the records are sized from it.
struct TLoaded {
  TUnitCatalog Catalog;
  TUnitRecords Records;
  TLoaded() {
    BuildCatalog(Catalog);
    SizeRecords(Records, Catalog);
  }
};

void BM_ReadRules(benchmark::State& state) {
  const TBenchFile file(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // Made anew in each pass so that no read starts from an earlier one's records; building it is
    // therefore part of the measured time.
    TLoaded loaded;
    ReadRules(file.Rules, loaded.Catalog, loaded.Records);
    benchmark::DoNotOptimize(loaded.Records);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.Size));
}

// A save after one edit: the whole file is copied and one unit's lines rewritten.
void BM_SaveRules(benchmark::State& state) {
  const TBenchFile file(static_cast<std::size_t>(state.range(0)));
  TLoaded loaded;
  ReadRules(file.Rules, loaded.Catalog, loaded.Records);
  // Speed carries its value as the number 3 with an empty text, while the other three fields carry
  // texts.
  StoreUnit(loaded.Records, {{31, TField::Cost, "1"}, {31, TField::BuildTime, "2"}, {31, TField::Speed, {}, 3}, {31, TField::Health, "4"}});
  for (auto _ : state) {
    // Writing to a second name leaves the source file the same for the next pass.
    WriteRules(file.Rules, file.Folder / "Rules2.txt", loaded.Catalog, loaded.Records);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.Size));
}

constexpr std::int64_t kOneMB = 1 << 20;
BENCHMARK(BM_ReadRules)->Arg(kOneMB)->Arg(100 * kOneMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRules)->Arg(kOneMB)->Arg(100 * kOneMB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace klvr::bench

BENCHMARK_MAIN();
