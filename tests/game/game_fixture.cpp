/*
 * Builds the isolated Wine environment that the game tests run in, and undoes it afterwards. The
 * constructor makes a prefix, a working folder and a home below one temporary folder, points
 * WINEPREFIX, HOME and the current directory at them, and sizes the records to the catalog. Two
 * guards restore the process-wide state when the fixture ends. The text helpers compose a
 * system.reg that the tests write into the prefix.
 */
#include "tests/game/game_fixture.h"

#include <cstdlib>

namespace klvr::test {
namespace {

std::filesystem::path MakeFolder(const std::filesystem::path& path) {
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace

TEnvironmentGuard::TEnvironmentGuard(const char* name, const std::optional<std::string>& value) : name_(name) {
  // Copied into a string, because the pointer from getenv may no longer be valid once the variable
  // is set. No previous value is remembered as nothing, so the destructor removes the variable
  // again.
  if (const char* previous = std::getenv(name)) previous_ = previous;
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

TEnvironmentGuard::~TEnvironmentGuard() {
  if (previous_) {
    ::setenv(name_.c_str(), previous_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

TWorkingDirectoryGuard::TWorkingDirectoryGuard(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

TWorkingDirectoryGuard::~TWorkingDirectoryGuard() {
  // The error code keeps a failure from throwing out of the destructor, which would end the
  // program.
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

std::string SystemReg(const std::string& body, const std::string& arch) {
  return "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=" + arch + "\n\n" + body;
}

std::string GameKey(const std::string& escapedInstallPath, const std::string& arch) {
  const std::string key = arch == "win64" ? "Software\\\\Wow6432Node\\\\Brannock\\\\Kelvar" : "Software\\\\Brannock\\\\Kelvar";
  return "[" + key + "] 1765870000\n#time=1dc6e5a2b3c4d5e\n\"InstallPath\"=\"" + escapedInstallPath + "\"\n\n";
}

// Members are set up in the order of their declaration and destroyed in reverse, so the current
// directory and the variables are restored before root_ goes.
GameFixture::GameFixture()
    : prefix_(MakeFolder(root_ / "prefix")),
      work_(MakeFolder(root_ / "work")),
      winePrefix_("WINEPREFIX", prefix_.string()),
      home_("HOME", MakeFolder(root_ / "home").string()),
      workingDirectory_(work_) {
  BuildCatalog(catalog);
  SizeRecords(records, catalog);
  MakeFolder(DriveC());
  MakeFolder(prefix_ / "dosdevices");
  // The link target is relative to dosdevices itself, so "../drive_c" leads to the prefix's
  // drive_c.
  std::filesystem::create_directory_symlink("../drive_c", prefix_ / "dosdevices" / "c:");
}

std::set<std::string> Entries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename());
  }
  return names;
}

void GameFixture::WriteSystemReg(const std::string& text) const { WriteBytes(prefix_ / "system.reg", text); }

void GameFixture::PutInWork(const std::string& name, const std::string& bytes) const { WriteBytes(work_ / name, bytes); }

std::filesystem::path GameFixture::InstallGame() const {
  WriteSystemReg(SystemReg(GameKey("C:\\\\Games\\\\Kelvar\\\\Kelvar2.exe")));
  return prefix_ / "dosdevices" / "c:" / "Games" / "Kelvar" / "Data" / "Model";
}

}  // namespace klvr::test
