// test_nes_bootleg.cpp - the Sachen, TXC and Hacker boards, the CPU-cycle
// IRQ conversions and the bootleg 8 KB boards of the NES, on cartridges of
// our own assembled with ca65 at test time: reset banking of every mapper
// number and board name, the registers' windows, the counters' timing, the
// mapper 42 timer, the boards' own registers across save states, and
// images smaller than the banks the boards map.
#include "nesprobe.h"
#include "nestest.h"

#include "drux/machine/nes_mmc.h"
#include "emu/runloop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// SIG leaves four bytes, the 8 KB bank seen in each window from 8000h up, and CHRSIG leaves eight,
// one for each 1 KB CHR window. Both strings store at 0310h, so a case that wants both reports
// must give the second its own address: 0314h after a SIG, 0318h after a CHRSIG.
const std::string sig = "\tSIG $0310\n", chr = "\tCHRSIG $0310\n";
// 8 x 16 KB gives 8 KB program banks 0 to 15 and 16 x 8 KB gives 1 KB CHR pages 0 to 127. The
// expected bank numbers in the tables below depend on these sizes, so changing them changes the
// "last bank" values.
const ines_spec big = board(0, 8, 16);    // 128 KB PRG, 128 KB CHR
// Here the 8 KB program banks run from 0 to 63 and the CHR pages from 0 to 255.
const ines_spec bigu = board(0, 32, 32);  // the UNIF boards' 512 KB and 256 KB

ines_spec on(int mapper, const ines_spec &size = big)
{
	// Works on a copy, so the shared default size keeps its own mapper number.
	ines_spec spec = size;
	spec.mapper = mapper;
	return spec;
}

// The eight consecutive 1 KB pages of 8 KB CHR bank n are pages(8 * n): CHR 5, for example, is
// pages(40), which is 40 to 47.
std::vector<uint8_t> pages(int first, int n = 8)
{
	std::vector<uint8_t> out;
	for (int i = 0; i < n; i++)
		out.push_back(uint8_t(first + i));
	return out;
}

