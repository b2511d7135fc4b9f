// snesctrl.cpp - the SNES controller ports: joypads, mice and Super Scopes
// as CTRLSEL plugs them in, their serial words, the auto-joypad registers
// 4218-421F and the serial reads of 4016 and 4017.
#include "drux/drivers/snes.h"

#include "drux/video/snesppu.h"
#include "emu/crsshair.h"
#include "emu/inptport.h"
#include "emu/timer.h"

#include <algorithm>

namespace {

// The values are compared directly with a four-bit CTRLSEL field, so renumbering them would break
// the device switches below.
enum
{
	DEVICE_NONE = 0,
	DEVICE_JOYPAD = 1,
	DEVICE_MOUSE = 2,
	DEVICE_SUPERSCOPE = 3
};

struct port_tags
{
	const char *data1_l, *data1_h, *data2_l, *data2_h;
	const char *mouse, *mouse_x, *mouse_y;
	const char *scope, *scope_x, *scope_y;
};

// Indexed by port number, 0 or 1. Each row must follow the member order of port_tags, because the
// initialisers are positional.
const port_tags tags[2] = {
	{ "SERIAL1_DATA1_L", "SERIAL1_DATA1_H", "SERIAL1_DATA2_L", "SERIAL1_DATA2_H", "MOUSE1", "MOUSE1_X", "MOUSE1_Y",
	  "SUPERSCOPE1", "SUPERSCOPE1_X", "SUPERSCOPE1_Y" },
	{ "SERIAL2_DATA1_L", "SERIAL2_DATA1_H", "SERIAL2_DATA2_L", "SERIAL2_DATA2_H", "MOUSE2", "MOUSE2_X", "MOUSE2_Y",
	  "SUPERSCOPE2", "SUPERSCOPE2_X", "SUPERSCOPE2_Y" }
};

uint32_t port(running_machine *machine, const char *tag)
{
	return input_port_read_by_tag(machine, tag);
}

// The low nibble of CTRLSEL selects the device on port 0 and the next nibble the one on port 1:
// 0x21 means a joypad on the first and a mouse on the second. The value is returned unchecked, so
// callers need a default case.
int device_type(running_machine *machine, int p)
{
	const uint32_t ctrlsel = port(machine, "CTRLSEL");
	return int(p == 0 ? ctrlsel & 0x0f : (ctrlsel >> 4) & 0x0f);
}

// The pointer is never dereferenced; it only carries a number, and any non-null value selects the
// second port.
int port_index(void *param)
{
	return reinterpret_cast<uintptr_t>(param) != 0 ? 1 : 0;
}

void joypad_update(running_machine *machine, snes_state *state, int p)
{
	const port_tags &t = tags[p];
	uint16_t word = uint16_t(port(machine, t.data1_h) << 8 | port(machine, t.data1_l));
	state->data2[p] = uint16_t(port(machine, t.data2_h) << 8 | port(machine, t.data2_l));
	// a pad cannot press both ways at once: left wins over right, up over down
	if (word & 0x0200)
		word &= ~0x0100;
	if (word & 0x0800)
		word &= ~0x0400;
	// The filtered word is kept twice: data1 feeds the auto-joypad registers, while joypad_serial
	// shifts its bits out of buttons.
	state->data1[p] = word;
	state->joypad[p].buttons = word;
}

// Sign and magnitude of the motion, at most 127 counts; the rest is left
// for the next report.
uint8_t mouse_delta(int16_t value, int16_t &old)
{
	// Narrowing the difference to 16 bits keeps the motion right when the counter wraps: from
	// 32767 to -32768 gives 1.
	const int16_t d = int16_t(value - old);
	if (d < -127)
	{
		old = int16_t(old - 127);
		return 0xff;
	}
	if (d < 0)
	{
		old = value;
		return uint8_t(-d) | 0x80;
	}
	if (d <= 127)
	{
		old = value;
		return uint8_t(d);
	}
	// Advancing old only by what was reported carries the excess over. A move from 0 to 300 is
	// reported as 127, 127 and then 46.
	old = int16_t(old + 127);
	return 0x7f;
}

void mouse_update(running_machine *machine, snes_state *state, int p)
{
	snes_mouse &mouse = state->mouse[p];
	const port_tags &t = tags[p];
	mouse.buttons = uint8_t(port(machine, t.mouse));
	mouse.x = int16_t(port(machine, t.mouse_x));
	mouse.y = int16_t(port(machine, t.mouse_y));
	mouse.deltax = mouse_delta(mouse.x, mouse.oldx);
	mouse.deltay = mouse_delta(mouse.y, mouse.oldy);
	// This puts zeros in the high byte and the buttons in the low byte, the same 16 bits that
	// mouse_serial sends first.
	state->data1[p] = mouse.buttons;
	state->data2[p] = 0;
}

void superscope_update(running_machine *machine, snes_state *state, int p)
{
	snes_superscope &scope = state->scope[p];
	const port_tags &t = tags[p];
	scope.x = int16_t(port(machine, t.scope_x));
	scope.y = int16_t(port(machine, t.scope_y));
	const uint32_t in = port(machine, t.scope);

	// Only the turbo bit survives from the previous update; fire, cursor and pause are rebuilt
	// each time from the inputs and their locks.
	scope.buttons = uint8_t((in & 0x02) | (scope.buttons & 0x20));
	if (in & 0x20)
	{
		// The lock makes the switch act on the press alone. Without it, turbo would flip on every
		// update while the button is held.
		if (!scope.turbo_lock)
			scope.buttons ^= 0x20;
		scope.turbo_lock = 1;
	}
	else
		scope.turbo_lock = 0;
	// fire once a press, or every frame with turbo on
	if (in & 0x80)
	{
		// With turbo off, a held trigger gives 0x80 on the first update and nothing after it until
		// released. With turbo on, the bit is set on every update.
		if ((scope.buttons & 0x20) || !scope.fire_lock)
			scope.buttons |= 0x80;
		scope.fire_lock = 1;
	}
	else
		scope.fire_lock = 0;
	scope.buttons |= in & 0x40;
	if (in & 0x10)
	{
		if (!scope.pause_lock)
			scope.buttons |= 0x10;
		scope.pause_lock = 1;
	}
	else
		scope.pause_lock = 0;

	// only port 2 reaches the PPU's counter latch
	if ((scope.buttons & 0xc0) && !(scope.buttons & 0x02) && p == 1)
	{
		// The floor of 0 keeps the upper bound from falling below the lower one, which std::clamp
		// requires.
		const int last = std::max(int(snes_ppu.beam.last_visible_line) - 1, 0);
		snes_ppu.beam.latch_horz = uint16_t(std::clamp<int>(scope.x, 0, 255));
		snes_ppu.beam.latch_vert = uint16_t(std::clamp<int>(scope.y, 0, last));
		snes_ram[0x213f] |= 0x40;
	}
	state->data1[p] = uint16_t(scope.buttons << 8 | 0xff);
	state->data2[p] = 0;
}

// Copies the words the update functions have just stored, so it must run after them. With bit 0 of
// 4200 clear, both the registers and the serial positions stay as they were.
void auto_joypad_read(running_machine *machine, snes_state *state)
{
	(void)machine;
	if (!(snes_ram[0x4200] & 0x01))
		return;
	state->joy1l = uint8_t(state->data1[0]);
	state->joy1h = uint8_t(state->data1[0] >> 8);
	state->joy2l = uint8_t(state->data1[1]);
	state->joy2h = uint8_t(state->data1[1] >> 8);
	state->joy3l = uint8_t(state->data2[0]);
	state->joy3h = uint8_t(state->data2[0] >> 8);
	state->joy4l = uint8_t(state->data2[1]);
	state->joy4h = uint8_t(state->data2[1] >> 8);
	// The automatic read counts as 16 bits already shifted out. Later serial reads therefore
	// return 1 for a joypad or Super Scope, while a mouse goes on with its vertical motion.
	state->read_idx[0] = state->read_idx[1] = 16;
}

uint8_t joypad_serial(snes_state *state, int p)
{
	uint8_t &idx = state->read_idx[p];
	if (idx >= 16)
		return 1;
	// Bits leave highest first: index 0 sends bit 15 and index 15 sends bit 0, after which the
	// check above returns ones.
	return uint8_t((state->joypad[p].buttons >> (15 - idx++)) & 1);
}

uint8_t mouse_serial(snes_state *state, int p)
{
	uint8_t &idx = state->read_idx[p];
	const snes_mouse &mouse = state->mouse[p];
	if (idx >= 32)
		return 1;
	// The 32-bit report is eight zeros, the buttons, the vertical motion and then the horizontal
	// motion, each byte highest bit first. At index 16, for example, the shift is 7 and the
	// vertical sign bit goes out.
	const int i = idx++;
	if (i >= 24)
		return uint8_t((mouse.deltax >> (31 - i)) & 1);
	if (i >= 16)
		return uint8_t((mouse.deltay >> (23 - i)) & 1);
	if (i >= 8)
		return uint8_t((mouse.buttons >> (15 - i)) & 1);
	return 0;
}

uint8_t superscope_serial(snes_state *state, int p)
{
	uint8_t &idx = state->read_idx[p];
	if (idx >= 8)
		return 1;
	return uint8_t((state->scope[p].buttons >> (7 - idx++)) & 1);
}

uint8_t console_serial(running_machine *machine, int p)
{
	snes_state *state = snes_get_state(machine);
	switch (device_type(machine, p))
	{
		case DEVICE_JOYPAD: return joypad_serial(state, p);
		case DEVICE_MOUSE: return mouse_serial(state, p);
		case DEVICE_SUPERSCOPE: return superscope_serial(state, p);
		// An empty port reads 0 however often it is clocked, unlike a connected device, which
		// returns ones once its report is used up.
		default: return 0;
	}
}

uint8_t snes_port1_serial_read(running_machine *machine)
{
	return console_serial(machine, 0);
}

uint8_t snes_port2_serial_read(running_machine *machine)
{
	return console_serial(machine, 1);
}

// Shows a player's crosshair while a light gun is plugged into the port.
TIMER_CALLBACK(lightgun_tick)
{
	(void)ptr;
	(void)param;
	const uint32_t ctrlsel = port(machine, "CTRLSEL");
	const uint32_t p1 = ctrlsel & 0x0f, p2 = ctrlsel & 0xf0;
	crosshair_set_screen(machine, 0, p1 == 3 || p1 == 4 ? CROSSHAIR_SCREEN_ALL : nullptr);
	crosshair_set_screen(machine, 1, p2 == 0x30 || p2 == 0x40 ? CROSSHAIR_SCREEN_ALL : nullptr);
}

// Refreshes both ports once per call: each device's update fills data1 and data2, and the
// automatic read then copies them to the registers. CTRLSEL is looked up on each call, so a
// changed device takes effect at the next one.
void snes_console_input_read(running_machine *machine)
{
	snes_state *state = snes_get_state(machine);
	timer_call_once(machine, attotime_zero, nullptr, 0, lightgun_tick, __FILE__, __LINE__, "lightgun_tick");
	for (int p = 0; p < 2; p++)
		switch (device_type(machine, p))
		{
			case DEVICE_JOYPAD: joypad_update(machine, state, p); break;
			case DEVICE_MOUSE: mouse_update(machine, state, p); break;
			case DEVICE_SUPERSCOPE: superscope_update(machine, state, p); break;
			// Clearing both words stops the automatic read from repeating the last input of a
			// device that has been unplugged.
			default: state->data1[p] = state->data2[p] = 0; break;
		}
	auto_joypad_read(machine, state);
}

} // anonymous namespace

