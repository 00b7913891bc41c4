/*
 * Writes the differences of two sets of unit records as patch text, and reads such text back into
 * changes. DiffUnits walks the catalog and leaves units held on both sides to DiffUnit. ParsePatch
 * passes each line through ParseChange and RequireFirstChange and gathers changes and refusals in
 * one TPatch, which CheckAgainst then holds against the records of a file. The checks reject a
 * line by throwing TUsageError, which the two loops turn into a refusal before going on to the
 * next. Both directions share kEscapes, so Unescape reverses EscapePatchText.
 */
#include "rules_patch.h"

#include <algorithm>
#include <optional>

#include "cli_errors.h"
#include "rules/line_kinds.h"

namespace klvr {
namespace {

// Sets the order of a unit's lines in a diff; a field left out here would not be compared at all.
constexpr TField kFields[] = {TField::Cost, TField::BuildTime, TField::Speed, TField::Health};

// Searched by Byte when writing and by Letter when reading, so both columns must stay free of
// duplicates. The backslash needs its own row, or a backslash in a value would read back as the
// start of an escape.
constexpr struct {
  char Byte;
  char Letter;
} kEscapes[] = {{'\t', 't'}, {'\\', '\\'}, {'\r', 'r'}, {'\n', 'n'}};

std::string Unescape(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    // Steps over the letter as well, so a backslash, a backslash and a "t" give one backslash and
    // a plain "t", not a tab. A backslash at the very end yields a NUL, which matches no row and
    // is refused.
    const char letter = i + 1 < text.size() ? text[++i] : '\0';
    const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes), [&](auto e) { return e.Letter == letter; });
    if (escape == std::end(kEscapes)) {
      throw TUsageError{"a backslash must begin \\t (a tab), \\\\ (a backslash), \\r or \\n"};
    }
    bytes += escape->Byte;
  }
  return bytes;
}

// Gives one part more than there are separators and keeps empty ones: "A", tab, tab, "B" makes
// three parts, the middle one empty, and empty text makes one empty part. The parts are views,
// valid only as long as the text behind them.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string Quoted(std::string_view text) { return "'" + EscapePatchText(text) + "'"; }

void DiffUnit(std::string& out, const TUnit& oldUnit, std::string_view oldName, const TUnit& newUnit,
              std::string_view newName) {
  const std::string key = EscapePatchText(oldUnit.Key);
  for (const TField field : kFields) {
    const bool oldHeld = oldUnit.Held.Has(field), newHeld = newUnit.Held.Has(field);
    // Neither side has a value, so there is nothing to report.
    if (!oldHeld && !newHeld) continue;
    const std::string fieldName(KeyName(field));
    if (oldHeld && newHeld) {
      const std::string oldText = ValueText(oldUnit, field), newText = ValueText(newUnit, field);
      if (oldText != newText) {
        out += key + "\t" + fieldName + "\t" + EscapePatchText(oldText) + "\t" + EscapePatchText(newText) + "\n";
      }
      continue;
    }
    // Exactly one side holds the field here. With a speed of 5 held in A alone, the note reads "#
    // KEY Speed: no value in B; 5 in A".
    const TUnit& holder = oldHeld ? oldUnit : newUnit;
    out += "# " + key + " " + fieldName + ": no value in " + EscapePatchText(oldHeld ? newName : oldName) + "; " +
           EscapePatchText(ValueText(holder, field)) + " in " + EscapePatchText(oldHeld ? oldName : newName) + "\n";
  }
}

// A blank line, or a note: as editors save them, with blanks or tabs before the "#" or only blanks.
bool IsBlankOrNote(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos || text[first] == '#';
}

std::optional<TPatchChange> ParseChange(int line, std::string_view text, const TUnitCatalog& catalog) {
  // A CR inside a value is written as an escape, so a raw one at the end belongs to the line
  // ending. Left in place, it would become part of the new value.
  if (text.ends_with('\r')) text.remove_suffix(1);
  // Tested before the parts are counted, as a note may contain tabs of its own.
  if (IsBlankOrNote(text)) return std::nullopt;
  // Split first and unescape afterwards: a tab inside a value is still a backslash and a "t" here,
  // so it does not count as a separator.
  const std::vector<std::string_view> parts = SplitAt(text, '\t');
  if (parts.size() != 4) {
    throw TUsageError{"expected KEY, FIELD, OLD VALUE and NEW VALUE separated by tabs, or a note beginning with #"};
  }
  const int index = CatalogIndexOf(catalog, Unescape(parts[0]));
  const TField field = FieldNamed(Unescape(parts[1]));
  // The old value is only unescaped here; RequireOldValue judges it once the file's records are
  // known.
  const std::string old = Unescape(parts[2]);
  return TPatchChange{line, ParseValue(index, field, Unescape(parts[3])), old};
}

