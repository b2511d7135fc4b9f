// test_megadriv_svp.cpp - the SVP cartridge's glue on gensvp, by a DSP
// program of ours (hand-encoded words, each checked by the disassembler)
// behind a 68000 program: the PM descriptors and their steps, the PMC
// handshake, the overwrite store, XST and its status word from both sides,
// the 68000's DRAM views, the DMA source reader and the idle skip.
#include "drux/machine/megadriv.h"
#include "drux/machine/megadriv_svp.h"
#include "emu/cpu/ssp1601/ssp1601.h"
#include "emu/cpuexec.h"
#include "mdrom.h"
#include "mdsvpimage.h"
#include "systest.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs from the reset address 400h; ends in the idle loop at 438h, whose
// first word the glue's idle skip answers.
const std::vector<md_ssp_line> svp_program = {
	{ 0x400, { 0x0840, 0x0060 }, "ld ST, 60" },     // PM mode on
	{ 0x402, { 0x08e0, 0x0010 }, "ld EXT6, 10" },   // PMC address
	{ 0x404, { 0x08e0, 0x0818 }, "ld EXT6, 818" },  // PMC mode: DRAM, +1
	{ 0x406, { 0x0038 }, "ld A, EXT0" },            // programs PM0's read descriptor
	{ 0x407, { 0x0038 }, "ld A, EXT0" },            // DRAM 10h
	{ 0x408, { 0x0013 }, "ld X, A" },
	{ 0x409, { 0x0038 }, "ld A, EXT0" },            // DRAM 11h
	{ 0x40a, { 0x0023 }, "ld Y, A" },
	{ 0x40b, { 0x08e0, 0x0020 }, "ld EXT6, 20" },
	{ 0x40d, { 0x08e0, 0x8818 }, "ld EXT6, 8818" }, // -1
	{ 0x40f, { 0x0039 }, "ld A, EXT1" },
	{ 0x410, { 0x0039 }, "ld A, EXT1" },
	{ 0x411, { 0x08e0, 0x0030 }, "ld EXT6, 30" },
	{ 0x413, { 0x08e0, 0x3818 }, "ld EXT6, 3818" }, // k = 7: +128
	{ 0x415, { 0x003a }, "ld A, EXT2" },
	{ 0x416, { 0x003a }, "ld A, EXT2" },
	{ 0x417, { 0x08e0, 0x0004 }, "ld EXT6, 4" },
	{ 0x419, { 0x08e0, 0x4018 }, "ld EXT6, 4018" }, // +1 from even, +31 from odd
	{ 0x41b, { 0x08b0, 0x0000 }, "ld EXT3, 0" },    // programs XST's write descriptor
	{ 0x41d, { 0x08b0, 0x1111 }, "ld EXT3, 1111" },
	{ 0x41f, { 0x08b0, 0x2222 }, "ld EXT3, 2222" },
	{ 0x421, { 0x08e0, 0x0040 }, "ld EXT6, 40" },
	{ 0x423, { 0x08e0, 0x0c18 }, "ld EXT6, C18" },  // overwrite, +1
	{ 0x425, { 0x08c0, 0x0000 }, "ld EXT4, 0" },
	{ 0x427, { 0x08c0, 0x0f00 }, "ld EXT4, F00" },
	{ 0x429, { 0x08e0, 0x1234 }, "ld EXT6, 1234" }, // half a handshake ...
	{ 0x42b, { 0x000f }, "ld -, AL" },              // ... cancelled by AL
	{ 0x42c, { 0x003e }, "ld A, EXT6" },            // PMC read: 1234
	{ 0x42d, { 0x0f00 }, "ld 100, A" },             // RAM bank 1 word 0
	{ 0x42e, { 0x003e }, "ld A, EXT6" },            // 2343, and armed
	{ 0x42f, { 0x0f01 }, "ld 101, A" },
	{ 0x430, { 0x08c0, 0x7777 }, "ld EXT4, 7777" }, // only programs PM4
	{ 0x432, { 0x0840, 0x0000 }, "ld ST, 0" },      // PM mode off
	{ 0x434, { 0x0880, 0x0004 }, "ld EXT0, 4" },    // XST status
	{ 0x436, { 0x08b0, 0x00ab }, "ld EXT3, AB" },   // XST
	{ 0x438, { 0x0425 }, "ld (r1+!), Y" },           // the idle word
	{ 0x439, { 0x4c00, 0x0438 }, "bra always, 438" },
};

std::string svp_words()
{
	const std::string source = md_ssp_source(svp_program);
	EXPECT_NE(source, "");
	return source;
}

// Each line's words give its text and length (a filler line: each word).
TEST(MegadrivSvp, ProgramDisassembles)
{
	for (const auto *program : { &svp_program, &md_svp_busy_program() })
		for (const md_ssp_line &line : *program)
		{
			std::vector<uint8_t> bytes;
			for (uint32_t w : line.words)
				bytes.insert(bytes.end(), { uint8_t(w >> 8), uint8_t(w) });
			const size_t step = line.words.size() > 2 ? 2 : bytes.size();
			for (size_t at = 0; at < bytes.size(); at += step)
			{
				const std::vector<uint8_t> one(bytes.begin() + long(at), bytes.begin() + long(at + step));
				const dasm_result got = dasm_run(ssp1601_disassemble, line.address, one, SSP1601_DASM_MAX_BYTES);
				EXPECT_EQ(line.text, got.text) << std::hex << line.address;
				EXPECT_EQ(step / 2, got.length()) << line.text;
			}
		}
}

