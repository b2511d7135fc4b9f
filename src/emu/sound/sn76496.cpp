// sn76496.cpp - the SN76496-family sample generator.
#include "emu/sound/sn76496.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <algorithm>
#include <cstring>

namespace {

// The noise register after one shift.
inline uint32_t next_rng(uint32_t rng, bool white, uint32_t tap1, uint32_t tap2, uint32_t feedback_mask)
{
	// Tap 2 counts only in white mode. In periodic mode the bit at tap 1 alone is fed back, so a
	// single set bit circulates: with mask 0x4000 and tap 0x01, 0x4000 comes back after 15 shifts.
	const bool feedback = ((rng & tap1) != 0) ^ (white && (rng & tap2) != 0);
	return (rng >> 1) | (feedback ? feedback_mask : 0);
}

// count shifts of the noise register.
void shift_noise(sn76496_state *chip, int32_t count)
{
	const bool white = (chip->Register[6] & 4) != 0;
	uint32_t rng = chip->RNG;
	for (int32_t k = 0; k < count; k++)
		rng = next_rng(rng, white, chip->WhitenoiseTap1, chip->WhitenoiseTap2, chip->FeedbackMask);
	chip->RNG = rng;
	// The noise output follows the register's low bit instead of toggling, so two shifts in a row
	// can leave it unchanged.
	chip->Output[3] = int32_t(rng & 1);
}

// One chip step. Counts are decremented before the test, so a count of 3 flips on the third step
// and a count of 0 or less flips at once. skip_steps must give the same result as calling this
// repeatedly; a change to one needs the same change in the other.
void step_chip(sn76496_state *chip)
{
	if (chip->CyclestoREADY > 0)
		chip->CyclestoREADY--;
	for (int i = 0; i < 3; i++)
		if (--chip->Count[i] <= 0)
		{
			chip->Output[i] ^= 1;
			chip->Count[i] = chip->Period[i];
		}
	if (--chip->Count[3] <= 0)
	{
		shift_noise(chip, 1);
		chip->Count[3] = chip->Period[3];
	}
}

// steps chip steps at once: a channel flips first when its count runs out
// (at once if it already has), then every max(period, 1) steps.
void skip_steps(sn76496_state *chip, int steps)
{
	if (chip->CyclestoREADY > 0)
		chip->CyclestoREADY = std::max(0, chip->CyclestoREADY - steps);
	for (int i = 0; i < 4; i++)
	{
		const int32_t count = chip->Count[i], period = chip->Period[i];
		// A count of 0 or below flips on the next step, as it does in step_chip, so the first flip
		// is never less than one step away.
		const int32_t first = std::max<int32_t>(count, 1);
		if (steps < first)
		{
			chip->Count[i] = count - steps;
			continue;
		}
		// With count 3, period 5 and 14 steps: since is 11, flips is 1 + 11 / 5 = 3 (at steps 3, 8
		// and 13), and the new count is 5 - 1 = 4.
		const int32_t since = steps - first, every = std::max<int32_t>(period, 1);
		const int32_t flips = 1 + since / every;
		// Reloads from period, not from the clamped value, so that a period of 0 leaves a count of
		// 0 just as step_chip does.
		chip->Count[i] = period - since % every;
		// An even number of tone flips cancels out, so parity is enough. The noise register has to
		// go through its shifts one by one, since its state depends on the whole sequence.
		if (i < 3)
			chip->Output[i] ^= flips & 1;
		else
			shift_noise(chip, flips);
	}
}

// The current mix of the four channels.
struct mix_value
{
	stream_sample_t left, right;
};

// A channel whose output is 0 adds nothing, so a tone swings between 0 and its volume rather than
// around zero. On a mono chip right stays 0.
mix_value current_mix(const sn76496_state *chip)
{
	// Four channels at the loudest table entry give 4 * 8191 = 32764, which still fits 16 bits,
	// negated or not. A louder volume table would overflow here.
	int16_t left = 0, right = 0;
	for (int i = 0; i < 4; i++)
	{
		if (!chip->Output[i])
			continue;
		if (!chip->Stereo)
			left = int16_t(left + chip->Volume[i]);
		else
		{
			if (chip->StereoMask & (0x10 << i))
				left = int16_t(left + chip->Volume[i]);
			if (chip->StereoMask & (0x01 << i))
				right = int16_t(right + chip->Volume[i]);
		}
	}
	if (chip->Negate)
	{
		left = int16_t(-left);
		right = int16_t(-right);
	}
	return { left, right };
}

void fill(stream_sample_t *out0, stream_sample_t *out1, mix_value v, int count)
{
	for (int k = 0; k < count; k++)
		out0[k] = v.left;
	if (out1 != nullptr)
		for (int k = 0; k < count; k++)
			out1[k] = v.right;
}

} // anonymous namespace

