// h8periph.cpp - the on-chip registers of the H8/3002, H8/3044 and H8/3007:
// timers, ports, serial data, A/D data and the interrupt registers.
//
// The H8/3002/3044 channels are overflow timers armed for the whole run up
// to the overflow; their counters are worked out from the time elapsed.
// The H8/3007 channels count one per prescaled clock, but the timer fires
// only at the count that matters (a compare match, or the overflow where no
// compare is enabled): a read works the counter out from the time since the
// channel's base, and the event runs the one count that a per-count timer
// would have run then. A register write of a running channel first brings
// the counter up to date, then rebases it on the last count, so the phase of
// the counts stays where it was.
#include "emu/cpu/h83002/h83002.h"

#include "emu/cpuexec.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <algorithm>

namespace {

// The context pointer is cast unchecked, so the space must belong to a device whose context is an
// h8_cpustate.
inline h8_cpustate *token_of(address_space *space)
{
	return static_cast<h8_cpustate *>(cpu_get_context(space->device));
}

// Length of one CPU clock, rounded down to whole attoseconds: 16 MHz gives 62,500,000,000. The
// clock rate must not be zero.
inline attoseconds_t clock_attoseconds(h8_cpustate *h)
{
	return ATTOSECONDS_PER_SECOND / cpu_clock_rate(h->device);
}

// A signed 64-bit attosecond count ends near 9.2 seconds, so this suits short intervals only.
// h8_itu_presave filters out attotime_never before converting.
inline attoseconds_t to_attoseconds(attotime t)
{
	return attoseconds_t(t.seconds) * ATTOSECONDS_PER_SECOND + t.attoseconds;
}

// What is logged once: a program that polls an unmapped system register or
// rewrites a counter of an externally clocked channel would log each time.
enum { SAID_SYSREG_READ, SAID_SYSREG_WRITE, SAID_EXTERNAL_CLOCK };

// Stopping means arming for attotime_never, so the timer object stays allocated. The null test
// matters because the H8/3007 set-up creates three timers while the reset and set-up loops walk
// the whole array.
inline void stop_timer(emu_timer *t)
{
	if (t != nullptr)
		timer_arm_once(t, attotime_never, 0);
}

// Splits a word access into the register accesses of its bytes.
template<class Read>
uint16_t word_read(uint16_t mem_mask, Read read)
{
	// Only whole byte lanes count. The lane that is not selected must not be read, since a
	// register read can go out to h->io; any other mask reads nothing and gives 0.
	switch (mem_mask)
	{
		case 0xffff: return uint16_t(read(0) << 8 | read(1));
		case 0xff00: return uint16_t(read(0) << 8);
		case 0x00ff: return read(1);
		default:     return 0;
	}
}

// The even byte is written before the odd one, so a word written to a counter lands high half
// first and a running channel is rescheduled after each half.
template<class Write>
void word_write(uint16_t data, uint16_t mem_mask, Write write)
{
	switch (mem_mask)
	{
		case 0xffff: write(0, uint8_t(data >> 8)); write(1, uint8_t(data)); break;
		case 0xff00: write(0, uint8_t(data >> 8)); break;
		case 0x00ff: write(1, uint8_t(data)); break;
		default:     break;
	}
}

/* ----- H8/3002 and H8/3044: overflow timers ----- */

constexpr uint8_t tcr_of[5] = { 0x64, 0x6e, 0x78, 0x82, 0x92 };
// Bit 2 of these registers enables the overflow interrupt.
constexpr uint8_t tier_of[5] = { 0x66, 0x70, 0x7a, 0x84, 0x94 };
// Bit 2 of these registers records that the channel overflowed.
constexpr uint8_t tsr_of[5] = { 0x67, 0x71, 0x7b, 0x85, 0x95 };
// Index of each counter's high byte; the low byte follows it. The step is 10 except before the
// last channel, so the indexes are looked up, not computed.
constexpr uint8_t tcnt_of[5] = { 0x68, 0x72, 0x7c, 0x86, 0x96 };

// Either half of a counter finds its channel: 0x72 and 0x73 both give 1. Any other index gives -1.
int channel_of_tcnt(uint8_t index)
{
	for (int n = 0; n < 5; n++)
		if (index == tcnt_of[n] || index == tcnt_of[n] + 1)
			return n;
	return -1;
}

// Arms the channel for the whole way to overflow: the counts left times the prescaler. From 0xFF00
// with select 2 that is 256 * 4 = 1024 clocks. The control register and h8TCNT must hold their new
// values before the call.
void itu_refresh_timer(h8_cpustate *h, int n)
{
	const uint8_t tcr = h->per_regs[tcr_of[n]];
	const uint32_t p = 1u << (tcr & 3);
	// The log keys run on from SAID_EXTERNAL_CLOCK by channel, here 2 to 6, so that enumerator has
	// to stay the last one.
	if (tcr & 4)
		logerror_once(h->logged, SAID_EXTERNAL_CLOCK + unsigned(n),
		              "H8/3002: Timer %d is using an external clock.  Unsupported!\n", n);
	const attotime period = attotime_multiply(attotime_make(0, clock_attoseconds(h)), (0x10000u - h->h8TCNT[n]) * p);
	timer_arm_once(h->itu_timer[n], period, 0);
}

// The status bit is set whether or not the interrupt is enabled; the request number is 26 + 4n, so
// channel 2 raises 34. The timer stays unarmed until a start bit goes from 0 to 1 or the counter
// of a started channel is written.
void itu_overflow(h8_cpustate *h, int n)
{
	stop_timer(h->itu_timer[n]);
	h->per_regs[tsr_of[n]] |= 0x04;
	h->h8TCNT[n] = 0;
	if (h->per_regs[tier_of[n]] & 0x04)
		h8_interrupt_request(h, 26 + 4 * uint32_t(n), 1);
}

// The channel is fixed by which callback fires, not by the timer parameter, which these functions
// ignore.
void h8itu_timer_0_cb(running_machine *, void *ptr, int32_t) { itu_overflow(static_cast<h8_cpustate *>(ptr), 0); }
void h8itu_timer_1_cb(running_machine *, void *ptr, int32_t) { itu_overflow(static_cast<h8_cpustate *>(ptr), 1); }
void h8itu_timer_2_cb(running_machine *, void *ptr, int32_t) { itu_overflow(static_cast<h8_cpustate *>(ptr), 2); }
void h8itu_timer_3_cb(running_machine *, void *ptr, int32_t) { itu_overflow(static_cast<h8_cpustate *>(ptr), 3); }
void h8itu_timer_4_cb(running_machine *, void *ptr, int32_t) { itu_overflow(static_cast<h8_cpustate *>(ptr), 4); }

uint8_t itu_read8(h8_cpustate *h, uint8_t index)
{
	if (index == 0x60)
		return h->h8TSTR;
	const int n = channel_of_tcnt(index);
	if (n >= 0 && n < 4)
	{
		const double elapsed = attotime_to_double(timer_elapsed(h->itu_timer[n]));
		// One count lasts the clock time multiplied by the prescaler, brought to seconds to match
		// elapsed. At 16 MHz with select 3 that is 500 ns.
		const double count_time = double(clock_attoseconds(h)) * 1e-18 * double(1u << (h->per_regs[tcr_of[n]] & 3));
		h->h8TCNT[n] = uint16_t(uint64_t(elapsed / count_time));
		return index == tcnt_of[n] ? uint8_t(h->h8TCNT[n] >> 8) : uint8_t(h->h8TCNT[n]);
	}
	return h->per_regs[index];
}

// The raw byte goes into per_regs first; the counters and start bits also have working copies in
// h8TCNT and h8TSTR, which are brought in line below.
void itu_write8(h8_cpustate *h, uint8_t index, uint8_t value)
{
	h->per_regs[index] = value;
	if (index == 0x60)
	{
		// Only a start bit going from 0 to 1 arms a channel, so h8TSTR must keep its old value
		// until the loop is done. Writing 0x03 over 0x01 arms channel 1 and leaves channel 0
		// undisturbed.
		for (int n = 0; n < 5; n++)
			if ((value & (1u << n)) && !(h->h8TSTR & (1u << n)))
				itu_refresh_timer(h, n);
		h->h8TSTR = value;
		return;
	}
	const int n = channel_of_tcnt(index);
	if (n >= 0)
	{
		// A byte write replaces its own half: 0xAB to the high byte of 0x1234 gives 0xAB34.
		if (index == tcnt_of[n])
			h->h8TCNT[n] = uint16_t((h->h8TCNT[n] & 0x00ff) | (value << 8));
		else
			h->h8TCNT[n] = uint16_t((h->h8TCNT[n] & 0xff00) | value);
		// The new count moves the overflow, so a started channel is armed again from it.
		if (h->h8TSTR & (1u << n))
			itu_refresh_timer(h, n);
	}
}

// The port data registers and their I/O addresses.
struct port_map
{
	// Register index within the on-chip block, and the byte address in h->io that stands for the
	// port.
	uint8_t index, address;
};
// The two layouts clash, so each model needs its own table: index 0xd3 is I/O address 9 here but 3
// on the H8/3007.
constexpr port_map ports_3002[] = { { 0xc7, 3 }, { 0xcb, 5 }, { 0xce, 6 }, { 0xcf, 7 }, { 0xd2, 8 }, { 0xd3, 9 }, { 0xd6, 10 } };
constexpr port_map ports_3007[] = { { 0xd3, 3 }, { 0xd5, 5 }, { 0xd6, 6 }, { 0xd7, 7 }, { 0xd8, 8 }, { 0xd9, 9 }, { 0xda, 10 } };

template<size_t N>
int port_address(const port_map (&ports)[N], uint8_t index)
{
	// An index missing from the table gives -1, which callers must test before using the result as
	// an address.
	for (const port_map &p : ports)
		if (p.index == index)
			return p.address;
	return -1;
}

// What both register files share on reads: serial status and data, the
// A/D data and status. False when index is none of them.
bool common_read(h8_cpustate *h, uint8_t index, uint8_t &value)
{
	switch (index)
	{
		// Bits 7, 6 and 2 are forced on, so a program polling them never waits; the other bits
		// read as last written.
		case 0xb4: case 0xbc: value = uint8_t(h->per_regs[index] | 0xc4); return true;
		case 0xb5: value = memory_read_byte_8be(h->io, 32); return true;
		case 0xbd: value = memory_read_byte_8be(h->io, 33); return true;
		// Bit 7 is set on every read, so a wait for it ends at once.
		case 0xe8: value = 0x80; return true;
		default:
			// Eight data bytes map in order onto I/O addresses 16 to 23: index 0xe3 reads address
			// 19.
			if (index >= 0xe0 && index <= 0xe7)
			{
				value = memory_read_byte_8be(h->io, 16u + (index - 0xe0u));
				return true;
			}
			return false;
	}
}

// Clears the requests of IRQ0-5 whose bit is 0 in value.
void clear_irq_status(h8_cpustate *h, uint8_t value)
{
	// IRQ b is held in bit 12 + b of h8_IRQrequestL. Writing 0x3d clears IRQ1 alone (bit 13); a 1
	// leaves its request as it is and cannot raise one.
	for (int b = 0; b < 6; b++)
		if (!(value & (1u << b)))
			h->h8_IRQrequestL &= ~(1u << (12 + b));
}

// The reverse mapping of clear_irq_status; bits 6 and 7 read 0.
uint8_t irq_status(const h8_cpustate *h)
{
	return uint8_t((h->h8_IRQrequestL >> 12) & 0x3f);
}

/* ----- H8/3007: compare-match channels ----- */

constexpr uint8_t TISRA = 0x64, TISRB = 0x65, TISRC = 0x66;

// Each channel owns eight bytes: control, compare control, then three big-endian words for the
// counter (+2) and the two compare values (+4 and +6). Channel 2 starts at 0x78.
inline uint8_t block(int n) { return uint8_t(0x68 + 8 * n); }
inline uint16_t reg16(const h8_cpustate *h, uint8_t index)
{
	return uint16_t(h->per_regs[index] << 8 | h->per_regs[index + 1]);
}
inline void set_reg16(h8_cpustate *h, uint8_t index, uint16_t v)
{
	h->per_regs[index] = uint8_t(v >> 8);
	h->per_regs[index + 1] = uint8_t(v);
}

// Counts from the channel's counter to its next event.
uint32_t ticks_to_event(const h8_cpustate *h, int n, uint16_t count)
{
	const uint8_t tior = h->per_regs[block(n) + 1];
	uint32_t ticks = 0x10000;
	// The distance is 1 to 0x10000, never 0. From 0x0010 to 0x0013 it is 3, while a target equal
	// to the present count is a full lap of 65536 away. ticks_done depends on this when it
	// subtracts 1 from event_ticks.
	const auto to = [count](uint16_t target) { return uint32_t(uint16_t(target - count - 1)) + 1; };
	if (tior & 0x03)
		ticks = std::min(ticks, to(reg16(h, block(n) + 4)));
	// With both compares enabled the nearer one sets the event; if they fall on the same count,
	// tick_3007 tests both.
	if (tior & 0x30)
		ticks = std::min(ticks, to(reg16(h, block(n) + 6)));
	// The wrap to 0 is an event only when neither compare is enabled: one count away from 0xFFFF,
	// 65536 from 0.
	if (!(tior & 0x33))
		ticks = to(0);
	return ticks;
}

// Arms the event timer from the channel's base.
void schedule_3007(h8_cpustate *h, int n)
{
	// Needs period, base_time and base_count to be set. The expiry is worked out as an absolute
	// time from the base and only then made relative to the timer clock, since the CPU's own time,
	// used as a base, can differ from that clock.
	h->event_ticks[n] = ticks_to_event(h, n, h->base_count[n]);
	const attotime at = attotime_add(h->base_time[n], attotime_multiply(attotime_make(0, h->period[n]), h->event_ticks[n]));
	timer_arm_once(h->itu_timer[n], attotime_subtract(at, timer_current_time(h->device->machine)), n);
}

// Counts since the base at the CPU's time, short of the event.
uint32_t ticks_done(h8_cpustate *h, int n)
{
	const attotime since = attotime_subtract(cpu_local_time(h->device), h->base_time[n]);
	// The base can lie ahead of the CPU's local time; no count has passed then.
	if (since.seconds < 0)
		return 0;
	const uint64_t ticks = uint64_t(to_attoseconds(since)) / uint64_t(h->period[n]);
	// Stops one count short of the event even when the CPU has run past it, because that last
	// count with its flags and interrupt belongs to event_3007.
	return uint32_t(std::min<uint64_t>(ticks, h->event_ticks[n] - 1));
}

// Brings a running channel's counter up to date in its registers and moves
// the base to the last count.
void sync_3007(h8_cpustate *h, int n)
{
	// A stopped channel's registers already hold its count.
	if (!(h->itu_running & (1u << n)))
		return;
	const uint32_t done = ticks_done(h, n);
	h->base_count[n] = uint16_t(h->base_count[n] + done);
	// The base moves by whole counts only: after 10.7 periods it advances 10, and the remaining
	// 0.7 still counts towards the next one.
	h->base_time[n] = attotime_add(h->base_time[n], attotime_multiply(attotime_make(0, h->period[n]), done));
	// Lowering event_ticks by the same number keeps the event at the same instant, so the armed
	// timer needs no change.
	h->event_ticks[n] -= done;
	set_reg16(h, block(n) + 2, h->base_count[n]);
}

// Starts or restarts a channel at the given time. The count is taken from the registers, so
// callers must store it there first.
void refresh_3007(h8_cpustate *h, int n, attotime when)
{
	const uint8_t tcr = h->per_regs[block(n)];
	if (tcr & 4)
		logerror_once(h->logged, SAID_EXTERNAL_CLOCK + unsigned(n),
		              "H8/3007: Timer %d is using an external clock.  Unsupported!\n", n);
	h->period[n] = clock_attoseconds(h) * attoseconds_t(1u << (tcr & 3));
	h->itu_running |= uint8_t(1u << n);
	h->base_time[n] = when;
	h->base_count[n] = reg16(h, block(n) + 2);
	schedule_3007(h, n);
}

// Leaves the counter registers alone: with the running bit clear, sync_3007 no longer updates them
// and they keep the last stored count.
void stop_3007(h8_cpustate *h, int n)
{
	h->itu_running &= uint8_t(~(1u << n));
	stop_timer(h->itu_timer[n]);
}

// The count at an event: what one count of the channel does.
void tick_3007(h8_cpustate *h, int n, attotime when)
{
	const uint8_t b = block(n);
	const uint8_t tcr = h->per_regs[b], tior = h->per_regs[b + 1];
	const uint8_t bit = uint8_t(1u << n), enable = uint8_t(1u << (n + 2));
	// Wraps from 0xFFFF to 0, which is what the overflow test below looks for.
	uint16_t count = uint16_t(reg16(h, b + 2) + 1);
	int decision = 0;   // 1 restart, -1 stop, 0 go on
	if ((tior & 0x03) && count == reg16(h, b + 4))
	{
		if (((tcr >> 5) & 3) == 1)
		{
			decision = 1;
			count = 0;
		}
		else
			decision = -1;
		h->per_regs[TISRA] |= bit;
		if (h->per_regs[TISRA] & enable)
			h8_interrupt_request(h, 24 + 4 * uint32_t(n), 1);
	}
	// This test sees the count the first match may have zeroed, and its decision overrides the
	// first. With both compares at 0x0100 and clearing chosen on the second, the first match says
	// stop, then this one says restart, and the channel restarts from 0.
	if ((tior & 0x30) && count == reg16(h, b + 6))
	{
		if (((tcr >> 5) & 3) == 2)
		{
			decision = 1;
			count = 0;
		}
		else
			decision = -1;
		h->per_regs[TISRB] |= bit;
		if (h->per_regs[TISRB] & enable)
			h8_interrupt_request(h, 25 + 4 * uint32_t(n), 1);
	}
	// Agrees with ticks_to_event: a wrap raises nothing while a compare is enabled. The requests
	// of a channel are consecutive; channel 1 uses 28 and 29 for the compares and 30 here.
	if (!(tior & 0x33) && count == 0)
	{
		h->per_regs[TISRC] |= bit;
		if (h->per_regs[TISRC] & enable)
			h8_interrupt_request(h, 26 + 4 * uint32_t(n), 1);
	}
	// Must precede refresh_3007, which reloads the base count from these registers.
	set_reg16(h, b + 2, count);
	if (decision == 1)
		refresh_3007(h, n, when);
	else if (decision == -1)
		stop_3007(h, n);
	else
	{
		// The new base is the exact time of the event, not the time the callback ran, so delays do
		// not add up from one event to the next.
		h->base_time[n] = when;
		h->base_count[n] = count;
		schedule_3007(h, n);
	}
}

void event_3007(h8_cpustate *h, int n)
{
	// A channel that is not marked running has no valid base to work from.
	if (!(h->itu_running & (1u << n)))
		return;
	const attotime when =
	    attotime_add(h->base_time[n], attotime_multiply(attotime_make(0, h->period[n]), h->event_ticks[n]));
	// Sets the counter one short of the event and lets tick_3007 do the final count. From base 0
	// with 0x100 ticks, 0x00FF is stored and the tick brings it to 0x0100, where the compare
	// matches.
	set_reg16(h, block(n) + 2, uint16_t(h->base_count[n] + h->event_ticks[n] - 1));
	tick_3007(h, n, when);
}

void h8itu_3007_timer_0_cb(running_machine *, void *ptr, int32_t) { event_3007(static_cast<h8_cpustate *>(ptr), 0); }
void h8itu_3007_timer_1_cb(running_machine *, void *ptr, int32_t) { event_3007(static_cast<h8_cpustate *>(ptr), 1); }
void h8itu_3007_timer_2_cb(running_machine *, void *ptr, int32_t) { event_3007(static_cast<h8_cpustate *>(ptr), 2); }

// The channel of a timer register of the H8/3007 (68-7F), or -1.
int channel_3007(uint8_t index)
{
	// Eight registers per channel: 0x79 gives (0x79 - 0x68) / 8 = 2.
	return index >= 0x68 && index < 0x80 ? (index - 0x68) / 8 : -1;
}

} // anonymous namespace

