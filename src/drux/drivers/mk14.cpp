// mk14.cpp - the Science of Cambridge MK-14: an SC/MP II on a 12-bit bus
// with its SCIOS monitor, RAM, an INS8154 RAM-I/O chip and eight
// seven-segment digits over a 20-key keypad.
//
//   000-1FF ROM, 800-87F RAM, 880-8FF INS8154 (each mirrored at 0x200,
//   0x400, 0x600), 900-9FF keypad and digits (mirror 0x400), B00-BFF and
//   F00-FFF RAM
//
// Its files:
//   tests  tests/drux/drivers/test_trainers.cpp
#include "drux/drivers/ledlayout.h"
#include "emu/cpu/scmp/scmp.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine/ins8154.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"

namespace {

const char *const mk14_lines[8] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };

uint8_t mk14_keyboard_r(address_space *space, offs_t offset)
{
	return offset < 8 ? uint8_t(input_port_read(space->machine, mk14_lines[offset])) : 0xff;
}

// Offset 0 drives the rightmost digit.
void mk14_display_w(address_space *, offs_t offset, uint8_t data)
{
	if (offset < 8)
		output_store_indexed_value("digit", int(7 - offset), data);
}

const ins8154_interface mk14_ins8154 = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

} // anonymous namespace

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
static ADDRESS_MAP_START(mk14_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_GLOBALMASK(0xfff)
	AM_UNMAP_HIGH
	AM_RANGE(0x000, 0x1ff) AM_MIRROR(0x600) AM_ROM
	AM_RANGE(0x800, 0x87f) AM_MIRROR(0x600) AM_RAM
	AM_RANGE(0x880, 0x8ff) AM_MIRROR(0x600) AM_DEVREADWRITE("ic8", ins8154_r, ins8154_w)
	AM_RANGE(0x900, 0x9ff) AM_MIRROR(0x400) AM_READWRITE(mk14_keyboard_r, mk14_display_w)
	AM_RANGE(0xb00, 0xbff) AM_RAM
	AM_RANGE(0xf00, 0xfff) AM_RAM
ADDRESS_MAP_END

INPUT_PORTS_START(mk14)
	PORT_START("LINE0")
	KEY(0x80, "0", 0) KEY(0x40, "8", 8) KEY(0x10, "A", A)
	PORT_START("LINE1")
	KEY(0x80, "1", 1) KEY(0x40, "9", 9) KEY(0x10, "B", B)
	PORT_START("LINE2")
	KEY(0x80, "2", 2) KEY(0x20, "GO", F1) KEY(0x10, "C", C)
	PORT_START("LINE3")
	KEY(0x80, "3", 3) KEY(0x20, "MEM", F2) KEY(0x10, "D", D)
	PORT_START("LINE4")
	KEY(0x80, "4", 4) KEY(0x20, "AB", F3)
	PORT_START("LINE5")
	KEY(0x80, "5", 5)
	PORT_START("LINE6")
	KEY(0x80, "6", 6) KEY(0x10, "E", E)
	PORT_START("LINE7")
	KEY(0x80, "7", 7) KEY(0x20, "TERM", F4) KEY(0x10, "F", F)
INPUT_PORTS_END
// clang-format on

#undef KEY

static const char mk14_layout[] = LED_LAYOUT_HEAD LED_LAYOUT_DIGIT(0, 100, 148) LED_LAYOUT_DIGIT(1, 148, 196)
	LED_LAYOUT_DIGIT(2, 196, 244) LED_LAYOUT_DIGIT(3, 244, 292) LED_LAYOUT_DIGIT(4, 292, 340)
	LED_LAYOUT_DIGIT(5, 340, 388) LED_LAYOUT_DIGIT(6, 388, 436) LED_LAYOUT_DIGIT(7, 436, 484) LED_LAYOUT_TAIL;

MCONFIG_START(mk14_machine_config)
	MCONFIG_CPU_ADD("maincpu", scmp_ins8060_get_info, 4433619)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mk14_mem)
	MCONFIG_DEFAULT_LAYOUT(mk14_layout)
	MCONFIG_DEVICE_ADD("ic8", INS8154, 0)
	MCONFIG_DEVICE_CONFIG(mk14_ins8154)
MCONFIG_END

ROM_START(mk14)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("scios.bin", 0x0000, 0x0200, "")
ROM_END

extern const game_driver driver_mk14;
const game_driver driver_mk14 = { "src/drux/drivers/mk14.cpp", "0", "mk14", "MK-14", "1977", "Science of Cambridge",
	                              mk14_machine_config, INPUT_PORTS_NAME(mk14), nullptr, ROM_NAME(mk14), nullptr,
	                              GAME_NO_SOUND };