// Joins expected reports in the order the cartridge stored them in RAM. The first vector is taken
// by value, so the caller's copy is not extended.
std::vector<uint8_t> cat(std::vector<uint8_t> a, const std::vector<uint8_t> &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

// 1 KB CHR pages the eight windows show.
std::vector<int> chr_pages(nes_run &nes)
{
	// The origin is a byte offset into CHR, so dividing by 1 KB yields the page number. An int is
	// needed because large boards reach pages past 255.
	std::vector<int> out;
	for (int i = 0; i < 8; i++)
		out.push_back(nes.state()->chr_map[i].origin / 0x400);
	return out;
}

// Runs a program that reports in console RAM only (for the boards that
// put ROM at 6000h): done when 04FFh holds A5h.
bool run_to_marker(nes_run &nes)
{
	// Gives up after 400 x 5,000 = 2,000,000 CPU cycles, so a program that crashes or hangs
	// returns false and does not block the run.
	for (int step = 0; step < 400; step++)
	{
		nes.run_cycles(5000);
		if (nes.peek(0x04ff) == 0xa5)
			return true;
	}
	return false;
}

// Has to be appended after every report: once A5h is visible, all the bytes the program stored
// before it are final.
const char marker[] = "\tlda #$a5\n\tsta $04ff\n";

// A case whose findings go to console RAM from 0310h (several boards
// decode 6000h-7FFFh themselves or put ROM there).
void expect_ram_case(const vrc_case &c, const std::function<void(nes_run &)> &more = {})
{
	// The ASSERTs in here leave only this function, so a failing case does not keep the caller's
	// loop from running the next one.
	SCOPED_TRACE(c.what);
	ASSEMBLE_NES(program(c.body + marker), code);
	// For a UNIF board only the PRG and CHR sizes of the spec are used and the board name selects
	// the hardware. The file name's extension follows the image format.
	nes_run nes(c.unif ? make_unif(c.unif, c.spec.prg16, c.spec.chr8, code) : make_ines(c.spec, code), "nes", "cart",
	            c.unif ? "cart.unf" : "cart.nes");
	ASSERT_TRUE(nes.started()) << nes.error();
	ASSERT_TRUE(run_to_marker(nes));
	// The length of the expected list decides how many bytes are read, so a case that expects
	// nothing here checks no banks.
	EXPECT_EQ(nes.results(0x0310, int(c.expect.size())), c.expect);
	// An empty list means the case makes no claim about the name tables.
	if (!c.pages.empty())
	{
		EXPECT_EQ(nt_pages(nes), c.pages);
	}
	// Runs last, on the machine as the finished program left it, for facts that cannot be read
	// from the reported bytes.
	if (more)
		more(nes);
}

/* ----- reset banking ----- */

struct reset_case
{
	// -1 marks a board that is not compared with any iNES mapper number.
	int                  mapper;       // the iNES number, or the board a UNIF name stands for
	const char *         unif;
	// FFh is copied into the measured list as well, so that a window marked this way compares
	// equal whatever it holds.
	std::vector<uint8_t> prg;          // 8 KB banks at 8000h-E000h; FFh: not set by the board
	int                  chr_first;    // the first 1 KB CHR page of the 8 KB at reset
	int                  mid;          // the 8 KB bank at 6000h, -1 for RAM
};

// Loads each board with a program that leaves the registers alone, then compares the four program
// windows, the eight CHR windows and, where ROM is expected there, 6000h with the table.
TEST(NesBootlegBoards, EveryMapperAndBoardNameLoadsWithItsResetBanking)
{
	// In 8 KB banks of a 128 KB image: the first 32 KB, the last 32 KB, and the first 16 KB
	// followed by the last 16 KB.
	const std::vector<uint8_t> first32 = { 0, 1, 2, 3 }, last32 = { 12, 13, 14, 15 }, low_last = { 0, 1, 14, 15 };
	// the UNIF boards at their table's 512 KB
	const std::vector<uint8_t> last32u = { 60, 61, 62, 63 }, low_lastu = { 0, 1, 62, 63 };
	// Most rows use one of the shared layouts. The 8259D rows start at the last 8 KB of CHR, which
	// is page 128 - 8 = 120 in the iNES image and 256 - 8 = 248 in the UNIF one. Several UNIF
	// names appear with and without a prefix, and both spellings must resolve.
	const reset_case cases[] = {
		{ 17, nullptr, low_last, 0, -1 },   { 40, nullptr, last32, 0, 14 },  { 42, nullptr, last32, 0, -1 },
		{ 50, nullptr, { 8, 9, 0, 11 }, 0, 15 }, { 106, nullptr, { 15, 0, 0, 15 }, 0, -1 },
		{ 113, nullptr, first32, 0, -1 },   { 132, nullptr, first32, 0, -1 }, { 133, nullptr, first32, 0, -1 },
		{ 136, nullptr, first32, 0, -1 },   { 137, nullptr, first32, 120, -1 }, { 138, nullptr, first32, 0, -1 },
		{ 139, nullptr, first32, 0, -1 },   { 141, nullptr, first32, 0, -1 }, { 143, nullptr, first32, 0, -1 },
		{ 145, nullptr, first32, 0, -1 },
		{ 147, nullptr, first32, 0, -1 },   { 148, nullptr, first32, 0, -1 }, { 149, nullptr, first32, 0, -1 },
		{ 150, nullptr, first32, 0, -1 },   { 172, nullptr, first32, 0, -1 }, { 173, nullptr, first32, 0, -1 },
		{ 243, nullptr, first32, 24, -1 },  { 35, nullptr, last32, 0, -1 },  { 83, nullptr, { 0xff, 0xff, 14, 15 }, 0, -1 },
		{ 117, nullptr, low_last, 0, -1 },  { 222, nullptr, low_last, 0, -1 },
		{ 35, "UNL-SC-127", last32u, 0, -1 },         { -1, "UNL-AX5705", low_lastu, 0, -1 },
		{ 132, "UNL-22211", first32, 0, -1 },         { 133, "UNL-SA-72008", first32, 0, -1 },
		{ 136, "UNL-SA-002", first32, 0, -1 },        { 137, "SACHEN-8259D", first32, 248, -1 },
		{ 137, "UNL-SACHEN-8259D", first32, 248, -1 }, { 138, "SACHEN-8259B", first32, 0, -1 },
		{ 138, "UNL-SACHEN-8259B", first32, 0, -1 },  { 139, "SACHEN-8259C", first32, 0, -1 },
		{ 139, "UNL-SACHEN-8259C", first32, 0, -1 },  { 141, "SACHEN-8259A", first32, 0, -1 },
		{ 141, "UNL-SACHEN-8259A", first32, 0, -1 },  { 143, "UNL-SA-NROM", first32, 0, -1 },
		{ 145, "UNL-SA-72007", first32, 0, -1 },
		{ 147, "UNL-TC-U01-1.5M", first32, 0, -1 },   { 148, "UNL-SA-0037", first32, 0, -1 },
		{ 149, "UNL-SA-0036", first32, 0, -1 },       { 150, "UNL-SACHEN-74LS374N", first32, 0, -1 },
	};
	ASSEMBLE_NES(program(idle_body), code);
	for (const reset_case &c : cases)
	{
		SCOPED_TRACE(c.unif ? c.unif : "mapper " + std::to_string(c.mapper));
		if (c.unif)
		{
			// Asserted before the entry is used below, where the table's own chunk counts give the
			// size of the image.
			const unif_board *entry = nes_unif_board_lookup(c.unif);
			ASSERT_NE(entry, nullptr);
			if (c.mapper >= 0)
			{
				// A UNIF board must resolve to the very handler entry of its mapper number, so the
				// two cannot drift apart in behaviour.
				EXPECT_EQ(nes_unif_handlers(entry), nes_mapper_lookup(c.mapper));
			}
		}
		else
		{
			ASSERT_NE(nes_mapper_lookup(c.mapper), nullptr);
			// An entry in the table is not enough: it must also be flagged as built.
			EXPECT_TRUE(nes_mapper_lookup(c.mapper)->built);
		}
		const unif_board *entry = c.unif ? nes_unif_board_lookup(c.unif) : nullptr;
		nes_run nes(entry ? make_unif(c.unif, entry->prg_chunks, entry->chr_chunks, code) : make_ines(on(c.mapper), code),
		            "nes", "cart", c.unif ? "cart.unf" : "cart.nes");
		ASSERT_TRUE(nes.started()) << nes.error();
		// A board can start and still only log that it lacks support, so the log is searched too.
		EXPECT_EQ(nes.log().find("not yet supported"), std::string::npos) << nes.log();
		// the windows as the reset left them, before the program writes
		std::vector<uint8_t> got;
		// Program ROM begins 10000h into the region the offsets refer to. An offset of 2C000h is
		// therefore (2C000h - 10000h) / 2000h = bank 14.
		for (int w = 0; w < 4; w++)
			got.push_back(c.prg[w] == 0xff ? 0xff : uint8_t((nes.state()->prg_offset[w] - 0x10000) / 0x2000));
		EXPECT_EQ(got, c.prg);
		std::vector<int> chr;
		for (int p = 0; p < 8; p++)
			chr.push_back(c.chr_first + p);
		EXPECT_EQ(chr_pages(nes), chr);
		if (c.mid >= 0)
		{
			// The byte at the start of a bank is its number, so one read at 6000h tells which bank
			// is mapped there.
			EXPECT_EQ(nes.peek(0x6000), c.mid) << "6000h shows program ROM";
		}
		expect_windows_inside(nes);
	}
}

/* ----- registers ----- */

TEST(NesBootlegBoards, SachenTxcAndHackerWindowsFollowTheRegisters)
{
	// The second CHR report goes to 0318h because the first one fills 0310h to 0317h.
	const std::string sig2 = "\tSIG $0314\n", chr2 = "\tCHRSIG $0318\n";
	// a register select and write of the 74LS374 and 8259 boards
	auto reg = [](int r, int v, const char *select = "$4100", const char *data = "$4101") {
		// The select has to come first, since the data write goes to whichever register was
		// selected last.
		return poke(select, r) + poke(data, v);
	};
	// Worked values: on mapper 113, 4Ah holds PRG 1 in bits 3 and up, and CHR 2 plus 8 from bit 6,
	// so CHR 10 and pages 80 to 87. On the 8259A, register 0 = 2 with register 4 = 1 makes 2 + 8 =
	// 10, and doubling it while adding the pair's low bit gives 2 KB banks 20 and 21, pages 40 to
	// 43. Cases with a second write to an ignored address prove that it leaves the banks alone.
	const vrc_case cases[] = {
		{ "136: $4102 = $0E maps CHR 1, $4202 is ignored", on(136), nullptr,
		  poke("$4202", 0x0e) + chr + poke("$4102", 0x0e) + chr2, cat(pages(0), pages(8)), {} },
		{ "172: reg 2 = 0, high $20 maps CHR 1, $10 CHR 2", on(172), nullptr,
		  poke("$4102", 0) + poke("$8000", 0x20) + chr + poke("$8000", 0x10) + chr2, cat(pages(8), pages(16)), {} },
		{ "132: reg 2 = 5, any high write: PRG 1, CHR 5; $4106 ignored", on(132), nullptr,
		  poke("$4102", 5) + poke("$4106", 9) + poke("$8000", 0xff) + sig + "\tCHRSIG $0314\n",
		  cat({ 4, 5, 6, 7 }, pages(40)), {} },
		{ "UNL-22211 as mapper 132", bigu, "UNL-22211", poke("$4102", 6) + poke("$c000", 0) + sig + "\tCHRSIG $0314\n",
		  cat({ 4, 5, 6, 7 }, pages(48)), {} },
		{ "173 as 132", on(173), nullptr, poke("$4102", 9) + poke("$e000", 0) + sig, { 8, 9, 10, 11 }, {} },
		{ "150: reg 5 = 3 maps 32 KB 3, reg 7 = 4 name tables 0, 1, 1, 1", on(150), nullptr,
		  reg(5, 3) + reg(7, 4) + sig, { 12, 13, 14, 15 }, { 0, 1, 1, 1 } },
		{ "150: CHR bits from regs 2, 4, 6; reg 2 also PRG", on(150), nullptr,
		  reg(6, 2) + reg(4, 1) + chr + reg(2, 1) + "\tSIG $0318\n\tCHRSIG $031c\n",
		  cat(cat(pages(48), { 4, 5, 6, 7 }), pages(112)), {} },
		{ "UNL-SACHEN-74LS374N through 6100h/6101h, reg 7 = 6 single low", bigu, "UNL-SACHEN-74LS374N",
		  reg(6, 3, "$6100", "$6101") + reg(7, 6, "$6100", "$6101") + chr, pages(24), LOW },
		{ "243: reg 6 = 3 bits 1-2, reg 5 = 1, reg 7 = 1 horizontal", on(243), nullptr,
		  reg(6, 3) + reg(5, 1) + reg(7, 1) + sig + "\tCHRSIG $0314\n", cat({ 4, 5, 6, 7 }, pages(56)), H },
		{ "243: reg 0 maps PRG 0 and CHR 3", on(243), nullptr, reg(5, 1) + reg(6, 3) + reg(0, 0) + sig + "\tCHRSIG $0314\n",
		  cat({ 0, 1, 2, 3 }, pages(24)), {} },
		{ "8259A: simple, reg 0 = 2, reg 4 = 1: 2 KB banks 20, 21, 20, 21", on(141), nullptr,
		  reg(7, 3) + reg(0, 2) + reg(4, 1) + chr, { 40, 41, 42, 43, 40, 41, 42, 43 }, V },
		{ "8259A: reg 7 = 2 horizontal; bit 0 makes it vertical", on(141), nullptr,
		  reg(7, 2) + reg(7, 3) + sig, { 0, 1, 2, 3 }, V },
		{ "8259A: reg 7 = 2 horizontal", on(141), nullptr, reg(7, 2) + sig, { 0, 1, 2, 3 }, H },
		{ "8259A: four registers, reg 5 PRG through 6100h", on(141), nullptr,
		  reg(1, 1) + reg(2, 2) + reg(3, 3) + reg(5, 2, "$6100", "$6101") + sig + "\tCHRSIG $0314\n",
		  { 8, 9, 10, 11, 0, 1, 6, 7, 8, 9, 14, 15 }, {} },
		{ "8259B: banks reg OR h", on(138), nullptr, reg(0, 3) + reg(1, 5) + chr, { 6, 7, 10, 11, 0, 1, 0, 1 }, {} },
		{ "8259C: banks (reg OR h) << 2 OR pair", on(139), nullptr, reg(1, 1) + chr, { 0, 1, 10, 11, 4, 5, 6, 7 }, {} },
		{ "8259D: 1 KB windows 0-3, 4-7 keep the last 8 KB", on(137), nullptr, reg(0, 5) + reg(4, 1) + reg(1, 3) + chr,
		  { 5, 19, 0, 0, 124, 125, 126, 127 }, {} },
		{ "133: low write $05 PRG 1, CHR 5", on(133), nullptr, poke("$4100", 5) + sig + "\tCHRSIG $0314\n",
		  cat({ 4, 5, 6, 7 }, pages(40)), {} },
		{ "UNL-SA-72008 through 6000h", bigu, "UNL-SA-72008", poke("$6000", 0x0a) + sig +
		  "\tCHRSIG $0314\n", cat({ 8, 9, 10, 11 }, pages(80)), {} },
		{ "145: $4100 = $80 CHR 1, $4200 ignored", on(145), nullptr, poke("$4100", 0x80) + poke("$4200", 0) + chr,
		  pages(8), {} },
		{ "148: $0B PRG 1, CHR 3", on(148), nullptr, poke("$8000", 0x0b) + sig + "\tCHRSIG $0314\n",
		  cat({ 4, 5, 6, 7 }, pages(24)), {} },
		{ "149: $80 CHR 1", on(149), nullptr, poke("$8000", 0x80) + chr, pages(8), {} },
		{ "147: $4102 and $8102; $4103 ignored", on(147), nullptr,
		  poke("$4102", 0x0c) + poke("$4103", 0xff) + sig + "\tCHRSIG $0314\n" + poke("$8102", 0x90) + "\tSIG $031c\n",
		  cat(cat({ 4, 5, 6, 7 }, pages(8)), { 8, 9, 10, 11 }), {} },
		{ "113: $4A PRG 1, CHR 10; $4200 ignored", on(113), nullptr,
		  poke("$4100", 0x4a) + poke("$4200", 0) + sig + "\tCHRSIG $0314\n", cat({ 4, 5, 6, 7 }, pages(80)), {} },
	};
	// Each case gets a fresh machine, so no register value carries over from one to the next.
	for (const vrc_case &c : cases)
		expect_ram_case(c);
	// the CHR source of a CHR-RAM 8259 board: the registers map nothing
	expect_ram_case({ "8259A with CHR RAM", on(141, board(0, 8, 0)), nullptr, poke("$4100", 0) + poke("$4101", 7),
	                    {}, {} },
	                  [](nes_run &nes) { EXPECT_EQ(chr_pages(nes), std::vector<int>({ 0, 1, 2, 3, 4, 5, 6, 7 })); });
}

// Covers boards with separate bank registers. Windows that a case does not write must still show
// their reset bank, which is why the expected lists mix new and old numbers.
TEST(NesBootlegBoards, BootlegWindowsFollowTheRegisters)
{
	// Worked values: on mapper 106, 1 written to 8008h gives bank 1 + 16 = 17. On the AX5705, 02h
	// and 08h select banks 8 and 2 because two bits trade places, and nibbles 1 and 3 form CHR
	// page 13h = 19. Cony mode 25h is 16 KB bank 37, hence 8 KB banks 74 and 75; with the low four
	// bits set it is 47, hence 94 and 95.
	const vrc_case cases[] = {
		{ "17: $4504-$4507 PRG, $4517 = 5 CHR at 1C00h, $42FF horizontal", on(17), nullptr,
		  poke("$4504", 3) + poke("$4507", 9) + poke("$4517", 5) + poke("$4510", 12) + sig + "\tCHRSIG $0314\n",
		  { 3, 1, 14, 9, 12, 1, 2, 3, 4, 5, 6, 5 }, V },
		{ "17: $42FF bit 4 horizontal, $42FE bit 4 single high", on(17), nullptr,
		  poke("$42ff", 0x10) + sig, { 0, 1, 14, 15 }, H },
		{ "17: $42FE bit 4 single high", on(17), nullptr, poke("$42fe", 0x10), {}, HIGH },
		{ "106: PRG with bit 4 at 8000h/E000h, CHR pairs, horizontal", on(106, board(0, 16, 16)), nullptr,
		  poke("$8008", 1) + poke("$8009", 5) + poke("$800a", 6) + poke("$800b", 2) + poke("$8000", 5) +
		      poke("$8001", 4) + poke("$8004", 9) + poke("$800c", 1) + sig + "\tCHRSIG $0314\n",
		  { 17, 5, 6, 18, 4, 5, 2, 3, 9, 5, 6, 7 }, H },
		{ "35: 8 KB and 1 KB banks, D001h horizontal", on(35), nullptr,
		  poke("$8000", 3) + poke("$8001", 4) + poke("$8002", 5) + poke("$9003", 9) + poke("$d001", 1) + poke("$8003", 7) +
		      sig + "\tCHRSIG $0314\n",
		  { 3, 4, 5, 15, 0, 1, 2, 9, 4, 5, 6, 7 }, H },
		{ "UNL-SC-127 as mapper 35", bigu, "UNL-SC-127", poke("$8001", 6) + sig, { 60, 6, 62, 63 }, {} },
		{ "117: exact addresses", on(117), nullptr,
		  poke("$8003", 7) + poke("$8004", 3) + poke("$a005", 11) + poke("$d000", 1) + sig + "\tCHRSIG $0314\n",
		  { 0, 1, 14, 7, 0, 1, 2, 3, 4, 11, 6, 7 }, H },
		{ "222: even and odd CHR slots", on(222), nullptr,
		  poke("$8000", 3) + poke("$a000", 4) + poke("$b000", 9) + poke("$b002", 10) + poke("$e002", 12) +
		      poke("$9000", 1) + sig + "\tCHRSIG $0314\n",
		  { 3, 4, 14, 15, 9, 10, 2, 3, 4, 5, 6, 12 }, H },
		{ "AX5705: swapped PRG bits, CHR nibbles", bigu, "UNL-AX5705",
		  poke("$8000", 0x02) + poke("$a000", 0x08) + poke("$a009", 0x01) + poke("$a008", 3) + poke("$e003", 0x02) +
		      poke("$c00a", 5) + poke("$8008", 1) + sig + "\tCHRSIG $0314\n",
		  { 8, 2, 62, 63, 19, 1, 2, 3, 4, 5, 6, 64 }, H },
		{ "Cony: mode $25, 8 KB registers, $8318, scratch", on(83, board(0, 64, 128)), nullptr,
		  poke("$8000", 0x25) + sig + poke("$8300", 5) + "\tSIG $0314\n" + poke("$8318", 0) + "\tSIG $0318\n" +
		      poke("$5102", 0x5a) + "\tlda $4102\n\tsta $031c\n" + poke("$8311", 3) + poke("$8100", 3),
		  { 74, 75, 94, 95, 5, 75, 94, 95, 74, 75, 94, 95, 0x5a }, HIGH },
	};
	for (const vrc_case &c : cases)
		expect_ram_case(c, [&](nes_run &nes) {
			// The callback is passed for every case, so it has to pick out the Cony one itself.
			if (c.spec.mapper == 83)
			{
				// Pages above 255 do not fit the single bytes a cartridge report stores, so they
				// are read from the driver's state. Mode 25h adds 512, and 3 written to 8311h
				// turns the second window into 515.
				EXPECT_EQ(chr_pages(nes), std::vector<int>({ 512, 515, 512, 512, 512, 512, 512, 512 }));
			}
		});
	expect_log_case({ "17: a write to 8000h only logs", on(17), poke("$8000", 5), "Unimplemented mapper write" });
}

// Mappers 40, 42 and 50 put program ROM at 6000h.
TEST(NesBootlegBoards, ConversionsMapProgramRomAt6000hAndSwitchTheirWindows)
{
	const std::vector<int> last32 = { 12, 13, 14, 15 };
	// Builds an expected view with the given program banks, name tables and bank at 6000h. The CHR
	// part is left empty.
	auto at = [](std::vector<int> prg, int mid, std::vector<int> nt = {}) {
		return probe_view{ std::move(prg), {}, std::move(nt), mid };
	};
	// Each write is followed by the view expected after it, and the writes add up, so an ignored
	// address repeats the previous view. On mapper 50 the data bits are rearranged: 09h has bits 3
	// and 0, bit 0 lands at bit 2, and 8 + 4 = 12. On mapper 40 the value 13h = 19 wraps to bank
	// 3.
	expect_probe_cases({
		{ "40: E000h maps C000h, 6000h keeps its bank; C000h is ignored", on(40), nullptr, at(last32, 14),
		  { W(0xe000, 5, at({ 12, 13, 5, 15 }, 14)), W(0xc000, 1, at({ 12, 13, 5, 15 }, 14)),
		    W(0xe000, 0x13, at({ 12, 13, 3, 15 }, 14)) }, false },
		{ "42: below F000h ignored, F000h maps 6000h, F001h bit 3, F003h ignored", on(42), nullptr, view_prg(last32),
		  { W(0xe000, 7, view_prg(last32)), W(0xf000, 3, at(last32, 3)), W(0xf001, 8, at(last32, 3, H)),
		    W(0xf001, 0, at(last32, 3, V)), W(0xf003, 5, at(last32, 3, V)) },
		  false },
		{ "50: $4020 = $09 maps bank $0C at C000h; $40A0 and $4220 too, $4100 ignored", on(50), nullptr,
		  at({ 8, 9, 0, 11 }, 15),
		  { W(0x4020, 0x09, at({ 8, 9, 12, 11 }, 15)), W(0x40a0, 0x02, at({ 8, 9, 1, 11 }, 15)),
		    W(0x4220, 0x08, at({ 8, 9, 8, 11 }, 15)), W(0x4100, 0x0f, at({ 8, 9, 8, 11 }, 15)) },
		  false },
	});
}

/* ----- counters ----- */

// A program that sets a counter up in VBLANK with the background on and
// flags 0310h; the IRQ handler counts at 0311h after the given code.
std::unique_ptr<nes_run> irq_machine(const ines_spec &spec, const std::string &setup, const std::string &handler = "")
{
	// The flag is stored after the setup and before CLI, so measurements start with the counter
	// armed and a pending interrupt is taken only after the flag. The handler code runs before the
	// INC, so it can rearm or stop the counter first.
	const std::string source = program("\tVWAIT\n\tlda #$08\n\tsta $2001\n" + setup + "\tlda #1\n\tsta $0310\n\tcli\n",
	                                   "nmi:\n\trti\nirq:\n" + handler + "\tinc $0311\n\trti\n");
	asm_outcome outcome = asm_assemble(ASM_6502, source, 0xf000);
	// A null result stands for any failure to assemble, start or reach the flag; callers check for
	// it before using the machine.
	if (outcome.status != asm_status::ok)
		return nullptr;
	std::unique_ptr<nes_run> nes(new nes_run(make_ines(spec, outcome.program.bytes)));
	if (!nes->started())
		return nullptr;
	// A scanline lasts about 114 CPU cycles, so steps of 19 stop close behind the flag, well
	// within one line. The bound of 100,000 steps ends the wait if the program never gets there.
	for (int step = 0; step < 100000 && nes->peek(0x0310) != 1; step++)
		nes->run_cycles(19);
	return nes->peek(0x0310) == 1 ? std::move(nes) : nullptr;
}

// About 'n' x 1,285 CPU cycles of waiting.
std::string delay(int n) { return "\tldy #" + std::to_string(n) + "\n:\tldx #0\n:\tdex\n\tbne :-\n\tdey\n\tbne :--\n"; }

// Lines are counted from the one on which the setup finished, by watching the handler's counter at
// 0311h.
TEST(NesBootlegBoards, CountersFireOnTheirLines)
{
	struct irq_case
	{
		const char *     what;
		ines_spec        spec;
		std::string      setup, handler;
		// How long to watch. It runs past the last expected IRQ where a case has to show that the
		// counter stopped.
		int              lines;
		std::vector<int> fires;   // lines after the setup's line
	};
	// Mapper 106 counts up by 114 per line from FF00h: FF72h, FFE4h, then past FFFFh, so the IRQ
	// comes on the third line. Pairs of cases differ only in whether the handler touches the
	// counter, which separates one-shot, repeating and reloaded behaviour.
	const irq_case cases[] = {
		{ "40: 8000h then A000h: the 36th line, then stopped", on(40), poke("$8000", 0) + poke("$a000", 0), "", 120,
		  { 36 } },
		{ "50: $4120 bit 0 from 0: the 36th line and every line after", on(50), poke("$4120", 1), "", 40,
		  { 36, 37, 38, 39, 40 } },
		{ "50: $4122 enables too; the handler's $4120 = 0 stops it", on(50), poke("$4122", 1), poke("$4120", 0), 60,
		  { 36 } },
		{ "50: $4100 does not enable", on(50), poke("$4100", 1), "", 60, {} },
		{ "106: count $FF00: the third line, then off", on(106), poke("$800e", 0) + poke("$800f", 0xff), "", 40, { 3 } },
		{ "106: $800D stops it", on(106), poke("$800e", 0) + poke("$800f", 0xff) + poke("$800d", 0), "", 40, {} },
		{ "17: count $0156 down by 114: the fifth line", on(17), poke("$4502", 0x56) + poke("$4503", 0x01), "", 30,
		  { 5 } },
		{ "117: latch 3 reloaded: the third line, then it stays at 0", on(117),
		  poke("$c001", 3) + poke("$c003", 0) + poke("$e000", 1), "", 40, { 3 } },
		{ "117: reloaded by the handler: every third line", on(117),
		  poke("$c001", 3) + poke("$c003", 0) + poke("$e000", 1), poke("$c003", 0), 12, { 3, 6, 9, 12 } },
	};
	for (const irq_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		std::unique_ptr<nes_run> nes = irq_machine(c.spec, c.setup, c.handler);
		ASSERT_NE(nes, nullptr);
		expect_irq_lines(irq_lines(*nes, c.lines, 0x0311), c.fires);
	}
	// the counts where they stop (one machine at a time)
	{
		// Scoped in its own block so that this machine is destroyed before the next one is
		// created.
		std::unique_ptr<nes_run> m40 = irq_machine(on(40), poke("$8000", 0) + poke("$a000", 0));
		ASSERT_NE(m40, nullptr);
		irq_lines(*m40, 120, 0x0311);
		EXPECT_EQ(m40->state()->IRQ_count, 3991);
		// The counter switched itself off when it fired; neither the setup nor the handler wrote a
		// disable.
		EXPECT_EQ(m40->state()->IRQ_enable, 0);
	}
	std::unique_ptr<nes_run> m106 = irq_machine(on(106), poke("$800e", 0) + poke("$800f", 0xff));
	ASSERT_NE(m106, nullptr);
	irq_lines(*m106, 20, 0x0311);
	// Three steps of 114 from FF00h make 10056h, which leaves 0056h in 16 bits. The value is still
	// there after 20 lines because the counter stops once it has fired.
	EXPECT_EQ(m106->state()->IRQ_count, 0x0056);
}

// These counters depend on rendering, so the checks look at the PPU line of each IRQ and not at
// the distance from the setup.
TEST(NesBootlegBoards, ScanlineCountersCountVisibleLines)
{
	struct line_case
	{
		const char *     what;
		ines_spec        spec;
		std::string      setup;
		std::vector<int> at;   // PPU lines of the IRQs over a frame and more
	};
	// Lines are numbered from 0, so the third visible line is 2 and the sixteenth is 15. The setup
	// runs in VBLANK, so counting begins with the first line of the next picture.
	const line_case cases[] = {
		{ "SC-127: count 3 fires on the third visible line, then is disabled", on(35),
		  poke("$c005", 3) + poke("$c003", 0), { 2 } },
		{ "SC-127: rendering off, no IRQ", on(35), poke("$2001", 0) + poke("$c005", 3) + poke("$c003", 0), {} },
		{ "SC-127: C002h disables", on(35), poke("$c005", 3) + poke("$c003", 0) + poke("$c002", 0), {} },
		{ "Dragonninja: $E0 fires after 16 visible lines, then stops", on(222), poke("$f000", 0xe0), { 15 } },
	};
	for (const line_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		std::unique_ptr<nes_run> nes = irq_machine(c.spec, c.setup);
		ASSERT_NE(nes, nullptr);
		std::vector<int> at;
		// Two frames of 262 lines, so that a counter which wrongly fires again in the second
		// picture adds an extra entry.
		irq_lines(*nes, 262 * 2, 0x0311, &at);
		// The sizes must agree before the loop below indexes the expected list.
		ASSERT_EQ(at.size(), c.at.size()) << ::testing::PrintToString(at);
		for (size_t i = 0; i < at.size(); i++)
		{
			EXPECT_GE(at[i], c.at[i]);
			// One line of slack: the IRQ is noticed through the handler's INC, which may complete
			// after the line has changed.
			EXPECT_LE(at[i], c.at[i] + 1);
		}
	}
}

// CPU cycles from the setup's flag to the first IRQ (0 if none within
// 'limit').
uint64_t cycles_to_irq(nes_run &nes, uint64_t limit)
{
	// Polls every 8 cycles, so the result is rounded up to a multiple of 8. The smallest real
	// result is 8, which keeps 0 free to mean that no IRQ came.
	for (uint64_t done = 0; done < limit; done += 8)
	{
		nes.run_cycles(8);
		if (nes.peek(0x0311) != 0)
			return done + 8;
	}
	return 0;
}

// Times the first IRQ in CPU cycles, then checks the state after firing and the effect of a reset.
TEST(NesBootlegBoards, Mapper42TimerIsOneShot)
{
	struct timer_case
	{
		const char *what;
		std::string after;      // after the flag and CLI
		std::string handler;
		uint64_t    cycles;     // to the IRQ, 0 for none
	};
	// delay(4) is about 4 x 1,285 cycles, well short of the timer's 24,576, so the writes that
	// follow it land while the timer is running.
	const std::string wait = delay(4);   // 5,140 cycles
	// In the restart case the first 5,140 cycles are lost, and the two register writes take 12
	// more before a full period begins.
	const timer_case cases[] = {
		{ "F002h = 02h: 24,576 cycles", "", "", 24576 },
		{ "a second 02h does not restart it", wait + poke("$f002", 2), "", 24576 },
		{ "00h then 02h starts a fresh one", wait + poke("$f002", 0) + poke("$f002", 2), "", 24576 + 5140 + 12 },
		{ "00h stops it", wait + poke("$f002", 0), "", 0 },
	};
	for (const timer_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		// This setup raises the flag itself before the extra code, so irq_machine returns at that
		// point and the delay counts toward the measured time. The second flag write that
		// irq_machine appends changes nothing.
		std::unique_ptr<nes_run> nes = irq_machine(on(42), poke("$f002", 2) + "\tlda #1\n\tsta $0310\n\tcli\n" + c.after,
		                                           c.handler);
		ASSERT_NE(nes, nullptr);
		// 60,000 cycles are more than two full periods, enough to tell a stopped timer from a late
		// one.
		const uint64_t got = cycles_to_irq(*nes, 60000);
		if (c.cycles == 0)
			EXPECT_EQ(got, 0u);
		else
		{
			// The 40 cycles cover the polling steps and the time the CPU takes to enter the
			// handler. Adding them to the measured side avoids an unsigned subtraction.
			EXPECT_GE(got + 40, c.cycles);
			EXPECT_LE(got, c.cycles + 40);
		}
	}
	// once fired, the enable stays set: 02h alone starts nothing
	std::unique_ptr<nes_run> nes = irq_machine(on(42), poke("$f002", 2), poke("$f002", 2));
	ASSERT_NE(nes, nullptr);
	// Three periods: a handler write that restarted the timer would raise the count above 1.
	nes->run_cycles(24576 * 3);
	EXPECT_EQ(nes->peek(0x0311), 1);
	EXPECT_EQ(nes->state()->IRQ_enable, 1);
	// This destroys the machine held by the pointer; it is not a console reset. It has to go
	// before the next machine is created.
	nes.reset();
	// a reset stops a running timer
	std::unique_ptr<nes_run> running = irq_machine(on(42), poke("$f002", 2));
	ASSERT_NE(running, nullptr);
	// Proves that the timer is running, without which the check after the reset would pass for
	// nothing.
	ASSERT_TRUE(timer_is_enabled(running->state()->irq_timer));
	soft_reset(running->machine(), nullptr, 0);
	// No cycles run between the reset and these checks, so the program gets no chance to start the
	// timer again.
	EXPECT_FALSE(timer_is_enabled(running->state()->irq_timer));
	EXPECT_EQ(running->state()->IRQ_enable, 0);
}

// The delays are part of the setup and so run before CLI. Each outlasts its counter: 24 x 1,285 =
// 30,840 cycles for the 24,576 of mapper 42, and 5 x 1,285 = 6,425 for the 36 lines, about 4,100
// cycles, of mapper 40.
TEST(NesBootlegBoards, IrqIsHeldUntilTheCpuTakesIt)
{
	// each counter fires while the CPU masks interrupts; CLI takes it once
	const std::pair<int, std::string> cases[] = {
		{ 42, poke("$f002", 2) + delay(24) },
		{ 106, poke("$800e", 0) + poke("$800f", 0xff) + delay(2) },
		{ 40, poke("$8000", 0) + poke("$a000", 0) + delay(5) },
		{ 117, poke("$c001", 2) + poke("$c003", 0) + poke("$e000", 1) + delay(2) },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("mapper " + std::to_string(c.first));
		std::unique_ptr<nes_run> nes = irq_machine(on(c.first), c.second);
		ASSERT_NE(nes, nullptr);
		// 200 cycles are enough to enter the handler and count once, but far too few for any of
		// the counters to run again.
		nes->run_cycles(200);
		EXPECT_EQ(nes->peek(0x0311), 1);
		// About 100 more lines: an interrupt line left asserted would enter the handler over and
		// over.
		nes->run_cycles(114 * 100);
		EXPECT_EQ(nes->peek(0x0311), 1) << "taken once";
	}
}

/* ----- save states ----- */

void save_state(nes_run &nes)
{
	file_error openerr = FILERR_NONE;
	// The file name is fixed, so each save replaces the one before and has to be loaded before the
	// next case saves.
	ASSERT_EQ(state_save_file(nes.machine(), "state_directory", "b.sta", &openerr), STATERR_NONE);
}

void load_state(nes_run &nes)
{
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "b.sta", FOPEN_READ, &file), FILERR_NONE);
	ASSERT_EQ(state_read_file(nes.machine(), file), STATERR_NONE);
	voxa_file_close(file);
}

