// thomson_mo6.cpp - the MO6 and Prodest PC 128 (and, with a few changes, the
// MO5 NR): the MO5 memory map with the TO8 gate-array registers, 128K of RAM
// in eight 16K pages and two internal BASICs.
#include "drux/machine/thomson_mo6.h"
#include "drux/machine/thomson_helpers.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/thomson_game.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/pia6821.h"
#include "emu/output.h"
#include "emu/sound/dac.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstdio>

// Maps the B000-EFFF window, data pages and monitor bank of the MO6 and MO5 NR, and serves their
// keyboard, system PIA and printer. mo6_cart_decision is pure: from register values it picks a
// bank entry and a write mode, which mo6_update_cart_bank turns into memory handlers. The register
// writers first store into shared globals, then call the update functions, which read those
// globals back. Start must run before reset, since it finds the devices and configures the banks
// that reset selects. Both machines share porta_out and reset, and differ mainly in keyboard scan,
// LED and printer access.
mo6_cart_window mo6_cart_decision(uint8_t porta, uint8_t reg_sys1, uint8_t reg_cart, uint8_t reg_mo5_cart,
                                  uint8_t reg_sys2, uint8_t cart_bank, uint8_t nb_banks)
{
	// Port A bit 5 picks the half of a BASIC and also the monitor bank, so it matters even when
	// RAM or a cartridge fills the window.
	const int b = (porta >> 5) & 1;
	mo6_cart_window w{ 0, MO6_WRITE_NONE, -1, false, b };
	if ((reg_sys1 & 0x40) && (reg_cart & 0x20))
	{
		// a RAM page
		w.cart_vpage = reg_cart & 7;
		// With reg_sys1 = 0x40 and reg_cart = 0x65 the page is 5, so the entry is 13 and, page 5
		// being above 4, writes go straight to RAM. With bit 6 of reg_cart clear the page is
		// read-only.
		w.entry = 8 + w.cart_vpage;
		if (reg_cart & 0x40)
			w.write = w.cart_vpage <= 4 ? MO6_WRITE_VCART : MO6_WRITE_RAM;
	}
	else if (!(reg_sys1 & 0x40) && (reg_mo5_cart & 0x04))
	{
		// the MO5 memory extension
		if (nb_banks == 4)
			w.entry = reg_mo5_cart & 3;
		else
		{
			// The extension reaches RAM pages 4-7 only: reg_mo5_cart = 0x0E gives page 6, entry
			// 14, writable through bit 3. A four-bank cartridge takes the branch above instead and
			// shows one of its own banks, with writes ignored.
			w.cart_vpage = 4 + (reg_mo5_cart & 3);
			w.entry = 8 + w.cart_vpage;
			if (reg_mo5_cart & 0x08)
				w.write = MO6_WRITE_RAM;
		}
	}
	else if (reg_sys2 & 0x20)
		w.entry = ((reg_sys2 & 0x10) ? 6 : 4) + b;   // the internal BASICs
	else
	{
		// Writes select banks even with no cartridge present. The test on nb_banks avoids a modulo
		// by zero and leaves entry 0 without the read handler.
		w.write = MO6_WRITE_CART;
		if (nb_banks)
		{
			w.entry = cart_bank % nb_banks;
			w.cart_read = true;
		}
	}
	return w;
}

namespace {

using thom::cpu_pc;
using thom::program_space;
using thom::save_global;

// Bits 4-6 of v number the bit within the row, and the answer goes to bit 7.
uint8_t scan_row(uint8_t row, uint8_t v) { return (row >> ((v >> 4) & 7)) & 1 ? 0x80 : 0; }

} // namespace

// Port A bit 3 high selects rows 0-7 through bits 1-3 of v; low selects row 8 whatever those bits
// hold. For v = 0x34 with bit 3 high, row 2 and bit 3 are tested.
uint8_t mo6_kbd_scan(uint8_t porta, uint8_t v, const uint8_t rows[9])
{
	return scan_row(rows[(porta & 0x08) ? (v >> 1) & 7 : 8], v);
}

