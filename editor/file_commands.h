// The File menu's commands on the rules files, and the start-up read: the working directory's file and
// the game's, in its data folder, which the game commands prepare first.
#pragma once

#include "rules/catalog.h"
#include "rules/records.h"

namespace klvr {

void LoadFromGame(const TUnitCatalog& catalog, TUnitRecords& records);          // "Read from kelvar"
void SaveLocal(const TUnitCatalog& catalog, const TUnitRecords& records);       // "Save file"
void SaveToGame(const TUnitCatalog& catalog, const TUnitRecords& records);      // "Save to kelvar"
void ReadStartupRules(const TUnitCatalog& catalog, TUnitRecords& records);      // "rules.txt" of the working dir

}  // namespace klvr
