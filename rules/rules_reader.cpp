#include "rules/rules_reader.h"

#include "rules/section_scan.h"
#include "rules/speed.h"

namespace klvr {

void RecordScannedLine(const TScannedLine& line, const TUnitCatalog& catalog, TUnitRecords& records) {
  if (line.Role == TLineRole::Header) {
    RecordSectionFound(records, catalog, line.Section);
  } else if (line.Role == TLineRole::Value) {
    if (line.Value.Field == TField::Speed) {
      RecordValue(records, line.Section, ParseSpeed(line.Value.Value));
    } else {
      RecordValue(records, line.Section, line.Value.Field, line.Value.Value);
    }
  }
}

void ReadRules(const std::filesystem::path& path, const TUnitCatalog& catalog, TUnitRecords& records,
               const TLineBuffering& buffering) {
  TInputFile file(path);
  TLineSource source(file, buffering);
  SectionScan(source, THeaderIndex(catalog),
              [&](const TScannedLine& line) { RecordScannedLine(line, catalog, records); });
}

}  // namespace klvr
