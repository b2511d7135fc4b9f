// gbacart.cpp - the Game Boy Advance cartridge: loading and mirroring the
// image, finding its backup memory (SRAM, 64 or 128 KB Flash, serial
// EEPROM) from the identification strings in it, the backup handlers and
// the battery file.
#include "drux/drivers/gba.h"

#include "drux/image.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/state.h"

#include <cstring>

// This is both the largest image accepted and the end of the mirroring loop, so the "cartridge"
// region must be at least this large.
#define GBA_CART_SIZE 0x2000000u

/* ----- SRAM ----- */

static inline uint32_t backup_word(const uint8_t *image, offs_t offset)
{
	// memcpy keeps the access valid whatever the alignment of the byte array. Offsets count 32-bit
	// words, hence the factor of 4.
	uint32_t word;
	std::memcpy(&word, image + offset * 4, 4);
	return word;
}

static inline void backup_merge(uint8_t *image, offs_t offset, uint32_t data, uint32_t mask)
{
	// Only the bits set in the mask change. With 0x11223344 stored, data 0x0000aa00 and mask
	// 0x0000ff00 give 0x1122aa44.
	const uint32_t word = (backup_word(image, offset) & ~mask) | (data & mask);
	std::memcpy(image + offset * 4, &word, 4);
}

static uint32_t sram_r(address_space *space, offs_t offset, uint32_t)
{
	// 0x4000 words are 64 KB, the same span that gba_cart_load maps for SRAM.
	return backup_word(gba_get_state(space->machine)->gba_sram, offset & 0x3fff);
}

static void sram_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	backup_merge(gba_get_state(space->machine)->gba_sram, offset & 0x3fff, data, mem_mask);
}

/* ----- Flash ----- */

enum
{
	// Programming runs IDLE, AA, COMMAND, PROGRAM and back to IDLE. Erasing goes from COMMAND
	// through ERASE, ERASE_AA and ERASE_COMMAND, repeating the 0xaa, 0x55 unlock pair before the
	// erase byte.
	FLASH_IDLE = 0,
	FLASH_AA,
	FLASH_COMMAND,
	FLASH_ID,
	FLASH_ERASE,
	FLASH_ERASE_AA,
	FLASH_ERASE_COMMAND,
	FLASH_CHIP_ERASED,
	FLASH_SECTOR_ERASED,
	FLASH_PROGRAM
};

static uint32_t flash_r(address_space *space, offs_t offset, uint32_t)
{
	gba_state *state = gba_get_state(space->machine);
	// The mask wraps the word index and works only because the flash size is a power of two:
	// 0x10000 bytes give the mask 0x3fff.
	const offs_t word = offset & ((state->flash_size >> 2) - 1);
	const uint32_t value = backup_word(state->gba_flash, word);
	// In ID mode only the low half of word 0 is replaced. With the id 0x1b32, byte 0 reads 0x32
	// and byte 1 reads 0x1b; other words still show the array.
	if (state->flash_state == FLASH_ID && offset == 0)
		return (value & 0xffff0000u) | state->flash_id;
	return value;
}

