; ---- tape ------------------------------------------------------------------------
; Blocks go through the monitor's block reader and writer, whose bytes the
; emulator's tape traps serve. A BASIC file's name block holds 0 as its
; execution address and the program's length as its load address, as a
; CSAVE on the machine writes it; its data is the program from TXTTAB with
; the 00 00 after the last line, relinked when loaded.

; An optional name (a string expression) after the keyword into FNAM,
; padded with blanks to 8 characters; FLEN its length (0: any file).
	code
getfnm	ldx #FNAM
	ldab #8
	ldaa #' '
.pad	staa 0,x
	inx
	decb
	bne .pad
	clr FLEN
	jsr chrgot
	beq .done
	cmpa #','
	beq .done
	jsr frmstr
	ldab STRLEN
	cmpb #8
	bls .len
	ldab #8
.len	stab FLEN
	ldx #FNAM
	stx TD
	ldx STRADR
	jsr copyn
.done	rts

; Reads blocks up to the name block of the file FNAM asks for, which is
; then copied to HDRNAME. Carry set when the tape ended (R_SFNAM).
	code
sfnam	jsr RDBLOCK
	bcs .out
	tst BLKTYPE
	bne sfnam
	ldx #HDRNAME
	stx TD
	ldx #TAPEBUF
	ldab #15
	jsr copyn
	ldab FLEN
	beq .found
	clrb
.name	ldx #TAPEBUF
	abx
	ldaa 0,x
	bne .char
	ldaa #' '		; a name padded with zeros
.char	ldx #FNAM
	abx
	cmpa 0,x
	bne sfnam
	incb
	cmpb #8
	bne .name
.found	clc
.out	rts

; Data blocks to DEST, not past LIMIT, up to the end-of-file block. Carry
; set with B = the error: IO for no tape or a bad checksum, OM when full.
	code
ldblks	jsr RDBLOCK
	bcs .io
	tst CKBAD
	bne .io
	ldaa BLKTYPE
	cmpa #$FF
	beq .done
	cmpa #1
	bne ldblks
	jsr copyblk
	bcc ldblks
	ldab #EROM
	sec
	rts
.io	ldab #ERIO
	sec
	rts
.done	clc
	rts

; R_RBLKS: the data blocks to CBEG; CEND ends after them.
rblks	ldx CBEG
	stx DEST
	ldx #$FFFF
	stx LIMIT
	bsr ldblks
	ldx DEST
	stx CEND
	rts

; R_RCLDM: a machine-code file's blocks at its load address plus X.
rcldm	stx TA
	ldd HDRLOAD
	addd TA
	std CBEG
	bra rblks

; CLOAD ["name"], CLOADM ["name"[,offset]], CLOAD*array[,"name"]
	code
stcload	jsr chrget
	cmpa #'M'
	beq .machine
	cmpa #TKMUL
	beq .array
	jsr getfnm
	jsr .find
	tst HDRTYPE
	bne .fm
	tst HDRASC
	bne .ascii
	ldx TXTTAB
	stx DEST
	ldd STRBOT		; a program may fill memory but for CLOAD's
	subd #24		; own stack, as on the machine
	std LIMIT
	jsr ldblks
	bcs .fail
	ldx DEST		; a program cut short still ends
	clr 0,x
	clr 1,x
	clr 2,x
	jsr relnk
	jsr clearv
	lds STRBOT
	jmp ready
.fail	pshb
	jsr donew		; no half-loaded program
	pulb
	jmp error
.fm	ldab #ERFM
	jmp error
.ascii	jmp ldascii
.machine jsr chrget
	jsr getfnm
	ldd #0
	std TAPEOFS
	jsr chrgot
	cmpa #','
	bne .mfind
	jsr chrget
	jsr frmadr
	std TAPEOFS
.mfind	bsr .find
	ldaa HDRTYPE
	cmpa #2
	bne .fm
	ldx TAPEOFS
	lds #CODESTK		; the blocks may land where BASIC's stack is
	jsr rcldm
	bcs .err
	lds LOOPSP		; as a statement's RTS would leave it
	jmp newstt
.err	jmp error
.array	jsr chrget
	jsr aryarg
	jsr getfnm
	bsr .find
	ldaa HDRTYPE
	cmpa #4
	bne .fm
	ldx TG
	stx DEST
	ldx TH
	stx LIMIT
	jsr ldblks
	bcs .err
	rts
; The file asked for, or ?IO ERROR.
.find	jsr sfnam
	bcs .io
	rts
.io	ldab #ERIO
	jmp error

; The array named after '*': TG = its first element, TH = the end of its
; elements; then past a ','.
	code
aryarg	jsr getnam
	jsr fndary
	bcs .found
	jmp fcerror
.found	stx TA
	ldd TA
	addd 2,x
	std TH
	ldab 4,x
	aslb
	addb #5
	abx
	stx TG
	jsr chrgot
	cmpa #','
	bne .done
	jsr chrget
.done	rts

; CSAVE ["name"], CSAVEM "name",start,end,exec, CSAVE*array[,"name"]
	code
stcsave	jsr chrget
	cmpa #'M'
	beq .machine
	cmpa #TKMUL
	beq .array
	jsr getfnm
	clr HDRTYPE
	ldd VARTAB
	subd TXTTAB
	std HDRLOAD		; the program's length
	ldd #0
	std HDREXEC
	ldx TXTTAB
	ldd VARTAB
	bra .save
.array	jsr chrget
	jsr aryarg
	jsr getfnm
	ldaa #4
	staa HDRTYPE
	ldd TH
	subd TG
	std HDRLOAD		; the data's length
	ldd #0
	std HDREXEC
	ldx TG
	ldd TH
	bra .save
.machine jsr chrget
	jsr getfnm
	ldab #','
	jsr synchr
	jsr frmadr
	std TG
	std HDRLOAD
	ldab #','
	jsr synchr
	jsr frmadr
	addd #1
	std TH
	ldab #','
	jsr synchr
	jsr frmadr
	std HDREXEC
	ldaa #2
	staa HDRTYPE
	ldx TG
	ldd TH
.save	stx CBEG
	std CEND
	ldx #HDRNAME
	stx TD
	ldx #FNAM
	ldab #8
	jsr copyn
	clr HDRASC
	clr HDRGAP
	jsr wfnam
	bcs .io
	jsr wblks
	bcs .io
	rts
.io	ldab #ERIO
	jmp error

; R_WFNAM: a leader, the 15 bytes at HDRNAME as a name block, and the
; leader of the data blocks, 128 bytes each as the machine writes them.
; Carry set when the tape refused them.
	code
wfnam	bsr leadr
	bcs .out
	clra
	ldab #15
	ldx #HDRNAME
	jsr wrblock
	bcs .out
	bsr leadr
.out	rts

	code
; 113 leader bytes: the block writer adds 15 of its own.
leadr	ldab #113
.byte	ldaa #$55
	jsr TAPEPUT
	bcs .out
	decb
	bne .byte
.out	rts

; R_WBLKS: CBEG up to CEND as data blocks of up to 255 bytes, then the
; end-of-file block.
	code
wblks	ldx CBEG
	stx ADDR
.chunk	ldd CEND
	subd ADDR
	beq .eof
	tsta
	bne .full
	cmpb #255
	bcs .part
.full	ldab #255
.part	pshb
	ldaa #1
	ldx ADDR
	jsr wrblock
	pulb
	bcs .out
	ldx ADDR
	abx
	stx ADDR
	bra .chunk
.eof	ldaa #$FF
	clrb
	jmp wrblock
.out	rts
