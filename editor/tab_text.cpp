// Spreadsheet text: quoting cells for the clipboard, and reading a block back into cells.
#include "editor/tab_text.h"

namespace klvr {

std::u16string QuotedCell(std::u16string_view text) {
  if (text.find_first_of(u"\t\r\n\"") == std::u16string_view::npos) return std::u16string(text);
  std::u16string quoted = u"\"";
  for (const char16_t c : text) quoted += c == u'"' ? std::u16string(u"\"\"") : std::u16string(1, c);
  return quoted + u"\"";
}

std::u16string TabLine(const TTabLine& cells) {
  std::u16string line;
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i == 0 ? u"" : u"\t") + QuotedCell(cells[i]);
  return line + u"\r\n";
}

namespace {

// A line holding just a tab has two empty cells and so does not count as empty.
bool IsEmptyLine(const TTabLine& line) { return line.size() == 1 && line[0].empty(); }

}  // namespace

std::optional<std::vector<TTabLine>> TabBlock(std::u16string_view text, TBlockBound bound) {
  if (text.empty()) return std::vector<TTabLine>{};
  // The reading starts with one line of one cell, which a bound of zero could not hold. Empty text
  // is answered before this, whatever the bound.
  if (bound.Lines == 0 || bound.Cells == 0) return std::nullopt;
  std::vector<TTabLine> lines(1, TTabLine(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Taken anew for each character, as adding a cell or a line may move the cells in memory.
    std::u16string& cell = lines.back().back();
    if (quoted) {
      if (c != u'"') {
        cell += c;
      } else if (i + 1 < text.size() && text[i + 1] == u'"') {
        cell += c;
        ++i;
      } else {
        // Text after the closing quote still joins the cell, up to the next tab or line end:
        // "ab"cd reads as abcd.
        quoted = false;
      }
    } else if (c == u'"' && cell.empty()) {
      quoted = true;
    } else if (c == u'\t') {
      if (lines.back().size() == bound.Cells) return std::nullopt;
      lines.back().emplace_back();
    } else if (c == u'\r' || c == u'\n') {
      // CR LF is passed as one line end; otherwise its LF would add an empty line.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      if (i + 1 == text.size()) break;  // the last line end ends no further line
      // Checked after the break above, so a block of exactly bound.Lines lines may still end in a
      // line end.
      if (lines.size() == bound.Lines) return std::nullopt;
      lines.emplace_back(1);
    } else {
      cell += c;
    }
  }
  while (lines.size() > 1 && IsEmptyLine(lines.back())) lines.pop_back();
  return lines;
}

}  // namespace klvr
