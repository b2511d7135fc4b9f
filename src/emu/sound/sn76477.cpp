// sn76477.cpp - the SN76477 complex sound generator. Each capacitor voltage
// moves by a per-sample step derived from its components once per stream
// call; the flip-flops follow the voltages against the chip's thresholds.
#include "emu/sound/sn76477.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <cstring>

namespace {

constexpr double ONE_SHOT_CAP_VOLTAGE_MIN = 0;
constexpr double ONE_SHOT_CAP_VOLTAGE_MAX = 2.5;
// The rate functions divide a swing like this one by the time it takes, so each range must match
// the two limits the update clamps to.
constexpr double ONE_SHOT_CAP_VOLTAGE_RANGE = ONE_SHOT_CAP_VOLTAGE_MAX - ONE_SHOT_CAP_VOLTAGE_MIN;
constexpr double SLF_CAP_VOLTAGE_MIN = 0.33;
constexpr double SLF_CAP_VOLTAGE_MAX = 2.37;
constexpr double SLF_CAP_VOLTAGE_RANGE = SLF_CAP_VOLTAGE_MAX - SLF_CAP_VOLTAGE_MIN;
constexpr double VCO_MAX_EXT_VOLTAGE = 2.35;
constexpr double VCO_TO_SLF_VOLTAGE_DIFF = 0.35;
constexpr double VCO_CAP_VOLTAGE_MIN = SLF_CAP_VOLTAGE_MIN;
constexpr double VCO_CAP_VOLTAGE_MAX = SLF_CAP_VOLTAGE_MAX + VCO_TO_SLF_VOLTAGE_DIFF;
constexpr double VCO_DUTY_CYCLE_50 = 5.0;
// A percentage, divided by 100 where it is used.
constexpr double VCO_MIN_DUTY_CYCLE = 18;
constexpr double NOISE_MIN_CLOCK_RES = 10000;
constexpr double NOISE_MAX_CLOCK_RES = 3300000;
constexpr double NOISE_CAP_VOLTAGE_MIN = 0;
constexpr double NOISE_CAP_VOLTAGE_MAX = 5.0;
constexpr double NOISE_CAP_VOLTAGE_RANGE = NOISE_CAP_VOLTAGE_MAX - NOISE_CAP_VOLTAGE_MIN;
// The gap between the two thresholds gives the noise filter hysteresis: between 0.74 V and 3.35 V
// the filtered bit keeps its value.
constexpr double NOISE_CAP_HIGH_THRESHOLD = 3.35;
constexpr double NOISE_CAP_LOW_THRESHOLD = 0.74;
constexpr double AD_CAP_VOLTAGE_MIN = 0;
constexpr double AD_CAP_VOLTAGE_MAX = 4.44;
constexpr double AD_CAP_VOLTAGE_RANGE = AD_CAP_VOLTAGE_MAX - AD_CAP_VOLTAGE_MIN;
constexpr double OUT_CENTER_LEVEL_VOLTAGE = 2.57;
constexpr double OUT_HIGH_CLIP_THRESHOLD = 3.51;
constexpr double OUT_LOW_CLIP_THRESHOLD = 0.715;
// the VCO range, 2.37 + 0.35 - 0.33, enters its rate as 0.64 x 2 x 2.39
constexpr double VCO_RATE_FACTOR = 0.64 * 2 * (VCO_CAP_VOLTAGE_MAX - VCO_CAP_VOLTAGE_MIN);

// In volts per second. Even divided by a sample rate this exceeds any capacitor's range, so the
// voltage reaches its limit in one sample.
constexpr double INSTANT = 1e30;
// Too small to move a voltage noticeably, yet above 0. The difference matters to the envelope,
// where a step of 0 means a jump to the limit.
constexpr double NEVER = 1e-30;

// The index is the envelope voltage times 10, truncated, so the capacitor's maximum of 4.44 V
// picks the last entry, 44.
constexpr int GAIN_STEPS = 45;   // tenths of a volt, 0 to 4.4
constexpr double out_pos_gain[GAIN_STEPS] = {
	0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.01, 0.03, 0.11, 0.15, 0.19, 0.21,
	0.23, 0.26, 0.29, 0.31, 0.33, 0.36, 0.38, 0.41, 0.43, 0.46, 0.49, 0.52, 0.54, 0.57, 0.60,
	0.62, 0.65, 0.68, 0.70, 0.73, 0.76, 0.80, 0.82, 0.84, 0.87, 0.90, 0.93, 0.96, 0.98, 1.00,
};
// The low side swings less than the high side: full envelope gives -0.85 here against 1.00 above.
constexpr double out_neg_gain[GAIN_STEPS] = {
	0.00,  0.00,  0.00,  0.00,  0.00,  0.00,  0.00,  0.00,  0.00,  -0.01, -0.02, -0.09, -0.13, -0.15, -0.17,
	-0.19, -0.22, -0.24, -0.26, -0.28, -0.30, -0.32, -0.34, -0.37, -0.39, -0.41, -0.44, -0.46, -0.48, -0.51,
	-0.53, -0.56, -0.58, -0.60, -0.62, -0.65, -0.67, -0.69, -0.72, -0.74, -0.76, -0.78, -0.81, -0.84, -0.85,
};

const char *const mixer_names[8] = { "VCO", "SLF", "Noise", "VCO/Noise", "SLF/Noise", "SLF/VCO/Noise", "SLF/VCO",
	                                 "Inhibit" };
const char *const envelope_names[4] = { "VCO", "One-Shot", "Mixer Only", "VCO with Alternating Polarity" };

// The first part holds the settings, which the write functions change, and the second the
// simulated voltages and flip-flops, which the stream update advances. A nonzero _ext flag means
// that the voltage beside it is imposed from outside and the simulation must not move it.
struct sn76477_state
{
	int32_t enable;
	int32_t envelope_mode;
	int32_t vco_mode;
	int32_t mixer_mode;
	double one_shot_res;
	double one_shot_cap;
	int32_t one_shot_cap_voltage_ext;
	double slf_res;
	double slf_cap;
	int32_t slf_cap_voltage_ext;
	double vco_voltage;
	double vco_res;
	double vco_cap;
	int32_t vco_cap_voltage_ext;
	double noise_clock_res;
	int32_t noise_clock_ext;
	// The last level on the external clock pin, kept so that a rising edge can be told from a
	// repeated write.
	int32_t noise_clock;
	double noise_filter_res;
	double noise_filter_cap;
	int32_t noise_filter_cap_voltage_ext;
	double attack_res;
	double decay_res;
	double attack_decay_cap;
	int32_t attack_decay_cap_voltage_ext;
	double amplitude_res;
	double feedback_res;
	double pitch_voltage;

