// vidbrain.cpp - the VideoBrain FamilyComputer: an F8 with 1 KB of work
// RAM, the UV201 video chip taken as a register file of which a few
// registers act, a 128 x 49 bitmap read from work RAM in colour bands of
// seven rows, a 4 x 8 keyboard matrix scanned through a key latch, a
// two-bit sound output through a discrete circuit and a cartridge slot.
//
//   0000-07FF  ROM "uvres 1n.d67"   0800-08FF  UV201 registers
//   0C00-0FFF  work RAM             1000-1FFF  cartridge
//   2000-27FF  ROM "resn2.e5"
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "emu/cpu/f8/f8.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/discrete.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <cstddef>
#include <cstring>

namespace {

// 0x1000 + 0x2000 = 0x3000, the size ROM_START gives region "cd34". A change to any of the three
// needs the others checked, because the loader takes CART_SIZE as the room it may fill.
constexpr uint32_t CART_OFFSET = 0x1000;
constexpr uint32_t CART_SIZE = 0x2000;   // up to the end of region "cd34"
// Has to stay a power of two: the video update uses PALETTE_SIZE - 1 as a bit mask. The machine
// configuration repeats the 16 as a literal.
constexpr int PALETTE_SIZE = 16;

struct vidbrain_state
{
	DRIVER_STATE_ALLOC(vidbrain_state)

	uint8_t keylatch;
	int32_t joy_enable;
	// 0 or 1, taken from bit 4 of register 0xF7. It selects the ninth keyboard row, for which the
	// eight-bit latch has no bit left.
	int32_t uv201_31;
	// Set by the address map to the start of work RAM at 0x0C00, so index 0 is that address. Like
	// the discrete pointer it is left out of the save list, since an address means nothing in
	// another run.
	uint8_t *ram;
	// Kept as written, all eight bits; the cut to a palette index happens when the screen is
	// drawn.
	uint8_t bg_color;
	// Holds the last byte written to each register. The CPU can't read it back through vlsi_r; the
	// video update takes the band colours from 0x10 to 0x16.
	uint8_t vlsi_regs[0x100];
	// Level of bit 7 at the previous sound write, needed to tell a rising edge from a level that
	// is merely held.
	int32_t sound_clk;
	int32_t sound_q[2];
	running_device *discrete;
};

// The cast is unchecked. It holds because the machine configuration allocates driver_data as a
// vidbrain_state.
vidbrain_state *state_of(running_machine *machine) { return static_cast<vidbrain_state *>(machine->driver_data); }

/* ----- UV201 ----- */

uint8_t vlsi_r(address_space *, offs_t offset) { return (offset == 0xfa || offset == 0xfb) ? 0xff : 0x00; }

// The offset counts from 0x0800, so a CPU write to 0x08F5 arrives as 0xF5 and sets the background.
void vlsi_w(address_space *space, offs_t offset, uint8_t data)
{
	vidbrain_state *s = state_of(space->machine);
	if (offset == 0xf5)
		s->bg_color = data;
	else if (offset == 0xf7)
		s->uv201_31 = (data >> 4) & 1;
	// Runs for every register, including the two handled above, so the array and the saved state
	// stay complete.
	s->vlsi_regs[offset & 0xff] = data;
	logerror("VLSI %02x = %02x\n", offset, data);
}

/* ----- keyboard and sound ----- */

void keyboard_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->keylatch = data; }

// Returns the OR of all selected rows, with a pressed key as a 1 bit. Example: latch 0x05 selects
// IO00 and IO02; with O (0x02) and SHIFT (0x08) held the result is 0x0A. With no row selected it
// is 0.
uint8_t keyboard_r(address_space *space, offs_t)
{
	// The position in this table is the latch bit that selects the row, so the order matters.
	static const char *const rows[8] = { "IO00", "IO01", "IO02", "IO03", "IO04", "IO05", "IO06", "IO07" };
	running_machine *machine = space->machine;
	vidbrain_state *s = state_of(machine);
	uint8_t data = 0;
	for (int i = 0; i < 8; i++)
		if (s->keylatch & (1 << i))
			data |= uint8_t(input_port_read(machine, rows[i]));
	// This row is added whatever the latch holds. To read it alone, a program has to clear the
	// latch as well as set bit 4 of register 0xF7.
	if (s->uv201_31)
		data |= uint8_t(input_port_read(machine, "UV201-31"));
	return data;
}

