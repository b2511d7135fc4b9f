// The MCD212 on planar RAM of the test's own: CPU registers and the width
// switch, the ICA and DCA programs (with their bounds), the internal
// registers, each line coding, the region arrays, both mixing modes, the
// "DEBUG" switches, the cursor and the front-panel LCD.
#include "drux/video/mcd212.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shared by all chips and emptied by each chip's constructor, so a test that checks messages must
// do so before it builds another chip.
std::vector<std::string> logged;

// Has the signature of the view's log hook. The machine and the integer are ignored, and vsnprintf
// cuts a message to 255 characters to fit the buffer.
void capture_log(running_machine *, int, const char *format, ...)
{
	char text[256];
	va_list args;
	va_start(args, format);
	std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	logged.push_back(text);
}

// A chip with its own RAM, registers and bitmaps, wired to the view the mcd212 functions take. The
// view holds raw pointers into this object, and v.param points at the object itself, so a chip
// must not be copied or moved once built.
struct chip
{
	// One bank a channel, kept as 16-bit words. The vectors get their size once, in the
	// constructor; resizing them later would leave v.planar_ram dangling.
	std::vector<uint16_t> bank[2];
	std::unique_ptr<mcd212_regs> regs{ new mcd212_regs };
	mcd212_ab_tables tables;
	bitmap_t picture{ 384, 262, BITMAP_FORMAT_RGB32 };
	bitmap_t lcd{ 192, 22, BITMAP_FORMAT_RGB32 };
	uint8_t lcd_state[16] = {};
	std::vector<std::pair<int, int>> lines;  // (level, state) of each interrupt call
	mcd212_view v;

	chip()
	{
		logged.clear();
		for (auto &b : bank)
			b.assign(MCD212_BANK_BYTES / 2, 0);
		// No timer drives the scan here; a test calls mcd212_scan itself for the lines it wants,
		// or frame() for all of them.
		regs->scan_timer = nullptr;
		mcd212_clear(regs.get());
		mcd212_build_tables(&tables);
		// Value-initialised, so fields not set below, such as lir and debug, start from their
		// defaults and a test sets just those it needs.
		v = mcd212_view{};
		v.regs = regs.get();
		v.tables = &tables;
		v.planar_ram[0] = bank[0].data();
		v.planar_ram[1] = bank[1].data();
		v.picture = &picture;
		v.lcd = &lcd;
		v.lcd_state = lcd_state;
		// The lambda captures nothing, so it can't see this chip directly; it gets it back through
		// p, which is v.param.
		v.interrupt = [](void *p, int level, int state) {
			static_cast<chip *>(p)->lines.emplace_back(level, state);
		};
		v.param = this;
		v.log = capture_log;
	}

	mcd212_channel &ch(int c) { return regs->channel[c]; }

	// Stores one byte in big-endian order: an even address is the high half of its word, an odd
	// one the low half, and the other half is kept. The address is masked to the bank, so data
	// placed across the end continues at address 0.
	void put8(int c, uint32_t a, uint8_t b)
	{
		uint16_t &w = bank[c][(a & (MCD212_BANK_BYTES - 1)) >> 1];
		w = (a & 1) ? uint16_t((w & 0xFF00) | b) : uint16_t((w & 0x00FF) | (b << 8));
	}
	void put(int c, uint32_t a, const std::vector<uint8_t> &bytes)
	{
		for (size_t i = 0; i < bytes.size(); i++)
			put8(c, a + uint32_t(i), bytes[i]);
	}
	// Stores an ICA or DCA command with its code in the first byte: 0x50012345 goes in as 50, 01,
	// 23, 45.
	void put32(int c, uint32_t a, uint32_t cmd)
	{
		put(c, a, { uint8_t(cmd >> 24), uint8_t(cmd >> 16), uint8_t(cmd >> 8), uint8_t(cmd) });
	}
	void frame()
	{
		for (int y = 0; y < 262; y++)
			mcd212_scan(v, y);
	}
	// Takes the row first, then the column.
	uint32_t pixel(int y, int x) const { return *bitmap_addr32(&picture, y, x); }
	// Both planes look their colours up in channel 1's table, so entries always go there. Writing
	// the fields directly also skips the rounding of a CLUT register write, so a value like
	// 0x010101 is kept whole.
	void set_clut(int entry, uint32_t rgb)
	{
		ch(0).clut_r[entry] = uint8_t(rgb >> 16);
		ch(0).clut_g[entry] = uint8_t(rgb >> 8);
		ch(0).clut_b[entry] = uint8_t(rgb);
	}
	// plane c's decoded colour at position i
	uint32_t plane(int c, int i) const
	{
		// Positions run from 0 to 767, two to each of the 384 pixels, so pixel x starts at
		// position 2x.
		const mcd212_line &l = regs->plane[c];
		return (uint32_t(l.r[i]) << 16) | (uint32_t(l.g[i]) << 8) | l.b[i];
	}
	// Decodes one line straight into the channel's line buffer, with no ICA, DCA or mixing. What
	// was in the buffer stays there if the decoder writes nothing.
	void decode(int c) { mcd212_process_vsr_on(v, c, regs->plane[c].r, regs->plane[c].g, regs->plane[c].b); }
	// The line address is split over two registers: DCR bits 0-5 sit above the 16-bit VSR, so DCR
	// 0x0001 with VSR 0x2000 is 0x12000.
	uint32_t line_address(int c) { return (uint32_t(ch(c).dcr & 0x3F) << 16) | ch(c).vsr; }
};

/* ----- CPU registers ----- */

