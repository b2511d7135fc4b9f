// mc146818.cpp - the MC146818 clock.
#include "mc146818.h"

#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Keeps a clock and calendar in 128 register bytes and raises one interrupt line for periodic,
// alarm and update-ended events. A one-second timer drives update_tick, which advances the time
// and sets flags; periodic edges are not counted one by one but worked out from the machine's time
// whenever the flags are needed. Port accesses of each width end in port_r and port_w, which
// select a register or reach it through read_register and write_register. Whatever changes a flag
// or an enable then calls update_irq, which reports only changes of the line. There is one current
// chip, and mc146818_init must run before any port access.
enum
{
	REG_SECONDS = 0, REG_MINUTES = 2, REG_HOURS = 4, REG_WEEKDAY = 6, REG_DAY = 7, REG_MONTH = 8, REG_YEAR = 9,
	REG_ALARM_SECONDS = 1, REG_ALARM_MINUTES = 3, REG_ALARM_HOURS = 5,
	// With the standard type the century is kept in byte 50, among the general bytes; with
	// MC146818_IGNORE_CENTURY that byte is plain storage.
	REG_A = 10, REG_B = 11, REG_C = 12, REG_D = 13, REG_CENTURY = 50
};

// register B enables and register C flags
enum : uint8_t { B_SET = 0x80, B_PIE = 0x40, B_AIE = 0x20, B_UIE = 0x10, B_24H = 0x02 };
// Each flag has the same bit position as its enable in register B, which lets flags() AND the two
// directly.
enum : uint8_t { C_IRQF = 0x80, C_PF = 0x40, C_AF = 0x20, C_UF = 0x10 };

// 1/65536 s, the periodic divider's finest step, in attoseconds
constexpr attoseconds_t TICK_ATTOS = ATTOSECONDS_PER_SECOND / 65536;

// Register bytes are stored in the form the guest chose, BCD or binary, 12- or 24-hour, so
// arithmetic on them goes through decode and encode. Bits worked out on reading, such as bit 7 of
// register A, are not kept in data.
struct mc146818_t
{
	running_machine *machine;
	emu_timer *      timer;
	emu_timer *      periodic_timer;
	void           (*irq)(running_machine *machine, int state);
	// saved
	uint8_t          data[128];
	// Stays within 0-127: port_w masks it and a loaded state is checked for it, so it can index
	// data directly.
	uint8_t          index;
	uint8_t          type;
	uint8_t          updated;   // the update-ended flag
	uint8_t          alarmed;   // the alarm flag
	uint8_t          periodic;  // the periodic flag, as of periodic_mark
	uint8_t          irq_out;
	int64_t          periodic_mark;   // periodic edges counted when the flag was last settled
	int32_t          update_seconds;
	int64_t          update_attos;
};

// The timer callbacks get no chip pointer and find it here, so they compare its machine with their
// own first.
mc146818_t *chip;

// Runs when a machine exits. The comparison keeps the exit of one machine from dropping a chip
// that belongs to another.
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

// Bit 2 of register B selects binary; otherwise bytes are BCD.
bool binary(const mc146818_t *c) { return (c->data[REG_B] & 0x04) != 0; }
// In BCD 0x59 decodes to 5 * 10 + 9 = 59.
int decode(const mc146818_t *c, uint8_t value) { return binary(c) ? value : (value >> 4) * 10 + (value & 0x0f); }
// The reverse of decode: 59 becomes 0x59 in BCD and 0x3B in binary. BCD has room for 0-99 only.
uint8_t encode(const mc146818_t *c, int value) { return binary(c) ? uint8_t(value) : uint8_t(((value / 10) << 4) | (value % 10)); }

// The hour 0-23, from either form: in the 12-hour form bit 7 marks PM and
// the hours run 12, 1-11.
int hour24(const mc146818_t *c)
{
	const uint8_t raw = c->data[REG_HOURS];
	if (c->data[REG_B] & B_24H)
		return decode(c, raw);
	// The remainder turns hour 12 into 0 before PM adds 12: 0x12 is midnight (0), 0x92 is noon
	// (12) and 0x81 is 13.
	return decode(c, raw & 0x7f) % 12 + ((raw & 0x80) ? 12 : 0);
}

