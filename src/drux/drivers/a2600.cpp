// a2600.cpp - the Atari 2600 (NTSC and PAL): a 6502 with a 13-bit bus, the
// TIA, a 6532 RIOT with 128 bytes of RAM, and a cartridge.
//
//   0000-007F (mirror 0F00)  TIA          0280-029F (mirror 0D00)  RIOT
//   0080-00FF (mirror 0D00)  RIOT RAM     1000-1FFF                cartridge ("bank1"..)
//
// RIOT port A: the joysticks (P1 bits 7-4, P2 bits 3-0), the paddle buttons,
// the driving controllers' codes; its outputs select keypad rows. Port B:
// the console switches. The TIA's inputs are the paddles, keypad columns and
// fire buttons; its undriven read bits show what the bus last carried.
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/formats/a26_cas.h"
#include "drux/machine/a2600.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/riot6532.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/tiaintf.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/tia.h"

#include <cstring>

namespace {

// Filled in by AM_BASE in the address map, so it can be used only once the map is set up;
// a2600_machine_start relies on that when it clears the 128 bytes.
uint8_t *riot_ram;
// The row-select bits last written to RIOT port A for each keypad, one bit per row, with 0
// selecting the row. They change only while a keypad is chosen on that side, so an old value stays
// behind after the controller is switched.
uint8_t keypad_left_column, keypad_right_column;

running_machine *machine_of(address_space *space) { return space->machine; }

// The high digit of CONTROLLERS is the left controller and the low digit the right: 0 joystick, 1
// paddles, 2 driving, 3 keypad, 5 booster grip, and 0A the voice module, offered only on the
// right. The port is read at each access, so a changed setting acts at once.
int left_type(running_machine *machine) { return (input_port_read(machine, "CONTROLLERS") >> 4) & 0x0f; }
int right_type(running_machine *machine) { return input_port_read(machine, "CONTROLLERS") & 0x0f; }

// The keypad key of the selected row in column k: pressed, released, or no row.
enum keypad_state { NO_ROW, RELEASED, PRESSED };
// The lowest 0 bit of column names the row, and the key is bit 3 * row + k of the port. With
// column 0D, bit 1 is the first 0, so row 1; k = 2 then gives bit 5, the key named "6". If several
// rows are selected, only the lowest is looked at.
keypad_state keypad_key(running_machine *machine, const char *port, uint8_t column, int k)
{
	int row = 0;
	while (row < 4 && (column & (1 << row)))
		row++;
	// All four bits high: no row is driven, whatever keys are held.
	if (row == 4)
		return NO_ROW;
	// Keys are active low, so a set bit means released.
	return (input_port_read(machine, port) & (1 << (3 * row + k))) ? RELEASED : PRESSED;
}

// The value of one of the four paddle inputs, for whatever is plugged in on that side. Paddles
// pass their position through; the others give one of the two extremes. Controllers without a line
// here, the joystick among them, read FFFF.
uint16_t pin_port(running_machine *machine, int type, const char *paddle, const char *keypad, uint8_t column,
                  int k, const char *buttons, int bit)
{
	switch (type)
	{
		case 1: return uint16_t(input_port_read(machine, paddle));
		// A pressed key gives FFFF; a released one and an unselected row both give 0.
		case 3: return keypad_key(machine, keypad, column, k) == PRESSED ? 0xffff : 0;
		// The button bit is 1 when released, so the sense is opposite to the keypad's: released
		// gives FFFF and pressed 0.
		case 5: return (input_port_read(machine, buttons) & (1 << bit)) ? 0xffff : 0;
		default: return 0xffff;
	}
}

// The value of a fire input. Bit 7 carries the button for each type and is 0 while it is pressed;
// the lower bits may hold other buttons of the same port and mean nothing here.
uint16_t fire_port(running_machine *machine, int type, const char *buttons, const char *keypad, uint8_t column)
{
	const uint32_t b = input_port_read(machine, buttons);
	switch (type)
	{
		case 0:
		case 5: return uint16_t(b);
		// The driving controller's button is bit 4 of the port, and the shift by 3 moves it to bit
		// 7: 10 becomes 80. Type 6 has its button in bit 3 and so needs a shift by 4.
		case 2: return uint16_t(b << 3);
		case 6: return uint16_t(b << 4);
		// The keypad's third column comes in through the fire input; the first two use the paddle
		// inputs. A pressed key pulls it to 0.
		case 3: return keypad_key(machine, keypad, column, 2) == PRESSED ? 0 : 0xff;
		// Paddles end up here: their buttons are read through RIOT port A instead.
		default: return 0xff;
	}
}

uint16_t a2600_read_input_port(address_space *space, offs_t port, uint16_t)
{
	running_machine *machine = machine_of(space);
	const int left = left_type(machine), right = right_type(machine);
	// Inputs 0 and 1 belong to the left side, 2 and 3 to the right, 4 and 5 are the fire buttons.
	// The left side has paddles 1 and 3, the right 2 and 4. A keypad is spread over three inputs,
	// 0, 1 and 4 on the left, all using the same row selection.
	switch (port)
	{
		case 0: return pin_port(machine, left, "PADDLE1", "KEYPAD_L", keypad_left_column, 0, "BUTTONS_L", 6);
		case 1: return pin_port(machine, left, "PADDLE3", "KEYPAD_L", keypad_left_column, 1, "BUTTONS_L", 5);
		case 2: return pin_port(machine, right, "PADDLE2", "KEYPAD_R", keypad_right_column, 0, "BUTTONS_R", 6);
		case 3: return pin_port(machine, right, "PADDLE4", "KEYPAD_R", keypad_right_column, 1, "BUTTONS_R", 5);
		case 4: return fire_port(machine, left, "BUTTONS_L", "KEYPAD_L", keypad_left_column);
		case 5: return fire_port(machine, right, "BUTTONS_R", "KEYPAD_R", keypad_right_column);
		default: return 0xffff;
	}
}

// Two-bit quadrature code of a wheel position.
uint8_t wheel_code(uint32_t w)
{
	// Neighbouring codes differ in one bit, also from the last back to the first, so the direction
	// of turning can be told from two successive codes. Reordering the table would break that.
	static const uint8_t codes[4] = { 0, 2, 3, 1 };
	// The low three bits are dropped, so the code moves on every 8 counts and repeats after 32. A
	// position of 10 hex gives index 2 and code 3.
	return codes[(w >> 3) & 3];
}

// Builds the byte from two independent halves, the left controller in bits 7-4 and the right in
// bits 3-0. The input ports already have this layout, so a mask is enough for joysticks and
// paddles. All lines are active low, and an idle half reads as ones.
uint8_t a2600_riot_port_a_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	const int left = left_type(machine), right = right_type(machine);
	uint8_t high, low;
	// The driving controller uses only bits 5-4 and holds bits 7-6 high: code 2 gives E0. A keypad
	// only takes output from this port, so it reads as F0, like any other type.
	if (left == 0 || left == 5)
		high = uint8_t(input_port_read(machine, "SWA_JOY") & 0xf0);
	else if (left == 1)
		high = uint8_t(input_port_read(machine, "SWA_PAD") & 0xf0);
	else if (left == 2)
		high = uint8_t(0xc0 | (wheel_code(input_port_read(machine, "WHEEL_L")) << 4));
	else
		high = 0xf0;
	// The same choice for the low half; the wheel code needs no shift and sits below the two fixed
	// bits 0C. The voice module falls to the last branch.
	if (right == 0 || right == 5)
		low = uint8_t(input_port_read(machine, "SWA_JOY") & 0x0f);
	else if (right == 1)
		low = uint8_t(input_port_read(machine, "SWA_PAD") & 0x0f);
	else if (right == 2)
		low = uint8_t(0x0c | wheel_code(input_port_read(machine, "WHEEL_R")));
	else
		low = 0x0f;
	return high | low;
}

