; ---- CLOAD of a program saved as text -------------------------------------

; A program saved as text (the name block's ASCII flag set): each line,
; ended by a carriage return, goes into the program as if typed. A line
; without a number is passed over, never run.
	code
ldascii	jsr donew
	clr ASCLEN
.block	jsr RDBLOCK
	bcs .io
	tst CKBAD
	bne .io
	ldaa BLKTYPE
	cmpa #$FF
	beq .end
	cmpa #1
	bne .block
	clr ASCPOS
.byte	ldab ASCPOS
	cmpb BLKLEN
	beq .block
	inc ASCPOS
	ldx #TAPEBUF
	abx
	ldaa 0,x
	cmpa #13
	beq .line
	cmpa #' '
	bcs .byte		; line feeds and other control characters
	ldab ASCLEN
	cmpb #LINMAX
	bcc .byte		; past the longest line, dropped as typing does
	ldx #LINBUF
	abx
	staa 0,x
	inc ASCLEN
	bra .byte
.line	bsr .enter
	bra .byte
.end	bsr .enter		; a last line without its return
	jsr clearv
	lds STRBOT
	jmp ready
.io	jsr donew		; no half-loaded program
	ldab #ERIO
	jmp error
; The line gathered in LINBUF into the program.
.enter	ldab ASCLEN
	ldx #LINBUF
	abx
	clr 0,x
	clr ASCLEN
	jsr crunch
	ldx #LINBUF-1
	stx TXTPTR
	jsr chrget
	bcc .skip
	jmp putlin
.skip	rts
