// The Pecom 64 (pecom64): our hand-encoded ROM (tests/support/dgbrom.h)
// draws from the CDP1869's page and character memory and starts its tone;
// the ROM seen at 0000 until port 1 is written, the 5 ms reset hold, the
// video memories at F000, the keyboard rows by R(X), the Caps toggle on
// EF3 and the bounded character-memory index.
#include "systest.h"
#include "cdp1869frame.h"
#include "dgbrom.h"

#include "drux/drivers/pecom.h"
#include "emu/cpu/cdp1802/cdp1802.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The second ROM marks F000 and F800.
std::vector<uint8_t> second_rom()
{
	// The image is 16 KB mapped from C000, so offsets 0x3000 and 0x3800 are read back at F000 and
	// F800.
	std::vector<uint8_t> rom(0x4000, 0);
	rom[0x3000] = 0xa5;
	rom[0x3800] = 0x5a;
	return rom;
}

sys_setup pecom_setup(bool record = false)
{
	sys_setup how;
	how.roms = { { "pecom64-1.bin", dgbrom::pecom_rom() }, { "pecom64-2.bin", second_rom() } };
	how.record = record;
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8be(m.program(), a); }
address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
cdp1802_cpustate *cpu(sys_machine &m) { return static_cast<cdp1802_cpustate *>(cpu_get_context(m.cpu())); }
// The seconds part is fixed at 0, so n has to stay below 1000 for the attoseconds to remain a
// fraction of a second.
attotime ms(int n) { return attotime_make(0, n * (ATTOSECONDS_PER_SECOND / 1000)); }

TEST(PecomRom, EachLineIsWhatTheDisassemblerReads)
{
	hand_check(dgbrom::pecom_program, cdp1802_disassemble);
}

TEST(PecomSystem, OurRomDrawsTheCdp1869MemoriesAndPlaysItsTone)
{
	sys_machine m("pecom64", pecom_setup(true));
	m.run_frames(60);
	pecom_state *s = pecom_get_state(m);
	EXPECT_EQ(peek(m, dgbrom::PECOM_DONE), 0x55);
	EXPECT_EQ(s->page_ram[0], 0x01);
	EXPECT_EQ(s->page_ram[1], 0x82);
	// The index is the low seven bits of the page byte times 16, plus the row: 0x01 with row 1
	// gives 0x11, and 0x82 drops to 2, which with row 3 gives 0x23.
	EXPECT_EQ(s->char_ram[(1 << 4) | 1], 0x61);
	EXPECT_EQ(s->char_ram[(2 << 4) | 3], 0xbf);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), cdp1869_expected_frame(s->page_ram, s->char_ram,
	                                                                      { 54, 44, 216, 294, 294 })), "");
	// 5626000 / 2 / 512 is about 5494 Hz, which the divisor plus one then divides; the measured
	// tone may be off by one percent.
	const double want = 5626000.0 / 2 / 512 / (dgbrom::PECOM_TONE_DIVISOR + 1);
	const double got = sys_tone_frequency(sys_channel(m.samples(), 0), m.sample_rate(), m.samples().size() / 4);
	EXPECT_NEAR(got, want, want / 100);
}

TEST(PecomSystem, RomAtZeroUntilPortOneAndResetHeldFiveMilliseconds)
{
	sys_machine m("pecom64", pecom_setup());
	pecom_state *s = pecom_get_state(m);
	const std::vector<uint8_t> rom = dgbrom::pecom_rom();
	EXPECT_EQ(s->cdp1802_mode, CDP1802_MODE_RESET);
	for (offs_t a : { 0x0000u, 0x0003u, 0x1000u, 0x3fffu })
		EXPECT_EQ(peek(m, a), rom[a]) << std::hex << a;
	// Writing the complement guarantees a value that differs from the ROM byte, so a write that
	// got through could not go unnoticed.
	memory_write_byte_8be(m.program(), 0x1000, uint8_t(~rom[0x1000]));
	EXPECT_EQ(peek(m, 0x1000), rom[0x1000]) << "a write to the ROM at 0000-3FFF is dropped";
	// 4 ms and then 6 ms in total bracket the 5 ms hold from both sides.
	m.run_for(ms(4));
	EXPECT_EQ(s->cdp1802_mode, CDP1802_MODE_RESET);
	EXPECT_NE(peek(m, dgbrom::PECOM_DONE), 0x55);
	m.run_for(ms(2));
	EXPECT_EQ(s->cdp1802_mode, CDP1802_MODE_RUN);
	m.run_frames(10);
	// The program itself writes port 1 on its way to the 0x55 marker, so the RAM check below means
	// nothing unless it got there.
	ASSERT_EQ(peek(m, dgbrom::PECOM_DONE), 0x55);
	memory_write_byte_8be(m.program(), 0x1000, 0x77);
	EXPECT_EQ(peek(m, 0x1000), 0x77) << "RAM at 0000 after port 1";
}

