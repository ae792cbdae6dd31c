; Korvane's monitor, shared by every main and disk BASIC image. The including
; file sets MODEL (0 MC-10, 1 Alice 4K, 2 Alice 32 / 90), DISK (1 on the
; disk BASIC images) and BASIC (1 where Korvane BASIC owns the machine and
; calls the monitor, which then starts at MONITOR and leaves the fixed entry
; points and the vectors to BASIC). Numbers typed by the user are
; hexadecimal.

	cpu 6803
	output scode
	include entry-points.inc

	if MODEL = 2
EF9345	= 1
COLS	= 40
ROWS	= 24
	else
EF9345	= 0
COLS	= 32
ROWS	= 16
	endc

; Branch-if-carry to anywhere.
jcs	macro
	bcc *+5
	jmp \1
	endm
jne	macro
	beq *+5
	jmp \1
	endm

; ---- RAM -----------------------------------------------------------------
; Everything lives in 0x3000..0x3FFF, present on every configuration, so
; that the MC6847 graphics modes may use 0x4000..0x4FFF freely. 0x3282 is
; written by the emulator's keyboard simulation and is kept unused.

TICKS	= $3000		; 2, timer overflows counted while a line is typed
CURROW	= $3002
CURCOL	= $3003		; COLS means "the next character wraps first"
CURSHOWN = $3004	; cursor drawn (0x10) or not (0)
LASTKEY	= $3005		; key code still held, 0xFF for none
KEYCODE	= $3006
LINELEN	= $3007
TMP	= $3008		; 2
TMP2	= $300A		; 2
ADDR	= $300C		; 2
ADDR2	= $300E		; 2
ADDR3	= $3010		; 2
COUNT	= $3012
COUNT2	= $3013
SUM	= $3014
BLKTYPE	= $3015
BLKLEN	= $3016
CKBAD	= $3017		; nonzero: the last block's checksum did not match
FTYPE	= $3018
DEST	= $3019		; 2
LIMIT	= $301B		; 2
DIGIT	= $301D
DECFLAG	= $301E
VMODE	= $301F
SCRPTR	= $3030		; 2, the screen cell being written
KEYROWS	= $3034		; the scan: rows of the first column with a key down
	if BASIC
ROLLTAB	= $4231		; 8, rows last read by column, where BASIC programs PEEK them
	else
ROLLTAB	= $3038		; 8
	endc
NAMEBUF	= $3020		; the 15 bytes of a name block
TAPEBUF	= $3100		; one tape block
LINEBUF	= $3200		; the typed line, zero-terminated
MAXLINE	= 63
STACKTOP = $33FF	; the stack grows down towards 0x3283
PROGAREA = $3400	; BASIC program: link, number, tokens, 0 ... then 00 00
PROGLIMIT = $4000

; ---- cold start ------------------------------------------------------------

	if BASIC
	* = MONITOR
	else
	* = COLD
	endc
	code
	sei
	lds #STACKTOP
	jsr hwinit
	ldd #0
	std TICKS
	std PROGAREA		; no program
	jsr scrinit
	jsr banner

; ---- command loop ----------------------------------------------------------

	code
; The monitor needs no interrupt: the MC6847 machines have no periodic one,
; and a program's hook must not run while its memory is being looked at.
prompt	lds #STACKTOP		; a command that went astray leaves nothing behind
	sei
	jsr newline
	ldaa #'>'
	jsr putch
	jsr getline
	bcs prompt		; BREAK
	ldx #LINEBUF
	jsr skipsp
	tsta
	beq prompt		; empty line
	inx
	ldab 0,x		; a letter followed by another one is no command
	cmpb #' '
	beq .look
	tstb
	bne .unknown
.look	stx TMP
	ldx #cmdtab
.next	ldab 0,x
	beq .unknown
	cba
	beq .found
	inx
	inx
	inx
	bra .next
.found	ldx 1,x
	stx TMP2
	ldx #cmddone		; the command's RTS lands there
	pshx
	ldx TMP2
	pshx
	ldx TMP
	rts			; into the command
.unknown ldx #msgunknown
	bra failed

; Commands return with the carry clear, or set with X at their error text.
	code
cmddone	bcs failed
	jsr newline
	ldx #msgok
failed	jsr newline
	jsr puts
	jmp prompt

; Commands run with X just after their letter and return to cmddone.
cmdcall	macro
	db \1
	dw \2
	endm

	code
