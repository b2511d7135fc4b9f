// pc8001.cpp - the NEC PC-8001 and PC-8001mkII: a Z80 with N-BASIC in ROM,
// a character screen drawn by the uPD3301 from rows that channel 2 of an
// 8257 fetches from memory (the Z80 halted while it holds the bus), a
// uPD1990A clock, an 8251, an 8255, cassette, printer port and a one-bit
// speaker.
//
// Its files:
//   tests  tests/drux/drivers/test_pc8001.cpp (ROMs tests/support/pc8001rom.h)
//   bench  bench/pc8_pc8001.h
#include "drux/drivers/pc8001.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/msm8251.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/i8257.h"
#include "emu/machine/upd1990a.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"
#include "emu/video/upd3301.h"

namespace {

// driver_data is an untyped pointer, so the cast is only valid because both machine configurations
// allocate it with pc8001_state::alloc. The pointers inside it are filled later: the devices by
// pc8001_machine_start, the font by pc8001_video_start. A handler that uses one of them relies on
// that start routine having run.
pc8001_state *get_state(running_machine *machine) { return static_cast<pc8001_state *>(machine->driver_data); }

// Looked up by tag at each call instead of being kept in the state. The mkII configuration
// modifies the same "z80" device rather than adding another, so one tag serves both machines.
running_device *z80_of(running_machine *machine) { return machine_find_device(machine, "z80"); }

/* ----- ports ----- */

void port30_w(address_space *space, offs_t, uint8_t data)
{
	// Bit 0 picks 80 columns, bit 1 is kept as the colour flag and bit 3 runs the cassette motor.
	// Writing 0x09, for example, gives width80 = 1, color = 0 and the motor on. The other bits are
	// ignored.
	pc8001_state *s = get_state(space->machine);
	s->width80 = data & 0x01;
	s->color = (data >> 1) & 0x01;
	// The mask limits the change to the motor bits, so the tape's play or record state and its
	// speaker muting survive a write that only meant to change the screen width.
	cassette_change_state(s->cassette, (data & 0x08) ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED,
	                      CASSETTE_MASK_MOTOR);
}

// Accepts the write and drops it. Without a handler of its own, port 0x31 would fall into port
// 0x30's 0x0f mirror, and a 0x00 written there would reach port30_w, switch to 40 columns and stop
// the tape motor.
void pc8001mk2_port31_w(address_space *, offs_t, uint8_t) {}

// HRQ halts the Z80 and is granted at once.
void pc8001_hrq_w(running_device *device, int state)
{
	// The same state goes to the Z80 and back to the 8257, so both edges are covered: raising HRQ
	// halts the CPU and grants the bus, dropping it releases the CPU and withdraws the grant.
	cpu_queue_input_line(z80_of(device->machine), HALT_LINE, state);
	i8257_hlda_w(device, state);
}

// The 8257 sees the Z80's banked memory.
uint8_t pc8001_dma_mem_r(const address_space *space, uint32_t offset)
{
	// The callback type hands over a const space while the accessor takes a mutable one, hence the
	// cast. Going through the space instead of the RAM pointer makes the banks apply: a fetch from
	// 0x0000-0x5fff returns the N-BASIC ROM, not the RAM behind it.
	return memory_read_byte_8le(const_cast<address_space *>(space), offset);
}

void pc8001_dma_mem_w(const address_space *space, uint32_t offset, uint8_t data)
{
	// Writes follow the Z80's write map, which differs from its read map below 0x6000: with 64K
	// they land in the RAM behind the ROM, with 16K or 32K that range is unmapped for writing.
	memory_write_byte_8le(const_cast<address_space *>(space), offset, data);
}

/* ----- video ----- */

void pc8001_display_pixels(running_device *device, bitmap_t *bitmap, int y, int sx, uint8_t cc, uint8_t lc, int,
                           int rvv, int, int, int, int csr, int)
{
	// Draws one scan line of one character cell: sx is the character column, y the bitmap line, cc
	// the character code and lc the line within the cell. The column width comes from the last
	// write to port 0x30.
	const pc8001_state *s = get_state(device->machine);
	// The font holds eight lines per character. Cells may be taller than that, and a larger lc
	// ORed into the index would pick up bytes of another character, so the extra lines are left
	// undrawn.
	if (lc > 7)
		return;
	uint8_t pattern = csr ? 0xff : s->char_rom[(cc << 3) | lc];
	// Inversion comes after the cursor substitution, so a cursor on a reversed cell turns 0xff
	// into 0x00 and shows as a blank block. The cast drops the upper bits that ~ sets after
	// promotion to int.
	if (rvv)
		pattern = uint8_t(~pattern);
	if (s->width80)
	{
		// The whole cell must fit, as the loop below writes eight pixels unchecked. On the
		// 640-pixel screen column 79 ends exactly at 640 and is drawn; column 80 would end at 648
		// and is skipped.
		if ((sx + 1) * 8 > bitmap->width || y >= bitmap->height)
			return;
		uint16_t *dest = bitmap_addr16(bitmap, y, sx * 8);
		// Bit 7 is the leftmost pixel. The values stored are palette indices, 0 for background and
		// 1 for foreground.
		for (int i = 0; i < 8; i++)
			dest[i] = (pattern >> (7 - i)) & 1;
	}
	else
	{
		// In 40-column mode the columns are still numbered as for 80, and only the even ones are
		// shown, each 16 pixels wide. Column 2 starts at pixel 16 and column 78 at 624, ending at
		// 640; odd columns draw nothing.
		if ((sx & 1) || (sx / 2 + 1) * 16 > bitmap->width || y >= bitmap->height)
			return;
		uint16_t *dest = bitmap_addr16(bitmap, y, (sx / 2) * 16);
		// Each font bit fills two neighbouring pixels, so eight bits cover the 16-pixel cell.
		for (int i = 0; i < 8; i++)
			dest[2 * i] = dest[2 * i + 1] = (pattern >> (7 - i)) & 1;
	}
}

void pc8001_palette_init(running_machine *, const uint8_t *) {}

void pc8001_video_start(running_machine *machine)
{
	// Kept once because pc8001_display_pixels reads it for every cell line it draws. Both ROM sets
	// must therefore supply a "chargen" region of at least 0x800 bytes.
	get_state(machine)->char_rom = memory_region_base(machine, "chargen");
}

uint32_t pc8001_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The CRTC device owns the screen contents; this only passes on the target bitmap and clip
	// rectangle. Turning characters into pixels is left to pc8001_display_pixels, which the device
	// gets through pc8001_crtc_interface.
	upd3301_update(get_state(screen->machine)->upd3301, bitmap, cliprect);
	return 0;
}

