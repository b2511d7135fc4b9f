// The SNES records (configurations, ROM sets, hash strings) and the 5A22's
// memory map: the bank handlers' decode on a booted machine, a table of
// cases per mapping mode and chip, and the access charges measured by code
// of our own running from the cartridge.
#include "drux/drivers/snes.h"

#include "drux/audio/snes_snd.h"

#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/video.h"

#include "snescart.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

/* ----- records ----- */

const char *const SPC700 = "crc=\"44bb3a40\" sha1=\"97e352553e94242ae823547cd853eecda55c20f0\"";
const char *const DSP1 = "crc=\"4b02d66d\" sha1=\"1534f4403d2a0f68ba6e35186fe7595d33de34b1\"";
const char *const DSP3 = "crc=\"4a1c5453\" sha1=\"2f69c652109938cde21df5eb89890bf090256dbb\"";

TEST(SnesRecords, ConfigurationsRomSetsAndHashes)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	// Expected only of the working sets; sfcbox, snesst and snesbsx are expected to carry
	// GAME_NOT_WORKING alone.
	const uint32_t imperfect = GAME_IMPERFECT_SOUND | GAME_IMPERFECT_GRAPHICS;
	const std::string ntsc_cpu = "<chip type=\"cpu\" tag=\"maincpu\" name=\"5A22\" clock=\"21477272\"/>";
	const std::string pal_cpu = "<chip type=\"cpu\" tag=\"maincpu\" name=\"5A22\" clock=\"21218370\"/>";
	const std::string sound_cpu = "tag=\"soundcpu\" name=\"SPC700\" clock=\"1024000\"";
	const std::string cart = "tag=\"cart\" interface=\"snes_cart\"";
	struct row
	{
		const char *name, *parent;
		uint32_t flags;
		std::vector<std::string> words;
	};
	// The refresh strings have no closing quote, so they are prefixes: 60.098 stands for 60.0985
	// and 49.858 for 49.8589, whatever digits follow in the listing.
	const row rows[] = {
		{ "snes", "0", imperfect, { ntsc_cpu, sound_cpu, cart, "refresh=\"60.098", SPC700, DSP1, DSP3,
		                              "Super Nintendo Entertainment System / Super Famicom (NTSC)" } },
		{ "snespal", "snes", imperfect, { pal_cpu, sound_cpu, cart, "refresh=\"49.858", SPC700, DSP1, DSP3 } },
		{ "sfcbox", "snes", GAME_NOT_WORKING,
		  { ntsc_cpu, cart, SPC700, "crc=\"333bf9a7\" sha1=\"5d0cd9ca29e5580c3eebe9f136839987c879f979\"",
		    "crc=\"ebec4c1c\" sha1=\"d638ef1486b4c0b3d4d5b666929ca7947e16efad\"",
		    "crc=\"ad3ec05c\" sha1=\"a3d336db585fe02a37c323422d9db6a33fd489a6\"", "name=\"atrom-4s-0.smc\"" } },
		{ "snessfx", "snes", imperfect, { ntsc_cpu, cart, SPC700, DSP1 } },
		{ "snespsfx", "snes", imperfect, { pal_cpu, cart, SPC700, DSP1 } },
		{ "snesst", "snes", GAME_NOT_WORKING,
		  { ntsc_cpu, "tag=\"slot_a\" interface=\"sufami_cart\"", "tag=\"slot_b\" interface=\"sufami_cart\"", SPC700,
		    "crc=\"9b4ca911\" sha1=\"ef86ea192eed03d5c413fdbbfd46043be1d7a127\"" } },
		{ "snesbsx", "snes", GAME_NOT_WORKING,
		  { ntsc_cpu, cart, "tag=\"slot2\" interface=\"bsx_cart\"", SPC700, DSP1, DSP3 } },
	};
	for (const row &r : rows)
		sys_expect_record(r.name, r.parent, r.flags, r.words);

	// the Super FX sets carry no DSP-3 data, the Sufami Turbo set no cart slot
	EXPECT_EQ(sys_listxml("snessfx").find("dsp3data.bin"), std::string::npos);
	EXPECT_EQ(sys_listxml("snesst").find("tag=\"cart\""), std::string::npos);
}

