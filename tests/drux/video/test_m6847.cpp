// The MC6847: golden frames of the text, semigraphics and graphics modes
// from video memory built here, border colours, pins sampled per byte,
// artifacting, FS and HS timing per variant, systems that draw fields
// themselves, screen frames drawn in parts, and the overlong field of a
// restored state.
#include "drux/video/m6847.h"

#include "emu/config.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/mconfig.h"
#include "emu/timer.h"
#include "displaytest.h"
#include "goldenpens.h"
#include "soundtest.h"
#include "testcpu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 320, HEIGHT = 243;

uint8_t vram[0x2000];
uint32_t last_address;
uint8_t last_byte;
uint8_t read_vram(running_device *, uint32_t offset)
{
	last_address = offset;
	last_byte = vram[offset & 0x1fff];
	return last_byte;
}
// pins tied to the byte just read, as systems wire them
int data_bit7(running_device *) { return last_byte >> 7; }
int data_bit6(running_device *) { return (last_byte >> 6) & 1; }
// CSS from display address bit 8, INV from bit 4 (the right half of a text row)
int address_bit8(running_device *) { return (last_address >> 8) & 1; }
int address_bit4(running_device *) { return (last_address >> 4) & 1; }

struct edge
{
	double time;
	int level;
};
std::vector<edge> fs_edges, hs_edges;
double seconds_now(running_device *device)
{
	return attotime_to_double(timer_current_time(device->machine));
}
void fs_w(running_device *device, int level) { fs_edges.push_back({ seconds_now(device), level }); }
void hs_w(running_device *device, int level) { hs_edges.push_back({ seconds_now(device), level }); }

std::vector<int> hooked_lines;
int draw_itself(running_machine *) { return 0; }
void scanline_hook(running_machine *, int scanline) { hooked_lines.push_back(scanline); }

// clang-format off
const m6847_interface pins_intf = { DEVCB_HANDLER(read_vram), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(fs_w), DEVCB_LINE(hs_w) };
// A/S and INV from the data, the other pins set by the test
const m6847_interface text_intf = { DEVCB_HANDLER(read_vram), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                DEVCB_LINE(data_bit6), DEVCB_LINE(data_bit7), DEVCB_NULL, DEVCB_NULL,
	                                DEVCB_NULL, DEVCB_NULL };
const m6847_interface graphics_intf = { DEVCB_HANDLER(read_vram), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                    DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(address_bit8),
	                                    DEVCB_NULL, DEVCB_NULL };
const m6847_interface split_intf = { DEVCB_HANDLER(read_vram), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 DEVCB_LINE(address_bit4), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 DEVCB_NULL, DEVCB_NULL };
// clang-format on

#define VDG_SYSTEM(name, intf, variant, ...) \
	MCONFIG_START(name) \
		MCONFIG_M6847_ADD("vdg", intf) \
		MCONFIG_M6847_VARIANT(variant) \
		__VA_ARGS__ \
	MCONFIG_END
VDG_SYSTEM(text_config, text_intf, M6847_VARIANT_NTSC)
VDG_SYSTEM(t1_text_config, text_intf, M6847_VARIANT_T1_NTSC)
VDG_SYSTEM(t1_row1_text_config, text_intf, M6847_VARIANT_T1_ROW1_PAL)
VDG_SYSTEM(graphics_config, graphics_intf, M6847_VARIANT_NTSC)
VDG_SYSTEM(split_config, split_intf, M6847_VARIANT_NTSC)
VDG_SYSTEM(hooked_config, pins_intf, M6847_VARIANT_NTSC, MCONFIG_M6847_FRAME_START(draw_itself)
           MCONFIG_M6847_SCANLINE_HOOK(scanline_hook))
MCONFIG_START(divider_config)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
	MCONFIG_M6847_ADD("vdg", pins_intf)
	MCONFIG_M6847_VARIANT(M6847_VARIANT_NTSC)
	MCONFIG_M6847_CPU_CLOCK_DIVIDER(4)
