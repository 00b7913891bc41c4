/*
 * Turns changes and notes into patch lines and patch text back into lines and their four texts.
 * Writing escapes each text before joining with tabs, and reading splits at tabs before anything
 * is unescaped, so a raw tab is always a separator. One escape table serves both directions, and
 * the text shown in messages builds on the same escapes.
 */
#include "rules/patch_line.h"

#include <algorithm>
#include <iterator>

#include "rules/refusal.h"

namespace klvr {
namespace {

constexpr char kSeparator = '\t';
constexpr char kLineEnd = '\n';
constexpr std::string_view kNotePrefix = "# ";
// Put before UTF-8 text by editors on Windows; no part of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr struct {
  char Byte;
  char Letter;
} kEscapes[] = {{'\t', 't'}, {'\\', '\\'}, {'\r', 'r'}, {'\n', 'n'}};

// Empty parts are kept: "a", two separators and "b" give three parts, and an empty text gives one
// empty part.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// As editors save them: blanks or tabs before the "#", or only blanks.
bool IsBlankOrNote(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == kNotePrefix.front();
}

}  // namespace

std::string Escaped(std::string_view text) {
  std::string escaped;
  // The lettered escapes are applied first, so only control bytes without a letter reach the hex
  // branch: 0x1B becomes "\x1B". Bytes from 0x80 up pass unchanged, which keeps UTF-8 readable.
  for (const char c : EscapePatchText(text)) {
    // Where char is signed, bytes from 0x80 up would compare as negative and index outside kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      escaped += c;
      continue;
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    escaped += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
  }
  return escaped;
}

std::string Quoted(std::string_view text) { return "'" + Escaped(text) + "'"; }

std::string ChangeLine(const TChangeLine& change) {
  std::string line = EscapePatchText(change.Key);
  for (const std::string_view text : {change.Field, change.Old, change.New}) {
    line += kSeparator;
    line += EscapePatchText(text);
  }
  line += kLineEnd;
  return line;
}

std::string NoteLine(std::string_view note) {
  std::string line(kNotePrefix);
  // Escaping turns a line break inside the note into letters, so a note cannot spill into a second
  // line.
  line += Escaped(note);
  line += kLineEnd;
  return line;
}

std::vector<std::string_view> PatchLines(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  // Only one final line end goes, so "a\n" is one line while "a\n\n" is "a" and a blank line.
  if (text.ends_with(kLineEnd)) text.remove_suffix(1);
  // SplitAt would make one empty line of an empty text.
  if (text.empty()) return {};
  std::vector<std::string_view> lines = SplitAt(text, kLineEnd);
  for (std::string_view& line : lines) {
    if (line.ends_with('\r')) line.remove_suffix(1);
  }
  return lines;
}

std::optional<TChangeLine> SplitChangeLine(std::string_view line) {
  if (IsBlankOrNote(line)) return std::nullopt;
  const std::vector<std::string_view> texts = SplitAt(line, kSeparator);
  if (texts.size() != 4) {
    throw ERefusal("expected KEY, FIELD, OLD VALUE and NEW VALUE separated by tabs, or a note beginning with #");
  }
  return TChangeLine{texts[0], texts[1], texts[2], texts[3]};
}

std::string EscapePatchText(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes), [&](auto e) { return e.Byte == c; });
    if (escape == std::end(kEscapes)) {
      escaped += c;
    } else {
      escaped += '\\';
      escaped += escape->Letter;
    }
  }
  return escaped;
}

std::string UnescapePatchText(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    // The letter is consumed with its backslash, so two backslashes and a "t" give a backslash and
    // a "t", not a tab. A lone backslash at the end yields NUL, which matches no entry and is
    // refused.
    const char letter = i + 1 < text.size() ? text[++i] : '\0';
    const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes), [&](auto e) { return e.Letter == letter; });
    if (escape == std::end(kEscapes)) throw ERefusal("a backslash must begin \\t (a tab), \\\\ (a backslash), \\r or \\n");
    bytes += escape->Byte;
  }
  return bytes;
}

}  // namespace klvr
