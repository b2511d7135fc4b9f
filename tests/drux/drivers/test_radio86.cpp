// The Radio-86RK family, the Apogee and the Mikrosha on the stand-in
// monitors of radio86rom.h: the reset window, the keyboard matrices, the
// tape bit, the ROM and RAM disk, the I/O mirror, the CPU held while the
// 8257 feeds the 8275, the screen computed from RAM and the font, and a tape
// of each format read back by the stand-in's tape routine.
#include "radio86test.h"

#include "drux/drivers/radio86.h"
#include "emu/cpuexec.h"
#include "emu/romload.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct record
{
	const char *name, *parent, *description;
	r86_board board;
	const char *monitor;
	size_t monitor_size;
	const char *font;
	size_t font_size;
};

const record records[] = {
	{ "radio86", "0", "Radio-86RK", R86_RADIO86, "radio86.rom", 0x800, "radio86.fnt", 0x400 },
	{ "radio16", "radio86", "Radio-86RK (16K RAM)", R86_RADIO86, "radio86.rom", 0x800, "radio86.fnt", 0x400 },
	{ "radio4k", "radio86", "Radio-86RK (4K ROM)", R86_RADIO86, "radio4k.rom", 0x1000, "radio86.fnt", 0x400 },
	{ "radiorom", "radio86", "Radio-86RK (ROM-Disk)", R86_RADIO86, "radiorom32.rom", 0x800, "radio86.fnt", 0x400 },
	{ "radioram", "radio86", "Radio-86RK (ROM/RAM Disk)", R86_RADIORAM, "radioram.rom", 0x800, "radio86.fnt", 0x400 },
	{ "spektr01", "radio86", "Spektr-001", R86_RADIO86, "spektr001.rom", 0x800, "radio86.fnt", 0x400 },
	{ "rk7007", "radio86", "Radio-86RK (MS7007)", R86_RADIO86, "ms7007.rom", 0x800, "radio86.fnt", 0x400 },
	{ "rk700716", "radio86", "Radio-86RK (MS7007 16K RAM)", R86_RADIO86, "ms7007.rom", 0x800, "radio86.fnt", 0x400 },
	{ "mikron2", "radio86", "Mikron-2", R86_MIKRON2, "mikron2.rom", 0x800, "radio86.fnt", 0x400 },
	{ "apogee", "radio86", "Apogee BK-01", R86_APOGEE, "apogee.rom", 0x1000, "apogee.fnt", 0x800 },
	{ "mikrosha", "radio86", "Mikrosha", R86_MIKROSHA, "mikrosha.rom", 0x800, "mikrosha.fnt", 0x800 },
};

// Builds the record's monitor and font under the file names it asks for. tape goes on to the
// monitor generator; media stay empty for the caller to fill.
sys_setup setup_of(const record &r, bool tape = false)
{
	sys_setup how;
	how.roms = { { r.monitor, r86_monitor(r.board, tape, r.monitor_size) }, { r.font, r86_font(r.font_size) } };
	return how;
}

// Throws on an unknown name, so a misspelt record fails its test at once. The reference points
// into the constant table and stays valid for the whole run.
const record &find(const char *name)
{
	for (const record &r : records)
		if (std::string(r.name) == name)
			return r;
	throw std::invalid_argument(name);
}

TEST(Radio86, RecordsOfTheFamily)
{
	for (const record &r : records)
		sys_expect_record(r.name, r.parent, 0, { r.description });
	const std::string xml = sys_listxml("radiorom");
	EXPECT_NE(xml.find("32 KB rom disk"), std::string::npos);
	EXPECT_NE(xml.find("64 KB rom disk"), std::string::npos);
}

TEST(Radio86, MonitorAtZeroForTenMicrosecondsAfterReset)
{
	sys_machine m("radio86", setup_of(find("radio86")));
	const std::vector<uint8_t> rom = r86_monitor(R86_RADIO86, false);
	EXPECT_EQ(sys_peek(m, 0x0000), rom[0]) << "the monitor's first byte";
	EXPECT_EQ(sys_peek(m, 0x0001), rom[1]);
	// ATTOSECONDS_PER_SECOND / 1000000 is one microsecond. The two runs add up, 8 and then 8 + 4 =
	// 12 us, and so land on either side of the switch at 10 us.
	m.run_for(attotime_make(0, 8 * (ATTOSECONDS_PER_SECOND / 1000000)));
	EXPECT_EQ(sys_peek(m, 0x0000), rom[0]) << "still the monitor after 8 us";
	m.run_for(attotime_make(0, 4 * (ATTOSECONDS_PER_SECOND / 1000000)));
	EXPECT_EQ(sys_peek(m, 0x0000), 0x00) << "cleared RAM after 12 us";
	EXPECT_EQ(sys_peek(m, 0xf000), rom[0]) << "the monitor copied to F000";
}