TEST(MegadrivSvp, PmRegistersPmcAndXst)
{
	const std::vector<uint8_t> cart = md_cart(R"(
start:
	md_running
	move.w 0x390082,0xffff10     | cell view 1, word 41h: DRAM word 3
	move.w 0x3a0042,0xffff12     | cell view 2, word 21h: DRAM word 3
	move.w #0x6789,0x300100      | DRAM word 80h
	md_pass
)" + svp_words());
	ASSERT_FALSE(cart.empty());
	sys_setup how = md_setup(cart);
	how.before = [](test_machine &) {
		uint16_t *dram = megadriv_svp.dram;
		dram[3] = 0xbeef;
		dram[0x10] = 0x1010;
		dram[0x11] = 0x1111;
		dram[0x20] = 0x2020;
		dram[0x40] = 0x1234;
	};
	sys_machine m("gensvp", how);
	ASSERT_TRUE(md_run_to_status(m));
	const megadriv_svp_state &s = megadriv_svp;
	const ssp1601_state *dsp = static_cast<const ssp1601_state *>(cpu_get_context(megadriv_console.svp));

	EXPECT_EQ(0x1010, dsp->X);
	EXPECT_EQ(0x1111, dsp->Y);
	EXPECT_EQ(0x08180012u, s.pm_read_desc[0]);
	EXPECT_EQ(0x8818001fu, s.pm_read_desc[1]);
	EXPECT_EQ(0x381800b0u, s.pm_read_desc[2]);
	EXPECT_EQ(0x40180024u, s.pm_write_desc[3]);   // 4, 5, then 36
	EXPECT_EQ(0x1111, s.dram[4]);
	EXPECT_EQ(0x2222, s.dram[5]);
	EXPECT_EQ(0x1f34, s.dram[0x40]);               // overwrite 0F00 on 1234
	EXPECT_EQ(0x1234, dsp->ram[1][0]);
	EXPECT_EQ(0x2343, dsp->ram[1][1]);
	EXPECT_EQ(0x0c181234u, s.pm_write_desc[4]);    // armed by the second read
	EXPECT_EQ(0x0000, s.dram[0x41]);               // ... so 7777 stored nothing
	EXPECT_EQ(0u, s.pmc_state);

	// PM mode off: PM0 is XST's status, XST the shared word
	EXPECT_EQ(0xab, s.xst);
	EXPECT_EQ(5, s.xst_status);
	EXPECT_EQ(0xbeef, md_peek_word(m, 0xffff10));
	EXPECT_EQ(0xbeef, md_peek_word(m, 0xffff12));
	EXPECT_EQ(0x6789, s.dram[0x80]);

	// 68000 side of XST
	memory_write_word_16be(m.program(), 0xa15000, 0x5555);
	EXPECT_EQ(0x5555, s.xst);
	EXPECT_EQ(7, md_peek_word(m, 0xa15004));
	EXPECT_EQ(6, s.xst_status);
	EXPECT_EQ(0x5555, md_peek_word(m, 0xa15002));

	// the video DMA reads the word before the one addressed
	running_machine *machine = m.get();
	EXPECT_EQ(0x1111, megadriv_console.dma_read(machine, 0x300024));
	EXPECT_EQ(0xbeef, megadriv_console.dma_read(machine, 0x300008));
	EXPECT_EQ(cart[0x100] << 8 | cart[0x101], megadriv_console.dma_read(machine, 0x102));
}

// Parked in its idle loop, the DSP sleeps instead of running its clock.
TEST(MegadrivSvp, IdleSkipKeepsTheDspFromSpinning)
{
	const std::vector<uint8_t> cart = md_cart("start:\n\tmd_running\n\tmd_pass\n" + svp_words());
	ASSERT_FALSE(cart.empty());
	sys_machine m("gensvp", md_setup(cart));
	ASSERT_TRUE(md_run_to_status(m));
	// each pass of the loop reads the idle word once: with the skip a pass
	// takes 100 us, without it three instructions
	const uint32_t before = megadriv_svp.idle_reads;
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	const uint32_t passes = megadriv_svp.idle_reads - before;
	EXPECT_GE(passes, 900u);
	EXPECT_LE(passes, 1100u);
}

// The bench's cartridge: a burst of DRAM copies at every vertical blank,
// asleep in between.
TEST(MegadrivSvp, BusyCartridgeCopiesAndSleeps)
{
	const std::vector<uint8_t> cart = md_cart(std::string(md_svp_busy_68k()) + md_ssp_source(md_svp_busy_program()));
	ASSERT_FALSE(cart.empty());
	sys_setup how = md_setup(cart);
	how.before = [](test_machine &) {
		for (uint32_t i = 0; i < 20000; i++)
			megadriv_svp.dram[i] = uint16_t(i * 7 + 3);
	};
	sys_machine m("gensvp", how);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	for (uint32_t i : { 0u, 1u, 12345u, 19999u })
		EXPECT_EQ(uint16_t(i * 7 + 3), megadriv_svp.dram[0x8000 + i]) << i;
	EXPECT_EQ(0, megadriv_svp.dram[0x8000 + 20000]);
	// six bursts of 100,000 cycles (4.3 ms) leave about 74 ms asleep
	EXPECT_GT(megadriv_svp.idle_reads, 500u);
	EXPECT_LT(megadriv_svp.idle_reads, 900u);
}

} // anonymous namespace