void set_hour24(mc146818_t *c, int hour)
{
	// In the 12-hour form hour 0 is written as 12 AM and hour 13 as 1 PM, 0x81.
	if (c->data[REG_B] & B_24H)
		c->data[REG_HOURS] = encode(c, hour);
	else
		c->data[REG_HOURS] = uint8_t(encode(c, hour % 12 == 0 ? 12 : hour % 12) | (hour >= 12 ? 0x80 : 0));
}

int days_in_month(int month, int year)
{
	static const uint8_t days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
		return 29;
	// The guest can write any month byte, so one outside 1-12 counts as 31 days instead of
	// indexing past the table.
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
	// The BCD form needs 0-99, so the remainder is taken twice to bring a year before 2000 back
	// above zero: 1999 gives -1, then 99.
	if (c->type == MC146818_IGNORE_CENTURY)
		c->data[REG_YEAR] = encode(c, binary(c) ? (year - 2000) & 0xff : ((year - 2000) % 100 + 100) % 100);
	else
	{
		// 2024 is stored as 24 here and 20 in the century byte.
		c->data[REG_YEAR] = encode(c, year % 100);
		c->data[REG_CENTURY] = encode(c, (year / 100) % 100);
	}
}

// Register B must already hold its mode bits, as encode and set_hour24 write in the form it
// selects.
void set_host_time(mc146818_t *c)
{
	system_time now;
	machine_get_current_datetime(c->machine, &now);
	const system_time_tm &t = now.local_time;
	c->data[REG_SECONDS] = encode(c, t.second);
	c->data[REG_MINUTES] = encode(c, t.minute);
	set_hour24(c, t.hour);
	// The host's weekday and month count from 0, the chip's from 1.
	c->data[REG_WEEKDAY] = encode(c, t.weekday + 1);
	c->data[REG_DAY] = encode(c, t.mday);
	c->data[REG_MONTH] = encode(c, t.month + 1);
	set_year(c, t.year);
}

