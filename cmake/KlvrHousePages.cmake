# The house page table, read from editor/house_pages.json, the one place that holds it; assets/make_assets.py
# draws the pictures from the same file. Sets:
#
#   KLVR_PAGE_COUNT        the number of pages
#   KLVR_PAGE_PICTURES     the names of the pages' pictures in assets/pictures: each page's banner and emblems
#   KLVR_BAR_ICONS         the names of the category-bar items' icons in assets/icons
#
# and gives:
#
#   klvr_write_house_page_tables(TARGET)
#       house_pages_table.inc   the table's rows as a C++ initializer list of THousePageRow
#       unit_icons_table.inc    {key, icon name} of every category-bar item, as a C++ initializer list
#       editor/house_page_count.h   kHousePageCount, the number of pages (public)

klvr_read_json(klvr_pages ${PROJECT_SOURCE_DIR}/editor/house_pages.json)

set(klvr_house_page_rows "")
set(klvr_unit_icon_rows "")
set(KLVR_PAGE_PICTURES "")
set(KLVR_BAR_ICONS "")
string(JSON KLVR_PAGE_COUNT LENGTH "${klvr_pages}" pages)
math(EXPR klvr_last_page "${KLVR_PAGE_COUNT} - 1")
foreach(klvr_page RANGE ${klvr_last_page})
  string(JSON klvr_row GET "${klvr_pages}" pages ${klvr_page})
  foreach(klvr_field caption letter bar panel banner)
    string(JSON klvr_${klvr_field} GET "${klvr_row}" ${klvr_field})
    klvr_cxx_string(klvr_${klvr_field}_literal "${klvr_${klvr_field}}")
  endforeach()
  string(JSON klvr_buttons GET "${klvr_row}" buttons)
  klvr_cxx_strings(klvr_buttons "${klvr_buttons}")
  string(JSON klvr_banner_width GET "${klvr_row}" bannerSize 0)
  string(JSON klvr_banner_height GET "${klvr_row}" bannerSize 1)
  string(JSON klvr_emblems GET "${klvr_row}" emblems)
  klvr_cxx_strings(klvr_emblem_literals "${klvr_emblems}")
  string(JSON klvr_speed_label_left GET "${klvr_row}" speedLabelLeft)
  list(APPEND KLVR_PAGE_PICTURES ${klvr_banner})
  string(JSON klvr_emblem_count LENGTH "${klvr_emblems}")
  if(klvr_emblem_count GREATER 0)
    math(EXPR klvr_last_emblem "${klvr_emblem_count} - 1")
    foreach(klvr_emblem RANGE ${klvr_last_emblem})
      string(JSON klvr_emblem GET "${klvr_emblems}" ${klvr_emblem})
      list(APPEND KLVR_PAGE_PICTURES ${klvr_emblem})
    endforeach()
  endif()

  set(klvr_categories "")
  string(JSON klvr_category_count LENGTH "${klvr_row}" categories)
  math(EXPR klvr_last_category "${klvr_category_count} - 1")
  foreach(klvr_category RANGE ${klvr_last_category})
    string(JSON klvr_category_caption GET "${klvr_row}" categories ${klvr_category} caption)
    klvr_cxx_string(klvr_category_caption "${klvr_category_caption}")
    set(klvr_items "")
    string(JSON klvr_item_count LENGTH "${klvr_row}" categories ${klvr_category} items)
    math(EXPR klvr_last_item "${klvr_item_count} - 1")
    foreach(klvr_item RANGE ${klvr_last_item})
      string(JSON klvr_item_caption GET "${klvr_row}" categories ${klvr_category} items ${klvr_item} 0)
      string(JSON klvr_icon GET "${klvr_row}" categories ${klvr_category} items ${klvr_item} 1)
      klvr_cxx_string(klvr_item_literal "${klvr_item_caption}")
      list(APPEND klvr_items "${klvr_item_literal}")
      klvr_cxx_string(klvr_key_literal "${klvr_letter}${klvr_item_caption}")
      klvr_cxx_string(klvr_icon_literal "${klvr_icon}")
      string(APPEND klvr_unit_icon_rows "    {${klvr_key_literal}, ${klvr_icon_literal}},\n")
      list(APPEND KLVR_BAR_ICONS ${klvr_icon})
    endforeach()
    list(JOIN klvr_items ", " klvr_items)
    list(APPEND klvr_categories "{${klvr_category_caption}, {${klvr_items}}}")
  endforeach()
  list(JOIN klvr_categories ",\n      " klvr_categories)
  string(APPEND klvr_house_page_rows
    "    {${klvr_caption_literal}, '${klvr_letter}', ${klvr_bar_literal}, ${klvr_panel_literal}, {${klvr_buttons}},\n"
    "     ${klvr_banner_literal}, TSize{${klvr_banner_width}, ${klvr_banner_height}}, {${klvr_emblem_literals}},\n"
    "     ${klvr_speed_label_left},\n"
    "     {${klvr_categories}}},\n")
endforeach()

function(klvr_write_house_page_tables target)
  klvr_write_generated(${target} house_pages_table.inc
    "// Written by the build from editor/house_pages.json.\n${klvr_house_page_rows}")
  klvr_write_generated(${target} unit_icons_table.inc
    "// Written by the build from editor/house_pages.json.\n${klvr_unit_icon_rows}")
  string(CONCAT header
    "// How many house pages there are, written by the build from editor/house_pages.json.\n#pragma once\n\n"
    "#include <cstddef>\n\nnamespace klvr {\n\ninline constexpr std::size_t kHousePageCount = ${KLVR_PAGE_COUNT};\n\n"
    "}  // namespace klvr\n")
  klvr_write_generated(${target} editor/house_page_count.h "${header}" PUBLIC)
endfunction()
