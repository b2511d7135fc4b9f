// pyldin.cpp - the Pyldin-601 and 601A: a 6800 with 64 KB of RAM, a 512 KB
// RAM disk behind an auto-incrementing address port, 320 KB of ROM disks
// paged at 0xC000, a BIOS at 0xF000 (RAM under it for writes), an MC6845
// text or graphics screen, a uPD765 and a keyboard read through an encoder
// ROM.
//
//   E600/E604 CRTC address   E601/E605 CRTC register   E628 key code
//   E629/E62D video mode     E62A/E62E key check       E62B timer
//   E680-E682 RAM-disk address (bits 16-19, 8-15, 0-7)  E683 RAM-disk data
//   E6C0 floppy register   E6D0 uPD765 status   E6D1 uPD765 data
//   E6F0 ROM-disk page
//
// Its files:
//   tests  tests/drux/drivers/test_pyldin.cpp (a 6800 BIOS of ours, crasm)
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/m6800/m6800.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

#include <cstring>

namespace {

// The RAM disk follows the CPU's 64 KB in the same block from the RAM device. 0x10000 + 0x80000
// bytes make the 576 KB that the machine configuration asks for, so the configured size and these
// two constants have to change together.
constexpr uint32_t PYLDIN_RAM_DISK = 0x10000;
// 512 KB less one. A power of two is needed here, because the wrap is done with a plain AND.
constexpr uint32_t PYLDIN_RAM_DISK_MASK = 0x7ffff;

// Everything the port handlers, the video code and the interrupt share. pyldin_machine_start fills
// in the pointers and the handlers use them without a null check, so it has to run before the
// guest reaches the I/O page.
struct pyldin_state
{
	DRIVER_STATE_ALLOC(pyldin_state)

