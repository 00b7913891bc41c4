// The text spreadsheets copy and paste: cells separated by tabs, lines ending in CR LF, and a cell that
// holds a tab, a line end or a quote written in quotes, its own quotes doubled.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace klvr {

using TTabLine = std::vector<std::u16string>;

// A cell as a spreadsheet takes it: quoted where it must be.
std::u16string QuotedCell(std::u16string_view text);

// One line of cells, quoted, with its CR LF.
std::u16string TabLine(const TTabLine& cells);

// The most lines a block may hold, and the most cells of a line: a block costs memory of the order of the
// cells it may store, whatever its text.
struct TBlockBound {
  std::size_t Lines;
  std::size_t Cells;
};

// A block of lines as spreadsheets copy them: a quote opening a cell opens a quoted cell, which may hold
// tabs, line ends and doubled quotes; a quote elsewhere is a character of the cell. Lines end in CR LF,
// LF or CR; the block's last line end ends no further line, and empty lines at its end after the first
// line are dropped, as many programs write one more. Empty text is no line at all. Nothing where the
// text holds more lines or a line more cells than the bound, found as soon as the bound is passed.
std::optional<std::vector<TTabLine>> TabBlock(std::u16string_view text, TBlockBound bound);

}  // namespace klvr
