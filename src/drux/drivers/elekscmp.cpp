// elekscmp.cpp - the Elektor SC/MP board: an INS 8060 at 4 MHz, 1.5 KB of
// monitor ROM, 2 KB of RAM and eight seven-segment digits written from
// 0x700-0x707 (0x700 drives the rightmost, "digit7").
//
// Its files:
//   tests  tests/drux/drivers/test_elektor.cpp (ROM of tests/support/bkerom.h)
#include "drux/drivers/ledlayout.h"
#include "emu/cpu/scmp/scmp.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/output.h"
#include "emu/romload.h"

namespace {

void hex_display_w(address_space *, offs_t offset, uint8_t data)
{
	output_store_indexed_value("digit", int(7 - offset), data);
}

uint8_t keyboard_r(address_space *, offs_t)
{
	return 0;
}

} // namespace

// clang-format off
static ADDRESS_MAP_START(elekscmp_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_GLOBALMASK(0xfff)
	AM_UNMAP_HIGH
	AM_RANGE(0x000, 0x5ff) AM_ROM
	AM_RANGE(0x700, 0x707) AM_WRITE(hex_display_w)
	AM_RANGE(0x708, 0x70f) AM_READ(keyboard_r)
	AM_RANGE(0x800, 0xfff) AM_RAM
ADDRESS_MAP_END

INPUT_PORTS_START(elekscmp)
INPUT_PORTS_END
// clang-format on

static const char elekscmp_layout[] = LED_LAYOUT_HEAD LED_LAYOUT_DIGIT(0, 100, 148) LED_LAYOUT_DIGIT(1, 148, 196)
	LED_LAYOUT_DIGIT(2, 196, 244) LED_LAYOUT_DIGIT(3, 244, 292) LED_LAYOUT_DIGIT(4, 292, 340)
	LED_LAYOUT_DIGIT(5, 340, 388) LED_LAYOUT_DIGIT(6, 388, 436) LED_LAYOUT_DIGIT(7, 436, 484) LED_LAYOUT_TAIL;

MCONFIG_START(elekscmp_machine_config)
	MCONFIG_CPU_ADD("maincpu", scmp_ins8060_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, elekscmp_mem)
	MCONFIG_DEFAULT_LAYOUT(elekscmp_layout)
MCONFIG_END

// clang-format off
ROM_START(elekscmp)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("elbug.001", 0x0000, 0x0200, CRC(f733da28) BAD_DUMP)
	ROM_LOAD("elbug.002", 0x0200, 0x0200, CRC(529c0b88) BAD_DUMP)
	ROM_LOAD("elbug.003", 0x0400, 0x0200, CRC(13585ad1) BAD_DUMP)
ROM_END
// clang-format on

extern const game_driver driver_elekscmp;
const game_driver driver_elekscmp = { "src/drux/drivers/elekscmp.cpp", "0", "elekscmp", "Elektor SC/MP", "1977",
	                                  "Elektor Electronics", elekscmp_machine_config, INPUT_PORTS_NAME(elekscmp),
	                                  nullptr, ROM_NAME(elekscmp), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
