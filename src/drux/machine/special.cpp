// special.cpp - the Specialist family's keyboard PPI, boot switch, the MX's
// memory configurations and disk latch, and the Erik's page, colour and
// disk registers.
#include "drux/drivers/special.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/machine/wd17xx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/pit8253.h"
#include "emu/sound/dac.h"
#include "emu/timer.h"

// Connects the Specialist family's guest-visible registers to the emulated devices and memory.
// Port writes from the 8255 are latched in the shared special state, and a later port B read uses
// those latches to choose which key columns count. Paging writes repoint named banks at RAM or at
// the maincpu region and reinstall write access where a range changes kind. On the MX and the Erik
// the reset routine picks the first memory map, so it has to run before the guest does.
special_state special;
uint8_t *special_video_ram;

namespace {

// Indexed by scan column: 0-7 are selected from port A, 8-11 from the low half of port C, and 12
// is read by itself for port B bit 1.
const char *const LINES[13] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4",  "LINE5", "LINE6",
	                            "LINE7", "LINE8", "LINE9", "LINE10", "LINE11", "LINE12" };

// 0xff means nothing is held on that line; a held key pulls its bit low.
uint8_t line(running_machine *machine, int n)
{
	return uint8_t(input_port_read_by_tag(machine, LINES[n]));
}

// The first column of first..first + count - 1 with a key held, as its bit
// cleared in all; all when none.
uint8_t first_column(running_machine *machine, int first, int count, uint8_t all)
{
	// The lowest column wins when several have keys down. With first 8, count 4 and a key in
	// column 9, i is 1 and 0x0f becomes 0x0d.
	for (int i = 0; i < count; i++)
		if (line(machine, first + i) != 0xff)
			return uint8_t(all & ~(1 << i));
	return all;
}

uint8_t *ram_base(running_machine *machine)
{
	return druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
}

uint8_t *region_base(running_machine *machine)
{
	return memory_region_base(machine, "maincpu");
}

address_space *program(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

running_device *fdc(running_machine *machine)
{
	return machine_find_device(machine, "wd1793");
}

// Second half of the boot switch: moves bank1 from the 0xc000 area back to the start of the
// region.
TIMER_CALLBACK(special_reset_done)
{
	memory_set_bank(machine, "bank1", 0);
}

TIMER_CALLBACK(setup_pit8253_gates)
{
	running_device *pit = machine_find_device(machine, "pit8253");
	pit8253_gate0_w(pit, 0);
	pit8253_gate1_w(pit, 0);
	pit8253_gate2_w(pit, 0);
}

// A ROM window: reads through the bank at base, writes dropped.
void rom_window(address_space *space, offs_t start, offs_t end, const char *tag, uint8_t *base)
{
	// Only the write side is unmapped, so the range must already read through tag.
	memory_unmap_range(space, start, end, 0, 0, 0, 1, 0);
	memory_set_bankptr(space->machine, tag, base);
}

} // namespace

/* ----- the keyboard PPI ----- */

uint8_t special_ppi_port_a_r(running_device *device, uint32_t)
{
	return first_column(device->machine, 0, 8, 0xff);
}

uint8_t special_ppi_port_c_r(running_device *device, uint32_t)
{
	return first_column(device->machine, 8, 4, 0x0f);
}

uint8_t special_ppi_port_b_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	uint8_t d = 0;
	for (int i = 0; i < 12; i++)
	{
		// A column takes part when its latched bit is 0, so software can strobe one or several at
		// a time.
		const bool selected = i < 8 ? (special.port_a & (1 << i)) == 0 : (special.port_c & (1 << (i - 8))) == 0;
		if (selected)
			d ^= uint8_t(line(machine, i) ^ 0xff);
	}
	// Row bits move up to bits 2-7 and become active low: one selected column reading 0xfe gives d
	// = 1, then ~(1 << 2) = 0xfb. The top two row bits drop out, and bits 0-1 are overwritten
	// below.
	uint8_t r = uint8_t(~(d << 2));
	// LINE12 is outside the matrix: a key held there clears bit 1 whatever columns are selected.
	if (line(machine, 12) != 0xff)
		r &= 0xfd;
	else
		r |= 0x02;
	if (cassette_input(machine_find_device(machine, "cassette")) >= 0.0)
		r &= 0xfe;
	else
		r |= 0x01;
	return r;
}

void special_ppi_port_a_w(running_device *, uint32_t, uint8_t data)
{
	special.port_a = data;
}

void special_ppi_port_b_w(running_device *, uint32_t, uint8_t) {}

void special_ppi_port_c_w(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	// The low four bits select columns 8-11 for the next port B read, while bits 7 and 5 of the
	// same byte drive the tape and the DAC.
	special.port_c = data;
	cassette_output(machine_find_device(machine, "cassette"), (data & 0x80) ? 1.0 : -1.0);
	dac_data_w(machine_find_device(machine, "dac"), data & 0x20);
}

