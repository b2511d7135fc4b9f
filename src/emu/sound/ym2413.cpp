// ym2413.cpp - the YM2413 (OPLL) engine.
#include "emu/sound/ym2413.h"

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/sound/opltables.h"
#include "emu/state.h"

#include <cmath>
#include <cstring>

namespace {

// Renders YM2413 sound one sample at a time from register writes. ym2413_write_reg decodes each
// write into per-slot fields (rates, phase steps, attenuation, waveform) held in the chip record,
// and ym2413_chip_update turns those fields into a melody and a rhythm buffer. Within a sample the
// LFOs move first, then the channels are computed, then the envelopes, phases and noise advance.
// The lookup tables are shared by the chips and built in ym2413_chip_init, which must run before
// rendering. Envelope work is limited to a set of moving slots, rebuilt at the start of every
// update call so that it sees key changes made between calls.
constexpr int TL_TAB_LEN = 11 * 2 * 256;   // 5,632
// First attenuation at which op_calc must return 0: 176 << 5 is 5,632, already past the power
// table whatever the sine adds. Callers compare against it to skip the lookup.
constexpr uint32_t ENV_QUIET = TL_TAB_LEN >> 5;   // 176

// The fixed instruments; row 0 is the user instrument's initial bytes.
constexpr uint8_t opll_instruments[19][8] = {
	{ 0x49, 0x4c, 0x4c, 0x12, 0x00, 0x00, 0x00, 0x00 },
	{ 0x61, 0x61, 0x1e, 0x17, 0xf0, 0x78, 0x00, 0x17 },
	{ 0x13, 0x41, 0x1e, 0x0d, 0xd7, 0xf7, 0x13, 0x13 },
	{ 0x13, 0x01, 0x99, 0x04, 0xf2, 0xf4, 0x11, 0x23 },
	{ 0x21, 0x61, 0x1b, 0x07, 0xaf, 0x64, 0x40, 0x27 },
	{ 0x22, 0x21, 0x1e, 0x06, 0xf0, 0x75, 0x08, 0x18 },
	{ 0x31, 0x22, 0x16, 0x05, 0x90, 0x71, 0x00, 0x13 },
	{ 0x21, 0x61, 0x1d, 0x07, 0x82, 0x80, 0x10, 0x17 },
	{ 0x23, 0x21, 0x2d, 0x16, 0xc0, 0x70, 0x07, 0x07 },
	{ 0x61, 0x61, 0x1b, 0x06, 0x64, 0x65, 0x10, 0x17 },
	{ 0x61, 0x61, 0x0c, 0x18, 0x85, 0xf0, 0x70, 0x07 },
	{ 0x23, 0x01, 0x07, 0x11, 0xf0, 0xa4, 0x00, 0x22 },
	{ 0x97, 0xc1, 0x24, 0x07, 0xff, 0xf8, 0x22, 0x12 },
	{ 0x61, 0x10, 0x0c, 0x05, 0xf2, 0xf4, 0x40, 0x44 },
	{ 0x01, 0x01, 0x55, 0x03, 0xf3, 0x92, 0xf3, 0xf3 },
	{ 0x61, 0x41, 0x89, 0x03, 0xf1, 0xf4, 0xf0, 0x13 },
	{ 0x01, 0x01, 0x16, 0x00, 0xfd, 0xf8, 0x2f, 0x6d },   // bass drum
	{ 0x01, 0x01, 0x00, 0x00, 0xd8, 0xd8, 0xf9, 0xf8 },   // high hat, snare drum
	{ 0x05, 0x01, 0x00, 0x00, 0xf8, 0xba, 0x49, 0x55 },   // tom-tom, top cymbal
};

// Lookups indexed by values the registers produce. shift and select take a rate base plus ksr, at
// most 16 + 60 + 15 = 91, which is why 96 entries are enough. ksl takes the top seven bits of
// block_fnum, lfo_pm eight LFO steps for each of eight F-number groups.
struct rate_tables
{
	uint8_t shift[96];
	uint8_t select[96];
	uint8_t ksl[128];
	int8_t  lfo_pm[64];
};

constexpr rate_tables make_rate_tables()
{
	rate_tables t{};
	for (int i = 0; i < 96; i++)
	{
		// Entries below 16 are reached only when the rate base is 0, since ksr never exceeds 15
		// and every other base starts at 16.
		if (i < 16)
		{
			t.shift[i] = 0;
			t.select[i] = 14 * 8;
			continue;
		}
		// r is the rate and s its fraction in quarters. Index 58 gives r = 10 and s = 2, so shift
		// 3 and row 16: a step is due every 8 ticks, with its size from the third row. From r = 13
		// on the shift stays 0 and faster rates come from later rows instead.
		const int r = (i - 16) >> 2, s = (i - 16) & 3;
		t.shift[i] = uint8_t(r <= 12 ? 13 - r : 0);
		t.select[i] = uint8_t(8 * (r <= 12 ? s : r == 13 ? 4 + s : r == 14 ? 8 + s : 12));
	}
	for (int i = 0; i < 128; i++)
		t.ksl[i] = uint8_t(opl_ksl_table[i] / 2);
	for (int g = 0; g < 8; g++)
	{
		// One vibrato cycle for a pitch group. For g = 7 the offsets run 7, 3, 0, -3, -7, -3, 0,
		// 3; for g = 0 they are all 0, so the lowest F-numbers get no vibrato.
		const int steps[8] = { g, g >> 1, 0, -(g >> 1), -g, -(g >> 1), 0, g >> 1 };
		for (int s = 0; s < 8; s++)
			t.lfo_pm[g * 8 + s] = int8_t(steps[s]);
	}
	return t;
}
constexpr rate_tables RATES = make_rate_tables();
static_assert(RATES.shift[16] == 13 && RATES.shift[64] == 1 && RATES.shift[68] == 0 && RATES.select[68] == 32 &&
              RATES.select[80] == 96 && RATES.ksl[127] == 112 && RATES.lfo_pm[7 * 8 + 4] == -7, "OPLL rate tables");

// Shared by the chips and read-only after build_tables. sin holds two waveforms back to back, so a
// slot's wavetable field is simply the offset 0 or 1,024.
struct run_tables
{
	int32_t  tl[TL_TAB_LEN];
	uint32_t sin[2 * 1024];
};
run_tables g_tables;
bool g_tables_built = false;
int g_live_chips = 0;

void build_tables()
{
	opl_build_power_table(g_tables.tl, 11, 0);
	opl_build_logsin_table(g_tables.sin);
	// The second waveform copies the first, which must therefore be filled already. Its second
	// half is set to TL_TAB_LEN, an attenuation that op_calc turns into 0 at every envelope level.
	for (int i = 0; i < 1024; i++)
		g_tables.sin[1024 + i] = (i & 0x200) ? uint32_t(TL_TAB_LEN) : g_tables.sin[i];
	g_tables_built = true;
}

// Adds attenuations in the log domain and converts to a linear sample through the power table, so
// no multiplication is needed. The index is masked to 1,024 steps, which lets modulated phases run
// past either end and wrap.
inline int32_t op_calc(uint32_t phase_index, uint32_t env, uint32_t wavetable)
{
	const uint32_t p = (env << 5) + g_tables.sin[wavetable + (phase_index & 0x3ff)];
	return p >= uint32_t(TL_TAB_LEN) ? 0 : g_tables.tl[p];
}

// Total attenuation of a slot: fixed level with key scaling, envelope, and tremolo. AMmask is all
// ones or 0, so the AND switches tremolo without a branch.
inline uint32_t slot_env(const YM2413 *chip, const opll_slot &s)
{
	return s.TLL + uint32_t(s.volume) + (chip->lfo_am & s.AMmask);
}

// Must run after a change to TL, ksl or ksl_base, because slot_env reads only the sum. A ksl of 31
// shifts the small base down to 0, which turns key scaling off.
void update_tll(opll_channel *ch, opll_slot *s)
{
	s->TLL = s->TL + (ch->ksl_base >> s->ksl);
}

// Attack has its own top range: from a sum of 78 it uses row 104, which the rate table never
// selects. Attack value 15 gives base 76, so ksr 1 still reads the table (77) and ksr 2 takes the
// fast row (78).
void set_attack(opll_slot *s)
{
	if (s->ar + s->ksr < 16 + 62)
	{
		s->eg_sh_ar = RATES.shift[s->ar + s->ksr];
		s->eg_sel_ar = RATES.select[s->ar + s->ksr];
	}
	else
	{
		s->eg_sh_ar = 0;
		s->eg_sel_ar = 13 * 8;
	}
}

// Recomputes what depends on the channel's pitch, sus, or the slot's mul and KSR. The attack,
// decay and release lookups are redone only when ksr moves, as set_ar_dr and set_sl_rr refresh
// them when the rates themselves change.
void refresh_slot(opll_channel *ch, opll_slot *s)
{
	s->freq = ch->fc * s->mul;
	const uint8_t ksr = uint8_t(ch->kcode >> s->KSR);
	if (s->ksr != ksr)
	{
		s->ksr = ksr;
		set_attack(s);
		s->eg_sh_dr = RATES.shift[s->dr + s->ksr];
		s->eg_sel_dr = RATES.select[s->dr + s->ksr];
		s->eg_sh_rr = RATES.shift[s->rr + s->ksr];
		s->eg_sel_rr = RATES.select[s->rr + s->ksr];
	}
	// Fixed release rate, 5 with sus set and 7 without. At ksr 0 these are indexes 36 and 44, with
	// shifts 8 and 6, so the sustained release steps a quarter as often.
	const int rs = (ch->sus ? 16 + (5 << 2) : 16 + (7 << 2)) + s->ksr;
	s->eg_sh_rs = RATES.shift[rs];
	s->eg_sel_rs = RATES.select[rs];
	// Damping uses fixed rate 13, where the shift is already 0, so a damped slot steps on every
	// envelope tick.
	const int dp = 16 + (13 << 2) + s->ksr;
	s->eg_sh_dp = RATES.shift[dp];
	s->eg_sel_dp = RATES.select[dp];
}

// Slots are numbered 0 to 17: slot / 2 is the channel and slot & 1 picks modulator or carrier.
// Both mul and KSR feed refresh_slot, so it has to follow them.
void set_mul(YM2413 *chip, int slot, int v)
{
	opll_channel *ch = &chip->channels[slot / 2];
	opll_slot *s = &ch->SLOT[slot & 1];
	s->mul = opl_mul_table[v & 0x0f];
	s->KSR = (v & 0x10) ? 0 : 2;
	s->eg_type = uint8_t(v & 0x20);
	s->vib = uint8_t(v & 0x40);
	s->AMmask = (v & 0x80) ? ~0u : 0;
	refresh_slot(ch, s);
}

// Modulator only; the carrier's level comes from the channel's volume nibble. For v = 0x99 the KSL
// bits are 2, giving shift 1, and TL is 25 << 1 = 50; with a ksl_base of 112 TLL becomes 50 + 56 =
// 106.
void set_ksl_tl(YM2413 *chip, int chan, int v)
{
	opll_channel *ch = &chip->channels[chan];
	opll_slot *s = &ch->SLOT[0];
	const int ksl = v >> 6;
	s->ksl = uint8_t(ksl ? 3 - ksl : 31);
	s->TL = uint32_t((v & 0x3f) << 1);
	update_tll(ch, s);
}

// One byte serves both slots: bits 0-2 are the modulator's feedback, bit 3 its waveform, bit 4 the
// carrier's waveform and bits 6-7 the carrier's KSL. Feedback 1 to 7 becomes a shift of 9 to 15,
// leaving 0 to mean none.
void set_ksl_wave_fb(YM2413 *chip, int chan, int v)
{
	opll_channel *ch = &chip->channels[chan];
	opll_slot *mod = &ch->SLOT[0];
	mod->wavetable = (v & 0x08) ? 1024 : 0;
	mod->fb_shift = uint8_t((v & 7) ? (v & 7) + 8 : 0);
	opll_slot *car = &ch->SLOT[1];
	const int ksl = v >> 6;
	car->ksl = uint8_t(ksl ? 3 - ksl : 31);
	update_tll(ch, car);
	car->wavetable = (v & 0x10) ? 1024 : 0;
}

// A nibble n becomes base 16 + 4n, while 0 stays 0 so that it falls in the table's first 16
// entries. Uses the slot's current ksr, which refresh_slot keeps up to date.
void set_ar_dr(YM2413 *chip, int slot, int v)
{
	opll_slot *s = &chip->channels[slot / 2].SLOT[slot & 1];
	s->ar = (v >> 4) ? 16 + ((v >> 4) << 2) : 0;
	set_attack(s);
	s->dr = (v & 0x0f) ? 16 + ((v & 0x0f) << 2) : 0;
	s->eg_sh_dr = RATES.shift[s->dr + s->ksr];
	s->eg_sel_dr = RATES.select[s->dr + s->ksr];
}

void set_sl_rr(YM2413 *chip, int slot, int v)
{
	opll_slot *s = &chip->channels[slot / 2].SLOT[slot & 1];
	// The sustain level is in envelope units, 0 to 120, and is compared directly with volume at
	// the end of decay.
	s->sl = uint32_t(8 * (v >> 4));
	s->rr = (v & 0x0f) ? 16 + ((v & 0x0f) << 2) : 0;
	s->eg_sh_rr = RATES.shift[s->rr + s->ksr];
	s->eg_sel_rr = RATES.select[s->rr + s->ksr];
}

// Applies the eight bytes in the order of registers 0 to 7. The set_mul calls come first because
// they settle ksr, which the rate setters below use. The carrier's TL is left alone, so the
// channel keeps its volume across an instrument change.
void load_instrument(YM2413 *chip, int chan, int slot, const uint8_t *b)
{
	set_mul(chip, slot, b[0]);
	set_mul(chip, slot + 1, b[1]);
	set_ksl_tl(chip, chan, b[2]);
	set_ksl_wave_fb(chip, chan, b[3]);
	set_ar_dr(chip, slot, b[4]);
	set_ar_dr(chip, slot + 1, b[5]);
	set_sl_rr(chip, slot, b[6]);
	set_sl_rr(chip, slot + 1, b[7]);
}

// Starts a note only if no source already holds the slot; a second source just adds its bit. The
// note begins in damp, and envelope_tick starts the attack once the old sound has faded to 255.
void key_on(opll_slot *s, uint32_t source)
{
	if (!s->key)
		s->state = OPLL_EG_DAMP;
	s->key |= source;
}

// The slot goes on sounding until the last source lets go. The comparison relies on the order of
// the OPLL_EG_* values: off and release lie at the bottom and are left as they are.
void key_off(opll_slot *s, uint32_t source)
{
	if (!s->key)
		return;
	s->key &= ~source;
	if (!s->key && s->state > OPLL_EG_RELEASE)
		s->state = OPLL_EG_RELEASE;
}

void frequency_update(opll_channel *ch, uint32_t block_fnum)
{
	if (ch->block_fnum == block_fnum)
		return;
	ch->block_fnum = block_fnum;
	// block_fnum has 12 bits, so kcode is 0 to 15 (the block and the top F-number bit) and the ksl
	// index below stays under 128.
	ch->kcode = uint8_t(block_fnum >> 8);
	ch->ksl_base = RATES.ksl[block_fnum >> 5];
	ch->fc = 0;   // set by the caller, which knows the chip's steps
}

// Does nothing when the pitch is unchanged. Otherwise it must refresh both slots, since their key
// scaling, rates and phase steps all derive from the channel's pitch.
void channel_frequency(YM2413 *chip, opll_channel *ch, uint32_t block_fnum)
{
	if (ch->block_fnum == block_fnum)
		return;
	frequency_update(ch, block_fnum);
	const uint32_t b = block_fnum * 2;
	// The F-number, doubled, indexes fnum_steps and the block sets the octave. For block_fnum
	// 0x900 (block 4, F-number 256) b is 0x1200: entry 512 shifted right by 3. With freqbase 1
	// that is 2,097,152 >> 3 = 262,144, or four sine steps per sample before mul.
	ch->fc = chip->fnum_steps[b & 0x3ff] >> (7 - ((b & 0x1c00) >> 10));
	for (opll_slot &s : ch->SLOT)
	{
		update_tll(ch, &s);
		refresh_slot(ch, &s);
	}
}

// A melody channel: the modulator's output of one sample before modulates
// the carrier. Returns the carrier's output.
int32_t melody_channel(YM2413 *chip, opll_channel *ch)
{
	opll_slot *mod = &ch->SLOT[0];
	const uint32_t env = slot_env(chip, *mod);
	// Feedback uses the sum of the last two outputs, so it has to be read before the history
	// shifts. The new output defaults to 0, so a quiet modulator also empties its feedback within
	// two samples.
	const int32_t sum = mod->op1_out[0] + mod->op1_out[1];
	mod->op1_out[0] = mod->op1_out[1];
	const int32_t m = mod->op1_out[0];
	mod->op1_out[1] = 0;
	if (env < ENV_QUIET)
	{
		const int32_t fb = mod->fb_shift ? int32_t(uint32_t(sum) << mod->fb_shift) : 0;
		// The phase is 16.16 fixed point. Its fraction is dropped before the feedback is added,
		// and the shift then leaves the sine index.
		const uint32_t index = uint32_t(int32_t((mod->phase & 0xffff0000u) + uint32_t(fb)) >> 16);
		mod->op1_out[1] = op_calc(index, env, mod->wavetable);
	}
	opll_slot *car = &ch->SLOT[1];
	const uint32_t cenv = slot_env(chip, *car);
	if (cenv < ENV_QUIET)
		return op_calc((car->phase >> 16) + uint32_t(2 * m), cenv, car->wavetable);
	return 0;
}

// Channel 6 runs as an ordinary two-operator channel at double level, while the four slots of
// channels 7 and 8 act as separate drums. The two lambdas make the drums use the same attenuation
// and waveform lookups as the melody channels.
void rhythm_voices(YM2413 *chip)
{
	opll_channel *ch6 = &chip->channels[6], *ch7 = &chip->channels[7], *ch8 = &chip->channels[8];
	int32_t &out = chip->output[1];
	out += melody_channel(chip, ch6) * 2;   // bass drum

	auto env_of = [chip](const opll_slot &s) { return slot_env(chip, s); };
	auto calc = [](uint32_t phase, uint32_t e, const opll_slot &s) { return op_calc(phase, e, s.wavetable); };
	out += opl_four_drums(ch7->SLOT[0], ch7->SLOT[1], ch8->SLOT[0], ch8->SLOT[1], ch7->SLOT[0].phase >> 16,
	                      ch8->SLOT[1].phase >> 16, ch8->SLOT[0].phase >> 16, chip->noise_rng & 1, false, ENV_QUIET,
	                      env_of, calc);
}

// row is the offset of an eight-entry row, and the counter bits just above the shift walk through
// it. With shift 3, row 16 and eg_cnt 40 it reads entry 16 + 5 = 21.
inline int eg_step(const YM2413 *chip, uint8_t shift, uint8_t row)
{
	return opl_eg_inc[row + ((chip->eg_cnt >> shift) & 7)];
}

// True once every 2^shift ticks: always for shift 0, every 8,192 ticks for shift 13.
inline bool eg_due(const YM2413 *chip, uint8_t shift)
{
	return (chip->eg_cnt & ((1u << shift) - 1)) == 0;
}

// A melody modulator keeps its attenuation in release; the rhythm slots do not.
inline bool releases(int slot, bool rhythm_on)
{
	return (slot & 1) || (rhythm_on && slot >= 12);
}

// The slots of each envelope state that a tick may change (opltables.h);
// left out: off, a sustained tone in sustain, and a melody modulator in
// release.
using eg_sets = opl_eg_sets<OPLL_EG_DAMP + 1>;

// Sorts the 18 slots into one bit mask per state. The result is valid only until a register write
// changes a key or a tone type, so each update call builds its own.
eg_sets moving_slots(const YM2413 *chip, bool rhythm_on)
{
	eg_sets sets{};
	for (int i = 0; i < 18; i++)
	{
		const opll_slot &s = chip->channels[i / 2].SLOT[i & 1];
		const bool idle = s.state == OPLL_EG_OFF || (s.state == OPLL_EG_SUSTAIN && s.eg_type) ||
		                  (s.state == OPLL_EG_RELEASE && !releases(i, rhythm_on));
		if (!idle)
			sets.in[s.state] |= 1u << i;
	}
	return sets;
}

// One envelope step of every moving slot, state by state.
void envelope_tick(YM2413 *chip, eg_sets *sets)
{
	// The masks are copied first so that a slot which changes state in this tick is not stepped a
	// second time under its new state. The moves go into *sets and count from the next tick.
	const eg_sets now = *sets;
	auto slot = [chip](int i) { return &chip->channels[i / 2].SLOT[i & 1]; };
	opl_each_slot(now.in[OPLL_EG_DAMP], [&](int i) {
		opll_slot *s = slot(i);
		if (eg_due(chip, s->eg_sh_dp))
		{
			s->volume += eg_step(chip, s->eg_sh_dp, s->eg_sel_dp);
			if (s->volume >= 255)
			{
				s->volume = 255;
				s->state = OPLL_EG_ATTACK;
				// The phase restarts only here, when the old tone is silent, so the restart itself
				// makes no click.
				s->phase = 0;
				sets->move(i, OPLL_EG_DAMP, OPLL_EG_ATTACK);
			}
		}
	});
	opl_each_slot(now.in[OPLL_EG_ATTACK], [&](int i) {
		opll_slot *s = slot(i);
		if (eg_due(chip, s->eg_sh_ar))
		{
			// ~volume is -(volume + 1), so the attack slows as it nears full level. At volume 100
			// a step of 1 gives -101 >> 2 = -26 and so 74. The shift rounds downward, so even the
			// last few units are covered; the clamp below catches the overshoot to negative.
			s->volume += (~s->volume * eg_step(chip, s->eg_sh_ar, s->eg_sel_ar)) >> 2;
			if (s->volume <= 0)
			{
				s->volume = 0;
				s->state = OPLL_EG_DECAY;
				sets->move(i, OPLL_EG_ATTACK, OPLL_EG_DECAY);
			}
		}
	});
	opl_each_slot(now.in[OPLL_EG_DECAY], [&](int i) {
		opll_slot *s = slot(i);
		if (eg_due(chip, s->eg_sh_dr))
		{
			s->volume += eg_step(chip, s->eg_sh_dr, s->eg_sel_dr);
			// The unsigned comparison needs volume to be non-negative, which the clamp at the end
			// of attack ensures.
			if (uint32_t(s->volume) >= s->sl)
			{
				s->state = OPLL_EG_SUSTAIN;
				// a sustained tone holds its level there
				sets->move(i, OPLL_EG_DECAY, s->eg_type ? OPLL_EG_OFF : OPLL_EG_SUSTAIN);
			}
		}
	});
	// a percussive tone goes on falling at its release rate in sustain
	opl_each_slot(now.in[OPLL_EG_SUSTAIN], [&](int i) {
		opll_slot *s = slot(i);
		if (eg_due(chip, s->eg_sh_rr))
		{
			s->volume += eg_step(chip, s->eg_sh_rr, s->eg_sel_rr);
			// The slot stays in sustain at 255 until its key is released, so the value has to be
			// held here instead of growing.
			if (s->volume >= 255)
				s->volume = 255;
		}
	});
	opl_each_slot(now.in[OPLL_EG_RELEASE], [&](int i) {
		opll_slot *s = slot(i);
		// The slot's own release rate applies only to a sustained tone with sus clear. Percussive
		// tones have already used that rate in sustain, so they switch to the fixed one.
		const bool rs = !s->eg_type || chip->channels[i / 2].sus;
		const uint8_t shift = rs ? s->eg_sh_rs : s->eg_sh_rr;
		const uint8_t row = rs ? s->eg_sel_rs : s->eg_sel_rr;
		if (eg_due(chip, shift))
		{
			s->volume += eg_step(chip, shift, row);
			if (s->volume > 254)
			{
				s->volume = 255;
				s->state = OPLL_EG_OFF;
				sets->move(i, OPLL_EG_RELEASE, OPLL_EG_OFF);
			}
		}
	});
	// The off mask only serves as a place to drop slots that need no more steps. A sustained tone
	// parked there keeps its state field at sustain, so a later key-off still finds it.
	sets->in[OPLL_EG_OFF] = 0;
}

// The phase steps of the 18 slots at LFO step chip->lfo_pm, through the
// vibrato where a slot has it.
void refresh_phase_steps(YM2413 *chip)
{
	// Records which LFO step the cached values belong to; phase_tick compares against it.
	chip->phase_steps_pm = chip->lfo_pm;
	for (int i = 0; i < 18; i++)
	{
		const opll_channel &ch = chip->channels[i / 2];
		const opll_slot &s = ch.SLOT[i & 1];
		uint32_t step = s.freq;
		if (s.vib)
		{
			// The top three F-number bits choose the vibrato depth. A non-zero offset needs an
			// F-number of at least 64, so adding a negative one cannot take b below 0. For
			// block_fnum 0x9c0 at LFO step 0, b goes from 0x1380 to 0x1387 and the table entry
			// from 896 to 903.
			const int o = RATES.lfo_pm[8 * ((ch.block_fnum & 0x1c0) >> 6) + chip->lfo_pm];
			if (o != 0)
			{
				const uint32_t b = ch.block_fnum * 2 + uint32_t(o);
				step = (chip->fnum_steps[b & 0x3ff] >> (7 - ((b & 0x1c00) >> 10))) * s.mul;
			}
		}
		chip->phase_steps[i] = step;
	}
}

// The steps change only with the LFO step within a call; the call starts
// with phase_steps_pm at -1.
void phase_tick(YM2413 *chip)
{
	// lfo_pm is 0 to 7, so the -1 set at the start of each update call always forces a refresh and
	// picks up pitch writes made since the last one.
	if (chip->phase_steps_pm != chip->lfo_pm)
		refresh_phase_steps(chip);
	for (int i = 0; i < 18; i++)
		chip->channels[i / 2].SLOT[i & 1].phase += chip->phase_steps[i];
}

// Registers the chip's changing fields and the limits a loaded state must meet. The fnum_steps
// table is left out because init derives it from the clock, as are the LFO levels and phase steps,
// which each update recomputes. Channels are told apart by index c and slots by 2c + k, under
// shared names.
void register_state(YM2413 *chip, running_device *device)
{
	running_machine *machine = device->machine;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	auto reg = [&](uint32_t index, const char *name, void *field, uint32_t size, uint32_t count = 1) {
		state_register_entry(machine, module, tag, index, name, field, size, count, __FILE__, __LINE__);
	};
	reg(0, "chip->instvol_r", chip->instvol_r, 1, 9);
	reg(0, "chip->eg_cnt", &chip->eg_cnt, 4);
	reg(0, "chip->eg_timer", &chip->eg_timer, 4);
	reg(0, "chip->eg_timer_add", &chip->eg_timer_add, 4);
	reg(0, "chip->eg_timer_overflow", &chip->eg_timer_overflow, 4);
	reg(0, "chip->rhythm", &chip->rhythm, 1);
	reg(0, "chip->lfo_am_cnt", &chip->lfo_am_cnt, 4);
	reg(0, "chip->lfo_am_inc", &chip->lfo_am_inc, 4);
	reg(0, "chip->lfo_pm_cnt", &chip->lfo_pm_cnt, 4);
	reg(0, "chip->lfo_pm_inc", &chip->lfo_pm_inc, 4);
	reg(0, "chip->noise_rng", &chip->noise_rng, 4);
	reg(0, "chip->noise_p", &chip->noise_p, 4);
	reg(0, "chip->noise_f", &chip->noise_f, 4);
	reg(0, "chip->inst_tab[0]", chip->inst_tab, 1, 19 * 8);
	reg(0, "chip->address", &chip->address, 1);
	reg(0, "chip->status", &chip->status, 1);
	for (uint32_t c = 0; c < 9; c++)
	{
		opll_channel *ch = &chip->channels[c];
		reg(c, "ch->block_fnum", &ch->block_fnum, 4);
		reg(c, "ch->fc", &ch->fc, 4);
		reg(c, "ch->ksl_base", &ch->ksl_base, 4);
		reg(c, "ch->kcode", &ch->kcode, 1);
		reg(c, "ch->sus", &ch->sus, 1);
		for (uint32_t k = 0; k < 2; k++)
		{
			opll_slot *s = &ch->SLOT[k];
			const uint32_t i = 2 * c + k;
			reg(i, "sl->ar", &s->ar, 4);
			reg(i, "sl->dr", &s->dr, 4);
			reg(i, "sl->rr", &s->rr, 4);
			reg(i, "sl->KSR", &s->KSR, 1);
			reg(i, "sl->ksl", &s->ksl, 1);
			reg(i, "sl->ksr", &s->ksr, 1);
			reg(i, "sl->mul", &s->mul, 1);
			reg(i, "sl->phase", &s->phase, 4);
			reg(i, "sl->freq", &s->freq, 4);
			reg(i, "sl->fb_shift", &s->fb_shift, 1);
			reg(i, "sl->op1_out", s->op1_out, 4, 2);
			reg(i, "sl->eg_type", &s->eg_type, 1);
			reg(i, "sl->state", &s->state, 1);
			reg(i, "sl->TL", &s->TL, 4);
			reg(i, "sl->TLL", &s->TLL, 4);
			reg(i, "sl->volume", &s->volume, 4);
			reg(i, "sl->sl", &s->sl, 4);
			reg(i, "sl->eg_sh_dp", &s->eg_sh_dp, 1);
			reg(i, "sl->eg_sel_dp", &s->eg_sel_dp, 1);
			reg(i, "sl->eg_sh_ar", &s->eg_sh_ar, 1);
			reg(i, "sl->eg_sel_ar", &s->eg_sel_ar, 1);
			reg(i, "sl->eg_sh_dr", &s->eg_sh_dr, 1);
			reg(i, "sl->eg_sel_dr", &s->eg_sel_dr, 1);
			reg(i, "sl->eg_sh_rr", &s->eg_sh_rr, 1);
			reg(i, "sl->eg_sel_rr", &s->eg_sel_rr, 1);
			reg(i, "sl->eg_sh_rs", &s->eg_sh_rs, 1);
			reg(i, "sl->eg_sel_rs", &s->eg_sel_rs, 1);
			reg(i, "sl->key", &s->key, 4);
			reg(i, "sl->AMmask", &s->AMmask, 4);
			reg(i, "sl->vib", &s->vib, 1);
			reg(i, "sl->wavetable", &s->wavetable, 4);

			// what a loaded slot may hold: its rates, shifts and table rows
			// within the tables they index
			state_require_range(machine, s->ar, 0, 16 + 60, "the ym2413's attack rate");
			state_require_range(machine, s->dr, 0, 16 + 60, "the ym2413's decay rate");
			state_require_range(machine, s->rr, 0, 16 + 60, "the ym2413's release rate");
			state_require_range(machine, s->KSR, 0, 2, "the ym2413's key scale rate shift");
			state_require_range(machine, s->ksl, 0, 31, "the ym2413's key scale level shift");
			state_require_range(machine, s->ksr, 0, 15, "the ym2413's key scale rate");
			state_require_range(machine, s->mul, 0, 30, "the ym2413's multiple");
			state_require_range(machine, s->fb_shift, 0, 15, "the ym2413's feedback shift");
			state_require_range(machine, s->op1_out, -(1 << 20), 1 << 20, "the ym2413's modulator output");
			state_require_range(machine, s->state, OPLL_EG_OFF, OPLL_EG_DAMP, "the ym2413's slot state");
			state_require_range(machine, s->volume, 0, 255, "the ym2413's envelope volume");
			for (uint8_t *shift : { &s->eg_sh_dp, &s->eg_sh_ar, &s->eg_sh_dr, &s->eg_sh_rr, &s->eg_sh_rs })
				state_require_range(machine, *shift, 0, 13, "the ym2413's envelope shift");
			// The upper limit leaves room for the eight entries that eg_step can reach from a
			// row's start.
			for (uint8_t *row : { &s->eg_sel_dp, &s->eg_sel_ar, &s->eg_sel_dr, &s->eg_sel_rr, &s->eg_sel_rs })
				state_require_range(machine, *row, 0, sizeof(opl_eg_inc) - 8, "the ym2413's envelope step row");
			state_require_range(machine, s->wavetable, 0, 1024, "the ym2413's wave table");
		}
		state_require_range(machine, ch->block_fnum, 0, 0xfff, "the ym2413's block and F-number");
		state_require_range(machine, ch->kcode, 0, 15, "the ym2413's key code");
	}
	// the steps of the chip's clock are the configuration's
	state_require_match(machine, chip->eg_timer_add, "the ym2413's envelope clock step");
	state_require_match(machine, chip->eg_timer_overflow, "the ym2413's envelope clock period");
	state_require_match(machine, chip->lfo_am_inc, "the ym2413's tremolo step");
	state_require_match(machine, chip->lfo_pm_inc, "the ym2413's vibrato step");
	state_require_match(machine, chip->noise_f, "the ym2413's noise step");
	// The count's top byte indexes the tremolo table, so it must stay below 210.
	state_require_range(machine, chip->lfo_am_cnt, 0, (int64_t(210) << 24) - 1, "the ym2413's tremolo count");
	// below one envelope period: each sample's ticks are counted off it
	state_require_range(machine, chip->eg_timer, 0, int64_t(chip->eg_timer_overflow) - 1,
	                    "the ym2413's envelope clock");
}

} // anonymous namespace

