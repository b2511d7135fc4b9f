// mc10.cpp - the Tandy MC-10 and the Matra Alice: an M6803 running BASIC
// from an 8 KB ROM, an MC6847 showing 0x4000-0x41FF or more of RAM, a
// one-bit DAC, the tape on port 2 and a 64-key matrix strobed through
// port 1 and read at 0xBFFF (and, for three keys, on port 2).
//
//   0000-00FF  the 6803's own registers and RAM
//   4000-4FFF  RAM          5000-8FFF  RAM with 20 KB, nothing with 4 KB
//   BFFF       keyboard rows (read); video mode and DAC (write)
//   E000-FFFF  ROM
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/formats/coco_cas.h"
#include "drux/video/m6847.h"
#include "emu/cpu/m6800/m6800.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/state.h"
#include "emu/video.h"

namespace {

// Emulates a 6803 home computer by routing port and memory accesses to its devices. A program
// writes a row pattern to port 1, and the reads of 0xBFFF and port 2 use that stored strobe to
// choose the key rows they merge. A write to 0xBFFF sets six display mode bits and the sound bit,
// while the other two mode bits come from each byte the MC6847 fetches. The start function must
// run before the handlers, since it finds the devices and maps the RAM. Both systems share this
// code and differ in key layout and ROM.
struct mc10_state
{
	DRIVER_STATE_ALLOC(mc10_state)

	running_device *mc6847, *dac, *cassette;
	uint8_t *ram_base;
	// 4 KB or 20 KB by the options in the machine configuration. It divides the display offset, so
	// it must not be zero.
	uint32_t ram_size;
	// Active low: a 0 in bit n selects row n, and several rows may be selected at once. 0xFE
	// selects row 0 alone.
	uint8_t keyboard_strobe;
};

mc10_state *state_of(running_machine *machine) { return static_cast<mc10_state *>(machine->driver_data); }

// The index is both row number and strobe bit, so the order matters, and the names must match the
// PORT_START tags of both key layouts.
const char *const key_rows[8] = { "pb0", "pb1", "pb2", "pb3", "pb4", "pb5", "pb6", "pb7" };

// Keys read 0 while pressed, so the selected rows are combined with AND. Strobe 0xFA selects rows
// 0 and 2; holding H (row 0, 0x02) and R (row 2, 0x04) gives 0xFD & 0xFB = 0xF9. With no row
// selected the result is 0xFF.
uint8_t mc10_bfff_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	const uint8_t strobe = state_of(machine)->keyboard_strobe;
	uint8_t result = 0xff;
	for (int i = 0; i < 8; i++)
		if (!(strobe & (1u << i)))
			result &= uint8_t(input_port_read(machine, key_rows[i]));
	return result;
}

// Each write replaces the mode bits and the DAC bit together, so a program that only toggles the
// sound must repeat the mode it wants. For 0xA4, mode bits 0, 3 and 6 become 1, mode bits 1, 2 and
// 7 become 0, and the DAC gets 1.
void mc10_bfff_w(address_space *space, offs_t, uint8_t data)
{
	mc10_state *s = state_of(space->machine);
	// Data bit 2 drives two mode lines, so mode bits 0 and 3 move together. Mode bits 4 and 5 are
	// left to mc10_mc6847_videoram_r.
	m6847_set_mode_bit0(s->mc6847, (data >> 2) & 1);
	m6847_set_mode_bit3(s->mc6847, (data >> 2) & 1);
	m6847_set_mode_bit1(s->mc6847, (data >> 3) & 1);
	m6847_set_mode_bit2(s->mc6847, (data >> 4) & 1);
	m6847_set_mode_bit6(s->mc6847, (data >> 5) & 1);
	m6847_set_mode_bit7(s->mc6847, (data >> 6) & 1);
	dac_data_w(s->dac, data >> 7);
}

uint8_t mc10_port1_r(address_space *space, offs_t) { return state_of(space->machine)->keyboard_strobe; }
void mc10_port1_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->keyboard_strobe = data; }

