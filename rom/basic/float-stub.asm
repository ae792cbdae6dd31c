; Stand-in for the floating-point package while it is being written: the
; same entry points and accumulator layout, but every value is a 16-bit
; integer held in the 5-byte format. Division truncates, and the
; transcendental functions give ?FC ERROR.

FSTUBA	= $D6		; 2
FSTUBB	= $D8		; 2
FSTUBC	= $DA		; 2
FSTUBN	= $DC
FSTUBS	= $DD
FSTUBE	= $BB		; 2, the power's count
FSTUBF	= $BD		; 2, the power's base

	code
; Signed D into FAC.
FFROMD	clr FACSGN
	clr FACRND
	clr FACMAN+2
	clr FACMAN+3
	std FACMAN
	bne .nz
	clr FACEXP
	rts
.nz	tsta
	bpl .pos
	ldab #$80
	stab FACSGN
	ldab FACMAN+1
	coma
	comb
	addd #1
	std FACMAN
.pos	ldab #$90
	ldaa FACMAN
.norm	bmi .done
	asl FACMAN+1
	rol FACMAN
	decb
	ldaa FACMAN
	bra .norm
.done	stab FACEXP
	rts

	code
FFROMA	clra
	bra FFROMD

; FAC into signed D, truncated towards zero.
	code
FTOD	ldab FACEXP
	bne .nz
	clra
	rts
.nz	cmpb #$90
	bhi .fc
	ldd FACMAN
	std FSTUBA
	ldab #$90
	subb FACEXP
	beq .sh
.shift	lsr FSTUBA
	ror FSTUBA+1
	decb
	bne .shift
.sh	ldd FSTUBA
	tst FACSGN
	bpl .pos
	coma
	comb
	addd #1
	bpl .fc			; beyond -32768
	rts
.pos	tsta
	bmi .fc
	rts
.fc	ldab #8
	jmp FPERR

	code
FLDFAC	ldaa 0,x
	staa FACEXP
	ldaa 1,x
	anda #$80
	staa FACSGN
	ldaa 1,x
	oraa #$80
	staa FACMAN
	ldaa 2,x
	staa FACMAN+1
	ldaa 3,x
	staa FACMAN+2
	ldaa 4,x
	staa FACMAN+3
	clr FACRND
	rts

	code
FLDARG	ldaa 0,x
	staa ARGEXP
	ldaa 1,x
	anda #$80
	staa ARGSGN
	ldaa 1,x
	oraa #$80
	staa ARGMAN
	ldaa 2,x
	staa ARGMAN+1
	ldaa 3,x
	staa ARGMAN+2
	ldaa 4,x
	staa ARGMAN+3
	rts

	code
FSTFAC	ldaa FACEXP
	staa 0,x
	ldaa FACMAN
	anda #$7F
	oraa FACSGN
	staa 1,x
	ldaa FACMAN+1
	staa 2,x
	ldaa FACMAN+2
	staa 3,x
	ldaa FACMAN+3
	staa 4,x
	rts

; Both operands as integers: ARG into FSTUBA, FAC into FSTUBB.
	code
fstub2	jsr FTOD
	std FSTUBB
	ldx ARGEXP
	stx FACEXP
	ldx ARGMAN+1
	stx FACMAN+1
	ldx ARGMAN+3
	stx FACMAN+3
	ldaa ARGSGN
	staa FACSGN
	jsr FTOD
	std FSTUBA
	rts

	code
FADD	bsr fstub2
	ldd FSTUBA
	addd FSTUBB
	bvs fstubov
	jmp FFROMD
fstubov	ldab #10
	jmp FPERR

	code
FSUB	bsr fstub2
	ldd FSTUBA
	subd FSTUBB
	bvs fstubov
	jmp FFROMD

; Magnitudes of FSTUBA and FSTUBB, the sign of the result in FSTUBS.
	code
fstubab	clr FSTUBS
	ldd FSTUBA
	bpl .a
	com FSTUBS
	coma
	comb
	addd #1
	std FSTUBA
.a	ldd FSTUBB
	bpl .b
	com FSTUBS
	coma
	comb
	addd #1
	std FSTUBB
.b	rts

fstubsg	tst FSTUBS
	bpl .pos
	coma
	comb
	addd #1
.pos	jmp FFROMD

	code
FMUL	jsr fstub2
	bsr fstubab
	ldaa FSTUBA
	beq .alow
	ldab FSTUBB
	bne fstubov		; both above 255
	ldab FSTUBB+1
	bra .one
.alow	ldaa FSTUBA+1
	ldab FSTUBB
	beq .small
	ldab FSTUBB
	stab FSTUBN
	ldab FSTUBA+1
	ldaa FSTUBB
.one	mul			; high byte of one by the low byte of the other
	tsta
	bne fstubov
	stab FSTUBC
	ldaa FSTUBA+1
	ldab FSTUBB+1
	mul
	adda FSTUBC
	bcs fstubov
	bmi fstubov
	bra fstubsg
.small	ldab FSTUBB+1
	mul
	tsta
	bmi fstubov
	bra fstubsg

	code
FDIV	jsr fstub2
	bsr fstubab
	ldd FSTUBB
	bne .ok
	ldab #20
	jmp FPERR
.ok	ldd #0
	std FSTUBC		; remainder
	ldab #16
	stab FSTUBN
.bit	asl FSTUBA+1
	rol FSTUBA
	rol FSTUBC+1
	rol FSTUBC
	ldd FSTUBC
	subd FSTUBB
	bcs .no
	std FSTUBC
	inc FSTUBA+1
