; Korvane BASIC's floating-point package: Microsoft's 5-byte binary format,
; the four operations rounded to nearest (ties to even), decimal input and
; output, and the functions of the language.
;
; Include float.inc first (it holds the addresses below), then this file
; wherever the code is to go. The including program defines FPERR: it is
; jumped to with B = 8 (FC, illegal function call), 10 (OV, overflow) or
; 20 (/0, division by zero); the stack then holds whatever the package had
; pushed, so FPERR must reset it.
;
; Numbers in memory take 5 bytes: the exponent (bias 128, 0 for the value
; 0), then the mantissa, most significant byte first, whose top bit is
; always 1 and is replaced by the sign (1 negative). The value is
; 0.1mmm...m (binary) * 2^(exponent - 128).
;
; In the direct page the package keeps the floating accumulator FAC ($C9
; exponent, $CA-$CD mantissa with the top bit present, $CE sign in bit 7,
; $CF rounding byte, always 0 between calls: clear it when filling FAC by
; hand) and the second operand ARG ($D0 exponent, $D1-$D4 mantissa, $D5
; sign). Every routine may change A, B, X, the scratch bytes $BB-$C8 and
; $D6-$DF, and ARG; nothing else unless it says so (FLDFAC, FLDARG, FSTFAC
; and FCMP keep X). Underflow gives 0. The deepest routine (FPOW) uses
; about 50 bytes of stack.
;
;   FINIT   at cold start, before any other: clears the flags kept in
;           the direct page and starts RND's sequence
;   FLDFAC  FAC = the number at X          FLDARG  ARG = the number at X
;   FSTFAC  the number at X = FAC (rounded)
;   FCOPYA  ARG = FAC                      FCOPYF  FAC = ARG
;   FADD    FAC = ARG + FAC                FSUB    FAC = ARG - FAC
;   FMUL    FAC = ARG * FAC                FDIV    FAC = ARG / FAC
;   FADDX FSUBX FMULX FDIVX  the same with the number at X for ARG
;   FPOW    FAC = ARG ^ FAC
;   FCMP    compare FAC with the number at X: B = $FF, 0 or 1 for FAC
;           less, equal or greater, and Z and N set from B
;   FSGN FNEG FABS FINT (the floor, as INT) FSQR FLOG FEXP FSIN FCOS FTAN
;   FATN    FAC = function(FAC)
;   FRND    FAC > 0: the next pseudo-random number in (0,1); 0: the last
;           one again; < 0: restart the sequence from FAC's value
;   FFROMD  FAC = D (signed)               FFROMA  FAC = B (unsigned)
;   FTOD    D = FAC truncated toward 0 (FC outside -32768..32767)
;   FIN     FAC = the number written at X (optional sign, digits, point,
;           E, optional sign, digits; spaces skipped; after E the tokens
;           of + and - count as the signs); X returned at the first
;           character after it
;   FOUT    the text of FAC, ending with a 0, at X (16 bytes): a space or
;           '-', up to nine significant digits, E notation outside
;           0.01 <= |FAC| < 999999999.5; X returned at its start


; ---- moving numbers --------------------------------------------------------

	code
FINIT	clr NORND
	clr FACX
	ldd #$5EED
	std RNDSEED
	std RNDSEED+2
	rts

	code
FLDFAC	ldaa 1,x
	tab
	oraa #$80
	staa FACM
	andb #$80
	stab FACS
	ldaa 0,x
	staa FAC
	ldd 2,x
	std FACM+1
	ldaa 4,x
	staa FACM+3
	clr FACX
	rts

	code
FLDARG	ldaa 1,x
	tab
	oraa #$80
	staa ARGM
	andb #$80
	stab ARGS
	ldaa 0,x
	staa ARG
	ldd 2,x
	std ARGM+1
	ldaa 4,x
	staa ARGM+3
	rts

; FAC = the number at X (+ - * /) FAC.
FADDX	bsr FLDARG
	jmp FADD
FSUBX	bsr FLDARG
	jmp FSUB
FMULX	bsr FLDARG
	jmp FMUL
FDIVX	bsr FLDARG
	jmp FDIV

	code
; FAC is always rounded already: its rounding byte only holds bits while
; FOUT scales a number.
FSTFAC	ldaa FAC
	staa 0,x
	beq .zero
	ldaa FACM
	asla
	ldab FACS
	aslb
	rora
	staa 1,x
	ldd FACM+1
	std 2,x
	ldaa FACM+3
	staa 4,x
	rts
.zero	clrb
	std 1,x
	std 3,x
	rts

	code
FCOPYA	ldd FAC
	std ARG
	ldd FAC+2
	std ARG+2
	ldd FAC+4
	std ARG+4
	rts

	code
FCOPYF	ldd ARG
	std FAC
	ldd ARG+2
	std FAC+2
	ldd ARG+4
	std FAC+4
	clr FACX
	rts

	code
; Exchanges FAC and ARG.
FSWAP	ldx #FAC
.next	ldaa 0,x
	ldab ARG-FAC,x
	staa ARG-FAC,x
	stab 0,x
	inx
	cpx #FAC+6
	bne .next
	rts

