// test_gb.cpp - the Game Boy family on its real systems: the machine's
// registers, the cartridges and their bank controllers, the LCD registers
// and timing, with a boot ROM and cartridges of our own assembled with sdcc's
// tools at test time.
#include "assembler.h"
#include "systest.h"
#include "outside_tool.h"
#include "tempdir.h"

#include "drux/filemngr.h"
#include "drux/image.h"
#include "drux/machine/gb.h"
#include "drux/video/gb.h"
#include "emu/cpu/lr35902/lr35902.h"
#include "emu/cpuintrf.h"
#include "emu/fileio.h"
#include "emu/memory.h"
#include "emu/runloop.h"
#include "emu/state.h"
#include "lib/util/bitmap.h"
#include "lib/util/corefile.h"
#include "lib/util/png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

// Our boot ROM: the registers a boot program leaves, the LCD on, and the
// write to 0xFF50 as its last instruction, so that the cartridge starts at
// 0x0100.
const char boot_source[] =
	"\tld sp,#0xfffe\n\tld a,#0x91\n\tldh (0x40),a\n\tld a,#0xfc\n\tldh (0x47),a\n"
	"\tld hl,#0x01b0\n\tpush hl\n\tpop af\n\tld bc,#0x0013\n\tld de,#0x00d8\n\tld hl,#0x014d\n"
	"\tjp 0x00fe\n\t.org 0xfe\n\tldh (0x50),a\n";

// A cartridge that waits for ever at 0x0150.
const char idle_source[] = "\tnop\n\tjp 0x150\n\t.org 0x150\nidle:\n\tjr idle\n";

struct cart_spec
{
	uint8_t type = 0x00;
	uint8_t rom_size = 0x00;
	uint8_t ram_size = 0x00;
	unsigned banks = 2;
	bool fill_banks = true;   // every byte of bank n past the header holds n
	bool from_zero = false;   // the code starts at 0x0000 (with its vectors), not at 0x0100
};

// A cartridge image: the code at 0x0100, the header, the global checksum.
std::vector<uint8_t> make_cart(const std::vector<uint8_t> &code, const cart_spec &spec)
{
	std::vector<uint8_t> image(spec.banks * 0x4000u, 0xff);
	if (spec.fill_banks)
		for (unsigned b = 0; b < spec.banks; b++)
			std::memset(image.data() + b * 0x4000, int(b), 0x4000);
	std::copy(code.begin(), code.end(), image.begin() + (spec.from_zero ? 0 : 0x100));
	std::memset(image.data() + 0x104, 0, 0x4c);
	std::memcpy(image.data() + 0x134, "DRUXTEST", 8);
	image[0x147] = spec.type;
	image[0x148] = spec.rom_size;
	image[0x149] = spec.ram_size;
	image[0x14b] = 0x01;
	image[0x14a] = 0x01;
	uint8_t complement = 0;
	for (int i = 0x134; i <= 0x14c; i++)
		complement = uint8_t(complement - image[i] - 1);
	image[0x14d] = complement;
	image[0x14e] = image[0x14f] = 0;
	uint16_t sum = 0;
	for (uint8_t byte : image)
		sum = uint16_t(sum + byte);
	image[0x14e] = uint8_t(sum >> 8);
	image[0x14f] = uint8_t(sum);
	return image;
}

std::string as_string(const std::vector<uint8_t> &bytes)
{
	return std::string(bytes.begin(), bytes.end());
}

class gb_test : public ::testing::Test
{
protected:
	void SetUp() override
	{
		asm_outcome boot = asm_assemble(ASM_LR35902, boot_source, 0);
		ASM_REQUIRE_TOOL(boot);
		ASSERT_EQ(boot.status, asm_status::ok) << boot.message;
		boot.program.bytes.resize(0x100, 0);
		dir.write("roms/gameboy/dmg_boot.bin", as_string(boot.program.bytes));
		dir.write("roms/supergb/sgb_boot.bin", as_string(boot.program.bytes));
		std::vector<uint8_t> gbc1(boot.program.bytes), gbc2(0x700, 0);
		dir.write("roms/gbcolor/gbc_boot.1", as_string(gbc1));
		dir.write("roms/gbcolor/gbc_boot.2", as_string(gbc2));
		asm_outcome idle = asm_assemble(ASM_LR35902, idle_source, 0x100);
		ASSERT_EQ(idle.status, asm_status::ok) << idle.message;
		idle_code = idle.program.bytes;
	}

	// Boots the system with the cartridge (none for an empty image).
	std::unique_ptr<sys_machine> boot(const char *system, const std::vector<uint8_t> &cart,
	                                 sys_machine::option_list options = {},
	                                 const std::function<void(test_machine &)> &before = {})
	{
		options.push_back({ "rompath", dir / "roms" });
		options.push_back({ "nvram_directory", dir / "nvram" });
		options.push_back({ "snapshot_directory", dir / "snap" });
		options.push_back({ "state_directory", dir / "sta" });
		if (!cart.empty())
		{
			dir.write("cart.gb", as_string(cart));
			options.push_back({ "cart", dir / "cart.gb" });
		}
		return std::unique_ptr<sys_machine>(
		    new sys_machine(driver_find_by_name(system), options, [&](test_machine &harness) {
			    if (before)
				    before(harness);
		    }));
	}

	std::vector<uint8_t> idle_cart(const cart_spec &spec = {}) { return make_cart(idle_code, spec); }

	temp_dir dir{ "gbtest" };
	std::vector<uint8_t> idle_code;
};

address_space *program(sys_machine &gb)
{
	return device_get_space(gb.get()->firstcpu, ADDRESS_SPACE_PROGRAM);
}

uint8_t rd(sys_machine &gb, offs_t address)
{
	return memory_read_byte_8le(program(gb), address);
}

void wr(sys_machine &gb, offs_t address, uint8_t data)
{
	memory_write_byte_8le(program(gb), address, data);
}

uint8_t cpu_if(sys_machine &gb)
{
	return uint8_t(device_get_info_int(gb.get()->firstcpu, CPUINFO_REGISTER + LR35902_IF));
}

gb_machine_state *state(sys_machine &gb)
{
	return gb_get_state(gb.get());
}

/* ----- the machine ----- */

TEST_F(gb_test, MachineRegisters)
{
	auto gb = boot("gameboy", idle_cart());
	gb->run_cycles(1000);   // the boot ROM has handed over

	wr(*gb, 0xff00, 0x20);
	EXPECT_EQ(rd(*gb, 0xff00), 0xef) << "direction group, all released";
	wr(*gb, 0xff0f, 0x00);
	EXPECT_EQ(rd(*gb, 0xff0f), 0xe0);
	for (offs_t a = 0xff08; a <= 0xff0e; a++)
		EXPECT_EQ(rd(*gb, a), 0xff) << std::hex << a;

	// TAC = 5 (16 cycles): one 24-cycle charge crossing two boundaries
	gb_machine_state *s = state(*gb);
	wr(*gb, 0xff07, 0x05);
	wr(*gb, 0xff05, 0x10);
	s->divcount = 14;
	gb_timer_callback(gb->get()->firstcpu, 24);
	EXPECT_EQ(rd(*gb, 0xff05), 0x12);

	// a DIV write steps TIMA when it clears the timer's divider bit (bit 3
	// for TAC 5, bit 9 for TAC 4) with the timer on
	const struct { uint8_t tac; uint16_t divcount; int steps; } div_writes[] = {
		{ 0x05, 8, 1 }, { 0x05, 24, 1 }, { 0x05, 16, 0 }, { 0x05, 0x1237, 0 }, { 0x00, 0x1238, 0 },
		{ 0x04, 0x0200, 1 }, { 0x04, 0x05ff, 0 }, { 0x01, 0x0008, 0 },
	};
	for (const auto &c : div_writes)
	{
		SCOPED_TRACE(c.divcount);
		wr(*gb, 0xff07, c.tac);
		wr(*gb, 0xff05, 0x40);
		s->divcount = c.divcount;
		wr(*gb, 0xff04, 0x55);
		EXPECT_EQ(rd(*gb, 0xff05), 0x40 + c.steps);
		EXPECT_EQ(rd(*gb, 0xff04), 0x00);
	}

	// a serial transfer without a partner receives 0xFF after 4,096 cycles
	wr(*gb, 0xff0f, 0x00);
	wr(*gb, 0xff01, 0x42);
	wr(*gb, 0xff02, 0x81);
	gb->run_cycles(4000);
	EXPECT_TRUE(rd(*gb, 0xff02) & 0x80) << "still shifting";
	gb->run_cycles(200);
	EXPECT_EQ(rd(*gb, 0xff01), 0xff);
	EXPECT_EQ(rd(*gb, 0xff02) & 0x80, 0);
	EXPECT_TRUE(cpu_if(*gb) & 0x08);
	// 0x80 starts nothing
	wr(*gb, 0xff01, 0x42);
	wr(*gb, 0xff02, 0x80);
	gb->run_cycles(5000);
	EXPECT_EQ(rd(*gb, 0xff01), 0x42);
}

TEST_F(gb_test, ColorWorkRamBankAndMegaDuckRemap)
{
	{
		auto gb = boot("gbcolor", idle_cart());
		wr(*gb, 0xff70, 0x00);
		EXPECT_EQ(rd(*gb, 0xff70), 1);
		wr(*gb, 0xd000, 0x11);
		wr(*gb, 0xff70, 0x02);
		wr(*gb, 0xd000, 0x22);
		wr(*gb, 0xff70, 0x01);
		EXPECT_EQ(rd(*gb, 0xd000), 0x11);
	}
	{
		auto gb = boot("megaduck", std::vector<uint8_t>(0x8000, 0x00));
		wr(*gb, 0xff10, 0x91);
		EXPECT_EQ(gb_lcd.regs[0x00], 0x92);
		wr(*gb, 0xff14, 0x33);
		EXPECT_EQ(gb_lcd.regs[0x08], 0x33);
		EXPECT_EQ(rd(*gb, 0xff10), 0x91);
	}
}

TEST_F(gb_test, NoCartridgeRunsTheBootRomOverPlaceholders)
{
	auto gb = boot("gameboy", {});
	gb->run_cycles(400);   // the boot ROM, then RST 38h over 0xFF bytes
	EXPECT_EQ(rd(*gb, 0x4000), 0xff);
	EXPECT_EQ(rd(*gb, 0xa000), 0xff);
	EXPECT_EQ(rd(*gb, 0x0000), 0xff) << "the boot ROM is off";
	EXPECT_EQ(gb_lcd.regs[0x00], 0x91);
}

/* ----- cartridges ----- */

TEST_F(gb_test, CopierHeaderIsSkippedAndBadSizesRefused)
{
	std::vector<uint8_t> cart = idle_cart();
	cart.insert(cart.begin(), 0x200, 0xee);
	{
		auto gb = boot("gameboy", cart);
		EXPECT_EQ(state(*gb)->ROMBanks, 2);
		EXPECT_NE(gb->harness().log_text().find("Rom-header found, skipping\n"), std::string::npos);
	}
	for (size_t size : { size_t(20 * 1024), size_t(513 * 0x4000) })
	{
		std::vector<uint8_t> bad = idle_cart();
		bad.resize(size, 0);
		bool refused = false;
		try
		{
			auto gb = boot("gameboy", bad);
		}
		catch (emu_fatalerror &err)
		{
			refused = true;
			EXPECT_NE(std::string(err.text()).find("Invalid rom file size"), std::string::npos) << err.text();
		}
		EXPECT_TRUE(refused) << size;
	}
}

TEST_F(gb_test, BankTableOfSixBanksRepeatsTheUpperPair)
{
	cart_spec spec;
	spec.type = 0x01;
	spec.rom_size = 0x02;
	spec.banks = 6;
	auto gb = boot("gameboy", idle_cart(spec));
	gb_machine_state *s = state(*gb);
	EXPECT_EQ(s->ROMMask, 7);
	EXPECT_EQ(s->ROMMap[6], s->ROMMap[4]);
	EXPECT_EQ(s->ROMMap[7], s->ROMMap[5]);
	EXPECT_EQ(s->ROMMap[8], s->ROMMap[0]);
	const std::string log = gb->harness().log_text();
	for (const char *line : { "Cart Information\n", "\tName:             DRUXTEST\n", "\tType:             ROM+MBC1 [0x 1]\n",
	                          "\tROM Size:         6 16kB Banks [0x 2]\n", "\tManufacturer ID:  0x101 [Nintendo]\n",
	                          "Warning loading cartridge: Filesize and reported ROM banks don't match.\n" })
		EXPECT_NE(log.find(line), std::string::npos) << line << log;
	EXPECT_EQ(log.find("Checksum is wrong"), std::string::npos);
}

struct bank_case
{
	const char *name;
	uint8_t type;
	std::vector<std::pair<uint16_t, uint8_t>> writes;
	uint16_t rombank;   // ROMBank afterwards
	uint8_t at4000;     // what 0x4000 reads (bank n holds n)
};

TEST_F(gb_test, BankControllers)
{
	const bank_case cases[] = {
		{ "MBC1 0 is 1", 0x01, { { 0x2000, 0x00 } }, 1, 1 },
		{ "MBC1 five bits", 0x01, { { 0x2000, 0x20 } }, 1, 1 },
		{ "MBC1 upper bits", 0x01, { { 0x2000, 0x05 }, { 0x4000, 0x01 } }, 0x25, 0x25 },
		{ "MBC1 0x20 then 1", 0x01, { { 0x2000, 0x20 }, { 0x4000, 0x01 } }, 0x21, 0x21 },
		{ "MBC5 bank 0", 0x19, { { 0x2000, 0x00 } }, 0, 0 },
		{ "MBC5 ninth bit", 0x19, { { 0x2000, 0x03 }, { 0x3000, 0x01 } }, 0x103, 0x03 },
		{ "MBC3 seven bits", 0x11, { { 0x2000, 0x85 } }, 0x05, 0x05 },
		{ "MBC2 needs A8", 0x05, { { 0x2100, 0x03 }, { 0x2000, 0x05 } }, 0x03, 0x03 },
	};
	for (const bank_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		cart_spec spec;
		spec.type = c.type;
		spec.rom_size = 0x06;
		spec.banks = 128;
		auto gb = boot("gameboy", idle_cart(spec));
		for (const auto &w : c.writes)
			wr(*gb, w.first, w.second);
		EXPECT_EQ(state(*gb)->ROMBank, c.rombank);
		EXPECT_EQ(rd(*gb, 0x4000), c.at4000);
		EXPECT_EQ(rd(*gb, 0x7fff), c.at4000);
	}
}

