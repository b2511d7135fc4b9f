// The AICA: 16- and 8-bit slots, an ADPCM block decoded by hand with its
// loop restore, the LEA rewrite, the loop-end monitor bit, the interrupt
// clear, a zero D1R step, clipping of 64 slots, the DSP's own-step
// coefficient and its never-initialised run, timers, saved state and
// random register traffic over small sound RAMs.
#include "emu/sound/aica.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/sound/aicadsp.h"
#include "chiptest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<int> irqs;
void note_irq(running_device *, int irq)
{
	irqs.push_back(irq);
}
const aica_interface master = { 1, 0, note_irq };

MCONFIG_START(aica_config)
	MCONFIG_SOUND_ADD("aica", SOUND_AICA, 0)
	MCONFIG_SOUND_CONFIG(master)
	MCONFIG_SOUND_ADD("aica_own", SOUND_AICA, 0)
	MCONFIG_SOUND_ADD("aica_small", SOUND_AICA, 0)
MCONFIG_END

constexpr uint16_t KEY_ON = 0xc000, KEY_OFF = 0x8000, LOOP = 0x0200;

struct aica_fixture : chip_test
{
	running_device *aica = nullptr;
	uint8_t *ram = nullptr;

	void SetUp() override
	{
		irqs.clear();
		start(aica_config, [](running_machine *machine) {
			std::memset(memory_region_alloc(machine, "aica", 0x200000, 0)->base, 0, 0x200000);
			std::memset(memory_region_alloc(machine, "aica_small", 0x1801, 0)->base, 0, 0x1801);
		});
		aica = device("aica");
		ram = memory_region_base(run->tm, "aica");
	}
	void w(uint32_t address, uint16_t value, running_device *chip = nullptr)
	{
		aica_w(chip ? chip : aica, address / 2, value, 0xffff);
	}
	uint16_t r(uint32_t address) { return aica_r(aica, address / 2, 0xffff); }
	void slot_w(int slot, uint32_t offset, uint16_t value) { w(uint32_t(slot) * 0x80 + offset, value); }
	// Instant attack, no D1R (full level held in ATTACK), TL 0, DISDL 15,
	// centre: the output is (x x 4092 >> 12) / 2.
	void slot(int n, uint32_t sa, uint16_t lsa, uint16_t lea, uint16_t flags, uint16_t d1r = 0)
	{
		slot_w(n, 0x00, KEY_OFF);
		slot_w(n, 0x04, uint16_t(sa));
		slot_w(n, 0x08, lsa);
		slot_w(n, 0x0c, lea);
		slot_w(n, 0x10, uint16_t(31 | d1r << 6));
		slot_w(n, 0x14, 15 << 10);
		slot_w(n, 0x24, 15 << 8);
		slot_w(n, 0x00, uint16_t(KEY_ON | flags | (sa >> 16)));
	}
	static int heard(int x) { return ((x * 4092) >> 12) * 16384 / 4096 >> 3; }
	std::vector<int> left(int count) { return run->run_samples(aica, count)[0]; }
};

TEST_F(aica_fixture, Identity)
{
	expect_chip_identity(aica_get_info, "AICA", "Sega/Yamaha custom", "1.0.1", "src/emu/sound/aica.cpp");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(aica, 0)), 44100);
}

// 16-bit samples are little-endian words at any byte address, 8-bit ones
// plain bytes.
TEST_F(aica_fixture, PcmSamples)
{
	const uint8_t bytes[] = { 0x00, 0x10, 0x00, 0xf0, 0x34, 0x12 };
	std::memcpy(ram + 0x1000, bytes, sizeof(bytes));
	slot(0, 0x1000, 0, 2, LOOP);
	EXPECT_EQ(left(4), (std::vector<int>{ heard(0x1000), heard(-0x1000), heard(0x1000), heard(-0x1000) }));
	slot(0, 0x1000, 0, 6, LOOP | 1 << 7);
	EXPECT_EQ(left(4), (std::vector<int>{ 0, heard(0x1000), 0, heard(-0x1000) }));
	// at an odd SA a 16-bit slot reads the bytes from there, not the word below
	slot(0, 0x1001, 0, 2, LOOP);
	EXPECT_EQ(left(4), (std::vector<int>{ heard(0x0010), heard(0x34f0), heard(0x0010), heard(0x34f0) }));
}

