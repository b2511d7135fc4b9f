// fm.h - the OPN engine: four-operator FM channels with detune and multiple,
// an envelope generator with SSG-EG, an LFO and eight algorithms; its
// register front end (mode registers, timers A and B, CSM, status, busy bit,
// prescaler); the ADPCM-A rhythm unit; and the YM2203, YM2608 and
// YM2610/YM2610B chips built on them.
//
// Units. An envelope is a 10-bit attenuation, 0 loudest, 1023 silent, 832 and
// above counted as silent. A phase is 32 bits with 16 fraction bits; its
// integer part indexes the 1024-entry log-sine table. Operator outputs are
// signed, at most 8168 in magnitude.
//
// The tables below are process-wide and built once (opn_init_tables); every
// value that changes while a chip runs (channel accumulators, modulation
// inputs, LFO outputs, ADPCM accumulators) lives in that chip's own record, so
// any number of chips may generate at once. A later engine of the family
// includes this header for the tables and the per-operator arithmetic.
//
// Mode registers (port 0):
//   0x22  w  LFO: bit 3 enable, bits 2-0 rate (LFO chips only)
//   0x24  w  timer A bits 9-2      0x25  w  timer A bits 1-0
//   0x26  w  timer B
//   0x27  w  bit 7 CSM, 6 3-slot, 5/4 reset flag B/A, 3/2 enable flag B/A,
//            1/0 run timer B/A
//   0x28  w  key: bits 7-4 operators 4,3,2,1; bit 2 channels 4-6; bits 1-0 channel
// Operator and channel registers (port 0 channels 1-3, port 1 channels 4-6):
//   0x30 DT/MUL  0x40 TL  0x50 KS/AR  0x60 AM/DR  0x70 SR  0x80 SL/RR
//   0x90 SSG-EG  0xA0 F-number low  0xA4 block/F-number high
//   0xA8/0xAC channel 3 operator frequencies (3-slot mode)
//   0xB0 feedback/algorithm  0xB4 pan/AMS/PMS (LFO chips only)
#pragma once

#include "emu/attotime.h"
#include "emu/devintrf.h"
#include "emu/forceinline.h"
#include "emu/state.h"
#include "emu/sound/ymdeltat.h"

#include <algorithm>
#include <cstdint>

/* ----- constants and tables ----- */

enum
{
	opn_has_ssg = 0x01,
	opn_has_lfo_pan = 0x02,
	opn_has_6ch = 0x04,
	opn_has_adpcm = 0x10,
	opn_is_2610 = 0x20
};

enum
{
	OPN_EG_OFF = 0,
	OPN_EG_RELEASE = 1,
	OPN_EG_SUSTAIN = 2,
	OPN_EG_DECAY = 3,
	OPN_EG_ATTACK = 4
};

constexpr int OPN_ENV_QUIET = 832;          // attenuation at which an operator is not computed
constexpr int OPN_POWER_ENTRIES = 13 * 512; // 6656
constexpr int OPN_LOGSIN_ENTRIES = 1024;
constexpr int OPN_PM_ENTRIES = 128 * 8 * 32;

// The power table is followed by zeros up to the largest index an operator
// at the first silent level can form (832 x 8 + the largest log-sine value),
// so the lookup needs no bound test and a level clamped to 832 reads zero.
constexpr int OPN_POWER_PADDED = OPN_ENV_QUIET * 8 + 4276;

// 16-bit entries, so that the two tables of the operator lookup stay in the
// first-level cache.
extern int16_t opn_power_table[OPN_POWER_PADDED];
extern uint16_t opn_logsin_table[OPN_LOGSIN_ENTRIES];
extern int32_t opn_pm_table[OPN_PM_ENTRIES];

extern const uint8_t opn_detune_steps[4][32];
extern const uint8_t opn_eg_step_table[19 * 8];
// Indexed by rate base + key-scale offset: the step-table row (x 8) and the
// counter shift of each rate.
struct opn_eg_rate_tables
{
	uint8_t row[128];
	uint8_t shift[128];
};
extern const opn_eg_rate_tables opn_eg_rates;
extern const uint8_t opn_keycode_table[16];
extern const uint32_t opn_sustain_levels[16];
extern const uint8_t opn_ams_shift[4];
extern const uint32_t opn_lfo_periods[8];
extern const uint8_t opn_pm_steps[7][8][8];   // F-number bit 4-10, depth, step
extern const uint8_t opn_prescaler_fm[4];
extern const uint8_t opn_prescaler_ssg[4];

// Builds the three computed tables (once per process); always true.
bool opn_init_tables();
// The detune rows (4-7 negated), the phase step per doubled F-number at
// block 7 and the wrap of a negative detuned step, for a frequency base fb.
void opn_build_frequency_tables(double fb, int32_t dt_table[8][32], uint32_t *freq_table, uint32_t *freq_max);

/* ----- records ----- */

struct opn_operator
{
	const int32_t *detune;   // row of dt_table
	uint8_t        ks_shift;
	uint32_t       ar, d1r, d2r, rr;
	uint8_t        ksr;
	uint32_t       mul;
	uint32_t       phase;
	int32_t        incr;     // -1 in operator 1: the channel is stale
	uint8_t        state;
	uint32_t       tl;
	int32_t        volume;
	uint32_t       sl;
	uint32_t       vol_out;
	uint8_t        eg_sh_ar, eg_sel_ar, eg_sh_d1r, eg_sel_d1r, eg_sh_d2r, eg_sel_d2r, eg_sh_rr, eg_sel_rr;
	uint8_t        ssg, ssg_inv;
	uint32_t       key;
	uint32_t       am_mask;
};

