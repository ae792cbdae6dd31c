; ---- statements ----------------------------------------------------------------
; Each is entered with TXTPTR on its token and returns to the statement
; loop with TXTPTR on the ':' or 0 that ends it. Those that leave a frame
; on the stack (FOR, GOSUB) or take one (NEXT, RETURN) drop the return
; address and jump back to the loop themselves.

	code
stlet	cmpa #$8D		; LET is optional
	bne .name
	jsr chrget
.name	jsr ptrget
	ldx VARPNT
	pshx
	ldaa VALTYP
	psha
	ldab #TKEQ
	jsr synchr
	jsr frmevl
	pula
	pulx
	stx VARPNT
	cmpa VALTYP
	bne .tm
	tsta
	bne .string
	jmp FSTFAC
.string	jmp strass
.tm	jmp tmerr

; The current string stored in the variable at VARPNT. A string in string
; space or (while a program runs) in its text is shared; any other, such as
; one in the line buffer, is copied.
	code
strass	ldx STRADR
	cpx STRFRE
	bcs .outside
	cpx MEMSIZ
	bls .keep
.outside ldaa CURLIN
	cmpa #$FF
	beq .copy
	cpx TXTTAB
	bcs .copy
	cpx VARTAB
	bcs .keep
.copy	ldab STRLEN
	jsr stralloc
	stx TD
	ldx STRADR
	ldab STRLEN
	jsr copyn
	jsr tdstr
.keep	ldx VARPNT
	ldd STRLEN
	std 0,x
	ldd STRADR
	std 2,x
	clr 4,x
	rts

	code
strem	jmp skipln

stdata	jmp skipst

	code
stgoto	jsr chrget
	jsr linget
	jmp golin

	code
stgosub	jsr chrget
	jsr linget
	std TH
	ins
	ins
; The frame RETURN comes back to, then line TH.
dogosub	jsr memchk2
	ldx TXTPTR
	pshx
	ldx CURLIN
	pshx
	ldaa #TKGOSUB
	psha
	ldd TH
	jsr golin
	jmp newstt

; Room for a frame on the stack?
memchk2	ldd ARYEND
	jmp memchk

	code
streturn	ins
	ins
	tsx
.frame	ldaa 0,x
	cmpa #TKGOSUB
	beq .found
	cmpa #TKFOR
	bne .rg
	ldab #17
	abx
	bra .frame
.found	ldd 1,x
	std CURLIN
	ldd 3,x
	std TXTPTR
	ldab #5
	abx
	txs
	jsr skipst		; what follows GOSUB's line number is not run
	jmp newstt
.rg	ldab #ERRG
	jmp error

	code
stif	jsr chrget
	jsr frmnum
	jsr chrgot
	cmpa #TKGOTO
	beq .goto
	ldab #TKTHEN
	jsr synchr
	tst FACEXP
	beq .false
	jsr chrgot
	bcs .line
	beq .empty
	jmp execst
.line	jsr linget
	jmp golin
.goto	tst FACEXP
	beq .false
	jmp stgoto
.false	jmp skipln
.empty	rts

	code
ston	jsr chrget
	jsr frmbyt
	stab CNT
	jsr chrgot
	cmpa #TKGOTO
	beq .kind
	cmpa #TKGOSUB
	bne .sn
.kind	staa TOK
	tst CNT
	beq .fall
.skip	jsr chrget
	dec CNT
	beq .take
	jsr linget
	jsr chrgot
	cmpa #','
	beq .skip
.fall	jmp skipst
.take	jsr linget
	std TH
	jsr skipst
	ldaa TOK
	cmpa #TKGOSUB
	beq .gosub
	ldd TH
	jmp golin
.gosub	ins
	ins
	jmp dogosub
.sn	jmp snerr

; FOR frame, from the top of the stack: 0x80, variable (2), STEP (5),
; limit (5), line (2), text pointer after the statement (2).
	code
stfor	jsr chrget
	jsr stlet
	ldx VARPNT
	stx FORPNT
	tst VALTYP
	bne .tm
	ldab #TKTO
	jsr synchr
	jsr frmnum
	ldx #FORLIM
	jsr FSTFAC
	jsr chrgot
	cmpa #TKSTEP
	bne .one
	jsr chrget
	jsr frmnum
	bra .step
.one	ldd #1
	jsr FFROMD
.step	ldx #FORSTP
	jsr FSTFAC
	ins			; the frame replaces the return address
	ins
	tsx			; a loop on the same variable ends here
.find	ldaa 0,x
	cmpa #TKFOR
	bne .new
	ldd 1,x
	subd FORPNT
	beq .drop
	ldab #17
	abx
	bra .find
