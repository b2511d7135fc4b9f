// cat.cpp - the Canon X-07 (a Z80 on its ROM alone), the Swyft and the
// Canon Cat: 68000 machines showing a monochrome bitmap of their video RAM,
// the Cat with 16 KB of battery-backed RAM, a 68681 DUART and a keyboard
// read through a mode word.
//
// Its files:
//   chips   src/emu/machine/duart68681.*
//   tests   tests/drux/drivers/test_cat.cpp, test_x07.cpp
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/duart68681.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/memory.h"
#include "emu/video/generic.h"

namespace {

// Emulates three machines, two of which share one state record and one bitmap routine. The address
// maps point that record at the machine's RAM, and the screen updates turn its words straight into
// pixels. On the Cat, a write to one port stores a mode word and a write to another selects a key
// row; a later read of the keyboard port combines the two. A periodic timer raises a CPU interrupt
// that the acknowledge callback lowers again. The start function must allocate that timer before
// the reset function arms it. The X-07 has no state record and uses none of these handlers.
constexpr uint32_t cat_sram_bytes = 0x4000;

// Used by both the Swyft and the Cat. The Swyft's map sets only video_ram, and its configuration
// never runs cat_start, so the remaining fields have a use on the Cat alone.
struct cat_state
{
	DRIVER_STATE_ALLOC(cat_state)

	uint16_t *video_ram;
	// Set by the Cat's address map and null on the Swyft. Each word holds the byte at the even
	// address in its upper half, which cat_nvram relies on.
	uint16_t *sram;
	// Holds 14 or 0 and is also the next value cat_duart_input returns.
	uint8_t duart_toggle;
	// Either 0 or 1, taken from bit 3 of the last video status write.
	int video_enable;
	// The whole word last written to 0x80000E. cat_keyboard_r compares all 16 bits, so an extra
	// bit set selects nothing.
	uint16_t io_mode;
	// One bit per key row, bit 0 for LINE0. Only values with a single bit set select a row.
	uint8_t keyboard_line;
	// Allocated once in cat_start and armed again by each cat_machine_reset.
	emu_timer *keyboard_timer;
};

cat_state *get_state(running_machine *machine) { return static_cast<cat_state *>(machine->driver_data); }

running_device *maincpu(running_machine *machine) { return machine_find_device(machine, "maincpu"); }

/* ----- Cat handlers ----- */

uint16_t cat_zero_r(address_space *, offs_t, uint16_t) { return 0; }
void cat_ignore_w(address_space *, offs_t, uint16_t, uint16_t) {}

void cat_keyboard_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	// The row select is in the upper byte: writing 0x0400 stores 0x04, which makes cat_keyboard_r
	// read LINE2.
	get_state(space->machine)->keyboard_line = uint8_t(data >> 8);
}

uint16_t cat_something_r(address_space *, offs_t, uint16_t) { return 0x00ff; }

// What this port returns depends on two earlier writes, the mode through cat_printer_w and the row
// through cat_keyboard_w. Key rows come back in the upper byte, active low, with the lower byte 0:
// with row 0x04 selected and only A held, LINE2 reads 0xFE and the result is 0xFE00.
uint16_t cat_keyboard_r(address_space *space, offs_t, uint16_t)
{
	static const char *const lines[8] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };
	cat_state *state = get_state(space->machine);
	switch (state->io_mode)
	{
		// The switches are defined in bits 8 to 15 of their port, so unlike the key rows they need
		// no shift.
		case 0x0900: return uint16_t(input_port_read(space->machine, "DIPSW1"));
		case 0x0800:
		case 0x0a00:
			// exactly one row at a time; none or several read all released
			for (int n = 0; n < 8; n++)
				if (state->keyboard_line == (1u << n))
					return uint16_t(input_port_read(space->machine, lines[n]) << 8);
			// The same value a selected row gives when none of its keys is down.
			return 0xff00;
		default: return 0;
	}
}

// Shares its address with cat_printer_w, but a read gives this constant and not the mode word that
// was written.
uint16_t cat_battery_r(address_space *, offs_t, uint16_t) { return 0x7fff; }

void cat_printer_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	get_state(space->machine)->io_mode = data;
}

