// test_ssem.cpp - the SSEM: programs of ours in ".snp" and ".asm" files
// loaded and run, the store and accumulator as dots with the status line,
// the edit keys and the halt switch, and the loader's bounds on bad files.
#include "systest.h"

#include "emu/cpu/ssem/ssem.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

sys_setup with_program(const std::string &name, const std::string &text)
{
	sys_setup how;
	how.media.push_back({ "cart", name, text });
	return how;
}

std::vector<uint8_t> store_line(sys_machine &m, int line)
{
	const uint8_t *store = memory_region_base(m, "maincpu");
	return std::vector<uint8_t>(store + 4 * line, store + 4 * line + 4);
}

std::vector<uint8_t> whole_store(sys_machine &m)
{
	const uint8_t *store = memory_region_base(m, "maincpu");
	return std::vector<uint8_t>(store, store + 0x80);
}

uint32_t reg(sys_machine &m, int r) { return uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + r)); }

// A key pressed for a frame, then released for one.
void tap(sys_machine &m, input_item_id key)
{
	m.press(key);
	m.run_frames(1);
	m.press(key, false);
	m.run_frames(1);
}

// The 8x8 cell of the frame at character column c of text row y.
std::vector<uint32_t> cell(const sys_picture &frame, int c, int y)
{
	std::vector<uint32_t> pixels;
	for (int r = 0; r < 8; r++)
		for (int x = 0; x < 8; x++)
			pixels.push_back(frame.at(8 * c + x, y + r) & 0xffffff);
	return pixels;
}

const std::string asm_program = "6\n"
                                "0001 LDN 20\n"
                                "0002 sub 21\n"
                                "0003 STO 22\n"
                                "0004 stp\n"
                                "0020 NUM 5\n"
                                "0021 num 2\n";

TEST(SsemRecord, Configuration)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	sys_expect_record("ssem", "0", GAME_NO_SOUND, { "Manchester University", "1948", "snp", "asm", "width=\"256\"" });
}

TEST(SsemProgram, AnAssemblerProgramRuns)
{
	sys_machine m("ssem", with_program("prog.asm", asm_program));
	EXPECT_EQ(store_line(m, 1), (std::vector<uint8_t>{ 0x28, 0x02, 0x00, 0x00 }));   // ldn 20
	EXPECT_EQ(store_line(m, 20), (std::vector<uint8_t>{ 0xa0, 0x00, 0x00, 0x00 }));
	EXPECT_EQ(reg(m, SSEM_HALT), 0u);
	m.run_frames(5);
	EXPECT_EQ(reg(m, SSEM_HALT), 1u);
	EXPECT_EQ(reg(m, SSEM_A), uint32_t(-7));
	// -7 shown least significant bit first: 1001 then ones
	EXPECT_EQ(store_line(m, 22), (std::vector<uint8_t>{ 0x9f, 0xff, 0xff, 0xff }));
}

TEST(SsemProgram, LineFormats)
{
	const struct { const char *name, *text; int line; std::vector<uint8_t> bytes; } cases[] = {
		{ "a.snp", "1\n0002:10000000000000000000000000000000\n", 2, { 0x80, 0x00, 0x00, 0x00 } },
		{ "b.snp", "1\n0004 00000000000000000000000000000011\n", 4, { 0x00, 0x00, 0x00, 0x03 } },
		{ "c.asm", "1\n0003 ldn 3\n", 3, { 0xc0, 0x02, 0x00, 0x00 } },
		{ "d.ASM", "1\n0003 LDN 3\n", 3, { 0xc0, 0x02, 0x00, 0x00 } },
		{ "e.asm", "1\n0007 jrp 1\n", 7, { 0x80, 0x04, 0x00, 0x00 } },
		{ "f.asm", "1\n0007 xyz 1\n", 7, { 0x00, 0x00, 0x00, 0x00 } },
		// short lines: missing bits are 0, a missing operand is 0
		{ "g.snp", "1\n0005 1\r\n", 5, { 0x80, 0x00, 0x00, 0x00 } },
		{ "h.asm", "1\n0006 sto\n", 6, { 0x00, 0x06, 0x00, 0x00 } },
		{ "i.asm", "1\n0006 st\n", 6, { 0x00, 0x00, 0x00, 0x00 } },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		sys_machine m("ssem", with_program(c.name, c.text));
		EXPECT_EQ(store_line(m, c.line), c.bytes);
	}
}

