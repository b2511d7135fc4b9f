// sh2comn.cpp - the SH-1/SH-2 on-chip part: interrupt controller, division
// unit, free-running timer, DMA controller and the register area.
//
// The register file holds 128 big-endian-packed words (the byte at the
// lowest address in bits 31-24). FRC, OCRA/OCRB and ICR live in the state
// record; the counter is brought up to date from the CPU's total cycles only
// when it is read, written, captured or an event fires.
#include "emu/cpu/sh2/sh2.h"

#include "emu/addrmap.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpuexec.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <cstddef>
#include <cstring>

namespace {

// Word offsets in the register file.
enum : uint32_t
{
	// Each value is a byte offset divided by four: W_TIER = 0x04 is the word at 0xFFFFFE10,
	// counting from 0xFFFFFE00. Channel 1 of the DMA controller uses the channel 0 offsets plus 4,
	// so its CHCR is word 0x67.
	W_TIER = 0x04, W_OCR = 0x05, W_FICR = 0x06, W_IPRB = 0x18, W_VCRB = 0x19, W_VCRD = 0x1A,
	W_ICR = 0x38, W_VCRWDT = 0x39, W_DVSR = 0x40, W_DVDNT = 0x41, W_DVCR = 0x42, W_VCRDIV = 0x43, W_DVDNTH = 0x44,
	W_DVDNTL = 0x45, W_DVDNTH_M = 0x46, W_DVDNTL_M = 0x47, W_SAR0 = 0x60, W_DAR0 = 0x61, W_TCR0 = 0x62,
	W_CHCR0 = 0x63, W_VCRDMA0 = 0x68, W_VCRDMA1 = 0x6A, W_DMAOR = 0x6C, W_BCR1 = 0x78
};

// FTCSR flags within the TIER/FTCSR/FRC word.
constexpr uint32_t ICF = 0x00800000, OCFA = 0x00080000, OCFB = 0x00040000, OVF = 0x00020000, CCLRA = 0x00010000;
// These four flags are set by the timer code, and a program may only clear them. CCLRA shares
// their byte but is an ordinary read/write bit, so it stays out of the mask.
constexpr uint32_t FRT_FLAGS = ICF | OCFA | OCFB | OVF;
constexpr uint32_t CHCR_IE = 4, CHCR_TE = 2, CHCR_DE = 1;
constexpr uint32_t DMAOR_DME = 1, DMAOR_NMIF = 2, DMAOR_AE = 4;
constexpr uint32_t DVCR_OVF = 0x00010000;

// The reference reaches the stored word directly, with none of the side effects of
// sh2_onchip_write. That is how the timer, DMA and divider code can set flags which a program's
// write could only clear.
inline uint32_t &reg(sh2_state *s, uint32_t w) { return s->onchip_regs[w]; }

// Bits of old among mask stay set only if the merged value keeps them.
inline uint32_t clear_only(uint32_t merged, uint32_t old, uint32_t bits)
{
	// With OCFA set in old and both OCFA and OCFB written as ones, only OCFA survives, as OCFB was
	// not set before. Writing a zero to OCFA clears it. Bits outside the mask take the merged
	// value.
	return (merged & ~bits) | (merged & old & bits);
}

// The clock select is bits 8-9 of the OCR word: 8, 32 or 128 CPU cycles for each count. A result
// of 0 means the external clock, which callers must test for first, since as a shift it would mean
// one count per cycle.
int frt_shift(const sh2_state *s)
{
	static const int shifts[4] = { 3, 5, 7, 0 };
	return shifts[(s->onchip_regs[W_OCR] >> 8) & 3];
}

// Causes of the FRT's and DMA's log lines (each said once); a cancel's are
// a channel's own.
enum { SAID_EXTERNAL_CLOCK = 0, SAID_CAPTURE = 1, SAID_BAD_INCREMENT = 2, SAID_CANCELLED = 3, SAID_CUT = 5 };

const char *tag_of(const sh2_state *s) { return dynstr_text(&s->device->tag); }

void frt_sync(sh2_state *s)
{
	const uint64_t now = cpu_cycles_total(s->device);
	const int d = frt_shift(s);
	if (d != 0)
		s->frc = uint16_t(s->frc + ((now - s->frc_sync_cycles) >> d));
	// The sync point moves even under the external clock, where FRC stands still, so that time is
	// not added to the counter later.
	s->frc_sync_cycles = now;
}

// Finds the nearest event whose flag is still clear and arms the timer for it. FRC must be current
// on entry, because the sync point is moved to the present here without advancing the counter.
void frt_schedule(sh2_state *s)
{
	// Disarmed first because two paths below return without arming, and an old expiry must not
	// survive them.
	timer_arm_once(s->frt_timer, attotime_never, 0);
	const uint32_t csr = reg(s, W_TIER);
	// Marks that nothing is wanted. It lies above every real distance, the largest being 0x10000
	// for an overflow from FRC = 0.
	uint32_t delta = 0xFFFFF;
	// The subtraction wraps at sixteen bits, so a compare value below the counter is reached after
	// the wrap: OCRA 0x0010 with FRC 0xFFF0 is 0x20 counts away.
	if ((csr & OCFA) == 0)
		delta = uint16_t(s->ocra - s->frc);
	if ((csr & OCFB) == 0 && (s->ocra <= s->ocrb || (csr & CCLRA) == 0))
	{
		const uint32_t d = uint16_t(s->ocrb - s->frc);
		if (d < delta)
			delta = d;
	}
	if ((csr & (OVF | CCLRA)) == 0)
	{
		const uint32_t d = 0x10000 - s->frc;
		if (d < delta)
			delta = d;
	}
	if (delta == 0xFFFFF)
		return;
	const int shift = frt_shift(s);
	if (shift == 0)
	{
		logerror_once(s->said, SAID_EXTERNAL_CLOCK, "SH2.%s: Timer event in %d cycles of external clock", tag_of(s),
		              int(delta));
		return;
	}
	// The counter and the timer must start from the same moment, so that frt_event finds FRC
	// exactly on the value waited for. From FRC 0 to OCRA 0x100 at shift 3 is 2048 cycles.
	s->frc_sync_cycles = cpu_cycles_total(s->device);
	timer_arm_once(s->frt_timer, cpu_cycles_to_attotime(s->device, uint64_t(delta) << shift), 0);
}

// Handles one expiry: the counter is brought up to date, the flags of whatever it has landed on
// are set, the interrupt is worked out again and the next event is armed. Several flags may be set
// at once when the compare values are equal.
void frt_event(running_machine *, void *ptr, int32_t)
{
	sh2_state *s = static_cast<sh2_state *>(ptr);
	frt_sync(s);
	uint32_t &csr = reg(s, W_TIER);
	if (s->frc == s->ocrb)
		csr |= OCFB;
	if (s->frc == 0)
		csr |= OVF;
	if (s->frc == s->ocra)
	{
		csr |= OCFA;
		// The clear comes after the test for zero, otherwise a compare match on A would also be
		// taken for an overflow.
		if (csr & CCLRA)
			s->frc = 0;
	}
	sh2_recalc_onchip_irq(s);
	frt_schedule(s);
}

/* ----- DMA ----- */

// The end, once the transfer's time has passed: TE, and the channel's
// interrupt by IE.
void dma_end(running_machine *, void *ptr)
{
	sh2_dma_channel *c = static_cast<sh2_dma_channel *>(ptr);
	sh2_state *s = c->s;
	// TE is both the interrupt's cause and a lock: dma_check will not start the channel again
	// until the program has cleared it.
	reg(s, W_CHCR0 + 4 * c->n) |= CHCR_TE;
	sh2_recalc_onchip_irq(s);
}

uint32_t dma_read(address_space *p, int ts, uint32_t a)
{
	switch (ts)
	{
		case 0:  return memory_read_byte_32be(p, a);
		case 1:  return memory_read_word_32be(p, a);
		default: return memory_read_dword_32be(p, a);
	}
}

void dma_write(address_space *p, int ts, uint32_t a, uint32_t v)
{
	switch (ts)
	{
		case 0:  memory_write_byte_32be(p, a, uint8_t(v)); break;
		case 1:  memory_write_word_32be(p, a, uint16_t(v)); break;
		default: memory_write_dword_32be(p, a, v); break;
	}
}

// Moves the next k of channel n's units from its addresses, moving them on.
// Sixteen-byte blocks move one for each four units counted (a count's last
// one to three units move nothing).
void dma_transfer(sh2_state *s, int n, uint32_t k)
{
	// The copy made at the start is used, not the register, so a program that rewrites CHCR during
	// the transfer does not change its modes. As an example, 0x5400 gives dm 1, sm 1 and ts 1:
	// words, with both addresses counting up.
	const uint32_t chcr = s->dma_chcr[n];
	const int dm = (chcr >> 14) & 3, sm = (chcr >> 12) & 3, ts = (chcr >> 10) & 3;
	address_space *p = s->program;
	uint32_t src = s->dma_source[n], dst = s->dma_destination[n];
	if (ts == 3)
	{
		const uint32_t left = s->dma_left[n];
		// Counting block boundaries crossed makes the total independent of how the transfer is
		// sliced. With 10 units left and k = 3 this is 10/4 - 7/4 = 1 block. It relies on dma_left
		// still holding the count from before this slice.
		for (uint32_t b = left / 4 - (left - k) / 4; b != 0; b--)
		{
			// A decreasing destination moves before the block is stored, an increasing one after
			// it. In the other mode each block goes to the same sixteen bytes.
			if (dm == 2)
				dst -= 16;
			for (uint32_t i = 0; i < 4; i++)
			{
				uint32_t v = memory_read_dword_32be(p, src + 4 * i);
				if (s->dma_data_hook != nullptr)
					v = s->dma_data_hook(src, dst, v, 3);
				memory_write_dword_32be(p, dst + 4 * i, v);
			}
			if (dm == 1)
				dst += 16;
			src += 16;
		}
	}
	else
	{
		static const uint32_t keep[3] = { 0xFF, 0xFFFF, 0xFFFFFFFF };
		sh_dma_units(src, dst, uint32_t(sm), uint32_t(dm), 1u << ts, k, [s, p, ts](uint32_t from, uint32_t to) {
			uint32_t v = dma_read(p, ts, from);
			if (s->dma_data_hook != nullptr)
				v = s->dma_data_hook(from, to, v, ts) & keep[ts];
			dma_write(p, ts, to, v);
		});
	}
	// The next slice continues from these addresses. They are part of the saved state, so a loaded
	// state can resume in the middle of a transfer.
	s->dma_source[n] = src;
	s->dma_destination[n] = dst;
}

bool dma_step(running_machine *, void *ptr, uint32_t *units)
{
	sh2_dma_channel *c = static_cast<sh2_dma_channel *>(ptr);
	return sh_dma_slice(c->s->dma_left[c->n], units, [c](uint32_t k) { dma_transfer(c->s, c->n, k); });
}

// Starts a channel when DE and DME are both set, the registers copied; the
// transfer runs on the CPU's time. Cleared, a channel under way stops.
void dma_check(sh2_state *s, int n)
{
	// Called after a write to CHCR or DMAOR, with the new value already in the register file. It
	// therefore decides from the present bits alone whether to start, leave or stop the channel.
	const uint32_t chcr = reg(s, W_CHCR0 + 4 * n);
	if ((chcr & CHCR_DE) && (reg(s, W_DMAOR) & DMAOR_DME))
	{
		// A write that leaves both enables set must not restart a running transfer from its first
		// address, nor repeat a finished one whose TE is still set.
		if (sh2_dma_busy(s, n) || (chcr & CHCR_TE))
			return;
		const int dm = (chcr >> 14) & 3, sm = (chcr >> 12) & 3, ts = (chcr >> 10) & 3;
		if (sm == 3 || dm == 3)
		{
			logerror_once(s->said, SAID_BAD_INCREMENT, "SH2: DMA: bad increment values (%d, %d, %d, %04x)\n", dm, sm, ts,
			              chcr);
			return;
		}
		// The masks drop address bits 27-29 and align to the unit, with sixteen-byte blocks
		// aligned to four. For words, 0x26001003 becomes 0x06001002.
		static const uint32_t masks[4] = { 0xC7FFFFFF, 0xC7FFFFFE, 0xC7FFFFFC, 0xC7FFFFFC };
		const uint32_t count = reg(s, W_TCR0 + 4 * n);
		s->dma_source[n] = reg(s, W_SAR0 + 4 * n) & masks[ts];
		s->dma_destination[n] = reg(s, W_DAR0 + 4 * n) & masks[ts];
		// A count of zero stands for the full 24-bit range, 16,777,216 units.
		s->dma_left[n] = count != 0 ? count : 0x1000000;
		s->dma_chcr[n] = chcr;
		sh_dma_channel_start(&s->dma[n].job, s->device);
	}
	else if (sh2_dma_busy(s, n))
	{
		// A job still working has units left to move. Otherwise the data has all gone and only the
		// end of the transfer's time was awaited, hence the two messages.
		if (devjob_working(&s->dma[n].job))
			logerror_once(s->said, SAID_CUT + n, "SH2: DMA %d cancelled with %u units not transferred\n", n,
			              unsigned(s->dma_left[n]));
		else
			logerror_once(s->said, SAID_CANCELLED + n, "SH2: DMA %d cancelled in-flight\n", n);
		// The job must not go on to dma_end, which would set TE for a transfer the program has
		// stopped.
		devjob_cancel(&s->dma[n].job);
		s->dma_left[n] = 0;
	}
}

/* ----- division unit ----- */

void divide_overflow(sh2_state *s)
{
	reg(s, W_DVCR) |= DVCR_OVF;
	reg(s, W_DVDNTL) = reg(s, W_DVDNTH) = 0x7FFFFFFF;
	sh2_recalc_onchip_irq(s);
}

// The 32-bit and 64-bit dividends; INT_MIN by -1 overflows like the others.
void divide32(sh2_state *s)
{
	const int32_t a = int32_t(reg(s, W_DVDNT)), b = int32_t(reg(s, W_DVSR));
	// Both cases have to be caught before the division, as they are undefined in C++ and can trap
	// on the host.
	if (b == 0 || (a == INT32_MIN && b == -1))
	{
		divide_overflow(s);
		return;
	}
	// Division truncates toward zero and the remainder takes the dividend's sign: -7 by 2 leaves
	// -3 in DVDNTL and -1 in DVDNTH.
	reg(s, W_DVDNTL) = uint32_t(a / b);
	reg(s, W_DVDNTH) = uint32_t(a % b);
}

void divide64(sh2_state *s)
{
	// The high half is widened before the shift, and the join is done unsigned so that the low
	// half is not sign-extended over it.
	const int64_t a = int64_t(uint64_t(reg(s, W_DVDNTH)) << 32 | reg(s, W_DVDNTL));
	const int64_t b = int32_t(reg(s, W_DVSR));
	if (b == 0 || (a == INT64_MIN && b == -1))
	{
		divide_overflow(s);
		return;
	}
	const int64_t q = a / b;
	// The quotient has to fit a signed 32-bit register. A dividend of 0x100000000 by 2 gives
	// 0x80000000 and overflows, while by 4 it gives 0x40000000 and is stored.
	if (q != int64_t(int32_t(q)))
	{
		divide_overflow(s);
		return;
	}
	reg(s, W_DVDNTL) = uint32_t(q);
	reg(s, W_DVDNTH) = uint32_t(a % b);
}

/* ----- save state ----- */

void onchip_postload(running_machine *, void *param) { sh2_onchip_postload(static_cast<sh2_state *>(param)); }

} // namespace

