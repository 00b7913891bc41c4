// Writing the patch that carries one set of records' values into a file holding another's.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "rules/catalog.h"
#include "rules/records.h"

namespace klvr {

// The difference of two files' records, in catalog order: for each unit both hold, a change line for
// every field whose values differ (speeds as the whole numbers the reader makes of them); a note for
// what no change can carry: a unit only one file holds and a field that holds a value in one file only,
// as a save adds and removes no line, and a new value that apply refuses (one holding a NUL byte, which
// the reader keeps), so that the patch always applies to the old file. The names say which file a note
// means. Empty when the files hold the same units and values.
std::string DiffUnits(const TUnitCatalog& catalog, const TUnits& oldUnits, std::string_view oldName,
                      const TUnits& newUnits, std::string_view newName);

// Writes a patch's text as the file path, as every save writes: under the save lock of its folder,
// through a scratch file beside it, flushed to the disk and renamed in one atomic step. A file there is
// replaced, keeping its permissions; on any error it stays as it was and no partial file is left.
void SavePatch(const std::filesystem::path& path, std::string_view text);

}  // namespace klvr