// Programs switch banks all the time: each register's trace is given once.
TEST_F(gb_test, BankRegisterTracesAreGivenOnce)
{
	cart_spec spec;
	spec.type = 0x19;
	spec.rom_size = 0x06;
	spec.banks = 128;
	auto gb = boot("gameboy", idle_cart(spec));
	for (uint8_t bank : { 3, 4, 5 })
		wr(*gb, 0x2000, bank);
	wr(*gb, 0x4000, 1);
	wr(*gb, 0x4000, 2);
	EXPECT_EQ(rd(*gb, 0x4000), 5);
	const std::string log = gb->harness().log_text();
	for (const char *said :
	     { "MBC5 ROM Bank select write 0x0000 <- 0x03\n", "MBC5 RAM Bank select write 0x0000 <- 0x01\n" })
		EXPECT_NE(log.find(said), std::string::npos) << said << log;
	for (const char *said : { "MBC5 ROM Bank", "MBC5 RAM Bank" })
		EXPECT_EQ(log.find(said, log.find(said) + 1), std::string::npos) << said << log;
}

TEST_F(gb_test, Mbc3ClockAndWisdomTree)
{
	{
		cart_spec spec;
		spec.type = 0x10;
		spec.ram_size = 0x03;
		spec.rom_size = 0x01;
		spec.banks = 4;
		auto gb = boot("gameboy", idle_cart(spec));
		wr(*gb, 0x6000, 0x01);
		wr(*gb, 0x4000, 0x08);
		for (offs_t a = 0xa000; a <= 0xbfff; a += 0x3ff)
			EXPECT_EQ(rd(*gb, a), 50) << std::hex << a;
		wr(*gb, 0x4000, 0x0c);
		EXPECT_EQ(rd(*gb, 0xbfff), 1);
		wr(*gb, 0x4000, 0x0d);
		EXPECT_EQ(rd(*gb, 0xa000), 1) << "0x0D changes nothing";
		wr(*gb, 0x4000, 0x00);
		wr(*gb, 0xa123, 0x5a);
		EXPECT_EQ(rd(*gb, 0xa123), 0x5a);
	}
	{
		// type 0 and a header that sums to zero: the Wisdom Tree mapper
		cart_spec spec;
		spec.banks = 8;
		std::vector<uint8_t> cart = idle_cart(spec);
		std::memset(cart.data() + 0x134, 0, 0x14d - 0x134);
		auto gb = boot("gameboy", cart);
		EXPECT_EQ(state(*gb)->MBCType, MBC_WISDOM);
		EXPECT_EQ(gb->harness().log_text().find("don't match"), std::string::npos);
		wr(*gb, 0x0003, 0x99);
		EXPECT_EQ(rd(*gb, 0x1000), 6);
		EXPECT_EQ(rd(*gb, 0x4000), 7);
	}
}

TEST_F(gb_test, TypeNamesPastTheTableAreUnknown)
{
	EXPECT_STREQ(gb_cart_type_name(0x22), "Hudson HuC-1");
	for (int type : { 0x04, 0x23, 0xbe, 0xfd, 0xfe, 0xff })
		EXPECT_STREQ(gb_cart_type_name(uint8_t(type)), "UNKNOWN") << type;
	cart_spec spec;
	spec.type = 0xfd;
	auto gb = boot("gameboy", idle_cart(spec));
	EXPECT_NE(gb->harness().log_text().find("\tType:             UNKNOWN [0xFD]\n"), std::string::npos);
}

TEST_F(gb_test, BatteryRamOfRomRamBatteryCartridgesPersists)
{
	cart_spec spec;
	spec.type = 0x09;
	spec.ram_size = 0x02;
	{
		auto gb = boot("gameboy", idle_cart(spec));
		wr(*gb, 0xa000, 0x12);
		wr(*gb, 0xbfff, 0x34);
		EXPECT_EQ(rd(*gb, 0xa000), 0x12);
		gb->exit();
	}
	const std::string nv = dir.read("nvram/gameboy/cart.nv");
	ASSERT_EQ(nv.size(), 0x2000u);
	EXPECT_EQ(uint8_t(nv[0]), 0x12);
	EXPECT_EQ(uint8_t(nv[0x1fff]), 0x34);
	auto gb = boot("gameboy", idle_cart(spec));
	EXPECT_EQ(rd(*gb, 0xa000), 0x12);
	EXPECT_EQ(rd(*gb, 0xbfff), 0x34);
}

/* ----- the LCD ----- */

// Samples LY, the controller's mode and IF every 4 cycles; IF is cleared
// after each sample.
struct lcd_trace
{
	std::vector<uint8_t> ly, mode, iflags;
};

lcd_trace trace_lcd(sys_machine &gb, int steps)
{
	lcd_trace t;
	cpu_write_register(gb.get()->firstcpu, CPUINFO_REGISTER + LR35902_IF, 0);
	for (int i = 0; i < steps; i++)
	{
		gb.run_cycles(4);
		t.ly.push_back(gb_lcd.regs[0x04]);
		t.mode.push_back(uint8_t(gb_lcd.mode));
		t.iflags.push_back(cpu_if(gb));
		cpu_write_register(gb.get()->firstcpu, CPUINFO_REGISTER + LR35902_IF, 0);
	}
	return t;
}

TEST_F(gb_test, LineAndFrameTiming)
{
	auto gb = boot("gameboy", idle_cart());
	gb->run_cycles(70224 * 2);
	const lcd_trace t = trace_lcd(*gb, 70224 * 5 / 2 / 4);
	// the first sample where LY becomes 144, then 153, then 0
	size_t at144 = 0;
	for (size_t i = 1; i < t.ly.size(); i++)
		if (t.ly[i] == 144 && t.ly[i - 1] == 143)
		{
			at144 = i;
			break;
		}
	ASSERT_NE(at144, 0u);
	EXPECT_FALSE(t.iflags[at144] & 1);
	EXPECT_TRUE(t.iflags[at144 + 1] & 1) << "VBLANK 4 cycles after LY 144";
	size_t at153 = at144;
	while (at153 < t.ly.size() && t.ly[at153] != 153)
		at153++;
	ASSERT_LT(at153 + 2, t.ly.size());
	EXPECT_EQ((at153 - at144) * 4, 9u * 456);
	EXPECT_EQ(t.ly[at153 + 1], 0) << "153 for 4 cycles only";
	size_t next144 = at153;
	while (next144 < t.ly.size() && !(t.ly[next144] == 144 && t.ly[next144 - 1] == 143))
		next144++;
	ASSERT_LT(next144, t.ly.size());
	EXPECT_EQ((next144 - at144) * 4, 70224u);
	// a visible line: 456 cycles from LY change to LY change
	size_t line_start = next144 - 10 * 456 / 4;
	while (t.ly[line_start] == t.ly[line_start - 1])
		line_start++;
	size_t line_end = line_start + 1;
	while (t.ly[line_end] == t.ly[line_start])
		line_end++;
	EXPECT_EQ((line_end - line_start) * 4, 456u);
}

// Mode 3 of line 100, in cycles.
int mode3_cycles(sys_machine &gb)
{
	const lcd_trace t = trace_lcd(gb, 70224 / 4);
	int cycles = 0;
	for (size_t i = 0; i < t.ly.size(); i++)
		cycles += (t.ly[i] == 100 && t.mode[i] == 3) ? 4 : 0;
	return cycles;
}

TEST_F(gb_test, ModeThreeLength)
{
	struct { int sprites; uint8_t scx; int cycles; } cases[] = { { 0, 0, 168 }, { 10, 0, 276 }, { 0, 4, 172 }, { 12, 0, 276 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.sprites * 100 + c.scx);
		auto gb = boot("gameboy", idle_cart());
		gb->run_cycles(70224);
		wr(*gb, 0xff40, 0x93);
		wr(*gb, 0xff43, c.scx);
		for (int i = 0; i < 40; i++)
		{
			gb_lcd.oam[i * 4] = uint8_t(i < c.sprites ? 16 + 100 : 0);
			gb_lcd.oam[i * 4 + 1] = uint8_t(8 + i);
		}
		EXPECT_EQ(mode3_cycles(*gb), c.cycles);
	}
}

TEST_F(gb_test, ModeInterruptsOncePerVisibleLine)
{
	for (uint8_t stat : { uint8_t(0x08), uint8_t(0x20) })
	{
		SCOPED_TRACE(int(stat));
		auto gb = boot("gameboy", idle_cart());
		gb->run_cycles(70224);
		wr(*gb, 0xff45, 0xff);
		wr(*gb, 0xff41, stat);
		gb->run_cycles(70224);
		const lcd_trace t = trace_lcd(*gb, 70224 / 4);
		int count[154] = {};
		for (size_t i = 0; i < t.ly.size(); i++)
			if (t.iflags[i] & 2)
				count[t.ly[i]]++;
		for (int line = 1; line < 143; line++)
			EXPECT_EQ(count[line], 1) << "line " << line;
	}
}

TEST_F(gb_test, PocketResetAndColorPalettesAndDma)
{
	{
		auto gb = boot("gbpocket", idle_cart());
		EXPECT_EQ(rd(*gb, 0xff41), 0x85);
		EXPECT_EQ(rd(*gb, 0xff40), 0x91);
		EXPECT_EQ(rd(*gb, 0xff47), 0xfc);
		EXPECT_EQ(rd(*gb, 0xff48), 0xfc);
		EXPECT_EQ(rd(*gb, 0xff44), 0x00);
	}
	auto gb = boot("gbcolor", idle_cart());
	// auto-increment wraps the index and keeps bit 7
	wr(*gb, 0xff68, 0xbf);
	wr(*gb, 0xff69, 0x12);
	EXPECT_EQ(rd(*gb, 0xff68), 0x80);
	EXPECT_EQ(gb_lcd.cgb_bg_pal[31] >> 8, 0x12);
	// general DMA of six blocks
	for (int i = 0; i < 96; i++)
		wr(*gb, 0xc000 + i, uint8_t(i + 1));
	wr(*gb, 0xff51, 0xc0);
	wr(*gb, 0xff52, 0x00);
	wr(*gb, 0xff53, 0x00);
	wr(*gb, 0xff54, 0x00);
	wr(*gb, 0xff55, 0x05);
	EXPECT_EQ(rd(*gb, 0xff55), 0xff);
	EXPECT_EQ(gb_lcd.vram[0], 1);
	EXPECT_EQ(gb_lcd.vram[95], 96);
	EXPECT_EQ(gb_lcd.vram[96], 0);
}

// A write of SCY, SCX or BGP in mode 3 draws the line so far even when it
// stores the value already there: a change of the tile data select right
// after it leaves the pixels drawn before it alone.
TEST_F(gb_test, SameValueWritesDrawTheLineSoFar)
{
	const struct
	{
		offs_t reg;
		uint8_t value;
	} writes[] = { { 0xff42, 0x00 }, { 0xff43, 0x00 }, { 0xff47, 0xfc } };
	for (const auto &w : writes)
	{
		SCOPED_TRACE(w.reg);
		auto gb = boot("gameboy", idle_cart());
		// the LCD off, tile 0 of colour 3 all over the map, then on again
		wr(*gb, 0xff40, 0x11);
		for (offs_t i = 0; i < 16; i++)
			wr(*gb, 0x8000 + i, 0xff);
		wr(*gb, 0xff42, 0x00);
		wr(*gb, 0xff43, 0x00);
		wr(*gb, 0xff47, 0xfc);
		wr(*gb, 0xff40, 0x91);
		gb->run_cycles(2 * 70224);
		int steps = 0;
		while (!((rd(*gb, 0xff41) & 3) == 3 && rd(*gb, 0xff44) >= 1 && rd(*gb, 0xff44) < 140) && steps++ < 70224)
			gb->run_cycles(4);
		gb->run_cycles(80);   // about half the line drawn
		const int line = rd(*gb, 0xff44);
		ASSERT_EQ(rd(*gb, 0xff41) & 3, 3);
		wr(*gb, w.reg, w.value);
		wr(*gb, 0xff40, 0x81);   // the signed tile numbers: tile 0 is now the blank tile 0x80
		gb->run_cycles(456);
		const uint16_t *row = bitmap_addr16(gb->get()->generic.tmpbitmap, line, 0);
		EXPECT_EQ(row[0], 3) << "drawn before the LCDC write, from tile 0";
		EXPECT_EQ(row[159], 0) << "drawn after it, from tile 0x80";
	}
}

// The reset clears the Color's palette RAM, and the Super Game Boy's OAM
// (which no fingerprint fills) both at a reset and for the next machine.
TEST_F(gb_test, ResetClearsPaletteRamAndOam)
{
	{
		auto gb = boot("gbcolor", idle_cart());
		wr(*gb, 0xff68, 0x80);
		wr(*gb, 0xff69, 0x12);
		wr(*gb, 0xff6a, 0x80);
		wr(*gb, 0xff6b, 0x34);
		ASSERT_EQ(gb_lcd.cgb_bg_pal[0], 0x12);
		ASSERT_EQ(gb_lcd.cgb_obj_pal[0], 0x34);
		machine_schedule_soft_reset(*gb);
		gb->run_frames(1);
		for (int i = 0; i < 32; i++)
		{
			EXPECT_EQ(gb_lcd.cgb_bg_pal[i], 0) << i;
			EXPECT_EQ(gb_lcd.cgb_obj_pal[i], 0) << i;
		}
	}
	auto oam_filled = [](sys_machine &gb) {
		for (offs_t i = 0; i < 160; i++)
			wr(gb, 0xc000 + i, 0xab);
		wr(gb, 0xff46, 0xc0);
		return gb_lcd.oam[0] == 0xab && gb_lcd.oam[159] == 0xab;
	};
	auto oam_clear = [] { return std::all_of(gb_lcd.oam, gb_lcd.oam + 0x100, [](uint8_t b) { return b == 0; }); };
	{
		auto gb = boot("supergb", idle_cart());
		ASSERT_TRUE(oam_filled(*gb));
		machine_schedule_soft_reset(*gb);
		gb->run_frames(1);
		EXPECT_TRUE(oam_clear()) << "after a reset";
		ASSERT_TRUE(oam_filled(*gb));
	}
	auto gb = boot("supergb", idle_cart());
	EXPECT_TRUE(oam_clear()) << "on the next machine";
}

} // namespace

