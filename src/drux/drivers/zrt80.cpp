// zrt80.cpp - the Digital Research Computers ZRT-80 video terminal board: a
// Z80, an MC6845 drawing 8 x 16 characters from 8 KB of video RAM, and an
// INS8250 UART that nothing is connected to. The "Video" switch of DIPSW1
// inverts the picture.
//
// Its files:
//   tests  tests/drux/drivers/test_dmsboards.cpp
//   bench  bench/dec_boards.h
#include "drux/machine/ins8250.h"
#include "drux/video/blankscreen.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

namespace {

// Set by AM_BASE in zrt80_mem to the RAM at 0xc000-0xdfff, so it is valid only once the address
// map has been built. The CPU writes this memory directly and the row callback reads it.
uint8_t *zrt80_video_ram;

// The MC6845 calls this through zrt80_crtc for one scanline at a time: ma is the address of the
// line's first character, ra the line within the character row, y the bitmap line and x_count the
// number of characters. A row of text is therefore fetched again from video RAM for each of its
// scanlines.
void zrt80_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra, uint16_t y,
                      uint8_t x_count, int8_t, void *)
{
	// This is the raw font, 16 bytes per character, and not the decoded graphics element.
	const uint8_t *chargen = memory_region_base(device->machine, "chargen");
	// The switch is read for every scanline, so a change shows while the machine runs. Bit 2 set
	// ("Negative") gives 0xff, which flips all eight pixels of each byte; clear gives 0x00, which
	// leaves them.
	const uint8_t invert = (input_port_read(device->machine, "DIPSW1") & 0x04) ? 0xff : 0x00;
	// The lambda returns the eight pixels of column i. It captures by reference, which is sound
	// because the locals outlive this call.
	crtc_text_row(bitmap, y, x_count, [&](int i) {
		// the video RAM is 8 KB: addresses past its end wrap
		const uint8_t code = zrt80_video_ram[(ma + i) & 0x1fff] & 0x7f;
		return uint8_t(chargen[((code << 4) | (ra & 0x0f)) & 0x7ff] ^ invert);
	});
}

// Nothing is drawn here directly. The CRTC works out which lines to show from its registers and
// calls zrt80_update_row for them.
uint32_t zrt80_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The tag must match the one in the machine configuration and in the I/O map, where ports 0x08
	// and 0x09 program the same device.
	mc6845_update(machine_find_device(screen->machine, "crtc"), bitmap, cliprect);
	return 0;
}

// The UART's interrupt output ends in the log. It is not wired to the Z80, so no CPU interrupt
// comes from it.
void zrt80_com_int(running_device *, int) { logerror("com int\r\n"); }

