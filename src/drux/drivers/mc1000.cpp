// mc1000.cpp - the CCE MC-1000: a Z80 with an MC6847, an AY-3-8910 that also
// scans the keyboard (rows on port A, columns on port B) and drives the
// tape, a Centronics port and 16 or 48 KB of RAM.
//
//   0000-1FFF  RAM; the ROM's first 8 KB after reset, until the first fetch at C000 or above
//   2000-27FF  RAM or the second video memory (port 12 bit 0)
//   2800-3FFF  RAM          4000-7FFF  RAM (48 KB)
//   8000-97FF  MC6847 video memory or RAM (port 80 bit 0; unmapped with 16 KB)
//   9800-BFFF  RAM (48 KB)  C000-FFFF  ROM
//
//   I/O: 04 printer strobe / busy, 05 printer data, 12 bank, 20 AY address,
//        40 AY data read, 60 AY data write, 80 video mode and bank
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/machine/ctronics.h"
#include "drux/video/m6847.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Emulates a Z80 home computer whose memory map changes while it runs. Port writes store a bank
// bit in the shared state and call mc1000_bankswitch, which rebuilds the map from those bits and
// the RAM size. The overlay at address 0 is handled apart: reset sets it and mc1000_direct_update
// ends it. Keyboard and tape pass through the sound chip, where the value latched from port A
// decides which rows a read of port B returns. mc1000_machine_start must configure the banks
// before the handlers run, and mc1000_postload rebuilds the map from a loaded state.
struct mc1000_state
{
	DRIVER_STATE_ALLOC(mc1000_state)

	uint32_t ne555_int;
	// 1 while the ROM covers 0x0000-0x1FFF. Change it only together with bank1, or flag and map
	// disagree.
	uint32_t rom0000;
	// 0 maps RAM at 0x2000, 1 the 2 KB buffer. The value is used directly as the entry number of
	// bank2.
	uint32_t mc6845_bank;
	// 0 maps the video memory at 0x8000, 1 maps RAM or nothing, so the sense is the reverse of
	// mc6845_bank.
	uint32_t mc6847_bank;
	uint32_t keylatch;
	uint32_t hsync, vsync;
	uint8_t *mc6845_video_ram;
	uint8_t *mc6847_video_ram;
	running_device *mc6847, *centronics, *cassette, *ram;
	uint8_t vram_2k[0x800];
	uint8_t vram_6k[0x1800];
};

mc1000_state *state_of(running_machine *machine) { return static_cast<mc1000_state *>(machine->driver_data); }

