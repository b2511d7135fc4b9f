// The Ensoniq ESQ-1: an operating system of ours (esq1rom.h) pages the
// lower ROM through the DUART's output port, prints its channel-B bytes on
// standard output and plays an ES5503 oscillator at its programmed rate.
#include "systest.h"
#include "esq1rom.h"

#include <gtest/gtest.h>

namespace {

uint8_t peek(sys_machine &m, uint32_t a) { return memory_read_byte_8be(m.program(), a); }

sys_setup esq1_setup()
{
	sys_setup how;
	how.roms = esq1_rom_files();
	return how;
}

TEST(Esq1Record, ConfigurationAndRomSet)
{
	const game_driver *driver = driver_find_by_name("esq1");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->description, "ESQ-1");
	EXPECT_STREQ(driver->year, "1987");
	EXPECT_STREQ(driver->manufacturer, "Ensoniq");
	const std::vector<sys_rom_file> files = sys_rom_set(driver);
	ASSERT_EQ(files.size(), 4u);
	EXPECT_EQ(files[2].region, "ensoniq");
	sys_machine m("esq1", esq1_setup());
	EXPECT_EQ(memory_region_size(m, "ensoniq"), 0x20000u);
	EXPECT_EQ(m.cpu()->clock, 4000000u);
	EXPECT_EQ(machine_find_device(m, "duart")->clock, 40000000u);
}

TEST(Esq1System, PagesAndThePanelBytesOnStandardOutput)
{
	sys_machine m("esq1", esq1_setup());
	testing::internal::CaptureStdout();
	m.run_frames(10);
	const std::string out = testing::internal::GetCapturedStdout();
	ASSERT_EQ(peek(m, kEsq1Status), 0x00) << "the program did not finish";
	EXPECT_EQ(peek(m, kEsq1Pages), esq1_page_marker(0)) << "page 0 after the reset";
	for (int n = 0; n < 4; n++)
		EXPECT_EQ(peek(m, kEsq1Pages + 1 + n), esq1_page_marker((kEsq1PinValues[n] >> 1) & 7))
		    << "pins " << int(kEsq1PinValues[n]);
	// channel B only, and no zero byte
	EXPECT_EQ(out, "[1]: 48 H\n[1]: 69 i\n[1]: 21 !\n");
	// the map: RAM, the upper ROM, the page window reads only
	memory_write_byte_8be(m.program(), 0x4123, 0x5a);
	EXPECT_EQ(peek(m, 0x4123), 0x5a);
	memory_write_byte_8be(m.program(), 0x7000, 0x00);
	EXPECT_EQ(peek(m, 0x7000), esq1_page_marker(2));
	EXPECT_EQ(peek(m, 0xfffe), 0x80);
}

TEST(Esq1System, SysrunPrintsTheChannelBBytes)
{
	const sys_machine m("esq1", esq1_setup());   // its scratch directory holds the set
	int status = -1;
	const std::string out = outside_tool_output(
	    "cd '" + m.dir() + "' && '" SYSRUN_PATH "' esq1 -rompath . -status 0100 -frames 60 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("[1]: 48 H\n[1]: 69 i\n[1]: 21 !\n"), std::string::npos) << out;
	EXPECT_EQ(out.find("[0]"), std::string::npos) << out;
}

// Free run on a 256-byte table: the accumulator starts again after the
// frame whose position reaches 255.
TEST(Esq1Sound, OscillatorPlaysAtItsProgrammedRate)
{
	sys_setup how = esq1_setup();
	how.record = true;
	sys_machine m("esq1", how);
	m.run_seconds(1);
	ASSERT_EQ(peek(m, kEsq1Status), 0x00);
	const uint32_t frame_rate = (7000000 / 8) / ((kEsq1OscEnable >> 1) + 2);
	const uint32_t last_step = (255 * 512 + kEsq1OscFrequency - 1) / kEsq1OscFrequency;
	const double want = double(frame_rate) / double(last_step + 1);
	const std::vector<int16_t> left = sys_channel(m.samples(), 0);
	const std::vector<int16_t> right = sys_channel(m.samples(), 1);
	EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), left.size() / 4), want, want / 100);
	EXPECT_GT(sys_tone_level(left, left.size() / 4), 1000.0);
	EXPECT_LT(sys_tone_level(right, right.size() / 4), 10.0) << "oscillator 0 plays on output 0";
}

} // namespace
