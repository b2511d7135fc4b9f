// kay_kbd.cpp - the Kaypro keyboard unit: the frame scan of the key matrix,
// the code queue, auto-repeat, the key click and the beeps.
#include "drux/machine/kay_kbd.h"
#include "drux/drivers/kaypro.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/output.h"
#include "emu/sound/beep.h"
#include "emu/timer.h"

namespace {

// Rows 0-6 of layers 0 (plain), 1 (shift), 2 (control) and 3 (both), rows
// 7-9 of every layer.
// clang-format off
constexpr uint8_t plain[7][8] = {
	{ 0x1b, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37 },
	{ 0x38, 0x39, 0x30, 0x2d, 0x3d, 0x60, 0x08, 0x09 },
	{ 0x71, 0x77, 0x65, 0x72, 0x74, 0x79, 0x75, 0x69 },
	{ 0x6f, 0x70, 0x5b, 0x5d, 0x0d, 0x7f, 0x00, 0x00 },
	{ 0x61, 0x73, 0x64, 0x66, 0x67, 0x68, 0x6a, 0x6b },
	{ 0x6c, 0x3b, 0x27, 0x5c, 0x00, 0x7a, 0x78, 0x63 },
	{ 0x76, 0x62, 0x6e, 0x6d, 0x2c, 0x2e, 0x2f, 0x00 },
};
constexpr uint8_t shifted[7][8] = {
	{ 0x1b, 0x21, 0x40, 0x23, 0x24, 0x25, 0x5e, 0x26 },
	{ 0x2a, 0x28, 0x29, 0x5f, 0x2b, 0x7e, 0x08, 0x09 },
	{ 0x51, 0x57, 0x45, 0x52, 0x54, 0x59, 0x55, 0x49 },
	{ 0x4f, 0x50, 0x7b, 0x7d, 0x0d, 0x7f, 0x00, 0x00 },
	{ 0x41, 0x53, 0x44, 0x46, 0x47, 0x48, 0x4a, 0x4b },
	{ 0x4c, 0x3a, 0x22, 0x7c, 0x00, 0x5a, 0x58, 0x43 },
	{ 0x56, 0x42, 0x4e, 0x4d, 0x3c, 0x3e, 0x3f, 0x00 },
};
// Control turns a letter into its low five bits: 0x71 becomes 0x11.
constexpr uint8_t control[7][8] = {
	{ 0x1b, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37 },
	{ 0x38, 0x39, 0x30, 0x2d, 0x3d, 0x60, 0x08, 0x09 },
	{ 0x11, 0x17, 0x05, 0x12, 0x14, 0x19, 0x15, 0x09 },
	{ 0x0f, 0x10, 0x1b, 0x1d, 0x0d, 0x7f, 0x00, 0x00 },
	{ 0x01, 0x13, 0x04, 0x06, 0x07, 0x08, 0x0a, 0x0b },
	{ 0x0c, 0x3b, 0x27, 0x1c, 0x00, 0x1a, 0x18, 0x03 },
	{ 0x16, 0x02, 0x0e, 0x0d, 0x2c, 0x2e, 0x2f, 0x00 },
};
// The 0x00 at row 0, bit 2 is a real code, while the other zeros here mean that the key sends
// nothing. kay_kbd_interrupt tells them apart by position.
constexpr uint8_t control_shift[7][8] = {
	{ 0x1b, 0x21, 0x00, 0x23, 0x24, 0x25, 0x1e, 0x26 },
	{ 0x2a, 0x28, 0x29, 0x1f, 0x2b, 0x7e, 0x08, 0x09 },
	{ 0x11, 0x17, 0x05, 0x12, 0x14, 0x19, 0x15, 0x09 },
	{ 0x0f, 0x10, 0x1b, 0x1d, 0x0d, 0x7f, 0x00, 0x00 },
	{ 0x01, 0x13, 0x04, 0x06, 0x07, 0x08, 0x0a, 0x0b },
	{ 0x0c, 0x3a, 0x22, 0x1c, 0x00, 0x1a, 0x18, 0x03 },
	{ 0x16, 0x02, 0x0e, 0x0d, 0x2c, 0x2e, 0x2f, 0x00 },
};
// line feed, space, the keypad, the arrows
constexpr uint8_t common[3][8] = {
	{ 0x0a, 0x20, 0xe4, 0xd3, 0xc3, 0xb2, 0xb1, 0xc0 },
	{ 0xc1, 0xc2, 0xd0, 0xd1, 0xd2, 0xe1, 0xe2, 0xe3 },
	{ 0xf1, 0xf2, 0xf3, 0xf4, 0x00, 0x00, 0x00, 0x00 },
};
// clang-format on

struct code_table
{
	// 8 layers x 10 rows x 8 bits, indexed by (row + 10 * layer) * 8 + bit.
	uint8_t codes[640];
};

// Runs at compile time. Bits 0 and 1 of the layer pick one of the four matrices and bit 2 is caps
// lock, which changes codes in layer 4 alone; layers 5 to 7 repeat 1 to 3. The index must stay the
// same as the one in kay_kbd_interrupt.
constexpr code_table build_table()
{
	code_table t {};
	for (int layer = 0; layer < 8; layer++)
		for (int row = 0; row < 10; row++)
			for (int bit = 0; bit < 8; bit++)
			{
				uint8_t code = 0;
				if (row >= 7)
					code = common[row - 7][bit];
				else
				{
					switch (layer & 3)
					{
					case 0: code = plain[row][bit]; break;
					case 1: code = shifted[row][bit]; break;
					case 2: code = control[row][bit]; break;
					default: code = control_shift[row][bit]; break;
					}
					// caps lock alone: the letters in upper case
					if (layer == 4 && code >= 0x61 && code <= 0x7a)
						code = uint8_t(code - 0x20);
				}
				t.codes[(row + 10 * layer) * 8 + bit] = code;
			}
	return t;
}

constexpr code_table table = build_table();
static_assert(table.codes[(4 + 10 * 0) * 8 + 0] == 0x61, "a");
static_assert(table.codes[(4 + 10 * 4) * 8 + 0] == 0x41, "A with caps lock");
static_assert(table.codes[(4 + 10 * 2) * 8 + 0] == 0x01, "control A");
static_assert(table.codes[(9 + 10 * 7) * 8 + 3] == 0xf4, "right arrow");

kay_kbd_state *kbd_of(running_machine *machine) { return &kaypro_get_state(machine)->kbd; }

void beepoff_callback(running_machine *machine, void *, int32_t)
{
	kay_kbd_state *k = kbd_of(machine);
	if (k->beeper != nullptr)
		beep_set_state(k->beeper, 0);
	// Bit 2 is set even without a beeper device, so a program waiting for the end of the beep
	// still sees it.
	k->status |= 0x04;
}

// Needs the timer from kay_kbd_init. A new beep re-arms it: a 4 ms click 100 ms into a 400 ms beep
// ends the sound at 104 ms.
void beep(running_machine *machine, int milliseconds)
{
	kay_kbd_state *k = kbd_of(machine);
	k->status &= uint8_t(~0x04);
	if (k->beeper != nullptr)
		beep_set_state(k->beeper, 1);
	// one timer, saved with the state: the beep ends its length after the last command
	timer_arm_once(k->beep_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * milliseconds), 0);
}

