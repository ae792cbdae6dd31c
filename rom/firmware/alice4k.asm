; Alice 4K main ROM (8 KB at 0xE000): the monitor with AZERTY legends.
MODEL = 1
DISK = 0
	include monitor.asm
