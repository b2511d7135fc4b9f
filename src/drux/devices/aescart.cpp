// aescart.cpp - the AES cartridge handler and its two PCB types.
#include "drux/devices/aescart.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/multcart.h"
#include "drux/drivers/ng_aes.h"
#include "drux/image.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Fills the machine's ROM regions from whatever is put in the AES cartridge slot.
// aes_cartridge_load picks one of two paths: a software-list entry has its areas replace the
// regions outright, while a multicart is opened and its sockets' resources are copied into the
// regions that exist. The handler device's token is the shared record: it keeps the PCB devices
// and whether the ROM bank was installed, which the driver asks for through
// aes_cartridge_rom_installed. Its machine configuration brings in the slot, and the slot lists
// the PCB types.
constexpr int AES_SLOTS = 1;

struct aes_multicart_t
{
	// Indexed by slot number less one; aes_pcb_start fills it in.
	running_device *pcb[AES_SLOTS];   // the PCB of each slot
	// Zeroed at device start and set to 1 once load_software_entry has installed the bank.
	uint8_t cart_rom_installed;
};

aes_multicart_t *multicart_token(running_device *device) { return static_cast<aes_multicart_t *>(device->token); }

running_device *find_multicart(running_machine *machine) { return machine_find_device(machine, "aes_multicart"); }

/* ----- software-list entries ----- */

// The entry's area replaces the machine's region of that name; false when
// the entry has no such area.
bool replace_region(running_device *image, const char *tag, uint32_t flags)
{
	running_machine *machine = image->machine;
	const uint32_t length = image_software_region_length(image, tag);
	const uint8_t *data = image_software_region_base(image, tag);
	// The old region goes even when the entry has no such area. For the optional "ymsnd.deltat"
	// this leaves the machine with no region of that name, rather than with samples from an
	// earlier cartridge.
	memory_region_release(machine, tag);
	if (data == nullptr || length == 0)
		return false;
	region_info *region = memory_region_alloc(machine, tag, length, flags);
	std::memcpy(region->base, data, length);
	return true;
}

// Returns 0 on success and 1 on failure. All required areas are checked before the first region is
// touched, so a refused entry leaves the machine's regions as they were.
int load_software_entry(running_device *image)
{
	running_machine *machine = image->machine;
	// every area but the Delta-T samples must be there
	static const char *const required[] = { "maincpu", "fixed", "audiocpu", "ymsnd", "sprites" };
	for (const char *tag : required)
		if (image_software_region_base(image, tag) == nullptr || image_software_region_length(image, tag) == 0)
		{
			char message[64];
			std::snprintf(message, sizeof(message), "Cartridge has no \"%s\" area", tag);
			logerror("AES cartridge: %s\n", message);
			image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
			return 1;
		}
	replace_region(image, "maincpu", 0);
	replace_region(image, "fixed", ROMREGION_ERASEFF);
	replace_region(image, "audiocpu", ROMREGION_ERASEFF);
	replace_region(image, "ymsnd", ROMREGION_ERASEFF);
	replace_region(image, "ymsnd.deltat", ROMREGION_ERASEFF);
	// the YM2610 takes its sample regions as they are now
	device_call_reset(machine_find_device(machine, "ymsnd"));
	replace_region(image, "sprites", ROMREGION_ERASEFF);

	address_space *program = device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	// The bank starts at 0x80, so the first 0x80 bytes keep the mapping they had. No base is given
	// here; the bank must be pointed at memory before it is read.
	memory_install_bank(program, 0x000080, 0x0fffff, 0, 0, "cart_rom", nullptr);
	if (running_device *multicart = find_multicart(machine))
		multicart_token(multicart)->cart_rom_installed = 1;
	return 0;
}

/* ----- multicarts ----- */

struct region_span
{
	uint8_t *base;
	uint32_t length;
};

region_span region_of(running_machine *machine, const char *tag)
{
	return { memory_region_base(machine, tag), memory_region_size(machine, tag) };
}

