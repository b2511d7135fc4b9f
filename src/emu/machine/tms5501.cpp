// tms5501.cpp - the TMS5501's registers, interval timers and interrupt
// controller.
#include "tms5501.h"

#include "chipsave.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Gathers interrupt requests from five interval timers, a sensor input and bit 7 of the parallel
// port into one pending set, and hands them over one at a time. Each event sets or clears its bit
// there and tms5501_field_interrupts picks the source to deliver, either through the callback or,
// with COMMAND_INT_ACK clear, by a status bit that software polls. Register writes load the
// timers, the interrupt mask and the command bits that steer this. tms5501_start must run before
// tms5501_reset, which works on the timers it allocates.
enum : uint8_t
{
	STATUS_RECEIVED      = 0x04,
	STATUS_RX_LOADED     = 0x08,
	STATUS_TX_EMPTY      = 0x10,
	STATUS_INT_PENDING   = 0x20,

	COMMAND_RESET        = 0x01,
	COMMAND_BIT7_INPUT   = 0x04,
	COMMAND_INT_ACK      = 0x08,

	SOURCE_SENSOR        = 0x04,
	SOURCE_TX_EMPTY      = 0x20,
	SOURCE_TIMER4_OR_PIO = 0x80
};

// The pending bit of each timer. The gaps at 0x04 and 0x20 belong to the sensor and the
// transmitter, and as the lowest bit wins, the sensor ranks between timers 1 and 2.
const uint8_t timer_masks[5] = { 0x01, 0x02, 0x08, 0x40, 0x80 };

struct tms5501_state
{
	uint8_t status;
	uint8_t command;
	uint8_t sio_rate;
	uint8_t sio_input_buffer;
	uint8_t sio_output_buffer;
	uint8_t pio_input_buffer;
	uint8_t pio_output_buffer;
	uint8_t interrupt_mask;
	uint8_t pending_interrupts;
	uint8_t interrupt_address;
	uint8_t sensor;
	uint8_t timer_counter[5];
	emu_timer *timer[5];
	const tms5501_interface *intf;
	running_device *device;
};

tms5501_state *get_token(running_device *device) { return chip_token<tms5501_state>(device); }

// The lowest enabled pending source is delivered and taken off the pending
// set; with none, the request is withdrawn.
void tms5501_field_interrupts(tms5501_state *t)
{
	const bool to_cpu = (t->command & COMMAND_INT_ACK) != 0;
	auto callback = t->intf != nullptr ? t->intf->interrupt_callback : nullptr;
	const uint8_t current = uint8_t(t->pending_interrupts & t->interrupt_mask);
	if (current != 0)
	{
		// The zero test above is required, as __builtin_ctz is undefined for 0. With 0x24 pending
		// and a mask of 0x20, the level is 5 and 0x04 stays pending.
		const int level = __builtin_ctz(current);
		t->pending_interrupts = uint8_t(t->pending_interrupts & ~(1u << level));
		// Forms the 8080 RST opcode for the level: level 0 gives 0xc7, level 5 gives 0xef and
		// level 7 gives 0xff.
		t->interrupt_address = uint8_t(0xc7 + 8 * level);
		if (to_cpu)
		{
			if (callback != nullptr)
				callback(t->device, 1, t->interrupt_address);
		}
		else
			t->status |= STATUS_INT_PENDING;
	}
	else if (to_cpu)
	{
		// A delivered source has already left the pending set, so the next pass that finds nothing
		// enabled is what lowers the request.
		if (callback != nullptr)
			callback(t->device, 0, 0);
	}
	else
		t->status = uint8_t(t->status & ~STATUS_INT_PENDING);
}

void tms5501_timer_decrementer_callback(running_machine *, void *ptr, int32_t param)
{
	tms5501_state *t = get_token(static_cast<running_device *>(ptr));
	// The parameter is the pending bit itself, not the timer's number; tms5501_timer_reload passes
	// it when it arms the timer.
	const uint8_t mask = uint8_t(param);
	// Timer 4 and bit 7 of the port share one pending bit. While the command gives it to the port,
	// timer 4 runs on without requesting anything.
	if (!(mask == SOURCE_TIMER4_OR_PIO && (t->command & COMMAND_BIT7_INPUT)))
		t->pending_interrupts |= mask;
	tms5501_field_interrupts(t);
}

// A count n runs the timer every n x 128 clocks; 0 requests at once and stops it.
void tms5501_timer_reload(tms5501_state *t, int timer)
{
	const uint8_t mask = timer_masks[timer];
	if (t->timer_counter[timer] != 0)
	{
		// Without a usable clock rate 1.0 stands in, which avoids a division by zero; a count of 1
		// then lasts 128 seconds.
		const double rate = t->intf != nullptr && t->intf->clock_rate > 0 ? t->intf->clock_rate : 1.0;
		const double duration = double(t->timer_counter[timer]) * 128.0 / rate;
		const seconds_t whole = seconds_t(duration);
		// Splits the duration into whole seconds and attoseconds. A count of 100 at 2 MHz is 100 x
		// 128 / 2000000 = 0.0064 s, so 0 seconds and 6.4e15 attoseconds.
		const attotime period = attotime_make(whole, attoseconds_t((duration - double(whole)) * 1e18));
		timer_arm(t->timer[timer], period, mask, period);
		return;
	}
	// A count of 0 follows the same rule for the shared bit as an expiring timer.
	if (!(mask == SOURCE_TIMER4_OR_PIO && (t->command & COMMAND_BIT7_INPUT)))
		t->pending_interrupts |= mask;
	tms5501_field_interrupts(t);
	timer_set_enabled(t->timer[timer], 0);
}

