// z1013.cpp - the Robotron Z1013 kit computer: a Z80 at 1 MHz, RAM up to
// 0xEFFF with the 32 x 32 character screen at 0xEC00, the monitor at
// 0xF000, a key matrix read through a Z80 PIO (the column from I/O 0x08,
// the row's nibble on port B) and a loader for ".z80" program files.
//
// The K7659 variants have their keyboard on a connector nothing reads:
// their PIO port B reads 0xFF.
//
// Its files:
//   tests  tests/drux/drivers/test_z1013.cpp (ROMs of tests/support/robotronrom.h)
#include "drux/drivers/z1013.h"
#include "drux/devices/snapquik.h"
#include "drux/drivers/hobbykeys.h"
#include "drux/image.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/z80pio.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/bitmap.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Runs a small Z80 computer whose screen is ordinary RAM and whose keyboard is scanned in two
// steps. The program writes a column number to an I/O port and a selector to PIO port B; a read of
// port B then combines both latches to return four keys. The video update reads the character
// codes straight from the CPU's address space, so the driver keeps no screen copy of its own. The
// snapshot loader reads a file into the driver state, checks its header, copies the data to memory
// and then moves the CPU to the program's entry. Reset clears the two keyboard latches and starts
// the monitor.
struct z1013_state
{
	DRIVER_STATE_ALLOC(z1013_state)

	uint8_t              keyboard_line;   // the column written to I/O 0x08
	// Compared as a whole byte with 0x10, not tested as a bit, so 0x11 would select the lower
	// keys.
	uint8_t              keyboard_part;   // the last port-B output
	// Replaced by each load that gets past the length check, even if the file is refused later on.
	std::vector<uint8_t> snapshot;        // the last snapshot file read
};

z1013_state *state_of(running_machine *machine) { return static_cast<z1013_state *>(machine->driver_data); }

// Indexed by the column latch, which the reader masks to 0-7 to stay inside these eight names.
const char *const Z1013_LINES[8] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };

void z1013_keyboard_w(address_space *space, offs_t, uint8_t data)
{
	// The whole byte is stored; only its low three bits count when port B is read.
	state_of(space->machine)->keyboard_line = data;
}

// Port B 0x10 asks for the upper four keys of the line, anything else the lower.
uint8_t z1013_port_b_r(running_device *device, uint32_t)
{
	const z1013_state *s = state_of(device->machine);
	const uint32_t line = input_port_read(device->machine, Z1013_LINES[s->keyboard_line & 7]);
	return uint8_t((s->keyboard_part == 0x10 ? line >> 4 : line) & 0x0f);
}

// With keys active low, all ones reads as no key pressed, whatever column or selector was written.
uint8_t z1013k7659_port_b_r(running_device *, uint32_t) { return 0xff; }

void z1013_port_b_w(running_device *device, uint32_t, uint8_t data)
{
	// Both PIO interfaces use this handler, but only z1013_port_b_r looks at the stored value.
	state_of(device->machine)->keyboard_part = data;
}

// Port B alone is wired, with its input and output going to the keyboard handlers. The interrupt,
// port A and ready entries are left empty.
const z80pio_interface z1013_z80pio_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                         DEVCB_HANDLER(z1013_port_b_r), DEVCB_HANDLER(z1013_port_b_w), DEVCB_NULL };
// Differs from the interface above only in its port B read handler. z1013k7659_machine_config puts
// it in place of the other one.
const z80pio_interface z1013k7659_z80pio_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                              DEVCB_HANDLER(z1013k7659_port_b_r), DEVCB_HANDLER(z1013_port_b_w),
	                                              DEVCB_NULL };

void machine_reset_z1013(running_machine *machine)
{
	z1013_state *s = state_of(machine);
	s->keyboard_line = 0;
	s->keyboard_part = 0;
	// A Z80 begins at address 0 after a reset, which is RAM on this machine, so PC is pointed at
	// the monitor ROM instead.
	cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC, 0xf000);
}

// Empty, but still needed: the Z1013_DRIVER macro names it in every game_driver entry.
void driver_init_z1013(running_machine *) {}

// 32 rows of 32 cells from 0xEC00, the first font.
uint32_t video_update_z1013(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	const gfx_element *gfx = machine->gfx[0];
	// Every cell is drawn on each update and the clip rectangle is ignored, so no dirty tracking
	// is needed when a program writes to the screen. The 32 x 32 cells take 0x400 bytes and end at
	// 0xEFFF, just below the ROM.
	for (int row = 0; row < 32; row++)
		for (int column = 0; column < 32; column++)
		{
			// Row 1, column 2 is read from 0xec22 and drawn at x = 16, y = 8. The code is one
			// byte, so it reaches characters 0 to 255, which is the first font.
			const uint8_t code = memory_read_byte_8le(space, offs_t(0xec00 + row * 32 + column));
			gfx_draw_opaque(bitmap, nullptr, gfx, code, 0, 0, 0, column * 8, row * 8);
		}
	return 0;
}

