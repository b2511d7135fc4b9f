// partner.cpp - the Partner-01.01: a Radio-86RK-family machine (radio86.h)
// with 64 KB of RAM, five ROMs switched in by a memory-page and a
// window-page register, and a WD1793 whose bytes the 8257's channel 0
// moves while the CPU is halted.
//
// Its files:
//   family  src/drux/machine/radio86.cpp (keyboard, tape, DMA hold, palette)
//   tape    src/drux/formats/rk_cas.* ("rkp")
//   tests   tests/drux/drivers/test_partner.cpp
#include "drux/drivers/radio86.h"
#include "drux/drivers/ut88.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/formats/rk_cas.h"
#include "drux/machine/wd17xx.h"
#include "drux/video/i8275.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/i8257.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

namespace {

uint8_t memory_page;   // high nibble of the last page write
uint8_t window_page;   // complement of the last window write

running_device *fdc_of(running_machine *machine)
{
	return machine_find_device(machine, "wd1793");
}

uint8_t partner_floppy_r(address_space *space, uint32_t offset)
{
	running_device *fdc = fdc_of(space->machine);
	if (offset >= 0x100)
		return 0;
	switch (offset & 3)
	{
		case 0: return wd17xx_status_r(fdc, 0);
		case 1: return wd17xx_track_r(fdc, 0);
		case 2: return wd17xx_sector_r(fdc, 0);
		default: return wd17xx_data_r(fdc, 0);
	}
}

void partner_floppy_w(address_space *space, uint32_t offset, uint8_t data)
{
	running_device *fdc = fdc_of(space->machine);
	if (offset >= 0x100)
	{
		if (data & 0x40)
			wd17xx_set_drive(fdc, 0);
		if (data & 0x08)
			wd17xx_set_drive(fdc, 1);
		wd17xx_set_side(fdc, (data >> 7) & 1);
		return;
	}
	switch (offset & 3)
	{
		case 0: wd17xx_command_w(fdc, 0, data); break;
		case 1: wd17xx_track_w(fdc, 0, data); break;
		case 2: wd17xx_sector_w(fdc, 0, data); break;
		default: wd17xx_data_w(fdc, 0, data); break;
	}
}

// A bank's target: RAM or ROM ("maincpu") at an offset.
struct target
{
	bool rom;
	uint32_t offset;
};

target ram(uint32_t offset) { return { false, offset }; }
target rom(uint32_t offset) { return { true, offset }; }

target window1(uint32_t o)
{
	return rom((window_page == 2 ? 0x16000 : window_page == 4 ? 0x14000 : 0x10000) + o);
}

target window2(uint32_t o)
{
	return rom((window_page == 4 ? 0x18000 : 0x10000) + o);
}

void point(running_machine *machine, int bank, offs_t start, offs_t end, target t)
{
	static const char *const tags[] = { "", "bank1", "bank2", "bank3", "bank4", "bank5", "bank6", "bank7",
		                                "bank8", "bank9", "bank10", "bank11", "bank12", "bank13" };
	uint8_t *base = t.rom ? memory_region_base(machine, "maincpu") : druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	memory_set_bankptr(machine, tags[bank], base + t.offset);
	if (t.rom && bank <= 10)
		memory_unmap_range(device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM), start, end, 0, 0, 0, 1, 1);
}