; ---- forming a result --------------------------------------------------------

	code
; Normalises the 40 bits FACM..FACX with the exponent D (signed 16 bits),
; rounds them to the 32-bit mantissa (unless NORND is set) and checks the
; exponent's range: too small gives 0, too large OV.
NORMD	std EXPW
	ldaa FACM
	oraa FACM+1
	oraa FACM+2
	oraa FACM+3
	oraa FACX
	beq FZERO
	clrb			; the places shifted left
	ldaa FACM
	bmi .round		; normalised already, as most results are
	bne .left
.byte	ldaa FACM+1
	staa FACM
	ldaa FACM+2
	staa FACM+1
	ldaa FACM+3
	staa FACM+2
	ldaa FACX
	staa FACM+3
	clr FACX
	addb #8
	ldaa FACM
	beq .byte
	bmi .shifted
.left	incb
	asl FACX
	rol FACM+3
	rol FACM+2
	rol FACM+1
	rol FACM
	bpl .left
.shifted stab FTMP
	ldd EXPW
	subb FTMP
	sbca #0
	std EXPW
.round	tst NORND
	bne .range
	ldaa FACX
	bpl .clear
	cmpa #$80
	bne .up
	ldaa FACM+3		; exactly half way: to the even neighbour
	lsra
	bcc .clear
.up	inc FACM+3
	bne .clear
	inc FACM+2
	bne .clear
	inc FACM+1
	bne .clear
	inc FACM
	bne .clear
	ldaa #$80		; carried out of the top: 1.0 of the next binade
	staa FACM
	ldx EXPW
	inx
	stx EXPW
.clear	clr FACX
.range	ldd EXPW
	tsta
	bmi FZERO
	bne OVERR
	tstb
	beq FZERO
	stab FAC
	rts

	code
; FAC = 0.
FZERO	clra
	staa FAC
	staa FACS
	staa FACX
	rts

	code
OVERR	ldab #FPOV
	jmp FPERR

	code
; Shifts the 40-bit block at X right by B bits; A returns nonzero when any
; 1 bit fell off the end.
SHRX	clr STK
.byte	cmpb #8
	bcs .bits
	ldaa 4,x
	oraa STK
	staa STK
	ldaa 3,x
	staa 4,x
	ldaa 2,x
	staa 3,x
	ldaa 1,x
	staa 2,x
	ldaa 0,x
	staa 1,x
	clr 0,x
	subb #8
	bra .byte
.bits	tstb
	beq .done
.bit	lsr 0,x
	ror 1,x
	ror 2,x
	ror 3,x
	ror 4,x
	bcc .kept
	ldaa #$FF
	staa STK
.kept	decb
	bne .bit
.done	ldaa STK
	rts

; ---- the four operations --------------------------------------------------

	code
FSUB	ldaa FACS
	eora #$80
	staa FACS
	code
FADD	ldab ARG
	bne .arg
	rts			; x + 0
.arg	ldaa FAC
	bne .both
	jmp FCOPYF		; 0 + x
.both	sba
	bcc .aligned
	jsr FSWAP		; FAC is always the one of larger exponent
	ldaa FAC
	suba ARG
.aligned cmpa #40
	bls .shift
	rts			; ARG is below FAC's rounding
.shift	tab
	ldx ARGM
	stx BLK
	ldx ARGM+2
	stx BLK+2
	clr BLK+4
	ldx #BLK
	jsr SHRX
	tsta
	beq .exact
	ldaa BLK+4		; the lost bits count as one below the last
	oraa #1
	staa BLK+4
.exact	ldaa FACS
	eora ARGS
	bmi .differ
	ldaa BLK+4
	staa FACX
	ldd FACM+2
	addd BLK+2
	std FACM+2
	ldd FACM
	adcb BLK+1
	adca BLK
	std FACM
	bcc .normal
	ror FACM
	ror FACM+1
	ror FACM+2
	ror FACM+3
	ror FACX
	bcc .carried
	ldaa FACX
	oraa #1
	staa FACX
.carried ldab FAC
	clra
	addd #1
	bra NORMD2
.differ	clra
	suba BLK+4
	staa FACX
	ldd FACM+2
	sbcb BLK+3
	sbca BLK+2
	std FACM+2
	ldd FACM
	sbcb BLK+1
	sbca BLK
	std FACM
	bcc .normal
	ldd #0			; equal exponents, ARG larger: negate
	subd FACM+2
	std FACM+2
	ldd #0
	sbcb FACM+1
	sbca FACM
	std FACM
	ldaa FACS
	eora #$80
	staa FACS
.normal	ldab FAC
	clra
NORMD2	jmp NORMD

	code
; The product's 64 bits are formed a byte of FAC at a time, lowest first,
; in BLK; the bytes that drop out below only matter as nonzero.
FMUL	ldaa FAC
	beq FZERO2
	ldab ARG
	beq FZERO2
	tab
	clra
	addb ARG
	adca #0
	subd #128
	std EXPW
	ldaa FACS
	eora ARGS
	staa FACS
	ldd #0
	std BLK
	std BLK+2
	staa BLK+4
	staa STK
	ldaa #4
	staa FTMP
