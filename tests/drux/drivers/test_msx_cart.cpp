// MSX cartridges on a running MSX2 with C-BIOS: the load's size rules and
// mapper detection, the ROM mappers, the SCC windows and the sound
// cartridge, the battery-RAM cartridges and their files, the disk
// interface, and a cartridge of ours that C-BIOS starts and that plays
// through the SCC. Mapper rows drive the bus with the cartridge's slot
// selected in pages 0-2; the program rows run our Z80 code.
#include "msxcart.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/drivers/msx.h"
#include "drux/formats/msx_cas.h"
#include "drux/image.h"
#include "emu/cpuintrf.h"
#include "emu/output.h"
#include "emu/sound/k051649.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

std::map<std::string, bytes> cbios_msx2(bool disk = false) { return msx_cbios_roms("msx2", disk); }

std::string text_of(const bytes &b) { return std::string(b.begin(), b.end()); }

// A ROM whose 8 KB bank n holds n in every byte (bank size given).
bytes banked(size_t size, size_t bank = 0x2000)
{
	bytes rom(size);
	for (size_t i = 0; i < size; i++)
		rom[i] = uint8_t(i / bank);
	return rom;
}

// Places LD (hh00h),A instructions at the start of a ROM.
void ld_writes(bytes &rom, std::initializer_list<uint8_t> highs, size_t at = 0x100)
{
	for (uint8_t h : highs)
	{
		rom[at++] = 0x32;
		rom[at++] = 0x00;
		rom[at++] = h;
	}
}

std::string hash_entry(const bytes &rom, const std::string &info)
{
	char crc[16];
	std::snprintf(crc, sizeof crc, "%08x", unsigned(crc32(0, rom.data(), uInt(rom.size()))));
	return std::string(" <hash name=\"cart\" crc32=\"") + crc + "\"><extrainfo>" + info + "</extrainfo></hash>\n";
}

class MsxCart : public ::testing::Test
{
protected:
	temp_dir hash{ "msxhash" };
	temp_dir memcard{ "msxsram" };
	std::unique_ptr<sys_machine> m;
	std::string hashes;

	void boot(bool disk = false, const sys_setup::medium *medium = nullptr)
	{
		sys_setup how;
		how.roms = cbios_msx2(disk);
		how.options = { { "hashpath", hash.path() }, { "memcard_directory", memcard.path() } };
		if (medium != nullptr)
			how.media.push_back(*medium);
		m.reset(new sys_machine("msx2", how));
		m->run_frames(5);
	}
	void SetUp() override { boot(); }

	running_device *slot(int n) { return machine_find_device(*m, n == 0 ? "cart1" : "cart2"); }
	// Loads the ROM into "cart1" (or "cart2") with the software information given.
	int load(const bytes &rom, const char *info = nullptr, int n = 0, const char *name = "game.rom")
	{
		if (info != nullptr)
		{
			hashes += hash_entry(rom, info);
			hash.write("msx2.hsi", "<hashfile>\n" + hashes + "</hashfile>\n");
		}
		const std::string path = m->path(name);
		write_file(path, text_of(rom));
		m->clear_log();
		return image_load_existing(slot(n), path.c_str());
	}
	slot_state *state(int n = 0) { return msx_get_state()->cart_state[n]; }
	bool logged(const std::string &text) const { return m->log().find(text) != std::string::npos; }

	// Pages 0-2 show primary slot p (1 for "cart1", 2 for "cart2"), page 3 the RAM.
	void select(int p)
	{
		address_space *io = device_get_space(m->cpu(), ADDRESS_SPACE_IO);
		memory_write_byte_8le(io, 0xA8, uint8_t(0xC0 | (p << 4) | (p << 2) | p));
	}
	uint8_t peek(offs_t a) { return memory_read_byte_8le(m->program(), a); }
	void poke(offs_t a, uint8_t v) { memory_write_byte_8le(m->program(), a, v); }
};

/* ----- loading ----- */