/* ----- machine start ----- */

void pc8001_machine_start(running_machine *machine)
{
	pc8001_state *s = get_state(machine);
	// The static address maps cannot know how much RAM was chosen, so the ranges are installed
	// over them here, at start. Where two installs overlap, the later one wins, which makes their
	// order matter.
	address_space *program = device_get_space(z80_of(machine), ADDRESS_SPACE_PROGRAM);
	running_device *ram_device = machine_find_device(machine, RAM_DEFAULT_TAG);
	s->i8257 = machine_find_device(machine, "i8257");
	s->upd1990a = machine_find_device(machine, "upd1990a");
	s->upd3301 = machine_find_device(machine, "upd3301");
	s->speaker = machine_find_device(machine, "speaker");
	s->cassette = machine_find_device(machine, "cassette");
	s->centronics = machine_find_device(machine, "centronics");

	// Chip select and output enable are tied high, as no port bit drives them. The program reaches
	// the clock through the command, data, strobe and clock bits of ports 0x10 and 0x40 alone.
	upd1990a_cs_w(s->upd1990a, 1);
	upd1990a_oe_w(s->upd1990a, 1);
	// READY is held high for good, so the 8257 is not made to wait for memory.
	i8257_ready_w(s->i8257, 1);

	uint8_t *ram = druxram_get_ptr(ram_device);
	// Entry 1 of bank1 is the ROM. Entry 0 is reserved for RAM and is configured only in the 64K
	// case, so it must not be selected with less memory.
	memory_configure_bank(machine, "bank1", 1, 1, memory_region_base(machine, "n80"), 0);
	// The null write bank makes this a read-only install. The next call unmaps writes to the same
	// range, until the 64K case puts RAM there.
	memory_install_bank(program, 0x0000, 0x5fff, 0, 0, "bank1", nullptr);
	memory_unmap_range(program, 0x0000, 0x5fff, 0, 0, 0, 1, 0);

	// The three cases match the sizes offered by the RAM options of the machine configurations. A
	// new size needs a case of its own, since bank3 is configured only inside them.
	switch (druxram_get_size(ram_device))
	{
		// The RAM sits at the top of the address space: 0xc000 is ram[0] and 0xffff is
		// ram[0x3fff]. Everything between the ROM and 0xc000 is unmapped for reads and writes.
		case 16 * 1024:
			memory_configure_bank(machine, "bank3", 0, 1, ram, 0);
			memory_unmap_range(program, 0x6000, 0xbfff, 0, 0, 1, 1, 0);
			memory_install_bank(program, 0xc000, 0xffff, 0, 0, "bank3", "bank3");
			break;
		// The unmapping runs up to 0xbfff and the bank is then laid over its upper part, so the
		// order must stay: reversed, 0x8000-0xbfff would be lost. Address 0x8000 is ram[0] and
		// 0xffff is ram[0x7fff].
		case 32 * 1024:
			memory_configure_bank(machine, "bank3", 0, 1, ram, 0);
			memory_unmap_range(program, 0x6000, 0xbfff, 0, 0, 1, 1, 0);
			memory_install_bank(program, 0x8000, 0xffff, 0, 0, "bank3", "bank3");
			break;
		// Here each address equals its offset in RAM, so 0x6000 is ram[0x6000] and 0xffff is
		// ram[0xffff].
		case 64 * 1024:
			memory_configure_bank(machine, "bank1", 0, 1, ram, 0);
			memory_configure_bank(machine, "bank2", 0, 1, ram + 0x6000, 0);
			memory_configure_bank(machine, "bank3", 0, 1, ram + 0x8000, 0);
			// the ROM is read; writes reach the RAM behind it
			memory_install_ram(program, 0x0000, 0x5fff, 0, 0, 0, 1, ram);
			// This range overlaps bank3's, which is installed next and takes over from 0x8000.
			// Both lead to the same bytes there: bank2 would reach 0x8000 as ram + 0x6000 +
			// 0x2000, which is bank3's base.
			memory_install_bank(program, 0x6000, 0xbfff, 0, 0, "bank2", "bank2");
			memory_install_bank(program, 0x8000, 0xffff, 0, 0, "bank3", "bank3");
			// Selected inside this case because bank2 is configured only here; with less RAM its
			// range is unmapped.
			memory_set_bank(machine, "bank2", 0);
			break;
		default:
			break;
	}
	// A bank entry has to be configured before it is selected, so this follows the switch. Entry 1
	// makes the Z80 start in ROM at address 0.
	memory_set_bank(machine, "bank1", 1);
	memory_set_bank(machine, "bank3", 0);
}

