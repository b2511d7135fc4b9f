// Rendering cost of the tone chips: the TIA (stream 31,400 Hz, two
// channels) and the Astrocade sound (stream at its 1.79 MHz clock, three
// tones and noise), each alone on a machine whose sound core pulls its
// stream 50 times per emulated second, in emulated seconds per second of
// this thread's processor time; against the plain loop in the same run that
// adds as many voice samples from a table (same rate, same voices). Prints
// both rates and their ratio.
#include "emu/sound.h"
#include "emu/sound/astrocde.h"
#include "emu/sound/tiaintf.h"
#include "soundtest.h"
#include "chipbench.h"

#include <cstdio>

namespace {

const int SECONDS = 30;

MCONFIG_START(tia_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_TIA, 31400)
MCONFIG_END
MCONFIG_START(astrocade_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_ASTROCADE, 1789773)
MCONFIG_END

// clang-format off
const chip_case cases[] = {
	{ "TIA", tia_bench, 2, nullptr,
	  [](running_device *chip) {
		  const int regs[][2] = { { 0x15, 0x08 }, { 0x17, 0x03 }, { 0x19, 0x0c }, { 0x16, 0x04 }, { 0x18, 0x11 },
			                      { 0x1a, 0x0f } };
		  for (const auto &r : regs)
			  tia_sound_w(chip, offs_t(r[0]), uint8_t(r[1]));
	  } },
	{ "Astrocade", astrocade_bench, 4, nullptr,
	  [](running_device *chip) {
		  const uint8_t regs[8] = { 0x80, 0xf0, 0xe8, 0xd7, 0x45, 0x2f, 0xff, 0xf3 };
		  for (offs_t r = 0; r < 8; r++)
			  astrocade_reg_w(chip, r, regs[r]);
	  } },
};
const double goal[] = { 200, 200 };
// clang-format on

} // namespace

int main()
{
	scoped_options options(sound_test_options);
	std::printf("Tone chips, %d emulated s, best of 3 alternating rounds\n", SECONDS);
	return run_chip_table("bench/tonechips", cases, goal, sizeof(cases) / sizeof(cases[0]), SECONDS);
}
