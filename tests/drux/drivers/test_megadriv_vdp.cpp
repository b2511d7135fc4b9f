// The Mega Drive VDP's port side: first on a bench of its own (a 68000 with
// the port block at C00000h, the PSG and the scanline timer), then by
// cartridges of ours on the genesis records. Commands, data-port transfers,
// colour tables, DMA, status word and HV counter.
#include "mdtest.h"
#include "systest.h"
#include "testmachine.h"

#include "drux/machine/megadriv.h"
#include "drux/video/megadriv_vdp.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/emupal.h"
#include "emu/memory.h"
#include "emu/sound.h"
#include "emu/sound/sn76496.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// clang-format off
ADDRESS_MAP_START(vdpbench_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x00ffff) AM_RAM
	AM_RANGE(0xc00000, 0xc0001f) AM_READWRITE(megadriv_vdp_r, megadriv_vdp_w)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(vdpbench_config)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 7670453)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vdpbench_map)
	MCONFIG_TIMER_ADD("scanline_timer", nullptr)
	MCONFIG_SOUND_ADD("snsnd", SOUND_SMSIII, 3579545)
	MCONFIG_SCREEN_ADD("megadriv", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB15)
	MCONFIG_SCREEN_SIZE(320, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 223)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_PALETTE_LENGTH(512)
MCONFIG_END

// The DMA source: each word is its byte address's bits 16-1, and every
// address read is recorded.
std::vector<uint32_t> dma_reads;
uint16_t dma_source(running_machine *, uint32_t address)
{
	dma_reads.push_back(address);
	return uint16_t(address >> 1);
}

class megadriv_vdp_bench : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::memset(&megadriv_console, 0, sizeof(megadriv_console));
		megadriv_vdp_init();
		m.start_with_streams_and_screens();
		// reset vectors: SP 8000h, PC 100h, and a branch to itself there
		address_space *s = space();
		memory_write_word_16be(s, 0x000000, 0x0000);
		memory_write_word_16be(s, 0x000002, 0x8000);
		memory_write_word_16be(s, 0x000004, 0x0000);
		memory_write_word_16be(s, 0x000006, 0x0100);
		memory_write_word_16be(s, 0x000100, 0x60FE);
		megadriv_vdp_video_start(m, 320, 240);
		m.reset();
		megadriv_console.colours_from_cram = 1;
		megadriv_console.dma_read = dma_source;
		megadriv_console.frames_per_second = 60;
		megadriv_console.lines_per_frame = 262;
		megadriv_console.hpos_scale = 480;
		megadriv_console.scanline_timer = m.device("scanline_timer");
		dma_reads.clear();
	}

	address_space *space() { return device_get_space(m.device("maincpu"), ADDRESS_SPACE_PROGRAM); }
	void ctrl(uint16_t w) { memory_write_word_16be(space(), 0xC00004, w); }
	void ctrl2(uint16_t w1, uint16_t w2) { ctrl(w1), ctrl(w2); }
	void data(uint16_t w) { memory_write_word_16be(space(), 0xC00000, w); }
	uint16_t read_data() { return memory_read_word_16be(space(), 0xC00000); }
	uint16_t status() { return memory_read_word_16be(space(), 0xC00004); }
	// A command word pair for target code cd at byte address a.
	void command(uint8_t cd, uint16_t a) { ctrl2(uint16_t((cd & 3) << 14 | (a & 0x3FFF)), uint16_t((cd & 0x3C) << 2 | a >> 14)); }
	void reg(int r, uint8_t v) { ctrl(uint16_t(0x8000 | r << 8 | v)); }
	// DMA length and 68000 source byte address.
	void dma_regs(uint16_t length, uint32_t source, int mode = 0)
	{
		reg(19, uint8_t(length)), reg(20, uint8_t(length >> 8));
		reg(21, uint8_t(source >> 1)), reg(22, uint8_t(source >> 9));
		reg(23, uint8_t((source >> 17 & 0x7F) | mode << 6));
	}
	bool suspended() { return cpu_has_suspend_reasons(m.device("maincpu"), SUSPEND_BY_TRIGGER) != 0; }

	megadriv_vdp_state &vdp = megadriv_vdp;
	test_machine m{ vdpbench_config };
};

/* ----- command protocol and registers ----- */

