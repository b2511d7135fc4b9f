// tiki100.cpp - the Kontiki 100 and Tiki 100: a Z80 with 64 KB of RAM, an
// 8 KB boot ROM, a 32 KB video RAM that can replace the lower 32 KB of the
// address space and is shown as 256 lines at 1, 2 or 4 bits a pixel through
// a 16-entry palette with a vertical scroll (held in the AY-3-8912's port
// A), a Z80 CTC, PIO and DART on one daisy chain, an FD1797 with two drives
// and a 12-row keyboard read one row a port read.
//
// Its files:
//   tests  tests/drux/drivers/test_tiki100.cpp
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/fmtdefs.h"
#include "drux/image.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80dart.h"
#include "emu/machine/z80pio.h"
#include "emu/output.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/state.h"
#include "emu/video.h"

namespace {

const uint32_t TIKI_CLOCK = 2000000;

struct tiki100_state
{
	DRIVER_STATE_ALLOC(tiki100_state)

	uint32_t rome;       // bit 2 of the system port: RAM (1) or the boot ROM at 0000-3FFF
	uint32_t vire;       // bit 3: the video RAM over 0000-7FFF
	uint8_t *video_ram;  // 32 KB
	uint8_t  scroll;     // lines
	uint8_t  mode;
	uint8_t  palette;
	uint32_t keylatch;   // next keyboard row, 0-11

	running_device *fdc;
	running_device *ctc;
	running_device *maincpu;
	const input_port_config *rows[12];
};

tiki100_state *get_state(running_machine *machine) { return static_cast<tiki100_state *>(machine->driver_data); }

/* ----- memory ----- */

uint8_t gfxram_r(address_space *space, offs_t offset)
{
	const tiki100_state *s = get_state(space->machine);
	return s->video_ram[(offset + s->scroll * 128u) & 0x7fff];
}

void gfxram_w(address_space *space, offs_t offset, uint8_t data)
{
	tiki100_state *s = get_state(space->machine);
	s->video_ram[(offset + s->scroll * 128u) & 0x7fff] = data;
}

void tiki100_bankswitch(running_machine *machine)
{
	tiki100_state *s = get_state(machine);
	address_space *program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	if (s->vire)
	{
		if (s->rome)
		{
			memory_install_handler8(program, 0x0000, 0x7fff, 0, 0, gfxram_r, "gfxram_r", gfxram_w, "gfxram_w", 0);
			memory_install_bank(program, 0x8000, 0xffff, 0, 0, "bank3", "bank3");
			memory_set_bank(machine, "bank1", 2);
			memory_set_bank(machine, "bank2", 2);
			memory_set_bank(machine, "bank3", 1);
		}
		else
			memory_unmap_range(program, 0x0000, 0xffff, 0, 0, 1, 1, 0);
		return;
	}
	if (s->rome)
	{
		memory_install_bank(program, 0x0000, 0x3fff, 0, 0, "bank1", "bank1");
		memory_set_bank(machine, "bank1", 1);
	}
	else
	{
		memory_install_bank(program, 0x0000, 0x3fff, 0, 0, "bank1", nullptr);
		memory_unmap_range(program, 0x0000, 0x3fff, 0, 0, 0, 1, 0);
		memory_set_bank(machine, "bank1", 0);
	}
	memory_install_bank(program, 0x4000, 0x7fff, 0, 0, "bank2", "bank2");
	memory_install_bank(program, 0x8000, 0xffff, 0, 0, "bank3", "bank3");
	memory_set_bank(machine, "bank2", 1);
	memory_set_bank(machine, "bank3", 1);
}

/* ----- keyboard ----- */

uint8_t keyboard_r(address_space *space, offs_t)
{
	tiki100_state *s = get_state(space->machine);
	const uint8_t data = uint8_t(input_port_read_direct(s->rows[s->keylatch]));
	s->keylatch = s->keylatch == 11 ? 0 : s->keylatch + 1;
	return data;
}

void keyboard_w(address_space *space, offs_t, uint8_t) { get_state(space->machine)->keylatch = 0; }

/* ----- video ----- */

void palette_w(address_space *space, offs_t, uint8_t data) { get_state(space->machine)->palette = data; }

// Bit 7 loads palette entry (data AND 0F) from the latch, inverted:
// red bits 7-5, green 4-2, blue 1-0.
void video_mode_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	tiki100_state *s = get_state(machine);
	s->mode = data;
	if (data & 0x80)
	{
		const uint8_t n = uint8_t(~s->palette);
		auto three = [](int v) { return uint8_t((v << 5) | (v << 2) | (v >> 1)); };
		const uint8_t r = three((n >> 5) & 7), g = three((n >> 2) & 7), b = uint8_t((n & 3) * 0x55);
		palette_set_entry_color(machine->palette, data & 0x0f, 0xff000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b);
	}
}

