// The Dragon Beta (dgnbeta): our boot ROM (tests/support/dgbrom.h) reads a
// sector through the WD2797 and shows a screen of text through the 6845;
// the page table's RAM and ROM windows by RAM size, the no-paging task, page
// writes with paging off, page 15 in RAM, the serial keyboard's rows, the
// clock limit of a frame without vertical sync, refused disk images and a
// cut one.
#include "systest.h"
#include "dgbrom.h"

#include "drux/drivers/dgn_beta.h"
#include "emu/debug/debugcon.h"
#include "emu/machine/pia6821.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A CPC disk of one side and two tracks of nine 256-byte sectors (IDs
// 1-9); each byte of sector r of track t is t * 16 + r + its index.
std::string beta_disk(int tracks = 2)
{
	std::string disk(256, '\0');
	const std::string head = "MV - CPCEMU Disk-File\r\nDisk-Info\r\n";
	disk.replace(0, head.size(), head);
	disk[48] = char(tracks);
	disk[49] = 1;
	const int track_size = 256 + 9 * 256;
	disk[50] = char(track_size & 0xff);
	disk[51] = char(track_size >> 8);
	for (int t = 0; t < tracks; t++)
	{
		std::string block(256, '\0');
		block.replace(0, 12, "Track-Info\r\n");
		block[16] = char(t);
		block[20] = 1;
		block[21] = 9;
		for (int r = 0; r < 9; r++)
		{
			block[24 + 8 * r] = char(t);
			block[26 + 8 * r] = char(r + 1);
			block[27 + 8 * r] = 1;
		}
		disk += block;
		for (int r = 0; r < 9; r++)
			for (int i = 0; i < 256; i++)
				disk += char(t * 16 + r + 1 + i);
	}
	return disk;
}

sys_setup beta_setup(const std::string &ramsize = "", bool disk = true)
{
	sys_setup how;
	how.roms = dgbrom::beta_roms();
	if (!ramsize.empty())
		how.options.push_back({ "ramsize", ramsize });
	if (disk)
		how.media.push_back({ "flop1", "disk.dsk", beta_disk() });
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8be(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_8be(m.program(), a, v); }
uint8_t *ram(sys_machine &m) { return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)); }
const uint8_t *rom(sys_machine &m) { return memory_region_base(m, "maincpu"); }

// pia_2 port A as an output: bit 6 low enables paging with the task of bits 0-3.
void task_control(sys_machine &m, uint8_t value)
{
	poke(m, 0xfcc1, 0x00);
	poke(m, 0xfcc0, 0xff);
	poke(m, 0xfcc1, 0x04);
	poke(m, 0xfcc0, value);
}

TEST(DragonBetaSystem, OurRomReadsASectorAndShowsTheCrtcPicture)
{
	sys_machine m("dgnbeta", beta_setup());
	m.run_frames(50);
	ASSERT_EQ(peek(m, dgbrom::STATUS), 0x00) << "the boot ROM finished";
	EXPECT_EQ(peek(m, dgbrom::SECTOR_END) << 8 | peek(m, dgbrom::SECTOR_END + 1), dgbrom::SECTOR + dgbrom::SECTOR_BYTES);
	for (int i = 0; i < dgbrom::SECTOR_BYTES; i++)
		ASSERT_EQ(peek(m, offs_t(dgbrom::SECTOR + i)), uint8_t(dgbrom::SECTOR_READ + i)) << i;

	// 40 x 25 cells of 'A' in colour 7 on 4, each glyph pixel 2 x 2, the
	// underline row (9) inverted, on a border of colour 1
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 700);
	ASSERT_EQ(frame.height, 550);
	const uint32_t border = 0xff800000u, fg = 0xff808080u, bg = 0xff000080u;
	int left = -1, top = -1;
	for (int y = 0; y < frame.height && top < 0; y++)
		for (int x = 0; x < frame.width; x++)
			if (frame.at(x, y) != border)
			{
				left = x;
				top = y;
				break;
			}
	ASSERT_GE(left, 0) << "no text drawn";
	ASSERT_LE(left + 640, 700);
	ASSERT_LE(top + 500, 550);
	const sys_picture want = sys_computed_picture(700, 550, [&](int x, int y) {
		if (x < left || x >= left + 640 || y < top || y >= top + 500)
			return border;
		const int line = ((y - top) % 20) / 2, px = ((x - left) % 16) / 2;
		const bool set = ((dgbrom::glyph[size_t(line)] >> (7 - px)) & 1) != (line == 9);
		return set ? fg : bg;
	});
	EXPECT_EQ(sys_picture_difference(frame, want), "");
}