.byte	ldab FACM+3
	beq .shift		; whole numbers have many 0 bytes
	ldx #ARGM+3
.mul	ldaa 0,x
	beq .next
	ldab FACM+3
	mul
	addd BLK-ARGM,x
	std BLK-ARGM,x
	bcc .next
	pshx
.carry	dex
	inc BLK-ARGM,x
	beq .carry
	pulx
.next	dex
	cpx #ARGM-1
	bne .mul
.shift	ldd FACM+1		; the next byte of FAC down into FACM+3
	std FACM+2
	ldaa FACM
	staa FACM+1
	dec FTMP
	beq .formed
	ldaa BLK+4
	oraa STK
	staa STK
	ldd BLK+2
	std BLK+3
	ldd BLK
	std BLK+1
	clr BLK
	bra .byte
.formed	ldd BLK
	std FACM
	ldd BLK+2
	std FACM+2
	ldaa BLK+4
	tst STK
	beq .exact
	oraa #1
.exact	staa FACX
	ldd EXPW
	jmp NORMD
	code
FZERO2	jmp FZERO

	code
; Restoring division, one quotient bit a step: the remainder in BLK+1..4
; (a 33rd bit shifted out of it means it holds more than the divisor), the
; divisor moved to ARGM, the quotient bits gathered in STK behind a marker
; bit and stored a byte at a time into FACM..FACM+3 and FACX. A divisor
; that is a power of two only moves the exponent.
FDIV	ldaa FAC
	bne .divisor
	ldab #FPDZ
	jmp FPERR
.divisor ldab ARG
	beq FZERO2
	clra
	addd #129
	subb FAC
	sbca #0
	std EXPW
	ldaa FACS
	eora ARGS
	staa FACS
	ldd FACM+2
	bne .long
	ldd FACM
	subd #$8000
	bne .long
	ldd ARGM
	std FACM
	ldd ARGM+2
	std FACM+2
	ldd EXPW
	jmp NORMD
.long	ldd ARGM
	std BLK+1
	ldd ARGM+2
	std BLK+3
	ldd FACM
	std ARGM
	ldd FACM+2
	std ARGM+2
	ldx #FACM
	ldaa #1
	staa STK
	ldd BLK+3		; a dividend below the divisor is doubled first,
	subd ARGM+2		; so that the quotient lies in [1,2)
	ldd BLK+1
	sbcb ARGM+1
	sbca ARGM
	bcc .step
	ldd EXPW
	subd #1
	std EXPW
	bra .double
.step	ldd BLK+3
	subd ARGM+2
	std FTMP
	ldd BLK+1
	sbcb ARGM+1
	sbca ARGM
	bcs .zero
	std BLK+1
	ldd FTMP
	hole $EBC7,3
	std BLK+3
.one	sec
.bit	rol STK
	bcc .double
	ldaa STK		; eight bits: a byte of the quotient
	staa 0,x
	inx
	cpx #FACS
	bne .more
	inx			; the last byte goes past the sign
.more	cpx #FACX+1
	beq .formed
	ldaa #1
	staa STK
.double	asl BLK+4
	rol BLK+3
	rol BLK+2
	rol BLK+1
	bcc .step
	ldd BLK+3		; 33 bits: more than the divisor
	subd ARGM+2
	std BLK+3
	ldd BLK+1
	sbcb ARGM+1
	sbca ARGM
	std BLK+1
	bra .one
.zero	clc
	bra .bit
.formed	ldaa BLK+1
	oraa BLK+2
	oraa BLK+3
	oraa BLK+4
	beq .exact
	ldaa FACX
	oraa #1
	staa FACX
.exact	ldd EXPW
	jmp NORMD

; ---- comparison and sign ---------------------------------------------------

	code
FCMP	ldab 0,x
	beq FSGNB		; against 0: FAC's sign
	ldaa FAC
	bne .both
	ldab 1,x		; 0 against a number: the opposite of its sign
	bmi .greater
	ldab #$FF
	rts
.both	ldaa FACS
	eora 1,x
	bmi FSGNB		; signs differ: FAC's sign decides
	ldaa FAC
	cmpa 0,x
	bne .differ
	ldab 1,x
	orab #$80
	ldaa FACM
	cba
	bne .differ
	ldaa FACM+1
	cmpa 2,x
	bne .differ
	ldaa FACM+2
	cmpa 3,x
	bne .differ
	ldaa FACM+3
	cmpa 4,x
	bne .differ
	clrb
	rts
.differ	ldab #1			; C set: |FAC| is the smaller
	bcc .sign
	negb
.sign	tst FACS
	bpl .done
	negb
.done	tstb
	rts
.greater ldab #1
	rts

	code
; B = -1, 0 or 1 as FAC's sign, with Z and N.
FSGNB	clrb
	ldaa FAC
	beq .done
	ldab #1
	tst FACS
	bpl .done
	negb
.done	tstb
	rts

	code
FSGN	bsr FSGNB
	clra
	tstb
	bpl FFROMD
	deca
	bra FFROMD

	code
FNEG	ldaa FACS
	eora #$80
	staa FACS
	rts

	code
FABS	clr FACS
	rts

; ---- integers ----------------------------------------------------------------

	code
