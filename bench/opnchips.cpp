// Rendering cost of the OPN family: the YM2203 at 4 MHz (FM stream 55,555 Hz)
// with its three channels keyed at full feedback, and the YM2610B at 8 MHz
// (111,111 Hz) with six FM channels, six ADPCM-A channels and the Delta-T
// unit playing from 64 KB sample regions. Each chip is alone on a machine
// whose sound core pulls its streams 50 times per emulated second; the
// figure is emulated seconds per second of this thread's processor time,
// against the plain loop of chipbench.h in the same run (same rate, same
// voices). The SSG parts are left at long, silent periods. The YM2612 at
// 7.67 MHz (106,534 Hz) has its six channels keyed at full feedback with the
// LFO on.
#include "emu/sound.h"
#include "emu/sound/2203intf.h"
#include "emu/sound/2610intf.h"
#include "emu/sound/2612intf.h"
#include "soundtest.h"
#include "chipbench.h"

#include <cstdio>
#include <cstring>

namespace {

const int SECONDS = 20;

MCONFIG_START(ym2203_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_YM2203, 4000000)
MCONFIG_END
MCONFIG_START(ym2610b_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_YM2610B, 8000000)
MCONFIG_END
MCONFIG_START(ym2612_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_YM2612, 7670453)
MCONFIG_END

template<class W>
void write(running_device *chip, W w, int port, int r, int v)
{
	w(chip, offs_t(port), uint8_t(r));
	w(chip, offs_t(port + 1), uint8_t(v));
}

// The SSG part quiet at its longest periods.
template<class W>
void quiet_ssg(running_device *chip, W w)
{
	for (int r : { 0, 2, 4 })
		write(chip, w, 0, r, 0xff), write(chip, w, 0, r + 1, 0x0f);
	write(chip, w, 0, 6, 0x1f);
	write(chip, w, 0, 7, 0x3f);
	write(chip, w, 0, 11, 0xff);
	write(chip, w, 0, 12, 0xff);
}

// A note on channel c of a port: algorithm 4, full feedback, sustained.
template<class W>
void fm_note(running_device *chip, W w, int port, int c, int fnum)
{
	for (int op = 0; op < 16; op += 4)
	{
		write(chip, w, port, 0x30 + op + c, 0x01 + op / 4);
		write(chip, w, port, 0x40 + op + c, op == 0 ? 0x10 : 0x08);
		write(chip, w, port, 0x50 + op + c, 0x1f);
		write(chip, w, port, 0x60 + op + c, 0x04);
		write(chip, w, port, 0x70 + op + c, 0x00);
		write(chip, w, port, 0x80 + op + c, 0x2f);
	}
	write(chip, w, port, 0xb0 + c, 0x3c);
	write(chip, w, port, 0xb4 + c, 0xc0);
	write(chip, w, port, 0xa4 + c, 0x20 | (fnum >> 8));
	write(chip, w, port, 0xa0 + c, fnum & 0xff);
}

void fill_regions(running_machine *machine)
{
	for (const char *tag : { "chip", "chip.deltat" })
	{
		uint8_t *base = memory_region_alloc(machine, tag, 0x10000, 0)->base;
		for (uint32_t i = 0; i < 0x10000; i++)
			base[i] = pseudo_random_byte(i);
	}
}

void ym2203_w_(running_device *chip, offs_t offset, uint8_t data)
{
	ym2203_w(chip, offset, data);
}

// clang-format off
const chip_case cases[] = {
	{ "YM2203", ym2203_bench, 3, nullptr,
	  [](running_device *chip) {
		  quiet_ssg(chip, ym2203_w_);
		  for (int c = 0; c < 3; c++)
			  fm_note(chip, ym2203_w_, 0, c, 0x269 + 0x20 * c);
		  write(chip, ym2203_w_, 0, 0x28, 0xf0), write(chip, ym2203_w_, 0, 0x28, 0xf1), write(chip, ym2203_w_, 0, 0x28, 0xf2);
	  }, 1 },
	{ "YM2610B", ym2610b_bench, 13, fill_regions,
	  [](running_device *chip) {
		  quiet_ssg(chip, ym2610_w);
		  write(chip, ym2610_w, 0, 0x22, 0x0b);   // LFO on
		  for (int c = 0; c < 3; c++)
		  {
			  fm_note(chip, ym2610_w, 0, c, 0x269 + 0x20 * c);
			  fm_note(chip, ym2610_w, 2, c, 0x2a0 + 0x20 * c);
		  }
		  for (int v : { 0xf0, 0xf1, 0xf2, 0xf4, 0xf5, 0xf6 })
			  write(chip, ym2610_w, 0, 0x28, v);
		  // ADPCM-A: each channel a 16 KB block, looped by keying it again
		  write(chip, ym2610_w, 2, 0x01, 0x3f);
		  for (int c = 0; c < 6; c++)
		  {
			  write(chip, ym2610_w, 2, 0x08 + c, 0xdf);
			  write(chip, ym2610_w, 2, 0x10 + c, 0x00);
			  write(chip, ym2610_w, 2, 0x18 + c, 0x00);
			  write(chip, ym2610_w, 2, 0x20 + c, 0xff);
			  write(chip, ym2610_w, 2, 0x28 + c, 0x00);
		  }
		  write(chip, ym2610_w, 2, 0x00, 0x3f);
		  // Delta-T: the whole region, repeating
		  const int regs[][2] = { { 0x11, 0xc0 }, { 0x12, 0x00 }, { 0x13, 0x00 }, { 0x14, 0xff }, { 0x15, 0x00 },
			                      { 0x19, 0x00 }, { 0x1a, 0x40 }, { 0x1b, 0xff }, { 0x10, 0x90 } };
		  for (const auto &r : regs)
			  write(chip, ym2610_w, 0, r[0], r[1]);
	  }, 1 },
	{ "YM2612", ym2612_bench, 6, nullptr,
	  [](running_device *chip) {
		  write(chip, ym2612_w, 0, 0x22, 0x0b);   // LFO on
		  for (int c = 0; c < 3; c++)
		  {
			  fm_note(chip, ym2612_w, 0, c, 0x269 + 0x20 * c);
			  fm_note(chip, ym2612_w, 2, c, 0x2a0 + 0x20 * c);
			  write(chip, ym2612_w, 0, 0xb4 + c, 0xc7), write(chip, ym2612_w, 2, 0xb4 + c, 0xf7);   // AMS/PMS
		  }
		  for (int v : { 0xf0, 0xf1, 0xf2, 0xf4, 0xf5, 0xf6 })
			  write(chip, ym2612_w, 0, 0x28, v);
	  }, 0 },
};
const double goal[] = { 300, 80, 100 };
// clang-format on

} // namespace

int main()
{
	scoped_options options(sound_test_options);
	std::printf("OPN chips, %d emulated s, best of 3 alternating rounds\n", SECONDS);
	return run_chip_table("bench/opnchips", cases, goal, sizeof(cases) / sizeof(cases[0]), SECONDS);
}
