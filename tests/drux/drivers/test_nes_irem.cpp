// test_nes_irem.cpp - the Irem, Taito, Jaleco, Namco 34xx and Tengen
// boards of the NES, on cartridges of our own assembled with ca65 at test
// time: reset banking of every mapper number and board name, the
// registers' windows, the IRQ counters' timing, save states mid-count,
// and images smaller than the boards' banks.
#include "nestest.h"

#include "drux/machine/nes_mmc.h"
#include "outside_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

// SIG leaves four bytes, one per 8 KB PRG window, and CHRSIG eight, one per 1 KB CHR window. A
// CHRSIG that follows sig therefore has to go to 6014h, while chr is for programs that report CHR
// alone at 6010h.
const std::string sig = "\tSIG $6010\n", chr = "\tCHRSIG $6010\n";

// The machine's windows all lie inside their regions.
void expect_windows_inside(nes_run &nes)
{
	running_machine *machine = nes.machine();
	nes_state *state = nes.state();
	const uint32_t prg = memory_region_size(machine, "maincpu");
	// Offsets count bytes, so the whole 8 KB window has to fit: with a 16 KB PRG (4000h) the
	// highest offset that passes is 2000h.
	for (int w = 0; w < 4; w++)
		EXPECT_LE(uint32_t(state->prg_offset[w]) + 0x2000, prg) << "PRG window " << w;
	for (int w = 0; w < 8; w++)
	{
		// An origin only has meaning within its own region, so the bound follows the window's
		// source: gfx2 for CHR RAM, gfx1 for CHR ROM.
		const bool ram = state->chr_map[w].source == CHR_SOURCE_RAM;
		const uint32_t size = memory_region_size(machine, ram ? "gfx2" : "gfx1");
		EXPECT_LE(uint32_t(state->chr_map[w].origin) + 0x400, size) << "CHR window " << w;
	}
	for (int t = 0; t < 4; t++)
	{
		const nt_bank &p = state->nt_page[t];
		// Pages from other sources belong to neither region and get a null name, which skips the
		// check below.
		const char *region = p.source == NT_SOURCE_CHR_ROM ? "gfx1" : p.source == NT_SOURCE_CIRAM ? "gfx3" : nullptr;
		if (region != nullptr)
		{
			EXPECT_LE(uint32_t(p.origin) + 0x400, memory_region_size(machine, region)) << "name table " << t;
		}
	}
}

/* ----- the tables ----- */

// 8 KB banks at 8000h-E000h right after reset on an image of 'banks' 8 KB
// PRG banks.
std::vector<uint8_t> reset_prg(int mapper, int banks)
{
	// Banks are counted in 8 KB units, so callers double a count of 16 KB chunks first: 8 chunks
	// are 16 banks and last is 15.
	const uint8_t last = uint8_t(banks - 1);
	switch (mapper)
	{
		// The last 16 KB shows in both halves: 14, 15, 14, 15 on 16 banks.
		case 64: case 97: case 158: return { uint8_t(last - 1), last, uint8_t(last - 1), last };
		// Bank numbers 12 to 15 are fixed here and do not follow the image's end; a smaller image
		// wraps them, so 8 banks give 4, 5, 6, 7.
		case 88: return { uint8_t(12 % banks), uint8_t(13 % banks), uint8_t(14 % banks), uint8_t(15 % banks) };
		// The last four banks in order, which is 12 to 15 on 16 banks.
		case 154: return { uint8_t(last - 3), uint8_t(last - 2), uint8_t(last - 1), last };
		// The usual layout is the first 16 KB low and the last 16 KB high: 0, 1, 14, 15 on 16
		// banks.
		default: return { 0, 1, uint8_t(last - 1), last };
	}
}

// Both the reset test and the small-image test walk this list. A number added here also needs its
// own case in reset_prg unless the default layout fits it.
const int board_mappers[] = { 32, 65, 78, 97, 33, 207, 152, 72, 92, 76, 88, 95, 154, 80, 82, 18, 64, 158 };

// The number serves twice: its mapper entry must be the very one the UNIF name resolves to, and it
// picks the reset_prg layout expected of the board.
const std::pair<const char *, int> board_names[] = {
	{ "IREM-G101", 32 },      { "IREM-G101-A", 32 },    { "IREM-G101-B", 32 },    { "IREM-HOLYDIVER", 78 },
	{ "JALECO-JF-16", 78 },   { "TAITO-TC0190FMC", 33 }, { "JALECO-JF-17", 72 },  { "JALECO-JF-26", 72 },
	{ "JALECO-JF-28", 72 },   { "JALECO-JF-19", 92 },   { "JALECO-JF-21", 92 },   { "NAMCOT-3433", 88 },
	{ "NAMCOT-3443", 88 },    { "NAMCOT-3425", 95 },    { "NAMCOT-3446", 76 },    { "TAITO-X1-005", 80 },
	{ "TAITO-X1-017", 82 },   { "JALECO-JF-23", 18 },   { "JALECO-JF-24", 18 },   { "JALECO-JF-25", 18 },
	{ "JALECO-JF-27", 18 },   { "JALECO-JF-29", 18 },   { "JALECO-JF-30", 18 },   { "JALECO-JF-31", 18 },
	{ "JALECO-JF-32", 18 },   { "JALECO-JF-33", 18 },   { "JALECO-JF-34", 18 },   { "JALECO-JF-35", 18 },
	{ "JALECO-JF-36", 18 },   { "JALECO-JF-37", 18 },   { "JALECO-JF-38", 18 },   { "JALECO-JF-40", 18 },
	{ "JALECO-JF-41", 18 },   { "TENGEN-800032", 64 },  { "TENGEN-800037", 158 },
};

