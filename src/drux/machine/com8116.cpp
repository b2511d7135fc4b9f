// com8116.cpp - the COM8116 baud-rate generator.
#include "com8116.h"

#include "emu/machine/chipsave.h"

#include <cstring>

namespace {

// Turns two 4-bit rate codes into periodic calls on two output lines, with a third output at a
// quarter of the clock. com8116_start resolves the outputs, takes the divisor tables and allocates
// the timers, so it must run before a register write. com8116_str_w and com8116_stt_w store a code
// and pass it to set_rate, which re-arms or stops the matching timer; the tick functions then call
// the output.
struct com8116_t
{
	devcb_resolved_write_line out_fx4_func;
	devcb_resolved_write_line out_fr_func;
	devcb_resolved_write_line out_ft_func;
	emu_timer *               fx4_timer;
	emu_timer *               fr_timer;
	emu_timer *               ft_timer;
	// Indexed by a code of 0-15, so a table needs 16 entries.
	const uint32_t *          fr_divisors;
	const uint32_t *          ft_divisors;
	uint8_t                   str;
	uint8_t                   stt;
};

com8116_t *get_token(running_device *device)
{
	return static_cast<com8116_t *>(device->token);
}

void fr_tick(running_machine *, void *ptr, int32_t)
{
	// Each tick passes 1 and there is no call with 0, so a receiver has to count calls rather than
	// wait for a change of level.
	devcb_call_write_line(&get_token(static_cast<running_device *>(ptr))->out_fr_func, 1);
}

void ft_tick(running_machine *, void *ptr, int32_t)
{
	devcb_call_write_line(&get_token(static_cast<running_device *>(ptr))->out_ft_func, 1);
}

// Re-arms a rate timer for a code; idle without a table, output or clock.
void set_rate(running_device *device, emu_timer *timer, const uint32_t *divisors, const devcb_resolved_write_line &out,
              uint8_t code)
{
	// The table pointer is tested first because the last condition reads from it. A divisor of 0
	// also stops the timer.
	if (divisors == nullptr || out.write == nullptr || device->clock == 0 || divisors[code] == 0)
	{
		timer_set_enabled(timer, 0);
		return;
	}
	// A tick comes every 2 x divisor clocks: at 5,000,000 Hz a divisor of 100 gives 200 clocks, or
	// 25,000 calls a second.
	const attotime period = attotime_multiply(attotime_in_hz(device->clock), divisors[code] * 2);
	// The first tick comes a full period after the write, so writing the same code again also
	// restarts the count.
	timer_arm(timer, period, 0, period);
}

void com8116_start(running_device *device)
{
	com8116_t *com8116 = get_token(device);
	const com8116_interface *intf = static_cast<const com8116_interface *>(device->baseconfig->static_config);
	if (intf != nullptr)
	{
		devcb_resolve_write_line(&com8116->out_fx4_func, &intf->out_fx4_func, device);
		devcb_resolve_write_line(&com8116->out_fr_func, &intf->out_fr_func, device);
		devcb_resolve_write_line(&com8116->out_ft_func, &intf->out_ft_func, device);
		com8116->fr_divisors = intf->fr_divisors;
		com8116->ft_divisors = intf->ft_divisors;
	}
	// Allocated but not armed: both rate outputs stay silent until their code is first written.
	com8116->fr_timer = timer_alloc(device->machine, fr_tick, device, __FILE__, __LINE__, "fr_tick");
	com8116->ft_timer = timer_alloc(device->machine, ft_tick, device, __FILE__, __LINE__, "ft_tick");
	CHIP_SAVE(device, "com8116", 0, com8116->str);
	CHIP_SAVE(device, "com8116", 0, com8116->stt);
	// The clock / 4 output depends on no register, so it starts here, and only when something is
	// connected to it.
	if (com8116->out_fx4_func.write != nullptr && device->clock != 0)
	{
		com8116->fx4_timer = timer_alloc(device->machine, fx4_tick, device, __FILE__, __LINE__, "fx4_tick");
		const attotime period = attotime_in_hz(device->clock / 4);
		timer_arm(com8116->fx4_timer, period, 0, period);
	}
}

} // anonymous namespace

void com8116_str_w(running_device *device, uint32_t, uint8_t data)
{
	com8116_t *com8116 = get_token(device);
	// Only the low four bits count, which also keeps the table index in range: 0x1F selects entry
	// 15.
	com8116->str = data & 0x0f;
	set_rate(device, com8116->fr_timer, com8116->fr_divisors, com8116->out_fr_func, com8116->str);
}

void com8116_stt_w(running_device *device, uint32_t, uint8_t data)
{
	com8116_t *com8116 = get_token(device);
	com8116->stt = data & 0x0f;
	set_rate(device, com8116->ft_timer, com8116->ft_divisors, com8116->out_ft_func, com8116->stt);
}

void fx4_tick(running_machine *, void *ptr, int32_t)
{
	com8116_t *com8116 = get_token(static_cast<running_device *>(ptr));
	devcb_call_write_line(&com8116->out_fx4_func, 1);
}

void com8116_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(com8116_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(com8116_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "COM8116"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "COM8116"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/com8116.cpp"); break;
	}
}
