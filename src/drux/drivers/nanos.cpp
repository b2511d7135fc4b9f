// nanos.cpp - the NANOS: a Z80 with a boot ROM over the lowest 4 KB of its
// 64 KB RAM, an 80 x 25 text screen read from RAM at 0xF800, Z80 CTCs,
// PIOs and SIOs on one daisy chain, a uPD765 with four drives, and a key
// matrix that a 24 kHz scan turns into ASCII codes read through a PIO.
//
// Memory: 0x0000-0x0FFF reads "bank1" (the ROM, or RAM once PIO port B
// bit 7 is cleared) and writes "bank3"; the rest is "bank2".
//
// Its files:
//   tests  tests/drux/drivers/test_nanos.cpp
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80pio.h"
#include "emu/machine/z80sio.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

uint8_t nanos_key_pressed = 0xff;
uint8_t nanos_last_code;
uint8_t nanos_key_mode;

const char *const nanos_rows[7] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6" };

int lowest_bit(uint32_t v)
{
	int k = 0;
	while (!(v & 1))
	{
		v >>= 1;
		k++;
	}
	return k;
}

// The code of key k of a row, or -1 when the row gives none.
int nanos_key_code(int row, int k, bool shift, bool ctrl)
{
	static const uint8_t row6[8] = { 0x11, 0x12, 0x13, 0x14, 0x20, 0x0d, 0x09, 0x0a };
	switch (row)
	{
		case 0: return (shift ? 0x20 : 0x30) + k;
		case 1: return ((k < 4) != shift ? 0x38 : 0x28) + k;
		case 2:
		case 3:
		case 4:
			if (ctrl)
				return 8 * (row - 2) + k;
			return (shift ? 0x60 : 0x40) + 8 * (row - 2) + k;
		case 5:
			if (ctrl)
				return shift ? -1 : 0x18 + k;
			return ((k < 7) != shift ? 0x58 : 0x78) + k;
		default: return row6[k];
	}
}

void nanos_keyboard_scan(running_machine *machine, void *, int32_t)
{
	const uint32_t modifiers = input_port_read(machine, "LINEC");
	const bool ctrl = (modifiers & 1) != 0, shift = (modifiers & 2) != 0;
	nanos_key_pressed = 0xff;
	int code = 0;
	for (int row = 0; row < 7; row++)
	{
		const uint32_t keys = input_port_read(machine, nanos_rows[row]) & 0xff;
		if (keys == 0)
			continue;
		const int c = nanos_key_code(row, lowest_bit(keys), shift, ctrl);
		if (c >= 0)
			code = c;
		nanos_last_code = uint8_t(code);
	}
	if (code == 0)
		nanos_key_pressed = 0xf7;
}

uint8_t nanos_port_a_r(running_device *, uint32_t)
{
	if (nanos_key_mode)
	{
		const uint8_t code = nanos_last_code;
		nanos_last_code = 0;
		return code;
	}
	return nanos_key_pressed;
}

uint8_t nanos_port_b_r(running_device *, uint32_t) { return 0xff; }

void nanos_port_b_w(running_device *device, uint32_t, uint8_t data)
{
	nanos_key_mode = (data >> 1) & 1;
	memory_set_bank(device->machine, "bank1", (data & 0x80) ? 0 : 1);
}

void nanos_tc_w(address_space *space, offs_t, uint8_t data)
{
	upd765_tc_w(machine_find_device(space->machine, "upd765"), (data >> 1) & 1);
}