// The mkII is configured with 64K and no other option, so the shared routine takes its 64K case.
// Its bank3 install over 0x8000-0xffff then replaces the bank4 entry that pc8001mk2_mem has at
// 0xc000.
void pc8001mk2_machine_start(running_machine *machine) { pc8001_machine_start(machine); }

/* ----- devices ----- */

const upd3301_interface pc8001_crtc_interface = {
	"screen", 8, pc8001_display_pixels,
	DEVCB_NULL, DEVCB_DEVICE_LINE("i8257", i8257_drq2_w), DEVCB_NULL, DEVCB_NULL
};

// All four DMA channels share these two handlers as their memory side; the macros just keep the
// tables below readable and are undefined right after them.
#define PC8001_MEMR DEVCB_MEMORY_HANDLER("z80", ADDRESS_SPACE_PROGRAM, pc8001_dma_mem_r)
#define PC8001_MEMW DEVCB_MEMORY_HANDLER("z80", ADDRESS_SPACE_PROGRAM, pc8001_dma_mem_w)

// Only channel 2 has a device attached. A screen fetch runs in a ring: the CRTC raises
// i8257_drq2_w, the 8257 raises HRQ, pc8001_hrq_w halts the Z80 and grants the bus,
// pc8001_dma_mem_r supplies the byte and upd3301_dma_data_w takes it. The slot here and the drq2
// line in pc8001_crtc_interface must name the same channel.
const i8257_interface pc8001_dma_interface = {
	DEVCB_LINE(pc8001_hrq_w), DEVCB_NULL, DEVCB_NULL,
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_DEVICE_HANDLER("upd3301", upd3301_dma_data_w), DEVCB_NULL },
	{ PC8001_MEMR, PC8001_MEMR, PC8001_MEMR, PC8001_MEMR },
	{ PC8001_MEMW, PC8001_MEMW, PC8001_MEMW, PC8001_MEMW },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }
};