TEST(DragonBetaPaging, NoPagingTaskShowsItsWindows)
{
	sys_machine m("dgnbeta", beta_setup("", false));
	ram(m)[0x00010] = 0x11;
	ram(m)[0x1f020] = 0x22;
	EXPECT_EQ(peek(m, 0x0010), 0x11);
	EXPECT_EQ(peek(m, 0xd010), 0x11) << "RAM page 0 at D000 too";
	EXPECT_EQ(peek(m, 0x6020), 0x22);
	EXPECT_EQ(peek(m, 0xe000), rom(m)[0x2000]);
	EXPECT_EQ(peek(m, 0xf000), rom(m)[0x3000]);
	EXPECT_EQ(peek(m, 0xfffe), rom(m)[0x3ffe]);
	EXPECT_EQ(peek(m, 0x1005), rom(m)[0x0005]);
	poke(m, 0x1005, uint8_t(~rom(m)[0x0005]));
	EXPECT_EQ(peek(m, 0x1005), rom(m)[0x0005]) << "ROM windows drop writes";
	poke(m, 0x6030, 0x33);
	EXPECT_EQ(ram(m)[0x1f030], 0x33);
}

TEST(DragonBetaPaging, RamPagesEndWithTheRamSize)
{
	const struct { const char *size; uint8_t last_ram_page; } cases[] = { { "256K", 0x3f }, { "768K", 0xbf } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		sys_machine m("dgnbeta", beta_setup(c.size, false));
		task_control(m, 0x00);
		poke(m, 0xfe02, c.last_ram_page);
		poke(m, 0x2010, 0x5e);
		EXPECT_EQ(ram(m)[uint32_t(c.last_ram_page) * 0x1000 + 0x10], 0x5e);
		poke(m, 0xfe02, uint8_t(c.last_ram_page + 1));
		EXPECT_EQ(peek(m, 0x2010), rom(m)[0x10]) << "no memory: ROM offset 0";
		poke(m, 0xfe02, 0xfd);
		EXPECT_EQ(peek(m, 0x2010), rom(m)[0x1010]);
		EXPECT_EQ(peek(m, 0xfe02), 0xfd);
	}
}

TEST(DragonBetaPaging, PageWriteWithPagingOffChangesNoWindow)
{
	sys_machine m("dgnbeta", beta_setup("", false));
	ram(m)[0x10] = 0x11;
	ram(m)[0x5010] = 0x55;
	poke(m, 0xfe00, 0x05);
	EXPECT_EQ(peek(m, 0xfe00), 0x05) << "the table takes it";
	EXPECT_EQ(peek(m, 0x0010), 0x11) << "the window does not";
	task_control(m, 0x00);
	EXPECT_EQ(peek(m, 0x0010), 0x55) << "enabling paging maps task 0";
	task_control(m, 0x40);
	EXPECT_EQ(peek(m, 0x0010), 0x11) << "disabling it maps the no-paging task again";
}

// Page 15 in RAM: F000-FBFF and FF00-FFFF show that 4 KB page, inside the RAM.
TEST(DragonBetaPaging, LastPageInRamStaysInsideTheRam)
{
	sys_machine m("dgnbeta", beta_setup("", false));
	for (int p = 0; p < 15; p++)
		poke(m, offs_t(0xfe00 + p), uint8_t(p));
	task_control(m, 0x00);
	m.clear_log();
	poke(m, 0xfe0f, 0x3f);
	EXPECT_NE(m.log().find("Error RAM in Last page !"), std::string::npos) << m.log();
	poke(m, 0xf010, 0xa1);
	poke(m, 0xff10, 0xa2);
	poke(m, 0xfffe, 0xa3);
	EXPECT_EQ(ram(m)[0x3f010], 0xa1);
	EXPECT_EQ(ram(m)[0x3ff10], 0xa2);
	EXPECT_EQ(ram(m)[0x3fffe], 0xa3);
	EXPECT_EQ(peek(m, 0xff10), 0xa2);
}