uint8_t a2600_riot_port_b_r(running_device *device, uint32_t)
{
	// The switches are laid out in the input port as the RIOT sees them, so the byte passes
	// through unchanged.
	return uint8_t(input_port_read(device->machine, "SWB"));
}

// The outputs act only for controllers that listen: the keypads latch their row selection here,
// for a2600_read_input_port to use later, and the voice module runs the tape.
void a2600_riot_port_a_w(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	if (left_type(machine) == 3)
		keypad_left_column = data >> 4;
	if (right_type(machine) == 3)
	{
		keypad_right_column = data & 0x0f;
		// With a keypad on the right, the low bits are row selections, so they must not reach the
		// motor control below. The left keypad needs no return, since it uses only the high bits
		// and may be combined with the voice module.
		return;
	}
	if (right_type(machine) == 0x0a)
		if (running_device *cassette = machine_find_device(machine, "cassette"))
			cassette_change_state(cassette, (data & 0x02) ? CASSETTE_MOTOR_DISABLED : CASSETTE_MOTOR_ENABLED,
			                      CASSETTE_MASK_MOTOR);
}

// The byte left on the data bus by the instruction reading the TIA.
uint8_t a2600_get_databus_contents(address_space *space, offs_t offset)
{
	const offs_t pc = offs_t(device_get_info_int(space->machine->firstcpu, CPUINFO_REGISTER + REG_GENPC));
	// The PC is taken to be past the instruction, so PC - 1 is its last operand byte, which was
	// the last thing fetched before the TIA access in the simple addressing modes.
	const offs_t a = (pc - 1) & 0xffff;
	// An address with bits 12 and 7 both clear belongs to the TIA. Reading it would call the TIA's
	// read handler from within its own read, so the low byte of the offset is returned instead.
	if (!(a & 0x1080))
		return uint8_t(offset);
	const uint8_t b = memory_read_byte_8le(space, a);
	// Only an operand of 80-FE can be a pointer in the RIOT RAM whose second byte is there too. FF
	// is excluded because FF + 1 = 100 leaves page zero and lands in a TIA mirror.
	if (b < 0x80 || b == 0xff)
		return b;
	// The opcode of a two-byte instruction; it gets the same test against reading the TIA.
	const offs_t p = (pc - 2) & 0xffff;
	if (!(p & 0x1080))
		return b;
	// B1 is LDA (zp),Y. It fetches its pointer after the operand, so the high byte of the pointer
	// was on the bus last: for B1 90 that is the byte at 0091.
	if (memory_read_byte_8le(space, p) == 0xb1)
		return memory_read_byte_8le(space, offs_t(b) + 1);
	return b;
}

