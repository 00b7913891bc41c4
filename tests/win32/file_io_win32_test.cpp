// The Windows side of reading and saving rules files: attributes, files held open by others, names
// Windows rejects, and symbolic links.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "tests/rules/rules_fixture.h"
#include "tests/rules/stored_values.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

constexpr char kOriginal[] = "[ATScout]\r\nCost = 1\r\n";
constexpr char kEdited[] = "[ATScout]\r\nCost = 2\r\n";

DWORD AttributesOf(const fs::path& path) { return ::GetFileAttributesW(path.c_str()); }

class WindowsSave : public RulesFixture {
 protected:
  // Reads the original text and changes the scout's cost, so that a save has something to write.
  void ReadAndEdit() {
    Read(kOriginal);
    test::Store(records, 0, {.Cost = "2", .BuildTime = "", .Speed = 0, .Health = ""});
  }
};

TEST_F(WindowsSave, GivesTheNewFileTheAttributesOfTheOneItReplaces) {
  ReadAndEdit();
  ASSERT_TRUE(::SetFileAttributesW(Rules().c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  Save();
  EXPECT_EQ(Saved(), kEdited);
  // Rewritten content is marked for the next backup, whatever the old file's archive bit was.
  EXPECT_EQ(AttributesOf(Rules()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_FALSE(fs::exists(Scratch()));
}

TEST_F(WindowsSave, NeverReplacesAReadOnlyFile) {
  ReadAndEdit();
  ASSERT_TRUE(::SetFileAttributesW(Rules().c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ErrorOf([&] { Save(); }), "File access denied");
  EXPECT_NE(AttributesOf(Rules()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(Saved(), kOriginal);
  EXPECT_FALSE(fs::exists(Scratch()));
  ::SetFileAttributesW(Rules().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsSave, AFileAnotherProgramHoldsIsAccessDeniedAndStaysAsItWas) {
  ReadAndEdit();
  const HANDLE held = ::CreateFileW(Rules().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ErrorOf([&] { ReadRules(Rules(), catalog, records); }), "File access denied");
  EXPECT_EQ(ErrorOf([&] { Save(); }), "File access denied");
  ::CloseHandle(held);
  EXPECT_EQ(Saved(), kOriginal);
  EXPECT_FALSE(fs::exists(Scratch()));
}

// Windows refuses to replace an open file, however it is shared; a reader's moment must not fail the save.
TEST_F(WindowsSave, WaitsOutAReaderThatHoldsTheFileForAMoment) {
  ReadAndEdit();
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const HANDLE reader = ::CreateFileW(Rules().c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  std::thread letGo([reader] {
    ::Sleep(300);
    ::CloseHandle(reader);
  });
  const std::string error = ErrorOf([&] { Save(); });
  letGo.join();
  EXPECT_EQ(error, "");
  EXPECT_EQ(Saved(), kEdited);
  EXPECT_FALSE(fs::exists(Scratch()));
}

TEST_F(WindowsSave, AScratchFileAnotherProgramHoldsStopsTheSave) {
  ReadAndEdit();
  WriteBytes(Scratch(), "someone else's");
  const HANDLE held = ::CreateFileW(Scratch().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ErrorOf([&] { Save(); }), "File access denied");
  ::CloseHandle(held);
  EXPECT_EQ(Saved(), kOriginal);
  EXPECT_EQ(ReadBytes(Scratch()), "someone else's");
}

// Windows locks no folder: the lock is a hidden file beside the target that lives as long as its holder.
TEST_F(WindowsSave, TheLockIsAHiddenFileThatEndsWithItsHolder) {
  ReadAndEdit();
  const fs::path lockFile = dir / "Rules2.txt.lock";
  {
    const TRulesSaveLock held(Rules(), Scratch());
    EXPECT_NE(AttributesOf(lockFile) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(ErrorOf([&] { TRulesSaveLock(Rules(), Scratch(), std::chrono::milliseconds(100)); }),
              "Rules.txt is being saved by another program");
    WriteRules(held, catalog, records);
  }
  EXPECT_EQ(Saved(), kEdited);
  EXPECT_FALSE(fs::exists(lockFile));

  // A rules file of the lock's own name is saved, and never taken for the lock.
  WriteBytes(lockFile, kOriginal);
  WriteRules(lockFile, Scratch(), catalog, records);
  EXPECT_EQ(ReadBytes(lockFile), kEdited);
  EXPECT_FALSE(fs::exists(dir / "Rules2.txt.lock~"));
}

TEST_F(WindowsSave, NamesWindowsRejectsAreInvalidFilenames) {
  for (const char* name : {"a<b.txt", "a|b.txt", "a\"b.txt", "a*b.txt"}) {
    EXPECT_EQ(ErrorOf([&] { ReadRules(dir / name, catalog, records); }), "Invalid filename") << name;
    ReadAndEdit();
    EXPECT_EQ(ErrorOf([&] { WriteRules(Rules(), dir / name, catalog, records); }), "Invalid filename") << name;
    EXPECT_EQ(Saved(), kOriginal) << name;
  }
}

TEST_F(WindowsSave, WritesThroughASymbolicLinkAndKeepsTheLink) {
  fs::create_directory(dir / "real");
  const fs::path real = dir / "real" / "Rules.txt";
  WriteBytes(real, kOriginal);
  constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE, for developer mode
  if (!::CreateSymbolicLinkW(Rules().c_str(), real.c_str(), kUnprivileged) &&
      !::CreateSymbolicLinkW(Rules().c_str(), real.c_str(), 0)) {
    GTEST_SKIP() << "this account may not create symbolic links";
  }
  const DWORD link = AttributesOf(Rules());
  if (link == INVALID_FILE_ATTRIBUTES || (link & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    GTEST_SKIP() << "symbolic links are not made here";  // Wine reports success and makes none
  }
  ReadRules(Rules(), catalog, records);
  test::Store(records, 0, {.Cost = "2", .BuildTime = "", .Speed = 0, .Health = ""});
  Save();
  EXPECT_NE(AttributesOf(Rules()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
  EXPECT_EQ(ReadBytes(real), kEdited);
  EXPECT_FALSE(fs::exists(dir / "real" / "Rules2.txt"));
  EXPECT_FALSE(fs::exists(Scratch()));
}

}  // namespace
}  // namespace klvr::test