TEST_F(megadriv_vdp_bench, command_words_latch_code_and_address)
{
	const struct
	{
		std::vector<uint16_t> words;
		uint8_t code;
		uint16_t address;
		uint8_t pending;
	} cases[] = {
		{ { 0x4000, 0x0000 }, 0x01, 0x0000, 0 },           // VRAM write at 0
		{ { 0x4000, 0x0013 }, 0x05, 0xC000, 0 },           // VSRAM write, address bits 15-14 from the second word
		{ { 0x4000, 0x0013, 0x4010 }, 0x05, 0xC010, 1 },   // a first word alone keeps the second word's bits
		{ { 0xC002, 0x0000 }, 0x03, 0x0002, 0 },           // CRAM write
		{ { 0x0000, 0x0020 }, 0x08, 0x0000, 0 },           // CRAM read
		{ { 0x4000, 0x8F02 }, 0x01, 0x8000, 0 },           // awaiting a second word: 8F02 is not a register write
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::PrintToString(c.words));
		vdp.cmd_word2 = 0, vdp.cmd_pending = 0;
		for (uint16_t w : c.words)
			ctrl(w);
		EXPECT_EQ(c.code, vdp.code);
		EXPECT_EQ(c.address, vdp.address);
		EXPECT_EQ(c.pending, vdp.cmd_pending);
	}
	EXPECT_EQ(0, vdp.regs[15]);
}

TEST_F(megadriv_vdp_bench, register_write_clears_the_command_and_a_data_write_in_read_mode_stores_nothing)
{
	command(0x01, 0x1234);
	ctrl(0x8F02);
	EXPECT_EQ(2, vdp.regs[15]);
	EXPECT_EQ(0, vdp.code);
	EXPECT_EQ(0, vdp.address);

	m.clear_log();
	data(0xBEEF);
	EXPECT_EQ("Attempting to WRITE to DATA PORT in VRAM READ MODE\n", m.log_text());
	EXPECT_EQ(0, vdp.vram[0]);
	EXPECT_EQ(0, vdp.address);

	// register numbers 20h-3Fh alias onto 0-1Fh
	channel_capture debug(OUTPUT_CHANNEL_DEBUG);
	ctrl(0xA144);
	EXPECT_EQ(0x44, vdp.regs[1]);
	EXPECT_NE(std::string::npos, debug.text().find("reg error\n"));
}

TEST_F(megadriv_vdp_bench, interrupt_enables_drive_pending_levels)
{
	// the 68000 masks every level after reset, so a held line stays held
	auto line = [&](int level) {
		m.run_until(attotime_add(m.now(), attotime_make(0, 1000000000)));
		return cpu_get_class_data(m.device("maincpu"))->input[level].curstate;
	};
	reg(0, 0x10);
	EXPECT_EQ(CLEAR_LINE, line(4));   // nothing pending: no line
	megadriv_console.hint_pending = 1;
	reg(0, 0x10);
	EXPECT_EQ(HOLD_LINE, line(4));
	reg(0, 0x00);
	EXPECT_EQ(CLEAR_LINE, line(4));

	megadriv_console.vint_pending = 1;
	reg(1, 0x20);
	EXPECT_EQ(HOLD_LINE, line(6));
	reg(1, 0x00);
	EXPECT_EQ(CLEAR_LINE, line(6));
}

/* ----- data port ----- */

TEST_F(megadriv_vdp_bench, vram_writes_swap_at_odd_addresses_widen_bytes_and_fill_the_sprite_cache)
{
	reg(15, 2);
	reg(12, 0x81);           // 40-cell
	reg(5, 0x7E);            // sprite table at FC00h
	command(0x01, 0x0011);
	data(0x1234);
	EXPECT_EQ(0x3412, vdp.vram[0x08]);
	EXPECT_EQ(0x0013, vdp.address);

	// an 8-bit write repeats its byte in both halves
	command(0x01, 0x0020);
	memory_write_byte_16be(space(), 0xC00001, 0xAB);
	memory_write_byte_16be(space(), 0xC00000, 0xCD);
	EXPECT_EQ(0xABAB, vdp.vram[0x10]);
	EXPECT_EQ(0xCDCD, vdp.vram[0x11]);

	command(0x01, 0xFBFE);   // one word below the table
	data(0x1111);
	data(0x2222);            // at the base
	data(0x3333);
	EXPECT_EQ(0x2222, vdp.sat_cache[0]);
	EXPECT_EQ(0x3333, vdp.sat_cache[1]);
	EXPECT_EQ(0, vdp.sat_cache[0x1FF]);

	// 32-cell mode: the whole register, a 512-byte table
	reg(12, 0x00);
	reg(5, 0x03);            // 600h
	command(0x01, 0x07FE);
	data(0x4444);
	EXPECT_EQ(0x4444, vdp.sat_cache[0xFF]);
	command(0x01, 0x0800);
	data(0x5555);
	EXPECT_NE(0x5555, vdp.sat_cache[0]);

	// reads: VRAM, VSRAM and CRAM, each advancing by the increment
	command(0x00, 0x0010);
	EXPECT_EQ(0x3412, read_data());
	EXPECT_EQ(0x0012, vdp.address);
}

