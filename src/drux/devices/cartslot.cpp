// cartslot.cpp - the cartridge slot.
#include "cartslot.h"

#include "multcart.h"

#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "lib/util/dynstr.h"

#include <cstdio>
#include <cstring>

namespace {

// Puts a cartridge image where the system expects it. A file that opens as a multicart stays open
// behind the slot's token and is reached through its sockets; other files are copied into the
// memory regions whose ROM entries name the slot. Postload picks an optional PCB from the
// configuration's table by PCB name and adds it to the machine. The token shares the open
// multicart and the PCB device between the load, unload and accessor routines, and a null
// multicart pointer means plain contents. A start, load or unload function in the configuration
// replaces the default routine entirely.
struct cartslot_t
{
	running_device *pcb_device;
	// Non-null only while a multicart is open. A failed open must put it back to null, because the
	// accessors test nothing else to tell a multicart from a plain file.
	multicart_t *   mc;
};

cartslot_t *get_token(running_device *device)
{
	return static_cast<cartslot_t *>(device->token);
}

const cartslot_config *get_config(const device_config *device)
{
	return static_cast<const cartslot_config *>(device->inline_config);
}

// The archive a path names, for a path that leads into one: a multicart
// mounted through its archive's path is opened as the archive.
void archive_path(dynstr *result, const char *path)
{
	// The whole path is the result unless a separator follows ".zip". For "a.zip/b" the match is
	// at index 1, so 1 + 4 = 5 bytes are kept, giving "a.zip"; a plain "a.zip" has no separator
	// after it and stays whole. The first match wins.
	dynstr_copy_cstr(result, path);
	for (const char *p = path; *p != 0; p++)
		if (str_ncmp_nocase(p, ".zip", 4) == 0 && (p[4] == '\\' || p[4] == '/'))
		{
			dynstr_copy_bytes(result, path, int(p + 4 - path));
			return;
		}
}

// The caller owns the multicart on MCERR_NONE and has to close it. The flags decide whether the
// resources are loaded too or only the description is wanted, as at postload.
multicart_open_error open_multicart(running_device *image, uint32_t flags, multicart_t **cart)
{
	dynstr path;
	dynstr_init(&path);
	archive_path(&path, image_filename(image));
	multicart_open_error err = multicart_open(dynstr_text(&path), image->machine->gamedrv->name, flags, cart);
	dynstr_destroy(&path);
	// a ZIP without a layout is a broken package only when named as one;
	// under any other name it is the slot's plain format
	const char *type = image_filetype(image);
	if (err == MCERR_MISSING_LAYOUT && (type == nullptr || str_ncmp_nocase(type, "rpk", 4) != 0))
		err = MCERR_NOT_MULTICART;
	return err;
}

// The data width in bytes and the byte order of a region: those of the
// device tagged like it (its program space), else the region's flags.
void region_layout(running_machine *machine, const char *regiontag, uint32_t regionflags, int *width, bool *bigendian)
{
	// A device that reports no data width for space 0 counts as no device, and the region's flags
	// decide. There the width is stored as a power of two: a field value of 1 gives 1 << 1 = 2
	// bytes, 2 gives 4 bytes.
	running_device *owner = machine_find_device(machine, regiontag);
	if (owner != nullptr && owner->baseconfig->data_width(0) != 0)
	{
		*width = owner->baseconfig->data_width(0) / 8;
		*bigendian = owner->baseconfig->endianness() == ENDIANNESS_BIG;
	}
	else
	{
		*width = 1 << ((regionflags & ROMREGION_WIDTHMASK) >> 8);
		*bigendian = (regionflags & ROMREGION_BE) != 0;
	}
}

// The smallest file taken as a cartridge for a space of the given length:
// the smallest ROM a cartridge is built with, or the whole space where it is
// smaller still.
uint64_t cartslot_smallest_image(uint64_t space)
{
	// A length of 0 gives 1, so an empty file is still below the minimum. A space of 8 bytes gives
	// 8, and one of 0x2000 gives 16.
	return space == 0 ? 1 : space < CARTSLOT_SMALLEST_ROM ? space : CARTSLOT_SMALLEST_ROM;
}

// Fills one entry's part of the region, or only clears it when load is false. Returns 1 after a
// refused file, before any byte of the region is changed; an entry that does not fit its region is
// a fatal error, since the ROM set itself is then inconsistent.
int process_cartridge_entry(running_device *image, const char *regiontag, uint32_t regionflags, const rom_entry *romp, bool load)
{
	running_machine *machine = image->machine;
	const uint32_t offset = ROM_GETOFFSET(romp);
	const uint32_t length = ROM_GETLENGTH(romp);
	const uint32_t flags = ROM_GETFLAGS(romp);
	uint8_t *base = memory_region_base(machine, regiontag);
	const uint32_t regionlength = memory_region_size(machine, regiontag);
	// Subtracting instead of adding offset and length keeps the test free of 32-bit overflow:
	// 0xfffffff0 + 0x20 would wrap to 0x10 and seem to fit. The offset is tested first so that the
	// subtraction cannot go below zero. In a region of 0x8000, offset 0x6000 leaves room for
	// 0x2000 bytes.
	if (base == nullptr || offset > regionlength || length > regionlength - offset)
		fatal_error("Cartridge entry %s lies outside region %s", ROM_GETNAME(romp), regiontag);
	uint8_t *ptr = base + offset;

	// Counts the bytes of the entry that hold valid data. It stays 0 on unload, so the fill at the
	// end then covers the whole length.
	uint32_t done = 0;
	if (load)
	{
		const uint64_t filelength = image_file_length(image);
		if ((flags & ROM_FULLSIZE) != 0 && filelength != length)
		{
			char message[80];
			std::snprintf(message, sizeof(message), "Cartridge is %llu bytes long; it must be %u bytes",
			              static_cast<unsigned long long>(filelength), length);
			image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
			return 1;
		}
		// There is no upper limit here: a file longer than the entry is accepted and only its
		// first length bytes are read.
		if (image_check_length(image, cartslot_smallest_image(length), UINT64_MAX) != 0)
			return 1;
		done = image_file_read(image, ptr, length);
		// Rewinds for the next user of the file. Several entries may name the same slot, and each
		// of them reads from the start of the file.
		image_file_seek(image, 0, SEEK_SET);

		// The filled part doubles with each pass, and the last chunk is cut to the space left: 3
		// bytes in a length of 8 grow to 6, then to 8. Without data there is nothing to repeat,
		// and a chunk of 0 would never end the loop.
		if ((flags & ROM_MIRROR) != 0 && done > 0)
			while (done < length)
			{
				const uint32_t chunk = (done < length - done) ? done : length - done;
				std::memcpy(ptr + done, ptr, chunk);
				done += chunk;
			}

		int width;
		bool bigendian;
		region_layout(machine, regiontag, regionflags, &width, &bigendian);
		// Reverses the bytes of each whole word, so with a width of 2 the bytes 12 34 become 34
		// 12. It runs after mirroring so that the copies are swapped as well, and before the fill,
		// whose equal bytes need no swap. A last incomplete word is left in file order.
		if (width > 1 && bigendian && length != 0)
			for (uint32_t i = 0; i + uint32_t(width) <= done; i += uint32_t(width))
				for (int j = 0; j < width / 2; j++)
				{
					const uint8_t temp = ptr[i + j];
					ptr[i + j] = ptr[i + width - 1 - j];
					ptr[i + width - 1 - j] = temp;
				}
	}

	if ((flags & ROM_NOCLEAR) == 0 && done < length)
		std::memset(ptr + done, (flags & ROM_FILL_FF) ? 0xff : 0x00, length - done);
	return 0;
}

// Loads or clears every cartridge entry of the system that names the slot.
int cartslot_process(running_device *image, bool load)
{
	// A refused entry does not stop the walk: the remaining entries are still processed, and the
	// result is 1 if at least one of them failed.
	running_machine *machine = image->machine;
	const game_driver *drv = machine->gamedrv;
	int result = 0;
	dynstr regiontag;
	dynstr_init(&regiontag);
	for (const rom_source *source = romsrc_first(drv, machine->config); source != nullptr;
	     source = romsrc_next(drv, machine->config, source))
		for (const rom_entry *region = romrgn_first(drv, source); region != nullptr; region = romrgn_next(region))
		{
			romrgn_tag(&regiontag, drv, source, region);
			// Begins one past the region's own header entry and runs to the region's end marker.
			// The slot is matched by its full tag, so several slots can have entries in one
			// region.
			for (const rom_entry *romp = region + 1; !ROMENTRY_ISREGIONEND(romp); romp++)
				if (ROMENTRY_GETTYPE(romp) == ROMTYPE_CARTRIDGE && ROM_GETNAME(romp) != nullptr &&
				    std::strcmp(ROM_GETNAME(romp), dynstr_text(&image->tag)) == 0)
					if (process_cartridge_entry(image, dynstr_text(&regiontag), ROMREGION_GETFLAGS(region), romp, load) != 0)
						result = 1;
		}
	dynstr_destroy(&regiontag);
	return result;
}

void cartslot_start(running_device *device)
{
	const cartslot_config *config = get_config(device->baseconfig);
	if (config->device_start != nullptr)
	{
		(*config->device_start)(device);
		return;
	}
	// Finds a PCB that is already part of the machine configuration. A start function of the
	// configuration returns before this, so it has to set up the PCB pointer itself if it needs
	// one.
	get_token(device)->pcb_device = device_find_subdevice(device, "pcb");
}

// Tries the image as a multicart first and keeps it open in the token, leaving the ROM entries
// untouched. Whatever the reason a multicart does not open, the file is then loaded through the
// entries, whose result becomes the result of the load.
int cartslot_load(running_device *image)
{
	const cartslot_config *config = get_config(image->baseconfig);
	if (config->device_load != nullptr)
		return (*config->device_load)(image);

	cartslot_t *cart = get_token(image);
	if (open_multicart(image, MULTICART_FLAGS_LOAD_RESOURCES, &cart->mc) == MCERR_NONE)
		return 0;
	cart->mc = nullptr;
	return cartslot_process(image, true);
}

void cartslot_unload(running_device *image)
{
	const cartslot_config *config = get_config(image->baseconfig);
	if (config->device_unload != nullptr)
	{
		(*config->device_unload)(image);
		return;
	}
	// The multicart is closed before the regions are cleared. The entries are cleared even after a
	// multicart, apart from those marked ROM_NOCLEAR.
	cartslot_close_multicart(image);
	cartslot_process(image, false);
}

// Adds a device of the machine (and the devices of its own configuration)
// after the configurations were built: the PCB.
running_device *add_child_device(running_device *owner, device_type type, const char *name)
{
	running_machine *machine = owner->machine;
	dynstr tag;
	dynstr_init(&tag);
	device_config_build_child_tag(owner->baseconfig, &tag, name);
	// Tags have to be unique in the machine, so a second device of this name under the same owner
	// ends the run.
	if (machine_find_device(machine, dynstr_text(&tag)) != nullptr)
		fatal_error("Error adding object named '%s'", dynstr_text(&tag));

	// The configuration joins the machine's list before its tokens are parsed, so that the devices
	// it brings along are appended after it. The loop below relies on this order.
	device_config *config = resource_pool_alloc<device_config>(&global_resource_pool, __FILE__, __LINE__, owner->baseconfig, type,
	                                                           dynstr_text(&tag), 0u);
	tagged_list_append(machine->config->devicelist, dynstr_text(&tag), config);
	dynstr_destroy(&tag);

	// the devices of the PCB's own configuration follow it
	const machine_config_token *tokens = config->machine_config_tokens();
	if (tokens != nullptr)
		machine_config_parse_tokens(machine->config, tokens, config, 1);

	running_device *first = nullptr;
	// Walks from the new configuration to the end of the list, which is exactly the PCB followed
	// by its own devices, and creates a running device for each in the same order. The PCB comes
	// first and is the one returned.
	for (const device_config *added = config; added != nullptr; added = added->next)
	{
		running_device *device = resource_pool_alloc<running_device>(&global_resource_pool, __FILE__, __LINE__, machine, added);
		tagged_list_append(machine->devicelist, dynstr_text(&added->tag), device);
		if (first == nullptr)
			first = device;
	}
	return first;
}

// Chooses the PCB in three ways: the table's first entry for a software list item or an empty
// slot, the name in the layout for a multicart, or the name recorded with the image for a plain
// file.
void cartslot_start_postload(running_device *image)
{
	const cartslot_config *config = get_config(image->baseconfig);
	cartslot_t *cart = get_token(image);
	const cartslot_pcb_type *pcb = nullptr;

	if (image_software_entry(image) != nullptr || image_core_file(image) == nullptr)
	{
		if (config->pcb_types[0].name != nullptr)
			pcb = &config->pcb_types[0];
	}
	else
	{
		multicart_t *mc;
		const char *pcb_name = "";
		bool from_multicart = false;
		char pcb_copy[256];
		// Opened without loading resources, because only the PCB name is needed. The name is
		// copied out before the multicart is closed, as it belongs to the multicart.
		const multicart_open_error err = open_multicart(image, 0, &mc);
		if (err == MCERR_NONE)
		{
			std::snprintf(pcb_copy, sizeof(pcb_copy), "%s", mc->pcb_type);
			pcb_name = pcb_copy;
			from_multicart = true;
			multicart_close(mc);
		}
		else if (err == MCERR_NOT_MULTICART)
		{
			const char *hashpcb = image_pcb(image);
			pcb_name = hashpcb != nullptr ? hashpcb : "";
		}
		else
		{
			char message[120];
			std::snprintf(message, sizeof(message), "Error loading multicart: %s", multicart_error_text(err));
			image_refuse_at_start(image, IMAGE_ERROR_INVALIDIMAGE, message);
		}

		// The first match wins, and an empty name matches everything, so a catch-all entry must
		// come after the specific ones: in a table of "" then "std", the second is never reached.
		for (int i = 0; i < CARTSLOT_PCB_TYPES && config->pcb_types[i].name != nullptr && pcb == nullptr; i++)
			if (config->pcb_types[i].name[0] == 0 || std::strcmp(config->pcb_types[i].name, pcb_name) == 0)
				pcb = &config->pcb_types[i];
		// Only a multicart is refused for an unknown name. A plain file whose PCB name is not in
		// the table just gets no PCB device.
		if (pcb == nullptr && from_multicart)
		{
			char message[300];
			std::snprintf(message, sizeof(message), "Unknown PCB type \"%s\"", pcb_name);
			image_refuse_at_start(image, IMAGE_ERROR_INVALIDIMAGE, message);
		}
	}

	// A table entry may have a null device type: its name is then accepted, but no device is
	// added.
	if (pcb != nullptr && pcb->devtype != nullptr)
		cart->pcb_device = add_child_device(image, pcb->devtype, "pcb");
}

} // anonymous namespace