TEST_F(MsxCart, FileSizesAndWhereAMapperlessRomGoes)
{
	const char *small = "cart #0: error: file is smaller than 2kb, too small to be true!\n";
	bytes ab8(0x2000, 0x11);
	ab8[0] = 'A', ab8[1] = 'B';
	std::fill(ab8.begin() + 2, ab8.begin() + 10, 0);
	bytes page2 = ab8;
	page2[2] = 0x10, page2[3] = 0x80;   // init 0x8010
	bytes page1 = ab8;
	page1[4] = 0x00, page1[5] = 0x40;   // init 0, statement 0x4000
	struct
	{
		const char *what;
		bytes       rom;
		int         result;
		const char *log;
	} cases[] = {
		{ "empty", {}, 1, small },
		{ "8,191 bytes", bytes(0x1FFF, 0x11), 1, small },
		{ "exactly 8 KB", ab8, 0, "cart #0: info: rom in page 1\n" },
		{ "8,193 bytes", bytes(0x2001, 0x22), 0, "cart #0: Probed cartridge mapper 0/SLOT_EMPTY\n" },
		{ "init 0x8010", page2, 0, "cart #0: info: rom in page 2\n" },
		{ "statement 0x4000", page1, 0, "cart #0: info: rom in page 1\n" },
		{ "5 MB", bytes(5 << 20, 0), 1, "larger than 4mb" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_EQ(load(c.rom), c.result);
		EXPECT_TRUE(logged(c.log)) << m->log();
		if (c.result == 0)
		{
			ASSERT_NE(state(), nullptr);
			EXPECT_EQ(state()->type, SLOT_ROM);
		}
		image_unload(slot(0));
		EXPECT_EQ(state(), nullptr);
	}

	// the init address 0x8010: the ROM is seen from 0x8000, page 1 empty
	ASSERT_EQ(load(page2), 0);
	select(1);
	EXPECT_EQ(peek(0x8000), 'A');
	EXPECT_EQ(peek(0x9FFF), 0x11);
	EXPECT_EQ(peek(0x4000), 0xFF);
	image_unload(slot(0));

	// 40 KB: padded to 64 KB with 0xFF, moved to page 1
	bytes forty = banked(0xA000);
	ASSERT_EQ(load(forty), 0);
	EXPECT_EQ(state()->mem[0x4000 + 0x9FFF], 4);
	EXPECT_EQ(state()->mem[0x4000 + 0xA000], 0xFF);
	EXPECT_EQ(state()->mem[0x0000], 0xFF);
	image_unload(slot(0));
}

TEST_F(MsxCart, MapperDetection)
{
	bytes rom64 = banked(0x10000);
	ld_writes(rom64, { 0x50, 0x70, 0x90, 0xB0 });
	bytes yz96 = banked(0x18000);
	yz96[0x10] = 'Y', yz96[0x11] = 'Z';
	ld_writes(yz96, { 0x60 });
	bytes yz96plus = yz96;
	yz96plus.push_back(0);
	bytes only6000 = banked(0x20000);
	ld_writes(only6000, { 0x60, 0x60 });
	bytes konami = banked(0x20000);
	ld_writes(konami, { 0x60, 0x80, 0xA0 });
	bytes scc = banked(0x20000);
	ld_writes(scc, { 0x50, 0x70, 0x90, 0xB0 });
	bytes ascii8 = banked(0x20000);
	ld_writes(ascii8, { 0x60, 0x68, 0x70, 0x78 });
	struct
	{
		const char *what;
		bytes       rom;
		int         type;
	} cases[] = {
		{ "64 KB is never scanned", rom64, SLOT_ROM },
		{ "96 KB with YZ is scanned", yz96, SLOT_ASCII16 },
		{ "one byte more is Game Master 2", yz96plus, SLOT_GAMEMASTER2 },
		{ "only LD (6000h),A", only6000, SLOT_ASCII16 },
		{ "Konami", konami, SLOT_KONAMI },
		{ "Konami with the SCC", scc, SLOT_KONAMI_SCC },
		{ "ASCII 8 KB", ascii8, SLOT_ASCII8 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSERT_EQ(load(c.rom), 0) << m->log();
		EXPECT_EQ(state()->type, c.type);
		EXPECT_TRUE(logged("May not be a valid ROM file")) << m->log();
		image_unload(slot(0));
	}
}

TEST_F(MsxCart, SoftwareInformationNamesTheType)
{
	bytes rom = banked(0x20000);
	ld_writes(rom, { 0x60 });
	ASSERT_EQ(load(rom, "3"), 0);
	EXPECT_EQ(state()->type, SLOT_KONAMI);
	EXPECT_TRUE(logged("cart #0: info: cart extra info: '3' = SLOT_KONAMI\n")) << m->log();
	image_unload(slot(0));

	// 20 is no cartridge type: rejected, the ROM is detected
	bytes other = banked(0x20000);
	ld_writes(other, { 0x60, 0x61 });
	ASSERT_EQ(load(other, "20"), 0);
	EXPECT_TRUE(logged("cart #0: warning: information in crc file not valid\n")) << m->log();
	EXPECT_EQ(state()->type, SLOT_ASCII16);
	image_unload(slot(0));

	// a type whose size rule the file breaks fails the load
	ASSERT_EQ(load(banked(0x40000), "14"), 1);
	EXPECT_TRUE(logged("crossblaim: error: rom file should be exactly 64kb\n")) << m->log();
}

// The slot forgets a cartridge at unload: its memory goes with the image
// (AddressSanitizer sees any read of it).
// A cartridge loaded while the slot is shown stays out of sight until the
// program writes the slot register (or the machine resets).
TEST_F(MsxCart, LoadWhileRunningShowsAtTheNextSlotWrite)
{
	select(1);
	const uint8_t before[2] = { peek(0x6000), peek(0x8000) };
	ASSERT_EQ(load(banked(0x20000), "3"), 0);
	EXPECT_EQ(peek(0x6000), before[0]) << "shown before a slot write";
	EXPECT_EQ(peek(0x8000), before[1]);
	select(1);
	EXPECT_EQ(peek(0x6000), 1);
	EXPECT_EQ(peek(0x8000), 2);
}

TEST_F(MsxCart, UnloadWhileRunningPutsTheEmptySlotBack)
{
	ASSERT_EQ(load(banked(0x20000), "2"), 0);
	select(1);
	poke(0x9000, 0x3F);
	poke(0x9800, 0x21);
	EXPECT_EQ(peek(0x9800), 0x21);
	EXPECT_EQ(peek(0x6000), 1);
	image_unload(slot(0));
	EXPECT_EQ(state(), nullptr);
	for (offs_t a : { 0x0000, 0x4000, 0x6000, 0x8000, 0x9800, 0xA000, 0xB800 })
		EXPECT_EQ(peek(a), 0xFF) << std::hex << a;
	poke(0x9000, 0x3F);
	poke(0x6000, 2);
	EXPECT_EQ(peek(0x9800), 0xFF);
	m->run_frames(5);
	select(1);
	EXPECT_EQ(peek(0x8000), 0xFF);
}

/* ----- mappers ----- */

TEST_F(MsxCart, KonamiSwitchesOnTheExactAddressesOnly)
{
	ASSERT_EQ(load(banked(0x20000), "3"), 0);
	select(1);
	EXPECT_EQ(peek(0x6000), 1);
	poke(0x6000, 5);
	EXPECT_EQ(peek(0x6000), 5);
	EXPECT_EQ(peek(0x2000), 5);   // page 0 mirrors page 1
	poke(0x6001, 7);
	poke(0x7000, 7);
	EXPECT_EQ(peek(0x6000), 5);
	poke(0x8000, 9);
	poke(0xA000, 10);
	EXPECT_EQ(peek(0x8000), 9);
	EXPECT_EQ(peek(0xA000), 10);
	EXPECT_EQ(peek(0x4000), 0);
}

TEST_F(MsxCart, KonamiSccWindowOpensAndCloses)
{
	ASSERT_EQ(load(banked(0x80000), "2"), 0);
	select(1);
	EXPECT_EQ(peek(0x9800), 2);
	poke(0x9800, 0x55);   // closed: no register write
	poke(0x9000, 0x3F);
	EXPECT_EQ(peek(0x8000), 0x3F);
	poke(0x9800, 0x12);
	poke(0x9861, 0x34);   // channel 3 position 1 (also channel 4)
	EXPECT_EQ(peek(0x9800), 0x12);
	EXPECT_EQ(peek(0x9861), 0x34);
	EXPECT_EQ(peek(0x9880), 0xFF);
	EXPECT_EQ(k051649_read_wave(machine_find_device(*m, "k051649"), 0x81), 0x34);
	poke(0x9000, 0x3E);
	EXPECT_EQ(peek(0x9800), 0x3E);
	EXPECT_EQ(peek(0x8000), 0x3E);
}

TEST_F(MsxCart, RTypeCrossBlaimAndAsciiLimits)
{
	ASSERT_EQ(load(banked(0x60000, 0x4000), "9"), 0);
	select(1);
	EXPECT_EQ(peek(0x4000), 15);
	EXPECT_EQ(peek(0x8000), 15);
	for (auto c : { std::pair<int, int>{ 0x17, 23 }, { 0x1F, 23 }, { 0x0F, 15 }, { 0x03, 3 } })
	{
		poke(0x7000, uint8_t(c.first));
		EXPECT_EQ(peek(0x8000), c.second) << c.first;
		EXPECT_EQ(peek(0x4000), 15);
	}
	image_unload(slot(0));

	ASSERT_EQ(load(banked(0x10000, 0x4000), "14"), 0);
	select(1);
	for (auto c : { std::pair<int, int>{ 0, 1 }, { 4, 1 }, { 2, 2 }, { 3, 3 }, { 1, 1 } })
	{
		poke(0x4567, uint8_t(c.first));
		EXPECT_EQ(peek(0x8000), c.second) << c.first;
		EXPECT_EQ(peek(0x0000), c.second < 2 ? c.second : 0xFF) << c.first;
		EXPECT_EQ(peek(0x4000), 0);
	}
	image_unload(slot(0));

	// 3 MB of ASCII 8 KB: a 4 MB buffer, cut to 2 MB
	ASSERT_EQ(load(banked(3 << 20), "4"), 0);
	EXPECT_TRUE(logged("ascii8: warning: truncating to 2mb\n")) << m->log();
	EXPECT_EQ(state()->bank_mask, 255);
	select(1);
	poke(0x6800, 200);
	EXPECT_EQ(peek(0x6000), 200);
	image_unload(slot(0));

	// ASCII 16 KB init with three banks
	slot_state s = {};
	bytes mem(0xC000);
	m->clear_log();
	EXPECT_EQ(msx_slot_ascii16_type.init(*m, &s, 0, mem.data(), 0xC000), 1);
	EXPECT_TRUE(logged("ascii16: error: must be a 2 power of 16kb\n")) << m->log();
}

/* ----- the sound cartridge in the empty "cart1" ----- */

TEST_F(MsxCart, SoundCartridgeSccAndSccPlusWindows)
{
	select(1);
	const slot_state *s = msx_get_state()->state[1];
	ASSERT_NE(s, nullptr);
	ASSERT_EQ(s->type, SLOT_SOUNDCARTRIDGE);
	running_device *scc = machine_find_device(*m, "k051649");
	poke(0x9000, 0x3F);
	poke(0x9880 + 0x20, 0x66);   // not a register: nothing
	poke(0x9860, 0x5A);          // channels 3 and 4, position 0
	EXPECT_EQ(peek(0x98A0), 0x5A);
	EXPECT_EQ(peek(0x9880), 0xFF);
	EXPECT_EQ(k051649_read_wave(scc, 0x60), 0x5A);
	// 0x9FE0-0x9FFF read the RAM of bank 2
	EXPECT_EQ(peek(0x9FE0), 0x00);

	// SCC+ mode: the 0x3F pattern no longer opens 0x9800, bit 7 of bank 3 opens 0xB800
	m->clear_log();
	poke(0xBFFE, 0x20);
	EXPECT_TRUE(logged("soundcartrige: changed to scc+ mode\n")) << m->log();
	poke(0x9000, 0x3F);
	EXPECT_EQ(peek(0x98A0), 0x00);   // RAM again
	poke(0xB000, 0x80);
	poke(0xB860, 0x77);              // channel 3 only
	EXPECT_EQ(peek(0xB860), 0x77);
	EXPECT_EQ(k051649_read_wave(scc, 0x60), 0x77);
	EXPECT_EQ(k051649_read_wave(scc, 0x80), 0x5A);

	// 0x10: all four banks RAM; the mode register stays writable
	poke(0xBFFE, 0x10);
	poke(0x5000, 0x09);
	EXPECT_EQ(peek(0x5000), 0x09);
	EXPECT_EQ(peek(0x4000), 0x00);   // bank 0 still shown
	poke(0xBFFE, 0x00);
	poke(0x5000, 0x02);
	EXPECT_EQ(peek(0x5000), 0x00);   // bank 2's RAM
}

/* ----- battery RAM ----- */

TEST_F(MsxCart, AsciiSramAndGameMaster2Banks)
{
	ASSERT_EQ(load(banked(0x80000), "7"), 0);
	select(1);
	poke(0x7000, 0x40);   // bank 2: the SRAM
	poke(0x8123, 0xA5);
	EXPECT_EQ(peek(0x8123), 0xA5);
	poke(0x7000, 0x80);
	EXPECT_EQ(peek(0x8123), 0xFF);
	poke(0x7000, 0x3F);
	EXPECT_EQ(peek(0x8123), 63);
	image_unload(slot(0));

	ASSERT_EQ(load(banked(0x20000, 0x4000), "8"), 0);
	select(1);
	poke(0x7000, 0x08);   // 8 banks: bit 3 selects the SRAM
	poke(0x8123, 0x3C);
	for (offs_t a = 0x8123; a <= 0xB923; a += 0x800)
		EXPECT_EQ(peek(a), 0x3C) << std::hex << a;
	image_unload(slot(0));

	ASSERT_EQ(load(banked(0x20000), "6"), 0);
	select(1);
	poke(0xA000, 0x30);
	EXPECT_EQ(state()->banks[3], 0x11);
	poke(0xB010, 0x99);
	EXPECT_EQ(peek(0xB010), 0x99);
	EXPECT_EQ(peek(0xA010), 0x99);
	poke(0x7000, 0x05);   // not a bank register
	EXPECT_EQ(peek(0x6000), 1);
}

TEST_F(MsxCart, SramFilesAreWrittenAtUnloadAndReadBack)
{
	ASSERT_EQ(load(banked(0x20000), "7", 0, "rpg.rom"), 0);
	EXPECT_TRUE(logged("ascii8_sram: warning: could not open sram file for reading\n")) << m->log();
	select(1);
	poke(0x7000, 0x10);
	poke(0x8000, 0x42);
	poke(0x9FFF, 0x24);
	m->clear_log();
	image_unload(slot(0));
	EXPECT_TRUE(logged("ascii8_sram: info: sram saved\n")) << m->log();
	const std::string saved = read_file(memcard.path() + "/rpg");
	ASSERT_EQ(saved.size(), 0x2000u);
	EXPECT_EQ(uint8_t(saved[0]), 0x42);
	EXPECT_EQ(uint8_t(saved[0x1FFF]), 0x24);

	ASSERT_EQ(load(banked(0x20000), "7", 0, "rpg.rom"), 0);
	EXPECT_TRUE(logged("ascii8_sram: info: sram loaded\n")) << m->log();
	EXPECT_EQ(state()->u.sram.mem[0], 0x42);
	image_unload(slot(0));

	// a file of the wrong size: the SRAM starts empty
	memcard.write("rpg", std::string(100, 'x'));
	ASSERT_EQ(load(banked(0x20000), "7", 0, "rpg.rom"), 0);
	EXPECT_TRUE(logged("ascii8_sram: warning: could not read sram file\n")) << m->log();
	EXPECT_EQ(state()->u.sram.mem[0], 0);
	image_unload(slot(0));

	// ASCII 16 KB with SRAM: 512 bytes in the file
	memcard.write("a16", std::string(100, 'y'));
	ASSERT_EQ(load(banked(0x20000, 0x4000), "8", 0, "a16.rom"), 0);
	EXPECT_TRUE(logged("ascii16_sram: warning: could not read sram file\n")) << m->log();
	state()->u.sram.mem[5] = 0x66;
	image_unload(slot(0));
	EXPECT_EQ(read_file(memcard.path() + "/a16").size(), 512u);
	ASSERT_EQ(load(banked(0x20000, 0x4000), "8", 0, "a16.rom"), 0);
	EXPECT_EQ(state()->u.sram.mem[0x3805], 0x66);   // the eighth copy
	image_unload(slot(0));

	// Game Master 2: bank 0 then bank 1
	ASSERT_EQ(load(banked(0x20000), "6", 0, "gm2.rom"), 0);
	select(1);
	poke(0xA000, 0x10);
	poke(0xB005, 0x71);
	poke(0xA000, 0x30);
	poke(0xB006, 0x72);
	image_unload(slot(0));
	const std::string gm2 = read_file(memcard.path() + "/gm2");
	ASSERT_EQ(gm2.size(), 0x2000u);
	EXPECT_EQ(uint8_t(gm2[0x0005]), 0x71);
	EXPECT_EQ(uint8_t(gm2[0x1006]), 0x72);
}

bytes fmpac_rom(bool pac2)
{
	bytes rom = banked(0x10000, 0x4000);
	rom[0] = 'A', rom[1] = 'B';
	if (pac2)
		std::memcpy(rom.data() + 0x18, "PAC2", 4);
	return rom;
}

TEST_F(MsxCart, FmPacSramAndOpll)
{
	ASSERT_EQ(load(fmpac_rom(false), "11", 1, "nopac.rom"), 0);
	EXPECT_TRUE(logged("Your fmpac.rom does not support sram\n")) << m->log();
	select(2);
	poke(0x5FFE, 'M');
	poke(0x5FFF, 'i');
	EXPECT_EQ(peek(0x5FFE), 0);   // ROM bank 0 still shown
	m->clear_log();
	poke(0x7FF6, 0x01);
	poke(0x7FF6, 0x01);
	const std::string log = m->log();
	EXPECT_EQ(log.find("FM-PAC: OPLL activated\n"), log.rfind("FM-PAC: OPLL activated\n"));
	EXPECT_NE(log.find("FM-PAC: OPLL activated\n"), std::string::npos) << log;
	EXPECT_EQ(peek(0x7FF6), 0x01);
	image_unload(slot(1));

	ASSERT_EQ(load(fmpac_rom(true), "11", 1, "pac.rom"), 0);
	select(2);
	poke(0x5FFE, 'M');
	poke(0x5FFF, 'i');
	poke(0x4000, 0xC3);
	EXPECT_EQ(peek(0x4000), 0xC3);
	poke(0x7FF7, 2);
	image_unload(slot(1));
	const std::string file = read_file(memcard.path() + "/pac");
	ASSERT_EQ(file.size(), 8206u);
	EXPECT_EQ(file.substr(0, 16), "PAC2 BACKUP DATA");
	EXPECT_EQ(uint8_t(file[16]), 0xC3);

	ASSERT_EQ(load(fmpac_rom(true), "11", 1, "pac.rom"), 0);
	EXPECT_TRUE(logged("fmpac: info: sram loaded\n")) << m->log();
	EXPECT_EQ(state(1)->u.fmpac.sram[0], 0xC3);
	EXPECT_EQ(state(1)->u.fmpac.sram_active, 0);
	image_unload(slot(1));

	// files that are not an FM-PAC backup: nothing loaded
	for (const std::string &bad : { std::string("PAC2 BACKUP DATA"), std::string("PAC1 BACKUP DATA") + "xyz",
	                                std::string("PAC2") })
	{
		memcard.write("bad", bad);
		ASSERT_EQ(load(fmpac_rom(true), "11", 1, "bad.rom"), 0);
		EXPECT_TRUE(logged("fmpac: warning: failed to load sram\n")) << bad << m->log();
		image_unload(slot(1));
	}
}

TEST_F(MsxCart, SavingFailsLoudlyAndKeepsTheOldFile)
{
	ASSERT_EQ(load(banked(0x20000), "7", 0, "keep.rom"), 0);
	// the memory-card path is a file: nothing can be created under it
	image_unload(slot(0));
	const std::string blocked = memcard.path() + "/blocked";
	write_file(blocked, "x");
	slot_state s = {};
	bytes mem(0x20000);
	ASSERT_EQ(msx_slot_ascii8_sram_type.init(*m, &s, 0, mem.data(), 0x20000), 0);
	s.sram_file = "blocked/sub";
	m->clear_log();
	EXPECT_EQ(msx_slot_ascii8_sram_type.save_sram(*m, &s), 1);
	EXPECT_TRUE(logged("ascii8_sram: warning: could not open sram file for saving\n")) << m->log();
	EXPECT_EQ(read_file(blocked), "x");
}

/* ----- disk ----- */

TEST(MsxDisk, RegistersAndStatusByte)
{
	sys_setup how;
	how.roms = cbios_msx2(true);
	sys_machine m("msx2", how);
	address_space *mem = m.program();
	// before the program runs: pages 1 and 2 show slot 3-0, the disk ROM
	msx_ppi_port_a_w(machine_find_device(m, "ppi8255"), 0, 0xFC);
	msx_sec_slot_w(mem, 0, 0x00);
	ASSERT_EQ(msx_get_state()->state[1]->type, SLOT_DISK_ROM);
	EXPECT_EQ(memory_read_byte_8le(mem, 0x7FFF), 0x7F);
	EXPECT_EQ(memory_read_byte_8le(mem, 0xBFFF), 0x7F);
	EXPECT_EQ(memory_read_byte_8le(mem, 0xB000), 0xFF);
	EXPECT_EQ(memory_read_byte_8le(mem, 0x4000), 'A');
	memory_write_byte_8le(mem, 0x7FF9, 0x21);
	EXPECT_EQ(memory_read_byte_8le(mem, 0xBFF9), 0x21);
	memory_write_byte_8le(mem, 0xBFFC, 0x00);
	EXPECT_EQ(memory_read_byte_8le(mem, 0x7FFC), 0xFE);
	memory_write_byte_8le(mem, 0x7FFD, 0x40);
	memory_write_byte_8le(mem, 0x7FFD, 0x00);
	EXPECT_EQ(output_read_indexed_value("led", 0), 1);
	EXPECT_EQ(memory_read_byte_8le(mem, 0x7FFD), 0x78);
}

// The second arrangement: the registers at 0x7FB8-0x7FBC (ax350, slot 3-1).
TEST(MsxDisk, SecondRegisterArrangement)
{
	sys_setup how;
	how.roms = { { "ax350disk.rom", msx_cbios_file("cbios_disk.rom") } };
	sys_machine m("ax350", how);
	address_space *mem = m.program();
	msx_ppi_port_a_w(machine_find_device(m, "ppi8255"), 0, 0xFC);
	msx_sec_slot_w(mem, 0, 0x94);   // pages 1 and 2 subslot 1, page 3 the RAM
	ASSERT_EQ(msx_get_state()->state[1]->type, SLOT_DISK_ROM2);
	EXPECT_EQ(memory_read_byte_8le(mem, 0x7FBC), 0x7F);
	EXPECT_EQ(memory_read_byte_8le(mem, 0xBFBC), 0x7F);
	EXPECT_EQ(memory_read_byte_8le(mem, 0xB000), 0xFF);
	EXPECT_EQ(memory_read_byte_8le(mem, 0xBFC0), 0xFF);
	memory_write_byte_8le(mem, 0xBFB9, 0x05);   // page 2 repeats page 1's registers
	EXPECT_EQ(memory_read_byte_8le(mem, 0x7FB9), 0x05);
	EXPECT_EQ(memory_read_byte_8le(mem, 0xBFB9), 0x05);
	memory_write_byte_8le(mem, 0x7FBC, 0x40);
	memory_write_byte_8le(mem, 0x7FBC, 0x00);
	EXPECT_EQ(output_read_indexed_value("led", 0), 1);
	EXPECT_EQ(memory_read_byte_8le(mem, 0x7FBC), 0x7F);   // the status byte, not the image
}

} // anonymous namespace

namespace {

/* ----- programs of ours ----- */

// A 128 KB Konami SCC cartridge (its bank writes make the detection pick
// that type) that C-BIOS starts: a square wave on SCC channel 0 at period
// scc_period, or AY channel A at ay_period, then reports.
bytes tone_cart(int scc_period, int ay_period, bool fm = false)
{
	std::string src = R"(
        in a, (0a8h)            ; page 2 to our slot, as page 1
        and 0cfh
        ld b, a
        in a, (0a8h)
        and 0ch
        rlca
        rlca
        or b
        out (0a8h), a
        xor a
        ld (5000h), a
        inc a
        ld (7000h), a
        ld a, 3
        ld (0b000h), a
)";
	char buf[1024];
	if (scc_period > 0)
	{
		std::snprintf(buf, sizeof buf, R"(
        ld a, 3fh
        ld (9000h), a
        ld hl, 9800h
        ld b, 16
w1:     ld (hl), 7fh
        inc hl
        djnz w1
        ld b, 16
w2:     ld (hl), 80h
        inc hl
        djnz w2
        ld a, %d
        ld (9880h), a
        ld a, %d
        ld (9881h), a
        ld a, 15
        ld (988ah), a
        ld a, 1
        ld (988fh), a
)",
		              scc_period & 0xFF, scc_period >> 8);
		src += buf;
	}
	if (ay_period > 0)
	{
		std::snprintf(buf, sizeof buf, R"(
        ld a, 0
        out (0a0h), a
        ld a, %d
        out (0a1h), a
        ld a, 1
        out (0a0h), a
        ld a, %d
        out (0a1h), a
        ld a, 7
        out (0a0h), a
        ld a, 0beh
        out (0a1h), a
        ld a, 8
        out (0a0h), a
        ld a, 15
        out (0a1h), a
)",
		              ay_period & 0xFF, ay_period >> 8);
		src += buf;
	}
	if (fm)
		src += R"(
        ld hl, opll             ; from RAM: page 1 to slot 2 (the FM-PAC)
        ld de, 0c000h
        ld bc, opll_end - opll
        ldir
        call 0c000h
        ld hl, fmregs