// CONTROL, BREAK and SHIFT (bits 6 and 5 of rows 0, 2 and 7) reach bits 1-0;
// bit 4 is the tape input.
uint8_t mc10_port2_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	mc10_state *s = state_of(machine);
	// Bit 4 starts clear so that the tape test below can set it; the other bits start at 1, the
	// level of a released key.
	uint8_t result = 0xef;
	// The shift moves bit 6 to bit 1 and bit 5 to bit 0. With row 0 selected and CONTROL held,
	// 0xBF >> 5 is 0x05, so bit 1 reads 0. The shift also brings in zeros, so bits 3 to 7 are
	// cleared once one of these rows is selected.
	for (int row : { 0, 2, 7 })
		if (!(s->keyboard_strobe & (1u << row)))
			result &= uint8_t(input_port_read(machine, key_rows[row]) >> 5);
	// The tape level has to be added after the row loop, because the AND there would clear bit 4
	// again. A level of exactly 0.0 counts as high.
	if (cassette_input(s->cassette) >= 0.0)
		result |= 0x10;
	return result;
}

void mc10_port2_w(address_space *space, offs_t, uint8_t data)
{
	cassette_output(state_of(space->machine)->cassette, (data & 1) ? +1.0 : -1.0);
}

// The byte at display address a, whose top bits pick inverse and semigraphics.
uint8_t mc10_mc6847_videoram_r(running_device *device, uint32_t offset)
{
	mc10_state *s = state_of(device->machine);
	// The remainder makes the display wrap inside the fitted RAM: with 4 KB, offset 0x1000 shows
	// the byte at 0x4000 again.
	const uint8_t data = s->ram_base[offset % s->ram_size];
	// Set before the byte is returned, as both bits describe this same byte: 0x80 sets mode bit 5
	// and clears mode bit 4, 0x40 does the reverse.
	m6847_set_mode_bit4(device, (data >> 6) & 1);
	m6847_set_mode_bit5(device, (data >> 7) & 1);
	return data;
}

const m6847_interface mc10_mc6847_interface = { DEVCB_HANDLER(mc10_mc6847_videoram_r),
	                                            DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                            DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

uint32_t mc10_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return uint32_t(m6847_video_update(state_of(screen->machine)->mc6847, bitmap, cliprect));
}

void mc10_machine_start(running_machine *machine)
{
	mc10_state *s = state_of(machine);
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	running_device *ram = machine_find_device(machine, "druxram");

	// Zero selects all eight rows, so until the first port 1 write a read of 0xBFFF reports a key
	// from any row.
	s->keyboard_strobe = 0x00;
	s->mc6847 = machine_find_device(machine, "mc6847");
	s->dac = machine_find_device(machine, "dac");
	s->cassette = machine_find_device(machine, "cassette");
	s->ram_base = druxram_get_ptr(ram);
	s->ram_size = druxram_get_size(ram);

	// The RAM is installed here and not in the address map because its size is known only now.
	// These first 4 KB exist with either size.
	memory_install_bank(program, 0x4000, 0x4fff, 0, 0, "bank1", "bank1");
	memory_configure_bank(machine, "bank1", 0, 1, s->ram_base, 0);
	memory_set_bank(machine, "bank1", 0);
	// 20 KB is the 4 KB of bank1 plus 16 KB that start 0x1000 bytes into the same block. Any other
	// size takes the unmapping branch, so a new RAM option needs a case here.
	if (s->ram_size == 20 * 1024)
	{
		memory_install_bank(program, 0x5000, 0x8fff, 0, 0, "bank2", "bank2");
		memory_configure_bank(machine, "bank2", 0, 1, s->ram_base + 0x1000, 0);
		memory_set_bank(machine, "bank2", 0);
	}
	else
		memory_unmap_range(program, 0x5000, 0x8fff, 0, 0, 1, 1, 1);

	// The strobe is the only field that changes after start; the pointers and the size are set
	// again whenever this function runs.
	state_register_entry(machine, "globals", nullptr, 0, "mc10->keyboard_strobe", &s->keyboard_strobe, 1, 1,
	                     __FILE__, __LINE__);
}

