#!/usr/bin/env bash
# Screenshots of the editor's Windows window under Wine on the bundled sample: one PNG of each house
# page, showing a unit picked from its category bar with the keyboard, one of a unit marked as changed
# (the status line counting it), the questions a click on another unit asks while the panel holds
# typing, "Save file" whose file has lost the line of the changed value, "Save to kelvar" before it changes values nobody changed and closing asks, the open dialog
# of "Apply patch...", the About box, the window of all units beside the main window, and alone, filtered
# and comparing, with the box of "Change by...", its foot's figures of a selection under a combined filter,
# and a filter it cannot read. The editor runs in a fresh folder holding the sample
# "rules.txt" and "ArtIni.txt", C:\kelvar-rules of a throwaway Wine prefix whose game entry names a game
# folder with other costs, on a virtual X display of its own; Wine draws the window frames itself, as
# Windows would. DPI is the screen's dots per inch (96 unless given; 144 is the scale of 150 %); the
# shots of a DPI other than 96 are named with it: windows-144dpi-page-1-atreides.png.
#
#   scripts/screenshots-windows.sh OUTPUT_FOLDER [KLVR_IE_EXE] [DPI]   default build/windows-x86_64/app/klvr-ie.exe
#
# Needs Wine, Xvfb, xdotool and ImageMagick's import (Debian packages wine, xvfb, xdotool, imagemagick,
# fonts-wine); it installs nothing itself. A 32-bit editor needs 32-bit Wine.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: scripts/screenshots-windows.sh OUTPUT_FOLDER [KLVR_IE_EXE] [DPI]}
editor=${2:-$root/build/windows-x86_64/app/klvr-ie.exe}
dpi=${3:-96}
prefix=windows-
[ "$dpi" -eq 96 ] || prefix=windows-${dpi}dpi-
# Design pixels (at 96 DPI) at the screen's DPI, rounded as the editor rounds them.
px() { echo $((($1 * dpi + 48) / 96)); }

for tool in Xvfb xdotool import wine; do
  command -v "$tool" >/dev/null || { echo "screenshots-windows.sh needs $tool" >&2; exit 1; }
done
[ -f "$editor" ] || { echo "screenshots-windows.sh: no editor at $editor; build it first" >&2; exit 1; }
editor=$(cd "$(dirname "$editor")" && pwd)/$(basename "$editor")
mkdir -p "$out"
out=$(cd "$out" && pwd)
# shellcheck source=scripts/lib/windows_arch.sh
. "$root/scripts/lib/windows_arch.sh"
arch=$(windows_arch_of "$editor")
loader=$(windows_wine_loader "$arch")
WINEARCH=$(windows_prefix_arch "$arch")
export WINEARCH

work=$(mktemp -d)
xvfb_pid=""
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINELOADER=$loader WINEDLLOVERRIDES="mscoree=d;mshtml=d"
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "$(px 1024)x$(px 768)x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "screenshots-windows.sh: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

"$loader" wineboot -i >/dev/null 2>&1
# The symbols of the title bars' buttons and of the split button's arrow, which this Wine finds only in
# the prefix's own font folder.
[ ! -f /usr/share/wine/fonts/marlett.ttf ] || cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# No window manager here: Wine draws the title bar and frame, as on Windows.
"$loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
"$loader" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
# The working folder as a user has it, C:\kelvar-rules; the game, its every cost ten times the sample's: a
# save there from the working folder changes them all.
rules=$WINEPREFIX/drive_c/kelvar-rules
mkdir "$rules"
cp "$root/assets/sample/rules.txt" "$root/assets/sample/ArtIni.txt" "$rules/"
"$loader" reg add 'HKLM\SOFTWARE\Brannock\Kelvar' /v InstallPath /d 'C:\Games\Kelvar\KELVAR.EXE' /reg:32 /f \
  >/dev/null 2>&1
