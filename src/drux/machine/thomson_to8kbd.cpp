// thomson_to8kbd.cpp - the TO8 keyboard: a microcontroller scanning the
// matrix every millisecond and sending 9-bit codes to the MC6846's CP1 as
// pulse-width coded frames; the CPU answers on port bit 5, whose low-pulse
// length also carries its reset and caps-lock commands.
#include "drux/drivers/thomson.h"

#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/mc6846.h"
#include "emu/output.h"
#include "emu/state.h"
#include "emu/timer.h"

uint8_t to8_kbd_ack, to8_kbd_last_key, to8_kbd_caps;
uint16_t to8_kbd_data, to8_kbd_step;
uint32_t to8_kbd_key_count;

namespace {

struct to8_kbd_wiring
{
	running_device *mc6846;
	const input_port_config *keyboard[10], *config;
	emu_timer *timer, *signal;
} kbd;

constexpr int IDLE = 255;

bool disconnected() { return input_port_read_direct(kbd.config) & 2; }

void set_cp1(int level) { mc6846_set_input_cp1(kbd.mc6846, level); }

void arm(uint64_t usec) { timer_arm_once(kbd.timer, thom_usec(usec), 0); }

void update_led() { output_store_value("led0", to8_kbd_caps ? 0 : 1); }

// Code of the highest key down (0xFF for none); modifiers in *mods.
int scan(int *mods)
{
	*mods = 0;
	if (disconnected())
		return 0xff;
	int key = 0xff;
	for (int port = 0; port < 10; port++)
	{
		const uint32_t v = input_port_read_direct(kbd.keyboard[port]);
		for (int bit = 0; bit < 8; bit++)
		{
			const int code = port * 8 + bit;
			if (v & (1u << bit))
				continue;
			if (code == 56)
				*mods |= 0x100;
			else if (code == 72)
				*mods |= 0x80;
			else if (code != 79)
				key = code;
		}
	}
	if (!(input_port_read_direct(kbd.keyboard[9]) & 0x80))
		key = 79;
	return key;
}

// A loaded step is one the frame's sequence reaches: the scan, the start
// bit, the idle wait, or a bit of the frame (the later steps shift the
// frame by their distance from 100).
void to8_kbd_check(running_machine *machine, void *)
{
	const int step = to8_kbd_step;
	if (step > 1 && step != IDLE && (step < 91 || step > 117))
		state_refuse(machine, "the to8 keyboard's step");
}

void to8_kbd_timer_cb(running_machine *, void *, int32_t)
{
	const int step = to8_kbd_step;
	if (step == 0)
	{
		int mods;
		const int key = scan(&mods);
		int frame = -1;
		if (key == 0xff)
		{
			to8_kbd_last_key = 0xff;
			to8_kbd_key_count = 0;
		}
		else if (key == 64)
		{
			if (to8_kbd_last_key != 64)
			{
				to8_kbd_last_key = 64;
				to8_kbd_caps = !to8_kbd_caps;
				frame = to8_kbd_caps ? 0x40 : 0xc0;
				update_led();
			}
		}
		else if (key == to8_kbd_last_key)
		{
			to8_kbd_key_count++;
			if (to8_kbd_key_count >= 800 && (to8_kbd_key_count - 800) % 70 == 0)
				frame = key | mods;
		}
		else
		{
			to8_kbd_last_key = uint8_t(key);
			to8_kbd_key_count = 0;
			frame = key | mods;
		}
		if (!to8_kbd_ack)
			set_cp1(0);
		set_cp1(1);
		if (frame >= 0)
		{
			to8_kbd_data = uint16_t(frame);
			to8_kbd_step = 1;
			arm(100);
		}
		else
			arm(1000);
	}
	else if (step == 1 || step == 117)
	{
		set_cp1(0);
		to8_kbd_step = IDLE;
		arm(100000);
	}
	else if (step == IDLE)
	{
		// no acknowledge came: forget the key
		to8_kbd_last_key = 0xff;
		to8_kbd_key_count = 0;
		to8_kbd_step = 0;
		set_cp1(1);
		arm(1000);
	}
	else if (step & 1)
	{
		set_cp1(0);
		to8_kbd_step++;
		arm(100);
	}
	else
	{
		const int bit = (to8_kbd_data >> (8 - (step - 100) / 2)) & 1;
		set_cp1(1);
		to8_kbd_step++;
		arm(bit ? 56 : 38);
	}
}

} // namespace

