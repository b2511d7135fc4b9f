// bk.cpp - the Elektronika BK-0010 family: a T-11 at 3 MHz, 16 KB of RAM and
// the 16 KB bitmap, the monitor and language ROMs, the twelve-row keyboard,
// a tape input and, on the FDD and BK-0011M, the floppy ports. The register
// page and the video are machine/bk.cpp.
//
// Its files:
//   tests  tests/drux/drivers/test_bk.cpp (ROMs of tests/support/bkerom.h)
//   bench  bench/hobby_bke.h
#include "drux/drivers/bk.h"

#include "drux/devices/cassette.h"
#include "emu/cpu/t11/t11.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// Mode word bits 13-15 = 001: the CPU starts at 0x8000 (octal 100000).
const t11_config bk0010_t11_config = { 0x36ff };

// The tape starts stopped, but with its motor and speaker already enabled. No motor control is
// needed from the emulated program for the tape to run once the user presses play. The three flags
// are combined as integers, which is why the result is cast back to cassette_state.
const cassette_config bk0010_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

// The tag of the cassette device, passed to the wave sound device in BK0010_COMMON so that the
// tape can be heard. It has to equal the name given to MCONFIG_CASSETTE_ADD at the end of that
// macro; renaming one without the other breaks the link.
const char bk0010_cassette_tag[] = "cassette";

// Nothing has to be prepared, because the picture comes directly from the RAM at 4000-7FFF, which
// the memory map exposes as bk0010_video_ram. Those 16 KB match the screen at one bit per pixel:
// 512 / 8 = 64 bytes a line, and 64 * 256 lines = 16384. A machine whose map lacks that AM_BASE
// would leave the update without its bitmap.
void bk0010_video_start(running_machine *) {}

} // namespace