// One second on.
void advance(mc146818_t *c)
{
	// Each unit returns as soon as it does not carry. A byte the guest set out of range, such as
	// 75 seconds, fails the test below and so wraps to 0 and carries.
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
	// Counting in 0-23 makes the day carry the same in both hour forms.
	const int hour = hour24(c) + 1;
	if (hour < 24)
	{
		set_hour24(c, hour);
		return;
	}
	set_hour24(c, 0);
	// The weekday runs 1-7: 7 % 7 + 1 is 1. It is counted on its own and not derived from the
	// date.
	c->data[REG_WEEKDAY] = encode(c, decode(c, c->data[REG_WEEKDAY]) % 7 + 1);
	// The year is read before anything changes, since the length of February depends on it. From
	// 31 December the day becomes 32, the month 13, and both return to 1 with the year one higher.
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

/* ----- periodic flag and interrupt ----- */

// Register A's rate as a shift of the 65536 Hz step (rates 1 and 2 are 256
// and 128 Hz, 3-15 are 8192 Hz down to 2 Hz), or -1 for none.
int periodic_shift(const mc146818_t *c)
{
	const int rate = c->data[REG_A] & 0x0f;
	return rate == 0 ? -1 : rate < 3 ? rate + 7 : rate;
}

// The division is exact, because 10^18 is a multiple of 65536, so whole steps turn into
// attoseconds and back without drift.
int64_t ticks_at(attotime t) { return int64_t(t.seconds) * 65536 + t.attoseconds / TICK_ATTOS; }

// Periodic edges since time 0 at the current rate.
int64_t periodic_edges(const mc146818_t *c)
{
	const int shift = periodic_shift(c);
	// Edges are counted from time 0 and not from the write that chose the rate, so the count
	// depends only on the time and the rate.
	return shift < 0 ? 0 : ticks_at(timer_current_time(c->machine)) >> shift;
}

// Folds the edges passed since the mark into the flag, which is kept only
// while its interrupt is enabled.
void settle_periodic(mc146818_t *c)
{
	const int64_t edges = periodic_edges(c);
	// Several edges since the mark set the flag just once. With the interrupt disabled they are
	// dropped, as the mark below moves on either way.
	if (edges != c->periodic_mark && (c->data[REG_B] & B_PIE))
		c->periodic = 1;
	c->periodic_mark = edges;
}

uint8_t flags(mc146818_t *c)
{
	// Without this the periodic flag would be as old as the last call; it is also why reading the
	// flags can change the chip.
	settle_periodic(c);
	const uint8_t f = uint8_t((c->periodic ? C_PF : 0) | (c->alarmed ? C_AF : 0) | (c->updated ? C_UF : 0));
	// Bit 7 is set when a flag and its enable are both 1: a periodic flag reads as 0xC0 with its
	// interrupt enabled, and an update-ended flag without its enable as 0x10.
	return uint8_t(f | ((f & c->data[REG_B] & (C_PF | C_AF | C_UF)) ? C_IRQF : 0));
}

// Call this after any change of a flag or of register B. The callback hears changes only, so flags
// added while the line is already high cause no further call.
void update_irq(mc146818_t *c)
{
	const uint8_t level = (flags(c) & C_IRQF) != 0;
	if (level == c->irq_out)
		return;
	c->irq_out = level;
	if (c->irq != nullptr)
		c->irq(c->machine, level);
}

// With the periodic interrupt enabled, a timer stands at the next edge.
void arm_periodic(mc146818_t *c)
{
	const int shift = periodic_shift(c);
	if (shift < 0 || !(c->data[REG_B] & B_PIE))
	{
		timer_set_enabled(c->periodic_timer, 0);
		return;
	}
	// Takes the first edge strictly after now: with shift 6, step 100 gives ((100 >> 6) + 1) << 6
	// = 128, and step 128 itself gives 192. A tick that lands on an edge therefore never arms
	// itself for the same moment.
	const int64_t next = ((ticks_at(timer_current_time(c->machine)) >> shift) + 1) << shift;
	const attotime when = attotime_make(seconds_t(next / 65536), (next % 65536) * TICK_ATTOS);
	// The timer takes a delay, so the current time is subtracted from the edge's time.
	timer_arm_once(c->periodic_timer, attotime_subtract(when, timer_current_time(c->machine)), 0);
}

void periodic_tick(running_machine *machine, void *, int32_t)
{
	mc146818_t *c = chip;
	if (c == nullptr || c->machine != machine)
		return;
	// The flag is set inside this call, by settle_periodic, which sees that an edge has passed.
	update_irq(c);
	arm_periodic(c);
}

// The alarm matches when each of its bytes equals the time's or is a
// "don't care" value (0xC0-0xFF).
bool alarm_matches(const mc146818_t *c)
{
	static const uint8_t pairs[3][2] = { { REG_SECONDS, REG_ALARM_SECONDS }, { REG_MINUTES, REG_ALARM_MINUTES },
		                                 { REG_HOURS, REG_ALARM_HOURS } };
	for (const auto &p : pairs)
	{
		const uint8_t alarm = c->data[p[1]];
		// Bytes are compared as stored, so the alarm has to be written in the same form as the
		// time. A PM hour such as 0x92 has only one of the top two bits set and is not taken for
		// "don't care".
		if ((alarm & 0xc0) != 0xc0 && alarm != c->data[p[0]])
			return false;
	}
	return true;
}

void update_tick(running_machine *machine, void *, int32_t)
{
	mc146818_t *c = chip;
	// While SET is 1 the time stands still but the timer runs on, so after SET is cleared the next
	// update comes at the timer's next second, not a full second after the write.
	if (c == nullptr || c->machine != machine || (c->data[REG_B] & B_SET))
		return;
	advance(c);
	c->updated = 1;
	// The alarm is tested against the new time, and a match is recorded only while its interrupt
	// is enabled; the update-ended flag is set either way.
	if ((c->data[REG_B] & B_AIE) && alarm_matches(c))
		c->alarmed = 1;
	const attotime now = timer_current_time(machine);
	// The time is kept as two plain integers so that it can be saved; update_in_progress puts them
	// together again.
	c->update_seconds = now.seconds;
	c->update_attos = now.attoseconds;
	update_irq(c);
}

bool update_in_progress(const mc146818_t *c)
{
	// Seconds of -1 mean that no update has happened yet.
	if (c->update_seconds < 0)
		return false;
	const attotime now = timer_current_time(c->machine);
	const attotime update = attotime_make(c->update_seconds, c->update_attos);
	// a loaded state may put the update ahead of now
	if (attotime_compare(now, update) < 0)
		return true;
	// Bit 7 of register A reads 1 for 1/32768 s, about 30.5 us, from the recorded update.
	return attotime_compare(attotime_subtract(now, update), attotime_in_hz(32768)) < 0;
}

uint8_t read_register(mc146818_t *c)
{
	switch (c->index)
	{
		case REG_A: return uint8_t((c->data[REG_A] & 0x7f) | (update_in_progress(c) ? 0x80 : 0));
		case REG_C:
		{
			// reading acknowledges the periodic and alarm flags; the
			// update-ended flag too while it is an interrupt, otherwise it
			// stays until SET is written
			const uint8_t f = flags(c);
			// The value to return was taken first, since clearing the flags would lose it.
			// update_irq below then lowers the line if nothing enabled is left.
			c->periodic = c->alarmed = 0;
			if (c->data[REG_B] & B_UIE)
				c->updated = 0;
			update_irq(c);
			return f;
		}
		// Bit 7 reads 1 whatever the stored byte holds.
		case REG_D: return uint8_t(c->data[REG_D] | 0x80);
		default: return c->data[c->index];
	}
}

void write_register(mc146818_t *c, uint8_t data)
{
	switch (c->index)
	{
		case REG_A:
			// Edges passed at the old rate must be counted before the rate changes.
			settle_periodic(c);
			c->data[REG_A] = data & 0x7f;
			// The same moment has another edge count at the new rate: at one second, 1024 for
			// shift 6 but 512 for shift 7. Keeping the old mark would make that difference look
			// like a passed edge.
			c->periodic_mark = periodic_edges(c);
			arm_periodic(c);
			break;
		case REG_B:
			// Done while the old enable is still in force, so edges from a time when the periodic
			// interrupt was off do not set the flag once it is turned on.
			settle_periodic(c);
			// SET also clears the update-ended enable
			if (data & B_SET)
			{
				c->updated = 0;
				data &= uint8_t(~B_UIE);
			}
			// Time and alarm bytes are not converted when the BCD or hour mode changes; the guest
			// has to write them again. Both calls below read the new value, so it is stored first.
			c->data[REG_B] = data;
			arm_periodic(c);
			// Enabling an interrupt whose flag is already set raises the line at once, and
			// disabling it lowers the line.
			update_irq(c);
			break;
		case REG_C:
		case REG_D: break;   // read only
		default: c->data[c->index] = data; break;
	}
}

uint8_t port_r(uint32_t offset)
{
	mc146818_t *c = get_chip();
	// Only the lowest bit of the offset counts: odd offsets reach the selected register, even ones
	// the index itself.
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
	// Tested before chip is replaced, so a second init for the same machine does not add the exit
	// callback twice.
	if (chip == nullptr || chip->machine != machine)
		add_exit_callback(machine, release_chip);
	mc146818_t *c = resource_pool_alloc_clear<mc146818_t>(machine, __FILE__, __LINE__);
	c->machine = machine;
	c->type = uint8_t(type);
	// Rate 6 gives a shift of 6, that is 65536 / 64 = 1024 Hz.
	c->data[REG_A] = 0x26;
	// 24-hour BCD with the interrupts off; this has to precede set_host_time, which writes in that
	// form.
	c->data[REG_B] = 0x02;
	c->update_seconds = -1;
	chip = c;
	set_host_time(c);
	c->timer = timer_alloc(machine, update_tick, nullptr, __FILE__, __LINE__, "update_tick");
	c->periodic_timer = timer_alloc(machine, periodic_tick, nullptr, __FILE__, __LINE__, "periodic_tick");
	// Starting from the present count keeps time already elapsed from appearing as a passed edge.
	c->periodic_mark = periodic_edges(c);
	timer_arm(c->timer, attotime_make(1, 0), 0, attotime_make(1, 0));
	state_register_entry(machine, "mc146818", nullptr, 0, "data", c->data, 1, sizeof(c->data), __FILE__, __LINE__);
	state_register_entry(machine, "mc146818", nullptr, 0, "index", &c->index, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "mc146818", nullptr, 0, "updated", &c->updated, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "mc146818", nullptr, 0, "alarmed", &c->alarmed, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "mc146818", nullptr, 0, "periodic", &c->periodic, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "mc146818", nullptr, 0, "irq_out", &c->irq_out, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "mc146818", nullptr, 0, "periodic_mark", &c->periodic_mark, 8, 1, __FILE__, __LINE__);
	state_register_entry(machine, "mc146818", nullptr, 0, "update_seconds", &c->update_seconds, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "mc146818", nullptr, 0, "update_attos", &c->update_attos, 8, 1, __FILE__, __LINE__);
	// the index selects one of the 128 bytes; the update's time is a time
	state_require_index(machine, c->index, int64_t(sizeof(c->data)), "the mc146818's register index");
	// The two saved parts are joined into a time again, whose attoseconds must stay below one
	// second.
	state_require_range(machine, c->update_attos, 0, ATTOSECONDS_PER_SECOND - 1, "the mc146818's update time");
}

void mc146818_set_irq_callback(running_machine *, void (*irq)(running_machine *machine, int state))
{
	// The callback is not told the present level; it hears the next change.
	get_chip()->irq = irq;
}

uint8_t mc146818_port_r(_address_space *, uint32_t offset) { return port_r(offset); }
void mc146818_port_w(_address_space *, uint32_t offset, uint8_t data) { port_w(offset, data); }

uint16_t mc146818_port16le_r(_address_space *, uint32_t offset, uint16_t mem_mask)
{
	uint16_t data = 0;
	// Only the bytes in the mask are touched, because reading register C clears flags.
	if (mem_mask & 0x00ff)
		data |= port_r(offset * 2);
	if (mem_mask & 0xff00)
		data |= uint16_t(port_r(offset * 2 + 1) << 8);
	return data;
}

void mc146818_port16le_w(_address_space *, uint32_t offset, uint16_t data, uint16_t mem_mask)
{
	// The low byte goes first, as it sets the index the high byte is then written through: 0x5A0E
	// selects register 14 and stores 0x5A there.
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
		// Lane 0 is the top byte: lane 1, the data port, sits at bits 48-55. Lanes run upwards, so
		// an index is written before its data.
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
	// Writes the raw 128 bytes, time registers included; the index and the pending flags are not
	// part of the file.
	voxa_file_write(file, get_chip()->data, sizeof(chip->data));
}

void mc146818_load_from_file(running_machine *, _voxa_file *file)
{
	mc146818_t *c = get_chip();
	uint8_t bytes[sizeof(c->data)];
	// what the file holds loads; the clock keeps the rest of its bytes
	const uint32_t got = voxa_file_read(file, bytes, sizeof(bytes));
	// Copies only as many bytes as were read, so the unfilled rest of the buffer never reaches the
	// registers.
	std::memcpy(c->data, bytes, got);
	if (got < sizeof(bytes))
		logerror("mc146818: short NVRAM file of %u bytes, the clock keeps the rest of its contents\n", unsigned(got));
	else if (voxa_file_size(file) > sizeof(bytes))
		logerror("mc146818: NVRAM file longer than %u bytes, the rest ignored\n", unsigned(sizeof(bytes)));
}

void mc146818_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write)
{
	// A non-zero read_or_write saves. On loading, the file's time replaces the one set at init;
	// without a file the host's time is set again and the general bytes stay as they are.
	if (read_or_write)
		mc146818_save_to_file(machine, file);
	else if (file != nullptr)
		mc146818_load_from_file(machine, file);
	else
		set_host_time(get_chip());
}
