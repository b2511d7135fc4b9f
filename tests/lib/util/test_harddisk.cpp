// Tests for the hard-disk layer: geometry, sector reads through the hunk
// cache and sector writes.

#include "lib/util/chd.h"
#include "lib/util/corefile.h"
#include "lib/util/harddisk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

void put32(bytes &b, size_t at, uint32_t v)
{
	// Most significant byte first: the first round shifts by 24, the last by 0.
	for (int i = 0; i < 4; i++)
		b[at + i] = uint8_t(v >> (24 - 8 * i));
}

// Version 1: 10 cylinders, 4 heads, 32 sectors, 8 sectors per hunk, two
// uncompressed hunks whose sectors are filled with their block numbers.
bytes make_v1_disk()
{
	// 76 header bytes, two 8-byte map entries and the 8-byte end marker put the first hunk at
	// offset 100.
	bytes b(76 + 2 * 8 + 8, 0);
	std::memcpy(b.data(), "VComprHD", 8);
	put32(b, 8, 76);
	put32(b, 12, 1);
	put32(b, 24, 8);
	put32(b, 28, 2);
	put32(b, 32, 10);
	put32(b, 36, 4);
	put32(b, 40, 32);
	for (uint32_t h = 0; h < 2; h++)
	{
		// The top 20 bits hold the stored length and the low 44 the file offset. A length of 4096,
		// equal to 8 * 512, means an uncompressed hunk; hunk 1 gets offset 4196.
		const uint64_t entry = (uint64_t(4096) << 44) | (100 + 4096 * h);
		put32(b, 76 + 8 * h, uint32_t(entry >> 32));
		put32(b, 80 + 8 * h, uint32_t(entry));
	}
	std::memcpy(&b[92], "EndOfLis", 8);
	b.resize(100 + 2 * 4096);
	for (uint32_t block = 0; block < 16; block++)
		std::memset(&b[100 + 512 * block], int(block + 1), 512);
	return b;
}

} // anonymous namespace

TEST(Harddisk, VersionOneGeometryAndCachedReads)
{
	bytes image = make_v1_disk();
	corefile *file = nullptr;
	ASSERT_EQ(corefile_open_ram(image.data(), uint32_t(image.size()), FOPEN_READ, &file), FILERR_NONE);
	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open_file(file, CHD_OPEN_READ, nullptr, &chd), CHDERR_NONE);

	harddisk_file *disk = harddisk_open(chd);
	ASSERT_NE(disk, nullptr);
	EXPECT_EQ(harddisk_get_chd(disk), chd);
	const harddisk_info *info = harddisk_get_info(disk);
	EXPECT_EQ(info->cylinders, 10u);
	EXPECT_EQ(info->heads, 4u);
	EXPECT_EQ(info->sectors, 32u);
	EXPECT_EQ(info->sectorbytes, 512u);

	uint8_t sector[512];
	ASSERT_EQ(harddisk_read_sector(disk, 7, sector), 1u);
	EXPECT_EQ(sector[0], 8);
	EXPECT_EQ(sector[511], 8);

	// block 7 again comes from the cache: the image's bytes are not read again
	image[100 + 512 * 7] = 0xee;
	// Still 8, because hunk 0 is held in memory, although the RAM file works on the image itself.
	ASSERT_EQ(harddisk_read_sector(disk, 7, sector), 1u);
	EXPECT_EQ(sector[0], 8);
	// block 8 lies in the next hunk
	ASSERT_EQ(harddisk_read_sector(disk, 8, sector), 1u);
	EXPECT_EQ(sector[0], 9);
	ASSERT_EQ(harddisk_read_sector(disk, 7, sector), 1u);
	// Reading block 8 displaced hunk 0 from the cache, so block 7 is fetched again and shows the
	// altered byte.
	EXPECT_EQ(sector[0], 0xee);

	// The geometry promises 10 * 4 * 32 = 1280 sectors, but the two hunks back only 16, so block
	// 16 fails.
	EXPECT_EQ(harddisk_read_sector(disk, 16, sector), 0u);
	EXPECT_EQ(harddisk_write_sector(disk, 3, sector), 0u) << "the image is read-only";

	// Closed from the top down, since the disk uses the chd and the chd uses the file.
	harddisk_close(disk);
	chd_close(chd);
	corefile_close(file);
}

