// eeprom.cpp - the serial EEPROM: command buffer, pattern matching, word
// storage and NVRAM.
#include "eeprom.h"

#include "chipsave.h"
#include "emu/fileio.h"
#include "emu/machine.h"

#include <cstring>

// Emulates a serial EEPROM whose commands are given as pattern strings, so one set of routines
// serves different sizes and opcodes. A rising clock while selected either shifts the latched data
// bit into a text buffer, which is tested against the patterns after each bit, or shifts an
// addressed word out. Erase and write act on the last bit they need; dropping the select line
// discards a partial command and stops a read. The contents go to and from a file through the core
// or, if the interface asks for it, the driver.
const eeprom_interface eeprom_interface_93C46 = {
	6, 16, "*110", "*101", "*111", "*10000xxxx", "*10011xxxx", true, 0, false
};

namespace {

constexpr int MAX_WORDS = 1024;
constexpr int SERIAL_MAX = 64;

struct eeprom_state
{
	const eeprom_interface *intf;
	uint16_t data[MAX_WORDS];
	char serial[SERIAL_MAX + 1];   // the bits of the command so far, as '0'/'1'
	int32_t serial_count;
	int32_t selected;
	int32_t clock;
	int32_t latch;
	int32_t sending;               // shifting a word out
	uint32_t out_bits;             // the word being sent, its next bit at bit data_bits
	int32_t out_count;
	int32_t read_address;
	int32_t locked;
	int32_t busy;                  // clocks left of the write delay
};

eeprom_state *token(running_device *device)
{
	return chip_token<eeprom_state>(device);
}

int words_of(const eeprom_interface *intf)
{
	return 1 << intf->address_bits;
}

uint16_t word_mask(const eeprom_interface *intf)
{
	return uint16_t((1u << intf->data_bits) - 1);
}

// Matches the first len bits of buf against the pattern, which must be used
// up exactly when they are.
bool command_match(const char *buf, const char *cmd, int len)
{
	if (cmd == nullptr || len <= 0)
		return false;
	while (len > 0)
	{
		const char b = *buf, c = *cmd;
		if (c == 0)
			return false;
		// The star stays while bits differ from the literal after it, then gives way without using
		// up a bit, so the literal is compared on the next pass. With "*110", the bits 0110 lose
		// their first 0 and match; 0111 fails at its last bit, and no second try is made from a
		// later 1.
		if (c == '*')
		{
			const char next = cmd[1];
			if (next != '0' && next != '1')
				return false;
			if (b == next)
				cmd++;
			else
			{
				buf++;
				len--;
			}
			continue;
		}
		if ((c == '0' || c == '1') && b != c)
			return false;
		buf++;
		len--;
		cmd++;
	}
	// Running out of bits with pattern left over is no match, which is what lets shift_in test
	// again after each new bit.
	return *cmd == 0;
}

uint32_t bits_value(const char *bits, int count)
{
	uint32_t value = 0;
	for (int i = 0; i < count; i++)
		value = value << 1 | uint32_t(bits[i] == '1');
	return value;
}

void clear_command(eeprom_state *chip)
{
	chip->serial_count = 0;
	chip->serial[0] = 0;
}

void load_word(eeprom_state *chip, int address)
{
	// The mask wraps a running read from the last word to word 0. The word lies below bit
	// data_bits of out_bits, so that bit is 0 at first: this is the 0 sent ahead of the data.
	chip->read_address = address & (words_of(chip->intf) - 1);
	chip->out_bits = chip->data[chip->read_address];
	chip->out_count = 0;
}

void shift_in(running_device *device, eeprom_state *chip, int bit)
{
	const eeprom_interface *intf = chip->intf;
	// The buffer holds 64 bits and a terminator. A 65th bit clears it and becomes the first bit of
	// a new command.
	if (chip->serial_count >= SERIAL_MAX)
	{
		logerror("%s: command buffer overflow, cleared\n", dynstr_text(&device->tag));
		clear_command(chip);
	}
	chip->serial[chip->serial_count++] = bit ? '1' : '0';
	chip->serial[chip->serial_count] = 0;
	const int n = chip->serial_count;
	const int a = intf->address_bits, d = intf->data_bits;

	// The last a bits are the address, and the bits before them must be exactly the command. On
	// the 93C46, 110000101 matches at n = 9: command 110, then address 5. With leading zeros the
	// match comes that many bits later.
	if (n > a && command_match(chip->serial, intf->cmd_read, n - a))
	{
		load_word(chip, int(bits_value(chip->serial + n - a, a)));
		chip->sending = 1;
		clear_command(chip);
	}
	else if (n > a && command_match(chip->serial, intf->cmd_erase, n - a))
	{
		const int address = int(bits_value(chip->serial + n - a, a));
		if (!chip->locked)
		{
			chip->data[address] = word_mask(intf);
			chip->busy = intf->reset_delay;
		}
		else
			logerror("%s: erase of word %d while locked\n", dynstr_text(&device->tag), address);
		clear_command(chip);
	}
	else if (n > a + d && command_match(chip->serial, intf->cmd_write, n - a - d))
	{
		// Reached only once address and data are both in, at n = 3 + 6 + 16 = 25 on the 93C46
		// without leading zeros. The buffer is cleared even when locked, so the next bit starts a
		// new command.
		const int address = int(bits_value(chip->serial + n - a - d, a));
		if (!chip->locked)
		{
			chip->data[address] = uint16_t(bits_value(chip->serial + n - d, d));
			chip->busy = intf->reset_delay;
		}
		else
			logerror("%s: write of word %d while locked\n", dynstr_text(&device->tag), address);
		clear_command(chip);
	}
	else if (command_match(chip->serial, intf->cmd_lock, n))
	{
		chip->locked = 1;
		clear_command(chip);
	}
	else if (command_match(chip->serial, intf->cmd_unlock, n))
	{
		chip->locked = 0;
		clear_command(chip);
	}
}

void fill_default(running_device *device, eeprom_state *chip)
{
	const eeprom_config *config = chip_config<eeprom_config>(device);
	const int words = words_of(chip->intf);
	const uint16_t mask = word_mask(chip->intf);
	// All ones go in first, so default data shorter than the chip leaves the remaining words
	// erased. For two-byte words the bytes 0x12, 0x34 give 0x1234, and an odd last byte is dropped
	// by the division.
	for (int i = 0; i < words; i++)
		chip->data[i] = mask;
	if (config->default_data != nullptr)
	{
		const int bytes_per_word = chip->intf->data_bits > 8 ? 2 : 1;
		const int count = std::min(words, config->default_data_size / bytes_per_word);
		for (int i = 0; i < count; i++)
			chip->data[i] = bytes_per_word == 2
			                    ? uint16_t(config->default_data[2 * i] << 8 | config->default_data[2 * i + 1])
			                    : config->default_data[i];
	}
}

void eeprom_start(running_device *device)
{
	eeprom_state *chip = token(device);
	const eeprom_config *config = chip_config<eeprom_config>(device);
	chip->intf = config != nullptr && config->intf != nullptr ? config->intf : &eeprom_interface_93C46;
	// This must come before the sizes are used: 10 address bits give the 1024 words that data can
	// hold, and 16 data bits fill one element.
	if (chip->intf->address_bits < 1 || chip->intf->address_bits > 10 || chip->intf->data_bits < 1 ||
	    chip->intf->data_bits > 16)
		throw emu_fatalerror("%s: unsupported EEPROM geometry (%d address, %d data bits)", dynstr_text(&device->tag),
		           chip->intf->address_bits, chip->intf->data_bits);
	fill_default(device, chip);
	clear_command(chip);
	chip->locked = chip->intf->cmd_unlock != nullptr;
	chip->clock = 0;
	chip->selected = 0;
	chip->latch = 0;
	chip->sending = 0;
	chip->busy = 0;
	CHIP_SAVE(device, "eeprom", 0, chip->data);
	CHIP_SAVE(device, "eeprom", 0, chip->serial_count);
	CHIP_SAVE(device, "eeprom", 0, chip->selected);
	CHIP_SAVE(device, "eeprom", 0, chip->clock);
	CHIP_SAVE(device, "eeprom", 0, chip->latch);
	CHIP_SAVE(device, "eeprom", 0, chip->sending);
	CHIP_SAVE(device, "eeprom", 0, chip->out_bits);
	CHIP_SAVE(device, "eeprom", 0, chip->out_count);
	CHIP_SAVE(device, "eeprom", 0, chip->read_address);
	CHIP_SAVE(device, "eeprom", 0, chip->locked);
	CHIP_SAVE(device, "eeprom", 0, chip->busy);
	state_register_entry(device->machine, "eeprom", dynstr_text(&device->tag), 0, "serial", chip->serial, 1, SERIAL_MAX + 1,
	                     __FILE__, __LINE__);
	// the count is where the next command bit goes in the buffer; a read
	// goes on at the word after the address
	state_require_range(device->machine, chip->serial_count, 0, SERIAL_MAX, "the eeprom's command bit count");
	state_require_index(device->machine, chip->read_address, words_of(chip->intf), "the eeprom's read address");
}

void eeprom_core_nvram(running_device *device, _voxa_file *file, int read_or_write)
{
	// With driver_nvram set, nothing is loaded or saved here, and the chip starts from the
	// defaults put in by eeprom_start.
	if (!token(device)->intf->driver_nvram)
		eeprom_nvram(device, file, read_or_write);
}

} // anonymous namespace