void partner_bank_switch(running_machine *machine)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	static const struct { offs_t start, end; const char *tag; } writable[] = {
		{ 0x0000, 0x07ff, "bank1" }, { 0x0800, 0x3fff, "bank2" }, { 0x4000, 0x5fff, "bank3" },
		{ 0x6000, 0x7fff, "bank4" }, { 0x8000, 0x9fff, "bank5" }, { 0xa000, 0xb7ff, "bank6" },
		{ 0xb800, 0xbfff, "bank7" }, { 0xc000, 0xc7ff, "bank8" }, { 0xc800, 0xcfff, "bank9" },
		{ 0xd000, 0xd7ff, "bank10" },
	};
	for (const auto &w : writable)
		memory_install_bank(space, w.start, w.end, 0, 0, nullptr, w.tag);
	memory_install_bank(space, 0xdc00, 0xddff, 0, 0, "bank11", nullptr);
	memory_unmap_range(space, 0xdc00, 0xddff, 0, 0, 0, 1, 1);
	memory_unmap_range(space, 0xe000, 0xffff, 0, 0, 0, 1, 1);

	const uint8_t p = memory_page;
	const bool p7 = p == 7;
	point(machine, 1, 0x0000, 0x07ff, p7 ? ram(0x8000) : p == 0 ? rom(0x10000) : ram(0x0000));
	point(machine, 2, 0x0800, 0x3fff, p7 ? ram(0x8800) : ram(0x0800));
	point(machine, 3, 0x4000, 0x5fff, p7 ? ram(0xc000) : p == 10 ? window1(0) : ram(0x4000));
	point(machine, 4, 0x6000, 0x7fff, p7 ? ram(0xe000) : ram(0x6000));
	point(machine, 5, 0x8000, 0x9fff,
	      p7 ? ram(0x0000) : p == 5 || p == 10 ? window2(0) : p == 8 || p == 9 ? window1(0) : ram(0x8000));
	point(machine, 6, 0xa000, 0xb7ff,
	      p7 ? ram(0x2000) : p == 5 || p == 10 ? window2(0) : p == 6 || p == 8 ? rom(0x12000) : ram(0xa000));
	point(machine, 7, 0xb800, 0xbfff,
	      p7 ? ram(0x3800) : p == 4 || p == 5 || p == 10 ? window2(0x1800) : p == 6 || p == 8 ? rom(0x13800) : ram(0xb800));
	point(machine, 8, 0xc000, 0xc7ff, p7 ? ram(0x4000) : p == 8 || p == 10 ? rom(0x10000) : ram(0xc000));
	point(machine, 9, 0xc800, 0xcfff, p7 ? ram(0x4800) : p == 8 || p == 9 ? window2(0) : p == 10 ? rom(0x10800) : ram(0xc800));
	point(machine, 10, 0xd000, 0xd7ff, p7 ? ram(0x5000) : p == 8 || p == 9 ? window2(0x800) : ram(0xd000));
	point(machine, 12, 0xe000, 0xe7ff, p == 1 ? rom(0x10000) : window1(0));
	point(machine, 13, 0xe800, 0xffff, p == 3 || p == 4 || p == 5 ? window1(0x800) : rom(0x10800));

	if (window_page == 2)
		memory_install_handler8(space, 0xdc00, 0xddff, 0, 0, partner_floppy_r, "partner_floppy_r", partner_floppy_w,
		                        "partner_floppy_w", 0);
	else if (window_page != 4)
		point(machine, 11, 0xdc00, 0xddff, rom(0x10000));
}

void partner_mem_page_w(address_space *space, uint32_t, uint8_t data)
{
	memory_page = data >> 4;
	partner_bank_switch(space->machine);
}

void partner_win_memory_page_w(address_space *space, uint32_t, uint8_t data)
{
	window_page = uint8_t(~data);
	partner_bank_switch(space->machine);
}

void partner_init(running_machine *machine)
{
	radio86_init_keyboard(machine);
	radio86_set_tape_bit(0x80);
}

void partner_machine_start(running_machine *machine)
{
	wd17xx_set_pause_time(fdc_of(machine), 10);
}

void partner_machine_reset(running_machine *machine)
{
	memory_page = 0;
	window_page = 0;
	// bank11 is set here once: window page 4 leaves it where it was
	memory_set_bankptr(machine, "bank11", memory_region_base(machine, "maincpu") + 0x10000);
	partner_bank_switch(machine);
}

// Each WD1793 DRQ edge reaches the 8257, so that a byte moves only when the
// controller has one.
void partner_wd17xx_drq_w(running_device *device, int state)
{
	i8257_channel0_request_w(machine_find_device(device->machine, "dma8257"), state);
}

int partner_dden_r(running_device *) { return 0; }

// GPA and HLGT choose one of eight 1 KB character sets; no brightening.
void partner_display_pixels(running_device *, int x, int y, uint8_t linecount, uint8_t charcode, uint8_t,
                            uint8_t lten, uint8_t rvv, uint8_t vsp, uint8_t gpa, uint8_t hlgt)
{
	radio86_draw_char(x, y, linecount, charcode, lten, rvv, vsp, (uint32_t(gpa) * 2 + hlgt) * 0x400, 1);
}

const i8275_interface partner_i8275_interface = { "screen", 6, 1, DEVCB_DEVICE_LINE("dma8257", i8257_channel2_request_w),
	                                              DEVCB_NULL, partner_display_pixels };

