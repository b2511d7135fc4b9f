// fm.cpp - the OPN engine, its register front end, the ADPCM-A unit and the
// YM2203, YM2608 and YM2610/YM2610B chips.
//
// The hot path renders a chunk at a time: the engine clocks first, then
// each FM channel in runs of fixed levels (fm.h), then each ADPCM-A channel
// and the Delta-T unit in loops of their own, and the mix last. Phase steps
// and envelope rates are recomputed only when a register write has flagged
// the channel stale.
//
// Measured with the OPN bench (callgrind, 3 x 20 emulated s): the runs with
// clamped levels instead of a quiet test per operator, envelope boundaries
// skipped where no operator's rate is due, and the ADPCM units and the mix
// in loops of their own took the YM2610B from 6.5 to 3.8 G instructions
// and the YM2612 from 5.8 to 3.0 G. Where the host core is not shared, a
// channel's time is bound by the latency of operator 1's feedback (two
// dependent table loads a sample), so that case gains less than the
// instruction counts say.
#include "emu/sound/fm.h"

#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

/* ----- constant tables ----- */

// clang-format off
const uint8_t opn_detune_steps[4][32] = {
	{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 8, 8 },
	{ 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 16, 16, 16 },
	{ 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 22, 22, 22 },
};

// Rows come in groups of four whose sums over eight columns are 4, 5, 6, 7, then 8, 10, 12, 14,
// and so on doubling up to 64 in row 16. Rate entries store the row times 8, so a row can't be
// inserted or moved without changing the offsets in make_eg_rates and the 17 * 8 passed for the
// instant attack.
const uint8_t opn_eg_step_table[19 * 8] = {
	0, 1, 0, 1, 0, 1, 0, 1,   //  0
	0, 1, 0, 1, 1, 1, 0, 1,   //  1
	0, 1, 1, 1, 0, 1, 1, 1,   //  2
	0, 1, 1, 1, 1, 1, 1, 1,   //  3
	1, 1, 1, 1, 1, 1, 1, 1,   //  4
	1, 1, 1, 2, 1, 1, 1, 2,   //  5
	1, 2, 1, 2, 1, 2, 1, 2,   //  6
	1, 2, 2, 2, 1, 2, 2, 2,   //  7
	2, 2, 2, 2, 2, 2, 2, 2,   //  8
	2, 2, 2, 4, 2, 2, 2, 4,   //  9
	2, 4, 2, 4, 2, 4, 2, 4,   // 10
	2, 4, 4, 4, 2, 4, 4, 4,   // 11
	4, 4, 4, 4, 4, 4, 4, 4,   // 12
	4, 4, 4, 8, 4, 4, 4, 8,   // 13
	4, 8, 4, 8, 4, 8, 4, 8,   // 14
	4, 8, 8, 8, 4, 8, 8, 8,   // 15
	8, 8, 8, 8, 8, 8, 8, 8,   // 16
	16, 16, 16, 16, 16, 16, 16, 16,   // 17: instant attack
	0, 0, 0, 0, 0, 0, 0, 0,   // 18: no progress
};
// clang-format on


namespace {

constexpr opn_eg_rate_tables make_eg_rates()
{
	// The index falls in four bands. Below 32 lies the row without progress. From 32 to 79 the low
	// two bits pick rows 0 to 3 and each further four entries halve the wait. From 80 to 91 the
	// wait is gone and rows 4 to 15 raise the step; from 92 on the step stays at 8. Index 50 gives
	// row 2 (offset 16) and shift 11 - (18 >> 2) = 7; index 85 gives row 9 (offset 72) and shift
	// 0.
	opn_eg_rate_tables t{};
	for (int i = 0; i < 128; i++)
	{
		if (i < 32)
			t.row[i] = 18 * 8;
		else if (i < 80)
			t.row[i] = uint8_t((i & 3) * 8);
		else if (i < 92)
			t.row[i] = uint8_t((4 + (i - 80)) * 8);
		else
			t.row[i] = 16 * 8;
		// The shift falls from 11 at index 32 to 0 at index 79, so the increment table takes over
		// exactly where the shift has run out. Outside that band a shift of 0 lets the table row
		// alone decide.
		t.shift[i] = (i >= 32 && i < 80) ? uint8_t(11 - ((i - 32) >> 2)) : 0;
	}
	return t;
}

} // anonymous namespace

// The assertions below need a constant expression, so the table is built under this name first and
// then copied into opn_eg_rates, which the functions further down pass on.
constexpr opn_eg_rate_tables opn_eg_rates_value = make_eg_rates();
// These pin both sides of each band edge at compile time: the last entry without progress, the
// first and last shifted ones, and the change to the constant top row.
static_assert(opn_eg_rates_value.row[31] == 144 && opn_eg_rates_value.shift[32] == 11);
static_assert(opn_eg_rates_value.row[79] == 24 && opn_eg_rates_value.shift[79] == 0);
static_assert(opn_eg_rates_value.row[80] == 32 && opn_eg_rates_value.row[91] == 120 && opn_eg_rates_value.row[92] == 128);
const opn_eg_rate_tables opn_eg_rates = opn_eg_rates_value;

const uint8_t opn_keycode_table[16] = { 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 3 };
// A decay ends once its level reaches the entry picked here. The steps are 32 apart, but the last
// entry jumps from 448 to 992 instead of 480, so that setting decays almost to silence.
const uint32_t opn_sustain_levels[16] = { 0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 992 };
const uint8_t opn_ams_shift[4] = { 8, 3, 1, 0 };
// Chip samples per LFO position, with 128 positions to a cycle. rebuild_prescaler_tables turns
// each into an 8.24 step: at a frequency base of 1, the first gives 16777216 / 108 = 155344 per
// output sample.
const uint32_t opn_lfo_periods[8] = { 108, 77, 71, 67, 62, 44, 8, 5 };
// Both prescaler tables are indexed by the low two bits of prescaler_sel. Entries 0 and 1 are
// equal because the selector's low bit alone changes nothing; it counts only together with bit 1,
// where it turns 72 into 36.
const uint8_t opn_prescaler_fm[4] = { 24, 24, 72, 36 };
const uint8_t opn_prescaler_ssg[4] = { 1, 1, 4, 2 };

// clang-format off
const uint8_t opn_pm_steps[7][8][8] = {
	{   // F-number bit 4
		{ 0 }, { 0 }, { 0 }, { 0 }, { 0 }, { 0 }, { 0 },
		{ 0, 0, 0, 0, 1, 1, 1, 1 },
	},
	{   // bit 5
		{ 0 }, { 0 }, { 0 }, { 0 }, { 0 }, { 0 },
		{ 0, 0, 0, 0, 1, 1, 1, 1 },
		{ 0, 0, 1, 1, 2, 2, 2, 3 },
	},
	{   // bit 6
		{ 0 }, { 0 }, { 0 }, { 0 },
		{ 0, 0, 0, 0, 0, 0, 0, 1 },
		{ 0, 0, 0, 0, 1, 1, 1, 1 },
		{ 0, 0, 1, 1, 2, 2, 2, 3 },
		{ 0, 0, 2, 3, 4, 4, 5, 6 },
	},
	{   // bit 7
		{ 0 }, { 0 },
		{ 0, 0, 0, 0, 0, 0, 1, 1 },
		{ 0, 0, 0, 0, 1, 1, 1, 1 },
		{ 0, 0, 0, 1, 1, 1, 1, 2 },
		{ 0, 0, 1, 1, 2, 2, 2, 3 },
		{ 0, 0, 2, 3, 4, 4, 5, 6 },
		{ 0, 0, 4, 6, 8, 8, 10, 12 },
	},
	{   // bit 8
		{ 0 },
		{ 0, 0, 0, 0, 1, 1, 1, 1 },
		{ 0, 0, 0, 1, 1, 1, 2, 2 },
		{ 0, 0, 1, 1, 2, 2, 3, 3 },
		{ 0, 0, 1, 2, 2, 2, 3, 4 },
		{ 0, 0, 2, 3, 4, 4, 5, 6 },
		{ 0, 0, 4, 6, 8, 8, 10, 12 },
		{ 0, 0, 8, 12, 16, 16, 20, 24 },
	},
	{   // bit 9
		{ 0 },
		{ 0, 0, 0, 0, 2, 2, 2, 2 },
		{ 0, 0, 0, 2, 2, 2, 4, 4 },
		{ 0, 0, 2, 2, 4, 4, 6, 6 },
		{ 0, 0, 2, 4, 4, 4, 6, 8 },
		{ 0, 0, 4, 6, 8, 8, 10, 12 },
		{ 0, 0, 8, 12, 16, 16, 20, 24 },
		{ 0, 0, 16, 24, 32, 32, 40, 48 },
	},
	{   // bit 10
		{ 0 },
		{ 0, 0, 0, 0, 4, 4, 4, 4 },
		{ 0, 0, 0, 4, 4, 4, 8, 8 },
		{ 0, 0, 4, 4, 8, 8, 12, 12 },
		{ 0, 0, 4, 8, 8, 8, 12, 16 },
		{ 0, 0, 8, 12, 16, 16, 20, 24 },
		{ 0, 0, 16, 24, 32, 32, 40, 48 },
		{ 0, 0, 32, 48, 64, 64, 80, 96 },
	},
};
// clang-format on

int16_t opn_power_table[OPN_POWER_PADDED];
// Each entry is an attenuation times two with the sign of the sine in bit 0. The power table pairs
// its entries the same way, positive at the even index and negative at the odd one, so the sign
// travels along with the index.
uint16_t opn_logsin_table[OPN_LOGSIN_ENTRIES];
int32_t opn_pm_table[OPN_PM_ENTRIES];

int32_t adpcma_step_sizes[49];
// Adjustments are in units of 16 because adpcm_step holds a row offset into the difference table,
// not a row number: -16 is one row down, 144 is nine rows up.
const int32_t adpcma_step_adjust[8] = { -16, -16, -16, -16, 32, 80, 112, 144 };
int32_t adpcma_diff_table[49 * 16];

namespace {

// The tables below are shared by all chips and do not depend on a clock, so they are filled by the
// first chip created and left alone after that.
bool tables_built = false;

// Drops the lowest bit and rounds a half upwards: 4 becomes 2, 5 becomes 3. The tables depend on
// this exact rounding in their last bit.
inline int round_half(int n)
{
	return (n & 1) ? (n >> 1) + 1 : n >> 1;
}

void build_adpcma_tables()
{
	for (int s = 0; s < 49; s++)
	{
		// The step sizes grow by a tenth per row: 16, 17, 19 and so on up to 1552 in row 48.
		adpcma_step_sizes[s] = int32_t(std::floor(16.0 * std::pow(1.1, double(s))));
		for (int n = 0; n < 16; n++)
		{
			// A nibble is a sign in bit 3 and a size in bits 0-2, taken as an odd number of
			// eighths of the step. In row 0 nibble 0 gives 16 / 8 = 2, nibble 7 gives 15 * 16 / 8
			// = 30, and nibble 15 gives -30. Working the difference out here leaves one load and
			// one add per nibble in adpcma_decode.
			const int32_t v = ((2 * (n & 7) + 1) * adpcma_step_sizes[s]) / 8;
			adpcma_diff_table[s * 16 + n] = (n & 8) ? -v : v;
		}
	}
}

} // anonymous namespace

