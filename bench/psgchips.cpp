// Rendering cost of the PSGs: the AY-3-8910 with three tones, noise and
// the envelope (stream 223,721 Hz) and the SN76489 at 3.58 MHz (stream
// 1.79 MHz), each alone on a machine whose sound core pulls its stream 50
// times per emulated second, in emulated seconds per second of this
// thread's processor time; against the plain loop in the same run that adds
// as many voice samples from a table (same rate, same voices). Prints both
// rates and their ratio.
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/sn76496.h"
#include "soundtest.h"
#include "chipbench.h"

#include <cstdio>

namespace {

const int SECONDS = 30;

MCONFIG_START(ay_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_AY8910, 1789772)
MCONFIG_END
MCONFIG_START(sn_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_SN76489, 3579545)
MCONFIG_END

void ay_reg(running_device *chip, int r, int v)
{
	ay8910_address_w(chip, 0, uint8_t(r));
	ay8910_data_w(chip, 0, uint8_t(v));
}

// clang-format off
const chip_case cases[] = {
	{ "AY-3-8910", ay_bench, 3, nullptr,
	  [](running_device *chip) {
		  const int regs[][2] = { { 0, 0xfe }, { 2, 0x7d }, { 3, 0x01 }, { 4, 0x3a }, { 6, 0x0b }, { 7, 0x30 },
			                      { 8, 0x0f }, { 9, 0x10 }, { 10, 0x0c }, { 11, 0x80 }, { 13, 0x0e } };
		  for (const auto &r : regs)
			  ay_reg(chip, r[0], r[1]);
	  } },
	{ "SN76489", sn_bench, 4, nullptr,
	  [](running_device *chip) {
		  for (uint8_t b : { 0x8e, 0x0f, 0x90, 0xa3, 0x0a, 0xb2, 0xc5, 0x07, 0xd4, 0xe4, 0xf1 })
			  sn76496_w(chip, 0, b);
	  } },
};
const double goal[] = { 300, 100 };
// clang-format on

} // namespace

int main()
{
	scoped_options options(sound_test_options);
	std::printf("PSGs, %d emulated s, best of 3 alternating rounds\n", SECONDS);
	return run_chip_table("bench/psgchips", cases, goal, sizeof(cases) / sizeof(cases[0]), SECONDS);
}
