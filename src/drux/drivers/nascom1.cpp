// nascom1.cpp - the Nascom 1 and Nascom 2: a 2 MHz Z80, 16 x 48 characters
// from 1 KB of video RAM, a keyboard read a row at a time through a counter
// the software clocks, an HD6402 UART polled by the software, a Z80 PIO, the
// RAM expansion, a cassette motor and "nas" hex records. The Nascom 2 adds
// its BASIC and disk ROMs, graphics characters and a WD1793 with four drives.
#include "drux/drivers/nascom1.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/snapquik.h"
#include "drux/formats/flopimg.h"
#include "drux/image.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/ay31015.h"
#include "emu/machine/z80pio.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

#include <cstdio>
#include <cstring>

namespace {

uint8_t keyboard_stat;
uint8_t keyboard_count;
running_device *uart;
running_device *cassette;
uint8_t fdc_select;
uint8_t fdc_irq, fdc_drq;

running_device *find(running_machine *machine, const char *tag) { return machine_find_device(machine, tag); }

} // namespace

/* ----- ports ----- */

static uint8_t nascom1_port_00_r(address_space *space, offs_t)
{
	static const char *const rows[9] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5", "KEY6", "KEY7", "KEY8" };
	if (keyboard_count > 8)
		return 0xff;
	return uint8_t(input_port_read(space->machine, rows[keyboard_count]) | 0x80);
}

static void nascom1_port_00_w(address_space *, offs_t, uint8_t data)
{
	if (cassette != nullptr)
		cassette_change_state(cassette, (data & 0x10) ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED,
		                      CASSETTE_MASK_MOTOR);
	if (data & 0x02)
		keyboard_stat = 2;
	else if (keyboard_stat & 0x02)
		keyboard_count = 0;
	if (data & 0x01)
		keyboard_stat = 1;
	else if (keyboard_stat & 0x01)
		keyboard_count++;
}

static uint8_t nascom1_port_01_r(address_space *, offs_t) { return ay31015_get_received_data(uart); }

static void nascom1_port_01_w(address_space *, offs_t, uint8_t data) { ay31015_set_transmit_data(uart, data); }

static uint8_t nascom1_port_02_r(address_space *, offs_t)
{
	ay31015_set_input_pin(uart, 16, 0);
	const int overrun = ay31015_get_output_pin(uart, 15);
	const int parity = ay31015_get_output_pin(uart, 13);
	const int framing = ay31015_get_output_pin(uart, 14);
	const int empty = ay31015_get_output_pin(uart, 22);
	const int received = ay31015_get_output_pin(uart, 19);
	ay31015_set_input_pin(uart, 16, 1);
	return uint8_t((received ? 0x80 : 0) | (empty ? 0x40 : 0) | 0x30 | (framing ? 0x08 : 0) | (parity ? 0x04 : 0) |
	               (overrun ? 0x02 : 0) | 0x01);
}

static void nascom2_fdc_select_w(address_space *space, offs_t, uint8_t data)
{
	running_device *fdc = find(space->machine, "wd1793");
	fdc_select = data;
	logerror("nascom2_fdc_select_w: %02x\n", data);
	for (uint8_t drive = 0; drive < 4; drive++)
		if (data & (1 << drive))
			wd17xx_set_drive(fdc, drive);
	if (data & 0x10)
		wd17xx_set_side(fdc, 1);
}

static uint8_t nascom2_fdc_select_r(address_space *, offs_t) { return fdc_select | 0xa0; }

static uint8_t nascom2_fdc_status_r(address_space *, offs_t)
{
	return uint8_t((fdc_drq ? 0x80 : 0) | (fdc_irq ? 0x01 : 0));
}

static void nascom2_fdc_intrq_w(running_device *, int level) { fdc_irq = uint8_t(level); }
static void nascom2_fdc_drq_w(running_device *, int level) { fdc_drq = uint8_t(level); }
static int nascom2_fdc_dden_r(running_device *) { return 1; }

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(nascom1_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0x0bff) AM_RAM AM_BASE_GENERIC(videoram) AM_SIZE_GENERIC(videoram)
	AM_RANGE(0x0c00, 0x0fff) AM_RAM
	AM_RANGE(0x1000, 0x13ff) AM_RAM
	AM_RANGE(0x1400, 0x4fff) AM_RAM
	AM_RANGE(0x5000, 0x8fff) AM_RAM
	AM_RANGE(0x9000, 0xafff) AM_RAM
	AM_RANGE(0xb000, 0xffff) AM_ROM
