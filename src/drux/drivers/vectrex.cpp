// vectrex.cpp - the Vectrex and the Spectrum I+ arcade conversion: a 1.5 MHz
// 6809, a 6522 driving the beam of a vector monitor (video/vectrex.cpp), a
// DAC and an AY-3-8912 that also reads the buttons.
//
//   0000-7FFF  cartridge (Spectrum I+: its program)
//   8000-87FF  Spectrum I+ RAM, kept as NVRAM;  A000  its LEDs (write)
//   C800-CBFF  RAM, mirrored at CC00-CFFF
//   D000-D7FF  the VIA (registers AND 0x0F)
//   E000-FFFF  system ROM
#include "drux/drivers/vectrex.h"

#include "drux/devices/cartslot.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/input.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/generic.h"
#include "emu/machine/via6522.h"
#include "emu/render.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/dac.h"
#include "emu/video.h"

namespace {

// Entries go by position: port and control-line inputs, then outputs, then the interrupt. The
// input and interrupt handlers belong to the machine side and the four output handlers to the beam
// model, so one VIA write can move the picture directly. To load an analog channel, a program puts
// the value on port A and selects the channel on port B with bit 0 clear; port B at 0x04 selects
// (0x04 >> 1) & 3 = channel 2. The nulls leave CA1 and CB1 without callbacks, and CA2 and CB2
// without input callbacks.
const via6522_interface vectrex_via_intf = {
	DEVCB_HANDLER(vectrex_via_pa_in), DEVCB_HANDLER(vectrex_via_pb_in), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(vectrex_via_pa_out), DEVCB_HANDLER(vectrex_via_pb_out), DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(vectrex_via_ca2_out), DEVCB_LINE(vectrex_via_cb2_out), DEVCB_LINE(vectrex_via_irq_out)
};

// This matches the Vectrex record except for the port B reader. The Spectrum I+ input ports define
// no CONTR1X to CONTR2Y sticks, but they do have a COIN port, so port B needs a reader of its own.
// The raaspec configuration removes the inherited VIA before adding one with this record under the
// same tag, via6522_0. Keep that order and that tag, as two devices cannot share a name. A change
// to beam or interrupt wiring normally has to be made in both records.
const via6522_interface raaspec_via_intf = {
	DEVCB_HANDLER(vectrex_via_pa_in), DEVCB_HANDLER(raaspec_via_pb_in), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(vectrex_via_pa_out), DEVCB_HANDLER(vectrex_via_pb_out), DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(vectrex_via_ca2_out), DEVCB_LINE(vectrex_via_cb2_out), DEVCB_LINE(vectrex_via_irq_out)
};

// The AY-3-8912 has a single I/O port, A, which is used in both directions: reads return the
// BUTTONS port and writes go to the imager motor handler. The port B callbacks stay null. Buttons
// are active low, so an idle read gives 0xFF and player 1's first button alone gives 0xFE. The
// motor handler is called through the main CPU's program space, which is why it takes an address
// space and not a device. The Spectrum I+ inherits this record, so its own button port must keep
// the tag BUTTONS.
const ay8910_interface vectrex_ay_intf = {
	AY8910_LEGACY_OUTPUT,
	{ 1000, 1000, 1000 },
	DEVCB_INPUT_PORT("BUTTONS"),
	DEVCB_NULL,
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, vectrex_psg_motor_w),
	DEVCB_NULL
};

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(vectrex_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_ROM
	AM_RANGE(0xc800, 0xcbff) AM_RAM AM_MIRROR(0x0400) AM_BASE(&vectrex_globals.ram) AM_SIZE(&vectrex_globals.ram_size)
	AM_RANGE(0xd000, 0xd7ff) AM_READWRITE(vectrex_via_r, vectrex_via_w)
	AM_RANGE(0xe000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(raaspec_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_ROM
	AM_RANGE(0x8000, 0x87ff) AM_RAM AM_BASE_GENERIC(nvram) AM_SIZE_GENERIC(nvram)
	AM_RANGE(0xa000, 0xa000) AM_WRITE(raaspec_led_w)
	AM_RANGE(0xc800, 0xcbff) AM_RAM AM_MIRROR(0x0400) AM_BASE(&vectrex_globals.ram) AM_SIZE(&vectrex_globals.ram_size)
	AM_RANGE(0xd000, 0xd7ff) AM_READWRITE(vectrex_via_r, vectrex_via_w)
	AM_RANGE(0xe000, 0xffff) AM_ROM
ADDRESS_MAP_END

/* ----- input ports ----- */

INPUT_PORTS_START(vectrex)
	PORT_START("CONTR1X")
	PORT_BIT(0xff, 0x80, AD_STICK_X) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(50) PORT_KEYDELTA(30) PORT_PLAYER(1)
	PORT_START("CONTR1Y")
	PORT_BIT(0xff, 0x80, AD_STICK_Y) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(50) PORT_KEYDELTA(30) PORT_REVERSE PORT_PLAYER(1)
	PORT_START("CONTR2X")
	PORT_BIT(0xff, 0x80, AD_STICK_X) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(50) PORT_KEYDELTA(30) PORT_PLAYER(2)
	PORT_START("CONTR2Y")
	PORT_BIT(0xff, 0x80, AD_STICK_Y) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(50) PORT_KEYDELTA(30) PORT_REVERSE PORT_PLAYER(2)

	PORT_START("BUTTONS")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, BUTTON2) PORT_PLAYER(1)
	PORT_BIT(0x04, 0x04, BUTTON3) PORT_PLAYER(1)
	PORT_BIT(0x08, 0x08, BUTTON4) PORT_PLAYER(1)
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(2)
	PORT_BIT(0x20, 0x20, BUTTON2) PORT_PLAYER(2)
	PORT_BIT(0x40, 0x40, BUTTON3) PORT_PLAYER(2)
	PORT_BIT(0x80, 0x80, BUTTON4) PORT_PLAYER(2)

	PORT_START("3DCONF")
	PORT_CONFNAME(0x01, 0x00, "3D Imager")
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x01, "On")
	PORT_CONFNAME(0x02, 0x00, "Separate images")
	PORT_CONFSETTING(0x00, "No")
	PORT_CONFSETTING(0x02, "Yes")
	PORT_CONFNAME(0x1c, 0x10, "Left eye")
	PORT_CONFSETTING(0x00, "Black")
	PORT_CONFSETTING(0x04, "Red")
	PORT_CONFSETTING(0x08, "Green")
	PORT_CONFSETTING(0x0c, "Blue")
	PORT_CONFSETTING(0x10, "Color")
	PORT_CONFNAME(0xe0, 0x80, "Right eye")
	PORT_CONFSETTING(0x00, "Black")
	PORT_CONFSETTING(0x20, "Red")
	PORT_CONFSETTING(0x40, "Green")
	PORT_CONFSETTING(0x60, "Blue")
	PORT_CONFSETTING(0x80, "Color")

	PORT_START("LPENCONF")
	PORT_CONFNAME(0x03, 0x00, "Lightpen")
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x01, "left port")
	PORT_CONFSETTING(0x02, "right port")
	PORT_BIT(0x10, 0x00, BUTTON5) PORT_PLAYER(1) PORT_CODE(INPUT_CODE(DEVICE_CLASS_MOUSE, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, ITEM_ID_BUTTON1))

	PORT_START("LPENY")
	PORT_BIT(0xff, 0x80, LIGHTGUN_X) PORT_CROSSHAIR(Y, 1.0, 0.0, 0) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(35) PORT_KEYDELTA(1) PORT_PLAYER(1)
	PORT_START("LPENX")
	PORT_BIT(0xff, 0x80, LIGHTGUN_Y) PORT_CROSSHAIR(X, 1.0, 0.0, 0) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(35) PORT_KEYDELTA(1) PORT_REVERSE PORT_PLAYER(1)
