// The Apple ][ family's picture: every mode drawn from RAM filled here,
// against pictures built pixel by pixel from the display rules (dots,
// neighbours and parity, not the renderer's tables); the character ROM's
// polarity per model, 80STORE, the switches the ][ and ][+ ignore, flash,
// clipping, a RAM smaller than the pages, and the floating bus.
#include "systest.h"

#include "drux/drivers/apple2.h"
#include "emu/cpuexec.h"
#include "testcpu.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct a2video_state : apple2_common_state
{
	DRIVER_STATE_ALLOC(a2video_state)
};

#define A2VIDEO_CONFIG(id, start, ramsize) \
	MCONFIG_START(id) \
		MCONFIG_DRIVER_DATA(a2video_state::alloc) \
		MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1021800) \
		MCONFIG_SCREEN_ADD("screen", RASTER) \
		MCONFIG_SCREEN_REFRESH_RATE(60) \
		MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000)) \
		MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
		MCONFIG_SCREEN_SIZE(560, 192) \
		MCONFIG_SCREEN_VISIBLE_AREA(0, 559, 0, 191) \
		MCONFIG_PALETTE_LENGTH(16) \
		MCONFIG_PALETTE_INIT(apple2_palette_init) \
		MCONFIG_VIDEO_START(start) \
		MCONFIG_VIDEO_UPDATE(apple2_video_update) \
		MCONFIG_RAM_ADD(RAM_DEFAULT_TAG) \
		MCONFIG_RAM_DEFAULT_SIZE(ramsize) \
	MCONFIG_END

A2VIDEO_CONFIG(iie_config, apple2e_video_start, "128K")
A2VIDEO_CONFIG(iiplus_config, apple2p_video_start, "48K")
A2VIDEO_CONFIG(ii_config, apple2_video_start, "16K")

ROM_START(a2video_iie)
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("chargen.bin", 0, 0x2000, NO_DUMP)
ROM_END

ROM_START(a2video_ii)
	ROM_REGION(0x800, "gfx1", 0)
	ROM_LOAD("chargen.bin", 0, 0x800, NO_DUMP)
ROM_END

// The character ROM transforms follow the system's name.
const game_driver iie_driver = { "src/drux/drivers/testsys", "0", "apple2e", "//e video", "2024", "Test",
	                             iie_config, nullptr, nullptr, ROM_NAME(a2video_iie), nullptr, 0 };
const game_driver iiplus_driver = { "src/drux/drivers/testsys", "0", "apple2p", "][+ video", "2024", "Test",
	                                iiplus_config, nullptr, nullptr, ROM_NAME(a2video_ii), nullptr, 0 };
const game_driver ii_driver = { "src/drux/drivers/testsys", "0", "apple2", "][ video", "2024", "Test",
	                            ii_config, nullptr, nullptr, ROM_NAME(a2video_ii), nullptr, 0 };

enum model { IIE, IIPLUS, II };

std::vector<uint8_t> chargen(size_t size)
{
	std::vector<uint8_t> rom(size);
	for (size_t i = 0; i < size; i++)
		rom[i] = uint8_t(i * 37 + (i >> 3) * 11 + 1);
	return rom;
}

// A machine of one model, its RAM and a 560 x 192 picture drawn by the update.
struct a2video
{
	// The character ROM file may be patched (offset, byte) before the start.
	explicit a2video(model which, std::vector<std::pair<size_t, uint8_t>> patches = {})
	    : which(which), rom(chargen(which == IIE ? 0x2000 : 0x800))
	{
		for (const auto &p : patches)
			rom[p.first] = p.second;
		sys_setup how;
		how.roms = { { "chargen.bin", rom } };
		const game_driver *driver = which == IIE ? &iie_driver : which == IIPLUS ? &iiplus_driver : &ii_driver;
		m.reset(new sys_machine(driver, how));
		running_device *ram = machine_find_device(*m, RAM_DEFAULT_TAG);
		ram_base = druxram_get_ptr(ram);
		ram_size = druxram_get_size(ram);
		bitmap.reset(new bitmap_t(560, 192, BITMAP_FORMAT_INDEXED16));
	}

	void fill(uint32_t seed)
	{
		uint32_t x = seed * 2654435761u + 1;
		for (uint32_t i = 0; i < ram_size; i++)
		{
			x = x * 1103515245u + 12345u;
			ram_base[i] = uint8_t(x >> 16);
		}
	}
	void flags(uint32_t value) { apple2_common(*m)->flags = value; }

