// The SAM Coupe: the record and ROM set, paging by RAM size, the keyboard,
// mouse, pen and line-interrupt ports and the SAMBUS clock on a ROM that only
// halts; then the stand-in ROM of samrom.h drawing modes 1-4 through a
// changed CLUT, playing an SAA1099 tone and writing a sector through the
// WD1772; and damaged disks and tapes.
#include "samrom.h"
#include "systest.h"

#include "emu/driver.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

namespace {

typedef std::vector<uint8_t> bytes;

const uint32_t K = 1024;

// ROM 0 halts; it holds A5 at 0100, ROM 1 holds 5A at 0100.
bytes halting_rom()
{
	bytes rom = sys_assemble(ASM_Z80, "\torg 0\n\tdi\n\thalt\n");
	rom.resize(0x8000);
	rom[0x0100] = 0xa5;
	rom[0x4100] = 0x5a;
	return rom;
}

sys_setup coupe_setup(const char *ramsize = "512K", const bytes &rom = halting_rom(), int clock = 0)
{
	sys_setup how;
	how.roms = { { "samrom31.bin", rom } };
	how.options = { { "ramsize", ramsize } };
	how.before = [clock](test_machine &m) {
		const input_field_config *field = input_field_by_tag_and_mask(m.get()->portlist, "config", 0x01);
		ASSERT_NE(field, nullptr);
		input_field_user_settings settings;
		input_field_get_user_settings(field, &settings);
		settings.value = uint32_t(clock);
		input_field_set_user_settings(field, &settings);
	};
	return how;
}

attotime usec(int n)
{
	return attotime_make(0, n * (ATTOSECONDS_PER_SECOND / 1000000));
}

TEST(SamCoupe, RecordAndRomSet)
{
	sys_expect_record("samcoupe", "0", 0, { "SAM Coupe", "1989", "Miles Gordon Technology plc", "saa1099", "v3.1", "samrom01.bin" });
	const std::vector<sys_rom_file> files = sys_rom_set(driver_find_by_name("samcoupe"));
	const char *const names[] = { "samrom31.bin", "samrom30.bin", "samrom25.bin", "samrom24.bin", "samrom21.bin",
		                          "samrom20.bin", "samrom181.bin", "samrom18.bin", "samrom14.bin", "samrom13.bin",
		                          "samrom12.bin", "samrom10.bin", "samrom04.bin", "samrom01.bin" };
	ASSERT_EQ(files.size(), 14u);
	for (size_t i = 0; i < files.size(); i++)
	{
		EXPECT_EQ(files[i].name, names[i]);
		EXPECT_EQ(files[i].region, "maincpu");
		EXPECT_EQ(files[i].length, 0x8000u);
	}
}

// What each bank holds after the page registers are written, by RAM size;
// a missing page reads 0 and keeps nothing written to it.
TEST(SamCoupe, PagingByRamSize)
{
	const struct
	{
		const char *ramsize;
		std::vector<std::pair<offs_t, uint8_t>> ports;   // written in order
		offs_t      address;
		int64_t     ram_offset;   // -1: the ROM byte, -2: nothing there
	// clang-format off
	} cases[] = {
		{ "512K", {}, 0x0100, -1 },                              // ROM 0, read only
		{ "512K", {}, 0x4000, 16 * 16 * K },                     // page lmpr + 1
		{ "512K", {}, 0x8000, 1 * 16 * K },
		{ "512K", {}, 0xc000, 2 * 16 * K },
		{ "256K", {}, 0x4000, -2 },                              // page 16 is not there
		{ "256K", { { 0xfa, 0x3f } }, 0x0000, -2 },              // RAM page 31
		{ "256K", { { 0xfa, 0x3f } }, 0x4000, 0 },               // page 0
		{ "512K", { { 0xfa, 0x23 } }, 0x0010, 3 * 16 * K + 0x10 },
		{ "512K", { { 0xfa, 0x4f } }, 0xc100, -1 },              // ROM 1
		{ "512K", { { 0xfb, 0x81 } }, 0x8000, -2 },              // no external RAM
		{ "512K", { { 0xfb, 0x81 } }, 0xc000, -2 },
		{ "2560K", { { 0x80, 0x41 }, { 0xfb, 0x81 } }, 0x8000, 512 * K + 1024 * K + 16 * K },
		{ "2560K", { { 0xfb, 0x81 }, { 0x81, 0x02 } }, 0xc000, 512 * K + 2 * 16 * K },
		{ "1536K", { { 0x80, 0x41 }, { 0xfb, 0x81 } }, 0x8000, -2 },
		{ "1536K", { { 0x80, 0x3f }, { 0xfb, 0x81 } }, 0x8000, 512 * K + 63 * 16 * K },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.ramsize) + " at " + std::to_string(c.address));
		sys_machine m("samcoupe", coupe_setup(c.ramsize));
		m.run_frames(1);
		for (const auto &p : c.ports)
			sys_out(m, p.first, p.second);
		const uint8_t before = sys_peek(m, c.address);
		sys_poke(m, c.address, 0x3c);
		const uint8_t after = sys_peek(m, c.address);
		if (c.ram_offset == -1)
		{
			EXPECT_EQ(before, c.address == 0x0100 ? 0xa5 : 0x5a);
			EXPECT_EQ(after, before);
		}
		else if (c.ram_offset == -2)
		{
			EXPECT_EQ(before, 0);
			EXPECT_EQ(after, 0);
		}
		else
		{
			EXPECT_EQ(after, 0x3c);
			EXPECT_EQ(sys_main_ram(m)[size_t(c.ram_offset)], 0x3c);
		}
	}
}