static void flash_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	gba_state *state = gba_get_state(space->machine);
	// Byte address 0x5555 is word 0x1555, byte lane 1, so its data sits in bits 8-15. Likewise
	// 0x2aaa is word 0xaaa, lane 2, bits 16-23. The mask test accepts only single-byte writes.
	const bool at5555 = mem_mask == 0x0000ff00u && offset == 0x1555;
	const bool at2aaa = mem_mask == 0x00ff0000u && offset == 0xaaa;
	const uint8_t byte5555 = uint8_t(data >> 8), byte2aaa = uint8_t(data >> 16);
	// A sector is 0x400 words, or 4 KB, and 0x30 must arrive in the lowest byte lane of its first
	// word. The 0x4000 bound keeps the unmasked offset used by the erase within the first 64 KB.
	const bool sector_erase = !at5555 && offset % 0x400 == 0 && offset < 0x4000 && (data & mem_mask) == 0x30;
	switch (state->flash_state)
	{
		case FLASH_IDLE:
			if (at5555 && byte5555 == 0xaa)
				state->flash_state = FLASH_AA;
			break;
		case FLASH_AA:
			if (at2aaa && byte2aaa == 0x55)
				state->flash_state = FLASH_COMMAND;
			break;
		case FLASH_COMMAND:
		case FLASH_ERASE_COMMAND:
			// This branch takes every 0x5555 write in FLASH_COMMAND, so the chip erase below is
			// reached only from FLASH_ERASE_COMMAND.
			if (at5555 && state->flash_state == FLASH_COMMAND)
			{
				if (byte5555 == 0x90)
					state->flash_state = FLASH_ID;
				else if (byte5555 == 0xa0)
					state->flash_state = FLASH_PROGRAM;
				else if (byte5555 == 0x80)
					state->flash_state = FLASH_ERASE;
			}
			else if (at5555 && byte5555 == 0x10)
			{
				std::memset(state->gba_flash, 0xff, state->flash_size);
				state->flash_state = FLASH_CHIP_ERASED;
			}
			else if (sector_erase)
			{
				state->flash_page = uint8_t(offset / 0x400);
				// Offset 0xc00, for example, is page 3 and fills bytes 0x3000 to 0x3fff with 0xff.
				std::memset(state->gba_flash + offset * 4, 0xff, 0x1000);
				state->flash_state = FLASH_SECTOR_ERASED;
			}
			break;
		case FLASH_ERASE:
			if (at5555 && byte5555 == 0xaa)
				state->flash_state = FLASH_ERASE_AA;
			break;
		case FLASH_ERASE_AA:
			if (at2aaa && byte2aaa == 0x55)
				state->flash_state = FLASH_ERASE_COMMAND;
			break;
		case FLASH_ID:
		case FLASH_CHIP_ERASED:
		case FLASH_SECTOR_ERASED:
			// The write that leaves these states is used up whatever its value; it is not tested
			// as the start of a new sequence.
			state->flash_state = FLASH_IDLE;
			break;
		case FLASH_PROGRAM:
			// One write is accepted per program command. The mask keeps the neighbouring bytes of
			// the word.
			backup_merge(state->gba_flash, offset & ((state->flash_size >> 2) - 1), data, mem_mask);
			state->flash_state = FLASH_IDLE;
			break;
		default:
			break;
	}
}

/* ----- serial EEPROM ----- */

enum
{
	// A read request runs COMMAND, ADDRESS, READ_STOP, DUMMY, READ_DATA; a write request runs
	// COMMAND, ADDRESS, WRITE_DATA, WRITE_STOP. Each bus access moves one bit, and reads advance
	// the state too.
	EEP_IDLE = 0,
	EEP_COMMAND,
	EEP_ADDRESS,
	EEP_READ_STOP,
	EEP_READ_DATA,
	EEP_WRITE_DATA,
	EEP_WRITE_STOP,
	EEP_DUMMY
};

static uint32_t eeprom_r(address_space *space, offs_t, uint32_t)
{
	gba_state *state = gba_get_state(space->machine);
	switch (state->eeprom_state)
	{
		case EEP_IDLE:
			// Bit 0 is set in both halfwords, so a 16-bit read sees a 1 at either half of the
			// word.
			return 0x00010001;
		case EEP_READ_DATA:
		{
			// Entering with eeprom_bits at 0 forces a fetch on the first data read, then after
			// every eighth bit. Bits leave highest first: 0xa0 comes out as 1, 0, 1, 0, 0, 0, 0,
			// 0.
			if (state->eeprom_bits == 0 && state->eeprom_count > 0)
			{
				state->eep_data = state->gba_eeprom[state->eeprom_addr & (GBA_EEPROM_SIZE - 1)];
				state->eeprom_addr++;
				state->eeprom_bits = 8;
			}
			const uint32_t out = (state->eep_data & 0x80) ? 0x00010001 : 0;
			state->eep_data = uint8_t(state->eep_data << 1);
			state->eeprom_bits--;
			if (--state->eeprom_count == 0)
				state->eeprom_state = EEP_IDLE;
			return out;
		}
		case EEP_DUMMY:
			// Four reads return 0 before the data; the fourth sets up the 64 data bits.
			if (--state->eeprom_count == 0)
			{
				state->eeprom_state = EEP_READ_DATA;
				state->eeprom_count = 64;
				state->eeprom_bits = 0;
			}
			return 0;
		default:
			return 0;
	}
}

