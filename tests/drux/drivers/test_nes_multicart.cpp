// test_nes_multicart.cpp - the NES multicarts latched by address or by
// data, their outer blocks and locks, and the single-register bootleg
// boards, on cartridges of our own assembled with ca65 at test time: the
// bank probe on every mapper number and board name, images smaller than
// the blocks they select, the boards whose windows show cartridge RAM,
// and save states of locked carts and of registers beyond the shared ones.
#include "nesprobe.h"

#include "drux/machine/nes_mmc.h"
#include "outside_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

// 8 KB bank numbers of a 32 KB bank, of two 16 KB banks; 1 KB pages of an
// 8 KB CHR bank.
std::vector<int> p32(int b) { return { 4 * b, 4 * b + 1, 4 * b + 2, 4 * b + 3 }; }
// Takes the 16 KB banks shown at 8000h and at C000h. p16(2, 3) gives 4, 5, 6, 7, the same as
// p32(1), so a 32 KB mapping can be written either way in the tables.
std::vector<int> p16(int lo, int hi) { return { 2 * lo, 2 * lo + 1, 2 * hi, 2 * hi + 1 }; }
// c8(3) gives pages 24 to 31. None of these helpers mask by the image's size, so a row has to name
// the bank that is left after masking.
std::vector<int> c8(int b)
{
	std::vector<int> out;
	for (int i = 0; i < 8; i++)
		out.push_back(8 * b + i);
	return out;
}
// Leaves the CHR list empty, and the name-table list too unless one is passed, for steps that say
// nothing about them. Empty does not mean bank 0: in the mapper 41 row the step at 6000h uses pv
// while CHR bank 13 is still mapped.
probe_view pv(std::vector<int> prg, std::vector<int> nt = {}) { return view(std::move(prg), {}, std::move(nt)); }

// The order follows the four table tests below, from mapper 41, 112, 43 and 15 on. This list only
// feeds the check that an entry exists and is built, so a number added here also needs a probe row
// to have its banking tested.
const std::vector<int> mappers = { 41,  46,  54,  201, 213, 216, 112, 156, 164, 171, 176, 177, 178, 179, 242, 43, 58,
	                               61,  62,  200, 202, 204, 212, 214, 225, 227, 228, 229, 231, 255, 15,  51, 57, 166,
	                               167, 203, 221, 226, 230, 232 };

TEST(NesMulticartBoards, EveryMapperNumberAndBoardNameIsBuilt)
{
	for (int m : mappers)
	{
		SCOPED_TRACE(m);
		// A missing entry ends the whole test, because the next line reads through the pointer. An
		// entry that exists but is not built is only recorded, and the loop goes on.
		ASSERT_NE(nes_mapper_lookup(m), nullptr);
		EXPECT_TRUE(nes_mapper_lookup(m)->built);
	}
	// These names must lead to the very entry of the mapper number, so pointers are compared. Each
	// number is also in the list above, so a match here cannot be two null pointers.
	const std::pair<const char *, int> as_mapper[] = { { "MLT-CALTRON6IN1", 41 }, { "UNL-SMB2J", 43 },
		                                               { "BMC-NOVELDIAMOND9999999IN1", 54 }, { "UNL-N625092", 221 },
		                                               { "MLT-ACTION52", 228 }, { "CAMERICA-ALGQ", 232 },
		                                               { "CAMERICA-BF9096", 232 } };
	for (const auto &b : as_mapper)
		EXPECT_EQ(nes_unif_handlers(nes_unif_board_lookup(b.first)), nes_mapper_lookup(b.second)) << b.first;
	// These boards have an entry of their own, and its desc must be the board name. The text is
	// compared, not the pointer.
	for (const char *name : { "BMC-64IN1NOREPEAT", "BMC-190IN1", "BMC-A65AS", "BMC-GS-2004", "BMC-GS-2013", "BMC-T-262",
	                          "BMC-WS" })
	{
		const nes_mmc *own = nes_unif_handlers(nes_unif_board_lookup(name));
		ASSERT_NE(own, nullptr) << name;
		EXPECT_TRUE(own->built) << name;
		EXPECT_STREQ(own->desc, name);
	}
}

