// ti99_4x.cpp - the TI-99 console: the 8-bit bus with its wait states, the
// GROM port, the sound, video and speech ports, the TMS9901 wiring of the
// keyboard, joysticks, mouse, IR handsets and cassettes, and the machine
// start and reset of the family.
#include "drux/machine/ti99_4x.h"

#include "drux/machine/ti99_8.h"
#include "drux/machine/ti99_evpc.h"

#include "drux/devices/cassette.h"
#include "drux/machine/ti99_hsgpl.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/tms9901.h"
#include "emu/sound/sn76496.h"
#include "emu/sound/spchrom.h"
#include "emu/sound/tms5220.h"
#include "emu/timer.h"
#include "emu/video/tms9928a.h"
#include "emu/video/v9938.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Joins the cpu to its byte-wide devices and to the pins of the TMS9901. ti99_console carries the
// state shared by the functions here, and dev holds the device pointers that ti99_machine_start
// looks up, so start must run before reset and before the bus is used. Bus handlers charge wait
// states, then pass one byte, held in the high half of the word, to a chip or to an optional hook.
// Output pins of the 9901 select a keyboard column, which its read callbacks then sample. The
// vertical blank gathers mouse motion and starts handset messages; column changes and acknowledge
// writes consume them.
ti99_console_state ti99_console;

