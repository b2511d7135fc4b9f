// phc25.cpp - the Sanyo PHC-25: a 4 MHz Z80 with 24 KB of ROM, 6 KB of
// video RAM shown by an MC6847, a 9-row keyboard, an AY-3-8910 with the two
// joysticks on its ports, a Centronics port and a control/status port.
//
//   0000-5FFF ROM   6000-77FF video RAM   C000-FFFF RAM
//   I/O: 00 printer data, 40 control / status, 80-88 keyboard rows,
//        C0 AY address, C1 AY data
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/machine/ctronics.h"
#include "drux/video/m6847.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/video.h"

// Emulates one home computer in two regional sets that share every handler here and differ in
// screen rate, video chip variant and character ROM. The state below is allocated with the
// machine; the memory map fills in the video RAM pointer, and the two start callbacks find the
// devices and the character table. After that the Z80 drives everything through its maps: port 40
// gathers sync, tape and printer inputs on a read and spreads tape, printer and display mode
// outputs on a write. The video chip works the other way round, calling back for display bytes and
// character rows while it draws the screen.
struct phc25_state
{
	DRIVER_STATE_ALLOC(phc25_state)

	uint8_t *       video_ram;
	// Points into a ROM region, so it is not owned here and must not be freed. phc25_video_start
	// sets it, and no character row can be fetched before then.
	const uint8_t * char_rom;
	// Cached by phc25_start so that the port handlers need no tag lookup on each access. They use
	// these without a null check.
	running_device *mc6847, *centronics, *cassette;
};

namespace {

// The cast holds because both machine configurations allocate their driver data with
// phc25_state::alloc.
phc25_state *state_of(running_machine *machine) { return static_cast<phc25_state *>(machine->driver_data); }

// Bits 4 and 7: field and line sync low; 5: tape level below 0.3; 6: printer busy.
uint8_t phc25_port40_r(address_space *space, offs_t)
{
	phc25_state *s = state_of(space->machine);
	// Starts with all bits clear and ORs in the conditions that hold, so bits 0-3 read 0. With
	// both syncs high, a silent tape (level 0.0) and an idle printer the result is 0x20; during
	// field sync it becomes 0x30.
	uint8_t data = 0;
	if (!m6847_get_fs(s->mc6847))
		data |= 0x10;
	// The threshold lies above zero, so silence reads as 1 and only a clearly positive level reads
	// as 0. This matches the write side: a 1 in bit 0 is recorded as -1.0 and comes back as 1.
	if (cassette_input(s->cassette) < 0.3)
		data |= 0x20;
	if (centronics_busy_r(s->centronics))
		data |= 0x40;
	if (!m6847_get_hs(s->mc6847))
		data |= 0x80;
	return data;
}

// Each write sets all five outputs at once, so a program changing one must repeat the others. For
// example 0x8A gives tape +1.0, motor off, mode bit 3 low, strobe high and mode bit 6 high, while
// 0x80 alone would also start the motor and pull the strobe low.
void phc25_port40_w(address_space *space, offs_t, uint8_t data)
{
	phc25_state *s = state_of(space->machine);
	cassette_output(s->cassette, (data & 0x01) ? -1.0 : +1.0);
	// Bit 1 set stops the motor. The mask limits the change to the motor bits, leaving the play,
	// record or stop state as the user set it.
	cassette_change_state(s->cassette, (data & 0x02) ? CASSETTE_MOTOR_DISABLED : CASSETTE_MOTOR_ENABLED,
	                      CASSETTE_MASK_MOTOR);
	m6847_set_mode_bit3(s->mc6847, (data >> 2) & 1);
	// The strobe follows bit 3 without inversion. The byte to print goes out separately through
	// port 00, so a program makes its strobe pulse with two writes here.
	centronics_strobe_w(s->centronics, (data >> 3) & 1);
	m6847_set_mode_bit6(s->mc6847, (data >> 7) & 1);
}

} // anonymous namespace

// Display addresses stay inside the 6 KB of video RAM.
uint8_t phc25_mc6847_data_r(running_device *device, uint32_t offset)
{
	return state_of(device->machine)->video_ram[offset & 0x17ff];
}

