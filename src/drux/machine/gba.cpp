// gba.cpp - the Game Boy Advance machine: line timing, interrupts, the I/O
// register file, DMA, timers, direct sound and the save state.
#include "drux/drivers/gba.h"

#include "drux/audio/gb.h"
#include "emu/cpu/arm7/arm7.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/memdirect.h"
#include "emu/sound/dac.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Turns CPU accesses to the I/O words into timed events, with one gba_state shared by the memory
// handlers and the core timers' callbacks. perform_scan begins a line, arms perform_hbl for its
// column 240 and itself for the next line; the two raise interrupts and start the blanking DMA. An
// overflow in timer_expire plays a FIFO byte, and an emptied FIFO pulls its refill through
// gba_dma_transfer. Interrupt sources go through gba_request_irq, which latches IF before the CPU
// is told. gba_machine_start has to run first, since it finds the devices and allocates the timers
// that reset and the handlers use.
static const uint32_t prescaler_clock[4] = { GBA_CPU_CLOCK, GBA_CPU_CLOCK / 64, GBA_CPU_CLOCK / 256,
	                                         GBA_CPU_CLOCK / 1024 };

/* ----- logging ----- */

static void gba_vlog(running_machine *machine, const char *format, va_list args)
{
	// Text past 511 characters is cut off: vsnprintf bounds the write and still ends the string.
	char text[512];
	std::vsnprintf(text, sizeof(text), format, args);
	gba_state *state = gba_get_state(machine);
	logerror("%08x: %s", unsigned(device_get_info_int(state->maincpu, CPUINFO_REGISTER + REG_GENPC)), text);
}

// Drops levels above 2, and returns before any formatting when nobody listens to the log, so a
// trace in a busy path costs two tests.
void gba_verbose_log(running_machine *machine, int level, const char *format, ...)
{
	if (level > 2 || !logerror_listening())
		return;
	va_list args;
	va_start(args, format);
	gba_vlog(machine, format, args);
	va_end(args);
}

// A trace of an I/O register access, given the first time each halfword
// (0x4000000 + 2 x half) is read or written: programs poll and write the
// registers at every line.
static __attribute__((noinline, cold, format(printf, 5, 6))) void
gba_io_log(running_machine *machine, int level, bool write, uint32_t address, const char *format, ...)
{
	// Tested before log_once_first, so that an access made while nobody listens does not use up
	// its one trace.
	if (level > 2 || !logerror_listening())
		return;
	// Bit 9 separates writes from reads and the low nine bits number the halfword. A write to
	// 0x4000208 gives 512 + 0x104 = 772, which is bit 4 of io_said[12].
	const unsigned cause = (write ? 512u : 0u) | ((address >> 1) & 511u);
	if (!log_once_first(gba_get_state(machine)->io_said[cause >> 6], cause & 63))
		return;
	va_list args;
	va_start(args, format);
	gba_vlog(machine, format, args);
	va_end(args);
}

/* ----- interrupts ----- */

static void gba_pulse_irq(gba_state *state)
{
	// The line is pulsed, not held for as long as IF is pending. Requests that stay pending
	// therefore need another check, which the writes to IF and IME schedule through irq_timer.
	cpu_queue_input_line(state->maincpu, ARM7_LINE_IRQ, ASSERT_LINE);
	cpu_queue_input_line(state->maincpu, ARM7_LINE_IRQ, CLEAR_LINE);
}

// A request enabled in IE ends a halt whatever IME holds; the CPU takes it
// only with IME set (and the I bit of CPSR clear, which the core tests).
static void gba_check_irq(gba_state *state)
{
	if (!(state->IE & state->IF))
		return;
	if (cpu_has_suspend_reasons(state->maincpu, SUSPEND_BY_TRIGGER))
		cpu_signal_interrupt_trigger(state->maincpu);
	if (state->IME & 1)
		gba_pulse_irq(state);
}

// IF latches the request even when IE masks it, so a program that polls IF still sees it. The
// argument is a mask such as GBA_INT_DMA0 << ch, not a bit number.
void gba_request_irq(running_machine *machine, uint32_t bit)
{
	gba_state *state = gba_get_state(machine);
	state->IF |= uint16_t(bit);
	if (state->IE & bit)
		gba_check_irq(state);
}

// The later look at IF that a write to IF or IME schedules. It delivers what is still pending,
// then parks its timer until the next such write.
static TIMER_CALLBACK(handle_irq)
{
	gba_state *state = gba_get_state(machine);
	gba_check_irq(state);
	timer_arm_once(state->irq_timer, attotime_never, 0);
}

/* ----- DMA ----- */

static void gba_dma_transfer(running_machine *machine, int ch)
{
	// Copies a whole block in one call. gba_dma_w calls it for an immediate start, gba_dma_trigger
	// for the blanking periods and gba_audio_tick for a FIFO refill.
	gba_state *state = gba_get_state(machine);
	address_space *space = state->program;
	uint32_t src = state->dma_src[ch];
	uint32_t dst = state->dma_dst[ch];
	const uint32_t ctrl = state->dma_regs[ch * 3 + 2] >> 16;
	const uint32_t srcadd = state->dma_srcadd[ch];
	uint32_t dstadd = state->dma_dstadd[ch];
	uint32_t count = state->dma_cnt[ch];
	// A count of 0 stands for the channel's largest block. Only the local is changed; dma_cnt
	// keeps the 0 and so stays within 16 bits.
	if (count == 0)
		count = (ch == 3) ? 0x10000 : 0x4000;
	bool word = (ctrl & 0x0400) != 0;
	const uint32_t timing = (ctrl >> 12) & 3;
	if (timing == 3)
	{
		// A FIFO refill overrides the programmed unit, count and destination step: four words, 16
		// bytes, to one fixed address. Only locals change, so the programmed step is still there
		// for the reload test at the end.
		if (ch == 1 || ch == 2)
		{
			word = true;
			count = 4;
			dstadd = 2;
		}
		else if (ch == 3)
			logerror_once(state->said, GBA_SAID_DMA3_SPECIAL, "Unsupported DMA 3 special mode\n");
	}

	if (word)
	{
		for (uint32_t i = 0; i < count; i++)
		{
			// Addresses are rounded down to the unit, so a word copy from 0x2000003 reads
			// 0x2000000.
			src &= ~3u;
			dst &= ~3u;
			memory_write_dword_32le(space, dst, memory_read_dword_32le(space, src));
			// Step 1 counts down, 2 stays, 0 and 3 count up. Step 3 differs from 0 only after the
			// block, where the destination is reloaded.
			dst += (dstadd == 1) ? -4 : (dstadd == 2) ? 0 : 4;
			src += (srcadd == 1) ? -4 : (srcadd == 2) ? 0 : 4;
		}
	}
	else
	{
		for (uint32_t i = 0; i < count; i++)
		{
			src &= ~1u;
			dst &= ~1u;
			memory_write_word_32le(space, dst, memory_read_word_32le(space, src));
			dst += (dstadd == 1) ? -2 : (dstadd == 2) ? 0 : 2;
			if (srcadd != 3)
				src += (srcadd == 1) ? -2 : (srcadd == 2) ? 0 : 2;
		}
	}
	if (srcadd == 3)
		logerror_once(state->said, GBA_SAID_BAD_SRCADD, "DMA: Bad srcadd 3!\n");
	// the CPU stands while the bus copies: a read and a write a unit, and
	// two cycles to start (a start from its own write; triggered ones run
	// between its slices)
	cpu_adjust_remaining_cycles(state->maincpu, -int32_t(2 * count + 2));
	// Kept so that a repeating channel goes on from where this block ended.
	state->dma_src[ch] = src;
	state->dma_dst[ch] = dst;
	timer_arm_once(state->dma_timer[ch], attotime_never, ch);

	if (ctrl & 0x4000)
		gba_request_irq(machine, GBA_INT_DMA0 << ch);

	// A repeating channel stays enabled and gets its count back from the register; its source runs
	// on, and its destination goes back only with step 3. An immediate start does not repeat even
	// with the repeat bit set: its enable bit is cleared, or it would look as if it were still
	// waiting.
	if ((ctrl & 0x0200) && timing != 0)
	{
		state->dma_cnt[ch] = state->dma_regs[ch * 3 + 2] & 0xffff;
		if (state->dma_dstadd[ch] == 3)
			state->dma_dst[ch] = state->dma_regs[ch * 3 + 1];
	}
	else
		state->dma_regs[ch * 3 + 2] &= ~0x80000000u;
}

