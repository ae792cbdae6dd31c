; ---- fixed entry points -----------------------------------------------------------
; Machine code written for the MC-10 calls these addresses with these
; registers; the emulator's tape, printer and key traps are among them.

; An entry point at exactly \1. The code placed between them checks its
; own end against the next one.
at	macro
	* = \1
	endm

	at COLD
	jmp bcold
	at $E047
	asc "10"		; the MC-10 BASIC signature programs test
	at $E1C0
	db 0
brkmsg	asc "BREAK\0"		; R_BKMSG
	at $E238
	jmp error		; R_ERROR: B = error code
	at $E266
	jmp rbreak		; R_BREAK: X = message - 1
	at $E3EE
	jmp rreset		; R_RESET
	at $E766
	jmp crlf		; R_ENTER
	at $E7B9
	jmp outspc		; R_SPACE
	at $E7BC
	jmp outqst		; R_QUEST
	at $E7A8
	jmp strout		; the 0-terminated string at X
	at $E7C1
	jmp outredo		; R_REDO

; Behind the entry points that USR and EXEC machine code calls.
	code
; FAC as a byte in B, Z set when it is 0 (?FC ERROR outside 0..255).
usrbyt	jsr getbyt
	tstb
	rts
; D as the USR function's value.
usrd	clr VALTYP
	jmp FFROMD
; ',' and an expression in the program's text, as a byte in B (EXEC
; addr,n,... reads its arguments so).
combyt	ldab #','
	jsr synchr
	jmp frmbyt
; The 16 bits at FACMAN as a positive number in FAC (called with B = 0x90
; and the carry set, the exponent of a 16-bit whole number).
usrflt	ldd FACMAN
	jmp ufromd
; FAC's whole part as a 32-bit number in FACMAN..FACMAN+3, negated when
; the number is negative; ?FC ERROR from 2^32 up.
fac32	ldab FACEXP
	beq .zero
	cmpb #$A0
	bhi .fc
.shift	cmpb #$A0
	beq .sign
	lsr FACMAN
	ror FACMAN+1
	ror FACMAN+2
	ror FACMAN+3
	incb
	bra .shift
.sign	tst FACSGN
	bpl .done
	com FACMAN
	com FACMAN+1
	com FACMAN+2
	com FACMAN+3
	ldd FACMAN+2
	addd #1
	std FACMAN+2
	ldd FACMAN
	adcb #0
	adca #0
	std FACMAN
.done	rts
.zero	ldd #0
	std FACMAN
	std FACMAN+2
	rts
.fc	jmp fcerror
	if * > $E8AB
	fail the USR helpers run into R_EXTRA
	endc
	at $E8AB
	jmp outextra		; R_EXTRA

; Entries in the middle of the float package, which leaves room for them.
	at $EBC7
	jmp usrbyt		; FAC as a byte in B, Z when 0
	at $ECE2
	clra			; B as the USR value, A cleared,
	jmp usrd		; at 0xECE3 D as the USR value
	at $EF0D
	jmp frmbyt		; an expression in the text as a byte in B
	at $EF47
	jmp combyt		; ',' and an expression as a byte in B
	at $F2C7
	jmp usrflt		; the 16 bits at 0xCA as a number in FAC
	at $F30B
	jmp fac32		; FAC as a 32-bit number at 0xCA..0xCD

	at $F74A		; restart entries that games EXEC
	jmp bwarm
	at $F76C
	jmp bwarm
	at $F7AA
	jmp ready		; R_DMODE
	at $F879
	jmp kpoll		; R_KPOLL
	at $F883
KEYHIT	jsr KEYHOOK		; R_KEYIN: the program's hook, then the scan
	at KEYIN
	pshx
	pshb
	jmp scanbody		; at KEYSCAN: the keyboard simulation stops here
	at KEYEXIT
	pulb
	pulx
	tsta
	rts

	at $F9C6
	jmp outch		; R_PUTC: A
	include ../firmware/printer-branch.asm

; The screen moved up a line, the bottom one filled. Programs copy these
; 101 bytes (and a few more) to RAM, patch the fill character at offset
; 93 (32 or 128) and point the hook at 17032 to their copy: the routine
; must be relocatable, with its fill there.
	at $FA16
	code
scrlup	ldx #$4000
.move	ldaa 32,x
	staa 0,x
	inx
	cpx #$41E0
	bne .move
	ldab #32
	bra .fill
	* = scrlup + 92
.fill	ldaa #$60		; offset 93: the fill
.clear	staa 0,x
	inx
	decb
	bne .clear
	rts
	if * > $FA7B
	fail the scroll routine runs into R_MKTAB
	endc

	at $FA7B
	jmp mktab		; R_MKTAB
	at $FAA4
	jmp getln		; R_GETLN
	at $FB44
	jmp setpx		; R_SETPX: X = cell, colour in SETCOL
	at $FB59
	jmp clrpx		; R_CLRPX: X = cell
	at $FB7C
	jmp mskpx		; R_MSKPX
	at $FBC4
	jmp clsn		; R_CLSN: B = colour
	at $FBD4
	ldab #$60		; R_CLS
	jmp fillscr		; 0xFBD6: B = the character

	at $FC5D
	jmp wblks		; R_WBLKS
	at $FC8E
	jmp wfnam		; R_WFNAM
; Untrapped byte write: no tape, or it is protected.
	at TAPEPUT
	sec
	rts
	at $FDC5
	jmp rblks		; R_RBLKS
	at $FE1B
	jmp rcldm		; R_RCLDM: X = offset
	at $FE37
	jmp sfnam		; R_SFNAM

	include ../firmware/tape-read.asm

	at $FFAB
	jmp rsound		; R_SOUND: A = pitch, B = duration

	at $FFDC
	dw kpoll		; the key poll, Z set when no key is down

	at $FFF0
	dw HOOKS		; serial
	dw HOOKS+3		; timer overflow
	dw HOOKS+6		; output compare
	dw HOOKS+9		; input capture
	dw IRQHOOK		; IRQ1
	dw HOOKS+15		; SWI
	dw HOOKS+18		; NMI
	dw COLD
