// klvr-rules: the rules engine from the command line, for modders' scripts: its commands, their
// command lines and their exit statuses.
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_errors.h"
#include "console.h"
#include "csv_import.h"
#include "dump_formats.h"
#include "game/game_data_dir.h"
#include "game/game_files.h"
#include "game/host_path.h"
#include "rules/file_io.h"
#include "rules/rules_writer.h"
#include "rules/patch_check.h"
#include "rules/patch_line.h"
#include "rules/patch_reader.h"
#include "rules/patch_writer.h"
#include "rules/program_version.h"
#include "rules/refusal.h"
#include "rules/same_value.h"
#include "rules/unit_values.h"
#include "rules/units_csv.h"
#include "rules_session.h"

namespace klvr {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFileError = 1;
constexpr int kExitUsage = 2;
// diff answers as diff(1) does: 0 the same, 1 different, 2 trouble.
constexpr int kExitDifferent = 1;
constexpr int kExitDiffTrouble = 2;

// What --help prints. Its commands are those of the synopsis of klvr-rules(1), the command's reference,
// which a test holds it to.
const std::string kUsage =
    "Usage: klvr-rules COMMAND ...\n"
    "\n"
    "  dump [--format tsv|csv|json] FILE\n"
    "                                  print every catalog unit FILE holds, in catalog order; tsv (the\n"
    "                                  default): index, key, cost, build time, speed, health, one unit a\n"
    "                                  line; csv: the same with a header row; json: an array of objects\n"
    "  set FILE KEY FIELD=VALUE...     change values of unit KEY (e.g. HBuzzsaw) and save FILE\n"
    "                                  through " +
    std::string(kScratchFileName) + " beside it; FIELD is Cost, BuildTime,\n"
    "                                  Speed (a whole number) or Health\n"
    "  diff OLD NEW                    print a patch: for each value that differs, a line of key,\n"
    "                                  field, old value and new value (tab-separated); notes begin\n"
    "                                  with \"#\"\n"
    "  apply [--force] FILE PATCH      make the changes of PATCH (a file, or - for standard input)\n"
    "                                  in FILE in one save; every change is checked first, and nothing\n"
    "                                  is written if one is refused; --force takes changes whose old\n"
    "                                  value is not what FILE holds\n"
    "  import FILE CSV                 make the changes of CSV (as dump --format csv writes it, its\n"
    "                                  rows matched by key, in any order) in FILE in one save, checked\n"
    "                                  as set checks them; nothing is written if one is refused\n"
    "  game-dir                        print the game's data folder, which \"Read from kelvar\"\n"
    "                                  and \"Save to kelvar\" use, as found through the game's\n"
    "                                  registry entry; creates nothing\n"
    "  --help                          show this text\n"
    "  --version                       show the program's version\n"
    "\n"
    "Exit status: 0 success; 1 a file could not be read or written, or another program was\n"
    "saving it for longer than two seconds (game-dir: the registry entry is no text); 2 bad\n"
    "usage, the file untouched (unknown command, key or field, a speed that is no whole\n"
    "number, a value holding a line break, Ctrl-Z or NUL or beginning with a blank or a tab,\n"
    "a unit FILE lacks, a field that the unit's section has no line for, a refused line of a\n"
    "patch, or a patch larger than " +
    std::to_string(kLargestPatch >> 20) + " MiB). diff: 0 no differences, 1 differences, 2 trouble.\n";

static_assert(kLargestCsv == kLargestPatch, "the usage names one bound for both");

using TArgs = std::vector<std::string>;

// Removes the option flag from args and says whether it was there.
bool TakeFlag(TArgs& args, std::string_view flag) {
  // The option may stand before or after the file names. Only its first occurrence is removed; a
  // second one stays in args and is counted as an argument.
  const auto found = std::find(args.begin(), args.end(), flag);
  if (found == args.end()) return false;
  args.erase(found);
  return true;
}

// Removes "--name VALUE" or "--name=VALUE" from args and gives VALUE.
std::optional<std::string> TakeOption(TArgs& args, const std::string& name) {
  for (auto arg = args.begin(); arg != args.end(); ++arg) {
    // The value is what follows the first equals sign: "--format=csv" gives "csv", and "--format="
    // gives an empty text, which the caller has to judge.
    if (arg->starts_with(name + "=")) {
      std::string value = arg->substr(name.size() + 1);
      args.erase(arg);
      return value;
    }
    if (*arg == name) {
      // The next argument is taken as the value whatever it looks like, even if it begins with a
      // dash; only the end of the command line is refused.
      if (arg + 1 == args.end()) throw ERefusal(name + " needs a value; see klvr-rules --help");
      std::string value = *(arg + 1);
      args.erase(arg, arg + 2);
      return value;
    }
  }
  return std::nullopt;
}

// Call this after the options have been taken out of args, so that only operands are counted. An
// unknown option is still in args and counts as one of them.
void RequireCount(const TArgs& args, std::size_t count) {
  if (args.size() != count) throw ERefusal("bad usage; see klvr-rules --help");
}

// What dump loads before an error is printed before the error's message.
int Dump(TArgs args) {
  const std::string formatName = TakeOption(args, "--format").value_or("tsv");
  const std::optional<TDumpFormat> format = DumpFormatNamed(formatName);
  if (!format) throw ERefusal("unknown format " + Quoted(formatName) + " (tsv, csv or json)");
  RequireCount(args, 1);
  TRulesSession session;
  std::optional<TFileError> error;
  try {
    session.Read(args[0]);
  } catch (const TFileError& e) {
    // Only trouble with the file is held back, so that the units loaded before it can be printed;
    // any other exception leaves before there is output.
    error = e;
  }
  // The switch must come before the first byte is written. The other formats keep the stream's own
  // mode, so on Windows their LF line ends become CR LF.
  if (NeedsBinaryOutput(*format)) UseBinaryMode(stdout);
  PrintBytes(FormatUnits(*format, session.Catalog, session.Records.CurrentUnits));
  // Pushes the units out before Run writes the error to standard error, so that the two appear in
  // this order where they share a terminal.
  std::fflush(stdout);
  if (error) throw *error;
  return kExitOk;
}

TValueChange ParseAssignment(int index, std::string_view assignment) {
  // Splits at the first equals sign, so the value may hold more of them: "Health=a=b" gives the
  // field Health and the text "a=b".
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) throw ERefusal("expected FIELD=VALUE, not " + Quoted(assignment));
  return ParseValue(index, FieldNamed(assignment.substr(0, equals)), assignment.substr(equals + 1));
}

