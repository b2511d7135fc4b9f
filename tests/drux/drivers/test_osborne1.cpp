// The Osborne-1: its record and ROM set, the memory map in ROM and RAM
// mode (keyboard rows, the blank page, the brightness plane), the disk
// sizes that choose the density, the screen against a model of its
// scanline drawing, the interrupt acknowledge that brings the ROM in, a
// cpmtools disk read by our ROM through the MB8877, the gated beeper, and
// bad disk images. No Osborne ROM is free: the machine boots a ROM of ours
// (tests/support/osborne1rom.h), assembled here with pasmo.
#include "systest.h"
#include "floppytest.h"
#include "osborne1rom.h"
#include "saveditem.h"

#include "drux/image.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

typedef std::map<std::string, std::vector<uint8_t>> rom_files;

rom_files osborne1_roms(const osborne1rom::options &o)
{
	std::vector<uint8_t> boot = sys_assemble(ASM_Z80, osborne1rom::boot_source(o), 0);
	const std::vector<uint8_t> ram = sys_assemble(ASM_Z80, osborne1rom::ram_source(), 0x4000);
	if (boot.empty() || ram.empty() || boot.size() > 0x800)
		return {};
	boot.resize(0x800, 0xff);
	boot.insert(boot.end(), ram.begin(), ram.end());
	return { { "osb144.bin", boot }, { "osbchr.bin", osborne1rom::char_rom() } };
}

#define BOOT_OSBORNE(m, opts, ...)                                 \
	rom_files roms_ = osborne1_roms(opts);                         \
	if (roms_.empty())                                             \
		FAIL() << "our Z80 program did not assemble";              \
	sys_setup how_;                                                \
	__VA_ARGS__;                                                   \
	how_.roms = roms_;                                             \
	sys_machine m("osborne1", how_)

bool run_until_done(sys_machine &m)
{
	for (int i = 0; i < 100 && sys_peek(m, osborne1rom::kDone) != 1; i++)
		m.run_frames(1);
	return sys_peek(m, osborne1rom::kDone) == 1;
}

// The MB8877's DDEN input (0 double density).
int64_t fdc_dden(sys_machine &m) { return sys_saved_value(m, "wd17xx->dden"); }

std::string pattern_image(size_t size)
{
	std::string image(size, '\0');
	for (size_t i = 0; i < size; i++)
		image[i] = char(i / 256 + 1);
	return image;
}

TEST(osborne1, RecordAndRomSet)
{
	sys_expect_record("osborne1", "0", 0,
	                  { "Osborne-1", "osb144.bin", "ver144", "BIOS version 1.44", "BISO version 1.4", "osb143.bin",
	                    "osbchr.bin", "c0596b14", "6c1eab0d", "baddump", "nodump" });
}

