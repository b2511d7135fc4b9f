// spc1000.cpp - the Samsung SPC-1000: a 4 MHz Z80 with 64 KB of RAM, a 32 KB
// IPL ROM that an access to I/O port A000 switches in and out of the read
// side of the whole map, an MC6847 with its 8 KB video RAM in the I/O space
// and an AY-3-8910.
//
//   I/O: 0000-1FFF video RAM (text 000-7FF, attributes 800-FFF, character
//        set 1000-17FF), 2000-3FFF graphics mode, 4000/4001 AY address/data,
//        8000-8009 keyboard rows, A000 IPL switch
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/video/m6847.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

#include <cstring>

namespace {

// One machine of this kind runs at a time.
uint8_t gmode;
// Null until spc1000_video_start points it at video_ram_store. The I/O handlers and the MC6847
// callbacks index it directly, so video start has to come before any of them.
uint8_t *video_ram;
// 1 while reads see the IPL ROM, 0 while they see RAM. Writes go to RAM in both states.
uint8_t ipl_active;

// The size matches the 0x1fff mask used by the accessors, so a masked offset cannot leave the
// array.
uint8_t video_ram_store[0x2000];

// Repoints the two read banks only. With the IPL in, both halves point at the start of the same 32
// KB ROM, so reads of 0x0000 and 0x8000 return the same byte; with it out, bank3 moves to the
// upper half of RAM.
void spc1000_set_banks(running_machine *machine)
{
	uint8_t *ram = druxram_get_ptr(machine_find_device(machine, "druxram"));
	uint8_t *ipl = memory_region_base(machine, "maincpu");
	memory_set_bankptr(machine, "bank1", ipl_active ? ipl : ram);
	memory_set_bankptr(machine, "bank3", ipl_active ? ipl : ram + 0x8000);
}

// The write banks are set once here and stay on RAM, which lets a program running from the IPL
// fill the RAM beneath it. The upper half starts at ram + 0x8000, so the RAM device has to supply
// the full 64 KB.
void spc1000_reset(running_machine *machine)
{
	uint8_t *ram = druxram_get_ptr(machine_find_device(machine, "druxram"));
	memory_set_bankptr(machine, "bank2", ram);
	memory_set_bankptr(machine, "bank4", ram + 0x8000);
	// Set before spc1000_set_banks, which reads it, so that the CPU fetches its first instructions
	// from the ROM.
	ipl_active = 1;
	spc1000_set_banks(machine);
}

// The switch has no absolute setting: each access flips it, so two in a row restore the earlier
// map. Code that changes this must keep one flip per access.
void spc1000_iplk_toggle(running_machine *machine)
{
	ipl_active ^= 1;
	spc1000_set_banks(machine);
}

// A read has the same side effect as a write, and the returned 0 says nothing about the new state.
uint8_t spc1000_iplk_r(address_space *space, offs_t)
{
	spc1000_iplk_toggle(space->machine);
	return 0;
}

// The data byte is ignored; only the access counts.
void spc1000_iplk_w(address_space *space, offs_t, uint8_t) { spc1000_iplk_toggle(space->machine); }

uint8_t spc1000_video_ram_r(address_space *, offs_t offset) { return video_ram[offset & 0x1fff]; }
void spc1000_video_ram_w(address_space *, offs_t offset, uint8_t data) { video_ram[offset & 0x1fff] = data; }

// Returns the last byte written in full, including bits that do not reach the MC6847.
uint8_t spc1000_gmode_r(address_space *, offs_t) { return gmode; }

// Any address in 2000-3FFF reaches this one register. Bits 1, 2, 3 and 7 go to mode bits 1, 2, 6
// and 7: 0x0c sets mode bits 2 and 6 and clears 1 and 7. Bits 4 and 5 are not sent on;
// spc1000_mc6847_data_r takes them from gmode as the text page.
void spc1000_gmode_w(address_space *space, offs_t, uint8_t data)
{
	running_device *mc6847 = machine_find_device(space->machine, "mc6847");
	gmode = data;
	m6847_set_mode_bit1(mc6847, (data >> 1) & 1);
	m6847_set_mode_bit2(mc6847, (data >> 2) & 1);
	m6847_set_mode_bit6(mc6847, (data >> 3) & 1);
	m6847_set_mode_bit7(mc6847, (data >> 7) & 1);
}

// Rows are active low: each bit defaults to 1 and a pressed key clears it, so an idle row reads
// 0xff. On LINE1, holding A (0x20) gives 0xdf.
uint8_t spc1000_keyboard_r(address_space *space, offs_t offset)
{
	static const char *const lines[10] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4",
		                                   "LINE5", "LINE6", "LINE7", "LINE8", "LINE9" };
	// The map already limits offset to 0-9; the remainder keeps the index inside the table if that
	// range ever grows.
	return uint8_t(input_port_read(space->machine, lines[offset % 10]));
}

