// b2m.cpp - the Bashkiria-2M: an 8080 with 128 KB of RAM seen through five
// fixed windows, a boot ROM, a two-plane 384 x 256 bitmap in four colours,
// a keyboard read through a memory window, an 8253 for the speaker and the
// 8259's timer input, an 8251 and a WD1793 with two drives. The ROM-disk
// model swaps the floppy's PPI for one that reads a ROM-disk image.
//
// Its files:
//   tests  tests/drux/drivers/test_b2m.cpp
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/msm8251.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/state.h"
#include "emu/video.h"

#include <algorithm>
#include <cstring>

namespace {

// Runs the machine by mapping RAM, boot ROM and keyboard into the 8080's address space and
// connecting its peripheral chips. Port C of the first PPI sets both the memory mode, through
// b2m_set_bank, and the bitmap page that b2m_video_update draws straight from RAM. Interrupts go
// from the vertical blank or the timer to the 8259, then to the CPU line, and the CPU's
// acknowledge is answered by the 8259. Start has to come before reset and before a state is
// loaded, because b2m_set_bank uses the device, RAM and ROM pointers collected there.
const uint32_t ROM_BASE = 0x10000;
// Window 0x7000-0xdfff is 0x7000 bytes long. Each ROM window points at the start of rom_view, so a
// longer window would need a larger value here or reads would run past the array.
const uint32_t ROM_VIEW = 0x7000;   // the longest window

struct b2m_state
{
	DRIVER_STATE_ALLOC(b2m_state)

	uint8_t b2m_8255_porta;
	// Added to the screen row when drawing, modulo 256; the program can read it back through port
	// B.
	uint8_t b2m_video_scroll;
	uint8_t b2m_8255_portc;
	// 0 or 1, from bit 7 of port C: which of the two bitmap pages is shown.
	uint8_t b2m_video_page;
	// Drive and side last passed to the floppy controller, kept so that it is called on a change
	// only.
	uint8_t b2m_drive;
	uint8_t b2m_side;
	// Low eight and high seven bits of the ROM-disk address, written through two PPI ports before
	// the data port is read.
	uint8_t b2m_romdisk_lsb;
	uint8_t b2m_romdisk_msb;
	uint8_t b2m_color[4];
	uint8_t b2m_localmachine;
	// Level of the 8259's input 0, flipped at each vertical blank.
	uint8_t vblank_state;
	uint8_t bank_mode;   // of the last b2m_set_bank: the reset's 7 until port C sets one

	// The pointers from here on are set in b2m_machine_start and are not part of a saved state.
	running_device *maincpu;
	running_device *pic;
	running_device *fdc;
	uint8_t *       ram;
	uint8_t *       region;
	// Bounds ROM-disk reads and the copy into rom_view, as the two ROM sets have regions of
	// different sizes.
	uint32_t        region_size;
	// Mode 7's view of the region from the boot ROM on: a window that runs
	// past the region's end reads 0xFF there.
	uint8_t rom_view[ROM_VIEW];
};

b2m_state *get_state(running_machine *machine)
{
	return static_cast<b2m_state *>(machine->driver_data);
}

// The address itself selects the key lines: each set bit in the low byte adds one. Keys are active
// high, so the lines are ORed together. Reading 0x2805 gives offset 5 and combines LINE0 and
// LINE2.
uint8_t b2m_keyboard_r(address_space *space, offs_t offset)
{
	static const char *const lines[] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5",
		                                 "LINE6", "LINE7", "LINE8", "LINE9", "LINE10" };
	running_machine *machine = space->machine;
	uint8_t key = 0;
	if (offset <= 0xff)
	{
		for (int i = 0; i < 8; i++)
			if (offset & (1 << i))
				key |= uint8_t(input_port_read_by_tag(machine, lines[i]));
	}
	else
	{
		// Above offset 0xff, bits 0 to 2 select LINE8 to LINE10: 0x2901 reads LINE8, and 0x2900
		// selects no line and reads 0.
		for (int i = 0; i < 3; i++)
			if (offset & (1 << i))
				key |= uint8_t(input_port_read_by_tag(machine, lines[8 + i]));
	}
	return key;
}

