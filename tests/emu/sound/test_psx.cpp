// The PlayStation SPU: a known ADPCM block against the test's own decoder,
// pitch, start addresses, loop-start, repeat and end flags, volumes, voice
// off, the address interrupt, the data register and DMA, the register map
// and its log lines, saved state and random traffic.
#include "emu/sound/psx.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "chiptest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

uint32_t main_ram[0x4000];
uint32_t *main_ram_pointer = main_ram;
uint32_t main_ram_size = sizeof(main_ram);
std::vector<uint32_t> irqs;
int installed_read = -1, installed_write = -1;
psx_dma_read_handler dma_read = nullptr;
psx_dma_write_handler dma_write = nullptr;

void note_irq(running_device *, uint32_t bits)
{
	irqs.push_back(bits);
}
void install_read(int channel, psx_dma_read_handler handler)
{
	installed_read = channel;
	dma_read = handler;
}
void install_write(int channel, psx_dma_write_handler handler)
{
	installed_write = channel;
	dma_write = handler;
}
const psx_spu_interface spu_intf = { &main_ram_pointer, &main_ram_size, note_irq, install_read, install_write };

MCONFIG_START(psx_config)
	MCONFIG_SOUND_ADD("spu", SOUND_PSXSPU, 0)
	MCONFIG_SOUND_CONFIG(spu_intf)
MCONFIG_END

// The filter pairs, written out again from the chip's documentation.
const int c0_table[5] = { 0, 60, 115, 98, 122 };
const int c1_table[5] = { 0, 0, -52, -55, -60 };

// A block: header then 7 words of 4 nibbles, lowest first.
std::vector<uint16_t> make_block(int shift, int filter, int flags, const int (&nibbles)[28])
{
	std::vector<uint16_t> block{ uint16_t(flags << 8 | filter << 4 | shift) };
	for (int w = 0; w < 7; w++)
	{
		uint16_t word = 0;
		for (int n = 0; n < 4; n++)
			word = uint16_t(word | (nibbles[w * 4 + n] & 15) << (4 * n));
		block.push_back(word);
	}
	return block;
}

// The test's own decoder: 16-bit wrap, not clamped.
std::vector<int> decode(int shift, int filter, const int (&nibbles)[28], int &s1, int &s2)
{
	std::vector<int> out;
	for (int n : nibbles)
	{
		int t = (n & 15) << 12;
		if (t & 0x8000)
			t -= 0x10000;
		t >>= shift;
		const int sample = int16_t(((c0_table[filter] * s1) >> 6) + ((c1_table[filter] * s2) >> 6) + t);
		out.push_back(sample);
		s2 = s1;
		s1 = sample;
	}
	return out;
}

const int ramp[28] = { 7, 7, 7, 1, 0, 15, 8, 3, 5, 7, 2, 0, 9, 12, 4, 4, 6, 1, 0, 0, 14, 13, 7, 7, 7, 3, 2, 1 };

struct psx_fixture : chip_test
{
	running_device *spu = nullptr;

	void SetUp() override
	{
		irqs.clear();
		installed_read = installed_write = -1;
		std::memset(main_ram, 0, sizeof(main_ram));
		start(psx_config);
		spu = device("spu");
	}
	void w(offs_t offset, uint32_t data, uint32_t mask = 0xffffffff) { psx_spu_w(spu, offset, data, mask); }
	uint32_t r(offs_t offset) { return psx_spu_r(spu, offset, 0xffffffff); }
	// Writes words through the transfer address and the data register.
	void poke(uint32_t word_address, const std::vector<uint16_t> &words)
	{
		w(105, (word_address / 4) << 16, 0xffff0000);
		for (uint16_t v : words)
			w(106, v, 0x0000ffff);
	}
	void voice(int v, uint16_t left, uint16_t right, uint16_t pitch, uint16_t address)
	{
		w(offs_t(v * 4 + 0), uint32_t(right) << 16 | left);
		w(offs_t(v * 4 + 1), uint32_t(address) << 16 | pitch);
	}
	chip_samples samples(int count) { return run->run_samples(spu, count); }
};

