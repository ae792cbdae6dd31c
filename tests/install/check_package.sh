#!/bin/sh
# The Debian package `make deb` builds, made again in a scratch folder: its
# name and version are the project's, it holds exactly the installed files,
# and lintian finds neither error nor warning in it.
#   usage: check_package.sh BUILD_DIR
HERE=$(cd "$(dirname "$0")" && pwd)
CHECK=package
. "$HERE/scratch.sh"

cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK" > "$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log"; fail "cpack"; }
version=$("$BUILD/korvane-cli" --version | cut -d' ' -f2)
deb=$WORK/korvane_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$WORK")"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = otherosfs ] || fail "section"
dpkg-deb -f "$deb" Maintainer | grep -q '<.*@.*>' || fail "maintainer"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6.*libsdl2' || fail "the libraries are not in Depends"

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort > "$WORK/packaged"
LC_ALL=C sort "$HERE/expected_files.txt" > "$WORK/expected"
diff -u "$WORK/expected" "$WORK/packaged" || fail "the package does not hold exactly the installed files"

# data/install.cmake explains any warning left here; today there is none.
status=0
lintian --fail-on error,warning "$deb" > "$WORK/lintian" 2>&1 || status=$?
grep -v 'running with root privileges' "$WORK/lintian" || true
[ "$status" -eq 0 ] || fail "lintian"
echo "package: $(basename "$deb") passed"