// One span of CPU addresses, both ends included, and the memory bank that serves it.
struct window
{
	offs_t      start, end;
	const char *bank;
};
// The five spans cover the 64 KB without gaps. Spans and bank names must agree with b2m_mem, and
// b2m_set_bank refers to the entries by index.
const window windows[5] = { { 0x0000, 0x27ff, "bank1" }, { 0x2800, 0x2fff, "bank2" }, { 0x3000, 0x6fff, "bank3" },
	                        { 0x7000, 0xdfff, "bank4" }, { 0xe000, 0xffff, "bank5" } };

// Applies one of eight memory modes by pointing the five windows at RAM, the boot ROM or the
// keyboard. It is called by port C, by reset and after loading a state, and each call sets the
// whole layout without relying on the previous mode.
void b2m_set_bank(running_machine *machine, int mode)
{
	b2m_state *s = get_state(machine);
	s->bank_mode = uint8_t(mode & 7);
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	// The previous mode may have left the keyboard handler or unmapped writes in a window.
	// Installing the banks first makes each window readable and writable again, and the cases
	// below then restrict some of them.
	for (const window &w : windows)
		memory_install_bank(space, w.start, w.end, 0, 0, w.bank, w.bank);
	uint8_t *rom = s->rom_view;
	// The second argument is an offset in RAM, which can differ from the window's CPU address.
	auto ram = [&](int n, uint32_t offset) { memory_set_bankptr(machine, windows[n].bank, s->ram + offset); };
	// Shows the ROM from its first byte, whatever the window's address, and then removes write
	// access. Without that, a write would change rom_view, the copy later reads come from.
	auto rom_only = [&](int n) {
		memory_set_bankptr(machine, windows[n].bank, rom);
		memory_unmap_range(space, windows[n].start, windows[n].end, 0, 0, 0, 1, 1);
	};
	switch (mode & 7)
	{
		// The lower 56 KB of RAM appear at their own addresses, with the boot ROM in the top 8 KB.
		case 0:
		case 1:
			ram(0, 0x0000);
			ram(1, 0x2800);
			ram(2, 0x3000);
			ram(3, 0x7000);
			rom_only(4);
			break;
		case 2:
		case 3:
		case 4:
		case 5:
			ram(0, 0x0000);
			// This replaces the read side of the window. Writes are then unmapped, since they
			// would otherwise still go to the bank installed above.
			memory_install_handler8(space, 0x2800, 0x2fff, 0, 0, b2m_keyboard_r, "b2m_keyboard_r", nullptr, nullptr, 0);
			memory_unmap_range(space, 0x2800, 0x2fff, 0, 0, 0, 1, 1);
			// Brings one of the four 16 KB blocks of the upper 64 KB of RAM to 0x3000: mode 2
			// shows 0x10000, mode 3 0x14000, mode 4 0x18000 and mode 5 0x1c000. The bitmap planes
			// start 0x1000 into these blocks, so the program finds them at 0x4000.
			ram(2, 0x10000 + uint32_t((mode & 7) - 2) * 0x4000);
			ram(3, 0x7000);
			rom_only(4);
			break;
		// The first 64 KB of RAM, with no ROM and no keyboard window.
		case 6:
			ram(0, 0x0000);
			ram(1, 0x2800);
			ram(2, 0x3000);
			ram(3, 0x7000);
			ram(4, 0xe000);
			break;
		// Each window repeats the ROM from its start, so the boot code is seen at 0x0000 and at
		// 0xe000 alike. The 8080 begins at address 0 after a reset and needs it there.
		case 7:
			for (int n = 0; n < 5; n++)
				rom_only(n);
			break;
	}
}

/* ----- the PPIs ----- */

void b2m_8255_porta_w(running_device *device, uint32_t, uint8_t data)
{
	get_state(device->machine)->b2m_8255_porta = data;
}

uint8_t b2m_8255_portb_r(running_device *device, uint32_t)
{
	return get_state(device->machine)->b2m_video_scroll;
}

void b2m_8255_portb_w(running_device *device, uint32_t, uint8_t data)
{
	get_state(device->machine)->b2m_video_scroll = data;
}