// After a load the counter is caught up with the CPU's cycles, and the timer is then armed from
// the loaded FRC, compare values and flags. The sync has to come first, as frt_schedule expects a
// current FRC.
void sh2_onchip_postload(sh2_state *s)
{
	frt_sync(s);
	frt_schedule(s);
}

// The register area repeats every 512 bytes over its range, because the handlers keep only seven
// bits of the word offset.
ADDRESS_MAP_START(sh2_internal_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x40000000, 0xbfffffff) AM_READ(sh2_internal_a5)
	AM_RANGE(0xe0000000, 0xffffffff) AM_READWRITE(sh2_internal_r, sh2_internal_w)
ADDRESS_MAP_END

void sh2_onchip_init(sh2_state *s, running_device *device, cpu_irq_callback irq_ack_callback)
{
	running_machine *machine = device->machine;
	s->frt_timer = timer_alloc(machine, frt_event, s, __FILE__, __LINE__, "sh2_timer_callback");
	timer_arm_once(s->frt_timer, attotime_never, 0);
	for (int n = 0; n < 2; n++)
		sh_dma_channel_init(s->dma[n], s, n, device, dma_step, dma_end);
	// The array comes from the machine's resource pool, so nothing here frees it. Reset clears it
	// again but keeps the same pointer, which the save registration below relies on.
	s->onchip_regs = resource_pool_alloc_array_clear<uint32_t>(machine, SH2_ONCHIP_WORDS, __FILE__, __LINE__);
	const sh2_config *conf = static_cast<const sh2_config *>(device->baseconfig->static_config);
	// A device without a static configuration runs as the master and has no DMA data hook.
	s->slave_mode = conf != nullptr ? conf->is_slave : 0;
	s->dma_data_hook = conf != nullptr ? conf->dma_hook : nullptr;
	s->irq_ack_callback = irq_ack_callback;
	s->device = device;
	s->program = s->internal_space = device_get_space(device, ADDRESS_SPACE_PROGRAM);

	// The registers, then the interrupt inputs, the FRT, the DMA transfers
	// under way (each channel's job saves itself) and the register file: a
	// loaded state goes on from them.
	static const cpu_save_row rows[] = {
		{ "sh2->pc", offsetof(sh2_state, pc), 4, 1 },
		{ "sh2->r[15]", offsetof(sh2_state, r) + 60, 4, 1 },
		{ "sh2->sr", offsetof(sh2_state, sr), 4, 1 },
		{ "sh2->pr", offsetof(sh2_state, pr), 4, 1 },
		{ "sh2->gbr", offsetof(sh2_state, gbr), 4, 1 },
		{ "sh2->vbr", offsetof(sh2_state, vbr), 4, 1 },
		{ "sh2->mach", offsetof(sh2_state, mach), 4, 1 },
		{ "sh2->macl", offsetof(sh2_state, macl), 4, 1 },
	};
	// then "sh2->r[ 0]" to "sh2->r[14]", a key each
	static const cpu_save_row rest[] = {
		{ "sh2->ea", offsetof(sh2_state, ea), 4, 1 },
		{ "sh2->pending_lines", offsetof(sh2_state, pending_lines), 4, 1 },
		{ "sh2->nmi_pending", offsetof(sh2_state, nmi_pending), 4, 1 },
		{ "sh2->line_state", offsetof(sh2_state, line_state), 1, 17 },
		{ "sh2->nmi_state", offsetof(sh2_state, nmi_state), 1, 1 },
		{ "sh2->frc", offsetof(sh2_state, frc), 2, 1 },
		{ "sh2->ocra", offsetof(sh2_state, ocra), 2, 1 },
		{ "sh2->ocrb", offsetof(sh2_state, ocrb), 2, 1 },
		{ "sh2->icr", offsetof(sh2_state, icr), 2, 1 },
		{ "sh2->frc_sync_cycles", offsetof(sh2_state, frc_sync_cycles), 8, 1 },
		{ "sh2->capture_input", offsetof(sh2_state, capture_input), 4, 1 },
		{ "sh2->onchip_irq_level", offsetof(sh2_state, onchip_irq_level), 4, 1 },
		{ "sh2->onchip_irq_vector", offsetof(sh2_state, onchip_irq_vector), 4, 1 },
		{ "sh2->dma_source", offsetof(sh2_state, dma_source), 4, 2 },
		{ "sh2->dma_destination", offsetof(sh2_state, dma_destination), 4, 2 },
		{ "sh2->dma_left", offsetof(sh2_state, dma_left), 4, 2 },
		{ "sh2->dma_chcr", offsetof(sh2_state, dma_chcr), 4, 2 },
	};
	cpu_core_register_save(device, s, rows);
	cpu_core_register_save_elements(device, s, "sh2->r", offsetof(sh2_state, r), 4, 0, 15);
	cpu_core_register_save(device, s, rest);
	const cpu_save_row file[] = { { "sh2->onchip_regs", 0, 4, SH2_ONCHIP_WORDS } };
	cpu_core_register_save(device, s->onchip_regs, file);
	// The upper limit is the count dma_check uses for a zero TCR, so each value a running channel
	// can hold is accepted.
	for (uint32_t &left : s->dma_left)
		cpu_core_require_range(device, left, 0, 0x1000000, "DMA units left");
	state_register_postload_callback(machine, onchip_postload, s);
}