// The whole reset window stays inside memory: 0800-0FFF mirrors the 2 KB at
// F800 on every record, and a write there reaches neither the monitor
// nor the ROM disk past it.
TEST(Radio86, ResetWindowMirrorsTheMonitorOnEveryRecord)
{
	for (const record &r : records)
	{
		SCOPED_TRACE(r.name);
		sys_machine m(r.name, setup_of(r));
		const uint8_t *region = memory_region_base(m.get(), "maincpu");
		// Copied before the write below, as the comparison needs the old bytes and not a pointer
		// to memory that may have changed.
		const std::vector<uint8_t> window(region + 0xf800, region + 0x10000);
		const size_t size = memory_region_size(m.get(), "maincpu");
		// The 2 KB after the monitor, clamped to the region. With a region that ends at 10000 both
		// bounds meet and the vector is empty, so nothing past the end is read.
		const std::vector<uint8_t> beyond(region + std::min<size_t>(size, 0x10000), region + std::min<size_t>(size, 0x10800));
		// Both ends of each 2 KB half, and one address inside the mirror: 0C34 & 7FF = 434, so it
		// must match F800 + 434.
		for (offs_t a : { 0x0000u, 0x07ffu, 0x0800u, 0x0c34u, 0x0fffu })
			EXPECT_EQ(sys_peek(m, a), window[a & 0x7ff]) << std::hex << a;
		// The complement differs from the old byte in every bit, so a write that got through could
		// not go unnoticed.
		sys_poke(m, 0x0800, uint8_t(~window[0]));
		EXPECT_EQ(std::vector<uint8_t>(region + 0xf800, region + 0x10000), window);
		EXPECT_EQ(std::vector<uint8_t>(region + std::min<size_t>(size, 0x10000), region + std::min<size_t>(size, 0x10800)), beyond);
	}
}

// 4000-7FFF of the 16K machines reads the 8080's STATUS of the cycle: a
// memory read (82h); RAM on the others.
TEST(Radio86, CpuStatusOfTheSixteenKilobyteMachines)
{
	// radio86 is the control: its RAM gives 00 at the same place, so the 82 comes from the 16K
	// machines' own map.
	for (const char *name : { "radio16", "rk700716", "radio86" })
	{
		sys_machine m(name, setup_of(find(name)));
		ASSERT_TRUE(sys_run_to_status(m, R86_STATUS)) << name;
		EXPECT_EQ(sys_peek(m, R86_RESULTS + 4), std::string(name) == "radio86" ? 0x00 : 0x82) << name;
	}
}

// Both sides of the matrix are active low: a 0 bit written at 8000 selects a column, and a 0 bit
// read at 8001 is a held key. Home and Tab share row bit 0, so each reads FE in its own column.
TEST(Radio86, KeyboardRowsModifiersAndTheIoMirror)
{
	sys_machine m("radio86", setup_of(find("radio86")));
	ASSERT_TRUE(sys_run_to_status(m, R86_STATUS));
	m.press(ITEM_ID_HOME);
	m.press(ITEM_ID_TAB);
	m.press(ITEM_ID_LSHIFT);
	m.run_frames(1);
	sys_poke(m, 0x8000, 0xff);
	EXPECT_EQ(sys_peek(m, 0x8001), 0xff) << "no column selected";
	sys_poke(m, 0x8000, 0xfe);
	EXPECT_EQ(sys_peek(m, 0x8001), 0xfe) << "column 0: Home";
	sys_poke(m, 0x8000, 0xfc);
	EXPECT_EQ(sys_peek(m, 0x8001), 0xfe) << "columns 0 and 1 ANDed: Home and Tab";
	// E0 keeps bits 5-7, and C0 is bit 5 low. Bit 4, left out here, is the tape input that the
	// tape test checks.
	EXPECT_EQ(sys_peek(m, 0x8002) & 0xe0, 0xc0) << "LINE8: Shift";
	// OUT 80h is a write to 8080h, the PPI's port A
	sys_out(m, 0x80, 0xfd);
	EXPECT_EQ(sys_peek(m, 0x8001), 0xfe) << "column 1 through the mirror: Tab";
	EXPECT_EQ(sys_in(m, 0x81), 0xfe) << "IN 81h reads 8181h";
	m.release_all();
	m.run_frames(1);
	// Column 1 is still selected by the FD written through the mirror, so FF here shows that Tab
	// was let go.
	EXPECT_EQ(sys_peek(m, 0x8001), 0xff);
}

