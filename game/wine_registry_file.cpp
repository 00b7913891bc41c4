#include "game/wine_registry_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/ansi_text.h"

namespace klvr {
namespace {

constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegMultiSz = 7;

// The file's bytes through a buffer of a fixed size, with a cursor that stays on its line: a line ends at
// an LF, and a CR just before that LF or before the end of the file belongs to the line end.
class TRegistryText {
 public:
  explicit TRegistryText(const TReadRegistryFile& read) : read_(read), buffer_(kBufferSize) {}

  bool AtFileEnd() { return Have(1) == 0; }
  bool AtLineEnd() {
    const std::size_t have = Have(2);
    return have == 0 || EndsLine(pos_, have);
  }
  // The byte at the cursor, where the line has not ended.
  char Peek() const { return buffer_[pos_]; }
  void Advance(std::size_t bytes = 1) { pos_ += bytes; }
  // Up to bytes bytes from the cursor, as far as the line goes.
  std::string_view Ahead(std::size_t bytes) {
    const std::size_t have = Have(bytes + 1);
    std::size_t length = 0;
    while (length < std::min(bytes, have) && !EndsLine(pos_ + length, have - length)) ++length;
    return {buffer_.data() + pos_, length};
  }
  bool Consume(std::string_view prefix) {
    if (Ahead(prefix.size()) != prefix) return false;
    Advance(prefix.size());
    return true;
  }
  // Passes over the rest of the line and its line end, however long.
  void SkipLine() {
    for (;;) {
      if (pos_ == end_ && !Refill()) return;
      const void* lf = std::memchr(buffer_.data() + pos_, '\n', end_ - pos_);
      if (lf != nullptr) {
        pos_ = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.data()) + 1;
        return;
      }
      pos_ = end_;
    }
  }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;

  // Whether the line ends at position, with have bytes buffered from it.
  bool EndsLine(std::size_t position, std::size_t have) const {
    const char c = buffer_[position];
    return c == '\n' || (c == '\r' && (have == 1 || buffer_[position + 1] == '\n'));
  }
  // How many of bytes stand buffered from the cursor, read until they do or the file ends: fewer only there.
  std::size_t Have(std::size_t bytes) {
    while (end_ - pos_ < bytes && Refill()) {
    }
    return std::min(bytes, end_ - pos_);
  }
  bool Refill() {
    if (atEnd_) return false;
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    const std::size_t got = read_(buffer_.data() + end_, buffer_.size() - end_);
    atEnd_ = got == 0;
    end_ += got;
    return got > 0;
  }

  const TReadRegistryFile& read_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
};

// A name or a text as it is decoded, kept as far as it may matter: a name up to a length beyond which it
// matches nothing looked for; a string value up to its first NUL, where its text ends, and up to the
// longest text taken.
class TDecodedUnits {
 public:
  enum class TUse { Name, Text };
  TDecodedUnits(TUse use, std::size_t longest) : cutAtNul_(use == TUse::Text), longest_(longest) {}

  void Append(char16_t unit) {
    if (cut_) return;
    if (unit == 0 && cutAtNul_) {
      cut_ = true;
    } else if (units_.size() == longest_) {
      tooLong_ = cut_ = true;
    } else {
      units_ += unit;
    }
  }
  void Append(std::u16string_view units) {
    for (const char16_t unit : units) Append(unit);
  }
  bool TooLong() const { return tooLong_; }
  const std::u16string& Units() const { return units_; }