TEST_F(megadriv_vdp_bench, wrong_direction_accesses_are_logged)
{
	const struct
	{
		uint8_t code;
		bool write;
		const char *text;
	} cases[] = {
		{ 0x04, true, "Attempting to WRITE to DATA PORT in VSRAM READ MODE\n" },
		{ 0x08, true, "Attempting to WRITE to DATA PORT in CRAM READ MODE\n" },
		{ 0x07, true, "Attempting to WRITE to DATA PORT in #UNDEFINED# MODE 7 5a5a\n" },
		{ 0x01, false, "Attempting to READ from DATA PORT in VRAM WRITE MODE\n" },
		{ 0x03, false, "Attempting to READ from DATA PORT in CRAM WRITE MODE\n" },
		{ 0x05, false, "Attempting to READ from DATA PORT in VSRAM WRITE MODE\n" },
		{ 0x09, false, "Attempting to READ from DATA PORT in #UNDEFINED# MODE\n" },
	};
	reg(15, 2);
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.text);
		command(c.code, 0x0040);
		m.clear_log();
		if (c.write)
			data(0x5A5A);
		else
			(void)read_data();
		EXPECT_EQ(c.text, m.log_text());
		EXPECT_EQ(0x0040, vdp.address);
	}
	EXPECT_EQ(0, vdp.vsram[0x20]);
	EXPECT_EQ(0, vdp.cram[0x20]);
}

TEST_F(megadriv_vdp_bench, cram_writes_build_the_four_colour_tables)
{
	reg(15, 2);
	command(0x03, 0x0002);
	data(0x0EEE);
	data(0x0A42);            // blue 5, green 2, red 1
	EXPECT_EQ(0x0EEE, vdp.cram[1]);
	EXPECT_EQ(0x739C, vdp.pal_normal[1]);
	EXPECT_EQ(0x739C, vdp.pal_sprite[1]);
	EXPECT_EQ(0x39CE, vdp.pal_shadow[1]);
	EXPECT_EQ(0x7BDE, vdp.pal_highlight[1]);
	ASSERT_NE(nullptr, m->palette);
	EXPECT_EQ(0xFFFFFFFFu, palette_get_entry_color(m->palette, 1));
	EXPECT_EQ(uint16_t(4 << 10 | 8 << 5 | 20), vdp.pal_normal[2]);
	EXPECT_EQ(0xFF2449B6u, palette_get_entry_color(m->palette, 2));

	// CRAM reads mask the address to 64 words
	command(0x08, 0x0082);
	EXPECT_EQ(0x0EEE, read_data());

	// without colours from CRAM only the word is stored
	megadriv_console.colours_from_cram = 0;
	command(0x03, 0x0004);
	data(0x000E);
	EXPECT_EQ(0x000E, vdp.cram[2]);
	EXPECT_EQ(uint16_t(4 << 10 | 8 << 5 | 20), vdp.pal_normal[2]);
}

/* ----- DMA ----- */

TEST_F(megadriv_vdp_bench, vram_dma_moves_its_words_and_suspends_the_68000)
{
	const struct
	{
		uint16_t length;
		uint32_t words;
		int64_t ns;
	} cases[] = {
		{ 0x0000, 0x7FFF, 18724 },
		{ 0x8000, 0x7FFF, 18724 },
		{ 0x0010, 16, 9 },
		{ 0x0100, 256, 146 },
	};
	reg(1, 0x10);
	reg(15, 2);
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.length);
		dma_reads.clear();
		std::memset(vdp.vram, 0, sizeof(vdp.vram));
		dma_regs(c.length, 0x020000);
		const attotime start = m.now();
		command(0x21, 0x0000);
		ASSERT_EQ(c.words, dma_reads.size());
		EXPECT_EQ(0x020000u, dma_reads.front());
		EXPECT_EQ(0x020000u + 2 * (c.words - 1), dma_reads.back());
		EXPECT_EQ(uint16_t(c.words - 1), vdp.vram[c.words - 1]);
		EXPECT_EQ(0, vdp.vram[c.words]);
		EXPECT_EQ(uint16_t(2 * c.words), vdp.address);
		// end of DMA: the source registers at the next word, the length zero
		const uint32_t next = 0x020000 + 2 * c.words;
		EXPECT_EQ((next >> 1) & 0xFF, vdp.regs[21]);
		EXPECT_EQ((next >> 9) & 0xFF, vdp.regs[22]);
		EXPECT_EQ((next >> 17) & 0xFF, vdp.regs[23]);
		EXPECT_EQ(0, vdp.regs[19] | vdp.regs[20]);

		EXPECT_TRUE(suspended());
		m.run_until(attotime_add(start, attotime_make(0, (c.ns - 1) * 1000000000)));
		EXPECT_TRUE(suspended());
		m.run_until(attotime_add(start, attotime_make(0, (c.ns + 1) * 1000000000)));
		EXPECT_FALSE(suspended());
	}
}