// Rows by a 0 in the high byte; bits 0-4 through 0xFE, 5-7 through 0xF9.
TEST(SamCoupe, KeyboardRows)
{
	sys_machine m("samcoupe", coupe_setup());
	m.press(ITEM_ID_Z);         // row FE bit 1
	m.press(ITEM_ID_A);         // row FD bit 0
	m.press(ITEM_ID_P);         // row DF bit 0
	m.press(ITEM_ID_3_PAD);     // F3: row FE bit 7
	m.press(ITEM_ID_UP);        // the extra row, bit 1
	m.run_frames(2);
	m.run_for(usec(100));       // past the frame interrupt
	const struct
	{
		offs_t  port;
		uint8_t value;
	// clang-format off
	} cases[] = {
		{ 0x00fe, 0xbc },    // every row ANDed
		{ 0xfefe, 0xbd },
		{ 0xfdfe, 0xbe },
		{ 0x7ffe, 0xbf },
		{ 0xfffe, 0xbd },    // the extra row
		{ 0xfef9, 0x7f },    // F3, and no interrupt pending
		{ 0xfdf9, 0xff },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(sys_in(m, c.port), c.value) << std::hex << c.port;
	// each value read is said once: BD came through two ports
	for (const char *said : { "data = bc\n", "data = bd\n", "data = be\n" })
	{
		const size_t at = m.log().find(said);
		EXPECT_NE(at, std::string::npos) << said;
		EXPECT_EQ(m.log().find(said, at + 1), std::string::npos) << said;
	}
}

// With no key of the extra row down, 0xFFFE gives the mouse: FF FF, the
// buttons, then the six nibbles of the movement; a pause of more than 50 us
// starts it again.
TEST(SamCoupe, MouseSequence)
{
	sys_machine m("samcoupe", coupe_setup());
	m.run_frames(1);
	const uint8_t want[] = { 0xff, 0xff, 0xff, 0xa0, 0xa0, 0xa0, 0xa0, 0xa0, 0xa0, 0xff, 0xff };
	for (size_t i = 0; i < sizeof(want); i++)
		EXPECT_EQ(sys_in(m, 0xfffe), want[i]) << i;
	m.run_for(usec(60));
	EXPECT_EQ(sys_in(m, 0xfffe), 0xff);
	m.run_for(usec(60));
	EXPECT_EQ(sys_in(m, 0xfffe), 0xff);
	EXPECT_EQ(sys_in(m, 0xfffe), 0xff);
	EXPECT_EQ(sys_in(m, 0xfffe), 0xff) << "the third read of a quick sequence gives the buttons";
	EXPECT_EQ(sys_in(m, 0xfffe), 0xa0);
}

// The scanline where the status port first shows the line interrupt (bit 0
// low) within a frame, or -1.
int line_interrupt_scanline(sys_machine &m, uint8_t line_int)
{
	running_device *screen = m->primary_screen;
	m.run_frames(1);
	sys_out(m, 0xf9, line_int);
	for (int i = 0; i < 312 * 16; i++)
	{
		m.run_for(usec(4));
		if ((sys_in(m, 0xfff9) & 0x01) == 0)
			return video_screen_get_vpos(screen);
	}
	return -1;
}

TEST(SamCoupe, LineInterruptAndPen)
{
	const struct { uint8_t line_int; int scanline; } cases[] = { { 0, 36 }, { 100, 136 }, { 191, 227 }, { 192, -1 }, { 0xff, -1 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.line_int));
		sys_machine m("samcoupe", coupe_setup());
		EXPECT_EQ(line_interrupt_scanline(m, c.line_int), c.scanline);
	}

	// 0x1F8: the display line, 192 outside; 0xF8: the beam's x, low bits clear
	sys_machine m("samcoupe", coupe_setup());
	running_device *screen = m->primary_screen;
	bool inside = false, outside = false;
	for (int i = 0; i < 312 * 8; i++)
	{
		m.run_for(usec(8));
		const int line = video_screen_get_vpos(screen) - 37;
		const uint8_t pen = sys_in(m, 0x01f8);
		if (line >= 0 && line < 192)
		{
			inside = true;
			EXPECT_EQ(pen, line);
		}
		else
		{
			outside = true;
			EXPECT_EQ(pen, 192) << "scanline " << line + 37;
		}
		EXPECT_EQ(sys_in(m, 0x00f8), uint8_t(video_screen_get_hpos(screen) & 0xfc));
	}
	EXPECT_TRUE(inside && outside);
}

