#include "rules/rules_writer.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/rules_reader.h"
#include "rules/section_scan.h"
#include "rules/same_value.h"

namespace klvr {
namespace {

// A line stays as it is when the record has no value for its field or the same value as the line.
bool KeepsLine(const TUnit& unit, const TValueLine& line) {
  return !unit.Held.Has(line.Field) || SameValue(ComparedText(line.Field, line.Value), Compared(unit, line.Field));
}

// A value line as a save writes it, without its line end.
std::string ValueLineText(TField field, std::string_view text, std::int32_t speed) {
  const std::string value = field == TField::Speed ? std::to_string(speed) : std::string(text);
  return std::string(KeyName(field)) + " = " + value;
}

// The bytes a copy keeps as they are, gathered while they follow each other in the line source's buffer
// and written as one piece: before a changed line, before the buffer moves, and at the end. So a stretch
// of unchanged lines costs one write, not one for each line.
class TUnchangedRun {
 public:
  TUnchangedRun(TLineSource& lines, TWriteStream& out) : lines_(lines), out_(out) {
    lines_.PushBeforeRefill([this] { Flush(); });
  }
  ~TUnchangedRun() { lines_.PopBeforeRefill(); }
  TUnchangedRun(const TUnchangedRun&) = delete;
  TUnchangedRun& operator=(const TUnchangedRun&) = delete;

  // bytes lies in the line source's buffer.
  void Keep(std::string_view bytes) {
    if (bytes.data() != end_) {
      Flush();
      start_ = bytes.data();
    }
    end_ = bytes.data() + bytes.size();
  }
  void Keep(const TLine& line) { Keep(std::string_view(line.Text.data(), line.Text.size() + line.End.size())); }
  // Bytes that take the place of others: what was kept goes before them.
  void Write(std::string_view bytes) {
    Flush();
    out_.Write(bytes);
  }
  void Flush() {
    if (end_ != start_) out_.Write(std::string_view(start_, static_cast<std::size_t>(end_ - start_)));
    start_ = end_ = nullptr;
  }

 private:
  TLineSource& lines_;
  TWriteStream& out_;
  const char* start_ = nullptr;
  const char* end_ = nullptr;
};

constexpr std::string_view kCrLf = "\r\n";

// The value line that each held field of each loaded unit is written as where it changes, made once with
// the usual line end: a file that repeats its sections has it written at every place.
std::vector<std::string> ValueLinesOf(const TUnits& units) {
  std::vector<std::string> lines(units.size() * kFieldCount);
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!IsLoaded(units[i])) continue;
    for (const TFieldKey& key : kFieldKeys) {
      if (!units[i].Held.Has(key.Field)) continue;
      const TUnit& unit = units[i];
      const std::string_view text = key.Field == TField::Speed ? std::string_view() : unit.Text(key.Field);
      lines[FieldSlot(static_cast<int>(i), key.Field)] =
          ValueLineText(key.Field, text, unit.Speed) + std::string(kCrLf);
    }
  }
  return lines;
}

void CopyWithCurrentValues(TReadStream& in, TWriteStream& out, const TUnitCatalog& catalog,
                           const TUnitRecords& records, const TLineBuffering& buffering) {
  const std::vector<std::string> valueLines = ValueLinesOf(records.CurrentUnits);
  TLineSource lines(in, buffering);
  TUnchangedRun run(lines, out);
  SectionScan(lines, *HeaderIndexOf(catalog), [&](const TScannedLine& line) {
    if (line.Role == TLineRole::Value) {
      const TUnit& unit = records.CurrentUnits.at(line.Section);
      if (IsLoaded(unit) && !KeepsLine(unit, line.Value)) {
        const std::string_view valueLine = valueLines[FieldSlot(line.Section, line.Value.Field)];
        if (line.Line.End == kCrLf) return run.Write(valueLine);
        run.Write(valueLine.substr(0, valueLine.size() - kCrLf.size()));
        run.Keep(line.Line.End);
        return;
      }
    }
    run.Keep(line.Line);
  }, [&](std::string_view skipped) { run.Keep(skipped); });
  lines.ForEachRestPiece([&](std::string_view piece) { run.Keep(piece); });
  run.Flush();
}

// The values each unit's lines give, as far as the scan has gone, and whether a unit gives one of them
// twice with different texts: a save writes the last one at every place, which one pass cannot do.
class TRepeatedValues {
 public:
  explicit TRepeatedValues(std::size_t units) : first_(units * kFieldCount) {}

