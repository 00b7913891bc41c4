# The pictures' files and sizes, read from editor/pictures.json, the one place that holds them besides the
# house page table's (KlvrHousePages.cmake, included before); assets/make_assets.py draws the pictures
# from the same files. Every picture comes in two files, its own and its double-size twin. Sets:
#
#   KLVR_PICTURE_FILES         every JPEG picture and its twin: the pages' pictures, then the About box's
#   KLVR_BAR_ICON_FILES        every category-bar icon (PNG) and its twin
#   KLVR_PROGRAM_ICON_SIZES    the sizes of the program's icon, and KLVR_PROGRAM_ICON_FILES its PNGs
#   KLVR_PROGRAM_ICON_SVG      the program's icon as a drawing
#
# and gives:
#
#   klvr_write_picture_sizes(TARGET)    the public header editor/picture_sizes.h of the pictures' sizes

klvr_read_json(klvr_pictures ${PROJECT_SOURCE_DIR}/editor/pictures.json)
set(klvr_assets ${PROJECT_SOURCE_DIR}/assets)

# Appends the files of a picture and its double-size twin to the list `out`.
macro(klvr_add_picture out folder name ending)
  list(APPEND ${out} "${klvr_assets}/${folder}/${name}${ending}" "${klvr_assets}/${folder}/${name}@2x${ending}")
endmacro()

string(JSON klvr_emblem_size GET "${klvr_pictures}" emblemSize)
string(JSON klvr_about GET "${klvr_pictures}" aboutBanner)
string(JSON klvr_about_width GET "${klvr_pictures}" aboutBannerSize 0)
string(JSON klvr_about_height GET "${klvr_pictures}" aboutBannerSize 1)
string(JSON klvr_bar_icon_size GET "${klvr_pictures}" barIconSize)

set(KLVR_PICTURE_FILES "")
foreach(klvr_picture IN LISTS KLVR_PAGE_PICTURES klvr_about)
  klvr_add_picture(KLVR_PICTURE_FILES pictures ${klvr_picture} .jpg)
endforeach()
set(KLVR_BAR_ICON_FILES "")
foreach(klvr_icon IN LISTS KLVR_BAR_ICONS)
  klvr_add_picture(KLVR_BAR_ICON_FILES icons ${klvr_icon} .png)
endforeach()

string(JSON klvr_program_icon GET "${klvr_pictures}" programIcon)
string(JSON klvr_program_icon_sizes GET "${klvr_pictures}" programIconSizes)
klvr_json_numbers(KLVR_PROGRAM_ICON_SIZES "${klvr_program_icon_sizes}")
set(KLVR_PROGRAM_ICON_FILES "")
foreach(klvr_size IN LISTS KLVR_PROGRAM_ICON_SIZES)
  list(APPEND KLVR_PROGRAM_ICON_FILES ${klvr_assets}/app/${klvr_program_icon}-${klvr_size}.png)
endforeach()
set(KLVR_PROGRAM_ICON_SVG ${klvr_assets}/app/${klvr_program_icon}.svg)

function(klvr_write_picture_sizes target)
  klvr_constants_header(header
    "The pictures' sizes in pixels at 96 dots per inch, written by the build from editor/pictures.json;\nthe banners' sizes stand in the house page table."
    klvr::pictures
    kEmblemSize ${klvr_emblem_size}
    kAboutBannerWidth ${klvr_about_width}
    kAboutBannerHeight ${klvr_about_height}
    kBarIconSize ${klvr_bar_icon_size})
  klvr_write_generated(${target} editor/picture_sizes.h "${header}" PUBLIC)
endfunction()