bool opn_init_tables()
{
	if (tables_built)
		return true;
	for (int x = 0; x < 256; x++)
	{
		// The fractional part of an attenuation, 256 steps to one halving. For x = 0, m is 65358,
		// which shifts to 4084, rounds to 2042 and ends as 8168; for x = 255 the result is 4096,
		// half the full scale.
		const double m = std::floor(65536.0 / std::pow(2.0, double(x + 1) / 256.0));
		int n = round_half(int(m) >> 4) << 2;
		// Each further block of 512 entries is the first one shifted right once more, so adding
		// 512 to an index halves the output. Thirteen blocks take 8168 down to 1.
		for (int r = 0; r < 13; r++)
		{
			opn_power_table[2 * x + 512 * r] = int16_t(n >> r);
			opn_power_table[2 * x + 1 + 512 * r] = int16_t(-(n >> r));
		}
	}
	// Indexes past the last block read zero, so an attenuation beyond the audible range yields
	// silence from the same load.
	for (int i = OPN_POWER_ENTRIES; i < OPN_POWER_PADDED; i++)
		opn_power_table[i] = 0;
	for (int i = 0; i < OPN_LOGSIN_ENTRIES; i++)
	{
		// The wave is sampled at odd multiples of pi / 1024, midway between the zero crossings, so
		// the sine is never 0 and its logarithm stays finite. Entry 0 comes to an attenuation of
		// 2137, stored as 4274; entry 512, half a cycle later, has the same size and is stored as
		// 4275 with the sign bit.
		const double m = std::sin(double(2 * i + 1) * M_PI / 1024.0);
		double o = 8.0 * std::log2(1.0 / std::fabs(m));
		o = o * 32.0;
		const int n = round_half(int(2.0 * o));
		opn_logsin_table[i] = uint16_t(n * 2 + (m >= 0.0 ? 0 : 1));
	}
	for (int d = 0; d < 8; d++)
		for (int f = 0; f < 128; f++)
			for (int s = 0; s < 8; s++)
			{
				// The contributions of the seven F-number bits are added up. The largest sum, with
				// all bits set at depth 7 and step 7, is 1 + 3 + 6 + 12 + 24 + 48 + 96 = 190, so a
				// byte holds it.
				uint8_t v = 0;
				for (int b = 0; b < 7; b++)
					if (f & (1 << b))
						v = uint8_t(v + opn_pm_steps[b][d][s]);
				// The index is seven F-number bits, three depth bits and five bits of LFO
				// position. Only a quarter wave is summed: s ^ 7 mirrors it for the falling
				// quarter, and positions 16 to 31 repeat both with the sign changed. This matches
				// lfo_pm_out, which runs 0 to 31.
				const int base = f * 256 + d * 32;
				opn_pm_table[base + s] = v;
				opn_pm_table[base + (s ^ 7) + 8] = v;
				opn_pm_table[base + s + 16] = -int32_t(v);
				opn_pm_table[base + (s ^ 7) + 24] = -int32_t(v);
			}
	build_adpcma_tables();
	tables_built = true;
	return true;
}

void opn_build_frequency_tables(double fb, int32_t dt_table[8][32], uint32_t *freq_table, uint32_t *freq_max)
{
	for (int d = 0; d < 4; d++)
		for (int k = 0; k < 32; k++)
		{
			// The factors reduce to 64 * fb per detune step, the same scale the F-number table and
			// freq_max use, so the three can be combined without conversion. The largest step, 22,
			// gives 1408 at a base of 1. Rows 4 to 7 are the negatives of rows 0 to 3, which
			// covers the sign bit of the three-bit detune value.
			const int32_t v = int32_t(double(opn_detune_steps[d][k]) * 1024.0 * fb * 65536.0 / double(1 << 20));
			dt_table[d][k] = v;
			dt_table[d + 4][k] = -v;
		}
	// Entry i is i * 2048 * fb, for instance 2048000 for 1000 at a base of 1. The product passes
	// through 64 bits before it is cut to 32. The block then only shifts this entry.
	for (int i = 0; i < 4096; i++)
		freq_table[i] = uint32_t(uint64_t(double(i) * 32.0 * fb * 64.0));
	*freq_max = uint32_t(double(0x20000) * fb * 64.0);
}

/* ----- engine ----- */

using opn_detail::chan_calc;
using opn_detail::detuned_step;

namespace {

// Reads freq_base, so it must run after that has been set. The lfo_step in use is not touched: it
// is copied out of lfo_steps when register 0x22 is written, and a postload that sets the prescaler
// therefore writes 0x22 afterwards.
void rebuild_prescaler_tables(opn_engine *OPN)
{
	const double fb = OPN->ST.freq_base;
	opn_build_frequency_tables(fb, OPN->ST.dt_table, OPN->freq_table, &OPN->freq_max);
	for (int i = 0; i < 8; i++)
		OPN->lfo_steps[i] = uint32_t(fb * 16777216.0 / double(opn_lfo_periods[i]));
}

} // anonymous namespace

void opn_refresh_operator(opn_engine *OPN, opn_operator *op, uint32_t fc, uint32_t kc)
{
	// 17 * 8 is the offset of the instant attack row, which make_eg_rates never hands out and
	// which must therefore be passed separately.
	opn_detail::refresh_operator(OPN, opn_eg_rates, 17 * 8, op, fc, kc);
}

void opn_refresh_channel(opn_engine *OPN, opn_channel *ch)
{
	// A phase step of -1 in operator 0 marks the whole channel as stale. Refreshing operator 0
	// replaces the mark, so later calls return here until another register write sets it again.
	if (ch->ops[0].incr != -1)
		return;
	for (opn_operator &op : ch->ops)
		opn_refresh_operator(OPN, &op, ch->fc, ch->kcode);
}

void opn_refresh_channel3_slots(opn_engine *OPN, opn_channel *ch)
{
	if (ch->ops[0].incr != -1)
		return;
	// The three extra frequencies are not paired with operators by equal index: entry 1 belongs to
	// operator 0, entry 2 to operator 2 and entry 0 to operator 1. Operator 3 keeps the channel's
	// own frequency.
	const opn_3slot &s = OPN->SL3;
	opn_refresh_operator(OPN, &ch->ops[0], s.fc[1], s.kcode[1]);
	opn_refresh_operator(OPN, &ch->ops[2], s.fc[2], s.kcode[2]);
	opn_refresh_operator(OPN, &ch->ops[1], s.fc[0], s.kcode[0]);
	opn_refresh_operator(OPN, &ch->ops[3], ch->fc, ch->kcode);
}

namespace {

// Whether a tick can change an operator whose level the tick before has
// computed (with nothing written since): only when its current rate is due.
inline bool eg_may_change(uint32_t counter, const opn_operator &op)
{
	return (counter & opn_detail::eg_rate_mask(op)) == 0;
}

// One envelope tick of a channel's operators; all: every operator, else
// only those the tick can change.
inline void eg_channel(uint32_t counter, opn_channel *ch, bool all = true)
{
	// Each operator steps by the rate of its current state, and then its output level is
	// recomputed even if the rate made no step, since the total level or inversion may have been
	// written meanwhile. Operators passed over with all clear keep the vol_out of an earlier tick.
	for (opn_operator &op : ch->ops)
	{
		if (!all && !eg_may_change(counter, op))
			continue;
		uint32_t swap = 0;
		bool steps;
		switch (op.state)
		{
			case OPN_EG_ATTACK:
			{
				const int32_t inc = int32_t(opn_eg_increment(counter, op.eg_sh_ar, op.eg_sel_ar, &steps));
				if (steps)
				{
					// ~volume is -(volume + 1), so the attack moves by a share of what is left and
					// slows as it nears 0. From 1023 with an increment of 8 it moves by -512 to
					// 511. The shift rounds downwards, so even volume 1 with increment 1 still
					// moves by -1 and the attack always ends. Increment 16 overshoots to -1 in one
					// step, which the test below sets to 0.
					op.volume += (~op.volume * inc) >> 4;
					if (op.volume <= 0)
					{
						op.volume = 0;
						op.state = OPN_EG_DECAY;
					}
				}
				break;
			}
			case OPN_EG_DECAY:
			{
				const int32_t inc = int32_t(opn_eg_increment(counter, op.eg_sh_d1r, op.eg_sel_d1r, &steps));
				if (steps)
				{
					// SSG-EG envelopes fall four times as fast. The level may pass the sustain
					// level by part of a step; it is not pulled back, and the sustain rate carries
					// on from there at the next step.
					op.volume += (op.ssg & 0x08) ? 4 * inc : inc;
					if (op.volume >= int32_t(op.sl))
						op.state = OPN_EG_SUSTAIN;
				}
				break;
			}
			case OPN_EG_SUSTAIN:
			{
				const int32_t inc = int32_t(opn_eg_increment(counter, op.eg_sh_d2r, op.eg_sel_d2r, &steps));
				// This leaves the switch only; the output level below is still computed.
				if (!steps)
					break;
				if (op.ssg & 0x08)
				{
					op.volume += 4 * inc;
					if (op.volume >= OPN_ENV_QUIET)
					{
						// An SSG-EG cycle ends at the quiet level, not at 1023. With bit 0 set the
						// envelope holds: the first time, swap sets bit 0 of ssg_inv as a mark and
						// flips bit 1 if bit 1 of ssg asks for it; later steps find the mark and
						// change nothing. For ssg 0x0b, ssg_inv goes from 0 to 3 and stays there,
						// so the held 1023 is inverted to full volume.
						op.volume = 1023;
						if (op.ssg & 0x01)
							swap = (op.ssg_inv & 1) ? 0 : ((op.ssg & 2) | 1);
						else
						{
							// Without hold the cycle repeats: the phase restarts, the attack
							// begins from 511, and bit 1 of ssg flips the direction each time
							// round.
							op.phase = 0;
							op.volume = 511;
							op.state = OPN_EG_ATTACK;
							swap = op.ssg & 2;
						}
					}
				}
				else
				{
					op.volume += inc;
					if (op.volume >= 1023)
						op.volume = 1023;
				}
				break;
			}
			case OPN_EG_RELEASE:
			{
				const int32_t inc = int32_t(opn_eg_increment(counter, op.eg_sh_rr, op.eg_sel_rr, &steps));
				if (steps)
				{
					op.volume += inc;
					if (op.volume >= 1023)
					{
						// Only here does a note end by itself: the release reaches the bottom and
						// the operator goes to the off state, in which no rate applies.
						op.volume = 1023;
						op.state = OPN_EG_OFF;
					}
				}
				break;
			}
			default: break;
		}
		uint32_t out = uint32_t(op.volume);
		// Inversion applies only to states above release, that is while the key is held. The
		// current tick still uses the old direction, because swap is applied after the level has
		// been worked out; exchanging the two steps would flip the level one tick early.
		if ((op.ssg & 0x08) && (op.ssg_inv & 2) && op.state > OPN_EG_RELEASE)
			out ^= 1023;
		op.ssg_inv ^= uint8_t(swap);
		op.vol_out = out + op.tl;
	}
}

} // anonymous namespace

