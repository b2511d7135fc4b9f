// The Visual 1050: the record and ROM set, the Z80's banking (with the
// banks that have no entry 3), the 8214 under the software mask, the
// keyboard scan and its tables, the clock, a cpmtools disk read by our ROM
// with the WD1793's data moved by NMI, bad floppy images; the 6502 side:
// bytes both ways over the PPI link with their interrupts, the attribute
// memory and register, and the 640 x 400 picture. No Visual ROM is free:
// the machine boots ROMs of ours (tests/support/v1050rom.h).
#include "systest.h"
#include "floppytest.h"
#include "shortdisks.h"
#include "v1050rom.h"

#include "drux/drivers/v1050.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine/i8214.h"
#include "emu/video.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <map>

namespace {

typedef std::map<std::string, std::vector<uint8_t>> rom_files;

struct rom_options
{
	bool disk = false;
	uint8_t mask = 0x34;
	bool fint = true;
};

std::string z80_source(const rom_options &o) { return v1050rom::z80_source(o.disk, o.mask, o.fint); }

rom_files v1050_roms(const rom_options &o = rom_options())
{
	const std::vector<uint8_t> z80 = sys_assemble(ASM_Z80, z80_source(o), 0);
	std::vector<uint8_t> m6502 = sys_assemble(ASM_6502, v1050rom::m6502_source(), 0xe000);
	if (z80.empty() || m6502.size() != 0x2000)
		return {};
	return { { "e244-032 rev 1.2.u86", z80 }, { "e244-033 rev 1.1.u77", m6502 } };
}

#define BOOT_V1050(m, opts, ...)                                     \
	rom_files roms_ = v1050_roms(opts);                              \
	if (roms_.empty())                                               \
		FAIL() << "our ROMs did not assemble";                       \
	sys_setup how_;                                                  \
	__VA_ARGS__;                                                     \
	how_.roms = roms_;                                               \
	sys_machine m("v1050", how_)

v1050_state *state(sys_machine &m) { return v1050_get_state(m); }
address_space *sub_space(sys_machine &m) { return device_get_space(state(m)->subcpu, ADDRESS_SPACE_PROGRAM); }
std::string disk_image() { return cpm_disk("v1050", v1050rom::kDisk.size(), cpmfile::diskdef(v1050rom::kDisk)); }

/* ----- the record ----- */

TEST(V1050Record, RecordAndRomSet)
{
	sys_expect_record("v1050", "0", GAME_NO_SOUND, { "Visual 1050", "Visual Technology Incorporated", "1983" });
	std::map<std::string, uint32_t> files;
	for (const sys_rom_file &f : sys_rom_set(driver_find_by_name("v1050")))
		files[f.name] = f.length;
	EXPECT_EQ(files, (std::map<std::string, uint32_t>{ { "e244-032 rev 1.2.u86", 0x2000 },
	                                                    { "e244-033 rev 1.1.u77", 0x2000 },
	                                                    { "20-08049-410.z5", 0x800 },
	                                                    { "22-02716-074.z6", 0x800 } }));
}

/* ----- banking ----- */

// What each 16 KB window shows after a bank value: the RAM offset a write
// lands at, -1 unmapped (reads FF, writes go nowhere), -2 the boot ROM.
TEST(V1050Banking, BankValuesMapTheirEntries)
{
	// clang-format off
	const struct { uint8_t bank; int at0000, at2000, at4000, at8000, atc000; } cases[] = {
		{ 0x00, -2,      0x02000, 0x04000, 0x08000, 0x0c000 },
		{ 0x01, 0x00000, 0x02000, 0x04000, 0x08000, 0x0c000 },
		{ 0x03, 0x10000, 0x12000, 0x14000, 0x18000, 0x0c000 },
		{ 0x04, -2,      0x1e000, -1,      -1,      0x0c000 },
		{ 0x05, 0x1c000, 0x1e000, -1,      -1,      0x0c000 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.bank));
		BOOT_V1050(m, rom_options());
		m.run_frames(1);
		uint8_t *ram = state(m)->ram;
		sys_out(m, 0xd0, c.bank);
		const int want[5] = { c.at0000, c.at2000, c.at4000, c.at8000, c.atc000 };
		const offs_t window[5] = { 0x0010, 0x2010, 0x4010, 0x8010, 0xc010 };
		for (int w = 0; w < 5; w++)
		{
			SCOPED_TRACE(window[w]);
			const uint8_t value = uint8_t(0x40 + w + c.bank);
			sys_poke(m, window[w], value);
			if (want[w] == -2)
				EXPECT_EQ(sys_peek(m, window[w]), roms_["e244-032 rev 1.2.u86"][0x10]) << "the ROM";
			else if (want[w] == -1)
				EXPECT_EQ(sys_peek(m, window[w]), 0xff);
			else
			{
				EXPECT_EQ(ram[want[w] + 0x10], value);
				EXPECT_EQ(sys_peek(m, window[w]), value);
			}
		}
	}
}