.drop	ldab #17
	abx
	txs
.new	jsr memchk2
	ldx TXTPTR
	pshx
	ldx CURLIN
	pshx
	ldx #FORLIM+5
	bsr .push5
	ldx #FORSTP+5
	bsr .push5
	ldx FORPNT
	pshx
	ldaa #TKFOR
	psha
	jmp newstt
.tm	jmp tmerr
; The five bytes before X pushed, the first one ending on top; keeps the
; caller's return address on top of them.
.push5	stx TA
	pulx
	stx TB
	ldx TA
	ldab #5
.byte	dex
	ldaa 0,x
	psha
	decb
	bne .byte
	ldx TB
	jmp 0,x

	code
stnext	ins
	ins
	jsr chrget
.one	ldx #0
	stx FORPNT
	jsr chrgot
	beq .find
	jsr ptrget
	ldx VARPNT
	stx FORPNT
.find	tsx
.frame	ldaa 0,x
	cmpa #TKFOR
	bne .nf
	ldd FORPNT
	beq .found
	ldd 1,x
	subd FORPNT
	beq .found
	ldab #17
	abx
	bra .frame
.nf	ldab #ERNF
	jmp error
.found	stx TG
	ldx 1,x
	stx VARPNT
	jsr FLDFAC
	ldx TG
	inx
	inx
	inx
	jsr FLDARG
	jsr FADD
	ldx VARPNT
	jsr FSTFAC
	ldx TG
	ldab #8
	abx
	jsr FCMP
	ldx TG			; done when the sign of variable - limit is the
	tst 3,x			; step's: a zero step ends on the limit itself
	bne .signed
	tstb
	beq .done
	bra .again
.signed	tst 4,x
	bpl .up
	negb
.up	cmpb #1
	beq .done
.again	txs			; this loop's frame on top again
	ldd 13,x
	std CURLIN
	ldd 15,x
	std TXTPTR
	jmp newstt
.done	ldab #17
	abx
	txs
	jsr chrgot
	cmpa #','
	bne .out
	jsr chrget
	bra .one
.out	jmp newstt

	code
stend	ins
	ins
	jsr chrget
	jsr keepcont
	jmp ready

	code
ststop	jsr chrget
	jmp brkstop

	code
stcont	ldx OLDTXT
	bne .go
	ldab #ERCN
	jmp error
.go	ins
	ins
	stx TXTPTR
	ldx OLDLIN
	stx CURLIN
	jmp newstt

	code
strun	jsr chrget
	pshx
	jsr clearv
	pulx
	pulx			; the statement loop's return address
	lds STRBOT
	jsr chrgot
	bcs .line
	ldd #0
	std CURLIN
	ldx TXTTAB
	dex
	stx TXTPTR
	jmp newstt
.line	jsr linget
	jsr golin
	jmp newstt

	code
stnew	jsr chrget
	jsr donew
	lds STRBOT
	jmp ready

	code
strestore	jsr chrget
	jmp dorest

; CLEAR [n[,top]]: n bytes of string space below the top of BASIC memory.
	code
stclear	jsr chrget
	beq .same
	jsr frmadr
	std TH
	ldd MEMSIZ
	std TK
	jsr chrgot
	cmpa #','
	bne .size
	jsr chrget
	jsr frmadr
	std TK
	subd TOPRAM
	bhi .fc
.size	ldd TK
	subd TH
	bcs .om
	std TG			; the new bottom of string space
	subd VARTAB
	bcs .om
	subd #32
	bcs .om
	ldd TK
	std MEMSIZ
	ldd TG
	std STRBOT
.same	jsr clearv
	pulx
	lds STRBOT
	jmp 0,x
.om	jmp omerr
.fc	jmp fcerror

	code
stpoke	jsr chrget
	jsr frmadr
	pshb
	psha
	ldab #','
	jsr synchr
	jsr frmbyt
	pulx
	stab 0,x
	cpx #$BFFF
	bne .done
	stab VDGSHD
.done	rts

; EXEC [address]: a bare EXEC runs the last machine-code file loaded.
	code
stexec	jsr chrget
	beq .last
	jsr frmadr
	std TA
	ldx TA
	jmp .call
.last	ldx HDREXEC
; The code runs on a stack in Korvane's own RAM: code CLOADMed over
; BASIC's memory (often from 0x4346, up to anywhere) may lie where BASIC's
; stack is, and the call must not write into it. Back with RTS, the
; statement loop goes on from its own level.
.call	lds #CODESTK
	jsr 0,x
	lds LOOPSP
	jmp newstt

	code
