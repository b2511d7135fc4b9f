// amigakbd.cpp - the Amiga keyboard: key changes of the four key rows become
// key codes, queued and sent bit by bit over CIA-A's serial port (CNT and
// SP) a quarter frame apart, as the keyboard's own controller sends them.
// That controller's CPU runs against no I/O.
//
// Row r, bit b is key code 32 r + b. A change sends NOT (code << 1 | up):
// sent MSB first, the CIA sees the code's bits 6-0, then the up flag, all
// inverted. Pressing the NMI key (code 127) calls the board's NMI hook and
// queues nothing.
#include "drux/drivers/amiga.h"

#include "emu/inptport.h"
#include "emu/machine/mos6526.h"
#include "emu/video.h"

#include <cstdint>

// Carries key bytes from amiga_keyboard_changed, which appends them, to kbd_update_callback, which
// sends one per timer shot. The timer is armed when an empty queue gains a byte and armed again
// after each send while bytes remain, so an idle keyboard costs no timer calls.
// amiga_keyboard_init allocates it cleared, which makes the queue start empty, and publishes it
// through the driver state.
struct amiga_keyboard_state
{
	// The length must stay 256: the uint8_t indices wrap from 255 to 0 by themselves, and no other
	// bounds check exists.
	uint8_t         queue[256];
	uint8_t         write, read;   // empty when equal; a full queue overwrites
	emu_timer *     timer;
	running_device *cia;
};

namespace {

// Each key's change hook gets a pointer to its row's element here, so the array needs static
// lifetime and entry r must hold r.
const int kbd_rows[4] = { 0, 1, 2, 3 };
constexpr int NMI_ROW = 3;
// Row 3, bit 31 is code 32 * 3 + 31 = 127.
constexpr uint32_t NMI_BIT = 0x80000000u;

// Follows the screen's current frame period: at 50 Hz, 20 ms / 4 gives 5 ms between bytes.
attotime quarter_frame(running_machine *machine)
{
	return attotime_divide(video_screen_get_frame_period(machine->primary_screen), 4);
}

TIMER_CALLBACK(kbd_update_callback)
{
	amiga_keyboard_state *kbd = amiga_get_state(machine)->keyboard;
	// Equal indices mean nothing is waiting; without this test a stale byte would go out and read
	// would run past write.
	if (kbd->read == kbd->write)
		return;
	const uint8_t byte = kbd->queue[kbd->read++];
	for (int bit = 7; bit >= 0; bit--)
	{
		// The CIA takes SP in on the rising edge of CNT, so the data bit has to be set while CNT
		// is low. The loop leaves CNT high, its idle level between bytes.
		mos6526_cnt_w(kbd->cia, 0);
		mos6526_sp_w(kbd->cia, (byte >> bit) & 1);
		mos6526_cnt_w(kbd->cia, 1);
	}
	// The timer fires once per arming, so the callback keeps the chain going itself. When the last
	// byte has gone it stops, and the next key change starts it again.
	if (kbd->read != kbd->write)
		timer_arm_once(kbd->timer, quarter_frame(machine), 0);
}

} // anonymous namespace

// Runs once for each changed input field. param points into kbd_rows and gives the row, while the
// field's mask gives the bit, so one function serves all the keys declared with AKEY.
void amiga_keyboard_changed(const input_field_config *field, void *param, uint32_t oldval, uint32_t newval)
{
	running_machine *machine = field->port->machine;
	amiga_state *state = amiga_get_state(machine);
	amiga_keyboard_state *kbd = state->keyboard;
	// state->keyboard stays null until amiga_keyboard_init has finished, and a change that arrives
	// earlier is dropped.
	if (kbd == nullptr)
		return;
	const int row = *static_cast<const int *>(param);
	// With a value of 1 or 0, the product is the field's mask or 0, which puts the key's state at
	// its own bit of the row. For code 45 the mask is 1 << 13.
	const uint32_t now_down = newval * field->mask;
	const uint32_t changed = (oldval * field->mask) ^ now_down;

	// Needs both a change and a key that is now down, so holding the key does not call the hook
	// again.
	if (row == NMI_ROW && (changed & NMI_BIT) && (now_down & NMI_BIT))
	{
		// The interface and its hook are both optional; without them the press is still swallowed.
		if (state->intf != nullptr && state->intf->nmi_callback != nullptr)
			state->intf->nmi_callback(machine);
		return;
	}

	// Must be read before the loop appends anything. A queue that already held bytes has a shot
	// pending, and arming again here would disturb its spacing.
	const bool was_empty = kbd->read == kbd->write;
	for (int b = 0; b < 32; b++)
		if (changed & (1u << b))
		{
			const int up = (now_down & (1u << b)) ? 0 : 1;
			// Code 32 (A) is row 1, bit 0: pressed gives 32 * 2 + 0 = 0x40, queued as 0xBF;
			// released gives 0x41, queued as 0xBE. The cast drops the upper bits that the
			// inversion sets.
			kbd->queue[kbd->write++] = uint8_t(~((32 * row + b) * 2 + up));
		}
	if (was_empty && kbd->read != kbd->write)
		timer_arm_once(kbd->timer, quarter_frame(machine), 0);
}