cmdtab	cmdcall 'H', cmdh
	cmdcall 'D', cmdd
	cmdcall 'M', cmdm
	cmdcall 'G', cmdg
	cmdcall 'L', cmdl
	cmdcall 'B', cmdb
	cmdcall 'W', cmdw
	cmdcall 'S', cmds
	cmdcall 'P', cmdp
	cmdcall 'V', cmdv
	cmdcall 'T', cmdt
	if BASIC
	cmdcall 'E', cmde
	endc
	if DISK
	cmdcall 'R', cmdr
	cmdcall 'X', cmdx
	cmdcall 'F', cmdf
	cmdcall 'C', cmdc
	endc
	db 0

; ---- banner ----------------------------------------------------------------

	code
banner	ldx #msgtitle
	jsr puts
	ldx #msgmodel
	if EF9345
	; The Alice 90 is the one with RAM up to 0xAFFF; an Alice 32 stops at
	; 0x8FFF even with its extension. With disks both have RAM up to
	; 0xBEFF, and the name says both.
	if DISK = 0
	pshx
	ldx #$A010
	jsr isram
	pulx
	bne .named
	ldx #msgmodel90
	endc
	endc
.named	jsr puts
	ldaa #' '
	jsr putch
	jsr ramsize
	clra
	jsr putdec
	ldx #msgram
	jsr puts
	if DISK
	ldx #msgdrives
	jsr puts
	endc
	rts

; RAM counted in kilobytes: every 1 KB block from 0x1000 to 0xBFFF whose byte
; at offset 0x10 keeps what is written there. 0x0000..0x0FFF is left out: it
; holds the processor's registers and, on the disk configurations, the disk
; ROM. Offset 0x10 is RAM in every window of 0xB000..0xBEFF that has any.
	code
ramsize	clr COUNT
	ldx #$1010
.block	jsr isram
	bne .skip
	inc COUNT
.skip	stx TMP
	ldd TMP
	addd #$0400
	std TMP
	ldx TMP
	cpx #$C010
	bne .block
	ldab COUNT
	rts

; Z set when the byte at X holds a value written there; the byte is kept.
	code
isram	pshb
	tpa
	psha
	sei			; nothing may run between the write and the repair
	ldab 0,x
	comb
	stab 0,x
	cmpb 0,x
	beq .ram
	comb
	stab 0,x
	if EF9345 = 0
	if DISK = 0
	ldab #$80		; a probe of the I/O area wrote the video latch: text again
	stab $BFFF
	endc
	endc
	pula
	tap
	pulb
	ldaa #1
	rts
.ram	comb
	stab 0,x
	pula
	tap
	pulb
	clra
	rts

	code
ignore	rti

; Counts the timer's overflows (one each 65,536 cycles) into TICKS: the
; cursor's blink, polled since there is no periodic interrupt to count.
	code
tick	ldaa $08		; TOF, cleared by this read and the counter's
	bita #$20
	beq .none
	ldaa $09
	ldx TICKS
	inx
	stx TICKS
.none	rts

; ---- line input ------------------------------------------------------------

; Reads a line into LINEBUF. Carry set when BREAK abandoned it.
	code
getline	clr LINELEN
	clr CURSHOWN
.wait	jsr tick
	ldaa TICKS+1		; shown four overflows, hidden four
	asla
	asla
	anda #$10
	cmpa CURSHOWN
	beq .key
	staa CURSHOWN
	tab
	jsr curdraw
.key	jsr KEYIN
	tsta
	beq .wait
	psha
	clrb
	jsr curdraw
	clr CURSHOWN
	pula
	cmpa #13
	beq .enter
	cmpa #3
	beq .break
	cmpa #8
	beq .del
	jsr keychr
	bcs .wait
	ldab LINELEN
	cmpb #MAXLINE
	bcc .wait
	ldx #LINEBUF
	abx
	staa 0,x
	inc LINELEN
	jsr putch
	bra .wait
.del	tst LINELEN
	beq .wait
	dec LINELEN
	jsr putch
	bra .wait
.enter	ldab LINELEN
	ldx #LINEBUF
	abx
	clr 0,x
	jsr putch
	clc
	rts
.break	jsr putch13
	sec
	rts

; A key typed into a line, as the monitor and BASIC take it: lower case
; made upper; carry set when it is not printable.
	code
