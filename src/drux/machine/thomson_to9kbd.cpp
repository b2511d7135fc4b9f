// thomson_to9kbd.cpp - the TO9 and TO9+ keyboard controller: a two-register
// serial interface at E7DE-E7DF that scans the ten keyboard rows every 10 ms
// and, in peripheral mode, sends mouse packets.
#include "drux/machine/thomson_to9.h"
#include "drux/machine/thomson_helpers.h"

#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/output.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/machine/pia6821.h"

#include <cstdio>

// Emulates the keyboard controller as plain state with thin glue to the machine. A one-shot timer
// feeds the input ports to tick, which gets a code from get_key, or a mouse byte in peripheral
// mode, and hands it to deliver. That fills the data register and the status bits, from which
// update_irq derives the interrupt bit. The CPU takes bytes and sends settings through to9_kbd_r
// and to9_kbd_w. The logic methods change only their own state, so the glue must pass the IRQ and
// LED on afterwards.
to9_kbd_state to9_kbd;

namespace {

using thom::cpu_pc;
using thom::save_global;

constexpr int KEY_CONTROL = 56, KEY_CAPS = 64, KEY_SHIFT = 72;

// Per key index (row x 8 + bit): code without, then with Shift; 0 = none.
const uint8_t key_codes[80][2] = {
	{ 0x91, 0x96 }, { 0x5F, 0x36 }, { 0x59, 0x59 }, { 0x48, 0x48 }, { 0x0B, 0x0B }, { 0x09, 0x09 }, { 0x1E, 0x0C }, { 0x4E, 0x4E },
	{ 0x92, 0x97 }, { 0x28, 0x35 }, { 0x54, 0x54 }, { 0x47, 0x47 }, { 0x3D, 0x2B }, { 0x08, 0x08 }, { 0x1C, 0x1C }, { 0x42, 0x42 },
	{ 0x93, 0x98 }, { 0x27, 0x34 }, { 0x52, 0x52 }, { 0x46, 0x46 }, { 0x16, 0x16 }, { 0x9B, 0x9B }, { 0x1D, 0x7F }, { 0x56, 0x56 },
	{ 0x94, 0x99 }, { 0x22, 0x33 }, { 0x45, 0x45 }, { 0x44, 0x44 }, { 0xA1, 0xA1 }, { 0x9E, 0x9E }, { 0x9A, 0x9A }, { 0x43, 0x43 },
	{ 0x90, 0x95 }, { 0x80, 0x32 }, { 0x5A, 0x5A }, { 0x53, 0x53 }, { 0xA2, 0xA2 }, { 0x9C, 0x9C }, { 0xA4, 0xA4 }, { 0x58, 0x58 },
	{ 0x23, 0x40 }, { 0x2A, 0x31 }, { 0x41, 0x41 }, { 0x51, 0x51 }, { 0x5B, 0x7B }, { 0x9F, 0x9F }, { 0xA0, 0xA0 }, { 0x57, 0x57 },
	{ 0x02, 0x02 }, { 0x81, 0x37 }, { 0x55, 0x55 }, { 0x4A, 0x4A }, { 0x20, 0x20 }, { 0xA3, 0xA3 }, { 0xA5, 0xA5 }, { 0x2C, 0x3F },
	{ 0x00, 0x00 }, { 0x21, 0x38 }, { 0x49, 0x49 }, { 0x4B, 0x4B }, { 0x24, 0x26 }, { 0x0A, 0x0A }, { 0x5D, 0x7D }, { 0x3B, 0x2E },
	{ 0x00, 0x00 }, { 0x82, 0x39 }, { 0x4F, 0x4F }, { 0x4C, 0x4C }, { 0x2D, 0x5C }, { 0x84, 0x25 }, { 0x0D, 0x0D }, { 0x3A, 0x2F },
	{ 0x00, 0x00 }, { 0x83, 0x30 }, { 0x50, 0x50 }, { 0x4D, 0x4D }, { 0x29, 0x86 }, { 0x5E, 0x85 }, { 0x9D, 0x9D }, { 0x3E, 0x3C },
};

struct
{
	running_machine *machine;
	emu_timer *timer;
	const input_port_config *rows[10];
	const input_port_config *mouse_x, *mouse_y, *mouse_button;
} kbd;

// Rows are active low: a 0 bit is a key held down. Index 72 tests bit 0 of row 9.
bool pressed(const to9_kbd_inputs &in, int index) { return !(in.rows[index >> 3] & (1 << (index & 7))); }

const input_port_config *port(running_machine *machine, const char *tag)
{
	const input_port_config *p = input_port_by_tag(machine, tag);
	if (p == nullptr)
		fatal_error("to9_kbd_init: no input port \"%s\"", tag);
	return p;
}

// The mouse ports are optional: a missing one reads as unmoved and released.
uint32_t read_opt(const input_port_config *p) { return p ? input_port_read_direct(p) : 0; }

to9_kbd_inputs read_inputs()
{
	to9_kbd_inputs in;
	for (int i = 0; i < 10; i++)
		in.rows[i] = uint8_t(input_port_read_direct(kbd.rows[i]));
	in.mouse_x = uint16_t(read_opt(kbd.mouse_x));
	in.mouse_y = uint16_t(read_opt(kbd.mouse_y));
	in.mouse_button = uint8_t(read_opt(kbd.mouse_button));
	return in;
}

// The controller's IRQ and LED after a change.
void sync(running_machine *machine)
{
	thom_set_irq(machine, 3, to9_kbd.irq());
	output_store_value("led0", to9_kbd.led());
}

} // namespace

