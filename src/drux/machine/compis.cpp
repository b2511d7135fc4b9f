// compis.cpp - the Compis's 80186 peripheral block: the interrupt
// controller, three timers counting at 2 MHz, DMA and chip-select registers
// kept as storage, and the relocation register. Every access is logged with
// the CPU's program counter.
#include "drux/drivers/compis.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"

namespace {

// All functions in this file work on the one i186 block inside the driver state. The register
// handlers, the timer callback and the interrupt acknowledge share it by reference, so a change
// made by one is seen by the next without any copying back.
compis_i186_state &block(running_machine *machine) { return compis_get_state(machine)->i186; }

// Used for log lines only, so it gives 0 when there is no CPU instead of failing.
unsigned pc_of(running_machine *machine)
{
	running_device *cpu = compis_get_state(machine)->maincpu;
	return cpu != nullptr ? unsigned(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC)) : 0u;
}

double now_seconds(running_machine *machine) { return attotime_to_double(timer_current_time(machine)); }

void set_cpu_line(running_machine *machine, int state)
{
	if (running_device *cpu = compis_get_state(machine)->maincpu)
		cpu_queue_input_line(cpu, 0, state);
}

// In-service and request bits, vector types and names of the sources in
// arbitration order.
enum : uint16_t
{
	SRC_TIMER = 0x01, SRC_DMA0 = 0x04, SRC_DMA1 = 0x08
};
constexpr int SOURCES = 7;
// The index into this table is the source number used throughout: 0 for the timers together, 1 and
// 2 for DMA, 3 to 6 for INT0 to INT3. SOURCE_TYPE and source_ctl must keep the same order. Bit
// 0x02 belongs to no source.
constexpr uint16_t SOURCE_BIT[SOURCES] = { 0x01, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80 };
constexpr uint8_t SOURCE_TYPE[SOURCES] = { 0x08, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f };
// The three timers share one control register and one in-service bit, yet each has its own vector.
// Arbitration and acknowledge both use this table, so the vector alone tells which timer was
// served.
constexpr uint8_t TIMER_TYPE[3] = { 0x08, 0x12, 0x13 };

// Gives a pointer so that callers can read the control register or change it in place. Bits 0 to 2
// hold the priority and bit 3 the mask. n is not checked and must stay below SOURCES.
uint16_t *source_ctl(compis_i186_intr &intr, int n)
{
	uint16_t *const ctl[SOURCES] = { &intr.timer_ctl, &intr.dma0_ctl, &intr.dma1_ctl, &intr.int0_ctl,
		                             &intr.int1_ctl, &intr.int2_ctl, &intr.int3_ctl };
	return ctl[n];
}

enum : uint16_t
{
	// TCTL_INH is a write gate for TCTL_EN and is not stored. The TCTL_FIXED bits keep their old
	// value whatever is written.
	TCTL_EN = 0x8000, TCTL_INH = 0x4000, TCTL_INT = 0x2000, TCTL_FIXED = 0x1fc0, TCTL_MC = 0x0020,
	TCTL_MODES = 0x001c, TCTL_CONT = 0x0001
};

constexpr uint64_t TIMER_HZ = 2000000;
// One tick is 10^18 / 2000000 = 5 * 10^11 attoseconds, which divides exactly, so converting whole
// ticks to time loses nothing.
constexpr attoseconds_t TICK_ATTOS = ATTOSECONDS_PER_SECOND / attoseconds_t(TIMER_HZ);

// Whole seconds are split off first, which keeps the attosecond part below one second. For
// example, 0x10000 ticks give 0 seconds and 65536 * 5 * 10^11 attoseconds, or 32.768 ms.
attotime ticks_to_time(uint32_t ticks)
{
	return attotime_make(seconds_t(ticks / TIMER_HZ), attoseconds_t(ticks % TIMER_HZ) * TICK_ATTOS);
}

// The timer number travels as the callback's parameter, and compis_internal_timer_int uses it to
// find its timer again.
void arm_counts(compis_i186_timer &t, int which, uint32_t counts)
{
	timer_arm_once(t.int_timer, ticks_to_time(counts), which);
}