// Boards without registers of their own beyond the shared fields.
TEST(NesMulticartBoards, LatchBoardsWithoutMmc3FollowTheirWrites)
{
	// Each row gives the cartridge, a UNIF name or nullptr, the windows before the first write,
	// and the writes in order; each step builds on the ones before it. In the mapper 41 row, 601Ch
	// takes PRG 4 from A0-A2 and 3 * 4 = 12 from A3-A4 for CHR, so data 1 at 8000h maps 12 + 1 =
	// 13. Once 6000h has closed CHR, data 2 leaves 13 in place. The last field is false in the
	// rows of boards that take register writes at 6000h-7FFFh.
	expect_probe_cases({
	    { "mapper 41: 6004h maps 4 and opens CHR; 6000h closes it", board(41, 32, 32), nullptr, view(p32(0), c8(0), V),
	      { W(0x6004, 0, pv(p32(4), V)), W(0x8000, 3, view_chr(c8(3))), W(0x601c, 0x20, pv(p32(4), H)),
	        W(0x8000, 1, view_chr(c8(13))), W(0x6000, 0, pv(p32(0), V)), W(0x8000, 2, view_chr(c8(13))) },
	      false },
	    { "UNIF MLT-CALTRON6IN1", board(0, 32, 32), "MLT-CALTRON6IN1", pv(p32(0)),
	      { W(0x6005, 0, pv(p32(5))), W(0x8000, 2, view_chr(c8(2))) }, false },
	    { "mapper 46: mid 21h then high 31h: PRG 3, CHR 19", board(46, 32, 32), nullptr, view(p32(0), c8(0)),
	      { W(0x6000, 0x21, view(p32(2), c8(16))), W(0x8000, 0x31, view(p32(3), c8(19))) }, false },
	    { "mapper 54 from the address", board(54, 32, 32), nullptr, view(p32(0), c8(0), V),
	      { W(0x800e, 0xff, view(p32(2), c8(6))) }, true },
	    { "UNIF BMC-NOVELDIAMOND9999999IN1", board(0, 32, 32), "BMC-NOVELDIAMOND9999999IN1", view(p32(0), c8(0), V),
	      { W(0x8005, 0, view(p32(1), c8(5))) }, true },
	    { "mapper 201", board(201, 32, 32), nullptr, view(p32(0), c8(0)), { W(0x8007, 0, view(p32(3), c8(3))) }, true },
	    { "mapper 213: 800Ah maps PRG 5, CHR 1", board(213, 32, 32), nullptr, view(p32(0), c8(0)),
	      { W(0x800a, 0, view(p32(5), c8(1))) }, true },
	    { "mapper 216", board(216, 32, 32), nullptr, view(p32(0), c8(0)), { W(0x8003, 0, view(p32(3), c8(1))) }, true },
	    { "BMC-GS-2004: the last 32 KB, then the data", board(0, 32, 32), "BMC-GS-2004", pv(p32(15)),
	      { W(0x8000, 5, pv(p32(5))), W(0xc000, 0x0e, pv(p32(14))) }, true },
	    { "BMC-GS-2013: 0Fh maps 9, 07h maps 7", board(0, 32, 32), "BMC-GS-2013", pv(p32(15)),
	      { W(0x8000, 0x0f, pv(p32(9))), W(0x8000, 0x07, pv(p32(7))) }, true },
	});
}

