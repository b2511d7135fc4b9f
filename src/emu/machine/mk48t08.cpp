// mk48t08.cpp - the MK48T08 timekeeper.
#include "mk48t08.h"

#include "chipsave.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Consecutive offsets, with seconds to year in the same order as count[], so that one memcpy moves
// the whole clock either way.
enum { REG_CONTROL = 0x1ff8, REG_SECONDS, REG_MINUTES, REG_HOURS, REG_DAY, REG_DATE, REG_MONTH, REG_YEAR };
enum : uint8_t { CONTROL_W = 0x80, CONTROL_R = 0x40, SECONDS_ST = 0x80, DAY_CEB = 0x20, DAY_CB = 0x10 };

// The clock's count, in the registers' own BCD form.
struct clock_regs
{
	uint8_t seconds, minutes, hours, day, date, month, year;
};

struct timekeeper_t
{
	emu_timer *timer;
	// saved
	uint8_t ram[MK48T08_BYTES];   // the top eight bytes as the CPU sees them
	uint8_t count[7];             // the running clock: seconds ... year
};

timekeeper_t *get_token(running_device *device) { return chip_token<timekeeper_t>(device); }

// Holds for 0 to 99: 59 becomes 0x59.
uint8_t to_bcd(int v) { return uint8_t((v / 10) << 4 | (v % 10)); }
int from_bcd(uint8_t v) { return (v >> 4) * 10 + (v & 0x0f); }

// The BCD field after one more, wrapping from last to first.
uint8_t bcd_step(uint8_t v, int first, int last, bool *carry)
{
	// The test is "above last", so a value beyond the range also wraps: 0x75 in a field ending at
	// 59 goes to first and carries.
	const int n = from_bcd(v) + 1;
	*carry = n > last;
	return to_bcd(*carry ? first : n);
}

int days_in_month(int month, int year)
{
	static const uint8_t days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	// The CPU can write any month value, and this keeps the table index in range.
	if (month < 1 || month > 12)
		return 31;
	// The two-digit year is enough for a leap year every fourth year, with 00 counted as one.
	return days[month - 1] + (month == 2 && year % 4 == 0);
}

void next_second(uint8_t *c)
{
	bool carry;
	// Each field moves on only when the one below it carries. The stop bit shares the seconds byte
	// and is put back around the count.
	c[0] = uint8_t((c[0] & SECONDS_ST) | bcd_step(c[0] & 0x7f, 0, 59, &carry));
	if (!carry)
		return;
	c[1] = bcd_step(c[1] & 0x7f, 0, 59, &carry);
	if (!carry)
		return;
	c[2] = bcd_step(c[2] & 0x3f, 0, 23, &carry);
	if (!carry)
		return;
	// The weekday runs 1 to 7 and back to 1, and 0 also becomes 1. The upper bits of the byte hold
	// the century flags and are kept.
	c[3] = uint8_t((c[3] & 0xf8) | ((c[3] & 7) % 7 + 1));
	const int year = from_bcd(c[6]);
	// The month's length is taken before the month moves on. From 28 February, year 24 goes to the
	// 29th; year 23 goes to the 1st and carries.
	c[4] = bcd_step(c[4] & 0x3f, 1, days_in_month(from_bcd(c[5] & 0x1f), year), &carry);
	if (!carry)
		return;
	c[5] = bcd_step(c[5] & 0x1f, 1, 12, &carry);
	if (!carry)
		return;
	c[6] = bcd_step(c[6], 0, 99, &carry);
	if (carry && (c[3] & DAY_CEB))
		c[3] ^= DAY_CB;
}

bool frozen(const timekeeper_t *t) { return (t->ram[REG_CONTROL] & (CONTROL_W | CONTROL_R)) != 0; }

void show_count(timekeeper_t *t) { std::memcpy(&t->ram[REG_SECONDS], t->count, sizeof(t->count)); }

void second_callback(running_machine *, void *ptr, int32_t)
{
	timekeeper_t *t = get_token(static_cast<running_device *>(ptr));
	// The stop bit is tested in the running count, so one written under W takes effect when W
	// clears.
	if (t->count[0] & SECONDS_ST)
		return;
	next_second(t->count);
	if (!frozen(t))
		show_count(t);
}

