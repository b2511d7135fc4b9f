// er59256.cpp - the ER59256 serial EEPROM.
#include "er59256.h"

#include "chipsave.h"
#include "emu/fileio.h"
#include "emu/machine.h"

#include <cstring>

namespace {

// Emulates a serial EEPROM as a machine of four phases: wait for a start bit, collect eight
// command bits, then take in or send out sixteen data bits. The driver writes CS, CLK and DI
// together; a rising clock with CS high advances the machine, and CS low returns it to idle from
// any phase. Commands change the array only through store, which obeys the write enable flag,
// while file loading and preloading fill it directly.
constexpr uint32_t FILE_BYTES = ER59256_WORDS * 2;

enum : uint8_t
{
	IDLE = 0,      // waiting for the start bit
	COMMAND,       // shifting the 8 command bits
	DATA_IN,       // shifting the 16 data bits of WRITE or WRAL
	DATA_OUT       // sending a word
};

struct er59256_state
{
	uint16_t data[ER59256_WORDS];
	uint8_t  io_bits;      // CS, CLK and DI as last written
	uint8_t  out_bit;      // DO
	uint8_t  phase;
	uint8_t  command;
	uint8_t  bit_count;
	uint16_t shift;
	uint8_t  write_enabled;
	uint8_t  loaded;
};

er59256_state *token(running_device *device)
{
	return chip_token<er59256_state>(device);
}

// Leaves write_enabled alone, so an enable lasts across commands and deselects until a disable
// command.
void end_command(er59256_state *chip)
{
	chip->phase = IDLE;
	chip->bit_count = 0;
	chip->shift = 0;
	chip->out_bit = 1;
}

void store(er59256_state *chip, int address, uint16_t value)
{
	// A blocked store leaves loaded unchanged too; the command still takes all its clocks.
	if (!chip->write_enabled)
		return;
	chip->data[address & (ER59256_WORDS - 1)] = value;
	chip->loaded = 1;
}

void store_all(er59256_state *chip, uint16_t value)
{
	for (int i = 0; i < ER59256_WORDS; i++)
		store(chip, i, value);
}

// The command is complete: start its data, or carry it out.
void decode(er59256_state *chip)
{
	// Bits 7-6 select the operation and bits 3-0 the word, so 0x85 reads word 5. When bits 7-6 are
	// 0, bits 5-4 choose: 0x30 enables writes, 0x00 disables them, 0x20 erases all words and 0x10
	// waits for a value to store in all of them.
	const int address = chip->command & 0x0f;
	chip->bit_count = 0;
	chip->shift = 0;
	switch (chip->command >> 6)
	{
		case 2:   // READ: a dummy 0, then the word
			chip->phase = DATA_OUT;
			chip->shift = chip->data[address];
			chip->out_bit = 0;
			return;
		case 1:   // WRITE
			chip->phase = DATA_IN;
			return;
		case 3:   // ERASE
			store(chip, address, 0xffff);
			break;
		default:
			switch ((chip->command >> 4) & 3)
			{
				case 3: chip->write_enabled = 1; break;
				case 0: chip->write_enabled = 0; break;
				case 2: store_all(chip, 0xffff); break;
				case 1: chip->phase = DATA_IN; return;
			}
			break;
	}
	end_command(chip);
}

void clock_edge(er59256_state *chip, int di)
{
	switch (chip->phase)
	{
		case IDLE:
			// Zeros ahead of the start bit are skipped, and the start bit itself is not kept in
			// the command.
			if (di)
			{
				chip->phase = COMMAND;
				chip->bit_count = 0;
				chip->command = 0;
			}
			break;
		case COMMAND:
			chip->command = uint8_t(chip->command << 1 | di);
			if (++chip->bit_count == 8)
				decode(chip);
			break;
		case DATA_IN:
			chip->shift = uint16_t(chip->shift << 1 | di);
			if (++chip->bit_count == 16)
			{
				// Reached on edge 1 + 8 + 16 = 25, counted from the start bit. The store must come
				// before end_command, which clears shift.
				if ((chip->command >> 6) == 1)
					store(chip, chip->command & 0x0f, chip->shift);
				else
					store_all(chip, chip->shift);
				end_command(chip);
			}
			break;
		case DATA_OUT:
			// The dummy 0 is out after the ninth edge and the word follows on the next sixteen.
			// One more edge only ends the command: its DI is not taken as a start bit.
			if (chip->bit_count == 16)
			{
				end_command(chip);
				break;
			}
			chip->out_bit = uint8_t((chip->shift >> 15) & 1);
			chip->shift = uint16_t(chip->shift << 1);
			chip->bit_count++;
			break;
	}
}

void er59256_start(running_device *device)
{
	er59256_state *chip = token(device);
	std::memset(chip, 0, sizeof(*chip));
	// The memset leaves DO at 0; this raises it to its idle level of 1. The words start at 0, with
	// writes disabled.
	end_command(chip);
	CHIP_SAVE(device, "er59256", 0, chip->data);
	CHIP_SAVE(device, "er59256", 0, chip->io_bits);
	CHIP_SAVE(device, "er59256", 0, chip->out_bit);
	CHIP_SAVE(device, "er59256", 0, chip->phase);
	CHIP_SAVE(device, "er59256", 0, chip->command);
	CHIP_SAVE(device, "er59256", 0, chip->bit_count);
	CHIP_SAVE(device, "er59256", 0, chip->shift);
	CHIP_SAVE(device, "er59256", 0, chip->write_enabled);
	CHIP_SAVE(device, "er59256", 0, chip->loaded);
	// a phase that is none of the four takes no clock
	state_require_range(device->machine, chip->phase, IDLE, DATA_OUT, "the er59256's command phase");
}

void er59256_nvram(running_device *device, _voxa_file *file, int read_or_write)
{
	er59256_state *chip = token(device);
	const char *tag = dynstr_text(&device->tag);
	uint8_t bytes[FILE_BYTES];
	if (read_or_write)
	{
		if (file == nullptr)
			return;
		for (int i = 0; i < ER59256_WORDS; i++)
		{
			bytes[2 * i] = uint8_t(chip->data[i] >> 8);
			bytes[2 * i + 1] = uint8_t(chip->data[i]);
		}
		voxa_file_write(file, bytes, FILE_BYTES);
		return;
	}
	if (file == nullptr)
		return;
	const uint64_t length = voxa_file_size(file);
	const uint32_t got = voxa_file_read(file, bytes, FILE_BYTES);
	// The file was read into a local buffer, so a short one leaves the words and loaded as they
	// were.
	if (got < FILE_BYTES)
	{
		logerror("%s: contents file of %u bytes is shorter than the chip's %u, not loaded\n", tag, unsigned(got),
		         unsigned(FILE_BYTES));
		return;
	}
	if (length > FILE_BYTES)
		logerror("%s: contents file of %u bytes is longer than the chip's %u, the rest ignored\n", tag,
		         unsigned(length), unsigned(FILE_BYTES));
	for (int i = 0; i < ER59256_WORDS; i++)
		chip->data[i] = uint16_t(bytes[2 * i] << 8 | bytes[2 * i + 1]);
	chip->loaded = 1;
}

} // anonymous namespace