keychr	cmpa #' '
	bcs .no
	cmpa #$7F
	bcc .no
	cmpa #'a'
	bcs .yes
	cmpa #'z'
	bhi .yes
	suba #$20
.yes	clc
	rts
.no	sec
	rts

; The keyboard's columns driven and released, no key held, the speaker
; off and the MC6847 in text mode: the start of the monitor and of BASIC.
	code
hwinit	ldaa #$FF
	staa $00		; port 1 drives the keyboard columns
	staa $02
	staa LASTKEY
	ldaa #$80
	staa $BFFF
	rts

; The cursor: B nonzero draws it, zero erases it. It sits on the blank cell
; after the line typed so far.
	code
curdraw	ldaa CURCOL
	cmpa #COLS
	bcc .none
	ldaa #' '
	jmp cellput
.none	rts

; ---- screen output ---------------------------------------------------------

	code
putch13	ldaa #13
; Prints the character in A: printable ASCII, 13 for a new line, 8 to rub
; out the character before the cursor. Keeps every register.
putch	pshb
	pshx
	psha
	cmpa #13
	beq .cr
	cmpa #8
	beq .bs
	cmpa #$20
	bcs .out
	ldab CURCOL
	cmpb #COLS
	bcs .draw
	jsr linefeed
.draw	clrb
	jsr cellput
	inc CURCOL
	bra .out
.cr	jsr linefeed
	bra .out
.bs	ldab CURCOL
	bne .back
	ldab CURROW
	beq .out
	dec CURROW
	ldab #COLS
.back	decb
	stab CURCOL
	ldaa #' '
	clrb
	jsr cellput
.out	pula
	pulx
	pulb
	rts

; Keeps A: putch calls it with the character still to be drawn when a
; line wraps.
	code
linefeed psha
	clr CURCOL
	inc CURROW
	ldaa CURROW
	cmpa #ROWS
	bcs .done
	dec CURROW
	jsr scroll
.done	pula
	rts

; Starts a new line unless the cursor already is at the start of one.
	code
newline	tst CURCOL
	beq .done
	jsr putch13
.done	rts

; Prints the zero-terminated text at X.
	code
puts	psha
	pshx
.next	ldaa 0,x
	beq .done
	jsr putch
	inx
	bra .next
.done	pulx
	pula
	rts

	code
puthex4	psha
	jsr puthex2
	tba
	jsr puthex2
	pula
	rts

	code
puthex2	psha
	lsra
	lsra
	lsra
	lsra
	jsr .nib
	pula
	psha
	anda #$0F
	jsr .nib
	pula
	rts
.nib	adda #'0'
	cmpa #'9'
	bls .pr
	adda #7
.pr	jmp putch

; Prints D in decimal without leading zeros. Keeps every register.
	code
putdec	pshx
	pshb
	psha
	std TMP
	ldx #.powers
	clr DECFLAG
.power	ldaa #'0'
	staa DIGIT
.sub	ldd TMP
	subd 0,x
	bcs .shown
	std TMP
	inc DIGIT
	bra .sub
.shown	ldaa DIGIT
	cmpa #'0'
	bne .print
	tst DECFLAG
	beq .skip
.print	jsr putch
	inc DECFLAG
.skip	inx
	inx
	cpx #.powers+8
	bne .power
	ldaa TMP+1
	adda #'0'
	jsr putch
	pula
	pulb
	pulx
	rts
.powers	dw 10000, 1000, 100, 10

	if EF9345
	include ef9345.asm
	else
	include mc6847.asm
	endc

; ---- parsing ---------------------------------------------------------------

; Skips blanks at X; A = the character reached.
	code
skipsp	ldaa 0,x
	cmpa #' '
	bne .done
	inx
	bra skipsp
.done	rts

; A hexadecimal number at X (after blanks) into D; carry set when there is
; none. X ends after the digits.
	code
gethex	jsr skipsp
	clr TMP
	clr TMP+1
	clr COUNT
.digit	ldaa 0,x
	suba #'0'
	bcs .end
	cmpa #9
	bls .add
	suba #7
	cmpa #10
	bcs .end
	cmpa #15
	bhi .end
.add	psha
	ldd TMP
	asld
	asld
	asld
	asld
	std TMP
	pula
	oraa TMP+1
	staa TMP+1
	inc COUNT
	inx
	bra .digit
.end	ldd TMP
	tst COUNT
	beq .none
	clc
	rts
.none	sec
	rts

; The text at X must be over (blanks aside): carry set otherwise.
	code
