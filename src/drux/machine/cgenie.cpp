// cgenie.cpp - the Colour Genie's handlers: the RAM and the DOS and
// extension windows installed at start and reset, the keyboard, the joystick
// and keypad on the AY-3-8910's ports, the interrupt latch, the floppy glue,
// port 0xFF (cassette, background colour, glyph banks, graphics mode) and
// the cassette input.
#include "drux/drivers/cgenie.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/romload.h"
#include "emu/sound/ay8910.h"
#include "emu/timer.h"
#include "lib/util/palette.h"

#include <cstring>

namespace {

cgenie_state *state_of(address_space *space) { return cgenie_get_state(space->machine); }

uint32_t dsw0(running_machine *machine) { return input_port_read(machine, "DSW0"); }

// The switch is read afresh on each call, so the controller registers follow it at once, while the
// DOS window changes only at the next reset.
bool floppy_on(running_machine *machine) { return (dsw0(machine) & 0x80) != 0; }

void raise_interrupt(cgenie_state *s) { cpu_queue_input_line(s->maincpu, 0, HOLD_LINE); }

// Runs 11025 times a second and turns each change of the tape signal's polarity into a flip of
// tape_bit, so rising and falling edges look alike to a program. Without a cassette the level
// counts as 0.
void handle_cassette_input(running_machine *machine, void *, int32_t)
{
	cgenie_state *s = cgenie_get_state(machine);
	const uint8_t level = (s->cassette != nullptr && cassette_input(s->cassette) > 0.0) ? 1 : 0;
	if (level != s->tape_level)
	{
		s->tape_bit ^= 1;
		s->tape_level = level;
	}
}

// The background colour, pen 0.
void set_background(running_machine *machine, cgenie_state *s, uint8_t data)
{
	// Bit 2 of the port wins over the accuracy switch, and that over bits 7 and 6. With the first
	// two clear, 0x40 selects entry 1, 0xff702820.
	static const uint32_t by_bits_7_6[4] = { 0xff000000, 0xff702820, 0xff287020, 0xff484848 };
	uint32_t colour;
	if (data & 0x04)
		colour = 0xff700070;
	else if (s->accuracy_switch != 0)
		colour = 0xff0f0f0f;
	else
		colour = by_bits_7_6[data >> 6];
	palette_set_entry_color(machine->palette, 0, colour);
}

// A read-only window at start onto the region's bytes there, a copy of
// the ROM at source; writes are ignored.
void map_rom_window(running_machine *machine, address_space *space, offs_t start, offs_t length, const char *bank,
                    offs_t source)
{
	// The window shows the region at its own address, so the ROM image is copied down from source
	// to start. For the DOS, 0x2000 bytes go from 0x10000 to 0xC000 and the window ends at 0xDFFF.
	uint8_t *region = memory_region_base(machine, "maincpu");
	memory_install_bank(space, start, start + length - 1, 0, 0, bank, nullptr);
	memory_unmap_range(space, start, start + length - 1, 0, 0, 0, 1, 1);
	memory_set_bankptr(machine, bank, region + start);
	std::memcpy(region + start, region + source, length);
}

} // anonymous namespace

/* ----- memory ----- */

uint8_t cgenie_colorram_r(address_space *space, offs_t offset) { return state_of(space)->colour_ram[offset & 0x3ff] | 0xf0; }

// Four bits are kept for each cell, and the read handler sets the upper four: 0x2A is stored as
// 0x0A and reads back as 0xFA.
void cgenie_colorram_w(address_space *space, offs_t offset, uint8_t data)
{
	state_of(space)->colour_ram[offset & 0x3ff] = data & 0x0f;
}

uint8_t cgenie_fontram_r(address_space *space, offs_t offset) { return state_of(space)->font_ram[offset & 0x3ff]; }

void cgenie_fontram_w(address_space *space, offs_t offset, uint8_t data)
{
	cgenie_state *s = state_of(space);
	offset &= 0x3ff;
	// A rewrite of the same byte stops here, which spares decoding the character again.
	if (s->font_ram[offset] == data)
		return;
	s->font_ram[offset] = data;
	// A character is eight bytes, and those in RAM follow the 256 at the start of the graphics
	// region. Offset 0x3FF therefore marks character 256 + 127 = 383.
	if (space->machine->gfx[0] != nullptr)
		gfx_element_mark_dirty(space->machine->gfx[0], 256 + offset / 8);
}