fmnext: ld a, (hl)
        cp 0ffh
        jr z, fmdone
        out (7ch), a
        inc hl
        ld a, (hl)
        out (7dh), a
        inc hl
        ld b, 40
fmwait: djnz fmwait
        jr fmnext
fmregs: db 30h, 10h, 10h, 0adh, 20h, 1ch, 0ffh
opll:   in a, (0a8h)
        ld c, a
        and 0f3h
        or 08h
        out (0a8h), a
        ld a, 1
        ld (7ff6h), a
        ld a, c
        out (0a8h), a
        ret
opll_end:
fmdone:
)";
	src += R"(
        xor a
)";
	bytes rom = sys_assemble(ASM_Z80, msx_cart_source(src), 0);
	if (!rom.empty())
		rom.resize(0x20000, 0xFF);
	return rom;
}

TEST(MsxProgram, CbiosStartsOurSccCartridge)
{
	const bytes rom = tone_cart(0x100, 0);
	ASSERT_FALSE(rom.empty());
	sys_setup how;
	how.roms = cbios_msx2();
	how.media.push_back({ "cart1", "tone.rom", text_of(rom) });
	sys_machine m("msx2", how);
	m.run_frames(200);
	EXPECT_EQ(memory_read_byte_8le(m.program(), kMsxStatus), 0) << m.log();
	EXPECT_EQ(msx_get_state()->cart_state[0]->type, SLOT_KONAMI_SCC);
	EXPECT_EQ(k051649_read_wave(machine_find_device(m, "k051649"), 0), 0x7F);
}