FFROMA	clra
	code
FFROMD	std FACM
	anda #$80
	staa FACS
	beq .positive
	ldd #0
	subd FACM
	std FACM
.positive ldd #0
	std FACM+2
	staa FACX
	ldd #144
	jmp NORMD

	code
; BLK's top 32 bits plus one.
BLKINC	ldd BLK+2
	addd #1
	std BLK+2
	ldd BLK
	adcb #0
	adca #0
	std BLK
	rts

	code
; BLK = FAC's integer part (magnitude, 32 bits) and BLK+4 the 8 bits below
; it; A nonzero when FAC has a fraction. C set when FAC is 2^32 or more.
INTBLK	ldd FACM
	std BLK
	ldd FACM+2
	std BLK+2
	ldaa FACX
	staa BLK+4
	ldab #160
	subb FAC
	bcs .big
	cmpb #40
	bls .shift
	ldab #40
.shift	ldx #BLK
	jsr SHRX
	oraa BLK+4
	clc
.big	rts

	code
FTOD	ldab FAC
	cmpb #128
	bhi .whole
	clra			; below 1
	clrb
	rts
	gap $ECE2,4
.whole	ldaa #144
	suba FAC		; the bits below the point
	bcs .fc			; 65536 or more
	cmpa #8
	bcs .bits
	suba #8
	staa FTMP
	ldab FACM
	clra
	bra .count
.bits	staa FTMP
	ldd FACM
.count	dec FTMP
	bmi .shifted
	lsra
	rorb
	bra .count
.shifted tst FACS
	bmi .negative
	tsta
	bmi .fc
	rts
.negative tsta
	bpl .negate
	cmpa #$80		; -32768 is the one of its size
	bne .fc
	tstb
	bne .fc
.negate	nega
	negb
	sbca #0
	rts
.fc	jmp FCERR

	code
FINT	ldaa FAC
	beq .done
	cmpa #160
	bcc .done		; no fraction bits left
	cmpa #129
	bcc .part
	tst FACS		; below 1: 0 or -1
	bpl .zero
	ldd #-1
	jmp FFROMD
.part	jsr INTBLK
	tst FACS
	bpl .whole
	tsta
	beq .whole
	jsr BLKINC		; a negative number with a fraction: one further down
.whole	ldd BLK
	std FACM
	ldd BLK+2
	std FACM+2
	clr FACX
	ldd #160
	jmp NORMD
.zero	jmp FZERO
.done	rts

	code
FCERR	ldab #FPFC
	jmp FPERR

; ---- decimal input ---------------------------------------------------------

	code
FSKIP	ldaa 0,x
	cmpa #' '
	bne .done
	inx
	bra FSKIP
.done	rts

	code
; FINN = FINN * 10 + A.
MUL10	staa FTMP
	ldx #FINN+4
.byte	ldaa 0,x
	ldab #10
	mul
	addb FTMP
	adca #0
	stab 0,x
	staa FTMP
	dex
	cpx #FINN-1
	bne .byte
	rts

	code
FIN	ldd #0
	std FINN
	std FINN+2
	staa FINN+4
	staa FINE
	staa FINX
	staa FINF
	jsr FSKIP
	cmpa #'-'
	bne .plus
	ldab #$80
	stab FINF
	bra .signed
.plus	cmpa #'+'
	bne .next
.signed	inx
.next	jsr FSKIP
	cmpa #'.'
	bne .digit
	ldab FINF
	bitb #$40
	bne .letter		; a second point ends the number
	orab #$40
	stab FINF
	inx
	bra .next
.digit	suba #'0'
	cmpa #9
	bhi .letter
	inx
	ldab FINN
	cmpb #$19
	bcc .drop		; no room for another digit: only its place counts
	stx FINP
	bsr MUL10
	ldx FINP
	ldab FINF
	bitb #$40
	beq .next
	dec FINE
	bra .next
.drop	ldab FINF
	bitb #$40
	bne .next
	inc FINE
	bra .next
.letter	cmpa #'E'-'0'
	bne .end
	inx
	jsr FSKIP
	cmpa #'+'
	beq .esign
	cmpa #$A7		; the tokens of + and -, as a stored line has them
	beq .esign
	cmpa #'-'
	beq .eminus
	cmpa #$A8
	bne .edigit
.eminus	inc FINF
.esign	inx
.edigit	jsr FSKIP
	suba #'0'
	cmpa #9
	bhi .eend
	inx
	ldab FINX
	cmpb #10
	bcc .huge
	psha
	ldaa #10
	mul
	pula
	aba
	staa FINX
	bra .edigit
.huge	ldaa #99		; far outside the range either way
	staa FINX
	bra .edigit
.eend	ldab FINX
	ldaa FINF
	lsra
	bcc .eplus
	negb
.eplus	addb FINE
	bvc .sum
	ldab #127		; far outside the range: keep the sign of the sum
	bcc .sum
	ldab #-128
.sum	stab FINE
.end	stx FINP
	ldd FINN
	std FACM
	ldd FINN+2
	std FACM+2
	ldaa FINN+4
	staa FACX
	ldd #168
	jsr NORMD
	ldab FINE
	bsr SCALE10
	ldaa FINF
	anda #$80
	staa FACS
	ldx FINP
	rts

	code
