; ---- expressions ---------------------------------------------------------------
; A number ends in FAC with VALTYP 0, a string in STRLEN/STRADR with VALTYP
; $FF. Operators bind as the machine's: ^, unary minus, * /, + -, the
; comparisons, NOT, AND, OR.

	code
frmevl	clrb
	jmp evalp

frmnum	bsr frmevl
chknum	tst VALTYP
	bne .tm
	rts
.tm	jmp tmerr

	code
frmstr	bsr frmevl
chkstr	tst VALTYP
	beq .tm
	rts
.tm	jmp tmerr

; Expression, then FAC as a signed integer in D.
frmint	bsr frmnum
	jmp FTOD

; Expression, then a byte in B (?FC ERROR above 255 or below 0).
frmbyt	bsr frmnum
getbyt	jsr FTOD
	tsta
	bne .fc
	rts
.fc	jmp fcerror

	code
; Expression, then an address 0..65535 in D (-32768..-1 also accepted).
; From 32768 up the integer part is the mantissa's top 16 bits.
frmadr	bsr frmnum
getadr	ldx #c32768
	jsr FCMP
	bmi .signed
	ldaa FACEXP
	cmpa #$90
	bne .fc
	ldd FACMAN
	rts
.fc	jmp fcerror
.signed	jmp FTOD

; The operator precedence by token 0xA7..0xAD: + - * / ^ AND OR.
	code
opprec	db 5, 5, 6, 6, 8, 2, 1

; Evaluates an expression whose operators bind tighter than B.
	code
evalp	pshb
	jsr stklim		; room for the evaluation's stack?
	subd ARYEND
	subd #32		; a level puts at most 30 bytes there before the next
	bcc .room
	jmp omerr
.room	jsr unary
.loop	jsr chrgot
	tsx
	ldab 0,x		; the precedence that ends this level
	cmpa #TKPLUS
	bcs .done
	cmpa #TKLT
	bhi .done
	cmpa #TKGT
	bcc .rel
	suba #TKPLUS
	staa OPIDX
	ldx #opprec
	pshb
	tab
	abx
	pulb
	ldaa 0,x
	cba
	bls .done
	staa TOK		; the operator's own precedence
	jsr pushl
	ldaa OPIDX
	psha
	jsr chrget
	ldab TOK
	jsr evalp
	pula
	staa OPIDX
	jsr popl
	jsr apply
	bra .loop
.rel	cmpb #4
	bcc .done
	clr RELMSK
.relop	cmpa #TKGT
	bcs .relend
	cmpa #TKLT
	bhi .relend
	suba #TKGT
	tab
	ldaa #1
.shift	tstb
	beq .bit
	asla
	decb
	bra .shift
.bit	oraa RELMSK
	staa RELMSK
	jsr chrget
	bra .relop
.relend	jsr pushl
	ldaa RELMSK
	psha
	ldaa #7			; comparisons after the seven operators
	psha
	ldab #4
	jsr evalp
	pula
	staa OPIDX
	pula
	staa RELMSK
	jsr popl
	jsr apply
	bra .loop
.done	ins
	rts
.om	jmp omerr

; Pushes the left operand under the caller's return address: six bytes of
; FAC then its type 0, or (a string) its descriptor into TEMPS then $FF.
	code
pushl	pulx
	stx TJ
	tst VALTYP
	bne .str
	ldx FACEXP
	pshx
	ldx FACEXP+2
	pshx
	ldx FACEXP+4
	pshx
	clra
	psha
	ldx TJ
	jmp 0,x
.str	jsr pushst
	ldaa #$FF
	psha
	ldx TJ
	jmp 0,x

	code
; The left operand back: into ARG, or left in TEMPS; its type into TOK.
popl	pulx
	stx TJ
	pula
	staa TOK
	tsta
	bne .str
	pulx
	stx ARGEXP+4
	pulx
	stx ARGEXP+2
	pulx
	stx ARGEXP
.str	ldx TJ
	jmp 0,x

; The current string pushed on TEMPS (?ST ERROR when full).
	code
pushst	ldab TMPPTR
	cmpb #TEMPMAX
	bcc .st
	ldx #TEMPS
	abx
	ldd STRLEN
	std 0,x
	ldd STRADR
	std 2,x
	ldab TMPPTR
	addb #4
	stab TMPPTR
	rts
.st	ldab #ERST
	jmp error

; The top of TEMPS popped into the current string.
popst	ldab TMPPTR
	subb #4
	stab TMPPTR
	ldx #TEMPS
	abx
	ldd 0,x
	std STRLEN
	ldd 2,x
	std STRADR
	ldaa #$FF
	staa VALTYP
	rts

