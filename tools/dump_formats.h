// The forms in which klvr-rules dump prints the loaded units of a file: tab-separated lines, CSV with a
// header row, or a JSON array.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rules/catalog.h"
#include "rules/records.h"

namespace klvr {

enum class TDumpFormat { Tsv, Csv, Json };

// The format of a --format name ("tsv", "csv", "json"), or nothing.
std::optional<TDumpFormat> DumpFormatNamed(std::string_view name);

// Whether the text must reach its reader byte for byte: CSV ends its records with CR LF itself, where a
// text-mode console would add a second CR.
bool NeedsBinaryOutput(TDumpFormat format);

// Every loaded unit of units, in catalog order.
// - tsv: index, key, cost, build time, speed, health; raw bytes, LF line ends, 0 for a speed without value.
// - csv: RFC 4180 with the header row "index,key,Cost,BuildTime,Speed,Health", raw bytes, CRLF record ends,
//   a field quoted when it holds a comma, a quote, CR or LF; a field without value is empty.
// - json: an array of objects with "index", "key", "header", "Cost", "BuildTime", "Speed" (a number) and
//   "Health"; texts decoded from Windows-1252 to UTF-8, every byte to its own character; a field without
//   value is null.
std::string FormatUnits(TDumpFormat format, const TUnitCatalog& catalog, const TUnits& units);

}  // namespace klvr
