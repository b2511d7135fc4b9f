// upd7810.cpp - the uPD7810 family: frame, execute loop, interrupts, the
// on-chip peripherals and the ports. The instruction handlers and the five
// models' opcode tables are in upd7810ops.cpp.
//
// One loop serves every model: the first opcode byte indexes the model's
// main table; a prefix entry (states 0) reads the second byte and dispatches
// through one of seven 256-entry tables. Every entry carries its length and
// its clock states executed and skipped, so that a skipped instruction costs
// one lookup and no handler. The peripherals advance by each instruction's
// states before its handler runs.
#include "emu/cpu/upd7810/upd7810.h"
#include "emu/cpu/upd7810/upd7810ops.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/upd7810/upd7810dasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// Execution runs through execute_loop, which fetches, advances the on-chip units by the
// instruction's states, runs the handler and then looks at the requests in irr. Timers, serial
// interface and input lines report through irr; accept_standard or accept_7801 turns a request
// into a stacked entry while iff is set, but an NMI enters straight from set_irq_line. All of them
// share the one upd7810_state. Init must precede reset, because base_reset carries the
// configuration, callback and address spaces across its memset and selects the tables and tick
// routine that the loop depends on.
inline upd7810_state *get_safe_token(running_device *device)
{
	return static_cast<upd7810_state *>(cpu_get_context(device));
}

// Variant 2 is neither 0 nor 4, the two values tested for special rules, so it selects the
// standard ones.
const upd7810_interface no_interface = { 2, nullptr };

/* ----- pins ----- */

inline void drive_line(upd7810_state *s, int line, uint8_t level)
{
	if (s->config.line_callback != nullptr)
		(*s->config.line_callback)(s->device, line, level);
}

inline void toggle_to(upd7810_state *s)
{
	// TO changes only between 0 and 1, and each change is reported to the callback.
	s->to ^= 1;
	drive_line(s, UPD7810_TO, s->to);
}

// The CO output action on a two-bit pin state: 0 and 1 set, toggle runs 0, 2, 1, 2, 1 ...
inline uint8_t co_action(uint8_t co, uint8_t selector, uint8_t clear, uint8_t set, uint8_t toggle)
{
	// Bit 0 is the pin level and bit 1 the level waiting for the next toggle. From 0 a toggle
	// gives 2 (pin still 0), then 1, then 2 again, so the first toggle after a clear does not
	// change the pin. A selector matching none of the three leaves the state alone.
	if (selector == clear)
		return 0;
	if (selector == set)
		return 1;
	if (selector == toggle)
		return uint8_t(((~co) & 2) | (co >> 1));
	return co;
}

// EOM holds the action for CO0 in bits 1-3 and for CO1 in bits 5-7. The same helpers serve counter
// matches and direct writes to EOM.
inline void co0_action(upd7810_state *s) { s->co0 = co_action(s->co0, s->eom & 0x0e, 0x04, 0x08, 0x02); }
inline void co1_action(upd7810_state *s) { s->co1 = co_action(s->co1, s->eom & 0xe0, 0x40, 0x80, 0x20); }

/* ----- serial interface ----- */

uint8_t parity7(uint8_t t) { return uint8_t(__builtin_parity(t & 0x7f)); }
uint8_t parity8(uint8_t t) { return uint8_t(__builtin_parity(t)); }

// Asynchronous frame length by SML AND FCh; 0 for a value without a frame.
int frame_bits(uint8_t mode)
{
	// The length is one start bit, 7 or 8 data bits, an optional parity bit and one or two stop
	// bits: 48h gives 1 + 7 + 1 = 9, DCh gives 1 + 8 + 1 + 2 = 12.
	switch (mode)
	{
		case 0x48: case 0x68: return 9;
		case 0x4c: case 0x6c: case 0x58: case 0x78: case 0xc8: case 0xe8: return 10;
		case 0x5c: case 0x7c: case 0xcc: case 0xec: case 0xd8: case 0xf8: return 11;
		case 0xdc: case 0xfc: return 12;
		default: return 0;
	}
}

void sio_transmit_step(upd7810_state *s)
{
	// A frame under way is sent to its end even if the transmitter is disabled meanwhile, because
	// the enable bit is looked at only when idle.
	if (s->tx_bits != 0)
	{
		s->txd = uint8_t(s->tx_shift & 1);
		drive_line(s, UPD7810_TXD, s->txd);
		s->tx_shift = uint16_t(s->tx_shift >> 1);
		// The request comes with the last bit of the frame, when the shifter is empty, not when
		// TXB is.
		if (--s->tx_bits == 0)
			s->irr |= UPD7810_IRR_FST;
		return;
	}
	// Loading the shifter takes a step of its own; the first bit goes out on the next one.
	if (!(s->smh & 0x04) || !s->txb_full)
		return;
	s->txb_full = 0;
	const uint8_t t = s->txb;
	// Clock field 0 is the synchronous mode: eight bare data bits, lowest first, with no start,
	// parity or stop bit.
	if ((s->sml & 0x03) == 0)
	{
		s->tx_shift = t;
		s->tx_bits = 8;
		return;
	}
	// The shift by one leaves bit 0 clear as the start bit. In mode 5Ch the byte 41h gives 82h,
	// parity 0 at bit 9 and a stop bit at bit 10: frame 482h, 11 bits.
	const uint16_t f = uint16_t(t << 1);
	const uint8_t p7 = parity7(t), p8 = parity8(t);
	uint16_t frame;
	switch (s->sml & 0xfc)
	{
		case 0x48: case 0x68: frame = f | 0x100; break;
		case 0x4c: case 0x6c: frame = f | 0x200; break;
		case 0x58: frame = uint16_t(f | 0x200 | (p7 << 8)); break;
		case 0x5c: frame = uint16_t(f | 0x400 | (p8 << 9)); break;
		case 0x78: frame = uint16_t(f | 0x200 | ((1 - p7) << 8)); break;
		case 0x7c: frame = uint16_t(f | 0x400 | ((1 - p8) << 9)); break;
		case 0xc8: case 0xe8: frame = f | 0x300; break;
		case 0xcc: case 0xec: frame = f | 0x600; break;
		case 0xd8: frame = uint16_t(f | 0x600 | (p7 << 8)); break;
		case 0xdc: frame = uint16_t(f | 0xc00 | (p8 << 9)); break;
		case 0xf8: frame = uint16_t(f | 0x600 | ((1 - p7) << 8)); break;
		case 0xfc: frame = uint16_t(f | 0xc00 | ((1 - p8) << 9)); break;
		default: return;   // no frame for this mode: TXB is dropped
	}
	s->tx_shift = frame;
	s->tx_bits = uint8_t(frame_bits(s->sml & 0xfc));
}

// The received frame f (bit 0 the start bit) of the asynchronous mode: RXB
// and the error check (start bit 0, every stop bit 1, the parity the
// transmitter sends for the same mode).
void sio_decode(upd7810_state *s, uint16_t f)
{
	const uint8_t mode = s->sml & 0xfc;
	const bool seven = (mode & 0x0c) == 0x08;
	const int data = seven ? 7 : 8;
	const bool parity = (mode & 0x10) != 0;
	const int stops = (mode & 0xc0) == 0xc0 ? 2 : 1;
	// The data is stored before the checks, so RXB is replaced even by a frame that turns out
	// faulty. For 482h in mode 5Ch it becomes 41h, with parity 0 at bit 9 and the stop bit at bit
	// 10.
	s->rxb = uint8_t(seven ? ((f >> 1) & 0x7f) : (f >> 1));
	bool error = (f & 1) != 0;
	int bit = 1 + data;
	if (parity)
	{
		const uint8_t p = seven ? parity7(s->rxb) : parity8(s->rxb);
		// Mode bit 5 inverts the expected parity, matching the 1 - p frames of the transmitter.
		const uint8_t expect = (mode & 0x20) ? uint8_t(1 - p) : p;
		error = error || ((f >> bit) & 1) != expect;
		bit++;
	}
	for (int i = 0; i < stops; i++, bit++)
		error = error || ((f >> bit) & 1) == 0;
	if (error)
		s->irr |= UPD7810_IRR_ER;
}

