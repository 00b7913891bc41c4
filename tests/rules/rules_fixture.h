// A catalog, empty records and a folder for one test of the rules file.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "rules/rules_reader.h"
#include "rules/rules_writer.h"
#include "tests/support/temp_dir.h"

namespace klvr::test {

class RulesFixture : public ::testing::Test {
 protected:
  RulesFixture() {
    BuildCatalog(catalog);
    SizeRecords(records, catalog);
  }

  std::filesystem::path Rules() const { return dir / "Rules.txt"; }
  std::filesystem::path Scratch() const { return dir / "Rules2.txt"; }

  void Read(const std::string& bytes, const TLineBuffering& buffering = {}) {
    WriteBytes(Rules(), bytes);
    ReadRules(Rules(), catalog, records, buffering);
  }
  void Save(const TLineBuffering& buffering = {}) { WriteRules(Rules(), Scratch(), catalog, records, buffering); }
  std::string Saved() const { return ReadBytes(Rules()); }

  const TUnit& Unit(int index) const { return records.CurrentUnits.at(index); }

  TTempDir dir;
  TUnitCatalog catalog;
  TUnitRecords records;
};

// The message of what a call throws, or an empty text when it throws nothing.
template <class Call>
std::string ErrorOf(Call&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    return error.what();
  }
  return {};
}

}  // namespace klvr::test
