// test_nes_mmc3x.cpp - the MMC3-derived boards: multicarts, the relatives
// with registers of their own, CHR-RAM and name-table boards, outer-bank
// boards and boards with rearranged registers, each run by the bank probe.
#include "nesprobe.h"

#include "emu/runloop.h"

namespace {

// The eight 1 KB pattern-table slots of an MMC3 with cleared bank registers: R0 and R1 map 2 KB
// pairs, hence 0, 1 twice, and R2 to R5 map single pages, hence four zeros.
const std::vector<int> CHR0 = { 0, 1, 0, 1, 0, 0, 0, 0 };

// The same slots once an outer block adds b to the page numbers. After mapper 37 takes 4 at $6000,
// chr_base(128) expects 128, 129, 128, 129 and then 128 four times.
std::vector<int> chr_base(int b) { return { b, b + 1, b, b + 1, b, b, b, b }; }

// The reference for the tables below. The four PRG numbers are the 8 KB banks at $8000, $A000,
// $C000 and $E000. Board sizes count 16 KB of PRG and 8 KB of CHR, so 16 PRG units are banks 0 to
// 31 and the fixed pair is 30, 31.
TEST(NesMmc3Boards, ProbeFollowsThePlainMmc3)
{
	// Command 0x46 selects R6 with bit 6 set, which swaps the $8000 and $C000 windows: bank 5
	// moves up and fixed bank 30 comes down. R0 ignores the low bit of its value, so 0x13 maps
	// pages 0x12 and 0x13. Command 0x80 then swaps the two pattern-table halves without touching
	// the bank numbers.
	expect_probe_cases({
	    { "MMC3 R6 and PRG mode", board(4, 16, 16), nullptr, view({ 30, 31, 30, 31 }, CHR0, V),
	      { W(0x8000, 6), W(0x8001, 5, view_prg({ 5, 31, 30, 31 })), W(0x8000, 0x46, view_prg({ 30, 31, 5, 31 })),
	        W(0x8000, 0), W(0x8001, 0x13, view_chr({ 0x12, 0x13, 0, 1, 0, 0, 0, 0 })),
	        W(0x8000, 0x80, view_chr({ 0, 0, 0, 0, 0x12, 0x13, 0, 1 })), W(0xa000, 1, view_nt(H)) },
	      true },
	});
}

// An outer block limits the MMC3 bank number and adds a base, so the inner registers survive a
// switch. On mapper 37, R6 holds 3 throughout: block value 4 shows it as 16 + 3 = 19, and value 6
// as 24 + 3 = 27. On 49, value 0x41 gives the MMC3 layout in block 1, while 0x20 has bit 0 clear
// and maps 32 KB bank 2, banks 8 to 11. Once $A001 is 0, writing 0x01 to $6000 no longer reaches
// the block register, so 30, 31 stay instead of 14, 15.
TEST(NesMmc3Boards, MulticartsSwitchTheirOuterBlock)
{
	// Mapper 45 fills four registers in turn through one address. The 16 from the second write is
	// OR-ed into the bank, which does not show on 62 because that bit is already set. The fourth
	// value, 0x70, cuts the bank to four bits, so 62 becomes 14 and then 14 + 16 = 30; its bit 6
	// also locks the ring, and later writes land in RAM. On 217, data at $A000 counts once per
	// command, so 5 gives 32 + 5 = 37 and the following 7 is dropped.
	expect_probe_cases({
	    { "37: b = 0, 2, 3", board(37, 16, 32), nullptr, view({ 6, 7, 6, 7 }, CHR0),
	      { W(0x8000, 6), W(0x8001, 3, view_prg({ 3, 7, 6, 7 })),
	        W(0x6000, 4, view({ 19, 31, 30, 31 }, chr_base(128))), W(0x7fff, 6, view({ 27, 31, 30, 31 }, chr_base(192))) },
	      false },
	    { "PAL-ZZ", board(37, 32, 32), "PAL-ZZ", view_prg({ 6, 7, 6, 7 }),
	      { W(0x6000, 4, view({ 30, 31, 30, 31 }, chr_base(128))) }, false },
	    { "47", board(47, 16, 32), nullptr, view({ 14, 15, 14, 15 }, CHR0),
	      { W(0x6000, 1, view({ 30, 31, 30, 31 }, chr_base(128))), W(0x6000, 0, view({ 14, 15, 14, 15 }, CHR0)) },
	      false },
	    { "NES-QJ", board(47, 32, 32), "NES-QJ", view_prg({ 14, 15, 14, 15 }),
	      { W(0x6000, 1, view_prg({ 30, 31, 30, 31 })) }, false },
	    { "45: four writes, then locked to RAM", board(45, 32, 64), nullptr, view({ 62, 63, 62, 63 }, CHR0),
	      { W(0x6000, 2), W(0x6000, 16), W(0x6000, 0x1f, view_prg({ 62, 63, 62, 63 })),
	        W(0x6000, 0x70, view({ 30, 31, 30, 31 }, { 258, 259, 258, 259, 258, 258, 258, 258 })),
	        W(0x6000, 0x99, view({ 30, 31, 30, 31 }, {}, {})), W(0x6000, 0x99, view_mid(0x99)) },
	      true },
	    { "BMC-SUPERHIK8IN1", board(45, 32, 32), "BMC-SUPERHIK8IN1", view({ 62, 63, 62, 63 }, CHR0, H),
	      { W(0x6000, 0), W(0x6000, 16), W(0x6000, 0x0f), W(0x6000, 0x70, view_prg({ 30, 31, 30, 31 })) }, true },
	    { "205: $6000 ignored, $6800 switches", board(205, 32, 64), nullptr, view({ 30, 31, 30, 31 }, CHR0),
	      { W(0x6000, 3, view_prg({ 30, 31, 30, 31 })), W(0x6800, 3, view({ 62, 63, 62, 63 }, chr_base(384))),
	        W(0x7800, 1, view({ 30, 31, 30, 31 }, chr_base(128))) },
	      false },
	    { "134: only $6001", board(134, 32, 64), nullptr, view_prg({ 30, 31, 30, 31 }),
	      { W(0x6000, 0x22, view_prg({ 30, 31, 30, 31 })), W(0x6001, 0x22, view({ 62, 63, 62, 63 }, chr_base(256))) },
	      false },
	    { "52: the first write switches, the second is RAM", board(52, 64, 128), nullptr, view({ 30, 31, 30, 31 }, CHR0),
	      { W(0x6000, 0x6b, view({ 62, 63, 62, 63 }, chr_base(512))), W(0x6000, 0x42, view({ 62, 63, 62, 63 }, chr_base(512))),
	        W(0x6000, 0x42, view_mid(0x42)) },
	      true },
	    { "49: MMC3 block, 32 KB mode, back", board(49, 32, 64), nullptr, view_prg({ 14, 15, 14, 15 }),
	      { W(0x6000, 0x41, view({ 30, 31, 30, 31 }, chr_base(128))), W(0x6000, 0x20, view({ 8, 9, 10, 11 }, CHR0)),
	        W(0x8000, 0x40, view_prg({ 30, 31, 30, 31 })), W(0xa001, 0), W(0x6000, 0x01, view_prg({ 30, 31, 30, 31 })) },
	      false },
	    { "217: scrambled after reset, then plain", board(217, 32, 64), nullptr, view({ 62, 63, 62, 63 }, chr_base(256)),
	      { W(0x8001, 1), W(0xa000, 5, view_prg({ 37, 63, 62, 63 })), W(0xa000, 7, view_prg({ 37, 63, 62, 63 })),
	        W(0xa001, 1, view_nt(H)), W(0x5001, 0, view_prg({ 5, 15, 14, 15 })), W(0x5007, 0), W(0x8000, 0x47),
	        W(0x8001, 3, view_prg({ 14, 3, 5, 15 })), W(0x5000, 0x82, view_prg({ 4, 5, 4, 5 })) },
	      true },
	    { "BMC-SUPER24IN1SC03", board(0, 32, 32), "BMC-SUPER24IN1SC03", view({ 62, 63, 62, 63 }, CHR0),
	      { W(0x5ff0, 3, view_prg({ 0, 1, 0, 1 })), W(0x5ff1, 4, view_prg({ 8, 9, 8, 9 })), W(0x8000, 6),
	        W(0x8001, 0x1f, view_prg({ 9, 9, 8, 9 })), W(0x5ff0, 0x23), PW(0x0000, 0x77, view_chr({ 0x77 })) },
	      true },
	});
}

// These rows check which address and data lines a board really decodes. On 250 the low address
// byte is the value and address bit 10 tells data from command: $8403 stores 3, and the 0xff
// written to $8000 still selects command 0. On 196, A2 does the work of A0, so $8001 takes a
// command and $8004 takes data. On 206 the $A000 write must leave vertical mirroring alone, yet
// $A001 still switches the RAM at $6000 off and on.
TEST(NesMmc3Boards, RelativesRewriteTheirWrites)
{
	// UNL-KOF97 moves commands to $A000 and data to $9000 and permutes the data bits: bit 0 acts
	// as bit 2, bit 1 as bit 0 and bit 5 as bit 1. So command 0x01 is R4 and data 0x03 is page 5;
	// command 0x23 is R7 and data 0x09 is 8 + 4 = bank 12. On 189 the two nibbles are merged, so
	// 0x21 gives 32 KB bank 3, banks 12 to 15, and a later R6 write must not disturb it. On 182,
	// command 8 selects no window, so its data changes nothing.
	expect_probe_cases({
	    { "206: $A000 ignored, $A001 reaches the RAM enable", board(206, 8, 8), nullptr, view({ 14, 15, 14, 15 }, CHR0, V),
	      { W(0xa000, 1, view_nt(V)), W(0xa001, 0), W(0x6000, 0x55, view_mid(0)), W(0xa001, 0x80),
	        W(0x6000, 0x55, view_mid(0x55)), W(0x8000, 6), W(0x8001, 3, view_prg({ 3, 15, 14, 15 })) },
	      true },
	    { "250: the address carries the value", board(250, 8, 8), nullptr, view({ 14, 15, 14, 15 }, CHR0),
	      { W(0x8006, 0), W(0x8403, 0, view_prg({ 3, 15, 14, 15 })), W(0x8000, 0xff),
	        W(0x8406, 0, view_chr({ 6, 7, 0, 1, 0, 0, 0, 0 })), W(0xa005, 0, view_nt(H)) },
	      true },
	    { "196: A2 is A0", board(196, 8, 8), nullptr, view_prg({ 14, 15, 14, 15 }),
	      { W(0x8000, 6), W(0x8004, 5, view_prg({ 5, 15, 14, 15 })), W(0x8001, 7), W(0x8004, 2, view_prg({ 5, 2, 14, 15 })) },
	      true },
	    { "UNL-KOF97: data lines and moved addresses", board(0, 32, 32), "UNL-KOF97", view_prg({ 62, 63, 62, 63 }),
	      { W(0xa000, 0x01), W(0x9000, 0x03, view_chr({ 0, 1, 0, 1, 0, 0, 5, 0 })), W(0xa000, 0x23),
	        W(0x9000, 0x09, view_prg({ 62, 12, 62, 63 })) },
	      true },
	    { "189: its own 32 KB bank, MMC3 CHR", board(189, 16, 16), nullptr, view({ 0, 1, 2, 3 }, CHR0),
	      { W(0x4120, 0x21, view_prg({ 12, 13, 14, 15 })), W(0x6000, 0x10, view_prg({ 4, 5, 6, 7 })), W(0x8000, 6),
	        W(0x8001, 9, view_prg({ 4, 5, 6, 7 })), W(0x8000, 2), W(0x8001, 7, view_chr({ 0, 1, 0, 1, 7, 0, 0, 0 })) },
	      false },
	    { "208: $4800 only", board(208, 16, 16), nullptr, view_prg({ 30, 31, 30, 31 }),
	      { W(0x4800, 0x11, view_prg({ 12, 13, 14, 15 })), W(0x4100, 0, view_prg({ 12, 13, 14, 15 })), W(0x8000, 6),
	        W(0x8001, 0, view_prg({ 12, 13, 14, 15 })) },
	      true },
	    { "91: $6000 CHR, $7000 PRG", board(91, 16, 16), nullptr, view({ 30, 31, 30, 31 }, {}, V),
	      { W(0x7000, 4), W(0x7001, 5, view_prg({ 4, 5, 30, 31 })), W(0x6002, 3, view_chr({ 0, 1, 2, 3, 6, 7, 6, 7 })) },
	      false },
	    { "48", board(48, 16, 16), nullptr, view_prg({ 0, 1, 30, 31 }),
	      { W(0x8000, 4), W(0x8001, 5, view_prg({ 4, 5, 30, 31 })), W(0x8002, 3), W(0xa003, 9, view_chr({ 6, 7, 2, 3, 4, 5, 6, 9 })),
	        W(0xe000, 0x40, view_nt(H)), W(0xe000, 0, view_nt(V)) },
	      true },
	    { "TAITO-TC0190FMC+PAL16R4", board(0, 32, 32), "TAITO-TC0190FMC+PAL16R4", view_prg({ 0, 1, 62, 63 }),
	      { W(0x8001, 7, view_prg({ 0, 7, 62, 63 })) }, true },
	    { "182", board(182, 16, 16), nullptr, view_prg({ 28, 29, 30, 31 }),
	      { W(0xa000, 4), W(0xc000, 6, view_prg({ 6, 29, 30, 31 })), W(0xa000, 1), W(0xc000, 9, view_chr({ 0, 1, 2, 3, 4, 9, 6, 7 })),
	        W(0xa000, 8), W(0xc000, 2, view_prg({ 6, 29, 30, 31 })), W(0x8001, 1, view_nt(H)) },
	      true },
	});
}

// These boards have fixed mirroring. On a plain MMC3, 0 at $A000 would select vertical, so a view
// that is still horizontal shows the write was ignored. The R7 write then shows that bank
// switching works as usual.
TEST(NesMmc3Boards, Namco108BoardsIgnoreMirroring)
{
	const char *const names[] = { "HVC-DEROM", "HVC-DE1ROM", "HVC-DRROM", "NES-DEROM", "NES-DE1ROM", "NES-DRROM",
		                          "NAMCOT-3401", "NAMCOT-3405", "NAMCOT-3406", "NAMCOT-3407", "NAMCOT-3413",
		                          "NAMCOT-3414", "NAMCOT-3415", "NAMCOT-3416", "NAMCOT-3417", "NAMCOT-3451",
		                          "TENGEN-800002", "TENGEN-800004", "TENGEN-800030" };
	// A separate call per name gives every name its own image and its own label in a failure.
	for (const char *name : names)
		expect_probe_case({ name, board(0, 32, 32), name, view_prg({ 62, 63, 62, 63 }),
		                    { W(0xa000, 0, view_nt(H)), W(0x8000, 7), W(0x8001, 4, view_prg({ 62, 4, 62, 63 })) }, true });
}

// A pattern write (PW) puts a byte into the page mapped at that PPU address, and the view then
// shows this byte where ROM would show its page number. Mapping a ROM page and then the RAM page
// again proves that the RAM kept its content. On 74, page 8 shows 0x88, page 10 shows ROM, and
// page 8 shows 0x88 again. Mirroring there accepts 0 to 3, while 5 leaves vertical in place, so
// the value is not simply cut to two bits.
TEST(NesMmc3Boards, ChrRamAndNameTableBoards)
{
	// On 194, cleared registers already map RAM pages 0 and 1, so the 0x99 written through slot 4
	// also appears in slots 1 and 3. On 195 pages 0 to 3 are RAM, so slots 1 and 3 show blank RAM,
	// 0, and not page number 1. On 191 with 256 CHR ROM pages, 0xff and 0x8f have bit 7 set and
	// share their low three bits, so they reach the same RAM page. On 245, R0 = 2 adds 64 to the
	// PRG banks, 3 becoming 67, and R0 = 0 takes it off, 127 becoming 63.
	expect_probe_cases({
	    { "74: R2 = 8 RAM, 10 ROM; its own mirroring", board(74, 16, 16), nullptr, view({ 30, 31, 30, 31 }, CHR0, V),
	      { W(0x8000, 2), W(0x8001, 8), PW(0x1000, 0x88, view_chr({ 0, 1, 0, 1, 0x88, 0, 0, 0 })),
	        W(0x8001, 10, view_chr({ 0, 1, 0, 1, 10, 0, 0, 0 })), W(0x8001, 8, view_chr({ 0, 1, 0, 1, 0x88, 0, 0, 0 })),
	        W(0xa000, 5, view_nt(V)), W(0xa000, 1, view_nt(H)), W(0xa000, 2, view_nt(LOW)), W(0xa000, 3, view_nt(HIGH)),
	        W(0xa000, 0, view_nt(V)), W(0xa001, 0), W(0x6000, 0x33, view_mid(0x33)) },
	      true },
	    { "191: R0 = $82 RAM pages 2-3", board(191, 16, 16), nullptr, {},
	      { W(0x8000, 0), W(0x8001, 0x82), PW(0x0000, 0x12), PW(0x0400, 0x13, view_chr({ 0x12, 0x13 })),
	        W(0x8001, 0x02, view_chr({ 2, 3 })), W(0x8001, 0x83, view_chr({ 0x12, 0x13 })) },
	      true },
	    { "191: a 256 KB CHR ROM's RAM page 255 stays in the CHR RAM", board(191, 16, 32), nullptr, {},
	      { W(0x8000, 2), W(0x8001, 0xff), PW(0x1000, 0x5f, view_chr({ 0, 1, 0, 1, 0x5f })), W(0x8001, 0x8f),
	        W(0x8000, 5), W(0x8001, 0x8f, view_chr({ 0, 1, 0, 1, 0x5f, 0, 0, 0x5f })) },
	      true },
	    { "192: 8-11 RAM", board(192, 16, 16), nullptr, {},
	      { W(0x8000, 2), W(0x8001, 10), PW(0x1000, 0x99, view_chr({ 0, 1, 0, 1, 0x99 })), W(0x8001, 12, view_chr({ 0, 1, 0, 1, 12 })),
	        W(0xa000, 1, view_nt(H)) },
	      true },
	    { "194: 0-1 RAM", board(194, 16, 16), nullptr, {},
	      { W(0x8000, 2), W(0x8001, 1), PW(0x1000, 0x99, view_chr({ 0, 0x99, 0, 0x99, 0x99 })),
	        W(0x8001, 2, view_chr({ 0, 0x99, 0, 0x99, 2 })) },
	      true },
	    { "195: 0-3 RAM", board(195, 16, 16), nullptr, {},
	      { W(0x8000, 2), W(0x8001, 3), PW(0x1000, 0x99, view_chr({ 0, 0, 0, 0, 0x99 })), W(0x8001, 4, view_chr({ 0, 0, 0, 0, 4 })) },
	      true },
	    { "119: bit 6 picks RAM", board(119, 16, 8), nullptr, view({ 30, 31, 30, 31 }, CHR0),
	      { W(0x8000, 1), W(0x8001, 0x45), PW(0x0800, 0x44), PW(0x0c00, 0x45, view_chr({ 0, 1, 0x44, 0x45 })),
	        W(0x8001, 0x05, view_chr({ 0, 1, 4, 5 })), W(0x8001, 0x45, view_chr({ 0, 1, 0x44, 0x45 })) },
	      true },
	    { "NES-TQROM", board(0, 32, 32), "NES-TQROM", {}, { W(0x8000, 1), W(0x8001, 0x05, view_chr({ 0, 1, 4, 5 })) }, true },
	    { "HVC-TQROM", board(0, 32, 32), "HVC-TQROM", {}, { W(0x8000, 1), W(0x8001, 0x05, view_chr({ 0, 1, 4, 5 })) }, true },
	    { "118: name tables from bit 7", board(118, 16, 16), nullptr, view_nt(V),
	      { W(0x8000, 0), W(0x8001, 0x80, view_nt({ 1, 1, 0, 0 })), W(0xa000, 0, view_nt({ 1, 1, 0, 0 })),
	        W(0x8000, 0x80, view_nt(LOW)), W(0x8000, 0x82), W(0x8001, 0x80, view_nt({ 1, 0, 0, 0 })) },
	      true },
	    { "199: command 8 maps $C000, RAM below 8", board(199, 16, 16), nullptr, view({ 0, 1, 30, 31 }, {}),
	      { W(0x8000, 8), W(0x8001, 3, view_prg({ 0, 1, 3, 31 })), W(0x8000, 9), W(0x8001, 4, view_prg({ 0, 1, 3, 4 })),
	        W(0x8000, 10), W(0x8001, 9), PW(0x0000, 0x66, view_chr({ 0x66, 9 })) },
	      true },
	    { "198: R6/R7 masks", board(198, 32, 16), nullptr, view_prg({ 0, 1, 14, 15 }),
	      { W(0x8000, 6), W(0x8001, 0x45, view_prg({ 5, 1, 14, 15 })), W(0x8001, 0x3f, view_prg({ 63, 1, 14, 15 })),
	        W(0x8001, 0x7f, view_prg({ 15, 1, 14, 15 })) },
	      true },
	    { "245: R0 moves PRG to the upper 512 KB", board(245, 64, 0), nullptr, view_prg({ 126, 127, 126, 127 }),
	      { W(0x8000, 6), W(0x8001, 3, view_prg({ 3, 127, 126, 127 })), W(0x8000, 0),
	        W(0x8001, 2, view_prg({ 67, 127, 126, 127 })), W(0x8001, 0, view_prg({ 3, 63, 62, 63 })) },
	      true },
	    { "245 with CHR ROM", board(245, 64, 16), nullptr, {},
	      { W(0x8000, 2), W(0x8001, 9, view_chr({ 0, 1, 0, 1, 9 })), W(0xa001, 0), W(0x6000, 0x21, view_mid(0x21)) }, true },
	    { "249", board(249, 8, 8), nullptr, view_prg({ 14, 15, 14, 15 }),
	      { W(0x8000, 6), W(0x8001, 3, view_prg({ 3, 15, 14, 15 })) }, true },
	});
	// Boards wired like mapper 118: bit 7 of the CHR bank picks the name-table page. R0 covers two
	// 1 KB slots, so 0x80 sets the first two tables to page 1.
	const char *const txsrom[] = { "HVC-TKSROM", "HVC-TLSROM", "NES-TKSROM", "NES-TLSROM" };
	for (const char *name : txsrom)
		expect_probe_case({ name, board(0, 32, 32), name, {},
		                    { W(0x8000, 0), W(0x8001, 0x80, view_nt({ 1, 1, 0, 0 })) }, true });
}

// Here a second register overrides or extends what the MMC3 registers map. On 12, 0x11 at $4100
// sets the high page bit for both halves but remaps nothing by itself; the pages gain 0x100 with
// the bank writes that follow. On 115, 0x84 at $6000 maps banks 8 to 11 over the MMC3 layout. R6
// still takes 1 underneath, and that bank appears as soon as bit 7 is cleared.
TEST(NesMmc3Boards, OuterBankBoards)
{
	// On 44, block 3 expects 3 * 16 + 14 = 62 and CHR base 3 * 128 = 384; value 7 must give the
	// same banks as 6. On 197, R0 maps 4 KB and R2 maps 2 KB, so R0 = 4 shows pages 8 to 11 and R2
	// = 5 shows 10 and 11. On 14, bit 1 of $A131 picks the register set. $B000 and $B001 hold the
	// low and high nibble of a page, 5 and 3 making 0x35, and the VRC banks and mirroring must
	// return unchanged after the MMC3 writes.
	expect_probe_cases({
	    { "12: chr_hi bits 0 and 4", board(12, 16, 64), nullptr, view_prg({ 30, 31, 30, 31 }),
	      { W(0x4100, 0x11, view_chr(CHR0)), W(0x8000, 0), W(0x8001, 2), W(0x8000, 2),
	        W(0x8001, 5, view_chr({ 0x102, 0x103, 0x100, 0x101, 0x105, 0x100, 0x100, 0x100 })),
	        W(0x8000, 0x82, view_chr({ 0x105, 0x100, 0x100, 0x100, 0x102, 0x103, 0x100, 0x101 })) },
	      true },
	    { "44: blocks, 7 as 6", board(44, 64, 128), nullptr, view({ 14, 15, 14, 15 }, CHR0),
	      { W(0xa001, 3, view({ 62, 63, 62, 63 }, chr_base(384))), W(0xa001, 7, view({ 126, 127, 126, 127 }, chr_base(768))),
	        W(0xa001, 6, view({ 126, 127, 126, 127 }, chr_base(768))), W(0xa001, 0, view({ 14, 15, 14, 15 }, CHR0)),
	        W(0x6000, 0x21, view_mid(0x21)) },
	      true },
	    { "115: 32 KB override until bit 7 clears", board(115, 16, 64), nullptr, view_prg({ 30, 31, 30, 31 }),
	      { W(0x6000, 0x84, view_prg({ 8, 9, 10, 11 })), W(0x8000, 6), W(0x8001, 1, view_prg({ 8, 9, 10, 11 })),
	        W(0x6000, 0x04, view_prg({ 1, 31, 30, 31 })), W(0x6001, 1, view_chr(chr_base(256))) },
	      false },
	    { "197: its own CHR layout", board(197, 16, 16), nullptr, view_chr({ 0, 1, 2, 3, 0, 1, 0, 1 }),
	      { W(0x8000, 1), W(0x8001, 5, view_chr({ 0, 1, 2, 3, 0, 1, 0, 1 })), W(0x8000, 2),
	        W(0x8001, 5, view_chr({ 0, 1, 2, 3, 10, 11, 0, 1 })), W(0x8000, 0),
	        W(0x8001, 4, view_chr({ 8, 9, 10, 11, 10, 11, 0, 1 })) },
	      true },
	    { "14: VRC mode, then MMC3 mode, then back", board(14, 16, 32), nullptr, view({ 0, 0, 30, 31 }, { 0, 0, 0, 0, 0, 0, 0, 0 }),
	      { W(0xb000, 5), W(0xb001, 3, view_chr({ 0x35, 0, 0, 0, 0, 0, 0, 0 })), W(0xe002, 7),
	        W(0xe003, 1, view_chr({ 0x35, 0, 0, 0, 0, 0, 0, 0x17 })), W(0x8000, 4, view_prg({ 4, 0, 30, 31 })),
	        W(0x9000, 1, view_nt(H)), W(0xa131, 2, view({ 30, 31, 30, 31 }, { 0, 0, 0, 0, 0, 0, 0, 0 })), W(0x8000, 0),
	        W(0x8001, 7, view_chr({ 7, 7, 0, 0, 0, 0, 0, 0 })), W(0xb000, 9, view_chr({ 7, 7, 0, 0, 0, 0, 0, 0 })),
	        W(0xa000, 0, view_nt(V)), W(0xa131, 0, view({ 4, 0, 30, 31 }, { 0x35, 0, 0, 0, 0, 0, 0, 0x17 }, H)) },
	      true },
	    { "UNL-SL1632", board(0, 32, 32), "UNL-SL1632", view_prg({ 0, 0, 62, 63 }),
	      { W(0xb000, 5), W(0xb001, 3, view_chr({ 0x35 })) }, true },
	});
}

// On 114, 215 and UNL-8237 a command opens the way for a single data write, so a second one
// without a new command must change nothing. On 187 a write to $8003 closes $8001 until $8000 is
// written again, which is why the first 3 is dropped and the second reaches R0. On 121 the $8003
// overrides outrank the fixed banks at $C000 and $E000 but leave R6 working, and 0 removes them
// both.
TEST(NesMmc3Boards, RearrangedBoards)
{
	// Value 0x83 at the override register ($6000 on 114, $5000 on 215 and UNL-8237) maps 16 KB
	// bank 3 twice, hence 6, 7, 6, 7. On UNL-8237, 0xa5 also has bit 5 set and maps 32 KB instead,
	// banks 8 to 11; writing 0 brings back the 9 that R6 kept. On 215 the data of the ignored
	// $8000 command is dropped too. After 4 at $A000 the same write gives 32 + 5 = 37, and $5007 =
	// 0 moves commands to $8000.
	expect_probe_cases({
	    { "114: command table, one data write, 16 KB override", board(114, 16, 32), nullptr, view_prg({ 30, 31, 30, 31 }),
	      { W(0xa000, 2), W(0xc000, 6, view_chr({ 0, 1, 6, 7 })), W(0xc000, 8, view_chr({ 0, 1, 6, 7 })), W(0xa000, 0),
	        W(0xc000, 4, view_chr({ 4, 5, 6, 7 })), W(0x6000, 0x83, view_prg({ 6, 7, 6, 7 })), W(0xa000, 2),
	        W(0xc000, 10, view_chr({ 4, 5, 6, 7 })), W(0x6000, 0, view_prg({ 30, 31, 30, 31 })), W(0x8000, 1, view_nt(H)) },
	      false },
	    { "121: $C000 and $E000 overrides", board(121, 16, 16), nullptr, view_prg({ 30, 31, 30, 31 }),
	      { W(0x8003, 0x28, view_prg({ 30, 31, 12, 31 })), W(0x8003, 0x20, view_prg({ 30, 31, 12, 19 })), W(0x8000, 6),
	        W(0x8001, 2, view_prg({ 2, 31, 12, 19 })), W(0x8003, 0, view_prg({ 2, 31, 30, 31 })) },
	      true },
	    { "187: $8003 blocks $8001", board(187, 32, 32), nullptr, view({ 62, 63, 62, 63 }, CHR0),
	      { W(0x8003, 0x2a, view_prg({ 62, 15, 62, 63 })), W(0x8001, 3, view_chr(CHR0)), W(0x8000, 0),
	        W(0x8001, 3, view_chr({ 2, 3, 0, 1, 0, 0, 0, 0 })), W(0x5001, 0xa4, view_prg({ 4, 5, 6, 7 })),
	        W(0x8000, 0x46, view_prg({ 4, 5, 6, 7 })), W(0x5001, 0x00, view_prg({ 62, 63, 62, 63 })),
	        W(0x8003, 0x28, view_prg({ 62, 63, 0x17, 63 })), W(0x5000, 0x83, view_prg({ 62, 63, 0x17, 63 })) },
	      true },
	    { "215: commands at $A000 after reset", board(215, 32, 64), nullptr, view({ 32, 33, 62, 63 }, chr_base(256)),
	      { W(0x8000, 6), W(0x8001, 5, view_prg({ 32, 33, 62, 63 })), W(0xa000, 4), W(0xc000, 1, view_nt(H)),
	        W(0x8001, 5, view_prg({ 37, 33, 62, 63 })), W(0x8001, 7, view_prg({ 37, 33, 62, 63 })), W(0x5007, 0),
	        W(0x8000, 7), W(0x8001, 2, view_prg({ 37, 34, 62, 63 })), W(0x5001, 0, view_chr(CHR0)),
	        W(0x5000, 0x83, view_prg({ 6, 7, 6, 7 })) },
	      true },
	    { "UNL-8237", board(0, 32, 32), "UNL-8237", view({ 0, 1, 62, 63 }, CHR0),
	      { W(0xa000, 2), W(0xc000, 9, view_prg({ 9, 1, 62, 63 })), W(0xc000, 10, view_prg({ 9, 1, 62, 63 })),
	        W(0x5000, 0xa5, view_prg({ 8, 9, 10, 11 })), W(0x5000, 0x83, view_prg({ 6, 7, 6, 7 })),
	        W(0x5000, 0, view_prg({ 9, 1, 62, 63 })), W(0x8000, 1, view_nt(H)), W(0xa000, 0), W(0xc000, 5),
	        W(0x5001, 0, view_chr({ 4, 5, 0, 1, 0, 0, 0, 0 })) },
	      true },
	});
}

} // anonymous namespace

