#include <optional>
#include <string>

#include "rules/rules_file.h"
#include "rules/section_scan.h"

namespace klvr {
namespace {

std::string_view KeyPrefix(TField field) {
  switch (field) {
    case TField::Cost: return "Cost = ";
    case TField::BuildTime: return "BuildTime = ";
    case TField::Speed: return "Speed = ";
    case TField::Health: return "Health = ";
  }
  return {};
}

// A line stays as it is when the record has no value for its field or the same value as the line.
bool KeepsLine(const TUnit& unit, const TValueLine& line) {
  if (!unit.Held.Has(line.Field)) return true;
  if (line.Field == TField::Speed) return TryParseSpeed(line.Value) == unit.Speed;
  return line.Value == TextField(unit, line.Field);
}

void WriteValueLine(TOutputFile& out, const TUnit& unit, TField field) {
  out.Write(KeyPrefix(field));
  if (field == TField::Speed) {
    out.Write(std::to_string(unit.Speed));
  } else {
    out.Write(TextField(unit, field));
  }
}

void CopyWithCurrentValues(TInputFile& in, TOutputFile& out, const TUnitCatalog& catalog,
                           const TUnitRecords& records, const TLineBuffering& buffering) {
  TLineSource lines(in, buffering);
  SectionScan(lines, THeaderIndex(catalog), [&](const TScannedLine& line) {
    if (line.Role == TLineRole::Value) {
      const TUnit& unit = records.CurrentUnits.at(line.Section);
      if (IsLoaded(unit) && !KeepsLine(unit, line.Value)) {
        WriteValueLine(out, unit, line.Value.Field);
        out.Write(line.Line.End);
        return;
      }
    }
    // The line end follows the text in the same buffer, so both go out in one piece.
    out.Write(std::string_view(line.Line.Text.data(), line.Line.Text.size() + line.Line.End.size()));
  });
  lines.ForEachRestPiece([&](std::string_view piece) { out.Write(piece); });
}

}  // namespace

void WriteRules(const std::filesystem::path& source, const std::filesystem::path& temp, const TUnitCatalog& catalog,
                const TUnitRecords& records, const TLineBuffering& buffering) {
  const TRulesSaveLock lock(source, temp);
  WriteRules(lock, catalog, records, buffering);
}

void WriteRules(const TRulesSaveLock& held, const TUnitCatalog& catalog, const TUnitRecords& records,
                const TLineBuffering& buffering) {
  std::optional<TOutputFile> out;
  {
    // The source is closed before the replace: Windows replaces no file that is still open.
    TInputFile in(held.Source());
    out.emplace(held.Scratch());
    CopyWithCurrentValues(in, *out, catalog, records, buffering);
  }
  out->ReplaceTarget(held.Target());
}

}  // namespace klvr
