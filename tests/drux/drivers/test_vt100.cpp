// The VT100 family on the stand-in ROM of vt100rom.h: the records and their
// ROM sets, the interrupt vectors, the keyboard scan, LBA7, the LEDs and
// the bell, and the frame against the tests' rendering of the ROM's
// display list.
#include "systest.h"
#include "vt100rom.h"

#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const offs_t STATUS = 0x3f00;

sys_setup vt100_setup()
{
	sys_setup how;
	how.roms = vt100_rom_files();
	EXPECT_FALSE(how.roms.empty()) << "pasmo failed on the stand-in ROM";
	return how;
}

uint8_t peek(sys_machine &m, offs_t a)
{
	return memory_read_byte_8le(m.program(), a);
}

bool run_to_status(sys_machine &m)
{
	for (int i = 0; i < 60; i++)
	{
		m.run_frames(3);
		if (peek(m, STATUS) == 0 && peek(m, STATUS + 1) == 0xde)
			return true;
	}
	return false;
}

TEST(Vt100, RecordsAndRomSets)
{
	const struct { const char *name, *parent, *description, *year; size_t files; const char *extra; } records[] = {
		{ "vt100", "0", "VT100", "1978", 7, nullptr },       // both BIOS choices
		{ "vt100wp", "vt100", "VT100-Wx", "1978", 6, nullptr },
		{ "vt101", "0", "VT101", "1981", 4, nullptr },
		{ "vt102", "vt101", "VT102", "1981", 4, nullptr },
		{ "vt103", "vt100", "VT103", "1979", 8, "tapecpu" },
		{ "vt105", "vt100", "VT105", "1978", 6, nullptr },
		{ "vt110", "vt100", "VT110", "1978", 6, nullptr },
		{ "vt125", "vt100", "VT125", "1981", 6, nullptr },
		{ "vt131", "0", "VT131", "1981", 5, nullptr },
		{ "vt180", "vt100", "VT180", "1983", 8, "z80cpu" },
	};
	for (const auto &r : records)
	{
		SCOPED_TRACE(r.name);
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, r.parent);
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->year, r.year);
		EXPECT_STREQ(driver->manufacturer, "DEC");
		EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING));
		const std::vector<sys_rom_file> files = sys_rom_set(driver);
		EXPECT_EQ(files.size(), r.files);
		bool extra = r.extra == nullptr;
		for (const sys_rom_file &f : files)
			extra = extra || f.region == r.extra;
		EXPECT_TRUE(extra) << r.extra;
	}
	const std::string xml = sys_listxml("vt100");
	EXPECT_NE(xml.find("<biosset name=\"vt100o\" description=\"VT100 older roms\""), std::string::npos);
	EXPECT_NE(xml.find("<biosset name=\"vt100\" description=\"VT100 newer roms\""), std::string::npos);
	// the newer set is the one loaded without -bios: the other tests boot from it
}

// The vectors of every combination of pending sources, the scan raising
// its interrupt on every tick with no key held, and the LEDs after 0.
TEST(Vt100, InterruptsScanAndLeds)
{
	sys_machine m("vt100", vt100_setup());
	ASSERT_TRUE(run_to_status(m)) << "the stand-in never finished";
	EXPECT_EQ(peek(m, 0x3f10) & 0x80, 0) << "no keyboard interrupt at start";
	EXPECT_EQ(peek(m, 0x3f31), 1) << "C7 (RST 0) with nothing pending";
	EXPECT_GE(peek(m, 0x3f20), 10) << "E7 (RST 4) for the vertical interrupt alone";
	EXPECT_EQ(peek(m, 0x3f26), VT100_SCAN_FRAMES) << "EF (RST 5) with both pending";
	// 240 scans a second, four a frame: one falls on the vertical interrupt
	// (RST 5), the other three raise RST 1 on their own, with no key held
	EXPECT_GE(peek(m, 0x3f22), 3 * (VT100_SCAN_FRAMES - 1)) << "keyboard interrupts while scanning";
	EXPECT_LE(peek(m, 0x3f22), 3 * VT100_SCAN_FRAMES);

	const char *leds[7] = { "online_led", "local_led", "locked_led", "l1_led", "l2_led", "l3_led", "l4_led" };
	const int after_zero[7] = { 1, 0, 1, 1, 1, 1, 1 };
	for (int i = 0; i < 7; i++)
		EXPECT_EQ(output_read_value(leds[i]), after_zero[i]) << leds[i];
	memory_write_byte_8le(device_get_space(m.cpu(), ADDRESS_SPACE_IO), 0x82, 0x3f);
	for (int i = 0; i < 7; i++)
		EXPECT_EQ(output_read_value(leds[i]), 1 - after_zero[i]) << leds[i] << " after 3Fh";
}