namespace {

/* ----- save states ----- */

// Scrolls by DIV xor LY as fast as it can, writes VRAM and sends over serial.
const char busy_source[] =
	"\tnop\n\tjp 0x150\n\t.org 0x150\n"
	"\tld hl,#0x8000\n"
	"loop:\n\tldh a,(0x44)\n\tld b,a\n\tldh a,(0x04)\n\txor b\n\tldh (0x43),a\n\tld (hl+),a\n"
	"\tldh (0x01),a\n\tld a,#0x81\n\tldh (0x02),a\n"
	"\tld a,h\n\tcp #0x98\n\tjr nz,loop\n\tld hl,#0x8000\n\tjr loop\n";

struct snapshot
{
	std::vector<uint16_t> pixels;
	std::vector<uint8_t> lcd;
	uint16_t divcount, pc;
	uint8_t sb;
	bool operator==(const snapshot &o) const
	{
		return pixels == o.pixels && lcd == o.lcd && divcount == o.divcount && pc == o.pc && sb == o.sb;
	}
};

snapshot take(sys_machine &gb)
{
	snapshot s;
	const bitmap_t *bitmap = gb.get()->generic.tmpbitmap;
	for (int y = 0; y < bitmap->height; y++)
		s.pixels.insert(s.pixels.end(), bitmap_addr16(bitmap, y, 0), bitmap_addr16(bitmap, y, 0) + bitmap->width);
	s.lcd.assign(gb_lcd.regs, gb_lcd.regs + 64);
	s.lcd.insert(s.lcd.end(), gb_lcd.vram, gb_lcd.vram + 0x2000);
	s.divcount = gb_get_state(gb.get())->divcount;
	s.sb = gb_get_state(gb.get())->io[1];
	s.pc = uint16_t(device_get_info_int(gb.get()->firstcpu, CPUINFO_REGISTER + LR35902_PC));
	return s;
}

TEST_F(gb_test, SaveStateRunsTheSameAfterALoad)
{
	asm_outcome busy = asm_assemble(ASM_LR35902, busy_source, 0x100);
	ASSERT_EQ(busy.status, asm_status::ok) << busy.message;
	cart_spec spec;
	spec.type = 0x03;
	spec.ram_size = 0x02;
	const std::vector<uint8_t> cart = make_cart(busy.program.bytes, spec);
	for (const char *system : { "gameboy", "gbpocket", "gbcolor", "supergb", "megaduck" })
	{
		SCOPED_TRACE(system);
		auto gb = boot(system, cart);
		gb->run_cycles(70224 * 20);
		file_error openerr = FILERR_NONE;
		ASSERT_EQ(state_save_file(gb->get(), "state_directory", "gb.sta", &openerr), STATERR_NONE);
		gb->run_cycles(70224 * 100);
		const snapshot first = take(*gb);
		voxa_file *file = nullptr;
		ASSERT_EQ(voxa_file_open("state_directory", "gb.sta", FOPEN_READ, &file), FILERR_NONE);
		ASSERT_EQ(state_read_file(gb->get(), file), STATERR_NONE);
		voxa_file_close(file);
		gb->run_cycles(70224 * 100);
		const snapshot second = take(*gb);
		EXPECT_TRUE(second == first);
		EXPECT_TRUE(second.pixels == first.pixels);
		EXPECT_TRUE(second.lcd == first.lcd);
		EXPECT_EQ(second.divcount, first.divcount);
		EXPECT_EQ(second.pc, first.pc);
	}
}

// A cartridge with more RAM loaded over the first on the running machine:
// a save and a load keep the RAM the state covers, in the second's buffer.
TEST_F(gb_test, CartridgeLoadedOnTheRunningMachineKeepsItsRamInTheState)
{
	cart_spec small, large;
	small.type = large.type = 0x03;   // MBC1, RAM, battery
	small.ram_size = 0x02;            // 8 KiB
	large.ram_size = 0x03;            // 32 KiB
	auto gb = boot("gameboy", idle_cart(small));
	gb->run_cycles(70224);
	dir.write("large.gb", as_string(idle_cart(large)));
	ASSERT_EQ(image_load(machine_find_device(gb->get(), "cart"), (dir / "large.gb").c_str(), 0, 0, nullptr), 0);
	ASSERT_EQ(state(*gb)->RAMBanks, 4);
	wr(*gb, 0x0000, 0x0a);
	wr(*gb, 0xa000, 0x5a);
	wr(*gb, 0xbfff, 0xa5);
	file_error openerr = FILERR_NONE;
	ASSERT_EQ(state_save_file(gb->get(), "state_directory", "ram.sta", &openerr), STATERR_NONE);
	wr(*gb, 0xa000, 0x00);
	wr(*gb, 0xbfff, 0x00);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "ram.sta", FOPEN_READ, &file), FILERR_NONE);
	ASSERT_EQ(state_read_file(gb->get(), file), STATERR_NONE);
	voxa_file_close(file);
	EXPECT_EQ(rd(*gb, 0xa000), 0x5a);
	EXPECT_EQ(rd(*gb, 0xbfff), 0xa5);
}

// A file the slot refuses on the running machine leaves the cartridge in
// place: the program runs on, the slot and Image Information name it, and
// the options the exit leaves (what a hard reset starts again) boot it.
TEST_F(gb_test, RefusedCartridgeLeavesTheRunningOneMounted)
{
	auto gb = boot("gbcolor", idle_cart());
	gb->run_cycles(70224);
	running_device *slot = machine_find_device(gb->get(), "cart");
	ASSERT_TRUE(image_is_mounted(slot));
	const std::string kept = image_filename(slot);
	wr(*gb, 0xc000, 0x77);
	dir.write("short.gb", std::string(100, '\x11'));
	EXPECT_EQ(image_load_existing(slot, (dir / "short.gb").c_str()), 1);
	EXPECT_STREQ(image_error(slot), "Invalid rom file size");
	ASSERT_TRUE(image_is_mounted(slot));
	EXPECT_EQ(std::string(image_filename(slot)), kept);

	gb->run_cycles(70224);
	EXPECT_FALSE(gb->get()->voxa_data->hard_reset_pending);
	EXPECT_EQ(rd(*gb, 0xc000), 0x77);
	const uint16_t pc = uint16_t(device_get_info_int(gb->get()->firstcpu, CPUINFO_REGISTER + LR35902_PC));
	EXPECT_TRUE(pc == 0x150 || pc == 0x151) << pc;
	EXPECT_EQ(rd(*gb, 0x0150), 0x18);   // the idle loop's jr, from the cartridge
	ui_menu *info = ui_menu_alloc(gb->get(), nullptr, ui_drux_menu_image_info, nullptr);
	ui_drux_menu_image_info_populate(gb->get(), info);
	EXPECT_NE(std::string(info->item[0].text).find("\nCartslot: cart.gb\n"), std::string::npos) << info->item[0].text;
	ui_menu_free(info);

	gb->exit();
	const std::string option = options_get_string(get_core_options(), "cartridge");
	EXPECT_EQ(option, kept);
	gb.reset();
	auto again = boot("gbcolor", {}, { { "cart", option } });
	again->run_cycles(2 * 70224);
	EXPECT_EQ(rd(*again, 0x0150), 0x18);
	EXPECT_EQ(uint16_t(device_get_info_int(again->get()->firstcpu, CPUINFO_REGISTER + LR35902_PC)) & 0xfffe, 0x150);
}

} // namespace