void opn_advance_eg_channel(opn_engine *OPN, opn_channel *ch)
{
	// Evaluates all four operators at the current counter value. The counter is only read here, so
	// advancing it is up to the caller.
	eg_channel(OPN->eg_counter, ch);
}

namespace {

inline void advance_lfo(opn_engine *OPN)
{
	// With the LFO off both outputs go to zero but the counter keeps its place, so the wave goes
	// on from there when it is switched on again.
	if (OPN->lfo_step == 0)
	{
		OPN->lfo_am_out = 0;
		OPN->lfo_pm_out = 0;
		return;
	}
	OPN->lfo_counter += OPN->lfo_step;
	// Bits 24-30 are the position. Bit 31 is ignored, so the counter may overflow: 2^32 is exactly
	// two cycles. The tremolo is a triangle that climbs from 0 to 126 over positions 0 to 63 and
	// returns from 126 to 0 over 64 to 127, while the vibrato position changes every fourth step.
	const uint32_t pos = (OPN->lfo_counter >> 24) & 127;
	OPN->lfo_am_out = pos < 64 ? 2 * pos : 2 * (63 - (pos & 63));
	OPN->lfo_pm_out = pos >> 2;
}

} // anonymous namespace

void opn_advance_lfo(opn_engine *OPN)
{
	advance_lfo(OPN);
}

void opn_chan_calc(opn_engine *OPN, opn_channel *ch, int chnum)
{
	// refresh_channels does this once at the start of a generation call; a single sample computed
	// on its own has no such start and must do it here.
	opn_detail::pm_invalidate(ch, 1);
	chan_calc(OPN, ch, chnum);
}

void opn_key_on(opn_operator *op)
{
	// A repeated key-on of a held operator is ignored, so it does not restart the note. On a real
	// one the phase restarts but the volume stays, and the attack climbs from wherever the last
	// note had got to. Bit 2 of ssg becomes the starting direction in bit 1 of ssg_inv, and the
	// hold mark in bit 0 is cleared.
	if (op->key)
		return;
	op->key = 1;
	op->phase = 0;
	op->ssg_inv = uint8_t((op->ssg & 4) >> 1);
	op->state = OPN_EG_ATTACK;
}

void opn_key_off(opn_operator *op)
{
	if (!op->key)
		return;
	op->key = 0;
	// The states are ordered off, release, sustain, decay, attack, so this test catches the three
	// sounding states and leaves a finished operator off.
	if (op->state > OPN_EG_RELEASE)
		op->state = OPN_EG_RELEASE;
}

void opn_setup_connection(opn_engine *OPN, opn_channel *ch, int chnum)
{
	opn_detail::setup_connection(OPN, ch, chnum);
}

void opn_save_channels(running_device *device, opn_channel *ch, int count)
{
	running_machine *machine = device->machine;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	auto item = [&](uint32_t index, const char *name, void *data, uint32_t size, uint32_t n) {
		state_register_entry(machine, module, tag, index, name, data, size, n, __FILE__, __LINE__);
	};
	for (int i = 0; i < count; i++, ch++)
	{
		item(uint32_t(i), "CH->op1_out", ch->op1_out, 4, 2);
		item(uint32_t(i), "CH->fc", &ch->fc, 4, 1);
		// what the re-applied registers do not restore
		item(uint32_t(i), "CH->kcode", &ch->kcode, 1, 1);
		item(uint32_t(i), "CH->blk_fnum", &ch->blk_fnum, 4, 1);
		item(uint32_t(i), "CH->mem_saved", &ch->mem_saved, 4, 1);
		for (int j = 0; j < 4; j++)
		{
			opn_operator *op = &ch->ops[j];
			// Operators are numbered through all channels, four to each: operator 3 of channel 2
			// is entry 11.
			const uint32_t index = uint32_t(4 * i + j);
			item(index, "SLOT->phase", &op->phase, 4, 1);
			item(index, "SLOT->state", &op->state, 1, 1);
			item(index, "SLOT->volume", &op->volume, 4, 1);
			item(index, "SLOT->vol_out", &op->vol_out, 4, 1);
			item(index, "SLOT->key", &op->key, 4, 1);
			item(index, "SLOT->ssg_inv", &op->ssg_inv, 1, 1);
			state_require_range(machine, op->state, OPN_EG_OFF, OPN_EG_ATTACK, "the opn's envelope state");
			// a 10-bit attenuation, a decay's last step past the sustain level at
			// most; an SSG-EG release (YM2612) takes it from 512 when inverted
			state_require_range(machine, op->volume, 512 - (1023 + 4 * 16), 1023 + 4 * 16, "the opn's envelope volume");
		}
		// a block of three bits and two of the F-number: the detune and rate rows;
		// a phase step well inside 32 bits
		state_require_range(machine, ch->kcode, 0, 31, "the opn's key code");
		state_require_range(machine, ch->fc, 0, 0x3fffffff, "the opn's frequency");
		// operator outputs are table entries of 16 bits; the delay cell holds two
		state_require_range(machine, ch->op1_out, INT16_MIN, INT16_MAX, "the opn's operator 1 output");
		state_require_range(machine, ch->mem_saved, 2 * INT16_MIN, 2 * INT16_MAX, "the opn's delay cell");
	}
}

/* ----- front end ----- */

void opn_status_set(opn_common *ST, int bits)
{
	// The interrupt callback is called only when the line changes, from low to high here and from
	// high to low in opn_status_reset. A flag that is set but masked out is kept in status without
	// raising the line.
	ST->status |= uint8_t(bits);
	if (!ST->irq && (ST->status & ST->irqmask))
	{
		ST->irq = 1;
		if (ST->irq_notify != nullptr)
			ST->irq_notify(ST->param, 1);
	}
}

void opn_status_reset(opn_common *ST, int bits)
{
	ST->status &= uint8_t(~bits);
	if (ST->irq && !(ST->status & ST->irqmask))
	{
		ST->irq = 0;
		if (ST->irq_notify != nullptr)
			ST->irq_notify(ST->param, 0);
	}
}

void opn_irq_mask_set(opn_common *ST, int mask)
{
	ST->irqmask = uint8_t(mask);
	// Calling both with no bits leaves the flags alone and tests the line against the new mask. At
	// most one of them acts. With status 0x01 and the mask going from 0x03 to 0x02, the first does
	// nothing and the second lowers the line, while the flag remains readable.
	opn_status_set(ST, 0);
	opn_status_reset(ST, 0);
}

void opn_busy_set(opn_common *ST, int periods)
{
	// The busy time counts in clock periods times the timer prescaler: with a scale of 72 at 4 MHz
	// one unit lasts 18 microseconds. Only the end time is stored, and no timer is started. The
	// clock must not be zero.
	const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / ST->clock);
	ST->busy_expiry_time = attotime_add(timer_current_time(ST->device->machine),
	                                    attotime_multiply(period, uint32_t(periods * ST->timer_scale)));
}

uint8_t opn_status_read(opn_common *ST)
{
	// A zero end time means not busy and spares the read of the current time. Bit 7 is added to
	// the answer only, never to status, so it cannot raise an interrupt. Once the time has passed,
	// it is put back to zero.
	if (attotime_compare(ST->busy_expiry_time, attotime_zero) != 0)
	{
		if (attotime_compare(ST->busy_expiry_time, timer_current_time(ST->device->machine)) > 0)
			return uint8_t(ST->status | 0x80);
		ST->busy_expiry_time = attotime_zero;
	}
	return ST->status;
}

void opn_timer_a_over(opn_common *ST)
{
	if (ST->mode & 0x04)
		opn_status_set(ST, 0x01);
	// The timer restarts whether or not its flag is enabled, and a period written while it ran
	// takes effect here. TA = 1000 gives 24 counts, or 1728 clocks at a scale of 72. TA is at most
	// 1023, so the count is at least 1 and a running timer never looks like a stopped one, which
	// has TAC 0.
	ST->TAC = 1024 - ST->TA;
	if (ST->timer_request != nullptr)
		ST->timer_request(ST->param, 0, ST->TAC * ST->timer_scale, ST->clock);
}

void opn_timer_b_over(opn_common *ST)
{
	if (ST->mode & 0x08)
		opn_status_set(ST, 0x02);
	// Timer B counts in units of 16: TB = 200 gives 56 << 4 = 896 counts. The result is at least
	// 16, so TBC is nonzero as long as the timer runs.
	ST->TBC = (256 - ST->TB) << 4;
	if (ST->timer_request != nullptr)
		ST->timer_request(ST->param, 1, ST->TBC * ST->timer_scale, ST->clock);
}

void opn_csm_key_control(opn_channel *ch)
{
	for (int index : { 0, 2, 1, 3 })
	{
		opn_operator *op = &ch->ops[index];
		// Operators whose key is held are left alone. For the others the key is pressed and let go
		// at once, which restarts the phase and leaves the envelope in release from its present
		// volume.
		if (op->key)
			continue;
		opn_key_on(op);
		opn_key_off(op);
	}
}

void opn_reset_channels(opn_common *ST, opn_channel *ch, int count)
{
	ST->mode = 0;
	ST->TA = 0;
	// The counts are cleared here without telling the host timers. reset_engine therefore stops
	// them through register 0x27 first; with the counts already zero that write would take them
	// for stopped and send no request.
	ST->TAC = 0;
	ST->TB = 0;
	ST->TBC = 0;
	opn_reset_channel_slots(ch, count);
}

void opn_reset_channel_slots(opn_channel *ch, int count)
{
	for (int c = 0; c < count; c++)
	{
		ch[c].fc = 0;
		// a reset also forgets held keys and the feedback history, so the
		// first key-on after it starts its note
		ch[c].op1_out[0] = ch[c].op1_out[1] = 0;
		ch[c].mem_saved = 0;
		for (opn_operator &op : ch[c].ops)
		{
			op.key = 0;
			op.ssg = 0;
			op.ssg_inv = 0;
			op.state = OPN_EG_OFF;
			op.volume = 1023;
			op.vol_out = 1023;
		}
	}
}

