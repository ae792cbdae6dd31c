; MC-10 main ROM (8 KB at 0xE000): the monitor with QWERTY legends.
MODEL = 0
DISK = 0
	include monitor.asm