// Names the screen to draw on, 8 pixels per character and the row callback. The begin, end and
// signal callbacks are left empty.
const mc6845_interface zrt80_crtc = { "screen", 8, nullptr, zrt80_update_row, nullptr, DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, nullptr };
// The first value is the UART's input clock. An 8250 divides it by 16 and then by the programmed
// divisor, so 9600 baud needs 2457600 / 16 / 9600 = 16 and 300 baud needs 512.
const ins8250_interface zrt80_uart = { 2457600, zrt80_com_int, nullptr, nullptr, nullptr };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(zrt80_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0x1fff) AM_ROM
	AM_RANGE(0x4000, 0x43ff) AM_RAM
	AM_RANGE(0xc000, 0xdfff) AM_RAM AM_BASE(&zrt80_video_ram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(zrt80_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x07) AM_DEVREADWRITE("ins8250", ins8250_r, ins8250_w)
	AM_RANGE(0x08, 0x08) AM_DEVWRITE("crtc", mc6845_address_w)
	AM_RANGE(0x09, 0x09) AM_DEVREADWRITE("crtc", mc6845_register_r, mc6845_register_w)
	AM_RANGE(0x18, 0x18) AM_READ_PORT("DIPSW2")
	AM_RANGE(0x20, 0x20) AM_READ_PORT("DIPSW3")
ADDRESS_MAP_END

INPUT_PORTS_START(zrt80)
	PORT_START("DIPSW1")
	PORT_DIPNAME(0x01, 0x01, "Composite Sync")
	PORT_DIPSETTING(0x01, "Negative")
	PORT_DIPSETTING(0x00, "Positive")
	PORT_DIPNAME(0x02, 0x02, "Vertical Sync")
	PORT_DIPSETTING(0x02, "Negative")
	PORT_DIPSETTING(0x00, "Positive")
	PORT_DIPNAME(0x04, 0x00, "Video")
	PORT_DIPSETTING(0x04, "Negative")
	PORT_DIPSETTING(0x00, "Positive")
	PORT_DIPNAME(0x08, 0x08, "Keypad")
	PORT_DIPSETTING(0x08, "Numeric")
	PORT_DIPSETTING(0x00, "Alternate Keyboard")
	PORT_DIPNAME(0x10, 0x10, "Horizontal Sync")
	PORT_DIPSETTING(0x10, "Negative")
	PORT_DIPSETTING(0x00, "Positive")
	PORT_DIPNAME(0x20, 0x20, "CPU")
	PORT_DIPSETTING(0x20, "Operating")
	PORT_DIPSETTING(0x00, "Reset")
	PORT_DIPNAME(0x40, 0x40, "Keyboard strobe")
	PORT_DIPSETTING(0x40, "Negative")
	PORT_DIPSETTING(0x00, "Positive")
	PORT_DIPNAME(0x80, 0x00, "Beeper")
	PORT_DIPSETTING(0x80, "Silent")
	PORT_DIPSETTING(0x00, "Enable")

	PORT_START("DIPSW2")
	PORT_DIPNAME(0x0f, 0x05, "Baud rate")
	PORT_DIPSETTING(0x00, "50")
	PORT_DIPSETTING(0x01, "75")
	PORT_DIPSETTING(0x02, "110")
	PORT_DIPSETTING(0x03, "134.5")
	PORT_DIPSETTING(0x04, "150")
	PORT_DIPSETTING(0x05, "300")
	PORT_DIPSETTING(0x06, "600")
	PORT_DIPSETTING(0x07, "1200")
	PORT_DIPSETTING(0x08, "1800")
	PORT_DIPSETTING(0x09, "2000")
	PORT_DIPSETTING(0x0a, "2400")
	PORT_DIPSETTING(0x0b, "3600")
	PORT_DIPSETTING(0x0c, "4800")
	PORT_DIPSETTING(0x0d, "7200")
	PORT_DIPSETTING(0x0e, "9600")
	PORT_DIPSETTING(0x0f, "19200")
	PORT_DIPNAME(0x30, 0x20, "Parity")
	PORT_DIPSETTING(0x00, "Odd")
	PORT_DIPSETTING(0x10, "Even")
	PORT_DIPSETTING(0x20, "Marking")
	PORT_DIPSETTING(0x30, "Spacing")
	PORT_DIPNAME(0x40, 0x40, "Handshake")
	PORT_DIPSETTING(0x40, "CTS")
	PORT_DIPSETTING(0x00, "XON/XOFF")
	PORT_DIPNAME(0x80, 0x80, "Line Feed")
	PORT_DIPSETTING(0x80, "No LF on CR")
	PORT_DIPSETTING(0x00, "Auto")

	PORT_START("DIPSW3")
	PORT_DIPNAME(0x07, 0x07, "Video")
	PORT_DIPSETTING(0x00, "96 x 24 15750Hz, 50Hz")
	PORT_DIPSETTING(0x01, "80 x 48 15750Hz, 50Hz")
	PORT_DIPSETTING(0x02, "80 x 24 15750Hz, 50Hz")
	PORT_DIPSETTING(0x03, "96 x 24 15750Hz, 60Hz")
	PORT_DIPSETTING(0x04, "80 x 48 18700Hz, 50Hz")
	PORT_DIPSETTING(0x05, "80 x 24 17540Hz, 60Hz")
	PORT_DIPSETTING(0x06, "80 x 48 15750Hz, 60Hz")
	PORT_DIPSETTING(0x07, "80 x 24 15750Hz, 60Hz")
	PORT_DIPNAME(0x18, 0x18, "Emulation")
	PORT_DIPSETTING(0x00, "Adds")
	PORT_DIPSETTING(0x08, "Beehive")
	PORT_DIPSETTING(0x10, "LSI ADM-3")
	PORT_DIPSETTING(0x18, "Heath H-19")
	PORT_DIPNAME(0x20, 0x20, "Mode")
	PORT_DIPSETTING(0x20, "Line")
	PORT_DIPSETTING(0x00, "Local")
	PORT_DIPNAME(0x40, 0x40, "Duplex")
	PORT_DIPSETTING(0x40, "Full")
	PORT_DIPSETTING(0x00, "Half")
	PORT_DIPNAME(0x80, 0x80, "Wraparound")
	PORT_DIPSETTING(0x80, "Disabled")
	PORT_DIPSETTING(0x00, "Enabled")
INPUT_PORTS_END
// clang-format on

static const gfx_layout zrt80_charlayout = { 8, 16, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                         { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8,
	                                           10 * 8, 11 * 8, 12 * 8, 13 * 8, 14 * 8, 15 * 8 },
	                                         8 * 16 };

// Decodes the 128 characters of 16 bytes, the whole 0x0800 byte region. The picture does not
// depend on it, as zrt80_update_row reads the region itself.
static const gfx_decode_entry zrt80_gfxdecode[] = { { "chargen", 0, &zrt80_charlayout, 0, 1, 0, 0 },
	                                                { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// There is no reset callback: the Z80 starts at 0x0000, where the monitor ROM is loaded.
// MCONFIG_DEVICE_CONFIG applies to the device added just before it, so those two lines must stay
// together.
MCONFIG_START(zrt80_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2457600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, zrt80_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, zrt80_io)
	MCONFIG_INCLUDE(text_screen_640x200)
	MCONFIG_GFXDECODE(zrt80_gfxdecode)
	MCONFIG_VIDEO_UPDATE(zrt80_video_update)
	MCONFIG_DEVICE_ADD("crtc", MC6845, 2500000)
	MCONFIG_DEVICE_CONFIG(zrt80_crtc)
	MCONFIG_INS8250_ADD("ins8250", zrt80_uart)
MCONFIG_END

ROM_START(zrt80)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("zrt80mon.z25", 0x0000, 0x1000, CRC(e6ea96dc))
	ROM_REGION(0x0800, "chargen", 0)
	ROM_LOAD("zrt80chr.z30", 0x0000, 0x0800, CRC(4dbdc60f))
ROM_END

extern const game_driver driver_zrt80;
// The init pointer is null because the address map and the configuration set up all that the
// driver uses. The monitor fills only 0x0000-0x0fff; the second ROM range at 0x1000 reads 0xff
// from the erased region.
const game_driver driver_zrt80 = { "src/drux/drivers/zrt80.cpp", "0", "zrt80", "ZRT-80", "1982",
	                               "Digital Research Computers", zrt80_machine_config, INPUT_PORTS_NAME(zrt80), nullptr,
	                               ROM_NAME(zrt80), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