// Bits 0 to 2 choose the memory mode and bit 7 the displayed page: 0x83 selects mode 3 and page 1.
// The mode changes during the write, so the next instruction is already fetched through the new
// layout.
void b2m_8255_portc_w(running_device *device, uint32_t, uint8_t data)
{
	b2m_state *s = get_state(device->machine);
	s->b2m_8255_portc = data;
	b2m_set_bank(device->machine, data & 7);
	s->b2m_video_page = (data >> 7) & 1;
}

void b2m_floppy_w(running_device *device, uint32_t, uint8_t data)
{
	b2m_state *s = get_state(device->machine);
	// Both control bits are inverted: 0x01 selects drive 1, side 0, and 0x02 selects drive 0, side
	// 1.
	const uint8_t drive = uint8_t(1 - ((data >> 1) & 1));
	const uint8_t side = uint8_t(1 - (data & 1));
	if (drive != s->b2m_drive)
	{
		wd17xx_set_drive(s->fdc, drive);
		s->b2m_drive = drive;
	}
	if (side != s->b2m_side)
	{
		wd17xx_set_side(s->fdc, side);
		s->b2m_side = side;
	}
}

uint8_t b2m_romdisk_porta_r(running_device *device, uint32_t)
{
	b2m_state *s = get_state(device->machine);
	// The image starts right after the 8 KB boot ROM. High byte 0x01 and low byte 0x20 read region
	// offset 0x12120; an address beyond the region reads 0xff.
	const uint32_t at = 0x12000 + uint32_t(s->b2m_romdisk_msb) * 256 + s->b2m_romdisk_lsb;
	return at < s->region_size ? s->region[at] : 0xff;
}

void b2m_romdisk_portb_w(running_device *device, uint32_t, uint8_t data)
{
	get_state(device->machine)->b2m_romdisk_lsb = data;
}

void b2m_romdisk_portc_w(running_device *device, uint32_t, uint8_t data)
{
	// Seven bits limit the address to 0x7fff, a range of 32 KB.
	get_state(device->machine)->b2m_romdisk_msb = data & 0x7f;
}

/* ----- ports of the driver ----- */

uint8_t b2m_localmachine_r(address_space *space, offs_t)
{
	return get_state(space->machine)->b2m_localmachine;
}

void b2m_localmachine_w(address_space *space, offs_t, uint8_t data)
{
	get_state(space->machine)->b2m_localmachine = data;
}

uint8_t b2m_palette_r(address_space *space, offs_t offset)
{
	return get_state(space->machine)->b2m_color[offset & 3];
}

// Stores the byte for reading back and converts it into the RGB value of one pen, so the change
// shows when the screen is next drawn.
void b2m_palette_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	b2m_state *s = get_state(machine);
	s->b2m_color[offset & 3] = data;
	// Two bits give four levels, and they count downwards: 0 becomes 0xff, 1 becomes 0xaa, 2
	// becomes 0x55 and 3 becomes 0.
	auto level = [](int bits) { return uint8_t((3 - (bits & 3)) * 0x55); };
	uint8_t r, g, b;
	// On a colour monitor bits 2-3 are red, 4-5 green and 6-7 blue, so 0xf0 is pure red. On a
	// black and white one bits 0-1 alone give the grey, and the same byte is white. The setting is
	// consulted at the write, so switching it affects a pen when that pen is next written.
	if (input_port_read_by_tag(machine, "MONITOR") & 1)
	{
		r = level(data >> 2);
		g = level(data >> 4);
		b = level(data >> 6);
	}
	else
		r = g = b = level(data);
	palette_set_entry_color(machine->palette, offset & 3, 0xff000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b);
}

/* ----- interrupts, video ----- */

void b2m_vblank_interrupt(running_device *device)
{
	b2m_state *s = get_state(device->machine);
	// The level goes 1, 0, 1, 0, so the 8259's input rises at every second vertical blank, 25
	// times a second at the 50 Hz refresh rate.
	if (++s->vblank_state > 1)
		s->vblank_state = 0;
	pic8259_ir0_w(s->pic, s->vblank_state);
}

