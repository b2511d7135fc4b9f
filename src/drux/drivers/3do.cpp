// 3do.cpp - the 3DO Interactive Multiplayer, as far as it goes: an ARM with
// DRAM, VRAM and the BIOS, and the custom chips (CLIO, MADAM), the SVF area,
// the non-volatile area and the area at 3180000 as register stores. Every
// access to them is logged with the CPU's PC; nothing is drawn or played.
//
//   0000000-01FFFFF  DRAM, or the BIOS until the first write to 3180000
//   0200000-02FFFFF  VRAM
//   3000000-30FFFFF  BIOS
//   3140000-315FFFF  non-volatile area: reads 0
//   3180000-31FFFFF  writing word 0 puts the DRAM at 0; reads 0
//   3200000-320FFFF  SVF: one colour word where (word & 3800) = 800
//   3300000-33FFFFF  MADAM      3400000-34FFFFF  CLIO
//
// Its files:
//   tests   tests/drux/drivers/test_3do.cpp
#include "drux/devices/chd_cd.h"
#include "emu/cpu/arm7/arm7.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

#include <algorithm>
#include <cstring>

// Builds a machine whose custom chips are little more than logged register stores. Start allocates
// the DRAM and a boot image; reset fills the image from the BIOS region, shows it at address 0 and
// presets the registers, so start has to run first. From then on each CPU access reaches a
// handler, which finds the shared state through the address space's machine. A write to word 0 of
// the 03180000 area swaps the DRAM in, and only another reset brings the BIOS back. Handler
// offsets count 32-bit words, not bytes.
#define _3DO_DRAM_SIZE 0x200000

// One instance per machine, kept in driver_data. The two buffers allocated at start belong to the
// machine's resource pool, so nothing here frees them.
struct _3do_state
{
	DRIVER_STATE_ALLOC(_3do_state)

	uint32_t *dram;
	// Set by the address map through AM_BASE_MEMBER, not by the start routine.
	uint32_t *vram;
	uint32_t *boot_image;          // bank1 until the first write at 03180000: the BIOS repeated over the bank's 2 MB

	// Covers word offsets 00-22. The mapped range is far larger, so the handlers index it only
	// with offsets they have matched in a switch.
	uint32_t clio[0x23];
	uint32_t clio_0d;              // the counter behind CLIO word 0D, kept across resets
	uint32_t madam[0x200];         // word offsets 000-1FF; the arrays are slices of it
	// The single word behind the whole colour block of the SVF area; the last write wins.
	uint32_t svf_colour;
};

static _3do_state *_3do_get_state(running_machine *machine)
{
	return static_cast<_3do_state *>(machine->driver_data);
}

// The program counter for the log lines. It looks the CPU up by tag at each call, so the tag must
// match the one in the machine configuration.
static uint32_t _3do_pc(address_space *space)
{
	return uint32_t(device_get_info_int(machine_find_device(space->machine, "maincpu"), CPUINFO_REGISTER + REG_GENPC));
}

/* ----- the areas that only log ----- */

static uint32_t _3do_nvarea_r(address_space *space, offs_t offset, uint32_t)
{
	// The logged offset is in words, as in the other areas except SVF, which logs bytes.
	logerror("%08X: NVRAM read offset = %08X\n", _3do_pc(space), offset);
	return 0;
}

// The data is logged and dropped, so a later read still gives 0.
static void _3do_nvarea_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	logerror("%08X: NVRAM write offset = %08X, data = %08X, mask = %08X\n", _3do_pc(space), offset, data, mem_mask);
}

static uint32_t _3do_unk_318_r(address_space *space, offs_t offset, uint32_t)
{
	logerror("%08X: UNK_318 read offset = %08X\n", _3do_pc(space), offset);
	return 0;
}

static void _3do_unk_318_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	logerror("%08X: UNK_318 write offset = %08X, data = %08X, mask = %08X\n", _3do_pc(space), offset, data, mem_mask);
	// The data does not matter, only the offset. Entry 0 of bank1 is the DRAM, configured at
	// reset; writes to other offsets are only logged.
	if (offset == 0)
		memory_set_bank(space->machine, "bank1", 0);
}

static uint32_t _3do_svf_r(address_space *space, offs_t offset, uint32_t)
{
	logerror("%08X: SVF read offset = %08X\n", _3do_pc(space), offset * 4);
	// Bits 11-13 of the word offset pick one of eight blocks, and only the second answers: words
	// 800-FFF, which are bytes 03202000-03203FFF. Every word in it reads the same colour.
	return (offset & 0x3800) == 0x800 ? _3do_get_state(space->machine)->svf_colour : 0;
}

