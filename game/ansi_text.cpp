/*
 * Converts text between Windows-1252, UTF-16 and UTF-8, and compares names without regard to case.
 * Decoding and encoding of the code page share one table, read forwards by ByteToUtf16 and
 * searched backwards by Utf16ToByte. UTF-8 is decoded strictly, one character at a time, and
 * Utf8OfFileText uses the success of that decoding to choose a file's encoding. The functions keep
 * no state between calls.
 */
#include "game/ansi_text.h"

#include <algorithm>
#include <array>

namespace klvr {
namespace {

// Bytes 0x80 to 0x9F of Windows-1252. The five bytes the code page leaves undefined stand for the
// control characters of the same number, as Windows maps them.
constexpr std::array<char16_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr unsigned char kFirstHighByte = 0x80;
constexpr char kUnmappable = '?';

char16_t ByteToUtf16(unsigned char byte) {
  // Only 0x80 to 0x9F need the table, so byte 0x80 gives entry 0, 0x20AC; other bytes equal their
  // code points.
  if (byte >= kFirstHighByte && byte < kFirstHighByte + kHighControlRange.size()) {
    return kHighControlRange[byte - kFirstHighByte];
  }
  return byte;
}

std::optional<char> Utf16ToByte(char16_t unit) {
  // Units 0x80 to 0x9F must go through the search: 0x81 is in the table and maps to itself, but
  // 0x80 is not and has no byte. A unit such as 0x2122, found at index 25, becomes byte 0x99.
  if (unit < kFirstHighByte || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
  const auto found = std::find(kHighControlRange.begin(), kHighControlRange.end(), unit);
  if (found == kHighControlRange.end()) return std::nullopt;
  return static_cast<char>(kFirstHighByte + (found - kHighControlRange.begin()));
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Writes three bytes at most, so the code point must be below 0x10000, which holds for everything
// ByteToUtf16 returns. For example, 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& text, char32_t codePoint) {
  if (codePoint < 0x80) {
    text += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    text += static_cast<char>(0xC0 | (codePoint >> 6));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (codePoint >> 12));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// Upper case for the letters of the code page, which are all the names of the game can hold.
char16_t FoldCase(char16_t unit) {
  if (unit >= u'a' && unit <= u'z') return unit - (u'a' - u'A');
  // These small letters lie 0x20 above their capitals. 0xF7 is the division sign, and folding it
  // would make it equal to the multiplication sign 0xD7.
  if (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7) return unit - 0x20;
  // The capitals of these letters do not lie 0x20 below; 0xFF less 0x20 would be 0xDF, a different
  // letter.
  switch (unit) {
    case 0x0161: return 0x0160;
    case 0x0153: return 0x0152;
    case 0x017E: return 0x017D;
    case 0x00FF: return 0x0178;
    default: return unit;
  }
}

}  // namespace

std::u16string Windows1252ToUtf16(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (const char byte : text) units += ByteToUtf16(static_cast<unsigned char>(byte));
  return units;
}

std::string Utf16ToWindows1252(std::u16string_view units) {
  std::string text;
  text.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    // A surrogate pair is one character, and so one "?".
    if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) ++i;
    // After a pair, i stands on the low surrogate, which has no byte and gives the one "?"; a lone
    // surrogate gives "?" too.
    text += Utf16ToByte(units[i]).value_or(kUnmappable);
  }
  return text;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char byte : text) AppendUtf8(utf8, ByteToUtf16(static_cast<unsigned char>(byte)));
  return utf8;
}

std::optional<TUtf8Char> DecodeUtf8Char(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length;
  char32_t codePoint;
  char32_t least;
  // Leads 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 only values past
  // 0x10FFFF. ASCII is refused here as well, so callers must handle it first.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // The least value per length rejects overlong forms: E0 80 AF decodes to 0x2F, below 0x800.
  // Surrogates are no characters in UTF-8, so ED A0 80, which gives 0xD800, fails too.
  if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return std::nullopt;
  return TUtf8Char{codePoint, length};
}

char32_t CodePointAt(std::u16string_view units, std::size_t position) {
  // The position must lie inside the text. A surrogate without its partner is returned as it
  // stands.
  const char16_t unit = units[position];
  if (IsHighSurrogate(unit) && position + 1 < units.size() && IsLowSurrogate(units[position + 1])) {
    // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[position + 1] - 0xDC00);
  }
  return unit;
}

void AppendUtf16(std::u16string& units, char32_t codePoint) {
  if (codePoint < 0x10000) {
    units += static_cast<char16_t>(codePoint);
    return;
  }
  // For code points up to 0x10FFFF, the subtraction leaves twenty bits, ten for each surrogate:
  // 0x1F600 becomes 0xF600, then D83D DE00.
  codePoint -= 0x10000;
  units += static_cast<char16_t>(0xD800 + (codePoint >> 10));
  units += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  while (!text.empty()) {
    // Where char is signed, a byte such as 0xC3 would be negative without the cast and pass for
    // ASCII.
    if (static_cast<unsigned char>(text[0]) < 0x80) {
      units += static_cast<char16_t>(text[0]);
      text.remove_prefix(1);
      continue;
    }
    const std::optional<TUtf8Char> decoded = DecodeUtf8Char(text);
    // One bad sequence discards the whole result, which Utf8OfFileText relies on.
    if (!decoded) return std::nullopt;
    AppendUtf16(units, decoded->CodePoint);
    text.remove_prefix(decoded->Length);
  }
  return units;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // Passing both ends makes texts of different lengths unequal instead of reading past the shorter
  // one.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

std::string Utf8OfFileText(std::string_view bytes) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  // The converted text serves only as a test. A file ending in a lone byte E9 fails it, so the
  // whole file is read as Windows-1252 and that byte becomes C3 A9.
  if (Utf8ToUtf16(bytes)) return std::string(bytes);
  return Windows1252ToUtf8(bytes);
}

}  // namespace klvr
