// harddriv.h - the hard-disk image devices: mount a compressed hunk-data
// disk image as a hard disk (read-write when the file allows it) and create
// new ones of a given geometry. The IDE variant differs only in its names.
#pragma once

#include "drux/image.h"
#include "emu/devintrf.h"

struct chd_file;
struct harddisk_file;

// The device's static configuration (MCONFIG_DEVICE_CONFIG): routines run
// after a successful load and before an unload.
struct harddisk_callback_config
{
	device_image_load_func   device_load;
	device_image_unload_func device_unload;
};

void harddisk_device_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ide_harddisk_device_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define HARDDISK     harddisk_device_get_info
#define IDE_HARDDISK ide_harddisk_device_get_info

// The open hard disk, or null.
harddisk_file *hd_get_hard_disk_file(running_device *image);
// The open image, or null (also for a null device).
chd_file *hd_get_chd_file(running_device *image);

#define MCONFIG_HARDDISK_ADD(tag)     MCONFIG_DEVICE_ADD(tag, HARDDISK, 0)
#define MCONFIG_IDE_HARDDISK_ADD(tag) MCONFIG_DEVICE_ADD(tag, IDE_HARDDISK, 0)