namespace {

// 12 bytes a character.
uint8_t phc25_char_rom_r(running_machine *machine, uint8_t character, int line)
{
	return state_of(machine)->char_rom[character * 12 + line];
}

void phc25_video_start(running_machine *machine)
{
	phc25_state *s = state_of(machine);
	const uint8_t *chargen = memory_region_base(machine, "chargen");
	// Only the phc25j set has a chargen region. The other set takes its characters from the main
	// ROM at 0x5000, which is 0x1000 bytes into phc25.2.
	s->char_rom = chargen != nullptr ? chargen : memory_region_base(machine, "z80") + 0x5000;
}

void phc25_start(running_machine *machine)
{
	phc25_state *s = state_of(machine);
	// The tags must match those in PHC25_MACHINE. The AY-3-8910 is not looked up, since the I/O
	// map reaches it by its own tag.
	s->mc6847 = machine_find_device(machine, "mc6847");
	s->centronics = machine_find_device(machine, "centronics");
	s->cassette = machine_find_device(machine, "cassette");
}

uint32_t phc25_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return uint32_t(m6847_video_update(state_of(screen->machine)->mc6847, bitmap, cliprect));
}

// Two callbacks are connected: the display byte fetch and an output that drives the Z80's IRQ0
// line. Mode bits 3 and 6 come from writes to port 40 instead.
const m6847_interface phc25_mc6847_intf = { DEVCB_HANDLER(phc25_mc6847_data_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                        DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                        DEVCB_CPU_INPUT_LINE("z80", INPUT_LINE_IRQ0), DEVCB_NULL };

// Player 1 is read through AY port A (register 14) and player 2 through port B (register 15). The
// inputs are active low: up and button together on player 1 clear bits 0 and 4, giving 0xEE.
const ay8910_interface phc25_ay8910_intf = { AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_INPUT_PORT("JOY0"),
	                                         DEVCB_INPUT_PORT("JOY1"), DEVCB_NULL, DEVCB_NULL };

// The motor starts disabled, so a tape does not move until a port 40 write with bit 1 clear. The
// muted speaker keeps the tape signal out of the sound output.
const cassette_config phc25_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_DISABLED | CASSETTE_SPEAKER_MUTED)
};

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(phc25_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x5fff) AM_ROM AM_REGION("z80", 0)
	AM_RANGE(0x6000, 0x77ff) AM_RAM AM_BASE_MEMBER(phc25_state, video_ram)
	AM_RANGE(0xc000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(phc25_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x00, 0x00) AM_DEVWRITE("centronics", centronics_data_w)
	AM_RANGE(0x40, 0x40) AM_READWRITE(phc25_port40_r, phc25_port40_w)
	AM_RANGE(0x80, 0x80) AM_READ_PORT("KEY0")
	AM_RANGE(0x81, 0x81) AM_READ_PORT("KEY1")
	AM_RANGE(0x82, 0x82) AM_READ_PORT("KEY2")
	AM_RANGE(0x83, 0x83) AM_READ_PORT("KEY3")
	AM_RANGE(0x84, 0x84) AM_READ_PORT("KEY4")
	AM_RANGE(0x85, 0x85) AM_READ_PORT("KEY5")
	AM_RANGE(0x86, 0x86) AM_READ_PORT("KEY6")
	AM_RANGE(0x87, 0x87) AM_READ_PORT("KEY7")
	AM_RANGE(0x88, 0x88) AM_READ_PORT("KEY8")
	AM_RANGE(0xc0, 0xc0) AM_DEVWRITE("ay8910", ay8910_address_w)
	AM_RANGE(0xc1, 0xc1) AM_DEVREADWRITE("ay8910", ay8910_r, ay8910_data_w)
ADDRESS_MAP_END
// clang-format on

#define PHC_KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define PHC_NONE(mask)            PORT_BIT(mask, mask, UNUSED)
#define PHC_JOY(mask, type, player) PORT_BIT(mask, mask, type) PORT_4WAY PORT_PLAYER(player)

// clang-format off
INPUT_PORTS_START(phc25)
	PORT_START("KEY0")
	PHC_KEY(0x01, "1", 1) PHC_KEY(0x02, "W", W) PHC_KEY(0x04, "S", S) PHC_KEY(0x08, "X", X)
	PHC_KEY(0x10, "\xe2\x86\x91", UP) PHC_KEY(0x20, "INS DEL", BACKSPACE) PHC_KEY(0x40, ":", QUOTE) PHC_NONE(0x80)
	PORT_START("KEY1")
	PHC_KEY(0x01, "ESC", ESC) PHC_KEY(0x02, "Q", Q) PHC_KEY(0x04, "A", A) PHC_KEY(0x08, "Z", Z)
	PHC_KEY(0x10, "\xe2\x86\x93", DOWN) PHC_KEY(0x20, "RETURN", ENTER) PHC_KEY(0x40, ";", COLON) PHC_KEY(0x80, "/", SLASH)
	PORT_START("KEY2")
	PHC_KEY(0x01, "3", 3) PHC_KEY(0x02, "R", R) PHC_KEY(0x04, "F", F) PHC_KEY(0x08, "V", V)
	PHC_KEY(0x10, "\xe2\x86\x90", LEFT) PHC_KEY(0x20, "=", EQUALS) PHC_KEY(0x40, "]", CLOSEBRACE) PHC_NONE(0x80)
	PORT_START("KEY3")
	PHC_KEY(0x01, "2", 2) PHC_KEY(0x02, "E", E) PHC_KEY(0x04, "D", D) PHC_KEY(0x08, "C", C)
	PHC_KEY(0x10, "\xe2\x86\x92", RIGHT) PHC_KEY(0x20, "~", TILDE) PHC_KEY(0x40, "\\", BACKSLASH) PHC_KEY(0x80, "SPACE", SPACE)
	PORT_START("KEY4")
	PHC_KEY(0x01, "5", 5) PHC_KEY(0x02, "Y", Y) PHC_KEY(0x04, "H", H) PHC_KEY(0x08, "N", N)
	PHC_KEY(0x10, "F3", F3) PHC_KEY(0x20, "0", 0) PHC_KEY(0x40, "P", P) PHC_NONE(0x80)
	PORT_START("KEY5")
	PHC_KEY(0x01, "4", 4) PHC_KEY(0x02, "T", T) PHC_KEY(0x04, "G", G) PHC_KEY(0x08, "B", B)
	PHC_KEY(0x10, "F4", F4) PHC_KEY(0x20, "-", MINUS) PHC_KEY(0x40, "[", OPENBRACE) PHC_NONE(0x80)
	PORT_START("KEY6")
	PHC_KEY(0x01, "6", 6) PHC_KEY(0x02, "U", U) PHC_KEY(0x04, "J", J) PHC_KEY(0x08, "M", M)
	PHC_KEY(0x10, "F2", F2) PHC_KEY(0x20, "9", 9) PHC_KEY(0x40, "O", O) PHC_NONE(0x80)
	PORT_START("KEY7")
	PHC_KEY(0x01, "7", 7) PHC_KEY(0x02, "I", I) PHC_KEY(0x04, "K", K) PHC_KEY(0x08, ",", COMMA)
	PHC_KEY(0x10, "F1", F1) PHC_KEY(0x20, "8", 8) PHC_KEY(0x40, "L", L) PHC_KEY(0x80, ".", STOP)
	PORT_START("KEY8")
	PHC_NONE(0x01) PHC_KEY(0x02, "GRAPH", LALT) PHC_KEY(0x04, "SHIFT", LSHIFT) PHC_KEY(0x08, "CTRL", LCONTROL)
	PHC_NONE(0x10) PHC_KEY(0x20, "LOCK", CAPSLOCK) PHC_NONE(0x40) PHC_NONE(0x80)
	PORT_START("JOY0")
	PHC_JOY(0x01, JOYSTICK_UP, 1) PHC_JOY(0x02, JOYSTICK_DOWN, 1) PHC_JOY(0x04, JOYSTICK_LEFT, 1)
	PHC_JOY(0x08, JOYSTICK_RIGHT, 1) PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(1) PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("JOY1")
	PHC_JOY(0x01, JOYSTICK_UP, 2) PHC_JOY(0x02, JOYSTICK_DOWN, 2) PHC_JOY(0x04, JOYSTICK_LEFT, 2)
	PHC_JOY(0x08, JOYSTICK_RIGHT, 2) PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(2) PORT_BIT(0xe0, 0xe0, UNUSED)
INPUT_PORTS_END
// clang-format on

#define PHC25_MACHINE(name, rate, variant) \
	MCONFIG_START(name) \
		MCONFIG_DRIVER_DATA(phc25_state::alloc) \
		MCONFIG_CPU_ADD("z80", z80_get_info, 4000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, phc25_mem) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, phc25_io) \
		MCONFIG_MACHINE_START(phc25_start) \
		MCONFIG_SCREEN_ADD("screen", RASTER) \
		MCONFIG_SCREEN_REFRESH_RATE(rate) \
		MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000)) \
		MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32) \
		MCONFIG_SCREEN_SIZE(320, 243) \
		MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 1, 239) \
		MCONFIG_PALETTE_LENGTH(16) \
		MCONFIG_VIDEO_START(phc25_video_start) \
		MCONFIG_VIDEO_UPDATE(phc25_video_update) \
		MCONFIG_M6847_ADD("mc6847", phc25_mc6847_intf) \
		MCONFIG_M6847_VARIANT(variant) \
		MCONFIG_M6847_CHAR_ROM(phc25_char_rom_r) \
		MCONFIG_SPEAKER_STANDARD_MONO("mono") \
		MCONFIG_SOUND_ADD("ay8910", SOUND_AY8910, 1996750) \
		MCONFIG_SOUND_CONFIG(phc25_ay8910_intf) \
		MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25) \
		MCONFIG_CASSETTE_ADD("cassette", phc25_cassette_config) \
		MCONFIG_CENTRONICS_ADD("centronics") \
		MCONFIG_RAM_ADD("druxram") \
		MCONFIG_RAM_DEFAULT_SIZE("16K") \
	MCONFIG_END

