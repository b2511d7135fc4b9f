// pce.cpp - the PC Engine family's joypad port and HuCard loader.
//
// The HuCard goes into region "user1" (2.5 MB, FFh-filled); banks 1-4 show
// its first megabyte at 000000-0FFFFF. Short images are mirrored to fill
// that window; a 2.5 MB image switches the upper 512 KB by writes to
// 1FF0-1FF3; two boards bring RAM of their own.
#include "drux/machine/pce.h"

#include "drux/image.h"
#include "emu/cpu/h6280/h6280.h"
#include "emu/hash.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/respool.h"
#include "emu/romload.h"

#include <cstdio>
#include <cstring>

// Loads a HuCard image into one ROM region, arranges it for the four banks the CPU sees, and
// serves the joypad port. The loader first lays out copies within the region, then sets the banks,
// and only then lets a board with its own RAM take one of them over. The bank switching writes
// reuse the loader's bank spacing on later 512 KB pieces of the same region. The joypad write
// picks the half that the next reads return.
uint8_t pce_joystick_region;
uint8_t pce_sys3_card;

namespace {

// The size of region "user1"; the loader cuts longer images to it so that the copy cannot run past
// the end.
constexpr uint32_t PCE_ROM_MAX = 0x280000;

int joystick_select;
// One pointer serves both RAM boards. pce_cartridge_ram_w uses it unchecked, so
// install_cartridge_ram must have run before that handler is reached.
uint8_t *cartridge_ram;

uint8_t *rom_base(running_machine *machine) { return memory_region_base(machine, "user1"); }

address_space *program(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

void install_cartridge_ram(running_machine *machine, uint32_t size, const char *bank, offs_t start)
{
	// cleared: games read it before they write it
	cartridge_ram = resource_pool_alloc_array_clear<uint8_t>(machine, size, __FILE__, __LINE__);
	// Reads come through the bank pointer; the handler installed next covers the writes alone. The
	// range end is inclusive: 0x8000 bytes at 080000 end at 087FFF.
	memory_set_bankptr(machine, bank, cartridge_ram);
	memory_install_handler8(program(machine), start, start + size - 1, 0, 0, nullptr, nullptr, pce_cartridge_ram_w,
	                        "pce_cartridge_ram_w", 0);
}

} // namespace

void pce_init(running_machine *) { pce_joystick_region = 0x70; }
void tg16_init(running_machine *) { pce_joystick_region = 0x30; }

/* ----- joypad ----- */

void pce_joystick_w(address_space *space, offs_t, uint8_t data)
{
	h6280_set_io_buffer(space->machine->firstcpu, data);
	// Bit 0 picks the upper or lower four port bits. With JOY at A5 and a region of 70h, select 0
	// reads 75h and select 1 reads 7Ah.
	joystick_select = data & 1;
}

uint8_t pce_joystick_r(address_space *space, offs_t)
{
	uint32_t data = input_port_read(space->machine, "JOY");
	if (joystick_select != 0)
		data >>= 4;
	return uint8_t((data & 0x0f) | pce_joystick_region);
}

/* ----- HuCard boards ----- */

void pce_cartridge_ram_w(address_space *, offs_t offset, uint8_t data) { cartridge_ram[offset] = data; }

void pce_sf2_banking_w(address_space *space, offs_t offset, uint8_t)
{
	// The low two address bits choose the 512 KB piece; the data written is ignored. Offset 0
	// gives 0x80000 and offset 3 gives 0x200000, whose end is exactly the region's 2.5 MB.
	uint8_t *bank = rom_base(space->machine) + 0x80000 + (offset & 3) * 0x80000;
	// Same distances as the loader uses: 0, 0x8000 and 0x50000 from the start of the piece.
	memory_set_bankptr(space->machine, "bank2", bank);
	memory_set_bankptr(space->machine, "bank3", bank + 0x8000);
	memory_set_bankptr(space->machine, "bank4", bank + 0x50000);
}

int pce_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	uint8_t *rom = rom_base(machine);
	logerror("*** DEVICE_IMAGE_LOAD(pce_cart) : %s\n", image_filename(image));
	// the smallest HuCard is one 8 KB bank, which holds the reset vector
	if (image_check_length(image, 0x2000, UINT64_MAX) != 0)
		return 1;
	const bool software = image_software_entry(image) != nullptr;
	uint64_t size = software ? image_software_region_length(image, "rom") : image_file_length(image);
	uint32_t header = 0;
	// Images come in multiples of 8 KB, so a set bit 9 means a 512-byte header: 0x40200 loads
	// 0x40000 bytes from offset 0x200.
	if ((size & 0x200) != 0)
	{
		logerror("*** DEVICE_IMAGE_LOAD(pce_cart) : Header present\n");
		header = 0x200;
		size -= 0x200;
	}
	if (size > PCE_ROM_MAX)
		size = PCE_ROM_MAX;
	const uint32_t length = uint32_t(size);
	bool split = false;
	if (software)
		std::memcpy(rom, image_software_region_base(image, "rom") + header, length);
	else
	{
		image_file_seek(image, header, SEEK_SET);
		image_file_read(image, rom, length);
		const char *extrainfo = image_extrainfo(image);
		if (extrainfo != nullptr && extrainfo[0] != '\0')
		{
			logerror("extrainfo: %s\n", extrainfo);
			split = std::strstr(extrainfo, "ROM_SPLIT") != nullptr;
		}
	}

