// orao.cpp - the Orao 102 and 103: a 6502 at 1 MHz, a 256 x 256 one-bit
// bitmap in the video RAM at 0x6000 (32 bytes a line, bit 0 leftmost), a
// keyboard of twenty lines read in pairs at 0x8000-0x9FFF, the tape input
// at 0x87FF and a DAC written at 0x8800.
//
// Its files:
//   tape   src/drux/formats/orao_cas.*
//   tests  tests/drux/drivers/test_orao.cpp, tests/drux/formats/test_orao_cas.cpp
//   bench  bench/bench_osi.cpp
#include "drux/devices/cassette.h"
#include "drux/formats/orao_cas.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/generic.h"

#include <cstring>

namespace {

// Offsets count from 0x8000, where the I/O window starts. This one has its low eleven bits set,
// and the keyboard decoding uses it as the pattern from which one bit is cleared.
const offs_t ORAO_TAPE_OFFSET = 0x7ff;
const offs_t ORAO_DAC_OFFSET = 0x800;

// The address map fills in both pointers through AM_BASE, so they are valid only once the map has
// been set up. The driver init and the video update rely on that.
uint8_t *orao_ram;
uint8_t *orao_video_ram;

// Offsets 0x7FF with one of address bits 1-10 clear select a pair of lines,
// bit 0 the line of the pair; 0x7FF itself is the tape.
uint8_t orao_io_r(address_space *space, offs_t offset)
{
	// The index is twice the pair number plus address bit 0. The tags must match the PORT_START
	// names, since ports are looked up by name.
	static const char *const lines[20] = { "LINE0",  "LINE1",  "LINE2",  "LINE3",  "LINE4",  "LINE5",  "LINE6",
		                                   "LINE7",  "LINE8",  "LINE9",  "LINE10", "LINE11", "LINE12", "LINE13",
		                                   "LINE14", "LINE15", "LINE16", "LINE17", "LINE18", "LINE19" };
	// The tape is reduced to one comparison: a negative level reads 0x00, zero or above reads
	// 0xFF.
	if (offset == ORAO_TAPE_OFFSET)
		return cassette_input(machine_find_device(space->machine, "cassette")) < 0 ? 0x00 : 0xff;
	// Or-ing in bit 0 folds both lines of a pair onto one pattern. Pair 0 clears bit 1, giving
	// 0x7FD, so 0x87FC reads LINE0 and 0x87FD reads LINE1. Pair 9 clears bit 10, giving 0x3FF, so
	// 0x83FE reads LINE18 and 0x83FF reads LINE19. The whole offset is compared: with two select
	// bits clear, as in 0x7F9, no pair matches, so several pairs cannot be scanned in a single
	// read.
	for (int pair = 0; pair < 10; pair++)
		if ((offset | 1) == (ORAO_TAPE_OFFSET & ~(offs_t(2) << pair)))
			return uint8_t(input_port_read(space->machine, lines[2 * pair + (offset & 1)]));
	// Keys are active low, so an address that selects nothing looks like a line with no key
	// pressed.
	return 0xff;
}

// Decodes the single address 0x8800; a write anywhere else in the window, such as 0x8801, is
// dropped.
void orao_io_w(address_space *space, offs_t offset, uint8_t data)
{
	if (offset == ORAO_DAC_OFFSET)
		dac_data_w(machine_find_device(space->machine, "dac"), data);
}

// Redraws the lines from min_y to max_y of the clip rectangle, both included, but each at its full
// width of 256 pixels. The line numbers must stay within 0-255, the extent of both the bitmap and
// the video RAM.
uint32_t orao_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	for (int y = cliprect->min_y; y <= cliprect->max_y; y++)
	{
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		const uint8_t *line = orao_video_ram + 32 * y;
		for (int b = 0; b < 32; b++)
			for (int i = 0; i < 8; i++)
				dest[8 * b + i] = (line[b] >> i) & 1;
	}
	return 0;
}