// The mix changes only at a chip step, so each run of samples between steps
// is one value: the rest of the current run, then ClockDivider samples a
// step.
void sn76496_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	sn76496_state *chip = static_cast<sn76496_state *>(param);
	stream_sample_t *out0 = outputs[0];
	// A mono chip's stream is created with one output, so outputs[1] may be touched only when
	// Stereo is set.
	stream_sample_t *out1 = chip->Stereo ? outputs[1] : nullptr;
	int j = 0;
	// Finishes the step that the previous call left part way. With a divider of 8 and a 5-sample
	// call, 3 samples remain and are made here before the next step. The mix is worked out afresh,
	// so a volume written between the calls is heard within the step.
	if (chip->CurrentClock > 0 && samples > 0)
	{
		const int run = std::min(chip->CurrentClock, samples);
		chip->CurrentClock -= run;
		fill(out0, out1, current_mix(chip), run);
		j = run;
	}
	const int divider = chip->ClockDivider;
	while (j < samples)
	{
		// Until an audible channel flips the mix holds: those steps are
		// taken at once, silent channels flipping and shifting through them.
		int quiet = samples;
		// Count - 1 steps can pass before a channel flips. A count of 1 or less gives no quiet
		// steps and leads to the single step below; with four silent channels the limit stays at
		// the sample count.
		for (int i = 0; i < 4; i++)
			if (chip->Volume[i] != 0)
				quiet = std::min(quiet, chip->Count[i] - 1);
		if (quiet > 0 && divider > 0)
		{
			// Whole steps only. With 100 samples left, a divider of 8 and 20 quiet steps, 12 steps
			// make 96 samples; the last 4 come from a single step that leaves 4 in CurrentClock.
			const int steps = std::min(quiet, (samples - j) / divider);
			if (steps > 0)
			{
				skip_steps(chip, steps);
				chip->CurrentClock = 0;
				fill(out0 + j, out1 != nullptr ? out1 + j : nullptr, current_mix(chip), steps * divider);
				j += steps * divider;
				continue;
			}
		}
		step_chip(chip);
		// At least one sample is made, so the loop moves on whatever the divider holds.
		const int run = std::max(1, std::min(chip->ClockDivider, samples - j));
		chip->CurrentClock = chip->ClockDivider - run;
		fill(out0 + j, out1 != nullptr ? out1 + j : nullptr, current_mix(chip), run);
		j += run;
	}
}

/* ----- the device ----- */

