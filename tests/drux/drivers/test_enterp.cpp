// The Enterprise 64 and 128 booted from the stand-in ROM set of eprom.h: the
// records and ROM sets, the segment paging, the keyboard, joystick and EXDOS
// ports, Dave's registers, interrupts and tones, and Nick's frame against the
// test's own walk of the line parameter table.
#include "eprom.h"
#include "systest.h"

#include "drux/devices/druxram.h"
#include "drux/drivers/enterp.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/sound/dave.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const int WIDTH = 800, HEIGHT = 280;

sys_setup ep_setup(const std::string &system, bool record = false)
{
	sys_setup how;
	how.roms = ep_rom_set(system);
	EXPECT_FALSE(how.roms.empty()) << "pasmo failed on the stand-in ROM";
	how.record = record;
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_8le(m.program(), a, v); }
address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
void out(sys_machine &m, offs_t port, uint8_t v) { memory_write_byte_8le(io(m), port, v); }
uint8_t *ram(sys_machine &m) { return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)); }

// The palette index's colour: red and green in eight steps, blue in four.
uint32_t ep_rgb(int i)
{
	const int r = ((i & 1) << 2 | ((i >> 3) & 1) << 1 | ((i >> 6) & 1)) * 32;
	const int g = (((i >> 1) & 1) << 2 | ((i >> 4) & 1) << 1 | ((i >> 7) & 1)) * 32;
	const int b = (((i >> 2) & 1) << 1 | ((i >> 5) & 1)) * 64;
	return uint32_t(r << 16 | g << 8 | b);
}

// The test's own walk of the list at RAM 0000 from its first entry: the
// palette index of every pixel of the 800 x 280 picture.
std::vector<int> walk_lpt(const std::vector<uint8_t> &vram, uint8_t fixbias, uint8_t border)
{
	auto mem = [&](uint32_t a) { return int(vram[a & 0xffff]); };
	std::vector<int> pixels(size_t(WIDTH) * HEIGHT, -1);
	int entry = 0, line_in_entry = 0;
	uint32_t ld1 = 0, ld2 = 0;
	for (int y = 0; y < HEIGHT; y++)
	{
		int base = entry * 16;
		if (mem(base + 1) & 1)
		{
			entry = 0;
			base = 0;
		}
		const int sc = mem(base), mb = mem(base + 1), lm = mem(base + 2), rm = mem(base + 3);
		const int mode = (mb >> 1) & 7, colours = (mb >> 5) & 3;
		int col[8];
		for (int i = 0; i < 8; i++)
			col[i] = mem(base + 8 + i);
		std::vector<int> row;
		auto fixed = [&](int pen) { return (pen & 7) | ((fixbias << 3) & 0xff); };
		for (int x = 7; x < (lm & 0x3f); x++)
			row.insert(row.end(), 16, border);
		const int slots = ((rm & 0x3f) - (lm & 0x3f)) & 0xff;
		// one data byte with its alternative a, each bit scale pixels wide
		auto byte_pixels = [&](int d, int a, int scale) {
			const int raw = d;
			if (lm & 0x80) d &= 0x7f;
			if (lm & 0x40) d &= 0xfe;
			if (colours == 0)
			{
				const int x = ((lm & 0x80) && (raw & 0x80) ? 2 : 0) | ((lm & 0x40) && (raw & 1) ? 4 : 0) |
				              ((rm & 0x80) && (a & 0x80) ? 2 : 0);
				for (int bit = 7; bit >= 0; bit--)
					row.insert(row.end(), size_t(scale), col[x + ((d >> bit) & 1)]);
			}
			else if (colours == 1)
				for (int k = 0; k < 4; k++)
					row.insert(row.end(), size_t(2 * scale), col[((d >> (7 - k)) & 1) | ((d >> (3 - k)) & 1) << 1]);
			else if (colours == 2)
				for (int k = 0; k < 2; k++)
				{
					const int pen = ((d >> (7 - k)) & 1) | ((d >> (3 - k)) & 1) << 1 | ((d >> (5 - k)) & 1) << 2 |
					                ((d >> (1 - k)) & 1) << 3;
					row.insert(row.end(), size_t(4 * scale), pen < 8 ? col[pen] : fixed(pen));
				}
			else
				row.insert(row.end(), size_t(8 * scale), d);
		};
		if (slots != 0)
		{
			const uint32_t p1 = uint32_t(mem(base + 4) | mem(base + 5) << 8), p2 = uint32_t(mem(base + 6) | mem(base + 7) << 8);
			if (line_in_entry == 0)
			{
				ld1 = p1;
				if (mode != 1 && mode != 7)
					ld2 = p2;
			}
			else if (mode == 2)
				ld1 = p1;
			else if (mode >= 3 && mode <= 5)
			{
				ld1 = p1;
				ld2++;
			}
			for (int s = 0; s < slots; s++)
				if (mode == 1)
				{
					const int b1 = mem(ld1), b2 = mem(ld1 + 1);
					ld1 += 2;
					byte_pixels(b1, b1, 1);
					byte_pixels(b2, b1, 1);
				}
				else if (mode == 2)
				{
					const int attr = mem(ld1++), d = mem(ld2++);
					const int off = attr >> 4 < 8 ? col[attr >> 4] : fixed(attr >> 4);
					const int on = (attr & 15) < 8 ? col[attr & 15] : fixed(attr & 15);
					for (int bit = 7; bit >= 0; bit--)
						row.insert(row.end(), 2, (d >> bit) & 1 ? on : off);
				}
				else if (mode >= 3 && mode <= 5)
				{
					const int c = mem(ld1++);
					const int shift = 11 - mode, mask = 0xff >> (mode - 3);
					byte_pixels(mem(((ld2 << shift) & 0xffff) | uint32_t(c & mask)), c, 2);
				}
				else if (mode == 7)
				{
					const int b = mem(ld1++);
					byte_pixels(b, b, 2);
				}
		}
		for (int x = rm & 0x3f; x < 57; x++)
			row.insert(row.end(), 16, border);
		row.resize(WIDTH, -1);
		std::copy(row.begin(), row.end(), pixels.begin() + long(y) * WIDTH);
		if (++line_in_entry == 256 - sc)
		{
			line_in_entry = 0;
			entry++;
		}
	}
	return pixels;
}