MCONFIG_END
uint8_t rom_row(running_machine *, uint8_t character, int row) { return row == 0 ? character : 0xf0; }
VDG_SYSTEM(rom_config, pins_intf, M6847_VARIANT_NTSC, MCONFIG_M6847_CHAR_ROM(rom_row))
VDG_SYSTEM(v0_config, pins_intf, 0)
VDG_SYSTEM(v1_config, pins_intf, 1)
VDG_SYSTEM(v2_config, pins_intf, 2)
VDG_SYSTEM(v3_config, pins_intf, 3)
VDG_SYSTEM(v4_config, pins_intf, 4)
VDG_SYSTEM(v5_config, pins_intf, 5)
VDG_SYSTEM(v6_config, pins_intf, 6)
VDG_SYSTEM(v7_config, pins_intf, 7)
// a screen of long frames, so that a frame spans several fields
VDG_SYSTEM(long_frame_config, text_intf, M6847_VARIANT_NTSC, MCONFIG_SCREEN_ADD("screen", RASTER)
           MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32) MCONFIG_SCREEN_SIZE(WIDTH, HEIGHT)
           MCONFIG_SCREEN_VISIBLE_AREA(0, WIDTH - 1, 0, HEIGHT - 1) MCONFIG_SCREEN_REFRESH_RATE(10))

INPUT_PORTS_START(vdg_ports)
	PORT_INCLUDE(m6847_artifacting)
INPUT_PORTS_END

enum { GM2 = 0x01, GM1 = 0x02, GM0 = 0x04, INTEXT = 0x08, INV = 0x10, AS = 0x20, AG = 0x40, CSS = 0x80 };

struct vdg_machine
{
	explicit vdg_machine(const machine_config_token *config) : driver(port_driver(config)), tm(&driver)
	{
		tm.start_with_streams_and_screens().start_steps({ "ports" }).reset();
		input_port_load_config(tm, CONFIG_PASS_FINAL, nullptr);   // the ports can be read
		vdg = tm.device("vdg");
	}
	static game_driver port_driver(const machine_config_token *config)
	{
		game_driver d = make_test_driver("vdgtest", config);
		d.ipt = INPUT_PORTS_NAME(vdg_ports);
		return d;
	}
	void pins(uint8_t mode)
	{
		void (*const set[8])(running_device *, int) = { m6847_set_mode_bit0, m6847_set_mode_bit1, m6847_set_mode_bit2,
			                                             m6847_set_mode_bit3, m6847_set_mode_bit4, m6847_set_mode_bit5,
			                                             m6847_set_mode_bit6, m6847_set_mode_bit7 };
		for (int bit = 0; bit < 8; bit++)
			set[bit](vdg, (mode >> bit) & 1);
	}
	void artifacting(uint32_t value)
	{
		const input_field_config *field = input_port_by_tag(tm, "artifacting")->fieldlist;
		input_field_user_settings settings;
		input_field_get_user_settings(field, &settings);
		settings.value = value;
		input_field_set_user_settings(field, &settings);
		input_port_update_defaults(tm);
	}
	void run_seconds(double seconds) { tm.run_until(attotime_add(tm.now(), attotime_make(0, attoseconds_t(seconds * 1e18)))); }
	// Through the end of the next whole field.
	void run_frame() { run_seconds(2.05 / 50); }
	int update()
	{
		bitmap = std::make_unique<bitmap_t>(WIDTH, HEIGHT, BITMAP_FORMAT_RGB32);
		bitmap_fill_rect(bitmap.get(), nullptr, 0x123456);
		const rectangle all = { 0, WIDTH - 1, 0, HEIGHT - 1 };
		return m6847_video_update(vdg, bitmap.get(), &all);
	}
	uint32_t pixel(int x, int y) const { return *bitmap_addr32(bitmap.get(), y, x) & 0xffffff; }
	// rows min_y-max_y into a bitmap of the test's, as a partial update of the screen's
	int update_rows(bitmap_t *into, int min_y, int max_y)
	{
		const rectangle rows = { 0, WIDTH - 1, min_y, max_y };
		return m6847_video_update(vdg, into, &rows);
	}

	scoped_options opts{ sound_test_options };
	game_driver driver;
	test_machine tm;
	running_device *vdg = nullptr;
	std::unique_ptr<bitmap_t> bitmap;
};

struct m6847_test : ::testing::Test
{
	void SetUp() override
	{
		std::memset(vram, 0, sizeof(vram));
		fs_edges.clear();
		hs_edges.clear();
		hooked_lines.clear();
	}
};