// The entries are all 0 until the first ym2413_chip_init has built the tables.
const int32_t *ym2413_tl_table()
{
	return g_tables.tl;
}

const uint32_t *ym2413_sin_table()
{
	return g_tables.sin;
}

// The record is allocated cleared, then the clock-derived steps are filled in, then the state is
// registered, then the chip is reset. The tables are built when this is the only live chip or they
// do not exist yet.
YM2413 *ym2413_chip_init(running_device *device, int clock, int rate)
{
	if (++g_live_chips == 1 || !g_tables_built)
		build_tables();
	YM2413 *chip = resource_pool_alloc_clear<YM2413>(device->machine, __FILE__, __LINE__);
	chip->device = device;
	chip->clock = uint32_t(clock);
	chip->rate = uint32_t(rate);
	// Native samples (clock / 72) per output sample. It is 1 when rate equals clock / 72; a rate
	// of 0 yields 0, so every step below is 0 and nothing advances.
	chip->freqbase = rate != 0 ? (clock / 72.0) / rate : 0.0;
	for (int i = 0; i < 1024; i++)
		chip->fnum_steps[i] = uint32_t(i * 64 * chip->freqbase * 64);
	// With freqbase 1 the tremolo table advances once every 64 samples, the vibrato step once
	// every 1,024, and the envelope clock gains exactly one tick per sample.
	chip->lfo_am_inc = uint32_t((1 << 18) * chip->freqbase);
	chip->lfo_pm_inc = uint32_t((1 << 14) * chip->freqbase);
	chip->noise_f = uint32_t((1 << 16) * chip->freqbase);
	chip->eg_timer_add = uint32_t((1 << 16) * chip->freqbase);
	chip->eg_timer_overflow = 1 << 16;
	// Needs eg_timer_overflow already set, because the upper limit for eg_timer is computed from
	// it.
	register_state(chip, device);
	ym2413_chip_reset(chip);
	return chip;
}

