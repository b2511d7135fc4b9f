// atom.h - the Acorn Atom and the Atom with its EPROM box: the driver
// state shared by drivers/atom.cpp (maps, ports, configurations, the glue
// of the 8255, MC6847, 6522, 8271 and cassette, the quickload and the
// cartridges) and its tests.
//
// Its files:
//   chips   src/emu/machine/i8255a.*, via6522.*, src/drux/video/m6847.*,
//           src/drux/machine/i8271.*, ctronics.*
//   formats src/drux/formats/atom_tap.*, uef_cas.*
//   tests   tests/drux/drivers/test_atom.cpp
//
// Regions: "ic22" the ROMs at C000-FFFF; "a000" the cartridge (atom) or
// the sixteen EPROM box slots at 0x1000 x slot (atomeb); "e000" the
// EPROM box's two slots e0 and e1.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

struct atom_state
{
	DRIVER_STATE_ALLOC(atom_state)

	uint8_t *video_ram;          // 8000-97FF
	running_device *maincpu, *mc6847, *cassette, *speaker;

	int keylatch;                // port A bits 0-3: the keyboard row
	int hz2400;                  // the 2400 Hz flip-flop
	int pc0, pc1;                // port C: 2400 Hz output enable, cassette output select
	double cassette_level;       // the last level sent to the cassette
	int previous_i8271_int;
	int eprom;                   // atomeb: the EPROM box slot at A000
};

inline atom_state *atom_get_state(running_machine *machine)
{
	return static_cast<atom_state *>(machine->driver_data);
}

uint8_t atom_eprom_box_r(address_space *space, offs_t offset);
void atom_eprom_box_w(address_space *space, offs_t offset, uint8_t data);