	double one_shot_cap_voltage;
	int32_t one_shot_running_ff;
	double slf_cap_voltage;
	int32_t slf_out_ff;
	double vco_cap_voltage;
	int32_t vco_out_ff;
	int32_t vco_alt_pos_edge_ff;
	double noise_filter_cap_voltage;
	int32_t real_noise_bit_ff;
	int32_t filtered_noise_bit_ff;
	// Counts down by the noise frequency per sample; the register is stepped when the count no
	// longer covers a sample.
	uint32_t noise_gen_count;
	double attack_decay_cap_voltage;
	uint32_t rng;

	// The stream and the device are set at start and are not registered for saving, unlike the
	// values above.
	sound_stream *channel;
	int32_t sample_rate;
	running_device *device;
};

sn76477_state *get_safe_token(running_device *device)
{
	return static_cast<sn76477_state *>(device->token);
}

const char *tag_of(const sn76477_state *sn)
{
	return dynstr_text(&sn->device->tag);
}

/* ----- rates, in volts per second ----- */

// The rate rule most stages share: k / (a x R x C + b) with both
// components, the instantaneous or frozen forms with one of them.
double stage_rate(double k, double a, double b, double r, double c, double no_cap, double no_res)
{
	// Without a capacitor there is nothing to charge and the voltage moves at once; without a
	// resistor there is no path for current and it stands still. What that means for a stage is
	// chosen by the caller's last two arguments.
	if (r > 0 && c > 0)
		return k / (a * r * c + b);
	if (r > 0)
		return no_cap;
	if (c > 0)
		return no_res;
	return 0;
}

// With 1 megohm and 1 microfarad this is 2.5 / (0.8024 + 0.002079), about 3.1 volts per second, a
// one-shot of roughly 0.8 seconds.
double one_shot_charging_rate(const sn76477_state *sn)
{
	return stage_rate(ONE_SHOT_CAP_VOLTAGE_RANGE, 0.8024, 0.002079, sn->one_shot_res, sn->one_shot_cap, INSTANT, NEVER);
}

// The discharge depends on the capacitor alone: the resistor has to be present, but its value does
// not enter. One microfarad empties in under a millisecond.
double one_shot_discharging_rate(const sn76477_state *sn)
{
	if (sn->one_shot_res > 0 && sn->one_shot_cap > 0)
		return ONE_SHOT_CAP_VOLTAGE_RANGE / (854.7 * sn->one_shot_cap + 0.00001795);
	return sn->one_shot_res > 0 ? INSTANT : 0;
}

// The oscillators need both components. With either missing the rate is 0 and the capacitor holds
// its voltage.
double slf_charging_rate(const sn76477_state *sn)
{
	return stage_rate(SLF_CAP_VOLTAGE_RANGE, 0.5885, 0.0013, sn->slf_res, sn->slf_cap, 0, 0);
}

double slf_discharging_rate(const sn76477_state *sn)
{
	return stage_rate(SLF_CAP_VOLTAGE_RANGE, 0.5413, 0.001343, sn->slf_res, sn->slf_cap, 0, 0);
}

// No constant term here: the rate is simply proportional to 1 / (R x C). It is the rate for a duty
// cycle of 50%, which the stream update then skews.
double vco_rate(const sn76477_state *sn)
{
	return sn->vco_res > 0 && sn->vco_cap > 0 ? VCO_RATE_FACTOR / (sn->vco_res * sn->vco_cap) : 0;
}

double noise_filter_charging_rate(const sn76477_state *sn)
{
	return stage_rate(NOISE_CAP_VOLTAGE_RANGE, 0.1571, 0.0000143, sn->noise_filter_res, sn->noise_filter_cap,
	                  INSTANT, NEVER);
}

double noise_filter_discharging_rate(const sn76477_state *sn)
{
	return stage_rate(NOISE_CAP_VOLTAGE_RANGE, 0.1331, 0.00001734, sn->noise_filter_res, sn->noise_filter_cap,
	                  INSTANT, NEVER);
}

double attack_rate(const sn76477_state *sn)
{
	return stage_rate(AD_CAP_VOLTAGE_RANGE, 1, 0, sn->attack_res, sn->attack_decay_cap, INSTANT, NEVER);
}

double decay_rate(const sn76477_state *sn)
{
	// Discharging at once needs an attack resistor as well. Without one and without a capacitor
	// the rate is 0, which the stream update also treats as an immediate drop.
	const double instant = sn->attack_res > 0 ? INSTANT : 0;
	if (sn->decay_res > 0 && sn->attack_decay_cap > 0)
		return AD_CAP_VOLTAGE_RANGE / (sn->decay_res * sn->attack_decay_cap);
	if (sn->decay_res > 0)
		return instant;
	if (sn->attack_decay_cap > 0)
		return NEVER;
	return instant;
}

double vco_duty_cycle(const sn76477_state *sn)
{
	// A pitch voltage of exactly 5 V selects 50%, and a control voltage of 0 or less is caught
	// here before it becomes a divisor.
	if (sn->vco_voltage <= 0 || sn->pitch_voltage == VCO_DUTY_CYCLE_50)
		return 0.5;
	// Half the ratio of the two voltages: 1 V of pitch against 2 V of control gives 25%, and 0.5 V
	// against 2 V gives 12.5%, raised to the minimum of 18%.
	double ret = 0.5 * (sn->pitch_voltage / sn->vco_voltage);
	// Written as a negation so that a NaN is replaced by the limit too.
	if (!(ret > VCO_MIN_DUTY_CYCLE / 100))
		ret = VCO_MIN_DUTY_CYCLE / 100;
	if (!(ret < 1))
		ret = 1;
	return ret;
}

uint32_t noise_gen_freq(const sn76477_state *sn)
{
	// A fitted curve, valid for 10 kilohms to 3.3 megohms, falling from about 98 kHz to under 600
	// Hz. Outside that range the result is 0 and the generator does not run.
	if (sn->noise_clock_res >= NOISE_MIN_CLOCK_RES && sn->noise_clock_res <= NOISE_MAX_CLOCK_RES)
		return uint32_t(339100000 * std::pow(sn->noise_clock_res, -0.8849));
	return 0;
}

// The peak voltage above the centre at full envelope gain. A missing amplitude resistor gives 0,
// so the output rests at its centre and the division is avoided.
double max_output_amplitude(const sn76477_state *sn)
{
	return sn->amplitude_res > 0 ? sn->feedback_res / sn->amplitude_res * 3.818 + 0.03 : 0;
}

/* ----- log lines ----- */

void log_enable_line(const sn76477_state *sn)
{
	logerror("SN76477 '%s':              Enable line (9): %d [%s]\n", tag_of(sn), sn->enable,
	         sn->enable ? "Inhibited" : "Enabled");
}

void log_mixer_mode(const sn76477_state *sn)
{
	logerror("SN76477 '%s':           Mixer mode (25-27): %d [%s]\n", tag_of(sn), sn->mixer_mode,
	         mixer_names[sn->mixer_mode & 7]);
}

void log_envelope_mode(const sn76477_state *sn)
{
	logerror("SN76477 '%s':         Envelope mode (1,28): %d [%s]\n", tag_of(sn), sn->envelope_mode,
	         envelope_names[sn->envelope_mode & 3]);
}

void log_vco_mode(const sn76477_state *sn)
{
	logerror("SN76477 '%s':                VCO mode (22): %d [%s]\n", tag_of(sn), sn->vco_mode,
	         sn->vco_mode ? "Internal (SLF)" : "External (Pin 16)");
}

void log_one_shot_time(const sn76477_state *sn)
{
	if (sn->one_shot_cap_voltage_ext)
		logerror("SN76477 '%s':        One-shot time (23,24): External (cap = %.2fV)\n", tag_of(sn),
		         sn->one_shot_cap_voltage);
	else if (one_shot_charging_rate(sn) > 0)
		logerror("SN76477 '%s':        One-shot time (23,24): %.4f sec\n", tag_of(sn),
		         ONE_SHOT_CAP_VOLTAGE_RANGE / one_shot_charging_rate(sn));
	else
		logerror("SN76477 '%s':        One-shot time (23,24): N/A\n", tag_of(sn));
}

void log_slf_freq(const sn76477_state *sn)
{
	if (sn->slf_cap_voltage_ext)
		logerror("SN76477 '%s':        SLF frequency (20,21): External (cap = %.2fV)\n", tag_of(sn),
		         sn->slf_cap_voltage);
	else if (sn->slf_res > 0 && sn->slf_cap > 0 && slf_charging_rate(sn) > 0)
	{
		const double charging_time = SLF_CAP_VOLTAGE_RANGE / slf_charging_rate(sn);
		const double discharging_time = SLF_CAP_VOLTAGE_RANGE / slf_discharging_rate(sn);
		// One period is a full charge and a full discharge, each taking the range divided by its
		// rate.
		logerror("SN76477 '%s':        SLF frequency (20,21): %.2f Hz\n", tag_of(sn),
		         1 / (charging_time + discharging_time));
	}
	else
		logerror("SN76477 '%s':        SLF frequency (20,21): N/A\n", tag_of(sn));
}

void log_vco_freq(const sn76477_state *sn)
{
	if (sn->vco_cap_voltage_ext)
		logerror("SN76477 '%s':        VCO frequency (17,18): External (cap = %.2fV)\n", tag_of(sn),
		         sn->vco_cap_voltage);
	else if (vco_rate(sn) > 0)
		logerror("SN76477 '%s':        VCO frequency (17,18): %.2f Hz - %.1f Hz\n", tag_of(sn),
		         vco_rate(sn) / 4.78, vco_rate(sn) / 0.7);
	else
		logerror("SN76477 '%s':        VCO frequency (17,18): N/A\n", tag_of(sn));
}

void log_vco_ext_voltage(const sn76477_state *sn)
{
	if (!(sn->vco_voltage <= VCO_MAX_EXT_VOLTAGE))
		logerror("SN76477 '%s':        VCO ext. voltage (16): %.2fV (saturated, no output)\n", tag_of(sn),
		         sn->vco_voltage);
	else
	{
		const double min_freq = vco_rate(sn) / 4.78;
		const double max_freq = vco_rate(sn) / 0.7;
		logerror("SN76477 '%s':        VCO ext. voltage (16): %.2fV (%.2f Hz)\n", tag_of(sn), sn->vco_voltage,
		         min_freq + ((max_freq - min_freq) * sn->vco_voltage / VCO_MAX_EXT_VOLTAGE));
	}
}

void log_vco_pitch_voltage(const sn76477_state *sn)
{
	logerror("SN76477 '%s':       VCO pitch voltage (19): %.2fV\n", tag_of(sn), sn->pitch_voltage);
}

void log_vco_duty_cycle(const sn76477_state *sn)
{
	logerror("SN76477 '%s':       VCO duty cycle (16,19): %.0f%%\n", tag_of(sn), vco_duty_cycle(sn) * 100.0);
}

void log_noise_filter_freq(const sn76477_state *sn)
{
	if (sn->noise_filter_cap_voltage_ext)
		logerror("SN76477 '%s': Noise filter frequency (5,6): External (cap = %.2fV)\n", tag_of(sn),
		         sn->noise_filter_cap_voltage);
	else
	{
		const double rate = noise_filter_charging_rate(sn);
		// A filter this fast no longer shapes the noise. The test covers both a missing capacitor,
		// whose rate is INSTANT, and components small enough to act the same.
		if ((sn->noise_filter_res > 0 && sn->noise_filter_cap <= 0) || rate >= 1000000)
			logerror("SN76477 '%s': Noise filter frequency (5,6): Very Large (Filtering Disabled)\n", tag_of(sn));
		else if (rate > 0)
			logerror("SN76477 '%s': Noise filter frequency (5,6): %.0f Hz\n", tag_of(sn),
			         1 / (2 * NOISE_CAP_VOLTAGE_RANGE / rate));
		else
			logerror("SN76477 '%s': Noise filter frequency (5,6): N/A\n", tag_of(sn));
	}
}

void log_noise_gen_freq(const sn76477_state *sn)
{
	if (sn->noise_clock_ext)
		logerror("SN76477 '%s':      Noise gen frequency (4): External\n", tag_of(sn));
	else if (noise_gen_freq(sn) > 0)
		logerror("SN76477 '%s':      Noise gen frequency (4): %d Hz\n", tag_of(sn), int(noise_gen_freq(sn)));
	else
		logerror("SN76477 '%s':      Noise gen frequency (4): N/A\n", tag_of(sn));
}

void log_attack_time(const sn76477_state *sn)
{
	if (sn->attack_decay_cap_voltage_ext)
		logerror("SN76477 '%s':           Attack time (8,10): External (cap = %.2fV)\n", tag_of(sn),
		         sn->attack_decay_cap_voltage);
	else if (attack_rate(sn) > 0)
		logerror("SN76477 '%s':           Attack time (8,10): %.4f sec\n", tag_of(sn),
		         AD_CAP_VOLTAGE_RANGE / attack_rate(sn));
	else
		logerror("SN76477 '%s':           Attack time (8,10): N/A\n", tag_of(sn));
}

void log_decay_time(const sn76477_state *sn)
{
	if (sn->attack_decay_cap_voltage_ext)
		logerror("SN76477 '%s':             Decay time (7, 8): External (cap = %.2fV)\n", tag_of(sn),
		         sn->attack_decay_cap_voltage);
	else if (decay_rate(sn) > 0)
		logerror("SN76477 '%s':             Decay time (7,8): %.4f sec\n", tag_of(sn),
		         AD_CAP_VOLTAGE_RANGE / decay_rate(sn));
	else
		logerror("SN76477 '%s':            Decay time (8,10): N/A\n", tag_of(sn));
}

void log_voltage_out(const sn76477_state *sn)
{
	const double amplitude = max_output_amplitude(sn);
	// The factor 0.85 is the size of the last entry of out_neg_gain, so this is the range at full
	// envelope, before clipping.
	logerror("SN76477 '%s':    Voltage OUT range (11,12): %.2fV - %.2fV (clips above %.2fV)\n", tag_of(sn),
	         OUT_CENTER_LEVEL_VOLTAGE - 0.85 * amplitude, OUT_CENTER_LEVEL_VOLTAGE + amplitude,
	         OUT_HIGH_CLIP_THRESHOLD);
}

// Used for the capacitor, which both times depend on.
void log_attack_decay_times(const sn76477_state *sn)
{
	log_attack_time(sn);
	log_decay_time(sn);
}

// The control voltage is also the divisor of the duty cycle, so both lines change with it.
void log_vco_voltage_and_duty(const sn76477_state *sn)
{
	log_vco_ext_voltage(sn);
	log_vco_duty_cycle(sn);
}

void log_pitch_voltage_and_duty(const sn76477_state *sn)
{
	log_vco_pitch_voltage(sn);
	log_vco_duty_cycle(sn);
}

void log_complete_state(const sn76477_state *sn)
{
	log_enable_line(sn);
	log_mixer_mode(sn);
	log_envelope_mode(sn);
	log_vco_mode(sn);
	log_one_shot_time(sn);
	log_slf_freq(sn);
	log_vco_freq(sn);
	log_vco_ext_voltage(sn);
	log_vco_pitch_voltage(sn);
	log_vco_duty_cycle(sn);
	log_noise_filter_freq(sn);
	log_noise_gen_freq(sn);
	log_attack_time(sn);
	log_decay_time(sn);
	log_voltage_out(sn);
}

/* ----- setters' common shapes ----- */

typedef void (*log_func)(const sn76477_state *sn);

// Changes one component. The stream is brought up to date first, because the update derives its
// steps once per call: samples due before this moment must still be made with the old value. An
// unchanged value returns early and neither renders nor logs.
void set_component(running_device *device, double sn76477_state::*field, double data, log_func log)
{
	sn76477_state *sn = get_safe_token(device);
	if (data == sn->*field)
		return;
	stream_update(sn->channel);
	sn->*field = data;
	log(sn);
}

// -1 returns the capacitor to the simulation; any other voltage forces it.
void set_cap_voltage(running_device *device, int32_t sn76477_state::*ext, double sn76477_state::*voltage,
                     double data, log_func log)
{
	sn76477_state *sn = get_safe_token(device);
	if (data == -1)
	{
		if (!(sn->*ext))
			return;
		stream_update(sn->channel);
		// The voltage itself is kept, so the simulation carries on from the level that was forced.
		sn->*ext = 0;
	}
	else
	{
		// An equal voltage counts as no change only if it is already forced; otherwise the flag
		// still has to be set.
		if (sn->*ext && data == sn->*voltage)
			return;
		stream_update(sn->channel);
		sn->*ext = 1;
		sn->*voltage = data;
	}
	log(sn);
}

// Sets bit of the mode word to the logic level.
void set_mode_bit(running_device *device, int32_t sn76477_state::*mode, int bit, uint32_t data, log_func log)
{
	sn76477_state *sn = get_safe_token(device);
	// Clears the bit and puts the new level in its place, so the pins sharing the word stay
	// independent: mode 5 with bit 0 set low becomes 4.
	const int32_t value = (sn->*mode & ~(1 << bit)) | ((data ? 1 : 0) << bit);
	if (value == sn->*mode)
		return;
	stream_update(sn->channel);
	sn->*mode = value;
	log(sn);
}

/* ----- generation ----- */

// One step of the 31-bit noise register; returns the new bit.
int32_t noise_step(sn76477_state *sn)
{
	uint32_t bit = ((sn->rng >> 28) ^ sn->rng) & 1;
	// Forces a 1 when bits 0 to 4 and bit 28 are all 0. Otherwise an empty register would feed
	// itself zeros for good; from 0 the first step gives 0x40000000.
	if ((sn->rng & 0x1000001f) == 0)
		bit = 1;
	sn->rng = (sn->rng >> 1) | (bit << 30);
	return int32_t(bit);
}

// Renders the samples. The steps are derived once, before the loop, which is sound because the
// write functions render up to date before they change a component. Within a sample the stages run
// in order of dependence: one-shot, SLF, VCO, noise, noise filter, envelope, and last the mixer.
void sn76477_stream_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	sn76477_state *sn = static_cast<sn76477_state *>(param);
	stream_sample_t *out = outputs[0];
	const double rate = sn->sample_rate;

