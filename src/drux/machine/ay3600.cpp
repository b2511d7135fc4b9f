// ay3600.cpp - the AY-3600 keyboard encoder: a poll of the key matrix every
// 1/60 s, the latched code and its strobe, the any-key-down line, repeat,
// modifiers, the RESET key and the natural keyboard.
#include "drux/machine/ay3600.h"

#include "emu/cpuexec.h"
#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/inputx.h"
#include "emu/machine/generic.h"
#include "emu/runloop.h"
#include "emu/state.h"

#include <cstring>

namespace {

const int KEYS = 72;        // rows "keyb_0" ... "keyb_6", "keypad_1", "keypad_2", eight keys each
// Only indices 0 to 71 are used by the poll, but all 128 counters are allocated and registered for
// save states.
const int COUNTERS = 128;
// Hold counts stop here. The poll takes a count of 1 as a fresh press, so a count that wrapped
// round could pass for one.
const uint32_t HOLD_LIMIT = 65000;
// Polls until a held key repeats: the first poll takes 80 to 79 and emits, and 79 more reach 0,
// about 1.3 s at 60 polls a second.
const uint32_t REPEAT_START = 80;

// Codes by key (row x 8 + bit) and column: normal, control, shift, shift+control.
struct key_table
{
	uint8_t code[KEYS][4];
};

// One symbol key's codes in both layouts, with the columns in key_table's order.
struct key_row
{
	uint8_t iie[4], ii[4];
};

// "Delete" ... grave accent: keyb_0 bit 0 to keyb_3 bit 5.
constexpr key_row symbol_keys[30] = {
	{ { 0x7f, 0x7f, 0x7f, 0x7f }, { 0x7f, 0x7f, 0x7f, 0x7f } },   // Delete
	{ { 0x08, 0x08, 0x08, 0x08 }, { 0x08, 0x08, 0x08, 0x08 } },   // left
	{ { 0x09, 0x09, 0x09, 0x09 }, { 0x09, 0x09, 0x09, 0x09 } },   // Tab
	{ { 0x0a, 0x0a, 0x0a, 0x0a }, { 0x0a, 0x0a, 0x0a, 0x0a } },   // down
	{ { 0x0b, 0x0b, 0x0b, 0x0b }, { 0x0b, 0x0b, 0x0b, 0x0b } },   // up
	{ { 0x0d, 0x0d, 0x0d, 0x0d }, { 0x0d, 0x0d, 0x0d, 0x0d } },   // Return
	{ { 0x15, 0x15, 0x15, 0x15 }, { 0x15, 0x15, 0x15, 0x15 } },   // right
	{ { 0x1b, 0x1b, 0x1b, 0x1b }, { 0x1b, 0x1b, 0x1b, 0x1b } },   // Esc
	{ { 0x20, 0x20, 0x20, 0x20 }, { 0x20, 0x20, 0x20, 0x20 } },   // space
	{ { 0x27, 0x27, 0x22, 0x22 }, { 0x27, 0x27, 0x22, 0x22 } },   // '
	{ { 0x2c, 0x2c, 0x3c, 0x3c }, { 0x2c, 0x2c, 0x3c, 0x3c } },   // ,
	{ { 0x2d, 0x2d, 0x5f, 0x1f }, { 0x3a, 0x3a, 0x2a, 0x2a } },   // -
	{ { 0x2e, 0x2e, 0x3e, 0x3e }, { 0x2e, 0x2e, 0x3e, 0x3e } },   // .
	{ { 0x2f, 0x2f, 0x3f, 0x3f }, { 0x2f, 0x2f, 0x3f, 0x3f } },   // /
	{ { 0x30, 0x30, 0x29, 0x29 }, { 0x30, 0x30, 0x30, 0x30 } },   // 0
	{ { 0x31, 0x31, 0x21, 0x21 }, { 0x31, 0x31, 0x21, 0x21 } },   // 1
	{ { 0x32, 0x00, 0x40, 0x00 }, { 0x32, 0x32, 0x22, 0x22 } },   // 2
	{ { 0x33, 0x33, 0x23, 0x23 }, { 0x33, 0x33, 0x23, 0x23 } },   // 3
	{ { 0x34, 0x34, 0x24, 0x24 }, { 0x34, 0x34, 0x24, 0x24 } },   // 4
	{ { 0x35, 0x35, 0x25, 0x25 }, { 0x35, 0x35, 0x25, 0x25 } },   // 5
	{ { 0x36, 0x1e, 0x5e, 0x1e }, { 0x36, 0x36, 0x26, 0x26 } },   // 6
	{ { 0x37, 0x37, 0x26, 0x26 }, { 0x37, 0x37, 0x27, 0x27 } },   // 7
	{ { 0x38, 0x38, 0x2a, 0x2a }, { 0x38, 0x38, 0x28, 0x28 } },   // 8
	{ { 0x39, 0x39, 0x28, 0x28 }, { 0x39, 0x39, 0x29, 0x29 } },   // 9
	{ { 0x3b, 0x3b, 0x3a, 0x3a }, { 0x3b, 0x3b, 0x2b, 0x2b } },   // ;
	{ { 0x3d, 0x3d, 0x2b, 0x2b }, { 0x2d, 0x2d, 0x3d, 0x3d } },   // =
	{ { 0x5b, 0x1b, 0x7b, 0x1b }, { 0x5b, 0x1b, 0x7b, 0x1b } },   // [
	{ { 0x5c, 0x1c, 0x7c, 0x1c }, { 0x5c, 0x1c, 0x7c, 0x1c } },   // backslash
	{ { 0x5d, 0x1d, 0x7d, 0x1d }, { 0x5d, 0x1d, 0x7d, 0x1d } },   // ]
	{ { 0x60, 0x60, 0x7e, 0x7e }, { 0x60, 0x60, 0x7e, 0x7e } },   // grave accent
};

// 3 x 8 + 6 = 30. The 26 letters fill indices 30 to 55 and so end right below KEYPAD.
const int FIRST_LETTER = 30;   // keyb_3 bit 6
const int KEYPAD = 56;         // "keypad_1" bit 0
// In bit order, "keypad_1" first: the digits 0 to 7, then 8, 9, /, *, -, +, . and Enter on
// "keypad_2".
constexpr uint8_t keypad_codes[16] = { 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37,
	                                   0x38, 0x39, 0x2f, 0x2a, 0x2d, 0x2b, 0x2e, 0x0d };

// The //e table, with caps lock off or on.
constexpr key_table make_iie_table(bool caps)
{
	key_table t{};
	for (int k = 0; k < FIRST_LETTER; k++)
		for (int col = 0; col < 4; col++)
			t.code[k][col] = symbol_keys[k].iie[col];
	for (int l = 0; l < 26; l++)
	{
		// For A this gives 0x41, 0x61 and 0x01; for Z, 0x5a, 0x7a and 0x1a.
		const uint8_t upper = uint8_t(0x41 + l), lower = uint8_t(upper + 0x20), ctrl = uint8_t(upper & 0x1f);
		uint8_t *c = t.code[FIRST_LETTER + l];
		// Caps lock swaps the normal and shifted columns, so shift types lower case while it is
		// on. The control columns stay the same.
		c[0] = caps ? upper : lower;
		c[1] = ctrl;
		c[2] = caps ? lower : upper;
		c[3] = ctrl;
	}
	// The modifiers make no difference on the keypad, so one code fills the four columns.
	for (int k = 0; k < 16; k++)
		for (int col = 0; col < 4; col++)
			t.code[KEYPAD + k][col] = keypad_codes[k];
	return t;
}

// The ][ table: upper case only; M, N and P have their own shifted codes;
// the keypad rows give 0.
constexpr key_table make_ii_table()
{
	// The zero fill matters here: nothing below writes the keypad rows, and they must read as 0.
	key_table t{};
	for (int k = 0; k < FIRST_LETTER; k++)
		for (int col = 0; col < 4; col++)
			t.code[k][col] = symbol_keys[k].ii[col];
	for (int l = 0; l < 26; l++)
	{
		const uint8_t upper = uint8_t(0x41 + l), ctrl = uint8_t(upper & 0x1f);
		uint8_t *c = t.code[FIRST_LETTER + l];
		c[0] = upper;
		c[1] = ctrl;
		c[2] = upper;
		c[3] = ctrl;
	}
	// Shifted M, N and P type ], ^ and @. With shift and control, N gives 0x5e & 0x1f = 0x1e and P
	// gives 0x40 & 0x1f = 0, while M keeps 0x0d. These rows replace what the letter loop wrote, so
	// they must come after it.
	const uint8_t m[4] = { 0x4d, 0x0d, 0x5d, 0x0d }, n[4] = { 0x4e, 0x0e, 0x5e, 0x1e }, p[4] = { 0x50, 0x10, 0x40, 0x00 };
	for (int col = 0; col < 4; col++)
	{
		t.code[FIRST_LETTER + 'M' - 'A'][col] = m[col];
		t.code[FIRST_LETTER + 'N' - 'A'][col] = n[col];
		t.code[FIRST_LETTER + 'P' - 'A'][col] = p[col];
	}
	return t;
}

// Indexed by the caps lock state, 0 for off and 1 for on.
constexpr key_table iie_keys[2] = { make_iie_table(false), make_iie_table(true) };
constexpr key_table ii_keys = make_ii_table();

// These checks stop the build if the block offsets drift: key 30 must be A, key 55 Z and key 71
// the keypad's Enter.
static_assert(iie_keys[0].code[FIRST_LETTER][0] == 0x61 && iie_keys[0].code[FIRST_LETTER][2] == 0x41, "A, caps off");
static_assert(iie_keys[1].code[FIRST_LETTER][0] == 0x41 && iie_keys[1].code[FIRST_LETTER][2] == 0x61, "A, caps on");
static_assert(iie_keys[0].code[FIRST_LETTER + 25][1] == 0x1a, "control Z");
static_assert(ii_keys.code[FIRST_LETTER + 'P' - 'A'][3] == 0x00 && ii_keys.code[KEYPAD][0] == 0, "][ P and keypad");
static_assert(iie_keys[0].code[KEYS - 1][0] == 0x0d, "keypad Enter");

// The position in this list is the row number in row x 8 + bit, so the order must match the code
// tables.
const char *const row_tags[9] = { "keyb_0", "keyb_1", "keyb_2", "keyb_3", "keyb_4", "keyb_5", "keyb_6",
	                              "keypad_1", "keypad_2" };

// A missing port reads as 0, which the matrix loop takes as no key down.
uint32_t read_port(running_machine *machine, const char *tag)
{
	return input_port_read_by_tag_or_default(machine, tag, 0);
}

// Tells a missing port from one that reads 0. The poll uses it to find out which keyboard the
// machine has.
bool has_port(running_machine *machine, const char *tag)
{
	return input_port_by_tag(machine, tag) != nullptr;
}

// Latches the current code and raises the strobe, replacing a code that has not been read yet.
// last_emitted takes the key's identity, not its code, because the any-key line is worked out by
// comparing identities.
void emit(ay3600_state *kbd)
{
	kbd->keydata = uint8_t(kbd->last_code & 0x7f);
	kbd->strobe = 1;
	kbd->last_emitted = kbd->last_key;
	kbd->keymod |= AY3600_MOD_KEYCODE;
}

// Runs in a fixed order: repeat key, modifiers, RESET, matrix, then emission. The matrix loop only
// notes the newest key and restarts the repeat count; the block at the end decides whether this
// poll latches a code.
TIMER_CALLBACK(ay3600_poll)
{
	(void)param;
	ay3600_state *kbd = static_cast<ay3600_state *>(ptr);

	// The presence of the repeat port marks the ][ keyboard and so also selects its code table and
	// its RESET rule.
	const bool ii_keyboard = has_port(machine, "keyb_repeat");
	// Zero makes each poll with a key down emit; all ones is too large to count down in practice,
	// so there is no automatic repeat. A new key still comes through once, since the matrix loop
	// sets the count back to 80.
	if (ii_keyboard)
		kbd->repeat = (read_port(machine, "keyb_repeat") & 1) ? 0 : ~uint32_t(0);

	// modifiers, from the special keys and the joystick buttons alike
	const uint32_t special = read_port(machine, "keyb_special");
	// Only the shared modifier bits take in the joystick buttons; RESET below is tested on the
	// special keys alone.
	const uint32_t mods = special | read_port(machine, "joystick_buttons");
	const bool caps = (mods & 0x01) != 0;
	int column = 0;
	uint8_t keymod = caps ? AY3600_MOD_CAPSLOCK : 0;
	set_led_status(machine, 1, caps);
	// Either shift bit will do. Shift adds 2 to the column and control adds 1, so both together
	// select column 3.
	if (mods & 0x06)
	{
		keymod |= AY3600_MOD_SHIFT;
		column |= 2;
	}
	const bool control = (mods & 0x08) != 0;
	if (control)
	{
		keymod |= AY3600_MOD_CONTROL;
		column |= 1;
	}
	if (mods & 0x10)
		keymod |= AY3600_MOD_OPENAPPLE;
	if (mods & 0x20)
		keymod |= AY3600_MOD_SOLIDAPPLE;
	// The KEYCODE and KEYPAD flags are carried over here because the matrix scan renews them
	// later. A poll that ends at the RESET return leaves them as they were.
	kbd->keymod = uint8_t(keymod | (kbd->keymod & (AY3600_MOD_KEYCODE | AY3600_MOD_KEYPAD)));

	// RESET: with Control on the //e keyboards and with the ][+ DIP at "CTRL-RESET"
	const bool has_dip = has_port(machine, "reset_dip");
	// A DIP port decides by its value. Without one, the ][ keyboard resets on the key alone and
	// the //e needs Control as well.
	const bool need_control = has_dip ? read_port(machine, "reset_dip") != 0 : !ii_keyboard;
	if ((special & 0x80) && (control || !need_control))
	{
		// The flag lets the line be asserted once per hold instead of on each poll.
		if (!kbd->reset_asserted)
		{
			kbd->reset_asserted = true;
			running_device *cpu = machine_find_device(machine, "maincpu");
			if (cpu != nullptr)
				cpu_queue_input_line(cpu, RESET_LINE, ASSERT_LINE);
		}
		// While RESET is held the matrix is not scanned, so the hold counters and the latched code
		// stay as they are.
		return;
	}
	// Reached when RESET is let go, or when Control is let go where it is needed. The CPU line is
	// released before the soft reset is scheduled, and the poll then goes on to the matrix.
	if (kbd->reset_asserted)
	{
		kbd->reset_asserted = false;
		running_device *cpu = machine_find_device(machine, "maincpu");
		if (cpu != nullptr)
			cpu_queue_input_line(cpu, RESET_LINE, CLEAR_LINE);
		machine_schedule_soft_reset(machine);
	}

	// the matrix, in row and bit order: the last new key wins
	const key_table &table = ii_keyboard ? ii_keys : iie_keys[caps ? 1 : 0];
	const int rows = has_port(machine, "keypad_1") ? 9 : 7;
	kbd->keymod &= uint8_t(~AY3600_MOD_KEYPAD);
	bool any_down = false;
	for (int row = 0; row < rows; row++)
	{
		const uint32_t bits = read_port(machine, row_tags[row]);
		for (int bit = 0; bit < 8; bit++)
		{
			const int key = row * 8 + bit;
			uint32_t &counter = kbd->counters[key];
			if (!(bits & (1u << bit)))
			{
				// A released key must return to 0, or its next press would not count as new.
				counter = 0;
				continue;
			}
			any_down = true;
			if (counter < HOLD_LIMIT)
				counter++;
			// The normal column names the key whatever the modifiers, so pressing shift during a
			// hold does not make a new key. Keys with the same normal code share an identity, such
			// as 5 on the main block and on the //e keypad (0x35).
			const int identity = table.code[key][0];
			if (counter == 1 && identity != kbd->last_key)
			{
				kbd->last_key = identity;
				kbd->last_code = table.code[key][column];
				// The block after the loop lowers this to 79 in the same poll, which emits the new
				// key at once.
				kbd->repeat = REPEAT_START;
			}
			if (row == 8)
				kbd->keymod |= AY3600_MOD_KEYPAD;
		}
	}

	// Cleared before the emission below, so that the flag holds for this poll only.
	kbd->keymod &= uint8_t(~AY3600_MOD_KEYCODE);
	if (any_down)
	{
		// emitted at once (80 -> 79), again 79 polls later, then every poll
		if (kbd->repeat == 0)
			emit(kbd);
		else
		{
			// Once the count is 0 it is no longer lowered, so it cannot wrap and later polls keep
			// emitting.
			kbd->repeat--;
			if (kbd->repeat == REPEAT_START - 1 || kbd->repeat == 0)
				emit(kbd);
		}
		kbd->anykey = kbd->last_emitted == kbd->last_key;
	}
	else
	{
		kbd->repeat = REPEAT_START;
		// 255 lies outside the 7-bit codes of the tables, so the next press always differs from
		// it.
		kbd->last_key = kbd->last_code = 255;
		kbd->anykey = kbd->last_emitted == 255;
	}
}

/* ----- natural keyboard ----- */

// The natural keyboard's callbacks carry no machine: they type into the
// encoder of the running machine.
ay3600_state *natural_kbd;

// The cursor keys become the codes that the matrix gives for them. Other characters outside ASCII
// become 0.
uint8_t natural_code(unicode_char ch)
{
	switch (ch)
	{
		case UCHAR_KEY(LEFT):  return 0x08;
		case UCHAR_KEY(RIGHT): return 0x15;
		case UCHAR_KEY(UP):    return 0x0b;
		case UCHAR_KEY(DOWN):  return 0x0a;
		default:               return ch < 0x80 ? uint8_t(ch) : 0;
	}
}

// Takes one character; refused while the last one is still unread.
int natural_queue_chars(const unicode_char *text, size_t count)
{
	// The result is the number of characters taken, at most one per call; the strobe has to be
	// cleared before the next is accepted.
	if (natural_kbd == nullptr || count == 0 || natural_kbd->strobe)
		return 0;
	// This writes the latch directly. The matrix state, the repeat count and the any-key line do
	// not change.
	natural_kbd->keydata = natural_code(text[0]);
	natural_kbd->strobe = 1;
	return 1;
}

int natural_accept_char(unicode_char ch)
{
	// Accepts just what natural_code can turn into a nonzero code; character 0 is refused.
	return (ch >= 1 && ch < 0x80) || ch == UCHAR_KEY(LEFT) || ch == UCHAR_KEY(RIGHT) || ch == UCHAR_KEY(UP) ||
	       ch == UCHAR_KEY(DOWN);
}

void ay3600_exit(running_machine *)
{
	// The encoder record belongs to the host, so the pointer must not outlive the running machine.
	natural_kbd = nullptr;
}

/* ----- the bare encoder ----- */

const int X_LINES = 9, Y_LINES = 10;

void set_output(ay3600_state *kbd, void (*w)(running_machine *, int), int level)
{
	if (w != nullptr)
		w(kbd->machine, level);
}

TIMER_CALLBACK(ay3600_scan)
{
	(void)param;
	(void)machine;
	ay3600_state *kbd = static_cast<ay3600_state *>(ptr);
	const ay3600_interface *intf = kbd->intf;
	int down = -1;
	// The search ends at the first key in X, then Y order. Without an x_r routine the loop does
	// not run and no key is down.
	for (int x = 0; x < X_LINES && down < 0 && intf->x_r != nullptr; x++)
	{
		const uint32_t keys = intf->x_r(kbd->machine, x);
		for (int y = 0; y < Y_LINES; y++)
			if (keys & (1u << y))
			{
				// X 3 and Y 4 give 34. The highest value is 8 x 10 + 9 = 89, which stays below the
				// control flag in bit 7.
				down = x * Y_LINES + y;
				break;
			}
	}
	// Only a change of key goes further, so pressing shift or control during a hold leaves the
	// code alone.
	if (down == kbd->key_down)
		return;
	kbd->key_down = down;
	if (down < 0)
	{
		// The code in b is kept after release; only the two lines drop.
		kbd->data_ready = 0;
		set_output(kbd, intf->any_key_w, 0);
		set_output(kbd, intf->data_ready_w, 0);
		return;
	}
	const bool control = intf->control_r != nullptr && intf->control_r(kbd->machine);
	const bool shift = intf->shift_r != nullptr && intf->shift_r(kbd->machine);
	// Key 34 (0x22) with shift gives 0x122.
	kbd->b = down | (control ? 0x80 : 0) | (shift ? 0x100 : 0);
	kbd->data_ready = 1;
	// The code is stored before the outputs are called, so a handler that reads it back sees the
	// new key. Moving straight from one key to another sends level 1 again with no 0 between.
	set_output(kbd, intf->any_key_w, 1);
	set_output(kbd, intf->data_ready_w, 1);
}

} // namespace

