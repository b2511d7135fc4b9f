// status6800.h - the 6800 stand-in ROMs' report: DE B0 61 written after
// the status byte at the source's label "status" (the caller then sets
// the status to 0x80 running, and to 0 when done).
#pragma once

inline const char *const status6800_signature = R"(	ldaa #$de
	staa status+1
	ldaa #$b0
	staa status+2
	ldaa #$61
	staa status+3
)";
