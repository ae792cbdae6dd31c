; The disk commands, through the disk extension's sector and copy routines.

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

; F d: restores the heads, then formats both sides of the 80 cylinders.
	code
cmdf	jsr getdrive
	bcs .syntax
	jsr atend
	bcs .syntax
	clr DKCMD		; restore
	jsr SECTOR
	bcs diskerr
	clr DKTRACK
.cyl	ldaa #1			; side 0 (the selector says 0 for side 1)
	staa DKSIDE
	bsr .format
	bcs diskerr
	clr DKSIDE
	bsr .format
	bcs diskerr
	inc DKTRACK
	ldaa DKTRACK
	cmpa #80
	bne .cyl
	clc
	rts
.format	ldaa #5
	staa DKCMD
	jmp SECTOR
.syntax	jmp syntax

; C: drive 0 copied onto drive 1.
	code
cmdc	jsr atend
	bcs .syntax
	clra
	staa DKSRC
	inca
	staa DKDST
	jsr COPYDISK
	bcc .done
	ldx #msgprotected
	cmpb #42
	beq .error
	ldx #msgnodisk
.error	sec
.done	rts
.syntax	jmp syntax

msgnodisk asc "?NO DISK\r\0"
msgprotected asc "?WRITE PROTECTED\r\0"
