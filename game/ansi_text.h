// The ANSI code page of the game's files, paths and registry texts (Windows-1252), and its meeting
// points with Unicode: Wine keeps registry texts as UTF-16 code units, Linux names files in UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace klvr {

std::u16string Windows1252ToUtf16(std::string_view text);

// Characters the code page lacks become "?", as in the ANSI texts Windows hands out.
std::string Utf16ToWindows1252(std::u16string_view units);

std::string Windows1252ToUtf8(std::string_view text);

// Nothing for text that is not valid UTF-8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

// A file's text, as spreadsheets write it, in UTF-8: after a UTF-8 byte order mark, or where the whole
// text is valid UTF-8, as it stands (the mark dropped); otherwise read as Windows-1252.
std::string Utf8OfFileText(std::string_view bytes);

// The UTF-8 character at the start of text and its length in bytes; nothing when text does not start
// with a valid UTF-8 sequence of a character beyond ASCII.
struct TUtf8Char {
  char32_t CodePoint;
  std::size_t Length;
};
std::optional<TUtf8Char> DecodeUtf8Char(std::string_view text);

void AppendUtf16(std::u16string& units, char32_t codePoint);

// The character that starts at position of UTF-16 text: a surrogate pair is one.
char32_t CodePointAt(std::u16string_view units, std::size_t position);

// Names compared as Windows compares file, key and value names: letters of any case are equal.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace klvr