void sio_receive_step(upd7810_state *s)
{
	if (s->rx_bits == 0)
	{
		if (!(s->smh & 0x08))
			return;
		if ((s->sml & 0x03) == 0)
		{
			// A synchronous byte has to be requested through SMH bit 6, which is cleared again
			// when the byte is complete.
			if (s->smh & 0x40)
				s->rx_bits = 8;
		}
		else
			s->rx_bits = uint8_t(frame_bits(s->sml & 0xfc));
		return;
	}
	if (s->config.line_callback != nullptr)
		s->rxd = uint8_t((*s->config.line_callback)(s->device, UPD7810_RXD, s->rxd));
	// Bits enter at the top and move down, so the first one received ends up lowest.
	s->rx_shift = uint16_t((s->rxd << 15) | (s->rx_shift >> 1));
	if (--s->rx_bits != 0)
		return;
	s->smh &= uint8_t(~0x40);
	s->irr |= UPD7810_IRR_FSR;
	if ((s->sml & 0x03) == 0)
	{
		// Eight shifts leave the byte in bits 8-15.
		s->rxb = uint8_t(s->rx_shift >> 8);
		return;
	}
	const int length = frame_bits(s->sml & 0xfc);
	// Moves the start bit to bit 0, as sio_decode expects: a 10-bit frame sits in bits 6-15 and is
	// shifted by 6.
	s->rx_shift = uint16_t(s->rx_shift >> (16 - length));
	sio_decode(s, s->rx_shift);
}

/* ----- the peripheral routines ----- */

// Timer 1 matched: FT1, and TO toggles when TMM selects timer 1's output.
inline void timer1_match(upd7810_state *s)
{
	// Reached both from timer 1's own clock and from the cascade in timer0_count.
	s->irr |= UPD7810_IRR_FT1;
	s->cnt.b.h = 0;
	if ((s->tmm & 0x03) == 0x01)
		toggle_to(s);
}

void timer0_count(upd7810_state *s, int n)
{
	const int32_t divisor = (s->tmm & 0x0c) == 0 ? 12 : 384;
	// States short of a full count are carried to the next call: with divisor 12, a remainder of 5
	// and n = 10 make one count and leave 3.
	s->ovc0 += n;
	while (s->ovc0 >= divisor)
	{
		s->ovc0 -= divisor;
		s->cnt.b.l++;
		// The counter is stepped before it is compared, so a TM0 of 0 matches after 256 counts.
		if (s->cnt.b.l != s->tm.b.l)
			continue;
		s->irr |= UPD7810_IRR_FT0;
		s->cnt.b.l = 0;
		if ((s->tmm & 0x03) == 0)
			toggle_to(s);
		// With TMM bits 5-7 at 011, timer 1 counts the matches of timer 0 instead of clock states.
		// TM0 = 10 and TM1 = 5 at divisor 12 raise FT1 every 600 states.
		if ((s->tmm & 0xe0) == 0x60 && ++s->cnt.b.h == s->tm.b.h)
			timer1_match(s);
	}
}

void timer1_count(upd7810_state *s, int n)
{
	// The caller runs this only with TMM bit 6 clear, so bit 5 decides the divisor.
	const int32_t divisor = (s->tmm & 0x60) == 0 ? 12 : 384;
	s->ovc1 += n;
	while (s->ovc1 >= divisor)
	{
		s->ovc1 -= divisor;
		if (++s->cnt.b.h == s->tm.b.h)
			timer1_match(s);
	}
}

void event_count(upd7810_state *s, int n)
{
	s->ovc_event += n;
	while (s->ovc_event >= 12)
	{
		s->ovc_event -= 12;
		s->ecnt.w.l++;
		// ETMM bits 2-3 choose how the counter restarts: 04h runs freely and raises OV on the wrap
		// from FFFFh to 0, 0Ch returns to 0 on reaching ETM1.
		const uint8_t mode = s->etmm & 0x0c;
		if (mode == 0x04 && s->ecnt.w.l == 0)
			s->irr |= UPD7810_IRR_OV;
		else if (mode == 0x0c && s->ecnt.w.l == s->etm.w.h)
			s->ecnt.w.l = 0;
		const uint16_t e = s->ecnt.w.l;
		const bool m0 = e == s->etm.w.l, m1 = e == s->etm.w.h;
		// This field says which comparisons act on CO0; the next switch does the same for CO1.
		// What the pin then does comes from EOM.
		switch (s->etmm & 0x30)
		{
			case 0x00: case 0x20: if (m0) co0_action(s); break;
			case 0x30: if (m0 || m1) co0_action(s); break;
			default: break;
		}
		switch (s->etmm & 0xc0)
		{
			case 0x00: case 0x80: if (m1) co1_action(s); break;
			case 0xc0: if (m0 || m1) co1_action(s); break;
			default: break;
		}
	}
}

void tick_7810_peripherals(upd7810_state *s, int n)
{
	const uint8_t tmm = s->tmm;
	// TMM bit 4 holds the counter at 0. Otherwise it advances here only with bit 3 clear.
	if (tmm & 0x10)
		s->cnt.b.l = 0;
	else if ((tmm & 0x08) == 0)
		timer0_count(s, n);
	// With bit 6 set timer 1 has no clock here, which leaves CNT1 to the cascade in timer0_count.
	if (tmm & 0x80)
		s->cnt.b.h = 0;
	else if ((tmm & 0x40) == 0)
		timer1_count(s, n);
	// In this mode TO is driven by the clock itself and changes every 3 states.
	if ((tmm & 0x03) == 0x02)
	{
		s->ovcf += n;
		while (s->ovcf >= 3)
		{
			toggle_to(s);
			s->ovcf -= 3;
		}
	}
	// ETMM bits 2-3 at 0 hold the event counter at 0. Clock source 0 counts steadily, source 1
	// only while CI is high.
	if ((s->etmm & 0x0c) == 0)
		s->ecnt.w.l = 0;
	else if ((s->etmm & 0x03) == 0 || ((s->etmm & 0x03) == 1 && s->ci != 0))
		event_count(s, n);
	const uint8_t clock = s->smh & 0x03;
	if (clock == 1 || clock == 2)
	{
		// Transmitter and receiver take alternate half periods, so one bit in either direction
		// lasts two of them: 48 states for clock 2, 768 for clock 1.
		const int32_t period = clock == 1 ? 384 : 24;
		s->ovcs += n;
		while (s->ovcs >= period)
		{
			s->ovcs -= period;
			s->edges ^= 1;
			if (s->edges)
				sio_transmit_step(s);
			else
				sio_receive_step(s);
		}
	}
}

