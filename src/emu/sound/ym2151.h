// ym2151.h - the YM2151 (OPM): eight channels of four operators, an
// envelope per operator, an LFO with four waveforms, noise in place of
// channel 7's last operator, two interval timers with flags and an
// interrupt line, two CT output pins and the CSM key sequence.
//
// Operators are numbered channel x 4 + kind (0 M1, 1 M2, 2 C1, 3 C2);
// registers address them with the channel in bits 2-0 and the kind in
// bits 4-3. The engine's per-sample scratch values live in the chip, so
// chips never share them.
#pragma once

#include "emu/attotime.h"
#include "emu/devintrf.h"

#include <cstdint>

struct emu_timer;

enum { OPM_EG_SILENT = 0, OPM_EG_RELEASE = 1, OPM_EG_SUSTAIN = 2, OPM_EG_DECAY = 3, OPM_EG_ATTACK = 4 };

struct YM2151Operator
{
	uint32_t phase;         // bits 25-16 the sine step, 15-0 the fraction
	uint32_t freq;          // phase step without LFO modulation
	int32_t  dt1;
	uint32_t mul;           // 2 x MUL, or 1 for MUL 0
	uint32_t dt1_i;         // DT1 x 32
	uint32_t dt2;           // in key-fraction units
	int32_t *out_target;    // where the output goes; null for M1 in algorithm 5
	int32_t *mem_target;    // M1: where MEM goes back at the next sample
	int32_t  mem_value;     // M1
	uint32_t fb_shift;      // M1: 0 or FB + 6
	int32_t  fb_out_curr;   // M1
	int32_t  fb_out_prev;   // M1
	uint32_t kc;            // key code, 7 bits
	uint32_t kc_i;          // index into freq_tab
	uint32_t pms;           // M1
	uint32_t ams;           // M1
	uint32_t AMmask;
	uint32_t state;         // OPM_EG_*
	uint8_t  eg_sh_ar, eg_sel_ar;
	uint32_t tl;            // TL x 8
	int32_t  volume;        // 0 loudest .. 1023 silent
	uint8_t  eg_sh_d1r, eg_sel_d1r;
	uint32_t d1l;
	uint8_t  eg_sh_d2r, eg_sel_d2r, eg_sh_rr, eg_sel_rr;
	uint32_t key;           // bit 0 key-on by register 0x08, bit 1 by CSM
	uint32_t ks;            // 5 - KS
	uint32_t ar, d1r, d2r, rr;   // rate indexes
	uint32_t reserved0, reserved1;
};

struct YM2151
{
	YM2151Operator oper[32];
	uint32_t pan[16];       // left mask 2 x ch, right mask 2 x ch + 1
	uint32_t eg_cnt;
	uint32_t eg_timer, eg_timer_add, eg_timer_overflow;
	uint32_t lfo_phase;
	uint32_t lfo_timer, lfo_timer_add, lfo_overflow;
	uint32_t lfo_counter, lfo_counter_add;
	uint8_t  lfo_wsel;
	uint8_t  amd;
	int8_t   pmd;
	uint32_t lfa;
	int32_t  lfp;
	uint8_t  test;
	uint8_t  ct;
	uint32_t noise, noise_rng, noise_p, noise_f;
	uint32_t csm_req;       // 2 key-on due, 1 key-off due
	uint32_t irq_enable;
	uint32_t status;
	uint8_t  connect[8];
	emu_timer *timer_A_handle, *timer_B_handle;
	attotime timer_A_period[1024];
	attotime timer_B_period[256];
	uint32_t irqlinestate;
	uint32_t timer_A_index, timer_B_index, timer_A_index_old, timer_B_index_old;
	uint32_t freq_tab[11 * 768];
	int32_t  dt1_step[256];
	uint32_t noise_step_tab[32];
	void (*irq_callback)(running_device *device, int state);
	void (*port_write_callback)(running_device *device, uint32_t offset, uint8_t data);
	running_device *owner_device;
	uint32_t clock_hz;
	uint32_t sample_rate;

	// per-sample scratch
	int32_t channel_out[8];
	int32_t in_m2, in_c1, in_c2, in_mem;
};

/* ----- the engine ----- */

void ym2151_build_shared_tables();
void ym2151_build_chip_tables(YM2151 *chip);
void ym2151_route_channel(YM2151 *chip, int channel, int algorithm);
void ym2151_rebuild_routing(running_machine *machine, void *chip);
// Two buffers, left first; count samples into each.
void ym2151_generate(YM2151 *chip, int32_t **buffers, int count);
// Key on and off with a source bit: 1 for register 0x08, 2 for CSM.
void ym2151_key_on(YM2151 *chip, YM2151Operator *op, uint32_t source);
void ym2151_key_off(YM2151 *chip, YM2151Operator *op, uint32_t source);

// The shared tables, for tests.
const int32_t *ym2151_exp_table();      // 6,656 entries
const uint32_t *ym2151_logsin_table();  // 1,024 entries

/* ----- the front end ----- */

YM2151 *ym2151_create(running_device *device, uint32_t clock, uint32_t rate);
void ym2151_reset(YM2151 *chip);
void ym2151_destroy(YM2151 *chip);
void ym2151_write_register(YM2151 *chip, int reg, int value);
int ym2151_read_status(YM2151 *chip);
void ym2151_set_irq_callback(YM2151 *chip, void (*callback)(running_device *device, int state));
void ym2151_set_port_write_callback(YM2151 *chip, void (*callback)(running_device *device, uint32_t offset, uint8_t data));