// Nibbles 1, 3, 8, 12 from step 127: 0 + 381/8 = 47, + 889/8 = 158,
// - 127/8 = 143, - 1143/8 = 1 (rounding toward zero); the steps stay at
// the floor of 127 until scale 307 lifts the last one to 152. A loop over
// samples 2..3 restores the value and step saved at LSA.
TEST_F(aica_fixture, AdpcmBlockAndLoopRestore)
{
	const int multiplier[16] = { 1, 3, 5, 7, 9, 11, 13, 15, -1, -3, -5, -7, -9, -11, -13, -15 };
	const int scale[8] = { 230, 230, 230, 230, 307, 409, 512, 614 };
	int value = 0, step = 127;
	std::vector<int> worked{ 0 };
	for (int n : { 1, 3, 8, 12 })
	{
		value = std::clamp(value + multiplier[n] * step / 8, -32768, 32767);
		step = std::clamp((scale[n & 7] * step) >> 8, 127, 0x6000);
		worked.push_back(value);
	}
	EXPECT_EQ(worked, (std::vector<int>{ 0, 47, 158, 143, 1 }));
	EXPECT_EQ(step, 152);

	ram[0x2000] = 0x31;
	ram[0x2001] = 0xc8;
	slot(0, 0x2000, 0, 0x40, 2 << 7);
	EXPECT_EQ(left(4), (std::vector<int>{ heard(0), heard(47), heard(158), heard(143) }));
	slot(0, 0x2000, 2, 4, LOOP | 2 << 7);
	EXPECT_EQ(left(8), (std::vector<int>{ heard(0), heard(47), heard(158), heard(143),
	                                      heard(158), heard(143), heard(158), heard(143) }));
	// a loop end sets LP, which the monitor gives once
	w(0x280c, 0x0000);
	EXPECT_EQ(r(0x2810) & 0x8000, 0x8000);
	EXPECT_EQ(r(0x2810) & 0x8000, 0);

	// an ADPCM key-on with LEA below LSA rewrites LEA
	slot(1, 0x2000, 8, 4, 2 << 7);
	EXPECT_EQ(r(0x80 + 0x0c), 0xffff);
}

// LSA written above LEA under 64 looping ADPCM slots at the top pitch: each
// sample loops, restarts the decoder at LSA and moves the position up to a
// million samples on; the decoder's work per sample stays bounded (before,
// 100 ms of sound took about ten minutes) and the slots keep looping.
TEST_F(aica_fixture, AdpcmLoopRewrittenUnderAPlayingSlot)
{
	for (uint32_t i = 0; i < 0x10000; i++)
		ram[0x10000 + i] = uint8_t(i * 7);
	for (int n = 0; n < 64; n++)
	{
		slot(n, 0x10000, 0, 0x4000, LOOP | 2 << 7);
		slot_w(n, 0x18, 7 << 11 | 0x3ff);
	}
	left(20);
	for (int n = 0; n < 64; n++)
		slot_w(n, 0x08, 0xc000);
	left(4410);
	for (int n = 0; n < 64; n++)
	{
		w(0x280c, uint16_t(n << 8));
		EXPECT_EQ(r(0x2810) & 0x8000, 0x8000) << n;
		EXPECT_NE(r(uint32_t(n) * 0x80) & 0x4000, 0) << n;
	}
}

TEST_F(aica_fixture, EnvelopeAndClipping)
{
	// a zero D1R step keeps full level in ATTACK; a non-zero one decays
	for (int i = 0; i < 0x100; i += 2)
	{
		ram[0x3000 + i] = 0xff;
		ram[0x3001 + i] = 0x7f;
	}
	slot(0, 0x3000, 0, 0x40, LOOP);
	left(300);
	w(0x280c, 0x0000);
	EXPECT_EQ(r(0x2810) & 0x6000, 0);   // SGC ATTACK
	EXPECT_EQ(left(2), std::vector<int>(2, heard(0x7fff)));

	// 64 full-scale slots clip at 32767 after the shift by 3
	for (int n = 0; n < 64; n++)
		slot(n, 0x3000, 0, 0x40, LOOP);
	EXPECT_EQ(left(3), std::vector<int>(3, 32767));
	for (int n = 0; n < 64; n++)
		slot_w(n, 0x00, KEY_OFF);

	slot(2, 0x3000, 0, 0x40, LOOP, 31);
	left(300);
	w(0x280c, 0x0200);
	EXPECT_EQ(r(0x2810) & 0x6000, 0x2000 * 2);   // DECAY2 after DECAY1
}