// Runs every enabled channel whose start timing matches (1 VBlank, 2 HBlank).
static void gba_dma_trigger(running_machine *machine, uint32_t timing)
{
	gba_state *state = gba_get_state(machine);
	// The mask 0xb0000000 keeps the enable bit and the two timing bits and leaves out bit 30, the
	// interrupt enable, so that bit cannot spoil the match. For VBlank the wanted value is
	// 0x90000000. Channels are tried upwards, so channel 0 copies first.
	const uint32_t want = 0x80000000u | (timing << 28);
	for (int ch = 0; ch < 4; ch++)
		if ((state->dma_regs[ch * 3 + 2] & 0xb0000000u) == want)
			gba_dma_transfer(machine, ch);
}

static TIMER_CALLBACK(dma_complete)
{
	gba_state *state = gba_get_state(machine);
	timer_arm_once(state->dma_timer[param], attotime_never, param);
}

static void gba_dma_w(running_machine *machine, int reg, uint32_t data, uint32_t mask)
{
	gba_state *state = gba_get_state(machine);
	// A channel has three words: source, destination, then count (low half) with control (high
	// half). Register 7 is channel 2's destination.
	const int ch = reg / 3;
	uint32_t &word = state->dma_regs[reg];
	// Latching needs a write that covers the whole control half with the enable bit set; other
	// writes just merge into the register. The old enable bit is not looked at, so setting it
	// again restarts the channel from its registers.
	if (reg % 3 == 2 && (mask & 0xffff0000u) == 0xffff0000u && (data & 0x80000000u))
	{
		state->dma_src[ch] = state->dma_regs[ch * 3];
		state->dma_dst[ch] = state->dma_regs[ch * 3 + 1];
		state->dma_srcadd[ch] = (data >> 23) & 3;
		state->dma_dstadd[ch] = (data >> 21) & 3;
		// Stored before the transfer, which reads its control bits from dma_regs and clears the
		// enable bit there; a later store would set that bit again. The count comes from the
		// merged word because it may have arrived in an earlier halfword write.
		word = (word & ~mask) | (data & mask);
		state->dma_cnt[ch] = word & 0xffff;
		if (((word >> 28) & 3) == 0)
			gba_dma_transfer(machine, ch);
	}
	else
		word = (word & ~mask) | (data & mask);
}

/* ----- direct sound ----- */

static void gba_fifo_reset(gba_state *state, int fifo)
{
	// 17 in both positions is an empty ring about to start at slot 0: gba_fifo_write takes it
	// modulo 17, and gba_audio_tick turns a read position of 17 into 0.
	if (fifo == 0)
		state->fifo_a_ptr = state->fifo_a_in = 17;
	else
		state->fifo_b_ptr = state->fifo_b_in = 17;
	// 0x80 is the centre level, as samples go out with their top bit flipped.
	dac_signed_data_w(state->dac[fifo * 2], 0x80);
	dac_signed_data_w(state->dac[fifo * 2 + 1], 0x80);
}

static void gba_fifo_write(uint8_t *slots, uint32_t &in, uint32_t data)
{
	// Stores the bytes lowest first, the order in which they are played. The position left behind
	// is one past the last slot filled, from 1 to 17: from 13 the bytes fill 13 to 16 and leave
	// 17, from 15 they fill 15, 16, 0, 1 and leave 2. The read position moves by the same rule, so
	// equal positions mean empty.
	uint32_t slot = in % 17;
	for (int i = 0; i < 4; i++)
	{
		slots[slot] = uint8_t(data >> (8 * i));
		// Not stepped after the last byte, so that the position can come out as 17. Wrapped to 0
		// it would never equal a read position that has just passed slot 16.
		if (i < 3)
			slot = (slot + 1) % 17;
	}
	in = slot + 1;
}

static void gba_audio_tick(running_machine *machine, int fifo)
{
	// Plays one byte per overflow of the FIFO's timer and asks for a refill once the ring is
	// empty. With 17 slots, 16 new bytes in an empty ring cannot bring the write position round to
	// the read position, which would look empty again.
	gba_state *state = gba_get_state(machine);
	if (!(state->SOUNDCNT_X & 0x80))
		return;
	uint32_t &r = fifo ? state->fifo_b_ptr : state->fifo_a_ptr;
	const uint32_t w = fifo ? state->fifo_b_in : state->fifo_a_in;
	const uint8_t *slots = fifo ? state->fifo_b : state->fifo_a;
	if (r != w)
	{
		if (r == 17)
			r = 0;
		// Turns the signed sample into offset form: -128 becomes 0x00, 0 becomes 0x80 and 127
		// becomes 0xff.
		const uint8_t b = slots[r] ^ 0x80;
		// Bits 8-9 route FIFO A and bits 12-13 FIFO B, each bit to one of its two DACs. A byte
		// routed nowhere is still used up, so the FIFO keeps its pace.
		const uint16_t route = uint16_t(state->SOUNDCNT_H >> (fifo ? 12 : 8));
		if (route & 1)
			dac_signed_data_w(state->dac[fifo * 2], b);
		if (route & 2)
			dac_signed_data_w(state->dac[fifo * 2 + 1], b);
		r++;
		// Bytes are left, so no refill is due. A FIFO that was empty on entry skips this block and
		// asks again at each tick.
		if (r != w)
			return;
	}
	// The channel is found by its programmed destination, since channel 1 or 2 can serve either
	// FIFO.
	const uint32_t addr = fifo ? 0x40000a4 : 0x40000a0;
	for (int ch = 1; ch <= 2; ch++)
		if (state->dma_regs[ch * 3 + 1] == addr && ((state->dma_regs[ch * 3 + 2] >> 28) & 3) == 3)
			gba_dma_transfer(machine, ch);
}

/* ----- timers ----- */

// A timer is counted from the time alone, with no core timer, while nothing
// sees its overflows: no FIFO, interrupt or cascade.
static bool gba_timer_feeds(const gba_state *state, int n)
{
	if (state->timer_regs[n] & 0x400000)
		return true;
	// Timer n + 1 counts this one's overflows when its bit 18 is set, and only timer_expire steps
	// it.
	if (n < 3 && (state->timer_regs[n + 1] & 0x40000))
		return true;
	if (n < 2 && (state->SOUNDCNT_X & 0x80))
	{
		// Bits 10 and 14 choose the timer for FIFO A and B: clear for timer 0, set for timer 1.
		// Timer 0 is needed if either is clear, timer 1 if either is set, so with one of each both
		// must run.
		const bool a1 = (state->SOUNDCNT_H & 0x0400) != 0, b1 = (state->SOUNDCNT_H & 0x4000) != 0;
		return n == 0 ? (!a1 || !b1) : (a1 || b1);
	}
	return false;
}

static attoseconds_t gba_timer_phase(const gba_state *state, int n, attotime now)
{
	// The time since the latest overflow, at least 0 and less than a period. The sum needs 128
	// bits because seconds times 10^18 passes the 64-bit range after about 9 seconds. The period
	// must be above 0, which gba_timer_schedule tests before calling.
	const attotime e = attotime_subtract(now, state->timer_start[n]);
	const __int128 as = __int128(e.seconds) * ATTOSECONDS_PER_SECOND + e.attoseconds;
	return attoseconds_t(as % state->timer_period[n]);
}

