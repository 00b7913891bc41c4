// The five house pages: what tells one apart from another. Each window has one builder that makes every
// page from its row. The rows come from editor/house_pages.json, which the art script reads too.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/house_page_count.h"
#include "editor/layout.h"

namespace klvr {

struct TBarCategoryRow {
  std::string_view Caption;
  std::vector<std::string_view> Items;  // captions, each the key of a unit without its house letter
};

struct TSize {
  int Width;
  int Height;
};

struct THousePageRow {
  std::string_view Caption;        // the page's tab
  char Letter;                     // the house letter: the catalog range and the controls' prefix
  std::string_view Bar;            // object names of the category bar and the unit panel
  std::string_view Panel;
  std::array<std::string_view, design::kPanelButtons.size()> Buttons;  // in the order of kPanelButtons
  std::string_view Banner;         // picture names (assets/pictures without the ending)
  TSize BannerSize;
  std::vector<std::string_view> Emblems;
  int SpeedLabelLeft;              // the speed label's distance from the panel's left edge
  std::vector<TBarCategoryRow> Categories;
};

// The five rows in page order.
const std::array<THousePageRow, kHousePageCount>& HousePages();

// The control names of a page's fields and speed label: the house letter and the role ("ACost").
std::string ControlName(char letter, std::string_view role);

// The name of a unit's icon by the unit's key, as assets/icons names its file without the ending
// ("AKindjal infantry" has "akindjal-infantry"); nothing for a key that no category bar shows.
std::optional<std::string_view> UnitIconName(std::string_view key);

// A unit as messages name it, with its house, by the unit's key: three houses have a Palace, so "APalace"
// is "Atreides Palace".
std::u16string HouseAndUnitName(std::string_view key);

}  // namespace klvr
