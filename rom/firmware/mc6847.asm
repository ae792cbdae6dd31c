; The MC-10 / Alice 4K text screen: 32 x 16 character bytes at 0x4000 in the
; MC6847's own codes (0x00 '@', 0x01..0x1A A..Z, 0x20..0x3F as ASCII, bit 6
; inverse, bit 7 semigraphics).

SCREEN	= $4000
SCREENEND = SCREEN+COLS*ROWS

	code
scrinit	ldx #SCREEN
	ldaa #$20
.fill	staa 0,x
	inx
	cpx #SCREENEND
	bne .fill
	clr CURROW
	clr CURCOL
	rts

; Puts the ASCII character A at the cursor, in inverse when B is nonzero.
; Lower case shows as inverse upper case, as on the machine itself.
	code
cellput	cmpa #$40
	bcs .code
	cmpa #$60
	bcs .upper
	anda #$1F
	oraa #$40
	bra .code
.upper	anda #$3F
.code	tstb
	beq .place
	eora #$40
.place	psha
	ldaa CURROW
	ldab #COLS
	mul
	addb CURCOL
	adca #0
	addd #SCREEN
	std SCRPTR
	ldx SCRPTR
	pula
	staa 0,x
	rts

	code
scroll	ldx #SCREEN
.move	ldaa COLS,x
	staa 0,x
	inx
	cpx #SCREENEND-COLS
	bne .move
	ldaa #$20
.clear	staa 0,x
	inx
	cpx #SCREENEND
	bne .clear
	rts

; V n: n = 0 text, 1 four-element semigraphics, 2 six-element semigraphics,
; 3..A the graphics modes CG1, CG3, CG2, CG6, RG1, RG3, RG2, RG6; adding 10
; picks the other colour set. The picture stays until a key is pressed.
	code
cmdv	jsr gethex
	bcs .syntax
	tsta
	bne .syntax
	stab VMODE
	andb #$0F
	cmpb #$0A
	bhi .syntax
	ldab VMODE
	andb #$E0
	bne .syntax
	jsr atend
	bcs .syntax
	ldab VMODE
	andb #$0F
	ldx #.latch
	abx
	ldaa 0,x
	ldab VMODE
	bitb #$10
	beq .set
	oraa #$40		; CSS
.set	oraa #$80		; sound stays off
	psha
	jsr .picture
	pula
	staa $BFFF
.wait	jsr KEYIN
	tsta
	beq .wait
	ldaa #$80
	staa $BFFF
	jsr scrinit
	clc
	rts
.syntax	jmp syntax
; Text shows every character, then inverse; the semigraphic modes every
; element pattern; the graphics modes stripes through all their memory
; (0x4000..0x4FFF at most, the RAM every machine has there).
.picture ldx #SCREEN
	ldab VMODE
	andb #$0F
	beq .text
	cmpb #2
	bls .semi
.gfx	stx TMP
	ldaa TMP+1
	lsra
	lsra
	eora TMP
	staa 0,x
	inx
	cpx #$5000
	bne .gfx
	rts
.text	clra
.tnext	staa 0,x
	inca
	anda #$7F
	inx
	cpx #SCREENEND
	bne .tnext
	rts
.semi	ldaa #$80
.snext	staa 0,x
	inca
	oraa #$80
	inx
	cpx #SCREENEND
	bne .snext
	rts
; Latch bits 2..6 per mode: A/G in bit 5, GM0..GM2 in bits 4..2.
.latch	db $00, $00, $04
	db $20, $24, $28, $2C, $30, $34, $38, $3C
