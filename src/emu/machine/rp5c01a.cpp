// rp5c01a.cpp - the RP5C01A clock.
#include "rp5c01a.h"

#include "chipsave.h"
#include "rp5ccal.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

using namespace rp5c;

// Keeps a calendar of 4-bit digits that a one-second periodic timer advances, and compares it with
// the alarm digits in bank 1. The low MODE bits choose which bank registers 0-12 reach, so a
// program writes MODE before it uses them; MODE, TEST and RESET are decoded before the bank. The
// ALARM output is active low and changes through set_alarm, from the tick, a MODE write or a RESET
// write.
constexpr uint8_t MODE_BANK = 0x03, MODE_ALARM = 0x04, MODE_TIMER = 0x08;
constexpr uint8_t RESET_ALARM = 0x01, RESET_DIVIDER = 0x02;
// The bank 1 registers that an alarm reset clears and that the alarm
// compares: minutes, hours, day of the week, day.
constexpr int ALARM_FIRST = MI1, ALARM_LAST = D10;

struct rp5c01a_t
{
	devcb_resolved_write_line out_alarm;
	emu_timer *               timer;
	// saved
	uint8_t time[13];
	// Holds more than the alarm: the calendar routines are given it along with the time, since the
	// 24-hour form and leap-year digits live here.
	uint8_t bank1[13];
	uint8_t ram[2][13];
	uint8_t mode;
	uint8_t alarm;   // the ALARM output, 1 inactive
};

rp5c01a_t *get_token(running_device *device) { return chip_token<rp5c01a_t>(device); }

void set_alarm(rp5c01a_t *r, int level)
{
	// Only changes reach the callback, so a repeated match or reset is not reported twice.
	if (r->alarm == level)
		return;
	r->alarm = uint8_t(level);
	devcb_call_write_line(&r->out_alarm, level);
}

bool alarm_matches(const rp5c01a_t *r)
{
	// Digits are compared as stored, with no wildcard: one differing digit prevents the alarm.
	for (int i = ALARM_FIRST; i <= ALARM_LAST; i++)
		if (r->bank1[i] != r->time[i])
			return false;
	return true;
}

void second_tick(running_machine *, void *ptr, int32_t)
{
	rp5c01a_t *r = get_token(static_cast<running_device *>(ptr));
	// The periodic timer goes on firing while counting is disabled, so after enabling it the first
	// second may be short unless the divider is reset.
	if (!(r->mode & MODE_TIMER))
		return;
	// next_second comes first in the condition because it advances the time; placed after the
	// alarm tests, it would be skipped with the alarm off and the clock would stop.
	if (next_second(r->time, r->bank1) && (r->mode & MODE_ALARM) && alarm_matches(r))
		set_alarm(r, 0);
}

void rp5c01a_start(running_device *device)
{
	rp5c01a_t *r = get_token(device);
	const rp5c01a_interface *intf = chip_config<rp5c01a_interface>(device);
	if (intf != nullptr)
		devcb_resolve_write_line(&r->out_alarm, &intf->out_alarm_func, device);
	set_from_host(device, r->time, r->bank1);
	r->mode = MODE_TIMER;
	r->alarm = 1;
	r->timer = timer_alloc(device->machine, second_tick, device, __FILE__, __LINE__, "rp5c01a second");
	timer_arm(r->timer, attotime_make(1, 0), 0, attotime_make(1, 0));
	const char *module = "RP5C01A RTC";
	CHIP_SAVE(device, module, 0, r->time);
	CHIP_SAVE(device, module, 0, r->bank1);
	CHIP_SAVE(device, module, 0, r->ram);
	CHIP_SAVE(device, module, 0, r->mode);
	CHIP_SAVE(device, module, 0, r->alarm);
}

} // anonymous namespace

uint8_t rp5c01a_r(running_device *device, uint32_t offset)
{
	const rp5c01a_t *r = get_token(device);
	offset &= 0x0f;
	// Tested before the bank is looked at, which also keeps offsets 13-15 out of the 13-entry
	// arrays.
	if (offset == MODE)
		return r->mode;
	if (offset > MODE)
		return 0;
	switch (r->mode & MODE_BANK)
	{
		case 0:  return r->time[offset];
		case 1:  return offset == B1_ADJUST ? 0 : r->bank1[offset];
		// Banks 2 and 3 map to ram[0] and ram[1].
		default: return r->ram[(r->mode & MODE_BANK) - 2][offset];
	}
}

void rp5c01a_w(running_device *device, uint32_t offset, uint8_t data)
{
	rp5c01a_t *r = get_token(device);
	offset &= 0x0f;
	data &= 0x0f;
	switch (offset)
	{
		case MODE:
			r->mode = data;
			// Disabling the alarm releases the output. Enabling it again does not pull it low
			// until a later match.
			if (!(data & MODE_ALARM))
				set_alarm(r, 1);
			return;
		case TEST: return;
		case RESET:
			if (data & RESET_ALARM)
			{
				std::memset(r->bank1 + ALARM_FIRST, 0, ALARM_LAST - ALARM_FIRST + 1);
				set_alarm(r, 1);
			}
			// Arming again restarts the second, so the next tick comes a full second after this
			// write.
			if (data & RESET_DIVIDER)
				timer_arm(r->timer, attotime_make(1, 0), 0, attotime_make(1, 0));
			return;
	}
	switch (r->mode & MODE_BANK)
	{
		case 0: r->time[offset] = data; break;
		case 1:
			if (offset == B1_ADJUST)
			{
				// Adjust acts at once and is not stored, which is why its register reads 0.
				if (data & 1)
					adjust(r->time, r->bank1);
			}
			else
				r->bank1[offset] = data;
			break;
		default: r->ram[(r->mode & MODE_BANK) - 2][offset] = data; break;
	}
}

int rp5c01a_alarm_r(running_device *device)
{
	return get_token(device)->alarm;
}

void rp5c01a_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// No reset routine is reported, so nothing here sets the time, alarm or RAM back on a
		// device reset.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(rp5c01a_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(rp5c01a_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "RP5C01A RTC"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "RP5C01A RTC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/rp5c01a.cpp"); break;
	}
}