void nanos_sio_irq(running_device *device, int state)
{
	cpu_queue_input_line(machine_find_device(device->machine, "maincpu"), INPUT_LINE_IRQ0,
	                     state ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- start, reset and video ----- */

void nanos_machine_start(running_machine *machine)
{
	uint8_t *ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	memory_configure_bank(machine, "bank1", 0, 1, memory_region_base(machine, "maincpu"), 0);
	memory_configure_bank(machine, "bank1", 1, 1, ram, 0);
	memory_configure_bank(machine, "bank2", 0, 1, ram + 0x1000, 0);
	memory_configure_bank(machine, "bank3", 0, 1, ram, 0);
	timer_alloc_armed(machine, attotime_make(0, 41666666666666), nullptr, 0, nanos_keyboard_scan, __FILE__, __LINE__,
	                  "keyboard_callback");
}

void nanos_machine_reset(running_machine *machine)
{
	memory_set_bank(machine, "bank1", 0);
	memory_set_bank(machine, "bank2", 0);
	memory_set_bank(machine, "bank3", 0);
	nanos_key_pressed = 0xff;
	nanos_last_code = 0;
	nanos_key_mode = 0;
	running_device *drive = floppy_get_device(machine, 0);
	floppy_drive_set_motor_line(drive, CLEAR_LINE);
	floppy_drive_set_ready_state(drive, 1, 0);
}

void nanos_video_start(running_machine *) {}

uint32_t nanos_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	const uint8_t *ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	const uint8_t *chars = memory_region_base(machine, "gfx1");
	for (int row = 0; row < 25; row++)
		for (int line = 0; line < 10; line++)
		{
			uint16_t *dst = bitmap_addr16(bitmap, row * 10 + line, 0);
			for (int column = 0; column < 80; column++)
			{
				const uint8_t code = ram[0xf800 + 80 * row + column];
				const uint8_t d = line < 8 ? chars[code * 8 + line] : 0;
				for (int b = 7; b >= 0; b--)
					*dst++ = uint16_t((d >> b) & 1);
			}
		}
	return 0;
}

/* ----- devices ----- */

const z80_daisy_config nanos_daisy_chain[] = { "z80pio", "z80pio_0", "z80pio_1", "z80sio_0", "z80ctc_0",
	                                           "z80sio_1", "z80ctc_1", nullptr };

const z80ctc_interface nanos_ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("maincpu", INPUT_LINE_IRQ0), DEVCB_NULL, DEVCB_NULL,
	                                      DEVCB_NULL };