// The low eight address bits each select a row, and selected rows are ORed together. Offset 0x05
// reads ROW0 and ROW2 at once; offset 0 selects none and gives 0.
uint8_t cgenie_keyboard_r(address_space *space, offs_t offset)
{
	static const char *const rows[8] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7" };
	uint8_t data = 0;
	for (int n = 0; n < 8; n++)
		if ((offset >> n) & 1)
			data |= uint8_t(input_port_read(space->machine, rows[n]));
	return data;
}

uint8_t cgenie_irq_status_r(address_space *space, offs_t)
{
	cgenie_state *s = state_of(space);
	// Reading acknowledges: the timer's bit 7 and the controller's bit 6 are returned and then
	// cleared. Until that happens cgenie_timer_tick raises no further interrupt.
	const uint8_t data = s->irq_latch;
	s->irq_latch &= 0x3f;
	return data;
}

void cgenie_motor_w(address_space *space, offs_t, uint8_t data)
{
	cgenie_state *s = state_of(space);
	logerror_once(s->motor_said, data & 0x1f, "cgenie motor_w $%02X\n", data);
	// The highest drive bit set wins, so 0x0A selects drive 3. With none of the four set the write
	// changes neither drive nor side.
	int drive;
	if (data & 0x08)
		drive = 3;
	else if (data & 0x04)
		drive = 2;
	else if (data & 0x02)
		drive = 1;
	else if (data & 0x01)
		drive = 0;
	else
		return;
	s->fdc_drive = uint8_t(drive);
	s->fdc_side = (data >> 4) & 1;
	if (s->fdc != nullptr)
	{
		wd17xx_set_drive(s->fdc, s->fdc_drive);
		wd17xx_set_side(s->fdc, s->fdc_side);
	}
}

/* ----- the floppy controller, present while "DSW0" bit 7 is set ----- */

#define CGENIE_FDC_READ(name, wd, off)                                                         \
	uint8_t name(address_space *space, offs_t)                                                 \
	{                                                                                          \
		cgenie_state *s = state_of(space);                                                     \
		return (floppy_on(space->machine) && s->fdc != nullptr) ? wd(s->fdc, 0) : (off);       \
	}
// Writes are dropped while the switch is off or no controller exists, matching the reads, which
// then give their fixed value.
#define CGENIE_FDC_WRITE(name, wd)                                                             \
	void name(address_space *space, offs_t, uint8_t data)                                      \
	{                                                                                          \
		cgenie_state *s = state_of(space);                                                     \
		if (floppy_on(space->machine) && s->fdc != nullptr)                                    \
			wd(s->fdc, 0, data);                                                               \
	}

// The status reads 0x00 when the controller is off, unlike the other registers, because 0xFF would
// show its busy bit set.
CGENIE_FDC_READ(cgenie_status_r, wd17xx_status_r, 0x00)
CGENIE_FDC_READ(cgenie_track_r, wd17xx_track_r, 0xff)
CGENIE_FDC_READ(cgenie_sector_r, wd17xx_sector_r, 0xff)
CGENIE_FDC_READ(cgenie_data_r, wd17xx_data_r, 0xff)
CGENIE_FDC_WRITE(cgenie_command_w, wd17xx_command_w)
CGENIE_FDC_WRITE(cgenie_track_w, wd17xx_track_w)
CGENIE_FDC_WRITE(cgenie_sector_w, wd17xx_sector_w)
CGENIE_FDC_WRITE(cgenie_data_w, wd17xx_data_w)

#undef CGENIE_FDC_READ
#undef CGENIE_FDC_WRITE

void cgenie_fdc_irq_line(running_device *device, int state)
{
	running_machine *machine = device->machine;
	cgenie_state *s = cgenie_get_state(machine);
	if (!floppy_on(machine))
		return;
	if (state)
	{
		// The interrupt is raised on the change from clear to set only, so a line reported high
		// repeatedly asks for one interrupt until the status is read or the line drops.
		if (!(s->irq_latch & 0x40))
		{
			s->irq_latch |= 0x40;
			raise_interrupt(s);
		}
	}
	else
		s->irq_latch &= ~0x40;
}

/* ----- I/O ports ----- */

uint8_t cgenie_sh_control_port_r(address_space *space, offs_t) { return state_of(space)->psg_select; }