// The ROM regions each record's set declares, with their sizes.
TEST(SnesRecords, RegionsOfTheSets)
{
	const std::vector<std::pair<const char *, std::vector<std::string>>> sets = {
		{ "snes", { "user5/spc700.rom/64", "addons/dsp1data.bin/2048", "addons/dsp3data.bin/2048" } },
		{ "sfcbox", { "grom/grom1-1.bin/32768", "grom/grom1-3.bin/32768", "atrom/atrom-4s-0.smc/524288",
		              "user5/spc700.rom/64" } },
		{ "snesst", { "user5/spc700.rom/64", "sufami/shvc-qh-0.bin/262144" } },
	};
	for (const auto &set : sets)
	{
		std::vector<std::string> got;
		for (const sys_rom_file &file : sys_rom_set(driver_find_by_name(set.first)))
			got.push_back(file.region + "/" + file.name + "/" + std::to_string(file.length));
		// The vectors are compared whole, so a missing, extra or reordered file fails just as a
		// wrong size does. Lengths are printed in decimal: the 512 KB file reads 524288.
		EXPECT_EQ(got, set.second) << set.first;
	}
}

// PAL and NTSC machines as they run: the 5A22's clock and the lines a frame.
TEST(SnesRecords, PalAndNtscTiming)
{
	const struct
	{
		const char *name;
		uint32_t clock;
		int lines;
		// The rate follows from the other two columns with 1364 master cycles a line: 21477272 /
		// (1364 x 262) = 60.0985 and 21218370 / (1364 x 312) = 49.8589. Changing a clock or a line
		// count means working this out again.
		double hz;
	} rows[] = { { "snes", 21477272, 262, 60.0985 }, { "snespal", 21218370, 312, 49.8589 } };
	for (const auto &r : rows)
	{
		sys_setup how;
		how.roms = snescart::roms();
		sys_machine m(r.name, how);
		ASSERT_NE(m.get(), nullptr) << r.name;
		EXPECT_EQ(m.cpu()->clock, r.clock) << r.name;
		EXPECT_EQ(video_screen_get_height(m->primary_screen), r.lines) << r.name;
		const double period = attotime_to_double(video_screen_get_frame_period(m->primary_screen));
		EXPECT_NEAR(1.0 / period, r.hz, 0.0001) << r.name;
		EXPECT_NE(machine_find_device(m, "soundcpu"), nullptr);
		EXPECT_NE(machine_find_device(m, "spc700"), nullptr);
	}
}

// Every configuration interleaves its CPUs (the GSU's too) at the 5A22's
// finest step.
TEST(SnesRecords, MainCpuIsThePerfectQuantumOfEveryConfiguration)
{
	for (const char *name : { "snes", "snespal", "sfcbox", "snessfx", "snespsfx", "snesst", "snesbsx" })
	{
		SCOPED_TRACE(name);
		const game_driver *driver = driver_find_by_name(name);
		ASSERT_NE(driver, nullptr);
		machine_config *config = machine_config_build(driver->machine_config);
		// EXPECT rather than ASSERT, so that a mismatch still reaches the call below that frees
		// the configuration built for this name.
		EXPECT_STREQ(config->perfect_cpu_quantum, "maincpu");
		global_pool_free_object(config);
	}
}

