// klvr-rules as a script sees it: its output, its exit codes, and the file after a save, also after a
// save that was killed part-way.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <random>
#include <thread>
#include <vector>

#include "rules/rules_file.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

struct TRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

pid_t Spawn(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
  std::vector<char*> argv;
  const std::string program = KLVR_RULES_TOOL;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// The exit status, or -1 when the program was killed, or did not end within the bound and was killed for it.
int WaitWithin(pid_t pid, std::chrono::seconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Cli : public ::testing::Test {
 protected:
  TRun Run(const std::vector<std::string>& args) {
    const pid_t pid = Spawn(args, output / "out", output / "err");
    EXPECT_GT(pid, 0);
    const int status = WaitWithin(pid, std::chrono::seconds(30));
    return {status, ReadBytes(output / "out"), ReadBytes(output / "err")};
  }
  fs::path Rules() const { return dir / "Rules.txt"; }

  TTempDir dir;
  TTempDir output;
};

TEST_F(Cli, DumpPrintsLoadedUnitsAndStopsAtAnError) {
  WriteBytes(Rules(), "[ATSniper]\r\nCost = 7 ;x\r\nSpeed = 2.5\r\n[ATScout]\r\nHealth = 3\r\n[HKScout]\r\nSpeed = ?\r\n");
  const TRun run = Run({"dump", Rules().string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "0\tAScout\t\t\t0\t3\n3\tASniper\t7 ;x\t\t2\t\n25\tHScout\t\t\t0\t\n");
  EXPECT_EQ(run.Err, "'?' is not a valid integer value\n");
}

TEST_F(Cli, SetChangesOnlyTheNamedValues) {
  WriteBytes(Rules(), "[HKBuzzsaw]\nCost = 550\nSpeed = 11.5 ;fast\nHealth = 800\n");
  const TRun run = Run({"set", Rules().string(), "HBuzzsaw", "Cost=600", "Health=800"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(ReadBytes(Rules()), "[HKBuzzsaw]\nCost = 600\nSpeed = 11.5 ;fast\nHealth = 800\n");
  EXPECT_FALSE(fs::exists(dir / "Rules2.txt"));
  // A leading "+" as the reader takes it.
  EXPECT_EQ(Run({"set", Rules().string(), "HBuzzsaw", "Speed=+12"}).Status, 0);
  EXPECT_EQ(ReadBytes(Rules()), "[HKBuzzsaw]\nCost = 600\nSpeed = 12\nHealth = 800\n");
}

TEST_F(Cli, RefusesWhatTheFileCannotTakeWithAMessageAndLeavesItUntouched) {
  const std::string original = "[HKBuzzsaw]\r\nCost = 550\r\nHealth = 800\r\n";
  WriteBytes(Rules(), original);
  const std::string file = Rules().string();
  const std::string lineBreak = "klvr-rules: The %s field holds a line break or Ctrl-Z, which a rules file cannot store\n";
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
       "klvr-rules: '" + file + "' has no Speed line for HBuzzsaw in its section [HKBuzzsaw]; set changes lines but "
       "adds none\n"},
      {{"set", file, "HBuzzsaw", "Speed=+"}, "klvr-rules: Speed must be a whole number, not '+'\n"},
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
    EXPECT_EQ(run.Err, "File access denied\n") << args[0];
  }
  EXPECT_TRUE(fs::is_fifo(Rules()));
}

TEST_F(Cli, ASetWaitsForAnotherSaveAndThenGivesUp) {
  const std::string original = "[HKBuzzsaw]\r\nCost = 550\r\n";
  WriteBytes(Rules(), original);
  const TRulesSaveLock held(Rules(), dir / "Rules2.txt");
  const TRun run = Run({"set", Rules().string(), "HBuzzsaw", "Cost=600"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "Rules.txt is being saved by another program\n");
  EXPECT_EQ(ReadBytes(Rules()), original);
}

// Two sets at once, each of its own value: both land, in either order, and both succeed.
TEST_F(Cli, TwoSetsAtOnceBothLand) {
  for (int round = 0; round < 20; ++round) {
    WriteBytes(Rules(), "[HKBuzzsaw]\r\nCost = 550\r\nHealth = 800\r\n");
    const std::string cost = std::to_string(600 + round), health = std::to_string(900 + round);
    const pid_t first = Spawn({"set", Rules().string(), "HBuzzsaw", "Cost=" + cost}, output / "out1", output / "err1");
    const pid_t second =
        Spawn({"set", Rules().string(), "HBuzzsaw", "Health=" + health}, output / "out2", output / "err2");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(WaitWithin(first, std::chrono::seconds(30)), 0) << ReadBytes(output / "err1");
    EXPECT_EQ(WaitWithin(second, std::chrono::seconds(30)), 0) << ReadBytes(output / "err2");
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
      const pid_t pid = Spawn({"set", rules.string(), "HBuzzsaw", "Cost=600"}, output / "out", output / "err");
      ASSERT_GT(pid, 0);
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<>(0, 250'000)(random)));
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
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
    const pid_t killed = Spawn({"set", Rules().string(), "HBuzzsaw", "Cost=600"}, output / "out1", output / "err1");
    const pid_t survivor =
        Spawn({"set", Rules().string(), "HBuzzsaw", "Health=900"}, output / "out2", output / "err2");
    ASSERT_GT(killed, 0);
    ASSERT_GT(survivor, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<>(0, 400'000)(random)));
    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);
    EXPECT_EQ(WaitWithin(survivor, std::chrono::seconds(60)), 0) << ReadBytes(output / "err2");
    const std::string after = ReadBytes(Rules());
    ASSERT_TRUE(after == health || after == both) << "attempt " << attempt << ": " << after.size() << " bytes";
  }
  EXPECT_EQ(Run({"set", Rules().string(), "HBuzzsaw", "Cost=700"}).Status, 0);
  EXPECT_EQ(ReadBytes(Rules()), Replaced(health, "550", "700"));
  EXPECT_FALSE(fs::exists(dir / "Rules2.txt"));
}

}  // namespace
}  // namespace klvr::test
