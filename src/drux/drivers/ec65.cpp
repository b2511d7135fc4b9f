// ec65.cpp - the Elektor EC-65 (6502) and EC-65K (65C816): an MC6845 drawing
// 80 x 25 characters of 8 x 8 from 2 KB of video RAM at 0xE800; the EC-65
// adds a 6821 PIA, a 6850 and a 6551 ACIA and two 6522 VIAs, none wired to
// anything. The EC-65K's map reaches neither the CRTC nor a video RAM.
//
// Its files:
//   tests  tests/drux/drivers/test_elektor.cpp (ROMs of tests/support/bkerom.h)
#include "drux/machine/6551acia.h"
#include "drux/video/blankscreen.h"
#include "emu/cpu/g65816/g65816.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/acia6850.h"
#include "emu/machine/pia6821.h"
#include "emu/machine/via6522.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

namespace {

// Runs two machines that share one display path but differ in CPU, address map and the source of
// video_ram. On the EC-65 the address map fills that pointer from E800-EFFF; on the EC-65K
// ec65k_machine_start aims it at an array inside the driver state. A screen update goes through
// mc6845_update to ec65_update_row, which turns character codes into font bytes, so the pointer
// has to be set before the first frame. The peripheral interfaces give the chips constant inputs
// or none at all.
const size_t EC65_VIDEO_RAM_SIZE = 0x800;

// video_ram owns nothing: it points either into the mapped RAM or at blank_video_ram in this same
// object, so it must not be freed. Whatever it points at must hold EC65_VIDEO_RAM_SIZE bytes,
// because the row routine masks its index to that size and checks nothing else.
struct ec65_state
{
	DRIVER_STATE_ALLOC(ec65_state)

	uint8_t *video_ram;
	// the EC-65K's video RAM: it has none on its map, and the row routine
	// draws from this blank one
	uint8_t blank_video_ram[EC65_VIDEO_RAM_SIZE];
};

// The cast is unchecked; it holds because both machine configurations name ec65_state::alloc as
// their driver data.
ec65_state *ec65_get_state(running_machine *machine)
{
	return static_cast<ec65_state *>(machine->driver_data);
}

// The cursor cell is solid on every line of its row; the video RAM's 2 KB
// wrap.
void ec65_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                     uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	const uint8_t *chargen = memory_region_base(device->machine, "chargen");
	// Fetched again for each row, so both machines can use this routine whichever buffer they draw
	// from.
	const uint8_t *video_ram = ec65_get_state(device->machine)->video_ram;
	crtc_text_row(bitmap, y, x_count, [&](int i) {
		// cursor_x is signed, so a negative value matches no column. The uint8_t cast keeps both
		// returns of the lambda the same type, which its deduced return type requires.
		if (i == cursor_x)
			return uint8_t(0xff);
		// The mask works as a wrap only because the size is a power of two: with ma = 0x7ff,
		// column 1 gives 0x800 and reads cell 0. A full page of 80 x 25 takes 2000 of the 2048
		// cells.
		const uint8_t code = video_ram[(ma + i) & (EC65_VIDEO_RAM_SIZE - 1)];
		return chargen[((code << 4) & 0xfff) | (ra & 0x0f)];
	});
}

uint32_t ec65_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	mc6845_update(machine_find_device(screen->machine, "mc6845"), bitmap, cliprect);
	return 0;
}

// The EC-65K's map has no AM_BASE_MEMBER entry, so without this step ec65_update_row would read
// through a pointer nobody set. E800 is ordinary RAM on that machine, and what a program stores
// there does not reach the screen.
void ec65k_machine_start(running_machine *machine)
{
	ec65_state *state = ec65_get_state(machine);
	state->video_ram = state->blank_video_ram;
}

uint8_t ec65_read_zero(running_device *, uint32_t)
{
	return 0x00;
}

int ec65_line_zero(running_device *)
{
	return 0;
}

uint8_t ec65_read_ff(running_device *, uint32_t)
{
	return 0xff;
}

void ec65_write_ignored(running_device *, uint32_t, uint8_t) {}

// The 8 is the width of a character in pixels: 80 columns fill the 640 of the included screen, and
// 25 rows of 8 lines its 200.
const mc6845_interface ec65_crtc = { "screen", 8, nullptr, ec65_update_row, nullptr, DEVCB_NULL,
	                                 DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, nullptr };

const pia6821_interface ec65_pia = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

