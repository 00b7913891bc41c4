// klvr-rules as a script sees it: its output, its exit codes, and the file after a save, also after a
// save that was killed part-way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "rules/rules_save_lock.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

class Cli : public ::testing::Test {
 protected:
  // Runs the tool, or another program looked up on the PATH, with standard input from in when given.
  TRun Run(const std::vector<std::string>& args, const fs::path& in = {}, const std::string& program = KLVR_RULES_TOOL) {
    return RunProgram(program, args, output.Path(), in);
  }
  // Starts the tool, its output and errors in the files "outN" and "errN".
  TChildProgram Start(const std::vector<std::string>& args, const std::string& n) {
    return TChildProgram(KLVR_RULES_TOOL, args, {output / ("out" + n), output / ("err" + n), {}});
  }
  fs::path Rules() const { return dir / "Rules.txt"; }
  // Runs the tool as Run does, in the memory that reading and saving a rules file takes, a few MB.
  TRun RunInLittleMemory(const std::vector<std::string>& args, std::chrono::seconds bound = std::chrono::seconds(30)) {
    return RunProgramInMemory(KLVR_RULES_TOOL, args, output.Path(), kLittleMemory, bound);
  }
  static constexpr std::size_t kLittleMemory = 48;  // MiB, a value near 16 MiB as long as its buffer

  TTempDir dir;
  TTempDir output;
};

