// upd4990a.cpp - the uPD4990A serial calendar and clock.
#include "upd4990a.h"

#include "chipsave.h"
#include "emu/machine.h"

#include <cstring>

namespace {

enum { CMD_HOLD = 0, CMD_SHIFT, CMD_TIME_SET, CMD_TIME_READ };
enum { T_SECOND = 0, T_MINUTE, T_HOUR, T_DAY, T_WEEKDAY_MONTH, T_YEAR, T_BYTES };

struct upd4990a_t
{
	uint32_t test_bit_frames;
	// saved
	uint8_t  time[T_BYTES];    // seconds, minutes, hours, day (BCD); weekday | month << 4; year (BCD)
	uint8_t  shift[T_BYTES];   // the data register, bit 0 of byte 0 first (DATA OUT)
	uint8_t  command;          // the command register (DATA IN enters bit 3)
	uint8_t  mode;             // the command last run
	uint8_t  lines;            // the last DATA IN / CLK / STB byte
	uint8_t  test_bit;
	uint32_t test_count;       // frame ticks since the test bit last toggled
	uint32_t second_count;     // frame ticks into the current second
};

upd4990a_t *get_token(running_device *device) { return chip_token<upd4990a_t>(device); }

uint8_t bcd_step(uint8_t v) { return (v & 0x0f) == 9 ? uint8_t((v & 0xf0) + 0x10) : uint8_t(v + 1); }
uint8_t bcd_of(int v) { return uint8_t(((v / 10 % 10) << 4) | (v % 10)); }

int month_length(int month, int year_bcd)
{
	static const uint8_t days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	if (month == 2)
	{
		const int year = (year_bcd >> 4) * 10 + (year_bcd & 0x0f);
		return year % 4 == 0 ? 29 : 28;
	}
	return month >= 1 && month <= 12 ? days[month - 1] : 31;
}

void next_second(upd4990a_t *c)
{
	uint8_t *t = c->time;
	static const uint8_t limit[3] = { 0x60, 0x60, 0x24 };
	for (int i = T_SECOND; i <= T_HOUR; i++)
	{
		t[i] = bcd_step(t[i]);
		if (t[i] < limit[i])
			return;
		t[i] = 0;
	}
	int month = t[T_WEEKDAY_MONTH] >> 4;
	const int weekday = ((t[T_WEEKDAY_MONTH] & 0x0f) + 1) % 7;
	const int day = (t[T_DAY] >> 4) * 10 + (t[T_DAY] & 0x0f);
	if (day >= month_length(month, t[T_YEAR]))
	{
		t[T_DAY] = 0x01;
		if (month >= 12)
		{
			month = 1;
			t[T_YEAR] = t[T_YEAR] == 0x99 ? 0x00 : bcd_step(t[T_YEAR]);
		}
		else
			month++;
	}
	else
		t[T_DAY] = bcd_step(t[T_DAY]);
	t[T_WEEKDAY_MONTH] = uint8_t(weekday | (month << 4));
}

void clock_chain(upd4990a_t *c, uint8_t data_in)
{
	uint8_t in = c->command & 1;
	c->command = uint8_t((c->command >> 1) | (data_in << 3));
	if (c->mode != CMD_SHIFT)
		return;
	for (int i = T_BYTES - 1; i >= 0; i--)
	{
		const uint8_t out = c->shift[i] & 1;
		c->shift[i] = uint8_t((c->shift[i] >> 1) | (in << 7));
		in = out;
	}
}

void run_command(upd4990a_t *c)
{
	c->mode = c->command;
	if (c->mode == CMD_TIME_SET)
		std::memcpy(c->time, c->shift, sizeof(c->time));
	else if (c->mode == CMD_TIME_READ)
		std::memcpy(c->shift, c->time, sizeof(c->shift));
}

void upd4990a_start(running_device *device)
{
	upd4990a_t *c = get_token(device);
	const upd4990a_interface *intf = chip_config<upd4990a_interface>(device);
	c->test_bit_frames = intf != nullptr && intf->test_bit_frames > 0 ? uint32_t(intf->test_bit_frames) : 1;

	system_time now;
	machine_get_base_datetime(device->machine, &now);
	const system_time_tm &t = now.local_time;
	c->time[T_SECOND] = bcd_of(t.second);
	c->time[T_MINUTE] = bcd_of(t.minute);
	c->time[T_HOUR] = bcd_of(t.hour);
	c->time[T_DAY] = bcd_of(t.mday);
	c->time[T_WEEKDAY_MONTH] = uint8_t((t.weekday % 7) | ((t.month + 1) << 4));
	c->time[T_YEAR] = bcd_of(t.year % 100);

	const char *module = "upd4990a";
	CHIP_SAVE(device, module, 0, c->time);
	CHIP_SAVE(device, module, 0, c->shift);
	CHIP_SAVE(device, module, 0, c->command);
	CHIP_SAVE(device, module, 0, c->mode);
	CHIP_SAVE(device, module, 0, c->lines);
	CHIP_SAVE(device, module, 0, c->test_bit);
	CHIP_SAVE(device, module, 0, c->test_count);
	CHIP_SAVE(device, module, 0, c->second_count);
}

} // anonymous namespace

void upd4990a_lines_w(running_device *device, offs_t, uint16_t data, uint16_t mem_mask)
{
	if ((mem_mask & 0x00ff) == 0)
		return;
	upd4990a_t *c = get_token(device);
	const uint8_t lines = uint8_t(data & 7);
	const uint8_t rising = uint8_t(lines & ~c->lines);
	if (rising & 2)
		clock_chain(c, lines & 1);
	if (rising & 4)
		run_command(c);
	c->lines = lines;
}

int upd4990a_data_out_r(running_device *device)
{
	const upd4990a_t *c = get_token(device);
	if (c->mode == CMD_SHIFT)
		return c->shift[0] & 1;
	// the 1 Hz output: high through the first half of each second
	return c->second_count < 30 ? 1 : 0;
}

int upd4990a_test_bit_r(running_device *device) { return get_token(device)->test_bit; }

void upd4990a_frame_tick(running_device *device)
{
	upd4990a_t *c = get_token(device);
	if (++c->test_count >= c->test_bit_frames)
	{
		c->test_count = 0;
		c->test_bit ^= 1;
	}
	if (++c->second_count >= 60)
	{
		c->second_count = 0;
		next_second(c);
	}
}

void upd4990a_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(upd4990a_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(upd4990a_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "NEC uPD4990A Calendar & Clock"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "NEC RTC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/upd4990a.cpp"); break;
	}
}
