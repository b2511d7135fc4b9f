// Tests of vector displays: points become additive lines in the screen's
// container, intensities are clamped and flickered, clip rectangles limit
// them, and an overflowing frame drops what does not fit.
#include "emu/video/vector.h"

#include "emu/render.h"
#include "runmachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Each test builds a vector_run, feeds points and clips into the vector list and reads back the
// items that a screen update puts in the render container. Coordinates go in as 16.16 fixed point
// and come out as fractions of the visible area, so 399 across and 299 down both become 1.0. The
// list survives an update, so a test that needs a new picture on the same machine calls
// vector_clear_list first. The item pointers belong to the container, which each update refills,
// so they are read before the next one.
MCONFIG_START(vector_system)
	MCONFIG_SCREEN_ADD("screen", VECTOR)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(400, 300)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 399, 0, 299)
	MCONFIG_SCREEN_REFRESH_RATE(40)
	MCONFIG_VIDEO_START(vector_start)
MCONFIG_END

constexpr int PIXEL = 1 << 16;

struct vector_run
{
	run_machine run;

	explicit vector_run(const run_machine::option_list &options = {}) : run(vector_system, options) {}

	// The lines of the list, after the opaque black background.
	std::vector<const container_item *> lines()
	{
		running_device *screen = run.machine->primary_screen;
		// The bitmap and clip rectangle are null because the picture is read from the screen's
		// container.
		EXPECT_EQ(vector_screen_update(screen, nullptr, nullptr), 0u);
		std::vector<const container_item *> items;
		const container_item *item = render_container_get_screen(screen)->items;
		EXPECT_NE(item, nullptr);
		// EXPECT_NE records a failure but carries on, so this return keeps the checks below from
		// following a null pointer.
		if (item == nullptr)
			return items;
		EXPECT_EQ(item->type, uint32_t(ITEM_QUAD));
		EXPECT_EQ(item->texture, nullptr);
		EXPECT_EQ(item->color.a, 1.0f);
		EXPECT_EQ(item->color.r + item->color.g + item->color.b, 0.0f);
		for (item = item->next; item != nullptr; item = item->next)
		{
			EXPECT_EQ(item->type, uint32_t(ITEM_LINE));
			items.push_back(item);
		}
		return items;
	}

	// The intensity stored for a point, with the next random byte given.
	int flickered(int intensity, uint32_t random_byte)
	{
		running_machine *machine = run.machine;
		uint32_t seed = 0;
		// Tries seeds from 0 up until the first number drawn has the wanted low byte. A
		// random_byte above 255 would never match and the loop would not end.
		for (;; seed++)
		{
			machine->voxa_data->rand_seed = seed;
			if ((random_next(machine) & 0xff) == random_byte)
				break;
		}
		// The search has already advanced the seed, so it is put back for vector_add_point to draw
		// the same byte. The zero-intensity move must not use it up.
		machine->voxa_data->rand_seed = seed;
		vector_clear_list();
		vector_add_point(machine, 0, 0, 0xffffff, 0);
		vector_add_point(machine, PIXEL, PIXEL, 0xffffff, intensity);
		std::vector<const container_item *> drawn = lines();
		// Alpha is intensity / 255, so scaling and rounding recover the integer. -1 lies outside 0
		// to 255 and marks a point that gave no line.
		return drawn.size() == 1 ? int(std::lround(drawn[0]->color.a * 255.0f)) : -1;
	}
};

} // namespace

TEST(vector, points_become_additive_lines_from_the_previous_point)
{
	vector_run v(run_machine::option_list{ { "beam", "2.0" } });
	running_machine *machine = v.run.machine;
	vector_add_point(machine, 100 * PIXEL, 0, 0xff0000, 0);           // moves the beam
	vector_add_point(machine, 399 * PIXEL, 299 * PIXEL, 0x80123456, 200);
	vector_add_point(machine, 0, 0, 0x00ff00, 300);                    // clamped
	vector_add_point(machine, 200 * PIXEL, 0, 0x0000ff, 0);
	vector_add_point(machine, 200 * PIXEL, 150 * PIXEL, 0x0000ff, 1);

	std::vector<const container_item *> lines = v.lines();
	// Five points give three lines, since the two of intensity 0 only move the beam.
	ASSERT_EQ(lines.size(), 3u);
	EXPECT_FLOAT_EQ(lines[0]->bounds.x0, 100.0f / 399.0f);
	EXPECT_FLOAT_EQ(lines[0]->bounds.y0, 0.0f);
	EXPECT_FLOAT_EQ(lines[0]->bounds.x1, 1.0f);
	EXPECT_FLOAT_EQ(lines[0]->bounds.y1, 1.0f);
	EXPECT_FLOAT_EQ(lines[0]->color.a, 200.0f / 255.0f);
	EXPECT_FLOAT_EQ(lines[0]->color.r, 0x12 / 255.0f);   // the colour's top byte is not used
	EXPECT_FLOAT_EQ(lines[0]->width, 2.0f / 512.0f);
	EXPECT_EQ(lines[0]->flags, prim_flag_blend(BLEND_ADD) | PRIM_ANTIALIAS);
	EXPECT_FLOAT_EQ(lines[1]->color.a, 1.0f);
	EXPECT_FLOAT_EQ(lines[2]->bounds.x0, 200.0f / 399.0f);
	EXPECT_FLOAT_EQ(lines[2]->bounds.y1, 150.0f / 299.0f);

	// the update leaves the list to the system
	EXPECT_EQ(v.lines().size(), 3u);
	vector_clear_list();
	EXPECT_EQ(v.lines().size(), 0u);
}

