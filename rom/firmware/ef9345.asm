; The Alice 32 / 90 screen through the EF9345: 40 columns of mode 0, each
; position three bytes (character, attributes, colours). Screen line k is
; memory row 8 + k (rows 0..7 only reach rows 0 and 1), and the origin
; register shows row 8 on display row 1. Memory row 0, the service row, is
; kept blank.

EFSTAT	= $BF20		; status on read; bit 7 busy
EFR1	= $BF21
EFR2	= $BF22
EFR3	= $BF23
EFR4	= $BF24
EFR5	= $BF25
EFR6	= $BF26
EFR7	= $BF27
EFCMD	= $BF28		; writing R0 here runs the command
TOPROW	= 8
ATTRB	= $00		; slot 0, insert clear: the plain colours
COLOURS	= $70		; white on black
CURSORCOL = $07		; black on white

; Waits for the chip to be ready for a command. The wait is bounded: the
; busy time runs down only while emulated time passes, and the keyboard
; simulation runs instructions without it. 200 polls (1800 cycles) outlast
; the longest command issued here, a row move of about 480 cycles.
	code
efwait	pshb
	ldab #200
.poll	tst EFSTAT
	bpl .ready
	decb
	bne .poll
.ready	pulb
	rts

; Indirect register write: value A into the register of IND command B.
	code
efind	jsr efwait
	staa EFR1
	stab EFCMD
	rts

	code
scrinit	clra
	ldab #$81		; TGS: mode 0 (with PAT bit 7 clear), service row 0
	jsr efind
	clra
	ldab #$82		; MAT: black margin, no hardware cursor
	jsr efind
	ldaa #$67		; PAT: service row and both halves shown, flashing on,
				; character marking (every cell in its own colours)
	ldab #$83
	jsr efind
	clra
	ldab #$84		; DOR
	jsr efind
	ldaa #TOPROW
	ldab #$87		; ROR: origin
	jsr efind
	clra
	jsr efblank
	ldaa #TOPROW
.row	psha
	jsr efblank
	pula
	inca
	cmpa #TOPROW+ROWS
	bne .row
	clr CURROW
	clr CURCOL
	rts

; Puts the ASCII character A at the cursor, in inverse when B is nonzero.
	code
cellput	psha
	jsr efwait
	pula
	staa EFR1
	ldaa #ATTRB
	staa EFR2
	ldaa #COLOURS
	tstb
	beq .colour
	ldaa #CURSORCOL
.colour	staa EFR3
	ldaa CURROW
	adda #TOPROW
	staa EFR6
	ldaa CURCOL
	staa EFR7
	clra			; KRF write, pointer left in place
	staa EFCMD
	rts

; Moves every line up with one row move (three bytes per position, main
; pointer to auxiliary pointer, stopping at the row's end), then blanks the
; last line.
	code
scroll	ldaa #TOPROW
.row	jsr efwait
	staa EFR4
	inca
	staa EFR6
	clr EFR5
	clr EFR7
	ldab #$F5
	stab EFCMD
	cmpa #TOPROW+ROWS-1
	bne .row
	jmp efblank

; Blanks memory row A with 40 writes that step the main pointer.
	code
efblank	jsr efwait
	staa EFR6
	clr EFR7
	ldaa #' '
	staa EFR1
	ldaa #ATTRB
	staa EFR2
	ldaa #COLOURS
	staa EFR3
	ldab #COLS
.pos	jsr efwait
	ldaa #$01		; KRF write, then step
	staa EFCMD
	decb
	bne .pos
	rts

; V n: 0 colours, 1 attributes (flash, negative, underline, conceal),
; 2 double width, height and size, 3 mosaics, 4 the 80-column mode. The
; picture stays until a key is pressed; the screen is cleared after it.
	code
cmdv	jsr gethex
	jcs syntax
	tsta
	jne syntax
	cmpb #4
	bhi .syntax
	stab VMODE
	jsr atend
	bcs .syntax
	ldaa #$6F		; PAT: also let conceal hide
	ldab #$83
	jsr efind
	ldab VMODE
	cmpb #4
	bne .fill
	ldaa #$72		; DOR: the two 80-column inks, white and green
	ldab #$84
	jsr efind
	ldaa #$C0		; TGS: mode 3
	ldab #$81
	jsr efind
.fill	ldab VMODE		; X = this mode's eight (B, A) pairs
	aslb
	aslb
	aslb
	aslb
	ldx #.looks
	abx
	stx TMP2
	ldaa #TOPROW
	staa COUNT
.row	ldaa COUNT		; the pair for this row
	anda #7
	asla
	ldx TMP2
	tab
	abx
	ldaa 0,x
	staa EFR2
	ldaa 1,x
	staa EFR3
	jsr efwait
	ldaa COUNT
	staa EFR6
	clr EFR7
	ldab #'0'		; the same character down a column, so double
.pos	jsr efwait		; height shows whole characters
	stab EFR1
	ldaa #$01
	staa EFCMD
	incb
	cmpb #'0'+COLS
	bne .pos
	inc COUNT
	ldaa COUNT
	cmpa #TOPROW+ROWS
	bne .row
.wait	jsr KEYIN
	tsta
	beq .wait
	jsr scrinit
	clc
	rts
.syntax	jmp syntax
; Attribute byte B (slot, doubling, conceal, insert) and colour byte A (ink,
; flash, background, negative) for each row, eight rows to a mode. In the
; 80-column mode B is the odd character and A the shared attribute byte.
.looks	db $00,$07, $00,$16, $00,$25, $00,$34, $00,$43, $00,$52, $00,$61, $00,$70
	db $00,$70, $00,$78, $00,$F0, $10,$70, $04,$70, $00,$72, $00,$F8, $10,$16
	db $00,$70, $08,$70, $02,$70, $02,$70, $0A,$70, $0A,$70, $08,$16, $00,$70
	db $20,$70, $20,$16, $30,$70, $30,$25, $20,$43, $30,$61, $20,$07, $30,$70
	db $2D,$00, $2D,$11, $2D,$22, $AA,$88, $2D,$10, $D5,$01, $2D,$44, $2D,$00