const acia6850_interface ec65_acia = { 0, 0, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// Inputs with a handler here read as constant 0, while ec65_via_1 reads 0xff on its own and drops
// what is written to its two outputs.
const via6522_interface ec65_via_0 = { DEVCB_HANDLER(ec65_read_zero), DEVCB_NULL, DEVCB_LINE(ec65_line_zero),
	                                   DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                   DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

const via6522_interface ec65_via_1 = { DEVCB_NULL, DEVCB_HANDLER(ec65_read_ff), DEVCB_NULL, DEVCB_NULL,
	                                   DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(ec65_write_ignored),
	                                   DEVCB_HANDLER(ec65_write_ignored), DEVCB_NULL, DEVCB_NULL,
	                                   DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// Only the first 8 lines of each 16-byte character are decoded. The step of 8 * 16 bits has to
// agree with the shift by 4 in ec65_update_row: character 0x41 starts at bit 8320, which is byte
// 0x410. The screen itself is drawn from the raw region, not from this decoded set.
const gfx_layout ec65_charlayout = { 8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                 { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 16 };

const gfx_decode_entry ec65_gfxdecode[] = { { "chargen", 0, &ec65_charlayout, 0, 1, 0, 0 },
	                                        { nullptr, 0, nullptr, 0, 0, 0, 0 } };

} // namespace

// clang-format off
static ADDRESS_MAP_START(ec65_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xdfff) AM_RAM
	AM_RANGE(0xe000, 0xe003) AM_DEVREADWRITE("pia6821", pia6821_r, pia6821_w)
	AM_RANGE(0xe010, 0xe010) AM_DEVREADWRITE("acia6850", acia6850_stat_r, acia6850_ctrl_w)
	AM_RANGE(0xe011, 0xe011) AM_DEVREADWRITE("acia6850", acia6850_data_r, acia6850_data_w)
	AM_RANGE(0xe100, 0xe10f) AM_DEVREADWRITE("via6522_0", via_r, via_w)
	AM_RANGE(0xe110, 0xe11f) AM_DEVREADWRITE("via6522_1", via_r, via_w)
	AM_RANGE(0xe130, 0xe133) AM_DEVREADWRITE("acia6551", acia_6551_r, acia_6551_w)
	AM_RANGE(0xe140, 0xe140) AM_DEVWRITE("mc6845", mc6845_address_w)
	AM_RANGE(0xe141, 0xe141) AM_DEVREADWRITE("mc6845", mc6845_register_r, mc6845_register_w)
	AM_RANGE(0xe400, 0xe7ff) AM_RAM
	AM_RANGE(0xe800, 0xefff) AM_RAM AM_BASE_MEMBER(ec65_state, video_ram)
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(ec65k_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xefff) AM_RAM
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END

INPUT_PORTS_START(ec65)
INPUT_PORTS_END
// clang-format on

#define EC65_VIDEO \
	MCONFIG_INCLUDE(text_screen_640x200) \
	MCONFIG_GFXDECODE(ec65_gfxdecode) \
	MCONFIG_VIDEO_UPDATE(ec65_video_update) \
	MCONFIG_DEVICE_ADD("mc6845", MC6845, 2000000) \
	MCONFIG_DEVICE_CONFIG(ec65_crtc)

MCONFIG_START(ec65_machine_config)
	MCONFIG_DRIVER_DATA(ec65_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ec65_mem)
	EC65_VIDEO
	MCONFIG_DEVICE_ADD("pia6821", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(ec65_pia)
	MCONFIG_DEVICE_ADD("acia6850", ACIA6850, 0)
	MCONFIG_DEVICE_CONFIG(ec65_acia)
	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, 1000000)
	MCONFIG_DEVICE_CONFIG(ec65_via_0)
	MCONFIG_DEVICE_ADD("via6522_1", VIA6522, 1000000)
	MCONFIG_DEVICE_CONFIG(ec65_via_1)
	MCONFIG_ACIA6551_ADD("acia6551")
MCONFIG_END

MCONFIG_START(ec65k_machine_config)
	MCONFIG_DRIVER_DATA(ec65_state::alloc)
	MCONFIG_CPU_ADD("maincpu", g65816_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ec65k_mem)
	MCONFIG_MACHINE_START(ec65k_machine_start)
	EC65_VIDEO
MCONFIG_END

#undef EC65_VIDEO

// clang-format off
ROM_START(ec65)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("ec65.ic6", 0xf000, 0x1000, CRC(acd928ed))
	ROM_REGION(0x1000, "chargen", 0)
	ROM_LOAD("chargen.ic19", 0x0000, 0x1000, CRC(9b56a28d))
ROM_END

ROM_START(ec65k)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("ec65k.ic19", 0xf000, 0x1000, CRC(5e5a890a))
	ROM_REGION(0x1000, "chargen", 0)
	ROM_LOAD("chargen.ic19", 0x0000, 0x1000, CRC(9b56a28d))
ROM_END
// clang-format on

extern const game_driver driver_ec65;
const game_driver driver_ec65 = { "src/drux/drivers/ec65.cpp", "0", "ec65", "EC-65", "1985", "Elektor Electronics",
	                              ec65_machine_config, INPUT_PORTS_NAME(ec65), nullptr, ROM_NAME(ec65), nullptr,
	                              GAME_NOT_WORKING | GAME_NO_SOUND };
// A const object at namespace scope has internal linkage in C++; the extern declaration ahead of
// the definition makes the driver visible to other source files.
extern const game_driver driver_ec65k;
// Names ec65 as its parent and shares its empty input ports; the character ROM is the same one, by
// name and CRC.
const game_driver driver_ec65k = { "src/drux/drivers/ec65.cpp", "ec65", "ec65k", "EC-65K", "1985",
	                               "Elektor Electronics", ec65k_machine_config, INPUT_PORTS_NAME(ec65), nullptr,
	                               ROM_NAME(ec65k), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
