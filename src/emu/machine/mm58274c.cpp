// mm58274c.cpp - the MM58274C clock/calendar.
#include "mm58274c.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Control is written at offset 0, where a read returns the status flags instead. CTL_INT_SELECT
// chooses whether offset 15 reaches the interrupt or the setting register.
enum : uint8_t { CTL_INT_STOP = 0x01, CTL_INT_SELECT = 0x02, CTL_CLOCK_STOP = 0x04, CTL_TEST = 0x08 };
enum : uint8_t { STATUS_INT = 0x01, STATUS_CHANGED = 0x08 };
enum : uint8_t { SET_PM = 0x01, SET_24H = 0x02 };
enum : uint8_t { INT_REPEAT = 0x08 };

// The time counters, as the registers show them (two BCD digits each).
enum { T_SEC = 0, T_MIN, T_HOUR, T_DAY, T_MONTH, T_YEAR, T_COUNT };

struct mm58274c_t
{
	emu_timer *tenths_timer;
	emu_timer *interrupt_timer;
	// saved
	uint8_t control;      // the control bits written
	uint8_t status;       // data changed and interrupt flags
	uint8_t tenths;
	uint8_t digits[T_COUNT][2];   // units, tens
	uint8_t weekday;      // 1-7
	// Bit 0 is PM, bit 1 the 24-hour form, and bits 3-2 the years since the last leap year.
	uint8_t setting;      // clock setting register
	// Bits 2-0 choose the period, and bit 3 makes it repeat.
	uint8_t interrupt;    // interrupt register
};

mm58274c_t *get_token(running_device *device) { return chip_token<mm58274c_t>(device); }

int get(const mm58274c_t *c, int t) { return c->digits[t][1] * 10 + c->digits[t][0]; }
// Expects 0 to 99, so that each digit fits its register.
void set(mm58274c_t *c, int t, int value)
{
	c->digits[t][0] = uint8_t(value % 10);
	c->digits[t][1] = uint8_t(value / 10);
}

int days_in_month(const mm58274c_t *c)
{
	static const uint8_t days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	const int month = get(c, T_MONTH);
	// Digits are stored as the CPU writes them, so the month may be out of the table's range.
	if (month < 1 || month > 12)
		return 31;
	// Leap years come from the setting register's counter, not from the year digits; 0 means this
	// year is one.
	return days[month - 1] + (month == 2 && (c->setting & 0x0c) == 0);
}

void next_day(mm58274c_t *c)
{
	c->weekday = uint8_t(c->weekday >= 7 ? 1 : c->weekday + 1);
	const int day = get(c, T_DAY) + 1;
	if (day <= days_in_month(c))
	{
		set(c, T_DAY, day);
		return;
	}
	set(c, T_DAY, 1);
	const int month = get(c, T_MONTH) + 1;
	if (month <= 12)
	{
		set(c, T_MONTH, month);
		return;
	}
	set(c, T_MONTH, 1);
	set(c, T_YEAR, (get(c, T_YEAR) + 1) % 100);
	// Adds one to the two-bit leap counter, which wraps from 3 to 0 while the low two bits stay:
	// 0x0E becomes 0x02.
	c->setting = uint8_t((c->setting & 0x03) | ((c->setting + 4) & 0x0c));
}

void next_hour(mm58274c_t *c)
{
	const int hour = get(c, T_HOUR) + 1;
	if (c->setting & SET_24H)
	{
		if (hour < 24)
			set(c, T_HOUR, hour);
		else
		{
			set(c, T_HOUR, 0);
			next_day(c);
		}
		return;
	}
	// 12-hour form: 12, 1 .. 11; PM turns at 11 -> 12
	if (hour == 12)
	{
		set(c, T_HOUR, 12);
		c->setting ^= SET_PM;
		// The day changes when PM turns off, which is 11 PM to 12 AM. At noon PM turns on and the
		// date stays.
		if (!(c->setting & SET_PM))
			next_day(c);
	}
	else
		set(c, T_HOUR, hour > 12 ? 1 : hour);
}

void next_tenth(mm58274c_t *c)
{
	// Set every tenth while the clock runs, so software that reads the status before and after
	// reading the time can tell whether the digits moved in between.
	c->status |= STATUS_CHANGED;
	if (++c->tenths < 10)
		return;
	c->tenths = 0;
	const int sec = get(c, T_SEC) + 1;
	if (sec < 60)
	{
		set(c, T_SEC, sec);
		return;
	}
	set(c, T_SEC, 0);
	const int min = get(c, T_MIN) + 1;
	if (min < 60)
	{
		set(c, T_MIN, min);
		return;
	}
	set(c, T_MIN, 0);
	next_hour(c);
}

TIMER_CALLBACK(mm58274c_tenths_tick)
{
	mm58274c_t *c = get_token(static_cast<running_device *>(ptr));
	// The timer keeps ticking while the clock is stopped; the ticks are just not counted.
	if (!(c->control & CTL_CLOCK_STOP))
		next_tenth(c);
}

attotime interrupt_period(const mm58274c_t *c)
{
	static const uint32_t tenths[8] = { 0, 1, 5, 10, 50, 100, 300, 600 };
	const uint32_t n = tenths[c->interrupt & 7];
	// The table is in tenths of a second. Whole seconds and the rest are split, so 5 gives 0 s
	// plus five tenths and 300 gives 30 s.
	return attotime_make(n / 10, (n % 10) * (ATTOSECONDS_PER_SECOND / 10));
}

