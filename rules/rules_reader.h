// Reading a rules file into the unit records.
#pragma once

#include <filesystem>

#include "rules/catalog.h"
#include "rules/line_source.h"
#include "rules/records.h"

namespace klvr {

// Loads every catalog section the file holds into both record arrays. Fields the file does not hold keep
// what they had; on an error, what was recorded before it stays recorded.
void ReadRules(const std::filesystem::path& path, const TUnitCatalog& catalog, TUnitRecords& records,
               const TLineBuffering& buffering = {});

struct TScannedLine;  // rules/section_scan.h

// What the reader does with a line of the section scan: a header marks its unit loaded, a value line
// records its value. The writer records through it too when it reads and copies in one pass.
void RecordScannedLine(const TScannedLine& line, const TUnitCatalog& catalog, TUnitRecords& records);

}  // namespace klvr
