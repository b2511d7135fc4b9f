// sh4comn.cpp - the SH-4's on-chip peripherals: the register file's handlers,
// the timer unit, the DMA controller, the refresh counter, the real-time
// clock and the ports. No counter is stepped per instruction: each unit has a
// scheduler timer armed for its next event, and reads work the current count
// out from the timer's elapsed or remaining time.
#include "emu/cpu/sh4/sh4.h"

#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr uint32_t reg(uint32_t address) { return sh4_onchip_index(address); }

// Word indexes into onchip_regs. The handlers depend on neighbours being consecutive: RTCSR to
// RFCR and TSTR to the third TCR are tested as ranges, and the timer and DMA registers are found
// by stride from TCOR0 and SAR0.
constexpr uint32_t MMUCR = reg(0xFF000010), QACR0 = reg(0xFF000038), QACR1 = reg(0xFF00003C),
                   BCR2 = reg(0xFF800004), MCR = reg(0xFF800014),
                   RTCSR = reg(0xFF80001C), RTCNT = reg(0xFF800020), RTCOR = reg(0xFF800024), RFCR = reg(0xFF800028),
                   PCTRA = reg(0xFF80002C), PDTRA = reg(0xFF800030), PCTRB = reg(0xFF800040), PDTRB = reg(0xFF800044),
                   SAR0 = reg(0xFFA00000), DMAOR = reg(0xFFA00040),
                   R64CNT = reg(0xFFC80000), RSECCNT = reg(0xFFC80004), RMINCNT = reg(0xFFC80008),
                   RHRCNT = reg(0xFFC8000C), RWKCNT = reg(0xFFC80010), RDAYCNT = reg(0xFFC80014),
                   RMONCNT = reg(0xFFC80018), RYRCNT = reg(0xFFC8001C), RCR1 = reg(0xFFC80038), RCR2 = reg(0xFFC8003C),
                   ICR = reg(0xFFD00000), IPRA = reg(0xFFD00004), IPRB = reg(0xFFD00008), IPRC = reg(0xFFD0000C),
                   TSTR = reg(0xFFD80004), TCOR0 = reg(0xFFD80008), SCBRR2 = reg(0xFFE80004), SCFSR2 = reg(0xFFE80010);

constexpr uint32_t ICR_NMIL = 0x8000;

// 1/128 s.
constexpr attotime RTC_TICK = { 0, 7812500000000000LL };

/* ----- interrupt priorities ----- */

// IPR field of 4 bits at shift sets the level of the sources listed.
void set_ipr_levels(sh4_state *s, uint32_t value, int shift, std::initializer_list<int> sources)
{
	const uint32_t level = (value >> shift) & 15;
	// The level fills bits 8-11 and 255 - i the low byte, so the level decides first and, at equal
	// levels, the lower source number gets the larger value. Level 5 gives source 56 0x000D05C7
	// and source 57 0x000D05C6.
	for (int i : sources)
		s->exception_priority[i] = int32_t(0x000D0000 | (level << 8) | uint32_t(255 - i));
}

// Works from the stored register, so a partial write is covered too. IPRC is the else branch: the
// caller must pass one of the three IPR indexes.
void ipr_written(sh4_state *s, uint32_t index)
{
	const uint32_t v = s->onchip_regs[index];
	if (index == IPRA)
	{
		set_ipr_levels(s, v, 12, { 56 });
		set_ipr_levels(s, v, 8, { 57 });
		set_ipr_levels(s, v, 4, { 58, 59 });
		set_ipr_levels(s, v, 0, { 60, 61, 62 });
	}
	else if (index == IPRB)
	{
		set_ipr_levels(s, v, 12, { 71 });
		set_ipr_levels(s, v, 8, { 72, 73 });
		set_ipr_levels(s, v, 4, { 63, 64, 65, 66 });
	}
	else
	{
		set_ipr_levels(s, v, 12, { 44 });
		set_ipr_levels(s, v, 8, { 45, 46, 47, 48, 53 });
		set_ipr_levels(s, v, 4, { 67, 68, 69, 70 });
		set_ipr_levels(s, v, 0, { 43 });
	}
	sh4_recompute_check_irq(s);
}

// One tick of a clock divided by divisor; never for a stopped divisor or a
// clock of 0 Hz.
attotime tick_of(uint32_t clock_hz, uint32_t divisor)
{
	if (divisor == 0 || clock_hz == 0)
		return attotime_never;
	// The period is cut to whole attoseconds before it is multiplied: 50 MHz gives 20 ns, and
	// divisor 4 a tick of 80 ns.
	return attotime_multiply(attotime_make(0, ATTOSECONDS_PER_SECOND / clock_hz), divisor);
}

// tick x count, or never past the scheduler's range.
attotime ticks(attotime tick, uint64_t count)
{
	if (attotime_to_double(tick) * double(count) >= 1e9)
		return attotime_never;
	attotime d = attotime_zero;
	// A TCNT of 0xFFFFFFFF asks for 0x100000000 ticks, one bit more than the 32-bit factor used
	// here. That bit is added as two halves of 0x80000000 ticks, and the low 32 bits follow below.
	if (count >> 32)
	{
		d = attotime_multiply(tick, 0x80000000u);
		d = attotime_add(d, d);
	}
	return attotime_add(d, attotime_multiply(tick, uint32_t(count)));
}

/* ----- timer unit ----- */

