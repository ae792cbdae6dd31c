; MC-10 disk BASIC stand-in: Korvane BASIC with the monitor and its disk
; commands, 16 KB at 0xC000 like the main image, so that it runs whatever
; the main ROM holds.
MODEL = 0
DISK = 1
BASIC = 1
	include ../basic/basic.asm
