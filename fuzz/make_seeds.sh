#!/bin/sh
# Remakes the fuzzers' seed corpus (fuzz/corpus/) from files Korvane itself
# writes: settings, the key map, a tape converted from a listing, a disk
# track, and small inputs for the structured fuzzers.
#   usage: fuzz/make_seeds.sh [BUILD_DIR]   (a normal build, for korvane-cli)
set -e
BUILD_DIR=${1:-build}
CLI=$(cd "$BUILD_DIR" && pwd)/korvane-cli
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CORPUS=$ROOT/fuzz/corpus
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
rm -rf "$CORPUS"
for target in $(cat "$ROOT/fuzz/targets.txt"); do mkdir -p "$CORPUS/$target"; done

# Settings with every default and no media, as a first run writes them,
# and one naming a tape and two disks.
printf '\004\000\013\007\003\350\000\000\310\000\310\000\000\360\000\004\000\000\000' > "$CORPUS/settings/defaults.ini"
printf '\004\001\010\000\001\274\001\000\144\000\144\000\000\360\000\011/tmp/a.k7\000/tmp/b.fd\000/tmp/\000' > "$CORPUS/settings/media.ini"

# A short key map, and one that maps no key.
printf '\377\377\041\042\043\044\045\046\047\050' > "$CORPUS/key_map/short.key"
head -c 256 /dev/zero | tr '\000' '\377' > "$CORPUS/key_map/none.key"

# A listing and the tape it makes.
cp "$ROOT/tests/data/prog.txt" "$CORPUS/listing/prog.txt"
"$CLI" listing "$ROOT/tests/data/prog.txt" "$CORPUS/tape/prog.k7" > /dev/null
printf '10 PRINT "HELLO"\r\n20 GOTO 10\r\n' > "$CORPUS/listing/crlf.txt"

# Disk: a read of sector 1 of drive 0 into 0x4000, over one formatted track.
{ printf '\002\000\000\001\100\000\000\000\000\000\000\000\000\000\000\000'; head -c 4608 /dev/zero | tr '\000' '\345'; } > "$CORPUS/disk/read.fd"
{ printf '\003\000\000\001\100\000\000\000\000\000\000\000\000\000\000\000'; } > "$CORPUS/disk/write-empty.fd"

# Snapshot: the valid file unchanged (length 1542103 = 0x1787D7, no
# patch), one cut after its configuration, one with a tape behind it.
printf '\027\207\327' > "$CORPUS/snapshot/valid"
printf '\000\000\051' > "$CORPUS/snapshot/short"
printf '\027\213\327\001\000\031\004\000\001\000\000' > "$CORPUS/snapshot/tape"

# ROM: an MC-10 BASIC image of the right size holding an endless loop,
# and a character generator.
{ printf '\200\000'; printf '\176\340\000'; head -c 8189 /dev/zero; } > "$CORPUS/rom/mc10-loop"
{ printf '\210\000'; head -c 448 /dev/zero | tr '\000' '\125'; } > "$CORPUS/rom/mc6847-font"

# Machine: an MC-10 and an Alice 90 running a loop that writes the screen
# and the sound port.
{ printf '\000\003\172'; printf '\000\000\100\000\117\000\100\000\320'; head -c 13 /dev/zero;
  head -c 16384 /dev/zero; printf '\206\125\247\000\267\277\377\010\176\100\000'; } > "$CORPUS/machine/mc10"
{ printf '\003\003\350'; printf '\000\000\100\000\117\000\100\000\320'; printf '\020\000\000\000\000\000\000\000\201\010\000\023\000';
  head -c 16384 /dev/zero; printf '\206\125\247\000\267\277\040\010\176\100\000'; } > "$CORPUS/machine/alice90"
# Binary: a short program for 0x4000 on an MC-10, and bytes that wrap past
# 0xFFFF on an Alice 90 with disks.
printf '\000\100\000\206\125\247\000\176\100\000' > "$CORPUS/binary/program"
printf '\013\377\374\001\002\003\004\005\006\007\010' > "$CORPUS/binary/wrap"
# WAV: a recording of the shortest tape (one end-of-file block) as Korvane
# writes it, a 16-bit extensible header, and the listing's tape as an image
# to encode, played as written and at 44.1 kHz, 16 bits, stereo, inverted.
printf '\125\125\125\125\125\125\125\125\125\125\125\125\125\125\125\074\377\000\377\125' > "$WORK/eof.k7"
"$CLI" tape-convert "$WORK/eof.k7" "$WORK/eof.wav" > /dev/null
{ printf '\000'; cat "$WORK/eof.wav"; } > "$CORPUS/wav/eof.wav"
{ printf '\000RIFF\104\000\000\000WAVEfmt \050\000\000\000\376\377\001\000\104\254\000\000\210\130\001\000\002\000\020\000';
  printf '\026\000\020\000\004\000\000\000\001\000\000\000\000\000\020\000\200\000\000\252\000\070\233\161';
  printf 'data\010\000\000\000\000\100\000\300\000\100\000\300'; } > "$CORPUS/wav/extensible.wav"
{ printf '\001\000\000\000\000\000'; cat "$CORPUS/tape/prog.k7"; } > "$CORPUS/wav/prog-as-written"
{ printf '\001\001\003\001\001\002'; cat "$CORPUS/tape/prog.k7"; } > "$CORPUS/wav/prog-played"
# BASIC: a tokenised program that loops for ever (10 PRINT 7, 20 GOTO 10,
# its links from 0x4346) on an MC-10, and lines typed on an Alice 4K.
printf '\000\000\020\103\116\000\012\206 7\000\103\126\000\024\201\061\060\000' > "$CORPUS/basic/loop"
printf '\001\000\00010 FOR I=1 TO 3\r20 PRINT I*2;\r30 NEXT\r' > "$CORPUS/basic/typed"
# The page's file entry: the listing's tape as a .k7, a listing as a .txt,
# and a disk too short (the first byte picks the extension).
{ printf '\000'; cat "$CORPUS/tape/prog.k7"; } > "$CORPUS/web_file/tape"
printf '\00310 PRINT "HI"\r\n20 GOTO 10\r\n' > "$CORPUS/web_file/listing"
{ printf '\005'; head -c 512 /dev/zero | tr '\000' '\345'; } > "$CORPUS/web_file/short-disk"
ls -R "$CORPUS" | head -40