// pia_0: port B reads the key-pressed bit (2); CB2 rising shifts in a row.
TEST(DragonBetaKeyboard, RowsReadingAll7FAreNoKey)
{
	sys_machine m("dgnbeta", beta_setup("", false));
	poke(m, 0xfc23, 0x00);
	poke(m, 0xfc22, 0x10);   // bit 4 out: the clock
	poke(m, 0xfc23, 0x34);   // port B, CB2 low
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0xfc22) & 0x04, 0) << "no key";
	for (int r = 0; r < DGNBETA_KEY_ROWS; r++)
		EXPECT_EQ(dgnbeta.key_rows[r], 0x7f) << r;
	m.press(ITEM_ID_A);   // KEY8 0x20
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0xfc22) & 0x04, 0x04);
	EXPECT_EQ(dgnbeta.key_rows[8], 0x5f);
	// a rising CB2 with the clock line high shifts a 1 into the row select
	poke(m, 0xfc22, 0x10);
	for (int i = 0; i < DGNBETA_KEY_ROWS; i++)
	{
		poke(m, 0xfc23, 0x3c);
		poke(m, 0xfc23, 0x34);
	}
	EXPECT_EQ(dgnbeta.row_select, 0x3ff);
	poke(m, 0xfc23, 0x3c);
	EXPECT_EQ(dgnbeta.key_shift, 0x7f) << "all ten selects set: no row";
}

// The CRTC's registers: lines of 100 clocks, 1,280 lines to a frame, the
// horizontal sync at the given clock of the line.
void program_crtc(sys_machine &m, uint8_t hsync_position)
{
	const uint8_t regs[16] = { 99, 40, hsync_position, 0x04, 127, 0, 100, 127, 0, 9, 0x20, 0, 0, 0, 0x3f, 0xff };
	for (int r = 0; r < 16; r++)
	{
		poke(m, 0xfc80, uint8_t(r));
		poke(m, 0xfc81, regs[r]);
	}
}

TEST(DragonBetaVideo, FrameWithoutVerticalSyncStopsAtTheClockLimit)
{
	sys_machine m("dgnbeta", beta_setup("", false));
	program_crtc(m, 80);
	bitmap_t bitmap(700, 550, BITMAP_FORMAT_INDEXED16);
	dgnbeta.vsync = 0;
	for (int limit : { 65000, 5000 })
	{
		dgnbeta.clock_limit = limit;
		const int before = dgnbeta.beam_y;
		dgnbeta_video_update(nullptr, &bitmap, nullptr);
		EXPECT_NEAR(dgnbeta.beam_y - before, limit / 100, 1) << "lines of 100 clocks";
		EXPECT_EQ(dgnbeta.vsync, 0);
	}
}

TEST(DragonBetaMedia, BadDiskImagesAreRefused)
{
	temp_dir dir;
	const std::map<std::string, std::vector<uint8_t>> roms = dgbrom::beta_roms();
	for (const auto &rom : roms)
		ASSERT_TRUE(dir.write("dgnbeta/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	const std::string good = beta_disk();
	const struct { const char *what; std::string bytes; } cases[] = {
		{ "cut in its header", good.substr(0, 100) },
		{ "no known format", std::string(5000, '\x5a') },
		{ "empty", std::string() },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSERT_TRUE(dir.write("bad.dsk", c.bytes));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "dgnbeta -rompath . -flop1 bad.dsk -video none -nosound "
		                                             "-seconds_to_run 1", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find("bad.dsk"), std::string::npos) << out;
	}
	ASSERT_TRUE(dir.write("good.dsk", good));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "dgnbeta -rompath . -flop1 good.dsk -video none -nosound "
	                                             "-seconds_to_run 1", &status);
	EXPECT_EQ(status, 0) << out;
}

// A disk cut inside the sector the ROM reads mounts; the bytes past the
// file's end come from the container's filler, never from past the buffer.
TEST(DragonBetaMedia, TruncatedDiskReadsTheFillerPastItsEnd)
{
	sys_setup how = beta_setup("", false);
	const int kept = 100;
	how.media.push_back({ "flop1", "cut.dsk", beta_disk().substr(0, 256 + 256 + kept) });
	sys_machine m("dgnbeta", how);
	m.run_frames(50);
	ASSERT_EQ(peek(m, dgbrom::STATUS), 0x00) << "the boot ROM finished";
	const int end = peek(m, dgbrom::SECTOR_END) << 8 | peek(m, dgbrom::SECTOR_END + 1);
	ASSERT_EQ(end, dgbrom::SECTOR + dgbrom::SECTOR_BYTES);
	for (int i = 0; i < kept; i++)
		ASSERT_EQ(peek(m, offs_t(dgbrom::SECTOR + i)), uint8_t(dgbrom::SECTOR_READ + i)) << i;
	const uint8_t filler = peek(m, offs_t(dgbrom::SECTOR + kept));
	for (int i = kept; i < dgbrom::SECTOR_BYTES; i++)
		ASSERT_EQ(peek(m, offs_t(dgbrom::SECTOR + i)), filler) << i;
}

