#!/bin/sh
# Installs the Debian packages Korvane needs to build, test and run.
# Every package the project uses is named here and nowhere else.
set -e

PACKAGES="
  build-essential
  cmake
  ninja-build
  googletest
  libgtest-dev
  libbenchmark-dev
  crasm
  clang-14
  libfuzzer-14-dev
  qt6-base-dev
  qt6-qpa-plugins
  qt6-translations-l10n
  libsdl2-dev
  xvfb
  xauth
  xdotool
  x11-apps
  desktop-file-utils
  appstream
  libxml2-utils
  shared-mime-info
  libglib2.0-bin
  man-db
  file
  dpkg-dev
  lintian
  emscripten
  chromium
  nodejs
  npm
"

missing=""
for p in $PACKAGES; do
  # A node from elsewhere brings its own npm, which Debian's would conflict with.
  if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