namespace {

/* ----- the renderer ----- */

void run_to_line(sys_machine &gb, int line)
{
	for (int i = 0; i < 70224 && gb_lcd.regs[0x04] != line; i++)
		gb.run_cycles(4);
	while (gb_lcd.regs[0x04] == line && gb_lcd.mode != 1)
		gb.run_cycles(4);
}

// Colour of pixel x of a tile row, with the tile's bytes.
int tile_pixel(const uint8_t *row, int x, bool flip)
{
	const int bit = flip ? x : 7 - x;
	return (((row[1] >> bit) & 1) << 1) | ((row[0] >> bit) & 1);
}

// What the monochrome reference leaves out: the Color's attributes and
// palettes, and an SCX written on one line from one x on, kept to the end
// of the frame.
struct frame_extras
{
	bool cgb = false;
	const uint16_t *bg_pal = nullptr, *obj_pal = nullptr;   // 32 RGB555 entries each
	int split_line = -1, split_x = 0;
	uint8_t split_scx = 0;
};

// The frame the registers, VRAM (both banks on the Color) and OAM give,
// pixel by pixel: shades 0-3, or RGB555 on the Color.
std::vector<uint16_t> reference_frame(const uint8_t *regs, const uint8_t *vram, const uint8_t *oam,
                                      const frame_extras &extras = {})
{
	const uint8_t lcdc = regs[0], scy = regs[2], wy = regs[0x0a], wx = regs[0x0b];
	const bool cgb = extras.cgb;
	auto shade = [](uint8_t palette, int c) { return uint16_t((palette >> (2 * c)) & 3); };
	auto tile_row = [&](int tile, int row, int bank) -> const uint8_t * {
		const int base = (lcdc & 0x10) ? tile * 16 : 0x1000 + int8_t(tile) * 16;
		return vram + bank * 0x2000 + base + row * 2;
	};
	// a map entry's tile row and pixel: attributes bank, flips, palette
	auto map_pixel = [&](int map, int col, int row, int px, uint8_t &attr) {
		const int at = map + (row >> 3) * 32 + col;
		attr = cgb ? vram[0x2000 + at] : 0;
		const int r = (attr & 0x40) ? 7 - (row & 7) : row & 7;
		return tile_pixel(tile_row(vram[at], r, (attr >> 3) & 1), px, (attr & 0x20) != 0);
	};
	std::vector<uint16_t> frame(160 * 144);
	for (int y = 0; y < 144; y++)
	{
		uint8_t bgc[160];
		for (int x = 0; x < 160; x++)
		{
			int c = 0;
			uint8_t attr = 0;
			const bool window = (lcdc & 0x20) && y >= wy && wx <= 166 && x >= wx - 7;
			if (window)
			{
				const int wxp = x - (wx - 7), wyp = y - wy;
				c = map_pixel((lcdc & 0x40) ? 0x1c00 : 0x1800, wxp >> 3, wyp, wxp & 7, attr);
			}
			else if (lcdc & 0x01)
			{
				// after the split the tile column follows the new SCX, the fine scroll
				// the old; the lines after it take the new SCX whole
				uint8_t scx = regs[3];
				if (extras.split_line >= 0 && y > extras.split_line)
					scx = extras.split_scx;
				else if (y == extras.split_line && x >= extras.split_x)
					scx = uint8_t((extras.split_scx & 0xf8) | (regs[3] & 7));
				const int bx = (x + scx) & 255, by = (y + scy) & 255;
				c = map_pixel((lcdc & 0x08) ? 0x1c00 : 0x1800, bx >> 3, by, bx & 7, attr);
			}
			bgc[x] = uint8_t(c | (attr & 0x80));
			frame[y * 160 + x] = cgb ? extras.bg_pal[4 * (attr & 7) + c] : shade(regs[0x07], c);
		}
		const int height = (lcdc & 0x04) ? 16 : 8;
		for (int i = 39; i >= 0 && (lcdc & 0x02); i--)
		{
			const uint8_t *o = oam + i * 4;
			const int top = o[0] - 16, left = o[1] - 8, attr = o[3];
			if (y < top || y >= top + height || o[1] == 0 || o[1] >= 168)
				continue;
			const int row = (attr & 0x40) ? height - 1 - (y - top) : y - top;
			const int tile = (height == 16 ? (o[2] & 0xfe) : o[2]) + (row >> 3);
			const uint8_t *bytes = vram + (cgb && (attr & 0x08) ? 0x2000 : 0) + tile * 16 + (row & 7) * 2;
			for (int p = 0; p < 8; p++)
			{
				const int x = left + p;
				const int c = tile_pixel(bytes, p, (attr & 0x20) != 0);
				if (x < 0 || x > 159 || c == 0)
					continue;
				// behind: over colour 0 only; on the Color a background tile's own
				// priority bit also hides front sprites over its colours 1-3
				if ((attr & 0x80) ? bgc[x] != 0 : cgb && (bgc[x] & 0x80) && (bgc[x] & 3) && (lcdc & 0x01))
					continue;
				frame[y * 160 + x] = cgb ? extras.obj_pal[4 * (attr & 7) + c]
				                         : shade((attr & 0x10) ? regs[0x09] : regs[0x08], c);
			}
		}
	}
	return frame;
}

TEST_F(gb_test, FrameMatchesVramAndOam)
{
	// clang-format off
	struct { const char *name; uint8_t lcdc, scx, scy, wy, wx; } cases[] = {
		{ "signed tiles, window, 8x16 sprites", 0xaf, 5, 3, 80, 67 },
		{ "unsigned tiles, window at 0", 0xf3, 250, 100, 0, 7 },
		{ "background off, 8x8 sprites", 0xe2, 0, 0, 20, 100 },
		{ "window beyond the screen", 0x97, 13, 200, 10, 170 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		auto gb = boot("gameboy", idle_cart());
		gb->run_cycles(70224);
		run_to_line(*gb, 144);
		uint32_t seed = 12345;
		auto next = [&]() { seed = seed * 1103515245u + 12345u; return uint8_t(seed >> 16); };
		for (int i = 0; i < 0x2000; i++)
			gb_lcd.vram[i] = next();
		for (int i = 0; i < 160; i++)
			gb_lcd.oam[i] = (i & 3) == 0 ? uint8_t(next() % 170) : (i & 3) == 1 ? uint8_t(next() % 176) : next();
		const uint8_t regs[][2] = { { 0x02, c.scy }, { 0x03, c.scx }, { 0x0a, c.wy }, { 0x0b, c.wx },
		                            { 0x07, 0xe4 }, { 0x08, 0xd2 }, { 0x09, 0x1b }, { 0x00, c.lcdc } };
		for (const auto &r : regs)
			wr(*gb, 0xff40 + r[0], r[1]);
		gb->run_cycles(70224 / 2);
		run_to_line(*gb, 144);
		const std::vector<uint16_t> expected = reference_frame(gb_lcd.regs, gb_lcd.vram, gb_lcd.oam);
		const bitmap_t *bitmap = gb->get()->generic.tmpbitmap;
		int wrong = 0;
		for (int y = 0; y < 144; y++)
			for (int x = 0; x < 160; x++)
				if (*bitmap_addr16(bitmap, y, x) != expected[y * 160 + x] && wrong++ < 5)
					ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << *bitmap_addr16(bitmap, y, x) << " not "
					              << expected[y * 160 + x];
		EXPECT_EQ(wrong, 0);
	}
}

} // namespace

namespace {

/* ----- the sound unit ----- */

TEST_F(gb_test, SoundRegisters)
{
	auto gb = boot("gameboy", idle_cart());
	const uint8_t wave[8] = { 0xac, 0xdd, 0xda, 0x48, 0x36, 0x02, 0xcf, 0x16 };
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(rd(*gb, 0xff30 + i), wave[i]) << i;
	wr(*gb, 0xff12, 0xf3);
	EXPECT_EQ(rd(*gb, 0xff12), 0x00) << "dropped with the sound off";
	wr(*gb, 0xff30, 0x5a);
	EXPECT_EQ(rd(*gb, 0xff30), 0x5a);
	wr(*gb, 0xff26, 0x80);
	EXPECT_EQ(rd(*gb, 0xff26), 0xf0);
	wr(*gb, 0xff11, 0xbf);
	EXPECT_EQ(rd(*gb, 0xff11), 0xbf);
	wr(*gb, 0xff12, 0xf0);
	wr(*gb, 0xff14, 0x87);
	EXPECT_EQ(rd(*gb, 0xff26), 0xf1);
	EXPECT_EQ(rd(*gb, 0xff15), 0xff);
}

// Square channel 1 on the right at frequency register x and duty d, the
// wave channel (one cycle a pass) on the left at y.
std::string tone_source(unsigned x, unsigned y, unsigned d = 2)
{
	char text[1024];
	std::snprintf(text, sizeof(text),
	              "\tnop\n\tjp 0x150\n\t.org 0x150\n"
	              "\tld a,#0x80\n\tldh (0x26),a\n\tld a,#0x77\n\tldh (0x24),a\n\tld a,#0x41\n\tldh (0x25),a\n"
	              "\tld hl,#0xff30\n\tld b,#8\n\tld a,#0xff\n"
	              "hi:\n\tld (hl+),a\n\tdec b\n\tjr nz,hi\n\tld b,#8\n\txor a\n"
	              "lo:\n\tld (hl+),a\n\tdec b\n\tjr nz,lo\n"
	              "\tld a,#0x%02x\n\tldh (0x11),a\n\tld a,#0xf0\n\tldh (0x12),a\n"
	              "\tld a,#0x%02x\n\tldh (0x13),a\n\tld a,#0x%02x\n\tldh (0x14),a\n"
	              "\tld a,#0x80\n\tldh (0x1a),a\n\tld a,#0x20\n\tldh (0x1c),a\n"
	              "\tld a,#0x%02x\n\tldh (0x1d),a\n\tld a,#0x%02x\n\tldh (0x1e),a\n"
	              "idle:\n\tjr idle\n",
	              d << 6, x & 0xff, 0x80 | (x >> 8), y & 0xff, 0x80 | (y >> 8));
	return text;
}

// The WAV that drux records of a cartridge at 48 kHz, as interleaved
// left/right samples.
std::vector<int16_t> record_wav(const temp_dir &dir, const std::string &source, int seconds)
{
	asm_outcome code = asm_assemble(ASM_LR35902, source, 0x100);
	EXPECT_EQ(code.status, asm_status::ok) << code.message;
	dir.write("tone.gb", as_string(make_cart(code.program.bytes, {})));
	std::remove((dir / "out.wav").c_str());
	const std::string command = std::string("cd '") + dir.path() + "' && '" DRUX_PROGRAM "' gameboy -rompath roms "
	                            "-cart tone.gb -video none -nothrottle -seconds_to_run " + std::to_string(seconds) +
	                            " -samplerate 48000 -wavwrite out.wav -nvram_directory nv -snapshot_directory snap "
	                            "-cfg_directory cfg >/dev/null 2>&1";
	EXPECT_EQ(std::system(command.c_str()), 0);
	return sys_wav_samples(dir.read("out.wav"));
}

// The frequency of one side, from its first and last rising edges through
// zero over the last two seconds.
double side_frequency(const std::vector<int16_t> &samples, int side)
{
	const size_t frames = samples.size() / 2;
	if (frames < 2 * 48000u + 1)
		return 0;
	size_t first = 0, last = 0, edges = 0;
	for (size_t i = frames - 2 * 48000; i < frames; i++)
		if (samples[(i - 1) * 2 + side] <= 0 && samples[i * 2 + side] > 0)
		{
			if (edges++ == 0)
				first = i;
			last = i;
		}
	return edges < 2 ? 0 : double(edges - 1) * 48000.0 / double(last - first);
}

TEST_F(gb_test, ChannelsSoundAtTheirFrequenciesOnTheirSides)
{
	// square 131,072 / (2048 - x) Hz, wave 65,536 / (2048 - y) Hz, within
	// 0.2 %; the square high for 1/8, 1/4, 1/2 or 3/4 of its period
	const struct { unsigned x, y, duty; double high; } cases[] = {
		{ 1000, 1000, 0, 0.125 }, { 1750, 1792, 2, 0.5 }, { 2000, 2000, 3, 0.75 }, { 2020, 1900, 1, 0.25 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.x * 10000 + c.y);
		const std::vector<int16_t> samples = record_wav(dir, tone_source(c.x, c.y, c.duty), 3);
		ASSERT_GT(samples.size() / 2, 2 * 48000u);
		const double square_hz = 131072.0 / (2048 - c.x), wave_hz = 65536.0 / (2048 - c.y);
		EXPECT_NEAR(side_frequency(samples, 1), square_hz, square_hz * 0.002);
		EXPECT_NEAR(side_frequency(samples, 0), wave_hz, wave_hz * 0.002);
		size_t high = 0;
		for (size_t i = samples.size() / 2 - 48000; i < samples.size() / 2; i++)
			high += samples[i * 2 + 1] > 0;
		EXPECT_NEAR(high / 48000.0, c.high, 0.01);
	}
}

// A state file whose sound channels hold a zero period, a negative
// position, an 18-bit frequency and out-of-range duty and wave step loads,
// and the machine plays on: the periods come again from the registers.
TEST_F(gb_test, ASoundStateWithBadChannelFieldsLoadsAndPlays)
{
	asm_outcome tone = asm_assemble(ASM_LR35902, tone_source(2000, 2000), 0x100);
	ASSERT_EQ(tone.status, asm_status::ok) << tone.message;
	auto gb = boot("gameboy", make_cart(tone.program.bytes, {}));
	gb->run_cycles(70224 * 10);
	running_machine *machine = gb->get();
	int channels = 0;
	for (int i = 0; i < state_save_get_reg_count(machine); i++)
	{
		void *data = nullptr;
		uint32_t size = 0, count = 0;
		const std::string key = state_get_indexed_entry(machine, i, &data, &size, &count);
		if (key.find("snd") == std::string::npos || key.find("snd_regs") != std::string::npos)
			continue;
		// on, length, pos, period, count, mode, duty, ..., frequency (12), ..., offset (18)
		ASSERT_GE(size_t(size) * count, 19 * sizeof(int32_t)) << key;
		int32_t *fields = static_cast<int32_t *>(data);
		fields[2] = -5;
		fields[3] = 0;
		fields[6] = 7;
		fields[12] = 0x12345;
		fields[18] = 99;
		channels++;
	}
	EXPECT_EQ(channels, 4);
	file_error openerr = FILERR_NONE;
	ASSERT_EQ(state_save_file(machine, "state_directory", "bad.sta", &openerr), STATERR_NONE);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "bad.sta", FOPEN_READ, &file), FILERR_NONE);
	ASSERT_EQ(state_read_file(machine, file), STATERR_NONE);
	voxa_file_close(file);
	gb->run_cycles(70224 * 10);
	EXPECT_EQ(rd(*gb, 0xff26) & 0x05, 0x05) << "the square and wave channels still on";
}

std::string channel_source(int channel, uint8_t nr51, uint8_t nr43 = 0x08);

// A state whose noise position is past the noise period (at the top of its
// range, where the next sample's count overflowed and the noise stood still
// for 2^31 samples) loads, and the noise steps on from the start of its
// period.
TEST_F(gb_test, ALoadedNoisePositionPastItsPeriodStepsOn)
{
	asm_outcome noise = asm_assemble(ASM_LR35902, channel_source(3, 0x80, 0x08), 0x100);
	ASSERT_EQ(noise.status, asm_status::ok) << noise.message;
	auto gb = boot("gameboy", make_cart(noise.program.bytes, {}));
	gb->run_cycles(70224 * 10);
	running_machine *machine = gb->get();
	uint8_t *channel = nullptr;
	for (int i = 0; i < state_save_get_reg_count(machine); i++)
	{
		void *data = nullptr;
		const std::string key = state_get_indexed_entry(machine, i, &data, nullptr, nullptr);
		if (key.size() > 6 && key.compare(key.size() - 6, 6, "/3/snd") == 0)
			channel = static_cast<uint8_t *>(data);
	}
	ASSERT_NE(channel, nullptr);
	const int32_t past = INT32_MAX;
	std::memcpy(channel + 2 * sizeof(int32_t), &past, sizeof(past));   // pos
	file_error openerr = FILERR_NONE;
	ASSERT_EQ(state_save_file(machine, "state_directory", "noise.sta", &openerr), STATERR_NONE);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "noise.sta", FOPEN_READ, &file), FILERR_NONE);
	ASSERT_EQ(state_read_file(machine, file), STATERR_NONE) << state_refusal(machine);
	voxa_file_close(file);
	// the generator's state (after on .. ply, 20 words)
	uint16_t lfsr_before = 0, lfsr_after = 0;
	std::memcpy(&lfsr_before, channel + 20 * sizeof(int32_t), sizeof(uint16_t));
	gb->run_cycles(70224 * 10);
	std::memcpy(&lfsr_after, channel + 20 * sizeof(int32_t), sizeof(uint16_t));
	EXPECT_NE(lfsr_after, lfsr_before) << "the noise steps";
	EXPECT_EQ(rd(*gb, 0xff26) & 0x08, 0x08) << "the noise channel still on";
}

// One channel sounding with the routing given, steady (no envelope, no
// length); the wave channel plays half high, half low.
std::string channel_source(int channel, uint8_t nr51, uint8_t nr43)
{
	static const char *const start[4] = {
		"\tld a,#0x80\n\tldh (0x11),a\n\tld a,#0xf0\n\tldh (0x12),a\n"
		"\txor a\n\tldh (0x13),a\n\tld a,#0x87\n\tldh (0x14),a\n",
		"\tld a,#0x80\n\tldh (0x16),a\n\tld a,#0xf0\n\tldh (0x17),a\n"
		"\txor a\n\tldh (0x18),a\n\tld a,#0x87\n\tldh (0x19),a\n",
		"\tld hl,#0xff30\n\tld b,#8\n\tld a,#0xff\nhi:\n\tld (hl+),a\n\tdec b\n\tjr nz,hi\n\tld b,#8\n\txor a\n"
		"lo:\n\tld (hl+),a\n\tdec b\n\tjr nz,lo\n"
		"\tld a,#0x80\n\tldh (0x1a),a\n\tld a,#0x20\n\tldh (0x1c),a\n"
		"\txor a\n\tldh (0x1d),a\n\tld a,#0x87\n\tldh (0x1e),a\n",
		"\tld a,#0xf0\n\tldh (0x21),a\n\tld a,#0x%02x\n\tldh (0x22),a\n\tld a,#0x80\n\tldh (0x23),a\n",
	};
	char text[512];
	std::snprintf(text, sizeof(text), start[channel], nr43);
	char head[128];
	std::snprintf(head, sizeof(head),
	              "\tld a,#0x80\n\tldh (0x26),a\n\tld a,#0x77\n\tldh (0x24),a\n\tld a,#0x%02x\n\tldh (0x25),a\n", nr51);
	return std::string("\tnop\n\tjp 0x150\n\t.org 0x150\n") + head + text + "idle:\n\tjr idle\n";
}

TEST_F(gb_test, EachChannelGoesToTheSideNr51Gives)
{
	for (int channel = 0; channel < 4; channel++)
		for (int side = 0; side < 2; side++)
		{
			SCOPED_TRACE(channel * 10 + side);
			// side 0 left, 1 right; NR51: bits 4-7 the left output, bits 0-3 the right
			const uint8_t nr51 = uint8_t(1 << (channel + 4 * (1 - side)));
			const std::vector<int16_t> samples = record_wav(dir, channel_source(channel, nr51), 1);
			ASSERT_GT(samples.size(), 2 * 24000u);
			int moves[2] = {};
			for (size_t i = samples.size() / 2 - 24000; i + 1 < samples.size() / 2; i++)
				for (int s = 0; s < 2; s++)
					moves[s] += samples[i * 2 + s] != samples[(i + 1) * 2 + s];
			EXPECT_GT(moves[side], 100) << "the routed side sounds";
			EXPECT_EQ(moves[1 - side], 0) << "the other side is silent";
		}
}

