// The YM2151: tables, the noise channel, the LFO test bit, timers and the
// interrupt line, the CT pins, renders of every algorithm against a model
// written here, pitch measured by sox, save states and two chips.
#include "chiptest.h"
#include "psgtest.h"

#include "emu/sound/2151intf.h"
#include "emu/sound/ym2151.h"
#include "emu/mconfig.h"
#include "emu/sound.h"

#include <cmath>
#include <functional>

namespace {

std::vector<std::pair<int64_t, int>> irq_calls;   // (time in clock cycles, state)
std::vector<int> ct_calls;
running_machine *current;

int64_t now_cycles()
{
	const attotime t = timer_current_time(current);
	return int64_t(std::llround(attotime_to_double(t) * 3579545.0));
}
void irq_w(running_device *, int state) { irq_calls.emplace_back(now_cycles(), state); }
void ct_w(running_device *, uint32_t offset, uint8_t data) { ct_calls.push_back(int(offset) << 8 | data); }
const ym2151_interface opm_intf = { irq_w, ct_w };

MCONFIG_START(opm_tokens)
	MCONFIG_SOUND_ADD("opm", SOUND_YM2151, 3579545)
	MCONFIG_SOUND_CONFIG(opm_intf)
	MCONFIG_SOUND_ADD("opm2", SOUND_YM2151, 3579545)
MCONFIG_END

// The tables from their definitions.
struct model_tables
{
	std::vector<int32_t> exp = std::vector<int32_t>(6656);
	std::vector<uint32_t> logsin = std::vector<uint32_t>(1024);
	model_tables()
	{
		for (int x = 0; x < 256; x++)
		{
			int n = int(std::floor(65536.0 / std::pow(2.0, (x + 1) / 256.0)));
			n = (n & 16) ? (n >> 5) + 1 : n >> 5;
			for (int r = 0; r < 13; r++)
			{
				exp[r * 512 + 2 * x] = (n * 4) >> r;
				exp[r * 512 + 2 * x + 1] = -((n * 4) >> r);
			}
		}
		for (int i = 0; i < 1024; i++)
		{
			const double m = std::sin((2 * i + 1) * M_PI / 1024);
			int n = int(2 * (8 * std::log2(1 / std::fabs(m)) * 32));
			n = (n & 1) ? (n >> 1) + 1 : n >> 1;
			logsin[i] = uint32_t(2 * n + (m < 0));
		}
	}
	int32_t out(uint32_t phase, uint32_t env, int32_t pm) const
	{
		const uint32_t idx = uint32_t(int32_t((phase & 0xffff0000u) + uint32_t(pm)) >> 16) & 1023;
		const uint32_t p = env * 8 + logsin[idx];
		return p >= 6656 ? 0 : exp[p];
	}
};

struct OpmTest : chip_test
{
	void SetUp() override
	{
		irq_calls.clear();
		ct_calls.clear();
		start(opm_tokens);
		current = run->tm;
		opm = device("opm");
		chip = ym2151_get_chip(opm);
	}
	void write(int reg, int value, running_device *dev = nullptr)
	{
		ym2151_w(dev ? dev : opm, 0, uint8_t(reg));
		ym2151_w(dev ? dev : opm, 1, uint8_t(value));
	}
	// Operator registers: kind 0 M1, 1 M2, 2 C1, 3 C2 of a channel.
	void op_write(int base, int ch, int kind, int value, running_device *dev = nullptr)
	{
		write(base + kind * 8 + ch, value, dev);
	}
	// A steady operator: attack at once, no decay, level tl.
	void steady(int ch, int kind, int mul, int tl, int dt1 = 0, running_device *dev = nullptr)
	{
		op_write(0x40, ch, kind, (dt1 << 4) | mul, dev);
		op_write(0x60, ch, kind, tl, dev);
		op_write(0x80, ch, kind, 0x1f, dev);
		op_write(0xa0, ch, kind, 0x00, dev);
		op_write(0xc0, ch, kind, 0x00, dev);
		op_write(0xe0, ch, kind, 0x0f, dev);
	}
	std::vector<int> left(int count) { return run->run_samples(opm, count)[0]; }

