// thomson_game.cpp - the Thomson game port: PIA "pia_1" reads two joysticks
// with two buttons each or a quadrature mouse ("Game Port" of "config"),
// and its port B drives the 6-bit game sound DAC. A 2 kHz timer samples the
// buttons, or the mouse phases, onto the PIA's control lines; the PIA drops
// pushes that do not change a line, so a steady joystick costs nothing.
#include "drux/machine/thomson_game.h"

#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/pia6821.h"
#include "emu/sound/dac.h"
#include "emu/state.h"
#include "emu/timer.h"

uint8_t to7_game_sound;
uint8_t to7_game_mute;

namespace {

struct game_ports
{
	const input_port_config *config, *directions, *buttons, *mouse_x, *mouse_y, *mouse_button;
	running_device *pia, *dac;
	emu_timer *timer;
} game;

bool mouse_mode() { return input_port_read_direct(game.config) & 1; }

// Quadrature phases of one mouse axis.
int phase_a(uint32_t v) { return (v & 3) <= 1; }
int phase_b(uint32_t v) { return ((v + 1) & 3) <= 1; }

// The buttons or mouse phases onto the PIA's control lines: the TO family
// takes player 2's buttons on CB1 and CB2; the MO6 and MO5 NR leave CB1 and
// CB2 to the printer (BUSY and strobe on the MO6).
void game_update(bool to_family)
{
	if (mouse_mode())
	{
		pia6821_ca1_w(game.pia, phase_b(input_port_read_direct(game.mouse_x)));
		pia6821_ca2_w(game.pia, phase_b(input_port_read_direct(game.mouse_y)));
		return;
	}
	const uint32_t buttons = input_port_read_direct(game.buttons);
	if (to_family)
	{
		pia6821_cb2_w(game.pia, (buttons >> 7) & 1);
		pia6821_ca2_w(game.pia, (buttons >> 6) & 1);
		pia6821_cb1_w(game.pia, (buttons >> 3) & 1);
		pia6821_ca1_w(game.pia, (buttons >> 2) & 1);
		return;
	}
	pia6821_ca1_w(game.pia, (buttons >> 2) & 1);
	pia6821_ca2_w(game.pia, (buttons >> 6) & 1);
}

void to7_game_update_cb(running_machine *, void *, int32_t) { game_update(true); }
void mo6_game_update_cb(running_machine *, void *, int32_t) { game_update(false); }

const input_port_config *port(running_machine *machine, const char *tag)
{
	const input_port_config *p = input_port_by_tag(machine, tag);
	if (p == nullptr)
		fatal_error("to7_game_init: no input port \"%s\"", tag);
	return p;
}

} // anonymous namespace

void to7_game_update_dac(running_machine *)
{
	dac_data_w(game.dac, to7_game_mute ? 0 : uint8_t(to7_game_sound * 4));
}

void to8_timer_cp2_out(running_device *device, uint32_t, uint8_t data)
{
	to7_game_mute = data ? 1 : 0;
	to7_game_update_dac(device->machine);
}

namespace {

void game_init(running_machine *machine, timer_callback_func callback, const char *name)
{
	game.config = port(machine, "config");
	game.directions = port(machine, "game_port_directions");
	game.buttons = port(machine, "game_port_buttons");
	game.mouse_x = port(machine, "mouse_x");
	game.mouse_y = port(machine, "mouse_y");
	game.mouse_button = port(machine, "mouse_button");
	game.pia = machine_find_device(machine, "pia_1");
	game.dac = machine_find_device(machine, "dac");
	game.timer = timer_alloc(machine, callback, nullptr, __FILE__, __LINE__, name);
	const attotime period = attotime_make(0, 500 * (ATTOSECONDS_PER_SECOND / 1000000));
	timer_arm(game.timer, period, 0, period);
	state_register_entry(machine, "globals", nullptr, 0, "to7_game_sound", &to7_game_sound, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "to7_game_mute", &to7_game_mute, 1, 1, __FILE__, __LINE__);
}

} // anonymous namespace

void to7_game_init(running_machine *machine) { game_init(machine, to7_game_update_cb, "to7_game_update_cb"); }
void mo6_game_init(running_machine *machine) { game_init(machine, mo6_game_update_cb, "mo6_game_update_cb"); }

void to7_game_reset(running_machine *machine)
{
	pia6821_ca1_w(game.pia, 0);
	to7_game_sound = 0;
	to7_game_mute = 0;
	to7_game_update_dac(machine);
}

uint8_t to7_game_porta_in(running_device *, uint32_t)
{
	if (mouse_mode())
	{
		const uint32_t buttons = input_port_read_direct(game.mouse_button);
		return uint8_t((buttons & 3) | (phase_a(input_port_read_direct(game.mouse_x)) << 2) |
		               (phase_a(input_port_read_direct(game.mouse_y)) << 3));
	}
	uint8_t v = uint8_t(input_port_read_direct(game.directions));
	// up and down (left and right) together read as neither
	for (int shift = 0; shift < 8; shift += 2)
		if (((v >> shift) & 3) == 0)
			v = uint8_t(v | (3 << shift));
	return v;
}

uint8_t to7_game_portb_in(running_device *, uint32_t)
{
	if (mouse_mode())
		return uint8_t((phase_b(input_port_read_direct(game.mouse_x)) << 2) |
		               (phase_b(input_port_read_direct(game.mouse_y)) << 6));
	return uint8_t(input_port_read_direct(game.buttons) | 0x33);
}

void to7_game_portb_out(running_device *device, uint32_t, uint8_t data)
{
	to7_game_sound = data & 0x3f;
	to7_game_update_dac(device->machine);
}

void to7_game_cb2_out(running_device *, uint32_t, uint8_t) {}
