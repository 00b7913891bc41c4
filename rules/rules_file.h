// Reading a rules file into the unit records, and writing the records back into one.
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

// Rewrites source with the current records through the scratch file temp: only value lines of loaded
// units whose record holds a different value are changed, every other byte stays as it was. The new text replaces source
// in one atomic step; on any error source is left as it was and temp is removed. When source is a
// symbolic link, the file it points to is replaced, through a scratch file of temp's name beside it.
void WriteRules(const std::filesystem::path& source, const std::filesystem::path& temp, const TUnitCatalog& catalog,
                const TUnitRecords& records, const TLineBuffering& buffering = {});

}  // namespace klvr
