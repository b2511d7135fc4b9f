// enterp.cpp - the Enterprise 64/128 records: configuration, maps, keyboard,
// segment paging through Dave, the EXDOS card and the ROM sets.
#include "drux/drivers/enterp.h"

#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dave.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/bitmap.h"

#include <cstdio>

namespace {

/* ----- paging ----- */

void enterprise_update_memory_page(running_machine *machine, int segment, uint8_t page)
{
	// The paging touches only the CPU's program space; the I/O map stays as declared, so Dave's
	// own ports remain reachable whatever is paged in.
	address_space *space = device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	// Segments are 0 to 3, one for each 16 KB of the Z80's address space: segment 2 covers 0x8000
	// to 0xbfff.
	const offs_t start = offs_t(segment) * 0x4000, end = start + 0x3fff;
	// Segment 0 uses "bank1" and segment 3 "bank4", the names enterprise_mem declares; a different
	// name here would leave the map's banks behind. Five characters and the terminator fit in the
	// eight bytes.
	char bank[8];
	std::snprintf(bank, sizeof(bank), "bank%d", segment + 1);
	// a ROM page past the end of its region (EXOS pages 2-3 of a 32 KB EXOS)
	// has no memory behind it
	const char *region = nullptr;
	// Byte offset of the page, first within the ROM region and later, if no ROM was found, within
	// RAM.
	uint32_t offset = 0;
	// The page number alone chooses the source. Pages outside the three ROM ranges leave region
	// null and go on to the RAM test below.
	if (page < 0x04)
	{
		region = "exos";
		// Page 0x01 gives 0x4000, the second 16 KB of the region.
		offset = uint32_t(page) * 0x4000;
	}
	else if (page < 0x08)
	{
		region = "cartridges";
		// Counted from page 0x04, so page 0x05 starts at 0x4000, where the phc64 set loads its
		// second cartridge ROM and the other sets hold 0xff filler.
		offset = uint32_t(page - 0x04) * 0x4000;
	}
	else if (page == 0x20 || page == 0x21)
	{
		region = "exdos";
		// Two pages cover the 32 KB region: 0x20 gives offset 0 and 0x21 gives 0x4000.
		offset = uint32_t(page - 0x20) * 0x4000;
	}
	uint8_t *rom = nullptr;
	// The whole 16 KB must fit. With a 0x8000 byte "exos" region, page 0x01 ends at exactly 0x8000
	// and is accepted, while page 0x02 would end at 0xc000 and leaves rom null. The 64 KB region
	// of the ep128 set accepts all four pages.
	if (region != nullptr && offset + 0x4000 <= memory_region_size(machine, region))
		rom = memory_region_base(machine, region) + offset;
	if (rom != nullptr)
	{
		// Only the read side gets the bank; the null write bank keeps the CPU from storing into
		// the ROM region.
		memory_install_bank(space, start, end, 0, 0, bank, nullptr);
		// The last three arguments select writes only, and quietly: stores to a ROM page are
		// dropped without being logged, and the read bank just installed is left alone. This also
		// removes a RAM write bank that an earlier page may have left in the segment.
		memory_unmap_range(space, start, end, 0, 0, 0, 1, 1);
		memory_set_bankptr(machine, bank, rom);
		// A ROM page is finished here; going on would reach the final unmap, since no ROM page
		// number is also a RAM page.
		return;
	}
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	bool mapped = false;
	// The top four pages exist with either RAM size, and hold the first 64 KB of the RAM device.
	if (page >= 0xfc)
	{
		// Page 0xfc is RAM offset 0 and page 0xff is 0xc000.
		offset = uint32_t(page - 0xfc) * 0x4000;
		mapped = true;
	}
	else if (page >= 0xf8 && druxram_get_size(ram) == 0x20000)
	{
		// Subtracting 0xf4 rather than 0xf8 puts these pages after the first 64 KB: 0xf8 gives 4 *
		// 0x4000 = 0x10000 and 0xfb gives 0x1c000. The test is for exactly 128 KB, so any other
		// size leaves them unmapped.
		offset = uint32_t(page - 0xf4) * 0x4000;
		mapped = true;
	}
	// A page that is neither ROM nor RAM has both directions unmapped, this time not quietly, so
	// that accesses to it can be logged.
	if (mapped)
	{
		// RAM uses the same bank for reads and writes. Naming it for writes replaces the dropped
		// writes a ROM page may have left in this segment.
		memory_install_bank(space, start, end, 0, 0, bank, bank);
		// Two segments may hold the same page; both banks then point at the same bytes, and a
		// store through one is seen through the other.
		memory_set_bankptr(machine, bank, druxram_get_ptr(ram) + offset);
	}
	else
		memory_unmap_range(space, start, end, 0, 0, 1, 1, 0);
}

// Port tags by keyboard row. The row latch can hold 0 to 15 but there are ten tags, so an index
// must be checked against 10 before use.
const char *const keyboard_lines[10] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4",
	                                     "LINE5", "LINE6", "LINE7", "LINE8", "LINE9" };