void b2m_pic_int_w(running_device *device, int state)
{
	// HOLD_LINE keeps the request up until the CPU accepts it; the 8259 dropping its output clears
	// it earlier.
	cpu_queue_input_line(get_state(device->machine)->maincpu, 0, state ? HOLD_LINE : CLEAR_LINE);
}

// Called when the CPU accepts an interrupt; it lets the 8259 choose the source and supply the
// value the CPU acts on. Reset registers it.
int32_t b2m_irq_ack(running_device *device, int32_t)
{
	return pic8259_acknowledge(get_state(device->machine)->pic);
}

uint32_t b2m_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	b2m_state *s = get_state(screen->machine);
	// Each page has two planes 0x4000 apart: page 0 at 0x11000 and 0x15000, page 1 at 0x19000 and
	// 0x1d000. The last one ends at 0x1ffff, exactly the end of the 128 KB.
	const uint8_t *a = s->ram + (s->b2m_video_page ? 0x19000 : 0x11000);
	const uint8_t *b = a + 0x4000;
	// The height is checked but the width is not, so the bitmap must be at least 384 pixels wide,
	// as the screen is configured.
	for (int y = 0; y < 256 && y < bitmap->height; y++)
	{
		// Scrolling wraps within the 256 rows: with a scroll of 0x10, screen row 250 shows memory
		// row 10.
		const int r = (y + s->b2m_video_scroll) & 0xff;
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int c = 0; c < 48; c++)
		{
			// The bitmap is stored by columns, 256 bytes for each of the 48 columns, so the next
			// byte to the right is 256 further on.
			const uint8_t pa = a[c * 256 + r], pb = b[c * 256 + r];
			// Bit 0 is the leftmost pixel. The first plane gives bit 0 of the pen and the second
			// bit 1, so 0x01 in both planes makes the first pixel pen 3.
			for (int n = 0; n < 8; n++)
				*dst++ = uint16_t(((pa >> n) & 1) | (((pb >> n) & 1) << 1));
		}
	}
	return 0;
}

void b2m_palette_init(running_machine *machine, const uint8_t *)
{
	// The screen stays black until the program writes the palette ports.
	for (int i = 0; i < 4; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u);
}

/* ----- start and reset ----- */

void b2m_postload(running_machine *machine, void *)
{
	// The window layout is not saved itself, so it is rebuilt from the mode. The saved port C byte
	// would not do, because reset selects mode 7 without writing that port.
	b2m_set_bank(machine, get_state(machine)->bank_mode);
}

// Registers count single bytes under the given name. The name identifies the entry, so renaming
// one makes it differ from states saved earlier.
void b2m_save(running_machine *machine, const char *name, uint8_t *p, uint32_t count = 1)
{
	state_register_entry(machine, "globals", nullptr, 0, name, p, 1, count, __FILE__, __LINE__);
}

void b2m_machine_start(running_machine *machine)
{
	b2m_state *s = get_state(machine);
	s->maincpu = machine_find_device(machine, "maincpu");
	s->pic = machine_find_device(machine, "pic8259");
	s->fdc = machine_find_device(machine, "wd1793");
	s->ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	s->region = memory_region_base(machine, "maincpu");
	s->region_size = memory_region_size(machine, "maincpu");
	// The fill comes first so that the part beyond the copied ROM reads 0xff. In the floppy set
	// the region leaves 0x2000 bytes to copy and 0x5000 filled; in the ROM-disk set the copy fills
	// the whole view and takes in the start of the ROM-disk image.
	std::memset(s->rom_view, 0xff, sizeof(s->rom_view));
	// The sizes are unsigned, so without this test a region shorter than ROM_BASE would give a
	// huge length.
	if (s->region_size > ROM_BASE)
		std::memcpy(s->rom_view, s->region + ROM_BASE, std::min<uint32_t>(ROM_VIEW, s->region_size - ROM_BASE));
	s->vblank_state = 0;
	if (s->fdc != nullptr)
		wd17xx_set_pause_time(s->fdc, 10);
	b2m_save(machine, "state->b2m_8255_porta", &s->b2m_8255_porta);
	b2m_save(machine, "state->b2m_video_scroll", &s->b2m_video_scroll);
	b2m_save(machine, "state->b2m_8255_portc", &s->b2m_8255_portc);
	b2m_save(machine, "state->b2m_video_page", &s->b2m_video_page);
	b2m_save(machine, "state->b2m_drive", &s->b2m_drive);
	b2m_save(machine, "state->b2m_side", &s->b2m_side);
	b2m_save(machine, "state->b2m_romdisk_lsb", &s->b2m_romdisk_lsb);
	b2m_save(machine, "state->b2m_romdisk_msb", &s->b2m_romdisk_msb);
	b2m_save(machine, "state->b2m_color", s->b2m_color, 4);
	b2m_save(machine, "state->b2m_localmachine", &s->b2m_localmachine);
	b2m_save(machine, "state->vblank_state", &s->vblank_state);
	b2m_save(machine, "state->bank_mode", &s->bank_mode);
	// Needed because restoring the bytes above does not move the windows.
	state_register_postload_callback(machine, b2m_postload, nullptr);
}

