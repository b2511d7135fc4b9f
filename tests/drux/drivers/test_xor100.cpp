// The XOR S-100-12 booted from a Z80 ROM of ours: the EPROM modes and RAM
// banks, the floppy wait port and drive-select latch, the serial console on
// the terminal at the COM8116's rates, the save state, and floppy images
// that are cut short or of no known kind.
#include "badfloppies.h"
#include "xor100rom.h"
#include "saveditem.h"
#include "systest.h"

#include "drux/machine/terminal.h"
#include "emu/cpuexec.h"
#include "emu/runloop.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Sector C1 + s of the disk holds s * 32 + i at byte i.
std::string xor100_disk()
{
	return dsk_image([](int s, int i) { return uint8_t(s * 32 + i); });
}

sys_setup xor100_setup(const std::string &ram = "", const std::vector<uint8_t> &rom = xor100_rom_image())
{
	EXPECT_FALSE(rom.empty()) << "our ROM did not assemble (pasmo)";
	sys_setup how;
	how.roms = { { "xp 185.8b", rom } };
	if (!ram.empty())
		how.options.push_back({ "ramsize", ram });
	return how;
}

uint8_t *ram_of(sys_machine &m) { return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)); }

std::string screen_text(sys_machine &m)
{
	running_device *term = machine_find_device(m, TERMINAL_TAG);
	std::string text;
	for (int r = 0; r < TERMINAL_ROWS; r++)
		for (int x = 0; x < TERMINAL_COLUMNS; x++)
			text += char(terminal_char_at(term, x, r));
	return text;
}

/* ----- memory ----- */

// Our pattern EPROM: byte i is i * 7 + (i >> 8).
std::vector<uint8_t> pattern_rom()
{
	std::vector<uint8_t> rom(0x800);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t(i * 7 + (i >> 8));
	return rom;
}

TEST(Xor100, EpromModesAndRamBanks)
{
	const std::vector<uint8_t> rom = pattern_rom();
	sys_machine m("xor100", xor100_setup("128K", rom));
	uint8_t *ram = ram_of(m);
	// mode 0: the EPROM mirrored over every 2 KB; writes reach bank 0
	EXPECT_EQ(sys_peek(m, 0x1234), rom[0x234]);
	EXPECT_EQ(sys_peek(m, 0xf7ff), rom[0x7ff]);
	EXPECT_EQ(sys_peek(m, 0xf900), rom[0x100]);
	sys_poke(m, 0x1234, 0x77);
	EXPECT_EQ(ram[0x1234], 0x77);
	EXPECT_EQ(sys_peek(m, 0x1234), rom[0x234]);
	// the disable port reads FF and sets mode 1: RAM below 0xF800
	EXPECT_EQ(sys_in(m, 0x0a), 0xff);
	EXPECT_EQ(sys_peek(m, 0x1234), 0x77);
	EXPECT_EQ(sys_peek(m, 0xf900), rom[0x100]);
	// bank 1 is the second 64 KB, for reads and writes
	sys_out(m, 0x08, 0x09);   // AND 7: bank 1
	sys_poke(m, 0x1234, 0x55);
	EXPECT_EQ(ram[0x11234], 0x55);
	EXPECT_EQ(ram[0x1234], 0x77);
	// the toggle swaps modes 1 and 2: mode 2 has RAM at 0xF800 too
	ram[0x1f900] = 0x99;
	sys_out(m, 0x09, 0);
	EXPECT_EQ(sys_peek(m, 0xf900), 0x99);
	sys_out(m, 0x09, 0);
	EXPECT_EQ(sys_peek(m, 0xf900), rom[0x100]);
	// a reset is mode 0 again, and the toggle leaves mode 0 alone
	soft_reset(m, nullptr, 0);
	sys_out(m, 0x09, 0);
	EXPECT_EQ(sys_peek(m, 0x1234), rom[0x234]);
	EXPECT_EQ(sys_peek(m, 0xf900), rom[0x100]);
}