/* ----- H8/3002 and H8/3044 ----- */

uint8_t h8_register_read8(h8_cpustate *h, uint8_t index)
{
	uint8_t value;
	// The order of the tests decides who answers: timers, serial and A/D, interrupt status, ports,
	// then either h->io or the stored byte.
	if (index >= 0x60 && index <= 0x9f)
		return itu_read8(h, index);
	if (common_read(h, index, value))
		return value;
	if (index == 0xf6)
		return irq_status(h);
	const int port = port_address(ports_3002, index);
	if (port >= 0)
		return memory_read_byte_8be(h->io, offs_t(port));
	// With io_registers set, the remaining registers are read from the I/O space, except F2, F8
	// and F9, which still come from per_regs.
	if (h->io_registers && index != 0xf2 && index != 0xf8 && index != 0xf9)
		return memory_read_byte_8be(h->io, 0xffff00u | index);
	return h->per_regs[index];
}

void h8_register_write8(h8_cpustate *h, uint8_t index, uint8_t value)
{
	// The copy to the I/O space is made for every register, before its own handling, so a port
	// write goes out twice: here and at its port address.
	if (h->io_registers)
		memory_write_byte_8be(h->io, 0xffff00u | index, value);
	if (index >= 0x60 && index <= 0x9f)
		itu_write8(h, index, value);
	else if (index == 0xb3 || index == 0xbb)
	{
		const bool channel1 = index == 0xbb;
		memory_write_byte_8be(h->io, channel1 ? 33 : 32, value);
		// The byte is sent at once, so both of the channel's requests are raised within the write
		// itself: 54 and 55, or 58 and 59.
		h8_interrupt_request(h, channel1 ? 58 : 54, 1);
		h8_interrupt_request(h, channel1 ? 59 : 55, 1);
	}
	else if (index == 0xf6)
		clear_irq_status(h, value);
	else
	{
		const int port = port_address(ports_3002, index);
		if (port >= 0)
			memory_write_byte_8be(h->io, offs_t(port), value);
	}
	// Kept for every index, although ports and F6 are read from elsewhere.
	h->per_regs[index] = value;
}