void tms5501_reset(running_device *device)
{
	tms5501_state *t = get_token(device);
	// Drops STATUS_RX_LOADED and forces STATUS_RECEIVED and STATUS_TX_EMPTY on.
	t->status = uint8_t((t->status & 0x35) | 0x14);
	// Discards every other request. The transmitter's is not delivered here; it waits for the next
	// call of tms5501_field_interrupts and for its mask bit.
	t->pending_interrupts = SOURCE_TX_EMPTY;
	for (int i = 0; i < 5; i++)
	{
		t->timer_counter[i] = 0;
		timer_set_enabled(t->timer[i], 0);
	}
}

void tms5501_start(running_device *device)
{
	tms5501_state *t = get_token(device);
	// The clear has to come before the pointers and timers are filled in, as it would wipe them.
	std::memset(t, 0, sizeof(*t));
	t->device = device;
	t->intf = chip_config<tms5501_interface>(device);
	for (int i = 0; i < 5; i++)
	{
		t->timer[i] = timer_alloc(device->machine, tms5501_timer_decrementer_callback, device, __FILE__, __LINE__,
		                          "tms5501_timer_decrementer_callback");
		timer_set_param(t->timer[i], i);
	}
}

} // anonymous namespace

uint8_t tms5501_r(running_device *device, uint32_t offset)
{
	tms5501_state *t = get_token(device);
	switch (offset & 0x0f)
	{
		case 0:
			// Reading the received byte is what marks the buffer as empty again.
			t->status = uint8_t(t->status & ~STATUS_RX_LOADED);
			return t->sio_input_buffer;
		case 1:
			return t->intf != nullptr && t->intf->pio_read != nullptr ? t->intf->pio_read(device) : 0;
		case 2:
			// Fetching the address acknowledges a polled request.
			t->status = uint8_t(t->status & ~STATUS_INT_PENDING);
			return t->interrupt_address;
		case 3: return t->status;
		case 4: return t->command;
		case 5: return t->sio_rate;
		case 8: return t->interrupt_mask;
		default: return 0;
	}
}

void tms5501_w(running_device *device, uint32_t offset, uint8_t data)
{
	tms5501_state *t = get_token(device);
	switch (offset & 0x0f)
	{
		case 4:
			// The reset bit acts once and is not stored, so a read of the command does not show
			// it.
			t->command = uint8_t(data & 0x3e);
			if (data & COMMAND_RESET)
				tms5501_reset(device);
			break;
		case 5: t->sio_rate = data; break;
		case 6: t->sio_output_buffer = data; break;
		case 7:
			t->pio_output_buffer = data;
			if (t->intf != nullptr && t->intf->pio_write != nullptr)
				t->intf->pio_write(device, data);
			break;
		case 8: t->interrupt_mask = data; break;
		case 9:
		case 10:
		case 11:
		case 12:
		case 13:
			// Registers 9-13 are timers 0-4. The count must be stored before the reload, which
			// reads it from there.
			t->timer_counter[(offset & 0x0f) - 9] = data;
			tms5501_timer_reload(t, int((offset & 0x0f) - 9));
			break;
		default: break;
	}
}

void tms5501_sensor(running_device *device, int level)
{
	tms5501_state *t = get_token(device);
	// A request comes from the step from 0 to 1 alone. Other calls, a repeated high level
	// included, take back one not yet delivered.
	if (level != 0 && t->sensor == 0)
		t->pending_interrupts |= SOURCE_SENSOR;
	else
		t->pending_interrupts = uint8_t(t->pending_interrupts & ~SOURCE_SENSOR);
	t->sensor = uint8_t(level != 0);
	if (t->pending_interrupts & SOURCE_SENSOR)
		tms5501_field_interrupts(t);
}

void tms5501_set_pio_bit_7(running_device *device, int level)
{
	tms5501_state *t = get_token(device);
	// The edge is judged against the level kept from the last call, so this must precede the
	// update of pio_input_buffer below.
	if (t->command & COMMAND_BIT7_INPUT)
	{
		if (level != 0 && !(t->pio_input_buffer & 0x80))
			t->pending_interrupts |= SOURCE_TIMER4_OR_PIO;
		else
			t->pending_interrupts = uint8_t(t->pending_interrupts & ~SOURCE_TIMER4_OR_PIO);
	}
	// Kept up to date even when the bit belongs to timer 4, so that switching to the port later
	// compares with the true last level.
	t->pio_input_buffer = uint8_t((t->pio_input_buffer & 0x7f) | (level != 0 ? 0x80 : 0));
	if (t->pending_interrupts & SOURCE_TIMER4_OR_PIO)
		tms5501_field_interrupts(t);
}

void tms5501_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// Must remain the size of tms5501_state: get_token treats the token as one, and
		// tms5501_start clears that many bytes.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(tms5501_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(tms5501_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(tms5501_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "TMS5501"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "TMS5501"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/tms5501.cpp"); break;
	}
}
