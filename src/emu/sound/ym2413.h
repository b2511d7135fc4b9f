// ym2413.h - the YM2413 (OPLL): nine two-operator FM channels on 15 fixed
// instruments and one user instrument, with a rhythm mode that turns
// channels 6-8 into five drums. Two outputs per sample (clock / 72): the
// melody channels and the rhythm voices, each clipped on its own.
//
// The chip's scratch values (the accumulators, the LFO levels) live in its
// record, so chips never share them.
#pragma once

#include <cstdint>

class running_device;

typedef void (*OPLL_UPDATEHANDLER)(void *param, int min_interval_us);

enum { OPLL_EG_OFF = 0, OPLL_EG_RELEASE, OPLL_EG_SUSTAIN, OPLL_EG_DECAY, OPLL_EG_ATTACK, OPLL_EG_DAMP };

struct opll_slot
{
	uint32_t ar, dr, rr;     // rate bases: 0, or 16 + 4n
	uint8_t  KSR;            // 0 with the KSR bit, else 2
	uint8_t  ksl;            // 31 for KSL 0, else 3 - KSL
	uint8_t  ksr;            // kcode >> KSR
	uint8_t  mul;
	uint32_t phase;
	uint32_t freq;
	uint8_t  fb_shift;       // 0, or feedback + 8
	int32_t  op1_out[2];     // the modulator's last two outputs, [0] the older
	uint8_t  eg_type;        // non-zero: sustained tone
	uint8_t  state;          // OPLL_EG_*
	uint32_t TL, TLL;
	int32_t  volume;         // 0 loudest .. 255 silent
	uint32_t sl;
	uint8_t  eg_sh_dp, eg_sel_dp, eg_sh_ar, eg_sel_ar, eg_sh_dr, eg_sel_dr;
	uint8_t  eg_sh_rr, eg_sel_rr, eg_sh_rs, eg_sel_rs;
	uint32_t key;            // bit 0 key register, bit 1 rhythm register
	uint32_t AMmask;
	uint8_t  vib;
	uint32_t wavetable;      // 0 full sine, 1,024 half sine
};

struct opll_channel
{
	opll_slot SLOT[2];       // 0 modulator, 1 carrier
	uint32_t  block_fnum;    // block << 9 | F-number
	uint32_t  fc;
	uint32_t  ksl_base;
	uint8_t   kcode;
	uint8_t   sus;           // 0x20 with the sustain bit
};

struct YM2413
{
	opll_channel channels[9];
	uint8_t  instvol_r[9];
	uint32_t eg_cnt, eg_timer, eg_timer_add, eg_timer_overflow;
	uint8_t  rhythm;
	uint32_t lfo_am_cnt, lfo_am_inc, lfo_pm_cnt, lfo_pm_inc;
	uint32_t noise_rng, noise_p, noise_f;
	uint8_t  inst_tab[19][8];
	OPLL_UPDATEHANDLER UpdateHandler;
	void *   UpdateParam;
	uint32_t fnum_steps[1024];
	uint8_t  address;        // "chip->address": the latched register
	uint8_t  status;         // "chip->status": nothing sets it
	uint32_t clock, rate;
	double   freqbase;
	running_device *device;

	// per-sample scratch
	int32_t  output[2];      // melody, rhythm
	uint32_t lfo_am;
	int32_t  lfo_pm;
	// the slots' phase steps at LFO step phase_steps_pm, within one call
	int32_t  phase_steps_pm;
	uint32_t phase_steps[18];
};

YM2413 *ym2413_chip_init(running_device *device, int clock, int rate);
void ym2413_chip_shutdown(YM2413 *chip);
void ym2413_chip_reset(YM2413 *chip);
// Two buffers: [0] melody, [1] rhythm.
void ym2413_chip_update(YM2413 *chip, int32_t **buffers, int count);

// Odd offsets read 3; even ones the status & 3.
uint8_t ym2413_read(YM2413 *chip, int offset);
void ym2413_set_update_handler(YM2413 *chip, OPLL_UPDATEHANDLER handler, void *param);
// An even offset latches the register number; an odd one calls the update
// handler, then writes the register.
void ym2413_write(YM2413 *chip, int offset, int value);
void ym2413_write_reg(YM2413 *chip, int reg, int value);

inline uint8_t ym2413_chip_read(YM2413 *chip, int offset) { return ym2413_read(chip, offset); }
inline void ym2413_chip_write(YM2413 *chip, int offset, int value) { ym2413_write(chip, offset, value); }
inline void ym2413_chip_set_update_handler(YM2413 *chip, OPLL_UPDATEHANDLER handler, void *param)
{
	ym2413_set_update_handler(chip, handler, param);
}

// The run-time tables, for tests.
const int32_t *ym2413_tl_table();     // 5,632 entries
const uint32_t *ym2413_sin_table();   // 2 x 1,024 entries
