/*
 * Connects the section scan to the unit records: text values wait as views into the line buffer,
 * and Settle copies them out before each refill and when the scan ends.
 */
#include "rules/rules_reader.h"

namespace klvr {

TScanRecorder::TScanRecorder(TLineSource& source, const TUnitCatalog& catalog, TUnitRecords& records)
    : source_(source), catalog_(catalog), records_(records), texts_(catalog.size() * kFieldCount),
      found_(catalog.size()) {
  pending_.reserve(texts_.size());
  source_.PushBeforeRefill([this] { Settle(); });
}

TScanRecorder::~TScanRecorder() { source_.PopBeforeRefill(); }

void TScanRecorder::Settle() {
  for (const TPending& slot : pending_) {
    std::string_view& text = PendingText(slot.Unit, slot.Field);
    RecordValue(records_, slot.Unit, slot.Field, text);
    // A null view marks the slot as free, so See queues it again for the next value.
    text = {};
  }
  pending_.clear();
}

void ReadRules(const std::filesystem::path& path, const TUnitCatalog& catalog, TUnitRecords& records,
               const TLineBuffering& buffering, TFileService& files) {
  const std::unique_ptr<TReadStream> file = files.OpenForReading(path);
  TLineSource source(*file, buffering);
  // Declared after source, so it is destroyed first and can still take its callback off it.
  TScanRecorder recorder(source, catalog, records);
  recorder.Record([&] {
    SectionScan(source, *HeaderIndexOf(catalog), [&](const TScannedLine& line) { recorder.See(line); });
  });
}

}  // namespace klvr