TEST(Radio86, MikroshaAndMs7007Matrices)
{
	{
		sys_machine m("mikrosha", setup_of(find("mikrosha")));
		ASSERT_TRUE(sys_run_to_status(m, R86_STATUS));
		m.press(ITEM_ID_SPACE);
		m.press(ITEM_ID_LSHIFT);
		m.run_frames(1);
		sys_poke(m, 0xc001, 0xfe);
		EXPECT_EQ(sys_peek(m, 0xc000), 0xfe) << "columns on port B, rows on port A: space";
		EXPECT_EQ(sys_peek(m, 0xc002) & 0xe0, 0x60) << "Shift is bit 7";
	}
	sys_machine m("rk7007", setup_of(find("rk7007")));
	ASSERT_TRUE(sys_run_to_status(m, R86_STATUS));
	m.press(ITEM_ID_LSHIFT);
	m.press(ITEM_ID_0);
	m.run_frames(1);
	// 8A sets an 8255 to port A out, port B in and the upper half of C in. It comes before the
	// column writes because a mode write clears the output latches.
	sys_out(m, 0x83, 0x8a);
	sys_out(m, 0x80, 0xdf);
	// Bit 4 is 0 in both reads of this port, so only bit 5 tells the Shift key: C0 with it held in
	// the selected column, E0 without.
	EXPECT_EQ(sys_in(m, 0x82) & 0xf0, 0xc0) << "CLINE5: Shift in bit 5, bits 0-4 masked";
	sys_out(m, 0x80, 0xfe);
	EXPECT_EQ(sys_in(m, 0x81), 0xfe) << "LINE0: 0";
	EXPECT_EQ(sys_in(m, 0x82) & 0xf0, 0xe0) << "CLINE0: nothing held";
}

TEST(Radio86, TapeBitFlipsWhileTheLevelIsNegative)
{
	sys_setup how = setup_of(find("radio86"));
	how.media = { { "cassette", "t.rk", r86_tape_file("rk", R86_TAPE, { 1, 2, 3 }) } };
	sys_machine m("radio86", how);
	ASSERT_TRUE(sys_run_to_status(m, R86_STATUS));
	s2_play_tape(m);
	r86_expect_tape_bit(m, 0x8002, 0x10);
}

TEST(Radio86, RomAndRamDiskPages)
{
	sys_machine m("radioram", setup_of(find("radioram")));
	ASSERT_TRUE(sys_run_to_status(m, R86_STATUS));
	uint8_t *rom_disk = memory_region_base(m, "maincpu") + 0x10000;
	uint8_t *ram_disk = radio86_ram_disk();
	ASSERT_NE(ram_disk, nullptr);
	// Three different values at the same offset, 1234, in the ROM disk and in the first and second
	// 64 KB of the RAM disk, so the byte read back names its source.
	rom_disk[0x1234] = 0x11;
	ram_disk[0x1234] = 0x22;
	ram_disk[0x11234] = 0x33;
	sys_poke(m, 0xf687, 0x90);   // A in, B and C out
	sys_poke(m, 0xf685, 0x34);
	sys_poke(m, 0xf686, 0x12);
	// The selects with a low digit of 0 read the ROM disk, the others the RAM disk. DF and 5F
	// differ only in bit 7, which moves the read from the second 64 KB to the first. Going back to
	// 01 after DF shows that the page is not kept.
	const struct { uint8_t select, want; } cases[] = {
		{ 0x00, 0x11 }, { 0x10, 0x11 }, { 0xdf, 0x33 }, { 0x01, 0x22 }, { 0x5f, 0x22 },
	};
	for (const auto &c : cases)
	{
		sys_poke(m, 0xf688, c.select);
		EXPECT_EQ(sys_peek(m, 0xf684), c.want) << int(c.select);
	}
}