// After reset every unit of the uPD7810 is stopped: the timers only hold
// their counters at 0.
inline void tick_7810_fast(upd7810_state *s, int n)
{
	// The test is true when tick_7810_peripherals would do nothing but clear CNT0 and CNT1. The
	// SMH term is zero for clock fields 0 and 3, the two without an internal serial clock. A unit
	// added to the full routine must be ruled out here as well.
	if (__builtin_expect(s->tmm == 0xff && s->etmm == 0xff && ((s->smh + 1) & 2) == 0, 1))
	{
		if (__builtin_expect(s->cnt.w.l != 0, 0))
			s->cnt.w.l = 0;
		return;
	}
	tick_7810_peripherals(s, n);
}

// TM1's low four bits extend TM0 to a 12-bit count of 16 states each: TM1 = 1 and TM0 = 2 give 258
// * 16 = 4128.
int32_t timer_7801_period(const upd7810_state *s) { return ((s->tm.b.h & 0x0f) * 256 + s->tm.b.l) * 16; }

inline void tick_7801_timer(upd7810_state *s, int n)
{
	// For this timer ovc0 counts down, and 0 means stopped, until upd7810_start_timer loads it.
	if (s->ovc0 == 0)
		return;
	s->ovc0 -= n;
	if (s->ovc0 > 0)
		return;
	s->irr |= UPD7810_IRR_FT0;
	s->to = 0;
	drive_line(s, UPD7810_TO, 0);
	// The reload is a whole period from this call on. A count of 0 leaves the timer stopped.
	s->ovc0 = timer_7801_period(s);
}

// The timer's period in clock states; 0 (a TM0 of 0) leaves it stopped.
int32_t timer_78c05_period(const upd7810_state *s)
{
	// After reset TMM bit 2 is set and TM0 is FFh, so the period is 255 * 128 = 32640 states.
	return int32_t(s->tm.b.l) * ((s->tmm & 0x04) ? 128 : 8);
}

inline void tick_78c05_timer(upd7810_state *s, int n)
{
	if (s->ovc0 == 0)
		return;
	s->ovc0 -= n;
	if (s->ovc0 > 0)
		return;
	s->irr |= UPD7810_IRR_FT0;
	// However many periods one long tick spans, FT0 is raised once and TO toggles once.
	if ((s->tmm & 0x03) == 0)
		toggle_to(s);
	const int32_t step = timer_78c05_period(s);
	if (step == 0)
	{
		// a TM0 of 0 written while it ran: no period to reload, it stops
		s->ovc0 = 0;
		return;
	}
	// Whole periods are added so that the overshoot counts towards the next one: -5 with a period
	// of 8 becomes 3. The loop passes 0 because 0 would read as stopped.
	while (s->ovc0 <= 0)
		s->ovc0 += step;
}

/* ----- interrupts ----- */

inline void push_byte(upd7810_state *s, uint8_t v)
{
	// The pointer drops before the write, so SP stands on the last byte pushed; it wraps at 16
	// bits.
	s->sp.w.l--;
	memory_write_byte_8le(s->program, s->sp.w.l, v);
}

void enter_interrupt(upd7810_state *s, uint16_t vector)
{
	// Must be worked out before pc is replaced. It differs from pc only for a waiting HALT or
	// STOP.
	const uint16_t pc = upd7810_resume_pc(s);
	// PSW is pushed before it is changed, so the stacked copy keeps a pending skip and the L
	// flags. The low byte of PC ends at the lowest address.
	push_byte(s, s->psw);
	push_byte(s, uint8_t(pc >> 8));
	push_byte(s, uint8_t(pc));
	s->iff = 0;
	// Clears SK, L1 and L0, so that the handler's first instruction is neither skipped nor taken
	// as part of a load sequence.
	s->psw &= 0xd3;
	s->pc.w.l = vector;
}

// Two requests on one vector: the first is taken (and cleared only when the
// second is not pending as well), else the second. Returns the one taken.
uint16_t take_pair(upd7810_state *s, uint16_t pending, uint16_t first, uint16_t second)
{
	if (pending & first)
	{
		if (!(pending & second))
			s->irr &= uint16_t(~first);
		return first;
	}
	s->irr &= uint16_t(~second);
	return second;
}

void accept_standard(upd7810_state *s)
{
	// MKL covers request bits 1-7 and the low three bits of MKH bits 8-10; a set bit blocks its
	// request. Bit 0 is never accepted here.
	const uint16_t masked = uint16_t((s->mkl & 0xfe) | ((s->mkh & 0x07) << 8));
	const uint16_t pending = uint16_t(s->irr & ~masked & 0x07fe);
	if (pending == 0)
		return;
	const bool handheld = s->config.variant == 4;
	uint16_t vector;
	// The order of these tests is the priority: timers, external F1 and F2, FE0 and FE1, then FEIN
	// and FAD, and the serial requests last.
	if (pending & (UPD7810_IRR_FT0 | UPD7810_IRR_FT1))
	{
		vector = handheld ? 0xff2a : 0x0008;
		take_pair(s, pending, UPD7810_IRR_FT0, UPD7810_IRR_FT1);
	}
	else if (pending & (UPD7810_IRR_F1 | UPD7810_IRR_F2))
	{
		vector = 0x0010;
		// Only F2 is acknowledged through the callback, and only when it is the one taken.
		if (take_pair(s, pending, UPD7810_IRR_F1, UPD7810_IRR_F2) == UPD7810_IRR_F2 && s->irq_callback != nullptr)
			(*s->irq_callback)(s->device, UPD7810_INTF2);
	}
	else if (pending & (UPD7810_IRR_FE0 | UPD7810_IRR_FE1))
	{
		vector = handheld ? 0xff2d : 0x0018;
		take_pair(s, pending, UPD7810_IRR_FE0, UPD7810_IRR_FE1);
	}
	else if (pending & (UPD7810_IRR_FEIN | UPD7810_IRR_FAD))
		vector = 0x0020;
	else
	{
		vector = 0x0028;
		// A finished reception goes before a finished transmission, and just the one taken is
		// cleared.
		s->irr &= uint16_t(~((pending & UPD7810_IRR_FSR) ? UPD7810_IRR_FSR : UPD7810_IRR_FST));
	}
	enter_interrupt(s, vector);
}

void accept_7801(upd7810_state *s)
{
	static const struct { uint16_t request; uint8_t mask; uint16_t vector; int line; } order[] = {
		{ UPD7810_IRR_F0, 0x01, 0x0004, 2 },  { UPD7810_IRR_FT0, 0x02, 0x0008, -1 },
		{ UPD7810_IRR_F1, 0x04, 0x0010, 0 },  { UPD7810_IRR_F2, 0x08, 0x0020, 1 },
		{ UPD7810_IRR_FST, 0x10, 0x0040, -1 },
	};
	int vector = -1, line = 0;
	for (const auto &o : order)
		if ((s->irr & o.request) && !(s->mkl & o.mask))
		{
			s->irr &= uint16_t(~o.request);
			vector = o.vector;
			if (o.line >= 0)
				line = o.line;
		}
	if (vector < 0)
		return;
	if ((line == 1 || line == 2) && s->irq_callback != nullptr)
		(*s->irq_callback)(s->device, line);
	enter_interrupt(s, uint16_t(vector));
}

inline void take_interrupts(upd7810_state *s)
{
	if (s->irr == 0)
		return;
	// The variant in the configuration selects the rules, not the model set at reset, so a uPD7801
	// needs a configuration with variant 0.
	if (s->config.variant == 0)
		accept_7801(s);
	else
		accept_standard(s);
}

__attribute__((noinline, cold)) void log_line(upd7810_state *s, int line)
{
	logerror("upd7810_set_irq_line invalid irq line #%d\n", line);
	(void)s;
}

