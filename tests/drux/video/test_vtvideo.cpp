// The VT100's video processor: display lists written into a parked VT100's
// screen RAM, drawn into bitmaps with a margin around them and compared
// with the tests' own rendering (vt100rom.h); and the device without
// callbacks.
#include "displaytest.h"
#include "systest.h"
#include "vt100rom.h"

#include "drux/video/vtvideo.h"
#include "emu/mconfig.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The value is odd, so dots() reads an untouched pixel as a lit dot (7 & 1 = 1); only drawn() can
// tell whether a pixel was written.
const uint16_t MARGIN = 7;   // a pen the device never draws

// The CPU halts at once with interrupts off, so no program rewrites the screen RAM or the video
// ports after a test has set them.
sys_setup parked_vt100()
{
	sys_setup how;
	how.roms = { { "23-061e2-00.e56", { 0xf3, 0x76 } }, { "23-018e2-00.e4", vt100_char_rom() } };   // DI, HLT
	return how;
}

// columns, skip and reverse tell vt100_render() the state that writes puts the device in, so the
// two must be changed together. check may be null, which leaves only the full comparison.
struct vt_case
{
	const char *name;
	std::vector<std::pair<uint16_t, std::string>> lines;   // bytes at display-list offsets
	std::vector<std::pair<uint8_t, uint8_t>> writes;        // port, data
	int columns, skip;
	bool reverse;
	int width, height;
	std::function<void(const std::vector<uint16_t> &, int rowpixels)> check;
};

// A line's bytes: text, the terminator and a link to next with attribute.
std::string line(const std::string &text, int attribute, uint16_t next)
{
	// The attribute applies to the line at next, not to the one holding the link: 3 is normal, 2
	// double width, 1 and 0 the top and bottom of double height. The link is stored high byte
	// first, and next must stay below 0x1000 to keep clear of the other bits. For example,
	// line("A", 3, 0x10) gives link 0x7010 and bytes 41 7F 70 10.
	const uint16_t link = uint16_t((attribute << 13) | 0x1000 | next);
	return text + char(0x7f) + char(link >> 8) + char(link & 0xff);
}

bool drawn(const std::vector<uint16_t> &pixels, int rowpixels, int x, int y)
{
	return pixels[size_t(y) * size_t(rowpixels) + size_t(x)] != MARGIN;
}

// The pens of glyph row g of c at x, y (8 dots), as a byte.
uint8_t dots(const std::vector<uint16_t> &pixels, int rowpixels, int x, int y)
{
	// The leftmost pixel ends up in bit 7, the order vt100_glyph_row() is compared in.
	uint8_t v = 0;
	for (int p = 0; p < 8; p++)
		v = uint8_t(v << 1 | (pixels[size_t(y) * size_t(rowpixels) + size_t(x + p)] & 1));
	return v;
}