static void eeprom_w(address_space *space, offs_t, uint32_t data, uint32_t mem_mask)
{
	gba_state *state = gba_get_state(space->machine);
	// A write to the upper halfword arrives in bits 16-31 and is moved down, so the states below
	// look only at the low bits.
	if (mem_mask == 0xffff0000u)
		data >>= 16;
	switch (state->eeprom_state)
	{
		case EEP_IDLE:
			if (data == 1)
				state->eeprom_state = EEP_COMMAND;
			break;
		case EEP_COMMAND:
			// The second bit of a request selects the direction: 1 becomes 7, a read, and 0
			// becomes 5, a write.
			state->eeprom_command = (data == 1) ? 7 : 5;
			state->eeprom_addr = 0;
			state->eeprom_count = 6;
			state->eeprom_state = EEP_ADDRESS;
			break;
		case EEP_ADDRESS:
			state->eeprom_addr = state->eeprom_addr * 2 + (data & 1);
			if (--state->eeprom_count == 0)
			{
				// The six address bits select an 8-byte block. Bits 000101 give 5, so the transfer
				// starts at byte 40.
				state->eeprom_addr *= 8;
				if (state->eeprom_command == 7)
					state->eeprom_state = EEP_READ_STOP;
				else
				{
					// eeprom_count covers the whole block and eeprom_bits the current byte. Both
					// reach zero on the 64th bit, where the last byte is stored before the state
					// changes.
					state->eeprom_count = 64;
					state->eeprom_bits = 8;
					state->eep_data = 0;
					state->eeprom_state = EEP_WRITE_DATA;
				}
			}
			break;
		case EEP_READ_STOP:
			state->eeprom_count = 4;
			state->eeprom_bits = 0;
			state->eeprom_state = EEP_DUMMY;
			break;
		case EEP_WRITE_DATA:
			state->eep_data = uint8_t(state->eep_data << 1 | (data & 1));
			if (--state->eeprom_bits == 0)
			{
				state->gba_eeprom[state->eeprom_addr & (GBA_EEPROM_SIZE - 1)] = state->eep_data;
				channel_printf_verbose("%08x: EEPROM: %02x to %x\n",
				                       unsigned(device_get_info_int(state->maincpu, CPUINFO_REGISTER + REG_GENPC)),
				                       state->eep_data, unsigned(state->eeprom_addr));
				state->eeprom_addr++;
				state->eeprom_bits = 8;
				state->eep_data = 0;
			}
			if (--state->eeprom_count == 0)
				state->eeprom_state = EEP_WRITE_STOP;
			break;
		case EEP_WRITE_STOP:
			state->eeprom_state = EEP_IDLE;
			break;
		default:
			break;
	}
}

/* ----- loading ----- */

static uint8_t *backup_image(gba_state *state, uint8_t type)
{
	switch (type)
	{
		case GBA_BACKUP_SRAM: return state->gba_sram;
		case GBA_BACKUP_EEPROM: return state->gba_eeprom;
		case GBA_BACKUP_FLASH: return state->gba_flash;
		default: return nullptr;
	}
}

void gba_backup_reattach(running_machine *machine)
{
	// nvptr is derived from nvtype alone. Without a backup type the size is cleared as well, so
	// gba_machine_stop has nothing to save.
	gba_state *state = gba_get_state(machine);
	state->nvptr = backup_image(state, state->nvtype);
	if (state->nvptr == nullptr)
		state->nvsize = 0;
}

namespace {

struct backup_string
{
	const char *text;
	size_t length;
	uint8_t type;
	// This and flash_id are used only for Flash entries. The size must be a power of two for the
	// masks in the Flash handlers.
	uint32_t flash_size;
	uint16_t flash_id;
};

// In the order they are tried at each position.
const backup_string backup_strings[] = {
	{ "EEPROM_", 7, GBA_BACKUP_EEPROM, 0, 0 },
	{ "SRAM_", 5, GBA_BACKUP_SRAM, 0, 0 },
	{ "ADVANCEWARS", 11, GBA_BACKUP_SRAM, 0, 0 },
	{ "FLASH1M_", 8, GBA_BACKUP_FLASH, 0x20000, 0x1362 },
	{ "FLASH", 5, GBA_BACKUP_FLASH, 0x10000, 0x1b32 },
	{ "SIIRTC_V", 8, GBA_BACKUP_NONE, 0, 0 },
};

// The first string naming a backup, never comparing beyond the data.
const backup_string *find_backup(const uint8_t *data, uint32_t length)
{
	// Position outranks table order: an SRAM_ at 0x100 wins over an EEPROM_ at 0x200.
	for (uint32_t pos = 0; pos < length; pos++)
	{
		// This quick filter must list the first letter of every table entry; a new string with
		// another initial would never be found otherwise.
		const uint8_t c = data[pos];
		if (c != 'E' && c != 'S' && c != 'A' && c != 'F')
			continue;
		// FLASH1M_ has to be tried before FLASH, which is its prefix and would otherwise select
		// the 64 KB chip.
		for (const backup_string &s : backup_strings)
		{
			if (s.text[0] != c || length - pos < s.length || std::memcmp(data + pos, s.text, s.length) != 0)
				continue;
			if (s.type == GBA_BACKUP_NONE)
			{
				// A clock string says nothing about the backup, so the search goes on.
				channel_printf_verbose("game has RTC\n");
				continue;
			}
			return &s;
		}
	}
	return nullptr;
}

} // anonymous namespace

