#!/usr/bin/env bash
# Screenshots of the editor on the bundled sample, as a user finds it on a desktop with a window manager,
# at scale factors 1 and 2: each house page showing a unit picked from its category bar with the keyboard,
# the About box, the error box that a start without "rules.txt" shows, a unit marked as changed, the
# save dialog of "Export changes..." and the question that closing with it asks, the question of a save
# whose file has lost the line of the changed value, and the window of all
# units: alone, filtered, and comparing its values changed in bulk with those last read. The editor runs in a fresh
# folder holding the sample "rules.txt" and "ArtIni.txt", on a virtual X display of its own with openbox.
#
#   [SCALES="1 2"] scripts/screenshots.sh OUTPUT_FOLDER [EDITOR]      EDITOR defaults to build/dev/app/klvr-ie
#
# Writes NAME.png at scale 1 and NAME-scaleN.png at scale N, NAME being a page (atreides, harkonnen,
# ordos, subhouses, general), about, error, marked, export-dialog, question, lineless-question, units-beside (the whole
# screen), units, units-filtered, units-comparing, units-foot (a combined filter and the foot's figures) or
# units-filter-message; at scale 2 also small-screen and small-screen-units,
# the whole of a 1600 x 1000 screen, too small for the windows' designed sizes, before and after All units.
# Installs what it needs from Debian when it is missing (Xvfb,
# openbox, xdotool, ImageMagick's import).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: scripts/screenshots.sh OUTPUT_FOLDER [EDITOR]}
editor=${2:-$root/build/dev/app/klvr-ie}

# shellcheck source=scripts/lib/apt.sh
. "$root/scripts/lib/apt.sh"
apt_install_missing xvfb openbox xdotool imagemagick

[ -x "$editor" ] || { echo "screenshots.sh: no editor at $editor; build it first" >&2; exit 1; }
editor=$(cd "$(dirname "$editor")" && pwd)/$(basename "$editor")
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
pids=()
stop_all() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"

settle() { sleep 0.5; }

# start_display WIDTH HEIGHT: a virtual X display with openbox on it.
start_display() {
  rm -f "$work/display"
  # Xvfb picks a free display and writes its number to the file.
  Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "screenshots.sh: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do xdotool search --name . >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 1
}