	// 384 KB: the last 128 KB are doubled to fill 256 KB, then the split layout is used. With A
	// the first 256 KB and B the doubled part, the window becomes A A B B.
	if (length == 0x60000)
	{
		std::memcpy(rom + 0x60000, rom + 0x40000, 0x20000);
		split = true;
	}
	if (split)
	{
		logerror("Split rom detected, setting up memory accordingly\n");
		// The order matters: the upper part must be copied out of 0x40000 twice before the first
		// 256 KB overwrite it there.
		std::memcpy(rom + 0x80000, rom + 0x40000, 0x40000);
		std::memcpy(rom + 0xc0000, rom + 0x40000, 0x40000);
		std::memcpy(rom + 0x40000, rom, 0x40000);
	}
	else if (length <= 0x40000)
	{
		// The first copy fills 512 KB, which the second then doubles to the full megabyte.
		std::memcpy(rom + 0x40000, rom, 0x40000);
		std::memcpy(rom + 0x80000, rom, 0x80000);
	}
	else if (length <= 0x80000)
		std::memcpy(rom + 0x80000, rom, 0x80000);

	// The upper half is cut at 0x88000 and 0xD0000 so that a board's RAM can replace bank 2 or
	// bank 4 without touching the rest.
	memory_set_bankptr(machine, "bank1", rom);
	memory_set_bankptr(machine, "bank2", rom + 0x80000);
	memory_set_bankptr(machine, "bank3", rom + 0x88000);
	memory_set_bankptr(machine, "bank4", rom + 0xd0000);

	if (length == PCE_ROM_MAX)
		memory_install_handler8(program(machine), 0x1ff0, 0x1ff3, 0, 0, nullptr, nullptr, pce_sf2_banking_w,
		                        "pce_sf2_banking_w", 0);
	// Must follow the bank setup above, which would otherwise point bank 2 back at ROM. The 32 KB
	// are exactly the size of bank 2.
	if (std::memcmp(rom + 0x1f26, "POPULOUS", 8) == 0)
		install_cartridge_ram(machine, 0x8000, "bank2", 0x080000);
	// Cleared first, so a system card loaded earlier does not leave the flag set.
	pce_sys3_card = 0;
	if (std::memcmp(rom + 0x3ffb6, "PC Engine CD-ROM SYSTEM", 23) == 0 &&
	    (std::memcmp(rom + 0x29d1, "VER. 3.", 7) == 0 || std::memcmp(rom + 0x29c4, "VER. 3.", 7) == 0))
	{
		pce_sys3_card = 1;
		// 192 KB from 0D0000 fill bank 4 up to 0FFFFF.
		install_cartridge_ram(machine, 0x30000, "bank4", 0x0d0000);
	}
	return 0;
}

void pce_partial_hash(char *dest, const unsigned char *data, unsigned long length, unsigned int functions)
{
	// Skips the header by the loader's test, so an image hashes the same with or without one. A
	// set bit 9 also means length is at least 0x200, so the subtraction cannot wrap.
	if ((length & 0x200) != 0)
		hash_data_compute(dest, data + 0x200, length - 0x200, functions);
	else
		hash_data_compute(dest, data, length, functions);
}
