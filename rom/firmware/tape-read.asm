; The tape block reader. Every byte it takes goes through the call at
; GETBYTE: the ROM patch of every hard reset turns that call into BSR $FF14,
; the byte read the emulator traps. Unpatched it calls a bit-level reader
; that, with no cassette signal to decode, reports failure.

	* = RDBLOCK
	code
	jsr LEADER		; skipped by the emulator
.hunt	bsr getbyte
	bcs .out
	cmpa #$3C		; sync
	bne .hunt
	bsr getbyte
	bcs .out
	staa BLKTYPE
	staa SUM
	bsr getbyte
	bcs .out
	staa BLKLEN
	adda SUM
	staa SUM
	ldx #TAPEBUF
	ldab BLKLEN
	beq .sum
.data	bsr getbyte
	bcs .out
	staa 0,x
	adda SUM
	staa SUM
	inx
	decb
	bne .data
.sum	bsr getbyte
	bcs .out
	suba SUM
	staa CKBAD		; the trailer 0x55 is left to the next hunt
	clc
.out	rts

	if * > GETBYTE
	fail the block reader runs into the patched call
	endc

; A byte from tape into A; carry set when none came. B and X are kept.
	* = GETBYTE
	bsr bitread		; the patch rewrites this into BSR $FF14
	nop
	rts
bitread	sec
	rts

; Untrapped byte read: no tape, or its end was passed.
	* = TAPEGET
	sec
	rts

	* = LEADER
	bra TAPEOK

	* = TAPEOK
	clc
	rts