// Writes that must be taken stand next to writes that must be ignored. An ignored write carries a
// value that would show if it got through: on mapper 164, D100h = 5 has to leave 32 KB bank 4.
TEST(NesMulticartBoards, SingleRegisterBootlegBoardsFollowTheirWrites)
{
	// On mapper 112, 8000h picks a register and A000h loads it. Registers 2 and 3 map 2 KB of CHR
	// and drop the low bit, so 7 maps pages 6 and 7. Steps without a view are checked through a
	// later one. On mapper 178, 4802h = 1 moves nothing until 4801h is written; then 4 >> 1 = 2
	// plus 1 << 2 = 4 gives bank 6. On mapper 242 the bank starts at A3: 88h >> 3 = 11h.
	expect_probe_cases({
	    { "mapper 112: exact addresses", board(112, 32, 32), nullptr, view(p16(0, 31), c8(0)),
	      { W(0x8001, 3), W(0xc000, 5, pv(p16(0, 31))), W(0x8000, 2),
	        W(0xa000, 7, view_chr({ 6, 7, 2, 3, 4, 5, 6, 7 })), W(0x8000, 0), W(0xa000, 9, pv({ 9, 1, 62, 63 })),
	        W(0x8000, 1), W(0xa000, 10, pv({ 9, 10, 62, 63 })), W(0x8000, 3), W(0xa000, 0x21),
	        W(0x8000, 5), W(0xa000, 0x33, view_chr({ 6, 7, 0x20, 0x21, 4, 0x33, 6, 7 })), W(0xe000, 1, view_nt(H)),
	        W(0xe000, 0, view_nt(V)) },
	      true },
	    { "mapper 164: D000h, 5000h, D400h; not D100h", board(164, 32, 32), nullptr, pv(p32(15)),
	      { W(0xd000, 2, pv(p32(2))), W(0x5000, 3, pv(p32(3))), W(0xd400, 4, pv(p32(4))), W(0xd100, 5, pv(p32(4))),
	        W(0x5100, 6, pv(p32(4))), W(0x5c00, 7, pv(p32(7))), W(0x6000, 0x77, view_mid(0x77)) },
	      true },
	    { "mapper 171", board(171, 32, 32), nullptr, view(p32(0), c8(0)),
	      { W(0xf000, 5, view_chr({ 20, 21, 22, 23, 4, 5, 6, 7 })), W(0xf080, 7, view_chr({ 20, 21, 22, 23, 28, 29, 30, 31 })),
	        W(0xf001, 9, view_chr({ 36, 37, 38, 39, 28, 29, 30, 31 })), W(0xe000, 3, view_chr({ 36, 37, 38, 39, 28, 29, 30, 31 })) },
	      true },
	    { "mapper 176", board(176, 32, 32), nullptr, pv(p32(15)),
	      { W(0x5ff1, 6, pv(p32(3))), W(0x5ff2, 9, view_chr(c8(9))), W(0x5ff0, 1, view(p32(3), c8(9))) }, true },
	    { "mapper 177", board(177, 32, 32), nullptr, pv(p32(0)),
	      { W(0x8000, 0x25, pv(p32(5), H)), W(0x9000, 0x03, pv(p32(3), V)) }, true },
	    { "mapper 178: 4802h = 1 then 4801h = 4 maps 6", board(178, 32, 32), nullptr, pv(p32(0)),
	      { W(0x4802, 1, pv(p32(0))), W(0x4801, 4, pv(p32(6))), W(0x4800, 1, view_nt(H)) }, true },
	    { "mapper 179: every low address", board(179, 32, 32), nullptr, pv(p32(0)),
	      { W(0x4100, 4, pv(p32(2))), W(0x5000, 6, pv(p32(3))), W(0x8000, 1, pv(p32(3), H)) }, true },
	    { "mapper 242: 8088h maps 11h", board(242, 64, 1), nullptr, pv(p32(0)),
	      { W(0x8088, 0, pv(p32(0x11), V)), W(0x8000, 1, pv(p32(0), H)), W(0x8000, 2, view_nt(LOW)),
	        W(0x8000, 3, view_nt(HIGH)) },
	      true },
	});
}

// Single-screen from reset: the probe's two name-table marks land on one
// page, so the mirroring is read from the machine.
TEST(NesMulticartBoards, Mapper156MapsOnlyItsExactAddresses)
{
	// C001h and C00Ah load CHR pages 1 and 6, and both show in the view of the second write. C004h
	// and C011h lie right beside the registers: if C011h were decoded like C010h, 5 would replace
	// bank 3 at 8000h.
	expect_probe_case({ "mapper 156: C004h ignored, C010h = 3", board(156, 32, 32), nullptr, pv(p16(30, 31)),
	                    { W(0xc004, 9, view_chr(c8(0))), W(0xc010, 3, pv(p16(3, 31))), W(0xc001, 0x21),
	                      W(0xc00a, 0x42, view_chr({ 0, 0x21, 2, 3, 4, 5, 0x42, 7 })), W(0xc011, 5, pv(p16(3, 31))) },
	                    true },
	                  [](nes_run &nes) { EXPECT_EQ(nt_pages(nes), LOW); });
}