// The sound CPU's map: one 64 KB RAM, whose top 64 bytes read through the
// boot ROM switch while writes reach the RAM.
TEST(SnesRecords, SoundCpuMap)
{
	sys_setup how;
	how.roms = snescart::roms();
	sys_machine m("snes", how);
	ASSERT_NE(m.get(), nullptr);
	running_device *unit = machine_find_device(m, "spc700");
	address_space *sound = device_get_space(machine_find_device(m, "soundcpu"), ADDRESS_SPACE_PROGRAM);
	ASSERT_NE(unit, nullptr);
	ASSERT_NE(sound, nullptr);
	uint8_t *ram = spc_ram_pointer(unit);
	const struct
	{
		offs_t address;
		uint8_t data;
	} writes[] = { { 0x0012, 0x21 }, { 0x00ef, 0x22 }, { 0x0100, 0x23 }, { 0x8123, 0x24 }, { 0xffbf, 0x25 } };
	// Each byte is checked twice, in the RAM array and through the map, so a write that lands at
	// the wrong offset shows even if the read makes the same mistake. FFBF is the last address
	// below the boot ROM window.
	for (const auto &w : writes)
	{
		memory_write_byte_8le(sound, w.address, w.data);
		EXPECT_EQ(ram[w.address], w.data) << std::hex << w.address;
		EXPECT_EQ(memory_read_byte_8le(sound, w.address), w.data) << std::hex << w.address;
	}
	// with the boot ROM switched in, FFC0 reads the ROM, the write went to RAM
	const std::vector<uint8_t> boot = snescart::spc700_boot();
	// The complement of the ROM's byte is written so that RAM and ROM are bound to differ at FFC0;
	// the reads below can then tell which of the two answered.
	memory_write_byte_8le(sound, 0xffc0, uint8_t(~boot[0]));
	EXPECT_EQ(ram[0xffc0], uint8_t(~boot[0]));
	EXPECT_EQ(ram[0x0100], 0x23) << "the write at FFC0 landed at 0100";
	EXPECT_EQ(memory_read_byte_8le(sound, 0xffc0), boot[0]);
	// FFFF is the window's last address: FFFF - FFC0 = 63, the last of the 64 ROM bytes.
	EXPECT_EQ(memory_read_byte_8le(sound, 0xffff), boot[63]);
}

/* ----- memory map ----- */

// A cartridge of ours around the body (then a loop): 128 KB of LoROM, or
// the layout and header of spec.
void make_cart(const snescart::spec &spec, const std::string &body, std::vector<uint8_t> &image)
{
	// Pass the image in empty: callers take one that is still empty afterwards to mean that
	// nothing was assembled, and stop there.
	asm_program program;
	ASSEMBLE_OR_SKIP(ASM_65816, snescart::program(body), 0x8000, program);
	image = snescart::make_image(spec, program);
}

void lorom_cart(const std::string &body, std::vector<uint8_t> &image)
{
	snescart::spec s;
	s.size = 0x20000;
	make_cart(s, body, image);
}

// The SRAM code stands for 1 KB shifted left by the code, with 0 for none: the cases below pair
// code 1 with 0x800 bytes and code 3 with 0x2000.
snescart::spec cart(snescart::layout map, uint8_t type, int map_byte, uint8_t sram_code, uint32_t size = 0x40000)
{
	snescart::spec s;
	s.map = map;
	s.type = type;
	s.map_byte = map_byte;
	s.sram_code = sram_code;
	s.size = size;
	return s;
}

sys_setup cart_setup(const std::vector<uint8_t> &image)
{
	sys_setup how;
	how.roms = snescart::roms();
	// The string is built from iterators, so zero bytes in the image are kept, and it is a copy,
	// so the image need not outlive the setup.
	how.media.push_back({ "cart", "test.sfc", std::string(image.begin(), image.end()) });
	return how;
}

unsigned pc_of(sys_machine &m)
{
	return unsigned(device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC));
}

// The open bus: the byte before the PC, the last one the CPU fetched.
uint8_t open_bus(sys_machine &m)
{
	// Reads the array and not the memory map, so working out the expected value adds nothing to
	// the log and moves no chip's state. The mask makes the byte before 000000 the one at FFFFFF.
	return snes_ram[(pc_of(m) - 1) & 0xffffff];
}

// A cartridge whose header gives the mode, chip and SRAM size the loader
// must find, and what the map then does.
struct map_case
{
	const char *what;
	snescart::spec cart;
	uint8_t mode, chip;
	uint32_t sram;
	std::function<void(sys_machine &)> check;
};