void h8_set_io_registers(running_device *device, int enable)
{
	static_cast<h8_cpustate *>(cpu_get_context(device))->io_registers = enable ? 1 : 0;
}

uint16_t h8_ioram_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	const h8_cpustate *h = token_of(space);
	// Offsets count words, so a byte's place is twice the offset plus its lane.
	return word_read(mem_mask, [&](int odd) { return h->ioram[2 * offset + odd]; });
}

void h8_ioram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	h8_cpustate *h = token_of(space);
	word_write(data, mem_mask, [&](int odd, uint8_t v) {
		// The local copy is always written, because h8_ioram_r reads nothing else even when the
		// bytes are echoed to h->io.
		h->ioram[2 * offset + odd] = v;
		if (h->io_registers)
			memory_write_byte_8be(h->io, 0xfffe40u + 2 * offset + odd, v);
	});
}

uint16_t h8_itu_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	h8_cpustate *h = token_of(space);
	// itu_base is the index of the first register in the mapped window: with 0x60 there, word
	// offset 4 reaches 0x68, the first counter.
	const uint8_t index = uint8_t(h->itu_base + 2 * offset);
	return word_read(mem_mask, [&](int odd) { return h8_register_read8(h, uint8_t(index + odd)); });
}

void h8_itu_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	h8_cpustate *h = token_of(space);
	const uint8_t index = uint8_t(h->itu_base + 2 * offset);
	word_write(data, mem_mask, [&](int odd, uint8_t v) { h8_register_write8(h, uint8_t(index + odd), v); });
}