// Refreshes a Dave register just before it is read. The result travels through dave_set_reg into
// the chip's register, not through the return value. Registers other than 0x15 and 0x16 are left
// as Dave holds them.
uint8_t enterprise_dave_reg_read(running_device *dave, uint32_t offset)
{
	running_machine *machine = dave->machine;
	ep_state *state = ep_get_state(machine);
	// Dave occupies 32 ports, so five bits identify the register: port 0xb5 is register 0x15.
	switch (offset & 31)
	{
		case 0x15:
			// lines 10-15 have no row: nothing pressed
			dave_set_reg(dave, 0x15,
			             state->keyboard_line < 10 ? uint8_t(input_port_read(machine, keyboard_lines[state->keyboard_line]))
			                                       : 0xff);
			break;
		// The joystick is read one switch at a time, with the keyboard row latch choosing the
		// switch and bit 0 carrying the answer.
		case 0x16: {
			const uint8_t joy = uint8_t(input_port_read(machine, "JOY1"));
			const int line = state->keyboard_line;
			// Row 0 selects fire (bit 4 of JOY1), then 1 up, 2 down, 3 left and 4 right. With up
			// held JOY1 is 0xf7: row 1 shifts by 3 to 0x1e and gives 0xfe, pressed, while row 2
			// gives 0xff. Rows above 4 would need a negative shift, so they read as not pressed.
			dave_set_reg(dave, 0x16, line <= 4 ? uint8_t((joy >> (4 - line)) | 0xfe) : 0xff);
			break;
		}
		default:
			break;
	}
	// The handler's type needs a value; the data is already in Dave's register.
	return 0;
}

// Acts on the Dave writes that matter outside the chip: the four page registers and the keyboard
// row. Other registers have no effect here.
void enterprise_dave_reg_write(running_device *dave, uint32_t offset, uint8_t data)
{
	const uint32_t reg = offset & 31;
	// Register 0x10 pages segment 0 and 0x13 segment 3. Writing 0xfd to register 0x12 maps RAM
	// offset 0x4000 at 0x8000. The change is made at once, even to the segment the CPU is running
	// from.
	if (reg >= 0x10 && reg <= 0x13)
		enterprise_update_memory_page(dave->machine, int(reg - 0x10), data);
	else if (reg == 0x15)
		ep_get_state(dave->machine)->keyboard_line = data & 0x0f;
}

const dave_interface enterprise_dave_interface = { DEVCB_HANDLER(enterprise_dave_reg_read),
	                                               DEVCB_HANDLER(enterprise_dave_reg_write),
	                                               DEVCB_CPU_INPUT_LINE("maincpu", 0) };

/* ----- EXDOS card ----- */

void enterprise_wd1770_intrq_w(running_device *device, int level)
{
	ep_state *state = ep_get_state(device->machine);
	// Bit 1 follows the controller's level and the other bits are kept: with DRQ already up, 0x80
	// becomes 0x82, and goes back to 0x80 when INTRQ falls.
	state->exdos_card_value = uint8_t(level ? state->exdos_card_value | 0x02 : state->exdos_card_value & ~0x02);
}

void enterprise_wd1770_drq_w(running_device *device, int level)
{
	ep_state *state = ep_get_state(device->machine);
	// The same for bit 7. Each callback must change its own bit alone, because both lines share
	// this byte.
	state->exdos_card_value = uint8_t(level ? state->exdos_card_value | 0x80 : state->exdos_card_value & ~0x80);
}

uint8_t exdos_card_r(address_space *space, offs_t)
{
	// Reading does not clear anything; the bits change when the controller moves its lines.
	return ep_get_state(space->machine)->exdos_card_value;
}

