// klvr-rules: the rules engine from the command line, for modders' scripts.
#include <algorithm>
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
#include "rules/errors.h"
#include "rules/line_kinds.h"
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
    "Exit status: 0 success; 1 the file could not be read or written, or another program was\n"
    "saving it for longer than two seconds (game-dir: the registry entry is no text); 2 bad\n"
    "usage, the file untouched (unknown command, key or field, a speed that is no whole\n"
    "number, a value holding a line break or Ctrl-Z, a unit FILE lacks, or a field that the\n"
    "unit's section has no line for).\n";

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

// A speed as the reader takes it, but only a whole number and nothing after it.
std::int32_t ParseWholeNumber(std::string_view text) {
  const std::optional<std::int32_t> number =
      text.find_first_of(". \t") == std::string_view::npos ? TryParseSpeed(text) : std::nullopt;
  if (!number) throw TUsageError{"Speed must be a whole number, not '" + std::string(text) + "'"};
  return *number;
}

TValueChange ParseAssignment(int unit, std::string_view assignment) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) throw TUsageError{"expected FIELD=VALUE, not '" + std::string(assignment) + "'"};
  const std::string_view name = assignment.substr(0, equals);
  const std::string_view value = assignment.substr(equals + 1);
  for (const TField field : {TField::Cost, TField::BuildTime, TField::Speed, TField::Health}) {
    if (name != KeyName(field)) continue;
    if (field == TField::Speed) return {unit, field, {}, ParseWholeNumber(value)};
    try {
      CheckValueText(value, name);
    } catch (const EValueTextError& error) {
      throw TUsageError{error.what()};
    }
    return {unit, field, std::string(value)};
  }
  throw TUsageError{"unknown field '" + std::string(name) + "' (Cost, BuildTime, Speed or Health)"};
}

// The writer changes lines and never adds one, so a value without a line in the unit's section would be
// lost. Read into empty records, a field holds a value exactly where the unit's section has its line.
void RequireLines(const TUnit& read, const std::string& file, const TUnitIni& row,
                  const std::vector<TValueChange>& changes) {
  if (!IsLoaded(read)) throw TUsageError{"'" + file + "' has no section " + row.Header};
  for (const TValueChange& change : changes) {
    if (read.Held.Has(change.Field)) continue;
    throw TUsageError{"'" + file + "' has no " + std::string(KeyName(change.Field)) + " line for " + row.Key +
                      " in its section " + row.Header + "; set changes lines but adds none"};
  }
}

// Everything from the read to the replace happens under the save lock, so that a save by another program
// cannot land in between and be lost.
int Set(const std::string& file, const std::string& key, const std::vector<std::string>& assignmentTexts) {
  TSession session;
  const int index = CatalogIndexOf(session.Catalog, key);
  const TUnitIni& row = session.Catalog[index];
  std::vector<TValueChange> changes;
  for (const std::string& text : assignmentTexts) changes.push_back(ParseAssignment(index, text));
  const std::filesystem::path path = NativePath(file);
  const TRulesSaveLock lock(path, path.parent_path() / "Rules2.txt");
  UpdateRules(lock, session.Catalog, session.Records, changes, [&](const TUnitRecords& read) {
    RequireLines(read.CurrentUnits[index], file, row, changes);
  });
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