uint8_t mo5nr_kbd_scan(uint8_t v, const uint8_t rows[9]) { return scan_row(rows[(v >> 1) & 7], v); }

/* ----- machine glue ----- */

namespace {

constexpr offs_t CART_BASE = 0x10000;
constexpr uint64_t FRAME_US = 19968;

struct
{
	running_device *pia0, *pia1, *cassette, *buzzer, *printer;
	const input_port_config *keyboard[9], *lightpen_button;
	emu_timer *periodic_timer;
} mo6;

// Without bit 4 of to8_reg_sys1 the data page is forced to 0. The two banks are the halves of one
// 16K page: for page 3, bank8 starts at ram + 0xC000 and bank7 at ram + 0xE000, so they must
// change together.
void update_data_page(running_machine *machine)
{
	to8_data_vpage = (to8_reg_sys1 & 0x10) ? to8_reg_ram & 7 : 0;
	memory_set_bank(machine, "bank7", to8_data_vpage);
	memory_set_bank(machine, "bank8", to8_data_vpage);
}

// A loaded state restores the registers, but the handlers and bank selections derived from them
// have to be worked out again.
void postload(running_machine *machine, void *)
{
	update_data_page(machine);
	mo6_update_cart_bank(machine);
}

// Raises and drops CB1 in one call, so the PIA sees both edges whichever one it is set to react
// to. The timer repeats every 19968 µs, about 50 times a second.
void periodic_cb(running_machine *, void *, int32_t)
{
	pia6821_cb1_w(mo6.pia0, 1);
	pia6821_cb1_w(mo6.pia0, 0);
}

void read_rows(uint8_t rows[9])
{
	// Only keyboard_8 can be absent, as start stops on any other missing row. An absent row reads
	// as all ones.
	for (int i = 0; i < 9; i++)
		rows[i] = mo6.keyboard[i] ? uint8_t(input_port_read_direct(mo6.keyboard[i])) : 0xff;
}

} // namespace

void mo6_update_cart_bank(running_machine *machine)
{
	address_space *space = program_space(machine);
	const mo6_cart_window w = mo6_cart_decision(pia6821_get_port_a_value(mo6.pia0), to8_reg_sys1, to8_reg_cart,
	                                            mo5_reg_cart, to8_reg_sys2, thom_cart_bank, thom_cart_nb_banks);
	// Covers the whole range for reads, which also removes a BFFC-BFFF read handler left by an
	// earlier call. It therefore has to come before the cart_read step below.
	memory_install_bank(space, 0xb000, 0xefff, 0, 0, "bank2", nullptr);
	// The page number is kept when no RAM page is shown, so to8_cart_vpage holds the last one
	// selected.
	if (w.cart_vpage >= 0)
		to8_cart_vpage = uint8_t(w.cart_vpage);
	switch (w.write)
	{
		case MO6_WRITE_VCART:
			memory_install_handler8(space, 0xb000, 0xefff, 0, 0, nullptr, nullptr, to8_vcart_w, "to8_vcart_w", 0);
			break;
		case MO6_WRITE_RAM: memory_install_bank(space, 0xb000, 0xefff, 0, 0, nullptr, "bank2"); break;
		case MO6_WRITE_CART:
			memory_install_handler8(space, 0xb000, 0xefff, 0, 0, nullptr, nullptr, mo6_cartridge_w, "mo6_cartridge_w", 0);
			break;
		default: memory_unmap_range(space, 0xb000, 0xefff, 0, 0, 0, 1, 1); break;
	}
	if (w.cart_read)
		memory_install_handler8(space, 0xbffc, 0xbfff, 0, 0, mo6_cartridge_r, "mo6_cartridge_r", nullptr, nullptr, 0);
	memory_set_bank(machine, "bank2", w.entry);
	memory_set_bank(machine, "bank9", w.monitor);
}

uint8_t mo6_gatearray_r(address_space *space, offs_t offset)
{
	return to8_gatearray_read(space, offset, 12, false, "mo6_gatearray_r");
}