#undef PC8001_MEMR
#undef PC8001_MEMW

// No callbacks are needed: the clock's data output is polled through bit 4 of port 0x40.
const upd1990a_interface pc8001_upd1990a_intf = { DEVCB_NULL, DEVCB_NULL };
// Nothing is attached to the serial side, so the 8251 is visible only through its data and status
// ports at 0x20 and 0x21.
const msm8251_interface pc8001_uart_intf = { nullptr, nullptr, nullptr };
// None of the 8255's ports is wired to another device; the Z80 still reaches its registers at
// 0xfc-0xff.
const i8255a_interface pc8001_ppi_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// The tape starts stopped but with the motor enabled, until the first write to port 0x30 sets the
// motor from bit 3. The cast is needed because ORing the enum values gives an integer, which C++
// does not convert back by itself.
const cassette_config pc8001_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_MUTED)
};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(pc8001_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x5fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x6000, 0x7fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank3")
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc8001mk2_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x5fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x6000, 0x7fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc8001_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x00) AM_READ_PORT("KEY0")
	AM_RANGE(0x01, 0x01) AM_READ_PORT("KEY1")
	AM_RANGE(0x02, 0x02) AM_READ_PORT("KEY2")
	AM_RANGE(0x03, 0x03) AM_READ_PORT("KEY3")
	AM_RANGE(0x04, 0x04) AM_READ_PORT("KEY4")
	AM_RANGE(0x05, 0x05) AM_READ_PORT("KEY5")
	AM_RANGE(0x06, 0x06) AM_READ_PORT("KEY6")
	AM_RANGE(0x07, 0x07) AM_READ_PORT("KEY7")
	AM_RANGE(0x08, 0x08) AM_READ_PORT("KEY8")
	AM_RANGE(0x09, 0x09) AM_READ_PORT("KEY9")
	AM_RANGE(0x10, 0x10) AM_MIRROR(0x0f) AM_WRITE_PORT("W10")
	AM_RANGE(0x20, 0x20) AM_MIRROR(0x0e) AM_DEVREADWRITE("i8251", msm8251_data_r, msm8251_data_w)
	AM_RANGE(0x21, 0x21) AM_MIRROR(0x0e) AM_DEVREADWRITE("i8251", msm8251_status_r, msm8251_control_w)
	AM_RANGE(0x30, 0x30) AM_MIRROR(0x0f) AM_WRITE(port30_w)
	AM_RANGE(0x40, 0x40) AM_MIRROR(0x0f) AM_READ_PORT("R40") AM_WRITE_PORT("W40")
	AM_RANGE(0x50, 0x51) AM_DEVREADWRITE("upd3301", upd3301_r, upd3301_w)
	AM_RANGE(0x60, 0x68) AM_DEVREADWRITE("i8257", i8257_r, i8257_w)
	AM_RANGE(0xfc, 0xff) AM_DEVREADWRITE("i8255", i8255a_r, i8255a_w)
