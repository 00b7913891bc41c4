// One rules file as a command of klvr-rules works on it: the catalog and the records read from the file,
// and a save of changes to them that no other save can come between.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rules/catalog.h"
#include "rules/records.h"
#include "rules/rules_writer.h"

namespace klvr {

struct TRulesSession {
  TUnitCatalog Catalog;
  TUnitRecords Records;

  TRulesSession();

  // Reads file (as the command line names it) into the records; an error is a TFileError naming it.
  void Read(const std::string& file);
};

// Reads file into session and, when check accepts the records as read, makes the changes and saves them
// through the editor's scratch file beside the file, reading the file once where it can. The save lock is
// held from the read to the replace, so that a save by another program cannot land in between and be
// lost. An error of the file is a TFileError naming it; whatever check throws, or a check that returns
// false, leaves the file untouched. True when it saved.
bool EditRules(TRulesSession& session, const std::string& file, const TValueChanges& changes,
               const std::function<bool(const TUnitRecords&)>& check);

}  // namespace klvr
