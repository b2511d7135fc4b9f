// The SGCPU: an EPROM of ours (TMS9900 code from the test emitter) drives
// the page mapper and the cartridge ROM banks of the internal DSR card;
// the record boots through the system runner.
#include "systest.h"
#include "ti99sgcpu.h"
#include "../../emu/cpu/tms9900/tms99listing.h"

#include "emu/cpu/tms9900/tms9900.h"

#include <gtest/gtest.h>

namespace {

using namespace ti99sgcpu;

uint16_t peek16(sys_machine &m, offs_t a) { return memory_read_word_16be(m.program(), a); }

// A word of the 1 MiB mapped memory (region "maincpu" from 0x10700, host order).
uint16_t xram(sys_machine &m, uint32_t offset)
{
	return reinterpret_cast<const uint16_t *>(memory_region_base(m, "maincpu") + 0x10700)[offset >> 1];
}

sys_setup sgcpu_setup()
{
	sys_setup how;
	how.roms = sgcpu_roms();
	return how;
}

TEST(Ti99_4p, ProgramEncodingsMatchTheDisassembler)
{
	emitter e = sgcpu_program();
	tms99_expect_listing_matches(e, e.bytes(), TMS99XX_MODEL_TMS9900);
}

TEST(Ti99_4p, MapperAndCartridgeRomBanks)
{
	sys_machine m("ti99_4p", sgcpu_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	// unmapped, the CPU's own offsets of the mapped memory
	EXPECT_EQ(xram(m, 0x2000), 0x1111);
	EXPECT_EQ(xram(m, 0xfffe), 0x3333);
	// mapped: register 2 = 0xFF sends 0x2000 to the last 4 KiB; registers
	// 4-9 leave 0xA000 where it was
	EXPECT_EQ(xram(m, 0xff000), 0x4444);
	EXPECT_EQ(xram(m, 0xa000), 0x5555);
	EXPECT_EQ(peek16(m, RESULTS), 0xff00);
	for (uint32_t page : { 4u, 5u, 9u, 0x40u })
		EXPECT_NE(xram(m, page * 0x1000), 0x5555) << page;
	// unmapped again, 0x2000 shows its first word
	EXPECT_EQ(peek16(m, RESULTS + 2), 0x1111);
	// cartridge ROM mode: 0x6002 selects region 0xE000, 0x6000 0x6000 again
	EXPECT_EQ(peek16(m, RESULTS + 4), BANK0_WORD);
	EXPECT_EQ(peek16(m, RESULTS + 6), BANK1_WORD);
	EXPECT_EQ(peek16(m, RESULTS + 8), BANK0_WORD);
	// 0x0000 shows the EPROM's 0x4000, the internal DSR card its 0xC000
	EXPECT_EQ(peek16(m, 0x0000), 0x8300);
	sys_out(m, 0x0f00 >> 1, 1);
	EXPECT_EQ(peek16(m, 0x4000), DSR_WORD);
	sys_out(m, 0x0f00 >> 1, 0);
	EXPECT_EQ(peek16(m, 0x4000), 0);
}

// A reset points the banks back at the identity layout and clears the
// mapper's registers; the memory keeps its contents.
TEST(Ti99_4p, ResetRestoresTheIdentityLayout)
{
	sys_machine m("ti99_4p", sgcpu_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	sys_out(m, 0x1e00 >> 1, 1);
	memory_write_word_16be(m.program(), 0x4004, 0x1200);
	sys_out(m, (0x1e00 >> 1) + 1, 1);
	memory_write_word_16be(m.program(), 0x2000, 0x7777);
	EXPECT_EQ(xram(m, 0x12000), 0x7777);
	m.harness().reset();
	EXPECT_EQ(peek16(m, 0x4004), 0);   // no card mapped
	sys_out(m, 0x1e00 >> 1, 1);
	EXPECT_EQ(peek16(m, 0x4004), 0x0200);
	memory_write_word_16be(m.program(), 0x2000, 0x8888);
	EXPECT_EQ(xram(m, 0x2000), 0x8888);
	EXPECT_EQ(xram(m, 0x12000), 0x7777);
	// the cartridge space is the HSGPL's again
	EXPECT_NE(peek16(m, 0x6000), BANK0_WORD);
}

TEST(Ti99_4p, BootsThroughTheSystemRunner)
{
	temp_dir dir;
	for (const auto &rom : sgcpu_roms())
		ASSERT_TRUE(dir.write("ti99_4p/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "ti99_4p -rompath . -status 8370 -limit 5"));
}

} // namespace