inline uint32_t tcor(int n) { return TCOR0 + 3 * n; }
// Each timer has three words in the order TCOR, TCNT, TCR; tmu_written takes the index apart again
// with / 3 and % 3.
inline uint32_t tcnt(int n) { return TCOR0 + 3 * n + 1; }
inline uint32_t tcr(int n) { return TCOR0 + 3 * n + 2; }
constexpr uint32_t TCR_UNF = 0x100, TCR_UNIE = 0x20;

uint32_t tmu_divisor(uint32_t tcr_value)
{
	static const uint32_t divisors[8] = { 4, 16, 64, 256, 1024, 1, 1, 1 };
	return divisors[tcr_value & 7];
}

// The underflow comes one tick after the count reaches 0, hence TCNT + 1. The stored TCNT must be
// the present count when this is called, so callers first save a running timer's count, unless
// TCNT was just written or reloaded.
void tmu_schedule(sh4_state *s, int n)
{
	const attotime tick = tick_of(s->peripheral_clock_hz, tmu_divisor(s->onchip_regs[tcr(n)]));
	timer_arm_once(s->tmu_timer[n], ticks(tick, uint64_t(s->onchip_regs[tcnt(n)]) + 1), n);
}

// The inverse of tmu_schedule: the ticks left, less one. The TCR value is a parameter because
// after a write to TCR the armed timer still runs at the old divisor. TCNT 99 at 50 MHz / 4 is
// armed for 8 us; with 6 us left, 75 ticks remain and the count is 74.
uint32_t tmu_count_now(const sh4_state *s, int n, uint32_t tcr_value)
{
	// No underflow due (a clock of 0 Hz): the count stands.
	const attotime remaining = timer_remaining(s->tmu_timer[n]);
	if (attotime_compare(remaining, attotime_never) >= 0)
		return s->onchip_regs[tcnt(n)];
	const long double v = (long double)attotime_to_double(remaining) * s->peripheral_clock_hz / tmu_divisor(tcr_value) - 1;
	// The cast through int64_t drops the fraction and keeps the -1 of a timer with no time left
	// well defined; it wraps to 0xFFFFFFFF.
	return uint32_t(int64_t(v));
}

inline bool tmu_running(const sh4_state *s, int n) { return (s->onchip_regs[TSTR] >> n) & 1; }

void sh4_timer_callback(running_machine *, void *ptr, int32_t param)
{
	sh4_state *s = static_cast<sh4_state *>(ptr);
	const int n = param;
	// The reload has to come before tmu_schedule, which reads TCNT to find the next underflow.
	s->onchip_regs[tcnt(n)] = s->onchip_regs[tcor(n)];
	tmu_schedule(s, n);
	s->onchip_regs[tcr(n)] |= TCR_UNF;
	// UNF is set at each underflow; only the interrupt request depends on UNIE.
	if (s->onchip_regs[tcr(n)] & TCR_UNIE)
		sh4_request_exception(s, SH4_INTC_TUNI0 + n);
}

// A write to the timer unit: old is the register's value before it.
void tmu_written(sh4_state *s, uint32_t index, uint32_t old)
{
	if (index == TSTR)
	{
		// A timer that ran under the old TSTR has its count saved while it is still armed, and
		// only then is it rearmed or stopped. The other order would lose the count, since a timer
		// armed with never no longer tells how far it got.
		for (int n = 0; n < 3; n++)
		{
			if ((old >> n) & 1)
				s->onchip_regs[tcnt(n)] = tmu_count_now(s, n, s->onchip_regs[tcr(n)]);
			if (tmu_running(s, n))
				tmu_schedule(s, n);
			else
				timer_arm_once(s->tmu_timer[n], attotime_never, n);
		}
		return;
	}
	// Index TCOR0 + 5, for example, is timer 1 with remainder 2, its TCR.
	const int n = int(index - TCOR0) / 3;
	switch ((index - TCOR0) % 3)
	{
		// The new TCOR is not used until the next underflow loads it; the count goes on from its
		// present value.
		case 0:
			if (tmu_running(s, n))
			{
				s->onchip_regs[tcnt(n)] = tmu_count_now(s, n, s->onchip_regs[tcr(n)]);
				tmu_schedule(s, n);
			}
			break;
		// TCNT already holds the count just written, so saving the running count here would
		// overwrite it.
		case 1:
			if (tmu_running(s, n))
				tmu_schedule(s, n);
			break;
		case 2:
			if (tmu_running(s, n))
			{
				// The time up to now was counted at the old divisor, while tmu_schedule reads the
				// new one from the register.
				s->onchip_regs[tcnt(n)] = tmu_count_now(s, n, old);
				tmu_schedule(s, n);
			}
			// The request stands only while UNF and UNIE are both set, so clearing either one
			// withdraws it, on a stopped timer as well.
			if ((s->onchip_regs[index] & (TCR_UNF | TCR_UNIE)) != (TCR_UNF | TCR_UNIE))
				sh4_withdraw_exception(s, SH4_INTC_TUNI0 + n);
			break;
	}
}

/* ----- DMA controller ----- */

inline uint32_t sar(int n) { return SAR0 + 4 * n; }
// Each channel has four words in the order SAR, DAR, DMATCR, CHCR.
inline uint32_t dar(int n) { return SAR0 + 4 * n + 1; }
inline uint32_t dmatcr(int n) { return SAR0 + 4 * n + 2; }
inline uint32_t chcr(int n) { return SAR0 + 4 * n + 3; }
constexpr uint32_t CHCR_IE = 0x4, CHCR_TE = 0x2, CHCR_DE = 0x1;
constexpr uint32_t DMAOR_DME = 0x1, DMAOR_NMIF = 0x2, DMAOR_AE = 0x4;

