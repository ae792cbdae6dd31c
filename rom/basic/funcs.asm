; ---- functions -------------------------------------------------------------------
; Entered with TXTPTR on the token (0xB1..0xC8); each leaves its value as
; a primary does.

	code
func	suba #TKSGN
	asla
	tab
	ldx #fntab
	abx
	ldx 0,x
	jmp 0,x

	code
fntab	dw fnsgn		; $B1 SGN
	dw fnint		; $B2 INT
	dw fnabs		; $B3 ABS
	dw fnusr		; $B4 USR
	dw fnrnd		; $B5 RND
	dw fnsqr		; $B6 SQR
	dw fnlog		; $B7 LOG
	dw fnexp		; $B8 EXP
	dw fnsin		; $B9 SIN
	dw fncos		; $BA COS
	dw fntan		; $BB TAN
	dw fnpeek		; $BC PEEK
	dw fnlen		; $BD LEN
	dw fnstr		; $BE STR$
	dw fnval		; $BF VAL
	dw fnasc		; $C0 ASC
	dw fnchr		; $C1 CHR$
	dw fnleft		; $C2 LEFT$
	dw fnright		; $C3 RIGHT$
	dw fnmid		; $C4 MID$
	dw fnpoint		; $C5 POINT
	dw fnvarptr		; $C6 VARPTR
	dw fninkey		; $C7 INKEY$
	dw fnmem		; $C8 MEM
	if * - fntab != 2 * (TKMEM - TKSGN + 1)
	fail the function table is not one entry per function token
	endc

; '(' numeric expression ')' after the token.
	code
parnum	jsr chrget
	ldab #'('
	jsr synchr
	jsr frmnum
	jmp parend

; '(' string expression ')' after the token.
parstr	jsr chrget
	ldab #'('
	jsr synchr
	jsr frmstr
	jmp parend

	code
fnsgn	bsr parnum
	jmp FSGN
fnint	bsr parnum
	jmp FINT
fnabs	bsr parnum
	jmp FABS
fnsqr	bsr parnum
	jmp FSQR
fnlog	bsr parnum
	jmp FLOG
fnexp	bsr parnum
	jmp FEXP
fnsin	bsr parnum
	jmp FSIN
fncos	bsr parnum
	jmp FCOS
fntan	bsr parnum
	jmp FTAN
fnusr	bsr parnum
	jsr USRHOOK
	clr VALTYP
	rts
fnpeek	bsr parnum
	jsr getadr
	std TA
	ldx TA
	ldab 0,x
	jmp FFROMA
fnlen	bsr parstr
	ldab STRLEN
fbyte	clr VALTYP
	jmp FFROMA
fnasc	bsr parstr
	tst STRLEN
	beq .fc
	ldx STRADR
	ldab 0,x
	bra fbyte
.fc	jmp fcerror

; RND(n): 1..n for n > 0, a fraction for 0, a new sequence for n < 0.
	code
fnrnd	bsr parnum
	tst FACEXP
	beq .fraction
	tst FACSGN
	bmi .seed
	ldx #CMPTMP
	jsr FSTFAC
	ldx #c1
	jsr FLDFAC
	jsr FRND
	ldx #CMPTMP
	jsr FLDARG
	jsr FMUL
	jsr FINT
	ldx #c1
	jsr FLDARG
	jmp FADD
.fraction ldx #c1
	jsr FLDFAC
.seed	jmp FRND

	code
fnmem	jsr chrget
	ldd STRBOT
	subd ARYEND
	subd #13
	bcc ufromd
	ldd #0
; Unsigned D into FAC.
ufromd	clr VALTYP
	tsta
	bpl .small
	anda #$7F
	jsr FFROMD
	ldx #c32768
	jsr FLDARG
	jmp FADD
.small	jmp FFROMD

	code
fnvarptr	jsr chrget
	ldab #'('
	jsr synchr
	jsr ptrget
	jsr parend
	ldd VARPNT		; signed, as programs expect: negative above 32767
	clr VALTYP
	jmp FFROMD

; ---- string functions ----------------------------------------------------------

	code
fnstr	jsr parnum
	ldx #NUMBUF
	jsr FOUT
	stx TA
	clrb
.len	tst 0,x
	beq .got
	inx
	incb
	bra .len
.got	ldx TA
; B bytes at X (outside string space) as the current string.
strnew	stx TF
	stab TE
	clr VALTYP		; nothing in string space to keep meanwhile
	jsr stralloc
	stx TD
	stx STRADR
	ldab TE
	stab STRLEN
	clr STRLEN+1
	ldx TF
	jsr copyn
	ldaa #$FF
	staa VALTYP
	rts

	code
fnchr	jsr parnum
	jsr getbyt
	stab TE+1
	ldx #TE+1
	ldab #1
	bra strnew

fnval	jsr parstr
	ldx STRADR
	ldab STRLEN
	stx TA
	ldx #NUMBUF
	stx TD
	cmpb #NUMMAX
	bls .copy
	ldab #NUMMAX
.copy	pshb
	ldx TA
	jsr copyn
	ldx TD
	clr 0,x
	pulb
	ldx #NUMBUF		; FIN passes the blanks before the number
	clr VALTYP
	jmp FIN

; '(' string ',' byte: the string on TEMPS, the byte in B.
	code
