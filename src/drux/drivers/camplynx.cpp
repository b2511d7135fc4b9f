// camplynx.cpp - the Camputers Lynx 48K, 96K and 128K: a Z80 with banked
// RAM, a three-plane 8-colour bitmap timed by an MC6845, a keyboard on
// port 0x80 by the upper address byte, and a DAC.
#include "drux/drivers/camplynx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"
#include "lib/util/palette.h"

namespace {

// Runs three machines from one set of callbacks. CPU writes to the bank port choose which parts of
// the "maincpu" region the Z80 reads and writes, and the display planes are part of that same
// region, so a program draws by banking them in and storing bytes. For each frame the screen
// update hands the bitmap to the CRTC device, whose row callback reads the planes directly from
// the region, whatever bank is selected. The 48K and 96K set up their bank once at init. The 128K
// has an empty program map and needs its reset to install the banks before the CPU can fetch
// anything.
camplynx_state *state_of(running_machine *machine) { return camplynx_get_state(machine); }

// Only logs: a rejected command leaves the banks it would have changed as they were. The program
// counter comes from the CPU that owns the address space, so the line shows where the command was
// issued.
void bank_message(address_space *space, uint8_t data)
{
	const unsigned pc = unsigned(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC));
	logerror("%04X: Cannot understand bankswitch command %X\n", pc, data);
}

// Pen = green x 4 + red x 2 + blue, bit 7 of each plane byte leftmost.
inline void draw_row(running_device *device, bitmap_t *bitmap, uint16_t y, uint8_t x_count, uint32_t blue,
                     uint32_t red, uint32_t green, uint32_t per_row)
{
	// The planes are read from the region rather than through the CPU's address space, so the
	// picture does not depend on the current bank.
	const uint8_t *base = memory_region_base(device->machine, "maincpu");
	const uint32_t size = memory_region_size(device->machine, "maincpu");
	// The row number comes from the CRTC's registers, which a program can set to more rows than
	// the bitmap has; such rows are dropped.
	if (y >= bitmap->height)
		return;
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	// The address depends on the row alone and not on the CRTC's memory address, which both
	// callbacks ignore. With 32 bytes per row, row 10 starts 320 bytes into each plane.
	const uint32_t first = per_row * y;
	for (uint32_t c = 0; c < x_count; c++)
	{
		const uint32_t i = first + c;
		const int x = int(8 * c);
		// Checks the bitmap's width and all three planes before touching a column. Leaving the row
		// is enough, since x and i only grow and later columns would fail as well. On the
		// 512-pixel screen, column 63 still fits (504 + 8 = 512) and column 64 ends the row.
		if (x + 8 > bitmap->width || green + i >= size || red + i >= size || blue + i >= size)
			return;
		const uint8_t b = base[blue + i], r = base[red + i], g = base[green + i];
		for (int bit = 0; bit < 8; bit++)
		{
			const int s = 7 - bit;
			// With the green and blue bits set and red clear this gives 4 + 0 + 1 = pen 5.
			// lynx_palette uses the same bit order, so the two must change together.
			dst[x + bit] = uint16_t((((g >> s) & 1) << 2) | (((r >> s) & 1) << 1) | ((b >> s) & 1));
		}
	}
}

void lynx48k_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t, uint8_t, uint16_t y,
                        uint8_t x_count, int8_t, void *)
{
	// The offsets are blue, red, green, in draw_row's parameter order. The last visible row, 479,
	// ends 0x3BFF bytes into a plane, so it stays inside the 0x4000 bytes between blue and red,
	// and green ends below the region's 0x20000.
	draw_row(device, bitmap, y, x_count, 0x10000, 0x14000, 0x1c000, 32);
}

void lynx128k_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t, uint8_t, uint16_t y,
                         uint8_t x_count, int8_t, void *)
{
	// Here blue lies above red, unlike on the 48K. Rows are 64 bytes apart, enough for the full
	// 512 pixels. The planes lie in the 64 KB from 0x20000 that lynx128k_bank_w can map: with that
	// bank selected, CPU address 0x4100 is the first blue byte.
	draw_row(device, bitmap, y, x_count, 0x24100, 0x20100, 0x28100, 64);
}