// The address of the write picks the PRG bank here, but data still counts on some boards. Mapper
// 62 takes the low two CHR bits from it, so 8603h with data 2 maps CHR 3 * 4 + 2 = 14. UNIF rows
// pass mapper number 0 and are chosen by name.
TEST(NesMulticartBoards, MulticartsLatchedByAddressFollowTheirWrites)
{
	// On mapper 43, A11 switches 16 KB and A12 says which half; the other half keeps its bank.
	// After bank 2 (8 to 11), 9803h puts only 14 and 15 at C000h, and 8801h then puts 4 and 5 at
	// 8000h and leaves 14 and 15. On mapper 227, 8304h gives n = 32 + 1 = 33. Its 128 KB block is
	// banks 32 to 39, and A9 shows the last of them, 39, at C000h; with A9 clear, 8009h shows the
	// block's first bank, 0.
	expect_probe_cases({
	    { "mapper 43 in ROM", board(43, 8, 1), nullptr, pv(p32(0)),
	      { W(0x8001, 0, pv(p32(1), V)), W(0xa002, 0, pv(p32(2), H)), W(0x9803, 0, pv({ 8, 9, 14, 15 }, V)),
	        W(0x8801, 0, pv({ 4, 5, 14, 15 })) },
	      true },
	    { "UNIF UNL-SMB2J", board(0, 32, 32), "UNL-SMB2J", pv(p32(0)), { W(0x8005, 0, pv(p32(5))) }, true },
	    { "mapper 58: 8042h both 2; 8002h 2 and 3", board(58, 32, 32), nullptr, view(p32(0), c8(0)),
	      { W(0x8042, 0, view(p16(2, 2), c8(8), V)), W(0x8002, 0x80, view(p16(2, 3), c8(0), H)) }, true },
	    { "mapper 61: 32 KB and both 16 KB halves", board(61, 32, 32), nullptr, pv(p32(0)),
	      { W(0x8003, 0, pv(p32(3), V)), W(0x8015, 0x80, pv(p16(10, 10), H)), W(0x8025, 0, pv(p16(11, 11), V)),
	        W(0x8037, 0, pv(p32(7))) },
	      true },
	    { "mapper 62", board(62, 32, 32), nullptr, pv(p32(0)),
	      { W(0x8520, 0x81, view(p16(5, 5), c8(1), H)), W(0x8603, 2, view(p32(3), c8(14), V)) }, true },
	    { "mapper 200", board(200, 32, 32), nullptr, pv(p16(31, 31)), { W(0x8005, 8, view(p16(5, 5), c8(5), H)) }, true },
	    { "mapper 202: 800Ch maps 6 and 7", board(202, 32, 32), nullptr, view(p16(0, 0), c8(0)),
	      { W(0x800c, 1, view(p16(6, 7), c8(6), H)), W(0x8004, 0, view(p16(2, 2), c8(2), V)) }, true },
	    { "mapper 204", board(204, 32, 32), nullptr, view(p16(0, 0), c8(0)),
	      { W(0x8006, 0x10, view(p16(6, 7), c8(6), H)), W(0x8005, 0, view(p16(5, 5), c8(5), V)) }, true },
	    { "mapper 212: the last banks, then A14", board(212, 32, 32), nullptr, view(p32(15), c8(31)),
	      { W(0xc006, 8, view(p32(3), c8(6), H)), W(0x8005, 0, view(p16(5, 5), c8(5), V)) }, true },
	    { "mapper 214", board(214, 32, 32), nullptr, view(p16(0, 0), c8(0)), { W(0x8009, 0, view(p16(2, 2), c8(9))) }, true },
	    { "mapper 225: C0C0h maps 32 KB 1, vertical", board(225, 32, 32), nullptr, pv(p32(0)),
	      { W(0xc0c0, 0, view(p32(1), c8(0), V)), W(0x9045, 0, view(p16(1, 1), c8(5), V)),
	        W(0xa003, 0, view(p32(0), c8(3), H)) },
	      true },
	    { "mapper 227: C000h from n's 128 KB block", board(227, 64, 1), nullptr, pv(p16(0, 0)),
	      { W(0x8009, 0, pv(p16(2, 0))), W(0x8289, 2, pv(p32(1), H)), W(0x8304, 0, pv(p16(33, 39), V)) }, true },
	    { "mapper 228: chips 1, 3 and 2", board(228, 64, 32), nullptr, view(p32(0), c8(0)),
	      { W(0x88e5, 2, view(p16(19, 19), c8(22), V)), W(0x9880, 0, pv(p32(17))), W(0x9100, 0, pv(p32(2))),
	        W(0xa000, 0, pv(p32(0), H)) },
	      true },
	    { "UNIF MLT-ACTION52", board(0, 32, 32), "MLT-ACTION52", view(p32(0), c8(0)), { W(0x8085, 1, view(p32(1), c8(21))) }, true },
	    { "mapper 229: 8000h maps 0 and 1, 8005h 5 twice", board(229, 32, 32), nullptr, view(p16(0, 1), c8(0), V),
	      { W(0x8005, 0x20, view(p16(5, 5), c8(5), H)), W(0x8000, 0, view(p16(0, 1), c8(0), V)) }, true },
	    { "mapper 231: 8022h maps 2 and 3", board(231, 32, 32), nullptr, pv(p16(0, 31), V),
	      { W(0x8022, 0x80, pv(p16(2, 3), H)) }, true },
	    { "mapper 255", board(255, 32, 32), nullptr, view(p16(0, 1), c8(0), V),
	      { W(0x8081, 0, view(p16(2, 3), c8(1), V)), W(0xb0c5, 0, view(p16(3, 3), c8(5), H)) }, true },
	});
}