.no	dec FSTUBN
	bne .bit
	ldd FSTUBA
	bra fstubsg

; ARG ^ FAC for a non-negative integer exponent.
	code
FPOW	jsr fstub2
	ldd FSTUBB
	bpl .ok
	ldab #8
	jmp FPERR
.ok	std FSTUBE
	ldd FSTUBA
	std FSTUBF
	ldd #1
	jsr FFROMD
.loop	ldd FSTUBE
	beq .done
	subd #1
	std FSTUBE
	ldx FACEXP		; FAC to ARG
	stx ARGEXP
	ldx FACMAN+1
	stx ARGMAN+1
	ldx FACMAN+3
	stx ARGMAN+3
	ldaa FACSGN
	staa ARGSGN
	ldd FSTUBF
	jsr FFROMD
	jsr FMUL
	bra .loop
.done	rts

; B = $FF, 0 or 1 as FAC is below, equal to or above the number at X.
	code
FCMP	jsr FLDARG
	ldaa ARGEXP
	bne .argnz
	ldaa FACEXP
	beq .eq
	bra .facsign		; the number is 0: FAC's sign decides
.argnz	ldaa FACEXP
	bne .both
	ldaa ARGSGN		; FAC is 0
	bmi .gt
	bra .lt
.both	ldaa FACSGN
	cmpa ARGSGN
	beq .same
.facsign tst FACSGN
	bmi .lt
	bra .gt
.same	ldx #0			; magnitudes, from the exponent down
.byte	ldaa FACEXP,x
	cmpa ARGEXP,x
	bne .differ
	inx
	cpx #5
	bne .byte
.eq	clrb
	rts
.differ	bcs .smaller
	tst FACSGN		; larger magnitude
	bmi .lt
	bra .gt
.smaller tst FACSGN
	bmi .gt
.lt	ldab #$FF
	rts
.gt	ldab #1
	rts

	code
FSGN	ldab FACEXP
	beq .done
	ldd #1
	tst FACSGN
	bpl .set
	ldd #-1
.set	jmp FFROMD
.done	rts

	code
FNEG	tst FACEXP
	beq .done
	ldaa FACSGN
	eora #$80
	staa FACSGN
.done	rts

FABS	clr FACSGN
	rts

FINT	jsr FTOD
	jmp FFROMD

FRND	ldd #0
	jmp FFROMD

FSQR	= fstubfc
FLOG	= fstubfc
FEXP	= fstubfc
FSIN	= fstubfc
FCOS	= fstubfc
FTAN	= fstubfc
FATN	= fstubfc
fstubfc	ldab #8
	jmp FPERR

; Decimal digits at X (after a sign) into FAC; a fraction and an exponent
; are passed over.
	code
FIN	clr FSTUBS
	ldaa 0,x
	cmpa #'-'
	bne .plus
	com FSTUBS
	inx
	bra .dig
.plus	cmpa #'+'
	bne .dig
	inx
.dig	ldd #0
	std FSTUBA
.next	ldab 0,x
	subb #'0'
	bcs .end
	cmpb #9
	bhi .end
	stab FSTUBN
	ldd FSTUBA
	asld
	bcs .ov
	std FSTUBC
	asld
	bcs .ov
	asld
	bcs .ov
	addd FSTUBC
	bcs .ov
	addb FSTUBN
	adca #0
	bcs .ov
	std FSTUBA
	inx
	bra .next
.end	ldaa 0,x
	cmpa #'.'
	bne .exp
.frac	inx
	ldaa 0,x
	suba #'0'
	bcs .exp
	cmpa #9
	bls .frac
.exp	pshx
	ldd FSTUBA
	bmi .big
	tst FSTUBS
	bpl .pos
	coma
	comb
	addd #1
.pos	jsr FFROMD
	pulx
	rts
.big	tst FSTUBS		; 32768..65535 as the float it is
	bmi .ov
	std FACMAN
	clr FACMAN+2
	clr FACMAN+3
	clr FACSGN
	clr FACRND
	ldaa #$90
	staa FACEXP
	pulx
	rts
.ov	ldab #10
	jmp FPERR

; FAC as text at X: a blank or a minus, then the digits.
	code
FOUT	stx FSTUBE
	jsr FTOD
	ldx FSTUBE
	std FSTUBA
	ldaa #' '
	tst FSTUBA
	bpl .sign
	ldaa #'-'
	ldd FSTUBA
	coma
	comb
	addd #1
	std FSTUBA
	ldaa #'-'
.sign	staa 0,x
	inx
	clr FSTUBN		; digits written
	ldd #10000
	std FSTUBB
	ldx #.pow
.power	ldaa #'0'
	staa FSTUBC
.sub	ldd FSTUBA
	subd 0,x
	bcs .digit
	std FSTUBA
	inc FSTUBC
	bra .sub
.digit	ldaa FSTUBC
	cmpa #'0'
	bne .put
	tst FSTUBN
	beq .skip
.put	pshx
	ldab FSTUBN
	ldx FSTUBE
	inx
	abx
	staa 0,x
	pulx
	inc FSTUBN
.skip	inx
	inx
	cpx #.pow+8
	bne .power
	ldab FSTUBN
	ldx FSTUBE
	inx
	abx
	ldaa FSTUBA+1
	adda #'0'
	staa 0,x
	clr 1,x
	ldx FSTUBE
	rts
.pow	dw 10000, 1000, 100, 10
