#!/usr/bin/env bash
# Installs what building, testing and running KLVR-IE needs on Debian 12, as far as it is missing.
set -euo pipefail
# shellcheck source=scripts/lib/apt.sh
. "$(dirname "$0")/lib/apt.sh"

apt_install_missing \
  cmake ninja-build g++ clang pkg-config \
  libgtest-dev libgmock-dev libbenchmark-dev \
  qt6-base-dev libgl-dev libjpeg62-turbo-dev \
  xvfb xauth fonts-dejavu-core \
  bc time \
  dpkg-dev desktop-file-utils appstream lintian file
