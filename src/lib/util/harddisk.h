// harddisk.h - hard-disk images: consecutive sectors in the hunks of a
// compressed hunk-data disk image, geometry in its 'GDDD' metadata.
#pragma once

#include "lib/util/chd.h"

#include <cstdint>

struct harddisk_info
{
	uint32_t cylinders;
	uint32_t heads;
	uint32_t sectors;
	uint32_t sectorbytes;
};

struct harddisk_file;

// Null when the geometry is missing or unusable; the image stays the caller's.
harddisk_file *harddisk_open(chd_file *chd);
void harddisk_close(harddisk_file *file);

chd_file *harddisk_get_chd(harddisk_file *file);
harddisk_info *harddisk_get_info(harddisk_file *file);

// 1 on success, 0 on failure.
uint32_t harddisk_read_sector(harddisk_file *file, uint32_t lbasector, void *buffer);
// Patches the sector into its hunk and writes the hunk back.
uint32_t harddisk_write_sector(harddisk_file *file, uint32_t lbasector, const void *buffer);