// The shortest shift at which the left side repeats over 4,000 samples.
int left_period(const std::vector<int16_t> &samples)
{
	const size_t frames = samples.size() / 2, from = frames / 2;
	for (int p = 1; p < 4000 && from + p + 4000 < frames; p++)
	{
		bool same = true;
		for (size_t i = from; same && i < from + 4000; i++)
			same = samples[i * 2] == samples[(i + p) * 2];
		if (same)
			return p;
	}
	return 0;
}

TEST_F(gb_test, SevenBitNoiseRepeatsEvery127Steps)
{
	// NR43 0x08: 7-bit noise, one step a sample at 48 kHz; 0x00, the 15-bit
	// generator, does not repeat that soon
	EXPECT_EQ(left_period(record_wav(dir, channel_source(3, 0x80, 0x08), 1)), 127);
	EXPECT_EQ(left_period(record_wav(dir, channel_source(3, 0x80, 0x00), 1)), 0);
}

TEST_F(gb_test, SlowestNoiseSettingsStepOnlyAFewTimesASecond)
{
	// NR43 0xf6 and 0xf7: shift 15 with divisors 6 and 7, a period of about
	// 36,000 and 42,000 samples at 48 kHz (over 2^31 in 16.16)
	for (const unsigned nr43 : { 0xf6u, 0xf7u })
	{
		SCOPED_TRACE(nr43);
		const std::vector<int16_t> samples = record_wav(dir, channel_source(3, 0x80, uint8_t(nr43)), 1);
		ASSERT_GT(samples.size(), 2 * 24000u);
		int moves = 0;
		for (size_t i = 0; i + 1 < samples.size() / 2; i++)
			moves += samples[i * 2] != samples[(i + 1) * 2];
		EXPECT_LE(moves, 6);
	}
}

// The runner: the bytes a cartridge shifts out through SB/SC, its verdict as
// the exit code, and the last frame as a PNG.
std::string serial_source(const std::string &text)
{
	std::string source = "\tnop\n\tjp 0x150\n\t.org 0x150\n";
	char line[96];
	for (char c : text)
	{
		std::snprintf(line, sizeof(line), "\tld a,#0x%02x\n\tldh (0x01),a\n\tld a,#0x81\n\tldh (0x02),a\n",
		              unsigned(uint8_t(c)));
		source += line;
	}
	return source + "idle:\n\tjr idle\n";
}

TEST_F(gb_test, RunnerEndsOnTheSerialVerdictAndWritesTheFrame)
{
	const struct
	{
		const char *text;
		int status;
	} cases[] = { { "Passed", 0 }, { "Failed", 1 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.text);
		asm_outcome code = asm_assemble(ASM_LR35902, serial_source(c.text), 0x100);
		ASSERT_EQ(code.status, asm_status::ok) << code.message;
		dir.write("serial.gb", as_string(make_cart(code.program.bytes, {})));
		std::remove((dir / "frame.png").c_str());
		const std::string command = std::string("cd '") + dir.path() + "' && '" GBRUN_PATH
		                            "' -rompath roms -png frame.png serial.gb > out.txt 2>&1";
		const int status = std::system(command.c_str());
		ASSERT_TRUE(WIFEXITED(status));
		const std::string out = dir.read("out.txt");
		EXPECT_EQ(WEXITSTATUS(status), c.status) << out;
		EXPECT_NE(out.find(c.text), std::string::npos) << out;
		EXPECT_EQ(dir.read("frame.png").substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
	}
}

} // namespace

namespace {

/* ----- the Super Game Boy command port ----- */

// One packet through the select lines: start pulse, 128 bits, stop bit.
void send_packet(sys_machine &gb, std::vector<uint8_t> bytes)
{
	bytes.resize(16, 0);
	wr(gb, 0xff00, 0x00);
	wr(gb, 0xff00, 0x30);
	for (uint8_t byte : bytes)
		for (int bit = 0; bit < 8; bit++)
		{
			wr(gb, 0xff00, (byte >> bit) & 1 ? 0x10 : 0x20);
			wr(gb, 0xff00, 0x30);
		}
	wr(gb, 0xff00, 0x20);
	wr(gb, 0xff00, 0x30);
}

TEST_F(gb_test, SuperGameBoyPackets)
{
	auto gb = boot("supergb", idle_cart());
	send_packet(*gb, { 0x00 << 3 | 1, 0xff, 0x7f, 0x1f, 0x00, 0xe0, 0x03, 0x00, 0x7c, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33 });
	const uint16_t pal0[4] = { 0x7fff, 0x001f, 0x03e0, 0x7c00 }, pal1[4] = { 0x7fff, 0x1111, 0x2222, 0x3333 };
	for (int c = 0; c < 4; c++)
	{
		EXPECT_EQ(sgb_pal[c], pal0[c]) << c;
		EXPECT_EQ(sgb_pal[4 + c], pal1[c]) << c;
	}
	EXPECT_EQ(sgb_pal[8], 0x0000) << "palette 2 keeps colour 0";

	send_packet(*gb, { 0x06 << 3 | 1, 0x5b, 9 });
	for (int y = 0; y < 18; y++)
		EXPECT_EQ(sgb_pal_map[3 * 18 + y], y < 9 ? 2 : y == 9 ? 1 : 3) << y;

	send_packet(*gb, { 0x05 << 3 | 1, 2, 0x85, 0x25 });
	EXPECT_EQ(sgb_pal_map[0 * 18 + 5], 0);
	EXPECT_EQ(sgb_pal_map[5 * 18 + 0], 1);

	// the idle write that ends the packet reads player 2 already
	send_packet(*gb, { 0x11 << 3 | 1, 1 });
	EXPECT_EQ(rd(*gb, 0xff00), 0x3e);
	for (int i = 0; i < 4; i++)
	{
		wr(*gb, 0xff00, 0x30);
		EXPECT_EQ(rd(*gb, 0xff00), i % 2 == 0 ? 0x3f : 0x3e) << i;
	}
	send_packet(*gb, { 0x11 << 3 | 1, 0 });
	wr(*gb, 0xff00, 0x30);
	EXPECT_EQ(rd(*gb, 0xff00), 0x3f);
}

TEST_F(gb_test, SuperGameBoyHostilePacketsStayInTheirStores)
{
	auto gb = boot("supergb", idle_cart());
	// clang-format off
	const std::vector<std::vector<uint8_t>> packets = {
		{ 0x04 << 3 | 1, 2, 0x01, 0x03, 200, 250, 255, 255, 0x01, 0x02, 17, 19, 255, 255 },   // ATTR_BLK
		{ 0x05 << 3 | 1, 200, 0x9f, 0x1f, 0xff, 0x7f },                                       // ATTR_LIN
		{ 0x06 << 3 | 1, 0x7f, 250 },                                                          // ATTR_DIV
		{ 0x07 << 3 | 7, 250, 250, 0xff, 0xff, 0, 0xe4 },                                      // ATTR_CHR, 7 packets
		{ 0x0a << 3 | 1, 0xff, 0xff, 0x00, 0x02, 0xff, 0x7f, 0x34, 0x12, 0xff },               // PAL_SET
		{ 0x16 << 3 | 1, 0xff },                                                               // ATTR_SET
		{ 0x00 << 3 | 0, 1, 2, 3 },                                                            // count 0
	};
	// clang-format on
	for (const auto &packet : packets)
	{
		send_packet(*gb, packet);
		if ((packet[0] & 7) == 7)
			for (int i = 0; i < 6; i++)
				send_packet(*gb, std::vector<uint8_t>(16, 0xe4));
	}
	// two commands of seven packets (code 0x1F, nothing to do)
	for (int i = 0; i < 14; i++)
		send_packet(*gb, std::vector<uint8_t>(16, 0xff));
	for (int i = 0; i < 360; i++)
		EXPECT_LE(sgb_pal_map[i], 3) << i;
	// the port still takes a command
	send_packet(*gb, { 0x06 << 3 | 1, 0x40 | 0x15, 9 });
	EXPECT_EQ(sgb_pal_map[0], 1);
}

// The colours are 15 bits, pens of the 32768: bit 15 of a packet's or a
// transfer's word is dropped.
TEST_F(gb_test, SuperGameBoyColoursAreFifteenBits)
{
	auto gb = boot("supergb", idle_cart());
	std::memset(gb_get_vram_ptr() + 0x800, 0xff, 0x1000);
	send_packet(*gb, { 0x00 << 3 | 1, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
	                   0xff });                                  // PAL01
	send_packet(*gb, { 0x0b << 3 | 1 });                         // PAL_TRN
	send_packet(*gb, { 0x0a << 3 | 1, 0, 0, 1, 0, 2, 0, 3, 0 });  // PAL_SET
	send_packet(*gb, { 0x14 << 3 | 1 });                         // PCT_TRN
	for (int i = 0; i < 128; i++)
		EXPECT_LE(sgb_pal[i], 0x7fff) << i;
	EXPECT_EQ(sgb_pal[5], 0x7fff);
	EXPECT_EQ(sgb_pal[64], 0x7fff);
}

TEST_F(gb_test, SuperGameBoyBorderAndMask)
{
	auto gb = boot("supergb", idle_cart());
	gb->run_cycles(70224);
	run_to_line(*gb, 144);
	// tile 1 of colour 5 everywhere, the whole map on it with palette 4 (base 64)
	uint8_t *vram = gb_lcd.vram;
	std::memset(vram + 0x800, 0, 0x1000);
	for (int r = 0; r < 8; r++)
	{
		vram[0x800 + 32 + 2 * r] = 0xff;
		vram[0x800 + 32 + 16 + 2 * r] = 0xff;
	}
	send_packet(*gb, { 0x13 << 3 | 1, 0 });
	for (int i = 0; i < 1024; i++)
	{
		vram[0x800 + 2 * i] = 1;
		vram[0x800 + 2 * i + 1] = 4 << 2;
	}
	for (int i = 0; i < 64; i++)
	{
		vram[0x1000 + 2 * i] = uint8_t(i);
		vram[0x1000 + 2 * i + 1] = 0x40;
	}
	send_packet(*gb, { 0x14 << 3 | 1 });
	wr(*gb, 0xff40, 0x91);
	gb->run_cycles(70224 * 2);
	const bitmap_t *bitmap = gb->get()->generic.tmpbitmap;
	ASSERT_EQ(bitmap->width, 256);
	EXPECT_EQ(*bitmap_addr16(bitmap, 0, 0), 0x4000 | 5);
	EXPECT_EQ(*bitmap_addr16(bitmap, 100, 20), 0x4000 | 5);
	EXPECT_EQ(*bitmap_addr16(bitmap, 223, 255), 0x4000 | 5);
	EXPECT_EQ(*bitmap_addr16(bitmap, 100, 100), sgb_pal[0]) << "the picture, blank tiles";
	send_packet(*gb, { 0x17 << 3 | 1, 2 });
	gb->run_cycles(70224 * 2);
	EXPECT_EQ(*bitmap_addr16(bitmap, 100, 100), 0);
	EXPECT_EQ(*bitmap_addr16(bitmap, 100, 20), 0x4000 | 5) << "the border stays";
}

} // namespace

namespace {

TEST_F(gb_test, CoincidenceOnLineZeroComesInLine153)
{
	auto gb = boot("gameboy", idle_cart());
	gb->run_cycles(70224);
	wr(*gb, 0xff45, 0x00);
	wr(*gb, 0xff41, 0x40);
	gb->run_cycles(70224);
	const lcd_trace t = trace_lcd(*gb, 70224 / 4);
	size_t at153 = 0;
	while (at153 < t.ly.size() && t.ly[at153] != 153)
		at153++;
	ASSERT_LT(at153 + 4, t.ly.size());
	int raised = 0, after = 0;
	for (size_t i = 0; i < t.ly.size(); i++)
		if (t.iflags[i] & 2)
			(i > at153 && i <= at153 + 3 ? raised : after)++;
	EXPECT_EQ(raised, 1);
	EXPECT_EQ(after, 0);
}

TEST_F(gb_test, HblankDmaAndOneBankMegaDuck)
{
	struct { uint8_t hdma5; bool in_hblank; int bytes_now, bytes_after_two_lines; } cases[] = {
		{ 0x80, true, 16, 16 }, { 0x81, true, 16, 48 }, { 0x81, false, 0, 32 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.hdma5) * 2 + c.in_hblank);
		auto gb = boot("gbcolor", idle_cart());
		gb->run_cycles(70224);
		for (int i = 0; i < 64; i++)
			wr(*gb, 0xc000 + i, uint8_t(0x40 + i));
		wr(*gb, 0xff51, 0xc0);
		wr(*gb, 0xff52, 0x00);
		wr(*gb, 0xff53, 0x00);
		wr(*gb, 0xff54, 0x00);
		// to the H-blank of a visible line, or to its mode 3
		for (int i = 0; i < 70224 / 4; i++)
		{
			gb->run_cycles(4);
			if (gb_lcd.regs[0x04] > 10 && gb_lcd.regs[0x04] < 100 &&
			    (c.in_hblank ? gb_lcd.hdma_possible == 1 : gb_lcd.mode == 3))
				break;
		}
		wr(*gb, 0xff55, c.hdma5);
		auto copied = [&]() { int n = 0; while (n < 64 && gb_lcd.vram[n] == 0x40 + n) n++; return n; };
		EXPECT_EQ(copied(), c.bytes_now);
		gb->run_cycles(456 * 2);
		EXPECT_EQ(copied(), c.bytes_after_two_lines);
	}
	auto gb = boot("megaduck", std::vector<uint8_t>(0x4000, 0x00));
	EXPECT_EQ(rd(*gb, 0x4000), 0xff) << "an empty bank shows the placeholder";
}

} // namespace