TEST_F(psx_fixture, Identity)
{
	expect_chip_identity(psx_spu_get_info, "SPU", "Sony custom", "1.0", "src/emu/sound/psx.cpp");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(spu, 0)), 44100);
}

// Every filter and a few shifts over two blocks (the second continues from
// the first's last two samples), at pitch 0x1000, volume 0x3FFF (16383 /
// 16384) left and phase-inverted right.
TEST_F(psx_fixture, KnownBlocksDecode)
{
	struct { int shift, filter; } cases[] = { { 0, 0 }, { 4, 1 }, { 2, 2 }, { 8, 3 }, { 12, 4 }, { 3, 9 } };
	for (const auto &c : cases)
	{
		const int filter2 = c.filter < 5 ? (c.filter + 2) % 5 : 0;
		std::vector<uint16_t> blocks = make_block(c.shift, c.filter, 0, ramp);
		const std::vector<uint16_t> second = make_block(c.shift, filter2, 1, ramp);
		blocks.insert(blocks.end(), second.begin(), second.end());
		poke(0x400, blocks);
		voice(0, 0x3fff, 0x4000 | 0x2000, 0x1000, 0x100);
		w(98, 1);
		int s1 = 0, s2 = 0;
		std::vector<int> expect = decode(c.shift, c.filter < 5 ? c.filter : 0, ramp, s1, s2);
		const std::vector<int> more = decode(c.shift, filter2, ramp, s1, s2);
		expect.insert(expect.end(), more.begin(), more.end());
		const chip_samples heard = samples(60);
		for (size_t i = 0; i < 56; i++)
		{
			EXPECT_EQ(heard[0][i], 16383 * expect[i] / 16384) << c.shift << "/" << c.filter << " at " << i;
			EXPECT_EQ(heard[1][i], -0x2000 * expect[i] / 16384) << c.shift << "/" << c.filter << " at " << i;
		}
		// flags 1: the voice ends after its block
		EXPECT_EQ(heard[0][58], 0);
	}
}

// Pitch 0x800 gives each sample twice; sweep volume 0x8005 is 640; voice
// off silences a voice and a second voice off leaves it in state 4.
TEST_F(psx_fixture, PitchVolumeAndVoiceOff)
{
	int s1 = 0, s2 = 0;
	const std::vector<int> expect = decode(0, 0, ramp, s1, s2);
	poke(0x800, make_block(0, 0, 0, ramp));
	voice(3, 0x8005, 0x0100, 0x0800, 0x200);
	w(98, 1 << 3);
	const chip_samples heard = samples(8);
	for (int i = 0; i < 8; i++)
	{
		EXPECT_EQ(heard[0][i], 640 * expect[i / 2] / 16384) << i;
		EXPECT_EQ(heard[1][i], 256 * expect[i / 2] / 16384) << i;
	}
	w(99, 1 << 3);
	EXPECT_EQ(samples(4)[0], std::vector<int>(4, 0));
	w(99, 1 << 3);
	EXPECT_EQ(r(99), 1u << 3);
	// a voice started anew plays again
	w(98, 1 << 3);
	EXPECT_EQ(samples(2)[0][1], 640 * expect[0] / 16384);
}

// Block A sets the loop start, block B (flags 3) jumps back to it: A B A B.
TEST_F(psx_fixture, LoopStartAndRepeat)
{
	int zero[28] = {};
	int ones[28];
	for (int &n : ones)
		n = 1;
	std::vector<uint16_t> blocks = make_block(0, 0, 4, ones);
	const std::vector<uint16_t> b = make_block(0, 0, 3, zero);
	blocks.insert(blocks.end(), b.begin(), b.end());
	poke(0x1000, blocks);
	voice(0, 0x3fff, 0x3fff, 0x1000, 0x400);
	w(98, 1);
	const std::vector<int> heard = samples(28 * 4 + 1)[0];
	const int one = 16383 * 0x1000 / 16384;
	for (int block = 0; block < 4; block++)
		for (int i = 0; i < 28; i++)
			ASSERT_EQ(heard[size_t(block * 28 + i)], block % 2 == 0 ? one : 0) << block << "/" << i;
	EXPECT_EQ(heard.back(), one);
}

