// rtc65271.cpp - the RTC-65271 clock.
#include "rtc65271.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Models a clock whose counters sit in regs as plain binary, hours 0-23, and take BCD or 12-hour
// form just at the moment of a register read or write. An address write leaves the register number
// in cur_reg, and data accesses then go to that register. Two timers raise flags in register C:
// one steps the time every second, the other runs at the rate in register A. After start, code
// that changes register B or C calls update_irq, which derives the interrupt output from the two.
enum { REG_SEC = 0, REG_SEC_AL, REG_MIN, REG_MIN_AL, REG_HOUR, REG_HOUR_AL, REG_WDAY, REG_DAY, REG_MONTH, REG_YEAR,
       REG_A, REG_B, REG_C, REG_D };
enum : uint8_t { B_SET = 0x80, B_PIE = 0x40, B_AIE = 0x20, B_UIE = 0x10, B_DM = 0x04, B_24H = 0x02 };
enum : uint8_t { C_IRQF = 0x80, C_PF = 0x40, C_AF = 0x20, C_UF = 0x10 };
constexpr int XRAM_BYTES = 4096;

struct rtc_t
{
	const rtc65271_config *config;
	emu_timer *second_timer;
	emu_timer *periodic_timer;
	// saved; the time and alarm registers hold binary values (hours 0-23)
	uint8_t regs[64];
	uint8_t xram[XRAM_BYTES];
	uint8_t cur_reg;
	uint8_t xram_page;
	uint8_t irq;
};

rtc_t *get_token(running_device *device) { return chip_token<rtc_t>(device); }

bool binary(const rtc_t *r) { return (r->regs[REG_B] & B_DM) != 0; }
// Holds for 0-99: 45 becomes 0x45, and from_bcd takes 0x45 back to 45.
uint8_t to_bcd(int v) { return uint8_t((v / 10) << 4 | v % 10); }
int from_bcd(uint8_t v) { return (v >> 4) * 10 + (v & 0x0f); }

bool is_hour(int reg) { return reg == REG_HOUR || reg == REG_HOUR_AL; }
bool is_time(int reg) { return reg <= REG_YEAR; }

// A stored value as the registers show it.
uint8_t encode(const rtc_t *r, int reg, uint8_t v)
{
	// Wildcard alarm bytes are stored raw, so they must bypass the conversion here and in decode;
	// otherwise 0xff would not survive a write and a read.
	if (v >= 0xc0 && (reg == REG_SEC_AL || reg == REG_MIN_AL || reg == REG_HOUR_AL))
		return v;   // don't care
	uint8_t pm = 0;
	if (is_hour(reg) && !(r->regs[REG_B] & B_24H))
	{
		pm = v >= 12 ? 0x80 : 0;
		// The 12-hour form has no hour 0: stored 0 shows as 12 AM and stored 12 as 12 PM. Stored
		// 23 becomes 11, in BCD 0x11, and with the PM bit 0x91.
		v = uint8_t(v % 12 == 0 ? 12 : v % 12);
	}
	return uint8_t((binary(r) ? v : to_bcd(v)) | pm);
}

// The inverse of encode, using the format bits of register B in force at the time of the write. As
// the stored value is format-free, a later change of those bits alters how the time reads, not the
// time itself.
uint8_t decode(const rtc_t *r, int reg, uint8_t v)
{
	if (v >= 0xc0 && (reg == REG_SEC_AL || reg == REG_MIN_AL || reg == REG_HOUR_AL))
		return v;
	if (is_hour(reg) && !(r->regs[REG_B] & B_24H))
	{
		const bool pm = (v & 0x80) != 0;
		// The PM bit must go before the BCD step. 0x92 leaves 0x12, which is 12, then 0 after the
		// remainder, and PM makes it 12 (noon); 0x12 without PM gives 0 (midnight).
		v &= 0x7f;
		const int h = (binary(r) ? v : from_bcd(v)) % 12;
		return uint8_t(h + (pm ? 12 : 0));
	}
	return uint8_t(binary(r) ? v : from_bcd(v));
}

