; ---- console -------------------------------------------------------------------

; A to the current device: the screen, or the printer under LPRINT and
; LLIST (entry point R_PUTC). Keeps every register.
	code
outch	tst DEVNUM
	bne .printer
	jmp putc
.printer jsr PRTOUT
	psha
	cmpa #13
	bne .col
	clr LPOS
	pula
	rts
.col	inc LPOS
	pula
	rts

; The screen: the character A at the cursor. Normal text is stored with
; bit 6 set (dark on green), lower case as the other colours, and bytes
; from 0x80 up as the semigraphics they are. Keeps every register.
	code
putc	psha
	pshb
	pshx
	ldx CRSR
	cmpa #13
	beq .cr
	cmpa #8
	beq .bs
	tsta
	bmi .store
	cmpa #' '
	bcs .out
	cmpa #$40
	bcc .upper
	adda #$40
	bra .store
.upper	cmpa #$60
	bcs .store
	anda #$1F
.store	staa 0,x
	inx
.moved	cpx #$4200
	bcs .save
	jsr SCRLHOOK		; the screen up a line, through the program's hook
	ldx #$41E0
.save	stx CRSR
.out	pulx
	pulb
	pula
	rts
.cr	ldd CRSR
	andb #$E0
	addd #32
	std CRSR
	ldx CRSR
	bra .moved
.bs	cpx #$4000
	beq .out
	dex
	ldaa #$60
	staa 0,x
	bra .save

; The screen filled with B, the cursor home (entry points at 0xFBD4/6).
	code
fillscr	ldx #$4000
.fill	stab 0,x
	inx
	cpx #$4200
	bne .fill
	ldx #$4000
	stx CRSR
	rts

clsbody	ldab #$60
	bra fillscr

; CLS with colour code B: 0 black, 1..8 green..orange blocks, others blank
; (entry point R_CLSN).
	code
clsn	tstb
	beq .black
	cmpb #8
	bhi clsbody
	decb
	aslb
	aslb
	aslb
	aslb
	orab #$8F
	bra fillscr
.black	ldab #$80
	bra fillscr

; The column the current device is at, in B.
	code
devcol	tst DEVNUM
	bne .printer
	ldab CRSR+1
	andb #31
	rts
.printer ldab LPOS
	rts

; A new line unless at the start of one.
	code
crifcol	pshb
	bsr devcol
	tstb
	pulb
	beq crdone
crlf	psha
	ldaa #13
	jsr outch
	pula
crdone	rts

outspc	psha
	ldaa #' '
	jsr outch
	pula
	rts

outqst	psha
	ldaa #'?'
	jsr outch
	pula
	rts

outredo	ldx #msgredo
	bra strout
outextra ldx #msgextra

; The 0-terminated text at X. Keeps X.
	code
strout	pshx
	psha
.next	ldaa 0,x
	beq .done
	jsr outch
	inx
	bra .next
.done	pula
	pulx
	rts

; The current string.
	code
strprt	ldx STRADR
	ldab STRLEN
	beq .done
.next	ldaa 0,x
	jsr outch
	inx
	decb
	bne .next
.done	rts

; D in decimal, unsigned, no blanks.
	code
prdec	std TI
	clr CNT			; digits printed
	ldx #.powers
.power	ldaa #'0'
	staa TJ
.sub	ldd TI
	subd 0,x
	bcs .shown
	std TI
	inc TJ
	bra .sub
.shown	ldaa TJ
	cmpa #'0'
	bne .print
	tst CNT
	beq .skip
.print	jsr outch
	inc CNT
.skip	inx
	inx
	cpx #.powers+8
	bne .power
	ldaa TI+1
	adda #'0'
	jmp outch
.powers	dw 10000, 1000, 100, 10

; ---- line input --------------------------------------------------------------

; A line typed into LINBUF with its 0 (entry point R_GETLN): X = LINBUF-1
; on return, carry set when BREAK abandoned it.
	code
getln	clr CNT
.wait	ldx BLINK
	inx
	stx BLINK
	ldx CRSR
	ldab #$60
	ldaa BLINK
	bita #$04
	beq .show
	ldab CURCHR
