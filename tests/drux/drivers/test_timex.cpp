// The Timex TC2048, TS2068 and UK2086: the TS2068 chunk banking and its
// AY, the free ROM on the TC2048, the records and a saved state.
#include "assembler.h"
#include "specmachine.h"

#include "lib/util/bitmap.h"

#include "drux/drivers/timex.h"
#include "drux/machine/timex.h"
#include "drux/video/timex.h"
#include "emu/sound/ay8910.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace spectest;

namespace {

/* ----- the TC2048 on the free ROM ----- */

TEST(TimexTc2048, StartsUpOnTheFreeRom)
{
	NEED_FREE_ROM();
	sys_setup how;
	how.roms["tc2048.rom"] = read_bytes(free_rom_path());
	spectrum_machine m("tc2048", how);
	// Three emulated seconds give the ROM time to finish its start-up and print its message on the
	// bottom row, 23.
	m.run_seconds(3);
	const std::vector<std::string> rows = screen_text(m);
	// The value -1 marks a machine without the bank register, so the write to port F4 must leave
	// it alone and a read gives 0xff.
	EXPECT_NE(rows[23].find("1981 Nine Tiles Networks Ltd"), std::string::npos) << joined(rows);
	// no bank register on this machine
	EXPECT_EQ(m.state()->port_f4_data, -1);
	m.out(0x00f4, 0x01);
	EXPECT_EQ(m.state()->port_f4_data, -1);
	EXPECT_EQ(m.in(0x00f4), 0xff);
	m.out(0x00ff, 0x06);
	EXPECT_EQ(m.in(0x00ff), 0x06);
	EXPECT_NE(m.log().find("Port 00ff write 06\n"), std::string::npos);
}

/* ----- the TS2068 banking, with an empty ROM region the test fills ----- */

class Ts2068 : public ::testing::Test
{
protected:
	spectrum_machine m{ "ts2068", false };