void ym2413_chip_shutdown(YM2413 *chip)
{
	if (g_live_chips > 0)
		g_live_chips--;
	resource_pool_remove(chip->device->machine, chip);
}

void ym2413_chip_reset(YM2413 *chip)
{
	chip->eg_timer = 0;
	chip->eg_cnt = 0;
	chip->noise_rng = 1;
	// The instruments live in the chip because row 0 is rewritten by registers 0 to 7. Copying the
	// whole table also restores that row's initial bytes.
	std::memcpy(chip->inst_tab, opll_instruments, sizeof(chip->inst_tab));
	ym2413_write_reg(chip, 0x0f, 0);
	for (int r = 0x3f; r >= 0x10; r--)
		ym2413_write_reg(chip, r, 0);
	for (opll_channel &ch : chip->channels)
		for (opll_slot &s : ch.SLOT)
		{
			// Done after the register writes, as a key-off only moves a slot to release. Setting
			// state and volume directly silences it at once.
			s.wavetable = 0;
			s.state = OPLL_EG_OFF;
			s.volume = 255;
		}
}

void ym2413_write(YM2413 *chip, int offset, int value)
{
	if (!(offset & 1))
	{
		chip->address = uint8_t(value);
		return;
	}
	// The handler runs before the register changes, so whatever it renders still uses the old
	// settings.
	if (chip->UpdateHandler != nullptr)
		chip->UpdateHandler(chip->UpdateParam, 0);
	ym2413_write_reg(chip, chip->address, value);
}