// Fills the vsync entry of the callback table; this driver does nothing at vsync.
void a2600_vsync_w(address_space *, offs_t, uint16_t, uint16_t) {}

// Filled by position, so the order must follow the fields of tia_callbacks. Both systems use this
// table.
const tia_callbacks a2600_tia_callbacks = { a2600_read_input_port, a2600_get_databus_contents, a2600_vsync_w };

// Runs at machine start, while resets go to a2600_machine_reset, so these clears are not repeated
// by a reset. The PAL system reaches it through its own start function.
void a2600_machine_start(running_machine *machine)
{
	a2600_cart_machine_start(machine);
	tia_init(machine, &a2600_tia_callbacks);
	std::memset(riot_ram, 0, 128);
	keypad_left_column = keypad_right_column = 0;
	a2600_multicart_game = 0xff;
}

void a2600p_machine_start(running_machine *machine) { a2600_machine_start(machine); }

// Filled by position: port A read, port B read, port A write. The last two entries are left
// unconnected.
const riot6532_interface a2600_riot_interface = { DEVCB_HANDLER(a2600_riot_port_a_r),
	                                              DEVCB_HANDLER(a2600_riot_port_b_r),
	                                              DEVCB_HANDLER(a2600_riot_port_a_w), DEVCB_NULL, DEVCB_NULL };

// The deck starts in play with its motor off, so a mounted tape waits until the voice module's
// output switches the motor on.
const cassette_config a2600_cassette_config = {
	a2600_cassette_formats, nullptr,
	cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_DISABLED | CASSETTE_SPEAKER_ENABLED)
};