const cassette_config mc10_cassette_config = { coco_cassette_formats, nullptr,
	                                           cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED) };

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(mc10_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0100, 0x3fff) AM_NOP
	AM_RANGE(0x9000, 0xbffe) AM_NOP
	AM_RANGE(0xbfff, 0xbfff) AM_READWRITE(mc10_bfff_r, mc10_bfff_w)
	AM_RANGE(0xe000, 0xffff) AM_ROM AM_REGION("maincpu", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(mc10_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(M6803_PORT1, M6803_PORT1) AM_READWRITE(mc10_port1_r, mc10_port1_w)
	AM_RANGE(M6803_PORT2, M6803_PORT2) AM_READWRITE(mc10_port2_r, mc10_port2_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define MK(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define MK_NONE(mask)        PORT_BIT(mask, mask, UNUSED)

// clang-format off
// The rows the two keyboards share; the six keys that move are given per system.
#define MC10_PB0 \
	PORT_START("pb0") \
	MK(0x01, "@     INPUT", OPENBRACE) MK(0x02, "H     THEN", H) MK(0x04, "P     INKEY$", P) \
	MK(0x08, "X     SQN", X) MK(0x10, "0", 0) MK(0x20, "8  (  CLS", 8) MK(0x40, "CONTROL", LCONTROL) \
	MK_NONE(0x80)
#define MC10_PB4 \
	PORT_START("pb4") \
	MK(0x01, "D     GOSUB", D) MK(0x02, "L     PEEK", L) MK(0x04, "T     READ", T) MK_NONE(0x08) \
	MK(0x10, "4  $  CLOAD", 4) MK(0x20, ",  <  TAN", COMMA) MK_NONE(0xc0)
#define MC10_PB6 \
	PORT_START("pb6") \
	MK(0x01, "F     RETURN", F) MK(0x02, "N     SIN", N) MK(0x04, "V     RND", V) MK(0x08, "ENTER", ENTER) \
	MK(0x10, "6  &  LIST", 6) MK(0x20, ".  >  LOG", STOP) MK_NONE(0xc0)

INPUT_PORTS_START(mc10)
	MC10_PB0
	PORT_START("pb1")
	MK(0x01, "A     \xe2\x86\x90", A) MK(0x02, "I     NEXT", I) MK(0x04, "Q     L.DEL", Q)
	MK(0x08, "Y     RESTORE", Y) MK(0x10, "1  !  RUN", 1) MK(0x20, "9  )  PRINT", 9) MK_NONE(0xc0)
	PORT_START("pb2")
	MK(0x01, "B     ABS", B) MK(0x02, "J     GOTO", J) MK(0x04, "R     RESET", R)
	MK(0x08, "Z     \xe2\x86\x93", Z) MK(0x10, "2  \"  CONT", 2) MK(0x20, ":  *  END", COLON)
	MK(0x40, "BREAK", END) MK_NONE(0x80)
	PORT_START("pb3")
	MK(0x01, "C     INT", C) MK(0x02, "K     SOUND", K) MK(0x04, "S     \xe2\x86\x92", S) MK_NONE(0x08)
	MK(0x10, "3  #  CSAVE", 3) MK(0x20, ";  +  POKE", QUOTE) MK_NONE(0xc0)
	MC10_PB4
	PORT_START("pb5")
	MK(0x01, "E     SET", E) MK(0x02, "M     COS", M) MK(0x04, "U     FOR", U) MK_NONE(0x08)
	MK(0x10, "5  %  NEW", 5) MK(0x20, "-  =  STOP", MINUS) MK_NONE(0xc0)
	MC10_PB6
	PORT_START("pb7")
	MK(0x01, "G     IF", G) MK(0x02, "O     STEP", O) MK(0x04, "W     \xe2\x86\x91", W) MK(0x08, "SPACE", SPACE)
	MK(0x10, "7  '  CLEAR", 7) MK(0x20, "/  ?  SQR", SLASH) MK(0x40, "SHIFT", LSHIFT) MK_NONE(0x80)
	PORT_INCLUDE(m6847_artifacting)
INPUT_PORTS_END

INPUT_PORTS_START(alice)
	MC10_PB0
	PORT_START("pb1")
	MK(0x01, "Q     L.DEL", Q) MK(0x02, "I     NEXT", I) MK(0x04, "A     \xe2\x86\x90", A)
	MK(0x08, "Y     RESTORE", Y) MK(0x10, "1  !  RUN", 1) MK(0x20, "9  )  PRINT", 9) MK_NONE(0xc0)
	PORT_START("pb2")
	MK(0x01, "B     ABS", B) MK(0x02, "J     GOTO", J) MK(0x04, "R     RESET", R)
	MK(0x08, "W     \xe2\x86\x91", W) MK(0x10, "2  \"  CONT", 2) MK(0x20, ":  *  END", COLON)
	MK(0x40, "BREAK", END) MK_NONE(0x80)
	PORT_START("pb3")
	MK(0x01, "C     INT", C) MK(0x02, "K     SOUND", K) MK(0x04, "S     \xe2\x86\x92", S) MK_NONE(0x08)
	MK(0x10, "3  #  CSAVE", 3) MK(0x20, "M     COS", M) MK_NONE(0xc0)
	MC10_PB4
	PORT_START("pb5")
	MK(0x01, "E     SET", E) MK(0x02, "/  ?  SQR", SLASH) MK(0x04, "U     FOR", U) MK_NONE(0x08)
	MK(0x10, "5  %  NEW", 5) MK(0x20, "-  =  STOP", MINUS) MK_NONE(0xc0)
	MC10_PB6
	PORT_START("pb7")
	MK(0x01, "G     IF", G) MK(0x02, "O     STEP", O) MK(0x04, "Z     \xe2\x86\x93", Z) MK(0x08, "SPACE", SPACE)
	MK(0x10, "7  '  CLEAR", 7) MK(0x20, ";  +  POKE", QUOTE) MK(0x40, "SHIFT", LSHIFT) MK_NONE(0x80)
	PORT_INCLUDE(m6847_artifacting)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(mc10_machine_config)
	MCONFIG_DRIVER_DATA(mc10_state::alloc)

	MCONFIG_CPU_ADD("maincpu", m6803_get_info, 3579545)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mc10_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mc10_io)
	MCONFIG_MACHINE_START(mc10_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(320, 243)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 1, 239)
	MCONFIG_VIDEO_UPDATE(mc10_video_update)
	MCONFIG_M6847_ADD("mc6847", mc10_mc6847_interface)
	MCONFIG_M6847_VARIANT(M6847_VARIANT_NTSC)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CASSETTE_ADD("cassette", mc10_cassette_config)

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("20K")
	MCONFIG_RAM_EXTRA_OPTIONS("4K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(mc10)
	ROM_REGION(0x2000, "maincpu", 0)
	ROM_LOAD("mc10.rom", 0x0000, 0x2000, "")
ROM_END

ROM_START(alice)
	ROM_REGION(0x2000, "maincpu", 0)
	ROM_LOAD("alice.rom", 0x0000, 0x2000, "")
ROM_END

/* ----- system records ----- */

extern const game_driver driver_mc10;
const game_driver driver_mc10 = { "src/drux/drivers/mc10.cpp", "0", "mc10", "MC-10", "1983", "Tandy Radio Shack",
	                              mc10_machine_config, INPUT_PORTS_NAME(mc10), nullptr, ROM_NAME(mc10), nullptr, 0 };

// A const object at namespace scope has internal linkage in C++, so this declaration is what makes
// the record visible to other source files.
extern const game_driver driver_alice;
// Names mc10 as its parent and reuses its machine configuration; the key layout and the ROM set
// are its own.
const game_driver driver_alice = { "src/drux/drivers/mc10.cpp", "mc10", "alice", "Alice", "1983", "Matra & Hachette",
	                               mc10_machine_config, INPUT_PORTS_NAME(alice), nullptr, ROM_NAME(alice), nullptr, 0 };
