; The floating-point package of Korvane BASIC on its own, for its test: a
; table of jumps at 0x1000 in a fixed order, and an FPERR that stores the
; error code at 0x0F00 and stops at 0x0F10.

	cpu 6803
	output scode
	include ../../rom/basic/float.inc

; The package leaves room for the BASIC image's fixed entry points: not here.
hole	macro
	endm
gap	macro
	endm

ERRCODE	= $0F00
	* = $0F10
STOP	bra STOP

	* = $1000
	code
	jmp FLDFAC
	jmp FLDARG
	jmp FSTFAC
	jmp FADD
	jmp FSUB
	jmp FMUL
	jmp FDIV
	jmp FPOW
	jmp FCMP
	jmp FSGN
	jmp FNEG
	jmp FABS
	jmp FINT
	jmp FSQR
	jmp FLOG
	jmp FEXP
	jmp FSIN
	jmp FCOS
	jmp FTAN
	jmp FATN
	jmp FRND
	jmp FFROMD
	jmp FTOD
	jmp FFROMA
	jmp FIN
	jmp FOUT
	jmp FCOPYA
	jmp FCOPYF
	jmp FINIT

FPERR	stab ERRCODE
	jmp STOP

	include ../../rom/basic/float.asm