PHC25_MACHINE(phc25_machine_config, 50, M6847_VARIANT_PAL)
PHC25_MACHINE(phc25j_machine_config, 60, M6847_VARIANT_NTSC)

// clang-format off
ROM_START(phc25)
	ROM_REGION(0x6000, "z80", 0)
	ROM_LOAD("phc25.0", 0x0000, 0x2000, "")
	ROM_LOAD("phc25.1", 0x2000, 0x2000, "")
	ROM_LOAD("phc25.2", 0x4000, 0x2000, "")
ROM_END

ROM_START(phc25j)
	ROM_REGION(0x6000, "z80", 0)
	ROM_LOAD("phc25.0", 0x0000, 0x2000, "")
	ROM_LOAD("phc25.1", 0x2000, 0x2000, "")
	ROM_LOAD("phc25.2", 0x4000, 0x2000, "")
	ROM_REGION(0x1000, "chargen", 0)
	ROM_LOAD("phc25j.chr", 0x0000, 0x1000, "")
ROM_END
// clang-format on

extern const game_driver driver_phc25;
const game_driver driver_phc25 = { "src/drux/drivers/phc25.cpp", "0", "phc25", "PHC-25 (Europe)", "1983", "Sanyo",
	                               phc25_machine_config, INPUT_PORTS_NAME(phc25), nullptr, ROM_NAME(phc25), nullptr,
	                               GAME_NOT_WORKING };
// A const object at namespace scope has internal linkage in C++; this prior extern declaration
// makes the driver visible to other source files.
extern const game_driver driver_phc25j;
// The second string names phc25 as the parent set, where the parent itself has "0". The input
// ports are shared; the machine configuration and ROM set are its own.
const game_driver driver_phc25j = { "src/drux/drivers/phc25.cpp", "phc25", "phc25j", "PHC-25 (Japan)", "1983", "Sanyo",
	                                phc25j_machine_config, INPUT_PORTS_NAME(phc25), nullptr, ROM_NAME(phc25j),
	                                nullptr, GAME_NOT_WORKING };