void update_irq(running_device *device)
{
	rtc_t *r = get_token(device);
	// The flags in C sit at the same bit positions as their enables in B, so the AND leaves those
	// both raised and enabled. With C at 0x50 and B at 0x42 it leaves 0x40, and C becomes 0xd0.
	const uint8_t enabled = r->regs[REG_C] & r->regs[REG_B] & (C_PF | C_AF | C_UF);
	r->regs[REG_C] = uint8_t((r->regs[REG_C] & (C_PF | C_AF | C_UF)) | (enabled ? C_IRQF : 0));
	const uint8_t state = enabled ? 1 : 0;
	// The callback hears about changes of the output, not about every flag. The new level is
	// stored before the call, so a callback that accesses the chip finds it up to date.
	if (state == r->irq)
		return;
	r->irq = state;
	if (r->config != nullptr && r->config->interrupt != nullptr)
		r->config->interrupt(device, state);
}

int days_in_month(int month, int year)
{
	static const uint8_t days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	if (month < 1 || month > 12)
		return 31;
	// The year here is the two-digit register, so year 0 also gets a 29-day February.
	return days[month - 1] + (month == 2 && year % 4 == 0);
}

// Each return ends the carry at the first counter that did not overflow. From 23:59:59 on 31
// December of year 99 the carry runs to the end and leaves 0:00:00 on 1 January of year 0.
void next_second(rtc_t *r)
{
	uint8_t *t = r->regs;
	if (++t[REG_SEC] < 60)
		return;
	t[REG_SEC] = 0;
	if (++t[REG_MIN] < 60)
		return;
	t[REG_MIN] = 0;
	if (++t[REG_HOUR] < 24)
		return;
	t[REG_HOUR] = 0;
	// Stays in 1-7: 7 % 7 + 1 is 1, and 1 goes to 2.
	t[REG_WDAY] = uint8_t(t[REG_WDAY] % 7 + 1);
	// The day is raised before the test: 28 February becomes 29, which stays in year 24 but
	// exceeds 28 in year 23 and so moves on to March.
	if (++t[REG_DAY] <= days_in_month(t[REG_MONTH], t[REG_YEAR]))
		return;
	t[REG_DAY] = 1;
	if (++t[REG_MONTH] <= 12)
		return;
	t[REG_MONTH] = 1;
	t[REG_YEAR] = uint8_t((t[REG_YEAR] + 1) % 100);
}

bool alarm_matches(const rtc_t *r, int alarm, int reg)
{
	// Both sides are stored in binary, so the comparison holds whichever format register B
	// selects.
	return r->regs[alarm] >= 0xc0 || r->regs[alarm] == r->regs[reg];
}

void second_callback(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	rtc_t *r = get_token(device);
	// The timer keeps firing while SET is on, but its ticks are dropped: no count, no UF, no
	// alarm, and no catching up afterwards.
	if (r->regs[REG_B] & B_SET)
		return;
	next_second(r);
	r->regs[REG_C] |= C_UF;
	if (alarm_matches(r, REG_SEC_AL, REG_SEC) && alarm_matches(r, REG_MIN_AL, REG_MIN) &&
	    alarm_matches(r, REG_HOUR_AL, REG_HOUR))
		r->regs[REG_C] |= C_AF;
	update_irq(device);
}

// Does not look at SET, so PF keeps coming while the time is stopped.
void periodic_callback(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	get_token(device)->regs[REG_C] |= C_PF;
	update_irq(device);
}

// Restarts the period from now, so rewriting register A with the same rate still shifts the phase.
// Rate 0 parks the timer.
void arm_periodic(running_device *device)
{
	rtc_t *r = get_token(device);
	const int rate = r->regs[REG_A] & 0x0f;
	if (rate == 0)
	{
		timer_arm_once(r->periodic_timer, attotime_never, 0);
		return;
	}
	// Rate 3 gives 8192 Hz and rate 15 gives 2 Hz; the shift alone would make rates 1 and 2 32768
	// and 16384 Hz.
	const int hz = rate == 1 ? 256 : rate == 2 ? 128 : 65536 >> rate;
	const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / hz);
	timer_arm(r->periodic_timer, period, 0, period);
}