void opn_save_common(running_device *device, opn_common *ST)
{
	running_machine *machine = device->machine;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	auto item = [&](const char *name, void *data, uint32_t size) {
		state_register_entry(machine, module, tag, 0, name, data, size, 1, __FILE__, __LINE__);
	};
	// The frequency base, timer scale and LFO step are not saved. They follow from the clock,
	// prescaler_sel and the registers; a chip whose prescaler can change works them out again in
	// its postload.
	item("ST->busy_expiry_time.seconds", &ST->busy_expiry_time.seconds, 4);
	item("ST->busy_expiry_time.attoseconds", &ST->busy_expiry_time.attoseconds, 8);
	item("ST->address", &ST->address, 1);
	item("ST->irq", &ST->irq, 1);
	item("ST->irqmask", &ST->irqmask, 1);
	item("ST->status", &ST->status, 1);
	item("ST->mode", &ST->mode, 4);
	item("ST->prescaler_sel", &ST->prescaler_sel, 1);
	item("ST->fn_h", &ST->fn_h, 1);
	item("ST->TA", &ST->TA, 4);
	item("ST->TAC", &ST->TAC, 4);
	item("ST->TB", &ST->TB, 1);
	item("ST->TBC", &ST->TBC, 4);
	state_require_range(machine, ST->TA, 0, 1023, "the opn's timer A period");
	// the block (bits 3-5) shifts the frequency table's entry
	state_require_range(machine, ST->fn_h, 0, 0x3f, "the opn's frequency latch");
}

void opn_set_prescaler(opn_engine *OPN, int fm_prescaler, int timer_prescaler, int ssg_divider)
{
	opn_common *ST = &OPN->ST;
	// Chip samples per output sample: 8 MHz at an output rate of 44100 with a prescaler of 144
	// gives about 1.26. Phase steps, envelope, LFO and ADPCM rates are all scaled by it. An output
	// rate of 0 gives a base of 0 instead of a division by zero, and nothing advances.
	ST->freq_base = ST->rate ? double(ST->clock) / double(ST->rate) / double(fm_prescaler) : 0.0;
	// Envelope time is kept in 16.16 chip samples, and one tick takes 0x30000, or three samples.
	// At a base of 1 every third output sample has a tick.
	OPN->eg_accum_add = uint32_t(ST->freq_base * 65536.0);
	OPN->eg_accum_period = 0x30000;
	ST->timer_scale = timer_prescaler;
	// A divider of 8 gives the SSG a quarter of the chip clock, a divider of 4 half of it.
	if (ssg_divider != 0 && ST->ssg_ops != nullptr)
		ST->ssg_ops->set_clock(ST->param, (ST->clock * 2) / ssg_divider);
	rebuild_prescaler_tables(OPN);
}

void opn_prescaler_write(opn_engine *OPN, int event, int divider)
{
	opn_common *ST = &OPN->ST;
	// Event 0 is the reset and event 1 only recomputes from the restored selector; the others are
	// register addresses. From the reset value 2 (prescaler 72), 0x2e leads to 3 (36) and 0x2f to
	// 0 (24). The divider is 1 for the YM2203 and 2 for the YM2608, whose default is thus 144.
	switch (event)
	{
		case 0: ST->prescaler_sel = 2; break;
		case 1: break;
		case 0x2d: ST->prescaler_sel |= 0x02; break;
		case 0x2e: ST->prescaler_sel |= 0x01; break;
		case 0x2f: ST->prescaler_sel = 0; break;
		default: break;
	}
	const int s = ST->prescaler_sel & 3;
	opn_set_prescaler(OPN, opn_prescaler_fm[s] * divider, opn_prescaler_fm[s] * divider,
	                  opn_prescaler_ssg[s] * divider);
}

void opn_write_timer_mode(opn_common *ST, int r, int v)
{
	switch (r)
	{
		// Timer A's ten bits arrive in two writes, the upper eight here and the lower two in 0x25.
		// Neither disturbs a running count; the new value is used at the next load.
		case 0x24: ST->TA = (ST->TA & 0x03) | (int32_t(v & 0xff) << 2); break;
		case 0x25: ST->TA = (ST->TA & 0x3fc) | (v & 0x03); break;
		case 0x26: ST->TB = uint8_t(v); break;
		case 0x27:
			ST->mode = uint32_t(v);
			// The flags are acknowledged before the timers are loaded or stopped. Bit 5 clears
			// timer B's flag and bit 4 timer A's.
			if (v & 0x20)
				opn_status_reset(ST, 0x02);
			if (v & 0x10)
				opn_status_reset(ST, 0x01);
			if (v & 0x02)
			{
				// The load bit starts a timer only if it stands still. Games rewrite this register
				// to acknowledge flags or change the channel 3 mode, and a running timer must keep
				// its phase then. A request with period 0 stops the host timer.
				if (ST->TBC == 0)
				{
					ST->TBC = (256 - ST->TB) << 4;
					if (ST->timer_request != nullptr)
						ST->timer_request(ST->param, 1, ST->TBC * ST->timer_scale, ST->clock);
				}
			}
			else if (ST->TBC != 0)
			{
				ST->TBC = 0;
				if (ST->timer_request != nullptr)
					ST->timer_request(ST->param, 1, 0, ST->clock);
			}
			if (v & 0x01)
			{
				if (ST->TAC == 0)
				{
					ST->TAC = 1024 - ST->TA;
					if (ST->timer_request != nullptr)
						ST->timer_request(ST->param, 0, ST->TAC * ST->timer_scale, ST->clock);
				}
			}
			else if (ST->TAC != 0)
			{
				ST->TAC = 0;
				if (ST->timer_request != nullptr)
					ST->timer_request(ST->param, 0, 0, ST->clock);
			}
			break;
		default: break;
	}
}

void opn_write_mode(opn_engine *OPN, int r, int v)
{
	switch (r)
	{
		case 0x22:
			// Chips without an LFO ignore the write. The step is copied from the table for the
			// current prescaler, with 0 meaning switched off.
			if (OPN->type & opn_has_lfo_pan)
				OPN->lfo_step = (v & 0x08) ? OPN->lfo_steps[v & 7] : 0;
			break;
		case 0x28:
			opn_detail::write_key(
				OPN, v, [](opn_channel *ch, int s) { opn_key_on(&ch->ops[s]); },
				[](opn_channel *ch, int s) { opn_key_off(&ch->ops[s]); });
			break;
		default: opn_write_timer_mode(&OPN->ST, r, v); break;
	}
}

void opn_write_reg(opn_engine *OPN, int r, int v)
{
	// The shared decoder handles the registers common to the OPN chips and returns the operator
	// addressed, so the SSG-EG group can be completed here. Writing that group also sets the
	// inversion afresh, which is why reapply_registers puts the saved flags back.
	opn_operator *op = opn_detail::write_reg(OPN, opn_eg_rates, 17 * 8, r, v);
	if (op != nullptr && ((r & 0xf0) == 0x90))
	{
		op->ssg = uint8_t(v & 0x0f);
		op->ssg_inv = uint8_t((v & 0x04) >> 1);
	}
}

/* ----- ADPCM-A ----- */

namespace {

inline uint8_t adpcma_rom_byte(const YM2610 *chip, uint32_t byte)
{
	// Addresses past the end of the ROM read as zero, so a sample whose end lies outside still
	// runs to its end address.
	return byte < chip->adpcma_rom_size ? chip->adpcma_rom[byte] : 0;
}

void adpcma_set_level(YM2610 *chip, adpcma_channel *ch)
{
	// Total and channel attenuation add up; 63 and above is silence. Each 8 steps halve the level
	// through the shift, and the multiplier 15 down to 8 fills in between. Attenuation 20 gives
	// multiplier 11 and shift 3, so a sample of 1000 becomes 1375, cut to 1372.
	const int att = chip->adpcma_tl + ch->instrument_level;
	if (att >= 63)
	{
		ch->level_mul = 0;
		ch->level_shift = 0;
	}
	else
	{
		ch->level_mul = int8_t(15 - (att & 7));
		ch->level_shift = uint8_t((att >> 3) + 1);
	}
	// The output is worked out again at once, so a volume write is heard without waiting for the
	// next nibble.
	ch->adpcm_out = ((ch->adpcm_acc * ch->level_mul) >> ch->level_shift) & ~3;
}

inline bool is_ym2608(const YM2610 *chip)
{
	return (chip->OPN.type & opn_is_2610) == 0;
}

// The phase step of a channel: freq_base / 3 of a sample per output sample
// (rhythm channels 4 and 5 of the YM2608 at half that rate).
uint32_t adpcma_step_of(const YM2610 *chip, int c)
{
	// At a frequency base of 1 the step is 21845, a new nibble about every third output sample.
	const float divisor = (is_ym2608(chip) && c >= 4) ? 6.0f : 3.0f;
	return uint32_t(float(chip->OPN.ST.freq_base) * 65536.0f / divisor);
}

void adpcma_key_on(YM2610 *chip, int c)
{
	adpcma_channel *ch = &chip->adpcm[c];
	ch->step = adpcma_step_of(chip, c);
	// Positions count nibbles, two to a byte, so the byte address is doubled. It starts even,
	// which makes the first decode fetch a byte instead of using a stale now_data.
	ch->now_addr = ch->start_addr << 1;
	ch->now_step = 0;
	ch->adpcm_acc = 0;
	ch->adpcm_step = 0;
	ch->adpcm_out = 0;
	ch->flag = 1;
	if (chip->adpcma_rom == nullptr)
	{
		// the YM2608 without its rhythm ROM was reported once at start
		if (!is_ym2608(chip))
			logerror("YM2608-YM2610: ADPCM-A rom not mapped\n");
		ch->flag = 0;
		return;
	}
	// A bad end address is only reported, because reads outside the ROM give zero. A start outside
	// it, like a missing ROM, also cancels the key-on.
	if (ch->end_addr >= chip->adpcma_rom_size)
		logerror("YM2610: ADPCM-A end out of range: $%08x\n", ch->end_addr);
	if (ch->start_addr >= chip->adpcma_rom_size)
	{
		logerror("YM2608-YM2610: ADPCM-A start out of range: $%08x\n", ch->start_addr);
		ch->flag = 0;
	}
}

} // anonymous namespace

