// fm2612.cpp - the YM2612/YM3438 FM engine and its register front end.
#include "emu/sound/fm2612.h"

#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <algorithm>
#include <cstdio>

namespace {

// Zero rates shift by 11 and the slowest rows are sparser than the OPN's.
constexpr opn_eg_rate_tables make_rates()
{
	// The table index has four zones. 0-31 share one row, 32-39 come from low_rows, 40-79 cycle
	// through rows 0, 8, 16 and 24, and 80-91 climb from 32 to 120 before the rest settle at 128.
	opn_eg_rate_tables t{};
	constexpr uint8_t low_rows[8] = { 144, 144, 0, 0, 0, 0, 16, 16 };
	for (int i = 0; i < 128; i++)
	{
		if (i < 32)
			t.row[i] = 144;
		else if (i < 40)
			t.row[i] = low_rows[i - 32];
		else if (i < 80)
			t.row[i] = uint8_t((i & 3) * 8);
		else if (i < 92)
			t.row[i] = uint8_t(32 + (i - 80) * 8);
		else
			t.row[i] = 128;
		// The shift falls by one every four entries once past 35: index 36 gives 11 - 4/4 = 10 and
		// index 79 gives 11 - 47/4 = 0. A smaller shift makes the rate due more often.
		t.shift[i] = i < 36 ? 11 : (i < 80 ? uint8_t(11 - (i - 32) / 4) : 0);
	}
	return t;
}

constexpr opn_eg_rate_tables rates_value = make_rates();
// These probe the edges of the zones at build time: the first entry past the flat 11, the last one
// the division computes, and one low_rows entry.
static_assert(rates_value.shift[36] == 10 && rates_value.shift[79] == 0 && rates_value.row[38] == 16);

constexpr uint32_t ATTACK_SKIP = 94;   // rate index from which a key-on skips the attack

} // anonymous namespace

const opn_eg_rate_tables ym2612_eg_rates = rates_value;

/* ----- engine ----- */

namespace {

// ssg_inv holds 0 or 4 so that it compares directly with bit 2 of ssg; inversion is on when the
// two differ. The state test relies on OFF and RELEASE ordering below the held states, and a
// released operator is excluded because release_envelope has already folded the inversion into
// volume.
inline bool ssg_inverted(const opn_operator *op)
{
	return (op->ssg & 0x08) && op->ssg_inv != (op->ssg & 4) && op->state > OPN_EG_RELEASE;
}

inline void set_vol_out(opn_operator *op)
{
	// The mask keeps an inverted level within ten bits: volume 100 becomes 412, and 600 becomes
	// -88 & 1023 = 936. The total level is added after the mask, so it is never inverted.
	op->vol_out = (ssg_inverted(op) ? uint32_t((512 - op->volume) & 1023) : uint32_t(op->volume)) + op->tl;
}

// Level 0 and decay, or sustain when SL is 0.
inline void skip_to_decay(opn_operator *op)
{
	op->volume = 0;
	op->state = op->sl == 0 ? OPN_EG_SUSTAIN : OPN_EG_DECAY;
}

inline void start_envelope(opn_operator *op)
{
	op->phase = 0;
	// With the toggle cleared, bit 2 of ssg alone decides whether the first ramp is inverted.
	op->ssg_inv = 0;
	if (op->ar + op->ksr < ATTACK_SKIP)
	{
		// The volume is not reset, so a key-on during a release attacks from the current level. An
		// operator already at level 0 has nothing left to attack and goes straight on.
		if (op->volume > 0)
			op->state = OPN_EG_ATTACK;
		else
			op->state = op->sl == 0 ? OPN_EG_SUSTAIN : OPN_EG_DECAY;
	}
	else
		skip_to_decay(op);
	ym2612_update_vol_out(op);
}

inline void release_envelope(opn_operator *op)
{
	if (op->state <= OPN_EG_RELEASE)
		return;
	op->state = OPN_EG_RELEASE;
	// Inversion stops applying once the state is RELEASE, so the audible level is made the real
	// one first. An inverted volume of 200 becomes 312 and the output does not jump at key-off.
	if (op->ssg & 0x08)
	{
		if (op->ssg_inv != (op->ssg & 4))
			op->volume = 512 - op->volume;
		// For an SSG-EG operator 512 is the bottom of the ramp, so a release that begins there is
		// already over and goes silent at once.
		if (op->volume >= 512)
		{
			op->volume = 1023;
			op->state = OPN_EG_OFF;
		}
	}
	op->vol_out = uint32_t(op->volume) + op->tl;
}

} // anonymous namespace