; FAC = FAC * 10^B (B signed), in steps of at most 10^32.
SCALE10	tst FAC
	beq .done
	stab S10K
.again	ldab S10K
	beq .done
	bpl .size
	negb
.size	cmpb #32
	bls .step
	ldab #32
.step	pshb
	ldx #S10T
	jsr FSTFAC
	pulb
	pshb
	bsr POW10
	ldx #S10T
	jsr FLDARG
	pulb
	tst S10K
	bmi .divide
	negb
	addb S10K
	stab S10K
	jsr FMUL
	bra .again
.divide	addb S10K
	stab S10K
	jsr FDIV
	bra .again
.done	rts

	code
; FAC = 10^B, B 0..63, from the powers 10^1, 10^2, 10^4 ... 10^32.
POW10	stab P10K
	ldx #FONE
	jsr FLDFAC
	ldx #P10TAB
.bit	lsr P10K
	bcc .skip
	stx P10P
	jsr FMULX
	ldx P10P
.skip	ldab #5
	abx
	tst P10K
	bne .bit
	rts

	code
FONE	db $81,$00,$00,$00,$00
	code
P10TAB	db $84,$20,$00,$00,$00	; 1E1
	db $87,$48,$00,$00,$00	; 1E2
	db $8E,$1C,$40,$00,$00	; 1E4
	db $9B,$3E,$BC,$20,$00	; 1E8
	db $B6,$0E,$1B,$C9,$BF	; 1E16
	db $EB,$1D,$C5,$AD,$A8	; 1E32

; ---- decimal output --------------------------------------------------------

	code
; Writes A at the output position.
EMIT	ldx FINP
	staa 0,x
	inx
	stx FINP
	rts

	code
; Writes the digit A, then the point when it was the last before it.
EMITD	jsr EMIT
	dec FOC
	bne .done
	ldaa #'.'
	jsr EMIT
.done	rts

	code
; The number is scaled by a power of ten to nine digits before the point,
; keeping the 8 bits below the mantissa (NORND) so that the digits come
; from the full product, then rounded to an integer. A guess too low shows
; as 999999999.5 or more and is raised; a guess too high shows as less than
; 99999999.95 and is lowered once, after which a 1000000000 from the
; rounding is read as 100000000 of the next power.
FOUT	pshx
	stx FINP
	ldaa #' '
	ldab FAC		; a zero left with its sign set (LOG(1)) is no -0
	beq .sign
	tst FACS
	bpl .sign
	ldaa #'-'
.sign	jsr EMIT
	ldab FAC
	bne .nonzero
	ldaa #'0'
	jsr EMIT
	jmp .finish
	gap $EF0D,3
.nonzero clr FACS
	ldaa #77		; log10(2) * 256: a first guess at the exponent
	mul
	subd #128*77
	staa FOE
	pshx			; 5 bytes for the number
	pshx
	psha
	tsx
	jsr FSTFAC
	inc NORND
	clr FOC			; set once lowered
.scale	tsx
	jsr FLDFAC
	ldab #8
	subb FOE
	jsr SCALE10
	tst FOC
	bne .scaled
	ldx #F1E9
	jsr FCMP
	bmi .high
	inc FOE
	bra .scale
	gap $EF47,3
.high	ldx #F1E8
	jsr FCMP
	bpl .scaled
	dec FOE
	inc FOC
	bra .scale
.scaled	clr NORND
	pula
	pulx
	pulx
	jsr INTBLK
	ldaa BLK+4		; round half up
	bpl .rounded
	jsr BLKINC
	ldd BLK+2
	subd #1000000000 & $FFFF
	bne .rounded
	ldd BLK
	subd #1000000000 >> 16
	bne .rounded
	ldd #100000000 >> 16
	std BLK
	ldd #100000000 & $FFFF
	std BLK+2
	inc FOE
.rounded ldab FOE
	cmpb #9
	bge .exp
	cmpb #-2
	blt .exp
	incb			; digits before the point
	stab FOC
	bgt .digits
	ldaa #'.'
	jsr EMIT
.zeros	ldab FOC
	beq .digits
	ldaa #'0'
	jsr EMIT
	inc FOC
	bra .zeros
.exp	ldaa #1
	staa FOC
.digits	ldx #DECTAB
.digit	ldab #'0'
	stab STK
.count	ldd BLK+2
	subd 2,x
	std FTMP
	ldd BLK
	sbcb 1,x
	sbca 0,x
	bcs .put
	std BLK
	ldd FTMP
	std BLK+2
	inc STK
	bra .count
.put	pshx
	ldaa STK
	jsr EMITD
	pulx
	inx
	inx
	inx
	inx
	cpx #DECTAB+32
	bne .digit
	ldaa BLK+3
	adda #'0'
	jsr EMITD
	ldx FINP		; no trailing zeros after the point, no bare point
.strip	dex
	ldaa 0,x
	cmpa #'0'
	beq .strip
	cmpa #'.'
	beq .cut
	inx
.cut	stx FINP
	ldab FOE
	cmpb #9
	bge .e
	cmpb #-2
	bge .finish
