// mz2500.cpp - the Sharp MZ-2500 (an early state): a 6 MHz Z80 whose 64 KB
// are eight 8 KB windows, each on any of 64 pages of a 512 KB memory (RAM,
// the IPL and other ROMs) or, at page 0x39, on the PCG or a kanji ROM bank;
// two Z80 PIOs, an MB8877A, a YM2203 and a text screen in page 0x38.
//
// I/O: A8-A9 file ROM, B4-B5 bank registers, C6-C7 interrupt vectors,
// C8-C9 YM2203, CF kanji bank, D8-DD floppy, E0-E3 and E8-EB PIOs,
// F4-F7 CRTC.
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/input.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/z80pio.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/2203intf.h"
#include "emu/ui.h"
#include "emu/video.h"

#include <cstring>

namespace {

constexpr uint8_t PCG_PAGE = 0x39;
constexpr uint32_t TEXT_VRAM = 0x38 * 0x2000;
constexpr uint32_t FILE_ROM_SIZE = 0x8000;

struct mz2500_state
{
	DRIVER_STATE_ALLOC(mz2500_state)

	uint8_t *main, *kanji, *pcg, *ipl, *rom;
	uint32_t rom_size;
	running_device *fdc, *screen;
	uint8_t bank_addr;
	uint8_t bank_val[8];
	uint8_t kanji_bank;
	uint8_t irq_sel;
	uint8_t irq_vector[4];
	int text_col_size;
	uint8_t crtc_index;
	uint8_t crtc_reg[256];
	int text_mode_8x8;
	int hblank_copy, toggle;
	uint32_t rom_addr;
	uint8_t last_key;
};

mz2500_state *state_of(running_machine *machine) { return static_cast<mz2500_state *>(machine->driver_data); }

/* ----- the eight windows ----- */

template<int N> uint8_t bank_r(address_space *space, offs_t offset)
{
	mz2500_state *s = state_of(space->machine);
	const uint8_t page = s->bank_val[N];
	if (page != PCG_PAGE)
		return s->main[page * 0x2000 + (offset & 0x1fff)];
	if (s->kanji_bank & 0x80)
		return s->kanji[((s->kanji_bank & 0x7f) << 11) + (offset & 0x7ff)];
	return s->pcg[offset & 0x1fff];
}

template<int N> void bank_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	mz2500_state *s = state_of(machine);
	const uint8_t page = s->bank_val[N];
	if (page != PCG_PAGE)
		s->main[page * 0x2000 + (offset & 0x1fff)] = data;
	else if (!(s->kanji_bank & 0x80))
	{
		s->pcg[offset & 0x1fff] = data;
		if (machine->gfx[3] != nullptr)
			gfx_element_mark_dirty(machine->gfx[3], (offset & 0x1fff) / 8);
	}
}

/* ----- I/O ----- */

void mz2500_rom_w(address_space *space, offs_t, uint8_t data)
{
	mz2500_state *s = state_of(space->machine);
	s->rom_addr = (s->rom_addr & ~0xff00u) | (uint32_t(data) << 8);
}

// The file ROM byte at the address, which then steps on; reads wrap
// within the ROM.
uint8_t mz2500_rom_r(address_space *space, offs_t)
{
	mz2500_state *s = state_of(space->machine);
	const uint8_t data = s->rom[s->rom_addr % s->rom_size];
	s->rom_addr++;
	return data;
}

uint8_t mz2500_bank_addr_r(address_space *space, offs_t) { return state_of(space->machine)->bank_addr; }

void mz2500_bank_addr_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->bank_addr = data & 7; }

uint8_t mz2500_bank_data_r(address_space *space, offs_t)
{
	mz2500_state *s = state_of(space->machine);
	const uint8_t data = s->bank_val[s->bank_addr];
	s->bank_addr = (s->bank_addr + 1) & 7;
	return data;
}

void mz2500_bank_data_w(address_space *space, offs_t, uint8_t data)
{
	mz2500_state *s = state_of(space->machine);
	s->bank_val[s->bank_addr] = data & 0x3f;
	s->bank_addr = (s->bank_addr + 1) & 7;
}

void mz2500_irq_sel_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->irq_sel = data; }

void mz2500_irq_data_w(address_space *space, offs_t, uint8_t data)
{
	mz2500_state *s = state_of(space->machine);
	for (int i = 0; i < 4; i++)
		if (s->irq_sel & (0x80 >> i))
			s->irq_vector[i] = data;
}

void mz2500_kanji_bank_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->kanji_bank = data; }