// Arms or disarms timer n's core timer as its overflows gain or lose a
// listener, keeping the overflows on start + k x period.
static void gba_timer_schedule(running_machine *machine, int n)
{
	gba_state *state = gba_get_state(machine);
	// Enabled (bit 23) and not cascaded (bit 18): a cascaded timer has no rate of its own.
	const bool running = (state->timer_regs[n] & 0x840000) == 0x800000 && state->timer_period[n] > 0;
	const bool want = running && gba_timer_feeds(state, n);
	// While the need is unchanged a running core timer is left alone. Code that changes the period
	// must therefore clear timer_armed first, as gba_timer_w does, or the old period would stay in
	// use.
	if (want == bool(state->timer_armed[n]))
		return;
	state->timer_armed[n] = want;
	if (!want)
	{
		timer_arm_once(state->tmr_timer[n], attotime_never, n);
		return;
	}
	const attotime now = timer_current_time(machine);
	// With a period of 100 and a start 230 ago the phase is 30, so the first overflow comes in 70,
	// at 300, just where it would fall had the core timer run from the start.
	const attoseconds_t left = state->timer_period[n] - gba_timer_phase(state, n, now);
	const attotime period = attotime_make(0, state->timer_period[n]);
	timer_arm(state->tmr_timer[n], attotime_make(0, left), n, period);
}

static void gba_timer_w(running_machine *machine, int n, uint32_t data, uint32_t mask)
{
	gba_state *state = gba_get_state(machine);
	state->timer_regs[n] = (state->timer_regs[n] & ~mask) | (data & mask);
	// A copy of the reload value is needed because the low half of timer_regs becomes the live
	// count in a cascaded timer.
	if (mask & 0xffff)
		state->timer_reload[n] = uint16_t((state->timer_reload[n] & ~mask) | (data & mask));
	if (mask & 0xffff0000u)
	{
		// A control write with the enable bit set restarts the timer from now, even if it was
		// already running.
		if (data & 0x800000)
		{
			const uint32_t regs = state->timer_regs[n];
			// The rate of overflows, not of steps: a reload value of 0xff00 leaves 256 steps, so
			// the rate is the prescaler's clock over 256. The divisor runs from 1 to 0x10000 and
			// cannot be 0.
			state->timer_hz[n] = double(prescaler_clock[(regs >> 16) & 3]) / double(0x10000 - (regs & 0xffff));
			state->timer_period[n] = attoseconds_t(1e18 / state->timer_hz[n]);
			state->timer_start[n] = timer_current_time(machine);
			// Forgets the old arming, so that gba_timer_schedule below arms the timer afresh with
			// the new period if it has a listener.
			state->timer_armed[n] = 0;
			timer_arm_once(state->tmr_timer[n], attotime_never, n);
		}
		else if (state->timer_armed[n])
		{
			// a stopped timer overflows no more
			state->timer_armed[n] = 0;
			timer_arm_once(state->tmr_timer[n], attotime_never, n);
		}
	}
	gba_timer_schedule(machine, n);
	// The cascade bit just written may have given the timer below a listener or taken one away.
	if (n > 0)
		gba_timer_schedule(machine, n - 1);
}

static uint32_t gba_timer_r(running_machine *machine, int n)
{
	gba_state *state = gba_get_state(machine);
	const uint32_t regs = state->timer_regs[n];
	if (!(regs & 0x800000))
		return regs & 0xffff0000u;
	// A cascaded timer's low half is the count itself, kept up to date by timer_expire.
	if (regs & 0x40000)
		return regs;
	// the counter from the reload value up, one step per prescaler tick
	static const int shift[4] = { 0, 6, 8, 10 };
	// With a reload value of 0xfff0 the count wraps every 16 ticks, so after 20 ticks it is 0xfff0
	// + 20 % 16 = 0xfff4. The shifts must match the divisors in prescaler_clock.
	const uint32_t c = regs & 0xffff;
	const attotime e = attotime_subtract(timer_current_time(machine), state->timer_start[n]);
	const uint64_t ticks = cpu_attotime_to_cycles(state->maincpu, e) >> shift[(regs >> 16) & 3];
	const uint32_t counter = c + uint32_t(ticks % (0x10000 - c));
	return (regs & 0xffff0000u) | (counter & 0xffff);
}

static TIMER_CALLBACK(timer_expire)
{
	gba_state *state = gba_get_state(machine);
	const int n = param;
	// The timer may be armed just for an interrupt or a cascade, so the FIFOs' choice of timer is
	// tested again at the overflow.
	if (n == 0)
	{
		if (!(state->SOUNDCNT_H & 0x0400))
			gba_audio_tick(machine, 0);
		if (!(state->SOUNDCNT_H & 0x4000))
			gba_audio_tick(machine, 1);
	}
	else if (n == 1)
	{
		if (state->SOUNDCNT_H & 0x0400)
			gba_audio_tick(machine, 0);
		if (state->SOUNDCNT_H & 0x4000)
			gba_audio_tick(machine, 1);
	}
	// Carries ripple upwards. A count of 0x0041 becomes 0x0042 and ends the loop; 0xffff wraps,
	// takes its reload value, and steps the next timer if that one cascades too.
	for (int m = n + 1; m < 4; m++)
	{
		uint32_t &regs = state->timer_regs[m];
		if (!(regs & 0x40000))
			break;
		const uint32_t counter = (regs + 1) & 0xffff;
		regs = (regs & 0xffff0000u) | counter;
		if (counter != 0)
			break;
		regs = (regs & 0xffff0000u) | state->timer_reload[m];
	}
	if ((state->timer_regs[n] & 0x400000) && state->IME)
		gba_request_irq(machine, GBA_INT_TM0 << n);
}

/* ----- line timing ----- */

static TIMER_CALLBACK(perform_hbl)
{
	gba_state *state = gba_get_state(machine);
	const int v = video_screen_get_vpos(state->screen);
	// Drawing comes before the HBlank DMA, so the line is drawn from the registers as they were
	// before the DMA changes them.
	if (v < 160)
		gba_draw_scanline(machine, v);
	// Bit 1 marks HBlank until perform_scan clears it at the next line. The interrupt, asked for
	// by bit 4, comes on VBlank lines too.
	state->DISPSTAT |= 2;
	if (state->DISPSTAT & 0x10)
		gba_request_irq(machine, GBA_INT_HBL);
	// HBlank DMA is not started in VBlank
	if (v < 160)
		gba_dma_trigger(machine, 2);
	// One shot a line: perform_scan arms it again for the line it begins.
	timer_arm_once(state->hbl_timer, attotime_never, 0);
}

static TIMER_CALLBACK(perform_scan)
{
	gba_state *state = gba_get_state(machine);
	// Drops the HBlank flag (bit 1) and the line match (bit 2) left from the line before.
	state->DISPSTAT &= ~6u;
	const int v = video_screen_get_vpos(state->screen);
	state->vcount = uint32_t(v);
	if (v >= 160 && v <= 226)
		state->DISPSTAT |= 1;
	else
		state->DISPSTAT &= ~1u;
	// Bits 8-15 hold the line to match. The test is made once, as the line begins, so a setting
	// written in mid-line counts from the next line start on.
	if (v == int((state->DISPSTAT >> 8) & 0xff))
	{
		state->DISPSTAT |= 4;
		if (state->DISPSTAT & 0x20)
			gba_request_irq(machine, GBA_INT_VCNT);
	}
	// Only the first VBlank line, so the interrupt and the DMA come once a frame, after vcount and
	// the flag have been set for whoever reads them.
	if (v == 160)
	{
		if (state->DISPSTAT & 8)
			gba_request_irq(machine, GBA_INT_VBL);
		gba_dma_trigger(machine, 1);
	}
	timer_arm_once(state->hbl_timer, video_screen_get_time_until_pos(state->screen, v, 240), 0);
	timer_arm_once(state->scan_timer, video_screen_get_time_until_pos(state->screen, (v + 1) % GBA_LINES, 0), 0);
}

