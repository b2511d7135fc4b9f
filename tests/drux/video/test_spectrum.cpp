// The Spectrum screen: the picture's cells with BRIGHT and FLASH, the
// palette, and the border replayed from the frame's colour changes, among
// them a program of the test's own that changes it twice per frame.
#include "specmachine.h"
#include "zilogtest.h"

#include "drux/eventlst.h"
#include "drux/video/spectrum.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace spectest;

namespace {

class SpectrumScreen : public ::testing::Test
{
protected:
	spectrum_machine m{ "tk90x", false };
	bitmap_t bitmap{ SPEC_SCREEN_WIDTH, SPEC_SCREEN_HEIGHT, BITMAP_FORMAT_INDEXED16 };

	// The frame as the update draws it now, from the changes logged so far.
	void draw()
	{
		const rectangle clip = { 0, SPEC_SCREEN_WIDTH - 1, 0, SPEC_SCREEN_HEIGHT - 1 };
		spectrum_video_update(m->primary_screen, &bitmap, &clip);
	}
	uint16_t pixel(int x, int y) const { return *bitmap_addr16(&bitmap, y, x); }
	uint32_t pen(int color) const { return m->pens[color]; }
	// The pens of a row from x0 to x1.
	std::set<uint16_t> row(int y, int x0 = 0, int x1 = SPEC_SCREEN_WIDTH - 1) const
	{
		std::set<uint16_t> pens;
		for (int x = x0; x <= x1; x++)
			pens.insert(pixel(x, y));
		return pens;
	}
	// The first x of row y whose pen differs from the row's first.
	int split_at(int y) const
	{
		for (int x = 1; x < SPEC_SCREEN_WIDTH; x++)
			if (pixel(x, y) != pixel(0, y))
				return x;
		return -1;
	}
	void poke(uint16_t address, uint8_t value) { memory_write_byte_8le(m.program(), address, value); }
	// Starts a new frame's log with these changes (times in cycles from its start).
	void log_changes(std::initializer_list<std::pair<int, int>> changes)
	{
		event_list_reset();
		for (const auto &c : changes)
			event_list_add(SPECTRUM_BORDER_EVENT, c.second, c.first);
	}
};

TEST_F(SpectrumScreen, Palette)
{
	// clang-format off
	const struct { int pen; rgb_t color; } cases[] = {
		{ 0, 0x000000 }, { 1, 0x0000bf }, { 2, 0xbf0000 }, { 6, 0xbfbf00 }, { 7, 0xbfbfbf },
		{ 8, 0x000000 }, { 9, 0x0000ff }, { 12, 0x00ff00 }, { 15, 0xffffff },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(palette_get_entry_color(m->palette, uint32_t(c.pen)) & 0xffffff, c.color) << c.pen;
}

TEST_F(SpectrumScreen, CellsBrightAndFlash)
{
	// picture row 9 (character row 1, pixel line 1) is memory row 9
	const uint16_t row9 = 0x4000 + 0x0100 + 0x20;   // pixel row 9, column 0
	poke(row9, 0xf0);
	poke(row9 + 1, 0x0f);
	poke(0x5800 + 32, 0x40 | (5 << 3) | 2);   // cell (1, 0): BRIGHT, paper 5, ink 2
	poke(0x5800 + 33, 0x80 | (6 << 3) | 1);   // cell (1, 1): FLASH, paper 6, ink 1
	m.run_frames(1);
	ASSERT_EQ(m.state()->flash_invert, 0);
	draw();
	const int y = SPEC_TOP_BORDER + 9, x = SPEC_LEFT_BORDER;
	EXPECT_EQ(pixel(x, y), pen(10));
	EXPECT_EQ(pixel(x + 4, y), pen(13));
	EXPECT_EQ(pixel(x + 8, y), pen(6));
	EXPECT_EQ(pixel(x + 12, y), pen(1));

	// FLASH changes phase every 25 frames
	int frames = 0;
	while (m.state()->flash_invert == 0 && frames < 30)
	{
		m.run_frames(1);
		frames++;
	}
	EXPECT_LE(frames, 25);
	draw();
	EXPECT_EQ(pixel(x + 8, y), pen(1)) << "ink and paper swapped";
	EXPECT_EQ(pixel(x + 12, y), pen(6));
	EXPECT_EQ(pixel(x, y), pen(10)) << "no FLASH, no swap";
	m.run_frames(25);
	EXPECT_EQ(m.state()->flash_invert, 0);
}

TEST_F(SpectrumScreen, SingleColourBorders)
{
	m.run_frames(1);
	m.out(0x00fe, 3);
	draw();
	for (int y : { 0, 47, 48, 200, 295 })
	{
		EXPECT_EQ(row(y, 0, SPEC_LEFT_BORDER - 1), std::set<uint16_t>{ uint16_t(pen(3)) }) << y;
		EXPECT_EQ(row(y, 304, 351), std::set<uint16_t>{ uint16_t(pen(3)) }) << y;
	}
	EXPECT_EQ(row(0), std::set<uint16_t>{ uint16_t(pen(3)) }) << "one change is not split";
	bitmap_fill_rect(&bitmap, nullptr, 0);
	draw();   // no change in this frame: the same colour again
	EXPECT_EQ(row(0), std::set<uint16_t>{ uint16_t(pen(3)) });
	EXPECT_EQ(row(295), std::set<uint16_t>{ uint16_t(pen(3)) });
}

// Border lines are 176 visible cycles and 48 of retrace, the first starting
// 200 cycles into the frame; a visible cycle is two pixels.
TEST_F(SpectrumScreen, ChangesSplitTheLinesWhereTheyFall)
{
	m.run_frames(1);
	spectrum_border_set_color(1);
	const int line10 = 200 + 10 * 224, line100 = 200 + 100 * 224;
	log_changes({ { 100, 4 },                 // before the first line: the whole top border
	              { line10 + 50, 2 },         // row 10 from x = 100
	              { line10 + 176 + 10, 6 },   // in row 10's retrace: row 11 from its first pixel
	              { line100 + 156, 5 } });    // right border of picture row 52 at x = 304 + 8
	draw();
	EXPECT_EQ(row(0), std::set<uint16_t>{ uint16_t(pen(4)) });
	EXPECT_EQ(split_at(10), 100);
	EXPECT_EQ(pixel(99, 10), pen(4));
	EXPECT_EQ(pixel(100, 10), pen(2));
	EXPECT_EQ(row(11), std::set<uint16_t>{ uint16_t(pen(6)) });
	EXPECT_EQ(pixel(0, 100), pen(6));
	EXPECT_EQ(pixel(311, 100), pen(6));
	EXPECT_EQ(pixel(312, 100), pen(5));
	EXPECT_EQ(row(101, 0, 47), std::set<uint16_t>{ uint16_t(pen(5)) });
	EXPECT_EQ(row(295), std::set<uint16_t>{ uint16_t(pen(5)) });
	EXPECT_EQ(event_list_get_count(), 0) << "the update empties the log";
}

// A frame whose update was skipped leaves its changes to the end of the
// frame, which takes the last colour and empties the log; the log line
// says so once, not at every skipped frame.
TEST_F(SpectrumScreen, SkippedFramesTakeTheirLastColour)
{
	m.run_frames(1);
	m.clear_log();
	for (int color : { 2, 5, 6 })
	{
		log_changes({ { 1000, 1 }, { 20000, color } });
		spectrum_video_eof(m);
		EXPECT_EQ(spectrum_border_get_color(), color);
		EXPECT_EQ(event_list_get_count(), 0);
	}
	const std::string log = m.log(), line = "Event log reset in callback fn.\n";
	EXPECT_NE(log.find(line), std::string::npos);
	EXPECT_EQ(log.find(line), log.rfind(line)) << log;
}

// A program of our own: red at the frame interrupt, cyan half a frame later.
TEST_F(SpectrumScreen, ProgramChangingTheBorderTwicePerFrame)
{
	zilogtest::assembled code;
	if (!zilogtest::assemble("di\n"
	                         "ld sp,0xff00\n"
	                         "im 1\n"
	                         "ei\n"
	                         "frame: halt\n"
	                         "ld a,2\n"
	                         "out (0xfe),a\n"           // red
	                         "ld bc,1340\n"             // 26 cycles a turn: half a frame
	                         "wait: dec bc\n"
	                         "ld a,b\n"
	                         "or c\n"
	                         "jr nz,wait\n"
	                         "ld a,5\n"
	                         "out (0xfe),a\n"           // cyan
	                         "jr frame\n",
	                         0x8000, code))
		return;
	uint8_t *rom = memory_region_base(m, "maincpu");
	rom[0x38] = 0xfb;   // ei
	rom[0x39] = 0xc9;   // ret
	for (size_t i = 0; i < code.bytes.size(); i++)
		poke(uint16_t(0x8000 + i), code.bytes[i]);
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + Z80_PC, 0x8000);
	m.run_frames(3);
	m.run_for(attotime_make(0, SPECTRUM_FRAME_ATTOSECONDS * 99 / 100));
	draw();
	EXPECT_EQ(row(10), std::set<uint16_t>{ uint16_t(pen(2)) });
	EXPECT_EQ(row(290), std::set<uint16_t>{ uint16_t(pen(5)) });
	int changes = 0;
	for (int y = 1; y < SPEC_SCREEN_HEIGHT; y++)
		if (pixel(0, y) != pixel(0, y - 1))
			changes++;
	EXPECT_EQ(changes, 1) << "red above, cyan below";
}

} // namespace