void mo6_gatearray_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	switch (offset)
	{
		case 0: to7_lightpen = data & 1; break;
		// The RAM page register accepts a write only while bit 4 of to8_reg_sys1 is set; otherwise
		// the value is dropped.
		case 1:
			if (to8_reg_sys1 & 0x10)
			{
				to8_reg_ram = data;
				update_data_page(machine);
			}
			break;
		case 2:
			to8_reg_cart = data;
			mo6_update_cart_bank(machine);
			break;
		// This register takes part in both decisions, bit 4 for the data page and bit 6 for the
		// window, so both are refreshed.
		case 3:
			to8_reg_sys1 = data;
			update_data_page(machine);
			mo6_update_cart_bank(machine);
			break;
		default:
			logerror("$%04x mo6_gatearray_w: invalid offset %i (data=$%02X)\n", cpu_pc(machine), int(offset), data);
	}
}

void mo6_ext_w(address_space *space, offs_t, uint8_t data)
{
	mo5_reg_cart = data;
	mo6_update_cart_bank(space->machine);
}

// The address chooses the bank, not the data: a write to B002 selects bank 2. Only B000-CFFF
// counts, and the number is reduced modulo the bank count when the window is worked out.
void mo6_cartridge_w(address_space *space, offs_t offset, uint8_t)
{
	if (offset >= 0x2000)
		return;
	thom_cart_bank = offset & 3;
	mo6_update_cart_bank(space->machine);
}

uint8_t mo6_cartridge_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	const uint8_t *rom = memory_region_base(machine, "maincpu") + CART_BASE;
	// The byte is fetched before the switch, so it comes from the bank selected until now. Reading
	// BFFE returns offset 0x0FFE of that bank and then selects bank 2.
	const uint8_t data = rom[thom_cart_read_bank() * 0x4000 + 0x0ffc + offset];
	thom_cart_bank = offset & 3;
	mo6_update_cart_bank(machine);
	return data;
}

/* ----- system PIA and printer ----- */

uint8_t mo6_sys_porta_in(running_device *, uint32_t)
{
	// Bit 3 is returned high, the level at which mo6_kbd_scan uses the main rows.
	return uint8_t((mo5_cassette_level(mo6.cassette) << 7) | 0x08 | ((input_port_read_direct(mo6.lightpen_button) & 1) << 1));
}

namespace {

void porta_out(running_machine *machine, uint8_t data)
{
	thom_set_mode_point(machine, data & 1);
	to7_game_mute = data & 4;
	// The tape output is driven from bit 6 only while the cassette is recording.
	if (mo6.cassette != nullptr && (cassette_get_state(mo6.cassette) & CASSETTE_MASK_UISTATE) == CASSETTE_RECORD)
		cassette_output(mo6.cassette, (data & 0x40) ? 1.0 : -1.0);
	// The window is refreshed on each port A write because bit 5 takes part in it; the value is
	// read back from the PIA, not from data.
	mo6_update_cart_bank(machine);
	to7_game_update_dac(machine);
}

} // namespace

void mo6_sys_porta_out(running_device *device, uint32_t, uint8_t data)
{
	// The LED is active low: bit 4 set turns led0 off.
	output_store_value("led0", (data & 0x10) ? 0 : 1);
	porta_out(device->machine, data);
}

uint8_t mo6_sys_portb_in(running_device *device, uint32_t)
{
	uint8_t rows[9];
	read_rows(rows);
	return mo6_kbd_scan(pia6821_get_port_a_value(device), pia6821_get_output_b(device), rows);
}

void mo6_sys_portb_out(running_device *, uint32_t, uint8_t data) { dac_data_w(mo6.buzzer, (data & 1) ? 0x80 : 0); }

void mo6_sys_cb2_out(running_device *, uint32_t, uint8_t) {}

void mo6_game_porta_out(running_device *, uint32_t, uint8_t data)
{
	if (mo6.printer)
		centronics_data_w(mo6.printer, 0, data);
}