TEST_F(megadriv_vdp_bench, dma_sources_wrap_past_the_top_of_memory)
{
	const struct
	{
		uint8_t code;
		uint32_t wrap;
	} cases[] = {
		{ 0x21, 0xE00000 },      // VRAM
		{ 0x23, 0xFE0000 },      // CRAM
		{ 0x25, 0xFE0000 },      // VSRAM
	};
	reg(1, 0x10);
	reg(15, 2);
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.code));
		dma_reads.clear();
		dma_regs(4, 0xFFFFFC);
		command(c.code, 0x0000);
		EXPECT_EQ((std::vector<uint32_t>{ 0xFFFFFC, 0xFFFFFE, c.wrap, c.wrap + 2 }), dma_reads);
		EXPECT_EQ(((c.wrap + 4) >> 17) & 0xFF, vdp.regs[23]);
	}
}

TEST_F(megadriv_vdp_bench, vsram_dma_stops_past_the_end_of_vsram)
{
	reg(1, 0x10);
	reg(15, 2);
	dma_regs(4, 0x001000);
	command(0x25, 0x0080);
	EXPECT_TRUE(dma_reads.empty());
	for (uint16_t w : vdp.vsram)
		EXPECT_EQ(0, w);
	EXPECT_EQ(4, vdp.regs[19]);
	EXPECT_EQ(0, vdp.regs[20]);
	EXPECT_EQ(0x00, vdp.regs[21]);
	EXPECT_EQ(0x08, vdp.regs[22]);
	EXPECT_EQ(0x00, vdp.regs[23]);

	// started at 7Ch it moves two words and stops
	command(0x25, 0x007C);
	EXPECT_EQ(2u, dma_reads.size());
	EXPECT_EQ(0x0800, vdp.vsram[0x3E]);
	EXPECT_EQ(0x0801, vdp.vsram[0x3F]);
}

TEST_F(megadriv_vdp_bench, disabled_dma_leaves_an_ordinary_command)
{
	reg(15, 2);
	dma_regs(4, 0x001000);
	command(0x21, 0x0010);
	EXPECT_TRUE(dma_reads.empty());
	data(0x1234);
	EXPECT_EQ(0x1234, vdp.vram[0x08]);
	EXPECT_EQ(4, vdp.regs[19]);
}

TEST_F(megadriv_vdp_bench, vram_fill_writes_bytes_until_the_next_control_write)
{
	reg(1, 0x10);
	reg(15, 1);
	dma_regs(0, 0, 2);
	command(0x21, 0x0100);
	EXPECT_EQ(1, vdp.dma_fill_pending);
	data(0xAB12);
	// L = 0 at an even address: the low byte there, the high byte beside it
	EXPECT_EQ(0x12AB, vdp.vram[0x80]);
	EXPECT_EQ(0x0101, vdp.address);
	EXPECT_EQ(0, vdp.regs[19] | vdp.regs[20]);

	// still armed: the next data write fills again from the current (odd)
	// address, its high byte landing beside it
	data(0x3456);
	EXPECT_EQ(0x3456, vdp.vram[0x80]);
	EXPECT_EQ(0x0102, vdp.address);

	// any control write disarms
	reg(19, 3);
	EXPECT_EQ(0, vdp.dma_fill_pending);

	// L = 3 at increment 2: the odd bytes of four words
	reg(15, 2);
	dma_regs(3, 0, 2);
	command(0x21, 0x0200);
	data(0xEE00);
	for (int w = 0x100; w < 0x104; w++)
		EXPECT_EQ(0x00EE, vdp.vram[w]) << w;
	EXPECT_EQ(0, vdp.vram[0x104]);
	EXPECT_EQ(0x0208, vdp.address);
	// a status read is not a control write
	(void)status();
	EXPECT_EQ(1, vdp.dma_fill_pending);
}

TEST_F(megadriv_vdp_bench, vram_copy_moves_bytes_without_the_source_registers)
{
	reg(1, 0x10);
	reg(15, 1);
	for (int i = 0; i < 8; i++)
		vdp.vram[0x400 + i] = uint16_t(0x0101 * (2 * i) + 0x0001);
	reg(19, 0), reg(20, 0), reg(21, 0x00), reg(22, 0x08), reg(23, 0xC0);
	command(0x30, 0x2000);
	EXPECT_EQ(0x2000, vdp.address);

	reg(19, 4);
	command(0x30, 0x2001);
	EXPECT_EQ(0x2005, vdp.address);
	EXPECT_EQ(0x0000, vdp.vram[0x1000]);
	EXPECT_EQ(0x0102, vdp.vram[0x1001]);
	EXPECT_EQ(0x0300, vdp.vram[0x1002]);
	EXPECT_EQ(4, vdp.regs[19]);
	EXPECT_EQ(0xC0, vdp.regs[23]);
	EXPECT_FALSE(suspended());
}