// A CRTC that gives no horizontal sync (its position past the line's total)
// or no vertical one: past the last cell or line the beam waits for it and
// draws nothing.
TEST(DragonBetaVideo, ABeamWithoutItsSyncWaitsPastTheLastCell)
{
	sys_machine m("dgnbeta", beta_setup("", false));
	struct wait_case { const char *what; uint8_t hsync_position; int beam_x, beam_y; };
	const wait_case cases[] = {
		{ "no horizontal sync", 120, INT32_MAX - 64, 100 },
		{ "no vertical sync", 80, 0, INT32_MAX - 5 },
	};
	for (const wait_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		program_crtc(m, c.hsync_position);
		bitmap_t bitmap(700, 550, BITMAP_FORMAT_INDEXED16);
		bitmap_fill_rect(&bitmap, nullptr, 0x55);
		dgnbeta.vsync = dgnbeta.hsync = 0;
		dgnbeta.beam_x = c.beam_x;
		dgnbeta.beam_y = c.beam_y;
		dgnbeta.clock_limit = 5000;
		dgnbeta_video_update(nullptr, &bitmap, nullptr);
		if (c.hsync_position > 99)
			EXPECT_GT(dgnbeta.beam_x, 698);
		else
			EXPECT_GT(dgnbeta.beam_y, 548);
		for (int y = 0; y < 550; y++)
			for (int x = 0; x < 700; x++)
				ASSERT_EQ(*bitmap_addr16(&bitmap, y, x), 0x55) << x << "," << y;
	}
}

TEST(DragonBetaRecords, RamSizesBiosOptionsAndNoSaveStates)
{
	const std::string xml = sys_listxml("dgnbeta");
	for (const char *name : { "name=\"bootrom\"", "name=\"testrom\"", "name=\"cfiles\"", "name=\"dfiles\"",
	                          "betachar.rom", ">786432<" })
		EXPECT_NE(xml.find(name), std::string::npos) << name;
	EXPECT_EQ(driver_find_by_name("dgnbeta")->flags & GAME_SUPPORTS_SAVE, 0u);
}

} // anonymous namespace

namespace {

// With the debugger on: the console commands and the OS-9 system calls in
// the main CPU's disassembly.
TEST(DragonBetaDebugger, ConsoleCommands)
{
	sys_setup how = beta_setup("", false);
	how.options.push_back({ "debug", "1" });
	sys_machine m("dgnbeta", how);
	ASSERT_NE(m->debug_flags & DEBUG_FLAG_ENABLED, 0u);
	EXPECT_EQ(CONSOLE_ERR_KIND(debug_console_execute(m, "beta_vid_clkmax 1234", 0)), uint32_t(CONSOLE_ERR_NONE));
	EXPECT_EQ(dgnbeta.clock_limit, 1234);
	EXPECT_EQ(CONSOLE_ERR_KIND(debug_console_execute(m, "beta_dat_log", 0)), uint32_t(CONSOLE_ERR_NONE));
	EXPECT_EQ(dgnbeta.log_dat_writes, 1);
}

TEST(DragonBetaDebugger, DisassemblyNamesOs9Calls)
{
	temp_dir dir;
	for (const auto &rom : dgbrom::beta_roms())
		ASSERT_TRUE(dir.write("dgnbeta/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	ASSERT_TRUE(dir.write("script.txt", "dasm os9.txt,f000,6\nquit\n"));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "dgnbeta -rompath . -debug -debugscript script.txt -video none "
	                                             "-nosound -seconds_to_run 1 < /dev/null", &status);
	const std::string listing = dir.read("os9.txt");
	EXPECT_NE(listing.find("OS9   F$Load"), std::string::npos) << listing << out;
	EXPECT_EQ(listing.find("F$NMLink"), std::string::npos) << "0x20 is no call: " << listing;
	EXPECT_NE(listing.find("SWI2"), std::string::npos) << listing;
}

} // anonymous namespace
