// klvr-rules as a script sees it: its output, its exit codes, and the file after a save, also after a
// save that was killed part-way.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <random>
#include <thread>
#include <vector>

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

class Cli : public ::testing::Test {
 protected:
  TRun Run(const std::vector<std::string>& args) {
    const pid_t pid = Spawn(args, output / "out", output / "err");
    EXPECT_GT(pid, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(output / "out"), ReadBytes(output / "err")};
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

// A save killed at any moment leaves the complete old or the complete new file.
TEST_F(Cli, AKilledSaveLeavesTheOldOrTheNewFile) {
  std::string original = "[HKBuzzsaw]\r\nCost = 550\r\nHealth = 800\r\n";
  const std::string filler = "[Filler]\r\nNote = " + std::string(100, 'x') + "\r\n";
  while (original.size() < (24u << 20)) original += filler;
  std::string updated = original;
  updated.replace(updated.find("550"), 3, "600");
  WriteBytes(Rules(), original);

  std::mt19937 random(20261216);
  int sawOld = 0, sawNew = 0;
  for (int attempt = 0; attempt < 12; ++attempt) {
    WriteBytes(Rules(), original);
    const pid_t pid = Spawn({"set", Rules().string(), "HBuzzsaw", "Cost=600"}, output / "out", output / "err");
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<>(0, 250'000)(random)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    const std::string after = ReadBytes(Rules());
    ASSERT_TRUE(after == original || after == updated) << "attempt " << attempt << ": " << after.size() << " bytes";
    (after == original ? sawOld : sawNew)++;
  }
  // Either outcome is sound; the record of both shows the kills landed before and after the replace.
  RecordProperty("killed_before_replace", sawOld);
  RecordProperty("killed_after_replace", sawNew);
}

}  // namespace
}  // namespace klvr::test
