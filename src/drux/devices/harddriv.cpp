// harddriv.cpp - the hard-disk image devices.
#include "harddriv.h"

#include "drux/opresolv.h"
#include "lib/util/chd.h"
#include "lib/util/harddisk.h"

#include <cstdio>
#include <cstring>

namespace {

// Mounts an image as two layers, a chd_file over the mounted file and a harddisk_file over that,
// and keeps both handles in the device's token. The query functions at the end hand out the start,
// load, create and unload routines. Load and create both finish in harddisk_internal_load, which
// leaves either both handles set or both null; create first writes a fresh container and passes
// its geometry along as metadata text. Unload runs the configured callback and then closes the
// layers from the top down.
struct harddisk_state
{
	const harddisk_callback_config *config;
	chd_file *                      chd;
	harddisk_file *                 hard_disk;
};

harddisk_state *get_token(running_device *device)
{
	return static_cast<harddisk_state *>(device->token);
}

// clang-format off
OPTION_GUIDE_START(harddisk_option_guide)
	OPTION_INT('C', "cylinders", "Cylinders")
	OPTION_INT('H', "heads", "Heads")
	OPTION_INT('S', "sectors", "Sectors")
	OPTION_INT('L', "sectorlength", "Sector Bytes")
	OPTION_INT('K', "hunksize", "Hunk Bytes")
OPTION_GUIDE_END
// clang-format on

const char harddisk_option_spec[] = "C1-[512]-1024;H1/2/[4]/8;S1-[16]-64;L128/256/[512]/1024;K512/1024/2048/[4096]";

// The static configuration may be null, which load and unload test for. Null handles let an unload
// or a lookup before any mount find nothing open.
void harddisk_start(running_device *image)
{
	harddisk_state *state = get_token(image);
	state->config = static_cast<const harddisk_callback_config *>(image->baseconfig->static_config);
	state->chd = nullptr;
	state->hard_disk = nullptr;
}

void ide_harddisk_start(running_device *)
{
}

// Opens the mounted file as a hard disk, writing the metadata text first
// when one is given; 0 on success.
int harddisk_internal_load(running_device *image, const char *metadata)
{
	harddisk_state *state = get_token(image);
	state->chd = nullptr;
	state->hard_disk = nullptr;

	chd_error err = chd_open_file(image_core_file(image), image_is_writable(image) ? CHD_OPEN_READWRITE : CHD_OPEN_READ,
	                              nullptr, &state->chd);
	// A file that can't be written is still mounted: the image is marked read-only and opened
	// again for reading. Any other error falls through to the cleanup at the end.
	if (err == CHDERR_FILE_NOT_WRITEABLE)
	{
		image_make_readonly(image);
		err = chd_open_file(image_core_file(image), CHD_OPEN_READ, nullptr, &state->chd);
	}
	// The stored length counts the terminating zero. This has to come before harddisk_open, which
	// takes the geometry from the metadata.
	if (err == CHDERR_NONE && metadata != nullptr)
		err = chd_set_metadata(state->chd, HARD_DISK_METADATA_TAG, 0, metadata, uint32_t(std::strlen(metadata) + 1), 0);
	if (err == CHDERR_NONE)
	{
		state->hard_disk = harddisk_open(state->chd);
		if (state->hard_disk != nullptr)
			return 0;
	}

	// Reached when the open, the metadata write or harddisk_open has failed, so the container may
	// or may not be open. Clearing the handle afterwards keeps harddisk_unload from closing it a
	// second time.
	if (state->chd != nullptr)
		chd_close(state->chd);
	state->chd = nullptr;
	// When harddisk_open is what failed, err is still CHDERR_NONE, so no message text is passed.
	image_set_error(image, IMAGE_ERROR_UNSPECIFIED, (err >= 1 && err <= 20) ? chd_error_string(err) : nullptr);
	return 1;
}

int harddisk_load(running_device *image)
{
	if (harddisk_internal_load(image, nullptr) != 0)
		return 1;
	// The callback runs with both handles open, and its result becomes the result of the load.
	// Creating an image goes straight to harddisk_internal_load and does not run it.
	const harddisk_callback_config *config = get_token(image)->config;
	if (config != nullptr && config->device_load != nullptr)
		return (*config->device_load)(image);
	return 0;
}

int harddisk_create(running_device *image, int, option_resolution *options)
{
	const int cylinders = option_resolution_lookup_int(options, 'C');
	const int heads = option_resolution_lookup_int(options, 'H');
	const int sectors = option_resolution_lookup_int(options, 'S');
	const int sectorsize = option_resolution_lookup_int(options, 'L');
	const int hunksize = option_resolution_lookup_int(options, 'K');
	// Widening the first factor makes the whole product 64-bit. With 512 cylinders, 4 heads, 16
	// sectors and 512 bytes a sector it is 16,777,216 bytes.
	const uint64_t totalsize = uint64_t(uint32_t(sectorsize)) * uint32_t(cylinders) * uint32_t(heads) * uint32_t(sectors);

	if (chd_create_file(image_core_file(image), totalsize, uint32_t(hunksize), CHDCOMPRESSION_NONE, nullptr) != CHDERR_NONE)
		return 1;
	char metadata[256];
	// The container itself records only sizes; this text carries the geometry, and
	// harddisk_internal_load stores it before opening the disk.
	std::snprintf(metadata, sizeof(metadata), HARD_DISK_METADATA_FORMAT, cylinders, heads, sectors, sectorsize);
	return harddisk_internal_load(image, metadata);
}

void harddisk_unload(running_device *image)
{
	harddisk_state *state = get_token(image);
	// The callback comes first so that it can still use the open disk. The hard disk is closed
	// before the container it was opened on.
	if (state->config != nullptr && state->config->device_unload != nullptr)
		(*state->config->device_unload)(image);
	if (state->hard_disk != nullptr)
		harddisk_close(state->hard_disk);
	state->hard_disk = nullptr;
	if (state->chd != nullptr)
		chd_close(state->chd);
	state->chd = nullptr;
}

} // anonymous namespace

