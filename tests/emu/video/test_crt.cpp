// The point-list CRT: fading one level per update, replotting, clamping and
// dropping coordinates, frames skipped between updates, and an update that
// touches only lit points.
#include "emu/video/crt.h"

#include "testmachine.h"

#include "emu/mconfig.h"
#include "lib/util/bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

const machine_config_token crt_config[] = { TOKEN_UINT32(MACHINE_TOKEN_END) };

constexpr uint16_t UNTOUCHED = 0xbeef;

// A 16 x 8 window at (3, 2) of a 24 x 12 bitmap filled with a marker pen,
// so that every pixel the update writes shows.
struct crt_fixture : ::testing::Test
{
	test_machine machine{ crt_config };
	bitmap_t bitmap{ 24, 12, BITMAP_FORMAT_INDEXED16 };
	static constexpr int LEVELS = 69, OX = 3, OY = 2, W = 16, H = 8;

	crt_fixture()
	{
		EXPECT_EQ(crt_create(machine, LEVELS, OX, OY, W, H), 0);
		clear();
	}

	void clear()
	{
		for (int y = 0; y < bitmap.height; y++)
			for (int x = 0; x < bitmap.width; x++)
				*bitmap_addr16(&bitmap, y, x) = UNTOUCHED;
	}

	uint16_t pen(int x, int y) const { return *bitmap_addr16(&bitmap, y, x); }

	// One frame: the end-of-frame event, then the update.
	void frame()
	{
		crt_end_of_frame(machine);
		EXPECT_EQ(crt_update_bitmap(nullptr, &bitmap), 0);
	}

	// The bitmap pixels the last update wrote, as (x, y, pen).
	std::vector<std::vector<int>> written() const
	{
		std::vector<std::vector<int>> pixels;
		for (int y = 0; y < bitmap.height; y++)
			for (int x = 0; x < bitmap.width; x++)
				if (pen(x, y) != UNTOUCHED)
					pixels.push_back({ x, y, pen(x, y) });
		return pixels;
	}
};

TEST_F(crt_fixture, APointFadesOneLevelPerFrameThenIsNoLongerWritten)
{
	crt_plot_point(4, 0);   // bottom line: bitmap row OY + H - 1
	for (int update = 1; update <= LEVELS; update++)
	{
		clear();
		frame();
		const int expected = LEVELS - update;
		ASSERT_EQ(written(), (std::vector<std::vector<int>>{ { OX + 4, OY + H - 1, expected } })) << update;
		EXPECT_EQ(crt_line_length(H - 1), expected == 0 ? 0 : 1);
	}
	EXPECT_EQ(crt_point_intensity(4, H - 1), -1);
	clear();
	frame();
	EXPECT_TRUE(written().empty());
}

TEST_F(crt_fixture, ReplottingKeepsOneEntryAtFullIntensity)
{
	crt_plot_point(5, 3);
	crt_plot_point(5, 3);
	crt_plot_point(5, 3);
	EXPECT_EQ(crt_line_length(H - 1 - 3), 1);
	EXPECT_EQ(crt_point_intensity(5, H - 1 - 3), LEVELS);
	for (int i = 0; i < 10; i++)
		frame();
	EXPECT_EQ(pen(OX + 5, OY + H - 1 - 3), LEVELS - 10);

	// a fading point plotted again: full intensity, still one entry
	crt_plot_point(5, 3);
	EXPECT_EQ(crt_line_length(H - 1 - 3), 1);
	frame();
	EXPECT_EQ(pen(OX + 5, OY + H - 1 - 3), LEVELS - 1);

	// other points of the line join the same list; each fades on its own
	crt_plot_point(0, 3);
	crt_plot_point(W - 1, 3);
	EXPECT_EQ(crt_line_length(H - 1 - 3), 3);
	frame();
	EXPECT_EQ(pen(OX, OY + H - 1 - 3), LEVELS - 1);
	EXPECT_EQ(pen(OX + W - 1, OY + H - 1 - 3), LEVELS - 1);
	EXPECT_EQ(pen(OX + 5, OY + H - 1 - 3), LEVELS - 2);
}