	running_device *opm = nullptr;
	YM2151 *chip = nullptr;
};

TEST_F(OpmTest, SharedTablesHoldTheirCheckValues)
{
	const int32_t *e = ym2151_exp_table();
	const uint32_t *l = ym2151_logsin_table();
	EXPECT_EQ(e[0], 8168);
	EXPECT_EQ(e[1], -8168);
	EXPECT_EQ(e[510], 4096);
	EXPECT_EQ(l[0], 4274u);
	EXPECT_EQ(l[256], 0u);
	EXPECT_EQ(l[512], 4275u);
	const model_tables t;
	for (int i = 0; i < 6656; i++)
		ASSERT_EQ(e[i], t.exp[i]) << i;
	for (int i = 0; i < 1024; i++)
		ASSERT_EQ(l[i], t.logsin[i]) << i;
}

TEST_F(OpmTest, SilentAfterResetAndNoiseOnChannelSeven)
{
	std::vector<int> out = left(200);
	EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0);
	write(0x27, 0xc7);   // channel 7: both sides, algorithm 7
	steady(7, 3, 1, 0);
	write(0x0f, 0x80 | 0x10);
	write(0x08, 0x40 | 7);   // key on C2
	out = left(2000);
	for (size_t i = 1; i < out.size(); i++)
		ASSERT_TRUE(out[i] == 2046 || out[i] == -2046) << i << " " << out[i];
	EXPECT_NE(std::count(out.begin(), out.end(), 2046), 0);
	EXPECT_NE(std::count(out.begin(), out.end(), -2046), 0);
	write(0x08, 7);          // key off with the fastest release: env reaches 1023
	op_write(0xe0, 7, 3, 0x0f);
	left(3000);
	out = left(100);
	EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0);
	EXPECT_EQ(*std::min_element(out.begin(), out.end()), 0);
}

TEST_F(OpmTest, LfoTestBitHoldsPhaseZero)
{
	write(0x18, 0xff);
	write(0x19, 0x7f);   // AMD 127
	for (int wave = 0; wave < 4; wave++)
	{
		SCOPED_TRACE(wave);
		write(0x1b, wave);
		write(0x01, 0x02);
		left(500);
		EXPECT_EQ(chip->lfo_phase, 0u);
		const uint32_t a = wave == 3 ? 0xff : 255;
		EXPECT_EQ(chip->lfa, a * 127 / 128);
		write(0x01, 0x00);
		left(500);
		EXPECT_NE(chip->lfo_phase, 0u);
	}
}

TEST_F(OpmTest, UndocumentedRegistersAreLoggedAndChangeNothing)
{
	const YM2151 before = *chip;
	write(0x1c, 0x5a);
	EXPECT_NE(run->tm.log_text().find("YM2151 Write 5a to undocumented register #1c\n"), std::string::npos);
	EXPECT_EQ(std::memcmp(&before, chip, sizeof(YM2151)), 0);
}

