# The house page table and the pictures' sizes, read from editor/house_pages.json and editor/pictures.json,
# the one place that holds them; assets/make_assets.py draws the pictures from the same files. Sets:
#
#   KLVR_HOUSE_PAGE_ROWS       the table's rows as a C++ initializer list of THousePageRow
#   KLVR_HOUSE_PAGE_COUNT      how many rows it has
#   KLVR_UNIT_ICON_ROWS        {key, icon name} of every category-bar item, as a C++ initializer list
#   KLVR_PICTURE_SIZES_HEADER  the text of the header of the pictures' sizes
#   KLVR_PICTURE_FILES         every JPEG picture and its double-size twin
#   KLVR_BAR_ICON_FILES        every category-bar icon (PNG) and its twin
#   KLVR_PROGRAM_ICON_SIZES    the sizes of the program's icon, and KLVR_PROGRAM_ICON_FILES its PNGs
#   KLVR_PROGRAM_ICON_SVG      the program's icon as a drawing

set(klvr_pages_json ${PROJECT_SOURCE_DIR}/editor/house_pages.json)
set(klvr_pictures_json ${PROJECT_SOURCE_DIR}/editor/pictures.json)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${klvr_pages_json} ${klvr_pictures_json})
file(READ ${klvr_pages_json} klvr_pages)
file(READ ${klvr_pictures_json} klvr_pictures)
set(klvr_assets ${PROJECT_SOURCE_DIR}/assets)

# A C++ string literal of a text.
function(klvr_cxx_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# The C++ literals of a JSON array of texts, joined by ", ".
function(klvr_cxx_strings out json)
  set(literals "")
  string(JSON count LENGTH "${json}")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON text GET "${json}" ${i})
      klvr_cxx_string(literal "${text}")
      list(APPEND literals "${literal}")
    endforeach()
  endif()
  list(JOIN literals ", " joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

# A JSON array of numbers as a CMake list.
function(klvr_json_numbers out json)
  set(numbers "")
  string(JSON count LENGTH "${json}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON number GET "${json}" ${i})
    list(APPEND numbers ${number})
  endforeach()
  set(${out} ${numbers} PARENT_SCOPE)
endfunction()

# Appends the files of a picture and its double-size twin to the list `out`.
macro(klvr_add_picture out folder name ending)
  list(APPEND ${out} "${klvr_assets}/${folder}/${name}${ending}" "${klvr_assets}/${folder}/${name}@2x${ending}")
endmacro()

set(KLVR_HOUSE_PAGE_ROWS "")
set(KLVR_UNIT_ICON_ROWS "")
set(KLVR_PICTURE_FILES "")
set(KLVR_BAR_ICON_FILES "")
string(JSON KLVR_HOUSE_PAGE_COUNT LENGTH "${klvr_pages}" pages)
math(EXPR klvr_last_page "${KLVR_HOUSE_PAGE_COUNT} - 1")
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
  klvr_add_picture(KLVR_PICTURE_FILES pictures ${klvr_banner} .jpg)
  string(JSON klvr_emblem_count LENGTH "${klvr_emblems}")
  if(klvr_emblem_count GREATER 0)
    math(EXPR klvr_last_emblem "${klvr_emblem_count} - 1")
    foreach(klvr_emblem RANGE ${klvr_last_emblem})
      string(JSON klvr_emblem GET "${klvr_emblems}" ${klvr_emblem})
      klvr_add_picture(KLVR_PICTURE_FILES pictures ${klvr_emblem} .jpg)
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
      string(APPEND KLVR_UNIT_ICON_ROWS "    {${klvr_key_literal}, ${klvr_icon_literal}},\n")
      klvr_add_picture(KLVR_BAR_ICON_FILES icons ${klvr_icon} .png)
    endforeach()
    list(JOIN klvr_items ", " klvr_items)
    list(APPEND klvr_categories "{${klvr_category_caption}, {${klvr_items}}}")
  endforeach()
  list(JOIN klvr_categories ",\n      " klvr_categories)
  string(APPEND KLVR_HOUSE_PAGE_ROWS
    "    {${klvr_caption_literal}, '${klvr_letter}', ${klvr_bar_literal}, ${klvr_panel_literal}, {${klvr_buttons}},\n"
    "     ${klvr_banner_literal}, TSize{${klvr_banner_width}, ${klvr_banner_height}}, {${klvr_emblem_literals}},\n"
    "     ${klvr_speed_label_left},\n"
    "     {${klvr_categories}}},\n")
endforeach()

string(JSON klvr_emblem_size GET "${klvr_pictures}" emblemSize)
string(JSON klvr_about GET "${klvr_pictures}" aboutBanner)
string(JSON klvr_about_width GET "${klvr_pictures}" aboutBannerSize 0)
string(JSON klvr_about_height GET "${klvr_pictures}" aboutBannerSize 1)
string(JSON klvr_bar_icon_size GET "${klvr_pictures}" barIconSize)
klvr_add_picture(KLVR_PICTURE_FILES pictures ${klvr_about} .jpg)

string(JSON klvr_program_icon GET "${klvr_pictures}" programIcon)
string(JSON klvr_program_icon_sizes GET "${klvr_pictures}" programIconSizes)
klvr_json_numbers(KLVR_PROGRAM_ICON_SIZES "${klvr_program_icon_sizes}")
set(KLVR_PROGRAM_ICON_FILES "")
foreach(klvr_size IN LISTS KLVR_PROGRAM_ICON_SIZES)
  list(APPEND KLVR_PROGRAM_ICON_FILES ${klvr_assets}/app/${klvr_program_icon}-${klvr_size}.png)
endforeach()
set(KLVR_PROGRAM_ICON_SVG ${klvr_assets}/app/${klvr_program_icon}.svg)

string(CONCAT KLVR_PICTURE_SIZES_HEADER
  "// The pictures' sizes in pixels at 96 dots per inch, written by the build from editor/pictures.json;\n"
  "// the banners' sizes stand in the house page table.\n"
  "#pragma once\n"
  "\n"
  "namespace klvr::pictures {\n"
  "\n"
  "inline constexpr int kEmblemSize = ${klvr_emblem_size};\n"
  "inline constexpr int kAboutBannerWidth = ${klvr_about_width};\n"
  "inline constexpr int kAboutBannerHeight = ${klvr_about_height};\n"
  "inline constexpr int kBarIconSize = ${klvr_bar_icon_size};\n"
  "\n"
  "}  // namespace klvr::pictures\n")

# Writes a generated file only when its text changes, so that what depends on it is not rebuilt needlessly.
function(klvr_write_generated file text)
  file(WRITE ${file}.new "${text}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()