// Bits 1-2 = 3 name an entry only "bank1" has: the other banks keep what
// they mapped, and the value is logged rather than ending the run.
TEST(V1050Banking, EntryThreeLeavesTheOtherBanksAlone)
{
	BOOT_V1050(m, rom_options());
	m.run_frames(1);
	uint8_t *ram = state(m)->ram;
	sys_out(m, 0xd0, 0x03);   // entry 1 everywhere
	m.clear_log();
	for (uint8_t bank : { 0x06, 0x07 })
	{
		SCOPED_TRACE(int(bank));
		sys_out(m, 0xd0, bank);
		sys_poke(m, 0x2020, bank);
		EXPECT_EQ(ram[0x12020], bank);
		sys_poke(m, 0x4020, bank);
		EXPECT_EQ(ram[0x14020], bank);
		sys_poke(m, 0xc020, bank);
		EXPECT_EQ(ram[0x0c020], bank);
	}
	EXPECT_NE(m.log().find("v1050: bank 06 selects no RAM above 0x2000"), std::string::npos) << m.log();
	EXPECT_EQ(sys_peek(m, 0x0000), roms_["e244-032 rev 1.2.u86"][0]) << "bit 0 clear: the ROM at 0000";
	sys_out(m, 0xd0, 0x00);
	EXPECT_EQ(sys_peek(m, 0x4020), 0xcd) << "entry 0 again, as the RAM started";
	m.run_frames(2);
	EXPECT_EQ(state(m)->bank, 0x00);
}

/* ----- interrupts ----- */

std::vector<uint8_t> int_log(sys_machine &m, uint8_t from)
{
	std::vector<uint8_t> log;
	for (uint8_t i = from; i != sys_peek(m, v1050rom::kIntCount); i++)
		log.push_back(sys_peek(m, offs_t(v1050rom::kIntLog + i)));
	return log;
}

// Sources raised together: our ROM's handler for the vector (level x 2)
// OR F0 logs the level of the highest source the mask lets through.
TEST(V1050Interrupts, HighestUnmaskedSourceGivesTheVector)
{
	// clang-format off
	const struct { uint8_t mask, sources, level; } cases[] = {
		{ 0x09, 0x29, 3 }, { 0x01, 0x29, 0 }, { 0x21, 0x29, 5 }, { 0x2f, 0x01, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.mask));
		BOOT_V1050(m, rom_options());
		m.run_frames(2);
		sys_out(m, 0x9d, c.mask);   // "u36" port B
		EXPECT_EQ(state(m)->int_mask, c.mask);
		const uint8_t before = sys_peek(m, v1050rom::kIntCount);
		v1050_set_interrupt(m, c.sources, 1);
		m.run_cycles(200);
		const std::vector<uint8_t> log = int_log(m, before);
		ASSERT_FALSE(log.empty());
		EXPECT_EQ(log[0], c.level);
		v1050_set_interrupt(m, c.sources, 0);
	}
}

TEST(V1050Interrupts, DisplayRequestClearsEvenWhenLatched)
{
	BOOT_V1050(m, rom_options());
	m.run_frames(2);
	sys_out(m, 0x9d, 0x20);
	v1050_state *s = state(m);
	// the 8214 takes the request at once, before the CPU answers
	v1050_set_interrupt(m, 0x20, 1);
	EXPECT_EQ(i8214_a_r(s->i8214), 5);
	sys_out(m, 0xb0, 0x00);
	EXPECT_EQ(s->int_state & 0x20, 0);
	v1050_set_interrupt(m, 0x10, 1);
	sys_in(m, 0xa0);
	EXPECT_EQ(s->int_state & 0x10, 0) << "a read of port A0 clears VSYNC";
	v1050_set_interrupt(m, 0x20, 1);
	EXPECT_EQ(sys_in(m, 0xb0), 0xff);
	EXPECT_EQ(s->int_state & 0x20, 0);
}

