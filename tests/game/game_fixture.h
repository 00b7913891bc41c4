// A Wine prefix and a working directory of the test's own, each test in a fresh folder: WINEPREFIX,
// HOME and the current directory point into it while the test runs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "rules/catalog.h"
#include "rules/records.h"
#include "tests/support/temp_dir.h"

namespace klvr::test {

// Sets an environment variable, or removes it for nothing, until the guard ends.
class TEnvironmentGuard {
 public:
  TEnvironmentGuard(const char* name, const std::optional<std::string>& value);
  ~TEnvironmentGuard();
  TEnvironmentGuard(const TEnvironmentGuard&) = delete;
  TEnvironmentGuard& operator=(const TEnvironmentGuard&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

class TWorkingDirectoryGuard {
 public:
  explicit TWorkingDirectoryGuard(const std::filesystem::path& folder);
  ~TWorkingDirectoryGuard();
  TWorkingDirectoryGuard(const TWorkingDirectoryGuard&) = delete;
  TWorkingDirectoryGuard& operator=(const TWorkingDirectoryGuard&) = delete;

 private:
  std::filesystem::path previous_;
};

// A system.reg as Wine writes it: its header, then the given keys and values.
std::string SystemReg(const std::string& body, const std::string& arch = "win64");

// The registry text of the game's key holding InstallPath: in a 64-bit prefix below Wow6432Node, where
// the 32-bit game writes it; in a 32-bit prefix at the plain path.
std::string GameKey(const std::string& escapedInstallPath, const std::string& arch = "win64");

// The names in a folder, sorted.
std::set<std::string> Entries(const std::filesystem::path& folder);

class GameFixture : public ::testing::Test {
 protected:
  GameFixture();

  const std::filesystem::path& Prefix() const { return prefix_; }
  const std::filesystem::path& Work() const { return work_; }
  std::filesystem::path DriveC() const { return prefix_ / "drive_c"; }

  void WriteSystemReg(const std::string& text) const;
  void PutInWork(const std::string& name, const std::string& bytes) const;
  // Registers the game as installed at C:\Games\Kelvar and returns its data folder on the host.
  std::filesystem::path InstallGame() const;

  TUnitCatalog catalog;
  TUnitRecords records;

 private:
  TTempDir root_;
  std::filesystem::path prefix_;
  std::filesystem::path work_;
  TEnvironmentGuard winePrefix_;
  TEnvironmentGuard home_;
  TWorkingDirectoryGuard workingDirectory_;
};

}  // namespace klvr::test
