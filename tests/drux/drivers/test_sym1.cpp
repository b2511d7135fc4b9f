// test_sym1.cpp - the SYM-1 on a monitor of ours (ca65): the record, the
// vectors through the mirror at F800, the digits lit 70 us after the
// decoder selects them, the speaker on decoder line 6, the two-way keypad
// scan, the RAM write protection and the RAM sizes, and short ROM files.
#include "systest.h"
#include "status6502.h"

#include "emu/output.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

const std::string monitor_source = std::string(R"(
	.setcpu "6502"
	.org $8000
reset:
	sei
	cld
	ldx #$ff
	txs
)") + status6502_running + R"(
	lda #$ff
	sta $a401          ; RIOT port A out: the segments
	lda #$5b
	sta $a400
	lda #$0f
	sta $a403          ; port B bits 0-3 out: the decoder
	lda #$05
	sta $a402          ; digit 5
	ldx #50
wait:
	dex
	bne wait
	lda #$5a
	sta $a600          ; the RIOT's RAM
	lda $a600
	sta $74
	lda #$00
	sta $70
idle:
	jmp idle
nmi:
irq:
	rti
	.res $8ffa - *, $ff
	.word nmi, reset, irq
)";

std::vector<uint8_t> monitor()
{
	return sys_assemble(ASM_6502, monitor_source, 0x8000);
}

sys_setup sym1_setup(const std::vector<uint8_t> &rom, const char *file = "symon1_0.bin")
{
	sys_setup how;
	how.roms = { { file, rom } };
	return how;
}

attotime usec(int n) { return attotime_make(0, n * (ATTOSECONDS_PER_SECOND / 1000000)); }

TEST(Sym1, RecordAndRomSet)
{
	sys_expect_record("sym1", "0", 0,
	                  { "SYM-1/SY-VIM-1", "Synertek Systems Corp.", "1978", "symon1_0.bin", "symon1_1.bin",
	                    "rae_b000", "bas_c000", "bas_d000", "rae_e000", "ver10", "ver11" });
	const std::vector<sys_rom_file> files = sys_rom_set(driver_find_by_name("sym1"));
	ASSERT_EQ(files.size(), 6u);
	for (const sys_rom_file &file : files)
		EXPECT_EQ(file.length, 0x1000u) << file.name;
}

// The monitor starts through the vectors at FFFA-FFFF (monitor 8FFA-8FFF),
// lights digit 5 and reaches the RIOT's RAM; the mirror ignores writes.
TEST(Sym1, MonitorStartsThroughTheMirrorAndLightsDigitFive)
{
	const std::vector<uint8_t> rom = monitor();
	ASSERT_EQ(rom.size(), 0x1000u);
	for (const char *bios : { "ver10", "ver11" })
	{
		SCOPED_TRACE(bios);
		sys_setup how = sym1_setup(rom, bios == std::string("ver10") ? "symon1_0.bin" : "symon1_1.bin");
		how.options = { { "bios", bios } };
		sys_machine m("sym1", how);
		for (offs_t a : { 0xfffau, 0xfffbu, 0xfffcu, 0xfffdu, 0xf800u })
			EXPECT_EQ(sys_peek(m, a), rom[a - 0xf000]) << std::hex << a;
		sys_poke(m, 0xfffc, uint8_t(~rom[0xffc]));
		EXPECT_EQ(sys_peek(m, 0xfffc), rom[0xffc]);
		ASSERT_TRUE(sys_run_to_status(m, 0x70, 1));
		EXPECT_EQ(sys_peek(m, 0x74), 0x5a);
		EXPECT_EQ(output_read_value("digit5"), 0x5b);
		EXPECT_NE(m.log().find("riot_b_w 0xf5"), std::string::npos) << m.log();
	}
}

TEST(Sym1, DigitTakesTheSegmentsSeventyMicrosecondsAfterItsSelection)
{
	sys_machine m("sym1", sym1_setup(monitor()));
	ASSERT_TRUE(sys_run_to_status(m, 0x70, 1));
	sys_poke(m, 0xa400, 0x06);   // segments change: no digit newly selected
	m.run_for(usec(200));
	EXPECT_EQ(output_read_value("digit5"), 0x5b);
	sys_poke(m, 0xa402, 0x00);
	m.run_for(usec(60));
	EXPECT_EQ(output_read_value("digit0"), 0);
	m.run_for(usec(20));
	EXPECT_EQ(output_read_value("digit0"), 0x06);
	sys_poke(m, 0xa402, 0x05);
	m.run_for(usec(60));
	EXPECT_EQ(output_read_value("digit5"), 0x5b);
	m.run_for(usec(20));
	EXPECT_EQ(output_read_value("digit5"), 0x06);
	// numbers 6 to 15 light no digit
	sys_poke(m, 0xa400, 0x77);
	for (uint8_t number : { 0x06, 0x09, 0x0f })
		sys_poke(m, 0xa402, number);
	m.run_for(usec(200));
	for (const char *digit : { "digit0", "digit5" })
		EXPECT_EQ(output_read_value(digit), 0x06) << digit;
}