	uint8_t *ram;
	// The whole byte behind 0xE6F0, not the page number worked out from it, so that the port reads
	// back what was written.
	uint8_t  rom_page;
	// Stored and read back whole; in this driver only bit 5 (0x20) has an effect, as the graphics
	// switch in pyldin_update_row.
	uint8_t  video_mode;
	// The three address ports can load 20 bits, but an access uses only the low 19 and stores back
	// only those.
	uint32_t vdisk_address;
	uint8_t  key_code;
	uint8_t  key_ready;
	// 0x80 from a vertical blank until the timer port is next read. It is a flag and not a count,
	// so several frames without a read look like one.
	uint8_t  frame_flag;
	uint8_t  floppy;
	// Selects the font layout and the cursor offset in pyldin_update_row.
	bool     model_a;
	running_device *fdc;
	const uint8_t *keyboard_rom;
	const uint8_t *font;
	const input_port_config *rows[5];
	const input_port_config *shift;
	const input_port_config *ctrl;
};

pyldin_state *pyldin_get_state(running_machine *machine)
{
	return static_cast<pyldin_state *>(machine->driver_data);
}

uint8_t pyldin_keyboard_r(address_space *space, offs_t)
{
	return pyldin_get_state(space->machine)->key_code;
}

uint8_t pyldin_video_mode_r(address_space *space, offs_t)
{
	return pyldin_get_state(space->machine)->video_mode;
}

void pyldin_video_mode_w(address_space *space, offs_t, uint8_t data)
{
	pyldin_get_state(space->machine)->video_mode = data;
}

// The column is the lowest set bit of the rows ORed together, the ROM row
// the one row reading 0 plus SHIFT and CTRL; each check flips the ready bit.
uint8_t pyldin_keycheck_r(address_space *space, offs_t)
{
	// A check does the whole scan and leaves the result in key_code, which 0xE628 then returns.
	// Reading 0xE628 alone scans nothing, so the guest sees a new key only after a read of 0xE62A
	// or 0xE62E.
	pyldin_state *state = pyldin_get_state(space->machine);
	uint32_t row[5];
	uint32_t s = 0;
	for (int i = 0; i < 5; i++)
		s |= row[i] = input_port_read_direct(state->rows[i]) & 0xffff;
	if (s == 0x00ff)
		return 0x3f;
	// With no key down the column stays 0, and the test on s keeps the search from running on
	// without end. With several keys down in one row the lowest bit wins.
	int column = 0;
	if (s != 0)
		while (!((s >> column) & 1))
			column++;
	// SHIFT and CTRL rest at 1 and read 0 while held, so the low two address bits are 3 with
	// neither, 2 with SHIFT, 1 with CTRL and 0 with both. The column fills the four bits above
	// them.
	uint32_t a = (input_port_read_direct(state->ctrl) & 1) * 2 + (input_port_read_direct(state->shift) & 1) +
	             4 * uint32_t(column);
	static const uint32_t empty_row_bit[5] = { 0x400, 0x200, 0x100, 0x80, 0x40 };
	// Each row without a key sets its own bit, so the row in use is the one left clear. Q alone is
	// bit 12 of ROW3: the other four rows add 0x400 + 0x200 + 0x80 + 0x40 = 0x6c0, and the address
	// is 0x6c0 + 4 * 12 + 3 = 0x6f3.
	for (int i = 0; i < 5; i++)
		if (row[i] == 0)
			a += empty_row_bit[i];
	// The largest sum is 0x7c0 for five empty rows plus 0x3f, which is 0x7ff, the last byte of the
	// 2 KB keyboard ROM.
	state->key_code = state->keyboard_rom[a & 0x7ff];
	// Inverting all eight bits turns 0 into 0xff and back, so successive checks answer 0xbf and
	// 0x3f in turn; bit 7 is the one that differs.
	state->key_ready = uint8_t(~state->key_ready);
	return state->key_ready ? 0xbf : 0x3f;
}

void pyldin_ignored_w(address_space *, offs_t, uint8_t) {}

uint8_t pyldin_timer_r(address_space *space, offs_t)
{
	pyldin_state *state = pyldin_get_state(space->machine);
	// The first read after a vertical blank gives 0xb7 and the following ones 0x37, until
	// pyldin_interrupt sets the flag again. The value has to be taken before the flag is cleared.
	const uint8_t data = state->frame_flag | 0x37;
	state->frame_flag = 0;
	return data;
}

void pyldin_vdisk_page_w(address_space *space, offs_t, uint8_t data)
{
	pyldin_state *state = pyldin_get_state(space->machine);
	// Replaces bits 16-19 and keeps the other sixteen, so the three address ports can be written
	// in any order. Writing 9, 0x12 and 0x34 to them gives 0x91234, which the next access takes as
	// 0x11234.
	state->vdisk_address = (state->vdisk_address & 0x0ffff) | (uint32_t(data & 0x0f) << 16);
}

void pyldin_vdisk_h_w(address_space *space, offs_t, uint8_t data)
{
	pyldin_state *state = pyldin_get_state(space->machine);
	state->vdisk_address = (state->vdisk_address & 0xf00ff) | (uint32_t(data) << 8);
}

void pyldin_vdisk_l_w(address_space *space, offs_t, uint8_t data)
{
	pyldin_state *state = pyldin_get_state(space->machine);
	state->vdisk_address = (state->vdisk_address & 0xfff00) | data;
}

// The byte at the address, which then moves on, wrapping at 512 KB.
uint8_t *pyldin_vdisk_byte(pyldin_state *state)
{
	uint8_t *byte = state->ram + PYLDIN_RAM_DISK + (state->vdisk_address & PYLDIN_RAM_DISK_MASK);
	// Reads and writes both come through here and move the same address. A guest that reads a byte
	// and wants to write it back must load the address again first, or it changes the following
	// byte.
	state->vdisk_address = (state->vdisk_address + 1) & PYLDIN_RAM_DISK_MASK;
	return byte;
}

uint8_t pyldin_vdisk_data_r(address_space *space, offs_t)
{
	return *pyldin_vdisk_byte(pyldin_get_state(space->machine));
}

void pyldin_vdisk_data_w(address_space *space, offs_t, uint8_t data)
{
	*pyldin_vdisk_byte(pyldin_get_state(space->machine)) = data;
}

uint8_t pyldin_floppy_r(address_space *space, offs_t)
{
	return pyldin_get_state(space->machine)->floppy;
}

void pyldin_floppy_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	pyldin_state *state = pyldin_get_state(machine);
	// Bit 0 is an active-low reset: 0 holds the controller in reset and 1 releases it.
	upd765_reset_w(state->fdc, (data & 0x01) ? 0 : 1);
	// the selected drive's motor runs while bit 3 is set (the line is active low)
	floppy_drive_set_motor_line(floppy_get_device(machine, (data >> 2) & 1), ((data >> 3) & 1) ^ 1);
	floppy_drive_set_ready_state(floppy_get_device(machine, 0), (data >> 2) & 1, 0);
	// Bit 1 is the controller's terminal count, with which the guest ends a transfer. Writing
	// 0x0d, for example, releases the reset, starts the motor of device 1 and leaves the terminal
	// count low.
	upd765_tc_w(state->fdc, (data >> 1) & 1);
	state->floppy = data;
}