uint8_t to8_kbd_ktest(running_device *, uint32_t)
{
	if (disconnected())
		return 0;
	for (int port = 0; port < 10; port++)
	{
		uint32_t v = ~input_port_read_direct(kbd.keyboard[port]) & 0xff;
		if (port == 7 || port == 9)
			v &= 0xfe;   // Shift and Control are not keys
		if (v)
			return 1;
	}
	return 0;
}

void to8_kbd_set_ack(running_machine *, int level)
{
	if (level == to8_kbd_ack)
		return;
	to8_kbd_ack = uint8_t(level);
	if (!level)
	{
		if (to8_kbd_step == IDLE)
			to8_kbd_step = 99;
		else
		{
			// a command from the CPU: its length is measured on the rising edge
			to8_kbd_data = 0xfff;
			to8_kbd_step = 91;
			timer_arm_once(kbd.signal, attotime_never, 0);
		}
		arm(400);
		return;
	}
	if (to8_kbd_data == 0xfff)
	{
		const double x = attotime_to_double(timer_elapsed(kbd.signal)) * 1000.0 - 2.0;
		// bounds with a little slack for the CPU's cycle granularity
		auto within = [x](double lo, double hi) { return x >= lo - 1e-6 && x <= hi + 1e-6; };
		if (within(0.6, 0.8))
		{
			to8_kbd_last_key = 0xff;
			to8_kbd_key_count = 0;
			to8_kbd_caps = 1;
			to8_kbd_data = 0;
		}
		else if (within(1.2, 1.4))
			to8_kbd_caps = 1;
		else if (within(1.8, 2.0))
			to8_kbd_caps = 0;
		update_led();
	}
	to8_kbd_step = 0;
	arm(1000);
}

void to8_kbd_init(running_machine *machine)
{
	char tag[16];
	for (int i = 0; i < 10; i++)
	{
		std::snprintf(tag, sizeof(tag), "keyboard_%d", i);
		kbd.keyboard[i] = input_port_by_tag(machine, tag);
	}
	kbd.config = input_port_by_tag(machine, "config");
	kbd.mc6846 = machine_find_device(machine, "mc6846");
	kbd.timer = timer_alloc(machine, to8_kbd_timer_cb, nullptr, __FILE__, __LINE__, "to8_kbd_timer_cb");
	kbd.signal = timer_alloc(machine, nullptr, nullptr, __FILE__, __LINE__, "NULL");
	auto save = [machine](const char *name, void *p, uint32_t size) {
		state_register_entry(machine, "globals", nullptr, 0, name, p, size, 1, __FILE__, __LINE__);
	};
	save("to8_kbd_ack", &to8_kbd_ack, 1);
	save("to8_kbd_data", &to8_kbd_data, 2);
	save("to8_kbd_step", &to8_kbd_step, 2);
	save("to8_kbd_last_key", &to8_kbd_last_key, 1);
	save("to8_kbd_key_count", &to8_kbd_key_count, 4);
	save("to8_kbd_caps", &to8_kbd_caps, 1);
	state_register_check_callback(machine, to8_kbd_check, nullptr);
}

void to8_kbd_reset(running_machine *machine)
{
	to8_kbd_last_key = 0xff;
	to8_kbd_key_count = 0;
	to8_kbd_step = 0;
	to8_kbd_data = 0;
	to8_kbd_ack = 1;
	to8_kbd_caps = 1;
	output_store_value("led0", 0);
	to8_kbd_timer_cb(machine, nullptr, 0);
}