namespace {

// One row per chip type. The row number is the template argument of sn_start and sn_info, so
// reordering the table means renumbering the get_info functions at the end.
struct sn_type
{
	const char *name;
	uint32_t    feedback, tap1, tap2;
	int32_t     negate, stereo, divider;
};

// clang-format off
const sn_type sn_types[] = {
	{ "SN76496",       0x10000, 0x04, 0x08, 0, 0, 8 },
	{ "SN76489A",      0x10000, 0x04, 0x08, 0, 0, 8 },
	{ "SN76494",       0x10000, 0x04, 0x08, 0, 0, 1 },
	{ "SN76489",       0x4000,  0x01, 0x02, 1, 0, 8 },
	{ "SN94624",       0x4000,  0x01, 0x02, 1, 0, 1 },
	{ "NCR7496",       0x8000,  0x02, 0x20, 0, 0, 8 },
	{ "SMSIII PSG",    0x8000,  0x01, 0x08, 1, 0, 8 },
	{ "Game Gear PSG", 0x8000,  0x01, 0x08, 1, 1, 8 },
};
// Indexed by the 4-bit volume code: 0 is loudest, each following entry is about 2 dB lower (6506 /
// 8191 = 0.794), and 15 is silence.
const int32_t vol_table[16] = { 8191, 6506, 5168, 4105, 3260, 2590, 2057, 1634, 1298, 1031, 819, 650, 516, 410, 326, 0 };
// clang-format on

sn76496_state *sn_token(running_device *device)
{
	return static_cast<sn76496_state *>(device->token);
}

void sn76496_generic_start(running_device *device, const sn_type &type)
{
	sn76496_state *chip = sn_token(device);
	// The stream runs at half the device clock and the chip steps once per divider samples. At 4
	// MHz with a divider of 8 that is 250000 steps a second, so a tone of period 100 flips 2500
	// times a second and sounds at 1250 Hz.
	chip->stream = stream_create(device, 0, type.stereo ? 2 : 1, int(device->clock / 2), chip, sn76496_update);
	for (int i = 0; i < 4; i++)
		chip->Volume[i] = 0;
	chip->LastRegister = 0;
	for (int r = 0; r < 8; r += 2)
	{
		// Even registers hold tone periods or the noise control, odd ones volumes. Code 15 agrees
		// with the Volume of 0 set above.
		chip->Register[r] = 0;
		chip->Register[r + 1] = 0x0f;
	}
	for (int i = 0; i < 4; i++)
		chip->Period[i] = chip->Count[i] = chip->Output[i] = 0;
	chip->CyclestoREADY = 1;
	chip->StereoMask = 0xff;
	// The seed must not be zero: with no tap bit set nothing is fed back, and the register would
	// stay zero.
	chip->RNG = 0x10000;
	std::copy(vol_table, vol_table + 16, chip->VolTable);
	chip->FeedbackMask = type.feedback;
	chip->WhitenoiseTap1 = type.tap1;
	chip->WhitenoiseTap2 = type.tap2;
	chip->Negate = type.negate;
	chip->Stereo = type.stereo;
	chip->ClockDivider = type.divider;
	chip->CurrentClock = type.divider - 1;

	running_machine *machine = device->machine;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// The element size is fixed at 4 bytes, so what is registered through this must be made of
	// 32-bit values.
	auto item = [&](const char *name, void *data, uint32_t count) {
		state_register_entry(machine, module, tag, 0, name, data, 4, count, __FILE__, __LINE__);
	};
	item("chip->VolTable", chip->VolTable, 16);
	item("chip->Register", chip->Register, 8);
	item("chip->LastRegister", &chip->LastRegister, 1);
	item("chip->Volume", chip->Volume, 4);
	item("chip->RNG", &chip->RNG, 1);
	item("chip->ClockDivider", &chip->ClockDivider, 1);
	item("chip->CurrentClock", &chip->CurrentClock, 1);
	item("chip->FeedbackMask", &chip->FeedbackMask, 1);
	item("chip->WhitenoiseTap1", &chip->WhitenoiseTap1, 1);
	item("chip->WhitenoiseTap2", &chip->WhitenoiseTap2, 1);
	item("chip->Negate", &chip->Negate, 1);
	item("chip->Stereo", &chip->Stereo, 1);
	item("chip->StereoMask", &chip->StereoMask, 1);
	item("chip->Period", chip->Period, 4);
	item("chip->Count", chip->Count, 4);
	item("chip->Output", chip->Output, 4);
	item("chip->CyclestoREADY", &chip->CyclestoREADY, 1);

	// What a loaded state may hold: the chip type's constants are the
	// configuration's; the rest within what the registers can make.
	state_require_match(machine, chip->VolTable, "the sn76496's volume table");
	state_require_match(machine, chip->ClockDivider, "the sn76496's clock divider");
	state_require_match(machine, chip->FeedbackMask, "the sn76496's feedback mask");
	state_require_match(machine, chip->WhitenoiseTap1, "the sn76496's first noise tap");
	state_require_match(machine, chip->WhitenoiseTap2, "the sn76496's second noise tap");
	state_require_match(machine, chip->Negate, "the sn76496's output sign");
	state_require_match(machine, chip->Stereo, "the sn76496's stereo flag");
	state_require_range(machine, chip->CurrentClock, 0, type.divider, "the sn76496's clock count");
	state_require_range(machine, chip->Register, 0, 0x3ff, "the sn76496's register");
	state_require_index(machine, chip->LastRegister, 8, "the sn76496's register latch");
	state_require_range(machine, chip->Volume, 0, vol_table[0], "the sn76496's volume");
	state_require_range(machine, chip->StereoMask, 0, 0xff, "the sn76496's stereo mask");
	state_require_range(machine, chip->Period, 0, 0x800, "the sn76496's period");
	state_require_range(machine, chip->Count, -0x800, 0x800, "the sn76496's count");
	state_require_bool(machine, chip->Output, "the sn76496's output");
	state_require_range(machine, chip->CyclestoREADY, 0, 2, "the sn76496's ready count");
}

// The start hook takes no argument for the chip type, so the type is built into a separate
// function for each row.
template<int T>
void sn_start(running_device *device)
{
	sn76496_generic_start(device, sn_types[T]);
}

template<int T>
void sn_info(uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(sn76496_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(sn_start<T>); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, sn_types[T].name); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "TI PSG"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.1"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/sn76496"); break;
	}
}

} // anonymous namespace