// These boards keep state between writes, so a step often shows an earlier value again. On mapper
// 51 the bank 3 from 8000h survives 6000h = 10h, which only changes the mode: 3 * 2 + 1 = 7 in
// both halves. On mapper 57 the low CHR bits of both registers are combined, 1 from 8800h and 2
// from 8000h giving 3. On mapper 15 the write to 8004h moves no bank but still changes the
// mirroring.
TEST(NesMulticartBoards, MulticartsWithDataRegistersFollowTheirWrites)
{
	// On mapper 226, A5h gives 5 + 32 = 37 and 8001h = 1 adds 64, making 101. On mapper 232, 08h
	// selects the block of banks 4 to 7: 8000h shows 4 + the inner bank, and C000h stays on 7. On
	// BMC-T-262 the write to 8040h sets only the outer part and keeps inner bank 3, so 16 + 3 =
	// 19; later writes change just the inner bank, 5 giving 21. On BMC-WS the locking write 26h
	// still takes effect itself, and the two after it do nothing.
	expect_probe_cases({
	    { "mapper 15: 81h swaps the halves, 8003h mode 3", board(15, 32, 1), nullptr, pv(p32(0), V),
	      { W(0x8000, 0x81, pv({ 3, 2, 5, 4 }, V)), W(0x8003, 0x02, pv({ 4, 5, 4, 5 })),
	        W(0x8001, 0x45, pv({ 10, 11, 11, 11 }, H)), W(0x8002, 0x10, pv({ 32, 32, 32, 32 }, V)),
	        W(0x8004, 0x40, pv({ 32, 32, 32, 32 }, H)) },
	      true },
	    { "mapper 51: mode from 6000h, bank from 8000h", board(51, 32, 1), nullptr, pv(p32(0), V),
	      { W(0x8000, 3, pv(p32(3))), W(0x6000, 0x10, pv(p16(7, 7), V)), W(0x6000, 0x12, pv(p32(3), H)),
	        W(0xc005, 0x05, pv(p32(5), V)) },
	      false },
	    { "mapper 57", board(57, 32, 32), nullptr, view(p16(0, 0), c8(0)),
	      { W(0x8800, 0x89, view(p32(2), c8(1), H)), W(0x8000, 0x02, view(p32(2), c8(3))),
	        W(0x8800, 0x54, view(p16(2, 2), c8(14), V)) },
	      true },
	    { "mapper 166", board(166, 64, 1), nullptr, pv(p16(0, 7)),
	      { W(0xa000, 0x08, pv(p16(0, 1))), W(0xe000, 0x06, pv(p16(6, 7))), W(0x8000, 0x18, pv(p16(38, 39))),
	        W(0xa000, 0x04, pv(p16(31, 38))), W(0xa000, 0x00, pv(p16(38, 7))) },
	      true },
	    { "mapper 167", board(167, 64, 1), nullptr, pv(p16(0, 32)),
	      { W(0xa000, 0x08, pv(p16(1, 0))), W(0xe000, 0x06, pv(p16(7, 6))), W(0x8000, 0x18, pv(p16(39, 38))),
	        W(0xa000, 0x04, pv(p16(31, 38))), W(0xa000, 0x00, pv(p16(38, 32))) },
	      true },
	    { "mapper 203", board(203, 32, 32), nullptr, view(p16(0, 0), c8(0)), { W(0x8000, 0x0e, view(p16(3, 3), c8(2))) }, true },
	    { "mapper 221: inner bank, modes and outer block", board(221, 64, 1), nullptr, pv(p16(0, 0)),
	      { W(0xc003, 0, pv(p16(3, 3))), W(0x8002, 1, pv(p16(2, 3), H)), W(0x8102, 0, pv(p16(3, 7), V)),
	        W(0x8060, 0, pv(p16(27, 27))) },
	      true },
	    { "UNIF UNL-N625092", board(0, 32, 32), "UNL-N625092", pv(p16(0, 0)), { W(0xc005, 0, pv(p16(5, 5))) }, true },
	    { "mapper 226: the outer bit from the second register", board(226, 128, 1), nullptr, pv(p32(0)),
	      { W(0x8000, 0x46, pv(p32(3), H)), W(0x8000, 0xa5, pv(p16(37, 37), V)), W(0x8001, 1, pv(p16(101, 101))) },
	      true },
	    { "mapper 230", board(230, 32, 1), nullptr, pv(p16(0, 7)), { W(0x8000, 0x0d, pv(p16(5, 7))) }, true },
	    { "mapper 232: 9000h = 08h then C000h = 02h maps 6 and 7", board(232, 16, 1), nullptr, pv(p16(12, 15)),
	      { W(0x9000, 0x08, pv(p16(4, 7))), W(0xc000, 0x02, pv(p16(6, 7))), W(0x6000, 0x10, pv(p16(10, 11))) },
	      false },
	    { "UNIF CAMERICA-ALGQ", board(0, 32, 32), "CAMERICA-ALGQ", pv(p16(12, 15)), { W(0x8000, 0, pv(p16(0, 3))) }, false },
	    { "UNIF CAMERICA-BF9096", board(0, 32, 32), "CAMERICA-BF9096", pv(p16(12, 15)), { W(0xa000, 1, pv(p16(13, 15))) }, false },
	    { "BMC-190IN1", board(0, 32, 32), "BMC-190IN1", view(p16(0, 0), c8(0)), { W(0x8000, 0x15, view(p16(5, 5), c8(5), H)) }, true },
	    { "BMC-A65AS", board(0, 32, 32), "BMC-A65AS", pv(p16(0, 7), V),
	      { W(0x8000, 0x5a, pv(p32(13), H)), W(0x8000, 0x93, pv(p16(11, 15), LOW)), W(0x8000, 0xa0, pv(p16(16, 23), HIGH)) },
	      true },
	    { "BMC-64IN1NOREPEAT: r0 bit 7 clear changes only C000h", board(0, 32, 32), "BMC-64IN1NOREPEAT",
	      view(p16(7, 7), c8(0), V),
	      { W(0x5001, 0x05, pv(p16(10, 10))), W(0x5000, 0x22, pv(p16(10, 10), H)), W(0x5001, 0x06, pv(p16(10, 12))),
	        W(0x5000, 0x80, pv(p16(12, 12), V)), W(0x5001, 0x83, pv(p32(3))), W(0x5002, 3, view(p32(3), c8(12))),
	        W(0x5003, 0x77, view(p32(3), c8(12))), W(0x5004, 1, pv(p32(3))), W(0x8000, 1, view(p32(3), c8(12))) },
	      true },
	    { "BMC-T-262: the first nonzero offset locks the outer bits", board(0, 32, 32), "BMC-T-262", pv(p16(0, 7)),
	      { W(0x8000, 0x03, pv(p16(3, 7))), W(0x8040, 0x02, pv(p16(19, 23), H)), W(0x8100, 0x05, pv(p16(21, 23), H)),
	        W(0x8008, 0x00, pv(p16(16, 23), H)) },
	      true },
	    { "BMC-WS: bit 5 locks every register", board(0, 32, 32), "BMC-WS", view(p32(0), c8(0)),
	      { W(0x6001, 3, view_chr(c8(3))), W(0x6000, 0x0a, pv(p16(10, 10), V)), W(0x6000, 0x14, pv(p16(20, 21), H)),
	        W(0x7000, 0x02, pv(p16(20, 21))), W(0x6000, 0x26, pv(p16(6, 7), V)), W(0x6001, 5, view_chr(c8(3))),
	        W(0x6000, 0x08, pv(p16(6, 7), V)) },
	      false },
	});
}

