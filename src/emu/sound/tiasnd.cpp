// tiasnd.cpp - the sound core of the TIA.
#include "emu/sound/tiasnd.h"

#include <new>

namespace {

// 1 at positions 1 and 19 of 31.
constexpr uint8_t Div31[31] = { 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
constexpr uint8_t Bit4_table[15] = { 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 0 };

} // anonymous namespace

// Value-initialisation zeroes the chip, so both channels start silent and stopped until a register
// write gives them a divider. Returns null on failed allocation or a clock or rate that is not
// positive.
tia *tia_sound_init(int clock, int sample_rate, int)
{
	tia *chip = new (std::nothrow) tia{};
	if (chip == nullptr || sample_rate <= 0 || clock <= 0)
	{
		delete chip;
		return nullptr;
	}
	for (int i = 0; i < 15; i++)
		chip->Bit4[i] = Bit4_table[i];
	// A 5-bit shift register seeded with ones, fed back from bits 0 and 2, runs 0x1f, 0x0f, 0x07,
	// 0x03, 0x11 and so on through 31 states.
	uint32_t x = 0x1f;
	for (int i = 0; i < 31; i++)
	{
		chip->Bit5[i] = uint8_t(x & 1);
		x = (x >> 1) | (((x ^ (x >> 2)) & 1) << 4);
	}
	x = 0x1ff;
	for (int i = 0; i < 511; i++)
	{
		chip->Bit9[i] = uint8_t(x & 1);
		x = (x >> 1) | (((x ^ (x >> 4)) & 1) << 8);
	}
	// Clocks per sample in 1/256 units. Below one clock per sample the ratio is turned over to
	// samples per clock: clock 30000 at rate 60000 gives 128, then 512, so two samples per clock.
	chip->Samp_n_max = uint16_t((uint32_t(uint16_t(clock)) * 256) / uint32_t(sample_rate));
	if (chip->Samp_n_max <= 255)
	{
		chip->oversampling = 1;
		chip->Samp_n_max = uint16_t((uint32_t(uint16_t(sample_rate)) * 256) / uint32_t(clock));
	}
	chip->Samp_n_cnt = chip->Samp_n_max;
	chip->Div_3_cnt[0] = chip->Div_3_cnt[1] = 3;
	return chip;
}

void tia_sound_free(tia *chip)
{
	delete chip;
}

void tia_write(tia *chip, uint32_t offset, uint8_t data)
{
	int c;
	switch (offset)
	{
		case 0x15: c = 0; chip->AUDC[0] = data & 0x0f; break;
		case 0x16: c = 1; chip->AUDC[1] = data & 0x0f; break;
		case 0x17: c = 0; chip->AUDF[0] = data & 0x1f; break;
		case 0x18: c = 1; chip->AUDF[1] = data & 0x1f; break;
		// The largest volume is 15 * 1024 = 15360, so both channels together reach 30720.
		case 0x19: c = 0; chip->AUDV[0] = int16_t((data & 0x0f) << 10); break;
		case 0x1a: c = 1; chip->AUDV[1] = int16_t((data & 0x0f) << 10); break;
		default: return;
	}
	uint8_t new_val;
	if (chip->AUDC[c] == 0x00 || chip->AUDC[c] == 0x0b)
	{
		new_val = 0;
		chip->Outvol[c] = chip->AUDV[c];
	}
	else
	{
		// The largest tripled divider is 32 * 3 = 96, which fits the byte counter.
		new_val = uint8_t(chip->AUDF[c] + 1);
		if ((chip->AUDC[c] & 0x0c) == 0x0c && chip->AUDC[c] != 0x0f)
			new_val = uint8_t(new_val * 3);
	}
	if (new_val != chip->Div_n_max[c])
	{
		chip->Div_n_max[c] = new_val;
		// A running channel finishes its present count before the new divider loads; a stopped one
		// starts at once, and a divider of 0 stops it at once.
		if (chip->Div_n_cnt[c] == 0 || new_val == 0)
			chip->Div_n_cnt[c] = new_val;
	}
}

namespace {

// One TIA clock of channel c.
inline void tia_clock_channel(tia *chip, int c)
{
	if (chip->Div_n_cnt[c] > 1)
	{
		chip->Div_n_cnt[c]--;
		return;
	}
	if (chip->Div_n_cnt[c] == 0)
		return;
	chip->Div_n_cnt[c] = chip->Div_n_max[c];

	const uint8_t m = chip->AUDC[c];
	const int16_t v = chip->AUDV[c];
	// Mode 15 acts on changes of the 5-bit sequence, so the value before the step is kept.
	const uint8_t prev = chip->Bit5[chip->P5[c]];
	if (++chip->P5[c] == 31)
		chip->P5[c] = 0;
	const uint8_t bit5 = chip->Bit5[chip->P5[c]];

	// Mode bit 1 clear passes each divider tick. With it set, bit 0 chooses the gate: Div31 passes
	// 2 ticks in 31, the 5-bit sequence those where it is 1.
	const bool tick = !(m & 0x02) || (!(m & 0x01) && Div31[chip->P5[c]]) || ((m & 0x01) && bit5) ||
	                  (m == 0x0f && bit5 != prev);
	if (!tick)
		return;
	int16_t &out = chip->Outvol[c];
	if (m & 0x04)
	{
		if (m == 0x0f)
		{
			// Mode 15 toggles on every third change of the 5-bit sequence.
			if (bit5 != prev && --chip->Div_3_cnt[c] == 0)
			{
				chip->Div_3_cnt[c] = 3;
				out = out ? 0 : v;
			}
		}
		else
			out = out ? 0 : v;
	}
	else if (m & 0x08)
	{
		if (m == 0x08)
		{
			if (++chip->P9[c] == 511)
				chip->P9[c] = 0;
			out = chip->Bit9[chip->P9[c]] ? v : 0;
		}
		else if (m & 0x02)
			out = (out || (m & 0x01)) ? 0 : v;
		else
			out = bit5 ? v : 0;
	}
	else
	{
		if (++chip->P4[c] == 15)
			chip->P4[c] = 0;
		out = chip->Bit4[chip->P4[c]] ? v : 0;
	}
}

} // anonymous namespace

void tia_process(tia *chip, int32_t *buffer, int samples)
{
	while (samples > 0)
	{
		tia_clock_channel(chip, 0);
		tia_clock_channel(chip, 1);
		if (!chip->oversampling)
		{
			chip->Samp_n_cnt = uint16_t(chip->Samp_n_cnt - 256);
			if (chip->Samp_n_cnt < 256)
			{
				// Adding the step keeps the fraction left over. With a step of 512 the count goes
				// 512, 256, 0, giving a sample every second clock.
				chip->Samp_n_cnt = uint16_t(chip->Samp_n_cnt + chip->Samp_n_max);
				*buffer++ = chip->Outvol[0] + chip->Outvol[1];
				samples--;
			}
		}
		else
		{
			while (chip->Samp_n_cnt >= 256 && samples > 0)
			{
				*buffer++ = chip->Outvol[0] + chip->Outvol[1];
				samples--;
				chip->Samp_n_cnt = uint16_t(chip->Samp_n_cnt - 256);
			}
			if (chip->Samp_n_cnt < 256)
				chip->Samp_n_cnt = uint16_t(chip->Samp_n_cnt + chip->Samp_n_max);
		}
	}
}
