// Rendering cost of the YM3812 at 3.58 MHz (stream clock / 72) with all
// nine melody channels keyed, alone on a machine whose sound core pulls its
// stream 50 times per emulated second, in emulated seconds per second of
// this thread's processor time; against the plain loop in the same run that
// adds as many voice samples from a table (same rate, nine voices). Prints
// both rates and their ratio.
#include "emu/sound.h"
#include "emu/sound/3812intf.h"
#include "soundtest.h"
#include "chipbench.h"

#include <cstdio>

namespace {

const int SECONDS = 30;

MCONFIG_START(opl_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_YM3812, 3579545)
MCONFIG_END

void opl_reg(running_device *chip, int r, int v)
{
	ym3812_control_port_w(chip, 0, uint8_t(r));
	ym3812_write_port_w(chip, 0, uint8_t(v));
}

// clang-format off
const chip_case cases[] = {
	{ "YM3812", opl_bench, 9, nullptr,
	  [](running_device *chip) {
		  opl_reg(chip, 0x01, 0x20);
		  opl_reg(chip, 0xbd, 0xc0);   // full AM and vibrato depth
		  for (int c = 0; c < 9; c++)
		  {
			  const int op = (c / 3) * 8 + c % 3;
			  opl_reg(chip, 0x20 + op, 0xe1);
			  opl_reg(chip, 0x23 + op, 0xe2);
			  opl_reg(chip, 0x40 + op, 0x10);
			  opl_reg(chip, 0x43 + op, 0x04);
			  opl_reg(chip, 0x60 + op, 0xf2);
			  opl_reg(chip, 0x63 + op, 0xf2);
			  opl_reg(chip, 0x80 + op, 0x24);
			  opl_reg(chip, 0x83 + op, 0x24);
			  opl_reg(chip, 0xe0 + op, c & 3);
			  opl_reg(chip, 0xe3 + op, (c + 1) & 3);
			  opl_reg(chip, 0xc0 + c, 0x0a);
			  opl_reg(chip, 0xa0 + c, 0x40 + 19 * c);
			  opl_reg(chip, 0xb0 + c, 0x31);
		  }
	  } },
};
const double goal[] = { 150 };
// clang-format on

} // namespace

int main()
{
	scoped_options options(sound_test_options);
	std::printf("YM3812, %d emulated s, best of 3 alternating rounds\n", SECONDS);
	return run_chip_table("bench/oplchip", cases, goal, sizeof(cases) / sizeof(cases[0]), SECONDS);
}
