// ac1.cpp - the AC1 amateur computer: a Z80 with a 2 KB monitor and a
// Mini-BASIC, an ASCII keyboard encoder read through a Z80 PIO, and 16 or
// 32 lines of 64 characters (6 x 8 pixels) read upward from 1000 and drawn
// from the bottom right of the screen toward the top left.
#include "drux/drivers/hobbykeys.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/z80pio.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/bitmap.h"

#include <cstdint>

namespace {

// The order is the row number: ac1_port_a_r keeps the state of AC1_LINES[n] in r[n], and its
// equations give each row a fixed part of the code. Moving a name would change the characters of
// whole rows.
const char *const AC1_LINES[] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5" };

// The keyboard encoder: bit 7 while a key is down, the ASCII code below it.
uint8_t ac1_port_a_r(running_device *device, uint32_t)
{
	// The code is worked out afresh from the input ports on each call, with nothing latched. The
	// row of a key gives bits 3 to 6 and its column bits 0 to 2, so the key positions in
	// INPUT_PORTS(ac1) and these equations must change together. For example, A is column 1 of
	// LINE2: the row gives 40, the column 1, and with bit 7 the port reads C1.
	running_machine *machine = device->machine;
	uint32_t c = 0, r[6];
	for (int n = 0; n < 6; n++)
	{
		const uint32_t line = input_port_read(machine, AC1_LINES[n]) & 0xff;
		// Reduced to 0 or 1, because the equations below combine r[n] with the results of !
		// through bitwise operators and then shift the result into place.
		r[n] = line != 0;
		// The columns of all six rows are merged, so keys held together merge too: A (column 1)
		// with B (column 2) reads as C, code 43.
		c |= line;
	}
	// LINE6 stays out of the row and column merge. Its keys modify the code or force bits of their
	// own: bit 0 is Shift, 1 Ctrl, 2 Space, 3 Enter and 4 Backspace.
	const uint32_t l6 = input_port_read(machine, "LINE6");
	const uint32_t sh = l6 & 1, ct = (l6 >> 1) & 1, sp = (l6 >> 2) & 1, en = (l6 >> 3) & 1, bs = (l6 >> 4) & 1;
	// The lambda copies c, so it has to come after the loop that collects the columns.
	auto bit = [c](int b) { return (c >> b) & 1; };
	// Rows 2 to 5, whose plain codes start at 40, 48, 50 and 58. The @ key in column 0 of LINE2
	// counts as one of them.
	const uint32_t letters = r[2] | r[3] | r[4] | r[5];
	uint32_t out = 0;
	// Bits 0 to 2 are the column number in binary: column 5 sets bits 0 and 2. Enter sets the same
	// two bits and, with bit 3 from the next step, makes 0D.
	out |= (bit(1) | bit(3) | bit(5) | bit(7) | en) << 0;
	out |= (bit(2) | bit(3) | bit(6) | bit(7)) << 1;
	out |= (bit(4) | bit(5) | bit(6) | bit(7) | en) << 2;
	// The odd rows are the upper eight codes of each group of sixteen, such as 8 after 0 or H
	// after @. Backspace sets no other code bit, which gives 08.
	out |= (r[1] | r[3] | r[5] | en | bs) << 3;
	// P to Z need this bit, and so do the unshifted keys of rows 0 and 1. Shift removes it there,
	// turning 1 (31) into ! (21), and < (3C) into a comma (2C).
	out |= (r[4] | r[5] | ((r[0] | r[1]) & !sh & !sp)) << 4;
	// Space alone gives 20. For the letter rows Shift adds this bit, so a plain A is the capital
	// 41 and a shifted one the small 61.
	out |= (r[0] | r[1] | sp | (sh & (letters | en | bs))) << 5;
	// Ctrl takes this bit away from the letter rows: Ctrl with A leaves 01.
	out |= (letters & !ct & !en & !bs) << 6;
	// Shift and Ctrl are not counted as keys, so either one held alone reads 00. The bit is also
	// what tells Ctrl with @, which reads 80, from an idle keyboard.
	out |= uint32_t(c != 0 || sp || en || bs) << 7;
	return uint8_t(out);
}

// Port B has nothing behind it here: reads give all ones, and writes to either port are dropped.
uint8_t ac1_port_b_r(running_device *, uint32_t) { return 0xff; }
void ac1_port_a_w(running_device *, uint32_t, uint8_t) {}
void ac1_port_b_w(running_device *, uint32_t, uint8_t) {}

// ac1_io places the PIO at I/O addresses 04 to 07: 04 is the data of port A, where the keyboard
// code is read, 05 the data of port B, and 06 and 07 are their control registers.
const z80pio_interface ac1_z80pio_intf = { DEVCB_NULL, DEVCB_HANDLER(ac1_port_a_r), DEVCB_HANDLER(ac1_port_a_w),
	                                       DEVCB_NULL, DEVCB_HANDLER(ac1_port_b_r), DEVCB_HANDLER(ac1_port_b_w),
	                                       DEVCB_NULL };

// Lines of 64 characters from 1000 upward, the first at the bottom right.
template<int Lines>
uint32_t video_update_ac1_lines(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	// The characters are fetched through the program space of the CPU, so the screen shows what
	// the address map holds from 1000 on: up to 13FF with 16 lines, up to 17FF with 32.
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// Element 0 is the single entry of ac1_gfxdecode.
	const gfx_element *gfx = machine->gfx[0];
	offs_t address = 0x1000;
	for (int line = 0; line < Lines; line++)
		for (int column = 0; column < 64; column++)
		{
			// All eight bits select the character. In the ac1 set the 512-byte character ROM is
			// repeated four times, so codes 01, 41, 81 and C1 look the same there.
			const uint8_t code = memory_read_byte_8le(space, address++);
			// With 16 lines, address 1000 lands at x 378, y 120 and address 13FF at 0, 0. The null
			// clip rectangle means that the whole picture is drawn on every update, whatever area
			// was asked for.
			gfx_draw_opaque(bitmap, nullptr, gfx, code, 0, 0, 0, 378 - 6 * column, 8 * (Lines - 1 - line));
		}
	return 0;
}

// The line count must agree with the screen height in the machine configuration: 16 lines of 8
// pixels fill the 128 rows of ac1_machine_config.
uint32_t video_update_ac1(running_device *screen, bitmap_t *bitmap, const rectangle *clip)
{
	return video_update_ac1_lines<16>(screen, bitmap, clip);
}

// Used by ac1_32_machine_config, whose screen is 256 rows high; the ac1_32 and ac1scch drivers
// both run on it.
uint32_t video_update_ac1_32(running_device *screen, bitmap_t *bitmap, const rectangle *clip)
{
	return video_update_ac1_lines<32>(screen, bitmap, clip);
}

// Nothing needs preparing, but AC1_DRIVER names this function in each driver it defines, and
// ac1_machine_config names the reset below.
void driver_init_ac1(running_machine *) {}
void machine_reset_ac1(running_machine *) {}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(ac1_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0x17ff) AM_RAM
	AM_RANGE(0x1800, 0x1fff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(ac1_32_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0x17ff) AM_RAM
	AM_RANGE(0x1800, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(ac1_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x04, 0x07) AM_DEVREADWRITE("z80pio", z80pio_cd_ba_r, z80pio_cd_ba_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active high ----- */

#define K(mask, item, ch, shifted) HOBBY_PLAIN_HI(mask, item) HOBBY_CHAR2(ch, shifted)
#define L(mask, letter) K(mask, letter, #letter[0], #letter[0] + 0x20)

// clang-format off
INPUT_PORTS_START(ac1)
	PORT_START("LINE0")
	HOBBY_PLAIN_HI(0x01, 0) HOBBY_CHAR1('0')
	K(0x02, 1, '1', '!') K(0x04, 2, '2', '"') K(0x08, 3, '3', '#') K(0x10, 4, '4', '$')
	K(0x20, 5, '5', '%') K(0x40, 6, '6', '&') K(0x80, 7, '7', '\'')
	PORT_START("LINE1")
	K(0x01, 8, '8', '(') K(0x02, 9, '9', ')') K(0x04, COLON, ':', '*')
	K(0x08, OPENBRACE, ';', '+') K(0x10, COMMA, '<', ',') K(0x20, MINUS, '=', '-')
	K(0x40, STOP, '>', '.') K(0x80, SLASH, '?', '/')
	PORT_START("LINE2")
	K(0x01, EQUALS, '@', '`') L(0x02, A) L(0x04, B) L(0x08, C) L(0x10, D) L(0x20, E) L(0x40, F) L(0x80, G)
	PORT_START("LINE3")
	L(0x01, H) L(0x02, I) L(0x04, J) L(0x08, K) L(0x10, L) L(0x20, M) L(0x40, N) L(0x80, O)
	PORT_START("LINE4")
	L(0x01, P) L(0x02, Q) L(0x04, R) L(0x08, S) L(0x10, T) L(0x20, U) L(0x40, V) L(0x80, W)
	PORT_START("LINE5")
	L(0x01, X) L(0x02, Y) L(0x04, Z)
	// five keys without code or character
	PORT_BIT(0x08, 0, KEYBOARD) PORT_BIT(0x10, 0, KEYBOARD) PORT_BIT(0x20, 0, KEYBOARD) PORT_BIT(0x40, 0, KEYBOARD)
	PORT_BIT(0x80, 0, KEYBOARD)
	PORT_START("LINE6")
	HOBBY_KEY_HI(0x01, "Shift", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	HOBBY_KEY_HI(0x02, "Ctrl", LCONTROL) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	HOBBY_PLAIN_HI(0x04, SPACE) HOBBY_CHAR1(' ')
	HOBBY_PLAIN_HI(0x08, ENTER) HOBBY_CHAR1(13)
	HOBBY_KEY_HI(0x10, "Backspace", BACKSPACE) HOBBY_CHAR1(8)
	HOBBY_SPARE_HI(0xe0)
INPUT_PORTS_END
// clang-format on

#undef K
#undef L

/* ----- graphics decode: bit 0 of a row byte leftmost, bits 6-7 not shown ----- */

static const gfx_layout ac1_charlayout = {
	6, 8, 256, 1, { 0 }, { 7, 6, 5, 4, 3, 2 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8, nullptr, nullptr
};

// The layout takes 256 characters of 8 bytes, exactly the 0800 bytes of each gfx1 region, so a
// smaller ROM has to be repeated to fill it. The entry with null pointers ends the list.
static const gfx_decode_entry ac1_gfxdecode[] = { { "gfx1", 0, &ac1_charlayout, 0, 1, 0, 0 },
	                                              { nullptr, 0, nullptr, 0, 0, 0, 0 } };

/* ----- machine configurations ----- */

MCONFIG_START(ac1_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ac1_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ac1_io)
	MCONFIG_MACHINE_RESET(machine_reset_ac1)

	MCONFIG_DEVICE_ADD("z80pio", Z80PIO, 2000000)
	MCONFIG_DEVICE_CONFIG(ac1_z80pio_intf)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(384, 128)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 383, 0, 127)
	MCONFIG_GFXDECODE(ac1_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(video_update_ac1)
MCONFIG_END

MCONFIG_START(ac1_32_machine_config)
	MCONFIG_INCLUDE(ac1_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ac1_32_mem)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(384, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 383, 0, 255)
	MCONFIG_VIDEO_UPDATE(video_update_ac1_32)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(ac1)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v1", "Version 3.1 (orig)")
	ROMX_LOAD("mon_v31_16.bin", 0x0000, 0x0800, CRC(1ba65e4d), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v2", "Version 3.1 (fixed)")
	ROMX_LOAD("mon_v31_16_v2.bin", 0x0000, 0x0800, CRC(8904beb4), ROM_BIOS(2))
	ROM_LOAD("minibasic.bin", 0x0800, 0x0800, CRC(06782639))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("u402.bin", 0x0000, 0x0200, CRC(cfb67f28))
	ROM_COPY("gfx1", 0x0000, 0x0200, 0x0200)
	ROM_COPY("gfx1", 0x0000, 0x0400, 0x0200)
	ROM_COPY("gfx1", 0x0000, 0x0600, 0x0200)
ROM_END

ROM_START(ac1_32)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("mon_v31_32.bin", 0x0000, 0x0800, CRC(bea78b1a))
	ROM_LOAD("minibasic.bin", 0x0800, 0x0800, CRC(06782639))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_SYSTEM_BIOS(0, "128", "128 chars")
	ROMX_LOAD("zg_128.bin", 0x0000, 0x0400, CRC(0a6f7796), ROM_BIOS(1))
	ROM_RELOAD(0x0400, 0x0400)
	ROM_SYSTEM_BIOS(1, "256", "256 chars")
	ROMX_LOAD("zg_256.bin", 0x0000, 0x0800, CRC(b4171df5), ROM_BIOS(2))
ROM_END

ROM_START(ac1scch)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v7", "Version 7")
	ROMX_LOAD("mon_v7.bin", 0x0000, 0x1000, CRC(fd17b0cf), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v8", "Version 8")
	ROMX_LOAD("mon_v8.bin", 0x0000, 0x1000, CRC(5af68da5), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "v10", "Version 10")
	ROMX_LOAD("mon_v10.bin", 0x0000, 0x1000, CRC(f8e67ecb), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "v1088", "Version 10/88")
	ROMX_LOAD("mon_v1088.bin", 0x0000, 0x1000, CRC(bbb0a6df), ROM_BIOS(4))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("zg_scch.bin", 0x0000, 0x0800, CRC(fbfaf5da))
ROM_END

/* ----- system drivers ----- */

#define AC1_DRIVER(name, parent, description, config) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/ac1.cpp", parent, #name, description, "1984", "an individual", \
		                                config, INPUT_PORTS_NAME(ac1), driver_init_ac1, ROM_NAME(name), nullptr, \
		                                GAME_NO_SOUND };

AC1_DRIVER(ac1, "0", "Amateurcomputer AC1 Berlin", ac1_machine_config)
AC1_DRIVER(ac1_32, "ac1", "Amateurcomputer AC1 Berlin (32 lines)", ac1_32_machine_config)
AC1_DRIVER(ac1scch, "ac1", "Amateurcomputer AC1 SCCH", ac1_32_machine_config)

#undef AC1_DRIVER