// The tones as the program records them with -wavwrite.
TEST(MsxProgram, SccAyAndFmPacHeardByWavwrite)
{
	const double clock = 1789773.0;
	struct
	{
		const char *what;
		int         scc, ay;
		bool        fm;
		double      hz;   // 0: only heard; negative: silence
	} cases[] = {
		{ "nothing", 0, 0, false, -1 },
		{ "SCC channel 0", 0x100, 0, false, clock / (16.0 * (0x100 + 1)) },
		{ "AY channel A", 0, 254, false, clock / (16.0 * 254) },
		{ "FM-PAC's YM2413", 0, 0, true, 0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		const bytes rom = tone_cart(c.scc, c.ay, c.fm);
		ASSERT_FALSE(rom.empty());
		temp_dir dir;
		for (const auto &f : cbios_msx2())
			ASSERT_TRUE(dir.write("msx2/" + f.first, text_of(f.second)));
		if (c.fm)
		{
			bytes pac(0x10000, 0);
			pac[0] = 'A', pac[1] = 'B';
			ASSERT_TRUE(dir.write("msx2/fmpac.rom", text_of(pac)));
		}
		ASSERT_TRUE(dir.write("tone.rom", text_of(rom)));
		int status = 0;
		const std::string out =
			sys_drux(dir.path(), "msx2 -rompath . -cart1 tone.rom -nothrottle -video none -seconds_to_run 6 -wavwrite tone.wav",
			         &status);
		ASSERT_EQ(status, 0) << out;
		const std::vector<int16_t> mono = sys_channel(sys_wav_samples(read_file(dir.path() + "/tone.wav")), 0);
		ASSERT_GT(mono.size(), 48000u * 5);
		const size_t from = 48000 * 4;   // C-BIOS starts the cartridge after about 3 s
		const double level = sys_tone_level(mono, from);
		if (c.hz < 0)
		{
			EXPECT_LT(level, 5.0);
			continue;
		}
		EXPECT_GT(level, 50.0);
		if (c.hz > 0)
		{
			EXPECT_NEAR(sys_tone_frequency(mono, 48000, from), c.hz, c.hz * 0.01);
		}
	}
}

// Our program reads sector 3 of track 0 of a 720 KB image through the disk
// interface's registers, from RAM, with the disk ROM in page 1.
TEST(MsxProgram, ReadsASectorOfA720KbImage)
{
	const std::string src = R"(
        ld hl, disk
        ld de, 0c100h
        ld bc, disk_end - disk
        ldir
        call 0c100h
        xor a
        jr verdict
disk:   in a, (0a8h)
        ld (0c0f0h), a
        ld a, (0ffffh)
        cpl
        ld (0c0f1h), a
        and 0c0h                ; slot 3: pages 0-2 subslot 0, page 3 kept
        ld (0ffffh), a
        in a, (0a8h)
        and 0f3h
        or 0ch                  ; page 1: slot 3
        out (0a8h), a
        xor a
        ld (7ffch), a           ; side 0
        ld a, 80h
        ld (7ffdh), a           ; drive 0, motor on
        xor a
        ld (7ff8h), a           ; restore
        ld hl, 0
w1:     ld a, (7fffh)
        bit 6, a                ; INTRQ, active low
        jr nz, w1
        ld a, 3
        ld (7ffah), a
        ld a, 80h               ; read sector
        ld (7ff8h), a
        ld hl, 0c200h
rd:     ld a, (7fffh)
        bit 7, a                ; DRQ, active low
        jr nz, nodata
        ld a, (7ffbh)
        ld (hl), a
        inc hl
        jr rd
nodata: bit 6, a
        jr nz, rd
        ld a, (7ff8h)
        ld (0c0f2h), a
        ld (0c0f4h), hl
        ld a, (0c0f0h)
        out (0a8h), a
        ld a, (0c0f1h)
        ld (0ffffh), a
        ret
disk_end:
)";
	const bytes rom = sys_assemble(ASM_Z80, msx_cart_source(src), 0);
	ASSERT_FALSE(rom.empty());
	std::string image(720 * 1024, '\0');
	for (int i = 0; i < 512; i++)
		image[1024 + size_t(i)] = char(i * 7 + 3);
	sys_setup how;
	how.roms = cbios_msx2(true);
	how.media.push_back({ "cart1", "disk.rom", text_of(rom) });
	how.media.push_back({ "flop1", "disk.dsk", image });
	sys_machine m("msx2", how);
	m.run_frames(250);
	address_space *mem = m.program();
	ASSERT_EQ(memory_read_byte_8le(mem, kMsxStatus), 0) << m.log();
	EXPECT_EQ(memory_read_byte_8le(mem, 0xC0F2) & 0x1C, 0) << "no error in the status";
	EXPECT_EQ(memory_read_byte_8le(mem, 0xC0F4) | (memory_read_byte_8le(mem, 0xC0F5) << 8), 0xC400);
	for (int i = 0; i < 512; i++)
		ASSERT_EQ(memory_read_byte_8le(mem, 0xC200 + offs_t(i)), uint8_t(i * 7 + 3)) << i;
}