void set_irq_line(upd7810_state *s, int line, int level)
{
	if (s->config.variant == 0)
	{
		switch (line)
		{
			case UPD7810_INTF1:
				// A request needs a change from 0 to exactly 1; int1 holds the previous level and
				// must be stored after the comparison.
				if (level == 1 && s->int1 == 0)
					s->irr |= UPD7810_IRR_F1;
				s->int1 = level;
				break;
			case UPD7810_INTF2:
				// MKL bit 5 selects the edge: set for rising, clear for falling.
				if (s->mkl & 0x20)
				{
					if (level == 1 && s->int2 == 0)
						s->irr |= UPD7810_IRR_F2;
				}
				else if (level == 0 && s->int2 == 1)
					s->irr |= UPD7810_IRR_F2;
				s->int2 = level;
				break;
			case UPD7810_INTF0:
				// F0 follows its level, so releasing the line withdraws a request that has not
				// been taken.
				if (level == 1)
					s->irr |= UPD7810_IRR_F0;
				else
					s->irr &= uint16_t(~UPD7810_IRR_F0);
				break;
			default: break;
		}
		return;
	}
	if (line == NMI_LINE)
	{
		// Taken on the rising edge only: a held line enters once.
		const uint8_t was = s->nmi_level;
		s->nmi_level = level != 0 ? 1 : 0;
		if (level != 0 && was == 0)
		{
			s->irr |= UPD7810_IRR_NMI;
			// The entry happens at once, during the line change, without regard to iff or the
			// masks.
			enter_interrupt(s, 0x0004);
		}
		return;
	}
	// Under the standard rules a release is ignored: a latched request stays until it is taken or
	// cleared elsewhere.
	if (level == 0)
		return;
	switch (line)
	{
		case UPD7810_INTF1: s->irr |= UPD7810_IRR_F1; break;
		case UPD7810_INTF2:
			// F2 counts as an interrupt input only while MKL bit 5 is set; otherwise the call is
			// just logged.
			if (s->mkl & 0x20)
				s->irr |= UPD7810_IRR_F2;
			else
				log_line(s, line);
			break;
		case UPD7810_INTFE1: s->irr |= UPD7810_IRR_FE1; break;
		default: log_line(s, line); break;
	}
}

/* ----- the execute loop ----- */

const upd7810_opcode *prefix_table(const upd7810_state *s, uint8_t op)
{
	// Null for a byte that is no prefix, which the skip path uses to detect a table entry with 0
	// states that has no second table.
	switch (op)
	{
		case 0x48: return s->opcodes_48;
		case 0x4c: return s->opcodes_4c;
		case 0x4d: return s->opcodes_4d;
		case 0x60: return s->opcodes_60;
		case 0x64: return s->opcodes_64;
		case 0x70: return s->opcodes_70;
		case 0x74: return s->opcodes_74;
		default: return nullptr;
	}
}

// A skipped instruction: its length and skip states from the tables, no handler.
__attribute__((noinline)) int skip_instruction(upd7810_state *s, const upd7810_opcode &e)
{
	int cc;
	if (e.states != 0)
	{
		cc = e.skip_states;
		// The opcode byte has already been passed, so one less than the length remains; for a
		// prefixed instruction it is two less.
		s->pc.w.l = uint16_t(s->pc.w.l + e.length - 1);
	}
	else
	{
		const upd7810_opcode *t = prefix_table(s, s->op);
		if (t == nullptr)
			fatal_error("uPD7810 internal error: check cycle counts for main");
		s->op2 = direct_read_decrypted_byte(s->program, s->pc.w.l);
		s->pc.w.l++;
		cc = t[s->op2].skip_states;
		s->pc.w.l = uint16_t(s->pc.w.l + t[s->op2].length - 2);
	}
	// One instruction is skipped, so SK goes off here. The units still advance by the skip states.
	s->psw &= uint8_t(~UPD7810_SK);
	s->peripheral_tick(s, cc);
	return cc;
}

// Which of the seven prefix tables a main opcode selects.
struct prefix_slots
{
	uint8_t slot[256];
};
constexpr prefix_slots make_prefix_slots()
{
	// Bytes that are no prefix map to slot 0 as well, just like 48h, so the map may be consulted
	// only when the main entry has 0 states.
	prefix_slots p{};
	const uint8_t prefixes[7] = { 0x48, 0x4c, 0x4d, 0x60, 0x64, 0x70, 0x74 };
	for (uint8_t i = 0; i < 7; i++)
		p.slot[prefixes[i]] = i;
	return p;
}
constexpr prefix_slots slots = make_prefix_slots();
static_assert(slots.slot[0x74] == 6 && slots.slot[0x48] == 0, "prefix slots");

// The loop for one peripheral routine, inlined: the main entry, then for a
// prefix the second table, as the prefix dispatchers of the tables do.
template<void (*Tick)(upd7810_state *, int)>
int32_t execute_loop(upd7810_state *s, running_device *device, int32_t cycles)
{
	// Tick is a template argument so that the per-instruction call can be inlined, while the flags
	// pointer, prefix tables and program space are kept in locals for speed.
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	const upd7810_opcode *const prefixes[7] = { s->opcodes_48, s->opcodes_4c, s->opcodes_4d, s->opcodes_60,
		                                        s->opcodes_64, s->opcodes_70, s->opcodes_74 };
	address_space *const program = s->program;
	const upd7810_opcode *const main = s->opcodes_main;   // the tables change only at reset
	s->icount = cycles;
	do
	{
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->pc.w.l);
		// 16 bits only: the handlers store PC as 16 bits, and a wider load
		// behind a narrower store waits for the store to retire.
		const uint16_t pc = s->pc.w.l;
		// Keeps the instruction's start: upd7810_halt goes back to it, and upd7810_resume_pc
		// compares against it.
		s->ppc.w.l = pc;
		const uint8_t op = direct_read_decrypted_byte(program, pc);
		s->pc.w.l = uint16_t(pc + 1);
		s->op = op;
		const upd7810_opcode &e = main[op];
		// Most instructions find no L bit to clear and no skip pending.
		const uint8_t psw = s->psw;
		if (__builtin_expect((psw & (e.psw_clear | UPD7810_SK)) != 0, 0))
			s->psw = uint8_t(psw & ~e.psw_clear);
		// 72h is the exception: it runs its handler even with a skip pending.
		if (__builtin_expect((psw & UPD7810_SK) != 0, 0) && op != 0x72)
		{
			if (e.states != 0)
			{
				// The length comes from the table, so operand bytes need not be read.
				s->pc.w.l = uint16_t(pc + e.length);
				s->psw &= uint8_t(~UPD7810_SK);
				Tick(s, e.skip_states);
				s->icount -= e.skip_states;
			}
			else
				s->icount -= skip_instruction(s, e);
		}
		else if (e.states != 0)
		{
			// The units advance first, so a handler that reads a timer or irr sees the state after
			// its own clock states.
			Tick(s, e.states);
			(*e.handler)(s);
			s->icount -= e.states;
		}
		else
		{
			const uint8_t op2 = direct_read_decrypted_byte(program, uint16_t(pc + 1));
			s->op2 = op2;
			s->pc.w.l = uint16_t(pc + 2);
			const upd7810_opcode &p = prefixes[slots.slot[op]][op2];
			// Charged before the handler here but after it in the branch above. upd7810_halt works
			// from icount, so behind a prefix it finds its own states already paid.
			s->icount -= p.states;
			Tick(s, p.states);
			(*p.handler)(s);
		}
		// Checked after each instruction, a skipped one included, with iff as the handler has left
		// it.
		if (s->iff)
			take_interrupts(s);
	} while (s->icount > 0);
	return cycles - s->icount;
}