// Compares unit and field, not the key text. The list holds accepted changes only, so a line
// refused earlier does not block a later line for the same field.
void RequireFirstChange(const std::vector<TPatchChange>& earlier, const TPatchChange& change,
                        const TUnitCatalog& catalog) {
  for (const TPatchChange& other : earlier) {
    if (other.New.Unit != change.New.Unit || other.New.Field != change.New.Field) continue;
    throw TUsageError{catalog[change.New.Unit].Key + " " + std::string(KeyName(change.New.Field)) +
                      " is changed on line " + std::to_string(other.Line) + " already"};
  }
}

void RequireOldValue(const TPatchChange& change, const TUnit& unit, const std::string& file) {
  const TField field = change.New.Field;
  // The record holds the speed as a number, so the old speed is compared as one, while the other
  // fields must match as text. An old speed that is no whole number makes ParseWholeNumber throw a
  // TUsageError, which CheckAgainst also turns into a refusal.
  const bool same = field == TField::Speed ? ParseWholeNumber(change.Old) == unit.Speed
                                           : change.Old == TextField(unit, field);
  if (same) return;
  throw TUsageError{Concerning(file, unit.Key + " " + std::string(KeyName(field)) + " is " +
                                         Quoted(ValueText(unit, field)) + ", not " + Quoted(change.Old) +
                                         " as the patch expects (--force applies it all the same)")};
}

}  // namespace

std::string EscapePatchText(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes), [&](auto e) { return e.Byte == c; });
    if (escape == std::end(kEscapes)) {
      escaped += c;
    } else {
      escaped += '\\';
      escaped += escape->Letter;
    }
  }
  return escaped;
}

std::string DiffUnits(const TUnitCatalog& catalog, const TUnits& oldUnits, std::string_view oldName,
                      const TUnits& newUnits, std::string_view newName) {
  std::string out;
  // One index serves the catalog and both record sets, so each set needs an entry for every
  // catalog row, loaded or not.
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    const bool inOld = IsLoaded(oldUnits[i]), inNew = IsLoaded(newUnits[i]);
    if (inOld && inNew) {
      DiffUnit(out, oldUnits[i], oldName, newUnits[i], newName);
    } else if (inOld || inNew) {
      out += "# " + EscapePatchText(catalog[i].Key) + ": only in " + EscapePatchText(inOld ? oldName : newName) + "\n";
    }
  }
  return out;
}

TPatch ParsePatch(std::string_view text, const TUnitCatalog& catalog) {
  // The byte order mark that editors on Windows may put before UTF-8 text is no part of the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // The last line's LF ends that line and starts no further one. Only one is removed, so line
  // numbers stay as in the text.
  if (text.ends_with('\n')) text.remove_suffix(1);
  TPatch patch;
  if (text.empty()) return patch;
  int line = 0;
  for (const std::string_view lineText : SplitAt(text, '\n')) {
    ++line;
    // The try block covers a single line, so one patch can report all its bad lines together.
    try {
      std::optional<TPatchChange> change = ParseChange(line, lineText, catalog);
      if (!change) continue;
      RequireFirstChange(patch.Changes, *change, catalog);
      patch.Changes.push_back(std::move(*change));
    } catch (const TUsageError& error) {
      patch.Refusals.push_back({line, error.Message});
    }
  }
  return patch;
}

void CheckAgainst(TPatch& patch, const TUnitCatalog& catalog, const TUnits& units, const std::string& file,
                  bool force) {
  std::vector<TPatchChange> taken;
  for (TPatchChange& change : patch.Changes) {
    try {
      const TUnit& unit = units[change.New.Unit];
      RequireLine(unit, catalog[change.New.Unit], change.New.Field, file, "apply");
      if (!force) RequireOldValue(change, unit, file);
      // Moved only after both checks have passed, since the handler below still reads the change's
      // line number.
      taken.push_back(std::move(change));
    } catch (const TUsageError& error) {
      patch.Refusals.push_back({change.Line, error.Message});
    }
  }
  patch.Changes = std::move(taken);
  // ParsePatch left its refusals in line order, and those found here were appended behind them: 2,
  // 7 and then 4 become 2, 4, 7.
  std::stable_sort(patch.Refusals.begin(), patch.Refusals.end(),
                   [](const TRefusal& a, const TRefusal& b) { return a.Line < b.Line; });
}

}  // namespace klvr