namespace {

// Looked up by tag once in ti99_machine_start. A pointer stays null when the machine has no such
// device, so users of the sound, cassette and 9901 pointers test them first.
struct console_devices
{
	running_device *cpu;
	running_device *tms9901;
	running_device *sound;
	running_device *speech;
	running_device *cassette1;
	running_device *cassette2;
	emu_timer *handset_ack_timer;
};
console_devices dev;

// Slows the access by taking the cycles out of what the cpu has left to run. There is no null
// test, so the cpu must have been found before any bus handler runs.
inline void wait_states(int cycles) { cpu_adjust_remaining_cycles(dev.cpu, -cycles); }

void set_int_line(running_machine *, int n, int state)
{
	if (dev.tms9901 != nullptr)
		tms9901_set_int_line(dev.tms9901, n, state);
}

// One access to the GROM port: bit 1 of port_offset picks the address register, otherwise it is
// data. Data comes through a one-byte prefetch, so the address counter runs one ahead. Writing 12h
// then 34h loads the buffer from 1234h and leaves 1235h; the next data read returns that buffered
// byte and refetches from 1235h.
uint16_t grom_access(running_machine *machine, offs_t port_offset, bool write, uint8_t data)
{
	ti99_console_state &c = ti99_console;
	if (port_offset & 2)
	{
		if (!write)
		{
			if (c.hooks.cart_grom_r != nullptr)
				c.hooks.cart_grom_r(machine, port_offset);
			// Reading the address breaks off a half-written one, so the next address write counts
			// as the high byte again.
			c.grom_waddr_lsb = false;
			uint8_t v;
			// The address comes out high byte first, then low, with grom_raddr_lsb remembering
			// which is due. After loading 1234h the two reads give 12h and 35h, because of the
			// prefetch.
			if (!c.grom_raddr_lsb)
			{
				v = uint8_t(c.grom_address >> 8);
				c.grom_raddr_lsb = true;
			}
			else
			{
				v = uint8_t(c.grom_address);
				c.grom_raddr_lsb = false;
			}
			return v;
		}
		if (c.hooks.cart_grom_w != nullptr)
			c.hooks.cart_grom_w(machine, port_offset, data);
		if (!c.grom_waddr_lsb)
		{
			// Only the high byte changes and nothing is fetched yet; the fetch waits for the low
			// byte, which falls through to the data path below.
			c.grom_address = uint16_t((data << 8) | (c.grom_address & 0xff));
			c.grom_waddr_lsb = true;
			return 0;
		}
		c.grom_address = uint16_t((c.grom_address & 0xff00) | data);
		// and the prefetch of the byte there, as a data read
	}
	const uint16_t a = c.grom_address;
	// The old buffer is the result and is taken before the refill. Swapping the two steps would
	// return the byte one address too far on.
	uint8_t v = c.grom_buffer;
	if (a < 0x6000 && c.console_grom != nullptr)
		c.grom_buffer = c.console_grom[a];
	if (c.hooks.cart_grom_r != nullptr)
	{
		// The hook is called for every data access and completed address load, even below 6000h,
		// where its answer is dropped. Clearing the low two bits makes it a data access even when
		// an address write led here.
		const uint8_t cart = c.hooks.cart_grom_r(machine, port_offset & ~3u);
		if (a >= 0x6000)
			v = cart;
	}
	// The count wraps inside its 2000h block because the top three bits are kept: 1FFFh is
	// followed by 0000h and 3FFFh by 2000h.
	c.grom_address = uint16_t(((a + 1) & 0x1fff) | (a & 0xe000));
	c.grom_raddr_lsb = false;
	c.grom_waddr_lsb = false;
	return v;
}

/* ----- keyboard, mouse and handset ----- */

// The joystick-2 column, where the mouse sits; the column before it is its
// partner.
int mouse_column()
{
	switch (ti99_console.model)
	{
		case TI99_MODEL_4: return 6;
		case TI99_MODEL_8: return 15;
		default: return 7;
	}
}

bool mouse_column_is(int column) { return column == mouse_column(); }

// The Mechatronics mouse: its step of -4 to +3 as step - 1 in three bits,
// latched from the axis accumulator.
int mouse_latch(int32_t &acc)
{
	if (acc < -4)
	{
		acc += 4;
		return 3;
	}
	if (acc >= 4)
	{
		acc -= 3;
		return 2;
	}
	const int code = int((acc - 1) & 7);
	acc = 0;
	return code;
}

// The order of column selections clocks the mouse. Going from the partner to the mouse column
// latches an axis, and going back flips the axis, so partner, mouse, partner, mouse reads X and
// then Y. Selecting the mouse column twice running latches once. Any other column returns to X.
void mouse_select(int column)
{
	ti99_console_state &c = ti99_console;
	const int mouse = mouse_column();
	const int partner = mouse - 1;
	if (column == mouse)
	{
		if (c.mouse_last_column == partner)
		{
			if (c.mouse_toggle == 0)
				c.mouse_code_x = mouse_latch(c.mouse_acc_x);
			else
				c.mouse_code_y = mouse_latch(c.mouse_acc_y);
		}
		c.mouse_last_column = mouse;
	}
	else if (column == partner)
	{
		if (c.mouse_last_column == mouse)
			c.mouse_toggle ^= 1;
		c.mouse_last_column = partner;
	}
	else
		c.mouse_toggle = 0;
}

// Each 16-bit port holds two columns, the even one in the low byte: column 5 is the high byte of
// KEY2. A missing port reads as all ones, the state with no key down.
uint8_t keyboard_byte(running_machine *machine, int column)
{
	static const char *const ports[4] = { "KEY0", "KEY1", "KEY2", "KEY3" };
	const uint32_t word = input_port_read_by_tag_or_default(machine, ports[(column >> 1) & 3], 0xffff);
	return uint8_t((column & 1) ? word >> 8 : word);
}

// Rows 0-4 of the selected column, moved to bits 3-7; ti99_keyboard_high_r gives rows 5-7. The
// special cases come in order, each working on the result of the one before: handset nibble,
// mouse, then alpha lock.
uint8_t ti99_keyboard_low_r(running_device *device, offs_t)
{
	ti99_console_state &c = ti99_console;
	running_machine *machine = device->machine;
	const int column = c.kbd_column;
	uint8_t v = uint8_t(keyboard_byte(machine, column) << 3);
	// On the 99/4, column 7 reads the handset instead of keys: the current nibble goes to bits 3-6
	// and bit 7 stays set.
	if (c.model == TI99_MODEL_4 && column == 7)
		v = uint8_t(0x80 | (c.has_handset ? (c.handset_buf & 0x0f) << 3 : 0));
	if (c.mouse_enabled && mouse_column_is(column))
	{
		const uint32_t buttons = input_port_read_by_tag_or_default(machine, "MOUSE0", 3);
		// The mouse replaces the key rows altogether, with its code in bits 4-6 and its buttons in
		// bits 3 and 7. The buttons read 1 when the port is missing, like released keys.
		v = uint8_t(((c.mouse_toggle ? c.mouse_code_y : c.mouse_code_x) & 7) << 4);
		if (buttons & 1)
			v |= 0x08;
		if (buttons & 2)
			v |= 0x80;
	}
	// The lock pulls bit 7 low whatever column is selected, but only while its output line is 0.
	// Coming after the mouse code, it also overrides the button on that bit.
	if (c.model != TI99_MODEL_4 && c.alpha_lock_line == 0 &&
	    !(input_port_read_by_tag_or_default(machine, "ALPHA", 0x10) & 0x10))
		v &= 0x7f;
	return v;
}

uint8_t ti99_keyboard_high_r(running_device *device, offs_t)
{
	const int column = ti99_console.kbd_column;
	if (column == 7)
		return 7;
	return uint8_t((keyboard_byte(device->machine, column) >> 5) & 7);
}

// The 99/8: one port a column, rows in bits 1-4; CRU bits 6-7 carry port
// bits 0-1, bits 8-10 port bits 2-4. The mouse on column 15 shows its
// buttons on bits 6 and 10 and bit 0 of its code on bits 7 and 9.
uint32_t ti99_8_column(running_machine *machine)
{
	static const char *const ports[16] = { "KEY0", "KEY1", "KEY2",  "KEY3",  "KEY4",  "KEY5",  "KEY6",  "KEY7",
		                                   "KEY8", "KEY9", "KEY10", "KEY11", "KEY12", "KEY13", "KEY14", "KEY15" };
	const ti99_console_state &c = ti99_console;
	if (c.mouse_enabled && mouse_column_is(c.kbd_column))
	{
		const uint32_t buttons = input_port_read_by_tag_or_default(machine, "MOUSE0", 3);
		const uint32_t code = uint32_t(c.mouse_toggle ? c.mouse_code_y : c.mouse_code_x) & 1;
		return (buttons & 1 ? 1u : 0) | code << 1 | code << 3 | (buttons & 2 ? 0x10u : 0);
	}
	return input_port_read_by_tag_or_default(machine, ports[c.kbd_column & 15], 0x1f);
}

uint8_t ti99_8_keyboard_low_r(running_device *device, offs_t) { return uint8_t(ti99_8_column(device->machine) << 6); }
uint8_t ti99_8_keyboard_high_r(running_device *device, offs_t) { return uint8_t((ti99_8_column(device->machine) >> 2) & 7); }

uint8_t ti99_handset_clock_r(running_device *, offs_t)
{
	return ti99_console.has_handset && ti99_console.handset_clock ? 0x02 : 0;
}

uint8_t ti99_cassette_handset_r(running_device *, offs_t)
{
	const ti99_console_state &c = ti99_console;
	uint8_t v = c.handset_buflen == 3 ? 0 : 0x04;
	if (dev.cassette1 != nullptr && cassette_input(dev.cassette1) > 0)
		v |= 0x08;
	return v;
}

// Each column bit arrives as a write of its own, so mouse_select also sees the columns passed on
// the way. Between 6 and 7 just one bit changes and nothing comes between.
void set_column_bit(int bit, int level)
{
	ti99_console_state &c = ti99_console;
	c.kbd_column = level ? (c.kbd_column | (1 << bit)) : (c.kbd_column & ~(1 << bit));
	if (c.mouse_enabled)
		mouse_select(c.kbd_column);
}

void ti99_column_w(running_device *, offs_t offset, uint8_t data) { set_column_bit(int(offset) - 2, data); }
void ti99_8_column_w(running_device *, offs_t offset, uint8_t data) { set_column_bit(int(offset), data); }

void ti99_alpha_lock_w(running_device *, offs_t, uint8_t data)
{
	if (ti99_console.model != TI99_MODEL_4)
		ti99_console.alpha_lock_line = data;
}

void cassette_motor(running_device *cassette, int on)
{
	if (cassette != nullptr)
		cassette_change_state(cassette, on ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
}

void ti99_cassette1_motor_w(running_device *, offs_t, uint8_t data) { cassette_motor(dev.cassette1, data); }
void ti99_cassette2_motor_w(running_device *, offs_t, uint8_t data) { cassette_motor(dev.cassette2, data); }

int cassette_out_level = 0;

void ti99_cassette_out_w(running_device *, offs_t, uint8_t data)
{
	const double level = data ? +1.0 : -1.0;
	if (dev.cassette1 != nullptr)
		cassette_output(dev.cassette1, level);
	// The second recorder gets the signal only on a change of level and only while it is set to
	// record; the first gets every write.
	if (dev.cassette2 != nullptr && data != cassette_out_level &&
	    (cassette_get_state(dev.cassette2) & CASSETTE_MASK_UISTATE) == CASSETTE_RECORD)
		cassette_output(dev.cassette2, level);
	cassette_out_level = data;
}

// The IR handsets of the 99/4: messages of 12 bits, stored inverted and sent
// a nibble at a time, lowest first.
void handset_send(running_machine *machine, uint32_t message)
{
	ti99_console_state &c = ti99_console;
	c.handset_buf = ~message;
	c.handset_clock = 1;
	c.handset_buflen = 3;
	set_int_line(machine, 12, 1);
}

// Turns 0 to 7 into 0, 1, 3, 2, 6, 7, 5, 4, a Gray code in which neighbouring magnitudes differ in
// one bit. A magnitude of 8 would not fit the three bits the message has for it.
int handset_magnitude_code(int m)
{
	if (m >= 4)
		m ^= 3;
	return m ^ ((m >> 1) & 1);
}

// Sends a message only when the stick has moved since the last one, and tells the caller whether
// it did. A missing port reads 7, the centre. handset_last keeps sticks in entries 4-7 and keypads
// in 0-3.
bool poll_joystick(running_machine *machine, int n)
{
	static const char *const ports[8] = { "JOY0", "JOY1", "JOY2", "JOY3", "JOY4", "JOY5", "JOY6", "JOY7" };
	ti99_console_state &c = ti99_console;
	const int x = int(input_port_read_by_tag_or_default(machine, ports[2 * n], 7) & 0x0f);
	const int y = int(input_port_read_by_tag_or_default(machine, ports[2 * n + 1], 7) & 0x0f);
	const uint8_t position = uint8_t(x | (y << 4));
	if (position == c.handset_last[4 + n])
		return false;
	c.handset_last[4 + n] = position;
	c.handset_source = n;
	handset_send(machine, ti99_handset_joystick_message(n, x, y));
	return true;
}

// The 20 keys of each handset run on across the 16-bit ports without gaps, so key 0 of handset 1
// is bit 20, which is bit 4 of KP1.
uint32_t handset_keys(running_machine *machine, int n)
{
	static const char *const ports[5] = { "KP0", "KP1", "KP2", "KP3", "KP4" };
	uint32_t keys = 0;
	for (int i = 0; i < 20; i++)
	{
		const int bit = 20 * n + i;
		const uint32_t port = input_port_read_by_tag_or_default(machine, ports[bit / 16], 0);
		if (port & (1u << (bit % 16)))
			keys |= 1u << i;
	}
	return keys;
}

bool poll_keypad(running_machine *machine, int n)
{
	ti99_console_state &c = ti99_console;
	const uint32_t keys = handset_keys(machine, n);
	const bool shift = (keys & 8) != 0;
	int code = 0;
	// Shift is key 3 and by itself makes no code. Of the other keys the lowest-numbered counts, as
	// its number plus one so that 0 can mean none, and shift adds 20h.
	const uint32_t others = shift ? keys & ~8u : keys;
	if (others != 0)
		code = __builtin_ctz(others) + 1;
	if (shift && code != 0)
		code |= 0x20;
	uint8_t &stored = c.handset_last[n];
	if (stored != 0 && stored != 0x24 && (keys & (1u << (stored & 0x1f))))
	{
		// the key is held: only the shift state may change
		const uint8_t shifted = uint8_t(shift ? stored | 0x20 : stored & ~0x20);
		if (shifted == stored)
			return false;
		stored = shifted;
	}
	else
	{
		if (code == stored)
			return false;
		stored = uint8_t(code);
	}
	c.handset_source = 4 + n;
	// Bit 0 stays clear, which tells a keypad message from a joystick one. Handset 2 with key 4
	// and shift gives code 25h and message 254h.
	handset_send(machine, uint32_t((n << 1) | (stored << 4)));
	return true;
}

// A round over the handsets when nothing is pending; a message none of
// whose nibbles has been read yet is brought up to date from its source.
void handset_poll(running_machine *machine)
{
	const ti99_console_state &c = ti99_console;
	if (c.handset_buflen == 3)
	{
		if (c.handset_source >= 4)
			poll_keypad(machine, c.handset_source - 4);
		else
			poll_joystick(machine, c.handset_source);
		return;
	}
	// With one or two nibbles left the receiver is partway through, and changing the buffer now
	// would mix two messages.
	if (c.handset_buflen != 0)
		return;
	// The round stops at the first handset that sends, as there is room for one message. The
	// others have not updated handset_last, so their changes are still found in a later round.
	for (int n = 0; n < 4; n++)
		if (poll_joystick(machine, n))
			return;
	for (int n = 0; n < 4; n++)
		if (poll_keypad(machine, n))
			return;
}

// Moves on to the next nibble: the clock flips, the buffer shifts and the interrupt drops. The
// last nibble needs no acknowledge; it stands for 1 ms and then this runs again, reaches zero and
// looks for the next message at once.
void ti99_handset_ack_callback(running_machine *machine, void *, int32_t)
{
	ti99_console_state &c = ti99_console;
	c.handset_clock ^= 1;
	c.handset_buf >>= 4;
	c.handset_buflen--;
	set_int_line(machine, 12, 0);
	if (c.handset_buflen == 1)
		timer_arm_once(dev.handset_ack_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000), 0);
	else if (c.handset_buflen == 0)
		handset_poll(machine);
}

void ti99_handset_ack_w(running_device *, offs_t, uint8_t data)
{
	ti99_console_state &c = ti99_console;
	if (!c.has_handset || c.handset_buflen == 0 || data == c.handset_ack)
		return;
	c.handset_ack = data;
	// An acknowledge counts only when it matches the present clock level, so the receiver answers
	// 1 to the first nibble and 0 to the second. The 30 microsecond timer then brings the next
	// nibble.
	if (data == c.handset_clock)
		timer_arm_once(dev.handset_ack_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 30), 0);
}