TEST(mcd212, register_words_reach_their_channel_and_unknown_words_read_zero)
{
	chip t;
	struct row { offs_t word; int channel; uint16_t mcd212_channel::*reg; };
	// Words 0-7 belong to channel 2, index 1 here, and words 8-15 to channel 1, index 0.
	const row rows[] = {
		{ 1, 1, &mcd212_channel::dcr }, { 2, 1, &mcd212_channel::vsr }, { 4, 1, &mcd212_channel::ddr },
		{ 5, 1, &mcd212_channel::dcp }, { 9, 0, &mcd212_channel::dcr }, { 10, 0, &mcd212_channel::vsr },
		{ 12, 0, &mcd212_channel::ddr }, { 13, 0, &mcd212_channel::dcp }, { 0, 1, &mcd212_channel::csrw },
		{ 8, 0, &mcd212_channel::csrw },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.word);
		t.ch(r.channel).*(r.reg) = 0x1234;
		// The mask selects the high byte alone, so 0xAB replaces 0x12 and the old 0x34 must
		// survive.
		mcd212_write(t.v, r.word, 0xAB00, 0xFF00);  // high lane only
		EXPECT_EQ(t.ch(r.channel).*(r.reg), 0xAB34);
		// Words 0 and 8 are left out because they write CSRW but read the status CSRR, so the
		// written value doesn't come back.
		if (r.word & 7)
		{
			EXPECT_EQ(mcd212_read(t.v, r.word, 0xFFFF), 0xAB34);
		}
	}
	for (offs_t word : { 3, 6, 7, 11, 14, 15 })
	{
		logged.clear();
		EXPECT_EQ(mcd212_read(t.v, word, 0xFFFF), 0);
		EXPECT_FALSE(mcd212_write(t.v, word, 0xFFFF, 0xFFFF));
		ASSERT_EQ(logged.size(), 2u);
		EXPECT_EQ(logged[0], "mcd212_r: Unknown Register " + std::to_string(word) + " & ffff\n");
		EXPECT_EQ(logged[1], "mcd212_w: Unknown Register " + std::to_string(word) + ": ffff & ffff\n");
	}
}

TEST(mcd212, status_read_of_channel_2_acknowledges_the_stream_interrupt)
{
	chip t;
	t.ch(0).csrr = 0x80;
	t.ch(1).csrr = 0x07;
	// The interrupt level is in bits 4-6 of lir, so 0x30 gives level 3; the low bits play no part.
	t.v.lir = 0x30;  // level 3
	// without the low lane: unknown, flags kept
	EXPECT_EQ(mcd212_read(t.v, 0, 0xFF00), 0);
	EXPECT_EQ(t.ch(1).csrr, 0x07);
	EXPECT_TRUE(t.lines.empty());
	EXPECT_EQ(mcd212_read(t.v, 8, 0x00FF), 0x80);
	EXPECT_EQ(mcd212_read(t.v, 0, 0x00FF), 0x07);
	// Reading word 0 returns the flags first and then clears bits 1 and 2, the two stream
	// interrupt flags, so 0x07 becomes 0x01. The level is released in the same step, which is the
	// single (3, 0) call. The read of word 8 before it made no call.
	EXPECT_EQ(t.ch(1).csrr, 0x01);
	EXPECT_EQ(t.lines, (std::vector<std::pair<int, int>>{ { 3, 0 } }));
}

TEST(mcd212, width_is_360_only_with_dcr_bit_13_or_14_and_csrw_bit_1)
{
	struct row { uint16_t dcr, csrw; int width; };
	// The last row sets both DCR bits and each low CSRW bit except bit 1, to show that no other
	// bit can stand in for it.
	const row rows[] = {
		{ 0x0000, 0x0002, 384 }, { 0x2000, 0x0000, 384 }, { 0x2000, 0x0002, 360 },
		{ 0x4000, 0x0002, 360 }, { 0x6000, 0x00FD, 384 },
	};
	for (const row &r : rows)
	{
		chip t;
		// Writes to channel 1's CSRW and DCR return true, even in rows where the width stays 384,
		// while a VSR write returns false. The two that return true are the registers the width is
		// worked out from.
		EXPECT_TRUE(mcd212_write(t.v, 8, r.csrw, 0xFFFF));
		EXPECT_TRUE(mcd212_write(t.v, 9, r.dcr, 0xFFFF));
		EXPECT_FALSE(mcd212_write(t.v, 10, 0x1234, 0xFFFF));
		EXPECT_EQ(mcd212_width(t.regs.get()), r.width) << std::hex << r.dcr << " " << r.csrw;
		// channel 2's registers play no part
		mcd212_write(t.v, 0, 0x0002, 0xFFFF);
		// Together with the CSRW write above, these values would give 360 if channel 2 were
		// consulted.
		mcd212_write(t.v, 1, 0x6000, 0xFFFF);
		EXPECT_EQ(mcd212_width(t.regs.get()), r.width);
	}
}

/* ----- internal registers ----- */

TEST(mcd212, internal_registers_by_channel)
{
	struct row
	{
		int channel;
		uint8_t reg;
		uint32_t value;
		// The channel whose field is checked, which may differ from the one that writes. Where
		// they differ the register belongs to the other channel, so the write must be ignored and
		// the field stay 0.
		int record;
		uint32_t mcd212_channel::*field;
		uint32_t expect;
	};
	using c = mcd212_channel;
	// Key and mask colours keep the top six bits of each component, so 0x13 becomes 0x10, and the
	// plane order keeps three bits. Channel 1's CLUT bank is its low two bits, so 7 gives 3;
	// channel 2 has one bit on top of a fixed 2, so 0 gives 2 and 5 gives 3.
	const row rows[] = {
		{ 0, 0xC0, 0x080501, 0, &c::image_coding_method, 0x080501 },
		{ 1, 0xC0, 0x000001, 0, &c::image_coding_method, 0 },
		{ 0, 0xC1, 0x800109, 0, &c::transparency_control, 0x800109 },
		{ 0, 0xC2, 0xFFFFFF, 0, &c::plane_order, 7 },
		{ 0, 0xC3, 0x000007, 0, &c::clut_bank, 3 },
		{ 1, 0xC3, 0x000000, 1, &c::clut_bank, 2 },
		{ 1, 0xC3, 0x000005, 1, &c::clut_bank, 3 },
		{ 0, 0xC4, 0xFFFFFF, 0, &c::transparent_color_a, 0xFCFCFC },
		{ 1, 0xC4, 0xFFFFFF, 0, &c::transparent_color_a, 0 },
		{ 1, 0xC6, 0x131313, 1, &c::transparent_color_b, 0x101010 },
		{ 0, 0xC6, 0x131313, 1, &c::transparent_color_b, 0 },
		{ 0, 0xC7, 0xFFFFFF, 0, &c::mask_color_a, 0xFCFCFC },
		{ 1, 0xC9, 0xFFFFFF, 1, &c::mask_color_b, 0xFCFCFC },
		{ 0, 0xCA, 0x108080, 0, &c::dyuv_abs_start_a, 0x108080 },
		{ 1, 0xCB, 0x108080, 1, &c::dyuv_abs_start_b, 0x108080 },
		{ 1, 0xCA, 0x108080, 0, &c::dyuv_abs_start_a, 0 },
		{ 0, 0xCD, 0x123456, 0, &c::cursor_position, 0x123456 },
		{ 1, 0xCE, 0x800000, 0, &c::cursor_control, 0 },
		{ 0, 0xD8, 0x00000C, 0, &c::backdrop_color, 12 },
		{ 0, 0xD9, 0x800004, 0, &c::mosaic_hold_a, 0x800004 },
		{ 1, 0xDA, 0x800004, 1, &c::mosaic_hold_b, 0x800004 },
		{ 0, 0xDA, 0x800004, 1, &c::mosaic_hold_b, 0 },
	};
	for (const row &r : rows)
	{
		// A new chip for each row: the rows that expect 0 depend on the cleared state.
		chip t;
		mcd212_set_register_on(t.v, r.channel, r.reg, r.value);
		EXPECT_EQ(t.ch(r.record).*(r.field), r.expect) << "register " << std::hex << int(r.reg) << " from channel "
		                                               << r.channel + 1;
	}
}

