// The Superboard II, Challenger 1P, Challenger 1P MF and UK101 on our
// monitor (tests/support/osirom.h) and character generator: the records,
// the keyboard latch, the two screen layouts and the colour RAM in the last
// frame, the tone generator in the recorded sound, the RAM sizes, the
// UK101's mirrors, the MF's index pulse and "osi" disks, and the files the
// machines refuse.
#include "osirom.h"
#include "systest.h"

#include "drux/devices/flopdrv.h"
#include "emu/romload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const int OSI_DISK_BYTES = 36 * 10 * 256;

std::vector<uint8_t> monitor()
{
	std::vector<uint8_t> rom = sys_assemble(ASM_6502, osi_monitor_source, 0xf800);
	EXPECT_EQ(rom.size(), 0x800u) << "our monitor did not assemble";
	return rom;
}

sys_setup osi_setup(const char *system)
{
	sys_setup how;
	const bool uk = std::strcmp(system, "uk101") == 0;
	how.roms = { { uk ? "monuk02.ic13" : "monde01.u13", monitor() },
		         { uk ? "chguk101.ic41" : "chgsup2.u41", osi_test_chargen() } };
	return how;
}

uint8_t ram(sys_machine &m, offs_t a) { return sys_peek(m, a); }

TEST(Osi, RecordsAndRomSets)
{
	sys_expect_record("sb2m600b", "0", 0x8, { "Superboard II Model 600 (Rev. B)", "Ohio Scientific", "1978",
	                                          "<ramoption default=\"1\">4096</ramoption>", "<ramoption>8192</ramoption>",
	                                          "clock=\"983040\"", "refresh=\"60.000000\"", "Discrete" });
	sys_expect_record("c1p", "sb2m600b", 0x8, { "Challenger 1P Series 2", "<ramoption default=\"1\">8192</ramoption>",
	                                            "<ramoption>20480</ramoption>", "Beep", "palettesize=\"10\"" });
	sys_expect_record("c1pmf", "sb2m600b", 0x8, { "Challenger 1P MF Series 2", "floppy0", "<extension name=\"img\"/>" });
	sys_expect_record("uk101", "sb2m600b", 0x208, { "UK101", "Compukit", "1979", "clock=\"1000000\"",
	                                                "refresh=\"50.000000\"", "monuk02.ic13" });
	const std::vector<std::string> osi = { "basus01.u9", "basus02.u10", "basus03.u11", "basus04.u12", "monde01.u13",
		                                   "chgsup2.u41" };
	const std::vector<std::string> uk = { "basuk01.ic9", "basus02.ic10", "basuk03.ic11", "basuk04.ic12",
		                                  "monuk02.ic13", "chguk101.ic41" };
	for (const char *system : { "sb2m600b", "c1p", "c1pmf", "uk101" })
	{
		std::vector<std::string> names;
		for (const sys_rom_file &file : sys_rom_set(driver_find_by_name(system)))
		{
			names.push_back(file.name);
			EXPECT_EQ(file.length, 0x800u) << file.name;
		}
		EXPECT_EQ(names, std::strcmp(system, "uk101") == 0 ? uk : osi) << system;
	}
}

// Shift Lock (row 0 bit 0) engaged and A (row 1 bit 6) held: row 0 alone
// reads 0xFE, no row 0xFF, all rows the AND of both.
TEST(Osi, KeyboardLatchSelectsRows)
{
	for (const char *system : { "sb2m600b", "c1p", "uk101" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, osi_setup(system));
		m.press(ITEM_ID_CAPSLOCK);
		m.press(ITEM_ID_A);
		m.run_frames(3);
		m.press(ITEM_ID_CAPSLOCK, false);
		m.run_frames(3);
		ASSERT_EQ(ram(m, 0x70), 0x00) << "the monitor never finished a pass";
		EXPECT_EQ(ram(m, 0x10), 0xfe);
		EXPECT_EQ(ram(m, 0x11), 0xff);
		EXPECT_EQ(ram(m, 0x12), 0xbe);
		m.release_all();
		m.run_frames(3);
		EXPECT_EQ(ram(m, 0x10), 0xfe) << "Shift Lock toggles";
		EXPECT_EQ(ram(m, 0x12), 0xfe);
	}
}

// The runner boots each record on our monitor and stops on its status byte.
TEST(Osi, SysrunPassesOnTheMonitorsStatus)
{
	for (const char *system : { "sb2m600b", "c1p", "c1pmf", "uk101" })
	{
		SCOPED_TRACE(system);
		temp_dir dir;
		sys_write_rom_set(dir, system, osi_setup(system).roms);
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(system) + " -rompath . -status 70"));
	}
}

/* ----- the screen ----- */

const uint32_t osi_pens[10] = { 0x000000, 0xffffff, 0xffff00, 0xff0000, 0x00ff00,
	                            0x008000, 0x0000ff, 0xff00ff, 0x000080, 0x000000 };