 private:
  bool cutAtNul_;
  std::size_t longest_;
  std::u16string units_;
  bool cut_ = false;
  bool tooLong_ = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

void SkipBlanks(TRegistryText& text) {
  while (!text.AtLineEnd() && IsBlank(text.Peek())) text.Advance();
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool AtDigit(TRegistryText& text, int base) {
  if (text.AtLineEnd()) return false;
  const int digit = HexDigitValue(text.Peek());
  return digit >= 0 && digit < base;
}

// Reads up to maxDigits digits of the base; the value, or nothing when no digit stands first.
std::optional<std::uint32_t> TakeNumber(TRegistryText& text, int base, std::size_t maxDigits) {
  std::uint32_t value = 0;
  std::size_t digits = 0;
  for (; digits < maxDigits && AtDigit(text, base); ++digits) {
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(HexDigitValue(text.Peek()));
    text.Advance();
  }
  if (digits == 0) return std::nullopt;
  return value;
}

// One character as it stands in the file: UTF-8 where it is valid, else a Windows-1252 byte.
void TakeLiteral(TRegistryText& text, TDecodedUnits& units) {
  if (const unsigned char ascii = static_cast<unsigned char>(text.Peek()); ascii < 0x80) {
    units.Append(static_cast<char16_t>(ascii));
    text.Advance();
    return;
  }
  const std::string_view ahead = text.Ahead(4);
  if (const std::optional<TUtf8Char> utf8 = DecodeUtf8Char(ahead)) {
    std::u16string character;
    AppendUtf16(character, utf8->CodePoint);
    units.Append(character);
    text.Advance(utf8->Length);
    return;
  }
  units.Append(Windows1252ToUtf16(ahead.substr(0, 1)));
  text.Advance();
}

// The character of an escape, the cursor standing just after its backslash, on the line.
void TakeEscape(TRegistryText& text, TDecodedUnits& units) {
  constexpr std::string_view kLetters = "abtnvfre";
  constexpr char16_t kControls[] = {7, 8, 9, 10, 11, 12, 13, 27};
  const char c = text.Peek();
  if (const std::size_t letter = kLetters.find(c); letter != std::string_view::npos) {
    units.Append(kControls[letter]);
    text.Advance();
  } else if (c >= '0' && c <= '7') {
    units.Append(static_cast<char16_t>(*TakeNumber(text, 8, 3)));
  } else if (c == 'x') {
    text.Advance();
    units.Append(static_cast<char16_t>(TakeNumber(text, 16, 4).value_or(0)));
  } else {
    TakeLiteral(text, units);
  }
}

// An escaped name or text up to the unescaped endChar, which is consumed; false when the line ends first,
// or, for a name, once it is too long to match.
bool TakeEscaped(TRegistryText& text, char endChar, TDecodedUnits& units, TDecodedUnits::TUse use) {
  while (!text.AtLineEnd()) {
    if (use == TDecodedUnits::TUse::Name && units.TooLong()) return false;
    const char c = text.Peek();
    if (c == endChar) {
      text.Advance();
      return true;
    }
    if (c != '\\') {
      TakeLiteral(text, units);
      continue;
    }
    text.Advance();
    if (text.AtLineEnd()) break;
    TakeEscape(text, units);
  }
  return false;
}

TRegistryValue ValueOfType(std::uint32_t type, const TDecodedUnits& units) {
  if (type != kRegSz && type != kRegExpandSz) return {};
  if (units.TooLong()) return {true, {}, true};
  return {true, Utf16ToWindows1252(units.Units()), false};
}

// Bytes written as hex pairs with commas, going on over lines that end in a backslash, taken as UTF-16
// units (an odd last byte dropped); false when they are malformed.
bool TakeHexBytes(TRegistryText& text, TDecodedUnits& units) {
  constexpr std::uint32_t kNoByte = 0x100;
  std::uint32_t lowByte = kNoByte;
  for (;;) {
    while (AtDigit(text, 16)) {
      const std::uint32_t byte = *TakeNumber(text, 16, 2);
      if (AtDigit(text, 16)) return false;
      if (lowByte == kNoByte) {
        lowByte = byte;
      } else {
        units.Append(static_cast<char16_t>(lowByte | byte << 8));
        lowByte = kNoByte;
      }
      SkipBlanks(text);
      text.Consume(",");
      SkipBlanks(text);
    }
    if (text.AtLineEnd()) return true;
    if (text.Peek() != '\\') return false;
    text.SkipLine();
    if (text.AtFileEnd()) return false;
    SkipBlanks(text);
  }
}

std::optional<TRegistryValue> TakeHexValue(TRegistryText& text) {
  std::uint32_t type = kRegBinary;
  if (text.Consume("hex(")) {
    const std::optional<std::uint32_t> given = TakeNumber(text, 16, 8);
    if (!given || !text.Consume("):")) return std::nullopt;
    type = *given;
  } else if (!text.Consume("hex:")) {
    return std::nullopt;
  }
  TDecodedUnits units(TDecodedUnits::TUse::Text, kMaxRegistryText);
  if (!TakeHexBytes(text, units)) return std::nullopt;
  return ValueOfType(type, units);
}

// The data after "name"=; nothing when it is malformed.
std::optional<TRegistryValue> TakeValue(TRegistryText& text) {
  struct TStringForm {
    std::string_view Prefix;
    std::uint32_t Type;
  };
  constexpr TStringForm kStringForms[] = {
      {"\"", kRegSz}, {"str:\"", kRegSz}, {"str(2):\"", kRegExpandSz}, {"str(7):\"", kRegMultiSz}};
  for (const TStringForm& form : kStringForms) {
    if (!text.Consume(form.Prefix)) continue;
    TDecodedUnits units(TDecodedUnits::TUse::Text, kMaxRegistryText);
    if (!TakeEscaped(text, '"', units, TDecodedUnits::TUse::Text)) return std::nullopt;
    return ValueOfType(form.Type, units);
  }
  if (text.Consume("dword:")) {
    if (!TakeNumber(text, 16, 8)) return std::nullopt;
    return TRegistryValue{};
  }
  return TakeHexValue(text);
}

// Whether the value line at the cursor names wanted, leaving the cursor after its "=".
bool TakeValueName(TRegistryText& text, std::u16string_view wanted) {
  TDecodedUnits name(TDecodedUnits::TUse::Name, wanted.size() + 1);
  if (!text.Consume("@") &&
      !(text.Consume("\"") && TakeEscaped(text, '"', name, TDecodedUnits::TUse::Name))) {
    return false;
  }
  SkipBlanks(text);
  if (!text.Consume("=")) return false;
  SkipBlanks(text);
  return EqualIgnoringCase(name.Units(), wanted);
}

}  // namespace

std::vector<TKeyLookup> FindRegistryValues(const TReadRegistryFile& read, const std::vector<std::string>& keyPaths,
                                           std::string_view valueName) {
  std::vector<std::u16string> wantedKeys;
  std::size_t longestKey = 0;
  for (const std::string& path : keyPaths) {
    wantedKeys.push_back(Windows1252ToUtf16(path));
    longestKey = std::max(longestKey, wantedKeys.back().size());
  }
  const std::u16string wantedValue = Windows1252ToUtf16(valueName);
  std::vector<TKeyLookup> found(keyPaths.size());
  std::vector<bool> inKey(keyPaths.size());
  bool inAnyKey = false;
  TRegistryText text(read);
  for (; !text.AtFileEnd(); text.SkipLine()) {
    SkipBlanks(text);
    if (text.Consume("[")) {
      TDecodedUnits key(TDecodedUnits::TUse::Name, longestKey + 1);
      const bool whole = TakeEscaped(text, ']', key, TDecodedUnits::TUse::Name);
      inAnyKey = false;
      for (std::size_t i = 0; i < wantedKeys.size(); ++i) {
        inKey[i] = whole && EqualIgnoringCase(key.Units(), wantedKeys[i]);
        found[i].KeyExists = found[i].KeyExists || inKey[i];
        inAnyKey = inAnyKey || inKey[i];
      }
      continue;
    }
    if (!inAnyKey || !TakeValueName(text, wantedValue)) continue;
    if (const std::optional<TRegistryValue> value = TakeValue(text)) {
      for (std::size_t i = 0; i < found.size(); ++i) {
        if (inKey[i]) found[i].Value = value;
      }
    }
  }
  return found;
}

TKeyLookup FindRegistryValue(std::string_view fileText, std::string_view keyPath, std::string_view valueName) {
  const TReadRegistryFile read = [&](char* data, std::size_t size) {
    const std::size_t got = std::min(size, fileText.size());
    std::memcpy(data, fileText.data(), got);
    fileText.remove_prefix(got);
    return got;
  };
  return FindRegistryValues(read, {std::string(keyPath)}, valueName).front();
}

}  // namespace klvr
