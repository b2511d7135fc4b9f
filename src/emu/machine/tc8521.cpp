// tc8521.cpp - the TC8521 clock.
#include "tc8521.h"

#include "chipsave.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/timer.h"
#include "lib/util/byteord.h"

#include <cstring>

namespace {

// Keeps a clock as decimal digits in 4-bit registers and advances it from a one-second timer. Page
// 0 holds the running time, page 1 the alarm digits and the leap-year counter, and the low bits of
// the mode register choose which page reads and writes reach. A second that completes a minute
// goes through next_minute and then the alarm test; changes of the alarm output pass through
// set_alarm. The save and load functions move the same registers, the alarm level and the count of
// seconds through a fixed-size file image.
enum
{
	REG_S1 = 0, REG_S10, REG_MI1, REG_MI10, REG_H1, REG_H10, REG_W, REG_D1, REG_D10, REG_MO1, REG_MO10, REG_Y1,
	REG_Y10, REG_MODE, REG_TEST, REG_RESET
};
enum : uint8_t { MODE_PAGE = 0x03, MODE_ALARM = 0x04, MODE_TIMER = 0x08 };
enum : uint8_t { RESET_ALARM = 0x01, RESET_DIVIDER = 0x02 };
enum { PAGE_ALARM = 1, REG_LEAP = 0x0b };

struct tc8521_t
{
	const tc8521_interface *intf;
	emu_timer *timer;
	// saved
	uint8_t regs[4][16];   // D, E and F are the same in every page; kept in page 0
	uint32_t alarm;        // output level
	uint32_t seconds;      // seconds counted since start
};

tc8521_t *get_token(running_device *device) { return chip_token<tc8521_t>(device); }

// Units come first: digits 7 and 4 read as 47, and set2 splits 47 back the same way. set2 needs
// 0-99 to leave one decimal digit in each register.
int get2(const uint8_t *page, int units) { return page[units + 1] * 10 + page[units]; }
void set2(uint8_t *page, int units, int value)
{
	page[units] = uint8_t(value % 10);
	page[units + 1] = uint8_t(value / 10);
}

// The leap argument is the counter's low two bits, 0 meaning a leap year. A month outside 1-12,
// which a register write can produce, gets 31 days and keeps the table index in range.
int days_in_month(int month, int leap)
{
	static const uint8_t days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	if (month < 1 || month > 12)
		return 31;
	return days[month - 1] + (month == 2 && leap == 0);
}

void set_alarm(running_device *device, tc8521_t *c, uint32_t level)
{
	// Repeated requests for the same level stop here, so the callback sees changes alone.
	if (c->alarm == level)
		return;
	c->alarm = level;
	if (c->intf != nullptr && c->intf->alarm_output != nullptr)
		c->intf->alarm_output(device, int(level));
}

// The alarm registers that are set (non-zero) match the time.
bool alarm_matches(const tc8521_t *c)
{
	const uint8_t *t = c->regs[0], *a = c->regs[PAGE_ALARM];
	// A zero digit matches anything, including a zero that was meant as a digit. Digits 0, 3, 8, 0
	// for minute and hour match 08:30 to 08:39 and also 18:30 to 18:39.
	for (int reg = REG_MI1; reg <= REG_D10; reg++)
		if (a[reg] != 0 && a[reg] != t[reg])
			return false;
	return true;
}

// Carries as far as needed and writes back each counter it passes. The tests use "less than", so
// an out-of-range value set by a register write, such as minute 75, also wraps to 0 and carries.
void next_minute(tc8521_t *c)
{
	uint8_t *t = c->regs[0];
	set2(t, REG_S1, 0);
	int minute = get2(t, REG_MI1) + 1;
	if (minute < 60)
	{
		set2(t, REG_MI1, minute);
		return;
	}
	set2(t, REG_MI1, 0);
	const int hour = get2(t, REG_H1) + 1;
	if (hour < 24)
	{
		set2(t, REG_H1, hour);
		return;
	}
	set2(t, REG_H1, 0);
	t[REG_W] = uint8_t((t[REG_W] + 1) % 7);
	// A reference into page 1, so the step at New Year lands in the register that software reads
	// and writes.
	uint8_t &leap = c->regs[PAGE_ALARM][REG_LEAP];
	int day = get2(t, REG_D1) + 1, month = get2(t, REG_MO1);
	// With the counter at 0, 28 February goes to 29; at 1 to 3, day 29 exceeds 28 and becomes 1
	// March.
	if (day > days_in_month(month, leap & 3))
	{
		day = 1;
		if (++month > 12)
		{
			month = 1;
			set2(t, REG_Y1, (get2(t, REG_Y1) + 1) % 100);
			leap = uint8_t((leap + 1) & 3);
		}
		set2(t, REG_MO1, month);
	}
	set2(t, REG_D1, day);
}

void second_callback(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	tc8521_t *c = get_token(device);
	// The timer itself is not stopped, so clearing the bit freezes both the time and the count of
	// seconds while ticks go on unheeded.
	if (!(c->regs[0][REG_MODE] & MODE_TIMER))
		return;
	c->seconds++;
	uint8_t *t = c->regs[0];
	const int second = get2(t, REG_S1) + 1;
	if (second < 60)
	{
		set2(t, REG_S1, second);
		return;
	}
	next_minute(c);
	// Tested just after a minute carry, once the new time is in place. Alarm digits written during
	// the minute they name do not raise the output in that minute.
	if ((t[REG_MODE] & MODE_ALARM) && alarm_matches(c))
		set_alarm(device, c, 1);
}

void tc8521_start(running_device *device)
{
	tc8521_t *c = get_token(device);
	c->intf = chip_config<tc8521_interface>(device);
	system_time now;
	machine_get_base_datetime(device->machine, &now);
	const system_time_tm &t = now.local_time;
	uint8_t *p = c->regs[0];
	set2(p, REG_S1, t.second);
	set2(p, REG_MI1, t.minute);
	set2(p, REG_H1, t.hour);
	set2(p, REG_D1, t.mday);
	set2(p, REG_MO1, t.month + 1);
	set2(p, REG_Y1, t.year % 100);
	p[REG_W] = t.weekday;
	p[REG_MODE] = MODE_TIMER;
	// The low two bits of the year give the counter directly: 2023 gives 3 and 2024 gives 0, the
	// same step next_minute makes.
	c->regs[PAGE_ALARM][REG_LEAP] = uint8_t(t.year & 3);
	c->regs[PAGE_ALARM][0x0a] = 1;   // 24-hour

	c->timer = timer_alloc(device->machine, second_callback, device, __FILE__, __LINE__, "tc8521_second");
	timer_arm(c->timer, attotime_make(1, 0), 0, attotime_make(1, 0));

	const char *module = "TC8521";
	CHIP_SAVE(device, module, 0, c->regs);
	CHIP_SAVE(device, module, 0, c->alarm);
	CHIP_SAVE(device, module, 0, c->seconds);
}

} // anonymous namespace