/* ----- machine defaults: joypads only ----- */

void snes_default_input_read(running_machine *machine)
{
	// CTRLSEL is not consulted here; both ports are treated as joypads whatever it holds.
	snes_state *state = snes_get_state(machine);
	joypad_update(machine, state, 0);
	joypad_update(machine, state, 1);
	auto_joypad_read(machine, state);
}

uint8_t snes_default_port1_read(running_machine *machine)
{
	return joypad_serial(snes_get_state(machine), 0);
}

uint8_t snes_default_port2_read(running_machine *machine)
{
	return joypad_serial(snes_get_state(machine), 1);
}

/* ----- the console drivers ----- */

void snes_console_machine_reset(running_machine *machine)
{
	snes_machine_reset(machine);
	snes_state *state = snes_get_state(machine);
	// The handlers are installed after the common reset, so they replace any it has set. All three
	// belong together, since the serial readers depend on state the input reader fills.
	state->controller_read = snes_console_input_read;
	state->port1_serial_read = snes_port1_serial_read;
	state->port2_serial_read = snes_port2_serial_read;
}

// The mouse's speed switch: each read with the latch of 4016 set steps it
// 0, 1, 2, 0 ...
uint32_t snes_mouse_speed_field(const input_field_config *field, void *param)
{
	// Reading this field can change state, so an extra read while the latch bit is set moves the
	// speed on another step.
	snes_mouse &mouse = snes_get_state(field->port->machine)->mouse[port_index(param)];
	if (snes_ram[0x4016] & 0x01)
		mouse.speed = (mouse.speed + 1) % 3;
	return uint32_t(mouse.speed);
}

uint32_t snes_superscope_offscreen_field(const input_field_config *field, void *param)
{
	running_machine *machine = field->port->machine;
	const int p = port_index(param);
	snes_superscope &scope = snes_get_state(machine)->scope[p];
	const int16_t x = int16_t(port(machine, tags[p].scope_x));
	const int16_t y = int16_t(port(machine, tags[p].scope_y));
	// The unsigned cast catches both sides of the horizontal range in one test, as -1 becomes
	// 65535. The result is also stored in the scope's state, not just returned.
	scope.offscreen = uint16_t(x) > 255 || y < 0 || y >= int(snes_ppu.beam.last_visible_line);
	return uint32_t(scope.offscreen);
}