TEST(mcd212, clut_writes_land_in_the_writing_channels_bank)
{
	chip t;
	mcd212_set_register_on(t.v, 1, 0xC3, 1);       // channel 2: bank 3
	// Register 0x85 is entry 5 of the selected bank, so with bank 3 it is 3 * 64 + 5 = 197. Each
	// component loses its low two bits: 0xFF, 0x81, 0x43 become 0xFC, 0x80, 0x40.
	mcd212_set_register_on(t.v, 1, 0x85, 0xFF8143);
	EXPECT_EQ(t.ch(0).clut_r[197], 0xFC);
	EXPECT_EQ(t.ch(0).clut_g[197], 0x80);
	EXPECT_EQ(t.ch(0).clut_b[197], 0x40);
	EXPECT_EQ(t.ch(1).clut_r[197], 0);
	mcd212_set_register_on(t.v, 0, 0xC3, 1);       // channel 1: bank 1
	// Entry 63 of bank 1, 64 + 63 = 127, the last one channel 1's second bank can reach.
	mcd212_set_register_on(t.v, 0, 0xBF, 0x102030);
	EXPECT_EQ(t.ch(0).clut_g[127], 0x20);
	// patterns, weights and region entries
	mcd212_set_register_on(t.v, 0, 0xCF, 0x1FA5A5);
	// Bits 16-19 of the value choose the cursor row. 0x1F selects row 15, as bit 20 isn't part of
	// the number.
	EXPECT_EQ(t.ch(0).cursor_pattern[15], 0xA5A5u);
	mcd212_set_register_on(t.v, 0, 0xDB, 0x000123);
	mcd212_set_register_on(t.v, 1, 0xDC, 0x00003F);
	for (int i : { 0, 383, 767 })
	{
		// A weight register fills the whole line's array at once, and the bits above the weight
		// are dropped: 0x123 is stored as 0x23.
		EXPECT_EQ(t.ch(0).weight_factor_a[i], 0x23);
		EXPECT_EQ(t.ch(1).weight_factor_b[i], 0x3F);
	}
	mcd212_set_register_on(t.v, 1, 0xD3, 0x400C05);
	// Like the CLUT, the region list is kept in channel 1's record whichever channel writes it.
	EXPECT_EQ(t.ch(0).region_control[3], 0x400C05u);
	EXPECT_EQ(t.ch(1).region_control[3], 0u);
}

/* ----- ICA and DCA ----- */

TEST(mcd212, ica_runs_only_with_dcr_bit_9)
{
	chip t;
	t.put32(0, 0x400, 0x50012345);  // RELOAD VSR and STOP
	t.ch(0).dcr = 0x0100;
	t.ch(0).ddr = 0x0001;
	t.ch(0).dcp = 0x0000;
	t.frame();
	EXPECT_EQ(t.ch(0).vsr, 0);   // not run
	// DCA processing was on in this frame, so the address was loaded from DDR and DCP as 0x10000
	// and moved 64 bytes for each of the 240 lines from 22 to 261.
	EXPECT_EQ(t.ch(0).dca, 0x10000u + 240 * 64);
	t.ch(0).dcr = 0x0300;
	t.frame();
	// The image coding is 0, which takes no bytes from RAM, so VSR still holds the reloaded value
	// after a whole frame.
	EXPECT_EQ(t.ch(0).vsr, 0x2345);
	EXPECT_EQ(t.ch(0).dcr & 0x3F, 0x01);
}

TEST(mcd212, ica_commands_and_its_bounds)
{
	chip t;
	t.ch(1).dcr = 0x0200;
	t.put32(1, 0x400, 0x10000000);  // NOP
	t.put32(1, 0x404, 0x203F1234);  // RELOAD DCP: ddr bits 0-5 from 16-20
	t.put32(1, 0x408, 0x7800001B);  // RELOAD DISPLAY PARAMETERS
	t.put32(1, 0x40C, 0xC3000001);  // CLUT bank 3
	t.put32(1, 0x410, 0x401FFFFC);  // RELOAD ICA past the bank: wraps to 0x7FFFC
	t.put32(1, 0x7FFFC, 0x80FFFFFF); // CLUT entry 192
	t.put32(1, 0x00000, 0x54567890); // RELOAD VSR and STOP
	t.frame();
	EXPECT_EQ(t.ch(1).dcp, 0x1234);
	// The low four bits of 0x1B, 0xB, go to DDR bits 8-11, while the 0x1F below them came from the
	// RELOAD DCP.
	EXPECT_EQ(t.ch(1).ddr, 0x0B1F);
	// Three sources meet here: bit 4 of the display parameters sets DCR bit 11, bit 9 is the ICA
	// enable set at the start, and 0x16 is the upper address from the final RELOAD VSR, 0x14567890
	// cut to 22 bits.
	EXPECT_EQ(t.ch(1).dcr, 0x0A16);
	EXPECT_EQ(t.ch(1).vsr, 0x7890);
	EXPECT_EQ(t.ch(0).clut_r[192], 0xFC);

	// an ICA that loops on itself ends at the command limit
	chip u;
	u.ch(0).dcr = 0x0200;
	u.put32(0, 0x400, 0x60000000);  // INTERRUPT
	u.put32(0, 0x404, 0x40000400);  // RELOAD ICA 0x400
	u.v.lir = 0x20;
	mcd212_scan(u.v, 0);
	// Each pass of the loop is two commands, one of them an INTERRUPT, so half of the limit is the
	// number of interrupt calls.
	EXPECT_EQ(u.lines.size(), size_t(MCD212_ICA_LIMIT / 2));
	EXPECT_EQ(u.ch(1).csrr, 0x04);
}