// Causes of the DMA's log lines (each said once).
enum { DMA_SAID_BAD_INCREMENT, DMA_SAID_CANCELLED, DMA_SAID_CANCELLED_NMI, DMA_SAID_CUT };

// Bytes per unit by bits 4-6 of CHCR. 0 marks codes without a unit, which dma_copy and dma_start
// both have to test for.
const uint32_t dma_unit_of[8] = { 8, 1, 2, 4, 32, 0, 0, 0 };

// Copies count units of the channel's transfer, moving its addresses.
void dma_copy(sh4_state *s, int n, uint32_t count)
{
	// dma_chcr is the copy taken at the start, so a later write to CHCR does not change the unit
	// or address modes of a transfer under way.
	const uint32_t ch = s->dma_chcr[n], unit = dma_unit_of[(ch >> 4) & 7];
	if (unit == 0 || count == 0)
		return;
	const uint32_t sm = (ch >> 12) & 3, dm = (ch >> 14) & 3;
	address_space *p = s->program;
	uint32_t src = s->dma_source[n], dst = s->dma_destination[n];
	sh_dma_units(src, dst, sm, dm, unit, count, [p, unit](uint32_t from, uint32_t to) {
		switch (unit)
		{
			case 1: memory_write_byte_64le(p, to, memory_read_byte_64le(p, from)); break;
			case 2: memory_write_word_64le(p, to, memory_read_word_64le(p, from)); break;
			case 4: memory_write_dword_64le(p, to, memory_read_dword_64le(p, from)); break;
			case 8: memory_write_qword_64le(p, to, memory_read_qword_64le(p, from)); break;
			default:
				// A unit of 32 bytes moves as four accesses of 8 bytes.
				for (uint32_t k = 0; k < 32; k += 8)
					memory_write_qword_64le(p, to + k, memory_read_qword_64le(p, from + k));
				break;
		}
	});
	// Stored back so that the next slice goes on where this one stopped.
	s->dma_source[n] = src;
	s->dma_destination[n] = dst;
}

bool dma_step(running_machine *, void *ptr, uint32_t *units)
{
	sh4_dma_channel *c = static_cast<sh4_dma_channel *>(ptr);
	return sh_dma_slice(c->s->dma_left[c->n], units, [c](uint32_t k) { dma_copy(c->s, c->n, k); });
}

// The end, once the transfer's time has passed: a channel's own transfer
// sets TE and requests DMTEn (IE).
void sh4_dmac_callback(running_machine *, void *ptr)
{
	sh4_dma_channel *c = static_cast<sh4_dma_channel *>(ptr);
	sh4_state *s = c->s;
	const int n = c->n;
	// dma_ends is 0 for a transfer started by sh4_dma_data_transfer and after dma_cancel, so
	// neither of them sets TE or requests an interrupt.
	if (!s->dma_ends[n])
		return;
	s->dma_ends[n] = 0;
	s->onchip_regs[dmatcr(n)] = 0;
	s->onchip_regs[chcr(n)] |= CHCR_TE;
	if (s->onchip_regs[chcr(n)] & CHCR_IE)
		sh4_request_exception(s, SH4_INTC_DMTE0 + n);
}

// Drops the transfer under way; its time charged so far still passes.
void dma_cancel(sh4_state *s, int n, bool nmi)
{
	// This has to be read before the job and dma_left are cleared below. A job still working has
	// units to move; otherwise the data is all across and only the transfer's time was left to
	// pass.
	if (devjob_working(&s->dma[n].job))
		logerror_once(s->dma_said, DMA_SAID_CUT, "SH4: DMA %d cancelled with %u units not transferred\n", n,
		              unsigned(s->dma_left[n]));
	else if (nmi)
		logerror_once(s->dma_said, DMA_SAID_CANCELLED_NMI, "SH4: DMA %d cancelled due to NMI but all data transferred", n);
	else
		logerror_once(s->dma_said, DMA_SAID_CANCELLED, "SH4: DMA %d cancelled in-flight but all data transferred", n);
	devjob_cancel(&s->dma[n].job);
	s->dma_ends[n] = 0;
	s->dma_left[n] = 0;
}

// Starts count units (0: 0x1000000) on channel n, in slices; with ends the
// channel sets TE at its end. The addresses are masked to 29 bits and
// aligned to the unit; the first slice moves at once. Returns 0 for invalid
// modes, 1 otherwise; a request's addresses come back as they end.
int dma_start(sh4_state *s, int n, bool ends, uint32_t chcr_value, uint32_t &src, uint32_t &dst, uint32_t count)
{
	const uint32_t unit = dma_unit_of[(chcr_value >> 4) & 7];
	const uint32_t sm = (chcr_value >> 12) & 3, dm = (chcr_value >> 14) & 3;
	// Address mode 0 holds the address, 1 counts up and 2 counts down. Mode 3 is refused before
	// the channel's state is touched.
	if (sm == 3 || dm == 3)
	{
		logerror_once(s->dma_said, DMA_SAID_BAD_INCREMENT, "SH4: DMA: bad increment values (%d, %d, %d, %04x)\n", int(dm),
		              int(sm), int(unit), unsigned(chcr_value));
		return 0;
	}
	if (count == 0)
		count = 0x1000000;
	// a request's transfer of no unit moves nothing and takes no time
	if (!ends && unit == 0)
		return 1;
	// With a unit of 0 the mask ~(unit - 1) would be 0 and wipe out both addresses. Only a
	// channel's own transfer gets this far without a unit; dma_copy then moves nothing for it.
	if (unit != 0)
	{
		// With 32-byte units 0x8C000103 becomes 0x0C000103 and then 0x0C000100.
		src = (src & 0x1FFFFFFF) & ~(unit - 1);
		dst = (dst & 0x1FFFFFFF) & ~(unit - 1);
	}
	// The start addresses must be stored before src and dst are moved on to the end addresses
	// below.
	s->dma_source[n] = src;
	s->dma_destination[n] = dst;
	s->dma_left[n] = count;
	s->dma_chcr[n] = chcr_value;
	s->dma_ends[n] = ends ? 1 : 0;
	// Four units of 32 bytes from 0x0C000100 span 128 bytes: the address returned is 0x0C000180
	// counting up, 0x0C000080 counting down and unchanged in mode 0.
	const uint32_t span = unit * count;
	if (sm == 1)
		src += span;
	else if (sm == 2)
		src -= span;
	if (dm == 1)
		dst += span;
	else if (dm == 2)
		dst -= span;
	// Starting comes last because the first slice already uses the fields set above.
	sh_dma_channel_start(&s->dma[n].job, s->device);
	return 1;
}

