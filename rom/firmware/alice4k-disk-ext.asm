; Alice 4K disk extension (8 KB at 0x0000).
MODEL = 1
	include disk-extension.asm
