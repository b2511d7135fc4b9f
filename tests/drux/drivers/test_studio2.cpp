// The Studio II family on our ROM stand-in (tests/support/cosmacrom.h): the
// 0.2 s hold of the CPU after reset, the keypads on the EF lines, the
// CDP1861 and CDP1864 pictures of the RAM (the MPT-02's in the colours of
// its colour RAM), ST2 cartridges good and bad, the beeper's tone and the
// save state.
#include "cosmacrom.h"
#include "saveditem.h"
#include "systest.h"

#include "drux/image.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/romload.h"
#include "emu/video/cdpdma.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

sys_setup studio2_setup(const std::string &system)
{
	sys_setup how;
	how.roms = cosmacrom::studio2_roms(system);
	return how;
}

cosmacrom::layout layout_of(const std::string &system)
{
	return system == "visicom" ? cosmacrom::VISICOM : cosmacrom::STUDIO2;
}

TEST(Studio2, ProgramIsCheckedByTheDisassembler)
{
	for (const cosmacrom::layout &l : { cosmacrom::STUDIO2, cosmacrom::VISICOM })
	{
		const std::vector<hand_line> lines = cosmacrom::program(l);
		hand_check(lines, cdp1802_disassemble);
		for (const hand_line &line : lines)
		{
			if (line.at < cosmacrom::INTERRUPT)
			{
				EXPECT_LE(line.at + line.bytes.size(), size_t(cosmacrom::INTERRUPT));
			}
		}
	}
}

TEST(Studio2, CpuHeldForAFifthOfASecondAfterReset)
{
	for (const char *system : { "studio2", "visicom", "mpt02" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, studio2_setup(system));
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		EXPECT_EQ(sys_saved_value(m, "state->cdp1802_mode"), CDP1802_MODE_RESET);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 5));
		EXPECT_EQ(sys_saved_value(m, "state->cdp1802_mode"), CDP1802_MODE_RUN);
		EXPECT_TRUE(sys_run_to_status(m, cosmacrom::status_address(layout_of(system))));
		machine_schedule_soft_reset(m);
		m.run_frames(2);
		EXPECT_EQ(sys_saved_value(m, "state->cdp1802_mode"), CDP1802_MODE_RESET) << "every reset holds it";
	}
}

TEST(Studio2, KeypadsOnTheEfLines)
{
	sys_machine m("studio2", studio2_setup("studio2"));
	running_device *cpu = m.cpu();
	const cdp1802_config *config = static_cast<cdp1802_cpustate *>(cpu_get_context(cpu))->config;
	m.run_frames(2);
	EXPECT_EQ(config->ef_read(cpu) & 0x0e, 0x0e) << "no key: EF2-EF4 read 1";
	// EF1 follows the CDP1861's EFx through the frame
	int ef1_low = 0, ef1_high = 0;
	for (int i = 0; i < 262; i++)
	{
		m.run_cycles(112);   // a line
		(config->ef_read(cpu) & 1 ? ef1_high : ef1_low)++;
	}
	EXPECT_GT(ef1_low, 0);
	EXPECT_GT(ef1_high, 0);
	// clang-format off
	const struct { input_item_id key; uint8_t latch; int ef; } rows[] = {
		{ ITEM_ID_E, 3, 0x04 }, { ITEM_ID_C, 9, 0x04 }, { ITEM_ID_LALT, 0, 0x04 },
		{ ITEM_ID_8_PAD, 2, 0x08 }, { ITEM_ID_3_PAD, 9, 0x08 }, { ITEM_ID_E, 4, 0x00 },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.latch);
		sys_out(m, 2, uint8_t(0xf0 | row.latch));
		m.press(row.key);
		m.run_frames(1);
		EXPECT_EQ(~config->ef_read(cpu) & 0x0e, row.ef);
		m.press(row.key, false);
		m.run_frames(1);
	}
}