void eeprom_write_bit(running_device *device, int state)
{
	// Nothing is shifted here, so the level must be set before the clock rises.
	token(device)->latch = state ? 1 : 0;
}

int eeprom_read_bit(running_device *device)
{
	eeprom_state *chip = token(device);
	// A word being sent takes precedence over the busy signal; otherwise 1 means ready.
	if (chip->sending)
		return int((chip->out_bits >> chip->intf->data_bits) & 1);
	return chip->busy > 0 ? 0 : 1;
}

void eeprom_set_cs_line(running_device *device, int state)
{
	eeprom_state *chip = token(device);
	chip->selected = state ? 1 : 0;
	if (!chip->selected)
	{
		clear_command(chip);
		chip->sending = 0;
	}
}

void eeprom_set_clock_line(running_device *device, int state)
{
	eeprom_state *chip = token(device);
	// The edge is judged against the stored level, which follows the line even while deselected:
	// selecting with the clock already high shifts nothing.
	const int rising = state && !chip->clock;
	chip->clock = state ? 1 : 0;
	if (!rising || !chip->selected)
		return;
	// Counted down before the bit is shifted in, so a write completed by this same edge gets its
	// full delay.
	if (chip->busy > 0)
		chip->busy--;
	if (chip->sending)
	{
		// On the 17th edge of a 16-bit read the next word is loaded and shifted at once, so its
		// top bit follows directly, with no 0 between. Without multiple reads, the ones shifted in
		// from below hold data-out at 1.
		if (chip->out_count == chip->intf->data_bits && chip->intf->enable_multi_read)
			load_word(chip, chip->read_address + 1);
		chip->out_bits = (chip->out_bits << 1) | 1;
		if (chip->out_count < INT32_MAX)   // clocked on past the word: stays at its top
			chip->out_count++;
		return;
	}
	shift_in(device, chip, chip->latch);
}

