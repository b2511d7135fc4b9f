// sid6581.h - the SID three-voice synthesiser, types 6581 and 8580: the
// synthesis core (oscillators, waveforms, sync and ring modulation, filter,
// mixer), the envelope generator and the sound device with its 32 registers.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/streams.h"

#include <cstdint>

struct sid_interface
{
	int (*pot_read)(running_device *device, int index); // may be null: pots read 0
};

struct sid_chip;

struct sid_voice
{
	sid_chip *chip;
	uint8_t reg[7];
	uint32_t frequency;
	uint16_t pulse_width;
	uint8_t control;
	uint8_t attack_decay;
	uint8_t sustain_release;
	sid_voice *carrier;
	sid_voice *modulator;
	int32_t sync;
	uint16_t pulse_index;
	uint16_t new_pulse_index;
	uint16_t cur_freq;
	uint16_t cur_noise_freq;
	uint8_t output;
	int8_t filter_mask;
	int32_t filter_routed;
	float filter_low;
	float filter_ref;
	int8_t filter_io;
	int32_t cycle_count;
	uint32_t cycle_add_fraction;
	uint16_t cycle_length;
	uint16_t cycle_length_fraction;
	uint8_t out_routine;  // sid_out_* below
	uint8_t wave_routine; // sid_wave_* below
	uint8_t noise_fast;   // this voice's noise routine: 0 normal, 1 fast
	uint16_t wave_step;
	uint16_t wave_step_add;
	uint32_t wave_step_fraction;
	uint32_t wave_step_add_fraction;
	uint16_t wave_step_old;
	uint16_t cache_length[2];
	uint32_t cache_add_fraction[2];
	uint16_t cache_add[2];
	uint32_t noise_register;
	uint32_t noise_step;
	uint32_t noise_step_add;
	uint8_t noise_output;
	int32_t noise_locked;
	// envelope
	uint8_t env_state;
	uint8_t env_routine; // envelope routine number (sid_env_* in the source)
	uint16_t env_step;
	uint16_t env_step_add;
	uint32_t env_step_fraction;
	uint32_t env_step_add_fraction;
	uint8_t env_volume;
	uint8_t sustain_volume;
	uint16_t short_attack_count;
};

enum { SID_OUT_NORMAL, SID_OUT_RANGE_CHECK, SID_OUT_MUTE };

struct sid_chip
{
	running_device *device;
	sound_stream *stream;
	int (*pot_read)(running_device *device, int index);
	int32_t type; // 0 = 6581, 1 = 8580
	uint32_t clock;
	uint32_t sample_rate; // 32 bits: rates above 65535 Hz keep their pitch
	uint32_t cycle_step_const;
	uint32_t noise_step_const;
	int32_t reg[32];
	uint8_t master_volume;
	uint16_t master_volume_index;
	int32_t filter_enabled;
	uint8_t filter_type;
	uint8_t filter_cur_type;
	float filter_dy;
	float filter_res_dy;
	uint16_t filter_value;
	sid_voice voice[3];
	int32_t voice3_mask;

	// tables of this chip (its type and sample rate)
	const uint8_t *wave_3;
	const uint8_t *wave_5;
	const uint8_t *wave_6;
	const uint8_t *wave_7;
	int8_t amp[65536];
	float lowpass[2048];
	float bandpass[2048];
	uint16_t env_amp[16 * 256];
	uint32_t attack_rate[16], attack_rate_fraction[16];
	uint32_t decay_rate[16], decay_rate_fraction[16];
};

// The core, for the device and for tests that drive a chip directly. The
// caller sets type, clock and sample rate before init.
void sid_core_init(sid_chip *chip);
void sid_core_reset(sid_chip *chip);
void sid_mix_samples(sid_chip *chip, int32_t *out, int count);
int sid_reg_read(sid_chip *chip, int offset);
void sid_reg_write(sid_chip *chip, int offset, int data);

// The fixed envelope tables.
constexpr int SID_RELEASE_LENGTH = 1571;
extern const uint8_t *const sid_release_table;    // 1571 volumes
extern const uint32_t *const sid_release_position; // 256 indexes
int sid_attack_curve(int k);

// The combined waveform tables of a chip type: 0x3 (4096 entries), 0x5,
// 0x6, 0x7 (8192 entries each).
const uint8_t *sid_combined_table(int type, int waveform);

void sid6581_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void sid8580_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_SID6581 sid6581_get_info
#define SOUND_SID8580 sid8580_get_info

uint8_t sid6581_r(running_device *device, offs_t offset);
void sid6581_w(running_device *device, offs_t offset, uint8_t data);
sid_chip *sid_get_chip(running_device *device);