// Bytes 0x8e, 0x0f set register 0 to 0x0e and then to 0x0f << 4 | 0x0e = 0xfe. A data byte leaves
// the latch alone, so further data bytes go on replacing the upper bits of the same tone.
sn76496_register_write sn76496_write_register_file(int32_t *regs, int32_t *last_register, uint8_t data)
{
	sn76496_register_write w;
	w.latch = (data & 0x80) != 0;
	w.r = w.latch ? (data & 0x70) >> 4 : *last_register;
	w.previous = regs[w.r];
	if (w.latch)
	{
		*last_register = w.r;
		regs[w.r] = (regs[w.r] & 0x3f0) | (data & 0x0f);
	}
	else if (w.r == 0 || w.r == 2 || w.r == 4)
		regs[w.r] = (regs[w.r] & 0x0f) | ((data & 0x3f) << 4);
	else
		regs[w.r] = (regs[w.r] & 0x3f0) | (data & 0x0f);
	return w;
}

void sn76496_w(running_device *device, offs_t, uint8_t data)
{
	sn76496_state *chip = sn_token(device);
	// Brings the stream up to now first, so that samples before the write are made with the old
	// registers.
	stream_update(chip->stream);
	chip->CyclestoREADY = 2;
	const sn76496_register_write w = sn76496_write_register_file(chip->Register, &chip->LastRegister, data);
	const int r = w.r, c = r / 2;
	switch (r)
	{
		case 0: case 2: case 4:
			// Count is left alone, so a new period takes hold at the channel's next flip.
			chip->Period[c] = chip->Register[r] != 0 ? chip->Register[r] : 0x400;
			// Noise rate 3 runs at twice tone 2's period, so a write to tone 2 must refresh the
			// noise period too.
			if (r == 4 && (chip->Register[6] & 3) == 3)
				chip->Period[3] = 2 * chip->Period[2];
			break;
		case 1: case 3: case 5: case 7:
			chip->Volume[c] = chip->VolTable[data & 0x0f];
			break;
		case 6:
		{
			if (!w.latch)
				logerror_once(chip->said, 0, "sn76496 '%s': unusual write of %02x to the noise register (was %03x)\n",
				              dynstr_text(&device->tag), data, w.previous);
			const int n = chip->Register[6];
			// Rates 0, 1 and 2 give fixed periods of 32, 64 and 128 steps.
			chip->Period[3] = ((n & 3) == 3) ? 2 * chip->Period[2] : (1 << (5 + (n & 3)));
			// Any write to the noise register restarts the shift register from one set bit;
			// Output[3] keeps its level until the next shift.
			chip->RNG = chip->FeedbackMask;
			break;
		}
	}
}

void sn76496_stereo_w(running_device *device, offs_t, uint8_t data)
{
	sn76496_state *chip = sn_token(device);
	stream_update(chip->stream);
	if (!chip->Stereo)
		throw_fatalerror("Call to stereo write with mono chip!\n");
	chip->StereoMask = data;
}

int sn76496_ready_r(running_device *device)
{
	sn76496_state *chip = sn_token(device);
	// CyclestoREADY counts down only as the stream runs, so the stream must catch up before the
	// test.
	stream_update(chip->stream);
	return chip->CyclestoREADY == 0 ? 1 : 0;
}

// clang-format off
void sn76496_get_info(const device_config *, uint32_t state, deviceinfo *info)  { sn_info<0>(state, info); }
void sn76489a_get_info(const device_config *, uint32_t state, deviceinfo *info) { sn_info<1>(state, info); }
void sn76494_get_info(const device_config *, uint32_t state, deviceinfo *info)  { sn_info<2>(state, info); }
void sn76489_get_info(const device_config *, uint32_t state, deviceinfo *info)  { sn_info<3>(state, info); }
void sn94624_get_info(const device_config *, uint32_t state, deviceinfo *info)  { sn_info<4>(state, info); }
void ncr7496_get_info(const device_config *, uint32_t state, deviceinfo *info)  { sn_info<5>(state, info); }
void smsiii_get_info(const device_config *, uint32_t state, deviceinfo *info)   { sn_info<6>(state, info); }
// Row 7 is the one with stereo set, so this device alone gets two outputs and accepts
// sn76496_stereo_w.
void gamegear_get_info(const device_config *, uint32_t state, deviceinfo *info) { sn_info<7>(state, info); }
// clang-format on