// The RAM as the CDP1861 shows it: line y of the 128 display lines holds
// bytes 8y..8y+7 from the RAM's start, set bits in pen 1.
TEST(Studio2, ProgramPictureOfTheRam)
{
	// clang-format off
	const struct { const char *system; offs_t ram; int x0, y0; } rows[] = {
		{ "studio2", 0x0800, 16, 64 }, { "visicom", 0x1000, 16, 64 },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.system);
		sys_machine m(row.system, studio2_setup(row.system));
		ASSERT_TRUE(sys_run_to_status(m, cosmacrom::status_address(layout_of(row.system))));
		EXPECT_EQ(sys_peek(m, row.ram + 0x42), 0x42);
		m.run_frames(3);
		const rgb_t *pens = palette_entry_list_raw(m->palette);
		const sys_picture want = sys_computed_picture(100, 246, [&](int x, int y) {
			const int line = y - row.y0, column = x - row.x0;
			if (line < 0 || line >= 128 || column < 0 || column >= 64)
				return pens[0] & 0xffffff;
			const uint8_t byte = sys_peek(m, row.ram + offs_t(line * 8 + column / 8));
			return ((byte << (column % 8)) & 0x80 ? pens[1] : pens[0]) & 0xffffff;
		});
		EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	}
}

// The MPT-02's colour cells: 8 rows of 8 over the DMA page.
TEST(Studio2, Mpt02ColourCellsOfTheDmaPage)
{
	sys_machine m("mpt02", studio2_setup("mpt02"));
	ASSERT_TRUE(sys_run_to_status(m, cosmacrom::status_address(cosmacrom::STUDIO2)));
	for (offs_t cell = 0; cell < 64; cell++)
		sys_poke(m, 0x0b00 + cell, uint8_t(cell * 5 + 1));
	m.run_frames(3);
	const rgb_t *pens = palette_entry_list_raw(m->palette);
	const int x0 = 20, y0 = 40;   // the first display line's left edge in the visible area
	auto cell_of = [](offs_t address) { return ((address & 0xe0) >> 2) | (address & 7); };
	EXPECT_EQ(cell_of(0x27), 15u);
	EXPECT_EQ(cell_of(0xe0), 56u);
	const sys_picture want = sys_computed_picture(96, 288, [&](int x, int y) {
		const int line = y - y0, column = x - x0;
		const uint32_t background = pens[cdp_background_pen(0)] & 0xffffff;
		if (line < 0 || line >= 192 || column < 0 || column >= 64)
			return background;
		const offs_t address = 0x0800 + offs_t(line * 8 + column / 8);
		const uint8_t byte = sys_peek(m, address);
		// the cell's bits 0-2 drive the red, blue and green inputs
		const uint8_t cell = sys_peek(m, 0x0b00 + cell_of(address));
		const int pen = (cell & 1) << 2 | (cell & 2) | (cell >> 2 & 1);
		return ((byte << (column % 8)) & 0x80) ? pens[pen] & 0xffffff : background;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

/* ----- ST2 cartridges ----- */

// A header block of the count and page table, then a block per page, each
// filled with its page number.
std::string st2_file(int count, const std::vector<uint8_t> &pages, size_t cut = 0)
{
	std::string file(256, '\0');
	file[4] = char(count);
	const char texts[] = "CATALOGUE-16-BYTTITLE-EXACTLY-THIRTY-TWO-BYTES!!";   // neither ends in a NUL
	std::copy(texts, texts + 48, file.begin() + 16);
	for (size_t k = 0; k < pages.size() && 64 + k < 256; k++)
		file[64 + k] = char(pages[k]);
	for (uint8_t page : pages)
		file += std::string(256, char(page));
	if (cut != 0)
		file.resize(file.size() - cut);
	return file;
}

TEST(Studio2, St2Cartridges)
{
	// clang-format off
	const struct { const char *what; std::string file; const char *message; } rows[] = {
		{ "one block", std::string(256, '\x02'), "Error loading cartridge: Invalid ROM file: " },
		{ "a short header", std::string(200, '\x02'), "Error loading cartridge: Invalid ROM file: " },
		{ "194 blocks", st2_file(194, std::vector<uint8_t>(193, 0x10)), "Error loading cartridge: Invalid ROM file: " },
		{ "cut inside a block", st2_file(3, { 0x04, 0x05 }, 100), "Unable to read contents from file: " },
		{ "a block missing", st2_file(4, { 0x04, 0x05 }), "Unable to read contents from file: " },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.what);
		sys_setup how = studio2_setup("studio2");
		how.media = { { "cart", "game.st2", row.file } };
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("studio2", how), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find(row.message), std::string::npos) << printed;
	}

	// pages 04, 05 and 10: the ROM's page 4 replaced, free space filled
	{
		sys_setup how = studio2_setup("studio2");
		how.media = { { "cart", "game.st2", st2_file(4, { 0x04, 0x05, 0x10 }) } };
		sys_machine m("studio2", how);
		const uint8_t *region = memory_region_base(m, "ic1");
		EXPECT_EQ(region[0x0400], 0x04);
		EXPECT_EQ(region[0x05ff], 0x05);
		EXPECT_EQ(region[0x1000], 0x10);
		EXPECT_EQ(region[0x0000], 0xf8) << "the ROM's page 0 stays";
		const std::string log = m.log();
		EXPECT_NE(log.find("ST2 Catalogue: CATALOGUE-16-BYT\n"), std::string::npos) << log;
		EXPECT_NE(log.find("ST2 Title: TITLE-EXACTLY-THIRTY-TWO-BYTES!!\n"), std::string::npos) << log;
		EXPECT_NE(log.find("ST2 Reading block 2 to 1000\n"), std::string::npos) << log;
	}

	// mounted while running: a file cut short is refused before any of its
	// blocks reaches the memory
	{
		sys_setup how = studio2_setup("studio2");
		how.media = { { "cart", "game.st2", st2_file(4, { 0x04, 0x05, 0x10 }) } };
		sys_machine m("studio2", how);
		const uint8_t *region = memory_region_base(m, "ic1");
		const std::vector<uint8_t> before(region, region + 0x2000);
		m.scratch().write("cut.st2", st2_file(4, { 0x06, 0x07 }));
		EXPECT_NE(image_load(machine_find_device(m, "cart"), m.path("cut.st2").c_str(), 0, 0, nullptr), 0);
		EXPECT_TRUE(std::equal(before.begin(), before.end(), region)) << "a refused file wrote its first blocks";
	}

	// 193 blocks fill the page table to its end
	sys_setup full = studio2_setup("studio2");
	std::vector<uint8_t> pages(192, 0x20);
	pages.back() = 0x30;
	full.media = { { "cart", "full.st2", st2_file(193, pages) } };
	sys_machine most("studio2", full);
	EXPECT_EQ(memory_region_base(most, "ic1")[0x3000], 0x30);
}

TEST(Studio2, BeeperToneOnQByWavwrite)
{
	temp_dir dir;
	sys_write_rom_set(dir, "studio2", cosmacrom::studio2_roms("studio2"));
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "studio2 -rompath . -video none -seconds_to_run 2 -wavwrite tone.wav", &status);
	ASSERT_EQ(status, 0) << out;
	const std::vector<int16_t> wav = sys_channel(sys_wav_samples(dir.read("tone.wav")), 0);
	ASSERT_GT(wav.size(), 48000u);
	EXPECT_NEAR(sys_tone_frequency(wav, 48000, 24000), 300.0, 3.0);
}