int32_t upd7810_execute(running_device *device, int32_t cycles)
{
	upd7810_state *s = get_safe_token(device);
	// peripheral_tick, set at reset, tells which loop fits. The full routine is run through its
	// fast wrapper; skip_instruction and upd7810_halt call the pointer directly.
	if (s->peripheral_tick == tick_7810_peripherals)
		return execute_loop<tick_7810_fast>(s, device, cycles);
	if (s->peripheral_tick == tick_78c05_timer)
		return execute_loop<tick_78c05_timer>(s, device, cycles);
	return execute_loop<tick_7801_timer>(s, device, cycles);
}

/* ----- registers ----- */

// Where a register of the table lives: a byte or word field, with its text.
struct register_row
{
	uint8_t     index;
	uint8_t     kind;        // 1 byte, 2 word of a pair, 3 the high byte of a pair, 4 low byte of a pair
	uint8_t     answer;      // get-info answers the value
	uint8_t     reduced;     // the uPD78C05 and uPD78C06 answer its text too
	uint16_t    offset;
	const char *text;
};

#define UPD_B(i, f, t, r) { i, 1, 1, r, uint16_t(offsetof(upd7810_state, f)), t }
#define UPD_W(i, f, t, r) { i, 2, 1, r, uint16_t(offsetof(upd7810_state, f)), t }
// The upper word of a 32-bit pair, two bytes in: ECPT lies over ECNT, and ETM1 over ETM0.
#define UPD_WH(i, f, t, r) { i, 2, 1, r, uint16_t(offsetof(upd7810_state, f) + 2), t }
// clang-format off
const register_row register_rows[] = {
	UPD_W(UPD7810_PC, pc, "PC  :%04X", 1), UPD_W(UPD7810_SP, sp, "SP  :%04X", 1),
	UPD_B(UPD7810_PSW, psw, "PSW :%02X", 1), UPD_W(UPD7810_EA, ea, "EA  :%04X", 1),
	{ UPD7810_V, 3, 0, 1, uint16_t(offsetof(upd7810_state, va)), "V   :%02X" },
	{ UPD7810_A, 4, 0, 1, uint16_t(offsetof(upd7810_state, va)), "A   :%02X" },
	UPD_W(UPD7810_VA, va, nullptr, 1), UPD_W(UPD7810_BC, bc, "BC  :%04X", 1),
	UPD_W(UPD7810_DE, de, "DE  :%04X", 1), UPD_W(UPD7810_HL, hl, "HL  :%04X", 1),
	UPD_W(UPD7810_EA2, ea2, "EA' :%04X", 0),
	{ UPD7810_V2, 3, 0, 0, uint16_t(offsetof(upd7810_state, va2)), "V'  :%02X" },
	{ UPD7810_A2, 4, 0, 0, uint16_t(offsetof(upd7810_state, va2)), "A'  :%02X" },
	UPD_W(UPD7810_VA2, va2, nullptr, 1), UPD_W(UPD7810_BC2, bc2, "BC' :%04X", 0),
	UPD_W(UPD7810_DE2, de2, "DE' :%04X", 0), UPD_W(UPD7810_HL2, hl2, "HL' :%04X", 0),
	UPD_B(UPD7810_CNT0, cnt.b.l, "CNT0:%02X", 1), UPD_B(UPD7810_CNT1, cnt.b.h, "CNT1:%02X", 1),
	UPD_B(UPD7810_TM0, tm.b.l, "TM0 :%02X", 1), UPD_B(UPD7810_TM1, tm.b.h, "TM1 :%02X", 1),
	UPD_W(UPD7810_ECNT, ecnt, "ECNT:%04X", 1), UPD_WH(UPD7810_ECPT, ecnt, "ECPT:%04X", 1),
	UPD_W(UPD7810_ETM0, etm, "ETM0:%04X", 1), UPD_WH(UPD7810_ETM1, etm, "ETM1:%04X", 1),
	UPD_B(UPD7810_MA, ma, "MA  :%02X", 0), UPD_B(UPD7810_MB, mb, "MB  :%02X", 1),
	UPD_B(UPD7810_MCC, mcc, "MCC :%02X", 0), UPD_B(UPD7810_MC, mc, "MC  :%02X", 0),
	UPD_B(UPD7810_MM, mm, "MM  :%02X", 0), UPD_B(UPD7810_MF, mf, "MF  :%02X", 0),
	UPD_B(UPD7810_TMM, tmm, "TMM :%02X", 1), UPD_B(UPD7810_ETMM, etmm, "ETMM:%02X", 0),
	UPD_B(UPD7810_EOM, eom, "EOM :%02X", 0), UPD_B(UPD7810_SML, sml, "SML :%02X", 0),
	UPD_B(UPD7810_SMH, smh, "SMH :%02X", 0), UPD_B(UPD7810_ANM, anm, "ANM :%02X", 0),
	UPD_B(UPD7810_MKL, mkl, "MKL :%02X", 1), UPD_B(UPD7810_MKH, mkh, "MKH :%02X", 0),
	UPD_B(UPD7810_ZCM, zcm, "ZCM :%02X", 0), UPD_B(UPD7810_TXB, txb, "TXB :%02X", 0),
	UPD_B(UPD7810_RXB, rxb, "RXB :%02X", 0), UPD_B(UPD7810_CR0, cr0, "CR0 :%02X", 0),
	UPD_B(UPD7810_CR1, cr1, "CR1 :%02X", 0), UPD_B(UPD7810_CR2, cr2, "CR2 :%02X", 0),
	UPD_B(UPD7810_CR3, cr3, "CR3 :%02X", 0), UPD_B(UPD7810_TXD, txd, "TXD :%d", 0),
	UPD_B(UPD7810_RXD, rxd, "RXD :%d", 0), UPD_B(UPD7810_SCK, sck, "SCK :%d", 0),
	UPD_B(UPD7810_TI, ti, "TI  :%d", 0), UPD_B(UPD7810_TO, to, "TO  :%d", 0),
	UPD_B(UPD7810_CI, ci, "CI  :%d", 0), UPD_B(UPD7810_CO0, co0, "CO0 :%d", 0),
	UPD_B(UPD7810_CO1, co1, "CO1 :%d", 0),
};
// clang-format on
#undef UPD_B
#undef UPD_W
#undef UPD_WH

const register_row *find_register(uint32_t index)
{
	for (const register_row &r : register_rows)
		if (r.index == index)
			return &r;
	return nullptr;
}

uint32_t read_field(upd7810_state *s, const register_row &r)
{
	// The row's offset is applied to the raw state, which relies on a pair storing its low byte
	// first.
	const uint8_t *p = reinterpret_cast<const uint8_t *>(s) + r.offset;
	switch (r.kind)
	{
		case 1: return p[0];
		case 2: return uint32_t(p[0] | (p[1] << 8));
		case 3: return p[1];
		default: return p[0];
	}
}

void write_field(upd7810_state *s, const register_row &r, uint64_t v)
{
	uint8_t *p = reinterpret_cast<uint8_t *>(s) + r.offset;
	switch (r.kind)
	{
		case 2: p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); break;
		case 3: p[1] = uint8_t(v); break;
		default: p[0] = uint8_t(v); break;
	}
	// Pin levels are one bit; CO0 and CO1 keep their two-bit toggle state.
	if (r.index >= UPD7810_TXD && r.index <= UPD7810_CI)
		p[0] &= 1;
	else if (r.index == UPD7810_CO0 || r.index == UPD7810_CO1)
		p[0] &= 3;
}