// Run after a write to CHCR or DMAOR. With DE and DME both set it may start the channel; with
// either clear it cancels what is under way, including a transfer begun by a request.
void dma_check(sh4_state *s, int n)
{
	const uint32_t ch = s->onchip_regs[chcr(n)], dmaor = s->onchip_regs[DMAOR];
	if ((ch & CHCR_DE) && (dmaor & DMAOR_DME))
	{
		const uint32_t rs = (ch >> 8) & 15;
		// Only RS values 4 to 6 start from the register write itself. TE has to be clear, or
		// writing CHCR again after the end would repeat the transfer, and a set NMIF or AE holds
		// back all channels.
		if (rs >= 4 && rs <= 6 && !sh4_dma_busy(s, n) && !(ch & CHCR_TE) && !(dmaor & (DMAOR_NMIF | DMAOR_AE)))
		{
			uint32_t src = s->onchip_regs[sar(n)], dst = s->onchip_regs[dar(n)];
			dma_start(s, n, true, ch, src, dst, s->onchip_regs[dmatcr(n)]);
		}
	}
	else if (sh4_dma_busy(s, n))
		dma_cancel(s, n, false);
}

/* ----- refresh counter ----- */

constexpr uint32_t RTCSR_LMTS = 0x1, RTCSR_OVF = 0x4, RTCSR_CMF = 0x80;
constexpr uint32_t MCR_RMODE = 0x2, MCR_RFSH = 0x4;

// Bits 3-5 of RTCSR select the divisor. 0 means the counter is stopped, and callers test for it
// before refresh_count_now, which divides by the result.
uint32_t refresh_divisor(uint32_t rtcsr)
{
	static const uint32_t divisors[8] = { 0, 4, 16, 64, 256, 1024, 2048, 4096 };
	return divisors[(rtcsr >> 3) & 7];
}

void refresh_schedule(sh4_state *s)
{
	uint32_t n = s->onchip_regs[RTCOR] - s->onchip_regs[RTCNT];
	// A count equal to RTCOR matches again after a full turn of the eight-bit counter. The
	// callback, which clears RTCNT, comes here when RTCOR is 0.
	if (n == 0)
		n = 256;
	timer_arm_once(s->refresh_timer, ticks(tick_of(s->bus_clock_hz, refresh_divisor(s->onchip_regs[RTCSR])), n), 0);
	// refresh_count_now adds the elapsed ticks to this base, so it must be renewed each time the
	// timer is armed.
	s->refresh_base = s->onchip_regs[RTCNT];
}

// At a 100 MHz bus clock and divisor 4, 1 us is 25 ticks, so a base of 10 reads as 35. The divisor
// is a parameter because a write to RTCSR needs the old one.
uint32_t refresh_count_now(const sh4_state *s, uint32_t divisor)
{
	const double elapsed = attotime_to_double(timer_elapsed(s->refresh_timer));
	return (s->refresh_base + uint32_t(uint64_t(elapsed * s->bus_clock_hz / divisor))) & 0xFF;
}

void sh4_refresh_timer_callback(running_machine *, void *ptr, int32_t)
{
	sh4_state *s = static_cast<sh4_state *>(ptr);
	uint32_t *r = s->onchip_regs;
	// Cleared before refresh_schedule, which measures the next period from RTCNT.
	r[RTCNT] = 0;
	refresh_schedule(s);
	r[RTCSR] |= RTCSR_CMF;
	// Refreshes are counted in RFCR only with RFSH set and RMODE clear.
	if ((r[MCR] & (MCR_RFSH | MCR_RMODE)) == MCR_RFSH)
	{
		r[RFCR] = (r[RFCR] + 1) & 0x3FF;
		// The mask above brings RFCR to 0 after 1024 refreshes; with LMTS set the limit is 512.
		// Both set OVF and start the count again from 0.
		if (r[RFCR] == 0 || ((r[RTCSR] & RTCSR_LMTS) && r[RFCR] == 512))
		{
			r[RFCR] = 0;
			r[RTCSR] |= RTCSR_OVF;
		}
	}
}

