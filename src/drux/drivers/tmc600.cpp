// tmc600.cpp - the Telmac TMC-600 (series I and II): a CDP1802 BASIC
// computer whose picture and tone come from a CDP1869 VIS. The driver
// gives the VIS its page memory, a parallel colour memory written from a
// colour latch, the character generator and a blink flag, and reaches the
// VIS registers through a register latch (port 7) and a data port (5).
//
//   0000-4FFF ROM   6000-BFFF RAM (8, 16 or 24 KB from 6000)
//   F400-F7FF character memory (reads only)   F800-FFFF page memory
//   I/O: 3 key latch, 4 printer data, 5 VIS data, 7 VIS register latch
//
// Its files:
//   tests  tests/drux/drivers/test_tmc600.cpp
//   bench  bench/tmc_tmc600.h
#include "drux/drivers/tmc600.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/machine/ctronics.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/memory.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/cdp1869.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

namespace {

constexpr uint32_t TMC600_CPU_CLOCK = 3579545;
// Clock given to the CDP1869 device when it is added; the colour clock below takes another way,
// through tmc600_cdp1869_intf.
constexpr uint32_t TMC600_DOT_CLOCK = 5626000;
constexpr uint32_t TMC600_COLOUR_CLOCK = 8867236;
// Must agree with the eight key_rows entries in tmc600_state and the tags IN0-IN7. Eight rows of
// eight keys make latch values 0-63 meaningful.
constexpr int KEY_ROWS = 8;

// Works for the CPU and the VIS alike, since the state hangs on the machine and not on the device
// that makes the callback.
tmc600_state *state_of(running_device *device) { return tmc600_get_state(device->machine); }

// The field comes as void *, so nothing checks size against its type: the callers pass 4 for the
// int32_t latches and 1 for the byte arrays. Module, tag and index are the same for every item, so
// the name alone tells one from another.
void register_item(running_machine *machine, const char *name, void *field, uint32_t size, uint32_t count)
{
	state_register_entry(machine, "globals", nullptr, 0, name, field, size, count, __FILE__, __LINE__);
}

/* ----- I/O ----- */

void keyboard_latch_w(address_space *space, offs_t, uint8_t data) { tmc600_get_state(space->machine)->keylatch = data; }

// The whole byte is kept and decoded only when port 5 is written. It stays until the next port 7
// write, so several data bytes can go to one register.
void tmc600_vismac_register_w(address_space *space, offs_t, uint8_t data)
{
	tmc600_get_state(space->machine)->vismac_reg_latch = data;
}

// The VIS registers 4-7 take their word from R(X), as the chip's own
// handlers read it.
void tmc600_vismac_data_w(running_device *device, uint32_t offset, uint8_t data)
{
	tmc600_state *s = state_of(device);
	// The match is on the full byte: 0x30 selects a register, while 0x31, 0x00 and 0x10 fall to
	// the default and the data is dropped.
	switch (s->vismac_reg_latch)
	{
		// Handled here without a call to the chip. It colours only cells written afterwards,
		// through tmc600_pageram_w; cells already on the screen keep their colour.
		case 0x20: s->vismac_color_latch = data; break;
		case 0x30:
			// The driver needs its own copy for effective_colour. The mask drops bit 3 and above
			// from that copy, while the chip still gets the full byte.
			s->vismac_bkg_latch = data & 7;
			cdp1869_out3_w(device, offset, data);
			break;
		case 0x40: cdp1869_out4_w(device, offset, data); break;
		case 0x50: cdp1869_out5_w(device, offset, data); break;
		case 0x60: cdp1869_out6_w(device, offset, data); break;
		case 0x70: cdp1869_out7_w(device, offset, data); break;
		default: break;
	}
}

/* ----- the CPU's lines ----- */

int tmc600_mode_r(running_device *device)
{
	// The RUN port toggles and starts at 0, so the CPU runs at first; one press of Run/Stop holds
	// it in reset until the next press.
	return (input_port_read_direct(state_of(device)->run_port) & 1) ? CDP1802_MODE_RESET : CDP1802_MODE_RUN;
}

// EF2 while the tape is below 0, EF3 while the latched key is held (it
// reads 0). A latch past the last row reads as no key.
int tmc600_ef_r(running_device *device)
{
	const tmc600_state *s = state_of(device);
	// The flags are active low, so all four start released. Bit 1 is EF2 and bit 2 is EF3: with
	// both active the result is 0x0f & ~0x02 & ~0x04 = 0x09. EF1 and EF4 stay at 1.
	int flags = 0x0f;
	if (cassette_input(s->cassette) < 0.0)
		flags &= ~0x02;
	// Bits 3 and up of the latch pick the row, bits 0-2 the key in it. Latch 47 gives row 5 and
	// bit 7, the BREAK key of IN5. The unsigned cast turns a negative latch into a row far too
	// large, which the next test rejects.
	const uint32_t row = uint32_t(s->keylatch) / 8;
	// The row test has to come first: latch 64 gives row 8, one past the end of key_rows, and the
	// short circuit stops that read.
	if (row < KEY_ROWS && !((input_port_read_direct(s->key_rows[row]) >> (s->keylatch & 7)) & 1))
		flags &= ~0x04;
	return flags;
}

// The two levels lie on either side of the 0.0 threshold in tmc600_ef_r, so a low Q is written as
// a level that EF2 counts as below 0.
void tmc600_q_w(running_device *device, int level) { cassette_output(state_of(device)->cassette, level ? 1.0 : -1.0); }

void blink_tick(running_device *timer, void *, int32_t)
{
	tmc600_state *s = tmc600_get_state(timer->machine);
	// One full blink takes two ticks: one with the stored colour, one with the background.
	s->blink = !s->blink;
}

// A blinking colour (bit 3) shows the background latch while blink is 1.
inline int effective_colour(const tmc600_state *s, uint32_t pma)
{
	const int colour = s->color_ram[pma & 0x3ff];
	// With colour 0x0A and background 4, blink 0 gives 0x0A and blink 1 gives 4. Bit 3 may remain
	// in the result; both callers pick out bits 0-2 only.
	return ((colour & 8) && s->blink) ? s->vismac_bkg_latch : colour;
}

int pal_r(running_device *) { return 1; }

/* ----- machine ----- */

void tmc600_machine_start(running_machine *machine)
{
	tmc600_state *s = tmc600_get_state(machine);
	static const char *const rows[KEY_ROWS] = { "IN0", "IN1", "IN2", "IN3", "IN4", "IN5", "IN6", "IN7" };
	s->cassette = machine_find_device(machine, "cassette");
	// Ports are looked up once here, so that the flag and mode callbacks read them through
	// pointers with no search by tag.
	for (int i = 0; i < KEY_ROWS; i++)
		s->key_rows[i] = input_port_by_tag(machine, rows[i]);
	s->run_port = input_port_by_tag(machine, "RUN");
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// The address map always declares 24 KB from 6000, and the part above the fitted size is taken
	// away here. 8 KB ends at 7FFF, so 8000 up is unmapped; 16 KB ends at 9FFF, so A000 up is. Any
	// other size keeps the full range.
	switch (druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG)))
	{
		case 8 * 1024: memory_unmap_range(program, 0x8000, 0xbfff, 0, 0, 1, 1, 0); break;
		case 16 * 1024: memory_unmap_range(program, 0xa000, 0xbfff, 0, 0, 1, 1, 0); break;
		default: break;
	}
	// Only the latch is saved from this function; the device and port pointers are found anew at
	// each start.
	register_item(machine, "state->keylatch", &s->keylatch, 4, 1);
}