TEST(osborne1, MemoryMapInRomAndRamMode)
{
	osborne1rom::options o;
	BOOT_OSBORNE(m, o);
	ASSERT_TRUE(run_until_done(m));
	EXPECT_EQ(sys_peek(m, 0x0000), 0xf3) << "the boot ROM at 0000 after reset";

	// keyboard rows by address bit: 0 ROW0, 1 ROW1, 2 ROW3, 3 ROW4, 4 ROW5, 5 ROW2, 6 ROW6, 7 ROW7
	m.press(ITEM_ID_ESC);     // ROW0 bit 0
	m.press(ITEM_ID_TAB);     // ROW0 bit 1
	m.press(ITEM_ID_SPACE);   // ROW2 bit 3
	m.press(ITEM_ID_Q);       // ROW3 bit 0
	m.run_frames(2);
	// clang-format off
	const struct { offs_t address; uint8_t value; } rows[] = {
		{ 0x2201, 0xfc }, { 0x2220, 0xf7 }, { 0x2221, 0xf4 },   // ROW0, ROW2, ROW0 AND ROW2
		{ 0x2204, 0xfe }, { 0x2202, 0xff }, { 0x2200, 0xff },
		{ 0x2280, 0xf7 },                                       // ROW7: Alpha Lock on
	};
	// clang-format on
	for (const auto &row : rows)
		EXPECT_EQ(sys_peek(m, row.address), row.value) << std::hex << row.address;
	m.release_all();

	// the blank page and unmapped I/O in ROM mode read FF; writes are dropped
	EXPECT_EQ(sys_peek(m, 0x1234), 0xff);
	EXPECT_EQ(sys_peek(m, 0x2300), 0xff);
	sys_poke(m, 0x2300, 0x5a);
	sys_poke(m, 0x0100, 0x5b);
	sys_out(m, 1, 0);   // RAM mode
	EXPECT_EQ(sys_peek(m, 0x2300), 0xcd) << "RAM behind the I/O page is untouched";
	EXPECT_EQ(sys_peek(m, 0x0100), 0xcd);
	sys_poke(m, 0x2300, 0x5a);
	sys_poke(m, 0x0100, 0x5b);
	EXPECT_EQ(sys_peek(m, 0x2300), 0x5a);
	EXPECT_EQ(sys_peek(m, 0x0100), 0x5b);

	// port 2: the brightness plane at F000, written ORed with 7F
	const std::vector<uint8_t> before = sys_main_ram(m);
	sys_out(m, 2, 0);
	sys_poke(m, 0xf000, 0x00);
	sys_poke(m, 0xf001, 0x80);
	EXPECT_EQ(sys_peek(m, 0xf000), 0x7f);
	EXPECT_EQ(sys_peek(m, 0xf001), 0xff);
	EXPECT_EQ(sys_peek(m, 0x0100), 0xff) << "port 2 is ROM mode";
	const std::vector<uint8_t> after = sys_main_ram(m);
	EXPECT_EQ(after[0x10000], 0x7f);
	EXPECT_EQ(after[0xf000], before[0xf000]) << "the character plane is not written";
	sys_out(m, 0, 0);
	EXPECT_EQ(sys_peek(m, 0xf000), osborne1rom::cell_code(0));
}

TEST(osborne1, ImageSizeChoosesTheDensity)
{
	osborne1rom::options o;
	BOOT_OSBORNE(m, o, how_.files = { { "sd.img", pattern_image(102400) }, { "dd.img", pattern_image(184320) },
	                                  { "odd.img", pattern_image(200000) }, { "dd2.img", pattern_image(204800) } });
	running_device *drive = machine_find_device(m, "floppy0");
	// clang-format off
	const struct { const char *file; int dden; } rows[] = {
		{ "sd.img", 1 }, { "dd.img", 0 }, { "odd.img", 0 }, { "sd.img", 1 }, { "odd.img", 1 }, { "dd2.img", 0 },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		ASSERT_EQ(image_load_existing(drive, m.path(row.file).c_str()), 0) << row.file;
		EXPECT_EQ(fdc_dden(m), row.dden) << row.file;
	}
}

// The screen as the scanline drawing makes it from the planes the ROM filled.
sys_picture model_screen(int scroll_x, int scroll_y)
{
	return sys_computed_picture(416, 240, [&](int x, int y) -> uint32_t {
		const int line = y % 10, row = ((scroll_y - 1) & 0x1f) + y / 10, column = x / 8;
		const int index = (scroll_x + row * 128 + column + 11) & 0xfff;
		const uint8_t c = osborne1rom::cell_code(index);
		const uint8_t pattern = (line == 9 && (c & 0x80)) ? 0xff : osborne1rom::char_row(c & 0x7f, line);
		if (!((pattern >> (7 - x % 8)) & 1))
			return 0x000000;
		return osborne1rom::cell_bright(index) ? 0x00ff00 : 0x008000;
	});
}

TEST(osborne1, ScreenFollowsTheScroll)
{
	for (const auto &scroll : { std::make_pair(3, 0), std::make_pair(100, 6) })
	{
		SCOPED_TRACE(scroll.second);
		osborne1rom::options o;
		o.scroll_x = scroll.first;
		o.scroll_y = scroll.second;
		BOOT_OSBORNE(m, o);
		ASSERT_TRUE(run_until_done(m));
		m.run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), model_screen(scroll.first, scroll.second)), "");
	}
}

