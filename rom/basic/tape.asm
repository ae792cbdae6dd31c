; ---- tape ------------------------------------------------------------------------

	code
stcload	= snerr
stcsave	= snerr
stskipf	= snerr
wblks	= tapeno
wfnam	= tapeno
rblks	= tapeno
rcldm	= tapeno
sfnam	= tapeno
tapeno	sec
	rts
