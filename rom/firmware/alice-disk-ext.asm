; Lower half of the Alice disk ROM (8 KB at 0x0000), Alice 32 and Alice 90.
MODEL = 2
	include disk-extension.asm