	// Draws the clip given (the whole screen by default) over a picture of 0xEEEE.
	void draw(rectangle clip = { 0, 559, 0, 191 })
	{
		bitmap_fill_rect(bitmap.get(), nullptr, 0xeeee);
		apple2_video_update((*m)->primary_screen, bitmap.get(), &clip);
	}
	int pixel(int x, int y) const { return *bitmap_addr16(bitmap.get(), y, x); }

	model which;
	std::vector<uint8_t> rom;
	std::unique_ptr<sys_machine> m;
	uint8_t *ram_base = nullptr;
	uint32_t ram_size = 0;
	std::unique_ptr<bitmap_t> bitmap;
};

/* ----- the picture from the rules ----- */

uint8_t ram_at(const a2video &v, uint32_t a)
{
	return a < v.ram_size ? v.ram_base[a] : 0;
}

uint32_t text_row_address(uint32_t page, int row)
{
	return page + uint32_t(row % 8) * 128 + uint32_t(row / 8) * 40;
}

// The glyph line as the model's character generator sees it: bit d is dot d.
uint8_t glyph_line(const a2video &v, uint32_t code, int line)
{
	const uint8_t b = v.rom[(code * 8 + uint32_t(line)) % v.rom.size()];
	if (v.which == IIE)
		return b & 0x7f;
	uint8_t mirrored = 0;   // the ][ ROMs hold their dots the other way round
	for (int d = 0; d < 7; d++)
		if (b & (1 << d))
			mirrored |= uint8_t(1 << (6 - d));
	return mirrored;
}

int text_pixel(const a2video &v, uint32_t flags, int flash, int x, int y)
{
	const bool col80 = flags & VAR_80COL;
	const int row = y / 8, line = y % 8;
	const int cell = col80 ? x / 7 : x / 14, dot = col80 ? x % 7 : (x % 14) / 2;
	const uint32_t a = text_row_address((flags & VAR_PAGE2) ? 0x800 : 0x400, row) + uint32_t(col80 ? cell / 2 : cell);
	uint32_t code = (col80 && cell % 2 == 0) ? ram_at(v, 0x10000 + a) : ram_at(v, a);
	bool swapped = false;
	if (flags & VAR_ALTCHARSET)
		code |= uint32_t(v.rom.size() >> 4);
	else
		swapped = flash && code >= 0x40 && code < 0x80;
	const bool set = (glyph_line(v, code, line) >> dot) & 1;
	// the //e lights the dots whose bits are 0, the ][ and ][+ those whose bits are 1
	const int lit = v.which == IIE ? !set : set;
	return (lit != swapped) ? 15 : 0;
}

int lores_pixel(const a2video &v, uint32_t flags, int x, int y)
{
	const uint8_t b = ram_at(v, text_row_address((flags & VAR_PAGE2) ? 0x800 : 0x400, y / 8) + uint32_t(x / 14));
	return (y % 8) < 4 ? b & 0x0f : b >> 4;
}

uint32_t hires_line_address(uint32_t flags, int y)
{
	return ((flags & VAR_PAGE2) ? 0x4000 : 0x2000) + uint32_t(y % 8) * 0x400 + uint32_t((y / 8) % 8) * 0x80 +
	       uint32_t(y / 64) * 40;
}

// 280 dots, two pixels each: a dot beside another is white; a lone dot and
// a one-dot gap between two dots take the colour of the position of the
// dots, violet/green or, with its byte's bit 7 set, blue/orange on the ][+
// and //e; the ][ keeps violet and green.
int hires_pixel(const a2video &v, uint32_t flags, int x, int y)
{
	const uint32_t a = hires_line_address(flags, y);
	auto byte = [&](int k) { return k < 0 || k >= 280 ? 0 : ram_at(v, a + uint32_t(k / 7)); };
	auto on = [&](int k) { return k < 0 ? 0 : (byte(k) >> (k % 7)) & 1; };
	const int k = x / 2;
	const bool high = (byte(k) & 0x80) && v.which != II;
	auto colour = [&](int position) { return (position % 2 == 0) ? (high ? 6 : 3) : (high ? 9 : 12); };
	if (on(k))
		return (on(k - 1) || on(k + 1)) ? 15 : colour(k);
	if (on(k - 1) && on(k + 1))
		return colour(k + 1);
	return 0;
}

