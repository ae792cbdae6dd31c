#!/bin/sh
# Installs the Debian packages Korvane needs, by what they are for, so that
# each make target asks only for what it uses. Every package the project
# uses is named here and nowhere else.
#   usage: scripts/install-deps.sh GROUP...   (no group: every group)
#   build    compile and run the runner and the desktop (make build, make run)
#   test     the test suites, the sanitizer and fuzzing builds, the checks
#            of the installation (make test, make fuzz, make soak)
#   bench    the benchmarks (make bench)
#   package  the Debian package and its checks (make deb, make test)
#   web      the page and its browser tests (make web, make web-test)
set -e

group_packages() {
  case "$1" in
    build) echo "build-essential cmake ninja-build crasm
                 qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libsdl2-dev" ;;
    test) echo "googletest libgtest-dev clang-14 libfuzzer-14-dev
                xvfb xauth xdotool x11-apps
                desktop-file-utils appstream libxml2-utils shared-mime-info libglib2.0-bin man-db file" ;;
    bench) echo "libbenchmark-dev" ;;
    package) echo "dpkg-dev lintian file" ;;
    web) echo "emscripten chromium nodejs npm" ;;
    *) echo "install-deps.sh: unknown group '$1' (build, test, bench, package, web)" >&2; exit 2 ;;
  esac
}

[ $# -gt 0 ] || set -- build test bench package web
PACKAGES=""
for group in "$@"; do
  PACKAGES="$PACKAGES $(group_packages "$group")"
done

missing=""
for p in $PACKAGES; do
  # A node from elsewhere brings its own npm, which Debian's would conflict with.
  if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
  case " $missing " in *" $p "*) continue ;; esac
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
