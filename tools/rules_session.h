// One rules file as a command of klvr-rules works on it: the catalog and the records read from the file,
// and a save of changes to them that no other save can come between.
#pragma once

#include <functional>
#include <string>

#include "rules/catalog.h"
#include "rules/records.h"

namespace klvr {

struct TRulesSession {
  TUnitCatalog Catalog;
  TUnitRecords Records;

  TRulesSession();

  // Reads file (as the command line names it) into the records; an error is a TFileError naming it.
  void Read(const std::string& file);
};

// Reads file into session, lets edit change the current records, and saves them through Rules2.txt beside
// the file when edit returns true. The save lock is held from the read to the replace, so that a save by
// another program cannot land in between and be lost. An error of the file is a TFileError naming it;
// whatever edit throws leaves the file untouched.
void EditRules(TRulesSession& session, const std::string& file, const std::function<bool(TUnitRecords&)>& edit);

}  // namespace klvr