// 560 dots from auxiliary and main bytes in turn; each dot shows the colour
// of the four-dot window from the dot before to two after, each dot of the
// window weighing 1 << ((its position + 1) mod 4).
int dhires_pixel(const a2video &v, uint32_t flags, int x, int y)
{
	const uint32_t a = hires_line_address(flags, y);
	auto on = [&](int k) {
		if (k < 0 || k >= 560)
			return 0;
		const int n = k / 7;
		const uint8_t b = (n % 2 == 0) ? ram_at(v, 0x10000 + a + uint32_t(n / 2)) : ram_at(v, a + uint32_t(n / 2));
		return (b >> (k % 7)) & 1;
	};
	int pen = 0;
	for (int j = x - 1; j <= x + 2; j++)
		if (on(j))
			pen |= 1 << ((j + 1) % 4);
	return pen;
}

int expected_pixel(const a2video &v, uint32_t flags, int flash, int x, int y)
{
	if (v.which != IIE)
		flags &= ~uint32_t(VAR_AN3 | VAR_80COL | VAR_ALTCHARSET);
	if (flags & VAR_80STORE)
		flags &= ~uint32_t(VAR_PAGE2);
	const bool text = (flags & VAR_TEXT) || ((flags & VAR_MIXED) && y >= 160);
	if (text)
		return text_pixel(v, flags, flash, x, y);
	if (!(flags & VAR_HIRES))
		return lores_pixel(v, flags, x, y);
	if ((flags & (VAR_AN3 | VAR_80COL)) == (VAR_AN3 | VAR_80COL))
		return dhires_pixel(v, flags, x, y);
	return hires_pixel(v, flags, x, y);
}

// The first pixel that differs from the rules, or "".
std::string compare(const a2video &v, uint32_t flags, int flash = 0)
{
	int differ = 0;
	std::string first;
	for (int y = 0; y < 192; y++)
		for (int x = 0; x < 560; x++)
		{
			const int want = expected_pixel(v, flags, flash, x, y), got = v.pixel(x, y);
			if (want != got && differ++ == 0)
				first = "(" + std::to_string(x) + "," + std::to_string(y) + "): " + std::to_string(got) + ", not " +
				        std::to_string(want);
		}
	return differ == 0 ? "" : std::to_string(differ) + " pixels differ, the first at " + first;
}

/* ----- modes ----- */

TEST(Apple2Video, EveryModeOfEachModelMatchesTheRules)
{
	static const struct
	{
		const char *name;
		uint32_t flags;
	} modes[] = {
		{ "text", VAR_TEXT },
		{ "text page 2", VAR_TEXT | VAR_PAGE2 },
		{ "alternate characters", VAR_TEXT | VAR_ALTCHARSET },
		{ "80 columns", VAR_TEXT | VAR_80COL },
		{ "lo-res", 0 },
		{ "lo-res page 2, mixed", VAR_MIXED | VAR_PAGE2 },
		{ "hi-res", VAR_HIRES },
		{ "hi-res page 2, mixed", VAR_HIRES | VAR_MIXED | VAR_PAGE2 },
		{ "hi-res, 80-column mixed", VAR_HIRES | VAR_MIXED | VAR_80COL },
		{ "double hi-res", VAR_HIRES | VAR_80COL | VAR_AN3 },
		{ "double hi-res page 2, mixed", VAR_HIRES | VAR_80COL | VAR_AN3 | VAR_MIXED | VAR_PAGE2 },
		{ "80STORE keeps page 1", VAR_HIRES | VAR_80STORE | VAR_PAGE2 },
		{ "80STORE keeps text page 1", VAR_TEXT | VAR_80STORE | VAR_PAGE2 },
	};
	for (model which : { IIE, IIPLUS, II })
	{
		a2video v(which);
		v.fill(uint32_t(which) + 7);
		for (const auto &mode : modes)
		{
			SCOPED_TRACE(std::string(mode.name) + (which == IIE ? " //e" : which == IIPLUS ? " ][+" : " ]["));
			v.flags(mode.flags);
			v.draw();
			EXPECT_EQ(compare(v, mode.flags), "");
		}
	}
}

TEST(Apple2Video, TheIIeLightsDotsWhoseBitsAreZeroTheIIPlusThoseWhoseBitsAreOne)
{
	for (model which : { IIE, IIPLUS })
	{
		SCOPED_TRACE(which == IIE ? "//e" : "][+");
		// line 0 of the normal character 0x81: the //e's lights dot 0 only; the
		// ][+'s holds its dots the other way round, bit 0 at the right, and
		// lights dot 6 only
		a2video v(which, { { 0x81 * 8, uint8_t(which == IIE ? 0x7e : 0x01) } });
		std::memset(v.ram_base, 0, v.ram_size);
		v.ram_base[0x400] = 0x81;
		v.flags(VAR_TEXT);
		v.draw();
		const int lit = which == IIE ? 0 : 6;
		for (int dot = 0; dot < 7; dot++)
			for (int half = 0; half < 2; half++)
				EXPECT_EQ(v.pixel(2 * dot + half, 0), dot == lit ? 15 : 0) << "dot " << dot;
	}
}