// Port B toggled every millisecond: a 500 Hz tone while one of the numbers
// is 6, silence between two others.
TEST(Sym1, DecoderLineSixDrivesTheSpeaker)
{
	sys_setup how = sym1_setup(monitor());
	how.record = true;
	sys_machine m("sym1", how);
	ASSERT_TRUE(sys_run_to_status(m, 0x70, 1));
	struct
	{
		uint8_t high, low;
		bool    tone;
	} cases[] = { { 0x06, 0x07, true }, { 0x05, 0x07, false }, { 0x06, 0x0e, true } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.high) * 256 + c.low);
		const size_t first = m.samples().size();
		for (int period = 0; period < 250; period++)
		{
			sys_poke(m, 0xa402, c.high);
			m.run_for(usec(1000));
			sys_poke(m, 0xa402, c.low);
			m.run_for(usec(1000));
		}
		std::vector<int16_t> mono;
		for (size_t i = first + 4800; i + 1 < m.samples().size(); i += 2)
			mono.push_back(m.samples()[i]);
		if (c.tone)
		{
			EXPECT_NEAR(sys_tone_frequency(mono, m.sample_rate()), 500.0, 5.0);
			EXPECT_GT(sys_tone_level(mono), 1000.0);
		}
		else
			EXPECT_LT(sys_tone_level(mono), 10.0);
	}
}

// RIOT port A drives the columns (0 drives) and row 0 (bit 7 low), port B
// bits 0-2 rows 1-3; port A reads the selected rows, port B the rows 1-3
// that hold a key in a driven column.
TEST(Sym1, KeypadScansBothWays)
{
	sys_machine m("sym1", sym1_setup(monitor()));
	ASSERT_TRUE(sys_run_to_status(m, 0x70, 1));
	m.press(ITEM_ID_4);   // ROW-0 bit 1
	m.press(ITEM_ID_9);   // ROW-1 bit 2
	m.press(ITEM_ID_F5);  // ROW-2 bit 5
	m.press(ITEM_ID_LSHIFT);   // ROW-3 bit 4
	m.run_for(usec(40000));
	struct
	{
		uint8_t ddra, ora, orb, port_a;
	} reads[] = {
		{ 0x80, 0x00, 0x07, 0x7d },   // row 0 only
		{ 0x80, 0x00, 0x00, 0x49 },   // all four rows
		{ 0x80, 0x80, 0x07, 0xff },   // none (bit 7 reads the output)
		{ 0x80, 0x80, 0x06, 0xfb },   // row 1 only
		{ 0x80, 0x80, 0x03, 0xef },   // row 3 only
	};
	sys_poke(m, 0xa403, 0xff);
	for (const auto &r : reads)
	{
		sys_poke(m, 0xa401, r.ddra);
		sys_poke(m, 0xa400, r.ora);
		sys_poke(m, 0xa402, r.orb);
		EXPECT_EQ(sys_peek(m, 0xa400), r.port_a) << std::hex << int(r.ora) << " " << int(r.orb);
	}
	struct
	{
		uint8_t columns, port_b;
	} scans[] = {
		{ 0xff, 0x7f },   // no column driven
		{ 0xfb, 0x7e },   // column 2: "9" in row 1
		{ 0xdf, 0x7d },   // column 5: "MEM WP" in row 2
		{ 0xef, 0x7b },   // column 4: SHIFT in row 3
		{ 0x00, 0x78 },   // every column
		{ 0xbf, 0x7f },   // column 6: nothing held there
	};
	sys_poke(m, 0xa401, 0xff);
	sys_poke(m, 0xa403, 0x00);
	for (const auto &s : scans)
	{
		sys_poke(m, 0xa400, s.columns);
		EXPECT_EQ(sys_peek(m, 0xa402), s.port_b) << std::hex << int(s.columns);
	}
}

// VIA 2 port A: an area is protected when its switch is On and its bit 0.
TEST(Sym1, Via2ProtectsTheFourAreas)
{
	const offs_t areas[4] = { 0xa600, 0x0400, 0x0800, 0x0c00 };
	struct
	{
		uint8_t switches, value, writable;   // writable: bit n for area n
	} cases[] = {
		{ 0x0f, 0x00, 0x00 }, { 0x0f, 0x0f, 0x0f }, { 0x0f, 0x05, 0x05 },
		{ 0x0b, 0x00, 0x04 }, { 0x00, 0x00, 0x0f },
	};
	sys_machine m("sym1", sym1_setup(monitor()));
	ASSERT_TRUE(sys_run_to_status(m, 0x70, 1));
	sys_poke(m, 0xac03, 0xff);   // VIA 2 DDRA: all out
	uint8_t fill = 0x10;
	for (const auto &c : cases)
	{
		for (int n = 0; n < 4; n++)
			ASSERT_TRUE(sys_set_field(m, "WP", 1u << n, c.switches & (1u << n)));
		sys_poke(m, 0xac01, c.value);
		fill++;
		for (int n = 0; n < 4; n++)
		{
			const uint8_t before = sys_peek(m, areas[n] + 0x10);
			sys_poke(m, areas[n] + 0x10, fill);
			EXPECT_EQ(sys_peek(m, areas[n] + 0x10), (c.writable >> n) & 1 ? fill : before)
			    << std::hex << "switches " << int(c.switches) << " value " << int(c.value) << " area " << areas[n];
		}
	}
	EXPECT_NE(m.log().find("SYM1 VIA2 W 0x05"), std::string::npos);
}