TEST(vector, without_antialiasing_lines_are_only_added)
{
	vector_run v(run_machine::option_list{ { "antialias", "0" } });
	vector_add_point(v.run.machine, PIXEL, PIXEL, 0xffffff, 255);
	std::vector<const container_item *> lines = v.lines();
	ASSERT_EQ(lines.size(), 1u);
	EXPECT_EQ(lines[0]->flags, prim_flag_blend(BLEND_ADD));
}

TEST(vector, flicker_moves_the_intensity_by_the_random_byte)
{
	vector_run v(run_machine::option_list{ { "flicker", "100" } });
	EXPECT_FLOAT_EQ(vector_get_flicker(), 100.0f);
	// The change is intensity * F * (128 - byte) / 65536, with F = 255 here: byte 0 gives 99.6,
	// cut to 99, and byte 128 gives none.
	EXPECT_EQ(v.flickered(200, 0), 255);     // 200 + 99, clamped
	EXPECT_EQ(v.flickered(200, 128), 200);
	EXPECT_EQ(v.flickered(200, 255), 101);   // 200 - 99
	EXPECT_EQ(v.flickered(0, 0), -1);        // nothing to flicker, nothing drawn

	vector_set_flicker(10.0f);                // F = 25
	EXPECT_EQ(v.flickered(200, 0), 200 + 200 * 25 * 128 / 65536);
	// 255 * 25 * -127 / 65536 is written out as -13, because C++ division would round toward zero
	// and give -12.
	EXPECT_EQ(v.flickered(255, 255), 255 - 13);   // -12.35, rounded toward minus infinity
	vector_set_beam(0.5f);
	EXPECT_FLOAT_EQ(vector_get_beam(), 0.5f);
}

TEST(vector, clips_limit_the_lines_and_stay_on_the_screen)
{
	vector_run v;
	running_machine *machine = v.run.machine;
	// Larger than the screen on every side, so the corner-to-corner line comes out whole.
	vector_add_clip(-100 * PIXEL, -100 * PIXEL, 500 * PIXEL, 500 * PIXEL);
	vector_add_point(machine, 399 * PIXEL, 299 * PIXEL, 0xffffff, 255);
	// Multiplying before halving keeps the half pixel: the edge is at 199.5, where the diagonal is
	// at y 149.5, hence 0.5 for both below.
	vector_add_clip(0, 0, 399 * PIXEL / 2, 299 * PIXEL);
	vector_add_point(machine, 0, 0, 0xffffff, 255);
	vector_add_clip(300 * PIXEL, 0, 399 * PIXEL, 299 * PIXEL);
	vector_add_point(machine, 100 * PIXEL, 100 * PIXEL, 0xffffff, 255);   // wholly outside

	std::vector<const container_item *> lines = v.lines();
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_FLOAT_EQ(lines[0]->bounds.x0, 0.0f);
	EXPECT_FLOAT_EQ(lines[0]->bounds.x1, 1.0f);
	EXPECT_FLOAT_EQ(lines[0]->bounds.y1, 1.0f);
	EXPECT_NEAR(lines[1]->bounds.x0, 0.5f, 1e-6);
	EXPECT_NEAR(lines[1]->bounds.y0, 0.5f, 1e-6);
	EXPECT_FLOAT_EQ(lines[1]->bounds.x1, 0.0f);
}

TEST(vector, a_full_list_drops_further_points_with_a_warning_each)
{
	vector_run v;
	running_machine *machine = v.run.machine;
	// The remainders keep every point on the screen and the intensity is not 0, so each stored
	// point gives one line.
	for (int i = 0; i < 10001; i++)
		vector_add_point(machine, (i % 400) * PIXEL, (i % 300) * PIXEL, 0xffffff, 100);
	EXPECT_EQ(v.lines().size(), 9999u);

	std::string log = v.run.log();
	int warnings = 0;
	for (size_t at = log.find("*** Warning! Vector list overflow!\n"); at != std::string::npos;
	     at = log.find("*** Warning! Vector list overflow!\n", at + 1))
		warnings++;
	// 10001 points less the 9999 kept leaves two dropped, each with its own warning.
	EXPECT_EQ(warnings, 2);
	vector_clear_list();
}
