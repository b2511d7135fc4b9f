// sn76496.cpp - the SN76496-family sample generator.
#include "emu/sound/sn76496.h"

namespace {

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
		const bool white = (chip->Register[6] & 4) != 0;
		const uint32_t feedback = ((chip->RNG & chip->WhitenoiseTap1) != 0) ^
		                          (white && (chip->RNG & chip->WhitenoiseTap2) != 0);
		chip->RNG >>= 1;
		if (feedback)
			chip->RNG |= chip->FeedbackMask;
		chip->Output[3] = int32_t(chip->RNG & 1);
		chip->Count[3] = chip->Period[3];
	}
}

} // anonymous namespace

void sn76496_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	sn76496_state *chip = static_cast<sn76496_state *>(param);
	for (int j = 0; j < samples; j++)
	{
		if (chip->CurrentClock > 0)
			chip->CurrentClock--;
		else
		{
			chip->CurrentClock = chip->ClockDivider - 1;
			step_chip(chip);
		}
		int16_t out0 = 0, out1 = 0;
		for (int i = 0; i < 4; i++)
		{
			if (!chip->Output[i])
				continue;
			if (!chip->Stereo)
				out0 = int16_t(out0 + chip->Volume[i]);
			else
			{
				if (chip->StereoMask & (0x10 << i))
					out0 = int16_t(out0 + chip->Volume[i]);
				if (chip->StereoMask & (0x01 << i))
					out1 = int16_t(out1 + chip->Volume[i]);
			}
		}
		if (chip->Negate)
		{
			out0 = int16_t(-out0);
			out1 = int16_t(-out1);
		}
		outputs[0][j] = out0;
		if (chip->Stereo)
			outputs[1][j] = out1;
	}
}
