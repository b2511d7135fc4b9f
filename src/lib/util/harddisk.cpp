// harddisk.cpp - sector access to hard-disk images through a one-hunk cache.

#include "lib/util/harddisk.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Marks the cache as empty; harddisk_open starts with it and load_hunk returns to it while the
// buffer contents are in doubt.
constexpr uint32_t NO_HUNK = 0xffffffff;
}

// Owns cache, a buffer of one hunk, but only borrows chd. cachehunk must name the hunk whose bytes
// fill the buffer, since load_hunk skips the read on a match.
struct harddisk_file
{
	chd_file *chd;
	harddisk_info info;
	uint32_t hunksectors;
	uint32_t cachehunk;
	uint8_t *cache;
};

namespace {

// Brings a hunk into the cache. An unwritten hunk reads as zeros rather
// than as whatever the cache held before.
bool load_hunk(harddisk_file *file, uint32_t hunknum)
{
	if (file->cachehunk == hunknum)
		return true;
	// The number is dropped before the buffer changes, so a failed read cannot leave the old hunk
	// number standing over new bytes.
	file->cachehunk = NO_HUNK;
	std::memset(file->cache, 0, chd_get_header(file->chd)->hunkbytes);
	if (chd_read(file->chd, hunknum, file->cache) != CHDERR_NONE)
		return false;
	file->cachehunk = hunknum;
	return true;
}

} // anonymous namespace

harddisk_file *harddisk_open(chd_file *chd)
{
	const chd_header *header = chd_get_header(chd);
	if (header == nullptr)
		return nullptr;

	char metadata[256];
	uint32_t length = 0;
	if (chd_get_metadata(chd, HARD_DISK_METADATA_TAG, 0, metadata, sizeof(metadata) - 1, &length, nullptr, nullptr) != CHDERR_NONE)
		return nullptr;
	// The call above asked for at most 255 bytes, so the terminator that sscanf needs has a place
	// even at full length.
	metadata[(length < sizeof(metadata) - 1) ? length : sizeof(metadata) - 1] = 0;

	int cylinders, heads, sectors, sectorbytes;
	if (std::sscanf(metadata, HARD_DISK_METADATA_FORMAT, &cylinders, &heads, &sectors, &sectorbytes) != 4)
		return nullptr;
	// This check keeps hunksectors at 1 or more, and the sector calls divide by it.
	if (sectorbytes <= 0 || uint32_t(sectorbytes) > header->hunkbytes)
		return nullptr;

	auto *file = static_cast<harddisk_file *>(std::calloc(1, sizeof(harddisk_file)));
	if (file == nullptr)
		return nullptr;
	file->cache = static_cast<uint8_t *>(std::malloc(header->hunkbytes));
	if (file->cache == nullptr)
	{
		std::free(file);
		return nullptr;
	}
	file->chd = chd;
	file->info.cylinders = uint32_t(cylinders);
	file->info.heads = uint32_t(heads);
	file->info.sectors = uint32_t(sectors);
	file->info.sectorbytes = uint32_t(sectorbytes);
	file->hunksectors = header->hunkbytes / file->info.sectorbytes;
	file->cachehunk = NO_HUNK;
	return file;
}

void harddisk_close(harddisk_file *file)
{
	if (file == nullptr)
		return;
	std::free(file->cache);
	std::free(file);
}

chd_file *harddisk_get_chd(harddisk_file *file)
{
	return (file != nullptr) ? file->chd : nullptr;
}

harddisk_info *harddisk_get_info(harddisk_file *file)
{
	return (file != nullptr) ? &file->info : nullptr;
}

uint32_t harddisk_read_sector(harddisk_file *file, uint32_t lbasector, void *buffer)
{
	if (file == nullptr || buffer == nullptr)
		return 0;
	if (!load_hunk(file, lbasector / file->hunksectors))
		return 0;
	// With 4096-byte hunks of 512-byte sectors, hunksectors is 8, so sector 19 lies in hunk 2 at
	// byte 3 * 512 = 1536.
	std::memcpy(buffer, &file->cache[(lbasector % file->hunksectors) * file->info.sectorbytes], file->info.sectorbytes);
	return 1;
}

uint32_t harddisk_write_sector(harddisk_file *file, uint32_t lbasector, const void *buffer)
{
	if (file == nullptr || buffer == nullptr)
		return 0;
	const uint32_t hunknum = lbasector / file->hunksectors;
	// The hunk is loaded first because chd_write gets the whole buffer, and the neighbouring
	// sectors must go back unchanged.
	if (!load_hunk(file, hunknum))
		return 0;
	std::memcpy(&file->cache[(lbasector % file->hunksectors) * file->info.sectorbytes], buffer, file->info.sectorbytes);
	return (chd_write(file->chd, hunknum, file->cache) == CHDERR_NONE) ? 1 : 0;
}