void adpcma_write(YM2610 *chip, int r, int v)
{
	if (r < 0 || r >= 0x30)
		return;
	v &= 0xff;
	chip->adpcma_regs[r] = uint32_t(v);
	switch (r)
	{
		case 0x00:
			for (int c = 0; c < 6; c++)
				if ((v >> c) & 1)
				{
					// Bit 7 selects between stopping and starting the channels named in bits 0-5:
					// 0x83 stops channels 0 and 1, 0x03 starts them from the beginning even if
					// they are playing.
					if (v & 0x80)
						chip->adpcm[c].flag = 0;
					else
						adpcma_key_on(chip, c);
				}
			return;
		case 0x01:
			// The register holds a level with 63 the loudest; it is inverted into an attenuation.
			// All six channels depend on it, so each level is recomputed.
			chip->adpcma_tl = uint8_t(~v & 0x3f);
			for (adpcma_channel &ch : chip->adpcm)
				adpcma_set_level(chip, &ch);
			return;
		default: break;
	}
	// Six channels share groups of eight registers; the last two of each group belong to none.
	const int c = r & 7;
	if (c >= 6)
		return;
	adpcma_channel *ch = &chip->adpcm[c];
	switch (r & 0x38)
	{
		case 0x08:
			ch->instrument_level = uint8_t(~v & 0x1f);
			// The pan bits pick one of four accumulators, and the slot number itself serves as the
			// left and right selection in adpcma_render. Slot 0 is heard on neither side.
			ch->output_slot = &chip->adpcma_out[(v >> 6) & 3];
			adpcma_set_level(chip, ch);
			break;
		case 0x10:
		case 0x18:
			// Both halves are read from the register copy, so they may be written in either order.
			// High 0x12 and low 0x34 give 0x123400. A change counts only from the next key-on,
			// since now_addr is set there.
			ch->start_addr = (chip->adpcma_regs[0x18 + c] * 256 + chip->adpcma_regs[0x10 + c]) << 8;
			break;
		case 0x20:
		case 0x28:
			// The end register names a 256-byte page, and 0xff moves to its last byte. Unlike the
			// start it acts at once, because adpcma_decode reads it during play.
			ch->end_addr = ((chip->adpcma_regs[0x28 + c] * 256 + chip->adpcma_regs[0x20 + c]) << 8) + 0xff;
			break;
		default: break;
	}
}

namespace {

// The nibbles a channel's phase has passed (now_step at 0x10000 or more);
// false when it reaches its end address, where it stops.
DRUX_ALWAYS_INLINE inline bool adpcma_decode(YM2610 *chip, adpcma_channel *ch)
{
	// The loop below runs before it tests, so the caller must ensure that at least one nibble is
	// due; a count of 0 would wrap round to a huge one.
	uint32_t count = ch->now_step >> 16;
	ch->now_step &= 0xffff;
	const uint32_t end = (ch->end_addr << 1) & 0x1fffff;
	do
	{
		// The comparison is for equality in 21 bits, a nibble address within 1 MB. The test comes
		// before the fetch, so the byte at the end address is not played. A channel whose flag
		// mask is 0 stops without reporting it.
		if ((ch->now_addr & 0x1fffff) == end)
		{
			ch->flag = 0;
			chip->adpcm_arrivedEndAddress |= ch->flag_mask;
			return false;
		}
		int nibble;
		if (ch->now_addr & 1)
			nibble = ch->now_data & 0x0f;
		else
		{
			// A byte is fetched at its upper nibble and kept in now_data for the lower one. That
			// is why now_data is saved with the state: a load may fall between the two.
			ch->now_data = adpcma_rom_byte(chip, ch->now_addr >> 1);
			nibble = ch->now_data >> 4;
		}
		ch->now_addr++;
		ch->adpcm_acc += adpcma_diff_table[ch->adpcm_step + nibble];
		// The sum wraps in 12 bits and is not clamped: 2000 + 100 = 2100 becomes 2100 - 4096 =
		// -1996. A sum already below zero keeps its value down to -4096, as bits 12 and up are set
		// in it anyway.
		if (ch->adpcm_acc & ~0x7ff)
			ch->adpcm_acc |= ~0xfff;
		else
			ch->adpcm_acc &= 0xfff;
		ch->adpcm_step = std::clamp(ch->adpcm_step + adpcma_step_adjust[nibble & 7], 0, 48 * 16);
	} while (--count);
	// The level is applied once after all nibbles due have been taken, since only the last one is
	// heard.
	ch->adpcm_out = ((ch->adpcm_acc * ch->level_mul) >> ch->level_shift) & ~3;
	return true;
}

DRUX_ALWAYS_INLINE inline void adpcma_calc(YM2610 *chip, int c)
{
	adpcma_channel *ch = &chip->adpcm[c];
	ch->now_step += ch->step;
	if (ch->now_step >= 0x10000 && !adpcma_decode(chip, ch))
		return;
	*ch->output_slot += ch->adpcm_out;
}

// A playing channel over n samples, added to left and right as its pan
// selects (output slot 1 right, 2 left, 3 both).
void adpcma_render(YM2610 *chip, adpcma_channel *ch, int n, int32_t *left, int32_t *right)
{
	const int slot = int(ch->output_slot - chip->adpcma_out);
	const int32_t left_mask = (slot & 2) ? ~0 : 0, right_mask = (slot & 1) ? ~0 : 0;
	const uint32_t step = ch->step;
	uint32_t now_step = ch->now_step;
	int32_t out = ch->adpcm_out;
	for (int j = 0; j < n; j++)
	{
		// The phase and output live in locals while no nibble is due. adpcma_decode works on the
		// channel's own fields, so the phase is written back before the call and read again after
		// it. When the sample ends, the outputs already added stay and the rest of the chunk gets
		// nothing.
		now_step += step;
		if (now_step >= 0x10000)
		{
			ch->now_step = now_step;
			if (!adpcma_decode(chip, ch))
				return;
			now_step = ch->now_step;
			out = ch->adpcm_out;
		}
		left[j] += out & left_mask;
		right[j] += out & right_mask;
	}
	ch->now_step = now_step;
}

} // anonymous namespace

void adpcma_calc_channel(YM2610 *chip, int c)
{
	adpcma_calc(chip, c);
}

void adpcma_save(running_device *device, adpcma_channel *ch)
{
	running_machine *machine = device->machine;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	for (uint32_t c = 0; c < 6; c++, ch++)
	{
		auto item = [&](const char *name, void *data, uint32_t size) {
			state_register_entry(machine, module, tag, c, name, data, size, 1, __FILE__, __LINE__);
		};
		item("adpcm->flag", &ch->flag, 1);
		// Level, shift and output slot are not saved; the postload replays the level and pan
		// registers, which also recompute adpcm_out from the restored sample.
		item("adpcm->now_data", &ch->now_data, 1);
		item("adpcm->now_addr", &ch->now_addr, 4);
		item("adpcm->now_step", &ch->now_step, 4);
		item("adpcm->adpcm_acc", &ch->adpcm_acc, 4);
		item("adpcm->adpcm_step", &ch->adpcm_step, 4);
		item("adpcm->adpcm_out", &ch->adpcm_out, 4);
		// the step indexes the difference table's 49 rows of 16; the sample is
		// 0..2047, or a sum outside that with every bit above 11 set; a phase
		// past one nibble is carried at the next sample
		state_require_range(machine, ch->adpcm_step, 0, 48 * 16, "the opn's ADPCM-A step");
		state_require_range(machine, ch->adpcm_acc, -4096, 2047, "the opn's ADPCM-A sample");
		state_require_range(machine, ch->now_step, 0, 0xffff, "the opn's ADPCM-A phase");
	}
}

/* ----- what the chips share ----- */