void refresh_written(sh4_state *s, uint32_t index, uint32_t old)
{
	uint32_t *r = s->onchip_regs;
	const bool counting = refresh_divisor(r[RTCSR]) != 0;
	if (index == RFCR)
	{
		r[RFCR] &= 0x3FF;
		return;
	}
	r[index] &= 0xFF;
	if (index == RTCSR)
	{
		// The ticks so far ran at the old divisor, so RTCNT is brought up to date with it before
		// the timer is rearmed at the new one. If the counter was stopped, RTCNT already holds the
		// count.
		if (refresh_divisor(old) != 0)
			r[RTCNT] = refresh_count_now(s, refresh_divisor(old));
		if (counting)
			refresh_schedule(s);
		else
			timer_arm_once(s->refresh_timer, attotime_never, 0);
	}
	else if (counting)
	{
		// A new RTCOR leaves the count running, so RTCNT is brought up to date first. After a
		// write to RTCNT the register already holds the new count and must not be replaced.
		if (index == RTCOR)
			r[RTCNT] = refresh_count_now(s, refresh_divisor(r[RTCSR]));
		refresh_schedule(s);
	}
}

/* ----- real-time clock ----- */

constexpr uint32_t RCR1_AF = 0x1, RCR1_AIE = 0x8, RCR1_CF = 0x80;
constexpr uint32_t RCR2_RESET = 0x2, RCR2_ADJ = 0x4, RCR2_START = 0x8;

// Two BCD digits as a number.
inline uint32_t bcd2(uint32_t v) { return ((v >> 4) & 15) * 10 + (v & 15); }

// Adds carry to a two-digit BCD counter; wraps to reset at limit.
uint32_t bcd_step(uint32_t &counter, uint32_t carry, uint32_t limit, uint32_t reset)
{
	// The limit is the BCD value one past the last: seconds go 0x59, 0x5A, 0x60, which equals the
	// limit, so the counter takes its reset value and 1 is carried on. Hours of 0x19 become 0x1A
	// and then 0x20.
	counter += carry;
	if ((counter & 15) == 0xA)
		counter += 6;
	if (counter == limit)
	{
		counter = reset;
		return 1;
	}
	return 0;
}

void sh4_rtc_timer_callback(running_machine *, void *ptr, int32_t)
{
	sh4_state *s = static_cast<sh4_state *>(ptr);
	// The timer is armed for a single tick, so each callback has to arm the next.
	timer_arm_once(s->rtc_timer, RTC_TICK, 0);
	uint32_t &r64 = s->onchip_regs[R64CNT];
	r64 = (r64 + 1) & 0x7F;
	// R64CNT takes 128 ticks of 1/128 s for a full turn and so passes 64 once a second; that is
	// where the clock steps.
	if (r64 == 64)
	{
		s->onchip_regs[RCR1] |= RCR1_CF;
		sh4_rtc_advance(s, 0);
	}
}

void rtc_written(sh4_state *s, uint32_t index, uint32_t old)
{
	uint32_t *r = s->onchip_regs;
	if (index == RCR1)
	{
		if (!(old & RCR1_AIE) && (r[RCR1] & RCR1_AIE))
			r[RCR1] ^= RCR1_AF;
		return;
	}
	// RESET restarts the tick count and then clears itself, so it does not read back as set.
	if (r[RCR2] & RCR2_RESET)
	{
		r[R64CNT] = 0;
		r[RCR2] &= ~RCR2_RESET;
	}
	// ADJ rounds to the nearest minute. From 30 seconds on (0x30 in BCD) mode 1 adds a minute; the
	// test must come before the seconds are cleared.
	if (r[RCR2] & RCR2_ADJ)
	{
		r[R64CNT] = 0;
		if (r[RSECCNT] >= 0x30)
			sh4_rtc_advance(s, 1);
		r[RSECCNT] = 0;
	}
	// The timer is armed only when START goes from 0 to 1, so writing RCR2 again while the clock
	// runs does not disturb the tick under way.
	if (!(r[RCR2] & RCR2_START))
		timer_arm_once(s->rtc_timer, attotime_never, 0);
	else if (!(old & RCR2_START))
		timer_arm_once(s->rtc_timer, RTC_TICK, 0);
}

/* ----- ports ----- */

constexpr uint32_t BCR2_PORTEN = 0x1;

// Output pins: bit i where the control register's bit 2i is set.
uint32_t output_mask(uint32_t control, int pins)
{
	// A control value of 0x5 has bits 0 and 2 set, so pins 0 and 1 are outputs and the mask is 3.
	uint32_t mask = 0;
	for (int i = 0; i < pins; i++)
		mask |= ((control >> (2 * i)) & 1) << i;
	return mask;
}

void port_written(sh4_state *s, uint32_t index)
{
	uint32_t *r = s->onchip_regs;
	const bool b = index == PCTRB || index == PDTRB;
	const uint32_t ctrl = b ? PCTRB : PCTRA, data = b ? PDTRB : PDTRA;
	uint32_t &mask = b ? s->port_b_output_mask : s->port_a_output_mask;
	// The mask follows the control register even while PORTEN is off, so it is right once the port
	// is enabled.
	if (index == ctrl)
		mask = output_mask(r[ctrl], b ? 4 : 16);
	// One dword carries the control bits in its upper half and the data in its lower half, with
	// input pins as 0. Port A is at I/O address 0, port B at 8.
	if (r[BCR2] & BCR2_PORTEN)
		memory_write_dword_64le(s->io, b ? 8 : 0, (r[ctrl] << 16) | (r[data] & mask));
}