sys_picture as_picture(const std::vector<int> &indices)
{
	return sys_computed_picture(WIDTH, HEIGHT, [&](int x, int y) { return ep_rgb(indices[size_t(y) * WIDTH + size_t(x)]); });
}

// RAM as the ROM leaves it for Nick: EXOS page 1 at 0000, the fill after it.
std::vector<uint8_t> ep_expected_vram()
{
	std::vector<uint8_t> vram = ep_video_page();
	vram.resize(0x10000, 0xcd);
	return vram;
}

TEST(Enterprise, RecordsAndRomSets)
{
	// clang-format off
	const struct { const char *name, *parent, *description, *maker; std::vector<std::string> files; } rows[] = {
		{ "ep64", "0", "Enterprise 64", "Intelligent Software",
		  { "exos:9256ds-0038_enter05-23-a.u2:32768", "cartridges:basic20.rom:16384", "exdos:exdos13.rom:32768" } },
		{ "ep128", "ep64", "Enterprise 128", "Intelligent Software",
		  { "exos:9256ds-0019_enter08-45-a.u2:32768", "exos:exos22.rom:65536", "exos:exos23.rom:65536",
		    "exos:exos231.rom:65536", "cartridges:9128ds-0237_enter08-46-a.u1:16384", "exdos:exdos13.rom:32768" } },
		{ "phc64", "ep64", "Mephisto PHC 64", "Hegener & Glaser",
		  { "exos:9256ds-0038_enter05-23-a.u2:32768", "cartridges:basic20.rom:16384", "cartridges:brd.rom:16384",
		    "exdos:exdos13.rom:32768" } },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		const game_driver *driver = driver_find_by_name(row.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, row.parent);
		EXPECT_STREQ(driver->description, row.description);
		EXPECT_STREQ(driver->year, "1985");
		EXPECT_STREQ(driver->manufacturer, row.maker);
		EXPECT_EQ(driver->flags, uint32_t(GAME_IMPERFECT_SOUND)) << "no save states";
		std::vector<std::string> files;
		for (const sys_rom_file &file : sys_rom_set(driver))
			files.push_back(file.region + ":" + file.name + ":" + std::to_string(file.length));
		EXPECT_EQ(files, row.files);
	}
	const std::string xml = sys_listxml("ep128");
	for (const char *bios : { "exos21", "exos22", "exos23", "exos231" })
		EXPECT_NE(xml.find(std::string("name=\"") + bios + "\""), std::string::npos) << bios;
}

