// h19.cpp - the Heathkit H19 terminal: a Z80 and an MC6845 that draws 8 x 10
// characters from 2 KB of video RAM at 0xF800; the keyboard and the UART
// are not connected.
//
// Its files:
//   tests  tests/drux/drivers/test_heathkit.cpp
//   bench  bench/dec_boards.h
#include "drux/video/blankscreen.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

namespace {

// The 2 KB the CPU writes at F800-FFFF and the CRTC callback reads. The address map sets the
// pointer, so there is no copy to keep in step: a character written by the program shows the next
// time its row is drawn.
uint8_t *h19_video_ram;

// Codes 0x80-0xFF show the glyphs of 0x00-0x7F: the glyph address keeps 11 bits.
void h19_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra, uint16_t y,
                    uint8_t x_count, int8_t, void *)
{
	const uint8_t *chargen = memory_region_base(device->machine, "chargen");
	crtc_text_row(bitmap, y, x_count, [&](int i) {
		const uint8_t code = h19_video_ram[(ma + i) & 0x7ff];
		return chargen[((code << 4) & 0x7ff) | (ra & 0x0f)];
	});
}

uint32_t h19_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The CRTC device does the drawing and calls h19_update_row back for the rows, through the
	// h19_crtc table.
	mc6845_update(machine_find_device(screen->machine, "crtc"), bitmap, cliprect);
	return 0;
}

// The fields are positional: the screen's tag, 8 dots per character, then the callbacks, of which
// only the row drawer is supplied.
const mc6845_interface h19_crtc = { "screen", 8, nullptr, h19_update_row, nullptr, DEVCB_NULL,
	                                DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, nullptr };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(h19_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0xf7ff) AM_RAM
	AM_RANGE(0xf800, 0xffff) AM_RAM AM_BASE(&h19_video_ram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(h19_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x60, 0x60) AM_DEVWRITE("crtc", mc6845_address_w)
	AM_RANGE(0x61, 0x61) AM_DEVREADWRITE("crtc", mc6845_register_r, mc6845_register_w)
ADDRESS_MAP_END
// clang-format on

// 8 x 10 dots, 16 bytes a character
static const gfx_layout h19_charlayout = { 8, 10, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                       { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8 },
	                                       8 * 16 };

// The row drawer reads the "chargen" region directly, so changing this layout does not change the
// terminal's picture. The entry with a null region ends the list.
static const gfx_decode_entry h19_gfxdecode[] = { { "chargen", 0, &h19_charlayout, 0, 1, 0, 0 },
	                                              { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// The included screen setup comes first and the H19's own video update is set after it. The tag
// "crtc" must stay the same here, in the I/O map and in h19_video_update, which all find the
// device by name.
MCONFIG_START(h19_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2048000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, h19_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, h19_io)
	MCONFIG_INCLUDE(text_screen_640x200)
	MCONFIG_GFXDECODE(h19_gfxdecode)
	MCONFIG_VIDEO_UPDATE(h19_video_update)
	MCONFIG_DEVICE_ADD("crtc", MC6845, 1536000)
	MCONFIG_DEVICE_CONFIG(h19_crtc)
MCONFIG_END

ROM_START(h19)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "orig", "Original")
	ROMX_LOAD("2732_444-46_h19code.bin", 0x0000, 0x1000, CRC(f4447da0), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "super", "Super 19")
	ROMX_LOAD("2732_super19_h447.bin", 0x0000, 0x1000, CRC(68fbff54), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "brown", "Brown")
	ROMX_LOAD("brown.bin", 0x0000, 0x1000, CRC(8168b6dc), ROM_BIOS(3))
	ROM_REGION(0x0800, "chargen", 0)
	ROM_LOAD("2716_444-29_h19font.bin", 0x0000, 0x0800, CRC(d595ac1d))
	ROM_REGION(0x0800, "keyboard", 0)
	ROM_LOAD("2716_444-37_h19keyb.bin", 0x0000, 0x0800, CRC(5c3e6972))
	ROM_LOAD("keybd.bin", 0x0000, 0x0800, CRC(58dc8217))
ROM_END

extern const game_driver driver_h19;
// The input slot is null as no keys are defined. Whichever firmware is chosen fills 0000-0FFF, and
// 1000-1FFF keeps the region's FF fill.
const game_driver driver_h19 = { "src/drux/drivers/h19.cpp", "0", "h19", "Heathkit H19", "19??", "Heath, Inc.",
	                             h19_machine_config, nullptr, nullptr, ROM_NAME(h19), nullptr,
	                             GAME_NOT_WORKING | GAME_NO_SOUND };