TEST(VtVideo, DisplayListsAgainstTheTestsRendering)
{
	// The buffer is larger than the bitmap, so stray writes land in memory the test can inspect.
	// In the 1400-wide case only the eight extra rows are left as margin.
	const int ROWPIXELS = 1400, EXTRA_ROWS = 8;
	// Stored at 0x0f0, this line links to itself, so the list never runs out and the rest of the
	// screen is blank lines.
	const std::string empty = line("", 3, 0x0f0);
	const vt_case cases[] = {
		{ "byte 0 not a terminator", { { 0x000, std::string("\x00", 1) + line("A", 3, 0x10) } }, {}, 80, 2, false, 800, 300,
		  [](const std::vector<uint16_t> &px, int rp) {
			  for (uint16_t v : px)
				  ASSERT_EQ(v, MARGIN);
			  (void)rp;
		  } },
		{ "three characters filled to column 79",
		  { { 0x000, line("", 3, 0x10) }, { 0x010, line("skip", 3, 0x20) }, { 0x020, line("ABC", 3, 0x0f0) },
		    { 0x0f0, empty } },
		  {}, 80, 2, false, 1000, 300,
		  [](const std::vector<uint16_t> &px, int rp) {
			  // A cell is 10 dots wide, so column 79 covers x 790 to 799. The first two list
			  // entries are skipped, which puts the line at 0x020 at y 0.
			  EXPECT_TRUE(drawn(px, rp, 799, 5));
			  EXPECT_FALSE(drawn(px, rp, 800, 5)) << "column 80";
			  EXPECT_EQ(dots(px, rp, 790, 3), vt100_glyph_row(0x7f, 2)) << "the fill is code 7F";
			  EXPECT_EQ(dots(px, rp, 20, 0), vt100_glyph_row('C', 15)) << "the spacer row first";
			  EXPECT_EQ(dots(px, rp, 20, 9), vt100_glyph_row('C', 8));
		  } },
		{ "a full line is not filled",
		  { { 0x000, line("", 3, 0x10) }, { 0x010, line("skip", 3, 0x20) }, { 0x020, line(std::string(80, 'W'), 3, 0x0f0) },
		    { 0x0f0, empty } },
		  {}, 80, 2, false, 1000, 300,
		  [](const std::vector<uint16_t> &px, int rp) {
			  EXPECT_EQ(dots(px, rp, 790, 3), vt100_glyph_row('W', 2));
			  EXPECT_FALSE(drawn(px, rp, 800, 5));
		  } },
		{ "double width filled to columns / 2 - 1",
		  { { 0x000, line("", 3, 0x10) }, { 0x010, line("skip", 2, 0x20) }, { 0x020, line("AB", 3, 0x0f0) },
		    { 0x0f0, empty } },
		  { { 0xc2, 0x10 } }, 132, 2, false, 1400, 300,
		  [](const std::vector<uint16_t> &px, int rp) {
			  // Cells are 20 dots wide here, so the last of the 66 starts at 1300 and ends at
			  // 1319.
			  EXPECT_TRUE(drawn(px, rp, 65 * 20 + 19, 5));
			  EXPECT_FALSE(drawn(px, rp, 66 * 20, 5)) << "column 66 of 132";
			  EXPECT_TRUE(drawn(px, rp, 1319, 15)) << "the next line is normal width";
			  EXPECT_FALSE(drawn(px, rp, 1320, 15));
		  } },
		{ "double height halves",
		  { { 0x000, line("", 3, 0x10) }, { 0x010, line("skip", 1, 0x20) }, { 0x020, line("H", 0, 0x30) },
		    { 0x030, line("H", 3, 0x0f0) }, { 0x0f0, empty } },
		  {}, 80, 2, false, 800, 300,
		  [](const std::vector<uint16_t> &px, int rp) {
			  // Each glyph row takes two scanlines, again after the spacer: row 0 is at y 2-3 and
			  // row 3 at y 8-9, then the bottom half goes on with row 4 at y 10-11 and ends with
			  // row 8 at y 18-19.
			  EXPECT_EQ(dots(px, rp, 0, 1), vt100_glyph_row('H', 15));
			  EXPECT_EQ(dots(px, rp, 0, 2), vt100_glyph_row('H', 0));
			  EXPECT_EQ(dots(px, rp, 0, 9), vt100_glyph_row('H', 3));
			  EXPECT_EQ(dots(px, rp, 0, 10), vt100_glyph_row('H', 4)) << "bottom half";
			  EXPECT_EQ(dots(px, rp, 0, 19), vt100_glyph_row('H', 8));
		  } },
		{ "a line without a terminator is redrawn in place",
		  { { 0x000, line("", 3, 0x10) }, { 0x010, std::string(300, 'N') } },
		  {}, 80, 2, false, 1000, 300,
		  [](const std::vector<uint16_t> &px, int rp) {
			  EXPECT_EQ(dots(px, rp, 800, 3), vt100_glyph_row('N', 2)) << "column 80 is drawn too";
			  EXPECT_FALSE(drawn(px, rp, 810, 3));
			  EXPECT_FALSE(drawn(px, rp, 0, 10)) << "the text row never advances";
		  } },
		{ "50 Hz skips five lines",
		  { { 0x000, line("", 3, 0x10) }, { 0x010, line("1", 3, 0x20) }, { 0x020, line("2", 3, 0x30) },
		    { 0x030, line("3", 3, 0x40) }, { 0x040, line("4", 3, 0x50) }, { 0x050, line("5", 3, 0x60) },
		    { 0x060, line("6", 3, 0x0f0) }, { 0x0f0, empty } },
		  { { 0xc2, 0x30 } }, 80, 5, false, 800, 300,
		  [](const std::vector<uint16_t> &px, int rp) {
			  // The empty line and "1" to "4" are the five skipped, so "5" is the first text row
			  // and "6" starts at y 10.
			  EXPECT_EQ(dots(px, rp, 0, 1), vt100_glyph_row('5', 0));
			  EXPECT_EQ(dots(px, rp, 0, 11), vt100_glyph_row('6', 0));
		  } },
		{ "reverse video inverts 80h | c",
		  { { 0x000, line("", 3, 0x10) }, { 0x010, line("", 3, 0x20) }, { 0x020, line("\xc1" "A", 3, 0x0f0) },
		    { 0x0f0, empty } },
		  { { 0xa2, 0x0d } }, 80, 2, true, 800, 300,
		  [](const std::vector<uint16_t> &px, int rp) {
			  // The cast is needed because ~ works on an int and would set the bits above the
			  // byte.
			  EXPECT_EQ(dots(px, rp, 0, 3), uint8_t(~vt100_glyph_row('A', 2)));
			  EXPECT_EQ(dots(px, rp, 10, 3), vt100_glyph_row('A', 2));
		  } },
		{ "underline draws 80h | c plainly",
		  { { 0x000, line("", 3, 0x10) }, { 0x010, line("", 3, 0x20) }, { 0x020, line("\xc1", 3, 0x0f0) },
		    { 0x0f0, empty } },
		  { { 0xa2, 0x0d }, { 0xa2, 0x0c } }, 80, 2, false, 800, 300,
		  [](const std::vector<uint16_t> &px, int rp) { EXPECT_EQ(dots(px, rp, 0, 3), vt100_glyph_row('A', 2)); } },
		{ "132 columns and double width stay inside the bitmap",
		  { { 0x000, line("", 3, 0x10) }, { 0x010, line("", 3, 0x20) }, { 0x020, line(std::string(132, 'X'), 2, 0x100) },
		    { 0x100, line(std::string(100, 'Y'), 2, 0x100) } },
		  { { 0xc2, 0x10 } }, 132, 2, false, 795, 95, nullptr },
	};
	for (const vt_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		// A new machine for each case keeps port writes and RAM from leaking into the next one.
		sys_machine m("vt100", parked_vt100());
		address_space *program = m.program();
		address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
		// Clearing comes before the list is written, so bytes a case doesn't set, such as those
		// after the 300 unterminated characters, are known zeros.
		for (offs_t a = 0x2000; a < 0x4000; a++)
			memory_write_byte_8le(program, a, 0);
		for (const auto &l : c.lines)
			for (size_t i = 0; i < l.second.size(); i++)
				memory_write_byte_8le(program, offs_t(0x2000 + l.first + i), uint8_t(l.second[i]));
		for (const auto &w : c.writes)
			memory_write_byte_8le(io, w.first, w.second);

		std::vector<uint16_t> buffer(size_t(ROWPIXELS) * size_t(c.height + EXTRA_ROWS), MARGIN);
		bitmap_t bitmap(buffer.data(), c.width, c.height, ROWPIXELS, BITMAP_FORMAT_INDEXED16);
		vt_video_draw(machine_find_device(m, "vt100_video"), &bitmap, nullptr);

		vt100_list_view view;
		// The reference reads the same RAM over the bus; offsets past its 8 KB return 0xff.
		view.ram = [&](uint16_t o) { return o < 0x2000 ? memory_read_byte_8le(program, offs_t(0x2000 + o)) : uint8_t(0xff); };
		view.chars = vt100_char_rom();
		view.columns = c.columns;
		view.skip = c.skip;
		view.reverse = c.reverse;
		// This picture has no margin, so its pitch is c.width while the buffer's is ROWPIXELS.
		// Starting from MARGIN makes a pixel the reference leaves alone count as wrong if the
		// device draws it.
		std::vector<uint16_t> want(size_t(c.width) * size_t(c.height), MARGIN);
		vt100_render(view, c.width, c.height, &want);
		size_t wrong = 0, outside = 0;
		for (int y = 0; y < c.height + EXTRA_ROWS; y++)
			for (int x = 0; x < ROWPIXELS; x++)
			{
				const uint16_t got = buffer[size_t(y) * ROWPIXELS + size_t(x)];
				// The 795 x 95 case relies on this count: neither size is a whole number of 20 x
				// 10 cells, so the last column and row are cut off.
				if (x >= c.width || y >= c.height)
					outside += got != MARGIN;
				else
					wrong += got != want[size_t(y) * size_t(c.width) + size_t(x)];
			}
		EXPECT_EQ(wrong, 0u);
		EXPECT_EQ(outside, 0u) << "pixels written outside the bitmap";
		if (c.check)
			c.check(buffer, ROWPIXELS);
	}
}

