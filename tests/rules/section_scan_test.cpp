// The scan that the reader and the writer share: which lines start a catalog section, which are its
// value lines, and which pass by unsplit; every byte reaches the one or the other, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/section_scan.h"
#include "tests/rules/rules_fixture.h"

namespace klvr::test {
namespace {

// The lines the scan visits, each as its role, section and text, and the whole text put back together
// from the visited lines and the skipped pieces, in the order the scan gave them.
struct TScan {
  std::vector<std::string> Visited;
  std::string Reassembled;
  std::size_t BufferSize = 0;  // at the end
};

TScan Scan(const std::filesystem::path& file, const TUnitCatalog& catalog, const TLineBuffering& buffering) {
  TInputFile in(file);
  TLineSource source(in, buffering);
  TScan scan;
  SectionScan(source, THeaderIndex(catalog), [&](const TScannedLine& line) {
    const char role = line.Role == TLineRole::Header ? 'H' : line.Role == TLineRole::Value ? 'V' : '-';
    scan.Visited.push_back(role + std::to_string(line.Section) + " " + std::string(line.Line.Text));
    scan.Reassembled += std::string(line.Line.Text) + std::string(line.Line.End);
  }, [&](std::string_view skipped) { scan.Reassembled += skipped; });
  scan.BufferSize = source.BufferSize();
  source.ForEachRestPiece([&](std::string_view rest) { scan.Reassembled += rest; });
  return scan;
}

TEST_F(RulesFixture, VisitsTheSectionsLinesAndHandsOnTheRestUnsplit) {
  const std::string text =
      "; top\r\n[ATScout]\r\nCost = 1\r\nOther = 2\nHealth = 3\rCost = 4\r\n[X]\r\nCost = 5\r\n"
      " [ATMongoose]\nSpeed = 6\n; [ATScout]\n[AX]\nCost = 8\n[ATSniper]\r\nCost = 7\x1a[ATScout]\r\n";
  // Lines that cannot matter are passed over with the lines around them: "[X]" outside a section, as no
  // catalog header starts so, and inside one "Other = 2" and "; [ATScout]", which are neither a value line
  // nor a section's end. "[AX]" does end its section.
  const std::vector<std::string> visited = {
      "H0 [ATScout]",     "V0 Cost = 1",  "V0 Health = 3",  // after Health the section ends
      "H6  [ATMongoose]", "V6 Speed = 6", "--1 [AX]",       "H3 [ATSniper]", "V3 Cost = 7",
  };
  WriteBytes(Rules(), text);
  for (const TLineBuffering& buffering : {TLineBuffering{}, TLineBuffering{1, 1}, TLineBuffering{2, 3},
                                          TLineBuffering{5, 7}, TLineBuffering{64, 64}}) {
    TScan scan = Scan(Rules(), catalog, buffering);
    // Where such a line meets the end of what is buffered, it is read as a line instead, and is still
    // nothing. Only the usual buffering holds the whole text at once.
    if (buffering.ReadSize != TLineBuffering{}.ReadSize) {
      for (const char* passedOver : {"--1 [X]", "--1 Other = 2", "--1 ; [ATScout]"}) {
        std::erase(scan.Visited, passedOver);
      }
    }
    EXPECT_EQ(scan.Visited, visited) << buffering.ReadSize;
    EXPECT_EQ(scan.Reassembled, text) << buffering.ReadSize;
  }
}

// Outside the catalog sections the scan passes over the text up to the next line starting with "[" or
// " [": a bracket inside a line, after a blank inside a line, or after a Ctrl-Z starts nothing.
TEST_F(RulesFixture, SmallBuffersReadTheSameRecords) {
  const std::string texts[] = {
      "[ATScout]\r\nCost = 50\r\r\nBuildTime = 12\nSpeed = 2.5\r\nHealth = 9\x1a[ATSniper]\r\n",
      "; x[ATScout]\r\n; a [ATScout]\r\nCost = 1\r\n[Other]\rCost = 2\r [ATMongoose]\rCost = 3\r\n"
      "[ATSniper]\nHealth = 4\n; [ATScout]\n\n[ATKindjal]\nCost = 5\n" + std::string(100, ';') +
          "\r\n [ATSonicTank]\r\nCost = 6\r\n; \x1a\r\n[ATEngineer]\r\nCost = 7\r\n",
  };
  for (const std::string& text : texts) {
    SizeRecords(records, catalog);
    Read(text);
    const TUnitRecords usual = records;
    for (const TLineBuffering& buffering : {TLineBuffering{1, 1}, TLineBuffering{2, 5}, TLineBuffering{3, 70}}) {
      SizeRecords(records, catalog);
      Read(text, buffering);
      EXPECT_EQ(records.CurrentUnits, usual.CurrentUnits) << buffering.ReadSize;
    }
  }
  EXPECT_FALSE(IsLoaded(Unit(0)));  // "[ATScout]" stands only inside lines
  EXPECT_EQ(Unit(1).Cost, "5");
  EXPECT_EQ(Unit(6).Cost, "3");  // " [ATMongoose]" after a lone CR
  EXPECT_EQ(Unit(3).Health, "4");
  EXPECT_EQ(Unit(7).Cost, "6");
  EXPECT_FALSE(IsLoaded(Unit(4)));  // after the Ctrl-Z
}

// A line too long to be a catalog header or a value line is passed over in pieces, wherever it stands,
// and the buffer never holds it: however long, it costs no more memory than the start looked at.
TEST_F(RulesFixture, PassesOverALongLineThatCannotMatterWithoutHoldingIt) {
  const std::size_t length = 1 << 18;  // well beyond the bound below
  const struct {
    const char* Name;
    std::string Line;
    bool EndsTheSection;
  } cases[] = {
      {"NUL bytes", std::string(length, '\0'), false},
      {"text", std::string(length, 'x'), false},
      {"a key name's first letter", "Costly" + std::string(length, 'y'), false},
      {"blanks", std::string(length, ' '), false},
      {"a header's start", "[ATScout]" + std::string(length, ';'), true},
      {"a blank and a bracket", " [" + std::string(length, 'z'), true},
  };
  const TLineBuffering buffering{4096, 4096};
  const std::size_t bound = 2 * (kValueLineHead + 1 + buffering.ReadSize);
  for (const auto& c : cases) {
    for (const std::string& lineEnd : {std::string("\r\n"), std::string("\r"), std::string("\n")}) {
      const std::string text = c.Line + lineEnd + "[ATScout]\r\nCost = 1\r\n" + c.Line + lineEnd +
                               "Speed = 2\r\n" + c.Line;
      WriteBytes(Rules(), text);
      const TScan scan = Scan(Rules(), catalog, buffering);
      const std::vector<std::string> visited =
          c.EndsTheSection ? std::vector<std::string>{"H0 [ATScout]", "V0 Cost = 1"}
                           : std::vector<std::string>{"H0 [ATScout]", "V0 Cost = 1", "V0 Speed = 2"};
      EXPECT_EQ(scan.Visited, visited) << c.Name;
      EXPECT_TRUE(scan.Reassembled == text) << c.Name;
      EXPECT_LE(scan.BufferSize, bound) << c.Name;
    }
  }
}

}  // namespace
}  // namespace klvr::test
