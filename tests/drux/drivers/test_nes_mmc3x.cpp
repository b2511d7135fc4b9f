// test_nes_mmc3x.cpp - the MMC3-derived boards: multicarts, the relatives
// with registers of their own, CHR-RAM and name-table boards, outer-bank
// boards and boards with rearranged registers, each run by the bank probe.
#include "nesprobe.h"

namespace {

TEST(NesMmc3Boards, ProbeFollowsThePlainMmc3)
{
	expect_probe_cases({
	    { "MMC3 R6 and PRG mode", board(4, 16, 16), nullptr, view({ 30, 31, 30, 31 }, { 0, 1, 0, 1, 0, 0, 0, 0 }, V),
	      { W(0x8000, 6), W(0x8001, 5, view_prg({ 5, 31, 30, 31 })), W(0x8000, 0x46, view_prg({ 30, 31, 5, 31 })),
	        W(0x8000, 0), W(0x8001, 0x13, view_chr({ 0x12, 0x13, 0, 1, 0, 0, 0, 0 })), W(0x8000, 0x80, view_chr({ 0, 0, 0, 0, 0x12, 0x13, 0, 1 })), W(0xa000, 1, view_nt(H)), PW(0x2400, 7) },
	      true },
	});
}

} // anonymous namespace