	const double one_shot_charging_step = one_shot_charging_rate(sn) / rate;
	const double one_shot_discharging_step = one_shot_discharging_rate(sn) / rate;
	const double slf_charging_step = slf_charging_rate(sn) / rate;
	const double slf_discharging_step = slf_discharging_rate(sn) / rate;
	const double duty = vco_duty_cycle(sn);
	// 1 at a duty cycle of 50%. The charging step is divided by it and the discharging step
	// multiplied: at 25% it is 1.5, so charging, when the VCO's output is low, takes longer and
	// discharging is quicker.
	const double vco_duty_cycle_multiplier = (1 - duty) * 2;
	const double base = vco_rate(sn);
	// without components the VCO stands still whatever the duty cycle
	const double vco_charging_step = base > 0 ? base / vco_duty_cycle_multiplier / rate : 0;
	const double vco_discharging_step = base > 0 ? base * vco_duty_cycle_multiplier / rate : 0;
	const double noise_filter_charging_step = noise_filter_charging_rate(sn) / rate;
	const double noise_filter_discharging_step = noise_filter_discharging_rate(sn) / rate;
	const uint32_t noise_freq = noise_gen_freq(sn);
	const double attack_decay_cap_charging_step = attack_rate(sn) / rate;
	const double attack_decay_cap_discharging_step = decay_rate(sn) / rate;
	const double voltage_out_amplitude = max_output_amplitude(sn);