.show	stab 0,x
	jsr KEYIN
	tsta
	beq .wait
	ldx CRSR
	ldab #$60
	stab 0,x
	cmpa #13
	beq .enter
	cmpa #3
	beq .break
	cmpa #8
	beq .del
	cmpa #' '		; every byte from the blank up goes in as it
	bcs .wait		; comes, lower case and semigraphics too (typed
	cmpa #$7F		; text brings them; the keys give neither)
	beq .wait
	ldab CNT
	cmpb #LINMAX
	bcc .wait
	ldx #LINBUF
	abx
	staa 0,x
	inc CNT
	jsr putc
	bra .wait
.del	tst CNT
	beq .wait
	dec CNT
	jsr putc
	bra .wait
.enter	ldab CNT
	ldx #LINBUF
	abx
	clr 0,x
	jsr putc
	ldx #LINBUF-1
	clc
	rts
.break	ldaa #13
	jsr putc
	ldx #LINBUF-1
	sec
	rts

; ---- PRINT and LPRINT ----------------------------------------------------------

	code
stlprint	ldaa #$FE
	staa DEVNUM
	jsr stprint
	clr DEVNUM
	rts

stprint	jsr chrget
	cmpa #'@'
	bne .items
	jsr chrget
	jsr frmadr
	subd #512
	bcs .at
	jmp fcerror
.at	addd #$4200
	std CRSR
	jsr chrgot
	cmpa #','
	bne .items
	jsr chrget
	beq .done		; PRINT@n, alone leaves the cursor at n
.items	jsr chrgot
	beq .newline
.item	cmpa #';'
	beq .semi
	cmpa #','
	beq .comma
	cmpa #TKTAB
	beq .tab
	jsr frmevl
	tst VALTYP
	bne .string
	ldx #NUMBUF
	jsr FOUT
	jsr strout
	jsr outspc
	bra .items
.string	jsr strprt
	bra .items
.newline jmp crlf
.semi	jsr chrget
	beq .done
	bra .item
.comma	jsr devcol
	cmpb LTAB
	bcs .zone
	jsr crlf
	bra .after
.zone	jsr outspc
	jsr devcol
	tba
	anda #15		; zones of 16
	bne .zone
.after	jsr chrget
	beq .done
	bra .item
.tab	jsr chrget
	jsr frmbyt
	stab TE
	jsr parend
	jsr devcol		; as many blanks as the column is short of n,
	ldaa TE			; counted once: past the line they wrap
	sba
	bls .items
.pad	jsr outspc
	deca
	bne .pad
	bra .items
.done	rts
.fc	jmp fcerror

; ---- LIST and LLIST ----------------------------------------------------------

	code
stllist	ldaa #$FE
	staa DEVNUM
	jsr stlist
	clr DEVNUM
	rts

; LIST [n][-[m]]
stlist	jsr chrget
	ldd #0
	std TG
	ldd #$FFFF
	std TH
	jsr chrgot
	bcc .dash
	jsr linget
	std TG
	std TH
.dash	jsr chrgot
	cmpa #TKMINUS
	bne .range
	ldd #$FFFF
	std TH
	jsr chrget
	bcc .range
	jsr linget
	std TH
.range	jsr LISTHOOK
	ldd TG
	jsr fndlin
.line	ldd 0,x
	beq .done
	ldd 2,x
	subd TH
	bhi .done
	stx TK
	jsr brkchk
	ldx TK
	ldd 2,x
	jsr prdec
	jsr outspc
	ldx TK
	ldab #4
	abx
	clr CNT			; 1 in quotes, 2 after REM
.char	ldaa 0,x
	beq .eol
	inx
	cmpa #'"'
	bne .notq
	psha
	ldaa CNT
	eora #1
	staa CNT
	pula
.notq	tst CNT
	bne .plain
	tsta
	bpl .plain
	cmpa #TKREM
	bne .kw
	ldab #2
	stab CNT
.kw	jsr putkwd
	bra .char
.plain	jsr outch
	bra .char
.eol	jsr crlf
	ldx TK
	ldx 0,x
	bra .line
.done	rts

; The keyword of token A; other tokens as they are.
	code
putkwd	pshx
	suba #$80
	cmpa #KWCOUNT
	bcc .raw
	ldx #kwtab
.find	tsta
	beq .found
.skip	tst 0,x
	beq .nextkw
	inx
	bra .skip
.nextkw	inx
	deca
	bra .find
.found	jsr strout
	pulx
	rts
.raw	adda #$80
	jsr outch
	pulx
	rts