void ti99_tms9901_interrupt(running_device *, int intreq, int)
{
	if (dev.cpu == nullptr)
		return;
	if (intreq)
		cpu_queue_input_line_vector(dev.cpu, 0, ASSERT_LINE, 1);
	else
		cpu_queue_input_line(dev.cpu, 0, CLEAR_LINE);
}


/* ----- speech ----- */

uint16_t ti99_rspeech_r(address_space *, offs_t, uint16_t)
{
	wait_states(21);
	return uint16_t(tms5220_status_r(dev.speech, 0) << 8);
}

// A write while the speech chip is busy holds the cpu until it is ready, by adding the remaining
// time to the fixed 57 cycles.
void ti99_wspeech_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	wait_states(57);
	wait_states(ti99_speech_busy_cycles(space->machine, dev.speech));
	tms5220_data_w(dev.speech, 0, uint8_t(data >> 8));
}

} // anonymous namespace

// Returns 0 when the ready line reads 0, which here means ready. Otherwise the seconds left are
// split into whole seconds and attoseconds and turned into cycles of the first cpu; at 3 MHz,
// 0.0001 s would be 300 cycles.
int ti99_speech_busy_cycles(running_machine *machine, running_device *speech)
{
	if (!tms5220_ready_line_r(speech))
		return 0;
	const double t = tms5220_time_until_ready(speech);
	const seconds_t whole = seconds_t(t);
	const attotime ready = attotime_make(whole, attoseconds_t((t - double(whole)) * 1e18));
	const int cycles = int(cpu_attotime_to_cycles(machine->firstcpu, ready));
	logerror("time to ready: %f -> %d\n", t, cycles);
	timer_call_once(machine, attotime_zero, nullptr, 0, nullptr, __FILE__, __LINE__, "ti99_speech_sync");
	return cycles;
}

