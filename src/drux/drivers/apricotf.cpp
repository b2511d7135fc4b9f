// apricotf.cpp - the ACT Apricot F1, F10 and Portable: an 8086 from a 32 KB
// ROM, RAM up to EFFFF, a 640 x 256 screen of 2 bits a pixel whose lines a
// scroll table in RAM locates, a 16-word palette, a Z80 CTC and a WD2793.
//
// Its files:
//   tests   tests/drux/drivers/test_apricotf.cpp
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/i86/i86.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/machine/z80ctc.h"
#include "emu/romload.h"
#include "emu/video.h"

namespace {

constexpr offs_t SCROLL_RAM = 0x1e00;

struct act_state
{
	DRIVER_STATE_ALLOC(act_state)

	uint16_t *work_ram;   // 0-EFFFF; the scroll table is its words at 1E00
	uint16_t  palette[16];
};

act_state *get_state(running_machine *machine)
{
	return static_cast<act_state *>(machine->driver_data);
}

uint16_t act_pal_r(address_space *space, offs_t offset, uint16_t)
{
	return get_state(space->machine)->palette[offset & 15];
}

// Bits 0-3 of the low byte: intensity, red, green, blue; entry 0 stays black.
void act_pal_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	act_state *s = get_state(space->machine);
	const int n = offset & 15;
	s->palette[n] = uint16_t((s->palette[n] & ~mem_mask) | (data & mem_mask));
	if (!(mem_mask & 0x00ff) || n == 0)
		return;
	const uint16_t v = s->palette[n];
	const uint32_t i = v & 1;
	auto level = [&](int bit) { return uint32_t(((v >> bit) & 1) * 2 + i) * 0x55; };
	palette_set_entry_color(space->machine->palette, uint32_t(n), 0xff000000u | (level(1) << 16) | (level(2) << 8) | level(3));
}

void actf1_sys_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

running_device *drive0(running_machine *machine)
{
	running_device *drive = machine_find_device(machine, "floppy0");
	floppy_drive_set_motor_line(drive, 0);
	floppy_drive_set_ready_state(drive, 1, 0);
	return drive;
}

uint8_t act_fdc_r(running_device *device, uint32_t offset)
{
	drive0(device->machine);
	switch (offset)
	{
		case 0: return wd17xx_status_r(device, 0);
		case 1: return wd17xx_track_r(device, 0);
		case 2: return wd17xx_sector_r(device, 0);
		case 3: return wd17xx_data_r(device, 0);
	}
	logerror("FDC: read from %04x\n", offset);
	return 0xff;
}

void act_fdc_w(running_device *device, uint32_t offset, uint8_t data)
{
	drive0(device->machine);
	switch (offset)
	{
		case 0: wd17xx_command_w(device, 0, data); break;
		case 1: wd17xx_track_w(device, 0, data); break;
		case 2: wd17xx_sector_w(device, 0, data); break;
		case 3: wd17xx_data_w(device, 0, data); break;
		default: logerror("FDC: write to %04x = %02x\n", offset, data); break;
	}
}

// Each line's words from its scroll entry; in each word the high byte is
// the upper bit plane, the low byte the lower, bit 7 leftmost.
uint32_t act_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	const act_state *s = get_state(screen->machine);
	const uint16_t *scroll = s->work_ram + SCROLL_RAM / 2;
	for (int y = cliprect->min_y; y <= cliprect->max_y && y < 256; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		const uint32_t line = scroll[y];
		for (int x = 0; x < 80; x++)
		{
			const uint16_t w = s->work_ram[(line + uint32_t(x)) & 0x7ffff];
			for (int b = 0; b < 8; b++)
			{
				const int px = x * 8 + b;
				if (px >= cliprect->min_x && px <= cliprect->max_x)
					dst[px] = uint16_t((((w >> (15 - b)) & 1) << 1) | ((w >> (7 - b)) & 1));
			}
		}
	}
	return 0;
}

