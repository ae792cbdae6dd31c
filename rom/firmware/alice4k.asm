; Alice 4K main ROM: Korvane BASIC with the monitor (AZERTY legends).
MODEL = 1
DISK = 0
BASIC = 1
	include ../basic/basic.asm