	void SetUp() override
	{
		// Each source gets its own byte so that one peek tells which is mapped: i >> 13 is 0 for
		// the first 8 KB and 1 for the second, and EXROM is 0xe5 throughout.
		uint8_t *rom = memory_region_base(m, "maincpu");
		for (int i = 0; i < 0x4000; i++)
			rom[TS2068_HOME_ROM + i] = uint8_t(0x40 + (i >> 13));   // 0x40, 0x41: HOME chunks 0, 1
		for (int i = 0; i < 0x2000; i++)
			rom[TS2068_EXROM + i] = 0xe5;
		// These fields are set directly, not through the ports, so the memory map has to be
		// rebuilt by hand afterwards.
		m.state()->port_f4_data = 0;
		m.state()->port_ff_data = 0;
		ts2068_update_memory(m);
	}
	// Writes go through the CPU's address space and so obey the current banking, unlike a store
	// into the ROM region.
	void poke(uint16_t address, uint8_t value) { memory_write_byte_8le(m.program(), address, value); }
	uint8_t unmapped() const { return uint8_t(m.program()->unmap); }
};

TEST_F(Ts2068, HomeRomIgnoresWritesAndRamChunksTakeThem)
{
	EXPECT_EQ(m.peek(0x0000), 0x40);
	EXPECT_EQ(m.peek(0x3fff), 0x41);
	poke(0x1000, 0x99);
	EXPECT_EQ(m.peek(0x1000), 0x40) << "HOME ROM written";
	for (const uint16_t address : { 0x4000, 0x7fff, 0xa000, 0xffff })
	{
		poke(address, 0x5a);
		EXPECT_EQ(m.peek(address), 0x5a) << std::hex << address;
	}
	EXPECT_EQ(m.state()->video_ram[0], 0x5a) << "0x4000 is the start of the RAM";
}

TEST_F(Ts2068, PortF4MapsDockOrExrom)
{
	m.clear_log();
	// Each bit of port F4 switches one 8 KB chunk away from HOME: bit 0 covers 0000-1fff, so chunk
	// 1 keeps its 0x41.
	m.out(0x00f4, 0x01);
	EXPECT_EQ(m.in(0x00f4), 0x01);
	EXPECT_EQ(m.peek(0x0000), unmapped()) << "DOCK without a cartridge";
	EXPECT_EQ(m.peek(0x2000), 0x41) << "chunk 1 stays HOME";
	EXPECT_NE(m.log().find("0000-1fff Cartridge\n2000-3fff HOME\n4000-5fff RAM\n"), std::string::npos) << m.log();

	m.clear_log();
	// Bit 7 of port FF picks EXROM over DOCK for the chunks already chosen. Port F4 still holds
	// 0x01, so chunk 0 changes at once.
	m.out(0x00ff, 0x80);
	EXPECT_EQ(m.in(0x00ff), 0x80);
	EXPECT_EQ(m.peek(0x0000), 0xe5) << "EXROM";
	poke(0x0000, 0x00);
	EXPECT_EQ(m.peek(0x0000), 0xe5) << "EXROM written";
	EXPECT_NE(m.log().find("0000-1fff EXROM\n"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("Port 00ff write 80\n"), std::string::npos) << m.log();

	// every selected chunk shows the same 8 KiB; RAM chunks come back unchanged
	poke(0xc000, 0x77);
	// 0x40 is bit 6, the chunk at 6 x 0x2000 = 0xc000. Bit 0 is now clear, so chunk 0 returns to
	// HOME.
	m.out(0x00f4, 0x40);
	EXPECT_EQ(m.peek(0xc000), 0xe5);
	EXPECT_EQ(m.peek(0x0000), 0x40);
	m.out(0x00f4, 0x00);
	EXPECT_EQ(m.peek(0xc000), 0x77);
}

TEST_F(Ts2068, PortsDecodeTheLowByteAndReachTheAy)
{
	// The high address bytes vary on purpose. Port F5 latches an AY register number and F6 carries
	// its data, so 0x3f goes to register 7 and must read back from there.
	m.out(0xabf5, 7);
	m.out(0x12f6, 0x3f);
	EXPECT_EQ(m.in(0x00f6), 0x3f);
	m.out(0x00f5, 0);
	m.out(0x00f6, 0x5d);
	EXPECT_EQ(m.in(0x99f6), 0x5d);
	m.out(0x55f4, 0x02);
	EXPECT_EQ(m.state()->port_f4_data, 0x02);
	EXPECT_EQ(m.in(0x00f3), 0xff);
	m.out(0x12fe, 0x05);
	EXPECT_EQ(m.state()->port_fe_data, 0x05);
}

TEST_F(Ts2068, ResetGoesBackToHome)
{
	// All eight chunks are switched to EXROM first, so reading 0x40 at the end shows that the
	// reset rebuilt the map as well as clearing the ports.
	m.out(0x00ff, 0x86);
	m.out(0x00f4, 0xff);
	ts2068_machine_reset(m);
	EXPECT_EQ(m.state()->port_ff_data, 0);
	EXPECT_EQ(m.state()->port_f4_data, 0);
	EXPECT_EQ(m.state()->port_7ffd_data, -1);
	EXPECT_EQ(m.peek(0x0000), 0x40);
}

/* ----- the records ----- */

TEST(TimexProgram, RecordsValidateAndListWellFormedXml)
{
	EXPECT_EQ(std::system("'" DRUX_PROGRAM "' -validate >/dev/null 2>&1"), 0);
	const struct
	{
		const char *system;
		const char *description;
		const char *rom;
		int64_t     refresh;
	// clang-format off
	} cases[] = {
		{ "tc2048", "TC-2048",          "tc2048.rom",   TIMEX_50HZ_ATTOSECONDS },
		{ "ts2068", "TS-2068",          "ts2068_x.rom", TIMEX_60HZ_ATTOSECONDS },
		{ "uk2086", "UK-2086 ver. 1.2", "uk2086_h.rom", TIMEX_50HZ_ATTOSECONDS },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		const game_driver *driver = driver_find_by_name(c.system);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, "spectrum");
		EXPECT_STREQ(driver->description, c.description);
		{
			// The inner scope destroys this machine before the program is started for the same
			// system.
			spectrum_machine m(c.system, false);
			EXPECT_EQ(video_screen_get_frame_period(m->primary_screen).attoseconds, c.refresh);
		}
		int status = 0;
		const std::string xml = outside_tool_output("'" DRUX_PROGRAM "' -listxml " + std::string(c.system) + " 2>&1",
		                                            &status);
		EXPECT_NE(xml.find(std::string("name=\"") + c.rom + "\""), std::string::npos) << xml;
		EXPECT_NE(xml.find("<chip type=\"cpu\" tag=\"maincpu\""), std::string::npos) << xml;
		EXPECT_NE(xml.find("<input players=\"1\">"), std::string::npos) << xml;
		if (std::string(c.system) != "tc2048")
		{
			EXPECT_NE(xml.find("AY-3-8912"), std::string::npos) << xml;
			EXPECT_NE(xml.find("<extension name=\"dck\"/>"), std::string::npos) << xml;
		}
		REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
		const std::string command =
		    std::string("'" DRUX_PROGRAM "' -listxml ") + c.system + " | xmllint --noout - >/dev/null 2>&1";
		// A shell pipeline returns the status of its last command, so this result is xmllint's
		// verdict on the XML.
		EXPECT_EQ(std::system(command.c_str()), 0);
	}
}

} // namespace