TEST(Apple2Video, HiresByteOneIsOneVioletDotAndByteThreeTwoWhiteDots)
{
	a2video v(IIE);
	std::memset(v.ram_base, 0, v.ram_size);
	v.flags(VAR_HIRES);
	const struct
	{
		uint8_t byte;
		int dots[4];
	} cases[] = {
		{ 0x01, { 3, 0, 0, 0 } },     // dot 0 violet
		{ 0x03, { 15, 15, 0, 0 } },   // two white dots
		{ 0x02, { 0, 12, 0, 0 } },    // dot 1 green
		{ 0x81, { 6, 0, 0, 0 } },     // with bit 7: blue
		{ 0x05, { 3, 3, 3, 0 } },     // the gap between two violet dots is violet
	};
	for (const auto &c : cases)
	{
		v.ram_base[0x2000] = c.byte;
		v.draw();
		for (int d = 0; d < 4; d++)
		{
			EXPECT_EQ(v.pixel(2 * d, 0), c.dots[d]) << std::hex << int(c.byte) << " dot " << d;
			EXPECT_EQ(v.pixel(2 * d + 1, 0), c.dots[d]) << std::hex << int(c.byte) << " dot " << d;
		}
	}
}

TEST(Apple2Video, TheIIAndIIPlusIgnoreAn3And80ColAndAltCharset)
{
	for (model which : { IIPLUS, II })
	{
		a2video v(which);
		v.fill(3);
		const uint32_t plain[] = { VAR_TEXT, VAR_HIRES };
		for (uint32_t flags : plain)
		{
			v.flags(flags);
			v.draw();
			std::vector<int> want(v.bitmap->width * 192);
			for (int y = 0; y < 192; y++)
				for (int x = 0; x < 560; x++)
					want[size_t(y * 560 + x)] = v.pixel(x, y);
			v.flags(flags | VAR_AN3 | VAR_80COL | VAR_ALTCHARSET);
			v.draw();
			int differ = 0;
			for (int y = 0; y < 192; y++)
				for (int x = 0; x < 560; x++)
					differ += want[size_t(y * 560 + x)] != v.pixel(x, y);
			EXPECT_EQ(differ, 0) << (which == II ? "][ " : "][+ ") << std::hex << flags;
		}
	}
}

/* ----- flash, clipping, small RAM ----- */

TEST(Apple2Video, FlashingCharactersSwapColoursEveryQuarterSecond)
{
	a2video v(IIE);
	v.fill(11);
	v.ram_base[0x400] = 0x41;   // flashing
	v.ram_base[0x401] = 0x01;   // inverse: never swapped
	v.flags(VAR_TEXT);
	const struct
	{
		double seconds;
		int flash;
	} times[] = { { 0.1, 0 }, { 0.3, 1 }, { 0.6, 0 }, { 0.8, 1 }, { 1.1, 0 } };
	double at = 0;
	for (const auto &t : times)
	{
		v.m->run_for(attotime_make(0, attoseconds_t((t.seconds - at) * 1e18)));
		at = t.seconds;
		v.draw();
		EXPECT_EQ(compare(v, VAR_TEXT, t.flash), "") << t.seconds << " s";
	}
	// with ALTCHARSET nothing flashes
	v.flags(VAR_TEXT | VAR_ALTCHARSET);
	v.draw();
	EXPECT_EQ(compare(v, VAR_TEXT | VAR_ALTCHARSET, 0), "");
}

