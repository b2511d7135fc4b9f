// fm2612.h - the YM2612/YM3438 FM engine: six four-operator channels of the
// OPN family (operator records, tables and per-operator arithmetic from fm.h)
// with its own envelope rates, SSG-EG stepping, a chip-owned LFO, CSM key-on
// on timer A and channel 6 as an 8-bit DAC; and its register front end
// (two address/data port pairs, timers, status and save state).
//
// Ports: 0 address bank 0, 1 data bank 0, 2 address bank 1, 3 data bank 1.
// Data written to the pair the last address did not select is dropped. Every
// port reads the status (bit 0 timer A, bit 1 timer B; no busy bit).
//   0x22 LFO (bit 3 on, bits 2-0 rate)   0x24/0x25 timer A   0x26 timer B
//   0x27 mode/timers   0x28 key   0x2A DAC sample   0x2B bit 7 DAC on
//   0x30-0xB6 (both banks) operators and channels as in fm.h.
// Outputs are 32-bit sums of six 14-bit channels, not clamped.
#pragma once

#include "emu/sound/fm.h"

#include <cstdint>

struct ym2612_3slot
{
	uint32_t fc[3];
	uint8_t  fn_h;
	uint8_t  kcode[3];
	uint32_t blk_fnum[3];
	uint8_t  csm_keyed;   // 1 from a CSM key-on to the end of the next sample
};

struct ym2612_engine
{
	uint8_t      type;
	opn_common   ST;
	ym2612_3slot SL3;
	opn_channel *channels;
	uint32_t     pan_mask[12];
	uint32_t     eg_counter;
	uint32_t     eg_accum, eg_accum_add, eg_accum_period;
	uint32_t     freq_table[4096];
	uint32_t     freq_max;
	uint8_t      lfo_position;
	uint32_t     lfo_accum, lfo_accum_add, lfo_accum_period;
	uint32_t     lfo_am_out;
	int32_t      lfo_pm_out;
	uint32_t     ssg_active;   // bit 4c + s: operator s of channel c has SSG-EG on
	// this chip's working values of one generation call
	int32_t      chan_out[6];
	int32_t      mod_in2, mod_in3, mod_in4, delay_cell;
	int32_t      work_dac_enable, work_dac_value;
};

struct YM2612
{
	uint8_t       REGS[512];
	ym2612_engine OPN;
	opn_channel   CH[6];
	uint8_t       addr_A1;
	int32_t       dac_enable;
	int32_t       dac_value;
	uint8_t       read_logged;   // a read of ports 1-3 was logged
};

// The envelope rates of this engine, indexed by rate index + key scale.
extern const opn_eg_rate_tables ym2612_eg_rates;

// The device's update request: brings the stream up to the current time.
void ym2612_request_update(void *param);

// Engine.
void ym2612_chip_update(YM2612 *chip, int32_t *left, int32_t *right, int count);
void ym2612_key_on(ym2612_engine *OPN, opn_channel *ch, int s);
void ym2612_key_off(ym2612_engine *OPN, opn_channel *ch, int s);
void ym2612_key_on_csm(ym2612_engine *OPN, opn_channel *ch, int s);
void ym2612_key_off_csm(opn_channel *ch, int s);
void ym2612_refresh_operator(ym2612_engine *OPN, opn_operator *op, uint32_t fc, uint32_t kc);
void ym2612_refresh_channel(ym2612_engine *OPN, opn_channel *ch);
void ym2612_advance_eg_channel(ym2612_engine *OPN, opn_channel *ch);
void ym2612_update_ssg_eg_channel(opn_channel *ch);
void ym2612_chan_calc(ym2612_engine *OPN, opn_channel *ch, int chnum);
void ym2612_advance_lfo(ym2612_engine *OPN);
// vol_out from volume, tl, ssg, ssg_inv and state.
void ym2612_update_vol_out(opn_operator *op);

// Front end.
YM2612 *ym2612_chip_init(void *param, running_device *device, int clock, int rate, opn_timer_request timer_handler,
                         opn_irq_notify irq_handler);
void ym2612_chip_reset(YM2612 *chip);
void ym2612_chip_postload(YM2612 *chip);
void ym2612_chip_shutdown(YM2612 *chip);
int ym2612_chip_write(YM2612 *chip, int port, int value);
uint8_t ym2612_chip_read(YM2612 *chip, int port);
int ym2612_chip_timer_over(YM2612 *chip, int c);
void ym2612_write_mode(ym2612_engine *OPN, int r, int v);
void ym2612_write_reg(ym2612_engine *OPN, int r, int v);
void ym2612_set_prescaler(ym2612_engine *OPN);