TEST(Xor100, BanksPastTheRamLeaveWritesAndReadsUnmapped)
{
	const std::vector<uint8_t> rom = pattern_rom();
	sys_machine m("xor100", xor100_setup("", rom));
	uint8_t *ram = ram_of(m);
	const std::vector<uint8_t> before(ram, ram + 0x10000);
	// 64 KB: bank 1 is no RAM; mode 0 writes go nowhere
	sys_out(m, 0x08, 0x01);
	sys_poke(m, 0x2000, uint8_t(~before[0x2000]));
	sys_poke(m, 0xfc00, uint8_t(~before[0xfc00]));
	EXPECT_TRUE(std::equal(before.begin(), before.end(), ram)) << "a write reached RAM";
	EXPECT_EQ(sys_peek(m, 0x2000), rom[0]);
	// mode 1: the EPROM still answers at 0xF800, nothing below
	sys_in(m, 0x0a);
	EXPECT_EQ(sys_peek(m, 0xf900), rom[0x100]);
	sys_out(m, 0x08, 0x00);
	sys_poke(m, 0x2000, 0x42);
	EXPECT_EQ(sys_peek(m, 0x2000), 0x42);
}

/* ----- floppy ----- */

TEST(Xor100, DriveSelectKeepsTheDensityOnZeroAndThree)
{
	sys_machine m("xor100", xor100_setup());
	const struct
	{
		uint8_t data;
		int     dden;
	} steps[] = { { 0x01, 1 }, { 0x03, 1 }, { 0x00, 1 }, { 0x02, 0 }, { 0x07, 0 }, { 0xfd, 1 }, { 0xfc, 1 } };
	for (const auto &s : steps)
	{
		SCOPED_TRACE(int(s.data));
		sys_out(m, 0xfd, s.data);
		EXPECT_EQ(sys_saved_value(m, "state->fdc_dden"), s.dden);
	}
}

// The wait port halts the CPU between the controller's bytes: a sector is
// read whole, not a byte more, and the last wait reads the interrupt.
TEST(Xor100, WaitPortHaltsTheCpuUntilTheController)
{
	sys_setup how = xor100_setup();
	how.media.push_back({ "flop1", "disk.dsk", xor100_disk() });
	sys_machine m("xor100", how);
	m.run_frames(40);
	const uint8_t *ram = ram_of(m);
	ASSERT_EQ(ram[0x7fff], 0xa5) << "our ROM did not finish its read";
	EXPECT_EQ(ram[0x7ffc] | ram[0x7ffd] << 8, 0x8200) << "bytes stored";
	EXPECT_EQ(ram[0x7ffe] & 0x1c, 0) << "status";
	for (int i = 0; i < 512; i++)
		ASSERT_EQ(ram[0x8000 + i], uint8_t(i)) << i;
}

TEST(Xor100, WaitPortWithNeitherLineHaltsUntilDataRequest)
{
	sys_setup how = xor100_setup("", sys_assemble(ASM_Z80, "org 0\nloop: jr loop\n"));
	how.media.push_back({ "flop1", "disk.dsk", xor100_disk() });
	sys_machine m("xor100", how);
	m.run_frames(2);   // the controller's restore at reset
	sys_in(m, 0xf8);
	sys_out(m, 0xfc, 0x01);
	sys_out(m, 0xfd, 0x02);   // double density
	sys_out(m, 0xf9, 0x00);
	sys_out(m, 0xfa, 0xc2);
	sys_out(m, 0xf8, 0x80);
	const auto halted = [&] { return cpu_has_suspend_reasons(m.cpu(), SUSPEND_BY_HALT) != 0; };
	EXPECT_EQ(sys_in(m, 0xfc), 0x80) << "neither line yet";
	m.run_cycles(20);
	EXPECT_TRUE(halted()) << "the CPU waits";
	for (int i = 0; i < 100000 && halted(); i++)
		m.run_cycles(4);
	EXPECT_FALSE(halted()) << "the data request releases it";
	EXPECT_EQ(sys_saved_value(m, "state->fdc_drq"), 1);
	EXPECT_EQ(sys_in(m, 0xfc), 0x80);
	EXPECT_EQ(sys_in(m, 0xfb), 32) << "sector C2's first byte";
}