TEST_F(Cli, DumpPrintsLoadedUnitsAndStopsAtAnError) {
  WriteBytes(Rules(), "[ATSniper]\r\nCost = 7 ;x\r\nSpeed = 2.5\r\n[ATScout]\r\nHealth = 3\r\n[HKScout]\r\nSpeed = ?\r\n");
  const TRun run = Run({"dump", Rules().string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "0\tAScout\t\t\t0\t3\n3\tASniper\t7 ;x\t\t2\t\n25\tHScout\t\t\t0\t\n");
  EXPECT_EQ(run.Err, "klvr-rules: " + Rules().string() + ": '?' is not a valid integer value\n");
}

// A message that quotes what a file holds or the user gave shows its bytes that are no text escaped, and
// keeps its end: a NUL byte would end it.
TEST_F(Cli, MessagesShowTheBytesThatAreNoTextEscaped) {
  const fs::path nul = dir / "nul.txt";
  WriteBytes(nul, "[HKBuzzsaw]\r\nCost = 550\r\nSpeed = 1" + std::string(1, '\0') + "\r\n");
  const struct {
    std::vector<std::string> Args;
    int Status;
    std::string Err;
  } cases[] = {
      {{"dump", nul.string()}, 1, "klvr-rules: " + nul.string() + ": '1\\x00' is not a valid integer value\n"},
      {{"set", nul.string(), "HBuzzsaw", "Cost=600"}, 1,
       "klvr-rules: " + nul.string() + ": '1\\x00' is not a valid integer value\n"},
      {{"set", Rules().string(), "HBuzzsaw", "Co\x1bst\x7f"}, 2, "klvr-rules: expected FIELD=VALUE, not 'Co\\x1Bst\\x7F'\n"},
      {{"set", Rules().string(), "HBuzzsaw", "Speed=1\x01"}, 2, "klvr-rules: Speed must be a whole number, not '1\\x01'\n"},
      {{"set", Rules().string(), "H\x07", "Cost=1"}, 2, "klvr-rules: unknown unit key 'H\\x07'\n"},
      {{"dump", "--format", "\x1b[2J", Rules().string()}, 2, "klvr-rules: unknown format '\\x1B[2J' (tsv, csv or json)\n"},
  };
  WriteBytes(Rules(), "[HKBuzzsaw]\r\nCost = 550\r\n");
  for (const auto& c : cases) {
    const TRun run = Run(c.Args);
    EXPECT_EQ(run.Status, c.Status) << testing::PrintToString(c.Args);
    EXPECT_EQ(run.Err, c.Err);
  }
  // A patch's refusal quotes the old value the file holds.
  WriteBytes(dir / "p.patch", "HBuzzsaw\tSpeed\t1\t2\n");
  const TRun apply = Run({"apply", nul.string(), (dir / "p.patch").string()});
  EXPECT_EQ(apply.Status, 1);
  EXPECT_EQ(apply.Err, "klvr-rules: " + nul.string() + ": '1\\x00' is not a valid integer value\n");
  WriteBytes(Rules(), "[HKBuzzsaw]\r\nCost = 5" + std::string(1, '\0') + "0\r\n");
  WriteBytes(dir / "p.patch", "HBuzzsaw\tCost\t550\t600\n");
  const TRun stale = Run({"apply", Rules().string(), (dir / "p.patch").string()});
  EXPECT_EQ(stale.Status, 2);
  EXPECT_EQ(stale.Err, "klvr-rules: " + (dir / "p.patch").string() + ":1: " + Rules().string() +
                           ": HBuzzsaw Cost is '5\\x000', not '550' as the patch expects (--force applies it all the "
                           "same)\n");
}

TEST_F(Cli, SetChangesOnlyTheNamedValues) {
  WriteBytes(Rules(), "[HKBuzzsaw]\nCost = 550\nSpeed = 11.5 ;fast\nHealth = 800\n");
  const TRun run = Run({"set", Rules().string(), "HBuzzsaw", "Cost=600", "Health=800"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(ReadBytes(Rules()), "[HKBuzzsaw]\nCost = 600\nSpeed = 11.5 ;fast\nHealth = 800\n");
  EXPECT_FALSE(fs::exists(dir / "Rules2.txt"));
  // A line that says the value already stays as it is, speeds as the reader takes them.
  EXPECT_EQ(Run({"set", Rules().string(), "HBuzzsaw", "Speed=11", "Cost=600"}).Status, 0);
  EXPECT_EQ(ReadBytes(Rules()), "[HKBuzzsaw]\nCost = 600\nSpeed = 11.5 ;fast\nHealth = 800\n");
  // A leading "+" as the reader takes it.
  EXPECT_EQ(Run({"set", Rules().string(), "HBuzzsaw", "Speed=+12"}).Status, 0);
  EXPECT_EQ(ReadBytes(Rules()), "[HKBuzzsaw]\nCost = 600\nSpeed = 12\nHealth = 800\n");
  // A field named twice takes its last value.
  EXPECT_EQ(Run({"set", Rules().string(), "HBuzzsaw", "Cost=1", "Cost=2"}).Status, 0);
  EXPECT_EQ(ReadBytes(Rules()), "[HKBuzzsaw]\nCost = 2\nSpeed = 12\nHealth = 800\n");
}

TEST_F(Cli, RefusesWhatTheFileCannotTakeWithAMessageAndLeavesItUntouched) {
  const std::string original = "[HKBuzzsaw]\r\nCost = 550\r\nHealth = 800\r\n";
  WriteBytes(Rules(), original);
  const std::string file = Rules().string();
  const std::string lineBreak = "klvr-rules: The %s field holds a line break or Ctrl-Z, which a rules file cannot store\n";
  const std::string leadingBlank = "klvr-rules: The %s value begins with a blank or a tab, which a rules file cannot keep\n";
  const auto naming = [](std::string text, const std::string& field) { return text.replace(text.find("%s"), 2, field); };
  const struct {
    std::vector<std::string> Args;
    std::string Err;
  } cases[] = {
      {{"set", file, "HBuzzsaw", "Cost=1\x1a"}, naming(lineBreak, "Cost")},
      {{"set", file, "HBuzzsaw", "Cost=1\r"}, naming(lineBreak, "Cost")},
      {{"set", file, "HBuzzsaw", "Health=1\n[HKBuzzsaw]"}, naming(lineBreak, "Health")},
      {{"set", file, "HBuzzsaw", "Cost=600", "BuildTime=\r\n"}, naming(lineBreak, "BuildTime")},
      {{"set", file, "HBuzzsaw", "Cost=600", "Speed=5"},
       "klvr-rules: " + file + ": no Speed line for HBuzzsaw in its section [HKBuzzsaw]; set changes lines but "
       "adds none\n"},
      {{"set", file, "HBuzzsaw", "Speed=+"}, "klvr-rules: Speed must be a whole number, not '+'\n"},
      // A read passes over the blanks after "=": " 600" would come back as "600".
      {{"set", file, "HBuzzsaw", "Cost= 600"}, naming(leadingBlank, "Cost")},
      {{"set", file, "HBuzzsaw", "Cost=600", "Health=\t800"}, naming(leadingBlank, "Health")},
  };
  for (const auto& c : cases) {
    const TRun run = Run(c.Args);
    EXPECT_EQ(run.Status, 2) << testing::PrintToString(c.Args);
    EXPECT_EQ(run.Err, c.Err);
    EXPECT_EQ(ReadBytes(Rules()), original);
    EXPECT_FALSE(fs::exists(dir / "Rules2.txt"));
  }
}

// Opening a FIFO would wait for a writer; the tool refuses it at once, and the bound turns a hang into a
// failure.
TEST_F(Cli, RefusesAFifo) {
  ASSERT_EQ(mkfifo(Rules().c_str(), 0644), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"dump", Rules().string()}, {"set", Rules().string(), "HBuzzsaw", "Cost=1"}}) {
    const TRun run = Run(args);
    EXPECT_EQ(run.Status, 1) << args[0];
    EXPECT_EQ(run.Err, "klvr-rules: " + Rules().string() + ": File access denied\n") << args[0];
  }
  EXPECT_TRUE(fs::is_fifo(Rules()));
}

TEST_F(Cli, ASetWaitsForAnotherSaveAndThenGivesUp) {
  const std::string original = "[HKBuzzsaw]\r\nCost = 550\r\n";
  WriteBytes(Rules(), original);
  const TRulesSaveLock held(Rules(), dir / "Rules2.txt");
  const TRun run = Run({"set", Rules().string(), "HBuzzsaw", "Cost=600"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "klvr-rules: " + Rules().string() + ": Rules.txt is being saved by another program\n");
  EXPECT_EQ(ReadBytes(Rules()), original);
}

// Two sets at once, each of its own value: both land, in either order, and both succeed.
TEST_F(Cli, TwoSetsAtOnceBothLand) {
  for (int round = 0; round < 20; ++round) {
    WriteBytes(Rules(), "[HKBuzzsaw]\r\nCost = 550\r\nHealth = 800\r\n");
    const std::string cost = std::to_string(600 + round), health = std::to_string(900 + round);
    TChildProgram first = Start({"set", Rules().string(), "HBuzzsaw", "Cost=" + cost}, "1");
    TChildProgram second = Start({"set", Rules().string(), "HBuzzsaw", "Health=" + health}, "2");
    EXPECT_EQ(first.WaitWithin(std::chrono::seconds(30)), 0) << ReadBytes(output / "err1");
    EXPECT_EQ(second.WaitWithin(std::chrono::seconds(30)), 0) << ReadBytes(output / "err2");
    ASSERT_EQ(ReadBytes(Rules()), "[HKBuzzsaw]\r\nCost = " + cost + "\r\nHealth = " + health + "\r\n")
        << "round " << round;
  }
}

TEST_F(Cli, RefusesBadUsageAndLeavesTheFileUntouched) {
  const std::string original = "[HKBuzzsaw]\r\nCost = 550\r\n";
  WriteBytes(Rules(), original);
  const std::vector<std::vector<std::string>> refused = {
      {"set", Rules().string(), "HNoSuchUnit", "Cost=1"},
      {"set", Rules().string(), "HBuzzsaw", "Armour=1"},
      {"set", Rules().string(), "HBuzzsaw", "Speed=2.5"},
      {"set", Rules().string(), "HBuzzsaw", "Cost"},
      {"set", Rules().string(), "AScout", "Cost=1"},
      {"dump", "--format"},
      {"dump", Rules().string(), Rules().string()},
      {"diff", Rules().string()},
      {"apply", Rules().string()},
      {"--version", "--help"},
      {"frobnicate"},
      {},
  };
  for (const auto& args : refused) {
    const TRun run = Run(args);
    EXPECT_EQ(run.Status, 2) << testing::PrintToString(args);
    EXPECT_FALSE(run.Err.empty());
  }
  EXPECT_EQ(ReadBytes(Rules()), original);
  EXPECT_EQ(Run({"set", (dir / "absent.txt").string(), "HBuzzsaw", "Cost=1"}).Status, 1);
  EXPECT_EQ(Run({"--help"}).Status, 0);
}

std::string LargeRules() {
  std::string rules = "[HKBuzzsaw]\r\nCost = 550\r\nHealth = 800\r\n";
  const std::string filler = "[Filler]\r\nNote = " + std::string(100, 'x') + "\r\n";
  while (rules.size() < (24u << 20)) rules += filler;
  return rules;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

TEST_F(Cli, VersionNamesTheProgram) {
  const TRun run = Run({"--version"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "klvr-rules " KLVR_VERSION "\n");
}

// Windows-1252 bytes (an e acute and 0x81, which the code page leaves undefined), a comma, quotes, a tab and
// a backslash in values, and fields without values.
const std::string kOddRules =
    "[ATScout]\r\nCost = a,\"b\"\xe9\x81\r\nSpeed = 3\r\n[HKBuzzsaw]\r\nHealth = x\ty\\z\r\n";

TEST_F(Cli, DumpPrintsEachFormat) {
  WriteBytes(Rules(), kOddRules);
  const struct {
    std::vector<std::string> Options;
    std::string Out;
  } cases[] = {
      {{}, "0\tAScout\ta,\"b\"\xe9\x81\t\t3\t\n31\tHBuzzsaw\t\t\t0\tx\ty\\z\n"},
      {{"--format", "tsv"}, "0\tAScout\ta,\"b\"\xe9\x81\t\t3\t\n31\tHBuzzsaw\t\t\t0\tx\ty\\z\n"},
      {{"--format=csv"},
       "index,key,Cost,BuildTime,Speed,Health\r\n0,AScout,\"a,\"\"b\"\"\xe9\x81\",,3,\r\n31,HBuzzsaw,,,,x\ty\\z\r\n"},
      {{"--format", "json"},
       "[\n"
       "  {\"index\": 0, \"key\": \"AScout\", \"header\": \"[ATScout]\", \"Cost\": \"a,\\\"b\\\"\xc3\xa9\\u0081\", "
       "\"BuildTime\": null, \"Speed\": 3, \"Health\": null},\n"
       "  {\"index\": 31, \"key\": \"HBuzzsaw\", \"header\": \"[HKBuzzsaw]\", \"Cost\": null, \"BuildTime\": null, "
       "\"Speed\": null, \"Health\": \"x\\u0009y\\\\z\"}\n"
       "]\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"dump"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    args.push_back(Rules().string());
    const TRun run = Run(args);
    EXPECT_EQ(run.Status, 0) << testing::PrintToString(c.Options) << run.Err;
    EXPECT_EQ(run.Out, c.Out) << testing::PrintToString(c.Options);
  }
  WriteBytes(Rules(), "");
  EXPECT_EQ(Run({"dump", "--format", "json", Rules().string()}).Out, "[]\n");
  EXPECT_EQ(Run({"dump", "--format", "csv", Rules().string()}).Out, "index,key,Cost,BuildTime,Speed,Health\r\n");
  const TRun unknown = Run({"dump", "--format", "xml", Rules().string()});
  EXPECT_EQ(unknown.Status, 2);
  EXPECT_EQ(unknown.Err, "klvr-rules: unknown format 'xml' (tsv, csv or json)\n");
}

bool HasPython() { return std::system("command -v python3 >/dev/null 2>&1") == 0; }

TEST_F(Cli, DumpJsonLoadsInPython) {
  if (!HasPython()) GTEST_SKIP() << "no python3";
  const std::string load = "import json, sys; units = json.load(sys.stdin); ";
  const struct {
    fs::path File;
    std::string Print;  // Python that prints what it found
    std::string Out;
  } cases[] = {
      {Rules(), "print(json.dumps(units))",
       "[{\"index\": 0, \"key\": \"AScout\", \"header\": \"[ATScout]\", \"Cost\": \"a,\\\"b\\\"\\u00e9\\u0081\", "
       "\"BuildTime\": null, \"Speed\": 3, \"Health\": null}, {\"index\": 31, \"key\": \"HBuzzsaw\", \"header\": "
       "\"[HKBuzzsaw]\", \"Cost\": null, \"BuildTime\": null, \"Speed\": null, \"Health\": \"x\\ty\\\\z\"}]\n"},
      {KLVR_SAMPLE_RULES, "print(len(units), units[0]['Speed'], units[31]['Cost'], units[81]['header'])",
       "88 4 550 [GUNIABTank] //this unit needs to be spectacular!!!!!!!!\n"},
  };
  WriteBytes(Rules(), kOddRules);
  for (const auto& c : cases) {
    const TRun dump = Run({"dump", "--format", "json", c.File.string()});
    ASSERT_EQ(dump.Status, 0) << dump.Err;
    WriteBytes(dir / "dump.json", dump.Out);
    const TRun python = Run({"-c", load + c.Print}, dir / "dump.json", "python3");
    EXPECT_EQ(python.Status, 0) << python.Err;
    EXPECT_EQ(python.Out, c.Out) << c.File;
  }
}

TEST_F(Cli, DumpOfTheSampleInEachFormat) {
  const TRun tsv = Run({"dump", KLVR_SAMPLE_RULES});
  const TRun csv = Run({"dump", "--format", "csv", KLVR_SAMPLE_RULES});
  ASSERT_EQ(tsv.Status, 0);
  ASSERT_EQ(csv.Status, 0);
  EXPECT_EQ(std::count(tsv.Out.begin(), tsv.Out.end(), '\n'), 88);
  EXPECT_EQ(Run({"dump", "--format", "tsv", KLVR_SAMPLE_RULES}).Out, tsv.Out);
  // A structure has no Speed line: tsv shows its speed as 0, csv as empty.
  EXPECT_NE(tsv.Out.find("\n65\tOConstruction yard\t2000\t0\t0\t3800\n"), std::string::npos);
  EXPECT_TRUE(csv.Out.starts_with("index,key,Cost,BuildTime,Speed,Health\r\n0,AScout,40,120,4,120\r\n"));
  EXPECT_NE(csv.Out.find("\r\n65,OConstruction yard,2000,0,,3800\r\n"), std::string::npos);
  EXPECT_EQ(std::count(csv.Out.begin(), csv.Out.end(), '\n'), 89);
  EXPECT_EQ(std::count(csv.Out.begin(), csv.Out.end(), '\r'), 89);
}

const std::string kDiffBase =
    "[ATScout]\r\nCost = 40\r\nBuildTime = 120\r\nSpeed = 4.5\r\nHealth = 120\r\n[HKBuzzsaw]\r\nCost = 550\r\nHealth = 800\r\n";

TEST_F(Cli, DiffPrintsEachDifferenceInCatalogOrder) {
  const fs::path oldFile = dir / "game.txt", newFile = dir / "mine.txt";
  const std::string oldName = oldFile.string(), newName = newFile.string();
  const struct {
    std::string Name;
    std::string New;
    std::string Out;
    int Status;
  } cases[] = {
      {"the file itself", kDiffBase, "", 0},
      {"a speed compared as its whole number, other lines ignored",
       Replaced(Replaced(kDiffBase, "Speed = 4.5", "Speed = 4 ;slow"), "[HKBuzzsaw]\r\n", "[HKBuzzsaw]\r\nNote = 1\r\n"),
       "", 0},
      {"changed values, a tab and a backslash escaped, in catalog order whatever the file's",
       "[HKBuzzsaw]\nCost = 550\nHealth = 900\n[ATScout]\nCost = 4\t0\\x\nBuildTime = 120\nSpeed = 5\nHealth = 120\n",
       "AScout\tCost\t40\t4\\t0\\\\x\nAScout\tSpeed\t4\t5\nHBuzzsaw\tHealth\t800\t900\n", 1},
      {"a unit in one file only", kDiffBase + "[Carryall]\r\nCost = 5\r\n", "# GCarryall: only in " + newName + "\n", 1},
      {"a field with a value in one file only", Replaced(kDiffBase, "Cost = 550\r\n", "Cost = 550\r\nSpeed = 7\r\n"),
       "# HBuzzsaw Speed: no value in " + oldName + "; 7 in " + newName + "\n", 1},
      {"a new value that apply refuses: a note with the reason",
       Replaced(Replaced(kDiffBase, "Health = 800", "Health = 8" + std::string(1, '\0') + "x"), "Cost = 40", "Cost = 41"),
       "AScout\tCost\t40\t41\n# HBuzzsaw Health: 800 in " + oldName + "; 8\\x00x in " + newName +
           ", which no change can carry: The Health field holds a NUL byte, which a rules file cannot store\n",
       1},
  };
  WriteBytes(oldFile, kDiffBase);
  for (const auto& c : cases) {
    WriteBytes(newFile, c.New);
    const TRun run = Run({"diff", oldName, newName});
    EXPECT_EQ(run.Status, c.Status) << c.Name << ": " << run.Err;
    EXPECT_EQ(run.Out, c.Out) << c.Name;
    EXPECT_EQ(run.Err, "") << c.Name;
  }
  const TRun missing = Run({"diff", oldName, (dir / "absent.txt").string()});
  EXPECT_EQ(missing.Status, 2);
  EXPECT_EQ(missing.Err, "klvr-rules: " + (dir / "absent.txt").string() + ": File not found\n");
  EXPECT_EQ(Run({"diff", oldName}).Status, 2);
}

// Replaces from with to in the first place after header.
std::string ReplacedInSection(std::string text, const std::string& header, const std::string& from,
                              const std::string& to) {
  const std::size_t at = text.find(from, text.find(header + "\r\n"));
  return text.replace(at, from.size(), to);
}

// A balance change carried from one player's file to another's: mine.txt is the game's file with some values
// changed and other lines of its own; the patch brings only the values into a copy of the game's file.
TEST_F(Cli, DiffAppliedToACopyOfOldGivesNewsValuesAndOldsOtherBytes) {
  const std::string game = ReadBytes(KLVR_SAMPLE_RULES);
  const auto balanced = [](std::string text) {
    text = ReplacedInSection(text, "[HKBuzzsaw]", "Cost = 550", "Cost = 6\t00 \\o/");
    text = ReplacedInSection(text, "[ATScout]", "Speed = 4.5", "Speed = 6");
    return ReplacedInSection(text, "[Carryall]", "Health = ", "Health = 1");
  };
  const std::string mine = Replaced(balanced(game), "; Rules for the sample", "; My rules, from the sample");
  ASSERT_NE(balanced(game), game);
  WriteBytes(dir / "game.txt", game);
  WriteBytes(dir / "mine.txt", mine);
  const TRun diff = Run({"diff", (dir / "game.txt").string(), (dir / "mine.txt").string()});
  ASSERT_EQ(diff.Status, 1) << diff.Err;
  WriteBytes(dir / "balance.patch", diff.Out);
  for (const bool fromStandardInput : {false, true}) {
    WriteBytes(Rules(), game);
    const TRun apply = fromStandardInput ? Run({"apply", Rules().string(), "-"}, dir / "balance.patch")
                                         : Run({"apply", Rules().string(), (dir / "balance.patch").string()});
    EXPECT_EQ(apply.Status, 0) << apply.Err;
    EXPECT_EQ(Run({"dump", Rules().string()}).Out, Run({"dump", (dir / "mine.txt").string()}).Out);
    EXPECT_EQ(ReadBytes(Rules()), balanced(game));
    EXPECT_FALSE(fs::exists(dir / "Rules2.txt"));
  }
}

TEST_F(Cli, APatchWithRefusedLinesWritesNothingAndNamesEachLine) {
  WriteBytes(Rules(), kDiffBase);
  const std::string file = Rules().string();
  const struct {
    std::string Line;
    std::string Refusal;  // empty for a line that is taken
  } lines[] = {
      {"# a note", ""},
      {"", ""},
      {"HBuzzsaw\tCost\t550\t600", ""},
      {"AScout\tBuildTime\t120\t130\r", ""},
      {"HNoSuch\tCost\t1\t2", "unknown unit key 'HNoSuch'"},
      {"HBuzzsaw\tArmour\t1\t2", "unknown field 'Armour' (Cost, BuildTime, Speed or Health)"},
      {"AScout\tSpeed\t4\t2.5", "Speed must be a whole number, not '2.5'"},
      {"AScout\tHealth\t120\t1\\n[HKBuzzsaw]",
       "The Health field holds a line break or Ctrl-Z, which a rules file cannot store"},
      {"AScout\tHealth\t120\t1\x1a", "The Health field holds a line break or Ctrl-Z, which a rules file cannot store"},
      {"AScout\tHealth\t120\t1\\q", "a backslash must begin \\t (a tab), \\\\ (a backslash), \\r or \\n"},
      {"AScout\tHealth\t120\t1\\", "a backslash must begin \\t (a tab), \\\\ (a backslash), \\r or \\n"},
      {"AScout\tHealth\t120\t6" + std::string(1, '\0') + " 0",
       "The Health field holds a NUL byte, which a rules file cannot store"},
      {"AScout\tHealth\t120\t 130", "The Health value begins with a blank or a tab, which a rules file cannot keep"},
      {"AScout\tCost\t40\t\\t50", "The Cost value begins with a blank or a tab, which a rules file cannot keep"},
      {" \t \r", ""},
      {"\t # an indented note", ""},
      {"AScout\tHealth\t120",
       "expected KEY, FIELD, OLD VALUE and NEW VALUE separated by tabs, or a note beginning with #"},
      {"HBuzzsaw\tSpeed\t1\t2",
       file + ": no Speed line for HBuzzsaw in its section [HKBuzzsaw]; apply changes lines but adds none"},
      {"SMaker\tCost\t1\t2", file + ": no section [GUMaker] for SMaker"},
      {"AScout\tCost\t41\t50",
       file + ": AScout Cost is '40', not '41' as the patch expects (--force applies it all the same)"},
      {"HBuzzsaw\tCost\t550\t700", "HBuzzsaw Cost is changed on line 3 already"},
  };
  std::string patch, refusals;
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    patch += lines[i].Line + "\n";
    if (!lines[i].Refusal.empty()) {
      refusals += "klvr-rules: " + (dir / "p.patch").string() + ":" + std::to_string(i + 1) + ": " + lines[i].Refusal + "\n";
    }
  }
  WriteBytes(dir / "p.patch", patch);
  const TRun run = Run({"apply", file, (dir / "p.patch").string()});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err, refusals);
  EXPECT_EQ(ReadBytes(Rules()), kDiffBase);
  EXPECT_FALSE(fs::exists(dir / "Rules2.txt"));
}

// Each stale old value alone: a text compared byte for byte, a speed as the whole number the reader makes
// of the file's "Speed = 4.5".
TEST_F(Cli, AnOldValueThatNoLongerMatchesIsAppliedOnlyWithForce) {
  const struct {
    std::string Patch;
    std::string Forced;  // the file after --force
  } cases[] = {
      {"AScout\tCost\t41\t50\n", Replaced(kDiffBase, "Cost = 40", "Cost = 50")},
      {"AScout\tSpeed\t3\t6\n", Replaced(kDiffBase, "Speed = 4.5", "Speed = 6")},
  };
  for (const auto& c : cases) {
    WriteBytes(dir / "p.patch", c.Patch);
    for (const bool force : {false, true}) {
      WriteBytes(Rules(), kDiffBase);
      std::vector<std::string> args = {"apply"};
      if (force) args.push_back("--force");
      args.insert(args.end(), {Rules().string(), (dir / "p.patch").string()});
      const TRun run = Run(args);
      EXPECT_EQ(run.Status, force ? 0 : 2) << c.Patch << run.Err;
      EXPECT_EQ(ReadBytes(Rules()), force ? c.Forced : kDiffBase) << c.Patch;
    }
  }
}

// A patch as editors on Windows save it: a UTF-8 byte order mark before it, CR LF line ends, blank lines
// of blanks and tabs, and notes indented.
TEST_F(Cli, APatchAsEditorsSaveItIsApplied) {
  WriteBytes(Rules(), kDiffBase);
  WriteBytes(dir / "p.patch", "\xEF\xBB\xBFHBuzzsaw\tCost\t550\t600\r\n \t\r\n  # raise the price\r\nAScout\tHealth\t120\t130\r\n");
  const TRun applied = Run({"apply", Rules().string(), (dir / "p.patch").string()});
  EXPECT_EQ(applied.Status, 0) << applied.Err;
  EXPECT_EQ(ReadBytes(Rules()), Replaced(Replaced(kDiffBase, "Cost = 550", "Cost = 600"), "Health = 120", "Health = 130"));
}

// A file far larger than any patch is refused once 16 MiB of it are read, whether named or piped in, and
// without taking its size in memory: a sparse file of 2 GB ends the run at once.
TEST_F(Cli, RefusesAPatchLargerThan16MiB) {
  WriteBytes(Rules(), kDiffBase);
  const fs::path huge = dir / "huge.patch";
  WriteBytes(huge, "");
  fs::resize_file(huge, std::uintmax_t{2} << 30);
  const struct {
    std::string Name;
    fs::path In;
  } cases[] = {{huge.string(), {}}, {"-", huge}};
  for (const auto& c : cases) {
    const TRun run = Run({"apply", Rules().string(), c.Name}, c.In);
    EXPECT_EQ(run.Status, 2) << c.Name;
    EXPECT_EQ(run.Err, "klvr-rules: " + c.Name + ": larger than 16 MiB, which no patch is\n");
  }
  EXPECT_EQ(ReadBytes(Rules()), kDiffBase);
  // 16 MiB of notes are still a patch; one byte more is none.
  WriteBytes(dir / "notes.patch", std::string((16 << 20) - 1, '#') + "\n");
  EXPECT_EQ(Run({"apply", Rules().string(), (dir / "notes.patch").string()}).Status, 0);
  WriteBytes(dir / "notes.patch", std::string(16 << 20, '#') + "\n");
  const TRun over = Run({"apply", Rules().string(), (dir / "notes.patch").string()});
  EXPECT_EQ(over.Status, 2);
  EXPECT_EQ(over.Err, "klvr-rules: " + (dir / "notes.patch").string() + ": larger than 16 MiB, which no patch is\n");
}

// A line of 2 GB in a section, which can matter to nothing, is passed over while it is read, and copied
// in pieces by a save, byte for byte: dump and set take a few MB and no more time than reading it. (The
// file is sparse and costs no disk; the copy that set writes does, for a moment.)
TEST_F(Cli, ALineOf2GBInASectionTakesLittleMemoryToDumpOrSet) {
  const std::uintmax_t size = std::uintmax_t{2} << 30;
  WriteSparseFile(Rules(), "[HKBuzzsaw]\r\nCost = 550\r\n", size, "\r\nHealth = 800\r\n");
  const TRun dump = RunInLittleMemory({"dump", Rules().string()}, std::chrono::seconds(120));
  EXPECT_EQ(dump.Status, 0) << dump.Err;
  EXPECT_EQ(dump.Out, "31\tHBuzzsaw\t550\t\t0\t800\n");

  const TRun set = RunInLittleMemory({"set", Rules().string(), "HBuzzsaw", "Cost=600", "Health=900"},
                                     std::chrono::seconds(300));
  EXPECT_EQ(set.Status, 0) << set.Err;
  EXPECT_TRUE(HoldsSparseFile(Rules(), "[HKBuzzsaw]\r\nCost = 600\r\n", size, "\r\nHealth = 900\r\n"));
  EXPECT_FALSE(fs::exists(dir / "Rules2.txt"));
}

// A value longer than 16 MiB is in no rules file: dump and set refuse it once they have read that much,
// naming the file and the line, and set leaves the file as it was.
TEST_F(Cli, AValueLongerThan16MiBIsRefusedNamingItsLine) {
  const std::uintmax_t size = std::uintmax_t{2} << 30;
  const std::string head = "; Cost values\n[HKBuzzsaw]\r\nCost = 550";
  WriteSparseFile(Rules(), head, size, "");
  const std::string error = "klvr-rules: " + Rules().string() +
                            ": The Cost value on line 3 is longer than 16 MiB, which no rules file holds\n";
  const TRun dump = RunInLittleMemory({"dump", Rules().string()});
  EXPECT_EQ(dump.Status, 1);
  EXPECT_EQ(dump.Out, "31\tHBuzzsaw\t\t\t0\t\n");
  EXPECT_EQ(dump.Err, error);
  const TRun set = RunInLittleMemory({"set", Rules().string(), "HBuzzsaw", "Cost=600"});
  EXPECT_EQ(set.Status, 1);
  EXPECT_EQ(set.Err, error);
  EXPECT_TRUE(HoldsSparseFile(Rules(), head, size, ""));
  EXPECT_FALSE(fs::exists(dir / "Rules2.txt"));
}

// Where memory runs out, the message says so and names the file. (AddressSanitizer ends a program that
// goes beyond its bound without a word, so this runs only without it.)
TEST_F(Cli, MemoryThatRunsOutIsAMessageNamingTheFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under AddressSanitizer, a program out of memory is ended";
#endif
  WriteBytes(Rules(), "[HKBuzzsaw]\r\nCost = " + std::string(16 << 20, '5') + "\r\n");
  const TRun run = RunProgramInMemory(KLVR_RULES_TOOL, {"dump", Rules().string()}, output.Path(), 24);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "klvr-rules: " + Rules().string() + ": Out of memory\n");
}

// A folder that anyone may write lets anyone replace a file in it; set and apply, run by another user,
// still refuse to take over root's file.
TEST_F(Cli, RefusesToTakeOverAFileOfAnotherUser) {
  if (geteuid() != 0 || std::system("command -v setpriv >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "needs root and setpriv to run the tool as another user";
  }
  fs::permissions(dir.Path(), fs::perms(0777));
  WriteBytes(Rules(), kDiffBase);
  fs::permissions(Rules(), fs::perms(0644));
  WriteBytes(output / "p.patch", "HBuzzsaw\tCost\t550\t600\n");
  fs::permissions(output.Path(), fs::perms(0755));
  const std::vector<std::string> asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups", KLVR_RULES_TOOL};
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"set", Rules().string(), "HBuzzsaw", "Cost=600"},
        {"apply", Rules().string(), (output / "p.patch").string()}}) {
    std::vector<std::string> args = asNobody;
    args.insert(args.end(), command.begin(), command.end());
    const TRun run = Run(args, {}, "setpriv");
    EXPECT_EQ(run.Status, 1) << command[0];
    EXPECT_EQ(run.Err, "klvr-rules: " + Rules().string() + ": File access denied\n") << command[0];
    struct stat after {};
    ASSERT_EQ(stat(Rules().c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 0u) << command[0];
    EXPECT_EQ(after.st_mode & 07777, 0644u) << command[0];
    EXPECT_EQ(ReadBytes(Rules()), kDiffBase) << command[0];
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1) << command[0];
  }
}

