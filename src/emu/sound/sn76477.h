// sn76477.h - the SN76477 complex sound generator, simulated from its
// external components: a super-low-frequency oscillator (SLF), a VCO, a
// noise generator with its low-pass filter, a one-shot, an attack/decay
// envelope and a mixer.
//
// pin     setter                        meaning
// 1, 28   envelope_1 / envelope_2       envelope mode bits 0, 1: VCO,
//                                       one-shot, mixer only, VCO with
//                                       alternating polarity
// 4       noise_clock_res (0 = ext.)    noise clock resistor; noise_clock
//                                       steps the external clock
// 5, 6    noise_filter_res/_cap/_cap_voltage
// 7, 8    decay_res, attack_decay_cap/_cap_voltage
// 9       enable                        0 enabled (restarts the one-shot
//                                       and the envelope), 1 inhibited
// 10      attack_res
// 11, 12  amplitude_res, feedback_res   output amplitude
// 16      vco_voltage                   external VCO control voltage
// 17, 18  vco_res, vco_cap/_cap_voltage
// 19      pitch_voltage                 VCO duty cycle
// 20, 21  slf_res, slf_cap/_cap_voltage
// 22      vco                           0 external voltage, 1 SLF
// 23, 24  one_shot_res, one_shot_cap/_cap_voltage
// 25-27   mixer_a/_b/_c                 mixer mode bits 0-2: VCO, SLF,
//                                       noise, VCO/noise, SLF/noise,
//                                       SLF/VCO/noise, SLF/VCO, inhibit
//
// Components are ohms, farads and volts; a _cap_voltage setter forces that
// capacitor's voltage, -1 hands it back to the simulation. Logic inputs
// count as 1 when non-zero. Every change brings the stream up to date and
// logs the setting it affects. The configuration record is required. The
// stream runs at the machine's rate; the simulation steps at the device
// clock when it has one.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

struct sn76477_interface
{
	double noise_clock_res;
	double noise_filter_res;
	double noise_filter_cap;
	double decay_res;
	double attack_decay_cap;
	double attack_res;
	double amplitude_res;
	double feedback_res;
	double vco_voltage;
	double vco_cap;
	double vco_res;
	double pitch_voltage;
	double slf_res;
	double slf_cap;
	double one_shot_cap;
	double one_shot_res;
	int vco;
	int mixer_a;
	int mixer_b;
	int mixer_c;
	int envelope_1;
	int envelope_2;
	int enable;
};

void sn76477_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_SN76477 sn76477_get_info

void sn76477_enable_w(running_device *device, uint32_t data);
void sn76477_mixer_a_w(running_device *device, uint32_t data);
void sn76477_mixer_b_w(running_device *device, uint32_t data);
void sn76477_mixer_c_w(running_device *device, uint32_t data);
void sn76477_envelope_1_w(running_device *device, uint32_t data);
void sn76477_envelope_2_w(running_device *device, uint32_t data);
void sn76477_vco_w(running_device *device, uint32_t data);
void sn76477_noise_clock_w(running_device *device, uint32_t data);
void sn76477_one_shot_res_w(running_device *device, double data);
void sn76477_one_shot_cap_w(running_device *device, double data);
void sn76477_one_shot_cap_voltage_w(running_device *device, double data);
void sn76477_slf_res_w(running_device *device, double data);
void sn76477_slf_cap_w(running_device *device, double data);
void sn76477_slf_cap_voltage_w(running_device *device, double data);
void sn76477_vco_res_w(running_device *device, double data);
void sn76477_vco_cap_w(running_device *device, double data);
void sn76477_vco_cap_voltage_w(running_device *device, double data);
void sn76477_vco_voltage_w(running_device *device, double data);
void sn76477_pitch_voltage_w(running_device *device, double data);
void sn76477_noise_clock_res_w(running_device *device, double data);
void sn76477_noise_filter_res_w(running_device *device, double data);
void sn76477_noise_filter_cap_w(running_device *device, double data);
void sn76477_noise_filter_cap_voltage_w(running_device *device, double data);
void sn76477_attack_res_w(running_device *device, double data);
void sn76477_decay_res_w(running_device *device, double data);
void sn76477_attack_decay_cap_w(running_device *device, double data);
void sn76477_attack_decay_cap_voltage_w(running_device *device, double data);
void sn76477_amplitude_res_w(running_device *device, double data);
void sn76477_feedback_res_w(running_device *device, double data);