; X = the top entry of TEMPS.
toptmp	ldab TMPPTR
	subb #4
	ldx #TEMPS
	abx
	rts

; Applies operator OPIDX to the left operand (ARG or TEMPS, type TOK) and
; the right one (FAC or the current string).
	code
apply	ldaa OPIDX
	cmpa #7
	beq .rel
	ldab TOK
	bne .string
	jsr chknum
	tab
	aslb
	ldx #.ops
	abx
	ldx 0,x
	jmp 0,x
.ops	dw FADD, FSUB, FMUL, FDIV, FPOW, opand, opor
.string	jsr chkstr
	tsta
	bne .tm
	jmp concat
.tm	jmp tmerr
.rel	tst TOK
	bne .strrel
	jsr chknum
	ldx #CMPTMP
	jsr FSTFAC
	jsr argfac
	ldx #CMPTMP
	jsr FCMP
	bra relres
.strrel	jsr chkstr
	jsr strcmp
; B = $FF, 0, 1 for below, equal, above: FAC = -1 when RELMSK holds it.
relres	ldaa #2
	tstb
	beq .bit
	ldaa #1
	tstb
	bpl .bit
	ldaa #4
.bit	anda RELMSK
	beq .false
	ldd #-1
	bra .set
.false	ldd #0
.set	clr VALTYP
	jmp FFROMD

; ARG copied into FAC.
	code
argfac	ldx ARGEXP
	stx FACEXP
	ldx ARGEXP+2
	stx FACEXP+2
	ldx ARGEXP+4
	stx FACEXP+4
	clr FACRND
	rts

; FAC copied into ARG.
facarg	ldx FACEXP
	stx ARGEXP
	ldx FACEXP+2
	stx ARGEXP+2
	ldx FACEXP+4
	stx ARGEXP+4
	rts

	code
opand	bsr intpair
	anda TF
	andb TF+1
	jmp FFROMD
opor	bsr intpair
	oraa TF
	orab TF+1
	jmp FFROMD
; FAC as an integer into TF, ARG as one into D.
intpair	jsr FTOD
	std TF
	bsr argfac
	jmp FTOD

; The string in TEMPS compared with the current one: B = $FF, 0 or 1.
	code
strcmp	jsr toptmp
	ldaa 0,x
	staa CNT		; left length
	ldx 2,x
	stx TA
	ldx STRADR
	stx TB
	clrb			; bytes compared
.byte	cmpb CNT
	beq .leftend
	cmpb STRLEN
	beq .above		; the right one ended first
	ldx TA
	abx
	ldaa 0,x
	ldx TB
	abx
	cmpa 0,x
	bcs .below
	bne .above
	incb
	bra .byte
.leftend cmpb STRLEN
	beq .equal
.below	ldab #$FF
	bra .pop
.above	ldab #1
	bra .pop
.equal	clrb
.pop	pshb
	jsr popst
	clr VALTYP
	pulb
	rts

; The string in TEMPS followed by the current one, as a new string.
	code
concat	jsr toptmp
	ldab 0,x
	clra
	addb STRLEN
	adca #0
	tsta
	beq .fits
	ldab #ERLS
	jmp error
.fits	jsr stralloc
	stx TD
	jsr toptmp		; both may have moved
	ldab 0,x
	ldx 2,x
	jsr copyn
	ldx STRADR
	ldab STRLEN
	jsr copyn
	jsr toptmp
	ldab 0,x
	addb STRLEN
	pshb
	jsr popst
	pulb
	stab STRLEN
; STRADR at the string of STRLEN bytes just copied, which ends at TD.
tdstr	ldd TD
	subb STRLEN
	sbca #0
	std STRADR
	rts

; Unary operators, then a primary.
	code
unary	jsr chrgot
	cmpa #TKMINUS
	bne .plus
	jsr chrget
	ldab #7
	jsr evalp
	jsr chknum
	jmp FNEG
.plus	cmpa #TKPLUS
	bne .not
	jsr chrget
	ldab #7
	jmp evalp
.not	cmpa #TKNOT
	bne primary
	jsr chrget
	ldab #3
	jsr evalp
	jsr chknum
	jsr FTOD
	coma
	comb
	jmp FFROMD

	code
primary	jsr chrgot
	bcs number
	cmpa #'.'
	beq number
	cmpa #'"'
	beq .string
	cmpa #'('
	beq .paren
	cmpa #TKSGN
	bcs .var
	cmpa #TKMEM
	bhi .var
	jmp func