// The card's control port: bits 0-3 select a drive, bit 4 the side and bit 5 the density line. It
// shares its address with the status read but not its storage, so a written value cannot be read
// back.
void exdos_card_w(address_space *space, offs_t, uint8_t data)
{
	running_device *fdc = machine_find_device(space->machine, "wd1770");
	// Drives are tried in rising order, so with several bits set the highest is selected last.
	// With none set no call is made and the earlier selection stands. Writing 0x12 selects drive 1
	// and side 1, with the density line at 0.
	for (uint8_t drive = 0; drive < 4; drive++)
		if (data & (1 << drive))
			wd17xx_set_drive(fdc, drive);
	wd17xx_set_side(fdc, (data >> 4) & 1);
	wd17xx_dden_w(fdc, (data >> 5) & 1);
}

// The two line callbacks keep the card's status byte current. The order of the floppy tags gives
// the drive numbers that exdos_card_w selects.
const wd17xx_interface enterprise_wd1770_interface = { DEVCB_NULL, DEVCB_LINE(enterprise_wd1770_intrq_w),
	                                                   DEVCB_LINE(enterprise_wd1770_drq_w),
	                                                   { "floppy0", "floppy1", "floppy2", "floppy3" } };

// One configuration serves all four drives: no line callbacks, and the default disk formats.
const floppy_config enterprise_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                             0, floppy_options_default, 0 };

/* ----- video ----- */

void epnick_reg_w(address_space *space, offs_t offset, uint8_t data)
{
	// Nick is not a device here; its state lives inside ep_state and is passed to each nick_
	// function.
	nick_reg_w(&ep_get_state(space->machine)->nick, offset, data);
}

void enterprise_palette_init(running_machine *machine, const uint8_t *)
{
	// The colours are computed by Nick's code, so the colour PROM argument is unused.
	nick_palette_init(machine);
}

void enterprise_video_start(running_machine *machine)
{
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	// Nick gets the start of the same RAM the pager maps, so what the CPU writes is what Nick
	// draws. It addresses that RAM directly: changing the CPU's pages does not change what Nick
	// sees.
	nick_start(&ep_get_state(machine)->nick, druxram_get_ptr(ram));
	// The frame update draws into this temporary bitmap, so it must be created before the first
	// update.
	video_start_generic_tmpbitmap(machine);
}

uint32_t enterprise_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	// A whole frame is drawn into the temporary bitmap first; the clip rectangle applies only to
	// the copy that follows.
	nick_draw_frame(&ep_get_state(machine)->nick, machine->generic.tmpbitmap);
	return video_update_generic_tmpbitmap(screen, bitmap, cliprect);
}

void enterprise_machine_reset(running_machine *machine)
{
	cpu_configure_line_vector(machine_find_device(machine, "maincpu"), 0, 0xff);
}

} // namespace