.e	ldaa #'E'
	jsr EMIT
	ldaa #'+'
	tstb
	bpl .esign
	negb
	ldaa #'-'
.esign	jsr EMIT
	ldaa #'0'-1
.tens	inca
	subb #10
	bcc .tens
	addb #'0'+10
	jsr EMIT
	tba
	jsr EMIT
.finish	ldx FINP
	clr 0,x
	pulx
	rts

	code
F1E9	db $9E,$6E,$6B,$27,$FE	; 999999999.5
	code
F1E8	db $9B,$3E,$BC,$1F,$FF	; 99999999.96875, the first number above 99999999.95
	code
DECTAB	dl 100000000,10000000,1000000,100000,10000,1000,100,10

; ---- random numbers --------------------------------------------------------

	code
; A 32-bit Galois shift register (taps 32, 30, 26, 25: every state but 0
; comes round once in 2^32 - 1) stepped 32 times a number; the number is
; the state read as a fraction.
FRND	ldaa FAC
	beq .last
	tst FACS
	bpl .next
	ldd FACM		; a new start from the number's bits
	eora FAC
	std RNDSEED
	ldd FACM+2
	std RNDSEED+2
.next	ldd RNDSEED
	bne .live
	ldd RNDSEED+2
	bne .live
	inc RNDSEED+3		; a state of 0 would stay 0
.live	ldab #32
.step	lsr RNDSEED
	ror RNDSEED+1
	ror RNDSEED+2
	ror RNDSEED+3
	bcc .kept
	ldaa RNDSEED
	eora #$A3
	staa RNDSEED
.kept	decb
	bne .step
.last	ldd RNDSEED
	std FACM
	ldd RNDSEED+2
	std FACM+2
	clr FACX
	clr FACS
	ldd #128
	jmp NORMD

	code
; ---- the functions -----------------------------------------------------------
; Temporary numbers live on the stack: three pushes make room for one, and
; TSX then points at it.

; FAC = P(FAC): X points at the count n, then the n + 1 coefficients,
; highest power first.
POLY	stx PLP
	ldx #PLX
	jsr FSTFAC
	ldx PLP
	ldab 0,x
	stab PLN
	inx
	stx PLP
	jsr FLDFAC
.term	ldx #PLX
	jsr FMULX
	ldx PLP
	ldab #5
	abx
	stx PLP
	jsr FADDX
	dec PLN
	bne .term
	rts

	code
; FAC = FAC * P(FAC^2), the table at X as for POLY.
OPOLY	pshx
	pshx
	pshx
	psha
	tsx
	jsr FSTFAC
	jsr FCOPYA
	jsr FMUL
	tsx
	ldx 5,x
	bsr POLY
	tsx
	jsr FMULX
	pula
	pulx
	pulx
	pulx
	rts

	code
; Newton's steps y = (y + x / y) / 2 from y = the mantissa with half the
; exponent (within a factor 1.5 of the root): four give the format's
; precision.
FSQR	ldaa FAC
	beq .done
	tst FACS
	bpl .root
	jmp FCERR
.root	pshx			; x
	pshx
	psha
	tsx
	jsr FSTFAC
	pshx			; y
	pshx
	psha
	ldab FAC
	subb #127
	asrb
	addb #128
	stab FAC
	ldaa #4
	staa PLN
.step	tsx
	jsr FSTFAC
	ldab #5
	abx
	jsr FDIVX
	tsx
	jsr FADDX
	dec FAC
	dec PLN
	bne .step
	jmp POP10
.done	rts

	code
; ln x = e ln 2 + ln m with x = m 2^e, m in [sqrt(2)/2, sqrt(2)), and
; ln m = 2 atanh(s), s = (m - 1) / (m + 1).
FLOG	ldaa FAC
	beq .fc
	tst FACS
	bpl .positive
.fc	jmp FCERR
.positive ldab FAC
	subb #128
	ldaa #128
	ldx FACM
	cpx #$B505
	bcc .upper
	decb
	inca
.upper	staa FAC
	pshb			; e
	pshx			; m, then -ln m
	pshx
	psha
	tsx
	jsr FSTFAC
	ldx #FONE
	jsr FADDX
	ldx #PLX
	jsr FSTFAC
	tsx
	jsr FLDFAC
	ldx #FONE
	jsr FSUBX
	jsr FCOPYA
	ldx #PLX
	jsr FLDFAC
	jsr FDIV
	ldx #LOGTAB
	jsr OPOLY
	tsx
	jsr FSTFAC
	ldab 5,x
	clra
	tstb
	bpl .e
	deca
.e	jsr FFROMD
	ldx #FLN2
	jsr FMULX
	jsr FCOPYA
	tsx
	jsr FLDFAC
	jsr FSUB
	pula
	pulx
	pulx
	pula
	rts

	code
; e^x = 2^n e^r with n the integer nearest x / ln 2 and r = x - n ln 2,
; ln 2 taken in two parts so that n times the first is exact.
FEXP	ldab FAC
	cmpb #128+8
	bcs .range
	tst FACS		; |x| >= 128
	bmi .zero
	jmp OVERR
