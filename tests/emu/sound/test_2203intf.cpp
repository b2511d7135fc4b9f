// The YM2203 device: one note on each algorithm against a per-sample model
// written here, the SSG registers and the busy bit, the clip of three full
// channels, the timers with their IRQ and CSM, and a state saved in the
// middle of a note.
#include "emu/sound/2203intf.h"

#include "chiptest.h"
#include "opntest.h"
#include "emu/sound.h"
#include "emu/sound/fm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

std::vector<int> irq_levels;
void irq_handler(running_device *, int level)
{
	irq_levels.push_back(level);
}

const ym2203_interface single_ssg = { { AY8910_LEGACY_OUTPUT | AY8910_SINGLE_OUTPUT, { 1000, 1000, 1000 }, {}, {}, {}, {} },
	                                  irq_handler };

// 3.6 MHz: the stream runs at 50 kHz and the frequency base is exactly 1.
MCONFIG_START(ym2203_config)
	MCONFIG_SOUND_ADD("opn", SOUND_YM2203, 3600000)
	MCONFIG_SOUND_CONFIG(single_ssg)
	MCONFIG_SOUND_ADD("plain", SOUND_YM2203, 4000000)
MCONFIG_END

/* ----- the model: the operator path and the algorithms, from their definitions ----- */

struct model_op
{
	int mul, tl;   // MUL register value, TL register value
};

// Channel 1 with instant attack and no decay: every operator sits at its TL
// from the first envelope tick (the third sample at freq_base 1) on.
std::vector<int> model_note(int algo, int feedback, int block, int fnum, const std::array<model_op, 4> &ops, int count)
{
	static const model_tables t;
	uint32_t phase[4] = { 0, 0, 0, 0 }, incr[4];
	const uint32_t fc = (uint32_t(fnum) << 12) >> (7 - block);
	for (int i = 0; i < 4; i++)
		incr[i] = (fc * uint32_t(ops[size_t(i)].mul ? 2 * ops[size_t(i)].mul : 1)) >> 1;
	// operator n's output at sample s: 0 while its envelope is silent
	int y1_1 = 0, y1_2 = 0;   // operator 1 one and two samples ago
	int delayed = 0;          // the delay cell of the previous sample
	std::vector<int> out;
	for (int s = 0; s < count; s++)
	{
		auto env = [&](int i) { return (s < 2 ? 1023 : 0) + ops[size_t(i)].tl * 8; };
		auto run = [&](int i, int mod) {
			return env(i) < 832 ? t.op(env(i), ((phase[i] & 0xffff0000u) + (uint32_t(mod) << 15)) >> 16) : 0;
		};
		const int fb_in = y1_1 + y1_2;
		const uint32_t fbk = feedback ? uint32_t(fb_in) << (feedback + 6) : 0;
		const int y1 = env(0) < 832 ? t.op(env(0), ((phase[0] & 0xffff0000u) + fbk) >> 16) : 0;
		const int late = y1_1;   // operator 1 reaches the others one sample late
		int y2 = 0, y3 = 0, y4 = 0, sum = 0, cell = 0;
		switch (algo)
		{
			case 0: // 1 -> 2 -> delay -> 3 -> 4
				y3 = run(1, delayed); y2 = run(2, late); cell = y2; y4 = run(3, y3); sum = y4; break;
			case 1: // (1 + 2) -> delay -> 3 -> 4
				y3 = run(1, delayed); y2 = run(2, 0); cell = late + y2; y4 = run(3, y3); sum = y4; break;
			case 2: // (1 + (2 -> delay -> 3)) -> 4
				y3 = run(1, delayed); y2 = run(2, 0); cell = y2; y4 = run(3, late + y3); sum = y4; break;
			case 3: // ((1 -> 2 -> delay) + 3) -> 4
				y3 = run(1, 0); y2 = run(2, late); cell = y2; y4 = run(3, delayed + y3); sum = y4; break;
			case 4: // 1 -> 2, 3 -> 4
				y3 = run(1, 0); y2 = run(2, late); y4 = run(3, y3); sum = y2 + y4; break;
			case 5: // 1 -> 2, 1 -> 4, 1 -> delay -> 3
				y3 = run(1, delayed); y2 = run(2, late); y4 = run(3, late); cell = late; sum = y2 + y3 + y4; break;
			case 6: // 1 -> 2, 3, 4
				y3 = run(1, 0); y2 = run(2, late); y4 = run(3, 0); sum = y2 + y3 + y4; break;
			default: // 1, 2, 3, 4
				y3 = run(1, 0); y2 = run(2, 0); y4 = run(3, 0); sum = late + y2 + y3 + y4; break;
		}
		delayed = cell;
		y1_2 = y1_1;
		y1_1 = y1;
		out.push_back(std::clamp(sum, -32768, 32767));
		for (int i = 0; i < 4; i++)
			phase[i] += incr[i];
	}
	return out;
}

