// The 24C08 serial EEPROM driven over SCL and SDA by a bit-banging master:
// byte and page writes (committed at the stop, wrapping in the page), random
// and sequential reads across the block bits, other device addresses left
// alone, and its NVRAM of 1,024 bytes with short and long files.
#include "chipmachine.h"

#include "emu/fileio.h"
#include "emu/machine/i2cmem.h"
#include "i2cmaster.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

MCONFIG_START(i2c_tokens)
MCONFIG_END

TEST(I2cMem, PageWritesCommitAtTheStopAndWrapInsideThePage)
{
	i2cmem_chip chip(0xa0, 16, 1024);
	i2c_master bus(chip);
	EXPECT_EQ(bus.read(0, 2), (std::vector<uint8_t>{ 0xff, 0xff })) << "a blank chip";

	ASSERT_TRUE(bus.address(0x2fe));
	for (uint8_t b : { 0x11, 0x22, 0x33, 0x44 })
		EXPECT_TRUE(bus.put(b));
	EXPECT_EQ(chip.data[0x2fe], 0xff) << "nothing before the stop";
	bus.stop();
	// 0x2fe and 0x2ff, then back to the page's start 0x2f0
	EXPECT_EQ(chip.data[0x2fe], 0x11);
	EXPECT_EQ(chip.data[0x2ff], 0x22);
	EXPECT_EQ(chip.data[0x2f0], 0x33);
	EXPECT_EQ(chip.data[0x2f1], 0x44);
	EXPECT_EQ(chip.data[0x300], 0xff);

	// a sequential read runs on over the page and block boundary
	EXPECT_EQ(bus.read(0x2fe, 3), (std::vector<uint8_t>{ 0x11, 0x22, 0xff }));
	EXPECT_EQ(bus.read(0x2f0, 2), (std::vector<uint8_t>{ 0x33, 0x44 }));
	// the current address follows the last byte read
	EXPECT_EQ(bus.read(0x2fe, 1), (std::vector<uint8_t>{ 0x11 }));
	bus.start();
	ASSERT_TRUE(bus.put(0xa1 | (0x2ff >> 7 & 0x0e)));
	EXPECT_EQ(bus.get(false), 0x22);
	bus.stop();

	// a write without its stop changes nothing; a repeated start drops it
	ASSERT_TRUE(bus.address(0x10));
	EXPECT_TRUE(bus.put(0x99));
	bus.start();
	bus.stop();
	EXPECT_EQ(chip.data[0x10], 0xff);
}

TEST(I2cMem, OtherDeviceAddressesAreNotAcknowledged)
{
	i2cmem_chip chip(0xa0, 16, 1024);
	i2c_master bus(chip);
	for (uint8_t device : { 0xb0, 0xa8, 0x50 })
	{
		SCOPED_TRACE(int(device));
		bus.start();
		EXPECT_FALSE(bus.put(device));
		EXPECT_FALSE(bus.put(0x00)) << "ignored until the stop";
		bus.stop();
	}
	// the block bits 1-2 are address bits 8-9, all acknowledged
	for (uint8_t device : { 0xa0, 0xa2, 0xa4, 0xa6 })
	{
		bus.start();
		EXPECT_TRUE(bus.put(device)) << int(device);
		bus.stop();
	}
}

struct I2cMemNvram : ::testing::Test
{
	chip_machine m{ i2c_tokens };

	void write_file(const std::string &bytes)
	{
		voxa_file *file = nullptr;
		ASSERT_EQ(voxa_file_open("nvram_directory", "eeprom.nv", FOPEN_WRITE | FOPEN_CREATE, &file), FILERR_NONE);
		voxa_file_write(file, bytes.data(), uint32_t(bytes.size()));
		voxa_file_close(file);
	}
	int load(i2cmem_chip *chip)
	{
		voxa_file *file = nullptr;
		EXPECT_EQ(voxa_file_open("nvram_directory", "eeprom.nv", FOPEN_READ, &file), FILERR_NONE);
		const int result = chip->load(file);
		voxa_file_close(file);
		return result;
	}
};

TEST_F(I2cMemNvram, TheBytesRoundTripAndBadFilesKeepTheContents)
{
	i2cmem_chip *chip = i2cmem_init(m.tm, 0xa0, 16, 1024);
	for (size_t i = 0; i < chip->data.size(); i++)
		chip->data[i] = uint8_t(i * 7);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("nvram_directory", "eeprom.nv", FOPEN_WRITE | FOPEN_CREATE, &file), FILERR_NONE);
	i2cmem_nvram(chip, file, 1);
	voxa_file_close(file);
	i2cmem_chip *other = i2cmem_init(m.tm, 0xa0, 16, 1024);
	EXPECT_EQ(load(other), 0);
	EXPECT_EQ(other->data, chip->data);

	// clang-format off
	const struct { size_t size; int result; } cases[] = {
		{ 0,    -1 },
		{ 100,  -1 },
		{ 4096,  0 },   // the first 1,024 bytes
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		std::string bytes(c.size, '\0');
		for (size_t i = 0; i < c.size; i++)
			bytes[i] = char(i * 3 + 1);
		write_file(bytes);
		i2cmem_chip *fresh = i2cmem_init(m.tm, 0xa0, 16, 1024);
		EXPECT_EQ(load(fresh), c.result);
		if (c.result == 0)
			EXPECT_EQ(std::string(fresh->data.begin(), fresh->data.end()), bytes.substr(0, 1024));
		else
			EXPECT_EQ(fresh->data, std::vector<uint8_t>(1024, 0xff));
	}
	i2cmem_nvram(other, nullptr, 0);
	EXPECT_EQ(other->data, std::vector<uint8_t>(1024, 0xff)) << "no file: a blank chip";
}

