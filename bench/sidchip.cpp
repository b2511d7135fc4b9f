// Rendering cost of the SID: three voices (sawtooth, pulse, noise) with
// envelopes, all routed through the low-pass filter, alone on a machine
// whose sound core pulls its stream 50 times per emulated second, in
// emulated seconds per second of this thread's processor time; against
// the plain loop in the same run (same rate, same voices). Prints both
// rates and their ratio.
#include "emu/sound.h"
#include "emu/sound/sid6581.h"
#include "soundtest.h"

#include "chipbench.h"

#include <cstdio>

namespace {

const int SECONDS = 30;
const double GOAL = 500;

MCONFIG_START(sid_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_SID6581, 985248)
MCONFIG_END

const chip_case sid_case = { "SID", sid_bench, 3, nullptr, [](running_device *chip) {
	// clang-format off
	const int regs[][2] = { { 0x00, 0xd6 }, { 0x01, 0x1c }, { 0x05, 0x09 }, { 0x06, 0xf4 }, { 0x04, 0x21 },
		                    { 0x07, 0x00 }, { 0x08, 0x0e }, { 0x09, 0x00 }, { 0x0a, 0x06 }, { 0x0c, 0x4a },
		                    { 0x0d, 0xa8 }, { 0x0b, 0x41 }, { 0x0e, 0x33 }, { 0x0f, 0x40 }, { 0x13, 0x22 },
		                    { 0x14, 0x86 }, { 0x12, 0x81 }, { 0x15, 0x03 }, { 0x16, 0x50 }, { 0x17, 0x77 },
		                    { 0x18, 0x1f } };
	// clang-format on
	for (const auto &r : regs)
		sid6581_w(chip, offs_t(r[0]), uint8_t(r[1]));
} };

} // namespace

int main()
{
	scoped_options options(sound_test_options);
	std::printf("SID, %d emulated s, best of 3 alternating rounds\n", SECONDS);
	std::printf("  %-5s %8s %6s %7s %14s %14s %7s %6s\n", "chip", "rate", "voices", "peak", "chip emu s/s",
	            "plain emu s/s", "ratio", "goal");
	int64_t checksum = 0;
	double chip = 0, plain = 0;
	int rate = 0, peak = 0;
	for (int round = 0; round < 3; round++)
	{
		chip = std::max(chip, run_chip(sid_case, "bench/sidchip", SECONDS, &rate, &peak));
		plain = std::max(plain, run_plain(sid_case.voices, rate, SECONDS, &checksum));
	}
	std::printf("  %-5s %8d %6d %7d %14.1f %14.1f %7.2f %6.0f%s\n", sid_case.name, rate, sid_case.voices, peak, chip,
	            plain, plain / chip, GOAL, chip >= GOAL ? "" : "  below the goal");
	std::printf("  (checksum %lld)\n", static_cast<long long>(checksum));
	return chip >= GOAL ? 0 : 1;
}
