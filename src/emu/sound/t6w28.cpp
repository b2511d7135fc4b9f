// t6w28.cpp - the T6W28 sample generator.
#include "emu/sound/t6w28.h"

#include "emu/sound/sn76496.h"

#include "emu/machine.h"
#include "emu/state.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t STEP = 0x10000;

void shift_noise(t6w28_state *chip)
{
	uint32_t &rng = chip->RNG[0];
	if (chip->NoiseMode[0] == 1)
	{
		// With two taps this is their exclusive or: the top bit is fed when exactly one is set.
		// With taps 6, 0x0002 becomes 0x8001, while 0x0006 becomes 0x0003.
		const uint32_t t = rng & chip->WhitenoiseTaps;
		rng >>= 1;
		if (t != 0 && t != chip->WhitenoiseTaps)
			rng |= chip->FeedbackMask;
		chip->Output[3] = int32_t(rng & 1);
		if (chip->WhitenoiseInvert)
			chip->Output[3] ^= 1;
	}
	else
	{
		// The low bit goes back in at the top, so a lone 1 in 16 bits comes out once every 16
		// shifts.
		const bool bit = (rng & 1) != 0;
		rng >>= 1;
		if (bit)
			rng |= chip->FeedbackMask;
		chip->Output[3] = int32_t(rng & 1);
	}
}

} // anonymous namespace

void t6w28_update(running_device *device, void *param, stream_sample_t **inputs, stream_sample_t **outputs, int samples)
{
	// a long update runs in parts whose span (samples x STEP) a count holds
	constexpr int MAX_PART = 0x2000;
	if (samples > MAX_PART)
	{
		for (int done = 0; done < samples; done += MAX_PART)
		{
			stream_sample_t *part[2] = { outputs[0] + done, outputs[1] + done };
			t6w28_update(device, param, inputs, part, std::min(MAX_PART, samples - done));
		}
		return;
	}
	t6w28_state *chip = static_cast<t6w28_state *>(param);
	// The loop takes this much from a count. Adding it beforehand brings a held count back to
	// where it began without a flip; a count already above it cannot run out and just runs down.
	const int32_t span = samples * STEP;
	// a generator silent on both sides is held; one heard on either side runs
	// (tones count in 4-6, the noise in 3; volumes n and n + 4 are its sides)
	for (int i = 3; i < 7; i++)
		if (chip->Volume[i & 3] == 0 && chip->Volume[(i & 3) + 4] == 0 && chip->Count[i] <= span)
			chip->Count[i] += span;

	for (int j = 0; j < samples; j++)
	{
		int32_t duty[4] = { 0, 0, 0, 0 };   // tones 4, 5, 6; noise
		for (int i = 4; i < 7; i++)
		{
			// a period of 0 would never come round: it counts as one unit
			const int32_t period = std::max(chip->Period[i], 1);
			int32_t &d = duty[i - 4];
			// Time high is credited up to the next flip here, and the part beyond the sample is
			// taken off at the end. With period 0x18000, count 0x8000 and output high, d is
			// 0x8000: high for half the sample.
			if (chip->Output[i])
				d = chip->Count[i];
			chip->Count[i] -= STEP;
			while (chip->Count[i] <= 0)
			{
				chip->Count[i] += period;
				if (chip->Count[i] > 0)
				{
					chip->Output[i] ^= 1;
					if (chip->Output[i])
						d += period;
					break;
				}
				// Two half periods have passed, so the output is back at the same level and
				// exactly one of them was high.
				chip->Count[i] += period;
				d += period;
			}
			if (chip->Output[i])
				d -= chip->Count[i];
		}

		const int32_t period = std::max(chip->Period[3], 1);
		int32_t left = STEP;
		do
		{
			// Each pass runs to the next shift or to the end of the sample, whichever is first, as
			// the noise level can change only at a shift.
			const int32_t next = chip->Count[3] <= left ? chip->Count[3] : left;
			if (chip->Output[3])
				duty[3] += chip->Count[3];
			chip->Count[3] -= next;
			if (chip->Count[3] <= 0)
			{
				shift_noise(chip);
				chip->Count[3] += period;
				if (chip->Output[3])
					duty[3] += period;
			}
			if (chip->Output[3])
				duty[3] -= chip->Count[3];
			left -= next;
		} while (left > 0);

		// Unsigned because four full volumes held high give 4 x 10922 x 0x10000, about 2.86
		// billion, which passes the signed range but not 32 bits. The clamp then limits a sample
		// to 32767.
		const uint32_t out0 = uint32_t(duty[0]) * uint32_t(chip->Volume[4]) + uint32_t(duty[1]) * uint32_t(chip->Volume[5]) +
		                      uint32_t(duty[2]) * uint32_t(chip->Volume[6]) + uint32_t(duty[3]) * uint32_t(chip->Volume[7]);
		const uint32_t out1 = uint32_t(duty[0]) * uint32_t(chip->Volume[0]) + uint32_t(duty[1]) * uint32_t(chip->Volume[1]) +
		                      uint32_t(duty[2]) * uint32_t(chip->Volume[2]) + uint32_t(duty[3]) * uint32_t(chip->Volume[3]);
		outputs[0][j] = int32_t(std::min(out0, 0x7fff0000u) >> 16);
		outputs[1][j] = int32_t(std::min(out1, 0x7fff0000u) >> 16);
	}
}