// Timers are created once, with h as their callback argument; later starts and stops only rearm
// them.
void h8_itu_init(h8_cpustate *h)
{
	static const timer_callback_func callbacks[5] = { h8itu_timer_0_cb, h8itu_timer_1_cb, h8itu_timer_2_cb,
	                                                  h8itu_timer_3_cb, h8itu_timer_4_cb };
	static const char *const names[5] = { "h8itu_timer_0_cb", "h8itu_timer_1_cb", "h8itu_timer_2_cb",
	                                      "h8itu_timer_3_cb", "h8itu_timer_4_cb" };
	for (int n = 0; n < 5; n++)
	{
		h->itu_timer[n] = timer_alloc(h->device->machine, callbacks[n], h, __FILE__, __LINE__, names[n]);
		stop_timer(h->itu_timer[n]);
	}
}

void h8_itu_reset(h8_cpustate *h)
{
	for (emu_timer *t : h->itu_timer)
		stop_timer(t);
	// Without this, sync_3007 would go on counting from an old base after the timers were stopped.
	h->itu_running = 0;
}

void h8_itu_presave(h8_cpustate *h)
{
	for (int n = 0; n < 5; n++)
	{
		// Zero stands for a stopped channel, so a timer that is due but has not fired is saved as
		// 1 attosecond below.
		h->itu_remaining[n] = 0;
		// stop_timer arms for attotime_never, so being enabled is not enough to prove that a timer
		// is running.
		if (h->itu_timer[n] != nullptr && timer_is_enabled(h->itu_timer[n]) &&
		    attotime_compare(timer_get_expire_time(h->itu_timer[n]), attotime_never) < 0)
		{
			const attoseconds_t left = to_attoseconds(timer_remaining(h->itu_timer[n]));
			h->itu_remaining[n] = uint64_t(left > 0 ? left : 1);
		}
	}
	// Puts the current counts into the registers, from which h8_itu_postload works out how many
	// counts remain. The event times saved above are not moved by it.
	if (h->is_3007)
		for (int n = 0; n < 3; n++)
			sync_3007(h, n);
}