TEST_F(OpmTest, TimerPeriodsAndTheDeferredInterruptLine)
{
	const attoseconds_t cycle = ATTOSECONDS_PER_SECOND / 3579545;
	EXPECT_EQ(chip->timer_A_period[1023].attoseconds, cycle * 64);
	EXPECT_EQ(chip->timer_A_period[0].attoseconds, cycle * 65536);
	EXPECT_EQ(chip->timer_B_period[255].attoseconds, cycle * 1024);
	EXPECT_EQ(chip->timer_B_period[0].attoseconds, cycle * 262144);

	// timer A at 1000: 64 x 24 = 1536 cycles; B at 250: 1024 x 6 = 6144
	write(0x10, 1000 >> 2);
	write(0x11, 1000 & 3);
	write(0x12, 250);
	const int64_t t0 = now_cycles();
	write(0x14, 0x0f);
	run->run_for(opm, 1000);   // 3,579 cycles: A has run out twice, B not yet
	EXPECT_EQ(ym2151_read_status(chip), 1);
	ASSERT_EQ(irq_calls.size(), 1u);
	EXPECT_NEAR(double(irq_calls[0].first - t0), 1536.0, 2.0);
	EXPECT_EQ(irq_calls[0].second, 1);
	run->run_for(opm, 1000);
	EXPECT_EQ(ym2151_read_status(chip), 3);
	// clearing A leaves the line held by B; clearing B drops it
	write(0x14, 0x1f);
	run->run_for(opm, 1);
	EXPECT_EQ(irq_calls.size(), 1u);
	write(0x14, 0x2f);
	run->run_for(opm, 1);
	ASSERT_EQ(irq_calls.size(), 2u);
	EXPECT_EQ(irq_calls[1].second, 0);
	EXPECT_EQ(ym2151_read_status(chip) & 2, 0);
	// with the IRQ enables clear a timer sets no flag, but CSM is still asked for
	write(0x14, 0x30);
	write(0x14, 0x81);
	run->run_for(opm, 1000);
	EXPECT_EQ(ym2151_read_status(chip), 0);
	write(0x14, 0x00);
}

TEST_F(OpmTest, CtPinsReachThePortCallbackOnEveryWrite)
{
	ct_calls.clear();
	write(0x1b, 0xc1);
	write(0x1b, 0xc1);
	write(0x1b, 0x40);
	EXPECT_EQ(ct_calls, (std::vector<int>{ 3, 3, 1 }));
	EXPECT_EQ(ym2151_r(opm, 0), 0xff);   // the register address reads 0xFF
}

// One note on each algorithm against a model of the routing written from
// the signal-flow table: steady operators, the chip's phase steps.
TEST_F(OpmTest, EveryAlgorithmMatchesTheModel)
{
	const model_tables t;
	const int tls[4] = { 10, 20, 8, 0 };
	const int muls[4] = { 1, 3, 2, 1 };
	for (int alg = 0; alg < 8; alg++)
	{
		SCOPED_TRACE(alg);
		run->tm.reset();
		write(0x20, 0x40 | (alg == 0 ? 0x28 : 0x10) | alg);   // left, feedback 5 or 2
		write(0x28, 0x3a);
		for (int k = 0; k < 4; k++)
			steady(0, k, muls[k], tls[k]);
		write(0x08, 0x78);
		const std::vector<int> got = left(4096);

		uint32_t freq[4], phase[4] = { 0, 0, 0, 0 };
		for (int k = 0; k < 4; k++)
			freq[k] = chip->oper[k].freq;
		// the key-on came before the first sample; one envelope step to 0
		const uint32_t fb_shift = (alg == 0) ? 5 + 6 : 2 + 6;
		int32_t fb_prev = 0, fb_curr = 0, mem = 0;
		std::vector<int> want;
		for (int s = 0; s < 4096; s++)
		{
			const int32_t m1 = fb_prev;   // M1 as routed: one sample old
			const int32_t fb_in = fb_prev + fb_curr;
			fb_prev = fb_curr;
			const int32_t m1_routed = fb_prev;
			(void)m1;
			fb_curr = t.out(phase[0], uint32_t(tls[0] * 8), int32_t(uint32_t(fb_in) << fb_shift));
			auto op = [&](int k, int32_t in) { return t.out(phase[k], uint32_t(tls[k] * 8), int32_t(uint32_t(in) << 15)); };
			int32_t m2, c1, c2, out = 0, mem_next = 0;
			switch (alg)
			{
				case 0: c1 = op(2, m1_routed); mem_next = c1; m2 = op(1, mem); c2 = op(3, m2); out = c2; break;
				case 1: c1 = op(2, 0); mem_next = m1_routed + c1; m2 = op(1, mem); c2 = op(3, m2); out = c2; break;
				case 2: c1 = op(2, 0); mem_next = c1; m2 = op(1, mem); c2 = op(3, m1_routed + m2); out = c2; break;
				case 3: c1 = op(2, m1_routed); mem_next = c1; m2 = op(1, 0); c2 = op(3, mem + m2); out = c2; break;
				case 4: c1 = op(2, m1_routed); m2 = op(1, 0); c2 = op(3, m2); out = c1 + c2; break;
				case 5: c1 = op(2, m1_routed); m2 = op(1, mem); c2 = op(3, m1_routed); mem_next = m1_routed; out = c1 + m2 + c2; break;
				case 6: c1 = op(2, m1_routed); m2 = op(1, 0); c2 = op(3, 0); out = c1 + m2 + c2; break;
				default: c1 = op(2, 0); m2 = op(1, 0); c2 = op(3, 0); out = m1_routed + c1 + m2 + c2; break;
			}
			mem = mem_next;
			want.push_back(std::clamp(out, -32768, 32767));
			for (int k = 0; k < 4; k++)
				phase[k] += freq[k];
		}
		EXPECT_EQ(sample_checksum(got), sample_checksum(want));
		EXPECT_EQ(got, want);
	}
}