/* ----- the bus ----- */

uint16_t ti99_nop_8_r(address_space *, offs_t, uint16_t)
{
	wait_states(4);
	return 0;
}

void ti99_nop_8_w(address_space *, offs_t, uint16_t, uint16_t) { wait_states(4); }

void ti99_wsnd_w(address_space *, offs_t, uint16_t data, uint16_t)
{
	wait_states(4);
	if (dev.sound != nullptr)
		sn76496_w(dev.sound, 0, uint8_t(data >> 8));
}

uint16_t ti99_rvdp_r(address_space *space, offs_t offset, uint16_t)
{
	wait_states(4);
	// The offset counts words, so even words reach video memory and odd words the register port.
	const uint8_t v = (offset & 1) ? TMS9928A_register_r(space, 0) : TMS9928A_vram_r(space, 0);
	return uint16_t(v << 8);
}

void ti99_wvdp_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	wait_states(4);
	if (offset & 1)
		TMS9928A_register_w(space, 0, uint8_t(data >> 8));
	else
		TMS9928A_vram_w(space, 0, uint8_t(data >> 8));
}

uint16_t ti99_grom_r(address_space *space, offs_t offset, uint16_t)
{
	wait_states(4);
	// The shift turns the word offset back into a byte offset, in which grom_access expects the
	// address port on bit 1.
	return uint16_t(ti99_grom_port_read(space->machine, offset << 1) << 8);
}

