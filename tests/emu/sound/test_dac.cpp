// The DAC: the value tables of its setters, each value lasting exactly as
// long as it was in force, repeated values costing no update, its rate and
// its save-state entry.
#include "emu/sound/dac.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "soundtest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

MCONFIG_START(dac_config)
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ADD("slow", SOUND_DAC, 8000)
MCONFIG_END

attotime at_us(int us)
{
	return attotime_make(0, attoseconds_t(us) * (ATTOSECONDS_PER_SECOND / 1000000));
}

struct dac_fixture : ::testing::Test
{
	scoped_options opts{ sound_test_options };
	test_machine tm{ dac_config };
	running_device *dac = nullptr;

	void SetUp() override
	{
		tm.start_with_sound().reset();
		dac = tm.device("dac");
	}
};

TEST_F(dac_fixture, SettersMapTheirDataToTheOutput)
{
	// clang-format off
	const struct { const char *what; std::function<void(running_device *)> write; int value; } cases[] = {
		{ "unsigned 0x80", [](running_device *d) { dac_data_w(d, 0x80); }, 16448 },
		{ "unsigned 0xff", [](running_device *d) { dac_data_w(d, 0xff); }, 32767 },
		{ "unsigned 0x01", [](running_device *d) { dac_w(d, 5, 0x01); }, 128 },
		{ "signed 0x80", [](running_device *d) { dac_signed_data_w(d, 0x80); }, 128 },
		{ "signed 0x00", [](running_device *d) { dac_signed_w(d, 0, 0x00); }, -32768 },
		{ "signed 0xff", [](running_device *d) { dac_signed_data_w(d, 0xff); }, 32767 },
		{ "16-bit 0x8000", [](running_device *d) { dac_data_16_w(d, 0x8000); }, 0 },
		{ "16-bit 0x0000", [](running_device *d) { dac_data_16_w(d, 0x0000); }, -32768 },
		{ "16-bit 0xffff", [](running_device *d) { dac_data_16_w(d, 0xffff); }, 32767 },
		{ "unsigned 16-bit 0xffff", [](running_device *d) { dac_unsigned_data_16_w(d, 0xffff); }, 32767 },
		{ "unsigned 16-bit 0x0003", [](running_device *d) { dac_unsigned_data_16_w(d, 0x0003); }, 1 },
	};
	// clang-format on
	int base = 0;
	int previous = 0;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		// from a global update: 20 us of the old value, then 20 us of the new
		// one, at 192 kHz
		tm.run_until(at_us(base += 20000));
		tm.run_until(at_us(base + 20));
		c.write(dac);
		tm.run_until(at_us(base + 40));
		const std::vector<int> samples = new_samples(dac);
		ASSERT_EQ(samples.size(), 7u);
		EXPECT_EQ(samples[0], previous);
		EXPECT_EQ(samples[2], previous);
		EXPECT_EQ(samples[4], c.value);
		EXPECT_EQ(samples[6], c.value);
		previous = c.value;
	}
}

// A value lasts from the write to the next: the samples count its time.
TEST_F(dac_fixture, AValueLastsAsLongAsItWasInForce)
{
	tm.run_until(at_us(20000));
	new_samples(dac);
	dac_data_16_w(dac, 0x8000 + 100);
	tm.run_until(at_us(20000 + 500));
	dac_data_16_w(dac, 0x8000 - 100);
	tm.run_until(at_us(20000 + 1500));
	const std::vector<int> samples = new_samples(dac);
	ASSERT_EQ(samples.size(), 288u);
	EXPECT_EQ(std::count(samples.begin(), samples.end(), 100), 96);
	EXPECT_EQ(std::count(samples.begin(), samples.end(), -100), 192);
	EXPECT_EQ(samples[95], 100);
	EXPECT_EQ(samples[96], -100);
}

// Writing the value in force is only a comparison: the stream is not
// brought up to date.
TEST_F(dac_fixture, RepeatedValuesCostNoUpdate)
{
	sound_stream *stream = stream_nth_of_device(dac, 0);
	tm.run_until(at_us(1000));
	dac_data_w(dac, 0x40);
	const attotime first = stream_current_time(stream);
	EXPECT_EQ(first.attoseconds, 192 * (ATTOSECONDS_PER_SECOND / 192000));
	tm.run_until(at_us(2000));
	dac_data_w(dac, 0x40);
	EXPECT_EQ(attotime_compare(stream_current_time(stream), first), 0);
	dac_data_w(dac, 0x41);
	EXPECT_EQ(stream_current_time(stream).attoseconds, 384 * (ATTOSECONDS_PER_SECOND / 192000));
}

TEST_F(dac_fixture, RateAndSavedState)
{
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(dac, 0)), 192000);
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(tm.device("slow"), 0)), 8000);
	uint32_t size = 0, count = 0;
	bool found = false;
	for (int i = 0; const char *key = state_get_indexed_entry(tm, i, nullptr, &size, &count); i++)
		if (std::string(key) == "DAC/dac/0/info->output")
		{
			found = true;
			EXPECT_EQ(size, 2u);
			EXPECT_EQ(count, 1u);
		}
	EXPECT_TRUE(found);
	EXPECT_EQ(tm.log_text().find("did not register"), std::string::npos);
}

} // namespace
