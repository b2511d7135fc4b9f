// The serial EEPROM driven bit by bit: the 93C46's read, write, erase and
// write-enable commands (start bit found past leading zeros), multiple
// reads, a select release ending a command, an 8-bit chip of other
// patterns with default contents, and its NVRAM with short and long files.
#include "chipmachine.h"

#include "emu/fileio.h"
#include "emu/machine/eeprom.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const uint8_t defaults[4] = { 0x12, 0x34, 0x56, 0x78 };
const eeprom_interface small_intf = { 7, 8, "0110", "0101", "0111", nullptr, nullptr, false, 0, false };
const eeprom_config c93c46 = { &eeprom_interface_93C46, nullptr, 0 };
const eeprom_config csmall = { &small_intf, defaults, 4 };

MCONFIG_START(eeprom_tokens)
	MCONFIG_EEPROM_ADD("eeprom", c93c46)
	MCONFIG_EEPROM_ADD("small", csmall)
MCONFIG_END

struct bus
{
	running_device *chip;
	void bit(int b)
	{
		eeprom_write_bit(chip, b);
		eeprom_set_clock_line(chip, 1);
		eeprom_set_clock_line(chip, 0);
	}
	void bits(const std::string &s)
	{
		for (char c : s)
			bit(c == '1');
	}
	void value(uint32_t v, int n)
	{
		for (int i = n - 1; i >= 0; i--)
			bit((v >> i) & 1);
	}
	void select() { eeprom_set_cs_line(chip, 0); eeprom_set_cs_line(chip, 1); }
	uint32_t read_bits(int n)
	{
		uint32_t v = 0;
		for (int i = 0; i < n; i++)
		{
			eeprom_set_clock_line(chip, 1);
			eeprom_set_clock_line(chip, 0);
			v = v << 1 | uint32_t(eeprom_read_bit(chip));
		}
		return v;
	}
	// a 93C46 read: the dummy 0, then the word
	uint32_t read(int address)
	{
		select();
		bits("110");
		value(uint32_t(address), 6);
		EXPECT_EQ(eeprom_read_bit(chip), 0) << "the dummy bit";
		return read_bits(16);
	}
	void write(int address, uint16_t data)
	{
		select();
		bits("101");
		value(uint32_t(address), 6);
		value(data, 16);
		eeprom_set_cs_line(chip, 0);
	}
	void enable() { select(); bits("10011"); bits("0000"); eeprom_set_cs_line(chip, 0); }
	void disable() { select(); bits("10000"); bits("0000"); eeprom_set_cs_line(chip, 0); }
};

TEST(Eeprom, ReadWriteEraseAndTheWriteEnableOf93C46)
{
	chip_machine m{ eeprom_tokens };
	bus b{ m.device("eeprom") };
	EXPECT_EQ(b.read(5), 0xffffu) << "a blank chip";
	b.write(5, 0x1234);
	EXPECT_EQ(b.read(5), 0xffffu) << "locked at power-up";
	EXPECT_NE(m.tm.log_text().find("while locked"), std::string::npos);

	b.enable();
	b.write(5, 0x1234);
	b.write(63, 0xbeef);
	EXPECT_EQ(b.read(5), 0x1234u);
	EXPECT_EQ(eeprom_word(b.chip, 63), 0xbeefu);

	// leading zeros before the start bit; the read runs on into the next words
	b.select();
	b.bits("000110");
	b.value(63, 6);
	EXPECT_EQ(b.read_bits(16), 0xbeefu);
	EXPECT_EQ(b.read_bits(16), 0xffffu) << "word 0 after word 63";

	// erase sets all ones
	b.select();
	b.bits("111");
	b.value(5, 6);
	eeprom_set_cs_line(b.chip, 0);
	EXPECT_EQ(eeprom_word(b.chip, 5), 0xffffu);

	// a write cut short by the select release changes nothing, and the next
	// command starts afresh
	b.select();
	b.bits("101");
	b.value(7, 6);
	b.value(0x00ff, 8);
	eeprom_set_cs_line(b.chip, 0);
	EXPECT_EQ(eeprom_word(b.chip, 7), 0xffffu);
	b.write(7, 0x0a0b);
	EXPECT_EQ(b.read(7), 0x0a0bu);

	b.disable();
	b.write(7, 0);
	EXPECT_EQ(eeprom_word(b.chip, 7), 0x0a0bu);

	// clocks while deselected are ignored
	eeprom_set_cs_line(b.chip, 0);
	b.bits("1101111110000000000000000");
	EXPECT_EQ(eeprom_word(b.chip, 63), 0xbeefu);
}

