// The fixed catalog of the rules-file sections the editor knows, and the page ranges over it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "rules/catalog_size.h"

namespace klvr {

// One catalog row: the exact header line of a unit's section and the key it is shown under.
struct TUnitIni {
  std::string Header;  // the whole line, leading space and trailing comment included
  std::string Key;     // house letter + category bar caption, e.g. "HBuzzsaw"
};

using TUnitCatalog = std::vector<TUnitIni>;

// The five house letters in page order.
inline constexpr char kHouseLetters[] = {'A', 'H', 'O', 'S', 'G'};

// Fills the catalog with its kCatalogSize rows in index order, replacing what it held.
void BuildCatalog(TUnitCatalog& catalog);

// First and last catalog index (both inclusive) of a page's range.
struct TPageRange {
  int First;
  int Last;
};

// The range of the page with the given house letter; nothing for a letter that names no page.
std::optional<TPageRange> PageRange(char houseLetter);

}  // namespace klvr