// The frame the video and colour RAM give: 32 x 32 characters of 16 x 8
// pixels or 64 x 16 of 8 x 16 (each line twice); with colour, bit 0 of a
// colour byte inverts and bits 3-1 pick pens 2-9 for the lit dots.
sys_picture osi_picture(sys_machine &m, bool wide, bool colour)
{
	const std::vector<uint8_t> chargen = osi_test_chargen();
	std::vector<uint8_t> video(0x400), colours(0x400);
	for (offs_t i = 0; i < 0x400; i++)
	{
		video[i] = sys_peek(m, 0xd000 + i);
		colours[i] = colour ? sys_peek(m, 0xd400 + i) : 0;
	}
	return sys_computed_picture(512, 256, [&](int x, int y) {
		const int column = wide ? x / 8 : x / 16, dot = wide ? x % 8 : (x % 16) / 2;
		const int k = wide ? (y / 16) * 64 + column : (y / 8) * 32 + column;
		const int line = wide ? (y / 2) % 8 : y % 8;
		const int d = (chargen[video[k] * 8 + line] >> (7 - dot)) & 1;
		if (!colour)
			return d ? 0xffffffu : 0u;
		return d == (colours[k] & 1) ? osi_pens[0] : osi_pens[2 + ((colours[k] >> 1) & 7)];
	});
}

TEST(Osi, ScreensOfTheMonitorInTheLastFrame)
{
	struct step
	{
		const char *system;
		uint8_t control;   // the byte the monitor writes to 0xD800
		bool wide, colour;
	};
	// the Superboard has no control register: 32 x 32 whatever is written;
	// the UK101 always shows 64 x 16
	const step steps[] = {
		{ "sb2m600b", 0x00, false, false }, { "sb2m600b", 0x03, false, false },
		{ "c1p", 0x00, false, false },      { "c1p", 0x01, true, false },
		{ "c1p", 0x03, true, true },        { "c1p", 0x02, false, true },
		{ "c1pmf", 0x03, true, true },      { "uk101", 0x00, true, false },
	};
	for (const step &s : steps)
	{
		SCOPED_TRACE(std::string(s.system) + " control " + std::to_string(s.control));
		sys_machine m(s.system, osi_setup(s.system));
		sys_poke(m, 0x13, s.control);
		m.run_frames(4);
		ASSERT_EQ(ram(m, 0x70), 0x00);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), osi_picture(m, s.wide, s.colour)), "");
	}
}

// Character 1 with colour byte 0x05: lit dots pen 0, unlit ones pen 4
// (green).
TEST(Osi, ColourByteInvertsAndColours)
{
	sys_machine m("c1p", osi_setup("c1p"));
	sys_poke(m, 0x13, 0x03);
	m.run_frames(2);
	sys_poke(m, 0xd000, 0x01);
	sys_poke(m, 0xd400, 0x05);
	m.run_frames(2);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 512);
	const uint8_t pattern = osi_test_chargen()[8];   // character 1, line 0
	ASSERT_NE(pattern, 0x00);
	ASSERT_NE(pattern, 0xff);
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(frame.at(i, 0) & 0xffffff, (pattern >> (7 - i)) & 1 ? 0x000000u : 0x00ff00u) << i;
}

/* ----- sound ----- */

// 49,152 / 192 = 256 Hz once switched on; a write of 0 keeps the tone.
TEST(Osi, ToneGeneratorInTheRecording)
{
	sys_setup how = osi_setup("c1p");
	how.record = true;
	sys_machine m("c1p", how);
	m.run_frames(10);
	const size_t silent_from = m.samples().size();
	m.run_frames(30);
	EXPECT_EQ(sys_tone_frequency(sys_channel(m.samples(), 0), m.sample_rate(), silent_from / 2), 0)
	    << "the beeper starts off";
	sys_poke(m, 0xf7c0, 192);
	sys_poke(m, 0xf7e0, 0x02);
	size_t from = m.samples().size();
	m.run_seconds(1);
	EXPECT_NEAR(sys_tone_frequency(sys_channel(m.samples(), 0), m.sample_rate(), from / 2), 256.0, 3.0);
	sys_poke(m, 0xf7c0, 0);
	from = m.samples().size();
	m.run_seconds(1);
	EXPECT_NEAR(sys_tone_frequency(sys_channel(m.samples(), 0), m.sample_rate(), from / 2), 256.0, 3.0);
	sys_poke(m, 0xf7e0, 0x00);
	from = m.samples().size();
	m.run_seconds(1);
	EXPECT_EQ(sys_tone_frequency(sys_channel(m.samples(), 0), m.sample_rate(), from / 2 + 4800), 0);
}

/* ----- memory ----- */