#define PARTNER_MEMR DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, radio86_dma_read_byte)
#define PARTNER_MEMW DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, radio86_dma_write_byte)
const i8257_interface partner_dma = {
	DEVCB_LINE(radio86_dma_hrq_changed), DEVCB_NULL, DEVCB_NULL,
	{ DEVCB_DEVICE_HANDLER("wd1793", wd17xx_data_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ DEVCB_DEVICE_HANDLER("wd1793", wd17xx_data_w), DEVCB_NULL, DEVCB_DEVICE_HANDLER("i8275", i8275_dma_w), DEVCB_NULL },
	{ PARTNER_MEMR, PARTNER_MEMR, PARTNER_MEMR, PARTNER_MEMR },
	{ PARTNER_MEMW, PARTNER_MEMW, PARTNER_MEMW, PARTNER_MEMW },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }
};
#undef PARTNER_MEMR
#undef PARTNER_MEMW

const wd17xx_interface partner_wd17xx_interface = { DEVCB_LINE(partner_dden_r), DEVCB_NULL,
	                                                DEVCB_LINE(partner_wd17xx_drq_w), { "floppy0", "floppy1", nullptr, nullptr } };

// clang-format off
// A plain dump: track by track, side 0 then side 1, five 1 KB sectors from 1.
FLOPPY_OPTIONS_START(partner)
	{ "partner", "cpm", "Partner disk image", basicdsk_identify_default, basicdsk_construct_default,
	  "H[2]T[80]S[5]L[1024]F[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
// clang-format on

const floppy_config partner_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_partner, 0
};

