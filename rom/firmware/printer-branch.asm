; The printer branch, at the same addresses in the monitor and in Korvane
; BASIC: the emulator sends the character in B and resumes at PRTDONE;
; untrapped, the character is dropped.

	* = PRTOUT
	pshb
	psha
	tab
	tpa
	psha
	if * - PRTTRAP
	fail the printer branch moved
	endc
	bra PRTDONE
	* = PRTDONE
	pula
	tap
	pula
	pulb
	rts