void sh2_onchip_reset(sh2_state *s)
{
	// Starts the log of unmapped writes afresh, so each such word is reported once more after a
	// reset.
	s->unmapped_said[0] = s->unmapped_said[1] = log_once{};
	s->prev_pc = s->pc = s->pr = s->sr = s->gbr = s->vbr = s->mach = s->macl = 0;
	std::memset(s->r, 0, sizeof(s->r));
	s->ea = 0;
	s->pending_lines = 0;
	s->exception_target = s->exception_sr = 0;
	std::memset(s->line_state, 0, sizeof(s->line_state));
	s->frc = s->ocra = s->ocrb = s->icr = 0;
	s->frc_sync_cycles = 0;
	s->capture_input = 0;
	s->onchip_irq_vector = 0;
	// A timer or transfer left going would set FRT flags or TE in the cleared
	// registers.
	timer_arm_once(s->frt_timer, attotime_never, 0);
	for (int n = 0; n < 2; n++)
	{
		devjob_cancel(&s->dma[n].job);
		s->dma_left[n] = 0;
	}
	std::memset(s->onchip_regs, 0, SH2_ONCHIP_WORDS * sizeof(uint32_t));
	// The counter starts from the present. With the sync point left at zero, the first sync would
	// add all the cycles the CPU has run so far.
	s->frc_sync_cycles = cpu_cycles_total(s->device);
	// The interrupt mask is 15, so only an NMI gets through until the program lowers it.
	s->sr = 0x000000F0;
	s->onchip_irq_level = -1;
}