// Handed to the wave sound device as its configuration, which is why it is a named array with
// static lifetime. It must equal the tag of the cassette device and the one looked up in
// a2600_riot_port_a_w.
const char a2600_cassette_tag[] = "cassette";

} // namespace

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(a2600_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_GLOBALMASK(0x1fff)
	AM_RANGE(0x0000, 0x007f) AM_MIRROR(0x0f00) AM_READWRITE(tia_r, tia_w)
	AM_RANGE(0x0080, 0x00ff) AM_MIRROR(0x0d00) AM_RAM AM_BASE(&riot_ram)
	AM_RANGE(0x0280, 0x029f) AM_MIRROR(0x0d00) AM_DEVREADWRITE("riot", riot6532_r, riot6532_w)
	AM_RANGE(0x1000, 0x1fff) AM_READ_BANK("bank1")
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define PADDLE(tag, cat, ...) \
	PORT_START(tag) \
	PORT_BIT(0xff, 0x80, PADDLE) PORT_MINMAX(0, 255) PORT_SENSITIVITY(40) PORT_KEYDELTA(10) PORT_REVERSE \
	    PORT_CATEGORY(cat) __VA_ARGS__

#define KEYPAD_KEY(bit, name, item, cat) \
	PORT_BIT(1 << (bit), 1 << (bit), KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) PORT_CATEGORY(cat)

// clang-format off
INPUT_PORTS_START(a2600)
	PADDLE("PADDLE1", 11, PORT_PLAYER(1))
	PADDLE("PADDLE3", 11, PORT_PLAYER(3))
	PADDLE("PADDLE2", 21, PORT_PLAYER(2))
	PADDLE("PADDLE4", 21, PORT_PLAYER(4) PORT_CODE_DEC(KEYCODE(ITEM_ID_4_PAD)) PORT_CODE_INC(KEYCODE(ITEM_ID_6_PAD)))

	PORT_START("BUTTONS_L")
	PORT_BIT(0x08, 0x08, BUTTON1) PORT_PLAYER(1) PORT_CATEGORY(15)
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(1) PORT_CATEGORY(12)
	PORT_BIT(0x20, 0x20, BUTTON3) PORT_PLAYER(1) PORT_CATEGORY(10)
	PORT_BIT(0x40, 0x40, BUTTON2) PORT_PLAYER(1) PORT_CATEGORY(10)
	PORT_BIT(0x80, 0x80, BUTTON1) PORT_PLAYER(1) PORT_CATEGORY(10)
	PORT_BIT(0x07, 0x07, UNUSED)

	PORT_START("BUTTONS_R")
	PORT_BIT(0x08, 0x08, BUTTON1) PORT_PLAYER(2) PORT_CATEGORY(25)
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(2) PORT_CATEGORY(22)
	PORT_BIT(0x20, 0x20, BUTTON3) PORT_PLAYER(2) PORT_CATEGORY(20)
	PORT_BIT(0x40, 0x40, BUTTON2) PORT_PLAYER(2) PORT_CATEGORY(20)
	PORT_BIT(0x80, 0x80, BUTTON1) PORT_PLAYER(2) PORT_CATEGORY(20)
	PORT_BIT(0x07, 0x07, UNUSED)

	PORT_START("SWA_JOY")
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_PLAYER(2) PORT_8WAY PORT_CATEGORY(20)
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_PLAYER(2) PORT_8WAY PORT_CATEGORY(20)
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_PLAYER(2) PORT_8WAY PORT_CATEGORY(20)
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_PLAYER(2) PORT_8WAY PORT_CATEGORY(20)
	PORT_BIT(0x10, 0x10, JOYSTICK_UP) PORT_PLAYER(1) PORT_8WAY PORT_CATEGORY(10)
	PORT_BIT(0x20, 0x20, JOYSTICK_DOWN) PORT_PLAYER(1) PORT_8WAY PORT_CATEGORY(10)
	PORT_BIT(0x40, 0x40, JOYSTICK_LEFT) PORT_PLAYER(1) PORT_8WAY PORT_CATEGORY(10)
	PORT_BIT(0x80, 0x80, JOYSTICK_RIGHT) PORT_PLAYER(1) PORT_8WAY PORT_CATEGORY(10)

	PORT_START("SWA_PAD")
	PORT_BIT(0x04, 0x04, BUTTON1) PORT_PLAYER(4) PORT_CATEGORY(21)
	PORT_BIT(0x08, 0x08, BUTTON1) PORT_PLAYER(2) PORT_CATEGORY(21)
	PORT_BIT(0x40, 0x40, BUTTON1) PORT_PLAYER(3) PORT_CATEGORY(11)
	PORT_BIT(0x80, 0x80, BUTTON1) PORT_PLAYER(1) PORT_CATEGORY(11)
	PORT_BIT(0x33, 0x33, UNUSED)

	PORT_START("SWB")
	PORT_BIT(0x01, 0x01, OTHER) PORT_NAME("Reset Game") PORT_CODE(KEYCODE(ITEM_ID_2))
	PORT_BIT(0x02, 0x02, START) PORT_NAME("Select Game")
	PORT_BIT(0x34, 0x34, UNUSED)
	PORT_DIPNAME(0x08, 0x08, "TV Type") PORT_CODE(KEYCODE(ITEM_ID_C)) PORT_TOGGLE
	PORT_DIPSETTING(0x08, "Color")
	PORT_DIPSETTING(0x00, "B&W")
	PORT_DIPNAME(0x40, 0x00, "Left Diff. Switch") PORT_CODE(KEYCODE(ITEM_ID_3)) PORT_TOGGLE
	PORT_DIPSETTING(0x40, "A")
	PORT_DIPSETTING(0x00, "B")
	PORT_DIPNAME(0x80, 0x00, "Right Diff. Switch") PORT_CODE(KEYCODE(ITEM_ID_4)) PORT_TOGGLE
	PORT_DIPSETTING(0x80, "A")
	PORT_DIPSETTING(0x00, "B")

	PORT_START("CONTROLLERS")
	PORT_CATEGORY_CLASS(0xf0, 0x00, "Left Controller")
	PORT_CATEGORY_ITEM(0x00, "Joystick", 10)
	PORT_CATEGORY_ITEM(0x10, "Paddles", 11)
	PORT_CATEGORY_ITEM(0x20, "Driving", 12)
	PORT_CATEGORY_ITEM(0x30, "Keypad", 13)
	PORT_CATEGORY_ITEM(0x50, "Booster Grip", 10)
	PORT_CATEGORY_CLASS(0x0f, 0x00, "Right Controller")
	PORT_CATEGORY_ITEM(0x00, "Joystick", 20)
	PORT_CATEGORY_ITEM(0x01, "Paddles", 21)
	PORT_CATEGORY_ITEM(0x02, "Driving", 22)
	PORT_CATEGORY_ITEM(0x03, "Keypad", 23)
	PORT_CATEGORY_ITEM(0x05, "Booster Grip", 20)
	PORT_CATEGORY_ITEM(0x0a, "KidVid Voice Module", 30)

	PORT_START("KEYPAD_L")
	KEYPAD_KEY(0, "left 1", 7_PAD, 13)
	KEYPAD_KEY(1, "left 2", 8_PAD, 13)
	KEYPAD_KEY(2, "left 3", 9_PAD, 13)
	KEYPAD_KEY(3, "left 4", 4_PAD, 13)
	KEYPAD_KEY(4, "left 5", 5_PAD, 13)
	KEYPAD_KEY(5, "left 6", 6_PAD, 13)
	KEYPAD_KEY(6, "left 7", 1_PAD, 13)
	KEYPAD_KEY(7, "left 8", 2_PAD, 13)
	KEYPAD_KEY(8, "left 9", 3_PAD, 13)
	KEYPAD_KEY(9, "left *", 0_PAD, 13)
	KEYPAD_KEY(10, "left 0", DEL_PAD, 13)
	KEYPAD_KEY(11, "left #", ENTER_PAD, 13)

	PORT_START("KEYPAD_R")
	KEYPAD_KEY(0, "right 1", 5, 23)
	KEYPAD_KEY(1, "right 2", 6, 23)
	KEYPAD_KEY(2, "right 3", 7, 23)
	KEYPAD_KEY(3, "right 4", R, 23)
	KEYPAD_KEY(4, "right 5", T, 23)
	KEYPAD_KEY(5, "right 6", Y, 23)
	KEYPAD_KEY(6, "right 7", F, 23)
	KEYPAD_KEY(7, "right 8", G, 23)
	KEYPAD_KEY(8, "right 9", H, 23)
	KEYPAD_KEY(9, "right *", V, 23)
	KEYPAD_KEY(10, "right 0", B, 23)
	KEYPAD_KEY(11, "right #", N, 23)

	PORT_START("WHEEL_L")
	PORT_BIT(0xff, 0x00, DIAL) PORT_SENSITIVITY(40) PORT_KEYDELTA(5) PORT_PLAYER(1) PORT_CATEGORY(12)
	PORT_START("WHEEL_R")
	PORT_BIT(0xff, 0x00, DIAL) PORT_SENSITIVITY(40) PORT_KEYDELTA(5) PORT_PLAYER(2) PORT_CATEGORY(22)

	PORT_START("TRAKX_L")
	PORT_BIT(0xff, 0x00, TRACKBALL_X) PORT_SENSITIVITY(40) PORT_KEYDELTA(10) PORT_PLAYER(1) PORT_CATEGORY(15)
	PORT_START("TRAKY_L")
	PORT_BIT(0xff, 0x00, TRACKBALL_Y) PORT_SENSITIVITY(40) PORT_KEYDELTA(10) PORT_PLAYER(1) PORT_CATEGORY(15)
	PORT_START("TRAKX_R")
	PORT_BIT(0xff, 0x00, TRACKBALL_X) PORT_SENSITIVITY(40) PORT_KEYDELTA(10) PORT_PLAYER(2) PORT_CATEGORY(25)
	PORT_START("TRAKY_R")
	PORT_BIT(0xff, 0x00, TRACKBALL_Y) PORT_SENSITIVITY(40) PORT_KEYDELTA(10) PORT_PLAYER(2) PORT_CATEGORY(25)

	PORT_START("GUNX_L")
	PORT_START("GUNY_L")
	PORT_START("GUNX_R")
	PORT_START("GUNY_R")
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

#define NTSC_MASTER 3579545
#define PAL_MASTER  3546894

MCONFIG_START(a2600_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, NTSC_MASTER / 3)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a2600_mem)

	MCONFIG_MACHINE_START(a2600_machine_start)
	MCONFIG_MACHINE_RESET(a2600_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(228, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(26, 201, 24, 246)
	// 228 x 262 pixels at 3,579,545 Hz
	MCONFIG_SCREEN_REFRESH_PERIOD(ATTOSECONDS_PER_SECOND / NTSC_MASTER * 228 * 262)
	MCONFIG_SCREEN_VBLANK_TIME(2484000000000000LL)
	MCONFIG_PALETTE_LENGTH(TIA_PALETTE_LENGTH)
	MCONFIG_PALETTE_INIT(tia_palette_ntsc_init)
	MCONFIG_VIDEO_START(tia_video_start)
	MCONFIG_VIDEO_UPDATE(tia_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("tia", SOUND_TIA, NTSC_MASTER / 114)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.90)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(a2600_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.10)

	MCONFIG_DEVICE_ADD("riot", RIOT6532, NTSC_MASTER / 3)
	MCONFIG_DEVICE_CONFIG(a2600_riot_interface)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin,a26")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_START(a2600_cart_start)
	MCONFIG_CARTSLOT_LOAD(a2600_cart_load)

	MCONFIG_CASSETTE_ADD("cassette", a2600_cassette_config)
MCONFIG_END

MCONFIG_START(a2600p_machine_config)
	MCONFIG_INCLUDE(a2600_machine_config)
	MCONFIG_MACHINE_START(a2600p_machine_start)
	MCONFIG_PALETTE_INIT(tia_palette_pal_init)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(PAL_MASTER / 3)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(228, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(26, 201, 32, 290)
	MCONFIG_SCREEN_REFRESH_PERIOD(ATTOSECONDS_PER_SECOND / PAL_MASTER * 228 * 312)
	MCONFIG_SCREEN_VBLANK_TIME(3407000000000000LL)
	MCONFIG_DEVICE_MODIFY("tia")
	MCONFIG_DEVICE_CLOCK(PAL_MASTER / 114)
	MCONFIG_DEVICE_MODIFY("riot")
	MCONFIG_DEVICE_CLOCK(PAL_MASTER / 3)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(a2600)
	ROM_REGION(0x2000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x80000, "user1", ROMREGION_ERASEFF)
ROM_END

ROM_START(a2600p)
	ROM_REGION(0x2000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x80000, "user1", ROMREGION_ERASEFF)
ROM_END

/* ----- system records ----- */

#define A2600_DRIVER(name, parent, year, description, config) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/a2600.cpp", parent, #name, description, year, "Atari", \
	                                    config, INPUT_PORTS_NAME(a2600), nullptr, ROM_NAME(name), nullptr, 0 };

A2600_DRIVER(a2600,  "0",     "1977", "Atari 2600 (NTSC)", a2600_machine_config)
A2600_DRIVER(a2600p, "a2600", "1978", "Atari 2600 (PAL)", a2600p_machine_config)