TEST_F(crt_fixture, CoordinatesAreClampedOrDropped)
{
	struct row { int x, y; bool lit; int column, bitmap_row; };
	const row rows[] = {
		{ -5, 2, true, 0, OY + H - 1 - 2 },     // negative x: column 0
		{ 7, -1, true, 7, OY + H - 1 },         // negative y: the bottom line
		{ 7, 0, true, 7, OY + H - 1 },
		{ 7, H - 1, true, 7, OY },              // the top line
		{ W - 1, 4, true, W - 1, OY + H - 1 - 4 },
		{ W, 2, false, 0, 0 },                  // dropped
		{ 3, H, false, 0, 0 },
		{ 1000, -1000, false, 0, 0 },
	};
	for (const row &c : rows)
	{
		ASSERT_EQ(crt_create(machine, LEVELS, OX, OY, W, H), 0);
		clear();
		crt_plot_point(c.x, c.y);
		frame();
		std::vector<std::vector<int>> expected;
		if (c.lit)
			expected.push_back({ OX + c.column, c.bitmap_row, LEVELS - 1 });
		EXPECT_EQ(written(), expected) << c.x << ", " << c.y;
	}
}

TEST_F(crt_fixture, SkippedFramesLowerByTheFramesPassed)
{
	crt_plot_point(2, 2);
	for (int i = 0; i < LEVELS - 40; i++)
		frame();
	ASSERT_EQ(pen(OX + 2, OY + H - 3), 40);

	// two end-of-frame events, one update; a point plotted meanwhile is new
	crt_plot_point(9, 2);
	crt_end_of_frame(machine);
	crt_end_of_frame(machine);
	crt_update_bitmap(nullptr, &bitmap);
	EXPECT_EQ(pen(OX + 2, OY + H - 3), 38);
	EXPECT_EQ(pen(OX + 9, OY + H - 3), LEVELS - 1);

	// more frames than levels left: pen 0, out of the list, the other stays
	for (int i = 0; i < LEVELS + 1; i++)
		crt_end_of_frame(machine);
	crt_update_bitmap(nullptr, &bitmap);
	EXPECT_EQ(pen(OX + 2, OY + H - 3), 0);
	EXPECT_EQ(pen(OX + 9, OY + H - 3), 0);
	EXPECT_EQ(crt_line_length(H - 3), 0);
}

TEST_F(crt_fixture, LevelOneGoesToPenZeroAndLeavesItsList)
{
	// three points of one line; the middle one of the list leaves first
	crt_plot_point(1, 5);
	for (int i = 0; i < LEVELS - 2; i++)
		frame();
	crt_plot_point(2, 5);
	crt_plot_point(3, 5);
	frame();   // 1 at pen 1, the others fresh
	ASSERT_EQ(pen(OX + 1, OY + H - 6), 1);
	crt_plot_point(2, 5);
	frame();
	EXPECT_EQ(pen(OX + 1, OY + H - 6), 0);
	EXPECT_EQ(crt_line_length(H - 6), 2);
	EXPECT_EQ(crt_point_intensity(1, H - 6), -1);
	EXPECT_EQ(pen(OX + 2, OY + H - 6), LEVELS - 1);
	EXPECT_EQ(pen(OX + 3, OY + H - 6), LEVELS - 2);
}

TEST_F(crt_fixture, AnUpdateWithNothingLitWritesNothingAndResetsTheDecay)
{
	for (int i = 0; i < 5; i++)
		crt_end_of_frame(machine);
	crt_update_bitmap(nullptr, &bitmap);
	EXPECT_TRUE(written().empty());
	// the decay was reset: a point plotted now fades by one per frame
	crt_plot_point(0, 0);
	frame();
	frame();
	EXPECT_EQ(pen(OX, OY + H - 1), LEVELS - 2);
}

TEST_F(crt_fixture, ANewDisplayStartsAllDark)
{
	crt_plot_point(1, 1);
	frame();
	ASSERT_EQ(crt_create(machine, LEVELS, OX, OY, W, H), 0);
	clear();
	frame();
	EXPECT_TRUE(written().empty());
	EXPECT_EQ(crt_point_intensity(1, H - 2), -1);
}

} // namespace
