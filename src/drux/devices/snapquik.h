// snapquik.h - snapshot and quickload devices: images that a system's
// loader routine processes a configured time after they are mounted, after
// which they are unmounted again. A loader's refusal is reported as a
// failed load: it ends a start-up load, and is a popup otherwise.
#pragma once

#include "drux/image.h"

#include "emu/attotime.h"
#include "emu/devintrf.h"
#include "emu/timer.h"

#include <cstddef>
#include <cstdint>

// file_type is the image's extension; 0 for success.
typedef int (*snapquik_load_func)(running_device *image, const char *file_type, int file_size);

struct snapquik_config
{
	snapquik_load_func load;
	const char *       file_extensions;
	int32_t            delay_seconds;
	int64_t            delay_attoseconds;
	// the smallest image of each format, "ext=bytes,ext=bytes" (null or
	// an extension not named: 1 byte); a shorter file is refused at mount
	const char *       min_lengths;
};

void snapshot_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void quickload_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SNAPSHOT  snapshot_get_info
#define QUICKLOAD quickload_get_info

// "Quickload type: ...   Length: ... bytes\nStart: 0x....   End: 0x....   Exec: ..."
// as a popup, with the load and the execution address in the log; an
// execute format of "N/A" shows no address.
void quickload_display_info(const char *type, uint32_t start, uint32_t length, uint32_t exec, const char *exec_format);

#define MCONFIG_SNAPQUIK_CONFIG(loader, exts, seconds, attoseconds) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(snapquik_config, load), static_cast<snapquik_load_func>(loader)) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(snapquik_config, file_extensions), static_cast<const char *>(exts)) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(snapquik_config, delay_seconds), seconds) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, offsetof(snapquik_config, delay_attoseconds), attoseconds)
#define MCONFIG_SNAPQUIK_MIN_LENGTHS(list) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(snapquik_config, min_lengths), static_cast<const char *>(list))
#define MCONFIG_SNAPSHOT_ADD(tag, loader, exts, delay) \
	MCONFIG_DEVICE_ADD(tag, SNAPSHOT, 0) \
	MCONFIG_SNAPQUIK_CONFIG(loader, exts, int32_t(delay), int64_t(((delay) - int32_t(delay)) * 1e18))
#define MCONFIG_QUICKLOAD_ADD(tag, loader, exts, delay) \
	MCONFIG_DEVICE_ADD(tag, QUICKLOAD, 0) \
	MCONFIG_SNAPQUIK_CONFIG(loader, exts, int32_t(delay), int64_t(((delay) - int32_t(delay)) * 1e18))
