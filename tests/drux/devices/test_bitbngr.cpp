// The bit-banger: pulse widths between line changes, factored into whole
// multiples of the shortest pulse and handed to the system's filter.
#include "mediatest.h"

#include "drux/devices/bitbngr.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct filter_call
{
	std::vector<int> pulses;
	int              total;
	bool operator==(const filter_call &o) const { return pulses == o.pulses && total == o.total; }
};
void PrintTo(const filter_call &c, std::ostream *os)
{
	for (int p : c.pulses)
		*os << p << " ";
	*os << "sum " << c.total;
}
std::vector<filter_call> calls;
int consume_at = 3;   // the filter takes runs of this many pulses

int record_filter(running_device *image, const int *pulses, int count, int total)
{
	calls.push_back({ std::vector<int>(pulses, pulses + count), total });
	if (count < consume_at)
		return 0;
	// what a printer filter does with its decoded bytes
	const uint8_t byte = uint8_t(total);
	if (image_is_mounted(image))
		image_file_write(image, &byte, 1);
	return 1;
}

const bitbanger_config coco_printer = { record_filter, 0.1, 0.2, 2, 10, 0 };

MCONFIG_START(bitbanger_config_tokens)
	MCONFIG_BITBANGER_ADD("printer", coco_printer)
MCONFIG_END

class BitbangerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		calls.clear();
		consume_at = 3;
		machine.boot();
		image_init(machine);
	}
	void TearDown() override { image_unload_all(machine); }

	// The line goes to each level at each time (milliseconds from a time
	// base, 100 ms after the first call).
	void drive(const std::vector<std::pair<int, int>> &changes)
	{
		if (attotime_compare(base, attotime_zero) == 0)
			base = attotime_add(machine.now(), attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		for (const auto &c : changes)
		{
			machine.run_until(attotime_add(base, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * c.first)));
			bitbanger_output(machine.device("printer"), c.second);
		}
	}

	media_env    env;
	test_machine machine{ bitbanger_config_tokens };
	attotime     base = attotime_zero;
};

TEST_F(BitbangerTest, DeviceInformation)
{
	const image_device_info info = image_device_getinfo(machine.device("printer"));
	EXPECT_EQ(info.type, IO_PRINTER);
	EXPECT_EQ(info.readable, 0);
	EXPECT_EQ(info.writeable, 1);
	EXPECT_EQ(info.creatable, 1);
	EXPECT_STREQ(info.name, "Bitbanger");
	EXPECT_STREQ(device_config_get_info_string(machine.device("printer")->baseconfig, IMAGE_INFO_FILE_EXTENSIONS), "prn");
}

TEST_F(BitbangerTest, PulsesAreFactoredByTheShortestOne)
{
	static const struct
	{
		std::vector<std::pair<int, int>> changes;
		filter_call                      last;
	} cases[] = {
		// 10, 20, 10 ms: the unit is 10 ms and multiplier 1 passes
		{ { { 0, 1 }, { 5, 0 }, { 15, 1 }, { 35, 0 }, { 45, 1 } }, { { 1, 2, 1 }, 4 } },
		// 10, 15, 10 ms: 1.7 fails multiplier 1; multiplier 2 gives 2, 3, 2
		{ { { 0, 1 }, { 5, 0 }, { 15, 1 }, { 30, 0 }, { 40, 1 } }, { { 2, 3, 2 }, 7 } },
	};
	// The departure from the idle level and the pulse before the line first
	// comes back to it start the run; the first pulse recorded is the one
	// at the idle level.
	for (const auto &c : cases)
	{
		calls.clear();
		drive(c.changes);
		ASSERT_FALSE(calls.empty());
		EXPECT_EQ(calls.back(), c.last);
		// the first analysis came at the minimum of two pulses, its last
		// pulse exempt from the closeness test
		EXPECT_EQ(calls.front().pulses.size(), 2u);
		// let the line rest so that the next case starts a new run
		machine.run_until(attotime_add(machine.now(), attotime_make(1, 0)));
		base = attotime_zero;
	}
	EXPECT_EQ(calls.front(), (filter_call{ { 1, 1 }, 2 }));
}

TEST_F(BitbangerTest, RepeatedLevelsAndRestingLines)
{
	consume_at = 99;
	drive({ { 0, 1 }, { 5, 0 }, { 15, 1 }, { 25, 0 } });
	ASSERT_EQ(calls.size(), 1u);
	EXPECT_EQ(calls[0], (filter_call{ { 1, 1 }, 2 }));
	// the repeated 0 neither records a pulse nor re-arms the timer
	drive({ { 35, 0 }, { 45, 1 } });
	ASSERT_EQ(calls.size(), 2u);
	EXPECT_EQ(calls[1], (filter_call{ { 1, 1, 2 }, 4 }));

	// resting past the threshold hands the run over once more with its final
	// pulse (the threshold itself), then forgets it
	machine.run_until(attotime_add(machine.now(), attotime_make(1, 0)));
	ASSERT_EQ(calls.size(), 3u);
	EXPECT_EQ(calls[2], (filter_call{ { 1, 1, 2, 10 }, 14 }));
	drive({ { 1100, 0 }, { 1110, 1 }, { 1120, 0 } });
	ASSERT_EQ(calls.size(), 4u);
	EXPECT_EQ(calls[3], (filter_call{ { 1, 1 }, 2 }));   // the new run alone
}

TEST_F(BitbangerTest, TheFilterWritesToTheImage)
{
	running_device *printer = machine.device("printer");
	ASSERT_EQ(image_load_existing(printer, "out.prn"), 0) << image_error(printer);
	EXPECT_TRUE(image_is_created(printer));
	drive({ { 0, 1 }, { 5, 0 }, { 15, 1 }, { 35, 0 }, { 45, 1 } });
	image_unload(printer);
	EXPECT_EQ(env.read("out.prn"), std::string(1, char(4)));
}

TEST_F(BitbangerTest, ChangesAtOneInstantGiveNoAnalysis)
{
	// a pulse of no width has no whole multiples
	consume_at = 99;
	drive({ { 0, 1 }, { 5, 0 }, { 15, 1 }, { 15, 0 }, { 15, 1 } });
	EXPECT_TRUE(calls.empty());
}

} // namespace
