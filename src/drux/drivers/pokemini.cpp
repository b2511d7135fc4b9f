// pokemini.cpp - the Pokemon Mini: a Minx at 4 MHz, 4 KB of work RAM that
// holds the 96 x 64 one-bit frame, 256 hardware registers, an 8 KB I2C
// EEPROM and a cartridge of up to 2 MB.
#include "drux/drivers/pokemini.h"

#include "drux/devices/cartslot.h"
#include "drux/softlist.h"
#include "emu/cpu/minx/minx.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine/i2cmem.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// Assembles the Pokemon Mini from tables: address map, buttons, screen, sound, cartridge slot and
// ROM. The behaviour comes from functions declared in pokemini.h: accesses to 2000-20FF go to the
// hardware register handlers, and the configuration names the start, palette and cartridge load
// routines. BIOS, work RAM and cartridge share the 2 MB "maincpu" region, with work RAM placed at
// region offset 0x1000 to match its CPU address. The screen is shown from the generic temporary
// bitmap.
const int16_t speaker_levels[] = { -32768, 0, 32767 };
// The 3 must equal the number of entries in speaker_levels. Level 0 is full negative, 1 is silence
// and 2 is full positive.
const speaker_interface pokemini_speaker_interface = { 3, speaker_levels };

} // namespace

/* ----- address map and inputs ----- */

// clang-format off
static ADDRESS_MAP_START(pokemini_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000000, 0x000fff) AM_ROM
	AM_RANGE(0x001000, 0x001fff) AM_RAM AM_REGION("maincpu", 0x1000)
	AM_RANGE(0x002000, 0x0020ff) AM_READWRITE(pokemini_hwreg_r, pokemini_hwreg_w)
	AM_RANGE(0x002100, 0x1fffff) AM_ROM
ADDRESS_MAP_END

INPUT_PORTS_START(pokemini)
	PORT_START("INPUTS")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_NAME("Button A")
	PORT_BIT(0x02, 0x02, BUTTON2) PORT_NAME("Button B")
	PORT_BIT(0x04, 0x04, BUTTON3) PORT_NAME("Button C")
	PORT_BIT(0x08, 0x08, JOYSTICK_UP) PORT_NAME("Up")
	PORT_BIT(0x10, 0x10, JOYSTICK_DOWN) PORT_NAME("Down")
	PORT_BIT(0x20, 0x20, JOYSTICK_LEFT) PORT_NAME("Left")
	PORT_BIT(0x40, 0x40, JOYSTICK_RIGHT) PORT_NAME("Right")
	PORT_BIT(0x80, 0x80, BUTTON4) PORT_NAME("Power")
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(pokemini_machine_config)
	MCONFIG_DRIVER_DATA(pokemini_state::alloc)
	MCONFIG_CPU_ADD("maincpu", minx_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pokemini_mem)
	MCONFIG_QUANTUM_TIME(1000000000000000ULL / 60000)
	MCONFIG_MACHINE_START(pokemini_machine_start)
	MCONFIG_NVRAM_HANDLER(i2cmem_0_nvram)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(96, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 95, 0, 63)
	MCONFIG_SCREEN_REFRESH_PERIOD(13888888888888888LL)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)
	MCONFIG_PALETTE_LENGTH(4)
	MCONFIG_PALETTE_INIT(pokemini_palette_init)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_CONFIG(pokemini_speaker_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("min,bin")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("pokemini_cart")
	MCONFIG_CARTSLOT_LOAD(pokemini_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "pokemini")
MCONFIG_END

ROM_START(pokemini)
	ROM_REGION(0x200000, "maincpu", 0)
	ROM_LOAD("bios.min", 0x0000, 0x1000, CRC(aed3c14d) SHA1(daad4113713ed776fbd47727762bca81ba74915f))
ROM_END

extern const game_driver driver_pokemini;
// The buttons of this machine are active low: each bit's default equals its mask, so the port
// reads 0xff with nothing pressed. The refresh period of 13888888888888888 attoseconds is 1/72 of
// a second. EEPROM contents are kept through the i2cmem_0_nvram handler.
const game_driver driver_pokemini = { "src/drux/drivers/pokemini.cpp", "0", "pokemini", "Pokemon Mini", "2001",
	                                  "Nintendo", pokemini_machine_config, INPUT_PORTS_NAME(pokemini),
	                                  pokemini_driver_init, ROM_NAME(pokemini), "0", GAME_NOT_WORKING };