// The clock answers at 0xEF (register = bits 12-15 of the port) only with
// the SAMBUS setting, and counts the emulated seconds.
TEST(SamCoupe, SambusClockFollowsEmulatedTime)
{
	auto seconds = [](sys_machine &m) { return (sys_in(m, 0x10ef) & 0x0f) * 10 + (sys_in(m, 0x00ef) & 0x0f); };
	{
		sys_machine m("samcoupe", coupe_setup("512K", halting_rom(), 1));
		m.run_frames(1);
		EXPECT_EQ(sys_in(m, 0xf0ef) & 0x04, 0x04) << "24-hour form";
		sys_out(m, 0x00ef, 0);
		sys_out(m, 0x10ef, 0);
		m.run_seconds(3);
		EXPECT_EQ(seconds(m), 3);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 2));
		EXPECT_EQ(seconds(m), 3);
	}
	sys_machine m("samcoupe", coupe_setup());
	m.run_frames(1);
	const uint8_t unmapped = sys_in(m, 0x00ec);
	sys_out(m, 0x00ef, 5);
	m.run_seconds(2);
	for (offs_t port : { 0x00ef, 0x10ef, 0xf0ef })
		EXPECT_EQ(sys_in(m, port), unmapped);
}

/* ----- the stand-in ROM ----- */

// The palette's colour of an entry: three bits a component, spread by
// their luminance over 0-255.
std::vector<uint32_t> coupe_palette()
{
	palette_obj *palette = palette_create(128, 1);
	for (int i = 0; i < 128; i++)
	{
		auto bit = [i](int n) { return (i >> n) & 1; };
		auto eight = [](int v) { return uint32_t((v << 5) | (v << 2) | (v >> 1)); };
		const uint32_t b = eight((bit(4) * 2 + bit(0)) * 2 + bit(3));
		const uint32_t r = eight((bit(5) * 2 + bit(1)) * 2 + bit(3));
		const uint32_t g = eight((bit(6) * 2 + bit(2)) * 2 + bit(3));
		palette_set_entry_color(palette, uint32_t(i), 0xff000000u | r << 16 | g << 8 | b);
	}
	palette_normalize_range(palette, 0, 127, 0, 255);
	std::vector<uint32_t> colours;
	for (int i = 0; i < 128; i++)
		colours.push_back(palette_get_entry_color(palette, uint32_t(i)) & 0xffffff);
	palette_release(palette);
	return colours;
}

// The CLUT entry of a display pixel (px 0-511, line 0-191): modes 1-4 in
// bands of 48 lines, from the screens the ROM fills.
int display_entry(int px, int line)
{
	const int mode = line / 48;
	auto at = [mode](uint32_t o) { return samrom::fill_byte(mode, o); };
	if (mode < 2)
	{
		const int c = px >> 4;
		const uint32_t pixel = mode == 0 ? uint32_t(((line & 7) << 8) | ((line & 0xc0) << 5) | ((line & 0x38) << 2)) + c
		                                 : uint32_t(line * 32 + c);
		const uint8_t attribute = at(mode == 0 ? 0x1800u + uint32_t(line & 0xf8) * 4 + c : 0x2000u + uint32_t(line * 32 + c));
		const bool ink = (at(pixel) >> (7 - ((px >> 1) & 7))) & 1;
		return ink ? (((attribute >> 3) & 8) | (attribute & 7)) : ((attribute >> 3) & 7);
	}
	if (mode == 2)
		return (at(uint32_t(line * 128 + px / 4)) >> (6 - 2 * (px % 4))) & 3;
	const uint8_t byte = at(uint32_t(line * 128 + px / 4));
	return (px % 4) < 2 ? byte >> 4 : byte & 0x0f;
}

std::string blank_mgt()
{
	return std::string(819200, '\0');
}

