// thomson_to9.cpp - the TO9's memory and glue: the 16K ROM window at
// 0000-3FFF (BASIC, built-in software or cartridge), the RAM page at
// A000-DFFF, the gate array at E7E4-E7E7, the MC6846 and system PIA lines.
//
// RAM: 0000 the video planes (4000-5FFF, "bank1"), 4000 the fixed RAM at
// 6000-9FFF ("bank5"), 8000 the ten 16K pages of A000-DFFF ("bank3"); pages
// 6-9 exist only with 192K.
#include "drux/machine/thomson_to9.h"
#include "drux/machine/thomson_helpers.h"

#include "drux/devices/druxram.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/thomson_game.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/machine/mc6846.h"
#include "emu/machine/pia6821.h"
#include "emu/sound/dac.h"
#include "emu/state.h"

// Derives the TO9's memory windows from the MC6846 output port and the direction bits of PIA port
// B. to9_rom_entry and to9_ram_page make the decisions from plain values; the two update functions
// fetch those values from the devices and apply the result. They run on port output, on a
// bank-switching write, after a state load and at reset, and use the device pointers that
// to9_machine_start fills in, so that has to come first.
uint8_t to9_soft_bank;

namespace {

using thom::cpu_pc;
using thom::program_space;
using thom::save_global;

constexpr offs_t CART_BASE = 0x10000;

// Looked up once at start and not registered with the saved state; ram_size is in bytes.
struct
{
	running_device *pia0, *pia1, *timer, *printer, *dac;
	uint32_t ram_size;
} to9;

void postload(running_machine *machine, void *)
{
	// The windows are not saved themselves; both are rebuilt from the restored devices and bank
	// numbers.
	to9_update_ram_bank(machine);
	to9_update_cart_bank(machine);
}

} // namespace

/* ----- bank decisions ----- */

int to9_rom_entry(uint8_t port, uint8_t soft_bank, uint8_t cart_bank, uint8_t nb_banks)
{
	// Port bits 4-5 choose the ROM. The software ROMs have two banks each, so just bit 0 of
	// soft_bank counts there: port 0x20 with soft_bank 3 gives 10 + 1 = 11. A cartridge bank wraps
	// at nb_banks, and no cartridge gives entry 0 instead of a division by zero.
	switch ((port >> 4) & 3)
	{
		case 0: return 4 + (soft_bank & 3);
		case 1: return 8 + (soft_bank & 1);
		case 2: return 10 + (soft_bank & 1);
		default: return nb_banks ? cart_bank % nb_banks : 0;
	}
}

int to9_ram_page(uint8_t mask, uint8_t port)
{
	// Matters only when all five select lines are inputs (mask 0xf8). Port bit 6 counts 2 and bit
	// 2 counts 1, so port 0x44 gives d = 3 and page 9.
	const int d = ((port >> 6) & 1) * 2 + ((port >> 2) & 1);
	switch (mask & 0xf8)
	{
		case 0xf0: return 0;
		case 0xe8: return 1;
		case 0x18: return 2;
		case 0x98: return 3;
		case 0x58: return 4;
		case 0xd8: return 5;
		case 0xf8: return 6 + d;
		case 0x00: return TO9_PAGE_KEEP;
		default: return TO9_PAGE_UNKNOWN;
	}
}

/* ----- banks ----- */

void to9_update_cart_bank(running_machine *machine)
{
	address_space *space = program_space(machine);
	const uint8_t port = mc6846_get_output_port(to9.timer);
	// Removes a to7_cartridge_r left by an earlier call; it is put back only if a cartridge is
	// selected and present.
	memory_install_bank(space, 0x0000, 0x0003, 0, 0, "bank2", nullptr);
	if (((port >> 4) & 3) == 3 && thom_cart_nb_banks)
		memory_install_handler8(space, 0x0000, 0x0003, 0, 0, to7_cartridge_r, "to7_cartridge_r", nullptr, nullptr, 0);
	memory_set_bank(machine, "bank2", to9_rom_entry(port, to9_soft_bank, thom_cart_bank, thom_cart_nb_banks));
}