address_space *program_of(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

// Depends only on the two bank bits and the RAM size, so it can be called again at any time once
// the banks are configured. With 16 KB, 0x4000-0x7FFF and 0x9800-0xBFFF are unmapped. bank1 is
// left alone because the boot overlay follows its own rule.
void mc1000_bankswitch(running_machine *machine)
{
	mc1000_state *s = state_of(machine);
	address_space *program = program_of(machine);
	const uint32_t ram_size = druxram_get_size(s->ram);

	memory_set_bank(machine, "bank2", int(s->mc6845_bank));

	if (ram_size > 0x4000)
		memory_install_bank(program, 0x4000, 0x7fff, 0, 0, "bank3", "bank3");
	else
		memory_unmap_range(program, 0x4000, 0x7fff, 0, 0, 1, 1, 1);

	// Selecting RAM here on a 16 KB machine leaves a hole, since entry 1 of bank4 stands for RAM
	// that isn't fitted.
	if (s->mc6847_bank == 1 && ram_size <= 0x4000)
		memory_unmap_range(program, 0x8000, 0x97ff, 0, 0, 1, 1, 1);
	else
	{
		// An earlier call may have unmapped the range, so it is installed again before the entry
		// is chosen.
		memory_install_bank(program, 0x8000, 0x97ff, 0, 0, "bank4", "bank4");
		memory_set_bank(machine, "bank4", int(s->mc6847_bank));
	}

	if (ram_size > 0x4000)
		memory_install_bank(program, 0x9800, 0xbfff, 0, 0, "bank5", "bank5");
	else
		memory_unmap_range(program, 0x9800, 0xbfff, 0, 0, 1, 1, 1);
}

// The boot overlay ends at the first fetch from the ROM's own range.
offs_t mc1000_direct_update(address_space *space, offs_t address, direct_access_data *)
{
	mc1000_state *s = state_of(space->machine);
	// A fetch at 0x0100 keeps the overlay and one at 0xC000 ends it. Once the flag is 0 the test
	// fails at once, so later fetches leave the RAM in place until the next reset.
	if (s->rom0000 && address > 0xbfff)
	{
		memory_set_bank(space->machine, "bank1", 0);
		s->rom0000 = 0;
	}
	// The address goes back unchanged; the handler is wanted only for its effect on bank1.
	return address;
}

/* ----- I/O ----- */

uint8_t printer_r(address_space *space, offs_t)
{
	return uint8_t(centronics_busy_r(state_of(space->machine)->centronics));
}

void printer_w(address_space *space, offs_t, uint8_t data)
{
	// Only the strobe passes through here; the data byte goes from port 05 straight to the
	// centronics device in the I/O map.
	centronics_strobe_w(state_of(space->machine)->centronics, data & 1);
}

void mc6845_ctrl_w(address_space *space, offs_t, uint8_t data)
{
	// Stored before the call because mc1000_bankswitch reads the field; the mask keeps it to the
	// two entries bank2 has.
	state_of(space->machine)->mc6845_bank = data & 1;
	mc1000_bankswitch(space->machine);
}

// Bit 0 picks the bank and the other seven bits go to mode bits in a different order. 0x92 has
// bits 7, 4 and 1 set, so it maps the video memory, sets mode bits 6, 0 and 7 and clears 1, 2, 3
// and 5. Mode bit 4 is left to mc1000_videoram_r.
void mc6847_attr_w(address_space *space, offs_t, uint8_t data)
{
	mc1000_state *s = state_of(space->machine);
	s->mc6847_bank = data & 1;
	m6847_set_mode_bit7(s->mc6847, (data >> 1) & 1);
	m6847_set_mode_bit2(s->mc6847, (data >> 2) & 1);
	m6847_set_mode_bit1(s->mc6847, (data >> 3) & 1);
	m6847_set_mode_bit0(s->mc6847, (data >> 4) & 1);
	m6847_set_mode_bit3(s->mc6847, (data >> 5) & 1);
	m6847_set_mode_bit5(s->mc6847, (data >> 6) & 1);
	m6847_set_mode_bit6(s->mc6847, (data >> 7) & 1);
	mc1000_bankswitch(space->machine);
}

/* ----- keyboard and tape, through the AY's ports ----- */

void mc1000_keylatch_w(running_device *device, uint32_t, uint8_t data)
{
	mc1000_state *s = state_of(device->machine);
	// Bit 7 has two jobs, the strobe of row 7 and the tape output. 0x7F selects row 7 and puts
	// +1.0 on the tape; 0xFE selects row 0 and puts out -1.0.
	s->keylatch = data;
	if (s->cassette != nullptr)
		cassette_output(s->cassette, (data & 0x80) ? -1.0 : +1.0);
}

// Pressed keys read 0, so the selected rows are combined with AND. With row 0 selected and H and
// SHIFT held, c is 0xFD, its low six bits are 0x3D, and the modifiers add 0x80 to give 0xBD; a
// negative tape level then makes it 0x3D.
uint8_t mc1000_keydata_r(running_device *device, uint32_t)
{
	static const char *const rows[8] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7" };
	running_machine *machine = device->machine;
	mc1000_state *s = state_of(machine);
	uint8_t c = 0xff;
	for (int i = 0; i < 8; i++)
		if (!(s->keylatch & (1u << i)))
			c &= uint8_t(input_port_read(machine, rows[i]));
	// Only six columns come from the rows. SHIFT and CTRL are read whatever row is selected.
	uint8_t data = uint8_t((c & 0x3f) | (input_port_read(machine, "MODIFIERS") & 0xc0));
	// The tape shares bit 7 with CTRL and can only pull it low, so a held CTRL hides the tape
	// signal.
	if (s->cassette != nullptr && cassette_input(s->cassette) < 0)
		data &= 0x7f;
	return data;
}

// A program reaches the two ports as AY registers 14 and 15: it selects 14 through port 20 and
// writes the strobe to port 60, then selects 15 and reads the columns from port 40.
const ay8910_interface mc1000_ay8910_interface = {
	AY8910_SINGLE_OUTPUT, { 2200, 0, 0 }, DEVCB_NULL, DEVCB_HANDLER(mc1000_keydata_r), DEVCB_HANDLER(mc1000_keylatch_w),
	DEVCB_NULL
};

/* ----- video ----- */

uint8_t mc1000_videoram_r(running_device *device, uint32_t offset)
{
	mc1000_state *s = state_of(device->machine);
	// The buffer is read directly and not through bank4, so the display still uses it while the
	// CPU has RAM at 0x8000. Offsets wrap at 6 KB: 0x1800 reads byte 0.
	const uint8_t b = s->mc6847_video_ram[offset % sizeof(s->vram_6k)];
	m6847_set_mode_bit4(device, b >> 7);
	return b;
}

void mc1000_vsync_w(running_device *device, int level) { state_of(device->machine)->vsync = uint32_t(level); }
void mc1000_hsync_w(running_device *device, int level) { state_of(device->machine)->hsync = uint32_t(level); }

const m6847_interface mc1000_mc6847_interface = { DEVCB_HANDLER(mc1000_videoram_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                              DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                              DEVCB_LINE(mc1000_vsync_w), DEVCB_LINE(mc1000_hsync_w) };

uint32_t mc1000_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return uint32_t(m6847_video_update(state_of(screen->machine)->mc6847, bitmap, cliprect));
}

/* ----- interrupt, start and reset ----- */

void mc1000_ne555_tick(running_device *timer, void *, int32_t)
{
	mc1000_state *s = state_of(timer->machine);
	// The line is held for one tick and released for the next, so two ticks make one interrupt
	// cycle. The flag is saved with the state to keep that phase.
	s->ne555_int = !s->ne555_int;
	cpu_queue_input_line(timer->machine->firstcpu, INPUT_LINE_IRQ0, s->ne555_int ? ASSERT_LINE : CLEAR_LINE);
}

// The state holds the flags and not the bank selection, so the map is rebuilt from them here.
// bank1 needs its own line because mc1000_bankswitch leaves it alone.
void mc1000_postload(running_machine *machine, void *)
{
	mc1000_state *s = state_of(machine);
	memory_set_bank(machine, "bank1", s->rom0000 ? 1 : 0);
	mc1000_bankswitch(machine);
}

void mc1000_machine_start(running_machine *machine)
{
	mc1000_state *s = state_of(machine);
	address_space *program = program_of(machine);
	// This region backs both RAM and ROM at offsets equal to CPU addresses: RAM at 0x9800 is u13 +
	// 0x9800. The druxram device is asked only for its size.
	uint8_t *u13 = memory_region_base(machine, "u13");

	s->mc6847 = machine_find_device(machine, "u19");
	s->centronics = machine_find_device(machine, "centronics");
	s->cassette = machine_find_device(machine, "cassette");
	s->ram = machine_find_device(machine, "druxram");
	s->mc6845_video_ram = s->vram_2k;
	s->mc6847_video_ram = s->vram_6k;

	memory_install_bank(program, 0x0000, 0x1fff, 0, 0, "bank1", "bank1");
	memory_configure_bank(machine, "bank1", 0, 1, u13, 0);
	memory_configure_bank(machine, "bank1", 1, 1, u13 + 0xc000, 0);
	memory_set_bank(machine, "bank1", 1);
	s->rom0000 = 1;

	memory_install_bank(program, 0x2000, 0x27ff, 0, 0, "bank2", "bank2");
	memory_configure_bank(machine, "bank2", 0, 1, u13 + 0x2000, 0);
	memory_configure_bank(machine, "bank2", 1, 1, s->mc6845_video_ram, 0);
	memory_set_bank(machine, "bank2", 0);

	memory_install_bank(program, 0x4000, 0x7fff, 0, 0, "bank3", "bank3");
	memory_configure_bank(machine, "bank3", 0, 1, u13 + 0x4000, 0);
	memory_set_bank(machine, "bank3", 0);

	memory_install_bank(program, 0x8000, 0x97ff, 0, 0, "bank4", "bank4");
	memory_configure_bank(machine, "bank4", 0, 1, s->mc6847_video_ram, 0);
	// RAM is entry 1 here but entry 0 in bank2, matching what the bit written to each port
	// selects.
	memory_configure_bank(machine, "bank4", 1, 1, u13 + 0x8000, 0);
	memory_set_bank(machine, "bank4", 0);

	memory_install_bank(program, 0x9800, 0xbfff, 0, 0, "bank5", "bank5");
	memory_configure_bank(machine, "bank5", 0, 1, u13 + 0x9800, 0);
	memory_set_bank(machine, "bank5", 0);

	// The ranges above are laid out for 48 KB; this call takes away those a 16 KB machine lacks.
	// It needs s->ram and the bank entries to be set already.
	mc1000_bankswitch(machine);

	// Each row gives an element size and a count: the flags are single 4-byte values, the memories
	// byte arrays. The count for u13 stops at 0xC000, where the ROM begins.
	const struct { const char *name; void *field; uint32_t size; uint32_t count; } entries[] = {
		{ "state->rom0000", &s->rom0000, 4, 1 },
		{ "state->mc6845_bank", &s->mc6845_bank, 4, 1 },
		{ "state->mc6847_bank", &s->mc6847_bank, 4, 1 },
		{ "state->keylatch", &s->keylatch, 4, 1 },
		{ "state->hsync", &s->hsync, 4, 1 },
		{ "state->vsync", &s->vsync, 4, 1 },
		// the memories behind the banks, which no map entry of their own saves
		{ "state->ne555_int", &s->ne555_int, 4, 1 },
		{ "state->ram", u13, 1, 0xc000 },
		{ "state->mc6845_video_ram", s->vram_2k, 1, sizeof(s->vram_2k) },
		{ "state->mc6847_video_ram", s->vram_6k, 1, sizeof(s->vram_6k) },
	};
	for (const auto &e : entries)
		state_register_entry(machine, "globals", nullptr, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// each bank a 0 or 1 of its two entries
	state_require_bool(machine, s->mc6845_bank, "the mc1000's 6845 bank");
	// Both values go to memory_set_bank as an index, so only 0 and 1 are valid. rom0000 needs no
	// such rule, as mc1000_postload turns any nonzero value into 1.
	state_require_bool(machine, s->mc6847_bank, "the mc1000's 6847 bank");
	state_register_postload_callback(machine, mc1000_postload, nullptr);
}

// The Z80 starts at 0x0000 after a reset, so the ROM has to be back there. The other bank bits and
// the key latch are not touched.
void mc1000_machine_reset(running_machine *machine)
{
	memory_set_bank(machine, "bank1", 1);
	state_of(machine)->rom0000 = 1;
}

// Without this handler no fetch would clear rom0000, and the RAM at 0x0000-0x1FFF would stay
// hidden behind the ROM.
void mc1000_driver_init(running_machine *machine)
{
	memory_set_direct_update_handler(program_of(machine), mc1000_direct_update);
}

// The tape starts stopped but with its motor enabled, since no port handler here switches the
// motor.
const cassette_config mc1000_cassette_config = { cassette_default_formats, nullptr,
	                                             cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED) };

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(mc1000_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x2800, 0x3fff) AM_RAM
	AM_RANGE(0xc000, 0xffff) AM_ROM AM_REGION("u13", 0xc000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(mc1000_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x04, 0x04) AM_READWRITE(printer_r, printer_w)
	AM_RANGE(0x05, 0x05) AM_DEVWRITE("centronics", centronics_data_w)
	AM_RANGE(0x12, 0x12) AM_WRITE(mc6845_ctrl_w)
	AM_RANGE(0x20, 0x20) AM_DEVWRITE("u21", ay8910_address_w)
	AM_RANGE(0x40, 0x40) AM_DEVREAD("u21", ay8910_r)
	AM_RANGE(0x60, 0x60) AM_DEVWRITE("u21", ay8910_data_w)
	AM_RANGE(0x80, 0x80) AM_WRITE(mc6847_attr_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define MC_KEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define MC_NOKEY(mask, name)     PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name)
#define MC_CH(c)                 PORT_CHAR(c)
#define MC_CH2(c, shifted)       PORT_CHAR(c) PORT_CHAR(shifted)
// a joystick's switches (index 0 for player 1) as further codes of a key
#define MC_STICK(index, axis, direction) \
	PORT_CODE(INPUT_CODE(DEVICE_CLASS_JOYSTICK, index, ITEM_CLASS_SWITCH, ITEM_MODIFIER_##direction, ITEM_ID_##axis))
#define MC_BUTTON(index) \
	PORT_CODE(INPUT_CODE(DEVICE_CLASS_JOYSTICK, index, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, ITEM_ID_BUTTON1))

// clang-format off
INPUT_PORTS_START(mc1000)
	PORT_START("ROW0")   // also player 2's button and stick
	MC_KEY(0x01, "@", EQUALS, MC_CH('@') MC_BUTTON(1)) MC_KEY(0x02, "H", H, MC_CH('H') MC_STICK(1, YAXIS, UP))
	MC_KEY(0x04, "P", P, MC_CH('P') MC_STICK(1, YAXIS, DOWN)) MC_KEY(0x08, "X", X, MC_CH('X') MC_STICK(1, XAXIS, LEFT))
	MC_KEY(0x10, "0", 0, MC_CH('0') MC_STICK(1, XAXIS, RIGHT)) MC_KEY(0x20, "8 (", 8, MC_CH2('8', '('))
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW1")   // also player 1's stick and button
	MC_KEY(0x01, "A", A, MC_CH('A')) MC_KEY(0x02, "I", I, MC_CH('I') MC_STICK(0, YAXIS, UP))
	MC_KEY(0x04, "Q", Q, MC_CH('Q') MC_STICK(0, YAXIS, DOWN)) MC_KEY(0x08, "Y", Y, MC_CH('Y') MC_STICK(0, XAXIS, LEFT))
	MC_KEY(0x10, "1 !", 1, MC_CH2('1', '!') MC_STICK(0, XAXIS, RIGHT)) MC_KEY(0x20, "9 )", 9, MC_CH2('9', ')') MC_BUTTON(0))
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW2")
	MC_KEY(0x01, "B", B, MC_CH('B')) MC_KEY(0x02, "J", J, MC_CH('J')) MC_KEY(0x04, "R", R, MC_CH('R'))
	MC_KEY(0x08, "Z", Z, MC_CH('Z')) MC_KEY(0x10, "2 \"", 2, MC_CH2('2', '"')) MC_KEY(0x20, ": *", QUOTE, MC_CH2(':', '*'))
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW3")
	MC_KEY(0x01, "C", C, MC_CH('C')) MC_KEY(0x02, "K", K, MC_CH('K')) MC_KEY(0x04, "S", S, MC_CH('S'))
	MC_KEY(0x08, "RETURN", ENTER, MC_CH(13)) MC_KEY(0x10, "3 #", 3, MC_CH2('3', '#'))
	MC_KEY(0x20, "; +", COLON, MC_CH2(';', '+')) PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW4")
	MC_KEY(0x01, "D", D, MC_CH('D')) MC_KEY(0x02, "L", L, MC_CH('L')) MC_KEY(0x04, "T", T, MC_CH('T'))
	MC_KEY(0x08, "SPACE", SPACE, MC_CH(' ')) MC_KEY(0x10, "4 $", 4, MC_CH2('4', '$'))
	MC_KEY(0x20, ", <", COMMA, MC_CH2(',', '<')) PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW5")
	MC_KEY(0x01, "E", E, MC_CH('E')) MC_KEY(0x02, "M", M, MC_CH('M')) MC_KEY(0x04, "U", U, MC_CH('U'))
	MC_KEY(0x08, "RUBOUT", BACKSPACE, MC_CH(8)) MC_KEY(0x10, "5 %", 5, MC_CH2('5', '%'))
	MC_KEY(0x20, "- =", MINUS, MC_CH2('-', '=')) PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW6")
	MC_KEY(0x01, "F", F, MC_CH('F')) MC_KEY(0x02, "N", N, MC_CH('N')) MC_KEY(0x04, "V", V, MC_CH('V'))
	MC_KEY(0x08, "^", OPENBRACE, MC_CH('^')) MC_KEY(0x10, "6 &", 6, MC_CH2('6', '&'))
	MC_KEY(0x20, ". >", STOP, MC_CH2('.', '>')) PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW7")
	MC_KEY(0x01, "G", G, MC_CH('G')) MC_KEY(0x02, "O", O, MC_CH('O')) MC_KEY(0x04, "W", W, MC_CH('W'))
	MC_NOKEY(0x08, "RESET") MC_KEY(0x10, "7 '", 7, MC_CH2('7', '\'')) MC_KEY(0x20, "/ ?", SLASH, MC_CH2('/', '?'))
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("MODIFIERS")
	PORT_BIT(0x3f, 0x3f, UNUSED)
	MC_KEY(0x40, "SHIFT", LSHIFT, MC_CH(UCHAR_SHIFT_1)) MC_KEY(0x80, "CTRL", RCONTROL, MC_CH(UCHAR_SHIFT_2))
	PORT_INCLUDE(m6847_artifacting)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(mc1000_machine_config)
	MCONFIG_DRIVER_DATA(mc1000_state::alloc)

	MCONFIG_CPU_ADD("u13", z80_get_info, 3579545)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mc1000_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mc1000_io)
	MCONFIG_MACHINE_START(mc1000_machine_start)
	MCONFIG_MACHINE_RESET(mc1000_machine_reset)

	MCONFIG_TIMER_ADD_PERIODIC("ne555", mc1000_ne555_tick, 16666666666666LL)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(320, 243)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 1, 239)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_VIDEO_UPDATE(mc1000_video_update)
	MCONFIG_M6847_ADD("u19", mc1000_mc6847_interface)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("u21", SOUND_AY8910, 1789772)
	MCONFIG_SOUND_CONFIG(mc1000_ay8910_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_CASSETTE_ADD("cassette", mc1000_cassette_config)
	MCONFIG_CENTRONICS_ADD("centronics")

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("16K")
	MCONFIG_RAM_EXTRA_OPTIONS("48K")
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(mc1000)
	ROM_REGION(0x10000, "u13", 0)
	ROM_LOAD("mc1000.ic17", 0xc000, 0x2000, CRC(8e78d80d))
	ROM_LOAD("mc1000.ic12", 0xe000, 0x2000, CRC(750c95f0))
ROM_END

/* ----- system record ----- */

extern const game_driver driver_mc1000;
// The record names mc1000_driver_init, which the end of the boot overlay depends on.
// GAME_SUPPORTS_SAVE rests on the table in mc1000_machine_start, so a new field that changes at
// run time has to be added there.
const game_driver driver_mc1000 = { "src/drux/drivers/mc1000.cpp", "0", "mc1000", "MC-1000", "1985", "CCE",
	                                mc1000_machine_config, INPUT_PORTS_NAME(mc1000), mc1000_driver_init,
	                                ROM_NAME(mc1000), nullptr, GAME_IMPERFECT_GRAPHICS | GAME_SUPPORTS_SAVE };
