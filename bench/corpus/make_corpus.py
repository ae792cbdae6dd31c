#!/usr/bin/env python3
"""Writes a small collection of MC-10 programs, written for Korvane, into a
folder: listings as the collections keep them (QuickType .TXT, with `?`,
lower case and semigraphics in strings), some of them also as .C10 tapes
(converted by korvane-cli), and a machine-code tape that loads at 0x4346.
Each leans on a rule real programs use, and those that can tell check
their result, a wrong one ending in ?/0 ERROR.
  usage: make_corpus.py FOLDER KORVANE_CLI"""
import os
import subprocess
import sys

PROGRAMS = {
    # Text helpers ending with PRINT@pos, and the ? short form.
    "TITLE": [
        '10 CLS:P=33:T$="THE GAME":GOSUB 100',
        '20 P=70:T$="press a key":GOSUB 100',
        '30 IF PEEK(17024)*256+PEEK(17025)<>16384+P+32 THEN ?1/0',
        '40 FOR I=1 TO 300:NEXT:?@480,"BYE";:END',
        '100 PRINT@P,T$;:PRINT@P+32,:RETURN',
    ],
    # FOR ... STEP 0 as repeat-until.
    "REPEAT": [
        '10 N=0:FOR V=0 TO 1 STEP 0:N=N+1:V=-(N>=50):NEXT',
        '20 ?"COUNTED";N:IF N<>50 THEN ?1/0',
    ],
    # A timer hook written into the IRQ hook: there is no periodic interrupt.
    "TIMERHOOK": [
        '10 POKE 16908,57',
        '20 FOR I=1 TO 2000:NEXT',
        '30 PRINT "ALIVE"',
    ],
    # VARPTR made positive as programs do (it is negative above 32767).
    "VARPTR": [
        '10 DIM A(300)',
        '20 A$="X":V=VARPTR(A$):V=V-(V<0)*65536',
        '30 PRINT V;PEEK(V)',
    ],
    # GOSUB followed by stray characters, and TAB past the line.
    "GOSUBTAB": [
        '10 GOSUB 100";',
        '20 PRINT "A";TAB(40);"B"',
        '30 END',
        '100 PRINT "IN";:RETURN',
    ],
    # Blanks inside numbers, semigraphics and lower case in strings.
    "BLOCKS": [
        '10 CLS 0:FOR I=0 TO 31:PRINT CHR$(1 28+I*4 );:NEXT',
        '20 PRINT "\x8f\x9f\xaf\xbf\xcf\xdf\xef\xff";',
        '30 PRINT "Lower Case"',
    ],
    # Machine code poked from DATA and called through USR: the 32-bit
    # conversion at 0xF30B and the return of B at 0xECE2.
    "USRCALL": [
        '10 FOR I=0 TO 7:READ B:POKE 20000+I,B:NEXT',
        '20 POKE 16917,126:POKE 16918,78:POKE 16919,32',
        '30 PRINT USR(5*65536+300):IF USR(300)<>44 THEN ?1/0',
        '40 DATA 189,243,11,214,205,126,236,226',
    ],
    # The scroll routine copied to RAM with another fill.
    "SCROLL": [
        '10 FOR I=0 TO 103:POKE 20000+I,PEEK(64022+I):NEXT:POKE 20093,128',
        '20 POKE 17033,78:POKE 17034,32',
        '30 FOR I=1 TO 40:PRINT I:NEXT:IF PEEK(16895)<>128 THEN ?1/0',
    ],
    # A game's main loop waiting for keys with INKEY$ and PEEK(2).
    "KEYLOOP": [
        '10 CLS:X=16',
        '20 K$=INKEY$:IF K$="A" THEN X=X-1',
        '30 IF PEEK(2) AND 8 AND NOT PEEK(16952) THEN X=X+1',
        '40 PRINT@256+X,"*";:GOTO 20',
    ],
    # Arrays, strings and the garbage collector in a loop.
    "STRINGS": [
        '10 DIM N$(20):FOR J=1 TO 40:FOR I=1 TO 20',
        '20 N$(I)=STR$(I*J)+CHR$(65+I):NEXT:NEXT',
        '30 PRINT N$(20);MEM',
    ],
}
# These also go as tapes, as CSAVE on the machine makes them.
AS_TAPES = ["TITLE", "REPEAT", "USRCALL", "STRINGS"]


def block(kind, data):
    out = bytes([0x55] * 15 + [0x3C, kind, len(data)]) + bytes(data)
    return out + bytes([(kind + len(data) + sum(data)) & 0xFF, 0x55])


def machine_code_tape():
    # At 0x4346: fill the screen with a semigraphics block, then back to
    # BASIC with RTS; 2 KB after it, as long programs are.
    code = [0xC6, 0xFF, 0xBD, 0xFB, 0xD6, 0x39] + [0x01] * 2048
    tape = block(0, list(b"MCODE   ") + [2, 0, 0, 0x43, 0x46, 0x43, 0x46])
    for i in range(0, len(code), 255):
        tape += block(1, code[i:i + 255])
    return tape + block(0xFF, [])


def main():
    folder, cli = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    for name, lines in PROGRAMS.items():
        path = os.path.join(folder, name + ".TXT")
        with open(path, "wb") as out:
            out.write(("\r\n".join(lines) + "\r\n").encode("latin-1"))
        if name in AS_TAPES:
            subprocess.run([cli, "tape-convert", path, os.path.join(folder, name + ".C10")],
                           check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(folder, "MCODE.C10"), "wb") as out:
        out.write(machine_code_tape())


main()
