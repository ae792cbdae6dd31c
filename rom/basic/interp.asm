; ---- cold and warm start ------------------------------------------------------

	code
bcold	tpa			; the processor's reset comes with interrupts
	staa TOK		; masked, a program's EXEC or jump without
	sei
	lds #$3EFF		; until the top of memory is known
	jsr hwinit
	clr VDGSHD
	ldaa TOK
	bita #$10
	beq .cold
	jsr warmok		; the reset, after BASIC ran: the program stays
	bcc .cold
	ldx #0
	stx OLDTXT		; the stack's frames are gone: no CONT
	jmp bwarm
.cold	ldx #$80		; the direct page starts cleared
.dp	clr 0,x
	inx
	cpx #$100
	bne .dp
	jsr FINIT		; the float package's flags, RND's first sequence
	; The interrupt hooks return at once until a program installs its own.
	ldx #HOOKS
	ldab #7
.hook	ldaa #$3B		; RTI
	staa 0,x
	inx
	inx
	inx
	decb
	bne .hook
	ldaa #$7E		; USR: JMP to ?FC ERROR until POKEd
	staa USRHOOK
	ldx #fcerror
	stx USRHOOK+1
	ldaa #$39		; RTS
	staa LISTHOOK
	staa KEYHOOK
	ldaa #$7E		; JMP
	staa SCRLHOOK
	ldx #scrlup
	stx SCRLHOOK+1
	ldx #$045E
	stx DEBOUNCE
	ldaa #$CF
	staa CURCHR
	clr INKEYB
	ldx #0
	stx HDREXEC
	; RAM: from 0x5000 up in pages while it keeps what is written.
	ldx #$5000
.probe	jsr isram
	bne .top
	stx TA
	ldaa TA
	inca
	staa TA
	ldx TA
	cpx #$BF00
	bne .probe
.top	dex
	stx TOPRAM
	stx MEMSIZ
	ldd MEMSIZ
	subd #100		; 100 bytes of string space
	std STRBOT
	ldx #PROGRAM
	stx TXTTAB
	dex
	clr 0,x
	jsr mktab
	jsr clsbody
	ldx #msgbanner
	jsr strout
	jsr donew
	ldx #WARMKEY
	stx WARMSIG
	jmp bwarm2

; Carry set when BASIC has run since the power came (the hard reset fills
; RAM with its own pattern) and its pointers still hold together, so the
; reset can keep the program: the program's start from 0x4346 up, below
; the string space, under the top of memory and the largest RAM there is.
	code
warmok	ldx WARMSIG
	cpx #WARMKEY
	bne .no
	ldd TXTTAB
	subd #PROGRAM
	bcs .no
	ldd STRBOT
	subd TXTTAB
	bls .no
	ldd MEMSIZ
	subd STRBOT
	bcs .no
	ldd #$BEFF
	subd MEMSIZ
	bcs .no
	sec
	rts
.no	clc
	rts

; Back from the monitor: the program and its variables are kept.
	code
bwarm	lds #$3EFF
	jsr mktab
	jsr clsbody
bwarm2	lds STRBOT
	clr DEVNUM
	clr TMPPTR
	cli
	jmp ready

; The console's print zones (entry point R_MKTAB).
	code
mktab	ldd #$1010		; zones of 16, the last one at 16
	std TABW
	ldd #$0020		; printer column 0, lines of 32
	std LPOS
	rts

; ---- the direct-mode loop ----------------------------------------------------

; OK, then lines typed: numbered ones edit the program, others run at once.
	code
ready	sts TI			; machine code that ran on its own stack and
	ldaa TI			; jumps here: BASIC's stack again, no CONT
	cmpa #$40
	bcc .stack
	lds STRBOT
	ldx #0
	stx OLDTXT
.stack	clr DEVNUM
	clr DIMFLG
	jsr crifcol
	ldx #msgok
	jsr strout
main	ldd #$FFFF
	std CURLIN
	clr TMPPTR
	clr VALTYP
	jsr getln
	bcs main		; BREAK: the line is dropped
	jsr crunch
	ldx #LINBUF-1
	stx TXTPTR
	jsr chrget
	bcs .number
	tsta
	beq main		; an empty line
	sts LOOPSP
	jsr execst
	jmp newstt
