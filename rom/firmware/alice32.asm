; Alice 32 ROM (16 KB at 0xC000, also used by the Alice 90). The monitor
; lives in the upper half; the lower half only carries a signature, so a
; machine-code program peeking at 0xC000 finds something readable.
MODEL = 2
DISK = 0
BASIC = 0
	include monitor.asm
	* = $C000
	asc "KORVANE ALICE 32 ROM\0"
