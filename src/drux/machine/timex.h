// timex.h - the TS2068 and UK2086 memory banking: eight 8 KiB chunks, each
// from HOME (the 16 KiB ROM at 0x0000-0x3FFF, RAM above), the dock
// cartridge or the 8 KiB EXROM, chosen by ports 0xF4 and 0xFF.
//
// Chunk i reads bank "bank<i+1>" and writes bank "bank<i+9>"; ROM chunks
// and chunks of a ROM cartridge ignore writes. DOCK chunks without a
// cartridge read the unmapped value. Region "maincpu": HOME ROM at
// 0x10000, EXROM at 0x14000.
#pragma once

class running_machine;

#define TS2068_HOME_ROM  0x10000
#define TS2068_EXROM     0x14000

// Maps the chunks from port_f4_data and port_ff_data (bit 7: EXROM).
void ts2068_update_memory(running_machine *machine);