.var	jsr ptrget
	ldx VARPNT
	tst VALTYP
	bne .strvar
	jmp FLDFAC
.strvar	ldd 0,x
	std STRLEN
	ldd 2,x
	std STRADR
	rts
.paren	jsr chrget
	jsr frmevl
parend	ldab #')'
	jmp synchr
.string	ldx TXTPTR
	inx
	stx STRADR
	clrb
.char	ldaa 0,x
	beq .end
	inx
	cmpa #'"'
	beq .end
	incb
	bra .char
.end	stx TXTPTR
	stab STRLEN
	clr STRLEN+1
	ldaa #$FF
	staa VALTYP
	jmp spskip

; A number in the text: copied to NUMBUF (the sign tokens of an exponent
; back to '+' and '-') for the float package.
	code
number	ldx TXTPTR
	stx TA
	ldx #NUMBUF
	stx TD
	clr CNT			; 1 after the E
.char	ldx TA
	ldaa 0,x
	cmpa #' '		; blanks inside a number are passed over
	beq .blank
	cmpa #'.'
	beq .take
	cmpa #'0'
	bcs .end
	cmpa #'9'
	bls .take
	cmpa #'E'
	bne .end
	tst CNT
	bne .end
	ldab 1,x
	cmpb #TKPLUS
	beq .sign
	cmpb #TKMINUS
	beq .sign
	cmpb #'+'
	beq .sign
	cmpb #'-'
	beq .sign
	cmpb #'0'
	bcs .end
	cmpb #'9'
	bhi .end
	inc CNT
	bra .take
.sign	inc CNT
	bsr .put		; the E
	inx
	stx TA
	ldaa 0,x
	cmpa #TKMINUS
	bne .plussign
	ldaa #'-'
.plussign cmpa #TKPLUS
	bne .take
	ldaa #'+'
.take	bsr .put
.blank	inx
	stx TA
	bra .char
.end	ldx TD
	clr 0,x
	ldx TA
	stx TXTPTR
	ldx #NUMBUF
	jsr FIN
	clr VALTYP
	jmp spskip
.put	pshx
	ldx TD
	cpx #NUMBUF+NUMMAX
	bcc .full
	staa 0,x
	inx
	stx TD
.full	pulx
	rts

; ---- variables ---------------------------------------------------------------

; A variable name at TXTPTR into NAME1 / NAME2, VALTYP its type; TXTPTR
; after it. Only the first two characters count.
	code
getnam	jsr chrgot
	cmpa #'A'
	bcs .sn
	cmpa #'Z'
	bhi .sn
	staa NAME1
	clr NAME2
	clr VALTYP
	jsr chrget
	bcs .second
	cmpa #'A'
	bcs .type
	cmpa #'Z'
	bhi .type
.second	staa NAME2
.more	jsr chrget
	bcs .more
	cmpa #'A'
	bcs .type
	cmpa #'Z'
	bls .more
.type	cmpa #'$'
	bne .done
	ldaa NAME2
	oraa #$80
	staa NAME2
	com VALTYP
	jsr chrget
.done	rts
.sn	jmp snerr

; The variable at TXTPTR: VARPNT = its value (created if new).
	code
ptrget	bsr getnam
	jsr chrgot
	cmpa #'('
	bne simple
	jmp array
simple	ldx VARTAB
.find	cpx ARYTAB
	bcc .new
	ldd 0,x			; the name, NAME1 and NAME2 together
	subd NAME1
	beq .found
.next	ldab #7
	abx
	bra .find
.found	inx
	inx
	stx VARPNT
	rts
.new	ldd ARYEND		; arrays move up 7 bytes
	addd #7
	jsr memchk
	ldd ARYTAB
	std TA
	ldd ARYEND
	std TC
	addd #7
	std TD
	std ARYEND
	jsr movup
	ldx ARYTAB
	ldab #7
	abx
	stx ARYTAB
	ldab #-7
	ldaa #$FF
	std TJ
	ldd ARYTAB
	addd TJ
	std TJ
	ldx TJ
	ldaa NAME1
	staa 0,x
	ldaa NAME2
	staa 1,x
	clr 2,x
	clr 3,x
	clr 4,x
	clr 5,x
	clr 6,x
	bra .found

; The array named NAME1 NAME2: X at its header and carry set, or X at
; ARYEND and carry clear when there is none.
	code