// Boots a new machine for each case. The ASSERTs here return from this function, so a header that
// is recognised wrongly also leaves out the cases after it, while a failed EXPECT inside a check
// lets the table go on.
void run(const std::vector<map_case> &cases)
{
	for (const map_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		std::vector<uint8_t> image;
		make_cart(c.cart, "", image);
		if (image.empty())
			return;
		sys_machine m("snes", cart_setup(image));
		ASSERT_NE(m.get(), nullptr);
		m.run_frames(1);
		const snes_state *state = snes_get_state(m);
		ASSERT_EQ(state->cart[0].map_mode, c.mode);
		ASSERT_EQ(state->cart_chip, c.chip);
		ASSERT_EQ(state->cart[0].sram_size, c.sram);
		// Booting may log lines of its own; clearing them here lets a check compare the log with
		// an empty string or search it for what its own accesses caused.
		m.clear_log();
		c.check(m);
	}
}

bool logged(sys_machine &m, const std::string &text)
{
	return m.log().find(text) != std::string::npos;
}

TEST(SnesMap, TableOfCases)
{
	using snescart::layout;
	const std::vector<map_case> cases = {
		{ "low RAM mirrors work RAM", cart(layout::lorom, 0x00, -1, 0), MODE_LOROM, CHIP_NONE, 0,
		  [](sys_machine &m) {
			  sys_poke(m, 0x7e1234, 0x5a);
			  EXPECT_EQ(sys_peek(m, 0x001234), 0x5a);
			  EXPECT_EQ(sys_peek(m, 0x801234), 0x5a);
			  sys_poke(m, 0x300100, 0x77);
			  EXPECT_EQ(snes_ram[0x7e0100], 0x77);
			  sys_poke(m, 0xbf0101, 0x78);
			  EXPECT_EQ(sys_peek(m, 0x7e0101), 0x78);
		  } },
		{ "LoROM DSP-1 ports of banks 20-3F, A0-BF, 60-6F and E0-EF", cart(layout::lorom, 0x03, 0x20, 0), MODE_LOROM, CHIP_DSP1, 0,
		  [](sys_machine &m) {
			  // Bank 1F is the last one below the DSP-1 ports. The value 3C is none of the 00, 80
			  // and 84 that a port gives in this case, so reading it back shows that the array
			  // answered.
			  snes_ram[0x1f8000] = 0x3c;
			  EXPECT_EQ(sys_peek(m, 0x1f8000), 0x3c);
			  EXPECT_EQ(sys_peek(m, 0x008000), snes_ram[0x008000]);
			  // the status port alternates 00 and the status 84
			  for (offs_t status : { 0x20c000u, 0xbfffffu, 0x604000u, 0xef7fffu })
			  {
				  // The order matters: every status read flips the alternation, so each address
				  // must be read exactly twice for the next one to start at 00 again.
				  EXPECT_EQ(sys_peek(m, status), 0x00) << std::hex << status;
				  EXPECT_EQ(sys_peek(m, status), 0x84) << std::hex << status;
			  }
			  // an idle chip offers 0x80 at the data port
			  for (offs_t data : { 0x208000u, 0xa0bfffu, 0x602000u, 0xe03fffu })
				  EXPECT_EQ(sys_peek(m, data), 0x80) << std::hex << data;
			  EXPECT_FALSE(logged(m, "Unmapped")) << m.log();
		  } },
		{ "HiROM DSP-1 ports of banks 00-0F", cart(layout::hirom, 0x03, 0x21, 0), MODE_HIROM, CHIP_DSP1, 0,
		  [](sys_machine &m) {
			  EXPECT_EQ(sys_peek(m, 0x006000), 0x80);
			  EXPECT_EQ(sys_peek(m, 0x8f6fff), 0x80);
			  // This read and the next are one pair of the alternation, 00 and then 84, taken at
			  // two different addresses to show that both reach the same port.
			  EXPECT_EQ(sys_peek(m, 0x007000), 0x00);
			  EXPECT_EQ(sys_peek(m, 0x0f7fff), 0x84);
			  EXPECT_FALSE(logged(m, "Unmapped")) << m.log();
			  // Bank 10 is the first past the ports. This comes after the check for a log without
			  // unmapped reads, because it causes one.
			  EXPECT_EQ(sys_peek(m, 0x106000), open_bus(m));
			  EXPECT_TRUE(logged(m, ") snes_r_bank1: Unmapped external chip read: 6000\n")) << m.log();
		  } },
		{ "LoROM SRAM of 2 KB", cart(layout::lorom, 0x02, -1, 1), MODE_LOROM, CHIP_NONE, 0x800,
		  [](sys_machine &m) {
			  // 2 KB of SRAM repeats through the bank: 0801 and 7801 both masked with 07FF give
			  // 0001, so the write and the read below meet at 70:0001.
			  sys_poke(m, 0x700801, 0x42);
			  EXPECT_EQ(snes_ram[0x700001], 0x42);
			  EXPECT_EQ(sys_peek(m, 0x707801), 0x42);
			  // Bank 71 has storage of its own; if banks were folded together as offsets are, this
			  // byte would show up in bank 70 instead.
			  snes_ram[0x710000] = 0x17;
			  EXPECT_EQ(sys_peek(m, 0x710000), 0x17);
			  sys_poke(m, 0xf00001, 0x43);
			  EXPECT_EQ(snes_ram[0x700001], 0x43);
			  EXPECT_EQ(sys_peek(m, 0xf00801), 0x43);
			  EXPECT_EQ(m.log(), "");
		  } },
		{ "LoROM without SRAM", cart(layout::lorom, 0x00, -1, 0), MODE_LOROM, CHIP_NONE, 0,
		  [](sys_machine &m) {
			  EXPECT_EQ(sys_peek(m, 0x700000), open_bus(m));
			  EXPECT_TRUE(logged(m, "snes_r_bank5: Unmapped external chip read: 0000\n")) << m.log();
			  // A known byte is planted first, so that a write of 99 getting through would be
			  // visible.
			  snes_ram[0x700005] = 0x11;
			  sys_poke(m, 0x700005, 0x99);
			  EXPECT_EQ(snes_ram[0x700005], 0x11);
			  EXPECT_TRUE(logged(m, "snes_w_bank5: Attempt to write to reserved address: 700005 = 99\n")) << m.log();
		  } },
		{ "40:1234 in LoROM is the open bus", cart(layout::lorom, 0x00, -1, 0), MODE_LOROM, CHIP_NONE, 0,
		  [](sys_machine &m) {
			  // The array gets the complement of the open bus value, so a handler that returned
			  // the array's byte could not pass by chance. The CPU does not run between these
			  // accesses, so the open bus value stays the same.
			  snes_ram[0x401234] = uint8_t(~open_bus(m));
			  EXPECT_EQ(sys_peek(m, 0x401234), open_bus(m));
			  EXPECT_EQ(sys_peek(m, 0xc01234), open_bus(m));
		  } },
		{ "40:1234 in ExLoROM is ROM", cart(layout::lorom, 0x00, 0x32, 0), MODE_EXLOROM, CHIP_NONE, 0,
		  [](sys_machine &m) {
			  snes_ram[0x401234] = 0x6e;
			  EXPECT_EQ(sys_peek(m, 0x401234), 0x6e);
			  EXPECT_EQ(sys_peek(m, 0xc01234), 0x6e);
		  } },
		{ "ExHiROM SRAM in banks B0-BF only", cart(layout::exhirom, 0x02, -1, 3, 0x400000), MODE_EXHIROM, CHIP_NONE, 0x2000,
		  [](sys_machine &m) {
			  snes_ram[0xb06000] = 0x21;
			  EXPECT_EQ(sys_peek(m, 0xb06000), 0x21);
			  sys_poke(m, 0xbf7fff, 0x22);
			  EXPECT_EQ(snes_ram[0xbf7fff], 0x22);
			  EXPECT_EQ(m.log(), "");
			  // Must follow the check for an empty log, since this read outside B0-BF logs a line.
			  EXPECT_EQ(sys_peek(m, 0xa06000), open_bus(m));
			  EXPECT_TRUE(logged(m, "snes_r_bank6: Unmapped external chip read: 6000\n")) << m.log();
		  } },
		{ "HiROM SRAM of 8 KB", cart(layout::hirom, 0x02, -1, 3), MODE_HIROM, CHIP_NONE, 0x2000,
		  [](sys_machine &m) {
			  sys_poke(m, 0x306123, 0x31);
			  EXPECT_EQ(snes_ram[0x306123], 0x31);
			  EXPECT_EQ(sys_peek(m, 0x306123), 0x31);
		  } },
		{ "HiROM SRAM of 2 KB wraps in its bank", cart(layout::hirom, 0x02, -1, 1), MODE_HIROM, CHIP_NONE, 0x800,
		  [](sys_machine &m) {
			  // 6800 is 0x800 past the start of the window at 6000, exactly the SRAM's size, so it
			  // wraps to offset 0 and lands at 30:6000.
			  sys_poke(m, 0x306800, 0x32);
			  EXPECT_EQ(snes_ram[0x306000], 0x32);
			  EXPECT_EQ(sys_peek(m, 0x306000), 0x32);
			  // The wrap stays within a bank: 31:6000 is a separate byte, and 30:6000 must still
			  // hold the 32 written before.
			  sys_poke(m, 0x316000, 0x33);
			  EXPECT_EQ(snes_ram[0x316000], 0x33);
			  EXPECT_EQ(snes_ram[0x306000], 0x32);
		  } },
		{ "cart without chip: 00:6000 and ROM writes", cart(layout::lorom, 0x00, -1, 0), MODE_LOROM, CHIP_NONE, 0,
		  [](sys_machine &m) {
			  char line[80];
			  std::snprintf(line, sizeof(line), "(PC=%06x) snes_r_bank1: Unmapped external chip read: 6000\n", pc_of(m));
			  EXPECT_EQ(sys_peek(m, 0x006000), open_bus(m));
			  EXPECT_TRUE(logged(m, line)) << m.log();
			  // Writing the complement guarantees that a write reaching the ROM, directly or
			  // through the mirror at 80:8000, would change this byte.
			  const uint8_t rom = snes_ram[0x008000];
			  sys_poke(m, 0x008000, uint8_t(~rom));
			  sys_poke(m, 0x808000, uint8_t(~rom));
			  EXPECT_EQ(snes_ram[0x008000], rom);
			  EXPECT_TRUE(logged(m, "Attempt to write to ROM address: 8000\n")) << m.log();
			  EXPECT_TRUE(logged(m, "Attempt to write to ROM address: 808000\n")) << m.log();
		  } },
		{ "SPC7110 windows", cart(layout::hirom, 0xf5, 0x3a, 3), MODE_HIROM, CHIP_SPC7110, 0x2000,
		  [](sys_machine &m) {
			  // The window at 00:6000 is backed by the bytes at 30:6000, so the same SRAM is
			  // reached through both banks.
			  sys_poke(m, 0x006000, 0x44);
			  EXPECT_EQ(snes_ram[0x306000], 0x44);
			  EXPECT_EQ(sys_peek(m, 0x306000), 0x44);
			  EXPECT_EQ(sys_peek(m, 0x016000), 0xff);
			  EXPECT_EQ(sys_peek(m, 0x400000), 0xff);
			  // the decompression port: nothing started, so 0, and the counter counts down
			  EXPECT_EQ(sys_peek(m, 0x501234), 0x00);
			  // Depends on the port read just before it: one step down from 0 sets every bit,
			  // hence FF.
			  EXPECT_EQ(sys_peek(m, 0x004809), 0xff);
		  } },
		{ "Super FX cart without the chip", cart(layout::lorom, 0x13, 0x20, 0), MODE_LOROM, CHIP_SUPERFX, 0,
		  [](sys_machine &m) {
			  EXPECT_EQ(sys_peek(m, 0x006000), open_bus(m));
			  EXPECT_TRUE(logged(m, "snes_r_bank1: Unmapped external chip read: 6000\n")) << m.log();
			  // Writes are stored although the read of this window gives the open bus: 00:6001
			  // goes to F0:0001, and 60:0002 to E0:0002.
			  sys_poke(m, 0x006001, 0x55);
			  EXPECT_EQ(snes_ram[0xf00001], 0x55);
			  sys_poke(m, 0x600002, 0x56);
			  EXPECT_EQ(snes_ram[0xe00002], 0x56);
			  // banks 40-5F below 8000: the image, not the LoROM open bus
			  snes_ram[0x401234] = uint8_t(~open_bus(m));
			  EXPECT_EQ(sys_peek(m, 0x401234), snes_ram[0x401234]);
		  } },
		{ "DSP-4 status of banks 30-3F", cart(layout::lorom, 0x03, 0x30, 0), MODE_LOROM, CHIP_DSP4, 0,
		  [](sys_machine &m) {
			  // This cartridge differs from the LoROM DSP-1 case only in its map byte, 30 instead
			  // of 20, and that selects the DSP-4. Its status does not alternate, so single reads
			  // are enough.
			  EXPECT_EQ(sys_peek(m, 0x30c000), 0x80);
			  EXPECT_EQ(sys_peek(m, 0xb0c000), 0x80);
			  // the chip's data port, idle
			  EXPECT_EQ(sys_peek(m, 0x308000), 0xff);
			  EXPECT_EQ(sys_peek(m, 0xb0bfff), 0xff);
			  EXPECT_FALSE(logged(m, "Unmapped external chip read")) << m.log();
		  } },
	};
	run(cases);
}