/* ----- interrupts ----- */

void sh2_recalc_onchip_irq(sh2_state *s)
{
	const uint32_t *w = s->onchip_regs;
	int level = 0, vector = -1;
	// The enables in bits 24-31 sit in the same positions as their flags in bits 16-23, so one AND
	// leaves the enabled causes: 0x0808 in the upper half gives 0x08, compare match A.
	const uint32_t f = (w[W_TIER] >> 16) & (w[W_TIER] >> 24) & 0xFF;
	const int frt_level = (w[W_IPRB] >> 24) & 0xF;
	if ((f & 0x8E) != 0 && frt_level != 0)
	{
		level = frt_level;
		// One vector is chosen for all the pending timer causes: capture first, then either
		// compare match, then overflow.
		if (f & 0x80)
			vector = (w[W_VCRB] >> 8) & 0x7F;
		else if (f & 0x0C)
			vector = w[W_VCRB] & 0x7F;
		else
			vector = (w[W_VCRD] >> 24) & 0x7F;
	}
	const int dma_level = (w[W_ICR] >> 8) & 0xF;
	// The level must be strictly higher, so at equal levels the timer wins over the DMA controller
	// and channel 0 over channel 1.
	for (int n = 0; n < 2; n++)
		if ((w[W_CHCR0 + 4 * n] & (CHCR_IE | CHCR_TE)) == (CHCR_IE | CHCR_TE) && dma_level > level)
		{
			level = dma_level;
			vector = (w[W_VCRDMA0 + 2 * n] >> 24) & 0x7F;
		}
	// With no cause pending the level is 0, which never exceeds the mask in SR, so the vector of
	// -1 is not used.
	s->onchip_irq_level = level;
	s->onchip_irq_vector = vector;
}

