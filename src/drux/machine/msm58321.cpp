// msm58321.cpp - the MSM58321 real-time clock.
#include "msm58321.h"

#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Presents the machine's local time as the decimal digits of a clock chip. The line functions only
// record levels; msm58321_r and msm58321_w then act according to them, so selects and strobes must
// be set before the data access. Digits are worked out from the machine's date and time at the
// moment of reading, while a periodic timer started with the device drives BUSY independently of
// the bus.
constexpr int REGISTERS = 13;

struct msm58321_t
{
	devcb_resolved_write_line out_busy_func;
	int32_t   cs1;
	int32_t   cs2;
	int32_t   busy;
	int32_t   read;
	int32_t   write;
	int32_t   address_write;
	uint8_t   reg[REGISTERS];
	uint8_t   latch;
	uint8_t   address;
	emu_timer *busy_timer;
};

msm58321_t *get_token(running_device *device)
{
	return static_cast<msm58321_t *>(device->token);
}

void busy_tick(running_machine *, void *ptr, int32_t)
{
	// The timer was allocated with the device as its pointer, which leads back to the token.
	msm58321_t *rtc = get_token(static_cast<running_device *>(ptr));
	devcb_call_write_line(&rtc->out_busy_func, rtc->busy);
	rtc->busy = !rtc->busy;
}

void msm58321_start(running_device *device)
{
	msm58321_t *rtc = get_token(device);
	const msm58321_interface *intf = static_cast<const msm58321_interface *>(device->baseconfig->static_config);
	// The static configuration may be absent; the callback then stays unresolved, and
	// msm58321_busy_r still reports the level.
	if (intf != nullptr)
		devcb_resolve_write_line(&rtc->out_busy_func, &intf->out_busy_func, device);
	// BUSY changes twice a second: one pulse per second
	const attotime period = attotime_in_hz(2);
	rtc->busy_timer = timer_alloc(device->machine, busy_tick, device, __FILE__, __LINE__, "busy_tick");
	// The first tick comes after one full period, half a second, and the timer then repeats by
	// itself.
	timer_arm(rtc->busy_timer, period, 0, period);
}

// The digit of the machine's current local time.
uint8_t time_digit(running_device *device, int digit)
{
	system_time systime;
	// Fetched afresh for every digit; nothing is held over between calls.
	machine_get_current_datetime(device->machine, &systime);
	const system_time_tm &t = systime.local_time;
	// Only the last two digits are kept: 2015 gives 15, so digit 11 is 5 and digit 12 is 1.
	const int year = t.year % 100;
	switch (digit)
	{
		case 0:  return uint8_t(t.second % 10);
		case 1:  return uint8_t(t.second / 10);
		case 2:  return uint8_t(t.minute % 10);
		case 3:  return uint8_t(t.minute / 10);
		case 4:  return uint8_t(t.hour % 10);
		case 5:  return uint8_t(t.hour / 10);
		case 6:  return uint8_t(t.weekday);
		case 7:  return uint8_t(t.mday % 10);
		case 8:  return uint8_t(t.mday / 10);
		// The month counts from 0, so December is 11 and must become 12 before it is split into 2
		// and 1.
		case 9:  return uint8_t((t.month + 1) % 10);
		case 10: return uint8_t((t.month + 1) / 10);
		case 11: return uint8_t(year % 10);
		case 12: return uint8_t(year / 10);
		// A four-bit selector can also hold 13 to 15, which have no digit.
		default: return 0;
	}
}

} // anonymous namespace

uint8_t msm58321_r(running_device *device, uint32_t)
{
	msm58321_t *rtc = get_token(device);
	// Both selects and the read line must be active. The 0 returned otherwise looks the same as a
	// digit of 0.
	if (!(rtc->cs1 && rtc->cs2 && rtc->read))
		return 0;
	return time_digit(device, rtc->latch);
}

void msm58321_w(running_device *device, uint32_t offset, uint8_t data)
{
	msm58321_t *rtc = get_token(device);
	// Taken before the select test, so the latch changes even while the chip is not selected.
	rtc->latch = data & 0x0f;
	if (!(rtc->cs1 && rtc->cs2))
		return;
	// The two strobes are tested separately, so one write can serve both when both lines are
	// active.
	if (rtc->address_write)
		rtc->address = rtc->latch;
	// The offset test keeps the index inside reg.
	if (rtc->write && rtc->latch < REGISTERS && offset < REGISTERS)
		rtc->reg[offset] = rtc->latch;
}

// Any nonzero state counts as active, and a change has no effect until the next data read or
// write.
void msm58321_cs1_w(running_device *device, int state) { get_token(device)->cs1 = state; }
void msm58321_cs2_w(running_device *device, int state) { get_token(device)->cs2 = state; }
void msm58321_read_w(running_device *device, int state) { get_token(device)->read = state; }
void msm58321_write_w(running_device *device, int state) { get_token(device)->write = state; }
void msm58321_address_write_w(running_device *device, int state) { get_token(device)->address_write = state; }
// Stop and test are accepted but ignored, so BUSY keeps toggling whatever their level.
void msm58321_stop_w(running_device *, int) {}
void msm58321_test_w(running_device *, int) {}

int msm58321_busy_r(running_device *device)
{
	return get_token(device)->busy;
}

void msm58321_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The size of the state that get_token casts to, so it must stay the size of that same
		// struct. No reset function is given below, so line levels and the latch are not cleared
		// by one.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(msm58321_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(msm58321_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "OKI MSM58321RS"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MSM58321"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/msm58321.cpp"); break;
	}
}