uint32_t tiki100_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const tiki100_state *s = get_state(screen->machine);
	const int bits = (s->mode >> 4) & 3;
	for (int y = 0; y < 256 && y < bitmap->height; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		const uint16_t line = uint16_t(s->scroll * 128 + y * 128);
		for (int x = 0; x < 128; x++)
		{
			const uint8_t data = s->video_ram[(line + x) & 0x7fff];
			switch (bits)
			{
				case 0:
					for (int i = 0; i < 8; i++)
						*dst++ = 0;
					break;
				case 1:
					for (int i = 0; i < 8; i++)
						*dst++ = uint16_t((data >> i) & 1);
					break;
				case 2:
					for (int i = 0; i < 8; i += 2)
						dst[0] = dst[1] = uint16_t((data >> i) & 3), dst += 2;
					break;
				default:
					for (int i = 0; i < 8; i += 4)
						dst[0] = dst[1] = dst[2] = dst[3] = uint16_t((data >> i) & 0x0f), dst += 4;
					break;
			}
		}
	}
	return 0;
}

/* ----- system port ----- */

void system_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	tiki100_state *s = get_state(machine);
	if (data & 0x01)
		wd17xx_set_drive(s->fdc, 0);
	if (data & 0x02)
		wd17xx_set_drive(s->fdc, 1);
	wd17xx_dden_w(s->fdc, (data >> 4) & 1);
	for (int drive = 0; drive < 2; drive++)
	{
		running_device *floppy = floppy_get_device(machine, drive);
		floppy_drive_set_motor_line(floppy, (data & 0x40) ? 0 : 1);
		floppy_drive_set_ready_state(floppy, 1, 1);
	}
	output_store_value("led1", (data >> 5) & 1);
	output_store_value("led2", (data >> 7) & 1);
	s->rome = (data >> 2) & 1;
	s->vire = (data >> 3) & 1;
	tiki100_bankswitch(machine);
}

/* ----- chips' lines ----- */

void tiki100_ctc_z0_w(running_device *ctc, int state) { z80ctc_trg2_w(ctc, state); }
void tiki100_ctc_z1_w(running_device *, int) {}
void tiki100_ctc_z2_w(running_device *ctc, int state) { z80ctc_trg3_w(ctc, state); }

void tiki100_scroll_w(running_device *device, uint32_t, uint8_t data) { get_state(device->machine)->scroll = data; }

/* ----- start ----- */

// A disk going in: its file and size in the log.
void tiki100_floppy_load(running_device *image)
{
	logerror("floppy%d: %s, %u bytes\n", floppy_drive_index_from_tag(image), image_filename(image),
	         unsigned(image_file_length(image)));
}

void tiki100_postload(running_machine *machine, void *) { tiki100_bankswitch(machine); }

void tiki100_machine_start(running_machine *machine)
{
	static const char *const row_tags[12] = { "ROW1", "ROW2", "ROW3", "ROW4",  "ROW5",  "ROW6",
		                                      "ROW7", "ROW8", "ROW9", "ROW10", "ROW11", "ROW12" };
	tiki100_state *s = get_state(machine);
	s->maincpu = machine_find_device(machine, "z80");
	s->fdc = machine_find_device(machine, "fd1797");
	s->ctc = machine_find_device(machine, "z80ctc");
	for (int i = 0; i < 12; i++)
		s->rows[i] = input_port_by_tag(machine, row_tags[i]);
	for (int i = 0; i < 2; i++)
	{
		running_device *floppy = floppy_get_device(machine, i);
		floppy_drive_set_load_callback(floppy, tiki100_floppy_load);
		// images given at start-up are in already
		if (image_is_mounted(floppy))
			tiki100_floppy_load(floppy);
	}
	s->video_ram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x8000, __FILE__, __LINE__);

	// TRG0 and TRG1 see the 2 MHz clock, counted from time
	z80ctc_set_trigger_clock(s->ctc, 0, ATTOSECONDS_PER_SECOND / TIKI_CLOCK);
	z80ctc_set_trigger_clock(s->ctc, 1, ATTOSECONDS_PER_SECOND / TIKI_CLOCK);

	uint8_t *ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	memory_configure_bank(machine, "bank1", 0, 1, memory_region_base(machine, "z80"), 0);
	memory_configure_bank(machine, "bank1", 1, 1, ram, 0);
	memory_configure_bank(machine, "bank1", 2, 1, s->video_ram, 0);
	memory_configure_bank(machine, "bank2", 1, 1, ram + 0x4000, 0);
	memory_configure_bank(machine, "bank2", 2, 1, s->video_ram + 0x4000, 0);
	memory_configure_bank(machine, "bank3", 1, 1, ram + 0x8000, 0);
	tiki100_bankswitch(machine);

	auto save = [&](const char *name, void *data, uint32_t size, uint32_t count = 1) {
		state_register_entry(machine, "globals", nullptr, 0, name, data, size, count, __FILE__, __LINE__);
	};
	save("state->rome", &s->rome, 4);
	save("state->vire", &s->vire, 4);
	save("state->video_ram", s->video_ram, 1, 0x8000);
	save("state->scroll", &s->scroll, 1);
	save("state->mode", &s->mode, 1);
	save("state->palette", &s->palette, 1);
	save("state->keylatch", &s->keylatch, 4);
	state_require_index(machine, s->keylatch, 12, "the tiki100's keyboard row");
	state_register_postload_callback(machine, tiki100_postload, nullptr);
}