int cartslot_load_entries(running_device *image, uint64_t min_length, uint64_t max_length)
{
	if (image_check_length(image, min_length, max_length) != 0)
		return 1;
	return cartslot_process(image, true);
}

running_device *cartslot_get_pcb(running_device *device)
{
	return get_token(device)->pcb_device;
}

void *cartslot_get_resource_ptr(running_device *device, const char *socket_name)
{
	// An open multicart answers alone: an unknown socket gives null and does not fall back to the
	// file.
	cartslot_t *cart = get_token(device);
	if (cart->mc != nullptr)
	{
		for (const multicart_socket *socket = cart->mc->sockets; socket != nullptr; socket = socket->next)
			if (std::strcmp(socket->id, socket_name) == 0)
				return socket->ptr;
		return nullptr;
	}
	if (socket_name[0] == 0 && image_core_file(device) != nullptr)
		return const_cast<void *>(image_file_buffer(device));
	return nullptr;
}

uint32_t cartslot_get_resource_length(running_device *device, const char *socket_name)
{
	// 0 stands for an unknown socket, for a socket without a resource and for a slot without a
	// multicart.
	cartslot_t *cart = get_token(device);
	if (cart->mc != nullptr)
		for (const multicart_socket *socket = cart->mc->sockets; socket != nullptr; socket = socket->next)
			if (std::strcmp(socket->id, socket_name) == 0)
				return socket->resource != nullptr ? socket->resource->length : 0;
	return 0;
}

