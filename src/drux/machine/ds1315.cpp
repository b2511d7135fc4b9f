// ds1315.cpp - the DS1315 phantom clock.
#include "drux/machine/ds1315.h"

#include "emu/machine.h"
#include "emu/machine/chipsave.h"

#include <cstring>

namespace {

// Runs a two-state machine whose count serves both states: locked, it is the next pattern bit
// expected; unlocked, the next entry of bits. ds1315_read_0 and ds1315_read_1 walk the pattern,
// and the match completes in ds1315_read_0, which loads the host's time and unlocks.
// ds1315_read_data and ds1315_write_data then step through the entries and lock again after the
// 64th.
struct ds1315_t
{
	int     count;      // 0-63
	int     mode;       // 0 locked, 1 unlocked
	uint8_t bits[64];   // the time, one bit an entry
};

const uint8_t pattern_bytes[8] = { 0xc5, 0x3a, 0xa3, 0x5c, 0xc5, 0x3a, 0xa3, 0x5c };

// Step 9 is bit 1 of byte 1: (0x3a >> 1) & 1 = 1.
int pattern_bit(int n) { return (pattern_bytes[n / 8] >> (n % 8)) & 1; }

ds1315_t *get_token(running_device *device) { return chip_token<ds1315_t>(device); }

// Hundreds are dropped, so the year 2024, passed as 124, becomes 0x24.
uint8_t bcd(int value) { return uint8_t(((value / 10) % 10) << 4 | (value % 10)); }

void fill_time_bits(running_device *device, ds1315_t *d)
{
	system_time now;
	machine_get_current_datetime(device->machine, &now);
	const system_time_tm &t = now.local_time;
	const uint8_t values[8] = { 0,
		                        bcd(t.second),
		                        bcd(t.minute),
		                        bcd(t.hour),
		                        bcd(t.weekday == 0 ? 7 : t.weekday),
		                        bcd(t.mday),
		                        bcd(t.month + 1),
		                        bcd((t.year - 1900) & 0xff) };
	// Entry 8 is bit 0 of the seconds; 30 seconds, 0x30, sets entries 12 and 13.
	for (int i = 0; i < 64; i++)
		d->bits[i] = (values[i / 8] >> (i % 8)) & 1;
}

void lock(ds1315_t *d)
{
	d->count = 0;
	d->mode = 0;
}

void ds1315_start(running_device *device)
{
	std::memset(get_token(device), 0, sizeof(ds1315_t));
}

} // anonymous namespace

uint8_t ds1315_read_0(running_device *device, uint32_t)
{
	ds1315_t *d = get_token(device);
	if (pattern_bit(d->count) == 1)
	{
		lock(d);
		return 0;
	}
	// The pattern's last bit, bit 7 of 0x5c, is 0, so the unlock belongs here and not in
	// ds1315_read_1. The time is copied once, which keeps it from changing during the 64 data
	// reads.
	if (++d->count == 64)
	{
		d->mode = 1;
		d->count = 0;
		fill_time_bits(device, d);
	}
	return 0;
}

uint8_t ds1315_read_1(running_device *device, uint32_t)
{
	ds1315_t *d = get_token(device);
	// A wrong 1 is not counted as the first step of a new attempt, although the pattern starts
	// with a 1.
	if (pattern_bit(d->count) == 1)
		d->count = (d->count + 1) % 64;
	else
		lock(d);
	return 0;
}

uint8_t ds1315_read_data(running_device *device, uint32_t)
{
	ds1315_t *d = get_token(device);
	if (d->mode == 0)
	{
		// A data read while locked rewinds the recognition, so a program can use one to start from
		// a known step.
		d->count = 0;
		return 0;
	}
	const uint8_t bit = d->bits[d->count];
	if (++d->count == 64)
		lock(d);
	return bit;
}

void ds1315_write_data(running_device *device, uint32_t, uint8_t data)
{
	ds1315_t *d = get_token(device);
	if (d->mode == 0)
	{
		d->count = 0;
		return;
	}
	// Written bits last until the next unlock, when fill_time_bits replaces them with the host's
	// time.
	d->bits[d->count] = data & 1;
	if (++d->count == 64)
		lock(d);
}

void ds1315_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(ds1315_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(ds1315_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Dallas Semiconductor DS1315"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Dallas Semiconductor DS1315"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/ds1315.cpp"); break;
	}
}