// Only the CPU is reset here. The key latch, the VIS latches, the blink flag and the page and
// colour memories keep their contents.
void tmc600_machine_reset(running_machine *machine)
{
	cpu_queue_input_line(machine->firstcpu, RESET_LINE, PULSE_LINE);
}

void tmc600_video_start(running_machine *machine)
{
	tmc600_state *s = tmc600_get_state(machine);
	// Both memories start cleared, so each cell holds code 0 in colour 0. The size 0x400 goes with
	// the 0x3ff mask in the callbacks; change one and the other must follow.
	s->page_ram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x400, __FILE__, __LINE__);
	s->color_ram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x400, __FILE__, __LINE__);
	s->font_rom = memory_region_base(machine, "chargen");
	s->cdp1869 = machine_find_device(machine, "cdp1869");
	// Registered only after the allocation, since the call passes the array's address. The font is
	// left out because it is ROM.
	register_item(machine, "state->page_ram", s->page_ram, 1, 0x400);
	register_item(machine, "state->color_ram", s->color_ram, 1, 0x400);
	register_item(machine, "state->vismac_reg_latch", &s->vismac_reg_latch, 4, 1);
	register_item(machine, "state->vismac_color_latch", &s->vismac_color_latch, 4, 1);
	register_item(machine, "state->vismac_bkg_latch", &s->vismac_bkg_latch, 4, 1);
	register_item(machine, "state->blink", &s->blink, 4, 1);
}