// The stand-in's run on both sizes of RAM: the reset mapping, RAM, ROM and
// unmapped pages, Dave's read-only registers, the keyboard line without a
// row, the joystick through register 16, and the 50 Hz interrupt.
TEST(Enterprise, RomRunOnBothModels)
{
	for (const char *system : { "ep64", "ep128" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, ep_setup(system));
		const bool big = std::string(system) == "ep128";
		EXPECT_EQ(druxram_get_size(machine_find_device(m, RAM_DEFAULT_TAG)), big ? 0x20000u : 0x10000u);
		const std::vector<uint8_t> exos = ep_rom_set(system).begin()->second;
		for (offs_t segment = 0; segment < 0x10000; segment += 0x4000)
			for (offs_t a : { 0x0000u, 0x0001u, 0x0038u, 0x3fffu })
				EXPECT_EQ(peek(m, segment + a), exos[a]) << std::hex << segment + a;
		m.press(ITEM_ID_SPACE);    // fire, line 0
		m.press(ITEM_ID_N);        // line 0 bit 0
		ASSERT_TRUE(sys_run_to_status(m, EP_STATUS)) << "status " << int(peek(m, EP_STATUS));
		EXPECT_EQ(peek(m, 0xc010), 0x00) << "register 10 after reset";
		if (big)
		{
			EXPECT_EQ(peek(m, 0xc011), 0xa5) << "page F8 is RAM";
			EXPECT_EQ(ram(m)[0x10000], 0xa5) << "at RAM 10000";
		}
		else
			EXPECT_NE(peek(m, 0xc011), 0xa5) << "page F8 is unmapped";
		EXPECT_EQ(peek(m, 0xc012), 0xfe) << "fire on line 0";
		EXPECT_EQ(peek(m, 0xc013), 0xff) << "line 7 ignores the joystick";
		EXPECT_EQ(peek(m, 0xc014), 0xfe) << "N on line 0";
		EXPECT_EQ(peek(m, 0xc015) & 0xfd, 0x00) << "port 18: no DRQ, only INTRQ may be set";
		// one edge of the 50 Hz square every 40 ms in about 1.3 s
		EXPECT_GE(peek(m, 0xc016), 25);
		EXPECT_LE(peek(m, 0xc016), 40);
		// a ROM page drops a write without a word; an unmapped page logs it
		out(m, 0xb1, 0x04);
		m.clear_log();
		poke(m, 0x4000, uint8_t(~peek(m, 0x4000)));
		EXPECT_EQ(m.log().find("unmapped"), std::string::npos) << m.log();
		out(m, 0xb1, 0x08);
		poke(m, 0x4000, 0);
		EXPECT_NE(m.log().find("unmapped"), std::string::npos);
		// page FC through register 10 and another segment: the first 16 KB of RAM
		out(m, 0xb0, 0xfc);
		out(m, 0xb2, 0xfc);
		poke(m, 0x0010, 0x77);
		EXPECT_EQ(ram(m)[0x10], 0x77);
		EXPECT_EQ(peek(m, 0x8010), 0x77);
	}
}