TEST_F(Cli, ApplyNamesTheFileItCannotRead) {
  WriteBytes(Rules(), kDiffBase);
  WriteBytes(dir / "p.patch", "AScout\tCost\t40\t50\n");
  const std::string absent = (dir / "absent.txt").string();
  const struct {
    std::vector<std::string> Args;
    std::string Err;
  } cases[] = {
      {{"apply", Rules().string(), absent}, "klvr-rules: " + absent + ": File not found\n"},
      {{"apply", absent, (dir / "p.patch").string()}, "klvr-rules: " + absent + ": File not found\n"},
  };
  for (const auto& c : cases) {
    const TRun run = Run(c.Args);
    EXPECT_EQ(run.Status, 1) << testing::PrintToString(c.Args);
    EXPECT_EQ(run.Err, c.Err);
  }
  EXPECT_EQ(ReadBytes(Rules()), kDiffBase);
}

// A save killed at any moment leaves the complete old or the complete new file, also when the file is
// itself named like the scratch file.
TEST_F(Cli, AKilledSaveLeavesTheOldOrTheNewFile) {
  const std::string original = LargeRules();
  const std::string updated = Replaced(original, "550", "600");
  std::mt19937 random(20261216);
  int sawOld = 0, sawNew = 0;
  for (const char* name : {"Rules.txt", "Rules2.txt"}) {
    const fs::path rules = dir / name;
    for (int attempt = 0; attempt < 8; ++attempt) {
      WriteBytes(rules, original);
      TChildProgram set = Start({"set", rules.string(), "HBuzzsaw", "Cost=600"}, "");
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<>(0, 250'000)(random)));
      set.Kill();
      const std::string after = ReadBytes(rules);
      ASSERT_TRUE(after == original || after == updated)
          << name << " attempt " << attempt << ": " << after.size() << " bytes";
      (after == original ? sawOld : sawNew)++;
    }
    fs::remove(rules);
  }
  // Either outcome is sound; the record of both shows the kills landed before and after the replace.
  RecordProperty("killed_before_replace", sawOld);
  RecordProperty("killed_after_replace", sawNew);
}

// Two sets at once, one killed at any moment: the file holds each edit whole or not at all, never a part,
// and the next set removes the scratch file the killed one left.
TEST_F(Cli, TwoSetsAtOnceWithOneKilledLoseNoFile) {
  const std::string original = LargeRules();
  const std::string cost = Replaced(original, "550", "600");
  const std::string health = Replaced(original, "800", "900");
  const std::string both = Replaced(cost, "800", "900");
  std::mt19937 random(20261217);
  for (int attempt = 0; attempt < 8; ++attempt) {
    WriteBytes(Rules(), original);
    TChildProgram killed = Start({"set", Rules().string(), "HBuzzsaw", "Cost=600"}, "1");
    TChildProgram survivor = Start({"set", Rules().string(), "HBuzzsaw", "Health=900"}, "2");
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<>(0, 400'000)(random)));
    killed.Kill();
    EXPECT_EQ(survivor.WaitWithin(std::chrono::seconds(60)), 0) << ReadBytes(output / "err2");
    const std::string after = ReadBytes(Rules());
    ASSERT_TRUE(after == health || after == both) << "attempt " << attempt << ": " << after.size() << " bytes";
  }
  EXPECT_EQ(Run({"set", Rules().string(), "HBuzzsaw", "Cost=700"}).Status, 0);
  EXPECT_EQ(ReadBytes(Rules()), Replaced(health, "550", "700"));
  EXPECT_FALSE(fs::exists(dir / "Rules2.txt"));
}

}  // namespace
}  // namespace klvr::test