// On a rising edge of bit 7 the two flip-flops take key-latch bits 0 and 1.
void sound_w(address_space *space, offs_t, uint8_t data)
{
	vidbrain_state *s = state_of(space->machine);
	const int clk = (data >> 7) & 1;
	// Only a change from 0 to 1 clocks the flip-flops; repeated writes with bit 7 set do nothing
	// more. Example: latch 0x02, then 0x00 and 0x80 written here, gives sound_q 0 and 1. The latch
	// is the one that selects keyboard rows, so the sound bits must be in it before the edge.
	if (clk && !s->sound_clk)
	{
		s->sound_q[0] = s->keylatch & 1;
		s->sound_q[1] = (s->keylatch >> 1) & 1;
		discrete_sound_w(s->discrete, NODE(1), uint8_t(s->sound_q[0]));
		discrete_sound_w(s->discrete, NODE(2), uint8_t(s->sound_q[1]));
	}
	// Must follow the edge test: stored earlier, the new level would be compared with itself and
	// no edge would be seen.
	s->sound_clk = clk;
	s->joy_enable = clk;
}

// MASTER CONTROL holds the CPU in reset while it is down.
void vidbrain_reset_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	cpu_queue_input_line(field->port->machine->firstcpu, RESET_LINE, newval ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- video ----- */

void vidbrain_palette_init(running_machine *machine, const uint8_t *)
{
	// In the first eight entries index bit 0 is red, bit 1 green and bit 2 blue, at full level;
	// the second eight repeat them at 0x80. A foreground has three bits and reaches only the first
	// half, while the background can use all sixteen.
	static const uint32_t colours[PALETTE_SIZE] = {
		0x000000, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff,
		0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
	};
	for (int i = 0; i < PALETTE_SIZE; i++)
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000u | colours[i]);
}

// Row y's foreground is bits 5-7 of register 0x10 + y / 7. A background
// value past the palette shows its low four bits.
uint32_t vidbrain_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	vidbrain_state *s = state_of(screen->machine);
	// Example: a background byte of 0x1A gives index 10, the dark green 0x008000.
	const uint16_t bg = s->bg_color & (PALETTE_SIZE - 1);
	// 49 rows are seven bands of seven, so y / 7 runs from 0 to 6.
	for (int y = 0; y < 49; y++)
	{
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		// Example: row 20 lies in band 2 and uses register 0x12; a value of 0xA0 there gives
		// colour 5.
		const uint16_t fg = s->vlsi_regs[0x10 + y / 7] >> 5;
		for (int b = 0; b < 16; b++)
		{
			// The bitmap starts 47 bytes into work RAM, at 0x0C2F, with 16 bytes to a row. The
			// last byte read is 47 + 16 * 48 + 15 = 830, which is inside the 1 KB.
			const uint8_t data = s->ram[47 + 16 * y + b];
			// Bit 7 is the leftmost pixel of its group of eight.
			for (int k = 0; k < 8; k++)
				row[8 * b + k] = (data & (0x80 >> k)) ? fg : bg;
		}
	}
	return 0;
}

/* ----- machine ----- */

void vidbrain_machine_start(running_machine *machine)
{
	vidbrain_state *s = state_of(machine);
	// Looked up once here because sound_w passes the pointer on without a test.
	s->discrete = machine_find_device(machine, "discrete");
	struct item
	{
		const char *name;
		void *field;
		uint32_t size, count;
	};
	// Size is the width of one element in bytes and count the number of elements. They must match
	// the field: the int32_t members need 4, and sizeof serves as a count for vlsi_regs only
	// because its elements are single bytes.
	const item items[] = {
		{ "state->keylatch", &s->keylatch, 1, 1 },
		{ "state->joy_enable", &s->joy_enable, 4, 1 },
		{ "state->uv201_31", &s->uv201_31, 4, 1 },
		{ "state->bg_color", &s->bg_color, 1, 1 },
		{ "state->vlsi_regs", s->vlsi_regs, 1, sizeof(s->vlsi_regs) },
		{ "state->sound_clk", &s->sound_clk, 4, 1 },
		{ "state->sound_q", s->sound_q, 4, 2 },
	};
	for (const item &i : items)
		state_register_entry(machine, "vidbrain", nullptr, 0, i.name, i.field, i.size, i.count, __FILE__, __LINE__);
}