int Set(const TArgs& args) {
  if (args.size() < 3) throw ERefusal("bad usage; see klvr-rules --help");
  const std::string& file = args[0];
  TRulesSession session;
  // The key and every assignment are checked before EditRules is called, so a mistake in the
  // arguments is refused without starting an edit of the file.
  const int index = CatalogIndexOf(session.Catalog, args[1]);
  TValueChanges changes;
  for (auto text = args.begin() + 2; text != args.end(); ++text) changes.push_back(ParseAssignment(index, *text));
  // Whether the unit has a line for each field depends on the file, so this check runs on the
  // records that EditRules hands over. RequireLine throws on the first field that fails, which
  // ends the edit before the callback can return true.
  EditRules(session, file, changes, [&](const TUnitRecords& records) {
    for (const TValueChange& change : changes) {
      RequireLine(records.CurrentUnits[index], session.Catalog[index], change.Field, file, "set");
    }
    return true;
  });
  return kExitOk;
}

int Diff(const TArgs& args) {
  RequireCount(args, 2);
  // Each session holds the units of one file, so comparing two files takes two sessions. Either
  // Read may throw, and then no part of a patch is printed.
  TRulesSession oldSession, newSession;
  oldSession.Read(args[0]);
  newSession.Read(args[1]);
  const std::string patch = DiffUnits(oldSession.Catalog, oldSession.Records.CurrentUnits, args[0],
                                      newSession.Records.CurrentUnits, args[1]);
  PrintBytes(patch);
  return patch.empty() ? kExitOk : kExitDifferent;
}