void to9_update_ram_bank(running_machine *machine)
{
	const uint8_t port = mc6846_get_output_port(to9.timer);
	const uint8_t mask = pia6821_get_port_b_z_mask(to9.pia0) & 0xf8;
	const int page = to9_ram_page(mask, port);
	// Leaves the window untouched, as does an unknown mask, though that one is logged.
	if (page == TO9_PAGE_KEEP)
		return;
	if (page == TO9_PAGE_UNKNOWN)
	{
		logerror("to9_update_ram_bank: unknown RAM bank pia=$%02X disk=%i\n", mask,
		         ((port >> 6) & 1) * 2 + ((port >> 2) & 1));
		return;
	}
	address_space *space = program_space(machine);
	// Ten pages from 0x8000 end at 0x30000, hence the 192K test. With less RAM bank3 has six
	// entries, so page 6 and up must never reach memory_set_bank.
	if (to9.ram_size >= 0x30000 || page < 6)
	{
		memory_set_bank(machine, "bank3", page);
		memory_install_bank(space, 0xa000, 0xdfff, 0, 0, "bank3", "bank3");
	}
	else
		memory_unmap_range(space, 0xa000, 0xdfff, 0, 0, 0, 1, 1);
}

void to9_cartridge_w(address_space *space, offs_t offset, uint8_t)
{
	if (offset >= 0x2000)
		return;
	// The address gives the bank, the data is ignored. BASIC and the built-in software share
	// to9_soft_bank: bank 3 in BASIC is entry 7, and switching the port to select 1 then shows
	// entry 9.
	if (((mc6846_get_output_port(to9.timer) >> 4) & 3) == 3)
		thom_cart_bank = offset & 3;
	else
		to9_soft_bank = offset & 3;
	to9_update_cart_bank(space->machine);
}

/* ----- gate array ----- */

uint8_t to9_gatearray_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	const thom_beam_state v = mo5_gatearray_beam(machine);
	// The pen's position replaces the beam's while the pen is on; bit 7 of offset 3 still comes
	// from the beam itself. Unlike the TO8's, these reads acknowledge no interrupt.
	const thom_beam_state c = to7_lightpen ? mo5_lightpen_gatearray(machine, 8, to7_lightpen_step - 1, 0) : v;
	switch (offset)
	{
		case 0: return uint8_t(c.counter >> 8);
		case 1: return uint8_t(c.counter);
		case 2: return uint8_t((c.line_active << 6) | (c.clock_phase << 7));
		case 3: return uint8_t((c.frame_active << 6) | (v.frame_active << 7));
		default:
			logerror("$%04x to9_gatearray_r: invalid offset %i\n", cpu_pc(machine), int(offset));
			return 0;
	}
}

void to9_gatearray_w(address_space *, offs_t offset, uint8_t data)
{
	// Bit 0 of offset 0 is the one thing kept; other writes are ignored.
	if (offset == 0)
		to7_lightpen = data & 1;
}

/* ----- MC6846 and system PIA ----- */

void to9_timer_port_out(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	thom_set_mode_point(machine, data & 1);
	// One port feeds both windows: bits 4-5 the ROM, bits 2 and 6 the RAM page. The updates read
	// the port from the device instead of taking data.
	to9_update_ram_bank(machine);
	to9_update_cart_bank(machine);
}

void to9_sys_porta_out(running_device *, uint32_t, uint8_t data)
{
	// Bit 0 belongs to port B, so its present value is carried over.
	if (to9.printer)
		centronics_data_w(to9.printer, 0, uint8_t((centronics_data_r(to9.printer, 0) & 1) | (data & 0xfe)));
}

