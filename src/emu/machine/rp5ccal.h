// rp5ccal.h - the time counter that the Ricoh RP5C clocks share: thirteen
// 4-bit digits in bank 0 (seconds, minutes, hours, day of the week, day,
// month, year; units before tens) and the bank 1 registers that steer it
// (register 10 bit 0: 24-hour form; register 11: the leap-year counter,
// 0 in a leap year). Registers 13-15 are MODE, TEST and RESET. In the 12-hour form bit 1 of the hour tens is PM.
#pragma once

#include "emu/machine.h"

#include <cstdint>

namespace rp5c {

enum { S1 = 0, S10, MI1, MI10, H1, H10, W, D1, D10, MO1, MO10, Y1, Y10, MODE, TEST, RESET };
enum { B1_ADJUST = 1, B1_24H = 10, B1_LEAP = 11 };

inline int get2(const uint8_t *time, int units) { return time[units + 1] * 10 + time[units]; }
inline void set2(uint8_t *time, int units, int value)
{
	time[units] = uint8_t(value % 10);
	time[units + 1] = uint8_t(value / 10);
}

inline bool h24(const uint8_t *bank1) { return (bank1[B1_24H] & 1) != 0; }

// The hour 0-23 in either form.
inline int get_hour(const uint8_t *time, const uint8_t *bank1)
{
	if (h24(bank1))
		return get2(time, H1);
	const int hour = (time[H10] & 1) * 10 + time[H1];
	return hour % 12 + ((time[H10] & 2) ? 12 : 0);
}

inline void set_hour(uint8_t *time, const uint8_t *bank1, int hour)
{
	if (h24(bank1))
	{
		set2(time, H1, hour);
		return;
	}
	const int h12 = hour % 12;
	time[H1] = uint8_t(h12 % 10);
	time[H10] = uint8_t(h12 / 10 | (hour >= 12 ? 2 : 0));
}

inline int days_in_month(const uint8_t *bank1, int month)
{
	static const uint8_t days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	if (month < 1 || month > 12)
		return 31;
	return days[month - 1] + (month == 2 && (bank1[B1_LEAP] & 3) == 0);
}

// Seconds to 0 and the next minute, carried through the calendar.
inline void next_minute(uint8_t *time, uint8_t *bank1)
{
	set2(time, S1, 0);
	const int minute = get2(time, MI1) + 1;
	if (minute < 60)
	{
		set2(time, MI1, minute);
		return;
	}
	set2(time, MI1, 0);
	const int hour = get_hour(time, bank1) + 1;
	set_hour(time, bank1, hour % 24);
	if (hour < 24)
		return;
	time[W] = uint8_t((time[W] + 1) % 7);
	int day = get2(time, D1) + 1, month = get2(time, MO1);
	if (day > days_in_month(bank1, month))
	{
		day = 1;
		if (++month > 12)
		{
			month = 1;
			set2(time, Y1, (get2(time, Y1) + 1) % 100);
			bank1[B1_LEAP] = uint8_t((bank1[B1_LEAP] + 1) & 3);
		}
		set2(time, MO1, month);
	}
	set2(time, D1, day);
}

// One second on; true when it carried into the next minute.
inline bool next_second(uint8_t *time, uint8_t *bank1)
{
	const int second = get2(time, S1) + 1;
	if (second < 60)
	{
		set2(time, S1, second);
		return false;
	}
	next_minute(time, bank1);
	return true;
}

// The 30-second adjust: to the nearer minute.
inline void adjust(uint8_t *time, uint8_t *bank1)
{
	if (get2(time, S1) >= 30)
		next_minute(time, bank1);
	else
		set2(time, S1, 0);
}

// The machine's start time in the 24-hour form.
inline void set_from_host(running_device *device, uint8_t *time, uint8_t *bank1)
{
	system_time now;
	machine_get_base_datetime(device->machine, &now);
	const system_time_tm &t = now.local_time;
	bank1[B1_24H] = 1;
	bank1[B1_LEAP] = uint8_t(t.year % 4);
	set2(time, S1, t.second);
	set2(time, MI1, t.minute);
	set_hour(time, bank1, t.hour);
	set2(time, D1, t.mday);
	set2(time, MO1, t.month + 1);
	set2(time, Y1, t.year % 100);
	time[W] = uint8_t(t.weekday);
}

} // namespace rp5c
