// t6w28.cpp - the T6W28 sample generator.
#include "emu/sound/t6w28.h"

#include <algorithm>

namespace {

constexpr int32_t STEP = 0x10000;

void shift_noise(t6w28_state *chip)
{
	uint32_t &rng = chip->RNG[0];
	if (chip->NoiseMode[0] == 1)
	{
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
		const bool bit = (rng & 1) != 0;
		rng >>= 1;
		if (bit)
			rng |= chip->FeedbackMask;
		chip->Output[3] = int32_t(rng & 1);
	}
}

} // anonymous namespace

void t6w28_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	t6w28_state *chip = static_cast<t6w28_state *>(param);
	const int32_t span = samples * STEP;
	for (int i = 0; i < 8; i++)
		if (chip->Volume[i] == 0 && chip->Count[i] <= span)
			chip->Count[i] += span;

	for (int j = 0; j < samples; j++)
	{
		int32_t duty[4] = { 0, 0, 0, 0 };   // tones 4, 5, 6; noise
		for (int i = 4; i < 7; i++)
		{
			// a period of 0 would never come round: it counts as one unit
			const int32_t period = std::max(chip->Period[i], 1);
			int32_t &d = duty[i - 4];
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

		const uint32_t out0 = uint32_t(duty[0]) * uint32_t(chip->Volume[4]) + uint32_t(duty[1]) * uint32_t(chip->Volume[5]) +
		                      uint32_t(duty[2]) * uint32_t(chip->Volume[6]) + uint32_t(duty[3]) * uint32_t(chip->Volume[7]);
		const uint32_t out1 = uint32_t(duty[0]) * uint32_t(chip->Volume[0]) + uint32_t(duty[1]) * uint32_t(chip->Volume[1]) +
		                      uint32_t(duty[2]) * uint32_t(chip->Volume[2]) + uint32_t(duty[3]) * uint32_t(chip->Volume[3]);
		outputs[0][j] = int32_t(std::min(out0, 0x7fff0000u) >> 16);
		outputs[1][j] = int32_t(std::min(out1, 0x7fff0000u) >> 16);
	}
}
