// pcf8593.cpp - the PCF8593 real-time clock.
#include "pcf8593.h"

#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Emulates a clock chip as the slave on a two-wire bus, with its registers in one byte array that
// two paths share. A 100 Hz timer steps the time registers in BCD, carrying from the hundredths up
// to the year. The host's pin writes drive a small state machine: SDA changing while SCL is high
// starts or stops a transfer, and rising SCL edges move the bits of each byte and its acknowledge.
// The time is taken from the host's clock at start and again after a load.
enum
{
	REG_CONTROL = 0, REG_HUNDREDTHS, REG_SECONDS, REG_MINUTES, REG_HOURS, REG_YEAR_DATE, REG_WEEKDAY_MONTH, REG_TIMER
};

constexpr uint8_t ADDRESS_WRITE = 0xa2;
constexpr uint8_t ADDRESS_READ = 0xa3;

// What the bus is carrying.
enum : uint8_t { BUS_IDLE = 0, BUS_ADDRESS, BUS_WORD_ADDRESS, BUS_DATA_IN, BUS_DATA_OUT };

// The bus half works as a unit: bus says what the current byte means, bits how far it has got, and
// shift collects incoming bits. A start condition resets these but leaves pos alone, so a read
// carries on from the word address an earlier write set.
struct pcf8593_state
{
	uint8_t data[16];
	int32_t pin_scl;
	int32_t pin_sda;
	int32_t sda_out;       // what the clock drives on SDA
	uint8_t bus;
	uint8_t bits;          // bits of the current byte taken or sent, 8 = the acknowledge clock
	uint8_t shift;
	uint8_t pos;           // the word address
	uint8_t sent;          // the byte being clocked out came from the clock
	emu_timer *timer;
};

pcf8593_state *get_token(running_device *device)
{
	return static_cast<pcf8593_state *>(device->token);
}

// 59 becomes 0x59. Hundreds are dropped, so the result stays valid BCD for any value from 0 up.
uint8_t to_bcd(int value)
{
	return uint8_t(((value / 10) % 10) << 4 | (value % 10));
}

int from_bcd(uint8_t value)
{
	// Digits are not checked: 0x0f gives 15, so a register the host filled with non-BCD bits still
	// yields a number.
	return (value >> 4) * 10 + (value & 0x0f);
}

// Adds one to a BCD register; true when it passes limit and wraps to first.
bool bcd_step(uint8_t &reg, int limit, int first, uint8_t mask = 0xff)
{
	// Only the bits under mask count as the number; a value already beyond limit also wraps to
	// first on its next step.
	int value = from_bcd(uint8_t(reg & mask)) + 1;
	const bool carry = value > limit;
	if (carry)
		value = first;
	// Bits outside mask are put back untouched. With mask 0x3f, limit 28 and first 1, 0x68 (year
	// 1, date 28) becomes 0x41: the date wraps to 1 and the year bits stay.
	reg = uint8_t((reg & ~mask) | to_bcd(value));
	return carry;
}

int days_in_month(int month, int year)
{
	static const uint8_t days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	// Only the register's two year bits are known here, so every fourth year counts as a leap
	// year.
	if (month == 2 && (year & 3) == 0)
		return 29;
	// The month comes from a register the host can write, so values outside 1 to 12 must not reach
	// the table; they get 31 days.
	return (month >= 1 && month <= 12) ? days[month - 1] : 31;
}

// The 100 Hz count, stopped while control bit 7 is set.
void pcf8593_tick(running_machine *, void *ptr, int32_t)
{
	pcf8593_state *chip = get_token(static_cast<running_device *>(ptr));
	uint8_t *d = chip->data;
	if (d[REG_CONTROL] & 0x80)
		return;
	// Each return below means no carry, so a later register moves only when all those before it
	// have wrapped.
	if (!bcd_step(d[REG_HUNDREDTHS], 99, 0))
		return;
	if (!bcd_step(d[REG_SECONDS], 59, 0))
		return;
	if (!bcd_step(d[REG_MINUTES], 59, 0))
		return;
	// The mask keeps bits 6 and 7 of the hours out of the count. Past this line it is midnight.
	if (!bcd_step(d[REG_HOURS], 23, 0, 0x3f))
		return;
	// weekday in bits 5-7
	d[REG_WEEKDAY_MONTH] = uint8_t((d[REG_WEEKDAY_MONTH] & 0x1f) | ((((d[REG_WEEKDAY_MONTH] >> 5) + 1) % 7) << 5));
	// Year and month are read before the date steps, because the length of the month now ending
	// decides whether the date wraps.
	const int year = d[REG_YEAR_DATE] >> 6;
	const int month = from_bcd(uint8_t(d[REG_WEEKDAY_MONTH] & 0x1f));
	if (!bcd_step(d[REG_YEAR_DATE], days_in_month(month, year), 1, 0x3f))
		return;
	if (!bcd_step(d[REG_WEEKDAY_MONTH], 12, 1, 0x1f))
		return;
	// The year has two bits, so 3 is followed by 0; the date just set to 1 is kept.
	d[REG_YEAR_DATE] = uint8_t((d[REG_YEAR_DATE] & 0x3f) | (((year + 1) & 3) << 6));
}

