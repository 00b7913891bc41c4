#!/usr/bin/env bash
# Reads the programs of a Windows zip without running them, as a machine that cannot run them still can:
# each is a PE program of the zip's architecture, klvr-ie.exe a window program and klvr-rules.exe a
# console one, importing only from the DLLs every Windows has, without debug sections or symbols, with a
# version resource and a manifest; and klvr-ie.exe is at most 2.5 MB. Uses the MinGW-w64 objdump of the
# zip's architecture (binutils-mingw-w64) and a few lines of Python for the resources.
#
#   scripts/check-windows-zip.sh ZIP
set -euo pipefail
zip=${1:?usage: check-windows-zip.sh ZIP}

# The system's own DLLs: the Windows API and the C run-time that every Windows carries.
system_dlls=(ADVAPI32.dll COMCTL32.dll COMDLG32.dll GDI32.dll KERNEL32.dll MSIMG32.dll msvcrt.dll OLE32.dll SHELL32.dll
  USER32.dll)
# 2.5 MB as Windows counts it: 2.5 x 1024 x 1024 bytes. Most of the program is the C++ library's own
# locale and stream code; the limit keeps a download of one small file, with room for the editor to grow.
max_editor_bytes=2621440

case $zip in
  *-windows-x86.zip) objdump=i686-w64-mingw32-objdump; format=pei-i386; machine=i386 ;;
  *-windows-x64.zip) objdump=x86_64-w64-mingw32-objdump; format=pei-x86-64; machine=i386:x86-64 ;;
  *) echo "check-windows-zip.sh: $zip is not named as a Windows zip" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"

failures=0
fail() { echo "FAILED: $1: $2"; failures=$((failures + 1)); }

# The resource types in the program's .rsrc section: the type ids of its root directory.
resource_types() {
  python3 - "$1" <<'PYTHON'
import struct, sys
data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
sections, optional_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
table = pe + 24 + optional_size
for i in range(sections):
    name, _, virtual, _, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
    if name.rstrip(b"\0") == b".rsrc":
        named, ids = struct.unpack_from("<HH", data, raw + 12)
        for entry in range(named + ids):
            print(struct.unpack_from("<I", data, raw + 16 + 8 * entry)[0])
PYTHON
}

check_program() {
  local program=$1 subsystem=$2 name headers private dlls dll resources
  name=$(basename "$program")
  [ -f "$program" ] || { fail "$name" "not in the zip"; return; }
  # Read once each: grep -q leaves a pipe early, which pipefail would count against the reader.
  headers=$("$objdump" -f -h "$program" 2>&1 || true)
  private=$("$objdump" -p "$program" 2>&1 || true)
  resources=$(resource_types "$program" 2>&1 || true)
  grep -q "file format $format\$" <<<"$headers" || fail "$name" "not $format"
  grep -q "^architecture: $machine," <<<"$headers" || fail "$name" "not for $machine"
  grep -q "^Subsystem[[:space:]]*0*$subsystem[[:space:]]" <<<"$private" || fail "$name" "not of subsystem $subsystem"
  dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$private")
  for dll in $dlls; do
    printf '%s\n' "${system_dlls[@]}" | grep -qixF "$dll" || fail "$name" "imports from $dll"
  done
  if grep -q ' \.debug' <<<"$headers"; then fail "$name" "carries debug sections"; fi
  "$objdump" -t "$program" 2>/dev/null | grep -c "^no symbols$" >/dev/null || fail "$name" "carries a symbol table"
  grep -qx 16 <<<"$resources" || fail "$name" "has no version resource"
  grep -qx 24 <<<"$resources" || fail "$name" "has no manifest"
  echo "read $name: $(stat -c %s "$program") bytes, imports from" $dlls
}

folder=$(ls -d "$work"/*/)
check_program "$folder/klvr-ie.exe" 2
check_program "$folder/klvr-rules.exe" 3
size=$(stat -c %s "$folder/klvr-ie.exe")
[ "$size" -le "$max_editor_bytes" ] || fail klvr-ie.exe "$size bytes, more than $max_editor_bytes"
if [ "$failures" -ne 0 ]; then
  echo "$failures checks of $(basename "$zip") failed"
  exit 1
fi
echo "The programs of $(basename "$zip") passed their checks."
