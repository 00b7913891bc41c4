#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the editor and starts it in a new folder that holds the
# bundled sample "rules.txt" and "ArtIni.txt", so the first run shows real values.
# Without a display, run it under a virtual one: xvfb-run scripts/run-editor.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/setup-debian.sh
cmake --preset dev
cmake --build --preset dev -j "$(nproc)"

work=$(mktemp -d "${TMPDIR:-/tmp}/klvr-ie-sample.XXXXXX")
cp assets/sample/rules.txt assets/sample/ArtIni.txt "$work/"
echo "Working folder: $work (the editor reads and saves its rules.txt there)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found. Start it under a virtual display: xvfb-run scripts/run-editor.sh" >&2
  exit 1
fi
cd "$work"
exec "$root/build/dev/app/klvr-ie"
