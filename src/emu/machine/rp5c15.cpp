// rp5c15.cpp - the RP5C15 clock.
#include "rp5c15.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

enum { S1 = 0, S10, MI1, MI10, H1, H10, W, D1, D10, MO1, MO10, Y1, Y10, MODE, TEST, RESET };
enum { B1_ADJUST = 1, B1_24H = 10, B1_LEAP = 11 };
constexpr uint8_t MODE_BANK = 0x01, MODE_TIMER = 0x08;

struct rtc_t
{
	emu_timer *timer;
	// saved
	uint8_t time[13];
	uint8_t alarm[13];
	uint8_t mode, test;
};

rtc_t *get_token(running_device *device) { return chip_token<rtc_t>(device); }

int get2(const rtc_t *r, int units) { return r->time[units + 1] * 10 + r->time[units]; }
void set2(rtc_t *r, int units, int value)
{
	r->time[units] = uint8_t(value % 10);
	r->time[units + 1] = uint8_t(value / 10);
}
bool h24(const rtc_t *r) { return (r->alarm[B1_24H] & 1) != 0; }

int get_hour(const rtc_t *r)
{
	if (h24(r))
		return get2(r, H1);
	const int hour = (r->time[H10] & 1) * 10 + r->time[H1];
	return hour % 12 + ((r->time[H10] & 2) ? 12 : 0);
}
void set_hour(rtc_t *r, int hour)
{
	if (h24(r))
	{
		set2(r, H1, hour);
		return;
	}
	const int h12 = hour % 12;
	r->time[H1] = uint8_t(h12 % 10);
	r->time[H10] = uint8_t(h12 / 10 | (hour >= 12 ? 2 : 0));
}

int days_in_month(const rtc_t *r, int month)
{
	static const uint8_t days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	if (month < 1 || month > 12)
		return 31;
	return days[month - 1] + (month == 2 && (r->alarm[B1_LEAP] & 3) == 0);
}

void next_minute(rtc_t *r)
{
	set2(r, S1, 0);
	int minute = get2(r, MI1) + 1;
	if (minute < 60)
	{
		set2(r, MI1, minute);
		return;
	}
	set2(r, MI1, 0);
	const int hour = get_hour(r) + 1;
	set_hour(r, hour % 24);
	if (hour < 24)
		return;
	r->time[W] = uint8_t((r->time[W] + 1) % 7);
	int day = get2(r, D1) + 1, month = get2(r, MO1);
	if (day > days_in_month(r, month))
	{
		day = 1;
		if (++month > 12)
		{
			month = 1;
			set2(r, Y1, (get2(r, Y1) + 1) % 100);
			r->alarm[B1_LEAP] = uint8_t((r->alarm[B1_LEAP] + 1) & 3);
		}
		set2(r, MO1, month);
	}
	set2(r, D1, day);
}

void second_callback(running_machine *, void *ptr, int32_t)
{
	rtc_t *r = get_token(static_cast<running_device *>(ptr));
	if (!(r->mode & MODE_TIMER))
		return;
	const int second = get2(r, S1) + 1;
	if (second < 60)
		set2(r, S1, second);
	else
		next_minute(r);
}

void rtc_start(running_device *device)
{
	rtc_t *r = get_token(device);
	system_time now;
	machine_get_base_datetime(device->machine, &now);
	const system_time_tm &t = now.local_time;
	r->alarm[B1_24H] = 1;
	r->alarm[B1_LEAP] = uint8_t(t.year % 4);
	r->mode = MODE_TIMER;
	set2(r, S1, t.second);
	set2(r, MI1, t.minute);
	set_hour(r, t.hour);
	set2(r, D1, t.mday);
	set2(r, MO1, t.month + 1);
	set2(r, Y1, t.year % 100);
	r->time[W] = uint8_t(t.weekday);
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
		case MODE: r->mode = data & 0x0d; break;
		case TEST: r->test = data; break;
		case RESET:
			if (data & 0x02)
				timer_arm(r->timer, attotime_make(1, 0), 0, attotime_make(1, 0));
			break;
		default:
			if (!(r->mode & MODE_BANK))
				r->time[offset] = data;
			else if (offset == B1_ADJUST)
			{
				if (data & 1)
				{
					if (get2(r, S1) >= 30)
						next_minute(r);
					else
						set2(r, S1, 0);
				}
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
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(rtc_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "RP5C15 RTC"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "RP5C15 RTC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/rp5c15.cpp"); break;
	}
}