bool reduced_model(const upd7810_state *s) { return s->model >= 3; }

void upd7810_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	upd7810_state *s = get_safe_token(device);
	switch (state)
	{
		case CPUINFO_INPUT_STATE + UPD7810_INTF1:
		case CPUINFO_INPUT_STATE + UPD7810_INTF2:
		case CPUINFO_INPUT_STATE + UPD7810_INTF0:
		case CPUINFO_INPUT_STATE + UPD7810_INTFE1:
		case CPUINFO_INPUT_STATE + NMI_LINE:
			set_irq_line(s, int(state - CPUINFO_INPUT_STATE), int(info->i));
			return;
		case CPUINFO_REGISTER + REG_GENPC: s->pc.w.l = uint16_t(info->i); return;
		case CPUINFO_REGISTER + REG_GENSP: s->sp.w.l = uint16_t(info->i); return;
		default: break;
	}
	// V' and A' cannot be set singly, only together through VA'. An unknown index is ignored.
	if (state >= CPUINFO_REGISTER && state < CPUINFO_REGISTER + 0x100)
		if (const register_row *r = find_register(state - CPUINFO_REGISTER))
			if (r->index != UPD7810_V2 && r->index != UPD7810_A2)
				write_field(s, *r, uint64_t(info->i));
}

/* ----- life cycle ----- */

void register_save_state(upd7810_state *s, running_device *device)
{
// Each row starts at its field and gives its size outright, so the 16-bit pairs save their low
// word only. The table pointers and tick routine are not rows; reset selects them by model.
#define UPD_SAVE(field, name, size) { "cpustate->" name, offsetof(upd7810_state, field), size, 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		UPD_SAVE(ppc, "ppc.w.l", 2), UPD_SAVE(pc, "pc.w.l", 2), UPD_SAVE(sp, "sp.w.l", 2),
		UPD_SAVE(psw, "psw", 1), UPD_SAVE(op, "op", 1), UPD_SAVE(op2, "op2", 1), UPD_SAVE(iff, "iff", 1),
		UPD_SAVE(ea, "ea.w.l", 2), UPD_SAVE(va, "va.w.l", 2), UPD_SAVE(bc, "bc.w.l", 2),
		UPD_SAVE(de, "de.w.l", 2), UPD_SAVE(hl, "hl.w.l", 2), UPD_SAVE(ea2, "ea2.w.l", 2),
		UPD_SAVE(va2, "va2.w.l", 2), UPD_SAVE(bc2, "bc2.w.l", 2), UPD_SAVE(de2, "de2.w.l", 2),
		UPD_SAVE(hl2, "hl2.w.l", 2),
		UPD_SAVE(cnt, "cnt.d", 4), UPD_SAVE(tm, "tm.d", 4), UPD_SAVE(ecnt, "ecnt.d", 4), UPD_SAVE(etm, "etm.d", 4),
		UPD_SAVE(ma, "ma", 1), UPD_SAVE(mb, "mb", 1), UPD_SAVE(mcc, "mcc", 1), UPD_SAVE(mc, "mc", 1),
		UPD_SAVE(mm, "mm", 1), UPD_SAVE(mf, "mf", 1), UPD_SAVE(tmm, "tmm", 1), UPD_SAVE(etmm, "etmm", 1),
		UPD_SAVE(eom, "eom", 1), UPD_SAVE(sml, "sml", 1), UPD_SAVE(smh, "smh", 1), UPD_SAVE(anm, "anm", 1),
		UPD_SAVE(mkl, "mkl", 1), UPD_SAVE(mkh, "mkh", 1), UPD_SAVE(zcm, "zcm", 1),
		UPD_SAVE(pa_out, "pa_out", 1), UPD_SAVE(pb_out, "pb_out", 1), UPD_SAVE(pc_out, "pc_out", 1),
		UPD_SAVE(pd_out, "pd_out", 1), UPD_SAVE(pf_out, "pf_out", 1),
		UPD_SAVE(cr0, "cr0", 1), UPD_SAVE(cr1, "cr1", 1), UPD_SAVE(cr2, "cr2", 1), UPD_SAVE(cr3, "cr3", 1),
		UPD_SAVE(txb, "txb", 1), UPD_SAVE(rxb, "rxb", 1), UPD_SAVE(txd, "txd", 1), UPD_SAVE(rxd, "rxd", 1),
		UPD_SAVE(sck, "sck", 1), UPD_SAVE(ti, "ti", 1), UPD_SAVE(to, "to", 1), UPD_SAVE(ci, "ci", 1),
		UPD_SAVE(co0, "co0", 1), UPD_SAVE(co1, "co1", 1),
		UPD_SAVE(irr, "irr", 2), UPD_SAVE(itf, "itf", 2),
		UPD_SAVE(ovc0, "ovc0", 4), UPD_SAVE(ovc1, "ovc1", 4), UPD_SAVE(ovcf, "ovcf", 4), UPD_SAVE(ovcs, "ovcs", 4),
		UPD_SAVE(edges, "edges", 1), UPD_SAVE(int1, "int1", 4), UPD_SAVE(int2, "int2", 4),
		UPD_SAVE(nmi_level, "nmi_level", 1),
	};
	// clang-format on
#undef UPD_SAVE
	cpu_core_register_save(device, s, rows);
	// The clock states a timer, the flip-flop or the serial clock has counted
	// towards its next step (or, as a countdown, left to it) are below 65536;
	// the tick routines loop over them.
	cpu_core_require_range(device, s->ovc0, 0, 0xffff, "timer 0 clock states");
	cpu_core_require_range(device, s->ovc1, 0, 0xffff, "timer 1 clock states");
	cpu_core_require_range(device, s->ovcf, 0, 0xffff, "timer flip-flop clock states");
	cpu_core_require_range(device, s->ovcs, 0, 0xffff, "serial clock states");
}

void upd7810_init(running_device *device, cpu_irq_callback irqcallback)
{
	upd7810_state *s = get_safe_token(device);
	const void *config = device->baseconfig != nullptr ? device->baseconfig->static_config : nullptr;
	// Without a configuration record: the standard rules and no pin callback.
	s->config = config != nullptr ? *static_cast<const upd7810_interface *>(config) : no_interface;
	s->irq_callback = irqcallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	register_save_state(s, device);
}

void base_reset(upd7810_state *s, int model)
{
	// These five values belong to init rather than reset and are put back after the memset;
	// anything else added to the state that must outlive a reset needs the same treatment.
	const upd7810_interface config = s->config;
	const cpu_irq_callback irq_callback = s->irq_callback;
	running_device *device = s->device;
	address_space *program = s->program, *io = s->io;
	std::memset(static_cast<void *>(s), 0, sizeof(*s));
	s->config = config;
	s->irq_callback = irq_callback;
	s->device = device;
	s->program = program;
	s->io = io;
	s->model = uint8_t(model);
	// Every model starts with the uPD7810 tables, and the other resets then replace those that
	// differ.
	s->opcodes_main = upd7810_opcode_table(0, 0);
	s->opcodes_48 = upd7810_opcode_table(0, 1);
	s->opcodes_4c = upd7810_opcode_table(0, 2);
	s->opcodes_4d = upd7810_opcode_table(0, 3);
	s->opcodes_60 = upd7810_opcode_table(0, 4);
	s->opcodes_64 = upd7810_opcode_table(0, 5);
	s->opcodes_70 = upd7810_opcode_table(0, 6);
	s->opcodes_74 = upd7810_opcode_table(0, 7);
	s->etmm = s->tmm = s->ma = s->mb = 0xff;
	if (s->config.variant == 4)
	{
		s->mc = 0xf8;
		// MC has to be set first, because the write shows input bits as 1: 01h with MC = F8h puts
		// F9h on the port. It also needs the I/O space restored above.
		upd7810_port_write(s, UPD7810_PORTC, 0x01);
		s->pc.w.l = 0x8000;
	}
	else
		s->mc = 0xff;
	s->mf = s->mkl = s->mkh = 0xff;
	s->peripheral_tick = tick_7810_peripherals;
}