// With 1K or 2K the RAM above is unmapped; VIA 2 freeing the areas maps
// their writes again, but reads stay unmapped.
TEST(Sym1, RamSizes)
{
	for (const char *size : { "1K", "2K", "3K", "4K" })
	{
		SCOPED_TRACE(size);
		const offs_t top = offs_t(size[0] - '0') * 0x400;
		sys_setup how = sym1_setup(monitor());
		how.options = { { "ramsize", size } };
		sys_machine m("sym1", how);
		for (offs_t a : { 0x0100u, 0x0500u, 0x0900u, 0x0d00u })
		{
			sys_poke(m, a, 0x3c);
			EXPECT_EQ(sys_peek(m, a) == 0x3c, a < top) << std::hex << a;
		}
		sys_poke(m, 0xac03, 0xff);
		sys_poke(m, 0xac01, 0x0f);
		for (offs_t a : { 0x0500u, 0x0900u, 0x0d00u })
		{
			sys_poke(m, a, 0xc3);
			EXPECT_EQ(sys_peek(m, a) == 0xc3, a < top) << std::hex << a;
		}
	}
}

// A short ROM file is reported by name and length and the rest of its
// area reads zero; a missing one stops the start with a non-zero exit.
TEST(Sym1, ShortAndMissingRomFiles)
{
	const std::vector<uint8_t> rom = monitor();
	ASSERT_EQ(rom.size(), 0x1000u);
	const struct
	{
		const char *file;
		int         length;   // -1: no file
		const char *message;
	} cases[] = {
		{ "symon1_0.bin", 0x800, "symon1_0.bin WRONG LENGTH (expected: 00001000 found: 00000800)" },
		{ "bas_c000", 0xfff, "bas_c000 WRONG LENGTH (expected: 00001000 found: 00000fff)" },
		{ "rae_e000", 0, "rae_e000 WRONG LENGTH (expected: 00001000 found: 00000000)" },
		{ "rae_b000", -1, "rae_b000 NOT FOUND" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		temp_dir dir;
		ASSERT_TRUE(sys_write_rom_set(dir, driver_find_by_name("sym1"), { { "symon1_0.bin", rom } }));
		const std::string path = dir.path() + "/sym1/" + c.file;
		if (c.length < 0)
			ASSERT_EQ(std::remove(path.c_str()), 0);
		else
		{
			std::string bytes(0x1000, '\x11');
			if (c.file == std::string("symon1_0.bin"))
				bytes.assign(rom.begin(), rom.end());
			bytes.resize(size_t(c.length));
			ASSERT_TRUE(dir.write(std::string("sym1/") + c.file, bytes));
		}
		int status = 0;
		const std::string out =
		    sys_drux(dir.path(), "sym1 -rompath . -nothrottle -video none -nosound -seconds_to_run 1", &status);
		EXPECT_NE(out.find(c.message), std::string::npos) << out;
		ASSERT_TRUE(WIFEXITED(status)) << out;
		EXPECT_EQ(WEXITSTATUS(status) != 0, c.length < 0) << out;
	}
	// in the machine: the monitor's missing half and the file past its end
	sys_setup how = sym1_setup(rom);
	how.files["sym1/symon1_0.bin"] = std::string(rom.begin(), rom.begin() + 0x800);
	how.files["sym1/bas_c000"] = std::string(0x10, '\x22');
	sys_machine m("sym1", how);
	EXPECT_NE(m.output().find("symon1_0.bin WRONG LENGTH"), std::string::npos) << m.output();
	EXPECT_EQ(sys_peek(m, 0x8000), rom[0]);
	EXPECT_EQ(sys_peek(m, 0x8800), 0);
	EXPECT_EQ(sys_peek(m, 0xfffc), 0);
	EXPECT_EQ(sys_peek(m, 0xc00f), 0x22);
	EXPECT_EQ(sys_peek(m, 0xc010), 0);
	m.run_for(usec(10000));
}

TEST(Sym1, SysrunStopsOnTheStatusByte)
{
	const std::vector<uint8_t> rom = monitor();
	ASSERT_EQ(rom.size(), 0x1000u);
	temp_dir dir;
	ASSERT_TRUE(sys_write_rom_set(dir, driver_find_by_name("sym1"), { { "symon1_0.bin", rom } }));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "sym1 -rompath . -status 70"));
}

} // namespace
