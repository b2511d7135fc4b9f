// The ER59256 driven line by line: reads, writes and erases behind the
// write enable, the whole-chip commands, CS ending a command, the
// data-loaded flag, and contents files of the right, short and long sizes.
#include "chipmachine.h"

#include "emu/fileio.h"
#include "emu/machine/er59256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Clocks commands into the chip one line change at a time and checks the result at the data
// output, or directly through er59256_word. The lines helper is layered: a clocked bit, a run of
// bits, a framed command, then whole reads and writes that end by dropping CS. The first test
// depends on the order of its steps, since the write enable and the stored words carry over from
// one check to the next. The second goes around the lines and moves the contents through a preload
// and NVRAM files.
MCONFIG_START(er59256_tokens)
	MCONFIG_ER59256_ADD("er59256")
MCONFIG_END

// The four lines as the Nimbus's 8031 drives them through P1.
struct lines
{
	running_device *chip;
	void clock(int di)
	{
		// DI is set while CLK is low and held as CLK rises, so each call gives one rising edge
		// with stable data. CLK stays high until the next call.
		er59256_set_iobits(chip, uint8_t(ER59256_CS | (di ? ER59256_DI : 0)));
		er59256_set_iobits(chip, uint8_t(ER59256_CS | ER59256_CLK | (di ? ER59256_DI : 0)));
	}
	void value(uint32_t v, int n)
	{
		// Most significant bit first: value(0x30, 8) sends 0, 0, 1, 1, 0, 0, 0, 0.
		for (int i = n - 1; i >= 0; i--)
			clock((v >> i) & 1);
	}
	void deselect() { er59256_set_iobits(chip, 0); }
	// start bit and command, after a couple of leading zeros
	void command(uint8_t cmd)
	{
		// Dropping CS abandons whatever command was under way, so the bits that follow are taken
		// as a new one.
		deselect();
		value(0, 2);
		clock(1);
		value(cmd, 8);
	}
	int dout() { return (er59256_get_iobits(chip) & ER59256_DO) ? 1 : 0; }
	uint16_t read(int address)
	{
		command(uint8_t(0x80 | address));
		EXPECT_EQ(dout(), 0) << "the dummy bit";
		uint16_t v = 0;
		for (int i = 0; i < 16; i++)
		{
			// The dummy bit is already out after the last command bit, so each data bit is sampled
			// after its own clock.
			clock(0);
			v = uint16_t(v << 1 | dout());
		}
		deselect();
		return v;
	}
	void write(int address, uint16_t v)
	{
		// The address shares the byte with the command, so it must stay below 0x40: address 3
		// gives 0x43.
		command(uint8_t(0x40 | address));
		value(v, 16);
		deselect();
	}
};

TEST(Er59256, CommandsOnTheLines)
{
	chip_machine m{ er59256_tokens };
	running_device *chip = m.device("er59256");
	lines l{ chip };
	EXPECT_FALSE(er59256_data_loaded(chip));
	EXPECT_EQ(l.dout(), 1) << "idle";

	l.write(3, 0x1234);
	EXPECT_EQ(l.read(3), 0x0000) << "writes are refused until EWEN";
	EXPECT_FALSE(er59256_data_loaded(chip));

	l.command(0x30);   // EWEN
	l.write(3, 0x1234);
	l.write(15, 0xbeef);
	EXPECT_EQ(l.read(3), 0x1234);
	EXPECT_EQ(l.read(15), 0xbeef);
	EXPECT_EQ(l.read(0x33), 0x1234) << "address bits 5-4 are not decoded";
	EXPECT_TRUE(er59256_data_loaded(chip));

	l.command(0xc3);   // ERASE 3
	EXPECT_EQ(l.read(3), 0xffff);

	// CS dropped in the middle of a write: nothing written
	l.command(0x45);
	// Only the upper byte, 0xab, is sent: eight of the sixteen bits.
	l.value(0xabcd >> 8, 8);
	l.deselect();
	EXPECT_EQ(l.read(5), 0x0000);

	l.command(0x10);   // WRAL
	l.value(0x5a5a, 16);
	// CS is still high here, so the words have to change on the last data bit.
	for (int a = 0; a < 16; a++)
		EXPECT_EQ(er59256_word(chip, a), 0x5a5a) << a;
	l.command(0x20);   // ERAL
	EXPECT_EQ(er59256_word(chip, 7), 0xffff);

	l.command(0x00);   // EWDS
	l.write(7, 0x0001);
	EXPECT_EQ(l.read(7), 0xffff);
}

TEST(Er59256, PreloadAndContentsFiles)
{
	chip_machine m{ er59256_tokens };
	running_device *chip = m.device("er59256");
	const uint16_t words[ER59256_WORDS] = { 0x0280, 0x017f, 0xe822 };
	er59256_preload_rom(chip, words, ER59256_WORDS);
	EXPECT_TRUE(er59256_data_loaded(chip));
	EXPECT_EQ(er59256_word(chip, 2), 0xe822);

	auto nvram = reinterpret_cast<void (*)(running_device *, voxa_file *, int)>(
		device_config_get_info_fct(chip->baseconfig, DEVICE_INFO_NVRAM));
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("nvram_directory", "e.nv", FOPEN_WRITE | FOPEN_CREATE, &file), FILERR_NONE);
	nvram(chip, file, 1);
	voxa_file_close(file);
	ASSERT_EQ(voxa_file_open("nvram_directory", "e.nv", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(voxa_file_size(file), 32u);
	char got[2];
	voxa_file_read(file, got, 2);
	EXPECT_EQ(uint8_t(got[0]), 0x02) << "big-endian words";
	EXPECT_EQ(uint8_t(got[1]), 0x80);
	voxa_file_close(file);

	// clang-format off
	const struct { size_t size; bool loaded; const char *line; } cases[] = {
		{ 32,   true,  nullptr },
		{ 0,    false, "shorter" },
		{ 31,   false, "shorter" },
		{ 33,   true,  "longer" },
		{ 4096, true,  "longer" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// A new machine for each row, so the data-loaded flag starts out false.
		SCOPED_TRACE(c.size);
		chip_machine fresh{ er59256_tokens };
		running_device *e = fresh.device("er59256");
		std::string bytes(c.size, '\0');
		for (size_t i = 0; i < c.size; i++)
			bytes[i] = char(i * 3 + 1);
		ASSERT_EQ(voxa_file_open("nvram_directory", "bad.nv", FOPEN_WRITE | FOPEN_CREATE, &file), FILERR_NONE);
		voxa_file_write(file, bytes.data(), uint32_t(bytes.size()));
		voxa_file_close(file);
		fresh.tm.clear_log();
		ASSERT_EQ(voxa_file_open("nvram_directory", "bad.nv", FOPEN_READ, &file), FILERR_NONE);
		nvram(e, file, 0);
		voxa_file_close(file);
		EXPECT_EQ(bool(er59256_data_loaded(e)), c.loaded);
		if (c.line != nullptr)
		{
			EXPECT_NE(fresh.tm.log_text().find(c.line), std::string::npos) << fresh.tm.log_text();
		}
		// Byte 30 is 30 * 3 + 1 = 91 and byte 31 is 94, so the word is 0x5b5e. A refused file
		// leaves it 0.
		EXPECT_EQ(er59256_word(e, 15), c.loaded ? uint16_t((91 << 8) | 94) : 0) << "word 15 = bytes 30 and 31";
	}
}

} // namespace
