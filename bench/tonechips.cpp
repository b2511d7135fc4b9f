// Rendering cost of the tone chips: the TIA (stream 31,400 Hz, two
// channels), the Astrocade sound (stream at its 1.79 MHz clock, three
// tones and noise) and the N2A03 sound (stream at a quarter of its 1.79 MHz
// clock, five channels; its DMC reads through a halted test CPU), each alone on a machine whose sound core pulls its
// stream 50 times per emulated second, in emulated seconds per second of
// this thread's processor time; against the plain loop in the same run that
// adds as many voice samples from a table (same rate, same voices). Prints
// both rates and their ratio.
#include "emu/sound.h"
#include "emu/sound/astrocde.h"
#include "emu/sound/nes_apu.h"
#include "emu/sound/tiaintf.h"
#include "soundtest.h"
#include "chipbench.h"
#include "testcpu.h"

#include <cstdio>

namespace {

const int SECONDS = 30;

MCONFIG_START(tia_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_TIA, 31400)
MCONFIG_END
MCONFIG_START(astrocade_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_ASTROCADE, 1789773)
MCONFIG_END
const nes_apu_interface nes_intf = { "maincpu" };
MCONFIG_START(nes_bench)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
	MCONFIG_SOUND_ADD("chip", SOUND_NES, 1789772)
	MCONFIG_SOUND_CONFIG(nes_intf)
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
	{ "N2A03", nes_bench, 5, nullptr,
	  [](running_device *chip) {
		  const uint8_t halt = 0x02;
		  testcpu_load(machine_find_device(chip->machine, "maincpu"), &halt, 1);
		  // squares at 440 and 659 Hz with envelope and sweep, a triangle,
		  // noise, a looping DMC sample
		  const int regs[][2] = { { 0x15, 0x1f }, { 0x00, 0xbf }, { 0x01, 0x00 }, { 0x02, 0xfd }, { 0x03, 0x08 },
			                      { 0x04, 0x4a }, { 0x05, 0x9d }, { 0x06, 0xa9 }, { 0x07, 0x08 }, { 0x08, 0xff },
			                      { 0x0a, 0x7e }, { 0x0b, 0x08 }, { 0x0c, 0x3c }, { 0x0e, 0x05 }, { 0x0f, 0x08 },
			                      { 0x10, 0x4e }, { 0x11, 0x40 }, { 0x12, 0x00 }, { 0x13, 0x10 }, { 0x15, 0x1f } };
		  for (const auto &r : regs)
			  nes_psg_w(chip, offs_t(r[0]), uint8_t(r[1]));
	  } },
};
const double goal[] = { 200, 200, 300 };
// clang-format on

} // namespace

int main()
{
	scoped_options options(sound_test_options);
	std::printf("Tone chips, %d emulated s, best of 3 alternating rounds\n", SECONDS);
	return run_chip_table("bench/tonechips", cases, goal, sizeof(cases) / sizeof(cases[0]), SECONDS);
}