namespace {

void init_engine(opn_engine *OPN, opn_channel *channels, uint8_t type, void *param, running_device *device, int clock,
                 int rate, opn_timer_request timer_handler, opn_irq_notify irq_handler, const ssg_callbacks *ssg)
{
	// Only stores the settings. Frequency base and tables come with the prescaler, which the
	// chip's reset sets, so a reset must precede the first update.
	OPN->type = type;
	OPN->channels = channels;
	OPN->ST.param = param;
	OPN->ST.device = device;
	OPN->ST.clock = clock;
	OPN->ST.rate = rate;
	OPN->ST.timer_request = timer_handler;
	OPN->ST.irq_notify = irq_handler;
	OPN->ST.ssg_ops = ssg;
}

// The register image, the common state, the channels and the 3-slot values
// under prefix ("F2203" ...), with the engine values a replay needs.
void save_engine(running_device *device, const char *prefix, uint8_t *regs, uint32_t regcount, opn_engine *OPN,
                 int channels)
{
	running_machine *machine = device->machine;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	auto item = [&](const char *name, void *data, uint32_t size, uint32_t count) {
		char full[64];
		std::snprintf(full, sizeof(full), "%s->%s", prefix, name);
		state_register_entry(machine, module, tag, 0, full, data, size, count, __FILE__, __LINE__);
	};
	item("REGS", regs, 1, regcount);
	opn_save_common(device, &OPN->ST);
	opn_save_channels(device, OPN->channels, channels);
	item("OPN.SL3.fc", OPN->SL3.fc, 4, 3);
	item("OPN.SL3.fn_h", &OPN->SL3.fn_h, 1, 1);
	item("OPN.SL3.kcode", OPN->SL3.kcode, 1, 3);
	item("OPN.SL3.blk_fnum", OPN->SL3.blk_fnum, 4, 3);
	item("OPN.eg_counter", &OPN->eg_counter, 4, 1);
	item("OPN.eg_accum", &OPN->eg_accum, 4, 1);
	item("OPN.lfo_counter", &OPN->lfo_counter, 4, 1);
	opn_require_3slot(machine, &OPN->SL3);
	// below one envelope period: each sample's ticks are counted off it
	state_require_range(machine, OPN->eg_accum, 0, 0x30000 - 1, "the opn's envelope clock");
}

// Channels first to end - 1, channel 3 by its 3-slot rule in 3-slot or CSM
// mode, at the start of a generation call.
void refresh_channels(opn_engine *OPN, int first, int end)
{
	opn_detail::pm_invalidate(&OPN->channels[first], end - first);
	for (int c = first; c < end; c++)
	{
		// Registers may have been written since the last call, so the first envelope tick of this
		// one must compute all operators. After that render_fm_channel can skip those whose rate
		// is not due.
		OPN->channels[c].eg_fresh = 1;
		if (c == 2 && (OPN->ST.mode & 0xc0))
			opn_refresh_channel3_slots(OPN, &OPN->channels[c]);
		else
			opn_refresh_channel(OPN, &OPN->channels[c]);
	}
}

// A chunk's clocks: the LFO when lfo is set, and the envelope steps before
// each sample (eg_after: after it).
inline void fill_chunk(opn_engine *OPN, opn_detail::opn_chunk *k, int n, bool lfo, bool eg_after)
{
	k->length = n;
	// The counter is noted as it was before the chunk, because channels are rendered one after
	// another and each must step its envelopes from the same start. The engine's own counter moves
	// on once, by the total, at the end.
	k->eg_counter = OPN->eg_counter;
	// The tick list has n + 1 places: with eg_after the first is unused, without it the last is,
	// and the loop does not write the unused one.
	k->eg_ticks[0] = k->eg_ticks[n] = 0;
	uint32_t total = 0;
	for (int j = 0; j < n; j++)
	{
		if (lfo)
			advance_lfo(OPN);
		k->lfo_am[j] = uint8_t(OPN->lfo_am_out);
		k->lfo_pm[j] = uint8_t(OPN->lfo_pm_out);
		const uint8_t ticks = opn_detail::eg_ticks_of(OPN);
		k->eg_ticks[eg_after ? j + 1 : j] = ticks;
		total += ticks;
	}
	OPN->eg_counter += total;
	opn_detail::link_lfo_runs(k);
}

// One FM channel over a chunk into out, stepping its own envelopes.
inline void render_fm_channel(opn_engine *OPN, const opn_detail::opn_chunk &k, int c, int32_t *out)
{
	opn_detail::render_channel(
		OPN, &OPN->channels[c], c, k, false,
		[](opn_channel *ch, uint32_t counter) {
			eg_channel(counter, ch, ch->eg_fresh);
			ch->eg_fresh = 0;
		},
		[](opn_channel *) {}, out);
}

inline int32_t clip16(int32_t v)
{
	return std::clamp(v, -32768, 32767);
}

// Re-applies the operator and channel registers from the register image
// (0x30-0x9D, the algorithm and the pan/LFO-sensitivity registers of each
// port), keeping the SSG-EG inversion flags the state holds.
void reapply_registers(opn_engine *OPN, const uint8_t *image, int channels)
{
	// Writing the SSG-EG registers resets the inversion flags, but a restored note may be in the
	// middle of an alternating cycle. They are kept here and put back after the replay.
	uint8_t inv[6][4];
	for (int c = 0; c < channels; c++)
		for (int j = 0; j < 4; j++)
			inv[c][j] = OPN->channels[c].ops[j].ssg_inv;
	for (int base = 0; base < (channels == 6 ? 0x200 : 0x100); base += 0x100)
	{
		for (int r = 0x30; r < 0x9e; r++)
			if ((r & 3) != 3)
				opn_write_reg(OPN, base + r, image[base + r]);
		// The frequency registers are left out: fc, kcode and blk_fnum are part of the saved
		// state.
		for (int r : { 0xb0, 0xb1, 0xb2, 0xb4, 0xb5, 0xb6 })
			opn_write_reg(OPN, base + r, image[base + r]);
	}
	for (int c = 0; c < channels; c++)
		for (int j = 0; j < 4; j++)
			OPN->channels[c].ops[j].ssg_inv = inv[c][j];
}

// The opening steps of every chip's reset: timers, flags, channels and
// their registers. The register image takes the values the reset writes,
// so that a state saved after a reset re-applies them.
void reset_engine(opn_engine *OPN, uint8_t *image, int channels)
{
	opn_common *ST = &OPN->ST;
	auto write_reg = [&](int r, int v) {
		image[r] = uint8_t(v);
		opn_write_reg(OPN, r, v);
	};
	ST->busy_expiry_time = attotime_zero;
	// 0x30 acknowledges both timer flags and, with the load bits clear, stops both host timers. It
	// must come before opn_reset_channels, which zeroes the counts that tell whether a timer runs.
	opn_write_mode(OPN, 0x27, 0x30);
	OPN->eg_accum = 0;
	OPN->eg_counter = 0;
	opn_status_reset(ST, 0xff);
	opn_reset_channels(ST, OPN->channels, channels);
	if (channels == 6)
	{
		// The six-channel chips start with both pan bits set, so channels are audible on both
		// sides before a program writes the pan registers. The loop below ends at 0xb2 and does
		// not overwrite this.
		for (int r : { 0xb6, 0xb5, 0xb4 })
		{
			write_reg(r, 0xc0);
			write_reg(r | 0x100, 0xc0);
		}
	}
	for (int r = 0xb2; r >= 0x30; r--)
	{
		write_reg(r, 0);
		if (channels == 6)
			write_reg(r | 0x100, 0);
	}
	if (channels == 6)
		for (int r = 0x26; r >= 0x20; r--)
			opn_write_mode(OPN, r, 0);
}

} // anonymous namespace

/* ----- YM2203 ----- */

YM2203 *ym2203_chip_init(void *param, running_device *device, int clock, int rate, opn_timer_request timer_handler,
                         opn_irq_notify irq_handler, const ssg_callbacks *ssg)
{
	running_machine *machine = device->machine;
	YM2203 *chip = resource_pool_alloc_clear<YM2203>(machine, __FILE__, __LINE__);
	if (!opn_init_tables())
	{
		resource_pool_remove(machine, chip);
		return nullptr;
	}
	init_engine(&chip->OPN, chip->CH, opn_has_ssg, param, device, clock, rate, timer_handler, irq_handler, ssg);
	save_engine(device, "F2203", chip->REGS, 256, &chip->OPN, 3);
	return chip;
}

void ym2203_chip_reset(YM2203 *chip)
{
	opn_engine *OPN = &chip->OPN;
	// The prescaler comes first because the register writes in reset_engine compute from its
	// tables. This also sends the SSG its clock before the SSG reset.
	opn_prescaler_write(OPN, 0, 1);
	OPN->ST.ssg_ops->reset(OPN->ST.param);
	opn_irq_mask_set(&OPN->ST, 0x03);
	reset_engine(OPN, chip->REGS, 3);
}

void ym2203_chip_shutdown(YM2203 *chip)
{
	resource_pool_remove(chip->OPN.ST.device->machine, chip);
}

uint8_t ym2203_chip_read(YM2203 *chip, int port)
{
	opn_common *ST = &chip->OPN.ST;
	if (!(port & 1))
		return opn_status_read(ST);
	return ST->address < 0x10 ? uint8_t(ST->ssg_ops->read(ST->param)) : 0;
}

int ym2203_chip_write(YM2203 *chip, int port, int value)
{
	opn_engine *OPN = &chip->OPN;
	opn_common *ST = &OPN->ST;
	value &= 0xff;
	if (!(port & 1))
	{
		ST->address = uint8_t(value);
		// The prescaler registers act on the address write alone, without a data write.
		if (value < 0x10)
			ST->ssg_ops->write(ST->param, 0, value);
		else if (value >= 0x2d && value <= 0x2f)
			opn_prescaler_write(OPN, value, 1);
		return ST->irq;
	}
	const int a = ST->address;
	chip->REGS[a] = uint8_t(value);
	if (a < 0x10)
		ST->ssg_ops->write(ST->param, 1, value);
	else if ((a & 0xf0) == 0x20)
	{
		// Samples up to this moment must be made with the old register value, so the stream is
		// brought up to date before the change. The later chips follow the same order.
		ym2203_stream_sync(ST->param);
		opn_write_mode(OPN, a, value);
	}
	else
	{
		ym2203_stream_sync(ST->param);
		opn_write_reg(OPN, a, value);
	}
	opn_busy_set(ST, 1);
	return ST->irq;
}

int ym2203_chip_timer_over(YM2203 *chip, int c)
{
	opn_common *ST = &chip->OPN.ST;
	if (c)
		opn_timer_b_over(ST);
	else
	{
		// Timer A can key channel 3 in CSM mode (bit 7), which alters the sound, so the stream is
		// synced first. Timer B only sets a flag and needs no sync.
		ym2203_stream_sync(ST->param);
		opn_timer_a_over(ST);
		if (ST->mode & 0x80)
			opn_csm_key_control(&chip->CH[2]);
	}
	return ST->irq;
}

void ym2203_chip_update(YM2203 *chip, int32_t *buffer, int length)
{
	opn_engine *OPN = &chip->OPN;
	refresh_channels(OPN, 0, 3);
	// This chip has no LFO: fill_chunk is told not to advance it, and copies these zeros for each
	// sample.
	OPN->lfo_am_out = 0;
	OPN->lfo_pm_out = 0;
	for (int base = 0; base < length; base += opn_detail::OPN_CHUNK)
	{
		const int n = std::min(length - base, opn_detail::OPN_CHUNK);
		opn_detail::opn_chunk k;
		fill_chunk(OPN, &k, n, false, false);
		int32_t out[3][opn_detail::OPN_CHUNK];
		for (int c = 0; c < 3; c++)
			render_fm_channel(OPN, k, c, out[c]);
		for (int j = 0; j < n; j++)
			buffer[base + j] = clip16(out[0][j] + out[1][j] + out[2][j]);
	}
}

void ym2203_chip_postload(YM2203 *chip)
{
	if (chip == nullptr)
		return;
	// Event 1 keeps the restored selector and rebuilds the tables. The replay must follow it,
	// since it computes phase steps and rates from them.
	opn_prescaler_write(&chip->OPN, 1, 1);
	// The SSG part restores its own registers from its saved state.
	reapply_registers(&chip->OPN, chip->REGS, 3);
}

/* ----- YM2608 and YM2610 ----- */