namespace {

// What the windows show, from the machine's state.
std::vector<int> machine_view(nes_run &nes)
{
	// The vector has a fixed order: five CPU bytes, the CHR slots, then the name-table pages. Two
	// views can therefore be compared with one equality test.
	std::vector<int> v;
	// These are bytes read from the windows, not bank numbers, so a bank change shows only when
	// the two banks differ at that address. $6000 brings the RAM or a register's read value into
	// the view.
	for (offs_t a : { 0x6000, 0x8000, 0xa000, 0xc000, 0xe000 })
		v.push_back(nes.peek(a));
	// The source goes above the 1 KB page number so that the same page in two memories stays
	// distinct: source 1 with origin 0x800 gives 0x10002, and source 0 gives 2.
	for (const chr_bank &b : nes.state()->chr_map)
		v.push_back(b.source * 0x10000 + b.origin / 0x400);
	for (int p : nt_pages(nes))
		v.push_back(p);
	return v;
}

// Sends the steps straight to the CPU space's write handler, without running any CPU code, so no
// program instruction comes between them. Only address and value are used: views attached to the
// steps are not compared, and pattern-table steps do not belong here.
void cpu_write(nes_run &nes, const std::vector<probe_step> &writes)
{
	for (const probe_step &w : writes)
		(*nes.space()->accessors.write_byte)(nes.space(), offs_t(w.address), uint8_t(w.value));
}

// The first part reads the counter fields from the driver state once the probe has run; the second
// part measures real interrupts by the scanlines on which they fire.
TEST(NesMmc3Boards, CountersOfTheRelatives)
{
	// mapper 48 stores 256 minus the written latch; mapper 91 arms seven lines
	const auto latch = [](int expect) { return [expect](nes_run &nes) { EXPECT_EQ(nes.state()->IRQ_count_latch, expect); }; };
	// 256 - 1 = 255.
	expect_probe_case({ "48: $C000 = 1", board(48, 8, 8), nullptr, {}, { W(0xc000, 1) }, true }, latch(255));
	// 256 - 0 does not fit in a byte, so the stored latch must be 0. Writing 1 first makes sure
	// the 0 comes from this write and not from the reset state.
	expect_probe_case({ "48: $C000 = 0", board(48, 8, 8), nullptr, {}, { W(0xc000, 1), W(0xc000, 0) }, true }, latch(0));
	// The probe program writes nothing here, so the armed count and the enable flag come only from
	// the direct writes below.
	expect_probe_case({ "91: $7003", board(91, 8, 8), nullptr, {}, {}, false }, [](nes_run &nes) {
		cpu_write(nes, { W(0x7003, 0) });
		EXPECT_EQ(nes.state()->IRQ_count, 7);
		EXPECT_EQ(nes.state()->IRQ_enable, 1);
		// $7002 turns the interrupt off again, undoing the enable from $7003.
		cpu_write(nes, { W(0x7002, 0) });
		EXPECT_EQ(nes.state()->IRQ_enable, 0);
	});
	expect_probe_case({ "12: the low area reads 1", board(12, 8, 8), nullptr, {}, {}, true },
	                  [](nes_run &nes) { EXPECT_EQ(nes.peek(0x4100), 1); });

	// the counters run under mmc3_irq: 48's latch FCh counts 4 lines, then
	// reloads; 187 keeps the MMC3's $C000/$C001/$E001
	struct irq_case { const char *what; ines_spec spec; std::string setup; int period; };
	// The period is the latch plus one, because the reload takes a line of its own: $FC is stored
	// as 256 - 252 = 4 and gives 5 lines, and a latch of 3 gives 4. The setup strings use each
	// board's own enable address, $C002 on 48 and $E001 on 187.
	const irq_case cases[] = {
		{ "48 latch $FC", board(48, 8, 8), poke("$c000", 0xfc) + poke("$c001", 0) + poke("$c002", 0), 5 },
		{ "187 latch 3", board(187, 8, 8), poke("$c000", 3) + poke("$c001", 0) + poke("$e001", 0), 4 },
	};
	for (const irq_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		// The setup runs before cli, so latch, reload and enable are in place when the first
		// interrupt can be taken.
		ASSEMBLE_NES(program(show_unscrolled(0x18) + c.setup + "\tcli\n", "nmi:\n\trti\nirq:\n\tinc $6011\n\trti\n"), code);
		nes_run nes(make_ines(c.spec, code));
		ASSERT_TRUE(nes.started()) << nes.error();
		ASSERT_TRUE(nes.run_to_status(19));
		// the fires of one frame's visible lines, 'period' lines apart
		const std::vector<int> got = irq_lines(nes, 262);
		// Must stop the test on failure, since the loop below reads got[0] to got[7].
		ASSERT_GE(got.size(), 8u) << ::testing::PrintToString(got);
		// Compares gaps, not absolute lines, so the line of the first fire does not matter. Seven
		// gaps of at most 5 lines span 35 lines, well inside the visible picture.
		for (size_t i = 1; i < 8; i++)
			EXPECT_EQ(got[i] - got[i - 1], c.period) << ::testing::PrintToString(got);
	}
}

// A latch of 37 means a fire every 38 lines, so a save is likely to find the counter partway down.
// The handler's $E000 write acknowledges and disables, and $E001 enables again; the MMC3 ignores
// the value stored there. The 32 KB override from $5001 is also active during the save.
TEST(NesMmc3Boards, SaveStateKeepsAnIrqMidCount)
{
	// 187 with its counter re-armed in the handler, the picture on
	ASSEMBLE_NES(program(show_unscrolled(0x18) + poke("$c000", 37) + poke("$c001", 0) + poke("$e001", 0) +
	                         poke("$5001", 0xa4) + "\tcli\n",
	                     "nmi:\n\trti\nirq:\n\tinc $6011\n\tsta $e000\n\tsta $e001\n\trti\n"),
	             code);
	nes_run nes(make_ines(board(187, 16, 16), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	expect_nes_round_trip(nes, true);
	// Only about six fires fit into one frame at 38 lines each, so passing 100 takes many frames
	// of working interrupts.
	EXPECT_GT(nes.peek(0x6011), 100) << "the IRQ kept firing";
}

// The views are compared only after the last writes, because some of the saved state, such as a
// write index or a one-shot flag, cannot be seen in the windows until another write depends on it.
TEST(NesMmc3Boards, BoardRegistersGoIntoTheSaveState)
{
	// the program's writes, a save, other writes, a load, then the same
	// writes as on a machine that never saw the others
	struct reg_case
	{
		const char *            what;
		ines_spec               spec;
		const char *            unif;
		// "before" is run by the cartridge program, while "disturb" and "after" go through
		// cpu_write. "disturb" has to alter the very state that "after" relies on, or the case
		// would pass with that register left out of the save.
		std::vector<probe_step> before, disturb, after;
	};
	// In "45 ring" two writes leave the ring at its third register, and two more move it on; after
	// the load, 0x1f and 0x30 must land in the third and fourth again. In "114 flag" the
	// disturbing $C000 write uses up the single data write, so 6 is accepted only if the load
	// restores the open flag. In "52 lock" a lock surviving the load would send 0x0b to RAM.
	const reg_case cases[] = {
		{ "45 ring", board(45, 32, 32), nullptr, { W(0x6000, 2), W(0x6000, 16) }, { W(0x6000, 0x55), W(0x6000, 0x55) },
		  { W(0x6000, 0x1f), W(0x6000, 0x30) } },
		{ "52 lock", board(52, 64, 64), nullptr, {}, { W(0x6000, 0x6b) }, { W(0x6000, 0x0b) } },
		{ "217 mode", board(217, 32, 32), nullptr, {}, { W(0x5007, 0), W(0x5001, 0) }, { W(0x8001, 1), W(0xa000, 5) } },
		{ "BMC-SUPER24IN1SC03", board(0, 32, 32), "BMC-SUPER24IN1SC03", { W(0x5ff0, 3) }, { W(0x5ff0, 0) },
		  { W(0x8000, 6), W(0x8001, 9) } },
		{ "12 chr_hi", board(12, 16, 64), nullptr, { W(0x4100, 0x11) }, { W(0x4100, 0) }, { W(0x8000, 0), W(0x8001, 2) } },
		{ "14 mode", board(14, 16, 32), nullptr, { W(0xa131, 2) }, { W(0xa131, 0) }, { W(0x8000, 0), W(0x8001, 7) } },
		{ "115 override", board(115, 16, 16), nullptr, { W(0x6000, 0x84) }, { W(0x6000, 0x04) },
		  { W(0x8000, 6), W(0x8001, 1) } },
		{ "114 flag", board(114, 16, 16), nullptr, { W(0xa000, 2) }, { W(0xc000, 4) }, { W(0xc000, 6) } },
		{ "121 overrides", board(121, 16, 16), nullptr, { W(0x8003, 0x28) }, { W(0x8003, 0) }, { W(0x8000, 6), W(0x8001, 3) } },
		{ "187 override and flag", board(187, 16, 16), nullptr, { W(0x8000, 0), W(0x5001, 0xa4) },
		  { W(0x8003, 0), W(0x5001, 0) }, { W(0x8001, 3), W(0x8000, 0x40) } },
		{ "215 mode", board(215, 16, 16), nullptr, { W(0x5007, 0) }, { W(0x5007, 4) }, { W(0x8000, 6), W(0x8001, 5) } },
		{ "UNL-8237 flag", board(0, 32, 32), "UNL-8237", { W(0xa000, 2) }, { W(0xc000, 1) }, { W(0xc000, 9) } },
	};
	for (const reg_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSEMBLE_NES(probe_program({}, c.before, false), code);
		const std::vector<uint8_t> image = probe_image(c.spec, c.unif, code);
		// The extension has to match the image format that probe_image builds, UNIF when a board
		// name is given and iNES otherwise.
		const char *name = c.unif ? "cart.unf" : "cart.nes";
		std::vector<int> expect;
		{
			// The reference run sits in its own block so that this machine is destroyed before the
			// second one starts.
			nes_run plain(image, "nes", "cart", name);
			ASSERT_TRUE(plain.started()) << plain.error();
			ASSERT_TRUE(probe_finish(plain));
			cpu_write(plain, c.after);
			expect = machine_view(plain);
		}
		nes_run loaded(image, "nes", "cart", name);
		ASSERT_TRUE(loaded.started()) << loaded.error();
		ASSERT_TRUE(probe_finish(loaded));
		file_error openerr = FILERR_NONE;
		// The cases share one file name, so a failed save must stop here; otherwise the load below
		// could pick up the state of an earlier case.
		ASSERT_EQ(state_save_file(loaded.machine(), "state_directory", "r.sta", &openerr), STATERR_NONE);
		// Runs after the save, so these changes must be gone once the state is read back.
		cpu_write(loaded, c.disturb);
		voxa_file *file = nullptr;
		ASSERT_EQ(voxa_file_open("state_directory", "r.sta", FOPEN_READ, &file), FILERR_NONE);
		ASSERT_EQ(state_read_file(loaded.machine(), file), STATERR_NONE);
		voxa_file_close(file);
		cpu_write(loaded, c.after);
		EXPECT_EQ(machine_view(loaded), expect);
	}
}

// A reset sets the board up again, its outer-bank registers with it: the
// menu's block comes back, not the game's. A board named by UNIF starts
// from cleared bank registers like its iNES mapper: UNL-SL1632 comes back
// in VRC mode with bank 0 and page 0, not the banks written before.
TEST(NesMmc3Boards, AResetBringsBackTheMenuBlock)
{
	struct reset_case
	{
		const char *            unif;
		std::vector<probe_step> writes;
	};
	// Each list moves the board off its start-up view. UNL-SL1632 writes two PRG banks and both
	// nibbles of two CHR pages, so a register left uncleared would show in a window.
	const reset_case cases[] = {
		{ "BMC-SUPER24IN1SC03", { W(0x5ff0, 3), W(0x5ff1, 4), W(0x5ff2, 0x20) } },
		{ "UNL-8237", { W(0x5000, 0xa4) } },
		{ "UNL-SL1632", { W(0x8000, 4), W(0xa000, 5), W(0xb000, 5), W(0xb001, 3), W(0xe002, 7), W(0xe003, 1) } },
	};
	for (const reset_case &c : cases)
	{
		SCOPED_TRACE(c.unif);
		ASSEMBLE_NES(probe_program({}, {}, false), code);
		nes_run nes(probe_image(board(0, 32, 32), c.unif, code), "nes", "cart", "cart.unf");
		ASSERT_TRUE(nes.started()) << nes.error();
		ASSERT_TRUE(probe_finish(nes));
		// The probe program is given no writes, so this is the view the board's own start-up
		// leaves.
		const std::vector<int> fresh = machine_view(nes);
		cpu_write(nes, c.writes);
		const std::vector<int> before = machine_view(nes);
		// Guards the last check: if the writes changed nothing visible, the view after the reset
		// would match without proving anything.
		ASSERT_NE(before, fresh);
		// Called directly, so the reset is complete when it returns. No CPU code runs before the
		// next view, which therefore shows the board's setup and nothing the program did.
		soft_reset(nes.machine(), nullptr, 0);
		EXPECT_EQ(machine_view(nes), fresh);
	}
}

// With 8 PRG and 16 CHR units the image has 16 banks of 8 KB and 128 pages. Block 7 on mapper 44
// asks for banks 126 and 127, which wrap to 14 and 15, and R2 = 0xff asks for page 768 + 255 =
// 1023, which wraps to 127.
TEST(NesMmc3Boards, BadImagesAndBoardNames)
{
	// a 128 KB image on the 1 MB multicarts' last blocks: masked to the image
	expect_probe_cases({
	    { "44 block 7 on 128 KB", board(44, 8, 16), nullptr, view({ 14, 15, 14, 15 }, CHR0),
	      { W(0xa001, 7, view({ 14, 15, 14, 15 }, CHR0)), W(0x8000, 2), W(0x8001, 0xff, view_chr({ 0, 1, 0, 1, 127 })) },
	      true },
	    { "52 block 7 on 128 KB", board(52, 8, 16), nullptr, {},
	      { W(0x6000, 0x7f, view({ 14, 15, 14, 15 }, { 0, 1, 0, 1, 0, 0, 0, 0 })) }, true },
	    { "205 block 3 on 128 KB", board(205, 8, 16), nullptr, {},
	      { W(0x6800, 3, view({ 14, 15, 14, 15 }, CHR0)) }, false },
	});
	// one letter off a listed name ends the load
	for (const char *name : { "UNL-8238", "BMC-SUPER24IN1SC04", "NES-TQROX", "UNL-KOF98", "PAL-ZY" })
	{
		SCOPED_TRACE(name);
		ASSEMBLE_NES(probe_program({}, {}, true), code);
		nes_run nes(probe_image(board(0, 32, 32), name, code), "nes", "cart", "cart.unf");
		EXPECT_FALSE(nes.started());
		// Checks the message as well as the failure, so that a load ending for some other reason,
		// such as a malformed image, does not pass.
		EXPECT_NE(nes.error().find("Unsupported UNIF board " + std::string(name) + "."), std::string::npos) << nes.error();
	}
}

} // anonymous namespace