// A CAS image of ours loads into RAM through our loader: it times the
// half-cycles on PSG port A bit 7 (a 1 cell has four short ones, a 0 two
// long ones), waits for a block's leader and decodes 16 bytes. Both blocks
// hold the same bytes, so the loader may start in either.
TEST(MsxProgram, LoadsACasImageIntoRam)
{
	const std::string src = R"(
        ld a, 08h               ; port C bit 4 clear: motor on
        out (0abh), a
        ld a, 14
        out (0a0h), a
        ld c, 0
lead:   ld de, 0
l1:     call edge
        ld a, b
        cp 22
        jr nc, lead             ; a long half-cycle: no leader yet
        inc de
        ld a, d
        cp 4
        jr c, l1                ; 1,024 short ones: a leader
        ld hl, 0c000h
        ld e, 16
byte:   call edge               ; the start cell's first long half-cycle
        ld a, b
        cp 22
        jr c, byte
        call edge
        ld d, 8
bits:   call edge
        ld a, b
        cp 22
        jr c, one
        call edge
        or a
        jr store
one:    call edge
        call edge
        call edge
        scf
store:  rr (hl)
        dec d
        jr nz, bits
        inc hl
        dec e
        jr nz, byte
        xor a
        jr verdict
edge:   ld b, 0                 ; B = loop passes until the level changes
e1:     inc b
        in a, (0a2h)
        and 80h
        cp c
        jr z, e1
        ld c, a
        ret
)";
	const bytes rom = sys_assemble(ASM_Z80, msx_cart_source(src), 0);
	ASSERT_FALSE(rom.empty());
	const uint8_t data[16] = { 0x00, 0xFF, 0x55, 0xAA, 0x01, 0x80, 0x12, 0x34,
		                       0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x0F, 0xC3 };
	const std::string marker(reinterpret_cast<const char *>(MSX_CAS_HEADER), 8);
	const std::string block = marker + std::string(reinterpret_cast<const char *>(data), 16);
	sys_setup how;
	how.roms = cbios_msx2();
	how.media.push_back({ "cart1", "loader.rom", text_of(rom) });
	how.media.push_back({ "cassette", "tape.cas", block + block });
	sys_machine m("msx2", how);
	m.run_frames(500);
	address_space *mem = m.program();
	ASSERT_EQ(memory_read_byte_8le(mem, kMsxStatus), 0) << m.log();
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(memory_read_byte_8le(mem, 0xC000 + offs_t(i)), data[i]) << i;
}