void fill_pattern()
{
	for (int i = 0; i < 0x1800; i++)
		vram[i] = uint8_t(i * 37 + (i >> 5) * 11);
}

TEST_F(m6847_test, GoldenTextAndSemigraphicsFrames)
{
	for (int i = 0; i < 512; i++)
		vram[i] = uint8_t(i);
	const struct
	{
		const char *name;
		const machine_config_token *config;
		uint8_t pins;
	} frames[] = {
		{ "m6847_text_sg4", text_config, 0 },          // text, inverse text, four-block mosaics
		{ "m6847_sg6_css", text_config, INTEXT | CSS },   // no character ROM: solid cells; six-block mosaics
		{ "m6847_t1_text", t1_text_config, GM0 | GM2 },   // the T1 alternate set, green text border
		{ "m6847_t1_row1_text", t1_row1_text_config, GM1 | CSS },   // glyphs a row higher, inverted by GM1
	};
	for (const auto &f : frames)
	{
		SCOPED_TRACE(f.name);
		vdg_machine m(f.config);
		m.pins(f.pins);
		m.run_frame();
		ASSERT_EQ(m.update(), 0);
		expect_golden_rgb(m.bitmap.get(), f.name);
	}
}

TEST_F(m6847_test, GoldenGraphicsFrames)
{
	fill_pattern();
	for (int mode = 0; mode < 8; mode++)
	{
		SCOPED_TRACE(mode);
		vdg_machine m(graphics_config);
		m.artifacting(0);
		m.pins(uint8_t(AG | ((mode & 4) ? GM0 : 0) | ((mode & 2) ? GM1 : 0) | ((mode & 1) ? GM2 : 0)));
		m.run_frame();
		ASSERT_EQ(m.update(), 0);
		expect_golden_rgb(m.bitmap.get(), "m6847_graphics" + std::to_string(mode));
		if (mode == 7)
		{
			m.artifacting(1);
			m.run_frame();
			ASSERT_EQ(m.update(), 0);
			expect_golden_rgb(m.bitmap.get(), "m6847_graphics7_artifacts");
		}
	}
}

TEST_F(m6847_test, BorderColours)
{
	const struct
	{
		const machine_config_token *config;
		uint8_t pins;
		uint32_t border;
	} cases[] = {
		{ v0_config, 0, 0x000000 },               // text: black
		{ v0_config, GM2 | CSS, 0x000000 },       // GM2 means nothing to text here
		{ v4_config, GM2, 0x00ff00 },             // T1 text with GM2: green
		{ v4_config, GM2 | CSS, 0xffc418 },       // or orange
		{ v4_config, CSS, 0x000000 },
		{ v0_config, AG, 0x00ff00 },              // graphics: green
		{ v0_config, AG | CSS, 0xffffff },        // or buff
	};
	for (const auto &c : cases)
	{
		vdg_machine m(c.config);
		m.pins(c.pins);
		m.run_frame();
		m.update();
		EXPECT_EQ(m.pixel(0, 0), c.border) << int(c.pins);
		EXPECT_EQ(m.pixel(0, 100), c.border) << int(c.pins);
		EXPECT_EQ(m.pixel(319, 242), c.border) << int(c.pins);
	}
}

TEST_F(m6847_test, PinsTakeEffectPerByte)
{
	std::memset(vram, 0x20, 512);   // spaces; INV follows address bit 4
	vdg_machine m(split_config);
	m.run_frame();
	m.update();
	for (int x = 32; x < 160; x++)
		ASSERT_EQ(m.pixel(x, 25), 0x004000u) << x;   // dark green background
	for (int x = 160; x < 288; x++)
		ASSERT_EQ(m.pixel(x, 25), 0x00ff00u) << x;   // inverted: the foreground
	// nothing captured since: nothing to draw
	EXPECT_EQ(m.update(), 1);
}

// The dots of a text cell's row, bit 7 the leftmost pixel (pins all 0).
uint8_t text_cell_row(const machine_config_token *config, uint8_t code, int row)
{
	vram[0] = code;
	vdg_machine m(config);
	m.run_frame();
	m.update();
	uint8_t bits = 0;
	for (int x = 0; x < 8; x++)
		if (m.pixel(32 + x, 25 + row) == 0x00ff00u)
			bits = uint8_t(bits | (0x80 >> x));
	return bits;
}

