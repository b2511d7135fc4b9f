// sst39vfx.cpp - the SST39VF020 parallel flash.
#include "emu/machine/sst39vfx.h"

#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

// Keeps the flash contents in one block of memory that callers reach through a raw pointer, and
// moves that block to and from files. The block holds bus words in host order while files hold the
// chip's order, so sst39vfx_load and sst39vfx_save exchange byte pairs when swap says the two
// differ. sst39vfx_start must come first, as it allocates the block and settles swap.
struct sst39vfx_state
{
	uint8_t *data;
	uint32_t size;
	int32_t  swap;   // host words differ from the chip's byte order
};

sst39vfx_state *get_token(running_device *device)
{
	return static_cast<sst39vfx_state *>(device->token);
}

constexpr bool host_little_endian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// Its own inverse, which is why loading and saving can share it. An odd last byte would stay where
// it is.
void swap_words(uint8_t *data, uint32_t size)
{
	for (uint32_t i = 0; i + 1 < size; i += 2)
		std::swap(data[i], data[i + 1]);
}

void sst39vfx_start(running_device *device)
{
	sst39vfx_state *chip = get_token(device);
	const auto *intf = static_cast<const sst39vfx_interface *>(device->baseconfig->static_config);
	chip->size = SST39VF020_SIZE;
	// The block comes from the machine's resource pool, so nothing here frees it.
	chip->data = resource_pool_alloc_array<uint8_t>(device->machine, chip->size, __FILE__, __LINE__);
	// Erased flash reads as all ones.
	std::memset(chip->data, 0xff, chip->size);
	// Set when bus and host disagree: a big-endian bus on a little-endian host, or the reverse.
	// With an 8-bit bus or no interface there are no words to reorder and it stays 0.
	chip->swap = intf != nullptr && intf->bus_width == 16 && (intf->big_endian != 0) == host_little_endian;
	state_register_entry(device->machine, running_device_name(device), dynstr_text(&device->tag), 0,
	                     "sst39vfx->data", chip->data, 1, chip->size, __FILE__, __LINE__);
}

} // anonymous namespace

uint8_t *sst39vfx_get_base(running_device *device)
{
	return get_token(device)->data;
}

uint32_t sst39vfx_get_size(running_device *device)
{
	return get_token(device)->size;
}

void sst39vfx_load(running_device *device, voxa_file *file)
{
	logerror("sst39vfx_load (%p)\n", static_cast<void *>(device));
	sst39vfx_state *chip = get_token(device);
	voxa_file_read(file, chip->data, chip->size);
	if (chip->swap)
		swap_words(chip->data, chip->size);
}

void sst39vfx_save(running_device *device, voxa_file *file)
{
	logerror("sst39vfx_save (%p)\n", static_cast<void *>(device));
	sst39vfx_state *chip = get_token(device);
	if (!chip->swap)
	{
		voxa_file_write(file, chip->data, chip->size);
		return;
	}
	// The swap is done on a copy, because callers may hold a pointer to the live block, which must
	// stay in host order.
	std::vector<uint8_t> stored(chip->data, chip->data + chip->size);
	swap_words(stored.data(), chip->size);
	voxa_file_write(file, stored.data(), chip->size);
}

void sst39vf020_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(sst39vfx_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(sst39vfx_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "SST39VF020"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "SST39VFx"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/sst39vfx.cpp"); break;
	}
}