// The count timer never fires. It is armed for "never" just so that timer_elapsed can serve as a
// stopwatch for compis_i186_timer_sync.
void restart_count_timer(compis_i186_timer &t)
{
	timer_arm(t.count_timer, attotime_never, 0, attotime_never);
	// the stopwatch starts again from zero: so does the sync point, or the
	// next interval would be negative
	t.last_sync_time = timer_elapsed(t.count_timer);
}

// Ends one interrupt per call: the in-service source with the lowest priority number, and on a tie
// the first in table order. With INT0 at priority 1 and DMA0 at priority 2 both in service, the
// first call clears INT0 and the second DMA0. The mask bit is left out of the comparison, so a
// source masked during its handler can still be ended.
void end_of_interrupt(running_machine *machine)
{
	compis_i186_intr &intr = block(machine).intr;
	for (int p = 0; p < 8; p++)
		for (int n = 0; n < SOURCES; n++)
			if ((*source_ctl(intr, n) & 7) == p && (intr.in_service & SOURCE_BIT[n]))
			{
				intr.in_service &= uint16_t(~SOURCE_BIT[n]);
				if (n == 0)
					logerror("(%f) **** Got EOI for timer\n", now_seconds(machine));
				else if (n < 3)
					logerror("(%f) **** Got EOI for DMA%d\n", now_seconds(machine), n - 1);
				else
					logerror("(%f) **** Got EOI for INT%d\n", now_seconds(machine), n - 3);
				// The cleared in-service bit may have been holding back other requests, so
				// arbitration runs again before returning.
				compis_update_interrupt_status(machine);
				return;
			}
	compis_update_interrupt_status(machine);
}

// Maps the register handlers over a 256-byte window. Bit 12 picks memory, where the low 12 bits
// are the base in units of 256 bytes, or I/O, where just the low 8 bits count. So 0x1100 puts the
// block at memory 0x10000, and 0x20ff puts it at I/O 0xff00.
void relocate(running_machine *machine, uint16_t data)
{
	running_device *cpu = compis_get_state(machine)->maincpu;
	if (cpu == nullptr)
		return;
	const bool memory = (data & 0x1000) != 0;
	const offs_t base = memory ? offs_t(data & 0xfff) << 8 : offs_t(data & 0xff) << 8;
	memory_install_handler16(device_get_space(cpu, memory ? ADDRESS_SPACE_PROGRAM : ADDRESS_SPACE_IO), base,
	                         base + 0xff, 0, 0, compis_i186_internal_port_r, "compis_i186_internal_port_r",
	                         compis_i186_internal_port_w, "compis_i186_internal_port_w", 0);
}

// Stores the control word and logs what a start would do; no data is moved here. The comparisons
// need the previous control value, so it is replaced at the very end.
void dma_control_w(running_machine *machine, int n, uint16_t data)
{
	compis_i186_dma &d = block(machine).dma[n];
	const unsigned pc = pc_of(machine);
	// Bit 2 is the write gate for the start bit, bit 1, and is never stored. With 0x1602 stored,
	// writing 0x1600 leaves the channel started, while 0x1604 stops it and stores 0x1600.
	if (!(data & 0x0004))
		data = uint16_t((data & ~0x0002) | (d.control & 0x0002));
	data &= uint16_t(~0x0004);
	if ((data ^ d.control) & 0x6811)
		logerror("%05X:ERROR! - unsupported DMA mode %04X\n", pc, unsigned(data));
	// Only a change of the start bit from 0 to 1 is reported; rewriting a started channel's
	// control is not.
	if ((data & 0x0002) && !(d.control & 0x0002))
	{
		const uint32_t dest = d.dest;
		if ((data & 0xfe00) == 0x1600)
		{
			// The destination must be even, have its low six bits below 12, and have 4 or 5 in
			// bits 12 to 15. 0x4008 passes; 0x400c does not, as its low six bits are 12.
			if (!(dest & 1) && (dest & 0x3f) < 12 && ((dest >> 12) & 0xf) >= 4 && ((dest >> 12) & 0xf) <= 5)
				logerror("Initiated DMA %d - count = %04X, source = %04X, dest = %04X\n", n,
				         unsigned(d.transfer_count), unsigned(d.source), unsigned(dest));
			else
				logerror("Unexpected DMA destination %02X\n", unsigned(dest));
		}
		else
			logerror("Unexpected DMA control %02X\n", unsigned(data));
	}
	d.control = data;
}

} // anonymous namespace