TEST(mcd212, dca_occupies_64_bytes_a_line_and_stays_in_its_bank)
{
	chip t;
	// a STOP alone still moves to the next 64 bytes
	t.ch(0).dcr = 0x0100;
	t.ch(0).ddr = 0x0003;
	t.ch(0).dcp = 0x1003;
	mcd212_scan(t.v, 22);
	EXPECT_EQ(t.ch(0).dca, 0x31042u);  // bit 0 dropped, then 64 on
	mcd212_scan(t.v, 23);
	EXPECT_EQ(t.ch(0).dca, 0x31082u);

	// sixteen commands at most; RELOAD DCP and STOP names the next line's DCA
	chip u;
	for (int i = 0; i < 17; i++)
		u.put32(0, 0x1000 + 4 * i, 0xD8000000u | uint32_t(i));
	u.ch(0).dca = 0x1000;
	mcd212_run_dca(u.v, 0);
	// The seventeenth command would have made this 16. Each command writes its own number, so the
	// value tells how many ran.
	EXPECT_EQ(u.ch(0).backdrop_color, 15u);
	EXPECT_EQ(u.ch(0).dca, 0x1040u);
	// Code 4 reloads VSR in a DCA, while in an ICA the same code reloads the ICA address.
	u.put32(0, 0x1040, 0x40012222);  // RELOAD VSR
	u.put32(0, 0x1044, 0x3F056789);  // RELOAD DCP and STOP
	u.put32(0, 0x1048, 0xD8000001);  // not reached
	mcd212_run_dca(u.v, 0);
	EXPECT_EQ(u.ch(0).vsr, 0x2222);
	EXPECT_EQ(u.ch(0).dcr & 0x3F, 0x01);
	EXPECT_EQ(u.ch(0).dcp, 0x6789);
	EXPECT_EQ(u.ch(0).ddr & 0x3F, 0x05);
	// The reloaded address is used as it stands, with bit 0 dropped. The 64-byte step is not added
	// after a RELOAD DCP and STOP.
	EXPECT_EQ(u.ch(0).dca, 0x56788u);
	EXPECT_EQ(u.ch(0).backdrop_color, 15u);

	// a DCA at the bank's end wraps to its start
	chip w;
	w.put32(1, 0x7FFFC, 0x10000000);
	w.put32(1, 0x00000, 0xDA800003);
	w.ch(1).dca = 0x7FFFC;
	mcd212_run_dca(w.v, 1);
	EXPECT_EQ(w.ch(1).mosaic_hold_b, 0x800003u);
	// The next line's address wraps too: 0x7FFFC + 64 - 0x80000 = 0x3C.
	EXPECT_EQ(w.ch(1).dca, 0x3Cu);
}

TEST(mcd212, stream_interrupts_set_the_status_and_assert_the_lir_level)
{
	struct row { int channel; uint8_t lir; uint8_t csrr; std::vector<std::pair<int, int>> lines; };
	// Channel 2 raises flag 0x02 and channel 1 flag 0x04, both in channel 2's status. With level 0
	// the flag is still set, but no interrupt call is made.
	const row rows[] = {
		{ 1, 0x00, 0x02, {} },
		{ 0, 0x00, 0x04, {} },
		{ 1, 0x50, 0x02, { { 5, 1 } } },
		{ 0, 0x17, 0x04, { { 1, 1 } } },
	};
	for (const row &r : rows)
	{
		chip t;
		t.v.lir = r.lir;
		t.put32(r.channel, 0x2000, 0x60000000);
		t.ch(r.channel).dca = 0x2000;
		mcd212_run_dca(t.v, r.channel);
		EXPECT_EQ(t.ch(1).csrr, r.csrr);
		// Compared before the status read below, since that read acknowledges the interrupt and
		// may add a release call to the list.
		EXPECT_EQ(t.lines, r.lines);
		EXPECT_EQ(mcd212_read(t.v, 0, 0xFFFF), r.csrr);
		EXPECT_EQ(t.ch(1).csrr, 0);
	}
}

TEST(mcd212, frame_status_bits_and_dca_changes_take_effect_on_the_next_line)
{
	chip t;
	t.ch(0).csrr = 0;
	mcd212_scan(t.v, 0);
	EXPECT_EQ(t.ch(0).csrr & 0x80, 0);
	mcd212_scan(t.v, 22);
	EXPECT_EQ(t.ch(0).csrr & 0x80, 0x80);
	mcd212_scan(t.v, 261);
	EXPECT_EQ(t.ch(0).csrr & 0x20, 0x20);
	mcd212_scan(t.v, 0);
	EXPECT_EQ(t.ch(0).csrr, 0x20);

	// line 30's DCA sets the backdrop: line 30 is still black, line 31 red
	chip u;
	u.ch(0).dcr = 0x0100;
	u.ch(0).dcp = 0x2000;
	u.ch(0).transparency_control = 0x800000;  // overlay, both planes transparent
	u.put32(0, 0x2000 + 8 * 64, 0xD800000C);
	for (int y = 22; y <= 31; y++)
		mcd212_scan(u.v, y);
	// A line is drawn before its DCA runs, so a register changed there shows from the next line.
	EXPECT_EQ(u.pixel(30, 100), 0x101010u);
	EXPECT_EQ(u.pixel(31, 100), 0xE61010u);
}

/* ----- line decoder ----- */

struct line_case
{
	const char *name;
	int channel;
	// One register, in channel 1, holds both codings: bits 0-3 for plane A and bits 8-11 for plane
	// B.
	uint32_t coding;        // image_coding_method
	uint16_t ddr;
	std::vector<uint8_t> bytes;
	uint32_t consumed;      // bytes the line address moves on
	std::vector<std::pair<int, uint32_t>> expect;  // (position, colour)
};

