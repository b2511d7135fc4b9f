// mc146818.cpp - the MC146818 clock.
#include "mc146818.h"

#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

enum
{
	REG_SECONDS = 0, REG_MINUTES = 2, REG_HOURS = 4, REG_WEEKDAY = 6, REG_DAY = 7, REG_MONTH = 8, REG_YEAR = 9,
	REG_A = 10, REG_B = 11, REG_C = 12, REG_D = 13, REG_CENTURY = 50
};

struct mc146818_t
{
	running_machine *machine;
	emu_timer *      timer;
	attotime         last_update;
	// saved
	uint8_t          data[128];
	uint8_t          index;
	uint8_t          type;
	uint8_t          updated;   // the update-ended flag
	int32_t          update_seconds;
	int64_t          update_attos;
};

mc146818_t *chip;

void release_chip(running_machine *machine)
{
	if (chip != nullptr && chip->machine == machine)
		chip = nullptr;
}

mc146818_t *get_chip()
{
	if (chip == nullptr)
		fatal_error("mc146818: the clock was not created (mc146818_init)\n");
	return chip;
}

bool binary(const mc146818_t *c) { return (c->data[REG_B] & 0x04) != 0; }
int decode(const mc146818_t *c, uint8_t value) { return binary(c) ? value : (value >> 4) * 10 + (value & 0x0f); }
uint8_t encode(const mc146818_t *c, int value) { return binary(c) ? uint8_t(value) : uint8_t(((value / 10) << 4) | (value % 10)); }

int days_in_month(int month, int year)
{
	static const uint8_t days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
		return 29;
	return (month >= 1 && month <= 12) ? days[month - 1] : 31;
}

int full_year(const mc146818_t *c)
{
	const int year = decode(c, c->data[REG_YEAR]);
	if (c->type == MC146818_IGNORE_CENTURY)
		return 2000 + year;
	return decode(c, c->data[REG_CENTURY]) * 100 + year;
}

void set_year(mc146818_t *c, int year)
{
	if (c->type == MC146818_IGNORE_CENTURY)
		c->data[REG_YEAR] = encode(c, binary(c) ? (year - 2000) & 0xff : ((year - 2000) % 100 + 100) % 100);
	else
	{
		c->data[REG_YEAR] = encode(c, year % 100);
		c->data[REG_CENTURY] = encode(c, (year / 100) % 100);
	}
}

void set_host_time(mc146818_t *c)
{
	system_time now;
	machine_get_current_datetime(c->machine, &now);
	const system_time_tm &t = now.local_time;
	c->data[REG_SECONDS] = encode(c, t.second);
	c->data[REG_MINUTES] = encode(c, t.minute);
	c->data[REG_HOURS] = encode(c, t.hour);
	c->data[REG_WEEKDAY] = encode(c, t.weekday + 1);
	c->data[REG_DAY] = encode(c, t.mday);
	c->data[REG_MONTH] = encode(c, t.month + 1);
	set_year(c, t.year);
}

// One second on.
void advance(mc146818_t *c)
{
	int second = decode(c, c->data[REG_SECONDS]) + 1;
	if (second < 60)
	{
		c->data[REG_SECONDS] = encode(c, second);
		return;
	}
	c->data[REG_SECONDS] = encode(c, 0);
	int minute = decode(c, c->data[REG_MINUTES]) + 1;
	if (minute < 60)
	{
		c->data[REG_MINUTES] = encode(c, minute);
		return;
	}
	c->data[REG_MINUTES] = encode(c, 0);
	int hour = decode(c, c->data[REG_HOURS]) + 1;
	if (hour < 24)
	{
		c->data[REG_HOURS] = encode(c, hour);
		return;
	}
	c->data[REG_HOURS] = encode(c, 0);
	c->data[REG_WEEKDAY] = encode(c, decode(c, c->data[REG_WEEKDAY]) % 7 + 1);
	int year = full_year(c);
	int month = decode(c, c->data[REG_MONTH]);
	int day = decode(c, c->data[REG_DAY]) + 1;
	if (day > days_in_month(month, year))
	{
		day = 1;
		if (++month > 12)
		{
			month = 1;
			set_year(c, year + 1);
		}
		c->data[REG_MONTH] = encode(c, month);
	}
	c->data[REG_DAY] = encode(c, day);
}

void update_tick(running_machine *machine, void *, int32_t)
{
	mc146818_t *c = chip;
	if (c == nullptr || c->machine != machine || (c->data[REG_B] & 0x80))
		return;
	advance(c);
	c->updated = 1;
	const attotime now = timer_current_time(machine);
	c->update_seconds = now.seconds;
	c->update_attos = now.attoseconds;
}

bool update_in_progress(const mc146818_t *c)
{
	if (c->update_seconds < 0)
		return false;
	const attotime now = timer_current_time(c->machine);
	const attotime update = attotime_make(c->update_seconds, c->update_attos);
	// a loaded state may put the update ahead of now
	if (attotime_compare(now, update) < 0)
		return true;
	return attotime_compare(attotime_subtract(now, update), attotime_in_hz(32768)) < 0;
}