/* ----- video memory ----- */

// A byte write to palette, video or object memory lands in both bytes of
// its halfword.
static inline void gba_video_memory_w(uint32_t *mem, offs_t offset, uint32_t data, uint32_t mask)
{
	uint32_t word = (mem[offset] & ~mask) | (data & mask);
	switch (mask)
	{
		// Writing 0x5a to byte 1 arrives as mask 0x0000ff00 with data 0x5a00 and leaves 0x5a *
		// 0x0101 = 0x5a5a in the low half, with the high half untouched. Halfword and word writes
		// match none of these masks and keep the plain merge.
		case 0x000000ff: word = (word & 0xffff0000u) | (data & 0xff) * 0x0101; break;
		case 0x0000ff00: word = (word & 0xffff0000u) | ((data >> 8) & 0xff) * 0x0101; break;
		case 0x00ff0000: word = (word & 0x0000ffffu) | ((data >> 16) & 0xff) * 0x01010000u; break;
		case 0xff000000: word = (word & 0x0000ffffu) | ((data >> 24) & 0xff) * 0x01010000u; break;
		default: break;
	}
	mem[offset] = word;
}

// The offset counts 32-bit words, and mem_mask has ones in the bytes being written; the I/O
// handlers below use both in the same sense.
void gba_pram_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	gba_video_memory_w(gba_get_state(space->machine)->gba_pram, offset, data, mem_mask);
}

void gba_vram_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	gba_video_memory_w(gba_get_state(space->machine)->gba_vram, offset, data, mem_mask);
}

void gba_oam_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	gba_video_memory_w(gba_get_state(space->machine)->gba_oam, offset, data, mem_mask);
}

/* ----- I/O register file ----- */

namespace {

enum : uint8_t
{
	IO_READ_ZERO = 0x01,  // reads 0 (still logged)
	IO_WRITE_IGNORE = 0x02,
	IO_LOG_MASKED = 0x04, // a write logs data & mask
	IO_NO_LOG = 0x08
};

// One halfword register: its place in gba_state, as a pointer to member, and how it behaves. A
// null name means no register here: it reads 0, and writes are dropped without a trace.
struct io_half
{
	const char *name;
	// May be null only with both IO_READ_ZERO and IO_WRITE_IGNORE set, because gba_plain_r and
	// gba_plain_w otherwise go through it.
	uint16_t gba_state::*field;
	uint8_t flags;
};

// The plain registers: word index -> low and high half. Words with side
// effects are handled before the table is consulted.
struct io_table
{
	// Covers 0x000 to 0x3ff, so a word offset used as index must stay below 0x100.
	io_half half[0x100][2];

	void set(int address, int hi, const char *name, uint16_t gba_state::*field, uint8_t flags)
	{
		// The shift lets the caller give the word's address or the halfword's, as hi alone picks
		// the half: 0x016 with hi 1 lands in the high half of word 5.
		half[address >> 2][hi] = io_half{ name, field, flags };
	}

	// half() clears the table first, so that entries not set below have a null name.
	io_table() : half()
	{
		set(0x000, 0, "DISPCNT", &gba_state::DISPCNT, 0);
		set(0x000, 1, "Green Swap", &gba_state::GRNSWAP, 0);
		set(0x008, 0, "BG0CNT", &gba_state::BG0CNT, 0);
		set(0x008, 1, "BG1CNT", &gba_state::BG1CNT, 0);
		set(0x00c, 0, "BG2CNT", &gba_state::BG2CNT, 0);
		set(0x00c, 1, "BG3CNT", &gba_state::BG3CNT, 0);
		static const char *const ofs[8] = { "BG0HOFS", "BG0VOFS", "BG1HOFS", "BG1VOFS",
			                                "BG2HOFS", "BG2VOFS", "BG3HOFS", "BG3VOFS" };
		uint16_t gba_state::*const ofsf[8] = { &gba_state::BG0HOFS, &gba_state::BG0VOFS, &gba_state::BG1HOFS,
			                                   &gba_state::BG1VOFS, &gba_state::BG2HOFS, &gba_state::BG2VOFS,
			                                   &gba_state::BG3HOFS, &gba_state::BG3VOFS };
		// Horizontal and vertical offsets alternate, so i & 1 is also the half of the word.
		for (int i = 0; i < 8; i++)
			set(0x010 + 2 * i, i & 1, ofs[i], ofsf[i], IO_READ_ZERO);
		set(0x020, 0, "BG2PA", &gba_state::BG2PA, IO_READ_ZERO);
		set(0x020, 1, "BG2PB", &gba_state::BG2PB, IO_READ_ZERO);
		set(0x024, 0, "BG2PC", &gba_state::BG2PC, IO_READ_ZERO);
		set(0x024, 1, "BG2PD", &gba_state::BG2PD, IO_READ_ZERO);
		set(0x030, 0, "BG3PA", &gba_state::BG3PA, IO_READ_ZERO);
		set(0x030, 1, "BG3PB", &gba_state::BG3PB, IO_READ_ZERO);
		set(0x034, 0, "BG3PC", &gba_state::BG3PC, IO_READ_ZERO);
		set(0x034, 1, "BG3PD", &gba_state::BG3PD, IO_READ_ZERO);
		set(0x040, 0, "WIN0H", &gba_state::WIN0H, IO_READ_ZERO);
		set(0x040, 1, "WIN1H", &gba_state::WIN1H, IO_READ_ZERO);
		set(0x044, 0, "WIN0V", &gba_state::WIN0V, IO_READ_ZERO);
		set(0x044, 1, "WIN1V", &gba_state::WIN1V, IO_READ_ZERO);
		set(0x048, 0, "WININ", &gba_state::WININ, 0);
		set(0x048, 1, "WINOUT", &gba_state::WINOUT, 0);
		set(0x04c, 0, "MOSAIC", &gba_state::MOSAIC, IO_READ_ZERO);
		set(0x050, 0, "BLDCNT", &gba_state::BLDCNT, 0);
		set(0x050, 1, "BLDALPHA", &gba_state::BLDALPHA, IO_READ_ZERO);
		set(0x054, 0, "BLDY", &gba_state::BLDY, IO_READ_ZERO);
		set(0x088, 0, "SOUNDBIAS", &gba_state::SOUNDBIAS, 0);
		set(0x120, 0, "SIOMULTI0", &gba_state::SIOMULTI0, IO_LOG_MASKED);
		set(0x120, 1, "SIOMULTI1", &gba_state::SIOMULTI1, IO_LOG_MASKED);
		set(0x124, 0, "SIOMULTI2", &gba_state::SIOMULTI2, IO_LOG_MASKED);
		set(0x124, 1, "SIOMULTI3", &gba_state::SIOMULTI3, IO_LOG_MASKED);
		set(0x128, 0, "SIOCNT", &gba_state::SIOCNT, IO_LOG_MASKED);
		set(0x128, 1, "SIODATA8", &gba_state::SIODATA8, IO_LOG_MASKED);
		set(0x130, 1, "KEYCNT", &gba_state::KEYCNT, IO_LOG_MASKED);
		set(0x134, 0, "RCNT", &gba_state::RCNT, IO_LOG_MASKED);
		set(0x134, 1, "IR", &gba_state::IR, IO_READ_ZERO | IO_LOG_MASKED);
		set(0x140, 0, "JOYCNT", &gba_state::JOYCNT, IO_LOG_MASKED);
		set(0x158, 0, "JOYSTAT", &gba_state::JOYSTAT, IO_LOG_MASKED);
		set(0x204, 0, "WAITCNT", &gba_state::WAITCNT, IO_LOG_MASKED);
		// the halves that read 0 and take no writes
		static const int unknown[][2] = { { 0x04c, 1 }, { 0x054, 1 }, { 0x058, 0 }, { 0x058, 1 }, { 0x05c, 0 },
			                              { 0x05c, 1 }, { 0x088, 1 }, { 0x140, 1 }, { 0x158, 1 }, { 0x204, 1 } };
		// Entered only so that accesses to them show up in the log.
		for (const auto &u : unknown)
			set(u[0], u[1], "UNKNOWN", nullptr, IO_READ_ZERO | IO_WRITE_IGNORE);
	}
};

const io_table io_regs;

// The Game Boy sound register of each byte lane of 0x060-0x07C (-1 none).
const int8_t sound_lane[8][4] = { { 0, -1, 1, 2 },   { 3, 4, -1, -1 },  { 6, 7, -1, -1 },   { 8, 9, -1, -1 },
	                              { 10, -1, 11, 12 }, { 13, 14, -1, -1 }, { 16, 17, -1, -1 }, { 18, 19, -1, -1 } };

// True if the access touches byte i of the word.
inline bool lane(uint32_t mask, int i) { return ((mask >> (8 * i)) & 0xff) != 0; }

} // anonymous namespace