.number	jmp editln

; ---- running statements --------------------------------------------------

; Each statement returns here with TXTPTR on the ':' or the 0 after it.
	code
newstt	sts LOOPSP		; the level a BREAK comes back to
	jsr brkchk
	clr TMPPTR
	clr VALTYP
	jsr chrgot
	beq .sep
	jmp snerr
.sep	stx STMPTR		; where the next statement starts again
	tsta
	bne .next		; ':'
	ldaa CURLIN		; end of the line
	cmpa #$FF
	bne .line
	jmp ready
.line	ldx TXTPTR
	ldd 1,x			; the next line's link
	beq .end
	inx
	stx LINPTR
	ldd 2,x
	std CURLIN
	inx
	inx
	inx
	stx TXTPTR		; on the line number's low byte
.next	jsr chrget
	beq newstt
	jsr execst
	bra newstt
.end	ldx #0			; the program ran to its end
	stx OLDTXT
	jmp ready

; Runs the statement at TXTPTR (A holds its first character).
	code
execst	tsta
	bpl .let
	cmpa #TKTAB
	bcc .sn
	suba #$80
	asla
	tab
	ldx #stmtab
	abx
	ldx 0,x
	jmp 0,x
.let	jmp stlet
.sn	jmp snerr

	code
stmtab	dw stfor		; $80 FOR
	dw stgoto		; $81 GOTO
	dw stgosub		; $82 GOSUB
	dw strem		; $83 REM
	dw stif		; $84 IF
	dw stdata		; $85 DATA
	dw stprint		; $86 PRINT
	dw ston		; $87 ON
	dw stinput		; $88 INPUT
	dw stend		; $89 END
	dw stnext		; $8A NEXT
	dw stdim		; $8B DIM
	dw stread		; $8C READ
	dw stlet		; $8D LET
	dw strun		; $8E RUN
	dw strestore		; $8F RESTORE
	dw streturn		; $90 RETURN
	dw ststop		; $91 STOP
	dw stpoke		; $92 POKE
	dw stcont		; $93 CONT
	dw stlist		; $94 LIST
	dw stclear		; $95 CLEAR
	dw stnew		; $96 NEW
	dw stcload		; $97 CLOAD
	dw stcsave		; $98 CSAVE
	dw stllist		; $99 LLIST
	dw stlprint		; $9A LPRINT
	dw stset		; $9B SET
	dw streset		; $9C RESET
	dw stcls		; $9D CLS
	dw stsound		; $9E SOUND
	dw stexec		; $9F EXEC
	dw stskipf		; $A0 SKIPF
	if * - stmtab != 2 * (TKTAB - $80)
	fail the statement table is not one entry per statement token
	endc

; Between statements: a key down is read, BREAK stops the program, SHIFT-@
; holds it until another key is pressed, any other key is kept for INKEY$
; (and 17023, which programs PEEK). Port 1
; is left at 0 while no key is down and at 0x7F while one is, so that
; PEEK(2) AND PEEK(17023) gives the key held.
	code
brkchk	clr $02			; every column
	ldaa $BFFF
	coma
	anda #$3F
	bne .key
	ldaa $03
	bita #$02		; row 6: BREAK, SHIFT, CONTROL
	beq .key
	rts
.key	jsr KEYIN
	ldab #$7F
	stab $02
	tsta
	beq .none
	cmpa #3
	beq brkstop
	cmpa #19		; SHIFT-@: the program waits for another key
	beq .pause
	staa INKEYB
.none	rts
.pause	jsr KEYIN
	tsta
	beq .pause
	cmpa #3
	beq brkstop
	ldab #$7F		; the key that goes on is not kept for INKEY$
	stab $02
	rts
; BREAK, or STOP: back to the statement loop's level (from inside LIST or
; INPUT too), CONT able to go on from TXTPTR.
brkstop	lds LOOPSP
	jsr keepcont
	ldx #brkmsg-1
	jmp rbreak

