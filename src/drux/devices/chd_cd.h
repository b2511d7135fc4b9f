// chd_cd.h - the CD-ROM image device: mounts a compressed hunk-data disk
// image read-only and opens it as a CD-ROM for the drives that read it.
#pragma once

#include "emu/devintrf.h"

struct cdrom_file;

void cdrom_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define CDROM cdrom_get_info

// The open CD-ROM, or null.
cdrom_file *cdrom_image_get_cdrom(running_device *image);
cdrom_file *mess_cd_get_cdrom_file(running_device *image);

#define MCONFIG_CDROM_ADD(tag) MCONFIG_DEVICE_ADD(tag, CDROM, 0)
