// Rendering cost of the ADPCM, PCM and wavetable chips with every voice
// playing: each chip alone on a machine whose sound core pulls its stream
// 50 times per emulated second, in emulated seconds per second of this
// thread's processor time; against a plain loop in the same run that adds
// the same number of voice samples (voices x rate x seconds) from a table
// into a buffer per 1/50 s. Prints both rates and their ratio.
#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/sound/es5503.h"
#include "emu/sound/msm5205.h"
#include "emu/sound/okim6258.h"
#include "emu/sound/okim6295.h"
#include "emu/sound/qsound.h"
#include "emu/sound/rf5c68.h"
#include "emu/streams.h"
#include "soundtest.h"
#include "testmachine.h"
#include "chipbench.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

const int SECONDS = 30;

/* ----- the chips ----- */

const okim6295_interface oki_pin7 = { 1 };
// Called through msm5205_master for each new sample, which is why the MSM5205 case below has an
// empty start routine.
void msm5205_feed(running_device *device)
{
	// The step visits all 16 nibbles before it repeats (0, 3, 2, 13, 4, 7, ...), so the decoder
	// never sits on one code. The state is static and carries over from one round to the next.
	static int code;
	msm5205_data_w(device, (code = (code * 5 + 3) & 15));
}
const msm5205_interface msm5205_master = { msm5205_feed, MSM5205_S48_4B };
const okim6258_interface oki6258_intf = { FOSC_DIV_BY_512, TYPE_4BITS, OUTPUT_12BITS };
uint8_t doc_ram[0x20000];
const es5503_interface doc_intf = { nullptr, nullptr, doc_ram };

MCONFIG_START(okim6295_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_OKIM6295, 1056000)
	MCONFIG_SOUND_CONFIG(oki_pin7)
MCONFIG_END
MCONFIG_START(msm5205_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_MSM5205, 384000)
	MCONFIG_SOUND_CONFIG(msm5205_master)
MCONFIG_END
MCONFIG_START(okim6258_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_OKIM6258, 4000000)
	MCONFIG_SOUND_CONFIG(oki6258_intf)
MCONFIG_END
MCONFIG_START(qsound_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_QSOUND, 4000000)
MCONFIG_END
MCONFIG_START(rf5c68_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_RF5C68, 12500000)
MCONFIG_END
MCONFIG_START(es5503_bench)
	MCONFIG_SOUND_ADD("chip", SOUND_ES5503, 7159090)
	MCONFIG_SOUND_CONFIG(doc_intf)
MCONFIG_END

void fill_region(running_machine *machine, uint32_t length, const std::function<void(uint8_t *)> &fill)
{
	// The region has the same tag as the sound device in the configurations above, which is how
	// the chip finds its samples.
	uint8_t *base = memory_region_alloc(machine, "chip", length, 0)->base;
	// Noise goes in first, so that fill can lay a header over it; the other order would destroy
	// the header.
	for (uint32_t i = 0; i < length; i++)
		base[i] = pseudo_random_byte(i);
	fill(base);
}

void qsound_reg(running_device *chip, int reg, int value)
{
	// The two data bytes go first: the write to offset 2 names the register and applies them.
	qsound_w(chip, 0, uint8_t(value >> 8));
	qsound_w(chip, 1, uint8_t(value));
	qsound_w(chip, 2, uint8_t(reg));
}