// A BS-X base cart of ours on snesbsx.
TEST(SnesMap, BsxRegistersAndPsram)
{
	snescart::spec bsx;
	bsx.size = 0x20000;
	bsx.title = "Satellaview BS-X";
	bsx.game = "Z1AJ";
	std::vector<uint8_t> image;
	make_cart(bsx, "", image);
	if (image.empty())
		return;
	sys_setup how = cart_setup(image);
	how.media[0].slot = "cart1";   // snesbsx's slots are cart1 and cart2
	sys_machine m("snesbsx", how);
	ASSERT_NE(m.get(), nullptr);
	ASSERT_EQ(snes_get_state(m)->cart[0].map_mode, MODE_BSX);
	const uint8_t *psram = bsx_psram;
	// Register n answers at bank n, address 5000, so the write to 0E:5000 sets bsx_regs[0x0e] and
	// also applies the map. Register 1 has to be set before that write, which picks the RAM from
	// it: 0 gives 2 and 80 gives 1.
	bsx_regs[1] = 0;
	sys_poke(m, 0x0e5000, 0x80);
	EXPECT_EQ(bsx_regs[0x0e], 0x80);
	EXPECT_TRUE(logged(m, "BSX: updated memory map, current RAM: 2")) << m.log();
	bsx_regs[1] = 0x80;
	sys_poke(m, 0x0e5000, 0x80);
	EXPECT_EQ(bsx_current_ram, 1);
	EXPECT_EQ(sys_peek(m, 0x015000), 0x80);
	// Each bank from 10 on supplies 4 KB of PSRAM: 10:5123 is offset 0123, and 17:5123 is 7 x 1000
	// + 123 = 7123 in hex.
	sys_poke(m, 0x105123, 0x61);
	sys_poke(m, 0x175123, 0x62);
	EXPECT_EQ(psram[0x0123], 0x61);
	EXPECT_EQ(psram[0x7123], 0x62);
	EXPECT_EQ(sys_peek(m, 0x905123), 0x61);
	EXPECT_EQ(sys_peek(m, 0x205000), 0);
}