ADDRESS_MAP_END

#define NASCOM1_PORTS \
	AM_RANGE(0x00, 0x00) AM_READWRITE(nascom1_port_00_r, nascom1_port_00_w) \
	AM_RANGE(0x01, 0x01) AM_READWRITE(nascom1_port_01_r, nascom1_port_01_w) \
	AM_RANGE(0x02, 0x02) AM_READ(nascom1_port_02_r) \
	AM_RANGE(0x04, 0x07) AM_DEVREADWRITE("z80pio", z80pio_cd_ba_r, z80pio_cd_ba_w)

static ADDRESS_MAP_START(nascom1_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0x0f)
	NASCOM1_PORTS
ADDRESS_MAP_END

static ADDRESS_MAP_START(nascom2_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	NASCOM1_PORTS
	AM_RANGE(0xe0, 0xe3) AM_DEVREADWRITE("wd1793", wd17xx_r, wd17xx_w)
	AM_RANGE(0xe4, 0xe4) AM_READWRITE(nascom2_fdc_select_r, nascom2_fdc_select_w)
	AM_RANGE(0xe5, 0xe5) AM_READ(nascom2_fdc_status_r)
ADDRESS_MAP_END
// clang-format on

#undef NASCOM1_PORTS

/* ----- input ports: keys active low, bits 0-6 of each row ----- */

#define NKEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
// A letter: upper case, lower case shifted.
#define NLETTER(mask, letter) NKEY(mask, #letter, letter, PORT_CHAR(#letter[0]) PORT_CHAR(#letter[0] + 0x20))
#define NCHAR(mask, name, item, plain, shifted) NKEY(mask, name, item, PORT_CHAR(plain) PORT_CHAR(shifted))
#define NNONE(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
#define NASCOM_KEYS_1_TO_5 \
	PORT_START("KEY0") \
	NNONE(0x0f) \
	NKEY(0x10, "Shift", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)) \
	NNONE(0xe0) \
	PORT_START("KEY1") \
	NLETTER(0x01, H) NLETTER(0x02, B) NCHAR(0x04, "5 %", 5, '5', '%') NLETTER(0x08, F) NLETTER(0x10, X) \
	NLETTER(0x20, T) NKEY(0x40, "Up", UP, PORT_CHAR(UCHAR_KEY(UP))) NNONE(0x80) \
	PORT_START("KEY2") \
	NLETTER(0x01, J) NLETTER(0x02, N) NCHAR(0x04, "6 &", 6, '6', '&') NLETTER(0x08, D) NLETTER(0x10, Z) \
	NLETTER(0x20, Y) NKEY(0x40, "Left", LEFT, PORT_CHAR(UCHAR_KEY(LEFT))) NNONE(0x80) \
	PORT_START("KEY3") \
	NLETTER(0x01, K) NLETTER(0x02, M) NCHAR(0x04, "7 '", 7, '7', '\'') NLETTER(0x08, E) NLETTER(0x10, S) \
	NLETTER(0x20, U) NKEY(0x40, "Down", DOWN, PORT_CHAR(UCHAR_KEY(DOWN))) NNONE(0x80) \
	PORT_START("KEY4") \
	NLETTER(0x01, L) NCHAR(0x02, ", <", COMMA, ',', '<') NCHAR(0x04, "8 (", 8, '8', '(') NLETTER(0x08, W) \
	NLETTER(0x10, A) NLETTER(0x20, I) NKEY(0x40, "Right", RIGHT, PORT_CHAR(UCHAR_KEY(RIGHT))) NNONE(0x80) \
	PORT_START("KEY5") \
	NCHAR(0x01, "; +", COLON, ';', '+') NCHAR(0x02, ". >", STOP, '.', '>') NCHAR(0x04, "9 )", 9, '9', ')') \
	NCHAR(0x08, "3 \xc2\xa3", 3, '3', 0xa3) NLETTER(0x10, Q) NLETTER(0x20, O) NNONE(0xc0)