namespace {

void deltat_status_set_2608(void *owner, int bits)
{
	// On the YM2608 the Delta-T flags are part of the status register and can raise the interrupt.
	// On the YM2610 they are only recorded among the end-of-sample flags below, with no interrupt.
	opn_status_set(&static_cast<YM2610 *>(owner)->OPN.ST, bits);
}

void deltat_status_reset_2608(void *owner, int bits)
{
	opn_status_reset(&static_cast<YM2610 *>(owner)->OPN.ST, bits);
}

void deltat_flag_set_2610(void *owner, int bits)
{
	static_cast<YM2610 *>(owner)->adpcm_arrivedEndAddress |= uint8_t(bits);
}

void deltat_flag_clear_2610(void *owner, int bits)
{
	static_cast<YM2610 *>(owner)->adpcm_arrivedEndAddress &= uint8_t(~bits);
}

YM2610 *init_opnb(void *param, running_device *device, int clock, int rate, uint8_t type,
                  opn_timer_request timer_handler, opn_irq_notify irq_handler, const ssg_callbacks *ssg)
{
	YM2610 *chip = resource_pool_alloc_clear<YM2610>(device->machine, __FILE__, __LINE__);
	if (!opn_init_tables())
	{
		resource_pool_remove(device->machine, chip);
		return nullptr;
	}
	init_engine(&chip->OPN, chip->CH, type, param, device, clock, rate, timer_handler, irq_handler, ssg);
	chip->deltat.status_owner = chip;
	return chip;
}

// Reset steps 3 onwards of both chips, with the ADPCM-A and Delta-T units.
void reset_opnb(YM2610 *chip, int emulation_mode)
{
	opn_engine *OPN = &chip->OPN;
	reset_engine(OPN, chip->REGS, 6);
	// First and last byte of six fixed samples that fill the 8 KB rhythm ROM without gaps. The
	// YM2608 has no registers for them, so they are set here and its postload does not replay
	// them.
	static const uint16_t rhythm_blocks[6][2] = { { 0x0000, 0x01bf }, { 0x01c0, 0x043f }, { 0x0440, 0x1b7f },
		                                          { 0x1b80, 0x1cff }, { 0x1d00, 0x1f7f }, { 0x1f80, 0x1fff } };
	const bool ym2608 = is_ym2608(chip);
	for (int c = 0; c < 6; c++)
	{
		adpcma_channel *ch = &chip->adpcm[c];
		ch->step = adpcma_step_of(chip, c);
		ch->start_addr = ym2608 ? rhythm_blocks[c][0] : 0;
		ch->end_addr = ym2608 ? rhythm_blocks[c][1] : 0;
		ch->now_addr = 0;
		ch->now_step = 0;
		ch->level_mul = 0;
		ch->output_slot = &chip->adpcma_out[3];
		// The YM2608 does not report the end of a rhythm sample, so its masks are 0.
		ch->flag_mask = ym2608 ? 0 : uint8_t(1 << c);
		ch->flag = 0;
		ch->adpcm_acc = 0;
		ch->adpcm_step = 0;
		ch->adpcm_out = 0;
	}
	chip->adpcma_tl = 0x3f;
	chip->adpcm_arrivedEndAddress = 0;
	ymdeltat_unit *dt = &chip->deltat;
	// The Delta-T unit keeps its own copy of the frequency base, which is valid only because each
	// chip's reset sets the prescaler before calling this.
	dt->freq_base = OPN->ST.freq_base;
	dt->output_base = chip->deltat_out;
	dt->addr_shift = ym2608 ? 5 : 8;
	dt->output_range = 1 << 23;
	ymdeltat_reset(dt, 3, emulation_mode);
}

void save_opnb(YM2610 *chip, const char *prefix)
{
	running_device *device = chip->OPN.ST.device;
	save_engine(device, prefix, chip->REGS, 512, &chip->OPN, 6);
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	char name[64];
	std::snprintf(name, sizeof(name), "%s->addr_A1", prefix);
	state_register_entry(device->machine, module, tag, 0, name, &chip->addr_A1, 1, 1, __FILE__, __LINE__);
	if (is_ym2608(chip))
	{
		std::snprintf(name, sizeof(name), "%s->status_mask", prefix);
		state_register_entry(device->machine, module, tag, 0, name, &chip->status_mask, 1, 1, __FILE__, __LINE__);
	}
	else
	{
		std::snprintf(name, sizeof(name), "%s->adpcm_arrivedEndAddress", prefix);
		state_register_entry(device->machine, module, tag, 0, name, &chip->adpcm_arrivedEndAddress, 1, 1,
		                     __FILE__, __LINE__);
	}
	adpcma_save(device, chip->adpcm);
	ymdeltat_save(device, &chip->deltat);
}

// The FM mix of one chunk, left and right.
struct opnb_mix
{
	int32_t left[opn_detail::OPN_CHUNK];
	int32_t right[opn_detail::OPN_CHUNK];
};

// The given FM channels over a chunk into mix: each channel's output halved
// to the sides its pan selects.
inline void render_opnb(YM2610 *chip, const opn_detail::opn_chunk &k, const int *channels, int count, opnb_mix *mix)
{
	opn_engine *OPN = &chip->OPN;
	std::fill(mix->left, mix->left + k.length, 0);
	std::fill(mix->right, mix->right + k.length, 0);
	for (int i = 0; i < count; i++)
	{
		const int c = channels[i];
		int32_t out[opn_detail::OPN_CHUNK];
		render_fm_channel(OPN, k, c, out);
		opn_detail::mix_panned(out, k.length, [](int32_t v) { return v >> 1; }, OPN->pan_mask[2 * c],
		                       OPN->pan_mask[2 * c + 1], mix->left, mix->right);
	}
}

// The ADPCM-A channels and the Delta-T unit over a chunk of n samples,
// added to left and right.
inline void render_adpcm(YM2610 *chip, int n, int32_t *left, int32_t *right)
{
	ymdeltat_unit *dt = &chip->deltat;
	// Bit 7 of portstate means the unit is playing; otherwise its loop is skipped.
	if (dt->portstate & 0x80)
	{
		// output slot 1 right, 2 left, 3 both
		const int slot = int(dt->output_slot - dt->output_base);
		const int32_t left_mask = (slot & 2) ? ~0 : 0, right_mask = (slot & 1) ? ~0 : 0;
		int32_t out[opn_detail::OPN_CHUNK];
		ymdeltat_render(dt, n, out);
		for (int j = 0; j < n; j++)
		{
			left[j] += (out[j] >> 9) & left_mask;
			right[j] += (out[j] >> 9) & right_mask;
		}
	}
	for (adpcma_channel &ch : chip->adpcm)
		if (ch.flag)
			adpcma_render(chip, &ch, n, left, right);
}

int opnb_timer_over(YM2610 *chip, int c, void (*sync)(void *))
{
	opn_common *ST = &chip->OPN.ST;
	if (c)
		opn_timer_b_over(ST);
	else
	{
		sync(ST->param);
		opn_timer_a_over(ST);
		if (ST->mode & 0x80)
			opn_csm_key_control(&chip->CH[2]);
	}
	return ST->irq;
}

uint8_t opnb_data_read(YM2610 *chip)
{
	opn_common *ST = &chip->OPN.ST;
	if (ST->address < 0x10)
		return uint8_t(ST->ssg_ops->read(ST->param));
	return ST->address == 0xff ? 0x01 : 0;
}

void ym2608_irq_enable_write(YM2610 *chip, int v)
{
	opn_engine *OPN = &chip->OPN;
	if (v & 0x80)
		OPN->type |= opn_has_6ch;
	else
		OPN->type &= uint8_t(~opn_has_6ch);
	// An interrupt passes only if it is enabled here and not masked by ym2608_flag_control, so
	// either write recomputes the combined mask.
	chip->irq_enable = uint8_t(v & 0x1f);
	opn_irq_mask_set(&OPN->ST, chip->irq_enable & chip->status_mask);
}

void ym2608_flag_control(YM2610 *chip, int v)
{
	opn_common *ST = &chip->OPN.ST;
	// With bit 7 set the write clears flags, all except bit 3, and leaves the mask as it is.
	// Otherwise bits 0-4 mask flags: 0x1c stores 0xe3, and with 0x1f enabled only the two timer
	// flags, 0x03, can interrupt. This is the state after reset.
	if (v & 0x80)
		opn_status_reset(ST, 0xf7);
	else
	{
		chip->status_mask = uint8_t(~(v & 0x1f));
		opn_irq_mask_set(ST, chip->irq_enable & chip->status_mask);
	}
}

void ym2608_set_prescaler(YM2610 *chip, int event)
{
	opn_prescaler_write(&chip->OPN, event, 2);
	// The unit's copy must follow each prescaler change, or its samples would play at the old
	// pitch.
	chip->deltat.freq_base = chip->OPN.ST.freq_base;
}

} // anonymous namespace

YM2610 *ym2608_chip_init(void *param, running_device *device, int clock, int rate, const uint8_t *rhythm_rom,
                         uint8_t *deltat_memory, uint32_t deltat_size, opn_timer_request timer_handler,
                         opn_irq_notify irq_handler, const ssg_callbacks *ssg)
{
	YM2610 *chip = init_opnb(param, device, clock, rate, opn_has_ssg | opn_has_lfo_pan | opn_has_6ch | opn_has_adpcm,
	                         timer_handler, irq_handler, ssg);
	if (chip == nullptr)
		return nullptr;
	ymdeltat_unit *dt = &chip->deltat;
	dt->sample_memory = deltat_memory;
	dt->sample_memory_size = deltat_memory != nullptr ? deltat_size : 0;
	dt->status_set = deltat_status_set_2608;
	dt->status_reset = deltat_status_reset_2608;
	dt->eos_bit = 0x04;
	dt->brdy_bit = 0x08;
	dt->zero_bit = 0x10;
	chip->adpcma_rom = rhythm_rom;
	chip->adpcma_rom_size = rhythm_rom != nullptr ? 0x2000 : 0;
	save_opnb(chip, "F2608");
	return chip;
}

void ym2608_chip_reset(YM2610 *chip)
{
	opn_engine *OPN = &chip->OPN;
	ym2608_set_prescaler(chip, 0);
	OPN->ST.ssg_ops->reset(OPN->ST.param);
	OPN->ST.busy_expiry_time = attotime_zero;
	ym2608_irq_enable_write(chip, 0x1f);
	ym2608_flag_control(chip, 0x1c);
	reset_opnb(chip, YM_DELTAT_EMULATION_MODE_NORMAL);
}

void ym2608_chip_shutdown(YM2610 *chip)
{
	resource_pool_remove(chip->OPN.ST.device->machine, chip);
}

void ym2610_chip_shutdown(YM2610 *chip)
{
	ym2608_chip_shutdown(chip);
}

int ym2608_chip_write(YM2610 *chip, int port, int value)
{
	opn_engine *OPN = &chip->OPN;
	opn_common *ST = &OPN->ST;
	value &= 0xff;
	switch (port & 3)
	{
		case 0:
			ST->address = uint8_t(value);
			chip->addr_A1 = 0;
			if (value < 0x10)
				ST->ssg_ops->write(ST->param, 0, value);
			else if (value >= 0x2d && value <= 0x2f)
				ym2608_set_prescaler(chip, value);
			break;
		case 1:
		{
			// addr_A1 remembers which address port was used last. Data sent to the other data port
			// is dropped, since the latched address does not belong to it.
			if (chip->addr_A1 != 0)
				break;
			const int a = ST->address;
			chip->REGS[a] = uint8_t(value);
			if (a < 0x10)
				ST->ssg_ops->write(ST->param, 1, value);
			else if (a < 0x20)
			{
				ym2608_stream_sync(ST->param);
				adpcma_write(chip, a - 0x10, value);
			}
			else if (a == 0x29)
				ym2608_irq_enable_write(chip, value);
			else if (a < 0x30)
			{
				ym2608_stream_sync(ST->param);
				opn_write_mode(OPN, a, value);
			}
			else
			{
				ym2608_stream_sync(ST->param);
				opn_write_reg(OPN, a, value);
			}
			break;
		}
		case 2:
			ST->address = uint8_t(value);
			chip->addr_A1 = 1;
			break;
		default:
		{
			if (chip->addr_A1 != 1)
				break;
			const int a = ST->address;
			chip->REGS[0x100 + a] = uint8_t(value);
			ym2608_stream_sync(ST->param);
			if (a == 0x0e)
				logerror("YM2608: write to DAC data (unimplemented) value=%02x\n", value);
			else if (a < 0x10)
				ymdeltat_write(&chip->deltat, a, value);
			else if (a == 0x10)
				ym2608_flag_control(chip, value);
			else if (a >= 0x20)
				opn_write_reg(OPN, a + 0x100, value);
			break;
		}
	}
	return ST->irq;
}

