// amstrad_sna.h - CPC snapshots (.sna): "MV - SNA", the Z80 registers, the
// gate array, CRTC, ROM select, PPI and sound-chip state in a 256-byte
// header, then a 64 KB or 128 KB RAM dump (128 KB when the 16-bit dump
// size at 0x6B is 128). The version byte at 0x10 and the fields beyond the
// first version's are not used.
#pragma once

#include <cstddef>
#include <cstdint>

class running_machine;

#define SNA_HEADER_SIZE 0x100

// Applies a whole snapshot file already in memory to the running CPC:
// 0 on success, 1 on a refusal (each logged). A file cut inside its header
// or its dump is refused and changes nothing; a dump larger than the RAM
// fills the RAM, with the shortfall logged.
int amstrad_sna_apply(running_machine *machine, const uint8_t *data, size_t length);