// The device must not be null here, unlike in hd_get_chd_file.
harddisk_file *hd_get_hard_disk_file(running_device *image)
{
	return get_token(image)->hard_disk;
}

chd_file *hd_get_chd_file(running_device *image)
{
	return image != nullptr ? get_token(image)->chd : nullptr;
}

// Each query fills the one member of info that suits it: i for numbers, p for data, f for
// routines, s for text. A query without a case leaves info as it was.
void harddisk_device_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(harddisk_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_HARDDISK; break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 1; break;
		case IMAGE_INFO_CREATABLE:            info->i = 0; break;
		case IMAGE_INFO_CREATE_OPTCOUNT:      info->i = 1; break;

		case IMAGE_INFO_CREATE_OPTGUIDE:      info->p = const_cast<option_guide *>(harddisk_option_guide); break;
		case IMAGE_INFO_CREATE_OPTSPEC + 0:   info->p = const_cast<char *>(harddisk_option_spec); break;

		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(harddisk_start); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(harddisk_load); break;
		case IMAGE_INFO_CREATE:               info->f = reinterpret_cast<genf>(harddisk_create); break;
		case IMAGE_INFO_UNLOAD:               info->f = reinterpret_cast<genf>(harddisk_unload); break;

		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Harddisk"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Harddisk"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/harddriv.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, "chd,hd"); break;
		case IMAGE_INFO_CREATE_OPTNAME + 0:   std::strcpy(info->s, "chd"); break;
		case IMAGE_INFO_CREATE_OPTDESC + 0:   std::strcpy(info->s, "VOXA/DRUX CHD Hard drive"); break;
		case IMAGE_INFO_CREATE_OPTEXTS + 0:   std::strcpy(info->s, "chd,hd"); break;
	}
}

// Answers the start routine and the names itself and passes every other query on, so load, create
// and unload are shared with the plain hard disk.
void ide_harddisk_device_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(ide_harddisk_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "IDE harddisk"); break;
		case IMAGE_INFO_INSTANCE_NAME:        std::strcpy(info->s, "ideharddrive"); break;
		case IMAGE_INFO_BRIEF_INSTANCE_NAME:  std::strcpy(info->s, "idehd"); break;
		default:                              harddisk_device_get_info(device, state, info); break;
	}
}