TEST(mcd212, line_codings_decode_and_advance_the_address)
{
	// Position 767 is pixel 383, whose byte is 383 - 256 = 127, hence the 0x7F at the end of the
	// clut8 row.
	std::vector<uint8_t> clut8(384), rle_fill = { 0x85, 0x00 };
	for (int i = 0; i < 384; i++)
		clut8[i] = uint8_t(i);
	// CLUT7 drops bit 7 of the index for plane A and sets it for plane B; CLUT4 takes the high
	// nibble first, one position each. Mosaic 4 repeats a byte over 8 positions, so a line takes
	// 384 / 4 = 96 bytes. In run coding a byte with bit 7 set is followed by a count, and count 0
	// fills the rest of the line. The long row gives one pixel, then runs of 2 and 255 pixels,
	// ending at position 515, and a last run of 255 cut at 767.
	const line_case cases[] = {
		{ "clut8", 0, 0x0001, 0x0000, clut8, 384, { { 0, 0x000000 }, { 1, 0x000000 }, { 2, 0x010101 }, { 767, 0x7F7F7F } } },
		{ "clut8 plane B", 1, 0x0100, 0x0000, { 0x85, 0x05 }, 384, { { 0, 0x858585 }, { 3, 0x050505 } } },
		{ "clut7 A", 0, 0x0003, 0x0000, { 0x85 }, 384, { { 0, 0x050505 } } },
		{ "clut7 B", 1, 0x0300, 0x0000, { 0x05 }, 384, { { 1, 0x858585 } } },
		{ "coding 4 B reads entry 0", 1, 0x0400, 0x0000, { 0x85 }, 384, { { 0, 0x000000 } } },
		{ "clut4", 0, 0x000B, 0x0000, { 0x5A, 0xF3 }, 384,
		  { { 0, 0x050505 }, { 1, 0x0A0A0A }, { 2, 0x0F0F0F }, { 3, 0x030303 } } },
		{ "clut4 B", 1, 0x0B00, 0x0000, { 0x5A }, 384, { { 0, 0x858585 }, { 1, 0x8A8A8A } } },
		{ "clut8 mosaic 4", 0, 0x0001, 0x0700, { 0x21, 0x22 }, 96, { { 0, 0x212121 }, { 7, 0x212121 }, { 8, 0x222222 } } },
		{ "clut4 mosaic 2", 0, 0x000B, 0x0300, { 0x5A }, 192, { { 0, 0x050505 }, { 1, 0x050505 }, { 2, 0x0A0A0A } } },
		{ "run fill clut8", 0, 0x0001, 0x0200, rle_fill, 2, { { 0, 0x858585 }, { 767, 0x858585 } } },
		{ "run fill clut7 A", 0, 0x0003, 0x0200, rle_fill, 2, { { 0, 0x050505 }, { 767, 0x050505 } } },
		{ "runs, the last clipped", 1, 0x0100, 0x0200, { 0x03, 0x81, 0x02, 0x82, 0xFF, 0x83, 0xFF }, 7,
		  { { 0, 0x030303 }, { 1, 0x030303 }, { 2, 0x818181 }, { 5, 0x818181 }, { 6, 0x828282 }, { 515, 0x828282 },
		    { 516, 0x838383 }, { 767, 0x838383 } } },
		{ "unknown coding", 0, 0x0002, 0x0000, { 0x85 }, 0, { { 0, 0x101010 }, { 767, 0x101010 } } },
		{ "coding 0", 1, 0x0001, 0x0000, { 0x85 }, 0, { { 0, 0x101010 }, { 767, 0x101010 } } },
	};
	for (const line_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		chip t;
		// Entry i is the grey of level i, so an expected colour names the table entry that was
		// read.
		for (int i = 0; i < 256; i++)
			t.set_clut(i, uint32_t(i) * 0x010101);
		t.ch(0).image_coding_method = c.coding;
		t.ch(c.channel).ddr = c.ddr;
		t.ch(c.channel).dcr = 0x0001;
		t.ch(c.channel).vsr = 0x2000;
		t.put(c.channel, 0x12000, c.bytes);
		t.decode(c.channel);
		// An unknown coding and coding 0 leave the address where it was and fill the line with
		// black level, 0x101010.
		EXPECT_EQ(t.line_address(c.channel), 0x12000 + c.consumed);
		for (const auto &e : c.expect)
			EXPECT_EQ(t.plane(c.channel, e.first), e.second) << "position " << e.first;
	}
}

TEST(mcd212, delta_yuv_line)
{
	chip t;
	t.ch(0).image_coding_method = 0x0005;
	t.ch(0).dyuv_abs_start_a = 0x808080;
	t.ch(0).vsr = 0x0100;
	// Byte 0x10 steps U by 1 to 129 and 0x70 steps V by 79 to 207; both Y steps are 0. The first
	// pixel takes U and V halfway from the start values, 128 and 167, the second takes the new
	// ones. Y counts from 16, so 128 gives 112, and red is 112 + 53 = 165, then 112 + 108 = 220.
	t.put(0, 0x100, { 0x10, 0x70, 0x00, 0x00 });
	t.decode(0);
	EXPECT_EQ(t.line_address(0), 0x100u + 384);
	// the matrix terms truncate toward zero: Gv of 167 is -27, not -28
	EXPECT_EQ(t.plane(0, 0), 0xA55570u);  // (165, 85, 112)
	EXPECT_EQ(t.plane(0, 1), 0xA55570u);
	EXPECT_EQ(t.plane(0, 2), 0xDC3971u);  // (220, 57, 113)
	EXPECT_EQ(t.plane(0, 3), 0xDC3971u);
	// (0, 0): U and V held, the averages are of equal values
	EXPECT_EQ(t.plane(0, 4), 0xDC3971u);

	// with mosaic factor 2 each pixel covers four positions: half the bytes
	chip w;
	w.ch(0).image_coding_method = 0x0005;
	w.ch(0).dyuv_abs_start_a = 0x808080;
	w.ch(0).ddr = 0x0300;
	w.ch(0).vsr = 0x0100;
	w.put(0, 0x100, { 0x10, 0x70 });
	w.decode(0);
	EXPECT_EQ(w.line_address(0), 0x100u + 192);
	EXPECT_EQ(w.plane(0, 3), 0xA55570u);
	EXPECT_EQ(w.plane(0, 4), 0xDC3971u);
	// The rest of the RAM is zero, and a zero step holds Y, U and V, so the last colour carries to
	// the end of the line.
	EXPECT_EQ(w.plane(0, 767), 0xDC3971u);

	// plane B from its own start value: Y wrapping, both clamps
	struct row { uint32_t start; uint8_t b0, b1; uint32_t expect; };
	// In the second row U steps from 0 to 79 and the first pixel uses the average, 39. Y 0x20 less
	// 16 is 16, so red is 0x10, green 16 + 29 = 0x2D, and blue falls below 0. Y alone wraps at 8
	// bits; the colour results are clamped.
	const row rows[] = {
		{ 0xFF8080, 0x07, 0x00, 0x3E3E3E },  // Y 255 + 79 wraps to 78
		{ 0x200080, 0x70, 0x00, 0x102D00 },  // B clamped at 0
		{ 0xEBFF80, 0x00, 0x00, 0xDBB1FF },  // B clamped at 255
	};
	for (const row &r : rows)
	{
		chip u;
		u.ch(0).image_coding_method = 0x0500;
		u.ch(1).dyuv_abs_start_b = r.start;
		u.ch(1).vsr = 0x0200;
		u.put(1, 0x200, { r.b0, r.b1 });
		u.decode(1);
		EXPECT_EQ(u.plane(1, 0), r.expect) << std::hex << r.start;
	}
}

