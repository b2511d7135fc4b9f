// ipds.cpp - the Intel iPDS: an 8085A with its 2 KB monitor at 0 and RAM
// above, and an 8275 drawing 6-dot characters from "gfx1" into a bitmap of
// the screen's size. Nothing feeds the 8275 yet; the slave processor's ROM
// is loaded and not run.
//
// Its files:
//   tests  tests/drux/drivers/test_intelboards.cpp
#include "drux/video/i8275.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

void machine_reset_ipds(running_machine *machine)
{
	// Address 0 is where ipds_mem maps the monitor ROM; if the ROM moves in the map, this start
	// address has to move with it.
	cpu_write_register(machine_find_device(machine, "maincpu"), CPUINFO_REGISTER + I8085_PC, 0);
}

// Black, white, and the pen of highlighted dots.
void palette_init_ipds(running_machine *machine, const uint8_t *)
{
	// Entries are opaque ARGB values. Pens 1 and 2 are both full white, so a highlighted dot
	// differs from a normal one in its pen number and not in what is seen until entry 2 is
	// changed.
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xffffffffu);
	palette_set_entry_color(machine->palette, 2, 0xffffffffu);
}

void ipds_draw_character(running_device *device, int x, int y, uint8_t linecount, uint8_t charcode, uint8_t,
                         uint8_t lten, uint8_t rvv, uint8_t vsp, uint8_t, uint8_t hlgt)
{
	bitmap_t *bitmap = device->machine->generic.tmpbitmap;
	// Rows are rejected here as a whole, while columns are tested dot by dot below, so a character
	// across the left or right edge is still drawn in part.
	if (bitmap == nullptr || y < 0 || y >= bitmap->height)
		return;
	// the ROM stores dots as 0
	uint8_t d = uint8_t(~memory_region_base(device->machine, "gfx1")[(charcode * 8 + (linecount & 7)) & 0x7ff]);
	// The order decides how attributes combine: blanking comes first, so lten still draws a solid
	// line in a blanked character, and rvv comes last, so it inverts the result of both.
	if (vsp)
		d = 0;
	if (lten)
		d = 0xff;
	if (rvv)
		d = uint8_t(~d);
	const uint16_t on = hlgt ? 2 : 1;
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	// Bits 7 and 6 are never used; bit 5 is the leftmost dot. A ROM byte of 0xe3 inverts to 0x1c,
	// whose low six bits 011100 light the second, third and fourth dots.
	for (int i = 0; i < 6; i++)
		if (x + i >= 0 && x + i < bitmap->width)
			dst[x + i] = (d >> (5 - i)) & 1 ? on : 0;
}

uint32_t video_update_ipds(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	bitmap_t *frame = screen->machine->generic.tmpbitmap;
	// This has to run before the copy below, since it is what makes the chip call
	// ipds_draw_character for the current frame. The bitmap comes from
	// video_start_generic_tmpbitmap, which the configuration must keep.
	i8275_update(machine_find_device(screen->machine, "i8275"), frame, cliprect);
	return video_update_generic_tmpbitmap(screen, bitmap, cliprect);
}

// The 6 is the character width in dots and has to agree with the loop in ipds_draw_character.
const i8275_interface ipds_i8275 = { "screen", 6, 0, DEVCB_NULL, DEVCB_NULL, ipds_draw_character };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(ipds_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(ipds_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

// 8 x 11 dots, one byte a line, 16 bytes a character
static const gfx_layout ipds_charlayout = { 8, 11, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                        { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8,
	                                          10 * 8 },
	                                        8 * 16 };

static const gfx_decode_entry ipds_gfxdecode[] = { { "gfx1", 0, &ipds_charlayout, 0, 1, 0, 0 },
	                                               { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// The palette length of 3 covers the pens that palette_init_ipds sets and the draw callback
// stores.
MCONFIG_START(ipds_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8085_get_info, 4915200)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ipds_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ipds_io)
	MCONFIG_MACHINE_RESET(machine_reset_ipds)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_GFXDECODE(ipds_gfxdecode)
	MCONFIG_PALETTE_LENGTH(3)
	MCONFIG_PALETTE_INIT(palette_init_ipds)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(video_update_ipds)

	MCONFIG_DEVICE_ADD("i8275", I8275, 0)
	MCONFIG_DEVICE_CONFIG(ipds_i8275)
MCONFIG_END

ROM_START(ipds)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("164180.bin", 0x0000, 0x0800, CRC(10ba23ce))
	ROM_REGION(0x10000, "slavecpu", ROMREGION_ERASEFF)
	ROM_LOAD("164196.bin", 0x0000, 0x1000, CRC(d3e18bc6))
	ROM_REGION(0x0800, "gfx1", ROMREGION_ERASEFF)
	ROM_LOAD("163642.bin", 0x0000, 0x0800, CRC(3d81b2d1))
ROM_END

extern const game_driver driver_ipds;
const game_driver driver_ipds = { "src/drux/drivers/ipds.cpp", "0", "ipds", "iPDS", "1982", "Intel",
	                              ipds_machine_config, nullptr, nullptr, ROM_NAME(ipds), nullptr,
	                              GAME_NOT_WORKING | GAME_NO_SOUND };