void use_tables(upd7810_state *s, int model)
{
	// Field order must match the table numbers: 0 is the main table, 1 to 7 the prefixes in
	// ascending order.
	const upd7810_opcode **fields[8] = { &s->opcodes_main, &s->opcodes_48, &s->opcodes_4c, &s->opcodes_4d,
		                                 &s->opcodes_60, &s->opcodes_64, &s->opcodes_70, &s->opcodes_74 };
	for (int t = 0; t < 8; t++)
		*fields[t] = upd7810_opcode_table(model, t);
}

void upd7810_reset(running_device *device) { base_reset(get_safe_token(device), 0); }

void upd7807_reset(running_device *device)
{
	upd7810_state *s = get_safe_token(device);
	base_reset(s, 1);
	// Only the main table changes; the prefix tables remain those of the uPD7810.
	s->opcodes_main = upd7810_opcode_table(1, 0);
}

void upd7801_reset(running_device *device)
{
	upd7810_state *s = get_safe_token(device);
	base_reset(s, 2);
	use_tables(s, 2);
	s->peripheral_tick = tick_7801_timer;
	// A mask of 0 makes all of port A output, so reads return the latch. The timer stays stopped
	// until it is started.
	s->ma = 0;
	s->ovc0 = 0;
}

void reset_78c0x(upd7810_state *s, int model)
{
	base_reset(s, model);
	use_tables(s, model);
	s->ma = 0;
	// Overrides the F8h that variant 4 received in base_reset; its start address of 8000h stays.
	s->mc = 0xff;
	s->va.b.h = 0xff;
	s->peripheral_tick = tick_78c05_timer;
	s->tm.b.l = 0xff;
	// Runs from reset on. TM0 must be set first, or the period would be 0 and the timer stopped.
	s->ovc0 = timer_78c05_period(s);
}

void upd78c05_reset(running_device *device) { reset_78c0x(get_safe_token(device), 3); }
void upd78c06_reset(running_device *device) { reset_78c0x(get_safe_token(device), 4); }

void upd7810_exit(running_device *) {}

constexpr cpu_core_facts make_facts(const char *name, int divider)
{
	// The models differ in name and clock divider alone; address widths, state size and cycle
	// limits are common to the family.
	return {
		ENDIANNESS_LITTLE,
		{ { 8, 16, 0 }, {}, { 8, 8, 0 }, {} },
		sizeof(upd7810_state),
		2, 0,          // input lines, default IRQ vector
		1, divider,    // clock multiplier, divider
		1, 4, 1, 40,   // instruction bytes, cycles
		name, "NEC uPD7810", "0.3", "src/emu/cpu/upd7810/upd7810.cpp",
		"uPD7810 family core of the drux project",
	};
}

void family_get_info(const cpu_core_facts &facts, genf reset, cpu_disassemble_func dasm, running_device *running,
                     uint32_t state, cpuinfo *info)
{
	// With no live device, state queries return without touching info, while function pointers and
	// facts are answered.
	upd7810_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		// These report whether the request is pending in irr, not the level on the pin.
		case CPUINFO_INPUT_STATE + UPD7810_INTF1: if (s != nullptr) info->i = (s->irr & UPD7810_IRR_F1) ? 1 : 0; return;
		case CPUINFO_INPUT_STATE + UPD7810_INTF2: if (s != nullptr) info->i = (s->irr & UPD7810_IRR_F2) ? 1 : 0; return;
		case CPUINFO_INPUT_STATE + UPD7810_INTF0: if (s != nullptr) info->i = (s->irr & UPD7810_IRR_F0) ? 1 : 0; return;
		case CPUINFO_INPUT_STATE + UPD7810_INTFE1: if (s != nullptr) info->i = (s->irr & UPD7810_IRR_FE1) ? 1 : 0; return;
		case CPUINFO_INPUT_STATE + NMI_LINE: if (s != nullptr) info->i = (s->irr & UPD7810_IRR_NMI) ? 1 : 0; return;
		case CPUINFO_REGISTER + REG_GENPC: if (s != nullptr) info->i = s->pc.w.l; return;
		case CPUINFO_REGISTER + REG_GENSP: if (s != nullptr) info->i = s->sp.w.l; return;
		case CPUINFO_REGISTER + REG_GENPCBASE: if (s != nullptr) info->i = s->ppc.w.l; return;
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; return;
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(upd7810_set_info); return;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(upd7810_init); return;
		case CPUINFO_FCT_RESET:       info->f = reset; return;
		case CPUINFO_FCT_EXIT:        info->f = reinterpret_cast<genf>(upd7810_exit); return;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(upd7810_execute); return;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(dasm); return;
		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				const uint8_t p = s->psw;
				std::snprintf(info->s, 32, "%s:%s:%s:%s:%s:%s", (p & 0x40) ? "ZF" : "--", (p & 0x20) ? "SK" : "--",
				              (p & 0x10) ? "HC" : "--", (p & 0x08) ? "L1" : "--", (p & 0x04) ? "L0" : "--",
				              (p & 0x01) ? "CY" : "--");
			}
			return;
		default: break;
	}
	if (state >= CPUINFO_REGISTER && state < CPUINFO_REGISTER + 0x100)
	{
		const register_row *r = find_register(state - CPUINFO_REGISTER);
		// V, A, V' and A' have no answer as numbers, only as text; their values are read through
		// the VA and VA' pairs.
		if (r != nullptr && r->answer && s != nullptr)
			info->i = read_field(s, *r);
		return;
	}
	if (state >= CPUINFO_STR_REGISTER && state < CPUINFO_STR_REGISTER + 0x100)
	{
		const register_row *r = find_register(state - CPUINFO_STR_REGISTER);
		// The pairs VA and VA' have no text, and the uPD78C05 and uPD78C06 leave out the registers
		// not marked for them.
		if (r == nullptr || r->text == nullptr || s == nullptr || (reduced_model(s) && !r->reduced))
			return;
		uint32_t v = read_field(s, *r);
		// Bit 0 is the pin level; the other bit only remembers the toggle.
		if (r->index == UPD7810_CO0 || r->index == UPD7810_CO1)
			v &= 1;
		std::snprintf(info->s, 32, r->text, v);
		return;
	}
	cpu_core_default_info(facts, state, info);
}

} // anonymous namespace

/* ----- ports ----- */