TEST_F(m6847_test, TextGlyphColumnsAndTheFiftyHertzStrokes)
{
	const struct
	{
		const char *what;
		const machine_config_token *config;
		uint8_t code;
		int row;
		uint8_t bits;
	} cases[] = {
		{ "60 Hz E top bar, columns 2-6", v0_config, 0x05, 3, 0x3e },
		{ "60 Hz E middle bar", v0_config, 0x05, 6, 0x38 },
		{ "60 Hz E bottom bar, row 9", v0_config, 0x05, 9, 0x3e },
		{ "50 Hz E middle bar", v1_config, 0x05, 6, 0x3c },
		{ "50 Hz F middle bar", v1_config, 0x06, 6, 0x3c },
		{ "60 Hz 3 middle", v0_config, 0x33, 6, 0x0c },
		{ "50 Hz 3 middle", v1_config, 0x33, 6, 0x0c },
		{ "T1 E top bar, row 2, columns 1-5", v4_config, 0x05, 2, 0x7c },
	};
	for (const auto &c : cases)
		EXPECT_EQ(text_cell_row(c.config, c.code, c.row), c.bits) << c.what;
}

TEST_F(m6847_test, ExternalCharacterRom)
{
	vram[0] = 0xa5;
	vdg_machine m(rom_config);
	m.pins(INTEXT);
	m.run_frame();
	m.update();
	const uint32_t fg = 0x00ff00, bg = 0x004000;
	const uint32_t row0[8] = { fg, bg, fg, bg, bg, fg, bg, fg };   // the character's own bits
	for (int x = 0; x < 8; x++)
	{
		EXPECT_EQ(m.pixel(32 + x, 25), row0[x]) << x;
		EXPECT_EQ(m.pixel(32 + x, 26), x < 4 ? fg : bg) << x;
	}
}

TEST_F(m6847_test, ArtifactingStandardAndReverseSwapBlends)
{
	vdg_machine m(v0_config);
	// white pixels on even positions, black on odd, black border
	uint32_t line[260];
	auto fill = [&](int phase) {
		line[0] = line[1] = line[258] = line[259] = 0;
		for (int p = 0; p < 256; p++)
			line[2 + p] = ((p + phase) & 1) ? 0 : 0xffffff;
	};
	const struct
	{
		uint32_t setting;
		int phase;
		uint32_t colour;   // inside the line
	} cases[] = {
		{ 0, 0, 0xffffff },   // Off: untouched
		{ 1, 0, 0xff8000 },   // Standard
		{ 2, 0, 0x0080ff },   // Reverse: the partner blend
		{ 1, 1, 0x0080ff },   // the other phase swaps them too
		{ 2, 1, 0xff8000 },
	};
	for (const auto &c : cases)
	{
		m.artifacting(c.setting);
		fill(c.phase);
		m6847_apply_artifacting(m.tm, line + 2);
		for (int p = 4; p < 252; p++)
			ASSERT_EQ(line[2 + p], c.setting == 0 && ((p + c.phase) & 1) ? 0u : c.colour)
				<< "setting " << c.setting << " phase " << c.phase << " pixel " << p;
	}
	// a line of the border colour alone is left as it is
	m.artifacting(1);
	std::fill(line, line + 260, 0x00ff00u);
	m6847_apply_artifacting(m.tm, line + 2);
	for (uint32_t pixel : line)
		ASSERT_EQ(pixel, 0x00ff00u);
}