// Chooses the vector, reads the handler's address and raises the mask. It leaves the target and
// the old SR in the state for the caller's code, which does the stacking and the jump. Level 16
// means NMI and skips the mask test.
void sh2_enter_exception(sh2_state *s, const char *, int level)
{
	int vector;
	if (level == 16)
		vector = 11;
	else
	{
		if (level <= int((s->sr >> 4) & 15))
			return;
		// When an external line and an on-chip source have the same level, the on-chip vector is
		// taken and the acknowledge callback is not called.
		if (level == s->onchip_irq_level)
			vector = s->onchip_irq_vector;
		else if (s->onchip_regs[W_ICR] & 0x00010000)
			vector = s->irq_ack_callback(s->device, level);
		else
		{
			// The callback is still called so that the board sees the acknowledge, but its answer
			// is dropped. The vector comes from the level: 15 gives 71, 6 gives 67 and 1 gives 64.
			s->irq_ack_callback(s->device, level);
			vector = 64 + level / 2;
		}
	}
	// With VBR 0x06000000 and vector 71 the table entry is at 0x0600011C.
	const uint32_t a = s->vbr + 4 * uint32_t(vector);
	uint32_t target;
	if (a >= 0xE0000000)
		target = sh2_onchip_read(s, (a & 0x1FC) / 4, 0xFFFFFFFF);
	else if (a >= 0xC0000000)
		target = memory_read_dword_32be(s->program, a);
	else if (a >= 0x40000000)
		target = 0xA5A5A5A5;
	else
		target = memory_read_dword_32be(s->program, a & 0xC7FFFFFF);
	// Clearing bits 27-29 also means a real target can never equal 0xFFFFFFFF, the value that
	// stands for no exception.
	s->exception_target = target & 0xC7FFFFFF;
	s->exception_sr = s->sr;
	// NMI needs its own case: 16 << 4 is 0x100, which falls outside the four mask bits.
	if (level == 16)
		s->sr |= 0xF0;
	else
		s->sr = (s->sr & ~0xF0u) | (uint32_t(level) << 4);
}