static uint32_t gba_plain_r(running_machine *machine, gba_state *state, offs_t offset, uint32_t mask)
{
	uint32_t result = 0;
	for (int hi = 0; hi < 2; hi++)
	{
		const io_half &h = io_regs.half[offset][hi];
		// A half outside the mask gives neither value nor trace. A byte read still returns the
		// whole halfword around it.
		if (h.name == nullptr || !(mask & (0xffffu << (16 * hi))))
			continue;
		const uint16_t value = (h.flags & IO_READ_ZERO) ? 0 : state->*h.field;
		gba_io_log(machine, 2, false, 0x4000000 + 4 * offset + 2 * hi, "GBA IO Register Read: %s (%08x) = %04x\n",
		           h.name, unsigned(0x4000000 + 4 * offset + 2 * hi), value);
		result |= uint32_t(value) << (16 * hi);
	}
	return result;
}

// hi: the halfword of the word at offset that is written.
static void gba_log_write(running_machine *machine, int level, const char *name, offs_t offset, int hi, uint32_t value,
                          uint32_t mask)
{
	// The halfword's address picks the once-only trace, so the two halves of a word are traced
	// separately, while the address printed is the word's.
	gba_io_log(machine, level, true, 0x4000000 + 4 * offset + 2 * hi,
	           "GBA IO Register Write: %s (%08x) = %04x (%08x)\n", name, unsigned(0x4000000 + 4 * offset), value,
	           ~mask);
}

static void gba_plain_w(running_machine *machine, gba_state *state, offs_t offset, uint32_t data, uint32_t mask)
{
	for (int hi = 0; hi < 2; hi++)
	{
		const io_half &h = io_regs.half[offset][hi];
		// This half's share of the mask. A byte write to the last byte of a word has mask
		// 0xff000000, so the high half gets 0xff00 and keeps its lower byte.
		const uint16_t hmask = uint16_t(mask >> (16 * hi));
		if (h.name == nullptr || hmask == 0)
			continue;
		const uint16_t value = uint16_t(data >> (16 * hi));
		gba_log_write(machine, 2, h.name, offset, hi, (h.flags & IO_LOG_MASKED) ? (value & hmask) : value, mask);
		if (!(h.flags & IO_WRITE_IGNORE))
			state->*h.field = uint16_t((state->*h.field & ~hmask) | (value & hmask));
	}
}

static __attribute__((noinline)) uint32_t gba_io_other_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	// Handles the words whose reads need more than a stored halfword; what the switch and the DMA
	// range leave over goes to gba_plain_r.
	running_machine *machine = space->machine;
	gba_state *state = gba_get_state(machine);
	const uint32_t address = offset * 4;
	switch (address)
	{
		case 0x028: case 0x02c: case 0x038: case 0x03c:
		{
			static const char *const names[4][2] = { { "BG2X_LSW", "BG2X_MSW" }, { "BG2Y_LSW", "BG2Y_MSW" },
				                                     { "BG3X_LSW", "BG3X_MSW" }, { "BG3Y_LSW", "BG3Y_MSW" } };
			// 0x028 and 0x02c give 0 and 1, 0x038 and 0x03c give 2 and 3. gba_io_w uses the same
			// numbering.
			const int r = (address >> 2 & 1) | (address >= 0x038 ? 2 : 0);
			for (int hi = 0; hi < 2; hi++)
				if (mem_mask & (0xffffu << (16 * hi)))
					gba_io_log(machine, 2, false, 0x4000000 + address + 2 * hi,
					           "GBA IO Register Read: %s (%08x) = %04x\n", names[r][hi],
					           unsigned(0x4000000 + address + 2 * hi), 0);
			return 0;
		}
		case 0x060: case 0x064: case 0x068: case 0x06c: case 0x070: case 0x074: case 0x078: case 0x07c:
		{
			uint32_t result = 0;
			// Row 0 is { 0, -1, 1, 2 }: at 0x060 byte 0 is sound register 0, byte 1 has none and
			// reads 0, and bytes 2 and 3 are registers 1 and 2. Bytes outside the mask are not
			// read from the sound core.
			const int8_t *regs = sound_lane[(address - 0x60) >> 2];
			for (int i = 0; i < 4; i++)
				if (regs[i] >= 0 && lane(mem_mask, i))
					result |= uint32_t(gb_sound_r(space, offs_t(regs[i]))) << (8 * i);
			return result;
		}
		case 0x080:
		{
			uint32_t result = 0;
			if (lane(mem_mask, 0))
				result |= gb_sound_r(space, 20);
			if (lane(mem_mask, 1))
				result |= uint32_t(gb_sound_r(space, 21)) << 8;
			if (mem_mask & 0xffff0000u)
			{
				gba_io_log(machine, 2, false, 0x4000082u, "GBA IO Register Read: SOUNDCNT_H (%08x) = %04x\n",
				           0x4000082u, state->SOUNDCNT_H);
				result |= uint32_t(state->SOUNDCNT_H) << 16;
			}
			return result;
		}
		case 0x084:
			// Asked of the sound core, since SOUNDCNT_X just holds the byte last written.
			return lane(mem_mask, 0) ? gb_sound_r(space, 22) : 0;
		case 0x090: case 0x094: case 0x098: case 0x09c:
		{
			uint32_t result = 0;
			for (int i = 0; i < 4; i++)
				if (lane(mem_mask, i))
					result |= uint32_t(gb_wave_r(space, offs_t(address - 0x90 + i))) << (8 * i);
			return result;
		}
		case 0x100: case 0x104: case 0x108: case 0x10c:
			return gba_timer_r(machine, int((address - 0x100) >> 2));
		case 0x130:
			if (mem_mask & 0xffff)
				return input_port_read_by_tag(machine, "IN0");
			return gba_plain_r(machine, state, offset, mem_mask);
		case 0x150: case 0x154:
		{
			const uint32_t value = address == 0x150 ? state->JOY_RECV : state->JOY_TRANS;
			const char *const names[2][2] = { { "JOY_RECV_LSW", "JOY_RECV_MSW" }, { "JOY_TRANS_LSW", "JOY_TRANS_MSW" } };
			for (int hi = 0; hi < 2; hi++)
				if (mem_mask & (0xffffu << (16 * hi)))
					gba_io_log(machine, 2, false, 0x4000000 + address + 2 * hi,
					           "GBA IO Register Read: %s (%08x) = %04x\n", names[address == 0x154][hi],
					           unsigned(0x4000000 + address + 2 * hi), unsigned((value >> (16 * hi)) & 0xffff));
			return value & mem_mask;
		}
		case 0x208:
			if (mem_mask & 0xffff)
				gba_io_log(machine, 2, false, 0x4000208u, "GBA IO Register Read: IME (%08x) = %04x\n", 0x4000208u,
				           state->IME);
			if (mem_mask & 0xffff0000u)
				gba_io_log(machine, 2, false, 0x400020au, "GBA IO Register Read: UNKNOWN (%08x) = %04x\n", 0x400020au,
				           0);
			return (mem_mask & 0xffff) ? state->IME : 0;
		case 0x300:
			return uint32_t(state->HALTCNT) << 8;
		default:
			break;
	}
	if (address >= 0x0b0 && address <= 0x0dc)
	{
		// Three words a channel: 0x0d4 gives (0xd4 - 0xb0) / 4 = 9, channel 3's source.
		const int reg = int((address - 0xb0) >> 2);
		// The count and control word shows only its top byte, which holds the enable bit that
		// gba_dma_transfer clears when a channel is done.
		return (reg % 3 == 2) ? (state->dma_regs[reg] & 0xff000000u) : state->dma_regs[reg];
	}
	return gba_plain_r(machine, state, offset, mem_mask);
}