// Commands the chip does not act on, and byte accesses, leave their text on
// the debug channel; the "(INVALID?)" ones whether DMA is enabled or not.
TEST_F(megadriv_vdp_bench, debug_texts_of_odd_commands_and_byte_accesses)
{
	const struct
	{
		uint8_t reg1, mode, code;
		const char *text;
	} cases[] = {
		{ 0x10, 0, 0x20, "DMA bit set 0x20 but invalid??\n" },
		{ 0x00, 3, 0x23, "setting vram copy (INVALID?) mode length registers are 04 00 other regs! 00 08 c0(Mode Bits 03) Enable 00\n" },
		{ 0x10, 3, 0x25, "setting vram copy (INVALID?) mode length registers are 04 00 other regs! 00 08 c0(Mode Bits 03) Enable 01\n" },
		{ 0x10, 1, 0x30, "setting vram 68k->vram (INVALID?) mode length registers are 04 00 other regs! 00 08 40(Mode Bits 01) Enable 01\n" },
		{ 0x00, 2, 0x30, "setting vram fill (INVALID?) mode length registers are 04 00 other regs! 00 08 80(Mode Bits 02) Enable 00\n" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.text);
		reg(1, c.reg1);
		dma_regs(4, 0x001000, c.mode);
		channel_capture debug(OUTPUT_CHANNEL_DEBUG);
		command(c.code, 0x0000);
		EXPECT_EQ(c.text, debug.text());
		EXPECT_TRUE(dma_reads.empty());
		EXPECT_EQ(0, vdp.dma_fill_pending);
	}

	channel_capture debug(OUTPUT_CHANNEL_DEBUG);
	(void)memory_read_byte_16be(space(), 0xC00001);
	memory_write_byte_16be(space(), 0xC00005, 0x12);
	memory_write_word_16be(space(), 0xC00018, 0x1234);
	EXPECT_EQ("8-bit VDP read data port access, offset 0000 mem_mask 00ff\n"
	          "8-bit write VDP control port access, offset 0002 data 0012 mem_mask 00ff\n"
	          "write to unmapped vdp port\n",
	          debug.text());
	EXPECT_EQ(1, vdp.cmd_pending);   // the byte went on as a first word
}

/* ----- PSG, HV writes and the unmapped ports ----- */

TEST_F(megadriv_vdp_bench, psg_writes_need_the_low_lane)
{
	const sn76496_state *psg = static_cast<const sn76496_state *>(m.device("snsnd")->token);
	address_space *s = space();
	memory_write_word_masked_16be(s, 0xC00010, 0x0085, 0xFF00);
	EXPECT_NE(5, psg->Register[0]);
	memory_write_word_masked_16be(s, 0xC00010, 0x0085, 0x00FF);
	EXPECT_EQ(5, psg->Register[0]);
	memory_write_word_16be(s, 0xC00016, 0x0087);
	EXPECT_EQ(7, psg->Register[0]);

	m.clear_log();
	EXPECT_EQ(0, memory_read_word_16be(s, 0xC00012));
	memory_write_word_16be(s, 0xC00008, 0x1234);
	EXPECT_EQ("Attempting to read PSG!\nAttempt to Write to HV counters!!\n", m.log_text());
	EXPECT_EQ(0, memory_read_word_16be(s, 0xC0001C));
}

/* ----- status word and HV counter ----- */

TEST_F(megadriv_vdp_bench, status_word_bits)
{
	reg(1, 0x40);
	timer_device_arm_once(m.device("scanline_timer"), attotime_make(0, ATTOSECONDS_PER_SECOND / 60 / 262), 0);
	EXPECT_EQ(0x3610, status());     // at the very start of a line

	const struct
	{
		int h;
		uint16_t bit2;
	} edges[] = { { 400, 0 }, { 401, 4 }, { 460, 4 }, { 461, 0 } };
	for (const auto &e : edges)
		EXPECT_EQ(e.bit2, megadriv_vdp_status_at(e.h) & 4) << e.h;

	megadriv_console.vint_pending = 1;
	megadriv_console.odd_frame = 1;
	megadriv_console.pal_region = 1;
	vdp.collision = 1;
	EXPECT_EQ(0x3600 | 0x80 | 0x20 | 0x01, megadriv_vdp_status_at(0));
	megadriv_console.in_vblank = 1;
	EXPECT_EQ(0x08, megadriv_vdp_status_at(0) & 0x08);
	megadriv_console.in_vblank = 0;
	reg(1, 0x00);
	EXPECT_EQ(0x08, megadriv_vdp_status_at(0) & 0x08);

	// reading it changes nothing
	command(0x01, 0x0000);
	ctrl(0x4000);
	(void)status();
	EXPECT_EQ(1, vdp.cmd_pending);
	EXPECT_EQ(1, vdp.collision);
}