void ym2612_update_vol_out(opn_operator *op)
{
	set_vol_out(op);
}

void ym2612_refresh_operator(ym2612_engine *OPN, opn_operator *op, uint32_t fc, uint32_t kc)
{
	opn_detail::refresh_operator(OPN, ym2612_eg_rates, 144, op, fc, kc);
}

void ym2612_refresh_channel(ym2612_engine *OPN, opn_channel *ch)
{
	// An incr of -1 in the first operator marks the whole channel as stale. The other three are
	// not looked at, so a change to them has to be flagged on ops[0] to be picked up here.
	if (ch->ops[0].incr != -1)
		return;
	for (opn_operator &op : ch->ops)
		ym2612_refresh_operator(OPN, &op, ch->fc, ch->kcode);
}

void ym2612_key_on(ym2612_engine *OPN, opn_channel *ch, int s)
{
	opn_operator *op = &ch->ops[s];
	// The register key and the CSM flag both hold a note, and the envelope starts only if neither
	// did before. The key is recorded either way, so the CSM key-off later leaves a held operator
	// sounding.
	if (!op->key && !OPN->SL3.csm_keyed)
		start_envelope(op);
	op->key = 1;
}

void ym2612_key_off(ym2612_engine *OPN, opn_channel *ch, int s)
{
	opn_operator *op = &ch->ops[s];
	// While CSM holds the note only the key flag drops. The release then comes from
	// ym2612_key_off_csm at the end of the next sample, which finds the key clear.
	if (op->key && !OPN->SL3.csm_keyed)
		release_envelope(op);
	op->key = 0;
}

void ym2612_key_on_csm(ym2612_engine *OPN, opn_channel *ch, int s)
{
	opn_operator *op = &ch->ops[s];
	// The key flag stays untouched here, since it stands for the register key alone. That is how
	// the CSM key-off tells which operators it may release.
	if (!op->key && !OPN->SL3.csm_keyed)
		start_envelope(op);
}

void ym2612_key_off_csm(opn_channel *ch, int s)
{
	opn_operator *op = &ch->ops[s];
	if (!op->key)
		release_envelope(op);
}

