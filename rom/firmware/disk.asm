; The sector commands, through the disk extension's sector routine, and
; what the disk commands share (disk-whole.asm has the others).

	code
cmdr	ldaa #2			; read sector
	bra dosector
cmdx	ldaa #3			; write sector
; d cc s rr aaaa: drive, cylinder, side, sector, buffer.
dosector staa DKCMD
	jsr getdrive
	bcs .syntax
	jsr gethex
	bcs .syntax
	tsta
	bne .syntax
	tstb
	bmi .syntax		; bit 7 carries the side
	stab TMP2
	jsr gethex
	bcs .syntax
	tsta
	bne .syntax
	cmpb #1
	bhi .syntax
	rorb
	rorb
	andb #$80
	orab TMP2
	stab DKCYL
	jsr gethex
	bcs .syntax
	tsta
	bne .syntax
	stab DKSECT
	jsr gethex
	bcs .syntax
	std DKBUF
	jsr atend
	bcs .syntax
	jsr SECTOR
	bcs diskerr
	rts
.syntax	jmp syntax

; The drive number (0 or 1) at X into the parameter block.
	code
getdrive jsr gethex
	bcs .bad
	tsta
	bne .bad
	cmpb #1
	bhi .bad
	stab DKDRIVE
	clc
	rts
.bad	sec
	rts

; What the status of the last sector request says.
	code
diskerr	ldaa DKSTAT
	ldx #msgprotected
	cmpa #$40
	beq .out
	ldx #msgnodisk
.out	sec
	rts

msgnodisk asc "?NO DISK\r\0"
msgprotected asc "?WRITE PROTECTED\r\0"
