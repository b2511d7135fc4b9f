// Rendering cost of the SCSP, the AICA and the PlayStation SPU with every
// voice playing (and the effect DSPs running a program of 16 steps): each
// chip alone on a machine whose sound core pulls its stream 50 times per
// emulated second, in emulated seconds per second of this thread's
// processor time; against a plain loop in the same run that adds the same
// number of voice samples (voices x 44,100 x seconds) from a table into a
// buffer per 1/50 s. Prints both rates and their ratio.
#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/sound/aica.h"
#include "emu/sound/psx.h"
#include "emu/sound/scsp.h"
#include "emu/streams.h"
#include "soundtest.h"
#include "testmachine.h"
#include "chipbench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// Emulated seconds for each timed run; the chip and the plain loop get the same value, so their
// rates compare directly.
const int SECONDS = 10;

const scsp_interface scsp_intf = { 0, nullptr };
const aica_interface aica_intf = { 1, 0, nullptr };
// The interface takes the address of a pointer to RAM and not the array itself, hence the separate
// pointer variable, which must live as long as the interface.
uint32_t psx_ram[0x1000];
uint32_t *psx_ram_pointer = psx_ram;
const psx_spu_interface spu_intf = { &psx_ram_pointer, nullptr, nullptr, nullptr };

MCONFIG_START(scsp_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_SCSP, 0)
	MCONFIG_SOUND_CONFIG(scsp_intf)
MCONFIG_END
MCONFIG_START(aica_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_AICA, 0)
	MCONFIG_SOUND_CONFIG(aica_intf)
MCONFIG_END
MCONFIG_START(spu_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_PSXSPU, 0)
	MCONFIG_SOUND_CONFIG(spu_intf)
MCONFIG_END

void fill_region(running_machine *machine, uint32_t length)
{
	// The region carries the same tag, "chip", as the sound device in the configurations above;
	// rename them together.
	uint8_t *base = memory_region_alloc(machine, "chip", length, 0)->base;
	for (uint32_t i = 0; i < length; i++)
		base[i] = pseudo_random_byte(i);
}

// Takes the register's byte address and halves it to a 16-bit word offset: voice 1's pitch at 0x30
// becomes word 0x18. The full mask replaces the whole word.
void scsp_reg(running_device *chip, uint32_t address, uint16_t value)
{
	scsp_w(chip, address / 2, value, 0xffff);
}
void aica_reg(running_device *chip, uint32_t address, uint16_t value)
{
	aica_w(chip, address / 2, value, 0xffff);
}