// Copies what fits of the socket's resource at offset; the bytes it took
// (0 without the resource).
uint32_t copy_resource(running_device *slot, const char *socket, region_span region, uint32_t offset)
{
	const uint8_t *data = static_cast<const uint8_t *>(cartslot_get_resource_ptr(slot, socket));
	if (data == nullptr || region.base == nullptr)
		return 0;
	const uint32_t length = cartslot_get_resource_length(slot, socket);
	// The test on offset also keeps the unsigned subtraction from wrapping when earlier resources
	// have already filled the region.
	if (offset < region.length)
		std::memcpy(region.base + offset, data, std::min(length, region.length - offset));
	// This is the full length even when the copy was cut. With a region of 0x100000 bytes and
	// 0xc0000 bytes at offset 0x80000, 0x80000 bytes are copied but 0xc0000 is returned, so a
	// later resource starts past the end and copies nothing.
	return length;
}

// Builds the socket names from 1 to count, so "v1%d" gives "v11", "v12" and so on. An absent
// socket adds nothing to the offset, and the next one present closes the gap.
void copy_sequence(running_device *slot, const char *format, int count, region_span region)
{
	uint32_t offset = 0;
	char socket[8];
	for (int n = 1; n <= count; n++)
	{
		std::snprintf(socket, sizeof(socket), format, n);
		offset += copy_resource(slot, socket, region, offset);
	}
}

// Interleaves the sprite resources two at a time: byte 3 of c1 lands at offset 6 and byte 3 of c2
// at offset 7. A pair with either half absent is skipped and takes up no room.
void copy_sprite_pairs(running_device *slot, region_span sprites)
{
	uint32_t offset = 0;
	char odd_name[4], even_name[4];
	for (int n = 1; n <= 7; n += 2)
	{
		std::snprintf(odd_name, sizeof(odd_name), "c%d", n);
		std::snprintf(even_name, sizeof(even_name), "c%d", n + 1);
		const uint8_t *odd = static_cast<const uint8_t *>(cartslot_get_resource_ptr(slot, odd_name));
		const uint8_t *even = static_cast<const uint8_t *>(cartslot_get_resource_ptr(slot, even_name));
		if (odd == nullptr || even == nullptr)
			continue;
		// The odd half sets the length of the pair. A shorter even half is filled up with 0xff,
		// and a longer one is cut.
		const uint32_t length = cartslot_get_resource_length(slot, odd_name);
		const uint32_t even_length = cartslot_get_resource_length(slot, even_name);
		if (sprites.base != nullptr)
			for (uint32_t i = 0; i < length && offset + 2 * uint64_t(i) + 1 < sprites.length; i++)
			{
				// The loop condition has checked the higher of the two addresses, in 64 bits so
				// that it can't wrap, and so both writes stay inside the region.
				sprites.base[offset + 2 * i] = odd[i];
				sprites.base[offset + 2 * i + 1] = i < even_length ? even[i] : 0xff;
			}
		// Moves on by the whole pair even if the region ran out, so that nothing of the next pair
		// is written over this one.
		offset += 2 * length;
	}
}

// Copies into the regions as they stand, without allocating or resizing. Absent resources are
// skipped, so this step reports success whatever the multicart holds.
int aes_pcb_load(running_machine *machine, running_device *slot)
{
	copy_sequence(slot, "p%d", 4, region_of(machine, "maincpu"));
	const region_span audio = region_of(machine, "audiocpu");
	copy_resource(slot, "m1", audio, 0);
	copy_resource(slot, "m1", audio, 0x10000);
	copy_sequence(slot, "v1%d", 8, region_of(machine, "ymsnd"));
	copy_sequence(slot, "v2%d", 8, region_of(machine, "ymsnd.deltat"));
	copy_resource(slot, "s1", region_of(machine, "fixed"), 0);
	copy_sprite_pairs(slot, region_of(machine, "sprites"));
	return 0;
}