// Bit 3 pages ROM-disk page (d AND 7) + 8 x ((d >> 4) mod 5) in at 0xC000.
void pyldin_set_rom_page(running_machine *machine, uint8_t data)
{
	pyldin_state *state = pyldin_get_state(machine);
	// Kept before bit 3 is looked at, so the port reads back the same byte whether ROM or RAM is
	// paged in.
	state->rom_page = data;
	if (data & 0x08)
	{
		// The high nibble picks a 64 KB ROM disk and the low three bits an 8 KB page in it. The
		// remainder keeps the page within 0 to 39, the 40 pages of the 0x50000-byte region. 0x1a
		// gives 2 + 8 * 1 = page 10, at offset 0x14000.
		const uint32_t page = (data & 7) + 8 * ((data >> 4) % 5);
		memory_set_bankptr(machine, "bank2", memory_region_base(machine, "romdisk") + 0x2000 * page);
	}
	else
		memory_set_bankptr(machine, "bank2", state->ram + 0xc000);
}

uint8_t pyldin_rom_page_r(address_space *space, offs_t)
{
	return pyldin_get_state(space->machine)->rom_page;
}

void pyldin_rom_page_w(address_space *space, offs_t, uint8_t data)
{
	pyldin_set_rom_page(space->machine, data);
}

/* ----- video ----- */

void pyldin_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra, uint16_t y,
                       uint8_t x_count, int8_t cursor_x, void *)
{
	// The CRTC's registers belong to the guest and can describe a picture taller or wider than the
	// bitmap. Rows below it are dropped here, and the column count below is cut to whole cells
	// that fit.
	if (y >= bitmap->height)
		return;
	const pyldin_state *state = pyldin_get_state(device->machine);
	const uint8_t *ram = state->ram;
	const uint8_t *font = state->font;
	const int columns = x_count * 8 <= bitmap->width ? x_count : bitmap->width / 8;
	const bool graphics = (state->video_mode & 0x20) != 0;
	// The plain 601 shows the cursor two cells to the left of the position the CRTC reports: a
	// cursor_x of 5 fills column 3.
	const int cursor = state->model_a ? cursor_x : cursor_x - 2;
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	for (int j = 0; j < columns; j++)
	{
		uint8_t pattern;
		// In graphics mode each cell takes eight consecutive bytes, one per raster line, from
		// anywhere in the 64 KB. With ma 0x100, ra 3 and j 2 the byte is at 0x800 + 3 + 16 =
		// 0x813.
		if (graphics)
			pattern = ram[((((ma * 8) | (ra & 7)) + 8 * j) & 0xffff)];
		else if (j == cursor && cursor_x >= 0)
			pattern = 0xff;
		else
		{
			// Character codes come from the RAM under the BIOS, where the CPU's writes to
			// 0xf000-0xffff land although its reads there return the BIOS.
			const uint8_t k = ram[0xf000 + ((ma + j) & 0xfff)];
			// The 601A font has 16 bytes per character, of which the first eight are used. The 601
			// font has eight, and the code is rotated left by one to find them: 0x41 becomes 0x82,
			// at offset 0x410, and 0xc1 becomes 0x83, right after it.
			pattern = state->model_a ? font[((k * 16) & 0xfff) | (ra & 7)]
			                         : font[(((k << 1) | (k >> 7)) & 0xff) * 8 + (ra & 7)];
		}
		// Bit 7 is the leftmost pixel. The pixel values 0 and 1 index the two palette entries
		// directly.
		for (int b = 7; b >= 0; b--)
			*dst++ = uint16_t((pattern >> b) & 1);
	}
}