// A read clocked on past its word counts its bits on: at the count's top
// (a loaded state's) it stays there.
TEST(Eeprom, AReadClockedOnPastItsWordStopsCountingAtTheTop)
{
	chip_machine m{ eeprom_tokens };
	bus b{ m.device("eeprom") };
	int32_t *count = nullptr;
	void *data = nullptr;
	for (int j = 0; const char *key = state_get_indexed_entry(m.tm, j, &data, nullptr, nullptr); j++)
		if (std::string(key) == "eeprom/eeprom/0/chip->out_count")
			count = static_cast<int32_t *>(data);
	ASSERT_NE(count, nullptr);
	b.select();
	b.bits("110");
	b.value(5, 6);
	*count = INT32_MAX;
	EXPECT_EQ(b.read_bits(2), 3u) << "the bits past the word are ones";
	EXPECT_EQ(*count, INT32_MAX);
}

TEST(Eeprom, EightBitChipWithExactPatternsAndDefaults)
{
	chip_machine m{ eeprom_tokens };
	bus b{ m.device("small") };
	EXPECT_EQ(eeprom_words(b.chip), 128);
	EXPECT_EQ(eeprom_word(b.chip, 1), 0x34u);
	EXPECT_EQ(eeprom_word(b.chip, 4), 0xffu) << "past the defaults";
	// no lock pattern: writable at once
	b.select();
	b.bits("0101");
	b.value(100, 7);
	b.value(0xa5, 8);
	EXPECT_EQ(eeprom_word(b.chip, 100), 0xa5u);
	b.select();
	b.bits("0110");
	b.value(100, 7);
	EXPECT_EQ(b.read_bits(8), 0xa5u);
	EXPECT_EQ(b.read_bits(8), 0xffu) << "no multiple reads: ones after the word";
	// "0110" must start the command: a leading 1 makes it no read
	b.select();
	b.bits("10110");
	b.value(1, 7);
	EXPECT_EQ(eeprom_read_bit(b.chip), 1) << "not sending";
}

TEST(Eeprom, NvramRoundTripsAndBadFilesGiveTheDefaults)
{
	chip_machine m{ eeprom_tokens };
	running_device *chip = m.device("small");
	bus b{ chip };
	b.select();
	b.bits("0101");
	b.value(9, 7);
	b.value(0x99, 8);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("nvram_directory", "e.nv", FOPEN_WRITE | FOPEN_CREATE, &file), FILERR_NONE);
	EXPECT_EQ(eeprom_nvram(chip, file, 1), 0);
	voxa_file_close(file);
	EXPECT_EQ(eeprom_nvram(chip, nullptr, 0), 0);
	EXPECT_EQ(eeprom_word(chip, 9), 0xffu) << "no file: the defaults";
	ASSERT_EQ(voxa_file_open("nvram_directory", "e.nv", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(voxa_file_size(file), 128u);
	EXPECT_EQ(eeprom_nvram(chip, file, 0), 0);
	voxa_file_close(file);
	EXPECT_EQ(eeprom_word(chip, 9), 0x99u);

	// clang-format off
	const struct { size_t size; int result; const char *line; } cases[] = {
		{ 0,    -1, "shorter" },
		{ 127,  -1, "shorter" },
		{ 4096,  0, "longer" },   // the first 128 bytes
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		std::string bytes(c.size, '\0');
		for (size_t i = 0; i < c.size; i++)
			bytes[i] = char(i * 3 + 1);
		ASSERT_EQ(voxa_file_open("nvram_directory", "bad.nv", FOPEN_WRITE | FOPEN_CREATE, &file), FILERR_NONE);
		voxa_file_write(file, bytes.data(), uint32_t(bytes.size()));
		voxa_file_close(file);
		m.tm.clear_log();
		ASSERT_EQ(voxa_file_open("nvram_directory", "bad.nv", FOPEN_READ, &file), FILERR_NONE);
		EXPECT_EQ(eeprom_nvram(chip, file, 0), c.result);
		voxa_file_close(file);
		EXPECT_NE(m.tm.log_text().find(c.line), std::string::npos) << m.tm.log_text();
		if (c.result == 0)
			EXPECT_EQ(eeprom_word(chip, 127), uint8_t(127 * 3 + 1));
		else
			EXPECT_EQ(eeprom_word(chip, 0), 0x12u);
	}
}

} // namespace
