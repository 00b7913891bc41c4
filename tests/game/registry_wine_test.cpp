/*
 * Checks reading a machine-wide string value from the text file system.reg of a Wine prefix. Each
 * test writes the file, or leaves it out or damaged, and asks ReadMachineString for InstallPath.
 * In a 64-bit prefix the key below Wow6432Node is tried first and the plain key stands in if that
 * one is missing. An absent or unusable file, key or value gives nothing, whereas a value of
 * another type throws.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "game/registry.h"
#include "tests/game/game_fixture.h"
#include "tests/support/child_process.h"

namespace klvr::test {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

constexpr char kKey[] = "\\SOFTWARE\\Brannock\\Kelvar";

std::optional<std::string> ReadInstallPath() { return ReadMachineString(kKey, "InstallPath"); }

class WineRegistry : public GameFixture {};

TEST_F(WineRegistry, ReadsThePlainKeyOfA32BitPrefix) {
  WriteSystemReg(SystemReg(GameKey("C:\\\\Games\\\\Kelvar\\\\Kelvar2.exe", "win32"), "win32"));
  EXPECT_EQ(ReadInstallPath(), "C:\\Games\\Kelvar\\Kelvar2.exe");
}

// The plain key stands first in the file, so a reader that took the first match by position would
// return the "C:\64" path.
TEST_F(WineRegistry, ReadsThe32BitViewOfA64BitPrefixFirst) {
  WriteSystemReg(SystemReg("[Software\\\\Brannock\\\\Kelvar] 1\n\"InstallPath\"=\"C:\\\\64\\\\Kelvar2.exe\"\n\n" +
                           GameKey("C:\\\\32\\\\Kelvar2.exe")));
  EXPECT_EQ(ReadInstallPath(), "C:\\32\\Kelvar2.exe");
}

TEST_F(WineRegistry, ReadsThePlainKeyWhereThe32BitViewHasNone) {
  // As a 64-bit "reg add" in a 64-bit prefix leaves it.
  WriteSystemReg(SystemReg("[Software\\\\Wow6432Node\\\\Brannock] 1\n\n"
                           "[Software\\\\Brannock\\\\Kelvar] 1\n\"InstallPath\"=\"C:\\\\64\\\\Kelvar2.exe\"\n"));
  EXPECT_EQ(ReadInstallPath(), "C:\\64\\Kelvar2.exe");
}

// The choice is made by key, not by value: once the view's key exists, its lack of InstallPath is
// the answer, and the value under the plain key is not consulted.
TEST_F(WineRegistry, AKeyOfThe32BitViewWithoutTheValueGivesNothing) {
  WriteSystemReg(SystemReg("[Software\\\\Wow6432Node\\\\Brannock\\\\Kelvar] 1\n\"Version\"=\"1.06\"\n\n"
                           "[Software\\\\Brannock\\\\Kelvar] 1\n\"InstallPath\"=\"C:\\\\64\\\\Kelvar2.exe\"\n"));
  EXPECT_EQ(ReadInstallPath(), std::nullopt);
}

// Key and value names are compared without regard to case, and none, one or two leading
// backslashes name the same key.
TEST_F(WineRegistry, FindsTheKeyGivenWithOrWithoutItsLeadingBackslashInAnyCase) {
  WriteSystemReg(SystemReg(GameKey("x")));
  EXPECT_EQ(ReadMachineString("software\\BRANNOCK\\kelvar", "installpath"), "x");
  EXPECT_EQ(ReadMachineString("\\\\Software\\Brannock\\Kelvar", "InstallPath"), "x");
}

TEST_F(WineRegistry, AValueOfAnotherTypeIsTheDataTypeError) {
  WriteSystemReg(SystemReg("[Software\\\\Wow6432Node\\\\Brannock\\\\Kelvar] 1\n\"InstallPath\"=dword:00000001\n"));
  EXPECT_THAT([] { ReadInstallPath(); }, ThrowsMessage<ERegistryError>(StrEq("Invalid data type for 'InstallPath'")));
}

TEST_F(WineRegistry, MissingKeyOrValueGivesNothing) {
  for (const std::string& body :
       {std::string(), std::string("[Software\\\\Brannock] 1\n\"InstallPath\"=\"x\"\n"),
        std::string("[Software\\\\Wow6432Node\\\\Brannock\\\\Kelvar] 1\n\"Version\"=\"1.06\"\n")}) {
    WriteSystemReg(SystemReg(body));
    EXPECT_EQ(ReadInstallPath(), std::nullopt) << body;
  }
}

TEST_F(WineRegistry, AMalformedFileGivesNothing) {
  // There is no header, a continued hex value runs into the next line, and the game's key lacks
  // its closing bracket, so the value after it belongs to no key.
  WriteSystemReg("\x01\xff[[[\"\\\n=hex(2):\\\n[Software\\\\Brannock\\\\Kelvar\n\"InstallPath\"=\"x\"\n");
  EXPECT_EQ(ReadInstallPath(), std::nullopt);
}

TEST_F(WineRegistry, AMissingOrUnreadableRegistryFileGivesNothing) {
  EXPECT_EQ(ReadInstallPath(), std::nullopt);
  // A folder by that name can be found but not read as a file, and counts as missing too.
  std::filesystem::create_directory(Prefix() / "system.reg");
  EXPECT_EQ(ReadInstallPath(), std::nullopt);
}

// A FIFO would keep the read waiting for a writer for ever; it counts as no registry file, and the child's
// bound turns a hang into a failure.
TEST_F(WineRegistry, ARegistryFileThatIsNoRegularFileGivesNothing) {
  ASSERT_EQ(mkfifo((Prefix() / "system.reg").c_str(), 0644), 0);
  EXPECT_EQ(TextFromChild([] { return ReadInstallPath().value_or("nothing"); }), "nothing");
}

TEST_F(WineRegistry, AMissingPrefixGivesNothing) {
  const TEnvironmentGuard prefix("WINEPREFIX", (Work() / "no prefix").string());
  EXPECT_EQ(ReadInstallPath(), std::nullopt);
}

TEST_F(WineRegistry, WithoutWinePrefixUsesTheWineFolderOfHome) {
  // The two files hold different texts, so the result shows which prefix was read.
  WriteSystemReg(SystemReg(GameKey("from WINEPREFIX")));
  const std::filesystem::path home = Work() / "user";
  std::filesystem::create_directories(home / ".wine");
  WriteBytes(home / ".wine" / "system.reg", SystemReg(GameKey("from home")));
  const TEnvironmentGuard homeGuard("HOME", home.string());
  // An unset WINEPREFIX and an empty one must both fall back to ".wine" below HOME.
  for (const std::optional<std::string>& prefix : {std::optional<std::string>(), std::optional<std::string>("")}) {
    const TEnvironmentGuard prefixGuard("WINEPREFIX", prefix);
    EXPECT_EQ(ReadInstallPath(), "from home");
  }
  // prefixGuard ended with the loop and put the fixture's WINEPREFIX back, which takes precedence
  // although HOME still points to the other folder.
  EXPECT_EQ(ReadInstallPath(), "from WINEPREFIX");
}

}  // namespace
}  // namespace klvr::test