uint8_t ym2608_chip_read(YM2610 *chip, int port)
{
	opn_common *ST = &chip->OPN.ST;
	switch (port & 3)
	{
		case 0: return opn_status_read(ST) & 0x83;
		case 1: return opnb_data_read(chip);
		case 2:
			// The extended status hides masked flags but lets the busy bit through, and adds the
			// Delta-T unit's busy state as bit 5.
			return uint8_t((opn_status_read(ST) & (chip->status_mask | 0x80)) | ((chip->deltat.pcm_busy & 1) ? 0x20 : 0));
		default:
			if (ST->address == 0x08)
				return ymdeltat_read(&chip->deltat);
			if (ST->address == 0x0f)
			{
				logerror("YM2608 A/D convertion is accessed but not implemented !\n");
				return 0x80;
			}
			return 0;
	}
}

int ym2608_chip_timer_over(YM2610 *chip, int c)
{
	return opnb_timer_over(chip, c, ym2608_stream_sync);
}

namespace {

// The FM channels, the ADPCM units and the mix of a YM2608 or YM2610 over
// length samples; eg_after: the envelopes step after each sample.
void update_opnb(YM2610 *chip, int32_t **buffer, int length, const int *channels, int count, bool eg_after)
{
	opn_engine *OPN = &chip->OPN;
	int32_t *left = buffer[0], *right = buffer[1];
	for (int base = 0; base < length; base += opn_detail::OPN_CHUNK)
	{
		const int n = std::min(length - base, opn_detail::OPN_CHUNK);
		opn_detail::opn_chunk k;
		fill_chunk(OPN, &k, n, true, eg_after);
		opnb_mix mix;
		render_opnb(chip, k, channels, count, &mix);
		render_adpcm(chip, n, mix.left, mix.right);
		for (int j = 0; j < n; j++)
		{
			// Clipping comes last, after FM, ADPCM-A and Delta-T are summed, so loud parts of
			// opposite sign can still cancel.
			left[base + j] = clip16(mix.left[j]);
			right[base + j] = clip16(mix.right[j]);
		}
	}
}

} // anonymous namespace

void ym2608_chip_update(YM2610 *chip, int32_t **buffer, int length)
{
	static const int all[6] = { 0, 1, 2, 3, 4, 5 };
	refresh_channels(&chip->OPN, 0, 6);
	update_opnb(chip, buffer, length, all, 6, true);
	opn_status_set(&chip->OPN.ST, 0);
}

void ym2608_chip_postload(YM2610 *chip)
{
	if (chip == nullptr)
		return;
	// The prescaler must be restored before register 0x22 is replayed, since that copies a step
	// out of the rebuilt LFO table.
	ym2608_set_prescaler(chip, 1);
	const uint8_t mask = chip->status_mask;
	ym2608_irq_enable_write(chip, chip->REGS[0x29]);
	chip->status_mask = mask;
	// The SSG part restores its own registers from its saved state.
	opn_write_mode(&chip->OPN, 0x22, chip->REGS[0x22]);
	reapply_registers(&chip->OPN, chip->REGS, 6);
	// Only levels and pans are replayed. The key register is not, as it would restart channels
	// whose position and flag came from the saved state.
	adpcma_write(chip, 0x01, chip->REGS[0x11]);
	for (int c = 0; c < 6; c++)
		adpcma_write(chip, 0x08 + c, chip->REGS[0x18 + c]);
	ymdeltat_postload(&chip->deltat, chip->REGS + 0x100);
}

/* ----- YM2610/YM2610B ----- */

YM2610 *ym2610_chip_init(void *param, running_device *device, int clock, int rate, const uint8_t *adpcma_rom,
                         uint32_t adpcma_size, uint8_t *deltat_rom, uint32_t deltat_size,
                         opn_timer_request timer_handler, opn_irq_notify irq_handler, const ssg_callbacks *ssg)
{
	YM2610 *chip = init_opnb(param, device, clock, rate,
	                         opn_has_ssg | opn_has_lfo_pan | opn_has_6ch | opn_has_adpcm | opn_is_2610,
	                         timer_handler, irq_handler, ssg);
	if (chip == nullptr)
		return nullptr;
	chip->adpcma_rom = adpcma_rom;
	chip->adpcma_rom_size = adpcma_rom != nullptr ? adpcma_size : 0;
	ymdeltat_unit *dt = &chip->deltat;
	dt->sample_memory = deltat_rom;
	dt->sample_memory_size = deltat_rom != nullptr ? deltat_size : 0;
	dt->status_set = deltat_flag_set_2610;
	dt->status_reset = deltat_flag_clear_2610;
	dt->eos_bit = 0x80;
	dt->brdy_bit = 0;
	dt->zero_bit = 0;
	save_opnb(chip, "F2610");
	return chip;
}

void ym2610_chip_reset(YM2610 *chip)
{
	opn_engine *OPN = &chip->OPN;
	// The prescaler is fixed at 144 and no register changes it, so the postload has nothing to
	// rebuild.
	opn_set_prescaler(OPN, 144, 144, 8);
	OPN->ST.ssg_ops->reset(OPN->ST.param);
	opn_irq_mask_set(&OPN->ST, 0x03);
	reset_opnb(chip, YM_DELTAT_EMULATION_MODE_YM2610);
}

int ym2610_chip_write(YM2610 *chip, int port, int value)
{
	opn_engine *OPN = &chip->OPN;
	opn_common *ST = &OPN->ST;
	value &= 0xff;
	switch (port & 3)
	{
		case 0:
			ST->address = uint8_t(value);
			chip->addr_A1 = 0;
			if (value < 0x10)
				ST->ssg_ops->write(ST->param, 0, value);
			break;
		case 1:
		{
			if (chip->addr_A1 != 0)
				break;
			const int a = ST->address;
			chip->REGS[a] = uint8_t(value);
			if (a < 0x10)
			{
				ST->ssg_ops->write(ST->param, 1, value);
				break;
			}
			ym2610_stream_sync(ST->param);
			if ((a >= 0x10 && a <= 0x15) || (a >= 0x19 && a <= 0x1b))
				ymdeltat_write(&chip->deltat, a - 0x10, value);
			else if (a == 0x1c)
			{
				// A set bit both clears a sample's end flag and keeps it from being set again
				// until a later write has the bit clear. 0x81 gives m = 0x7e: channel 0 and the
				// Delta-T unit lose their flags and stop reporting.
				const uint8_t m = uint8_t(~value);
				for (int c = 0; c < 6; c++)
					chip->adpcm[c].flag_mask = uint8_t(m & (1 << c));
				chip->deltat.eos_bit = uint8_t(m & 0x80);
				chip->adpcm_arrivedEndAddress &= m;
			}
			else if (a < 0x20)
				logerror("YM2610: write to unknown deltat register %02x val=%02x\n", a, value);
			else if (a < 0x30)
			{
				// channels 1 and 4 exist only on the YM2610B: warn at each key-on
				if (a == 0x28 && chip->warn_2610b && (value & 0x80) && (value & 3) == 0)
				{
					const int c = (value & 4) ? 3 : 0;
					// Operator 3's key tells whether the note is already held, so repeated writes
					// for a sounding channel log nothing.
					if (!chip->CH[c].ops[3].key)
						logerror("YM2610-%p.CH%d is playing,Check whether the type of the chip is YM2610B\n",
						         ST->param, c);
				}
				opn_write_mode(OPN, a, value);
			}
			else
				opn_write_reg(OPN, a, value);
			break;
		}
		case 2:
			ST->address = uint8_t(value);
			chip->addr_A1 = 1;
			break;
		default:
		{
			if (chip->addr_A1 != 1)
				break;
			ym2610_stream_sync(ST->param);
			const int a = ST->address;
			chip->REGS[0x100 + a] = uint8_t(value);
			if (a < 0x30)
				adpcma_write(chip, a, value);
			else
				opn_write_reg(OPN, a + 0x100, value);
			break;
		}
	}
	return ST->irq;
}

uint8_t ym2610_chip_read(YM2610 *chip, int port)
{
	switch (port & 3)
	{
		case 0: return opn_status_read(&chip->OPN.ST) & 0x83;
		case 1: return opnb_data_read(chip);
		case 2: return chip->adpcm_arrivedEndAddress;
		default: return 0;
	}
}

int ym2610_chip_timer_over(YM2610 *chip, int c)
{
	return opnb_timer_over(chip, c, ym2610_stream_sync);
}

void ym2610_chip_update(YM2610 *chip, int32_t **buffer, int length)
{
	static const int sounding[4] = { 1, 2, 4, 5 };
	// Channels 0 and 3 are neither refreshed nor rendered, hence two ranges. Channel index 2, with
	// its 3-slot rule, falls in the first.
	refresh_channels(&chip->OPN, 1, 3);
	refresh_channels(&chip->OPN, 4, 6);
	update_opnb(chip, buffer, length, sounding, 4, false);
}

void ym2610b_chip_update(YM2610 *chip, int32_t **buffer, int length)
{
	static const int all[6] = { 0, 1, 2, 3, 4, 5 };
	refresh_channels(&chip->OPN, 0, 6);
	update_opnb(chip, buffer, length, all, 6, false);
}

void ym2610_chip_postload(YM2610 *chip)
{
	if (chip == nullptr)
		return;
	// The SSG part restores its own registers from its saved state.
	opn_write_mode(&chip->OPN, 0x22, chip->REGS[0x22]);
	reapply_registers(&chip->OPN, chip->REGS, 6);
	// ADPCM-A lives on the second port here, so its registers sit at 0x100 in the image. Start and
	// end addresses are replayed too, because on this chip programs write them; register 0x00 is
	// left out so that no sample restarts.
	adpcma_write(chip, 0x01, chip->REGS[0x101]);
	for (int c = 0; c < 6; c++)
		for (int r : { 0x08, 0x10, 0x18, 0x20, 0x28 })
			adpcma_write(chip, r + c, chip->REGS[0x100 + r + c]);
	ymdeltat_postload(&chip->deltat, chip->REGS + 0x10, true);
}