// The address interrupt: control bit 6 with the interrupt address inside a
// fetched block.
TEST_F(psx_fixture, AddressInterrupt)
{
	poke(0x2000, make_block(0, 0, 1, ramp));
	voice(0, 0, 0, 0x1000, 0x800);
	w(105, 0x0801, 0x0000ffff);   // 8-byte unit 0x801 = word 0x2004
	w(98, 1);
	samples(2);
	EXPECT_TRUE(irqs.empty());
	w(106, 0x0040u << 16, 0xffff0000);
	w(98, 1);
	samples(2);
	EXPECT_EQ(irqs, std::vector<uint32_t>{ 0x200 });
	w(105, 0x0802, 0x0000ffff);   // word 0x2008: the next block, never fetched
	w(98, 1);
	samples(40);
	EXPECT_EQ(irqs.size(), 1u);
}

// The data register advances the transfer address by one word; DMA by two
// per 32-bit word, through the handlers installed on the first write.
TEST_F(psx_fixture, DataRegisterAndDma)
{
	EXPECT_EQ(installed_read, -1);
	w(105, 0x0010u << 16, 0xffff0000);
	EXPECT_EQ(installed_read, 4);
	EXPECT_EQ(installed_write, 4);
	EXPECT_EQ(r(105) >> 16, 0x10u);
	w(106, 0x1234, 0x0000ffff);
	EXPECT_EQ(r(105) >> 16, 0x10u);   // 0x41 words: reads back / 4
	EXPECT_EQ(r(106) & 0xffff, 0x1234u);

	main_ram[0x100] = 0xbbbbaaaa;
	main_ram[0x101] = 0xddddcccc;
	w(105, 0x0020u << 16, 0xffff0000);
	dma_write(run->tm, 0x400, 2);
	EXPECT_EQ(r(105) >> 16, 0x21u);
	w(105, 0x0020u << 16, 0xffff0000);
	dma_read(run->tm, 0x800, 2);
	EXPECT_EQ(main_ram[0x200], 0xbbbbaaaau);
	EXPECT_EQ(main_ram[0x201], 0xddddccccu);
	// the data word written first sits at word 0x40
	w(105, 0x0010u << 16, 0xffff0000);
	dma_read(run->tm, 0x0, 1);
	EXPECT_EQ(main_ram[0] & 0xffff, 0x1234u);

	// at the last word of the RAM the second half wraps to word 0
	w(105, 0xffffu << 16, 0xffff0000);
	w(106, 0, 0x0000ffff);
	w(106, 0, 0x0000ffff);
	w(106, 0, 0x0000ffff);   // transfer address 0x3FFFF
	main_ram[0] = 0x56781234;
	dma_write(run->tm, 0x0, 1);
	w(105, 0, 0xffff0000);
	dma_read(run->tm, 0x10, 1);
	EXPECT_EQ(main_ram[4] & 0xffff, 0x5678u);

	// a transfer ends at the end of the main RAM, in either direction
	const uint32_t last = sizeof(main_ram) - 4;
	main_ram[last / 4] = 0x9abc9abc;
	w(105, 0x0030u << 16, 0xffff0000);
	run->tm.clear_log();
	dma_write(run->tm, last, 0x100000);
	EXPECT_NE(run->tm.log_text().find("ends at the end of main RAM"), std::string::npos);
	w(105, 0x0030u << 16, 0xffff0000);
	main_ram[last / 4] = 0;
	dma_read(run->tm, last, 0x100000);
	EXPECT_EQ(main_ram[last / 4], 0x9abc9abcu);
	dma_read(run->tm, 0xfffffff0u, 4);
	dma_write(run->tm, 0xfffffff0u, 4);
}

