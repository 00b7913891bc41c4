// The sources of a comparison: one row each, found by its id and by its View menu item, and each reader
// as the table uses it (the open dialog asked only for "A file...", a cancel reading nothing).
#include "editor/compare_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <tuple>

#include "editor/error_text.h"
#include "tests/editor/fake_panel.h"

namespace klvr {
namespace {

// Guards the table against a row that is added only in part: its id, menu command, caption and
// View menu entry have to agree.
TEST(CompareSources, EachSourceIsOneRowFoundByItsIdAndByItsViewMenuItem) {
  std::set<std::string_view> captions;
  for (const TCompareSourceRow& source : kCompareSources) {
    // Addresses are compared, so the lookup must return the table's own row and not a copy or
    // another row with equal contents.
    EXPECT_EQ(&CompareSourceRow(source.Id), &source);
    EXPECT_EQ(CompareSourceOfMenuItem(source.MenuItem), source.Id);
    // insert reports false for a caption already in the set, which catches two sources with the
    // same caption.
    EXPECT_TRUE(captions.insert(source.Caption).second) << source.Caption;
    EXPECT_TRUE(std::any_of(kMainMenu.begin(), kMainMenu.end(), [&](const TMenuItemRow& item) {
      return item.Command == source.MenuItem && item.Menu == kViewMenu.Caption;
    })) << source.Caption;
  }
  // A command that belongs to no source gives no value, so a caller can tell it from the sources'
  // own items.
  EXPECT_EQ(CompareSourceOfMenuItem(TMenuCommand::StopComparing), std::nullopt);
}

class CompareSourcesRead : public ::testing::Test {
 protected:
  CompareSourcesRead() { BuildCatalog(catalog); }
  // The dialog's answer, and the folder it was opened in.
  std::optional<std::filesystem::path> Ask(const std::filesystem::path& folder) {
    asked = folder;
    return answer;
  }
  std::optional<TComparedValues> Read(TCompareSource source) {
    return CompareSourceRow(source).Read(catalog, [this](const std::filesystem::path& folder) { return Ask(folder); });
  }

  // Declared first, so the current directory is the test's own before the catalog is built, and is
  // restored after the other members are gone.
  test::TWorkingFolder folder;
  TUnitCatalog catalog;
  std::optional<std::filesystem::path> asked;
  std::optional<std::filesystem::path> answer;
};

TEST_F(CompareSourcesRead, TheValuesLastReadAreTheRecordsOwnAndAskForNoFile) {
  const std::optional<TComparedValues> values = Read(TCompareSource::LastRead);
  ASSERT_TRUE(values);
  EXPECT_EQ(values->Tag, u"last read");
  EXPECT_EQ(values->Name, u"the values last read");
  EXPECT_EQ(values->Place, u"");
  EXPECT_FALSE(values->Units);
  EXPECT_FALSE(asked);
}

TEST_F(CompareSourcesRead, AFileIsAskedForInTheWorkingFolderWithNoGameAndACancelReadsNothing) {
  EXPECT_FALSE(Read(TCompareSource::File));
  ASSERT_TRUE(asked);
  // Compares the folders themselves, since one folder can be spelled in two ways, for instance
  // through a symbolic link.
  EXPECT_TRUE(std::filesystem::equivalent(*asked, folder / "."));
  EXPECT_EQ(CompareDialogFolder(), std::filesystem::current_path());

  test::WriteBytes(folder / "Other.txt", catalog.at(0).Header + "\r\nCost = 41\r\n");
  answer = folder / "Other.txt";
  const std::optional<TComparedValues> values = Read(TCompareSource::File);
  ASSERT_TRUE(values && values->Units);
  EXPECT_EQ(values->Tag, u"Other.txt");
  EXPECT_EQ(values->Place, std::filesystem::absolute(folder / "Other.txt").u16string());
  EXPECT_EQ(values->Units->at(0).Cost, "41");
  // The file holds only the first unit's section, so the second stays unloaded instead of making
  // the read fail.
  EXPECT_FALSE(IsLoaded(values->Units->at(1)));

  // The time of the read goes with the values, and a read again takes its own.
  ASSERT_TRUE(values->ReadAt);
  TComparedValues again = *values;
  // Set back to the epoch so that the check below fails if ReadAgain leaves the time alone. The
  // check allows equality, because two reads can fall on the same clock tick.
  again.ReadAt = std::chrono::system_clock::time_point{};
  ReadAgain(catalog, again);
  EXPECT_GE(*again.ReadAt, *values->ReadAt);
}

// Hours, minutes and seconds are padded to two digits, so 0:09:59 reads "00:09:59".
TEST(CompareSources, TheTimeOfAReadIsTheClocksTimeOfDay) {
  for (const auto& [hour, minute, second, text] :
       {std::tuple{6, 41, 10, u"06:41:10"}, std::tuple{23, 0, 5, u"23:00:05"}, std::tuple{0, 9, 59, u"00:09:59"}}) {
    // The time is built and shown in local time, so the result does not depend on the machine's
    // time zone. tm_isdst = -1 lets mktime find out whether summer time applies; a fixed value
    // could shift the hour.
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 18;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    EXPECT_EQ(ClockTime(std::chrono::system_clock::from_time_t(std::mktime(&local))), text);
  }
}

TEST_F(CompareSourcesRead, AFileThatCannotBeReadIsNamedInTheError) {
  answer = folder / "Missing.txt";
  try {
    Read(TCompareSource::File);
    // Reached only if Read does not throw; without it the test would pass when no error came.
    ADD_FAILURE() << "a missing file was read";
  } catch (const std::exception&) {
    EXPECT_EQ(ErrorBoxText(std::current_exception()), u"File not found.\n" + std::filesystem::absolute(*answer).u16string());
  }
}

// A file with none of the units would show a column of "-" and, with "Only differences", an empty table.
TEST_F(CompareSourcesRead, AFileThatHoldsNoneOfTheUnitsIsRefusedNamingIt) {
  // A well-formed section whose header is no unit's: the file can be read, but nothing in it can
  // be compared.
  test::WriteBytes(folder / "other.txt", "[SomethingElse]\r\nCost = 41\r\n");
  answer = folder / "other.txt";
  const std::u16string place = std::filesystem::absolute(*answer).u16string();
  try {
    Read(TCompareSource::File);
    ADD_FAILURE() << "a file of no unit was compared";
  } catch (const std::exception&) {
    EXPECT_EQ(ErrorBoxText(std::current_exception()), u"other.txt holds none of the units.\n" + place);
  }

  test::WriteBytes(*answer, catalog.at(0).Header + "\r\nCost = 41\r\n");
  std::optional<TComparedValues> values = Read(TCompareSource::File);
  ASSERT_TRUE(values);
  // The file loses its units after a good read, so ReadAgain meets the same refusal. It must throw
  // before it touches the values it was given, hence Cost is still 41.
  test::WriteBytes(*answer, "; emptied\r\n");
  EXPECT_ANY_THROW(ReadAgain(catalog, *values));
  EXPECT_EQ(values->Units->at(0).Cost, "41") << "a refused read again keeps what was compared";
}

}  // namespace
}  // namespace klvr