TEST(Osi, RamSizesMapTheirWindow)
{
	struct size_case
	{
		const char *system, *ramsize;
		offs_t mapped_end, window_end;
	};
	const size_case cases[] = {
		{ "sb2m600b", "4K", 0x0fff, 0x1fff }, { "sb2m600b", "8K", 0x1fff, 0x1fff },
		{ "uk101", "4K", 0x0fff, 0x1fff },    { "c1p", "8K", 0x1fff, 0x4fff },
		{ "c1p", "20K", 0x4fff, 0x4fff },
	};
	for (const size_case &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " " + c.ramsize);
		sys_setup how = osi_setup(c.system);
		how.options.push_back({ "ramsize", c.ramsize });
		sys_machine m(c.system, how);
		const uint8_t *region = memory_region_base(m, "m6502");
		sys_poke(m, c.mapped_end, 0xa5);
		EXPECT_EQ(sys_peek(m, c.mapped_end), 0xa5);
		EXPECT_EQ(region[c.mapped_end], 0xa5) << "the RAM is the CPU region's low part";
		if (c.mapped_end != c.window_end)
		{
			sys_poke(m, c.mapped_end + 1, 0xa5);
			sys_poke(m, c.window_end, 0xa5);
			EXPECT_NE(sys_peek(m, c.mapped_end + 1), 0xa5);
			EXPECT_EQ(region[c.mapped_end + 1], 0x00);
			EXPECT_EQ(region[c.window_end], 0x00);
		}
	}
}

TEST(Osi, Uk101MirrorsKeyboardAndAcia)
{
	sys_machine m("uk101", osi_setup("uk101"));
	m.press(ITEM_ID_CAPSLOCK);
	m.run_frames(2);
	for (offs_t write : { 0xdc00u, 0xdd55u, 0xdfffu })
		for (offs_t read : { 0xdc00u, 0xde80u, 0xdf00u })
		{
			sys_poke(m, write, 0xfe);
			EXPECT_EQ(sys_peek(m, read), 0xfe) << std::hex << write << " " << read;
			sys_poke(m, write, 0xff);
			EXPECT_EQ(sys_peek(m, read), 0xff) << std::hex << write << " " << read;
		}
	const uint8_t status = sys_peek(m, 0xf000);
	EXPECT_NE(status & 0x02, 0) << "transmit register empty";
	for (offs_t mirror : { 0xf002u, 0xf0feu })
		EXPECT_EQ(sys_peek(m, mirror), status) << std::hex << mirror;
}

/* ----- the MF's drive ----- */

std::string osi_disk()
{
	std::string disk(OSI_DISK_BYTES, '\0');
	for (size_t i = 0; i < disk.size(); i++)
		disk[i] = char((i / 256) * 7 + i % 251);
	return disk;
}

TEST(Osi, C1pmfSeesTheIndexPulseOnPia0AndReadsOsiSectors)
{
	sys_setup how = osi_setup("c1pmf");
	const std::string disk = osi_disk();
	how.media = { { "flop", "disk.img", disk } };
	sys_machine m("c1pmf", how);
	running_device *drive = floppy_get_device(m, 0);
	ASSERT_NE(drive, nullptr);
	ASSERT_TRUE(floppy_drive_image_present(drive)) << m.output();
	m.run_frames(2);
	EXPECT_EQ(ram(m, 0x14), 0x00) << "no index pulse with the motor off";
	EXPECT_EQ(ram(m, 0x15), 0x00);
	floppy_drive_set_motor_line(drive, 0);
	m.run_seconds(1);
	EXPECT_EQ(ram(m, 0x14), 0x80) << "port A bit 7 during the pulse";
	EXPECT_EQ(ram(m, 0x15), 0x00);

	// track 0, sector 3; then track 5, sector 9: 256 bytes each from sector 0
	uint8_t sector[256];
	floppy_drive_read_sector_data(drive, 0, 3, sector, sizeof(sector));
	EXPECT_EQ(std::memcmp(sector, disk.data() + 3 * 256, 256), 0);
	floppy_drive_seek(drive, 5);
	floppy_drive_read_sector_data(drive, 0, 9, sector, sizeof(sector));
	EXPECT_EQ(std::memcmp(sector, disk.data() + (5 * 10 + 9) * 256, 256), 0);
}

/* ----- bad input ----- */

// Disks of other lengths are no "osi" image, nor any other format's: the
// load fails with its message and the machine does not start.
TEST(Osi, DisksOfOtherLengthsAreRefused)
{
	for (size_t length : { size_t(0), size_t(256), size_t(OSI_DISK_BYTES - 1), size_t(OSI_DISK_BYTES + 256),
	                       size_t(2 * OSI_DISK_BYTES) })
	{
		SCOPED_TRACE(length);
		sys_setup how = osi_setup("c1pmf");
		std::string image = osi_disk();
		image.resize(length, '\x5a');
		how.media = { { "flop", "disk.img", image } };
		EXPECT_THROW(sys_machine("c1pmf", how), emu_fatalerror);
	}
}

TEST(Osi, ShortRomFilesAreReported)
{
	temp_dir dir;
	std::vector<uint8_t> rom = monitor();
	ASSERT_TRUE(sys_write_rom_set(dir, driver_find_by_name("sb2m600b"), { { "monde01.u13", rom } }));
	ASSERT_TRUE(dir.write("sb2m600b/monde01.u13", std::string(rom.begin(), rom.begin() + 0x400)));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "sb2m600b -rompath . -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(out.find("monde01.u13"), std::string::npos) << out;
	EXPECT_NE(out.find("WRONG LENGTH (expected: 00000800 found: 00000400)"), std::string::npos) << out;
}

} // namespace