// The interrupt timer from the control and interrupt registers.
void arm_interrupt(mm58274c_t *c)
{
	// Period code 0 means no interrupt, and would otherwise arm a zero period.
	if ((c->control & CTL_INT_STOP) || (c->interrupt & 7) == 0)
	{
		timer_set_enabled(c->interrupt_timer, 0);
		return;
	}
	const attotime period = interrupt_period(c);
	timer_arm(c->interrupt_timer, period, 0, (c->interrupt & INT_REPEAT) ? period : attotime_zero);
}

TIMER_CALLBACK(mm58274c_interrupt_tick)
{
	mm58274c_t *c = get_token(static_cast<running_device *>(ptr));
	// The interrupt appears as this flag alone, which the CPU finds by reading offset 0.
	c->status |= STATUS_INT;
	if (!(c->interrupt & INT_REPEAT))
		timer_set_enabled(c->interrupt_timer, 0);
}

void mm58274c_start(running_device *device)
{
	mm58274c_t *c = get_token(device);
	const mm58274c_interface *intf = chip_config<mm58274c_interface>(device);
	// Without a configuration the clock runs in 24-hour form, with weekday 0 numbered 1.
	const int mode24 = intf != nullptr ? intf->mode24 : 1;
	const int day1 = intf != nullptr ? intf->day1 : 0;

	system_time now;
	machine_get_base_datetime(device->machine, &now);
	const system_time_tm &t = now.local_time;
	c->setting = uint8_t(((t.year % 4) << 2) | (mode24 ? SET_24H : 0));
	set(c, T_SEC, t.second);
	set(c, T_MIN, t.minute);
	if (mode24)
		set(c, T_HOUR, t.hour);
	else
	{
		set(c, T_HOUR, t.hour % 12 == 0 ? 12 : t.hour % 12);
		// Together with the hour above, 0 becomes 12 AM, 12 becomes 12 PM and 13 becomes 1 PM.
		if (t.hour >= 12)
			c->setting |= SET_PM;
	}
	set(c, T_DAY, t.mday);
	set(c, T_MONTH, t.month + 1);
	set(c, T_YEAR, t.year % 100);
	// day1 is the weekday that reads as 1. With day1 at 1, weekday 0 gives (0 - 1 + 7) % 7 + 1 =
	// 7.
	c->weekday = uint8_t((t.weekday - day1 + 7) % 7 + 1);

	c->tenths_timer = timer_alloc(device->machine, mm58274c_tenths_tick, device, __FILE__, __LINE__,
	                              "mm58274c_tenths_tick");
	const attotime tenth = attotime_make(0, ATTOSECONDS_PER_SECOND / 10);
	timer_arm(c->tenths_timer, tenth, 0, tenth);
	c->interrupt_timer = timer_alloc(device->machine, mm58274c_interrupt_tick, device, __FILE__, __LINE__,
	                                 "mm58274c_interrupt_tick");

	const char *module = "MM58274C";
	CHIP_SAVE(device, module, 0, c->control);
	CHIP_SAVE(device, module, 0, c->status);
	CHIP_SAVE(device, module, 0, c->tenths);
	CHIP_SAVE(device, module, 0, c->digits);
	CHIP_SAVE(device, module, 0, c->weekday);
	CHIP_SAVE(device, module, 0, c->setting);
	CHIP_SAVE(device, module, 0, c->interrupt);
}

} // anonymous namespace

uint8_t mm58274c_r(running_device *device, uint32_t offset)
{
	mm58274c_t *c = get_token(device);
	offset &= 0x0f;
	switch (offset)
	{
		case 0:
		{
			const uint8_t data = c->status;
			// Reading clears both flags, so one read has to serve for the interrupt and the
			// data-changed test.
			c->status = 0;
			return data;
		}
		case 1: return c->tenths;
		case 14: return c->weekday;
		case 15: return (c->control & CTL_INT_SELECT) ? c->interrupt : c->setting;
		// Offsets 2 to 13 are digit pairs, units at the even offset and tens at the odd: 2 is the
		// seconds' units, 13 the year's tens.
		default: return c->digits[(offset - 2) / 2][offset & 1];
	}
}

void mm58274c_w(running_device *device, uint32_t offset, uint8_t data)
{
	mm58274c_t *c = get_token(device);
	offset &= 0x0f;
	data &= 0x0f;
	switch (offset)
	{
		case 0:
		{
			const uint8_t old = c->control;
			c->control = data;
			// A stopped clock drops its part second, so counting resumes from tenth 0.
			if (data & CTL_CLOCK_STOP)
				c->tenths = 0;
			// Only a change of the stop bit touches the timer; other control writes leave a
			// running interval undisturbed.
			if ((old ^ data) & CTL_INT_STOP)
				arm_interrupt(c);
			break;
		}
		case 1: break;
		case 14: c->weekday = data; break;
		case 15:
			if (c->control & CTL_INT_SELECT)
			{
				c->interrupt = data;
				// Writing the interrupt register starts a fresh interval, even when the value is
				// the same, unless the stop bit or code 0 holds it off.
				arm_interrupt(c);
			}
			else
				c->setting = data;
			break;
		default: c->digits[(offset - 2) / 2][offset & 1] = data; break;
	}
}

void mm58274c_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(mm58274c_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(mm58274c_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "MM58274C"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "RTC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/mm58274c.cpp"); break;
	}
}