struct opn_channel
{
	opn_operator ops[4];   // operators 1, 3, 2, 4
	uint8_t      algo, fb_shift;
	int32_t      op1_out[2];
	int32_t *    dest_op1;   // null in algorithm 5
	int32_t *    dest_op3;
	int32_t *    dest_op2;
	int32_t *    dest_op4;
	int32_t *    mem_restore;
	int32_t      mem_saved;
	int32_t      pm_depth;
	uint8_t      am_shift;
	uint32_t     fc;
	uint8_t      kcode;
	uint32_t     blk_fnum;
	// the operators' phase steps at LFO phase step pm_step (~0: none yet);
	// valid within one generation call, during which no register changes
	uint32_t     pm_step;
	uint32_t     pm_incr[4];
	// set at the start of a generation call: the next envelope tick
	// recomputes every operator's level, taking in the writes since
	uint8_t      eg_fresh;
};

struct opn_3slot
{
	uint32_t fc[3];
	uint8_t  fn_h;
	uint8_t  kcode[3];
	uint32_t blk_fnum[3];
};

struct ssg_callbacks
{
	void (*set_clock)(void *param, int clock);
	void (*write)(void *param, int port, int value);
	int (*read)(void *param);
	void (*reset)(void *param);
};

// Starts (count master-clock cycles) or stops (count 0) timer 0 = A, 1 = B.
typedef void (*opn_timer_request)(void *param, int timer, int count, int clock);
typedef void (*opn_irq_notify)(void *param, int level);

struct opn_common
{
	running_device *      device;
	void *                param;
	int32_t               clock;
	int32_t               rate;
	double                freq_base;
	int32_t               timer_scale;
	attotime              busy_expiry_time;
	uint8_t               address;
	uint8_t               irq;
	uint8_t               irqmask;
	uint8_t               status;
	uint32_t              mode;
	uint8_t               prescaler_sel;
	uint8_t               fn_h;
	int32_t               TA;
	int32_t               TAC;
	uint8_t               TB;
	int32_t               TBC;
	int32_t               dt_table[8][32];
	opn_timer_request     timer_request;
	opn_irq_notify        irq_notify;
	const ssg_callbacks * ssg_ops;
};

struct opn_engine
{
	uint8_t      type;
	opn_common   ST;
	opn_3slot    SL3;
	opn_channel *channels;
	uint32_t     pan_mask[12];
	uint32_t     eg_counter;
	uint32_t     eg_accum, eg_accum_add, eg_accum_period;
	uint32_t     freq_table[4096];
	uint32_t     freq_max;
	uint32_t     lfo_counter, lfo_step;
	uint32_t     lfo_steps[8];
	// this chip's per-sample scratch values
	int32_t      chan_out[8];
	int32_t      mod_in2, mod_in3, mod_in4, delay_cell;
	uint32_t     lfo_am_out, lfo_pm_out;
};

/* ----- engine ----- */

void opn_refresh_operator(opn_engine *OPN, opn_operator *op, uint32_t fc, uint32_t kc);
void opn_refresh_channel(opn_engine *OPN, opn_channel *ch);
// Channel 3 in 3-slot or CSM mode: its operators take the SL3 frequencies.
void opn_refresh_channel3_slots(opn_engine *OPN, opn_channel *ch);
void opn_advance_eg_channel(opn_engine *OPN, opn_channel *ch);
void opn_advance_lfo(opn_engine *OPN);
void opn_chan_calc(opn_engine *OPN, opn_channel *ch, int chnum);
void opn_key_on(opn_operator *op);
void opn_key_off(opn_operator *op);
void opn_setup_connection(opn_engine *OPN, opn_channel *ch, int chnum);
void opn_save_channels(running_device *device, opn_channel *ch, int count);

/* ----- front end ----- */

void opn_write_mode(opn_engine *OPN, int r, int v);
// 0x24-0x27 of every OPN engine: timer A and B values, the mode register
// with its flag resets and timer starts and stops.
void opn_write_timer_mode(opn_common *ST, int r, int v);
void opn_write_reg(opn_engine *OPN, int r, int v);
// event 0 reset, 1 after a state load, 0x2D-0x2F address writes.
void opn_prescaler_write(opn_engine *OPN, int event, int divider);
void opn_set_prescaler(opn_engine *OPN, int fm_prescaler, int timer_prescaler, int ssg_divider);
void opn_status_set(opn_common *ST, int bits);
void opn_status_reset(opn_common *ST, int bits);
void opn_irq_mask_set(opn_common *ST, int mask);
void opn_busy_set(opn_common *ST, int periods);
uint8_t opn_status_read(opn_common *ST);
void opn_timer_a_over(opn_common *ST);
void opn_timer_b_over(opn_common *ST);
void opn_csm_key_control(opn_channel *ch);
void opn_reset_channels(opn_common *ST, opn_channel *ch, int count);
// The channels' part of a reset: frequencies, held keys, feedback history,
// SSG-EG and envelopes (off, at full attenuation).
void opn_reset_channel_slots(opn_channel *ch, int count);
void opn_save_common(running_device *device, opn_common *ST);
// The 3-slot mode's frequency values (opn_3slot or a record like it)
// checked at a state load, as the channels' are.
template<class Slots>
inline void opn_require_3slot(running_machine *machine, Slots *SL3)
{
	state_require_range(machine, SL3->fn_h, 0, 0x3f, "the opn's frequency latch");
	state_require_range(machine, SL3->kcode, 0, 31, "the opn's key code");
	state_require_range(machine, SL3->fc, 0, 0x3fffffff, "the opn's frequency");
}

/* ----- the per-operator arithmetic, for the engines of the family ----- */

// One operator's output for an envelope env (< 832) and a phase offset in
// phase units (feedback, or modulation << 15).
inline int32_t opn_op_output(uint32_t phase, uint32_t env, uint32_t offset)
{
	const uint32_t idx = (((phase & 0xffff0000u) + offset) >> 16) & 1023;
	return opn_power_table[(env << 3) + opn_logsin_table[idx]];
}

