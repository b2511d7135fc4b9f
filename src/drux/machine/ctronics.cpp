// ctronics.cpp - the Centronics printer port.
#include "ctronics.h"

#include "drux/devices/printer.h"
#include "emu/mconfig.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// the steps of the busy cycle, as the timer's parameter
enum { STEP_PRINT = 0, STEP_NOT_BUSY = 1, STEP_ACK_END = 2 };

// Gives no whole seconds, so n has to stay below 1,000,000; the callers here pass 5, 7 and 10.
constexpr attotime usec(int n)
{
	return attotime_make(0, attoseconds_t(n) * (ATTOSECONDS_PER_SECOND / 1000000));
}

// State of one port. A falling strobe raises busy and starts busy_timer, which steps through the
// cycle: after 10 microseconds the byte is printed, 7 later busy is updated and acknowledge goes
// low, and 5 later acknowledge returns high. Lines are held as 0 or 1.
struct centronics_state
{
	devcb_resolved_write_line out_ack_func;
	devcb_resolved_write_line out_busy_func;
	devcb_resolved_write_line out_not_busy_func;
	running_device *printer;
	emu_timer *     busy_timer;
	int32_t busy;
	int32_t pe;
	int32_t fault;
	int32_t ack;
	int32_t strobe;
	// Written whole or bit by bit. It is read at the print step, not at the strobe, so a change
	// within those 10 microseconds alters what is printed.
	uint8_t data;
};

centronics_state *get_token(running_device *device)
{
	return static_cast<centronics_state *>(device->token);
}

// The printer is a subdevice of the port, which is why centronics_printer_online finds the port
// through the printer's owner.
MCONFIG_START(centronics_config)
	MCONFIG_PRINTER_ADD("printer", centronics_printer_online)
MCONFIG_END

void set_busy(centronics_state *state, int busy)
{
	// The outputs are called on changes of level and not on repeated writes of the same one.
	if (state->busy == busy)
		return;
	// Stored before the calls, so a handler that reads the port back sees the new level.
	state->busy = busy;
	devcb_call_write_line(&state->out_busy_func, busy);
	devcb_call_write_line(&state->out_not_busy_func, !busy);
}

void set_ack(centronics_state *state, int ack)
{
	if (state->ack == ack)
		return;
	state->ack = ack;
	devcb_call_write_line(&state->out_ack_func, ack);
}

void busy_cycle_callback(running_machine *, void *ptr, int32_t param)
{
	centronics_state *state = get_token(static_cast<running_device *>(ptr));
	switch (param)
	{
		case STEP_PRINT:
			if (state->printer != nullptr)
				printer_output(state->printer, state->data);
			// Rearming the one timer from its own callback keeps it running through the cycle,
			// which centronics_printer_online relies on to tell that a cycle is in progress.
			timer_arm_once(state->busy_timer, usec(7), STEP_NOT_BUSY);
			break;
		case STEP_NOT_BUSY:
			// a printer taken offline in the meantime stays busy
			set_busy(state, (state->printer != nullptr && printer_is_ready(state->printer)) ? 0 : 1);
			// Acknowledge is pulsed even when busy stays high, since the byte's cycle is over
			// either way.
			set_ack(state, 0);
			timer_arm_once(state->busy_timer, usec(5), STEP_ACK_END);
			break;
		default:
			set_ack(state, 1);
			break;
	}
}