void cgenie_sh_control_port_w(address_space *space, offs_t, uint8_t data)
{
	cgenie_state *s = state_of(space);
	// The selection is kept here as well, since cgenie_sh_control_port_r answers from this copy
	// and not from the sound chip.
	s->psg_select = data;
	if (s->ay8910 != nullptr)
		ay8910_address_w(s->ay8910, 0, data);
}

uint8_t cgenie_port_ff_r(address_space *space, offs_t)
{
	cgenie_state *s = state_of(space);
	// Bit 0 shows the tape input and not the last bit 0 written; the other seven bits read back as
	// written.
	return uint8_t((s->ff_latch & 0xfe) | s->tape_bit);
}

void cgenie_port_ff_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	cgenie_state *s = state_of(space);
	// The video settings below are redone only where their bits differ from the previous write,
	// while the cassette level is sent on each write.
	const uint32_t changed = s->ff_latch ^ data;
	if (s->cassette != nullptr)
		cassette_output(s->cassette, (data & 0x01) ? -1.0 : +1.0);
	// Bits 7, 6 and 2 are the ones set_background looks at. It also depends on the accuracy
	// switch, whose changes cgenie_vblank_check brings in through this same test.
	if (changed & 0xc4)
		set_background(machine, s, data);
	if (changed & 0x18)
	{
		// A clear bit selects 0x80 for its glyph bank: 0x10 written leaves entry 2 at 0 and entry
		// 3 at 0x80.
		s->glyph_bank[2] = (data & 0x10) ? 0 : 0x80;
		s->glyph_bank[3] = (data & 0x08) ? 0 : 0x80;
	}
	if (changed & 0x20)
		cgenie_set_graphics_mode(machine, data & 0x20);
	s->ff_latch = data;
}

/* ----- the AY-3-8910's ports ----- */

uint8_t cgenie_psg_a_read(running_device *, offs_t) { return 0x00; }

uint8_t cgenie_joystick_read(running_device *device, offs_t)
{
	running_machine *machine = device->machine;
	cgenie_state *s = cgenie_get_state(machine);
	// Port A of the sound chip serves twice: up to 0xCF it is the level the sticks are compared
	// with, above that its low six bits select keypad groups.
	const uint8_t level = s->psg_port_a;
	uint8_t result;
	if (level <= 0xcf)
	{
		static const char *const sticks[4] = { "JOY0", "JOY1", "JOY2", "JOY3" };
		result = 0;
		for (int n = 0; n < 4; n++)
			if (input_port_read(machine, sticks[n]) > level)
				result |= uint8_t(0x80 >> n);
	}
	else
	{
		// Selection and result are both active low: 0xFE picks KP0, 0xDF picks KP5, and a pressed
		// key clears its bit. Several selected groups are combined.
		static const char *const pads[6] = { "KP0", "KP1", "KP2", "KP3", "KP4", "KP5" };
		result = 0xff;
		for (int n = 0; n < 6; n++)
			if (!((level >> n) & 1))
				result &= uint8_t(~input_port_read(machine, pads[n]));
	}
	s->joy_result = result;
	return result;
}

void cgenie_psg_port_a_w(running_device *device, offs_t, uint8_t data) { cgenie_get_state(device->machine)->psg_port_a = data; }
void cgenie_psg_port_b_w(running_device *device, offs_t, uint8_t data) { cgenie_get_state(device->machine)->psg_port_b = data; }

/* ----- interrupts ----- */

void cgenie_timer_tick(running_device *device)
{
	cgenie_state *s = cgenie_get_state(device->machine);
	if (!(s->irq_latch & 0x80))
	{
		s->irq_latch |= 0x80;
		raise_interrupt(s);
	}
}

// When the accuracy switch has moved, bit 2 of the latch is flipped and the old value written
// again. With 0xFF latched, 0xFB is compared with 0xFF, so only the colour is redone. The switch
// must be stored before that write because set_background reads it.
void cgenie_vblank_check(running_device *device)
{
	running_machine *machine = device->machine;
	cgenie_state *s = cgenie_get_state(machine);
	const uint32_t accuracy = dsw0(machine) & 0x10;
	if (accuracy == s->accuracy_switch)
		return;
	const uint8_t previous = uint8_t(s->ff_latch);
	s->ff_latch ^= 0x04;
	s->accuracy_switch = accuracy;
	cgenie_port_ff_w(device_get_space(s->maincpu, ADDRESS_SPACE_IO), 0, previous);
}