// The reset banking of 'image': PRG and CHR signatures into console RAM
// (the X1 boards decode all of 6000h-7FFFh), no complaint in the log.
void expect_reset_banking(const std::vector<uint8_t> &image, const char *name, const std::vector<uint8_t> &prg)
{
	nes_run nes(image, "nes", "cart", name);
	ASSERT_TRUE(nes.started()) << nes.error();
	EXPECT_EQ(nes.log().find("not yet supported"), std::string::npos) << nes.log();
	// A fixed run stands in for waiting on the status byte at 6000h, because boards that decode
	// that area give the program nowhere to report.
	nes.run_cycles(30000);
	std::vector<uint8_t> expect = prg;
	// At reset the eight CHR windows show pages 0 to 7 on each board tested, so only the PRG part
	// varies and comes from the caller.
	for (int p = 0; p < 8; p++)
		expect.push_back(uint8_t(p));
	// The 12 bytes are SIG's four at 0300h followed by CHRSIG's eight at 0304h.
	EXPECT_EQ(nes.results(0x0300, 12), expect);
	expect_windows_inside(nes);
}

TEST(NesIremTaitoBoards, EveryMapperAndBoardNameLoadsWithItsResetBanking)
{
	// One assembled program serves every image below; only the header and the sizes around it
	// change.
	ASSEMBLE_NES(program("\tSIG $0300\n\tCHRSIG $0304\n"), code);
	for (int m : board_mappers)
	{
		SCOPED_TRACE("mapper " + std::to_string(m));
		// This has to be an ASSERT, since the next line dereferences the entry.
		ASSERT_NE(nes_mapper_lookup(m), nullptr);
		EXPECT_TRUE(nes_mapper_lookup(m)->built);
		// Eight 16 KB PRG chunks make the 16 banks of 8 KB passed to reset_prg.
		expect_reset_banking(make_ines(board(m, 8, 16), code), "cart.nes", reset_prg(m, 16));
	}
	for (const auto &b : board_names)
	{
		SCOPED_TRACE(b.first);
		const unif_board *entry = nes_unif_board_lookup(b.first);
		ASSERT_NE(entry, nullptr);
		// Comparing the pointers proves that the name shares the mapper's own entry and not merely
		// one that behaves alike.
		EXPECT_EQ(nes_unif_handlers(entry), nes_mapper_lookup(b.second));
		// at the board's full size from the table
		expect_reset_banking(make_unif(b.first, entry->prg_chunks, entry->chr_chunks, code), "cart.unf",
		                     reset_prg(b.second, entry->prg_chunks * 2));
	}
}

/* ----- registers ----- */