TEST(mcd212, unsupported_4bit_mode_keeps_the_previous_line)
{
	chip t;
	t.ch(0).image_coding_method = 0x0001;
	t.set_clut(7, 0x707070);
	t.ch(0).vsr = 0x0400;
	t.put(0, 0x400, { 7, 7 });
	t.decode(0);
	// Puts a known colour in the line buffer first, so the checks below can tell a kept line from
	// a cleared one.
	ASSERT_EQ(t.plane(0, 0), 0x707070u);
	for (uint16_t ddr : { 0x0000, 0x0200 })
	{
		logged.clear();
		// DCR bit 11 selects the 4-bit mode, and DDR bit 9 then decides between the bitmap and the
		// run-length message. Each is logged once on its own, so the second round still gets its
		// message.
		t.ch(0).dcr = 0x0800;
		t.ch(0).ddr = ddr;
		t.ch(0).vsr = 0x0500;
		t.decode(0);
		EXPECT_EQ(t.plane(0, 0), 0x707070u);
		EXPECT_EQ(t.ch(0).vsr, 0x0500);
		ASSERT_EQ(logged.size(), 1u);
		EXPECT_EQ(logged[0], ddr ? "Unsupported display mode: 4-bit RLE\n" : "Unsupported display mode: 4-bit Bitmap\n");
		t.decode(0);
		EXPECT_EQ(logged.size(), 1u) << "said once";
	}
}

TEST(mcd212, a_line_at_the_bank_end_wraps)
{
	chip t;
	t.ch(1).dcr = 0x0007;
	t.ch(1).vsr = 0xFFFE;
	t.ch(0).image_coding_method = 0x0100;
	t.set_clut(9, 0x090909);
	t.put(1, 0x7FFFE, { 1, 2 });
	t.put(1, 0, { 9 });
	t.decode(1);
	// Position 4 is the third pixel, whose byte comes from address 0 after the two at the end of
	// the bank.
	EXPECT_EQ(t.plane(1, 4), 0x090909u);
	EXPECT_EQ(t.line_address(1), 0x7FFFEu + 384 - 0x80000);  // bits 19-21 dropped
}

/* ----- region arrays ----- */

TEST(mcd212, region_controls_give_weights_and_flags_by_position)
{
	chip t;
	mcd212_regs *r = t.regs.get();
	std::memset(t.ch(0).weight_factor_a, 63, 768);
	std::memset(t.ch(1).weight_factor_b, 10, 768);
	// one list: weight A 20 from 100 and flag 0 on from 200; then an entry
	// behind its predecessor blocks the rest
	t.ch(0).region_control[0] = 0xC00000 | (20 << 10) | 100;
	t.ch(0).region_control[1] = 0x900000 | 200;
	// Position 150 lies behind 200, so neither this entry nor the one after it takes effect: flag
	// 1 stays 0 and weight B keeps its 10.
	t.ch(0).region_control[2] = 0xF10000 | (5 << 10) | 150;
	t.ch(0).region_control[3] = 0x600000 | (7 << 10) | 300;
	mcd212_update_region_arrays_on(r);
	EXPECT_EQ(t.ch(0).weight_factor_a[99], 63);
	EXPECT_EQ(t.ch(0).weight_factor_a[100], 20);
	EXPECT_EQ(r->region_flag_0[199], 0);
	EXPECT_EQ(r->region_flag_0[200], 1);
	EXPECT_EQ(r->region_flag_1[767], 0);
	EXPECT_EQ(t.ch(1).weight_factor_b[767], 10);
	// an empty entry ends the list, filling the rest
	t.ch(0).region_control[2] = 0;
	mcd212_update_region_arrays_on(r);
	EXPECT_EQ(r->region_flag_0[767], 1);
	EXPECT_EQ(t.ch(0).weight_factor_a[767], 20);

	// two sets: 0-3 drive flag 0, 4-7 flag 1, both at the same position
	chip u;
	mcd212_regs *q = u.regs.get();
	// Bit 19 splits the list into two sets of four, each walked on its own.
	u.ch(0).image_coding_method = 0x80000;
	u.ch(0).region_control[0] = 0x900000 | 10;
	u.ch(0).region_control[1] = 0x800000 | 20;
	// The same value as entry 0, yet it drives flag 1: here the set decides the flag, not the
	// entry.
	u.ch(0).region_control[4] = 0x900000 | 10;
	u.ch(0).region_control[5] = 0xE00000 | (33 << 10) | 15;
	mcd212_update_region_arrays_on(q);
	EXPECT_EQ(q->region_flag_0[10], 1);
	EXPECT_EQ(q->region_flag_1[10], 1);
	EXPECT_EQ(q->region_flag_1[15], 0);
	EXPECT_EQ(u.ch(1).weight_factor_b[15], 33);
	EXPECT_EQ(q->region_flag_0[20], 0);
	EXPECT_EQ(q->region_flag_1[767], 0);
}

/* ----- mixer ----- */