mkdir -p "$WINEPREFIX/drive_c/Games/Kelvar/Data/Model"
sed 's/^Cost = \([0-9]*\)/Cost = \10/' "$rules/rules.txt" >"$WINEPREFIX/drive_c/Games/Kelvar/Data/Model/Rules.txt"
cp "$rules/ArtIni.txt" "$WINEPREFIX/drive_c/Games/Kelvar/Data/Model/"
/usr/lib/wine/wineserver -w

(cd "$rules" && exec "$loader" "$editor") >"$work/editor.log" 2>&1 &
main=$(timeout 30 xdotool search --sync --onlyvisible --name '^KLVR-IE$' | head -n1) ||
  { echo "screenshots-windows.sh: the editor's window did not appear:" >&2; cat "$work/editor.log" >&2; exit 1; }
sleep 1

# shellcheck source=scripts/screenshot-pages.sh
. "$root/scripts/screenshot-pages.sh"
# Places in the window at 96 DPI, from its fixed layout and the frame Wine draws: the first tab, and the
# first item of the open category. The shots leave out the title bar, as those of the Linux window do
# (there the desktop draws it): the window's 556 x 580 and the status line below less a frame of 4 and
# a title bar of 18. Wine scales its frame with the DPI, as Windows does.
eval "$(xdotool getwindowgeometry --shell "$main")"
crop="$((WIDTH - 2 * $(px 4)))x$((HEIGHT - $(px 22) - $(px 4)))+$(px 4)+$(px 22)"
shoot_house_pages "$main" "$out" "$prefix" "$(px 30)" "$(px 55)" "$(px 70)" "$(px 115)" "$crop"

# The question box that the editor shows next, shot as NAME and answered with KEYS. Without a window
# manager the keys go to the window under the pointer.
shoot_question() {
  local name=$1 question
  shift
  question=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kelvar - Ini Editor$' | head -n1) ||
    { echo "screenshots-windows.sh: no question for $name" >&2; exit 1; }
  sleep 1
  import -window "$question" "$out/${prefix}$name.png"
  xdotool mousemove --window "$question" "$(px 10)" "$(px 10)"
  keys "$@"
  sleep 1
}

# On the General page: a cost typed and stored with Enter marks its unit bold in the bar, and the status
# line counts it.
click "$main" "$(px 296)" "$(px 200)"
keys ctrl+a
xdotool type --delay 80 1234
keys Return
xdotool mousemove 2000 2000
settle
import -window "$main" -crop "$crop" +repage "$out/${prefix}marked.png"
# Another program takes the Harvester's Cost line out of the file: File > Save file (its second item)
# cannot write the cost typed, and asks; Esc answers Cancel. The file is put back as it was.
cp "$rules/rules.txt" "$work/rules-kept.txt"
awk '/^\[Harvester\]/ { section = 1 } section && /^Cost = / { section = 0; next } { print }' \
  "$work/rules-kept.txt" >"$rules/rules.txt"
click "$main" "$(px 20)" "$(px 32)"
for key in Down Down Return; do keys "$key"; done
shoot_question lineless-question Escape
cp "$work/rules-kept.txt" "$rules/rules.txt"
# A cost typed without Enter: the click on the unit shown keeps it, Down to the next unit asks, and Esc
# answers Cancel.
click "$main" "$(px 296)" "$(px 200)"
keys ctrl+a
xdotool type --delay 80 999
click "$main" "$(px 70)" "$(px 115)"
keys Down
shoot_question store-question Escape
# File > Save to kelvar asks before it changes the game's costs; Esc answers Cancel. File > Exit asks
# whether to save; Esc again.
click "$main" "$(px 20)" "$(px 32)"
for key in Down Down Down Return; do keys "$key"; done
shoot_question save-question Escape
click "$main" "$(px 20)" "$(px 32)"
for key in Down Down Down Down Down Down Return; do keys "$key"; done
shoot_question question Escape

# Help > About: a click on Help, right of File, Edit and View in the menu bar; Down twice picks its second
# item, each key after the menu has followed the one before. The box has no frame: the shot is the window
# itself.
click "$main" "$(px 133)" "$(px 32)"
for key in Down Down Return; do keys "$key"; done
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About$' | head -n1) ||
  { echo "screenshots-windows.sh: the About box did not appear" >&2; exit 1; }