const z80_daisy_config tiki100_daisy_chain[] = { "z80ctc", "z80pio", "z80dart", nullptr };

const z80ctc_interface tiki100_ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("z80", INPUT_LINE_IRQ0), DEVCB_LINE(tiki100_ctc_z0_w),
	                                        DEVCB_LINE(tiki100_ctc_z1_w), DEVCB_LINE(tiki100_ctc_z2_w) };
const z80pio_interface tiki100_pio_intf = { DEVCB_CPU_INPUT_LINE("z80", INPUT_LINE_IRQ0), DEVCB_NULL, DEVCB_NULL,
	                                        DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
const z80dart_interface tiki100_dart_intf = { 0, 0, 0, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                          DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                          DEVCB_CPU_INPUT_LINE("z80", INPUT_LINE_IRQ0) };
const ay8910_interface tiki100_ay_intf = { AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_NULL, DEVCB_NULL,
	                                       DEVCB_HANDLER(tiki100_scroll_w), DEVCB_NULL };
// The default formats; a sector the file does not wholly hold is not on the disk.
const floppy_format tiki100_floppy_formats[] = { FLOPPY_OPTIONS_WHOLE_LIST };
const floppy_config tiki100_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                   FLOPPY_STANDARD_5_25_DSDD40, tiki100_floppy_formats, 0 };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(tiki100_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xffff) AM_READWRITE_BANK("bank3")
ADDRESS_MAP_END