namespace {

// A saved state brings back everything the screen shows: saved with a red
// border and a picture, loaded after both changed, the frame is the saved one.
TEST_F(SpectrumScreen, ASavedStateRestoresTheBorderAndThePicture)
{
	m.run_frames(1);
	m.out(0x00fe, 2);
	poke(0x4000, 0xf0);
	poke(0x5800, (5 << 3) | 1);   // paper 5, ink 1
	m.run_frames(1);
	file_error err;
	ASSERT_EQ(state_save_file(m, "state_directory", "screen.sta", &err), STATERR_NONE);

	m.out(0x00fe, 0);
	poke(0x4000, 0x0f);
	poke(0x5800, (6 << 3) | 4);
	m.run_frames(1);
	voxa_file *file;
	ASSERT_EQ(voxa_file_open("state_directory", "screen.sta", FOPEN_READ, &file), FILERR_NONE);
	ASSERT_EQ(state_read_file(m, file), STATERR_NONE);
	voxa_file_close(file);

	for (int frame = 0; frame < 2; frame++)
	{
		SCOPED_TRACE(frame);
		draw();
		EXPECT_EQ(spectrum_border_get_color(), 2);
		EXPECT_EQ(m.state()->port_fe_data & 7, 2);
		EXPECT_EQ(row(0), std::set<uint16_t>{ uint16_t(pen(2)) });
		EXPECT_EQ(row(295), std::set<uint16_t>{ uint16_t(pen(2)) });
		EXPECT_EQ(pixel(SPEC_LEFT_BORDER, SPEC_TOP_BORDER), pen(1));
		EXPECT_EQ(pixel(SPEC_LEFT_BORDER + 4, SPEC_TOP_BORDER), pen(5));
		m.run_frames(1);
	}
}

} // namespace