void mz2500_fdc_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	mz2500_state *s = state_of(machine);
	if ((offset & 1) == 0)
	{
		wd17xx_set_drive(s->fdc, data & 3);
		if (running_device *drive = floppy_get_device(machine, data & 3))
		{
			floppy_drive_set_motor_line(drive, (data >> 7) & 1);
			floppy_drive_set_ready_state(drive, 1, 1);
		}
	}
	else
		wd17xx_set_side(s->fdc, data & 1);
}

uint8_t mz2500_crtc_r(address_space *space, offs_t)
{
	mz2500_state *s = state_of(space->machine);
	s->toggle ^= 1;
	s->hblank_copy = video_screen_get_hblank(s->screen) ? 1 : 0;
	return uint8_t((s->hblank_copy ? 0 : 0x02) | s->toggle);
}

void mz2500_crtc_w(address_space *space, offs_t offset, uint8_t data)
{
	mz2500_state *s = state_of(space->machine);
	switch (offset & 3)
	{
		case 0: s->crtc_index = data; break;
		case 1: s->crtc_reg[s->crtc_index] = data; break;
		case 3: s->text_mode_8x8 = data & 1; break;
	}
}

uint8_t mz2500_pio1_a_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	mz2500_state *s = state_of(machine);
	static const struct { input_item_id key; uint8_t code; } keys[] = {
		{ ITEM_ID_Z, 0x09 }, { ITEM_ID_X, 0x43 }, { ITEM_ID_C, 0x31 },
		{ ITEM_ID_V, 0x32 }, { ITEM_ID_B, 0x33 }, { ITEM_ID_N, 0x34 },
	};
	uint8_t data = 0xff;
	for (const auto &k : keys)
		if (input_code_pressed(machine, KEYCODE(k.key)))
		{
			data = k.code;
			break;
		}
	s->last_key = data;
	ui_popup_time(1, "%02x", data);
	return data;
}

void mz2500_pio1_a_w(running_device *device, uint32_t, uint8_t data)
{
	state_of(device->machine)->text_col_size = (data & 0x20) ? 80 : 40;
}

uint8_t pio_idle_r(running_device *, uint32_t) { return 0xff; }

/* ----- video ----- */

uint32_t mz2500_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	mz2500_state *s = state_of(machine);
	const uint8_t *vram = s->main + TEXT_VRAM;
	const int rows = s->text_mode_8x8 ? 25 : 13;
	for (int r = 0; r < rows; r++)
		for (int c = 0; c < s->text_col_size; c++)
		{
			const int i = r * s->text_col_size + c;
			const uint8_t code = vram[i], a = vram[0x1000 + i], b = vram[0x800 + i];
			const gfx_element *gfx = machine->gfx[((a & 0xc0) == 0 && (b & 0x38) == 0) ? 3 : 0];
			const uint32_t tile = (uint32_t(a & 0x3f) << 8);
			if (s->text_mode_8x8)
				gfx_draw_opaque(bitmap, cliprect, gfx, (tile | code) % gfx->char_count, 0, 0, 0, c * 8, r * 8);
			else
			{
				const uint32_t t = tile | (code & 0xfe);
				gfx_draw_opaque(bitmap, cliprect, gfx, t % gfx->char_count, 0, 0, 0, c * 8, r * 16);
				gfx_draw_opaque(bitmap, cliprect, gfx, (t + 1) % gfx->char_count, 0, 0, 0, c * 8, r * 16 + 8);
			}
		}
	return 0;
}

/* ----- start and reset ----- */

void mz2500_machine_start(running_machine *machine)
{
	mz2500_state *s = state_of(machine);
	s->main = memory_region_base(machine, "maincpu");
	s->kanji = memory_region_base(machine, "kanji");
	s->pcg = memory_region_base(machine, "pcg");
	s->ipl = memory_region_base(machine, "ipl");
	s->rom = memory_region_base(machine, "rom");
	s->rom_size = memory_region_size(machine, "rom");
	if (s->rom_size == 0)
		s->rom_size = FILE_ROM_SIZE;
	s->fdc = machine_find_device(machine, "mb8877a");
	s->screen = machine_find_device(machine, "screen");
}

void mz2500_machine_reset(running_machine *machine)
{
	mz2500_state *s = state_of(machine);
	for (int i = 0; i < 8; i++)
		s->bank_val[i] = uint8_t(i);
	s->irq_vector[0] = 0xef;
	s->text_col_size = 40;
	s->text_mode_8x8 = 0;
	std::memcpy(s->main + 0x00000, s->ipl, 0x8000);
	std::memcpy(s->main + 0x68000, s->ipl, 0x8000);
}

void mz2500_vbl_irq(running_device *device)
{
	mz2500_state *s = state_of(device->machine);
	cpu_queue_input_line_vector(device, INPUT_LINE_IRQ0, HOLD_LINE, s->irq_vector[0]);
}