uint8_t tc8521_r(running_device *device, uint32_t offset)
{
	const tc8521_t *c = get_token(device);
	const int reg = offset & 0x0f;
	// The mode, test and reset registers bypass the page choice, so the page can be changed from
	// whichever page is selected.
	if (reg >= REG_MODE)
		return c->regs[0][reg] & 0x0f;
	return c->regs[c->regs[0][REG_MODE] & MODE_PAGE][reg] & 0x0f;
}

void tc8521_w(running_device *device, uint32_t offset, uint8_t data)
{
	tc8521_t *c = get_token(device);
	const int reg = offset & 0x0f;
	data &= 0x0f;
	switch (reg)
	{
		case REG_MODE:
			c->regs[0][REG_MODE] = data;
			// Turning the alarm off also lowers an output that is already high. Turning it on
			// raises nothing until a later minute matches.
			if (!(data & MODE_ALARM))
				set_alarm(device, c, 0);
			break;
		case REG_TEST:
			c->regs[0][REG_TEST] = data;
			break;
		case REG_RESET:
			if (data & RESET_ALARM)
				set_alarm(device, c, 0);
			// Re-arming puts the next tick a full second from this write. The digits are not
			// touched.
			if (data & RESET_DIVIDER)
				timer_arm(c->timer, attotime_make(1, 0), 0, attotime_make(1, 0));
			break;
		default:
			c->regs[c->regs[0][REG_MODE] & MODE_PAGE][reg] = data;
			break;
	}
}

void tc8521_save_to_file(running_device *device, _voxa_file *file)
{
	const tc8521_t *c = get_token(device);
	uint8_t bytes[TC8521_FILE_BYTES];
	std::memcpy(bytes, c->regs, 64);
	put_le32(bytes + 64, c->alarm);
	put_le32(bytes + 68, c->seconds);
	voxa_file_write(file, bytes, sizeof(bytes));
}

bool tc8521_load_from_file(running_device *device, _voxa_file *file)
{
	tc8521_t *c = get_token(device);
	uint8_t bytes[TC8521_FILE_BYTES];
	// Reads into a local buffer first, so a short file leaves registers, count and output as they
	// were.
	if (voxa_file_read(file, bytes, sizeof(bytes)) != sizeof(bytes))
	{
		logerror("tc8521: short file, the clock keeps its registers\n");
		return false;
	}
	// Brings file bytes down to the four bits that tc8521_w would have stored.
	for (int i = 0; i < 64; i++)
		bytes[i] &= 0x0f;
	std::memcpy(c->regs, bytes, 64);
	c->seconds = get_le32(bytes + 68);
	// Goes through set_alarm and not a plain store, so the callback hears of a changed level, and
	// comes last so that it finds the loaded registers in place.
	set_alarm(device, c, get_le32(bytes + 64) != 0);
	return true;
}

void tc8521_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(tc8521_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(tc8521_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "TC8521"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "TC8521 RTC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/tc8521.cpp"); break;
	}
}