TEST_F(OpmTest, KeyCode4AIsConcertA)
{
	write(0x20, 0xc7);
	write(0x28, 0x4a);
	steady(0, 3, 1, 0);
	write(0x08, 0x40);
	const int rate = 3579545 / 64;
	EXPECT_EQ(rate, 55930);
	const std::vector<int> tone = left(rate);
	const double f = sox_frequency(tone, rate);
	EXPECT_NEAR(f, 440.0, 440.0 * 0.005);
}

TEST_F(OpmTest, ASaveStateMidNoteReplaysTheSamples)
{
	write(0x20, 0xfc);   // algorithm 4, feedback 7
	write(0x28, 0x42);
	write(0x38, 0x33);
	write(0x18, 0xc0);
	write(0x19, 0xff);
	write(0x1b, 0x02);
	for (int k = 0; k < 4; k++)
	{
		op_write(0x40, 0, k, 0x10 * k + k + 1);
		op_write(0x60, 0, k, 10 * k);
		op_write(0x80, 0, k, 0x0c);
		op_write(0xa0, 0, k, 0x85);
		op_write(0xc0, 0, k, 0x43);
		op_write(0xe0, 0, k, 0x37);
	}
	write(0x08, 0x78);
	run->run_for(opm, 20000);
	run->expect_replay_after_load(opts, opm, 180000, [&] {
		write(0x20, 0xc0);   // another algorithm: the routing comes back from the state
		write(0x08, 0x00);
	});
}

TEST_F(OpmTest, TwoChipsDoNotShareScratchValues)
{
	running_device *other = device("opm2");
	for (running_device *d : { opm, other })
	{
		write(0x20, 0xc5, d);
		write(0x28, 0x3c, d);
		for (int k = 0; k < 4; k++)
			steady(0, k, k + 1, 4 * k, 0, d);
		write(0x08, 0x78, d);
	}
	// both generated in turn, a millisecond at a time
	std::vector<int> a, b;
	for (int step = 0; step < 50; step++)
	{
		run->tm.run_until(attotime_add(run->tm.now(), at_us(1000)), run->stop);
		const std::vector<int> na = new_samples(opm), nb = new_samples(other);
		a.insert(a.end(), na.begin(), na.end());
		b.insert(b.end(), nb.begin(), nb.end());
		streams_update(run->tm);
	}
	ASSERT_GT(a.size(), 2000u);
	EXPECT_EQ(a, b);
}

} // namespace
