; MC-10 disk extension (8 KB at 0x0000).
MODEL = 0
	include disk-extension.asm
