; ---- SKIPF -------------------------------------------------------------------
; Between the two restart entries, where it fits.

; SKIPF ["name"]: past the file asked for; its name block stays at HDRNAME.
	code
stskipf	jsr chrget
	jsr getfnm
	jsr sfnam
	bcs .io
.block	jsr RDBLOCK
	bcs .io
	ldaa BLKTYPE
	cmpa #$FF
	bne .block
	rts
.io	ldab #ERIO
	jmp error