namespace {

// Whether a tick can change an operator whose level is up to date: only
// when its current rate is due.
inline bool eg_due(uint32_t counter, const opn_operator &op)
{
	// A rate is due when the counter bits under its mask are all zero.
	return (counter & opn_detail::eg_rate_mask(op)) == 0;
}

// One envelope tick of a channel's operators; all: every operator, else
// only those whose rate is due.
DRUX_ALWAYS_INLINE inline void eg_step(uint32_t counter, opn_channel *ch, bool all = true)
{
	for (opn_operator &op : ch->ops)
	{
		// Skipping is valid only when vol_out already matches the volume and total level, because
		// the recomputation at the end of the loop is skipped too.
		if (!all && !eg_due(counter, op))
			continue;
		bool due;
		switch (op.state)
		{
			case OPN_EG_ATTACK:
			{
				const int32_t inc = int32_t(opn_eg_increment(counter, op.eg_sh_ar, op.eg_sel_ar, &due));
				if (due)
				{
					// ~volume is -(volume + 1), so the step shrinks as the level nears 0 and gives
					// a curved attack. From 1023 with inc 4 it is -4096 >> 4 = -256, leaving 767.
					// Any nonzero inc moves by at least 1, so the attack cannot stall above 0.
					op.volume += (~op.volume * inc) >> 4;
					if (op.volume <= 0)
						skip_to_decay(&op);
				}
				break;
			}
			case OPN_EG_DECAY:
			{
				const int32_t inc = int32_t(opn_eg_increment(counter, op.eg_sh_d1r, op.eg_sel_d1r, &due));
				if (due)
				{
					// SSG-EG ramps run four times as fast and stop once they reach 512, where
					// ssg_step takes over.
					if (op.ssg & 0x08)
					{
						if (op.volume < 512)
							op.volume += 4 * inc;
					}
					else
						op.volume += inc;
					if (op.volume >= int32_t(op.sl))
						op.state = OPN_EG_SUSTAIN;
				}
				break;
			}
			case OPN_EG_SUSTAIN:
			{
				const int32_t inc = int32_t(opn_eg_increment(counter, op.eg_sh_d2r, op.eg_sel_d2r, &due));
				if (due)
				{
					if (op.ssg & 0x08)
					{
						if (op.volume < 512)
							op.volume += 4 * inc;
					}
					else
					{
						op.volume += inc;
						// The level saturates at 1023 but the state stays SUSTAIN, because only a
						// key-off moves a held operator to RELEASE.
						if (op.volume > 1022)
							op.volume = 1023;
					}
				}
				break;
			}
			case OPN_EG_RELEASE:
			{
				const int32_t inc = int32_t(opn_eg_increment(counter, op.eg_sh_rr, op.eg_sel_rr, &due));
				if (due)
				{
					if (op.ssg & 0x08)
					{
						// The first step that reaches 512 ends the note: from 500 with inc 8 the
						// level becomes 532, then 1023 with the state OFF.
						if (op.volume < 512)
							op.volume += 4 * inc;
						if (op.volume >= 512)
						{
							op.volume = 1023;
							op.state = OPN_EG_OFF;
						}
					}
					else
					{
						op.volume += inc;
						if (op.volume > 1022)
						{
							op.volume = 1023;
							op.state = OPN_EG_OFF;
						}
					}
				}
				break;
			}
			default: break;
		}
		ym2612_update_vol_out(&op);
	}
}

} // anonymous namespace

void ym2612_advance_eg_channel(ym2612_engine *OPN, opn_channel *ch)
{
	eg_step(OPN->eg_counter, ch);
}

namespace {

DRUX_ALWAYS_INLINE inline void ssg_step(opn_channel *ch)
{
	for (opn_operator &op : ch->ops)
	{
		// Only a held operator whose ramp has reached 512 is handled; below that eg_step is still
		// moving it.
		if (!(op.ssg & 0x08) || op.volume < 512 || op.state <= OPN_EG_RELEASE)
			continue;
		// Bit 0 holds the level after one ramp, and bit 1 alternates the direction. For hold with
		// alternate the toggle is forced to 4 rather than flipped, so running this again on each
		// sample gives the same result.
		if (op.ssg & 0x01)
		{
			if (op.ssg & 0x02)
				op.ssg_inv = 4;
			// A held ramp that is not inverted ends silent. An inverted one keeps its volume, and
			// 512 then comes out as (512 - 512) & 1023 = 0, the loudest level.
			if (op.state != OPN_EG_ATTACK && op.ssg_inv == (op.ssg & 4))
				op.volume = 1023;
		}
		else
		{
			// A repeating ramp either turns round, with the phase running on, or restarts in the
			// same direction with the phase reset.
			if (op.ssg & 0x02)
				op.ssg_inv ^= 4;
			else
				op.phase = 0;
			// An operator still in its attack may be above 512 as well; it is left to finish
			// rather than restarted.
			if (op.state != OPN_EG_ATTACK)
			{
				if (op.ar + op.ksr < ATTACK_SKIP)
					op.state = OPN_EG_ATTACK;
				else
					skip_to_decay(&op);
			}
		}
		set_vol_out(&op);
	}
}

} // anonymous namespace

void ym2612_update_ssg_eg_channel(opn_channel *ch)
{
	ssg_step(ch);
}