// The chip does the drawing and calls back into tmc600_pcb_r and tmc600_charram_r for each cell's
// colour and pixels, so the pointers set in tmc600_video_start must be in place first.
uint32_t tmc600_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	cdp1869_update(tmc600_get_state(screen->machine)->cdp1869, bitmap, cliprect);
	return 0;
}

/* ----- the configuration's records ----- */

const cdp1802_config tmc600_cdp1802_config = { tmc600_mode_r, tmc600_ef_r, nullptr, DEVCB_LINE(tmc600_q_w),
	                                           DEVCB_NULL, DEVCB_NULL };

// The two tags must match those of the CPU and the screen in tmc600_config. The nullptr after
// tmc600_charram_r leaves character memory without a write callback, as the font is ROM.
const cdp1869_interface tmc600_cdp1869_intf = {
	"cdp1802", "screen", int32_t(TMC600_COLOUR_CLOCK), DEVCB_LINE(pal_r), DEVCB_HANDLER(tmc600_pageram_r),
	DEVCB_HANDLER(tmc600_pageram_w), tmc600_pcb_r, tmc600_charram_r, nullptr, DEVCB_NULL
};

// The cast is needed because joining two enumerators with | gives an integer, which C++ does not
// turn back into the enum by itself.
const cassette_config tmc600_cassette_config = { cassette_default_formats, nullptr,
	                                             cassette_state(CASSETTE_STOPPED | CASSETTE_SPEAKER_MUTED) };

const floppy_config tmc600_floppy_config = {};

// 6 x 9: bits 5-0 of each byte, rows 0-7 from 8 bytes, row 8 0x800 on.
const gfx_layout tmc600_charlayout = {
	6, 9, 256, 1, { 0 }, { 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 0x800 * 8 }, 8 * 8, nullptr, nullptr
};

// One bit plane gives two pens a colour, so 36 colours use 36 * 2 = 72 pens, the palette length in
// tmc600_config. The null entry ends the list. tmc600_charram_r does not use this decode; it reads
// the font bytes directly.
const gfx_decode_entry tmc600_gfxdecode[] = { { "chargen", 0, &tmc600_charlayout, 0, 36, 0, 0 },
	                                          { nullptr, 0, nullptr, 0, 0, 0, 0 } };

} // anonymous namespace

/* ----- the VIS memories ----- */

uint8_t tmc600_pageram_r(running_device *device, uint32_t pma) { return state_of(device)->page_ram[pma & 0x3ff]; }

