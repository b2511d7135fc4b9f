// The P-code card in a TI-99/4A (the console ROM of ours from ti99rom.h):
// its ROM banks and its own GROM ports inside the DSR window.
#include "systest.h"
#include "ti99rom.h"

#include <gtest/gtest.h>

namespace {

uint8_t gbyte(uint32_t a) { return uint8_t(a * 5 + (a >> 8) * 3 + 1); }

struct pcode_machine
{
	pcode_machine()
	{
		sys_setup how;
		std::vector<uint8_t> r0(0x1000, 0xd5), r1(0x2000), g0(0x10000);
		std::fill(r1.begin(), r1.begin() + 0x1000, 0xb0);
		std::fill(r1.begin() + 0x1000, r1.end(), 0xb1);
		for (uint32_t a = 0; a < g0.size(); a++)
			g0[a] = gbyte(a);
		how.roms = { { "994arom.bin", ti99rom::ti99_rom() }, { "994agrom.bin", ti99rom::ti99_grom() },
			         { "pcode_r0.bin", r0 }, { "pcode_r1.bin", r1 }, { "pcode_g0.bin", g0 } };
		m.reset(new sys_machine("ti99_4a", how));
		EXPECT_TRUE(sys_set_field(*m, "EXTCARD", 2, 2));
		machine_schedule_soft_reset(*m);
		m->run_frames(1);
		cru(0, 1);   // the card's DSR in the window
	}
	uint8_t peek(offs_t a) { return memory_read_byte_16be(m->program(), a); }
	void poke(offs_t a, uint8_t d) { memory_write_byte_16be(m->program(), a, d); }
	// CRU bit n of base 0x1F00
	void cru(int bit, int level) { sys_out(*m, offs_t((0x1f00 >> 1) + bit), uint8_t(level)); }
	void address(uint16_t a)
	{
		poke(0x5ffe, uint8_t(a >> 8));
		poke(0x5ffe, uint8_t(a));
	}
	uint16_t read_address() { return uint16_t(peek(0x5bfe) << 8 | peek(0x5bfe)); }
	std::unique_ptr<sys_machine> m;
};

TEST(Ti99Pcode, RomBanksAndPorts)
{
	pcode_machine p;
	EXPECT_EQ(p.peek(0x4000), 0xd5);
	EXPECT_EQ(p.peek(0x5000), 0xb0);
	p.cru(0x40, 1);   // CRU 0x1F80
	EXPECT_EQ(p.peek(0x5000), 0xb1);
	EXPECT_EQ(p.peek(0x5bfa), 0xb1);
	p.cru(0x40, 0);
	EXPECT_EQ(p.peek(0x5ffa), 0xb0);
	// 0x5FFC and 0x5FFE read 0; writes to the read ports are ignored
	EXPECT_EQ(p.peek(0x5ffc), 0);
	EXPECT_EQ(p.peek(0x5ffe), 0);
	p.address(0x0100);
	for (offs_t a : { 0x5bfc, 0x5bfe, 0x5ffc })
		p.poke(a, 0x77);
	EXPECT_EQ(p.read_address(), 0x0101);   // the prefetch advanced once
	// a card that is off is not there
	p.cru(0, 0);
	EXPECT_EQ(p.peek(0x4000), 0);
}

TEST(Ti99Pcode, GromCounterWrapsWithinEightKiB)
{
	pcode_machine p;
	// clang-format off
	const struct { uint16_t set; std::vector<uint32_t> reads; uint16_t after; } cases[] = {
		{ 0x1fff, { 0x1fff, 0x0000 }, 0x0002 },
		{ 0x3fff, { 0x3fff }, 0x2001 },
		{ 0xe123, { 0xe123, 0xe124 }, 0xe126 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.set);
		p.address(c.set);
		for (uint32_t a : c.reads)
			EXPECT_EQ(p.peek(0x5bfc), gbyte(a)) << a;
		EXPECT_EQ(p.read_address(), c.after);
	}
}

} // namespace