/* ----- start and reset ----- */

void machine_start_cgenie(running_machine *machine)
{
	cgenie_state *s = cgenie_get_state(machine);
	s->ff_latch = 0xff;
	// No masked switch value equals this, so the first vertical blank sets the background colour.
	s->accuracy_switch = 0xffffffff;
	s->maincpu = machine_find_device(machine, "maincpu");
	s->ay8910 = machine_find_device(machine, "ay8910");
	s->cassette = machine_find_device(machine, "cassette");
	s->fdc = machine_find_device(machine, "wd179x");
	s->font_ram = memory_region_base(machine, "gfx1") + 0x800;

	// graphics element 1: character n is eight rows of n
	uint8_t *gfx2 = memory_region_base(machine, "gfx2");
	for (int n = 0; n < 256; n++)
		std::memset(gfx2 + 8 * n, n, 8);
	// The decoded characters are marked stale because their source bytes have just been written.
	if (machine->gfx[1] != nullptr)
		for (int n = 0; n < 256; n++)
			gfx_element_mark_dirty(machine->gfx[1], uint32_t(n));

	s->irq_latch = 0;
	s->fdc_drive = 0;
	s->fdc_side = 0;
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	const uint32_t size = druxram_get_size(ram);
	memory_install_bank(space, 0x4000, offs_t(0x4000 + size - 1), 0, 0, "bank1", "bank1");
	memory_set_bankptr(machine, "bank1", druxram_get_ptr(ram));
	// The video RAM is the start of main RAM, so what the CPU stores from 0x4000 on is seen by the
	// display without a copy.
	s->video_ram = druxram_get_ptr(ram);
	// The sampling timer is created at start and not at reset, so a reset does not add a second
	// one that would flip tape_bit as well.
	timer_alloc_armed(machine, attotime_in_hz(11025), nullptr, 0, handle_cassette_input, __FILE__, __LINE__,
	                  "handle_cassette_input");
}

void machine_reset_cgenie(running_machine *machine)
{
	cgenie_state *s = cgenie_get_state(machine);
	// Register 7 holds active-low enables, so 0x3F silences its tone and noise channels; the other
	// registers up to 10 go to 0. Each write needs the register number first.
	if (s->ay8910 != nullptr)
		for (int r = 0; r <= 10; r++)
		{
			ay8910_address_w(s->ay8910, 0, uint8_t(r));
			ay8910_data_w(s->ay8910, 0, r == 7 ? 0x3f : 0x00);
		}
	const uint32_t dsw = dsw0(machine);
	logerror((dsw & 0x80) ? "cgenie floppy discs enabled\n" : "cgenie floppy discs disabled\n");
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	uint8_t *region = memory_region_base(machine, "maincpu");
	// the DOS ROM is optional: without it the DOS is off
	if (!(dsw & 0x40) || romload_optional_absent(machine, "cgdos.rom"))
	{
		memory_unmap_range(space, 0xc000, 0xdfff, 0, 0, 1, 1, 1);
		logerror("cgenie DOS disabled\n");
		// Clears the copy that an earlier reset with the DOS on may have left in the region.
		std::memset(region + 0xc000, 0, 0x2000);
	}
	else if (dsw & 0x80)
	{
		map_rom_window(machine, space, 0xc000, 0x2000, "bank10", 0x10000);
		logerror("cgenie DOS enabled\n");
	}
	else
	{
		memory_unmap_range(space, 0xc000, 0xdfff, 0, 0, 1, 1, 1);
		logerror("cgenie DOS disabled (no floppy image given)\n");
	}
	if (dsw & 0x20)
	{
		// The extension image follows the DOS image directly: 0x10000 + 0x2000 = 0x12000.
		map_rom_window(machine, space, 0xe000, 0x1000, "bank11", 0x12000);
		logerror("cgenie EXT enabled\n");
	}
	else
	{
		memory_unmap_range(space, 0xe000, 0xefff, 0, 0, 1, 1, 1);
		logerror("cgenie EXT disabled\n");
		std::memset(region + 0xe000, 0, 0x1000);
	}
	// Level 0 matches a silent tape, so the bit stays 1 until the first positive sample.
	s->tape_level = 0;
	s->tape_bit = 1;
}