# start_editor FOLDER SCALE: the editor started in FOLDER at that scale factor.
start_editor() {
  (cd "$1" && QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$2" XDG_RUNTIME_DIR="$work/run" WINEPREFIX="$work/no-wine" \
    exec "$editor") >"$work/editor.log" 2>&1 &
  pids+=($!)
}

# find_window TITLE: the id of the visible window of exactly that title.
find_window() {
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1 ||
    { echo "screenshots.sh: no window \"$1\" appeared:" >&2; cat "$work/editor.log" >&2; exit 1; }
}

# shoot WINDOW NAME: the window with the window manager's frame around it.
shoot() {
  xdotool mousemove 0 0
  settle
  import -frame -window "$1" "$out/$2.png"
}

shots_at_scale() {
  local scale=$1 suffix=$2
  start_display $((1024 * scale)) $((768 * scale))

  # Started in a folder without "rules.txt", the editor shows its error box first.
  mkdir -p "$work/empty"
  start_editor "$work/empty" "$scale"
  local error
  error=$(find_window "Kelvar - Ini Editor")
  settle
  shoot "$error" "error$suffix"
  stop_all

  start_display $((1024 * scale)) $((768 * scale))
  mkdir -p "$work/sample"
  cp "$root/assets/sample/rules.txt" "$root/assets/sample/ArtIni.txt" "$work/sample/"
  start_editor "$work/sample" "$scale"
  local main
  main=$(find_window "KLVR-IE")
  xdotool windowfocus --sync "$main"
  settle

  click() { xdotool mousemove --window "$main" $(($1 * scale)) $(($2 * scale)) click 1; settle; }
  keys() { xdotool key --delay 80 "$@"; settle; }

  # Places in the window, from its fixed layout: the first tab, and the first item of the open category.
  local first_tab=(20 30) first_item=(64 90)
  local pages=(atreides harkonnen ordos subhouses general)
  # How many categories down the bar the shown unit lies, and how many items down in it. The Ordos
  # construction yard has no speed, so its page shows the slider disabled.
  local categories_down=(1 1 0 2 0) items_down=(0 1 0 1 0)
  local i step
  for i in "${!pages[@]}"; do
    click "${first_tab[@]}"
    for ((step = 0; step < i; step++)); do keys ctrl+Tab; done
    click "${first_item[@]}"
    # Tab moves from the item list to the next category's header; Space opens it; Tab enters its items,
    # Space shows the first of them; Down moves the highlight and shows the next.
    for ((step = 0; step < categories_down[i]; step++)); do keys Tab space Tab; done
    [ "${categories_down[i]}" -eq 0 ] || keys space
    for ((step = 0; step < items_down[i]; step++)); do keys Down; done
    shoot "$main" "${pages[i]}$suffix"
  done

  # On the General page: a cost typed and stored with Enter marks its unit bold in the bar; closing the
  # window then asks whether to save, and Esc answers Cancel.
  click 290 185
  keys ctrl+a
  xdotool type --delay 80 1234
  keys Return
  shoot "$main" "marked$suffix"
  # File > Export changes... (Alt+F, then its access key E) opens the save dialog; Esc cancels it.
  keys alt+f e
  local export
  export=$(find_window "Export changes")
  shoot "$export" "export-dialog$suffix"
  keys Escape
  keys alt+F4
  local question
  question=$(find_window "Kelvar - Ini Editor")
  shoot "$question" "question$suffix"
  keys Escape
  # Another program takes the Harvester's Cost line out of the file: File > Save file (Alt+F, then S)
  # cannot write the cost typed, and asks; Esc answers Cancel. The file is put back as it was.
  cp "$work/sample/rules.txt" "$work/rules-kept.txt"
  awk '/^\[Harvester\]/ { section = 1 } section && /^Cost = / { section = 0; next } { print }' \
    "$work/rules-kept.txt" >"$work/sample/rules.txt"
  keys alt+f s
  question=$(find_window "Kelvar - Ini Editor")
  shoot "$question" "lineless-question$suffix"
  keys Escape
  cp "$work/rules-kept.txt" "$work/sample/rules.txt"

  # View > All units (Alt+V, then its access key A) opens the window of all units beside the main window.
  keys alt+v a
  local units
  units=$(find_window "All units - KLVR-IE")
  xdotool windowfocus --sync "$units"
  xdotool mousemove 0 0
  settle
  import -window root "$out/units-beside$suffix.png"
  shoot "$units" "units$suffix"
  # Ctrl+F goes to the filter, which keeps the rows holding the word typed.
  keys ctrl+f
  xdotool type --delay 80 tank
  shoot "$units" "units-filtered$suffix"
  # Tab passes the buttons that only a comparison enables, into the table, on its first cell. Three steps
  # right lie the costs; Shift+Down selects them all, and "Change by..." (Alt+B) makes them 10 % cheaper.
  keys Tab Tab Tab Right Right Right
  for ((step = 1; step < 6; step++)); do keys shift+Down; done
  keys alt+b
  find_window "Change by" >/dev/null
  xdotool type --delay 80 -- -10
  keys Return
  # Home leaves the costs' marks in sight, with the row's first cell current. "Compare with" (Alt+C) drops
  # its sources down; the first is the values last read.
  keys Home
  keys alt+c Down Return
  find_window "All units compared with the values last read - KLVR-IE" >/dev/null
  shoot "$units" "units-comparing$suffix"
  # Filters that combine, still comparing: the Harkonnen vehicles but the tanks. The tool row's six stops
  # lead into the table; the costs of two rows give the foot's figures. Then a condition the table cannot
  # read says why under the filter.
  keys ctrl+f
  xdotool type --delay 40 'harkonnen vehicles -tank'
  keys Tab Tab Tab Tab Tab Tab ctrl+Home Right Right Right shift+Down
  shoot "$units" "units-foot$suffix"
  keys ctrl+f
  xdotool type --delay 40 'cost>=1000'
  keys BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 40 'abc'
  shoot "$units" "units-filter-message$suffix"
  # Esc closes the window: no cell is being edited.
  keys Escape
  xdotool windowfocus --sync "$main"
  settle

  # Help > About (Alt+H opens the menu on its first item; Down picks the second).
  keys alt+h Down Return
  local about
  about=$(find_window "About")
  shoot "$about" "about$suffix"
  stop_all
}

# A screen too small for the windows at scale 2: the main window fits it and its pages scroll; the window
# of all units opens beside the main window's panel.
shots_on_small_screen() {
  start_display 1600 1000
  start_editor "$work/sample" 2
  xdotool windowfocus --sync "$(find_window "KLVR-IE")"
  xdotool mousemove 0 0
  settle
  import -window root "$out/small-screen-scale2.png"
  xdotool key --delay 80 alt+v a
  find_window "All units - KLVR-IE" >/dev/null
  xdotool mousemove 0 0
  settle
  import -window root "$out/small-screen-units-scale2.png"
  stop_all
}

for scale in ${SCALES:-1 2}; do
  if [ "$scale" -eq 1 ]; then shots_at_scale 1 ""; else shots_at_scale "$scale" "-scale$scale"; fi
  if [ "$scale" -eq 2 ]; then shots_on_small_screen; fi
done

echo "screenshots in $out:"
ls "$out"