const floppy_format act_floppy_options[] = {
	{ "img2hd", "dsk", "2HD disk image", basicdsk_identify_default, basicdsk_construct_default, "H[2]T[80]S[16]L[256]F[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

const floppy_config act_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                               FLOPPY_STANDARD_5_25_DSDD80, act_floppy_options, 0 };
const z80ctc_interface act_ctc = { 0, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

} // anonymous namespace

/* ----- address maps ----- */

// Earlier ranges take precedence where they overlap.
// clang-format off
static ADDRESS_MAP_START(act_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0xe0000, 0xe001f) AM_READWRITE(act_pal_r, act_pal_w)
	AM_RANGE(0x00000, 0xeffff) AM_RAM AM_BASE_MEMBER(act_state, work_ram)
	AM_RANGE(0xf0000, 0xf7fff) AM_RAM
	AM_RANGE(0xf8000, 0xfffff) AM_ROM AM_REGION("maincpu", 0xf8000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(act_io, ADDRESS_SPACE_IO, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x0f) AM_WRITE(actf1_sys_w)
	AM_RANGE(0x10, 0x17) AM_DEVREADWRITE_BITS("ctc", z80ctc_r, z80ctc_w, 8, 0x01)
	AM_RANGE(0x40, 0x47) AM_DEVREADWRITE_BITS("fdc", act_fdc_r, act_fdc_w, 8, 0x01)
ADDRESS_MAP_END
// clang-format on

/* ----- machine configuration ----- */

// The character ROM copy, for the graphics viewer: the screen is a bitmap.
static const gfx_layout act_charlayout = {
	8, 8, GFX_REGION_FRACTION(1, 1), 1, { 0 },
	{ 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8, nullptr, nullptr
};

static const gfx_decode_entry act_gfxdecode[] = { { "gfx", 0, &act_charlayout, 0, 1, 0, 0 },
	                                              { nullptr, 0, nullptr, 0, 0, 0, 0 } };

MCONFIG_START(act_machine_config)
	MCONFIG_DRIVER_DATA(act_state::alloc)
	MCONFIG_CPU_ADD("maincpu", i8086_get_info, 4670000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, act_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, act_io)
	MCONFIG_DEVICE_ADD("ctc", Z80CTC, 4670000)
	MCONFIG_DEVICE_CONFIG(act_ctc)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 255)
	MCONFIG_GFXDECODE(act_gfxdecode)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_VIDEO_UPDATE(act_video_update)

	MCONFIG_WD17XX_ADD("fdc", WD2793, default_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", act_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", act_floppy)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: each file loads with a warning.
#define ACT_ROMS(lo, hi) \
	ROM_REGION16_LE(0x100000, "maincpu", ROMREGION_ERASEFF) \
	ROM_LOAD16_BYTE(lo, 0xf8000, 0x4000, NO_DUMP) \
	ROM_LOAD16_BYTE(hi, 0xf8001, 0x4000, NO_DUMP) \
	ROM_REGION(0x800, "gfx", ROMREGION_ERASEFF) \
	ROM_COPY("maincpu", 0xf8800, 0x0000, 0x0800)

ROM_START(aprif1)
	ACT_ROMS("lo_f1_1.6.8f", "hi_f1_1.6.10f")
ROM_END

ROM_START(aprif10)
	ACT_ROMS("lo_f10_3.1.1.8f", "hi_f10_3.1.1.10f")
ROM_END

ROM_START(aprifp)
	ACT_ROMS("lo_fp_3.1.ic20", "hi_fp_3.1.ic9")
ROM_END

#undef ACT_ROMS

/* ----- system drivers ----- */

#define ACT_DRIVER(name, description, year) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/apricotf.cpp", "0", #name, description, year, "ACT", \
		                                act_machine_config, nullptr, nullptr, ROM_NAME(name), nullptr, \
		                                GAME_NOT_WORKING | GAME_NO_SOUND };
ACT_DRIVER(aprif1, "Apricot F1", "1984")
ACT_DRIVER(aprif10, "Apricot F10", "1985")
ACT_DRIVER(aprifp, "Apricot Portable / FP", "1984")