/* ----- the controller's logic ----- */

void to9_kbd_state::reset()
{
	overrun = 0;
	status = 0x02;
	intr = 0;
	caps = 1;
	periph = 0;
	pad = 0;
	byte_count = 0;
	key_count = 0;
	// 0xff is none of the 80 indices, so the first key seen counts as a new press.
	last_key = 0xff;
	update_irq();
}

// Only raises bit 7; read and command_w mask it out of status before they call this. Bit 2 of intr
// enables the receive causes (0x01 byte waiting, 0x20 overrun), and a value of 1 in its low two
// bits enables the ready cause, 0x02.
void to9_kbd_state::update_irq()
{
	if (((intr & 4) && (status & 0x21)) || ((intr & 3) == 1 && (status & 0x02)))
		status |= 0x80;
}

bool to9_kbd_state::read(int offset, uint8_t &data)
{
	switch (offset)
	{
	case 0:
		data = status;
		return true;
	case 1:
		// After a lost byte the first read reports 0x20 and leaves bit 0 set, so a second read is
		// needed to clear both. With interrupts off, 0x03 becomes 0x23, then 0x02.
		status = overrun ? uint8_t((status & 0x3f) | 0x20) : uint8_t(status & 0x1e);
		overrun = 0;
		update_irq();
		data = in;
		return true;
	default:
		data = 0;
		return false;
	}
}

void to9_kbd_state::control_w(uint8_t d)
{
	if ((d & 3) == 3)
	{
		overrun = 0;
		status = 0x02;
		intr = 0;
	}
	else
	{
		// 2 accepts both kinds of byte; otherwise bit 2 names the kind that deliver takes without
		// an error, 0 for keys and 1 for mouse bytes. So 0x10 gives 2 and 0x04 gives 1.
		parity = (d & 0x18) == 0x10 ? 2 : (d >> 2) & 1;
		intr = d >> 5;
	}
	update_irq();
}

bool to9_kbd_state::command_w(uint8_t cmd)
{
	// Sending takes no time: the ready bit drops and returns within the call. Bit 7 drops too and
	// comes back if an enabled cause still stands.
	status &= 0x7d;
	update_irq();
	status |= 0x02;
	update_irq();
	switch (cmd)
	{
	case 0xf8: caps = 1; periph = 0; pad = 0; return true;
	case 0xf9: caps = 1; return true;
	case 0xfa: caps = 0; return true;
	case 0xfb: pad = 1; return true;
	case 0xfc: pad = 0; return true;
	case 0xfd: periph = 1; return true;
	case 0xfe: periph = 0; return true;
	default: return false;
	}
}