	for (int n = 0; n < samples; n++)
	{
		// one-shot
		if (!sn->one_shot_cap_voltage_ext)
		{
			if (sn->one_shot_running_ff)
			{
				sn->one_shot_cap_voltage += one_shot_charging_step;
				if (sn->one_shot_cap_voltage > ONE_SHOT_CAP_VOLTAGE_MAX)
					sn->one_shot_cap_voltage = ONE_SHOT_CAP_VOLTAGE_MAX;
			}
			else
			{
				sn->one_shot_cap_voltage -= one_shot_discharging_step;
				if (sn->one_shot_cap_voltage < ONE_SHOT_CAP_VOLTAGE_MIN)
					sn->one_shot_cap_voltage = ONE_SHOT_CAP_VOLTAGE_MIN;
			}
		}
		// Outside the block above, so that a forced voltage ends the one-shot as well.
		if (sn->one_shot_cap_voltage >= ONE_SHOT_CAP_VOLTAGE_MAX)
			sn->one_shot_running_ff = 0;

		// SLF
		if (!sn->slf_cap_voltage_ext)
		{
			// The flip-flop gives the direction: set while the capacitor discharges, clear while
			// it charges. The comparison after this block turns it round at either limit.
			if (sn->slf_out_ff)
			{
				sn->slf_cap_voltage -= slf_discharging_step;
				if (sn->slf_cap_voltage < SLF_CAP_VOLTAGE_MIN)
					sn->slf_cap_voltage = SLF_CAP_VOLTAGE_MIN;
			}
			else
			{
				sn->slf_cap_voltage += slf_charging_step;
				if (sn->slf_cap_voltage > SLF_CAP_VOLTAGE_MAX)
					sn->slf_cap_voltage = SLF_CAP_VOLTAGE_MAX;
			}
		}
		// Between the limits the flip-flop keeps its state. The clamping above puts the voltage
		// exactly on the limit, so these comparisons are certain to see it.
		if (sn->slf_cap_voltage >= SLF_CAP_VOLTAGE_MAX)
			sn->slf_out_ff = 1;
		else if (sn->slf_cap_voltage <= SLF_CAP_VOLTAGE_MIN)
			sn->slf_out_ff = 0;

		// VCO
		const double vco_cap_voltage_max =
		    VCO_TO_SLF_VOLTAGE_DIFF + (sn->vco_mode ? sn->slf_cap_voltage : sn->vco_voltage);
		// The ceiling was worked out from this sample's SLF voltage, so the SLF has to be stepped
		// before the VCO. A falling ceiling also pulls down a charging capacitor that is above it.
		if (!sn->vco_cap_voltage_ext)
		{
			if (sn->vco_out_ff)
			{
				sn->vco_cap_voltage -= vco_discharging_step;
				if (sn->vco_cap_voltage < VCO_CAP_VOLTAGE_MIN)
					sn->vco_cap_voltage = VCO_CAP_VOLTAGE_MIN;
			}
			else
			{
				sn->vco_cap_voltage += vco_charging_step;
				if (sn->vco_cap_voltage > vco_cap_voltage_max)
					sn->vco_cap_voltage = vco_cap_voltage_max;
			}
		}
		if (sn->vco_cap_voltage >= vco_cap_voltage_max)
		{
			// Toggles on the rising edge of the VCO's output, so it is set during every other VCO
			// cycle. Envelope mode 3 uses it to let alternate cycles through.
			if (!sn->vco_out_ff)
				sn->vco_alt_pos_edge_ff = !sn->vco_alt_pos_edge_ff;
			sn->vco_out_ff = 1;
		}
		else if (sn->vco_cap_voltage <= VCO_CAP_VOLTAGE_MIN)
			sn->vco_out_ff = 0;

		// noise generator
		if (!sn->noise_clock_ext)
			while (sn->noise_gen_count <= noise_freq)
			{
				// Divides the sample rate down without a drift. At 48000 samples a second and 1000
				// Hz the count is topped up once in 48 samples; a frequency above the sample rate
				// passes through this loop several times in one sample.
				sn->noise_gen_count += uint32_t(sn->sample_rate);
				sn->real_noise_bit_ff = noise_step(sn);
			}
		sn->noise_gen_count -= noise_freq;

		// noise filter
		if (!sn->noise_filter_cap_voltage_ext)
		{
			if (sn->real_noise_bit_ff)
			{
				sn->noise_filter_cap_voltage += noise_filter_charging_step;
				if (sn->noise_filter_cap_voltage > NOISE_CAP_VOLTAGE_MAX)
					sn->noise_filter_cap_voltage = NOISE_CAP_VOLTAGE_MAX;
			}
			else
			{
				sn->noise_filter_cap_voltage -= noise_filter_discharging_step;
				if (sn->noise_filter_cap_voltage < NOISE_CAP_VOLTAGE_MIN)
					sn->noise_filter_cap_voltage = NOISE_CAP_VOLTAGE_MIN;
			}
		}
		// The filtered bit is the inverse of the capacitor's level: high voltage gives 0 and low
		// voltage gives 1.
		if (sn->noise_filter_cap_voltage >= NOISE_CAP_HIGH_THRESHOLD)
			sn->filtered_noise_bit_ff = 0;
		else if (sn->noise_filter_cap_voltage <= NOISE_CAP_LOW_THRESHOLD)
			sn->filtered_noise_bit_ff = 1;

		// envelope
		bool attack;
		// Chooses what opens the envelope: the VCO's output, the running one-shot, nothing (mode 2
		// attacks all the time), or alternate VCO cycles.
		switch (sn->envelope_mode & 3)
		{
			case 0: attack = sn->vco_out_ff; break;
			case 1: attack = sn->one_shot_running_ff; break;
			case 2: attack = true; break;
			default: attack = sn->vco_out_ff && sn->vco_alt_pos_edge_ff; break;
		}
		if (!sn->attack_decay_cap_voltage_ext)
		{
			if (attack)
			{
				// The step is 0 only with neither attack resistor nor capacitor, where the
				// envelope follows its control at once.
				if (attack_decay_cap_charging_step > 0)
				{
					sn->attack_decay_cap_voltage += attack_decay_cap_charging_step;
					if (sn->attack_decay_cap_voltage > AD_CAP_VOLTAGE_MAX)
						sn->attack_decay_cap_voltage = AD_CAP_VOLTAGE_MAX;
				}
				else
					sn->attack_decay_cap_voltage = AD_CAP_VOLTAGE_MAX;
			}
			else
			{
				// As for the attack, a step of 0 stands for an immediate change, here down to the
				// minimum.
				if (attack_decay_cap_discharging_step > 0)
				{
					sn->attack_decay_cap_voltage -= attack_decay_cap_discharging_step;
					if (sn->attack_decay_cap_voltage < AD_CAP_VOLTAGE_MIN)
						sn->attack_decay_cap_voltage = AD_CAP_VOLTAGE_MIN;
				}
				else
					sn->attack_decay_cap_voltage = AD_CAP_VOLTAGE_MIN;
			}
		}

		// mixer and output
		if (sn->enable || sn->vco_cap_voltage > VCO_CAP_VOLTAGE_MAX)
		{
			*out++ = 0;
			// Only the output is silenced. The stages above have already been stepped, so
			// oscillators and noise keep running while the chip is inhibited.
			continue;
		}
		int mix;
		// A combination is the logical AND of its sources, so the mixed signal is a single bit;
		// mode 7 holds it at 0.
		switch (sn->mixer_mode & 7)
		{
			case 0: mix = sn->vco_out_ff; break;
			case 1: mix = sn->slf_out_ff; break;
			case 2: mix = sn->filtered_noise_bit_ff; break;
			case 3: mix = sn->filtered_noise_bit_ff && sn->vco_out_ff; break;
			case 4: mix = sn->filtered_noise_bit_ff && sn->slf_out_ff; break;
			case 5: mix = sn->slf_out_ff && sn->vco_out_ff && sn->filtered_noise_bit_ff; break;
			case 6: mix = sn->slf_out_ff && sn->vco_out_ff; break;
			default: mix = 0; break;
		}
		// a forced envelope voltage may lie outside the table
		int index = int(sn->attack_decay_cap_voltage * 10);
		// The product was truncated, so 4.44 V gives 44, the last entry; a forced 10 V would give
		// 100 and is cut to 44.
		index = index < 0 ? 0 : index >= GAIN_STEPS ? GAIN_STEPS - 1 : index;
		const double voltage_out = OUT_CENTER_LEVEL_VOLTAGE +
		                           (mix ? out_pos_gain[index] : out_neg_gain[index]) * voltage_out_amplitude;
		// The mixer bit picks the gain's sign, so a high bit can clip only at the top and a low
		// bit only at the bottom. The two constants continue the formula below: 3.51 V gives
		// (2.795 / 1.855 - 1) * 32767 = 16604, 0.715 V gives -32767, and the centre of 2.57 V
		// gives 0.
		if (mix && voltage_out >= OUT_HIGH_CLIP_THRESHOLD)
			*out++ = 16604;
		else if (!mix && voltage_out <= OUT_LOW_CLIP_THRESHOLD)
			*out++ = -32767;
		else
			*out++ = stream_sample_t(((voltage_out - OUT_LOW_CLIP_THRESHOLD) /
			                          (OUT_CENTER_LEVEL_VOLTAGE - OUT_LOW_CLIP_THRESHOLD) - 1) * 32767);
	}
}

