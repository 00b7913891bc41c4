// The contract that every file service keeps, held by the platform's own and by the one in memory alike:
// reads give what the file holds, a new file takes its target's place only when told and is gone when it
// did not, a missing target is an error, and a folder has one lock holder at a time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "rules/errors.h"
#include "rules/file_io.h"
#include "rules/memory_files.h"
#include "tests/rules/rules_fixture.h"
#include "tests/support/temp_dir.h"

namespace klvr::test {
namespace {

namespace fs = std::filesystem;

// A folder of a file service, with the bytes of its files.
class TServiceFolder {
 public:
  virtual ~TServiceFolder() = default;
  virtual TFileService& Files() = 0;
  virtual fs::path Path(const std::string& name) const = 0;
  virtual void Put(const std::string& name, const std::string& bytes) = 0;
  // Gives nothing for a missing file and an empty string for an empty one; the tests rely on the
  // difference to see that a file is gone.
  virtual std::optional<std::string> Get(const std::string& name) const = 0;
};

// Put and Get go to the disk directly, not through the service under test, so that a fault in the
// service's reading cannot hide one in its writing.
class TDiskFolder final : public TServiceFolder {
 public:
  TFileService& Files() override { return PlatformFiles(); }
  fs::path Path(const std::string& name) const override { return dir_ / name; }
  void Put(const std::string& name, const std::string& bytes) override { WriteBytes(Path(name), bytes); }
  std::optional<std::string> Get(const std::string& name) const override {
    if (!fs::exists(Path(name))) return std::nullopt;
    return ReadBytes(Path(name));
  }

 private:
  TTempDir dir_;
};

class TMemoryFolder final : public TServiceFolder {
 public:
  TFileService& Files() override { return files_; }
  // The prefix gives each path a parent, which the lock test takes as its folder.
  fs::path Path(const std::string& name) const override { return fs::path("folder") / name; }
  void Put(const std::string& name, const std::string& bytes) override { files_.Put(Path(name), bytes); }
  std::optional<std::string> Get(const std::string& name) const override {
    const std::optional<std::string_view> bytes = files_.Get(Path(name));
    // Copies the bytes out of the view, so a result stays good when a later call changes or
    // removes the file.
    return bytes ? std::optional<std::string>(*bytes) : std::nullopt;
  }