/* ----- keyboard ----- */

std::vector<uint8_t> key_codes(sys_machine &m)
{
	std::vector<uint8_t> codes;
	for (int i = 0; i < sys_peek(m, v1050rom::kKeyCount); i++)
		codes.push_back(sys_peek(m, offs_t(v1050rom::kKeys + i)));
	return codes;
}

TEST(V1050Keyboard, TwoHeldKeysAlternateOncePerScan)
{
	BOOT_V1050(m, rom_options());
	m.run_frames(3);
	m.press(ITEM_ID_A);
	m.press(ITEM_ID_S);
	m.run_frames(1);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 60 * 8));
	const std::vector<uint8_t> codes = key_codes(m);
	ASSERT_GE(codes.size(), 6u);
	EXPECT_LE(codes.size(), 9u) << "one code a scan";
	for (size_t i = 1; i < codes.size(); i++)
	{
		EXPECT_TRUE(codes[i] == 0x61 || codes[i] == 0x73) << int(codes[i]);
		EXPECT_NE(codes[i], codes[i - 1]) << i;
	}
}

TEST(V1050Keyboard, ModifiersChooseTheTable)
{
	// clang-format off
	const struct { input_item_id modifier, key; uint8_t code; } cases[] = {
		{ ITEM_ID_INVALID,  ITEM_ID_Q,         0x71 },
		{ ITEM_ID_LSHIFT,   ITEM_ID_Q,         0x51 },
		{ ITEM_ID_LCONTROL, ITEM_ID_Q,         0x11 },
		{ ITEM_ID_LSHIFT,   ITEM_ID_ENTER_PAD, 0x0a },
		{ ITEM_ID_LSHIFT,   ITEM_ID_SPACE,     0x20 },
		{ ITEM_ID_RSHIFT,   ITEM_ID_2,         0x40 },
		{ ITEM_ID_RCONTROL, ITEM_ID_TILDE,     0x00 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.code));
		BOOT_V1050(m, rom_options());
		m.run_frames(3);
		if (c.modifier != ITEM_ID_INVALID)
			m.press(c.modifier);
		m.run_frames(2);
		m.press(c.key);
		m.run_frames(3);
		const std::vector<uint8_t> codes = key_codes(m);
		ASSERT_FALSE(codes.empty());
		EXPECT_EQ(codes.back(), c.code);
		EXPECT_EQ(sys_in(m, 0x89) & 0x02, 0) << "read: no key waits";
	}
}

/* ----- clock ----- */

TEST(V1050Clock, OurRomReadsTheEmulatedTime)
{
	BOOT_V1050(m, rom_options());
	m.run_frames(2);
	system_time now;
	machine_get_current_datetime(m, &now);
	const system_time_tm &t = now.local_time;
	uint8_t digit[13];
	for (int i = 0; i < 13; i++)
		digit[i] = sys_peek(m, offs_t(v1050rom::kClock + i));
	const int seconds = digit[1] * 10 + digit[0], minutes = digit[3] * 10 + digit[2], hours = digit[5] * 10 + digit[4];
	const int then = (hours * 60 + minutes) * 60 + seconds, at = (t.hour * 60 + t.minute) * 60 + t.second;
	EXPECT_LE(at - then, 1) << hours << ":" << minutes << ":" << seconds;
	EXPECT_GE(at - then, 0);
	EXPECT_EQ(digit[6], t.weekday);
	EXPECT_EQ(digit[8] * 10 + digit[7], t.mday);
	EXPECT_EQ(digit[10] * 10 + digit[9], t.month + 1);
	EXPECT_EQ(digit[12] * 10 + digit[11], t.year % 100);
}

/* ----- floppy ----- */

TEST(V1050Disk, OurRomReadsACpmtoolsFileByNmi)
{
	rom_options o;
	o.disk = true;
	o.mask = 0x34;
	BOOT_V1050(m, o, how_.media = { { "flop1", "disk.dsk", disk_image() } });
	ASSERT_TRUE(sys_run_to_status(m, v1050rom::kStatus, 3)) << int(sys_peek(m, v1050rom::kStatus));
	EXPECT_EQ(std::string(reinterpret_cast<const char *>(state(m)->ram) + v1050rom::kFileBuf, 15), "Hello from CP/M");
	EXPECT_EQ(state(m)->f_int_enb, 1);
}