; A program stopped here: CONT goes on from TXTPTR in the line running.
; In direct mode there is no program to go on with, and CONT keeps what
; it had (a program stopped earlier, or nothing).
	code
keepcont ldaa CURLIN
	cmpa #$FF
	beq .direct
	ldx TXTPTR
	stx OLDTXT
	ldx CURLIN
	stx OLDLIN
.direct	rts

; Prints the message after X, then " IN line" when a program ran, then OK
; (entry point R_BREAK).
	code
rbreak	clr DEVNUM
	jsr crifcol
	inx
	jsr strout
	jsr inline
	jmp ready

	code
inline	ldaa CURLIN
	cmpa #$FF
	beq .direct
	ldx #msgin
	jsr strout
	ldd CURLIN
	jmp prdec
.direct	rts

; ---- errors ------------------------------------------------------------------

	code
snerr	ldab #ERSN
	bra error
fcerror	ldab #ERFC
	bra error
tmerr	ldab #ERTM
	bra error
omerr	ldab #EROM
	bra error
ulerr	ldab #ERUL
	bra error
; B = the error code (entry point R_ERROR, and the float package's FPERR).
FPERR	= error
error	lds STRBOT
	clr DEVNUM
	clr TMPPTR
	ldx #0
	stx OLDTXT
	stab CNT
	jsr crifcol
	ldaa #'?'
	jsr outch
	ldx #errtab
	ldab CNT
	abx
	ldaa 0,x
	jsr outch
	ldaa 1,x
	jsr outch
	ldx #msgerror
	jsr strout
	jsr inline
	jmp ready

; R_RESET: a fresh stack, no CONT; returns to the caller.
	code
rreset	pulx
	lds STRBOT
	ldd #0
	std OLDTXT
	jmp 0,x

; ---- the text pointer ------------------------------------------------------

; Moves to the next character that is not a blank. A = it; Z set for the
; end of a statement (0 or ':'), C set for a digit.
	code
chrget	ldx TXTPTR
.skip	inx
	ldaa 0,x
	cmpa #' '
	beq .skip
	stx TXTPTR
chrtst	cmpa #':'
	bcc .done
	cmpa #'0'
	bcs .other
	tsta
	sec
	rts
.other	tsta
.done	rts

; The current character, flags as chrget.
chrgot	ldx TXTPTR
	ldaa 0,x
	bra chrtst

	code
; Blanks at TXTPTR passed over; then as chrgot.
spskip	ldx TXTPTR
.skip	ldaa 0,x
	cmpa #' '
	bne .done
	inx
	bra .skip
.done	stx TXTPTR
	bra chrtst

; The current character must be B: passes it, else ?SN ERROR.
	code
synchr	jsr chrgot
	cba
	bne .sn
	jmp chrget
.sn	jmp snerr

; Passes the rest of the statement (to ':' or 0 outside quotes).
	code
skipst	ldx TXTPTR
.next	ldaa 0,x
	beq .done
	cmpa #':'
	beq .done
	inx
	cmpa #'"'
	bne .next
.quote	ldaa 0,x
	beq .done
	inx
	cmpa #'"'
	bne .quote
	bra .next
.done	stx TXTPTR
	rts

; Passes the rest of the line.
	code
skipln	ldx TXTPTR
.next	tst 0,x
	beq .done
	inx
	bra .next
.done	stx TXTPTR
	rts

; A line number at TXTPTR into D (0 when there is none); ?SN ERROR past
; 63999.
	code
linget	ldd #0
	std TI
	jsr chrgot
.digit	bcc .done
	suba #'0'
	staa LGDIG
	ldd TI
	subd #6400
	bcc .sn
	ldd TI
	asld
	std TI
	asld
	asld
	addd TI
	addb LGDIG
	adca #0
	std TI
	jsr chrget
	bra .digit
.done	ldd TI
	rts
.sn	jmp snerr

; ---- program lines -----------------------------------------------------------

; The line numbered D or the first one after it: X at its link, carry set
; when it is that line. fndfrom looks for line TJ from the link at X on.
	code
fndlin	std TJ
	ldx TXTTAB
fndfrom	ldd 0,x
	beq .past
	ldd 2,x
	subd TJ
	beq .found
	bcc .past
	ldx 0,x
	bra fndfrom
.found	sec
	rts
.past	clc
	rts

; Goes to line D: TXTPTR on the 0 before it, which the statement loop
; takes as the end of a line. Lines are in order, so one after the line
; running is looked for from the next line on (TXTPTR is in the line
; running); in direct mode CURLIN is above every line.
	code
golin	std TJ
	subd CURLIN
	bls .first
	ldx TXTPTR
.eol	tst 0,x
	beq .next
	inx
	bra .eol
.next	inx
	jsr fndfrom
	bra .got
.first	ldd TJ
	jsr fndlin
.got	bcc .ul
	dex
	stx TXTPTR
	inx
	ldd 2,x
	std CURLIN
	rts
.ul	jmp ulerr

; A numbered line typed: replaces, inserts or (with no text) deletes it.
	code
editln	jsr putlin
	lds STRBOT
	jmp main

; The numbered line at TXTPTR into the program, the variables forgotten.
	code
putlin	jsr linget
	std TH
	ldx TXTPTR		; the text, blanks before it passed over
	stx TK
	clrb
.len	tst 0,x
	beq .counted
	inx
	incb
	bra .len
.counted stab CNT
	ldd TH
	jsr fndlin
	bcc .insert
	; delete the old line: [next line, VARTAB) down to X
	stx TB
	ldd 0,x
	std TA
	ldd VARTAB
	std TC
	jsr movdn
	ldd TB			; where the copy ended
	std VARTAB
	ldd TH
	jsr fndlin
.insert	tst CNT
	beq .done
	stx TG			; the new line goes here
	ldab CNT
	clra
	addd #5
	std TF			; its size
	addd VARTAB
	jsr memchk
	ldd TG
	std TA
	ldd VARTAB
	std TC
	addd TF
	std TD
	std VARTAB
	jsr movup
	ldx TG
	ldd #1			; any link: rebuilt below
	std 0,x
	ldd TH
	std 2,x
	inx
	inx
	inx
	inx
	stx TD
	ldx TK
	ldab CNT
	incb			; with its 0
	jsr copyn
.done	jsr relnk
	jmp clearv

; Rebuilds every line link from TXTTAB; VARTAB ends after the 00 00 marker.
	code
relnk	ldx TXTTAB
.line	ldd 0,x
	beq .end
	stx TA
	ldab #4
	abx
.scan	tst 0,x
	beq .eol
	inx
	bra .scan
.eol	inx
	stx TB
	ldx TA
	ldd TB
	std 0,x
	ldx TB
	bra .line
.end	inx
	inx
	stx VARTAB
	rts

; NEW without the statement: no program, no variables.
	code
donew	ldx TXTTAB
	clr 0,x
	clr 1,x
	inx
	inx
	stx VARTAB
; Variables, arrays and strings forgotten; DATA from the start; no CONT.
clearv	ldd VARTAB
	std ARYTAB
	std ARYEND
	ldd MEMSIZ
	addd #1
	std STRFRE
	jsr dorest
	ldd #0
	std OLDTXT
	clr TMPPTR
	rts

dorest	ldd TXTTAB
	subd #1
	std DATPTR
	rts

; ?OM ERROR unless memory up to D leaves room for the stack.
	code
memchk	addd #32		; room for what runs before the next check
	bcs .om
	std TJ
	jsr stklim
	subd TJ
	bcs .om
	rts
.om	jmp omerr

; D = where BASIC's stack ends: the stack pointer, or the string space's
; bottom while machine code runs on its stack in Korvane's RAM.
	code
stklim	sts TI
	ldd TI
	cmpa #$40
	bcc .user
	ldd STRBOT
.user	rts

; [TA, TC) copied down to TB (ascending); TB ends after the copy.
	code
movdn	ldx TA
	cpx TC
	beq .done
	ldaa 0,x
	inx
	stx TA
	ldx TB
	staa 0,x
	inx
	stx TB
	bra movdn
.done	rts

; [TA, TC) copied up to end just before TD (descending).
	code
movup	ldx TC
	cpx TA
	beq .done
	dex
	stx TC
	ldaa 0,x
	ldx TD
	dex
	stx TD
	staa 0,x
	bra movup
.done	rts

; B bytes from X to TD; TD ends after them. A and X are not kept.
	code
copyn	tstb
	beq .done
.byte	ldaa 0,x
	inx
	pshx
	ldx TD
	staa 0,x
	inx
	stx TD
	pulx
	decb
	bne .byte
.done	rts

; ---- the tokeniser -----------------------------------------------------------

; Turns the keywords of LINBUF into tokens, in place. Text in quotes, after
; REM and in DATA (up to a ':') stays as typed; elsewhere lower case is
; made upper case, and '?' is PRINT.
	code
crunch	ldx #LINBUF
	stx TA
	stx TB
	clr CNT			; 1 quote, 2 REM, 4 DATA
.next	ldx TA
	ldaa 0,x
	bne .more
	jmp .end
.more	ldab CNT
	bitb #1
	bne .inquote
	bitb #2
	bne .copy
	cmpa #'"'
	beq .quote
	bitb #4
	beq .code
	cmpa #':'
	bne .copy
	clr CNT
	bra .copy
.inquote cmpa #'"'
	bne .copy
	ldab CNT
	andb #$FE
	stab CNT
	bra .copy
.quote	ldab CNT
	orab #1
	stab CNT
	bra .copy
.code	cmpa #'?'
	bne .case
	ldaa #TKPRINT
	bra .copy
.case	jsr upcase		; lower case there spells keywords and names
.keyword cmpa #'A'		; keywords start with a letter or an operator
	bcc .try
	cmpa #'*'
	bcs .copy
	cmpa #'0'
	bcs .try
	cmpa #'<'
	bcs .copy
.try	ldx #kwtab
	ldaa #$80
	staa TOK
.kw	jsr kwtry
	bcs .found
.skip	tst 0,x
	beq .nextkw
	inx
	bra .skip
.nextkw	inx
	inc TOK
	ldaa TOK
	cmpa #$80+KWCOUNT
	bne .kw
	ldx TA
	ldaa 0,x
	bra .copy
.found	ldx TA			; B = the keyword's length
	abx
	dex
	stx TA
	ldaa TOK
	cmpa #TKREM
	bne .data
	ldab #2
	stab CNT
.data	cmpa #TKDATA
	bne .copy
	ldab #4
	stab CNT
.copy	ldx TB
	staa 0,x
	inx
	stx TB
	ldx TA
	inx
	stx TA
	jmp .next
.end	ldx TB
	clr 0,x
	clr 1,x
	clr 2,x
	rts

; A lower-case letter A made upper case, at TA too.
	code
upcase	cmpa #'a'
	bcs .done
	cmpa #'z'
	bhi .done
	suba #$20
	ldx TA
	staa 0,x
.done	rts

; Carry set when the keyword at X is spelt at TA, in either case; B = its
; length.
	code
kwtry	clrb
.char	tst 0,x
	beq .yes
	pshx
	ldx TA
	abx
	ldaa 0,x		; what was typed, in upper case
	cmpa #'a'
	bcs .cmp
	cmpa #'z'
	bhi .cmp
	suba #$20
.cmp	pulx
	cmpa 0,x
	bne .no
	inx
	incb
	bra .char
.yes	sec
	rts
.no	clc
	rts

; ---- texts -------------------------------------------------------------------

	code
msgbanner asc "KORVANE BASIC 1.0 "
	if MODEL = 0
	asc "MC-10"
	else
	asc "ALICE 4K"
	endc
	if DISK
	asc " DISK"
	endc
	asc "\rMONITOR: EXEC 49152\r\0"
bmsgok	asc "OK\r\0"
msgerror asc " ERROR\0"
msgin	asc " IN \0"
msgredo	asc "?REDO\r\0"
msgextra asc "?EXTRA IGNORED\r\0"
errtab	asc "NFSNRGODFCOVOMULBSDD/0IDTMOSLSSTCNIOFM"