// Graphics read the video RAM as it is; text reads one of four 512-byte
// pages, each character with its attribute byte 0x800 above it.
uint8_t spc1000_mc6847_data_r(running_device *device, uint32_t offset)
{
	// The same bit that spc1000_gmode_w sends to mode bit 6. Graphics return here, before any
	// attribute lookup.
	if (gmode & 0x08)
		return video_ram[offset & 0x1fff];
	// The page comes from gmode bits 4 and 5, and the sum wraps within the 2 KB of text. With
	// gmode 0x30 the page base is 0x600: offset 0x1f0 reads 0x7f0, while 0x250 wraps from 0x850 to
	// 0x050.
	const uint32_t a = (offset + ((gmode >> 4) & 3) * 0x200u) & 0x7ff;
	const uint8_t attr = video_ram[a + 0x800];
	// INV from bit 0, CSS from bit 1, A/S from bit 2, INT/EXT from bit 3
	m6847_set_mode_bits(device, 0xb8,
	                    uint8_t(((attr & 1) << 4) | ((attr & 2) << 6) | ((attr & 4) << 3) | (attr & 8)));
	// The attribute has been applied by now, so the mode bits match the character being returned.
	// An attribute of 0x05 sets 0x10 and 0x20 and clears 0x80 and 0x08. Mode bit 7 thus follows
	// the attribute in text, overriding what spc1000_gmode_w set.
	return video_ram[a];
}

// Held at 1 whatever gmode contains.
int spc1000_gm2_r(running_device *) { return 1; }

// The character set lives in video RAM.
uint8_t spc1000_char_rom_r(running_machine *, uint8_t character, int line)
{
	return video_ram[0x1000 + (character & 0x7f) * 16 + (line & 15)];
}

// Clears the store before publishing it through video_ram, so the first frame does not show
// leftovers from an earlier run.
void spc1000_video_start(running_machine *)
{
	std::memset(video_ram_store, 0, sizeof(video_ram_store));
	video_ram = video_ram_store;
}

// All drawing is left to the MC6847, which fetches its data and glyphs back through the callbacks
// above.
uint32_t spc1000_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return uint32_t(m6847_video_update(machine_find_device(screen->machine, "mc6847"), bitmap, cliprect));
}

