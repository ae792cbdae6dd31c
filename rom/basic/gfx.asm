; ---- graphics -----------------------------------------------------------------

; '(' x ',' y after the token: the cell in X, its quadrant in PMSK.
	code
getxy	jsr chrget
	ldab #'('
	jsr synchr
	jsr frmbyt
	cmpb #64
	bcc .fc
	stab TE
	ldab #','
	jsr synchr
	jsr frmbyt
	cmpb #32
	bcc .fc
	stab TE+1
	ldaa TE
	ldab TE+1
	jmp pixadr
.fc	jmp fcerror

; x in A (0..63), y in B (0..31): X = the cell, PMSK = its quadrant
; (8 top left, 4 top right, 2 bottom left, 1 bottom right).
	code
pixadr	staa MTEMP+1
	stab MTEMP
	lsrb
	ldaa #32
	mul
	addd #$4000
	std TJ
	ldab MTEMP+1
	lsrb
	ldx TJ
	abx
	ldaa #8
	ldab MTEMP
	lsrb
	bcc .top
	lsra
	lsra
.top	ldab MTEMP+1
	lsrb
	bcc .left
	lsra
.left	staa PMSK
	rts

	code
stset	bsr getxy
	pshx			; the colour's expression may use any work byte
	clrb
	jsr chrgot
	cmpa #','
	bne .nocol
	jsr chrget
	jsr frmbyt
	cmpb #9
	bcc .fc
.nocol	pshb
	jsr parend
	pulb
	pulx
setpx2	ldaa 0,x		; B = colour code 0..8
	bmi .graphic
	ldaa #$80
.graphic tstb
	beq .keep
	decb
	aslb
	aslb
	aslb
	aslb
	anda #$8F
	aba
.keep	oraa PMSK
	oraa #$80
	staa 0,x
	rts
.fc	jmp fcerror

	code
streset	jsr getxy
	stx TA
	jsr parend
	ldx TA
clrpx	ldaa 0,x
	bmi .graphic
	ldaa #$80
.graphic ldab PMSK
	comb
	stab TJ
	anda TJ
	staa 0,x
	rts

	code
fnpoint	bsr getxy2
	stx TA
	jsr parend
	ldx TA
	ldaa 0,x
	bmi .graphic
	ldd #-1
	bra .num
.graphic tab
	andb PMSK
	beq .off
	lsra
	lsra
	lsra
	lsra
	anda #7
	inca
	tab
.off	clra
.num	clr VALTYP
	jmp FFROMD
getxy2	jmp getxy

	code
stcls	jsr chrget
	beq .plain
	jsr frmbyt
	jmp clsn
.plain	jmp clsbody

; ---- SOUND --------------------------------------------------------------------

	code
stsound	jsr chrget
	jsr frmbyt
	pshb
	ldab #','
	jsr synchr
	jsr frmbyt
	pula
	tstb
	beq .none
	jmp rsound
.none	rts

; A = pitch, B = duration in sixteenths of a second (entry point R_SOUND).
; The speaker changes every 11 x (256 - pitch) + 21 cycles; the duration
; is counted on the timer's output compare.
	code
rsound	staa SNDPIT
	stab SNDDUR
	tpa
	psha
	sei
	ldaa $08		; read TCSR, then a new compare clears OCF
	ldd $09
	addd #55930
	std $0B
	ldaa VDGSHD
	anda #$7C
.half	eora #$80		; 2
	staa $BFFF		; 4
	ldab SNDPIT		; 3
.delay	incb			; 2
	nop			; 2
	nop			; 2
	nop			; 2
	bne .delay		; 3
	ldab $08		; 3
	aslb			; 2: OCF into N
	nop			; 2
	nop			; 2
	bpl .half		; 3
	psha
	ldd $0B			; the next sixteenth
	addd #55930
	std $0B
	pula
	dec SNDDUR
	bne .half
	ldaa VDGSHD
	oraa #$80
	anda #$FC
	staa $BFFF
	pula
	tap
	rts

; R_SETPX: X = cell, PMSK = quadrant, colour code in SETCOL.
	code
setpx	ldab SETCOL
	jmp setpx2

; R_MSKPX: A = x, B = y.
mskpx	jmp pixadr

; R_KPOLL: Z set when no key is down, else the key as R_KEYIN gives it.
	code
kpoll	clr $02
	ldaa $BFFF
	coma
	anda #$3F
	bne .key
	ldaa $03
	coma
	anda #$02
	bne .key
	rts
.key	jmp KEYHIT