// Picks the next interrupt to present. It walks the priorities from 0 up to priority_mask and,
// within each, the sources in table order, and stops at the first that is in service or pending.
// Whatever can change a request, a mask or an in-service bit calls this afterwards. It does not
// mark the source as in service; that waits for compis_i186_interrupt_acknowledge.
void compis_update_interrupt_status(running_machine *machine)
{
	compis_i186_intr &intr = block(machine).intr;
	logerror("update_interrupt_status: req=%02X stat=%02X serv=%02X\n", unsigned(intr.request),
	         unsigned(intr.timer_status), unsigned(intr.in_service));
	for (int p = 0; p <= intr.priority_mask; p++)
		for (int n = 0; n < SOURCES; n++)
		{
			// The comparison includes the mask bit: a masked source gives 8 to 15, which never
			// equals a priority of 0 to 7, so it is skipped without a separate test.
			if ((*source_ctl(intr, n) & 0x0f) != p)
				continue;
			// A source in service blocks everything after it in the scan, meaning lower priorities
			// and later sources of its own priority. Sources scanned earlier have already had
			// their chance to interrupt it.
			if (intr.in_service & SOURCE_BIT[n])
				return;
			uint8_t type;
			if (n == 0)
			{
				// Timers are judged by their status bits and not by bit 0 of the request register.
				// When several are pending the lowest-numbered timer goes first.
				if (!(intr.timer_status & 7))
					continue;
				type = (intr.timer_status & 1) ? TIMER_TYPE[0] : (intr.timer_status & 2) ? TIMER_TYPE[1] : TIMER_TYPE[2];
			}
			else
			{
				if (!(intr.request & SOURCE_BIT[n]))
					continue;
				type = SOURCE_TYPE[n];
			}
			// The acknowledge reads both the source bit and the vector from here, so they must be
			// in place before the CPU line is raised.
			intr.ack_mask = SOURCE_BIT[n];
			intr.poll_status = uint16_t(0x8000 | type);
			// If the line is already up, a more urgent source just replaces the vector and source
			// bit; the line is not raised a second time.
			if (!intr.line_pending)
				set_cpu_line(machine, ASSERT_LINE);
			intr.line_pending = 1;
			scheduler_signal_trigger(machine, 7123);
			logerror("  - trigger due to interrupt pending\n");
			logerror("(%f) **** Requesting interrupt vector %02X\n", now_seconds(machine), unsigned(type));
			return;
		}
}

// Moves the presented source from requested to in service and gives its vector. It relies on
// ack_mask and poll_status as left by the last arbitration. It is reached both as the CPU's
// acknowledge callback and from a read of the poll register.
int32_t compis_i186_interrupt_acknowledge(running_device *device, int32_t)
{
	running_machine *machine = device->machine;
	compis_i186_intr &intr = block(machine).intr;
	// Five bits are enough, since the vectors in the tables run from 0x08 to 0x13.
	const uint8_t vector = uint8_t(intr.poll_status & 0x1f);
	logerror("(%f) **** Acknowledged interrupt vector %02X\n", now_seconds(machine), unsigned(vector));
	set_cpu_line(machine, CLEAR_LINE);
	intr.in_service |= intr.ack_mask;
	intr.line_pending = 0;
	intr.request &= uint16_t(~intr.ack_mask);
	// Only the acknowledged timer's status bit is dropped. If timers 0 and 1 are both pending,
	// vector 0x08 clears bit 0, and timer 1 stays pending until the shared in-service bit is
	// ended.
	if (intr.ack_mask == SRC_TIMER)
		for (int t = 0; t < 3; t++)
			if (vector == TIMER_TYPE[t])
				intr.timer_status &= uint16_t(~(1u << t));
	intr.ack_mask = 0;
	// Bit 15 marks a pending interrupt. Clearing it keeps a second poll from acknowledging the
	// same one again, while the vector stays readable in the low bits.
	intr.poll_status &= 0x7fff;
	return vector;
}