atend	jsr skipsp
	tsta
	beq .ok
	sec
	rts
.ok	clc
	rts

; A tape name at X (after blanks) into NAMEBUF, padded with spaces to 8
; characters; longer names are cut.
	code
getname	jsr skipsp
	clrb
.char	ldaa 0,x
	beq .pad
	cmpa #' '
	beq .pad
	cmpb #8
	bcc .skip
	pshx
	ldx #NAMEBUF
	abx
	staa 0,x
	pulx
	incb
.skip	inx
	bra .char
.pad	cmpb #8
	bcc .done
	pshx
	ldx #NAMEBUF
	abx
	ldaa #' '
	staa 0,x
	pulx
	incb
	bra .pad
.done	rts

	code
syntax	ldx #msgsyntax
	sec
	rts

; ---- H D M G P T -----------------------------------------------------------

	code
cmdh	ldx #msghelp
	jsr puts
	if DISK
	ldx #msghelpdisk
	jsr puts
	endc
	clc
	rts

	code
cmdd	jsr gethex
	bcs syntax
	std ADDR
	jsr atend
	bcs syntax
	ldaa #8
	staa COUNT2
.line	ldd ADDR
	jsr puthex4
	ldx ADDR
	ldab #8
.byte	ldaa #' '
	jsr putch
	ldaa 0,x
	jsr puthex2
	inx
	decb
	bne .byte
	stx ADDR
	jsr putch13
	dec COUNT2
	bne .line
	clc
	rts

	code
cmdm	jsr gethex
	bcs syntax
	std ADDR
.next	jsr skipsp
	tsta
	beq .done
	jsr gethex
	bcs syntax
	tsta			; one byte at a time
	bne syntax
	pshx
	ldx ADDR
	stab 0,x
	inx
	stx ADDR
	pulx
	bra .next
.done	clc
	rts

	code
cmdg	jsr gethex
	bcs syntax
	std ADDR
	jsr atend
	bcs syntax
	ldx ADDR
	jsr 0,x
	clc
	rts

	code
cmdp	jsr skipsp
.next	ldaa 0,x
	beq .done
	jsr PRTOUT
	inx
	bra .next
.done	ldaa #13
	jsr PRTOUT
	clc
	rts

; About 300 periods of a square wave near 1 kHz on bit 7 of 0xBFFF. Bits 2..6
; stay 0 so the MC6847 keeps its text mode.
	code
cmdt	ldx #300
.period	ldaa #$00
	staa $BFFF
	bsr .half
	ldaa #$80
	staa $BFFF
	bsr .half
	dex
	bne .period
	clc
	rts
.half	ldab #84
.wait	decb
	bne .wait
	rts

; ---- BASIC programs and the tape --------------------------------------------

; Lists the program as text, keywords spelt out.
	code
cmdb	ldx #PROGAREA
.line	cpx #PROGLIMIT-4
	bcc .done
	ldd 0,x
	beq .done
	ldd 2,x
	jsr putdec
	ldaa #' '
	jsr putch
	ldab #4
	abx
.char	cpx #PROGLIMIT
	bcc .done
	ldaa 0,x
	beq .eol
	inx
	tsta
	bmi .token
	cmpa #' '
	bcc .print
	ldaa #'.'
.print	jsr putch
	bra .char
.token	jsr putkw
	bra .char
.eol	inx
	jsr putch13
	bra .line
.done	clc
	rts

; Prints the keyword of token A (0x80..0xC8); other tokens show as '?'.
	code
putkw	pshx
	suba #$80
	cmpa #KWCOUNT
	bcc .unknown
	ldx #kwtab
.find	tsta
	beq .found
.skip	ldab 0,x
	inx
	tstb
	bne .skip
	deca
	bra .find
.found	jsr puts
	pulx
	rts
.unknown ldaa #'?'
	jsr putch
	pulx
	rts

; Rebuilds every line link of the program; X ends at its 00 00 marker. A
; line that runs past the program area ends the program where it starts.
	code
relink	ldx #PROGAREA
.line	cpx #PROGLIMIT-4
	bcc .cut
	ldd 0,x
	beq .done
	stx TMP2
	ldab #4
	abx
.text	cpx #PROGLIMIT
	bcc .cut
	ldaa 0,x
	inx
	tsta
	bne .text
	stx TMP
	ldx TMP2
	ldd TMP
	std 0,x
	ldx TMP
	bra .line
