; MC-10 main ROM: Korvane BASIC with the monitor (QWERTY legends).
MODEL = 0
DISK = 0
BASIC = 1
	include ../basic/basic.asm
