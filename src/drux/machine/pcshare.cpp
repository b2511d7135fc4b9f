// pcshare.cpp - the keyboard latch between the shared PC keyboard and a
// machine's port 0x60: one scan code at a time, the keyboard interrupt, and
// the clock line the machine holds low for 5 ms to reset the keyboard.
#include "drux/drivers/pc.h"

#include "drux/machine/pckeybrd.h"
#include "emu/timer.h"

namespace {

struct pc_keyb_state
{
	running_machine * machine;
	pc_keyb_int_func  interrupt;
	emu_timer *       timer;
	int               scan_code;
	int               clock_enabled;
	int               self_test;
};

pc_keyb_state keyb;

void deliver()
{
	pc_keyboard_polling(keyb.machine);
	if (!keyb.clock_enabled)
		return;
	const int data = pc_keyboard_read();
	if (data == -1)
		return;
	keyb.scan_code = data;
	if (keyb.interrupt != nullptr)
		keyb.interrupt(keyb.machine, 1);
	keyb.self_test = 0;
}

TIMER_CALLBACK(pc_keyb_timer)
{
	if (keyb.machine == nullptr)
		return;
	if (!keyb.clock_enabled)
	{
		// held low for 5 ms: the keyboard resets and answers after release
		pc_keyboard_reset();
		keyb.self_test = 1;
	}
	else
		deliver();
}

void pc_keyb_exit(running_machine *)
{
	keyb = pc_keyb_state{};
}

} // namespace

void pc_keyb_init(running_machine *machine, int flags, pc_keyb_int_func interrupt)
{
	pc_keyboard_init(machine, (flags & 1) ? 1 : 0);
	pc_keyboard_set_scan_code_set(1);
	keyb = pc_keyb_state{};
	keyb.machine = machine;
	keyb.interrupt = interrupt;
	keyb.timer = timer_alloc(machine, pc_keyb_timer, nullptr, __FILE__, __LINE__, "pc_keyb_timer");
	add_exit_callback(machine, pc_keyb_exit);
}

int pc_keyb_data_r()
{
	return keyb.scan_code;
}

void pc_keyb_clear()
{
	keyb.scan_code = 0;
	if (keyb.interrupt != nullptr && keyb.machine != nullptr)
		keyb.interrupt(keyb.machine, 0);
}

void pc_keyb_set_clock(int level)
{
	level = level ? 1 : 0;
	if (keyb.timer == nullptr || level == keyb.clock_enabled)
		return;
	if (!level)
		timer_arm_once(keyb.timer, attotime_in_hz(200), 0);
	else if (keyb.self_test)
		timer_arm_once(keyb.timer, attotime_in_hz(500), 0);
	else
	{
		timer_set_enabled(keyb.timer, 0);
		keyb.self_test = 0;
	}
	keyb.clock_enabled = level;
}

void pc_keyb_poll()
{
	if (keyb.machine != nullptr)
		deliver();
}
