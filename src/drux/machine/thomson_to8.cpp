// thomson_to8.cpp - the TO8, TO8D and TO9+ machine: the 16K window at
// 0000-3FFF, the fixed system RAM, the data page at A000-DFFF, the BIOS
// banks, the gate array at E7E4-E7E7, the MC6846 and system-PIA wiring and
// the light-pen interrupt.
//
// RAM: 32 pages of 16K (256K offers 16). "bank2" entries 0-3 the cartridge,
// 4-7 the internal software banks, 8-39 RAM pages; "bank7"/"bank8" the upper
// and lower halves of the data page; "bank4" 0-8 the floppy window, 9-10 the
// first 0x7C0 bytes of each BIOS bank; "bank9" the rest of the BIOS bank.
#include "drux/drivers/thomson.h"
#include "drux/machine/thomson_to9.h"
#include "drux/machine/thomson_helpers.h"

#include "drux/devices/druxram.h"
#include "drux/machine/ctronics.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/mc6846.h"
#include "emu/machine/pia6821.h"
#include "emu/sound/dac.h"
#include "emu/state.h"

// Turns writes to the gate array, the MC6846 port and the system PIA into memory mappings. A write
// handler stores its value in the globals below, then calls to8_update_ram_bank,
// to8_update_cart_bank or update_floppy_bank, which work the mapping out again from that state;
// reset and the post-load callbacks use the same functions, so a new register bit needs handling
// in one place. to8_start has to configure the bank entries before any of them can be selected.
// The light pen runs beside this: to8_lightpen_cb raises the FIRQ and a later gate-array read
// drops it.
uint8_t to8_reg_ram, to8_reg_cart, to8_reg_sys1, to8_reg_sys2;
uint8_t to8_soft_select, to8_soft_bank, to8_bios_bank;
uint8_t to8_data_vpage, to8_cart_vpage, to8_lightpen_intr;

namespace {

constexpr offs_t CART_BASE = 0x10000;

using thom::cpu_pc;
using thom::device_of;
using thom::program_space;
using thom::save_global;

// True for exactly 512K (32 pages of 0x4000); other sizes do not get the upper pages.
bool ram_full(running_machine *machine) { return druxram_get_size(device_of(machine, RAM_DEFAULT_TAG)) == 0x80000; }

// Depends on to8_reg_sys1 and to8_bios_bank, so it must run after either changes. With bit 7 clear
// and BIOS bank 1 it selects entry 10, which starts at rom + 0x32000; bank9 entry 1 starts 0x800
// further on, in the same BIOS bank.
void update_floppy_bank(running_machine *machine)
{
	memory_set_bank(machine, "bank4", (to8_reg_sys1 & 0x80) ? to7_floppy_bank : 9 + to8_bios_bank);
}

void postload_ram(running_machine *machine, void *) { to8_update_ram_bank(machine); }
void postload_cart(running_machine *machine, void *) { to8_update_cart_bank(machine); }
void postload_floppy(running_machine *machine, void *)
{
	// update_floppy_bank covers bank4 alone, so bank9 has to be restored separately or the two
	// parts of the BIOS could come from different banks.
	update_floppy_bank(machine);
	memory_set_bank(machine, "bank9", to8_bios_bank);
}

void printer_porta_out(running_device *device, uint8_t data)
{
	// The printer byte is split over two PIA ports: bits 1-7 come from here and bit 0 from port B.
	// Each side reads the current byte back and keeps the other's bits.
	running_device *prn = device_of(device->machine, "centronics");
	centronics_data_w(prn, 0, uint8_t((centronics_data_r(prn, 0) & 1) | (data & 0xfe)));
}

void printer_portb_out(running_device *device, uint8_t data)
{
	running_device *prn = device_of(device->machine, "centronics");
	// Bit 0 is put in place before the strobe changes, so the printer sees the complete byte at
	// the strobe edge.
	centronics_data_w(prn, 0, uint8_t((centronics_data_r(prn, 0) & 0xfe) | (data & 1)));
	centronics_strobe_w(prn, (data >> 1) & 1);
}

// The caller must have stored the new to8_bios_bank first, because update_floppy_bank reads it
// here.
void timer_port_common(running_machine *machine, uint8_t data)
{
	thom_set_mode_point(machine, data & 1);
	to8_soft_select = (data >> 2) & 1;
	update_floppy_bank(machine);
	to8_update_cart_bank(machine);
}

} // namespace

/* ----- RAM page and cartridge window ----- */

