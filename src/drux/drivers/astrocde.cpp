// astrocde.cpp - the Bally Professional Arcade and Computer System: a Z80,
// 4 KB of video RAM behind the data chip's function generator, 8 KB of
// system ROM and a cartridge of up to 8 KB.
//
//   0000-0FFF  ROM; writes go through the function generator to 4000-4FFF
//   1000-1FFF  ROM          2000-3FFF  cartridge          4000-4FFF  RAM
//
// Ports 00-1F (every upper byte) are the data chip's registers; the rest
// read 0xFF.
#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/video/astrocde.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/astrocde.h"
#include "emu/video.h"

#include <cstring>

namespace {

void astrocade_init(running_machine *)
{
	astrocade_video_config = AC_SOUND_PRESENT | AC_LIGHTPEN_INTS;
	std::memset(&astrocade_chip, 0, sizeof(astrocade_chip));
}

// Fills 0x2000-0x3FFF from the cartridge: shorter images leave the rest 0,
// longer ones are cut at 8 KB.
int astrocade_cart_load(running_device *image)
{
	// the cartridge window is 8 KB: a longer file is no cartridge of this slot
	if (image_check_length(image, CARTSLOT_SMALLEST_ROM, 0x2000) != 0)
		return 1;
	const uint64_t length = image_file_length(image);
	uint8_t *rom = memory_region_base(image->machine, "maincpu") + 0x2000;
	std::memset(rom, 0, 0x2000);
	const uint32_t size = length > 0x2000 ? 0x2000 : uint32_t(length);
	image_file_seek(image, 0, SEEK_SET);
	if (image_file_read(image, rom, size) != size)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	return 0;
}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(astrocade_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_ROM AM_WRITE(astrocade_funcgen_w)
	AM_RANGE(0x1000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0x4fff) AM_RAM AM_BASE_GENERIC(videoram) AM_SIZE_GENERIC(videoram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(astrocade_io, ADDRESS_SPACE_IO, 8)
	// the data chip's 32 registers under every upper byte; the mask hands the
	// handlers the full port, whose upper byte picks a block register's target
	AM_RANGE(0x0000, 0x001f) AM_MIRROR(0xff00) AM_MASK(0xffff)
	AM_READWRITE(astrocade_data_chip_register_r, astrocade_data_chip_register_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define HANDLE(tag, n) \
	PORT_START(tag) \
	PORT_BIT(0x01, 0x00, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(n) \
	PORT_BIT(0x02, 0x00, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(n) \
	PORT_BIT(0x04, 0x00, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(n) \
	PORT_BIT(0x08, 0x00, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(n) \
	PORT_BIT(0x10, 0x00, BUTTON1) PORT_PLAYER(n) \
	PORT_BIT(0xe0, 0x00, UNUSED)

#define KNOB(tag, n, dec, inc) \
	PORT_START(tag) \
	PORT_BIT(0xff, 0x00, PADDLE) PORT_INVERT PORT_MINMAX(0, 255) PORT_SENSITIVITY(85) PORT_KEYDELTA(10) \
	    PORT_CENTERDELTA(0) PORT_PLAYER(n) PORT_CODE_DEC(KEYCODE(ITEM_ID_##dec)) PORT_CODE_INC(KEYCODE(ITEM_ID_##inc))

#define PAD_KEY(bit, name, item) \
	PORT_BIT(1 << (bit), 0x00, KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(astrocde)
	HANDLE("P1HANDLE", 1)
	HANDLE("P2HANDLE", 2)
	HANDLE("P3HANDLE", 3)
	HANDLE("P4HANDLE", 4)

	PORT_START("KEYPAD0")
	PAD_KEY(0, "%   \xc3\xb7         [   ]   LIST", O)
	PAD_KEY(1, "/   x     J   K   L   NEXT", SLASH_PAD)
	PAD_KEY(2, "x   -     V   W   X   IF", ASTERISK)
	PAD_KEY(3, "-   +     &   @   *   GOTO", MINUS_PAD)
	PAD_KEY(4, "+   =     #   %   :   PRINT", PLUS_PAD)
	PAD_KEY(5, "=   WORDS Shift", ENTER_PAD)
	PORT_BIT(0xc0, 0x00, UNUSED)

	PORT_START("KEYPAD1")
	PAD_KEY(0, "\xe2\x86\x93   HALT              RUN", PGDN)
	PAD_KEY(1, "CH  9     G   H   I   STEP", H)
	PAD_KEY(2, "9   6     S   T   U   RND", 9)
	PAD_KEY(3, "6   3     \xe2\x86\x91   .   \xe2\x86\x93   BOX", 6)
	PAD_KEY(4, "3   ERASE (   ;   )", 3)
	PAD_KEY(5, ".   BLUE Shift", STOP)
	PORT_BIT(0xc0, 0x00, UNUSED)

	PORT_START("KEYPAD2")
	PAD_KEY(0, "\xe2\x86\x91   PAUSE     /   \\", PGUP)
	PAD_KEY(1, "MS  8     D   E   F   TO", S)
	PAD_KEY(2, "8   5     P   Q   R   RETN", 8)
	PAD_KEY(3, "5   2     \xe2\x86\x90   '   \xe2\x86\x92   LINE", 5)
	PAD_KEY(4, "2   0     <   \"   >   INPUT", 2)
	PAD_KEY(5, "0   RED Shift", 0)
	PORT_BIT(0xc0, 0x00, UNUSED)

	PORT_START("KEYPAD3")
	PAD_KEY(0, "C   GO                +10", C)
	PAD_KEY(1, "MR  7     A   B   C   FOR", R)
	PAD_KEY(2, "7   4     M   N   O   GOSB", 7)
	PAD_KEY(3, "4   1     Y   Z   !   CLEAR", 4)
	PAD_KEY(4, "1   SPACE $   ,   ?", 1)
	PAD_KEY(5, "CE  GREEN Shift", E)
	PORT_BIT(0xc0, 0x00, UNUSED)

	KNOB("P1_KNOB", 1, Z, X)
	KNOB("P2_KNOB", 2, N, M)
	KNOB("P3_KNOB", 3, Q, W)
	KNOB("P4_KNOB", 4, Y, U)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

#define ASTROCADE_CLOCK 1789772

MCONFIG_START(astrocade_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, ASTROCADE_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, astrocade_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, astrocade_io)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(455, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 351, 0, 239)
	MCONFIG_SCREEN_REFRESH_PERIOD(16651557670038200LL)   // 60.0544 Hz
	MCONFIG_SCREEN_VBLANK_TIME(1398222399774200LL)       // the first 22 lines
	MCONFIG_PALETTE_LENGTH(512)
	MCONFIG_PALETTE_INIT(astrocade_palette_init)
	MCONFIG_VIDEO_START(astrocade_video_start)
	MCONFIG_VIDEO_UPDATE(astrocade_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("astrocade1", SOUND_ASTROCADE, ASTROCADE_CLOCK)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(astrocade_cart_load)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(astrocde)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("astro.bin", 0x0000, 0x2000, NO_DUMP)
ROM_END

ROM_START(astrocdw)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("bioswhit.bin", 0x0000, 0x2000, NO_DUMP)
ROM_END

/* ----- system records ----- */

#define ASTROCADE_DRIVER(name, parent, year, description) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/astrocde.cpp", parent, #name, description, year, \
	                                    "Bally Manufacturing", astrocade_machine_config, INPUT_PORTS_NAME(astrocde), \
	                                    astrocade_init, ROM_NAME(name), nullptr, GAME_SUPPORTS_SAVE };

ASTROCADE_DRIVER(astrocde, "0", "1978", "Bally Professional Arcade")
ASTROCADE_DRIVER(astrocdw, "astrocde", "1977", "Bally Computer System")