/* ----- start ----- */

// The output's swing is the resistors' ratio: a finite one, so that an
// envelope gain of 0 leaves the output at its centre.
void sn76477_check(running_machine *machine, void *param)
{
	// The range checks on single values cannot see this, since two acceptable resistors may still
	// have a quotient that overflows.
	if (!std::isfinite(max_output_amplitude(static_cast<const sn76477_state *>(param))))
		state_refuse(machine, "the sn76477's component value");
}

void sn76477_start(running_device *device)
{
	sn76477_state *sn = get_safe_token(device);
	running_machine *machine = device->machine;
	const sn76477_interface *intf = static_cast<const sn76477_interface *>(device->baseconfig->static_config);
	sn->device = device;
	// Checked before anything is read from the interface or a stream is created.
	if (intf == nullptr)
		throw emu_fatalerror("SN76477 '%s': no configuration\n", dynstr_text(&device->tag));

	sn->channel = stream_create(device, 0, 1, machine->sample_rate, sn, sn76477_stream_update);
	sn->sample_rate = device->clock > 0 ? int32_t(device->clock) : machine->sample_rate;

	// An empty register is a valid start, because noise_step forces a 1 into it.
	sn->rng = 0;
	sn->enable = intf->enable ? 1 : 0;
	// A chip that starts enabled behaves as if it had just been enabled: the one-shot runs and the
	// envelope starts empty, as in sn76477_enable_w.
	if (sn->enable == 0)
	{
		sn->attack_decay_cap_voltage = AD_CAP_VOLTAGE_MIN;
		sn->one_shot_running_ff = 1;
	}
	sn->vco_mode = intf->vco ? 1 : 0;
	// Packs the three select inputs into the index that the mixer switch and mixer_names use: A is
	// bit 0, B bit 1 and C bit 2.
	sn->mixer_mode = (intf->mixer_a ? 1 : 0) | (intf->mixer_b ? 2 : 0) | (intf->mixer_c ? 4 : 0);
	sn->envelope_mode = (intf->envelope_1 ? 1 : 0) | (intf->envelope_2 ? 2 : 0);
	sn->one_shot_res = intf->one_shot_res;
	sn->one_shot_cap = intf->one_shot_cap;
	sn->slf_res = intf->slf_res;
	sn->slf_cap = intf->slf_cap;
	sn->vco_res = intf->vco_res;
	sn->vco_cap = intf->vco_cap;
	sn->vco_voltage = intf->vco_voltage;
	sn->pitch_voltage = intf->pitch_voltage;
	sn->noise_clock_res = intf->noise_clock_res;
	// No clock resistor means that the noise is clocked from outside, through
	// sn76477_noise_clock_w.
	sn->noise_clock_ext = intf->noise_clock_res == 0 ? 1 : 0;
	sn->noise_filter_res = intf->noise_filter_res;
	sn->noise_filter_cap = intf->noise_filter_cap;
	sn->attack_res = intf->attack_res;
	sn->decay_res = intf->decay_res;
	sn->attack_decay_cap = intf->attack_decay_cap;
	sn->amplitude_res = intf->amplitude_res;
	sn->feedback_res = intf->feedback_res;

	// The capacitors start discharged, each at the lower limit of its own stage, which for the SLF
	// and the VCO is 0.33 V and not 0.
	sn->one_shot_cap_voltage = ONE_SHOT_CAP_VOLTAGE_MIN;
	sn->slf_cap_voltage = SLF_CAP_VOLTAGE_MIN;
	sn->vco_cap_voltage = VCO_CAP_VOLTAGE_MIN;
	sn->noise_filter_cap_voltage = NOISE_CAP_VOLTAGE_MIN;
	sn->attack_decay_cap_voltage = AD_CAP_VOLTAGE_MIN;

	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
// The field's own name becomes part of the entry's name, so renaming a member also renames its
// saved entry.
#define SN76477_SAVE(field) \
	state_register_entry(machine, name, tag, 0, "sn->" #field, &sn->field, sizeof(sn->field), 1, __FILE__, __LINE__)
	SN76477_SAVE(enable);
	SN76477_SAVE(envelope_mode);
	SN76477_SAVE(vco_mode);
	SN76477_SAVE(mixer_mode);
	SN76477_SAVE(one_shot_res);
	SN76477_SAVE(one_shot_cap);
	SN76477_SAVE(one_shot_cap_voltage_ext);
	SN76477_SAVE(slf_res);
	SN76477_SAVE(slf_cap);
	SN76477_SAVE(slf_cap_voltage_ext);
	SN76477_SAVE(vco_voltage);
	SN76477_SAVE(vco_res);
	SN76477_SAVE(vco_cap);
	SN76477_SAVE(vco_cap_voltage_ext);
	SN76477_SAVE(noise_clock_res);
	SN76477_SAVE(noise_clock_ext);
	SN76477_SAVE(noise_clock);
	SN76477_SAVE(noise_filter_res);
	SN76477_SAVE(noise_filter_cap);
	SN76477_SAVE(noise_filter_cap_voltage_ext);
	SN76477_SAVE(attack_res);
	SN76477_SAVE(decay_res);
	SN76477_SAVE(attack_decay_cap);
	SN76477_SAVE(attack_decay_cap_voltage_ext);
	SN76477_SAVE(amplitude_res);
	SN76477_SAVE(feedback_res);
	SN76477_SAVE(pitch_voltage);
	SN76477_SAVE(one_shot_cap_voltage);
	SN76477_SAVE(one_shot_running_ff);
	SN76477_SAVE(slf_cap_voltage);
	SN76477_SAVE(slf_out_ff);
	SN76477_SAVE(vco_cap_voltage);
	SN76477_SAVE(vco_out_ff);
	SN76477_SAVE(vco_alt_pos_edge_ff);
	SN76477_SAVE(noise_filter_cap_voltage);
	SN76477_SAVE(real_noise_bit_ff);
	SN76477_SAVE(filtered_noise_bit_ff);
	SN76477_SAVE(noise_gen_count);
	SN76477_SAVE(attack_decay_cap_voltage);
	SN76477_SAVE(rng);
#undef SN76477_SAVE
	// components are ohms and farads; the voltages are those of a 5 V chip
	// (the envelope's picks a gain step, truncated to an int)
	for (double *component : { &sn->one_shot_res, &sn->one_shot_cap, &sn->slf_res, &sn->slf_cap, &sn->vco_res,
	                           &sn->vco_cap, &sn->noise_clock_res, &sn->noise_filter_res, &sn->noise_filter_cap,
	                           &sn->attack_res, &sn->decay_res, &sn->attack_decay_cap, &sn->amplitude_res,
	                           &sn->feedback_res })
		state_require_range(machine, *component, 0, INT64_MAX, "the sn76477's component value");
	// The write functions do not apply this range; the update therefore still clamps the
	// envelope's table index itself.
	for (double *voltage : { &sn->vco_voltage, &sn->pitch_voltage, &sn->one_shot_cap_voltage, &sn->slf_cap_voltage,
	                         &sn->vco_cap_voltage, &sn->noise_filter_cap_voltage, &sn->attack_decay_cap_voltage })
		state_require_range(machine, *voltage, 0, 10, "the sn76477's voltage");
	// Adds the test on the resistors' ratio, which involves two values at once.
	state_register_check_callback(machine, sn76477_check, sn);

	// Placed at the end, when all settings the log lines read have been filled in.
	log_complete_state(sn);
}

// The start function takes no resource that it would have to give back here.
void sn76477_stop(running_device *) {}

} // anonymous namespace