// clang-format off
static ADDRESS_MAP_START(enterprise_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(enterprise_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x10, 0x13) AM_MIRROR(0x04) AM_DEVREADWRITE("wd1770", wd17xx_r, wd17xx_w)
	AM_RANGE(0x18, 0x18) AM_MIRROR(0x04) AM_READWRITE(exdos_card_r, exdos_card_w)
	AM_RANGE(0x80, 0x8f) AM_WRITE(epnick_reg_w)
	AM_RANGE(0xa0, 0xbf) AM_DEVREADWRITE("custom", dave_reg_r, dave_reg_w)
ADDRESS_MAP_END
// clang-format on

#define KEY(mask, item) PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NAMED(mask, name, item) KEY(mask, item) PORT_NAME(name)
#define SPARE(mask) PORT_BIT(mask, mask, UNUSED)
// the first joystick's axis as a switch, and its button
#define JOY(modifier, axis) PORT_CODE(INPUT_CODE(DEVICE_CLASS_JOYSTICK, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_##modifier, ITEM_ID_##axis))
#define JOYFIRE PORT_CODE(INPUT_CODE(DEVICE_CLASS_JOYSTICK, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, ITEM_ID_BUTTON1))

// clang-format off
INPUT_PORTS_START(ep64)
	PORT_START("LINE0")
	KEY(0x01, N) PORT_CHAR('n') PORT_CHAR('N')
	KEY(0x02, TILDE) PORT_CHAR('\\') PORT_CHAR('|')
	KEY(0x04, B) PORT_CHAR('b') PORT_CHAR('B')
	KEY(0x08, C) PORT_CHAR('c') PORT_CHAR('C')
	KEY(0x10, V) PORT_CHAR('v') PORT_CHAR('V')
	KEY(0x20, X) PORT_CHAR('x') PORT_CHAR('X')
	KEY(0x40, Z) PORT_CHAR('z') PORT_CHAR('Z')
	NAMED(0x80, "SHIFT (left)", LSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	PORT_START("LINE1")
	KEY(0x01, H) PORT_CHAR('h') PORT_CHAR('H')
	NAMED(0x02, "LOCK", F9)
	KEY(0x04, G) PORT_CHAR('g') PORT_CHAR('G')
	KEY(0x08, D) PORT_CHAR('d') PORT_CHAR('D')
	KEY(0x10, F) PORT_CHAR('f') PORT_CHAR('F')
	KEY(0x20, S) PORT_CHAR('s') PORT_CHAR('S')
	KEY(0x40, A) PORT_CHAR('a') PORT_CHAR('A')
	NAMED(0x80, "CONTROL", LCONTROL) PORT_CHAR(UCHAR_SHIFT_2)
	PORT_START("LINE2")
	KEY(0x01, U) PORT_CHAR('u') PORT_CHAR('U')
	KEY(0x02, Q) PORT_CHAR('q') PORT_CHAR('Q')
	KEY(0x04, Y) PORT_CHAR('y') PORT_CHAR('Y')
	KEY(0x08, R) PORT_CHAR('r') PORT_CHAR('R')
	KEY(0x10, T) PORT_CHAR('t') PORT_CHAR('T')
	KEY(0x20, E) PORT_CHAR('e') PORT_CHAR('E')
	KEY(0x40, W) PORT_CHAR('w') PORT_CHAR('W')
	NAMED(0x80, "TAB", TAB) PORT_CHAR(9)
	PORT_START("LINE3")
	KEY(0x01, 7) PORT_CHAR('7') PORT_CHAR('\'')
	KEY(0x02, 1) PORT_CHAR('1') PORT_CHAR('!')
	KEY(0x04, 6) PORT_CHAR('6') PORT_CHAR('&')
	KEY(0x08, 4) PORT_CHAR('4') PORT_CHAR('$')
	KEY(0x10, 5) PORT_CHAR('5') PORT_CHAR('%')
	KEY(0x20, 3) PORT_CHAR('3') PORT_CHAR(0xa3)
	KEY(0x40, 2) PORT_CHAR('2') PORT_CHAR('"')
	NAMED(0x80, "ESC", ESC) PORT_CHAR(UCHAR_KEY(ESC))
	PORT_START("LINE4")
	KEY(0x01, F4) PORT_CHAR(UCHAR_KEY(F4))
	KEY(0x02, F8) PORT_CHAR(UCHAR_KEY(F8))
	KEY(0x04, F3) PORT_CHAR(UCHAR_KEY(F3))
	KEY(0x08, F6) PORT_CHAR(UCHAR_KEY(F6))
	KEY(0x10, F5) PORT_CHAR(UCHAR_KEY(F5))
	KEY(0x20, F7) PORT_CHAR(UCHAR_KEY(F7))
	KEY(0x40, F2) PORT_CHAR(UCHAR_KEY(F2))
	KEY(0x80, F1) PORT_CHAR(UCHAR_KEY(F1))
	PORT_START("LINE5")
	KEY(0x01, 8) PORT_CHAR('8') PORT_CHAR('(')
	SPARE(0x02)
	KEY(0x04, 9) PORT_CHAR('9') PORT_CHAR(')')
	KEY(0x08, MINUS) PORT_CHAR('-') PORT_CHAR('=')
	KEY(0x10, 0) PORT_CHAR('0') PORT_CHAR('_')
	KEY(0x20, EQUALS) PORT_CHAR('^') PORT_CHAR('~')
	NAMED(0x40, "ERASE", BACKSPACE) PORT_CHAR(8)
	SPARE(0x80)
	PORT_START("LINE6")
	KEY(0x01, J) PORT_CHAR('j') PORT_CHAR('J')
	SPARE(0x02)
	KEY(0x04, K) PORT_CHAR('k') PORT_CHAR('K')
	KEY(0x08, COLON) PORT_CHAR(';') PORT_CHAR('+')
	KEY(0x10, L) PORT_CHAR('l') PORT_CHAR('L')
	KEY(0x20, QUOTE) PORT_CHAR(':') PORT_CHAR('*')
	KEY(0x40, BACKSLASH) PORT_CHAR(']') PORT_CHAR('}')
	SPARE(0x80)
	PORT_START("LINE7")
	NAMED(0x01, "STOP", END) PORT_CHAR(UCHAR_KEY(END))
	NAMED(0x02, "Cursor Down", DOWN) JOY(DOWN, YAXIS) PORT_CHAR(UCHAR_KEY(DOWN))
	NAMED(0x04, "Cursor Right", RIGHT) JOY(RIGHT, XAXIS) PORT_CHAR(UCHAR_KEY(RIGHT))
	NAMED(0x08, "Cursor Up", UP) JOY(UP, YAXIS) PORT_CHAR(UCHAR_KEY(UP))
	NAMED(0x10, "HOLD", HOME) PORT_CHAR(UCHAR_KEY(HOME))
	NAMED(0x20, "Cursor Left", LEFT) JOY(LEFT, XAXIS) PORT_CHAR(UCHAR_KEY(LEFT))
	NAMED(0x40, "ENTER", ENTER) PORT_CHAR(13)
	NAMED(0x80, "ALT", LALT) PORT_CHAR(UCHAR_KEY(LALT))
	PORT_START("LINE8")
	KEY(0x01, M) PORT_CHAR('m') PORT_CHAR('M')
	NAMED(0x02, "DEL", DEL) PORT_CHAR(UCHAR_KEY(DEL))
	KEY(0x04, COMMA) PORT_CHAR(',') PORT_CHAR('<')
	KEY(0x08, SLASH) PORT_CHAR('/') PORT_CHAR('?')
	KEY(0x10, STOP) PORT_CHAR('.') PORT_CHAR('>')
	NAMED(0x20, "SHIFT (right)", RSHIFT)
	NAMED(0x40, "Space", SPACE) PORT_CHAR(' ')
	NAMED(0x80, "INSERT", INSERT) PORT_CHAR(UCHAR_KEY(INSERT))
	PORT_START("LINE9")
	KEY(0x01, I) PORT_CHAR('i') PORT_CHAR('I')
	SPARE(0x02)
	KEY(0x04, O) PORT_CHAR('o') PORT_CHAR('O')
	KEY(0x08, OPENBRACE) PORT_CHAR('@') PORT_CHAR('`')
	KEY(0x10, P) PORT_CHAR('p') PORT_CHAR('P')
	KEY(0x20, CLOSEBRACE) PORT_CHAR('[') PORT_CHAR('{')
	SPARE(0xc0)
	PORT_START("JOY1")
	PORT_BIT(0x01, 0x01, JOYSTICK_RIGHT) PORT_NAME("EXTERNAL JOYSTICK 1 RIGHT") PORT_CODE(KEYCODE(ITEM_ID_RIGHT)) JOY(RIGHT, XAXIS) PORT_8WAY
	PORT_BIT(0x02, 0x02, JOYSTICK_LEFT) PORT_NAME("EXTERNAL JOYSTICK 1 LEFT") PORT_CODE(KEYCODE(ITEM_ID_LEFT)) JOY(LEFT, XAXIS) PORT_8WAY
	PORT_BIT(0x04, 0x04, JOYSTICK_DOWN) PORT_NAME("EXTERNAL JOYSTICK 1 DOWN") PORT_CODE(KEYCODE(ITEM_ID_DOWN)) JOY(DOWN, YAXIS) PORT_8WAY
	PORT_BIT(0x08, 0x08, JOYSTICK_UP) PORT_NAME("EXTERNAL JOYSTICK 1 UP") PORT_CODE(KEYCODE(ITEM_ID_UP)) JOY(UP, YAXIS) PORT_8WAY
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_NAME("EXTERNAL JOYSTICK 1 FIRE") PORT_CODE(KEYCODE(ITEM_ID_SPACE)) JOYFIRE
	SPARE(0xe0)
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef NAMED
#undef SPARE
#undef JOY
#undef JOYFIRE

MCONFIG_START(ep64_config)
	MCONFIG_DRIVER_DATA(ep_state::alloc)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, enterprise_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, enterprise_io)
	MCONFIG_MACHINE_RESET(enterprise_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(800, 280)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 799, 0, 279)
	MCONFIG_PALETTE_LENGTH(256)
	MCONFIG_PALETTE_INIT(enterprise_palette_init)
	MCONFIG_VIDEO_START(enterprise_video_start)
	MCONFIG_VIDEO_UPDATE(enterprise_video_update)

	MCONFIG_SPEAKER_ADD("mono", 0.0, 0.0, 1.0)
	MCONFIG_SOUND_ADD("custom", SOUND_DAVE, 0)
	MCONFIG_SOUND_CONFIG(enterprise_dave_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_WD17XX_ADD("wd1770", WD1770, enterprise_wd1770_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", enterprise_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", enterprise_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", enterprise_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", enterprise_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(ep128_config)
	MCONFIG_INCLUDE(ep64_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
MCONFIG_END

// No SHA-1 of these dumps is known here: the CRCs alone are checked.
// clang-format off
ROM_START(ep64)
	ROM_REGION(0x8000, "exos", 0)
	ROM_LOAD("9256ds-0038_enter05-23-a.u2", 0x0000, 0x8000, CRC(d421795f))
	ROM_REGION(0x10000, "cartridges", 0)
	ROM_LOAD("basic20.rom", 0x0000, 0x4000, CRC(d62e4fb7))
	ROM_FILL(0x4000, 0xc000, 0xff)
	ROM_REGION(0x8000, "exdos", 0)
	ROM_LOAD_OPTIONAL("exdos13.rom", 0x0000, 0x8000, CRC(d1d7e157))
ROM_END

ROM_START(phc64)
	ROM_REGION(0x8000, "exos", 0)
	ROM_LOAD("9256ds-0038_enter05-23-a.u2", 0x0000, 0x8000, CRC(d421795f))
	ROM_REGION(0x10000, "cartridges", 0)
	ROM_LOAD("basic20.rom", 0x0000, 0x4000, CRC(d62e4fb7))
	ROM_LOAD("brd.rom", 0x4000, 0x4000, CRC(f45a7454))
	ROM_FILL(0x8000, 0x8000, 0xff)
	ROM_REGION(0x8000, "exdos", 0)
	ROM_LOAD_OPTIONAL("exdos13.rom", 0x0000, 0x8000, CRC(d1d7e157))
ROM_END

ROM_START(ep128)
	ROM_REGION(0x10000, "exos", 0)
	ROM_DEFAULT_BIOS("exos21")
	ROM_SYSTEM_BIOS(0, "exos21", "EXOS 2.1")
	ROMX_LOAD("9256ds-0019_enter08-45-a.u2", 0x0000, 0x8000, CRC(982a3b44), ROM_BIOS(1))
	ROM_FILL(0x8000, 0x8000, 0xff)
	ROM_SYSTEM_BIOS(1, "exos22", "EXOS 2.2 (unofficial)")
	ROMX_LOAD("exos22.rom", 0x0000, 0x10000, CRC(c82e699f), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "exos23", "EXOS 2.3 (unofficial)")
	ROMX_LOAD("exos23.rom", 0x0000, 0x10000, CRC(24838410), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "exos231", "EXOS 2.31 (unofficial)")
	ROMX_LOAD("exos231.rom", 0x0000, 0x10000, CRC(d0ecee0d), ROM_BIOS(4))
	ROM_REGION(0x10000, "cartridges", 0)
	ROM_LOAD("9128ds-0237_enter08-46-a.u1", 0x0000, 0x4000, CRC(683cf455))
	ROM_FILL(0x4000, 0xc000, 0xff)
	ROM_REGION(0x8000, "exdos", 0)
	ROM_LOAD_OPTIONAL("exdos13.rom", 0x0000, 0x8000, CRC(d1d7e157))
ROM_END
// clang-format on

extern const game_driver driver_ep64, driver_ep128, driver_phc64;
// The parent set: "0" means it has no parent, and the other two name "ep64" in that place.
const game_driver driver_ep64 = { "src/drux/drivers/enterp.cpp", "0", "ep64", "Enterprise 64", "1985",
	                              "Intelligent Software", ep64_config, INPUT_PORTS_NAME(ep64), nullptr,
	                              ROM_NAME(ep64), nullptr, GAME_IMPERFECT_SOUND };
// Differs from the parent in its RAM size and ROM set. The 128 KB are what make pages 0xf8 to 0xfb
// appear; the keyboard definition is shared.
const game_driver driver_ep128 = { "src/drux/drivers/enterp.cpp", "ep64", "ep128", "Enterprise 128", "1985",
	                               "Intelligent Software", ep128_config, INPUT_PORTS_NAME(ep64), nullptr,
	                               ROM_NAME(ep128), nullptr, GAME_IMPERFECT_SOUND };
// Uses the 64 KB configuration and the ep64 keyboard unchanged; only the ROM set is its own, with
// a second cartridge ROM at page 0x05.
const game_driver driver_phc64 = { "src/drux/drivers/enterp.cpp", "ep64", "phc64", "Mephisto PHC 64", "1985",
	                               "Hegener & Glaser", ep64_config, INPUT_PORTS_NAME(ep64), nullptr,
	                               ROM_NAME(phc64), nullptr, GAME_IMPERFECT_SOUND };