const z80pio_interface nanos_pio_intf = { DEVCB_CPU_INPUT_LINE("maincpu", INPUT_LINE_IRQ0),
	                                      DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
const z80pio_interface nanos_keyboard_pio_intf = { DEVCB_NULL, DEVCB_HANDLER(nanos_port_a_r), DEVCB_NULL,
	                                               DEVCB_NULL, DEVCB_HANDLER(nanos_port_b_r),
	                                               DEVCB_HANDLER(nanos_port_b_w), DEVCB_NULL };
const z80sio_interface nanos_sio_intf = { nanos_sio_irq, nullptr, nullptr, nullptr, nullptr, nullptr };

const upd765_interface nanos_fdc_intf = { DEVCB_NULL, nullptr, nullptr, UPD765_RDY_PIN_CONNECTED,
	                                      { "floppy0", "floppy1", "floppy2", "floppy3" } };

const floppy_format nanos_floppy_options[] = { FLOPPY_OPTIONS_DEFAULT_LIST };
const floppy_config nanos_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                        FLOPPY_STANDARD_5_25_DSDD80, nanos_floppy_options, 0 };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(nanos_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank3")
	AM_RANGE(0x1000, 0xffff) AM_READWRITE_BANK("bank2")
ADDRESS_MAP_END

static ADDRESS_MAP_START(nanos_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x03) AM_DEVREADWRITE("z80pio", z80pio_cd_ba_r, z80pio_cd_ba_w)
	AM_RANGE(0x80, 0x83) AM_DEVREADWRITE("z80pio_0", z80pio_cd_ba_r, z80pio_cd_ba_w)
	AM_RANGE(0x84, 0x87) AM_DEVREADWRITE("z80sio_0", z80sio_ba_cd_r, z80sio_ba_cd_w)
	AM_RANGE(0x88, 0x8b) AM_DEVREADWRITE("z80pio_1", z80pio_cd_ba_r, z80pio_cd_ba_w)
	AM_RANGE(0x8c, 0x8f) AM_DEVREADWRITE("z80ctc_0", z80ctc_r, z80ctc_w)
	AM_RANGE(0x92, 0x92) AM_WRITE(nanos_tc_w)
	AM_RANGE(0x94, 0x94) AM_DEVREAD("upd765", upd765_status_r)
	AM_RANGE(0x95, 0x95) AM_DEVREADWRITE("upd765", upd765_data_r, upd765_data_w)
	AM_RANGE(0xa0, 0xa3) AM_DEVREADWRITE("z80sio_1", z80sio_ba_cd_r, z80sio_ba_cd_w)
	AM_RANGE(0xa4, 0xa7) AM_DEVREADWRITE("z80ctc_1", z80ctc_r, z80ctc_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define KEY(mask, item) PORT_BIT(mask, 0, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NAMED(mask, name, item) KEY(mask, item) PORT_NAME(name)

// clang-format off
INPUT_PORTS_START(nanos)
	PORT_START("LINE0")
	KEY(0x01, 0) KEY(0x02, 1) KEY(0x04, 2) KEY(0x08, 3) KEY(0x10, 4) KEY(0x20, 5) KEY(0x40, 6) KEY(0x80, 7)
	PORT_START("LINE1")
	KEY(0x01, 8) KEY(0x02, 9) NAMED(0x04, ":", QUOTE) KEY(0x08, COLON) KEY(0x10, COMMA) KEY(0x20, MINUS)
	KEY(0x40, STOP) KEY(0x80, SLASH)
	PORT_START("LINE2")
	NAMED(0x01, "@", EQUALS) KEY(0x02, A) KEY(0x04, B) KEY(0x08, C) KEY(0x10, D) KEY(0x20, E) KEY(0x40, F) KEY(0x80, G)
	PORT_START("LINE3")
	KEY(0x01, H) KEY(0x02, I) KEY(0x04, J) KEY(0x08, K) KEY(0x10, L) KEY(0x20, M) KEY(0x40, N) KEY(0x80, O)
	PORT_START("LINE4")
	KEY(0x01, P) KEY(0x02, Q) KEY(0x04, R) KEY(0x08, S) KEY(0x10, T) KEY(0x20, U) KEY(0x40, V) KEY(0x80, W)
	PORT_START("LINE5")
	KEY(0x01, X) KEY(0x02, Z) KEY(0x04, Y) KEY(0x08, OPENBRACE) KEY(0x10, BACKSLASH) KEY(0x20, CLOSEBRACE)
	NAMED(0x40, "~", TILDE) NAMED(0x80, "DEL", DEL)
	PORT_START("LINE6")
	NAMED(0x01, "\xe2\x86\x90", LEFT) NAMED(0x02, "\xe2\x86\x92", RIGHT) NAMED(0x04, "\xe2\x86\x91", UP)
	NAMED(0x08, "\xe2\x86\x93", DOWN) NAMED(0x10, "Space", SPACE) NAMED(0x20, "LF", PGDN) NAMED(0x40, "Tab", TAB)
	NAMED(0x80, "Enter", ENTER)
	PORT_START("LINEC")
	NAMED(0x01, "Ctrl", LCONTROL) NAMED(0x02, "Shift", LSHIFT)
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef NAMED

/* ----- machine configuration ----- */

// clang-format off
MCONFIG_START(nanos_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, nanos_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, nanos_io)
	MCONFIG_DEVICE_CONFIG(nanos_daisy_chain)
	MCONFIG_MACHINE_START(nanos_machine_start)
	MCONFIG_MACHINE_RESET(nanos_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 250)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 249)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(nanos_video_start)
	MCONFIG_VIDEO_UPDATE(nanos_video_update)

	MCONFIG_DEVICE_ADD("z80ctc_0", Z80CTC, 4000000)
	MCONFIG_DEVICE_CONFIG(nanos_ctc_intf)
	MCONFIG_DEVICE_ADD("z80ctc_1", Z80CTC, 4000000)
	MCONFIG_DEVICE_CONFIG(nanos_ctc_intf)
	MCONFIG_DEVICE_ADD("z80pio_0", Z80PIO, 4000000)
	MCONFIG_DEVICE_CONFIG(nanos_pio_intf)
	MCONFIG_DEVICE_ADD("z80pio_1", Z80PIO, 4000000)
	MCONFIG_DEVICE_CONFIG(nanos_pio_intf)
	MCONFIG_DEVICE_ADD("z80sio_0", Z80SIO, 4000000)
	MCONFIG_DEVICE_CONFIG(nanos_sio_intf)
	MCONFIG_DEVICE_ADD("z80sio_1", Z80SIO, 4000000)
	MCONFIG_DEVICE_CONFIG(nanos_sio_intf)
	MCONFIG_DEVICE_ADD("z80pio", Z80PIO, 4000000)
	MCONFIG_DEVICE_CONFIG(nanos_keyboard_pio_intf)

	MCONFIG_UPD765A_ADD("upd765", nanos_fdc_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", nanos_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", nanos_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", nanos_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", nanos_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
MCONFIG_END
// clang-format on

/* ----- ROM set: no hash of these files is known here ----- */

ROM_START(nanos)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("k7634_1.rom", 0x0000, 0x0800, "")
	ROM_LOAD("k7634_2.rom", 0x0800, 0x0180, "")
	ROM_REGION(0x0800, "gfx1", ROMREGION_ERASEFF)
	ROM_LOAD("zg_nanos.rom", 0x0000, 0x0800, "")
ROM_END

extern const game_driver driver_nanos;
const game_driver driver_nanos = { "src/drux/drivers/nanos.cpp", "0", "nanos", "NANOS", "1985",
	                               "Ingenieurhochschule fur Seefahrt Warnemunde/Wustrow", nanos_machine_config,
	                               INPUT_PORTS_NAME(nanos), nullptr, ROM_NAME(nanos), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