void mo6_game_cb2_out(running_device *, uint32_t, uint8_t data)
{
	if (mo6.printer)
		centronics_strobe_w(mo6.printer, data);
}

/* ----- start and reset ----- */

void mo6_machine_start(running_machine *machine)
{
	uint8_t *ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	uint8_t *rom = memory_region_base(machine, "maincpu");
	mo6.pia0 = machine_find_device(machine, "pia_0");
	mo6.pia1 = machine_find_device(machine, "pia_1");
	mo6.cassette = machine_find_device(machine, "cassette");
	mo6.buzzer = machine_find_device(machine, "buzzer");
	mo6.printer = machine_find_device(machine, "centronics");
	for (int i = 0; i < 9; i++)
	{
		char tag[24];
		std::snprintf(tag, sizeof(tag), "keyboard_%d", i);
		mo6.keyboard[i] = input_port_by_tag(machine, tag);
		if (mo6.keyboard[i] == nullptr && i < 8)
			fatal_error("mo6_machine_start: no input port \"%s\"", tag);
	}
	mo6.lightpen_button = input_port_by_tag(machine, "lightpen_button");
	if (mo6.lightpen_button == nullptr)
		fatal_error("mo6_machine_start: no input port \"lightpen_button\"");

	save_global(machine, "thom_irq", &thom_irq, 1);
	save_global(machine, "thom_firq", &thom_firq, 1);
	mo6_game_init(machine);
	to7_floppy_init(machine, rom + 0x30000);
	to9_palette_init(machine);
	to7_modem_init(machine);
	to7_midi_init(machine);
	mo6.periodic_timer = timer_alloc(machine, periodic_cb, nullptr, __FILE__, __LINE__, "mo5_periodic_cb");
	thom_cart_bank = 0;
	mo5_reg_cart = 0;
	thom_vram = ram;

	// bank1 switches between the two 8K halves of page 0, while bank6 and bank5 are fixed on the
	// lower and upper halves of page 1.
	memory_configure_bank(machine, "bank1", 0, 2, ram, 0x2000);
	memory_configure_bank(machine, "bank5", 0, 1, ram + 0x6000, 0);
	memory_configure_bank(machine, "bank6", 0, 1, ram + 0x4000, 0);
	memory_configure_bank(machine, "bank7", 0, 8, ram + 0x2000, 0x4000);
	memory_configure_bank(machine, "bank8", 0, 8, ram, 0x4000);
	// These entry numbers must match those mo6_cart_decision returns. RAM page 5, for example, is
	// entry 13 at ram + 0x14000.
	memory_configure_bank(machine, "bank2", 0, 4, rom + CART_BASE, 0x4000);
	memory_configure_bank(machine, "bank2", 4, 1, rom + 0x1f000, 0);
	memory_configure_bank(machine, "bank2", 5, 1, rom + 0x23000, 0);
	memory_configure_bank(machine, "bank2", 6, 2, rom + 0x28000, 0x4000);
	memory_configure_bank(machine, "bank2", 8, 8, ram, 0x4000);
	memory_configure_bank(machine, "bank9", 0, 2, rom + 0x23000, 0x4000);
	for (const char *bank : { "bank1", "bank5", "bank6", "bank7", "bank8", "bank2", "bank9" })
		memory_set_bank(machine, bank, 0);

	thom_save_cartridge(machine);
	save_global(machine, "mo5_reg_cart", &mo5_reg_cart, 1);
	save_global(machine, "to7_lightpen", &to7_lightpen, 1);
	save_global(machine, "to7_lightpen_step", &to7_lightpen_step, 1);
	save_global(machine, "to8_reg_ram", &to8_reg_ram, 1);
	save_global(machine, "to8_reg_cart", &to8_reg_cart, 1);
	save_global(machine, "to8_reg_sys1", &to8_reg_sys1, 1);
	save_global(machine, "to8_reg_sys2", &to8_reg_sys2, 1);
	save_global(machine, "to8_lightpen_intr", &to8_lightpen_intr, 1);
	save_global(machine, "to8_data_vpage", &to8_data_vpage, 1);
	save_global(machine, "to8_cart_vpage", &to8_cart_vpage, 1);
	save_global(machine, "(mem + 0x10000)", rom + CART_BASE, 1, 0x10000);
	state_register_postload_callback(machine, postload, nullptr);
}