int aes_pcb_unload(running_machine *, running_device *) { return 0; }

int aes_cartridge_load(running_device *image)
{
	// The software list is asked first because its entries need neither a PCB nor a multicart
	// file.
	if (image_software_entry(image) != nullptr)
		return load_software_entry(image);
	if (cartslot_get_pcb(image) == nullptr)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Error loading multicart: no pcb found.");
		return 1;
	}
	// The multicart has to be open before aes_pcb_load, which asks the slot for the resources by
	// socket name.
	const int err = cartslot_open_multicart(image);
	if (err != MCERR_NONE)
	{
		char message[96];
		// The cartslot error is first turned into a multicart error, which has the text. A message
		// too long for the buffer is cut short.
		std::snprintf(message, sizeof(message), "Error loading multicart: %s", multicart_error_text(multicart_open_error(err)));
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
		return 1;
	}
	return aes_pcb_load(image->machine, image);
}

// Has work to do only when the slot has both a PCB and an open multicart, so it does nothing after
// a load that never got that far. The machine's regions keep what was copied into them.
void aes_cartridge_unload(running_device *image)
{
	if (cartslot_get_pcb(image) != nullptr && cartslot_get_multicart(image) != nullptr)
	{
		aes_pcb_unload(image->machine, image);
		cartslot_close_multicart(image);
	}
}

// clang-format off
MCONFIG_START(aes_multicart_config)
	MCONFIG_CARTSLOT_ADD("cartridge1")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rpk,bin")
	MCONFIG_CARTSLOT_INTERFACE("aes_cart")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(aes_cartridge_load)
	MCONFIG_CARTSLOT_UNLOAD(aes_cartridge_unload)
	MCONFIG_CARTSLOT_PCBTYPE(0, "none", AES_EMPTY_PCB)
	MCONFIG_CARTSLOT_PCBTYPE(1, "standard", AES_STANDARD_PCB)
MCONFIG_END
// clang-format on

void aes_multicart_start(running_device *device) { std::memset(multicart_token(device), 0, sizeof(aes_multicart_t)); }

// The PCB takes its place in the handler's record: the slot number ends
// the owning slot's tag.
void aes_pcb_start(running_device *device)
{
	running_device *slot = device->owner;
	running_device *multicart = find_multicart(device->machine);
	if (slot == nullptr || multicart == nullptr)
		return;
	const char *tag = dynstr_text(&slot->tag);
	const size_t length = std::strlen(tag);
	// The last character gives the number: "cartridge1" yields 1 and fills pcb[0]. A tag that ends
	// in anything outside 1 to AES_SLOTS fails the range test below and is not recorded.
	const int number = length > 0 ? tag[length - 1] - '0' : 0;
	if (number >= 1 && number <= AES_SLOTS)
		multicart_token(multicart)->pcb[number - 1] = device;
}

// Answers what the two PCB types have in common; their own routines answer only the name. A state
// not listed leaves info untouched.
void pcb_common_info(uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 3 * sizeof(void *); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(aes_pcb_start); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "AES cartridge pcb"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/aescart"); break;
	}
}

} // anonymous namespace

// Also false when the machine has no cartridge handler, so drivers can call it without checking
// for one.
bool aes_cartridge_rom_installed(running_machine *machine)
{
	running_device *multicart = find_multicart(machine);
	return multicart != nullptr && multicart_token(multicart)->cart_rom_installed != 0;
}

void aes_multicart_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(aes_multicart_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(aes_multicart_config); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(aes_multicart_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "AES Cartridge handler"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Cartridge slot"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/aescart"); break;
	}
}

void aes_standard_pcb_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_NAME)
		std::strcpy(info->s, "AES standard cartridge pcb");
	else
		pcb_common_info(state, info);
}

void aes_empty_pcb_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_NAME)
		std::strcpy(info->s, "AES empty cartridge");
	else
		pcb_common_info(state, info);
}