// clang-format off
static ADDRESS_MAP_START(bk0010_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_RAM
	AM_RANGE(0x4000, 0x7fff) AM_RAM AM_BASE(&bk0010_video_ram)
	AM_RANGE(0x8000, 0x9fff) AM_ROM
	AM_RANGE(0xa000, 0xbfff) AM_ROM
	AM_RANGE(0xc000, 0xdfff) AM_ROM
	AM_RANGE(0xe000, 0xfeff) AM_ROM
	AM_RANGE(0xffb0, 0xffb1) AM_READWRITE(bk_key_state_r, bk_key_state_w)
	AM_RANGE(0xffb2, 0xffb3) AM_READ(bk_key_code_r)
	AM_RANGE(0xffb4, 0xffb5) AM_READWRITE(bk_vid_scrool_r, bk_vid_scrool_w)
	AM_RANGE(0xffce, 0xffcf) AM_READWRITE(bk_key_press_r, bk_key_press_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(bk0010fd_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_RAM
	AM_RANGE(0x4000, 0x7fff) AM_RAM AM_BASE(&bk0010_video_ram)
	AM_RANGE(0x8000, 0x9fff) AM_ROM
	AM_RANGE(0xa000, 0xdfff) AM_RAM
	AM_RANGE(0xe000, 0xfdff) AM_ROM
	AM_RANGE(0xfe58, 0xfe59) AM_READWRITE(bk_floppy_cmd_r, bk_floppy_cmd_w)
	AM_RANGE(0xfe5a, 0xfe5b) AM_READWRITE(bk_floppy_data_r, bk_floppy_data_w)
	AM_RANGE(0xffb0, 0xffb1) AM_READWRITE(bk_key_state_r, bk_key_state_w)
	AM_RANGE(0xffb2, 0xffb3) AM_READ(bk_key_code_r)
	AM_RANGE(0xffb4, 0xffb5) AM_READWRITE(bk_vid_scrool_r, bk_vid_scrool_w)
	AM_RANGE(0xffce, 0xffcf) AM_READWRITE(bk_key_press_r, bk_key_press_w)
ADDRESS_MAP_END
// clang-format on

#define KEY(mask, item) PORT_BIT(mask, 0, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NAMED(mask, name, item) KEY(mask, item) PORT_NAME(name)
#define CHARS(mask, item, a, b) KEY(mask, item) PORT_CHAR(a) PORT_CHAR(b)
#define FREE(mask) PORT_BIT(mask, 0, UNUSED)

// clang-format off
INPUT_PORTS_START(bk0010)
	PORT_START("LINE0")
	FREE(0x01)
	NAMED(0x02, "Ctrl", LCONTROL) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	NAMED(0x04, "Shift", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	FREE(0xf8)
	PORT_START("LINE1")
	KEY(0x01, LEFT) FREE(0x02) KEY(0x04, ENTER) PORT_CHAR(13) FREE(0x08) NAMED(0x10, "Clear", HOME) FREE(0x20)
	NAMED(0x40, "Rus", LALT) NAMED(0x80, "Lat", RALT)
	PORT_START("LINE2")
	FREE(0x07) NAMED(0x08, "Tab left", PGUP) NAMED(0x10, "Tab right", PGDN) FREE(0xe0)
	PORT_START("LINE3")
	NAMED(0x01, "Delete", BACKSPACE) PORT_CHAR(8) KEY(0x02, RIGHT) KEY(0x04, UP) KEY(0x08, DOWN) FREE(0xf0)
	PORT_START("LINE4")
	KEY(0x01, SPACE) PORT_CHAR(' ') FREE(0xfe)
	PORT_START("LINE5")
	FREE(0xff)
	PORT_START("LINE6")
	KEY(0x01, 0) PORT_CHAR('0') CHARS(0x02, 1, '1', '!') CHARS(0x04, 2, '2', '"') CHARS(0x08, 3, '3', '#')
	CHARS(0x10, 4, '4', 0xa4) CHARS(0x20, 5, '5', '%') CHARS(0x40, 6, '6', '&') CHARS(0x80, 7, '7', '\'')
	PORT_START("LINE7")
	CHARS(0x01, 8, '8', '(') CHARS(0x02, 9, '9', ')') CHARS(0x04, QUOTE, ':', '*') CHARS(0x08, COLON, ';', '+')
	CHARS(0x10, COMMA, '<', ',') CHARS(0x20, MINUS, '=', '-') CHARS(0x40, STOP, '>', '.')
	CHARS(0x80, SLASH, '?', '/')
	PORT_START("LINE8")
	NAMED(0x01, "<>", END) CHARS(0x02, A, 'A', 'a') CHARS(0x04, B, 'B', 'b') CHARS(0x08, C, 'C', 'c')
	CHARS(0x10, D, 'D', 'd') CHARS(0x20, E, 'E', 'e') CHARS(0x40, F, 'F', 'f') CHARS(0x80, G, 'G', 'g')
	PORT_START("LINE9")
	CHARS(0x01, H, 'H', 'h') CHARS(0x02, I, 'I', 'i') CHARS(0x04, J, 'J', 'j') CHARS(0x08, K, 'K', 'k')
	CHARS(0x10, L, 'L', 'l') CHARS(0x20, M, 'M', 'm') CHARS(0x40, N, 'N', 'n') CHARS(0x80, O, 'O', 'o')
	PORT_START("LINE10")
	CHARS(0x01, P, 'P', 'p') CHARS(0x02, Q, 'Q', 'q') CHARS(0x04, R, 'R', 'r') CHARS(0x08, S, 'S', 's')
	CHARS(0x10, T, 'T', 't') CHARS(0x20, U, 'U', 'u') CHARS(0x40, V, 'V', 'v') CHARS(0x80, W, 'W', 'w')
	PORT_START("LINE11")
	CHARS(0x01, X, 'X', 'x') CHARS(0x02, Y, 'Y', 'y') CHARS(0x04, Z, 'Z', 'z') CHARS(0x08, OPENBRACE, '[', '{')
	CHARS(0x10, BACKSLASH, '\\', '|') CHARS(0x20, CLOSEBRACE, ']', '}') NAMED(0x40, "~", TILDE)
	NAMED(0x80, "=", EQUALS)
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef NAMED
#undef CHARS
#undef FREE

#define BK0010_COMMON(map) \
	MCONFIG_CPU_ADD("maincpu", t11_get_info, 3000000) \
	MCONFIG_DEVICE_CONFIG(bk0010_t11_config) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
	MCONFIG_MACHINE_START(bk0010_machine_start) \
	MCONFIG_MACHINE_RESET(bk0010_machine_reset) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_RATE(50) \
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(512, 256) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 255) \
	MCONFIG_PALETTE_LENGTH(2) \
	MCONFIG_PALETTE_INIT(palette_init_black_and_white) \
	MCONFIG_VIDEO_START(bk0010_video_start) \
	MCONFIG_VIDEO_UPDATE(bk0010_video_update) \
	MCONFIG_SPEAKER_STANDARD_MONO("mono") \
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0) \
	MCONFIG_SOUND_CONFIG(bk0010_cassette_tag) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0) \
	MCONFIG_CASSETTE_ADD("cassette", bk0010_cassette_config)

MCONFIG_START(bk0010_machine_config)
	BK0010_COMMON(bk0010_mem)
MCONFIG_END

MCONFIG_START(bk0010fd_machine_config)
	BK0010_COMMON(bk0010fd_mem)
MCONFIG_END

#undef BK0010_COMMON

// clang-format off
ROM_START(bk0010)
	ROM_REGION16_LE(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("monit10.rom", 0x8000, 0x2000, CRC(26c6e8a0))
	ROM_LOAD("focal.rom", 0xa000, 0x2000, CRC(717149b7))
	ROM_LOAD("tests.rom", 0xe000, 0x1f80, CRC(91aecb4d))
ROM_END

ROM_START(bk001001)
	ROM_REGION16_LE(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("monit10.rom", 0x8000, 0x2000, CRC(26c6e8a0))
	ROM_LOAD("basic10-1.rom", 0xa000, 0x2000, CRC(5e3ff5da))
	ROM_LOAD("basic10-2.rom", 0xc000, 0x2000, CRC(ea63863c))
	ROM_LOAD("basic10-3.rom", 0xe000, 0x1f80, CRC(63f3df2e))
ROM_END

ROM_START(bk0010fd)
	ROM_REGION16_LE(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("monit10.rom", 0x8000, 0x2000, CRC(26c6e8a0))
	ROM_LOAD("disk_327.rom", 0xe000, 0x1000, CRC(ed8a43ae))
ROM_END

// The BK-0011M's ROMs lie above 64 KB and are not mapped.
ROM_START(bk0011m)
	ROM_REGION16_LE(0x1a000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("bas11m_0.rom", 0x10000, 0x4000, CRC(e71f9339))
	ROM_LOAD("bas11m_1.rom", 0x14000, 0x2000, CRC(4c68ff59))
	ROM_LOAD("b11m_ext.rom", 0x16000, 0x2000, CRC(b2e4c33c))
	ROM_LOAD("b11m_bos.rom", 0x18000, 0x2000, CRC(8ffd5efa))
	ROM_LOAD("disk_327.rom", 0x19000, 0x1000, CRC(ed8a43ae))
ROM_END
// clang-format on

extern const game_driver driver_bk0010;
// The parent of the family. Its ROM set holds the monitor at 8000, FOCAL at A000 and the tests at
// E000; C000-DFFF has no image and reads the FF fill of the region. In the octal notation usual
// for this processor family, the registers at FFB0, FFB2, FFB4 and FFCE are 177660, 177662, 177664
// and 177716. The keyboard ports idle at 0 and a held key sets its bit, so code that reads them
// must not assume active low keys. All four machines here share these ports.
const game_driver driver_bk0010 = { "src/drux/drivers/bk.cpp", "0", "bk0010", "BK-0010", "1985", "Elektronika",
	                                bk0010_machine_config, INPUT_PORTS_NAME(bk0010), nullptr, ROM_NAME(bk0010),
	                                nullptr, 0 };
// The extern declaration is what gives the const definition after it external linkage; without it
// the driver would be private to this source file.
extern const game_driver driver_bk001001;
// Differs from the BK-0010 in its ROM set alone. BASIC replaces FOCAL and the tests and comes in
// three pieces at A000, C000 and E000, which follow one another without a gap. A change to
// bk0010_machine_config or to bk0010_mem affects both models, so try it with both ROM sets.
const game_driver driver_bk001001 = { "src/drux/drivers/bk.cpp", "bk0010", "bk001001", "BK-0010.01", "1986",
	                                  "Elektronika", bk0010_machine_config, INPUT_PORTS_NAME(bk0010), nullptr,
	                                  ROM_NAME(bk001001), nullptr, 0 };
// This model and the next share the configuration built on bk0010fd_mem, so a change to that map
// reaches both.
extern const game_driver driver_bk0010fd;
// Here A000-DFFF is RAM where the BK-0010 has ROM, so this set carries no language ROM. The floppy
// command and data registers are at FE58 and FE5A, octal 177130 and 177132, and for that reason
// the ROM range ends at FDFF and not at FEFF. The disk ROM is 4 KB and fills E000-EFFF; from F000
// to FDFF the CPU reads the FF fill. Everything else, from clock to screen and tape, comes from
// BK0010_COMMON, which takes the memory map as its parameter.
const game_driver driver_bk0010fd = { "src/drux/drivers/bk.cpp", "bk0010", "bk0010fd", "BK-0010 FDD", "1986",
	                                  "Elektronika", bk0010fd_machine_config, INPUT_PORTS_NAME(bk0010), nullptr,
	                                  ROM_NAME(bk0010fd), nullptr, GAME_NOT_WORKING };
// The set below needs a region of 1A000 bytes, larger than the 64 KB the CPU can address, so its
// images could be reached only through banking, which bk0010fd_mem does not have.
extern const game_driver driver_bk0011m;
// Reuses the floppy model's configuration, including its 64 KB map. The CPU starts at 8000, and in
// this set that part of the region holds no image, so it fetches the FF fill and not a monitor.
// That is why the machine is marked as not working. Giving it a map of its own also means giving
// it a separate machine configuration, because the present one is shared with the BK-0010 FDD.
const game_driver driver_bk0011m = { "src/drux/drivers/bk.cpp", "bk0010", "bk0011m", "BK-0011M", "1986",
	                                 "Elektronika", bk0010fd_machine_config, INPUT_PORTS_NAME(bk0010), nullptr,
	                                 ROM_NAME(bk0011m), nullptr, GAME_NOT_WORKING };