stdim	ldaa #1
	staa DIMFLG
	jsr chrget
	jsr ptrget
	clr DIMFLG
	jsr chrgot
	cmpa #','
	beq stdim
	rts

; ---- DATA and READ ------------------------------------------------------------

	code
stread	jsr chrget
.var	jsr ptrget
	ldx DATPTR
	ldaa 0,x
	cmpa #','
	bne .search
	inx
	bra .item
.search	jsr datnext
.item	ldaa #':'
	staa ITMEND
	jsr getitm
	bcs .sn
	stx DATPTR
.more	jsr chrgot
	cmpa #','
	bne .done
	jsr chrget
	jmp .var
.done	rts
.sn	ldd DATLIN		; the fault is in the DATA line
	std CURLIN
	jmp snerr

; From X (not on a ','), the first item of the next DATA statement: X on
; it. ?OD ERROR after the last line.
	code
datnext	ldaa 0,x
	beq .eol
	inx
	cmpa #':'
	beq .stmt
	cmpa #'"'
	bne datnext
.quote	ldaa 0,x
	beq .eol
	inx
	cmpa #'"'
	bne .quote
	bra datnext
.eol	ldd 1,x
	beq .od
	ldd 3,x
	std DATLIN
	ldab #5
	abx
.stmt	ldaa 0,x
	cmpa #' '
	bne .first
	inx
	bra .stmt
.first	cmpa #TKDATA
	beq .found
	cmpa #TKREM
	bne datnext
.rem	tst 0,x
	beq .eol
	inx
	bra .rem
.found	inx
	rts
.od	ldab #EROD
	jmp error

; An item of DATA or of an answer to INPUT at X into the variable at
; VARPNT, the blanks around it passed over: a number, or a string quoted
; or bare; a bare one ends at ',', 0 or ITMEND (':' in DATA). X ends after
; it; carry set when a number is followed by anything else.
	code
getitm	jsr FSKIP
	tst VALTYP
	bne .string
	tsta
	beq .zero		; an empty answer is 0
	jsr FIN
	jsr FSKIP
	tsta
	beq .num
	cmpa #','
	beq .num
	cmpa ITMEND
	beq .num
	sec
	rts
.zero	pshx
	ldd #0
	jsr FFROMD
	pulx
.num	pshx
	ldx VARPNT
	jsr FSTFAC
	pulx
	clc
	rts
.string	cmpa #'"'
	bne .bare
	inx
	stx STRADR
	clrb
.quote	ldaa 0,x
	beq .store
	inx
	cmpa #'"'
	beq .closed
	incb
	bra .quote
.closed	jsr FSKIP
	bra .store
.bare	stx STRADR
	clrb
.char	ldaa 0,x
	beq .store
	cmpa #','
	beq .store
	cmpa ITMEND
	beq .store
	inx
	incb
	bra .char
.store	stab STRLEN
	clr STRLEN+1
	pshx
	jsr strass
	pulx
	clc
	rts

; ---- INPUT ---------------------------------------------------------------------

	code
stinput	ldaa CURLIN
	cmpa #$FF
	bne .prog
	ldab #ERID
	jmp error
.prog	jsr chrget
	cmpa #'"'
	bne .ask0
	jsr primary
	ldab #';'
	jsr synchr
	jsr strprt
.ask0	ldx TXTPTR
	stx TK			; the variables, read again after ?REDO
.ask	ldx TK
	stx TXTPTR
	jsr outqst
	jsr outspc
.line	jsr getln
	bcc .got
.brk	ldx STMPTR		; CONT asks again
	stx TXTPTR
	jmp brkstop
.got	ldx #LINBUF
	stx INPPTR
	ldaa #1
	staa INPFLG		; a fresh line: an empty answer counts
.var	jsr ptrget
	ldx INPPTR
.blank	jsr FSKIP
	tsta
	bne .take
	tst INPFLG
	bne .take
	jsr outqst		; more answers wanted: ??
	jsr outqst
	jsr outspc
	jsr getln
	bcs .brk
	ldx #LINBUF
	stx INPPTR
	bra .blank
.take	clr INPFLG
	ldaa #','
	staa ITMEND
	jsr getitm
	bcc .taken
	ldx #msgredo
	jsr strout
	jmp .ask
.taken	stx INPPTR
.next	ldx INPPTR
	ldaa 0,x
	cmpa #','
	bne .nocomma
	inx
	stx INPPTR
.nocomma jsr chrgot
	cmpa #','
	bne .end
	jsr chrget
	jmp .var
.end	ldx INPPTR
	tst 0,x
	beq .done
	ldx #msgextra
	jsr strout
.done	rts