struct ym2203_fixture : chip_test
{
	running_device *opn = nullptr;
	void SetUp() override
	{
		irq_levels.clear();
		start(ym2203_config);
		opn = device("opn");
	}
	void reg(running_device *d, int r, int v)
	{
		ym2203_address_w(d, 0, uint8_t(r));
		ym2203_data_w(d, 0, uint8_t(v));
	}
	std::vector<int> fm_samples(running_device *d, int count) { return fm_stream_samples(*run, d, count); }
	// Channel c (0-2) with its four operators (in register order 1, 3, 2, 4
	// given as operators 1, 2, 3, 4), instant attack, no decay, keyed.
	void note(running_device *d, int c, int algo, int feedback, int block, int fnum, const std::array<model_op, 4> &ops)
	{
		static const int offset[4] = { 0, 8, 4, 12 };   // operators 1, 2, 3, 4
		static const int model_index[4] = { 0, 2, 1, 3 };
		for (int n = 0; n < 4; n++)
		{
			const model_op &op = ops[size_t(model_index[n])];
			reg(d, 0x30 + offset[n] + c, op.mul);
			reg(d, 0x40 + offset[n] + c, op.tl);
			reg(d, 0x50 + offset[n] + c, 0x1f);
			reg(d, 0x60 + offset[n] + c, 0x00);
			reg(d, 0x70 + offset[n] + c, 0x00);
			reg(d, 0x80 + offset[n] + c, 0x0f);
		}
		reg(d, 0xb0 + c, (feedback << 3) | algo);
		reg(d, 0xa4 + c, (block << 3) | (fnum >> 8));
		reg(d, 0xa0 + c, fnum & 0xff);
		reg(d, 0x28, 0xf0 | c);
	}
};

TEST_F(ym2203_fixture, Identity)
{
	expect_chip_identity(SOUND_YM2203, "YM2203", "Yamaha FM", "1.0", "src/emu/sound/2203intf");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(opn, 1)), 50000);
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(device("plain"), 1)), 4000000 / 72);
	EXPECT_EQ(stream_output_count(stream_nth_of_device(device("plain"), 0)), 3);
}

TEST_F(ym2203_fixture, EachAlgorithmAgainstTheModel)
{
	// model operators in storage order: 1, 3, 2, 4
	const std::array<model_op, 4> ops = { { { 1, 0x10 }, { 3, 0x20 }, { 2, 0x18 }, { 1, 0x00 } } };
	for (int algo = 0; algo < 8; algo++)
	{
		SCOPED_TRACE(algo);
		ym2203_chip_reset(ym2203_chip_of(opn));
		run->take(opn);
		note(opn, 0, algo, 5, 4, 0x269, ops);
		const std::vector<int> heard = fm_samples(opn, 4096);
		const std::vector<int> expected = model_note(algo, 5, 4, 0x269, ops, 4096);
		ASSERT_EQ(heard.size(), expected.size());
		const auto diff = std::mismatch(heard.begin(), heard.end(), expected.begin());
		EXPECT_EQ(diff.first, heard.end()) << "first difference at sample " << (diff.first - heard.begin());
		EXPECT_EQ(sample_checksum(heard), sample_checksum(expected));
		EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 1000);
	}
}