// clang-format off
const chip_case cases[] = {
	{ "SCSP", scsp_bench, 32, [](running_machine *machine) { fill_region(machine, 0x80000); },
	  [](running_device *chip) {
		  for (int s = 0; s < 32; s++)
		  {
			  const uint32_t base = uint32_t(s) * 0x20;
			  // The cast keeps 16 bits, so voice 16 (0x10000) starts at 0 like voice 0: the 32
			  // voices share 16 start addresses.
			  scsp_reg(chip, base + 2, uint16_t(s * 0x1000));
			  scsp_reg(chip, base + 4, 0x10);
			  scsp_reg(chip, base + 6, 0x7000);
			  scsp_reg(chip, base + 8, uint16_t(31 | 4 << 6));
			  scsp_reg(chip, base + 10, uint16_t(4 << 10 | 10 << 5 | 8));
			  scsp_reg(chip, base + 12, uint16_t(s * 4));
			  scsp_reg(chip, base + 14, uint16_t(s % 4 == 0 ? (8 << 12 | 1 << 6 | 2) : 0));
			  // The octave sits from bit 11 up; s * 20 reaches at most 620, so it never spills
			  // into it.
			  scsp_reg(chip, base + 16, uint16_t((s & 3) << 11 | s * 20));
			  scsp_reg(chip, base + 18, uint16_t(20 << 10 | 2 << 5 | 1 << 3 | 2));
			  scsp_reg(chip, base + 20, uint16_t((s & 15) << 3 | 4));
			  scsp_reg(chip, base + 22, uint16_t(6 << 13 | (s & 31) << 8 | 4 << 5 | (s & 31)));
			  // Offset 0 goes last because its 0x1800 bits key the voice on, when pitch, envelope
			  // and levels must already be in place. Odd voices add 0x10 for 8-bit samples.
			  scsp_reg(chip, base, uint16_t(0x1800 | 0x20 | ((s & 1) ? 0x10 : 0)));
		  }
		  for (int step = 0; step < 16; step++)
		  {
			  // Four words make one DSP step. Step 3 gives 0x0383, 0xa8c0, 0x7300 and 0x060c; the
			  // 0x6000 bits are set in odd steps only.
			  const uint16_t words[4] = { uint16_t(step << 8 | 0x80 | step), uint16_t(0xa000 | (0x20 + step) << 6),
				                          uint16_t(0x1000 | (step & 15) << 8 | ((step & 1) ? 0x6000 : 0)),
				                          uint16_t(step << 9 | (step & 31) << 2) };
			  for (int k = 0; k < 4; k++)
				  scsp_reg(chip, 0x800 + uint32_t(step * 8 + k * 2), words[k]);
		  }
		  scsp_reg(chip, 0xbf0, 0);
	  } },
	{ "AICA", aica_bench, 64, [](running_machine *machine) { fill_region(machine, 0x200000); },
	  [](running_device *chip) {
		  for (int s = 0; s < 64; s++)
		  {
			  const uint32_t base = uint32_t(s) * 0x80;
			  aica_reg(chip, base + 0x04, uint16_t(s * 0x800));
			  aica_reg(chip, base + 0x08, 0x10);
			  aica_reg(chip, base + 0x0c, 0x7000);
			  aica_reg(chip, base + 0x10, uint16_t(31 | 4 << 6));
			  aica_reg(chip, base + 0x14, uint16_t(4 << 10 | 10 << 5 | 8));
			  aica_reg(chip, base + 0x18, uint16_t((s & 3) << 11 | s * 10));
			  aica_reg(chip, base + 0x1c, uint16_t(20 << 10 | 2 << 5 | 1 << 3 | 2));
			  aica_reg(chip, base + 0x20, uint16_t(8 << 4 | (s & 15)));
			  aica_reg(chip, base + 0x24, uint16_t(12 << 8 | (s & 31)));
			  aica_reg(chip, base + 0x28, uint16_t(s << 8));
			  // Key-on again comes last. The remainder by 3 cycles the sample format, so voices 0,
			  // 1 and 2 write 0xc200, 0xc280 and 0xc300.
			  aica_reg(chip, base, uint16_t(0xc000 | 0x200 | (s % 3) << 7));
		  }
		  for (int step = 0; step < 16; step++)
		  {
			  const uint16_t words[4] = { uint16_t(step << 9 | 0x100 | step << 1), uint16_t(0xa000 | (0x20 + step) << 7),
				                          uint16_t(0x1000 | (step & 15) << 8 | ((step & 1) ? 0x6000 : 0)),
				                          uint16_t((step & 31) << 9) };
			  // Program words lie 4 bytes apart here, against 2 on the SCSP, so a step takes 16
			  // bytes and the last word lands at 0x34fc.
			  for (int k = 0; k < 4; k++)
				  aica_reg(chip, 0x3400 + uint32_t(step * 16 + k * 4), words[k]);
		  }
		  aica_reg(chip, 0x3bfe, 0);
	  } },
	{ "SPU", spu_bench, 24, nullptr,
	  [](running_device *chip) {
		  // blocks of random nibbles, every 16th with end and repeat back to the first
		  psx_spu_w(chip, 105, 0, 0xffff0000);
		  for (uint32_t word = 0; word < 0x8000; word++)
		  {
			  uint16_t value = uint16_t(pseudo_random_byte(word) << 8 | pseudo_random_byte(word + 7));
			  // The first of a block's eight halfwords is its header and can't be random, or stray
			  // end flags would stop voices. Word 0 gives 0x0404 (loop start), word 8 gives 0x0014
			  // and word 0x78 gives 0x0304 (end and repeat).
			  if ((word & 7) == 0)
				  value = uint16_t(((word & 0x7f) == 0 ? 0x0400 : (word & 0x7f) == 0x78 ? 0x0300 : 0) |
				                   ((word >> 3) % 5) << 4 | 4);
			  psx_spu_w(chip, 106, value, 0x0000ffff);
		  }
		  for (int v = 0; v < 24; v++)
		  {
			  psx_spu_w(chip, offs_t(v * 4), 0x20002000, 0xffffffff);
			  // Start addresses count 8-byte units, so 0x20 is 256 bytes, exactly one 16-block
			  // loop for each voice. The low half is the pitch, from 0x0800 to 0x1380, where
			  // 0x1000 plays at 44,100 Hz.
			  psx_spu_w(chip, offs_t(v * 4 + 1), uint32_t(v * 0x20) << 16 | uint32_t(0x0800 + v * 0x80), 0xffffffff);
		  }
		  // One key-on bit for each of the 24 voices, written once their samples, volumes, pitches
		  // and start addresses are set.
		  psx_spu_w(chip, 98, 0xffffff, 0xffffffff);
	  } },
};
// clang-format on

} // namespace

int main()
{
	scoped_options options(sound_test_options);
	std::printf("DSP-driven chips with every voice on, %d emulated s, best of 3 alternating rounds\n", SECONDS);
	std::printf("  %-6s %6s %7s %16s %16s %8s\n", "chip", "voices", "peak", "chip emu s/s", "plain emu s/s", "ratio");
	int64_t checksum = 0;
	for (const chip_case &c : cases)
	{
		double chip = 0, plain = 0;
		int rate = 0, peak = 0;
		for (int round = 0; round < 3; round++)
		{
			// The chip runs first in each round because it fills in the rate that the plain loop
			// needs.
			chip = std::max(chip, run_chip(c, "bench/dspchips", SECONDS, &rate, &peak));
			plain = std::max(plain, run_plain(c.voices, rate, SECONDS, &checksum));
		}
		// The ratio is how many times slower the chip is: 50 against 2000 emulated seconds per
		// second prints 40.00.
		std::printf("  %-6s %6d %7d %16.1f %16.1f %8.2f\n", c.name, c.voices, peak, chip, plain, plain / chip);
	}
	// Printing the sum keeps the plain loop's additions from being optimised away.
	std::printf("  (checksum %lld)\n", static_cast<long long>(checksum));
	return 0;
}