TEST(osborne1, InterruptAcknowledgeBringsTheRomIn)
{
	osborne1rom::options o;
	o.irq = true;
	BOOT_OSBORNE(m, o);
	ASSERT_TRUE(run_until_done(m));
	EXPECT_EQ(sys_peek(m, osborne1rom::kIrqSeen), 1) << "the handler ran through the table at 50F8";
	EXPECT_EQ(sys_peek(m, 0x9003), 0xf3) << "the handler saw the ROM at 0000";
	EXPECT_EQ(sys_peek(m, 0x9002), 0x11);
	EXPECT_EQ(sys_peek(m, 0x9004), 0x22) << "the handler's write reached the RAM of the interrupted program";
}

TEST(osborne1, OurRomReadsACpmtoolsDisk)
{
	// clang-format off
	const struct { const char *format; size_t size; bool single; int length; } rows[] = {
		{ "osb1sssd", 102400, true, 256 }, { "osborne1", 204800, false, 1024 },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.format);
		osborne1rom::options o;
		o.disk = true;
		o.single_density = row.single;
		BOOT_OSBORNE(m, o, how_.media = { { "flop1", "disk.img", cpm_disk(row.format, row.size) } });
		ASSERT_TRUE(run_until_done(m));
		EXPECT_EQ(sys_peek(m, osborne1rom::kDiskStatus) & 0x9c, 0);
		const int end = sys_peek(m, 0x9006) | (sys_peek(m, 0x9007) << 8);
		EXPECT_EQ(end, 0x8000 + row.length);
		std::string name;
		for (int i = 1; i <= 11; i++)
			name += char(sys_peek(m, offs_t(0x8000 + i)));
		EXPECT_EQ(name, "HELLO   TXT");
	}
}

TEST(osborne1, BadImagesReadNothingOutsideThemselves)
{
	// clang-format off
	const struct { size_t size; int track, sector; uint8_t status; int length; } rows[] = {
		{ 3000, 0, 1, 0x00, 256 },    // an odd size: its sectors as far as it goes
		{ 3000, 1, 2, 0x10, 0 },      // past its end: record not found
		{ 300, 0, 2, 0x10, 0 },       // a sector cut short by the end
		{ 102400, 3, 11, 0x10, 0 },   // a sector the disk has not
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.size);
		osborne1rom::options o;
		o.disk = true;
		o.track = row.track;
		o.sector = row.sector;
		BOOT_OSBORNE(m, o, how_.media = { { "flop1", "disk.img", pattern_image(row.size) } });
		ASSERT_TRUE(run_until_done(m));
		EXPECT_EQ(fdc_dden(m), 1) << "the density is left as it was";
		EXPECT_EQ(sys_peek(m, osborne1rom::kDiskStatus) & 0x10, row.status);
		const int end = sys_peek(m, 0x9006) | (sys_peek(m, 0x9007) << 8);
		EXPECT_EQ(end, 0x8000 + row.length);
		if (row.length)
		{
			EXPECT_EQ(sys_peek(m, 0x8000), row.track * 10 + row.sector);
		}
	}
}

TEST(osborne1, BeeperIsGatedByTheScanlines)
{
	for (bool beep : { false, true })
	{
		SCOPED_TRACE(beep);
		osborne1rom::options o;
		o.beep = beep;
		BOOT_OSBORNE(m, o, how_.record = true);
		ASSERT_TRUE(run_until_done(m));
		const size_t from = m.samples().size();
		m.run_frames(30);
		const std::vector<int16_t> left =
			sys_channel(std::vector<int16_t>(m.samples().begin() + long(from), m.samples().end()), 0);
		if (!beep)
			EXPECT_LT(sys_tone_level(left), 1.0);
		else
		{
			// the 300 Hz tone sounds only on lines 2 and 6 of every ten, each
			// time from the start of its period: the gate's 15,600 / 5 Hz is heard
			EXPECT_EQ(sys_saved_value(m, "bs->frequency"), 300);
			EXPECT_GT(sys_tone_level(left), 100.0);
			EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate()), 3120.0, 30.0);
		}
	}
}

TEST(osborne1, SaveStateRoundTrip)
{
	osborne1rom::options o;
	BOOT_OSBORNE(m, o);
	ASSERT_TRUE(run_until_done(m));
	expect_state_round_trip(m, 5);
}

} // namespace