// Mapped windows alone do not prove that a register was restored, so several cases make a further
// write after the load whose result depends on the saved register.
TEST(NesBootlegBoards, BoardRegistersSurviveASaveState)
{
	struct state_case
	{
		const char *                             what;
		ines_spec                                spec;
		// Run in this order: set the registers before the save, overwrite them after it, then,
		// once the state is loaded, write whatever makes the restored value visible.
		std::function<void(address_space *)>     saved, changed, after;
		std::function<void(nes_run &)>           check;
	};
	// Offsets are relative to each handler's base: 7000h is F000h on mapper 42, and 1002h is 5102h
	// for Cony. In the TXC case the restored 4 selects 32 KB bank 1, so 8000h shows bank 4; had
	// the later 8 survived, it would show 8. The 8259A case gives page 40 only if register 4 is 1
	// again.
	const state_case cases[] = {
		{ "TXC reg 2", on(172), [](address_space *s) { txc_l_w(s, 2, 4); }, [](address_space *s) { txc_l_w(s, 2, 8); },
		  [](address_space *s) { mapper172_w(s, 0, 0); }, [](nes_run &nes) { EXPECT_EQ(nes.peek(0x8000), 4); } },
		{ "8259A reg 4", on(141),
		  [](address_space *s) { mapper141_l_w(s, 0, 4); mapper141_l_w(s, 1, 1); },
		  [](address_space *s) { mapper141_l_w(s, 1, 0); },
		  [](address_space *s) { mapper141_l_w(s, 0, 0); mapper141_l_w(s, 1, 2); },
		  [](nes_run &nes) { EXPECT_EQ(chr_pages(nes)[0], 40); } },
		{ "Cony mode and scratch", on(83, board(0, 64, 128)),
		  [](address_space *s) { mapper83_w(s, 0, 0x25); mapper83_l_w(s, 0x1002, 0x5a); },
		  [](address_space *s) { mapper83_w(s, 0, 0x05); mapper83_l_w(s, 0x1002, 0); },
		  [](address_space *s) { mapper83_w(s, 0x0310, 3); },
		  [](nes_run &nes) {
			  // 512 comes from the restored mode 25h and 3 from the write after the load. The mode
			  // 05h set in between would not add the 512.
			  EXPECT_EQ(chr_pages(nes)[0], 515);
			  EXPECT_EQ(mapper83_l_r(nes.space(), 2), 0x5a);
		  } },
		{ "mapper 42 bank at 6000h", on(42), [](address_space *s) { mapper42_w(s, 0x7000, 3); },
		  [](address_space *s) { mapper42_w(s, 0x7000, 5); }, [](address_space *) {},
		  [](nes_run &nes) { EXPECT_EQ(nes.peek(0x6000), 3); } },
		{ "mapper 40 bank at C000h", on(40), [](address_space *s) { mapper40_w(s, 0x6000, 6); },
		  [](address_space *s) { mapper40_w(s, 0x6000, 2); }, [](address_space *) {},
		  [](nes_run &nes) {
			  EXPECT_EQ(nes.peek(0xc000), 6);
			  EXPECT_EQ(nes.peek(0x6000), 14) << "6000h keeps its bank";
		  } },
	};
	// The idle program does not touch the registers, so the direct handler calls below are the
	// only changes to them.
	ASSEMBLE_NES(program(idle_body), code);
	for (const state_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		nes_run nes(make_ines(c.spec, code));
		ASSERT_TRUE(nes.started()) << nes.error();
		// Roughly one frame, so the state is saved from a running machine and not straight from
		// reset.
		nes.run_cycles(30000);
		c.saved(nes.space());
		save_state(nes);
		c.changed(nes.space());
		// Lets the machine move on with the wrong values before the load has to undo them.
		nes.run_cycles(1000);
		load_state(nes);
		c.after(nes.space());
		c.check(nes);
	}
}