// The input is active low: any nonzero value inhibits the output. The change from inhibited to
// enabled is the trigger that restarts the one-shot and empties the envelope's capacitor; writing
// the same level again does not retrigger.
void sn76477_enable_w(running_device *device, uint32_t data)
{
	sn76477_state *sn = get_safe_token(device);
	const int32_t enable = data ? 1 : 0;
	if (enable == sn->enable)
		return;
	// Rendered before the flag changes, so the samples up to now keep the old output state.
	stream_update(sn->channel);
	sn->enable = enable;
	if (enable == 0)
	{
		sn->attack_decay_cap_voltage = AD_CAP_VOLTAGE_MIN;
		sn->one_shot_running_ff = 1;
	}
	log_enable_line(sn);
}

// Bit 0 of the mixer mode. With A and B high and C low the mode is 3, VCO and noise.
void sn76477_mixer_a_w(running_device *device, uint32_t data)
{
	set_mode_bit(device, &sn76477_state::mixer_mode, 0, data, log_mixer_mode);
}

void sn76477_mixer_b_w(running_device *device, uint32_t data)
{
	set_mode_bit(device, &sn76477_state::mixer_mode, 1, data, log_mixer_mode);
}

// Bit 2 of the mixer mode; with all three inputs high the mode is 7, which inhibits the mixer.
void sn76477_mixer_c_w(running_device *device, uint32_t data)
{
	set_mode_bit(device, &sn76477_state::mixer_mode, 2, data, log_mixer_mode);
}