TEST(V1050Disk, WithoutFIntEnbNoNmiMovesTheData)
{
	rom_options o;
	o.disk = true;
	o.fint = false;
	BOOT_V1050(m, o, how_.media = { { "flop1", "disk.dsk", disk_image() } });
	m.run_frames(1);
	EXPECT_EQ(state(m)->f_int_enb, 0);
	m.run_seconds(1);
	EXPECT_NE(sys_peek(m, v1050rom::kStatus), 0) << "the sector's bytes went nowhere";
}

TEST(V1050Disk, SysrunPassesOnTheCpmtoolsDisk)
{
	temp_dir dir;
	rom_options o;
	o.disk = true;
	sys_write_rom_set(dir, "v1050", v1050_roms(o));
	ASSERT_TRUE(dir.write("disk.dsk", disk_image()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "v1050 -rompath . -flop1 disk.dsk -status F000"));
}

// Images of a size no format lists, cut inside a track, or empty mount as
// a geometry whose sectors lie in the file or are refused; our ROM then
// finds no file and nothing is read past the end.
TEST(V1050Disk, BadImagesAreRefusedOrReadNothingOutside)
{
	const std::string good = disk_image();
	// clang-format off
	const struct { const char *what; std::string image; } cases[] = {
		{ "empty",                    "" },
		{ "cut inside track 2",       good.substr(0, 2 * 5120 + 700) },
		{ "a size no format lists",   good.substr(0, 123457) },
		{ "one byte short",           good.substr(0, good.size() - 1) },
		{ "a D88 cut in sector 2",    short_d88() },
		{ "a DSK cut in sector 2",    short_dsk() },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		rom_options o;
		o.disk = true;
		rom_files roms = v1050_roms(o);
		ASSERT_FALSE(roms.empty());
		sys_setup how;
		how.roms = roms;
		how.media = { { "flop1", "disk.dsk", c.image } };
		try
		{
			sys_machine m("v1050", how);
			m.run_seconds(1);
			EXPECT_NE(sys_peek(m, v1050rom::kStatus), 0);
		}
		catch (emu_fatalerror &err)
		{
			EXPECT_NE(std::string(err.text()).find("disk.dsk"), std::string::npos) << err.text();
		}
	}
}

/* ----- the display processor and the link ----- */

TEST(V1050Link, BytesCrossBothWaysWithTheirInterrupts)
{
	BOOT_V1050(m, rom_options());
	m.run_seconds(1);
	EXPECT_EQ(sys_peek(m, v1050rom::kLinkCount), 2);
	EXPECT_EQ(sys_peek(m, v1050rom::kLink), 0xa5) << "the 6502's ready";
	EXPECT_EQ(sys_peek(m, v1050rom::kLink + 1), 0x5b) << "5A back, plus 1";
	address_space *sub = sub_space(m);
	EXPECT_EQ(memory_read_byte_8le(sub, 0x10), 0x5a) << "the Z80's byte reached the 6502";
	EXPECT_EQ(memory_read_byte_8le(sub, 0x11), 1);
	const std::vector<uint8_t> log = int_log(m, 0);
	EXPECT_EQ(std::count(log.begin(), log.end(), 5), 2) << "a display request a byte";
	EXPECT_GE(std::count(log.begin(), log.end(), 4), 30) << "VSYNC";
}

TEST(V1050Video, AttributeMemoryFollowsReadsAndWrites)
{
	BOOT_V1050(m, rom_options());
	m.run_seconds(1);
	v1050_state *s = state(m);
	address_space *sub = sub_space(m);
	EXPECT_EQ(uint8_t(s->video_ram[0x2346] - s->video_ram[0x2345]), 0x1d) << "the fill";
	EXPECT_EQ(s->attr_ram[0x2345], 0x23 & 3) << "the fill's cell attribute";
	s->attr_ram[0x1fff] = 3;
	s->attr = 0x40;
	memory_read_byte_8le(sub, 0x1fff);
	EXPECT_EQ(s->attr, 0x40) << "0x1FFF leaves the register";
	s->attr_ram[0x2000] = 2;
	memory_read_byte_8le(sub, 0x2000);
	EXPECT_EQ(s->attr, 0x42);
	// writes store the register's bits 0-1 above 0x1FFF while bit 2 is set
	memory_write_byte_8le(sub, 0xa000, 0x05);
	memory_write_byte_8le(sub, 0x3000, 0x99);
	memory_write_byte_8le(sub, 0x1000, 0x99);
	EXPECT_EQ(s->attr_ram[0x3000], 1);
	EXPECT_EQ(s->attr_ram[0x1000], 0);
	memory_write_byte_8le(sub, 0xa000, 0x02);
	memory_write_byte_8le(sub, 0x3001, 0x99);
	EXPECT_EQ(s->attr_ram[0x3001], 0x30 & 3) << "bit 2 clear: left";
	EXPECT_EQ(memory_read_byte_8le(sub, 0xa000), 0x02 | (0x30 & 3)) << "read back with the cell's bits";
}