static void _3do_svf_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	logerror("%08X: SVF write offset = %08X, data = %08X, mask = %08X\n", _3do_pc(space), offset * 4, data, mem_mask);
	if ((offset & 0x3800) == 0x800)
		_3do_get_state(space->machine)->svf_colour = data;
}

/* ----- MADAM ----- */

static uint32_t _3do_madam_r(address_space *space, offs_t offset, uint32_t)
{
	logerror("%08X: MADAM read offset = %08X\n", _3do_pc(space), offset);
	const uint32_t *madam = _3do_get_state(space->machine)->madam;
	// Single registers are matched first, then the ranges. Reads have no side effect beyond the
	// log line.
	switch (offset)
	{
	case 0x000: case 0x002: case 0x003: case 0x008: case 0x009: case 0x00a: case 0x010: case 0x044:
	case 0x1fc: case 0x1fe:
		return madam[offset];
	// Word 048 shows what was written to 04A; a write to 048 itself is ignored.
	case 0x048:
		return madam[0x04a];
	}
	if (offset >= 0x04c && offset <= 0x057)
		return madam[offset];
	// arrays A and B read in 16-bit halves: even offsets the low half
	if ((offset >= 0x060 && offset <= 0x07f) || (offset >= 0x080 && offset <= 0x09f))
	{
		// The 32 read offsets of each array cover 16 stored words. After 12345678 is written to
		// 061, offset 062 gives (2 >> 1) = 1, hence word 061 and its low half 5678, and offset 063
		// gives the high half 1234.
		const uint32_t base = offset < 0x080 ? 0x060 : 0x080;
		const uint32_t word = madam[base + ((offset - base) >> 1)];
		return (offset & 1) ? word >> 16 : word & 0xffff;
	}
	if ((offset >= 0x0c0 && offset <= 0x0ff) || (offset >= 0x100 && offset <= 0x17f) ||
	    (offset >= 0x180 && offset <= 0x1a7))
		return madam[offset];
	// Reached by unlisted offsets and by registers that can be written but not read back, such as
	// 001.
	return 0;
}

static void _3do_madam_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	logerror("%08X: MADAM write offset = %08X, data = %08X, mask = %08X\n", _3do_pc(space), offset, data, mem_mask);
	uint32_t *madam = _3do_get_state(space->machine)->madam;
	// Offset 000 is not in the list, so the value preset at reset cannot be changed by the
	// machine.
	switch (offset)
	{
	case 0x001: case 0x002: case 0x003: case 0x008: case 0x009: case 0x044: case 0x04a:
		madam[offset] = data;
		return;
	// A write here also raises the flag in 010, just as a write to 010 does.
	case 0x00a:
		madam[offset] = data;
		madam[0x010] = 1;
		return;
	// Stores 1 whatever the data is; once set, the flag stays until reset.
	case 0x010:
		madam[0x010] = 1;
		return;
	// 1FC sets bits and 1FD clears them in the same word: 5 written to 1FC and then 4 to 1FD
	// leaves 1. The word for 1FD itself is not used.
	case 0x1fc:
		madam[0x1fc] |= data;
		return;
	case 0x1fd:
		madam[0x1fc] &= ~data;
		return;
	}
	if (offset >= 0x04c && offset <= 0x057)
		madam[offset] = data;
	else if (offset >= 0x060 && offset <= 0x06f)
		madam[0x060 + (offset & 0x0f)] = data;
	else if (offset >= 0x080 && offset <= 0x08f)
		madam[0x080 + (offset & 0x0f)] = data;
	else if ((offset >= 0x0c0 && offset <= 0x0ff) || (offset >= 0x100 && offset <= 0x17f))
		madam[offset] = data;
	else if (offset >= 0x180 && offset <= 0x1a7)
	{
		madam[offset] = data;
		// Besides being stored, the data sets the same bits in 1FC. They stay set when the
		// register is later overwritten and go only through 1FD or a reset.
		madam[0x1fc] |= data;
	}
}

/* ----- CLIO ----- */