void to8_update_ram_bank(running_machine *machine)
{
	address_space *space = program_space(machine);
	int page;
	// Bit 4 chooses who controls the page: set, the gate-array register; clear, the direction bits
	// of PIA port B, not the data written there. With only port bit 3 an output among bits 3-7,
	// the mask is 0xf0 and the page is 2.
	if (to8_reg_sys1 & 0x10)
		page = to8_reg_ram & 0x1f;
	else
	{
		const uint8_t mask = pia6821_get_port_b_z_mask(device_of(machine, "pia_0")) & 0xf8;
		switch (mask)
		{
			case 0xf0: page = 2; break;
			case 0xe8: page = 3; break;
			case 0x18: page = 4; break;
			case 0x58: page = 5; break;
			case 0x98: page = 6; break;
			case 0xd8: page = 7; break;
			// No select line is driven as an output: the current page and to8_data_vpage stay as
			// they are.
			case 0xf8: return;
			default:
				logerror("to8_update_ram_bank: unknown RAM bank=$%02X\n", mask);
				return;
		}
	}
	to8_data_vpage = uint8_t(page);
	// Page 20 on a 256K machine ends here: to8_data_vpage already holds 20, while bank7 and bank8
	// keep their earlier entry, since no RAM backs the new one.
	if (page > 15 && !ram_full(machine))
	{
		memory_unmap_range(space, 0xa000, 0xdfff, 0, 0, 0, 1, 1);
		return;
	}
	// The halves of a page appear swapped: for page 5, A000 shows ram + 0x16000 (bank7 starts
	// 0x2000 into the page) and C000 shows ram + 0x14000.
	memory_set_bank(machine, "bank7", page);
	memory_set_bank(machine, "bank8", page);
	// Writes to pages 0-4 go through handler functions, those to higher pages straight to RAM.
	// Both branches replace the whole write mapping, so nothing is left over from the page shown
	// before.
	if (page <= 4)
	{
		memory_install_handler8(space, 0xa000, 0xbfff, 0, 0, nullptr, nullptr, to8_data_lo_w, "to8_data_lo_w", 0);
		memory_install_handler8(space, 0xc000, 0xdfff, 0, 0, nullptr, nullptr, to8_data_hi_w, "to8_data_hi_w", 0);
	}
	else
	{
		memory_install_bank(space, 0xa000, 0xbfff, 0, 0, nullptr, "bank7");
		memory_install_bank(space, 0xc000, 0xdfff, 0, 0, nullptr, "bank8");
	}
}

void to8_update_cart_bank(running_machine *machine)
{
	address_space *space = program_space(machine);
	int entry;
	// An earlier call may have put to8_cartridge_r on these four bytes; plain bank reads come back
	// first, and only the external-cartridge branch below installs the handler again.
	memory_install_bank(space, 0x0000, 0x0003, 0, 0, "bank2", nullptr);
	// Bit 5 puts a RAM page in the window and bit 6 lets it be written. With 0x66 the page is 6,
	// the entry 8 + 6 = 14, and writes go to bank2.
	if (to8_reg_cart & 0x20)
	{
		to8_cart_vpage = to8_reg_cart & 0x1f;
		entry = 8 + to8_cart_vpage;
		if ((to8_reg_cart & 0x40) && (to8_cart_vpage <= 7 || ram_full(machine)))
		{
			if (to8_cart_vpage <= 4)
				memory_install_handler8(space, 0x0000, 0x3fff, 0, 0, nullptr, nullptr, to8_vcart_w, "to8_vcart_w", 0);
			else
				memory_install_bank(space, 0x0000, 0x3fff, 0, 0, nullptr, "bank2");
		}
		else
			memory_unmap_range(space, 0x0000, 0x3fff, 0, 0, 0, 1, 1);
	}
	else
	{
		// Without RAM in the window, a write is a bank switch and never changes the ROM contents.
		memory_install_handler8(space, 0x0000, 0x3fff, 0, 0, nullptr, nullptr, to8_cartridge_w, "to8_cartridge_w", 0);
		if (to8_soft_select)
			entry = 4 + to8_soft_bank;
		else if (thom_cart_nb_banks)
		{
			// The modulo wraps for small cartridges: bank 3 of a two-bank cartridge shows bank 1.
			// The test above keeps the divisor from being zero.
			entry = thom_cart_bank % thom_cart_nb_banks;
			memory_install_handler8(space, 0x0000, 0x0003, 0, 0, to8_cartridge_r, "to8_cartridge_r", nullptr, nullptr, 0);
		}
		else
			entry = 0;
	}
	if (entry > 15 && !ram_full(machine))
		return;
	memory_set_bank(machine, "bank2", entry);
}

