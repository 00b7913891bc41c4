#include "game/wine_registry_file.h"

#include <cstdint>

#include "game/ansi_text.h"

namespace klvr {
namespace {

constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kRegMultiSz = 7;

// The lines of the file, each without its line end.
class TLineReader {
 public:
  explicit TLineReader(std::string_view text) : rest_(text) {}

  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    const std::size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  }

 private:
  std::string_view rest_;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && IsBlank(text[0])) text.remove_prefix(1);
}

bool Consume(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads up to maxDigits digits of the base; the value, or nothing when no digit stands first.
std::optional<std::uint32_t> TakeNumber(std::string_view& text, int base, std::size_t maxDigits) {
  std::uint32_t value = 0;
  std::size_t digits = 0;
  while (digits < maxDigits && !text.empty()) {
    const int digit = HexDigitValue(text[0]);
    if (digit < 0 || digit >= base) break;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    text.remove_prefix(1);
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return value;
}

// One character as it stands in the file: UTF-8 where it is valid, else a Windows-1252 byte.
void TakeLiteral(std::string_view& text, std::u16string& units) {
  if (const std::optional<TUtf8Char> utf8 = DecodeUtf8Char(text)) {
    AppendUtf16(units, utf8->CodePoint);
    text.remove_prefix(utf8->Length);
    return;
  }
  units += Windows1252ToUtf16(text.substr(0, 1));
  text.remove_prefix(1);
}

// The character of an escape, text standing just after its backslash.
void TakeEscape(std::string_view& text, std::u16string& units) {
  constexpr std::string_view kLetters = "abtnvfre";
  constexpr char16_t kControls[] = {7, 8, 9, 10, 11, 12, 13, 27};
  if (const std::size_t letter = kLetters.find(text[0]); letter != std::string_view::npos) {
    units += kControls[letter];
    text.remove_prefix(1);
  } else if (text[0] >= '0' && text[0] <= '7') {
    units += static_cast<char16_t>(*TakeNumber(text, 8, 3));
  } else if (text[0] == 'x') {
    text.remove_prefix(1);
    units += static_cast<char16_t>(TakeNumber(text, 16, 4).value_or(0));
  } else {
    TakeLiteral(text, units);
  }
}

// An escaped name or text up to the unescaped endChar, which is consumed; nothing when the line ends first.
std::optional<std::u16string> TakeEscaped(std::string_view& text, char endChar) {
  std::u16string units;
  while (!text.empty()) {
    const char c = text[0];
    if (c == endChar) {
      text.remove_prefix(1);
      return units;
    }
    if (c == '\\') {
      text.remove_prefix(1);
      if (text.empty()) break;
      TakeEscape(text, units);
    } else {
      TakeLiteral(text, units);
    }
  }
  return std::nullopt;
}

std::string AnsiText(std::u16string_view units) { return Utf16ToWindows1252(units.substr(0, units.find(u'\0'))); }

TRegistryValue ValueOfType(std::uint32_t type, std::u16string_view units) {
  if (type != kRegSz && type != kRegExpandSz) return {};
  return {true, AnsiText(units)};
}

// Bytes written as hex pairs with commas, going on over lines that end in a backslash.
std::optional<std::string> TakeHexBytes(std::string_view text, TLineReader& lines) {
  std::string bytes;
  for (;;) {
    while (!text.empty() && HexDigitValue(text[0]) >= 0) {
      const std::optional<std::uint32_t> byte = TakeNumber(text, 16, 2);
      if (!text.empty() && HexDigitValue(text[0]) >= 0) return std::nullopt;
      bytes += static_cast<char>(*byte);
      SkipBlanks(text);
      Consume(text, ",");
      SkipBlanks(text);
    }
    if (text.empty()) return bytes;
    if (text[0] != '\\' || !lines.Next(text)) return std::nullopt;
    SkipBlanks(text);
  }
}

std::u16string Utf16LeUnits(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  }
  return units;
}

std::optional<TRegistryValue> TakeHexValue(std::string_view text, TLineReader& lines) {
  std::uint32_t type = kRegBinary;
  if (Consume(text, "hex(")) {
    const std::optional<std::uint32_t> given = TakeNumber(text, 16, 8);
    if (!given || !Consume(text, "):")) return std::nullopt;
    type = *given;
  } else if (!Consume(text, "hex:")) {
    return std::nullopt;
  }
  const std::optional<std::string> bytes = TakeHexBytes(text, lines);
  if (!bytes) return std::nullopt;
  return ValueOfType(type, Utf16LeUnits(*bytes));
}

// The data after "name"=; nothing when it is malformed.
std::optional<TRegistryValue> TakeValue(std::string_view text, TLineReader& lines) {
  struct TStringForm {
    std::string_view Prefix;
    std::uint32_t Type;
  };
  constexpr TStringForm kStringForms[] = {
      {"\"", kRegSz}, {"str:\"", kRegSz}, {"str(2):\"", kRegExpandSz}, {"str(7):\"", kRegMultiSz}};
  for (const TStringForm& form : kStringForms) {
    if (!Consume(text, form.Prefix)) continue;
    const std::optional<std::u16string> units = TakeEscaped(text, '"');
    if (!units) return std::nullopt;
    return ValueOfType(form.Type, *units);
  }
  if (Consume(text, "dword:")) {
    if (!TakeNumber(text, 16, 8)) return std::nullopt;
    return ValueOfType(kRegDword, {});
  }
  return TakeHexValue(text, lines);
}

// The value name of a value line, leaving text after the "="; nothing when the line is malformed.
std::optional<std::u16string> TakeValueName(std::string_view& text) {
  std::optional<std::u16string> name;
  if (Consume(text, "@")) {
    name.emplace();
  } else if (Consume(text, "\"")) {
    name = TakeEscaped(text, '"');
  }
  SkipBlanks(text);
  if (!name || !Consume(text, "=")) return std::nullopt;
  SkipBlanks(text);
  return name;
}

}  // namespace

TKeyLookup FindRegistryValue(std::string_view fileText, std::string_view keyPath, std::string_view valueName) {
  const std::u16string wantedKey = Windows1252ToUtf16(keyPath);
  const std::u16string wantedValue = Windows1252ToUtf16(valueName);
  TKeyLookup found;
  bool inKey = false;
  TLineReader lines(fileText);
  std::string_view line;
  while (lines.Next(line)) {
    SkipBlanks(line);
    if (Consume(line, "[")) {
      const std::optional<std::u16string> key = TakeEscaped(line, ']');
      inKey = key && EqualIgnoringCase(*key, wantedKey);
      found.KeyExists = found.KeyExists || inKey;
      continue;
    }
    if (!inKey) continue;
    const std::optional<std::u16string> name = TakeValueName(line);
    if (!name || !EqualIgnoringCase(*name, wantedValue)) continue;
    if (std::optional<TRegistryValue> value = TakeValue(line, lines)) found.Value = std::move(value);
  }
  return found;
}

}  // namespace klvr