#define NASCOM_KEY6_BITS_0_TO_5 \
	PORT_START("KEY6") \
	NCHAR(0x01, ": *", QUOTE, ':', '*') NCHAR(0x02, "/ ?", SLASH, '/', '?') NKEY(0x04, "0", 0, PORT_CHAR('0')) \
	NCHAR(0x08, "2 \"", 2, '2', '"') NCHAR(0x10, "1 !", 1, '1', '!') NLETTER(0x20, P)

#define NASCOM_KEY7_BITS_0_TO_5 \
	PORT_START("KEY7") \
	NLETTER(0x01, G) NLETTER(0x02, V) NCHAR(0x04, "4 $", 4, '4', '$') NLETTER(0x08, C) \
	NKEY(0x10, "Space", SPACE, PORT_CHAR(' ')) NLETTER(0x20, R)

#define NASCOM_KEY8_BITS_2_TO_7 \
	NCHAR(0x04, "- =", MINUS, '-', '=') NNONE(0x18) \
	NKEY(0x20, "@", OPENBRACE, PORT_CHAR(UCHAR_SHIFT_2) PORT_CHAR('@')) NNONE(0xc0)

INPUT_PORTS_START(nascom1)
	NASCOM_KEYS_1_TO_5
	NASCOM_KEY6_BITS_0_TO_5 NNONE(0xc0)
	NASCOM_KEY7_BITS_0_TO_5 NNONE(0xc0)
	PORT_START("KEY8")
	NKEY(0x01, "Backspace ClearScreen", CLOSEBRACE, PORT_CHAR(8))
	NKEY(0x02, "New Line", ENTER, PORT_CHAR(13))
	NASCOM_KEY8_BITS_2_TO_7
INPUT_PORTS_END

INPUT_PORTS_START(nascom2)
	NASCOM_KEYS_1_TO_5
	NASCOM_KEY6_BITS_0_TO_5 NCHAR(0x40, "[ \\", EQUALS, '[', '\\') NNONE(0x80)
	NASCOM_KEY7_BITS_0_TO_5 NCHAR(0x40, "] _", BACKSPACE, ']', '_') NNONE(0x80)
	PORT_START("KEY8")
	NKEY(0x01, "Back CS", CLOSEBRACE, PORT_CHAR(8))
	NKEY(0x02, "Enter  Escape", ENTER, PORT_CHAR(13) PORT_CHAR(27))
	NASCOM_KEY8_BITS_2_TO_7
INPUT_PORTS_END
// clang-format on

#undef NASCOM_KEYS_1_TO_5
#undef NASCOM_KEY6_BITS_0_TO_5
#undef NASCOM_KEY7_BITS_0_TO_5
#undef NASCOM_KEY8_BITS_2_TO_7
#undef NKEY
#undef NLETTER
#undef NCHAR
#undef NNONE

/* ----- video: 16 rows of 48 characters; the top row is the last line of video RAM ----- */

static void nascom_draw(running_device *screen, bitmap_t *bitmap, int height, uint32_t codes)
{
	running_machine *machine = screen->machine;
	const uint8_t *vram = static_cast<const uint8_t *>(machine->generic.videoram);
	const uint8_t *chars = memory_region_base(machine, "gfx1");
	for (int row = 0; row < 16; row++)
	{
		const uint8_t *line = vram + (row == 0 ? 0x3ca : 0x00a + 64 * (row - 1));
		for (int y = 0; y < height; y++)
		{
			uint16_t *dst = bitmap_addr16(bitmap, height * row + y, 0);
			for (int column = 0; column < 48; column++)
			{
				const uint8_t glyph = chars[16 * (line[column] % codes) + y];
				for (int b = 7; b >= 0; b--)
					*dst++ = uint16_t((glyph >> b) & 1);
			}
		}
	}
}

static uint32_t nascom1_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	nascom_draw(screen, bitmap, 16, 128);
	return 0;
}

static uint32_t nascom2_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	nascom_draw(screen, bitmap, 14, 256);
	return 0;
}

static const gfx_layout nascom1_charlayout = {
	8, 16, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8, 10 * 8, 11 * 8, 12 * 8, 13 * 8, 14 * 8,
	  15 * 8 },
	16 * 8, nullptr, nullptr
};

static const gfx_layout nascom2_charlayout = {
	8, 14, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8, 10 * 8, 11 * 8, 12 * 8, 13 * 8 },
	16 * 8, nullptr, nullptr
};