void ti99_grom_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	wait_states(4);
	ti99_grom_port_write(space->machine, offset << 1, uint8_t(data >> 8));
}

uint8_t ti99_grom_port_read(running_machine *machine, offs_t port_offset)
{
	// The console's own access is made even when the HSGPL answers, because it moves the address
	// counter on; only its byte is then thrown away.
	const uint8_t v = uint8_t(grom_access(machine, port_offset, false, 0));
	return ti99_console.hsgpl_active ? uint8_t(hsgpl_grom_r(machine, (port_offset & 0x3ff) >> 1) >> 8) : v;
}

void ti99_grom_port_write(running_machine *machine, offs_t port_offset, uint8_t data)
{
	grom_access(machine, port_offset, true, data);
	if (ti99_console.hsgpl_active)
		hsgpl_grom_w(machine, (port_offset & 0x3ff) >> 1, uint16_t(data << 8));
}

// The wait cycles are charged whether or not a hook is set, and an absent hook reads as 0. The
// cartridge space works the same way, while the CRU handlers further down charge nothing.
uint16_t ti99_4x_peb_space_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	wait_states(4);
	return ti99_console.hooks.peb_r != nullptr ? ti99_console.hooks.peb_r(space, offset, mem_mask) : 0;
}

void ti99_4x_peb_space_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	wait_states(4);
	if (ti99_console.hooks.peb_w != nullptr)
		ti99_console.hooks.peb_w(space, offset, data, mem_mask);
}