// The words a polling loop reads (DISPSTAT/VCOUNT, IE/IF) answer before the
// general routine, which saves and restores the registers of every case.
uint32_t gba_io_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	const gba_state *state = gba_get_state(space->machine);
	// The word is returned whole, whatever mem_mask asks for. gba_quiet_read lets the CPU skip
	// repeated reads of this word and of IE/IF, so neither read may change any state.
	if (offset == 0x004 / 4)
		return (state->DISPSTAT & 0xffff) | (state->vcount << 16);
	if (offset == 0x200 / 4)
	{
		if (__builtin_expect((mem_mask & 0xffff0000u) != 0 && logerror_listening(), 0))
			gba_io_log(space->machine, 2, false, 0x4000202u, "GBA IO Register Read: IF (%08x) = %04x\n", 0x4000202u,
			           state->IF);
		return state->IE | (uint32_t(state->IF) << 16);
	}
	return gba_io_other_r(space, offset, mem_mask);
}

void gba_io_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	gba_state *state = gba_get_state(machine);
	const uint32_t address = offset * 4;
	switch (address)
	{
		case 0x000:
			gba_plain_w(machine, state, offset, data, mem_mask);
			// Worked out from the merged register, so it is right after byte writes too.
			state->windowOn = (state->DISPCNT & 0x6000) != 0;
			return;
		case 0x004:
			state->DISPSTAT = (state->DISPSTAT & ~mem_mask) | (data & mem_mask);
			return;
		case 0x028: case 0x02c: case 0x038: case 0x03c:
		{
			static const char *const names[4][2] = { { "BG2X_LSW", "BG2X_MSW" }, { "BG2Y_LSW", "BG2Y_MSW" },
				                                     { "BG3X_LSW", "BG3X_MSW" }, { "BG3Y_LSW", "BG3Y_MSW" } };
			const int r = (address >> 2 & 1) | (address >= 0x038 ? 2 : 0);
			uint32_t *const fields[4] = { &state->BG2X, &state->BG2Y, &state->BG3X, &state->BG3Y };
			for (int hi = 0; hi < 2; hi++)
				if (mem_mask & (0xffffu << (16 * hi)))
					gba_log_write(machine, 2, names[r][hi], offset, hi, (data >> (16 * hi)) & 0xffff, mem_mask);
			*fields[r] = (*fields[r] & ~mem_mask) | (data & mem_mask);
			// Bit 0 stands for X and bit 1 for Y: a write to BG3Y has r = 3 and sets bit 1 of
			// gfxBG3Changed. The bit is set even if the value stays the same.
			uint8_t &changed = r < 2 ? state->gfxBG2Changed : state->gfxBG3Changed;
			changed |= uint8_t(1 << (r & 1));
			return;
		}
		case 0x050:
			gba_plain_w(machine, state, offset, data, mem_mask);
			state->fxOn = (state->BLDCNT & 0x00c0) != 0;
			return;
		case 0x060: case 0x064: case 0x068: case 0x06c: case 0x070: case 0x074: case 0x078: case 0x07c:
		{
			const int8_t *regs = sound_lane[(address - 0x60) >> 2];
			for (int i = 0; i < 4; i++)
				if (regs[i] >= 0 && lane(mem_mask, i))
					gb_sound_w(space, offs_t(regs[i]), uint8_t(data >> (8 * i)));
			return;
		}
		case 0x080:
			if (lane(mem_mask, 0))
				gb_sound_w(space, 20, uint8_t(data));
			if (lane(mem_mask, 1))
				gb_sound_w(space, 21, uint8_t(data >> 8));
			if (mem_mask & 0xffff0000u)
			{
				gba_log_write(machine, 2, "SOUNDCNT_H", offset, 1, data >> 16, mem_mask);
				state->SOUNDCNT_H = uint16_t(data >> 16);
				// Bits 11 and 15 empty FIFO A and B.
				if (state->SOUNDCNT_H & 0x0800)
					gba_fifo_reset(state, 0);
				if (state->SOUNDCNT_H & 0x8000)
					gba_fifo_reset(state, 1);
				// The FIFOs may have changed timers, so timers 0 and 1 may have gained or lost a
				// listener. SOUNDCNT_H must be stored by now, as gba_timer_feeds reads it.
				gba_timer_schedule(machine, 0);
				gba_timer_schedule(machine, 1);
			}
			return;
		case 0x084:
			if (lane(mem_mask, 0))
			{
				const uint8_t value = uint8_t(data);
				gb_sound_w(space, 22, value);
				// Only switching the sound on empties the FIFOs; setting bit 7 again while it is
				// on keeps the queued samples. The test needs the old value, so SOUNDCNT_X is
				// stored after it.
				if ((value & 0x80) && !(state->SOUNDCNT_X & 0x80))
				{
					gba_fifo_reset(state, 0);
					gba_fifo_reset(state, 1);
				}
				state->SOUNDCNT_X = value;
				// Bit 7 decides whether the FIFOs count as listeners at all.
				gba_timer_schedule(machine, 0);
				gba_timer_schedule(machine, 1);
			}
			return;
		case 0x090: case 0x094: case 0x098: case 0x09c:
			for (int i = 0; i < 4; i++)
				if (lane(mem_mask, i))
					gb_wave_w(space, offs_t(address - 0x90 + i), uint8_t(data >> (8 * i)));
			return;
		case 0x0a0:
			gba_fifo_write(state->fifo_a, state->fifo_a_in, data);
			return;
		case 0x0a4:
			gba_fifo_write(state->fifo_b, state->fifo_b_in, data);
			return;
		case 0x100: case 0x104: case 0x108: case 0x10c:
			gba_timer_w(machine, int((address - 0x100) >> 2), data, mem_mask);
			return;
		case 0x130:
			// The low half is the key input, which is read from the port and takes no writes.
			if (mem_mask & 0xffff0000u)
				gba_plain_w(machine, state, offset, data, mem_mask & 0xffff0000u);
			return;
		case 0x150: case 0x154:
		{
			const char *const names[2][2] = { { "JOY_RECV_LSW", "JOY_RECV_MSW" }, { "JOY_TRANS_LSW", "JOY_TRANS_MSW" } };
			uint32_t &field = address == 0x150 ? state->JOY_RECV : state->JOY_TRANS;
			for (int hi = 0; hi < 2; hi++)
				if (mem_mask & (0xffffu << (16 * hi)))
					gba_log_write(machine, 2, names[address == 0x154][hi], offset, hi,
					              ((data & mem_mask) >> (16 * hi)) & 0xffff, mem_mask);
			field = (field & ~mem_mask) | (data & mem_mask);
			return;
		}
		case 0x200:
			if (mem_mask & 0xffff)
				state->IE = uint16_t((state->IE & ~mem_mask) | (data & mem_mask));
			if (mem_mask & 0xffff0000u)
			{
				const uint16_t value = uint16_t((data & mem_mask) >> 16);
				gba_log_write(machine, 2, "IF", offset, 1, value, mem_mask);
				// Writing a 1 clears a request: with IF at 0x0005, writing 0x0001 leaves 0x0004.
				// The value was masked above, so requests in a byte not written stay.
				state->IF &= uint16_t(~value);
				// The CPU saw only a pulse for the requests left over, so they are checked again
				// 120 CPU cycles from now.
				if (state->IF)
					timer_arm_once(state->irq_timer, cpu_cycles_to_attotime(state->maincpu, 120), 0);
			}
			return;
		case 0x208:
			if (mem_mask & 0xffff)
			{
				gba_log_write(machine, 3, "IME", offset, 0, data & 0xffff, mem_mask);
				state->IME = uint16_t((state->IME & ~mem_mask) | (data & mem_mask));
				// Requests latched while IME was clear have not pulsed the line. The check goes
				// through irq_timer instead of running inside this write, and handle_irq tests IME
				// again.
				if (state->IF)
					timer_arm_once(state->irq_timer, attotime_zero, 0);
			}
			if (mem_mask & 0xffff0000u)
				gba_log_write(machine, 3, "UNKNOWN", offset, 1, data >> 16, mem_mask);
			return;
		case 0x300:
			// Halting takes a write to byte 0x301 without byte 0x300; a write that covers the low
			// byte goes to POSTFLG.
			if ((mem_mask & 0xff) == 0 && (mem_mask & 0xff00))
			{
				state->HALTCNT = uint8_t(data >> 8);
				// an enabled request already waiting ends the halt at once
				if (!(state->IE & state->IF))
					cpu_wait_for_interrupt(state->maincpu);
			}
			else if (mem_mask & 0xff)
			{
				gba_io_log(machine, 2, true, 0x4000300u, "GBA IO Register Write: POSTFLG (%08x) = %02x (%08x)\n",
				           0x4000300u, unsigned(data & 0xff), unsigned(~mem_mask));
				state->POSTFLG = uint8_t(data);
			}
			return;
		default:
			break;
	}
	if (address >= 0x0b0 && address <= 0x0dc)
	{
		gba_dma_w(machine, int((address - 0xb0) >> 2), data, mem_mask);
		return;
	}
	gba_plain_w(machine, state, offset, data, mem_mask);
}