namespace {

inline void advance_lfo(ym2612_engine *OPN)
{
	// A period of 0 means the LFO is stopped. The return is also needed because the loop below
	// would never end when subtracting 0. The outputs keep their last values.
	if (OPN->lfo_accum_period == 0)
		return;
	OPN->lfo_accum += OPN->lfo_accum_add;
	while (OPN->lfo_accum >= OPN->lfo_accum_period)
	{
		OPN->lfo_accum -= OPN->lfo_accum_period;
		OPN->lfo_position = uint8_t((OPN->lfo_position + 1) & 127);
		const uint32_t pos = OPN->lfo_position;
		// AM is a triangle over 128 steps: positions 0 to 63 give 0 to 126, then 64 to 127 give
		// 126 back to 0. PM moves on once every four positions and covers 0 to 31.
		OPN->lfo_am_out = pos < 64 ? pos * 2 : 126 - (pos & 63) * 2;
		OPN->lfo_pm_out = int32_t(pos >> 2);
	}
}

} // anonymous namespace

void ym2612_advance_lfo(ym2612_engine *OPN)
{
	advance_lfo(OPN);
}

void ym2612_chan_calc(ym2612_engine *OPN, opn_channel *ch, int chnum)
{
	opn_detail::pm_invalidate(ch, 1);
	opn_detail::chan_calc(OPN, ch, chnum);
}

namespace {

inline int32_t clip14(int32_t v)
{
	return std::min(std::max(v, -8192), 8191);
}

// One sample, all channels in turn, ending with the CSM key-offs.
void update_sample(YM2612 *chip, int32_t *left, int32_t *right)
{
	ym2612_engine *OPN = &chip->OPN;
	opn_channel *cch = chip->CH;
	int32_t *out = OPN->chan_out;
	// The channel outputs are accumulators that operators add into, so they have to be zero before
	// each sample.
	for (int c = 0; c < 6; c++)
		out[c] = 0;
	if (OPN->ssg_active)
		for (int c = 0; c < 6; c++)
			if (OPN->ssg_active & (15u << (4 * c)))
				ssg_step(&cch[c]);
	for (int c = 0; c < 5; c++)
		opn_detail::chan_calc(OPN, &cch[c], c);
	if (OPN->work_dac_enable)
		*cch[5].dest_op4 += OPN->work_dac_value;
	else
		opn_detail::chan_calc(OPN, &cch[5], 5);
	// The LFO and envelopes advance after the channels are computed, so this sample uses the
	// values from before the step. fill_chunk and the chunked renderers follow the same order.
	ym2612_advance_lfo(OPN);
	OPN->eg_accum += OPN->eg_accum_add;
	while (OPN->eg_accum >= OPN->eg_accum_period)
	{
		OPN->eg_accum -= OPN->eg_accum_period;
		OPN->eg_counter++;
		for (int c = 0; c < 6; c++)
			eg_step(OPN->eg_counter, &cch[c]);
	}
	int32_t l = 0, r = 0;
	for (int c = 0; c < 6; c++)
	{
		const int32_t v = clip14(out[c]);
		l += int32_t(uint32_t(v) & OPN->pan_mask[2 * c]);
		r += int32_t(uint32_t(v) & OPN->pan_mask[2 * c + 1]);
	}
	*left = l;
	*right = r;
	// This runs on every call, CSM or not. Operators with their key set are skipped, and
	// release_envelope ignores those already released.
	for (int s = 0; s < 4; s++)
		ym2612_key_off_csm(&cch[2], s);
	OPN->SL3.csm_keyed = 0;
}

// The clocks of a chunk: the LFO outputs each sample sees, then its advance
// and the envelope steps after the sample.
void fill_chunk(ym2612_engine *OPN, opn_detail::opn_chunk *k, int n)
{
	k->length = n;
	k->eg_counter = OPN->eg_counter;
	// eg_ticks[j + 1] holds the ticks that follow sample j, so entry 0 is empty and the array
	// needs length + 1 entries.
	k->eg_ticks[0] = 0;
	uint32_t total = 0;
	for (int j = 0; j < n; j++)
	{
		k->lfo_am[j] = uint8_t(OPN->lfo_am_out);
		k->lfo_pm[j] = uint8_t(OPN->lfo_pm_out);
		advance_lfo(OPN);
		k->eg_ticks[j + 1] = opn_detail::eg_ticks_of(OPN);
		total += k->eg_ticks[j + 1];
	}
	// The engine counter jumps to the end of the chunk here, while each channel replays the ticks
	// from the start value kept in k. With a start of 100 and ticks 0, 1, 0, 1, a channel steps at
	// 101 and 102.
	OPN->eg_counter += total;
	opn_detail::link_lfo_runs(k);
}

// Channel 6 while the DAC replaces it, into out: its envelopes and SSG-EG
// still run.
void render_dac_channel(YM2612 *chip, const opn_detail::opn_chunk &k, bool ssg, int32_t *out)
{
	opn_channel *ch = &chip->CH[5];
	uint32_t counter = k.eg_counter;
	// The loop goes one past the last sample to apply the ticks that follow it; they would be lost
	// otherwise, as the next chunk starts with none pending.
	for (int j = 0; j <= k.length; j++)
	{
		for (int t = 0; t < k.eg_ticks[j]; t++)
			eg_step(++counter, ch);
		if (j == k.length)
			break;
		if (ssg)
			ssg_step(ch);
		out[j] = chip->OPN.work_dac_value;
	}
	chip->OPN.chan_out[5] = chip->OPN.work_dac_value;
}

} // anonymous namespace