// A refusal is logged and becomes the image's error.
int snapshot_refuse(running_device *image, const char *message)
{
	// The result is 1, the loader's failure value, so a check can log the message, set the image's
	// error and leave in a single return statement.
	logerror("z1013: %s\n", message);
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
	return 1;
}

} // namespace

/* ----- the ".z80" snapshot ----- */

// A 32-byte header (start, inclusive end and execution address, little
// endian; the signature 43 D3 D3 at 12) and the bytes from start to end.
// A header whose range is reversed or is not all in the file is refused
// before anything is written.
int z1013_snapshot_load(running_device *image, const char *, int file_size)
{
	running_machine *machine = image->machine;
	z1013_state *s = state_of(machine);
	// This has to come first: the signature and address fields below are read without further
	// length checks, and a negative size is turned away here before it is cast to an unsigned
	// type.
	if (file_size < 32)
		return snapshot_refuse(image, "the snapshot is shorter than its 32-byte header");
	s->snapshot.assign(size_t(file_size), 0);
	// A short read counts as a failure. Otherwise the zeros that filled the buffer could be taken
	// for file data.
	if (image_file_read(image, s->snapshot.data(), uint32_t(file_size)) != uint32_t(file_size))
		return snapshot_refuse(image, "the snapshot could not be read");
	const uint8_t *d = s->snapshot.data();
	static const uint8_t signature[3] = { 0x43, 0xd3, 0xd3 };
	if (std::memcmp(d + 12, signature, 3) != 0)
		return snapshot_refuse(image, "the snapshot has no 43 D3 D3 signature");
	// The low byte comes first, so the bytes 00 01 give 0x0100. The high byte is widened before
	// the shift, which binds tighter than the OR.
	const uint32_t start = d[0] | uint32_t(d[1]) << 8, end = d[2] | uint32_t(d[3]) << 8;
	const uint32_t exec = d[4] | uint32_t(d[5]) << 8;
	// Equal addresses are accepted and mean one byte, because the end is inclusive. The check also
	// keeps the unsigned subtraction below from wrapping round.
	if (end < start)
		return snapshot_refuse(image, "the snapshot's end address is below its start");
	// From 0x0100 to 0x01ff is 0x100 bytes. The full range 0x0000 to 0xffff gives 0x10000, which
	// needs more than 16 bits.
	const uint32_t length = end - start + 1;
	// The header counts towards the size: 0x100 bytes of data need a file of at least 288 bytes. A
	// longer file is accepted and what follows the data is ignored.
	if (32 + uint64_t(length) > uint64_t(file_size))
		return snapshot_refuse(image, "the snapshot's data runs past the end of the file");
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// The last address written is the header's end, at most 0xffff, so start + i cannot run past
	// the 64 KB space.
	for (uint32_t i = 0; i < length; i++)
	{
		uint8_t *p = static_cast<uint8_t *>(memory_get_read_ptr(space, offs_t(start + i)));
		// Where the space gives a direct pointer the byte is stored through it. A null pointer
		// means there is none for that address, and the byte takes the ordinary write path.
		if (p != nullptr)
			*p = d[32 + i];
		else
			memory_write_byte_8le(space, offs_t(start + i), d[32 + i]);
	}
	// Done after the copy, so the program is complete before the CPU reaches it, and a refused
	// file leaves both PC and memory as they were.
	cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC, exec);
	return 0;
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(z1013_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xebff) AM_RAM
	AM_RANGE(0xec00, 0xefff) AM_RAM
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(z1013_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x00, 0x03) AM_DEVREADWRITE("z80pio", z80pio_ba_cd_r, z80pio_ba_cd_w)
	AM_RANGE(0x08, 0x08) AM_WRITE(z1013_keyboard_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active low ----- */

#define K(mask, name, item) HOBBY_KEY_LO(mask, name, item)

// clang-format off
INPUT_PORTS_START(z1013_8x4)
	PORT_START("LINE0") K(0x01, "@", TILDE) K(0x02, "H", H) K(0x04, "P", P) K(0x08, "S1", F1) HOBBY_SPARE_LO(0xf0)
	PORT_START("LINE1") K(0x01, "A", A) K(0x02, "I", I) K(0x04, "Q", Q) K(0x08, "S2", F2) HOBBY_SPARE_LO(0xf0)
	PORT_START("LINE2") K(0x01, "B", B) K(0x02, "J", J) K(0x04, "R", R) K(0x08, "S3", F3) HOBBY_SPARE_LO(0xf0)
	PORT_START("LINE3") K(0x01, "C", C) K(0x02, "K", K) K(0x04, "S", S) K(0x08, "S4", F4) HOBBY_SPARE_LO(0xf0)
	PORT_START("LINE4") K(0x01, "D", D) K(0x02, "L", L) K(0x04, "T", T) K(0x08, "Left", LEFT) HOBBY_SPARE_LO(0xf0)
	PORT_START("LINE5") K(0x01, "E", E) K(0x02, "M", M) K(0x04, "U", U) K(0x08, "Space", SPACE) HOBBY_SPARE_LO(0xf0)
	PORT_START("LINE6") K(0x01, "F", F) K(0x02, "N", N) K(0x04, "V", V) K(0x08, "Right", RIGHT) HOBBY_SPARE_LO(0xf0)
	PORT_START("LINE7") K(0x01, "G", G) K(0x02, "O", O) K(0x04, "W", W) K(0x08, "Ent", ENTER) HOBBY_SPARE_LO(0xf0)
INPUT_PORTS_END

INPUT_PORTS_START(z1013_8x8)
	PORT_START("LINE0")
	K(0x01, "1", 1) K(0x02, "Q", Q) K(0x04, "A", A) K(0x08, "Y", Y) K(0x10, "2", 2) K(0x20, "W", W) K(0x40, "S", S)
	K(0x80, "X", X)
	PORT_START("LINE1")
	K(0x01, "3", 3) K(0x02, "E", E) K(0x04, "D", D) K(0x08, "C", C) K(0x10, "4", 4) K(0x20, "R", R) K(0x40, "F", F)
	K(0x80, "V", V)
	PORT_START("LINE2")
	K(0x01, "5", 5) K(0x02, "T", T) K(0x04, "G", G) K(0x08, "B", B) K(0x10, "6", 6) K(0x20, "Z", Z) K(0x40, "H", H)
	K(0x80, "N", N)
	PORT_START("LINE3")
	K(0x01, "7", 7) K(0x02, "U", U) K(0x04, "J", J) K(0x08, "M", M) K(0x10, "8", 8) K(0x20, "I", I) K(0x40, "K", K)
	K(0x80, ",", COMMA)
	PORT_START("LINE4")
	K(0x01, "9", 9) K(0x02, "O", O) K(0x04, "L", L) K(0x08, ".", STOP) K(0x10, "0", 0) K(0x20, "P", P)
	K(0x40, "+", EQUALS) K(0x80, "/", SLASH)
	PORT_START("LINE5")
	K(0x01, "-", MINUS) K(0x02, "@", TILDE) K(0x04, "*", ASTERISK) K(0x08, "^", QUOTE) K(0x10, "[", OPENBRACE)
	K(0x20, "]", CLOSEBRACE) K(0x40, "\\", BACKSLASH) K(0x80, "_", COLON)
	PORT_START("LINE6")
	K(0x01, "Graph", LALT) K(0x02, "Ent", ENTER) K(0x04, "Left", LEFT) K(0x08, "Right", RIGHT) K(0x10, "Space", SPACE)
	K(0x20, "Ctrl", LCONTROL) K(0x40, "Up", UP) K(0x80, "Down", DOWN)
	PORT_START("LINE7")
	HOBBY_SPARE_LO(0x3f) K(0x40, "Shift", LSHIFT) K(0x80, "Shift Lock", CAPSLOCK)
INPUT_PORTS_END

// The K7659 keyboard's connector: declared, read by nothing.
INPUT_PORTS_START(z1013_k7659)
	PORT_START("A1") HOBBY_SPARE_LO(0xff)
	PORT_START("A2") HOBBY_SPARE_LO(0xff)
	PORT_START("A3") HOBBY_SPARE_LO(0xff)
	PORT_START("A4") HOBBY_SPARE_LO(0xff)
	PORT_START("A5") HOBBY_SPARE_LO(0xff)
	PORT_START("A6") HOBBY_SPARE_LO(0xff)
	PORT_START("A7") HOBBY_SPARE_LO(0xff)
	PORT_START("A8") HOBBY_SPARE_LO(0xff)
INPUT_PORTS_END
// clang-format on

#undef K

/* ----- graphics decode: 8 x 8, bit 7 leftmost ----- */

static const gfx_layout z1013_charlayout = {
	8, 8, 512, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8, nullptr, nullptr
};

// The layout's 512 characters of 8 bytes cover the whole 0x1000 region. The optional second font,
// loaded at 0x0800, therefore starts at character 256. The entry with null pointers ends the list.
static const gfx_decode_entry z1013_gfxdecode[] = { { "gfx1", 0, &z1013_charlayout, 0, 1, 0, 0 },
	                                                { nullptr, 0, nullptr, 0, 0, 0, 0 } };

/* ----- machine configurations ----- */

MCONFIG_START(z1013_machine_config)
	MCONFIG_DRIVER_DATA(z1013_state::alloc)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, z1013_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, z1013_io)
	MCONFIG_MACHINE_RESET(machine_reset_z1013)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(256, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 255)
	MCONFIG_GFXDECODE(z1013_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(video_update_z1013)

	MCONFIG_DEVICE_ADD("z80pio", Z80PIO, 1000000)
	MCONFIG_DEVICE_CONFIG(z1013_z80pio_intf)

	MCONFIG_SNAPSHOT_ADD("snapshot", z1013_snapshot_load, "z80", 0)
MCONFIG_END

MCONFIG_START(z1013k7659_machine_config)
	MCONFIG_INCLUDE(z1013_machine_config)
	MCONFIG_DEVICE_MODIFY("z80pio")
	MCONFIG_DEVICE_CONFIG(z1013k7659_z80pio_intf)
MCONFIG_END

/* ----- ROM sets: no hash of these dumps is known here ----- */

#define Z1013_FONTS \
	ROM_REGION(0x1000, "gfx1", 0) \
	ROM_LOAD("z1013font.bin", 0x0000, 0x0800, "") \
	ROM_LOAD_OPTIONAL("altfont.bin", 0x0800, 0x0800, "")

// clang-format off
ROM_START(z1013)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "202", "Original")
	ROMX_LOAD("mon_202.bin", 0xf000, 0x0800, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "jm", "Monitor 1992")
	ROMX_LOAD("mon_jm_1992.bin", 0xf000, 0x0800, "", ROM_BIOS(2))
	Z1013_FONTS