// A cartridge lies behind 0x1000 of region "cd34", which has room for
// 0x2000 bytes.
int vidbrain_cart_load(running_device *image)
{
	// Region offsets equal CPU addresses here, so the image's first byte is what the CPU reads at
	// 0x1000.
	uint8_t *cart = memory_region_base(image->machine, "cd34") + CART_OFFSET;
	// Any result other than 0 is logged and handed back to the caller as it is.
	const int result = cartslot_read_image(image, cart, CART_SIZE, nullptr);
	if (result != 0)
		logerror("vidbrain: cartridge not loaded (room for 0x%x bytes at 0x%04x)\n", CART_SIZE, CART_OFFSET);
	return result;
}

// Nodes 1 and 2 are the inputs sound_w writes, so the numbers must agree with it. The output block
// takes node 2 and the constant 5000, whose input slot is NODE_00 because no node drives it. The
// DSS_NULL entry ends the list.
const discrete_block vidbrain_discrete[] = {
	{ NODE(1), DSS_INPUT_LOGIC, 3, { NODE_00, NODE_00, NODE_00 }, { 1, 0, 0 }, nullptr, "NODE_01" },
	{ NODE(2), DSS_INPUT_LOGIC, 3, { NODE_00, NODE_00, NODE_00 }, { 1, 0, 0 }, nullptr, "NODE_02" },
	{ NODE_SPECIAL, DSO_OUTPUT, 2, { NODE(2), NODE_00 }, { double(NODE(2)), 5000 }, nullptr, "output" },
	{ NODE_00, DSS_NULL, 0, {}, {}, nullptr, nullptr }
};

