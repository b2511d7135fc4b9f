// status6502.h - the 6502 stand-in ROMs' report: the cartridge test
// programs' status byte at 0070, set to running (0x80 with DE B0 61 behind
// it) by their start-up code and to 0 when done (sysrun -status 70).
#pragma once

inline const char *const status6502_running = R"(
	lda #$80
	sta $70
	lda #$de
	sta $71
	lda #$b0
	sta $72
	lda #$61
	sta $73
)";