uint16_t eeprom_word(running_device *device, int address)
{
	eeprom_state *chip = token(device);
	return chip->data[address & (words_of(chip->intf) - 1)];
}

int eeprom_words(running_device *device)
{
	return words_of(token(device)->intf);
}

int eeprom_nvram(running_device *device, _voxa_file *file, int read_or_write)
{
	eeprom_state *chip = token(device);
	const int words = words_of(chip->intf);
	const int bytes_per_word = chip->intf->data_bits > 8 ? 2 : 1;
	const uint32_t size = uint32_t(words * bytes_per_word);
	uint8_t bytes[MAX_WORDS * 2];
	if (read_or_write)
	{
		if (file == nullptr)
			return -1;
		for (int i = 0; i < words; i++)
		{
			if (bytes_per_word == 2)
			{
				bytes[2 * i] = uint8_t(chip->data[i] >> 8);
				bytes[2 * i + 1] = uint8_t(chip->data[i]);
			}
			else
				bytes[i] = uint8_t(chip->data[i]);
		}
		return voxa_file_write(file, bytes, size) == size ? 0 : -1;
	}
	if (file == nullptr)
	{
		fill_default(device, chip);
		return 0;
	}
	const uint64_t length = voxa_file_size(file);
	const uint32_t got = voxa_file_read(file, bytes, size);
	// The chip's words are still untouched here, so a short file gives the full defaults and not a
	// mix of both.
	if (got < size)
	{
		logerror("%s: NVRAM file of %u bytes is shorter than the chip's %u, default contents used\n",
		         dynstr_text(&device->tag), unsigned(got), unsigned(size));
		fill_default(device, chip);
		return -1;
	}
	if (length > size)
		logerror("%s: NVRAM file of %u bytes is longer than the chip's %u, the rest ignored\n", dynstr_text(&device->tag),
		         unsigned(length), unsigned(size));
	// Clears file bits above the word's width, which would otherwise show up in place of the
	// leading 0 of a read. A 12-bit chip keeps 0x0fff of 0xffff.
	const uint16_t mask = word_mask(chip->intf);
	for (int i = 0; i < words; i++)
		chip->data[i] = uint16_t((bytes_per_word == 2 ? bytes[2 * i] << 8 | bytes[2 * i + 1] : bytes[i]) & mask);
	return 0;
}

void eeprom_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(eeprom_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(eeprom_start); break;
		case DEVICE_INFO_NVRAM:               info->f = reinterpret_cast<genf>(eeprom_core_nvram); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Serial EEPROM"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "EEPROM"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/eeprom.cpp"); break;
	}
}