// Brings the stored count up to date with the time elapsed since the last sync. Nothing advances
// the count in between, so this must run before the count is read or before a value that governs
// the counting changes. A stopped timer is left as it is.
void compis_i186_timer_sync(running_machine *machine, int which)
{
	compis_i186_timer &t = block(machine).timer[which];
	if (!t.count_timer_running)
		return;
	const attotime now = timer_elapsed(t.count_timer);
	uint64_t ticks = 0;
	// Elapsed times that are absurdly large or lie before the last sync point add no ticks, which
	// keeps the subtraction from going negative.
	if (now.seconds < 1000000000 && attotime_compare(now, t.last_sync_time) >= 0)
	{
		const attotime interval = attotime_subtract(now, t.last_sync_time);
		ticks = uint64_t(interval.seconds) * TIMER_HZ + uint64_t(interval.attoseconds / TICK_ATTOS);
	}
	t.last_sync_time = now;
	const uint64_t sum = t.count + ticks;
	if (sum >= t.max_a)
		t.control |= TCTL_MC;
	// The count wraps at max A. With max A 1000 and a count of 900, 125 microseconds add 250
	// ticks: the sum 1150 sets the MC bit and leaves 150. A max A of 0 means a full 16-bit lap,
	// which the cast provides.
	t.count = t.max_a != 0 ? uint16_t(sum % t.max_a) : uint16_t(sum);
}

// Applies a register write to one timer and, if it affects the timing, works out anew when the
// interrupt is due. An argument of -1 means "not written"; the port handler passes 16-bit data
// widened to int, so 0xffff cannot be taken for it.
void compis_i186_timer_update(running_machine *machine, int which, int new_count, int new_max_a, int new_max_b,
                       int new_control)
{
	compis_i186_timer &t = block(machine).timer[which];
	bool update = false;
	if (new_count != -1)
	{
		if (t.control & TCTL_EN)
		{
			// The sync also moves the sync point to now. Without it, the time before this write
			// would later be added to the new count.
			compis_i186_timer_sync(machine, which);
			update = true;
		}
		t.count = uint16_t(new_count);
	}
	for (int m = 0; m < 2; m++)
	{
		const int value = m == 0 ? new_max_a : new_max_b;
		uint16_t &field = m == 0 ? t.max_a : t.max_b;
		if (value != -1 && uint16_t(value) != field)
		{
			if (t.control & TCTL_EN)
			{
				// Ticks that have already passed must be counted against the old limit, so the
				// sync comes before the field changes.
				compis_i186_timer_sync(machine, which);
				update = true;
			}
			field = uint16_t(value);
		}
	}
	if (new_control != -1)
	{
		// Builds the value to store. With a stopped timer whose control is 0, writing 0xe001
		// stores 0xa001 and starts it, since the INH bit lets EN through. Writing 0x8001 stores
		// just 0x0001, because without INH the old EN is kept.
		uint16_t merged = uint16_t((new_control & ~TCTL_FIXED) | (t.control & TCTL_FIXED));
		if (!(new_control & TCTL_INH))
			merged = uint16_t((merged & ~TCTL_EN) | (t.control & TCTL_EN));
		merged &= uint16_t(~TCTL_INH);
		const uint16_t diff = uint16_t(t.control ^ merged);
		if (diff & TCTL_MODES)
			logerror("%05X:ERROR! -unsupported timer mode %04X\n", pc_of(machine), unsigned(merged));
		if (diff & TCTL_EN)
		{
			if (merged & TCTL_EN)
			{
				// Counting resumes from the stored count; only the stopwatch goes back to zero.
				restart_count_timer(t);
				t.count_timer_running = 1;
			}
			else
			{
				// The order matters: the sync needs the stopwatch's elapsed time and the running
				// flag, and the next two lines wipe both.
				compis_i186_timer_sync(machine, which);
				restart_count_timer(t);
				t.count_timer_running = 0;
			}
			update = true;
		}
		else if (diff & TCTL_INT)
		{
			// The interrupt bit changed without a start or stop. The count is refreshed so that
			// the distance to max A below is worked out from its present value.
			compis_i186_timer_sync(machine, which);
			update = true;
		}
		t.control = merged;
	}
	if (!update)
		return;
	if ((t.control & TCTL_EN) && (t.control & TCTL_INT))
	{
		// Ticks left until the count meets max A. Max A 1000 and count 200 give 800 ticks, or 400
		// microseconds. When the count is at or past the limit it first has to pass 0xffff: max A
		// 100 and count 300 give 65336, and two zeros give 65536.
		int diff = int(t.max_a) - int(t.count);
		if (diff <= 0)
			diff += 0x10000;
		arm_counts(t, which, uint32_t(diff));
		logerror("Set interrupt timer for %d\n", which);
	}
	else
		timer_arm(t.int_timer, attotime_never, 0, attotime_never);
}