namespace {

/* ----- a saved state ----- */

// A HOME ROM program that keeps changing the RAM, the border, the AY, the
// screen mode and the banking.
const char busy_source[] =
    "\tdi\n\tld sp,0xff00\n\tld hl,0x4000\n"
    "loop:\n\tld a,(0x8000)\n\tinc a\n\tld (0x8000),a\n\tout (0xfe),a\n\tld (hl),a\n"
    "\tinc hl\n\tset 6,h\n\tres 7,h\n"
    "\tld b,a\n\tld a,8\n\tout (0xf5),a\n\tld a,b\n\tout (0xf6),a\n"
    "\tand 0x3f\n\tjr nz,loop\n"
    "\tld a,b\n\tand 0x82\n\tout (0xff),a\n\tld a,b\n\tand 0x40\n\tout (0xf4),a\n\tjr loop\n";

// Everything that two runs from one saved state must agree on: RAM, CPU registers, both banking
// ports, AY registers and the drawn picture.
struct ts2068_snapshot
{
	std::vector<uint8_t>  ram;
	std::vector<uint32_t> regs;
	int                   f4, ff;
	std::vector<uint8_t>  ay;
	std::vector<uint16_t> frame;
};

ts2068_snapshot take(spectrum_machine &m)
{
	ts2068_snapshot s;
	const uint8_t *ram = m.state()->video_ram;
	// 0xc000 bytes are the 48 KB of RAM from address 0x4000 up, so index 0x4000 is address 0x8000.
	s.ram.assign(ram, ram + 0xc000);
	for (const int r : { Z80_PC, Z80_SP, Z80_AF, Z80_BC, Z80_DE, Z80_HL, Z80_R, Z80_IFF1 })
		s.regs.push_back(m.reg(r));
	s.f4 = m.state()->port_f4_data;
	s.ff = m.state()->port_ff_data;
	// The screen is drawn into a bitmap of our own, and pen indexes are compared, not colours. The
	// clip limits are inclusive, hence the - 1.
	bitmap_t bitmap(TIMEX_SCREEN_WIDTH, TS2068_SCREEN_HEIGHT, BITMAP_FORMAT_INDEXED16);
	const rectangle clip = { 0, TIMEX_SCREEN_WIDTH - 1, 0, TS2068_SCREEN_HEIGHT - 1 };
	ts2068_video_update(m->primary_screen, &bitmap, &clip);
	for (int y = 0; y < TS2068_SCREEN_HEIGHT; y++)
		for (int x = 0; x < TIMEX_SCREEN_WIDTH; x++)
			s.frame.push_back(*bitmap_addr16(&bitmap, y, x));
	// last: reading the registers moves the AY's latch
	for (int r = 0; r < 16; r++)
	{
		m.out(0x00f5, uint8_t(r));
		s.ay.push_back(m.in(0x00f6));
	}
	return s;
}

TEST(Ts2068State, LoadedStateRunsAsTheSavedOne)
{
	asm_program program;
	// Assembled for address 0, where the Z80 starts after reset. The program banks only chunk 6 in
	// and out, so its counter at 0x8000 and its stack below 0xff00 stay in RAM.
	ASSEMBLE_OR_SKIP(ASM_Z80, busy_source, 0, program);
	spectrum_machine m("ts2068", false);
	std::copy(program.bytes.begin(), program.bytes.end(), memory_region_base(m, "maincpu") + TS2068_HOME_ROM);
	// The state is saved after some frames, so it catches the program in mid-loop with its ports
	// and AY registers already changed.
	m.run_frames(10);
	file_error err;
	ASSERT_EQ(state_save_file(m, "state_directory", "ts2068.sta", &err), STATERR_NONE);
	m.run_frames(100);
	const ts2068_snapshot first = take(m);
	// This is the program's counter at 0x8000.
	EXPECT_GT(first.ram[0x4000], 0) << "the program ran";

	// The state goes back into the same machine, which has since run 100 frames and had its AY
	// latch moved by take(). Loading must overwrite all of that for the second run to match.
	voxa_file *file;
	ASSERT_EQ(voxa_file_open("state_directory", "ts2068.sta", FOPEN_READ, &file), FILERR_NONE);
	ASSERT_EQ(state_read_file(m, file), STATERR_NONE);
	voxa_file_close(file);
	// This must be the same number of frames as before the first snapshot, or the two would differ
	// even with a perfect load.
	m.run_frames(100);
	const ts2068_snapshot second = take(m);

	EXPECT_TRUE(first.ram == second.ram);
	EXPECT_EQ(first.regs, second.regs);
	EXPECT_EQ(first.f4, second.f4);
	EXPECT_EQ(first.ff, second.ff);
	EXPECT_EQ(first.ay, second.ay);
	EXPECT_TRUE(first.frame == second.frame);
}

} // namespace
