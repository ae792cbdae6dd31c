#!/bin/sh
# Korvane installed as `cmake --install` installs it, into a scratch root:
# exactly the expected files, each one accepted by the tool that reads it,
# manual pages that name every option, and the installed runner, started by
# a user with an empty home, keeping its files in $XDG_DATA_HOME/korvane.
#   usage: check_install.sh BUILD_DIR
HERE=$(cd "$(dirname "$0")" && pwd)
CHECK=install
. "$HERE/scratch.sh"
ID=io.github.korvane.Korvane

# --- The files --------------------------------------------------------------------
ROOT=$WORK/root
PREFIX=$ROOT/usr
DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr > /dev/null
[ "$(ls -A "$ROOT")" = usr ] || fail "files installed outside the prefix: $(ls -A "$ROOT")"
(cd "$PREFIX" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) > "$WORK/installed"
LC_ALL=C sort "$HERE/expected_files.txt" > "$WORK/expected"
diff -u "$WORK/expected" "$WORK/installed" || fail "the installed files are not tests/install/expected_files.txt"

desktop-file-validate "$PREFIX/share/applications/$ID.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$PREFIX/share/metainfo/$ID.metainfo.xml" > "$WORK/appstream" 2>&1 ||
  { cat "$WORK/appstream"; fail "AppStream metadata"; }
xmllint --noout "$PREFIX/share/mime/packages/$ID.xml" "$PREFIX/share/icons/hicolor/scalable/apps/$ID.svg" ||
  fail "XML"
for size in 16 24 32 48 64 128 256; do
  file "$PREFIX/share/icons/hicolor/${size}x$size/apps/$ID.png" | grep -q "PNG image data, $size x $size," ||
    fail "the ${size}x$size icon is not $size pixels square"
done

# The entry offers exactly the file types the MIME definition defines.
grep '^MimeType=' "$PREFIX/share/applications/$ID.desktop" | cut -d= -f2 | tr ';' '\n' | grep . | sort > "$WORK/offered"
grep -o 'mime-type type="[^"]*"' "$PREFIX/share/mime/packages/$ID.xml" | cut -d'"' -f2 | sort > "$WORK/defined"
diff -u "$WORK/defined" "$WORK/offered" || fail "the desktop entry's MimeType= differs from the MIME definition"

# The desktop's MIME database (the system's definitions with Korvane's; not
# synced to disk, it is thrown away) tells Korvane's files by their globs and,
# for a .k7 made elsewhere, by the magic.
mkdir -p "$WORK/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$PREFIX/share/mime/packages/$ID.xml" "$WORK/mime/packages/"
PKGSYSTEM_ENABLE_FSYNC=0 update-mime-database "$WORK/mime" 2> "$WORK/mime.log" || { cat "$WORK/mime.log"; fail "update-mime-database"; }
mkdir "$WORK/media"
"$PREFIX/bin/korvane-cli" listing "$HERE/../data/prog.txt" "$WORK/media/prog.k7" > /dev/null
cp "$WORK/media/prog.k7" "$WORK/media/prog.c10"
cp "$WORK/media/prog.k7" "$WORK/media/PROG.CAS"
head -c 64 /dev/zero > "$WORK/media/thomson.k7"
truncate -s 737280 "$WORK/media/blank.fd"
"$PREFIX/bin/korvane-cli" run --home "$WORK/media" --machine 0 --frames 6 --save-snapshot "$WORK/media/state.mrx"
for case in prog.k7:application/x-mc10-alice-tape prog.c10:application/x-mc10-alice-tape \
            PROG.CAS:application/x-mc10-alice-tape thomson.k7:application/x-thomson-cassette \
            blank.fd:application/x-mc10-alice-disk state.mrx:application/x-korvane-snapshot; do
  name=${case%%:*}
  type=$(XDG_DATA_HOME=$WORK XDG_DATA_DIRS=$WORK gio info -a standard::content-type "$WORK/media/$name" |
         sed -n 's/.*standard::content-type: //p')
  [ "$type" = "${case#*:}" ] || fail "$name is taken for $type, not ${case#*:}"