static ADDRESS_MAP_START(tiki100_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x00) AM_MIRROR(0x03) AM_READWRITE(keyboard_r, keyboard_w)
	AM_RANGE(0x04, 0x07) AM_DEVREADWRITE("z80dart", z80dart_cd_ba_r, z80dart_cd_ba_w)
	AM_RANGE(0x08, 0x0b) AM_DEVREADWRITE("z80pio", z80pio_cd_ba_r, z80pio_cd_ba_w)
	AM_RANGE(0x0c, 0x0c) AM_MIRROR(0x03) AM_WRITE(video_mode_w)
	AM_RANGE(0x10, 0x13) AM_DEVREADWRITE("fd1797", wd17xx_r, wd17xx_w)
	AM_RANGE(0x14, 0x14) AM_MIRROR(0x01) AM_WRITE(palette_w)
	AM_RANGE(0x16, 0x16) AM_DEVWRITE("ay8912", ay8910_address_w)
	AM_RANGE(0x17, 0x17) AM_DEVREADWRITE("ay8912", ay8910_r, ay8910_data_w)
	AM_RANGE(0x18, 0x1b) AM_DEVREADWRITE("z80ctc", z80ctc_r, z80ctc_w)
	AM_RANGE(0x1c, 0x1c) AM_MIRROR(0x03) AM_WRITE(system_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define TK(mask, name, item, ...) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define TCH(mask, name, item, plain, shifted) TK(mask, name, item, PORT_CHAR(plain) PORT_CHAR(shifted))
#define TLET(mask, letter) TCH(mask, #letter, letter, #letter[0] + 0x20, #letter[0])
#define TNONE(mask, name, ...) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) __VA_ARGS__
#define TFREE(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(tiki100)
	PORT_START("ROW1")
	TK(0x01, "CTRL", LCONTROL, PORT_CHAR(UCHAR_SHIFT_2)) TK(0x02, "SHIFT", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1))
	TK(0x04, "BRYTT", ESC, PORT_CHAR(27)) TK(0x08, "RETURN", ENTER, PORT_CHAR(13)) TK(0x10, "MLMROM", SPACE, PORT_CHAR(' '))
	TK(0x20, "Keypad /", SLASH_PAD, PORT_CHAR(UCHAR_KEY(SLASH_PAD))) TK(0x40, "SLETT", BACKSPACE, PORT_CHAR(8)) TFREE(0x80)
	PORT_START("ROW2")
	TK(0x01, "GRAFIKK", LALT) TCH(0x02, "1 !", 1, '1', '!') TK(0x04, "ANGRE", DEL, PORT_CHAR(UCHAR_KEY(DEL))) TLET(0x08, A)
	TCH(0x10, "< >", BACKSLASH2, '<', '>') TLET(0x20, Z) TLET(0x40, Q) TK(0x80, "LOCK", CAPSLOCK)
	PORT_START("ROW3")
	TCH(0x01, "2 \"", 2, '2', '"') TLET(0x02, W) TLET(0x04, S) TLET(0x08, X)
	TCH(0x10, "3 #", 3, '3', '#') TLET(0x20, E) TLET(0x40, D) TLET(0x80, C)
	PORT_START("ROW4")
	TCH(0x01, "4 $", 4, '4', '$') TLET(0x02, R) TLET(0x04, F) TLET(0x08, V)
	TCH(0x10, "5 %", 5, '5', '%') TLET(0x20, T) TLET(0x40, G) TLET(0x80, B)
	PORT_START("ROW5")
	TCH(0x01, "6 &", 6, '6', '&') TLET(0x02, Y) TLET(0x04, H) TLET(0x08, N)
	TCH(0x10, "7 /", 7, '7', '/') TLET(0x20, U) TLET(0x40, J) TLET(0x80, M)
	PORT_START("ROW6")
	TCH(0x01, "8 (", 8, '8', '(') TLET(0x02, I) TLET(0x04, K) TCH(0x08, ", ;", COMMA, ',', ';')
	TCH(0x10, "9 )", 9, '9', ')') TLET(0x20, O) TLET(0x40, L) TCH(0x80, ". :", STOP, '.', ':')
	PORT_START("ROW7")
	TCH(0x01, "0 =", 0, '0', '=') TLET(0x02, P) TCH(0x04, "\xc3\xb8 \xc3\x98", COLON, 0xf8, 0xd8)
	TCH(0x08, "- _", SLASH, '-', '_') TCH(0x10, "+ ?", MINUS, '+', '?') TCH(0x20, "\xc3\xa5 \xc3\x85", OPENBRACE, 0xe5, 0xc5)
	TCH(0x40, "\xc3\xa6 \xc3\x86", QUOTE, 0xe6, 0xc6) TNONE(0x80, "HJELP")
	PORT_START("ROW8")
	TCH(0x01, "@ `", EQUALS, '@', '`') TCH(0x02, "^ |", CLOSEBRACE, '^', '|') TCH(0x04, "' *", BACKSLASH, '\'', '*')
	TK(0x08, "Cursor Left", LEFT, PORT_CHAR(UCHAR_KEY(LEFT))) TK(0x10, "UTVID", INSERT) TK(0x20, "F1", F1)
	TK(0x40, "F4", F4) TK(0x80, "SIDEOPP", PGUP)
	PORT_START("ROW9")
	TK(0x01, "F2", F2) TK(0x02, "F3", F3) TK(0x04, "F5", F5) TK(0x08, "F6", F6)
	TK(0x10, "Cursor Up", UP, PORT_CHAR(UCHAR_KEY(UP))) TK(0x20, "SIDENED", PGDN) TNONE(0x40, "VTAB")
	TK(0x80, "Cursor Down", DOWN, PORT_CHAR(UCHAR_KEY(DOWN)))
	PORT_START("ROW10")
	TK(0x01, "Keypad +", PLUS_PAD, PORT_CHAR(UCHAR_KEY(PLUS_PAD))) TK(0x02, "Keypad -", MINUS_PAD, PORT_CHAR(UCHAR_KEY(MINUS_PAD)))
	TK(0x04, "Keypad *", ASTERISK, PORT_CHAR(UCHAR_KEY(ASTERISK))) TK(0x08, "Keypad 7", 7_PAD, PORT_CHAR(UCHAR_KEY(7_PAD)))
	TK(0x10, "Keypad 8", 8_PAD, PORT_CHAR(UCHAR_KEY(8_PAD))) TK(0x20, "Keypad 9", 9_PAD, PORT_CHAR(UCHAR_KEY(9_PAD)))
	TNONE(0x40, "Keypad %") TNONE(0x80, "Keypad =")
	PORT_START("ROW11")
	TK(0x01, "Keypad 4", 4_PAD, PORT_CHAR(UCHAR_KEY(4_PAD))) TK(0x02, "Keypad 5", 5_PAD, PORT_CHAR(UCHAR_KEY(5_PAD)))
	TK(0x04, "Keypad 6", 6_PAD, PORT_CHAR(UCHAR_KEY(6_PAD))) TK(0x08, "HTAB", TAB, PORT_CHAR(9))
	TK(0x10, "Keypad 1", 1_PAD, PORT_CHAR(UCHAR_KEY(1_PAD))) TK(0x20, "Keypad 0", 0_PAD, PORT_CHAR(UCHAR_KEY(0_PAD)))
	TK(0x40, "Keypad .", DEL_PAD, PORT_CHAR(UCHAR_KEY(DEL_PAD))) TFREE(0x80)
	PORT_START("ROW12")
	TK(0x01, "HJEM", HOME, PORT_CHAR(UCHAR_KEY(HOME))) TK(0x02, "Cursor Right", RIGHT, PORT_CHAR(UCHAR_KEY(RIGHT)))
	TK(0x04, "Keypad 2", 2_PAD, PORT_CHAR(UCHAR_KEY(2_PAD))) TK(0x08, "Keypad 3", 3_PAD, PORT_CHAR(UCHAR_KEY(3_PAD)))
	TK(0x10, "Keypad Enter", ENTER_PAD, PORT_CHAR(UCHAR_KEY(ENTER_PAD))) TFREE(0x20) TFREE(0x40) TFREE(0x80)