uint32_t port_read(sh4_state *s, uint32_t index)
{
	const uint32_t *r = s->onchip_regs;
	// With the ports off the register reads back as stored. With them on, input pins come from the
	// I/O space and output pins from the register.
	if (!(r[BCR2] & BCR2_PORTEN))
		return r[index];
	const bool b = index == PDTRB;
	const uint32_t mask = b ? s->port_b_output_mask : s->port_a_output_mask;
	return (memory_read_dword_64le(s->io, b ? 8 : 0) & ~mask) | (r[index] & mask);
}

/* ----- MMU ----- */

void mmucr_written(sh4_state *s, uint32_t data)
{
	// Each write with bit 0 set clears both UTLB arrays, even if the MMU was on already; switching
	// it off leaves them as they are.
	if (data & 1)
	{
		if (!s->mmu_notice_shown)
		{
			std::printf("SH4 MMU Enabled\n");
			std::printf("If you're seeing this, but running something other than a Naomi GD-ROM game then chances are it won't work\n");
			std::printf("The MMU emulation is a hack specific to that system\n");
			s->mmu_notice_shown = 1;
		}
		s->mmu_on = 1;
		std::memset(s->utlb_address, 0, sizeof(s->utlb_address));
		std::memset(s->utlb_data, 0, sizeof(s->utlb_data));
	}
	else
		s->mmu_on = 0;
}

// Rebuilds the address for the log: index bits 6-13 become address bits 17-24 and bits 0-5 become
// bits 2-7. Index 0x3B01 gives 0xFFD80004.
inline uint32_t address_of(uint32_t index) { return 0xFE000000u + ((index & 0x3FC0) << 11) + ((index & 0x3F) << 2); }

// Said the first time a register of its block (the index's top eight bits)
// is written after a reset: a program that polls or fills an unserved
// register would otherwise log every write.
__attribute__((noinline, cold)) void log_unmapped(sh4_state *s, uint32_t index, uint32_t data, uint32_t mask)
{
	// Index 0x3B01 is in block 236, flag 44 of word 3.
	const uint32_t block = (index >> 6) & 0xFF;
	logerror_once(s->unmapped_said[block >> 6], block & 63, "sh4_internal_w:  Unmapped write %08x, %08x @ %08x\n",
	              address_of(index), data, mask);
}

} // anonymous namespace

/* ----- life cycle ----- */

void sh4_onchip_init(sh4_state *s)
{
	running_machine *machine = s->device->machine;
	for (int n = 0; n < 3; n++)
	{
		s->tmu_timer[n] = timer_alloc(machine, sh4_timer_callback, s, __FILE__, __LINE__, "sh4_timer_callback");
		// The callback uses this number to index registers and timers, so it has to stay within 0
		// to 2.
		timer_state_require_param(s->tmu_timer[n], 0, 2, "the sh4 timer's number");
		timer_arm_once(s->tmu_timer[n], attotime_never, n);
	}
	for (int n = 0; n < 4; n++)
	{
		sh_dma_channel_init(s->dma[n], s, n, s->device, dma_step, sh4_dmac_callback);
	}
	s->refresh_timer = timer_alloc(machine, sh4_refresh_timer_callback, s, __FILE__, __LINE__, "sh4_refresh_timer_callback");
	timer_arm_once(s->refresh_timer, attotime_never, 0);
	s->refresh_base = 0;
	s->rtc_timer = timer_alloc(machine, sh4_rtc_timer_callback, s, __FILE__, __LINE__, "sh4_rtc_timer_callback");
	timer_arm_once(s->rtc_timer, attotime_never, 0);
}

void sh4_configure_clocks(sh4_state *s, const sh4_config *config)
{
	if (config == nullptr)
	{
		s->cpu_clock_hz = 200000000;
		s->bus_clock_hz = 100000000;
		s->peripheral_clock_hz = 50000000;
		s->slave_mode = 0;
		return;
	}
	int mode = int((config->md2 & 1) * 4 + (config->md1 & 1) * 2 + (config->md0 & 1));
	const uint32_t c = config->clock;
	// Modes 6 and 7 would read past the six entries of the tables below.
	if (mode >= 6)
	{
		// These pins select no rates; count as mode 0 does.
		logerror("SH4: clock mode %d has no rates, using mode 0's\n", mode);
		mode = 0;
	}
	static const uint32_t bus_div[6] = { 4, 6, 3, 3, 2, 2 }, peripheral_div[6] = { 4, 6, 6, 6, 4, 4 };
	// In mode 5 a clock of 200 MHz gives a bus clock of 100 MHz and a peripheral clock of 50 MHz.
	s->cpu_clock_hz = c;
	s->bus_clock_hz = c / bus_div[mode];
	s->peripheral_clock_hz = c / peripheral_div[mode];
	s->slave_mode = config->md7 == 0 ? 1 : 0;
}

void sh4_onchip_reset(sh4_state *s)
{
	timer_arm_once(s->rtc_timer, RTC_TICK, 0);
	for (int n = 0; n < 4; n++)
		devjob_cancel(&s->dma[n].job);
	// 0x9 includes START, in agreement with the clock timer armed above.
	s->onchip_regs[RCR2] = 0x00000009;
	for (int n = 0; n < 3; n++)
		s->onchip_regs[tcor(n)] = s->onchip_regs[tcnt(n)] = 0xFFFFFFFF;
}

void sh4_onchip_presave(sh4_state *s)
{
	// A running counter's register holds the value from when its timer was last armed, so the
	// present counts are stored for the save. The timers are left armed and the running machine is
	// not disturbed.
	for (int n = 0; n < 3; n++)
		if (tmu_running(s, n))
			s->onchip_regs[tcnt(n)] = tmu_count_now(s, n, s->onchip_regs[tcr(n)]);
	if (refresh_divisor(s->onchip_regs[RTCSR]) != 0)
		s->onchip_regs[RTCNT] = refresh_count_now(s, refresh_divisor(s->onchip_regs[RTCSR]));
}