.zero	jmp FZERO
.range	pshx			; x, then x - n ln 2
	pshx
	psha
	tsx
	jsr FSTFAC
	ldx #FINVLN2
	jsr FMULX
	ldx #FHALF
	jsr FADDX
	jsr FINT
	jsr FTOD
	pshb			; n
	psha
	pshx			; n as a number
	pshx
	psha
	tsx
	jsr FSTFAC
	ldx #FLN2HI
	jsr FMULX
	tsx
	ldab #7
	abx
	jsr FSUBX
	tsx
	ldab #7
	abx
	jsr FSTFAC
	tsx
	jsr FLDFAC
	ldx #FLN2LO
	jsr FMULX
	tsx
	ldab #7
	abx
	jsr FSUBX
	ldx #EXPTAB
	jsr POLY
	pula
	pulx
	pulx
	pula
	pulb
	std FTMP
	pula
	pulx
	pulx
	ldab FAC
	clra
	addd FTMP
	jmp NORMD

	code
; sin x is +-sin r or +-cos r with r = x - n pi/2, n the integer nearest
; x / (pi/2) and its last two bits the quadrant (one more for COS); pi/2 is
; taken in two parts so that n times the first is exact.
FCOS	ldab #1
	bra TRIG
FSIN	clrb
TRIG	pshb			; the quadrant
	pshx			; x, then x - n times the first part
	pshx
	psha
	tsx
	jsr FSTFAC
	ldx #F2OVPI
	jsr FMULX
	ldx #FHALF
	jsr FADDX
	jsr FINT		; n
	jsr INTBLK
	ldaa BLK+3
	bcc .low
	clra
.low	tst FACS
	bpl .add
	nega
.add	tsx
	adda 5,x
	staa 5,x
	pshx			; n
	pshx
	psha
	tsx
	jsr FSTFAC
	ldx #FPI2HI
	jsr FMULX
	tsx
	ldab #5
	abx
	jsr FSUBX
	tsx
	ldab #5
	abx
	jsr FSTFAC
	tsx
	jsr FLDFAC
	ldx #FPI2LO
	jsr FMULX
	tsx
	ldab #5
	abx
	jsr FSUBX
	pula
	pulx
	pulx
	tsx
	ldaa 5,x
	lsra
	bcs .cos
	ldx #SINTAB
	jsr OPOLY
	bra .sign
.cos	jsr FCOPYA
	jsr FMUL
	ldx #COSTAB
	jsr POLY
.sign	pula
	pulx
	pulx
	pula
	anda #2
	beq .done
	jmp FNEG
.done	rts

	code
FTAN	pshx			; x
	pshx
	psha
	tsx
	jsr FSTFAC
	jsr FSIN
	pshx			; sin x
	pshx
	psha
	tsx
	jsr FSTFAC
	ldab #5
	abx
	jsr FLDFAC
	jsr FCOS
	tsx
	jsr FDIVX
	jmp POP10

	code
; atan x for x > 1 is pi/2 - atan(1/x); above 2 - sqrt(3) (tan 15 degrees)
; it is pi/6 + atan t with t = (x sqrt(3) - 1) / (x + sqrt(3)).
FATN	ldaa FACS
	psha			; the sign
	clr FACS
	clrb
	pshb			; bit 0: inverted; bit 1: pi/6 added
	ldx #FONE
	jsr FCMP
	ble .inside
	ldx #FONE
	jsr FDIVX
	tsx
	inc 0,x
.inside	ldx #FTAN15
	hole $F2C7,3
	jsr FCMP
	ble .small
	tsx
	inc 0,x
	inc 0,x
	ldx #PLX
	jsr FSTFAC
	ldx #FSQRT3
	jsr FADDX
	pshx			; x + sqrt(3)
	pshx
	psha
	tsx
	jsr FSTFAC
	ldx #PLX
	jsr FLDFAC
	ldx #FSQRT3
	jsr FMULX
	ldx #FONE
	jsr FSUBX
	jsr FNEG
	jsr FCOPYA
	tsx
	jsr FLDFAC
	jsr FDIV
	pula
	pulx
	pulx
	hole $F30B,3
.small	ldx #ATNTAB
	jsr OPOLY
	tsx
	ldaa 0,x
	anda #2
	beq .near
	ldx #FPI6
	jsr FADDX
.near	pula
	lsra
	bcc .signed
	ldx #FPI2
	jsr FSUBX
.signed	pula
	staa FACS
	rts

	code
; Whole powers below 32768 by squaring, exact whenever the result fits
; (x^-n is 1 / x^n); others as e^(y ln x), for x > 0 only.
FPOW	ldaa FAC
	bne .exponent
	ldx #FONE		; x^0 = 1
	jmp FLDFAC
.exponent ldab ARG
	bne .base
	tst FACS
	bmi .dz
	jmp FZERO		; 0^y = 0
.dz	ldab #FPDZ
	jmp FPERR
.base	jsr FSWAP
	pshx			; x, then x^(2^i)
	pshx
	psha
	tsx
	jsr FSTFAC
	jsr FSWAP
	pshx			; y, then the product
	pshx
	psha
	tsx
	jsr FSTFAC
	ldab FAC
	cmpb #128+16
	bcc .real
	jsr FINT
	tsx
	jsr FCMP
	bne .real
	jsr FTOD
	clr PLN
	tsta
	bpl .count
	inc PLN
	nega
	negb
	sbca #0