/* ----- access charges ----- */

// Master cycles of one pass of 16 reads of the operand and the loop
// around them, measured by how many passes fit in 3 million cycles.
double cycles_a_pass(const char *operand, bool fastrom)
{
	// The loop itself runs from bank 00, which 420D does not speed up, so between two runs only
	// the charge for the operand's reads changes and the loop's own cost cancels out.
	std::string body = fastrom ? "\tlda #1\n\tsta $420d\n" : "\tstz $420d\n";
	body += "\tstz $10\n\tstz $11\n\tstz $12\nloop:\n";
	for (int i = 0; i < 16; i++)
		body += std::string("\tlda ") + operand + "\n";
	// The passes are counted in 24 bits at 10-12, low byte first; the higher bytes are touched
	// only when the one below wraps to 0, so these carries add little to the average.
	body += "\tinc $10\n\tbne loop\n\tinc $11\n\tbne loop\n\tinc $12\n\tbra loop\n";
	std::vector<uint8_t> image;
	[&] { lorom_cart(body, image); }();
	if (image.empty())
		return 0;
	sys_machine m("snes", cart_setup(image));
	EXPECT_NE(m.get(), nullptr);
	if (m.get() == nullptr)
		return 0;
	m.run_cycles(20000);   // past the frame's set-up
	const uint32_t before = snes_ram[0x7e0010] | snes_ram[0x7e0011] << 8 | snes_ram[0x7e0012] << 16;
	m.run_cycles(3000000);
	const uint32_t after = snes_ram[0x7e0010] | snes_ram[0x7e0011] << 8 | snes_ram[0x7e0012] << 16;
	EXPECT_GT(after, before + 100) << operand;
	// For example, 3750 passes would give 3000000 / 3750 = 800 cycles each. One pass more or less
	// would shift that by about 0.2, well inside the tolerance of 1.5 used below. The result 0
	// means that nothing was measured.
	return after > before ? 3000000.0 / double(after - before) : 0;
}