void to9_sys_portb_out(running_device *device, uint32_t, uint8_t data)
{
	if (to9.printer)
	{
		// The data bit goes out before the strobe, so the byte is complete when the strobe
		// changes.
		centronics_d0_w(to9.printer, data & 1);
		centronics_strobe_w(to9.printer, (data >> 1) & 1);
	}
	// Needed with or without a printer, as the select lines share this port.
	to9_update_ram_bank(device->machine);
}

/* ----- start and reset ----- */

void to9_machine_start(running_machine *machine)
{
	// The lookups come before everything else here, since ram_size sets the number of bank3
	// entries below.
	running_device *ramdev = machine_find_device(machine, RAM_DEFAULT_TAG);
	uint8_t *ram = druxram_get_ptr(ramdev);
	uint8_t *rom = memory_region_base(machine, "maincpu");
	to9.ram_size = druxram_get_size(ramdev);
	to9.pia0 = machine_find_device(machine, "pia_0");
	to9.pia1 = machine_find_device(machine, "pia_1");
	to9.timer = machine_find_device(machine, "mc6846");
	to9.printer = machine_find_device(machine, "centronics");
	to9.dac = machine_find_device(machine, "dac");

	save_global(machine, "thom_irq", &thom_irq, 1);
	save_global(machine, "thom_firq", &thom_firq, 1);
	to7_game_init(machine);
	to9_floppy_init(machine, rom + 0xe000, rom + 0x40000);
	to9_kbd_init(machine);
	to9_palette_init(machine);
	to7_modem_init(machine);
	to7_midi_init(machine);
	thom_cart_bank = 0;
	thom_vram = ram;
	memory_configure_bank(machine, "bank1", 0, 2, ram, 0x2000);
	// Twelve 16K entries run from 0x10000 to 0x40000, so entry 4 falls on 0x20000 and entry 8 on
	// 0x30000, as to9_rom_entry expects.
	memory_configure_bank(machine, "bank2", 0, 12, rom + CART_BASE, 0x4000);
	memory_configure_bank(machine, "bank5", 0, 1, ram + 0x4000, 0);
	// pages 6-9 only with 192K
	memory_configure_bank(machine, "bank3", 0, to9.ram_size >= 0x30000 ? 10 : 6, ram + 0x8000, 0x4000);
	memory_set_bank(machine, "bank1", 0);
	memory_set_bank(machine, "bank2", 0);
	memory_set_bank(machine, "bank5", 0);
	memory_set_bank(machine, "bank3", 0);

	thom_save_cartridge(machine);
	save_global(machine, "to7_lightpen", &to7_lightpen, 1);
	save_global(machine, "to7_lightpen_step", &to7_lightpen_step, 1);
	save_global(machine, "to9_soft_bank", &to9_soft_bank, 1);
	// Covers the four cartridge banks, entries 0-3 of bank2.
	save_global(machine, "(mem + 0x10000)", rom + CART_BASE, 1, 0x10000);
	state_register_postload_callback(machine, postload, nullptr);
}

void to9_machine_reset(running_machine *machine)
{
	thom_irq = thom_firq = 0;
	cpu_queue_input_line(machine->firstcpu, M6809_IRQ_LINE, CLEAR_LINE);
	cpu_queue_input_line(machine->firstcpu, M6809_FIRQ_LINE, CLEAR_LINE);
	// port A's pins come from to9_sys_porta_in: no value to push
	pia6821_ca1_w(to9.pia1, 0);
	to7_game_reset(machine);
	to9_floppy_reset(machine);
	to9_kbd_reset(machine);
	to7_modem_reset(machine);
	to7_midi_reset(machine);
	thom_set_video_mode(machine, 10);
	thom_set_lightpen_callback(machine, 3, to7_lightpen_cb);
	thom_set_border_color(machine, 8);
	thom_set_mode_point(machine, 0);
	pia6821_cb1_w(to9.pia0, 0);
	// Zeroed before to9_update_cart_bank, which reads it; otherwise the window would keep showing
	// the bank used before the reset.
	to9_soft_bank = 0;
	to9_update_cart_bank(machine);
	to9_update_ram_bank(machine);
	to7_lightpen = 0;
}
