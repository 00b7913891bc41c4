// The units as comma-separated values (RFC 4180), as klvr-rules dump prints them and spreadsheets open
// them, and such text read back into records of fields.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/records.h"

namespace klvr {

using TCsvRecord = std::vector<std::string>;

// A field as RFC 4180 writes it: quoted when it holds a comma, a quote, CR or LF, its quotes doubled.
std::string CsvField(std::string_view text);

// The fields, each as CsvField writes it, separated by commas, with the record's CR LF.
std::string CsvLine(const TCsvRecord& fields);

// The names of the columns of the units' CSV: "index", "key", then the fields' key names.
TCsvRecord UnitsCsvHeader();

// The header line, then every loaded unit in catalog order: its catalog index, its key and its four
// values as the record holds them, a field without value empty; the texts as their bytes.
std::string UnitsCsv(const TUnits& units);

// The most records a text may hold, and the most fields of a record.
struct TCsvBound {
  std::size_t Records;
  std::size_t Fields;
};

// The records of RFC 4180 text: records end in CR LF or LF (a CR alone is a character of the field); a
// quote opening a field opens a quoted field, which may hold commas, line ends and doubled quotes.
// Empty lines at the text's end are no records. Nothing where the text holds more records or a record
// more fields than the bound, found as soon as the bound is passed, or where a quoted field is not
// closed or is followed by anything but a comma or the record's end.
std::optional<std::vector<TCsvRecord>> CsvRecords(std::string_view text, TCsvBound bound);

// The largest CSV file read: many times a table of every unit, however long its values.
inline constexpr std::size_t kLargestCsv = std::size_t{16} << 20;

// The bytes of a regular file, as the rules file reader reads one (its errors are that reader's); an
// ERefusal for a file larger than kLargestCsv, found before more of it is read.
std::string ReadCsvFile(const std::filesystem::path& path);

}  // namespace klvr
