#!/usr/bin/env bash
# Screenshots of the editor's Windows window under Wine on the bundled sample: one PNG of each house
# page, showing a unit picked from its category bar with the keyboard, one of a unit marked as changed,
# one of the open dialog of "Apply patch...", one of the question that closing with it asks, and one of
# the About box. The
# editor runs in a fresh folder holding the sample "rules.txt" and "ArtIni.txt", in a throwaway Wine
# prefix, on a virtual X display of its own; Wine draws the window frames itself, as Windows would. DPI
# is the screen's dots per inch (96 unless given; 144 is the scale of 150 %); the shots of a DPI other
# than 96 are named with it: windows-144dpi-page-1-atreides.png.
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
case $(od -An -tx2 -j"$(( $(od -An -tu4 -j60 -N4 "$editor") + 4 ))" -N2 "$editor" | tr -d ' ') in
  014c) loader=/usr/lib/wine/wine; export WINEARCH=win32 ;;
  *) loader=/usr/lib/wine/wine64; export WINEARCH=win64 ;;
esac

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
mkdir "$work/sample"
cp "$root/assets/sample/rules.txt" "$root/assets/sample/ArtIni.txt" "$work/sample/"

Xvfb -displayfd 3 -screen 0 "$(px 1024)x$(px 768)x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "screenshots-windows.sh: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

"$loader" wineboot -i >/dev/null 2>&1
# No window manager here: Wine draws the title bar and frame, as on Windows.
"$loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
"$loader" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
/usr/lib/wine/wineserver -w

(cd "$work/sample" && exec "$loader" "$editor") >"$work/editor.log" 2>&1 &
main=$(timeout 30 xdotool search --sync --onlyvisible --name '^KLVR-IE$' | head -n1) ||
  { echo "screenshots-windows.sh: the editor's window did not appear:" >&2; cat "$work/editor.log" >&2; exit 1; }
sleep 1

# shellcheck source=scripts/screenshot-pages.sh
. "$root/scripts/screenshot-pages.sh"
# Places in the window at 96 DPI, from its fixed layout and the frame Wine draws: the first tab, and the
# first item of the open category. The shots leave out the title bar, as those of the Linux window do
# (there the desktop draws it): the window's 556 x 580 less a frame of 4 and a title bar of 18. Wine
# scales its frame with the DPI, as Windows does.
shoot_house_pages "$main" "$out" "$prefix" "$(px 30)" "$(px 55)" "$(px 70)" "$(px 115)" \
  "$(px 548)x$(px 554)+$(px 4)+$(px 22)"

# On the General page: a cost typed and stored with Enter marks its unit bold in the bar; closing the
# window then asks whether to save, and Esc answers Cancel.
click "$main" 296 210
keys ctrl+a
xdotool type --delay 80 1234
keys Return
xdotool mousemove 1000 750
settle
import -window "$main" -crop 548x554+4+22 +repage "$out/windows-marked.png"
click "$main" 20 32  # File > Exit
for key in Down Down Down Down Down Down Return; do keys "$key"; done
question=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kelvar - Ini Editor$' | head -n1)
sleep 1
import -window "$question" "$out/windows-question.png"
keys Escape

# Help > About: a click on Help, right of File in the menu bar; Down twice picks its second item, each
# key after the menu has followed the one before. The box has no frame: the shot is the window itself.
click "$main" "$(px 56)" "$(px 32)"
for key in Down Down Return; do keys "$key"; done
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About$' | head -n1) ||
  { echo "screenshots-windows.sh: the About box did not appear" >&2; exit 1; }
import -window "$about" "$out/${prefix}about.png"

# Last, the About box closed: File > Apply patch... opens the common open dialog.
keys Escape
sleep 1
click "$main" 20 32
for key in Down Down Down Down Down Return; do keys "$key"; done
apply=$(timeout 20 xdotool search --sync --onlyvisible --name '^Apply patch$' | head -n1) ||
  { echo "screenshots-windows.sh: the open dialog did not appear" >&2; exit 1; }
sleep 1
import -window "$apply" "$out/windows-apply-dialog.png"

echo "screenshots in $out:"
ls "$out"