uint16_t ti99_cart_space_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	wait_states(4);
	return ti99_console.hooks.cart_r != nullptr ? ti99_console.hooks.cart_r(space, offset, mem_mask) : 0;
}

void ti99_cart_space_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	wait_states(4);
	if (ti99_console.hooks.cart_w != nullptr)
		ti99_console.hooks.cart_w(space, offset, data, mem_mask);
}

uint8_t ti99_cart_cru_r(address_space *space, offs_t offset)
{
	return ti99_console.hooks.cart_cru_r != nullptr ? ti99_console.hooks.cart_cru_r(space, offset) : 0;
}

void ti99_cart_cru_w(address_space *space, offs_t offset, uint8_t data)
{
	if (ti99_console.hooks.cart_cru_w != nullptr)
		ti99_console.hooks.cart_cru_w(space, offset, data);
}

uint8_t ti99_peb_cru_r(address_space *space, offs_t offset)
{
	return ti99_console.hooks.peb_cru_r != nullptr ? ti99_console.hooks.peb_cru_r(space, offset) : 0;
}

void ti99_peb_cru_w(address_space *space, offs_t offset, uint8_t data)
{
	if (ti99_console.hooks.peb_cru_w != nullptr)
		ti99_console.hooks.peb_cru_w(space, offset, data);
}

const tms5220_interface ti99_speech_interface = { DEVCB_NULL, speech_rom_read, speech_rom_load_address,
	                                              speech_rom_read_and_branch };

void ti99_peb_inta(running_machine *machine, int state) { set_int_line(machine, 1, state); }

void ti99_vdp_interrupt(running_machine *machine, int state) { set_int_line(machine, 2, state); }

/* ----- TMS9901 wiring ----- */

const tms9901_interface ti99_4x_tms9901_interface = {
	0x1006,
	{ ti99_keyboard_low_r, ti99_keyboard_high_r, ti99_handset_clock_r, ti99_cassette_handset_r },
	{ ti99_handset_ack_w, nullptr, ti99_column_w, ti99_column_w, ti99_column_w, ti99_alpha_lock_w,
	  ti99_cassette1_motor_w, ti99_cassette2_motor_w, nullptr, ti99_cassette_out_w },
	ti99_tms9901_interrupt,
	3000000.0,
};

// The column writes sit on outputs 0-3, so ti99_8_column_w uses the offset as the bit number,
// whereas the other table has them on 2-4 and ti99_column_w subtracts 2.
const tms9901_interface ti99_8_tms9901_interface = {
	0x1006,
	{ ti99_8_keyboard_low_r, ti99_8_keyboard_high_r, ti99_handset_clock_r, ti99_cassette_handset_r },
	{ ti99_8_column_w, ti99_8_column_w, ti99_8_column_w, ti99_8_column_w, ti99_8_crus_w, nullptr,
	  ti99_cassette1_motor_w, nullptr, nullptr, ti99_cassette_out_w },
	ti99_tms9901_interrupt,
	10738635.0 / 4,
};