// A patch that is too large is bad usage, named as the command line names it.
TPatch ReadPatch(const std::string& name, const TUnitCatalog& catalog) {
  // The two kinds of error part ways here. ForFile turns a failed read into a TFileError that
  // names the patch, which ends in status 1, but lets an ERefusal through unchanged; the handler
  // below adds the name to it, and it ends in status 2.
  try {
    return ForFile(name, [&] {
      return name == "-" ? ReadPatchFrom(ReadStandardInput, catalog) : ReadPatchFile(NativePath(name), catalog);
    });
  } catch (const ERefusal& refusal) {
    throw ERefusal(Concerning(name, refusal.what()));
  }
}

// The patch is read whole before the save lock is taken, so that a slow pipe never holds up another save.
int Apply(TArgs args) {
  const bool force = TakeFlag(args, "--force");
  RequireCount(args, 2);
  const std::string& file = args[0];
  const std::string& patchName = args[1];
  TRulesSession session;
  TPatch patch = ReadPatch(patchName, session.Catalog);
  TValueChanges changes;
  for (const TPatchChange& change : patch.Changes) changes.push_back(change.New);
  EditRules(session, file, changes, [&](const TUnitRecords& records) {
    CheckAgainst(patch, session.Catalog, {records.CurrentUnits, records.CurrentUnits, file}, force);
    // One refused line is enough to return false, which keeps the whole patch from being saved:
    // its changes are made together or not at all. A patch without changes leaves the file unsaved
    // too.
    return patch.Refusals.empty() && !patch.Changes.empty();
  });
  for (const TRefusal& refusal : patch.Refusals) {
    std::cerr << "klvr-rules: " << Concerning(patchName + ":" + std::to_string(refusal.Line), refusal.Reason)
              << (refusal.StaleOldValue ? " (--force applies it all the same)" : "") << '\n';
  }
  return patch.Refusals.empty() ? kExitOk : kExitUsage;
}

// The CSV is read whole, and its changes worked out from the file as it is, before the save lock is
// taken; under the lock they are worked out again from the file as read there, and must be the same.
int Import(const TArgs& args) {
  RequireCount(args, 2);
  const std::string& file = args[0];
  const std::string& csvName = args[1];
  TRulesSession session;
  // The lambda lets values be const although refusals must be caught on the way. ForFile covers
  // only the reading; a refusal of the CSV's content comes from CsvValues and gets the file's name
  // below.
  const TCsvValues values = [&] {
    try {
      return CsvValues(ForFile(csvName, [&] { return ReadCsvFile(NativePath(csvName)); }), session.Catalog);
    } catch (const ERefusal& refusal) {
      throw ERefusal(Concerning(csvName, refusal.what()));
    }
  }();
  // A copy, because CsvChanges adds its own refusals to this list while values stays as it is for
  // the second run under the lock.
  std::vector<TCsvRefusal> refusals = values.Refusals;
  TRulesSession before;
  before.Read(file);
  const TValueChanges changes = CsvChanges(values, session.Catalog, before.Records.CurrentUnits, file, refusals);
  // One refusal from either stage keeps the file from being edited at all, and so does a CSV that
  // changes nothing.
  if (refusals.empty() && !changes.empty()) {
    EditRules(session, file, changes, [&](const TUnitRecords& records) {
      std::vector<TCsvRefusal> again;
      const TValueChanges now = CsvChanges(values, session.Catalog, records.CurrentUnits, file, again);
      // Both lists follow the order of values.Cells, so they can be compared pair by pair without
      // sorting.
      const auto same = [](const TValueChange& a, const TValueChange& b) {
        return a.Unit == b.Unit && a.Field == b.Field && SameValue(Compared(a), Compared(b));
      };
      // With both ends given, std::equal also fails on lists of different length, as when another
      // program has meanwhile set one of the imported values and that change has dropped out of
      // now.
      if (!again.empty() || !std::equal(now.begin(), now.end(), changes.begin(), changes.end(), same)) {
        throw ERefusal(Concerning(file, "another program changed the file while it was imported into; nothing was written"));
      }
      return true;
    });
  }
  // The refusals of CsvChanges stand after those of CsvValues, so a cell of record 2 may follow a
  // row of record 9. Sorting brings them into the order of the CSV, and a stable sort keeps those
  // of one record as they were found.
  std::stable_sort(refusals.begin(), refusals.end(),
                   [](const TCsvRefusal& a, const TCsvRefusal& b) { return a.Record < b.Record; });
  for (const TCsvRefusal& refusal : refusals) {
    std::cerr << "klvr-rules: " << Concerning(csvName + ":" + std::to_string(refusal.Record), refusal.Reason) << '\n';
  }
  return refusals.empty() ? kExitOk : kExitUsage;
}

