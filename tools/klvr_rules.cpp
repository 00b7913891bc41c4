// klvr-rules: the rules engine from the command line, for modders' scripts.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game_data.h"
#include "game/host_path.h"
#include "rules/catalog.h"
#include "rules/records.h"
#include "rules/rules_file.h"

namespace klvr {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFileError = 1;
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "Usage: klvr-rules COMMAND ...\n"
    "\n"
    "  dump FILE                       print every catalog unit FILE holds, one per line:\n"
    "                                  index, key, cost, build time, speed, health (tab-separated)\n"
    "  set FILE KEY FIELD=VALUE...     change values of unit KEY (e.g. HBuzzsaw) and save FILE\n"
    "                                  through Rules2.txt beside it; FIELD is Cost, BuildTime,\n"
    "                                  Speed (a whole number) or Health\n"
    "  game-dir                        print the game's data folder, which \"Read from kelvar\"\n"
    "                                  and \"Save to kelvar\" use, as found through the game's\n"
    "                                  registry entry; creates nothing\n"
    "  --help                          show this text\n"
    "\n"
    "Exit status: 0 success, 1 the file could not be read or written (game-dir: the registry\n"
    "entry is no text), 2 bad usage\n"
    "(unknown command, key or field, a speed that is no whole number, or a unit FILE lacks).\n";

// Thrown for mistakes in the command line; the file stays untouched.
struct TUsageError {
  std::string Message;
};

void PrintBytes(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

void PrintUnit(int index, const TUnit& unit) {
  PrintBytes(std::to_string(index) + "\t");
  for (const std::string* text : {&unit.Key, &unit.Cost, &unit.BuildTime}) {
    PrintBytes(*text);
    PrintBytes("\t");
  }
  PrintBytes(std::to_string(unit.Speed) + "\t");
  PrintBytes(unit.Health);
  PrintBytes("\n");
}

struct TSession {
  TUnitCatalog Catalog;
  TUnitRecords Records;

  TSession() {
    BuildCatalog(Catalog);
    SizeRecords(Records, Catalog);
  }
};

int Dump(const std::string& file) {
  TSession session;
  int status = kExitOk;
  std::string error;
  try {
    ReadRules(NativePath(file), session.Catalog, session.Records);
  } catch (const std::exception& e) {
    error = e.what();
    status = kExitFileError;
  }
  for (int i = 0; i < static_cast<int>(session.Records.CurrentUnits.size()); ++i) {
    if (IsLoaded(session.Records.CurrentUnits[i])) PrintUnit(i, session.Records.CurrentUnits[i]);
  }
  std::fflush(stdout);
  if (!error.empty()) std::cerr << error << '\n';
  return status;
}

int CatalogIndexOf(const TUnitCatalog& catalog, std::string_view key) {
  for (int i = 0; i < static_cast<int>(catalog.size()); ++i) {
    if (catalog[i].Key == key) return i;
  }
  throw TUsageError{"unknown unit key '" + std::string(key) + "'"};
}

std::int32_t ParseWholeNumber(std::string_view text) {
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    throw TUsageError{"Speed must be a whole number, not '" + std::string(text) + "'"};
  }
  return number;
}

// The values a command line gives; a field it does not name keeps what was read.
struct TAssignments {
  std::optional<std::string> Cost;
  std::optional<std::string> BuildTime;
  std::optional<std::int32_t> Speed;
  std::optional<std::string> Health;
};

void Assign(TAssignments& values, std::string_view assignment) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) throw TUsageError{"expected FIELD=VALUE, not '" + std::string(assignment) + "'"};
  const std::string_view field = assignment.substr(0, equals);
  const std::string_view value = assignment.substr(equals + 1);
  if (field == "Cost") {
    values.Cost = value;
  } else if (field == "BuildTime") {
    values.BuildTime = value;
  } else if (field == "Health") {
    values.Health = value;
  } else if (field == "Speed") {
    values.Speed = ParseWholeNumber(value);
  } else {
    throw TUsageError{"unknown field '" + std::string(field) + "' (Cost, BuildTime, Speed or Health)"};
  }
}

int Set(const std::string& file, const std::string& key, const std::vector<std::string>& assignments) {
  TSession session;
  const int index = CatalogIndexOf(session.Catalog, key);
  TAssignments values;
  for (const std::string& assignment : assignments) Assign(values, assignment);
  const std::filesystem::path path = NativePath(file);
  ReadRules(path, session.Catalog, session.Records);
  if (!IsLoaded(session.Records.CurrentUnits[index])) {
    throw TUsageError{"'" + file + "' has no section " + session.Catalog[index].Header};
  }
  StoreUnit(session.Records, index, std::move(values.Cost), std::move(values.BuildTime), values.Speed,
            std::move(values.Health));
  WriteRules(path, path.parent_path() / "Rules2.txt", session.Catalog, session.Records);
  return kExitOk;
}

// The folder as the editor started here would use it, made absolute so that it can be used anywhere.
int GameDir() {
  PrintBytes(NativeText(std::filesystem::absolute(HostPath(GetGameDataDir()))));
  PrintBytes("\n");
  return kExitOk;
}

int Run(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return kExitOk;
  }
  if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
  if (args.size() == 1 && args[0] == "game-dir") return GameDir();
  if (args.size() >= 4 && args[0] == "set") return Set(args[1], args[2], {args.begin() + 3, args.end()});
  throw TUsageError{"bad usage; see klvr-rules --help"};
}

}  // namespace
}  // namespace klvr

int main(int argc, char** argv) {
  try {
    return klvr::Run({argv + 1, argv + argc});
  } catch (const klvr::TUsageError& error) {
    std::cerr << "klvr-rules: " << error.Message << '\n';
    return klvr::kExitUsage;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return klvr::kExitFileError;
  }
}
