// Paula on the chip bench: the pitch and level of looped DMA samples, the
// period and volume limits, DMAEN, the audio interrupts and ADKCON's
// modulation of one channel by the one before.
#include "amigachips.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr double PAULA_CLOCK = 3579545.0;
constexpr int RATE = 3579545 / 16;

struct PaulaTest : ::testing::Test
{
	amiga_bench b;
	running_device *paula = b.state->paula;

	// A 32-byte square wave of the amplitude at address, looped on channel c.
	void loop_square(int c, uint32_t address, int amplitude, uint16_t period, uint16_t volume)
	{
		for (int i = 0; i < 16; i++)
			b.word(address + 2 * i) = uint16_t((i < 8 ? amplitude : -amplitude) & 0xff) * 0x0101;
		set_channel(c, address, 16, period, volume);
	}
	void set_channel(int c, uint32_t address, uint16_t words, uint16_t period, uint16_t volume)
	{
		b.set_long(REG_AUD0LCH + 8 * c, address);
		b.reg(REG_AUD0LEN + 8 * c) = words;
		b.reg(REG_AUD0PER + 8 * c) = period;
		b.reg(REG_AUD0VOL + 8 * c) = volume;
	}
	void dma(uint16_t bits)
	{
		amiga_audio_stream_sync(paula);
		b.reg(REG_DMACON) = bits;
	}
	std::vector<int16_t> play(int output, double seconds)
	{
		const std::vector<int> heard = run_samples(b.m, paula, int(seconds * RATE), 0, output);
		return std::vector<int16_t>(heard.begin(), heard.end());
	}
	static int peak(const std::vector<int16_t> &v)
	{
		int p = 0;
		for (int16_t s : v)
			p = std::max(p, std::abs(int(s)));
		return p;
	}
};

TEST_F(PaulaTest, LoopedSampleSoundsAtClockOverPeriodTimesLength)
{
	struct row { uint16_t period; uint16_t plays_at; };
	const row rows[] = { { 254, 254 }, { 428, 428 }, { 123, 124 }, { 1, 124 }, { 0, 124 } };
	for (const row &r : rows)
	{
		dma(0);
		play(0, 0.001);
		loop_square(0, 0x1000, 100, r.period, 64);
		dma(DMACON_DMAEN | DMACON_AUD0EN);
		const double want = PAULA_CLOCK / (r.plays_at * 32.0);
		const double got = sys_tone_frequency(play(0, 0.5), RATE);
		EXPECT_NEAR(got, want, want / 100) << "period " << r.period;
	}
}

TEST_F(PaulaTest, ALoopPlaysItsBytesInOrderAndNothingPastItsEnd)
{
	b.word(0x1000) = 0x1020;
	b.word(0x1002) = 0x3040;
	b.word(0x1004) = 0x7f7f;   // after the sample
	set_channel(0, 0x1000, 2, 160, 64);   // 10 output samples a byte
	dma(DMACON_DMAEN | DMACON_AUD0EN);
	std::vector<int> levels;
	for (int16_t s : play(0, 0.002))
		if (s != 0 && (levels.empty() || levels.back() != s / 256))
			levels.push_back(s / 256);   // the byte times 4 x volume 64
	levels.resize(std::min<size_t>(levels.size(), 8));
	EXPECT_EQ(levels, (std::vector<int>{ 0x10, 0x20, 0x30, 0x40, 0x10, 0x20, 0x30, 0x40 }));
}

TEST_F(PaulaTest, VolumeSixtyFourAndOverPlaysAtSixtyFour)
{
	struct row { uint16_t volume; int level; };
	const row rows[] = { { 0x40, 64 }, { 0x41, 64 }, { 0x7f, 64 }, { 0x3f, 63 }, { 0x20, 32 }, { 0, 0 } };
	for (const row &r : rows)
	{
		dma(0);
		play(2, 0.001);
		loop_square(2, 0x2000, 100, 300, r.volume);
		dma(DMACON_DMAEN | (DMACON_AUD0EN << 2));
		EXPECT_EQ(peak(play(2, 0.01)), 100 * 4 * r.level) << "volume " << r.volume;
	}
}