// Bit 0 marks a joystick, then come the handset in bits 1-2, X magnitude in 3-5 and sign in 6, Y
// magnitude in 7-9 and sign in 10. A sign bit is set for 7 or less, so also at the centre. Handset
// 1 at x 10, y 7 gives 413h. Positions must be 0 to 14 for the magnitudes to fit.
uint32_t ti99_handset_joystick_message(int n, int x, int y)
{
	const int xm = std::abs(x - 7), ym = std::abs(y - 7);
	const int xs = x <= 7 ? 1 : 0, ys = y < 8 ? 1 : 0;
	return uint32_t(1 | (n << 1) | (handset_magnitude_code(xm) << 3) | (xs << 6) | (handset_magnitude_code(ym) << 7) |
	                (ys << 10));
}

void ti99_mouse_poll(running_machine *machine)
{
	ti99_console_state &c = ti99_console;
	c.mouse_enabled = (input_port_read_by_tag_or_default(machine, "HCI", 0) & 1) != 0;
	if (!c.mouse_enabled)
		return;
	const int x = int(input_port_read_by_tag_or_default(machine, "MOUSEX", 0) & 0xff);
	const int y = int(input_port_read_by_tag_or_default(machine, "MOUSEY", 0) & 0xff);
	// The ports are 8-bit counters that wrap, so the shorter way round is taken: from 250 to 2 is
	// -248, which becomes 8.
	const auto delta = [](int now, int last) {
		int d = now - last;
		if (d > 128)
			d -= 256;
		else if (d < -128)
			d += 256;
		return d;
	};
	const int dx = delta(x, c.mouse_last_x), dy = delta(y, c.mouse_last_y);
	c.mouse_last_x = x;
	c.mouse_last_y = y;
	// A step of more than 100 is taken for a jump and dropped, but the new position has already
	// been stored, so the next step is measured from there.
	if (dx >= -100 && dx <= 100)
		c.mouse_acc_x += dx;
	if (dy >= -100 && dy <= 100)
		c.mouse_acc_y += dy;
}

void ti99_vblank_interrupt(running_device *device)
{
	running_machine *machine = device->machine;
	TMS9928A_interrupt(machine);
	ti99_console_state &c = ti99_console;
	if (c.has_handset)
		handset_poll(machine);
	ti99_mouse_poll(machine);
}

/* ----- start and reset ----- */

void ti99_grom_phantom_fill(uint8_t *grom)
{
	// The last 800h bytes of each 2000h slot become the OR of the two blocks before them, so 3800h
	// holds 2800h OR 3000h. The buffer must be writable for all three slots, 6000h bytes.
	for (int slot = 0; slot < 3; slot++)
	{
		uint8_t *g = grom + slot * 0x2000;
		for (int n = 0; n < 0x800; n++)
			g[0x1800 + n] = uint8_t(g[0x0800 + n] | g[0x1000 + n]);
	}
}

void ti99_machine_start(running_machine *machine, const TMS9928A_interface *vdp)
{
	if (vdp != nullptr)
		TMS9928A_configure(vdp);
	// Clears pointers left from an earlier machine before the lookups, so a device this one lacks
	// is null and not stale.
	dev = console_devices{};
	dev.cpu = machine_find_device(machine, "maincpu");
	dev.tms9901 = machine_find_device(machine, "tms9901");
	dev.sound = machine_find_device(machine, "sn76496");
	dev.speech = machine_find_device(machine, "tmc0285");
	if (dev.speech == nullptr)
		dev.speech = machine_find_device(machine, "tms5220");
	dev.cassette1 = machine_find_device(machine, "cassette1");
	if (dev.cassette1 == nullptr)
		dev.cassette1 = machine_find_device(machine, "cassette");   // the 99/8's only one
	dev.cassette2 = machine_find_device(machine, "cassette2");
	dev.handset_ack_timer = timer_alloc(machine, ti99_handset_ack_callback, nullptr, __FILE__, __LINE__,
	                                    "ti99_handset_ack_callback");
	// Called last, when dev is complete, so the hook can already raise interrupt lines.
	if (ti99_console.hooks.start != nullptr)
		ti99_console.hooks.start(machine);
}

