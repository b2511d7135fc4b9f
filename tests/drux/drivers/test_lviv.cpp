// The Lviv booted from the stand-in ROM of sovietrom.h: the start-up map,
// the I/O decoder, the colour mapping, the picture, the reset key and the
// speaker, then the "sav" snapshots and "lvt" tapes with their bad input.
#include "sovietrom.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/lviv.h"
#include "drux/formats/lviv_lvt.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/memory.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const offs_t STATUS = 0x8000;

sys_setup lviv_setup()
{
	sys_setup how;
	how.roms = { { "lviv.bin", lviv_rom() } };
	return how;
}

uint8_t peek(sys_machine &m, offs_t a)
{
	return memory_read_byte_8le(m.program(), a);
}

address_space *io(sys_machine &m)
{
	return device_get_space(m.cpu(), ADDRESS_SPACE_IO);
}

bool run_to_status(sys_machine &m, int seconds = 3)
{
	for (int i = 0; i < seconds * 10; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		if (peek(m, STATUS + 1) == 0xde && peek(m, STATUS) == 0)
			return true;
	}
	return false;
}

// The palette's colour of each pen.
uint32_t pen_rgb(int pen)
{
	return uint32_t((pen & 4) ? 0xa40000 : 0) | ((pen & 2) ? 0xa400 : 0) | ((pen & 1) ? 0xa4 : 0);
}

// The frame from the video RAM and the four pens.
sys_picture expected_screen(sys_machine &m, const int pens[4])
{
	const std::vector<uint8_t> ram = sys_main_ram(m);
	return sys_computed_picture(256, 256, [&](int x, int y) {
		const uint8_t b = ram[0xc000 + y * 64 + x / 4];
		const int k = x % 4;
		return pen_rgb(pens[(((b >> (7 - k)) & 1) << 1) | ((b >> (3 - k)) & 1)]);
	});
}

TEST(Lviv, RecordAndBiosSet)
{
	const game_driver *driver = driver_find_by_name("lviv");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->parent, "0");
	EXPECT_STREQ(driver->description, "Lviv");
	EXPECT_STREQ(driver->year, "1989");
	EXPECT_EQ(driver->flags, 0u) << "no save states";
	const std::vector<sys_rom_file> files = sys_rom_set(driver);
	const char *const names[] = { "lviv.bin", "lviva.bin", "lvivp.bin" };
	ASSERT_EQ(files.size(), 3u);
	for (size_t i = 0; i < 3; i++)
	{
		EXPECT_EQ(files[i].region, "maincpu");
		EXPECT_EQ(files[i].name, names[i]);
		EXPECT_EQ(files[i].length, 0x4000u);
	}
	const std::string xml = sys_listxml("lviv");
	for (const char *bios : { "<biosset name=\"lviv\"", "<biosset name=\"lviva\"", "<biosset name=\"lvivp\"" })
		EXPECT_NE(xml.find(bios), std::string::npos) << bios;
}

// Before the first OUT every read is 0 and the ROM fills the map; the first
// write reaches no PPI and only switches the map.
TEST(Lviv, StartUpMapAndTheFirstOut)
{
	sys_machine m("lviv", lviv_setup());
	const std::vector<uint8_t> rom = lviv_rom();
	EXPECT_EQ(lviv_startup_mem_map, 1);
	for (offs_t port : { 0x00, 0x01, 0x03, 0x11, 0x13, 0x42 })
		EXPECT_EQ(memory_read_byte_8le(io(m), port), 0) << port;
	for (offs_t a : { 0x0000, 0x4001, 0x8002, 0xc003 })
	{
		memory_write_byte_8le(m.program(), a, 0x5a);
		EXPECT_EQ(peek(m, a), rom[a & 0x3fff]) << std::hex << a;
	}
	uint8_t before[2][3];
	std::memcpy(before, lviv_ppi_port_outputs, sizeof(before));
	memory_write_byte_8le(io(m), 0x03, 0x80);   // would make every port an output
	EXPECT_EQ(lviv_startup_mem_map, 0);
	EXPECT_EQ(std::memcmp(before, lviv_ppi_port_outputs, sizeof(before)), 0);
	// run mode: RAM below 0xC000, the ROM above it without writes
	memory_write_byte_8le(m.program(), 0x1234, 0x42);
	EXPECT_EQ(peek(m, 0x1234), 0x42);
	memory_write_byte_8le(m.program(), 0xc010, uint8_t(~rom[0x10]));
	EXPECT_EQ(peek(m, 0xc010), rom[0x10]);
	EXPECT_EQ(sys_main_ram(m)[0xc010], 0xcd) << "the write reached no RAM";
}