// EXOS pages 2-3 of the Enterprise 64's 32 KB EXOS lie past the ROM: the
// segment is unmapped like any page with no memory, not a view past the region.
TEST(Enterprise, RomPagesPastTheirRegionAreUnmapped)
{
	struct page_case
	{
		const char *system;
		uint8_t page;
		bool rom;
	};
	const page_case cases[] = {
		{ "ep64", 0x01, true }, { "ep64", 0x02, false }, { "ep64", 0x03, false },
		{ "ep128", 0x03, true }, { "ep64", 0x21, true },
	};
	for (const page_case &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " page " + std::to_string(c.page));
		sys_machine m(c.system, ep_setup(c.system));
		ASSERT_TRUE(sys_run_to_status(m, EP_STATUS));
		out(m, 0xb1, 0x08);
		const uint8_t unmapped = peek(m, 0x4000);
		out(m, 0xb1, c.page);
		m.clear_log();
		poke(m, 0x4000, 0);
		EXPECT_EQ(m.log().find("unmapped") != std::string::npos, !c.rom) << m.log();
		if (!c.rom)
		{
			for (offs_t a : { 0x4000u, 0x5234u, 0x7fffu })
				EXPECT_EQ(peek(m, a), unmapped) << std::hex << a;
		}
	}
}

// Register 15 on lines 10-15 reads no key even with every key held.
TEST(Enterprise, KeyboardLinesWithoutARowReadFF)
{
	sys_machine m("ep128", ep_setup("ep128"));
	ASSERT_TRUE(sys_run_to_status(m, EP_STATUS));
	for (input_item_id key : { ITEM_ID_N, ITEM_ID_H, ITEM_ID_U, ITEM_ID_I, ITEM_ID_M, ITEM_ID_J })
		m.press(key);
	m.run_frames(1);
	for (int line = 0; line < 16; line++)
	{
		out(m, 0xb5, uint8_t(line));
		const bool held = line <= 2 || line == 6 || line == 8 || line == 9;
		const uint8_t want = held ? 0xfe : 0xff;
		EXPECT_EQ(in(m, 0xb5), want) << "line " << line;
	}
}

// Port 18: bit 1 the WD1770's INTRQ, bit 7 its DRQ.
TEST(Enterprise, ExdosCardStatus)
{
	sys_machine m("ep64", ep_setup("ep64"));
	ep_state *state = ep_get_state(m);
	EXPECT_EQ(in(m, 0x18), 0x00);
	out(m, 0x10, 0xd8);    // force interrupt, immediately
	m.run_frames(1);
	EXPECT_EQ(in(m, 0x1c) & 0x02, 0x02) << "INTRQ through the mirror";
	state->exdos_card_value = 0x82;
	EXPECT_EQ(in(m, 0x18), 0x82) << "INTRQ and DRQ";
}

// Dave's interrupt control: 55h enables every source, AAh clears every
// latch; the status shows the input levels in bits 0, 2, 4.
TEST(Enterprise, DaveInterruptControl)
{
	sys_machine m("ep128", ep_setup("ep128"));
	ASSERT_TRUE(sys_run_to_status(m, EP_STATUS));    // the CPU's interrupts are off from here
	out(m, 0xa7, 0x00);    // 1 kHz source
	out(m, 0xb4, 0x55);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100));
	const uint8_t status = in(m, 0xb4);
	EXPECT_NE(status & 0x02, 0) << "1 kHz latch";
	EXPECT_NE(status & 0x20, 0) << "input 1 latch";
	out(m, 0xb4, 0xaa);
	EXPECT_EQ(in(m, 0xb4) & 0xaa, 0) << "every latch cleared";
	// the input levels of the 1 Hz and external sources follow the ticks
	bool one_hz_seen = false, input1_seen = false;
	for (int i = 0; i < 120; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100));
		one_hz_seen |= (in(m, 0xb4) & 0x04) != 0;
		input1_seen |= (in(m, 0xb4) & 0x10) != 0;
	}
	EXPECT_TRUE(one_hz_seen);
	EXPECT_TRUE(input1_seen);
	// the ticks and register accesses are traced once each, not at every one
	const std::string log = m.log();
	for (const char *said : { "int latch: ", "selectable int ", "dave r: ", "dave w: " })
	{
		size_t count = 0;
		for (size_t at = log.find(said); at != std::string::npos; at = log.find(said, at + 1))
			count++;
		EXPECT_EQ(count, 1u) << said;
	}
}