// both planes one flat colour over a whole line
void flat_planes(chip &t, uint32_t a, uint32_t b)
{
	// Both planes use CLUT8, A reading entry 1 and B entry 2. Drawing a line moves each VSR 384
	// bytes on, past the filled bytes, so a second flat line needs VSR set again.
	t.ch(0).image_coding_method = 0x0101;
	t.set_clut(1, a);
	t.set_clut(2, b);
	t.ch(0).vsr = 0x1000;
	t.ch(1).vsr = 0x1000;
	t.put(0, 0x1000, std::vector<uint8_t>(384, 1));
	t.put(1, 0x1000, std::vector<uint8_t>(384, 2));
	std::memset(t.ch(0).weight_factor_a, 63, 768);
	std::memset(t.ch(1).weight_factor_b, 63, 768);
}

TEST(mcd212, mixing_adds_the_weighted_planes)
{
	struct row { uint32_t a, b; int wa, wb; uint32_t expect; };
	// Each component adds (value - 16) * weight / 64 for both planes to 16, and the sum is clamped
	// at 255. In the third row 0x08 is below black level and adds nothing, so green stays 16.
	// Weight 64 passes a plane unchanged; 63 darkens it slightly.
	const row rows[] = {
		{ 0x101010, 0x101010, 63, 63, 0x101010 },
		{ 0xEBEBEB, 0xEBEBEB, 63, 63, 0xFFFFFF },
		{ 0xEB0810, 0x640864, 32, 16, 0x921025 },  // 109 + 16 + 21; 16 + 0; 16 + 21
		{ 0x000000, 0xEBEBEB, 0, 64, 0xEBEBEB },
	};
	for (const row &r : rows)
	{
		chip t;
		flat_planes(t, r.a, r.b);
		std::memset(t.ch(0).weight_factor_a, r.wa, 768);
		std::memset(t.ch(1).weight_factor_b, r.wb, 768);
		t.v.debug = 0x07;  // plane switches and the backdrop do not apply
		t.ch(0).vsr = t.ch(1).vsr = 0x1000;
		mcd212_draw_scanline_on(t.v, 40);
		EXPECT_EQ(t.pixel(40, 0), r.expect) << std::hex << r.a << " " << r.b;
		EXPECT_EQ(t.pixel(40, 383), r.expect);
	}
}

TEST(mcd212, overlay_by_transparency_mode_order_and_switches)
{
	const uint32_t A = 0x202020, B = 0xC0C0C0;
	const uint32_t backdrop = 0x7A107A;  // index 5
	struct row
	{
		const char *name;
		uint32_t transparency;  // modes and overlay
		uint32_t order, key_a, key_b, debug;
		uint32_t expect;
	};
	// Bit 23 selects overlay instead of mixing; bits 0-3 are plane A's mode and bits 8-11 plane
	// B's. Mode 0 hides a plane, 8 shows it, 1 hides it on its key colour and 9 shows it there
	// alone. In debug, bits 0 and 1 switch off A and B, and bit 2 forces the backdrop to the
	// colour in bits 4-7, so 0xC4 gives entry 12. Even the front plane is weighted: 0xC0 at 63 is
	// 16 + 173 = 0xBD.
	const row rows[] = {
		{ "A in front", 0x800808, 0, 0, 0, 0, 0x1F1F1F },  // 32 weighted 63: 31
		{ "B in front", 0x800808, 1, 0, 0, 0, 0xBDBDBD },
		{ "A off", 0x800800, 0, 0, 0, 0, 0xBDBDBD },
		{ "both off", 0x800000, 0, 0, 0, 0, backdrop },
		{ "other order", 0x800808, 2, 0, 0, 0, backdrop },
		{ "A keyed out", 0x800801, 0, A, 0, 0, 0xBDBDBD },
		{ "A unkeyed", 0x800801, 0, 0x101010, 0, 0, 0x1F1F1F },
		{ "mode 9 A shown only on its key", 0x800009, 0, A, 0, 0, 0x1F1F1F },
		{ "mode 9 A hidden off its key", 0x800009, 0, 0x101010, 0, 0, backdrop },
		{ "A disabled", 0x800808, 0, 0, 0, 0x01, 0xBDBDBD },
		{ "both disabled", 0x800808, 0, 0, 0, 0x03, backdrop },
		{ "backdrop forced", 0x800000, 0, 0, 0, 0xC4, 0xE61010 },
		{ "forced, planes shown", 0x800808, 0, 0, 0, 0xC4, 0x1F1F1F },
		{ "mode 13 from the flags", 0x80000D, 0, 0x101010, 0, 0, backdrop },
		{ "mode 5 DYUV-blind flags", 0x800005, 0, 0x101010, 0, 0, 0x1F1F1F },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		chip t;
		flat_planes(t, A, B);
		t.ch(0).backdrop_color = 5;
		t.ch(0).transparency_control = r.transparency;
		t.ch(0).plane_order = r.order;
		t.ch(0).transparent_color_a = r.key_a;
		t.ch(1).transparent_color_b = r.key_b;
		t.v.debug = r.debug;
		mcd212_draw_scanline_on(t.v, 100);
		EXPECT_EQ(t.pixel(100, 10), r.expect);
	}
}

TEST(mcd212, key_of_black_level_shows_a_plane_only_where_it_is_black)
{
	chip t;
	t.ch(0).image_coding_method = 0x0001;
	t.set_clut(0, 0x101010);
	// One level away from the key, which must be enough to hide the pixel. The comparison
	// therefore has to use all bits of the plane's colour, not the six a key register keeps.
	t.set_clut(1, 0x111111);
	t.ch(0).vsr = 0x1000;
	t.put(0, 0x1000, { 0, 1, 0, 1 });
	t.ch(0).transparency_control = 0x800009;
	t.ch(0).transparent_color_a = 0x101010;
	t.ch(0).backdrop_color = 0x0C;
	std::memset(t.ch(0).weight_factor_a, 64, 768);
	mcd212_draw_scanline_on(t.v, 50);
	EXPECT_EQ(t.pixel(50, 0), 0x101010u);
	EXPECT_EQ(t.pixel(50, 1), 0xE61010u);
	EXPECT_EQ(t.pixel(50, 2), 0x101010u);
	EXPECT_EQ(t.pixel(50, 3), 0xE61010u);
}

