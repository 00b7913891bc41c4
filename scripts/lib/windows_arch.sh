# shellcheck shell=bash
# Which Windows programs this machine runs under Wine, and what each architecture's programs need here.
# Sourced by the scripts:
#
#   . "$root/scripts/lib/windows_arch.sh"
#   windows_runs_32bit_programs   true when this machine runs 32-bit programs (once libc6-i386 is installed):
#                                 then its Windows programs are i686 ones under 32-bit Wine, else x86_64 ones
#   windows_arch_of FILE.exe      the architecture of a Windows program, read from its header: i686 or x86_64
#   windows_wine_loader ARCH      Wine's loader of ARCH's programs
#   windows_prefix_arch ARCH      the WINEARCH of a Wine prefix for them: win32 or win64
#   windows_packages ARCH         the Debian packages that build and run them (the i686 ones need the
#                                 foreign architecture i386)
#
# ARCH is i686 or x86_64; any other fails with a message.

# Wine's 32-bit loader is a 32-bit Linux program; some kernels run none.
windows_runs_32bit_programs() { /lib/ld-linux.so.2 --version >/dev/null 2>&1; }

# The machine field of the PE header, whose offset the DOS header holds at byte 60. What od says of a
# file too short for them, the message below says better.
windows_arch_of() {
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  case $(od -An -tx2 -j"$((header + 4))" -N2 "$1" 2>/dev/null | tr -d ' ') in
    014c) echo i686 ;;
    8664) echo x86_64 ;;
    *) echo "$1 is no Windows program of i686 or x86_64" >&2; return 1 ;;
  esac
}

windows_arch_unknown() { echo "no Windows architecture: '$1' (i686 or x86_64)" >&2; return 1; }

# The loader named directly: Debian's `wine` would pick the 32-bit one whenever it is installed.
windows_wine_loader() {
  case $1 in
    i686) echo /usr/lib/wine/wine ;;
    x86_64) echo /usr/lib/wine/wine64 ;;
    *) windows_arch_unknown "$1" ;;
  esac
}

windows_prefix_arch() {
  case $1 in
    i686) echo win32 ;;
    x86_64) echo win64 ;;
    *) windows_arch_unknown "$1" ;;
  esac
}

windows_packages() {
  case $1 in
    i686) echo wine wine32:i386 g++-mingw-w64-i686-posix ;;
    x86_64) echo wine wine64 g++-mingw-w64-x86-64-posix ;;
    *) windows_arch_unknown "$1" ;;
  esac
}