void sh4_onchip_postload(sh4_state *s)
{
	// mmu_on and the port masks follow from registers, so they are worked out again from the
	// loaded ones.
	s->mmu_on = s->onchip_regs[MMUCR] & 1;
	s->port_a_output_mask = output_mask(s->onchip_regs[PCTRA], 16);
	s->port_b_output_mask = output_mask(s->onchip_regs[PCTRB], 4);
	// All three timers are disarmed first, so none keeps an event from before the load. Running
	// ones are then armed from the counts sh4_onchip_presave stored, starting on a whole tick.
	for (int n = 0; n < 3; n++)
		timer_arm_once(s->tmu_timer[n], attotime_never, n);
	for (int n = 0; n < 3; n++)
		if (tmu_running(s, n))
			tmu_schedule(s, n);
	if (refresh_divisor(s->onchip_regs[RTCSR]) != 0)
		refresh_schedule(s);
	else
		timer_arm_once(s->refresh_timer, attotime_never, 0);
	timer_arm_once(s->rtc_timer, (s->onchip_regs[RCR2] & RCR2_START) ? RTC_TICK : attotime_never, 0);
}

/* ----- DMA ----- */

void sh4_dma_cancel_on_nmi(sh4_state *s)
{
	// NMIF also keeps dma_check from starting a channel until the program clears it in DMAOR.
	s->onchip_regs[DMAOR] |= DMAOR_NMIF;
	for (int n = 0; n < 4; n++)
		if (sh4_dma_busy(s, n))
			dma_cancel(s, n, true);
}

void sh4_dma_data_transfer(running_device *device, sh4_ddt_request *q)
{
	sh4_state *s = static_cast<sh4_state *>(cpu_get_context(device));
	// Only channels 0-3 have a busy flag; others (the direct transfers use
	// -1) are never busy.
	if (q->channel >= 0 && q->channel < 4 && sh4_dma_busy(s, q->channel))
		return;
	address_space *p = s->program;
	// A negative mode copies straight between memory and the request's buffer, without a channel.
	// The length counts units of size bytes, direction 0 reads memory, and the request's address
	// moves along with the copy.
	if (q->mode < 0)
	{
		if (q->size == 4)
		{
			uint32_t *buf = static_cast<uint32_t *>(q->buffer);
			for (uint32_t i = 0; i < q->length; i++)
				if (q->direction == 0)
				{
					buf[i] = memory_read_dword_64le(p, q->source);
					q->source += 4;
				}
				else
				{
					memory_write_dword_64le(p, q->destination, buf[i]);
					q->destination += 4;
				}
		}
		else if (q->size == 32)
		{
			uint64_t *buf = static_cast<uint64_t *>(q->buffer);
			// Each 32-byte unit is four 64-bit words. Sizes other than 4 and 32 copy nothing.
			for (uint32_t i = 0; i < q->length * 4; i++)
				if (q->direction == 0)
				{
					buf[i] = memory_read_qword_64le(p, q->source);
					q->source += 8;
				}
				else
				{
					memory_write_qword_64le(p, q->destination, buf[i]);
					q->destination += 8;
				}
		}
		return;
	}
	// Numbers outside 0-2 share channel 3. The busy test above lets numbers outside 0-3 through,
	// hence the second test on n below.
	const int n = (q->channel >= 0 && q->channel <= 2) ? q->channel : 3;
	uint32_t *r = s->onchip_regs;
	// Mode bits 0 and 2 take the addresses from SAR and DAR; bits 1 and 3 store the request's
	// addresses there.
	if (q->mode & 1)
		q->source = r[sar(n)];
	if (q->mode & 2)
		r[sar(n)] = q->source;
	if (q->mode & 4)
		q->destination = r[dar(n)];
	if (q->mode & 8)
		r[dar(n)] = q->destination;
	uint32_t ch = r[chcr(n)], count = r[dmatcr(n)];
	const uint32_t inc = uint32_t(q->mode >> 4) & 3;
	// Mode bits 4-5 replace the destination's address mode for direction 0 and the source's
	// otherwise. This changes the local value only; the CHCR register keeps its own.
	if (q->direction == 0)
		ch = (ch & ~0xC000u) | (inc << 14);
	else
		ch = (ch & ~0x3000u) | (inc << 12);
	const uint32_t unit = dma_unit_of[(ch >> 4) & 7];
	// The channel and the request must agree on the total: DMATCR 8 with 32-byte units fits a
	// length of 64 with size 4, both 256 bytes. On a mismatch the request is dropped. The products
	// are 64-bit so that they cannot overflow.
	if (unit != 0 && q->size != 0 && uint64_t(count) * unit != uint64_t(q->length) * q->size)
		return;
	if (sh4_dma_busy(s, n))
		return;
	dma_start(s, n, false, ch, q->source, q->destination, count);
}

attotime sh4_dma_remaining(running_device *device, int n)
{
	const sh4_state *s = static_cast<const sh4_state *>(cpu_get_context(device));
	n &= 3;
	const devjob *job = &s->dma[n].job;
	attotime rest = devjob_remaining(job);
	// the units not yet moved and the last cycle, after the slice charged
	if (devjob_working(job))
		rest = attotime_add(rest, cpu_cycles_to_attotime(s->device, 2 * uint64_t(s->dma_left[n]) + 1));
	return rest;
}