.count	std PLP
	ldx #FONE
	jsr FLDFAC
	tsx
	jsr FSTFAC
.bit	lsr PLP
	ror PLP+1
	bcc .square
	tsx
	jsr FLDFAC
	ldab #5
	abx
	jsr FMULX
	tsx
	jsr FSTFAC
.square	ldd PLP
	beq .whole
	tsx
	ldab #5
	abx
	jsr FLDFAC
	jsr FCOPYA
	jsr FMUL
	tsx
	ldab #5
	abx
	jsr FSTFAC
	bra .bit
.whole	tsx
	jsr FLDFAC
	tst PLN
	beq POP10
	ldx #FONE
	jsr FDIVX
	bra POP10
.real	tsx
	ldab #5
	abx
	jsr FLDFAC
	tst FACS
	bpl .log
	jmp FCERR
.log	jsr FLOG
	tsx
	jsr FMULX
	jsr FEXP
; Drops the two 5-byte numbers on top of the stack and returns, for the
; power above and the functions that jump here.
POP10	tsx
	ldab #10
	abx
	txs
	rts

FHALF	db $80,$00,$00,$00,$00	; 0.5
FLN2	db $80,$31,$72,$17,$F8	; ln 2
FLN2HI	db $80,$31,$72,$17,$00	; ln 2, its first 24 bits
FLN2LO	db $68,$77,$D1,$CF,$7A	; ln 2, the rest
FINVLN2	db $81,$38,$AA,$3B,$29	; 1 / ln 2
F2OVPI	db $80,$22,$F9,$83,$6E	; 2 / pi
FPI2HI	db $81,$49,$0F,$00,$00	; pi/2, its first 16 bits
FPI2LO	db $71,$5A,$A2,$21,$69	; pi/2, the rest
FPI2	db $81,$49,$0F,$DA,$A2	; pi/2
FPI6	db $80,$06,$0A,$91,$C1	; pi/6
FSQRT3	db $81,$5D,$B3,$D7,$43	; sqrt(3)
FTAN15	db $7F,$09,$30,$A2,$F5	; 2 - sqrt(3)

; Polynomials fitted for the least greatest relative error over their
; ranges (Remez), in the count-then-coefficients form of POLY.
; 2 atanh(s) / s as a polynomial in s^2, |s| <= 0.1716 (relative error 5E-12)
LOGTAB	db 4
	db $7E,$71,$7B,$31,$E7	; 0.235821513845
	db $7F,$12,$1C,$6B,$CA	; 0.285373085371
	db $7F,$4C,$CD,$3D,$45	; 0.40000335191
	db $80,$2A,$AA,$AA,$7F	; 0.666666656455
	db $82,$00,$00,$00,$00	; 2
; e^r, |r| <= ln(2)/2 (5E-11)
EXPTAB	db 7
	db $74,$4F,$47,$70,$8C	; 0.000197676716856
	db $77,$36,$CA,$AA,$F2	; 0.00139458977463
	db $7A,$08,$89,$85,$78	; 0.00833356889852
	db $7C,$2A,$AA,$40,$DF	; 0.0416662725519
	db $7E,$2A,$AA,$A9,$A8	; 0.166666651638
	db $80,$00,$00,$00,$21	; 0.500000007715
	db $81,$00,$00,$00,$00	; 1.00000000021
	db $81,$00,$00,$00,$00	; 1
; sin(r) / r as a polynomial in r^2, |r| <= pi/4 (9E-12)
SINTAB	db 4
	db $6E,$36,$5B,$B5,$56	; 2.7173494656e-06
	db $74,$D0,$07,$9C,$BA	; -0.000198392615536
	db $7A,$08,$88,$84,$3C	; 0.0083333293291
	db $7E,$AA,$AA,$AA,$A7	; -0.166666666442
	db $81,$00,$00,$00,$00	; 1
; cos(r) as a polynomial in r^2, |r| <= pi/4 (2E-13)
COSTAB	db 5
	db $6B,$91,$E2,$E9,$E7	; -2.71734560935e-07
	db $71,$50,$07,$66,$75	; 2.47989782271e-05
	db $77,$B6,$0B,$59,$F0	; -0.00138888810014
	db $7C,$2A,$AA,$AA,$A4	; 0.0416666665673
	db $80,$80,$00,$00,$00	; -0.499999999996
	db $81,$00,$00,$00,$00	; 1
; atan(t) / t as a polynomial in t^2, |t| <= 2 - sqrt(3) (5E-12)
ATNTAB	db 5
	db $7D,$9C,$62,$56,$40	; -0.076359437793
	db $7D,$61,$4C,$73,$E5	; 0.110009103226
	db $7E,$92,$3F,$04,$BF	; -0.142818521649
	db $7E,$4C,$CC,$A4,$DB	; 0.199999404788
	db $7F,$AA,$AA,$AA,$91	; -0.333333330343
	db $81,$00,$00,$00,$00	; 1

	code