// Connected only by the 128K's CRTC configuration. The CPU line follows the CRTC output in both
// directions, so the request drops when the output does.
void lynx_irq_w(running_device *device, int state)
{
	cpu_queue_input_line(device->machine->firstcpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

void lynx_palette(running_machine *machine, const uint8_t *)
{
	for (uint32_t pen = 0; pen < 8; pen++)
	{
		// Bit 0 is blue, bit 1 red and bit 2 green, each fully on or off: pen 6 becomes
		// 0xFFFFFF00, yellow.
		const uint32_t blue = (pen & 1) ? 0xff : 0, red = (pen & 2) ? 0xff : 0, green = (pen & 4) ? 0xff : 0;
		palette_set_entry_color(machine->palette, pen, 0xff000000u | (red << 16) | (green << 8) | blue);
	}
}

void lynx_video_start(running_machine *machine)
{
	// Looked up once here, so that lynx_screen_update need not search by tag for every frame.
	state_of(machine)->crtc = machine_find_device(machine, "crtc");
}

uint32_t lynx_screen_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// Without a CRTC the bitmap is left untouched. Otherwise the device calls back into
	// lynx48k_update_row or lynx128k_update_row, depending on its configuration.
	running_device *crtc = state_of(screen->machine)->crtc;
	if (crtc != nullptr)
		mc6845_update(crtc, bitmap, cliprect);
	return 0;
}

void lynx48k_init(running_machine *machine)
{
	// Entries 0, 1 and 2 start at 0x8000, 0x10000 and 0x18000 in the region. Entry 1 holds the
	// blue and red planes, entry 2 the green one. Entry 2 ends exactly at 0x20000, so a ROM set
	// using this init needs a region of at least that size.
	memory_configure_bank(machine, "bank1", 0, 3, memory_region_base(machine, "maincpu") + 0x8000, 0x8000);
	memory_set_bank(machine, "bank1", 0);
}

// Cuts the 64 KB into eight 8 KB windows, each with one bank for reads and another for writes, so
// that a window can read ROM while its writes land in RAM. Window 7, for example, covers 0xE000 to
// 0xFFFF.
void lynx128k_reset(running_machine *machine)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	static const char *const reads[8] = { "bank1", "bank2", "bank3", "bank4", "bank5", "bank6", "bank7", "bank8" };
	static const char *const writes[8] = { "bank11", "bank12", "bank13", "bank14",
		                                   "bank15", "bank16", "bank17", "bank18" };
	for (int n = 0; n < 8; n++)
		memory_install_bank(space, offs_t(0x2000 * n), offs_t(0x2000 * n + 0x1fff), 0, 0, reads[n], writes[n]);
	// Command 0 gives all sixteen banks their pointers, so every reset returns to the ROM at
	// address 0.
	lynx128k_bank_w(space, 0, 0);
}

} // anonymous namespace

// The tests run in order, so bit 1 wins over bit 2: command 6 selects entry 1, just as 2 does. A
// nonzero command with both bits clear, such as 1, is logged and keeps the current bank.
void lynx48k_bank_w(address_space *space, offs_t, uint8_t data)
{
	if (data == 0)
		memory_set_bank(space->machine, "bank1", 0);
	else if (data & 0x02)
		memory_set_bank(space->machine, "bank1", 1);
	else if (data & 0x04)
		memory_set_bank(space->machine, "bank1", 2);
	else
		bank_message(space, data);
}

