// xerox820.h - the Xerox 820 family's driver state: the keyboard code the
// PIO reads, the text screen's scroll and character set, the floppy lines
// and the disk-type inputs the load sets.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"

#include <cstdint>

struct xerox820_state
{
	DRIVER_STATE_ALLOC(xerox820_state)

	uint32_t       keydata;
	uint8_t *      video_ram;   // the 4 KB at 0x3000
	const uint8_t *char_rom;
	uint32_t       char_rom_size;
	uint8_t        scroll;
	uint8_t        framecnt;
	int            ncset2;
	int            vatt;
	int            lowlite;
	int            chrom;
	int            fdc_irq;
	int            fdc_drq;
	int            _8n5;
	int            dsdd;
	int            pio_brdy;
	bool           ii;          // the 820-II and 16/8 memory map
	uint8_t        rom_mapped;  // the monitor ROM and video RAM in the low half (PIO bit 7)

	running_device *maincpu;
	running_device *kbpio;      // "u105"
	running_device *ctc;        // "u99"
	running_device *fdc;        // "u109"
	uint8_t *       ram;        // "druxram"
	uint8_t *       fixed_ram;  // region "u46"
};

inline xerox820_state *xerox820_get_state(running_machine *machine)
{
	return static_cast<xerox820_state *>(machine->driver_data);
}