const uint32_t kPens[3] = { 0xff000000u, 0xff00c000u, 0xff00ff00u };

// The picture from video and attribute RAM: character row r of four raster
// lines reads plane (line + 1) x 0x2000, wrapping the fourth to 0000.
sys_picture expected_picture(const v1050_state *s)
{
	return sys_computed_picture(640, 400, [&](int x, int y) {
		const int row = y / 4, line = y % 4, column = x / 8, bit = 7 - x % 8;
		const offs_t a = offs_t(((line + 1) * 0x2000 + row * 80 + column) & 0x7fff);
		const uint8_t cell = uint8_t((s->attr_ram[a] & 3) | (s->attr & 0xfc));
		const bool blank = !(cell & 0x80) && (cell & 0x02);
		int v = blank ? 0 : (s->video_ram[a] >> bit) & 1;
		v ^= (cell >> 4) & 1;
		if (s->attr & 0x20)
			return kPens[0];
		if (!v)
			return kPens[0];
		return kPens[((s->attr >> 6) & 1) == (cell & 1) ? 2 : 1];
	});
}

TEST(V1050Video, PictureFromPlanesAttributesAndRegister)
{
	BOOT_V1050(m, rom_options());
	m.run_seconds(1);
	v1050_state *s = state(m);
	ASSERT_EQ(s->attr, v1050rom::kAttr);
	// clang-format off
	const struct { const char *what; uint8_t attr; } cases[] = {
		{ "highlight, cells 2 and 3 blank", 0x40 },
		{ "bit 7: no cell blank",           0xc0 },
		{ "reverse",                        0x10 },
		{ "bit 5 blanks the display",       0x30 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		s->attr = c.attr;
		m.run_frames(1);
		s->attr = c.attr;
		m.run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_picture(s)), "");
	}
	// a cell of attribute 2 (0x2200: row 6, column 32 of line 0) under a
	// clear bit 7 is blank, and only its reverse shows (bright: bit 0 = 0)
	ASSERT_EQ(s->attr_ram[0x2200], 2);
	ASSERT_NE(s->video_ram[0x2200], 0xff);
	for (const auto &c : { std::make_pair(0x00, 0), std::make_pair(0x10, 2), std::make_pair(0x90, -1) })
	{
		s->attr = uint8_t(c.first);
		m.run_frames(1);
		s->attr = uint8_t(c.first);
		m.run_frames(1);
		const sys_picture frame = sys_frame(m);
		for (int b = 0; b < 8; b++)
		{
			const int bit = (s->video_ram[0x2200] >> (7 - b)) & 1;
			const int pen = c.second >= 0 ? c.second : (bit ? 0 : 2);
			EXPECT_EQ(frame.at(32 * 8 + b, 24), kPens[pen]) << c.first << " pixel " << b;
		}
	}
}

TEST(V1050Video, FinalPngOfARunIsTheComputedPicture)
{
	temp_dir dir;
	sys_write_rom_set(dir, "v1050", v1050_roms());
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "v1050 -rompath . -video none -nosound -nothrottle -seconds_to_run 2", &status);
	ASSERT_EQ(status, 0) << out;
	const sys_picture png = sys_png_picture(dir.path() + "/snap/v1050/final.png");
	ASSERT_EQ(png.width, 640);
	ASSERT_EQ(png.height, 400);
	// the run's own state: a machine booted alike, run as long
	BOOT_V1050(m, rom_options());
	m.run_seconds(2);
	EXPECT_EQ(sys_picture_difference(png, expected_picture(state(m))), "");
	std::map<uint32_t, int> pens;
	for (uint32_t p : png.pixels)
		pens[p]++;
	EXPECT_EQ(pens.size(), 3u) << "black, green and bright green";
}

} // namespace