// One byte carries two separate choices: the low nibble picks where reads come from, and bits 7, 6
// and 4 where writes go. Bit 5 is in neither mask and has no effect. Each half is handled even if
// the other is rejected: 0x1E switches the reads, then logs a message and keeps the write banks.
void lynx128k_bank_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	uint8_t *base = memory_region_base(machine, "maincpu");
	static const char *const reads[8] = { "bank1", "bank2", "bank3", "bank4", "bank5", "bank6", "bank7", "bank8" };
	static const char *const writes[8] = { "bank11", "bank12", "bank13", "bank14",
		                                   "bank15", "bank16", "bank17", "bank18" };
	// Region offsets for read windows 0 to 7. Windows 3 to 5 match the write banks that command 0
	// selects, so a program reads back there what it stored. The other five read from the first 64
	// KB, where the ROMs are loaded, while their writes go elsewhere.
	static const uint32_t low[8] = { 0x00000, 0x02000, 0x04000, 0x16000, 0x18000, 0x1a000, 0x0c000, 0x0e000 };
	switch (data & 0x0f)
	{
	case 0x0:
		for (int n = 0; n < 8; n++)
			memory_set_bankptr(machine, reads[n], base + low[n]);
		break;
	case 0xe:
		for (int n = 0; n < 8; n++)
			memory_set_bankptr(machine, reads[n], base + 0x20000 + 0x2000 * n);
		break;
	default:
		bank_message(space, data);
		break;
	}
	switch (data & 0xd0)
	{
	// Window n writes to 0x10000 + 0x2000 * n, so window 3 writes to 0x16000, the offset that
	// low[3] reads.
	case 0x00:
		for (int n = 0; n < 8; n++)
			memory_set_bankptr(machine, writes[n], base + 0x10000 + 0x2000 * n);
		break;
	// Sends writes to the 64 KB holding the display planes. Command 0xCE also reads from there,
	// while 0xC0 draws with the ROM still readable.
	case 0xc0:
		for (int n = 0; n < 8; n++)
			memory_set_bankptr(machine, writes[n], base + 0x20000 + 0x2000 * n);
		break;
	default:
		bank_message(space, data);
		break;
	}
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(lynx48k_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x5fff) AM_ROM
	AM_RANGE(0x6000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0xffff) AM_READWRITE_BANK("bank1")
ADDRESS_MAP_END