// 0x00-0x0F the first PPI, 0x10-0x1F the second, 0x20-0x3F nothing, every 0x40.
TEST(Lviv, IoDecoding)
{
	sys_machine m("lviv", lviv_setup());
	memory_write_byte_8le(io(m), 0x00, 0x00);   // the first OUT
	memory_write_byte_8le(io(m), 0x13, 0x80);   // the second PPI's control: all outputs
	memory_write_byte_8le(io(m), 0x10, 0x5a);
	EXPECT_EQ(lviv_ppi_port_outputs[1][0], 0x5a);
	memory_write_byte_8le(io(m), 0x03, 0x80);
	memory_write_byte_8le(io(m), 0x40, 0x3c);   // port A of the first PPI
	EXPECT_EQ(lviv_ppi_port_outputs[0][0], 0x3c);
	memory_write_byte_8le(io(m), 0x5e, 0x02);   // port C of the second, mirrored
	EXPECT_EQ(lviv_ppi_port_outputs[1][2], 0x02);
	uint8_t before[2][3];
	std::memcpy(before, lviv_ppi_port_outputs, sizeof(before));
	for (offs_t port : { 0x20, 0x23, 0x31, 0x63 })
	{
		memory_write_byte_8le(io(m), port, 0x99);
		EXPECT_EQ(memory_read_byte_8le(io(m), port), 0) << port;
	}
	EXPECT_EQ(std::memcmp(before, lviv_ppi_port_outputs, sizeof(before)), 0);
}

// Port B of the first PPI through the colour mapping.
TEST(Lviv, ColourMapping)
{
	const struct { uint8_t value; uint16_t pens[4]; } cases[] = {
		{ 0x00, { 5, 5, 2, 6 } }, { 0x7f, { 7, 6, 5, 3 } }, { 0x80, { 5, 5, 2, 6 } }, { 0x10, { 1, 1, 6, 2 } },
	};
	sys_machine m("lviv", lviv_setup());
	memory_write_byte_8le(io(m), 0x00, 0x00);
	memory_write_byte_8le(io(m), 0x03, 0x80);
	for (const auto &c : cases)
	{
		memory_write_byte_8le(io(m), 0x01, c.value);
		for (int i = 0; i < 4; i++)
			EXPECT_EQ(lviv_colortable[i], c.pens[i]) << "value " << int(c.value) << " pen " << i;
	}
}

// The stand-in's run: the reads before the first OUT, the ROM above 0xC000,
// the keyboard rows, the picture through the video RAM window.
TEST(Lviv, RomRunsAndDraws)
{
	sys_machine m("lviv", lviv_setup());
	m.press(ITEM_ID_6);    // KEY0 bit 0
	m.press(ITEM_ID_F6);   // KEY8 bit 4
	ASSERT_TRUE(run_to_status(m)) << "the stand-in never finished";
	EXPECT_EQ(peek(m, 0x8010), 0x00);
	EXPECT_EQ(peek(m, 0x8011), 0xc3);
	EXPECT_EQ(peek(m, 0x8012), 0xfe);
	EXPECT_EQ(peek(m, 0x8013) & 0xf0, 0xe0);
	const std::vector<uint8_t> ram = sys_main_ram(m);
	EXPECT_EQ(ram[0xc000], 0x40) << "the 0x4000 write is the top left of the picture";
	EXPECT_EQ(ram[0x4000], 0xcd) << "RAM 0x4000 was not written";
	const int pens[4] = { 5, 5, 2, 6 };
	EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_screen(m, pens)), "");
}

