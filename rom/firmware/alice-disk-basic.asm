; Upper half of the Alice disk ROM (8 KB at 0xE000): the EF9345 monitor with
; the disk commands. It must stand alone: 0xC000..0xDFFF is still the Alice 32
; ROM, which the user may have replaced.
MODEL = 2
DISK = 1
BASIC = 0
	include monitor.asm
