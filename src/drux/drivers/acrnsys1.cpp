// acrnsys1.cpp - the Acorn System 1: a 6502 trainer whose INS8154 drives a
// row of seven-segment digits and a hexadecimal keypad. Port A's low three
// bits select a digit and a keypad column through a 74145; port B lights
// the segments of that digit, and the column's keys read back on port A.
//
// Its files:
//   chips   src/emu/machine/ins8154.*, src/emu/machine/ttl74145.*
//   tests   tests/drux/drivers/test_acrnsys1.cpp
#include "emu/cpu/m6502/m6502.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/ins8154.h"
#include "emu/machine/ttl74145.h"
#include "emu/output.h"
#include "emu/romload.h"

#include <cstdio>

namespace {

running_device *decoder(running_device *device)
{
	return machine_find_device(device->machine, "ic8_7445");
}

// The keypad column of the selected decoder line; all high for none.
uint8_t acrnsys1_ins8154_b1_port_a_r(running_device *device, uint32_t)
{
	static const char *const columns[8] = { "keyboard_0", "keyboard_1", "keyboard_2", "keyboard_3",
		                                    "keyboard_4", "keyboard_5", "keyboard_6", "keyboard_7" };
	const uint16_t line = ttl74145_read(decoder(device));
	for (int n = 0; n < 8; n++)
		if (line == (1u << n))
			return uint8_t(input_port_read(device->machine, columns[n]));
	return 0xff;
}

void acrnsys1_ins8154_b1_port_a_w(running_device *device, uint32_t, uint8_t data)
{
	ttl74145_w(decoder(device), 0, data & 7);
}

// The segments of the digit that the decoder selects ("digit1" ... "digit128").
void acrnsys1_led_segment_w(running_device *device, uint32_t, uint8_t data)
{
	const uint16_t line = ttl74145_read(decoder(device));
	if (line == 0)
		return;
	char name[16];
	std::snprintf(name, sizeof(name), "digit%u", unsigned(line));
	output_store_value(name, data);
}

const ins8154_interface acrnsys1_ins8154_b1 = { DEVCB_HANDLER(acrnsys1_ins8154_b1_port_a_r),
	                                            DEVCB_HANDLER(acrnsys1_ins8154_b1_port_a_w), DEVCB_NULL,
	                                            DEVCB_HANDLER(acrnsys1_led_segment_w), DEVCB_NULL };

} // anonymous namespace

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(acrnsys1_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_RAM
	AM_RANGE(0x0e00, 0x0e7f) AM_MIRROR(0x100) AM_DEVREADWRITE("b1", ins8154_r, ins8154_w)
	AM_RANGE(0x0e80, 0x0eff) AM_MIRROR(0x100) AM_RAM
	AM_RANGE(0xf800, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define SYS1KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define SYS1COLUMN(tag, k3, i3, k4, i4, k5, i5) \
	PORT_START(tag) \
	PORT_BIT(0xc7, 0xc7, UNUSED) \
	SYS1KEY(0x08, k3, i3) SYS1KEY(0x10, k4, i4) SYS1KEY(0x20, k5, i5)

// clang-format off
INPUT_PORTS_START(acrnsys1)
	SYS1COLUMN("keyboard_0", "8", 8, "M", M, "0", 0)
	SYS1COLUMN("keyboard_1", "9", 9, "G", G, "1", 1)
	SYS1COLUMN("keyboard_2", "A", A, "P", P, "2", 2)
	SYS1COLUMN("keyboard_3", "B", B, "S", S, "3", 3)
	SYS1COLUMN("keyboard_4", "C", C, "L", L, "4", 4)
	SYS1COLUMN("keyboard_5", "D", D, "R", R, "5", 5)
	SYS1COLUMN("keyboard_6", "E", E, "\xe2\x86\x91", UP, "6", 6)
	SYS1COLUMN("keyboard_7", "F", F, "\xe2\x86\x93", DOWN, "7", 7)

	PORT_START("reset")
	SYS1KEY(0x01, "RST", F12)
	PORT_START("switch")
	SYS1KEY(0x01, "Switch", F11)
	PORT_START("config")
	PORT_CONFNAME(0x03, 0x00, "Switch connected to")
	PORT_CONFSETTING(0x00, "IRQ")
	PORT_CONFSETTING(0x01, "NMI")
	PORT_CONFSETTING(0x02, "RST")
INPUT_PORTS_END
// clang-format on

#undef SYS1COLUMN
#undef SYS1KEY

/* ----- layout ----- */

static const char acrnsys1_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"digit\" defstate=\"0\">\n"
	"\t\t<led7seg><color red=\"1.0\" green=\"0\" blue=\"0\" /></led7seg>\n"
	"\t</element>\n"
	"\t<element name=\"background\">\n"
	"\t\t<rect><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" />"
	"<color red=\"0\" green=\"0\" blue=\"0\" /></rect>\n"
	"\t</element>\n"
	"\t<view name=\"LEDs only\">\n"
	"\t\t<bezel element=\"background\"><bounds left=\"0\" top=\"0\" right=\"406\" bottom=\"69\" /></bezel>\n"
	"\t\t<bezel name=\"digit1\" element=\"digit\"><bounds left=\"10\" top=\"10\" right=\"44\" bottom=\"59\" /></bezel>\n"
	"\t\t<bezel name=\"digit2\" element=\"digit\"><bounds left=\"54\" top=\"10\" right=\"88\" bottom=\"59\" /></bezel>\n"
	"\t\t<bezel name=\"digit4\" element=\"digit\"><bounds left=\"98\" top=\"10\" right=\"132\" bottom=\"59\" /></bezel>\n"
	"\t\t<bezel name=\"digit8\" element=\"digit\"><bounds left=\"142\" top=\"10\" right=\"176\" bottom=\"59\" /></bezel>\n"
	"\t\t<bezel name=\"digit16\" element=\"digit\"><bounds left=\"186\" top=\"10\" right=\"220\" bottom=\"59\" /></bezel>\n"
	"\t\t<bezel name=\"digit32\" element=\"digit\"><bounds left=\"230\" top=\"10\" right=\"264\" bottom=\"59\" /></bezel>\n"
	"\t\t<bezel name=\"digit64\" element=\"digit\"><bounds left=\"274\" top=\"10\" right=\"308\" bottom=\"59\" /></bezel>\n"
	"\t\t<bezel name=\"digit128\" element=\"digit\"><bounds left=\"318\" top=\"10\" right=\"352\" bottom=\"59\" /></bezel>\n"
	"\t\t<bezel name=\"digit256\" element=\"digit\"><bounds left=\"362\" top=\"10\" right=\"396\" bottom=\"59\" /></bezel>\n"
	"\t</view>\n"
	"</voxalayout>\n";

/* ----- machine configuration ----- */

MCONFIG_START(acrnsys1_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 1008000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, acrnsys1_map)
	MCONFIG_DEFAULT_LAYOUT(acrnsys1_layout)
	MCONFIG_DEVICE_ADD("b1", INS8154, 0)
	MCONFIG_DEVICE_CONFIG(acrnsys1_ins8154_b1)
	MCONFIG_DEVICE_ADD("ic8_7445", TTL74145, 0)
MCONFIG_END

/* ----- ROM set ----- */

// The monitor appears four times in F800-FFFF. No hash of it is known here.
ROM_START(acrnsys1)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("acrnsys1.bin", 0xfe00, 0x0200, NO_DUMP)
	ROM_COPY("maincpu", 0xfe00, 0xf800, 0x0200)
	ROM_COPY("maincpu", 0xfe00, 0xfa00, 0x0200)
	ROM_COPY("maincpu", 0xfe00, 0xfc00, 0x0200)
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_acrnsys1;
const game_driver driver_acrnsys1 = { "src/drux/drivers/acrnsys1.cpp", "0", "acrnsys1", "System 1", "1978", "Acorn",
	                                  acrnsys1_machine_config, INPUT_PORTS_NAME(acrnsys1), nullptr,
	                                  ROM_NAME(acrnsys1), nullptr, GAME_NO_SOUND | GAME_NOT_WORKING };