// Floppy images of no known kind, empty or cut inside a track: the cut ones
// mount and read what the file holds; the rest are refused with the
// container's error.
TEST(Xor100, ShortAndUnknownFloppyImages)
{
	for (const bad_floppy &c : bad_floppies())
	{
		SCOPED_TRACE(c.file);
		sys_setup how = xor100_setup("", xor100_rom_image(2));
		how.media = { { "flop1", c.file, c.image } };
		if (bad_floppy_refused("xor100", how, c))
			continue;
		sys_machine m("xor100", how);
		m.run_frames(40);
		const uint8_t *ram = ram_of(m);
		ASSERT_EQ(ram[0x7fff], 0xa5) << "our ROM did not finish its read";
		const int stored = (ram[0x7ffc] | ram[0x7ffd] << 8) - 0x8000;
		EXPECT_EQ(stored, 512);
		for (int i = 0; i < 100 && i < stored; i++)
			ASSERT_EQ(ram[0x8000 + i], '2') << i;
	}
}

/* ----- the console ----- */

TEST(Xor100, DefaultSwitchesReadE5)
{
	sys_machine m("xor100", xor100_setup());
	EXPECT_EQ(sys_in(m, 0x0b), 0xe5);
}

TEST(Xor100, PortBTextReachesTheTerminalAndKeysComeBack)
{
	sys_machine m("xor100", xor100_setup());
	m.run_frames(20);
	std::string text = screen_text(m);
	EXPECT_EQ(text.substr(0, 9), "XOR READY");
	EXPECT_NE(text.find('.'), std::string::npos) << "the idle dots";
	m.press(ITEM_ID_K);
	m.run_frames(3);
	m.press(ITEM_ID_K, false);
	m.run_frames(20);
	EXPECT_TRUE(ram_of(m)[0x7ff0] == 'K' || ram_of(m)[0x7ff0] == 'k') << "the 8251 did not receive the key";
	text = screen_text(m);
	EXPECT_NE(text.find_first_of("Kk"), std::string::npos) << "the echo";
}

// The ROM prints as fast as port B's transmitter clock allows: the
// COM8116 pulses at clock / divisor / 2 for the switches' rate, 16 clocks
// a bit, ten bits a character. Counted from the fourth second to the
// eighth, so the greeting and the characters in the 8251 do not count.
TEST(Xor100, TransmitterRunsAtTheSwitchesRate)
{
	const struct
	{
		uint32_t setting;
		int      divisor;
	} cases[] = { { 0xe0, 528 }, { 0xc0, 1056 }, { 0x70, 4224 } };
	auto printed = [](sys_machine &m) {
		const std::string text = screen_text(m);
		return int(text.size() - size_t(std::count(text.begin(), text.end(), ' ')));
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.divisor);
		sys_machine m("xor100", xor100_setup());
		ASSERT_TRUE(sys_set_field(m, "DSW0", 0xf0, c.setting));
		m.run_seconds(4);
		const int before = printed(m);
		m.run_seconds(4);
		const double expected = 4.0 * 5000000 / c.divisor / 2 / 160;
		EXPECT_NEAR(printed(m) - before, expected, 1.5);
	}
}

/* ----- save states ----- */

TEST(Xor100, SaveStateKeepsRamBankingAndTerminal)
{
	sys_machine m("xor100", xor100_setup("128K"));
	m.run_frames(30);
	expect_state_round_trip(m, 100, [&]() {
		std::vector<uint8_t> all(ram_of(m), ram_of(m) + 0x20000);
		const std::string text = screen_text(m);
		all.insert(all.end(), text.begin(), text.end());
		for (const char *item : { "state->mode", "state->bank" })
			all.push_back(uint8_t(sys_saved_value(m, item)));
		return all;
	});
	// the map is rebuilt from the loaded mode and bank
	const int bank = int(sys_saved_value(m, "state->bank"));
	ASSERT_TRUE(bank == 0 || bank == 1);
	ram_of(m)[bank * 0x10000 + 0x1000] = 0x3c;
	ram_of(m)[(bank ^ 1) * 0x10000 + 0x1000] = 0xc3;
	ASSERT_TRUE(save_state(m, "mapped.sta"));
	sys_out(m, 0x08, uint8_t(bank ^ 1));
	sys_out(m, 0x09, 0);   // mode 2
	EXPECT_EQ(sys_peek(m, 0x1000), 0xc3);
	ASSERT_TRUE(load_state(m, "mapped.sta"));
	EXPECT_EQ(sys_saved_value(m, "state->mode"), 1);
	EXPECT_EQ(sys_peek(m, 0x1000), 0x3c);
	EXPECT_EQ(sys_peek(m, 0xf900), xor100_rom_image()[0x100]);
}

} // namespace