TEST_F(aica_fixture, InterruptsAndTimers)
{
	w(0x2d04, 0);
	EXPECT_TRUE(irqs.empty());
	EXPECT_EQ(r(0x2d04), 0);
	w(0x2d04, 1);
	EXPECT_EQ(irqs, std::vector<int>{ 0 });

	irqs.clear();
	w(0x289c, 0x40);
	w(0x28a8, 0x40);
	w(0x28b0, 0x40);   // timer A level 5
	w(0x2890, 0x00fe);
	run->run_samples(aica, 2);
	EXPECT_EQ(r(0x28a0) & 0x40, 0x40);
	EXPECT_EQ(r(0x2890), 0x00ff);
	EXPECT_EQ(r(0x2d00), 5);
	EXPECT_EQ(irqs, std::vector<int>{ 1 });
	// clearing an expired timer leaves it pending again, with no call
	w(0x28a4, 0x40);
	EXPECT_EQ(r(0x28a0) & 0x40, 0x40);
	EXPECT_EQ(irqs.size(), 1u);

	// MIDI: this chip's own queue, read back through 0x2808
	w(0x2808, 0x45);
	aica_midi_in(aica, 0, 0x46);
	EXPECT_EQ(r(0x2808) & 0xff, 0x45);
	EXPECT_EQ(aica_midi_out_r(aica), 0x46);

	// a chip that is not the master leaves its timers alone
	running_device *other = device("aica_own");
	w(0x2890, 0x00fe, other);
	run->run_samples(other, 3);
	EXPECT_EQ(aica_r(other, 0x28a0 / 2, 0xffff), 0);
}

TEST(aica_dsp, OwnCoefficientAndBlankState)
{
	std::vector<uint16_t> mem(0x100000);
	aica_dsp dsp;
	std::memset(&dsp, 0, sizeof(dsp));
	dsp.ram = mem.data();
	dsp.ram_length = 0x100000;
	// never initialised: no steps; a run clears EFREG and MIXS and moves the ring
	dsp.EFREG[1] = 5;
	aica_dsp_set_sample(&dsp, 9, 1);
	aica_dsp_step(&dsp);
	EXPECT_EQ(dsp.step_count, 0);
	EXPECT_EQ(dsp.EFREG[1], 0);
	EXPECT_EQ(dsp.MIXS[1], 0);
	EXPECT_EQ(dsp.ring_counter, 0xffffffffu);

	// step 5: X = MIXS[0] << 4, Y = its own coefficient (entry 5) >> 3;
	// step 6 stores the product into EFREG[0]; IRA 0x3F in step 6 keeps
	// the input
	aica_dsp_init(&dsp);
	dsp.ram = mem.data();
	dsp.ram_length = 0x100000;
	dsp.COEF[2 * 5] = 0x4000;    // Y = 0x800
	dsp.COEF[2 * 6] = 0x7ff8;
	uint16_t *s5 = &dsp.MPRO[8 * 5], *s6 = &dsp.MPRO[8 * 6];
	s5[2] = uint16_t(1 << 15 | 1 << 13 | 0x20 << 7);
	s6[2] = uint16_t(0x3f << 7);
	s6[4] = 0x1000;               // EWT, EWA 0
	aica_dsp_start(&dsp);
	EXPECT_EQ(dsp.step_count, 7);
	aica_dsp_set_sample(&dsp, 0x1000, 0);
	aica_dsp_step(&dsp);
	EXPECT_EQ(dsp.EFREG[0], int16_t(((0x10000LL * 0x800) >> 12) >> 8));

	// ring base RBP << 10; TABLE 0 adds the ring counter: a plain write at
	// step 1 lands at 1024 x 3 + MADRS + ring counter within the ring
	aica_dsp_init(&dsp);
	dsp.ram = mem.data();
	dsp.ram_length = 0x100000;
	dsp.RBP = 3;
	dsp.MADRS[2 * 4] = 7;
	dsp.TEMP[0] = 0x55aa00;
	dsp.MPRO[8 * 1 + 4] = 0x4000;                  // MWT
	dsp.MPRO[8 * 1 + 6] = uint16_t(1 << 15 | 4 << 9);   // NOFL, MASA 4
	dsp.MPRO[8 * 0 + 4] = 0;
	aica_dsp_start(&dsp);
	aica_dsp_step(&dsp);
	EXPECT_EQ(mem[3 * 1024 + 7], 0x55aa);
}