// If the previous byte is still unread, the new one is lost and overrun is latched for the next
// data read to report. A byte that fails the parity setting is stored all the same, but flagged
// with 0x40.
void to9_kbd_state::deliver(uint8_t b, bool mouse)
{
	if (status & 0x01)
		overrun = 1;
	else
	{
		in = b;
		const bool accepted = parity == 2 || parity == (mouse ? 1 : 0);
		status = accepted ? uint8_t((status & 0xbe) | 0x01) : uint8_t(status | 0x41);
	}
	update_irq();
}

// Returns one key code, or 0 for nothing to send. Each call counts as a scan, since it updates
// last_key, key_count and caps, which the timer and to9_kbd_get_key share. With several keys down
// the highest index wins.
uint8_t to9_kbd_state::get_key(const to9_kbd_inputs &keys)
{
	const bool control = pressed(keys, KEY_CONTROL), shift = pressed(keys, KEY_SHIFT);
	int index = -1;
	for (int i = 0; i < 80; i++)
		if (i != KEY_CONTROL && i != KEY_SHIFT && pressed(keys, i))
			index = i;
	if (index < 0)
	{
		last_key = 0xff;
		key_count = 0;
		return 0;
	}
	if (index == KEY_CAPS)
	{
		// 0x40 is the index of Caps itself, so holding the key toggles caps once.
		if (last_key != 0x40)
		{
			last_key = 0x40;
			caps = !caps;
		}
		return 0;
	}
	uint8_t code = key_codes[index][shift ? 1 : 0];
	if (code == 0)
		return 0;
	// With pad off, keypad codes become plain characters: 0xA1 gives 0x37, the digit 7.
	if (!pad)
	{
		if (code >= 0x9a && code <= 0xa3)
			code = uint8_t(code - 0x9a + 0x30);
		else if (code == 0xa4)
			code = 0x2e;
		else if (code == 0xa5)
			code = 0x0d;
	}
	if (code >= 0x41 && code <= 0x5a && !shift && !caps)
		code += 0x20;
	if (control)
		code &= 0xbf;
	if (index != last_key)
	{
		last_key = uint8_t(index);
		key_count = 0;
		return code;
	}
	// Repeat counts scans, not time: the first comes 80 scans after the press, then one every 7
	// (87, 94). At 10 ms a scan that is 800 ms, then 70 ms.
	key_count++;
	if (key_count >= 80 && (key_count - 80) % 7 == 0)
		return code;
	return 0;
}

// Returns the delay in microseconds until the next call. A mouse packet takes 3 x 300 + 9100 =
// 10000, so keys are scanned at the same rate in both modes.
unsigned to9_kbd_state::tick(const to9_kbd_inputs &keys)
{
	if (!periph)
	{
		const uint8_t code = get_key(keys);
		if (code)
			deliver(code, false);
		return 10000;
	}
	switch (byte_count)
	{
	// The key byte is sent even when it is 0, or the mouse bytes would lose their place in the
	// packet.
	case 0:
		deliver(get_key(keys), false);
		break;
	case 1:
		// Movement is taken modulo 16, then lowered by 8: none sends 0xF8, three steps up send
		// 0xFB.
		deliver(uint8_t(((uint8_t(keys.mouse_x) - uint8_t(mouse_x)) & 0x0f) - 8), true);
		mouse_x = keys.mouse_x;
		break;
	case 2:
		deliver(uint8_t(((uint8_t(keys.mouse_y) - uint8_t(mouse_y)) & 0x0f) - 8), true);
		mouse_y = keys.mouse_y;
		break;
	default:
		deliver(uint8_t((keys.mouse_button & 1) | ((keys.mouse_button & 2) ? 4 : 0)), true);
		break;
	}
	const bool last = byte_count == 3;
	byte_count = (byte_count + 1) & 3;
	return last ? 9100 : 300;
}