// Mapper 221 remaps only on a write that changes its register: a second
// write of the same value leaves whatever the windows show.
TEST(NesMulticartBoards, Mapper221RemapsOnlyWhenARegisterChanges)
{
	ASSEMBLE_NES(program(""), code);
	nes_run nes(make_ines(board(221, 16, 1), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	ASSERT_EQ(nes.run(), 0);
	// The handler is called directly with an offset from 8000h, so 4003h stands for C003h. Each 8
	// KB bank starts with its own number, so 16 KB bank 3 reads 6.
	mapper221_w(nes.space(), 0x4003, 0);
	EXPECT_EQ(nes.peek(0x8000), 6);
	// Maps bank 1 behind the mapper's back. From here on 8000h reads 2 until the handler really
	// remaps, which makes a skipped remap visible.
	prg_map_16k_low(nes.machine(), 1);
	mapper221_w(nes.space(), 0x4003, 0);
	EXPECT_EQ(nes.peek(0x8000), 2) << "the same C000h value maps nothing";
	// The 8000h register has not been written since reset and still holds 0, so this write changes
	// nothing either.
	mapper221_w(nes.space(), 0x0000, 0);
	EXPECT_EQ(nes.peek(0x8000), 2) << "nor does the same 8000h value";
	// A new value does remap: 16 KB bank 4 starts with 8 KB bank 8.
	mapper221_w(nes.space(), 0x4004, 0);
	EXPECT_EQ(nes.peek(0x8000), 8);
}

// Mapper 43's selections past the image show the cartridge RAM: the test
// runs the switch from console RAM and reads a marker put at 6080h.
TEST(NesMulticartBoards, Mapper43SelectionsPastTheImageReadCartridgeRam)
{
	// The switching code must run from 0300h because it replaces the windows that hold the
	// program. It is assembled for 0300h but stored in ROM, so the second .org has to bring the
	// address back to where the stored bytes end, or every later label would be wrong. The copy
	// loop counts in X, which limits the routine to 256 bytes. The final write to 8000h must come
	// before rts, since the caller is in ROM. The marker sits at offset 80h of the 8 KB RAM, so it
	// is read at offset 80h of a window.
	const std::string body = R"(
	ldx #0
copy:
	lda ramcode_src,x
	sta $0300,x
	inx
	cpx #(ramcode_end - ramcode)
	bne copy
	lda #$5a
	sta $6080
	jsr $0300
	jmp after
ramcode_src:
.org $0300
ramcode:
	sta $8004       ; n = 4 on 128 KB: all of 8000h-FFFFh
	lda $8080
	sta $0280
	lda $e080
	sta $0281
	sta $8003       ; back in ROM: 32 KB bank 3
	lda $8000
	sta $0282
	sta $8804       ; A11, A12 = 0: only 8000h-BFFFh
	lda $a080
	sta $0283
	lda $c000
	sta $0284
	sta $9804       ; A11, A12 = 1: C000h-FFFFh as well
	lda $c080
	sta $0285
	sta $8000
	rts
ramcode_end:
.org ramcode_src + (ramcode_end - ramcode)
after:
)";
	ASSEMBLE_NES(program(body), code);
	nes_run nes(make_ines(board(43, 8, 1), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	ASSERT_EQ(nes.run(), 0);
	// 128 KB holds 32 KB banks 0 to 3, so n = 4 is the first one past the image. The 12 is the
	// start of bank 3. The 14 is the upper half of that bank, still at C000h because 8804h
	// switches only 8000h-BFFFh.
	EXPECT_EQ(nes.results(0x0280, 6), (std::vector<uint8_t>{ 0x5a, 0x5a, 12, 0x5a, 14, 0x5a }));
	EXPECT_EQ(nes.peek(0x8000), 0) << "the last write maps ROM bank 0 again";
}

// Images smaller than the blocks the carts select: every bank is masked by
// the image's size, so the windows show banks of the image.
TEST(NesMulticartBoards, SmallImagesMaskTheSelectedBlocks)
{
	// The expected bank is the selected one modulo the banks present. Mapper 15 with 7Fh selects
	// 16 KB bank 63 and the next, 64; with two banks these become 1 and 0, hence 2, 3, 0, 1.
	// Mapper 227 at 8379h selects n = 62, which is bank 2 of four, with 63, bank 3, at C000h.
	// Mapper 221 at 80F0h selects outer bank 56, which is 0 of eight, and C005h makes it 61, which
	// is 5.
	expect_probe_cases({
	    { "mapper 225, 128 KB: 32 KB bank 31 of a 1 MB cart", board(225, 8, 1), nullptr, pv(p32(0)),
	      { W(0x8f80, 0, view(p32(3), c8(0))), W(0x9fc0, 0, view(p16(7, 7), c8(0))) }, true },
	    { "mapper 232, 32 KB: block 3", board(232, 2, 1), nullptr, pv(p16(0, 1)),
	      { W(0x8000, 0x18, pv(p16(0, 1))), W(0xc000, 0x03, pv(p16(1, 1))) }, false },
	    { "mapper 221, 128 KB: outer block 7", board(221, 8, 1), nullptr, pv(p16(0, 0)),
	      { W(0x80f0, 0, pv(p16(0, 0))), W(0xc005, 0, pv(p16(5, 5))) }, true },
	    { "mapper 227, 64 KB: the last bank of block 3", board(227, 4, 1), nullptr, pv(p16(0, 0)),
	      { W(0x8379, 0, pv(p16(2, 3))) }, true },
	    { "mapper 62, 64 KB, CHR 8 KB", board(62, 4, 1), nullptr, view(p32(0), c8(0)),
	      { W(0xbf3f, 3, view(p16(3, 3), c8(0))) }, true },
	    { "mapper 15, 32 KB", board(15, 2, 1), nullptr, pv(p32(0)), { W(0x8000, 0x7f, pv({ 2, 3, 0, 1 })) }, true },
	    { "mapper 212, 32 KB without CHR ROM", board(212, 2, 0), nullptr, pv(p32(0)), { W(0xffff, 0, pv(p32(0))) }, true },
	});
}

TEST(NesMulticartBoards, AMisspelledBoardNameIsRefused)
{
	ASSEMBLE_NES(program(""), code);
	// Each name has the length of a real board name and differs only in its last character, so a
	// lookup that matched a prefix would wrongly accept it.
	for (const char *name : { "BMC-WX", "BMC-T-263", "BMC-64IN1NOREPEAR" })
	{
		SCOPED_TRACE(name);
		nes_run nes(make_unif(name, 2, 1, code), "nes", "cart", "cart.unf");
		EXPECT_FALSE(nes.started());
		// The message must repeat the refused name in full, up to the closing period.
		EXPECT_NE(nes.error().find("Unsupported UNIF board " + std::string(name) + "."), std::string::npos)
		    << nes.error();
	}
}

/* ----- save states ----- */

// A busy cartridge without writes to 6000h: the NMI steps a generator at
// 10h and writes a register with it ('write', value in A), reads what
// 8000h and C000h show into console RAM; the main loop stirs RAM.
std::vector<uint8_t> busy_image(const ines_spec &spec, const char *unif, const std::string &setup,
                                const std::string &write)
{
	// The setup text runs before NMIs are enabled, so a lock is in place before the first write
	// from the handler. The generator shifts left and applies 1Dh on a carry, 80h becoming 1Dh;
	// its seed must not be 0, which would stay 0 forever. The write text may change A and X, which
	// are saved, but not Y, and its labels must not clash with those here. Bytes read from 8000h
	// and C000h are logged at 0600h and 0700h, so a wrongly restored mapping also shows up as
	// different RAM.
	const std::string source = R"(
.org $f000
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #1
	sta $10
vw:	bit $2002
	bpl vw
	lda #$3f
	sta $2006
	lda #0
	sta $2006
	lda #$0f
	sta $2007
	lda #$16
	sta $2007
)" + setup + R"(
	lda #$80
	sta $2000
	lda #$1e
	sta $2001
spin:
	inc $12
	ldx $12
	lda $11
	adc $12
	sta $11
	sta $0500,x
	jmp spin
nmi:
	pha
	txa
	pha
	lda $10
	asl
	bcc nox
	eor #$1d
nox:
	sta $10
)" + write + R"(
	inc $13
	ldx $13
	lda $8000
	sta $0600,x
	lda $c000
	sta $0700,x
	lda $10
	sta $2005
	sta $2005
	pla
	tax
	pla
irq:
	rti
	.res $fffa - *, $ea
	.word nmi, reset, irq
)";
	// EXPECT is used because ASSERT returns without a value and cannot stand in a function that
	// returns one. After a failed assembly the image is therefore still made, and the message
	// explains what follows.
	asm_outcome outcome = asm_assemble(ASM_6502, source, 0xf000);
	EXPECT_EQ(outcome.status, asm_status::ok) << outcome.message;
	const std::vector<uint8_t> image = make_ines(spec, outcome.program.bytes);
	// UNIF boards go through the same iNES image first, so both kinds of cartridge run the same
	// program.
	return unif ? unif_image(unif, image) : image;
}

TEST(NesMulticartBoards, LockedCartsAndPrivateRegistersRoundTripTheirState)
{
	struct state_case { const char *what; ines_spec spec; const char *unif; std::string setup, write; };
	// The locked rows keep writing registers that must stay dead, so a lock lost in the state
	// would let the windows move. Mapper 51 uses the bit shifted out to choose between C000h and
	// 6000h. Mapper 166 picks its register by the generator's quarter: below 40h, 80h, C0h, or
	// above. BMC-64IN1NOREPEAT goes through 5000h-5003h by the NMI count. On mapper 43 the
	// handler's writes to 6000h change what 8000h reads, so the state must bring back both the RAM
	// and its mapping.
	const state_case cases[] = {
		{ "BMC-T-262 locked", board(0, 32, 32), "BMC-T-262", poke("$8040", 2), "\tsta $8100\n" },
		{ "BMC-WS locked", board(0, 32, 32), "BMC-WS", poke("$6000", 0x2a), "\tsta $6000\n\tsta $6001\n" },
		{ "mapper 51 mode and bank", board(51, 32, 1), nullptr, "",
		  "\tlsr\n\tbcc mode\n\tsta $c000\n\tjmp wrote\nmode:\tsta $6000\nwrote:\n" },
		{ "mapper 166, r0-r3", board(166, 32, 1), nullptr, "",
		  "\tldx $10\n\tcpx #$40\n\tbcc r0\n\tcpx #$80\n\tbcc r1\n\tcpx #$c0\n\tbcc r2\n\tsta $e000\n\tjmp wrote\n"
		  "r0:\tsta $8000\n\tjmp wrote\nr1:\tsta $a000\n\tjmp wrote\nr2:\tsta $c000\nwrote:\n" },
		{ "BMC-64IN1NOREPEAT, r0-r2", board(0, 32, 32), "BMC-64IN1NOREPEAT", "",
		  "\tpha\n\tlda $13\n\tand #3\n\ttax\n\tpla\n\tsta $5000,x\n" },
		{ "mapper 43 with 8000h-BFFFh in cartridge RAM", board(43, 8, 1), nullptr, "\tsta $8804\n", "\tsta $6000\n" },
	};
	for (const state_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		nes_run nes(busy_image(c.spec, c.unif, c.setup, c.write), "nes", "cart", c.unif ? "cart.unf" : "cart.nes");
		ASSERT_TRUE(nes.started()) << nes.error();
		expect_nes_round_trip(nes, true);
		// Without a running NMI no register would be written and the round trip would prove
		// little. The counter at 13h starts the check that the handler did its work.
		EXPECT_NE(nes.peek(0x0013), 0) << "the NMI ran";
	}
}

} // anonymous namespace
