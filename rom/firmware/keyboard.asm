; The key routine's body, entered from KEYSCAN with X and B saved. It scans
; the matrix (port 1 selects a column with a 0 bit, 0xBFFF answers with rows
; 0..5 and port 2's bit 1 with row 6, active low; on the MC-10's board 0xBFFF
; drives no more than bits 0..5) and returns in A the character of the first key down, or
; 0. A key still held since the last call gives 0 again, so holding a key
; types it once. Every column is read on every scan, and its rows are kept
; as read in the rollover table, one byte per column, where BASIC programs
; PEEK them to see several keys held at once.

	code
; The column loop below is where an idle machine spends its time: it starts
; on a fresh page rather than straddle two, so Korvane fetches all of it
; straight from one page.
	if (* & $FF) > $C8
	ds $100 - (* & $FF),$FF
	endc
scanbody	ldaa #$FF
	staa $00
	ldx #ROLLTAB
	clr KEYROWS		; no key found yet
	clrb			; column
	ldaa #$FE
.column	staa $02
	ldaa $03		; row 6 from port 2's bit 1 into bit 6
	anda #$02
	asla
	asla
	asla
	asla
	asla
	oraa #$BF
	anda $BFFF
	staa 0,x
	inx
	coma
	anda #$7F		; rows 0..6
	tstb
	beq .modifier
	cmpb #7
	bne .test
.modifier anda #$3F		; row 6 there is CONTROL or SHIFT, not a key
.test	tst KEYROWS		; the first column with a key down counts
	bne .next
	staa KEYROWS
	stab KEYCODE
.next	ldaa $02
	sec
	rola
	incb
	cmpb #8
	bne .column
	ldaa KEYROWS
	bne .row
	ldaa #$FF		; all keys up: the next one counts
	staa LASTKEY
	clra
	bra .done
; KEYCODE holds the column: code = row * 8 + column, lowest row first.
.row	lsra
	bcs .code
	ldab KEYCODE
	addb #8
	stab KEYCODE
	bra .row
.code	ldab KEYCODE
	cmpb LASTKEY
	beq .held
	stab LASTKEY
	ldaa #$7F		; column 7: SHIFT answers on row 6
	staa $02
	ldaa $03
	ldx #keytab
	bita #$02
	bne .plain
	ldx #keytab+56
.plain	abx
	ldaa 0,x
	bra .done
.held	clra
.done	ldab #$FF
	stab $02
	jmp KEYEXIT

; Characters by key code (row * 8 + column), unshifted then shifted. Row 6:
; CONTROL, -, BREAK (3), left (8), down (10), right (9), up ('^'), SHIFT.
	code
	if BASIC
SHIFTAT	= 19		; SHIFT-@: BASIC's pause
	else
SHIFTAT	= '@'
	endc
	if MODEL = 0
keytab	asc "@ABCDEFG"
	asc "HIJKLMNO"
	asc "PQRSTUVW"
	asc "XYZ\0\0\0\r "
	asc "01234567"
	asc "89:;,-./"
	db 0, 0, 3, 8, 10, 9, '^', 0
	db SHIFTAT
	asc "ABCDEFG"
	asc "HIJKLMNO"
	asc "PQRSTUVW"
	asc "XYZ\0\0\0\r "
	asc "0!\"#$%&'"
	asc "()*+<=>?"
	db 0, 0, 3, 8, 10, 9, '^', 0
	else
; The Alice's AZERTY legends on the same matrix.
keytab	asc "@QBCDEFG"
	asc "HIJKL/NO"
	asc "PARSTUVZ"
	asc "XYW\0\0\0\r "
	asc "01234567"
	asc "89:M,-.;"
	db 0, 0, 3, 8, 10, 9, '^', 0
	db SHIFTAT
	asc "QBCDEFG"
	asc "HIJKL?NO"
	asc "PARSTUVZ"
	asc "XYW\0\0\0\r "
	asc "0!\"#$%&'"
	asc "()*M<=>+"
	db 0, 0, 3, 8, 10, 9, '^', 0
	endc