void b2m_machine_reset(running_machine *machine)
{
	b2m_state *s = get_state(machine);
	s->b2m_drive = 0;
	s->b2m_side = 0;
	cpu_set_irq_ack_callback(s->maincpu, b2m_irq_ack);
	// The boot ROM must be at address 0 before the CPU runs; the program leaves this mode by
	// writing port C.
	b2m_set_bank(machine, 7);
}

const i8255a_interface b2m_ppi1 = { DEVCB_NULL, DEVCB_HANDLER(b2m_8255_portb_r), DEVCB_NULL,
	                                DEVCB_HANDLER(b2m_8255_porta_w), DEVCB_HANDLER(b2m_8255_portb_w),
	                                DEVCB_HANDLER(b2m_8255_portc_w) };
const i8255a_interface b2m_ppi2 = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(b2m_floppy_w) };
// Ports B and C take the ROM-disk address and port A returns the byte there.
const i8255a_interface b2m_ppi3 = { DEVCB_HANDLER(b2m_romdisk_porta_r), DEVCB_NULL, DEVCB_NULL,
	                                DEVCB_NULL, DEVCB_HANDLER(b2m_romdisk_portb_w), DEVCB_HANDLER(b2m_romdisk_portc_w) };
const pic8259_interface b2m_pic = { DEVCB_LINE(b2m_pic_int_w) };
// Counter 2 runs at 2 MHz and its output clocks counter 0, which therefore has no frequency of its
// own; counter 0 then drives the 8259's input 1. Counter 1 makes the speaker's tone.
const pit8253_config b2m_pit = { { { 0, DEVCB_NULL, DEVCB_DEVICE_LINE("pic8259", pic8259_ir1_w) },
	                               { 2000000, DEVCB_NULL, DEVCB_DEVICE_LINE("speaker", speaker_level_w) },
	                               { 2000000, DEVCB_NULL, DEVCB_DEVICE_LINE("pit8253", pit8253_clk0_w) } } };
const msm8251_interface b2m_uart = { nullptr, nullptr, nullptr };
const wd17xx_interface b2m_wd = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, { "floppy0", "floppy1", nullptr, nullptr } };

