// The patch that klvr-rules diff prints and klvr-rules apply takes. A change is one line,
// "KEY<TAB>FIELD<TAB>OLD<TAB>NEW", its texts as raw bytes except that a tab is written "\t", a backslash
// "\\", and a CR or LF (which only a note can hold) "\r" and "\n". A line whose first character other
// than blanks and tabs is "#" is a note for the reader, and a line of only blanks and tabs is nothing;
// apply passes over both. A line may end in LF or CR LF; a UTF-8 byte order mark may begin the patch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/catalog.h"
#include "rules/records.h"
#include "unit_values.h"

namespace klvr {

std::string EscapePatchText(std::string_view text);

// The difference of two files' records, in catalog order: for each unit both hold, a change line for
// every field whose values differ (speeds as the whole numbers the reader makes of them); a note for a
// unit only one file holds, and for a field that holds a value in one file only, which no change can
// carry, as a save adds and removes no line. Empty when the files hold the same units and values.
std::string DiffUnits(const TUnitCatalog& catalog, const TUnits& oldUnits, std::string_view oldName,
                      const TUnits& newUnits, std::string_view newName);

struct TPatchChange {
  int Line = 0;  // counted from 1
  TValueChange New;
  std::string Old;
};

struct TRefusal {
  int Line = 0;
  std::string Reason;
};

struct TPatch {
  std::vector<TPatchChange> Changes;
  std::vector<TRefusal> Refusals;  // in line order
};

// The changes of a patch's text, and a refusal for every line that is neither a change nor a note nor
// blank, names an unknown unit or field, gives a new value no value line could hold, or changes a field
// that an earlier line changes already.
TPatch ParsePatch(std::string_view text, const TUnitCatalog& catalog);

// Moves to the refusals every change that the units read from file cannot take: a unit or a field without
// a line there, or, unless force, an old value other than the one file holds.
void CheckAgainst(TPatch& patch, const TUnitCatalog& catalog, const TUnits& units, const std::string& file,
                  bool force);

}  // namespace klvr