TEST_F(psx_fixture, RegisterMapAndLog)
{
	psx_spu_w(spu, 2, 0x11112222, 0xffffffff);   // ADS / SR of voice 0
	w(3, 0x33334444, 0x0000ffff);               // envelope volume only
	w(3, 0x55556666, 0xffff0000);               // repeat address only
	EXPECT_EQ(r(2), 0x11112222u);
	EXPECT_EQ(r(3), 0x55554444u);
	w(100, 0xff00ff00, 0x00ff00ff);
	EXPECT_EQ(r(100), 0u);
	w(100, 0xffffffff, 0x0000ffff);
	EXPECT_EQ(r(100), 0x0000ffffu);
	w(107, 0xffffffff);
	EXPECT_EQ(r(107), 0xf800ffffu);
	w(106, 0xabcd0000, 0xffff0000);
	EXPECT_EQ(r(106) >> 16, 0xabcdu);

	run->tm.clear_log();
	w(110, 1);
	w(104, 2, 0x0000ffff);
	EXPECT_EQ(r(0), 0u);
	EXPECT_EQ(r(120), 0u);
	const std::string log = run->tm.log_text();
	EXPECT_NE(log.find("psx_spu_w( 0000006e, ffffffff, 00000001 ) 00000db8\n"), std::string::npos) << log;
	EXPECT_NE(log.find("psx_spu_w( 00000068, 0000ffff, 00000002 ) 00000da0\n"), std::string::npos) << log;
	EXPECT_NE(log.find("psx_spu_r( 00000000, ffffffff ) channel 0 reg 0\n"), std::string::npos) << log;
	EXPECT_NE(log.find("psx_spu_r( 00000078, ffffffff ) 00000de0\n"), std::string::npos) << log;

	psx_spu_delay_w(spu, 0, 0x12345678, 0x0000ffff);
	EXPECT_EQ(psx_spu_delay_r(spu, 0, 0xffffffff) & 0xffff, 0x5678u);
}

TEST_F(psx_fixture, SavedStateRestoresTheOutput)
{
	const std::vector<std::string> names = state_names(run->tm, "SPU/spu/");
	EXPECT_NE(std::find(names.begin(), names.end(), "0/chip->m_p_n_spuram"), names.end());
	test_random random(0x5b0);
	std::vector<uint16_t> data(0x4000);
	for (uint16_t &v : data)
		v = uint16_t(random.next());
	for (size_t b = 0; b < data.size(); b += 8)
		data[b] = uint16_t((data[b] & 0x04ff) | 0x0200 | ((data[b] >> 4) % 5) << 4);
	poke(0x1000, data);
	for (int v = 0; v < 24; v++)
		voice(v, uint16_t(0x0800 + v * 64), uint16_t(0x1000 - v * 64), uint16_t(0x0600 + v * 0x90),
		      uint16_t(0x400 + v * 0x20));
	w(98, 0xffffff);
	samples(300);
	run->expect_replay_after_load(opts, spu, 20000, [&] {
		w(99, 0xffffff);
		poke(0x1000, std::vector<uint16_t>(0x100, 0));
	});
}

// Random register traffic and DMA inside the test's main RAM: every voice,
// block, loop and transfer address stays inside the sound RAM.
TEST_F(psx_fixture, RandomTraffic)
{
	test_random random(0x5bd);
	for (int round = 0; round < 20000; round++)
	{
		const offs_t offset = random.below(130);
		const uint32_t mask = random.below(3) == 0 ? 0xffff0000 : random.below(2) ? 0x0000ffff : 0xffffffff;
		w(offset, random.next(), mask);
		if (random.below(16) == 0)
			w(98, random.next() & 0xffffff);
		if (random.below(64) == 0)
		{
			const uint32_t words = random.below(0x100);
			const uint32_t address = random.below(0x4000 - words) * 4;
			if (random.below(2))
				dma_write(run->tm, address, int32_t(words));
			else
				dma_read(run->tm, address, int32_t(words));
		}
		if (random.below(128) == 0)
			samples(50);
	}
	samples(3000);
}

} // namespace