namespace {

/* ----- LCD timing measured by cartridges ----- */

// The bytes a cartridge shifts out through SB/SC, caught as gbrun catches them.
std::string *serial_text;

void serial_capture_w(address_space *space, offs_t offset, uint8_t data)
{
	if (offset == 2 && (data & 0x81) == 0x81)
		serial_text->push_back(char(gb_get_state(space->machine)->io[1]));
	gb_io_w(space, offset, data);
}

// Exactly `cycles` (a multiple of 4, at least 36) of code: a BC loop of 28
// cycles a pass (24 for the last, 12 for the load) and NOPs for the rest.
std::string delay_code(int cycles)
{
	static int count;
	const std::string label = "delay" + std::to_string(count++);
	const int passes = (cycles - 8) / 28;
	std::string code = "\tld bc,#" + std::to_string(passes) + "\n" + label + ":\tdec bc\n\tld a,b\n\tor c\n\tjr nz," +
	                   label + "\n";
	for (int rest = cycles - 8 - 28 * passes; rest > 0; rest -= 4)
		code += "\tnop\n";
	return code;
}

// The shared routines: sync waits with interrupts off for the next
// vertical blank and clears IF; send shifts A out as two hex digits.
const char timing_routines[] =
	"idle:\n\tjr idle\n"
	"sync:\n\txor a\n\tldh (0x0f),a\n\thalt\n\tnop\n\txor a\n\tldh (0x0f),a\n\tret\n"
	"send:\n\tpush af\n\tswap a\n\tcall nibble\n\tpop af\n"
	"nibble:\n\tand #0x0f\n\tadd a,#0x30\n\tcp #0x3a\n\tjr c,1$\n\tadd a,#7\n"
	"1$:\tldh (0x01),a\n\tld a,#0x81\n\tldh (0x02),a\n\tret\n";

// Waits for line 144 and switches the LCD off, so that setup code may
// write OAM; the code given switches it back on.
const char lcd_off_source[] =
	"wait144:\n\tldh a,(0x44)\n\tcp #144\n\tjr nz,wait144\n\txor a\n\tldh (0x40),a\n";

// A cartridge that runs the setup, then for each delay waits for a
// vertical blank (and runs `then`), lets that many cycles pass, reads the
// register and sends it: one sample a frame.
std::string sampler_source(const std::string &setup, uint8_t reg, const std::vector<int> &delays,
                           const std::string &then = "")
{
	std::string source = "\tnop\n\tjp 0x150\n\t.org 0x150\n\tdi\n" + setup + "\tld a,#0x01\n\tldh (0xff),a\n";
	for (int d : delays)
		source += "\tcall sync\n" + then + delay_code(d) + "\tldh a,(0x" + "0123456789abcdef"[reg >> 4] +
		          "0123456789abcdef"[reg & 15] + ")\n\tcall send\n";
	return source + "\tjp idle\n" + timing_routines;
}

// The bytes sent, decoded from their hex digits.
std::vector<uint8_t> hex_bytes(const std::string &text)
{
	std::vector<uint8_t> bytes;
	for (size_t i = 0; i + 1 < text.size(); i += 2)
		bytes.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
	return bytes;
}

// The first sample index (cycles = 4 x index) at which the value turns to
// `to`, or -1.
int edge(const std::vector<uint8_t> &v, uint8_t to, uint8_t mask = 0xff)
{
	for (size_t i = 1; i < v.size(); i++)
		if ((v[i] & mask) == to && (v[i - 1] & mask) != to)
			return int(i);
	return -1;
}

class gb_timing_test : public gb_test
{
protected:
	// Runs the cartridge for the frames given and returns what it sent.
	// Sources that start with ".org 0x40" hold their interrupt vectors.
	std::string run_cart(const std::string &source, int frames, const char *system = "gameboy")
	{
		cart_spec spec;
		spec.from_zero = source.compare(0, 10, "\t.org 0x40") == 0;
		asm_outcome code = asm_assemble(ASM_LR35902, source, spec.from_zero ? 0 : 0x100);
		EXPECT_EQ(code.status, asm_status::ok) << code.message;
		std::string text;
		serial_text = &text;
		auto gb = boot(system, make_cart(code.program.bytes, spec), {}, [](test_machine &harness) {
			memory_install_handler8(device_get_space(harness.device("maincpu"), ADDRESS_SPACE_PROGRAM), 0xff00,
			                        0xff0f, 0, 0, nullptr, nullptr, serial_capture_w, "serial_capture_w", 0);
		});
		gb->run_cycles(uint64_t(frames) * 70224);
		serial_text = nullptr;
		return text;
	}

	// Samples of a register at 4-cycle steps from `first` after the sync; a
	// sample whose delay passes n vertical blanks takes n + 1 frames.
	std::vector<uint8_t> sample(const std::string &setup, uint8_t reg, int first, int count,
	                            const std::string &then = "", const char *system = "gameboy")
	{
		std::vector<int> delays;
		for (int i = 0; i < count; i++)
			delays.push_back(first + 4 * i);
		const int frames_each = (first + 4 * count) / 70224 + 3;
		const std::vector<uint8_t> values =
		    hex_bytes(run_cart(sampler_source(setup, reg, delays, then), frames_each * count + 8, system));
		EXPECT_EQ(values.size(), size_t(count));
		return values;
	}

