// The 82720: parameter counts and pending commands, word writes and reads
// through the FIFO, parameter RAM with its log, the log transcript of a
// set-up, the video update, and random traffic (the sanitizers check).
#include "drux/video/i82720.h"

#include "emu/mconfig.h"
#include "displaytest.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

MCONFIG_START(compis_config)
	DISPLAY_SCREEN(640, 400)
MCONFIG_END

struct i82720_test : ::testing::Test
{
	void SetUp() override
	{
		m = std::make_unique<display_machine>(compis_config);
		start(0x8000);
	}
	void start(int size)
	{
		const compis_gdc_interface intf = { 0, size };
		compis_gdc_configure(&intf);
		video_start_compis_gdc(m->tm);
		m->tm.clear_log();
	}
	void command(uint8_t c, std::initializer_list<uint8_t> params = {})
	{
		compis_gdc_w(nullptr, 1, c);
		for (uint8_t p : params)
			compis_gdc_w(nullptr, 0, p);
	}
	std::vector<int> results()
	{
		std::vector<int> out;
		while (compis_gdc_r(nullptr, 0) & 0x01)
			out.push_back(compis_gdc_r(nullptr, 1));
		return out;
	}
	std::unique_ptr<display_machine> m;
};

TEST_F(i82720_test, SetupTranscript)
{
	command(0x0f, { 0x02, 0x26, 0x44, 0x04, 0x03, 0x04, 0x90, 0x01 });
	EXPECT_EQ(m->tm.log_text(),
	          "GDC: Number of parameters reached\n"
	          "gdc_command: SYNC_ON\n"
	          "gdc_cmd_sync: mode byte = 02\n"
	          "gdc_cmd_sync: mode is Graphics\n"
	          "gdc_cmd_sync: words_per_line set to 40\n"
	          "gdc_cmd_sync: display_width set to 40\n"
	          "gdc: display mode   = 1\n"
	          "gdc: words_per_line = 40\n"
	          "gdc: horiz_sync_width = 5\n"
	          "gdc: lines_per_field = 400\n");
	m->tm.clear_log();
	compis_gdc_w(nullptr, 0, 0x55);
	compis_gdc_w(nullptr, 5, 0x66);
	compis_gdc_r(nullptr, 3);
	command(0x99);
	EXPECT_EQ(m->tm.log_text(),
	          "GDC Got parameter without command\n"
	          "0000: GDC UNKNOWN Port Write 0005 = 0066\n"
	          "0000: GDC UNKNOWN Port Read 0003 returns 0\n"
	          "gdc_nbr_expected_params: cannot find command 99\n"
	          "gdc_nbr_expected_params: cannot find command 99\n");

	// each kind of port access is traced once: a status poll says one line
	m->tm.clear_log();
	compis_gdc_w(nullptr, 0, 0x55);
	compis_gdc_w(nullptr, 5, 0x66);
	compis_gdc_r(nullptr, 3);
	for (int i = 0; i < 3; i++)
	{
		compis_gdc_r(nullptr, 0);
		compis_gdc_r(nullptr, 1);
	}
	EXPECT_EQ(m->tm.log_text(), "0000: GDC Port 0000 (Status) Read returns 4\n"
	                            "0000: GDC Port 0001 (Fifo) Read returns 0\n");
}