TEST(Harddisk, OpenNeedsUsableGeometry)
{
	EXPECT_EQ(harddisk_open(nullptr), nullptr);
	const std::string path = ::testing::TempDir() + "drux_hd_geom_" + std::to_string(::getpid()) + ".chd";
	// No metadata at all, no BPS field, a sector size of 0, and one of 8192 that exceeds the
	// 4096-byte hunk.
	const char *texts[] = { nullptr, "CYLS:1,HEADS:1,SECS:1", "CYLS:1,HEADS:1,SECS:1,BPS:0", "CYLS:1,HEADS:1,SECS:1,BPS:8192" };
	for (const char *text : texts)
	{
		// Recreating the file drops the metadata of the previous round.
		ASSERT_EQ(chd_create(path.c_str(), 4096, 4096, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
		chd_file *chd = nullptr;
		ASSERT_EQ(chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
		if (text != nullptr)
		{
			ASSERT_EQ(chd_set_metadata(chd, HARD_DISK_METADATA_TAG, 0, text, uint32_t(std::strlen(text) + 1), 1), CHDERR_NONE);
		}
		EXPECT_EQ(harddisk_open(chd), nullptr) << (text ? text : "no geometry");
		chd_close(chd);
	}
	std::remove(path.c_str());
}

TEST(Harddisk, WrittenSectorsPersist)
{
	const std::string path = ::testing::TempDir() + "drux_hd_rw_" + std::to_string(::getpid()) + ".chd";
	// 2048 bytes in hunks of 1024 give two hunks of four 256-byte sectors, matching the 2 * 1 * 4
	// sectors of the geometry.
	ASSERT_EQ(chd_create(path.c_str(), 8 * 256, 1024, CHDCOMPRESSION_ZLIB_PLUS, nullptr), CHDERR_NONE);
	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
	const char geometry[] = "CYLS:2,HEADS:1,SECS:4,BPS:256";
	ASSERT_EQ(chd_set_metadata(chd, HARD_DISK_METADATA_TAG, 0, geometry, sizeof(geometry), 1), CHDERR_NONE);
	harddisk_file *disk = harddisk_open(chd);
	ASSERT_NE(disk, nullptr);

	uint8_t sector[256];
	for (uint32_t block = 0; block < 8; block++)
	{
		for (uint32_t i = 0; i < 256; i++)
			sector[i] = uint8_t(block * 31 + i);
		ASSERT_EQ(harddisk_write_sector(disk, block, sector), 1u) << block;
	}
	EXPECT_EQ(harddisk_write_sector(disk, 8, sector), 0u);
	harddisk_close(disk);
	chd_close(chd);

	ASSERT_EQ(chd_open(path.c_str(), CHD_OPEN_READ, nullptr, &chd), CHDERR_NONE);
	disk = harddisk_open(chd);
	ASSERT_NE(disk, nullptr);
	// Blocks alternate between hunk 1 and hunk 0, so each read needs a different hunk from the one
	// before. Byte 255 of block 5 is 155 + 255 = 410, stored as 154.
	for (uint32_t block : { 5u, 0u, 7u, 3u })
	{
		ASSERT_EQ(harddisk_read_sector(disk, block, sector), 1u);
		EXPECT_EQ(sector[0], uint8_t(block * 31));
		EXPECT_EQ(sector[255], uint8_t(block * 31 + 255));
	}
	harddisk_close(disk);
	chd_close(chd);
	std::remove(path.c_str());
}
