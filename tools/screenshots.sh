#!/usr/bin/env bash
# Screenshots of the editor on the bundled sample: one PNG of each house page, showing a unit picked
# from its category bar with the keyboard, and one of the About box. The editor runs in a fresh folder
# holding the sample "rules.txt" and "ArtIni.txt", on a virtual X display of its own.
#
#   tools/screenshots.sh OUTPUT_FOLDER [EDITOR]      EDITOR defaults to build/dev/app/klvr-ie
#
# Needs Xvfb, xdotool and ImageMagick's import (Debian packages xvfb, xdotool, imagemagick); it installs
# nothing itself.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: tools/screenshots.sh OUTPUT_FOLDER [EDITOR]}
editor=${2:-$root/build/dev/app/klvr-ie}

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshots.sh needs $tool (Debian: xvfb xdotool imagemagick)" >&2; exit 1; }
done
[ -x "$editor" ] || { echo "screenshots.sh: no editor at $editor; build it first" >&2; exit 1; }
editor=$(cd "$(dirname "$editor")" && pwd)/$(basename "$editor")
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
xvfb_pid=""
editor_pid=""
cleanup() {
  [ -z "$editor_pid" ] || kill "$editor_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$root/assets/sample/rules.txt" "$root/assets/sample/ArtIni.txt" "$work/"
mkdir -m 700 "$work/run"

# Xvfb picks a free display and writes its number to the file.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "screenshots.sh: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

(cd "$work" && QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run" WINEPREFIX="$work/no-wine" exec "$editor") \
  >"$work/editor.log" 2>&1 &
editor_pid=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^KLVR-IE$' | head -n1) ||
  { echo "screenshots.sh: the editor's window did not appear:" >&2; cat "$work/editor.log" >&2; exit 1; }
xdotool windowfocus --sync "$main"
sleep 0.5

# shellcheck source=tools/screenshot-pages.sh
. "$root/tools/screenshot-pages.sh"
# Places in the window, from its fixed layout: the first tab, and the first item of the open category.
shoot_house_pages "$main" "$out" "" 20 30 64 90

# Help > About: the Help menu lies right of File; Down twice picks its second item.
click "$main" 55 8
keys Down Down Return
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About$' | head -n1)
settle
import -window "$about" "$out/about.png"

echo "screenshots in $out:"
ls "$out"