int gba_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	gba_state *state = gba_get_state(machine);
	uint8_t *cart = memory_region_base(machine, "cartridge");
	// Clearing these first means a load that fails below leaves no backup for gba_machine_stop to
	// write.
	state->nvsize = 0;
	state->nvptr = nullptr;
	state->nvtype = GBA_BACKUP_NONE;
	state->nvimage = nullptr;

	// the smallest image holds the cartridge header (0xC0 bytes)
	if (image_check_length(image, 0xc0, UINT64_MAX) != 0)
		return 1;
	const bool listed = image_software_entry(image) != nullptr;
	const uint64_t length = listed ? image_software_region_length(image, "rom") : image_file_length(image);
	// This must precede the copy into the region, and it also makes the later casts of the length
	// to 32 bits lossless.
	if (length > GBA_CART_SIZE)
	{
		logerror("gba: image of %llu bytes is larger than the 32 MB cartridge space\n",
		         static_cast<unsigned long long>(length));
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Invalid ROM image: ROM image is too big");
		return 1;
	}
	if (listed)
	{
		if (length != 0)
			std::memcpy(cart, image_software_region_base(image, "rom"), size_t(length));
	}
	else if (image_file_read(image, cart, uint32_t(length)) != length)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Error occured while reading ROM image");
		return 1;
	}

	address_space *space = device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	// The scan covers just the bytes loaded, before any mirroring. Finding no string is not an
	// error: no handler is installed and the load still succeeds.
	if (const backup_string *s = find_backup(cart, uint32_t(length)))
	{
		state->nvtype = s->type;
		state->nvptr = backup_image(state, s->type);
		switch (s->type)
		{
			case GBA_BACKUP_EEPROM:
				state->nvsize = GBA_EEPROM_SIZE;
				// An image above 16 MB leaves the EEPROM only the top 0x100 bytes of the range,
				// since its own data extends past 0xd000000.
				memory_install_handler32(space, length > 0x1000000 ? 0xdffff00 : 0xd000000, 0xdffffff, 0, 0, eeprom_r,
				                         "eeprom_r", eeprom_w, "eeprom_w", 0);
				break;
			case GBA_BACKUP_SRAM:
				state->nvsize = GBA_SRAM_SIZE;
				memory_install_handler32(space, 0xe000000, 0xe00ffff, 0, 0, sram_r, "sram_r", sram_w, "sram_w", 0);
				break;
			// find_backup never returns a GBA_BACKUP_NONE entry, so what remains here is Flash.
			default:
				state->nvsize = s->flash_size;
				state->flash_size = s->flash_size;
				state->flash_id = s->flash_id;
				memory_install_handler32(space, 0xe000000, 0xe000000 + s->flash_size - 1, 0, 0, flash_r, "flash_r",
				                         flash_w, "flash_w", 0);
				break;
		}
		// The pointer and size must be set by now, as the battery data goes straight into the
		// backup array.
		image_battery_load(image, state->nvptr, int(state->nvsize), 0x00);
		state->nvimage = image;
	}

	// small images repeat over the window
	uint32_t size = uint32_t(length);
	// Each pass copies everything filled so far, so 4 MB grows to 8, 16 and 32 MB in three copies
	// that never overlap. Other sizes are left as a single copy.
	if (size == 0x200000 || size == 0x400000 || size == 0x800000 || size == 0x1000000)
		for (; size < GBA_CART_SIZE; size *= 2)
			std::memcpy(cart + size, cart, size);
	return 0;
}

void gba_machine_stop(running_machine *machine)
{
	gba_state *state = gba_get_state(machine);
	// All three are set only after a backup was identified and its battery file loaded, so a
	// cartridge without one writes nothing.
	if (state->nvsize != 0 && state->nvptr != nullptr && state->nvimage != nullptr)
		image_battery_save(state->nvimage, state->nvptr, int(state->nvsize));
}