void amiga_keyboard_init(running_machine *machine)
{
	amiga_state *state = amiga_get_state(machine);
	amiga_keyboard_state *kbd = resource_pool_alloc_clear<amiga_keyboard_state>(machine, __FILE__, __LINE__);
	// The callback passes this pointer to the CIA without a test, so a missing device has to stop
	// the machine here.
	kbd->cia = machine_find_device(machine, "cia_0");
	if (kbd->cia == nullptr)
		fatal_error("amiga_keyboard_init: no device \"cia_0\"\n");
	kbd->timer = timer_alloc(machine, kbd_update_callback, nullptr, __FILE__, __LINE__, "kbd_update_callback");
	// Set last, because a non-null pointer tells amiga_keyboard_changed that both the timer and
	// the CIA are ready.
	state->keyboard = kbd;
}

/* ----- the key rows ----- */

#define AKEY(code, item) \
	PORT_BIT(1u << ((code) & 31), 0, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item)) \
	PORT_CHANGED(amiga_keyboard_changed, &kbd_rows[(code) >> 5])
// For keys that have no character to be named after, such as Ctrl or Alt.
#define ANAMED(code, name, item) AKEY(code, item) PORT_NAME(name)
// Claims the bit without a change hook, so this code never reaches the queue.
#define AUNUSED(code) PORT_BIT(1u << ((code) & 31), 0, UNUSED)
#define PADKEY(code, item) AKEY(code, item) PORT_CHAR(UCHAR_KEY(item))