TEST_F(megadriv_vdp_bench, hv_counter_tables)
{
	const struct
	{
		int pal, v30, lines, line, h;
		uint16_t hv;
	} cases[] = {
		{ 0, 0, 262, 235, 0, 0xE500 },
		{ 0, 0, 262, 261, 0, 0xFF00 },
		{ 0, 0, 262, 234, 0, 0xEA00 },
		{ 0, 1, 262, 256, 0, 0x0000 },
		{ 0, 1, 262, 261, 0, 0x0500 },
		{ 1, 0, 313, 258, 0, 0x0200 },
		{ 1, 0, 313, 259, 0, 0xCA00 },
		{ 1, 0, 313, 312, 0, 0xFF00 },
		{ 1, 1, 313, 267, 0, 0xD200 },
		{ 0, 0, 262, 10, 248, 0x0AAF },
		{ 0, 0, 262, 10, 247, 0x0AF7 },
		{ 0, 0, 262, 10, 460, 0x0A83 },
		{ 0, 0, 262, 10, 461, 0x0B84 },  // past 460: the next line
		{ 0, 0, 262, 10, 480, 0x0B97 },
		{ 0, 0, 262, 261, 461, 0x0084 }, // the next line wraps to 0
		// interlace mode 3: twice the lines, each table line standing for two
		{ 0, 0, 524, 523, 0, 0xFF00 },
		{ 0, 0, 524, 470, 0, 0xE500 },
		{ 1, 0, 626, 625, 0, 0xFF00 },
		{ 1, 0, 626, 518, 0, 0xCA00 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "pal " << c.pal << " v30 " << c.v30 << " line " << c.line << " h " << c.h);
		megadriv_console.pal_region = c.pal;
		megadriv_console.lines_per_frame = c.lines;
		megadriv_console.current_line = c.line;
		reg(1, uint8_t(c.v30 << 3));
		EXPECT_EQ(c.hv, megadriv_vdp_hv_at(c.h));
	}

	channel_capture debug(OUTPUT_CHANNEL_DEBUG);
	megadriv_console.lines_per_frame = 262;
	megadriv_console.current_line = -1;
	EXPECT_EQ(0x0000, megadriv_vdp_hv_at(0) & 0xFF00);
	EXPECT_EQ("negative vpos?!\n", debug.text());
	debug.clear();
	EXPECT_EQ(0x0084, megadriv_vdp_hv_at(461));
	EXPECT_EQ("", debug.text());
}

TEST_F(megadriv_vdp_bench, horizontal_position_follows_the_scanline_timer)
{
	running_device *timer = m.device("scanline_timer");
	const attoseconds_t line = ATTOSECONDS_PER_SECOND / 60 / 262;
	timer_device_arm_once(timer, attotime_make(0, 2 * line), 0);
	const attotime start = m.now();
	m.run_until(attotime_add(start, attotime_make(0, line / 2)));
	EXPECT_NEAR(240, megadriv_vdp_hpos(m), 1);

	megadriv_console.current_line = 20;
	reg(1, 0x40);
	const uint16_t hv = memory_read_word_16be(space(), 0xC00008);
	EXPECT_EQ(0x14, hv >> 8);
	EXPECT_NEAR(240, hv & 0xFF, 1);

	m.run_until(attotime_add(start, attotime_make(0, line + line / 10)));
	EXPECT_EQ(480, megadriv_vdp_hpos(m));
}

/* ----- by cartridges of ours ----- */

// Waits for the start of vertical blanking (display on).
const char *const kSync = R"(
sync:
0:	btst #3,0xc00005
	bne.s 0b
1:	btst #3,0xc00005
	beq.s 1b
	rts
)";

