/*
 * Writes the loaded units as CSV text and splits CSV text back into records. Writing goes from
 * UnitsCsv through CsvLine to CsvField, which alone decides on quoting. Reading goes through
 * TCsvScanner, whose Records, Record and Field share one position, at_, that only moves forward.
 * The scanner gives up with nullopt at the first fault or passed bound, so no partial table comes
 * back. Columns follow the order of kFieldKeys in both the header and the rows.
 */
#include "rules/units_csv.h"

#include "rules/fields.h"
#include "rules/file_io.h"
#include "rules/refusal.h"

namespace klvr {

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvLine(const TCsvRecord& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + CsvField(fields[i]);
  return line + "\r\n";
}

TCsvRecord UnitsCsvHeader() {
  TCsvRecord header{"index", "key"};
  for (const TFieldKey& field : kFieldKeys) header.emplace_back(field.Name);
  return header;
}

std::string UnitsCsv(const TUnits& units) {
  std::string out = CsvLine(UnitsCsvHeader());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const TUnit& unit = units[i];
    // The index column is the catalog index, not a row count, so a unit left out here leaves a gap
    // in the numbers.
    if (!IsLoaded(unit)) continue;
    TCsvRecord fields{std::to_string(i), unit.Key};
    for (const TFieldKey& field : kFieldKeys) {
      // A field without a value still takes its column, or the later values would move under the
      // wrong names.
      if (!unit.Held.Has(field.Field)) {
        fields.emplace_back();
      } else {
        fields.push_back(field.Field == TField::Speed ? std::to_string(unit.Speed) : unit.Text(field.Field));
      }
    }
    out += CsvLine(fields);
  }
  return out;
}

namespace {

// Reads one record from text at position, which it moves past the record's end.
class TCsvScanner {
 public:
  TCsvScanner(std::string_view text, TCsvBound bound) : text_(text), bound_(bound) {}

  std::optional<std::vector<TCsvRecord>> Records() {
    std::vector<TCsvRecord> records;
    while (at_ < text_.size()) {
      // Tested before the next record is parsed: text that ends exactly at the bound passes, and
      // one record more is refused unread.
      if (records.size() == bound_.Records) return std::nullopt;
      std::optional<TCsvRecord> record = Record();
      if (!record) return std::nullopt;
      records.push_back(std::move(*record));
    }
    while (records.size() > 1 && records.back().size() == 1 && records.back().front().empty()) records.pop_back();
    // The loop above leaves at least one record, so "\n\n" comes down to a single empty one, which
    // is cleared here.
    if (records.size() == 1 && records.front().size() == 1 && records.front().front().empty()) records.clear();
    return records;
  }

 private:
  bool AtLineEnd() const {
    return at_ == text_.size() || text_[at_] == '\n' || text_.substr(at_).starts_with("\r\n");
  }
  void SkipLineEnd() {
    // Call this only where AtLineEnd holds: what is not LF there is CR LF, hence the step of 2. At
    // the text's end nothing is left to skip.
    if (at_ < text_.size()) at_ += text_[at_] == '\n' ? 1 : 2;
  }

  std::optional<TCsvRecord> Record() {
    TCsvRecord record;
    while (true) {
      if (record.size() == bound_.Fields) return std::nullopt;
      std::optional<std::string> field = Field();
      if (!field) return std::nullopt;
      record.push_back(std::move(*field));
      if (AtLineEnd()) break;
      // After a comma another field is always read, so "a," gives two fields, the second empty.
      ++at_;  // the comma
    }
    SkipLineEnd();
    return record;
  }

  std::optional<std::string> Field() {
    std::string field;
    if (at_ < text_.size() && text_[at_] == '"') {
      ++at_;
      while (true) {
        const std::size_t quote = text_.find('"', at_);
        if (quote == std::string_view::npos) return std::nullopt;
        field += text_.substr(at_, quote - at_);
        at_ = quote + 1;
        // A quote right after a quote stands for one quote character: "a""b" in quotes reads as
        // a"b. Any other quote closes the field.
        if (at_ < text_.size() && text_[at_] == '"') {
          field += '"';
          ++at_;
          continue;
        }
        break;
      }
      // Text after the closing quote, as in "a"b, fails the whole read instead of being joined to
      // the field.
      if (!AtLineEnd() && text_[at_] != ',') return std::nullopt;
      return field;
    }
    while (!AtLineEnd() && text_[at_] != ',') field += text_[at_++];
    return field;
  }

  std::string_view text_;
  TCsvBound bound_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<std::vector<TCsvRecord>> CsvRecords(std::string_view text, TCsvBound bound) {
  return TCsvScanner(text, bound).Records();
}

std::string ReadCsvFile(const std::filesystem::path& path) {
  TInputFile file(path);
  std::string text;
  char buffer[1 << 16];
  while (const std::size_t got = file.Read(buffer, sizeof buffer)) {
    // The text never grows past kLargestCsv, so the subtraction cannot wrap; comparing with the
    // room left refuses a chunk before it is appended.
    if (got > kLargestCsv - text.size()) {
      throw ERefusal("the file is larger than " + std::to_string(kLargestCsv >> 20) + " MiB, more than a CSV of the units");
    }
    text.append(buffer, got);
  }
  return text;
}

}  // namespace klvr