/* ----- palette, BIOS window ----- */

void gba_palette_init(running_machine *machine, const uint8_t *)
{
	// The index is the 15-bit colour itself, with red in bits 0-4, green in 5-9 and blue in 10-14.
	for (int v = 0; v < 32768; v++)
	{
		const int r = v & 0x1f, g = (v >> 5) & 0x1f, b = (v >> 10) & 0x1f;
		// Repeating the top bits below spreads 0-31 over the full 0-255: 31 becomes 0xf8 | 7 =
		// 255, 16 becomes 0x80 | 4 = 132, and 0 stays 0.
		const uint32_t r8 = uint32_t(r << 3 | r >> 2), g8 = uint32_t(g << 3 | g >> 2), b8 = uint32_t(b << 3 | b >> 2);
		palette_set_entry_color(machine->palette, uint32_t(v), 0xff000000u | (r8 << 16) | (g8 << 8) | b8);
	}
}

// The BIOS reads as itself only while code runs from it.
static offs_t gba_bios_direct_update(address_space *space, offs_t address, direct_access_data *)
{
	gba_state *state = gba_get_state(space->machine);
	const uint8_t hidden = address > 0x4000;
	// The bank moves only when execution crosses the boundary, so bios_hidden must agree with the
	// bank pointer at all times. The "bios" region needs contents from 0x4000 on, for they are
	// what reads see while the BIOS is hidden.
	if (hidden != state->bios_hidden)
	{
		state->bios_hidden = hidden;
		memory_set_bankptr(space->machine, "bank1", memory_region_base(space->machine, "bios") + (hidden ? 0x4000 : 0));
	}
	return address;
}

void gba_driver_init(running_machine *machine)
{
	memory_set_direct_update_handler(device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM),
	                                 gba_bios_direct_update);
}

/* ----- start, reset, save state ----- */

static void gba_postload(running_machine *machine, void *)
{
	gba_state *state = gba_get_state(machine);
	// bios_hidden is saved but the bank pointer is not. Without this, gba_bios_direct_update could
	// find the flag unchanged and leave the bank where it was before the load.
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "bios") + (state->bios_hidden ? 0x4000 : 0));
	gba_backup_reattach(machine);
}

// A running timer's period is its prescaler's clock over 1 to 65536 steps:
// a shorter one, armed at the next write of a timer, fired it without end.
static void gba_check(running_machine *machine, void *)
{
	const gba_state *state = gba_get_state(machine);
	// One step at the undivided clock, by the same arithmetic as in gba_timer_w, so the shortest
	// real setting, a reload value of 0xffff, just passes. A period of 0, a timer not started yet,
	// passes too.
	const attoseconds_t shortest = attoseconds_t(1e18 / double(prescaler_clock[0]));
	for (int n = 0; n < 4; n++)
		if (state->timer_period[n] > 0 && state->timer_period[n] < shortest)
			return state_refuse(machine, "the gba's timer period");
}

