// The TI-99/4A with EVPC: our console ROM draws a GRAPHIC 4 picture through
// the V9938, whose frame interrupt it counts; the card's palette port and
// DSR pages on the bus.
#include "systest.h"
#include "ti99evpcpic.h"
#include "ti99rom.h"

#include <gtest/gtest.h>

namespace {

using namespace ti99evpc;

// The card's DSR ROM: each byte names its page and offset.
uint8_t dsr_byte(uint32_t a) { return uint8_t((a >> 13) * 0x21 + (a & 0xff)); }

std::vector<uint8_t> evpc_dsr()
{
	std::vector<uint8_t> d(0x10000);
	for (uint32_t a = 0; a < d.size(); a++)
		d[a] = dsr_byte(a);
	return d;
}

sys_setup evpc_setup()
{
	sys_setup how;
	how.roms = { { "994arom.bin", evpc_rom() }, { "994agr38.bin", ti99rom::ti99_grom() }, { "evpcdsr.bin", evpc_dsr() } };
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_16be(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_16be(m.program(), a, d); }
void cru_bit(sys_machine &m, int base, int bit, int level)
{
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	io->accessors.write_byte(io, offs_t(base / 2 + bit), uint8_t(level));
}

// 263 scan lines a frame against the chip's 262: over 524 frames the V9938
// ends 526 of its own, each one interrupt.
TEST(Ti99Evpc, BootsAndTakesTheV9938FrameInterrupt)
{
	sys_machine m("ti99_4ev", evpc_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	const int before = memory_read_word_16be(m.program(), FRAMES);
	m.run_frames(524);
	EXPECT_NEAR(memory_read_word_16be(m.program(), FRAMES) - before, 526, 1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), evpc_picture()), "");
}

TEST(Ti99Evpc, FinalPictureFromTheSystemRunner)
{
	temp_dir dir;
	const sys_setup how = evpc_setup();
	for (const auto &rom : how.roms)
		ASSERT_TRUE(dir.write("ti99_4ev/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "ti99_4ev -rompath . -status 8370 -limit 5 -png final.png"));
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/final.png"), evpc_picture()), "");
}

TEST(Ti99Evpc, PalettePort)
{
	sys_machine m("ti99_4ev", evpc_setup());
	m.run_frames(1);
	cru_bit(m, 0x1400, 0, 1);
	// three bytes store entry 0x10 and move to 0x11; a fourth is its red
	poke(m, 0x5ff8, 0x10);
	for (uint8_t v : { 0x11, 0x22, 0x33, 0x44 })
		poke(m, 0x5ffa, v);
	EXPECT_EQ(peek(m, 0x5ff0), 0x11);
	// outside read mode the colour reads 0 and the status 3
	EXPECT_EQ(peek(m, 0x5ff2), 0);
	EXPECT_EQ(peek(m, 0x5ff6), 3);
	poke(m, 0x5ffe, 0x10);
	EXPECT_EQ(peek(m, 0x5ff6), 0);
	for (uint8_t v : { 0x11, 0x22, 0x33, 0x44 })
		EXPECT_EQ(peek(m, 0x5ff2), v);
	// reading in read mode leaves the write side alone
	poke(m, 0x5ffa, 0x99);
	poke(m, 0x5ffe, 0x11);
	EXPECT_EQ(peek(m, 0x5ff2), 0x44);
	// entry 255, then the read address wraps to entry 0
	poke(m, 0x5ff8, 0xff);
	for (uint8_t v : { 0xa1, 0xa2, 0xa3, 0xb1, 0xb2, 0xb3 })
		poke(m, 0x5ffa, v);
	poke(m, 0x5ffe, 0xff);
	for (uint8_t v : { 0xa1, 0xa2, 0xa3, 0xb1, 0xb2, 0xb3 })
		EXPECT_EQ(peek(m, 0x5ff2), v);
	poke(m, 0x5ffc, 0x5a);
	EXPECT_EQ(peek(m, 0x5ff4), 0x5a);
	EXPECT_NE(m.log().find("EVPC palette address write (for read access)\n"), std::string::npos);
}

TEST(Ti99Evpc, DsrPagesAndNovramSelect)
{
	sys_machine m("ti99_4ev", evpc_setup());
	m.run_frames(1);
	cru_bit(m, 0x1400, 0, 1);
	// clang-format off
	const struct { std::vector<int> bits; int page; } cases[] = {
		{ {}, 0 }, { { 1 }, 1 }, { { 5 }, 2 }, { { 4 }, 4 }, { { 1, 4, 5 }, 7 }, { { 2, 6, 7 }, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		for (int bit = 1; bit < 8; bit++)
			cru_bit(m, 0x1400, bit, 0);
		for (int bit : c.bits)
			cru_bit(m, 0x1400, bit, 1);
		for (offs_t off : { 0x0000, 0x1234, 0x1eff, 0x1f00, 0x1fef })
			EXPECT_EQ(peek(m, 0x4000 + off), dsr_byte(uint32_t(c.page * 0x2000 + off))) << c.page << " " << off;
	}
	// bit 3: 0x1F00-0x1FEF read 0, the rest stays ROM
	cru_bit(m, 0x1400, 3, 1);
	EXPECT_EQ(peek(m, 0x5f00), 0);
	EXPECT_EQ(peek(m, 0x5fef), 0);
	EXPECT_EQ(peek(m, 0x5eff), dsr_byte(0x1eff));
	// the card deselected: the window reads 0
	cru_bit(m, 0x1400, 0, 0);
	EXPECT_EQ(peek(m, 0x4001), 0);
}

} // namespace