// The channels' timers as they stood when the state was saved.
void h8_itu_postload(h8_cpustate *h)
{
	const attotime now = timer_current_time(h->device->machine);
	if (h->is_3007)
	{
		// The running bits are rebuilt from the saved times, not taken from the state.
		h->itu_running = 0;
		for (int n = 0; n < 3; n++)
		{
			if (h->itu_remaining[n] == 0)
			{
				stop_timer(h->itu_timer[n]);
				continue;
			}
			// the next event stays where it was; the counts before it run back from there
			const uint8_t tcr = h->per_regs[block(n)];
			h->period[n] = clock_attoseconds(h) * attoseconds_t(1u << (tcr & 3));
			h->itu_running |= uint8_t(1u << n);
			h->base_count[n] = reg16(h, block(n) + 2);
			const uint32_t ticks = ticks_to_event(h, n, h->base_count[n]);
			const attotime left = attotime_make(0, attoseconds_t(h->itu_remaining[n]));
			// With 2.5 periods left and 3 counts to go, the base falls half a period before now.
			// schedule_3007 then arrives at the saved expiry again, and the phase within a count
			// survives.
			h->base_time[n] = attotime_subtract(attotime_add(now, left),
			                                    attotime_multiply(attotime_make(0, h->period[n]), ticks));
			schedule_3007(h, n);
		}
		return;
	}
	for (int n = 0; n < 5; n++)
	{
		if (h->itu_remaining[n] != 0)
			timer_arm_once(h->itu_timer[n], attotime_make(0, attoseconds_t(h->itu_remaining[n])), 0);
		else
			stop_timer(h->itu_timer[n]);
	}
}