TEST(Studio2, StateRoundTrip)
{
	sys_machine m("studio2", studio2_setup("studio2"));
	ASSERT_TRUE(sys_run_to_status(m, cosmacrom::status_address(cosmacrom::STUDIO2)));
	expect_state_round_trip(m, 100, [&m]() { return sys_program_bytes(m, 0x0800, 0x09ff); });
}

#ifdef SYSRUN_PATH
TEST(Studio2, SysrunStopsOnTheStatusByte)
{
	// clang-format off
	const struct { const char *system, *status; } rows[] = {
		{ "studio2", "0980" }, { "visicom", "1180" }, { "mpt02", "0980" },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		temp_dir dir;
		sys_write_rom_set(dir, row.system, cosmacrom::studio2_roms(row.system));
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(row.system) + " -rompath . -status " + row.status + " -limit 5"));
	}
}
#endif

#ifdef DRUX_PROGRAM
TEST(Studio2, Records)
{
	sys_expect_record("studio2", "0", 0x800, { ">Studio II<", "studio2-3.bin" });
	sys_expect_record("visicom", "studio2", 0x8a0, { "Visicom COM-100 (Japan)", "visicom.bin" });
	for (const char *name : { "mpt02", "mpt02h", "mtc9016", "shmc1200", "cm1200", "apollo80" })
		sys_expect_record(name, "studio2", 0x820, { "mpt02-2.bin" });
}
#endif

} // anonymous namespace
