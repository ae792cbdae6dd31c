; The recording stand-in ROM; see typing-recorder.inc.
HANG = 0
	include typing-recorder.inc