void cat_video_status_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	// Only bit 3 counts: 0x0008 turns the picture on, while 0xFFF7 turns it off.
	get_state(space->machine)->video_enable = (data >> 3) & 1;
}

void cat_duart_irq_handler(running_device *, int, uint8_t) { logerror("duart_irq_handler\n"); }

void cat_duart_tx(running_device *, int, uint8_t) {}

// Alternates on every read of the DUART's input port. As cat_start stores 14, the reads give 14,
// 0, 14, 0 and so on. The read itself changes the state, so an extra call shifts the sequence for
// the next reader.
uint8_t cat_duart_input(running_device *device)
{
	cat_state *state = get_state(device->machine);
	if (state->duart_toggle)
	{
		state->duart_toggle = 0;
		return 14;
	}
	state->duart_toggle = 14;
	return 0;
}

const duart68681_config cat_duart_config = { cat_duart_irq_handler, cat_duart_tx, cat_duart_input, nullptr };

TIMER_CALLBACK(keyboard_callback)
{
	// Only raises level 1. It stays asserted until cat_int_ack runs, so ticks that pass while the
	// CPU masks the interrupt merge into one request.
	cpu_queue_input_line(maincpu(machine), 1, ASSERT_LINE);
}

int32_t cat_int_ack(running_device *device, int32_t)
{
	// The request is dropped here, as the CPU accepts it. Without this the line would stay
	// asserted and the interrupt would be taken again as soon as the handler returned.
	cpu_queue_input_line(device, 1, CLEAR_LINE);
	return -1;   // the autovector
}

void cat_start(running_machine *machine)
{
	cat_state *state = get_state(machine);
	state->duart_toggle = 14;
	// The timer is only created here; it does not run until cat_machine_reset arms it. Allocating
	// in the start function keeps repeated resets from creating further timers.
	state->keyboard_timer = timer_alloc(machine, keyboard_callback, nullptr, __FILE__, __LINE__, "keyboard_callback");
}

void cat_machine_reset(running_machine *machine)
{
	cat_state *state = get_state(machine);
	cpu_set_irq_ack_callback(maincpu(machine), cat_int_ack);
	// In attoseconds: 8333333333333333 is about 8.33 ms, or 120 interrupts a second.
	const attotime period = attotime_make(0, 8333333333333333LL);
	// The period is both the first delay and the repeat interval, so a reset also restarts the
	// count towards the next tick.
	timer_arm(state->keyboard_timer, period, 0, period);
}

// The file's first 16 KB; a shorter file leaves the rest as it was.
void cat_nvram(running_machine *machine, voxa_file *file, int read_or_write)
{
	cat_state *state = get_state(machine);
	// Without a file to read, the RAM simply keeps its present contents.
	if (state->sram == nullptr || file == nullptr)
		return;
	// The file image is built byte by byte, upper half of each word first, so that it does not
	// depend on the host's byte order: the word 0x1234 is stored as 0x12, 0x34.
	uint8_t bytes[cat_sram_bytes];
	if (read_or_write)
	{
		for (uint32_t n = 0; n < cat_sram_bytes / 2; n++)
		{
			bytes[2 * n] = uint8_t(state->sram[n] >> 8);
			bytes[2 * n + 1] = uint8_t(state->sram[n]);
		}
		voxa_file_write(file, bytes, cat_sram_bytes);
		return;
	}
	// A size mismatch is only logged. Loading goes on with as many bytes as the read delivers, up
	// to 16 KB, and anything beyond that in a longer file is ignored.
	const uint64_t size = voxa_file_size(file);
	if (size != cat_sram_bytes)
		logerror("cat: the NVRAM file holds %u bytes, the battery RAM %u\n", unsigned(size), unsigned(cat_sram_bytes));
	const uint32_t got = voxa_file_read(file, bytes, cat_sram_bytes);
	// Only complete pairs are taken here, so with 5 bytes read the loop fills words 0 and 1 and
	// leaves the last byte to the step below. With nothing read no word changes.
	for (uint32_t n = 0; n + 1 < got; n += 2)
		state->sram[n / 2] = uint16_t(bytes[n] << 8 | bytes[n + 1]);
	// An odd last byte replaces just the upper half of its word. With 5 bytes read, bytes[4] goes
	// into the top of word 2, whose lower half is kept.
	if (got & 1)
		state->sram[got / 2] = uint16_t((bytes[got - 1] << 8) | (state->sram[got / 2] & 0xff));
}