TEST(SnesMapCharges, FastRomBanksCostSixCyclesWith420DSet)
{
	const double slow = cycles_a_pass("f:$808000", false);
	const double fast = cycles_a_pass("f:$808000", true);
	const double low = cycles_a_pass("f:$008000", true);
	const double ram = cycles_a_pass("f:$7e8000", false);
	// Without an assembled cartridge every result is 0, and the differences below would fail for
	// no reason of the map's.
	if (slow == 0)
		return;
	// 16 reads: 8 cycles each in 80:8000, 6 with 420D = 1, 8 in 00:8000 always
	EXPECT_NEAR(slow - fast, 16 * 2, 1.5);
	EXPECT_NEAR(low, slow, 1.5);
	// work RAM is not charged by the map: 16 x 8 cycles less than ROM
	EXPECT_NEAR(slow - ram, 16 * 8, 1.5);
}

} // namespace

/* ----- the program ----- */

// A cartridge of ours run by the program and by sysrun: a backdrop colour
// on screen, the status block passed, the last frame that colour.
TEST(SnesRecords, ProgramRunsACartridgeToAFrame)
{
	std::vector<uint8_t> image;
	// The two writes to 2122 make colour 0 the word 001F, full red, low byte first. The screen is
	// then turned on at full brightness, and three V-blanks pass before the body ends, so complete
	// frames have been shown by then.
	make_cart(snescart::spec(), R"(
	lda #$80
	sta $2100
	stz $2121
	lda #$1f
	sta $2122
	stz $2122
	lda #$0f
	sta $2100
	ldx #3
vblank:
	lda $4210
	bpl vblank
	dex
	bne vblank
)", image);
	if (image.empty())
		return;
	temp_dir dir;
	sys_write_rom_set(dir, "snes", snescart::roms());
	ASSERT_TRUE(dir.write("c.sfc", std::string(image.begin(), image.end())));
	// Starts at a value that cannot be taken for success if the call leaves it unset.
	int status = -1;
	const std::string out =
	    sys_drux(dir.path(), "snes -rompath . -cart c.sfc -nothrottle -video none -nosound -seconds_to_run 1", &status);
	EXPECT_EQ(status, 0) << out;

	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "snes -rompath . -cart c.sfc -status 7e1000 -png f.png -frames 20"));
	const sys_picture frame = sys_png_picture(dir.path() + "/f.png");
	ASSERT_EQ(frame.width, 256);
	ASSERT_EQ(frame.height, 224);
	// line 0 is the one the line timing never draws
	const uint32_t backdrop = frame.at(0, 1);
	// The mask drops the alpha byte. The colour must not be black, because a screen that stayed
	// blank would also be uniform and pass the count below.
	EXPECT_NE(backdrop & 0xffffff, 0u);
	EXPECT_EQ(std::count(frame.pixels.begin() + 256, frame.pixels.end(), backdrop), 256 * 223);
}
