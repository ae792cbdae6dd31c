; Alice 4K disk BASIC stand-in: Korvane BASIC with the monitor and its disk
; commands (AZERTY legends), 16 KB at 0xC000 like the main image.
MODEL = 1
DISK = 1
BASIC = 1
	include ../basic/basic.asm
