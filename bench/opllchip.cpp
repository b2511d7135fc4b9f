// Rendering cost of the YM2413 at 3.58 MHz (stream clock / 72) in rhythm
// mode: six melody channels keyed on their instruments and the five drums
// playing, alone on a machine whose sound core pulls its stream 50 times
// per emulated second, in emulated seconds per second of this thread's
// processor time; against the plain loop in the same run that adds as many
// voice samples from a table (same rate, eleven voices). Prints both rates
// and their ratio.
#include "emu/sound.h"
#include "emu/sound/2413intf.h"
#include "soundtest.h"
#include "chipbench.h"

#include <cstdio>

namespace {

const int SECONDS = 30;

MCONFIG_START(opll_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_YM2413, 3579545)
MCONFIG_END

void opll_reg(running_device *chip, int r, int v)
{
	ym2413_w(chip, 0, uint8_t(r));
	ym2413_w(chip, 1, uint8_t(v));
}

// clang-format off
const chip_case cases[] = {
	{ "YM2413", opll_bench, 11, nullptr,
	  [](running_device *chip) {
		  opll_reg(chip, 0x0e, 0x20);
		  for (int ch = 0; ch < 6; ch++)
		  {
			  opll_reg(chip, 0x30 + ch, ((ch + 1) << 4) | 2);
			  opll_reg(chip, 0x10 + ch, 0x80 + 17 * ch);
			  opll_reg(chip, 0x20 + ch, 0x14 + (ch & 1));
		  }
		  opll_reg(chip, 0x36, 0x02);
		  opll_reg(chip, 0x37, 0x33);
		  opll_reg(chip, 0x38, 0x33);
		  opll_reg(chip, 0x16, 0x20);
		  opll_reg(chip, 0x26, 0x05);
		  opll_reg(chip, 0x17, 0x50);
		  opll_reg(chip, 0x27, 0x05);
		  opll_reg(chip, 0x18, 0xc0);
		  opll_reg(chip, 0x28, 0x01);
		  opll_reg(chip, 0x0e, 0x3f);
	  } },
};
const double goal[] = { 150 };
// clang-format on

} // namespace

int main()
{
	scoped_options options(sound_test_options);
	std::printf("YM2413, %d emulated s, best of 3 alternating rounds\n", SECONDS);
	return run_chip_table("bench/opllchip", cases, goal, sizeof(cases) / sizeof(cases[0]), SECONDS);
}