const cassette_config partner_cassette_config = { partner_cassette_formats, nullptr,
	                                              cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED) };

} // anonymous namespace

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(partner_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x0800, 0x3fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x4000, 0x5fff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x6000, 0x7fff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0x8000, 0x9fff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0xa000, 0xb7ff) AM_READWRITE_BANK("bank6")
	AM_RANGE(0xb800, 0xbfff) AM_READWRITE_BANK("bank7")
	AM_RANGE(0xc000, 0xc7ff) AM_READWRITE_BANK("bank8")
	AM_RANGE(0xc800, 0xcfff) AM_READWRITE_BANK("bank9")
	AM_RANGE(0xd000, 0xd7ff) AM_READWRITE_BANK("bank10")
	AM_RANGE(0xd800, 0xd8ff) AM_DEVREADWRITE("i8275", i8275_r, i8275_w)
	AM_RANGE(0xd900, 0xd9ff) AM_DEVREADWRITE("ppi8255_1", i8255a_r, i8255a_w)
	AM_RANGE(0xda00, 0xdaff) AM_WRITE(partner_mem_page_w)
	AM_RANGE(0xdb00, 0xdbff) AM_DEVWRITE("dma8257", i8257_w)
	AM_RANGE(0xdc00, 0xddff) AM_READ_BANK("bank11")
	AM_RANGE(0xde00, 0xdeff) AM_WRITE(partner_win_memory_page_w)
	AM_RANGE(0xe000, 0xe7ff) AM_READ_BANK("bank12")
	AM_RANGE(0xe800, 0xffff) AM_READ_BANK("bank13")
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define K(mask, item, ch) RK8080_KEY(mask, item, ch)
#define K2(mask, item, ch, shifted) RK8080_KEY2(mask, item, ch, shifted)
#define KN(mask, name, item, ch) RK8080_NAMED(mask, name, item, ch)
#define KC(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define KU(mask, item) PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(partner)
	PORT_START("LINE0")
	KN(0x01, "Home", HOME, UCHAR_KEY(HOME)) KU(0x02, INSERT) KN(0x04, "Esc", ESC, UCHAR_KEY(ESC))
	KN(0x08, "F1", F1, UCHAR_KEY(F1)) KN(0x10, "F2", F2, UCHAR_KEY(F2)) KN(0x20, "F3", F3, UCHAR_KEY(F3))
	KN(0x40, "F4", F4, UCHAR_KEY(F4)) KN(0x80, "F5", F5, UCHAR_KEY(F5))
	PORT_START("LINE1")
	KN(0x01, "Tab", TAB, 9) KN(0x02, "End", END, UCHAR_KEY(END)) KN(0x04, "Enter", ENTER, 13)
	KN(0x08, "Back", BACKSPACE, 8) KU(0x10, LEFT) KU(0x20, UP) KU(0x40, RIGHT) KU(0x80, DOWN)
	PORT_START("LINE2")
	K(0x01, 0, '0') K2(0x02, 1, '1', '!') K2(0x04, 2, '2', '"') K2(0x08, 3, '3', '#')
	K2(0x10, 4, '4', 0xa4) K2(0x20, 5, '5', '%') K2(0x40, 6, '6', '&') K2(0x80, 7, '7', '\'')
	PORT_START("LINE3")
	K2(0x01, 8, '8', '(') K2(0x02, 9, '9', ')') K2(0x04, QUOTE, ':', '*') K2(0x08, COLON, ';', '+')
	K2(0x10, COMMA, ',', '<') K2(0x20, MINUS, '-', '=') K2(0x40, STOP, '.', '>') K2(0x80, SLASH, '/', '?')
	PORT_START("LINE4")
	K(0x01, BACKSLASH2, '@') K(0x02, A, 'A') K(0x04, B, 'B') K(0x08, C, 'C') K(0x10, D, 'D') K(0x20, E, 'E')
	K(0x40, F, 'F') K(0x80, G, 'G')
	PORT_START("LINE5")
	K(0x01, H, 'H') K(0x02, I, 'I') K(0x04, J, 'J') K(0x08, K, 'K') K(0x10, L, 'L') K(0x20, M, 'M')
	K(0x40, N, 'N') K(0x80, O, 'O')
	PORT_START("LINE6")
	K(0x01, P, 'P') K(0x02, Q, 'Q') K(0x04, R, 'R') K(0x08, S, 'S') K(0x10, T, 'T') K(0x20, U, 'U')
	K(0x40, V, 'V') K(0x80, W, 'W')
	PORT_START("LINE7")
	K(0x01, X, 'X') K(0x02, Y, 'Y') K(0x04, Z, 'Z') K(0x08, OPENBRACE, '[') K(0x10, BACKSLASH, '\\')
	K(0x20, CLOSEBRACE, ']') K(0x40, TILDE, '~') K(0x80, SPACE, ' ')
	PORT_START("LINE8")
	PORT_BIT(0x0f, 0x0f, UNUSED)
	KC(0x10, "Shift", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	KC(0x20, "Ctrl", LCONTROL) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	KC(0x40, "Rus/Lat", LALT) PORT_CODE(KEYCODE(ITEM_ID_RALT))
	PORT_BIT(0x80, 0x80, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef K
#undef K2
#undef KN
#undef KC
#undef KU

/* ----- machine configuration ----- */

static const gfx_layout partner_charlayout = { 8, 8, 512, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                           { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8 };
static const gfx_decode_entry partner_gfxdecode[] = { { "gfx1", 0, &partner_charlayout, 0, 1, 0, 0 },
	                                                  { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// clang-format off
MCONFIG_START(partner_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 1777777)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, partner_mem)
	MCONFIG_MACHINE_START(partner_machine_start)
	MCONFIG_MACHINE_RESET(partner_machine_reset)

	MCONFIG_DEVICE_ADD("ppi8255_1", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(radio86_keyboard_ppi_interface)

	MCONFIG_DEVICE_ADD("i8275", I8275, 0)
	MCONFIG_DEVICE_CONFIG(partner_i8275_interface)

	RADIO86_SCREEN_AND_SOUND(partner_gfxdecode)

	MCONFIG_DEVICE_ADD("dma8257", I8257, 1777777)
	MCONFIG_DEVICE_CONFIG(partner_dma)

	MCONFIG_CASSETTE_ADD("cassette", partner_cassette_config)

	MCONFIG_WD17XX_ADD("wd1793", WD1793, partner_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", partner_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", partner_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
MCONFIG_END
// clang-format on

/* ----- ROM set ----- */

ROM_START(partner)
	ROM_REGION(0x1a000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("partner.rom", 0x10000, 0x2000, "")
	ROM_LOAD("partner_basic.rom", 0x12000, 0x2000, "")
	ROM_LOAD("partner_graph.rom", 0x14000, 0x0800, "")
	ROM_LOAD("partner_fdd.rom", 0x16000, 0x0800, "")
	ROM_LOAD("partner_graph.fnt", 0x18000, 0x2000, "")
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("partner.fnt", 0x0000, 0x2000, "")
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_partner;
const game_driver driver_partner = { "src/drux/drivers/partner.cpp", "radio86", "partner", "Partner-01.01", "1987",
	                                 "SAM SKB VM", partner_machine_config, INPUT_PORTS_NAME(partner), partner_init,
	                                 ROM_NAME(partner), nullptr, GAME_NOT_WORKING };