// A mix input sums on while the program is stopped, as a saved state keeps
// it: it wraps, and a run reads its low 20 bits (0x8FF12345: INPUTS
// 0x123450, times Y 0x4000 >> 3).
TEST(aica_dsp, AMixInputWrapsAsItSums)
{
	std::vector<uint16_t> mem(0x100000);
	aica_dsp dsp;
	aica_dsp_init(&dsp);
	dsp.ram = mem.data();
	dsp.ram_length = 0x100000;
	dsp.COEF[0] = 0x4000;
	dsp.MPRO[2] = uint16_t(1 << 15 | 1 << 13 | 0x20 << 7);
	dsp.MPRO[8 + 2] = uint16_t(0x3f << 7);
	dsp.MPRO[8 + 4] = 0x1000;
	aica_dsp_start(&dsp);
	dsp.MIXS[0] = 0x7ff12345;
	aica_dsp_set_sample(&dsp, 0x10000000, 0);
	aica_dsp_step(&dsp);
	EXPECT_EQ(dsp.EFREG[0], int16_t(((0x123450LL * 0x800) >> 12) >> 8));
}

// A slot sending to a mix input while the DSP is stopped sums a full-scale
// sample every output sample, past 2^31 within a tenth of a second; the
// direct output plays on.
TEST_F(aica_fixture, AMixInputSumsOnWhileTheDspIsStopped)
{
	for (int i = 0; i < 128; i += 2)
	{
		ram[i] = 0xff;
		ram[i + 1] = 0x7f;
	}
	slot(0, 0, 0, 60, LOOP);
	slot_w(0, 0x20, 0xf0);           // IMXL 15, ISEL 0
	run->run_samples(aica, 8000);
	EXPECT_EQ(left(2), (std::vector<int>{ heard(0x7fff), heard(0x7fff) }));
}

TEST_F(aica_fixture, SavedStateRestoresTheOutput)
{
	test_random random(0xa1ca);
	for (uint32_t i = 0; i < 0x10000; i++)
		ram[i] = random.byte();
	for (int n = 0; n < 12; n++)
	{
		slot_w(n, 0x04, uint16_t(n * 0x1000));
		slot_w(n, 0x08, 0x20);
		slot_w(n, 0x0c, uint16_t(0x300 + n * 0x10));
		slot_w(n, 0x10, uint16_t((12 + n) | 6 << 6 | 3 << 11));
		slot_w(n, 0x14, uint16_t(5 << 10 | 12 << 5 | 9));
		slot_w(n, 0x18, uint16_t((n & 3) << 11 | n * 40));
		slot_w(n, 0x1c, uint16_t(24 << 10 | (n & 3) << 8 | 2 << 5 | (n & 3) << 3 | 3));
		slot_w(n, 0x20, uint16_t(9 << 4 | (n & 15)));
		slot_w(n, 0x24, uint16_t(12 << 8 | n));
		slot_w(n, 0x28, uint16_t(n * 4 << 8));
		slot_w(n, 0x00, uint16_t(KEY_ON | LOOP | (n % 4) << 7));
	}
	w(0x2000, 0x0f00);
	w(0x3000, 0x3000);
	w(0x3400 + 4, 0x8000 | 0x20 << 7 | 1 << 13);
	w(0x3400 + 8, 0x1000);
	w(0x3bfe, 0);
	run->run_samples(aica, 400);
	const chip_samples first = run->expect_replay_after_load(opts, aica, 20000, [&] {
		for (int n = 0; n < 12; n++)
			slot_w(n, 0x00, KEY_OFF);
	});
	EXPECT_NE(std::count(first[0].begin(), first[0].end(), 0), int(first[0].size()));
}

// Random traffic over every register with slots keyed on in every mode and
// the DSP running, on chips with 2 MB, an odd 6 KB region and RAM of their
// own: every fetch and DSP access stays inside the RAM.
TEST_F(aica_fixture, RandomRegisterTraffic)
{
	test_random random(0xa1ca5);
	running_device *chips[] = { aica, device("aica_own"), device("aica_small") };
	for (int round = 0; round < 8000; round++)
	{
		running_device *chip = chips[round % 3];
		const uint32_t address = random.below(0x4000) & ~1u;
		aica_w(chip, address / 2, uint16_t(random.next()), 0xffff);
		if (random.below(8) == 0)
			aica_w(chip, random.below(64) * 0x40, uint16_t(KEY_ON | (random.next() & 0x3fff)), 0xffff);
		if (random.below(64) == 0)
			aica_w(chip, 0x3bfe / 2, 0, 0xffff);
		if (random.below(32) == 0)
			run->run_samples(chip, 20);
	}
	for (running_device *chip : chips)
		run->run_samples(chip, 2000);
}

} // namespace