static void gba_register_state(running_machine *machine, gba_state *state)
{
// #field makes the entry's name from the field's, so renaming a field also renames its entry in
// the saved state.
#define GBA_SAVE(field) \
	state_register_entry(machine, "globals", nullptr, 0, "state->" #field, &state->field, sizeof(state->field), 1, \
	                     __FILE__, __LINE__)
// Needs a true array, because the element count comes from sizeof.
#define GBA_SAVE_ARRAY(field) \
	state_register_entry(machine, "globals", nullptr, 0, "state->" #field, state->field, sizeof(state->field[0]), \
	                     uint32_t(sizeof(state->field) / sizeof(state->field[0])), __FILE__, __LINE__)
	GBA_SAVE(DISPSTAT);
	GBA_SAVE(BG2X); GBA_SAVE(BG2Y); GBA_SAVE(BG3X); GBA_SAVE(BG3Y);
	GBA_SAVE(DISPCNT); GBA_SAVE(GRNSWAP);
	GBA_SAVE(BG0CNT); GBA_SAVE(BG1CNT); GBA_SAVE(BG2CNT); GBA_SAVE(BG3CNT);
	GBA_SAVE(BG0HOFS); GBA_SAVE(BG0VOFS); GBA_SAVE(BG1HOFS); GBA_SAVE(BG1VOFS);
	GBA_SAVE(BG2HOFS); GBA_SAVE(BG2VOFS); GBA_SAVE(BG3HOFS); GBA_SAVE(BG3VOFS);
	GBA_SAVE(BG2PA); GBA_SAVE(BG2PB); GBA_SAVE(BG2PC); GBA_SAVE(BG2PD);
	GBA_SAVE(BG3PA); GBA_SAVE(BG3PB); GBA_SAVE(BG3PC); GBA_SAVE(BG3PD);
	GBA_SAVE(WIN0H); GBA_SAVE(WIN1H); GBA_SAVE(WIN0V); GBA_SAVE(WIN1V); GBA_SAVE(WININ); GBA_SAVE(WINOUT);
	GBA_SAVE(MOSAIC); GBA_SAVE(BLDCNT); GBA_SAVE(BLDALPHA); GBA_SAVE(BLDY);
	GBA_SAVE(SOUNDCNT_X); GBA_SAVE(SOUNDCNT_H); GBA_SAVE(SOUNDBIAS);
	GBA_SAVE(SIOMULTI0); GBA_SAVE(SIOMULTI1); GBA_SAVE(SIOMULTI2); GBA_SAVE(SIOMULTI3);
	GBA_SAVE(SIOCNT); GBA_SAVE(SIODATA8); GBA_SAVE(KEYCNT); GBA_SAVE(RCNT); GBA_SAVE(JOYCNT);
	GBA_SAVE(JOY_RECV); GBA_SAVE(JOY_TRANS); GBA_SAVE(JOYSTAT); GBA_SAVE(IR);
	GBA_SAVE(IE); GBA_SAVE(IF); GBA_SAVE(IME); GBA_SAVE(WAITCNT); GBA_SAVE(POSTFLG); GBA_SAVE(HALTCNT);
	GBA_SAVE(windowOn); GBA_SAVE(fxOn); GBA_SAVE(gfxBG2Changed); GBA_SAVE(gfxBG3Changed);
	GBA_SAVE(gfxBG2X); GBA_SAVE(gfxBG2Y); GBA_SAVE(gfxBG3X); GBA_SAVE(gfxBG3Y);
	GBA_SAVE_ARRAY(dma_regs);
	GBA_SAVE_ARRAY(dma_src); GBA_SAVE_ARRAY(dma_dst); GBA_SAVE_ARRAY(dma_cnt);
	GBA_SAVE_ARRAY(dma_srcadd); GBA_SAVE_ARRAY(dma_dstadd);
	GBA_SAVE_ARRAY(timer_regs); GBA_SAVE_ARRAY(timer_reload);
	GBA_SAVE_ARRAY(gba_sram); GBA_SAVE_ARRAY(gba_eeprom); GBA_SAVE_ARRAY(gba_flash);
	GBA_SAVE(flash_size); GBA_SAVE(flash_state); GBA_SAVE(flash_page); GBA_SAVE(flash_id);
	GBA_SAVE(eeprom_state); GBA_SAVE(eeprom_command); GBA_SAVE(eeprom_count); GBA_SAVE(eeprom_addr);
	GBA_SAVE(eeprom_bits); GBA_SAVE(eep_data); GBA_SAVE(nvsize); GBA_SAVE(nvtype);
	GBA_SAVE_ARRAY(timer_hz);
	GBA_SAVE(fifo_a_ptr); GBA_SAVE(fifo_b_ptr); GBA_SAVE(fifo_a_in); GBA_SAVE(fifo_b_in);
	GBA_SAVE_ARRAY(fifo_a); GBA_SAVE_ARRAY(fifo_b);
	for (int i = 0; i < 4; i++)
	{
		// The two parts of a start time are entered separately, with the timer's number to tell
		// the entries apart.
		state_register_entry(machine, "globals", nullptr, uint32_t(i), "state->timer_start.seconds",
		                     &state->timer_start[i].seconds, sizeof(seconds_t), 1, __FILE__, __LINE__);
		state_register_entry(machine, "globals", nullptr, uint32_t(i), "state->timer_start.attoseconds",
		                     &state->timer_start[i].attoseconds, sizeof(attoseconds_t), 1, __FILE__, __LINE__);
		// a running timer's count subtracts it from now
		timer_state_require_time(machine, state->timer_start[i], "the gba's timer start");
	}
	GBA_SAVE_ARRAY(timer_period); GBA_SAVE_ARRAY(timer_armed);
	GBA_SAVE(bios_hidden); GBA_SAVE(vcount);
#undef GBA_SAVE
#undef GBA_SAVE_ARRAY
	// the cartridge decides the backup: its size masks and clears the flash
	// and is the battery file's length
	state_require_match(machine, state->flash_size, "the gba's flash size");
	state_require_match(machine, state->nvsize, "the gba's backup size");
	state_require_match(machine, state->nvtype, "the gba's backup type");
	// a channel's count is its register's 16 bits (0: the channel's most);
	// the FIFOs' read positions index their 17 slots (17: empty, from the start)
	state_require_range(machine, state->dma_cnt, 0, 0xffff, "the gba's DMA count");
	state_require_range(machine, state->fifo_a_ptr, 0, 17, "the gba's FIFO A position");
	state_require_range(machine, state->fifo_b_ptr, 0, 17, "the gba's FIFO B position");
	state_register_check_callback(machine, gba_check, nullptr);
	state_register_postload_callback(machine, gba_postload, nullptr);
}

// Reads a polling loop may skip: DISPSTAT/VCOUNT, and IE/IF unless IF
// reads are logged. Timers change them, between the CPU's slices; the CPU
// only by writing.
static bool gba_quiet_read(running_device *, uint32_t address)
{
	// Rounded down to the word, so byte and halfword reads of either half count as well.
	const uint32_t word = address & ~3u;
	return word == 0x4000004 || (word == 0x4000200 && !logerror_listening());
}

void gba_machine_start(running_machine *machine)
{
	gba_state *state = gba_get_state(machine);
	add_exit_callback(machine, gba_machine_stop);
	state->maincpu = machine_find_device(machine, "maincpu");
	arm7_set_quiet_reads(state->maincpu, gba_quiet_read);
	state->screen = machine_find_device(machine, "gbalcd");
	// The order matters: FIFO A uses dac[0] and dac[1], FIFO B dac[2] and dac[3].
	static const char *const dacs[4] = { "direct_a_left", "direct_a_right", "direct_b_left", "direct_b_right" };
	for (int i = 0; i < 4; i++)
		state->dac[i] = machine_find_device(machine, dacs[i]);
	state->program = device_get_space(state->maincpu, ADDRESS_SPACE_PROGRAM);

	state->scan_timer = timer_alloc(machine, perform_scan, nullptr, __FILE__, __LINE__, "perform_scan");
	state->hbl_timer = timer_alloc(machine, perform_hbl, nullptr, __FILE__, __LINE__, "perform_hbl");
	// Begins the chain at the top of a frame; from then on perform_scan arms itself and
	// perform_hbl.
	timer_arm_once(state->scan_timer, video_screen_get_time_until_pos(state->screen, 0, 0), 0);
	for (int i = 0; i < 4; i++)
	{
		state->dma_timer[i] = timer_alloc(machine, dma_complete, nullptr, __FILE__, __LINE__, "dma_complete");
		timer_arm_once(state->dma_timer[i], attotime_never, i);
		state->tmr_timer[i] = timer_alloc(machine, timer_expire, nullptr, __FILE__, __LINE__, "timer_expire");
		timer_arm_once(state->tmr_timer[i], attotime_never, i);
		// The callbacks use the parameter as an array index, so a loaded state must not bring one
		// outside 0 to 3.
		timer_state_require_param(state->dma_timer[i], 0, 3, "the gba DMA timer's channel");
		timer_state_require_param(state->tmr_timer[i], 0, 3, "the gba timer's number");
	}
	state->irq_timer = timer_alloc(machine, handle_irq, nullptr, __FILE__, __LINE__, "handle_irq");
	timer_arm_once(state->irq_timer, attotime_never, 0);
	state->bios_hidden = 0;
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "bios"));
	gba_register_state(machine, state);
}

void gba_machine_reset(running_machine *machine)
{
	gba_state *state = gba_get_state(machine);
	state->DISPSTAT = 0;
	state->SOUNDBIAS = 0x200;
	state->flash_state = 0;
	state->eeprom_state = 0;
	state->SIOMULTI0 = state->SIOMULTI1 = state->SIOMULTI2 = state->SIOMULTI3 = 0xffff;
	state->KEYCNT = 0x3ff;
	state->RCNT = 0x8000;
	state->JOYSTAT = 2;
	state->windowOn = state->fxOn = 0;
	state->gfxBG2Changed = state->gfxBG3Changed = 0;
	state->gfxBG2X = state->gfxBG2Y = state->gfxBG3X = state->gfxBG3Y = 0;
	state->vcount = uint32_t(video_screen_get_vpos(state->screen));
	timer_arm_once(state->scan_timer, video_screen_get_time_until_pos(state->screen, 0, 0), 0);
	timer_arm_once(state->hbl_timer, attotime_never, 0);
	for (int i = 0; i < 4; i++)
		timer_arm_once(state->dma_timer[i], attotime_never, i);
	// Also gives the FIFO positions their starting value of 17, which gba_machine_start does not
	// set.
	gba_fifo_reset(state, 0);
	gba_fifo_reset(state, 1);
}