const cassette_config vidbrain_cassette_config = { cassette_default_formats, nullptr,
	                                               cassette_state(CASSETTE_STOPPED | CASSETTE_SPEAKER_MUTED) };

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(vidbrain_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_MIRROR(0xc000) AM_ROM
	AM_RANGE(0x0800, 0x08ff) AM_READWRITE(vlsi_r, vlsi_w)
	AM_RANGE(0x0c00, 0x0fff) AM_MIRROR(0xe000) AM_RAM AM_BASE_MEMBER(vidbrain_state, ram)
	AM_RANGE(0x1000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0x27ff) AM_MIRROR(0xc000) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(vidbrain_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0x00) AM_WRITE(keyboard_w)
	AM_RANGE(0x01, 0x01) AM_READWRITE(keyboard_r, sound_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define VKEY(mask, name, item, ch, shifted) \
	PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) PORT_CHAR(ch) PORT_CHAR(shifted)
#define VKEYS(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define VSTICK(tag, type, player) \
	PORT_START(tag) \
	PORT_BIT(0xff, 0x80, type) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(25) PORT_PLAYER(player)

// clang-format off
INPUT_PORTS_START(vidbrain)
	PORT_START("IO00")
	VKEY(0x01, "I", I, 'I', '"') VKEY(0x02, "O", O, 'O', '#') VKEY(0x04, "P \xc2\xa2", P, 'P', 0xa2)
	VKEY(0x08, "; \xc2\xb6", COLON, ';', 0xb6)
	PORT_START("IO01")
	VKEY(0x01, "U", U, 'U', '!') VKEY(0x02, "K", K, 'K', ')') VKEY(0x04, "L", L, 'L', '$')
	VKEY(0x08, "'", COMMA, '\'', '*')
	PORT_START("IO02")
	VKEY(0x01, "Y \xc3\xb7", Y, 'Y', 0xf7) VKEY(0x02, "J", J, 'J', '(') VKEY(0x04, "M", M, 'M', ':')
	VKEYS(0x08, "SHIFT", RSHIFT)
	PORT_START("IO03")
	VKEY(0x01, "T \xc3\x97", T, 'T', 0xd7) VKEY(0x02, "H", H, 'H', '/') VKEY(0x04, "N", N, 'N', ',')
	VKEYS(0x08, "ERASE RESTART", BACKSPACE)
	PORT_START("IO04")
	VKEY(0x01, "R", R, 'R', '9') VKEY(0x02, "G", G, 'G', '-') VKEY(0x04, "B", B, 'B', '=')
	VKEYS(0x08, "SPACE RUN/STOP", SPACE) PORT_CHAR(' ')
	PORT_START("IO05")
	VKEY(0x01, "E", E, 'E', '8') VKEY(0x02, "F", F, 'F', '6') VKEY(0x04, "V", V, 'V', '+')
	VKEYS(0x08, "SPECIAL ALARM", F4)
	PORT_START("IO06")
	VKEY(0x01, "W", W, 'W', '7') VKEY(0x02, "D", D, 'D', '5') VKEY(0x04, "C", C, 'C', '3')
	VKEYS(0x08, "NEXT CLOCK", F3)
	PORT_START("IO07")
	VKEY(0x01, "Q", Q, 'Q', '%') VKEY(0x02, "S", S, 'S', '4') VKEY(0x04, "X", X, 'X', '2')
	VKEYS(0x08, "PREVIOUS COLOR", F2)
	PORT_START("UV201-31")
	VKEY(0x01, "A", A, 'A', '.') VKEY(0x02, "Z", Z, 'Z', '1') VKEY(0x04, "?", SLASH, '?', '0')
	VKEYS(0x08, "BACK TEXT", F1)

	PORT_START("RESET")
	VKEYS(0x01, "MASTER CONTROL", F5) PORT_CHANGED(vidbrain_reset_changed, nullptr)

	VSTICK("JOY1-X", AD_STICK_X, 1)
	VSTICK("JOY1-Y", AD_STICK_Y, 1)
	VSTICK("JOY2-X", AD_STICK_X, 2)
	VSTICK("JOY2-Y", AD_STICK_Y, 2)
	VSTICK("JOY3-X", AD_STICK_X, 3)
	VSTICK("JOY3-Y", AD_STICK_Y, 3)
	VSTICK("JOY4-X", AD_STICK_X, 4)
	VSTICK("JOY4-Y", AD_STICK_Y, 4)

	PORT_START("JOY-R")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, BUTTON1) PORT_PLAYER(2)
	PORT_BIT(0x04, 0x04, BUTTON1) PORT_PLAYER(3)
	PORT_BIT(0x08, 0x08, BUTTON1) PORT_PLAYER(4)
	PORT_BIT(0xf0, 0xf0, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef VKEY
#undef VKEYS
#undef VSTICK

/* ----- machine configuration ----- */

// clang-format off
MCONFIG_START(vidbrain_machine_config)
	MCONFIG_DRIVER_DATA(vidbrain_state::alloc)

	MCONFIG_CPU_ADD("cd34", f8_get_info, 1789772)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vidbrain_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, vidbrain_io)
	MCONFIG_MACHINE_START(vidbrain_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(128, 49)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 127, 0, 48)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(vidbrain_palette_init)
	MCONFIG_VIDEO_UPDATE(vidbrain_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("discrete", SOUND_DISCRETE, 0)
	MCONFIG_SOUND_CONFIG(vidbrain_discrete)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.80)

	MCONFIG_CASSETTE_ADD("cassette", vidbrain_cassette_config)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin")
	MCONFIG_CARTSLOT_INTERFACE("vidbrain_cart")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(vidbrain_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "vidbrain")

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("1K")
MCONFIG_END
// clang-format on

/* ----- ROM set: no hash of these dumps is known here ----- */

ROM_START(vidbrain)
	ROM_REGION(0x3000, "cd34", 0)
	ROM_LOAD("uvres 1n.d67", 0x0000, 0x0800, "")
	ROM_LOAD("resn2.e5", 0x2000, 0x0800, "")
ROM_END

/* ----- system record ----- */

extern const game_driver driver_vidbrain;
// The extern declaration above is needed because a const object at namespace scope is otherwise
// local to its file in C++. The first nullptr is the driver init slot: all set-up is done in
// vidbrain_machine_start.
const game_driver driver_vidbrain = { "src/drux/drivers/vidbrain.cpp", "0", "vidbrain", "VideoBrain FamilyComputer",
	                                  "1977", "VideoBrain Computer Company", vidbrain_machine_config,
	                                  INPUT_PORTS_NAME(vidbrain), nullptr, ROM_NAME(vidbrain), nullptr,
	                                  GAME_NOT_WORKING | GAME_NO_SOUND };