static uint32_t _3do_clio_r(address_space *space, offs_t offset, uint32_t)
{
	logerror("%08X: CLIO read offset = %08X\n", _3do_pc(space), offset);
	_3do_state *state = _3do_get_state(space->machine);
	// Only these offsets read back. The words 10-1B that the write handler keeps are not among
	// them and read 0.
	switch (offset)
	{
	case 0x00: case 0x08: case 0x09: case 0x0a: case 0x0c: case 0x0e: case 0x0f: case 0x20: case 0x21: case 0x22:
		return state->clio[offset];
	case 0x0d:
	{
		// Successive reads give 0, 4, 12, 0 and so on. Each read moves the counter, so even a read
		// made for inspection changes what the program sees next. What is written to 0D is stored
		// but does not affect this.
		static const uint32_t cycle[3] = { 0, 4, 12 };
		const uint32_t value = cycle[state->clio_0d];
		state->clio_0d = (state->clio_0d + 1) % 3;
		return value;
	}
	}
	return 0;
}

// The pairs 10/11 ... 1A/1B set and clear the bits of one word each.
static void _3do_clio_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	logerror("%08X: CLIO write offset = %08X, data = %08X, mask = %08X\n", _3do_pc(space), offset, data, mem_mask);
	uint32_t *clio = _3do_get_state(space->machine)->clio;
	switch (offset)
	{
	// 16 and 17 are plain stores here, unlike the set and clear pairs around them.
	case 0x01: case 0x02: case 0x03: case 0x08: case 0x09: case 0x0a: case 0x0b: case 0x0c: case 0x0d: case 0x0e:
	case 0x16: case 0x17: case 0x20: case 0x21: case 0x22:
		clio[offset] = data;
		break;
	case 0x10: case 0x12: case 0x14: case 0x18: case 0x1a:
		clio[offset] |= data;
		break;
	// The odd offset clears bits in the word before it: 6 written to 10 and then 2 to 11 leaves 4
	// in word 10.
	case 0x11: case 0x13: case 0x15: case 0x19: case 0x1b:
		clio[offset - 1] &= ~data;
		break;
	}
}

/* ----- start and reset ----- */

static void _3do_machine_start(running_machine *machine)
{
	// Sizes are divided by 4 because the pool counts 32-bit elements. Both buffers are as large as
	// bank1's range, so either can stand behind it.
	_3do_state *state = _3do_get_state(machine);
	state->dram = resource_pool_alloc_array_clear<uint32_t>(machine, _3DO_DRAM_SIZE / 4, __FILE__, __LINE__);
	state->boot_image = resource_pool_alloc_array_clear<uint32_t>(machine, _3DO_DRAM_SIZE / 4, __FILE__, __LINE__);
	// Cleared here and not at reset, which is what lets the sequence carry on across resets.
	state->clio_0d = 0;
}

static void _3do_machine_reset(running_machine *machine)
{
	_3do_state *state = _3do_get_state(machine);
	uint8_t *bios = memory_region_base(machine, "user1");
	// The BIOS at 03000000 is read straight from the ROM region, so it stays visible whichever
	// entry bank1 shows.
	memory_set_bankptr(machine, "bank2", bios);
	memory_configure_bank(machine, "bank1", 0, 1, state->dram, 0);
	// the BIOS region is smaller than the bank's range: mirrored over it
	const uint32_t bios_size = memory_region_size(machine, "user1");
	uint8_t *boot = reinterpret_cast<uint8_t *>(state->boot_image);
	// A 1 MB BIOS is copied twice, to 000000 and 100000. The size test keeps an empty region from
	// looping for ever, as the step would be 0, and std::min trims a last copy that would run past
	// the buffer.
	for (uint32_t at = 0; bios_size != 0 && at < _3DO_DRAM_SIZE; at += bios_size)
		std::memcpy(boot + at, bios, std::min(bios_size, _3DO_DRAM_SIZE - at));
	memory_configure_bank(machine, "bank1", 1, 1, boot, 0);
	// Both entries have to be configured before one is selected. Entry 1 makes the CPU start in
	// the BIOS at address 0.
	memory_set_bank(machine, "bank1", 1);
	std::memset(state->madam, 0, sizeof(state->madam));
	// The presets must follow the memset that clears the array. This one and CLIO word 00 are
	// read-only to the machine, while CLIO word 0A can be overwritten.
	state->madam[0] = 0x01020000;
	std::memset(state->clio, 0, sizeof(state->clio));
	state->clio[0] = 0x02022000;
	state->clio[0x0a] = 0x40;
	state->svf_colour = 0;
}

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(_3do_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x001fffff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x00200000, 0x002fffff) AM_RAM AM_BASE_MEMBER(_3do_state, vram)
	AM_RANGE(0x03000000, 0x030fffff) AM_READ_BANK("bank2")
	AM_RANGE(0x03140000, 0x0315ffff) AM_READWRITE(_3do_nvarea_r, _3do_nvarea_w)
	AM_RANGE(0x03180000, 0x031fffff) AM_READWRITE(_3do_unk_318_r, _3do_unk_318_w)
	AM_RANGE(0x03200000, 0x0320ffff) AM_READWRITE(_3do_svf_r, _3do_svf_w)
	AM_RANGE(0x03300000, 0x033fffff) AM_READWRITE(_3do_madam_r, _3do_madam_w)
	AM_RANGE(0x03400000, 0x034fffff) AM_READWRITE(_3do_clio_r, _3do_clio_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(3do)
	PORT_START("P1")
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x20, 0x20, BUTTON2) PORT_PLAYER(1)
	PORT_BIT(0x40, 0x40, BUTTON3) PORT_PLAYER(1)
	PORT_BIT(0x80, 0x80, START1)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(_3do_machine_config)
	MCONFIG_DRIVER_DATA(_3do_state::alloc)
	MCONFIG_CPU_ADD("maincpu", arm7_get_info, 12500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, _3do_mem)

	MCONFIG_MACHINE_START(_3do_machine_start)
	MCONFIG_MACHINE_RESET(_3do_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_REFRESH_PERIOD(17058301079283552LL)
	MCONFIG_SCREEN_VBLANK_TIME(1491790588682592LL)
	MCONFIG_SCREEN_SIZE(1592, 263)
	MCONFIG_SCREEN_VISIBLE_AREA(254, 1533, 22, 261)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)

	MCONFIG_CDROM_ADD("cdrom")
