// cartslot.h - the cartridge slot: the generic image device of plug-in ROM
// cartridges, with multicarts and an optional PCB device chosen at start.
//
// A system's ROM entries say where a slot's contents go: a cartridge entry
// (ROM_CART_LOAD) in a memory region names the slot by its tag and gives the
// offset, the length and the flags below. Loading copies a plain file there
// (bytes of each word swapped for a big-endian region wider than a byte);
// unloading clears it.
#pragma once

#include "drux/image.h"

#include "emu/devintrf.h"
#include "emu/romload.h"
#include "emu/timer.h"

#include <cstddef>
#include <cstdint>

struct multicart_t;

// Cartridge-entry flags.
#define ROM_MIRROR      0x01000000   // repeat a shorter file to fill the length
#define ROM_FULLSIZE    0x02000000   // the file must have exactly the length
#define ROM_FILL_FF     0x04000000   // fill the unused part with 0xFF (else 0x00)
#define ROM_NOMIRROR    0x00000000
#define ROM_NOCLEAR     0x08000000   // leave the unused part untouched

#define ROM_CART_LOAD(tag, offset, length, flags) { tag, nullptr, offset, length, ROMTYPE_CARTRIDGE | (flags) },
#define ROM_MIRROR_LENGTH_OF(tag) ROM_CART_LOAD(tag, 0, 0, ROM_MIRROR)

#define CARTSLOT_PCB_TYPES 8

struct cartslot_pcb_type
{
	const char *name;      // null ends the table; "" matches every PCB name
	device_type devtype;
};

struct cartslot_config
{
	const char *                  extensions;        // default "bin"
	const char *                  interface_;
	int32_t                       must_be_loaded;
	device_start_func             device_start;      // each replaces the slot's own routine
	device_image_load_func        device_load;
	device_image_unload_func      device_unload;
	device_image_partialhash_func device_partialhash;
	cartslot_pcb_type             pcb_types[CARTSLOT_PCB_TYPES];
};

void cartslot_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define CARTSLOT cartslot_get_info

running_device *cartslot_get_pcb(running_device *device);
// With a multicart the data of the named socket; else, for an empty name,
// the whole image file.
void *cartslot_get_resource_ptr(running_device *device, const char *socket_name);
uint32_t cartslot_get_resource_length(running_device *device, const char *socket_name);
// For a load routine of the system's own: opens the image as a multicart,
// resources loaded, into the slot (then read through the resource
// accessors); the multicart_open_error code, 0 on success.
int cartslot_open_multicart(running_device *image);
multicart_t *cartslot_get_multicart(running_device *image);
// Closes the slot's multicart, if any (its persistent RAM is saved).
void cartslot_close_multicart(running_device *image);
// The smallest file taken as a cartridge (no ROM is smaller; the smallest
// programs written for a slot are longer): a shorter file loaded through the
// ROM set's cartridge entries or cartslot_read_image is refused, unless the
// space it goes to is smaller still.
const uint64_t CARTSLOT_SMALLEST_ROM = 16;
// For a system's own load routine: copies the image (a software part's
// "rom" area, else the whole file) to dest and gives its length. A file
// shorter than CARTSLOT_SMALLEST_ROM (or capacity) is refused as
// image_check_length does; one longer
// than capacity fails with "Unsupported cartridge size", a short read with
// "Unable to fully read from file" (image error 7); 0 on success.
int cartslot_read_image(running_device *image, uint8_t *dest, uint32_t capacity, uint32_t *length);
// For a system's own load routine: a file of min_length to max_length bytes
// (image_check_length) loaded into the ROM set's cartridge entries that name
// the slot, as the slot's own load does; 0 on success.
int cartslot_load_entries(running_device *image, uint64_t min_length, uint64_t max_length);
// The same as a load routine of the slot's configuration:
// MCONFIG_CARTSLOT_LOAD(cartslot_load_sized<1, 0x8000>).
template<uint64_t MIN_LENGTH, uint64_t MAX_LENGTH>
int cartslot_load_sized(running_device *image)
{
	return cartslot_load_entries(image, MIN_LENGTH, MAX_LENGTH);
}

#define MCONFIG_CARTSLOT_ADD(tag)      MCONFIG_DEVICE_ADD(tag, CARTSLOT, 0)
#define MCONFIG_CARTSLOT_MODIFY(tag)   MCONFIG_DEVICE_MODIFY(tag)
#define MCONFIG_CARTSLOT_EXTENSION_LIST(list) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cartslot_config, extensions), static_cast<const char *>(list))
#define MCONFIG_CARTSLOT_INTERFACE(name) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cartslot_config, interface_), static_cast<const char *>(name))
#define MCONFIG_CARTSLOT_NOT_MANDATORY \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(cartslot_config, must_be_loaded), 0)
#define MCONFIG_CARTSLOT_MANDATORY \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(cartslot_config, must_be_loaded), 1)
#define MCONFIG_CARTSLOT_START(func) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cartslot_config, device_start), static_cast<device_start_func>(func))
#define MCONFIG_CARTSLOT_LOAD(func) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cartslot_config, device_load), static_cast<device_image_load_func>(func))
#define MCONFIG_CARTSLOT_UNLOAD(func) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cartslot_config, device_unload), static_cast<device_image_unload_func>(func))
#define MCONFIG_CARTSLOT_PARTIALHASH(func) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cartslot_config, device_partialhash), static_cast<device_image_partialhash_func>(func))
#define MCONFIG_CARTSLOT_PCBTYPE(index, pcb_name, pcb_devtype) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cartslot_config, pcb_types) + (index) * sizeof(cartslot_pcb_type) + \
	                              offsetof(cartslot_pcb_type, name), static_cast<const char *>(pcb_name)) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cartslot_config, pcb_types) + (index) * sizeof(cartslot_pcb_type) + \
	                              offsetof(cartslot_pcb_type, devtype), static_cast<device_type>(pcb_devtype))
