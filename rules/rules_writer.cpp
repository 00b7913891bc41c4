#include <algorithm>
#include <optional>
#include <string>
#include <thread>

#include "rules/errors.h"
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

bool HoldsValue(const TUnit& unit, const TValueLine& line) {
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

namespace fs = std::filesystem;

template <class C>
C AsciiLower(C c) {
  return c >= 'A' && c <= 'Z' ? static_cast<C>(c - 'A' + 'a') : c;
}

bool SameNameIgnoringCase(const fs::path& a, const fs::path& b) {
  const fs::path::string_type& x = a.native();
  const fs::path::string_type& y = b.native();
  return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                    [](auto c, auto d) { return AsciiLower(c) == AsciiLower(d); });
}

// A file of the save's own beside the file that is finally replaced, so the rename never crosses folders,
// and never the replaced file itself, which is removed or deleted on close under such a name.
fs::path NameBesideTarget(const fs::path& target, const fs::path& name) {
  fs::path chosen = target.parent_path() / name;
  if (SameNameIgnoringCase(name, target.filename()) || NameTheSameFile(chosen, target)) chosen += "~";
  return chosen;
}

TFolderLock WaitForFolderLock(const fs::path& source, const fs::path& target, const fs::path& temp,
                              std::chrono::milliseconds patience) {
  constexpr std::chrono::milliseconds kRetryInterval{20};
  fs::path lockName = temp.filename();
  lockName = NameBesideTarget(target, lockName += ".lock").filename();
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (std::optional<TFolderLock> lock = TFolderLock::TryLock(target.parent_path(), lockName)) return std::move(*lock);
    if (std::chrono::steady_clock::now() >= deadline) {
      throw ESaveBusyError(source.filename().string() + " is being saved by another program");
    }
    std::this_thread::sleep_for(kRetryInterval);
  }
}

void CopyWithCurrentValues(TInputFile& in, TOutputFile& out, const TUnitCatalog& catalog,
                           const TUnitRecords& records) {
  TLineSource lines(in);
  SectionScan(lines, THeaderIndex(catalog), [&](const TScannedLine& line) {
    if (line.Role == TLineRole::Value) {
      const TUnit& unit = records.CurrentUnits.at(line.Section);
      if (IsLoaded(unit) && !HoldsValue(unit, line.Value)) {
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

TRulesSaveLock::TRulesSaveLock(const fs::path& source, const fs::path& temp, std::chrono::milliseconds patience)
    : source_(source),
      target_(ResolveLinks(source)),
      lock_(WaitForFolderLock(source_, target_, temp, patience)),
      scratch_(NameBesideTarget(target_, temp.filename())) {}

void WriteRules(const fs::path& source, const fs::path& temp, const TUnitCatalog& catalog,
                const TUnitRecords& records) {
  const TRulesSaveLock lock(source, temp);
  WriteRules(lock, catalog, records);
}

void WriteRules(const TRulesSaveLock& held, const TUnitCatalog& catalog, const TUnitRecords& records) {
  std::optional<TOutputFile> out;
  {
    // The source is closed before the replace: Windows replaces no file that is still open.
    TInputFile in(held.Source());
    out.emplace(held.Scratch());
    CopyWithCurrentValues(in, *out, catalog, records);
  }
  out->ReplaceTarget(held.Target());
}

}  // namespace klvr
