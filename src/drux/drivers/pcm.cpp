// pcm.cpp - the PC/M (1988), a Z80 computer with a 64 x 32 text screen, as
// an early skeleton: ROM and RAM, a screen drawn from the 2 KiB character
// RAM at 0xF800 through the character ROM, a key matrix that nothing reads
// yet and no I/O devices.
//
// Its files:
//   tests  tests/drux/drivers/test_pcm.cpp
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

struct pcm_state
{
	DRIVER_STATE_ALLOC(pcm_state)
	uint8_t *videoram;   // the character RAM, 0xF800-0xFFFF
};

void pcm_machine_reset(running_machine *) {}

void pcm_video_start(running_machine *) {}

// 32 rows of 64 cells of 8 x 8 dots. Row r starts at 0x400 + 64r in the
// character RAM, so rows 0-15 show 0xFC00-0xFFFF and rows 16-31 0xF800-0xFBFF;
// bit 7 of a glyph byte is the leftmost dot.
uint32_t pcm_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const pcm_state *state = static_cast<const pcm_state *>(screen->machine->driver_data);
	const uint8_t *gfx = memory_region_base(screen->machine, "gfx1");
	if (state->videoram == nullptr || gfx == nullptr)
		return 0;
	for (int row = 0; row < 32; row++)
	{
		const int start = 0x400 + 64 * row;
		for (int line = 0; line < 8; line++)
		{
			uint16_t *p = bitmap_addr16(bitmap, row * 8 + line, 0);
			for (int column = 0; column < 64; column++)
			{
				const uint8_t code = state->videoram[(start + column) & 0x7ff];
				const uint8_t glyph = gfx[code * 8 + line];
				for (int bit = 7; bit >= 0; bit--)
					*p++ = (glyph >> bit) & 1;
			}
		}
	}
	return 0;
}

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(pcm_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0xf7ff) AM_RAM
	AM_RANGE(0xf800, 0xffff) AM_RAM AM_BASE_MEMBER(pcm_state, videoram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pcm_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

// One row of the key matrix a port, bit 0 first; a key reads 0 while down.
#define PCM_KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define PCM_KEY_NC(mask, name)    PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name)

INPUT_PORTS_START(pcm)
	PORT_START("A1")
	PCM_KEY(0x01, "1", 1) PCM_KEY(0x02, "Q", Q) PCM_KEY(0x04, "A", A) PCM_KEY(0x08, "Y", Y)
	PCM_KEY(0x10, "2", 2) PCM_KEY(0x20, "W", W) PCM_KEY(0x40, "S", S) PCM_KEY(0x80, "X", X)
	PORT_START("A2")
	PCM_KEY(0x01, "3", 3) PCM_KEY(0x02, "E", E) PCM_KEY(0x04, "D", D) PCM_KEY(0x08, "C", C)
	PCM_KEY(0x10, "4", 4) PCM_KEY(0x20, "R", R) PCM_KEY(0x40, "F", F) PCM_KEY(0x80, "V", V)
	PORT_START("A3")
	PCM_KEY(0x01, "5", 5) PCM_KEY(0x02, "T", T) PCM_KEY(0x04, "G", G) PCM_KEY(0x08, "B", B)
	PCM_KEY(0x10, "6", 6) PCM_KEY(0x20, "Z", Z) PCM_KEY(0x40, "H", H) PCM_KEY(0x80, "N", N)
	PORT_START("A4")
	PCM_KEY(0x01, "7", 7) PCM_KEY(0x02, "U", U) PCM_KEY(0x04, "J", J) PCM_KEY(0x08, "M", M)
	PCM_KEY(0x10, "8", 8) PCM_KEY(0x20, "I", I) PCM_KEY(0x40, "K", K) PCM_KEY(0x80, ",", COMMA)
	PORT_START("A5")
	PCM_KEY(0x01, "9", 9) PCM_KEY(0x02, "O", O) PCM_KEY(0x04, "L", L) PCM_KEY(0x08, ".", STOP)
	PCM_KEY(0x10, "0", 0) PCM_KEY(0x20, "P", P) PCM_KEY_NC(0x40, "|") PCM_KEY(0x80, "-", MINUS)
	PORT_START("A6")
	PCM_KEY_NC(0x01, "E11") PCM_KEY_NC(0x02, "}") PCM_KEY_NC(0x04, "{") PCM_KEY_NC(0x08, "<")
	PCM_KEY_NC(0x10, "+") PCM_KEY_NC(0x20, "#") PCM_KEY_NC(0x40, "^") PCM_KEY(0x80, "HT", TAB)
	PORT_START("A7")
	PCM_KEY_NC(0x01, "E13") PCM_KEY(0x02, "CR", ENTER) PCM_KEY(0x04, "]", CLOSEBRACE) PCM_KEY_NC(0x08, "{")
	PCM_KEY(0x10, "Space", SPACE) PCM_KEY(0x20, "Escape", ESC) PCM_KEY(0x40, "[", OPENBRACE) PCM_KEY_NC(0x80, "}")
	PORT_START("A8")
	PCM_KEY(0x40, "Shift", LSHIFT) PCM_KEY(0x80, "Shift", RSHIFT)
	PORT_START("A9")
	PORT_BIT(0x01, 0x01, KEYBOARD)
	PCM_KEY(0x02, "CLS", HOME) PCM_KEY(0x04, "DEL", DEL) PCM_KEY(0x08, "F01", F1)
	PCM_KEY(0x10, "F02", F2) PCM_KEY(0x20, "F03", F3) PCM_KEY(0x40, "F04", F4) PCM_KEY(0x80, "F06", F6)
	PORT_START("A10")
	PCM_KEY(0x01, "F07", F7) PCM_KEY(0x02, "F08", F8) PCM_KEY(0x04, "F09", F9) PCM_KEY(0x08, "F10", F10)
	PCM_KEY(0x10, "F11", F11) PCM_KEY(0x20, "F12", F12) PCM_KEY_NC(0x40, "F13") PCM_KEY_NC(0x80, "F14")
	PORT_START("A11")
	PCM_KEY(0x01, "F05", F5) PCM_KEY(0x04, "Up", UP) PCM_KEY(0x08, "Down", DOWN)
	PCM_KEY(0x10, "Right", RIGHT) PCM_KEY(0x20, "Left", LEFT) PCM_KEY_NC(0x80, "E95")
	PORT_START("A12")
	PCM_KEY_NC(0x01, "Reset") PCM_KEY_NC(0x10, "NMI") PCM_KEY(0x40, "Ctrl", LCONTROL)
INPUT_PORTS_END

#undef PCM_KEY
#undef PCM_KEY_NC
// clang-format on

MCONFIG_START(pcm_machine_config)
	MCONFIG_DRIVER_DATA(pcm_state::alloc)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pcm_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pcm_io)
	MCONFIG_MACHINE_RESET(pcm_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(512, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 255)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(pcm_video_start)
	MCONFIG_VIDEO_UPDATE(pcm_video_update)
MCONFIG_END

// No hash of these dumps is known here: each file must be present and loads
// with a warning.
#define PCM_BIOS(n, version) \
	ROMX_LOAD("bios_" version ".d14", 0x0000, 0x0800, "", ROM_BIOS(n)) \
	ROMX_LOAD("bios_" version ".d15", 0x0800, 0x0800, "", ROM_BIOS(n)) \
	ROMX_LOAD("bios_" version ".d16", 0x1000, 0x0800, "", ROM_BIOS(n)) \
	ROMX_LOAD("bios_" version ".d17", 0x1800, 0x0800, "", ROM_BIOS(n))

ROM_START(pcm)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v202", "Version 2.02")
	PCM_BIOS(1, "v202")
	ROM_SYSTEM_BIOS(1, "v210", "Version 2.10")
	PCM_BIOS(2, "v210")
	ROM_SYSTEM_BIOS(2, "v330", "Version 3.30")
	PCM_BIOS(3, "v330")
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("charrom.d113", 0x0000, 0x0800, "")
	ROM_REGION(0x0800, "k7659", 0)
	ROM_LOAD("k7659n.d8", 0x0000, 0x0800, "")
ROM_END

#undef PCM_BIOS

extern const game_driver driver_pcm;
const game_driver driver_pcm = { "src/drux/drivers/pcm.cpp", "0", "pcm", "PC/M", "1988", "<unknown>",
	                             pcm_machine_config, INPUT_PORTS_NAME(pcm), nullptr, ROM_NAME(pcm), nullptr,
	                             GAME_NOT_WORKING | GAME_NO_SOUND };