// clang-format off
INPUT_PORTS_START(amiga_keyboard)
	PORT_START("amiga_keyboard_0")
	AKEY(0, TILDE) PORT_CHAR('`') PORT_CHAR('~')
	AKEY(1, 1) PORT_CHAR('1') PORT_CHAR('!')
	AKEY(2, 2) PORT_CHAR('2') PORT_CHAR('@')
	AKEY(3, 3) PORT_CHAR('3') PORT_CHAR('#')
	AKEY(4, 4) PORT_CHAR('4') PORT_CHAR('$')
	AKEY(5, 5) PORT_CHAR('5') PORT_CHAR('%')
	AKEY(6, 6) PORT_CHAR('6') PORT_CHAR('^')
	AKEY(7, 7) PORT_CHAR('7') PORT_CHAR('&')
	AKEY(8, 8) PORT_CHAR('8') PORT_CHAR('*')
	AKEY(9, 9) PORT_CHAR('9') PORT_CHAR('(')
	AKEY(10, 0) PORT_CHAR('0') PORT_CHAR(')')
	AKEY(11, MINUS) PORT_CHAR('-') PORT_CHAR('_')
	AKEY(12, EQUALS) PORT_CHAR('=') PORT_CHAR('+')
	AKEY(13, BACKSLASH2) PORT_CHAR('\\') PORT_CHAR(0x00a6)
	AUNUSED(14)
	PADKEY(15, 0_PAD)
	AKEY(16, Q) PORT_CHAR('q') PORT_CHAR('Q')
	AKEY(17, W) PORT_CHAR('w') PORT_CHAR('W')
	AKEY(18, E) PORT_CHAR('e') PORT_CHAR('E')
	AKEY(19, R) PORT_CHAR('r') PORT_CHAR('R')
	AKEY(20, T) PORT_CHAR('t') PORT_CHAR('T')
	AKEY(21, Y) PORT_CHAR('y') PORT_CHAR('Y')
	AKEY(22, U) PORT_CHAR('u') PORT_CHAR('U')
	AKEY(23, I) PORT_CHAR('i') PORT_CHAR('I')
	AKEY(24, O) PORT_CHAR('o') PORT_CHAR('O')
	AKEY(25, P) PORT_CHAR('p') PORT_CHAR('P')
	AKEY(26, OPENBRACE) PORT_CHAR('[') PORT_CHAR('{')
	AKEY(27, CLOSEBRACE) PORT_CHAR(']') PORT_CHAR('}')
	AUNUSED(28)
	PADKEY(29, 1_PAD)
	PADKEY(30, 2_PAD)
	PADKEY(31, 3_PAD)

	PORT_START("amiga_keyboard_1")
	AKEY(32, A) PORT_CHAR('a') PORT_CHAR('A')
	AKEY(33, S) PORT_CHAR('s') PORT_CHAR('S')
	AKEY(34, D) PORT_CHAR('d') PORT_CHAR('D')
	AKEY(35, F) PORT_CHAR('f') PORT_CHAR('F')
	AKEY(36, G) PORT_CHAR('g') PORT_CHAR('G')
	AKEY(37, H) PORT_CHAR('h') PORT_CHAR('H')
	AKEY(38, J) PORT_CHAR('j') PORT_CHAR('J')
	AKEY(39, K) PORT_CHAR('k') PORT_CHAR('K')
	AKEY(40, L) PORT_CHAR('l') PORT_CHAR('L')
	AKEY(41, COLON) PORT_CHAR(';') PORT_CHAR(':')
	AKEY(42, QUOTE) PORT_CHAR('\'') PORT_CHAR('"')
	AUNUSED(43) AUNUSED(44)
	PADKEY(45, 4_PAD)
	PADKEY(46, 5_PAD)
	PADKEY(47, 6_PAD)
	AUNUSED(48)
	AKEY(49, Z) PORT_CHAR('z') PORT_CHAR('Z')
	AKEY(50, X) PORT_CHAR('x') PORT_CHAR('X')
	AKEY(51, C) PORT_CHAR('c') PORT_CHAR('C')
	AKEY(52, V) PORT_CHAR('v') PORT_CHAR('V')
	AKEY(53, B) PORT_CHAR('b') PORT_CHAR('B')
	AKEY(54, N) PORT_CHAR('n') PORT_CHAR('N')
	AKEY(55, M) PORT_CHAR('m') PORT_CHAR('M')
	AKEY(56, COMMA) PORT_CHAR(',') PORT_CHAR('<')
	AKEY(57, STOP) PORT_CHAR('.') PORT_CHAR('>')
	AKEY(58, SLASH) PORT_CHAR('/') PORT_CHAR('?')
	AUNUSED(59)
	PADKEY(60, DEL_PAD)
	PADKEY(61, 7_PAD)
	PADKEY(62, 8_PAD)
	PADKEY(63, 9_PAD)

	PORT_START("amiga_keyboard_2")
	AKEY(64, SPACE) PORT_CHAR(' ')
	AKEY(65, BACKSPACE) PORT_CHAR(8)
	AKEY(66, TAB) PORT_CHAR(9)
	PADKEY(67, ENTER_PAD)
	AKEY(68, ENTER) PORT_CHAR(13)
	AKEY(69, ESC) PORT_CHAR(UCHAR_KEY(ESC))
	AKEY(70, DEL) PORT_CHAR(UCHAR_KEY(DEL))
	AUNUSED(71) AUNUSED(72) AUNUSED(73)
	PADKEY(74, MINUS_PAD)
	AUNUSED(75)
	AKEY(76, UP) PORT_CHAR(UCHAR_KEY(UP))
	AKEY(77, DOWN) PORT_CHAR(UCHAR_KEY(DOWN))
	AKEY(78, RIGHT) PORT_CHAR(UCHAR_KEY(RIGHT))
	AKEY(79, LEFT) PORT_CHAR(UCHAR_KEY(LEFT))
	AKEY(80, F1) PORT_CHAR(UCHAR_KEY(F1))
	AKEY(81, F2) PORT_CHAR(UCHAR_KEY(F2))
	AKEY(82, F3) PORT_CHAR(UCHAR_KEY(F3))
	AKEY(83, F4) PORT_CHAR(UCHAR_KEY(F4))
	AKEY(84, F5) PORT_CHAR(UCHAR_KEY(F5))
	AKEY(85, F6) PORT_CHAR(UCHAR_KEY(F6))
	AKEY(86, F7) PORT_CHAR(UCHAR_KEY(F7))
	AKEY(87, F8) PORT_CHAR(UCHAR_KEY(F8))
	AKEY(88, F9) PORT_CHAR(UCHAR_KEY(F9))
	AKEY(89, F10) PORT_CHAR(UCHAR_KEY(F10))
	AUNUSED(90) AUNUSED(91)
	PADKEY(92, SLASH_PAD)
	PADKEY(93, ASTERISK)
	PADKEY(94, PLUS_PAD)
	AKEY(95, INSERT) PORT_CHAR(UCHAR_KEY(INSERT))

	PORT_START("amiga_keyboard_3")
	ANAMED(96, "Shift (Left)", LSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	ANAMED(97, "Shift (Right)", RSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	ANAMED(98, "Caps Lock", CAPSLOCK)
	ANAMED(99, "Ctrl", LCONTROL)
	ANAMED(100, "Alt (Left)", LALT)
	ANAMED(101, "Alt (Right)", RALT)
	ANAMED(102, "Amiga A (Left)", LWIN)
	ANAMED(103, "Amiga A (Right)", RWIN)
	PORT_BIT(0x7fffff00, 0, UNUSED)
	AKEY(127, PGUP) PORT_CHAR(UCHAR_KEY(PGUP))
INPUT_PORTS_END
// clang-format on