uint32_t pyldin_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The CRTC device works out the addresses and the cursor from its registers and calls
	// pyldin_update_row, named in pyldin_crtc, for the lines of the picture.
	mc6845_update(machine_find_device(screen->machine, "crtc"), bitmap, cliprect);
	return 0;
}

void pyldin_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xff00ff00u);
}

void pyldin_interrupt(running_device *device)
{
	// Set along with the interrupt, so the guest's handler can recognise the frame by reading
	// 0xE62B.
	pyldin_get_state(device->machine)->frame_flag = 0x80;
	// HOLD_LINE keeps the request up until the CPU takes it, so a frame that falls while
	// interrupts are masked is still served.
	cpu_queue_input_line(device, M6800_IRQ_LINE, HOLD_LINE);
}

/* ----- start and reset ----- */

// Controller unit 0 is the second drive, unit 1 the first.
running_device *pyldin_floppy_image(running_device *device, int index)
{
	// pyldin_floppy_w picks the motor by device number, without this swap, so bit 2 set there and
	// unit 0 here mean the same drive, device 1.
	return floppy_get_device(device->machine, index == 0 ? 1 : 0);
}

void pyldin_set_banks(running_machine *machine)
{
	// state->ram must be set already. Banks 3 and 4 leave a gap at 0xe600-0xe6ff for the I/O page.
	// Banks 5 and 6 cover the same addresses, one for reads from the BIOS and the other for writes
	// to RAM.
	pyldin_state *state = pyldin_get_state(machine);
	memory_set_bankptr(machine, "bank1", state->ram);
	memory_set_bankptr(machine, "bank2", state->ram + 0xc000);
	memory_set_bankptr(machine, "bank3", state->ram + 0xe000);
	memory_set_bankptr(machine, "bank4", state->ram + 0xe700);
	memory_set_bankptr(machine, "bank5", memory_region_base(machine, "maincpu") + 0xf000);
	memory_set_bankptr(machine, "bank6", state->ram + 0xf000);
}

void pyldin_machine_start(running_machine *machine)
{
	pyldin_state *state = pyldin_get_state(machine);
	state->ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	// Clears only the CPU's 64 KB; the RAM disk above it is left as the RAM device set it up.
	std::memset(state->ram, 0, 0x10000);
	state->fdc = machine_find_device(machine, "upd765");
	// Both machines share this function, and the size of the font region tells them apart: 0x1000
	// for the 601A, 0x800 for the 601. Resizing gfx1 in a ROM set would therefore change the
	// model.
	state->model_a = memory_region_size(machine, "gfx1") == 0x1000;
	state->keyboard_rom = memory_region_base(machine, "keyboard");
	state->font = memory_region_base(machine, "gfx1");
	static const char *const tags[5] = { "ROW1", "ROW2", "ROW3", "ROW4", "ROW5" };
	for (int i = 0; i < 5; i++)
		state->rows[i] = input_port_by_tag(machine, tags[i]);
	state->shift = input_port_by_tag(machine, "SHIFT");
	state->ctrl = input_port_by_tag(machine, "CTRL");
	// What 0xE628 returns until the first key check stores a code.
	state->key_code = 0xff;
	// the CPU's first reset reads its vectors through these
	pyldin_set_banks(machine);
}