void ay3600_init(running_machine *machine, ay3600_state *kbd)
{
	kbd->machine = machine;
	// The array comes zeroed from the machine's pool, so no key starts out as held.
	kbd->counters = resource_pool_alloc_array_clear<uint32_t>(machine, COUNTERS, __FILE__, __LINE__);
	kbd->keydata = 0;
	kbd->strobe = 0;
	kbd->anykey = 0;
	kbd->keymod = AY3600_MOD_CAPSLOCK;
	kbd->repeat = REPEAT_START;
	kbd->last_key = 255;
	kbd->last_code = 255;
	kbd->last_emitted = 0;
	kbd->reset_asserted = false;
	// the latch, the repeat and the hold counters travel with save states
	const struct
	{
		const char *name;
		void *data;
		uint32_t size, count;
	} items[] = {
		{ "keydata", &kbd->keydata, sizeof(kbd->keydata), 1 },
		{ "strobe", &kbd->strobe, sizeof(kbd->strobe), 1 },
		{ "anykey", &kbd->anykey, sizeof(kbd->anykey), 1 },
		{ "keymod", &kbd->keymod, sizeof(kbd->keymod), 1 },
		{ "repeat", &kbd->repeat, sizeof(kbd->repeat), 1 },
		{ "last_key", &kbd->last_key, sizeof(kbd->last_key), 1 },
		{ "last_code", &kbd->last_code, sizeof(kbd->last_code), 1 },
		{ "last_emitted", &kbd->last_emitted, sizeof(kbd->last_emitted), 1 },
		{ "reset_asserted", &kbd->reset_asserted, sizeof(kbd->reset_asserted), 1 },
		{ "counters", kbd->counters, sizeof(kbd->counters[0]), COUNTERS },
	};
	for (const auto &i : items)
		state_register_entry(machine, "ay3600", nullptr, 0, i.name, i.data, i.size, i.count, __FILE__, __LINE__);
	// ay3600_keydata_r and ay3600_anykey_clear shift these values into bit 7, so they must be 0 or
	// 1.
	state_require_bool(machine, kbd->strobe, "the ay3600's strobe");
	state_require_bool(machine, kbd->anykey, "the ay3600's any-key line");
	state_require_bool(machine, kbd->reset_asserted, "the ay3600's reset line");

	kbd->poll_timer = timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 60), kbd, 0, ay3600_poll,
	                                    __FILE__, __LINE__, "AY3600_poll");
	set_led_status(machine, 1, 1);

	// There is one such pointer, so the encoder initialised last receives the typed text.
	natural_kbd = kbd;
	inputx_setup_natural_keyboard(natural_queue_chars, natural_accept_char, nullptr);
	add_exit_callback(machine, ay3600_exit);
}