TEST(PecomSystem, PortOneMapsTheVideoMemoriesOnlyForTwo)
{
	sys_machine m("pecom64", pecom_setup());
	m.run_frames(10);
	pecom_state *s = pecom_get_state(m);
	// The ROM program has already written port 1, so 0 is written first to bring the second ROM
	// back at F000.
	memory_write_byte_8be(io(m), 1, 0x00);
	EXPECT_EQ(peek(m, 0xf000), 0xa5);
	EXPECT_EQ(peek(m, 0xf800), 0x5a);
	memory_write_byte_8be(m.program(), 0xf800, 0x33);
	EXPECT_EQ(peek(m, 0xf800), 0x5a) << "the ROM at F800 drops writes";
	memory_write_byte_8be(io(m), 1, 0x02);
	// Same address and value as the dropped write above; this time it lands in the first byte of
	// page memory.
	memory_write_byte_8be(m.program(), 0xf800, 0x33);
	EXPECT_EQ(s->page_ram[0], 0x33);
	EXPECT_EQ(peek(m, 0xf800), 0x33);
	memory_write_byte_8be(m.program(), 0x0100, 0x44);
	EXPECT_EQ(peek(m, 0x0100), 0x44) << "RAM stays at 0000";
}

TEST(PecomSystem, KeyboardRowsFollowRxAndOthersReadZero)
{
	sys_machine m("pecom64", pecom_setup());
	// The keys go down before the machine runs, so the ROM's own scan finds them.
	m.press(ITEM_ID_A);     // LINE10 0x02
	m.press(ITEM_ID_TAB);   // LINE25 0x02 ("Del")
	m.press(ITEM_ID_ENTER); // LINE0 0x01
	m.run_frames(10);
	EXPECT_EQ(peek(m, dgbrom::PECOM_KEY_LINE), 0x02) << "the ROM's INP 3 on line 10";
	const struct { uint16_t rx; uint8_t want; } cases[] = {
		{ 0x7cc9, 0 }, { 0x7cca, 0x01 }, { 0x7cd4, 0x02 }, { 0x7ce3, 0x02 }, { 0x7ce4, 0 }, { 0x0000, 0 }, { 0xffff, 0 },
	};
	for (const auto &c : cases)
	{
		// The row comes from the register X points at, not from the port number, so both are set
		// by hand before the port is read directly.
		cpu(m)->x = 9;
		cpu(m)->r[9] = c.rx;
		EXPECT_EQ(memory_read_byte_8be(io(m), 3), c.want) << std::hex << c.rx;
	}
}

TEST(PecomSystem, CapsTogglesEf3OncePerPress)
{
	sys_machine m("pecom64", pecom_setup());
	m.run_frames(5);
	const cdp1802_config *config = cpu(m)->config;
	// Bit 2 is EF3. Only changes between readings are compared, so the test does not depend on the
	// level at start-up.
	auto ef3 = [&]() { return config->ef_read(m.cpu()) & 0x04; };
	const int before = ef3();
	m.press(ITEM_ID_CAPSLOCK);
	m.run_frames(1);
	const int pressed = ef3();
	EXPECT_NE(pressed, before);
	m.run_frames(3);
	EXPECT_EQ(ef3(), pressed) << "held, it does not toggle again";
	m.press(ITEM_ID_CAPSLOCK, false);
	m.run_frames(1);
	EXPECT_EQ(ef3(), pressed);
	m.press(ITEM_ID_CAPSLOCK);
	m.run_frames(1);
	EXPECT_EQ(ef3(), before) << "the second press restores it";
}

// Rows above 15 of the last characters stay inside the 2 KB memory.
TEST(PecomSystem, CharacterRowIndexStaysInTheMemory)
{
	sys_machine m("pecom64", pecom_setup());
	pecom_state *s = pecom_get_state(m);
	s->page_ram[5] = 0xff;
	for (uint8_t row : { uint8_t(0x0f), uint8_t(0x1f), uint8_t(0xff) })
	{
		pecom_char_ram_w(s->cdp1869, 5, row, row);
		// Page byte 0xff selects character 0x7f, whose rows begin at 0x7f0. ORed with 0x0f, 0x1f
		// or 0xff this gives 0x7ff each time; storing the row number itself makes every pass write
		// a different value to that one byte.
		EXPECT_EQ(s->char_ram[0x7ff & ((0x7f << 4) | row)], row);
		EXPECT_EQ(pecom_char_ram_r(s->cdp1869, 5, row), row);
	}
}

TEST(PecomRecords, BiosOptionsAndNoSaveStates)
{
	const std::string xml = sys_listxml("pecom64");
	// The closing quote keeps ver1 from matching a longer name that merely starts with it.
	for (const char *name : { "name=\"ver4\"", "name=\"ver1\"", "170887-rom2.bin", "pecom64-2.bin" })
		EXPECT_NE(xml.find(name), std::string::npos) << name;
	EXPECT_EQ(driver_find_by_name("pecom64")->flags & GAME_SUPPORTS_SAVE, 0u);
}

} // anonymous namespace