void pyldin_machine_reset(running_machine *machine)
{
	pyldin_state *state = pyldin_get_state(machine);
	// Bit 3 clear means RAM at 0xc000, which is what pyldin_set_banks maps, so register and bank
	// agree after a reset. RAM contents and the RAM-disk address are not touched.
	state->rom_page = 0;
	pyldin_set_banks(machine);
	// Comes after the banks, so that the CPU fetches its reset vector with the BIOS in place.
	device_call_reset(machine_find_device(machine, "maincpu"));
}

// No callback is attached for the first two entries, so the guest follows a transfer by reading
// the status at 0xE6D0.
const upd765_interface pyldin_fdc = { DEVCB_NULL, nullptr, pyldin_floppy_image, UPD765_RDY_PIN_CONNECTED,
	                                  { "floppy0", "floppy1", nullptr, nullptr } };

const floppy_format pyldin_floppy_formats[] = { FLOPPY_OPTIONS_WHOLE_LIST };

const floppy_config pyldin_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  FLOPPY_STANDARD_5_25_DSDD80, pyldin_floppy_formats, 0 };

// The 8 is the cell width in pixels and must match the eight pixels that pyldin_update_row draws
// per column. No output line is connected; the frame interrupt comes from the screen's vertical
// blank instead.
const mc6845_interface pyldin_crtc = { "screen", 8, nullptr, pyldin_update_row, nullptr, DEVCB_NULL,
	                                   DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, nullptr };

} // namespace

