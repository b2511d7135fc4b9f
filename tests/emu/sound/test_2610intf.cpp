// The YM2610 and YM2610B devices: the sounding channels and the YM2610B
// warning, the banks, the end flags of both ADPCM units and their control,
// Delta-T playback from ROM, a state saved with every unit playing, and
// random register traffic over 256-byte sample memories set between guard
// bytes.
#include "emu/sound/2610intf.h"

#include "chiptest.h"
#include "opntest.h"
#include "emu/sound.h"
#include "emu/sound/2608intf.h"
#include "emu/sound/fm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

MCONFIG_START(ym2610_config)
	MCONFIG_SOUND_ADD("ym", SOUND_YM2610, 8000000)
	MCONFIG_SOUND_ADD("ymb", SOUND_YM2610B, 8000000)
	MCONFIG_SOUND_ADD("opna", SOUND_YM2608, 8000000)
MCONFIG_END

// 256 bytes for every sample memory: ADPCM-A and Delta-T regions of both
// YM2610 kinds, the YM2608's Delta-T memory and rhythm ROM stand-in.
void regions(running_machine *machine)
{
	uint32_t seed = 1;
	for (const char *tag : { "ym", "ym.deltat", "ymb", "ymb.deltat", "opna" })
	{
		uint8_t *base = memory_region_alloc(machine, tag, 256, 0)->base;
		for (int i = 0; i < 256; i++)
			base[i] = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
	}
}

struct ym2610_fixture : chip_test
{
	running_device *ym = nullptr, *ymb = nullptr;
	void SetUp() override
	{
		start(ym2610_config, regions);
		ym = device("ym");
		ymb = device("ymb");
	}
	void reg(running_device *d, int bank, int r, int v)
	{
		ym2610_w(d, offs_t(bank * 2), uint8_t(r));
		ym2610_w(d, offs_t(bank * 2 + 1), uint8_t(v));
	}
	std::vector<int> fm_left(running_device *d, int count) { return fm_stream_samples(*run, d, count); }
	// A sustained note on channel c of a bank (0-2).
	void note(running_device *d, int bank, int c)
	{
		for (int op = 0; op < 16; op += 4)
		{
			reg(d, bank, 0x30 + op + c, 0x01);
			reg(d, bank, 0x40 + op + c, op == 12 ? 0x00 : 0x7f);
			reg(d, bank, 0x50 + op + c, 0x1f);
			reg(d, bank, 0x80 + op + c, 0x0f);
		}
		reg(d, bank, 0xb0 + c, 0x07);
		reg(d, bank, 0xa4 + c, 0x22);
		reg(d, bank, 0xa0 + c, 0x69);
	}
	static int peak(const std::vector<int> &v)
	{
		int p = 0;
		for (int s : v)
			p = std::max(p, std::abs(s));
		return p;
	}
};

TEST_F(ym2610_fixture, Identity)
{
	expect_chip_identity(SOUND_YM2610, "YM2610", "Yamaha FM", "1.0", "src/emu/sound/2610intf");
	expect_chip_identity(SOUND_YM2610B, "YM2610B", "Yamaha FM", "1.0", "src/emu/sound/2610intf");
	EXPECT_EQ(ym2610_chip_of(ym)->adpcma_rom, ym->region->base);
	EXPECT_EQ(ym2610_chip_of(ym)->deltat.sample_memory, memory_region_base(run->tm, "ym.deltat"));
	EXPECT_EQ(ym2610_chip_of(ym)->OPN.ST.irqmask, 0x03);
}

// Regions replaced after start (a cartridge load) are taken by the next
// reset; without "<tag>.deltat" the Delta-T unit reads the ADPCM-A region.
TEST_F(ym2610_fixture, ResetTakesTheRegionsAsTheyAreNow)
{
	memory_region_release(run->tm, "ym");
	memory_region_release(run->tm, "ym.deltat");
	region_info *adpcma = memory_region_alloc(run->tm, "ym", 512, 0);
	device_call_reset(ym);
	EXPECT_EQ(ym2610_chip_of(ym)->adpcma_rom, adpcma->base);
	EXPECT_EQ(ym2610_chip_of(ym)->adpcma_rom_size, 512u);
	EXPECT_EQ(ym2610_chip_of(ym)->deltat.sample_memory, adpcma->base);
	EXPECT_EQ(ym2610_chip_of(ym)->deltat.sample_memory_size, 512u);
	region_info *deltat = memory_region_alloc(run->tm, "ym.deltat", 1024, 0);
	device_call_reset(ym);
	EXPECT_EQ(ym2610_chip_of(ym)->deltat.sample_memory, deltat->base);
	EXPECT_EQ(ym2610_chip_of(ym)->deltat.sample_memory_size, 1024u);
}