// Runs when a timer's count is due to reach max A. It records the hit, raises the timer's status
// bit if interrupts are enabled, and in continuous mode arms itself for another full period.
TIMER_CALLBACK(compis_internal_timer_int)
{
	compis_i186_state &s = block(machine);
	compis_i186_timer &t = s.timer[param];
	logerror("Hit interrupt callback for timer %d\n", int(param));
	t.control |= TCTL_MC;
	if (t.control & TCTL_INT)
	{
		s.intr.timer_status |= uint16_t(1u << param);
		compis_update_interrupt_status(machine);
		logerror("  Generating timer interrupt\n");
	}
	if (t.control & TCTL_CONT)
	{
		// The next period is all of max A, since the count starts again from 0; a max A of 0
		// stands for 65536 ticks.
		arm_counts(t, param, t.max_a != 0 ? t.max_a : 0x10000u);
		logerror("  Repriming interrupt\n");
	}
	else
		timer_arm(t.int_timer, attotime_never, 0, attotime_never);
}

// Has to run before the registers are used, because the timer functions work on the two timers
// allocated here for each entry.
void compis_i186_start(running_machine *machine)
{
	compis_state *st = compis_get_state(machine);
	st->maincpu = machine_find_device(machine, "maincpu");
	for (compis_i186_timer &t : st->i186.timer)
	{
		t.int_timer = timer_alloc(machine, compis_internal_timer_int, nullptr, __FILE__, __LINE__, "internal_timer_int");
		// The callback indexes the timer array with its parameter unchecked, so the permitted
		// range is declared as 0 to the last entry.
		timer_state_require_param(t.int_timer, 0, int32_t(sizeof(st->i186.timer) / sizeof(st->i186.timer[0])) - 1, "the i186 timer's number");
		t.count_timer = timer_alloc(machine, nullptr, nullptr, __FILE__, __LINE__, "i186 count timer");
	}
}