void sh2_check_irqs(sh2_state *s)
{
	// The NMI was already entered when its line changed, so its target and saved SR must be kept.
	// Ordinary interrupts wait for the next check.
	if (s->nmi_pending)
	{
		s->nmi_pending = 0;
		return;
	}
	s->exception_target = 0xFFFFFFFF;
	const uint32_t lines = s->pending_lines & 0xFFFF;
	int level = lines != 0 ? 31 - __builtin_clz(lines) : -1;
	if (s->onchip_irq_level != -1 && s->onchip_irq_level > level)
		level = s->onchip_irq_level;
	if (level >= 0)
		sh2_enter_exception(s, "cfunc_checkirqs", level);
}

void sh2_set_irq_line(sh2_state *s, int line, int level)
{
	if (line == SH2_NMI_LINE)
	{
		// NMI acts on the change of its line, so holding the line or repeating the same level does
		// not enter it again.
		if (s->nmi_state == level)
			return;
		s->nmi_state = int8_t(level);
		if (level != 0)
		{
			sh2_enter_exception(s, "Set IRQ line", 16);
			s->nmi_pending = 1;
		}
		return;
	}
	// The range test has to come before the array is indexed. A line's pending bit stays set until
	// the line is released; taking the interrupt does not clear it.
	if (line < 0 || line > 16 || s->line_state[line] == level)
		return;
	s->line_state[line] = int8_t(level);
	if (level != 0)
		s->pending_lines |= 1u << line;
	else
		s->pending_lines &= ~(1u << line);
}

