// snes_srtc.cpp - the S-RTC real-time clock, one digit at a time through two
// I/O ports. The clock does not run: every read sequence loads the
// machine's current local date and time.
//
//   2800  r  0F to start a sequence, then the 13 digits of ram in order
//   2801  w  0D read mode; 0E command mode; in command mode 00 write mode,
//            04 clear the clock; in write mode twelve digits (the chip adds
//            the day of the week)
#include "drux/drivers/snes.h"

#include "emu/machine.h"
#include "emu/state.h"

rtc_state_t rtc_state;

namespace {

bool leap(int year)
{
	return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// 0 = Sunday; 1 January 1900 was a Monday.
uint8_t weekday(const uint8_t *ram)
{
	int year = 100 * ram[11] + 10 * ram[10] + ram[9] + 1000;
	if (year < 1900)
		year = 1900;
	int month = ram[8];
	month = month == 0 ? 1 : month > 12 ? 12 : month;
	int day = 10 * ram[7] + ram[6];
	day = day == 0 ? 1 : day > 31 ? 31 : day;

	static const int month_days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	long n = 0;
	for (int y = 1900; y < year; y++)
		n += leap(y) ? 366 : 365;
	for (int m = 1; m < month; m++)
		n += month_days[m - 1] + (m == 2 && leap(year) ? 1 : 0);
	return uint8_t((n + day) % 7);
}

void srtc_load_clock(running_machine *machine)
{
	system_time now;
	machine_get_current_datetime(machine, &now);
	const system_time_tm &t = now.local_time;
	uint8_t *ram = rtc_state.ram;
	ram[0] = t.second % 10;
	ram[1] = t.second / 10;
	ram[2] = t.minute % 10;
	ram[3] = t.minute / 10;
	ram[4] = t.hour % 10;
	ram[5] = t.hour / 10;
	ram[6] = t.mday % 10;
	ram[7] = t.mday / 10;
	ram[8] = uint8_t(t.month + 1);
	const int y = t.year - 1000;
	ram[9] = uint8_t(y % 10);
	ram[10] = uint8_t((y / 10) % 10);
	ram[11] = uint8_t(y / 100);
	ram[12] = t.weekday % 7;
}

} // anonymous namespace

uint8_t srtc_port_read(running_machine *machine, offs_t)
{
	if (rtc_state.mode != SRTC_READ)
		return 0x00;
	if (rtc_state.index < 0)
	{
		srtc_load_clock(machine);
		rtc_state.index = 0;
		return 0x0f;
	}
	if (rtc_state.index > 12)
	{
		rtc_state.index = -1;
		return 0x0f;
	}
	return rtc_state.ram[rtc_state.index++];
}

void srtc_port_write(offs_t, uint8_t data)
{
	const uint8_t d = data & 0x0f;
	if (d == 0x0d)
	{
		rtc_state.mode = SRTC_READ;
		rtc_state.index = -1;
		return;
	}
	if (d == 0x0e)
	{
		rtc_state.mode = SRTC_COMMAND;
		return;
	}
	if (d == 0x0f)
		return;
	if (rtc_state.mode == SRTC_WRITE)
	{
		if (rtc_state.index >= 0 && rtc_state.index <= 11)
		{
			rtc_state.ram[rtc_state.index++] = d;
			if (rtc_state.index == 12)
			{
				rtc_state.ram[12] = weekday(rtc_state.ram);
				rtc_state.index = 13;
			}
		}
	}
	else if (rtc_state.mode == SRTC_COMMAND)
	{
		if (d == 0)
		{
			rtc_state.mode = SRTC_WRITE;
			rtc_state.index = 0;
		}
		else if (d == 4)
		{
			rtc_state.mode = SRTC_IDLE;
			rtc_state.index = -1;
			for (uint8_t &b : rtc_state.ram)
				b = 0;
		}
		else
			rtc_state.mode = SRTC_IDLE;
	}
}

void srtc_init(running_machine *machine)
{
	rtc_state.mode = SRTC_READ;
	rtc_state.index = -1;
	srtc_load_clock(machine);
}

void srtc_register_state(running_machine *machine)
{
	state_register_entry(machine, "globals", nullptr, 0, "rtc_state.ram", rtc_state.ram, 1, 13, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "rtc_state.mode", &rtc_state.mode, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "rtc_state.index", &rtc_state.index, 1, 1, __FILE__, __LINE__);
}