TEST(mcd212, backdrop_values_past_15_stay_in_the_table_and_holds_repeat)
{
	chip t;
	t.ch(0).transparency_control = 0x800000;
	t.ch(0).backdrop_color = 0xFFFFFF;
	mcd212_draw_scanline_on(t.v, 60);
	EXPECT_EQ(t.pixel(60, 0), 0xE6E6E6u);

	chip u;
	u.ch(0).image_coding_method = 0x0001;
	for (int i = 0; i < 256; i++)
		u.set_clut(i, uint32_t(i) * 0x010101);
	u.ch(0).vsr = 0x1000;
	std::vector<uint8_t> ramp(384);
	// Two pixels share each level: 32, 32, 33, 33, 34. With the hold, pixels 2 and 3 repeat 32 and
	// pixel 4 is the next one sampled, at 34.
	for (int i = 0; i < 384; i++)
		ramp[i] = uint8_t(32 + i / 2);
	u.put(0, 0x1000, ramp);
	// Weight 64 passes the levels through unchanged, so the pixels can be compared with the ramp
	// directly.
	std::memset(u.ch(0).weight_factor_a, 64, 768);
	u.ch(0).transparency_control = 0x800008;
	u.ch(0).mosaic_hold_a = 0x800004;  // eight positions, four pixels
	mcd212_draw_scanline_on(u.v, 60);
	for (int x = 0; x < 8; x++)
		EXPECT_EQ(u.pixel(60, x), (x < 4 ? 32u : 34u) * 0x010101u) << x;
	// a hold of no length holds nothing
	u.ch(0).vsr = 0x1000;
	u.ch(0).mosaic_hold_a = 0x800000;
	mcd212_draw_scanline_on(u.v, 61);
	EXPECT_EQ(u.pixel(61, 2), 33u * 0x010101u);
}

TEST(mcd212, unhandled_transparency_modes_show_the_plane_and_log)
{
	chip t;
	flat_planes(t, 0x202020, 0xC0C0C0);
	// Mode 7 for plane A and mode 2 for plane B.
	t.ch(0).transparency_control = 0x800207;
	mcd212_draw_scanline_on(t.v, 70);
	EXPECT_EQ(t.pixel(70, 0), 0x1F1F1Fu);
	// said once a plane and mode, not at every position and line
	mcd212_draw_scanline_on(t.v, 71);
	ASSERT_EQ(logged.size(), 2u);
	EXPECT_EQ(logged[0], "Unhandled transparency mode for plane A: 7\n");
	EXPECT_EQ(logged[1], "Unhandled transparency mode for plane B: 2\n");
	t.ch(0).transparency_control = 0x80020a;
	mcd212_draw_scanline_on(t.v, 72);
	// Plane A's new mode adds one message; plane B's mode 2 was already reported and adds none.
	ASSERT_EQ(logged.size(), 3u);
	EXPECT_EQ(logged[2], "Unhandled transparency mode for plane A: 10\n");
}

/* ----- cursor and LCD ----- */

TEST(mcd212, cursor_rows_widths_and_clipping)
{
	chip t;
	t.ch(0).transparency_control = 0x800000;  // backdrop black
	t.ch(0).cursor_control = 0x80000F;
	t.ch(0).cursor_position = (10 << 12) | 0;
	t.ch(0).cursor_pattern[0] = 0x8000;
	// Bit 15 is the leftmost pixel, so 0x5000, bits 14 and 12, lights pixels 1 and 3.
	t.ch(0).cursor_pattern[1] = 0x5000;
	mcd212_draw_scanline_on(t.v, 32);
	EXPECT_EQ(t.pixel(32, 0), 0xE6E6E6u);
	EXPECT_EQ(t.pixel(32, 1), 0x101010u);
	mcd212_draw_scanline_on(t.v, 33);
	EXPECT_EQ(t.pixel(33, 0), 0x101010u);
	EXPECT_EQ(t.pixel(33, 1), 0xE6E6E6u);
	EXPECT_EQ(t.pixel(33, 3), 0xE6E6E6u);
	EXPECT_EQ(t.pixel(33, 2), 0x101010u);
	mcd212_draw_scanline_on(t.v, 31);  // above the cursor
	EXPECT_EQ(t.pixel(31, 0), 0x101010u);
	mcd212_draw_scanline_on(t.v, 48);  // below its 16 rows
	EXPECT_EQ(t.pixel(48, 0), 0x101010u);

	// at the right edge of the last row, a bit met off its step reaches
	// past pixel 383: clipped (the sanitizer sees the bitmap's end)
	for (uint32_t control : { 0x808009u, 0x800009u })
	{
		chip u;
		u.ch(0).transparency_control = 0x800000;
		u.ch(0).cursor_control = control;
		u.ch(0).cursor_position = (224 << 12) | ((control & 0x8000) ? 763 : 765);
		u.ch(0).cursor_pattern[15] = 0x4000;
		mcd212_draw_scanline_on(u.v, 261);
		EXPECT_EQ(u.pixel(261, 382), 0x101010u);
		EXPECT_EQ(u.pixel(261, 383), 0x1010E6u);
	}
}

TEST(mcd212, lcd_cells_light_their_segments)
{
	chip t;
	// A cell has two state bytes, the high one first, so byte 14 bit 0 is bit 8 of cell 7. Cells
	// are 24 pixels wide and numbered from the right, which puts cell 0 at column 7 * 24 = 168.
	t.lcd_state[14] = 0x01;  // cell 7 (left): bit 8, the top bar
	t.lcd_state[1] = 0x01;   // cell 0 (right): bit 0, the centre bar
	t.lcd_state[0] = 0x20;   // and bit 13, the upper left bar
	for (int y = 0; y < 22; y++)
		mcd212_scan(t.v, y);
	// The LCD has 22 rows, and each scanned line draws the row of the same number, so the loop
	// above is enough to fill it.
	auto lit = [&](int y, int x) { return *bitmap_addr32(&t.lcd, y, x) == 0xFFFFFF; };
	EXPECT_TRUE(lit(0, 4));
	EXPECT_TRUE(lit(3, 15));
	EXPECT_FALSE(lit(4, 4));
	EXPECT_FALSE(lit(0, 3));
	EXPECT_FALSE(lit(0, 16));
	EXPECT_TRUE(lit(4, 168 + 8));
	EXPECT_TRUE(lit(17, 168 + 11));
	EXPECT_FALSE(lit(18, 168 + 8));
	EXPECT_TRUE(lit(10, 168 + 0));
	EXPECT_FALSE(lit(11, 168 + 0));
	EXPECT_FALSE(lit(0, 168 + 4));
}

} // namespace