/* ----- register area ----- */

uint32_t sh2_onchip_read(sh2_state *s, uint32_t offset, uint32_t mask)
{
	offset &= 0x7F;
	const uint32_t *w = s->onchip_regs;
	switch (offset)
	{
		case W_TIER:
			// The hook runs only for a byte read of FTCSR, before the counter is synced. The flags
			// are read again afterwards, so a change the hook makes to them shows in the result.
			if (mask == 0x00FF0000 && s->ftcsr_read_hook != nullptr)
				s->ftcsr_read_hook((w[W_TIER] & 0xFFFF0000) | s->frc);
			frt_sync(s);
			return (w[W_TIER] & 0xFFFF0000) | s->frc;
		case W_OCR:
			// OCRA and OCRB share one address, and bit 4 of the word selects which of them is
			// seen.
			return uint32_t((w[W_OCR] & 0x10) ? s->ocrb : s->ocra) << 16 | (w[W_OCR] & 0xFFFF);
		case W_FICR:
			return uint32_t(s->icr) << 16;
		case W_ICR:
			// Bit 31 shows the level of the NMI pin: clear while the line is asserted, set
			// otherwise, whatever was written there.
			return s->nmi_state == 1 ? (w[W_ICR] & 0x7FFFFFFF) : (w[W_ICR] | 0x80000000);
		case W_DVDNT: case W_DVDNTL_M:
			return w[W_DVDNTL];
		case W_DVDNTH_M:
			return w[W_DVDNTH];
		case W_BCR1:
			return s->slave_mode ? 0x00008000 : 0;
		default:
			return w[offset];
	}
}

namespace {

// Said the first time each word is written after a reset: a program that
// polls or fills an unserved register would otherwise log every write.
__attribute__((noinline, cold)) void log_unmapped(sh2_state *s, uint32_t offset, uint32_t data, uint32_t mask)
{
	// The 128 words are split over two records of 64: word 0x45 is entry 5 of the second.
	logerror_once(s->unmapped_said[(offset >> 6) & 1], offset & 63, "sh2_internal_w:  Unmapped write %08x, %08x @ %08x\n",
	              0xFFFFFE00 + offset * 4, data, mask);
}

} // anonymous namespace