// One envelope step of an operator's current state, per the global counter.
inline uint32_t opn_eg_increment(uint32_t eg_counter, uint8_t shift, uint8_t row, bool *steps)
{
	*steps = (eg_counter & ((1u << shift) - 1)) == 0;
	return opn_eg_step_table[row + ((eg_counter >> shift) & 7)];
}

/* ----- the channel calculation, for the engines of the family ----- */

// Engine: a record with ST.mode, SL3.blk_fnum, freq_table, freq_max, lfo_am_out,
// lfo_pm_out and chan_out, as opn_engine has them.
namespace opn_detail {

template<class Engine>
inline uint32_t detuned_step(const Engine *OPN, const opn_operator *op, uint32_t fc, uint32_t kc)
{
	int32_t f = int32_t(fc) + op->detune[kc];
	if (f < 0)
		f += int32_t(OPN->freq_max);
	return (uint32_t(f) * op->mul) >> 1;
}

// The envelope row and shift of a rate index, from an engine's rate tables.
inline void set_rate(const opn_eg_rate_tables &rates, uint8_t *shift, uint8_t *row, uint32_t index)
{
	*shift = rates.shift[index];
	*row = rates.row[index];
}

// The attack row and shift; from rate index 94 on, fast_row.
inline void set_attack(const opn_eg_rate_tables &rates, uint8_t fast_row, opn_operator *op)
{
	const uint32_t index = op->ar + op->ksr;
	if (index < 32 + 62)
		set_rate(rates, &op->eg_sh_ar, &op->eg_sel_ar, index);
	else
	{
		op->eg_sh_ar = 0;
		op->eg_sel_ar = fast_row;
	}
}

// An operator's phase step for fc and key code kc, and its rates for the key scale.
template<class Engine>
inline void refresh_operator(const Engine *OPN, const opn_eg_rate_tables &rates, uint8_t fast_row, opn_operator *op,
                             uint32_t fc, uint32_t kc)
{
	const uint8_t k = uint8_t(kc >> op->ks_shift);
	op->incr = int32_t(detuned_step(OPN, op, fc, kc));
	if (op->ksr != k)
	{
		op->ksr = k;
		set_attack(rates, fast_row, op);
		set_rate(rates, &op->eg_sh_d1r, &op->eg_sel_d1r, op->d1r + k);
		set_rate(rates, &op->eg_sh_d2r, &op->eg_sel_d2r, op->d2r + k);
		set_rate(rates, &op->eg_sh_rr, &op->eg_sel_rr, op->rr + k);
	}
}

// One operator's phase step through the LFO's phase modulation.
template<class Engine>
inline uint32_t pm_step_of(const Engine *OPN, const opn_operator *op, uint32_t bf, int32_t pm_depth, uint32_t lfo_pm)
{
	const int32_t off = opn_pm_table[((bf >> 4) & 0x7f) * 256 + uint32_t(pm_depth) + lfo_pm];
	if (off == 0)
		return uint32_t(op->incr);
	const uint32_t v = 2 * bf + uint32_t(off);
	const uint32_t blk = (v >> 12) & 7;
	const uint32_t fn = v & 0xfff;
	const uint32_t kc = (blk << 2) | opn_keycode_table[fn >> 8];
	return detuned_step(OPN, op, OPN->freq_table[fn] >> (7 - blk), kc);
}

// The channel's phase steps at LFO phase step lfo_pm.
template<class Engine>
inline void pm_refresh(const Engine *OPN, opn_channel *ch, int chnum, uint32_t lfo_pm)
{
	const opn_operator *op = ch->ops;
	ch->pm_step = lfo_pm;
	if (chnum == 2 && (OPN->ST.mode & 0xc0))
	{
		ch->pm_incr[0] = pm_step_of(OPN, &op[0], OPN->SL3.blk_fnum[1], ch->pm_depth, lfo_pm);
		ch->pm_incr[2] = pm_step_of(OPN, &op[2], OPN->SL3.blk_fnum[2], ch->pm_depth, lfo_pm);
		ch->pm_incr[1] = pm_step_of(OPN, &op[1], OPN->SL3.blk_fnum[0], ch->pm_depth, lfo_pm);
		ch->pm_incr[3] = pm_step_of(OPN, &op[3], ch->blk_fnum, ch->pm_depth, lfo_pm);
		return;
	}
	const uint32_t bf = ch->blk_fnum;
	const int32_t off = opn_pm_table[((bf >> 4) & 0x7f) * 256 + uint32_t(ch->pm_depth) + lfo_pm];
	if (off == 0)
	{
		for (int i = 0; i < 4; i++)
			ch->pm_incr[i] = uint32_t(op[i].incr);
		return;
	}
	const uint32_t v = 2 * bf + uint32_t(off);
	const uint32_t blk = (v >> 12) & 7;
	const uint32_t fn = v & 0xfff;
	const uint32_t kc = (blk << 2) | opn_keycode_table[fn >> 8];
	const uint32_t fc = OPN->freq_table[fn] >> (7 - blk);
	for (int i = 0; i < 4; i++)
		ch->pm_incr[i] = detuned_step(OPN, &op[i], fc, kc);
}

// Drops the phase-modulated steps of count channels: called at the start of
// a generation call, after register writes.
inline void pm_invalidate(opn_channel *ch, int count)
{
	for (int i = 0; i < count; i++)
		ch[i].pm_step = ~0u;
}

// The phase advance after a channel's sample, through the LFO's phase
// modulation when the channel has a PM depth. The modulated steps change
// only with the LFO's phase step, so they are computed once per step.
template<class Engine>
DRUX_ALWAYS_INLINE inline void chan_advance_phase(Engine *OPN, opn_channel *ch, int chnum)
{
	opn_operator *op = ch->ops;
	if (ch->pm_depth == 0)
	{
		for (int i = 0; i < 4; i++)
			op[i].phase += uint32_t(op[i].incr);
		return;
	}
	if (ch->pm_step != uint32_t(OPN->lfo_pm_out))
		pm_refresh(OPN, ch, chnum, uint32_t(OPN->lfo_pm_out));
	for (int i = 0; i < 4; i++)
		op[i].phase += ch->pm_incr[i];
}

// One operator's contribution: nothing at 832 or more.
inline int32_t op_calc(const opn_operator &op, uint32_t am, int32_t mod)
{
	const uint32_t env = op.vol_out + (am & op.am_mask);
	return env < OPN_ENV_QUIET ? opn_op_output(op.phase, env, uint32_t(mod) << 15) : 0;
}

// One sample of a channel into out. The wiring of each algorithm is written
// out with the modulation inputs and the delay cell in locals, which is what
// the destination pointers of opn_setup_connection describe: operator 1 is
// one sample late, the delay cell one sample.
template<class Engine>
DRUX_ALWAYS_INLINE inline void chan_calc(Engine *OPN, opn_channel *ch, int chnum)
{
	const uint32_t am = OPN->lfo_am_out >> ch->am_shift;
	const opn_operator *op = ch->ops;
	const int32_t late = ch->op1_out[1];
	const int32_t prev = ch->op1_out[0] + late;
	ch->op1_out[0] = late;
	{
		const uint32_t env = op[0].vol_out + (am & op[0].am_mask);
		int32_t y1 = 0;
		if (env < OPN_ENV_QUIET)
			y1 = opn_op_output(op[0].phase, env, ch->fb_shift ? uint32_t(prev) << ch->fb_shift : 0);
		ch->op1_out[1] = y1;
	}
	const int32_t saved = ch->mem_saved;
	int32_t &out = OPN->chan_out[chnum];
	switch (ch->algo)
	{
		case 0:   // 1 -> 2 -> delay -> 3 -> 4
		{
			const int32_t y3 = op_calc(op[1], am, saved);
			ch->mem_saved = op_calc(op[2], am, late);
			out += op_calc(op[3], am, y3);
			break;
		}
		case 1:   // (1 + 2) -> delay -> 3 -> 4
		{
			const int32_t y3 = op_calc(op[1], am, saved);
			ch->mem_saved = late + op_calc(op[2], am, 0);
			out += op_calc(op[3], am, y3);
			break;
		}
		case 2:   // (1 + (2 -> delay -> 3)) -> 4
		{
			const int32_t y3 = op_calc(op[1], am, saved);
			ch->mem_saved = op_calc(op[2], am, 0);
			out += op_calc(op[3], am, late + y3);
			break;
		}
		case 3:   // ((1 -> 2 -> delay) + 3) -> 4
		{
			const int32_t y3 = op_calc(op[1], am, 0);
			ch->mem_saved = op_calc(op[2], am, late);
			out += op_calc(op[3], am, saved + y3);
			break;
		}
		case 4:   // 1 -> 2 -> out, 3 -> 4 -> out
		{
			const int32_t y3 = op_calc(op[1], am, 0);
			out += op_calc(op[2], am, late) + op_calc(op[3], am, y3);
			break;
		}
		case 5:   // 1 -> 2, 1 -> 4, 1 -> delay -> 3; 2, 3, 4 -> out
			out += op_calc(op[1], am, saved) + op_calc(op[2], am, late) + op_calc(op[3], am, late);
			ch->mem_saved = late;
			break;
		case 6:   // 1 -> 2 -> out, 3 -> out, 4 -> out
			out += op_calc(op[1], am, 0) + op_calc(op[2], am, late) + op_calc(op[3], am, 0);
			break;
		default:  // 1, 2, 3, 4 -> out
			out += late + op_calc(op[1], am, 0) + op_calc(op[2], am, 0) + op_calc(op[3], am, 0);
			break;
	}
	chan_advance_phase(OPN, ch, chnum);
}

// The working values each operator of a channel feeds, for its algorithm.
template<class Engine>
inline void setup_connection(Engine *OPN, opn_channel *ch, int chnum)
{
	int32_t *carrier = &OPN->chan_out[chnum];
	int32_t *m2 = &OPN->mod_in2, *m3 = &OPN->mod_in3, *m4 = &OPN->mod_in4, *mem = &OPN->delay_cell;
	int32_t *op1 = nullptr, *op2 = nullptr, *op3 = nullptr, *restore = nullptr;
	switch (ch->algo & 7)
	{
		case 0: op1 = m2; op2 = mem; op3 = m4; restore = m3; break;
		case 1: op1 = mem; op2 = mem; op3 = m4; restore = m3; break;
		case 2: op1 = m4; op2 = mem; op3 = m4; restore = m3; break;
		case 3: op1 = m2; op2 = mem; op3 = m4; restore = m4; break;
		case 4: op1 = m2; op2 = carrier; op3 = m4; restore = mem; break;
		case 5: op1 = nullptr; op2 = carrier; op3 = carrier; restore = m3; break;
		case 6: op1 = m2; op2 = carrier; op3 = carrier; restore = mem; break;
		default: op1 = carrier; op2 = carrier; op3 = carrier; restore = mem; break;
	}
	ch->dest_op1 = op1;
	ch->dest_op2 = op2;
	ch->dest_op3 = op3;
	ch->dest_op4 = carrier;
	ch->mem_restore = restore;
}

// 0xB0: feedback and algorithm.
template<class Engine>
inline void write_algorithm(Engine *OPN, opn_channel *ch, int c, int v)
{
	const int feedback = (v >> 3) & 7;
	ch->algo = uint8_t(v & 7);
	ch->fb_shift = feedback ? uint8_t(feedback + 6) : 0;
	setup_connection(OPN, ch, c);
}

// 0xB4: pan, AMS and PMS, on the chips that have them.
template<class Engine>
inline void write_pan(Engine *OPN, opn_channel *ch, int c, int v)
{
	if (!(OPN->type & opn_has_lfo_pan))
		return;
	ch->pm_depth = (v & 7) * 32;
	ch->am_shift = opn_ams_shift[(v >> 4) & 3];
	OPN->pan_mask[2 * c] = (v & 0x80) ? ~0u : 0;
	OPN->pan_mask[2 * c + 1] = (v & 0x40) ? ~0u : 0;
}

// The F-number and block of a 0xA0-0xAE write with its high byte fn_h.
template<class Engine>
inline void set_frequency(const Engine *OPN, uint8_t fn_h, int v, uint32_t *fc, uint8_t *kcode, uint32_t *blk_fnum)
{
	const uint32_t fn = (uint32_t(fn_h & 7) << 8) + uint32_t(v & 0xff);
	const uint32_t blk = uint32_t(fn_h >> 3);
	*kcode = uint8_t((blk << 2) | opn_keycode_table[fn >> 7]);
	*fc = OPN->freq_table[fn * 2] >> (7 - blk);
	*blk_fnum = (blk << 11) | fn;
}

// 0x28: key on(ch, op) or off(ch, op) of the four operators of a channel,
// key bits 4-7 naming operators 1, 2, 3, 4.
template<class Engine, class On, class Off>
inline void write_key(Engine *OPN, int v, On on, Off off)
{
	int c = v & 3;
	if (c == 3)
		return;
	if ((v & 4) && (OPN->type & opn_has_6ch))
		c += 3;
	opn_channel *ch = &OPN->channels[c];
	static constexpr int order[4] = { 0, 2, 1, 3 };
	for (int i = 0; i < 4; i++)
	{
		if (v & (0x10 << i))
			on(ch, order[i]);
		else
			off(ch, order[i]);
	}
}

// The operator and channel registers 0x30-0xB6 (port 1 from 0x100) as the
// OPN engines decode them, with an engine's envelope rate tables and
// instant-attack row. SSG-EG (0x90) is left to the caller, which adds what
// more its chip does; returns the operator written, null for a channel
// register or a write to the fourth, missing channel of a port.
template<class Engine>
inline opn_operator *write_reg(Engine *OPN, const opn_eg_rate_tables &rates, uint8_t fast_row, int r, int v)
{
	int c = r & 3;
	if (c == 3)
		return nullptr;
	if (r >= 0x100)
		c += 3;
	const int low = r & 0xff;
	opn_channel *ch = &OPN->channels[c];
	opn_operator *op = &ch->ops[(low >> 2) & 3];
	auto rate_of = [](int field) { return field ? 32 + 2 * uint32_t(field) : 0; };
	switch (low & 0xf0)
	{
		case 0x30:
			op->mul = (v & 0x0f) ? uint32_t(v & 0x0f) * 2 : 1;
			op->detune = OPN->ST.dt_table[(v >> 4) & 7];
			ch->ops[0].incr = -1;
			break;
		case 0x40: op->tl = uint32_t(v & 0x7f) << 3; break;
		case 0x50:
		{
			op->ar = rate_of(v & 0x1f);
			const uint8_t ks = uint8_t(3 - ((v >> 6) & 3));
			if (op->ks_shift != ks)
			{
				op->ks_shift = ks;
				ch->ops[0].incr = -1;
			}
			set_attack(rates, fast_row, op);
			break;
		}
		case 0x60:
			op->d1r = rate_of(v & 0x1f);
			set_rate(rates, &op->eg_sh_d1r, &op->eg_sel_d1r, op->d1r + op->ksr);
			if (OPN->type & opn_has_lfo_pan)
				op->am_mask = (v & 0x80) ? ~0u : 0;
			break;
		case 0x70:
			op->d2r = rate_of(v & 0x1f);
			set_rate(rates, &op->eg_sh_d2r, &op->eg_sel_d2r, op->d2r + op->ksr);
			break;
		case 0x80:
			op->sl = opn_sustain_levels[(v >> 4) & 0x0f];
			op->rr = 34 + (uint32_t(v & 0x0f) << 2);
			set_rate(rates, &op->eg_sh_rr, &op->eg_sel_rr, op->rr + op->ksr);
			break;
		case 0x90: break;
		case 0xa0:
			switch ((low >> 2) & 3)
			{
				case 0:
					set_frequency(OPN, OPN->ST.fn_h, v, &ch->fc, &ch->kcode, &ch->blk_fnum);
					ch->ops[0].incr = -1;
					break;
				case 1: OPN->ST.fn_h = uint8_t(v & 0x3f); break;
				case 2:
					if (r < 0x100)
					{
						auto &s = OPN->SL3;
						set_frequency(OPN, s.fn_h, v, &s.fc[c], &s.kcode[c], &s.blk_fnum[c]);
						OPN->channels[2].ops[0].incr = -1;
					}
					break;
				default:
					if (r < 0x100)
						OPN->SL3.fn_h = uint8_t(v & 0x3f);
					break;
			}
			return nullptr;
		case 0xb0:
			switch ((low >> 2) & 3)
			{
				case 0: write_algorithm(OPN, ch, c, v); break;
				case 1: write_pan(OPN, ch, c, v); break;
				default: break;
			}
			return nullptr;
		default: return nullptr;
	}
	return op;
}

/* ----- channel-major rendering ----- */

// A generation call renders chunks of up to OPN_CHUNK samples channel by
// channel: the engine-wide clocks (envelope counter, LFO) run first for the
// chunk and record what each sample sees, then each channel renders the
// chunk with its phases, levels and feedback values in locals and its
// algorithm fixed. Channels share nothing within a sample, so the order of
// the work changes no output value.
//
// A channel's chunk is cut into runs over which nothing but its phases and
// feedback values moves: a run ends at an envelope step that can change one
// of its operators, and, when the channel takes the LFO, where the LFO
// outputs change. Inside a run the operators' levels are constants, clamped
// to the first silent level (the power table reads zero there), so a sample
// has no test and no branch.
constexpr int OPN_CHUNK = 64;

struct opn_chunk
{
	int      length;
	uint32_t eg_counter;                // the envelope counter before the chunk
	uint8_t  eg_ticks[OPN_CHUNK + 1];   // envelope steps at boundary j: before sample j, or after sample j - 1
	uint8_t  lfo_am[OPN_CHUNK];         // the LFO outputs sample j sees
	uint8_t  lfo_pm[OPN_CHUNK];
	uint8_t  lfo_next[OPN_CHUNK];       // the first sample after j whose LFO outputs differ from j's (or length)
};

// The LFO runs of a chunk whose length and LFO outputs are filled.
inline void link_lfo_runs(opn_chunk *k)
{
	int next = k->length;
	for (int j = k->length - 1; j >= 0; j--)
	{
		k->lfo_next[j] = uint8_t(next);
		if (j > 0 && (k->lfo_am[j] != k->lfo_am[j - 1] || k->lfo_pm[j] != k->lfo_pm[j - 1]))
			next = j;
	}
}

// The envelope steps of one sample's advance of the engine's accumulator.
template<class Engine>
inline uint8_t eg_ticks_of(Engine *OPN)
{
	uint8_t ticks = 0;
	OPN->eg_accum += OPN->eg_accum_add;
	while (OPN->eg_accum >= OPN->eg_accum_period)
	{
		OPN->eg_accum -= OPN->eg_accum_period;
		ticks++;
	}
	return ticks;
}

// An operator's level as its row of the power table: clamped to the first
// silent level.
inline const int16_t *env_row(uint32_t env)
{
	return opn_power_table + ((env < OPN_ENV_QUIET ? env : uint32_t(OPN_ENV_QUIET)) << 3);
}

// One operator at a level row and a modulation input mod.
inline int32_t op_out(uint32_t phase, const int16_t *row, int32_t mod)
{
	return row[opn_logsin_table[((phase >> 16) + (uint32_t(mod) >> 1)) & 1023]];
}

// The mask of envelope counter bits that are zero at a step of an
// operator's current rate. Idle operators do not step, nor does a sustain
// without SSG-EG below 1023 at the rate that makes no progress: their mask
// is all ones (due only at a wrapped counter of 0, where the step changes
// nothing).
DRUX_ALWAYS_INLINE inline uint32_t eg_rate_mask(const opn_operator &op)
{
	uint8_t shift;
	switch (op.state)
	{
		case OPN_EG_ATTACK: shift = op.eg_sh_ar; break;
		case OPN_EG_DECAY: shift = op.eg_sh_d1r; break;
		case OPN_EG_SUSTAIN:
			if (!(op.ssg & 0x08) && op.eg_sel_d2r == 18 * 8 && op.volume < 1023)
				return ~0u;
			shift = op.eg_sh_d2r;
			break;
		case OPN_EG_RELEASE: shift = op.eg_sh_rr; break;
		default: return ~0u;
	}
	return (1u << shift) - 1;
}

// The least rate mask of a channel's operators.
DRUX_ALWAYS_INLINE inline uint32_t channel_rate_mask(const opn_operator *op)
{
	return std::min(std::min(eg_rate_mask(op[0]), eg_rate_mask(op[1])),
	                std::min(eg_rate_mask(op[2]), eg_rate_mask(op[3])));
}

// Whether the ticks envelope steps after counter can step one of a
// channel's operators, mask being the least of their rate masks (the masks
// are runs of low bits, so the least is due whenever any is).
inline bool eg_due_within(uint32_t counter, uint32_t mask, uint32_t ticks)
{
	return (mask & ~counter) < ticks;
}

// What a channel of algorithm Algo adds to its output from operators 3, 2
// and 4 (ops[1], ops[2], ops[3], phases p and level rows e) given the
// previous operator 1 output late and the delay cell saved, with the delay
// cell's next value in mem; the wiring of chan_calc.
template<int Algo>
DRUX_ALWAYS_INLINE inline int32_t algo_out(uint32_t p1, uint32_t p2, uint32_t p3, const int16_t *e1,
                                                       const int16_t *e2, const int16_t *e3, int32_t late,
                                                       int32_t saved, int32_t &mem)
{
	if constexpr (Algo == 0)
	{
		const int32_t y3 = op_out(p1, e1, saved);
		mem = op_out(p2, e2, late);
		return op_out(p3, e3, y3);
	}
	else if constexpr (Algo == 1)
	{
		const int32_t y3 = op_out(p1, e1, saved);
		mem = late + op_out(p2, e2, 0);
		return op_out(p3, e3, y3);
	}
	else if constexpr (Algo == 2)
	{
		const int32_t y3 = op_out(p1, e1, saved);
		mem = op_out(p2, e2, 0);
		return op_out(p3, e3, late + y3);
	}
	else if constexpr (Algo == 3)
	{
		const int32_t y3 = op_out(p1, e1, 0);
		mem = op_out(p2, e2, late);
		return op_out(p3, e3, saved + y3);
	}
	else if constexpr (Algo == 4)
	{
		const int32_t y3 = op_out(p1, e1, 0);
		return op_out(p2, e2, late) + op_out(p3, e3, y3);
	}
	else if constexpr (Algo == 5)
	{
		mem = late;
		return op_out(p1, e1, saved) + op_out(p2, e2, late) + op_out(p3, e3, late);
	}
	else if constexpr (Algo == 6)
		return op_out(p1, e1, 0) + op_out(p2, e2, late) + op_out(p3, e3, 0);
	else
		return late + op_out(p1, e1, 0) + op_out(p2, e2, 0) + op_out(p3, e3, 0);
}

// One channel over a chunk into out[0 .. length - 1]. At each boundary j
// whose envelope steps can change an operator (every step of the first tick
// of a generation call, while eg_fresh is set), or at every boundary before
// a sample when hook_on is set, the channel's state is written back,
// step(ch, counter) runs once per envelope step and hook(ch) before the
// sample, and the state is read again.
template<int Algo, class Engine, class Step, class Hook>
DRUX_ALWAYS_INLINE inline void render_channel_algo(Engine *OPN, opn_channel *ch, int chnum,
                                                               const opn_chunk &k, bool hook_on, Step step,
                                                               Hook hook, int32_t *out)
{
	opn_operator *op = ch->ops;
	uint32_t counter = k.eg_counter;
	uint32_t p0 = op[0].phase, p1 = op[1].phase, p2 = op[2].phase, p3 = op[3].phase;
	uint32_t i0 = uint32_t(op[0].incr), i1 = uint32_t(op[1].incr), i2 = uint32_t(op[2].incr),
	         i3 = uint32_t(op[3].incr);
	const uint32_t m0 = op[0].am_mask, m1 = op[1].am_mask, m2 = op[2].am_mask, m3 = op[3].am_mask;
	const bool pm = ch->pm_depth != 0;
	const bool lfo = pm || (m0 | m1 | m2 | m3) != 0;
	uint32_t pm_step = ~0u;   // the LFO step i0-i3 hold the steps of
	const uint8_t am_shift = ch->am_shift;
	// The feedback input (o0 + o1) << fb_shift >> 16 is (o0 + o1) >> (16 -
	// fb_shift), formed from a positive sum (|o0 + o1| < 16384) less the
	// bias, which operator 1's phase p0 carries here (removed in writing it
	// back); shifting by 15 makes it 0 for no feedback.
	const uint32_t fb_shift = ch->fb_shift ? 16u - ch->fb_shift : 15u;
	const uint32_t fb_bias = (16384u >> fb_shift) << 16;
	p0 -= fb_bias;
	uint32_t mask = channel_rate_mask(op);
	int32_t o0 = ch->op1_out[0], o1 = ch->op1_out[1], saved = ch->mem_saved;
	const int n = k.length;
	int j = 0;
	for (;;)
	{
		const uint32_t ticks = k.eg_ticks[j];
		const bool hooked = hook_on && j < n;
		if (ticks && !hooked && !ch->eg_fresh && !eg_due_within(counter, mask, ticks))
			counter += ticks;
		else if (ticks || hooked)
		{
			op[0].phase = p0 + fb_bias, op[1].phase = p1, op[2].phase = p2, op[3].phase = p3;
			for (uint32_t t = 0; t < ticks; t++)
				step(ch, ++counter);
			if (hooked)
				hook(ch);
			p0 = op[0].phase - fb_bias, p1 = op[1].phase, p2 = op[2].phase, p3 = op[3].phase;
			mask = channel_rate_mask(op);
		}
		if (j == n)
			break;
		// the run from j: levels and phase steps fixed
		int end = n;
		if (lfo)
		{
			end = k.lfo_next[j];
			if (pm && k.lfo_pm[j] != pm_step)
			{
				pm_step = k.lfo_pm[j];
				if (ch->pm_step != pm_step)
					pm_refresh(OPN, ch, chnum, pm_step);
				i0 = ch->pm_incr[0], i1 = ch->pm_incr[1], i2 = ch->pm_incr[2], i3 = ch->pm_incr[3];
			}
		}
		if (hook_on)
			end = j + 1;
		else
		{
			// the boundaries before end whose steps change nothing
			const bool fresh = ch->eg_fresh;
			int b = j + 1;
			while (b < end && (k.eg_ticks[b] == 0 || (!fresh && !eg_due_within(counter, mask, k.eg_ticks[b]))))
				counter += k.eg_ticks[b++];
			end = b;
		}
		const uint32_t am = uint32_t(k.lfo_am[j]) >> am_shift;
		const int16_t *e0 = env_row(op[0].vol_out + (am & m0)), *e1 = env_row(op[1].vol_out + (am & m1)),
		              *e2 = env_row(op[2].vol_out + (am & m2)), *e3 = env_row(op[3].vol_out + (am & m3));
		for (; j < end; j++)
		{
			const int32_t late = o1;
			const uint32_t feedback = uint32_t(o0 + 16384 + late) >> fb_shift;
			o0 = late;
			o1 = e0[opn_logsin_table[((p0 >> 16) + feedback) & 1023]];
			int32_t mem = saved;
			out[j] = algo_out<Algo>(p1, p2, p3, e1, e2, e3, late, saved, mem);
			saved = mem;
			p0 += i0, p1 += i1, p2 += i2, p3 += i3;
		}
	}
	op[0].phase = p0 + fb_bias, op[1].phase = p1, op[2].phase = p2, op[3].phase = p3;
	ch->op1_out[0] = o0;
	ch->op1_out[1] = o1;
	ch->mem_saved = saved;
	if (n > 0)
		OPN->chan_out[chnum] = out[n - 1];
}

// One channel over a chunk into out[0 .. length - 1].
template<class Engine, class Step, class Hook>
inline void render_channel(Engine *OPN, opn_channel *ch, int chnum, const opn_chunk &k, bool hook_on, Step step,
                           Hook hook, int32_t *out)
{
	switch (ch->algo)
	{
		case 0: render_channel_algo<0>(OPN, ch, chnum, k, hook_on, step, hook, out); break;
		case 1: render_channel_algo<1>(OPN, ch, chnum, k, hook_on, step, hook, out); break;
		case 2: render_channel_algo<2>(OPN, ch, chnum, k, hook_on, step, hook, out); break;
		case 3: render_channel_algo<3>(OPN, ch, chnum, k, hook_on, step, hook, out); break;
		case 4: render_channel_algo<4>(OPN, ch, chnum, k, hook_on, step, hook, out); break;
		case 5: render_channel_algo<5>(OPN, ch, chnum, k, hook_on, step, hook, out); break;
		case 6: render_channel_algo<6>(OPN, ch, chnum, k, hook_on, step, hook, out); break;
		default: render_channel_algo<7>(OPN, ch, chnum, k, hook_on, step, hook, out); break;
	}
}

// A channel's output of n samples, each taken through level(v), added to
// left and right under the pan masks. A full chunk runs a fixed count, which
// the compiler vectorizes.
template<class Level>
DRUX_ALWAYS_INLINE inline void mix_panned(const int32_t *out, int n, Level level, uint32_t pan_l,
                                                      uint32_t pan_r, int32_t *left, int32_t *right)
{
	auto add = [&](int count) {
		for (int j = 0; j < count; j++)
		{
			const uint32_t v = uint32_t(level(out[j]));
			left[j] += int32_t(v & pan_l);
			right[j] += int32_t(v & pan_r);
		}
	};
	if (n == OPN_CHUNK)
		add(OPN_CHUNK);
	else
		add(n);
}

} // namespace opn_detail