void er59256_set_iobits(running_device *device, uint8_t newbits)
{
	er59256_state *chip = token(device);
	newbits &= ER59256_CS | ER59256_CLK | ER59256_DI;
	const int rising = (newbits & ER59256_CLK) && !(chip->io_bits & ER59256_CLK);
	// Stored before the CS test, so the clock level is followed while deselected. CS and CLK
	// rising in the same write do count as an edge, with DI taken from that write.
	chip->io_bits = newbits;
	if (!(newbits & ER59256_CS))
	{
		end_command(chip);
		return;
	}
	if (rising)
		clock_edge(chip, (newbits & ER59256_DI) ? 1 : 0);
}

uint8_t er59256_get_iobits(running_device *device)
{
	er59256_state *chip = token(device);
	return uint8_t(chip->io_bits | (chip->out_bit ? ER59256_DO : 0));
}

int er59256_data_loaded(running_device *device)
{
	// 0 after start; set by a complete file load, a preload, or a store made while writes are
	// enabled.
	return token(device)->loaded;
}

void er59256_preload_rom(running_device *device, const uint16_t *rom_data, int count)
{
	er59256_state *chip = token(device);
	// Extra words are ignored, a short list leaves the other words unchanged, and the write enable
	// is not consulted.
	for (int i = 0; i < count && i < ER59256_WORDS; i++)
		chip->data[i] = rom_data[i];
	chip->loaded = 1;
}

uint16_t er59256_word(running_device *device, int address)
{
	return token(device)->data[address & (ER59256_WORDS - 1)];
}

void er59256_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(er59256_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(er59256_start); break;
		case DEVICE_INFO_NVRAM:               info->f = reinterpret_cast<genf>(er59256_nvram); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "ER59256"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "EEPROM"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/er59256.cpp"); break;
	}
}