	// Cycles from LY becoming 144 to the end of the sync, as the samples see it.
	int sync_offset(const std::string &setup = "", const char *system = "gameboy")
	{
		const int first = 70224 - 4 * 40;
		const int at144 = edge(sample(setup, 0x44, first, 40, "", system), 144);
		EXPECT_GE(at144, 1);
		return 70224 - (first + 4 * at144);
	}
};


// The vertical blank wakes the sync a few dozen cycles after LY became 144;
// each window of samples below starts well before the edge it looks for.
constexpr int frame = 70224, line = 456, window = 40;

TEST_F(gb_timing_test, LinesAndFrameTimedFromTheVerticalBlank)
{
	const int before_vblank = frame - 4 * window;
	const std::vector<uint8_t> ly_end = sample("", 0x44, before_vblank, window);
	const std::vector<uint8_t> if_end = sample("", 0x0f, before_vblank, window);
	const int at144 = edge(ly_end, 144), vblank = edge(if_end, 0x01, 0x01);
	ASSERT_GE(at144, 0);
	EXPECT_EQ(ly_end[at144 - 1], 143);
	EXPECT_EQ((vblank - at144) * 4, 4) << "VBLANK 4 cycles after LY becomes 144";

	// From here the delays count from the sync, which comes `sync` cycles
	// after LY became 144; each window starts 8 samples before its edge.
	const int sync = frame - (before_vblank + 4 * at144);
	auto window_at = [&](int cycles_after_144) { return cycles_after_144 - sync - 4 * 8; };
	const std::vector<uint8_t> wrap = sample("", 0x44, window_at(9 * line), 16);
	EXPECT_EQ(edge(wrap, 153), 8) << "line 153 nine lines after 144";
	EXPECT_EQ(wrap[7], 152);
	EXPECT_EQ(wrap[9], 0) << "153 for 4 cycles only";
	EXPECT_EQ(wrap[15], 0);
	EXPECT_EQ(edge(sample("", 0x44, window_at(2 * frame), 16), 144), 8) << "70,224 cycles a frame";
	// Timed by DIV: reset one vertical blank before the sync, it reads 275
	// from 70,400 cycles on; the reset comes 4 + 12 cycles after its sync
	// returns, the read 12 cycles after the delay.
	const std::vector<uint8_t> div = sample("", 0x04, 180 - 4 * 8, 16, "\txor a\n\tldh (0x04),a\n\tcall sync\n");
	EXPECT_EQ(div[7], 274 & 0xff);
	EXPECT_EQ(edge(div, 275 & 0xff), 8) << "70,224 cycles a frame, by DIV";
	// lines 144-153 and 0-19 before LY 20, then one line more
	EXPECT_EQ(edge(sample("", 0x44, window_at(30 * line), 16), 20), 8);
	EXPECT_EQ(edge(sample("", 0x44, window_at(31 * line), 16), 21), 8) << "456 cycles a line";
}

// On the Color, line 153 compares LY with LYC before LY becomes 0 and
// clears the coincidence bit after it: LYC = 153 never shows there.
TEST_F(gb_timing_test, ColorCoincidenceClearsWhenLyBecomesZero)
{
	const std::string setup = "\tld a,#153\n\tldh (0x45),a\n";
	const int first = 9 * line - sync_offset(setup, "gbcolor") - 4 * 16;
	const std::vector<uint8_t> ly = sample(setup, 0x44, first, 32, "", "gbcolor");
	const std::vector<uint8_t> stat = sample(setup, 0x41, first, 32, "", "gbcolor");
	ASSERT_GE(edge(ly, 0), 1) << "the window holds the end of line 153";
	for (size_t i = 0; i < stat.size(); i++)
		EXPECT_EQ(stat[i] & 4, 0) << "sample " << i << ", LY " << int(ly[i]);
}

// An LYC write compares with LY whether the LCD is on or off.
TEST_F(gb_timing_test, LycWritesCompareWithTheLcdOff)
{
	const std::string source = std::string("\tnop\n\tjp 0x150\n\t.org 0x150\n\tdi\n") + lcd_off_source +
	                           "\tld a,#5\n\tldh (0x45),a\n\tldh a,(0x41)\n\tcall send\n"
	                           "\txor a\n\tldh (0x45),a\n\tldh a,(0x41)\n\tcall send\n"
	                           "\tld a,#7\n\tldh (0x45),a\n\tldh a,(0x41)\n\tcall send\n\tjp idle\n" +
	                           timing_routines;
	for (const char *system : { "gameboy", "gbcolor" })
	{
		SCOPED_TRACE(system);
		const std::vector<uint8_t> stat = hex_bytes(run_cart(source, 3, system));
		ASSERT_EQ(stat.size(), 3u);
		EXPECT_EQ(stat[0] & 4, 0) << "LY 0 (the LCD is off), LYC 5";
		EXPECT_EQ(stat[1] & 4, 4) << "LYC 0";
		EXPECT_EQ(stat[2] & 4, 0) << "LYC 7";
	}
}

// OAM with `count` sprites on line 100 and the rest off the screen, SCX,
// then the LCD on with sprites.
std::string mode3_setup(int count, int scx)
{
	std::string setup = std::string(lcd_off_source) + "\tld hl,#0xfe00\n";
	for (int i = 0; i < 40; i++)
		setup += "\tld a,#" + std::to_string(i < count ? 16 + 100 : 0) + "\n\tld (hl+),a\n\tld a,#" +
		         std::to_string(8 + 8 * i) + "\n\tld (hl+),a\n\txor a\n\tld (hl+),a\n\tld (hl+),a\n";
	return setup + "\tld a,#" + std::to_string(scx) + "\n\tldh (0x43),a\n\tld a,#0x93\n\tldh (0x40),a\n";
}

TEST_F(gb_timing_test, ModeThreeTimedByStat)
{
	// STAT shows mode 3 for 4 cycles past its end: the mode 0 interrupt
	// check comes 4 cycles before STAT changes (168 + 4, 276 + 4, ...)
	struct { int sprites, scx, cycles; } cases[] = { { 0, 0, 168 }, { 10, 0, 276 }, { 0, 4, 172 }, { 11, 4, 280 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.sprites * 100 + c.scx);
		const std::string setup = mode3_setup(c.sprites, c.scx);
		// line 100 starts 10 + 100 lines after LY 144; STAT over the whole line
		const std::vector<uint8_t> stat = sample(setup, 0x41, 110 * line - sync_offset(setup), line / 4);
		int mode[4] = {};
		for (uint8_t v : stat)
			mode[v & 3]++;
		EXPECT_EQ(mode[3] * 4, c.cycles + 4);
		EXPECT_EQ(mode[2] * 4, 80);
		EXPECT_EQ(mode[1], 0);
	}
}

// Counts the LCD status interrupts of each line (by the LY its handler
// reads) from one vertical blank to the next, and sends the 154 counts.
std::string stat_counter_source(uint8_t stat, uint8_t lyc)
{
	char head[160];
	std::snprintf(head, sizeof(head), "\tdi\n\tld a,#0x%02x\n\tldh (0x45),a\n\tld a,#0x%02x\n\tldh (0x41),a\n", lyc,
	              stat);
	return std::string("\t.org 0x40\n\tjp vblank\n\t.org 0x48\n\tjp lcdstat\n"
	                   "\t.org 0x100\n\tnop\n\tjp 0x150\n\t.org 0x150\n") +
	       head +
	       "\txor a\n\tldh (0x80),a\n\tld a,#0x03\n\tldh (0xff),a\n\txor a\n\tldh (0x0f),a\n\tei\n"
	       "w1:\n\tldh a,(0x80)\n\tcp #1\n\tjr c,w1\n"
	       "\tld hl,#0xc000\n\tld b,#154\n\txor a\n"
	       "clear:\n\tld (hl+),a\n\tdec b\n\tjr nz,clear\n"
	       "w2:\n\tldh a,(0x80)\n\tcp #2\n\tjr c,w2\n\tdi\n"
	       "\tld hl,#0xc000\n\tld b,#154\n"
	       "out:\n\tld a,(hl+)\n\tcall send\n\tdec b\n\tjr nz,out\n\tldh a,(0x81)\n\tcall send\n\tjp idle\n"
	       "vblank:\n\tpush af\n\tldh a,(0x80)\n\tinc a\n\tldh (0x80),a\n\tpop af\n\treti\n"
	       // the last handler's mode bits go to 0xFF81
	       "lcdstat:\n\tpush af\n\tpush hl\n\tldh a,(0x41)\n\tand #3\n\tldh (0x81),a\n"
	       "\tldh a,(0x44)\n\tld l,a\n\tld h,#0xc0\n\tinc (hl)\n\tpop hl\n\tpop af\n\treti\n" +
	       timing_routines;
}

TEST_F(gb_timing_test, StatInterruptsCountedByTheirHandler)
{
	for (uint8_t stat : { uint8_t(0x08), uint8_t(0x20) })
	{
		SCOPED_TRACE(int(stat));
		const std::vector<uint8_t> counts = hex_bytes(run_cart(stat_counter_source(stat, 0xff), 4));
		ASSERT_EQ(counts.size(), 155u);
		for (int ly = 0; ly < 154; ly++)
			EXPECT_EQ(counts[ly], ly < 144 ? 1 : 0) << "line " << ly;
	}
	// LYC = 0: one interrupt a frame, in line 153 (mode 1) where LY reads 0
	const std::vector<uint8_t> counts = hex_bytes(run_cart(stat_counter_source(0x40, 0x00), 4));
	ASSERT_EQ(counts.size(), 155u);
	for (int ly = 0; ly < 154; ly++)
		EXPECT_EQ(counts[ly], ly == 0 ? 1 : 0) << "line " << ly;
	EXPECT_EQ(counts[154], 1) << "raised in V-blank";
}

/* ----- the renderers, from a cartridge ----- */

// A picture cartridge: VRAM (both banks), OAM and the Color's palettes as
// data, copied in with the LCD off; then every frame, on line 60, SCX is
// written once mode 3 is under way, and set back in the vertical blank.
struct picture_data
{
	std::vector<uint8_t> vram, oam;
	uint16_t bg_pal[32], obj_pal[32];
	uint8_t regs[0x0c];   // LCDC ... WX as at 0xFF40
	uint8_t split_scx;
};

constexpr int picture_split_line = 60;

std::string picture_source(const picture_data &d, int delay)
{
	char regs[512];
	std::snprintf(regs, sizeof(regs),
	              "\tld a,#0x%02x\n\tldh (0x47),a\n\tld a,#0x%02x\n\tldh (0x48),a\n\tld a,#0x%02x\n\tldh (0x49),a\n"
	              "\tld a,#0x%02x\n\tldh (0x42),a\n\tld a,#0x%02x\n\tldh (0x43),a\n\tld a,#0x%02x\n\tldh (0x4a),a\n"
	              "\tld a,#0x%02x\n\tldh (0x4b),a\n\tld a,#%d\n\tldh (0x45),a\n\tld a,#0x40\n\tldh (0x41),a\n"
	              "\tld a,#0x%02x\n\tldh (0x40),a\n",
	              d.regs[7], d.regs[8], d.regs[9], d.regs[2], d.regs[3], d.regs[10], d.regs[11], picture_split_line,
	              d.regs[0]);
	char loop[256];
	std::snprintf(loop, sizeof(loop),
	              "\tld a,#0x%02x\n\tldh (0x43),a\n\tld a,#0x01\n\tldh (0xff),a\n"
	              "\txor a\n\tldh (0x0f),a\n\thalt\n\tnop\n"
	              "\tld a,#0x%02x\n\tldh (0x43),a\n\tjr frame\n",
	              d.split_scx, d.regs[3]);
	return std::string("\tnop\n\tjp 0x150\n\t.org 0x150\n\tdi\n") + lcd_off_source +
	       // bank 1 first: the monochrome models have no VBK and keep bank 0's copy
	       "\tld a,#1\n\tldh (0x4f),a\n\tld hl,#0x6000\n\tld de,#0x8000\n\tld bc,#0x2000\n\tcall copy\n"
	       "\txor a\n\tldh (0x4f),a\n"
	       "\tld hl,#0x4000\n\tld de,#0x8000\n\tld bc,#0x2000\n\tcall copy\n"
	       "\tld hl,#0x3000\n\tld de,#0xfe00\n\tld bc,#160\n\tcall copy\n"
	       "\tld a,#0x80\n\tldh (0x68),a\n\tld hl,#0x3100\n\tld b,#64\n"
	       "bgpal:\n\tld a,(hl+)\n\tldh (0x69),a\n\tdec b\n\tjr nz,bgpal\n"
	       "\tld a,#0x80\n\tldh (0x6a),a\n\tld b,#64\n"
	       "objpal:\n\tld a,(hl+)\n\tldh (0x6b),a\n\tdec b\n\tjr nz,objpal\n" +
	       regs +
	       // the LY=LYC interrupt of line 60 wakes the HALT
	       "frame:\n\tld a,#0x02\n\tldh (0xff),a\n\txor a\n\tldh (0x0f),a\n\thalt\n\tnop\n" + delay_code(delay) + loop +
	       "copy:\n\tld a,(hl+)\n\tld (de),a\n\tinc de\n\tdec bc\n\tld a,b\n\tor c\n\tjr nz,copy\n\tret\n";
}

// The cartridge image: the code, OAM at 0x3000, the palettes at 0x3100,
// VRAM bank 0 at 0x4000 and bank 1 at 0x6000.
std::vector<uint8_t> picture_cart(const std::vector<uint8_t> &code, const picture_data &d)
{
	std::vector<uint8_t> blob(code);
	blob.resize(0x3000 - 0x100, 0);
	blob.insert(blob.end(), d.oam.begin(), d.oam.end());
	blob.resize(0x3100 - 0x100, 0);
	for (const uint16_t *pal : { d.bg_pal, d.obj_pal })
		for (int i = 0; i < 32; i++)
		{
			blob.push_back(uint8_t(pal[i]));
			blob.push_back(uint8_t(pal[i] >> 8));
		}
	blob.resize(0x4000 - 0x100, 0);
	blob.insert(blob.end(), d.vram.begin(), d.vram.end());
	cart_spec spec;
	spec.fill_banks = false;
	return make_cart(blob, spec);
}

// Random tiles, maps and attributes; eleven sprites on lines 20-35, the
// rest anywhere but near line 60 (so that its mode 3 has no sprite time),
// overlapping, flipped and behind the background by their random attributes.
picture_data make_picture()
{
	picture_data d;
	uint32_t seed = 2024;
	auto next = [&]() { seed = seed * 1103515245u + 12345u; return uint8_t(seed >> 16); };
	d.vram.resize(0x4000);
	for (uint8_t &b : d.vram)
		b = next();
	for (int i = 0; i < 40; i++)
	{
		uint8_t y = uint8_t(16 + 20), x = uint8_t(8 + 13 * i);
		if (i >= 11)
			do
				y = uint8_t(next() % 168), x = uint8_t(next() % 176);
			while (y > 16 + picture_split_line - 16 && y <= 16 + picture_split_line);
		d.oam.insert(d.oam.end(), { y, x, next(), next() });
	}
	for (int i = 0; i < 32; i++)
	{
		d.bg_pal[i] = uint16_t((next() << 8 | next()) & 0x7fff);
		d.obj_pal[i] = uint16_t((next() << 8 | next()) & 0x7fff);
	}
	const uint8_t regs[0x0c] = { 0xf7, 0, 37, 0x13, 0, 0, 0, 0xe4, 0xd2, 0x1b, 96, 7 };
	std::memcpy(d.regs, regs, sizeof(regs));
	d.split_scx = 0x5b;
	return d;
}

// The final frame of a run of the cartridge as drux writes it, as RGB.
std::vector<uint32_t> final_frame(const temp_dir &dir, const char *system)
{
	std::vector<uint32_t> rgb;
	corefile *file = nullptr;
	if (corefile_open((dir / ("snap/" + std::string(system) + "/final.png")).c_str(), FOPEN_READ, &file) != FILERR_NONE)
		return rgb;
	bitmap_t *bitmap = nullptr;
	if (png_read_bitmap(file, &bitmap) == PNGERR_NONE)
	{
		for (int y = 0; y < bitmap->height; y++)
			for (int x = 0; x < bitmap->width; x++)
				rgb.push_back(*bitmap_addr32(bitmap, y, x) & 0xffffff);
		bitmap_destroy(bitmap);
	}
	corefile_close(file);
	return rgb;
}

TEST_F(gb_test, PictureCartridgeMatchesItsVramAndOam)
{
	const picture_data d = make_picture();
	static const uint32_t shades[4] = { 0xfffb87, 0xb1ae4e, 0x84804e, 0x4e4e4e };
	// The LY=LYC interrupt comes at the LY change and wakes the HALT at once;
	// mode 3 starts 4 + 80 cycles later and has drawn x - 8 pixels x cycles
	// into it. The SCX write lands 4 (the wake: the NOP fetched twice on the
	// monochrome models, 4 cycles charged on the Color) + 4 + 160 (the
	// delay) + 8 + 12 cycles after the LY change: pixels 0-95 keep the old SCX.
	const int delay = 160, split_x = 4 + 4 + delay + 8 + 12 - 84 - 8;
	const struct { const char *system; bool cgb; } cases[] = { { "gameboy", false }, { "gbcolor", true } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		asm_outcome code = asm_assemble(ASM_LR35902, picture_source(d, delay), 0x100);
		ASSERT_EQ(code.status, asm_status::ok) << code.message;
		dir.write("picture.gb", as_string(picture_cart(code.program.bytes, d)));
		const std::string command = std::string("cd '") + dir.path() + "' && '" DRUX_PROGRAM "' " + c.system +
		                            " -rompath roms -cart picture.gb -video none -nothrottle -seconds_to_run 1 "
		                            "-snapshot_directory snap -nvram_directory nv -cfg_directory cfg >/dev/null 2>&1";
		ASSERT_EQ(std::system(command.c_str()), 0);
		const std::vector<uint32_t> png = final_frame(dir, c.system);
		ASSERT_EQ(png.size(), 160u * 144u);
		frame_extras extras;
		extras.cgb = c.cgb;
		extras.bg_pal = d.bg_pal;
		extras.obj_pal = d.obj_pal;
		extras.split_line = picture_split_line;
		extras.split_x = split_x;
		extras.split_scx = d.split_scx;
		const std::vector<uint16_t> pens = reference_frame(d.regs, d.vram.data(), d.oam.data(), extras);
		int wrong = 0;
		for (int i = 0; i < 160 * 144; i++)
		{
			const uint32_t p = pens[i];
			const uint32_t want = c.cgb ? ((p & 0x1f) << 19) | (((p >> 5) & 0x1f) << 11) | (((p >> 10) & 0x1f) << 3)
			                            : shades[p];
			if (png[i] != want && wrong++ < 8)
				ADD_FAILURE() << "pixel (" << i % 160 << ", " << i / 160 << "): " << std::hex << png[i] << " not "
				              << want;
		}
		EXPECT_EQ(wrong, 0);
	}
}

} // namespace