TEST(SsemProgram, ShortLinesReadNothingOfTheLineBefore)
{
	// a long line, then short ones: the buffer's old characters stay out
	const struct { const char *name, *text; std::vector<uint8_t> line2; } cases[] = {
		{ "p.snp", "2\n0001 11111111111111111111111111111111\n0002 11\n", { 0xc0, 0x00, 0x00, 0x00 } },
		{ "p.asm", "2\n0001 sub 12345\n0002 cmp\n", { 0x00, 0x03, 0x00, 0x00 } },
		// the last line without its end: no operand beyond it
		{ "q.asm", "2\n0001 sub 12345\n0002 jmp", { 0x00, 0x00, 0x00, 0x00 } },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.text);
		sys_machine m("ssem", with_program(c.name, c.text));
		EXPECT_EQ(store_line(m, 2), c.line2);
	}
}

TEST(SsemProgram, BadFilesLoadWhatTheyHold)
{
	const std::string long_tail(200, '1');
	const struct { const char *name; std::string text; std::vector<int> lines; } cases[] = {
		{ "count.asm", "9\n0001 ldn 3\n0002 sto 4\n", { 1, 2 } },
		{ "negative.asm", "-3\n0001 ldn 3\n", {} },
		{ "nocount.snp", "x\n0001 1\n", {} },
		// the rest of a line over 99 characters is no program line
		{ "long.snp", "2\n0001 1" + long_tail + "\n0002 1\n", { 1, 2 } },
		{ "longnum.asm", "2\n0001 num " + std::string(120, '7') + "\n0003 num 1\n", { 1, 3 } },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		sys_machine m("ssem", with_program(c.name, c.text));
		for (int line = 0; line < 32; line++)
		{
			const std::vector<uint8_t> bytes = store_line(m, line);
			const bool loaded = bytes != std::vector<uint8_t>(4, 0);
			EXPECT_EQ(loaded, std::find(c.lines.begin(), c.lines.end(), line) != c.lines.end()) << line;
		}
		m.run_frames(2);
	}
	sys_machine m("ssem", with_program("long.snp", cases[3].text));
	EXPECT_EQ(store_line(m, 1), std::vector<uint8_t>(4, 0xff));
	EXPECT_EQ(store_line(m, 2), (std::vector<uint8_t>{ 0x80, 0, 0, 0 }));
}

TEST(SsemProgram, StoreLinesOutside0To31AreIgnored)
{
	const std::string text = "4\n0032 num 1\n9999 num 1\n-001 num 1\n0031 num 1\n";
	sys_machine m("ssem", with_program("far.asm", text));
	std::vector<uint8_t> want(0x80, 0);
	want[31 * 4] = 0x80;
	EXPECT_EQ(whole_store(m), want);
	EXPECT_EQ(memory_region_size(m, "maincpu"), 0x80u);
	const std::string log = m.log();
	EXPECT_NE(log.find("names store line 32, outside 0-31: ignored"), std::string::npos) << log;
	EXPECT_NE(log.find("names store line 9999, outside 0-31: ignored"), std::string::npos);
	EXPECT_NE(log.find("names store line -1, outside 0-31: ignored"), std::string::npos);
}