// The order is positional: the data fetch comes first and the GM2 line second; the other lines are
// unconnected because the mode bits are set directly.
const m6847_interface spc1000_mc6847_intf = { DEVCB_HANDLER(spc1000_mc6847_data_r), DEVCB_LINE(spc1000_gm2_r),
	                                          DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                          DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

const ay8910_interface spc1000_ay8910_intf = { AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_NULL, DEVCB_NULL,
	                                           DEVCB_NULL, DEVCB_NULL };

// Passed as the "wave" sound device's configuration to name its source, so it must equal the tag
// given to MCONFIG_CASSETTE_ADD.
const char spc1000_cassette_tag[] = "cassette";

// The deck starts stopped but with its motor enabled.
const cassette_config spc1000_cassette_config = { cassette_default_formats, nullptr,
	                                              cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED) };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(spc1000_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xffff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(spc1000_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x1fff) AM_READWRITE(spc1000_video_ram_r, spc1000_video_ram_w)
	AM_RANGE(0x2000, 0x3fff) AM_READWRITE(spc1000_gmode_r, spc1000_gmode_w)
	AM_RANGE(0x4000, 0x4000) AM_DEVWRITE("ay8910", ay8910_address_w)
	AM_RANGE(0x4001, 0x4001) AM_DEVREADWRITE("ay8910", ay8910_r, ay8910_data_w)
	AM_RANGE(0x8000, 0x8009) AM_READ(spc1000_keyboard_r)
	AM_RANGE(0xa000, 0xa000) AM_READWRITE(spc1000_iplk_r, spc1000_iplk_w)
ADDRESS_MAP_END
// clang-format on

#define SPC_KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define SPC_NONE(mask)            PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(spc1000)
	PORT_START("LINE0")
	SPC_NONE(0x01) SPC_KEY(0x02, "Shift", LSHIFT) SPC_KEY(0x04, "Ctrl", LCONTROL) SPC_NONE(0x08)
	SPC_KEY(0x10, "Break", PAUSE) SPC_NONE(0x20) SPC_KEY(0x40, "Graph", LALT) SPC_NONE(0x80)
	PORT_START("LINE1")
	SPC_KEY(0x01, "~", TILDE) SPC_KEY(0x02, "Home", HOME) SPC_KEY(0x04, "Space", SPACE) SPC_KEY(0x08, "Return", ENTER)
	SPC_KEY(0x10, "C", C) SPC_KEY(0x20, "A", A) SPC_KEY(0x40, "Q", Q) SPC_KEY(0x80, "1", 1)
	PORT_START("LINE2")
	SPC_KEY(0x01, "Caps", CAPSLOCK) SPC_NONE(0x02) SPC_KEY(0x04, "Z", Z) SPC_KEY(0x08, "]", CLOSEBRACE)
	SPC_KEY(0x10, "V", V) SPC_KEY(0x20, "S", S) SPC_KEY(0x40, "W", W) SPC_KEY(0x80, "2", 2)
	PORT_START("LINE3")
	SPC_KEY(0x01, "Del", BACKSPACE) SPC_NONE(0x02) SPC_KEY(0x04, "ESC", ESC) SPC_KEY(0x08, "[", OPENBRACE)
	SPC_KEY(0x10, "B", B) SPC_KEY(0x20, "D", D) SPC_KEY(0x40, "E", E) SPC_KEY(0x80, "3", 3)
	PORT_START("LINE4")
	SPC_NONE(0x01) SPC_NONE(0x02) SPC_KEY(0x04, "Right", RIGHT) SPC_KEY(0x08, "\\", BACKSLASH)
	SPC_KEY(0x10, "N", N) SPC_KEY(0x20, "F", F) SPC_KEY(0x40, "R", R) SPC_KEY(0x80, "4", 4)
	PORT_START("LINE5")
	SPC_NONE(0x01) SPC_KEY(0x02, "F1", F1) SPC_KEY(0x04, "Left", LEFT) SPC_NONE(0x08)
	SPC_KEY(0x10, "M", M) SPC_KEY(0x20, "G", G) SPC_KEY(0x40, "T", T) SPC_KEY(0x80, "5", 5)
	PORT_START("LINE6")
	SPC_NONE(0x01) SPC_KEY(0x02, "F2", F2) SPC_KEY(0x04, "@", QUOTE) SPC_KEY(0x08, "X", X)
	SPC_KEY(0x10, ",", COMMA) SPC_KEY(0x20, "H", H) SPC_KEY(0x40, "Y", Y) SPC_KEY(0x80, "6", 6)
	PORT_START("LINE7")
	SPC_NONE(0x01) SPC_KEY(0x02, "F3", F3) SPC_KEY(0x04, "Up", UP) SPC_KEY(0x08, "P", P)
	SPC_KEY(0x10, ".", STOP) SPC_KEY(0x20, "J", J) SPC_KEY(0x40, "U", U) SPC_KEY(0x80, "7", 7)
	PORT_START("LINE8")
	SPC_NONE(0x01) SPC_KEY(0x02, "F4", F4) SPC_KEY(0x04, "Down", DOWN) SPC_KEY(0x08, ":", COLON)
	SPC_KEY(0x10, "/", SLASH) SPC_KEY(0x20, "K", K) SPC_KEY(0x40, "I", I) SPC_KEY(0x80, "8", 8)
	PORT_START("LINE9")
	SPC_NONE(0x01) SPC_KEY(0x02, "F5", F5) SPC_KEY(0x04, "-", MINUS) SPC_KEY(0x08, "0", 0)
	SPC_KEY(0x10, ";", EQUALS) SPC_KEY(0x20, "L", L) SPC_KEY(0x40, "O", O) SPC_KEY(0x80, "9", 9)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(spc1000_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, spc1000_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, spc1000_io)
	MCONFIG_MACHINE_RESET(spc1000_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(320, 243)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 1, 239)
	MCONFIG_VIDEO_START(spc1000_video_start)
	MCONFIG_VIDEO_UPDATE(spc1000_video_update)
	MCONFIG_M6847_ADD("mc6847", spc1000_mc6847_intf)
	MCONFIG_M6847_VARIANT(M6847_VARIANT_NTSC)
	MCONFIG_M6847_CHAR_ROM(spc1000_char_rom_r)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ay8910", SOUND_AY8910, 4000000)
	MCONFIG_SOUND_CONFIG(spc1000_ay8910_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(spc1000_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)

	MCONFIG_CASSETTE_ADD("cassette", spc1000_cassette_config)

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("64K")
MCONFIG_END

ROM_START(spc1000)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("spc1000.ipl", 0x0000, 0x8000, "")
ROM_END

extern const game_driver driver_spc1000;
// The "0" marks a set without a parent.
const game_driver driver_spc1000 = { "src/drux/drivers/spc1000.cpp", "0", "spc1000", "SPC-1000", "1982", "Samsung",
	                                 spc1000_machine_config, INPUT_PORTS_NAME(spc1000), nullptr, ROM_NAME(spc1000),
	                                 nullptr, GAME_NOT_WORKING };