void ym2612_chip_update(YM2612 *chip, int32_t *left, int32_t *right, int count)
{
	ym2612_engine *OPN = &chip->OPN;
	opn_channel *cch = chip->CH;
	OPN->work_dac_value = chip->dac_value;
	OPN->work_dac_enable = chip->dac_enable;

	opn_detail::pm_invalidate(cch, 6);
	// Makes the first envelope tick in the chunked path visit all operators and bring their
	// vol_out up to date. Later ticks can then skip operators whose rate is not due.
	for (int c = 0; c < 6; c++)
		cch[c].eg_fresh = 1;
	ym2612_refresh_channel(OPN, &cch[0]);
	ym2612_refresh_channel(OPN, &cch[1]);
	// With either mode bit set, channel 3 gives each operator its own frequency. Entries 1, 2 and
	// 0 of SL3 go to ops 0, 2 and 1, and ops[3] keeps the channel's own frequency.
	if ((OPN->ST.mode & 0xc0) && cch[2].ops[0].incr == -1)
	{
		const ym2612_3slot &s = OPN->SL3;
		ym2612_refresh_operator(OPN, &cch[2].ops[0], s.fc[1], s.kcode[1]);
		ym2612_refresh_operator(OPN, &cch[2].ops[2], s.fc[2], s.kcode[2]);
		ym2612_refresh_operator(OPN, &cch[2].ops[1], s.fc[0], s.kcode[0]);
		ym2612_refresh_operator(OPN, &cch[2].ops[3], cch[2].fc, cch[2].kcode);
	}
	else
		ym2612_refresh_channel(OPN, &cch[2]);
	ym2612_refresh_channel(OPN, &cch[3]);
	ym2612_refresh_channel(OPN, &cch[4]);
	ym2612_refresh_channel(OPN, &cch[5]);
	// The refreshes above happen even for an empty request, so pending frequency changes are
	// applied without any output.
	if (count <= 0)
		return;

	// The first sample alone: its CSM key-offs release what a CSM key-on
	// started. After it, a key-off finds every operator of channel 3 keyed
	// or released, so the later samples run channel by channel.
	update_sample(chip, &left[0], &right[0]);
	for (int base = 1; base < count; base += opn_detail::OPN_CHUNK)
	{
		const int n = std::min(count - base, opn_detail::OPN_CHUNK);
		opn_detail::opn_chunk k;
		fill_chunk(OPN, &k, n);
		// Zeroed for each chunk because mix_panned adds every channel into them.
		int32_t l[opn_detail::OPN_CHUNK] = {}, r[opn_detail::OPN_CHUNK] = {};
		for (int c = 0; c < 6; c++)
		{
			const bool ssg = (OPN->ssg_active >> (4 * c)) & 15;
			int32_t out[opn_detail::OPN_CHUNK];
			if (c == 5 && OPN->work_dac_enable)
				render_dac_channel(chip, k, ssg, out);
			else
				opn_detail::render_channel(
					OPN, &cch[c], c, k, ssg,
					[](opn_channel *ch, uint32_t counter) {
						eg_step(counter, ch, ch->eg_fresh);
						ch->eg_fresh = 0;
					},
					[](opn_channel *ch) { ssg_step(ch); }, out);
			opn_detail::mix_panned(
				out, n, [](int32_t v) { return clip14(v); }, OPN->pan_mask[2 * c], OPN->pan_mask[2 * c + 1], l, r);
		}
		std::copy(l, l + n, left + base);
		std::copy(r, r + n, right + base);
	}
}