// "Reset" held while the loop stays in the ROM's region does nothing; the
// next crossing into RAM resets the machine, which boots again.
TEST(Lviv, ResetKeyWaitsForARegionCrossing)
{
	sys_machine m("lviv", lviv_setup());
	ASSERT_TRUE(run_to_status(m));
	const uint8_t boots = peek(m, 0x8020);
	m.press(ITEM_ID_PGDN);
	m.run_frames(10);
	EXPECT_EQ(peek(m, 0x8020), boots) << "reset without a crossing";
	memory_write_byte_8le(m.program(), 0x8030, 1);
	m.run_frames(2);
	m.press(ITEM_ID_PGDN, false);
	m.run_frames(10);
	EXPECT_EQ(peek(m, 0x8020), uint8_t(boots + 1));
	EXPECT_EQ(lviv_startup_mem_map, 0) << "the ROM ran its first OUT again";
}

// The square wave of port C bit 0 at the speaker, through sysrun's -wav.
TEST(Lviv, SpeakerPitchThroughSysrun)
{
	temp_dir dir;
	const std::vector<uint8_t> rom = lviv_rom();
	ASSERT_TRUE(dir.write("lviv/lviv.bin", std::string(rom.begin(), rom.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "lviv -rompath . -status 8000 -wav tone.wav"));
	const std::string wav = dir.read("tone.wav");
	ASSERT_GT(wav.size(), 44u);
	uint32_t rate = 0;
	std::memcpy(&rate, wav.data() + 24, 4);
	uint16_t channels = 0;
	std::memcpy(&channels, wav.data() + 22, 2);
	std::vector<int16_t> samples = sys_wav_samples(wav);
	if (channels == 2)
		samples = sys_channel(samples, 0);
	ASSERT_GT(rate, 0u);
	const double want = 2500000.0 / (2 * LVIV_TONE_HALF);
	// from a quarter second in: after the set-up
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), rate / 4), want, want / 100);
}

// The speaker follows port C bit 0 only while port B bit 7 is set.
TEST(Lviv, SpeakerGateIsPortBBitSeven)
{
	sys_setup how = lviv_setup();
	how.record = true;
	sys_machine m("lviv", how);
	ASSERT_TRUE(run_to_status(m));
	const int rate = m.sample_rate();
	ASSERT_GT(rate, 0);
	const struct { uint8_t port_b; bool heard; } cases[] = { { 0x00, false }, { 0x80, true }, { 0x7f, false }, { 0xff, true } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.port_b));
		memory_write_byte_8le(io(m), 0x01, c.port_b);
		m.run_frames(2);
		const size_t from = m.samples().size();
		m.run_frames(10);
		const std::vector<int16_t> left = sys_channel(m.samples(), 0);
		if (c.heard)
			EXPECT_GT(sys_tone_level(left, from / 2), 1000.0);
		else
			EXPECT_LT(sys_tone_level(left, from / 2), 10.0);
	}
}

/* ----- the snapshot ----- */

std::string good_snapshot()
{
	std::string sav(82219, '\0');
	std::memcpy(&sav[0], "LVOV/DUMP/2.0/", 14);
	for (size_t i = 0; i < 0xc000; i++)
		sav[0x11 + i] = char(i * 3 + (i >> 8));
	const char spin[] = { char(0xc3), 0x00, 0x10 };   // 1000: jp 1000h
	std::memcpy(&sav[0x11 + 0x1000], spin, 3);
	for (size_t i = 0; i < 0x4000; i++)
		sav[0x10011 + i] = char(0xa5 ^ i);
	sav[0x140d1] = char(0x11);
	sav[0x140d2] = char(0x7f);
	sav[0x140d3] = char(0x02);
	const uint8_t regs[] = { 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0x34, 0x12, 0x00, 0x10 };
	std::memcpy(&sav[0x14111], regs, sizeof(regs));
	return sav;
}

