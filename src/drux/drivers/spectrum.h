// spectrum.h - the ZX Spectrum family: the driver state every Spectrum-type
// machine shares, the 48K machine's handlers and the parts its clones and
// later models include.
//
// Its files:
//   video       src/drux/video/spectrum.*
//   formats     src/drux/formats/tzx_cas.* (tapes), spec_snqk.* (snapshots
//               and quickloads)
//   tests       tests/drux/drivers/test_spectrum.cpp,
//               tests/drux/video/test_spectrum.cpp,
//               tests/drux/formats/test_tzx_cas.cpp, test_spec_snqk.cpp
//   benchmark   bench/spectrum.cpp
//
// Ports of the 48K (16-bit port addresses, the earlier decode wins):
//   even (A0 = 0)   read: keyboard half-rows selected by the clear bits of
//                   A8-A15 (bits 0-4), 1 (5, 7), EAR (6, inverted on Issue 3)
//                   write: bits 0-2 border, 3 cassette out, 4 speaker
//   xx1F            Kempston joystick, active high
//   xx7F            Fuller joystick, active low, bits 4-6 set
//   xxDF            Mikrogen joystick, active low, bits 5-7 set
//   other odd       floating bus: the screen byte the ULA is fetching
#pragma once

#include "emu/devintrf.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"

#include <cstdint>

// The event type of a border-colour change in the event list.
#define SPECTRUM_BORDER_EVENT 0xfe

// The 48K frame: 69,888 cycles at 3.5 MHz.
#define SPECTRUM_FRAME_ATTOSECONDS 19968051118210864LL
#define SPECTRUM_CPU_CLOCK 3500000

struct spectrum_state
{
	DRIVER_STATE_ALLOC(spectrum_state)

	int32_t  port_fe_data;      // last write to 0xFE
	int      port_7ffd_data;    // 128K paging; -1 without it
	int      port_1ffd_data;    // +2A/+3 and Scorpion paging; -1 without it
	int      port_ff_data;      // Timex display control
	int      port_f4_data;      // Timex bank select
	int      floppy;            // 1 with the +3 disc hardware
	int32_t  frame_number;      // FLASH counter, 0-24
	int32_t  flash_invert;      // FLASH phase
	uint8_t  retrace_cycles;    // horizontal retrace cycles per line of the border model
	uint8_t *video_ram;         // the RAM at 0x4000
	uint8_t *screen_location;   // the screen memory the update draws
	int      rom_selection;     // ROM page at 0x0000 (Scorpion, Pentagon, ATM)
	int      bank1_writable;    // RAM written through "bank1" (Scorpion)
	running_device *beta;       // the Beta disk interface (Scorpion, Pentagon, ATM)
	uint8_t *trdos_roms[4];     // the memory of ROM selections 0-3 (Scorpion, Pentagon, ATM)
};

inline spectrum_state *spectrum_get_state(running_machine *machine)
{
	return static_cast<spectrum_state *>(machine->driver_data);
}

// Machine configuration and input ports of the 48K, included by the family.
extern const machine_config_token spectrum_machine_config[];
INPUT_PORTS_EXTERN(spectrum);
INPUT_PORTS_EXTERN(spec_plus);
// The ROM's character set: 96 characters of 8 x 8.
extern const gfx_layout spectrum_charlayout;

uint8_t spectrum_port_fe_r(address_space *space, offs_t offset);
void spectrum_port_fe_w(address_space *space, offs_t offset, uint8_t data);
uint8_t spectrum_port_1f_r(address_space *space, offs_t offset);
uint8_t spectrum_port_7f_r(address_space *space, offs_t offset);
uint8_t spectrum_port_df_r(address_space *space, offs_t offset);
uint8_t spectrum_port_ula_r(address_space *space, offs_t offset);

void spectrum_interrupt(running_device *device);
void spectrum_machine_reset(running_machine *machine);
void spectrum_driver_init(running_machine *machine);
offs_t spectrum_direct_update(address_space *space, offs_t address, direct_access_data *direct);
