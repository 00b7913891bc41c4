# The house pages as the Windows window's screenshots take them; sourced by scripts/screenshots-windows.sh,
# with DISPLAY set and the editor's window shown.
#
#   shoot_house_pages WINDOW OUTPUT_FOLDER PREFIX TAB_X TAB_Y ITEM_X ITEM_Y [CROP]
#
# For each page: a click on the first tab, Ctrl+Tab to the page, a click on the first item of the open
# category, then the keyboard to the first item of the category that the page's shot shows; the shot
# is OUTPUT_FOLDER/PREFIXpage-N-NAME.png, cut to CROP (an ImageMagick geometry) when given.

settle() { sleep 0.4; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; settle; }
keys() { xdotool key --delay 80 "$@"; settle; }

shoot_house_pages() {
  local window=$1 out=$2 prefix=$3 tab_x=$4 tab_y=$5 item_x=$6 item_y=$7 crop=${8:-} i step shot
  local pages=(atreides harkonnen ordos subhouses general)
  # How many categories down the bar the shown unit lies; it is the first item of that category.
  local categories_down=(1 1 1 2 0)
  for i in "${!pages[@]}"; do
    click "$window" "$tab_x" "$tab_y"
    for ((step = 0; step < i; step++)); do keys ctrl+Tab; done
    click "$window" "$item_x" "$item_y"
    # Tab moves from the items to the next category's header; Space opens it; Tab enters its items,
    # Space shows the first of them.
    for ((step = 0; step < categories_down[i]; step++)); do keys Tab space Tab; done
    [ "${categories_down[i]}" -eq 0 ] || keys space
    xdotool mousemove 2000 2000
    settle
    shot="$out/${prefix}page-$((i + 1))-${pages[i]}.png"
    import -window "$window" "$shot"
    [ -z "$crop" ] || mogrify -crop "$crop" +repage "$shot"
  done
}