void rtc_start(running_device *device)
{
	rtc_t *r = get_token(device);
	r->config = chip_config<rtc65271_config>(device);
	system_time now;
	machine_get_base_datetime(device->machine, &now);
	const system_time_tm &t = now.local_time;
	r->regs[REG_SEC] = uint8_t(t.second);
	r->regs[REG_MIN] = uint8_t(t.minute);
	r->regs[REG_HOUR] = uint8_t(t.hour);
	r->regs[REG_WDAY] = uint8_t(t.weekday + 1);
	r->regs[REG_DAY] = uint8_t(t.mday);
	r->regs[REG_MONTH] = uint8_t(t.month + 1);
	r->regs[REG_YEAR] = uint8_t(t.year % 100);
	r->regs[REG_A] = 0x20;
	r->regs[REG_B] = B_24H;
	r->regs[REG_D] = 0x80;

	r->second_timer = timer_alloc(device->machine, second_callback, device, __FILE__, __LINE__, "second_callback");
	timer_arm(r->second_timer, attotime_make(1, 0), 0, attotime_make(1, 0));
	r->periodic_timer = timer_alloc(device->machine, periodic_callback, device, __FILE__, __LINE__, "periodic_callback");

	const char *module = "rtc65271";
	CHIP_SAVE(device, module, 0, r->regs);
	CHIP_SAVE(device, module, 0, r->xram);
	CHIP_SAVE(device, module, 0, r->cur_reg);
	CHIP_SAVE(device, module, 0, r->xram_page);
	CHIP_SAVE(device, module, 0, r->irq);
	// These two index regs and xram without a check at the access, so they must stay below 64 and
	// 128; the masks in rtc65271_w keep the same limits.
	state_require_index(device->machine, r->cur_reg, sizeof(r->regs), "the rtc65271's register address");
	state_require_index(device->machine, r->xram_page, XRAM_BYTES / 32, "the rtc65271's extended RAM page");
}

} // anonymous namespace

uint8_t rtc65271_rtc_r(running_device *device, int offset)
{
	rtc_t *r = get_token(device);
	if (!(offset & 1))
		return r->cur_reg;
	const int reg = r->cur_reg;
	if (is_time(reg))
		return encode(r, reg, r->regs[reg]);
	switch (reg)
	{
		case REG_A: return uint8_t(r->regs[REG_A] & 0x7f);
		case REG_C:
		{
			// The flags are copied before the clear, and update_irq then drops the output, since
			// no flag is left. A read therefore acknowledges every source at once.
			const uint8_t flags = r->regs[REG_C];
			r->regs[REG_C] = 0;
			update_irq(device);
			return flags;
		}
		case REG_D:
		{
			const uint8_t value = r->regs[REG_D];
			r->regs[REG_D] = 0x80;
			return value;
		}
	}
	return r->regs[reg];
}

uint8_t rtc65271_xram_r(running_device *device, int offset)
{
	const rtc_t *r = get_token(device);
	if (offset & 0x20)
		return r->xram_page;
	return r->xram[r->xram_page * 32 + (offset & 31)];
}

void rtc65271_w(running_device *device, int xramsel, int offset, uint8_t data)
{
	rtc_t *r = get_token(device);
	if (xramsel)
	{
		// The mask leaves 128 pages of 32 bytes, exactly the 4096 of xram: page 2 with offset 5 is
		// byte 69.
		if (offset & 0x20)
			r->xram_page = uint8_t(data & 0x7f);
		else
			r->xram[r->xram_page * 32 + (offset & 31)] = data;
		return;
	}
	if (!(offset & 1))
	{
		r->cur_reg = uint8_t(data & 0x3f);
		return;
	}
	const int reg = r->cur_reg;
	if (is_time(reg))
	{
		r->regs[reg] = decode(r, reg, data);
		return;
	}
	switch (reg)
	{
		case REG_A:
			r->regs[REG_A] = uint8_t(data & 0x7f);
			arm_periodic(device);
			break;
		case REG_B:
			r->regs[REG_B] = data;
			// Enabling a source whose flag is already up raises the output at once, and disabling
			// the last active one lowers it.
			update_irq(device);
			break;
		case REG_C:
		case REG_D:
			break;   // read only
		default:
			r->regs[reg] = data;
			break;
	}
}

void rtc65271_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(rtc_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(rtc_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "RTC65271"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "RTC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/rtc65271.cpp"); break;
	}
}
