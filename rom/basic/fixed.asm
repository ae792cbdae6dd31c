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
	at $E7C1
	jmp outredo		; R_REDO
	at $E8AB
	jmp outextra		; R_EXTRA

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

	at $FFF0
	dw HOOKS		; serial
	dw HOOKS+3		; timer overflow
	dw HOOKS+6		; output compare
	dw HOOKS+9		; input capture
	dw IRQHOOK		; IRQ1
	dw HOOKS+15		; SWI
	dw HOOKS+18		; NMI
	dw COLD
