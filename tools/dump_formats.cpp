#include "dump_formats.h"

#include <cstdio>

#include "game/ansi_text.h"
#include "rules/fields.h"
#include "rules/units_csv.h"
#include "rules/unit_values.h"

namespace klvr {
namespace {

// A field's value as its text, or nothing when it holds none.
std::optional<std::string> HeldText(const TUnit& unit, TField field) {
  if (!unit.Held.Has(field)) return std::nullopt;
  return ValueText(unit, field);
}

// A field without a value is its empty text, or 0 for the speed, as the record holds it.
void AppendTsv(std::string& out, int index, const TUnit& unit) {
  out += std::to_string(index) + "\t" + unit.Key;
  for (const TFieldKey& field : kFieldKeys) out += "\t" + ValueText(unit, field.Field);
  out += "\n";
}

// Control characters, C1 ones included (the bytes Windows-1252 leaves undefined), are escaped, so that
// the text is safe on a terminal and every byte stays visible.
std::string JsonString(std::string_view windows1252) {
  std::string out = "\"";
  for (const char byte : windows1252) {
    const std::string utf8 = Windows1252ToUtf8(std::string_view(&byte, 1));
    const char32_t codePoint = utf8.size() == 1 ? static_cast<unsigned char>(byte) : DecodeUtf8Char(utf8)->CodePoint;
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += byte;
    } else if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(codePoint));
      out += escaped;
    } else {
      out += utf8;
    }
  }
  return out + "\"";
}

std::string JsonValue(const TUnit& unit, TField field) {
  const std::optional<std::string> text = HeldText(unit, field);
  if (!text) return "null";
  return field == TField::Speed ? *text : JsonString(*text);
}

void AppendJson(std::string& out, bool first, int index, const TUnitIni& row, const TUnit& unit) {
  out += first ? "\n" : ",\n";
  out += "  {\"index\": " + std::to_string(index) + ", \"key\": " + JsonString(unit.Key) +
         ", \"header\": " + JsonString(row.Header);
  for (const auto& [field, name] : kFieldKeys) {
    out += ", \"" + std::string(name) + "\": " + JsonValue(unit, field);
  }
  out += "}";
}

}  // namespace

std::optional<TDumpFormat> DumpFormatNamed(std::string_view name) {
  if (name == "tsv") return TDumpFormat::Tsv;
  if (name == "csv") return TDumpFormat::Csv;
  if (name == "json") return TDumpFormat::Json;
  return std::nullopt;
}

bool NeedsBinaryOutput(TDumpFormat format) { return format == TDumpFormat::Csv; }

std::string FormatUnits(TDumpFormat format, const TUnitCatalog& catalog, const TUnits& units) {
  if (format == TDumpFormat::Csv) return UnitsCsv(units);
  std::string out = format == TDumpFormat::Json ? "[" : "";
  bool first = true;
  for (int i = 0; i < static_cast<int>(units.size()); ++i) {
    if (!IsLoaded(units[i])) continue;
    switch (format) {
      case TDumpFormat::Tsv: AppendTsv(out, i, units[i]); break;
      case TDumpFormat::Csv: break;
      case TDumpFormat::Json: AppendJson(out, first, i, catalog[i], units[i]); break;
    }
    first = false;
  }
  if (format == TDumpFormat::Json) out += first ? "]\n" : "\n]\n";
  return out;
}

}  // namespace klvr