/* ----- configuration ----- */

const z80pio_interface mz2500_pio0_intf = {
	DEVCB_NULL, DEVCB_HANDLER(pio_idle_r), DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(pio_idle_r), DEVCB_NULL, DEVCB_NULL,
};

const z80pio_interface mz2500_pio1_intf = {
	DEVCB_NULL, DEVCB_HANDLER(mz2500_pio1_a_r), DEVCB_HANDLER(mz2500_pio1_a_w), DEVCB_NULL,
	DEVCB_HANDLER(pio_idle_r), DEVCB_NULL, DEVCB_NULL,
};

const wd17xx_interface mz2500_mb8877a_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                           { "floppy0", "floppy1", "floppy2", "floppy3" } };

const ym2203_interface mz2500_ym2203_intf = {
	{ AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_INPUT_PORT("DSW0"), DEVCB_INPUT_PORT("DSW1"), DEVCB_NULL,
	  DEVCB_NULL },
	nullptr,
};

const gfx_layout mz2500_8x8 = {
	8, 8, 0x40000 / 8, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8, nullptr, nullptr,
};
const gfx_layout mz2500_8x8_1920 = {
	8, 8, 1920, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8, nullptr, nullptr,
};
const gfx_layout mz2500_16x16 = {
	16, 16, 0x40000 / 32, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 },
	{ 0 * 16, 1 * 16, 2 * 16, 3 * 16, 4 * 16, 5 * 16, 6 * 16, 7 * 16,
	  8 * 16, 9 * 16, 10 * 16, 11 * 16, 12 * 16, 13 * 16, 14 * 16, 15 * 16 }, 16 * 16, nullptr, nullptr,
};
const gfx_layout mz2500_pcg = {
	8, 8, 0x2000 / 8, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8, nullptr, nullptr,
};

const gfx_decode_entry mz2500_gfxdecode[] = {
	{ "kanji", 0, &mz2500_8x8, 0, 256, 0, 0 },
	{ "kanji", 0x4400, &mz2500_8x8_1920, 0, 256, 0, 0 },
	{ "kanji", 0, &mz2500_16x16, 0, 256, 0, 0 },
	{ "pcg", 0, &mz2500_pcg, 0, 256, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 },
};

} // namespace

// 2DD disks: 2 sides of 80 tracks of 16 sectors of 256 bytes (640 KB)
FLOPPY_OPTIONS_START(mz2500)
	FLOPPY_OPTION(mz2500_2dd, "2d,dsk", "MZ-2500 2DD disk image", basicdsk_identify_default,
	              basicdsk_construct_default, "H[2]T[80]S[16]L[256]F[1]")
FLOPPY_OPTIONS_END0

static const floppy_config mz2500_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_mz2500, 0 };