ADDRESS_MAP_END

// Port 0x31 taken out of port 0x30's mirror: the earlier entries win.
static ADDRESS_MAP_START(pc8001mk2_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x30, 0x30) AM_WRITE(port30_w)
	AM_RANGE(0x31, 0x31) AM_WRITE(pc8001mk2_port31_w)
	AM_INCLUDE(pc8001_io)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: a pressed key reads 0 ----- */

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define KEYC(mask, item) PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define PAD(mask, item) KEYC(mask, item) PORT_CHAR(UCHAR_KEY(item))
#define LTR(mask, up, low) KEYC(mask, up) PORT_CHAR(low) PORT_CHAR(#up[0])
#define CH2(mask, item, c1, c2) KEYC(mask, item) PORT_CHAR(c1) PORT_CHAR(c2)
#define CH1(mask, item, c1) KEYC(mask, item) PORT_CHAR(c1)
#define LINE_OUT(mask, tag, fn) PORT_BIT(mask, 0x00, OUTPUT) PORT_WRITE_LINE_DEVICE(tag, fn)
#define LINE_IN(mask, tag, fn) PORT_BIT(mask, 0x00, SPECIAL) PORT_READ_LINE_DEVICE(tag, fn)

// clang-format off
// The key matrix, rows 0-9; the PC-8801 family reads the same rows.
INPUT_PORTS_START(pc8001_keys)
	PORT_START("KEY0")
	PAD(0x01, 0_PAD) PAD(0x02, 1_PAD) PAD(0x04, 2_PAD) PAD(0x08, 3_PAD)
	PAD(0x10, 4_PAD) PAD(0x20, 5_PAD) PAD(0x40, 6_PAD) PAD(0x80, 7_PAD)
	PORT_START("KEY1")
	PAD(0x01, 8_PAD) PAD(0x02, 9_PAD) PAD(0x04, ASTERISK) PAD(0x08, PLUS_PAD)
	KEY(0x10, "Keypad =", PGUP) KEY(0x20, "Keypad ,", PGDN) PAD(0x40, DEL_PAD)
	KEY(0x80, "Return", ENTER) PORT_CODE(KEYCODE(ITEM_ID_ENTER_PAD)) PORT_CHAR(13)
	PORT_START("KEY2")
	CH1(0x01, OPENBRACE, '@') LTR(0x02, A, 'a') LTR(0x04, B, 'b') LTR(0x08, C, 'c')
	LTR(0x10, D, 'd') LTR(0x20, E, 'e') LTR(0x40, F, 'f') LTR(0x80, G, 'g')
	PORT_START("KEY3")
	LTR(0x01, H, 'h') LTR(0x02, I, 'i') LTR(0x04, J, 'j') LTR(0x08, K, 'k')
	LTR(0x10, L, 'l') LTR(0x20, M, 'm') LTR(0x40, N, 'n') LTR(0x80, O, 'o')
	PORT_START("KEY4")
	LTR(0x01, P, 'p') LTR(0x02, Q, 'q') LTR(0x04, R, 'r') LTR(0x08, S, 's')
	LTR(0x10, T, 't') LTR(0x20, U, 'u') LTR(0x40, V, 'v') LTR(0x80, W, 'w')
	PORT_START("KEY5")
	LTR(0x01, X, 'x') LTR(0x02, Y, 'y') LTR(0x04, Z, 'z') CH2(0x08, CLOSEBRACE, '[', '{')
	CH2(0x10, BACKSLASH2, 0xa5, '|') CH2(0x20, BACKSLASH, ']', '}') CH1(0x40, EQUALS, '^') CH2(0x80, MINUS, '-', '=')
	PORT_START("KEY6")
	CH1(0x01, 0, '0') CH2(0x02, 1, '1', '!') CH2(0x04, 2, '2', '"') CH2(0x08, 3, '3', '#')
	CH2(0x10, 4, '4', '$') CH2(0x20, 5, '5', '%') CH2(0x40, 6, '6', '&') CH2(0x80, 7, '7', '\'')
	PORT_START("KEY7")
	CH2(0x01, 8, '8', '(') CH2(0x02, 9, '9', ')') CH2(0x04, QUOTE, ':', '*') CH2(0x08, COLON, ';', '+')
	CH2(0x10, COMMA, ',', '<') CH2(0x20, STOP, '.', '>') CH2(0x40, SLASH, '/', '?')
	KEY(0x80, "  _", DEL) PORT_CHAR(0) PORT_CHAR('_')
	PORT_START("KEY8")
	KEY(0x01, "Clr Home", HOME) PORT_CHAR(UCHAR_KEY(HOME))
	KEY(0x02, "\xe2\x86\x91", UP) PORT_CHAR(UCHAR_KEY(UP))
	KEY(0x04, "\xe2\x86\x92", RIGHT) PORT_CHAR(UCHAR_KEY(RIGHT))
	KEY(0x08, "Del Ins", BACKSPACE) PORT_CHAR(UCHAR_KEY(DEL)) PORT_CHAR(UCHAR_KEY(INSERT))
	KEY(0x10, "Grph", LALT) PORT_CODE(KEYCODE(ITEM_ID_RALT)) PORT_CHAR(UCHAR_KEY(F7))
	KEY(0x20, "Kana", LCONTROL) PORT_TOGGLE PORT_CHAR(UCHAR_KEY(F6))
	KEYC(0x40, LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	KEYC(0x80, RCONTROL) PORT_CHAR(UCHAR_SHIFT_2)
	PORT_START("KEY9")
	KEY(0x01, "Stop", ESC) PORT_CHAR(UCHAR_KEY(ESC))
	PAD(0x02, F1) PAD(0x04, F2) PAD(0x08, F3) PAD(0x10, F4) PAD(0x20, F5)
	CH1(0x40, SPACE, ' ') PAD(0x80, ESC)
INPUT_PORTS_END

INPUT_PORTS_START(pc8001)
	PORT_INCLUDE(pc8001_keys)

	PORT_START("DSW1")

	PORT_START("W10")
	LINE_OUT(0x01, "upd1990a", upd1990a_c0_w)
	LINE_OUT(0x02, "upd1990a", upd1990a_c1_w)
	LINE_OUT(0x04, "upd1990a", upd1990a_c2_w)
	LINE_OUT(0x08, "upd1990a", upd1990a_data_in_w)
	PORT_BIT(0xf0, 0x00, UNUSED)

	PORT_START("W40")
	LINE_OUT(0x01, "centronics", centronics_strobe_w)
	LINE_OUT(0x02, "upd1990a", upd1990a_stb_w)
	LINE_OUT(0x04, "upd1990a", upd1990a_clk_w)
	LINE_OUT(0x20, "speaker", speaker_level_w)
	PORT_BIT(0xd8, 0x00, UNUSED)

	PORT_START("R40")
	LINE_IN(0x01, "centronics", centronics_busy_r)
	LINE_IN(0x02, "centronics", centronics_ack_r)
	PORT_BIT(0x04, 0x00, UNUSED)
	PORT_BIT(0x08, 0x08, UNUSED)
	LINE_IN(0x10, "upd1990a", upd1990a_data_out_r)
	LINE_IN(0x20, "upd3301", upd3301_vrtc_r)
	PORT_BIT(0xc0, 0xc0, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef KEYC
#undef PAD
#undef LTR
#undef CH2
#undef CH1
#undef LINE_OUT
#undef LINE_IN

/* ----- machine configurations ----- */

// clang-format off
MCONFIG_START(pc8001_machine_config)
	MCONFIG_DRIVER_DATA(pc8001_state::alloc)

	MCONFIG_CPU_ADD("z80", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc8001_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc8001_io)

	MCONFIG_MACHINE_START(pc8001_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 220)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(pc8001_palette_init)
	MCONFIG_VIDEO_START(pc8001_video_start)
	MCONFIG_VIDEO_UPDATE(pc8001_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_MSM8251_ADD("i8251", pc8001_uart_intf)
	MCONFIG_DEVICE_ADD("i8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pc8001_ppi_intf)
	MCONFIG_DEVICE_ADD("i8257", I8257, 4000000)
	MCONFIG_DEVICE_CONFIG(pc8001_dma_interface)
	MCONFIG_DEVICE_ADD("upd1990a", UPD1990A, 32768)
	MCONFIG_DEVICE_CONFIG(pc8001_upd1990a_intf)
	MCONFIG_DEVICE_ADD("upd3301", UPD3301, 14318180)
	MCONFIG_DEVICE_CONFIG(pc8001_crtc_interface)
	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_CASSETTE_ADD("cassette", pc8001_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("16K")
	MCONFIG_RAM_EXTRA_OPTIONS("32K,64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(pc8001mk2_machine_config)
	MCONFIG_INCLUDE(pc8001_machine_config)
	MCONFIG_DEVICE_MODIFY("z80")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc8001mk2_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc8001mk2_io)
	MCONFIG_MACHINE_START(pc8001mk2_machine_start)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END
// clang-format on

/* ----- ROM sets ----- */

ROM_START(pc8001)
	ROM_REGION(0x6000, "n80", 0)
	ROM_SYSTEM_BIOS(0, "v101", "N-BASIC v1.01")
	ROMX_LOAD("n80v101.rom", 0x0000, 0x6000, CRC(a2cc9f22), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v102", "N-BASIC v1.02")
	ROMX_LOAD("n80v102.rom", 0x0000, 0x6000, CRC(ed01ca3f), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "v110", "N-BASIC v1.10")
	ROMX_LOAD("n80v110.rom", 0x0000, 0x6000, CRC(1e02d93f), ROM_BIOS(3))
	ROM_REGION(0x800, "chargen", 0)
	ROM_LOAD("font.rom", 0x0000, 0x0800, CRC(56653188))
ROM_END

ROM_START(pc8001mk2)
	ROM_REGION(0x8000, "n80", 0)
	ROM_LOAD("n80_2.rom", 0x0000, 0x8000, CRC(03cce7b6))
	ROM_REGION(0x800, "chargen", 0)
	ROM_LOAD("font.rom", 0x0000, 0x0800, CRC(56653188))
	ROM_REGION(0x20000, "kanji", 0)
	ROM_LOAD_OPTIONAL("kanji1.rom", 0x00000, 0x20000, CRC(6178bd43))
ROM_END

/* ----- system drivers ----- */

#define PC8001_DRIVER(name, parent, description, year, config) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/pc8001.cpp", parent, #name, description, year, \
		                                "Nippon Electronic Company", config, INPUT_PORTS_NAME(pc8001), nullptr, \
		                                ROM_NAME(name), nullptr, GAME_NOT_WORKING };

PC8001_DRIVER(pc8001, "0", "PC-8001", "1979", pc8001_machine_config)
PC8001_DRIVER(pc8001mk2, "pc8001", "PC-8001mkII", "1983", pc8001mk2_machine_config)

#undef PC8001_DRIVER
