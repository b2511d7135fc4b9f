// pecom.cpp - the Pecom 64's banking, keyboard and CPU lines.
//
// After reset the first ROM (8000) shows at 0000 with writes dropped and
// the CPU is held in reset for 5 ms; the first port-1 write puts RAM at
// 0000, and a 2 there maps the CDP1869's character and page memories at
// F000-FFFF (any other value maps the ROM back).
#include "drux/drivers/pecom.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/sound/cdp1869.h"
#include "emu/state.h"

namespace {

pecom_state *state_of(running_device *device)
{
	return pecom_get_state(device->machine);
}

// The CPU's configuration table carries this callback, so the RESET that pecom_machine_reset
// stores and the RUN that reset_tick stores reach the CPU through this one field.
int pecom_mode_r(running_device *device)
{
	return state_of(device)->cdp1802_mode;
}

int pecom_ef_r(running_device *device)
{
	pecom_state *s = state_of(device);
	// Without a cassette device the level counts as 0, which selects the branch where bit 1 comes
	// from the CNT port rather than from the tape.
	const double level = s->cassette != nullptr ? cassette_input(s->cassette) : 0.0;
	const int cnt = int(input_port_read_by_tag(device->machine, "CNT"));
	const int caps = cnt & 0x04;
	// Caps lock toggles on the press edge: caps_last keeps the previous reading, so a key held
	// over several reads flips caps_state once.
	if (caps && !s->caps_last)
		s->caps_state = s->caps_state ? 0 : 4;
	s->caps_last = caps;
	// The subtractions clear bits without a borrow, because the operands do not overlap and their
	// bits are set in the constant. With caps_state 4, CNT 0x01 and a negative level the result is
	// 13 - 4 - 1 = 8; a positive level gives 10, the tape being the difference in bit 1.
	if (level == 0)
		return 15 - s->caps_state - (cnt & 0x0b);
	if (level > 0)
		return 15 - s->caps_state - (cnt & 0x09);
	return 13 - s->caps_state - (cnt & 0x09);
}

// The DMA-out cycle the PRD handshake asked for ends its request.
void pecom_sc_w(running_device *device, int state, int, int)
{
	if (state == 2)
		cpu_queue_input_line(device, CDP1802_INPUT_LINE_DMAOUT, CLEAR_LINE);
}

void pecom_q_w(running_device *device, int level)
{
	pecom_state *s = state_of(device);
	if (s->cassette != nullptr)
		cassette_output(s->cassette, level ? -1.0 : +1.0);
}

void reset_tick(running_machine *machine, void *, int32_t)
{
	pecom_get_state(machine)->cdp1802_mode = CDP1802_MODE_RUN;
}

void map_rom_at_f000(running_machine *machine, address_space *space)
{
	pecom_state *s = pecom_get_state(machine);
	// Drops writes to the whole 4 KB, which also displaces the CDP1869 write handlers that an
	// earlier pecom_bank_w may have put there.
	memory_unmap_range(space, 0xf000, 0xffff, 0, 0, 0, 1, 0);
	memory_install_bank(space, 0xf000, 0xf7ff, 0, 0, "bank3", nullptr);
	memory_install_bank(space, 0xf800, 0xffff, 0, 0, "bank4", nullptr);
	memory_set_bankptr(machine, "bank3", s->rom + 0xf000);
	memory_set_bankptr(machine, "bank4", s->rom + 0xf800);
}

} // anonymous namespace

const cdp1802_config pecom64_cdp1802_config = { pecom_mode_r, pecom_ef_r, pecom_sc_w, DEVCB_LINE(pecom_q_w), DEVCB_NULL,
	                                            DEVCB_NULL };

void pecom_bank_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	pecom_state *s = pecom_get_state(machine);
	address_space *program = device_get_space(s->cpu, ADDRESS_SPACE_PROGRAM);
	// Reset unmapped the writes here, so they are installed again. The null read tag leaves reads
	// alone; they already go through bank1, so moving its pointer to RAM switches both directions
	// together.
	memory_install_bank(program, 0x0000, 0x3fff, 0, 0, nullptr, "bank1");
	memory_set_bankptr(machine, "bank1", s->ram);
	if (data == 2)
	{
		memory_install_device_handler8(program, s->cdp1869, 0xf000, 0xf7ff, 0, 0, cdp1869_charram_r,
		                               "cdp1869_charram_r", cdp1869_charram_w, "cdp1869_charram_w", 0);
		memory_install_device_handler8(program, s->cdp1869, 0xf800, 0xffff, 0, 0, cdp1869_pageram_r,
		                               "cdp1869_pageram_r", cdp1869_pageram_w, "cdp1869_pageram_w", 0);
	}
	else
		map_rom_at_f000(machine, program);
}

// Port 3: the two keys of the row that R(X) selects from 7CCA up.
uint8_t pecom_keyboard_r(address_space *space, offs_t)
{
	static const char *const lines[26] = {
		"LINE0",  "LINE1",  "LINE2",  "LINE3",  "LINE4",  "LINE5",  "LINE6",  "LINE7",  "LINE8",
		"LINE9",  "LINE10", "LINE11", "LINE12", "LINE13", "LINE14", "LINE15", "LINE16", "LINE17",
		"LINE18", "LINE19", "LINE20", "LINE21", "LINE22", "LINE23", "LINE24", "LINE25",
	};
	pecom_state *s = pecom_get_state(space->machine);
	const cdp1802_cpustate *cpu = static_cast<const cdp1802_cpustate *>(cpu_get_context(s->cpu));
	// R(X) 0x7CCC gives row 2 and so LINE2; the last row, 25, is at 0x7CE3. The range test below
	// keeps other register values from indexing past the table, and they read as no key.
	const int row = int(cpu->r[cpu->x & 0x0f]) - 0x7cca;
	if (row < 0 || row > 25)
		return 0;
	return uint8_t(input_port_read_by_tag(space->machine, lines[row]) & 3);
}

void pecom_machine_start(running_machine *machine)
{
	pecom_state *s = pecom_get_state(machine);
	s->cpu = machine_find_device(machine, "maincpu");
	s->cassette = machine_find_device(machine, "cassette");
	// The timer is allocated once at start because reset can run many times and merely arms it
	// again.
	s->reset_timer = timer_alloc(machine, reset_tick, nullptr, __FILE__, __LINE__, "reset_tick");
}

void pecom_machine_reset(running_machine *machine)
{
	pecom_state *s = pecom_get_state(machine);
	s->rom = memory_region_base(machine, "maincpu");
	s->ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	address_space *program = device_get_space(s->cpu, ADDRESS_SPACE_PROGRAM);
	// A reset while running has to undo pecom_bank_w, so the low writes are unmapped again and
	// F000-FFFF goes back to ROM below.
	memory_unmap_range(program, 0x0000, 0x3fff, 0, 0, 0, 1, 0);
	memory_install_bank(program, 0x4000, 0x7fff, 0, 0, "bank2", "bank2");
	memory_set_bankptr(machine, "bank1", s->rom + 0x8000);
	memory_set_bankptr(machine, "bank2", s->ram + 0x4000);
	map_rom_at_f000(machine, program);
	s->caps_state = 4;
	// Starting as pressed means that a caps key held through reset does not toggle the state on
	// the first pecom_ef_r.
	s->caps_last = 4;
	s->cdp1802_mode = CDP1802_MODE_RESET;
	s->dma = 0;
	timer_arm_once(s->reset_timer, attotime_make(0, 5 * (ATTOSECONDS_PER_SECOND / 1000)), 0);
}
