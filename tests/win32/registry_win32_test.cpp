// HKEY_LOCAL_MACHINE through the registry API, on a key of the test's own in the 32-bit view, where the
// 32-bit game writes its key.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <random>
#include <string>

#include "game/registry.h"

namespace klvr::test {
namespace {

using namespace std::string_literals;

// A fresh key below HKEY_LOCAL_MACHINE\SOFTWARE in one registry view, removed with its values afterwards.
class TTestKey {
 public:
  // A random 64-bit number in the name keeps runs from meeting in one key. The view is kept
  // because the key has to be deleted in the view it was created in.
  explicit TTestKey(REGSAM view) : view_(view) {
    std::random_device seed;
    path_ = "SOFTWARE\\KlvrTest" + std::to_string(std::mt19937_64(seed())());
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view_, nullptr, &key_,
                          nullptr) != ERROR_SUCCESS) {
      // A refused creation does not throw; the null handle makes Exists() false, by which the
      // tests skip, and tells the destructor that there is nothing to remove.
      key_ = nullptr;
    }
  }
  ~TTestKey() {
    if (key_ == nullptr) return;
    ::RegCloseKey(key_);
    ::RegDeleteKeyExA(HKEY_LOCAL_MACHINE, path_.c_str(), view_, 0);
  }
  // A copy would close the same handle and delete the same key a second time.
  TTestKey(const TTestKey&) = delete;
  TTestKey& operator=(const TTestKey&) = delete;

  bool Exists() const { return key_ != nullptr; }
  // The key as the game's key is named: from the root, with a leading backslash.
  std::string Path() const { return "\\" + path_; }

  // Stores exactly the bytes given and adds no terminating zero, so a case can leave it out.
  // ASSERT_EQ leaves this function only; the calling test runs on.
  void Set(const char* name, DWORD type, const std::string& bytes) const {
    ASSERT_EQ(::RegSetValueExA(key_, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                               static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
  }

 private:
  REGSAM view_;
  std::string path_;
  HKEY key_ = nullptr;
};

class MachineRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!key.Exists()) GTEST_SKIP() << "HKEY_LOCAL_MACHINE is not writable for this account";
  }

  std::optional<std::string> Read(const std::string& valueName = "InstallPath") const {
    return ReadMachineString(key.Path(), valueName);
  }

  // Created in the 32-bit view, whatever the bitness of the test program, since that is where
  // ReadMachineString has to find it.
  TTestKey key{KEY_WOW64_32KEY};
};

struct TStringCase {
  const char* Name;
  DWORD Type;
  std::string Stored;  // the bytes handed to the ANSI API, terminating zero included where there is one
  std::string Read;
};

// The s suffix matters in this table: it keeps embedded and final zeros as part of the string,
// where a plain literal would be cut at the first one. "\0"s is therefore one stored byte and not
// an empty value.
TEST_F(MachineRegistry, ReadsPlainAndExpandableStringsAsStored) {
  const TStringCase cases[] = {
      {"plain", REG_SZ, "C:\\Games\\Kelvar\\KelvarG.exe\0"s, "C:\\Games\\Kelvar\\KelvarG.exe"},
      {"expandable, not expanded", REG_EXPAND_SZ, "%ProgramFiles%\\Kelvar\\KelvarG.exe\0"s,
       "%ProgramFiles%\\Kelvar\\KelvarG.exe"},
      {"code page letters", REG_SZ, "C:\\Spiele\\K\xe4lte\\KelvarG.exe\0"s, "C:\\Spiele\\K\xe4lte\\KelvarG.exe"},
      {"without a terminating zero", REG_SZ, "C:\\K\\KelvarG.exe"s, "C:\\K\\KelvarG.exe"},
      {"up to the first zero", REG_SZ, "C:\\K\\KelvarG.exe\0junk\0"s, "C:\\K\\KelvarG.exe"},
      {"empty", REG_SZ, "\0"s, ""},
  };
  for (const TStringCase& c : cases) {
    key.Set("InstallPath", c.Type, c.Stored);
    EXPECT_EQ(Read(), c.Read) << c.Name;
  }
}

TEST_F(MachineRegistry, AValueOfAnotherTypeIsTheDataTypeError) {
  for (const DWORD type : {REG_DWORD, REG_BINARY, REG_MULTI_SZ, REG_QWORD}) {
    // The same eight bytes go in under every type, so the type alone decides the outcome.
    key.Set("InstallPath", type, std::string(8, '\x01'));
    try {
      Read();
      // Reached only when Read() did not throw, which is the failure this test looks for.
      ADD_FAILURE() << "type " << type << " was read as a string";
    } catch (const ERegistryError& error) {
      EXPECT_STREQ(error.what(), "Invalid data type for 'InstallPath'") << type;
    }
  }
}

TEST_F(MachineRegistry, ValueNamesMatchInAnyCaseAndAMissingValueIsNothing) {
  key.Set("InstallPath", REG_SZ, "C:\\K\\KelvarG.exe\0"s);
  EXPECT_EQ(Read("INSTALLPATH"), "C:\\K\\KelvarG.exe");
  EXPECT_EQ(Read("InstallDir"), std::nullopt);
}

TEST_F(MachineRegistry, AMissingKeyIsNothingAndIsNotCreated) {
  const std::string missing = key.Path() + "\\Missing";
  EXPECT_EQ(ReadMachineString(missing, "InstallPath"), std::nullopt);
  HKEY opened = nullptr;
  // Asks the registry directly whether the read left a key behind. substr(1) drops the leading
  // backslash, which ReadMachineString takes but RegOpenKeyExA does not.
  EXPECT_EQ(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, missing.substr(1).c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &opened),
            ERROR_FILE_NOT_FOUND);
}

// A 64-bit process implies 64-bit Windows; a 32-bit one has two views only when it runs under
// WOW64. If the question itself fails, the answer is no.
bool HasTwoRegistryViews() {
  BOOL wow64 = FALSE;
  return sizeof(void*) == 8 || (::IsWow64Process(::GetCurrentProcess(), &wow64) && wow64);
}

TEST(MachineRegistryViews, AKeyOnlyIn64BitViewIsNotTheGames) {
  if (!HasTwoRegistryViews()) GTEST_SKIP() << "32-bit Windows has one registry view";
  // The value exists, but in the 64-bit view alone. A read that followed the process's own bitness
  // would find it in a 64-bit build.
  const TTestKey key64(KEY_WOW64_64KEY);
  if (!key64.Exists()) GTEST_SKIP() << "HKEY_LOCAL_MACHINE is not writable for this account";
  key64.Set("InstallPath", REG_SZ, "C:\\K\\KelvarG.exe\0"s);
  EXPECT_EQ(ReadMachineString(key64.Path(), "InstallPath"), std::nullopt);
}

}  // namespace
}  // namespace klvr::test
