// The text spreadsheets copy and paste: cells separated by tabs, lines ending in CR LF, and a cell that
// holds a tab, a line end or a quote written in quotes, its own quotes doubled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace klvr {

using TTabLine = std::vector<std::u16string>;

// A cell as a spreadsheet takes it: quoted where it must be.
std::u16string QuotedCell(std::u16string_view text);

// One line of cells, quoted, with its CR LF.
std::u16string TabLine(const TTabLine& cells);

// A block of lines as spreadsheets copy them: a quote opening a cell opens a quoted cell, which may hold
// tabs, line ends and doubled quotes; a quote elsewhere is a character of the cell. Lines end in CR LF,
// LF or CR; the block's last line end ends no further line. Empty text is no line at all.
std::vector<TTabLine> TabBlock(std::u16string_view text);

}  // namespace klvr