void tmc600_pageram_w(running_device *device, uint32_t pma, uint8_t data)
{
	tmc600_state *s = state_of(device);
	s->page_ram[pma & 0x3ff] = data;
	// The colour is taken from the latch at the moment of the write, so a program sets register
	// 0x20 first and then stores the character. Both arrays use the same masked index, which keeps
	// code and colour of a cell together.
	s->color_ram[pma & 0x3ff] = uint8_t(s->vismac_color_latch);
}

// Carries colour bit 0; tmc600_charram_r carries the other two. The row argument is ignored, so
// all rows of a cell share one colour.
uint8_t tmc600_pcb_r(running_device *device, uint16_t pma, uint8_t)
{
	return uint8_t(effective_colour(state_of(device), pma) & 1);
}

// Rows 0-7 of a character in the first 2 KB of the font, 8-15 in the
// second; colour bits 1 and 2 go out on bits 7 and 6.
uint8_t tmc600_charram_r(running_device *device, uint16_t pma, uint8_t cma)
{
	const tmc600_state *s = state_of(device);
	const uint32_t code = s->page_ram[pma & 0x3ff];
	// Code 0x41 on row 9 gives 0x208 + 1 + 0x800 = 0xA09. The largest sum, code 255 on row 15, is
	// 0xFFF, so the mask cuts nothing off.
	const uint8_t font = s->font_rom[(code * 8 + (cma & 7) + (uint32_t(cma & 8) << 8)) & 0xfff];
	const int colour = effective_colour(s, pma);
	// Colour 6 puts 0x80 and 0x40 above the six pixel bits. Font bits 6 and 7 must be masked off
	// or they would mix with the colour.
	return uint8_t(((colour & 2) << 6) | ((colour & 4) << 4) | (font & 0x3f));
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(tmc600_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x4fff) AM_ROM
	AM_RANGE(0x6000, 0xbfff) AM_RAM
	AM_RANGE(0xf400, 0xf7ff) AM_DEVREADWRITE("cdp1869", cdp1869_charram_r, cdp1869_charram_w)
	AM_RANGE(0xf800, 0xffff) AM_DEVREADWRITE("cdp1869", cdp1869_pageram_r, cdp1869_pageram_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(tmc600_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x03, 0x03) AM_WRITE(keyboard_latch_w)
	AM_RANGE(0x04, 0x04) AM_DEVWRITE("centronics", centronics_data_w)
	AM_RANGE(0x05, 0x05) AM_DEVWRITE("cdp1869", tmc600_vismac_data_w)
	AM_RANGE(0x07, 0x07) AM_WRITE(tmc600_vismac_register_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys read 0 while held ----- */

#define K(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define DIGIT(mask, name, n, ch, sh) K(mask, name, n) PORT_CODE(KEYCODE(ITEM_ID_##n##_PAD)) PORT_CHAR(ch) PORT_CHAR(sh)
#define LETTER(mask, l) K(mask, #l, l) PORT_CHAR(#l[0])

// clang-format off
INPUT_PORTS_START(tmc600)
	PORT_START("IN0")
	K(0x01, "0", 0) PORT_CODE(KEYCODE(ITEM_ID_0_PAD)) PORT_CHAR('0')
	DIGIT(0x02, "1 !", 1, '1', '!') DIGIT(0x04, "2 \"", 2, '2', '"') DIGIT(0x08, "3 #", 3, '3', '#')
	DIGIT(0x10, "4 $", 4, '4', '$') DIGIT(0x20, "5 %", 5, '5', '%') DIGIT(0x40, "6 &", 6, '6', '&')
	DIGIT(0x80, "7 /", 7, '7', '/')
	PORT_START("IN1")
	DIGIT(0x01, "8 (", 8, '8', '(') DIGIT(0x02, "9 )", 9, '9', ')')
	K(0x04, ": *", BACKSLASH) PORT_CHAR(':') PORT_CHAR('*')
	K(0x08, "; +", CLOSEBRACE) PORT_CHAR(';') PORT_CHAR('+')
	K(0x10, ", <", COMMA) PORT_CHAR(',') PORT_CHAR('<')
	K(0x20, "- =", MINUS) PORT_CHAR('-') PORT_CHAR('=')
	K(0x40, ". >", STOP) PORT_CHAR('.') PORT_CHAR('>')
	K(0x80, "/ ?", SLASH) PORT_CHAR('/') PORT_CHAR('?')
	PORT_START("IN2")
	K(0x01, "@ \\", TILDE) PORT_CHAR('@') PORT_CHAR('\\')
	LETTER(0x02, A) LETTER(0x04, B) LETTER(0x08, C) LETTER(0x10, D) LETTER(0x20, E) LETTER(0x40, F) LETTER(0x80, G)
	PORT_START("IN3")
	LETTER(0x01, H) LETTER(0x02, I) LETTER(0x04, J) LETTER(0x08, K) LETTER(0x10, L) LETTER(0x20, M) LETTER(0x40, N)
	LETTER(0x80, O)
	PORT_START("IN4")
	LETTER(0x01, P) LETTER(0x02, Q) LETTER(0x04, R) LETTER(0x08, S) LETTER(0x10, T) LETTER(0x20, U) LETTER(0x40, V)
	LETTER(0x80, W)
	PORT_START("IN5")
	LETTER(0x01, X) LETTER(0x02, Y) LETTER(0x04, Z)
	K(0x08, "\xC3\x85", OPENBRACE) PORT_CHAR(0xc5)
	K(0x10, "\xC3\x84", QUOTE) PORT_CHAR(0xc4)
	K(0x20, "\xC3\x96", COLON) PORT_CHAR(0xd6)
	K(0x40, "^ ~", EQUALS) PORT_CHAR('^') PORT_CHAR('~')
	K(0x80, "BREAK", END)
	PORT_START("IN6")
	K(0x01, "SPACE", SPACE) PORT_CHAR(' ')
	K(0x02, "DEL", BACKSPACE) PORT_CHAR(8)
	K(0x04, "ESC", ESC) PORT_CHAR(27)
	K(0x08, "E2", RALT)
	K(0x10, "CTRL1", LCONTROL)
	K(0x20, "CTRL2", RCONTROL)
	K(0x40, "E1", LALT)
	K(0x80, "SHIFT", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	PORT_START("IN7")
	K(0x01, "SHIFT LOCK", CAPSLOCK)
	K(0x02, "(unknown)", F1)
	K(0x04, "LINE FEED", HOME) PORT_CHAR(10)
	K(0x08, "\xE2\x86\x91", UP)
	K(0x10, "\xE2\x86\x92", RIGHT)
	K(0x20, "RETURN", ENTER) PORT_CODE(KEYCODE(ITEM_ID_ENTER_PAD)) PORT_CHAR(13)
	K(0x40, "\xE2\x86\x93", DOWN)
	K(0x80, "\xE2\x86\x90", LEFT)
	PORT_START("EF")
	PORT_BIT(0x0f, 0, SPECIAL)
	PORT_START("RUN")
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_NAME("Run/Stop") PORT_CODE(KEYCODE(ITEM_ID_F10)) PORT_TOGGLE
INPUT_PORTS_END
// clang-format on

#undef K
#undef DIGIT
#undef LETTER

/* ----- machine configuration ----- */

// clang-format off
MCONFIG_START(tmc600_config)
	MCONFIG_DRIVER_DATA(tmc600_state::alloc)
	MCONFIG_CPU_ADD("cdp1802", cdp1802_get_info, TMC600_CPU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tmc600_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, tmc600_io_map)
	MCONFIG_DEVICE_CONFIG(tmc600_cdp1802_config)
	MCONFIG_MACHINE_START(tmc600_machine_start)
	MCONFIG_MACHINE_RESET(tmc600_machine_reset)
	MCONFIG_TIMER_ADD_PERIODIC("blink", blink_tick, 500000000000000LL)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(19964450764290240LL)
	MCONFIG_SCREEN_VBLANK_TIME(1151795236401360LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(360, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(30, 323, 10, 303)
	MCONFIG_GFXDECODE(tmc600_gfxdecode)
	MCONFIG_PALETTE_LENGTH(72)
	MCONFIG_PALETTE_INIT(cdp1869_palette_init)
	MCONFIG_VIDEO_START(tmc600_video_start)
	MCONFIG_VIDEO_UPDATE(tmc600_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("cdp1869", SOUND_CDP1869, TMC600_DOT_CLOCK)
	MCONFIG_SOUND_CONFIG(tmc600_cdp1869_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_CASSETTE_ADD("cassette", tmc600_cassette_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", tmc600_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", tmc600_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", tmc600_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", tmc600_floppy_config)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("8K")
	MCONFIG_RAM_EXTRA_OPTIONS("16K,24K")
MCONFIG_END
// clang-format on

/* ----- ROM sets ----- */

ROM_START(tmc600s1)
	ROM_REGION(0x5000, "cdp1802", 0)
	ROM_LOAD("sb20", 0x0000, 0x1000, NO_DUMP)
	ROM_LOAD("sb21", 0x1000, 0x1000, NO_DUMP)
	ROM_LOAD("sb22", 0x2000, 0x1000, NO_DUMP)
	ROM_LOAD("sb23", 0x3000, 0x1000, NO_DUMP)
	ROM_LOAD("190482_2", 0x4000, 0x1000, NO_DUMP)
	ROM_REGION(0x1000, "chargen", 0)
	ROM_LOAD("chargen", 0x0000, 0x1000, NO_DUMP)
ROM_END

ROM_START(tmc600s2)
	ROM_REGION(0x5000, "cdp1802", 0)
	ROM_LOAD("sb30", 0x0000, 0x1000, "c:95d1292a#s:1fa52d59d3005f8ac74a32c2164fdb22947c2748#")
	ROM_LOAD("sb31", 0x1000, 0x1000, "c:2c8f3d17#s:f14e8adbcddeaeaa29b1e7f3dfa741f4e230f599#")
	ROM_LOAD("sb32", 0x2000, 0x1000, "c:dd58a128#s:be9bdb0fc5e0cc3dcc7f2fb7ccab69bf5b043803#")
	ROM_LOAD("sb33", 0x3000, 0x1000, "c:b7d241fa#s:6f3eadf86c4e3aaf93d123e302a18dc4d9db964b#")
	ROM_LOAD("151182", 0x4000, 0x1000, "c:c1a8d9d8#s:4552e1f06d0e338ba7b0f1c3a20b8a51c27dafde#")
	ROM_REGION(0x1000, "chargen", 0)
	ROM_LOAD("chargen", 0x0000, 0x1000, "c:93f92cbf#s:371156fb38fa5319c6fde537ccf14eed94e7adfb#")
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_tmc600s1;
// A const object at namespace scope has internal linkage in C++, so this extern declaration is
// what makes the record visible to other source files.
extern const game_driver driver_tmc600s2;
const game_driver driver_tmc600s1 = { "src/drux/drivers/tmc600.cpp", "0", "tmc600s1", "Telmac TMC-600 (Sarja I)",
	                                  "1982", "Telercas Oy", tmc600_config, INPUT_PORTS_NAME(tmc600), nullptr,
	                                  ROM_NAME(tmc600s1), nullptr, GAME_NOT_WORKING };
// Shares its configuration and input ports with the first series; the two records differ in name,
// ROM set and flags, and neither names the other as its parent.
const game_driver driver_tmc600s2 = { "src/drux/drivers/tmc600.cpp", "0", "tmc600s2", "Telmac TMC-600 (Sarja II)",
	                                  "1982", "Telercas Oy", tmc600_config, INPUT_PORTS_NAME(tmc600), nullptr,
	                                  ROM_NAME(tmc600s2), nullptr, GAME_SUPPORTS_SAVE | GAME_IMPERFECT_SOUND };