static const gfx_decode_entry nascom1_gfxdecode[] = { { "gfx1", 0, &nascom1_charlayout, 0, 1, 0, 0 },
	                                                  { nullptr, 0, nullptr, 0, 0, 0, 0 } };
static const gfx_decode_entry nascom2_gfxdecode[] = { { "gfx1", 0, &nascom2_charlayout, 0, 1, 0, 0 },
	                                                  { nullptr, 0, nullptr, 0, 0, 0, 0 } };

/* ----- "nas" records: "AAAA DD DD DD DD DD DD DD DD CC\b\b\r\n" ----- */

bool nascom_nas_record(const char *record, size_t length, uint16_t *address, uint8_t bytes[8])
{
	// a copy with an end, so that the scan stops at the record's last byte
	char text[NASCOM_NAS_RECORD + 1];
	if (length > NASCOM_NAS_RECORD)
		length = NASCOM_NAS_RECORD;
	std::memcpy(text, record, length);
	text[length] = '\0';
	unsigned v[10];
	if (std::sscanf(text, "%x %x %x %x %x %x %x %x %x %x\b\b\n", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
	                &v[7], &v[8], &v[9]) != 10)
		return false;
	*address = uint16_t(v[0]);
	for (int i = 0; i < 8; i++)
		bytes[i] = uint8_t(v[1 + i]);
	return true;
}

static int nascom1_snapshot_load(running_device *image, const char *, int)
{
	address_space *program = device_get_space(image->machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	char record[NASCOM_NAS_RECORD];
	int loaded = 0;
	while (image_file_read(image, record, NASCOM_NAS_RECORD) == NASCOM_NAS_RECORD)
	{
		uint16_t address;
		uint8_t bytes[8];
		if (!nascom_nas_record(record, sizeof(record), &address, bytes))
			continue;
		for (int i = 0; i < 8; i++)
			memory_write_byte_8le(program, uint16_t(address + i), bytes[i]);
		loaded++;
	}
	if (loaded == 0)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "No valid line: not a NAS file");
		return 1;
	}
	return 0;
}

/* ----- start-up ----- */

static void nascom1_machine_reset(running_machine *machine)
{
	uart = find(machine, "hd6402");
	cassette = find(machine, "cassette");
	ay31015_set_input_pin(uart, 16, 1);
	ay31015_set_input_pin(uart, 34, 0);
	ay31015_set_input_pin(uart, 35, 1);
	ay31015_set_input_pin(uart, 37, 1);
	ay31015_set_input_pin(uart, 38, 1);
	ay31015_set_input_pin(uart, 39, 1);
	ay31015_set_input_pin(uart, 36, 1);
	ay31015_set_input_pin(uart, 34, 1);
}

static void nascom1_driver_init(running_machine *machine)
{
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	running_device *ram = find(machine, RAM_DEFAULT_TAG);
	keyboard_stat = keyboard_count = 0;
	fdc_select = fdc_irq = fdc_drq = 0;
	switch (druxram_get_size(ram))
	{
		case 0xa000:
			memory_install_bank(program, 0x1400, 0xafff, 0, 0, "bank1", "bank1");
			break;
		case 0x8000:
			memory_install_bank(program, 0x1400, 0x8fff, 0, 0, "bank1", "bank1");
			memory_unmap_range(program, 0x9000, 0xafff, 0, 0, 1, 1, 1);
			break;
		case 0x4000:
			memory_install_bank(program, 0x1400, 0x4fff, 0, 0, "bank1", "bank1");
			memory_unmap_range(program, 0x5000, 0xafff, 0, 0, 1, 1, 1);
			break;
		default:
			memory_unmap_range(program, 0x1400, 0xafff, 0, 0, 1, 1, 1);
			return;
	}
	memory_set_bankptr(machine, "bank1", druxram_get_ptr(ram));
}

/* ----- machine configurations ----- */

static const ay31015_config nascom1_ay31015_config = { AY_3_1014A, 3906.0, 3906.0, DEVCB_NULL, DEVCB_NULL };

static const z80pio_interface nascom1_z80pio_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

static const cassette_config nascom1_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