TEST_F(ym2610_fixture, ChannelOneOnlyOnTheB)
{
	const std::string warning = "is playing,Check whether the type of the chip is YM2610B\n";
	for (running_device *d : { ym, ymb })
	{
		SCOPED_TRACE(d == ym ? "YM2610" : "YM2610B");
		run->tm.clear_log();
		note(d, 0, 0);
		reg(d, 0, 0x28, 0xf0);
		const int heard = peak(fm_left(d, 3000));
		if (d == ym)
			EXPECT_EQ(heard, 0);
		else
			EXPECT_GT(heard, 1000);
		// the warning once per key-on, however many updates follow
		fm_left(d, 3000);
		reg(d, 0, 0x28, 0x00);
		reg(d, 0, 0x28, 0xf0);
		fm_left(d, 3000);
		const std::string log = run->tm.log_text();
		size_t count = 0;
		for (size_t at = log.find(warning); at != std::string::npos; at = log.find(warning, at + 1))
			count++;
		EXPECT_EQ(count, d == ym ? 2u : 0u);
		reg(d, 0, 0x28, 0x00);
	}
	// channel 2 sounds on both
	note(ym, 0, 1);
	reg(ym, 0, 0x28, 0xf1);
	EXPECT_GT(peak(fm_left(ym, 3000)), 1000);
}

TEST_F(ym2610_fixture, BanksAndEndFlags)
{
	YM2610 *chip = ym2610_chip_of(ym);
	ym2610_w(ym, 2, 0x31);
	ym2610_w(ym, 1, 0x55);   // bank-0 data after a bank-1 address: ignored
	EXPECT_EQ(chip->REGS[0x31], 0);
	EXPECT_EQ(chip->REGS[0x131], 0);
	// ADPCM-A channel 0 over bytes 0-0xFE: its end flag shows on port 2
	reg(ym, 1, 0x01, 0x3f);
	reg(ym, 1, 0x08, 0xdf);
	reg(ym, 1, 0x00, 0x01);
	fm_left(ym, 2000);
	EXPECT_EQ(ym2610_r(ym, 2), 0x01);
	reg(ym, 0, 0x1c, 0x01);   // clears it and masks it
	EXPECT_EQ(ym2610_r(ym, 2), 0x00);
	reg(ym, 1, 0x00, 0x01);
	fm_left(ym, 2000);
	EXPECT_EQ(ym2610_r(ym, 2), 0x00);
	reg(ym, 0, 0x1c, 0x00);
	// Delta-T: control 1 = 0x80 plays from ROM; the end sets bit 7
	for (const auto &w : std::vector<std::pair<int, int>>{ { 0x11, 0xc0 }, { 0x12, 0 }, { 0x13, 0 }, { 0x14, 0 },
	                                                      { 0x15, 0 }, { 0x19, 0x00 }, { 0x1a, 0x80 }, { 0x1b, 0xff },
	                                                      { 0x10, 0x80 } })
		reg(ym, 0, w.first, w.second);
	EXPECT_EQ(chip->deltat.portstate, 0xa0);
	EXPECT_GT(peak(fm_left(ym, 200)), 0);
	fm_left(ym, 3000);
	EXPECT_EQ(ym2610_r(ym, 2), 0x80);
	// 0x80 to 0x1C clears bit 7 and keeps it clear through later ends
	reg(ym, 0, 0x1c, 0x80);
	EXPECT_EQ(ym2610_r(ym, 2), 0x00);
	reg(ym, 0, 0x10, 0x80);
	fm_left(ym, 3000);
	EXPECT_EQ(chip->deltat.portstate, 0);
	EXPECT_EQ(ym2610_r(ym, 2), 0x00);
	// written 0 again, the next end shows
	reg(ym, 0, 0x1c, 0x00);
	EXPECT_EQ(ym2610_r(ym, 2), 0x00);
	reg(ym, 0, 0x10, 0x80);
	fm_left(ym, 3000);
	EXPECT_EQ(ym2610_r(ym, 2), 0x80);
	// an unmapped Delta-T register is logged; the data port reads 1 at 0xFF
	reg(ym, 0, 0x17, 0x12);
	EXPECT_NE(run->tm.log_text().find("YM2610: write to unknown deltat register 17 val=12\n"), std::string::npos);
	ym2610_w(ym, 0, 0xff);
	EXPECT_EQ(ym2610_r(ym, 1), 0x01);
}

