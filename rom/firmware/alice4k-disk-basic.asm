; Alice 4K disk BASIC ROM (8 KB at 0xE000).
MODEL = 1
DISK = 1
BASIC = 0
	include monitor.asm