fndary	ldx ARYTAB
.find	cpx ARYEND
	bcc .none
	ldd 0,x			; the name, NAME1 and NAME2 together
	subd NAME1
	beq .found
.next	stx TA
	ldd TA
	addd 2,x
	std TA
	ldx TA
	bra .find
.found	sec
	rts
.none	clc
	rts

; An array element name(i[,j...]): VARPNT = the element. The array is made
; with 11 elements per dimension when first used, or by DIM.
	code
array	ldaa DIMFLG
	psha
	ldaa VALTYP
	psha
	ldaa NAME2
	psha
	ldaa NAME1
	psha
	clra			; subscripts so far
	psha
.sub	jsr chrget
	jsr frmint
	tsta
	bmi .fc
	std TA
	pula
	ldx TA
	pshx
	inca
	psha
	jsr chrgot
	cmpa #','
	beq .sub
	ldab #')'
	jsr synchr
	pula
	staa CNT
	tsx
	tab
	aslb
	abx
	ldaa 0,x
	staa NAME1
	ldaa 1,x
	staa NAME2
	ldaa 2,x
	staa VALTYP
	ldaa 3,x
	staa DIMFLG
	jsr fndary
	bcs .found
	bra .new
.fc	jmp fcerror
.dd	ldab #ERDD
	jmp error
.bs	ldab #ERBS
	jmp error
.found	tst DIMFLG
	bne .dd
	ldaa 4,x
	cmpa CNT
	bne .bs
	jmp .element
.new	stx TG			; the header goes at ARYEND
	tsx
	stx TF			; the last subscript
	ldab CNT
	aslb
	addb #5
	clra
	std TB			; header size
	addd TG
	std TA			; the sizes are written back from its end
	ldd #5
	std TC			; element bytes so far
	ldab CNT
	stab TOK
.dim	ldx TF
	ldd #11			; subscript + 1 under DIM, else 11
	tst DIMFLG
	beq .dflt
	ldd 0,x
	addd #1
.dflt	ldx TA
	dex
	dex
	stx TA
	std 0,x
	jsr umul		; TC = TC * D
	ldx TF
	inx
	inx
	stx TF
	dec TOK
	bne .dim
	ldd TB
	addd TC
	bcs .om
	std TC			; total size
	addd TG
	bcs .om
	jsr memchk
	ldx TG
	ldaa NAME1
	staa 0,x
	ldaa NAME2
	staa 1,x
	ldd TC
	std 2,x
	ldaa CNT
	staa 4,x
	ldd TG
	addd TC
	std ARYEND
	ldx TG
	ldab CNT
	aslb
	addb #5
	abx
.zero	cpx ARYEND
	beq .made
	clr 0,x
	inx
	bra .zero
.made	ldx TG
	tst DIMFLG
	beq .element
	jmp .pop		; DIM: nothing to point at
.om	jmp omerr
.element stx TG
	; offset = i_n; then offset = offset * d_k + i_k down to k = 1
	tsx
	stx TF			; i_n on top
	ldx TG
	ldab CNT
	decb
	aslb
	addb #5
	abx
	stx TH			; d_n
	ldx TF
	ldd 0,x
	ldx TH
	subd 0,x
	bcc .bs2
	ldx TF
	ldd 0,x
	std TC
	ldab CNT
	stab TOK
.horner	dec TOK
	beq .addr
	ldx TH
	dex
	dex
	stx TH
	ldd 0,x			; d_k
	jsr umul		; TC = TC * d_k
	ldx TF
	inx
	inx
	stx TF
	ldd 0,x			; i_k
	ldx TH
	subd 0,x
	bcc .bs2
	ldx TF
	ldd TC
	addd 0,x
	std TC
	bra .horner
.bs2	jmp .bs
.addr	ldd TC			; five bytes each
	asld
	asld
	addd TC
	std TC
	ldx TG
	ldab 4,x
	aslb
	addb #5
	abx
	stx TA
	ldd TA
	addd TC
	std VARPNT
.pop	tsx			; the subscripts and the saved name go
	ldab CNT
	aslb
	addb #4
	abx
	txs
	rts

; TC = TC * D, unsigned; ?OM ERROR beyond 16 bits.
	code
umul	std TJ
	ldd #0
	std TI
	ldab #16
	stab MTEMP
.bit	ldd TI
	asld
	bcs .om
	std TI
	asl TC+1
	rol TC
	bcc .no
	ldd TI
	addd TJ
	bcs .om
	std TI
.no	dec MTEMP
	bne .bit
	ldd TI
	std TC
	rts
.om	jmp omerr