/* ----- front end ----- */


void ym2612_write_mode(ym2612_engine *OPN, int r, int v)
{
	switch (r)
	{
		case 0x22:
			if (!(OPN->type & opn_has_lfo_pan))
				break;
			if (v & 8)
			{
				// Only turning the LFO on from a stopped state restarts it. Writing a new speed
				// while it runs keeps its position.
				if (OPN->lfo_accum_period == 0)
				{
					OPN->lfo_position = 0;
					OPN->lfo_accum = 0;
					OPN->lfo_am_out = 0;
					OPN->lfo_pm_out = 0;
				}
				// The shift by 24 matches lfo_accum_add, which carries 24 fraction bits.
				OPN->lfo_accum_period = opn_lfo_periods[v & 7] << 24;
			}
			else
				OPN->lfo_accum_period = 0;
			break;
		case 0x28:
			opn_detail::write_key(
				OPN, v, [OPN](opn_channel *ch, int s) { ym2612_key_on(OPN, ch, s); },
				[OPN](opn_channel *ch, int s) { ym2612_key_off(OPN, ch, s); });
			break;
		default: opn_write_timer_mode(&OPN->ST, r, v); break;
	}
}

void ym2612_write_reg(ym2612_engine *OPN, int r, int v)
{
	opn_operator *op = opn_detail::write_reg(OPN, ym2612_eg_rates, 144, r, v);
	// A null operator means that the shared code needs no chip-specific follow-up for this
	// register.
	if (op == nullptr)
		return;
	switch (r & 0xf0)
	{
		case 0x40: ym2612_update_vol_out(op); break;
		case 0x80:
			// A new sustain level may already be behind the envelope: with volume 200 and a new
			// level of 128 the decay is over, so the state changes now rather than at the next due
			// tick.
			if (op->state == OPN_EG_DECAY && op->volume >= int32_t(op->sl))
				op->state = OPN_EG_SUSTAIN;
			break;
		case 0x90:
		{
			// Registers from 0x100 address channels 3 to 5. For r = 0x195, c is 1 + 3 = 4 and the
			// operator field is 1, giving bit 17 of ssg_active, the layout that the renderers
			// test.
			const int c = (r & 3) + (r >= 0x100 ? 3 : 0);
			const uint32_t bit = 1u << (4 * c + ((r >> 2) & 3));
			op->ssg = uint8_t(v & 0x0f);
			OPN->ssg_active = (v & 0x08) ? (OPN->ssg_active | bit) : (OPN->ssg_active & ~bit);
			ym2612_update_vol_out(op);
			break;
		}
		default: break;
	}
}

void ym2612_set_prescaler(ym2612_engine *OPN)
{
	opn_common *ST = &OPN->ST;
	// This is the number of chip samples per output sample; a clock of 7200000 at rate 50000 gives
	// 1.0. A zero rate yields 0 instead of dividing by it.
	ST->freq_base = ST->rate ? (double(ST->clock) / double(ST->rate)) / 144.0 : 0.0;
	ST->timer_scale = 144;
	OPN->eg_accum_add = uint32_t(ST->freq_base * 65536.0);
	// The period is 3 * 65536 against an add scaled by 65536, so the envelope ticks once every
	// three chip samples.
	OPN->eg_accum_period = 196608;
	OPN->lfo_accum_add = uint32_t(ST->freq_base * 16777216.0);
	opn_build_frequency_tables(ST->freq_base, ST->dt_table, OPN->freq_table, &OPN->freq_max);
}

