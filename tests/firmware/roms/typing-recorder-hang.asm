; The recording stand-in ROM whose loads never end; see typing-recorder.inc.
HANG = 1
	include typing-recorder.inc