// The address picks the bank and the data is ignored: a write to 1002 selects bank 2.
// to8_soft_select decides whether the internal software or the cartridge switches, and each
// remembers its own bank.
void to8_cartridge_w(address_space *space, offs_t offset, uint8_t)
{
	if (offset >= 0x2000)
		return;
	if (to8_soft_select)
		to8_soft_bank = offset & 3;
	else
		thom_cart_bank = offset & 3;
	to8_update_cart_bank(space->machine);
}

uint8_t to8_cartridge_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	const uint8_t *rom = memory_region_base(machine, "maincpu");
	// The byte is fetched before the switch, so it comes from the old bank: with bank 1 of 4
	// showing, a read of 0002 returns rom[0x14002] and then selects bank 2. The modulo needs a
	// cartridge to be present, the condition under which this handler is installed.
	const uint8_t data = rom[CART_BASE + (thom_cart_bank % thom_cart_nb_banks) * 0x4000 + offset];
	thom_cart_bank = offset & 3;
	to8_update_cart_bank(machine);
	return data;
}

/* ----- gate array ----- */

uint8_t to8_gatearray_read(address_space *space, offs_t offset, int pen_dx, bool cart_reg, const char *name)
{
	running_machine *machine = space->machine;
	const thom_beam_state v = mo5_gatearray_beam(machine);
	// v is the beam now and c the beam at the pen; with the pen off they are the same, so the
	// status byte below needs no special case.
	const thom_beam_state c = to7_lightpen ? mo5_lightpen_gatearray(machine, pen_dx, to7_lightpen_step - 1, 6) : v;
	switch (offset)
	{
		case 0: return to7_lightpen ? uint8_t(c.counter >> 8) : uint8_t(to8_reg_sys2 & 0xf0);
		case 1:
			if (!to7_lightpen)
				return to8_reg_ram & 0x1f;
			// Reading the low counter byte acknowledges the pen interrupt. A program that wants
			// the flag in bit 1 of offset 3 must read that first.
			thom_set_firq(machine, 2, 0);
			to8_lightpen_intr = 0;
			return uint8_t(c.counter);
		case 2:
			if (to7_lightpen)
				return uint8_t((c.line_active << 6) | (c.clock_phase << 7));
			return cart_reg ? to8_reg_cart : 0;
		case 3:
			// Pen on with its interrupt pending, the beam inside an active line and frame, and the
			// pen's frame bit clear gives 0x01 + 0x02 + 0x20 + 0x80 = 0xA3.
			return uint8_t(to7_lightpen | (to8_lightpen_intr << 1) | (v.line_active << 5) | (c.frame_active << 6) |
			               (v.frame_active << 7));
		default:
			logerror("$%04x %s: invalid offset %i\n", cpu_pc(machine), name, int(offset));
			return 0;
	}
}

uint8_t to8_gatearray_r(address_space *space, offs_t offset)
{
	return to8_gatearray_read(space, offset, 16, true, "to8_gatearray_r");
}

void to8_gatearray_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	switch (offset)
	{
		case 0: to7_lightpen = data & 1; break;
		case 1:
			// While the PIA controls the page the write is dropped, not kept for later, so bit 4
			// of to8_reg_sys1 has to be set first.
			if (to8_reg_sys1 & 0x10)
			{
				to8_reg_ram = data;
				to8_update_ram_bank(machine);
			}
			break;
		case 2:
			to8_reg_cart = data;
			to8_update_cart_bank(machine);
			break;
		case 3:
			// Takes effect at once: setting bit 4 maps the page already held in to8_reg_ram,
			// before any new write to offset 1.
			to8_reg_sys1 = data;
			update_floppy_bank(machine);
			to8_update_ram_bank(machine);
			to8_update_cart_bank(machine);
			break;
		default:
			logerror("$%04x to8_gatearray_w: invalid offset %i (data=$%02X)\n", cpu_pc(machine), int(offset), data);
	}
}

/* ----- floppy registers: external controller or the built-in one ----- */

