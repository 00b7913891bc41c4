// Reading a patch: its changes with their lines and old values, a refusal for each line that is none,
// and a file read in bounded memory, whatever its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "rules/patch_reader.h"
#include "rules/refusal.h"
#include "tests/rules/rules_fixture.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

// As editors on Windows save a patch: a byte order mark before it and CR LF line ends.
TEST_F(RulesFixture, ReadsEachChangeWithItsLineAndItsOldValue) {
  const TPatch patch =
      ParsePatch("\xEF\xBB\xBF# note\r\nAScout\tCost\t4\\t0\t41\r\n\r\nHBuzzsaw\tSpeed\t+3\t-2\nbad\n", catalog);
  ASSERT_EQ(patch.Changes.size(), 2u);
  EXPECT_EQ(patch.Changes[0].Line, 2);
  EXPECT_EQ(patch.Changes[0].Old, "4\t0");
  EXPECT_EQ(patch.Changes[0].New.Unit, 0);
  EXPECT_EQ(patch.Changes[0].New.Field, TField::Cost);
  EXPECT_EQ(patch.Changes[0].New.Text, "41");
  EXPECT_EQ(patch.Changes[1].Line, 4);
  EXPECT_EQ(patch.Changes[1].Old, "+3");
  EXPECT_EQ(patch.Changes[1].New.Unit, 31);
  EXPECT_EQ(patch.Changes[1].New.Speed, -2);
  ASSERT_EQ(patch.Refusals.size(), 1u);
  EXPECT_EQ(patch.Refusals[0].Line, 5);
  EXPECT_EQ(patch.Refusals[0].Reason,
            "expected KEY, FIELD, OLD VALUE and NEW VALUE separated by tabs, or a note beginning with #");
}

TEST_F(RulesFixture, ReadsAPatchInBoundedMemory) {
  WriteBytes(dir / "huge.patch", "");
  fs::resize_file(dir / "huge.patch", std::uintmax_t{1} << 31);
  try {
    ReadPatchFile(dir / "huge.patch", catalog);
    ADD_FAILURE() << "a patch of 2 GB was read";
  } catch (const ERefusal& refusal) {
    EXPECT_STREQ(refusal.what(), "larger than 16 MiB, which no patch is");
  }
  WriteBytes(dir / "notes.patch", std::string(kLargestPatch - 1, '#') + "\n");
  EXPECT_TRUE(ReadPatchFile(dir / "notes.patch", catalog).Changes.empty());
  EXPECT_EQ(ErrorOf([&] { ReadPatchFile(dir / "absent.patch", catalog); }), "File not found");
}

// The bound is the patch's size exactly: 16 MiB are a patch and one byte more is none, however the bytes
// come: in pieces as large as the reader takes or cut anywhere, the last byte alone.
TEST_F(RulesFixture, APatchOf16MiBIsReadAndOneByteMoreIsRefused) {
  for (const std::size_t piece : {kLargestPatch, std::size_t{4093}}) {
    for (const std::size_t size : {kLargestPatch, kLargestPatch + 1}) {
      std::size_t left = size;
      const auto read = [&](char* data, std::size_t room) {
        std::size_t got = std::min({left, room, piece});
        if (left > 1) got = std::min(got, left - 1);
        std::fill_n(data, got, '#');  // a note
        left -= got;
        return got;
      };
      EXPECT_EQ(ErrorOf([&] { ReadPatchFrom(read, catalog); }),
                size > kLargestPatch ? "larger than 16 MiB, which no patch is" : "")
          << size << " bytes in pieces of " << piece;
      EXPECT_EQ(left, 0u);
    }
  }
  WriteBytes(dir / "over.patch", std::string(kLargestPatch, '#') + "\n");
  EXPECT_EQ(ErrorOf([&] { ReadPatchFile(dir / "over.patch", catalog); }), "larger than 16 MiB, which no patch is");
}

}  // namespace
}  // namespace klvr::test
