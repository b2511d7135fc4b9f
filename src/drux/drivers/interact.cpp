// interact.cpp - the Interact Family Computer and the Hector 1: the Hector
// design without the high-resolution page, on an 8080 or a slow Z80.
#include "drux/drivers/hec2hrp.h"

#include "emu/cpu/i8085/i8085.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/machine/generic.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/video.h"

// clang-format off
static ADDRESS_MAP_START(interact_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x3800, 0x3807) AM_READWRITE(hector_keyboard_r, hector_keyboard_w)
	AM_RANGE(0x3000, 0x3000) AM_READWRITE(hector_cassette_r, hector_sn_3000_w)
	AM_RANGE(0x2800, 0x2803) AM_WRITE(hector_sn_2800_w)
	AM_RANGE(0x2000, 0x2003) AM_WRITE(hector_sn_2000_w)
	AM_RANGE(0x1800, 0x1800) AM_WRITE(hector_color_b_w)
	AM_RANGE(0x1000, 0x1000) AM_WRITE(hector_color_a_w)
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0x49ff) AM_RAM AM_BASE_GENERIC(videoram)
	AM_RANGE(0x4a00, 0xffff) AM_RAM
ADDRESS_MAP_END
// clang-format on

#define INTERACT_CONFIG(name, cpu, clock) \
	HECTOR_MACHINE(name, cpu, clock, interact_mem, , interact, 60, 2500, 256, 79, 112, 77, video_update_interact)

INTERACT_CONFIG(interact_machine_config, i8080_get_info, 2000000)
INTERACT_CONFIG(hector1_machine_config, z80_get_info, 1750000)

#undef INTERACT_CONFIG

// clang-format off
ROM_START(interact)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("interact.rom", 0x0000, 0x0800, CRC(1aa50444))
ROM_END

ROM_START(hector1)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("hector1.rom", 0x0000, 0x1000, CRC(3be6628b))
ROM_END
// clang-format on

extern const game_driver driver_interact;
// The parent "0" marks a machine that is no clone. The keys come from the Hector's port list, and
// the null after it means that no driver initialisation runs. The ROM set fills only the first
// 0x0800 bytes of its region; the rest keeps the 0xff fill.
const game_driver driver_interact = { "src/drux/drivers/interact.cpp", "0", "interact", "Interact Family Computer",
	                                  "1979", "Interact", interact_machine_config, INPUT_PORTS_NAME(hector), nullptr,
	                                  ROM_NAME(interact), nullptr, GAME_IMPERFECT_SOUND };
// A const object at namespace scope has internal linkage in C++ unless it was first declared
// extern. Without this line other source files could not link to the record.
extern const game_driver driver_hector1;
// The parent field has to repeat the short name of the Interact's record. Both machines share the
// memory map, screen and keys; this one differs in its Z80 at 1750000 Hz and in a ROM of 0x1000
// bytes, twice the size.
const game_driver driver_hector1 = { "src/drux/drivers/interact.cpp", "interact", "hector1", "Hector 1", "1983",
	                                 "Micronique", hector1_machine_config, INPUT_PORTS_NAME(hector), nullptr,
	                                 ROM_NAME(hector1), nullptr, GAME_IMPERFECT_SOUND };