/* ----- ADPCM-A ----- */

struct adpcma_channel
{
	uint8_t   flag;
	uint8_t   flag_mask;
	uint8_t   now_data;
	uint32_t  now_addr;
	uint32_t  now_step;
	uint32_t  step;
	uint32_t  start_addr, end_addr;
	uint8_t   instrument_level;
	int32_t   adpcm_acc;
	int32_t   adpcm_step;
	int32_t   adpcm_out;
	int8_t    level_mul;
	uint8_t   level_shift;
	int32_t * output_slot;
};

extern int32_t adpcma_step_sizes[49];
extern const int32_t adpcma_step_adjust[8];
extern int32_t adpcma_diff_table[49 * 16];

/* ----- chips ----- */

struct YM2203
{
	uint8_t     REGS[256];
	opn_engine  OPN;
	opn_channel CH[3];
};

// The chip record of the YM2608 and of the YM2610/YM2610B.
struct YM2610
{
	uint8_t        REGS[512];
	opn_engine     OPN;
	opn_channel    CH[6];
	uint8_t        addr_A1;
	const uint8_t *adpcma_rom;
	uint32_t       adpcma_rom_size;
	uint8_t        adpcma_tl;
	adpcma_channel adpcm[6];
	uint32_t       adpcma_regs[0x30];
	uint8_t        adpcm_arrivedEndAddress;
	ymdeltat_unit  deltat;
	uint8_t        status_mask;
	uint8_t        irq_enable;
	// this chip's output accumulators: 0 unmixed, 1 right, 2 left, 3 centre
	int32_t        adpcma_out[4];
	int32_t        deltat_out[4];
	uint8_t        warn_2610b; // YM2610: key-ons of channels 1 and 4 are logged
};