YM2612 *ym2612_chip_init(void *param, running_device *device, int clock, int rate, opn_timer_request timer_handler,
                         opn_irq_notify irq_handler)
{
	running_machine *machine = device->machine;
	YM2612 *chip = resource_pool_alloc_clear<YM2612>(machine, __FILE__, __LINE__);
	opn_init_tables();
	ym2612_engine *OPN = &chip->OPN;
	OPN->type = opn_has_lfo_pan | opn_has_6ch | 0x08;
	OPN->channels = chip->CH;
	OPN->ST.param = param;
	OPN->ST.device = device;
	OPN->ST.clock = clock;
	OPN->ST.rate = rate;
	OPN->ST.timer_request = timer_handler;
	OPN->ST.irq_notify = irq_handler;

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	auto item = [&](const char *name, void *data, uint32_t size, uint32_t count) {
		state_register_entry(machine, module, tag, 0, name, data, size, count, __FILE__, __LINE__);
	};
	// Both register banks are saved whole, since ym2612_chip_postload rebuilds the DAC, LFO and
	// operator settings from them.
	item("F2612->REGS", chip->REGS, 1, 512);
	opn_save_common(device, &OPN->ST);
	opn_save_channels(device, chip->CH, 6);
	item("F2612->OPN.SL3.fc", OPN->SL3.fc, 4, 3);
	item("F2612->OPN.SL3.fn_h", &OPN->SL3.fn_h, 1, 1);
	item("F2612->OPN.SL3.kcode", OPN->SL3.kcode, 1, 3);
	item("F2612->addr_A1", &chip->addr_A1, 1, 1);
	opn_require_3slot(machine, &OPN->SL3);
	return chip;
}

void ym2612_chip_reset(YM2612 *chip)
{
	ym2612_engine *OPN = &chip->OPN;
	ym2612_set_prescaler(OPN);
	opn_irq_mask_set(&OPN->ST, 0x03);
	OPN->ST.busy_expiry_time = attotime_zero;
	ym2612_write_mode(OPN, 0x27, 0x30);
	OPN->eg_accum = 0;
	OPN->eg_counter = 0;
	OPN->lfo_accum = 0;
	OPN->lfo_position = 0;
	OPN->lfo_am_out = 0;
	OPN->lfo_pm_out = 0;
	OPN->ST.status = 0;
	OPN->ST.mode = 0;
	ym2612_write_mode(OPN, 0x27, 0x30);
	ym2612_write_mode(OPN, 0x26, 0);
	ym2612_write_mode(OPN, 0x25, 0);
	ym2612_write_mode(OPN, 0x24, 0);
	OPN->ssg_active = 0;
	OPN->SL3.csm_keyed = 0;
	opn_reset_channel_slots(chip->CH, 6);
	// The register image follows, so that a state load re-applies what the
	// reset set (both pan bits on, the DAC off) rather than older bytes.
	auto both_banks = [&](int r, int v) {
		for (int a : { r, r | 0x100 })
		{
			chip->REGS[a] = uint8_t(v);
			ym2612_write_reg(OPN, a, v);
		}
	};
	for (int r = 0xb6; r >= 0xb4; r--)
		both_banks(r, 0xc0);
	// Clearing goes through ym2612_write_reg so that the derived operator state follows the
	// registers.
	for (int r = 0xb2; r >= 0x30; r--)
		both_banks(r, 0);
	// 0x80 is the DAC's midpoint and decodes to (128 - 128) * 64 = 0, which agrees with dac_value
	// below.
	chip->REGS[0x2a] = 0x80;
	chip->REGS[0x2b] = 0;
	chip->dac_enable = 0;
	chip->dac_value = 0;
}

