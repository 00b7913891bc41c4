// The File menu's commands on the rules files, and the start-up read: the working directory's file and
// the game's, in its data folder, which the game commands prepare first.
#pragma once

#include <functional>

#include "rules/catalog.h"
#include "rules/line_source.h"
#include "rules/records.h"

namespace klvr {

// Each reads and writes through buffers of the given sizes: the programs keep the defaults, made for
// files of any size; a fuzz target, whose files are small, takes small ones.
void LoadFromGame(const TUnitCatalog& catalog, TUnitRecords& records,  // "Read from kelvar"
                  const TLineBuffering& buffering = {});
void SaveLocal(const TUnitCatalog& catalog, const TUnitRecords& records,  // "Save file"
               const TLineBuffering& buffering = {});
void SaveToGame(const TUnitCatalog& catalog, const TUnitRecords& records,  // "Save to kelvar"
                const TLineBuffering& buffering = {});
void ReadStartupRules(const TUnitCatalog& catalog, TUnitRecords& records,  // "rules.txt" of the working dir
                      const TLineBuffering& buffering = {});

// What a save lets decide, under the save lock, from the target's values as the file holds them then (read
// as the looks below read them): true lets it write, false stops it with nothing written. The target's
// current records hold the values a save compares; its loaded records tell the lines it has (HasLine).
using TSaveCheck = std::function<bool(const TUnitRecords& target)>;
// "Save file" and "Save to kelvar" that hold the folder's save lock from the look at the target to the
// write, so that no other program's save lands between the check and the write. True when it wrote.
bool SaveLocal(const TUnitCatalog& catalog, const TUnitRecords& records, const TSaveCheck& check,
               const TLineBuffering& buffering = {});
bool SaveToGame(const TUnitCatalog& catalog, const TUnitRecords& records, const TSaveCheck& check,
                const TLineBuffering& buffering = {});

// Whether the game's data folder holds its rules file yet; where it has none, "Save to kelvar" places the
// working directory's there first.
bool GameRulesExist();
// The values that "Save to kelvar" would write over, read with nothing locked, made or placed: the game's
// file, or where its data folder has none yet, the working directory's file that the save places there
// first. A Speed that is no number, which the save writes over, is left out of the values and counts as a
// line, as the save check has them; an error that keeps the file from being read is the one the save would
// meet, and raised as such.
void PeekGameTarget(const TUnitCatalog& catalog, TUnitRecords& records, const TLineBuffering& buffering = {});

}  // namespace klvr