uint8_t specialist_keyboard_r(address_space *space, offs_t offset)
{
	// Masking the offset repeats the four PPI registers through a larger window, such as the
	// Erik's 0xf800-0xffff.
	return i8255a_r(machine_find_device(space->machine, "ppi8255"), offset & 3);
}

void specialist_keyboard_w(address_space *space, offs_t offset, uint8_t data)
{
	i8255a_w(machine_find_device(space->machine, "ppi8255"), offset & 3, data);
}

/* ----- the Specialist's boot switch ----- */

void special_init(running_machine *machine)
{
	uint8_t *rom = region_base(machine);
	std::fill(rom, rom + 0x3000, uint8_t(0));
	// This only defines the two entries; special_machine_reset and its timer select between them.
	memory_configure_bank(machine, "bank1", 0, 1, rom, 0);
	memory_configure_bank(machine, "bank1", 1, 1, rom + 0xc000, 0);
}

void special_machine_reset(running_machine *machine)
{
	// Code fetched through bank1 comes from the 0xc000 area for the first 10 microseconds, until
	// the timer switches to entry 0.
	memory_set_bank(machine, "bank1", 1);
	timer_call_once(machine, attotime_make(0, 10 * (ATTOSECONDS_PER_SECOND / 1000000)), nullptr, 0, special_reset_done,
	                __FILE__, __LINE__, "special_reset");
}

/* ----- the Specialist MX ----- */

void specimx_set_bank(running_machine *machine, int config, uint8_t data)
{
	address_space *space = program(machine);
	uint8_t *ram = ram_base(machine);
	uint8_t *rom = region_base(machine);
	memory_install_bank(space, 0xc000, 0xffbf, 0, 0, nullptr, "bank3");
	memory_install_bank(space, 0xffc0, 0xffdf, 0, 0, nullptr, "bank4");
	// The same 32 bytes of RAM stay here in each configuration, so their contents remain reachable
	// across a switch.
	memory_set_bankptr(machine, "bank4", ram + 0xffc0);
	switch (config)
	{
		case 0:
			// Configuration 2 unmaps writes here, so the write bank must be installed again;
			// moving the pointer alone would leave the range read-only.
			memory_install_bank(space, 0x0000, 0x8fff, 0, 0, nullptr, "bank1");
			// Writes take the handler so that a colour is recorded beside each byte. Configuration
			// 1 has plain RAM here and records none.
			memory_install_handler8(space, 0x9000, 0xbfff, 0, 0, nullptr, nullptr, video_memory_w, "video_memory_w", 0);
			memory_set_bankptr(machine, "bank1", ram);
			memory_set_bankptr(machine, "bank2", ram + 0x9000);
			memory_set_bankptr(machine, "bank3", ram + 0xc000);
			break;
		case 1:
			memory_install_bank(space, 0x0000, 0x8fff, 0, 0, nullptr, "bank1");
			memory_install_bank(space, 0x9000, 0xbfff, 0, 0, nullptr, "bank2");
			memory_set_bankptr(machine, "bank1", ram + 0x10000);
			memory_set_bankptr(machine, "bank2", ram + 0x19000);
			memory_set_bankptr(machine, "bank3", ram + 0x1c000);
			break;
		case 2:
			rom_window(space, 0x0000, 0x8fff, "bank1", rom + 0x10000);
			rom_window(space, 0x9000, 0xbfff, "bank2", rom + 0x19000);
			// The written data matters only in this configuration: 0x80 puts bank3 at ram +
			// 0x1c000, 0x00 at ram + 0xc000.
			memory_set_bankptr(machine, "bank3", ram + ((data & 0x80) ? 0x1c000 : 0xc000));
			break;
	}
}

void specimx_select_bank(address_space *space, offs_t offset, uint8_t data)
{
	specimx_set_bank(space->machine, int(offset), data);
}

void video_memory_w(address_space *space, offs_t offset, uint8_t data)
{
	ram_base(space->machine)[0x9000 + offset] = data;
	// The colour is taken at write time, so changing the register later affects only bytes stored
	// afterwards. Offset 0x123 fills RAM 0x9123 and colour entry 0x123.
	special.mx_colorram[offset] = special.mx_color;
}

uint8_t specimx_video_color_r(address_space *, offs_t)
{
	return special.mx_color;
}

void specimx_video_color_w(address_space *, offs_t, uint8_t data)
{
	special.mx_color = data;
}

uint8_t specimx_disk_ctrl_r(address_space *, offs_t)
{
	return 0xff;
}