// Bad media from the command line: a message and a non-zero exit, nothing
// read outside the files (the sanitizer builds run this too).
TEST(MsxProgram, BadMediaFailTheStart)
{
	temp_dir dir;
	for (const auto &f : cbios_msx2(true))
		ASSERT_TRUE(dir.write("msx2/" + f.first, text_of(f.second)));
	const std::string marker(reinterpret_cast<const char *>(MSX_CAS_HEADER), 8);
	struct
	{
		const char *option, *file;
		std::string bytes;
		const char *message;
	} cases[] = {
		{ "-cart1", "empty.rom", "", "too small for a cartridge" },
		{ "-cart1", "short.rom", std::string(8191, 'x'), "too small for a cartridge" },
		{ "-cart2", "huge.rom", std::string(5 << 20, 'x'), "too large for a cartridge" },
		{ "-cart1", "three.rom", std::string(0x60000, 'x'), nullptr },   // detected as ASCII 16 KB: 512 KB, fine
		{ "-cassette", "seven.cas", marker.substr(0, 7), "load (seven.cas) failed: not a CAS tape" },
		{ "-cassette", "nomark.cas", "x" + marker, "load (nomark.cas) failed: not a CAS tape" },
		{ "-flop1", "cut.dsk", std::string(720 * 1024 - 1, '\0'), "Invalid image" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		ASSERT_TRUE(dir.write(c.file, c.bytes));
		int status = 0;
		const std::string out = sys_drux(dir.path(),
		                                  std::string("msx2 -rompath . -nothrottle -video none -seconds_to_run 1 ") +
		                                      c.option + " " + c.file,
		                                  &status);
		if (c.message == nullptr)
		{
			EXPECT_EQ(status, 0) << out;
			continue;
		}
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find(c.message), std::string::npos) << out;
	}
}

} // anonymous namespace