// The 8 KB chip of chip number 0 with no page: a two-byte word address,
// writes that run on over the chip and wrap at its end, the write-control
// line, its state items and its NVRAM handler.
TEST(I2cMemNumbered, EightKilobytesWithoutAPage)
{
	std::vector<uint8_t> contents(0x2000, 0xff);
	contents[0x1234] = 0x5a;
	chip_machine m{ i2c_tokens, [&](running_machine *machine) {
		i2cmem_init(machine, 0, 0xa0, 0, 0x2000, contents.data());
	} };
	i2c_master bus(m.tm, 0);
	EXPECT_EQ(bus.read16(0x1234, 1), (std::vector<uint8_t>{ 0x5a })) << "the initial data";

	ASSERT_TRUE(bus.address16(0x1ffe));
	for (uint8_t b : { 0x11, 0x22, 0x33, 0x44 })
		EXPECT_TRUE(bus.put(b));
	bus.stop();
	EXPECT_EQ(bus.read16(0x1ffe, 2), (std::vector<uint8_t>{ 0x11, 0x22 }));
	EXPECT_EQ(bus.read16(0x0000, 2), (std::vector<uint8_t>{ 0x33, 0x44 })) << "wrapped at the chip's end";

	i2cmem_write(m.tm, 0, I2CMEM_WC, 1);
	ASSERT_TRUE(bus.address16(0x0100));
	EXPECT_FALSE(bus.put(0x77)) << "write-protected";
	bus.stop();
	i2cmem_write(m.tm, 0, I2CMEM_WC, 0);
	EXPECT_EQ(bus.read16(0x0100, 1), (std::vector<uint8_t>{ 0xff }));
	EXPECT_EQ(i2cmem_read(m.tm, 0, I2CMEM_SCL), 0) << "only SDA gives data";

	bool registered = false;
	for (int j = 0; const char *key = state_get_indexed_entry(m.tm, j, nullptr, nullptr, nullptr); j++)
		registered = registered || std::string(key) == "i2cmem/0/data";
	EXPECT_TRUE(registered);

	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("nvram_directory", "eeprom.nv", FOPEN_WRITE | FOPEN_CREATE, &file), FILERR_NONE);
	i2cmem_0_nvram(m.tm, file, 1);
	voxa_file_close(file);
	i2cmem_chip *chip = i2cmem_find(m.tm, 0);
	ASSERT_NE(chip, nullptr);
	std::fill(chip->data.begin(), chip->data.end(), 0);
	ASSERT_EQ(voxa_file_open("nvram_directory", "eeprom.nv", FOPEN_READ, &file), FILERR_NONE);
	i2cmem_0_nvram(m.tm, file, 0);
	voxa_file_close(file);
	EXPECT_EQ(chip->data[0x1ffe], 0x11);
	EXPECT_EQ(chip->data[0x1234], 0x5a);
	EXPECT_EQ(i2cmem_find(m.tm, 1), nullptr);
}

// A read right after the high address byte (a repeated start before the low
// byte) starts at that byte's address wrapped at the chip's end, as the
// chip's 13-bit counter does: never past the 8 KB.
TEST(I2cMemNumbered, AReadAfterTheHighAddressByteStaysInsideTheChip)
{
	std::vector<uint8_t> contents(0x2000, 0xff);
	for (uint32_t at : { 0x0000u, 0x0100u, 0x1f00u })
	{
		contents[at] = uint8_t(0x40 + (at >> 8));
		contents[at + 1] = uint8_t(0x80 + (at >> 8));
	}
	chip_machine m{ i2c_tokens, [&](running_machine *machine) {
		i2cmem_init(machine, 0, 0xa0, 0, 0x2000, contents.data());
	} };
	i2c_master bus(m.tm, 0);
	for (uint8_t high : { 0x01, 0x20, 0x21, 0xff })
	{
		SCOPED_TRACE(int(high));
		const uint32_t at = uint32_t(high << 8) % 0x2000;
		bus.start();
		ASSERT_TRUE(bus.put(0xa0));
		ASSERT_TRUE(bus.put(high));
		bus.start();
		ASSERT_TRUE(bus.put(0xa1));
		const uint8_t first = bus.get(true);
		const uint8_t second = bus.get(false);
		bus.stop();
		EXPECT_EQ(first, contents[at]);
		EXPECT_EQ(second, contents[at + 1]);
	}
}

} // namespace
