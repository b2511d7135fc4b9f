// Rendering cost of the YM2151 at 3.58 MHz (stream clock / 64): eight
// channels keyed with feedback, the LFO modulating, and noise on channel 7,
// alone on a machine whose sound core pulls its stream 50 times per
// emulated second, in emulated seconds per second of this thread's
// processor time; against the plain loop in the same run that adds as many
// voice samples from a table (same rate, eight voices). Prints both rates
// and their ratio.
#include "emu/sound.h"
#include "emu/sound/2151intf.h"
#include "soundtest.h"
#include "chipbench.h"

#include <cstdio>

namespace {

const int SECONDS = 30;

MCONFIG_START(opm_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_YM2151, 3579545)
MCONFIG_END

void opm_reg(running_device *chip, int r, int v)
{
	ym2151_w(chip, 0, uint8_t(r));
	ym2151_w(chip, 1, uint8_t(v));
}

// clang-format off
const chip_case cases[] = {
	{ "YM2151", opm_bench, 8, nullptr,
	  [](running_device *chip) {
		  opm_reg(chip, 0x18, 0xc8);   // LFO on, triangle, AM and PM depths
		  opm_reg(chip, 0x1b, 0x02);
		  opm_reg(chip, 0x19, 0x40);
		  opm_reg(chip, 0x19, 0xc0);
		  opm_reg(chip, 0x0f, 0x8c);   // noise on channel 7
		  for (int ch = 0; ch < 8; ch++)
		  {
			  opm_reg(chip, 0x20 + ch, 0xc0 | 0x38 | (ch & 7));   // both sides, feedback 7, algorithm ch
			  opm_reg(chip, 0x28 + ch, 0x30 + 5 * ch);
			  opm_reg(chip, 0x38 + ch, 0x33);
			  for (int k = 0; k < 4; k++)
			  {
				  const int op = k * 8 + ch;
				  opm_reg(chip, 0x40 + op, 0x10 * k + k + 1);
				  opm_reg(chip, 0x60 + op, 8 * k);
				  opm_reg(chip, 0x80 + op, 0x1f);
				  opm_reg(chip, 0xa0 + op, 0x80);
				  opm_reg(chip, 0xc0 + op, 0x00);
				  opm_reg(chip, 0xe0 + op, 0x0f);
			  }
			  opm_reg(chip, 0x08, 0x78 | ch);
		  }
	  } },
};
const double goal[] = { 80 };
// clang-format on

} // namespace

int main()
{
	scoped_options options(sound_test_options);
	std::printf("YM2151, %d emulated s, best of 3 alternating rounds\n", SECONDS);
	return run_chip_table("bench/opmchip", cases, goal, sizeof(cases) / sizeof(cases[0]), SECONDS);
}