// clang-format off
const chip_case cases[] = {
	{ "MSM6295", okim6295_bench, 4,
	  [](running_machine *machine) {
		  fill_region(machine, 0x40000, [](uint8_t *rom) {
			  // Entry 1 of the phrase table, 8 bytes in. At 1056000 / 132 = 8000 samples/s its
			  // 0x3fc00 bytes, two samples each, last about 65 s, longer than a run.
			  const uint8_t entry[8] = { 0x00, 0x04, 0x00, 0x03, 0xff, 0xff, 0, 0 };   // 0x400-0x3FFFF
			  std::memcpy(rom + 8, entry, sizeof(entry));
		  });
	  },
	  [](running_device *chip) {
		  for (int v = 0; v < 4; v++)
		  {
			  // Phrase 1, then the voice bit in the high nibble with no attenuation. For v = 3 the
			  // second byte is 0x80, still read as a voice because a phrase byte came before it.
			  okim6295_w(chip, 0, 0x81);
			  okim6295_w(chip, 0, uint8_t(0x10 << v));
		  }
	  } },
	{ "MSM5205", msm5205_bench, 1, nullptr, [](running_device *) {} },
	{ "MSM6258", okim6258_bench, 1, nullptr,
	  [](running_device *chip) {
		  okim6258_ctrl_w(chip, 0, 0x02);
		  okim6258_data_w(chip, 0, 0x3a);
	  } },
	{ "Q-Sound", qsound_bench, 16,
	  [](running_machine *machine) { fill_region(machine, 0x100000, [](uint8_t *) {}); },
	  [](running_device *chip) {
		  for (int ch = 0; ch < 16; ch++)
		  {
			  // Register 0 of a channel sets the bank of the next one, so channel 0 uses register
			  // 0x78. Sixteen banks of 64 KB fill the 0x100000 region.
			  qsound_reg(chip, ((ch + 15) & 15) * 8, ch);   // the bank of channel ch
			  qsound_reg(chip, ch * 8 + 1, 0x0000);
			  // At 0xf000 the channel goes back by the loop length 0x8000, to 0x7000, and so never
			  // ends.
			  qsound_reg(chip, ch * 8 + 5, 0xf000);
			  qsound_reg(chip, ch * 8 + 4, 0x8000);
			  qsound_reg(chip, ch * 8 + 2, 0x0c00 + ch * 0x40);
			  qsound_reg(chip, 0x80 + ch, 0x10 + ch * 2);
			  // The volume comes last, as a nonzero value keys the channel on.
			  qsound_reg(chip, ch * 8 + 6, 0x2000);
		  }
	  } },
	{ "RF5C68", rf5c68_bench, 8, nullptr,
	  [](running_device *chip) {
		  for (int bank = 0; bank < 16; bank++)
		  {
			  rf5c68_w(chip, 7, uint8_t(bank));
			  // Clearing bit 0 keeps out 0xff, the chip's loop marker.
			  for (offs_t a = 0; a < 0x1000; a++)
				  rf5c68_mem_w(chip, a, uint8_t(pseudo_random_byte(a + bank * 0x1000u) & 0xfe));
		  }
		  for (int ch = 0; ch < 8; ch++)
		  {
			  rf5c68_w(chip, 7, uint8_t(0xc0 | ch));
			  // The step is 0x0600 + ch * 0x100, where 0x0800 is one byte per output sample;
			  // starts lie 0x2000 apart.
			  const uint8_t regs[7] = { 0xc0, 0x5a, 0x00, uint8_t(0x06 + ch), 0x00, 0x00, uint8_t(ch * 0x20) };
			  for (offs_t r = 0; r < 7; r++)
				  rf5c68_w(chip, r, regs[r]);
		  }
		  // A clear bit enables a channel, so 0x00 starts all eight, after their registers are
		  // set.
		  rf5c68_w(chip, 8, 0x00);
	  } },
	{ "ES5503", es5503_bench, 32,
	  [](running_machine *) {
		  // A zero byte would halt an oscillator, so bit 0 is set in each.
		  for (uint32_t i = 0; i < sizeof(doc_ram); i++)
			  doc_ram[i] = uint8_t(pseudo_random_byte(i) | 1);
	  },
	  [](running_device *chip) {
		  // The count less one sits above bit 0: 0x3e >> 1 = 31, for 32 oscillators.
		  es5503_w(chip, 0xe1, 0x3e);
		  for (int osc = 0; osc < 32; osc++)
		  {
			  es5503_w(chip, offs_t(0x00 + osc), uint8_t(0x40 + osc));
			  es5503_w(chip, offs_t(0x20 + osc), 0x01);
			  es5503_w(chip, offs_t(0x40 + osc), 0x80);
			  es5503_w(chip, offs_t(0x80 + osc), uint8_t(osc << 3));
			  // Table sizes run from 256 bytes to 32 KB: oscillator 5 gets 0x2b, 8 KB.
			  es5503_w(chip, offs_t(0xc0 + osc), uint8_t((osc & 7) << 3 | 3));
			  // Written last, since the clear halt bit sets the oscillator going.
			  es5503_w(chip, offs_t(0xa0 + osc), uint8_t((osc & 1) << 4));   // free run
		  }
	  } },
};
// clang-format on

} // namespace

int main()
{
	scoped_options options(sound_test_options);
	std::printf("sample-playing chips with every voice on, %d emulated s, best of 3 alternating rounds\n", SECONDS);
	std::printf("  %-8s %7s %6s %7s %16s %16s %8s\n", "chip", "rate", "voices", "peak", "chip emu s/s",
	            "plain emu s/s", "ratio");
	int64_t checksum = 0;
	for (const chip_case &c : cases)
	{
		double chip = 0, plain = 0;
		int rate = 0, peak = 0;
		for (int round = 0; round < 3; round++)
		{
			const double a = run_chip(c, "bench/samplechips", SECONDS, &rate, &peak);
			// Needs the rate that run_chip has just stored.
			const double b = run_plain(c.voices, rate, SECONDS, &checksum);
			if (a > chip)
				chip = a;
			if (b > plain)
				plain = b;
		}
		// A ratio of 4 means the chip takes four times as long as the plain loop.
		std::printf("  %-8s %7d %6d %7d %16.1f %16.1f %8.2f\n", c.name, rate, c.voices, peak, chip, plain, plain / chip);
	}
	std::printf("  (checksum %lld)\n", static_cast<long long>(checksum));
	return 0;
}
