// pc_joy.cpp - the PC game port.
#include "drux/machine/pc_joy.h"

#include "drux/video/pc_video.h"

#include "emu/attotime.h"
#include "emu/machine.h"
#include "emu/timer.h"

namespace {

// The time of the last write, shared by every game port.
attotime pc_joy_start;

// The index is also the bit number in the port byte, so the order here decides which axis clears
// which bit.
const char *const AXES[4] = { "pc_joy_1", "pc_joy_2", "pc_joy_3", "pc_joy_4" };

} // anonymous namespace

// Computes the axis bits at read time from the elapsed time, so no timer runs between a write and
// the reads that follow.
uint8_t pc_JOY_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	const input_port_config *buttons = input_port_by_tag(machine, "pc_joy");
	if (buttons == nullptr)
		return 0;
	// Flips everything except bits 0 to 3: a raw 0x1f, with the first button pressed, becomes 0xef
	// in the low byte. The axis bits keep their raw value of 1 until cleared below.
	uint32_t v = input_port_read_direct(buttons) ^ ~0x0fu;
	const attotime now = timer_current_time(machine);
	// a start after now is a previous machine's: no measurement runs
	if (attotime_compare(now, pc_joy_start) < 0)
		return uint8_t(v);
	const attotime d = attotime_subtract(now, pc_joy_start);
	// The limit also bounds the scaled time below: 10 ms is 2560 units, far beyond the largest
	// axis position of 255.
	if (attotime_compare(d, attotime_make(0, ATTOSECONDS_PER_SECOND / 100)) > 0)
		return uint8_t(v);
	// the time since the write in units of 1/256,000 s
	const uint32_t t = uint32_t(attotime_multiply(d, 256000).seconds);
	// The comparison is strict, so a centred axis at 128 reads 1 through unit 128 and 0 from unit
	// 129, about 504 microseconds after the write. A missing axis port counts as position 0.
	for (int axis = 0; axis < 4; axis++)
		if (input_port_read_by_tag_or_default(machine, AXES[axis], 0) < t)
			v &= ~(1u << axis);
	return uint8_t(v);
}

void pc_JOY_w(address_space *space, offs_t, uint8_t)
{
	// Restarts the measurement for all four axes at once.
	pc_joy_start = timer_current_time(space->machine);
}

uint16_t pc16le_JOY_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	return pc_lanes_r<uint16_t, pc_JOY_r>(space, offset, mem_mask);
}

void pc16le_JOY_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// Either byte lane starts the measurement, since pc_JOY_w ignores its offset.
	pc_lanes_w<uint16_t, pc_JOY_w>(space, offset, data, mem_mask);
}

// clang-format off
#define PC_JOY_AXIS(tag, type, player) \
	PORT_START(tag) \
	PORT_BIT(0xff, 0x80, type) PORT_MINMAX(1, 0xff) PORT_SENSITIVITY(100) PORT_KEYDELTA(1) PORT_REVERSE \
	PORT_PLAYER(player)

// The button bits default to 0 and become 1 through the inversion in pc_JOY_r, while the four axis
// bits default to 1. The axis tags must match AXES, or the axis falls back to position 0.
INPUT_PORTS_START(pc_joystick)
	PORT_START("pc_joy")
	PORT_BIT(0x0f, 0x0f, UNUSED)
	PORT_BIT(0x10, 0x00, BUTTON1) PORT_NAME("Joystick 1 Button 1") PORT_PLAYER(1)
	PORT_BIT(0x20, 0x00, BUTTON2) PORT_NAME("Joystick 1 Button 2") PORT_PLAYER(1)
	PORT_BIT(0x40, 0x00, BUTTON1) PORT_NAME("Joystick 2 Button 1") PORT_PLAYER(2)
	PORT_BIT(0x80, 0x00, BUTTON2) PORT_NAME("Joystick 2 Button 2") PORT_PLAYER(2)
	PC_JOY_AXIS("pc_joy_1", AD_STICK_X, 1)
	PORT_CODE_DEC(KEYCODE(ITEM_ID_LEFT)) PORT_CODE_INC(KEYCODE(ITEM_ID_RIGHT))
	PC_JOY_AXIS("pc_joy_2", AD_STICK_Y, 1)
	PORT_CODE_DEC(KEYCODE(ITEM_ID_UP)) PORT_CODE_INC(KEYCODE(ITEM_ID_DOWN))
	PC_JOY_AXIS("pc_joy_3", AD_STICK_X, 2)
	PC_JOY_AXIS("pc_joy_4", AD_STICK_Y, 2)
INPUT_PORTS_END

INPUT_PORTS_START(pc_joystick_none)
	PORT_START("pc_joy")
	PORT_BIT(0xffff, 0, UNUSED)
	PORT_START("pc_joy_1")
	PORT_BIT(0xffff, 0, UNUSED)
	PORT_START("pc_joy_2")
	PORT_BIT(0xffff, 0, UNUSED)
	PORT_START("pc_joy_3")
	PORT_BIT(0xffff, 0, UNUSED)
	PORT_START("pc_joy_4")
	PORT_BIT(0xffff, 0, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef PC_JOY_AXIS