TEST(NesIremTaitoBoards, WindowsFollowTheRegisters)
{
	// Four bytes past sig, so a program can take a snapshot, write more registers and take
	// another, with both compared as one run of eight bytes.
	const std::string sig2 = "\tSIG $6014\n";
	// Expected bytes are the numbers of the 8 KB PRG and 1 KB CHR banks seen, so larger banks
	// appear as runs: 16 KB PRG bank n as 2n, 2n + 1 and 8 KB CHR page n as 8n to 8n + 7. On
	// mapper 78, 05h gives PRG 10, 11, and 38h gives CHR page 3, 24 to 31, with PRG back at 0, 1.
	// Split registers join nibbles: on the SS88006, 5 at 8000h and 12h at 8001h make 25h, the
	// upper nibble of the second byte being dropped.
	const vrc_case cases[] = {
		// Irem G-101: 9000h bit 1 moves the 8000h register to C000h
		{ "G-101 9000h = 02h, 8000h = 5, then 9000h = 0, 8000h = 3", board(32, 8, 16), nullptr,
		  poke("$9000", 2) + poke("$8000", 5) + sig + poke("$9000", 0) + poke("$8000", 3) + poke("$a000", 7) + sig2,
		  { 0, 1, 5, 15, 3, 7, 5, 15 }, V },
		{ "G-101 B003h and 9000h bit 0", board(32, 8, 16), nullptr, poke("$b003", 0x29) + poke("$9001", 1) + chr,
		  { 0, 1, 2, 0x29, 4, 5, 6, 7 }, H },
		{ "UNIF IREM-G101-A", board(0, 32, 32), "IREM-G101-A", poke("$8000", 40) + sig, { 40, 1, 62, 63 } },
		// H3001: exact addresses
		{ "H3001 banks and horizontal", board(65, 8, 16), nullptr,
		  poke("$8000", 3) + poke("$a000", 4) + poke("$c000", 5) + poke("$b005", 9) + poke("$9001", 0x80) + sig +
		      "\tCHRSIG $6014\n",
		  { 3, 4, 5, 15, 0, 1, 2, 3, 4, 9, 6, 7 }, H },
		{ "H3001 8001h and C001h are ignored", board(65, 8, 16), nullptr, poke("$8001", 3) + poke("$c001", 4) + sig,
		  { 0, 1, 14, 15 }, V },
		// Holy Diver, variant 0
		{ "mapper 78 05h then 38h: CHR 3, PRG 0, vertical", board(78, 8, 16), nullptr,
		  poke("$8000", 0x05) + sig + poke("$8000", 0x38) + sig2 + "\tCHRSIG $6018\n",
		  { 10, 11, 14, 15, 0, 1, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31 }, V },
		{ "UNIF JALECO-JF-16 as mapper 78", board(0, 32, 32), "JALECO-JF-16", poke("$8000", 0x13) + sig,
		  { 6, 7, 62, 63 }, H },
		// Kaiketsu: C000h-FFFFh ignored
		{ "mapper 97 83h, then C000h = 1", board(97, 8, 16), nullptr,
		  poke("$8000", 0x83) + sig + poke("$c000", 0x01) + sig2, { 14, 15, 6, 7, 14, 15, 6, 7 }, V },
		// Taito TC0190FMC
		{ "mapper 33 8000h = 45h: horizontal, PRG 5; CHR registers", board(33, 8, 16), nullptr,
		  poke("$8000", 0x45) + poke("$8001", 6) + poke("$8002", 3) + poke("$8003", 1) + poke("$a002", 0x11) + sig +
		      "\tCHRSIG $6014\n",
		  { 5, 6, 14, 15, 6, 7, 2, 3, 4, 5, 0x11, 7 }, H },
		{ "mapper 33 C000h is ignored", board(33, 8, 16), nullptr, poke("$c000", 0x47) + sig, { 0, 1, 14, 15 }, V },
		// Taito 74161/161
		{ "mapper 152 A3h: single high, PRG 2, CHR 3", board(152, 8, 4), nullptr, poke("$8000", 0xa3) + sig + "\tCHRSIG $6014\n",
		  { 4, 5, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31 }, HIGH },
		// Jaleco 74161/32
		{ "mapper 72 C5h both, then 05h nothing", board(72, 8, 16), nullptr,
		  poke("$8000", 0xc5) + poke("$8000", 0x05) + sig + "\tCHRSIG $6014\n",
		  { 10, 11, 14, 15, 40, 41, 42, 43, 44, 45, 46, 47 } },
		{ "mapper 72 40h: CHR only", board(72, 8, 16), nullptr, poke("$8000", 0x42) + sig + "\tCHRSIG $6014\n",
		  { 0, 1, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23 } },
		{ "mapper 92 83h: PRG 3 at C000h", board(92, 8, 16), nullptr, poke("$8000", 0x83) + sig, { 0, 1, 6, 7 } },
		{ "UNIF JALECO-JF-21 as mapper 92", board(0, 32, 32), "JALECO-JF-21", poke("$8000", 0xca) + sig + "\tCHRSIG $6014\n",
		  { 0, 1, 20, 21, 80, 81, 82, 83, 84, 85, 86, 87 } },
		// Namco 34xx
		{ "mapper 88 command 2 with 05h: bank 45h at 1000h", board(88, 8, 32), nullptr,
		  poke("$8000", 2) + poke("$8001", 5) + poke("$8000", 0) + poke("$8001", 0x0b) + poke("$8000", 6) +
		      poke("$8001", 3) + poke("$8000", 0x0f) + poke("$8001", 9) + sig + "\tCHRSIG $6014\n",
		  { 3, 9, 14, 15, 10, 11, 2, 3, 0x45, 5, 6, 7 } },
		{ "mapper 154 even 46h: command 6 and single high", board(154, 8, 16), nullptr,
		  poke("$8000", 0x46) + poke("$8001", 4) + sig, { 4, 13, 14, 15 }, HIGH },
		{ "mapper 154 even 06h: single low", board(154, 8, 16), nullptr, poke("$8000", 0x46) + poke("$8000", 0x06),
		  {}, LOW },
		{ "mapper 95 commands 2 = 21h and 3 = 0: name tables 1, 0, 0, 0", board(95, 8, 16), nullptr,
		  poke("$8000", 2) + poke("$8001", 0x21) + poke("$8000", 3) + poke("$8001", 0) + chr,
		  { 0, 1, 2, 3, 1, 0, 6, 7 }, { 1, 0, 0, 0 } },
		{ "mapper 95 command 82h: horizontal", board(95, 8, 16), nullptr,
		  poke("$8000", 2) + poke("$8001", 0x21) + poke("$8000", 0x82) + poke("$8001", 0x21), {}, H },
		{ "mapper 95 command byte 0 maps windows 0-1, 01h windows 2-3", board(95, 8, 16), nullptr,
		  poke("$8000", 0) + poke("$8001", 0x46) + poke("$8000", 1) + poke("$8001", 0x0a) + poke("$8000", 7) +
		      poke("$8001", 0x25) + sig + "\tCHRSIG $6014\n",
		  { 0, 5, 14, 15, 6, 7, 10, 11, 4, 5, 6, 7 } },
		{ "mapper 76 8000h = 46h, 8001h = 3: bank 3 at C000h", board(76, 8, 16), nullptr,
		  poke("$8000", 0x46) + poke("$8001", 3) + poke("$8000", 3) + poke("$8001", 9) + sig + "\tCHRSIG $6014\n",
		  { 0, 1, 3, 15, 0, 1, 18, 19, 4, 5, 6, 7 }, V },
		{ "mapper 76 A000h = 1: horizontal", board(76, 8, 16), nullptr, poke("$a000", 1), {}, H },
		// RAMBO-1
		{ "RAMBO-1 8000h = 46h, 8001h = 3 in PRG mode 1", board(64, 8, 16), nullptr,
		  poke("$8000", 0x0f) + poke("$8001", 9) + poke("$8000", 0x46) + poke("$8001", 3) + sig, { 9, 3, 0, 15 } },
		{ "RAMBO-1 1 KB mode with register 8", board(64, 8, 16), nullptr,
		  poke("$8000", 0) + poke("$8001", 6) + poke("$8000", 0x20) + poke("$8000", 0x28) + poke("$8001", 9) + chr,
		  { 6, 9, 0, 0, 0, 0, 0, 0 } },
		{ "RAMBO-1 80h swaps the halves", board(64, 8, 16), nullptr,
		  poke("$8000", 0) + poke("$8001", 4) + poke("$8000", 2) + poke("$8001", 0x10) + poke("$8000", 0x80) + chr,
		  { 0x10, 0, 0, 0, 4, 5, 0, 1 } },
		{ "RAMBO-1 A000h = 1: horizontal", board(64, 8, 16), nullptr, poke("$a000", 1), {}, H },
		// SS88006
		{ "SS88006 8000h = 5, 8001h = 12h: bank 25h", board(18, 32, 16), nullptr,
		  poke("$8000", 5) + sig + poke("$8001", 0x12) + sig2, { 5, 1, 62, 63, 0x25, 1, 62, 63 } },
		{ "SS88006 D003h = 1, A005h as A001h, 8004h as 8000h", board(18, 8, 32), nullptr,
		  poke("$d002", 4) + poke("$d003", 1) + poke("$a004", 2) + poke("$a005", 3) + poke("$8004", 7) +
		      poke("$8002", 2) + poke("$9000", 4) + sig + "\tCHRSIG $6014\n",
		  { 7, 2, 4, 15, 0x32, 1, 2, 3, 4, 5, 6, 0x14 } },
		{ "SS88006 F002h = 2: single low", board(18, 8, 16), nullptr, poke("$f002", 2), {}, LOW },
	};
	for (const vrc_case &c : cases)
		expect_board_case(c);
}