void specimx_disk_ctrl_w(address_space *space, offs_t offset, uint8_t data)
{
	if (offset == 2)
		wd17xx_set_side(fdc(space->machine), data & 1);
	else if (offset == 3)
		wd17xx_set_drive(fdc(space->machine), data & 1);
}

void specimx_machine_start(running_machine *machine)
{
	wd17xx_dden_w(fdc(machine), 1);
}

void specimx_machine_reset(running_machine *machine)
{
	specimx_set_bank(machine, 2, 0);
	special.mx_color = 0x70;
	// The zero delay leaves the gate writes to a timer callback instead of doing them inside the
	// reset.
	timer_call_once(machine, attotime_zero, nullptr, 0, setup_pit8253_gates, __FILE__, __LINE__, "setup_pit8253_gates");
}

/* ----- the Erik ----- */

void erik_init(running_machine *)
{
	special.erik_color_1 = 0;
	special.erik_color_2 = 0;
	special.erik_background = 0;
}

void erik_set_bank(running_machine *machine)
{
	static const struct { offs_t start, end; const char *tag; } banks[6] = {
		{ 0x0000, 0x3fff, "bank1" }, { 0x4000, 0x8fff, "bank2" }, { 0x9000, 0xbfff, "bank3" },
		{ 0xc000, 0xefff, "bank4" }, { 0xf000, 0xf7ff, "bank5" }, { 0xf800, 0xffff, "bank6" },
	};
	address_space *space = program(machine);
	uint8_t *ram = ram_base(machine);
	uint8_t *rom = region_base(machine);
	// An earlier value may have left ROM windows, unmapped space or PPI handlers, so all six
	// ranges go back to readable and writable banks before the pages are applied.
	for (const auto &b : banks)
		memory_install_bank(space, b.start, b.end, 0, 0, b.tag, b.tag);
	for (int area = 0; area < 3; area++)
	{
		// Page 0 is ROM, pages 1-3 are 64 KB blocks of RAM. With erik_rr 0x06, bank1 gets page 2
		// (ram + 0x10000), bank2 page 1 (ram + 0x4000) and bank3 ROM at rom + 0x19000.
		const int page = (special.erik_rr >> (2 * area)) & 3;
		const auto &b = banks[area];
		if (page == 0)
			rom_window(space, b.start, b.end, b.tag, rom + 0x10000 + b.start);
		else
			memory_set_bankptr(machine, b.tag, ram + uint32_t(page - 1) * 0x10000 + b.start);
	}
	// The top two bits move three banks together; page 0 gives ROM, a hole at 0xf000 and the PPI
	// at 0xf800.
	const int page = special.erik_rr >> 6;
	if (page == 0)
	{
		rom_window(space, 0xc000, 0xefff, "bank4", rom + 0x1c000);
		memory_unmap_range(space, 0xf000, 0xf7ff, 0, 0, 1, 0, 1);
		memory_unmap_range(space, 0xf000, 0xf7ff, 0, 0, 0, 1, 0);
		memory_install_handler8(space, 0xf800, 0xffff, 0, 0, specialist_keyboard_r, "specialist_keyboard_r",
		                        specialist_keyboard_w, "specialist_keyboard_w", 0);
	}
	else
		for (int i = 3; i < 6; i++)
			memory_set_bankptr(machine, banks[i].tag, ram + uint32_t(page - 1) * 0x10000 + banks[i].start);
}

uint8_t erik_rr_reg_r(address_space *, offs_t)
{
	return special.erik_rr;
}

void erik_rr_reg_w(address_space *space, offs_t, uint8_t data)
{
	special.erik_rr = data;
	erik_set_bank(space->machine);
}

uint8_t erik_rc_reg_r(address_space *, offs_t)
{
	return special.erik_rc;
}

void erik_rc_reg_w(address_space *, offs_t, uint8_t data)
{
	special.erik_rc = data;
	special.erik_color_1 = data & 7;
	special.erik_color_2 = (data >> 3) & 7;
	// Bit 6 becomes bit 0 and bit 7 becomes bit 2. Data 0xd1 gives colour 1, colour 2 and
	// background 5.
	special.erik_background = uint8_t(((data >> 6) & 1) + 4 * (data >> 7));
}

uint8_t erik_disk_reg_r(address_space *, offs_t)
{
	return 0xff;
}

void erik_disk_reg_w(address_space *space, offs_t, uint8_t data)
{
	running_device *controller = fdc(space->machine);
	wd17xx_set_side(controller, data & 1);
	wd17xx_set_drive(controller, (data >> 1) & 1);
	wd17xx_dden_w(controller, (data >> 2) & 1);
}

void erik_machine_reset(running_machine *machine)
{
	// Must be cleared before erik_set_bank reads it; zero selects ROM in the lower areas and the
	// PPI at the top.
	special.erik_rr = 0;
	special.erik_rc = 0;
	erik_set_bank(machine);
}