/* ----- H8/3007 ----- */

uint8_t h8_3007_register_read8(h8_cpustate *h, uint8_t index)
{
	uint8_t value;
	// The five upper bits read as 1: a stored 0x05 gives 0xFD.
	if (index == 0x60)
		return uint8_t(h->h8TSTR | 0xf8);
	if (common_read(h, index, value))
		return value;
	const int port = port_address(ports_3007, index);
	if (port >= 0)
		return memory_read_byte_8be(h->io, offs_t(port));
	const int n = channel_3007(index);
	// Only the two counter bytes go out of date while a channel runs, so other reads skip the
	// sync.
	if (n >= 0 && (index & 7) >= 2 && (index & 7) <= 3)
		sync_3007(h, n);
	return h->per_regs[index];
}

void h8_3007_register_write8(h8_cpustate *h, uint8_t index, uint8_t value)
{
	const int n = channel_3007(index);
	// Must come before the store: a later sync would overwrite the written counter byte with the
	// old count, and a one-byte write has to join the other half of the current count.
	if (n >= 0)
		sync_3007(h, n);
	h->per_regs[index] = value;
	if (index >= 0x60 && index <= 0x7f)
	{
		uint8_t &logged = h->logged_3007[index - 0x60];
		// Each of the 32 registers logs its first write only.
		if (!logged)
		{
			logged = 1;
			logerror("%06x: h8/3007 reg %02x = %02x\n", h->pc, index, value);
		}
		if (index == 0x60)
		{
			// Read once, so channels started by the same write share one base time and stay in
			// step.
			const attotime now = cpu_local_time(h->device);
			for (int c = 0; c < 3; c++)
				if ((value & (1u << c)) && !(h->h8TSTR & (1u << c)))
				{
					sync_3007(h, c);   // a channel left running restarts from its count
					refresh_3007(h, c, now);
				}
			// Updated after the loop, which needs the old bits to find the newly started channels.
			h->h8TSTR = value;
		}
		else if (n >= 0 && (h->itu_running & (1u << n)))
		{
			// a new counter or compare value moves the next event
			h->base_count[n] = reg16(h, block(n) + 2);
			// The sync at the top has already moved the base time to the last count, so only the
			// distance to the event is worked out anew.
			schedule_3007(h, n);
		}
		return;
	}
	if (index == 0xb3 || index == 0xbb)
	{
		// Unlike h8_register_write8, this sends the byte without requesting an interrupt.
		memory_write_byte_8be(h->io, index == 0xbb ? 33 : 32, value);
		return;
	}
	const int port = port_address(ports_3007, index);
	if (port >= 0)
		memory_write_byte_8be(h->io, offs_t(port), value);
}