uint16_t compis_i186_internal_port_r(address_space *space, offs_t offset, uint16_t)
{
	running_machine *machine = space->machine;
	compis_i186_state &s = block(machine);
	compis_i186_intr &intr = s.intr;
	const unsigned pc = pc_of(machine);
	// The offset counts 16-bit words; doubling it gives the byte offset used in the cases. Word
	// offset 0x11 is register 0x22.
	const unsigned reg = unsigned(offset & 0x7f) * 2;
	switch (reg)
	{
		case 0x22:
			logerror("%05X:ERROR - read from 80186 EOI\n", pc);
			return 0;
		case 0x24:
			logerror("%05X:read 80186 interrupt poll\n", pc);
			// Reading this register has a side effect: it acknowledges the pending interrupt.
			// Register 0x26 reports the same status without touching it.
			if (intr.poll_status & 0x8000)
				compis_i186_interrupt_acknowledge(compis_get_state(machine)->maincpu, 0);
			return intr.poll_status;
		case 0x26:
			logerror("%05X:read 80186 interrupt poll status\n", pc);
			return intr.poll_status;
		case 0x28:
		{
			logerror("%05X:read 80186 interrupt mask\n", pc);
			// There is no stored mask register; the value is gathered from bit 3 of each source's
			// control. If DMA0 and INT1 are masked, the result is 0x04 | 0x20 = 0x24.
			uint16_t v = 0;
			for (int n = 0; n < SOURCES; n++)
				if (*source_ctl(intr, n) & 0x08)
					v |= SOURCE_BIT[n];
			return v;
		}
		case 0x2a: logerror("%05X:read 80186 interrupt priority mask\n", pc); return intr.priority_mask;
		case 0x2c: logerror("%05X:read 80186 interrupt in-service\n", pc); return intr.in_service;
		case 0x2e:
			logerror("%05X:read 80186 interrupt request\n", pc);
			// Bit 0 is made up from the three timer status bits, as timer requests are kept there
			// and not in the request field.
			return uint16_t((intr.request & 0xfffe) | ((intr.timer_status & 7) ? 1 : 0));
		case 0x30: logerror("%05X:read 80186 interrupt status\n", pc); return intr.timer_status;
		case 0x32: logerror("%05X:read 80186 timer interrupt control\n", pc); return intr.timer_ctl;
		case 0x34: logerror("%05X:read 80186 DMA 0 interrupt control\n", pc); return intr.dma0_ctl;
		case 0x36: logerror("%05X:read 80186 DMA 1 interrupt control\n", pc); return intr.dma1_ctl;
		case 0x38: case 0x3a: case 0x3c: case 0x3e:
			logerror("%05X:read 80186 INT %d interrupt control\n", pc, int(reg - 0x38) / 2);
			return *source_ctl(intr, 3 + int(reg - 0x38) / 2);
		case 0x50: case 0x58: case 0x60:
		{
			const int n = int(reg - 0x50) / 8;
			logerror("%05X:read 80186 Timer %d count\n", pc, n);
			// The stored count is as old as the last sync, so it is refreshed before it is
			// returned.
			compis_i186_timer_sync(machine, n);
			return s.timer[n].count;
		}
		case 0x52: case 0x5a: case 0x62:
			logerror("%05X:read 80186 Timer %d max A\n", pc, int(reg - 0x52) / 8);
			return s.timer[(reg - 0x52) / 8].max_a;
		case 0x54: case 0x5c:
			logerror("%05X:read 80186 Timer %d max B\n", pc, int(reg - 0x54) / 8);
			return s.timer[(reg - 0x54) / 8].max_b;
		case 0x56: case 0x5e: case 0x66:
			logerror("%05X:read 80186 Timer %d control\n", pc, int(reg - 0x56) / 8);
			return s.timer[(reg - 0x56) / 8].control;
		case 0xa0: logerror("%05X:read 80186 upper chip select\n", pc); return s.upper_cs;
		case 0xa2: logerror("%05X:read 80186 lower chip select\n", pc); return s.lower_cs;
		case 0xa4: logerror("%05X:read 80186 peripheral chip select\n", pc); return s.peripheral_cs;
		case 0xa6: logerror("%05X:read 80186 middle chip select\n", pc); return s.middle_cs;
		case 0xa8: logerror("%05X:read 80186 middle P chip select\n", pc); return s.middle_p_cs;
		case 0xc0: case 0xc2: case 0xc4: case 0xc6: case 0xc8: case 0xca:
		case 0xd0: case 0xd2: case 0xd4: case 0xd6: case 0xd8: case 0xda:
		{
			// The channel comes from the high digit and the register from the low one: 0xd8 is
			// channel 1, transfer count.
			const int n = int(reg - 0xc0) / 0x10;
			const compis_i186_dma &d = s.dma[n];
			switch (reg & 0x0f)
			{
				case 0x0: logerror("%05X:read 80186 DMA%d lower source address\n", pc, n); return uint16_t(d.source);
				case 0x2: logerror("%05X:read 80186 DMA%d upper source address\n", pc, n); return uint16_t(d.source >> 16);
				case 0x4: logerror("%05X:read 80186 DMA%d lower dest address\n", pc, n); return uint16_t(d.dest);
				case 0x6: logerror("%05X:read 80186 DMA%d upper dest address\n", pc, n); return uint16_t(d.dest >> 16);
				case 0x8: logerror("%05X:read 80186 DMA%d transfer count\n", pc, n); return d.transfer_count;
				default: logerror("%05X:read 80186 DMA%d control\n", pc, n); return d.control;
			}
		}
		default:
			logerror("%05X:read 80186 port %02X\n", pc, reg / 2);
			return 0;
	}
}

