// e0516.cpp - the E05-16 serial clock.
#include "e0516.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Keeps a calendar clock as a signed count of seconds since 1970 and converts it to or from 56
// bits of BCD only when a serial transfer needs it. A timer callback advances the count. A rising
// CLK with CS low passes the stored DIO level to take_bit, which moves the frame through the
// shared shift register. Callers therefore select, set DIO, raise CLK, then read DIO back; raising
// CS drops the frame.
enum { TIME_BITS = 56, FRAME_BITS = 1 + TIME_BITS };

struct e0516_t
{
	emu_timer *second_timer;
	// saved
	int64_t    seconds;     // since 1970-01-01 00:00:00
	// On a read this is a snapshot, so a second passing in mid-transfer cannot mix old and new
	// digits.
	uint64_t   shift;       // the time being read or written
	uint8_t    cs, clk, dio_in, dio_out;
	uint8_t    bits;        // taken since the select
	uint8_t    read;
};

e0516_t *get_token(running_device *device) { return chip_token<e0516_t>(device); }

uint64_t to_bcd(int v) { return uint64_t(((v / 10) % 10) << 4 | (v % 10)); }
int from_bcd(uint64_t v) { return int((v >> 4) & 0x0f) * 10 + int(v & 0x0f); }

// Days since 1970 of a civil date, and back.
int64_t days_from_civil(int64_t y, int m, int d)
{
	// Years run from March, which puts the leap day last. 1970-01-01 gives y 1969, era 4, yoe 369,
	// doy 306 and doe 135080, so 4 * 146097 + 135080 - 719468 = 0.
	y -= m <= 2;
	const int64_t era = (y >= 0 ? y : y - 399) / 400;
	const int64_t yoe = y - era * 400;
	const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
	const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
	return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int64_t *y, int *m, int *d)
{
	z += 719468;
	const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
	const int64_t doe = z - era * 146097;
	const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
	const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
	// The month counted from March, 0 to 11: 10 and 11 are January and February, which belong to
	// the next calendar year.
	const int64_t mp = (5 * doy + 2) / 153;
	*d = int(doy - (153 * mp + 2) / 5 + 1);
	*m = int(mp < 10 ? mp + 3 : mp - 9);
	*y = yoe + era * 400 + (*m <= 2);
}

uint64_t time_bits(int64_t seconds)
{
	int64_t days = seconds / 86400, rest = seconds % 86400;
	// Division truncates toward zero, so a time before 1970 borrows a day: -1 becomes day -1 with
	// rest 86399, or 23:59:59.
	if (rest < 0)
	{
		rest += 86400;
		days--;
	}
	int64_t y;
	int m, d;
	civil_from_days(days, &y, &m, &d);
	// Adding 11 keeps the sum positive for negative days: day 0 gives 4, day -1 gives 10 % 7 = 3.
	const int weekday = int(((days % 7) + 11) % 7);   // 1970-01-01 was a Thursday
	return to_bcd(int(rest % 60)) | to_bcd(int(rest / 60 % 60)) << 8 | to_bcd(int(rest / 3600)) << 16 |
	       to_bcd(weekday) << 24 | to_bcd(d) << 32 | to_bcd(m) << 40 | to_bcd(int(y % 100)) << 48;
}

int64_t seconds_of(uint64_t bits)
{
	// The weekday byte is passed over. A month outside 1-12 or a day of 0 becomes 1; a day past
	// the month's end runs on into the next month.
	const int year = from_bcd(bits >> 48 & 0xff);
	const int month = from_bcd(bits >> 40 & 0xff), day = from_bcd(bits >> 32 & 0xff);
	const int64_t days = days_from_civil(year < 70 ? 2000 + year : 1900 + year, month < 1 || month > 12 ? 1 : month,
	                                     day < 1 ? 1 : day);
	return days * 86400 + from_bcd(bits >> 16 & 0xff) * 3600 + from_bcd(bits >> 8 & 0xff) * 60 + from_bcd(bits & 0xff);
}

void second_tick(running_machine *, void *ptr, int32_t) { static_cast<e0516_t *>(ptr)->seconds++; }

void take_bit(e0516_t *c)
{
	if (c->bits >= FRAME_BITS)
		return;
	if (c->bits == 0)
	{
		c->read = c->dio_in;
		if (c->read)
			c->shift = time_bits(c->seconds);
	}
	else if (!c->read)
	{
		// Frame bit n lands at n - 1, as the command bit is no part of the time. The OR relies on
		// CS having cleared shift. The clock is set only at bit 56, so a write cut short changes
		// nothing.
		c->shift |= uint64_t(c->dio_in) << (c->bits - 1);
		if (c->bits == FRAME_BITS - 1)
			c->seconds = seconds_of(c->shift);
	}
	c->bits++;
	// The count has already advanced: the command edge (bits = 1) shows time bit 0, and the 57th
	// edge returns DIO to 1.
	c->dio_out = c->read && c->bits < FRAME_BITS ? uint8_t(c->shift >> (c->bits - 1) & 1) : 1;
}

void e0516_start(running_device *device)
{
	e0516_t *c = get_token(device);
	system_time now;
	machine_get_base_datetime(device->machine, &now);
	c->seconds = now.time;
	c->cs = c->clk = c->dio_in = c->dio_out = 1;
	// 32,768 crystal cycles a second
	const uint32_t clock = device->clock != 0 ? device->clock : 32768;
	const attotime second = attotime_multiply(attotime_in_hz(clock), clock);
	c->second_timer = timer_alloc(device->machine, second_tick, c, __FILE__, __LINE__, "e0516_second_tick");
	timer_arm(c->second_timer, second, 0, second);
	const char *module = "e0516";
	CHIP_SAVE(device, module, 0, c->seconds);
	CHIP_SAVE(device, module, 0, c->shift);
	CHIP_SAVE(device, module, 0, c->cs);
	CHIP_SAVE(device, module, 0, c->clk);
	CHIP_SAVE(device, module, 0, c->dio_in);
	CHIP_SAVE(device, module, 0, c->dio_out);
	CHIP_SAVE(device, module, 0, c->bits);
	CHIP_SAVE(device, module, 0, c->read);
	// the seconds count on every second: none near the end of their range
	state_require_range(device->machine, c->seconds, -(int64_t(1) << 62), int64_t(1) << 62, "the e0516's time");
}

} // anonymous namespace

void e0516_cs_w(running_device *device, int state)
{
	e0516_t *c = get_token(device);
	c->cs = state != 0;
	if (c->cs)
	{
		c->bits = 0;
		c->shift = 0;
		c->dio_out = 1;
	}
}

void e0516_clk_w(running_device *device, int state)
{
	e0516_t *c = get_token(device);
	const uint8_t level = state != 0;
	if (level && !c->clk && !c->cs)
		take_bit(c);
	// The level is followed even while deselected, so selecting with CLK already high takes no
	// bit.
	c->clk = level;
}

void e0516_dio_w(running_device *device, int state) { get_token(device)->dio_in = state != 0; }
int e0516_dio_r(running_device *device) { return get_token(device)->dio_out; }

void e0516_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(e0516_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(e0516_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "E05-16"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "RTC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/e0516.cpp"); break;
	}
}