  void See(const TScannedLine& line) {
    std::optional<std::string>& first = first_[FieldSlot(line.Section, line.Value.Field)];
    const TField field = line.Value.Field;
    if (!first) {
      first = std::string(line.Value.Value);
    } else if (!SameValue(ComparedText(field, *first), ComparedText(field, line.Value.Value))) {
      differ_ = true;
    }
  }
  bool Differ() const { return differ_; }

 private:
  std::vector<std::optional<std::string>> first_;
  bool differ_ = false;
};

// The change that gives the field a value; the last of them counts, as it does when they are stored.
const TValueChange* ChangeOf(const TValueChanges& changes, int unit, TField field) {
  const TValueChange* found = nullptr;
  for (const TValueChange& change : changes) {
    if (change.Unit == unit && change.Field == field) found = change.HoldsNone ? nullptr : &change;
  }
  return found;
}

// Reads the file into the records while copying it with the changes made, and tells whether the copy is
// what WriteRules would write.
bool ReadWhileCopying(TReadStream& in, TWriteStream& out, const TUnitCatalog& catalog, TUnitRecords& records,
                      const TValueChanges& changes, const TLineBuffering& buffering) {
  TLineSource lines(in, buffering);
  TScanRecorder recorder(lines, catalog, records);
  TUnchangedRun run(lines, out);
  TRepeatedValues repeated(catalog.size());
  recorder.Record([&] { SectionScan(lines, *HeaderIndexOf(catalog), [&](const TScannedLine& line) {
    recorder.See(line);
    if (repeated.Differ()) return;  // the copy is of no use: the save needs its second pass
    if (line.Role == TLineRole::Value) {
      const TValueChange* change = ChangeOf(changes, line.Section, line.Value.Field);
      if (change && !SameValue(ComparedText(line.Value.Field, line.Value.Value), Compared(*change))) {
        run.Write(ValueLineText(change->Field, change->Text, change->Speed));
        run.Keep(line.Line.End);
        return;
      }
      if (!change) repeated.See(line);
    }
    run.Keep(line.Line);
  }, [&](std::string_view skipped) {
    if (!repeated.Differ()) run.Keep(skipped);
  }); });
  if (repeated.Differ()) return false;
  lines.ForEachRestPiece([&](std::string_view piece) { run.Keep(piece); });
  run.Flush();
  return true;
}

}  // namespace

bool UpdateRules(const TRulesSaveLock& held, const TUnitCatalog& catalog, TUnitRecords& records,
                 const TValueChanges& changes, const std::function<bool(const TUnitRecords&)>& check,
                 const TLineBuffering& buffering) {
  std::unique_ptr<TWriteStream> out;
  bool copyIsTheSave = false;
  {
    const std::unique_ptr<TReadStream> in = held.Files().OpenForReading(held.Source());
    out = held.Files().CreateNewFile(held.Scratch(), buffering.OutputBufferSize);
    copyIsTheSave = ReadWhileCopying(*in, *out, catalog, records, changes, buffering);
  }
  if (!check(records)) return false;  // the copy goes with out
  StoreUnit(records, changes);
  if (copyIsTheSave) {
    out->ReplaceTarget(held.Target());
    return true;
  }
  out.reset();  // removes the copy
  WriteRules(held, catalog, records, buffering);
  return true;
}

void WriteRules(const std::filesystem::path& source, const std::filesystem::path& temp, const TUnitCatalog& catalog,
                const TUnitRecords& records, const TLineBuffering& buffering, TFileService& files) {
  const TRulesSaveLock lock(source, temp, kSavePatience, files);
  WriteRules(lock, catalog, records, buffering);
}

void WriteRules(const TRulesSaveLock& held, const TUnitCatalog& catalog, const TUnitRecords& records,
                const TLineBuffering& buffering) {
  std::unique_ptr<TWriteStream> out;
  {
    // The source is closed before the replace: Windows replaces no file that is still open.
    const std::unique_ptr<TReadStream> in = held.Files().OpenForReading(held.Source());
    out = held.Files().CreateNewFile(held.Scratch(), buffering.OutputBufferSize);
    CopyWithCurrentValues(*in, *out, catalog, records, buffering);
  }
  out->ReplaceTarget(held.Target());
}

}  // namespace klvr