/* ----- the device ----- */

namespace {

// clang-format off
const int32_t t6w28_vol_table[16] = { 10922, 8675, 6891, 5473, 4348, 3453, 2743, 2179, 1731, 1374, 1092, 867, 689, 547,
	                                  434, 0 };
// clang-format on

t6w28_state *t6_token(running_device *device)
{
	return static_cast<t6w28_state *>(device->token);
}

void t6w28_start(running_device *device)
{
	t6w28_state *chip = t6_token(device);
	chip->sample_rate = int32_t(device->clock / 16);
	chip->stream = stream_create(device, 0, 2, chip->sample_rate, chip, t6w28_update);
	for (int i = 0; i < 8; i++)
	{
		// Matches the register defaults set below: volume register 0x0f selects the table's 0, and
		// tone register 0 counts as one STEP.
		chip->Volume[i] = 0;
		chip->Period[i] = STEP;
		chip->Count[i] = STEP;
		chip->Output[i] = 0;
	}
	chip->LastRegister[0] = chip->LastRegister[1] = 0;
	for (int r = 0; r < 16; r += 2)
	{
		chip->Register[r] = 0;
		chip->Register[r + 1] = 0x0f;
	}
	chip->RNG[0] = chip->RNG[1] = 0x4000;
	chip->FeedbackMask = 0x8000;
	chip->WhitenoiseTaps = 6;
	chip->WhitenoiseInvert = 0;
	std::copy(t6w28_vol_table, t6w28_vol_table + 16, chip->vol_table);

	running_machine *machine = device->machine;
	const char *tag = dynstr_text(&device->tag);
	auto item = [&](const char *name, void *data, uint32_t count) {
		state_register_entry(machine, "T6W28", tag, 0, name, data, 4, count, __FILE__, __LINE__);
	};
	item("chip->Register", chip->Register, 16);
	item("chip->LastRegister", chip->LastRegister, 2);
	item("chip->Volume", chip->Volume, 8);
	item("chip->RNG", chip->RNG, 2);
	item("chip->NoiseMode", chip->NoiseMode, 2);
	item("chip->Period", chip->Period, 8);
	item("chip->Count", chip->Count, 8);
	item("chip->Output", chip->Output, 8);
	// the latch names one of the 8 registers of its bank; a period is 10 bits
	// of steps (the noise's twice a tone's at most), a count within a period
	// and the samples of a stream update
	state_require_range(machine, chip->LastRegister, 0, 7, "the t6w28's register latch");
	state_require_range(machine, chip->Period, STEP, 2 * 0x3ff * STEP, "the t6w28's period");
	// The limit is twice the longest part's span, 0x2000 x 0x10000, so a held count raised by a
	// span still fits.
	state_require_range(machine, chip->Count, 0, 1 << 30, "the t6w28's count");
}

} // anonymous namespace

void t6w28_w(running_device *device, offs_t offset, uint8_t data)
{
	t6w28_state *chip = t6_token(device);
	stream_update(chip->stream);
	const int n = int(offset & 1);
	int32_t *regs = chip->Register + 8 * n;
	const int r = sn76496_write_register_file(regs, &chip->LastRegister[n], data).r, c = r / 2;
	switch (r)
	{
		case 0: case 2: case 4:
			// The running count is left alone, so a new period takes effect from the next flip. A
			// register of 0x100 gives 256 samples per half cycle.
			chip->Period[4 * n + c] = regs[r] != 0 ? regs[r] * STEP : STEP;
			// Noise rate 3 follows tone 2 of the same bank, so its period must be worked out again
			// when that tone changes.
			if (r == 4 && (regs[6] & 3) == 3)
				chip->Period[4 * n + 3] = 2 * chip->Period[4 * n + 2];
			break;
		case 1: case 3: case 5: case 7:
			chip->Volume[4 * n + c] = chip->vol_table[data & 0x0f];
			break;
		case 6:
		{
			const int v = regs[6];
			chip->NoiseMode[n] = (v & 4) ? 1 : 0;
			// Rates 0, 1 and 2 shift every 32, 64 and 128 samples.
			chip->Period[4 * n + 3] = ((v & 3) == 3) ? 2 * chip->Period[4 * n + 2] : (STEP << (5 + (v & 3)));
			// A noise write restarts the shift register with only its top bit set, so the output
			// starts low.
			chip->RNG[n] = chip->FeedbackMask;
			chip->Output[4 * n + 3] = int32_t(chip->RNG[n] & 1);
			break;
		}
	}
}

void t6w28_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(t6w28_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(t6w28_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "T6W28"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "PSG"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/t6w28"); break;
	}
}