void set_time_from_host(running_device *device, pcf8593_state *chip)
{
	system_time systime;
	machine_get_current_datetime(device->machine, &systime);
	const system_time_tm &t = systime.local_time;
	chip->data[REG_HUNDREDTHS] = 0;
	chip->data[REG_SECONDS] = to_bcd(t.second);
	chip->data[REG_MINUTES] = to_bcd(t.minute);
	chip->data[REG_HOURS] = to_bcd(t.hour);
	// Only the year modulo 4 fits: 2023 gives 3, stored as 0xc0 above the date.
	chip->data[REG_YEAR_DATE] = uint8_t(((t.year & 3) << 6) | to_bcd(t.mday));
	// The weekday in the top three bits is left as it was. The host's month counts from 0 and the
	// register's from 1.
	chip->data[REG_WEEKDAY_MONTH] = uint8_t((chip->data[REG_WEEKDAY_MONTH] & 0xe0) | to_bcd(t.month + 1));
}

void byte_received(pcf8593_state *chip)
{
	switch (chip->bus)
	{
		case BUS_ADDRESS:
			// The lowest bit of the address byte picks the direction. A read goes straight to
			// sending, with no word address of its own.
			if (chip->shift == ADDRESS_WRITE)
				chip->bus = BUS_WORD_ADDRESS;
			else if (chip->shift == ADDRESS_READ)
				chip->bus = BUS_DATA_OUT;
			else
				chip->bus = BUS_IDLE;   // another chip's address: not acknowledged
			break;
		case BUS_WORD_ADDRESS:
			chip->pos = chip->shift & 0x0f;
			chip->bus = BUS_DATA_IN;
			break;
		case BUS_DATA_IN:
			chip->data[chip->pos] = chip->shift;
			// The address wraps from 15 to 0, so a long write never leaves the array.
			chip->pos = (chip->pos + 1) & 0x0f;
			break;
		default:
			break;
	}
}

void scl_rising(pcf8593_state *chip)
{
	if (chip->bus == BUS_IDLE)
		return;
	if (chip->bits == 8)
	{
		// the acknowledge clock: after a byte the clock sent, the host's
		// (a 1 ends the read); else the clock's own
		chip->bits = 0;
		// The acknowledge right after the address byte also arrives in BUS_DATA_OUT, but with sent
		// still 0. Without that test the word address would move on before the first register was
		// sent.
		if (chip->bus == BUS_DATA_OUT && chip->sent)
		{
			chip->pos = (chip->pos + 1) & 0x0f;
			if (chip->pin_sda)
				chip->bus = BUS_IDLE;
		}
		chip->sent = 0;
		// Pulling SDA low is the acknowledge for a byte the clock has received.
		chip->sda_out = 0;
		return;
	}
	if (chip->bus == BUS_DATA_OUT)
	{
		chip->sent = 1;
		// Most significant bit first: bits runs from 0 to 7, so the shift runs from 7 down to 0.
		chip->sda_out = (chip->data[chip->pos] >> (7 - chip->bits)) & 1;
		chip->bits++;
		return;
	}
	// Eight shifts push out every older bit, so shift needs no clearing between bytes.
	chip->shift = uint8_t((chip->shift << 1) | (chip->pin_sda & 1));
	if (++chip->bits == 8)
		byte_received(chip);
}