uint8_t to8_floppy_r(address_space *space, offs_t offset)
{
	// Bit 7 set addresses the external controller, and reads give 0 if there is none (type 0). Bit
	// 7 clear addresses the built-in one, except that types 1-4 disable it. to8_floppy_w must
	// follow the same rule.
	if (to8_reg_sys1 & 0x80)
		return to7_controller_type ? to7_floppy_r(space, offset) : 0;
	return (to7_controller_type >= 1 && to7_controller_type <= 4) ? 0 : thmfc_floppy_r(space, offset);
}

void to8_floppy_w(address_space *space, offs_t offset, uint8_t data)
{
	if (to8_reg_sys1 & 0x80)
	{
		if (to7_controller_type)
			to7_floppy_w(space, offset, data);
	}
	else if (!(to7_controller_type >= 1 && to7_controller_type <= 4))
		thmfc_floppy_w(space, offset, data);
}

/* ----- wiring ----- */

void to8_sys_porta_out(running_device *device, uint32_t, uint8_t data) { printer_porta_out(device, data); }

void to8_sys_portb_out(running_device *device, uint32_t, uint8_t data)
{
	printer_portb_out(device, data);
	// Port B also carries the RAM select lines, so a printer write recomputes the page as well.
	to8_update_ram_bank(device->machine);
}

void to8_timer_port_out(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	// Stored before timer_port_common, which uses it for bank4; bank9 is set here, so both BIOS
	// parts switch together. Data 0x34 gives BIOS bank 1, internal software selected and the
	// keyboard acknowledge line high.
	to8_bios_bank = (data >> 4) & 1;
	memory_set_bank(machine, "bank9", to8_bios_bank);
	timer_port_common(machine, data);
	to8_kbd_set_ack(machine, (data >> 5) & 1);
}

// Bit 4 picks the BIOS bank for both E000-E7BF and E800-FFFF, as on the TO8.
void to9p_timer_port_out(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	to8_bios_bank = (data >> 4) & 1;
	memory_set_bank(machine, "bank9", to8_bios_bank);
	timer_port_common(machine, data);
}

uint8_t to8_timer_port_in(running_device *device, uint32_t)
{
	// Bit 3 reads 1 while caps lock is off.
	return uint8_t(to9p_timer_port_in(device, 0) | (to8_kbd_caps ? 0 : 8));
}

uint8_t to9p_timer_port_in(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	return uint8_t((to7_get_cassette(machine) << 7) | (centronics_busy_r(device_of(machine, "centronics")) << 6) |
	               ((input_port_read(machine, "lightpen_button") & 1) << 1));
}

void to8_lightpen_cb(running_machine *machine, int step)
{
	// With the pen off no interrupt is raised and the last step is kept. The gate-array read later
	// uses the stored step minus one.
	if (!to7_lightpen)
		return;
	thom_set_firq(machine, 2, 1);
	to8_lightpen_intr = 1;
	to7_lightpen_step = uint8_t(step);
}

/* ----- start and reset ----- */