// Reads the configuration ports first, then installs handlers, then runs the hooks, so a reset
// hook finds the options and the memory type already settled. The model and has_evpc are used here
// but not set, so they must be in place beforehand.
void ti99_machine_reset(running_machine *machine)
{
	ti99_console_state &c = ti99_console;
	c.grom_address = 0;
	// The 99/8 and SGCPU maps are their own; only the 99/4 and 4A map is built here.
	const bool console_map = c.model == TI99_MODEL_4 || c.model == TI99_MODEL_4A;
	if (console_map)
		memory_set_bankptr(machine, "bank1", memory_region_base(machine, "maincpu") + 0x2000);
	if (c.has_evpc)
		v9938_reset(0);
	else
		TMS9928A_reset();

	c.kbd_column = 0;
	c.alpha_lock_line = 0;
	c.handset_buf = 0;
	c.handset_buflen = 0;
	c.handset_clock = 0;
	c.handset_ack = 0;
	c.handset_source = 0;
	set_int_line(machine, 12, 0);

	c.xram_type = int(input_port_read_by_tag_or_default(machine, "RAM", 0) & 7);
	c.has_speech = (input_port_read_by_tag_or_default(machine, "SPEECH", 0) & 1) != 0 && dev.speech != nullptr;
	const uint32_t hdctrl = input_port_read_by_tag_or_default(machine, "HDCTRL", 0);
	const uint32_t extcard = input_port_read_by_tag_or_default(machine, "EXTCARD", 0);
	c.has_ide = (hdctrl & 1) != 0;
	c.has_rs232 = (input_port_read_by_tag_or_default(machine, "SERIAL", 0) & 1) != 0;
	c.has_handset = c.model == TI99_MODEL_4 && (input_port_read_by_tag_or_default(machine, "HCI", 0) & 4) != 0;
	c.has_hsgpl = c.model == TI99_MODEL_SGCPU || (extcard & 1) != 0;
	c.has_usbsm = (hdctrl & (c.model == TI99_MODEL_4A ? 4 : 8)) != 0;
	c.has_pcode = (extcard & 2) != 0;
	c.disk_controller = int(input_port_read_by_tag_or_default(machine, "DISKCTRL", 0) & 7);
	// Without the card the flag must drop, or the GROM port would go on answering from it.
	if (!c.has_hsgpl)
		c.hsgpl_active = false;

	// These two models have fixed memory, so the RAM setting read above is overridden. On the 99/8
	// speech depends only on the chip being present, not on the SPEECH setting.
	if (c.model == TI99_MODEL_8)
	{
		c.xram_type = TI99_XRAM_99_8;
		c.has_speech = dev.speech != nullptr;
	}
	else if (c.model == TI99_MODEL_SGCPU)
		c.xram_type = TI99_XRAM_SGCPU;
	if (c.has_speech)
	{
		static const speech_rom_config rom = { "tms5220" };
		speech_rom_configure(machine, &rom);
	}
	address_space *program = device_get_space(dev.cpu, ADDRESS_SPACE_PROGRAM);
	const bool speech_ports = console_map || c.model == TI99_MODEL_SGCPU;
	if (speech_ports && c.has_speech)
	{
		memory_install_handler16(program, 0x9000, 0x93ff, 0, 0, ti99_rspeech_r, "ti99_rspeech_r", nullptr, nullptr, 0);
		memory_install_handler16(program, 0x9400, 0x97ff, 0, 0, nullptr, nullptr, ti99_wspeech_w, "ti99_wspeech_w", 0);
	}
	else if (speech_ports)
	{
		memory_install_handler16(program, 0x9000, 0x93ff, 0, 0, ti99_nop_8_r, "ti99_nop_8_r", nullptr, nullptr, 0);
		memory_install_handler16(program, 0x9400, 0x97ff, 0, 0, nullptr, nullptr, ti99_nop_8_w, "ti99_nop_8_w", 0);
	}
	if (console_map)
	{
		// Both expansion ranges start out empty. The reset hook runs after this, so whatever it
		// installs there is not overwritten by these handlers.
		memory_install_handler16(program, 0x2000, 0x3fff, 0, 0, ti99_nop_8_r, "ti99_nop_8_r", ti99_nop_8_w, "ti99_nop_8_w", 0);
		memory_install_handler16(program, 0xa000, 0xffff, 0, 0, ti99_nop_8_r, "ti99_nop_8_r", ti99_nop_8_w, "ti99_nop_8_w", 0);
	}
	if (c.hooks.reset != nullptr)
		c.hooks.reset(machine);
	if (c.has_evpc)
		ti99_evpc_reset(machine);
	if (c.model == TI99_MODEL_8)
		ti99_8_reset(machine);

	// The last port positions are left alone on purpose of continuity: clearing them would make
	// the next poll count the whole port value as motion.
	c.mouse_last_column = 0;
	c.mouse_toggle = 0;
	c.mouse_acc_x = 0;
	c.mouse_acc_y = 0;
}