TEST_F(ym2610_fixture, SaveAndLoadWithEveryUnitPlaying)
{
	reg(ymb, 0, 0x22, 0x0c);   // LFO
	for (int c = 0; c < 3; c++)
	{
		note(ymb, 0, c);
		note(ymb, 1, c);
		reg(ymb, 0, 0xb4 + c, 0xc0 | 0x33);   // AMS and PMS
		reg(ymb, 0, 0x60 + c, 0x85);          // AM on operator 1, with a decay
	}
	for (int v : { 0xf0, 0xf1, 0xf2, 0xf4, 0xf5, 0xf6 })
		reg(ymb, 0, 0x28, v);
	reg(ymb, 1, 0x01, 0x3f);
	for (int c = 0; c < 6; c++)
		reg(ymb, 1, 0x08 + c, 0xc0 | (0x1f - c));
	reg(ymb, 1, 0x00, 0x3f);
	for (const auto &w : std::vector<std::pair<int, int>>{ { 0x11, 0xc0 }, { 0x14, 0 }, { 0x15, 0 }, { 0x19, 0x00 },
	                                                      { 0x1a, 0x20 }, { 0x1b, 0xc0 }, { 0x10, 0x90 } })
		reg(ymb, 0, w.first, w.second);
	run->run_for(ymb, 2000);
	// 10,000 samples at 111,111 Hz
	const chip_samples first = run->expect_replay_after_load(opts, ymb, 90000 + 100, [&] {
		reg(ymb, 0, 0x28, 0x00);
		reg(ymb, 0, 0x22, 0x00);
		reg(ymb, 1, 0xa0, 0x10);
		reg(ymb, 1, 0x00, 0xbf);
		reg(ymb, 0, 0x10, 0x01);
		reg(ymb, 0, 0x1b, 0x10);
	});
	ASSERT_GE(first.size(), 3u);
	EXPECT_GE(first[1].size(), 10000u);
	EXPECT_GT(peak(first[1]), 1000);
}

// A decoded ADPCM-A sum outside 0..2047 keeps every bit above 11 set, so a
// sample of -3000 stays -3000: a state that holds one loads.
TEST_F(ym2610_fixture, StateWithAWideNegativeAdpcmASampleLoads)
{
	YM2610 *chip = ym2610_chip_of(ym);
	chip->adpcm[0].adpcm_acc = -3000;
	run->expect_replay_after_load(opts, ym, 1000, [&] { chip->adpcm[0].adpcm_acc = 0; });
	EXPECT_EQ(chip->adpcm[0].adpcm_acc, -3000);
}