INPUT_PORTS_END

INPUT_PORTS_START(raaspec)
	PORT_START("LPENCONF")
	PORT_START("LPENY")
	PORT_START("LPENX")
	PORT_START("3DCONF")

	PORT_START("BUTTONS")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, BUTTON2) PORT_PLAYER(1)
	PORT_BIT(0x04, 0x04, BUTTON3) PORT_PLAYER(1)
	PORT_BIT(0x08, 0x08, BUTTON4) PORT_PLAYER(1)
	PORT_BIT(0x10, 0x10, BUTTON5) PORT_PLAYER(1)
	PORT_BIT(0x20, 0x20, BUTTON6) PORT_PLAYER(1)
	PORT_BIT(0x40, 0x40, BUTTON7) PORT_PLAYER(1)
	PORT_BIT(0x80, 0x80, BUTTON8) PORT_PLAYER(1)

	PORT_START("COIN")
	PORT_BIT(0x40, 0x00, COIN1)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(vectrex_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6809_get_info, 1500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vectrex_map)

	MCONFIG_SCREEN_ADD("screen", VECTOR)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(400, 300)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 399, 0, 299)
	MCONFIG_VIDEO_START(vectrex_video_start)
	MCONFIG_VIDEO_UPDATE(vectrex_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)
	MCONFIG_SOUND_ADD("ay8912", SOUND_AY8912, 1500000)
	MCONFIG_SOUND_CONFIG(vectrex_ay_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.2)

	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, 0)
	MCONFIG_DEVICE_CONFIG(vectrex_via_intf)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin,gam,vec")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(vectrex_cart_load)
