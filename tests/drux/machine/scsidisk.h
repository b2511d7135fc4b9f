// scsidisk.h - a small hard-disk image for the SCSI tests: a CHD whose
// blocks hold a pattern of their number.
#pragma once

#include "lib/util/chd.h"
#include "lib/util/harddisk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

constexpr int SCSIDISK_BLOCKS = 4 * 2 * 8;   // cylinders x heads x sectors
constexpr int SCSIDISK_BLOCK_BYTES = 512;

inline uint8_t scsidisk_pattern(int block, int i) { return uint8_t(block * 11 + i * 3); }

inline void make_scsidisk(const std::string &path)
{
	ASSERT_EQ(chd_create(path.c_str(), uint64_t(SCSIDISK_BLOCKS) * SCSIDISK_BLOCK_BYTES, 4096, CHDCOMPRESSION_NONE, nullptr),
	          CHDERR_NONE);
	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
	char text[64];
	std::snprintf(text, sizeof(text), HARD_DISK_METADATA_FORMAT, 4, 2, 8, SCSIDISK_BLOCK_BYTES);
	ASSERT_EQ(chd_set_metadata(chd, HARD_DISK_METADATA_TAG, 0, text, uint32_t(std::strlen(text) + 1), 0), CHDERR_NONE);
	harddisk_file *hd = harddisk_open(chd);
	ASSERT_NE(hd, nullptr);
	std::vector<uint8_t> sector(SCSIDISK_BLOCK_BYTES);
	for (int b = 0; b < SCSIDISK_BLOCKS; b++)
	{
		for (int i = 0; i < SCSIDISK_BLOCK_BYTES; i++)
			sector[size_t(i)] = scsidisk_pattern(b, i);
		ASSERT_EQ(harddisk_write_sector(hd, uint32_t(b), sector.data()), 1u);
	}
	harddisk_close(hd);
	chd_close(chd);
}

// The pattern of blocks first .. first + count - 1.
inline std::vector<uint8_t> scsidisk_blocks(int first, int count)
{
	std::vector<uint8_t> v;
	for (int b = first; b < first + count; b++)
		for (int i = 0; i < SCSIDISK_BLOCK_BYTES; i++)
			v.push_back(scsidisk_pattern(b, i));
	return v;
}