namespace {

// Common to both machines; the keyboard is the one part passed in.
void to8_start(running_machine *machine, void (*kbd_init)(running_machine *))
{
	uint8_t *rom = memory_region_base(machine, "maincpu");
	uint8_t *ram = druxram_get_ptr(device_of(machine, RAM_DEFAULT_TAG));
	save_global(machine, "thom_irq", &thom_irq, 1);
	save_global(machine, "thom_firq", &thom_firq, 1);
	to7_game_init(machine);
	to7_floppy_init(machine, rom + 0x34000);
	kbd_init(machine);
	to9_palette_init(machine);
	to7_modem_init(machine);
	to7_midi_init(machine);
	thom_cart_bank = 0;
	thom_vram = ram;
	// The three ranges must stay adjacent, because to8_update_cart_bank adds 4 or 8 to a bank
	// number to reach the right one.
	memory_configure_bank(machine, "bank2", 0, 4, rom + CART_BASE, 0x4000);
	memory_configure_bank(machine, "bank2", 4, 4, rom + 0x20000, 0x4000);
	memory_configure_bank(machine, "bank2", 8, 32, ram, 0x4000);
	memory_configure_bank(machine, "bank1", 0, 2, ram, 0x2000);
	memory_configure_bank(machine, "bank5", 0, 1, ram + 0x6000, 0);
	memory_configure_bank(machine, "bank6", 0, 1, ram + 0x4000, 0);
	memory_configure_bank(machine, "bank7", 0, 32, ram + 0x2000, 0x4000);
	memory_configure_bank(machine, "bank8", 0, 32, ram, 0x4000);
	// Starts 0x800 into each 8K BIOS bank; the bytes below that are reached through bank4 entries
	// 9 and 10.
	memory_configure_bank(machine, "bank9", 0, 2, rom + 0x30800, 0x2000);
	memory_configure_bank(machine, "bank4", 9, 2, rom + 0x30000, 0x2000);
	// bank4 is not in this list: update_floppy_bank selects its entry at reset.
	for (const char *b : { "bank2", "bank1", "bank5", "bank6", "bank7", "bank8", "bank9" })
		memory_set_bank(machine, b, 0);
	save_global(machine, "to8_reg_ram", &to8_reg_ram, 1);
	save_global(machine, "to8_reg_cart", &to8_reg_cart, 1);
	save_global(machine, "to8_reg_sys1", &to8_reg_sys1, 1);
	save_global(machine, "to8_reg_sys2", &to8_reg_sys2, 1);
	save_global(machine, "to8_soft_select", &to8_soft_select, 1);
	save_global(machine, "to8_soft_bank", &to8_soft_bank, 1);
	save_global(machine, "to8_bios_bank", &to8_bios_bank, 1);
	save_global(machine, "to8_data_vpage", &to8_data_vpage, 1);
	save_global(machine, "to8_cart_vpage", &to8_cart_vpage, 1);
	save_global(machine, "to8_lightpen_intr", &to8_lightpen_intr, 1);
	save_global(machine, "to7_lightpen", &to7_lightpen, 1);
	save_global(machine, "to7_lightpen_step", &to7_lightpen_step, 1);
	thom_save_cartridge(machine);
	save_global(machine, "(mem + 0x10000)", rom + CART_BASE, 1, 0x10000);
	// the banks select the four built-in software banks and the two BIOS ones
	state_require_index(machine, to8_soft_bank, 4, "the to8's software bank");
	// These limits match the configured entries. A software bank of 4 would reach entry 8, a RAM
	// page, and a BIOS bank of 2 would reach bank4 entry 11, past the last.
	state_require_index(machine, to8_bios_bank, 2, "the to8's BIOS bank");
	// the pages of the 512K the data and cartridge windows show
	state_require_index(machine, to8_data_vpage, 32, "the to8's data page");
	state_require_index(machine, to8_cart_vpage, 32, "the to8's cartridge page");
	// The mappings are derived and not registered here, so they are rebuilt from the restored
	// globals.
	state_register_postload_callback(machine, postload_ram, nullptr);
	state_register_postload_callback(machine, postload_cart, nullptr);
	state_register_postload_callback(machine, postload_floppy, nullptr);
}

void to8_reset(running_machine *machine, void (*kbd_reset)(running_machine *))
{
	thom_irq = thom_firq = 0;
	cpu_queue_input_line(machine->firstcpu, M6809_IRQ_LINE, CLEAR_LINE);
	cpu_queue_input_line(machine->firstcpu, M6809_FIRQ_LINE, CLEAR_LINE);
	to7_game_reset(machine);   // CA1 of pia_1, game sound, mute and the DAC
	// The built-in controller first: an extension's drive callbacks win.
	thmfc_floppy_reset(machine);
	to7_floppy_reset(machine);
	kbd_reset(machine);
	to7_modem_reset(machine);
	to7_midi_reset(machine);
	to7_lightpen = 0;
	// Cleared ahead of the bank updates below, which read them. A zero to8_reg_sys1 hands the data
	// page to the PIA and bank4 to the BIOS.
	to8_reg_ram = to8_reg_cart = to8_reg_sys1 = to8_reg_sys2 = 0;
	to8_lightpen_intr = to8_soft_select = 0;
	thom_set_video_mode(machine, 0);
	thom_set_lightpen_callback(machine, 4, to8_lightpen_cb);
	thom_set_border_color(machine, 0);
	thom_set_mode_point(machine, 0);
	pia6821_cb1_w(device_of(machine, "pia_0"), 0);
	to8_cart_vpage = to8_data_vpage = to8_soft_bank = to8_bios_bank = 0;
	to8_update_ram_bank(machine);
	to8_update_cart_bank(machine);
	update_floppy_bank(machine);
	memory_set_bank(machine, "bank9", 0);
}

} // namespace

void to8_machine_start(running_machine *machine) { to8_start(machine, to8_kbd_init); }
void to8_machine_reset(running_machine *machine) { to8_reset(machine, to8_kbd_reset); }

void to9p_machine_start(running_machine *machine) { to8_start(machine, to9_kbd_init); }
void to9p_machine_reset(running_machine *machine) { to8_reset(machine, to9_kbd_reset); }