// The first format is 2 sides x 80 tracks x 5 sectors x 1024 bytes, or 819,200 bytes, with sectors
// numbered from 1.
const floppy_format b2m_floppy_options[] = {
	{ "b2m", "cpm", "Bashkiria-2M disk image", basicdsk_identify_default, basicdsk_construct_default,
	  "H[2]T[80]S[5]L[1024]F[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

const floppy_config b2m_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                               FLOPPY_STANDARD_5_25_DSDD80, b2m_floppy_options, 0 };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(b2m_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x27ff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x2800, 0x2fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x3000, 0x6fff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x7000, 0xdfff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0xe000, 0xffff) AM_READWRITE_BANK("bank5")
ADDRESS_MAP_END

#define B2M_IO_COMMON \
	AM_GLOBALMASK(0x1f) \
	AM_RANGE(0x00, 0x03) AM_DEVREADWRITE("pit8253", pit8253_r, pit8253_w) \
	AM_RANGE(0x08, 0x0b) AM_DEVREADWRITE("ppi8255_1", i8255a_r, i8255a_w) \
	AM_RANGE(0x0c, 0x0c) AM_READWRITE(b2m_localmachine_r, b2m_localmachine_w) \
	AM_RANGE(0x10, 0x13) AM_READWRITE(b2m_palette_r, b2m_palette_w) \
	AM_RANGE(0x14, 0x15) AM_DEVREADWRITE("pic8259", pic8259_r, pic8259_w) \
	AM_RANGE(0x18, 0x18) AM_DEVREADWRITE("uart", msm8251_data_r, msm8251_data_w) \
	AM_RANGE(0x19, 0x19) AM_DEVREADWRITE("uart", msm8251_status_r, msm8251_control_w)

static ADDRESS_MAP_START(b2m_io, ADDRESS_SPACE_IO, 8)
	B2M_IO_COMMON
	AM_RANGE(0x04, 0x07) AM_DEVREADWRITE("ppi8255_2", i8255a_r, i8255a_w)
	AM_RANGE(0x1c, 0x1c) AM_DEVREADWRITE("wd1793", wd17xx_status_r, wd17xx_command_w)
	AM_RANGE(0x1d, 0x1d) AM_DEVREADWRITE("wd1793", wd17xx_track_r, wd17xx_track_w)
	AM_RANGE(0x1e, 0x1e) AM_DEVREADWRITE("wd1793", wd17xx_sector_r, wd17xx_sector_w)
	AM_RANGE(0x1f, 0x1f) AM_DEVREADWRITE("wd1793", wd17xx_data_r, wd17xx_data_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(b2m_rom_io, ADDRESS_SPACE_IO, 8)
	B2M_IO_COMMON
	AM_RANGE(0x04, 0x07) AM_DEVREADWRITE("ppi8255_3", i8255a_r, i8255a_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define KEY(mask, item) PORT_BIT(mask, 0, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NAMED(mask, name, item) KEY(mask, item) PORT_NAME(name)
#define FREE(mask) PORT_BIT(mask, 0, UNUSED)

// clang-format off
INPUT_PORTS_START(b2m)
	PORT_START("LINE0")
	KEY(0x01, U) KEY(0x02, A) KEY(0x04, T) KEY(0x08, L) KEY(0x10, W) KEY(0x20, F6) KEY(0x40, F) KEY(0x80, F7)
	PORT_START("LINE1")
	KEY(0x01, J) KEY(0x02, Y) KEY(0x04, V) KEY(0x08, K) KEY(0x10, R) KEY(0x20, Q) KEY(0x40, B) KEY(0x80, OPENBRACE)
	PORT_START("LINE2")
	KEY(0x01, D) KEY(0x02, F8) KEY(0x04, E) KEY(0x08, N) KEY(0x10, C) KEY(0x20, H) KEY(0x40, Z) KEY(0x80, G)
	PORT_START("LINE3")
	KEY(0x01, CLOSEBRACE) KEY(0x02, X) KEY(0x04, O) KEY(0x08, F9) KEY(0x10, I) KEY(0x20, P) KEY(0x40, S) KEY(0x80, M)
	PORT_START("LINE4")
	KEY(0x01, 8) KEY(0x02, 7) KEY(0x04, 6) KEY(0x08, 5) KEY(0x10, 4) KEY(0x20, 3) KEY(0x40, 2) KEY(0x80, MINUS)
	PORT_START("LINE5")
	KEY(0x01, COMMA) KEY(0x02, COLON) KEY(0x04, EQUALS) NAMED(0x08, "`", TILDE) KEY(0x10, 1) KEY(0x20, SLASH)
	KEY(0x40, 0) KEY(0x80, 9)
	PORT_START("LINE6")
	NAMED(0x01, "Space", SPACE) KEY(0x02, TAB) NAMED(0x04, "Backspace", BACKSPACE) NAMED(0x08, "/", TILDE)
	NAMED(0x10, "*", TILDE) KEY(0x20, F12) NAMED(0x40, "-", TILDE) KEY(0x80, ENTER)
	PORT_START("LINE7")
	NAMED(0x01, "Rshift", RSHIFT) NAMED(0x02, "LAlt", LALT) NAMED(0x04, "LCtrl", LCONTROL) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	FREE(0x08) KEY(0x10, ESC) NAMED(0x20, "???", TILDE) KEY(0x40, F11) NAMED(0x80, "LShift", LSHIFT)
	PORT_START("LINE8")
	KEY(0x01, HOME) KEY(0x02, RIGHT) NAMED(0x04, "??", TILDE) KEY(0x08, LEFT) NAMED(0x10, "PgdN", PGDN)
	KEY(0x20, DOWN) NAMED(0x40, "end", END) NAMED(0x80, "ins", INSERT)
	PORT_START("LINE9")
	KEY(0x01, BACKSLASH) NAMED(0x02, "Del", DEL) KEY(0x04, QUOTE) KEY(0x08, STOP) FREE(0x10) FREE(0x20)
	NAMED(0x40, "PgUp", PGUP) KEY(0x80, UP)
	PORT_START("LINE10")
	FREE(0x01) FREE(0x02) FREE(0x04) KEY(0x08, F5) KEY(0x10, F4) KEY(0x20, F3) KEY(0x40, F2) KEY(0x80, F1)
	PORT_START("MONITOR")
	PORT_CONFNAME(0x01, 0x01, "Monitor")
	PORT_CONFSETTING(0x01, "Color")
	PORT_CONFSETTING(0x00, "B/W")
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef NAMED
#undef FREE

/* ----- machine configuration ----- */

MCONFIG_START(b2m_machine_config)
	MCONFIG_DRIVER_DATA(b2m_state::alloc)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, b2m_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, b2m_io)
	MCONFIG_CPU_VBLANK_INT("screen", b2m_vblank_interrupt)
	MCONFIG_MACHINE_START(b2m_machine_start)
	MCONFIG_MACHINE_RESET(b2m_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(384, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 383, 0, 255)
	MCONFIG_PALETTE_LENGTH(4)
	MCONFIG_PALETTE_INIT(b2m_palette_init)
	MCONFIG_VIDEO_UPDATE(b2m_video_update)

	MCONFIG_DEVICE_ADD("pit8253", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(b2m_pit)
	MCONFIG_DEVICE_ADD("ppi8255_1", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(b2m_ppi1)
	MCONFIG_DEVICE_ADD("ppi8255_2", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(b2m_ppi2)
	MCONFIG_DEVICE_ADD("ppi8255_3", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(b2m_ppi3)
	MCONFIG_DEVICE_ADD("pic8259", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(b2m_pic)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_MSM8251_ADD("uart", b2m_uart)
	MCONFIG_WD17XX_ADD("wd1793", WD1793, b2m_wd)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", b2m_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", b2m_floppy)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_DEFAULT_VALUE(0x00)
MCONFIG_END

MCONFIG_START(b2mrom_machine_config)
	MCONFIG_INCLUDE(b2m_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, b2m_rom_io)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(b2m)
	ROM_REGION(0x12000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("b2m.rom", 0x10000, 0x2000, NO_DUMP)
ROM_END

ROM_START(b2mrom)
	ROM_REGION(0x22000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("bios2.rom", 0x10000, 0x2000, NO_DUMP)
	ROM_LOAD("ramdos.sys", 0x12000, 0x60c0, NO_DUMP)
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_b2m;
const game_driver driver_b2m = { "src/drux/drivers/b2m.cpp", "0", "b2m", "Bashkiria-2M", "1989", "BNPO",
	                             b2m_machine_config, INPUT_PORTS_NAME(b2m), nullptr, ROM_NAME(b2m), nullptr,
	                             GAME_SUPPORTS_SAVE };
extern const game_driver driver_b2mrom;
// A clone of b2m with the same keys. Its configuration changes just the I/O map, so the floppy
// devices still exist but no port reaches the controller or its PPI.
const game_driver driver_b2mrom = { "src/drux/drivers/b2m.cpp", "b2m", "b2mrom", "Bashkiria-2M ROM-disk", "1989", "BNPO",
	                                b2mrom_machine_config, INPUT_PORTS_NAME(b2m), nullptr, ROM_NAME(b2mrom), nullptr,
	                                GAME_SUPPORTS_SAVE };