uint8_t h8_3007_sysreg_read8(h8_cpustate *h, uint32_t address)
{
	switch (address)
	{
		case 0xfee016: return irq_status(h);
		// These two share the per_regs slots F8 and F2 with the on-chip block, so either route
		// reaches the same byte.
		case 0xfee018: return h->per_regs[0xf8];
		case 0xfee012: return h->per_regs[0xf2];
		default:
			// One key covers all unmapped addresses, so only the first such read is logged.
			logerror_once(h->logged, SAID_SYSREG_READ, "cpu '%s' (PC=%08X): unmapped I/O(1) byte read from %08X\n",
			              dynstr_text(&h->device->tag), h->pc, address);
			return 0;
	}
}

void h8_3007_sysreg_write8(h8_cpustate *h, uint32_t address, uint8_t value)
{
	switch (address)
	{
		case 0xfee016: clear_irq_status(h, value); break;
		case 0xfee018: h->per_regs[0xf8] = value; break;
		case 0xfee012: h->per_regs[0xf2] = value; break;
		default:
			logerror_once(h->logged, SAID_SYSREG_WRITE, "cpu '%s' (PC=%08X): unmapped I/O(1) byte write to %08X = %02X\n",
			              dynstr_text(&h->device->tag), h->pc, address, value);
			break;
	}
}

