// The speech ROM reader: address nibbles, bit fields across bytes, read and
// branch, and every read at or past the end of its region.
#include "emu/sound/spchrom.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

MCONFIG_START(empty_config)
MCONFIG_END

struct spchrom_fixture : ::testing::Test
{
	test_machine tm{ empty_config };
	uint8_t *rom = nullptr;
	const speech_rom_config config = { "speech" };

	void SetUp() override
	{
		tm.start();
		rom = memory_region_alloc(tm, "speech", 0x20000, 0)->base;
		for (uint32_t i = 0; i < 0x20000; i++)
			rom[i] = uint8_t(i * 7 + (i >> 8));
		speech_rom_configure(tm, &config);
	}
	// Sets the address with five nibbles; the read after it is one bit short.
	void load(uint32_t address)
	{
		speech_rom_read(nullptr, 0);   // clears the nibble pointer
		for (int i = 0; i < 5; i++)
			speech_rom_load_address(nullptr, int((address >> (4 * i)) & 0xf));
	}
};

TEST_F(spchrom_fixture, AddressNibblesAndTheShortReadAfterThem)
{
	const int nibbles[] = { 5, 4, 3, 2, 1 };
	speech_rom_read(nullptr, 0);
	for (int n : nibbles)
		speech_rom_load_address(nullptr, n | 0xf0);   // only the low 4 bits count
	EXPECT_EQ(speech_rom_read(nullptr, 1), 0);        // the dummy bit reads nothing
	EXPECT_EQ(speech_rom_read(nullptr, 8), rom[0x12345]);

	// the fifth nibble keeps its two low bits; a sixth changes nothing
	load(0);
	speech_rom_read(nullptr, 0);
	const int wide[] = { 1, 0, 0, 0, 0xd, 0xf };
	for (int n : wide)
		speech_rom_load_address(nullptr, n);
	speech_rom_read(nullptr, 1);
	EXPECT_EQ(speech_rom_read(nullptr, 8), rom[0x10001]);
}

TEST_F(spchrom_fixture, FieldsComeMostSignificantBitFirst)
{
	load(0x100);
	speech_rom_read(nullptr, 1);
	const uint8_t a = rom[0x100], b = rom[0x101];
	EXPECT_EQ(speech_rom_read(nullptr, 4), a >> 4);
	EXPECT_EQ(speech_rom_read(nullptr, 4), a & 0xf);
	EXPECT_EQ(speech_rom_read(nullptr, 4), b >> 4);   // the third starts the next byte
	EXPECT_EQ(speech_rom_read(nullptr, 2), (b >> 2) & 3);
	// 2 bits left: they come first, then the top 4 of the next byte
	const uint8_t c = rom[0x102];
	EXPECT_EQ(speech_rom_read(nullptr, 6), ((b & 3) << 4) | (c >> 4));
	EXPECT_EQ(speech_rom_read(nullptr, 0), 0);
	EXPECT_EQ(speech_rom_read(nullptr, 4), c & 0xf);
}

TEST_F(spchrom_fixture, ReadAndBranchStaysInItsBank)
{
	rom[0x4010] = 0xd2;
	rom[0x4011] = 0x34;
	load(0x4010);
	speech_rom_read(nullptr, 1);
	speech_rom_read(nullptr, 3);
	speech_rom_read_and_branch(nullptr);   // from any bit of the byte
	EXPECT_EQ(speech_rom_read(nullptr, 8), rom[0x4000 | 0x1234]);
}

// At and past the end of the region reads give 0 bits; without a region
// every read is 0 and read and branch keeps the bank bits.
TEST_F(spchrom_fixture, TheEndOfTheRegion)
{
	const uint32_t last = 0x1ffff;
	rom[last] = 0xa7;

	load(last);
	speech_rom_read(nullptr, 1);
	EXPECT_EQ(speech_rom_read(nullptr, 4), 0xa);
	EXPECT_EQ(speech_rom_read(nullptr, 6), (0x7 << 2));   // the missing byte reads as 0
	const struct { uint32_t address; int count; } outside[] = {
		{ 0x20000, 8 }, { 0x20001, 1 }, { 0x3ffff, 8 }, { 0x2abcd, 3 },
	};
	for (const auto &o : outside)
	{
		load(o.address);
		speech_rom_read(nullptr, 1);
		EXPECT_EQ(speech_rom_read(nullptr, o.count), 0) << std::hex << o.address;
		EXPECT_EQ(speech_rom_read(nullptr, 8), 0) << std::hex << o.address;
	}

	// read and branch on the last byte: the missing second byte counts as 0
	load(last);
	speech_rom_read(nullptr, 1);
	speech_rom_read_and_branch(nullptr);
	EXPECT_EQ(speech_rom_read(nullptr, 8), rom[0x1c000 | ((0xa7 << 8) & 0x3fff)]);
	// past the end only the bank bits remain: 0x28000, still outside
	load(0x2a123);
	speech_rom_read(nullptr, 1);
	speech_rom_read_and_branch(nullptr);
	EXPECT_EQ(speech_rom_read(nullptr, 8), 0);

	const speech_rom_config none = { nullptr };
	speech_rom_configure(tm, &none);
	load(0x10);
	speech_rom_read(nullptr, 1);
	EXPECT_EQ(speech_rom_read(nullptr, 8), 0);
	speech_rom_read_and_branch(nullptr);
	const speech_rom_config missing = { "nosuchregion" };
	speech_rom_configure(tm, &missing);
	EXPECT_EQ(speech_rom_read(nullptr, 8), 0);
	speech_rom_configure(tm, &config);
	EXPECT_EQ(speech_rom_read(nullptr, 8), rom[0]);   // the address kept its bank: 0
}

} // namespace