uint8_t read_register(mc146818_t *c)
{
	switch (c->index)
	{
		case REG_A: return uint8_t((c->data[REG_A] & 0x7f) | (update_in_progress(c) ? 0x80 : 0));
		case REG_C: return c->updated ? 0x10 : 0x00;
		case REG_D: return uint8_t(c->data[REG_D] | 0x80);
		default: return c->data[c->index];
	}
}

void write_register(mc146818_t *c, uint8_t data)
{
	switch (c->index)
	{
		case REG_A: c->data[REG_A] = data & 0x7f; break;
		case REG_B:
			if (data & 0x80)
				c->updated = 0;
			c->data[REG_B] = data;
			break;
		case REG_C:
		case REG_D: break;   // read only
		default: c->data[c->index] = data; break;
	}
}

uint8_t port_r(uint32_t offset)
{
	mc146818_t *c = get_chip();
	return (offset & 1) ? read_register(c) : c->index;
}

void port_w(uint32_t offset, uint8_t data)
{
	mc146818_t *c = get_chip();
	if (offset & 1)
		write_register(c, data);
	else
		c->index = data & 0x7f;
}

} // anonymous namespace

void mc146818_init(running_machine *machine, int type)
{
	if (type != MC146818_STANDARD && type != MC146818_IGNORE_CENTURY)
		fatal_error("mc146818_init: unknown chip type %d\n", type);
	if (chip == nullptr || chip->machine != machine)
		add_exit_callback(machine, release_chip);
	mc146818_t *c = resource_pool_alloc_clear<mc146818_t>(machine, __FILE__, __LINE__);
	c->machine = machine;
	c->type = uint8_t(type);
	c->data[REG_A] = 0x26;
	c->data[REG_B] = 0x02;
	c->update_seconds = -1;
	chip = c;
	set_host_time(c);
	c->timer = timer_alloc(machine, update_tick, nullptr, __FILE__, __LINE__, "update_tick");
	timer_arm(c->timer, attotime_make(1, 0), 0, attotime_make(1, 0));
	state_register_entry(machine, "mc146818", nullptr, 0, "data", c->data, 1, sizeof(c->data), __FILE__, __LINE__);
	state_register_entry(machine, "mc146818", nullptr, 0, "index", &c->index, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "mc146818", nullptr, 0, "updated", &c->updated, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "mc146818", nullptr, 0, "update_seconds", &c->update_seconds, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "mc146818", nullptr, 0, "update_attos", &c->update_attos, 8, 1, __FILE__, __LINE__);
}

uint8_t mc146818_port_r(_address_space *, uint32_t offset) { return port_r(offset); }
void mc146818_port_w(_address_space *, uint32_t offset, uint8_t data) { port_w(offset, data); }

uint16_t mc146818_port16le_r(_address_space *, uint32_t offset, uint16_t mem_mask)
{
	uint16_t data = 0;
	if (mem_mask & 0x00ff)
		data |= port_r(offset * 2);
	if (mem_mask & 0xff00)
		data |= uint16_t(port_r(offset * 2 + 1) << 8);
	return data;
}

void mc146818_port16le_w(_address_space *, uint32_t offset, uint16_t data, uint16_t mem_mask)
{
	if (mem_mask & 0x00ff)
		port_w(offset * 2, uint8_t(data));
	if (mem_mask & 0xff00)
		port_w(offset * 2 + 1, uint8_t(data >> 8));
}

uint64_t mc146818_port64be_r(_address_space *, uint32_t offset, uint64_t mem_mask)
{
	uint64_t data = 0;
	for (int lane = 0; lane < 8; lane++)
	{
		const int shift = 56 - 8 * lane;
		if ((mem_mask >> shift) & 0xff)
			data |= uint64_t(port_r(offset * 8 + lane)) << shift;
	}
	return data;
}

void mc146818_port64be_w(_address_space *, uint32_t offset, uint64_t data, uint64_t mem_mask)
{
	for (int lane = 0; lane < 8; lane++)
	{
		const int shift = 56 - 8 * lane;
		if ((mem_mask >> shift) & 0xff)
			port_w(offset * 8 + lane, uint8_t(data >> shift));
	}
}

void mc146818_save_to_file(running_machine *, _voxa_file *file)
{
	voxa_file_write(file, get_chip()->data, sizeof(chip->data));
}

void mc146818_load_from_file(running_machine *, _voxa_file *file)
{
	mc146818_t *c = get_chip();
	uint8_t bytes[sizeof(c->data)];
	// a short file changes nothing
	if (voxa_file_read(file, bytes, sizeof(bytes)) == sizeof(bytes))
		std::memcpy(c->data, bytes, sizeof(bytes));
	else
		logerror("mc146818: short NVRAM file, the clock keeps its contents\n");
}

void mc146818_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write)
{
	if (read_or_write)
		mc146818_save_to_file(machine, file);
	else if (file != nullptr)
		mc146818_load_from_file(machine, file);
	else
		set_host_time(get_chip());
}