MCONFIG_END

MCONFIG_START(_3do_pal_machine_config)
	MCONFIG_INCLUDE(_3do_machine_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_SIZE(640, 625)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: each file loads with a warning.
#define _3DO_BIOS_COMMON                                                                               \
	ROM_SYSTEM_BIOS(0, "panafz10", "Panasonic FZ-10 R.E.A.L. 3DO Interactive Multiplayer")             \
	ROMX_LOAD("panafz10.bin", 0x000000, 0x100000, NO_DUMP, ROM_BIOS(1))                                \
	ROM_SYSTEM_BIOS(1, "goldstar", "Goldstar 3DO Interactive Multiplayer v1.01m")                      \
	ROMX_LOAD("goldstar.bin", 0x000000, 0x100000, NO_DUMP, ROM_BIOS(2))                                \
	ROM_SYSTEM_BIOS(2, "panafz1", "Panasonic FZ-1 R.E.A.L. 3DO Interactive Multiplayer")               \
	ROMX_LOAD("panafz1.bin", 0x000000, 0x100000, NO_DUMP, ROM_BIOS(3))

ROM_START(3do)
	ROM_REGION32_BE(0x100000, "user1", 0)
	_3DO_BIOS_COMMON
	ROM_SYSTEM_BIOS(3, "gsalive2", "Goldstar 3DO Alive II")
	ROMX_LOAD("gsalive2.bin", 0x000000, 0x100000, NO_DUMP, ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "sanyotry", "Sanyo TRY 3DO Interactive Multiplayer")
	ROMX_LOAD("sanyotry.bin", 0x000000, 0x100000, NO_DUMP, ROM_BIOS(5))
ROM_END

ROM_START(3do_pal)
	ROM_REGION32_BE(0x100000, "user1", 0)
	_3DO_BIOS_COMMON
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_3do;
// The extern declaration before it gives the const record external linkage; without it other
// source files could not refer to it.
const game_driver driver_3do = { "src/drux/drivers/3do.cpp", "0", "3do", "3DO (NTSC)", "1991", "3DO",
	                             _3do_machine_config, INPUT_PORTS_NAME(3do), nullptr,
	                             ROM_NAME(3do), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
extern const game_driver driver_3do_pal;
// A clone of 3do with its own screen timing and a ROM set offering three BIOS choices instead of
// five. The input ports are shared.
const game_driver driver_3do_pal = { "src/drux/drivers/3do.cpp", "3do", "3do_pal", "3DO (PAL)", "1991", "3DO",
	                                 _3do_pal_machine_config, INPUT_PORTS_NAME(3do), nullptr,
	                                 ROM_NAME(3do_pal), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