void ym2413_write_reg(YM2413 *chip, int reg, int value)
{
	const int r = reg & 0xff;
	const int v = value & 0xff;
	if (r < 0x08)
	{
		chip->inst_tab[0][r] = uint8_t(v);
		// In rhythm mode channels 6 to 8 hold the drum rows, so edits to the user instrument must
		// not reach them. The other channels take the edit at once, but only if their instrument
		// number is 0.
		const int last = (chip->rhythm & 0x20) ? 6 : 9;
		for (int c = 0; c < last; c++)
		{
			if (chip->instvol_r[c] >> 4)
				continue;
			switch (r)
			{
				case 0: set_mul(chip, c * 2, v); break;
				case 1: set_mul(chip, c * 2 + 1, v); break;
				case 2: set_ksl_tl(chip, c, v); break;
				case 3: set_ksl_wave_fb(chip, c, v); break;
				case 4: set_ar_dr(chip, c * 2, v); break;
				case 5: set_ar_dr(chip, c * 2 + 1, v); break;
				case 6: set_sl_rr(chip, c * 2, v); break;
				default: set_sl_rr(chip, c * 2 + 1, v); break;
			}
		}
		return;
	}
	if (r == 0x0e)
	{
		if (v & 0x20)
		{
			if (!(chip->rhythm & 0x20))
				logerror("YM2413: Rhythm mode enable\n");
			load_instrument(chip, 6, 12, chip->inst_tab[16]);
			load_instrument(chip, 7, 14, chip->inst_tab[17]);
			// Channels 7 and 8 use their modulators as drums in their own right. Their level
			// therefore comes from the high nibble of the volume register and has to replace the
			// TL that load_instrument has just set.
			chip->channels[7].SLOT[0].TL = uint32_t((chip->instvol_r[7] >> 4) << 3);
			update_tll(&chip->channels[7], &chip->channels[7].SLOT[0]);
			load_instrument(chip, 8, 16, chip->inst_tab[18]);
			chip->channels[8].SLOT[0].TL = uint32_t((chip->instvol_r[8] >> 4) << 3);
			update_tll(&chip->channels[8], &chip->channels[8].SLOT[0]);
			// Source 2 keeps drum keys apart from the key register's source 1. Bit 4 keys both
			// bass drum slots; bits 0, 3, 2 and 1 key the high hat, snare, tom-tom and cymbal.
			auto keys = [](opll_slot *s, bool on) { on ? key_on(s, 2) : key_off(s, 2); };
			keys(&chip->channels[6].SLOT[0], v & 0x10);
			keys(&chip->channels[6].SLOT[1], v & 0x10);
			keys(&chip->channels[7].SLOT[0], v & 0x01);
			keys(&chip->channels[7].SLOT[1], v & 0x08);
			keys(&chip->channels[8].SLOT[0], v & 0x04);
			keys(&chip->channels[8].SLOT[1], v & 0x02);
		}
		else
			for (int c = 6; c < 9; c++)
			{
				key_off(&chip->channels[c].SLOT[0], 2);
				key_off(&chip->channels[c].SLOT[1], 2);
			}
		chip->rhythm = uint8_t(v & 0x3f);
		return;
	}
	if (r < 0x10 || r >= 0x40)
		return;

	// Low digits 9 to 15 repeat channels 0 to 6 (0x19 acts as 0x10), which keeps c within the nine
	// channels.
	int c = r & 0x0f;
	if (c > 8)
		c -= 9;
	opll_channel *ch = &chip->channels[c];
	switch (r & 0xf0)
	{
		case 0x10:
			channel_frequency(chip, ch, (ch->block_fnum & 0x0f00) | uint32_t(v));
			break;
		case 0x20:
		{
			if (v & 0x10)
			{
				key_on(&ch->SLOT[0], 1);
				key_on(&ch->SLOT[1], 1);
			}
			else
			{
				key_off(&ch->SLOT[0], 1);
				key_off(&ch->SLOT[1], 1);
			}
			const uint32_t block_fnum = (uint32_t(v & 0x0f) << 8) | (ch->block_fnum & 0xff);
			if (ch->sus != (v & 0x20))
				logerror("chan=%i sus=%2x\n", c, v & 0x20);
			// Stored before channel_frequency, whose refresh_slot reads sus to choose the fixed
			// release rate.
			ch->sus = uint8_t(v & 0x20);
			channel_frequency(chip, ch, block_fnum);
			break;
		}
		default:   // 0x30
		{
			const uint8_t old = chip->instvol_r[c];
			chip->instvol_r[c] = uint8_t(v);
			ch->SLOT[1].TL = uint32_t((v & 0x0f) << 3);
			update_tll(ch, &ch->SLOT[1]);
			// In rhythm mode the high nibble is no instrument number. It is the modulator's level
			// on channels 7 and 8 and has no effect on channel 6, though instvol_r keeps it.
			if (c >= 6 && (chip->rhythm & 0x20))
			{
				if (c >= 7)
				{
					ch->SLOT[0].TL = uint32_t((v >> 4) << 3);
					update_tll(ch, &ch->SLOT[0]);
				}
				break;
			}
			// Reloads only when the instrument nibble changes, so a volume write leaves the rest
			// of the slot settings untouched.
			if ((old ^ v) & 0xf0)
				load_instrument(chip, c, c * 2, chip->inst_tab[v >> 4]);
			break;
		}
	}
}