ROM_END

ROM_START(z1013a2)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("mon_a2.bin", 0xf000, 0x0800, "")
	Z1013_FONTS
ROM_END

ROM_START(z1013k76)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("mon_rb_k7659.bin", 0xf000, 0x1000, "")
	Z1013_FONTS
	ROM_REGION(0x1000, "k7659", 0)
	ROM_LOAD("k7659n.bin", 0x0000, 0x0800, "")
ROM_END

ROM_START(z1013s60)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v1", "Version 1")
	ROMX_LOAD("mon_rb_s6009_v1.bin", 0xf000, 0x1000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v2", "Version 2")
	ROMX_LOAD("mon_rb_s6009_v2.bin", 0xf000, 0x1000, "", ROM_BIOS(2))
	Z1013_FONTS
ROM_END

ROM_START(z1013k69)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("mon_k7669.bin", 0xf000, 0x1000, "")
	Z1013_FONTS
ROM_END
// clang-format on

#undef Z1013_FONTS

/* ----- system drivers ----- */

#define Z1013_DRIVER(name, parent, description, config, ports, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/z1013.cpp", parent, #name, description, "1985", \
		                                "VEB Robotron Electronics Riesa", config, INPUT_PORTS_NAME(ports), \
		                                driver_init_z1013, ROM_NAME(name), nullptr, flags };

Z1013_DRIVER(z1013, "0", "Z1013 (matrix 8x4)", z1013_machine_config, z1013_8x4, GAME_NO_SOUND)
Z1013_DRIVER(z1013a2, "z1013", "Z1013 (matrix 8x8)", z1013_machine_config, z1013_8x8, GAME_NO_SOUND)
Z1013_DRIVER(z1013k76, "z1013", "Z1013 (K7659)", z1013k7659_machine_config, z1013_k7659,
             GAME_NOT_WORKING | GAME_NO_SOUND)
Z1013_DRIVER(z1013s60, "z1013", "Z1013 (K7652/S6009)", z1013k7659_machine_config, z1013_8x8,
             GAME_NOT_WORKING | GAME_NO_SOUND)
Z1013_DRIVER(z1013k69, "z1013", "Z1013 (K7669)", z1013k7659_machine_config, z1013_k7659,
             GAME_NOT_WORKING | GAME_NO_SOUND)

#undef Z1013_DRIVER
