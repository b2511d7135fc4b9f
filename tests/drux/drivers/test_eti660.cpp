// The ETI-660 on the COSMAC stand-in (CDP1802 code hand-encoded): the EF
// lines, the keypad through the PIA, the PIA register chosen by R(X), and
// the CDP1864 picture of the RAM in the colours of the colour RAM.
#include "cosmacrom.h"
#include "systest.h"

#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpu/cdp1802/cdp1802dasm.h"
#include "emu/emupal.h"
#include "emu/machine/pia6821.h"
#include "emu/video/cdpdma.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// ROM 0000-03FF, RAM from 0400; OUT 3 writes colour byte 1 with 05
// (red and green). The program's body runs from 0107.
constexpr cosmacrom::layout ETI660 = { 0x0100, 0x0400, false, 0x05, false };

// The CPU leaves reset for run without a reset cycle, so IE keeps its
// power-on 0: a RET first (X:P = 0:0 from the byte after it) turns it on,
// then the program's start, moved up by two.
std::vector<hand_line> eti660_program()
{
	std::vector<hand_line> lines = { { 0x0000, { 0x70 }, "RET" } };
	for (hand_line line : cosmacrom::program(ETI660))
	{
		if (line.at < 0x100)
			line.at += 2;
		lines.push_back(line);
	}
	return lines;
}

sys_setup with_rom()
{
	sys_setup how;
	std::vector<uint8_t> image = hand_image(eti660_program(), 0x400);
	image[1] = 0x00;   // RET's X:P
	how.roms = { { "eti660.bin", image } };
	return how;
}

cdp1802_cpustate *cpu_state(sys_machine &m) { return static_cast<cdp1802_cpustate *>(cpu_get_context(m.cpu())); }

TEST(Eti660, EfLinesFollowStepEfxAndTheTape)
{
	sys_machine m("eti660", with_rom());
	ASSERT_TRUE(sys_run_to_status(m, cosmacrom::status_address(ETI660)));
	auto seen = [&]() {
		std::set<int> values;
		for (int i = 0; i < 400; i++)
		{
			m.run_cycles(100);
			const cdp1802_cpustate *c = cpu_state(m);   // the lines as the CPU samples them
			values.insert((*c->config->ef_read)(c->device) & 0x0f);
		}
		return values;
	};
	EXPECT_EQ(seen(), (std::set<int>{ 0x0e, 0x0f })) << "EF1 follows the CDP1864's EFX";
	m.press(ITEM_ID_S);
	m.run_frames(1);
	EXPECT_EQ(seen(), (std::set<int>{ 0x06, 0x07 })) << "STEP held: 07 while EFX is low";
}

TEST(Eti660, KeypadRowsThroughThePia)
{
	sys_machine m("eti660", with_rom());
	running_device *pia = machine_find_device(m, "ic5");
	m.press(ITEM_ID_2);   // PA1 bit 7
	m.run_frames(1);
	pia6821_w(pia, 1, 0x00);   // CRA: the DDR
	pia6821_w(pia, 0, 0x0f);   // low nibble out: the key latch
	pia6821_w(pia, 1, 0x04);   // CRA: the port
	// clang-format off
	const struct { uint8_t latch, keys; } cases[] = {
		{ 0x0d, 0x70 },   // row 1 alone: key 2 held
		{ 0x0f, 0xf0 },   // no row
		{ 0x0e, 0xf0 },   // row 0: nothing held there
		{ 0x00, 0x70 },   // every row
	};
	// clang-format on
	for (const auto &c : cases)
	{
		pia6821_w(pia, 0, c.latch);
		EXPECT_EQ(pia6821_r(pia, 0), c.keys | c.latch) << int(c.latch);
	}
}

TEST(Eti660, PiaRegisterIsRxAndThree)
{
	sys_machine m("eti660", with_rom());
	running_device *pia = machine_find_device(m, "ic5");
	m.run_frames(1);
	cdp1802_cpustate *c = cpu_state(m);
	const uint8_t crb = pia6821_r(pia, 3), cra = pia6821_r(pia, 1);
	const uint16_t saved = c->r[c->x];
	c->r[c->x] = 0x0403;
	sys_out(m, 0x02, 0x05);
	EXPECT_EQ(pia6821_r(pia, 3) & 0x3f, 0x05) << "CRB";
	EXPECT_EQ(sys_in(m, 0x02) & 0x3f, 0x05);
	c->r[c->x] = saved;
	EXPECT_NE(crb & 0x3f, 0x05);
	EXPECT_EQ(pia6821_r(pia, 1), cra) << "CRA untouched";
}

// The first 192 lines of 8 bytes from 0400, each byte in the pens of the
// colour byte its address selects: byte 0 (00, reset) at addresses ending
// in 00 and 04, byte 1 (05) elsewhere.
TEST(Eti660, Cdp1864PictureInTheColourRamsColours)
{
	hand_check(eti660_program(), cdp1802_disassemble);
	sys_machine m("eti660", with_rom());
	ASSERT_TRUE(sys_run_to_status(m, cosmacrom::status_address(ETI660)));
	m.run_frames(3);
	const rgb_t *pens = palette_entry_list_raw(m->palette);
	const int x0 = 20, y0 = 40;
	const sys_picture want = sys_computed_picture(96, 288, [&](int x, int y) {
		const int line = y - y0, column = x - x0;
		const uint32_t background = pens[cdp_background_pen(0)] & 0xffffff;
		if (line < 0 || line >= 192 || column < 0 || column >= 64)
			return background;
		const offs_t address = 0x0400 + offs_t(line * 8 + column / 8);
		const uint8_t byte = sys_peek(m, address);
		const uint8_t colour = (address & 0xfb) ? 0x05 : 0x00;
		const int pen = (colour & 1) << 2 | (colour & 2) | (colour >> 2 & 1);
		return ((byte << (column % 8)) & 0x80) ? pens[pen] & 0xffffff : background;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

TEST(Eti660, ResetKeyHoldsTheCpu)
{
	sys_machine m("eti660", with_rom());
	m.run_frames(1);
	EXPECT_EQ(cpu_state(m)->mode, CDP1802_MODE_RUN) << "the zero-delay timer after reset";
	m.press(ITEM_ID_R);
	m.run_frames(1);
	EXPECT_EQ(cpu_state(m)->mode, CDP1802_MODE_RESET);
	m.press(ITEM_ID_R, false);
	m.run_frames(1);
	EXPECT_EQ(cpu_state(m)->mode, CDP1802_MODE_RUN);
}

TEST(Eti660, Record)
{
	sys_expect_record("eti660", "0", 0, { "ETI-660 (Australia)", "Electronics Today International", "eti660.bin" });
}

} // namespace