TEST_F(ym2203_fixture, SsgRegistersAndBusy)
{
	YM2203 *chip = ym2203_chip_of(opn);
	EXPECT_EQ(ym2203_status_r(opn, 0) & 0x80, 0);
	reg(opn, 0x08, 0x0f);   // SSG channel A volume
	EXPECT_EQ(chip->REGS[0x08], 0x0f);
	EXPECT_EQ(ym2203_data_r(opn, 0), 0x0f);   // read back through the SSG part
	EXPECT_EQ(ym2203_status_r(opn, 0) & 0x80, 0x80);
	// 72 master cycles at selector 2 (20 us), 24 at selector 0
	const struct
	{
		int select, cycles;
	} rows[] = { { 0x00, 72 }, { 0x2f, 24 }, { 0x2d, 36 } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.cycles);
		if (row.select)
			ym2203_address_w(opn, 0, uint8_t(row.select));
		if (row.select == 0x2d)
			ym2203_address_w(opn, 0, 0x2e);
		run->run_for(opn, 100);
		reg(opn, 0x40, 0x7f);
		const attotime written = run->tm.now();
		const attotime cycle = attotime_make(0, ATTOSECONDS_PER_SECOND / 3600000);
		run->run_to(opn, attotime_add(written, attotime_multiply(cycle, uint32_t(row.cycles - 1))));
		EXPECT_EQ(ym2203_status_r(opn, 0) & 0x80, 0x80);
		run->run_to(opn, attotime_add(written, attotime_multiply(cycle, uint32_t(row.cycles + 1))));
		EXPECT_EQ(ym2203_status_r(opn, 0) & 0x80, 0);
		EXPECT_EQ(attotime_compare(chip->OPN.ST.busy_expiry_time, attotime_zero), 0);
	}
	// the data port reads 0 above the SSG registers; data to 0x2D-0x2F does nothing
	ym2203_address_w(opn, 0, 0x10);
	EXPECT_EQ(ym2203_data_r(opn, 0), 0);
	ym2203_address_w(opn, 0, 0x2d);
	EXPECT_EQ(chip->OPN.ST.timer_scale, 36);
	ym2203_data_w(opn, 0, 0xff);
	ym2203_address_w(opn, 0, 0x2f);
	ym2203_data_w(opn, 0, 0xff);
	EXPECT_EQ(chip->OPN.ST.timer_scale, 24);
}

TEST_F(ym2203_fixture, ThreeFullChannelsClip)
{
	const std::array<model_op, 4> loud = { { { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 } } };
	for (int c = 0; c < 3; c++)
		note(opn, c, 7, 0, 4, 0x269, loud);
	const std::vector<int> heard = fm_samples(opn, 2000);
	EXPECT_EQ(*std::max_element(heard.begin(), heard.end()), 32767);
	EXPECT_EQ(*std::min_element(heard.begin(), heard.end()), -32768);
}