// Runs as the driver's init function. The machine configuration has no reset function, so this
// fill is not repeated by a reset from this driver.
void orao_driver_init(running_machine *)
{
	// The length must equal the size of the map's first range, 0x0000-0x5FFF. A larger one would
	// run past the block that orao_ram points to; the video RAM has its own pointer and is not
	// filled.
	std::memset(orao_ram, 0xff, 0x6000);
}

// The deck starts stopped but with its motor enabled, since nothing in this driver switches the
// motor: pressing play is enough to move the tape. Combining the flags with OR gives an integer,
// hence the cast back to cassette_state.
const cassette_config orao_cassette_config = {
	orao_cassette_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

} // namespace

// clang-format off
static ADDRESS_MAP_START(orao_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x5fff) AM_RAM AM_BASE(&orao_ram)
	AM_RANGE(0x6000, 0x7fff) AM_RAM AM_BASE(&orao_video_ram)
	AM_RANGE(0x8000, 0x9fff) AM_READWRITE(orao_io_r, orao_io_w)
	AM_RANGE(0xa000, 0xafff) AM_RAM
	AM_RANGE(0xb000, 0xbfff) AM_RAM
	AM_RANGE(0xc000, 0xdfff) AM_ROM
	AM_RANGE(0xe000, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

#define ORAO_KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define ORAO_PAIR_END PORT_BIT(0xc0, 0xc0, UNUSED)

// clang-format off
INPUT_PORTS_START(orao)
	PORT_START("LINE0")
	ORAO_KEY(0x10, "Left", LEFT) ORAO_KEY(0x20, "Up", UP) ORAO_KEY(0x40, "Down", DOWN) ORAO_KEY(0x80, "Right", RIGHT)
	PORT_START("LINE1")
	ORAO_KEY(0x10, "Enter", ENTER) ORAO_KEY(0x20, "Control", LCONTROL) ORAO_PAIR_END
	PORT_START("LINE2")
	ORAO_KEY(0x10, "F1", F1) ORAO_KEY(0x20, "F2", F2) ORAO_KEY(0x40, "F3", F3) ORAO_KEY(0x80, "F4", F4)
	PORT_START("LINE3")
	ORAO_KEY(0x10, "Space", SPACE) ORAO_KEY(0x20, "Shift", LSHIFT) ORAO_PAIR_END
	PORT_START("LINE4")
	ORAO_KEY(0x10, "R", R) ORAO_KEY(0x20, "Z", Z) ORAO_KEY(0x40, "T", T) ORAO_KEY(0x80, "6 &", 6)
	PORT_START("LINE5")
	ORAO_KEY(0x10, "5 %", 5) ORAO_KEY(0x20, "4 $", 4) ORAO_PAIR_END
	PORT_START("LINE6")
	ORAO_KEY(0x10, "O", O) ORAO_KEY(0x20, "I", I) ORAO_KEY(0x40, "U", U) ORAO_KEY(0x80, "7 '", 7)
	PORT_START("LINE7")
	ORAO_KEY(0x10, "8 (", 8) ORAO_KEY(0x20, "9 )", 9) ORAO_PAIR_END
	PORT_START("LINE8")
	ORAO_KEY(0x10, "E", E) ORAO_KEY(0x20, "Q", Q) ORAO_KEY(0x40, "W", W) ORAO_KEY(0x80, "1 !", 1)
	PORT_START("LINE9")
	ORAO_KEY(0x10, "2 \"", 2) ORAO_KEY(0x20, "3 #", 3) ORAO_PAIR_END
	PORT_START("LINE10")
	ORAO_KEY(0x10, "L", L) ORAO_KEY(0x20, "J", J) ORAO_KEY(0x40, "K", K) ORAO_KEY(0x80, "M", M)
	PORT_START("LINE11")
	ORAO_KEY(0x10, ", <", COMMA) ORAO_KEY(0x20, ". >", STOP) ORAO_PAIR_END
	PORT_START("LINE12")
	ORAO_KEY(0x10, "D", D) ORAO_KEY(0x20, "A", A) ORAO_KEY(0x40, "S", S) ORAO_KEY(0x80, "Y", Y)
	PORT_START("LINE13")
	ORAO_KEY(0x10, "X", X) ORAO_KEY(0x20, "C", C) ORAO_PAIR_END
	PORT_START("LINE14")
	ORAO_KEY(0x10, "F", F) ORAO_KEY(0x20, "H", H) ORAO_KEY(0x40, "G", G) ORAO_KEY(0x80, "N", N)
	PORT_START("LINE15")
	ORAO_KEY(0x10, "B", B) ORAO_KEY(0x20, "V", V) ORAO_PAIR_END
	PORT_START("LINE16")
	ORAO_KEY(0x10, "Ch", COLON) ORAO_KEY(0x20, "Cj", QUOTE) ORAO_KEY(0x40, "Zh", SLASH)
	ORAO_KEY(0x80, ": *", BACKSLASH2)
	PORT_START("LINE17")
	ORAO_KEY(0x10, "Del", BACKSPACE) ORAO_KEY(0x20, "^ @", BACKSLASH) ORAO_PAIR_END
	PORT_START("LINE18")
	ORAO_KEY(0x10, "P", P) ORAO_KEY(0x20, "Dj", CLOSEBRACE) ORAO_KEY(0x40, "Sh", OPENBRACE)
	ORAO_KEY(0x80, "; +", EQUALS)
	PORT_START("LINE19")
	ORAO_KEY(0x10, "- =", MINUS) ORAO_KEY(0x20, "0", 0) ORAO_PAIR_END
INPUT_PORTS_END
// clang-format on

#undef ORAO_PAIR_END
#undef ORAO_KEY

MCONFIG_START(orao_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, orao_mem)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(256, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 255)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(orao_video_update)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 8.00)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG("cassette")
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)
	MCONFIG_CASSETTE_ADD("cassette", orao_cassette_config)