void centronics_start(running_device *device)
{
	centronics_state *state = get_token(device);
	const centronics_interface *intf = static_cast<const centronics_interface *>(device->baseconfig->static_config);
	if (intf != nullptr)
	{
		devcb_resolve_write_line(&state->out_ack_func, &intf->out_ack_func, device);
		devcb_resolve_write_line(&state->out_busy_func, &intf->out_busy_func, device);
		devcb_resolve_write_line(&state->out_not_busy_func, &intf->out_not_busy_func, device);
	}
	state->printer = device_find_subdevice(device, "printer");
	// The port starts busy and refuses strobes until the printer reports that it is online. These
	// are plain assignments, so the output lines are not called for the starting levels.
	state->busy = 1;
	state->pe = 0;
	state->fault = 0;
	state->ack = 1;
	state->strobe = 1;
	state->busy_timer = timer_alloc(device->machine, busy_cycle_callback, device, __FILE__, __LINE__,
	                                "busy_cycle_callback");
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "centronics->busy", &state->busy, 4 },     { "centronics->pe", &state->pe, 4 },
		{ "centronics->fault", &state->fault, 4 },   { "centronics->ack", &state->ack, 4 },
		{ "centronics->strobe", &state->strobe, 4 }, { "centronics->data", &state->data, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// the lines are read into status bits by shifts
	state_require_range(device->machine, state->busy, 0, 1, "the centronics's busy line");
	state_require_range(device->machine, state->pe, 0, 1, "the centronics's paper end line");
	state_require_range(device->machine, state->fault, 0, 1, "the centronics's fault line");
	state_require_range(device->machine, state->ack, 0, 1, "the centronics's acknowledge line");
	state_require_range(device->machine, state->strobe, 0, 1, "the centronics's strobe line");
}

// Any nonzero state sets the bit and the other seven are kept: with data 0x41, bit 1 high gives
// 0x43.
void set_bit(running_device *device, int bit, int state)
{
	centronics_state *port = get_token(device);
	if (state)
		port->data |= uint8_t(1 << bit);
	else
		port->data &= uint8_t(~(1 << bit));
}

} // anonymous namespace

void centronics_printer_online(running_device *printer, int state)
{
	centronics_state *centronics = get_token(printer->owner);
	// Both lines take the printer's state unchanged, while busy below is its inverse.
	centronics->pe = state;
	centronics->fault = state;
	// a busy cycle in progress ends the busy line itself
	if (centronics->busy_timer == nullptr || !timer_is_enabled(centronics->busy_timer))
		set_busy(centronics, state ? 0 : 1);
}

void centronics_data_w(running_device *device, uint32_t, uint8_t data)
{
	get_token(device)->data = data;
}

uint8_t centronics_data_r(running_device *device, uint32_t)
{
	return get_token(device)->data;
}

void centronics_d0_w(running_device *device, int state) { set_bit(device, 0, state); }
void centronics_d1_w(running_device *device, int state) { set_bit(device, 1, state); }
void centronics_d2_w(running_device *device, int state) { set_bit(device, 2, state); }
void centronics_d3_w(running_device *device, int state) { set_bit(device, 3, state); }
void centronics_d4_w(running_device *device, int state) { set_bit(device, 4, state); }
void centronics_d5_w(running_device *device, int state) { set_bit(device, 5, state); }
void centronics_d6_w(running_device *device, int state) { set_bit(device, 6, state); }
void centronics_d7_w(running_device *device, int state) { set_bit(device, 7, state); }

void centronics_strobe_w(running_device *device, int state)
{
	centronics_state *port = get_token(device);
	// Reduced to 0 or 1 because the stored level is saved and has to stay within the range checked
	// in centronics_start.
	state = state ? 1 : 0;
	// Just the change from high to low starts a cycle, and not while busy. A strobe during busy is
	// lost and not queued.
	if (port->strobe && !state && !port->busy)
	{
		set_busy(port, 1);
		timer_arm_once(port->busy_timer, usec(10), STEP_PRINT);
	}
	// Recorded even when the strobe was ignored, so the line must go high again before another
	// falling edge counts.
	port->strobe = state;
}

void centronics_prime_w(running_device *, int)
{
}

int centronics_busy_r(running_device *device)
{
	return get_token(device)->busy;
}

int centronics_not_busy_r(running_device *device)
{
	// Computed from busy, so the two readings cannot disagree.
	return !get_token(device)->busy;
}

int centronics_pe_r(running_device *device)
{
	return get_token(device)->pe;
}

int centronics_fault_r(running_device *device)
{
	return get_token(device)->fault;
}

int centronics_ack_r(running_device *device)
{
	return get_token(device)->ack;
}

int centronics_select_r(running_device *)
{
	// Reads as selected whatever the printer's state; online and offline show on the other lines.
	return 1;
}

// Answers the device system's queries. The token size must be that of centronics_state, since
// get_token casts the token to it. A query without a case leaves info untouched.
void centronics_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(centronics_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(centronics_config); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(centronics_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Centronics"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Centronics"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/ctronics.cpp"); break;
	}
}