void cartslot_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	// The information can be asked for the device type alone, without a configuration. Defaults
	// are then used, such as the extension "bin", and the optional hash function and interface are
	// left unset.
	const cartslot_config *config = device != nullptr ? get_config(device) : nullptr;
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(cartslot_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(cartslot_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_CARTSLOT; break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 0; break;
		case IMAGE_INFO_CREATABLE:            info->i = 0; break;
		case IMAGE_INFO_RESET_ON_LOAD:        info->i = 1; break;
		case IMAGE_INFO_MUST_BE_LOADED:
			info->i = (config != nullptr && config->must_be_loaded) ? 1 : 0;
			break;

		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(cartslot_start); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(cartslot_load); break;
		case IMAGE_INFO_UNLOAD:               info->f = reinterpret_cast<genf>(cartslot_unload); break;
		case IMAGE_INFO_START_POSTLOAD:       info->f = reinterpret_cast<genf>(cartslot_start_postload); break;
		case IMAGE_INFO_PARTIAL_HASH:
			if (config != nullptr && config->device_partialhash != nullptr)
				info->f = reinterpret_cast<genf>(config->device_partialhash);
			break;

		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Cartslot"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Cartslot"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/cartslot.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:
			std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%s",
			              (config != nullptr && config->extensions != nullptr) ? config->extensions : "bin");
			break;
		case IMAGE_INFO_INTERFACE:
			if (config != nullptr && config->interface_ != nullptr)
				std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%s", config->interface_);
			break;
	}
}