TEST(SsemProgram, WithoutAnImageTheMachineDoesNotStart)
{
	temp_dir dir;
	int status = 0;
	const std::string out = sys_drux(dir.path(), "ssem -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0);
	EXPECT_NE(out.find("Driver requires that device \"cartridge\" must have an image to load"), std::string::npos)
		<< out;
}

/* ----- the panel and the screen ----- */

TEST(SsemPanel, EditKeysAndTheStatusLine)
{
	sys_machine m("ssem", with_program("p.snp", "1\n0003 00000000000000000000000000000000\n"));
	m.run_frames(1);
	for (int i = 0; i < 3; i++)
		tap(m, ITEM_ID_DOWN);
	const sys_picture before = sys_frame(m);
	ASSERT_EQ(before.width, 256);
	ASSERT_EQ(before.height, 280);
	// "LINE:03  VALUE:00000000": the value's last digit is a '0' like the line's
	EXPECT_EQ(cell(before, 22, 272), cell(before, 5, 272));
	tap(m, ITEM_ID_1);   // "Bit 0"
	EXPECT_EQ(store_line(m, 3), (std::vector<uint8_t>{ 0x80, 0, 0, 0 }));
	const sys_picture after = sys_frame(m);
	EXPECT_NE(cell(after, 22, 272), cell(before, 22, 272));
	for (int c = 0; c < 22; c++)
		EXPECT_EQ(cell(after, c, 272), cell(before, c, 272)) << c;
	tap(m, ITEM_ID_COMMA);   // "Bit 31": the value's top bit
	EXPECT_EQ(store_line(m, 3), (std::vector<uint8_t>{ 0x80, 0, 0, 0x01 }));
	tap(m, ITEM_ID_1);
	tap(m, ITEM_ID_COMMA);
	EXPECT_EQ(sys_frame(m), before);
}

TEST(SsemPanel, LineKeysStayWithinTheStore)
{
	// up from 0 goes to 31, down from 31 to 0
	sys_machine w("ssem", with_program("p.snp", "1\n0000 1\n"));
	tap(w, ITEM_ID_UP);
	tap(w, ITEM_ID_1);
	EXPECT_EQ(store_line(w, 31), (std::vector<uint8_t>{ 0x80, 0, 0, 0 }));
	tap(w, ITEM_ID_DOWN);
	tap(w, ITEM_ID_2);
	EXPECT_EQ(store_line(w, 0), (std::vector<uint8_t>{ 0xc0, 0, 0, 0 }));
	std::vector<uint8_t> want(0x80, 0);
	want[0] = 0xc0;
	want[124] = 0x80;
	EXPECT_EQ(whole_store(w), want);
}

TEST(SsemPanel, TheCurrentLineIsDrawnInverted)
{
	sys_machine m("ssem", with_program("p.snp", "2\n0000 1\n0001 1\n"));
	tap(m, ITEM_ID_DOWN);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 256);
	// bit 0 set on lines 0 and 1: a disc (row 0 = 0x38), inverted on line 1
	for (int x = 0; x < 8; x++)
	{
		const bool disc = (0x38 >> (7 - x)) & 1;
		EXPECT_EQ(frame.at(x, 0) & 0xffffff, disc ? 0xffffffu : 0u) << x;
		EXPECT_EQ(frame.at(x, 8) & 0xffffff, disc ? 0u : 0xffffffu) << x;
	}
	// clear bits: a dot (row 0 blank), inverted a white row
	for (int x = 8; x < 16; x++)
	{
		EXPECT_EQ(frame.at(x, 0) & 0xffffff, 0u);
		EXPECT_EQ(frame.at(x, 8) & 0xffffff, 0xffffffu);
	}
	// line 1 of store 2 bits down is a plain dot again
	EXPECT_EQ(frame.at(8, 16) & 0xffffff, 0u);
}

TEST(SsemPanel, HaltSwitchFlips)
{
	sys_machine m("ssem", with_program("p.asm", "1\n0001 jmp 0\n"));
	m.run_frames(1);
	const uint32_t first = reg(m, SSEM_HALT);
	tap(m, ITEM_ID_LCONTROL);
	EXPECT_EQ(reg(m, SSEM_HALT), 1 - first);
	tap(m, ITEM_ID_LCONTROL);
	EXPECT_EQ(reg(m, SSEM_HALT), first);
	// the accumulator row shows A, bit 0 leftmost
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + SSEM_A, 0x00000001);
	m.run_frames(1);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(frame.at(2, 264) & 0xffffff, 0xffffffu);   // a disc
	EXPECT_EQ(frame.at(10, 264) & 0xffffff, 0u);         // a dot
}

} // namespace