void ym2612_chip_postload(YM2612 *chip)
{
	// The byte is centred and scaled to 14 bits: 0 gives -8192 and 255 gives 8128.
	// ym2612_chip_write uses the same formula, and the two must stay equal.
	chip->dac_value = (int32_t(chip->REGS[0x2a]) - 128) * 64;
	chip->dac_enable = chip->REGS[0x2b] & 0x80;
	// The LFO's rate and enable are not saved apart from the register.
	ym2612_write_mode(&chip->OPN, 0x22, chip->REGS[0x22]);
	for (int r = 0x30; r <= 0xb6; r++)
	{
		// Addresses ending in binary 11 select no channel. The frequency registers 0xa0 to 0xaf
		// are not replayed either; the three-slot values, for one, are restored from their own
		// saved items.
		if ((r & 3) == 3 || (r > 0x9e && r < 0xb0))
			continue;
		ym2612_write_reg(&chip->OPN, r, chip->REGS[r]);
		ym2612_write_reg(&chip->OPN, r | 0x100, chip->REGS[r | 0x100]);
	}
}

void ym2612_chip_shutdown(YM2612 *chip)
{
	resource_pool_remove(chip->OPN.ST.device->machine, chip);
}

int ym2612_chip_write(YM2612 *chip, int port, int value)
{
	ym2612_engine *OPN = &chip->OPN;
	const uint8_t v = uint8_t(value);
	switch (port & 3)
	{
		case 0:
			OPN->ST.address = v;
			chip->addr_A1 = 0;
			break;
		case 2:
			OPN->ST.address = v;
			chip->addr_A1 = 1;
			break;
		case 1:
		{
			// A data write counts only if its port belongs to the bank whose address was latched
			// last; otherwise it is dropped without touching REGS.
			if (chip->addr_A1)
				break;
			const int addr = OPN->ST.address;
			chip->REGS[addr] = v;
			if ((addr & 0xf0) == 0x20)
			{
				if (addr == 0x2a)
				{
					// The stream is brought up to date first, so samples before this write are
					// rendered with the old value.
					ym2612_request_update(OPN->ST.param);
					chip->dac_value = (int32_t(v) - 128) * 64;
				}
				else if (addr == 0x2b)
					chip->dac_enable = v & 0x80;
				else
				{
					ym2612_request_update(OPN->ST.param);
					ym2612_write_mode(OPN, addr, v);
				}
			}
			else
			{
				ym2612_request_update(OPN->ST.param);
				ym2612_write_reg(OPN, addr, v);
			}
			break;
		}
		default:
		{
			if (!chip->addr_A1)
				break;
			const int addr = OPN->ST.address | 0x100;
			chip->REGS[addr] = v;
			ym2612_request_update(OPN->ST.param);
			ym2612_write_reg(OPN, addr, v);
			break;
		}
	}
	return OPN->ST.irq;
}

uint8_t ym2612_chip_read(YM2612 *chip, int port)
{
	// Ports 1-3 answer like port 0; a guest polling them is logged once.
	if ((port & 3) != 0 && !chip->read_logged)
	{
		chip->read_logged = 1;
		logerror("YM2612 #%p:A=%d read unmapped area\n", chip->OPN.ST.param, port & 3);
	}
	return opn_status_read(&chip->OPN.ST);
}

int ym2612_chip_timer_over(YM2612 *chip, int c)
{
	ym2612_engine *OPN = &chip->OPN;
	opn_common *ST = &OPN->ST;
	if (c)
	{
		opn_timer_b_over(ST);
		return ST->irq;
	}
	// Requested before the key-ons below, so that they take effect from this moment and not in
	// samples already due.
	ym2612_request_update(ST->param);
	opn_timer_a_over(ST);
	if ((ST->mode & 0xc0) == 0x80)
	{
		for (int s = 0; s < 4; s++)
			ym2612_key_on_csm(OPN, &OPN->channels[2], s);
		// Set only after all four operators have started, because ym2612_key_on_csm does nothing
		// while the flag is up. update_sample clears it at the end of the next sample.
		OPN->SL3.csm_keyed = 1;
	}
	return ST->irq;
}