namespace {

/* ----- instruction timing by the timer ----- */

// Instructions and their machine cycles (4 clocks each); each is timed four
// times in a row, so that TAC = 5 (a step every 4 machine cycles) counts its
// cycles exactly. Z is set when they start.
const struct
{
	const char *code;
	int cycles;
} timed_instructions[] = {
	{ "nop", 1 }, { "add a,#1", 2 }, { "ld b,(hl)", 2 }, { "ld (hl),#0", 3 }, { "inc (hl)", 3 },
	{ "inc bc", 2 }, { "ld a,(0xc000)", 4 }, { "ld (0xc000),a", 4 }, { "ld (0xc002),sp", 5 },
	{ "ldh a,(0x80)", 3 }, { "rlc (hl)", 4 }, { "bit 0,(hl)", 3 }, { "set 0,(hl)", 4 }, { "swap a", 2 },
	{ "add sp,#0", 4 }, { "push bc\n\tpop bc", 7 }, { "jr .+2", 3 }, { "jr nz,.+2", 2 }, { "jp .+3", 4 },
	{ "jp nz,.+3", 3 }, { "ret nz", 2 }, { "call just_ret", 10 }, { "call ret_if_z", 11 },
};

// Read-modify-writes of TIMA itself, after 0-3 NOPs: the read comes in the
// instruction's last cycle but one and the write in its last, so that a
// step of TIMA between them is lost (at 32 cycles from the divider's clear
// for INC and DEC after no NOP, at 48 for SWAP after three); what TIMA then
// holds, 12 cycles after the write.
const struct
{
	const char *code;
	uint8_t after[4];
} timed_writes[] = {
	{ "inc (hl)", { 0x01, 0x03, 0x03, 0x03 } },
	{ "dec (hl)", { 0xff, 0x01, 0x01, 0x01 } },
	{ "swap (hl)", { 0x11, 0x11, 0x11, 0x10 } },
};

// A CALL (24 cycles, one charge) begun at these divider counts, the timer
// on from 20: from 0xFFF0 on its charge passes the divider's wrap.
const uint16_t wrap_starts[] = { 0xffe8, 0xffec, 0xfff0, 0xfff4, 0xfff8 };

// TAC changed from 04h to 05h at these divider counts (the timer on from
// 20): TIMA steps at the write only where the line falls, bit 9 set and
// bit 3 clear (528), not where both are set (520); then 1 either way.
const uint16_t tac_changes[] = { 520, 528 };

// For each case: the timer stopped, TIMA cleared, the divider cleared (its
// timer bit falls with the timer off: no step), the timer on 20 cycles
// later, the code, TIMA read. Each instruction of the first table holds
// cycles + 1. The values go out as hex digits, then "Passed".
std::string instruction_timing_source()
{
	std::string source = "\tnop\n\tjp 0x150\n\t.org 0x150\n\tdi\n";
	auto timed = [&](const char *hl, const std::string &code, const char *tac = "0x05") {
		source += std::string("\tld hl,#") + hl + "\n\txor a\n\tldh (0x07),a\n\tldh (0x05),a\n\tldh (0x04),a\n"
		          "\tld a,#" + tac + "\n\tldh (0x07),a\n" + code + "\tldh a,(0x05)\n\tcall send\n";
	};
	for (const auto &t : timed_instructions)
	{
		std::string code;
		for (int i = 0; i < 4; i++)
			code += std::string("\t") + t.code + "\n";
		timed("0xc000", code);
	}
	for (const auto &t : timed_writes)
		for (int nops = 0; nops < 4; nops++)
		{
			std::string code;
			for (int i = 0; i < nops; i++)
				code += "\tnop\n";
			timed("0xff05", code + "\t" + t.code + "\n");
		}
	for (uint16_t start : wrap_starts)
		timed("0xc000", delay_code(start - 20) + "\tcall just_ret\n");
	for (uint16_t at : tac_changes)   // the write lands 20 cycles after the delay
		timed("0xc000", delay_code(at - 40) + "\tld a,#0x05\n\tldh (0x07),a\n", "0x04");
	source += "\tld hl,#verdict\nprint:\n\tld a,(hl+)\n\tor a\n\tjp z,idle\n\tcall byte\n\tjr print\n"
	          "just_ret:\n\tret\nret_if_z:\n\tret z\n"
	          "byte:\n\tldh (0x01),a\n\tld a,#0x81\n\tldh (0x02),a\n\tret\n"
	          "verdict:\n\t.db 10\n\t.ascii \"Passed\"\n\t.db 10, 0\n";
	return source + timing_routines;
}

// The line a runner printed before "Passed" (its log may come first).
std::string timed_values(const std::string &out)
{
	const size_t end = out.find("\nPassed\n");
	if (end == std::string::npos)
		return out;
	const size_t start = out.rfind('\n', end - 1);
	return out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

// All that a runner printed; it ends with the cartridge's verdict.
std::string runner_output(const std::string &command)
{
	int status = 0;
	const std::string out = outside_tool_output(command + " 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
	return out;
}

TEST_F(gb_test, InstructionsTimedByTheTimerMatchOnTheMachineAndTheBareCore)
{
	asm_outcome code = asm_assemble(ASM_LR35902, instruction_timing_source(), 0x100);
	ASSERT_EQ(code.status, asm_status::ok) << code.message;
	dir.write("timing.gb", as_string(make_cart(code.program.bytes, {})));
	const std::string cd = std::string("cd '") + dir.path() + "' && '";
	const std::string bare = runner_output(cd + LR35902RUN_PATH "' timing.gb");
	const std::string values = timed_values(bare);
	const std::vector<uint8_t> ticks = hex_bytes(values);
	const size_t count = sizeof(timed_instructions) / sizeof(timed_instructions[0]);
	const size_t writes = 4 * (sizeof(timed_writes) / sizeof(timed_writes[0]));
	const size_t wraps = sizeof(wrap_starts) / sizeof(wrap_starts[0]);
	const size_t tacs = sizeof(tac_changes) / sizeof(tac_changes[0]);
	ASSERT_EQ(ticks.size(), count + writes + wraps + tacs) << bare;
	for (size_t i = 0; i < count; i++)
		EXPECT_EQ(ticks[i], timed_instructions[i].cycles + 1) << timed_instructions[i].code;
	for (size_t i = count; i < count + writes; i++)
		EXPECT_EQ(ticks[i], timed_writes[(i - count) / 4].after[(i - count) % 4])
		    << timed_writes[(i - count) / 4].code << " after " << (i - count) % 4 << " NOPs";
	// the steps of the timer bit from 20 to the read: the call, its RET (16)
	// and the read's 12
	for (size_t i = 0; i < wraps; i++)
		EXPECT_EQ(ticks[count + writes + i], uint8_t((wrap_starts[i] + 24 + 16 + 12) / 16 - 1))
		    << "a call at divider " << std::hex << wrap_starts[i];
	for (size_t i = 0; i < tacs; i++)
		EXPECT_EQ(ticks[count + writes + wraps + i], 1) << "TAC 04h to 05h at divider " << tac_changes[i];
	for (const char *system : { "gbpocket", "gameboy", "gbcolor" })
	{
		const std::string out = runner_output(cd + GBRUN_PATH "' -rompath roms -system " + system + " timing.gb");
		EXPECT_EQ(timed_values(out), values) << system;
	}
}

} // namespace

namespace {

/* ----- the timer at each access's own machine cycle ----- */

// A case: its setup; then the timer stopped, IF cleared, TMA 80h, TIMA set,
// the divider cleared by an LDH write (its count is 0 at that write's cycle)
// and the timer on at TAC = 5 at count 20, so that TIMA steps at the counts
// 32, 48, 64 ...; then the code, whose k-th machine cycle (of 4 clocks, the
// opcode fetch the first) comes at count 20 + 4k plus the cycles of the
// instructions before it; then A is sent. An access at count c sees the
// steps up to c; an overflow leaves TIMA 00h at its count and loads TMA
// and sets IF bit 2 at the next machine cycle, where a TIMA write is lost
// and a TMA write goes to TIMA too. '@' in a case stands for its number.
const struct
{
	const char *name;
	const char *setup;
	uint8_t tima;
	const char *code;
	uint8_t expected;
} access_cases[] = {
	// reads: LDH A,(n) at its third cycle, LD A,(HL) and LDH A,(C) at their second
	{ "LDH A,(n) at 32, on a step", "", 0, "\tldh a,(0x05)\n", 1 },
	{ "LDH A,(n) at 44", "", 0, "\tnop\n\tnop\n\tnop\n\tldh a,(0x05)\n", 1 },
	{ "LDH A,(n) at 48", "", 0, "\tnop\n\tnop\n\tnop\n\tnop\n\tldh a,(0x05)\n", 2 },
	{ "LD A,(HL) at 28", "\tld hl,#0xff05\n", 0, "\tld a,(hl)\n", 0 },
	{ "LD A,(HL) at 32", "\tld hl,#0xff05\n", 0, "\tnop\n\tld a,(hl)\n", 1 },
	{ "LDH A,(C) at 28", "\tld c,#0x05\n", 0, "\tldh a,(c)\n", 0 },
	{ "LDH A,(C) at 32", "\tld c,#0x05\n", 0, "\tnop\n\tldh a,(c)\n", 1 },
	// a TIMA write, and the first step after it
	{ "TIMA written at 40, read at 52", "", 0, "\tld a,#0x40\n\tldh (0x05),a\n\tldh a,(0x05)\n", 0x41 },
	{ "TIMA written at 48 over that step, read at 60", "", 0,
	  "\tld a,#0x40\n\tnop\n\tnop\n\tldh (0x05),a\n\tldh a,(0x05)\n", 0x40 },
	// the overflow at 48 (FFh written at 40): 00h there, TMA and IF bit 2 at 52
	{ "overflow: TIMA at 48", "\tld hl,#0xff05\n", 0, "\tld a,#0xff\n\tldh (0x05),a\n\tld a,(hl)\n", 0x00 },
	{ "overflow: TIMA at 52", "", 0, "\tld a,#0xff\n\tldh (0x05),a\n\tldh a,(0x05)\n", 0x80 },
	{ "overflow: IF at 48", "\tld hl,#0xff0f\n", 0, "\tld a,#0xff\n\tldh (0x05),a\n\tld a,(hl)\n\tand #0x04\n", 0 },
	{ "overflow: IF at 52", "", 0, "\tld a,#0xff\n\tldh (0x05),a\n\tldh a,(0x0f)\n\tand #0x04\n", 4 },
	{ "TIMA written at 48 keeps its value", "\tld hl,#0xff05\n\tld b,#0x33\n", 0,
	  "\tld a,#0xff\n\tldh (0x05),a\n\tld (hl),b\n\tld a,(hl)\n", 0x33 },
	{ "TIMA written at 48 cancels the interrupt", "\tld hl,#0xff05\n\tld b,#0x33\n", 0,
	  "\tld a,#0xff\n\tldh (0x05),a\n\tld (hl),b\n\tldh a,(0x0f)\n\tand #0x04\n", 0 },
	{ "TIMA written at 52 is lost", "\tld hl,#0xff05\n\tld b,#0x33\n", 0,
	  "\tld a,#0xff\n\tldh (0x05),a\n\tnop\n\tld (hl),b\n\tld a,(hl)\n", 0x80 },
	{ "TMA written at 52 goes to TIMA", "\tld hl,#0xff06\n\tld b,#0x33\n\tld c,#0x05\n", 0,
	  "\tld a,#0xff\n\tldh (0x05),a\n\tnop\n\tld (hl),b\n\tldh a,(c)\n", 0x33 },
	{ "TMA written at 48 is the one loaded", "\tld hl,#0xff06\n\tld b,#0x33\n\tld c,#0x05\n", 0,
	  "\tld a,#0xff\n\tldh (0x05),a\n\tld (hl),b\n\tldh a,(c)\n", 0x33 },
	{ "IF written at 52 overrides the timer's bit", "\tld hl,#0xff0f\n\tld d,#0\n", 0,
	  "\tld a,#0xff\n\tldh (0x05),a\n\tnop\n\tld (hl),d\n\tldh a,(0x0f)\n\tand #0x04\n", 0 },
	{ "IF written at 48 does not", "\tld hl,#0xff0f\n\tld d,#0\n", 0,
	  "\tld a,#0xff\n\tldh (0x05),a\n\tld (hl),d\n\tldh a,(0x0f)\n\tand #0x04\n", 4 },
	// DIV and TAC writes: a step where the timer's line falls
	{ "DIV written at 40, timer bit set", "\tld hl,#0xff04\n", 0,
	  "\tnop\n\tnop\n\tnop\n\tld (hl),a\n\tldh a,(0x05)\n", 2 },
	{ "DIV written at 36, timer bit clear", "\tld hl,#0xff04\n", 0, "\tnop\n\tnop\n\tld (hl),a\n\tldh a,(0x05)\n", 1 },
	{ "DIV written at 40, read 16 later", "\tld hl,#0xff04\n", 0,
	  "\tnop\n\tnop\n\tnop\n\tld (hl),a\n\tnop\n\tldh a,(0x05)\n", 3 },
	{ "TAC 0 written at 40, timer bit set", "\tld hl,#0xff07\n\tld b,#0\n", 0,
	  "\tnop\n\tnop\n\tnop\n\tld (hl),b\n\tldh a,(0x05)\n", 2 },
	{ "TAC 0 written at 36, timer bit clear", "\tld hl,#0xff07\n\tld b,#0\n", 0,
	  "\tnop\n\tnop\n\tld (hl),b\n\tldh a,(0x05)\n", 1 },
	// LD (nn),SP writes the low byte at its fourth cycle, the high at its fifth
	{ "LD (FF04h),SP: DIV cleared at 36, TIMA 40h at 40, read 16 after the clear", "\tld sp,#0x4000\n", 0,
	  "\tld (0xff04),sp\n\tldh a,(0x05)\n", 0x41 },
	{ "LD (FF05h),SP: TIMA 30h at 44, the step at 48", "\tld sp,#0x8030\n", 0,
	  "\tnop\n\tnop\n\tld (0xff05),sp\n\tldh a,(0x05)\n", 0x31 },
	// from FF04h, a return goes to TIMA x 100h (DIV is 0): TIMA at the
	// return's last read, after the one of DIV
	{ "RET: TIMA read at 44", "\tld hl,#cont@\n\tpush hl\n", 0x3c, "\tld sp,#0xff04\n\tret\ncont@:\n", 0x3d },
	{ "RET NC taken: TIMA read at 48", "\tld hl,#cont@\n\tpush hl\n", 0x3c, "\tld sp,#0xff04\n\tret nc\ncont@:\n",
	  0x3e },
	// onto FF06h, the return address's high byte goes to TIMA and its low
	// byte clears DIV with the last write: TIMA less that high byte after
	{ "CALL NC taken: DIV cleared at 52 (TIMA written at 48), read 12 after", "\tld sp,#0xff06\n", 0,
	  "\tnop\n\tnop\n\tcall nc,ret@\nret@:\tldh a,(0x05)\n\tsub a,#>ret@\n", 0 },
	{ "interrupt entry: DIV cleared at 68 (TIMA written at 64), read 16 after",
	  "\tld a,#0x10\n\tldh (0xff),a\n\tld hl,#int@\n\tld sp,#0xff06\n", 0,
	  "\tld a,#0x10\n\tnop\n\tldh (0x0f),a\n\tei\n\tnop\nint@:\n", 1 },
};

// The joypad interrupt's handler (for the entry case): TIMA less the high
// byte of the address pushed, which HL holds; it goes on at HL.
// With `double_speed`, the Color's STOP switches to double speed first (and
// KEY1 is sent): the timer still counts 4 a machine cycle.
std::string access_timing_source(bool double_speed)
{
	std::string source = "\t.org 0x40\n\t.org 0x60\n\tldh a,(0x05)\n\tsub a,h\n\tld sp,#0xfffe\n\tjp (hl)\n"
	                     "\t.org 0x100\n\tnop\n\tjp 0x150\n\t.org 0x150\n\tdi\n\tld sp,#0xfffe\n";
	if (double_speed)
		source += "\tld a,#0x01\n\tldh (0x4d),a\n\tstop\n\tldh a,(0x4d)\n\tcall send\n";
	for (size_t i = 0; i < sizeof(access_cases) / sizeof(access_cases[0]); i++)
	{
		const auto &c = access_cases[i];
		std::string code = std::string(c.setup) + "\txor a\n\tldh (0x07),a\n\tldh (0x0f),a\n\tld a,#0x80\n"
		                   "\tldh (0x06),a\n\tld a,#" + std::to_string(c.tima) + "\n\tldh (0x05),a\n\tldh (0x04),a\n"
		                   "\tld a,#0x05\n\tldh (0x07),a\n" + c.code + "\tld sp,#0xfffe\n\tcall send\n";
		for (size_t at; (at = code.find('@')) != std::string::npos;)
			code.replace(at, 1, std::to_string(i));
		source += code;
	}
	source += "\tjp idle\n" + std::string(timing_routines);
	// where the returns from FF04h land
	for (int page = 0x3c; page <= 0x3f; page++)
		source += "\t.org " + std::to_string(page << 8) + "\n\tld a,#" + std::to_string(page) +
		          "\n\tld sp,#0xfffc\n\tret\n";
	return source;
}

TEST_F(gb_timing_test, TimerRegistersSeenAtEachAccessesOwnMachineCycle)
{
	const size_t count = sizeof(access_cases) / sizeof(access_cases[0]);
	const struct
	{
		const char *system;
		bool double_speed;
	} runs[] = { { "gameboy", false }, { "gbpocket", false }, { "gbcolor", false }, { "gbcolor", true } };
	for (const auto &run : runs)
	{
		SCOPED_TRACE(std::string(run.system) + (run.double_speed ? " in double speed" : ""));
		std::vector<uint8_t> values = hex_bytes(run_cart(access_timing_source(run.double_speed), 4, run.system));
		if (run.double_speed)
		{
			ASSERT_FALSE(values.empty());
			EXPECT_EQ(values[0], 0xfe) << "KEY1 in double speed";
			values.erase(values.begin());
		}
		ASSERT_EQ(values.size(), count);
		for (size_t i = 0; i < count; i++)
			EXPECT_EQ(values[i], access_cases[i].expected) << access_cases[i].name;
	}
}

} // namespace