int cartslot_open_multicart(running_device *image)
{
	cartslot_t *cart = get_token(image);
	// Closes an earlier multicart first; its pointer would otherwise be overwritten and it could
	// no longer be closed.
	cartslot_close_multicart(image);
	const multicart_open_error err = open_multicart(image, MULTICART_FLAGS_LOAD_RESOURCES, &cart->mc);
	if (err != MCERR_NONE)
		cart->mc = nullptr;
	return err;
}

multicart_t *cartslot_get_multicart(running_device *image) { return get_token(image)->mc; }

void cartslot_close_multicart(running_device *image)
{
	cartslot_t *cart = get_token(image);
	if (cart->mc != nullptr)
	{
		multicart_close(cart->mc);
		// Clearing the pointer makes a second call harmless and switches the accessors back to
		// plain contents.
		cart->mc = nullptr;
	}
}

int cartslot_read_image(running_device *image, uint8_t *dest, uint32_t capacity, uint32_t *length)
{
	uint64_t size;
	const uint8_t *part = nullptr;
	if (image_software_entry(image) != nullptr)
	{
		// A software item without a "rom" area succeeds with a length of 0 and leaves dest
		// untouched. The minimum length applies only to files.
		part = image_software_region_base(image, "rom");
		size = part != nullptr ? image_software_region_length(image, "rom") : 0;
	}
	else if (image_check_length(image, cartslot_smallest_image(capacity), UINT64_MAX) != 0)
		return 1;
	else
		size = image_file_length(image);
	// Tested before anything is copied, so dest is never overrun; it also makes the casts to 32
	// bits below exact. With a capacity of 0x2000, a size of 0x2001 is refused.
	if (size > capacity)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unsupported cartridge size");
		return 1;
	}
	if (part != nullptr)
		std::memcpy(dest, part, size_t(size));
	else if (image_software_entry(image) == nullptr && image_file_read(image, dest, uint32_t(size)) != size)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	if (length != nullptr)
		*length = uint32_t(size);
	return 0;
}