TEST(Radio86, RomDiskCartridge)
{
	std::vector<uint8_t> disk(0x8000);
	// Mixes both halves of the offset, so a lost high byte shows: 1234 holds 34 ^ 12 = 26, while
	// 0034 holds 34.
	for (size_t i = 0; i < disk.size(); i++)
		disk[i] = uint8_t(i ^ (i >> 8));
	sys_setup how = setup_of(find("radiorom"));
	how.media = { { "cart", "disk.bin", std::string(disk.begin(), disk.end()) } };
	{
		sys_machine m("radiorom", how);
		ASSERT_TRUE(sys_run_to_status(m, R86_STATUS));
		sys_poke(m, 0xa003, 0x90);
		for (unsigned a : { 0x0000u, 0x1234u, 0x7fffu, 0x8000u, 0xffffu })
		{
			sys_poke(m, 0xa001, uint8_t(a));
			sys_poke(m, 0xa002, uint8_t(a >> 8));
			// The two port writes can address 64 KB but the image fills 32 KB, so 8000 and FFFF
			// must read FF and not wrap to the start.
			EXPECT_EQ(sys_peek(m, 0xa000), a < disk.size() ? disk[a] : 0xff) << a;
		}
	}
	// One byte more than 64 KB, the larger of the two ROM disk sizes in the XML listing.
	how.media = { { "cart", "big.bin", std::string(0x10001, '\x5a') } };
	// Capture has to start before the machine is built, since the message is printed during
	// construction. EXPECT, unlike ASSERT, carries on after a failure, so the capture is always
	// ended.
	testing::internal::CaptureStderr();
	EXPECT_ANY_THROW(sys_machine("radiorom", how));
	const std::string printed = testing::internal::GetCapturedStderr();
	EXPECT_NE(printed.find("Unsupported cartridge size"), std::string::npos) << printed;
}

TEST(Radio86, CpuHaltedWhileTheDmaReadsRows)
{
	sys_machine m("radio86", setup_of(find("radio86")));
	ASSERT_TRUE(sys_run_to_status(m, R86_STATUS));
	m.run_frames(2);
	int halted = 0, running = 0;
	for (int i = 0; i < 400; i++)
	{
		// 400 steps of 50 us cover 20 ms, one whole frame, so the count does not depend on where
		// in the frame it starts.
		m.run_for(attotime_make(0, 50 * (ATTOSECONDS_PER_SECOND / 1000000)));
		if (cpu_has_suspend_reasons(m.cpu(), SUSPEND_BY_HALT))
			halted++;
		else
			running++;
	}
	// 2,341 bytes at 1.78 MHz: about 1.3 of each 20 ms
	EXPECT_GT(halted, 10);
	// 1.3 ms is about 26 of the 50 us samples. The bounds are wide because each sample sees only
	// the instant at which a step ends.
	EXPECT_LT(halted, 60);
	EXPECT_GT(running, 300);
}

TEST(Radio86, ScreenOfEachRecordFromRamAndTheFont)
{
	for (const record &r : records)
	{
		SCOPED_TRACE(r.name);
		sys_machine m(r.name, setup_of(r));
		ASSERT_TRUE(sys_run_to_status(m, R86_STATUS));
		m.run_frames(3);
		// GPA picks the Apogee's font half
		const size_t gpa_base = std::string(r.name) == "apogee" ? 0x400 : 0;
		EXPECT_EQ(sys_picture_difference(sys_frame(m), r86_screen(m, r86_font(r.font_size), 0, true, gpa_base)), "");
		if (std::string(r.name) == "mikrosha")
		{
			// a byte above 7 on the second PPI's port B: the upper font half
			sys_poke(m, 0xc803, 0x80);
			// 08 is the lowest value above 7. Port B must first be made an output by the 80
			// control word, and new frames must run, as the last picture was drawn with the lower
			// half.
			sys_poke(m, 0xc801, 0x08);
			m.run_frames(3);
			EXPECT_EQ(sys_picture_difference(sys_frame(m), r86_screen(m, r86_font(r.font_size), 0x400, true, 0x400)), "");
		}
	}
}

// Here setup_of is asked for the monitor with the tape routine. The radio86 appears twice, once
// for each of its two formats.
TEST(Radio86, TapeOfEachFormatReadByTheMonitorRoutine)
{
	const struct { const char *system, *ext; } rows[] = {
		{ "radio86", "rk" }, { "radio86", "gam" }, { "apogee", "rka" }, { "mikrosha", "rkm" },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.ext);
		const record &r = find(row.system);
		r86_expect_tape_loads(row.system, setup_of(r, true), row.ext);
	}
}

} // namespace
