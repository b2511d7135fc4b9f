// Rendering cost of the POKEY at 1,789,790 Hz (stream at the chip clock)
// with all four channels playing polynomial noise, alone on a machine whose
// sound core pulls its stream 50 times per emulated second, in emulated
// seconds per second of this thread's processor time; against the plain
// loop in the same run that adds as many voice samples from a table (same
// rate, same voices). Prints both rates and their ratio.
#include "emu/sound.h"
#include "emu/sound/pokey.h"
#include "soundtest.h"
#include "chipbench.h"

#include <cstdio>

namespace {

const int SECONDS = 30;

MCONFIG_START(pokey_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_POKEY, 1789790)
MCONFIG_END

// clang-format off
const chip_case cases[] = {
	{ "POKEY", pokey_bench, 4, nullptr,
	  [](running_device *chip) {
		  // 17-bit noise on 1 and 2, 5-bit gated 17-bit on 3, 4-bit on 4
		  const int regs[][2] = { { 0, 0x08 }, { 1, 0x8f }, { 2, 0x1c }, { 3, 0x8c }, { 4, 0x31 },
			                      { 5, 0x0a }, { 6, 0x05 }, { 7, 0xc9 }, { 8, 0x00 }, { 9, 0x00 } };
		  for (const auto &r : regs)
			  pokey_w(chip, offs_t(r[0]), uint8_t(r[1]));
	  } },
};
const double goal[] = { 60 };
// clang-format on

} // namespace

int main()
{
	scoped_options options(sound_test_options);
	std::printf("POKEY, %d emulated s, best of 3 alternating rounds\n", SECONDS);
	return run_chip_table("bench/pokeychip", cases, goal, sizeof(cases) / sizeof(cases[0]), SECONDS);
}