uint32_t reg(sys_machine &m, int n)
{
	return uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + n));
}

TEST(Lviv, SnapshotSetsRegistersRamAndPorts)
{
	sys_setup how = lviv_setup();
	how.media.push_back({ "dump", "game.sav", good_snapshot() });
	sys_machine m("lviv", how);
	// Loaded at the start, before any OUT: the ROM stays above 0x8000 and
	// the banks at 0x0000 show the RAM port C selects, where PC 1000 jumps
	// to itself.
	m.run_cycles(100);
	EXPECT_NE(m.log().find("Snapshot file loaded\n"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("SP   = 1234\n"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("BC   = 1234\n"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("AF   = def0\n"), std::string::npos) << m.log();
	const std::vector<uint8_t> ram = sys_main_ram(m);
	EXPECT_EQ(ram[0x0005], uint8_t(15));
	EXPECT_EQ(ram[0xc001], 0xa4);
	EXPECT_EQ(lviv_ppi_port_outputs[0][0], 0x11);
	EXPECT_EQ(lviv_ppi_port_outputs[0][2], 0x02);
	EXPECT_EQ(lviv_colortable[0], 7);
	EXPECT_EQ(lviv_colortable[3], 3);
	EXPECT_GE(reg(m, I8085_PC), 0x1000u);
	EXPECT_LE(reg(m, I8085_PC), 0x1002u);
	EXPECT_EQ(reg(m, I8085_SP), 0x1234u);
	EXPECT_EQ(reg(m, I8085_BC), 0x1234u);
	EXPECT_EQ(reg(m, I8085_DE), 0x5678u);
	EXPECT_EQ(reg(m, I8085_HL), 0x9abcu);
}

// Bad snapshots are refused with the loader's logged line.
TEST(Lviv, BadSnapshotsAreRefused)
{
	std::string wrong = good_snapshot();
	wrong[5] = 'X';
	const struct { const char *what; std::string bytes; const char *message; } cases[] = {
		{ "one byte short", good_snapshot().substr(0, 82218), "Incomplete snapshot file" },
		{ "one byte long", good_snapshot() + "x", "Incomplete snapshot file" },
		{ "wrong signature", wrong, "Not a Lviv snapshot" },
		{ "empty", std::string(), "The file is empty" },
		{ "signature only", good_snapshot().substr(0, 14), "Incomplete snapshot file" },
		{ "short of the signature", std::string("LVOV/DU"), "Not a Lviv snapshot" },
	};
	const std::vector<uint8_t> rom = lviv_rom();
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		temp_dir dir;
		ASSERT_TRUE(dir.write("lviv/lviv.bin", std::string(rom.begin(), rom.end())));
		ASSERT_TRUE(dir.write("bad.sav", c.bytes));
		int status = 0;
		const std::string out =
		    sys_drux(dir.path(), "lviv -rompath . -dump bad.sav -video none -nothrottle -seconds_to_run 1 -log", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
		const std::string log = dir.read("error.log");
		EXPECT_NE((log + out).find(c.message), std::string::npos) << log << out;
		EXPECT_EQ(out.find("Unspecified error"), std::string::npos) << out;
		EXPECT_EQ(log.find("Snapshot file loaded"), std::string::npos) << log;
	}
}

/* ----- the tape ----- */

// Runs of equal samples, as (level, length) pairs.
std::vector<std::pair<int16_t, int>> runs(const int16_t *p, size_t n)
{
	std::vector<std::pair<int16_t, int>> out;
	for (size_t i = 0; i < n; i++)
		if (!out.empty() && out.back().first == p[i])
			out.back().second++;
		else
			out.push_back({ p[i], 1 });
	return out;
}

TEST(Lviv, TapeByteCellsAndLength)
{
	EXPECT_EQ(lviv_cassette_calculate_size_in_samples(nullptr, 16), 469210);
	EXPECT_EQ(lviv_cassette_calculate_size_in_samples(nullptr, 17), 469210 + 660);
	EXPECT_EQ(lviv_cassette_calculate_size_in_samples(nullptr, 116), 469210 + 66000);
	EXPECT_EQ(lviv_cassette_calculate_size_in_samples(nullptr, 15), -1);
	EXPECT_EQ(lviv_cassette_calculate_size_in_samples(nullptr, 0), -1);
	EXPECT_EQ(lviv_cassette_calculate_size_in_samples(nullptr, 0x7fffffff), -1) << "past the cassette's bound";

	int16_t cell[660];
	EXPECT_EQ(lviv_write_byte(cell, 0x00) - cell, 660);
	std::vector<std::pair<int16_t, int>> zero = runs(cell, 660);
	ASSERT_EQ(zero.size(), 18u + 8u);
	for (size_t i = 0; i < 18; i++)
		EXPECT_EQ(zero[i], std::make_pair(int16_t(i % 2 ? -32768 : 32767), 30)) << i;
	for (size_t i = 18; i < 26; i++)
		EXPECT_EQ(zero[i].second, 15) << i;
	lviv_write_byte(cell, 0xff);
	std::vector<std::pair<int16_t, int>> ones = runs(cell, 660);
	ASSERT_EQ(ones.size(), 2u + 32u + 8u);
	EXPECT_EQ(ones[0].second, 30);
	EXPECT_EQ(ones[1].second, 30);
	for (size_t i = 2; i < ones.size(); i++)
		EXPECT_EQ(ones[i].second, 15) << i;
	lviv_write_byte(cell, 0x01);
	EXPECT_EQ(runs(cell, 660).size(), 2u + 4u + 14u + 8u) << "LSB first";

	// the whole tape: body bytes after the 469,210-sample lead
	std::vector<uint8_t> file(18);
	file[9] = 0xd0;
	file[16] = 0x00;
	file[17] = 0xff;
	const int total = lviv_cassette_calculate_size_in_samples(file.data(), int(file.size()));
	std::vector<int16_t> tape(static_cast<size_t>(total));
	ASSERT_EQ(lviv_cassette_fill_wave(tape.data(), total, file.data()), total);
	lviv_write_byte(cell, 0x00);
	EXPECT_EQ(std::memcmp(&tape[469210], cell, sizeof(cell)), 0);
	lviv_write_byte(cell, 0xff);
	EXPECT_EQ(std::memcmp(&tape[469210 + 660], cell, sizeof(cell)), 0);
	lviv_write_byte(cell, 0xd0);
	EXPECT_EQ(std::memcmp(&tape[311400], cell, sizeof(cell)), 0) << "the header's block type";
}

// A tape mounted on the machine is its sample count long; a file under the
// header's 16 bytes is refused with a logged line.
TEST(Lviv, TapesOnTheCassette)
{
	const struct { size_t length; bool loads; } cases[] = {
		{ 16, true }, { 17, true }, { 300, true }, { 15, false }, { 9, false }, { 0, false },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.length);
		temp_dir dir;
		const std::vector<uint8_t> rom = lviv_rom();
		ASSERT_TRUE(dir.write("lviv/lviv.bin", std::string(rom.begin(), rom.end())));
		ASSERT_TRUE(dir.write("t.lvt", std::string(c.length, '\x55')));
		int status = 0;
		const std::string out =
		    sys_drux(dir.path(), "lviv -rompath . -cass t.lvt -video none -nothrottle -seconds_to_run 1 -log", &status);
		if (c.loads)
		{
			EXPECT_EQ(status, 0) << out;
			sys_setup how = lviv_setup();
			how.media.push_back({ "cass", "t.lvt", std::string(c.length, '\x55') });
			sys_machine m("lviv", how);
			const double seconds = (469210.0 + 660.0 * (double(c.length) - 16)) / 44100;
			EXPECT_NEAR(cassette_get_length(machine_find_device(m, "cassette")), seconds, 1e-6);
		}
		else
		{
			EXPECT_NE(status, 0) << out;
			EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
			EXPECT_NE(dir.read("error.log").find("shorter than the 16-byte header"), std::string::npos)
			    << dir.read("error.log");
		}
	}
}

} // namespace