// The X1 boards and mapper 207 own all of 6000h-7FFFh: findings go to
// console RAM, and the log shows the undecoded writes.
TEST(NesIremTaitoBoards, TaitoX1RegistersInTheCartridgeRamArea)
{
	struct x1_case
	{
		const char *         what;
		int                  mapper;
		std::string          body;
		std::vector<uint8_t> expect;    // from 0300h
		// Left empty, the name tables are not checked.
		std::vector<int>     pages;
		// A null pointer means the log is not searched.
		const char *         logged;
	};
	// Several registers drop low bits. On mapper 80, FFh at 7EF0h selects 2 KB page 3Fh of this
	// 128 KB CHR ROM, which reads as 126, 127. On mapper 82, 0Ch at 7EFAh is PRG bank 3 because
	// the two low bits fall away. On mapper 207, 82h at 7EF0h carries two things: bit 7 is
	// name-table page 1, and the rest is 2 KB CHR page 1, seen as 2, 3.
	const x1_case cases[] = {
		{ "mapper 80 6000h logs and changes nothing", 80, poke("$7efa", 3) + poke("$6000", 5) + "\tSIG $0300\n",
		  { 3, 1, 14, 15 }, {}, "mapper80_m_w uncaught addr: 6000, value: 05\n" },
		{ "mapper 80 7EFBh acts as 7EFAh; 7EF0h = FFh maps 2 KB 3Fh masked", 80,
		  poke("$7efb", 5) + poke("$7efd", 6) + poke("$7eff", 7) + poke("$7ef0", 0xff) + poke("$7ef1", 0x05) +
		      poke("$7ef5", 0x33) + poke("$7ef6", 1) + "\tSIG $0300\n\tCHRSIG $0304\n",
		  { 5, 6, 7, 15, 126, 127, 4, 5, 4, 5, 6, 0x33 }, V, nullptr },
		{ "mapper 80 7EF6h = 0: horizontal", 80, poke("$7ef6", 0), {}, H, nullptr },
		{ "mapper 82 7EF6h = 02h: horizontal and inverted", 82,
		  poke("$7ef6", 0x02) + poke("$7ef0", 0x04) + poke("$7ef2", 9) + poke("$7ef1", 0x05) + poke("$7efa", 0x0c) +
		      "\tSIG $0300\n\tCHRSIG $0304\n",
		  { 3, 1, 14, 15, 9, 1, 2, 3, 4, 5, 10, 11 }, H, nullptr },
		{ "mapper 82 without inversion; 7EFBh and 7EFCh", 82,
		  poke("$7ef6", 0x01) + poke("$7ef0", 0x06) + poke("$7ef1", 2) + poke("$7ef5", 0x21) + poke("$7efb", 0x10) +
		      poke("$7efc", 0x14) + "\tSIG $0300\n\tCHRSIG $0304\n",
		  { 0, 4, 5, 15, 6, 7, 4, 5, 4, 5, 6, 0x21 }, V, nullptr },
		{ "mapper 82 7EFDh logs, the banks stay", 82, "\tSIG $0300\n" + poke("$7efd", 9) + "\tSIG $0304\n",
		  { 0, 1, 14, 15, 0, 1, 14, 15 }, {}, "mapper82_m_w uncaught addr: 7efd, value: 09\n" },
		{ "mapper 207 7EF0h = 82h: CHR 1 and name-table page 1 in slots 0-1", 207,
		  poke("$7ef0", 0x82) + poke("$7ef1", 0x04) + poke("$7efe", 4) + "\tSIG $0300\n\tCHRSIG $0304\n",
		  { 0, 1, 4, 15, 2, 3, 4, 5, 4, 5, 6, 7 }, { 1, 1, 0, 0 }, nullptr },
		{ "mapper 207 7F00h only logs", 207, "\tSIG $0300\n" + poke("$7f00", 0x82) + "\tSIG $0304\n",
		  { 0, 1, 14, 15, 0, 1, 14, 15 }, {}, "mapper207_m_w uncaught addr: 7f00, value: 82\n" },
	};
	for (const x1_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSEMBLE_NES(program(c.body), code);
		nes_run nes(make_ines(board(c.mapper, 8, 16), code));
		ASSERT_TRUE(nes.started()) << nes.error();
		// Taken before the program runs, so that the comparison at the end of the loop shows
		// whether a write to 6000h landed in RAM.
		const uint8_t ram = nes.state()->wram[0];
		nes.run_cycles(50000);
		// The length comes from the case itself, so a case with an empty list compares nothing
		// here and rests on its pages or its log text.
		EXPECT_EQ(nes.results(0x0300, int(c.expect.size())), c.expect);
		if (!c.pages.empty())
		{
			EXPECT_EQ(nt_pages(nes), c.pages);
		}
		if (c.logged != nullptr)
		{
			EXPECT_NE(nes.log().find(c.logged), std::string::npos) << nes.log();
		}
		EXPECT_EQ(nes.state()->wram[0], ram) << "no RAM at 6000h";
	}
}