// A tone on one side at a time sounds at 62,500 / (n + 1) Hz; register 7
// bit 3 turns the left side into the constant of its channel-0 amplitude.
TEST(Enterprise, DaveTonesAndConstantLevel)
{
	sys_machine m("ep128", ep_setup("ep128", true));
	ASSERT_TRUE(sys_run_to_status(m, EP_STATUS));
	const int rate = m.sample_rate();
	struct { int channel, value, left, right; } cases[] = { { 0, 124, 0x3f, 0 }, { 1, 61, 0, 0x3f }, { 2, 199, 0x20, 0x20 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.channel);
		for (offs_t r = 0xa8; r < 0xb0; r++)
			out(m, r, 0);
		out(m, 0xa7, 0x00);
		out(m, offs_t(0xa0 + 2 * c.channel), uint8_t(c.value));
		out(m, offs_t(0xa1 + 2 * c.channel), uint8_t(c.value >> 8));
		out(m, offs_t(0xa8 + c.channel), uint8_t(c.left));
		out(m, offs_t(0xac + c.channel), uint8_t(c.right));
		m.run_frames(2);
		const size_t from = m.samples().size();
		m.run_frames(25);
		const std::vector<int16_t> mix = sys_channel(m.samples(), 0);
		const double want = 62500.0 / (c.value + 1);
		EXPECT_NEAR(sys_tone_frequency(mix, rate, from / 2), want, want / 100);
		EXPECT_GT(sys_tone_level(mix, from / 2), 500.0);
	}
	// left D/A: channel 0 at left amplitude 20h, the right side silent
	for (offs_t r = 0xa8; r < 0xb0; r++)
		out(m, r, 0);
	out(m, 0xa0, 124);
	out(m, 0xa1, 0);
	out(m, 0xa8, 0x20);
	out(m, 0xa7, 0x08);
	m.run_frames(2);
	size_t from = m.samples().size();
	m.run_frames(10);
	std::vector<int16_t> mix = sys_channel(m.samples(), 0);
	EXPECT_LT(sys_tone_level(mix, from / 2), 1.0) << "a constant";
	EXPECT_GT(std::abs(int(mix.back())), 500) << "at the amplitude's level";
	out(m, 0xa7, 0x00);
	m.run_frames(2);
	from = m.samples().size();
	m.run_frames(10);
	mix = sys_channel(m.samples(), 0);
	EXPECT_GT(sys_tone_level(mix, from / 2), 500.0) << "the tone again without D/A";
}

// The frame after the ROM's set-up equals the test's walk of the list in
// the machine's RAM.
TEST(Enterprise, NickFrameEqualsTheListWalk)
{
	sys_machine m("ep128", ep_setup("ep128"));
	ASSERT_TRUE(sys_run_to_status(m, EP_STATUS));
	m.run_frames(3);
	const std::vector<uint8_t> vram(ram(m), ram(m) + 0x10000);
	const std::vector<int> want = walk_lpt(vram, EP_FIXBIAS, EP_BORDER);
	ASSERT_EQ(std::count(want.begin(), want.end(), -1), 0) << "every pixel drawn";
	EXPECT_EQ(sys_picture_difference(sys_frame(m), as_picture(want)), "");
	// the walk sees every mode: the picture has many colours
	std::vector<int> seen(want.begin(), want.end());
	std::sort(seen.begin(), seen.end());
	EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 100);
}

// sysrun on the stand-in: passes on its status byte; the picture is the
// walk of the RAM the ROM built, the tone sounds at 500 Hz.
TEST(Enterprise, SysrunStatusPictureAndTone)
{
	temp_dir dir;
	sys_write_rom_set(dir, "ep128", ep_rom_set("ep128"));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "ep128 -rompath . -status C000 -png frame.png -wav tone.wav"));
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/frame.png"),
	                                 as_picture(walk_lpt(ep_expected_vram(), EP_FIXBIAS, EP_BORDER))), "");
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("tone.wav"), &rate);
	ASSERT_GT(rate, 0u);
	const double want = 62500.0 / (EP_TONE_VALUE + 1);
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), samples.size() / 2), want, want / 100);
}

} // namespace