uint8_t ay3600_keydata_r(ay3600_state *kbd)
{
	// Reading here leaves the strobe set. With A latched as 0x41 it gives 0xc1 until the strobe is
	// cleared, then 0x41.
	return uint8_t(kbd->strobe << 7 | kbd->keydata);
}

uint8_t ay3600_anykey_clear(ay3600_state *kbd)
{
	// Only the strobe is cleared; the code stays in the latch and is returned with the any-key
	// line in bit 7.
	kbd->strobe = 0;
	return uint8_t(kbd->keydata | kbd->anykey << 7);
}

uint8_t ay3600_keymod_r(ay3600_state *kbd)
{
	return kbd->keymod;
}

void ay3600_start(running_machine *machine, ay3600_state *kbd, const ay3600_interface *intf)
{
	*kbd = ay3600_state{};
	kbd->machine = machine;
	kbd->intf = intf;
	// Zero would stand for the key at X 0, Y 0, so "none" has to be set after the record is
	// cleared.
	kbd->key_down = -1;
	state_register_entry(machine, "ay3600", nullptr, 0, "b", &kbd->b, sizeof(kbd->b), 1, __FILE__, __LINE__);
	state_register_entry(machine, "ay3600", nullptr, 0, "data_ready", &kbd->data_ready, sizeof(kbd->data_ready), 1,
	                     __FILE__, __LINE__);
	state_register_entry(machine, "ay3600", nullptr, 0, "key_down", &kbd->key_down, sizeof(kbd->key_down), 1,
	                     __FILE__, __LINE__);
	state_require_bool(machine, kbd->data_ready, "the ay3600's data ready line");
	state_require_range(machine, kbd->key_down, -1, X_LINES * Y_LINES - 1, "the ay3600's key down");
	const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / 60);
	kbd->poll_timer = timer_alloc(machine, ay3600_scan, kbd, __FILE__, __LINE__, "AY3600_scan");
	// The first scan comes one full period after the start, not at once.
	timer_arm(kbd->poll_timer, period, 0, period);
}

int ay3600_b_r(ay3600_state *kbd)
{
	return kbd->b;
}