TEST(NesIremTaitoBoards, UndecodedWritesLog)
{
	// The text must match to the letter, including how the address is given: some boards log the
	// CPU address and mapper 76 logs the offset from 8000h, so a write to C000h appears there as
	// 4000.
	const log_case cases[] = {
		{ "G-101 C000h", board(32, 8, 16), poke("$c000", 0x5a), "Uncaught mapper 32 write, addr: c000 value: 5a\n" },
		{ "mapper 76 C000h", board(76, 8, 16), poke("$c000", 0x12), "mapper76 unmapped write, offset: 4000, data: 12\n" },
		{ "mapper 76 command 1", board(76, 8, 16), poke("$8000", 0x41) + poke("$8001", 0x34),
		  "mapper76 unsupported command: 41, data: 34\n" },
		{ "SS88006 9002h", board(18, 8, 16), poke("$9002", 0x77), "Mapper 18 uncaught addr: 9002 value: 77\n" },
		{ "SS88006 F003h", board(18, 8, 16), poke("$f003", 0x01), "Mapper 18 uncaught addr: f003 value: 01\n" },
	};
	for (const log_case &c : cases)
		expect_log_case(c);
}

// Mapper 158's name tables read the CHR ROM pages of its registers.
TEST(NesIremTaitoBoards, Mapper158NameTablesFollowTheChrRegisters)
{
	// The mirroring write comes first, so that any effect it had would show in all three
	// snapshots.
	std::string body = poke("$a000", 1);
	// Registers 2 to 5 receive 8, 9, 10 and 11, distinct values that show which register feeds
	// which name table.
	for (int r = 2; r <= 5; r++)
		body += poke("$8000", r) + poke("$8001", 6 + r);
	// Registers 0 and 1 each cover two name tables, giving 14h, 14h, 22h, 22h. Command 80h swaps
	// the CHR halves, so registers 2 to 5 take over with one table each. The write of 99h to PPU
	// address 2000h then aims at a ROM page, and the third snapshot has to equal the second.
	body += poke("$8000", 0) + poke("$8001", 0x14) + poke("$8000", 1) + poke("$8001", 0x22) + "\tNTSIG $6010\n" +
	        poke("$8000", 0x80) + "\tNTSIG $6014\n" + poke("$2006", 0x20) + poke("$2006", 0) + poke("$2007", 0x99) +
	        "\tNTSIG $6018\n";
	ASSEMBLE_NES(program(body), code);
	nes_run nes(make_ines(board(158, 8, 16), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	ASSERT_EQ(nes.run(), 0);
	EXPECT_EQ(nes.results(0x6010, 12),
	          (std::vector<uint8_t>{ 0x14, 0x14, 0x22, 0x22, 8, 9, 10, 11, 8, 9, 10, 11 }))
	    << "A000h changes nothing; the ROM name tables keep their bytes";
	for (int t = 0; t < 4; t++)
		EXPECT_EQ(nes.state()->nt_page[t].source, NT_SOURCE_CHR_ROM);
}

// Pages past the CHR ROM are masked by its size: small CHR ROMs with
// high page numbers, and an image without CHR ROM.
TEST(NesIremTaitoBoards, Mapper158MasksNameTablePagesByTheChrSize)
{
	struct mask_case { int chr8; std::vector<uint8_t> expect; };
	// The masks are the page count less one: one 8 KB bank has 8 pages, so FFh reads as 7 and FEh
	// as 6, and two banks have 16, giving 15 and 14. F1h, F3h, F5h and F7h come to 1, 3, 5, 7
	// under either mask. Without CHR ROM, zeros are expected throughout.
	const mask_case cases[] = { { 1, { 7, 7, 6, 6, 1, 3, 5, 7 } }, { 2, { 15, 15, 14, 14, 1, 3, 5, 7 } },
		                        { 0, { 0, 0, 0, 0, 0, 0, 0, 0 } } };
	std::string body = poke("$8000", 0) + poke("$8001", 0xff) + poke("$8000", 1) + poke("$8001", 0xfe);
	// Gives registers 2 to 5 the values F1h, F3h, F5h and F7h, all beyond the end of the CHR ROMs
	// used here.
	for (int r = 2; r <= 5; r++)
		body += poke("$8000", r) + poke("$8001", 0xf1 + 2 * (r - 2));
	body += "\tNTSIG $6010\n" + poke("$8000", 0x80) + "\tNTSIG $6014\n";
	ASSEMBLE_NES(program(body), code);
	for (const mask_case &c : cases)
	{
		SCOPED_TRACE("CHR 8 KB banks: " + std::to_string(c.chr8));
		nes_run nes(make_ines(board(158, 2, c.chr8), code));
		ASSERT_TRUE(nes.started()) << nes.error();
		ASSERT_EQ(nes.run(), 0);
		EXPECT_EQ(nes.results(0x6010, 8), c.expect);
		expect_windows_inside(nes);
	}
}

// Images smaller than the banks the boards map at reset: every window
// stays inside the image (a 16 KB PRG without CHR ROM as iNES, and UNIF
// images whose chunks are far below the board's size).
TEST(NesIremTaitoBoards, SmallImagesLoadWithMaskedBanks)
{
	ASSEMBLE_NES(program("\tSIG $0300\n\tCHRSIG $0304\n"), code);
	for (int m : board_mappers)
	{
		SCOPED_TRACE("mapper " + std::to_string(m));
		// One 16 KB chunk is just two 8 KB banks, so a board that asks for bank 12 or for the
		// fourth bank from the end has to wrap.
		nes_run nes(make_ines(board(m, 1, 0), code));
		ASSERT_TRUE(nes.started()) << nes.error();
		nes.run_cycles(30000);
		// Second byte of SIG, the bank at A000h. With two banks each reset layout puts bank 1
		// there, so one value serves for the whole list.
		EXPECT_EQ(nes.peek(0x0301), 1) << "the program ran";
		expect_windows_inside(nes);
	}
	for (const char *name : { "NAMCOT-3433", "TENGEN-800032", "TENGEN-800037", "JALECO-JF-23", "TAITO-X1-017" })
	{
		SCOPED_TRACE(name);
		// The iNES image only supplies the chunks; the UNIF name decides the board, so its mapper
		// number 0 plays no part.
		const std::vector<uint8_t> ines = make_ines(board(0, 1, 0), code);
		nes_run nes(unif_image(name, ines), "nes", "cart", "cart.unf");
		ASSERT_TRUE(nes.started()) << nes.error();
		nes.run_cycles(30000);
		expect_windows_inside(nes);
	}
}

/* ----- counters ----- */

// The PPU line at which each IRQ came, over 'lines' scanlines.
std::vector<int> irq_scanlines(nes_run &nes, int lines)
{
	running_device *ppu = nes.state()->ppu;
	std::vector<int> out;
	// The count is read before the first step, so IRQs taken during setup are not reported.
	int seen = nes.peek(0x6011), last = ppu2c0x_current_line(ppu), elapsed = 0;
	while (elapsed < lines)
	{
		// 19 cycles are a sixth of a line of about 114, so no line goes by unseen and an IRQ is
		// placed close to where it fired.
		nes.run_cycles(19);
		const int line = ppu2c0x_current_line(ppu);
		elapsed += (line - last + 262) % 262;
		last = line;
		// Testing for a change, not for a larger value, keeps working when the 8-bit count wraps
		// from 255 to 0.
		if (nes.peek(0x6011) != seen)
		{
			seen = nes.peek(0x6011);
			out.push_back(line);
		}
	}
	return out;
}

// A program that sets a counter up in VBLANK with the background on; the
// IRQ handler counts at 6011h after the board's own acknowledgement.
std::unique_ptr<nes_run> irq_machine(const ines_spec &spec, const std::string &setup, const std::string &handler)
{
	// The setup runs with interrupts still masked, and cli comes last, so the handler cannot run
	// against a half-programmed counter. Setup also comes after the write to 2001h, which lets a
	// case turn rendering off again.
	const std::string source = program("\tVWAIT\n\tlda #$08\n\tsta $2001\n" + setup + "\tcli\n",
	                                   "nmi:\n\trti\nirq:\n\tinc $6011\n" + handler + "\trti\n");
	asm_outcome outcome = asm_assemble(ASM_6502, source, 0xf000);
	// Null stands for an assembly error as well as for a machine that does not start or get
	// through its setup, so callers must test the pointer before using it.
	if (outcome.status != asm_status::ok)
		return nullptr;
	std::unique_ptr<nes_run> nes(new nes_run(make_ines(spec, outcome.program.bytes)));
	if (!nes->started() || !nes->run_to_status(19))
		return nullptr;
	return nes;
}

TEST(NesIremTaitoBoards, CountersFireOnTheirLines)
{
	struct irq_case
	{
		const char *     what;
		ines_spec        spec;
		std::string      setup;
		std::string      handler;
		int              lines;
		std::vector<int> fires;   // lines after the setup's line
	};
	const irq_case cases[] = {
		{ "H3001 latch 0100h: the second line, then off", board(65, 8, 16),
		  poke("$9005", 1) + poke("$9006", 0) + "\tsta $9004\n" + poke("$9003", 0x80), "", 40, { 2 } },
		{ "H3001 latch 0040h wraps to FFCEh: 575 lines on", board(65, 8, 16),
		  poke("$9005", 0) + poke("$9006", 0x40) + "\tsta $9004\n" + poke("$9003", 0x80), "", 600, { 575 } },
		{ "H3001 re-enabled by the handler", board(65, 8, 16),
		  poke("$9005", 1) + poke("$9006", 0) + "\tsta $9004\n" + poke("$9003", 0x80),
		  "\tsta $9004\n\tlda #$80\n\tsta $9003\n", 12, { 2, 4, 6, 8, 10, 12 } },
		{ "SS88006 latch 1234h, 16 bits: the 41st line", board(18, 8, 16),
		  poke("$e000", 4) + poke("$e001", 3) + poke("$e002", 2) + poke("$e003", 1) + "\tsta $f000\n" + poke("$f001", 1),
		  "", 60, { 41 } },
		{ "SS88006 F001h = 09h: every line", board(18, 8, 16), poke("$f001", 0x09), "", 8, { 1, 2, 3, 4, 5, 6, 7, 8 } },
		{ "SS88006 8 bits, latch 0300h: from the fire, every 2nd line", board(18, 8, 16),
		  poke("$e002", 3) + "\tsta $f000\n" + poke("$f001", 0x05), "", 8, { 1, 3, 5, 7 } },
	};
	for (const irq_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		std::unique_ptr<nes_run> nes = irq_machine(c.spec, c.setup, c.handler);
		ASSERT_NE(nes, nullptr);
		expect_irq_lines(irq_lines(*nes, c.lines), c.fires);
	}
}

TEST(NesIremTaitoBoards, Ss88006CounterValuesHoldAndResume)
{
	// 16 bits from 1234h: 40 lines of 114 leave 100, the 41st fires and
	// leaves FFF1h
	std::unique_ptr<nes_run> nes = irq_machine(
	    board(18, 8, 16), poke("$e000", 4) + poke("$e001", 3) + poke("$e002", 2) + poke("$e003", 1) + "\tsta $f000\n" +
	                          poke("$f001", 1),
	    "");
	ASSERT_NE(nes, nullptr);
	// The loop gives up after 38000 cycles, over 300 lines, far past the 41 needed. The short
	// steps stop it soon after the fire, before another line can lower the count checked below.
	for (int step = 0; step < 2000 && nes->peek(0x6011) == 0; step++)
		nes->run_cycles(19);
	ASSERT_EQ(nes->peek(0x6011), 1);
	// The 41st line needs 114 and finds 100. The expected value is FFFFh less the 14 missing, not
	// the plain 16-bit difference FFF2h.
	EXPECT_EQ(nes->state()->IRQ_count, 0xfff1);
	// F001h = 0 holds the count, 1 resumes it
	address_space *space = nes->space();
	// Handlers take offsets from 8000h, so 7001h is register F001h.
	mapper18_w(space, 0x7001, 0x00);
	const uint16_t held = nes->state()->IRQ_count;
	nes->run_cycles(114 * 10);
	EXPECT_EQ(nes->state()->IRQ_count, held);
	mapper18_w(space, 0x7001, 0x01);
	nes->run_cycles(114 * 10);
	// Ten lines' worth of cycles can start anywhere within a line, so 9 to 11 steps are accepted;
	// the remainder test below still demands that each step took exactly 114.
	const int lines = (held - nes->state()->IRQ_count) / 114;
	EXPECT_GE(lines, 9);
	EXPECT_LE(lines, 11);
	EXPECT_EQ((held - nes->state()->IRQ_count) % 114, 0);
	// the 12-bit width keeps the upper four bits
	nes->state()->IRQ_count = 0x5010;
	// The low 12 bits hold 010h, or 16, so the first line already borrows. The 5 in the top nibble
	// survives only if the borrow stops at bit 11.
	mapper18_w(space, 0x7001, 0x03);
	nes->run_cycles(114 * 3);
	EXPECT_EQ(nes->state()->IRQ_count & 0xf000, 0x5000);
}

TEST(NesIremTaitoBoards, Rambo1CounterCountsVisibleLinesOrCycles)
{
	// scanline mode, latch 3: the first counted line loads 4, the IRQ
	// fires on the fifth and then every fourth; lines 239-261 never count
	{
		std::unique_ptr<nes_run> nes =
		    irq_machine(board(64, 8, 16), poke("$c000", 3) + poke("$c001", 0) + "\tsta $e001\n", "");
		ASSERT_NE(nes, nullptr);
		// One frame and 30 lines, so that the gap across VBLANK is covered as well.
		const std::vector<int> lines = irq_scanlines(*nes, 262 + 30);
		ASSERT_GE(lines.size(), 61u) << ::testing::PrintToString(lines);
		EXPECT_EQ(lines[0], 4);
		for (size_t i = 1; i < lines.size(); i++)
		{
			const int gap = (lines[i] - lines[i - 1] + 262) % 262;
			EXPECT_EQ(gap, lines[i] < lines[i - 1] ? 262 - 236 + 1 : 4) << i << ": " << lines[i];
		}
	}
	// cycle mode, latch FFh: 255, 141, 27 (fires), reload: every third
	// line, VBLANK included
	{
		std::unique_ptr<nes_run> nes =
		    irq_machine(board(64, 8, 16), poke("$c000", 0xff) + poke("$c001", 1) + "\tsta $e001\n", "");
		ASSERT_NE(nes, nullptr);
		const std::vector<int> got = irq_lines(*nes, 262);
		// 262 lines at one IRQ in three give about 87, so 80 leaves room for where the run starts
		// and ends.
		ASSERT_GE(got.size(), 80u);
		for (size_t i = 1; i < got.size(); i++)
			EXPECT_EQ(got[i] - got[i - 1], 3) << i;
	}
	// rendering off: the count goes on without an IRQ
	{
		// The 0 written to 2001h undoes the background enable that irq_machine puts ahead of the
		// setup.
		std::unique_ptr<nes_run> nes = irq_machine(
		    board(64, 8, 16), poke("$2001", 0) + poke("$c000", 3) + poke("$c001", 0) + "\tsta $e001\n", "");
		ASSERT_NE(nes, nullptr);
		EXPECT_TRUE(irq_lines(*nes, 262).empty());
		// A write to C001h asks for a reload. Finding the request cleared shows that the counter
		// was clocked, so the lack of IRQs is not just a stopped counter.
		EXPECT_FALSE(nes->state()->IRQ_reset) << "the reload was taken";
	}
}

/* ----- save states ----- */

// A busy cartridge: the NMI moves the scroll and switches a bank, the
// counter's IRQ counts at 13h and writes RAM, the main loop stirs RAM.
std::string busy_counter_program(const std::string &bank, const std::string &setup, const std::string &irq)
{
	// The counter is set up before cli, and the closing store of 0 to 6000h comes before the
	// endless loop. That loop keeps live values in A and X, and the interrupt handlers save only
	// A, so the bank and irq fragments passed in must leave X and Y alone.
	const std::string body =
	    "\tVWAIT\n" + vram_write(0x3f00, { 0x0f, 0x16, 0x27, 0x30 }) + setup +
	    "\tlda #$80\n\tsta $2000\n\tlda #$1e\n\tsta $2001\n\tcli\n\tlda #0\n\tsta $6000\nspin:\n"
	    "\tlda $11\n\tasl\n\tbcc nox\n\teor #$1d\nnox:\n\tsta $11\n\tldx $12\n\tsta $0300,x\n\tinc $12\n\tjmp spin\n";
	// Reading 2002h resets the PPU's write toggle, so the two stores to 2005h always land as
	// horizontal, then vertical scroll.
	return program(body, "nmi:\n\tpha\n\tinc $10\n\tbit $2002\n\tlda $10\n\tsta $2005\n\tsta $2005\n" + bank +
	                         "\tpla\n\trti\nirq:\n\tpha\n\tinc $13\n\tlda $13\n\tsta $0400\n" + irq + "\tpla\n\trti\n");
}

TEST(NesIremTaitoBoards, CartridgesMidCountRoundTripTheirState)
{
	struct state_case { const char *what; ines_spec spec; std::string bank, setup, irq; };
	// The periods are well under a frame: 37 lines, C9h = 201 cycles, and 0D00h = 3328 cycles, or
	// about 29 lines. The counters thus fire repeatedly and stand at some partial count between
	// IRQs. Each bank fragment writes the frame count at 10h to registers, so the banking keeps
	// changing too.
	const state_case cases[] = {
		{ "RAMBO-1 scanline mode", board(64, 8, 16),
		  "\tlda #2\n\tsta $8000\n\tlda $10\n\tsta $8001\n\tlda #6\n\tsta $8000\n\tlda $10\n\tsta $8001\n",
		  poke("$c000", 37) + poke("$c001", 0) + "\tsta $e001\n", "\tsta $e000\n\tsta $e001\n" },
		{ "RAMBO-1 cycle mode", board(158, 8, 16), "\tlda #$82\n\tsta $8000\n\tlda $10\n\tsta $8001\n",
		  poke("$c000", 0xc9) + poke("$c001", 1) + "\tsta $e001\n", "" },
		{ "SS88006 12 bits", board(18, 8, 16), "\tlda $10\n\tsta $8000\n\tsta $a000\n\tlsr\n\tsta $d003\n",
		  poke("$e000", 0) + poke("$e001", 0) + poke("$e002", 0x0d) + "\tsta $f000\n" + poke("$f001", 3),
		  "\tsta $f000\n" },
	};
	for (const state_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSEMBLE_NES(busy_counter_program(c.bank, c.setup, c.irq), code);
		nes_run nes(make_ines(c.spec, code));
		ASSERT_TRUE(nes.started()) << nes.error();
		expect_nes_round_trip(nes, true);
		// Without these two checks a cartridge that hung early would round-trip its idle state and
		// still pass.
		EXPECT_NE(nes.peek(0x0010), 0) << "the NMI ran";
		EXPECT_NE(nes.peek(0x0013), 0) << "the counter's IRQ ran";
	}
}

/* ----- through nesrun ----- */

// A body that leaves its findings at 6010h, then compares them with
// 'expect' and reports a mismatch through 6000h.
std::string self_checking(const std::string &body, const std::vector<uint8_t> &expect)
{
	std::string bytes;
	for (size_t i = 0; i < expect.size(); i++)
		bytes += (i ? ", " : "") + std::to_string(expect[i]);
	// The table sits in the code path, so success jumps over it to good, and the bad path loops
	// forever to keep its 1 at 6000h from being overwritten by what follows the body. The list
	// must hold at least one byte, as the loop compares before it tests the length, and at most
	// 119, or the branch to bad falls out of its 127-byte reach.
	return body + "\tldx #0\ncheck:\n\tlda $6010,x\n\tcmp expect,x\n\tbne bad\n\tinx\n\tcpx #" +
	       std::to_string(expect.size()) + "\n\tbne check\n\tjmp good\nexpect:\n\t.byte " + bytes +
	       "\nbad:\n\tlda #1\n\tsta $6000\nstop:\n\tjmp stop\ngood:\n";
}

TEST(NesIremTaitoBoards, NesrunPassesSelfCheckingCartridges)
{
	struct run_case { const char *what; ines_spec spec; std::string body; std::vector<uint8_t> expect; };
	// The last case expects wrong banks on purpose: it proves that a mismatch gets through to
	// nesrun's exit status, without which the other cases would show little.
	const run_case cases[] = {
		{ "Irem G-101", board(32, 8, 16), poke("$9000", 2) + poke("$8000", 5) + poke("$b001", 9) + sig + "\tCHRSIG $6014\n",
		  { 0, 1, 5, 15, 0, 9, 2, 3, 4, 5, 6, 7 } },
		{ "Jaleco 74161/32", board(72, 8, 16), poke("$8000", 0xc5) + sig, { 10, 11, 14, 15 } },
		{ "Namco 3433", board(88, 8, 32), poke("$8000", 2) + poke("$8001", 5) + chr, { 0, 1, 2, 3, 0x45, 5, 6, 7 } },
		{ "Jaleco SS88006", board(18, 32, 16), poke("$8000", 5) + poke("$8001", 0x12) + sig, { 0x25, 1, 62, 63 } },
		{ "Tengen RAMBO-1", board(64, 8, 16), poke("$8000", 0x46) + poke("$8001", 3) + sig, { 0, 3, 0, 15 } },
		{ "a wrong expectation fails", board(64, 8, 16), sig, { 1, 1, 1, 1 } },
	};
	for (const run_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSEMBLE_NES(program(self_checking(c.body, c.expect)), code);
		temp_dir dir("nesrun");
		const std::vector<uint8_t> image = make_ines(c.spec, code);
		dir.write("t.nes", std::string(image.begin(), image.end()));
		int status = -1;
		// Standard error is merged into the output so that the assertions below can print nesrun's
		// own messages.
		const std::string out = outside_tool_output("'" NESRUN_PATH "' '" + dir.path() + "/t.nes' 2>&1", &status);
		// The exit status means something only after a normal exit; a run killed by a signal stops
		// here.
		ASSERT_TRUE(WIFEXITED(status)) << out;
		// The failing case is known by its expected bytes alone, so no case meant to pass may
		// expect 1, 1, 1, 1.
		const bool failing = c.expect == std::vector<uint8_t>({ 1, 1, 1, 1 });
		EXPECT_EQ(WEXITSTATUS(status), failing ? 1 : 0) << out;
	}
}

} // anonymous namespace