done

# --- The manual pages -------------------------------------------------------------
for page in korvane korvane-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$PREFIX/share/man/man1/$page.1.gz" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
  # Every option the program's help names is in its page.
  zcat "$PREFIX/share/man/man1/$page.1.gz" | sed 's/\\-/-/g' > "$WORK/$page.roff"
  for option in $(HOME=$WORK "$PREFIX/bin/$page" --help | grep -o -- '--[a-z0-9-]*' | sort -u); do
    grep -q -- "$option" "$WORK/$page.roff" || fail "man $page does not name $option"
  done
done

# --- The installed runner in an empty home ----------------------------------------
# Every configuration boots and prints, from a folder Korvane never used;
# nothing but $XDG_DATA_HOME/korvane (here ~/.local/share/korvane) is written.
HOME_DIR=$WORK/home
mkdir "$HOME_DIR" "$WORK/start"
files_now() { find "$WORK" ! -path "$WORK/before" ! -path "$WORK/after" | LC_ALL=C sort; }
files_now > "$WORK/before"
# The MC-10 and Alice 4K, with or without disks, boot into Korvane BASIC,
# the others into the monitor.
for machine in 0 1 2 3 4 5 6 8 9 10 11; do
  case $machine in
    0|1|4|5|8|9) command=$(printf 'LPRINT "HELLO %s"\r' "$machine"); banner="KORVANE BASIC" ;;
    *) command=$(printf 'P HELLO %s\r' "$machine"); banner="KORVANE MONITOR" ;;
  esac
  screen=$(cd "$WORK/start" && env -u XDG_DATA_HOME HOME="$HOME_DIR" "$PREFIX/bin/korvane-cli" run \
             --machine "$machine" --cycles 2496000 --type "$command" --cycles 1664000 --print-screen)
  echo "$screen" | grep -q "$banner" || fail "configuration $machine did not boot: $screen"
done
DATA=$HOME_DIR/.local/share/korvane
grep -q "HELLO 11" "$DATA/korvane-printer.txt" || fail "the printer's output is not in $DATA"
files_now > "$WORK/after"
LC_ALL=C comm -13 "$WORK/before" "$WORK/after" |
  grep -v -x -e "$HOME_DIR/.local" -e "$HOME_DIR/.local/share" -e "$DATA" -e "$DATA/korvane-printer.txt" \
  > "$WORK/strays" || true
[ ! -s "$WORK/strays" ] || fail "written outside $DATA: $(cat "$WORK/strays")"

# $XDG_DATA_HOME moves it; the user's rom/ comes before the shared folder.
head -c 100 /dev/zero > "$PREFIX/share/korvane/rom/mc10.rom"
(cd "$WORK/start" && XDG_DATA_HOME=$WORK/xdg HOME="$HOME_DIR" "$PREFIX/bin/korvane-cli" run --machine 0 \
   --frames 6 --language en) 2> "$WORK/err"
[ -d "$WORK/xdg/korvane" ] || fail "XDG_DATA_HOME/korvane was not made"
grep -q "share/korvane/rom/mc10.rom: not used" "$WORK/err" || fail "the shared ROM folder was not read: $(cat "$WORK/err")"
mkdir "$WORK/xdg/korvane/rom"
head -c 8192 /dev/zero > "$WORK/xdg/korvane/rom/mc10.rom"
(cd "$WORK/start" && XDG_DATA_HOME=$WORK/xdg "$PREFIX/bin/korvane-cli" run --machine 0 --frames 6 --language en) \
  2> "$WORK/err"
[ ! -s "$WORK/err" ] || fail "the user's ROM image did not come first: $(cat "$WORK/err")"
[ -z "$(ls -A "$WORK/start")" ] || fail "the starting folder was written to"
echo "install: all checks passed"