/* ----- real-time clock ----- */

void sh4_rtc_advance(sh4_state *s, int mode)
{
	uint32_t *r = s->onchip_regs;
	uint32_t carry = 1;
	// Mode 0 steps the seconds and goes on only when they wrap. Any other mode starts with a carry
	// into the minutes.
	if (mode == 0)
		carry = bcd_step(r[RSECCNT], 1, 0x60, 0);
	if (!carry)
		return;
	carry = bcd_step(r[RMINCNT], carry, 0x60, 0);
	carry = bcd_step(r[RHRCNT], carry, 0x24, 0);
	// The weekday runs from 0 to 6, so it needs no BCD correction.
	r[RWKCNT] += carry;
	if (r[RWKCNT] == 7)
		r[RWKCNT] = 0;
	static const uint32_t days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	// The year is four BCD digits, converted two at a time. The month's length is worked out
	// before month and year step, so it belongs to the month that may be ending.
	const uint32_t year = bcd2(r[RYRCNT] >> 8) * 100 + bcd2(r[RYRCNT]);
	const bool leap = (year % 100) == 0 ? (year % 400) == 0 : (year % 4) == 0;
	const uint32_t month = bcd2(r[RMONCNT]);
	uint32_t length = 0;
	if (r[RMONCNT] != 0 && month >= 1 && month <= 12)
		length = days[month - 1] + (month == 2 && leap ? 1 : 0);
	r[RDAYCNT] += carry;
	if ((r[RDAYCNT] & 15) == 0xA)
		r[RDAYCNT] += 6;
	carry = 0;
	// Compared as plain numbers: in February of a common year 0x28 becomes 0x29, 29 is more than
	// 28, and the day returns to 1 with a carry into the month.
	if (bcd2(r[RDAYCNT]) > length)
	{
		r[RDAYCNT] = 1;
		carry = 1;
	}
	carry = bcd_step(r[RMONCNT], carry, 0x13, 1);
	uint32_t &y = r[RYRCNT];
	// The carry ripples up one digit at a time: 0x1999, 0x199A, 0x19A0, 0x1A00, 0x2000. From
	// 0x9999 it reaches 0xA000 and the year restarts at 0.
	y += carry;
	if ((y & 0xF) > 9)
		y += 0x6;
	if ((y & 0xF0) >= 0xA0)
		y += 0x60;
	if ((y & 0xF00) >= 0xA00)
		y += 0x600;
	if ((y & 0xF000) >= 0xA000)
		y = 0;
}

/* ----- on-chip register file ----- */

uint32_t sh4_internal_r(sh4_state *s, uint32_t index, uint32_t mask)
{
	index &= SH4_ONCHIP_WORDS - 1;
	const uint32_t *r = s->onchip_regs;
	switch (index)
	{
		// While a counter runs its register is out of date, so reads of RTCNT here and of TCNT
		// below work the count out; a stopped counter reads from the register.
		case RTCNT:
			if (refresh_divisor(r[RTCSR]) != 0)
				return refresh_count_now(s, refresh_divisor(r[RTCSR])) & mask;
			break;
		case PDTRA: case PDTRB:
			return port_read(s, index) & mask;
		case SCFSR2:
			// Reads give this fixed value whatever was written.
			return 0x60 & mask;
		default:
			for (int n = 0; n < 3; n++)
				if (index == tcnt(n) && tmu_running(s, n))
					return tmu_count_now(s, n, r[tcr(n)]) & mask;
			break;
	}
	return r[index] & mask;
}

void sh4_internal_w(sh4_state *s, uint32_t index, uint32_t data, uint32_t mask)
{
	index &= SH4_ONCHIP_WORDS - 1;
	uint32_t &reg = s->onchip_regs[index];
	const uint32_t old = reg;
	// The value is stored before the handlers run: they read the new value from the register and
	// get the former one as old. Bits a program may not change, such as NMIL in ICR, are put back
	// from old afterwards.
	reg = (reg & ~mask) | (data & mask);
	if (index >= TSTR && index <= tcr(2))
		tmu_written(s, index, old);
	else if (index >= SAR0 && index < DMAOR)
	{
		// Only CHCR, the fourth word of a channel, can start or cancel a transfer; the addresses
		// and the count are just stored.
		if ((index & 3) == 3)
			dma_check(s, int(index - SAR0) / 4);
	}
	else if (index == DMAOR)
	{
		// A program can clear AE and NMIF but not set them: each stays 1 only if it was 1 and is
		// written as 1.
		reg = (reg & ~(DMAOR_AE | DMAOR_NMIF)) | (reg & old & (DMAOR_AE | DMAOR_NMIF));
		// DME and the two flags apply to all channels, so each one is checked again.
		for (int n = 0; n < 4; n++)
			dma_check(s, n);
	}
	else if (index >= RTCSR && index <= RFCR)
		refresh_written(s, index, old);
	else if (index == PCTRA || index == PDTRA || index == PCTRB || index == PDTRB)
		port_written(s, index);
	else if (index == RCR1 || index == RCR2)
		rtc_written(s, index, old);
	else if (index == ICR)
		reg = (reg & ~ICR_NMIL) | (old & ICR_NMIL);
	else if (index == IPRA || index == IPRB || index == IPRC)
		ipr_written(s, index);
	else if (index == MMUCR)
		mmucr_written(s, data & mask);
	else if (index != QACR0 && index != QACR1 && index != SCBRR2)
		log_unmapped(s, index, data, mask);
}