MCONFIG_END

MCONFIG_START(raaspec_machine_config)
	MCONFIG_INCLUDE(vectrex_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, raaspec_map)
	MCONFIG_NVRAM_HANDLER(nvram_generic_fill_00)
	MCONFIG_VIDEO_START(raaspec_video_start)

	MCONFIG_DEVICE_REMOVE("via6522_0")
	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, 0)
	MCONFIG_DEVICE_CONFIG(raaspec_via_intf)

	MCONFIG_DEVICE_REMOVE("cart")
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(vectrex)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("system.img", 0xe000, 0x2000, CRC(ba13fb57))
ROM_END

ROM_START(raaspec)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("spectrum.bin", 0x0000, 0x8000, CRC(20af7f3f))
	ROM_LOAD("system.img", 0xe000, 0x2000, CRC(ba13fb57))
ROM_END

/* ----- system records ----- */

extern const game_driver driver_vectrex;
// The cartridge slot is optional. The ROM set fills only E000-FFFF, since 0xE000 + 0x2000 =
// 0x10000, and leaves the cartridge area at 0xFF. The 6809 takes its reset vector from FFFE,
// inside system.img, so the console can start with an empty slot. The initialiser matters because
// the state is one global shared by both machines, and values from an earlier run would otherwise
// carry over. ORIENT_270 turns the 400 x 300 screen into an upright picture.
const game_driver driver_vectrex = { "src/drux/drivers/vectrex.cpp", "0", "vectrex", "Vectrex", "1982",
	                                 "General Consumer Electronics", vectrex_machine_config, INPUT_PORTS_NAME(vectrex),
	                                 vectrex_driver_init, ROM_NAME(vectrex), "0", ORIENT_270 };

// A const object at namespace scope has internal linkage in C++ by default. Declaring it extern
// first lets code outside this source refer to the record by name.
extern const game_driver driver_raaspec;
// Naming vectrex as parent marks this as a variant, and both sets list system.img with the same
// checksum. The program is loaded as ROM at 0000-7FFF, so the configuration drops the cartridge
// slot. Screen updates still use the Vectrex routine, which reads 3DCONF and LPENCONF; the raaspec
// ports therefore define those tags without any fields, and removing them would break the lookup.
const game_driver driver_raaspec = { "src/drux/drivers/vectrex.cpp", "vectrex", "raaspec", "Spectrum I+", "1984", "",
	                                 raaspec_machine_config, INPUT_PORTS_NAME(raaspec), vectrex_driver_init,
	                                 ROM_NAME(raaspec), "0", ORIENT_270 };