const vt_video_config unconnected = { nullptr, nullptr, DEVCB_NULL, DEVCB_NULL };

MCONFIG_START(vt_video_alone)
	DISPLAY_SCREEN(800, 300)
	MCONFIG_DEVICE_ADD("vt", VT100_VIDEO, 0)
	MCONFIG_DEVICE_CONFIG(unconnected)
MCONFIG_END

// Without callbacks the interrupt clear does nothing and nothing is drawn;
// LBA7 still toggles every 31.778 microseconds.
TEST(VtVideo, WithoutCallbacks)
{
	display_machine m(vt_video_alone);
	running_device *vt = m.device("vt");
	// No result is checked here; the loop passes if every low-nibble command returns without a
	// callback to call.
	for (int v = 0; v < 16; v++)
		vt_video_dc012_w(vt, 0, uint8_t(v));
	auto bitmap = m.blank(800, 300, MARGIN);
	vt_video_draw(vt, bitmap.get(), nullptr);
	for (int y = 0; y < 300; y++)
		for (int x = 0; x < 800; x++)
			ASSERT_EQ(*bitmap_addr16(bitmap.get(), y, x), MARGIN);
	const attoseconds_t period = 31778000000000;
	// Half a period moves the samples midway between toggles, so each later step crosses exactly
	// one. A toggle at twice the rate would show 0 changes instead of 20.
	m.run_for(period / 2);
	int changes = 0;
	uint8_t last = vt_video_get_lba7(vt, 0);
	for (int i = 0; i < 20; i++)
	{
		m.run_for(period);
		const uint8_t now = vt_video_get_lba7(vt, 0);
		changes += now != last;
		last = now;
	}
	EXPECT_EQ(changes, 20);
}

} // anonymous namespace