// Random register traffic, the ADPCM registers favoured: every FM-stream
// sample stays a 16-bit value and every SSG one within its three channels, the YM2610s' sample ROMs keep their bytes, and nothing is
// written past the end or before the start of a sample memory (each is moved
// between guard bytes for the run).
TEST_F(ym2610_fixture, RandomRegistersStayInsideTheMemories)
{
	test_random rng(0x2610);
	running_device *opna = device("opna");
	struct guarded
	{
		std::vector<uint8_t> bytes, was;
		uint8_t *inside(const uint8_t *from, uint32_t size)
		{
			was.assign(from, from + size);
			bytes.assign(size + 128, 0xa5);
			std::copy(was.begin(), was.end(), bytes.begin() + 64);
			return bytes.data() + 64;
		}
		bool guards_kept() const
		{
			return std::all_of(bytes.begin(), bytes.begin() + 64, [](uint8_t b) { return b == 0xa5; }) &&
			       std::all_of(bytes.end() - 64, bytes.end(), [](uint8_t b) { return b == 0xa5; });
		}
		bool unchanged() const { return std::equal(was.begin(), was.end(), bytes.begin() + 64); }
	};
	guarded roms[2], deltat[3];
	YM2610 *chips[3] = { ym2610_chip_of(ym), ym2610_chip_of(ymb), ym2608_chip_of(opna) };
	for (int i = 0; i < 3; i++)
	{
		ymdeltat_unit &dt = chips[i]->deltat;
		ASSERT_EQ(dt.sample_memory_size, 256u);
		dt.sample_memory = deltat[i].inside(dt.sample_memory, dt.sample_memory_size);
		if (i < 2)
		{
			ASSERT_EQ(chips[i]->adpcma_rom_size, 256u);
			chips[i]->adpcma_rom = roms[i].inside(chips[i]->adpcma_rom, chips[i]->adpcma_rom_size);
		}
	}
	int loudest = 0;
	for (int round = 0; round < 300; round++)
	{
		for (int i = 0; i < 40; i++)
		{
			const int port = int(rng.below(4));
			const uint8_t value = rng.byte();
			// favour the ADPCM registers: key-ons, addresses and controls
			const int r = (port & 1) ? value : int(rng.below(0x30));
			for (running_device *d : { ym, ymb })
				ym2610_w(d, offs_t(port), (port & 1) ? value : uint8_t(r));
			ym2608_w(opna, offs_t(port), (port & 1) ? value : uint8_t(r));
			if (rng.below(8) == 0)
			{
				for (running_device *d : { ym, ymb })
					ym2610_r(d, offs_t(rng.below(4)));
				ym2608_r(opna, offs_t(rng.below(4)));
			}
		}
		// each device's first stream is its SSG's, one output of three
		// channels; then the FM stream's outputs, 16-bit values
		for (int c = 0; c < 3; c++)
		{
			running_device *d = c == 0 ? ym : c == 1 ? ymb : opna;
			const chip_samples heard = run->run_for(d, 100);
			const size_t ssg = size_t(stream_output_count(stream_nth_of_device(d, 0)));
			ASSERT_GT(heard.size(), ssg);
			ASSERT_FALSE(heard[ssg].empty());
			for (size_t o = 0; o < heard.size(); o++)
				for (int v : heard[o])
				{
					const int top = o < ssg ? 3 * 32767 : 32767;
					ASSERT_TRUE(v >= -top - 1 && v <= top) << "device " << c << " output " << o << ", round " << round << ": " << v;
					loudest = std::max(loudest, std::abs(v));
				}
		}
	}
	EXPECT_GT(loudest, 0) << "the traffic sounded";
	for (int i = 0; i < 3; i++)
	{
		SCOPED_TRACE(i);
		EXPECT_TRUE(deltat[i].guards_kept());
		if (i < 2)
		{
			EXPECT_TRUE(deltat[i].unchanged()) << "the YM2610's Delta-T memory is a ROM";
			EXPECT_TRUE(roms[i].guards_kept());
			EXPECT_TRUE(roms[i].unchanged());
		}
		// back to the regions before the fixture ends
		chips[i]->deltat.sample_memory = memory_region_base(run->tm, i == 0 ? "ym.deltat" : i == 1 ? "ymb.deltat" : "opna");
		if (i < 2)
			chips[i]->adpcma_rom = memory_region_base(run->tm, i == 0 ? "ym" : "ymb");
	}
}

// The YM2610B and the YM2608 render the same samples in pieces of any
// length, with the LFO, SSG-EG, the 3-slot and CSM modes and, on the
// YM2610B, the ADPCM-A channels and the Delta-T unit playing.
TEST(ym2610_pieces, SameSamplesInLongAndShortPieces)
{
	scoped_options opts{ sound_test_options };
	auto traffic = [](running_device *d, int step) {
		auto reg = register_writer(d, ym2610_w);
		opn_busy_traffic(reg, 2, step);
		if (step == 0)
		{
			reg(1, 0x01, 0x3f);
			for (int c = 0; c < 6; c++)
			{
				reg(1, 0x08 + c, 0xdf);
				reg(1, 0x20 + c, 0xff);
			}
			reg(1, 0x00, 0x3f);
			for (const auto &rv : { std::pair<int, int>{ 0x12, 0 }, { 0x14, 0xff }, { 0x19, 0x00 }, { 0x1a, 0x40 },
			                        { 0x1b, 0xff }, { 0x11, 0xc0 }, { 0x10, 0x90 } })
				reg(0, rv.first, rv.second);
		}
		if (step % 7 == 4)
			reg(1, 0x00, 1 << (step % 6));
	};
	EXPECT_GT(expect_same_samples_in_any_pieces(ym2610_config, "ymb", traffic, 24, regions), 1000);
	auto opna = [](running_device *d, int step) { opn_busy_traffic(register_writer(d, ym2608_w), 2, step); };
	EXPECT_GT(expect_same_samples_in_any_pieces(ym2610_config, "opna", opna, 24, regions), 1000);
}

} // namespace