// clang-format off
static ADDRESS_MAP_START(pyldin_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xbfff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank1")
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank2")
	AM_RANGE(0xe000, 0xe5ff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank3")
	AM_RANGE(0xe600, 0xe600) AM_MIRROR(0x04) AM_DEVWRITE("crtc", mc6845_address_w)
	AM_RANGE(0xe601, 0xe601) AM_MIRROR(0x04) AM_DEVREADWRITE("crtc", mc6845_register_r, mc6845_register_w)
	AM_RANGE(0xe628, 0xe628) AM_READ(pyldin_keyboard_r)
	AM_RANGE(0xe629, 0xe629) AM_READWRITE(pyldin_video_mode_r, pyldin_video_mode_w)
	AM_RANGE(0xe62a, 0xe62a) AM_READWRITE(pyldin_keycheck_r, pyldin_ignored_w)
	AM_RANGE(0xe62b, 0xe62b) AM_READWRITE(pyldin_timer_r, pyldin_ignored_w)
	AM_RANGE(0xe62d, 0xe62d) AM_READ(pyldin_video_mode_r)
	AM_RANGE(0xe62e, 0xe62e) AM_READWRITE(pyldin_keycheck_r, pyldin_ignored_w)
	AM_RANGE(0xe680, 0xe680) AM_WRITE(pyldin_vdisk_page_w)
	AM_RANGE(0xe681, 0xe681) AM_WRITE(pyldin_vdisk_h_w)
	AM_RANGE(0xe682, 0xe682) AM_WRITE(pyldin_vdisk_l_w)
	AM_RANGE(0xe683, 0xe683) AM_READWRITE(pyldin_vdisk_data_r, pyldin_vdisk_data_w)
	AM_RANGE(0xe6c0, 0xe6c0) AM_READWRITE(pyldin_floppy_r, pyldin_floppy_w)
	AM_RANGE(0xe6d0, 0xe6d0) AM_DEVREAD("upd765", upd765_status_r)
	AM_RANGE(0xe6d1, 0xe6d1) AM_DEVREADWRITE("upd765", upd765_data_r, upd765_data_w)
	AM_RANGE(0xe6f0, 0xe6f0) AM_READWRITE(pyldin_rom_page_r, pyldin_rom_page_w)
	AM_RANGE(0xe700, 0xefff) AM_READ_BANK("bank4") AM_WRITE_BANK("bank4")
	AM_RANGE(0xf000, 0xffff) AM_READ_BANK("bank5") AM_WRITE_BANK("bank6")
ADDRESS_MAP_END

// Rows active high, 16 keys each (bits 0-10, then 11-15).
#define YKEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define YNONE(mask) PORT_BIT(mask, 0, UNUSED)

INPUT_PORTS_START(pyldin)
	PORT_START("ROW1")
	YNONE(0x0001) YKEY(0x0002, "Lat/Cyr", LALT) YKEY(0x0004, "Del", BACKSPACE) YKEY(0x0008, "\\ |", BACKSLASH)
	YKEY(0x0010, "= +", EQUALS) YKEY(0x0020, "- _", MINUS) YKEY(0x0040, "0", 0) YKEY(0x0080, "9", 9)
	YKEY(0x0100, "8", 8) YKEY(0x0200, "7", 7) YKEY(0x0400, "6", 6) YKEY(0x0800, "1", 1)
	YKEY(0x1000, "2", 2) YKEY(0x2000, "3", 3) YKEY(0x4000, "4", 4) YKEY(0x8000, "5", 5)
	PORT_START("ROW2")
	YKEY(0x0001, "\xe2\x86\x92", RIGHT) YKEY(0x0002, "\xe2\x86\x90", LEFT) YKEY(0x0004, "] }", CLOSEBRACE)
	YKEY(0x0008, "[ {", OPENBRACE) YKEY(0x0010, "' \"", QUOTE) YKEY(0x0020, "; :", COLON) YKEY(0x0040, "L", L)
	YKEY(0x0080, "K", K) YKEY(0x0100, "J", J) YKEY(0x0200, "H", H) YKEY(0x0400, "G", G) YNONE(0x0800)
	YKEY(0x1000, "A", A) YKEY(0x2000, "S", S) YKEY(0x4000, "D", D) YKEY(0x8000, "F", F)
	PORT_START("ROW3")
	YKEY(0x0001, "\xe2\x86\x91", UP) YNONE(0x0006) YKEY(0x0008, "Return", ENTER) YKEY(0x0010, "` ~", TILDE)
	YKEY(0x0020, "P", P) YKEY(0x0040, "O", O) YKEY(0x0080, "I", I) YKEY(0x0100, "U", U) YKEY(0x0200, "Y", Y)
	YKEY(0x0400, "T", T) YKEY(0x0800, "Tab", TAB) YKEY(0x1000, "Q", Q) YKEY(0x2000, "W", W) YKEY(0x4000, "E", E)
	YKEY(0x8000, "R", R)
	PORT_START("ROW4")
	YNONE(0x0001) YKEY(0x0002, "\xe2\x86\x93", DOWN) YKEY(0x0004, "Caps Lock", CAPSLOCK) YKEY(0x0008, "Space", SPACE)
	YNONE(0x0010) YKEY(0x0020, "/ ?", SLASH) YKEY(0x0040, ". >", STOP) YKEY(0x0080, ", <", COMMA)
	YKEY(0x0100, "M", M) YKEY(0x0200, "N", N) YKEY(0x0400, "B", B) YNONE(0x0800)
	YKEY(0x1000, "Z", Z) YKEY(0x2000, "X", X) YKEY(0x4000, "C", C) YKEY(0x8000, "V", V)
	PORT_START("ROW5")
	YKEY(0x0001, "Page Down", PGDN) YKEY(0x0002, "Page Up", PGUP) YKEY(0x0004, "Home", HOME)
	YKEY(0x0008, "F12", F12) YKEY(0x0010, "F11", F11) YKEY(0x0020, "F10", F10) YKEY(0x0040, "F9", F9)
	YKEY(0x0080, "F8", F8) YKEY(0x0100, "F7", F7) YKEY(0x0200, "F6", F6) YKEY(0x0400, "F5", F5)
	YKEY(0x0800, "Esc", ESC) YKEY(0x1000, "F1", F1) YKEY(0x2000, "F2", F2) YKEY(0x4000, "F3", F3)
	YKEY(0x8000, "F4", F4)
	PORT_START("SHIFT")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("Shift") PORT_CODE(KEYCODE(ITEM_ID_LSHIFT)) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT))
	PORT_BIT(0xfe, 0xfe, UNUSED)
	PORT_START("CTRL")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("Ctrl") PORT_CODE(KEYCODE(ITEM_ID_LCONTROL)) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	PORT_BIT(0xfe, 0xfe, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef YKEY
#undef YNONE

MCONFIG_START(pyl601_machine_config)
	MCONFIG_DRIVER_DATA(pyldin_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m6800_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pyldin_mem)
	MCONFIG_CPU_VBLANK_INT("screen", pyldin_interrupt)

	MCONFIG_MACHINE_START(pyldin_machine_start)
	MCONFIG_MACHINE_RESET(pyldin_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(pyldin_palette_init)
	MCONFIG_VIDEO_UPDATE(pyldin_video_update)

	MCONFIG_DEVICE_ADD("crtc", MC6845, 2000000)
	MCONFIG_DEVICE_CONFIG(pyldin_crtc)

	MCONFIG_UPD765A_ADD("upd765", pyldin_fdc)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", pyldin_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", pyldin_floppy)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("576K")
MCONFIG_END

MCONFIG_START(pyl601a_machine_config)
	MCONFIG_INCLUDE(pyl601_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(2000000)
MCONFIG_END

// clang-format off
#define PYLDIN_ROM_DISKS(mirror) \
	ROM_REGION(0x50000, "romdisk", ROMREGION_ERASEFF) \
	ROM_LOAD("rom0.rom", 0x00000, 0x10000, "") \
	ROM_LOAD("rom1.rom", 0x10000, 0x10000, "") \
	ROM_LOAD("rom2.rom", 0x20000, 0x8000, "") mirror(0x28000) \
	ROM_LOAD("rom3.rom", 0x30000, 0x8000, "") mirror(0x38000) \
	ROM_LOAD("rom4.rom", 0x40000, 0x8000, "") mirror(0x48000) \
	ROM_REGION(0x800, "keyboard", ROMREGION_ERASEFF) \
	ROM_LOAD("keyboard.rom", 0x0000, 0x0800, "")
#define PYLDIN_RELOAD(offset) ROM_RELOAD(offset, 0x8000)
#define PYLDIN_NO_RELOAD(offset)

ROM_START(pyl601)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("bios.rom", 0xf000, 0x1000, "")
	ROM_REGION(0x800, "gfx1", ROMREGION_ERASEFF)
	ROM_LOAD("video.rom", 0x0000, 0x0800, "")
	PYLDIN_ROM_DISKS(PYLDIN_RELOAD)
ROM_END

ROM_START(pyl601a)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("bios_a.rom", 0xf000, 0x1000, "")
	ROM_REGION(0x1000, "gfx1", ROMREGION_ERASEFF)
	ROM_LOAD("video_a.rom", 0x0000, 0x1000, "")
	PYLDIN_ROM_DISKS(PYLDIN_NO_RELOAD)
ROM_END
// clang-format on

#undef PYLDIN_ROM_DISKS
#undef PYLDIN_RELOAD
#undef PYLDIN_NO_RELOAD

extern const game_driver driver_pyl601;
const game_driver driver_pyl601 = { "src/drux/drivers/pyldin.cpp", "0", "pyl601", "Pyldin-601", "1989",
	                                "Mikroelektronika", pyl601_machine_config, INPUT_PORTS_NAME(pyldin),
	                                nullptr, ROM_NAME(pyl601), nullptr,
	                                GAME_NOT_WORKING | GAME_NO_SOUND };
extern const game_driver driver_pyl601a;
// A clone of pyl601 with the same keys. It differs in its doubled CPU clock and in its ROM set,
// whose larger font region makes pyldin_machine_start choose the 601A behaviour.
const game_driver driver_pyl601a = { "src/drux/drivers/pyldin.cpp", "pyl601", "pyl601a", "Pyldin-601A", "1989",
	                                 "Mikroelektronika", pyl601a_machine_config, INPUT_PORTS_NAME(pyldin),
	                                 nullptr, ROM_NAME(pyl601a), nullptr,
	                                 GAME_NOT_WORKING | GAME_NO_SOUND };