import -window "$about" "$out/${prefix}about.png"
keys Escape  # closed again, so that the next shots show the windows behind it
sleep 1

# View > "All units": the table alone, then filtered by "tank", then a cost typed into a cell and the
# table compared with the game's file through the drop-down of "Compare with" (the game's costs are ten
# times the sample's, so every cost differs). Cut as the main window's shots are, below the title bar.
click "$main" "$(px 92)" "$(px 32)"
for key in Down Return; do keys "$key"; done
units=$(timeout 20 xdotool search --sync --onlyvisible --name '^All units - KLVR-IE$' | head -n1) ||
  { echo "screenshots-windows.sh: the window of all units did not appear" >&2; exit 1; }
sleep 1
# The whole screen: the window of all units beside the main window, its panel in sight (on this screen
# over the main window's category bar, its tool row on further lines, where the room beside is narrow).
xdotool mousemove 2000 2000
sleep 1
import -window root "$out/${prefix}units-beside.png"
# Taken from the screen where the window stands now (it may grow for the compared columns): a shot of
# the window alone can miss what it painted last under Wine.
shoot_units() {
  xdotool mousemove --window "$units" "$(px 600)" "$(px 62)"
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$units")"
  import -window root -crop "$((WIDTH - 2 * $(px 4)))x$((HEIGHT - $(px 22) - $(px 4)))+$((X + $(px 4)))+$((Y + $(px 22)))" \
    +repage "$out/${prefix}$1.png"
}
shoot_units units
keys ctrl+f
xdotool type --delay 80 tank
shoot_units units-filtered
keys ctrl+f BackSpace
# A row's cost: a click on a row near the table's foot (the tool row takes more lines in a narrow
# window), Right to its Cost, typing opens the cell's edit, Enter stores and moves down. Alt+C drops the
# sources of "Compare with".
eval "$(xdotool getwindowgeometry --shell "$units")"
click "$units" "$(px 40)" "$((HEIGHT - $(px 60)))"
keys Right Right Right
xdotool type --delay 80 95
keys Return
keys alt+c
for key in Down Down Return; do keys "$key"; done
sleep 1
shoot_units units-comparing
# "Change by..." for the cell the edit moved down to, by 10 %: its box with the preview; Esc cancels it
# and then closes the window.
keys alt+b
sleep 1
change_by=$(timeout 20 xdotool search --sync --onlyvisible --name '^Change by$' | head -n1) ||
  { echo "screenshots-windows.sh: the box of Change by did not appear" >&2; exit 1; }
xdotool mousemove --window "$change_by" "$(px 150)" "$(px 120)"
xdotool type --delay 80 10
settle
import -window "$change_by" "$out/${prefix}change-by.png"
keys Escape
# Filters that combine, while still comparing: the Harkonnen vehicles but the tanks; Enter goes on to the
# rows, Down to the first, Left to its first column, and the costs of two rows selected give the foot's
# figures, compared too. Then
# a condition the table cannot read says why under the filter.
keys ctrl+f
xdotool type --delay 40 'harkonnen vehicles -tank'
keys Return Down Left Left Left Left Left Left Left Left Left Left Right Right Right shift+Down
shoot_units units-foot
keys ctrl+f
xdotool type --delay 40 'cost>=1000'
keys BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 40 'abc'
shoot_units units-filter-message
xdotool mousemove --window "$units" "$(px 600)" "$(px 62)"
keys Escape

# Last, File > Apply patch... opens the common open dialog.
click "$main" "$(px 20)" "$(px 32)"
for key in Down Down Down Down Down Return; do keys "$key"; done
apply=$(timeout 20 xdotool search --sync --onlyvisible --name '^Apply patch$' | head -n1) ||
  { echo "screenshots-windows.sh: the open dialog did not appear" >&2; exit 1; }
sleep 1
import -window "$apply" "$out/${prefix}apply-dialog.png"

echo "screenshots in $out:"
ls "$out"