uint8_t upd7810_read_port(upd7810_state *s, int port)
{
	switch (port)
	{
		case UPD7810_PORTA:
			// A set mask bit makes a pin an input, and the I/O space is read only if there is one.
			// MA = F0h with 5Ah on the pins and 33h in the latch returns 53h.
			if (s->ma != 0)
				s->pa_read = memory_read_byte_8le(s->io, UPD7810_PORTA);
			return uint8_t((s->pa_read & s->ma) | (s->pa_out & ~s->ma));
		case UPD7810_PORTB:
			if (s->mb != 0)
				s->pb_read = memory_read_byte_8le(s->io, UPD7810_PORTB);
			return uint8_t((s->pb_read & s->mb) | (s->pb_out & ~s->mb));
		case UPD7810_PORTC:
		{
			if (s->mc != 0)
				s->pc_read = memory_read_byte_8le(s->io, UPD7810_PORTC);
			return upd7810_port_c_overlay(s, uint8_t((s->pc_read & s->mc) | (s->pc_out & ~s->mc)));
		}
		case UPD7810_PORTD:
			s->pd_read = memory_read_byte_8le(s->io, UPD7810_PORTD);
			// The low three bits of MM set port D as a whole: 0 input, 1 output. Any other value
			// reads as FFh, though the pins have been read by then.
			switch (s->mm & 7)
			{
				case 0: return s->pd_read;
				case 1: return s->pd_out;
				default: return 0xff;
			}
		case UPD7810_PORTF:
		{
			s->pf_read = memory_read_byte_8le(s->io, UPD7810_PORTF);
			const uint8_t v = uint8_t((s->pf_read & s->mf) | (s->pf_out & ~s->mf));
			// MM takes the low four, low six or all eight bits of port F away from the port, and
			// those read as 1.
			switch (s->mm & 6)
			{
				case 0: return v;
				case 2: return uint8_t(v | 0x0f);
				case 4: return uint8_t(v | 0x3f);
				default: return 0xff;
			}
		}
		case UPD7810_PORTT: return memory_read_byte_8le(s->io, UPD7810_PORTT);
		default:
			logerror("uPD7810 internal error: RP(cpustate) called with invalid port number\n");
			return 0xff;
	}
}

uint8_t upd7810_port_c_overlay(const upd7810_state *s, uint8_t v)
{
	if (s->mcc == 0)
		return v;
	// MCC bit n replaces port bit n by pin n of this list, so the order is fixed. The mask with 1
	// matters for CO0 and CO1, whose state has two bits.
	const uint8_t pins[8] = { s->txd, s->rxd, s->sck, s->ti, s->to, s->ci, s->co0, s->co1 };
	for (int n = 0; n < 8; n++)
		if (s->mcc & (1 << n))
			v = uint8_t((v & ~(1 << n)) | ((pins[n] & 1) << n));
	return v;
}

void upd7810_port_write(upd7810_state *s, int port, uint8_t value)
{
	switch (port)
	{
		case UPD7810_PORTA:
			s->pa_out = value;
			// Input bits go out as 1, while the latch keeps the whole value for reads: 35h with MA
			// = F0h writes F5h.
			memory_write_byte_8le(s->io, UPD7810_PORTA, uint8_t((value & ~s->ma) | s->ma));
			break;
		case UPD7810_PORTB:
			s->pb_out = value;
			memory_write_byte_8le(s->io, UPD7810_PORTB, uint8_t((value & ~s->mb) | s->mb));
			break;
		case UPD7810_PORTC:
			s->pc_out = value;
			memory_write_byte_8le(s->io, UPD7810_PORTC, upd7810_port_c_overlay(s, uint8_t((value & ~s->mc) | s->mc)));
			break;
		case UPD7810_PORTD:
			s->pd_out = value;
			// As an input the port repeats the last value read; in the modes above 1 only the
			// latch changes.
			if ((s->mm & 7) == 0)
				memory_write_byte_8le(s->io, UPD7810_PORTD, s->pd_read);
			else if ((s->mm & 7) == 1)
				memory_write_byte_8le(s->io, UPD7810_PORTD, value);
			break;
		case UPD7810_PORTF:
		{
			s->pf_out = value;
			// Input bits repeat the last value read here, unlike ports A to C, where they go out
			// as 1.
			uint8_t v = uint8_t((value & ~s->mf) | (s->pf_read & s->mf));
			switch (s->mm & 6)
			{
				case 2: v |= 0x0f; break;
				case 4: v |= 0x3f; break;
				case 6: v = 0xff; break;
				default: break;
			}
			memory_write_byte_8le(s->io, UPD7810_PORTF, v);
			break;
		}
		default: break;
	}
}

void upd7810_write_eom(upd7810_state *s, uint8_t value)
{
	s->eom = value;
	// Bits 0 and 4 trigger the chosen action at once, without waiting for a counter match: 09h
	// sets CO0, as its selector is 08h.
	if (value & 0x01)
		co0_action(s);
	if (value & 0x10)
		co1_action(s);
}

void upd7810_start_timer(upd7810_state *s)
{
	// Model 2 is the uPD7801, whose TO goes high for the running period and low when it expires.
	// In both cases the count restarts from a full period.
	if (s->model == 2)
	{
		s->to = 1;
		drive_line(s, UPD7810_TO, 1);
		s->ovc0 = timer_7801_period(s);
	}
	else
		s->ovc0 = timer_78c05_period(s);
}

void upd7810_halt(upd7810_state *s)
{
	const int32_t c = s->icount;
	// The wait uses up the remaining states in steps of 4: 103 gives 100 waited and 3 left, and
	// nothing is waited once the budget is spent. The units receive it as one tick, which their
	// loops must be able to absorb.
	const int32_t w = c >= 4 ? (c & ~3) : 0;
	s->icount = c - w;
	s->peripheral_tick(s, w);
	// Going back to the instruction's own address makes it execute again until an interrupt leads
	// out of it.
	s->pc = s->ppc;
}

uint16_t upd7810_resume_pc(const upd7810_state *s)
{
	// A HALT or STOP that waits stands at its own address; the interrupt that
	// ends the wait returns behind it.
	if (s->pc.w.l != s->ppc.w.l)
		return s->pc.w.l;
	// pc equal to ppc may also be a jump to itself, which must return to the same address. Only
	// the HALT handler moves the return on: by one byte from the main table, by two behind prefix
	// 48h.
	const upd7810_opcode &e = s->opcodes_main[s->op];
	if (e.handler == upd7810_op_halt)
		return uint16_t(s->pc.w.l + 1);
	if (e.states == 0 && s->op == 0x48 && s->opcodes_48[s->op2].handler == upd7810_op_halt)
		return uint16_t(s->pc.w.l + 2);
	return s->pc.w.l;
}

// Each model gets its own constant facts record and public entry point, while all queries share
// family_get_info. The uPD78C06 uses the uPD78C05's disassembler.
#define UPD7810_DEFINE(id, name, divider, reset, dasm) \
	void id##_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info) \
	{ \
		static constexpr cpu_core_facts facts = make_facts(name, divider); \
		family_get_info(facts, reinterpret_cast<genf>(reset), dasm, running, state, info); \
	}

// clang-format off
//             id        name        divider  reset           disassembler
UPD7810_DEFINE(upd7810,  "uPD7810",  1,       upd7810_reset,  upd7810_dasm)
UPD7810_DEFINE(upd7807,  "uPD7807",  1,       upd7807_reset,  upd7807_dasm)
UPD7810_DEFINE(upd7801,  "uPD7801",  1,       upd7801_reset,  upd7801_dasm)
UPD7810_DEFINE(upd78c05, "uPD78C05", 4,       upd78c05_reset, upd78c05_dasm)
UPD7810_DEFINE(upd78c06, "uPD78C06", 4,       upd78c06_reset, upd78c05_dasm)
// clang-format on
#undef UPD7810_DEFINE
