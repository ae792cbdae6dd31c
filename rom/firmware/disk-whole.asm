; The whole-disk commands: format, and copy through the disk extension's
; copy routine.

; F d: restores the heads, then formats both sides of the 80 cylinders.
	code
cmdf	jsr getdrive
	bcs .syntax
	jsr atend
	bcs .syntax
	clr DKCMD		; restore
	jsr SECTOR
	jcs diskerr
	clr DKTRACK
.cyl	ldaa #1			; side 0 (the selector says 0 for side 1)
	staa DKSIDE
	bsr .format
	jcs diskerr
	clr DKSIDE
	bsr .format
	jcs diskerr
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
