; Korvane BASIC: a BASIC for the MC-10 and the Alice 4K that keeps the
; machine's stored program format, tokens, direct-page pointers and ROM
; entry points, so programs saved by those machines load and run. The
; image is 16 KB: the interpreter from 0xC000, the fixed entry points and
; the monitor in 0xE000..0xFFFF. The including file sets MODEL and DISK.

MONITOR	= $E900		; EXEC 59648 enters the monitor
MONLIMIT = $F74A

	include ../firmware/monitor.asm

	include ../basic/equates.inc

	* = $C000
	include ../basic/interp.asm
	include ../basic/expr.asm
	include ../basic/stmt.asm
	include ../basic/funcs.asm
	include ../basic/io.asm
	include ../basic/tape.asm
	include ../basic/float-stub.asm
	if * > $E000
	fail the interpreter runs into the fixed entry points
	endc

	include ../basic/fixed.asm