uint8_t row_value(kay_kbd_state *k, int row)
{
	// A missing port reads as a row with no key down.
	return k->rows[row] != nullptr ? uint8_t(input_port_read_direct(k->rows[row])) : 0;
}

} // anonymous namespace

void kay_kbd_init(running_machine *machine)
{
	// Allocated here and not in kay_kbd_start, which runs again at each reset.
	kbd_of(machine)->beep_timer = timer_alloc(machine, beepoff_callback, nullptr, __FILE__, __LINE__, "kay_kbd_beepoff");
}

void kay_kbd_start(running_machine *machine)
{
	kay_kbd_state *k = kbd_of(machine);
	output_store_value("led1", 1);
	output_store_value("led1", 0);
	k->beeper = machine_find_device(machine, "beep");
	k->beep_enabled = 1;
	// Bit 2 set means that no beep is sounding; bit 0 must stay clear, because kay_kbd_c_r adds
	// it.
	k->status = 0x14;
	if (k->beeper != nullptr)
	{
		beep_set_state(k->beeper, 0);
		beep_set_frequency(k->beeper, 950);
	}
	k->fifo_head = k->fifo_tail = 0;
	static const char *const tags[10] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4",
		                                  "ROW5", "ROW6", "ROW7", "ROW8", "ROW9" };
	for (int i = 0; i < 10; i++)
		k->rows[i] = input_port_by_tag(machine, tags[i]);
}

void kay_kbd_put(running_machine *machine, uint8_t code)
{
	kay_kbd_state *k = kbd_of(machine);
	// The slot at the tail is free, because equal indices mean empty and one of the 16 slots is
	// kept unused. With head 0 and tail 15, the code lands in slot 15, the tail wraps to 0 and
	// meets the head, and so it is put back to 15.
	k->fifo[k->fifo_tail] = code;
	k->fifo_tail = (k->fifo_tail + 1) & 15;
	if (k->fifo_tail == k->fifo_head)
	{
		// full: the code is dropped
		k->fifo_tail = (k->fifo_tail - 1) & 15;
		if (k->beep_enabled)
			beep(machine, 400);
	}
	else if (k->beep_enabled)
		beep(machine, 4);
}