static const wd17xx_interface nascom2_wd17xx_interface = { DEVCB_LINE(nascom2_fdc_dden_r),
	                                                       DEVCB_LINE(nascom2_fdc_intrq_w),
	                                                       DEVCB_LINE(nascom2_fdc_drq_w),
	                                                       { "floppy0", "floppy1", "floppy2", "floppy3" } };

static const floppy_config nascom2_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                 FLOPPY_STANDARD_5_25_DSDD80, floppy_options_default, 0 };

// clang-format off
MCONFIG_START(nascom1_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, nascom1_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, nascom1_io)

	MCONFIG_MACHINE_RESET(nascom1_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(20000000000000000LL)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(384, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 383, 0, 255)
	MCONFIG_GFXDECODE(nascom1_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(nascom1_video_update)

	MCONFIG_DEVICE_ADD("hd6402", AY31015, 0)
	MCONFIG_DEVICE_CONFIG(nascom1_ay31015_config)
	MCONFIG_DEVICE_ADD("z80pio", Z80PIO, 2000000)
	MCONFIG_DEVICE_CONFIG(nascom1_z80pio_intf)

	MCONFIG_SNAPSHOT_ADD("snapshot", nascom1_snapshot_load, "nas", 0.5)
	MCONFIG_CASSETTE_ADD("cassette", nascom1_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("40K")
	MCONFIG_RAM_EXTRA_OPTIONS("1K,16K,32K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(nascom2_machine_config)
	MCONFIG_INCLUDE(nascom1_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, nascom2_io)

	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(384, 224)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 383, 0, 223)
	MCONFIG_GFXDECODE(nascom2_gfxdecode)
	MCONFIG_VIDEO_UPDATE(nascom2_video_update)

	MCONFIG_WD17XX_ADD("wd1793", WD1793, nascom2_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", nascom2_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", nascom2_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", nascom2_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", nascom2_floppy_config)
MCONFIG_END
// clang-format on

/* ----- ROM sets ----- */

ROM_START(nascom1)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_DEFAULT_BIOS("T4")
	ROM_SYSTEM_BIOS(0, "T4", "NasBug T4")
	ROMX_LOAD("nasbugt4.rom", 0x0000, 0x0800, CRC(f391df68), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "T1", "NasBug T1")
	ROMX_LOAD("nasbugt1.rom", 0x0000, 0x0400, CRC(8ea07054), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "T2", "NasBug T2")
	ROMX_LOAD("nasbugt2.rom", 0x0000, 0x0400, CRC(e371b58a), ROM_BIOS(3))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("nascom1.chr", 0x0000, 0x0800, CRC(33e92a04))
ROM_END

ROM_START(nascom2)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_DEFAULT_BIOS("NS3")
	ROM_SYSTEM_BIOS(0, "NS3", "NasSys 3")
	ROMX_LOAD("nassys3.rom", 0x0000, 0x0800, CRC(3da17373), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "NS1", "NasSys 1")
	ROMX_LOAD("nassys1.rom", 0x0000, 0x0800, CRC(b6300716), ROM_BIOS(2))
	ROM_LOAD_OPTIONAL("nasdos.rom", 0xd000, 0x1000, CRC(54a36f6d))
	ROM_LOAD("basic.rom", 0xe000, 0x2000, CRC(5cb5197b))
	ROM_REGION(0x1000, "gfx1", 0)
	ROM_LOAD("nascom1.chr", 0x0000, 0x0800, CRC(33e92a04))
	ROM_LOAD("nasgra.chr", 0x0800, 0x0800, CRC(2bc09d32))
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_nascom1;
const game_driver driver_nascom1 = { "src/drux/drivers/nascom1.cpp", "0", "nascom1", "Nascom 1", "1978",
	                                 "Nascom Microcomputers", nascom1_machine_config, INPUT_PORTS_NAME(nascom1),
	                                 nascom1_driver_init, ROM_NAME(nascom1), nullptr, GAME_NO_SOUND };

extern const game_driver driver_nascom2;
const game_driver driver_nascom2 = { "src/drux/drivers/nascom1.cpp", "nascom1", "nascom2", "Nascom 2", "1979",
	                                 "Nascom Microcomputers", nascom2_machine_config, INPUT_PORTS_NAME(nascom2),
	                                 nascom1_driver_init, ROM_NAME(nascom2), nullptr, GAME_NO_SOUND };