.cut	ldx TMP2
	clr 0,x
	clr 1,x
.done	rts

; W name: the program in memory, saved as a BASIC file.
	code
cmdw	jsr getname
	jsr atend
	bcs .syntax
	clra
	jsr namehdr
	ldd #0
	std NAMEBUF+11
	std NAMEBUF+13
	jsr relink
	inx			; through the 00 00 marker
	stx ADDR2
	ldx #PROGAREA
	stx ADDR
	jmp saveall
.syntax	jmp syntax

; S name aaaa bbbb [eeee]: memory aaaa..bbbb saved as a machine-code file
; that runs from eeee (aaaa when left out).
	code
cmds	jsr getname
	jsr gethex
	bcs .syntax
	std ADDR
	std NAMEBUF+13
	std NAMEBUF+11
	jsr gethex
	bcs .syntax
	std ADDR2
	subd ADDR
	bcs .syntax		; ends before it starts
	jsr skipsp
	tsta
	beq .header
	jsr gethex
	bcs .syntax
	std NAMEBUF+11
	jsr atend
	bcs .syntax
.header	ldaa #2
	jsr namehdr
	jmp saveall
.syntax	jmp syntax

; File type A and the two flags into the name block being built.
	code
namehdr	staa NAMEBUF+8
	clr NAMEBUF+9
	clr NAMEBUF+10
	rts

; Writes the name block, ADDR..ADDR2 in blocks of up to 255 bytes, and the
; end-of-file block.
	code
saveall	clra
	ldab #15
	ldx #NAMEBUF
	jsr wrblock
	bcs .refused
.chunk	ldd ADDR2
	subd ADDR		; what is left, less one
	tsta
	bne .full
	cmpb #255
	bcc .full
	incb
	ldaa #1
	ldx ADDR
	jsr wrblock
	bcs .refused
	ldaa #$FF
	clrb
	jsr wrblock
	bcs .refused
	rts
.full	ldaa #1
	ldab #255
	ldx ADDR
	jsr wrblock
	bcs .refused
	ldd ADDR
	addd #255
	std ADDR
	bra .chunk
.refused ldx #msgtapeout
	sec
	rts

; One block to tape: type A, length B, data at X. Carry set when the tape
; refused a byte (no tape, or write protected).
	code
wrblock	staa BLKTYPE
	stab BLKLEN
	stx DEST
	ldab #15
.leader	ldaa #$55
	jsr TAPEPUT
	bcs .out
	decb
	bne .leader
	ldaa #$3C
	jsr TAPEPUT
	bcs .out
	ldaa BLKTYPE
	staa SUM
	jsr TAPEPUT
	bcs .out
	ldaa BLKLEN
	adda SUM
	staa SUM
	ldaa BLKLEN
	jsr TAPEPUT
	bcs .out
	ldab BLKLEN
	beq .sum
	ldx DEST
.data	ldaa 0,x
	psha
	adda SUM
	staa SUM
	pula
	jsr TAPEPUT
	bcs .out
	inx
	decb
	bne .data
.sum	ldaa SUM
	jsr TAPEPUT
	bcs .out
	ldaa #$55
	jsr TAPEPUT
.out	rts

; L: the next file on the tape. Blocks before its name block are passed
; over. A BASIC program goes to the program area and gets its links rebuilt;
; a machine-code file goes to its load address.
	code
cmdl	jsr atend
	jcs syntax
	ldaa #1			; nothing to clear on an early error
	staa FTYPE
.find	jsr RDBLOCK
	jcs lnotape
	tst BLKTYPE
	bne .find
	tst CKBAD
	jne lbadsum
	ldx #msgfound
	jsr puts
	ldx #TAPEBUF
	ldab #8
.name	ldaa 0,x
	cmpa #' '
	bcs .blank
	cmpa #$7F
	bcs .shown
.blank	ldaa #' '
.shown	jsr putch
	inx
	decb
	bne .name
	jsr putch13
	ldaa TAPEBUF+8
	staa FTYPE
	bne .binary
	ldx #PROGAREA
	stx DEST
	ldx #PROGLIMIT-3
	stx LIMIT
	bra .data
.binary	ldx TAPEBUF+13
	stx DEST
	ldx #$FFFF
	stx LIMIT
