; Korvane BASIC: a BASIC for the MC-10 and the Alice 4K that keeps the
; machine's stored program format, tokens, direct-page pointers and ROM
; entry points, so programs saved by those machines load and run. The
; image is 16 KB: the monitor and the interpreter from 0xC000, the fixed
; entry points from 0xE000 with the rest of the interpreter and the float
; package between them (and, with disks, the monitor's disk commands).
; The including file sets MODEL and DISK.

MONITOR	= $C000		; EXEC 49152 enters the monitor
MONLIMIT = $D000

	include ../firmware/monitor.asm

; Leaves room (address, length) for a fixed entry point placed there later,
; in the middle of code that machine code written for the MC-10 expects
; elsewhere:
; the code running into them branches over them (hole), or nothing runs
; into them (gap). Either fails when the code before has grown past them.
hole	macro
	if * > \1 - 2
	fail code runs into the fixed entry point at \1
	endc
	bra \1 + \2
	* = \1 + \2
	endm
gap	macro
	if * > \1
	fail code runs into the fixed entry point at \1
	endc
	* = \1 + \2
	endm

	include ../basic/equates.inc
	include ../basic/float.inc

	include ../basic/interp.asm
	include ../basic/expr.asm
	include ../basic/stmt.asm
	include ../basic/funcs.asm
	if * > $E000
	fail the interpreter runs into the fixed entry points
	endc

; The rest goes between the fixed entry points.
	* = $E269
	include ../basic/gfx.asm
	if * > $E3EE
	fail the graphics run into R_RESET
	endc
	* = $E3F1
	include ../basic/io.asm
	if * > $E766
	fail the console runs into R_ENTER
	endc

	* = $E049
	include ../basic/textload.asm
	if * > $E1C0
	fail the text loader runs into the BREAK text
	endc

	* = $E8AE
	include ../basic/float.asm
	include ../basic/tape.asm
	if * > $F74A
	fail the float package and the tape commands run into the restart entries
	endc
	* = $F74D
	include ../basic/skipf.asm
	if * > $F76C
	fail SKIPF runs into the second restart entry
	endc

; The monitor's disk commands, on the disk configurations.
	if DISK
	* = $F7AD
	include ../firmware/disk.asm
	if * > $F879
	fail the sector commands run into R_KPOLL
	endc
	* = $FD05
	include ../firmware/disk-whole.asm
	if * > $FDC5
	fail the whole-disk commands run into R_RBLKS
	endc
	endc

	include ../basic/fixed.asm