// Draws one pixel per bit, the top bit leftmost, with the rows packed one after another in memory.
// The word 0x8001 sets the first and last of its 16 pixels. Nothing is clipped, so the caller must
// pass a bitmap at least words * 16 pixels wide and rows high, and video RAM holding rows * words
// words.
void draw_words(bitmap_t *bitmap, const uint16_t *vram, int rows, int words)
{
	for (int y = 0; y < rows; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		const uint16_t *src = vram + y * words;
		for (int w = 0; w < words; w++)
		{
			const uint16_t word = src[w];
			for (int b = 0; b < 16; b++)
				*dst++ = uint16_t((word >> (15 - b)) & 1);
		}
	}
}

uint32_t cat_screen_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	cat_state *state = get_state(screen->machine);
	// With the picture off, the whole visible area is filled with pen 0, since otherwise an
	// earlier frame could stay in the bitmap. The limits repeat the screen size in
	// cat_machine_config and must change with it.
	if (state->video_enable != 1)
	{
		for (int y = 0; y < 344; y++)
		{
			uint16_t *dst = bitmap_addr16(bitmap, y, 0);
			for (int x = 0; x < 672; x++)
				dst[x] = 0;
		}
		return 0;
	}
	// 42 words of 16 pixels make the 672-pixel width. The picture takes the first 28896 bytes of
	// the video RAM at 0x400000.
	draw_words(bitmap, state->video_ram, 344, 42);
	return 0;
}

/* ----- Swyft ----- */

TIMER_CALLBACK(swyft_reset)
{
	// The address lies in the Swyft's RAM, which starts at 0x040000, and well past the part that
	// is displayed. Being odd, it is the lower half of its 16-bit word.
	memory_write_byte_16be(device_get_space(maincpu(machine), ADDRESS_SPACE_PROGRAM), 0x0e2341, 0xff);
}

void swyft_machine_reset(running_machine *machine)
{
	// A single shot 10 microseconds after reset, which is 50 clocks of the 5 MHz CPU, so the byte
	// is stored once the program has already begun to run. The Cat installs its own reset function
	// and never schedules this.
	timer_call_once(machine, attotime_make(0, 10 * (ATTOSECONDS_PER_SECOND / 1000000)), nullptr, 0, swyft_reset,
	                __FILE__, __LINE__, "swyft_reset");
}