TEST(NesBootlegBoards, Mapper42MidTimerRoundTripsItsState)
{
	// the NMI reads 6000h before it switches the bank there; the timer's
	// IRQ restarts it and stirs RAM
	const std::string body = "\tVWAIT\n" + vram_write(0x3f00, { 0x0f, 0x16, 0x27, 0x30 }) + poke("$f002", 2) +
	                         "\tlda #$80\n\tsta $2000\n\tlda #$1e\n\tsta $2001\n\tcli\nspin:\n\tlda $11\n\tasl\n"
	                         "\tbcc nox\n\teor #$1d\nnox:\n\tsta $11\n\tldx $12\n\tsta $0300,x\n\tinc $12\n\tjmp spin\n";
	// The NMI stores the byte seen at 6000h before choosing a new bank from the low three bits of
	// its count, so a bank that was not restored leaves a wrong byte at 0400h and up. The IRQ
	// writes 0 before 2 because, after the timer has fired, 2 alone does not start it.
	const std::string handlers =
	    "nmi:\n\tpha\n\tinc $10\n\tldx $10\n\tlda $6000\n\tsta $0400,x\n\ttxa\n\tand #7\n\tsta $f000\n\tbit $2002\n"
	    "\tstx $2005\n\tstx $2005\n\tpla\n\trti\nirq:\n\tpha\n\tinc $13\n\tlda #0\n\tsta $f002\n\tlda #2\n"
	    "\tsta $f002\n\tpla\n\trti\n";
	ASSEMBLE_NES(program(body, handlers), code);
	nes_run nes(make_ines(on(42), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	// The timer, the bank at 6000h and the stirred RAM must all continue alike, since a difference
	// in any of them spreads into memory.
	expect_nes_round_trip(nes, true);
	// Guards against a round trip that matches only because the interrupts never ran.
	EXPECT_NE(nes.peek(0x0010), 0) << "the NMI ran";
	EXPECT_NE(nes.peek(0x0013), 0) << "the timer's IRQ ran";
}

/* ----- bad input ----- */

TEST(NesBootlegBoards, SmallImagesLoadWithMaskedBanks)
{
	// every register of these boards written with FFh and 7Fh, the 8259
	// and 74LS374 registers selected one by one
	std::string writes;
	// The same list goes to every mapper, whatever addresses it decodes. FFh and 7Fh differ in bit
	// 7 only, so fields are driven to their maximum with that bit both set and clear.
	for (const char *a : { "$4100", "$4101", "$4102", "$4103", "$4120", "$4220", "$4504", "$4505", "$4506", "$4507",
	                       "$4510", "$4517", "$6000", "$6100", "$6101", "$8000", "$8001", "$8002", "$8003", "$8008",
	                       "$800b", "$8300", "$8302", "$8310", "$8317", "$9000", "$9007", "$a000", "$a005", "$a008",
	                       "$a009", "$b000", "$b002", "$c000", "$c001", "$c009", "$e000", "$e002", "$e003", "$f000" })
		writes += poke(a, 0xff) + poke(a, 0x7f);
	// Selects all eight registers through both address pairs, because a plain write to the data
	// port reaches only the one selected at the time.
	for (int r = 0; r < 8; r++)
		writes += poke("$4100", r) + poke("$4101", 0xff) + poke("$6100", r) + poke("$6101", 0xfe);
	// The four SIG bytes fill 0300h to 0303h, so the byte from 6000h goes to 0304h. The marker
	// comes last, after all the writes and reports.
	ASSEMBLE_NES(program(writes + "\tSIG $0300\n\tlda $6000\n\tsta $0304\n" + marker), code);
	const int mappers[] = { 17, 40, 42, 50, 106, 113, 132, 133, 136, 137, 138, 139, 141, 145, 147, 148, 149, 150,
		                    172, 173, 243, 35, 83, 117, 222 };
	for (int m : mappers)
	{
		SCOPED_TRACE("mapper " + std::to_string(m));
		nes_run nes(make_ines(on(m, board(0, 1, 1)), code));
		// One 16 KB PRG unit and one 8 KB CHR unit, far below what the registers can select.
		ASSERT_TRUE(nes.started()) << nes.error();
		ASSERT_TRUE(run_to_marker(nes));
		// The image has just two 8 KB banks, so a correctly masked selection can only report 0 or
		// 1.
		for (uint8_t b : nes.results(0x0300, 4))
			EXPECT_LE(b, 1) << "16 KB: banks 0 and 1";
		// Only these three boards map program ROM at 6000h, so the byte read there is a bank
		// number for them alone.
		if (m == 40 || m == 42 || m == 50)
		{
			EXPECT_LE(nes.peek(0x0304), 1) << "6000h inside the image";
		}
		expect_windows_inside(nes);
	}
	{
		// a UNIF image smaller than its table's size
		nes_run nes(unif_image("UNL-AX5705", make_ines(board(0, 1, 1), code)), "nes", "cart", "cart.unf");
		// The board's table entry stands for 512 KB while this image holds 16 KB, so its banks
		// have to follow the image's real size.
		ASSERT_TRUE(nes.started()) << nes.error();
		nes.run_cycles(60000);
		expect_windows_inside(nes);
	}
	// a board name one letter off is refused
	for (const char *name : { "UNL-AX5706", "UNL-SC-128", "SACHEN-8259E", "UNL-SA-0038" })
	{
		nes_run nes(make_unif(name, 2, 1, code), "nes", "cart", "cart.unf");
		EXPECT_FALSE(nes.started()) << name;
		// The message must carry the exact name, so a user can see which board was refused.
		EXPECT_NE(nes.error().find("Unsupported UNIF board " + std::string(name) + "."), std::string::npos)
		    << nes.error();
	}
}

/* ----- through nesrun ----- */

TEST(NesBootlegBoards, NesrunPassesSelfCheckingCartridges)
{
	// These hide the file-wide strings of the same names: the reports go to cartridge RAM at 6010h
	// and not to console RAM. That is why no board with program ROM at 6000h is in the list.
	const std::string sig = "\tSIG $6010\n", chr = "\tCHRSIG $6010\n";
	// The last entry expects 1, 1, 1, 1 from a board that resets to 12, 13, 14, 15, to show that a
	// mismatch is noticed. For mapper 106 in 256 KB, bank 31 is the untouched last bank and 2 + 16
	// = 18 is the one written.
	expect_nesrun_cases({
		{ "Sachen 136", on(136), poke("$4102", 0x0e) + chr, pages(8) },
		{ "Sachen 243", on(243), poke("$4100", 5) + poke("$4101", 1) + sig, { 4, 5, 6, 7 } },
		{ "TXC 172", on(172), poke("$4102", 0) + poke("$8000", 0x10) + chr, pages(16) },
		{ "Hacker 113", on(113), poke("$4100", 0x4a) + sig, { 4, 5, 6, 7 } },
		{ "FFE 17", on(17), poke("$4517", 5) + chr, { 0, 1, 2, 3, 4, 5, 6, 5 } },
		{ "SMB3 bootleg 106", on(106, board(0, 16, 16)), poke("$800b", 2) + sig, { 31, 0, 0, 18 } },
		{ "SC-127", on(35), poke("$8000", 3) + sig, { 3, 13, 14, 15 } },
		{ "Future Media", on(117), poke("$8001", 6) + sig, { 0, 6, 14, 15 } },
		{ "Dragonninja", on(222), poke("$a000", 9) + sig, { 0, 9, 14, 15 } },
		{ "Cony", on(83, board(0, 64, 128)), poke("$8000", 0x25) + sig, { 74, 75, 94, 95 } },
		{ "a wrong expectation fails", on(35), sig, { 1, 1, 1, 1 } },
	});
}

} // anonymous namespace