// The folder as the editor started here would use it, made absolute so that it can be used anywhere.
int GameDir(const TArgs& args) {
  RequireCount(args, 0);
  // A relative folder is completed with the current directory; an absolute one stays as it is. The
  // folder need not exist for this.
  PrintBytes(NativeText(std::filesystem::absolute(HostPath(GetGameDataDir()))));
  PrintBytes("\n");
  return kExitOk;
}

int Help(const TArgs& args) {
  RequireCount(args, 0);
  std::cout << kUsage;
  return kExitOk;
}

int Version(const TArgs& args) {
  RequireCount(args, 0);
  std::cout << "klvr-rules " << kProgramVersion << "\n";
  return kExitOk;
}

// One row of the command table. Run is a plain function pointer, so a lambda used for it must not
// capture anything.
struct TCommand {
  std::string_view Name;
  int (*Run)(const TArgs& args);  // given the arguments after the command's name
  // It differs by command because diff already uses 1 for files that differ and has to answer 2
  // here.
  int TroubleStatus;              // when a file could not be read or written
};

// Dump and Apply take their arguments by value, since they remove options from them; the lambdas
// fit them to Run's signature. A new command needs only a row here to be found, and its text in
// kUsage.
constexpr TCommand kCommands[] = {
    {"dump", [](const TArgs& args) { return Dump(args); }, kExitFileError},
    {"set", Set, kExitFileError},
    {"diff", Diff, kExitDiffTrouble},
    {"apply", [](const TArgs& args) { return Apply(args); }, kExitFileError},
    {"import", Import, kExitFileError},
    {"game-dir", GameDir, kExitFileError},
    {"--help", Help, kExitFileError},
    {"-h", Help, kExitFileError},
    {"--version", Version, kExitFileError},
};

void Report(const std::string& message) { std::cerr << "klvr-rules: " << message << '\n'; }

// Finds the command by its exact name, runs it and turns what it throws into a message on standard
// error and an exit status. A refusal gives 2 whatever the command; other errors give the
// command's TroubleStatus.
int Run(const TArgs& commandLine) {
  const auto command = std::find_if(std::begin(kCommands), std::end(kCommands), [&](const TCommand& c) {
    // The emptiness test comes first, so that a call without arguments matches no command instead
    // of reading a missing element.
    return !commandLine.empty() && c.Name == commandLine[0];
  });
  try {
    // Thrown inside the try block so that the ERefusal handler reports it. That handler does not
    // use command, which points past the table here; the other two read a status through it.
    if (command == std::end(kCommands)) throw ERefusal("bad usage; see klvr-rules --help");
    return command->Run({commandLine.begin() + 1, commandLine.end()});
  } catch (const ERefusal& error) {
    Report(error.what());
    return kExitUsage;
  } catch (const TFileError& error) {
    Report(error.what());
    return command->TroubleStatus;
  } catch (const std::exception& error) {
    // An error of no file (game-dir's registry) is the system's message alone.
    std::cerr << ErrorMessage(error) << '\n';
    return command->TroubleStatus;
  }
}

}  // namespace
}  // namespace klvr

// Leaves out argv[0], the program's name, so that the command's name is the first element Run
// sees.
int main(int argc, char** argv) { return klvr::Run({argv + 1, argv + argc}); }