void adpcma_write(YM2610 *chip, int r, int v);
void adpcma_calc_channel(YM2610 *chip, int c);
void adpcma_save(running_device *device, adpcma_channel *ch);

// The devices' stream syncs (param: the device state), called before a
// register write changes what the chip generates.
void ym2203_stream_sync(void *param);
void ym2608_stream_sync(void *param);
void ym2610_stream_sync(void *param);

// YM2203
YM2203 *ym2203_chip_init(void *param, running_device *device, int clock, int rate, opn_timer_request timer_handler,
                         opn_irq_notify irq_handler, const ssg_callbacks *ssg);
void ym2203_chip_reset(YM2203 *chip);
void ym2203_chip_shutdown(YM2203 *chip);
uint8_t ym2203_chip_read(YM2203 *chip, int port);
int ym2203_chip_write(YM2203 *chip, int port, int value);
int ym2203_chip_timer_over(YM2203 *chip, int c);
void ym2203_chip_update(YM2203 *chip, int32_t *buffer, int length);
void ym2203_chip_postload(YM2203 *chip);

// YM2608; the rhythm ROM (8 KB) may be null: the rhythm channels are silent.
YM2610 *ym2608_chip_init(void *param, running_device *device, int clock, int rate, const uint8_t *rhythm_rom,
                         uint8_t *deltat_memory, uint32_t deltat_size, opn_timer_request timer_handler,
                         opn_irq_notify irq_handler, const ssg_callbacks *ssg);