void compis_i186_internal_port_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	running_machine *machine = space->machine;
	compis_i186_state &s = block(machine);
	compis_i186_intr &intr = s.intr;
	const unsigned pc = pc_of(machine);
	const unsigned reg = unsigned(offset & 0x7f) * 2;
	const unsigned v = data;
	switch (reg)
	{
		case 0x22:
			logerror("%05X:80186 EOI = %04X\n", pc, v);
			end_of_interrupt(machine);
			break;
		case 0x24: logerror("%05X:ERROR - write to 80186 interrupt poll = %04X\n", pc, v); break;
		case 0x26: logerror("%05X:ERROR - write to 80186 interrupt poll status = %04X\n", pc, v); break;
		case 0x28:
			logerror("%05X:80186 interrupt mask = %04X\n", pc, v);
			// The reverse of reading the mask: each source's bit is spread into bit 3 of its own
			// control register, with the priority left alone.
			for (int n = 0; n < SOURCES; n++)
			{
				uint16_t *ctl = source_ctl(intr, n);
				*ctl = uint16_t((*ctl & ~0x08) | ((data & SOURCE_BIT[n]) ? 0x08 : 0));
			}
			compis_update_interrupt_status(machine);
			break;
		case 0x2a:
			logerror("%05X:80186 interrupt priority mask = %04X\n", pc, v);
			intr.priority_mask = uint8_t(data & 7);
			compis_update_interrupt_status(machine);
			break;
		case 0x2c:
			logerror("%05X:80186 interrupt in-service = %04X\n", pc, v);
			intr.in_service = uint16_t(data & 0xff);
			compis_update_interrupt_status(machine);
			break;
		case 0x2e:
			logerror("%05X:80186 interrupt request = %04X\n", pc, v);
			// Only bits 6 and 7 can be changed by a write; the other requests keep their state.
			intr.request = uint16_t((intr.request & ~0x00c0) | (data & 0x00c0));
			compis_update_interrupt_status(machine);
			break;
		case 0x30:
			logerror("%05X:WARNING - wrote to 80186 interrupt status = %04X\n", pc, v);
			// Software can set or clear bits 0 to 2 and bit 15, and bits 3 to 14 are kept. Setting
			// one of the low three bits raises that timer's interrupt just as its callback would.
			intr.timer_status = uint16_t((intr.timer_status & 0x7ff8) | (data & 0x8007));
			compis_update_interrupt_status(machine);
			break;
		case 0x32: logerror("%05X:80186 timer interrupt contol = %04X\n", pc, v); intr.timer_ctl = data & 0x0f; break;
		case 0x34: logerror("%05X:80186 DMA 0 interrupt control = %04X\n", pc, v); intr.dma0_ctl = data & 0x0f; break;
		case 0x36: logerror("%05X:80186 DMA 1 interrupt control = %04X\n", pc, v); intr.dma1_ctl = data & 0x0f; break;
		case 0x38: case 0x3a: case 0x3c: case 0x3e:
		{
			const int n = int(reg - 0x38) / 2;
			logerror("%05X:80186 INT %d interrupt control = %04X\n", pc, n, v);
			*source_ctl(intr, 3 + n) = uint16_t(data & (n < 2 ? 0x7f : 0x1f));
			break;
		}
		case 0x50: case 0x58: case 0x60:
			logerror("%05X:80186 Timer %d count = %04X\n", pc, int(reg - 0x50) / 8, v);
			compis_i186_timer_update(machine, int(reg - 0x50) / 8, data, -1, -1, -1);
			break;
		case 0x52: case 0x5a: case 0x62:
			logerror("%05X:80186 Timer %d max A = %04X\n", pc, int(reg - 0x52) / 8, v);
			compis_i186_timer_update(machine, int(reg - 0x52) / 8, -1, data, -1, -1);
			break;
		case 0x54: case 0x5c:
			logerror("%05X:80186 Timer %d max B = %04X\n", pc, int(reg - 0x54) / 8, v);
			compis_i186_timer_update(machine, int(reg - 0x54) / 8, -1, -1, data, -1);
			break;
		case 0x56: case 0x5e: case 0x66:
			logerror("%05X:80186 Timer %d control = %04X\n", pc, int(reg - 0x56) / 8, v);
			compis_i186_timer_update(machine, int(reg - 0x56) / 8, -1, -1, -1, data);
			break;
		case 0xa0: logerror("%05X:80186 upper chip select = %04X\n", pc, v); s.upper_cs = data | 0xc038; break;
		case 0xa2:
			logerror("%05X:80186 lower chip select = %04X\n", pc, v);
			// Bits 3 to 5 always read back as ones and the top two as zeros, so writing 0xffff
			// stores 0x3fff.
			s.lower_cs = uint16_t((data & 0x3fc7) | 0x38);
			break;
		case 0xa4: logerror("%05X:80186 peripheral chip select = %04X\n", pc, v); s.peripheral_cs = data | 0x38; break;
		case 0xa6: logerror("%05X:80186 middle chip select = %04X\n", pc, v); s.middle_cs = data | 0x1f8; break;
		case 0xa8:
			logerror("%05X:80186 middle P chip select = %04X\n", pc, v);
			s.middle_p_cs = data | 0x8038;
			// The acknowledge callback is installed by this write and not by compis_i186_start, so
			// CPU acknowledges arrive here only once this register has been written.
			if (running_device *cpu = compis_get_state(machine)->maincpu)
				cpu_set_irq_ack_callback(cpu, compis_i186_interrupt_acknowledge);
			break;
		case 0xc0: case 0xc2: case 0xc4: case 0xc6: case 0xc8: case 0xca:
		case 0xd0: case 0xd2: case 0xd4: case 0xd6: case 0xd8: case 0xda:
		{
			const int n = int(reg - 0xc0) / 0x10;
			compis_i186_dma &d = s.dma[n];
			switch (reg & 0x0f)
			{
				case 0x0:
					logerror("%05X:80186 DMA%d lower source address = %04X\n", pc, n, v);
					d.source = (d.source & 0xffff0000u) | data;
					break;
				case 0x2:
					logerror("%05X:80186 DMA%d upper source address = %04X\n", pc, n, v);
					// Just four bits are taken, which makes a 20-bit address: lower 0x1234 and
					// upper 0x0005 give 0x51234. Each half leaves the other untouched, so they can
					// be written in either order.
					d.source = (d.source & ~0x000f0000u) | (uint32_t(data & 0xf) << 16);
					break;
				case 0x4:
					logerror("%05X:80186 DMA%d lower dest address = %04X\n", pc, n, v);
					d.dest = (d.dest & 0xffff0000u) | data;
					break;
				case 0x6:
					logerror("%05X:80186 DMA%d upper dest address = %04X\n", pc, n, v);
					d.dest = (d.dest & ~0x000f0000u) | (uint32_t(data & 0xf) << 16);
					break;
				case 0x8:
					logerror("%05X:80186 DMA%d transfer count = %04X\n", pc, n, v);
					d.transfer_count = data;
					break;
				default:
					logerror("%05X:80186 DMA%d control = %04X\n", pc, n, v);
					dma_control_w(machine, n, data);
					break;
			}
			break;
		}
		case 0xfe:
			logerror("%05X:80186 relocation register = %04X\n", pc, v);
			relocate(machine, data);
			break;
		default:
			logerror("%05X:80186 port %02X = %04X\n", pc, reg / 2, v);
			break;
	}
}