void timekeeper_start(running_device *device)
{
	timekeeper_t *t = get_token(device);
	std::memset(t->ram, 0, sizeof(t->ram));
	system_time now;
	machine_get_base_datetime(device->machine, &now);
	const system_time_tm &tm = now.local_time;
	// The remainder turns a leap second of 60 into 0.
	t->count[0] = to_bcd(tm.second % 60);
	t->count[1] = to_bcd(tm.minute);
	t->count[2] = to_bcd(tm.hour);
	t->count[3] = uint8_t(tm.weekday + 1);
	t->count[4] = to_bcd(tm.mday);
	t->count[5] = to_bcd(tm.month + 1);
	t->count[6] = to_bcd(tm.year % 100);
	// Makes the registers valid before the first tick.
	show_count(t);

	t->timer = timer_alloc(device->machine, second_callback, device, __FILE__, __LINE__, "second_callback");
	timer_arm(t->timer, attotime_make(1, 0), 0, attotime_make(1, 0));

	CHIP_SAVE(device, "mk48t08", 0, t->ram);
	CHIP_SAVE(device, "mk48t08", 0, t->count);
}

// The RAM below the clock from the file, as much as it holds; the clock
// keeps its own time.
void timekeeper_nvram(running_device *device, _voxa_file *file, int read_or_write)
{
	timekeeper_t *t = get_token(device);
	if (read_or_write)
	{
		if (file != nullptr)
			voxa_file_write(file, t->ram, MK48T08_BYTES);
		return;
	}
	if (file == nullptr)
		return;
	uint8_t bytes[MK48T08_BYTES];
	const uint32_t got = voxa_file_read(file, bytes, MK48T08_BYTES);
	// Read through a buffer so that the file's clock bytes do not replace the time set at start.
	// With no file, RAM is left as it was.
	std::memcpy(t->ram, bytes, got < REG_CONTROL ? got : REG_CONTROL);
	// Calibration and sign are restored, but a saved W or R would leave the registers frozen, so
	// both are cleared.
	if (got > REG_CONTROL)
		t->ram[REG_CONTROL] = uint8_t(bytes[REG_CONTROL] & ~(CONTROL_W | CONTROL_R));
	if (got < MK48T08_BYTES)
		logerror("mk48t08: NVRAM file of %u bytes is shorter than the chip's %u, the rest kept\n", unsigned(got),
		         unsigned(MK48T08_BYTES));
	else if (voxa_file_size(file) > MK48T08_BYTES)
		logerror("mk48t08: NVRAM file of %u bytes is longer than the chip's %u, the rest ignored\n",
		         unsigned(voxa_file_size(file)), unsigned(MK48T08_BYTES));
}

} // anonymous namespace

uint8_t timekeeper_r(running_device *device, uint32_t offset)
{
	return get_token(device)->ram[offset & (MK48T08_BYTES - 1)];
}

void timekeeper_w(running_device *device, uint32_t offset, uint8_t data)
{
	timekeeper_t *t = get_token(device);
	offset &= MK48T08_BYTES - 1;
	if (offset < REG_CONTROL)
	{
		t->ram[offset] = data;
		return;
	}
	if (offset != REG_CONTROL)
	{
		// the clock registers take writes only while W holds them
		if (t->ram[REG_CONTROL] & CONTROL_W)
			t->ram[offset] = data;
		return;
	}
	const uint8_t was = t->ram[REG_CONTROL];
	t->ram[REG_CONTROL] = data;
	// The clearing of W loads all seven registers, including those not rewritten, so seconds
	// counted while W was set are discarded. Clearing R alone loads nothing; the registers just
	// catch up with the count below.
	if ((was & CONTROL_W) && !(data & CONTROL_W))
		std::memcpy(t->count, &t->ram[REG_SECONDS], sizeof(t->count));
	if (!frozen(t))
		show_count(t);
}

void mk48t08_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(timekeeper_t); break;
		// No reset entry is given, so this file does nothing to the clock on a reset.
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(timekeeper_start); break;
		case DEVICE_INFO_NVRAM:               info->f = reinterpret_cast<genf>(timekeeper_nvram); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "MK48T08"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Timekeeper"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/mk48t08.cpp"); break;
	}
}
