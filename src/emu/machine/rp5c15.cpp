// rp5c15.cpp - the RP5C15 clock.
#include "rp5c15.h"

#include "chipsave.h"
#include "rp5ccal.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

using namespace rp5c;

// Runs a digit-wise calendar from a one-second periodic timer and calls the configured alarm
// callback when the time meets the alarm registers. MODE bit 0 picks the time or the alarm bank
// for registers 0-12, while registers 13-15 are the same in both. The alarm level is not kept
// here: a match sends 1 and a RESET write with bit 0 set sends 0.
constexpr uint8_t MODE_BANK = 0x01, MODE_ALARM = 0x04, MODE_TIMER = 0x08;

struct rtc_t
{
	emu_timer *timer;
	// saved
	uint8_t time[13];
	// The whole of bank 1, including the 24-hour form and leap-year digits that the calendar
	// routines are given with the time.
	uint8_t alarm[13];
	uint8_t mode, test;
};

rtc_t *get_token(running_device *device) { return chip_token<rtc_t>(device); }

void set_alarm(running_device *device, int level)
{
	// The callback is looked up in the inline configuration on each call. Nothing filters repeats,
	// so it may get the same level twice in a row.
	const rp5c15_interface *intf = static_cast<const rp5c15_interface *>(device->baseconfig->inline_config);
	if (intf != nullptr && intf->alarm != nullptr)
		(*intf->alarm)(device, level);
}

void second_callback(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	rtc_t *r = get_token(device);
	// The order matters: with the timer enable clear, next_second is not called and the time
	// stands still. A false result from it also skips the alarm comparison.
	if (!(r->mode & MODE_TIMER) || !next_second(r->time, r->alarm))
		return;
	// minutes, hours, day of the week and day: registers 2-8
	if ((r->mode & MODE_ALARM) && std::memcmp(r->time + 2, r->alarm + 2, 7) == 0)
		set_alarm(device, 1);
}

void rtc_start(running_device *device)
{
	rtc_t *r = get_token(device);
	set_from_host(device, r->time, r->alarm);
	// Counting is on from the start, with the time bank selected and the alarm disabled.
	r->mode = MODE_TIMER;
	r->timer = timer_alloc(device->machine, second_callback, device, __FILE__, __LINE__, "rp5c15 second");
	timer_arm(r->timer, attotime_make(1, 0), 0, attotime_make(1, 0));
	const char *module = "RP5C15 RTC";
	CHIP_SAVE(device, module, 0, r->time);
	CHIP_SAVE(device, module, 0, r->alarm);
	CHIP_SAVE(device, module, 0, r->mode);
	CHIP_SAVE(device, module, 0, r->test);
}

} // anonymous namespace

uint8_t rp5c15_r(running_device *device, uint32_t offset)
{
	const rtc_t *r = get_token(device);
	offset &= 0x0f;
	switch (offset)
	{
		// The control registers are picked out first, so the default case indexes the 13-entry
		// arrays with 0-12 only.
		case MODE: return r->mode;
		case TEST: return r->test;
		case RESET: return 0;
		default: return (r->mode & MODE_BANK) ? r->alarm[offset] : r->time[offset];
	}
}

void rp5c15_w(running_device *device, uint32_t offset, uint8_t data)
{
	rtc_t *r = get_token(device);
	offset &= 0x0f;
	data &= 0x0f;
	switch (offset)
	{
		// Bit 1 is dropped and reads back as 0: writing 0x0F stores 0x0D. Clearing the alarm
		// enable here does not send the output to 0; that takes a RESET write.
		case MODE: r->mode = data & 0x0d; break;
		case TEST: r->test = data; break;
		// The bits are independent, so 0x03 sends the alarm output to 0 and also restarts the
		// second. The alarm registers keep their digits.
		case RESET:
			if (data & 0x01)
				set_alarm(device, 0);
			if (data & 0x02)
				timer_arm(r->timer, attotime_make(1, 0), 0, attotime_make(1, 0));
			break;
		default:
			// The adjust register exists only in bank 1; the same offset in bank 0 is an ordinary
			// time digit. A write with bit 0 clear does nothing.
			if (!(r->mode & MODE_BANK))
				r->time[offset] = data;
			else if (offset == B1_ADJUST)
			{
				if (data & 1)
					adjust(r->time, r->alarm);
			}
			else
				r->alarm[offset] = data;
			break;
	}
}

void rp5c15_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(rtc_t); break;
		// set_alarm reads its callback from this inline block, so its size must match the
		// structure.
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(rp5c15_interface); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(rtc_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "RP5C15 RTC"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "RP5C15 RTC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/rp5c15.cpp"); break;
	}
}
