// test_nes_bandai.cpp - the Bandai FCG/LZ93D50, Sunsoft-1 to -4, FME-7 and
// Namco 163 boards, on cartridges of our own assembled with ca65 at test
// time: the reset banking of every mapper number and board name, every
// register through the windows' signatures, the cycle counters line by
// line, the LZ93D50's serial EEPROM across two runs, name tables from CHR
// ROM on the screen, and the save state mid-count.
//
// Bandai and Sunsoft-1 boards decode writes to 6000h-7FFFh, so the board
// cases leave the 6000h status alone and report in console RAM from 0300h.
#include "nestest.h"

#include "drux/machine/nes.h"
#include "drux/machine/nes_mmc.h"
#include "emu/machine/i2cmem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <zlib.h>

namespace {

// The program frame without the status protocol: findings at 0300h.
std::string quiet_program(const std::string &body, const std::string &handlers = "nmi:\n irq:\n rti\n")
{
	// The frame is cut by exact text. If program() no longer holds the signature or the status
	// lines in this form, find() returns npos and erase() or replace() throws std::out_of_range,
	// so a changed frame stops the test instead of leaving a write to 6000h in it.
	std::string source = program(body, handlers);
	const std::string signature = nes_status_signature();
	source.erase(source.find(signature), signature.size());
	const std::string status = "\tlda #0\n\tsta $6000\ndone:";
	// Only the status write goes. The done: label stays, because the rest of the frame still
	// follows from it.
	source.replace(source.find(status), status.size(), "done:");
	return source;
}

// The board cases of the shared runner, read from 0300h here.
using quiet_case = vrc_case;

// A UNIF case takes just the two sizes from its spec, in units of 16 KB PRG and 8 KB CHR. The
// board name replaces the mapper number, which is why those specs carry mapper 0.
std::vector<uint8_t> case_image(const quiet_case &c, const std::vector<uint8_t> &code)
{
	return c.unif ? make_unif(c.unif, c.spec.prg16, c.spec.chr8, code) : make_ines(c.spec, code);
}

// Assembles, loads and runs the cases one after the other, each on its own machine. An ASSERT that
// fails leaves this function only: the remaining cases of the list are skipped, but the calling
// test goes on after the call.
void expect_quiet_cases(const std::vector<quiet_case> &cases)
{
	for (const quiet_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSEMBLE_NES(quiet_program(c.body), code);
		// The extension goes with the container, .unf for a UNIF image and .nes for an iNES one.
		nes_run nes(case_image(c, code), "nes", "cart", c.unif ? "cart.unf" : "cart.nes");
		ASSERT_TRUE(nes.started()) << nes.error();
		// About four NTSC frames of some 29780 CPU cycles each, which is room for the reset code
		// and the body. A body that needs longer would be read half done.
		nes.run_cycles(120000);
		// A case with an empty expect reads zero bytes and passes here, so it can test name table
		// pages alone.
		EXPECT_EQ(nes.results(0x0300, int(c.expect.size())), c.expect);
		if (!c.pages.empty())
		{
			EXPECT_EQ(nt_pages(nes), c.pages);
		}
	}
}

// SIG stores four bytes, the 8 KB bank seen in each PRG window from 8000h up, and CHRSIG stores
// eight, the 1 KB page in each CHR slot. With both, the PRG bytes lie at 0300h-0303h and the CHR
// bytes at 0304h-030Bh, so expect lists have twelve entries in that order.
const std::string sig = "\tSIG $0300\n", chr = "\tCHRSIG $0300\n", both = "\tSIG $0300\n\tCHRSIG $0304\n";

// Pokes are emitted in list order, which matters for registers whose effect depends on an earlier
// write.
std::string writes(const std::vector<std::pair<const char *, int>> &list)
{
	std::string out;
	for (const auto &w : list)
		out += poke(w.first, w.second);
	return out;
}

// FME-7 command c with parameter v.
std::string fme7(int c, int v) { return poke("$8000", c) + poke("$a000", v); }

/* ----- reset banking: every mapper number and board name ----- */

TEST(NesBandaiSunsoftNamco, EveryMapperAndBoardNameStartsWithItsBanks)
{
	// A null unif picks the iNES image and its mapper number. The sizes count 16 KB and 8 KB
	// units, so 16 and 16 give 256 KB of PRG and 128 KB of CHR.
	struct reset_case { int mapper; const char *unif; int prg16, chr8; std::vector<uint8_t> expect; };
	// iNES images of 256 KB PRG (8 KB banks 0-31); UNIF ones at their
	// board's size
	const std::vector<uint8_t> first_last = { 0, 1, 30, 31, 0, 1, 2, 3, 4, 5, 6, 7 };
	// 32 units of 16 KB are 64 banks of 8 KB, so the fixed last pair is 62 and 63 here instead of
	// 30 and 31.
	const std::vector<uint8_t> first_last_512 = { 0, 1, 62, 63, 0, 1, 2, 3, 4, 5, 6, 7 };
	// Mapper 184 is the odd one: it has no fixed last bank, so its four windows show the first 32
	// KB, banks 0 to 3, as does the SUNSOFT-1 row further down.
	const reset_case cases[] = {
		{ 16, nullptr, 16, 16, first_last }, { 153, nullptr, 16, 16, first_last },
		{ 157, nullptr, 16, 16, first_last }, { 159, nullptr, 16, 16, first_last },
		{ 69, nullptr, 16, 16, first_last }, { 89, nullptr, 16, 16, first_last },
		{ 93, nullptr, 16, 16, first_last }, { 19, nullptr, 16, 16, first_last },
		{ 67, nullptr, 16, 16, first_last }, { 68, nullptr, 16, 16, first_last },
		{ 184, nullptr, 16, 16, { 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7 } },
	};
	std::vector<quiet_case> rows;
	for (const reset_case &c : cases)
		rows.push_back({ "mapper", board(c.mapper, c.prg16, c.chr8), nullptr, both, c.expect, {} });
	for (const char *name : { "BANDAI-FCG-1", "BANDAI-FCG-2", "BANDAI-JUMP2", "BANDAI-LZ93D50+24C01",
	                          "BANDAI-LZ93D50+24C02", "HVC-JLROM", "HVC-JSROM", "NES-JLROM", "NES-JSROM", "NES-BTR",
	                          "SUNSOFT-FME-7", "SUNSOFT-5B", "SUNSOFT-2", "NAMCOT-163", "SUNSOFT-3", "SUNSOFT-4",
	                          "TENGEN-800042", "HVC-NTBROM", "NES-NTBROM" })
		rows.push_back({ name, board(0, 32, 32), name, both, first_last_512, {} });
	rows.push_back({ "SUNSOFT-1", board(0, 32, 32), "SUNSOFT-1", both, { 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7 }, {} });
	// Taken by reference, since the iNES rows still carry the placeholder "mapper" and get the
	// mapper table's description here, before it is used in failure messages.
	for (quiet_case &row : rows)
	{
		if (row.unif == nullptr)
			row.what = nes_mapper_lookup(row.spec.mapper)->desc;
		// Checks the table entry's built flag before anything runs, so a board that is listed but
		// not built is reported under its own name.
		EXPECT_TRUE(row.unif ? nes_unif_handlers(nes_unif_board_lookup(row.unif))->built
		                     : nes_mapper_lookup(row.spec.mapper)->built)
		    << row.what;
	}
	expect_quiet_cases(rows);
	// mapper 89 starts single-screen low, 19 vertical
	expect_quiet_cases({ { "Sunsoft-2 single low", board(89, 8, 16), nullptr, "", {}, LOW },
	                     { "Namco 163 vertical", board(19, 8, 16), nullptr, "", {}, V } });
}

/* ----- Bandai ----- */

TEST(NesBandaiSunsoftNamco, BandaiRegistersAnswerInBothAreasEvery16Bytes)
{
	const ines_spec bandai = board(16, 16, 16);
	// The low four address bits pick the register, so 6008h, 8008h and FFF8h are all register 8,
	// and 6019h is register 9. A 16 KB bank n shows as 8 KB banks 2n and 2n+1: bank 3 gives 6 and
	// 7. CHR values wrap at the 128 pages of the image, so 93h becomes 13h. In the mapper 153 row
	// register 3 is still a CHR slot, hence page 1 in slot 3.
	expect_quiet_cases({
	    { "6008h, 8008h and FFF8h select the 16 KB bank", bandai, nullptr,
	      poke("$6008", 3) + "\tSIG $0300\n" + poke("$8008", 4) + "\tSIG $0304\n" + poke("$fff8", 5) + "\tSIG $0308\n",
	      { 6, 7, 30, 31, 8, 9, 30, 31, 10, 11, 30, 31 } },
	    { "CHR slots from 6000h-6007h and 8010h-8017h", bandai, nullptr,
	      writes({ { "$6000", 10 }, { "$6001", 11 }, { "$6002", 12 }, { "$6003", 13 }, { "$8014", 14 },
	               { "$8015", 15 }, { "$8016", 16 }, { "$8017", 0x93 } }) + chr,
	      { 10, 11, 12, 13, 14, 15, 16, 0x13 } },
	    { "mirroring 1: horizontal", bandai, nullptr, poke("$8009", 1), {}, H },
	    { "mirroring 2: single low", bandai, nullptr, poke("$6019", 2), {}, LOW },
	    { "mirroring 3: single high", bandai, nullptr, poke("$fff9", 3), {}, HIGH },
	    { "mapper 157 and 159 share the register file", board(157, 16, 16), nullptr, poke("$8008", 2) + sig,
	      { 4, 5, 30, 31 } },
	    { "mapper 159", board(159, 16, 16), nullptr, poke("$6008", 7) + poke("$6002", 9) + both,
	      { 14, 15, 30, 31, 0, 1, 9, 3, 4, 5, 6, 7 } },
	    { "mapper 153 without the outer bank acts as 16", board(153, 16, 16), nullptr, poke("$8003", 1) + poke("$8008", 6) + both,
	      { 12, 13, 30, 31, 0, 1, 2, 1, 4, 5, 6, 7 } },
	    { "BANDAI-FCG-1 by name", board(0, 32, 32), "BANDAI-FCG-1", poke("$8008", 17) + sig, { 34, 35, 62, 63 } },
	});
}

// The byte goes in at PPU address 0010h, in slot 0, and comes back from 1C10h, the same offset in
// slot 7. Reading 2002h first resets the address toggle, so 1Ch is taken as the high byte. The
// first read of 2007h returns the PPU's old buffer, so the second one is stored.
TEST(NesBandaiSunsoftNamco, BandaiChrRamBoardMapsOneKilobytePagesOfRam)
{
	// page 5 into slot 0, a byte written there, then page 5 into slot 7:
	// slot 7 shows the byte
	const std::string body = poke("$8000", 5) + vram_write(0x0010, { 0x5a }) + poke("$8007", 5) +
	                         "\tbit $2002\n\tlda #$1c\n\tsta $2006\n\tlda #$10\n\tsta $2006\n\tlda $2007\n\tlda $2007\n"
	                         "\tsta $0300\n";
	ASSEMBLE_NES(quiet_program(body), code);
	nes_run nes(make_ines(board(16, 8, 0), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	nes.run_cycles(60000);
	EXPECT_EQ(nes.peek(0x0300), 0x5a);
	EXPECT_EQ(nes.state()->chr_map[7].source, CHR_SOURCE_RAM);
	// Page 5 starts at 1400h in CHR RAM. Slot 7 must record that origin and not its own address
	// 1C00h.
	EXPECT_EQ(nes.state()->chr_map[7].origin, 5 * 0x400);
}

TEST(NesBandaiSunsoftNamco, Mapper153OuterBankMovesBothWindows)
{
	// In the 512 KB image the outer bit adds 16 to the 16 KB bank in both windows. Bank 2 with
	// outer 1 is bank 18, 8 KB banks 36 and 37, and the fixed window moves from 30 and 31 to 62
	// and 63. Writing 10h to 8003h has bit 0 clear, so bank 3 falls back to 6 and 7 and the fixed
	// pair to 30 and 31.
	ASSEMBLE_NES(quiet_program(sig + poke("$8008", 2) + poke("$8003", 1) + "\tSIG $0304\n" + poke("$8008", 3) +
	                           "\tSIG $0308\n" + poke("$8003", 0x10) + "\tSIG $030c\n"),
	             code);
	const std::vector<uint8_t> image = make_ines(board(153, 32, 0), code);
	// the hash file's flags give the board its outer-bank variant
	char crc[16];
	// The checksum covers the image without its 16-byte iNES header. It is computed from the
	// freshly assembled image, so the hash entry still matches when the code changes.
	std::snprintf(crc, sizeof(crc), "%08x", unsigned(crc32(0, image.data() + 16, unsigned(image.size() - 16))));
	// Declared before the machine, so the directory outlives it.
	temp_dir hash("neshash");
	std::ofstream(hash.path() + "/nes.hsi") << "<hashfile>\n <hash name=\"Test\" crc32=\"" << crc
	                                        << "\"><extrainfo>153 17 32 0</extrainfo></hash>\n</hashfile>\n";
	nes_run nes(image, "nes", "cart", "cart.nes", { { "hashpath", hash.path() } });
	ASSERT_TRUE(nes.started()) << nes.error();
	EXPECT_EQ(nes.state()->board_variant, 0x10);
	nes.run_cycles(60000);
	EXPECT_EQ(nes.results(0x0300, 16), (std::vector<uint8_t>{ 0, 1, 30, 31, 36, 37, 62, 63, 38, 39, 62, 63, 6, 7,
	                                                          30, 31 }));
}

/* ----- the counters ----- */

// The counter values the hblank hook leaves, polled every 19 cycles from
// the moment the program writes 1 to 0310h until its IRQ handler has run
// (it counts at 0311h); then the count at the IRQ.
struct counter_trace
{
	// Consecutive distinct values only: a value polled several times within one line is stored
	// once. The first is the value found when tracing starts.
	std::vector<uint16_t> values;
	bool                  fired = false;
	// Read after the handler has run, and kept apart from values, which ends with the last count
	// seen before that.
	uint16_t              at_irq = 0;
	// Scanlines passed since the mark at 0310h. They limit the trace for counters that give no
	// IRQ.
	int                   lines = 0;
};

counter_trace trace_counter(nes_run &nes, int max_lines)
{
	counter_trace t;
	// The wait is bounded, so a program that never reaches its mark ends in failed comparisons
	// instead of a hang.
	for (int i = 0; i < 200000 && nes.peek(0x0310) == 0; i++)
		nes.run_cycles(19);
	running_device *ppu = nes.state()->ppu;
	int last = ppu2c0x_current_line(ppu);
	while (t.lines < max_lines)
	{
		// The count is sampled before the machine runs on, so the loaded value is the first entry,
		// as long as no line has stepped it yet. Six polls of 19 cycles make 114, about one
		// scanline, so no step falls between two polls.
		const uint16_t v = nes.state()->IRQ_count;
		if (t.values.empty() || t.values.back() != v)
			t.values.push_back(v);
		nes.run_cycles(19);
		const int line = ppu2c0x_current_line(ppu);
		t.lines += (line - last + 262) % 262;
		last = line;
		if (nes.peek(0x0311) != 0)
		{
			t.fired = true;
			t.at_irq = nes.state()->IRQ_count;
			break;
		}
	}
	return t;
}

// The handler writes no mapper register, so the count and the enable read after the IRQ are what
// the board itself left there.
const char count_irq[] = "nmi:\n\trti\nirq:\n\tinc $0311\n\trti\n";

// Each case loads the counter, writes 1 to 0310h and enables it; the
// values the lines leave up to the IRQ, the count at the IRQ and the
// enable afterwards (the Bandai and FME-7 counters run on, Sunsoft-3 stops).
TEST(NesBandaiSunsoftNamco, CycleCountersStepOneLineOf114)
{
	// Gives steps + 1 values, the start included. From 0100h two steps give 256, 142 and 28; the
	// third line would pass zero. From 1234h, which is 4660, forty steps leave 100, so the 41st
	// line is the one that expires.
	auto down = [](int from, int steps) {
		std::vector<uint16_t> v;
		for (int i = 0; i <= steps; i++)
			v.push_back(uint16_t(from - 114 * i));
		return v;
	};
	struct counter_case
	{
		const char *          what;
		ines_spec             spec;
		std::string           load, enable;
		int                   lines;
		bool                  fires;
		std::vector<uint16_t> values;   // the first ones seen
		uint16_t              at_irq;
		int                   enable_after;
	};
	const std::string fme7_load = fme7(14, 0x00) + fme7(15, 0x01);
	// After 28 the count is expected at FFFFh, not at 28 - 114, and the next line steps on from
	// there to FF8Dh.
	std::vector<uint16_t> wraps = down(0x0100, 2);
	wraps.push_back(0xffff);
	wraps.push_back(0xffff - 114);
	// The Namco counter goes up: 7F00h, 7F72h and 7FE4h, and the next 114 would pass 7FFFh. Its
	// enable shares 5800h with bits 8-14 of the count, so the enabling write FFh must repeat the
	// 7Fh of the load, or it would change the count.
	const counter_case cases[] = {
	    { "Bandai 0100h: the third line, then FF37h", board(16, 8, 8), poke("$800b", 0x00) + poke("$800c", 0x01),
	      poke("$800a", 1), 20, true, down(0x0100, 2), 0xff37, 1 },
	    { "FME-7 81h: the third line, then FFFFh", board(69, 8, 8), fme7_load, fme7(13, 0x81), 20, true,
	      down(0x0100, 2), 0xffff, 0x81 },
	    { "FME-7 01h wraps without an IRQ", board(69, 8, 8), fme7_load, fme7(13, 0x01), 6, false, wraps, 0, 0x01 },
	    { "FME-7 80h alone holds", board(69, 8, 8), fme7_load, fme7(13, 0x80), 6, false, { 0x0100 }, 0, 0x80 },
	    { "Namco 163 7F00h: up, then 0", board(19, 8, 8), poke("$5800", 0x7f) + poke("$5000", 0x00),
	      poke("$5800", 0xff), 20, true, { 0x7f00, 0x7f72, 0x7fe4 }, 0, 0x80 },
	    // D800h between the counter writes resets the toggle: 12h is the
	    // high byte again; C000h acts as C800h
	    { "Sunsoft-3 1234h: the 41st line, then FFFFh stopped", board(67, 8, 8),
	      poke("$c800", 0x77) + poke("$d800", 0) + poke("$c800", 0x12) + poke("$c000", 0x34), poke("$d800", 0x10), 60,
	      true, down(0x1234, 40), 0xffff, 0 },
	};
	for (const counter_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		// Interrupts are opened and the mark is set before the enable. The trace can therefore
		// start on the loaded value, and an IRQ cannot be held back by the CPU's interrupt flag.
		ASSEMBLE_NES(quiet_program(c.load + "\tcli\n" + poke("$0310", 1) + c.enable, count_irq), code);
		nes_run nes(make_ines(c.spec, code));
		ASSERT_TRUE(nes.started()) << nes.error();
		const counter_trace t = trace_counter(nes, c.lines);
		EXPECT_EQ(t.fired, c.fires);
		if (c.fires)
		{
			EXPECT_EQ(t.values, c.values);
			EXPECT_EQ(t.at_irq, c.at_irq);
		}
		else
		{
			// Without an IRQ the trace runs its full number of lines and may hold more values than
			// the case lists, so only the start is compared. The size check must be an ASSERT,
			// because the range built next would otherwise run past the end.
			ASSERT_GE(t.values.size(), c.values.size());
			EXPECT_EQ(std::vector<uint16_t>(t.values.begin(), t.values.begin() + ptrdiff_t(c.values.size())), c.values);
			// A held counter leaves exactly one distinct value; a running one leaves more. The
			// prefix comparison alone would not notice a counter that should hold but moves later.
			EXPECT_EQ(t.values.size() > 1, c.values.size() > 1) << "it runs, or it holds";
		}
		EXPECT_EQ(nes.state()->IRQ_enable, c.enable_after);
	}
}

/* ----- Sunsoft ----- */

TEST(NesBandaiSunsoftNamco, SunsoftWindowsFollowTheirRegisters)
{
	const ines_spec fme = board(69, 16, 16);
	// Bank values wrap at the image size: 25h is bank 5 of 32, CHR 85h is page 5 of 128.
	// Sunsoft-2's 98h splits into PRG 1 from bits 4-6, CHR 8 from bit 7 above bits 0-2, and the
	// high page from bit 3. Sunsoft-1 takes 4 KB banks from the two halves of the byte: F2h puts
	// bank 2, pages 8-11, low and bank 15, pages 60-63, high. Sunsoft-3 and -4 use 2 KB banks, so
	// value 1 shows as pages 2 and 3.
	expect_quiet_cases({
	    { "FME-7 commands 9-11 and 0-7", fme, nullptr,
	      fme7(9, 3) + fme7(10, 4) + fme7(11, 0x25) + fme7(0, 9) + fme7(3, 12) + fme7(7, 0x85) + both,
	      { 3, 4, 5, 31, 9, 1, 2, 12, 4, 5, 6, 5 } },
	    { "FME-7 command 12 = 3: single high", fme, nullptr, fme7(12, 3), {}, HIGH },
	    { "FME-7 command 12 = 1: horizontal", fme, nullptr, fme7(12, 1), {}, H },
	    { "FME-7 C000h-FFFFh only log", fme, nullptr, fme7(9, 3) + poke("$c000", 9) + poke("$e000", 0) + sig,
	      { 3, 1, 30, 31 } },
	    // ROM bank 5 at 6000h, then RAM page 1 (written), $41 keeps it,
	    // page 0 does not hold the byte
	    { "FME-7 command 8", fme, nullptr,
	      fme7(8, 0x05) + "\tlda $6100\n\tsta $0300\n" + fme7(8, 0xc1) + poke("$6100", 0x77) + fme7(8, 0x41) +
	          "\tlda $6100\n\tsta $0301\n" + fme7(8, 0xc0) + "\tlda $6100\n\tsta $0302\n" + fme7(8, 0xc1) +
	          "\tlda $6100\n\tsta $0303\n",
	      { 5, 0x77, 0x00, 0x77 } },
	    { "Sunsoft-2 (89) 98h: PRG 1, CHR 8, single high", board(89, 8, 16), nullptr, poke("$8000", 0x98) + both,
	      { 2, 3, 14, 15, 64, 65, 66, 67, 68, 69, 70, 71 }, HIGH },
	    { "Sunsoft-2 (89) 05h: PRG 0, CHR 5, single low", board(89, 8, 16), nullptr, poke("$c000", 0x05) + both,
	      { 0, 1, 14, 15, 40, 41, 42, 43, 44, 45, 46, 47 }, LOW },
	    { "Sunsoft-2 (93) 50h: PRG 5", board(93, 8, 0), nullptr, poke("$8000", 0x5f) + sig, { 10, 11, 14, 15 } },
	    { "Sunsoft-1 6000h = 31h: 4 KB banks 1 and 3", board(184, 2, 4), nullptr, poke("$6000", 0x31) + chr,
	      { 4, 5, 6, 7, 12, 13, 14, 15 } },
	    { "Sunsoft-1 by name, 7FFFh = 0F2h", board(0, 2, 32), "SUNSOFT-1", poke("$7fff", 0xf2) + chr,
	      { 8, 9, 10, 11, 60, 61, 62, 63 } },
	    { "Sunsoft-3 registers", board(67, 8, 16), nullptr,
	      writes({ { "$8800", 1 }, { "$9800", 2 }, { "$a800", 3 }, { "$bfff", 4 }, { "$f800", 3 }, { "$8000", 7 },
	               { "$e800", 1 } }) + both,
	      { 6, 7, 14, 15, 2, 3, 4, 5, 6, 7, 8, 9 }, H },
	    { "Sunsoft-4 registers", board(68, 8, 16), nullptr,
	      writes({ { "$8000", 1 }, { "$9000", 2 }, { "$a000", 3 }, { "$bfff", 4 }, { "$f000", 2 }, { "$e000", 3 } }) +
	          both,
	      { 4, 5, 14, 15, 2, 3, 4, 5, 6, 7, 8, 9 }, HIGH },
	});
}

TEST(NesBandaiSunsoftNamco, Sunsoft4NameTablesFromChrRom)
{
	// C = 5, D = 6, control 10h: pages 85h, 86h, 85h, 86h, read-only; a
	// page register written with bit 4 clear waits; control 0 returns to
	// console RAM, vertical
	const std::string body = writes({ { "$c000", 5 }, { "$d000", 6 }, { "$e000", 0x10 } }) + "\tNTSIG $0300\n" +
	                         vram_write(0x2000, { 0x11 }) + vram_write(0x2400, { 0x22 }) + "\tNTSIG $0304\n" +
	                         writes({ { "$e000", 0x11 } }) + "\tNTSIG $0308\n" +
	                         writes({ { "$e000", 0x00 }, { "$c000", 0x07 } }) + vram_write(0x2000, { 0x33 }) +
	                         "\tNTSIG $030c\n" + poke("$e000", 0x13) + "\tNTSIG $0310\n";
	// Each NTSIG stores four bytes, one per name table. The low bits of the control pick the
	// arrangement: 10h gives 85 86 85 86, 11h gives 85 85 86 86, and 13h shows the second page
	// everywhere. In the fourth group 33h is the byte just written, and the 0 beside it shows that
	// the earlier 22h did not land in console RAM either.
	expect_quiet_cases({ { "Sunsoft-4", board(68, 8, 32), nullptr, body,
	                       { 0x85, 0x86, 0x85, 0x86, 0x85, 0x86, 0x85, 0x86, 0x85, 0x85, 0x86, 0x86, 0x33, 0, 0x33, 0,
	                         0x86, 0x86, 0x86, 0x86 },
	                       { 0x86, 0x86, 0x86, 0x86 } } });
}

/* ----- Namco 163 ----- */

TEST(NesBandaiSunsoftNamco, Namco163BanksNameTablesAndTimerRegisters)
{
	const ines_spec namco = board(19, 16, 32);
	// Registers lie 800h apart. PRG values wrap at 32 banks, so C4h is bank 4 and 45h is bank 5.
	// In the name table case C800h and D800h both choose console page 1, so 44h written at 2400h
	// also shows at 2C00h, while 55h written to the CHR ROM page leaves its signature 20h in
	// place.
	expect_quiet_cases({
	    { "PRG E000h, E800h, F000h; F800h ignored", namco, nullptr,
	      writes({ { "$e000", 3 }, { "$e800", 0xc4 }, { "$f000", 0x45 }, { "$f800", 9 } }) + sig, { 3, 4, 5, 31 } },
	    { "CHR slots 8000h-BFFFh", namco, nullptr,
	      writes({ { "$8000", 0x20 }, { "$8800", 0x21 }, { "$9000", 0x22 }, { "$9800", 0x23 }, { "$a000", 0xe0 },
	               { "$a800", 0x25 }, { "$b000", 0x26 }, { "$b800", 0xff } }) + chr,
	      { 0x20, 0x21, 0x22, 0x23, 0xe0, 0x25, 0x26, 0xff } },
	    // E1h: console page 1, writable; 20h: CHR page 20h, writes lost
	    { "name tables", namco, nullptr,
	      writes({ { "$c000", 0xe0 }, { "$c800", 0xe1 }, { "$d000", 0x20 }, { "$d800", 0xe1 } }) +
	          vram_write(0x2400, { 0x44 }) + vram_write(0x2800, { 0x55 }) + "\tNTSIG $0300\n",
	      { 0, 0x44, 0x20, 0x44 }, { 0, 1, 0x20, 1 } },
	    // 5800h = FFh reads back 7Fh; 5000h after it keeps bits 8-14;
	    // 5800h = 05h replaces them; 4800h and 4100h read 0
	    { "timer registers", namco, nullptr,
	      poke("$5800", 0xff) + "\tlda $5800\n\tsta $0300\n" + poke("$5800", 0x7f) + poke("$5000", 0x12) +
	          "\tlda $5000\n\tsta $0301\n\tlda $5800\n\tsta $0306\n" + poke("$5800", 0x05) +
	          "\tlda $5800\n\tsta $0302\n\tlda $57ff\n\tsta $0303\n"
	          "\tlda $4800\n\tsta $0304\n\tlda $4100\n\tsta $0305\n",
	      { 0x7f, 0x12, 0x05, 0x12, 0, 0, 0x7f } },
	});
}

/* ----- pages past the image, small images ----- */

TEST(NesBandaiSunsoftNamco, PagesPastTheImageMapInsideIt)
{
	struct page_case { const char *what; ines_spec spec; std::string body; std::vector<uint8_t> expect; };
	// Page numbers are reduced to what the image holds. 8 KB of CHR has 8 pages, so DFh becomes 7;
	// 64 KB has 64, so 9Ah becomes 1Ah; 16 KB has 16, so FFh becomes 15 and 80h becomes 0. The 32
	// KB PRG has four 8 KB banks, so 3Fh is bank 3. The FME-7 bodies end with RAM page 0 back at
	// 6000h, which is the state the pointer checks after the run see.
	const page_case cases[] = {
	    { "Namco 163 page DFh of 8 KB CHR: page 7", board(19, 2, 1), poke("$c000", 0xdf) + "\tNTSIG $0300\n",
	      { 7, 0, 0, 0 } },
	    { "Namco 163 page 9Ah of 64 KB CHR: page 1Ah", board(19, 2, 8), poke("$d800", 0x9a) + "\tNTSIG $0300\n",
	      { 0, 0, 0, 0x1a } },
	    { "Namco 163 without CHR ROM", board(19, 2, 0), poke("$c800", 0x55) + "\tNTSIG $0300\n", { 0, 0, 0, 0 } },
	    { "Sunsoft-4 pages FFh and 80h of 16 KB CHR", board(68, 2, 2),
	      writes({ { "$c000", 0x7f }, { "$d000", 0x00 }, { "$e000", 0x10 } }) + "\tNTSIG $0300\n",
	      { 15, 0, 15, 0 } },
	    { "Sunsoft-4 without CHR ROM", board(68, 2, 0),
	      writes({ { "$c000", 0x7f }, { "$e000", 0x12 } }) + "\tNTSIG $0300\n", { 0, 0, 0, 0 } },
	    // the 64 KB cartridge RAM: page 3Fh is page 7
	    { "FME-7 work-RAM page 3Fh", board(69, 2, 1),
	      fme7(8, 0xc7) + poke("$7fff", 0x99) + fme7(8, 0xff) + "\tlda $7fff\n\tsta $0300\n" + poke("$7ffe", 0x42) +
	          fme7(8, 0xc7) + "\tlda $7ffe\n\tsta $0301\n" + fme7(8, 0xc0),
	      { 0x99, 0x42 } },
	    { "FME-7 ROM bank 3Fh of 32 KB at 6000h", board(69, 2, 1), fme7(8, 0x3f) + "\tlda $6000\n\tsta $0300\n" + fme7(8, 0xc0),
	      { 3 } },
	};
	for (const page_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSEMBLE_NES(quiet_program(c.body), code);
		nes_run nes(make_ines(c.spec, code));
		ASSERT_TRUE(nes.started()) << nes.error();
		nes.run_cycles(60000);
		EXPECT_EQ(nes.results(0x0300, int(c.expect.size())), c.expect);
		nes_state *state = nes.state();
		// Without CHR ROM the limit is one 8 KB unit, so the range below is never empty.
		const size_t chr = c.spec.chr8 ? size_t(c.spec.chr8) * 0x2000 : 0x2000;
		// Reading back the right signature would not prove that the pointers stay inside their
		// memory, so the page addresses themselves are checked. Console RAM pages are passed over,
		// as they do not point into vrom.
		for (const nt_bank &p : state->nt_page)
			if (p.source == NT_SOURCE_CHR_ROM)
			{
				EXPECT_GE(p.access, state->vrom);
				EXPECT_LT(p.access, state->vrom + chr);
			}
		// The same check for the 6000h window: its start must lie within the work RAM, whose size
		// is that of the region "user1".
		EXPECT_GE(state->mid_ram, state->wram);
		EXPECT_LT(state->mid_ram, state->wram + memory_region_size(nes.machine(), "user1"));
	}
}

TEST(NesBandaiSunsoftNamco, SmallImagesLoadWithMaskedBanks)
{
	const std::string sig_chr = "\tSIG $0300\n\tCHRSIG $0304\n";
	// 16 KB of PRG is just two 8 KB banks, so the four windows repeat 0 and 1, and an odd number
	// such as 3Fh gives bank 1. With no CHR ROM the slots show RAM, which reads 0. Sunsoft-3's 2
	// KB bank 5 wraps at the four of an 8 KB image to bank 1, pages 2 and 3 in slots 6 and 7.
	expect_quiet_cases({
	    { "Bandai with 16 KB PRG and no CHR ROM", board(16, 1, 0), nullptr, poke("$8008", 9) + sig_chr,
	      { 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0 } },
	    { "FME-7 with 16 KB PRG and no CHR ROM", board(69, 1, 0), nullptr,
	      fme7(9, 0x3f) + fme7(0, 0xff) + sig_chr, { 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0 } },
	    { "Sunsoft-2 (89) with 16 KB and 8 KB", board(89, 1, 1), nullptr, poke("$8000", 0xff) + sig_chr,
	      { 0, 1, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7 } },
	    { "Sunsoft-1 without CHR ROM", board(184, 1, 0), nullptr, poke("$6000", 0xff) + sig_chr,
	      { 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0 } },
	    { "Sunsoft-3 with 16 KB", board(67, 1, 1), nullptr, poke("$f800", 7) + poke("$b800", 5) + sig_chr,
	      { 0, 1, 0, 1, 0, 1, 2, 3, 4, 5, 2, 3 } },
	    { "Namco 163 with 16 KB and no CHR ROM", board(19, 1, 0), nullptr,
	      poke("$e000", 0x3f) + poke("$8000", 0x7f) + sig_chr, { 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0 } },
	});
	// a 16 KB PRG chunk for the 512 KB FCG board: its reset maps the
	// board's erased last bank, and every window stays in the image
	std::vector<uint8_t> v = unif_header();
	const char name[] = "BANDAI-FCG-2";
	// sizeof counts the terminating zero, so the MAPR chunk holds a complete C string.
	chunk(v, "MAPR", std::vector<uint8_t>(name, name + sizeof(name)));
	chunk(v, "PRG0", std::vector<uint8_t>(0x4000, 0x40));
	nes_run nes(v, "nes", "cart", "short.unf");
	ASSERT_TRUE(nes.started()) << nes.error();
	// A twentieth of a second, about three frames. The image holds only the filler byte, so the
	// CPU runs no real program; what matters is that the machine survives it.
	nes.run_cycles(1789772 / 20);
	EXPECT_EQ(nes.peek(0xe000), 0x00);
	// The registers are written straight through the CPU's address space, as there is no program
	// to do it. FFh picks a bank the 16 KB chunk does not fill, which reads 0, and 00h returns to
	// the filler 40h.
	memory_write_byte_8le(nes.space(), 0x8008, 0xff);
	EXPECT_EQ(nes.peek(0x8000), 0x00);
	memory_write_byte_8le(nes.space(), 0x8008, 0x00);
	EXPECT_EQ(nes.peek(0x8000), 0x40);
}

TEST(NesBandaiSunsoftNamco, UnifBoardOfNoEntryIsRefused)
{
	ASSEMBLE_NES(program(""), code);
	// The code never runs. A valid program is assembled so that the board name is the only reason
	// for the load to fail.
	nes_run nes(make_unif("SUNSOFT-6", 2, 1, code), "nes", "cart", "cart.unf");
	EXPECT_FALSE(nes.started());
	EXPECT_NE(nes.error().find("Unsupported UNIF board SUNSOFT-6."), std::string::npos) << nes.error();
}

/* ----- the LZ93D50's EEPROM ----- */

// Bit-banged two-wire routines on register 0Dh (bit 5 SCL, bit 6 SDA,
// bit 7 SDA released); bytes go most significant bit first on the 24C02,
// least significant first on the 24C01.
std::string i2c_routines(bool lsb_first)
{
	// Each shift moves the next bit out into the carry, or the received bit in from it, through
	// 00h. Changing the shift instruction is all the two bit orders need.
	const std::string shift_out = lsb_first ? "lsr $00" : "asl $00";
	const std::string shift_in = lsb_first ? "ror $00" : "rol $00";
	// SDA may change only while SCL is low, except for the conditions that frame a transfer:
	// i2c_start drops SDA with SCL high (60h, then 20h) and i2c_stop raises it (20h, then 60h).
	// Sending therefore sets the bit, raises SCL with ora #$20 and lowers it with and #$40, which
	// keeps the data. On receiving, cmp #$10 sets the carry when the line read from 6000h is high,
	// and the shift takes it in. X counts the bits, and i2c_clock_in must leave X and Y alone.
	return R"(
i2c_start:
	lda #$40
	sta $800d
	lda #$60
	sta $800d
	lda #$20
	sta $800d
	lda #$00
	sta $800d
	rts
i2c_stop:
	lda #$00
	sta $800d
	lda #$20
	sta $800d
	lda #$60
	sta $800d
	rts
; A out; the acknowledge bit (0 = acknowledged) into 01h
i2c_send:
	sta $00
	ldx #8
send_bit:
	)" + shift_out + R"(
	lda #0
	bcc send_zero
	lda #$40
send_zero:
	sta $800d
	ora #$20
	sta $800d
	and #$40
	sta $800d
	dex
	bne send_bit
	jsr i2c_clock_in
	sta $01
	lda #$80
	sta $800d
	rts
; one clock with SDA released; the line (bit 4) into A
i2c_clock_in:
	lda #$80
	sta $800d
	lda #$a0
	sta $800d
	lda $6000
	and #$10
	rts
; a byte into A; Y = 0 acknowledges it, Y = 1 ends the read
i2c_recv:
	ldx #8
recv_bit:
	jsr i2c_clock_in
	cmp #$10
	)" + shift_in + R"(
	dex
	bne recv_bit
	lda #$80
	sta $800d
	lda #$00
	cpy #0
	beq recv_ack
	lda #$40
recv_ack:
	sta $800d
	ora #$20
	sta $800d
	and #$40
	sta $800d
	lda $00
	rts
)";
}

// Writes 4 bytes (A5h, 5Ah, 3Ch, C3h + the run's mark) from word 10h, or
// reads them back to 0300h-0303h; the acknowledges OR into 0304h.
std::string eeprom_program(bool small, bool write)
{
	// 0304h gathers the acknowledge bits and starts at 0. Any byte the chip does not acknowledge
	// leaves 10h in it for good, so one check at the end covers the whole transfer.
	std::string body = "\tlda #0\n\tsta $0304\n";
	auto send = [](int v) { return "\tlda #" + std::to_string(v) + "\n\tjsr i2c_send\n\tlda $01\n\tora $0304\n\tsta $0304\n"; };
	body += "\tjsr i2c_start\n";
	// The 24C01 gets one byte holding the word address with the direction in bit 7: 10h writes and
	// 90h reads from word 10h. The 24C02 first wants its device address A0h and then the word
	// address in a byte of its own.
	if (small)
		body += send(write ? 0x10 : 0x90);
	else
		body += send(0xa0) + send(0x10);
	if (write)
	{
		for (int v : { 0xa5, 0x5a, 0x3c, 0xc3 })
			body += send(v);
		body += "\tjsr i2c_stop\n";
	}
	else
	{
		// The 24C02 took the word address in write mode. A second start and A1h switch it to
		// reading with that address kept.
		if (!small)
			body += "\tjsr i2c_start\n" + send(0xa1);
		// The first three bytes are acknowledged, which asks the chip for the next one. The fourth
		// is not, which ends the read and frees SDA for the stop condition.
		for (int i = 0; i < 4; i++)
			body += "\tldy #" + std::to_string(i == 3 ? 1 : 0) + "\n\tjsr i2c_recv\n\tsta $030" + std::to_string(i) + "\n";
		body += "\tjsr i2c_stop\n";
	}
	// The routines are placed inside the body, so the code must jump over them. 0305h is set
	// before that as the sign that the transfer got to its end.
	body += "\tlda #1\n\tsta $0305\n\tjmp finished\n" + i2c_routines(small) + "finished:\n";
	return quiet_program(body);
}

TEST(NesBandaiSunsoftNamco, Lz93d50EepromKeepsItsBytesInTheBatteryFile)
{
	struct eeprom_case { const char *what; int mapper; const char *unif; int size; };
	const eeprom_case cases[] = { { "mapper 16: 24C02", 16, nullptr, 256 }, { "mapper 159: 24C01", 159, nullptr, 128 },
		                          { "UNIF +24C01", 0, "BANDAI-LZ93D50+24C01", 128 } };
	for (const eeprom_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		// One directory per case, shared by its two runs. The write run therefore starts from a
		// blank chip, and the read run can know the bytes only through the battery file.
		temp_dir nv("nesnv");
		const char *name = c.unif ? "cart.unf" : "cart.nes";
		for (bool write : { true, false })
		{
			ASSEMBLE_NES(eeprom_program(c.size == 128, write), code);
			const std::vector<uint8_t> image =
			    c.unif ? make_unif(c.unif, 32, 32, code) : make_ines(board(c.mapper, 8, 8), code);
			nes_run nes(image, "nes", "cart", name, { { "nvram_directory", nv.path() } });
			ASSERT_TRUE(nes.started()) << nes.error();
			ASSERT_NE(nes.state()->eeprom, nullptr);
			EXPECT_EQ(nes.state()->eeprom->data.size(), size_t(c.size));
			nes.run_cycles(200000);
			// Checked first and with ASSERT: a program still running would leave 0304h and the
			// data half done, and the later checks would mislead.
			ASSERT_EQ(nes.peek(0x0305), 1) << "the program finished";
			EXPECT_EQ(nes.peek(0x0304), 0) << "every byte acknowledged";
			if (write)
			{
				EXPECT_EQ(nes.state()->eeprom->data[0x10], 0xa5);
				EXPECT_EQ(nes.state()->eeprom->data[0x13], 0xc3);
				// The word after the four written ones is still FFh, so the write stopped where it
				// should.
				EXPECT_EQ(nes.state()->eeprom->data[0x14], 0xff) << "a blank chip";
			}
			else
			{
				EXPECT_EQ(nes.results(0x0300, 4), (std::vector<uint8_t>{ 0xa5, 0x5a, 0x3c, 0xc3 }));
			}
		}
		// Both machines are gone by now, each destroyed at the end of its pass, and the file is
		// read from outside. It must hold exactly the chip's bytes, with no header, so word 11h is
		// found at offset 11h.
		std::ifstream in(nv.path() + "/nes/cart.nv", std::ios::binary);
		const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		ASSERT_EQ(file.size(), size_t(c.size));
		EXPECT_EQ(file[0x11], 0x5a);
	}
	// without an EEPROM, 0Dh only logs
	ASSEMBLE_NES(quiet_program(poke("$800d", 0x60)), code);
	nes_run nes(make_ines(board(157, 8, 8), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	EXPECT_EQ(nes.state()->eeprom, nullptr);
	nes.run_cycles(30000);
	EXPECT_NE(nes.log().find("** uncaught mapper 16 write, offset: 000d, data: 60"), std::string::npos);
}

/* ----- through the runner ----- */

// Cartridges that check their counters themselves and report at 6000h:
// past the first frame, the IRQ must come within 24 lines of the enable
// (status 0), else 1.
TEST(NesBandaiSunsoftNamco, RunnerPassesCartridgesThatCheckTheirCounters)
{
	// One pass of the loop takes 11 cycles, and X gives 256 passes: 2816 cycles, or between 24 and
	// 25 lines. On a timeout the program reports 1 and stays in its own loop, so the frame's
	// closing status 0 is reached only through fired:.
	const std::string wait = "\tldx #0\nwait:\n\tlda $0311\n\tbne fired\n\tinx\n\tbne wait\n"
	                         "\tlda #1\n\tsta $6000\nstop:\n\tjmp stop\nfired:\n";
	struct runner_case { const char *what; ines_spec spec; std::string body; std::string irq; };
	// FME-7 counts 0800h, 2048 cycles, so its IRQ is due after 18 lines, inside the limit. The
	// Namco handler saves A, because it interrupts a loop that is testing A, and stores what 5800h
	// reads at 0312h. Anything but 0 there, or a wrong value read back before the wait, gives
	// status 2.
	const runner_case cases[] = {
	    { "FME-7", board(69, 8, 8), fme7(14, 0x00) + fme7(15, 0x08) + "\tcli\n" + fme7(13, 0x81) + wait,
	      "\tinc $0311\n\trti\n" },
	    // 5800h reads 7Fh of FFh; at the IRQ the count has gone to 0
	    { "Namco 163", board(19, 8, 8),
	      poke("$5000", 0x00) + poke("$5800", 0x7e) + "\tcli\n" + poke("$5800", 0xff) +
	          "\tlda $5800\n\tand #$fe\n\tcmp #$7e\n\tbne bad\n" + wait +
	          "\tlda $0312\n\tbeq ok\nbad:\n\tlda #2\n\tsta $6000\nhalt:\n\tjmp halt\nok:\n",
	      "\tpha\n\tlda $5800\n\tsta $0312\n\tpla\n\tinc $0311\n\trti\n" },
	};
	for (const runner_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		// The two VWAITs lie before the body, so the counter is not armed during start-up.
		ASSEMBLE_NES(program("\tVWAIT\n\tVWAIT\n" + c.body, "nmi:\n\trti\nirq:\n" + c.irq), code);
		temp_dir dir("nesrun");
		const std::vector<uint8_t> image = make_ines(c.spec, code);
		dir.write("t.nes", std::string(image.begin(), image.end()));
		// The path is quoted against spaces, and the output is dropped: the exit status alone
		// carries the verdict.
		const int status = std::system(("'" NESRUN_PATH "' '" + dir.path() + "/t.nes' >/dev/null 2>&1").c_str());
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
	}
}

/* ----- the picture ----- */

TEST(NesBandaiSunsoftNamco, Sunsoft4NameTableInChrRomIsOnTheScreen)
{
	// pattern page 0 holds four tiles, CHR page 81h the name table (tile
	// numbers and attributes); the program only strobes the pads and sets
	// the palette and the registers
	const std::string body = std::string(pad_strobe) + "\tVWAIT\n" +
	                         vram_write(0x3f00, { 0x0f, 0x16, 0x2a, 0x30, 0x0f, 0x01, 0x11, 0x21, 0x0f, 0x06, 0x17,
	                                              0x28, 0x0f, 0x09, 0x19, 0x39 }) +
	                         writes({ { "$8000", 0 }, { "$c000", 1 }, { "$d000", 2 }, { "$e000", 0x12 } }) +
	                         show_unscrolled(0x0a) + "\tVWAIT\n\tVWAIT\n\tVWAIT\n";
	ASSEMBLE_NES(program(body), code);
	std::vector<uint8_t> image = make_ines(board(68, 2, 32), code);
	// CHR data follows the 16-byte header and two PRG units of 16 KB, 8000h bytes. The image is
	// patched after assembly, and the same bytes later serve as the reference for the picture.
	uint8_t *chr = image.data() + 16 + 0x8000;
	for (int t = 0; t < 4; t++)
		for (int r = 0; r < 8; r++)
		{
			// Bit 0 of the tile number chooses the pattern of the low plane and bit 1 that of the
			// high plane, so the four tiles all differ.
			chr[t * 16 + r] = uint8_t((t & 1) ? 0xf0 ^ (r * 17) : 0x3c + r);
			chr[t * 16 + 8 + r] = uint8_t((t & 2) ? 0xaa >> (r & 1) : r * 29);
		}
	// Register value 1 selects page 81h, as the upper half of the 256 KB of CHR supplies the name
	// tables. Control 12h shows that one page in all four places.
	uint8_t *names = chr + 0x81 * 0x400;
	for (int i = 0; i < 960; i++)
		names[i] = uint8_t((i * 7 + i / 32) & 3);
	for (int i = 960; i < 1024; i++)
		names[i] = uint8_t(i * 37);
	temp_dir dir("nespic");
	dir.write("t.nes", std::string(image.begin(), image.end()));
	const std::string command = "'" NESRUN_PATH "' -png '" + dir.path() + "/last.png' '" + dir.path() + "/t.nes' >/dev/null 2>&1";
	const int status = std::system(command.c_str());
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
	int width = 0;
	std::vector<uint32_t> png = read_png_pixels(dir.path() + "/last.png", &width);
	// An ASSERT, because the loop below indexes the pixels without any further check.
	ASSERT_EQ(png.size(), 256u * 240u);
	// The same sixteen values that the program writes to 3F00h; the two lists must be kept equal.
	const uint8_t palette[16] = { 0x0f, 0x16, 0x2a, 0x30, 0x0f, 0x01, 0x11, 0x21, 0x0f, 0x06, 0x17, 0x28, 0x0f, 0x09,
		                          0x19, 0x39 };
	int wrong = 0;
	for (int y = 0; y < 240; y++)
		for (int x = 0; x < 256; x++)
		{
			// Each pixel is worked out afresh from the CHR bytes, unscrolled: name table entry,
			// then the two pattern planes, then the attribute.
			const int tile = names[(y / 8) * 32 + x / 8];
			const int lo = chr[tile * 16 + (y & 7)], hi = chr[tile * 16 + 8 + (y & 7)];
			const int value = ((lo >> (7 - (x & 7))) & 1) | (((hi >> (7 - (x & 7))) & 1) << 1);
			const int attr = names[960 + (y / 32) * 8 + x / 32];
			// An attribute byte covers 32 x 32 pixels, two bits for each 16 x 16 quarter. Pixel
			// (16, 0) shifts by 2, (0, 16) by 4 and (16, 16) by 6.
			const int p = (attr >> ((((y / 16) & 1) << 2) | (((x / 16) & 1) << 1))) & 3;
			// Colour 0 of any palette shows the common backdrop, entry 0, so the attribute counts
			// only for values 1 to 3.
			const uint32_t want = ppu2c0x_composite_rgb(value == 0 ? palette[0] : palette[4 * p + value]);
			// The mask drops the top byte of the PNG pixel. Every wrong pixel is counted, but only
			// the first eight are listed.
			if ((png[size_t(y) * 256 + size_t(x)] & 0xffffff) != want && wrong++ < 8)
				ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
		}
	EXPECT_EQ(wrong, 0);
}

/* ----- save states mid-count ----- */

// A program whose counter IRQ re-arms itself and counts at 0400h, while
// the NMI switches banks and scrolls.
std::string counting_program(int mapper)
{
	std::string arm, irq, bank;
	if (mapper == 69)
	{
		// the IRQ flips the 6000h window between RAM pages 0 and 1, whose
		// 7000h the main loop adds up
		arm = fme7(8, 0xc1) + poke("$7000", 0x5a) + fme7(8, 0xc0) + fme7(14, 0x40) + fme7(15, 0x1f) + fme7(13, 0x81);
		irq = "\tpha\n\tinc $0400\n" + fme7(15, 0x1f) +
		      "\tlda #8\n\tsta $8000\n\tlda $0400\n\tand #1\n\tora #$c0\n\tsta $a000\n\tpla\n\trti\n";
		// The NMI's frame count at 10h goes to command 9, a PRG window, and to command 1, a CHR
		// slot, so the banks differ from frame to frame.
		bank = "\tlda #9\n\tsta $8000\n\tlda $10\n\tsta $a000\n\tlda #1\n\tsta $8000\n\tlda $10\n\tsta $a000\n";
	}
	else
	{
		// The write to 5800h enables the counter and sets its upper bits at once: 6040h, which
		// leaves about 8100 cycles, some 71 lines, up to 7FFFh.
		arm = poke("$5000", 0x40) + poke("$5800", 0xe0);
		irq = "\tpha\n\tinc $0400\n" + poke("$5800", 0xe0) + "\tpla\n\trti\n";
		// The frame count selects a PRG bank and a CHR page, and its lowest bit moves the second
		// name table between console pages 0 and 1.
		bank = "\tlda $10\n\tsta $e000\n\tsta $8800\n\tand #1\n\tora #$e0\n\tsta $c800\n";
	}
	// The main loop writes the IRQ count into a ring of 256 bytes at 0300h, indexed by 12h, and
	// keeps a running sum of 7000h at 14h. RAM thus records when the IRQs came, and a restored
	// state that runs on differently leaves different bytes.
	const std::string body = "\tVWAIT\n" + vram_write(0x3f00, { 0x0f, 0x16, 0x27, 0x30 }) + arm +
	                         "\tcli\n\tlda #$80\n\tsta $2000\n\tlda #$1e\n\tsta $2001\n\tlda #0\n\tsta $6000\n"
	                         "spin:\n\tinc $12\n\tldx $12\n\tlda $0400\n\tsta $0300,x\n\tlda $7000\n\tclc\n\tadc $14\n\tsta $14\n"
	                         "\tjmp spin\n";
	// Reading 2002h in the NMI resets the scroll toggle, so the two writes to 2005h are taken as
	// horizontal and then vertical.
	const std::string handlers = "nmi:\n\tpha\n\tinc $10\n\tbit $2002\n\tlda $10\n\tsta $2005\n\tsta $2005\n" + bank +
	                             "\tpla\n\trti\nirq:\n" + irq;
	return program(body, handlers);
}

TEST(NesBandaiSunsoftNamco, Fme7AndNamco163RoundTripMidCount)
{
	for (int mapper : { 69, 19 })
	{
		SCOPED_TRACE(mapper);
		ASSEMBLE_NES(counting_program(mapper), code);
		nes_run nes(make_ines(board(mapper, 8, 16), code));
		ASSERT_TRUE(nes.started()) << nes.error();
		// The two checks that follow make sure the round trip had something to lose: IRQs had come
		// repeatedly, and the count stood at a value other than 0.
		expect_nes_round_trip(nes, true);
		EXPECT_GT(nes.peek(0x0400), 10) << "the counter's IRQ ran";
		EXPECT_NE(nes.state()->IRQ_count, 0);
	}
}

} // anonymous namespace