/* ----- machine glue ----- */

void to9_kbd_init(running_machine *machine)
{
	kbd.machine = machine;
	kbd.timer = timer_alloc(machine, to9_kbd_timer_cb, nullptr, __FILE__, __LINE__, "to9_kbd_timer_cb");
	for (int i = 0; i < 10; i++)
	{
		char tag[24];
		std::snprintf(tag, sizeof(tag), "keyboard_%d", i);
		kbd.rows[i] = port(machine, tag);
	}
	kbd.mouse_x = input_port_by_tag(machine, "mouse_x");
	kbd.mouse_y = input_port_by_tag(machine, "mouse_y");
	kbd.mouse_button = input_port_by_tag(machine, "mouse_button");
	to9_kbd_state &k = to9_kbd;
	// Packet position and repeat count are saved too, so a restored machine goes on in mid-packet.
	// The last argument must match the field's size.
	save_global(machine, "to9_kbd_parity", &k.parity, 1);
	save_global(machine, "to9_kbd_intr", &k.intr, 1);
	save_global(machine, "to9_kbd_in", &k.in, 1);
	save_global(machine, "to9_kbd_status", &k.status, 1);
	save_global(machine, "to9_kbd_overrun", &k.overrun, 1);
	save_global(machine, "to9_kbd_last_key", &k.last_key, 1);
	save_global(machine, "to9_kbd_key_count", &k.key_count, 2);
	save_global(machine, "to9_kbd_caps", &k.caps, 1);
	save_global(machine, "to9_kbd_periph", &k.periph, 1);
	save_global(machine, "to9_kbd_pad", &k.pad, 1);
	save_global(machine, "to9_kbd_byte_count", &k.byte_count, 1);
	save_global(machine, "to9_mouse_x", &k.mouse_x, 2);
	save_global(machine, "to9_mouse_y", &k.mouse_y, 2);
}

void to9_kbd_reset(running_machine *machine)
{
	to9_kbd.reset();
	sync(machine);
	timer_arm_once(kbd.timer, thom_usec(10000), 0);
}

uint8_t to9_kbd_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	uint8_t data;
	if (!to9_kbd.read(int(offset), data))
		logerror("$%04x to9_kbd_r: invalid offset %i\n", cpu_pc(machine), int(offset));
	else if (offset == 1)
		thom_set_irq(machine, 3, to9_kbd.irq());
	return data;
}

void to9_kbd_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	switch (offset)
	{
	case 0:
		to9_kbd.control_w(data);
		thom_set_irq(machine, 3, to9_kbd.irq());
		break;
	case 1:
		if (!to9_kbd.command_w(data))
			logerror("$%04x %f to9_kbd_w: unknown kbd command %02X\n", cpu_pc(machine),
			         attotime_to_double(timer_current_time(machine)), data);
		sync(machine);
		break;
	default:
		logerror("$%04x to9_kbd_w: invalid offset %i (data=$%02X) \n", cpu_pc(machine), int(offset), data);
		break;
	}
}

// Tests the raw rows and leaves the scan state alone, so polling doesn't disturb the repeat count.
// Caps counts as a key here.
uint8_t to9_sys_porta_in(running_device *, uint32_t)
{
	const to9_kbd_inputs in = read_inputs();
	for (int i = 0; i < 80; i++)
		if (i != KEY_CONTROL && i != KEY_SHIFT && pressed(in, i))
			return 1;
	return 0;
}

uint8_t to9_kbd_get_key(running_machine *)
{
	const uint8_t code = to9_kbd.get_key(read_inputs());
	output_store_value("led0", to9_kbd.led());
	return code;
}

void to9_kbd_timer_cb(running_machine *machine, void *, int32_t)
{
	const unsigned next = to9_kbd.tick(read_inputs());
	sync(machine);
	// The timer fires once per arming, so scanning would stop without this.
	timer_arm_once(kbd.timer, thom_usec(next), 0);
}