void pcf8593_start(running_device *device)
{
	pcf8593_state *chip = get_token(device);
	// Both lines rest high on an idle bus. Starting them at 1 keeps a first write of 1 from
	// looking like an edge or a stop.
	chip->pin_scl = 1;
	chip->pin_sda = 1;
	chip->timer = timer_alloc(device->machine, pcf8593_tick, device, __FILE__, __LINE__, "pcf8593_tick");
	timer_arm(chip->timer, attotime_in_hz(100), 0, attotime_in_hz(100));
	set_time_from_host(device, chip);

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// Size and count are given by hand and must follow the fields of pcf8593_state if their types
	// change.
	const struct { const char *name; void *field; uint32_t size; uint32_t count; } entries[] = {
		{ "pcf8593->data", chip->data, 1, 16 },
		{ "pcf8593->pin_scl", &chip->pin_scl, 4, 1 },
		{ "pcf8593->pin_sda", &chip->pin_sda, 4, 1 },
		{ "pcf8593->sda_out", &chip->sda_out, 4, 1 },
		{ "pcf8593->bus", &chip->bus, 1, 1 },
		{ "pcf8593->bits", &chip->bits, 1, 1 },
		{ "pcf8593->shift", &chip->shift, 1, 1 },
		{ "pcf8593->pos", &chip->pos, 1, 1 },
		{ "pcf8593->sent", &chip->sent, 1, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// the word address indexes the 16 registers; a byte has 8 bits and its acknowledge clock
	state_require_index(device->machine, chip->pos, sizeof(chip->data), "the pcf8593's word address");
	// A count above 8 would miss the equality test in scl_rising and make the shift 7 - bits
	// negative.
	state_require_range(device->machine, chip->bits, 0, 8, "the pcf8593's bit count");
}

void pcf8593_reset(running_device *device)
{
	pcf8593_state *chip = get_token(device);
	chip->sda_out = 0;
	chip->bus = BUS_IDLE;
	chip->bits = 0;
	chip->pin_scl = 1;
	chip->pin_sda = 1;
}

} // anonymous namespace

void pcf8593_pin_scl_w(running_device *device, int level)
{
	pcf8593_state *chip = get_token(device);
	level = level ? 1 : 0;
	// Only a change from 0 to 1 clocks a bit, and it samples the stored SDA level, so the host
	// must set SDA before raising SCL.
	if (level && !chip->pin_scl)
		scl_rising(chip);
	chip->pin_scl = level;
}

void pcf8593_pin_sda_w(running_device *device, int level)
{
	pcf8593_state *chip = get_token(device);
	level = level ? 1 : 0;
	// With SCL low an SDA change is just the next data bit being set up.
	if (chip->pin_scl && level != chip->pin_sda)
	{
		if (!level)
		{
			// start (or repeated start): an address follows
			chip->bus = BUS_ADDRESS;
			// A start may cut into a byte, so the partial count is dropped and the address begins
			// at its first bit.
			chip->bits = 0;
			chip->shift = 0;
			chip->sent = 0;
		}
		else
			chip->bus = BUS_IDLE;   // stop
	}
	chip->pin_sda = level;
}

int32_t pcf8593_sda_r(running_device *device)
{
	return get_token(device)->sda_out;
}

int32_t pcf8593_pin_sda_r(running_device *device)
{
	return pcf8593_sda_r(device);
}

void pcf8593_save(running_device *device, voxa_file *file)
{
	logerror("pcf8593_save (%p)\n", static_cast<void *>(device));
	voxa_file_write(file, get_token(device)->data, 16);
}

void pcf8593_load(running_device *device, voxa_file *file)
{
	logerror("pcf8593_load (%p)\n", static_cast<void *>(device));
	pcf8593_state *chip = get_token(device);
	uint8_t data[16];
	// A short read leaves the registers as they were. Either way the time is then overwritten from
	// the host, while control, timer, alarm and weekday keep the bytes in place.
	if (voxa_file_read(file, data, 16) == 16)
		std::memcpy(chip->data, data, 16);
	set_time_from_host(device, chip);
}

namespace {

// With a file: save or load the registers; without one the clock keeps the
// host's time it took at start.
void pcf8593_nvram(running_device *device, voxa_file *file, int read_or_write)
{
	if (file == nullptr)
		return;
	if (read_or_write)
		pcf8593_save(device, file);
	else
		pcf8593_load(device, file);
}

} // anonymous namespace

void pcf8593_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(pcf8593_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		// The casts to genf hide the signatures from the compiler, so changing the parameters of
		// start, reset or nvram gives no error here.
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(pcf8593_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(pcf8593_reset); break;
		case DEVICE_INFO_NVRAM:               info->f = reinterpret_cast<genf>(pcf8593_nvram); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "PCF8593 RTC"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "PCF8593"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/pcf8593.cpp"); break;
	}
}