TEST_F(i82720_test, PendingWdatRunsAtTheNextCommand)
{
	command(0x0f, { 0x02, 0x26, 0x44, 0x04, 0x03, 0x04, 0x90, 0x01 });
	command(0x49, { 0x10, 0x00, 0x00 });   // EAD 0x10, MASK 1 << 0
	command(0x4a, { 0xff, 0xff });
	command(0x4c, { 0x02 });               // direction 2: EAD steps by 1
	command(0x20, { 0x34, 0x12, 0x78, 0x56 });   // two words, pending
	m->tm.clear_log();
	command(0x49, { 0x10, 0x00, 0x00 });
	EXPECT_NE(m->tm.log_text().find("gdc_command: WDAT\n"), std::string::npos);
	EXPECT_NE(m->tm.log_text().find("gdc_cmd_wdat: data = 1234, dc = 00, mod = 0 mask = FFFF, transfer = 00\n"),
	          std::string::npos);
	// RDAT after CURS: DC + 1 words, low and high byte, status 0x01 while they wait
	command(0x4a, { 0xff, 0xff });
	command(0x4c, { 0x02, 0x01 });   // DC = 1
	command(0xa0);
	EXPECT_EQ(compis_gdc_r(nullptr, 0), 0x01);
	EXPECT_EQ(results(), (std::vector<int>{ 0x34, 0x12, 0x78, 0x56 }));
	// a parameter written while results wait empties them first
	command(0x4c, { 0x02, 0x01 });
	command(0xa0);
	command(0x47);
	compis_gdc_w(nullptr, 0, 40);
	EXPECT_EQ(compis_gdc_r(nullptr, 0), 0x04);
}

TEST_F(i82720_test, ParameterRamAndUpdate)
{
	command(0x0f, { 0x02, 0x26, 0x44, 0x04, 0x03, 0x04, 0x90, 0x01 });
	m->tm.clear_log();
	command(0x70, { 0x20, 0x00, 0x50, 0x00 });   // SAD 0x500020 & 0x3ffff = 0x20, N 5
	command(0x6b);
	EXPECT_EQ(m->tm.log_text(),
	          "gdc_command: PRAM write at offset 0\n"
	          "gdc_cmd_pram:         \n"
	          "gdc_cmd_pram:     X X \n"
	          "gdc_cmd_pram:         \n"
	          "gdc_cmd_pram:      X  \n"
	          "gdc_cmd_pram: base_addr changed from 00000000 to 00000020\n"
	          "GDC: Command takes zero parameters\n"
	          "gdc_command: START\n");
	// the update draws only when something was drawn
	auto bitmap = m->blank(640, 400, 9);
	const rectangle all = { 0, 639, 0, 399 };
	EXPECT_EQ(video_update_compis_gdc(m->screen(), bitmap.get(), &all), uint32_t(UPDATE_HAS_NOT_CHANGED));
	command(0x49, { 0x20, 0x00, 0x01 });
	command(0x4a, { 0xff, 0xff });
	command(0x4c, { 0x02 });
	command(0x20, { 0x01, 0x80 });
	command(0x6b);
	EXPECT_EQ(video_update_compis_gdc(m->screen(), bitmap.get(), &all), 0u);
	EXPECT_EQ(*bitmap_addr16(bitmap.get(), 0, 0), 2);
	EXPECT_EQ(*bitmap_addr16(bitmap.get(), 0, 1), 0);
	EXPECT_EQ(*bitmap_addr16(bitmap.get(), 0, 15), 2);
	// the larger memory has 65,536 words
	start(0x20000);
	EXPECT_EQ(m->tm->generic.videoram_size, 65536u);
	const compis_gdc_interface bad = { 0, 0x1000 };
	compis_gdc_configure(&bad);
	expect_fatal([this] { video_start_compis_gdc(m->tm); }, "error");
}

TEST_F(i82720_test, ZeroPitchAndRandomTraffic)
{
	// no SYNC yet: words per line and lines per field 0 divide nothing
	command(0x4c, { 0x00, 0x05 });
	command(0x20, { 0x01, 0x02, 0x03, 0x04 });
	command(0xa0);
	command(0x68);
	auto bitmap = m->blank(640, 400);
	const rectangle all = { 0, 639, 0, 399 };
	video_update_compis_gdc(m->screen(), bitmap.get(), &all);
	std::mt19937 rng(82720);
	for (int i = 0; i < 20000; i++)
	{
		if (rng() % 3 == 0)
			compis_gdc_w(nullptr, 1, uint8_t(rng()));
		else
			compis_gdc_w(nullptr, 0, uint8_t(rng()));
		if (rng() % 5 == 0)
			compis_gdc_r(nullptr, rng() & 1);
		if (i % 500 == 0)
			video_update_compis_gdc(m->screen(), bitmap.get(), &all);
	}
	SUCCEED();
}

} // anonymous namespace