MCONFIG_END

// clang-format off
ROM_START(orao)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("bas12.rom", 0xc000, 0x2000, CRC(42ae6f69) SHA1(b9d4a544fae13a9c492af027545178addd557111))
	ROM_LOAD("crt12.rom", 0xe000, 0x2000, CRC(94ebdc94) SHA1(3959d717f96558823ccc806c842d2fb5ab0c3890))
ROM_END

ROM_START(orao103)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("bas13.rom", 0xc000, 0x2000, CRC(35daf5da) SHA1(499c5a4bd930c26ec6226623c2793b4c7f771658))
	ROM_LOAD("crt13.rom", 0xe000, 0x2000, CRC(e7076014) SHA1(0e213287b0b520440af6a2a6297788a9356818c2))
ROM_END
// clang-format on

extern const game_driver driver_orao;
// Its two 8 KB ROMs fill 0xC000-0xFFFF and load at their CPU addresses, so the map needs no banks.
// The 6502 takes its reset vector from 0xFFFC, inside the second ROM.
const game_driver driver_orao = { "src/drux/drivers/orao.cpp", "0", "orao", "Orao 102", "1984", "PEL Varazdin",
	                              orao_machine_config, INPUT_PORTS_NAME(orao), orao_driver_init, ROM_NAME(orao), nullptr,
	                              0 };
// Without this declaration the const record below would have internal linkage and could not be
// referred to from other source files.
extern const game_driver driver_orao103;
// Differs from driver_orao in its ROM pair and descriptive fields. Map, keys and RAM fill are
// shared, so a change to any of them affects both machines.
const game_driver driver_orao103 = { "src/drux/drivers/orao.cpp", "orao", "orao103", "Orao 103", "1985",
	                                 "PEL Varazdin", orao_machine_config, INPUT_PORTS_NAME(orao), orao_driver_init,
	                                 ROM_NAME(orao103), nullptr, 0 };
