#include "rules/rules_reader.h"

#include "rules/section_scan.h"
#include "rules/speed.h"

namespace klvr {

TScanRecorder::TScanRecorder(TLineSource& source, const TUnitCatalog& catalog, TUnitRecords& records)
    : source_(source), catalog_(catalog), records_(records), texts_(catalog.size() * kFieldCount) {
  pending_.reserve(texts_.size());
  source_.SetBeforeRefill([this] { Settle(); });
}

TScanRecorder::~TScanRecorder() { source_.SetBeforeRefill(nullptr); }

void TScanRecorder::See(const TScannedLine& line) {
  if (line.Role == TLineRole::Header) {
    RecordSectionFound(records_, catalog_, line.Section);
  } else if (line.Role == TLineRole::Value) {
    const TField field = line.Value.Field;
    if (field == TField::Speed) {
      RecordValue(records_, line.Section, ParseSpeed(line.Value.Value));
      return;
    }
    std::string_view& text = PendingText(line.Section, field);
    if (text.data() == nullptr) pending_.push_back({line.Section, field});
    text = line.Value.Value;  // never null: even an empty value points into its line
  }
}

void TScanRecorder::Settle() {
  for (const TPending& slot : pending_) {
    std::string_view& text = PendingText(slot.Unit, slot.Field);
    RecordValue(records_, slot.Unit, slot.Field, text);
    text = {};
  }
  pending_.clear();
}

void ReadRules(const std::filesystem::path& path, const TUnitCatalog& catalog, TUnitRecords& records,
               const TLineBuffering& buffering) {
  TInputFile file(path);
  TLineSource source(file, buffering);
  TScanRecorder recorder(source, catalog, records);
  recorder.Record([&] {
    SectionScan(source, THeaderIndex(catalog), [&](const TScannedLine& line) { recorder.See(line); });
  });
}

}  // namespace klvr
