; The disk extension, mapped at 0x0000..0x1FFF on the disk configurations.
; Only 0x0020..0x007F and 0x0100..0x1FFF are ever seen as ROM: the rest is
; the processor's registers and the RAM gated by 0x0014. The emulator traps
; the sector and copy entries; what runs here is what a machine without that
; help would get: a clean failure instead of a hang.

	cpu 6803
	output scode
	include entry-points.inc

	* = $0020
	asc "KORVANE DISK EXTENSION\0"

; Configurations 8 and 9 start here. Only 0x7C..0x7F is ROM before the
; gated RAM at 0x80, hence a bare jump.
	* = $007C
	jmp COLD

	* = SECTOR
	ldaa #$80	; drive not ready
	staa DKSTAT
	sec
	jmp SECTORRET

	* = SECTORRET
	rts

	* = COPYDISK
	ldab #34	; the disk BASIC's input/output error
	jmp COPYERR

	* = COPYOK
	clc
	rts

	* = COPYERR
	sec
	rts