.data	jsr RDBLOCK
	jcs lnotape
	tst CKBAD
	jne lbadsum
	ldaa BLKTYPE
	cmpa #$FF
	beq .eof
	cmpa #1
	bne .data
	jsr copyblk
	bcc .data
	ldx #msgtoobig
	bra lfail
.eof	tst FTYPE
	bne .ok
	ldx DEST		; a stream cut short still ends cleanly
	clr 0,x
	clr 1,x
	clr 2,x
	jsr relink
.ok	clc
	rts
lnotape	ldx #msgnotape
	bra lfail
lbadsum	ldx #msgchecksum
lfail	tst FTYPE
	bne .error
	ldd #0			; no half-loaded program
	std PROGAREA
.error	sec
	rts

; The data of the block just read to DEST, which stops short of LIMIT
; (carry set when the block does not fit).
	code
copyblk	ldab BLKLEN
	beq .done
	ldx #TAPEBUF
	stx TMP
.byte	ldx TMP
	ldaa 0,x
	inx
	stx TMP
	ldx DEST
	cpx LIMIT
	bcc .full
	staa 0,x
	inx
	stx DEST
	decb
	bne .byte
.done	clc
	rts
.full	sec
	rts

; ---- disk ------------------------------------------------------------------

; Under BASIC the disk commands go between BASIC's fixed entry points.
	if DISK
	if BASIC = 0
	include disk.asm
	include disk-whole.asm
	endc
	endc

; ---- texts -----------------------------------------------------------------

	code
msgtitle asc "KORVANE MONITOR 1.0\r\0"
	if MODEL = 0
msgmodel asc "MC-10\0"
	endc
	if MODEL = 1
msgmodel asc "ALICE 4K\0"
	endc
	if MODEL = 2
	if DISK
msgmodel asc "ALICE 32/90\0"
	else
msgmodel asc "ALICE 32\0"
msgmodel90 asc "ALICE 90\0"
	endc
	endc
msgram	asc "K RAM\0"
msgdrives asc " 2 DRIVES\0"
msgok	asc "OK\r\0"
msgunknown asc "?UNKNOWN COMMAND\r\0"
msgsyntax asc "?SYNTAX\r\0"
msgnotape asc "?NO TAPE\r\0"
msgchecksum asc "?CHECKSUM\r\0"
msgtapeout asc "?TAPE REFUSED WRITING\r\0"
msgtoobig asc "?PROGRAM TOO BIG\r\0"
msgfound asc "FOUND \0"
msghelp	asc "D AAAA       DUMP\r"
	asc "M AAAA BB .. STORE\r"
	asc "G AAAA       CALL\r"
	asc "L            LOAD TAPE\r"
	asc "B            LIST BASIC\r"
	asc "W NAME       SAVE BASIC\r"
	asc "S NAME AAAA BBBB [EEEE]\r"
	asc "             SAVE MEMORY\r"
	asc "P TEXT       PRINT\r"
	asc "V N          VIDEO MODE\r"
	if BASIC
	asc "T            TONE\r"
	asc "E            BASIC\r\0"
	else
	asc "T            TONE\r\0"
	endc
	if DISK
msghelpdisk asc "R D CC S RR AAAA READ\r"
	asc "X D CC S RR AAAA WRITE\r"
	asc "F D          FORMAT\r"
	asc "C            COPY 0 TO 1\r\0"
	endc

; The keywords of the tokenised BASIC, token 0x80 first.
	include keywords.inc

	include keyboard.asm

	if BASIC
; E: back to BASIC, its program and variables kept.
	code
cmde	jsr atend
	bcs .syntax
	jmp bwarm
.syntax	jmp syntax

	if * > MONLIMIT
	fail the monitor runs into BASIC's fixed entry points
	endc
	else

	if * > KEYIN
	fail the monitor's main code runs into the key routine
	endc

; ---- fixed entry points ----------------------------------------------------

	* = KEYIN
	pshx
	pshb
	jmp scanbody		; at KEYSCAN: the keyboard simulation stops here

	* = KEYEXIT
	pulb
	pulx
	rts

	include printer-branch.asm

; Untrapped byte write: no tape, or it is protected.
	* = TAPEPUT
	sec
	rts

	include tape-read.asm

	endc

	if BASIC = 0
	* = $FFF0
	dw ignore			; serial
	dw ignore			; timer overflow
	dw ignore			; output compare
	dw ignore			; input capture
	dw ignore			; IRQ1
	dw ignore			; SWI
	dw ignore			; NMI
	dw COLD
	endc