INPUT_PORTS_END
// clang-format on

#undef TK
#undef TCH
#undef TLET
#undef TNONE
#undef TFREE

/* ----- machine configuration ----- */

MCONFIG_START(tiki100_machine_config)
	MCONFIG_DRIVER_DATA(tiki100_state::alloc)
	MCONFIG_CPU_ADD("z80", z80_get_info, TIKI_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tiki100_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, tiki100_io)
	MCONFIG_DEVICE_CONFIG(tiki100_daisy_chain)
	MCONFIG_MACHINE_START(tiki100_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(1024, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 1023, 0, 255)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_VIDEO_UPDATE(tiki100_video_update)

	MCONFIG_DEVICE_ADD("z80dart", Z80DART, TIKI_CLOCK)
	MCONFIG_DEVICE_CONFIG(tiki100_dart_intf)
	MCONFIG_DEVICE_ADD("z80pio", Z80PIO, TIKI_CLOCK)
	MCONFIG_DEVICE_CONFIG(tiki100_pio_intf)
	MCONFIG_DEVICE_ADD("z80ctc", Z80CTC, TIKI_CLOCK)
	MCONFIG_DEVICE_CONFIG(tiki100_ctc_intf)

	MCONFIG_WD17XX_ADD("fd1797", FD1797, default_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", tiki100_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", tiki100_floppy)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ay8912", SOUND_AY8912, TIKI_CLOCK)
	MCONFIG_SOUND_CONFIG(tiki100_ay_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(kontiki)
	ROM_REGION(0x10000, "z80", ROMREGION_ERASEFF)
	ROM_LOAD("tikirom-1.30.u10", 0x0000, 0x2000, "")
ROM_END

ROM_START(tiki100)
	ROM_REGION(0x10000, "z80", ROMREGION_ERASEFF)
	ROM_DEFAULT_BIOS("v203w")
	ROM_SYSTEM_BIOS(0, "v135", "TIKI ROM v1.35")
	ROMX_LOAD("tikirom-1.35.u10", 0x0000, 0x2000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v203w", "TIKI ROM v2.03 W")
	ROMX_LOAD("tikirom-2.03w.u10", 0x0000, 0x2000, "", ROM_BIOS(2))
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_kontiki;
const game_driver driver_kontiki = { "src/drux/drivers/tiki100.cpp", "0", "kontiki", "KONTIKI 100", "1984",
	                                 "Kontiki Data A/S", tiki100_machine_config, INPUT_PORTS_NAME(tiki100), nullptr,
	                                 ROM_NAME(kontiki), nullptr, GAME_SUPPORTS_SAVE };
extern const game_driver driver_tiki100;
const game_driver driver_tiki100 = { "src/drux/drivers/tiki100.cpp", "kontiki", "tiki100", "TIKI 100", "1984",
	                                 "Tiki Data A/S", tiki100_machine_config, INPUT_PORTS_NAME(tiki100), nullptr,
	                                 ROM_NAME(tiki100), nullptr, GAME_SUPPORTS_SAVE };
