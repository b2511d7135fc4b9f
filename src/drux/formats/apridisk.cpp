// apridisk.cpp - ACT Apricot disk images.
#include "apridisk.h"

#include "drux/formats/fmtdefs.h"
#include "lib/util/byteord.h"

#include <algorithm>
#include <cstring>

namespace {

// Walks the chain of items once, when the image is opened, and serves later reads from memory. The
// construct step copies each item into a table in the image's tag and derives the geometry from
// the largest head, cylinder and sector number among the sector items. The read callbacks then
// search that table in file order, either by sector number or by position within a track. Broken
// items make the construct step refuse the image, while a type outside the known range simply ends
// the chain.
constexpr uint32_t ITEM_DELETED = 0xe31d0000;
constexpr uint32_t ITEM_SECTOR = 0xe31d0001;
// The top of the range of types that known_kind accepts.
constexpr uint32_t ITEM_LAST_KIND = 0xe31d0003;
constexpr uint16_t DATA_PLAIN = 0x9e90;
constexpr uint16_t DATA_FILLED = 0x3e5a;
constexpr uint64_t FIRST_ITEM = 128;
constexpr uint32_t ITEM_HEADER = 16;
constexpr uint32_t SECTOR_BYTES = 512;
// 80 x 2 x 18 = 2880. The limit is on items of any kind, not on sectors alone.
constexpr int MAX_ENTRIES = 80 * 2 * 18;

// One item of the chain, in the order of the file. The data is zeroed before it is filled, so a
// plain sector that stores fewer than 512 bytes reads as zeros after them.
struct apridisk_entry
{
	bool    sector;     // a sector item; other kinds only hold their place
	int     head;
	int     cylinder;
	int     number;
	uint8_t data[SECTOR_BYTES];
};

// The image's whole state, allocated in one piece with room for the full table. During the walk
// heads and tracks hold the largest index seen and become counts only at its end; sectors holds
// the largest sector number.
struct apridisk_tag
{
	int            heads;
	int            tracks;
	int            sectors;
	int            entries;
	apridisk_entry entry[MAX_ENTRIES];
};

apridisk_tag *get_tag(floppy_image *floppy)
{
	return static_cast<apridisk_tag *>(floppy_tag(floppy));
}

bool in_geometry(const apridisk_tag *tag, int head, int track)
{
	return head >= 0 && head < tag->heads && track >= 0 && track < tag->tracks;
}

// The sector the file stored for that head and track with that number, or
// the index-th one stored for them (in the file's order) when by_index.
const apridisk_entry *find_entry(floppy_image *floppy, int head, int track, int key, bool by_index)
{
	const apridisk_tag *tag = get_tag(floppy);
	if (!in_geometry(tag, head, track))
		return nullptr;
	// The index counts from 0 and stays below the largest sector number found on the disk.
	if (by_index && (key < 0 || key >= tag->sectors))
		return nullptr;
	int seen = 0;
	for (int i = 0; i < tag->entries; i++)
	{
		const apridisk_entry &e = tag->entry[i];
		if (!e.sector || e.head != head || e.cylinder != track)
			continue;
		// The counter moves only for sectors of this head and track, so key 2 returns the third
		// one stored for them. By number, the first stored of several equal ones is returned.
		if (by_index ? seen++ == key : e.number == key)
			return &e;
	}
	return nullptr;
}

floppy_error copy_out(const apridisk_entry *e, void *buffer, size_t buflen)
{
	// A null entry is how find_entry reports a place outside the geometry or a sector that is not
	// stored.
	if (e == nullptr)
		return FLOPPY_ERROR_SEEKERROR;
	// A shorter buffer gets the start of the sector; in a longer one the bytes after the first 512
	// are left as they were.
	std::memcpy(buffer, e->data, std::min<size_t>(buflen, SECTOR_BYTES));
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error apridisk_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	return copy_out(find_entry(floppy, head, track, sector, false), buffer, buflen);
}

floppy_error apridisk_read_indexed_sector(floppy_image *floppy, int head, int track, int sector_index, void *buffer,
                                          size_t buflen)
{
	return copy_out(find_entry(floppy, head, track, sector_index, true), buffer, buflen);
}

// The length is the same for all sectors, so this succeeds without checking that the sector
// exists.
floppy_error apridisk_get_sector_length(floppy_image *, int, int, int, uint32_t *sector_length)
{
	if (sector_length != nullptr)
		*sector_length = SECTOR_BYTES;
	return FLOPPY_ERROR_SUCCESS;
}

int apridisk_get_heads_per_disk(floppy_image *floppy)
{
	return get_tag(floppy)->heads;
}

int apridisk_get_tracks_per_disk(floppy_image *floppy)
{
	return get_tag(floppy)->tracks;
}

floppy_error apridisk_get_indexed_sector_info(floppy_image *floppy, int head, int track, int sector_index,
                                              int *cylinder, int *side, int *sector, uint32_t *sector_length,
                                              unsigned long *)
{
	const apridisk_entry *e = find_entry(floppy, head, track, sector_index, true);
	if (e == nullptr)
		return FLOPPY_ERROR_SEEKERROR;
	// the flags are left as the caller had them
	floppy_sector_info_out(cylinder, side, sector, sector_length, nullptr, e->cylinder, e->head, e->number,
	                       SECTOR_BYTES, 0);
	return FLOPPY_ERROR_SUCCESS;
}

// Accepts the four types 0xe31d0000 to 0xe31d0003; of these only ITEM_SECTOR has its data kept.
bool known_kind(uint32_t type)
{
	return type >= ITEM_DELETED && type <= ITEM_LAST_KIND;
}

} // anonymous namespace