TEST_F(m6847_test, SyncTimingPerVariant)
{
	const struct
	{
		const machine_config_token *config;
		double rate, lines, fs_line;
	} variants[] = {
		{ v0_config, 60, 262, 230 },   { v1_config, 50, 262, 230 },   { v2_config, 60, 262.5, 230 },
		{ v3_config, 50, 262.5, 230 }, { v4_config, 60, 262.5, 230 }, { v5_config, 50, 262.5, 230 },
		{ v6_config, 60, 262.5, 259.5 }, { v7_config, 50, 262.5, 259.5 },
	};
	for (const auto &v : variants)
	{
		SCOPED_TRACE(v.rate * 1000 + v.fs_line);
		fs_edges.clear();
		hs_edges.clear();
		vdg_machine m(v.config);
		m.run_seconds(3.5 / v.rate);
		const double field = 1 / v.rate, line = field / v.lines, clock = line / 227.5;
		// FS: low at each field start, high FS-line lines later
		ASSERT_GE(fs_edges.size(), 5u);
		ASSERT_EQ(fs_edges[0].level, 0);
		EXPECT_NEAR(fs_edges[0].time, field, clock);
		EXPECT_NEAR(fs_edges[2].time - fs_edges[0].time, field, clock);
		EXPECT_EQ(fs_edges[1].level, 1);
		EXPECT_NEAR(fs_edges[1].time - fs_edges[0].time, v.fs_line * line, clock);
		EXPECT_NEAR(fs_edges[3].time - fs_edges[2].time, v.fs_line * line, clock);
		EXPECT_EQ(m6847_get_fs(m.vdg), fs_edges.back().level);
		// HS: low at each line start from the field start, high 16.5 clocks later
		ASSERT_GE(hs_edges.size(), 600u);
		EXPECT_NEAR(hs_edges[0].time, fs_edges[0].time, clock);
		for (size_t i = 0; i + 2 < 2 * 262; i += 2)   // the lines of the first field
		{
			ASSERT_EQ(hs_edges[i].level, 0) << i;
			ASSERT_EQ(hs_edges[i + 1].level, 1) << i;
			ASSERT_NEAR(hs_edges[i + 1].time - hs_edges[i].time, 16.5 * clock, clock) << i;
			ASSERT_NEAR(hs_edges[i + 2].time - hs_edges[i].time, line, clock / 4) << i;
		}
		EXPECT_EQ(m6847_get_hs(m.vdg), hs_edges.back().level);
	}
}

TEST_F(m6847_test, TheFirstCpuRunsAtTheChipClockOverTheDivider)
{
	vdg_machine m(divider_config);
	// 60 fields of 262 lines of 227.5 clocks, divided by 4
	EXPECT_NEAR(double(cpu_clock_rate(m.tm->firstcpu)), 60 * 262 * 227.5 / 4, 1.0);
}

TEST_F(m6847_test, SystemDrawnFieldsGoThroughTheHook)
{
	vdg_machine m(hooked_config);
	m.run_frame();
	ASSERT_GE(hooked_lines.size(), 243u);
	for (int i = 0; i < 243; i++)   // the first field
		ASSERT_EQ(hooked_lines[i], i);
	m.update();            // the start-up frame
	EXPECT_EQ(m.update(), 1);   // nothing captured
}

