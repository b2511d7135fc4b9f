// pchdimage.h - hard-disk images for the PC tests, made through the
// hard-disk layer: a hunk-data image with a geometry of the test's own and
// a few sectors written in a pattern that names them.
#pragma once

#include "lib/util/chd.h"
#include "lib/util/harddisk.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

struct pc_hd_shape
{
	int      cylinders, heads, sectors, sectorbytes;
	uint64_t logical_sectors;   // the image's own size; 0: the geometry's
};

// Byte i of image sector lba: the sector number, then a run from it.
inline uint8_t pc_hd_pattern(uint32_t lba, int i)
{
	return i == 0 ? uint8_t(lba) : i == 1 ? uint8_t(lba >> 8) : uint8_t(lba * 7 + i);
}

// The 512-byte sectors given, one after the other, in their pattern.
inline std::vector<uint8_t> pc_hd_sectors(std::initializer_list<uint32_t> lbas)
{
	std::vector<uint8_t> v;
	for (uint32_t lba : lbas)
		for (int i = 0; i < 512; i++)
			v.push_back(pc_hd_pattern(lba, i));
	return v;
}

// Writes the image at path with the sectors given in their pattern.
inline bool pc_make_hd_image(const std::string &path, const pc_hd_shape &shape, std::initializer_list<uint32_t> written)
{
	const uint64_t count = shape.logical_sectors != 0 ? shape.logical_sectors
	                                                  : uint64_t(shape.cylinders) * shape.heads * shape.sectors;
	if (chd_create(path.c_str(), count * uint64_t(shape.sectorbytes), 4096, CHDCOMPRESSION_NONE, nullptr) != CHDERR_NONE)
		return false;
	chd_file *chd = nullptr;
	if (chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd) != CHDERR_NONE)
		return false;
	char text[64];
	std::snprintf(text, sizeof(text), HARD_DISK_METADATA_FORMAT, shape.cylinders, shape.heads, shape.sectors,
	              shape.sectorbytes);
	bool good = chd_set_metadata(chd, HARD_DISK_METADATA_TAG, 0, text, uint32_t(std::strlen(text) + 1), 0) == CHDERR_NONE;
	harddisk_file *hd = good ? harddisk_open(chd) : nullptr;
	good = good && hd != nullptr;
	std::vector<uint8_t> sector(size_t(shape.sectorbytes));
	for (uint32_t lba : written)
	{
		for (int i = 0; good && i < shape.sectorbytes; i++)
			sector[size_t(i)] = pc_hd_pattern(lba, i);
		good = good && harddisk_write_sector(hd, lba, sector.data()) == 1;
	}
	harddisk_close(hd);
	chd_close(chd);
	return good;
}