TEST(Apple2Video, UpdatesDrawTheirClipTextInWholeCharacterRows)
{
	a2video v(IIE);
	v.fill(5);
	// hi-res: exactly the clip
	v.flags(VAR_HIRES);
	v.draw({ 100, 299, 10, 12 });
	for (int y : { 9, 10, 12, 13 })
		for (int x : { 99, 100, 299, 300 })
		{
			const bool inside = y >= 10 && y <= 12 && x >= 100 && x <= 299;
			EXPECT_EQ(v.pixel(x, y), inside ? expected_pixel(v, VAR_HIRES, 0, x, y) : 0xeeee) << x << "," << y;
		}
	// text rounds its rows out to whole character rows (8-15 here)
	v.flags(VAR_TEXT);
	v.draw({ 0, 559, 10, 12 });
	for (int y : { 7, 8, 15, 16 })
		EXPECT_EQ(v.pixel(20, y), (y >= 8 && y <= 15) ? expected_pixel(v, VAR_TEXT, 0, 20, y) : 0xeeee) << y;
	// mixed: the text rows do not reach into the graphics above them
	v.flags(VAR_HIRES | VAR_MIXED);
	v.draw({ 0, 559, 155, 165 });
	EXPECT_EQ(v.pixel(0, 154), 0xeeee);
	EXPECT_EQ(v.pixel(0, 155), expected_pixel(v, VAR_HIRES | VAR_MIXED, 0, 0, 155));
	EXPECT_EQ(v.pixel(0, 167), expected_pixel(v, VAR_HIRES | VAR_MIXED, 0, 0, 167));
	EXPECT_EQ(v.pixel(0, 168), 0xeeee);
}

TEST(Apple2Video, PagesPastASmallRamDrawAsZeroBytes)
{
	a2video v(II);   // 16 KB: hi-res page 2 lies beyond the RAM
	ASSERT_EQ(v.ram_size, 0x4000u);
	v.fill(9);
	v.flags(VAR_HIRES | VAR_PAGE2);
	v.draw();
	EXPECT_EQ(compare(v, VAR_HIRES | VAR_PAGE2), "");
	EXPECT_EQ(v.pixel(0, 0), 0);
}

/* ----- floating bus ----- */

TEST(Apple2Video, FloatingBusReadsTheByteTheBeamFetches)
{
	a2video v(IIE);
	running_device *cpu = (*v.m)->firstcpu;
	// cycle 25 of a line is its first visible byte; the 65-cycle lines of
	// 262 make 17030 cycles a frame
	const struct
	{
		uint64_t cycle;
		uint32_t flags;
		uint32_t address;
	} cases[] = {
		{ 25, VAR_TEXT, 0x400 },                      // line 0, column 0
		{ 64, VAR_TEXT, 0x427 },                      // column 39
		{ 0, VAR_TEXT, 0x1468 },                      // horizontal blanking: 0x1000 up
		{ 8 * 65 + 25, VAR_TEXT, 0x480 },             // text row 1
		{ 64 * 65 + 25, VAR_TEXT, 0x428 },            // text row 8
		{ 17030 + 64 * 65 + 25, VAR_TEXT, 0x428 },    // a frame later
		{ 65 + 25, VAR_HIRES, 0x2400 },               // hi-res line 1
		{ 8 * 65 + 25, VAR_HIRES, 0x2080 },           // line 8
		{ 65 + 25, VAR_HIRES | VAR_PAGE2, 0x4400 },
		{ 65 + 25, VAR_HIRES | VAR_PAGE2 | VAR_80STORE, 0x2400 },
		{ 159 * 65 + 25, VAR_HIRES | VAR_MIXED, 0x3dd0 },   // the last mixed hi-res line
		{ 160 * 65 + 25, VAR_HIRES | VAR_MIXED, 0x650 },    // then text row 20
		{ 160 * 65 + 25, VAR_HIRES, 0x2250 },               // without MIXED, hi-res line 160
		{ 256 * 65 + 25, VAR_TEXT, 0x7f8 },                 // vertical blanking
		{ 65 + 25, VAR_TEXT | VAR_HIRES, 0x400 },           // text shows, whatever HIRES says
	};
	for (const auto &c : cases)
	{
		std::memset(v.ram_base, 0, v.ram_size);
		v.ram_base[c.address] = 0xa5;
		v.flags(c.flags);
		cpu_get_class_data(cpu)->totalcycles = c.cycle;
		EXPECT_EQ(apple2_floating_bus_value(*v.m), 0xa5) << "cycle " << c.cycle << std::hex << " address " << c.address;
	}
}

TEST(Apple2Video, FloatingBusWrapsAtTheEndOfASmallRam)
{
	a2video v(II);
	std::memset(v.ram_base, 0, v.ram_size);
	v.ram_base[0x0400] = 0x5a;   // 0x4400 modulo 16 KB
	v.flags(VAR_HIRES | VAR_PAGE2);
	cpu_get_class_data((*v.m)->firstcpu)->totalcycles = 65 + 25;
	EXPECT_EQ(apple2_floating_bus_value(*v.m), 0x5a);
}

} // namespace