namespace klvr::test {
namespace {

// CSV as dump writes it and as spreadsheets write it back: the file keeps every byte but the changed
// lines; a refused record leaves it untouched and names the record, as apply names a patch's lines.
TEST_F(Cli, ImportMakesTheChangesOfACsvInOneSaveOrNone) {
  const std::string file = Rules().string(), csv = (dir / "balance.csv").string();
  WriteBytes(Rules(), kDiffBase);
  const TRun dumped = Run({"dump", "--format", "csv", file});
  ASSERT_EQ(dumped.Status, 0);
  const std::string refused = "klvr-rules: " + csv + ":";
  const struct {
    const char* What;
    std::string Csv;
    int Status;
    std::string Err;
    std::string After;
  } cases[] = {
      {"the dump itself: the speed 4.5 dumped as 4 is its value", dumped.Out, 0, "", kDiffBase},
      {"the dump with a value changed", Replaced(dumped.Out, ",40,", ",44,"), 0, "",
       Replaced(kDiffBase, "Cost = 40", "Cost = 44")},
      {"a spreadsheet's: a byte order mark, LF, quotes, other orders, an empty Speed without a line",
       "\xEF\xBB\xBFkey,Health,Cost,Speed\nHBuzzsaw,\"900\",550,\nAScout,120,\"1,500\",4\n", 0, "",
       Replaced(Replaced(kDiffBase, "Health = 800", "Health = 900"), "Cost = 40", "Cost = 1,500")},
      {"Windows-1252", "key,Health\r\nAScout,caf\xE9\r\n", 0, "", Replaced(kDiffBase, "Health = 120", "Health = caf\xE9")},
      {"refused records, in their order",
       "key,Speed,BuildTime\nAScout,x,120\nHBuzzsaw,,1\nAFoo,1,1\nAScout,1,1\n", 2,
       refused + "2: Speed of AScout: Speed must be a whole number, not 'x'\n" + refused + "3: BuildTime of HBuzzsaw: " +
           file + ": no BuildTime line for HBuzzsaw in its section [HKBuzzsaw]; import changes lines but adds none\n" +
           refused + "4: unknown unit key 'AFoo'\n" + refused + "5: AScout is in record 2 too\n",
       kDiffBase},
      {"a character a rules file cannot hold", "key,Cost\nAScout,\xC4\x80\n", 2,
       refused + "2: Cost of AScout holds a character that a rules file cannot store\n", kDiffBase},
      {"a wrong index and a short record", "index,key,Cost\n3,AScout,1\nHBuzzsaw,2\n", 2,
       refused + "2: AScout is index 0, not 3\n" + refused + "3: 2 fields, where the header has 3\n", kDiffBase},
      {"an unknown column", "key,Armour\n", 2,
       "klvr-rules: " + csv + ": the column Armour is none of index, key, Cost, BuildTime, Speed and Health\n", kDiffBase},
      {"no key", "Cost\n1\n", 2, "klvr-rules: " + csv + ": no key column names the units\n", kDiffBase},
      {"no CSV", "key,Cost\nAScout,\"1\n", 2, "klvr-rules: " + csv + ": no CSV of at most 89 records of 6 fields\n",
       kDiffBase},
  };
  for (const auto& c : cases) {
    WriteBytes(Rules(), kDiffBase);
    WriteBytes(dir / "balance.csv", c.Csv);
    const TRun run = Run({"import", file, csv});
    EXPECT_EQ(run.Status, c.Status) << c.What;
    EXPECT_EQ(run.Err, c.Err) << c.What;
    EXPECT_EQ(ReadBytes(Rules()), c.After) << c.What;
    EXPECT_FALSE(fs::exists(dir / "Rules2.txt")) << c.What;
  }
  const std::string absent = (dir / "absent.csv").string();
  const TRun missing = Run({"import", file, absent});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(missing.Err, "klvr-rules: " + absent + ": File not found\n");
  EXPECT_EQ(Run({"import", file}).Status, 2);
}

}  // namespace
}  // namespace klvr::test
