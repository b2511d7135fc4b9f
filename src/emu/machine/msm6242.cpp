// msm6242.cpp - the MSM6242 clock.
#include "msm6242.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Keeps a calendar clock in sixteen 4-bit registers, the time and date as decimal digits with the
// units register just before its tens. rtc_start loads the machine's start time and arms a
// one-second timer, whose callback carries from next_second through next_minute to next_day. HOLD
// defers a tick through the pending flag until msm6242_w clears it, while STOP and REST discard
// ticks. The hour goes through get_hour and set_hour, because its digits depend on the 24-hour
// bit.
enum
{
	REG_S1 = 0, REG_S10, REG_MI1, REG_MI10, REG_H1, REG_H10, REG_D1, REG_D10, REG_MO1, REG_MO10, REG_Y1, REG_Y10,
	REG_W, REG_CD, REG_CE, REG_CF
};
enum : uint8_t { CD_HOLD = 0x01, CD_BUSY = 0x02, CD_ADJ = 0x08 };
enum : uint8_t { CF_REST = 0x01, CF_STOP = 0x02, CF_24H = 0x04 };
constexpr uint8_t H10_PM = 0x04;

struct rtc_t
{
	emu_timer *timer;
	// saved
	uint8_t regs[16];
	uint8_t pending;   // seconds that passed while HOLD was set
};

rtc_t *get_token(running_device *device) { return chip_token<rtc_t>(device); }

int get2(const rtc_t *r, int units) { return r->regs[units + 1] * 10 + r->regs[units]; }
void set2(rtc_t *r, int units, int value)
{
	r->regs[units] = uint8_t(value % 10);
	r->regs[units + 1] = uint8_t(value / 10);
}

bool h24(const rtc_t *r) { return (r->regs[REG_CF] & CF_24H) != 0; }

// The hour 0-23 from either form; the 12-hour form runs 12, 1-11.
int get_hour(const rtc_t *r)
{
	if (h24(r))
		return get2(r, REG_H1);
	// The PM bit is masked off the tens digit first. Digits 12 give 0 in the morning and 12 with
	// PM set, because 12 % 12 is 0.
	const int hour = (r->regs[REG_H10] & 3) * 10 + r->regs[REG_H1];
	return hour % 12 + ((r->regs[REG_H10] & H10_PM) ? 12 : 0);
}

void set_hour(rtc_t *r, int hour)
{
	if (h24(r))
	{
		set2(r, REG_H1, hour);
		return;
	}
	// Hour 0 becomes 12 AM and hour 13 becomes 1 PM; for hour 12 the tens register holds 1 | 4 =
	// 5.
	const int h12 = hour % 12 == 0 ? 12 : hour % 12;
	r->regs[REG_H1] = uint8_t(h12 % 10);
	r->regs[REG_H10] = uint8_t(h12 / 10 | (hour >= 12 ? H10_PM : 0));
}

int days_in_month(int month, int year)
{
	static const uint8_t days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	// Software can write an invalid month, so this check keeps the table index in range.
	if (month < 1 || month > 12)
		return 31;
	return days[month - 1] + (month == 2 && year % 4 == 0);
}

void next_day(rtc_t *r)
{
	r->regs[REG_W] = uint8_t((r->regs[REG_W] + 1) % 7);
	int day = get2(r, REG_D1) + 1, month = get2(r, REG_MO1), year = get2(r, REG_Y1);
	// Comparing with > also brings an out-of-range day written by software back to 1.
	if (day > days_in_month(month, year))
	{
		day = 1;
		if (++month > 12)
		{
			month = 1;
			year = (year + 1) % 100;
			set2(r, REG_Y1, year);
		}
		set2(r, REG_MO1, month);
	}
	set2(r, REG_D1, day);
}

void next_minute(rtc_t *r)
{
	// Seconds are cleared here because both the normal carry and the 30-second adjust end a minute
	// through this routine.
	set2(r, REG_S1, 0);
	const int minute = get2(r, REG_MI1) + 1;
	if (minute < 60)
	{
		set2(r, REG_MI1, minute);
		return;
	}
	set2(r, REG_MI1, 0);
	const int hour = get_hour(r) + 1;
	set_hour(r, hour % 24);
	if (hour == 24)
		next_day(r);
}

void next_second(rtc_t *r)
{
	const int second = get2(r, REG_S1) + 1;
	if (second < 60)
		set2(r, REG_S1, second);
	else
		next_minute(r);
}

void second_callback(running_machine *, void *ptr, int32_t)
{
	rtc_t *r = get_token(static_cast<running_device *>(ptr));
	// Ticks during STOP or REST are lost; nothing is saved up for later.
	if (r->regs[REG_CF] & (CF_STOP | CF_REST))
		return;
	if (r->regs[REG_CD] & CD_HOLD)
		r->pending = 1;
	else
		next_second(r);
}

void rtc_start(running_device *device)
{
	rtc_t *r = get_token(device);
	system_time now;
	machine_get_base_datetime(device->machine, &now);
	const system_time_tm &t = now.local_time;
	// This must be set before set_hour, which picks the digit form from it.
	r->regs[REG_CF] = CF_24H;
	set2(r, REG_S1, t.second);
	set2(r, REG_MI1, t.minute);
	set_hour(r, t.hour);
	set2(r, REG_D1, t.mday);
	// The source month counts from 0, the register from 1.
	set2(r, REG_MO1, t.month + 1);
	set2(r, REG_Y1, t.year % 100);
	r->regs[REG_W] = t.weekday;

	r->timer = timer_alloc(device->machine, second_callback, device, __FILE__, __LINE__, "second_callback");
	timer_arm(r->timer, attotime_make(1, 0), 0, attotime_make(1, 0));

	const char *module = "MSM6242 RTC";
	CHIP_SAVE(device, module, 0, r->regs);
	CHIP_SAVE(device, module, 0, r->pending);
}

} // anonymous namespace

uint8_t msm6242_r(running_device *device, uint32_t offset)
{
	const rtc_t *r = get_token(device);
	const uint8_t data = r->regs[offset & 0x0f];
	return (offset & 0x0f) == REG_CD ? uint8_t(data & ~CD_BUSY) : data;
}

void msm6242_w(running_device *device, uint32_t offset, uint8_t data)
{
	rtc_t *r = get_token(device);
	data &= 0x0f;
	switch (offset & 0x0f)
	{
		case REG_CD:
			if (data & CD_ADJ)
			{
				// Seconds 30-59 round up and can carry into the hour and date; 0-29 just drop to
				// zero. This happens even while HOLD is set.
				if (get2(r, REG_S1) >= 30)
					next_minute(r);
				else
					set2(r, REG_S1, 0);
			}
			// BUSY and the adjust bit are not stored, so the adjust acts once per write.
			r->regs[REG_CD] = uint8_t(data & (CD_HOLD | 0x04));
			// This follows the adjust, so 10:15:45 with a second pending becomes 10:16:00 and then
			// 10:16:01.
			if (!(data & CD_HOLD) && r->pending)
			{
				r->pending = 0;
				next_second(r);
			}
			break;
		default:
			// Digits are stored without a range check, so the carry code has to cope with invalid
			// times.
			r->regs[offset & 0x0f] = data;
			break;
	}
}

void msm6242_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(rtc_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(rtc_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "MSM6242 RTC"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MSM6242 RTC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/msm6242.cpp"); break;
	}
}
