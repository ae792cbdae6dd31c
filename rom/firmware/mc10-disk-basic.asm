; MC-10 disk BASIC ROM (8 KB at 0xE000): the monitor with the disk commands.
MODEL = 0
DISK = 1
BASIC = 0
	include monitor.asm