void sh2_onchip_write(sh2_state *s, uint32_t offset, uint32_t data, uint32_t mask)
{
	offset &= 0x7F;
	uint32_t &word = s->onchip_regs[offset];
	const uint32_t old = word;
	// The merged value is stored before the switch, so the cases work on the new word and use old
	// only where flags may not be set by the program.
	word = (old & ~mask) | (data & mask);
	switch (offset)
	{
		case W_TIER:
			// FRC must be current before part of it is replaced, as the other byte keeps its
			// counted value. A write to TIER alone changes neither the counter nor the flags and
			// needs no sync.
			if (mask & 0x00FFFFFF)
				frt_sync(s);
			word = clear_only(word, old, FRT_FLAGS);
			if (mask & 0x0000FF00)
				s->frc = uint16_t((s->frc & 0x00FF) | (data & 0xFF00));
			if (mask & 0x000000FF)
				s->frc = uint16_t((s->frc & 0xFF00) | (data & 0x00FF));
			if (mask & 0x00FFFFFF)
				frt_schedule(s);
			sh2_recalc_onchip_irq(s);
			break;
		case W_OCR:
		{
			frt_sync(s);
			// The select bit is taken from the merged word, so a 32-bit write chooses its compare
			// register and fills it in one go. Writing only the high byte 0x12 over 0x00FF leaves
			// 0x12FF.
			uint16_t &ocr = (word & 0x10) ? s->ocrb : s->ocra;
			if (mask & 0xFF000000)
				ocr = uint16_t((ocr & 0x00FF) | ((data >> 16) & 0xFF00));
			if (mask & 0x00FF0000)
				ocr = uint16_t((ocr & 0xFF00) | ((data >> 16) & 0x00FF));
			frt_schedule(s);
			break;
		}
		// The chosen level and vector are kept in the state, so changing these registers means
		// working them out again.
		case W_IPRB: case W_VCRB: case W_VCRD: case W_VCRDIV: case W_VCRDMA0: case W_VCRDMA1:
			sh2_recalc_onchip_irq(s);
			break;
		// Writing the dividend performs the division at once, so the divisor must already be in
		// place. The same holds for DVDNTL below, which also needs DVDNTH first.
		case W_DVDNT:
			divide32(s);
			break;
		case W_DVCR:
			word = clear_only(word, old, DVCR_OVF);
			sh2_recalc_onchip_irq(s);
			break;
		case W_DVDNTL:
			divide64(s);
			break;
		case W_TCR0: case W_TCR0 + 4:
			word &= 0x00FFFFFF;
			break;
		case W_CHCR0: case W_CHCR0 + 4:
			word = clear_only(word, old, CHCR_TE);
			dma_check(s, offset == W_CHCR0 ? 0 : 1);
			break;
		case W_DMAOR:
			word = clear_only(word, old, DMAOR_NMIF | DMAOR_AE);
			// DME is shared, so one write can start or stop both channels; channel 0 is handled
			// first.
			dma_check(s, 0);
			dma_check(s, 1);
			break;
		case W_FICR: case 0x1C: case 0x20: case 0x24: case W_ICR: case W_VCRWDT: case W_DVSR: case W_DVDNTH:
		case W_SAR0: case W_DAR0: case W_SAR0 + 4: case W_DAR0 + 4:
		case 0x78: case 0x79: case 0x7A: case 0x7B: case 0x7C: case 0x7D: case 0x7E:
			break;
		default:
			log_unmapped(s, offset, data, mask);
			break;
	}
}

uint32_t sh2_internal_r(address_space *space, offs_t offset, uint32_t mask)
{
	return sh2_onchip_read(sh2_get_state(space->device), offset, mask);
}

void sh2_internal_w(address_space *space, offs_t offset, uint32_t data, uint32_t mask)
{
	sh2_onchip_write(sh2_get_state(space->device), offset, data, mask);
}

uint32_t sh2_internal_a5(address_space *, offs_t, uint32_t) { return 0xA5A5A5A5; }

uint16_t sh2_fetch_word(sh2_state *s, uint32_t address)
{
	address_space *space = s->program;
	offs_t a = address & ~1u;
	if (!memdirect_detail::covers<uint32_t>(space->direct, a & ~3u))
	{
		offs_t b = a;
		// If no direct region covers the address, the word is read through the memory system,
		// which is slower but works for any mapped address.
		if (!memory_set_direct_region(space, &b) || !memdirect_detail::covers<uint32_t>(space->direct, b & ~3u))
			return memory_read_word_32be(space, a);
		a = b;
	}
	// Memory is held as 32-bit units in host order, so on a little-endian host the halves are
	// swapped: the word at 0x1000 is found at offset 0x1002.
	return memdirect_detail::host_value<uint16_t>(space->direct.decrypted, a ^ 2, space->direct.bytemask);
}

void sh2_set_frt_capture_input(running_device *device, int level)
{
	sh2_state *s = sh2_get_state(device);
	// Level 3 is a pulse, made of a rise and a fall. One of the two is the edge selected, so a
	// pulse gives a capture with either setting.
	if (level == 3)
	{
		sh2_set_frt_capture_input(device, 1);
		sh2_set_frt_capture_input(device, 0);
		return;
	}
	if (s->capture_input == level)
		return;
	s->capture_input = level;
	const bool iedg = (s->onchip_regs[W_OCR] & 0x8000) != 0;
	// Only the selected edge captures: the change to a nonzero level with the bit set, the change
	// to 0 with it clear.
	if (iedg ? level == 0 : level == 1)
		return;
	// ICR takes the count of this moment, so FRC is brought up to date before it is copied.
	frt_sync(s);
	s->icr = s->frc;
	s->onchip_regs[W_TIER] |= ICF;
	logerror_once(s->said, SAID_CAPTURE, "SH2.%s: ICF activated (%x)\n", tag_of(s), s->pc & 0xC7FFFFFF);
	sh2_recalc_onchip_irq(s);
}

// A null hook turns the call off again.
void sh2_set_ftcsr_read_hook(running_device *device, sh2_ftcsr_hook hook)
{
	sh2_get_state(device)->ftcsr_read_hook = hook;
}