void ym2608_chip_reset(YM2610 *chip);
uint8_t ym2608_chip_read(YM2610 *chip, int port);
int ym2608_chip_write(YM2610 *chip, int port, int value);
int ym2608_chip_timer_over(YM2610 *chip, int c);
void ym2608_chip_update(YM2610 *chip, int32_t **buffer, int length);
void ym2608_chip_postload(YM2610 *chip);

// YM2610/YM2610B
YM2610 *ym2610_chip_init(void *param, running_device *device, int clock, int rate, const uint8_t *adpcma_rom,
                         uint32_t adpcma_size, uint8_t *deltat_rom, uint32_t deltat_size,
                         opn_timer_request timer_handler, opn_irq_notify irq_handler, const ssg_callbacks *ssg);
void ym2610_chip_reset(YM2610 *chip);
uint8_t ym2610_chip_read(YM2610 *chip, int port);
int ym2610_chip_write(YM2610 *chip, int port, int value);
int ym2610_chip_timer_over(YM2610 *chip, int c);
void ym2610_chip_update(YM2610 *chip, int32_t **buffer, int length);
void ym2610b_chip_update(YM2610 *chip, int32_t **buffer, int length);
void ym2610_chip_postload(YM2610 *chip);
// Both YM2608 and YM2610 records.
void ym2610_chip_shutdown(YM2610 *chip);
void ym2608_chip_shutdown(YM2610 *chip);