static ADDRESS_MAP_START(lynx128k_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

// The low byte decoded, except port 0x80's reads: the upper byte picks the line.
#define LYNX_IO_COMMON \
	AM_RANGE(0x0080, 0x0080) AM_MIRROR(0xff00) AM_WRITENOP \
	AM_RANGE(0x0080, 0x0080) AM_READ_PORT("LINE0") \
	AM_RANGE(0x0180, 0x0180) AM_READ_PORT("LINE1") \
	AM_RANGE(0x0280, 0x0280) AM_READ_PORT("LINE2") \
	AM_RANGE(0x0380, 0x0380) AM_READ_PORT("LINE3") \
	AM_RANGE(0x0480, 0x0480) AM_READ_PORT("LINE4") \
	AM_RANGE(0x0580, 0x0580) AM_READ_PORT("LINE5") \
	AM_RANGE(0x0680, 0x0680) AM_READ_PORT("LINE6") \
	AM_RANGE(0x0780, 0x0780) AM_READ_PORT("LINE7") \
	AM_RANGE(0x0880, 0x0880) AM_READ_PORT("LINE8") \
	AM_RANGE(0x0980, 0x0980) AM_READ_PORT("LINE9") \
	AM_RANGE(0x0084, 0x0084) AM_MIRROR(0xff00) AM_DEVWRITE("dac", dac_w) \
	AM_RANGE(0x0087, 0x0087) AM_MIRROR(0xff00) AM_DEVREADWRITE("crtc", mc6845_register_r, mc6845_register_w)

static ADDRESS_MAP_START(lynx48k_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	LYNX_IO_COMMON
	AM_RANGE(0x007f, 0x007f) AM_MIRROR(0xff00) AM_WRITE(lynx48k_bank_w)
	AM_RANGE(0x0086, 0x0086) AM_MIRROR(0xff00) AM_DEVWRITE("crtc", mc6845_address_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(lynx128k_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	LYNX_IO_COMMON
	AM_RANGE(0x0082, 0x0082) AM_MIRROR(0xff00) AM_WRITE(lynx128k_bank_w)
	AM_RANGE(0x0086, 0x0086) AM_MIRROR(0xff00) AM_DEVREADWRITE("crtc", mc6845_status_r, mc6845_address_w)
ADDRESS_MAP_END
// clang-format on

#undef LYNX_IO_COMMON

/* ----- input ports: keys active low ----- */

#define LKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define LNONE(mask)            PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(lynx)
	PORT_START("LINE0")
	LKEY(0x80, "Shift", LSHIFT) LKEY(0x40, "Esc", ESC) LKEY(0x20, "Down", DOWN) LKEY(0x10, "Up", UP)
	LNONE(0x0e) LKEY(0x01, "1 !", 1)
	PORT_START("LINE1")
	LNONE(0xc0) LKEY(0x20, "C CONT", C) LKEY(0x10, "D DEL", D) LKEY(0x08, "X WEND", X) LKEY(0x04, "E DATA", E)
	LKEY(0x02, "4 $", 4) LKEY(0x01, "3 #", 3)
	PORT_START("LINE2")
	LNONE(0x80) LKEY(0x40, "Control", LCONTROL) LKEY(0x20, "A AUTO", A) LKEY(0x10, "S STOP", S)
	LKEY(0x08, "Z RESTORE", Z) LKEY(0x04, "W WHILE", W) LKEY(0x02, "Q REM", Q) LKEY(0x01, "2 \"", 2)
	PORT_START("LINE3")
	LNONE(0xc0) LKEY(0x20, "F DEFPROC", F) LKEY(0x10, "G GOTO", G) LKEY(0x08, "V VERIFY", V) LKEY(0x04, "T TRACE", T)
	LKEY(0x02, "R REPEAT", R) LKEY(0x01, "5 %", 5)
	PORT_START("LINE4")
	LNONE(0xc0) LKEY(0x20, "B BEEP", B) LKEY(0x10, "N NEXT", N) LKEY(0x08, "Space", SPACE) LKEY(0x04, "H GOSUB", H)
	LKEY(0x02, "Y RUN", Y) LKEY(0x01, "6 &", 6)
	PORT_START("LINE5")
	LNONE(0xd0) LKEY(0x20, "J LABEL", J) LKEY(0x08, "M RETURN", M) LKEY(0x04, "U UNTIL", U) LKEY(0x02, "8 (", 8)
	LKEY(0x01, "7 '", 7)
	PORT_START("LINE6")
	LNONE(0xd0) LKEY(0x20, "K MON", K) LKEY(0x08, ", <", COMMA) LKEY(0x04, "O ENDPROC", O) LKEY(0x02, "I INPUT", I)
	LKEY(0x01, "9 )", 9)
	PORT_START("LINE7")
	LNONE(0xd0) LKEY(0x20, "; +", COLON) LKEY(0x08, ". >", STOP) LKEY(0x04, "L LIST", L) LKEY(0x02, "P PROC", P)
	LKEY(0x01, "0 _", 0)
	PORT_START("LINE8")
	LNONE(0xd0) LKEY(0x20, ": *", QUOTE) LKEY(0x08, "/ ?", SLASH) LKEY(0x04, "[", OPENBRACE) LKEY(0x02, "@ \\", BACKSLASH)
	LKEY(0x01, "- =", MINUS)
	PORT_START("LINE9")
	LNONE(0xc0) LKEY(0x20, "Right", RIGHT) LKEY(0x10, "End", END) LKEY(0x08, "Return", ENTER) LKEY(0x04, "Left", LEFT)
	LKEY(0x02, "]", CLOSEBRACE) LKEY(0x01, "Delete", BACKSPACE)
INPUT_PORTS_END
// clang-format on

#undef LKEY
#undef LNONE

/* ----- machine configurations ----- */

static const mc6845_interface lynx48k_crtc6845_interface = {
	"screen", 8, nullptr, lynx48k_update_row, nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, nullptr
};

// Differs from the 48K's in the row callback and in the output that drives the CPU's interrupt
// line. The 8 pixels per column must agree with the eight bits draw_row unpacks from a byte.
static const mc6845_interface lynx128k_crtc6845_interface = {
	"screen", 8, nullptr, lynx128k_update_row, nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(lynx_irq_w), DEVCB_NULL,
	nullptr
};

// The 128K configuration includes this one and then replaces the clock, the maps and the CRTC
// configuration, so a change to the screen, palette or DAC here reaches all three machines.
MCONFIG_START(lynx48k_machine_config)
	MCONFIG_DRIVER_DATA(camplynx_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, lynx48k_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, lynx48k_io)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(512, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 479)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(lynx_palette)
	MCONFIG_VIDEO_START(lynx_video_start)
	MCONFIG_VIDEO_UPDATE(lynx_screen_update)

	MCONFIG_DEVICE_ADD("crtc", MC6845, 1500000)
	MCONFIG_DEVICE_CONFIG(lynx48k_crtc6845_interface)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.8)
MCONFIG_END

MCONFIG_START(lynx128k_machine_config)
	MCONFIG_INCLUDE(lynx48k_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(6000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, lynx128k_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, lynx128k_io)
	MCONFIG_MACHINE_RESET(lynx128k_reset)
	MCONFIG_DEVICE_MODIFY("crtc")
	MCONFIG_DEVICE_CONFIG(lynx128k_crtc6845_interface)
MCONFIG_END

/* ----- ROM sets: no hash of these dumps is known here ----- */

ROM_START(lynx48k)
	ROM_REGION(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "1", "Set1")
	ROMX_LOAD("lynx48-1.rom", 0x0000, 0x2000, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("lynx48-2.rom", 0x2000, 0x2000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "2", "Set2")
	ROMX_LOAD("lynx4811.rom", 0x0000, 0x2000, NO_DUMP, ROM_BIOS(2))
	ROMX_LOAD("lynx4812.rom", 0x2000, 0x2000, NO_DUMP, ROM_BIOS(2))
ROM_END

ROM_START(lynx96k)
	ROM_REGION(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("lynx9646.rom", 0x0000, 0x2000, NO_DUMP)
	ROM_LOAD("lynx9645.rom", 0x2000, 0x2000, NO_DUMP)
	ROM_LOAD("lynx9644.rom", 0x4000, 0x1000, NO_DUMP)
	ROM_LOAD("dosrom.rom", 0xe000, 0x2000, NO_DUMP)
ROM_END

ROM_START(lynx128k)
	ROM_REGION(0x50000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("lynx128-1.rom", 0x0000, 0x2000, NO_DUMP)
	ROM_LOAD("lynx128-2.rom", 0x2000, 0x2000, NO_DUMP)
	ROM_LOAD("lynx128-3.rom", 0x4000, 0x2000, NO_DUMP)
	ROM_LOAD("dosrom.rom", 0xe000, 0x2000, NO_DUMP)
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_lynx48k;
const game_driver driver_lynx48k = { "src/drux/drivers/camplynx.cpp", "0", "lynx48k", "Lynx 48k", "1983", "Camputers",
	                                 lynx48k_machine_config, INPUT_PORTS_NAME(lynx), lynx48k_init, ROM_NAME(lynx48k),
	                                 nullptr, GAME_NOT_WORKING };
extern const game_driver driver_lynx96k;
// Shares the 48K's configuration and init, so its ROM region has to keep the size and plane
// offsets those expect.
const game_driver driver_lynx96k = { "src/drux/drivers/camplynx.cpp", "lynx48k", "lynx96k", "Lynx 96k", "1983",
	                                 "Camputers", lynx48k_machine_config, INPUT_PORTS_NAME(lynx), lynx48k_init,
	                                 ROM_NAME(lynx96k), nullptr, GAME_NOT_WORKING };
extern const game_driver driver_lynx128k;
// Has no init function, because lynx128k_reset sets up the banks. Its 0x50000-byte region is
// needed for planes that start as high as 0x28100.
const game_driver driver_lynx128k = { "src/drux/drivers/camplynx.cpp", "lynx48k", "lynx128k", "Lynx 128k", "1983",
	                                  "Camputers", lynx128k_machine_config, INPUT_PORTS_NAME(lynx), nullptr,
	                                  ROM_NAME(lynx128k), nullptr, GAME_NOT_WORKING };