TEST(SamCoupe, StandInDrawsPlaysAndWrites)
{
	const bytes rom = sys_assemble(ASM_Z80, samrom::source());
	ASSERT_EQ(rom.size(), 0x8000u);
	temp_dir dir;
	ASSERT_TRUE(dir.write("samcoupe/samrom31.bin", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("disk.mgt", blank_mgt()));
	int status = 0;
	const std::string out = sys_drux(dir.path(),
	                                 "samcoupe -rompath . -flop1 disk.mgt -video none -nothrottle -seconds_to_run 2 "
	                                 "-samplerate 48000 -wavwrite tone.wav",
	                                 &status);
	ASSERT_EQ(status, 0) << out;

	// modes 1-4 in their bands, the border in CLUT entry 2
	const std::vector<uint32_t> palette = coupe_palette();
	const sys_picture want = sys_computed_picture(576, 275, [&](int x, int y) {
		const int line = y - 37, px = x - 32;
		const int entry = (line >= 0 && line < 192 && px >= 0 && px < 512) ? display_entry(px, line) : 2;
		return palette[samrom::clut_entry(entry)];
	});
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/samcoupe/final.png"), want), "");

	// 1000 Hz from channel 0
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("tone.wav"), &rate);
	ASSERT_EQ(rate, 48000u);
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), rate / 2), 1000.0, 10.0);
	EXPECT_GT(sys_tone_level(samples, rate / 2), 1000.0);

	// sector 2 of track 0, side 1: file position (0 x 2 + 1) x 10 + 1
	const std::string disk = dir.read("disk.mgt");
	ASSERT_EQ(disk.size(), 819200u);
	for (int i = 0; i < 512; i++)
		ASSERT_EQ(uint8_t(disk[11 * 512 + size_t(i)]), samrom::sector_byte(i)) << i;
	EXPECT_EQ(disk.find_first_not_of('\0', 0), 11 * 512u);
	EXPECT_EQ(disk.find_first_not_of('\0', 12 * 512), std::string::npos);

	// the runner reads the same verdict; without a disk the write fails
	ASSERT_TRUE(dir.write("disk.mgt", blank_mgt()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "samcoupe -rompath . -flop1 disk.mgt -status 8000"));
	auto fails = [&](const std::string &command) {
		const testing::AssertionResult run = sys_sysrun_passes(dir.path(), command);
		EXPECT_FALSE(run);
		EXPECT_NE(std::string(run.message()).find("sysrun: failed"), std::string::npos) << run.message();
	};
	fails("samcoupe -rompath . -status 8000");

	// an SDF image of the right length loads, but a record running past its
	// track hides the sector: the write fails
	std::string track(6144, '\0');
	track[0] = 1;
	track.replace(1, 8, std::string("\0\0\0\1\2\x1f\0\0", 8));
	std::string sdf;
	for (int i = 0; i < 160; i++)
		sdf += track;
	ASSERT_TRUE(dir.write("record.sdf", sdf));
	fails("samcoupe -rompath . -flop1 record.sdf -status 8000");
	EXPECT_EQ(dir.read("record.sdf"), sdf);
}

// Each damaged medium stops the run with a message naming the file.
TEST(SamCoupe, DamagedMediaRefused)
{
	auto sad = [](int heads, int tracks, int sectors, int code, size_t length) {
		std::string image = "Brix's disk backup";
		image += char(heads);
		image += char(tracks);
		image += char(sectors);
		image += char(code);
		image.resize(length, '\xe5');
		return image;
	};
	const std::string tap_block = std::string("\x13\x00\x00\x03", 4) + "HELLO     " + std::string(9, '\0');
	const struct
	{
		const char *slot, *file;
		std::string bytes;
	// clang-format off
	} cases[] = {
		{ "-flop1", "short.mgt", std::string(819199, '\0') },
		{ "-flop1", "long.mgt", std::string(819201, '\0') },
		{ "-flop2", "cut.sad", sad(2, 80, 10, 8, 819221) },
		{ "-flop1", "zero.sad", sad(2, 80, 10, 0, 22) },
		{ "-flop1", "wrap.sad", sad(128, 128, 128, 128, 22) },
		{ "-flop1", "odd.sdf", std::string(12288 * 80 + 100, '\0') },
		{ "-flop1", "big.sdf", std::string(12288 * 84, '\0') },
		{ "-cass", "cut.tap", tap_block.substr(0, 12) },
		{ "-cass", "cut.tzx", std::string("ZXTape!\x1a\x01\x14\x10\xe8\x03\x13\x00\x00\x03HEL", 20) },
	};
	// clang-format on
	const bytes rom = halting_rom();
	temp_dir dir;
	ASSERT_TRUE(dir.write("samcoupe/samrom31.bin", std::string(rom.begin(), rom.end())));
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		ASSERT_TRUE(dir.write(c.file, c.bytes));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("samcoupe -rompath . ") + c.slot + " " + c.file +
		                                                 " -video none -nothrottle -seconds_to_run 1", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find(c.file), std::string::npos) << out;
	}
}

} // namespace
