# shellcheck shell=bash
# Installs Debian packages as far as they are missing, with apt-get. Sourced by the scripts:
#
#   . "$root/scripts/lib/apt.sh"
#   apt_install_missing cmake ninja-build      installs those of the packages that are not installed
#   apt_add_architecture i386                  adds a foreign architecture, for packages such as wine32:i386
#
# The package lists are fetched once per run, before the first install, and again after an architecture
# is added. "${as_root[@]}" COMMAND runs COMMAND as root: through sudo, unless the script runs as root.

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
apt_lists_fresh=false

apt_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

apt_install_missing() {
  local missing=() package
  for package in "$@"; do apt_installed "$package" || missing+=("$package"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  if ! $apt_lists_fresh; then
    "${as_root[@]}" apt-get update -qq
    apt_lists_fresh=true
  fi
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

apt_add_architecture() {
  dpkg --print-foreign-architectures | grep -qx "$1" && return 0
  "${as_root[@]}" dpkg --add-architecture "$1"
  apt_lists_fresh=false
}