// Bit 0 of the envelope mode; together with envelope 2 as bit 1 it selects one of the four cases
// in the stream update.
void sn76477_envelope_1_w(running_device *device, uint32_t data)
{
	set_mode_bit(device, &sn76477_state::envelope_mode, 0, data, log_envelope_mode);
}

void sn76477_envelope_2_w(running_device *device, uint32_t data)
{
	set_mode_bit(device, &sn76477_state::envelope_mode, 1, data, log_envelope_mode);
}

// High lets the SLF's capacitor set the VCO's ceiling; low uses the voltage given to
// sn76477_vco_voltage_w.
void sn76477_vco_w(running_device *device, uint32_t data)
{
	set_mode_bit(device, &sn76477_state::vco_mode, 0, data, log_vco_mode);
}

// A rising edge steps the noise register once, provided that the noise is clocked externally.
void sn76477_noise_clock_w(running_device *device, uint32_t data)
{
	sn76477_state *sn = get_safe_token(device);
	const int32_t level = data ? 1 : 0;
	if (level == sn->noise_clock)
		return;
	// Stored whatever the clock source, so the edge detection is right if the external clock is
	// selected later. The stream update does not read this field, so nothing has to be rendered
	// first.
	sn->noise_clock = level;
	if (level && sn->noise_clock_ext)
	{
		// The new bit must not reach samples that lie before the edge.
		stream_update(sn->channel);
		sn->real_noise_bit_ff = noise_step(sn);
	}
}