namespace {

// Shared by both machines. The registers are cleared before the two update calls at the end, which
// depend on them. With the gate-array registers at 0, the window shows the MO5 extension if
// mo5_reg_cart has bit 2 set, otherwise the cartridge.
void reset(running_machine *machine)
{
	thom_irq = thom_firq = 0;
	cpu_queue_input_line(machine->firstcpu, M6809_IRQ_LINE, CLEAR_LINE);
	cpu_queue_input_line(machine->firstcpu, M6809_FIRQ_LINE, CLEAR_LINE);
	// port A's pins come from mo6_sys_porta_in: no value to push
	to7_game_reset(machine);   // CA1 of pia_1, game sound, mute and the DAC
	to7_floppy_reset(machine);
	to7_modem_reset(machine);
	to7_midi_reset(machine);
	timer_arm(mo6.periodic_timer, attotime_zero, 0, thom_usec(FRAME_US));
	to7_lightpen = 0;
	to8_reg_ram = to8_reg_cart = to8_reg_sys1 = to8_reg_sys2 = 0;
	to8_lightpen_intr = 0;
	thom_set_video_mode(machine, 1);
	thom_set_lightpen_callback(machine, 3, to8_lightpen_cb);
	thom_set_border_color(machine, 0);
	thom_set_mode_point(machine, 0);
	pia6821_ca1_w(mo6.pia0, 0);
	to8_cart_vpage = 0;
	update_data_page(machine);
	mo6_update_cart_bank(machine);
}

} // namespace

void mo6_machine_reset(running_machine *machine) { reset(machine); }

/* ----- MO5 NR ----- */

uint8_t mo5nr_net_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	// The window belongs to the floppy or network controller when one is configured; without one,
	// reads are logged and give 0.
	if (to7_controller_type)
		return to7_floppy_r(space, offset);
	logerror("$%04x %f mo5nr_net_r: read from reg %i\n", cpu_pc(machine), attotime_to_double(timer_current_time(machine)),
	         int(offset));
	return 0;
}

void mo5nr_net_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	if (to7_controller_type)
		to7_floppy_w(space, offset, data);
	else
		logerror("$%04x %f mo5nr_net_w: write $%02X to reg %i\n", cpu_pc(machine),
		         attotime_to_double(timer_current_time(machine)), data, int(offset));
}

uint8_t mo5nr_prn_data_r(address_space *, offs_t) { return mo6.printer ? centronics_data_r(mo6.printer, 0) : 0; }

void mo5nr_prn_data_w(address_space *, offs_t, uint8_t data)
{
	if (mo6.printer)
		centronics_data_w(mo6.printer, 0, data);
}

// Bit 7 means ready: 0 while the printer is busy, 0x80 when it is idle or when there is no
// printer.
uint8_t mo5nr_prn_r(address_space *, offs_t)
{
	return (mo6.printer && centronics_busy_r(mo6.printer)) ? 0 : 0x80;
}

void mo5nr_prn_w(address_space *, offs_t, uint8_t data)
{
	// The strobe is bit 3 of the written byte.
	if (mo6.printer)
		centronics_strobe_w(mo6.printer, (data >> 3) & 1);
}

void mo5nr_sys_porta_out(running_device *device, uint32_t, uint8_t data) { porta_out(device->machine, data); }

uint8_t mo5nr_sys_portb_in(running_device *device, uint32_t)
{
	uint8_t rows[9];
	read_rows(rows);
	// Three bits select the row, so only rows 0-7 can be scanned here and port A has no part in
	// it.
	return mo5nr_kbd_scan(pia6821_get_output_b(device), rows);
}

void mo5nr_machine_reset(running_machine *machine) { reset(machine); }