// The screen draws each frame into one of two bitmaps, through partial
// updates, and shows the other while a frame reports no change: the updates
// of one frame all draw or all skip, so no row is left from an older frame.
TEST_F(m6847_test, AScreenFrameDrawsWhollyOrNotAtAll)
{
	vdg_machine m(long_frame_config);
	running_device *screen = m.tm.device("screen");
	auto next_frame = [&] {
		const uint64_t frame = video_screen_get_frame_number(screen);
		while (video_screen_get_frame_number(screen) == frame)
			m.run_seconds(0.001);
		m.run_seconds(0.02);   // more than a field: every line captured
	};
	auto fresh = [] {
		auto b = std::make_unique<bitmap_t>(WIDTH, HEIGHT, BITMAP_FORMAT_RGB32);
		bitmap_fill_rect(b.get(), nullptr, 0x123456);
		return b;
	};
	auto same_rows = [](const bitmap_t *a, const bitmap_t *b, int first, int last) {
		for (int y = first; y <= last; y++)
			if (std::memcmp(bitmap_addr32(a, y, 0), bitmap_addr32(b, y, 0), WIDTH * sizeof(uint32_t)) != 0)
				return false;
		return true;
	};
	auto shown = fresh(), drawn = fresh(), second_screen = fresh();
	for (int i = 0; i < 512; i++)
		vram[i] = uint8_t(i);
	next_frame();
	ASSERT_EQ(m.update_rows(shown.get(), 0, HEIGHT - 1), 0);

	// new text, drawn in two parts: the second part draws too
	for (int i = 0; i < 512; i++)
		vram[i] = uint8_t(i * 7 + 3);
	next_frame();
	EXPECT_EQ(m.update_rows(drawn.get(), 0, 100), 0);
	EXPECT_EQ(m.update_rows(drawn.get(), 101, HEIGHT - 1), 0);
	// and a second screen of the same frame gets the whole picture
	EXPECT_EQ(m.update_rows(second_screen.get(), 0, HEIGHT - 1), 0);
	EXPECT_TRUE(same_rows(drawn.get(), second_screen.get(), 0, HEIGHT - 1));
	EXPECT_FALSE(same_rows(drawn.get(), shown.get(), 101, HEIGHT - 1));
	for (int y = 0; y < HEIGHT; y++)
		ASSERT_NE(*bitmap_addr32(drawn.get(), y, 160) & 0xffffff, 0x123456u) << y;

	// a frame whose first part skipped leaves its lower part for the next frame
	next_frame();
	const uint64_t frame = video_screen_get_frame_number(screen);
	EXPECT_EQ(m.update_rows(shown.get(), 0, 100), 1);
	for (int i = 0; i < 512; i++)
		vram[i] = uint8_t(i * 5 + 1);
	m.run_seconds(0.02);
	ASSERT_EQ(video_screen_get_frame_number(screen), frame);   // the same frame, its lines captured anew
	EXPECT_EQ(m.update_rows(shown.get(), 101, HEIGHT - 1), 1);
	next_frame();
	EXPECT_EQ(m.update_rows(shown.get(), 0, 100), 0);
	EXPECT_EQ(m.update_rows(shown.get(), 101, HEIGHT - 1), 0);
	EXPECT_FALSE(same_rows(drawn.get(), shown.get(), 101, HEIGHT - 1));
	// but a redraw from the top in that frame (the paused debugger's) takes the change at once
	next_frame();
	const uint64_t skipped_frame = video_screen_get_frame_number(screen);
	EXPECT_EQ(m.update_rows(drawn.get(), 0, 100), 1);
	for (int i = 0; i < 512; i++)
		vram[i] = uint8_t(i);
	m.run_seconds(0.02);
	ASSERT_EQ(video_screen_get_frame_number(screen), skipped_frame);
	EXPECT_EQ(m.update_rows(drawn.get(), 0, HEIGHT - 1), 0);
	EXPECT_FALSE(same_rows(drawn.get(), shown.get(), 101, HEIGHT - 1));

	// without a screen an update from the top starts a frame
	vdg_machine screenless(text_config);
	screenless.run_frame();
	auto parts = fresh();
	EXPECT_EQ(screenless.update_rows(parts.get(), 0, 100), 0);
	EXPECT_EQ(screenless.update_rows(parts.get(), 101, HEIGHT - 1), 0);
	EXPECT_EQ(screenless.update_rows(parts.get(), 0, HEIGHT - 1), 1);
	EXPECT_EQ(*bitmap_addr32(parts.get(), HEIGHT - 1, 0) & 0xffffff, 0u);   // the black text border
}

TEST_F(m6847_test, AnOverlongFieldDropsItsLines)
{
	vdg_machine m(v0_config);
	m.run_frame();
	ASSERT_EQ(m.update(), 0);
	// a restored state whose field started two seconds ago
	int32_t *start = nullptr;
	for (int i = 0;; i++)
	{
		void *data = nullptr;
		const char *name = state_get_indexed_entry(m.tm, i, &data, nullptr, nullptr);
		ASSERT_NE(name, nullptr);
		if (std::strstr(name, "m6847_fs_rise_cb") != nullptr && std::strstr(name, "timer->start.seconds") != nullptr)
		{
			start = static_cast<int32_t *>(data);
			break;
		}
	}
	*start -= 2;
	m.tm.clear_log();
	m.run_seconds(0.005);
	EXPECT_EQ(m.update(), 1);   // the lines were dropped
	const std::string log = m.tm.log_text();
	EXPECT_NE(log.find("Motorola 6847 'vdg' get_scanline(): duration exceeds one second, line dropped"),
	          std::string::npos) << log;
	EXPECT_EQ(log.find("line dropped"), log.rfind("line dropped"));   // once per field
	// the next field starts afresh
	m.run_frame();
	EXPECT_EQ(m.update(), 0);
}

} // anonymous namespace