uint16_t h8_3007_itu_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	h8_cpustate *h = token_of(space);
	// The window begins at index 0x20, so word offset 0x20 is the start register at 0x60.
	const uint8_t index = uint8_t(0x20 + 2 * offset);
	return word_read(mem_mask, [&](int odd) { return h8_3007_register_read8(h, uint8_t(index + odd)); });
}

void h8_3007_itu_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	h8_cpustate *h = token_of(space);
	const uint8_t index = uint8_t(0x20 + 2 * offset);
	word_write(data, mem_mask, [&](int odd, uint8_t v) { h8_3007_register_write8(h, uint8_t(index + odd), v); });
}

uint16_t h8_3007_itu1_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	h8_cpustate *h = token_of(space);
	// Word offset 0x0b gives 0xfee016, the interrupt status.
	const uint32_t address = 0xfee000u + 2 * offset;
	return word_read(mem_mask, [&](int odd) { return h8_3007_sysreg_read8(h, address + uint32_t(odd)); });
}

void h8_3007_itu1_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	h8_cpustate *h = token_of(space);
	const uint32_t address = 0xfee000u + 2 * offset;
	word_write(data, mem_mask, [&](int odd, uint8_t v) { h8_3007_sysreg_write8(h, address + uint32_t(odd), v); });
}

void h8_3007_itu_init(h8_cpustate *h)
{
	static const timer_callback_func callbacks[3] = { h8itu_3007_timer_0_cb, h8itu_3007_timer_1_cb,
	                                                  h8itu_3007_timer_2_cb };
	static const char *const names[3] = { "h8itu_3007_timer_0_cb", "h8itu_3007_timer_1_cb", "h8itu_3007_timer_2_cb" };
	// Sends presave and postload down the compare-match path.
	h->is_3007 = 1;
	for (int n = 0; n < 3; n++)
		h->itu_timer[n] = timer_alloc(h->device->machine, callbacks[n], h, __FILE__, __LINE__, names[n]);
	// Walks the entries without a timer too, so those must be null by now.
	for (emu_timer *t : h->itu_timer)
		stop_timer(t);
}
