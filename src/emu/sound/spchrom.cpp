// spchrom.cpp - the speech ROM reader.
#include "emu/sound/spchrom.h"

#include "emu/machine.h"

namespace {

// Serves a memory region to a speech synthesiser as a stream of bits, through one cursor that the
// routines share. A region is configured first; address nibbles or a branch then place the cursor,
// and reads move it on. The nibble position doubles as the mark that an address was just loaded.
constexpr uint32_t ADDRESS_MASK = 0x3ffff;
constexpr uint32_t BANK_MASK = 0x3c000;
constexpr int32_t LAST_NIBBLE_POSITION = 16;

const uint8_t *speech_rom_data;
uint32_t speech_rom_length;
uint32_t speech_rom_address;
int32_t speech_rom_bits_left;
int32_t speech_rom_load_pointer;

} // anonymous namespace

void speech_rom_configure(running_machine *machine, const speech_rom_config *config)
{
	const char *tag = (config != nullptr) ? config->memory_region : nullptr;
	if (tag != nullptr && tag[0] != 0)
	{
		speech_rom_data = memory_region_base(machine, tag);
		speech_rom_length = (speech_rom_data != nullptr) ? memory_region_size(machine, tag) : 0;
	}
	else
	{
		speech_rom_data = nullptr;
		speech_rom_length = 0;
	}
}

int speech_rom_read(running_device *, int count)
{
	if (speech_rom_load_pointer != 0)
	{
		speech_rom_load_pointer = 0;
		count--;
	}
	if (count < 0)
		count = 0;
	else if (count > 8)
		count = 8;
	// A length of 0 also ends here, so a null region is not dereferenced. The cursor stays put.
	if (speech_rom_address >= speech_rom_length)
		return 0;

	const int mask = 0xff >> (8 - count);
	if (count < speech_rom_bits_left)
	{
		speech_rom_bits_left -= count;
		return (speech_rom_data[speech_rom_address] >> speech_rom_bits_left) & mask;
	}
	// The bits may straddle two bytes. With 3 bits left and 5 wanted, the shift becomes 3 + 8 - 5
	// = 6: the low 3 bits of this byte, then the top 2 of the next.
	int word = speech_rom_data[speech_rom_address] << 8;
	speech_rom_address = (speech_rom_address + 1) & ADDRESS_MASK;
	if (speech_rom_address < speech_rom_length)
		word |= speech_rom_data[speech_rom_address];
	speech_rom_bits_left += 8 - count;
	return (word >> speech_rom_bits_left) & mask;
}

void speech_rom_load_address(running_device *, int data)
{
	// positions 20 and up change nothing; the pointer stops counting there
	if (speech_rom_load_pointer <= LAST_NIBBLE_POSITION)
	{
		const uint32_t shift = uint32_t(speech_rom_load_pointer);
		// The other nibbles keep their old value. The fifth lands on bits 16-19, of which the mask
		// keeps two.
		speech_rom_address = ((speech_rom_address & ~(0xfu << shift)) | (uint32_t(data & 0xf) << shift)) & ADDRESS_MASK;
		speech_rom_load_pointer += 4;
	}
	speech_rom_bits_left = 8;
}

void speech_rom_read_and_branch(running_device *)
{
	const uint32_t bank = speech_rom_address & BANK_MASK;
	// At 0x4010, bytes 0x12 0x34 lead to 0x5234.
	if (speech_rom_length > 0 && speech_rom_address < speech_rom_length - 1)
		speech_rom_address = bank | (((speech_rom_data[speech_rom_address] << 8) | speech_rom_data[speech_rom_address + 1]) & 0x3fff);
	else if (speech_rom_length > 0 && speech_rom_address == speech_rom_length - 1)
		speech_rom_address = bank | ((speech_rom_data[speech_rom_address] << 8) & 0x3fff);
	else
		speech_rom_address = bank;
	speech_rom_bits_left = 8;
}