// Port 42h: LBA7 in bit 6 changes every 31.778 microseconds while bit 7
// (the keyboard interrupt) stays 0.
TEST(Vt100, FlagsPortTogglesLba7)
{
	sys_machine m("vt100", vt100_setup());
	m.run_frames(2);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	const attoseconds_t period = 31778000000000;
	m.run_for(attotime_make(0, period / 2));
	uint8_t last = memory_read_byte_8le(io, 0x42);
	for (int i = 0; i < 16; i++)
	{
		m.run_for(attotime_make(0, period));
		const uint8_t now = memory_read_byte_8le(io, 0x42);
		EXPECT_EQ(now & 0xbf, 0) << i;
		EXPECT_EQ((now ^ last) & 0x40, 0x40) << i;
		last = now;
	}
}

// sysrun passes on the status byte; the frame is the tests' rendering of the
// ROM's display list (white on black after the video reset); the bell is a
// tone while bit 7 of port 82h toggles and silence after 0.
TEST(Vt100, SysrunFrameAndBell)
{
	temp_dir dir;
	ASSERT_TRUE(vt_write_rom_set(dir.path(), "vt100", vt100_setup().roms));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "vt100 -rompath . -status 3F00 -png frame.png -wav bell.wav"));

	const std::vector<uint8_t> list = vt100_display_list();
	vt100_list_view view;
	view.ram = [&](uint16_t o) { return o < list.size() ? list[o] : uint8_t(0); };
	view.chars = vt100_char_rom();
	view.reverse = true;
	std::vector<uint16_t> pens(800 * 300, 0);
	vt100_render(view, 800, 300, &pens);
	const sys_picture want = sys_computed_picture(800, 300, [&](int x, int y) {
		return pens[size_t(y) * 800 + size_t(x)] ? 0xffffffu : 0x000000u;
	});
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/frame.png"), want), "");

	const std::string wav = dir.read("bell.wav");
	ASSERT_GT(wav.size(), 44u);
	const int rate = int(uint8_t(wav[24]) | uint8_t(wav[25]) << 8 | uint8_t(wav[26]) << 16);
	const int channels = uint8_t(wav[22]);
	const std::vector<int16_t> samples = channels == 2 ? sys_channel(sys_wav_samples(wav), 0) : sys_wav_samples(wav);
	size_t start = 0, end = 0;
	for (size_t i = 0; i < samples.size(); i++)
		if (samples[i] != samples[0])
		{
			if (start == 0)
				start = i;
			end = i;
		}
	ASSERT_GT(end, start + size_t(rate) / 4) << "no bell in the recording";
	const std::vector<int16_t> bell(samples.begin() + long(start), samples.begin() + long(end));
	EXPECT_NEAR(sys_tone_frequency(bell, rate), vt100_bell_hz(), vt100_bell_hz() / 100);
	EXPECT_GT(sys_tone_level(bell), 1000);
	EXPECT_LT(double(end - start) / rate, 0.6) << "the bell goes on after port 82h is 0";
}

} // anonymous namespace