uint32_t swyft_screen_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	// 20 words per row give 320 pixels. The 242 rows use the first 9680 bytes of the RAM at
	// 0x040000, the same RAM the program works in.
	draw_words(bitmap, get_state(screen->machine)->video_ram, 242, 20);
	return 0;
}

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(x07_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0xb000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(x07_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

static ADDRESS_MAP_START(swyft_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x00ffff) AM_ROM
	AM_RANGE(0x040000, 0x0fffff) AM_RAM AM_BASE_MEMBER(cat_state, video_ram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(cat_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x03ffff) AM_ROM
	AM_RANGE(0x040000, 0x043fff) AM_RAM AM_BASE_MEMBER(cat_state, sram)
	AM_RANGE(0x200000, 0x27ffff) AM_ROM AM_REGION("svrom", 0)
	AM_RANGE(0x400000, 0x47ffff) AM_RAM AM_BASE_MEMBER(cat_state, video_ram)
	AM_RANGE(0x600000, 0x65ffff) AM_WRITE(cat_ignore_w)
	AM_RANGE(0x800000, 0x800001) AM_READWRITE(cat_zero_r, cat_ignore_w)
	AM_RANGE(0x800002, 0x800003) AM_WRITE(cat_keyboard_w)
	AM_RANGE(0x800008, 0x800009) AM_READ(cat_something_r)
	AM_RANGE(0x80000a, 0x80000b) AM_READ(cat_keyboard_r)
	AM_RANGE(0x80000e, 0x80000f) AM_READWRITE(cat_battery_r, cat_printer_w)
	AM_RANGE(0x810000, 0x81001f) AM_DEVREADWRITE_BITS("duart68681", duart68681_r, duart68681_w, 8, 0x01)
	AM_RANGE(0x820000, 0x8200ff) AM_READWRITE(cat_zero_r, cat_ignore_w)
	AM_RANGE(0x840000, 0x840001) AM_WRITE(cat_video_status_w)
	AM_RANGE(0x860000, 0x860001) AM_WRITE(cat_ignore_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define CATKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define CATNONE(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(cat)
	PORT_START("DIPSW1")
	PORT_DIPNAME(0x8000, 0x8000, "Mode")
	PORT_DIPSETTING(0x8000, DEF_STR(Normal))
	PORT_DIPSETTING(0x0000, "Diagnostic")
	PORT_DIPNAME(0x7f00, 0x7f00, "Country code")
	PORT_DIPSETTING(0x7f00, "United States")
	PORT_DIPSETTING(0x7e00, "Canada")
	PORT_DIPSETTING(0x7d00, "United Kingdom")
	PORT_DIPSETTING(0x7c00, "Norway")
	PORT_DIPSETTING(0x7b00, "France")
	PORT_DIPSETTING(0x7a00, "Denmark")
	PORT_DIPSETTING(0x7900, "Sweden")
	PORT_DIPSETTING(0x7800, DEF_STR(Japan))
	PORT_DIPSETTING(0x7700, "West Germany")
	PORT_DIPSETTING(0x7600, "Netherlands")
	PORT_DIPSETTING(0x7500, "Spain")
	PORT_DIPSETTING(0x7400, "Italy")
	PORT_DIPSETTING(0x7300, "Latin America")
	PORT_DIPSETTING(0x7200, "South Africa")
	PORT_DIPSETTING(0x7100, "Switzerland")
	PORT_DIPSETTING(0x7000, "ASCII")

	PORT_START("LINE0")
	CATKEY(0x01, "1", 1) CATKEY(0x02, "2", 2) CATKEY(0x04, "3", 3) CATKEY(0x08, "4", 4)
	CATKEY(0x10, "5", 5) CATKEY(0x20, "6", 6) CATKEY(0x40, "7", 7) CATKEY(0x80, "8", 8)
	PORT_START("LINE1")
	CATKEY(0x01, "Q", Q) CATKEY(0x02, "W", W) CATKEY(0x04, "E", E) CATKEY(0x08, "R", R)
	CATKEY(0x10, "T", T) CATKEY(0x20, "Y", Y) CATKEY(0x40, "U", U) CATKEY(0x80, "I", I)
	PORT_START("LINE2")
	CATKEY(0x01, "A", A) CATKEY(0x02, "S", S) CATKEY(0x04, "D", D) CATKEY(0x08, "F", F)
	CATKEY(0x10, "G", G) CATNONE(0x20) CATKEY(0x40, "H", H) CATKEY(0x80, "J", J)
	PORT_START("LINE3")
	CATKEY(0x01, "Z", Z) CATKEY(0x02, "Left USE FRONT", LCONTROL) CATKEY(0x04, "X", X) CATKEY(0x08, "C", C)
	CATKEY(0x10, "V", V) CATKEY(0x20, "B", B) CATKEY(0x40, "N", N) CATNONE(0x80)
	PORT_START("LINE4")
	CATKEY(0x01, "M", M) CATKEY(0x02, "Right USE FRONT", RCONTROL) CATKEY(0x04, "Right Shift", RSHIFT)
	CATKEY(0x08, ",", COMMA) CATKEY(0x10, ".", STOP) CATKEY(0x20, "/", SLASH) CATKEY(0x40, "K", K) CATKEY(0x80, "L", L)
	PORT_START("LINE5")
	CATKEY(0x01, "9", 9) CATKEY(0x02, "0", 0) CATKEY(0x04, "Return", ENTER) CATKEY(0x08, "O", O)
	CATKEY(0x10, "P", P) CATKEY(0x20, ";", COLON) CATKEY(0x40, "'", QUOTE) CATKEY(0x80, "-", MINUS)
	PORT_START("LINE6")
	CATKEY(0x01, "Left Shift", LSHIFT) CATKEY(0x02, "Left LEAP", LALT) CATKEY(0x04, "=", EQUALS)
	CATKEY(0x08, "[", OPENBRACE) CATKEY(0x10, "]", CLOSEBRACE) CATKEY(0x20, "\\", BACKSLASH) CATKEY(0x40, "Space", SPACE)
	CATNONE(0x80)
	PORT_START("LINE7")
	CATKEY(0x01, "Shift", LWIN) CATKEY(0x02, "Right Leap", RALT) CATKEY(0x04, "Page", PGDN) CATKEY(0x08, "Shift Lock", CAPSLOCK)
	CATKEY(0x10, "Backspace", BACKSPACE) CATNONE(0x20) CATKEY(0x40, "UNDO", F1) CATKEY(0x80, "`", TILDE)
INPUT_PORTS_END
// clang-format on

#undef CATNONE
#undef CATKEY

/* ----- machine configurations ----- */

MCONFIG_START(x07_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, x07_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, x07_io)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
MCONFIG_END

MCONFIG_START(swyft_machine_config)
	MCONFIG_DRIVER_DATA(cat_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 5000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, swyft_mem)

	MCONFIG_MACHINE_RESET(swyft_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 242)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 241)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(swyft_screen_update)
MCONFIG_END

MCONFIG_START(cat_machine_config)
	MCONFIG_INCLUDE(swyft_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cat_mem)

	MCONFIG_MACHINE_START(cat_start)
	MCONFIG_MACHINE_RESET(cat_machine_reset)
	MCONFIG_NVRAM_HANDLER(cat_nvram)

	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(672, 344)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 671, 0, 343)
	MCONFIG_VIDEO_UPDATE(cat_screen_update)

	MCONFIG_DEVICE_ADD("duart68681", DUART68681, 5000000)
	MCONFIG_DEVICE_CONFIG(cat_duart_config)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(x07)
	ROM_REGION(0x11000, "maincpu", 0)
	ROM_LOAD("x07.bin", 0xb000, 0x5001, NO_DUMP)
ROM_END

ROM_START(swyft)
	ROM_REGION16_BE(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("infoapp.lo", 0x0000, 0x8000, NO_DUMP)
	ROM_LOAD("infoapp.hi", 0x8000, 0x8000, NO_DUMP)
ROM_END

ROM_START(cat)
	ROM_REGION16_BE(0x40000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("r240h0.bin", 0x00000, 0x10000, NO_DUMP)
	ROM_LOAD16_BYTE("r240l0.bin", 0x00001, 0x10000, NO_DUMP)
	ROM_LOAD16_BYTE("r240h1.bin", 0x20000, 0x10000, NO_DUMP)
	ROM_LOAD16_BYTE("r240l1.bin", 0x20001, 0x10000, NO_DUMP)
	ROM_REGION(0x80000, "svrom", ROMREGION_ERASEFF)
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_x07;
// The ROM file is 0x5001 bytes long and loads at 0xB000, so its last byte lands at 0x10000. That
// is why the region is larger than 64 KB, although the CPU's map ends at 0xFFFF. The machine has
// no input ports and no screen update function.
const game_driver driver_x07 = { "src/drux/drivers/cat.cpp", "0", "x07", "X-07", "1983", "Canon",
	                             x07_machine_config, nullptr, nullptr,
	                             ROM_NAME(x07), nullptr, GAME_NO_SOUND | GAME_NOT_WORKING };
extern const game_driver driver_swyft;
// Has no input ports, so nothing typed reaches the program. Its configuration is also the base of
// the Cat's.
const game_driver driver_swyft = { "src/drux/drivers/cat.cpp", "0", "swyft", "Swyft", "1985",
	                               "Information Applicance Inc.", swyft_machine_config, nullptr, nullptr,
	                               ROM_NAME(swyft), nullptr, GAME_NO_SOUND | GAME_NOT_WORKING };
extern const game_driver driver_cat;
// Builds on the Swyft's configuration, from which it keeps the state record, the 5 MHz clock, the
// refresh rate and the two-colour palette. It replaces the memory map, reset function, screen size
// and screen update, so a change to the Swyft's other settings also changes the Cat.
const game_driver driver_cat = { "src/drux/drivers/cat.cpp", "swyft", "cat", "Cat", "1987", "Canon",
	                             cat_machine_config, INPUT_PORTS_NAME(cat), nullptr,
	                             ROM_NAME(cat), nullptr, GAME_NO_SOUND | GAME_NOT_WORKING };