// The resistor sets the charging time; for the discharge it matters only that one is present.
void sn76477_one_shot_res_w(running_device *device, double data)
{
	set_component(device, &sn76477_state::one_shot_res, data, log_one_shot_time);
}

void sn76477_one_shot_cap_w(running_device *device, double data)
{
	set_component(device, &sn76477_state::one_shot_cap, data, log_one_shot_time);
}

// Forcing 2.5 V or more ends a running one-shot at the next sample, since the comparison there
// also applies to a forced voltage.
void sn76477_one_shot_cap_voltage_w(running_device *device, double data)
{
	set_cap_voltage(device, &sn76477_state::one_shot_cap_voltage_ext, &sn76477_state::one_shot_cap_voltage, data,
	                log_one_shot_time);
}

void sn76477_slf_res_w(running_device *device, double data)
{
	set_component(device, &sn76477_state::slf_res, data, log_slf_freq);
}

void sn76477_slf_cap_w(running_device *device, double data)
{
	set_component(device, &sn76477_state::slf_cap, data, log_slf_freq);
}

// Besides the SLF's own output, this moves the VCO's ceiling when the VCO is under SLF control.
void sn76477_slf_cap_voltage_w(running_device *device, double data)
{
	set_cap_voltage(device, &sn76477_state::slf_cap_voltage_ext, &sn76477_state::slf_cap_voltage, data, log_slf_freq);
}

void sn76477_vco_res_w(running_device *device, double data)
{
	set_component(device, &sn76477_state::vco_res, data, log_vco_freq);
}

void sn76477_vco_cap_w(running_device *device, double data)
{
	set_component(device, &sn76477_state::vco_cap, data, log_vco_freq);
}

// A forced voltage above 2.72 V also silences the output, through the limit tested before the
// mixer.
void sn76477_vco_cap_voltage_w(running_device *device, double data)
{
	set_cap_voltage(device, &sn76477_state::vco_cap_voltage_ext, &sn76477_state::vco_cap_voltage, data, log_vco_freq);
}

// Sets the VCO's ceiling when the SLF is not in control. The duty cycle depends on this voltage in
// both modes.
void sn76477_vco_voltage_w(running_device *device, double data)
{
	set_component(device, &sn76477_state::vco_voltage, data, log_vco_voltage_and_duty);
}

// Exactly 5 V means a 50% duty cycle; other values are taken relative to the VCO's control
// voltage.
void sn76477_pitch_voltage_w(running_device *device, double data)
{
	set_component(device, &sn76477_state::pitch_voltage, data, log_pitch_voltage_and_duty);
}

// A value of 0 hands the clock to sn76477_noise_clock_w instead of being stored as a resistance,
// which is why set_component does not serve here.
void sn76477_noise_clock_res_w(running_device *device, double data)
{
	sn76477_state *sn = get_safe_token(device);
	if (data == 0)
	{
		if (sn->noise_clock_ext)
			return;
		stream_update(sn->channel);
		sn->noise_clock_ext = 1;
	}
	else
	{
		if (data == sn->noise_clock_res)
			return;
		stream_update(sn->channel);
		sn->noise_clock_ext = 0;
		sn->noise_clock_res = data;
	}
	log_noise_gen_freq(sn);
}

void sn76477_noise_filter_res_w(running_device *device, double data)
{
	set_component(device, &sn76477_state::noise_filter_res, data, log_noise_filter_freq);
}

void sn76477_noise_filter_cap_w(running_device *device, double data)
{
	set_component(device, &sn76477_state::noise_filter_cap, data, log_noise_filter_freq);
}

// A forced voltage replaces the filtering: the noise bit then follows the two thresholds alone,
// whatever the generator does.
void sn76477_noise_filter_cap_voltage_w(running_device *device, double data)
{
	set_cap_voltage(device, &sn76477_state::noise_filter_cap_voltage_ext, &sn76477_state::noise_filter_cap_voltage,
	                data, log_noise_filter_freq);
}

// The attack resistor also decides whether a decay without a capacitor uses the instant rate.
void sn76477_attack_res_w(running_device *device, double data)
{
	set_component(device, &sn76477_state::attack_res, data, log_attack_time);
}

void sn76477_decay_res_w(running_device *device, double data)
{
	set_component(device, &sn76477_state::decay_res, data, log_decay_time);
}

// Attack and decay share this capacitor, so both times are logged.
void sn76477_attack_decay_cap_w(running_device *device, double data)
{
	set_component(device, &sn76477_state::attack_decay_cap, data, log_attack_decay_times);
}

// A forced voltage is the envelope itself: it picks the gain step directly and no attack or decay
// takes place.
void sn76477_attack_decay_cap_voltage_w(running_device *device, double data)
{
	set_cap_voltage(device, &sn76477_state::attack_decay_cap_voltage_ext, &sn76477_state::attack_decay_cap_voltage,
	                data, log_attack_decay_times);
}

// The amplitude falls as this resistor grows, because it divides the feedback resistor; 0 leaves
// the output at its centre.
void sn76477_amplitude_res_w(running_device *device, double data)
{
	set_component(device, &sn76477_state::amplitude_res, data, log_voltage_out);
}

void sn76477_feedback_res_w(running_device *device, double data)
{
	set_component(device, &sn76477_state::feedback_res, data, log_voltage_out);
}

// Answers one query per call, through the member of info that suits it. The start and stop
// functions pass through a generic function pointer type and have to be cast back to their own
// type before they are called.
void sn76477_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(sn76477_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(sn76477_start); break;
		case DEVICE_INFO_STOP: info->f = reinterpret_cast<genf>(sn76477_stop); break;
		// There is nothing to run on a reset, so info is left as the caller prepared it and the
		// chip's state carries on.
		case DEVICE_INFO_RESET: break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "SN76477"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Analog"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "2.1"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/sn76477"); break;
	}
}