floppy_error apridisk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	uint8_t header[FIRST_ITEM];
	floppy_image_read(floppy, header, 0, sizeof(header));
	*vote = (std::memcmp(header, "ACT ", 4) == 0) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error apridisk_construct(floppy_image *floppy, const floppy_format *, option_resolution *)
{
	apridisk_tag *tag = static_cast<apridisk_tag *>(floppy_create_tag(floppy, sizeof(apridisk_tag)));
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	// These must start at 0, because the walk only ever raises them.
	tag->heads = tag->tracks = tag->sectors = tag->entries = 0;

	const uint64_t size = floppy_image_size(floppy);
	uint64_t pos = FIRST_ITEM;
	uint8_t header[ITEM_HEADER];
	floppy_image_read(floppy, header, pos, sizeof(header));
	// bytes past the end read as the filler, never a known kind
	while (known_kind(get_le32(header)))
	{
		// A type can be recognised from its first four bytes while the rest of the header lies
		// past the end of the file.
		if (pos + ITEM_HEADER > size)
			return floppy_refuse("Invalid Apricot disk image: an item header is cut short");
		const uint32_t type = get_le32(header);
		const uint16_t compression = get_le16(header + 4);
		const uint16_t header_size = get_le16(header + 6);
		const uint32_t data_size = get_le32(header + 8);
		// Besides covering the fields read below, the minimum keeps the walk moving: each item
		// advances the position by at least 16 bytes.
		if (header_size < ITEM_HEADER)
			return floppy_refuse("Invalid Apricot disk image: an item header is shorter than 16 bytes");
		if (tag->entries == MAX_ENTRIES)
			return floppy_refuse("Invalid Apricot disk image: more than 2880 items");
		// Items that are not sectors use up a slot too; find_entry passes over them by the flag.
		apridisk_entry &e = tag->entry[tag->entries++];
		e.sector = (type == ITEM_SECTOR);
		e.head = header[12];
		e.number = header[13];
		e.cylinder = header[14];
		std::memset(e.data, 0, sizeof(e.data));

		// The sum is kept in 64 bits, so a data size near 4 GB cannot wrap and slip under the end
		// test.
		const uint64_t data = pos + header_size;
		if (e.sector)
		{
			if (data + data_size > size)
				return floppy_refuse("Invalid Apricot disk image: a sector's data is cut short");
			if (compression == DATA_PLAIN)
			{
				// The entry has room for exactly one sector, so the size must be bounded before
				// the read.
				if (data_size > SECTOR_BYTES)
					return floppy_refuse("Invalid Apricot disk image: a sector holds more than 512 bytes");
				floppy_image_read(floppy, e.data, data, data_size);
			}
			else if (compression == DATA_FILLED)
			{
				uint8_t fill[3];
				if (data_size < sizeof(fill))
					return floppy_refuse("Invalid Apricot disk image: a compressed sector is cut short");
				floppy_image_read(floppy, fill, data, sizeof(fill));
				// The count is little-endian and the fill byte follows it: the bytes 00 02 E5 make
				// 512 bytes of 0xE5.
				if (get_le16(fill) != SECTOR_BYTES)
					return floppy_refuse("Invalid Apricot disk image: a compressed sector's count is not 512");
				std::memset(e.data, fill[2], sizeof(e.data));
			}
			else
				return floppy_refuse("Invalid Apricot disk image: unknown compression");
			// Only sector items count here, so the head and cylinder bytes of other items cannot
			// enlarge the disk.
			tag->heads = std::max(tag->heads, e.head);
			tag->tracks = std::max(tag->tracks, e.cylinder);
			tag->sectors = std::max(tag->sectors, e.number);
		}
		pos = data + data_size;
		floppy_image_read(floppy, header, pos, sizeof(header));
	}
	// the largest head and cylinder plus one; sectors count from 1
	tag->heads++;
	// A largest cylinder of 79 gives 80 tracks. With no sector item at all the disk has one head,
	// one track and no sectors, and find_entry finds nothing.
	tag->tracks++;

	floppy_format_callbacks *format = floppy_callbacks(floppy);
	// Only the reading and geometry callbacks are set; those for writing and formatting stay as
	// they were.
	format->read_sector = apridisk_read_sector;
	format->read_indexed_sector = apridisk_read_indexed_sector;
	format->get_sector_length = apridisk_get_sector_length;
	format->get_heads_per_disk = apridisk_get_heads_per_disk;
	format->get_tracks_per_disk = apridisk_get_tracks_per_disk;
	format->get_indexed_sector_info = apridisk_get_indexed_sector_info;
	return FLOPPY_ERROR_SUCCESS;
}

// clang-format off
const floppy_format floppy_options_apridisk[] = {
	{ "apridisk", "dsk", "ACT Apricot disk image", apridisk_identify, apridisk_construct,
	  "H1-[2]T70/[80]S[9]/18L[512]F[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
// clang-format on