uint8_t ym2413_read(YM2413 *chip, int offset)
{
	return (offset & 1) ? 3 : uint8_t(chip->status & 3);
}

void ym2413_set_update_handler(YM2413 *chip, OPLL_UPDATEHANDLER handler, void *param)
{
	chip->UpdateHandler = handler;
	chip->UpdateParam = param;
}

void ym2413_chip_update(YM2413 *chip, int32_t **buffers, int count)
{
	// Read once, as is the set of moving slots: registers must not change while this call is
	// running.
	const bool rhythm_on = (chip->rhythm & 0x20) != 0;
	int32_t *melody = buffers[0];
	int32_t *rhythm = buffers[1];
	eg_sets moving = moving_slots(chip, rhythm_on);
	chip->phase_steps_pm = -1;
	for (int i = 0; i < count; i++)
	{
		chip->output[0] = chip->output[1] = 0;
		chip->lfo_am_cnt += chip->lfo_am_inc;
		// One subtraction is enough because a step is far smaller than the period. 210 << 24 still
		// fits in 32 bits.
		if (chip->lfo_am_cnt >= (210u << 24))
			chip->lfo_am_cnt -= 210u << 24;
		chip->lfo_am = opl_lfo_am_table.v[chip->lfo_am_cnt >> 24] >> 1;
		chip->lfo_pm_cnt += chip->lfo_pm_inc;
		chip->lfo_pm = int32_t((chip->lfo_pm_cnt >> 24) & 7);

		for (int c = 0; c < 6; c++)
			chip->output[0] += melody_channel(chip, &chip->channels[c]);
		if (rhythm_on)
			rhythm_voices(chip);
		else
			for (int c = 6; c < 9; c++)
				chip->output[0] += melody_channel(chip, &chip->channels[c]);

		melody[i] = chip->output[0] > 32767 ? 32767 : chip->output[0] < -32768 ? -32768 : chip->output[0];
		rhythm[i] = chip->output[1] > 32767 ? 32767 : chip->output[1] < -32768 ? -32768 : chip->output[1];

		chip->eg_timer += chip->eg_timer_add;
		// Runs as many envelope ticks as the sample covers: at a rate of half clock / 72, freqbase
		// is 2 and each sample takes two.
		while (chip->eg_timer >= chip->eg_timer_overflow)
		{
			chip->eg_timer -= chip->eg_timer_overflow;
			chip->eg_cnt++;
			envelope_tick(chip, &moving);
		}
		// Follows the envelope ticks, so a slot whose attack has just reset its phase to 0 is
		// first heard one step into the wave.
		phase_tick(chip);
		opl_noise_step(&chip->noise_rng, &chip->noise_p, chip->noise_f);
	}
}