uint8_t kay_kbd_c_r(running_machine *machine)
{
	kay_kbd_state *k = kbd_of(machine);
	// 0x14 becomes 0x15 with a code waiting; during a beep the pair is 0x10 and 0x11.
	return uint8_t(k->status + (k->fifo_head != k->fifo_tail ? 1 : 0));
}

uint8_t kay_kbd_d_r(running_machine *machine)
{
	kay_kbd_state *k = kbd_of(machine);
	// An empty queue gives the same 0 as a queued 0x00; the status bit tells them apart.
	if (k->fifo_head == k->fifo_tail)
		return 0;
	const uint8_t code = k->fifo[k->fifo_head];
	k->fifo_head = (k->fifo_head + 1) & 15;
	return code;
}

void kay_kbd_d_w(running_machine *machine, uint8_t data)
{
	kay_kbd_state *k = kbd_of(machine);
	// The highest set bit among 4 to 0 wins: 0x18 enables beeps, and 0x06 beeps for 400 ms.
	if (data & 0x10)
		k->beep_enabled = 1;
	else if (data & 0x08)
		k->beep_enabled = 0;
	else if (k->beep_enabled)
	{
		if (data & 0x04)
			beep(machine, 400);
		else if (data & 0x02)
			beep(machine, 200);
		else if (data & 0x01)
			beep(machine, 4);
	}
}

void kay_kbd_interrupt(running_device *device)
{
	running_machine *machine = device->machine;
	kay_kbd_state *k = kbd_of(machine);
	// A key that sends a code starts the counter at 30, so the first repeat comes 30 scans after
	// the press. Reaching 0 sets the reload to 4; the next scan loads it and four more count it
	// down, so later repeats are 5 scans apart.
	if (k->repeat_counter != 0)
	{
		if (--k->repeat_counter == 0)
			k->repeat_reload = 4;
	}
	else if (k->repeat_reload != 0)
		k->repeat_counter = k->repeat_reload;

	int r = 9;
	uint8_t now = 0;
	// Stops at the first changed row, from 9 down. Other changed rows still differ from prev_rows
	// and are found by later scans, one row per scan.
	for (; r >= 0; r--)
	{
		now = row_value(k, r);
		if (now != k->prev_rows[r])
			break;
	}
	if (r < 0)
	{
		// Repeats while the last key's bit is still held. Keys without a code leave last_key at 0
		// and do not repeat.
		if (k->last_key != 0 && (k->prev_rows[k->last_row] & k->last_mask) != 0 && k->repeat_counter == 0)
			kay_kbd_put(machine, k->last_key);
		return;
	}
	const uint8_t diff = now ^ k->prev_rows[r];
	// Any change in the matrix, even the release of another key, ends the current repeat.
	k->repeat_reload = 0;
	k->last_mask = 0;
	k->last_key = 0;
	k->last_row = r;
	// prev_rows still holds the old state here, so an old bit of 0 means that caps lock has just
	// gone on.
	if (r == 3 && diff == 0x80)
		output_store_value("led1", (k->prev_rows[3] & 0x80) ? 0 : 1);
	// Nothing newly pressed: the releases are recorded in one go and no code is sent.
	if ((now & diff) == 0)
		k->prev_rows[r] = now;
	else
	{
		// The modifiers come from prev_rows, so one counts only after an earlier scan has recorded
		// it.
		const int shift = ((k->prev_rows[5] & 0x10) || (k->prev_rows[6] & 0x80)) ? 1 : 0;
		const int ctrl = (k->prev_rows[3] & 0x40) ? 1 : 0;
		const int caps = (k->prev_rows[3] & 0x80) ? 1 : 0;
		const int layer = shift + 2 * ctrl + 4 * caps;
		int n = 0;
		// Ends because the row differs, so diff has at least one bit set.
		while (((diff >> n) & 1) == 0)
			n++;
		k->last_mask = uint8_t(1 << n);
		// Shift with row 2, bit 0 gives (2 + 10) * 8 + 0 = 96, which holds 0x51.
		k->last_key = table.codes[(r + 10 * layer) * 8 + n];
		if (k->last_key != 0)
		{
			k->repeat_reload = 30;
			kay_kbd_put(machine, k->last_key);
		}
		else if (r == 0 && diff == 0x04)
			kay_kbd_put(machine, 0x00);
		// Records just this bit. If bits 1 and 2 go down together, bit 1 is handled now and bit 2
		// still shows as a change at the next scan.
		k->prev_rows[r] |= uint8_t(now & (1 << n));
	}
	k->repeat_counter = k->repeat_reload;
}