TEST_F(ym2203_fixture, TimersIrqAndCsm)
{
	YM2203 *chip = ym2203_chip_of(opn);
	// timer A every (1024 - 1000) x 72 cycles = 480 us, flag disabled: no IRQ, keeps reloading
	reg(opn, 0x24, 1000 >> 2);
	reg(opn, 0x25, 1000 & 3);
	reg(opn, 0x27, 0x01);
	run->run_for(opn, 2000);
	EXPECT_TRUE(irq_levels.empty());
	EXPECT_EQ(ym2203_status_r(opn, 0) & 0x03, 0);
	// flag enabled: the next overflow raises the line; the flag reset drops it
	reg(opn, 0x27, 0x05);
	run->run_for(opn, 500);
	EXPECT_EQ(irq_levels, std::vector<int>{ 1 });
	EXPECT_EQ(ym2203_status_r(opn, 0) & 0x01, 0x01);
	reg(opn, 0x27, 0x15);
	EXPECT_EQ(irq_levels, (std::vector<int>{ 1, 0 }));
	// CSM: each overflow keys channel 3's operators that are off, and only those
	reg(opn, 0x28, 0x12);   // channel 3 operator 1 held on
	reg(opn, 0x27, 0x81);
	run->run_for(opn, 500);
	EXPECT_EQ(chip->CH[2].ops[0].state, OPN_EG_ATTACK);
	for (int j = 1; j < 4; j++)
	{
		EXPECT_EQ(chip->CH[2].ops[j].key, 0u);
		EXPECT_NE(chip->CH[2].ops[j].state, OPN_EG_ATTACK);
	}
	for (const opn_operator &op : chip->CH[1].ops)
		EXPECT_EQ(op.state, OPN_EG_OFF);
	// timer B runs with a device without an IRQ handler too
	running_device *plain = device("plain");
	reg(plain, 0x26, 0xff);
	reg(plain, 0x27, 0x0a);
	run->run_for(plain, 2000);
	EXPECT_EQ(ym2203_status_r(plain, 0) & 0x02, 0x02);
}

TEST_F(ym2203_fixture, SaveAndLoadMidNote)
{
	const std::array<model_op, 4> ops = { { { 1, 0x10 }, { 3, 0x20 }, { 2, 0x18 }, { 1, 0x00 } } };
	for (int c = 0; c < 3; c++)
		note(opn, c, c * 2 + 1, 6, 3 + c, 0x200 + 0x40 * c, ops);
	reg(opn, 0x62, 0x05);   // a decay to follow
	reg(opn, 0x92, 0x0b);   // SSG-EG on one operator
	reg(opn, 0x27, 0x40);   // 3-slot mode on channel 3
	reg(opn, 0xa9, 0x33);
	reg(opn, 0x08, 0x0c);   // and the SSG part playing
	reg(opn, 0x00, 0x40);
	run->run_for(opn, 30000);
	// 10,000 samples at 50 kHz
	const chip_samples first = run->expect_replay_after_load(opts, opn, 200000, [&] {
		reg(opn, 0x28, 0x00);
		reg(opn, 0xa0, 0x11);
		reg(opn, 0x40, 0x7f);
		reg(opn, 0xb0, 0x00);
		reg(opn, 0x27, 0x00);
	});
	ASSERT_GE(first.size(), 2u);
	EXPECT_GE(first[1].size(), 10000u);
	EXPECT_GT(*std::max_element(first[1].begin(), first[1].end()), 1000);
}

// The FM part renders the same samples in pieces of any length, through
// register changes, the 3-slot and CSM modes and timer A.
TEST_F(ym2203_fixture, EnvelopesThroughLongRuns)
{
	const std::array<model_op, 4> ops = { { { 1, 0x10 }, { 3, 0x20 }, { 2, 0x18 }, { 1, 0x00 } } };
	note(opn, 0, 7, 0, 4, 0x269, ops);
	YM2203 *chip = ym2203_chip_of(opn);
	expect_envelopes_through_long_runs(
		&chip->OPN, &chip->CH[0], opn_advance_eg_channel, [&](int r, int v) { reg(opn, r, v); },
		[&](int n) { fm_samples(opn, n); }, 30000);
}

TEST(ym2203_pieces, SameSamplesInLongAndShortPieces)
{
	scoped_options opts{ sound_test_options };
	auto traffic = [](running_device *d, int step) { opn_busy_traffic(register_writer(d, ym2203_w), 1, step); };
	EXPECT_GT(expect_same_samples_in_any_pieces(ym2203_config, "opn", traffic, 24), 1000);
}

} // namespace