 private:
  TMemoryFiles files_;
};

// Name ends up in the test names, so it must be unique and made of letters, digits or underscores.
// Make is called once for each test, which therefore starts with an empty folder.
struct TServiceKind {
  const char* Name;
  std::function<std::unique_ptr<TServiceFolder>()> Make;
};

class FileService : public ::testing::TestWithParam<TServiceKind> {
 protected:
  std::unique_ptr<TServiceFolder> folder = GetParam().Make();
  // Must stay declared after folder: members are initialised in the order of declaration, and this
  // reference is taken from the folder.
  TFileService& files = folder->Files();
};

// Reads until the stream gives 0 bytes. A read may give fewer than piece bytes, so only the count
// it returned is appended; the rest of the buffer holds older data.
std::string ReadAll(TReadStream& stream, std::size_t piece) {
  std::string bytes;
  std::string buffer(piece, '\0');
  while (const std::size_t got = stream.Read(buffer.data(), piece)) bytes.append(buffer, 0, got);
  return bytes;
}

TEST_P(FileService, ReadsWhatTheFileHoldsInPiecesOfAnySize) {
  const std::string bytes = "[ATScout]\r\nCost = 1\r\n" + std::string(5000, 'x');
  folder->Put("Rules.txt", bytes);
  // The file has 5021 bytes: pieces of 3 leave a last one of 2, a piece of 4096 needs a second
  // read, and one of 100000 is larger than the whole file.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}, std::size_t{100000}}) {
    EXPECT_EQ(ReadAll(*files.OpenForReading(folder->Path("Rules.txt")), piece), bytes) << piece;
  }
  folder->Put("Empty.txt", "");
  EXPECT_EQ(ReadAll(*files.OpenForReading(folder->Path("Empty.txt")), 10), "");
  EXPECT_EQ(ErrorOf([&] { files.OpenForReading(folder->Path("Missing.txt")); }), "File not found");
  // An empty path is an error of its own, not a missing file.
  EXPECT_EQ(ErrorOf([&] { files.OpenForReading(""); }), "Invalid filename");
}

// Also through buffers smaller than the pieces written.
TEST_P(FileService, ANewFileTakesItsTargetsPlaceOnlyWhenTold) {
  for (const std::size_t bufferSize : {std::size_t{1}, std::size_t{2}, std::size_t{5}, TOutputFile::kBufferSize}) {
    folder->Put("Rules.txt", "old");
    std::string expected;
    {
      const std::unique_ptr<TWriteStream> out = files.CreateNewFile(folder->Path("Rules2.txt"), bufferSize);
      // Writes "", "b", "cc" and so on up to nine times "j", 45 bytes in all. The empty piece must
      // add nothing; with a buffer of 5, "b" and "cc" leave room for 2 bytes, so "ddd" does not
      // fit in what is left.
      for (std::size_t length = 0; length < 10; ++length) {
        const std::string piece(length, static_cast<char>('a' + length));
        out->Write(piece);
        expected += piece;
      }
      // All pieces are written by now, yet the target must still hold its old bytes: only
      // ReplaceTarget may change it.
      EXPECT_EQ(folder->Get("Rules.txt"), "old") << bufferSize;
      out->ReplaceTarget(folder->Path("Rules.txt"));
    }
    EXPECT_EQ(folder->Get("Rules.txt"), expected) << bufferSize;
    EXPECT_EQ(folder->Get("Rules2.txt"), std::nullopt) << bufferSize;
  }
}

// Dropping the stream without naming a target is how a save that fails halfway ends. The leftover
// put under the scratch name must neither stop CreateNewFile nor come back afterwards.
TEST_P(FileService, ANewFileThatTookNoPlaceIsGoneAndAFileOfItsNameReplaced) {
  folder->Put("Rules.txt", "old");
  folder->Put("Rules2.txt", "left by a save that was killed");
  {
    const std::unique_ptr<TWriteStream> out = files.CreateNewFile(folder->Path("Rules2.txt"), 4);
    // Nine bytes through a buffer of four, so the stream is dropped after more was written than
    // its buffer can hold.
    out->Write("new bytes");
  }
  EXPECT_EQ(folder->Get("Rules2.txt"), std::nullopt);
  EXPECT_EQ(folder->Get("Rules.txt"), "old");
}

TEST_P(FileService, AMissingTargetIsNoneToReplaceButOneToCreate) {
  {
    const std::unique_ptr<TWriteStream> out = files.CreateNewFile(folder->Path("Rules2.txt"), 4);
    out->Write("new");
    // The refused replacement must not create the target, and the new file still goes when the
    // stream does, as the two checks after this block show.
    EXPECT_EQ(ErrorOf([&] { out->ReplaceTarget(folder->Path("Rules.txt")); }), "File not found");
  }
  EXPECT_EQ(folder->Get("Rules.txt"), std::nullopt);
  EXPECT_EQ(folder->Get("Rules2.txt"), std::nullopt);
  {
    const std::unique_ptr<TWriteStream> out = files.CreateNewFile(folder->Path("Rules2.txt"), 4);
    out->Write("new");
    // Unlike ReplaceTarget, this accepts that no file has the target's name.
    out->CreateTarget(folder->Path("Rules.txt"));
  }
  EXPECT_EQ(folder->Get("Rules.txt"), "new");
}

TEST_P(FileService, AFolderHasOneLockHolderAtATime) {
  const fs::path there = folder->Path("Rules.txt").parent_path();
  std::unique_ptr<TFolderHold> first = files.TryLockFolder(there, "Rules2.txt.lock");
  // Stops the test here if the first lock fails, since the refusal expected next would then prove
  // nothing.
  ASSERT_NE(first, nullptr);
  // A lock already held gives a null pointer, not an error, even when the holder is in the same
  // process.
  EXPECT_EQ(files.TryLockFolder(there, "Rules2.txt.lock"), nullptr);
  // Destroying the hold is what releases the folder; the next attempt must then succeed.
  first.reset();
  EXPECT_NE(files.TryLockFolder(there, "Rules2.txt.lock"), nullptr);
}

TEST_P(FileService, NamesTheSameFileOnlyForOneExistingFile) {
  folder->Put("Rules.txt", "x");
  // Holds the same byte as Rules.txt, so a service that compared contents instead of identity
  // would fail.
  folder->Put("Other.txt", "x");
  EXPECT_TRUE(files.NameTheSameFile(folder->Path("Rules.txt"), folder->Path("Rules.txt")));
  EXPECT_FALSE(files.NameTheSameFile(folder->Path("Rules.txt"), folder->Path("Other.txt")));
  // Even equal paths do not name the same file when nothing exists there, so a caller cannot take
  // true for granted from equal paths.
  EXPECT_FALSE(files.NameTheSameFile(folder->Path("Missing.txt"), folder->Path("Missing.txt")));
  EXPECT_EQ(files.ResolveLinks(folder->Path("Rules.txt")), folder->Path("Rules.txt"));
}

// A read and a save through the service, lock and scratch file included, as the reader and the writer
// make them.
TEST_P(FileService, CarriesAReadAndASave) {
  TUnitCatalog catalog;
  BuildCatalog(catalog);
  TUnitRecords records;
  // The records are sized from the catalog, so it has to be built first; record 0 then belongs to
  // its first row, [ATScout].
  SizeRecords(records, catalog);
  // The Cost line ends in a lone LF, which the save must keep although it rewrites the line. The
  // speed is read as 4, and as the record still holds 4, the line keeps its text "4.5".
  folder->Put("Rules.txt", "[ATScout]\r\nCost = 1\nSpeed = 4.5\r\n");
  ReadRules(folder->Path("Rules.txt"), catalog, records, {}, files);
  records.CurrentUnits[0].Set(TField::Cost, "2");
  // Buffers of a few bytes make lines cross refills and writes, while the read above used the
  // usual sizes.
  WriteRules(folder->Path("Rules.txt"), folder->Path("Rules2.txt"), catalog, records, {3, 2, nullptr, 2}, files);
  EXPECT_EQ(folder->Get("Rules.txt"), "[ATScout]\r\nCost = 2\nSpeed = 4.5\r\n");
  EXPECT_EQ(folder->Get("Rules2.txt"), std::nullopt);
}

// Runs every test above once for each service. The last argument takes the kind's name for the
// test's suffix, as in EveryService/FileService.CarriesAReadAndASave/Memory; a further service
// needs only a TServiceFolder and a line here.
INSTANTIATE_TEST_SUITE_P(EveryService, FileService,
                         ::testing::Values(TServiceKind{"Platform", [] { return std::make_unique<TDiskFolder>(); }},
                                           TServiceKind{"Memory", [] { return std::make_unique<TMemoryFolder>(); }}),
                         [](const ::testing::TestParamInfo<TServiceKind>& info) { return info.param.Name; });

}  // namespace
}  // namespace klvr::test