strbyt	jsr chrget
	ldab #'('
	jsr synchr
	jsr frmstr
	jsr pushst
	ldab #','
	jsr synchr
	jmp frmbyt

; LEFT$( and RIGHT$(: the string as the current one, B the count, no more
; than its length.
	code
lrarg	bsr strbyt
	pshb
	jsr parend
	jsr popst
	pulb
	cmpb STRLEN
	bls .n
	ldab STRLEN
.n	rts

fnleft	bsr lrarg
	clra
	bra substr

fnright	bsr lrarg
	ldaa STRLEN
	sba
	bra substr

	code
fnmid	jsr strbyt
	tstb
	beq .fc
	decb
	pshb			; offset
	ldab #255
	jsr chrgot
	cmpa #','
	bne .all
	jsr chrget
	jsr frmbyt
.all	pshb			; length wanted
	jsr parend
	jsr popst
	pulb
	stab TE
	pula
	cmpa STRLEN
	bcs .in
	ldaa STRLEN		; past the end: nothing
.in	staa TG
	ldab STRLEN
	subb TG			; what is left after the offset
	cmpb TE
	bls .n
	ldab TE
.n	ldaa TG
	bra substr
.fc	jmp fcerror

; The current string's B bytes from offset A, as a new string.
	code
substr	staa TG
	stab TE
	ldab TE
	jsr stralloc		; the source is the current string: kept by GC
	stx TD
	ldx STRADR
	ldab TG
	abx
	ldab TE
	jsr copyn
	ldab TE
	stab STRLEN
	jmp tdstr

	code
fninkey	jsr chrget
	ldaa INKEYB
	clr INKEYB
	tsta
	bne .key
	jsr KEYIN
	clr $02
.key	clrb
	tsta
	beq .empty
	staa TE+1
	ldx #TE+1
	incb
	jmp strnew
.empty	stab STRLEN
	clr STRLEN+1
	ldaa #$FF
	staa VALTYP
	rts

; ---- string space ----------------------------------------------------------------

; B bytes of string space: X = their address. The garbage collector runs
; when there is no room; ?OS ERROR when there still is none.
	code
stralloc stab TE
	clr GCDONE
.try	ldd STRFRE
	subb TE
	sbca #0
	bcs .full
	std TJ
	subd STRBOT
	bls .full
	ldd TJ
	std STRFRE
	ldx STRFRE
	ldab TE
	rts
.full	tst GCDONE
	bne .os
	inc GCDONE
	jsr garbag
	bra .try
.os	ldab #EROS
	jmp error

; Moves every string in use to the top of string space, highest first.
; A string is in use when a variable, an array element, a temporary or
; the current value points at it; descriptors sharing an address share
; the string.
	code
garbag	ldd MEMSIZ
	addd #1
	std GCTOP
	std GCLIM
.round	ldd #0
	std GCMAX
	std GCDSC
	ldx #gcfind
	stx GCFN
	jsr gcwalk
	ldx GCDSC
	beq .done
	ldab 0,x		; move it just below GCTOP
	clra
	std TB
	ldd GCTOP
	subd TB
	std TB			; new address
	ldd GCMAX
	std TA
	ldab 0,x
	clra
	addd GCMAX
	std TC
	ldd GCTOP
	std TD
	jsr movup
	ldx #gcmove
	stx GCFN
	jsr gcwalk
	ldd TB
	std GCTOP
	ldd GCMAX
	std GCLIM
	bra .round
.done	ldd GCTOP
	std STRFRE
	rts

; The highest string below GCLIM (and in string space) so far.
	code
gcfind	ldx GCX
	tst 0,x
	beq .no
	ldd 2,x
	subd STRFRE
	bcs .no
	ldd 2,x
	subd GCLIM
	bcc .no
	ldd 2,x
	subd GCMAX
	bls .no
	ldd 2,x
	std GCMAX
	stx GCDSC
.no	rts

	code
; Descriptors at the string just moved follow it.
gcmove	ldx GCX
	tst 0,x
	beq .no
	ldd 2,x
	subd GCMAX
	bne .no
	ldd TB
	std 2,x
.no	rts

; Calls GCFN with X on every string descriptor in use.
	code
gcwalk	ldx VARTAB
.simple	cpx ARYTAB
	bcc .arrays
	tst 1,x
	bpl .nexts
	pshx
	inx
	inx
	bsr .visit
	pulx
.nexts	ldab #7
	abx
	bra .simple
.arrays	cpx ARYEND
	bcc .temps
	stx GCA
	ldd GCA
	addd 2,x
	std GCB
	tst 1,x
	bpl .nexta
	ldab 4,x
	aslb
	addb #5
	abx
.elem	cpx GCB
	bcc .nexta
	pshx
	bsr .visit
	pulx
	ldab #5
	abx
	bra .elem
.nexta	ldx GCB
	bra .arrays
.temps	clrb
.temp	cmpb TMPPTR
	bcc .current
	pshb
	ldx #TEMPS
	abx
	bsr .visit
	pulb
	addb #4
	bra .temp
.current tst VALTYP
	beq .done
	ldx #STRLEN
	bsr .visit
.done	rts
.visit	stx GCX
	ldx GCFN
	jmp 0,x

; ---- constants --------------------------------------------------------------------

	code
c1	db $81, $00, $00, $00, $00
c32768	db $90, $00, $00, $00, $00
c65536	db $91, $00, $00, $00, $00