TEST(MegadrivVdp, PortsFromThe68000)
{
	const std::vector<uint8_t> cart = md_cart(std::string(R"(
start:
	md_running
	md_vdp_reg 15, 2
	move.l #0x40000000,0xc00004   | VRAM write at 0
	move.w #0xabcd,0xc00000
	move.w #0x1234,0xc00002
	move.l #0x00000000,0xc00004   | VRAM read at 0
	move.w 0xc00000,0xffff10
	move.w 0xc00000,0xffff12
	move.w #0x8f02,0xc00004       | a register write leaves code 0, address 0
	move.w #0x5555,0xc00000       | dropped: VRAM read mode
	move.l #0xc0020000,0xc00004   | CRAM write at 2
	move.w #0x0eee,0xc00000
	move.b #0xa9,0xc00010         | PSG on the even byte: dropped
	move.b #0x85,0xc00011         | odd byte: reaches the PSG
	move.w #0x00c3,0xc00012       | word: reaches it
	md_pass
)"));
	ASSERT_FALSE(cart.empty());
	sys_machine m("genesis", md_setup(cart));
	ASSERT_TRUE(md_run_to_status(m));
	EXPECT_EQ(0xabcd, md_peek_word(m, 0xffff10));
	EXPECT_EQ(0x1234, md_peek_word(m, 0xffff12));
	EXPECT_EQ(0xabcd, megadriv_vdp.vram[0]);
	EXPECT_NE(std::string::npos, m.log().find("Attempting to WRITE to DATA PORT in VRAM READ MODE\n"));
	EXPECT_EQ(0x739c, megadriv_vdp.pal_normal[1]);
	EXPECT_EQ(0x39ce, megadriv_vdp.pal_shadow[1]);
	EXPECT_EQ(0x7bde, megadriv_vdp.pal_highlight[1]);
	const sn76496_state *psg = static_cast<const sn76496_state *>(megadriv_console.snsnd->token);
	EXPECT_EQ(5, psg->Register[0]);
	EXPECT_NE(9, psg->Register[2]);
	EXPECT_EQ(3, psg->Register[4]);
}

// Sixteen DMAs of each length in a frame: the loop passes the 68000 loses
// to the full-length ones against the half-length ones are the difference
// of their suspensions, 18,724 ns against 9,362 ns each.
TEST(MegadrivVdp, DmaFromThe68000SideSuspendsIt)
{
	const std::vector<uint8_t> cart = md_cart(std::string(R"(
	.macro dma len, src, cmd
	md_vdp_reg 19, (\len&0xff)
	md_vdp_reg 20, (\len>>8)
	md_vdp_reg 21, ((\src>>1)&0xff)
	md_vdp_reg 22, ((\src>>9)&0xff)
	md_vdp_reg 23, ((\src>>17)&0x7f)
	move.l #\cmd,0xc00004
	.endm
	.macro count_to, where      | passes until the next start of blanking
	moveq #0,%d1
0:	addq.l #1,%d1
	btst #3,0xc00005
	bne.s 0b
1:	addq.l #1,%d1
	btst #3,0xc00005
	beq.s 1b
	move.l %d1,\where
	.endm
start:
	md_running
	md_vdp_reg 1, 0x54
	md_vdp_reg 15, 2
	bsr sync
	.rept 16
	dma 0x4000, 0x3000, 0x40000080
	.endr
	count_to 0xffff10
	.rept 16
	dma 0, 0x3000, 0x40000080     | the whole of VRAM
	.endr
	count_to 0xffff14
	dma 0x10, 0x3000, 0x40000083  | VRAM C000h
	| work RAM at the top and at the bottom, then DMAs that cross
	move.l #0x11112222,0xfffffc
	move.l #0x33334444,0xff0000
	dma 4, 0xfffffc, 0x40000082   | VRAM 8000h
	dma 4, 0xfffffc, 0xc0000080   | CRAM 0
	dma 4, 0xfffffc, 0x40000090   | VSRAM 0
	dma 2, 0x3000, 0x40800090     | VSRAM 80h: nothing
	md_pass
)") + kSync + R"(
	.org 0x3000
	.word 0x0101, 0x0202, 0x0303, 0x0404, 0x0505, 0x0606, 0x0707, 0x0808
	.word 0x0909, 0x0a0a, 0x0b0b, 0x0c0c, 0x0d0d, 0x0e0e, 0x0f0f, 0x1010
	.word 0x1111
)");
	ASSERT_FALSE(cart.empty());
	sys_machine m("genesis", md_setup(cart));
	ASSERT_TRUE(md_run_to_status(m));
	const megadriv_vdp_state &v = megadriv_vdp;

	// a pass's length from the frame of shorter DMAs (1/60 s less 16 x 9,362 ns)
	const double half_frame = md_peek_word(m, 0xffff12) | md_peek_word(m, 0xffff10) << 16;
	const double full_frame = md_peek_word(m, 0xffff16) | md_peek_word(m, 0xffff14) << 16;
	const double pass_ns = (1e9 / 60 - 16 * 9362) / half_frame;
	EXPECT_NEAR(16 * (18724 - 9362) / pass_ns, half_frame - full_frame, 2.0) << half_frame << " " << full_frame;

	// L = 0: 7FFFh words; L = 10h: 16
	EXPECT_EQ(0xffff, v.vram[0x5fff]);            // the image's padding
	EXPECT_EQ(0x0000, v.vram[0x7fff]);
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(0x0101 * (i + 1), v.vram[0x6000 + i]) << i;
	EXPECT_EQ(0xffff, v.vram[0x6010]);

	// past FFFFFFh: E00000h for VRAM, FE0000h for CRAM and VSRAM, both
	// the bottom of work RAM
	const uint16_t crossed[] = { 0x1111, 0x2222, 0x3333, 0x4444 };
	for (int i = 0; i < 4; i++)
	{
		EXPECT_EQ(crossed[i], v.vram[0x4000 + i]) << i;
		EXPECT_EQ(crossed[i], v.cram[i]) << i;
		EXPECT_EQ(crossed[i], v.vsram[i]) << i;
	}
	// the VSRAM DMA at 80h stopped before its first word
	EXPECT_EQ(2, v.regs[19]);
	EXPECT_EQ(0x18, v.regs[22]);
	EXPECT_EQ(0, v.vsram[4]);
}

// The V counter as the 68000 sees it, each change of it over three frames,
// against the table of each line count.
TEST(MegadrivVdp, VCounterOverFrames)
{
	struct run
	{
		int first, last;
	};
	const struct
	{
		const char *system;
		uint8_t reg1, reg12;
		std::vector<run> runs;
	} rows[] = {
		{ "genesis", 0x44, 0x81, { { 0x00, 0xea }, { 0xe5, 0xff } } },
		{ "genesis", 0x4c, 0x81, { { 0x00, 0xff }, { 0x00, 0x05 } } },
		{ "megadriv", 0x44, 0x81, { { 0x00, 0xff }, { 0x00, 0x02 }, { 0xca, 0xff } } },
		{ "megadriv", 0x4c, 0x81, { { 0x00, 0xff }, { 0x00, 0x0a }, { 0xd2, 0xff } } },
		// interlace mode 3: twice the lines, the table's values at half rate
		{ "genesis", 0x44, 0x87, { { 0x00, 0xea }, { 0xe5, 0xff } } },
		{ "megadriv", 0x44, 0x87, { { 0x00, 0xff }, { 0x00, 0x02 }, { 0xca, 0xff } } },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(testing::Message() << row.system << " reg1 " << int(row.reg1) << " reg12 " << int(row.reg12));
		char setup[160];
		std::snprintf(setup, sizeof setup, "\tmd_vdp_reg 1, 0x%02x\n\tmd_vdp_reg 12, 0x%02x\n", row.reg1, row.reg12);
		const std::vector<uint8_t> cart = md_cart(std::string(R"(
start:
	md_running
)") + setup + R"(
	bsr sync                      | the new line counts from the frame end on
	bsr sync
	lea 0xff8000,%a0
	move.w #799,%d2
	move.b 0xc00008,%d1
0:	move.b 0xc00008,%d0
	cmp.b %d0,%d1
	beq.s 0b
	move.b %d0,(%a0)+
	move.b %d0,%d1
	dbra %d2,0b
	bsr sync
	move.w 0xc00004,0xffff10      | status in blanking
0:	cmp.b #0x10,0xc00008
	bne.s 0b
	move.w 0xc00004,0xffff12      | on a drawn line
	md_vdp_reg 1, 0x04
	move.w 0xc00004,0xffff14      | display off
	md_pass
)" + kSync);
		ASSERT_FALSE(cart.empty());
		sys_machine m(row.system, md_setup(cart));
		ASSERT_TRUE(md_run_to_status(m));

		std::vector<uint8_t> table;
		for (const run &r : row.runs)
			for (int v = r.first; v <= r.last; v++)
				table.push_back(uint8_t(v));
		std::vector<uint8_t> seen;
		for (uint32_t i = 0; i < 800; i++)
			seen.push_back(md_peek(m, 0xff8000 + i));
		// the changes follow the table round from some line
		bool follows = false;
		for (size_t k = 0; k < table.size() && !follows; k++)
		{
			follows = true;
			for (size_t i = 0, line = k; i < seen.size() && follows; i++)
			{
				// equal neighbours in the table show as one change
				while (table[line % table.size()] == table[(line + table.size() - 1) % table.size()] && i > 0)
					line++;
				follows = seen[i] == table[line % table.size()];
				line++;
			}
		}
		std::string shown;
		for (uint8_t v : seen)
			shown += testing::PrintToString(int(v)) + " ";
		EXPECT_TRUE(follows) << shown;
		// status, less the pending frame interrupt, the odd frame and the
		// horizontal blanking bit
		const uint16_t pal = std::string(row.system) == "megadriv" ? 1 : 0;
		EXPECT_EQ(0x3608 | pal, md_peek_word(m, 0xffff10) & ~0x0094);
		EXPECT_EQ(0x3600 | pal, md_peek_word(m, 0xffff12) & ~0x0094);
		EXPECT_EQ(0x3608 | pal, md_peek_word(m, 0xffff14) & ~0x0094);
	}
}

} // namespace
