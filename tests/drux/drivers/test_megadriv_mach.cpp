// test_megadriv_mach.cpp - the Mega Drive console by cartridges of ours: the
// records' regions and version bytes, the line clock and its interrupts, the
// sound Z80's bus, reset, bank register and window, and the sound chips.
#include "drux/machine/megadriv.h"
#include "drux/video/megadriv_vdp.h"
#include "mdrom.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The version byte as the 68000 reads it, by record.
TEST(MegadrivMachine, VersionByteByRecord)
{
	const std::vector<uint8_t> cart = md_cart(R"(
start:
	md_running
	move.b 0xa10001,0xffff10
	md_pass
)");
	ASSERT_FALSE(cart.empty());
	const struct
	{
		const char *system;
		uint8_t version;
		int fps;
	} rows[] = { { "genesis", 0xa1, 60 }, { "megadriv", 0xe1, 50 }, { "megadrij", 0x21, 60 }, { "gensvp", 0xa1, 60 } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.system);
		sys_machine m(row.system, md_setup(cart));
		ASSERT_TRUE(md_run_to_status(m));
		EXPECT_EQ(row.version, md_peek(m, 0xffff10));
		EXPECT_EQ(row.fps, megadriv_console.frames_per_second);
	}
}

// The bus and reset registers by their byte lanes, and the 68000's view of
// Z80 RAM with and without the bus.
TEST(MegadrivMachine, Z80BusFromThe68000)
{
	const std::vector<uint8_t> cart = md_cart(R"(
start:
	md_running
	move.b #0x99,0xa00010         | no bus yet (Z80 in reset): dropped
	move.w #0x0100,0xa11200       | out of reset, Z80 owns the bus
	move.b 0xa11101,0xffff10      | 1: busy
	move.w #0x0100,0xa11100       | word: take
	move.b 0xa11101,0xffff11
	move.w #0x0000,0xa11100
	move.b 0xa11101,0xffff12      | 1 again
	move.b #0x01,0xa11100         | even byte: take
	move.b 0xa11101,0xffff13
	move.w #0x0000,0xa11100
	move.b #0x01,0xa11101         | odd byte: take through the low lane
	move.b 0xa11101,0xffff14
	move.b #0x77,0xa00001
	move.w #0x1234,0xa00000       | stores 0x12 at 0 only
	move.b 0xa00000,0xffff15
	move.b 0xa00001,0xffff16
	move.b 0xa00010,0xffff17      | the dropped write left 0
	move.b #0x5a,0xa02020         | alias of a00020
	move.b 0xa00020,0xffff18
	move.w #0x0000,0xa11200       | reset held: no bus whatever a11100 says
	move.b 0xa11101,0xffff19
	move.b #0x66,0xa00030
	move.w #0x0100,0xa11200
	move.b 0xa00030,0xffff1a
	md_pass
)");
	ASSERT_FALSE(cart.empty());
	sys_machine m("genesis", md_setup(cart));
	ASSERT_TRUE(md_run_to_status(m));
	const uint8_t want[] = { 1, 0, 1, 0, 0, 0x12, 0x77, 0, 0x5a, 1, 0 };
	for (size_t i = 0; i < sizeof want; i++)
		EXPECT_EQ(want[i], md_peek(m, 0xffff10 + uint32_t(i))) << "byte " << i;
	EXPECT_NE(std::string::npos, m.log().find("68000 attempting to access Z80 (write) address space without bus"));
	EXPECT_EQ(0, megadriv_console.z80bus.z80_ram[1] == 0x77 ? 0 : 1);
}

} // anonymous namespace