// clang-format off
static ADDRESS_MAP_START(mz2500_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_READWRITE(bank_r<0>, bank_w<0>)
	AM_RANGE(0x2000, 0x3fff) AM_READWRITE(bank_r<1>, bank_w<1>)
	AM_RANGE(0x4000, 0x5fff) AM_READWRITE(bank_r<2>, bank_w<2>)
	AM_RANGE(0x6000, 0x7fff) AM_READWRITE(bank_r<3>, bank_w<3>)
	AM_RANGE(0x8000, 0x9fff) AM_READWRITE(bank_r<4>, bank_w<4>)
	AM_RANGE(0xa000, 0xbfff) AM_READWRITE(bank_r<5>, bank_w<5>)
	AM_RANGE(0xc000, 0xdfff) AM_READWRITE(bank_r<6>, bank_w<6>)
	AM_RANGE(0xe000, 0xffff) AM_READWRITE(bank_r<7>, bank_w<7>)
ADDRESS_MAP_END

static ADDRESS_MAP_START(mz2500_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xa8, 0xa8) AM_WRITE(mz2500_rom_w)
	AM_RANGE(0xa9, 0xa9) AM_READ(mz2500_rom_r)
	AM_RANGE(0xb4, 0xb4) AM_READWRITE(mz2500_bank_addr_r, mz2500_bank_addr_w)
	AM_RANGE(0xb5, 0xb5) AM_READWRITE(mz2500_bank_data_r, mz2500_bank_data_w)
	AM_RANGE(0xc6, 0xc6) AM_WRITE(mz2500_irq_sel_w)
	AM_RANGE(0xc7, 0xc7) AM_WRITE(mz2500_irq_data_w)
	AM_RANGE(0xc8, 0xc9) AM_DEVREADWRITE("ym", ym2203_r, ym2203_w)
	AM_RANGE(0xcf, 0xcf) AM_WRITE(mz2500_kanji_bank_w)
	AM_RANGE(0xd8, 0xdb) AM_DEVREADWRITE("mb8877a", wd17xx_r, wd17xx_w)
	AM_RANGE(0xdc, 0xdd) AM_WRITE(mz2500_fdc_w)
	AM_RANGE(0xe0, 0xe1) AM_DEVREADWRITE("z80pio_0", z80pio_c_r, z80pio_c_w)
	AM_RANGE(0xe2, 0xe3) AM_DEVREADWRITE("z80pio_0", z80pio_d_r, z80pio_d_w)
	AM_RANGE(0xe8, 0xe9) AM_DEVREADWRITE("z80pio_1", z80pio_c_r, z80pio_c_w)
	AM_RANGE(0xea, 0xeb) AM_DEVREADWRITE("z80pio_1", z80pio_d_r, z80pio_d_w)
	AM_RANGE(0xf4, 0xf7) AM_READWRITE(mz2500_crtc_r, mz2500_crtc_w)
ADDRESS_MAP_END

#define MZ2500_DSW(tag) \
	PORT_START(tag) \
	PORT_DIPNAME(0x01, 0x00, tag) PORT_DIPSETTING(0x00, DEF_STR(Off)) PORT_DIPSETTING(0x01, DEF_STR(On)) \
	PORT_DIPUNKNOWN(0x02, 0x00) PORT_DIPUNKNOWN(0x04, 0x00) PORT_DIPUNKNOWN(0x08, 0x00) \
	PORT_DIPUNKNOWN(0x10, 0x00) PORT_DIPUNKNOWN(0x20, 0x00) PORT_DIPUNKNOWN(0x40, 0x00) \
	PORT_DIPUNKNOWN(0x80, 0x00)

INPUT_PORTS_START(mz2500)
	MZ2500_DSW("DSW0")
	MZ2500_DSW("DSW1")
INPUT_PORTS_END

MCONFIG_START(mz2500_machine_config)
	MCONFIG_DRIVER_DATA(mz2500_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, 6000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mz2500_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mz2500_io)
	MCONFIG_CPU_VBLANK_INT("screen", mz2500_vbl_irq)
	MCONFIG_MACHINE_START(mz2500_machine_start)
	MCONFIG_MACHINE_RESET(mz2500_machine_reset)

	MCONFIG_DEVICE_ADD("z80pio_0", Z80PIO, 1500000)
	MCONFIG_DEVICE_CONFIG(mz2500_pio0_intf)
	MCONFIG_DEVICE_ADD("z80pio_1", Z80PIO, 1500000)
	MCONFIG_DEVICE_CONFIG(mz2500_pio1_intf)

	MCONFIG_WD17XX_ADD("mb8877a", MB8877, mz2500_mb8877a_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", mz2500_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", mz2500_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", mz2500_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", mz2500_floppy_config)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(19985485892613696LL)
	MCONFIG_SCREEN_VBLANK_TIME(7174277 * (ATTOSECONDS_PER_SECOND / 1000000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(568, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 199)
	MCONFIG_GFXDECODE(mz2500_gfxdecode)
	MCONFIG_PALETTE_LENGTH(512)
	MCONFIG_VIDEO_UPDATE(mz2500_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ym", SOUND_YM2203, 1500000)
	MCONFIG_SOUND_CONFIG(mz2500_ym2203_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.60)
MCONFIG_END

/* ----- ROM set: no hash of these files is known here ----- */

ROM_START(mz2500)
	ROM_REGION(0x80000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x8000, "ipl", 0)
	ROM_LOAD("ipl.rom", 0x0000, 0x8000, "")
	ROM_REGION(0x1000, "cgrom", 0)
	ROM_LOAD("cg.rom", 0x0000, 0x0800, "")
	ROM_REGION(0x40000, "kanji", 0)
	ROM_LOAD_OPTIONAL("kanji.rom", 0x0000, 0x40000, "")
	ROM_REGION(0x40000, "dictionary", 0)
	ROM_LOAD_OPTIONAL("dict.rom", 0x0000, 0x40000, "")
	ROM_REGION(0x2000, "pcg", ROMREGION_ERASEFF)
	ROM_REGION(0x8000, "rom", 0)
	ROM_LOAD("file.rom", 0x0000, 0x8000, "")
ROM_END
// clang-format on

extern const game_driver driver_mz2500;
const game_driver driver_mz2500 = { "src/drux/drivers/mz2500.cpp", "0", "mz2500", "MZ-2500", "1985", "Sharp",
	                                mz2500_machine_config, INPUT_PORTS_NAME(mz2500), nullptr, ROM_NAME(mz2500),
	                                "0", GAME_NOT_WORKING | GAME_NO_SOUND };