TEST_F(PaulaTest, WithoutDmaenEveryChannelIsSilent)
{
	for (int c = 0; c < 4; c++)
	{
		loop_square(c, 0x1000 + 0x100 * c, 100, 254, 64);
		b.reg(REG_AUD0DAT + 8 * c) = 0x7f7f;
	}
	dma(0x000f);   // the channel bits without DMAEN
	for (int c = 0; c < 4; c++)
		EXPECT_EQ(peak(play(c, 0.02)), 0) << "channel " << c;
	// with DMAEN the same channels sound
	dma(DMACON_DMAEN | 0x000f);
	EXPECT_GT(peak(play(3, 0.02)), 0);
}

TEST_F(PaulaTest, AudioInterruptALineAfterDmaStartsAndAtEveryReload)
{
	// 16 words at period 254: a reload every 32 x 254 ticks
	loop_square(1, 0x3000, 100, 254, 64);
	const attotime reload = attotime_make(0, attoseconds_t(32 * 254 / PAULA_CLOCK * 1e18));
	dma(DMACON_DMAEN | (DMACON_AUD0EN << 1));
	// the next update of the stream sees the DMA bit, at the next sample
	b.run_us(5);
	amiga_audio_stream_sync(paula);
	const attotime start = b.m.now();
	b.run_us(63);
	EXPECT_FALSE(b.reg(REG_INTREQ) & (INTENA_AUD0 << 1));
	b.run_us(1);
	EXPECT_TRUE(b.reg(REG_INTREQ) & (INTENA_AUD0 << 1));
	EXPECT_EQ(b.reg(REG_INTREQ) & ~(INTENA_AUD0 << 1), 0);   // no other channel's

	// then one for each reload, the stream brought up to date every 10 us
	std::vector<double> at;
	b.reg(REG_INTREQ) = 0;
	for (int step = 0; step < 1000; step++)
	{
		b.run_us(10);
		amiga_audio_stream_sync(paula);
		if (b.reg(REG_INTREQ) & (INTENA_AUD0 << 1))
		{
			at.push_back(attotime_to_double(attotime_subtract(b.m.now(), start)));
			b.reg(REG_INTREQ) = 0;
		}
	}
	const double period = attotime_to_double(reload);
	ASSERT_EQ(at.size(), size_t(10.0e-3 / period)) << period;
	for (size_t i = 0; i < at.size(); i++)
		EXPECT_NEAR(at[i], (i + 1) * period + 1 / 15750.0, 20e-6) << i;
}

TEST_F(PaulaTest, AChannelCanModulateThePeriodOrVolumeOfTheNext)
{
	// channel 0 plays a one-word table: 150 as a period, 16 as a volume
	struct row { uint16_t adkcon; uint16_t table; double frequency; int level; };
	const row rows[] = {
		{ 0x0010, 150, PAULA_CLOCK / (150 * 32.0), 64 },
		{ 0x0001, 16, PAULA_CLOCK / (300 * 32.0), 16 },
		{ 0x0000, 16, PAULA_CLOCK / (300 * 32.0), 64 },
	};
	for (const row &r : rows)
	{
		dma(0);
		play(0, 0.001);
		play(1, 0.001);
		b.word(0x100) = r.table;
		set_channel(0, 0x100, 1, 200, 64);
		loop_square(1, 0x1000, 100, 300, 64);
		b.reg(REG_ADKCON) = r.adkcon;
		dma(DMACON_DMAEN | 0x0003);
		const std::vector<int16_t> one = play(1, 0.3);
		EXPECT_NEAR(sys_tone_frequency(one, RATE), r.frequency, r.frequency / 100) << r.adkcon;
		EXPECT_EQ(peak(std::vector<int16_t>(one.begin() + RATE / 100, one.end())), 100 * 4 * r.level) << r.adkcon;
		// the modulating channel is silent
		EXPECT_EQ(peak(play(0, 0.01)) == 0, r.adkcon != 0) << r.adkcon;
	}
}

} // anonymous namespace
