// spchrom.h - the serial speech ROM of a TMS5220-family synthesiser, read
// from a memory region.
//
// The reader keeps an 18-bit byte address, a count of the bits still unread
// in the byte there (8 = none read) and the bit position of the next
// address nibble. Bits come most significant first; the first bit read is
// the most significant bit of the result. Loading a nibble makes the next
// read one bit short (the synthesiser's dummy read after an address reads
// nothing). Reads at or past the end of the region give 0 bits.
//
// There is one reader per process; speech_rom_configure replaces only its
// region, so a machine has at most one. The device arguments are unused.
#pragma once

#include <cstdint>

class running_machine;
class running_device;

struct speech_rom_config
{
	const char *memory_region;   // null or empty: no region
};

void speech_rom_configure(running_machine *machine, const speech_rom_config *config);

// The routines of the synthesiser's configuration. count is 0 to 8.
int speech_rom_read(running_device *device, int count);
// The low 4 bits of data are the next address nibble, least significant
// first; five give the whole address.
void speech_rom_load_address(running_device *device, int data);
// The two bytes at the address, high first, are a new 14-bit address
// inside the current 16 KB bank.
void speech_rom_read_and_branch(running_device *device);
